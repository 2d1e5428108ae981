// The pieces of a MusicXML note: its pitch, its duration with type, dots or triplet, and the
// tablature staff's tuning.
#include "music/chords/Scale.h"
#include "music/song/Song.h"
#include "music/song/musicxml/MusicXMLExport.h"
#include "music/song/musicxml/MusicXMLPitch.h"
#include "music/song/track/Track.h"

namespace {

// Turns numbers into fragments of MusicXML text: a pitch into step, alter and octave, a duration
// into a note type with its dots or triplet, and a tuning into staff lines. Two spelling tables
// and one table of note types hold the choices, and the functions look their rows up there.
// FormatPitchElement asks SongSpellsWithFlats for the spelling and leaves the text to FormatPitch,
// while FormatNoteBody takes its type from NoteTypeForDuration. Nothing is kept between calls.
struct Spelling {
    const char* step;
    int alter;
};

// Indexed by pitch class, with 0 for C. Pitch 70 has class 10, so this table gives A with alter 1
// and the flat one B with alter -1. No entry crosses the C boundary, so both spellings share one
// octave number.
constexpr Spelling kSharpSteps[12] = {{"C", 0}, {"C", 1}, {"D", 0}, {"D", 1}, {"E", 0}, {"F", 0}, {"F", 1},
    {"G", 0}, {"G", 1}, {"A", 0}, {"A", 1}, {"B", 0}};
constexpr Spelling kFlatSteps[12] = {{"C", 0}, {"D", -1}, {"D", 0}, {"E", -1}, {"E", 0}, {"F", 0}, {"G", -1},
    {"G", 0}, {"A", -1}, {"A", 0}, {"B", -1}, {"B", 0}};

// The smallest duration of each row; a duration takes the first row it reaches.
struct NoteType {
    int value;
    const char* type;
    // 3 a triplet, -1 one dot, -2 two dots.
    int marks;
};

// Rows must stay in falling order of value, because the search stops at the first one reached.
// With 24 for a quarter, one dot gives 36, two dots 42 and a triplet 24 * 2 / 3 = 16.
constexpr NoteType kNoteTypes[] = {
    {336, "breve", -2}, {288, "breve", -1}, {192, "breve", 0}, {168, "whole", -2}, {144, "whole", -1},
    {96, "whole", 0}, {84, "half", -2}, {72, "half", -1}, {48, "half", 0}, {42, "quarter", -2},
    {36, "quarter", -1}, {24, "quarter", 0}, {18, "eighth", -1}, {16, "quarter", 3}, {12, "eighth", 0},
    {9, "16th", -1}, {8, "eighth", 3}, {6, "16th", 0}, {4, "16th", 3}, {3, "32nd", 0}, {2, "32nd", 3},
    {1, "64th", 3},
};

// Notes are MIDI pitches; a negative one is spelled from its pitch class all the same.
int pitchClass(int note)
{
    // In C++ -1 % 12 is -1, which would index before the table; adding 12 makes it 11, a B.
    return ((note % 12) + 12) % 12;
}

} // namespace

bool SongSpellsWithFlats(Track* track)
{
    Song* song = track != nullptr ? track->GetSong() : nullptr;
    const Scale* scale = song != nullptr ? song->GetScaleAt(0) : nullptr;
    // Only a positive result picks flats. Later scale changes in the song have no influence, as
    // only tick 0 is asked.
    return scale != nullptr && scale->UsesFlats() > 0;
}

PString FormatPitch(int note, bool flats)
{
    const Spelling& spelling = (flats ? kFlatSteps : kSharpSteps)[pitchClass(note)];
    PString text("        <pitch>\n");
    text.AppendString(PString::Format("          <step>%s</step>\n", spelling.step));
    if (spelling.alter != 0)
        text.AppendString(PString::Format("          <alter>%d</alter>\n", spelling.alter));
    // Pitch 60 gives 60 / 12 - 1 = 4, so middle C is written as C4.
    text.AppendString(PString::Format("          <octave>%d</octave>\n", note / 12 - 1));
    text.Append("        </pitch>\n");
    return text;
}

PString FormatPitchElement(int note, Track* track)
{
    return FormatPitch(note, SongSpellsWithFlats(track));
}

PString NoteTypeForDuration(int* duration, int* tuplet, int* normalNotes)
{
    // Starts on the last row, so a duration of 0 or less, which reaches no row, comes back as 1, a
    // 64th triplet. A duration of 20 misses 24, stops at 18 and becomes a dotted eighth; the 2
    // divisions left over are for the caller to handle.
    const NoteType* row = &kNoteTypes[std::size(kNoteTypes) - 1];
    for (const NoteType& candidate : kNoteTypes) {
        if (*duration >= candidate.value) {
            row = &candidate;
            break;
        }
    }
    *duration = row->value;
    *tuplet = row->marks;
    *normalNotes = row->marks == 3 ? 2 : 0;
    return PString(row->type);
}

PString FormatNoteBody(int* duration, int voice, const char* tieText)
{
    // Written before NoteTypeForDuration lowers *duration: for 20 the text says 20, while the type
    // below and the value handed back belong to 18. The lines follow the element order MusicXML
    // expects, so new ones can't go just anywhere.
    PString text = PString::Format("        <duration>%d</duration>\n", *duration);
    // Appended as it stands, so the text must bring its own indent and line end.
    if (tieText != nullptr)
        text.Append(tieText);
    text.AppendString(PString::Format("        <voice>%d</voice>\n", voice));
    int tuplet = 0;
    int normalNotes = 0;
    const PString type = NoteTypeForDuration(duration, &tuplet, &normalNotes);
    text.AppendString(PString::Format("        <type>%s</type>\n", type.String()));
    // Three notes in the time of two: a quarter of 24 divisions shortened to 16.
    if (tuplet == 3) {
        text.Append("        <time-modification>\n");
        text.AppendString(PString::Format("         <actual-notes>%d</actual-notes>\n", tuplet));
        text.AppendString(PString::Format("         <normal-notes>%d</normal-notes>\n", normalNotes));
        text.Append("        </time-modification>\n");
    } else if (tuplet == -1) {
        text.Append("        <dot/>\n");
    } else if (tuplet == -2) {
        text.Append("        <dot/><dot/>\n");
    }
    return text;
}

PString FormatTuningStep(int note)
{
    // An open string of 40 has class 4 and octave 40 / 12 - 1 = 2, so it reads E2.
    const Spelling& spelling = kSharpSteps[pitchClass(note)];
    const int octave = note / 12 - 1;
    if (spelling.alter != 0)
        return PString::Format("<tuning-step>%s</tuning-step><tuning-alter>%d</tuning-alter><tuning-octave>%d</tuning-octave>",
            spelling.step, spelling.alter, octave);
    return PString::Format("<tuning-step>%s</tuning-step><tuning-octave>%d</tuning-octave>", spelling.step, octave);
}

PString FormatStaffDetails(Track* track)
{
    // The track is read without a check, so it must not be null here, unlike in
    // SongSpellsWithFlats.
    const guitar_tuning& tuning = track->tuning;
    PString text("        <staff-details>\n");
    text.AppendString(PString::Format("          <staff-lines>%d</staff-lines>\n", int(tuning.stringCount)));
    // A damaged count never reads past the tuning's slots.
    const int strings = tuning.stringCount < kGuitarMaxStrings ? tuning.stringCount : kGuitarMaxStrings;
    for (int i = 1; i <= strings; ++i) {
        text.AppendString(PString::Format("          <staff-tuning line=\"%d\">%s</staff-tuning>\n", i,
            FormatTuningStep(tuning.openNotes[i - 1]).String()));
    }
    text.Append("        </staff-details>\n");
    return text;
}
