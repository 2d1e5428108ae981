// Regenerating a placed phrase: plain and generated phrases, the rhythm fitted to the phrase,
// drum tracks, ghosts (following their source or not, waiting for their master's track, chains
// that close on themselves), notes lasting to the next onset, committing edits, fitting the
// instance to its notes and automatic regeneration.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "music/notes/MIDICCCurveSet.h"
#include "music/notes/MelodyEditorSettings.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/phrases/HarmonyContext.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"

namespace {

// start, length, note
using Note = std::tuple<int32, int32, int32>;

// No hand-written list in these tests holds a note 72, so a result showing it proves the generator
// ran instead of notes being copied.
constexpr int32 kGeneratedNote = 72;

// Keeps list order and drops everything but start, length and note. Flags, expr, note_rendered and
// the list's own length need checks of their own, which the tests make separately.
std::vector<Note> notesOf(const PhraseNoteList& list)
{
    std::vector<Note> out;
    for (const PhraseNoteEvent& event : list.events)
        out.emplace_back(event.start, event.length, event.note_index);
    return out;
}

// The list length is independent of the events: nothing here clips or sorts. The tests rely on
// this to place events at or past the end and to list a later start before an earlier one.
PhraseNoteList listOf(int32 length, const std::vector<Note>& notes)
{
    PhraseNoteList list(length);
    for (const auto& [start, noteLength, note] : notes)
        list.AppendEvent(PhraseNoteEvent(start, noteLength, note, 100));
    return list;
}

// The generator: one note 72 on every start of the rhythm, or at 128 without one.
void generateOnRhythm(PhraseController*, PhraseApplyTarget target, HarmonyContext* harmony)
{
    PhraseInstance* instance = target.Instance();
    // ASSERT macros return from the function they stand in, so they need one returning void. A
    // failure here ends only the generator; the calling test runs on and is still marked as
    // failed.
    ASSERT_NE(instance, nullptr);
    ASSERT_NE(harmony, nullptr) << "the generators always get a context";
    PhraseDef& definition = *instance->GetPhraseDef();
    // The result goes into the definition, in place of the notes there. Regenerate and
    // RegenerateIfDirty then bring it into the working or base notes, which is why the tests look
    // for note 72 there.
    definition.notes = PhraseNoteList(definition.length);
    if (definition.rhythmNotes.CountEvents() == 0) {
        definition.notes.AppendEvent(PhraseNoteEvent(128, 64, kGeneratedNote, 100));
        return;
    }
    // Start and length are taken over unchanged, so the generated notes mirror the rhythm exactly
    // as it stood when the generator was called. That makes the effect of fitting visible in the
    // output.
    for (const PhraseNoteEvent& event : definition.rhythmNotes.events)
        definition.notes.AppendEvent(PhraseNoteEvent(event.start, event.length, kGeneratedNote, 100));
}

// The rhythm generator: two quarters of a list 512 ticks long (or as long as its pattern).
void twoQuarters(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    PhraseDef& definition = *target.Instance()->GetPhraseDef();
    // Only the list length follows the pattern; the notes stay at 0 and 256. With a pattern of
    // 2048 the list is 2048 long while its second half, and more, is empty.
    const int32 length = controller->patternLength > 0 ? controller->patternLength : 512;
    definition.rhythmNotes = listOf(length, {{0, 128, 60}, {256, 128, 60}});
}

// The returned controller has only a name and a function set. Tests that need a pattern length,
// flags or random state set them afterwards through the phrase's definition.
std::unique_ptr<PhraseController> controllerWith(PhraseApplyFunction apply, const char* name = "Test Generator")
{
    auto controller = std::make_unique<PhraseController>();
    controller->name = name;
    controller->apply = apply;
    return controller;
}

// A generated phrase of the length with the generator above; the flags as given.
std::unique_ptr<PhraseInstance> generatedPhrase(int32 length, uint32 flags, bool withRhythm)
{
    // Only the Generator flag is added here. Without NeedsRegeneration from the caller the phrase
    // is one that merely copies its notes, so a test that wants generation must pass that flag or
    // set RegenerateRhythm on the rhythm controller.
    auto phrase = std::make_unique<PhraseInstance>(nullptr);
    PhraseDef& definition = phrase->def;
    definition.length = length;
    definition.flags = PhraseDefFlags::Generator | flags;
    definition.generator = controllerWith(generateOnRhythm);
    if (withRhythm) {
        definition.flags |= PhraseDefFlags::HasRhythm;
        definition.rhythmGenerator = controllerWith(twoQuarters, "Test Rhythm");
        // The rhythm as generated: no random passes.
        definition.rhythmSettings.DisableAll();
    }
    // Note 50 stands for the state before generating: a result that still shows it was copied from
    // the definition.
    definition.notes = listOf(length, {{0, 64, 50}});
    phrase->resizedLength = length;
    return phrase;
}

Track* addTrack(Song& song, int32 kind)
{
    // Allocated with new and handed to the song; the tests keep only the plain pointer and do not
    // delete it. The song has to outlive the uses of that pointer.
    auto* track = new Track(kind, 0, nullptr, &song, false);
    song.AppendTrack(track);
    return track;
}

PhraseInstance* placeOn(Track* track, std::unique_ptr<PhraseInstance> phrase, int32 position)
{
    phrase->position = position;
    phrase->track = track;
    // release() ends the unique_ptr's ownership before the pointer goes into the track's list, so
    // the instance is not destroyed when this function returns. Position and track are filled in
    // first, and the caller gets a non-owning pointer.
    PhraseInstance* placed = phrase.release();
    track->phrases.Add(placed);
    return placed;
}

} // namespace

// Runs each case through both entry points: RegenerateIfDirty fills the base notes, Regenerate the
// working notes. They differ in two ways checked here: only Regenerate clears RenderDeferred, and
// a request without a generator leaves the working notes alone while the base notes are still
// copied.
TEST(PhraseRegeneration, PlainAndGeneratedPhrases)
{
    struct Case {
        const char* what;
        uint32 flags;
        bool withGenerator;
        std::vector<Note> working;
        std::vector<Note> base;
        uint32 flagsAfter;
    };
    const uint32 generator = PhraseDefFlags::Generator;
    const uint32 needs = PhraseDefFlags::NeedsRegeneration;
    const uint32 requested = PhraseDefFlags::GenerationRequested;
    const uint32 deferred = PhraseDefFlags::RenderDeferred;
    const std::vector<Note> ownNotes = {{0, 64, 50}, {256, 64, 52}};
    const std::vector<Note> generated = {{128, 64, kGeneratedNote}};
    // A value that occurs in no definition, so a list that was never written to can be told from
    // one that was copied or generated.
    const std::vector<Note> untouched = {{5, 5, 5}};
    const std::vector<Case> cases = {
        {"a plain phrase keeps the notes before its length", 0, false, ownNotes, ownNotes, 0},
        {"a generator without the flag only copies", generator, true, ownNotes, ownNotes, generator},
        {"asked for: generated", generator | needs | deferred, true, generated, generated, generator},
        {"the other request bit generates too and stays", generator | requested, true, generated, generated,
            generator | requested},
        // The base notes are copied all the same: a generated phrase's base notes are what the editor shows.
        {"asked for without a generator: nothing at all", generator | needs, false, untouched, ownNotes,
            generator | needs},
    };
    for (const Case& c : cases) {
        for (bool base : {false, true}) {
            // Built anew for each run, since a run changes the flags and the notes. A shared
            // instance would enter the second run with its request already cleared.
            PhraseInstance phrase(nullptr);
            phrase.def.length = 1024;
            phrase.resizedLength = 1024;
            phrase.def.flags = c.flags;
            if (c.withGenerator)
                phrase.def.generator = controllerWith(generateOnRhythm);
            // The event at the list's length goes.
            phrase.def.notes = listOf(1024, {{0, 64, 50}, {256, 64, 52}, {1024, 64, 54}});
            phrase.workingNotes = listOf(1024, untouched);
            phrase.baseNotes = listOf(1024, untouched);
            if (base) {
                phrase.RegenerateIfDirty(nullptr);
                EXPECT_EQ(notesOf(phrase.baseNotes), c.base) << c.what << " (base notes)";
                // Base notes carry -1000 in note_rendered after the copy, so a value left over
                // from an earlier rendering cannot pass for a current one.
                for (const PhraseNoteEvent& event : phrase.baseNotes.events) {
                    EXPECT_EQ(event.note_rendered, -1000) << c.what;
                }
                EXPECT_EQ(phrase.noteRanges[0].highest, -256) << c.what;
                // Only Regenerate clears the deferred render.
                EXPECT_EQ(phrase.def.flags, c.flagsAfter | (c.flags & deferred)) << c.what << " (base notes)";
            } else {
                phrase.Regenerate(nullptr);
                EXPECT_EQ(notesOf(phrase.workingNotes), c.working) << c.what;
                // Range 1 goes with the working notes, range 0 with the base notes. The reset
                // range is inverted, lowest 256 above highest -256, and so covers no note.
                EXPECT_EQ(phrase.noteRanges[1].highest, -256) << c.what;
                EXPECT_EQ(phrase.noteRanges[1].lowest, 256) << c.what;
                EXPECT_EQ(phrase.def.flags, c.flagsAfter) << c.what;
            }
        }
    }
}

// Fitting happens between the two generators: the rhythm is made at its own length, fitted to the
// phrase, and only then handed to the note generator. The two entry points fit differently when it
// comes to the rhythm's list length.
TEST(PhraseRegeneration, RhythmFittedToThePhrase)
{
    struct Case {
        const char* what;
        int32 rhythmLength;
        bool stretch;
        bool base;
        std::vector<Note> rhythm;
        int32 rhythmListLength;
    };
    // From 512 to 1024 ticks stretching doubles everything: start 256 becomes 512 and length 128
    // becomes 256. Repeating adds a copy moved by 512, giving starts 512 and 768. In the 2048
    // cases both notes lie before 1024 anyway, so only the list length shows whether the rhythm
    // was cut.
    const std::vector<Case> cases = {
        {"stretched to the phrase", 512, true, false, {{0, 256, 60}, {512, 256, 60}}, 1024},
        {"repeated up to the phrase", 512, false, false, {{0, 128, 60}, {256, 128, 60}, {512, 128, 60}, {768, 128, 60}},
            1024},
        {"stretched for the base notes, its list length kept", 512, true, true, {{0, 256, 60}, {512, 256, 60}}, 512},
        {"a longer rhythm cut to the phrase", 2048, false, false, {{0, 128, 60}, {256, 128, 60}}, 1024},
        {"a longer rhythm left for the base notes", 2048, false, true, {{0, 128, 60}, {256, 128, 60}}, 2048},
    };
    for (const Case& c : cases) {
        std::unique_ptr<PhraseInstance> phrase = generatedPhrase(1024, PhraseDefFlags::NeedsRegeneration, true);
        PhraseController& rhythm = *phrase->def.rhythmGenerator;
        rhythm.patternLength = c.rhythmLength;
        rhythm.stretchToFit = c.stretch ? 1 : 0;
        rhythm.flags = PhraseControllerFlags::RegenerateRhythm;
        if (c.base)
            phrase->RegenerateIfDirty(nullptr);
        else
            phrase->Regenerate(nullptr);
        EXPECT_EQ(notesOf(phrase->def.rhythmNotes), c.rhythm) << c.what;
        EXPECT_EQ(phrase->def.rhythmNotes.len, c.rhythmListLength) << c.what;
        // The override records the rhythm's length as generated, not as fitted: it is 512 even
        // where the list has become 1024 long.
        EXPECT_EQ(rhythm.patternLengthOverride, c.rhythmLength) << c.what;
        // Only Regenerate uses up the request. RegenerateIfDirty leaves the flag standing, so
        // refreshing the base notes does not take a pending rhythm away from the next rendering.
        EXPECT_EQ((rhythm.flags & PhraseControllerFlags::RegenerateRhythm) != 0, c.base) << c.what;
        // The expected notes have the fitted starts and lengths, which holds only if the generator
        // ran after the fitting.
        std::vector<Note> generated;
        for (const auto& [start, length, note] : c.rhythm)
            generated.emplace_back(start, length, kGeneratedNote);
        EXPECT_EQ(notesOf(c.base ? phrase->baseNotes : phrase->workingNotes), generated) << c.what;
    }

    // With both fit values set the repetitions are varied, drawn from the controller's state.
    std::unique_ptr<PhraseInstance> phrase = generatedPhrase(4096, PhraseDefFlags::NeedsRegeneration, true);
    PhraseController& rhythm = *phrase->def.rhythmGenerator;
    rhythm.fitParam1 = 0x04030201;
    rhythm.fitParam2 = 0x1234;
    rhythm.random = {0x1111, 0x2222};
    PhraseNoteList expected = listOf(512, {{0, 128, 60}, {256, 128, 60}});
    // A copy, because Fit gets a pointer to the state it draws from. Working out the expectation
    // on the controller's own state could change the state Regenerate is to start from, and the
    // two results would no longer match.
    rnd_context random = rhythm.random;
    expected.Fit(512, 4096, rhythm.fitParam1, rhythm.fitParam2, &random);
    phrase->Regenerate(nullptr);
    EXPECT_EQ(notesOf(phrase->def.rhythmNotes), notesOf(expected)) << "fitted with the controller's values";

    // The rhythm generator's flag alone makes Regenerate generate.
    std::unique_ptr<PhraseInstance> flagged = generatedPhrase(1024, 0, true);
    flagged->def.rhythmGenerator->flags = PhraseControllerFlags::RegenerateRhythm;
    flagged->Regenerate(nullptr);
    EXPECT_EQ(flagged->workingNotes.CountEvents(), 4);
    flagged->def.notes = listOf(1024, {{0, 64, 50}});
    flagged->Regenerate(nullptr);
    EXPECT_EQ(notesOf(flagged->workingNotes), (std::vector<Note>{{0, 64, 50}})) << "cleared: copied only";
}

// On a percussion track the rhythm replaces the generator's output, with the note set to 60,
// unless the definition's name or the generator's flag exempts the phrase. The name that counts
// here is the definition's, not the controller's. The flag exempts only Regenerate, not the base
// notes.
TEST(PhraseRegeneration, GeneratorsOnADrumTrack)
{
    struct Case {
        const char* what;
        int32 trackKind;
        const char* definitionName;
        uint32 generatorFlags;
        bool base;
        int32 note;
        // The rhythm's list stays 512 ticks long for the base notes.
        int32 count = 4;
    };
    const uint32 percussion = PhraseControllerFlags::PercussionRhythm;
    // The 512 tick rhythm repeated up to 1024 starts at 0, 256, 512 and 768, hence four notes. In
    // the last case the rhythm itself becomes the base notes with its list still 512 long, so the
    // starts 512 and 768 fall outside and two remain. The container also fills base notes, but
    // through its generator, and keeps four.
    const std::vector<Case> cases = {
        {"an instrument track runs the generator", Track::kKindInstrument, "Melody", 0, false, kGeneratedNote},
        {"a drum track plays the rhythm as note 60", Track::kKindPercussion, "Melody", 0, false, 60},
        {"the percussion generator keeps its notes", Track::kKindPercussion, "Percussion Generator", 0, false,
            kGeneratedNote},
        {"a container keeps its notes", Track::kKindPercussion, "Phrase Container", 0, true, kGeneratedNote},
        {"the percussion flag keeps them", Track::kKindPercussion, "Melody", percussion, false, kGeneratedNote},
        {"but not for the base notes", Track::kKindPercussion, "Melody", percussion, true, 60, 2},
    };
    for (const Case& c : cases) {
        Song song;
        Track* track = addTrack(song, c.trackKind);
        PhraseInstance* phrase = placeOn(track, generatedPhrase(1024, PhraseDefFlags::NeedsRegeneration, true), 0);
        phrase->def.name = c.definitionName;
        phrase->def.generator->flags = c.generatorFlags;
        if (c.base)
            phrase->RegenerateIfDirty(nullptr);
        else
            phrase->Regenerate(nullptr);
        const PhraseNoteList& notes = c.base ? phrase->baseNotes : phrase->workingNotes;
        ASSERT_EQ(notes.CountEvents(), c.count) << c.what;
        EXPECT_EQ(notes.events[0].note_index, c.note) << c.what;
    }
}

// A ghost takes either its master's definition notes or the master's rendered notes, depending on
// ghostFollowsSource. Before taking them it must know they are current: on the same track this
// goes by position, on another track by renderedInPass. If they are not, the ghost keeps its own
// notes and is queued.
TEST(PhraseRegeneration, GhostsTakeTheirMastersNotes)
{
    struct Case {
        const char* what;
        int32 follows;
        bool masterOnOtherTrack;
        bool masterTrackRendered;
        int32 ghostPosition;
        std::vector<Note> definition;
        std::vector<Note> working;
        bool deferred;
    };
    const std::vector<Note> masterDefinition = {{0, 64, 60}, {512, 64, 64}};
    // Differs from the definition in pitch, 61 and 65 against 60 and 64, and in an extra note at
    // 256. The result therefore tells which of the two lists the ghost read, and whether the
    // master was refreshed before.
    const std::vector<Note> masterWorking = {{0, 64, 61}, {256, 64, 99}, {512, 64, 65}};
    const std::vector<Note> workingWithoutCopies = {{0, 64, 61}, {512, 64, 65}};
    const std::vector<Note> ghostOwn = {{100, 10, 40}};
    // In the third case the ghost, at -2048, comes before its master at 0, so the master's working
    // notes are not yet those of this rendering. Refreshing rebuilds them from its definition: 61
    // and 65 turn back into 60 and 64 and the note at 256 disappears. In the second case the
    // master lies earlier and its working notes are taken as they are.
    const std::vector<Case> cases = {
        {"following its source: the source's notes", 1, false, false, 2048, masterDefinition, masterDefinition, false},
        {"not following: the rendered notes without the added copies", 0, false, false, 2048, masterWorking,
            workingWithoutCopies, false},
        {"before its master on the track: the master is refreshed first", 0, false, false, -2048, masterDefinition,
            masterDefinition, false},
        {"the master's track not rendered yet: deferred", 1, true, false, 2048, ghostOwn, ghostOwn, true},
        {"the master's track rendered: taken", 1, true, true, 2048, masterDefinition, masterDefinition, false},
    };
    for (const Case& c : cases) {
        Song song;
        Track* ghostTrack = addTrack(song, Track::kKindInstrument);
        Track* masterTrack = c.masterOnOtherTrack ? addTrack(song, Track::kKindInstrument) : ghostTrack;
        masterTrack->renderedInPass = c.masterTrackRendered;
        PhraseInstance* master = placeOn(masterTrack, std::make_unique<PhraseInstance>(nullptr), 0);
        master->def.notes = listOf(1024, masterDefinition);
        master->workingNotes = listOf(1024, masterWorking);
        // Marks the note at 256 as an added copy. The ghost's definition keeps it with its flag,
        // and it is left out only on the way into the working notes.
        master->workingNotes.events[1].flags |= NOTE_REMOVE;
        // Any value but 1.0 serves here: the ghost must not inherit the master's expr, and both of
        // its lists are checked for 1.0 below.
        for (PhraseNoteEvent& event : master->workingNotes.events)
            event.expr = 0.5f;
        master->def.curves = std::make_unique<MIDICCCurveSet>();
        master->def.curves->AddCurve(7, 1, false, -1)->InsertPoint(0, 64, 0, 0, false);
        PhraseInstance* ghost = placeOn(ghostTrack, std::make_unique<PhraseInstance>(nullptr), c.ghostPosition);
        ghost->ghostOf = master;
        ghost->ghostFollowsSource = c.follows;
        ghost->def.notes = listOf(1024, ghostOwn);
        ghost->workingNotes = listOf(1024, ghostOwn);

        // Only the ghost is called. Whatever happens to the master has to come from the ghost's
        // own call.
        ghost->Regenerate(nullptr);
        std::vector<Note> definition = notesOf(ghost->def.notes);
        if (c.follows == 0 && !c.deferred && c.ghostPosition > 0) {
            EXPECT_TRUE(ghost->def.notes.events[1].flags & NOTE_REMOVE) << c.what << ": the definition keeps them";
        }
        EXPECT_EQ(definition, c.definition) << c.what;
        EXPECT_EQ(notesOf(ghost->workingNotes), c.working) << c.what;
        // The ghost waits in the list of its own track, not in that of its master's track.
        EXPECT_EQ(ghostTrack->pendingPhrases.Count(), c.deferred ? 1 : 0) << c.what;
        if (!c.deferred) {
            ASSERT_NE(ghost->def.curves, nullptr) << c.what;
            // Curves are owned through a unique_ptr, so the ghost needs a set of its own. Sharing
            // the pointer would destroy the set twice.
            EXPECT_NE(ghost->def.curves.get(), master->def.curves.get()) << c.what << ": a copy";
            for (const PhraseNoteEvent& event : ghost->workingNotes.events) {
                EXPECT_EQ(event.expr, 1.0f) << c.what;
            }
            for (const PhraseNoteEvent& event : ghost->def.notes.events) {
                EXPECT_EQ(event.expr, 1.0f) << c.what;
            }
        }
    }

    // A master without curves leaves the ghost without any.
    PhraseInstance master(nullptr);
    // Neither instance has a track here, and the ghost is still served at once. Its old curves
    // must go too: taking over means matching the master, including what the master lacks.
    PhraseInstance ghost(nullptr);
    ghost.ghostOf = &master;
    ghost.def.curves = std::make_unique<MIDICCCurveSet>();
    ghost.def.curves->AddCurve(7, 1, false, -1)->InsertPoint(0, 64, 0, 0, false);
    ghost.Regenerate(nullptr);
    EXPECT_EQ(ghost.def.curves, nullptr);
}

// For base notes RegenerateIfDirty walks from ghost to master and refreshes masters that come
// later first. The cases check how far that walk goes and that it ends when the ghosts form a
// loop.
TEST(PhraseRegeneration, GhostChainsOfBaseNotes)
{
    struct Case {
        const char* what;
        std::vector<int32> positions;
        // Of each instance: the index of its master, -1 for none.
        std::vector<int32> masters;
        // Of each instance's base notes afterwards: the note of its single event.
        std::vector<int32> notes;
    };
    // In the chain, instance 0 leads to 1 and 1 to 2; the plain phrase 2 copies its note 62, which
    // then passes back to 1 and 0. With the master at 100 and the ghost at 300, the master keeps
    // its old 0 instead of taking 61, and the ghost gets that 0. In the loops no instance is
    // plain, so no definition note can enter and the 0 held before merely goes round.
    const std::vector<Case> cases = {
        {"a chain ending in a plain phrase, masters later", {0, 100, 200}, {1, 2, -1}, {62, 62, 62}},
        {"a master before its ghost is not run again", {300, 100}, {1, -1}, {0, 0}},
        {"two ghosts of each other at one place", {0, 0}, {1, 0}, {0, 0}},
        {"a ghost of itself", {0}, {0}, {0}},
        {"a loop of three", {0, 0, 0}, {1, 2, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<PhraseInstance>> phrases;
        for (size_t i = 0; i < c.positions.size(); ++i) {
            phrases.push_back(std::make_unique<PhraseInstance>(nullptr));
            phrases.back()->position = c.positions[i];
            // Each definition has a different note, 60 plus the index, so the result names the
            // instance it came from.
            phrases.back()->def.notes = listOf(1024, {{0, 64, 60 + int32(i)}});
            // What each held before: note 0.
            phrases.back()->baseNotes = listOf(1024, {{0, 64, 0}});
        }
        // Linked in a second pass because a master may have a higher index than its ghost. The
        // instances are held by pointer, so the vector's growth has not moved them.
        for (size_t i = 0; i < c.masters.size(); ++i) {
            if (c.masters[i] >= 0)
                phrases[i]->ghostOf = phrases[size_t(c.masters[i])].get();
        }
        phrases[0]->RegenerateIfDirty(nullptr);
        for (size_t i = 0; i < c.notes.size(); ++i) {
            ASSERT_EQ(phrases[i]->baseNotes.CountEvents(), 1) << c.what;
            EXPECT_EQ(phrases[i]->baseNotes.events[0].note_index, c.notes[i]) << c.what << ", instance " << i;
        }
        // Regenerate never walks the chain: it ends as well.
        phrases[0]->Regenerate(nullptr);
    }
}

// A length of -1 in a plain phrase is replaced in the base notes by the distance to the next later
// start further down the list, or to the list's end if there is none. The definition keeps its -1,
// so the length is worked out again after the notes are edited.
TEST(PhraseRegeneration, NotesOfNoLengthLastToTheNextOnset)
{
    struct Case {
        const char* what;
        int32 listLength;
        std::vector<Note> notes;
        std::vector<int32> lengths;
    };
    // Notes starting together do not end each other, so the chord lasts 512 - 0 = 512. The note at
    // 200 skips the 700 listed before it and ends at 300, giving 100. The note at 800 ends at the
    // list's end, 1024 - 800 = 224, not at 2000, and the event at 2000 is dropped. In the last
    // case the search starts again from the list's end: 1024 - 600 = 424.
    const std::vector<Case> cases = {
        {"a chord lasts to the next onset", 1024, {{0, -1, 60}, {0, -1, 64}, {0, -1, 67}, {512, 100, 60}},
            {512, 512, 512, 100}},
        {"the last one to the list's end", 1024, {{0, 100, 60}, {900, -1, 62}}, {100, 124}},
        {"a later start listed before it does not count", 1024, {{700, 10, 60}, {200, -1, 62}, {300, 10, 64}},
            {10, 100, 10}},
        {"a start past the list's end does not lengthen it", 1024, {{800, -1, 60}, {2000, 10, 62}}, {224}},
        {"each seeded afresh", 1024, {{0, -1, 60}, {100, 10, 62}, {600, -1, 64}}, {100, 10, 424}},
    };
    for (const Case& c : cases) {
        PhraseInstance phrase(nullptr);
        phrase.def.notes = listOf(c.listLength, c.notes);
        phrase.RegenerateIfDirty(nullptr);
        std::vector<int32> lengths;
        for (const PhraseNoteEvent& event : phrase.baseNotes.events)
            lengths.push_back(event.length);
        EXPECT_EQ(lengths, c.lengths) << c.what;
        EXPECT_EQ(phrase.def.notes.events[0].length, std::get<1>(c.notes[0])) << c.what << ": the definition stays";
    }
    // A generated phrase's notes keep their lengths.
    std::unique_ptr<PhraseInstance> generated = generatedPhrase(1024, 0, false);
    generated->def.notes = listOf(1024, {{0, -1, 60}, {512, 10, 62}});
    generated->RegenerateIfDirty(nullptr);
    EXPECT_EQ(generated->baseNotes.events[0].length, -1);
}

// SetDirty makes the edited base notes the definition's notes. For a plain phrase it then fits the
// instance around them; for a generated one it leaves length and position alone and sets
// RenderDeferred.
TEST(PhraseRegeneration, CommittingEditedBaseNotes)
{
    struct Case {
        const char* what;
        bool generator;
        int32 fitOption;
        std::vector<Note> base;
        int32 baseLength;
        std::vector<Note> notesAfter;
        int32 lengthAfter;
        int32 positionAfter;
    };
    const int32 lengthOnly = PhraseInstance::DirtyFit::LengthOnly;
    const int32 early = PhraseInstance::DirtyFit::AllowEarlyNotes;
    // Full fitting keeps the notes at their place in the song. In the first case the start moves
    // from 1000 to 1256 and the note from 300 to 44, and 1256 + 44 is still 1300; the notes now
    // end at 844, rounded up to 1024. In the second, 744 + 156 equals 1000 - 100, and the end at
    // 466 becomes 512. Length only never moves anything: with early notes allowed, 1024 grows by
    // 256 to 1280.
    const std::vector<Case> cases = {
        {"notes from 300 to 1100 fitted: moved back by a quarter", false, 0, {{300, 100, 60}, {1000, 100, 62}}, 2048,
            {{44, 100, 60}, {744, 100, 62}}, 1024, 1256},
        {"notes before 0: moved forward", false, 0, {{-100, 50, 60}, {200, 10, 62}}, 1024, {{156, 50, 60}, {456, 10, 62}},
            512, 744},
        {"length only: the list's length", false, lengthOnly, {{300, 100, 60}}, 1536, {{300, 100, 60}}, 1536, 1000},
        {"length only with early notes: grown to reach them", false, lengthOnly | early, {{-100, 50, 60}}, 1024,
            {{-100, 50, 60}}, 1280, 1000},
        {"length only, early notes not allowed", false, lengthOnly, {{-100, 50, 60}}, 1024, {{-100, 50, 60}}, 1024, 1000},
        {"no notes: nothing fitted", false, 0, {}, 700, {}, 4096, 1000},
        {"a generated phrase: deferred, not fitted", true, 0, {{300, 100, 60}}, 2048, {{300, 100, 60}}, 4096, 1000},
    };
    for (const Case& c : cases) {
        std::unique_ptr<PhraseInstance> phrase = c.generator ? generatedPhrase(4096, 0, false)
                                                             : std::make_unique<PhraseInstance>(nullptr);
        phrase->def.length = 4096;
        phrase->resizedLength = 4096;
        // Nonzero on purpose, so that the reset to 0 by the fitting can be seen.
        phrase->extent = 5000;
        phrase->position = 1000;
        phrase->baseNotes = listOf(c.baseLength, c.base);
        phrase->SetDirty(c.fitOption);
        EXPECT_EQ(notesOf(phrase->def.notes), c.notesAfter) << c.what;
        EXPECT_EQ(notesOf(phrase->baseNotes), c.notesAfter) << c.what;
        EXPECT_EQ(phrase->def.length, c.lengthAfter) << c.what;
        EXPECT_EQ(phrase->resizedLength, c.lengthAfter) << c.what;
        EXPECT_EQ(phrase->position, c.positionAfter) << c.what;
        EXPECT_EQ((phrase->def.flags & PhraseDefFlags::RenderDeferred) != 0, c.generator) << c.what;
        // An empty list is left out because nothing is fitted then: the phrase stays 4096 long
        // although the empty list is only 700.
        if (!c.generator && !c.base.empty()) {
            EXPECT_EQ(phrase->extent, 0) << c.what;
            EXPECT_EQ(phrase->def.notes.len, c.lengthAfter) << c.what;
        }
    }
}

// CommitEdits turns rendered notes into fixed ones, and GenerateRhythmNotes writes the bare rhythm
// as notes. Both replace a definition's notes, so each is checked with a case where the notes have
// to stay.
TEST(PhraseRegeneration, FreezingAndRhythmNotes)
{
    // Edited rendered notes become the notes; the history goes; the generator goes.
    std::unique_ptr<PhraseInstance> edited = generatedPhrase(1024, 0x4000 | 0x8000, true);
    edited->workingNotes = listOf(1024, {{10, 10, 70}});
    // Puts an entry into the history, without which the later check for an empty one would prove
    // nothing.
    edited->AppendDefinitionToHistory();
    edited->CommitEdits();
    EXPECT_EQ(notesOf(edited->def.notes), (std::vector<Note>{{10, 10, 70}}));
    EXPECT_EQ(edited->def.flags & (PhraseDefFlags::NotesEdited | PhraseDefFlags::Generator), 0u);
    EXPECT_EQ(edited->history.Count(), 0);
    EXPECT_EQ(edited->def.generator, nullptr);

    std::unique_ptr<PhraseInstance> unedited = generatedPhrase(1024, 0x8000, false);
    unedited->workingNotes = listOf(1024, {{10, 10, 70}});
    unedited->CommitEdits();
    EXPECT_EQ(notesOf(unedited->def.notes), (std::vector<Note>{{0, 64, 50}})) << "without bit 0x4000 the notes stay";

    // The rhythm alone, into the own definition or into another one.
    std::unique_ptr<PhraseInstance> rhythmic = generatedPhrase(1024, 0, true);
    PhraseDef target;
    rhythmic->GenerateRhythmNotes(nullptr, &target, false);
    // Two notes, not four: the rhythm is written as generated and is not fitted to the phrase's
    // 1024 ticks.
    EXPECT_EQ(notesOf(target.notes), (std::vector<Note>{{0, 128, 60}, {256, 128, 60}}));
    ASSERT_NE(target.generator, nullptr) << "the target is a copy with the controllers";
    // The target gets controllers of its own, so changing or destroying one definition leaves the
    // other's generator intact.
    EXPECT_NE(target.generator.get(), rhythmic->def.generator.get());
    EXPECT_EQ(notesOf(rhythmic->def.notes), (std::vector<Note>{{0, 64, 50}})) << "the own notes stay";
    EXPECT_EQ(rhythmic->def.rhythmGenerator->patternLengthOverride, 512);
    // Without a target the result goes into the instance's own definition, and here the own notes
    // are replaced.
    rhythmic->GenerateRhythmNotes(nullptr, nullptr, false);
    EXPECT_EQ(notesOf(rhythmic->def.notes), (std::vector<Note>{{0, 128, 60}, {256, 128, 60}}));

    std::unique_ptr<PhraseInstance> plain = std::make_unique<PhraseInstance>(nullptr);
    plain->def.notes = listOf(1024, {{0, 64, 50}});
    plain->GenerateRhythmNotes(nullptr, nullptr, true);
    EXPECT_EQ(notesOf(plain->def.notes), (std::vector<Note>{{0, 64, 50}})) << "no rhythm generator: nothing";
    plain->CopyDefinitionNotes();
    EXPECT_EQ(notesOf(plain->baseNotes), (std::vector<Note>{{0, 64, 50}}));
}

// The word holds the settings in its lower 24 bits, with the number of occasions to skip from bit
// 16, and a running counter in the top 8 bits. Only occasions of the chosen kind, loop end or
// STOP, move the counter.
TEST(PhraseRegeneration, AutomaticRegenerationCountsOccasions)
{
    using AR = PhraseInstance::AutoRegeneration;
    struct Case {
        const char* what;
        uint32 word;
        bool generator;
        std::vector<bool> occasions;
        std::vector<bool> results;
        uint32 counterAfter;
    };
    const uint32 skipTwo = 2u << 16;
    // With two to skip, the counter goes 1, 2, then back to 0 as the third loop end regenerates,
    // and the fourth leaves it at 1. The plain phrase skips one: its counter goes 1, 0, 1, so it
    // wraps in the same way although the result stays false.
    const std::vector<Case> cases = {
        {"every third loop end", AR::Enabled | skipTwo, true, {true, true, true, true}, {false, false, true, false}, 1},
        {"STOP never counts at loop ends", AR::Enabled | skipTwo, true, {false, false, false, false},
            {false, false, false, false}, 0},
        {"for STOP: only STOP", AR::Enabled | AR::AtStop, true, {true, false, true, false}, {false, true, false, true}, 0},
        {"switched off", skipTwo, true, {true, true, true}, {false, false, false}, 0},
        {"a plain phrase counts but never regenerates", AR::Enabled | (1u << 16), false, {true, true, true},
            {false, false, false}, 1},
    };
    for (const Case& c : cases) {
        std::unique_ptr<PhraseInstance> phrase = c.generator ? generatedPhrase(1024, 0, true)
                                                             : std::make_unique<PhraseInstance>(nullptr);
        phrase->autoRegeneration = c.word;
        std::vector<bool> results;
        for (bool atLoopEnd : c.occasions)
            results.push_back(phrase->StepAutoRegeneration(atLoopEnd));
        EXPECT_EQ(results, c.results) << c.what;
        EXPECT_EQ(phrase->autoRegeneration >> 24, c.counterAfter) << c.what;
        // Guards the settings against the counter: stepping must not spill into the lower bits.
        EXPECT_EQ(phrase->autoRegeneration & 0xFFFFFF, c.word & 0xFFFFFF) << c.what;
        if (c.generator) {
            const bool regenerated = std::find(c.results.begin(), c.results.end(), true) != c.results.end();
            // These phrases have no track, and after a step that returned true the request is
            // still set in the definition. A step that only counted must not set it.
            EXPECT_EQ((phrase->def.flags & PhraseDefFlags::NeedsRegeneration) != 0, regenerated) << c.what;
        }
    }
}

// Each step that regenerates gives the controllers' parameters new random states, unless a keep
// bit or being a ghost prevents it, and stores states in the history if the word asks for it.
// KeepShape protects the note generator, KeepRhythm the rhythm generator, each without affecting
// the other.
TEST(PhraseRegeneration, AutomaticRegenerationReseedsAndKeepsStates)
{
    using AR = PhraseInstance::AutoRegeneration;
    struct Case {
        const char* what;
        uint32 word;
        bool ghost;
        bool generatorReseeded;
        bool rhythmReseeded;
        // History entries after each of three regenerations.
        std::vector<int32> history;
    };
    const uint32 keepTwo = 2u << 3;
    // Keeping two gives history counts of 2, 3 and 3. The first step stores the state before it
    // and the new one, the second adds another, and from then on the limit of two past states plus
    // the current one holds.
    const std::vector<Case> cases = {
        {"both reseeded, nothing kept", AR::Enabled, false, true, true, {0, 0, 0}},
        {"the shape kept", AR::Enabled | AR::KeepShape, false, false, true, {0, 0, 0}},
        {"the rhythm kept", AR::Enabled | AR::KeepRhythm, false, true, false, {0, 0, 0}},
        {"a ghost is not reseeded", AR::Enabled, true, false, false, {0, 0, 0}},
        {"two past states and the current one", AR::Enabled | keepTwo, false, true, true, {2, 3, 3}},
    };
    for (const Case& c : cases) {
        Song song;
        Track* track = addTrack(song, Track::kKindInstrument);
        track->dirty = false;
        PhraseInstance master(nullptr);
        PhraseInstance* phrase = placeOn(track, generatedPhrase(1024, 0, true), 0);
        if (c.ghost)
            phrase->ghostOf = &master;
        phrase->autoRegeneration = c.word;
        PhraseController& generator = *phrase->def.generator;
        PhraseController& rhythm = *phrase->def.rhythmGenerator;
        // A known starting state: s0 is 1 until the parameter is reseeded, so comparing it with 1
        // afterwards shows whether that happened.
        generator.AddParam(-1)->random = {1, 2};
        rhythm.AddParam(-1)->random = {1, 2};
        std::vector<int32> history;
        for (int round = 0; round < 3; ++round) {
            EXPECT_TRUE(phrase->StepAutoRegeneration(true)) << c.what;
            history.push_back(phrase->history.Count());
        }
        EXPECT_EQ(generator.params[0].random.s0 != 1, c.generatorReseeded) << c.what;
        EXPECT_EQ(rhythm.params[0].random.s0 != 1, c.rhythmReseeded) << c.what;
        EXPECT_EQ(history, c.history) << c.what;
        EXPECT_FALSE(track->dirty) << c.what << ": the track is rendered again";
    }

    // A "Motive Generator" builds a new melody over the phrase's length.
    std::unique_ptr<PhraseInstance> motive = generatedPhrase(2048, 0, false);
    // The controller's name selects this path, so it has to be the constant; the default name from
    // controllerWith would not do. The melody settings must exist as well, since the result is
    // read from them.
    motive->def.generator->name = kMotiveGeneratorName;
    motive->def.generator->melodySettings = std::make_unique<MelodyEditorSettings>();
    motive->autoRegeneration = AR::Enabled;
    EXPECT_TRUE(motive->StepAutoRegeneration(true));
    EXPECT_EQ(motive->def.generator->melodySettings->GetTotalLength(), 2048);
}

// Called on a selected phrase, the switch also reaches the other selected phrase on the track;
// called on an unselected one, it changes that phrase alone.
TEST(PhraseRegeneration, AutomaticRegenerationSwitchOnTheSelection)
{
    Song song;
    Track* track = addTrack(song, Track::kKindInstrument);
    PhraseInstance* first = placeOn(track, std::make_unique<PhraseInstance>(nullptr), 0);
    PhraseInstance* second = placeOn(track, std::make_unique<PhraseInstance>(nullptr), 1024);
    PhraseInstance* unselected = placeOn(track, std::make_unique<PhraseInstance>(nullptr), 2048);
    first->selected = 1;
    second->selected = 1;
    track->dirty = false;
    first->SetAutoRegeneration(true);
    EXPECT_EQ(first->autoRegeneration, PhraseInstance::AutoRegeneration::Enabled);
    EXPECT_EQ(second->autoRegeneration, PhraseInstance::AutoRegeneration::Enabled);
    EXPECT_EQ(unselected->autoRegeneration, 0u);
    EXPECT_TRUE(track->dirty);
    // With every low bit set, 0xFF turning into 0x7F shows that switching off clears just the bit
    // 0x80 and keeps the other settings for when it is switched on again.
    unselected->autoRegeneration = 0xFF;
    unselected->SetAutoRegeneration(false);
    EXPECT_EQ(unselected->autoRegeneration, 0x7Fu) << "only this one";
    EXPECT_EQ(first->autoRegeneration, PhraseInstance::AutoRegeneration::Enabled);
}

TEST(PhraseRegeneration, WithoutAContextTheHarmonyEndsAQuarterBeforeTheEnd)
{
    struct Case {
        int32 position;
        int32 length;
        int32 endTick;
    };
    // Half a quarter (128 ticks) before the end; a phrase shorter than that ends at its start.
    const std::vector<Case> cases = {
        {0, 1024, 896},
        {2048, 512, 2432},
        {-256, 512, 128},
        {300, 128, 300},
        {300, 64, 300},
        {300, 0, 300},
    };
    for (const Case& c : cases) {
        PhraseInstance phrase(nullptr);
        phrase.position = c.position;
        phrase.resizedLength = c.length;
        EXPECT_EQ(phrase.RegenerationEndTick(), c.endTick) << c.position << "+" << c.length;
    }
    // The definition's length stands for an instance without one of its own.
    PhraseInstance phrase(nullptr);
    // Zero means no length of its own. The result is 2048 - 128 = 1920, with the position left at
    // its initial 0.
    phrase.resizedLength = 0;
    phrase.def.length = 2048;
    EXPECT_EQ(phrase.RegenerationEndTick(), 1920);
}
