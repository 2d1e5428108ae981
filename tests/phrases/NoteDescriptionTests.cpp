// Descriptions of absolute notes read back through rendering, as the phrase editor uses them:
// every note 24..108 of every kind, in C major and A minor, against a triad, a seventh chord and
// a chord spread over two octaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/phrases/NoteRendering.h"

namespace {

// Turns absolute pitches into descriptions relative to a scale or chord, renders those
// descriptions again and expects the starting pitch. The harmonies come from one function, and
// renderDescription packs a description into a note event for RenderPhraseNotes, so the tests
// share one way back to a pitch. One test covers the round trip for a range of kinds, one pins the
// exact form some kinds choose, and the last does the round trip for a given chord index, where
// one form comes back an octave lower.
struct Harmony {
    std::string name;
    BasicChord chord;
    Scale scale;
};

// Gives six harmonies, three chords under each of two scales. C major with the triad must stay
// first, because KindsChooseTheirForm takes element 0 and its expected values hold for that one
// only.
std::vector<Harmony> harmonies()
{
    Scale cMajor("Major", 0, nullptr);
    Scale aMinor("Minor", 0, nullptr);
    // The scale is built on root 0 and then moved to 9, which is A counted in semitones from C.
    aMinor.SetRoot(9);
    const int16 triad[] = {60, 64, 67};
    // The 70 is a B flat, in neither C major nor A minor, so chord notes outside the scale are
    // covered as well.
    const int16 seventh[] = {60, 64, 67, 70};
    const int16 spread[] = {48, 55, 64, 72};
    std::vector<Harmony> out;
    for (const auto& [scaleName, scale] : {std::pair {"C major", cMajor}, std::pair {"A minor", aMinor}}) {
        out.push_back({std::string(scaleName) + ", triad", BasicChord("Major", 3, triad, 0, -1, true), scale});
        out.push_back({std::string(scaleName) + ", seventh", BasicChord("7", 4, seventh, 0, -1, true), scale});
        out.push_back({std::string(scaleName) + ", two octaves", BasicChord("Spread", 4, spread, 0, -1, true), scale});
    }
    return out;
}

// The values are narrowed to int8. That holds for the pitches tested, since an absolute
// description carries the pitch itself and 108 is below 127.
int32 renderDescription(uint32 flags, int32 value, int32 steps, int32 semitones, int32 octave, const Harmony& harmony)
{
    PhraseNoteEvent event(0, 64, 60, 100);
    event.flags = flags;
    event.note_index = int8(value);
    event.steps = int8(steps);
    event.semi = int8(semitones);
    event.oct = int8(octave);
    // A copy, because the harmony is const while rendering is given a pointer to a chord it may
    // change.
    BasicChord chord = harmony.chord;
    return RenderPhraseNotes(event, &chord, &harmony.scale, false, true, 0, 0, true);
}

int32 renderDescription(const NoteDescription& description, const Harmony& harmony)
{
    return renderDescription(description.flags, description.value, description.steps, description.semitones,
        description.octave, harmony);
}

} // namespace

TEST(NoteDescriptions, EveryKindRendersBackToItsNote)
{
    for (const Harmony& harmony : harmonies()) {
        for (int32 kind = 0; kind <= 6; ++kind) {
            for (int32 note = 24; note <= 108; ++note) {
                // A fresh copy for each note keeps whatever one call does to the chord from
                // reaching the next.
                BasicChord chord = harmony.chord;
                NoteDescription description;
                GetChordNoteForEvent(kind, note, &harmony.scale, &chord, description);
                EXPECT_EQ(renderDescription(description, harmony), note)
                    << harmony.name << ", kind " << kind << ", flags " << std::hex << description.flags;

                // The second way to a description: here the chord's absolute notes are first
                // updated for the scale, and MakeNoteDescription works from that prepared chord.
                // Both ways must render back to the same pitch.
                BasicChord rendered = harmony.chord;
                rendered.UpdateAbsoluteNotes(&harmony.scale);
                MakeNoteDescription(kind, note, &harmony.scale, &rendered, description);
                EXPECT_EQ(renderDescription(description, harmony), note)
                    << harmony.name << ", made, kind " << kind << ", flags " << std::hex << description.flags;
            }
        }
    }
}

TEST(NoteDescriptions, KindsChooseTheirForm)
{
    Harmony harmony = harmonies()[0];
    struct Case {
        int32 kind;
        int32 note;
        uint32 flags;
        int32 value;
        int32 steps;
        int32 semitones;
        int32 octave;
    };
    // The parts add up to the note. 73 by scale degree is degree 0 at 60, one octave and one
    // semitone. 65 from chord note 1 is 64 plus a semitone for kind 1, or plus one scale step for
    // kind 2. 74 from the bass is 60, an octave, and one step or two semitones. Kind 9, outside 0
    // to 6, gives the same form as kind 2.
    const std::vector<Case> cases = {
        {6, 61, NOTE_ABSOLUTE, 61, 0, 0, 0},
        {0, 62, NOTE_SCALE | NOTE_BY_SEMITONES, 1, 0, 0, 0},
        {0, 73, NOTE_SCALE | NOTE_BY_SEMITONES, 0, 0, 1, 1},
        {1, 65, NOTE_CHORD | NOTE_BY_SEMITONES, 1, 0, 1, 0},
        {2, 65, NOTE_CHORD | NOTE_BY_STEPS, 1, 1, 0, 0},
        {3, 61, NOTE_CHORD | NOTE_BY_SEMITONES, 0, 0, 1, 0},
        {4, 74, NOTE_BASS | NOTE_BY_STEPS, 0, 1, 0, 1},
        {5, 74, NOTE_BASS | NOTE_BY_SEMITONES, 0, 0, 2, 1},
        {9, 65, NOTE_CHORD | NOTE_BY_STEPS, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        BasicChord chord = harmony.chord;
        NoteDescription d;
        GetChordNoteForEvent(c.kind, c.note, &harmony.scale, &chord, d);
        EXPECT_EQ(d.flags, c.flags) << "kind " << c.kind << " note " << c.note;
        EXPECT_EQ(d.value, c.value) << "kind " << c.kind << " note " << c.note;
        EXPECT_EQ(d.steps, c.steps) << "kind " << c.kind << " note " << c.note;
        EXPECT_EQ(d.semitones, c.semitones) << "kind " << c.kind << " note " << c.note;
        EXPECT_EQ(d.octave, c.octave) << "kind " << c.kind << " note " << c.note;
    }
    BasicChord chord = harmony.chord;
    NoteDescription d;
    GetChordNoteForEvent(0, 64, nullptr, &chord, d);
    EXPECT_EQ(d.flags, NOTE_ABSOLUTE) << "a scale degree without a scale is absolute";
    // Only what a kind refers to must be present: 64 is degree 2 of C major (C, D, E) with or
    // without a chord.
    GetChordNoteForEvent(0, 64, &harmony.scale, nullptr, d);
    EXPECT_EQ(d.flags, NOTE_SCALE | NOTE_BY_SEMITONES) << "a scale degree needs no chord";
    EXPECT_EQ(d.value, 2);
    GetChordNoteForEvent(3, 64, &harmony.scale, nullptr, d);
    EXPECT_EQ(d.flags, NOTE_ABSOLUTE) << "a chord note without a chord is absolute";
}

// A wrapped index counted from the top names its chord note from the top; the step form the
// scale gives it is plain 0x41, and rendering counts a negative index of that form an octave
// lower (-1 is the highest chord note an octave down). That one case does not come back.
TEST(NoteDescriptions, ChordIndexDescriptionsRenderBack)
{
    for (const Harmony& harmony : harmonies()) {
        const int32 n = harmony.chord.noteCount;
        for (int32 note = 24; note <= 108; ++note) {
            // Runs from two chord lengths below zero to the last chord note, for a triad -6 to 2.
            // Negative indices are the wrapped ones.
            for (int32 index = -2 * n; index < n; ++index) {
                const bool wrapped = index < 0;
                BasicChord chord = harmony.chord;
                uint32 flags = 0;
                int32 value = 0;
                int32 offset = 0;
                DescribeChordIndex(note, index, wrapped, &harmony.scale, &chord, flags, value, offset);
                // The flags decide the unit of offset, scale steps or semitones. Notes in the
                // scale must come as steps and others as semitones: in C major 60 by steps, 61 by
                // semitones.
                const bool bySteps = (flags & NOTE_BY_STEPS) != 0;
                EXPECT_EQ(bySteps, harmony.scale.Contains(note)) << harmony.name << " note " << note;
                // Offset goes into the steps or the semitones argument to match its unit; in the
                // wrong one it would move the note by a different distance.
                const int32 rendered = bySteps ? renderDescription(flags, value, offset, 0, 0, harmony)
                                               : renderDescription(flags, value, 0, offset, 0, harmony);
                // For example, with a wrapped index in C major, 60 renders as 48 but 61 comes back
                // as 61.
                const int32 expected = wrapped && bySteps ? note - 12 : note;
                EXPECT_EQ(rendered, expected) << harmony.name << " note " << note << " index " << index;
            }
        }
    }
}
