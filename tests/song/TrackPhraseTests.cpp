// What tracks and songs hold of the phrase layer: the song's "Global Phrase Envelope", the
// track's own envelope by kind with its copy, backup and clearing, the phrase list with its
// selection and dump, the transposition of a "Transpose" controller, resetting articulations,
// and automation marks over the controllers' slots.
#include "music/song/track/Track.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "music/phrases/variations/BuiltinVariations.h"
#include "music/song/Song.h"

namespace {

using Param = PhraseController::Param;

// A "Transpose" controller with the two keys at the values (automated when asked).
PhraseController* transposeController(float semitones, float octaves, bool automated = false)
{
    auto* controller = new PhraseController;
    controller->name = "Transpose";
    Param* first = controller->AddParam(-1);
    first->key = "Transpose";
    first->flags = Param::kFixed;
    first->value = semitones;
    Param* second = controller->AddParam(-1);
    second->key = "Octave Transpose";
    second->flags = Param::kFixed;
    second->value = octaves;
    if (automated) {
        first->SetAutomated(true);
        first->curve.points[0].value = semitones;
        first->curve.InsertPoint(1024, 30, 1, 0, false);
    }
    return controller;
}

// The variation library's own "Transpose", its semitone and octave slots set.
PhraseController* builtInTranspose(float semitones, float octaves)
{
    PhraseController* controller = CreateTransposeController();
    controller->params[0].value = semitones;
    controller->params[1].value = octaves;
    return controller;
}

PhraseInstance* placed(Track& track, int32 position, bool selected)
{
    auto* phrase = new PhraseInstance(nullptr);
    phrase->position = position;
    phrase->selected = selected ? 1 : 0;
    phrase->track = &track;
    track.phrases.Add(phrase);
    return phrase;
}

} // namespace

TEST(TrackPhrases, TheSongsEnvelopeStartsAt72)
{
    Song song;
    const PhraseController& envelope = song.envelope;
    EXPECT_EQ(envelope.name, PString("Global Phrase Envelope"));
    ASSERT_EQ(envelope.CountParams(), 1);
    EXPECT_TRUE(envelope.params[0].key.IsEmpty());
    EXPECT_EQ(envelope.params[0].label, PString("Envelope Segments"));
    EXPECT_EQ(envelope.params[0].flags, 0u);
    ASSERT_EQ(envelope.CountParamCurvePoints(0), 1);
    bool automated = false;
    EXPECT_FLOAT_EQ(envelope.GetParamValue(0, 0, &automated), 72.0f);
    EXPECT_TRUE(automated);
    EXPECT_FLOAT_EQ(envelope.GetParamValue(0, 100000), 72.0f);
}

TEST(TrackPhrases, TheTracksEnvelopeByKind)
{
    struct Case {
        int32 kind;
        bool hasEnvelope;
    };
    const std::vector<Case> cases = {{Track::kKindInstrument, true}, {Track::kKindPercussion, true},
        {Track::kKindChordRoot, true}, {Track::kKindAudio, false}, {Track::kKindFolder, false},
        {Track::kKindRhythm, true}, {Track::kKindGuitar, true}};
    for (const Case& c : cases) {
        const Track track(c.kind, 1, nullptr, nullptr, false);
        if (!c.hasEnvelope) {
            EXPECT_EQ(track.envelope.CountParams(), 0) << c.kind;
            EXPECT_TRUE(track.envelope.name.IsEmpty()) << c.kind;
            continue;
        }
        EXPECT_EQ(track.envelope.name, PString("Track Phrase Envelope")) << c.kind;
        ASSERT_EQ(track.envelope.CountParams(), 1) << c.kind;
        EXPECT_EQ(track.envelope.params[0].key, PString("Envelope Segments")) << c.kind;
        EXPECT_TRUE(track.envelope.params[0].label.IsEmpty()) << c.kind;
        EXPECT_EQ(track.envelope.params[0].flags, 0u) << c.kind;
        EXPECT_EQ(track.envelope.CountParamCurvePoints(0), 0) << c.kind;
        EXPECT_EQ(track.envelopeBackup.CountParams(), 0) << c.kind;
        EXPECT_FALSE(track.envelopeEnabled) << c.kind;
    }
}

TEST(TrackPhrases, CopyingBackingUpAndClearingTheEnvelope)
{
    Song song;
    auto* track = new Track(Track::kKindInstrument, 0, nullptr, &song, false);
    song.AppendTrack(track);
    track->CopySongController();
    EXPECT_EQ(track->envelope.name, PString("Global Phrase Envelope"));
    EXPECT_FLOAT_EQ(track->envelope.GetParamValue(0, 0), 72.0f);

    // Backup and restore only while the envelope is in use.
    track->BackupEnvelope();
    EXPECT_EQ(track->envelopeBackup.CountParams(), 0);
    track->SetEnvelopeEnabled(true);
    track->BackupEnvelope();
    EXPECT_EQ(track->envelopeBackup.name, PString("Global Phrase Envelope"));
    track->envelope.SetParamCurveValue(0, 512, 10.0f);
    track->RestoreEnvelope();
    EXPECT_EQ(track->envelope.CountParamCurvePoints(0), 1);
    track->envelope.SetParamCurveValue(0, 512, 10.0f);
    track->SetEnvelopeEnabled(false);
    track->RestoreEnvelope();
    EXPECT_EQ(track->envelope.CountParamCurvePoints(0), 2);

    track->SetEnvelopeEnabled(true);
    track->ClearEnvelope();
    EXPECT_FALSE(track->envelopeEnabled);
    EXPECT_EQ(track->envelope.CountParamCurvePoints(0), 0);
    EXPECT_EQ(song.envelope.CountParamCurvePoints(0), 1);

    Track alone(Track::kKindInstrument, 1, nullptr, nullptr, false);
    alone.CopySongController();
    EXPECT_EQ(alone.envelope.name, PString("Track Phrase Envelope"));
}

TEST(TrackPhrases, PhrasesSelectionAndDump)
{
    Track track(Track::kKindInstrument, 3, nullptr, nullptr, false);
    PString empty;
    track.Dump(empty);
    EXPECT_TRUE(empty.EndsWith(" 0 phrases:\n"));
    PhraseInstance* first = placed(track, 0, true);
    placed(track, 512, false);
    PhraseInstance* third = placed(track, 1024, true);
    EXPECT_EQ(track.CountPhrases(), 3);
    EXPECT_EQ(track.GetPhrase(2), third);
    EXPECT_EQ(track.GetPhrase(3), nullptr);
    EXPECT_EQ(track.GetPhrase(-1), nullptr);
    const TList<PhraseInstance*> selected = track.ListOfSelectedPhrases();
    ASSERT_EQ(selected.Count(), 2);
    EXPECT_EQ(selected.ItemAt(0), first);
    EXPECT_EQ(selected.ItemAt(1), third);
    TList<PhraseInstance*> out;
    out.Add(nullptr);
    track.GetListOfSelectedPhrases(out);
    EXPECT_EQ(out.Count(), 2);

    PString text;
    track.Dump(text);
    PString expected = PString::Format("Track[%p]  ID=3  FolderID=-1  name=%s  3 phrases:\n", static_cast<void*>(&track),
        track.GetChannelName()->String());
    for (PhraseInstance* phrase : track.phrases) {
        PString line;
        expected.AppendString(phrase->Dump(line));
    }
    EXPECT_EQ(text, expected);
}

TEST(TrackPhrases, ResettingArticulationsEmptiesTheRenderedNotes)
{
    Track track(Track::kKindInstrument, 1, nullptr, nullptr, false);
    PhraseInstance* phrase = placed(track, 0, false);
    phrase->SetControllerSet(4);
    phrase->SetArticulationGroup(5);
    phrase->SetArticulation(6, 0x01020304);
    phrase->workingNotes = PhraseNoteList(768, 256);
    phrase->def.notes = PhraseNoteList(768, 256);
    track.ResetPhraseArticulations();
    EXPECT_EQ(phrase->GetControllerSet(), 0);
    EXPECT_EQ(phrase->GetArticulationGroup(), 0);
    EXPECT_EQ(phrase->GetArticulationId(), 0);
    EXPECT_EQ(phrase->GetArticulationBytes(), 0xFFFFFFFFu);
    EXPECT_TRUE(phrase->workingNotes.IsEmpty());
    EXPECT_EQ(phrase->workingNotes.len, 768);
    EXPECT_EQ(phrase->def.notes.CountEvents(), 3);
}

TEST(TrackPhrases, TheTransposeControllersSemitones)
{
    struct Case {
        const char* what;
        std::vector<PhraseController*> controllers;
        int32 expected;
    };
    auto bypassed = [](PhraseController* controller) {
        controller->flags |= PhraseControllerFlags::Bypassed;
        return controller;
    };
    auto renamed = [](PhraseController* controller, int32 slot, const char* key) {
        controller->params[slot].key = key;
        return controller;
    };
    auto oneSlot = [](PhraseController* controller, const char* key) {
        controller->params.SetCount(1);
        controller->params[0].key = key;
        return controller;
    };
    auto swing = [] {
        auto* controller = new PhraseController;
        controller->name = "Swing";
        return controller;
    };
    std::vector<Case> cases;
    cases.push_back({"-1.5 and 1", {transposeController(-1.5f, 1)}, 10});
    cases.push_back({"the built-in Transpose at -1.5 and 1", {builtInTranspose(-1.5f, 1)}, 10});
    cases.push_back({"after another controller", {swing(), transposeController(2, -1)}, -10});
    cases.push_back({"the first not bypassed", {bypassed(transposeController(5, 0)), transposeController(1, 0)}, 1});
    cases.push_back({"only bypassed ones", {bypassed(transposeController(5, 0))}, 0});
    cases.push_back({"the walk ends at a null entry", {swing(), nullptr, transposeController(5, 0)}, 0});
    cases.push_back({"without the semitone key", {renamed(transposeController(5, 2), 0, "Shift")}, 24});
    cases.push_back({"without the octave key", {renamed(transposeController(5, 2), 1, "Octave")}, 5});
    // With one slot the octave key is looked for at index 0, its value read at index 1 (0).
    cases.push_back({"one slot named for octaves", {oneSlot(transposeController(5, 2), "Octave Transpose")}, 0});
    cases.push_back({"values at tick 0", {transposeController(-3.25f, 0, true)}, -4});
    cases.push_back({"none", {}, 0});
    for (const Case& c : cases) {
        Track track(Track::kKindInstrument, 1, nullptr, nullptr, false);
        for (PhraseController* controller : c.controllers)
            track.controllers.Add(controller);
        EXPECT_EQ(track.GetControllerTranspose(), c.expected) << c.what;
    }
}

TEST(TrackPhrases, AutomationMarksOverTheControllersSlots)
{
    Track track(Track::kKindAudio, 1, nullptr, nullptr, false);
    EXPECT_FALSE(track.HasAutomation());
    auto* controller = new PhraseController;
    struct Slot {
        uint32 flags;
        uint32 displayFlags;
    };
    for (const Slot& slot : std::vector<Slot>{{0x00, 0x02}, {0x00, 0x01}, {0x01, 0x02}, {0x40, 0x03}}) {
        Param* added = controller->AddParam(-1);
        added->flags = slot.flags;
        added->displayFlags = slot.displayFlags;
    }
    track.controllers.Add(nullptr);
    track.controllers.Add(controller);
    // The fourth slot is a pattern option: not automation, though its fixed bit is clear.
    EXPECT_TRUE(track.HasAutomation());
    track.SetAutomationMarked(true);
    EXPECT_EQ(controller->params[0].flags, 0x02u);
    EXPECT_EQ(controller->params[1].flags, 0x00u);
    EXPECT_EQ(controller->params[2].flags, 0x01u);
    EXPECT_EQ(controller->params[3].flags, 0x42u);
    EXPECT_TRUE(track.UpdateAutomationMarked());
    track.SetAutomationMarked(false);
    for (const Param& slot : controller->params)
        EXPECT_EQ(slot.flags & Param::kAutomationMark, 0u);
    EXPECT_FALSE(track.UpdateAutomationMarked());
    // A mark on a fixed slot is no automation mark.
    controller->params[2].flags |= Param::kAutomationMark;
    EXPECT_FALSE(track.UpdateAutomationMarked());
    controller->params[0].flags = Param::kFixed;
    controller->params[1].flags = Param::kFixed;
    EXPECT_FALSE(track.HasAutomation());
}
