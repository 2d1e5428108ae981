// Records the reader's hook calls as text lines for table tests.
#include "MidiRecorder.h"

#include <cstdio>
#include <cstdlib>

namespace {

// Valid once the MidiRecorder constructor has put its own address in Mf_user.
MidiRecorder* recorderOf(MfReader* reader)
{
    return static_cast<MidiRecorder*>(reader->Mf_user);
}

// Formats up to five numbers into one log line. Formats that use fewer leave the rest at 0, and
// snprintf ignores surplus arguments. Text beyond 127 characters is cut.
void note(MfReader* reader, const char* format, int a = 0, int b = 0, int c = 0, int d = 0, int e = 0)
{
    char line[128];
    std::snprintf(line, sizeof line, format, a, b, c, d, e);
    recorderOf(reader)->log.push_back(line);
}

std::string hexOf(int length, const uint8* buffer)
{
    std::string text;
    // Room for a space, two hex digits and the closing zero.
    char byte[4];
    for (int i = 0; i < length; ++i) {
        std::snprintf(byte, sizeof byte, i == 0 ? "%02X" : " %02X", buffer[i]);
        text += byte;
    }
    return text;
}

// Logs a hook that carries data as name, type, length and hex bytes: type 3 with the four bytes of
// "Riff" gives "text 3 4: 52 69 66 66". A negative type leaves the type out, as in "sysex 2: 01
// F7". The hex is appended outside the fixed buffer, so long data is not cut.
void noteBuffer(MfReader* reader, const char* name, int type, int length, const uint8* buffer)
{
    char head[64];
    std::snprintf(head, sizeof head, type >= 0 ? "%s %d %d: " : "%s %d: ", name, type >= 0 ? type : length, length);
    recorderOf(reader)->log.push_back(head + hexOf(length, buffer));
}

} // namespace

// Wires each hook to a lambda without captures, which finds the recorder through Mf_user. Since
// that is the address of this object, a recorder must stay where it was built: the reader in a
// copy would still log into the original.
MidiRecorder::MidiRecorder(std::vector<uint8> input) : bytes(std::move(input))
{
    reader.Mf_user = this;
    reader.Mf_getc = [](MfReader* r) {
        MidiRecorder* self = recorderOf(r);
        // Gives -1 at the end of the input, as getc does, and stays there on further calls.
        return self->position < self->bytes.size() ? int(self->bytes[self->position++]) : -1;
    };
    // The size of the whole input, not of what is left to read.
    reader.Mf_inputsize = [](MfReader* r) { return int64(recorderOf(r)->bytes.size()); };
    reader.Mf_onheader = [](MfReader* r, int format, int tracks, int division) {
        note(r, "header %d %d %d", format, tracks, division);
        return 1;
    };
    reader.Mf_ontrackstart = [](MfReader* r) {
        note(r, "trackstart");
        return 1;
    };
    reader.Mf_ontrackend = [](MfReader* r) {
        note(r, "trackend");
        return 1;
    };
    // Note lines end with the reader's current tick after an @, so tables can check timing; the
    // other hooks log no time.
    reader.Mf_onnoteon = [](MfReader* r, int channel, int key, int velocity) {
        note(r, "noteon %d %d %d @%d", channel, key, velocity, int(r->Mf_tick));
        return 1;
    };
    reader.Mf_onnoteoff = [](MfReader* r, int channel, int key, int velocity) {
        note(r, "noteoff %d %d %d @%d", channel, key, velocity, int(r->Mf_tick));
        return 1;
    };
    reader.Mf_onkeypressure = [](MfReader* r, int channel, int key, int pressure) {
        note(r, "keypressure %d %d %d", channel, key, pressure);
        return 1;
    };
    reader.Mf_oncontroller = [](MfReader* r, int channel, int controller, int value) {
        note(r, "controller %d %d %d", channel, controller, value);
        return 1;
    };
    // The two data bytes are logged as they arrive, not joined into one 14-bit value.
    reader.Mf_onpitchbend = [](MfReader* r, int channel, int low, int high) {
        note(r, "pitchbend %d %d %d", channel, low, high);
        return 1;
    };
    reader.Mf_onprogram = [](MfReader* r, int channel, int program) {
        note(r, "program %d %d", channel, program);
        return 1;
    };
    reader.Mf_onchannelpressure = [](MfReader* r, int channel, int pressure) {
        note(r, "channelpressure %d %d", channel, pressure);
        return 1;
    };
    // Sysex data has no type of its own; -1 keeps that field out of the line.
    reader.Mf_onsysex = [](MfReader* r, int length, const uint8* buffer) {
        noteBuffer(r, "sysex", -1, length, buffer);
        return 1;
    };
    reader.Mf_onmeta = [](MfReader* r, int type, int length, const uint8* buffer) {
        noteBuffer(r, "meta", type, length, buffer);
        return 1;
    };
    reader.Mf_onsequencerspecific = [](MfReader* r, int length, const uint8* buffer) {
        noteBuffer(r, "seqspecific", -1, length, buffer);
        return 1;
    };
    reader.Mf_onsequencenumber = [](MfReader* r, int number) {
        note(r, "seqnumber %d", number);
        return 1;
    };
    reader.Mf_ontext = [](MfReader* r, int type, int length, const uint8* buffer) {
        noteBuffer(r, "text", type, length, buffer);
        return 1;
    };
    reader.Mf_onendoftrack = [](MfReader* r) {
        note(r, "endoftrack");
        return 1;
    };
    reader.Mf_ontimesignature = [](MfReader* r, int a, int b, int c, int d) {
        note(r, "timesig %d %d %d %d", a, b, c, d);
        return 1;
    };
    reader.Mf_onsmpteoffset = [](MfReader* r, int a, int b, int c, int d, int e) {
        note(r, "smpte %d %d %d %d %d", a, b, c, d, e);
        return 1;
    };
    reader.Mf_ontempo = [](MfReader* r, int32 tempo) {
        note(r, "tempo %d", tempo);
        return 1;
    };
    reader.Mf_onkeysignature = [](MfReader* r, int sharpsFlats, int minor) {
        note(r, "keysig %d %d", sharpsFlats, minor);
        return 1;
    };
    reader.Mf_onescape = [](MfReader* r, int length, const uint8* buffer) {
        noteBuffer(r, "escape", -1, length, buffer);
        return 1;
    };
    // Errors go into the same log as the events, so a table also checks at which point of the file
    // they were raised.
    reader.Mf_onerror = [](MfReader* r, const char* message) {
        recorderOf(r)->log.push_back(std::string("error ") + message);
        return 1;
    };
}

// Neither the position nor the log is reset, so a recorder is good for one read; a second call
// would return the first one's lines again.
std::vector<std::string> MidiRecorder::Read()
{
    mfread(&reader);
    return log;
}

std::vector<std::string> MidiRecorder::ReadFromMemory()
{
    // With the two input hooks cleared, the reader has Mf_data and Mf_datasize as its source.
    // Mf_data points into this recorder's own bytes, which must not change during the read. All
    // other hooks stay, so both ways of reading can be checked against the same lines.
    reader.Mf_getc = nullptr;
    reader.Mf_inputsize = nullptr;
    reader.Mf_data = bytes.data();
    reader.Mf_datasize = int64(bytes.size());
    return Read();
}

std::vector<uint8> HexBytes(const std::string& hex)
{
    std::vector<uint8> bytes;
    std::string digits;
    for (char c : hex) {
        if (c != ' ')
            digits += c;
    }
    // Takes the digits in pairs after the spaces are gone, so "4D54" and "4 D5 4" give the same
    // bytes. An odd last digit is dropped: "4D5" gives one byte, 4D.
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(uint8(std::strtoul(digits.substr(i, 2).c_str(), nullptr, 16)));
    return bytes;
}
