// Track: the 'trak' record written, its flag word, and the top of its reading.
#include <cmath>

#include "core/PBuffer.h"
#include "music/instruments/InstrumentDB.h"
#include "music/instruments/InstrumentOutput.h"
#include "music/notes/MIDICCCurveSet.h"
#include "music/song/track/MIDIThru.h"
#include "music/song/track/Track.h"

namespace {

constexpr uint32 kTrackTag = 'trak';
// ReadRecord accepts exactly this version, so raising it makes records written before unreadable
// unless the check there is changed too.
constexpr uint8 kTrackVersion = 1;
// Bit 0 and bits 3 to 6 are always written.
constexpr int16 kAlwaysSections = 0x79;
constexpr int16 kCurveSetSection = 0x02;
constexpr int16 kGhostSection = 0x04;

uint32 bit(bool on, int32 index)
{
    return on ? 1u << index : 0u;
}

// The two-bit view modes are stored inverted.
uint32 invertedMode(int32 value, int32 shift)
{
    // Mode 1 becomes 2, which at shift 12 gives 0x2000; mode 0 is stored as 3.
    return (uint32(value ^ 3) & 3u) << shift;
}

// Undoes invertedMode, except that mode 3, stored as 0, comes back as the given substitute. A
// stored 2 gives mode 1; a stored 0 with substitute 2 gives mode 2, so clear bits act as a
// default.
int32 readMode(uint32 word, int32 shift, int32 valueForThree)
{
    const int32 value = int32((word >> shift) & 3u) ^ 3;
    return value == 3 ? valueForThree : value;
}

} // namespace

// Bit positions and inversions must match decodeFlagWord. Bits 2, 6, 7 and 9 are written as 0 and
// not read back.
uint32 Track::encodeFlagWord() const
{
    return bit(mute.load(), 0) | bit(solo.load(), 1) | bit(automationMarked, 3) | bit(midiThru, 4)
        | bit(marked, 5) | bit(viewFlag1, 8) | bit(!viewFlag2, 10) | bit(!viewFlag3, 11)
        | invertedMode(viewMode2, 12) | invertedMode(viewMode3, 14) | invertedMode(viewMode1, 16)
        | bit((viewBits & 1) != 0, 18) | bit(!viewFlag4, 19) | bit(viewFlag6, 20) | bit(showFlag, 21)
        | bit(!viewFlag5, 22) | bit((viewBits & 2) != 0, 23) | bit(ghostFlag, 24);
}

void Track::decodeFlagWord(uint32 word)
{
    auto has = [word](int32 index) { return (word & (1u << index)) != 0; };
    mute.store(has(0));
    solo.store(has(1));
    automationMarked = has(3);
    midiThru = has(4);
    marked = has(5);
    viewFlag1 = has(8);
    viewFlag2 = !has(10);
    viewFlag3 = !has(11);
    viewMode2 = readMode(word, 12, 2);
    viewMode3 = readMode(word, 14, 1);
    viewMode1 = readMode(word, 16, 1);
    viewBits = uint8((has(18) ? 1 : 0) | (has(23) ? 2 : 0));
    viewFlag4 = !has(19);
    // A clear bit leaves the flag as it was; reading can only switch it on.
    viewFlag6 = viewFlag6 || has(20);
    showFlag = has(21);
    viewFlag5 = !has(22);
    ghostFlag = has(24);
}

// The order of the fields is the format: ReadRecord takes them in the same sequence with no names
// or sizes to find its way by, so a change here needs the same change there.
status_t Track::WriteRecord(PBuffer& out)
{
    // A ghost track may know its source only by the id from a record, before the pointer is set;
    // both cases are written as a ghost.
    const bool isGhost = ghostOf != nullptr || ghostOfId >= 0;
    out.AddUInt32(kTrackTag).AddUInt8(kTrackVersion);
    out.AddInt32(id).AddInt32(folderId).AddInt32(GetChannel()).AddInt32(kind).AddFloat(GetVolume());
    out.AddCString(name.String());
    // The 0 after the height fills the place that ReadRecord takes as the legacy colour.
    out.AddInt32(height).AddInt32(0).AddInt32(viewValue).AddUInt32(encodeFlagWord());
    out.AddInt32(voicingMode).AddInt32(voicingSource).AddString(voicing);
    // An empty name stands for no port; ReadRecord turns it back into -1.
    out.AddCString(midiPort == -1 ? "" : midiPortName.String());
    // ReadRecord repeats this test on the kind it has just read, so the kind has to come earlier
    // in the record and both tests have to agree.
    if (kind != kKindAudio && kind != kKindFolder)
        writeInstrumentBlock(out);
    // A ghost writes a count of 0 and no phrases; its source's id further down says where they
    // come from.
    out.AddInt32(isGhost ? 0 : phrases.Count());
    if (!isGhost) {
        for (const PhraseInstance* phrase : phrases)
            phrase->Write(out);
    }
    out.AddInt32(controllers.Count());
    for (const PhraseController* controller : controllers)
        controller->Write(out);
    // Single curves are read from older records only.
    out.AddInt32(0);
    out.AddInt32(envelopeEnabled ? 1 : 0);
    if (envelopeEnabled)
        envelope.Write(out);
    // Tells which optional parts follow. A ghost with a curve set gives 0x79, 0x02 and 0x04
    // together, 0x7F.
    out.AddInt16(int16(kAlwaysSections | (curves != nullptr ? kCurveSetSection : 0) | (isGhost ? kGhostSection : 0)));
    out.AddFloat(editorViewZoom).AddInt32(editorViewSetting1).AddInt32(editorViewSetting2);
    if (curves != nullptr)
        curves->Write(out);
    if (isGhost)
        out.AddInt32(ghostOf != nullptr ? ghostOf->GetId() : ghostOfId);
    out.AddInt32(altHeight).AddInt32(savedHeight).AddInt32(savedViewOption);
    out.AddFloat(color[0]).AddFloat(color[1]).AddFloat(color[2]);
    tuning.Write(out);
    // Two flags share the byte: a tuningFlag of 1 with guitar rendering on gives 3.
    out.AddUInt8(uint8((tuningFlag & 1) | (guitarRendering ? 2 : 0)));
    out.AddInt32(routing.Count());
    for (int32 i = 0; i < routing.Count(); ++i)
        routing[i].Write(out);
    return P_OK;
}

void Track::writeInstrumentBlock(PBuffer& out)
{
    const InstrumentDB* library = InstrumentDB::Engine();
    // The record's file title stays empty when there is no instrument library or the instrument
    // has no record.
    const PString file = library != nullptr && instrument.record != nullptr
        ? library->GetRecordFileTitle(instrument.record)
        : PString();
    out.AddString(file).AddString(instrument.name).AddInt32(instrument.kind).AddInt32(-1);
    out.AddInt32(controllerSet).AddInt32(articulationGroup).AddInt32(articulation).AddInt32(articulationEvent);
    out.AddInt16(pitchBendRange).AddInt16(0).AddInt32(program);
    if (kind == kKindPercussion)
        drumMap.WriteChunk(&out);
    WriteGenerationRecord(out);
}

// A wrong tag or version fails before the track is touched. A failure further on returns an error
// but leaves the fields read so far changed, so the track is then a mixture of old and new.
status_t Track::ReadRecord(PBuffer& in)
{
    uint32 tag = 0;
    uint8 version = 0;
    in.ReadUInt32(tag).ReadUInt8(version);
    if (tag != kTrackTag || version != kTrackVersion)
        return P_ERROR;
    int32 channelRead = 0;
    int32 kindRead = 0;
    float volumeRead = 0.0f;
    in.ReadInt32(id).ReadInt32(folderId).ReadInt32(channelRead).ReadInt32(kindRead).ReadFloat(volumeRead);
    // The per-channel tables of the synthesiser and the player are indexed by the channel.
    channel.store(channelRead < 0 ? 0 : channelRead);
    kind = kindRead;
    // A stored 0 is replaced by 1.0, and so are infinity and NaN, which would spread through any
    // calculation that uses the volume.
    volume.store(volumeRead == 0.0f || !std::isfinite(volumeRead) ? 1.0f : volumeRead);
    PString text;
    in.ReadString(text);
    name = text.String();
    displayName = "";
    int32 legacyColor = 0;
    uint32 flagWord = 0;
    in.ReadInt32(height).ReadInt32(legacyColor).ReadInt32(viewValue).ReadUInt32(flagWord);
    // Heights from 8 to 4095 are kept; 7 or 4096 becomes 64.
    if (height < 8 || height > 4095)
        height = 64;
    decodeFlagWord(flagWord);
    in.ReadInt32(voicingMode).ReadInt32(voicingSource).ReadString(voicing).ReadString(midiPortName);
    // The port is stored by name and opened again here, so the number may differ from the one the
    // track had when it was written.
    midiPort = midiPortName.IsEmpty() ? -1 : InstrumentOutput::Current()->OpenOutputByName(midiPortName.String());
    if (kind != kKindAudio && kind != kKindFolder && readInstrumentBlock(in) != P_OK)
        return P_ERROR;
    // The parts are read in stream order, and the first failure stops the rest, which would
    // otherwise start at the wrong place.
    if (readPhrases(in) != P_OK || readControllersAndCurves(in) != P_OK || readSections(in, uint32(legacyColor)) != P_OK)
        return P_ERROR;
    // Set first so that the validation sorts the phrases just read. It also corrects their ghost
    // links, even if the track has no song yet; dropping phrases needs a song with a root
    // fragment.
    needsSort = true;
    ValidatePhrases();
    InvalidateAll(true);
    // Done last, so a record that could not be read does not become the target for incoming MIDI.
    if (midiThru)
        MIDIThru::SetTarget(this, &instrument, nullptr);
    return P_OK;
}

status_t Track::Archive(PBuffer& out)
{
    WriteRecord(out);
    return P_OK;
}

status_t Track::Unarchive(PBuffer& in)
{
    ReadRecord(in);
    // The id in the record belongs to the archived track; cleared so that the restored one does
    // not carry the same id beside it.
    id = 0;
    return P_OK;
}
