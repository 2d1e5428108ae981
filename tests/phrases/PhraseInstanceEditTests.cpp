// Editing a placed phrase: early notes wrapped onto the quarter, base notes shifted and
// aligned to the beats, notes clipped to the instance, conversion to absolute notes, key
// switches, freezing, merging, splitting and the settings taken from another instance.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "PlacedPhraseFixture.h"
#include "TestLibraries.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/VariationDB.h"
#include "tests/support/TempFolder.h"

namespace {

// Keeps the list's own order, so comparing the result with a literal list checks the order of the
// events too. Merging sorts it first, which leaves that order open there.
std::vector<int32> startsOf(const PhraseNoteList& notes)
{
    std::vector<int32> starts;
    for (const PhraseNoteEvent& event : notes.events)
        starts.push_back(event.start);
    return starts;
}

// The defaulted comparison, a C++20 feature, is what lets EXPECT_EQ compare whole vectors of spans
// field by field.
struct Span {
    int32 start;
    int32 length;
    bool operator==(const Span&) const = default;
};

// Pitch is left out, so a case that compares spans proves where notes lie and how long they last,
// not which notes they are.
std::vector<Span> spansOf(const PhraseNoteList& notes)
{
    std::vector<Span> spans;
    for (const PhraseNoteEvent& event : notes.events)
        spans.push_back({event.start, event.length});
    return spans;
}

// Only the name is filled in, which is enough where a test needs a generator to be present
// beforehand and gone afterwards. The caller gets ownership and moves it into the definition.
std::unique_ptr<PhraseController> generatorNamed(const char* name)
{
    auto generator = std::make_unique<PhraseController>();
    generator->name = name;
    return generator;
}

// Shared between recordTranspose and the freezing test. It outlives a single pass of that test's
// loop, so it has to be cleared before each freeze, or the records of the pass before would count
// again.
std::vector<std::string> applications;

// Stands in for a transposition: it changes no note and adds one record such as "Transpose first
// on Rendered". The help text tells two controllers of the same name apart, and the phrase's name
// shows how far the freeze had got when it made the call.
void recordTranspose(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    // May be null; the record then reads "nothing" in place of a phrase name.
    const PhraseInstance* phrase = target.Instance();
    applications.push_back(std::string(controller->name.String()) + " " + controller->helpText.String() + " on "
        + (phrase != nullptr ? phrase->def.name.String() : "nothing") + (harmony != nullptr ? " with harmony" : ""));
}

} // namespace

// A note is early when (position + start) modulo 256 is 233 or more, so at most 23 ticks before a
// quarter. Its offset then becomes phase - 256: start 1001 has phase 233 and gets -23, start 1000
// has phase 232 and is kept. The phase must come out in 0..255 for starts below 0 as well, where
// the % operator alone gives a negative remainder: -23 counts as 233, -24 as 232.
TEST(PhraseInstanceEdit, WrappingEarlyNotesOntoTheQuarter)
{
    struct Case {
        int32 position;
        int32 start;
        int32 offset;
    };
    const std::vector<Case> cases = {
        {0, 1000, 5},    // phase 232: kept
        {0, 1001, -23},  // phase 233
        {0, 1023, -1},   // phase 255
        {0, 1024, 5},    // on the quarter
        {10, 990, 5},    // the position's phase counts: 232
        {300, 189, -23}, // 44 + 189 = 233
        {0, -23, -23},   // before the phrase
        {0, -24, 5},
    };
    for (const Case& c : cases) {
        PhraseInstance phrase(nullptr);
        phrase.position = c.position;
        PhraseNoteEvent event(c.start, 64, 60, 100);
        // An offset that is not 0 beforehand separates the outcomes: a kept note still reads 5,
        // and a wrapped one reads the new value alone, -23 and not -18.
        event.offset = 5;
        phrase.def.notes.AddEvent(event);
        phrase.WrapEventPositions();
        EXPECT_EQ(phrase.def.notes.events[0].offset, c.offset) << c.position << " " << c.start;
        // The wrap shows in the offset alone; a start that moved as well would shift the note
        // twice.
        EXPECT_EQ(phrase.def.notes.events[0].start, c.start);
    }
}

// The whole list moves by one amount, so the distances between the notes survive unless the clamp
// steps in.
TEST(PhraseInstanceEdit, ShiftingAndAligningBaseNotes)
{
    struct Case {
        const char* what;
        std::vector<int32> starts;
        // Aligning when align is set, else shifting by the offset.
        bool align;
        // Has no effect on the aligning rows, where the amount follows from the notes. Starts 10,
        // 266 and 522 each lie 10 past a beat, so the list moves by -10; 251 and 507 move by +5 to
        // 256 and 512.
        int32 offset;
        // Moves the whole list by one beat of 256, judged by where the first note landed. 5 - 10 =
        // -5 becomes 251 and takes 290 along to 546; 5 + 300 = 305 becomes 49.
        bool wrap;
        // Comes after the wrap and acts on single notes. Shifting by -300 gives -295 and 0, the
        // wrap makes that -39 and 256, and the clamp lifts only the first to 0, which changes the
        // distance between the two.
        bool clamp;
        std::vector<int32> expected;
    };
    const std::vector<Case> cases = {
        {"before 0 with wrap a beat is added", {5, 300}, false, -10, true, false, {251, 546}},
        {"before 0 without wrap", {5, 300}, false, -10, false, false, {-5, 290}},
        {"before 0 clamped", {5, 300}, false, -10, false, true, {0, 290}},
        {"still before 0 after the wrap, clamped", {5, 300}, false, -300, true, true, {0, 256}},
        {"a beat in with wrap goes a beat back", {5, 300}, false, 300, true, false, {49, 344}},
        {"a beat in without wrap", {5, 300}, false, 300, false, false, {305, 600}},
        {"no notes", {}, false, -10, true, true, {}},
        {"10 ticks late aligned", {10, 266, 522}, true, 0, true, false, {0, 256, 512}},
        {"5 ticks early aligned, wrapped back", {251, 507}, true, 0, true, false, {0, 256}},
        {"5 ticks early aligned without wrap", {251, 507}, true, 0, false, false, {256, 512}},
    };
    for (const Case& c : cases) {
        PhraseInstance phrase(nullptr);
        for (const int32 start : c.starts)
            phrase.baseNotes.AddEvent(PhraseNoteEvent(start, 64, 60, 100));
        if (c.align)
            phrase.AlignBaseNotesToBeats(c.wrap, c.clamp);
        else
            phrase.ShiftBaseNotes(c.offset, c.wrap, c.clamp);
        EXPECT_EQ(startsOf(phrase.baseNotes), c.expected) << c.what;
    }
}

// Moves of the notes and of the phrase have to balance in song time. Aligning takes the first note
// from 1024 + 251 = 1275 to 1280 + 0, the nearest beat. Spacing leaves the first onset where it
// sounds, 1024 + 300 = 1280 + 44 = 1324, and sets the following ones 256 apart.
TEST(PhraseInstanceEdit, AligningAndSpacingTheDefinitionsBeats)
{
    struct Case {
        const char* what;
        // 'a' AlignToBeats, 'n' NormalizeBeatSpacing, 'b' NormalizeBaseBeatSpacing.
        char operation;
        std::vector<int32> starts;
        std::vector<int32> expected;
        int32 position;
        int32 length;
    };
    const std::vector<Case> cases = {
        {"10 ticks late: the notes move, the phrase stays", 'a', {10, 266}, {0, 256}, 1024, 1024},
        {"5 ticks early onto the next beat: the phrase moves a beat on", 'a', {251, 507}, {0, 256}, 1280, 1024},
        {"onsets 192 apart spaced as beats, moved back a beat", 'n', {300, 492, 684}, {44, 300, 556}, 1280, 1024},
        {"the base notes the same, the length from them", 'b', {300, 492, 684}, {44, 300, 556}, 1280, 768},
    };
    for (const Case& c : cases) {
        PhraseInstance phrase(nullptr);
        phrase.position = 1024;
        phrase.def.length = 1024;
        // The resized length and the extent start at values that no spacing row expects, so an
        // operation that left them alone would fail the checks below.
        phrase.resizedLength = 512;
        phrase.extent = 900;
        // Only the list under test gets notes and the other stays empty, so an operation that
        // worked on the wrong list would leave these starts unchanged.
        PhraseNoteList& notes = c.operation == 'b' ? phrase.baseNotes : phrase.def.notes;
        for (const int32 start : c.starts)
            notes.AddEvent(PhraseNoteEvent(start, 64, 60, 100));
        if (c.operation == 'a')
            phrase.AlignToBeats();
        else if (c.operation == 'n')
            phrase.NormalizeBeatSpacing();
        else
            phrase.NormalizeBaseBeatSpacing();
        EXPECT_EQ(startsOf(notes), c.expected) << c.what;
        EXPECT_EQ(phrase.position, c.position) << c.what;
        // The length column is compared for the two spacing operations only; for 'a' it just fills
        // the row.
        if (c.operation != 'a') {
            EXPECT_EQ(phrase.resizedLength, c.length) << c.what;
            EXPECT_EQ(phrase.def.length, c.length) << c.what;
            EXPECT_EQ(phrase.extent, 0) << c.what;
        }
    }
}

// Notes must lie within 0..resizedLength. A start before 0 moves to 0 while the end stays, so
// {-30, 50} ends at 20 and becomes {0, 20}, and {-30, 30} ends at 0 and goes. At the far edge
// {1000, 100} keeps 1024 - 1000 = 24 ticks, and a start of exactly 1024 is already outside.
TEST(PhraseInstanceEdit, ClippingNotesToTheInstance)
{
    struct Case {
        const char* what;
        std::vector<Span> notes;
        bool generator;
        // The expected return value: true when at least one note was shortened or removed, false
        // when the list is as it was.
        bool changed;
        std::vector<Span> expected;
    };
    const std::vector<Case> cases = {
        {"all inside", {{0, 100}, {900, 124}}, false, false, {{0, 100}, {900, 124}}},
        {"a start before 0 shortens the note", {{-30, 50}}, false, true, {{0, 20}}},
        {"and removes it when nothing is left", {{-30, 30}, {10, 10}}, false, true, {{10, 10}}},
        {"an end past the instance is cut", {{1000, 100}}, false, true, {{1000, 24}}},
        {"a start at the end is removed", {{1024, 10}, {0, 10}}, false, true, {{0, 10}}},
        {"a generated phrase is left alone", {{-30, 50}, {1000, 100}}, true, false, {{-30, 50}, {1000, 100}}},
    };
    for (const Case& c : cases) {
        PhraseInstance phrase(nullptr);
        phrase.resizedLength = 1024;
        // The same spans in a plain phrase would be cut to {0, 20} and {1000, 24}; the flag alone
        // makes the call return false and touch nothing.
        if (c.generator)
            phrase.def.flags |= PhraseDefFlags::Generator;
        for (const Span& span : c.notes)
            phrase.def.notes.AddEvent(PhraseNoteEvent(span.start, span.length, 60, 100));
        EXPECT_EQ(phrase.ClipNotesToLength(), c.changed) << c.what;
        EXPECT_EQ(spansOf(phrase.def.notes), c.expected) << c.what;
    }
}

// The pitch comes from the note's source if it has one, from the note itself if it is absolute,
// and otherwise from the chord, which can only be reached through the track. A note that ends up
// without a pitch in 0..127 is removed.
TEST(PhraseInstanceEdit, ConvertingToAbsoluteNotes)
{
    // The octave is the last argument of Init. Index 1 of the C major chord is E, 64; index 0
    // lifted by six octaves is 60 + 72 = 132, past the top of the range.
    auto chordNote = [](int32 index, int32 oct) {
        PhraseNoteEvent event;
        event.Init(0, 64, index, 0, 0, oct);
        return event;
    };
    // Chord index 1 alone would sound 64, so a result of 67 proves that the source pitch wins over
    // the chord.
    auto withSource = [](int32 source) {
        PhraseNoteEvent event;
        event.Init(0, 64, 1, 0, 0, 0);
        event.flags |= NOTE_HAS_SOURCE;
        event.note_source = int16(source);
        return event;
    };
    struct Case {
        const char* what;
        PhraseNoteEvent event;
        bool withSong;
        // -1: removed.
        int32 note;
        int32 transpose = 0;
    };
    std::vector<Case> cases;
    cases.push_back({"a chord note sounds E", chordNote(1, 0), true, 64});
    cases.push_back({"a chord note too high to sound", chordNote(0, 6), true, -1});
    cases.push_back({"a chord note without a song", chordNote(1, 0), false, -1});
    cases.push_back({"the source pitch", withSource(67), true, 67});
    cases.push_back({"the source pitch without a song", withSource(67), false, 67});
    cases.push_back({"a source pitch outside 0..127", withSource(200), true, -1});
    cases.push_back({"a negative source pitch", withSource(-5), true, -1});
    cases.push_back({"an absolute note with the transposition", PhraseNoteEvent(0, 64, 60, 100), true, 62, 2});
    cases.push_back({"an absolute note needs no song", PhraseNoteEvent(0, 64, 60, 100), false, 62, 2});
    for (const Case& c : cases) {
        PlacedPhraseSong song;
        auto phrase = song.Place(0, 1024, {});
        // Without its track the phrase has no chords to look up, so only notes that carry their
        // own pitch can survive.
        if (!c.withSong)
            phrase->track = nullptr;
        phrase->transposeAmount = c.transpose;
        phrase->def.notes.AddEvent(c.event);
        // A second note that survives in every case. It is entered lower by the transposition, so
        // 72 - 2 = 70 must read 72 afterwards. It sits at index kept - 1 whether or not the first
        // note was removed.
        phrase->def.notes.AddEvent(PhraseNoteEvent(512, 64, 72 - c.transpose, 100));
        phrase->ConvertMarkedToAbsolute();
        // The amount is now part of the note numbers; left in place, it would be added a second
        // time.
        EXPECT_EQ(phrase->transposeAmount, 0) << c.what;
        const int32 kept = c.note < 0 ? 1 : 2;
        ASSERT_EQ(phrase->def.notes.CountEvents(), kept) << c.what;
        if (c.note >= 0) {
            const PhraseNoteEvent& event = phrase->def.notes.events[0];
            // An exact comparison, so a leftover source flag would fail here too.
            EXPECT_EQ(event.flags, NOTE_ABSOLUTE | NOTE_BY_SEMITONES) << c.what;
            EXPECT_EQ(event.note_index, c.note) << c.what;
            EXPECT_EQ(event.steps + event.semi + event.oct, 0) << c.what;
        }
        EXPECT_EQ(phrase->def.notes.events[kept - 1].note_index, 72) << c.what;
    }
}

// The purge needs all four conditions at once: a track, an articulation set other than 0, a group
// other than 0 and a phrase that is not generated. Each later row breaks just one of them and
// expects all four notes to remain.
TEST(PhraseInstanceEdit, KeySwitchesPurgeDeletedNotesOnly)
{
    struct Case {
        const char* what;
        bool onTrack;
        int32 controllerSet;
        int32 group;
        bool generator;
        int32 remaining;
    };
    const std::vector<Case> cases = {
        {"with an articulation set and group", true, 3, 4, false, 3},
        {"no articulation set", true, 0, 4, false, 4},
        {"no articulation group", true, 3, 0, false, 4},
        {"off the track", false, 3, 4, false, 4},
        {"a generated phrase", true, 3, 4, true, 4},
    };
    for (const Case& c : cases) {
        PlacedPhraseSong song;
        song.track->controllerSet = c.controllerSet;
        song.track->articulationGroup = c.group;
        // Notes whose index reads as a negative byte, and a deleted note.
        auto phrase = song.Place(0, 1024, {{0, 512, 24}, {0, 64, 200}, {100, 64, 130}, {200, 64, 60}});
        if (!c.onTrack)
            phrase->track = nullptr;
        if (c.generator)
            phrase->def.flags |= PhraseDefFlags::Generator;
        // Marking does not shorten the list; the note is counted until a purge. Indexes 200 and
        // 130 read as -56 and -126 in a signed byte and must not be taken for deleted notes.
        phrase->def.notes.MarkDeleted(3);
        phrase->ApplyKeySwitches();
        EXPECT_EQ(phrase->def.notes.CountEvents(), c.remaining) << c.what;
        // The deleted note is the last one, so the first three keep their indexes with or without
        // the purge and one loop serves all rows.
        for (int32 i = 0; i < 3; ++i) {
            EXPECT_EQ(phrase->def.notes.events[i].articulation_bytes, -1) << c.what;
        }
    }
}

TEST(PhraseInstanceEdit, FreezingTheRenderedNotes)
{
    testing_support::TempFolder folder;
    VariationDB library(folder.Path().c_str());
    PhraseController* transpose = MakeVariation("Transpose", 0, {"semitones"});
    transpose->apply = recordTranspose;
    library.AddVariation(transpose);
    // The built-in "Transpose" is found first by name; this test's own records its applications.
    PhraseController* found = transpose;

    for (const bool absolute : {false, true}) {
        const char* what = absolute ? "with an absolute note" : "chord notes only";
        PlacedPhraseSong song;
        auto phrase = song.Place(0, 1024, {});
        phrase->def.name = "Arpeggio";
        phrase->def.flags = PhraseDefFlags::Generator | PhraseDefFlags::HasRhythm | PhraseDefFlags::NotesEdited
            | PhraseDefFlags::Forwarded | PhraseDefFlags::ScaleFromChord;
        phrase->def.generator = generatorNamed("Arpeggiator");
        phrase->def.rhythmGenerator = generatorNamed("Simple Divisions");
        phrase->noteDetailOffsets[0] = 1;
        phrase->noteDetailOffsets[2] = 2;
        phrase->voicingKind = 3;
        phrase->voicingSource = 2;
        phrase->voicingTextIsVoicing = 1;
        phrase->transposeAmount = 5;
        // The phrase was placed with length 1024. The working notes get a different one, so the
        // 768 expected later shows that the frozen length comes from them.
        phrase->workingNotes.Reset(768);
        PhraseNoteEvent sounding;
        // Chord index 1 raised by two semitones and one octave: 64 + 2 + 12 = 78, the pitch
        // entered as rendered below.
        sounding.Init(0, 256, 1, 0, 2, 1);
        sounding.flags |= NOTE_HAS_SOURCE | NOTE_NO_PICK;
        sounding.note_rendered = 78;
        sounding.expr = 0.5f;
        phrase->workingNotes.AddEvent(sounding);
        PhraseNoteEvent silent = sounding;
        silent.start = 256;
        // This value stands for a note that does not sound. Freezing leaves it out, so one note is
        // expected, or two with the absolute one.
        silent.note_rendered = -1000;
        phrase->workingNotes.AddEvent(silent);
        if (absolute)
            phrase->workingNotes.AddEvent(PhraseNoteEvent(512, 64, 60, 100));
        // The returned controller belongs to the phrase and is not the one passed in. That is why
        // "first" here and "second" below can stand side by side.
        phrase->AddController(found, -1)->helpText = "first";
        PhraseController other = *found;
        other.name = "Other";
        phrase->AddController(&other, -1);
        phrase->AddController(found, -1)->helpText = "second";
        song.track->dirty = false;
        song.track->fullRebuild = false;
        applications.clear();

        phrase->FreezeRendered(false);

        // Three controllers leave one record: only the first one called "Transpose" is applied,
        // and without harmony. The record already says "Rendered", so the phrase is renamed before
        // the application.
        EXPECT_EQ(applications, std::vector<std::string>{"Transpose first on Rendered"}) << what;
        EXPECT_EQ(phrase->CountControllers(), 0) << what;
        EXPECT_EQ(phrase->def.name, PString("Rendered")) << what;
        // Of the flags set above only ScaleFromChord stays; the others describe a generated or
        // edited phrase, which this no longer is.
        EXPECT_EQ(phrase->def.flags, PhraseDefFlags::ScaleFromChord) << what;
        EXPECT_EQ(phrase->def.generator, nullptr) << what;
        EXPECT_EQ(phrase->def.rhythmGenerator, nullptr) << what;
        EXPECT_EQ(phrase->def.length, 768) << what;
        EXPECT_EQ(phrase->resizedLength, 768) << what;
        ASSERT_EQ(phrase->def.notes.CountEvents(), absolute ? 2 : 1) << what;
        const PhraseNoteEvent& frozen = phrase->def.notes.events[0];
        EXPECT_EQ(frozen.flags, NOTE_CHORD) << what;
        EXPECT_EQ(frozen.note_index, 1) << what;
        // With false the chord index is kept while octave and semitones go to 0; the rendered
        // pitch still reads 78.
        EXPECT_EQ(frozen.oct, 0) << what;
        EXPECT_EQ(frozen.semi, 0) << what;
        EXPECT_EQ(frozen.note_rendered, 78) << what;
        EXPECT_FLOAT_EQ(frozen.expr, 1.0f) << what;
        EXPECT_EQ(phrase->voicingKind, 0) << what;
        EXPECT_EQ(phrase->voicingSource, 0) << what;
        EXPECT_EQ(phrase->voicingTextIsVoicing, 0) << what;
        // One absolute note is enough to drop the transposition and ask for a full rebuild of the
        // track. With chord notes alone the 5 stays and no rebuild is requested.
        EXPECT_EQ(phrase->transposeAmount, absolute ? 0 : 5) << what;
        EXPECT_EQ(song.track->fullRebuild, absolute) << what;
    }
}

// With true each note is described anew from its rendered pitch. 79 is G, 67, plus an octave, so
// index 2 and octave 1. 62 starts from the G an octave lower, 55, and climbs four scale steps over
// A, B and C to D.
TEST(PhraseInstanceEdit, FreezingDescribesChordNotesAgain)
{
    struct Case {
        const char* what;
        int16 rendered;
        int32 index;
        int32 steps;
        int32 oct;
    };
    // Against C major: E is the second chord note; D is only the added 9th, so it becomes
    // scale steps above G; a pitch no description reaches keeps its description.
    const std::vector<Case> cases = {
        {"a chord note", 64, 1, 0, 0},
        {"an octave up", 79, 2, 0, 1},
        {"only an added extension", 62, 2, 4, -1},
        {"outside the scale nothing sounds it: kept", 61, 0, 0, 2},
    };
    for (const Case& c : cases) {
        PlacedPhraseSong song;
        auto phrase = song.Place(0, 1024, {});
        phrase->outOfScaleMode = 2;
        PhraseNoteEvent event;
        // No new description in the table uses octave 2, so finding it afterwards means that the
        // old description was kept.
        event.Init(0, 256, 0, 0, 0, 2);
        event.note_rendered = c.rendered;
        phrase->workingNotes.AddEvent(event);
        phrase->FreezeRendered(true);
        ASSERT_EQ(phrase->def.notes.CountEvents(), 1) << c.what;
        EXPECT_EQ(phrase->outOfScaleMode, 0) << c.what;
        PhraseNoteEvent& frozen = phrase->def.notes.events[0];
        EXPECT_EQ(frozen.note_index, c.index) << c.what;
        EXPECT_EQ(frozen.steps, c.steps) << c.what;
        EXPECT_EQ(frozen.oct, c.oct) << c.what;
        // Rendering the new description must give back the pitch it was made from. The kept one is
        // skipped, since index 0 two octaves up does not describe its rendered 61.
        if (c.oct != 2) {
            EXPECT_EQ(phrase->GetRenderedNote(frozen, false), c.rendered) << c.what;
        }
    }
}

// Later notes are placed relative to the first instance: 1536 - 1024 = 512. The merged length is
// the furthest note end, not the instances' own lengths: 400 + 300 = 700 for the first alone, 512
// + 400 = 912 with the later one, while 512 + 300 = 812 must not replace a 912 already reached.
TEST(PhraseInstanceEdit, Merging)
{
    PlacedPhraseSong song;
    auto first = song.Place(1024, 1024, {{0, 256, 60}, {400, 300, 64}});
    // This length stays on the merged working notes until another instance ends past 700; it is
    // then set to that end, so 912 is expected although it is below 1024.
    first->workingNotes.len = 1024;
    auto earlier = song.Place(1536, 512, {{0, 100, 67}});
    auto later = song.Place(1536, 512, {{0, 400, 72}});
    auto middle = song.Place(1536, 512, {{0, 300, 76}});
    struct Case {
        const char* what;
        std::vector<PhraseInstance*> instances;
        int32 length;
        int32 workingLength;
        std::vector<int32> starts;
    };
    const std::vector<Case> cases = {
        {"one instance: the end of its notes", {first.get()}, 700, 1024, {0, 400}},
        {"the second ends earlier: the first's end stays", {first.get(), earlier.get()}, 700, 1024, {0, 400, 512}},
        {"the second ends later", {first.get(), later.get()}, 912, 912, {0, 400, 512}},
        {"a later one that ends before the first never shortens it", {first.get(), later.get(), earlier.get()}, 912,
            912, {0, 400, 512, 512}},
        {"nor one that ends between the first and the longest", {first.get(), later.get(), middle.get()}, 912, 912,
            {0, 400, 512, 512}},
    };
    for (const Case& c : cases) {
        TList<PhraseInstance*> list;
        for (PhraseInstance* instance : c.instances)
            list.Add(instance);
        // The caller owns the result. The instances are used again by the following rows, so
        // merging must not change them; the count of 2 below would catch notes added to the first.
        std::unique_ptr<PhraseInstance> merged(MergePhraseInstances(list));
        ASSERT_NE(merged, nullptr) << c.what;
        EXPECT_EQ(merged->position, 1024) << c.what;
        EXPECT_EQ(merged->def.length, c.length) << c.what;
        EXPECT_EQ(merged->resizedLength, c.length) << c.what;
        EXPECT_EQ(merged->workingNotes.len, c.workingLength) << c.what;
        // Sorted because the order in which the merged notes are stored is not part of the check.
        std::vector<int32> starts = startsOf(merged->workingNotes);
        std::sort(starts.begin(), starts.end());
        EXPECT_EQ(starts, c.starts) << c.what;
        EXPECT_EQ(first->workingNotes.CountEvents(), 2) << c.what;
    }
    // An empty list has no first instance to start from, so the result is null.
    EXPECT_EQ(MergePhraseInstances(TList<PhraseInstance*>()), nullptr);
}

TEST(PhraseInstanceEdit, Splitting)
{
    struct Case {
        const char* what;
        bool generator;
        int32 tick;
        bool splits;
        const char* leftName;
        std::vector<Span> left;
        std::vector<Span> right;
    };
    const std::vector<Case> cases = {
        {"at the start", false, 1024, false, "Riff", {{0, 256}, {400, 200}, {700, 100}}, {}},
        {"at the end", false, 2048, false, "Riff", {{0, 256}, {400, 200}, {700, 100}}, {}},
        {"before the phrase", true, 0, false, "Arpeggio", {{0, 256}, {400, 200}, {700, 100}}, {}},
        {"a plain phrase keeps its name", false, 1536, true, "Riff", {{0, 256}, {400, 112}}, {{188, 100}}},
        {"a generated phrase becomes two plain ones", true, 1536, true, "Rendered", {{0, 256}, {400, 112}},
            {{188, 100}}},
        {"nothing starts right of the cut", false, 1900, false, "Riff", {{0, 256}, {400, 200}, {700, 100}}, {}},
    };
    for (const Case& c : cases) {
        PlacedPhraseSong song;
        auto phrase = song.Place(1024, 1024, {{0, 256, 60}, {400, 200, 64}, {700, 100, 67}});
        phrase->def.name = c.generator ? "Arpeggio" : "Riff";
        if (c.generator) {
            phrase->def.flags |= PhraseDefFlags::Generator | PhraseDefFlags::HasRhythm;
            phrase->def.generator = generatorNamed("Arpeggiator");
            // The generator's notes differ from what it rendered.
            phrase->def.notes.Reset(1024);
            // Gives the generated phrase a past state, so the count of 0 after the split shows
            // that the history was cleared.
            phrase->AppendDefinitionToHistory();
        }
        phrase->workingNotes.len = 1024;
        // A note belongs to the side it starts on. With the cut at 512, {400, 200} is shortened to
        // 112 and its remaining 88 ticks are not carried over, while {700, 100} goes to the right
        // at 700 - 512 = 188.
        std::unique_ptr<PhraseInstance> right(phrase->Split(c.tick));
        EXPECT_EQ(right != nullptr, c.splits) << c.what;
        // A tick on an edge or outside refuses the split and leaves even a generated phrase as it
        // was. Tick 1900 is inside, so it goes on to the checks below: no right part comes back,
        // as the last note ends at 800, yet the phrase is still shortened to 876.
        if (c.tick == 1024 || c.tick == 2048 || c.tick == 0) {
            // Nothing changed.
            EXPECT_EQ(phrase->def.name, PString(phrase->def.IsGenerator() ? "Arpeggio" : "Riff")) << c.what;
            EXPECT_EQ(phrase->def.IsGenerator(), c.generator) << c.what;
            EXPECT_EQ(spansOf(phrase->workingNotes), c.left) << c.what;
            EXPECT_EQ(phrase->GetLength(), 1024) << c.what;
            continue;
        }
        const int32 cut = c.tick - 1024;
        EXPECT_EQ(phrase->def.name, PString(c.leftName)) << c.what;
        EXPECT_FALSE(phrase->def.IsGenerator()) << c.what;
        EXPECT_EQ(phrase->def.generator, nullptr) << c.what;
        EXPECT_EQ(phrase->history.Count(), 0) << c.what;
        EXPECT_EQ(spansOf(phrase->def.notes), c.left) << c.what;
        EXPECT_EQ(spansOf(phrase->workingNotes), c.left) << c.what;
        EXPECT_EQ(phrase->GetLength(), cut) << c.what;
        EXPECT_EQ(phrase->def.length, cut) << c.what;
        EXPECT_EQ(phrase->baseNotes.len, cut) << c.what;
        EXPECT_EQ(phrase->position, 1024) << c.what;
        if (right == nullptr)
            continue;
        EXPECT_EQ(right->def.name, PString(c.leftName)) << c.what;
        EXPECT_FALSE(right->def.IsGenerator()) << c.what;
        EXPECT_EQ(spansOf(right->def.notes), c.right) << c.what;
        EXPECT_EQ(spansOf(right->workingNotes), c.right) << c.what;
        EXPECT_EQ(right->position, c.tick) << c.what;
        EXPECT_EQ(right->GetLength(), 1024 - cut) << c.what;
        EXPECT_EQ(right->def.notes.len, 1024 - cut) << c.what;
    }
}

TEST(PhraseInstanceEdit, SplittingAGhost)
{
    PlacedPhraseSong song;
    auto master = song.Place(0, 1024, {{0, 256, 60}, {600, 200, 64}});
    master->def.name = "Riff";
    // Chord notes: freezing absolute notes would drop the transposition.
    for (PhraseNoteList* notes : {&master->def.notes, &master->workingNotes}) {
        for (PhraseNoteEvent& event : notes->events) {
            // The index has to be reset along with the flag, since 60 and 64 were note numbers and
            // would now be read as chord indexes.
            event.flags = NOTE_CHORD;
            event.note_index = 0;
        }
    }
    auto ghost = song.Place(2048, 512, {});
    ghost->ghostOf = master.get();
    ghost->id = 7;
    ghost->transposeAmount = 3;
    ghost->transposeMode = 1;
    ghost->workingNotes = master->workingNotes;
    song.track->fullRebuild = false;
    // 2560 is where the ghost's own length of 512 ends, and a split at the end is refused. That it
    // works here shows that another length counts for a ghost. The cut falls at 512, so the note
    // at 600 lands at 88 on the right.
    std::unique_ptr<PhraseInstance> right(ghost->Split(2560));
    ASSERT_NE(right, nullptr);
    // After the split the ghost is a phrase of its own, with the master's name and notes but its
    // own id, position, track and transposition.
    EXPECT_EQ(ghost->ghostOf, nullptr);
    EXPECT_EQ(ghost->id, 7);
    EXPECT_EQ(ghost->position, 2048);
    EXPECT_EQ(ghost->track, song.track);
    EXPECT_EQ(ghost->transposeAmount, 3);
    EXPECT_EQ(ghost->transposeMode, 1);
    EXPECT_EQ(ghost->def.name, PString("Riff"));
    EXPECT_EQ(spansOf(ghost->def.notes), (std::vector<Span>{{0, 256}}));
    EXPECT_EQ(spansOf(right->def.notes), (std::vector<Span>{{88, 200}}));
    EXPECT_EQ(right->position, 2560);
    EXPECT_TRUE(song.track->fullRebuild);
    // The master must keep both notes, since the split works on the ghost's copy.
    EXPECT_EQ(spansOf(master->def.notes), (std::vector<Span>{{0, 256}, {600, 200}}));
}

// The settings are taken over, but the result is a plain phrase on its own: the generator and
// rhythm flags and the link to a master are dropped, and the notes come from a snapshot.
TEST(PhraseInstanceEdit, SettingsFromAnotherInstance)
{
    struct Case {
        const char* what;
        bool muted;
        bool secondSnapshot;
        int32 notes;
    };
    const std::vector<Case> cases = {
        {"the first snapshot", false, false, 1},
        {"the second snapshot by the track's flag", false, true, 2},
        {"a muted instance gives no notes", true, true, 0},
    };
    for (const Case& c : cases) {
        PlacedPhraseSong song;
        song.track->copiesSecondSnapshot = c.secondSnapshot;
        auto other = song.Place(3072, 768, {{0, 64, 60}});
        PhraseInstance master(nullptr);
        other->def.name = "Source";
        other->def.flags = PhraseDefFlags::Generator | PhraseDefFlags::HasRhythm | PhraseDefFlags::ScaleFromChord;
        // Differs from the snapshots' 768, so the 700 expected below can only come from this list.
        other->def.notes.len = 700;
        other->outOfScaleMode = 2;
        other->ghostFollowsSource = 1;
        other->id = 12;
        other->extent = 800;
        other->earliestStart = -20;
        other->transposeMode = 3;
        other->transposeAmount = -4;
        other->muted = c.muted ? 1 : 0;
        // The two snapshots differ in their number of notes, 768 / 768 = 1 and 768 / 384 = 2, so
        // the count alone tells which one was copied.
        other->snapshotNotesA = PhraseNoteList(768, 768);
        other->snapshotNotesB = PhraseNoteList(768, 384);
        // Three notes match no expected count, so notes left over from before would show.
        auto phrase = song.Place(0, 1024, {{0, 64, 60}, {64, 64, 60}, {128, 64, 60}});
        phrase->ghostOf = &master;
        phrase->CopySettingsFrom(*other);
        EXPECT_EQ(phrase->position, 3072) << c.what;
        EXPECT_EQ(phrase->resizedLength, 768) << c.what;
        EXPECT_EQ(phrase->outOfScaleMode, 2) << c.what;
        EXPECT_EQ(phrase->ghostFollowsSource, 1) << c.what;
        EXPECT_EQ(phrase->id, 12) << c.what;
        EXPECT_EQ(phrase->extent, 800) << c.what;
        EXPECT_EQ(phrase->earliestStart, -20) << c.what;
        EXPECT_EQ(phrase->transposeMode, 3) << c.what;
        EXPECT_EQ(phrase->transposeAmount, -4) << c.what;
        EXPECT_EQ(phrase->def.name, PString("Source")) << c.what;
        EXPECT_EQ(phrase->ghostOf, nullptr) << c.what;
        EXPECT_EQ(phrase->def.flags, PhraseDefFlags::ScaleFromChord) << c.what;
        EXPECT_EQ(phrase->def.length, 768) << c.what;
        EXPECT_EQ(phrase->def.notes.len, 700) << c.what;
        EXPECT_EQ(phrase->def.notes.CountEvents(), c.notes) << c.what;
    }
}
