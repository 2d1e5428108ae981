// Fuzzes the MIDI file reader: any bytes, with every hook set and system exclusive joining on
// for odd inputs. The hooks check what the reader promises them (data bytes arrive unchecked,
// 0..255, or -1 when missing).
#include <cstddef>
#include <cstdint>

#include "music/song/midi/MidiFileRead.h"

namespace {

struct Input {
    const uint8_t* data;
    size_t size;
    size_t position;
};

Input* inputOf(MfReader* reader)
{
    return static_cast<Input*>(reader->Mf_user);
}

int checkBuffer(int length, const uint8* buffer)
{
    // Touch every byte so the sanitizers see any read past the buffer.
    int sum = 0;
    for (int i = 0; i < length; ++i)
        sum += buffer[i];
    if (length < 0)
        __builtin_trap();
    return sum;
}

void checkChannel(int channel, int a, int b)
{
    if (channel < 0 || channel > 15 || a < -1 || a > 255 || b < -1 || b > 255)
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input input{data, size, 0};
    MfReader reader;
    reader.Mf_user = &input;
    reader.Mf_joinsysex = size % 2;
    reader.Mf_getc = [](MfReader* r) {
        Input* in = inputOf(r);
        return in->position < in->size ? int(in->data[in->position++]) : -1;
    };
    reader.Mf_inputsize = [](MfReader* r) { return int64(inputOf(r)->size); };
    reader.Mf_onnoteon = [](MfReader*, int c, int a, int b) { return checkChannel(c, a, b), 1; };
    reader.Mf_onnoteoff = [](MfReader*, int c, int a, int b) { return checkChannel(c, a, b), 1; };
    reader.Mf_oncontroller = [](MfReader*, int c, int a, int b) { return checkChannel(c, a, b), 1; };
    reader.Mf_onpitchbend = [](MfReader*, int c, int a, int b) { return checkChannel(c, a, b), 1; };
    reader.Mf_onprogram = [](MfReader*, int c, int a) { return checkChannel(c, a, 0), 1; };
    reader.Mf_onsysex = [](MfReader*, int length, const uint8* buffer) { return checkBuffer(length, buffer); };
    reader.Mf_onescape = [](MfReader*, int length, const uint8* buffer) { return checkBuffer(length, buffer); };
    reader.Mf_onsequencerspecific = [](MfReader*, int length, const uint8* buffer) { return checkBuffer(length, buffer); };
    reader.Mf_onmeta = [](MfReader*, int, int length, const uint8* buffer) { return checkBuffer(length, buffer); };
    reader.Mf_ontext = [](MfReader*, int, int length, const uint8* buffer) { return checkBuffer(length, buffer); };
    reader.Mf_onerror = [](MfReader*, const char*) { return 1; };
    mfread(&reader);
    return 0;
}
