// The libraries a track record needs while it is read (the shipped General MIDI instrument lists
// and the built-in variations), and a table of tracks built to cover the record's parts.
#pragma once

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/PBuffer.h"
#include "music/instruments/InstrumentDB.h"
#include "music/notes/MIDICCCurveSet.h"
#include "music/phrases/PhraseLookups.h"
#include "music/phrases/VariationDB.h"
#include "music/phrases/variations/BuiltinVariations.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"
#include "tests/support/TempFolder.h"

// Builds tracks with known contents and passes them through the track record in both directions. A
// TrackRecordLibraries object has to be alive first, since tracks take their presets from it and
// the reader looks instruments up by name. A case's build function then fills a track, RecordBytes
// turns it into bytes, and ReadTrackRecord reads those into a fresh track of the same song. The
// values in the table are ones the reader leaves alone, so a second write can be compared byte for
// byte with the first.
inline std::string ShippedInstrumentFolder()
{
    // With the variable unset the path is ./DB/Instruments, so the program must then be run from
    // the source root.
    const char* source = std::getenv("PLIMO_SOURCE_DIR");
    return std::string(source != nullptr ? source : ".") + "/DB/Instruments";
}

// Installed for the fixture's lifetime.
class TrackRecordLibraries {
public:
    TrackRecordLibraries() : instruments(ShippedInstrumentFolder().c_str()), variations(folder.Path().c_str())
    {
        InstrumentDB::SetEngine(&instruments);
        VariationLookup::SetEngine(&variations);
    }
    // The body runs before the members are destroyed, so neither engine pointer is left on a dead
    // object. It sets null instead of the earlier engine, so two of these must not overlap.
    ~TrackRecordLibraries()
    {
        VariationLookup::SetEngine(nullptr);
        InstrumentDB::SetEngine(nullptr);
    }
    // The engines point at this object's own members, and a copy's destructor would clear them
    // while the original is still in use.
    TrackRecordLibraries(const TrackRecordLibraries&) = delete;
    TrackRecordLibraries& operator=(const TrackRecordLibraries&) = delete;

    // Declared ahead of variations because members are built in this order and variations takes
    // its path from the folder.
    testing_support::TempFolder folder;
    InstrumentDB instruments;
    VariationDB variations;
};

// The bytes are copied out because the buffer ends with this call; the position after writing is
// the record's length.
inline std::vector<uint8> RecordBytes(Track& track)
{
    PBuffer out;
    track.WriteRecord(out);
    return std::vector<uint8>(out.Data(), out.Data() + out.Position());
}

// A new track of the kind in the song, read from the bytes: the result and the bytes left.
struct ReadBack {
    Track* track = nullptr;
    // Starts as an error so that a ReadBack nobody filled does not pass for a good read.
    status_t result = P_ERROR;
    int32 left = 0;
};

// The track starts with no preset, so whatever instrument it ends up with comes from the reading.
// It joins the song before it is read and stays there even when the result is an error.
inline ReadBack ReadTrackRecord(Song& song, int32 kind, const std::vector<uint8>& bytes)
{
    ReadBack back;
    back.track = new Track(kind, 0, nullptr, &song, false);
    song.AppendTrack(back.track);
    PBuffer in;
    in.SetView(bytes.data(), int32(bytes.size()));
    back.result = back.track->ReadRecord(in);
    back.left = in.Remaining();
    return back;
}

struct TrackRecordCase {
    const char* name;
    int32 kind;
    std::function<void(Track&, Song&)> build;
};

// Every view option away from its default (viewMode2 below 3: 3 reads back as 2).
inline void SetEveryViewOption(Track& track)
{
    track.mute = true;
    track.solo = true;
    track.automationMarked = true;
    track.midiThru = false;
    track.marked = true;
    track.viewFlag1 = true;
    track.viewFlag2 = false;
    track.viewFlag3 = true;
    // A 3 in viewMode1 or viewMode3 would read back as 1 and break the byte comparison, so both
    // stay below it.
    track.viewMode1 = 2;
    track.viewMode2 = 0;
    track.viewMode3 = 0;
    track.viewBits = 3;
    track.viewFlag4 = true;
    track.viewFlag5 = false;
    track.viewFlag6 = true;
    track.showFlag = false;
    track.ghostFlag = true;
    track.viewValue = 77;
    track.altHeight = 33;
    track.savedHeight = 120;
    track.savedViewOption = 5;
    track.editorViewZoom = 2.5f;
    track.editorViewSetting1 = 3;
    track.editorViewSetting2 = 4;
}

// Adds a source phrase and a ghost of it. The ids are positive and distinct, since the reader
// drops or renumbers some others, and the positions keep the source at index 0 and the ghost at
// index 1 after reading.
inline void AddRecordPhrases(Track& track)
{
    auto* source = new PhraseInstance(nullptr);
    source->id = 11;
    source->position = 0;
    source->SetLength(1024);
    source->def.length = 1024;
    source->def.notes.len = 1024;
    PhraseNoteEvent note;
    note.Init(256, 128, 0, 0, 0, 0);
    source->def.notes.AppendEvent(note);
    source->track = &track;
    track.phrases.Add(source);
    auto* ghost = new PhraseInstance(nullptr);
    ghost->id = 12;
    ghost->position = 2048;
    // A plain pointer within the same track; after reading, it has to point at the new track's own
    // source phrase.
    ghost->ghostOf = source;
    ghost->def.CopyFrom(source->def, true);
    ghost->track = &track;
    track.phrases.Add(ghost);
}

inline void AddRecordCurves(Track& track)
{
    // The pointer is replaced without freeing an earlier set, so this is for a track that has no
    // curves yet.
    track.curves = new MIDICCCurveSet;
    MIDICCCurve* volumeCurve = track.curves->AddCurve(7, -1, false, -1);
    volumeCurve->InsertPoint(0, 0.25f, 1.0f, 0, false);
    volumeCurve->InsertPoint(1024, 0.75f, 1.0f, 0, false);
}

inline void AddRecordRouting(Track& track)
{
    for (int32 i = 0; i < 3; ++i) {
        RoutingRule rule;
        rule.kind = uint8(i + 1);
        rule.value1 = 36 + i;
        rule.value2 = 60 + i;
        rule.factor = 0.5f * float(i + 1);
        rule.targetTrackId = 2 + i;
        track.routing.Add(rule);
    }
}

inline void AddRecordEnvelope(Track& track)
{
    track.SetEnvelopeEnabled(true);
    // The fixed value must be 0 here because the reader resets it to 0 while keeping the curve
    // points.
    track.envelope.SetParamValue(0, 0.0f);
    track.envelope.SetParamCurveValue(0, 0, 72.0f);
    track.envelope.SetParamCurveValue(0, 1024, 40.0f);
}

// Mode, phrase count and form index all differ, so a reader that mixed them up would change the
// bytes written next.
inline void SetGenerationSettings(Track& track)
{
    track.generationMode = 3;
    track.phraseCount = 4;
    track.formIndex = 2;
    track.formText = "AABA";
    track.variationDensity = 0.25f;
    track.harmonizeRule = "I IV V";
    track.consumePhrases = 1;
    auto* definition = new PhraseDef;
    definition->name = "Pool";
    track.generationDefs.Add(definition);
    track.generationControllers.Add(CreateSwingController());
}

inline std::vector<TrackRecordCase> TrackRecordCases()
{
    // Tests also pick cases by position (0, 3, 4, 5 and 6), so a new case belongs at the end.
    return {
        {"instrument with everything", Track::kKindInstrument,
            [](Track& track, Song&) {
                track.SetName("Lead {preset}");
                track.SetChannel(3);
                track.SetVolume(0.8f);
                track.voicingMode = 2;
                track.voicing = "0 4 7";
                track.controllerSet = 1;
                track.articulationEvent = 0x40102030;
                track.pitchBendRange = 12;
                track.program = 5;
                SetEveryViewOption(track);
                AddRecordPhrases(track);
                track.controllers.Add(CreateSwingController());
                AddRecordCurves(track);
                AddRecordRouting(track);
                AddRecordEnvelope(track);
                SetGenerationSettings(track);
            }},
        {"percussion with a drum map", Track::kKindPercussion,
            [](Track& track, Song&) {
                track.drumMap.SetName("Kit");
                AddRecordPhrases(track);
            }},
        {"audio", Track::kKindAudio, [](Track& track, Song&) { track.SetName("Voice"); }},
        {"folder", Track::kKindFolder, [](Track& track, Song&) { track.SetName("Strings"); }},
        {"rhythm", Track::kKindRhythm, [](Track& track, Song&) { track.phraseCount = 8; }},
        {"guitar with seven strings", Track::kKindGuitar,
            [](Track& track, Song&) {
                track.tuning.stringCount = 7;
                // Index 6 is the seventh string, which counts only once stringCount is 7.
                track.tuning.openNotes[6] = 69;
                track.tuningFlag = 1;
                track.guitarRendering = true;
            }},
        {"ghost", Track::kKindInstrument,
            [](Track& track, Song&) {
                // The phrases added next must not reach the record: a ghost track reads back with
                // none and still writes the same bytes.
                track.ghostOfId = 4;
                AddRecordPhrases(track);
            }},
    };
}
