// Harmonising a melody against a song: sections cut in the time signature in force where the
// melody starts, a chord chosen for each by the method, the chords written into a chord line
// or placed into the song over its lines.
#include "music/song/SongHarmonize.h"

#include "core/PMutex.h"
#include "core/RandomNumbers.h"
#include "core/Signature.h"
#include "core/TList.h"
#include "music/chords/BasicChord.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Harmonize.h"
#include "music/song/HarmonySections.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"

namespace {

constexpr int32 kSnapTolerance = 24;
constexpr float kInheritTempo = -1.0f;
constexpr const char* kNoChordsOnLine = "No chords found during harmonization. Bad rule?";
constexpr const char* kSectionWithoutChord =
    "No solution found with the current rule and settings.\n"
    "Please relax the restrictions by allowing more 'good' chords.";

// Owns the sections for the call.
struct SectionList {
    ~SectionList() { DeleteHarmonySections(sections); }
    TList<note_section_harm*> sections;
};

// The time signature the melody is cut by: the one in force at its start, clamped into the
// song; one beat per first section when beats are merged up to the note starts.
Signature sectionSignature(Song& song, const PhraseInstance& melody, int32 sectioning)
{
    Signature signature;
    if (SongFragment* at = song.FragmentAtClamped(melody.GetPosition(), -1))
        at->GetTimeSignature(signature);
    if (sectioning == kSectionsMergeToNoteStarts)
        signature.numerator = 1;
    return signature;
}

void runHarmonizer(int32 method, const Scale& scale, TList<note_section_harm*>& sections, int32 options,
    int32 variation, int32 sevenths, int32 voicing, PString& report)
{
    // A fresh sequence on every call, taken from the process-wide generator.
    rnd_context random;
    random.s0 = RandomUInt64();
    random.s1 = RandomUInt64();
    if (method == kHarmonizeByRules)
        HarmonizeMelodyByRules(scale, sections, &random, options, variation, sevenths, voicing, report);
    else if (method == kHarmonizeAdaptive)
        HarmonizeMelodyAdaptive(scale, sections, &random, options, variation, sevenths, voicing, report);
}

// Each section's chord timed over its section, the last cut to end with the melody; whether
// every section got a chord.
bool collectTimedChords(TList<note_section_harm*>& sections, int64 melodyEnd, TList<BasicChord*>& chords)
{
    bool complete = true;
    for (note_section_harm* section : sections) {
        if (melodyEnd < int64(section->start) + section->length) {
            // A section that starts past the melody's end (the rest of a note sounding on)
            // keeps no negative length.
            section->length = melodyEnd > section->start ? int32(melodyEnd - section->start) : 0;
        }
        section->chord.position = section->start;
        section->chord.length = section->length;
        chords.Add(&section->chord);
        if (section->chord.noteCount == 0)
            complete = false;
    }
    return complete;
}

// The chords as the line's children up to its length; the last fills the line when they end
// short of it, and a line left without chords gets the default major triad over its length.
void writeIntoLine(Song& song, SongFragment& line, const TList<BasicChord*>& chords, PString& report)
{
    const int32 lineLength = line.length;
    song.AppendChordFragments(&line, chords, lineLength);
    const int32 childCount = line.CountChildren();
    if (childCount > 0) {
        int64 sum = 0;
        for (int32 i = 0; i < childCount; ++i)
            sum += line.ChildAt(i)->length;
        if (sum < lineLength)
            line.ChildAt(childCount - 1)->length += int32(lineLength - sum);
        return;
    }
    report.Append(kNoChordsOnLine);
    auto* fragment = new SongFragment;
    fragment->chord = DefaultSongChord();
    fragment->length = lineLength;
    fragment->tempo = kInheritTempo;
    line.AddChild(fragment);
    song.MarkTreeChanged();
    song.UpdateTree();
}

} // namespace

void HarmonizeMelodyIntoSong(Song* song, int32 method, const Scale* scale, const PString& /*ruleName*/,
    PhraseInstance* melody, int32 options, int32 sectioning, int32 voicing, int32 variation, int32 sevenths,
    int32 /*spare*/, SongFragment* chordLine, PString& report)
{
    if (song == nullptr || melody == nullptr)
        return;
    // For the whole call; the edits inside take it again on this thread.
    PMutexLocker locker(song->lock);
    if (!locker.IsLocked())
        return;
    const Scale& harmonyScale = scale != nullptr ? *scale : DefaultSongScale();

    // Notes just before a beat sound on it; the sections still go by the stored starts.
    melody->workingNotes.SnapStartsUpToQuarters(kSnapTolerance);
    song->UpdateTree();
    const Signature signature = sectionSignature(*song, *melody, sectioning);

    SectionList list;
    SplitMelodyIntoSections(melody, list.sections, signature, melody->GetPosition());
    PrepareHarmonySections(list.sections, sectioning, harmonyScale, signature);
    runHarmonizer(method, harmonyScale, list.sections, options, variation, sevenths, voicing, report);

    TList<BasicChord*> chords;
    const int64 melodyEnd = int64(melody->GetPosition()) + melody->GetLength();
    const bool complete = collectTimedChords(list.sections, melodyEnd, chords);

    if (chordLine != nullptr) {
        writeIntoLine(*song, *chordLine, chords, report);
    } else {
        // Anchors the tracks' phrases to their lines, places each chord on the quarter-note
        // grid below its start and puts the phrases back.
        song->SetChords(chords);
    }
    if (!complete)
        report.Append(kSectionWithoutChord);
}
