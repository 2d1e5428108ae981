// The MIDI module on files python3-mido writes in the test: the values of the file list
// (tempo, signature, scale, tracks, format, duration, bars and beats, markers), the files it
// refuses (SMPTE timing, empty, a WAV named .mid, cancelled), the content block and its
// record read back, the two records, and the log lines.
#include "extract/MIDIExtractors.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/PBuffer.h"
#include "extract/ExtractorModules.h"
#include "files/DataRoot.h"
#include "files/LogFile.h"
#include "files/MetadataValue.h"
#include "files/PlimoExtractorInfo.h"
#include "music/song/midi/MIDIFileImport.h"
#include "tests/chords/ChordTypeTestLibrary.h"
#include "tests/chords/ScaleTestLibrary.h"
#include "tests/extract/ExtractedValues.h"
#include "tests/support/TempFolder.h"

using testing_support::TempFolder;

namespace {

// Writes the fixtures into the folder given as its argument. song() makes a format 1 file:
// a conductor track with the time signature, the tempo and the markers, then one track of
// notes, by default the block chords C, F, G, C filling the length, and a track of drums
// (channel 10) when given.
const char* const kFixturesScript = R"(
import sys, os, wave, mido
out = sys.argv[1]
def song(name, length, numerator=4, denominator=4, tpb=480, tempo=500000, markers=(), notes=None, drums=(), key=None,
         tempos=()):
    midi = mido.MidiFile(type=1, ticks_per_beat=tpb)
    conductor = mido.MidiTrack()
    conductor.append(mido.MetaMessage('time_signature', numerator=numerator, denominator=denominator))
    conductor.append(mido.MetaMessage('set_tempo', tempo=tempo))
    if key:
        conductor.append(mido.MetaMessage('key_signature', key=key))
    last = 0
    for tick, meta in sorted([(t, mido.MetaMessage('marker', text=x)) for t, x in markers]
                             + [(t, mido.MetaMessage('set_tempo', tempo=u)) for t, u in tempos], key=lambda e: e[0]):
        conductor.append(meta.copy(time=tick - last))
        last = tick
    midi.tracks.append(conductor)
    if notes is None:
        step = length // 4
        notes = []
        for i, shape in enumerate([(60, 64, 67), (65, 69, 72), (67, 71, 74), (60, 64, 67)]):
            notes += [(i * step, length if i == 3 else (i + 1) * step, n) for n in shape]
    for channel, part in ((0, notes), (9, drums)):
        if not part:
            continue
        events = []
        for start, end, note in part:
            events.append((start, 1, mido.Message('note_on', channel=channel, note=note, velocity=90)))
            events.append((end, 0, mido.Message('note_off', channel=channel, note=note)))
        events.sort(key=lambda e: (e[0], e[1]))
        track, now = mido.MidiTrack(), 0
        for tick, _, message in events:
            track.append(message.copy(time=tick - now))
            now = tick
        midi.tracks.append(track)
    midi.save(os.path.join(out, name))
song('whole_bars.mid', 15360)
song('longer.mid', 15400)
song('six_eight.mid', 12 * 480, numerator=6, denominator=8)
song('markers.mid', 15360, markers=[(0, 'Intro'), (7680, 'Verse')])
song('slow.mid', 960, tempo=1000000, numerator=3)
song('one_tick_a_quarter.mid', 20000000, tpb=1, notes=[(0, 20000000, 60)])
song('smpte.mid', 15360, tpb=-6360)
# An open hi-hat (46, B-flat) and a pedal hi-hat (44, A-flat) held over the whole file.
hi_hats = [(0, 15360, 46), (0, 15360, 44)]
song('with_drums.mid', 15360, drums=hi_hats)
song('drums_only.mid', 15360, notes=[], drums=hi_hats)
# Melodies of a quarter a note, each with and without its key signature: the C-sharp major
# scale up and down, ending on long tonic notes, and an A minor tune (natural minor) that opens
# on a C major arpeggio and falls to A.
def tune(pitches):
    return [(480 * i, 480 * (i + 1), p) for i, p in enumerate(pitches)]
c_sharp_major = tune([61 + step for step in [0, 2, 4, 5, 7, 9, 11, 12, 11, 9, 7, 5, 4, 2, 0, 0, 0]])
a_minor = tune([60, 64, 67, 72, 71, 69, 65, 64, 62, 64, 65, 64, 62, 60, 59, 57, 57])
song('c_sharp_major.mid', 17 * 480, notes=c_sharp_major)
song('c_sharp_major_key.mid', 17 * 480, notes=c_sharp_major, key='C#')
song('a_minor.mid', 17 * 480, notes=a_minor)
song('a_minor_key.mid', 17 * 480, notes=a_minor, key='Am')
# 120 BPM, 60 from quarter 8, 240 from quarter 12, to quarter 32: 4 + 4 + 5 seconds.
song('three_tempos.mid', 15360, tempos=[(3840, 1000000), (5760, 250000)])
open(os.path.join(out, 'empty.mid'), 'wb').close()
with wave.open(os.path.join(out, 'x.mid'), 'wb') as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(8000)
    w.writeframes(bytes(1600))
)";

class MIDIExtractorFiles : public testing::Test {
protected:
    void SetUp() override
    {
        int status = -1;
        testing_support::RunCommand({"/usr/bin/python3", "-c", kFixturesScript, fFolder.Path()}, &status);
        ASSERT_EQ(status, 0) << "python3-mido is installed by scripts/install-deps";
    }

    std::string path(const char* name) const { return fFolder / name; }

    TempFolder fFolder;
    TestChordTypes fChordTypes;
    TestScales fScales;
};

TEST_F(MIDIExtractorFiles, ValuesOfTheFileList)
{
    const struct {
        const char* file;
        std::vector<std::string> lines;
    } cases[] = {
        // 32 quarters at 120 BPM: eight whole 4/4 bars, so the end falls on the first beat of
        // the ninth.
        {"whole_bars.mid", {"Signature = 4/4", "Tempo = 120", "Tracks = 2", "Format = 1", "Scale = C Major",
                               "Duration = 16", "Bars.Beats = 9.1", "Bars.Beats.Ticks = 9.1.000"}},
        // 40 ticks into the 33rd quarter: the next whole quarter is the ninth bar's second beat.
        {"longer.mid", {"Signature = 4/4", "Tempo = 120", "Tracks = 2", "Format = 1", "Scale = C Major",
                           "Duration = 16.5", "Bars.Beats = 9.2", "Bars.Beats.Ticks = 9.1.040"}},
        // Beats are eighths: 24 of them fill four bars of six.
        {"six_eight.mid", {"Signature = 6/8", "Tempo = 120", "Tracks = 2", "Format = 1", "Scale = C Major",
                              "Duration = 6", "Bars.Beats = 5.1", "Bars.Beats.Ticks = 5.1.000"}},
        {"markers.mid", {"Signature = 4/4", "Tempo = 120", "Tracks = 2", "Format = 1", "Scale = C Major",
                            "Duration = 16", "Bars.Beats = 9.1", "Bars.Beats.Ticks = 9.1.000", "Markers = Intro, Verse"}},
        // The drums' note numbers weigh nothing in the scale: as pitches they would make it
        // E-flat major.
        {"with_drums.mid", {"Signature = 4/4", "Tempo = 120", "Tracks = 3", "Format = 1", "Scale = C Major",
                               "Duration = 16", "Bars.Beats = 9.1", "Bars.Beats.Ticks = 9.1.000"}},
        // Nothing sounds that has a pitch: no scale.
        {"drums_only.mid", {"Signature = 4/4", "Tempo = 120", "Tracks = 2", "Format = 1", "Scale = -", "Duration = 16",
                               "Bars.Beats = 9.1", "Bars.Beats.Ticks = 9.1.000"}},
        {"slow.mid", {"Signature = 3/4", "Tempo = 60", "Tracks = 2", "Format = 1", "Scale = C Major", "Duration = 2",
                         "Bars.Beats = 1.3", "Bars.Beats.Ticks = 1.3.000"}},
        // The notes of C-sharp major are those of B-flat minor, those of A minor those of C
        // major: the key signature names the one the file is in, spelled as the key spells
        // it; without it the best fit stays.
        {"c_sharp_major_key.mid", {"Signature = 4/4", "Tempo = 120", "Tracks = 2", "Format = 1", "Scale = C# Major",
                                      "Duration = 8.5", "Bars.Beats = 5.2", "Bars.Beats.Ticks = 5.2.000"}},
        {"c_sharp_major.mid", {"Signature = 4/4", "Tempo = 120", "Tracks = 2", "Format = 1", "Scale = Bb Minor",
                                  "Duration = 8.5", "Bars.Beats = 5.2", "Bars.Beats.Ticks = 5.2.000"}},
        {"a_minor_key.mid", {"Signature = 4/4", "Tempo = 120", "Tracks = 2", "Format = 1", "Scale = A Minor",
                                "Duration = 8.5", "Bars.Beats = 5.2", "Bars.Beats.Ticks = 5.2.000"}},
        {"a_minor.mid", {"Signature = 4/4", "Tempo = 120", "Tracks = 2", "Format = 1", "Scale = C Major",
                            "Duration = 8.5", "Bars.Beats = 5.2", "Bars.Beats.Ticks = 5.2.000"}},
        // The duration goes through the tempo changes; the tempo is the last.
        {"three_tempos.mid", {"Signature = 4/4", "Tempo = 240", "Tracks = 2", "Format = 1", "Scale = C Major",
                                 "Duration = 13", "Bars.Beats = 9.1", "Bars.Beats.Ticks = 9.1.000"}},
        // 20 million quarters: times 256 they pass 2^32.
        {"one_tick_a_quarter.mid", {"Signature = 4/4", "Tempo = 120", "Tracks = 2", "Format = 1", "Scale = C Major",
                                       "Duration = 1e+07", "Bars.Beats = 5000001.1", "Bars.Beats.Ticks = 5000001.1.000"}},
    };
    for (const auto& c : cases) {
        const ExtractedValues values = ExtractMetadata(path(c.file), ExtractMIDIMetadata);
        EXPECT_EQ(values.status, 0) << c.file;
        EXPECT_EQ(values.lines, c.lines) << c.file;
        EXPECT_EQ(values.Type("Tempo"), kMetadataDouble) << c.file;
        EXPECT_EQ(values.Type("Duration"), kMetadataDuration) << c.file;
        EXPECT_EQ(values.Type("Tracks"), kMetadataInteger) << c.file;
    }
}

TEST_F(MIDIExtractorFiles, FilesWithoutTicksPerQuarterOrNotMIDIAreRefusedByBoth)
{
    for (const char* file : {"smpte.mid", "empty.mid", "x.mid", "missing.mid"}) {
        MetadataValue* values = nullptr;
        int32 count = -1;
        EXPECT_EQ(ExtractMIDIMetadata(path(file).c_str(), &values, &count), -1) << file;
        EXPECT_EQ(values, nullptr) << file;
        EXPECT_EQ(count, -1) << file;
        void* block = nullptr;
        uint32 size = 7;
        EXPECT_EQ(ExtractMIDIContent(path(file).c_str(), &block, &size, nullptr), -1) << file;
        EXPECT_EQ(block, nullptr) << file;
        EXPECT_EQ(size, 7u) << file;
    }
    EXPECT_EQ(ExtractMIDIMetadata(fFolder.Path().c_str(), nullptr, nullptr), -1);
}

// Without a scale library the analysis finds no scale.
TEST(MIDIExtractor, NoScaleFoundShowsADash)
{
    TempFolder folder;
    int status = -1;
    testing_support::RunCommand({"/usr/bin/python3", "-c", kFixturesScript, folder.Path()}, &status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(GetScaleDB(), nullptr);
    const ExtractedValues values = ExtractMetadata(folder / "whole_bars.mid", ExtractMIDIMetadata);
    EXPECT_EQ(values.Value("Scale"), "-");
    EXPECT_EQ(values.Value("Bars.Beats"), "9.1");
}

TEST_F(MIDIExtractorFiles, TheContentBlockHoldsTheRecordOfAFreshLoad)
{
    for (const char* file : {"markers.mid", "one_tick_a_quarter.mid"}) {
        SCOPED_TRACE(file);
        void* block = nullptr;
        uint32 size = 0;
        ASSERT_EQ(ExtractMIDIContent(path(file).c_str(), &block, &size, nullptr), 0);
        ASSERT_GE(size, 8u);
        PBuffer content;
        content.SetView(block, int32(size));
        int32 tag = 0, length = 0;
        content.ReadInt32(tag);
        content.ReadInt32(length);
        EXPECT_EQ(uint32(tag), uint32(kContentTagMIDI));
        EXPECT_EQ(ContentBlockTag(block, size), uint32(kContentTagMIDI));
        EXPECT_EQ(uint32(length) + 8, size);
        EXPECT_EQ(std::memcmp(static_cast<uint8*>(block) + 8, "fDIM", 4), 0);

        MIDIFileImport back;
        ASSERT_EQ(back.ReadCache(content), P_OK);
        EXPECT_EQ(content.Remaining(), 0);
        MIDIFileImport fresh(path(file).c_str());
        fresh.ClassifyTracks();
        EXPECT_EQ(back.tempo, fresh.tempo);
        EXPECT_EQ(back.division, fresh.division);
        EXPECT_EQ(back.length, fresh.length);
        EXPECT_EQ(back.trackCount, fresh.trackCount);
        ASSERT_EQ(back.tracks.Count(), fresh.tracks.Count());
        for (int32 t = 0; t < fresh.tracks.Count(); ++t) {
            const MIDIImportTrack& a = *back.tracks.ItemAt(t);
            const MIDIImportTrack& b = *fresh.tracks.ItemAt(t);
            EXPECT_EQ(a.channel, b.channel);
            EXPECT_EQ(a.program, b.program);
            EXPECT_STREQ(a.name.String(), b.name.String());
            ASSERT_EQ(a.notes.Count(), b.notes.Count());
            EXPECT_GT(a.notes.Count(), 0);
            for (int32 n = 0; n < a.notes.Count(); ++n) {
                EXPECT_EQ(a.notes[n].tick, b.notes[n].tick) << n;
                EXPECT_EQ(a.notes[n].length, b.notes[n].length) << n;
                EXPECT_EQ(a.notes[n].note, b.notes[n].note) << n;
                EXPECT_EQ(a.notes[n].velocity, b.notes[n].velocity) << n;
            }
        }
        std::free(block);
    }
}

TEST_F(MIDIExtractorFiles, ASetCancelByteGivesNoBlock)
{
    std::atomic<uint8> cancel{1};
    void* block = nullptr;
    uint32 size = 0;
    EXPECT_EQ(ExtractMIDIContent(path("whole_bars.mid").c_str(), &block, &size, &cancel), -1);
    EXPECT_EQ(block, nullptr);
    cancel = 0;
    ASSERT_EQ(ExtractMIDIContent(path("whole_bars.mid").c_str(), &block, &size, &cancel), 0);
    std::free(block);
}

// The content block as bytes; empty when the extractor gives none.
std::string contentOf(const std::string& file, const std::atomic<uint8>* cancel = nullptr)
{
    void* block = nullptr;
    uint32 size = 0;
    if (ExtractMIDIContent(file.c_str(), &block, &size, cancel) != 0)
        return {};
    std::string bytes(static_cast<const char*>(block), size);
    std::free(block);
    return bytes;
}

// A file as it lies in a folder the user opens: written a while (by default a minute) ago.
void writeSettled(const std::string& file, const std::string& bytes, std::chrono::seconds age = std::chrono::minutes(1))
{
    testing_support::WriteFile(file, bytes);
    std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() - age);
}

// The content job after the row's metadata job takes the block that job made instead of
// loading the file again: it must be the block of the file as it is then.
TEST_F(MIDIExtractorFiles, AfterTheMetadataJobTheContentIsThatOfTheFileAsItIsNow)
{
    const std::string bars = path("whole_bars.mid");
    const std::string longer = path("longer.mid");
    const std::string drums = path("with_drums.mid");
    const std::string barsBytes = testing_support::ReadFile(bars);
    const std::string longerBytes = testing_support::ReadFile(longer);
    const std::string drumsBytes = testing_support::ReadFile(drums);
    for (const std::string& file : {bars, longer, drums})
        writeSettled(file, testing_support::ReadFile(file));
    ASSERT_NE(barsBytes, longerBytes);
    ASSERT_EQ(barsBytes.size(), longerBytes.size());
    const std::string barsBlock = contentOf(bars);
    const std::string longerBlock = contentOf(longer);
    const std::string drumsBlock = contentOf(drums);
    ASSERT_FALSE(barsBlock.empty());
    ASSERT_NE(barsBlock, longerBlock);

    const std::string scratch = path("scratch.mid");
    const std::string replacement = path("replacement.mid");
    struct Case {
        const char* name;
        // Between the metadata job and the content job.
        void (*change)(const std::string& scratch, const std::string& replacement, const std::string& bytes);
        const std::string* changedTo;
        // The first version was written a minute before, else just now.
        bool settled = true;
    };
    const auto none = [](const std::string&, const std::string&, const std::string&) {};
    // Same inode, maybe the same size: only the modification time tells.
    // The new versions are settled too, so the block's file is told from them by its identity.
    const auto rewritten = [](const std::string& scratch, const std::string&, const std::string& bytes) {
        writeSettled(scratch, bytes, std::chrono::seconds(30));
    };
    const auto renamedOver = [](const std::string& scratch, const std::string& replacement, const std::string& bytes) {
        writeSettled(replacement, bytes, std::chrono::seconds(30));
        ASSERT_EQ(std::rename(replacement.c_str(), scratch.c_str()), 0);
    };
    const Case cases[] = {
        {"unchanged", none, &barsBytes},
        {"written again just now", [](const std::string& scratch, const std::string&,
                                       const std::string& bytes) { testing_support::WriteFile(scratch, bytes); },
            &longerBytes},
        {"rewritten in place", rewritten, &longerBytes},
        {"replaced by a larger file", renamedOver, &drumsBytes},
        {"replaced by a same-sized file", renamedOver, &longerBytes},
        // A coarse file system stamps both versions alike: nothing was kept for a file just written.
        {"written again within the same time stamp",
            [](const std::string& scratch, const std::string&, const std::string& bytes) {
                const auto stamp = std::filesystem::last_write_time(scratch);
                testing_support::WriteFile(scratch, bytes);
                std::filesystem::last_write_time(scratch, stamp);
            },
            &longerBytes, false},
    };
    const auto blockOf = [&](const std::string& bytes) {
        return &bytes == &barsBytes ? barsBlock : &bytes == &longerBytes ? longerBlock : drumsBlock;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.settled) {
            writeSettled(scratch, barsBytes);
        } else {
            testing_support::WriteFile(scratch, barsBytes);
        }
        EXPECT_EQ(ExtractMetadata(scratch, ExtractMIDIMetadata).Value("Signature"), "4/4");
        c.change(scratch, replacement, *c.changedTo);
        EXPECT_EQ(contentOf(scratch), blockOf(*c.changedTo));
        // Taken once: the next content job loads the file again.
        EXPECT_EQ(contentOf(scratch), blockOf(*c.changedTo));
    }

    // Two rows' metadata jobs, then their content jobs in another order.
    ExtractMetadata(bars, ExtractMIDIMetadata);
    ExtractMetadata(drums, ExtractMIDIMetadata);
    EXPECT_EQ(contentOf(drums), drumsBlock);
    EXPECT_EQ(contentOf(bars), barsBlock);

    // A cancelled content job gives nothing, and the next one the block.
    ExtractMetadata(bars, ExtractMIDIMetadata);
    std::atomic<uint8> cancel{1};
    EXPECT_EQ(contentOf(bars, &cancel), "");
    EXPECT_EQ(contentOf(bars), barsBlock);
}

std::string bytesOfHex(const std::string& hex)
{
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size();) {
        if (hex[i] == ' ') {
            ++i;
            continue;
        }
        bytes.push_back(char(std::stoi(hex.substr(i, 2), nullptr, 16)));
        i += 2;
    }
    return bytes;
}

std::string chunk(const char* id, const std::string& body)
{
    const uint32 size = uint32(body.size());
    return std::string(id, 4) + char(size >> 24) + char(size >> 16) + char(size >> 8) + char(size) + body;
}

// The block of a file whose notes overlap at one pitch, use running status (over note-ons
// and note-offs alike) and end by note-ons of velocity 0, with controller changes of both
// forms, written by the content job alone and handed over by the metadata job, byte for byte
// as the record lays it out.
TEST(MIDIExtractorRecord, OverlappingNotesUnderRunningStatusGiveTheRecordLaidOutByHand)
{
    TempFolder folder;
    TestChordTypes chordTypes;
    TestScales scales;
    const std::string file = bytesOfHex("4D546864 00000006 0001 0003 0060")
        // Conductor: 120 beats a minute, 3/4.
        + chunk("MTrk", bytesOfHex("00 FF 51 03 07 A1 20  00 FF 58 04 03 02 18 08  00 FF 2F 00"))
        // "Keys" on the first channel, program 5, volume 100: 60 at 0 and again at 10 before the
        // first ends, 64 at 20; at 30 a velocity 0 ends the first 60, at 50 a note-off the second,
        // a running note-off 64; 60 at 146 ended at once, then the wheel at 10,240.
        + chunk("MTrk", bytesOfHex("00 FF 03 04 4B 65 79 73  00 C0 05  00 B0 07 64  00 90 3C 40  0A 3C 50  0A 40 30"
                                   "  0A 3C 00  14 80 3C 00  00 40 00  60 90 3C 7F  00 3C 00  00 E0 00 50  00 FF 2F 00"))
        // Unnamed drums without note-offs, the last and the sustain pedal at tick 65,536: the long
        // forms.
        + chunk("MTrk", bytesOfHex("00 99 24 64  30 24 64  83 FF 50 26 50  00 B9 40 7F  00 FF 2F 00"));
    const std::string path = folder / "overlaps.mid";
    writeSettled(path, file);

    struct Note {
        int64 tick;
        int32 length;
        uint8 note;
        uint8 velocity;
    };
    const Note keys[] = {{0, 30, 60, 64}, {10, 40, 60, 80}, {20, 30, 64, 48}, {146, 1, 60, 127}};
    const Note drums[] = {{0, 0, 36, 100}, {48, 0, 36, 100}, {65536, 0, 38, 80}};
    PBuffer record;
    record.AddInt32(int32(MIDIFileImport::kRecordTag)).AddInt32(2).AddFloat(120.0f);
    record.AddUInt8(3).AddUInt8(4).AddUInt8(1).AddUInt8(3);
    // Division, length, first and end quarter (65,536 ticks: 174,762 of 256 a quarter,
    // up to 174,848); the one tempo and signature at tick 0; two records.
    record.AddInt32(96).AddInt32(65536).AddInt32(0).AddInt32(174848);
    record.AddInt32(1).AddInt64(0).AddInt32(500000);
    record.AddInt32(1).AddInt64(0).AddUInt8(3).AddUInt8(4);
    record.AddInt32(2);
    record.AddInt32(int32(MIDIImportTrack::kRecordTag)).AddInt32(2).AddUInt8(0).AddUInt8(5).AddUInt8(0).AddCString("Keys");
    record.AddUInt8(1).AddInt32(4);
    for (const Note& note : keys) {
        record.AddUInt16(uint16(note.tick)).AddUInt8(uint8(note.length)).AddUInt8(0).AddUInt8(0);
        record.AddUInt8(note.note).AddUInt8(note.velocity);
    }
    // The volume at 0 and the wheel at 146, compact.
    record.AddUInt8(1).AddInt32(2);
    record.AddUInt16(0).AddUInt8(7).AddUInt16(100);
    record.AddUInt16(146).AddUInt8(kMIDIImportPitchBend).AddUInt16(0x50 << 7);
    record.AddInt32(int32(MIDIImportTrack::kRecordTag)).AddInt32(2).AddUInt8(9).AddUInt8(0xFF).AddUInt8(0).AddCString("Track");
    record.AddUInt8(0).AddInt32(3);
    for (const Note& note : drums)
        record.AddInt64(note.tick).AddInt32(note.length).AddUInt8(0x90).AddUInt8(note.note).AddUInt8(note.velocity);
    // The sustain pedal at 65,536, in the long form.
    record.AddUInt8(0).AddInt32(1);
    record.AddInt64(65536).AddUInt8(64).AddUInt16(127);
    PBuffer block;
    block.AddInt32(int32(kContentTagMIDI)).AddInt32(record.Position()).AppendBuffer(record);
    const std::string expected(reinterpret_cast<const char*>(block.Data()), size_t(block.Position()));

    EXPECT_EQ(contentOf(path), expected) << "content job alone";
    EXPECT_EQ(ExtractMetadata(path, ExtractMIDIMetadata).Value("Signature"), "3/4");
    EXPECT_EQ(contentOf(path), expected) << "handed over by the metadata job";

    // Read back, the record gives the same notes and, written again, the same bytes.
    PBuffer view;
    view.SetView(record.Data(), record.Position());
    MIDIFileImport back;
    ASSERT_EQ(back.ReadCache(view), P_OK);
    ASSERT_EQ(back.tracks.Count(), 2);
    ASSERT_EQ(back.tracks.Last()->notes.Count(), 3);
    EXPECT_EQ(back.tracks.Last()->notes[2].tick, 65536);
    EXPECT_EQ(back.tracks.First()->notes[1].length, 40);
    PBuffer again;
    back.WriteCache(again);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(again.Data()), size_t(again.Position())),
        expected.substr(kContentHeaderSize));
}

TEST_F(MIDIExtractorFiles, BothFunctionsWriteTheirLogLinesWhileLoggingIsOn)
{
    SetDataRoot(fFolder.Path().c_str());
    const std::string file = path("whole_bars.mid");
    void* block = nullptr;
    uint32 size = 0;
    SetLoggingEnabled(true);
    ExtractMetadata(file, ExtractMIDIMetadata);
    ExtractMIDIContent(file.c_str(), &block, &size, nullptr);
    SetLoggingEnabled(false);
    std::free(block);
    ExtractMetadata(file, ExtractMIDIMetadata);
    SetDataRoot(nullptr);
    const std::string log = testing_support::ReadFile(fFolder / "PlimoLog.txt");
    const size_t firstEnd = log.find('\n');
    ASSERT_NE(firstEnd, std::string::npos) << log;
    EXPECT_TRUE(log.substr(0, firstEnd + 1).ends_with(": ExtractMIDIMetadata " + file + "...\n")) << log;
    EXPECT_TRUE(log.ends_with(": ExtractMIDIContent " + file + "...\n")) << log;
    EXPECT_EQ(log.find('\n', firstEnd + 1), log.size() - 1) << log;
}

TEST(MIDIExtractorRecords, FieldsAndTheFilesTheyApplyTo)
{
    PlimoExtractorInfo* records = GetMIDIExtractorInfo();
    EXPECT_STREQ(records[0].name, "MIDI Extractor");
    EXPECT_STREQ(records[0].description, "Parses MIDI files");
    EXPECT_EQ(records[0].infoTemplate, nullptr);
    EXPECT_EQ(records[0].kind, kContentExtractor);
    EXPECT_EQ(records[0].function.content, &ExtractMIDIContent);
    EXPECT_STREQ(records[1].name, "MIDI Metadata Extractor");
    EXPECT_STREQ(records[1].description,
        "Extracts {Tempo}, {Signature}, {Scale}, {Tracks}, {Format}, {Duration}, {Markers} from standard MIDI files");
    EXPECT_STREQ(records[1].infoTemplate,
        "Tempo: {Tempo}|Signature: {Signature}|Scale: {Scale}|Duration: {Duration}|Bars.Beats: {Bars.Beats}");
    EXPECT_EQ(records[1].kind, kMetadataExtractor);
    EXPECT_EQ(records[1].function.metadata, &ExtractMIDIMetadata);
    for (int32 i = 0; i < 2; ++i) {
        EXPECT_EQ(records[i].provider, nullptr);
        EXPECT_STREQ(records[i].fileMasks, "*.mid;*.midi;*.smf");
        EXPECT_EQ(records[i].options, nullptr);
        // Raised from 0x00010000 when the values and the content record changed.
        EXPECT_EQ(ExtractorEffectiveVersion(&records[i]), 0x00020000u);
        for (const char* name : {"Song.MID", "take.midi", "groove.SMF"})
            EXPECT_TRUE(ExtractorAppliesTo(&records[i], name)) << name;
        for (const char* name : {"song.mid.bak", "song.kar", "mid"})
            EXPECT_FALSE(ExtractorAppliesTo(&records[i], name)) << name;
    }
    const PlimoExtractorInfo end = records[2];
    const PlimoExtractorInfo zero = {};
    EXPECT_EQ(std::memcmp(&end, &zero, sizeof end), 0);
}

} // namespace
