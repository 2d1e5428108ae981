// The harmony of a MIDI import: chords recognised in block chords or taken from markers,
// the scale candidates with the one whose tonic sounds first at the front, and the message
// on chords too simple or too complex. The built-in chord types and scales are installed.
#include "music/song/midi/MIDIFileImport.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MidiImportFixtures.h"
#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "tests/chords/ChordTypeTestLibrary.h"
#include "tests/chords/ScaleTestLibrary.h"

namespace {

using Chord = std::vector<int>;

// Whole bars of 4/4 at 96 ticks a quarter, one block chord a bar, with markers (tick, text).
std::string blockChords(const std::vector<Chord>& bars, const std::vector<std::pair<int, std::string>>& markers = {})
{
    std::vector<std::string> lines = {"0, 0, Header, 1, 2, 96", "1, 0, Start_track", "1, 0, Time_signature, 4, 2, 24, 8"};
    int lastMarker = 0;
    for (const auto& [tick, text] : markers) {
        lines.push_back("1, " + std::to_string(tick) + ", Marker_t, \"" + text + "\"");
        lastMarker = tick;
    }
    lines.push_back("1, " + std::to_string(lastMarker) + ", End_track");
    lines.push_back("2, 0, Start_track");
    lines.push_back("2, 0, Title_t, \"Chords\"");
    for (size_t bar = 0; bar < bars.size(); ++bar) {
        const std::string start = std::to_string(bar * 384) + ", ";
        const std::string end = std::to_string(bar * 384 + 384) + ", ";
        for (int note : bars[bar])
            lines.push_back("2, " + start + "Note_on_c, 0, " + std::to_string(note) + ", 90");
        for (int note : bars[bar])
            lines.push_back("2, " + end + "Note_off_c, 0, " + std::to_string(note) + ", 0");
    }
    lines.push_back("2, " + std::to_string(bars.size() * 384) + ", End_track");
    lines.push_back("0, 0, End_of_file");
    return MidiFromCsv(lines);
}

const std::vector<Chord> kCFGC = {{60, 64, 67}, {53, 57, 60}, {55, 59, 62}, {48, 52, 55, 60}};

struct Harmony {
    TestChordTypes chordTypes;
    TestScales scales;
};

// "name@root position+length" of every chord.
std::vector<std::string> chordsOf(const MIDIFileImport& import)
{
    std::vector<std::string> chords;
    for (const BasicChord* chord : import.chords) {
        chords.push_back(std::string(chord->name.String()) + "@" + std::to_string(chord->root) + " "
            + std::to_string(chord->position) + "+" + std::to_string(chord->length));
    }
    return chords;
}

std::unique_ptr<MIDIFileImport> analysed(const std::string& bytes, bool chordsFromMarkers)
{
    MIDIFileImport::chordsFromMarkers = chordsFromMarkers;
    std::unique_ptr<MIDIFileImport> import = ClassifiedImport(bytes);
    import->AnalyseHarmony(0, true);
    MIDIFileImport::chordsFromMarkers = true;
    return import;
}

TEST(MIDIImportHarmony, BlockChordsAreRecognisedBarByBar)
{
    Harmony harmony;
    for (const bool fromMarkers : {true, false}) {
        const std::unique_ptr<MIDIFileImport> import = analysed(blockChords(kCFGC), fromMarkers);
        EXPECT_EQ(chordsOf(*import),
            (std::vector<std::string>{"Major@0 0+1024", "Major@5 1024+1024", "Major@7 2048+1024", "Major@0 3072+1024"}));
        ASSERT_FALSE(import->scales.IsEmpty());
        EXPECT_STREQ(import->scales.First()->Name().String(), "Major");
        EXPECT_EQ(import->scales.First()->GetRoot(), 0);
        EXPECT_TRUE(import->harmonyMessage.IsEmpty()) << import->harmonyMessage.String();
        EXPECT_EQ(import->firstQuarter, 0);
        EXPECT_EQ(import->endQuarter, 4096);
    }
}

TEST(MIDIImportHarmony, MarkersBecomeChordsAtTheNearestSixteenth)
{
    Harmony harmony;
    // The second marker lies 5 ticks (13 of 256 a quarter) after the third bar's start.
    const std::string bytes = blockChords(kCFGC, {{0, "Am"}, {2 * 384 + 5, "G7"}});
    const std::unique_ptr<MIDIFileImport> import = analysed(bytes, true);
    const BasicChord am("Am");
    const BasicChord g7("G7");
    ASSERT_FALSE(am.name.IsEmpty());
    EXPECT_EQ(chordsOf(*import),
        (std::vector<std::string>{std::string(am.name.String()) + "@9 0+2048",
            std::string(g7.name.String()) + "@7 2048+2048"}));
    ASSERT_EQ(import->chords.Count(), 2);
    EXPECT_EQ(import->chords.Last()->noteCount, g7.noteCount);

    // With the switch off the notes speak, markers or not.
    const std::unique_ptr<MIDIFileImport> detected = analysed(bytes, false);
    EXPECT_EQ(chordsOf(*detected).size(), 4u);
}

TEST(MIDIImportHarmony, TheScaleWhoseTonicOpensThePieceComesFirst)
{
    Harmony harmony;
    // A minor over the notes of C major: the candidates leave out nothing either way.
    const std::unique_ptr<MIDIFileImport> import = analysed(blockChords({{57, 60, 64}, {50, 53, 57}, {52, 55, 59, 62}, {57, 60, 64}}), true);
    ASSERT_FALSE(import->chords.IsEmpty());
    EXPECT_EQ(import->chords.First()->root, 9);
    ASSERT_GT(import->scales.Count(), 1);
    BasicChord tonic;
    import->scales.First()->GetTonicChord(tonic);
    EXPECT_EQ(tonic.GetRoot(), 9) << import->scales.First()->Name().String();
    EXPECT_TRUE(import->chords.First()->Contains(&tonic, import->scales.First()));
}

TEST(MIDIImportHarmony, TheMessageTellsChordsTooSimpleOrTooComplex)
{
    Harmony harmony;
    struct Case {
        const char* name;
        std::vector<Chord> bars;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"fifths", {{48, 55}, {53, 60}, {55, 62}, {48, 55}}, "Chords are too simple. Add additional tracks for analysis."},
        {"triads", kCFGC, ""},
        {"thirteenths", {{48, 52, 55, 58, 62, 65, 69}, {53, 57, 60, 63, 67, 70, 74}, {55, 59, 62, 65, 69, 72, 76},
                            {48, 52, 55, 58, 62, 65, 69}},
            "Chords are too complex. Remove tracks from analysis."},
    };
    for (const Case& c : cases) {
        const std::unique_ptr<MIDIFileImport> import = analysed(blockChords(c.bars), true);
        EXPECT_FALSE(import->chords.IsEmpty()) << c.name;
        EXPECT_STREQ(import->harmonyMessage.String(), c.message) << c.name;
    }
}

TEST(MIDIImportHarmony, TracksLeftOutOfTheAnalysisAddNoChords)
{
    Harmony harmony;
    std::unique_ptr<MIDIFileImport> import = ClassifiedImport(blockChords(kCFGC));
    import->tracks.First()->useForChords = 0;
    import->AnalyseHarmony(0, true);
    // Recognition hears no notes: one bar of the engine's default chord.
    EXPECT_EQ(chordsOf(*import), (std::vector<std::string>{"Major@0 0+1024"}));
    // Left out of the song range too: the span has no track.
    import->tracks.First()->useForAnalysis = 0;
    import->AnalyseHarmony(0, true);
    EXPECT_EQ(import->endQuarter, 0);
    EXPECT_EQ(import->firstQuarter, 0);
}

// With no pitch sounding every scale would fit as well as any other: none is named.
TEST(MIDIImportHarmony, NothingSoundingNamesNoScale)
{
    Harmony harmony;
    const std::string unreleased = MidiFromCsv({"0, 0, Header, 0, 1, 96", "1, 0, Start_track", "1, 0, Note_on_c, 0, 60, 90",
        "1, 0, Note_on_c, 0, 64, 90", "1, 384, Note_on_c, 0, 67, 90", "1, 384, End_track", "0, 0, End_of_file"});
    const struct {
        const char* name;
        std::string bytes;
        bool leftOut;
    } cases[] = {
        {"the only track left out of the chords", blockChords(kCFGC), true},
        {"notes never released", unreleased, false},
    };
    for (const auto& c : cases) {
        std::unique_ptr<MIDIFileImport> import = ClassifiedImport(c.bytes);
        ASSERT_FALSE(import->tracks.IsEmpty()) << c.name;
        if (c.leftOut)
            import->tracks.First()->useForChords = 0;
        import->AnalyseHarmony(0, true);
        EXPECT_TRUE(import->scales.IsEmpty()) << c.name;
    }
    std::unique_ptr<MIDIFileImport> sounding = ClassifiedImport(blockChords(kCFGC));
    sounding->AnalyseHarmony(0, true);
    EXPECT_FALSE(sounding->scales.IsEmpty());
}

TEST(MIDIImportHarmony, ADivisionOfZeroIsTakenAsNinetySix)
{
    Harmony harmony;
    std::unique_ptr<MIDIFileImport> import = ClassifiedImport(blockChords(kCFGC));
    import->division = 0;
    import->AnalyseHarmony(0, true);
    EXPECT_EQ(import->division, 96);
    EXPECT_EQ(chordsOf(*import).size(), 4u);
}

} // namespace
