// A one-preset SF2 file built chunk by chunk (RIFF "sfbk": INFO, sample data, preset data).
#include "tests/audio/SoundfontFixture.h"

#include <cmath>
#include <cstdint>

namespace soundfont_fixture {

namespace {

// Assembles the soundfont from the inside out, as plain byte strings. The put helpers append
// little-endian fields, the record builders join those into fixed-size table entries, and chunk
// and list put an id and a byte count in front of a finished body, so inner parts must be complete
// before outer ones are wrapped. Tables refer to one another by index, which makes the order in
// which records are joined part of the format.
void put16(std::string& out, uint32_t value)
{
    out.push_back(char(value & 0xFF));
    out.push_back(char(value >> 8 & 0xFF));
}

void put32(std::string& out, uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// A fixed-size, zero-padded name field.
void putName(std::string& out, const std::string& name)
{
    std::string field = name.substr(0, 20);
    field.resize(20, '\0');
    out += field;
}

std::string chunk(const char* id, const std::string& body)
{
    std::string out(id, 4);
    put32(out, uint32_t(body.size()));
    out += body;
    // The size written above leaves out this pad byte, which keeps the next chunk at an even
    // offset: a 3-byte body is stored with size 3 but takes 12 bytes in all.
    if (body.size() % 2 != 0)
        out.push_back('\0');
    return out;
}

std::string list(const char* type, const std::string& body)
{
    return chunk("LIST", std::string(type, 4) + body);
}

constexpr uint32_t kSampleFrames = 200;
// The format asks for 46 zero frames after each sample.
constexpr uint32_t kSamplePadding = 46;

std::string presetHeader(const std::string& name, int program, int bag)
{
    std::string out;
    putName(out, name);
    put16(out, uint32_t(program));
    put16(out, 0);
    put16(out, uint32_t(bag));
    put32(out, 0);
    put32(out, 0);
    put32(out, 0);
    return out;
}

std::string bag(int generator)
{
    std::string out;
    put16(out, uint32_t(generator));
    put16(out, 0);
    return out;
}

std::string generator(int operation, int amount)
{
    std::string out;
    put16(out, uint32_t(operation));
    put16(out, uint32_t(amount));
    return out;
}

std::string instrument(const std::string& name, int bagIndex)
{
    std::string out;
    putName(out, name);
    put16(out, uint32_t(bagIndex));
    return out;
}

std::string sampleHeader(const std::string& name, uint32_t end, int type)
{
    std::string out;
    putName(out, name);
    put32(out, 0);
    put32(out, end);
    // The loop runs from frame 8 to 192 of 200. The terminal record passes end 0 and gets zeros,
    // since 0 - 8 would wrap to a huge unsigned offset.
    put32(out, end > 0 ? 8 : 0);
    put32(out, end > 0 ? end - 8 : 0);
    put32(out, 22050);
    out.push_back(char(60));
    out.push_back('\0');
    put16(out, 0);
    put16(out, uint32_t(type));
    return out;
}

} // namespace

std::string OnePresetSoundfont(const std::string& presetName, int program)
{
    std::string version;
    put16(version, 2);
    put16(version, 1);
    // The explicit lengths, 8 and 12, take in the literals' closing zero byte.
    const std::string info = list("INFO", chunk("ifil", version) + chunk("isng", std::string("EMU8000", 8))
            + chunk("INAM", std::string("Plimo tests", 12)));
    std::string samples;
    for (uint32_t i = 0; i < kSampleFrames; ++i)
        put16(samples, uint32_t(int16_t(8000 * std::sin(i * 0.25))) & 0xFFFF);
    samples.append(2 * kSamplePadding, '\0');
    const std::string sampleData = list("sdta", chunk("smpl", samples));

    // Generator 41 picks the instrument, 53 the sample.
    const std::string terminalModulator(10, '\0');
    // A range ends where the next record's index begins, so the closing header and bag records
    // carry 1: preset 0 owns bag 0 up to bag 1, which is one zone with one generator.
    const std::string presets = chunk("phdr", presetHeader(presetName, program, 0) + presetHeader("EOP", 0, 1))
        + chunk("pbag", bag(0) + bag(1)) + chunk("pmod", terminalModulator)
        + chunk("pgen", generator(41, 0) + generator(0, 0))
        + chunk("inst", instrument("Tone", 0) + instrument("EOI", 1)) + chunk("ibag", bag(0) + bag(1))
        + chunk("imod", terminalModulator) + chunk("igen", generator(53, 0) + generator(0, 0))
        + chunk("shdr", sampleHeader("Sine", kSampleFrames, 1) + sampleHeader("EOS", 0, 0));
    return chunk("RIFF", "sfbk" + info + sampleData + list("pdta", presets));
}

} // namespace soundfont_fixture
