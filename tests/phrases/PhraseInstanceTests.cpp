// PhraseInstance: what construction, copies and assignment carry over, placement and lengths
// through the ghost chain, resizing, switches shared by a selection on a song's track, the text
// variables and the debug line.
#include "music/phrases/PhraseInstance.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "music/notes/TextVariables.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace {

// Gives the controller one parameter, so that tests can write params[0] of what they get here. The
// caller owns the result and calls release() where a list takes the raw pointer.
std::unique_ptr<PhraseController> controllerNamed(const char* name, uint32 flags = 0)
{
    auto controller = std::make_unique<PhraseController>();
    controller->name = name;
    controller->flags = flags;
    controller->AddParam(-1)->key = "first";
    return controller;
}

// Every field of the instance set apart from its construction value.
void fillInstance(PhraseInstance& instance, Track* track, PhraseInstance* master)
{
    // The values have to differ from those of a new instance, or a field that was not copied would
    // go unnoticed. Hence voicingSource is 0 below: construction leaves it at 2.
    instance.autoRegeneration = 0x01020385;
    instance.noteKind = 5;
    instance.outOfScaleMode = 3;
    instance.def.name = "Chords";
    instance.def.length = 768;
    instance.def.flags = PhraseDefFlags::Generator;
    instance.def.generator = controllerNamed("Chords");
    // The second argument is the distance between notes: 768 by 256 gives 3 notes, 768 by 384
    // gives 2 and 768 by 128 gives 6. With different counts, a copy that took the base notes for
    // the working ones would show.
    instance.workingNotes = PhraseNoteList(768, 256);
    instance.baseNotes = PhraseNoteList(768, 384);
    instance.snapshotNotesA = PhraseNoteList(768, 128);
    instance.snapshotNotesB = PhraseNoteList(768, 128);
    instance.ghostOf = master;
    instance.ghostFollowsSource = 1;
    instance.id = 42;
    instance.ghostOfId = 9;
    instance.position = 2048;
    instance.resizedLength = 900;
    instance.extent = 1200;
    instance.earliestStart = -30;
    instance.transposeAmount = -3;
    instance.transposeMode = 1;
    instance.noteDetailOffsets[1] = 2;
    instance.variations.Add(controllerNamed("Swing").release());
    instance.selected = 1;
    instance.overlapLevel = 2;
    instance.track = track;
    instance.copySource = master;
    instance.copyPosition = 512;
    // The highest note comes first in the braces, then the lowest: entry 0 spans 48 to 72 and
    // entry 1 spans 40 to 80.
    instance.noteRanges[0] = {72, 48};
    instance.noteRanges[1] = {80, 40};
    instance.articulation = 0x11223344;
    instance.controllerSet = 3;
    instance.articulationGroup = 4;
    instance.articulationId = 5;
    instance.autoTransposeMode = 129;
    instance.baseTranspose = 7;
    auto* past = new PhraseDef;
    past->name = "past";
    instance.history.Add(past);
    instance.historyIndex = 1;
    instance.historyLabelOffset = 3.5f;
    instance.drumNames = "Kick";
    instance.voicingKind = 4;
    instance.voicingSource = 0;
    instance.voicingText = "1-3-5";
    instance.voicingTextIsVoicing = 1;
    instance.muted = 1;
    instance.useOwnChord = 1;
    instance.useOwnScale = 1;
    instance.chord.SetTriad(2, true);
    instance.scale.SetMajorOrMinor(9, true);
    instance.mapperNotes = PhraseNoteList(512, 256);
    instance.forwardTrackId = 11;
    instance.forwardPhraseId = 12;
}

struct Field {
    const char* name;
    // The value of the field as a text, to compare.
    std::function<std::string(const PhraseInstance&)> value;
};

// Takes int64 so that small integer types print as numbers, not characters, and unsigned 32-bit
// values such as 0xFFFFFFFF stay positive.
std::string number(int64 value)
{
    return std::to_string(value);
}

// Joins event count and length, such as "3/768", so that lists with equal counts but different
// lengths differ. Starts and pitches are not compared.
std::string countOf(const PhraseNoteList& list)
{
    return number(list.CountEvents()) + "/" + number(list.len);
}

// The table behind differing(). A field without a row here goes unnoticed by the copy test,
// whatever fillInstance() does to it.
const std::vector<Field>& instanceFields()
{
    // Built once, on the first call. The order of the rows matters, because differing() reports
    // names in this order and the copy test compares them with a hand-written list. Pointers are
    // reduced to set or not set and pointer lists to their count, so a shared object and a
    // duplicated one look equal here and need separate checks. historyLabelOffset is multiplied by
    // 10 before the cast to keep its first decimal: 3.5 becomes 35.
    static const std::vector<Field> fields = {
        {"autoRegeneration", [](const PhraseInstance& p) { return number(p.autoRegeneration); }},
        {"noteKind", [](const PhraseInstance& p) { return number(p.noteKind); }},
        {"outOfScaleMode", [](const PhraseInstance& p) { return number(p.outOfScaleMode); }},
        {"def", [](const PhraseInstance& p) { return std::string(p.def.name.String()) + number(p.def.generator != nullptr); }},
        {"workingNotes", [](const PhraseInstance& p) { return countOf(p.workingNotes); }},
        {"baseNotes", [](const PhraseInstance& p) { return countOf(p.baseNotes); }},
        {"snapshotNotesA", [](const PhraseInstance& p) { return countOf(p.snapshotNotesA); }},
        {"snapshotNotesB", [](const PhraseInstance& p) { return countOf(p.snapshotNotesB); }},
        {"ghostOf", [](const PhraseInstance& p) { return number(p.ghostOf != nullptr); }},
        {"ghostFollowsSource", [](const PhraseInstance& p) { return number(p.ghostFollowsSource); }},
        {"id", [](const PhraseInstance& p) { return number(p.id); }},
        {"ghostOfId", [](const PhraseInstance& p) { return number(p.ghostOfId); }},
        {"position", [](const PhraseInstance& p) { return number(p.position); }},
        {"resizedLength", [](const PhraseInstance& p) { return number(p.resizedLength); }},
        {"extent", [](const PhraseInstance& p) { return number(p.extent); }},
        {"earliestStart", [](const PhraseInstance& p) { return number(p.earliestStart); }},
        {"transposeAmount", [](const PhraseInstance& p) { return number(p.transposeAmount); }},
        {"transposeMode", [](const PhraseInstance& p) { return number(p.transposeMode); }},
        {"noteDetailOffsets", [](const PhraseInstance& p) { return number(p.noteDetailOffsets[1]); }},
        {"variations", [](const PhraseInstance& p) { return number(p.variations.Count()); }},
        {"selected", [](const PhraseInstance& p) { return number(p.selected); }},
        {"overlapLevel", [](const PhraseInstance& p) { return number(p.overlapLevel); }},
        {"track", [](const PhraseInstance& p) { return number(p.track != nullptr); }},
        {"copySource", [](const PhraseInstance& p) { return number(p.copySource != nullptr); }},
        {"copyPosition", [](const PhraseInstance& p) { return number(p.copyPosition); }},
        {"noteRanges", [](const PhraseInstance& p) { return number(p.noteRanges[0].highest) + number(p.noteRanges[1].lowest); }},
        {"articulation", [](const PhraseInstance& p) { return number(p.articulation); }},
        {"controllerSet", [](const PhraseInstance& p) { return number(p.controllerSet); }},
        {"articulationGroup", [](const PhraseInstance& p) { return number(p.articulationGroup); }},
        {"articulationId", [](const PhraseInstance& p) { return number(p.articulationId); }},
        {"autoTransposeMode", [](const PhraseInstance& p) { return number(p.autoTransposeMode); }},
        {"baseTranspose", [](const PhraseInstance& p) { return number(p.baseTranspose); }},
        {"history", [](const PhraseInstance& p) { return number(p.history.Count()); }},
        {"historyIndex", [](const PhraseInstance& p) { return number(p.historyIndex); }},
        {"historyLabelOffset", [](const PhraseInstance& p) { return number(int64(p.historyLabelOffset * 10)); }},
        {"drumNames", [](const PhraseInstance& p) { return std::string(p.drumNames.String()); }},
        {"voicingKind", [](const PhraseInstance& p) { return number(p.voicingKind); }},
        {"voicingSource", [](const PhraseInstance& p) { return number(p.voicingSource); }},
        {"voicingText", [](const PhraseInstance& p) { return std::string(p.voicingText.String()); }},
        {"voicingTextIsVoicing", [](const PhraseInstance& p) { return number(p.voicingTextIsVoicing); }},
        {"muted", [](const PhraseInstance& p) { return number(p.muted); }},
        {"useOwnChord", [](const PhraseInstance& p) { return number(p.useOwnChord); }},
        {"useOwnScale", [](const PhraseInstance& p) { return number(p.useOwnScale); }},
        {"chord", [](const PhraseInstance& p) { return number(p.chord.root) + std::string(p.chord.name.String()); }},
        {"scale", [](const PhraseInstance& p) { return number(p.scale.GetRoot()) + std::string(p.scale.Name().String()); }},
        {"mapperNotes", [](const PhraseInstance& p) { return countOf(p.mapperNotes); }},
        {"forwardTrackId", [](const PhraseInstance& p) { return number(p.forwardTrackId); }},
        {"forwardPhraseId", [](const PhraseInstance& p) { return number(p.forwardPhraseId); }},
    };
    return fields;
}

// The fields that differ between the two instances.
std::vector<std::string> differing(const PhraseInstance& a, const PhraseInstance& b)
{
    std::vector<std::string> names;
    for (const Field& field : instanceFields()) {
        if (field.value(a) != field.value(b))
            names.push_back(field.name);
    }
    return names;
}

// A song of two parts (D minor over 0..1024, G major over 1024..2048) and one track.
struct TestSong {
    // Chords and the first part's name are written straight into the fragments, so the tree is
    // marked as changed and updated before a test reads from it. The second part gets no name, and
    // TextVariables expects "Part 2" for it.
    TestSong()
    {
        song.AppendPart(1024, nullptr);
        song.AppendPart(1024, nullptr);
        song.GetRootFragment()->ChildAt(0)->chord.SetTriad(2, true);
        song.GetRootFragment()->ChildAt(1)->chord.SetTriad(7, false);
        song.GetRootFragment()->ChildAt(0)->name = "Verse";
        song.MarkTreeChanged();
        song.UpdateTree();
        track = new Track(Track::kKindInstrument, 0, nullptr, &song, false);
        song.AppendTrack(track);
    }
    // Writes position and length as plain fields rather than through SetPosition() and
    // SetLength(), so those setters have not run before a test calls them. The phrase has to be
    // linked both ways: it points to the track, and the track lists it.
    PhraseInstance* Place(int32 position, int32 length)
    {
        auto* phrase = new PhraseInstance(nullptr);
        phrase->position = position;
        phrase->resizedLength = length;
        phrase->track = track;
        track->phrases.Add(phrase);
        return phrase;
    }
    Song song;
    Track* track;
};

} // namespace

TEST(PhraseInstance, Construction)
{
    const PhraseInstance bare(nullptr);
    EXPECT_EQ(bare.resizedLength, 1024);
    EXPECT_EQ(bare.def.length, 0);
    EXPECT_TRUE(bare.def.IsEmpty());
    EXPECT_EQ(bare.noteKind, 3);
    EXPECT_EQ(bare.transposeMode, 2);
    EXPECT_EQ(bare.voicingSource, 2);
    EXPECT_EQ(bare.articulation, 0xFFFFFFFFu);
    // The highest lies below the lowest, so the new entry spans no note.
    EXPECT_EQ(bare.noteRanges[0].highest, 0);
    EXPECT_EQ(bare.noteRanges[0].lowest, 256);
    EXPECT_EQ(bare.chord.name, PString("Major"));
    EXPECT_EQ(bare.scale.Name(), PString("Major"));
    EXPECT_EQ(bare.outOfScaleMode, 0);

    struct Case {
        const char* name;
        const char* generator;
        int32 outOfScaleMode;
        int32 mapperNotes;
    };
    // In the second row the definition's name leads to outOfScaleMode 1; in the third the
    // generator's name makes the phrase keep mapper notes. The three definitions carry the same 3
    // notes (768 by 256), yet mapperNotes holds 3 in the third row and none in the others.
    for (const Case& c : std::vector<Case>{{"midi", nullptr, 0, 0}, {"Piano Chord Pattern Generator", "x", 1, 0},
             {"Mapped", "Rhythm Mapper", 0, 3}}) {
        PhraseDef definition;
        definition.name = c.name;
        definition.length = 768;
        definition.notes = PhraseNoteList(768, 256);
        if (c.generator != nullptr)
            definition.generator = controllerNamed(c.generator);
        const PhraseInstance placed(&definition);
        EXPECT_EQ(placed.resizedLength, 768) << c.name;
        EXPECT_EQ(placed.def.notes.CountEvents(), 3) << c.name;
        EXPECT_EQ(placed.def.generator != nullptr, c.generator != nullptr) << c.name;
        EXPECT_EQ(placed.outOfScaleMode, c.outOfScaleMode) << c.name;
        EXPECT_EQ(placed.mapperNotes.CountEvents(), c.mapperNotes) << c.name;
    }
}

TEST(PhraseInstance, WhatCopiesAndAssignmentCarryOver)
{
    TestSong song;
    PhraseInstance master(nullptr);
    PhraseInstance source(nullptr);
    fillInstance(source, song.track, &master);
    const PhraseInstance fresh(nullptr);

    // The fields a copy leaves at their construction values.
    const std::vector<std::string> notCopied = {"autoRegeneration", "snapshotNotesA", "snapshotNotesB",
        "ghostFollowsSource", "id", "ghostOfId", "extent", "earliestStart", "noteDetailOffsets", "overlapLevel",
        "copySource", "copyPosition", "historyLabelOffset", "drumNames", "forwardTrackId", "forwardPhraseId"};
    const PhraseInstance withHistory(source, true);
    std::vector<std::string> expected = notCopied;
    // Compares order as well as content, so notCopied has to list its names in the order of
    // instanceFields().
    EXPECT_EQ(differing(withHistory, source), expected);
    // Differing from the source is not enough: a field left behind must hold what construction
    // gives it, so it is also compared with the fresh instance.
    for (const std::string& name : notCopied) {
        for (const Field& field : instanceFields()) {
            if (name == field.name) {
                EXPECT_EQ(field.value(withHistory), field.value(fresh)) << name;
            }
        }
    }
    // The table saw just equal counts. These checks show that variations, history entries and the
    // generator were duplicated, so that changing one instance's objects leaves the other's alone.
    EXPECT_NE(withHistory.variations.First(), source.variations.First());
    EXPECT_NE(withHistory.history.First(), source.history.First());
    EXPECT_EQ(withHistory.history.First()->name, PString("past"));
    EXPECT_NE(withHistory.def.generator.get(), source.def.generator.get());

    const PhraseInstance withoutHistory(source, false);
    std::vector<std::string> differs = differing(withoutHistory, source);
    EXPECT_EQ(differs.size(), notCopied.size() + 1);
    EXPECT_NE(std::find(differs.begin(), differs.end(), "history"), differs.end());
    // The index is copied although the history is not, so it can be 1 while the entry it counts is
    // absent.
    EXPECT_EQ(withoutHistory.historyIndex, 1);

    // Assignment: the id goes to 0, the base notes and the fields a copy leaves stay the
    // target's own.
    PhraseInstance target(nullptr);
    fillInstance(target, nullptr, nullptr);
    target.id = 77;
    target.baseNotes = PhraseNoteList(64);
    // The target now has two variations. Finding just "Swing" afterwards shows that assignment
    // replaces the list instead of appending to it.
    target.variations.Add(controllerNamed("Old").release());
    target.autoRegeneration = 5;
    target = source;
    EXPECT_EQ(target.id, 0);
    EXPECT_EQ(target.baseNotes.len, 64);
    EXPECT_EQ(target.autoRegeneration, 5u);
    EXPECT_EQ(target.variations.Count(), 1);
    EXPECT_EQ(target.variations.First()->name, PString("Swing"));
    EXPECT_EQ(target.history.Count(), 1);
    EXPECT_EQ(target.ghostOf, &master);
    EXPECT_EQ(target.position, 2048);
    // Unlike autoRegeneration, extent does not keep the target's own value: the 1200 from
    // fillInstance() becomes 0.
    EXPECT_EQ(target.extent, 0);
    EXPECT_EQ(target.voicingText, PString("1-3-5"));
    EXPECT_EQ(target.mapperNotes.CountEvents(), 2);
    EXPECT_EQ(target.chord.root, 2);
    // Self-assignment must leave the lists intact. Emptying the target's history before reading
    // the source's would lose the entry, as both are the same list.
    target = target;
    EXPECT_EQ(target.history.Count(), 1);
}

// For a variation flagged as a track reference, layoutHint of its first parameter holds a track
// id. Copying or assigning the phrase sets that id anew from the song.
TEST(PhraseInstance, ATrackReferencingVariationTakesTheSongsReferenceTrack)
{
    TestSong song;
    auto* rhythm = new Track(Track::kKindRhythm, 0, nullptr, &song.song, false);
    song.song.AppendTrack(rhythm);
    ASSERT_NE(rhythm->GetId(), song.track->GetId());
    PhraseInstance source(nullptr);
    source.variations.Add(controllerNamed("Follow Track Rhythm", PhraseControllerFlags::TrackReference).release());
    source.variations.Add(controllerNamed("Swing").release());
    for (PhraseController* variation : source.variations)
        variation->params[0].layoutHint = 100;

    struct Case {
        Track* track;
        int32 referenced;
    };
    // A phrase on the instrument track refers to the rhythm track, and one on the rhythm track to
    // the instrument track, so neither is pointed at its own track. Without a track there is no
    // song to ask, and the 100 stays.
    for (const Case& c : std::vector<Case>{{song.track, rhythm->GetId()}, {nullptr, 100}, {rhythm, song.track->GetId()}}) {
        source.track = c.track;
        const PhraseInstance copy(source, false);
        EXPECT_EQ(copy.variations.ItemAt(0)->params[0].layoutHint, c.referenced);
        EXPECT_EQ(copy.variations.ItemAt(1)->params[0].layoutHint, 100);
        PhraseInstance assigned(nullptr);
        assigned = source;
        EXPECT_EQ(assigned.variations.ItemAt(0)->params[0].layoutHint, c.referenced);
    }
}

TEST(PhraseInstance, LengthsThroughTheGhostChainAndExtents)
{
    PhraseInstance root(nullptr);
    // A resizedLength of 0 means unset: GetLength() falls back to the definition's 1024 and, as
    // checked below, writes it into resizedLength. The ghosts' own 300 and 5 play no part.
    root.resizedLength = 0;
    root.def.length = 1024;
    PhraseInstance ghost(nullptr);
    ghost.ghostOf = &root;
    ghost.resizedLength = 300;
    PhraseInstance ghostOfGhost(nullptr);
    ghostOfGhost.ghostOf = &ghost;
    ghostOfGhost.resizedLength = 5;
    EXPECT_EQ(ghostOfGhost.GetLength(), 1024);
    EXPECT_EQ(root.resizedLength, 1024);
    EXPECT_EQ(ghost.GetLength(), 1024);
    EXPECT_EQ(ghostOfGhost.GetCachedLength(), 1024);
    EXPECT_EQ(ghostOfGhost.GetGhostRoot(), &root);

    // A chain that closes on itself (a damaged file) ends where it closes.
    PhraseInstance a(nullptr);
    PhraseInstance b(nullptr);
    PhraseInstance c(nullptr);
    // The links run from a to b to c and back to b. The walk stops at c because its next step
    // leads to a phrase already passed, so c counts as the root and its 222 is the length.
    a.ghostOf = &b;
    b.ghostOf = &c;
    c.ghostOf = &b;
    b.resizedLength = 111;
    c.resizedLength = 222;
    EXPECT_EQ(a.GetGhostRoot(), &c);
    EXPECT_EQ(a.GetLength(), 222);
    PhraseInstance self(nullptr);
    self.ghostOf = &self;
    self.resizedLength = 333;
    EXPECT_EQ(self.GetLength(), 333);

    struct Case {
        std::vector<std::pair<int32, int32>> notes;
        int32 extent;
        int32 earliestStart;
    };
    // The extent is the larger of the phrase's length and the last note end: 1000 + 100 = 1100
    // exceeds 1024, while 800 + 100 = 900 does not. A note at -64 gives an earliest start of -64;
    // a phrase without notes falls back to 1024 and 0.
    const std::vector<Case> cases = {
        {{{0, 512}, {1000, 100}}, 1100, 0},
        {{{0, 512}, {800, 100}}, 1024, 0},
        {{{-64, 100}, {200, 100}}, 1024, -64},
        {{}, 1024, 0},
    };
    for (const Case& c : cases) {
        PhraseInstance placed(nullptr);
        placed.resizedLength = 1024;
        for (const auto& [start, length] : c.notes)
            placed.workingNotes.AppendEvent(PhraseNoteEvent(start, length, 60, 100));
        placed.UpdateNoteExtent();
        EXPECT_EQ(placed.extent, c.extent);
        // Once the extent is known, GetCachedLength() returns it in place of the phrase's length:
        // 1100 in the first case, though resizedLength is 1024.
        EXPECT_EQ(placed.GetCachedLength(), c.extent);
        EXPECT_EQ(placed.GetEarliestStart(), c.earliestStart);
    }
    PhraseInstance stored(nullptr);
    // SetLength() writes the value to the phrase, its definition and its base notes together, but
    // does not work out an extent.
    stored.SetLength(640);
    EXPECT_EQ(stored.resizedLength, 640);
    EXPECT_EQ(stored.def.length, 640);
    EXPECT_EQ(stored.baseNotes.len, 640);
    EXPECT_EQ(stored.extent, 0);
}

// What a phrase takes from a reference track depends on its position, so a real move flags the
// rhythm generator for regeneration and the track for a full rebuild. Setting the current position
// again does neither.
TEST(PhraseInstance, MovingMarksWhatFollowsAReferenceTrack)
{
    TestSong song;
    PhraseInstance* phrase = song.Place(0, 1024);
    phrase->def.rhythmGenerator = controllerNamed("Follow Track", PhraseControllerFlags::TrackReference);
    song.track->dirty = false;
    phrase->SetPosition(0);
    EXPECT_FALSE(song.track->dirty);
    EXPECT_EQ(phrase->def.rhythmGenerator->flags & PhraseControllerFlags::RegenerateRhythm, 0u);
    phrase->SetPosition(512);
    EXPECT_EQ(phrase->position, 512);
    EXPECT_TRUE(song.track->dirty);
    EXPECT_TRUE(song.track->fullRebuild);
    EXPECT_NE(phrase->def.rhythmGenerator->flags & PhraseControllerFlags::RegenerateRhythm, 0u);

    // A variation that follows a track marks the rhythm generator too.
    PhraseInstance* other = song.Place(2048, 512);
    // This generator has no TrackReference flag itself. The reference sits in the variation, and
    // the mark still has to land on the generator.
    other->def.rhythmGenerator = controllerNamed("Manual Editing");
    other->variations.Add(controllerNamed("Follow Track Rhythm", PhraseControllerFlags::TrackReference).release());
    song.track->dirty = false;
    other->SetPosition(2560);
    EXPECT_TRUE(song.track->dirty);
    EXPECT_NE(other->def.rhythmGenerator->flags & PhraseControllerFlags::RegenerateRhythm, 0u);
    // Clears the mark left by the move, so that finding it again is the work of
    // InvalidateSecondController() alone.
    other->def.rhythmGenerator->flags = 0;
    other->InvalidateSecondController();
    EXPECT_NE(other->def.rhythmGenerator->flags & PhraseControllerFlags::RegenerateRhythm, 0u);
}

// Resize() treats the notes by mode: 1 stretches them, 2 loops them, and 0 leaves a generated
// phrase to be regenerated but stretches a plain one.
TEST(PhraseInstance, Resizing)
{
    struct Case {
        const char* what;
        bool generated;
        uint8 mode;
        bool fromBase;
        std::vector<int32> starts;
        bool regenerates;
        int32 patternLength;
        int32 stretchToFit;
    };
    // The notes start at 0 and 256 in 512 ticks (base notes: 0 in 256); the new length is 1024.
    const std::vector<Case> cases = {
        {"a generated phrase, mode 0", true, 0, false, {0, 256}, true, 0, 0},
        {"a generated phrase stretched", true, 1, false, {0, 512}, false, 512, 1},
        {"a generated phrase looped", true, 2, false, {0, 256, 512, 768}, false, 512, 0},
        {"a generated phrase looped from its base", true, 2, true, {0, 256, 512, 768}, false, 256, 0},
        {"a plain phrase, mode 0, stretched", false, 0, false, {0, 512}, false, 0, 0},
        {"a plain phrase looped", false, 2, false, {0, 256, 512, 768}, false, 0, 0},
    };
    // Stretching scales the starts: 256 * 1024 / 512 = 512. Looping repeats 512 ticks twice,
    // adding 512 and 768. Looping from the base repeats 256 ticks four times and yields the same
    // starts, so patternLength (256 against 512) is what tells the two apart.
    for (const Case& c : cases) {
        PhraseInstance phrase(nullptr);
        phrase.def.length = 512;
        phrase.def.notes = PhraseNoteList(512, 256);
        phrase.baseNotes = PhraseNoteList(256, 256);
        // A stale extent that belongs to the old length; Resize() has to clear it to 0.
        phrase.extent = 700;
        if (c.generated) {
            phrase.def.flags = PhraseDefFlags::Generator | PhraseDefFlags::HasRhythm;
            phrase.def.generator = controllerNamed("Chords");
            phrase.def.rhythmGenerator = controllerNamed("Manual Editing");
        }
        phrase.Resize(1024, c.mode, c.fromBase);
        std::vector<int32> starts;
        for (const PhraseNoteEvent& event : phrase.def.notes.events)
            starts.push_back(event.start);
        EXPECT_EQ(starts, c.starts) << c.what;
        // Expected just for mode 0 of a generated phrase, whose notes stay at 0 and 256 until they
        // are generated anew.
        EXPECT_EQ((phrase.def.flags & PhraseDefFlags::NeedsRegeneration) != 0, c.regenerates) << c.what;
        EXPECT_EQ(phrase.resizedLength, 1024) << c.what;
        EXPECT_EQ(phrase.def.length, 1024) << c.what;
        EXPECT_EQ(phrase.extent, 0) << c.what;
        if (c.generated) {
            EXPECT_EQ(phrase.def.rhythmGenerator->patternLength, c.patternLength) << c.what;
            EXPECT_EQ(phrase.def.rhythmGenerator->stretchToFit, c.stretchToFit) << c.what;
        }
    }
}

// A missing length is filled from the other one: with 0 and 768 the phrase takes 768, with 512 and
// 0 the definition takes 512. When both are set, as 512 and 768, neither changes, and two zeros
// stay zero.
TEST(PhraseInstance, TakingADefinition)
{
    struct Case {
        int32 resizedLength;
        int32 definitionLength;
        int32 resizedAfter;
        int32 lengthAfter;
    };
    for (const Case& c : std::vector<Case>{{0, 768, 768, 768}, {0, 0, 0, 0}, {512, 0, 512, 512}, {512, 768, 512, 768}}) {
        PhraseDef definition;
        definition.length = c.definitionLength;
        definition.generator = controllerNamed("g");
        PhraseInstance phrase(nullptr);
        phrase.resizedLength = c.resizedLength;
        phrase.SetDefinition(&definition);
        EXPECT_EQ(phrase.resizedLength, c.resizedAfter);
        EXPECT_EQ(phrase.def.length, c.lengthAfter);
        EXPECT_NE(phrase.def.generator, nullptr);
    }
}

// A setter called on a selected phrase acts on the whole selection of its track; called on an
// unselected one it acts on that phrase alone, and leaves the track unmarked if the value is
// already there.
TEST(PhraseInstance, MutingASelectionOnASongsTrack)
{
    TestSong song;
    PhraseInstance* first = song.Place(0, 512);
    PhraseInstance* second = song.Place(512, 512);
    PhraseInstance* third = song.Place(1024, 512);
    first->selected = 1;
    third->selected = 1;
    EXPECT_EQ(song.track->ListOfSelectedPhrases().Count(), 2);
    song.track->dirty = false;
    first->SetMuted(true);
    EXPECT_EQ(first->muted, 1);
    EXPECT_EQ(second->muted, 0);
    EXPECT_EQ(third->muted, 1);
    EXPECT_TRUE(song.track->dirty);
    // The marked range reaches beyond first, which ends at 512, and third, which ends at 1536.
    EXPECT_EQ(song.track->dirtyTo, 0x7FFFFF);

    // An unselected phrase that is already muted does nothing, not even mark the track.
    second->muted = 7;
    song.track->dirty = false;
    second->SetMuted(true);
    EXPECT_EQ(second->muted, 7);
    EXPECT_FALSE(song.track->dirty);
    second->SetMuted(false);
    EXPECT_EQ(second->muted, 0);
    EXPECT_TRUE(song.track->dirty);
    song.track->dirty = false;
    second->SetOutOfScaleMode(0);
    EXPECT_FALSE(song.track->dirty);
    second->SetOutOfScaleMode(2);
    EXPECT_EQ(second->outOfScaleMode, 2);
    EXPECT_EQ(first->outOfScaleMode, 0);
    third->SetOutOfScaleMode(3);
    EXPECT_EQ(first->outOfScaleMode, 3);

    // Selected without a track: only itself.
    PhraseInstance alone(nullptr);
    alone.selected = 1;
    alone.SetMuted(true);
    EXPECT_EQ(alone.muted, 1);
}

// Chords are collected over the phrase's span, while the part comes from its start: a phrase from
// 512 to 1512 lists both chords but names Verse. The end is exclusive, so one ending at 1024 does
// not pick up the chord that begins there.
TEST(PhraseInstance, TextVariables)
{
    TestSong song;
    struct Case {
        const char* what;
        int32 position;
        int32 length;
        bool onTrack;
        const char* chords;
        const char* part;
    };
    // The expected names come from GetName() with the song's scale, so the test pins which chords
    // are listed and not how a chord name is spelled.
    BasicChord dMinor;
    dMinor.SetTriad(2, true);
    BasicChord gMajor;
    gMajor.SetTriad(7, false);
    const Scale* scale = song.song.GetScaleAt(0);
    PString d;
    PString g;
    dMinor.GetName(d, 0, scale, true, false);
    gMajor.GetName(g, 0, scale, true, false);
    // The cases store raw pointers into d, g and both, so these strings must live unchanged until
    // the loop has ended.
    const std::string both = std::string(d.String()) + " - " + g.String();
    const std::vector<Case> cases = {
        {"inside the first chord", 100, 500, true, d.String(), "Verse"},
        {"across both", 512, 1000, true, both.c_str(), "Verse"},
        {"ending where the second begins", 0, 1024, true, d.String(), "Verse"},
        {"inside the second", 1100, 200, true, g.String(), "Part 2"},
        {"without a track", 0, 2048, false, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        PhraseInstance phrase(nullptr);
        phrase.def.name = "Riff";
        // The same for all rows while resizedLength varies, which shows that "length" comes from
        // the definition: 1000 ticks hold three whole quarters of 256.
        phrase.def.length = 1000;
        phrase.position = c.position;
        phrase.resizedLength = c.length;
        if (c.onTrack)
            phrase.track = song.track;
        TextVariables variables;
        phrase.FillTextVariables(variables);
        EXPECT_STREQ(variables.Get("name"), "Riff") << c.what;
        EXPECT_STREQ(variables.Get("length"), "3") << c.what;
        // Without a track there is no song to read, so these variables stay unset. The row ends
        // here because the checks below expect values.
        if (c.chords == nullptr) {
            EXPECT_EQ(variables.Get("chords"), nullptr) << c.what;
            EXPECT_EQ(variables.Get("line"), nullptr) << c.what;
            continue;
        }
        EXPECT_STREQ(variables.Get("chords"), c.chords) << c.what;
        ASSERT_NE(variables.Get("chordsr"), nullptr) << c.what;
        ASSERT_NE(variables.Get("chordst"), nullptr) << c.what;
        EXPECT_STREQ(variables.Get("part"), c.part) << c.what;
        EXPECT_STREQ(variables.Get("line"), "Line 1") << c.what;
    }
}

TEST(PhraseInstance, DumpLine)
{
    TestSong song;
    // The length is left at 0, yet the line is to show 0x300 for resizedlen, the value that
    // GetLength() takes from the definition.
    PhraseInstance* phrase = song.Place(0x200, 0);
    phrase->id = 7;
    phrase->def.length = 0x300;
    PString text;
    phrase->Dump(text);
    // The expected pointers are formatted with %p, so their spelling follows the platform. The
    // absent ghost is written out as (nil), which is how glibc prints a null %p.
    const PString expected = PString::Format("PhraseInstance[%p] : ID=7  track=%p (id=%d)   ghostof=(nil)\n"
                                             "   pos=0x200  len=0x300  resizedlen=0x300\n",
        static_cast<void*>(phrase), static_cast<void*>(song.track), song.track->GetId());
    EXPECT_EQ(text, expected);
}
