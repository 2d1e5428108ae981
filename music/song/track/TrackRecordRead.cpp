// Track: reading the parts of the 'trak' record after its first fields: the instrument block,
// the phrases with their ghost links, the controllers and curves, the envelope and the
// sections.
#include <cmath>
#include <memory>
#include <unordered_set>

#include "core/PBuffer.h"
#include "draw/ColorOKLab.h"
#include "music/instruments/InstrumentDB.h"
#include "music/notes/MIDICCCurve.h"
#include "music/notes/MIDICCCurveSet.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"

namespace {

// No stored record of a count's lists (phrases, controllers, curves, rules) is shorter than a
// tag and a version byte: a count the bytes left cannot hold is refused before anything is
// made for it.
constexpr int32 kSmallestRecord = 5;
constexpr int32 kDroppedPhraseId = -1000;
// The instrument's file and name are read with at most this many characters.
constexpr int32 kInstrumentTextCapacity = 129;

enum Section : int16 {
    kEditorView = 0x01,
    kCurveSet = 0x02,
    kGhost = 0x04,
    kHeights = 0x08,
    kColour = 0x10,
    kTuning = 0x20,
    kRouting = 0x40,
};

bool readCount(PBuffer& in, int32& count)
{
    count = 0;
    in.ReadInt32(count);
    return count >= 0 && count <= in.Remaining() / kSmallestRecord;
}

} // namespace

status_t Track::readInstrumentBlock(PBuffer& in)
{
    char file[kInstrumentTextCapacity];
    char instrumentName[kInstrumentTextCapacity];
    in.ReadString(file, kInstrumentTextCapacity).ReadString(instrumentName, kInstrumentTextCapacity);
    int32 instrumentKind = 0;
    int32 spareValue = 0;
    int16 reserved = 0;
    in.ReadInt32(instrumentKind).ReadInt32(spareValue);
    in.ReadInt32(controllerSet).ReadInt32(articulationGroup).ReadInt32(articulation).ReadInt32(articulationEvent);
    in.ReadInt16(pitchBendRange).ReadInt16(reserved).ReadInt32(program);
    if (const InstrumentDB* library = InstrumentDB::Engine()) {
        const Instrument* found = library->FindInstrument(file, instrumentName);
        if (found == nullptr)
            found = library->FindInstrument(file, nullptr);
        if (found == nullptr)
            found = library->GetDefaultInstrument();
        if (found != nullptr) {
            const int32 channelRead = GetChannel();
            displayName = "";
            instrument.SetChannelReference(&channel);
            instrument.SetPortReference(&midiPort);
            instrument.CopyFrom(found, song, id);
            if (name.IsEmpty())
                name = instrument.name;
            sendVolume();
            sendPitchBendRange();
            channel.store(channelRead);
        }
    }
    if (kind == kKindPercussion)
        drumMap.ReadChunk(&in);
    return ReadGenerationRecord(in);
}

status_t Track::readPhrases(PBuffer& in)
{
    int32 count = 0;
    if (!readCount(in, count))
        return P_ERROR;
    phrases.MakeEmpty();
    // A phrase's id is its identity in the track (ghost links, the order at one start): an id
    // an earlier phrase holds is given anew, as a missing one is.
    std::unordered_set<int32> ids;
    for (int32 i = 0; i < count; ++i) {
        auto phrase = std::make_unique<PhraseInstance>(nullptr);
        if (phrase->Read(in) != P_OK)
            return P_ERROR;
        phrase->track = this;
        if (phrase->id == kDroppedPhraseId)
            continue;
        if (song != nullptr) {
            while (phrase->id == 0 || phrase->id == kDroppedPhraseId || ids.contains(phrase->id))
                phrase->id = song->nextPhraseId++;
        }
        ids.insert(phrase->id);
        phrases.Add(phrase.release());
    }
    // A master on another track keeps its id: the song links it once every track is read.
    for (PhraseInstance* phrase : phrases) {
        if (phrase->ghostOfId == 0)
            continue;
        if (PhraseInstance* master = FindPhraseById(phrase->ghostOfId)) {
            phrase->ghostOf = master;
            phrase->ghostOfId = 0;
        }
    }
    return P_OK;
}

status_t Track::readControllersAndCurves(PBuffer& in)
{
    int32 count = 0;
    if (!readCount(in, count))
        return P_ERROR;
    controllers.MakeEmpty();
    for (int32 i = 0; i < count; ++i) {
        PhraseController* controller = PhraseController::Create(nullptr, in);
        if (controller == nullptr)
            return P_ERROR;
        controllers.Add(controller);
        controllersChanged = true;
    }
    delete curves;
    curves = nullptr;
    if (!readCount(in, count))
        return P_ERROR;
    for (int32 i = 0; i < count; ++i) {
        MIDICCCurve single(MIDICCCurve::kNone);
        // A damaged curve ends the list: what follows it is not a curve.
        if (single.ReadControllerChunk(in) != P_OK)
            break;
        if (curves == nullptr)
            curves = new MIDICCCurveSet;
        std::lock_guard<std::mutex> locker(curves->lock);
        curves->Add(new MIDICCCurve(single));
    }
    int32 envelopeFlag = 0;
    in.ReadInt32(envelopeFlag);
    envelopeEnabled = false;
    if (envelopeFlag > 0) {
        if (envelope.Read(in) != P_OK)
            return P_ERROR;
        envelope.SetParamValue(0, 0.0f);
        envelopeEnabled = true;
    }
    return P_OK;
}

status_t Track::readSections(PBuffer& in, uint32 legacyColor)
{
    int16 sections = 0;
    in.ReadInt16(sections);
    editorViewZoom = -1.0f;
    if ((sections & kEditorView) != 0) {
        float zoom = 0.0f;
        in.ReadFloat(zoom).ReadInt32(editorViewSetting1).ReadInt32(editorViewSetting2);
        editorViewZoom = std::isfinite(zoom) ? zoom : -1.0f;
    }
    if ((sections & kCurveSet) != 0) {
        auto set = std::make_unique<MIDICCCurveSet>();
        if (set->Read(in) != P_OK)
            return P_ERROR;
        delete curves;
        curves = set.release();
    }
    if ((sections & kGhost) != 0)
        in.ReadInt32(ghostOfId);
    if ((sections & kHeights) != 0)
        in.ReadInt32(altHeight).ReadInt32(savedHeight).ReadInt32(savedViewOption);
    if ((sections & kColour) != 0) {
        for (int32 i = 0; i < 3; ++i) {
            float value = 0.0f;
            in.ReadFloat(value);
            // A value that is not finite keeps the track's own.
            if (std::isfinite(value))
                color[i] = value;
        }
    } else {
        ColorToHCL(legacyColor, color[0], color[1], color[2], color[3]);
    }
    if ((sections & kTuning) != 0) {
        if (tuning.Read(in) != P_OK)
            return P_ERROR;
        uint8 tuningBits = 0;
        in.ReadUInt8(tuningBits);
        tuningFlag = tuningBits & 1;
        guitarRendering = (tuningBits & 2) != 0;
    }
    if ((sections & kRouting) != 0) {
        int32 count = 0;
        if (!readCount(in, count))
            return P_ERROR;
        routing.SetCount(0);
        for (int32 i = 0; i < count; ++i) {
            RoutingRule rule;
            // A damaged rule ends the list: what follows it is not a rule.
            if (rule.Read(in) != P_OK)
                break;
            routing.Add(rule);
        }
    }
    return P_OK;
}
