// The MIDI extractors: a file loaded through the composition engine's MIDI import, its
// content record kept for the preview, and its header, harmony and length as file-list values.
#include "extract/MIDIExtractors.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "extract/MIDIRecordHandover.h"
#include "extract/MetadataValueList.h"
#include "files/LogFile.h"
#include "files/MetadataValue.h"
#include "files/PlimoExtractorInfo.h"
#include "music/chords/Scale.h"
#include "music/song/midi/MIDIFileImport.h"

namespace {

// A division with this bit set gives frames per second and ticks per frame, not ticks per
// quarter note.
constexpr int32 kSMPTEDivisionBit = 0x8000;
// General MIDI's drums: channel 10, counted from 0.
constexpr uint8 kPercussionChannel = 9;

void logCall(const char* function, const char* path)
{
    if (LoggingEnabled())
        AppendLogLine(PString::Format("%s %s...\n", function, path).String(), true);
}

// The time signature as the bar arithmetic takes it: a numerator of 0 counts as 4, an
// unknown note value as quarters; the beat in 256ths of a quarter.
struct Meter {
    int64 beats;
    int64 beatLength;
};

Meter meterOf(uint8 numerator, uint8 denominator)
{
    const int64 beats = numerator < 1 ? 4 : numerator;
    int64 beatLength = 256;
    if (beats <= 16) {
        switch (denominator) {
        case 1:
            beatLength = 1024;
            break;
        case 2:
            beatLength = 512;
            break;
        case 8:
            beatLength = 128;
            break;
        case 16:
            beatLength = 64;
            break;
        default:
            break;
        }
    }
    return {beats, beatLength};
}

// bar and beat, from 1, of a position in whole quarters. The 100 bars added before the
// division keep the dividend positive; they are taken off again in the bar number.
void barAndBeat(int64 quarters, const Meter& meter, int64* bar, int64* beat)
{
    const int64 position = quarters * 256 / meter.beatLength + meter.beats * 100;
    *bar = position / meter.beats - 99;
    *beat = position % meter.beats + 1;
}

std::string joinedMarkers(const MIDIFileImport& import)
{
    std::string text;
    for (const MIDIImportMarker& marker : import.markers) {
        text += marker.text.String();
        text += ", ";
    }
    if (!text.empty())
        text.resize(text.size() - 2);
    return text;
}

// The 'MIDI' block of a loaded and classified import, malloc'ed; false when memory is
// refused. The record is laid out in the block itself.
bool makeContentBlock(const MIDIFileImport& import, void** content, uint32* size)
{
    const int64 length = import.CacheSize();
    if (length > int64(UINT32_MAX) - kContentHeaderSize)
        return false;
    auto* block = static_cast<uint8*>(std::malloc(size_t(length) + kContentHeaderSize));
    if (block == nullptr)
        return false;
    const int32 header[2] = {int32(kContentTagMIDI), int32(length)};
    std::memcpy(block, header, kContentHeaderSize);
    import.WriteCacheInto(block + kContentHeaderSize);
    *content = block;
    *size = uint32(length) + kContentHeaderSize;
    return true;
}

} // namespace

bool LoadMIDIForExtraction(MIDIFileImport& import, const char* path)
{
    return import.Load(path) == P_OK && import.IsValid() && (import.division & kSMPTEDivisionBit) == 0;
}

PString MIDIBarsBeats(int64 length, int32 division, uint8 numerator, uint8 denominator)
{
    int64 bar = 0, beat = 0;
    barAndBeat((length + division - 1) / division, meterOf(numerator, denominator), &bar, &beat);
    return PString::Format("%lld.%lld", (long long)bar, (long long)beat);
}

PString MIDIBarsBeatsTicks(int64 length, int32 division, uint8 numerator, uint8 denominator)
{
    int64 bar = 0, beat = 0;
    barAndBeat(length / division, meterOf(numerator, denominator), &bar, &beat);
    return PString::Format("%lld.%lld.%03lld", (long long)bar, (long long)beat, (long long)(length % division));
}

void AddMIDIMetadataValues(const MIDIFileImport& import, MetadataValueList& values)
{
    const int64 length = import.length;
    const int32 division = import.division;
    const int64 quarters = (length + division - 1) / division;
    PString scale;
    import.GetScaleName(scale);

    values.AddText("Signature", PString::Format("%u/%u", unsigned(import.numerator), unsigned(import.denominator)).String());
    values.AddDouble("Tempo", double(import.tempo));
    values.AddInteger("Tracks", import.trackCount);
    values.AddInteger("Format", import.format);
    values.AddText("Scale", scale.String());
    // Through every tempo change, to the quarter the last note ends in.
    values.AddDouble("Duration", import.SecondsAt(quarters * division), kMetadataDuration);
    values.AddText("Bars.Beats", MIDIBarsBeats(length, division, import.numerator, import.denominator).String());
    values.AddText("Bars.Beats.Ticks",
        MIDIBarsBeatsTicks(length, division, import.numerator, import.denominator).String());
    if (!import.markers.IsEmpty())
        values.AddText("Markers", joinedMarkers(import));
}

int32 ExtractMIDIContent(const char* path, void** content, uint32* size, const std::atomic<uint8>* cancel)
{
    if (path == nullptr || content == nullptr || size == nullptr)
        return -1;
    logCall("ExtractMIDIContent", path);
    // The row's metadata job usually loaded this file just before.
    MIDIFileIdentity identity;
    if (IdentifyMIDIFile(path, identity) && TakeMIDIContentBlock(identity, content, size)) {
        if (cancel == nullptr || cancel->load() == 0)
            return 0;
        std::free(*content);
        *content = nullptr;
        *size = 0;
        return -1;
    }
    MIDIFileImport import;
    if (!LoadMIDIForExtraction(import, path))
        return -1;
    import.ClassifyTracks();
    if (cancel != nullptr && cancel->load() != 0)
        return -1;
    return makeContentBlock(import, content, size) ? 0 : -1;
}

int32 ExtractMIDIMetadata(const char* path, MetadataValue** values, int32* count)
{
    if (path == nullptr || values == nullptr || count == nullptr)
        return -1;
    logCall("ExtractMIDIMetadata", path);
    // Chords named by markers describe an arrangement's sections as often as its harmony:
    // the scale shown in the file list comes from the notes alone.
    MIDIFileImport::chordsFromMarkers = false;
    // Identified before the load: a file changed while it is read is not the one kept for.
    MIDIFileIdentity identity;
    const bool identified = IdentifyMIDIFile(path, identity);
    MIDIFileImport import;
    if (!LoadMIDIForExtraction(import, path))
        return -1;
    import.ClassifyTracks();
    // The content job of the row finds the block made here instead of loading the file again.
    void* block = nullptr;
    uint32 blockSize = 0;
    if (identified && makeContentBlock(import, &block, &blockSize))
        KeepMIDIContentBlock(identity, block, blockSize);
    // The percussion channel's note numbers name drums, not pitches: they would weigh in the
    // scale as the notes of their numbers (a bass drum as B, a snare as D).
    for (MIDIImportTrack* track : import.tracks) {
        if (track->channel == kPercussionChannel)
            track->useForAnalysis = 0;
    }
    import.AnalyseHarmony(0, true);
    MetadataValueList list;
    AddMIDIMetadataValues(import, list);
    return list.HandOut(values, count);
}
