// The values of WAV chunks: sampler, instrument, loop information, Broadcast Wave and INFO
// texts. All numbers are little-endian.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "core/ByteOrder.h"
#include "core/PString.h"
#include "core/TList.h"
#include "extract/MetadataValueList.h"
#include "extract/WAVMetadata.h"

namespace {

// The text of a fixed field: its bytes up to the first zero.
std::string_view fieldText(const uint8* data, uint32 size)
{
    // The view points into the chunk's own bytes, so it must not outlive them. strnlen stops at
    // size: a field filled to its last byte without a zero comes back whole.
    const char* text = reinterpret_cast<const char*>(data);
    return std::string_view(text, strnlen(text, size));
}

void addSampler(const uint8* data, uint32 size, MetadataValueList& values)
{
    // The reads below end at byte 32, within the 36 asked for here.
    if (size < 36)
        return;
    values.AddInteger("Sample Period nsec", ReadLittleEndian32(data + 8));
    values.AddInteger("MIDI Root Note", ReadLittleEndian32(data + 12), kMetadataNote);
    values.AddInteger("Loop Count", ReadLittleEndian32(data + 28), kMetadataCount);
    // The 32-bit fraction is spread over 0 to 1: 0x80000000 gives about 0.5 and 0xFFFFFFFF exactly
    // 1.
    values.AddDouble("MIDI Pitch Fraction", double(ReadLittleEndian32(data + 16)) / 4294967295.0);
}

void addInstrument(const uint8* data, uint32 size, MetadataValueList& values)
{
    if (size < 7)
        return;
    // An entry's place in this table is the offset of its byte in the chunk, so the order must
    // stay, and the size test above must cover as many bytes as there are entries.
    const struct {
        const char* name;
        int16 type;
    } fields[] = {
        {"MIDI Root Note", kMetadataNote},
        {"Fine Tune", kMetadataInteger},
        {"Gain", kMetadataInteger},
        {"Low Note", kMetadataNote},
        {"High Note", kMetadataNote},
        {"Low Velocity", kMetadataInteger},
        {"High Velocity", kMetadataInteger},
    };
    // The bytes are signed: 0xFB is read as -5, which a detune or a gain needs. Values from 0 to
    // 127 come out the same either way.
    for (size_t i = 0; i < std::size(fields); ++i)
        values.AddInteger(fields[i].name, int8(data[i]), fields[i].type);
}

void addLoopInformation(const uint8* data, uint32 size, MetadataValueList& values)
{
    // The last read below takes bytes 20 to 23, so 24 bytes are just enough.
    if (size < 24)
        return;
    float tempo;
    // The float's bits are put together as an integer first, which gets the byte order right on
    // any host, then copied, as reading them through a cast pointer would be undefined. 0x42F00000
    // becomes 120.0.
    const uint32 tempoBits = ReadLittleEndian32(data + 20);
    std::memcpy(&tempo, &tempoBits, sizeof tempo);
    // The longest text, "65535/65535", takes 12 bytes with its zero.
    char signature[16];
    // The lower number is stored first: the bytes 04 00 03 00 from offset 16 on give "3/4".
    std::snprintf(signature, sizeof signature, "%d/%d", ReadLittleEndian16(data + 18), ReadLittleEndian16(data + 16));
    values.AddInteger("MIDI Root Note", ReadLittleEndian16(data + 4), kMetadataNote);
    values.AddInteger("Beats", ReadLittleEndian32(data + 12));
    values.AddDouble("Tempo", double(tempo));
    values.AddText("Time Signature", signature);
}

// The fixed part of a Broadcast Wave chunk; the coding history follows it.
constexpr uint32 kBWFFixedSize = 602;

void addBroadcastWave(const uint8* data, uint32 size, MetadataValueList& values)
{
    // This one test covers every fixed offset used below; only the coding history, whose length
    // varies, needs a look at size again.
    if (size < kBWFFixedSize)
        return;
    // A description that fills its 256 bytes has no zero, so it is copied into a string before it
    // is passed on as a C string.
    const std::string description(fieldText(data, 256));
    values.AddText("Description", description);
    AddBWFDescriptionValues(description.c_str(), values);
    values.AddText("Originator", fieldText(data + 256, 32));
    values.AddText("Reference", fieldText(data + 288, 32));
    values.AddText("Date", fieldText(data + 320, 10));
    values.AddText("Time", fieldText(data + 330, 8));
    const uint16 version = ReadLittleEndian16(data + 346);
    values.AddInteger("BWF Version", version);
    // The history has no length of its own: it runs to the chunk's end or to its first zero.
    if (size > kBWFFixedSize)
        values.AddText("Coding History", fieldText(data + kBWFFixedSize, size - kBWFFixedSize));
    const uint8* umid = data + 348;
    // The UMID is read from version 1 on, and 64 zero bytes count as none given.
    if (version >= 1 && std::any_of(umid, umid + 64, [](uint8 byte) { return byte != 0; })) {
        // Two digits for each of the 64 bytes and one closing zero make 129. Each snprintf below
        // writes its own zero, which the next one overwrites.
        char hex[129];
        for (int32 i = 0; i < 64; ++i)
            std::snprintf(hex + 2 * i, 3, "%02X", umid[i]);
        values.AddText("UMID", hex);
    }
    // From version 2 on, five signed 16-bit numbers stand at offsets 412 to 421 in the order of
    // this table, in hundredths. 0xF704 is -2300 and gives "-23.000 LUFS"; without the int16 cast
    // it would read as 632.360.
    if (version >= 2) {
        const struct {
            const char* name;
            const char* format;
        } loudness[] = {
            {"Loudness", "%.3f LUFS"},
            {"Loudness Range", "%.3f LU"},
            {"Maximum True Peak Level", "%.3f dBTP"},
            {"Momentary Loudness Level", "%.3f LUFS"},
            {"Short-Term Loudness Level", "%.3f LUFS"},
        };
        for (size_t i = 0; i < std::size(loudness); ++i) {
            char text[32];
            std::snprintf(text, sizeof text, loudness[i].format, int16(ReadLittleEndian16(data + 412 + 2 * i)) * 0.01);
            values.AddText(loudness[i].name, text);
        }
    }
}

} // namespace

void AddWAVChunkValues(uint32 chunkId, const uint8* data, uint32 size, MetadataValueList& values)
{
    // The helpers test only the size and would read through a null pointer.
    if (data == nullptr)
        return;
    switch (chunkId) {
    case FourCC("smpl"):
        addSampler(data, size, values);
        break;
    case FourCC("inst"):
        addInstrument(data, size, values);
        break;
    case FourCC("acid"):
        addLoopInformation(data, size, values);
        break;
    case FourCC("bext"):
        addBroadcastWave(data, size, values);
        break;
    default:
        break;
    }
}

void AddWAVInfoValue(uint32 infoId, const uint8* data, uint32 size, MetadataValueList& values)
{
    const struct {
        uint32 id;
        const char* name;
    } texts[] = {
        {FourCC("ISFT"), "Software"},
        {FourCC("ICOP"), "Copyright"},
        {FourCC("INAM"), "Title"},
        {FourCC("IART"), "Artist"},
        {FourCC("ICMT"), "Comment"},
        {FourCC("ICRD"), "Date"},
        {FourCC("IGNR"), "Genre"},
        {FourCC("IPRD"), "Album"},
    };
    // Null data counts as an empty text, so a known id still reaches the list below.
    const std::string_view text = data != nullptr ? fieldText(data, size) : std::string_view();
    // The track is the one INFO text added as a number, so it is handled before the table. The
    // string copy supplies the closing zero that a view into the chunk may lack.
    if (infoId == FourCC("ITRK")) {
        values.AddInteger("Track", LeadingDecimal(std::string(text).c_str()));
        return;
    }
    for (const auto& entry : texts) {
        if (entry.id == infoId) {
            values.AddText(entry.name, text);
            return;
        }
    }
}

void AddBWFDescriptionValues(const char* description, MetadataValueList& values)
{
    // The list holds plain pointers, and the loop below frees each line once it has been looked
    // at, used or not.
    TList<PString*> lines;
    PString(description).SplitAtEither(lines, '\r', '\n');
    for (PString* line : lines) {
        if (line->IndexOfChar('=') >= 0) {
            const PString name = line->BeforeChar('=');
            // A line such as "=48000" has no name to file its value under and is passed over.
            if (!name.IsEmpty())
                values.AddText(name.String(), line->AfterChar('=').String());
        }
        delete line;
    }
}
