// WAV chunk values: Broadcast Wave and INFO chunks written by ffmpeg, the sampler,
// instrument, loop and Broadcast Wave versions from bytes, chunks too short for their fields,
// and the names of format tags.
#include "extract/WAVMetadata.h"

#include <gtest/gtest.h>

#include "core/ByteOrder.h"
#include "extract/MetadataValueList.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/audio/ChunkBytes.h"
#include "tests/extract/ExtractedValues.h"
#include "tests/support/TempFolder.h"

using testing_support::TempFolder;

namespace {

// Passes one chunk's bytes straight to the reader, without a file around them. The id must have
// four characters, so a shorter name needs its trailing blank, as in "cue ".
std::vector<std::string> chunkLines(const char* id, const Bytes& data)
{
    MetadataValueList values;
    AddWAVChunkValues(FourCC(id[0], id[1], id[2], id[3]), data.data(), uint32(data.size()), values);
    return LinesOf(values).lines;
}

// The fixed part of a Broadcast Wave chunk (602 bytes) of the version, with a UMID and the
// loudness fields -23.00 LUFS, 7.5 LU, -1.02 dBTP, -18.25 and -20.5 LUFS, and the history.
Bytes broadcastWave(uint16 version, const std::string& history = "")
{
    // Starting from zeros ends each text that is shorter than its field, and leaves fields that
    // aren't set at zero.
    Bytes chunk(602, 0);
    // Copies the text without a terminator. The date fills its ten bytes from 320 to 329 and the
    // time starts at 330, so only the field's length separates the two.
    const auto put = [&](size_t at, const std::string& text) { std::copy(text.begin(), text.end(), chunk.begin() + at); };
    put(0, "Take one\nsTAKE=1\nnoequals\n=empty name\n\"q=uoted\nline\"");
    put(256, "Recorder");
    put(288, "REF");
    put(320, "2024-05-01");
    put(330, "10:20:30");
    WriteLittleEndian16(chunk.data() + 346, version);
    // The 64 bytes run 1, 5, 9 up to 253, all different and none zero, so a shifted or shortened
    // copy would show. They fill offsets 348 to 411, right behind the version.
    for (int i = 0; i < 64; ++i)
        chunk[size_t(348 + i)] = uint8(i * 4 + 1);
    const int16 loudness[] = {-2300, 750, -102, -1825, -2050};
    // Stored in hundredths, so -2300 reads as -23.000. UMID and loudness are written whatever the
    // version, which shows that for versions 0 and 1 the reader goes by the version number and not
    // by the bytes it finds.
    for (int i = 0; i < 5; ++i)
        WriteLittleEndian16(chunk.data() + 412 + 2 * i, uint16(loudness[i]));
    chunk.insert(chunk.end(), history.begin(), history.end());
    return chunk;
}

TEST(WAVChunkMetadata, BroadcastWaveVersionsAddTheirFields)
{
    // The description is first given whole, then again as one value for each "name=value" line.
    // "noequals" and "=empty name" give none. The break inside the quotes doesn't end a line, so
    // the last value spans two lines and the quotation marks stay in name and value.
    const std::vector<std::string> common = {"Description = Take one\nsTAKE=1\nnoequals\n=empty name\n\"q=uoted\nline\"",
        "sTAKE = 1", "\"q = uoted\nline\"", "Originator = Recorder", "Reference = REF", "Date = 2024-05-01", "Time = 10:20:30"};
    std::string umid;
    // Builds the expected text from the same formula as the chunk, two upper-case digits a byte:
    // 01, 05, 09 up to FD. The buffer holds two digits and the terminating zero.
    for (int i = 0; i < 64; ++i) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", i * 4 + 1);
        umid += hex;
    }
    const struct {
        uint16 version;
        std::string history;
        // Lines expected after the common ones. Version 1 adds the UMID and version 2 the loudness
        // fields as well, while the history shows with version 0 too and keeps its line end.
        std::vector<std::string> more;
    } cases[] = {
        {0, "", {"BWF Version = 0"}},
        {0, "A=PCM,F=48000\r\n", {"BWF Version = 0", "Coding History = A=PCM,F=48000\r\n"}},
        {1, "", {"BWF Version = 1", "UMID = " + umid}},
        {2, "", {"BWF Version = 2", "UMID = " + umid, "Loudness = -23.000 LUFS", "Loudness Range = 7.500 LU",
                    "Maximum True Peak Level = -1.020 dBTP", "Momentary Loudness Level = -18.250 LUFS",
                    "Short-Term Loudness Level = -20.500 LUFS"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> expected = common;
        expected.insert(expected.end(), c.more.begin(), c.more.end());
        EXPECT_EQ(chunkLines("bext", broadcastWave(c.version, c.history)), expected) << c.version;
    }
    // A UMID of zeros counts as absent, which leaves the version as the last value.
    Bytes noUMID = broadcastWave(1);
    std::fill(noUMID.begin() + 348, noUMID.begin() + 412, 0);
    EXPECT_EQ(chunkLines("bext", noUMID).back(), "BWF Version = 1");
    // One byte less than the fixed part gives no values at all, though every text field would be
    // readable.
    EXPECT_TRUE(chunkLines("bext", Bytes(601, 'x')).empty());
}

TEST(WAVChunkMetadata, SamplerInstrumentAndLoopChunksFromBytes)
{
    // Nine 32-bit fields, 36 bytes, followed by room for two loops of 24 bytes. The pitch fraction
    // is a part of 2^32, so 0x80000000 reads as 0.5.
    const Bytes sampler = Join({LE32(0x47), LE32(0), LE32(22675), LE32(60), LE32(0x80000000), LE32(0), LE32(0), LE32(2),
        LE32(0), Filled(48, 0)});
    // Seven single bytes. Fine tune and gain are signed, so -12 is stored as 244 and must come
    // back negative.
    const Bytes instrument = {72, uint8(-12), uint8(-6), 36, 96, 1, 127};
    // 24 bytes. The lower number of the time signature is stored first: 8, then 6, reads as 6/8.
    // The last four bytes are only room for the tempo, copied in at offset 20.
    Bytes loop = Join({LE32(1), LE16(57), LE16(0x8000), LE32(0), LE32(12), LE16(8), LE16(6), LE32(0)});
    const float tempo = 92.5f;
    std::memcpy(loop.data() + 20, &tempo, 4);
    // The sampler, instrument and loop chunks each appear whole and again one byte short of their
    // fields (35, 6 and 23 bytes). A short chunk must give nothing rather than its first few
    // values. The "cue " chunk shows that an id without values is passed over.
    const struct {
        const char* id;
        Bytes data;
        std::vector<std::string> lines;
    } cases[] = {
        {"smpl", sampler, {"Sample Period nsec = 22675", "MIDI Root Note = 60", "Loop Count = 2", "MIDI Pitch Fraction = 0.5"}},
        {"smpl", Bytes(sampler.begin(), sampler.begin() + 35), {}},
        {"inst", instrument, {"MIDI Root Note = 72", "Fine Tune = -12", "Gain = -6", "Low Note = 36", "High Note = 96",
                                 "Low Velocity = 1", "High Velocity = 127"}},
        {"inst", Bytes(instrument.begin(), instrument.begin() + 6), {}},
        {"acid", loop, {"MIDI Root Note = 57", "Beats = 12", "Tempo = 92.5", "Time Signature = 6/8"}},
        {"acid", Bytes(loop.begin(), loop.begin() + 23), {}},
        {"cue ", Filled(28, 1), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chunkLines(c.id, c.data), c.lines) << c.id << " of " << c.data.size() << " bytes";

    // A root note prints like a plain number, so only the type tells the two apart.
    MetadataValueList values;
    AddWAVChunkValues(FourCC("inst"), instrument.data(), uint32(instrument.size()), values);
    EXPECT_EQ(values[0].type, kMetadataNote);
    EXPECT_EQ(values[1].type, kMetadataInteger);
}

// A file of chunks in this order: smpl, LIST INFO (ITRK, INAM, an unknown id), inst, acid;
// the values follow the file, after the stream values of an IMA ADPCM format whose length
// comes from its 'fact' chunk.
TEST(WAVChunkMetadata, ChunkValuesFollowTheFileOrder)
{
    TempFolder temp;
    const std::string path = temp / "chunks.wav";
    // Just the nine fields with no loops behind them, the shortest sampler chunk that still gives
    // values.
    const Bytes sampler = Join({LE32(0), LE32(0), LE32(20833), LE32(48), LE32(0), LE32(0), LE32(0), LE32(0), LE32(0)});
    // A mono IMA ADPCM block of 512 bytes holds one sample in its 4-byte header and two in each of
    // the other 508 bytes: 1017 frames. The 5120 data bytes are ten such blocks, which agrees with
    // the 10170 frames in 'fact'.
    WriteFileBytes(path, Wav({Chunk("fmt ", WavFormat(0x11, 1, 48000, 4, Join({LE16(2), LE16(1017)})), false),
                             Chunk("fact", LE32(10170), false), Chunk("smpl", sampler, false),
                             Container("LIST", "INFO", Join({Chunk("ITRK", Text("08/12"), false), Chunk("INAM", Text("Name"), false),
                                                               Chunk("IXYZ", Text("skipped"), false)}),
                                 false),
                             Chunk("inst", Bytes{60, 0, 0, 0, 127, 0, 127}, false), Chunk("data", Filled(5120, 0), false)}));
    // The duration is 10170 / 48000 = 0.211875. Track precedes Title because ITRK precedes INAM in
    // the file, the unknown id leaves no line, and both root notes stay, 48 from smpl and 60 from
    // inst.
    const std::vector<std::string> expected = {"Frames = 10170", "Sampling Rate = 48000", "Channels = 1", "Bits Per Sample = 4",
        "Duration = 0.211875", "Format = DVI_ADPCM", "Sample Period nsec = 20833", "MIDI Root Note = 48", "Loop Count = 0",
        "MIDI Pitch Fraction = 0", "Track = 8", "Title = Name", "MIDI Root Note = 60", "Fine Tune = 0", "Gain = 0", "Low Note = 0",
        "High Note = 127", "Low Velocity = 0", "High Velocity = 127"};
    EXPECT_EQ(ExtractMetadata(path).lines, expected);
}

TEST(WAVChunkMetadata, BroadcastWaveAndInfoWrittenByFfmpeg)
{
    TempFolder temp;
    const std::string source = temp / "source.wav";
    audio_fixtures::SoxTones(source, 44100, 2, 0.25, {"-b", "16"});
    const std::string path = temp / "bext.wav";
    // ffmpeg splits each argument at its first '=', so the description and the coding history may
    // contain more of them.
    audio_fixtures::Ffmpeg({"-i", source, "-write_bext", "1", "-metadata", "description=sSPEED=048.000\r\nsTAKE=3\r\n",
        "-metadata", "originator=Plimo", "-metadata", "originator_reference=REF-1", "-metadata", "origination_date=2024-05-01",
        "-metadata", "origination_time=10:20:30", "-metadata", "coding_history=A=PCM,F=44100,W=16,M=stereo\r\n", "-metadata",
        "umid=0x060A2B340101010101010210130000000123456789ABCDEF0123456789ABCDEF", "-metadata", "title=Title", "-metadata",
        "artist=Artist", "-metadata", "comment=Comment", "-metadata", "date=2024", "-metadata", "genre=Genre", "-metadata",
        "album=Album", "-metadata", "copyright=Copy", path});
    const ExtractedValues values = ExtractMetadata(path);
    ASSERT_EQ(values.status, 0);
    // Leaves out the six values of stream and format, which come before those of the chunks.
    std::vector<std::string> lines(values.lines.begin() + 6, values.lines.end());
    ASSERT_FALSE(lines.empty());
    // ffmpeg adds this value itself and its version varies, so it is checked by its start and
    // removed before the exact comparison.
    EXPECT_TRUE(lines.back().starts_with("Software = Lavf")) << lines.back();
    lines.pop_back();
    // The description's lines end in "\r\n", and neither character may remain in the split values.
    // The UMID given has 32 bytes, so the other half of the 64-byte field prints as zeros. Date
    // appears twice, once from each chunk.
    const std::vector<std::string> expected = {"Description = sSPEED=048.000\r\nsTAKE=3\r\n", "sSPEED = 048.000", "sTAKE = 3",
        "Originator = Plimo", "Reference = REF-1", "Date = 2024-05-01", "Time = 10:20:30", "BWF Version = 1",
        "Coding History = A=PCM,F=44100,W=16,M=stereo\r\n",
        "UMID = 060A2B340101010101010210130000000123456789ABCDEF0123456789ABCDEF"
        "0000000000000000000000000000000000000000000000000000000000000000",
        "Artist = Artist", "Comment = Comment", "Copyright = Copy", "Date = 2024", "Genre = Genre", "Title = Title",
        "Album = Album"};
    EXPECT_EQ(lines, expected);
}

TEST(WAVChunkMetadata, FormatTagNames)
{
    // Only the low 16 bits count, so 0x10055 has the name of 0x0055. Tag 0 has a name of its own,
    // "UNKNOWN", which differs in case from the "Unknown" given for tags without a name.
    const struct {
        uint32 tag;
        const char* name;
    } cases[] = {{0x0055, "MPEGLAYER3"}, {0xFFFE, "Unknown"}, {0x0011, "DVI_ADPCM"}, {0x0003, "IEEE FLOAT"}, {0x0000, "UNKNOWN"},
        {0x0001, "PCM"}, {0x6C61, "ALAC"}, {0xF1AC, "FLAC"}, {0x7000, "3COM_NBX"}, {0x10055, "MPEGLAYER3"}, {0x0999, "Unknown"}};
    for (const auto& c : cases)
        EXPECT_STREQ(WaveFormatTagName(c.tag), c.name) << std::hex << c.tag;
}

} // namespace
