// MusicXML export of guitar tracks: the score's pieces (note types, spelling, dynamics, strings),
// measures, ties across bar lines, the move onto a bar line and voices on small songs built in
// the tests; and whole scores of a generated guitar song, an empty song and overlapping notes
// read by xmllint, by a python3 check of every measure (fixtures/check_musicxml.py) and by
// musicxml2ly (lilypond).
#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

#include "music/chords/Scale.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/song/Song.h"
#include "music/song/musicxml/MusicXMLExport.h"
#include "music/song/track/Track.h"
#include "tests/song/TrackPhraseFixtures.h"
#include "tests/support/TempFolder.h"

using testing_support::ReadFile;
using testing_support::RunCommand;
using testing_support::ScopedEnv;
using testing_support::TempFolder;

namespace {

// All three packed bytes are 0xFF, that is -1 for string, fret and finger alike, the same value as
// placed(-1, -1, -1). It is the default of Note, so a note shows a string and fret in the score
// only when a test gives it a position.
constexpr uint32 kUnplaced = 0x00FFFFFF;

// Times are in ticks from the start of the phrase. The tests count 1,024 ticks to a 4/4 measure
// and the score 96 divisions, so a quarter is 256 ticks or 24 divisions, and a tick value times 96
// / 1024, rounded to the nearest whole number, gives its place in the score.
struct Note {
    int32 start;
    int32 length;
    int32 pitch;
    // The factor behind the dynamics. The velocity itself is fixed at 100 in Put, so this is the
    // value to change for a louder or softer mark.
    float expr = 0.8f;
    uint32 position = kUnplaced;
};

// String index, fret and finger packed as the guitar conversion stores them.
uint32 placed(int32 string, int32 fret, int32 finger = -1)
{
    // Each value is cut to eight bits before it is widened and shifted. Without that, the default
    // finger of -1 would spread ones into the top byte too. For example placed(5, 0, 1) gives
    // 0x00010005, and placed(0, 3) gives 0x00FF0300, where the finger byte 0xFF means no finger.
    return uint32(uint8(string)) | (uint32(uint8(fret)) << 8) | (uint32(uint8(finger)) << 16);
}

// A song of the given length in 4/4 at 120 BPM (no part at all for 0) with one guitar track.
class ScoreSong {
public:
    // A length of 0 leaves the song without a part, and so without a tempo or key. A null scale is
    // spelled as C major, as the pitch test expects.
    explicit ScoreSong(int32 length, const Scale* scale = nullptr)
    {
        // The part comes before the track and the phrases, which the tests place on the measures
        // it provides.
        if (length > 0) {
            song.AppendPart(length, scale);
            song.UpdateTree();
        }
        guitar = AddPlainTrack(song, Track::kKindGuitar);
        guitar->dirty = false;
    }

    // Rendered notes as they stand: the track stays clean, so the export renders nothing again.
    PhraseInstance* Put(int32 position, int32 length, const std::vector<Note>& notes)
    {
        // The notes go straight into workingNotes, the rendered list, and not into the phrase's
        // definition. They are appended in the order given, so a test can hand over notes that are
        // not sorted by start.
        PhraseInstance* phrase = PutPhrase(*guitar, position, length);
        phrase->workingNotes.len = length;
        for (const Note& note : notes) {
            PhraseNoteEvent event(note.start, note.length, note.pitch, 100);
            event.expr = note.expr;
            event.guitar_position = note.position;
            phrase->workingNotes.AppendEvent(event);
        }
        // Cleared after the phrase is in place. On a dirty track the export would render again
        // from the definition, which holds none of these notes. Notes put here also keep the
        // positions they were given, so a test that wants them worked out must call the conversion
        // itself.
        guitar->dirty = false;
        return phrase;
    }

    // The text is copied into the returned string before the temporary result of the conversion
    // goes away, so callers may keep it.
    std::string Score() { return ConvertGuitarTrackToMusicXML(guitar).String(); }

    Song song;
    // Points at the track that was added to the song and is not released here; it is of use only
    // as long as this object lives.
    Track* guitar = nullptr;
};

// The measures' texts, from "<measure" up to its end.
std::vector<std::string> measuresOf(const std::string& score)
{
    std::vector<std::string> measures;
    // Each piece runs from the opening tag up to, but not including, the closing tag's line, so
    // that a test can compare the end of a piece with the last note or rest of its measure. The
    // space after "<measure" keeps longer tag names from matching. The search resumes one
    // character on, which finds the next measure.
    for (size_t at = score.find("    <measure "); at != std::string::npos; at = score.find("    <measure ", at + 1))
        measures.push_back(score.substr(at, score.find("    </measure>\n", at) - at));
    return measures;
}

// Counts plain substrings, not elements: "<tie" also counts "<tied", and "stop" counts both the
// tie and the tied ends. The tests use this to rule out both forms with one check.
int countOf(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The expected text of a rest in voice 1, its duration in divisions. The opening is a parameter
// because the score writes a rest in two ways: on separate lines when it opens the measure, and as
// "<note><rest/>" on one line when it fills up the measure after a note.
std::string restOf(int duration, const char* type, const char* opening = "      <note>\n        <rest/>\n")
{
    return std::string(opening) + "        <duration>" + std::to_string(duration) + "</duration>\n        <voice>1</voice>\n"
        + "        <type>" + type + "</type>\n      </note>\n";
}

} // namespace

// A duration in divisions becomes the longest supported value that fits. The tuplet result is 0
// for a plain note, -1 for one dot, -2 for two and 3 for a triplet. So 47 gives a double-dotted
// quarter (24 + 12 + 6 = 42), 17 a triplet quarter (24 * 2 / 3 = 16), and 500 stops at the
// double-dotted breve of 336. A double-dotted eighth would be 21, but 23 falls to the dotted one
// of 18. Only 0 goes up, to the smallest value, 1.
TEST(MusicXMLNoteTypes, DurationsRoundDownToTheTypesDotsAndTriplets)
{
    // The marks are the dots or the time-modification expected after the type; a null pointer
    // skips the check of the note body for that row.
    struct Case {
        int duration;
        int rounded;
        const char* type;
        int tuplet;
        const char* marks;
    } cases[] = {
        {36, 36, "quarter", -1, "        <dot/>\n"},
        {16, 16, "quarter", 3,
            "        <time-modification>\n         <actual-notes>3</actual-notes>\n"
            "         <normal-notes>2</normal-notes>\n        </time-modification>\n"},
        {0, 1, "64th", 3,
            "        <time-modification>\n         <actual-notes>3</actual-notes>\n"
            "         <normal-notes>2</normal-notes>\n        </time-modification>\n"},
        {500, 336, "breve", -2, "        <dot/><dot/>\n"},
        {191, 168, "whole", -2, "        <dot/><dot/>\n"},
        {96, 96, "whole", 0, ""},
        {95, 84, "half", -2, "        <dot/><dot/>\n"},
        {47, 42, "quarter", -2, "        <dot/><dot/>\n"},
        {23, 18, "eighth", -1, "        <dot/>\n"},
        {17, 16, "quarter", 3, nullptr},
        {15, 12, "eighth", 0, ""},
        {8, 8, "eighth", 3, nullptr},
        {7, 6, "16th", 0, ""},
        {3, 3, "32nd", 0, ""},
        {2, 2, "32nd", 3, nullptr},
    };
    for (const Case& c : cases) {
        int duration = c.duration;
        // Start values that no row expects, so a result the function leaves unset shows up as a
        // failure.
        int tuplet = 99;
        int normalNotes = 99;
        EXPECT_EQ(std::string(NoteTypeForDuration(&duration, &tuplet, &normalNotes).String()), c.type) << c.duration;
        EXPECT_EQ(duration, c.rounded) << c.duration;
        EXPECT_EQ(tuplet, c.tuplet) << c.duration;
        // The count of normal notes has a meaning for triplets alone, three in the time of two, so
        // it is not compared for the other rows.
        if (c.tuplet == 3) {
            EXPECT_EQ(normalNotes, 2) << c.duration;
        }
        if (c.marks == nullptr)
            continue;
        // The first call has already replaced the duration with the rounded one, so the second
        // needs the row's value again.
        duration = c.duration;
        // The duration element carries the value passed in, while the type and dots describe the
        // rounded one: 95 is written as 95 with a double-dotted half, which is 84. The rounded
        // value comes back through the pointer. The tie text is placed between duration and voice.
        const std::string expected = "        <duration>" + std::to_string(c.duration) + "</duration>\n"
            + "        <tie type=\"start\"/>\n        <voice>2</voice>\n        <type>" + c.type + "</type>\n" + c.marks;
        EXPECT_EQ(std::string(FormatNoteBody(&duration, 2, "        <tie type=\"start\"/>\n").String()), expected)
            << c.duration;
        EXPECT_EQ(duration, c.rounded) << c.duration;
    }
}

// Pitch 61 is D flat in F major but C sharp in C major, so the spelling must come from the scale
// of the song's part, found through the track. Octaves follow the convention in which pitch 60 is
// C4; 40 is therefore E2.
TEST(MusicXMLPitches, TheSongsKeySpellsTheNotesAndOpenStringsAlwaysUseSharps)
{
    Scale fMajor;
    fMajor.SetMajor();
    // The root counts semitones from C, so 5 is F, a key with one flat.
    fMajor.SetRoot(5);
    struct Case {
        const char* name;
        const Scale* scale;
        int note;
        const char* expected;
    } cases[] = {
        {"a flat key", &fMajor, 61,
            "        <pitch>\n          <step>D</step>\n          <alter>-1</alter>\n          <octave>4</octave>\n        </pitch>\n"},
        {"C major", nullptr, 61,
            "        <pitch>\n          <step>C</step>\n          <alter>1</alter>\n          <octave>4</octave>\n        </pitch>\n"},
        {"a white key has no alter", &fMajor, 40,
            "        <pitch>\n          <step>E</step>\n          <octave>2</octave>\n        </pitch>\n"},
        {"B flat under a flat key", &fMajor, 70,
            "        <pitch>\n          <step>B</step>\n          <alter>-1</alter>\n          <octave>4</octave>\n        </pitch>\n"},
    };
    for (const Case& c : cases) {
        ScoreSong score(1024, c.scale);
        EXPECT_EQ(std::string(FormatPitchElement(c.note, score.guitar).String()), c.expected) << c.name;
    }

    ScoreSong flat(1024, &fMajor);
    flat.guitar->tuning.openNotes[0] = 39;
    EXPECT_EQ(std::string(FormatTuningStep(39).String()),
        "<tuning-step>D</tuning-step><tuning-alter>1</tuning-alter><tuning-octave>2</tuning-octave>");
    const std::string details = FormatStaffDetails(flat.guitar).String();
    EXPECT_EQ(details,
        "        <staff-details>\n          <staff-lines>6</staff-lines>\n"
        "          <staff-tuning line=\"1\"><tuning-step>D</tuning-step><tuning-alter>1</tuning-alter><tuning-octave>2</tuning-octave></staff-tuning>\n"
        "          <staff-tuning line=\"2\"><tuning-step>A</tuning-step><tuning-octave>2</tuning-octave></staff-tuning>\n"
        "          <staff-tuning line=\"3\"><tuning-step>D</tuning-step><tuning-octave>3</tuning-octave></staff-tuning>\n"
        "          <staff-tuning line=\"4\"><tuning-step>G</tuning-step><tuning-octave>3</tuning-octave></staff-tuning>\n"
        "          <staff-tuning line=\"5\"><tuning-step>B</tuning-step><tuning-octave>3</tuning-octave></staff-tuning>\n"
        "          <staff-tuning line=\"6\"><tuning-step>E</tuning-step><tuning-octave>4</tuning-octave></staff-tuning>\n"
        "        </staff-details>\n");
}

// Both ends of the pitch range are included, and both notes must lie in it to count. A note ending
// where the other starts does not overlap. A note without length overlaps a longer one when it
// lies at that one's start, but not at its end, and two notes without length never overlap each
// other, even at the same tick. The order in the list makes no difference.
TEST(MusicXMLOverlaps, NotesOfTheRangeOverlapWhenOneStartsInsideTheOther)
{
    struct Case {
        const char* name;
        std::vector<Note> notes;
        int16 low, high;
        bool overlap;
    } cases[] = {
        {"one inside the other", {{0, 96, 60}, {24, 24, 64}}, 60, 64, true},
        {"back to back", {{0, 48, 60}, {48, 48, 64}}, 60, 64, false},
        {"the later one ending inside", {{24, 48, 60}, {0, 48, 64}}, 60, 64, true},
        {"the overlapping note outside the range", {{0, 96, 60}, {24, 24, 64}}, 60, 63, false},
        {"low equal to high takes that note only", {{0, 96, 60}, {24, 24, 61}, {24, 24, 60}}, 61, 61, false},
        {"one note of the low pitch twice", {{0, 96, 60}, {24, 24, 61}, {24, 24, 60}}, 60, 60, true},
        {"no length at the other's start", {{0, 0, 60}, {0, 48, 64}}, 60, 64, true},
        {"no length after it, earlier in the list", {{0, 48, 64}, {0, 0, 60}}, 60, 64, true},
        {"no length at the other's end", {{48, 0, 60}, {0, 48, 64}}, 60, 64, false},
        {"two notes of no length together", {{0, 0, 60}, {0, 0, 64}}, 60, 64, false},
    };
    for (const Case& c : cases) {
        TArray<PhraseNoteEvent> array;
        for (const Note& note : c.notes)
            array.Add(PhraseNoteEvent(note.start, note.length, note.pitch, 100));
        // The same notes again as a list of pointers, since the check takes both kinds of
        // container. The pointers refer to elements of the array, so they are taken only after the
        // last Add, when the array no longer grows.
        TList<PhraseNoteEvent*> list;
        for (PhraseNoteEvent& event : array)
            list.Add(&event);
        EXPECT_EQ(NotesOverlapInRange(array, c.low, c.high), c.overlap) << c.name;
        EXPECT_EQ(NotesOverlapInRange(list, c.low, c.high), c.overlap) << c.name;
    }
}

// 4,096 ticks make four measures of 1,024, and the note of 1,024 ticks fills the first exactly,
// with 96 divisions as a whole note.
TEST(MusicXMLScore, AWholeNoteInFourBarsFillsTheFirstMeasureAndRestsInTheOthers)
{
    ScoreSong score(4096);
    score.Put(0, 4096, {{0, 1024, 60, 0.5f}});
    const std::string text = score.Score();
    // A search backwards from position 0 can match only there, so a result of 0 means that the
    // text begins with this header.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE score-partwise PUBLIC "
                         "\"-//Recordare//DTD MusicXML 3.1 Partwise//EN\" \"http://www.musicxml.org/dtds/partwise.dtd\">\n"
                         "<score-partwise version=\"3.1\">\n",
                  0),
        0u);
    EXPECT_NE(text.find("      <software>Plimo 1.2.3</software>\n"), std::string::npos);
    EXPECT_NE(text.find("      <part-name>Guitar</part-name>\n"), std::string::npos);
    const std::vector<std::string> measures = measuresOf(text);
    ASSERT_EQ(measures.size(), 4u);
    const std::string first = measures[0];
    for (const char* part : {"        <divisions>24</divisions>\n",
             "        <time><beats>4</beats><beat-type>4</beat-type></time>\n",
             "        <clef><sign>TAB</sign><line>5</line></clef>\n", "            <per-minute>120</per-minute>\n",
             "        <sound tempo=\"120\"/>\n"}) {
        EXPECT_NE(first.find(part), std::string::npos) << part;
    }
    const std::string note = "      <direction>\n        <direction-type>\n          <dynamics>\n            <mp/>\n"
                             "          </dynamics>\n        </direction-type>\n        <sound dynamics=\"70\"/>\n"
                             "      </direction>\n      <note dynamics=\"70\" end-dynamics=\"70\">\n        <pitch>\n"
                             "          <step>C</step>\n          <octave>4</octave>\n        </pitch>\n"
                             "        <duration>96</duration>\n        <voice>1</voice>\n        <type>whole</type>\n"
                             "        <notations>\n        </notations>\n      </note>\n";
    // Compares only the end of the measure, as the attributes and tempo stand ahead of it. This
    // also shows that no rest follows a note that fills its measure.
    EXPECT_EQ(first.substr(first.size() - note.size()), note);
    for (int i = 1; i < 4; ++i) {
        // The whole text of the later measures is compared, so they must not repeat the
        // attributes, the tempo or the dynamics.
        EXPECT_EQ(measures[i], "    <measure number=\"" + std::to_string(i + 1) + "\">\n" + restOf(96, "whole")) << i;
    }
    const std::string ending = "    </measure>\n  </part>\n</score-partwise>\n";
    EXPECT_EQ(text.substr(text.size() - ending.size()), ending);
}

// 1,536 ticks are 144 divisions: 96 in the first measure, tied onwards, and 48 in the second,
// followed by a rest of the other 48. Each half carries both the tie element and the tied
// notation.
TEST(MusicXMLScore, ANoteOverABarLineIsTiedIntoTheNextMeasure)
{
    ScoreSong score(2048);
    score.Put(0, 2048, {{0, 1536, 64}});
    const std::vector<std::string> measures = measuresOf(score.Score());
    ASSERT_EQ(measures.size(), 2u);
    EXPECT_NE(measures[0].find("        <tie type=\"start\"/>\n        <voice>1</voice>\n        <type>whole</type>\n"),
        std::string::npos);
    EXPECT_NE(measures[0].find("        <notations>\n          <tied type=\"start\"/>\n        </notations>\n"),
        std::string::npos);
    // The first half must only start a tie and the second only end one; the substring count covers
    // both elements.
    EXPECT_EQ(countOf(measures[0], "stop"), 0);
    EXPECT_NE(measures[1].find("        <duration>48</duration>\n        <tie type=\"stop\"/>\n"), std::string::npos);
    EXPECT_NE(measures[1].find("          <tied type=\"stop\"/>\n        </notations>\n"), std::string::npos);
    EXPECT_EQ(countOf(measures[1], "start"), 0);
    EXPECT_NE(measures[1].find(restOf(48, "half", "      <note><rest/>\n")), std::string::npos);
}

// The starts round to divisions 95, 94 and 93 of 96 (1013 * 96 / 1024 = 94.97). One or two
// divisions before the line are moved onto it; three are kept and give a short note tied over the
// line.
TEST(MusicXMLScore, ANoteStartingUpToTwoDivisionsBeforeABarLineStartsAtIt)
{
    struct Case {
        int32 tick;
        int32 divisions;
        bool moved;
    } cases[] = {{1013, 95, true}, {1003, 94, true}, {992, 93, false}};
    for (const Case& c : cases) {
        ScoreSong score(2048);
        score.Put(0, 2048, {{c.tick, 256, 67}});
        const std::vector<std::string> measures = measuresOf(score.Score());
        ASSERT_EQ(measures.size(), 2u);
        // With the note moved, the first measure is one whole rest. The note keeps its full length
        // of 256 ticks, 24 divisions, counted from the bar line, and needs no tie.
        if (c.moved) {
            EXPECT_NE(measures[0].find(restOf(96, "whole")), std::string::npos) << c.tick;
            EXPECT_EQ(countOf(measures[1], "<pitch>"), 1) << c.tick;
            EXPECT_EQ(countOf(measures[1], "<tie"), 0) << c.tick;
            EXPECT_NE(measures[1].find("        <duration>24</duration>\n        <voice>1</voice>\n"), std::string::npos)
                << c.tick;
        } else {
            // The 93 divisions are the rest ahead of the note, which leaves it three in this
            // measure before the tie.
            EXPECT_NE(measures[0].find("        <duration>93</duration>\n"), std::string::npos) << c.tick;
            EXPECT_NE(measures[0].find("<tie type=\"start\"/>"), std::string::npos) << c.tick;
            EXPECT_NE(measures[1].find("<tie type=\"stop\"/>"), std::string::npos) << c.tick;
        }
    }
}

// A backup of 96 divisions takes the position back to the start of the measure, so that the second
// voice can be written over the same time. The lower note, C, is written first in voice 1 and E
// after the backup in voice 2.
TEST(MusicXMLScore, NotesSoundingTogetherGoIntoTwoVoicesWithABackup)
{
    ScoreSong together(1024);
    together.Put(0, 1024, {{0, 1024, 60}, {0, 1024, 64}});
    const std::string both = measuresOf(together.Score()).at(0);
    const size_t backup = both.find("      <backup>\n        <duration>96</duration>\n      </backup>\n");
    ASSERT_NE(backup, std::string::npos);
    EXPECT_EQ(countOf(both, "<backup>"), 1);
    EXPECT_NE(both.find("<step>C</step>"), std::string::npos);
    EXPECT_LT(both.find("<step>C</step>"), backup);
    EXPECT_GT(both.find("<step>E</step>"), backup);
    EXPECT_GT(both.find("<voice>2</voice>"), backup);

    // The same two pitches one after the other need no second voice: the second starts at tick
    // 512, just where the first ends.
    ScoreSong apart(1024);
    apart.Put(0, 1024, {{0, 512, 60}, {512, 512, 64}});
    const std::string one = measuresOf(apart.Score()).at(0);
    EXPECT_EQ(countOf(one, "<backup>"), 0);
    EXPECT_EQ(countOf(one, "<voice>1</voice>"), 2);
    EXPECT_EQ(countOf(one, "<voice>2</voice>"), 0);
}

// The sound value is about 141 times the factor, rounded down: 0.5 gives 70 and 0.7 gives 98. The
// same number stands in the direction ahead of the note and in the note's own start and end
// dynamics, and the mark is chosen to go with it.
TEST(MusicXMLScore, TheVelocityFactorGivesTheDynamics)
{
    struct Case {
        float expr;
        const char* mark;
        int sound;
    } cases[] = {{1.0f, "fff", 141}, {0.5f, "mp", 70}, {0.1f, "ppp", 14}, {0.25f, "pp", 35}, {0.7f, "f", 98}};
    for (const Case& c : cases) {
        ScoreSong score(1024);
        score.Put(0, 1024, {{0, 1024, 60, c.expr}});
        const std::string text = score.Score();
        EXPECT_NE(text.find(std::string("            <") + c.mark + "/>\n"), std::string::npos) << c.expr;
        const std::string sound = std::to_string(c.sound);
        EXPECT_NE(text.find("        <sound dynamics=\"" + sound + "\"/>\n"), std::string::npos) << c.expr;
        EXPECT_NE(text.find("      <note dynamics=\"" + sound + "\" end-dynamics=\"" + sound + "\">\n"),
            std::string::npos)
            << c.expr;
    }
}

// The string index counts up from the lowest string, while the score counts down from the highest:
// the string count less the index, so index 0 is 6 on six strings and 4 on four. Index 5 on four
// strings would give -1, and no place is written then. Finger 1 is written as "i" and 4 as "c"; -1
// leaves the fingering out.
TEST(MusicXMLScore, StringsCountFromTheHighestWithFretAndFinger)
{
    struct Case {
        const char* name;
        int8 strings;
        uint32 position;
        const char* technical;
    } cases[] = {
        {"string index 0, fret 3", 6, placed(0, 3),
            "          <technical>\n            <string>6</string>\n            <fret>3</fret>\n          </technical>\n"},
        {"the top string with the index finger", 6, placed(5, 0, 1),
            "          <technical>\n            <string>1</string>\n            <fret>0</fret>\n"
            "            <fingering>i</fingering>\n          </technical>\n"},
        {"the little finger", 6, placed(2, 7, 4),
            "          <technical>\n            <string>4</string>\n            <fret>7</fret>\n"
            "            <fingering>c</fingering>\n          </technical>\n"},
        {"the lowest string of four", 4, placed(0, 5),
            "          <technical>\n            <string>4</string>\n            <fret>5</fret>\n          </technical>\n"},
        {"no place found", 6, kUnplaced, ""},
        {"a string the tuning does not have", 4, placed(5, 2), ""},
    };
    for (const Case& c : cases) {
        ScoreSong score(1024);
        score.guitar->tuning.stringCount = c.strings;
        // The pitch stays at 45 whatever the position, so the string and fret written can only
        // come from the packed value.
        score.Put(0, 1024, {{0, 1024, 45, 0.8f, c.position}});
        const std::string text = score.Score();
        // For the rows without a place the text searched for is the opening of the notations
        // followed at once by the closing, so any technical element would make it fail.
        EXPECT_NE(text.find(std::string("        <notations>\n") + c.technical + "        </notations>\n"),
            std::string::npos)
            << c.name;
    }
}

// A song of no length still gives a score with one full measure, attributes included, where a loop
// over the song's measures alone would write none.
TEST(MusicXMLScore, AnEmptySongGivesOneMeasureHoldingAWholeRest)
{
    ScoreSong score(0);
    const std::vector<std::string> measures = measuresOf(score.Score());
    ASSERT_EQ(measures.size(), 1u);
    EXPECT_NE(measures[0].find("</attributes>\n"), std::string::npos);
    // A song without tempo entries has no tempo to show.
    EXPECT_NE(measures[0].find("            <per-minute>0</per-minute>\n"), std::string::npos);
    EXPECT_EQ(measures[0].substr(measures[0].size() - restOf(96, "whole").size()), restOf(96, "whole"));
}

// The first note lies exactly on the bar line, the end of one measure and the start of the next,
// and must be taken by the second alone. The other starts at division 95 and is moved to the same
// line. They are given out of time order on purpose of the second check: both appear there, once
// each.
TEST(MusicXMLScore, ANoteWithoutLengthOnABarLineIsWrittenOnce)
{
    ScoreSong score(2048);
    score.Put(0, 2048, {{1024, 0, 62}, {1013, 0, 64}});
    const std::vector<std::string> measures = measuresOf(score.Score());
    ASSERT_EQ(measures.size(), 2u);
    EXPECT_EQ(countOf(measures[0], "<pitch>"), 0);
    EXPECT_EQ(countOf(measures[1], "<pitch>"), 2);
}

// The note asks for 2,048 ticks from tick 512, but the song ends at 1,024. It is cut to the 48
// divisions left, and as no measure follows, neither a tie nor a tied notation may start.
TEST(MusicXMLScore, ANoteRunningPastTheSongsEndIsNotTiedIntoNothing)
{
    ScoreSong score(1024);
    score.Put(0, 4096, {{512, 2048, 60}});
    const std::vector<std::string> measures = measuresOf(score.Score());
    ASSERT_EQ(measures.size(), 1u);
    EXPECT_NE(measures[0].find("        <duration>48</duration>\n        <voice>1</voice>\n"), std::string::npos);
    EXPECT_EQ(countOf(measures[0], "tie"), 0);
}

TEST(MusicXMLScore, ANoteOverlappingThePreviousOfItsVoiceGoesToAFurtherVoice)
{
    // Two notes of one pitch, the second starting inside the first: both fall into the first
    // voice's pitch band.
    ScoreSong score(1024);
    // In divisions the first note runs from 0 to 72 and the second from 24 to 72, so one voice
    // cannot hold both.
    score.Put(0, 1024, {{0, 768, 60}, {256, 512, 60}});
    const std::string measure = measuresOf(score.Score()).at(0);
    EXPECT_EQ(countOf(measure, "<backup>"), 1);
    const size_t backup = measure.find("<backup>");
    EXPECT_NE(measure.find("        <duration>72</duration>\n        <voice>1</voice>\n"), std::string::npos);
    EXPECT_NE(measure.find("        <duration>24</duration>\n        <voice>2</voice>\n"), backup);
    EXPECT_NE(measure.find("        <duration>48</duration>\n        <voice>2</voice>\n"), std::string::npos);
}

namespace {

// The reason is filled in with the first tool that cannot be run, and left alone when all are
// there.
bool toolsMissing(std::string& reason)
{
    for (const char* tool : {"/usr/bin/xmllint", "/usr/bin/musicxml2ly", "/usr/bin/python3"}) {
        if (access(tool, X_OK) != 0) {
            reason = std::string(tool) + " is missing (scripts/install-deps installs libxml2-utils and lilypond)";
            return true;
        }
    }
    return false;
}

// The generated guitar song: a bass tied across two bar lines under a melody (two voices),
// eighth triplets, rests, a chord over a bar line; rendered and converted to guitar positions by
// the export's refresh.
void generatedGuitarSong(ScoreSong& score)
{
    PhraseInstance* phrase = PutPhrase(*score.guitar, 0, 3072);
    // The definition and its note list each have a length of their own; both are set to 3,072
    // ticks, three measures.
    phrase->def.length = phrase->def.notes.len = 3072;
    // The three notes from tick 768 last 85, 85 and 86 ticks, together one quarter of 256; each
    // rounds to 8 divisions, an eighth triplet. The pair at 1,792 runs to 2,304, over the bar line
    // at 2,048.
    const Note notes[] = {
        {0, 1536, 45},
        {0, 256, 64},
        {256, 256, 67},
        {768, 85, 69},
        {853, 85, 71},
        {938, 86, 72},
        {1024, 128, 69},
        {1280, 256, 67},
        {1792, 512, 62},
        {1792, 512, 57},
        {2048, 1024, 52},
        {2560, 128, 64},
        {2688, 128, 65},
        {2816, 256, 67},
    };
    for (const Note& note : notes)
        phrase->def.notes.AppendEvent(PhraseNoteEvent(note.start, note.length, note.pitch, 90));
    // These notes are in the definition and not yet rendered, so the track must count as changed;
    // otherwise the export would find no rendered notes.
    score.guitar->InvalidateAll(false);
}

} // namespace

// The expected counts follow from the notes: the guitar song has 14, and three of them cross a bar
// line (the bass at 1,024, the pair at 2,048), which gives 3 ties and 17 written notes, each with
// its string. In the overlapping case, start 6 rounds to division 1 and length 511 to 48, so that
// note ends at 49 while the next one, from tick 517, starts at 48.
TEST(MusicXMLReaders, ScoresReadBackWithEveryMeasureWhole)
{
    std::string reason;
    if (toolsMissing(reason))
        GTEST_SKIP() << reason;
    struct Case {
        const char* name;
        int32 length;
        // A plain function pointer, which the lambdas below can fill because they capture nothing.
        void (*fill)(ScoreSong&);
        const char* counts;
    } cases[] = {
        {"a generated guitar song", 3072, generatedGuitarSong,
            "measures=3 notes=17 rests=6 voices=3 ties=3 triplets=3 strings=17"},
        {"the empty song", 0, [](ScoreSong&) {}, "measures=1 notes=0 rests=1 voices=1 ties=0 triplets=0 strings=0"},
        {"overlapping notes", 2048,
            [](ScoreSong& score) {
                // One pitch twice at once; a start and a length that round to one division of
                // overlap; a note moved onto the bar line under a held one.
                score.Put(0, 2048,
                    {{0, 768, 60}, {256, 512, 60}, {6, 511, 64}, {517, 256, 64}, {0, 2048, 40}, {1003, 512, 67},
                        {960, 300, 67}});
                // Put leaves the notes without positions and the track clean, so the export would
                // not place them; the conversion is called here directly.
                score.guitar->ConvertPhrasesToGuitar(false);
            },
            nullptr},
    };
    for (const Case& c : cases) {
        TempFolder temp;
        // Files that the tools started below write under HOME go to the temporary folder of the
        // case.
        ScopedEnv home("HOME", temp.Path());
        ScoreSong score(c.length);
        c.fill(score);
        const std::string path = temp / "score.musicxml";
        ASSERT_EQ(score.song.ExportGuitarTrackAsMusicXML(path.c_str(), score.guitar), 0) << c.name;
        int status = -1;
        // The score's DOCTYPE names a DTD on the web; --nonet keeps xmllint from fetching it.
        // Without a validation option this checks that the XML is well formed, not that it follows
        // the DTD.
        RunCommand({"/usr/bin/xmllint", "--nonet", "--noout", path}, &status);
        EXPECT_EQ(status, 0) << c.name;
        // The script's output is both the counts to compare and the message shown when it fails,
        // so it is kept in either case. A row with null counts relies on the exit status alone.
        const std::string report =
            RunCommand({"/usr/bin/python3", PLIMO_MUSICXML_CHECK, path}, &status);
        EXPECT_EQ(status, 0) << c.name << ":\n" << report;
        if (c.counts != nullptr) {
            EXPECT_EQ(report, std::string(c.counts) + "\n") << c.name;
        }
        RunCommand({"/usr/bin/musicxml2ly", "-o", temp / "score.ly", path}, &status);
        EXPECT_EQ(status, 0) << c.name;
        // A zero status is not taken as enough: the converted file must also hold a score block.
        EXPECT_NE(ReadFile(temp / "score.ly").find("\\score"), std::string::npos) << c.name;
    }
}

TEST(MusicXMLReaders, TheExportWritesTheScoreTextUnchangedAndKeepsTheOldFileOnFailure)
{
    TempFolder temp;
    ScoreSong score(2048);
    score.Put(0, 2048, {{0, 1536, 64}});
    const std::string path = temp / "score.musicxml";
    ASSERT_EQ(score.song.ExportGuitarTrackAsMusicXML(path.c_str(), score.guitar), 0);
    const std::string text = ReadFile(path);
    // The track is clean, so converting it again gives the same text to compare with the file. The
    // search for a zero byte makes sure that no string terminator was written along with the text.
    EXPECT_EQ(text, score.Score());
    EXPECT_EQ(text.find('\0'), std::string::npos);
    EXPECT_EQ(score.song.ExportGuitarTrackAsMusicXML((temp / "no/such/folder/score.musicxml").c_str(), score.guitar), -1);
    // A null track must be refused before the target is touched: the path is that of the good
    // file, and the last check reads it back unchanged.
    EXPECT_EQ(score.song.ExportGuitarTrackAsMusicXML(path.c_str(), nullptr), -1);
    EXPECT_EQ(ReadFile(path), text);
}
