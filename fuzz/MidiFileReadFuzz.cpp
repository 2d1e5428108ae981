// Fuzzes the MIDI file reader: any bytes, with every hook set and system exclusive joining on
// for odd inputs. The hooks check what the reader promises them (data bytes arrive unchecked,
// 0..255; a message that the end of the input cuts does not arrive), and the bytes read
// through Mf_getc and from memory give the same calls.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "music/song/midi/MidiFileRead.h"

namespace {

struct Input {
    const uint8_t* data;
    size_t size;
    size_t position;
    // Of every hook call, its arguments and the tick it came at.
    uint64_t digest;
};

Input* inputOf(MfReader* reader)
{
    return static_cast<Input*>(reader->Mf_user);
}

int note(MfReader* reader, int64_t a, int64_t b = 0, int64_t c = 0)
{
    uint64_t& digest = inputOf(reader)->digest;
    for (const int64_t value : {a, b, c, int64_t(reader->Mf_tick), int64_t(reader->Mf_bytesleft)})
        digest = (digest ^ uint64_t(value)) * 0x100000001B3ull;
    return 1;
}

int checkBuffer(MfReader* reader, int length, const uint8* buffer)
{
    // Touch every byte so the sanitizers see any read past the buffer.
    int sum = 0;
    for (int i = 0; i < length; ++i)
        sum += buffer[i];
    if (length < 0)
        __builtin_trap();
    return note(reader, length, sum);
}

int checkChannel(MfReader* reader, int channel, int a, int b)
{
    if (channel < 0 || channel > 15 || a < 0 || a > 255 || b < 0 || b > 255)
        __builtin_trap();
    return note(reader, channel, a, b);
}

uint64_t readDigest(const uint8_t* data, size_t size, bool inMemory)
{
    Input input{data, size, 0, 0};
    MfReader reader;
    reader.Mf_user = &input;
    reader.Mf_joinsysex = size % 2;
    if (inMemory) {
        reader.Mf_data = data;
        reader.Mf_datasize = int64(size);
    } else {
        reader.Mf_getc = [](MfReader* r) {
            Input* in = inputOf(r);
            return in->position < in->size ? int(in->data[in->position++]) : -1;
        };
        reader.Mf_inputsize = [](MfReader* r) { return int64(inputOf(r)->size); };
    }
    reader.Mf_onheader = [](MfReader* r, int a, int b, int c) { return note(r, a, b, c); };
    reader.Mf_ontrackstart = [](MfReader* r) { return note(r, 1); };
    reader.Mf_ontrackend = [](MfReader* r) { return note(r, 2); };
    reader.Mf_onnoteon = [](MfReader* r, int c, int a, int b) { return checkChannel(r, c, a, b); };
    reader.Mf_onnoteoff = [](MfReader* r, int c, int a, int b) { return checkChannel(r, c, a, b) + note(r, 16); };
    reader.Mf_oncontroller = [](MfReader* r, int c, int a, int b) { return checkChannel(r, c, a, b); };
    reader.Mf_onpitchbend = [](MfReader* r, int c, int a, int b) { return checkChannel(r, c, a, b); };
    reader.Mf_onprogram = [](MfReader* r, int c, int a) { return checkChannel(r, c, a, 0); };
    reader.Mf_onsysex = [](MfReader* r, int length, const uint8* buffer) { return checkBuffer(r, length, buffer); };
    reader.Mf_onescape = [](MfReader* r, int length, const uint8* buffer) { return checkBuffer(r, length, buffer); };
    reader.Mf_onsequencerspecific = [](MfReader* r, int length, const uint8* buffer) { return checkBuffer(r, length, buffer); };
    reader.Mf_onmeta = [](MfReader* r, int, int length, const uint8* buffer) { return checkBuffer(r, length, buffer); };
    reader.Mf_ontext = [](MfReader* r, int, int length, const uint8* buffer) { return checkBuffer(r, length, buffer); };
    reader.Mf_onerror = [](MfReader* r, const char* message) {
        return checkBuffer(r, int(std::strlen(message)), reinterpret_cast<const uint8*>(message));
    };
    mfread(&reader);
    return input.digest;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (readDigest(data, size, false) != readDigest(data, size, true))
        __builtin_trap();
    return 0;
}
