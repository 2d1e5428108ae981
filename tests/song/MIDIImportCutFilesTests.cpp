// A MIDI file cut inside its only track, at every byte of the track, and the same file whose
// track chunk claims 1,000 bytes more than it holds: the import keeps every event the bytes
// hold whole, as python3-mido wrote and placed them, drops the one the cut goes through and
// reads no byte past the end (the bytes lie right before a page no read may touch).
#include "music/song/midi/MIDIFileImport.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TempFolder.h"

namespace {

// One track at 96 ticks a quarter under running status: a tempo, a program, notes that
// overlap, volume changes and a pitch bend, a second tempo. For every message the script prints
// where its bytes end in the file (the length of the file of the messages up to it, less the
// end-of-track meta mido adds), then the whole file in hexadecimal.
const char* const kScript = R"(
import io, mido
events = [mido.MetaMessage('set_tempo', tempo=400000, time=0), mido.Message('program_change', program=5, time=0),
          mido.Message('control_change', control=7, value=90, time=0)]
for i, note in enumerate([60, 64, 67, 72, 71, 69]):
    events.append(mido.Message('note_on', note=note, velocity=70 + i, time=48))
    events.append(mido.Message('note_off', note=note, velocity=0, time=40 + 5 * i))
    events.append(mido.Message('control_change', control=7, value=100 - 9 * i, time=3))
events.append(mido.Message('pitchwheel', pitch=-4096, time=7))
events.append(mido.MetaMessage('set_tempo', tempo=600000, time=5))
events.append(mido.Message('note_on', note=48, velocity=99, time=2))
events.append(mido.Message('note_off', note=48, velocity=0, time=96))
def saved(messages):
    midi = mido.MidiFile(type=0, ticks_per_beat=96)
    midi.tracks.append(mido.MidiTrack(messages))
    out = io.BytesIO()
    midi.save(file=out)
    return out.getvalue()
tick = 0
for count in range(1, len(events) + 1):
    message = events[count - 1]
    tick += message.time
    end = len(saved(events[:count])) - 4
    if message.type == 'note_on':
        print('on', end, tick, message.note, message.velocity)
    elif message.type == 'note_off':
        print('off', end, tick, message.note)
    elif message.type == 'control_change':
        print('cc', end, tick, message.control, message.value)
    elif message.type == 'pitchwheel':
        print('cc', end, tick, 128, message.pitch + 8192)
    elif message.type == 'set_tempo':
        print('tempo', end, tick, message.tempo)
    else:
        print('other', end, tick)
print('file', saved(events).hex())
)";

struct Event {
    std::string kind;
    long end = 0;
    long tick = 0;
    long a = 0;
    long b = 0;
};

struct Fixture {
    std::vector<Event> events;
    std::vector<uint8> file;
};

Fixture fixtureFromMido()
{
    int status = -1;
    std::istringstream lines(testing_support::RunCommand({"/usr/bin/python3", "-c", kScript}, &status));
    EXPECT_EQ(status, 0) << "python3-mido is installed by scripts/install-deps";
    Fixture fixture;
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        Event event;
        fields >> event.kind;
        if (event.kind == "file") {
            std::string hex;
            fields >> hex;
            for (size_t i = 0; i + 1 < hex.size(); i += 2)
                fixture.file.push_back(uint8(std::stoi(hex.substr(i, 2), nullptr, 16)));
            continue;
        }
        fields >> event.end >> event.tick >> event.a >> event.b;
        fixture.events.push_back(event);
    }
    return fixture;
}

// The bytes at the very end of a readable page, the next page unmapped: a read past them ends
// the test with a fault.
class GuardedBytes {
public:
    explicit GuardedBytes(const std::vector<uint8>& bytes)
    {
        const size_t page = size_t(sysconf(_SC_PAGESIZE));
        fSize = (bytes.size() + page - 1) / page * page + page;
        void* mapped = mmap(nullptr, fSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) {
            ADD_FAILURE() << "no memory to map";
            return;
        }
        fMapping = static_cast<uint8*>(mapped);
        mprotect(fMapping + fSize - page, page, PROT_NONE);
        fBytes = fMapping + fSize - page - bytes.size();
        std::memcpy(fBytes, bytes.data(), bytes.size());
    }
    ~GuardedBytes()
    {
        if (fMapping != nullptr)
            munmap(fMapping, fSize);
    }
    const uint8* Bytes() const { return fBytes; }

private:
    uint8* fMapping = nullptr;
    uint8* fBytes = nullptr;
    size_t fSize = 0;
};

// "tick+length note velocity" of the notes the bytes up to the cut hold: a note whose note-on
// is whole, with its length when its note-off is whole too (0 otherwise).
std::vector<std::string> expectedNotes(const std::vector<Event>& events, long cut)
{
    std::vector<std::string> notes;
    for (size_t i = 0; i < events.size(); ++i) {
        const Event& on = events[i];
        if (on.kind != "on" || on.end > cut)
            continue;
        long length = 0;
        for (size_t j = i + 1; j < events.size(); ++j) {
            if (events[j].kind == "off" && events[j].a == on.a) {
                length = events[j].end <= cut ? events[j].tick - on.tick : 0;
                break;
            }
        }
        notes.push_back(std::to_string(on.tick) + "+" + std::to_string(length) + " " + std::to_string(on.a) + " "
            + std::to_string(on.b));
    }
    return notes;
}

std::vector<std::string> expectedChanges(const std::vector<Event>& events, long cut, const char* kind)
{
    std::vector<std::string> changes;
    for (const Event& event : events) {
        if (event.kind == kind && event.end <= cut)
            changes.push_back(std::to_string(event.tick) + " " + std::to_string(event.a) + " " + std::to_string(event.b));
    }
    return changes;
}

struct Imported {
    int32 records = 0;
    std::vector<std::string> notes;
    std::vector<std::string> controllers;
    std::vector<std::string> tempos;
};

Imported importOf(const uint8* bytes, size_t size)
{
    MIDIFileImport import;
    import.LoadFromMemory(bytes, int64(size));
    Imported result;
    result.records = import.tracks.Count();
    for (const MIDIImportTrack* record : import.tracks) {
        for (const MIDIImportNote& note : record->notes) {
            result.notes.push_back(std::to_string(note.tick) + "+" + std::to_string(note.length) + " "
                + std::to_string(note.note) + " " + std::to_string(note.velocity));
        }
        for (const MIDIImportController& change : record->controllers) {
            result.controllers.push_back(
                std::to_string(change.tick) + " " + std::to_string(change.controller) + " " + std::to_string(change.value));
        }
    }
    for (const MIDIImportTempo& change : import.tempoChanges)
        result.tempos.push_back(std::to_string(change.tick) + " " + std::to_string(change.microsecondsPerQuarter) + " 0");
    return result;
}

class MIDIImportCutFiles : public testing::Test {
protected:
    void SetUp() override
    {
        fixture = fixtureFromMido();
        ASSERT_GT(fixture.file.size(), size_t(kTrackBodyAt + 40));
        ASSERT_EQ(fixture.events.size(), 25u);
        ASSERT_EQ(fixture.events.back().end + 4, long(fixture.file.size()));
    }

    // The header chunk, then "MTrk" and the chunk's length.
    static constexpr long kTrackBodyAt = 14 + 8;
    Fixture fixture;
};

TEST_F(MIDIImportCutFiles, EveryWholeEventBeforeTheCutIsKept)
{
    int32 withNotes = 0;
    for (long cut = kTrackBodyAt; cut < long(fixture.file.size()); ++cut) {
        SCOPED_TRACE("cut after byte " + std::to_string(cut));
        const std::vector<uint8> bytes(fixture.file.begin(), fixture.file.begin() + cut);
        const GuardedBytes guarded(bytes);
        const Imported imported = importOf(guarded.Bytes(), bytes.size());
        const std::vector<std::string> notes = expectedNotes(fixture.events, cut);
        EXPECT_EQ(imported.notes, notes);
        EXPECT_EQ(imported.controllers, expectedChanges(fixture.events, cut, "cc"));
        EXPECT_EQ(imported.tempos, expectedChanges(fixture.events, cut, "tempo"));
        withNotes += notes.empty() ? 0 : 1;
    }
    EXPECT_GT(withNotes, 80);
}

TEST_F(MIDIImportCutFiles, AChunkClaimingAThousandBytesTooManyKeepsThemAll)
{
    std::vector<uint8> bytes = fixture.file;
    const uint32 length = uint32(bytes.size() - kTrackBodyAt) + 1000;
    for (int i = 0; i < 4; ++i)
        bytes[size_t(kTrackBodyAt - 4 + i)] = uint8(length >> (24 - 8 * i));
    const GuardedBytes guarded(bytes);
    const Imported imported = importOf(guarded.Bytes(), bytes.size());
    const long whole = long(bytes.size());
    EXPECT_EQ(imported.records, 1);
    EXPECT_EQ(imported.notes, expectedNotes(fixture.events, whole));
    EXPECT_EQ(imported.notes.size(), 7u);
    EXPECT_EQ(imported.controllers, expectedChanges(fixture.events, whole, "cc"));
    EXPECT_EQ(imported.tempos, expectedChanges(fixture.events, whole, "tempo"));

    MIDIFileImport import;
    import.LoadFromMemory(guarded.Bytes(), int64(bytes.size()));
    import.ClassifyTracks();
    EXPECT_TRUE(import.IsValid());
    EXPECT_GT(import.length, 0);
}

} // namespace
