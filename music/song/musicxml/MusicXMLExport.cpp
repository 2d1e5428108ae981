// The MusicXML score of a guitar track: the track's rendered notes collected and sorted, cut
// into measures of the song's first time signature, each measure's notes split into voices
// that do not overlap, ties across bar lines, the guitar positions as tablature marks.
#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "core/DateFormat.h"
#include "core/PBuffer.h"
#include "core/Signature.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/musicxml/MusicXMLExport.h"
#include "music/song/musicxml/MusicXMLPitch.h"
#include "music/song/track/Track.h"

namespace {

constexpr int32 kDivisionsPerQuarter = 24;
constexpr int16 kHighestNote = 120;
constexpr int32 kReservedNotes = 8000;
constexpr int32 kNoteGrowthStep = 4000;
// A note starting this many divisions or fewer before a bar line starts at it.
constexpr int32 kBarLineSnap = 2;
constexpr const char* kFingerNames[] = {"p", "i", "m", "a", "c"};

int32 ticksToDivisions(int32 ticks)
{
    return int32((int64(ticks) * kDivisionsPerQuarter + 128) >> 8);
}

// A float truncated towards zero and held inside int, which a plain cast would not promise for
// a damaged factor.
int truncated(double value)
{
    if (!(value == value))
        return 0;
    if (value >= double(INT_MAX))
        return INT_MAX;
    if (value <= double(INT_MIN))
        return INT_MIN;
    return int(value);
}

const char* dynamicsMark(uint8 velocity)
{
    if (velocity < 16)
        return "ppp";
    if (velocity <= 32)
        return "pp";
    if (velocity <= 48)
        return "p";
    if (velocity <= 64)
        return "mp";
    if (velocity <= 80)
        return "mf";
    if (velocity <= 104)
        return "f";
    if (velocity <= 119)
        return "ff";
    return "fff";
}

struct Measure {
    int32 start = 0;
    int32 end = 0;
    // A note reaching past the last measure ends there without a tie into nothing.
    bool isLast = false;
};

// A note's part inside one measure.
struct NoteInMeasure {
    int32 start = 0;
    int32 length = 0;
    bool fromPrevious = false;
    bool intoNext = false;
};

NoteInMeasure clipToMeasure(const PhraseNoteEvent& note, const Measure& measure)
{
    NoteInMeasure part;
    int64 start = note.start;
    int64 length = note.length;
    if (start < measure.start) {
        part.fromPrevious = true;
        length -= measure.start - start;
        start = measure.start;
    }
    if (start + length > measure.end) {
        part.intoNext = !measure.isLast;
        length = measure.end - start;
    }
    part.start = int32(start);
    part.length = int32(length);
    return part;
}

// Every sounding note of the track's phrases, positions made absolute, sorted by start and then
// by note, start and length in divisions.
void collectNotes(Track* track, TArray<PhraseNoteEvent>& notes)
{
    notes.SetGrowthStep(kNoteGrowthStep);
    notes.Reserve(kReservedNotes);
    for (int32 i = 0; i < track->CountPhrases(); ++i) {
        PhraseInstance* phrase = track->GetPhrase(i);
        for (const PhraseNoteEvent& event : phrase->workingNotes.events) {
            if (uint16(event.note_rendered) > kHighestNote || (event.flags & NOTE_FIXED_PITCH) != 0)
                continue;
            PhraseNoteEvent copy(event);
            copy.start += phrase->GetPosition();
            notes.Add(std::move(copy));
        }
    }
    std::sort(notes.begin(), notes.end(), [](const PhraseNoteEvent& a, const PhraseNoteEvent& b) {
        if (a.start != b.start)
            return a.start < b.start;
        return a.note_rendered < b.note_rendered;
    });
    for (PhraseNoteEvent& note : notes) {
        note.start = ticksToDivisions(note.start);
        // A note cannot last less than nothing; a negative length would carry its voice back.
        note.length = std::max(ticksToDivisions(note.length), 0);
    }
}

// The notes sounding in the measure, in sorted order. A note starting just before the bar line
// that ends the measure starts at that bar line from now on. A note of no length belongs to the
// measure it starts in only, so that one on a bar line is not written twice.
void selectMeasureNotes(TArray<PhraseNoteEvent>& notes, const Measure& measure, TList<PhraseNoteEvent*>& selected)
{
    for (PhraseNoteEvent& note : notes) {
        if (note.start >= measure.end - kBarLineSnap && note.start < measure.end)
            note.start = measure.end;
        const int64 end = int64(note.start) + note.length;
        const bool startsInside = note.start >= measure.start && note.start < measure.end;
        const bool soundsInside = note.length > 0 && end > measure.start && note.start < measure.end;
        if (startsInside || soundsInside)
            selected.Add(&note);
    }
}

// A note starting before the previous note of its voice ends goes back to the measure's list
// for a later voice: no voice then runs past its measure. The first note always stays, so
// every voice takes at least one note.
void deferOverlappingNotes(TList<PhraseNoteEvent*>& voice, TList<PhraseNoteEvent*>& remaining, const Measure& measure)
{
    TList<PhraseNoteEvent*> kept;
    TList<PhraseNoteEvent*> deferred;
    int32 position = measure.start;
    for (PhraseNoteEvent* note : voice) {
        const NoteInMeasure part = clipToMeasure(*note, measure);
        if (part.start < position) {
            deferred.Add(note);
            continue;
        }
        kept.Add(note);
        position = part.start + part.length;
    }
    if (deferred.IsEmpty())
        return;
    voice.Swap(kept);
    // The notes point into one sorted array: their addresses give the measure's order.
    deferred.AddList(remaining);
    std::sort(deferred.begin(), deferred.end());
    remaining.Swap(deferred);
}

class ScoreText {
public:
    ScoreText(const guitar_tuning& tuning, bool flats) : tuning(tuning), flats(flats) {}

    void Append(const char* text) { out.append(text); }
    void Append(const PString& text) { out.append(text.String(), size_t(text.Length())); }
    const std::string& Text() const { return out; }

    void AppendRest(const char* opening, int32 duration, int voice)
    {
        Append(opening);
        int rounded = duration;
        Append(FormatNoteBody(&rounded, voice, nullptr));
        Append("      </note>\n");
    }

    void AppendVoice(const TList<PhraseNoteEvent*>& voiceNotes, int voice, const Measure& measure)
    {
        int32 position = measure.start;
        for (const PhraseNoteEvent* note : voiceNotes) {
            const NoteInMeasure part = clipToMeasure(*note, measure);
            if (position < part.start) {
                AppendRest("      <note>\n        <rest/>\n", part.start - position, voice);
                position = part.start;
            }
            appendNote(*note, part, voice);
            position += part.length;
        }
        if (position < measure.end)
            AppendRest("      <note><rest/>\n", measure.end - position, voice);
    }

private:
    void appendNote(const PhraseNoteEvent& note, const NoteInMeasure& part, int voice)
    {
        const uint8 velocity = uint8(truncated(double(note.expr) * 127.0));
        const int sound = truncated(double(note.expr) * 141.11111);
        Append("      <direction>\n        <direction-type>\n          <dynamics>\n            <");
        Append(dynamicsMark(velocity));
        Append("/>\n          </dynamics>\n        </direction-type>\n");
        Append(PString::Format("        <sound dynamics=\"%d\"/>\n", sound));
        Append("      </direction>\n");
        Append(PString::Format("      <note dynamics=\"%d\" end-dynamics=\"%d\">\n", sound, sound));
        Append(FormatPitch(note.note_rendered, flats));
        const char* tieText = "";
        if (part.fromPrevious && part.intoNext)
            tieText = "        <tie type=\"stop\"/>\n        <tie type=\"start\"/>\n";
        else if (part.fromPrevious)
            tieText = "        <tie type=\"stop\"/>\n";
        else if (part.intoNext)
            tieText = "        <tie type=\"start\"/>\n";
        int duration = part.length;
        Append(FormatNoteBody(&duration, voice, tieText));
        Append("        <notations>\n");
        appendTechnical(note);
        if (part.fromPrevious)
            Append("          <tied type=\"stop\"/>\n");
        if (part.intoNext)
            Append("          <tied type=\"start\"/>\n");
        Append("        </notations>\n");
        Append("      </note>\n");
    }

    // String, fret and finger of a placed note. Strings count from the highest, string 1, so
    // the lowest string of any tuning is its string count.
    void appendTechnical(const PhraseNoteEvent& note)
    {
        const int8 stringIndex = int8(note.guitar_position & 0xFF);
        const int8 fret = int8((note.guitar_position >> 8) & 0xFF);
        const uint8 finger = uint8((note.guitar_position >> 16) & 0xFF);
        if (stringIndex < 0 || fret < 0 || stringIndex >= tuning.stringCount)
            return;
        Append("          <technical>\n");
        Append(PString::Format("            <string>%d</string>\n", tuning.stringCount - stringIndex));
        Append(PString::Format("            <fret>%d</fret>\n", int(fret)));
        if (finger < std::size(kFingerNames))
            Append(PString::Format("            <fingering>%s</fingering>\n", kFingerNames[finger]));
        Append("          </technical>\n");
    }

    const guitar_tuning& tuning;
    const bool flats;
    std::string out;
};

void appendHeader(ScoreText& score)
{
    score.Append("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    score.Append("<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 3.1 Partwise//EN\" "
                 "\"http://www.musicxml.org/dtds/partwise.dtd\">\n");
    score.Append("<score-partwise version=\"3.1\">\n");
    score.Append("  <identification>\n    <encoding>\n      <software>");
    score.Append("Plimo 1.2.3");
    score.Append("</software>\n      <encoding-date>");
    score.Append(FormatCurrentDate());
    score.Append("</encoding-date>\n    </encoding>\n  </identification>\n");
    score.Append("  <part-list>\n");
    score.Append("    <score-part id=\"P1\">\n");
    score.Append("      <part-name>Guitar</part-name>\n");
    score.Append("      <score-instrument id=\"P1-I1\">\n");
    score.Append("        <instrument-name>Guitar</instrument-name>\n");
    score.Append("        <instrument-sound>pluck.guitar.acoustic</instrument-sound>\n");
    score.Append("      </score-instrument>\n");
    score.Append("    </score-part>\n");
    score.Append("  </part-list>\n");
    score.Append("  <part id=\"P1\">\n");
}

void appendAttributes(ScoreText& score, Track* track, Signature signature, int tempo)
{
    score.Append("      <attributes>\n");
    score.Append("        <divisions>24</divisions>\n");
    score.Append("        <key><fifths>0</fifths></key>\n");
    score.Append(PString::Format("        <time><beats>%d</beats><beat-type>%d</beat-type></time>\n",
        int(signature.numerator), int(signature.denominator)));
    score.Append("        <clef><sign>TAB</sign><line>5</line></clef>\n");
    score.Append(FormatStaffDetails(track));
    score.Append("      </attributes>\n");
    score.Append("      <direction>\n");
    score.Append("        <direction-type>\n");
    score.Append("          <metronome>\n");
    score.Append("            <beat-unit>quarter</beat-unit>\n");
    score.Append(PString::Format("            <per-minute>%d</per-minute>\n", tempo));
    score.Append("          </metronome>\n");
    score.Append("        </direction-type>\n");
    score.Append(PString::Format("        <sound tempo=\"%d\"/>\n", tempo));
    score.Append("      </direction>\n");
}

// The measure's notes in voices: each voice takes the notes of a pitch band that do not
// overlap, the band growing upwards from the lowest note while they do not; a backup of one
// measure between voices.
void appendMeasureNotes(ScoreText& score, TList<PhraseNoteEvent*>& remaining, const Measure& measure, int32 measureLength)
{
    int16 low = remaining.First()->note_rendered;
    int16 high = low;
    for (const PhraseNoteEvent* note : remaining) {
        low = std::min(low, note->note_rendered);
        high = std::max(high, note->note_rendered);
    }
    int16 hi = int16(low + 1);
    for (int voice = 1; !remaining.IsEmpty(); ++voice) {
        while (hi <= high) {
            if (NotesOverlapInRange(remaining, low, hi)) {
                --hi;
                break;
            }
            ++hi;
        }
        TList<PhraseNoteEvent*> voiceNotes;
        TList<PhraseNoteEvent*> others;
        for (PhraseNoteEvent* note : remaining) {
            if (note->note_rendered >= low && note->note_rendered <= hi)
                voiceNotes.Add(note);
            else
                others.Add(note);
        }
        if (voiceNotes.IsEmpty())
            voiceNotes.Swap(others);
        remaining.Swap(others);
        deferOverlappingNotes(voiceNotes, remaining, measure);
        score.AppendVoice(voiceNotes, voice, measure);
        if (!remaining.IsEmpty()) {
            score.Append("      <backup>\n");
            score.Append(PString::Format("        <duration>%d</duration>\n", int(measureLength)));
            score.Append("      </backup>\n");
        }
    }
}

} // namespace

PString ConvertGuitarTrackToMusicXML(Track* track)
{
    track->Refresh();
    Song* song = track->GetSong();
    TArray<PhraseNoteEvent> notes;
    collectNotes(track, notes);

    const Signature signature = song != nullptr ? song->GetSignatureAt(0) : Signature{};
    const int32 ticksPerBar = signature.GetTicksPerBar();
    const int32 measureLength = int32((int64(ticksPerBar) * kDivisionsPerQuarter) >> 8);
    const int64 songLength = song != nullptr && song->GetRootFragment() != nullptr ? song->GetRootFragment()->length : 0;
    // A score needs one measure: an empty song gets one holding a whole rest.
    const int64 measureCount = songLength > 0 ? std::min<int64>((songLength + ticksPerBar - 1) / ticksPerBar, INT_MAX / measureLength) : 1;
    const int tempo = song != nullptr ? truncated(std::floor(double(song->GetTempoAt(0)) + 0.1)) : 0;

    ScoreText score(track->tuning, SongSpellsWithFlats(track));
    appendHeader(score);
    for (int32 number = 1; number <= measureCount; ++number) {
        score.Append(PString::Format("    <measure number=\"%d\">\n", int(number)));
        if (number == 1)
            appendAttributes(score, track, signature, tempo);
        const Measure measure{(number - 1) * measureLength, number * measureLength, number == measureCount};
        TList<PhraseNoteEvent*> measureNotes;
        selectMeasureNotes(notes, measure, measureNotes);
        if (measureNotes.IsEmpty())
            score.AppendRest("      <note>\n        <rest/>\n", measureLength, 1);
        else
            appendMeasureNotes(score, measureNotes, measure, measureLength);
        score.Append("    </measure>\n");
    }
    score.Append("  </part>\n");
    score.Append("</score-partwise>\n");
    return PString(score.Text().c_str(), int32(score.Text().size()));
}

int Song::ExportGuitarTrackAsMusicXML(const char* path, Track* track)
{
    if (path == nullptr || track == nullptr)
        return P_ERROR;
    const PString text = ConvertGuitarTrackToMusicXML(track);
    PBuffer buffer;
    buffer.AddData(text.String(), text.Length());
    return buffer.WriteToFile(path);
}
