// Rendering note descriptions: one table through a placed phrase's list rendering and the
// one-event rendering, the accent velocities of a track, and the descriptions of notes read
// back through rendering.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/phrases/NoteRendering.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace {

BasicChord chordOf(std::vector<int16> notes)
{
    return BasicChord("Test", int32(notes.size()), notes.data(), 0, -1, true);
}

const std::vector<int16> kTriad = {60, 64, 67};
// Spans 16 semitones, more than an octave, which separates two ways of continuing a chord: index 3
// gives 60, the lowest note plus 12, when it may wrap, but 72 when it may not and is shown all the
// same. The close triad gives 72 for both.
const std::vector<int16> kWide = {48, 55, 64};

PhraseNoteEvent describedEvent(uint32 flags, int32 index, int32 steps = 0, int32 semi = 0, int32 oct = 0)
{
    // The flags and the fields set below replace what the constructor derived from pitch 60; start
    // 0, length 64 and level 100 stay.
    PhraseNoteEvent event(0, 64, 60, 100);
    event.flags = flags;
    event.note_index = int8(index);
    event.steps = int8(steps);
    event.semi = int8(semi);
    event.oct = int8(oct);
    return event;
}

// The result for a note that sounds nothing. It lies far outside 0 to 127, so it cannot pass for a
// playable pitch.
constexpr int16 kSilent = -1000;
// Marks a case whose one-event result equals the list's. It has to differ from kSilent, which is
// itself an expected result in some cases.
constexpr int32 kSame = -5000;

} // namespace

TEST(NoteRendering, DescriptionsRenderedByTheListAndByTheEvent)
{
    const Scale cMajor("Major", 0, nullptr);
    Scale gMajor("Major", 0, nullptr);
    gMajor.SetRoot(7);
    // C major without B leaves a gap of three semitones between A and the next C, which the
    // snapping case below needs.
    const int16 withoutB[] = {0, 2, 4, 5, 7, 9};
    const Scale hexatonic("Hexatonic", 6, withoutB);
    struct Case {
        const char* what;
        std::vector<int16> chord;
        const Scale* scale;
        PhraseNoteEvent event;
        bool showNonExistent;
        int32 expected;
        bool wrapped = false;
        // Where the one-event rendering differs; kSame when not.
        int32 expectedForEvent = kSame;
        // Read just when expectedForEvent is not kSame; otherwise the list's wrapped value holds
        // for both renderings. The cases fill the members in order, so one that sets
        // transposeAmount has to spell out the members before it.
        bool wrappedForEvent = false;
        int32 transposeAmount = 0;
    };
    std::vector<Case> cases;
    cases.push_back({"chord index 0", kTriad, &cMajor, describedEvent(NOTE_CHORD, 0), false, 60});
    cases.push_back({"chord index 1", kTriad, &cMajor, describedEvent(NOTE_CHORD, 1), false, 64});
    cases.push_back({"chord index 2", kTriad, &cMajor, describedEvent(NOTE_CHORD, 2), false, 67});
    cases.push_back({"all zeros is the first chord note", kTriad, &cMajor, describedEvent(0, 1), false, 64});
    // Past its last note the chord repeats an octave higher, so index 3 is 60 + 12 = 72. Below its
    // first note it repeats downwards, so index -1 is 67 - 12 = 55.
    cases.push_back({"index 3 wraps", kTriad, &cMajor, describedEvent(NOTE_CHORD, 3), false, 72});
    cases.push_back({"index 3 without wrapping", kTriad, &cMajor, describedEvent(NOTE_CHORD | NOTE_NO_WRAP, 3), false,
        kSilent});
    // Showing non-existent notes turns the silence of the case before into a pitch, and
    // NOTE_WRAPPED tells the two kinds of note apart.
    cases.push_back({"index 3 without wrapping, shown", kTriad, &cMajor,
        describedEvent(NOTE_CHORD | NOTE_NO_WRAP, 3), true, 72, true, kSame, true});
    cases.push_back({"index -1", kTriad, &cMajor, describedEvent(NOTE_CHORD, -1), false, 55});
    cases.push_back({"index -1 from the top", kTriad, &cMajor, describedEvent(NOTE_CHORD | NOTE_FROM_TOP, -1), false,
        67});
    // From the top, -1, -2 and -3 use up the triad as 67, 64 and 60, so -4 starts again at 67 an
    // octave lower.
    cases.push_back({"index -4 from the top", kTriad, &cMajor, describedEvent(NOTE_CHORD | NOTE_FROM_TOP, -4), false,
        55});
    // The two renderings part here: the list silences the note, while the single event gives 55
    // and leaves NOTE_WRAPPED clear, whether non-existent notes are shown or not.
    cases.push_back({"index -4 from the top without wrapping: the event never suppresses it", kTriad, &cMajor,
        describedEvent(NOTE_CHORD | NOTE_FROM_TOP | NOTE_NO_WRAP, -4), false, kSilent, false, 55, false});
    cases.push_back({"index -4 from the top without wrapping, shown", kTriad, &cMajor,
        describedEvent(NOTE_CHORD | NOTE_FROM_TOP | NOTE_NO_WRAP, -4), true, 55, true, 55, false});
    cases.push_back({"wide voicing, index 3 without wrapping, shown", kWide, &cMajor,
        describedEvent(NOTE_CHORD | NOTE_NO_WRAP, 3), true, 72, true, kSame, true});
    cases.push_back({"wide voicing, index 3", kWide, &cMajor, describedEvent(NOTE_CHORD, 3), false, 60});
    cases.push_back({"scale degree 0", kTriad, &cMajor, describedEvent(NOTE_SCALE, 0), false, 60});
    cases.push_back({"scale degree 7", kTriad, &cMajor, describedEvent(NOTE_SCALE, 7), false, 72});
    cases.push_back({"scale degree -1", kTriad, &cMajor, describedEvent(NOTE_SCALE, -1), false, 59});
    // Plain degree -1 is the B below the root, 59. From the top it is the last degree of the
    // octave that starts at 60, hence 71.
    cases.push_back({"scale degree -1 from the top", kTriad, &cMajor, describedEvent(NOTE_SCALE | NOTE_FROM_TOP, -1),
        false, 71});
    // The scale has degrees 0 to 6, so degree 7 exists by wrapping alone and is silent without it.
    cases.push_back({"scale degree 7 without wrapping", kTriad, &cMajor, describedEvent(NOTE_SCALE | NOTE_NO_WRAP, 7),
        false, kSilent});
    cases.push_back({"G major degree 0", kTriad, &gMajor, describedEvent(NOTE_SCALE, 0), false, 67});
    cases.push_back({"a scale step up", kTriad, &cMajor, describedEvent(NOTE_CHORD, 0, 1), false, 62});
    cases.push_back({"a scale step down", kTriad, &cMajor, describedEvent(NOTE_CHORD, 0, -1), false, 59});
    // Index 0 plus one semitone is 61, equally far from 60 and 62, so NOTE_SNAP_UP alone decides
    // between this case and the next.
    cases.push_back({"the snap's tie goes up when asked", kTriad, &cMajor,
        describedEvent(NOTE_CHORD | NOTE_SNAP_TO_SCALE | NOTE_SNAP_UP, 0, 0, 1), false, 62});
    cases.push_back({"the snap's tie goes down", kTriad, &cMajor,
        describedEvent(NOTE_CHORD | NOTE_SNAP_TO_SCALE, 0, 0, 1), false, 60});
    // 71 is one semitone from C but two from A, and still the result is 69: the snap does not look
    // into the next octave for a nearer note.
    cases.push_back({"B falls to A: no wrap to C", kTriad, &hexatonic,
        describedEvent(NOTE_SEMITONE | NOTE_SNAP_TO_SCALE, 71), false, 69});
    cases.push_back({"a pitch", kTriad, &cMajor, describedEvent(NOTE_SEMITONE, 70), false, 70});
    // 64 plus one semitone minus one octave is 53.
    cases.push_back({"semitones and octaves", kTriad, &cMajor, describedEvent(NOTE_CHORD, 1, 0, 1, -1), false, 53});
    cases.push_back({"the bass", kTriad, &cMajor, describedEvent(NOTE_BASS, 0), false, 60});
    // Both calls ask for untransposed rendering, yet the list adds the phrase's amount to an
    // absolute note, 64 + 2 = 66. NOTE_FIXED_PITCH in the next case keeps it at 64.
    cases.push_back({"an absolute note follows the transposition in the list only", kTriad, &cMajor,
        describedEvent(NOTE_ABSOLUTE, 64), false, 66, false, 64, false, 2});
    cases.push_back({"a fixed pitch does not", kTriad, &cMajor, describedEvent(NOTE_ABSOLUTE | NOTE_FIXED_PITCH, 64),
        false, 64, false, kSame, false, 2});

    for (const Case& c : cases) {
        BasicChord chord = chordOf(c.chord);
        PhraseInstance phrase(nullptr);
        phrase.transposeAmount = c.transposeAmount;
        phrase.workingNotes.AppendEvent(c.event);
        phrase.Render(0, 1024, &chord, c.scale, false, c.showNonExistent, false);
        const PhraseNoteEvent& rendered = phrase.workingNotes.events[0];
        EXPECT_EQ(rendered.note_rendered, c.expected) << c.what;
        EXPECT_EQ((rendered.flags & NOTE_WRAPPED) != 0, c.wrapped) << c.what;

        PhraseNoteEvent single(0, 0, 0, 0);
        // Rendering writes its result flags into the event, so it works on a copy of the const
        // case.
        single.CopyFrom(c.event);
        const int32 expected = c.expectedForEvent == kSame ? c.expected : c.expectedForEvent;
        const bool wrapped = c.expectedForEvent == kSame ? c.wrapped : c.wrappedForEvent;
        // The list has already rendered with this chord object, so anything it left behind that
        // changes a pitch would show up here.
        EXPECT_EQ(RenderPhraseNotes(single, &chord, c.scale, false, c.showNonExistent, 2, c.transposeAmount, true),
            expected)
            << c.what << " (one event)";
        EXPECT_EQ((single.flags & NOTE_WRAPPED) != 0, wrapped) << c.what << " (one event)";
    }
}

TEST(NoteRendering, TheListRendersItsRangeAndWidensItsNoteRange)
{
    const Scale cMajor("Major", 0, nullptr);
    BasicChord chord = chordOf(kTriad);
    PhraseInstance phrase(nullptr);
    // Puts phrase tick 128 on song tick 0. The straddling note runs from 64 to 192 in the phrase
    // and so from -64 to 64 in the song.
    phrase.position = -128;
    PhraseNoteEvent silenced = describedEvent(NOTE_CHORD | NOTE_EXCLUDED, 0);
    silenced.start = 300;
    PhraseNoteEvent straddling = describedEvent(NOTE_CHORD, 2);
    straddling.start = 64;
    straddling.length = 128;
    PhraseNoteEvent outside = describedEvent(NOTE_CHORD, 1);
    outside.start = 900;
    // A marker: index 1 of this chord renders to 64, so a 7 found later means that the event was
    // skipped.
    outside.note_rendered = 7;
    PhraseNoteEvent inRange = describedEvent(NOTE_CHORD, 1);
    // The start of 520 lies past the range's end at 512, but the range test takes the offset off
    // first, and 520 - 30 = 490 lies inside.
    inRange.start = 520;
    inRange.offset = 30;
    for (const PhraseNoteEvent& event : {silenced, straddling, outside, inRange})
        phrase.workingNotes.AppendEvent(event);
    // Renders phrase ticks 256 to 512. The straddling note ends before that range and is rendered
    // nevertheless, because it crosses the start of the song.
    phrase.Render(256, 256, &chord, &cMajor, false, false, false);
    const auto& events = phrase.workingNotes.events;
    EXPECT_EQ(events[0].note_rendered, kSilent) << "silenced";
    EXPECT_EQ(events[1].note_rendered, 67) << "straddles song tick 0";
    EXPECT_EQ(events[2].note_rendered, 7) << "outside the range: untouched";
    EXPECT_EQ(events[3].note_rendered, 64) << "its grid position 490 lies in the range";
    // E is degree 2 of C major counted from 0, although it is index 1 of the chord.
    EXPECT_EQ(events[3].note_class, 2);
    // The range comes from 64 and 67 alone. The silenced event's -1000 or the skipped event's 7
    // would have pulled the lowest note down.
    EXPECT_EQ(phrase.noteRanges[1].lowest, 64);
    EXPECT_EQ(phrase.noteRanges[1].highest, 67) << "the silenced event does not widen the range";
    EXPECT_GT(phrase.noteRanges[0].lowest, phrase.noteRanges[0].highest) << "baseNotes' range stays empty";

    // This range takes in tick 900 as well, so the missing scale is the one thing that keeps the
    // marker in place.
    phrase.Render(0, 1024, &chord, nullptr, false, false, false);
    EXPECT_EQ(events[2].note_rendered, 7) << "without a scale nothing is rendered";
}

TEST(NoteRendering, TransposedRendering)
{
    const Scale cMajor("Major", 0, nullptr);
    BasicChord chord = chordOf(kTriad);
    struct Case {
        const char* what;
        PhraseNoteEvent event;
        int32 mode;
        int32 amount;
        // The expectations differ where the two paths re-voice differently: an amount of 13 moves
        // the bass from 60 to 72 in the list, one whole octave, but to 84 for the single event.
        int32 expectedInList;
        int32 expectedForEvent;
    };
    // The far cases fix the limit at 1024 in both directions: 60 + 1024 = 1084 and 60 - 1024 =
    // -964. Without a limit, 60 + 32767 would not fit in 16 bits.
    const std::vector<Case> cases = {
        // The list keeps the re-voiced chord in array order (72 76 67), the event sorts it.
        {"chord index 0, two inversions up", describedEvent(NOTE_CHORD, 0), 1, 5, 72, 67},
        {"sorted in mode 2", describedEvent(NOTE_CHORD, 0), 2, 5, 67, 67},
        {"scale degree 0 a step up", describedEvent(NOTE_SCALE, 0), 2, 2, 62, 62},
        {"scale degree 0 an octave up", describedEvent(NOTE_SCALE, 0), 3, 1, 72, 72},
        {"the bass by whole octaves in the list, as a one-note chord for the event", describedEvent(NOTE_BASS, 0), 2,
            13, 72, 84},
        {"the bass down", describedEvent(NOTE_BASS, 0), 1, -1, 48, 48},
        {"an absolute note", describedEvent(NOTE_ABSOLUTE, 60), 2, 3, 63, 63},
        // A stored amount past the largest acts as the largest, in 16 bits without wrapping.
        {"an absolute note far up", describedEvent(NOTE_ABSOLUTE, 60), 2, 32767, 1084, 1084},
        {"an absolute note as far up as a number goes", describedEvent(NOTE_ABSOLUTE, 60), 1, INT32_MAX, 1084, 1084},
        {"an absolute note as far down", describedEvent(NOTE_ABSOLUTE, 60), 2, INT32_MIN, -964, -964},
    };
    for (const Case& c : cases) {
        PhraseInstance phrase(nullptr);
        phrase.transposeMode = c.mode;
        phrase.transposeAmount = c.amount;
        phrase.workingNotes.AppendEvent(c.event);
        // One chord serves the whole table, so a transposed rendering must not change the notes
        // that the next case starts from.
        phrase.Render(0, 1024, &chord, &cMajor, true, false, false);
        EXPECT_EQ(phrase.workingNotes.events[0].note_rendered, c.expectedInList) << c.what;
        PhraseNoteEvent single(0, 0, 0, 0);
        single.CopyFrom(c.event);
        // The event's rendering gets its own chord, so whatever it does to the voicing cannot
        // reach the next case.
        BasicChord copy = chord;
        EXPECT_EQ(RenderPhraseNotes(single, &copy, &cMajor, true, false, c.mode, c.amount, true), c.expectedForEvent)
            << c.what << " (one event)";
        // An absolute note needs no harmony at its song position.
        if (c.event.flags == NOTE_ABSOLUTE) {
            // This phrase has no track and so no song to take a chord from; a chord note would
            // give 0 here, as the next test shows.
            PhraseNoteEvent placed(0, 0, 0, 0);
            placed.CopyFrom(c.event);
            EXPECT_EQ(phrase.GetRenderedNote(placed, false), c.expectedForEvent) << c.what << " (at its position)";
        }
    }
}

TEST(NoteRendering, WithoutHarmonyNothingSounds)
{
    const Scale cMajor("Major", 0, nullptr);
    BasicChord chord = chordOf(kTriad);
    BasicChord empty;
    empty.noteCount = 0;
    PhraseNoteEvent event = describedEvent(NOTE_CHORD, 0);
    // Each of these three calls lacks one thing, the chord, the scale or the chord's notes, and
    // each lack is enough for silence.
    EXPECT_EQ(RenderPhraseNotes(event, nullptr, &cMajor, false, false, 0, 0, true), kSilent);
    EXPECT_EQ(RenderPhraseNotes(event, &chord, nullptr, false, false, 0, 0, true), kSilent);
    EXPECT_EQ(RenderPhraseNotes(event, &empty, &cMajor, false, false, 0, 0, true), kSilent);
    const Scale noIntervals("Empty", 0, nullptr);
    PhraseNoteEvent degree = describedEvent(NOTE_SCALE, 2, 3);
    EXPECT_EQ(RenderPhraseNotes(degree, &chord, &noIntervals, false, false, 0, 0, true), kSilent)
        << "a scale without intervals has no degrees";
    PhraseInstance phrase(nullptr);
    // A chord note whose harmony cannot be looked up gives 0 on this path, where RenderPhraseNotes
    // gives -1000.
    EXPECT_EQ(phrase.GetRenderedNote(event, false), 0) << "no track";
    PhraseNoteEvent absolute = describedEvent(NOTE_ABSOLUTE | NOTE_FIXED_PITCH, 64);
    phrase.transposeAmount = 2;
    EXPECT_EQ(phrase.GetRenderedNote(absolute, false), 66) << "absolute: the fixed pitch is not asked";
    // Mode 0 switches the transposition off, although the amount is still 2.
    phrase.transposeMode = 0;
    EXPECT_EQ(phrase.GetRenderedNote(absolute, false), 64);
}

TEST(NoteRendering, RenderedNoteAtTheSongPosition)
{
    Song song;
    song.AppendPart(1024, nullptr);
    song.AppendPart(1024, nullptr);
    song.MarkTreeChanged();
    song.UpdateTree();
    // The chords of the lines: a part's line carries its own.
    song.FragmentAt(0, -1)->chord.SetTriad(2, true);
    song.FragmentAt(1024, -1)->chord.SetTriad(7, false);
    auto* track = new Track(Track::kKindInstrument, 0, nullptr, &song, false);
    song.AppendTrack(track);
    PhraseInstance phrase(nullptr);
    phrase.track = track;
    // Event starts count from here: 512 + 0 falls in the D minor part, and 512 + 600 = 1112 in the
    // G major part.
    phrase.position = 512;
    PhraseNoteEvent first = describedEvent(NOTE_CHORD, 0);
    first.start = 0;
    PhraseNoteEvent later = describedEvent(NOTE_CHORD, 1);
    later.start = 600;
    EXPECT_EQ(phrase.GetRenderedNote(first, false), 62) << "D minor at octave 5";
    EXPECT_EQ(phrase.GetRenderedNote(later, false), 71) << "G major's third";
    // One index past the triad 62 65 69. Wrapping repeats the root at 62 + 12 = 74, while the call
    // with extensions adds C, 72, ten semitones above the root.
    PhraseNoteEvent seventh = describedEvent(NOTE_CHORD, 3);
    EXPECT_EQ(phrase.GetRenderedNote(seventh, false), 74) << "the triad wraps";
    EXPECT_EQ(phrase.GetRenderedNoteWithExtensions(seventh, false), 72) << "the seventh that fits C major";
}

TEST(NoteRendering, AccentVelocitiesFromTheTracksExpression)
{
    PhraseInstance phrase(nullptr);
    struct Case {
        uint8 code;
        uint8 expected;
    };
    // The codes 255, 254 and 253 are accents with fixed default velocities. 90 is a velocity
    // already and passes through; 200 is neither and becomes 100.
    for (const Case& c : std::vector<Case> {{255, 127}, {254, 100}, {253, 76}, {90, 90}, {200, 100}}) {
        EXPECT_EQ(phrase.ResolveAccentVelocity(c.code), c.expected) << "without a track, code " << int(c.code);
    }
    Song song;
    auto* track = new Track(Track::kKindInstrument, 0, nullptr, &song, false);
    song.AppendTrack(track);
    phrase.track = track;
    PhraseController* expression = nullptr;
    for (PhraseController* controller : track->controllers) {
        if (controller->name.Equals("Expression"))
            expression = controller;
    }
    ASSERT_NE(expression, nullptr);
    // Slots 1, 2 and 3 answer the codes 255, 254 and 253 as percentages of 127 with the fraction
    // cut off: 90 gives 114.3 and so 114, 50 gives 63.5 and so 63. 200 would give 254 and stops at
    // 127.
    expression->SetParamValue(1, 90);
    expression->SetParamValue(2, 50);
    expression->SetParamValue(3, 200);
    for (const Case& c : std::vector<Case> {{255, 114}, {254, 63}, {253, 127}, {90, 90}, {200, 100}}) {
        EXPECT_EQ(phrase.ResolveAccentVelocity(c.code), c.expected) << "with the track's Expression, code "
                                                                     << int(c.code);
    }
    // Removing the slot moves the next one, with its 50, to place 1. The result is 100 and not 63,
    // so the place alone does not decide which slot answers.
    expression->params.RemoveAt(1);
    EXPECT_EQ(phrase.ResolveAccentVelocity(255), 100) << "no Strong Accent slot";
    // Without a controller of the expected name the default of the first table returns, 127, and
    // not the 100 of a missing slot.
    expression->name = "Dynamics";
    EXPECT_EQ(phrase.ResolveAccentVelocity(255), 127) << "no Expression controller";
}
