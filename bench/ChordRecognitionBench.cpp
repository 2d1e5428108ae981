// Chord recognition beside a peer that does comparable work, in one run: the chords of the 31
// MIDI files of openttd-openmsx (each file read, its notes collected and its chords
// recognised, as the MIDI metadata extractor does) beside chord_templates.py (python3-mido
// reading the notes, every half bar matched against chord templates on all roots) over the
// same files in one process, and the same for a generated 50,000-note piece with long held
// notes. The fixtures are made and synced first; the sides alternate after one untimed round
// of each, and the median of the ratios (Plimo's time / the script's) is reported: below 1 is
// faster than the peer.
// Run: build/release/bench/chord_recognition_bench [repetitions]
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/PeerCompare.h"
#include "music/chords/ChordDB.h"
#include "music/chords/ChordTypeRecord.h"
#include "tests/chords/MidiNotes.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr const char* kOpenMsxFolder = "/usr/share/games/openttd/baseset/openmsx";

void appendBigEndian(std::string& out, uint32 value, int bytes)
{
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(char(value >> shift));
}

void appendDelta(std::string& out, uint32 delta)
{
    char bytes[5];
    int count = 0;
    bytes[count++] = char(delta & 0x7F);
    while ((delta >>= 7) != 0)
        bytes[count++] = char(0x80 | (delta & 0x7F));
    while (count > 0)
        out.push_back(bytes[--count]);
}

// 40,000 eighth notes of a melody over a four-chord progression and 10,000 pad notes held
// for eight bars each, entering every half bar: about 16 held notes sound in every bar.
std::string makePiece()
{
    struct Event {
        uint32 tick;
        bool on;
        uint8 note;
    };
    std::vector<Event> events;
    const uint8 roots[4] = {48, 55, 57, 53};
    for (uint32 i = 0; i < 40000; ++i) {
        const uint8 root = roots[(i / 8) % 4];
        const uint8 note = uint8(root + 12 + (i % 3) * 4 - (i % 5 == 0 ? 1 : 0));
        events.push_back({i * 128, true, note});
        events.push_back({i * 128 + 120, false, note});
    }
    for (uint32 i = 0; i < 10000; ++i) {
        const uint8 note = uint8(roots[(i / 2) % 4] - 12 + (i % 2) * 7);
        events.push_back({i * 512, true, note});
        events.push_back({i * 512 + 8 * 1024 - 8, false, note});
    }
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : (!a.on && b.on);
    });
    std::string track;
    uint32 now = 0;
    for (const Event& event : events) {
        appendDelta(track, event.tick - now);
        now = event.tick;
        track += {char(event.on ? 0x90 : 0x80), char(event.note), char(event.on ? 90 : 0)};
    }
    track += {0, char(0xFF), 0x2F, 0};
    std::string file = "MThd";
    appendBigEndian(file, 6, 4);
    appendBigEndian(file, 0, 2);
    appendBigEndian(file, 1, 2);
    appendBigEndian(file, 256, 2);
    file += "MTrk";
    appendBigEndian(file, uint32(track.size()), 4);
    return file + track;
}

// The chords of one file as the MIDI metadata extractor finds them; false when it holds none.
bool recognise(const std::string& path, int64& chordCount)
{
    const MidiNotes midi = ReadMidiNotes(testing_support::ReadFile(path));
    int64 weights[12] = {};
    for (const noteinfo& note : midi.notes)
        weights[PitchClassOf(note.pitch)] += int64(note.end) - note.start + 1;
    TObjectList<BasicChord*> chords;
    BasicChord::DetectChords(midi.notes, 0, 0, chords, midi.signature, 13, weights);
    chordCount += chords.Count();
    return !chords.IsEmpty();
}

} // namespace

int main(int argc, char** argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    ChordDB chordTypes(nullptr);
    chordTypes.LoadInternalFile(BuiltinChordTypesText(), nullptr, ChordDB::kLoadOptions);
    SetChordTypeLibrary(&chordTypes);

    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(kOpenMsxFolder)) {
        if (entry.path().extension() == ".mid")
            files.push_back(entry.path().string());
    }
    std::sort(files.begin(), files.end());
    testing_support::TempFolder folder;
    const std::string piece = folder / "piece.mid";
    testing_support::WriteFile(piece, makePiece());
    const std::string scratch = folder / "chords.txt";
    const auto templateMatch = [&](const std::vector<std::string>& paths) {
        // Debian's python3, where python3-mido is installed.
        std::vector<std::string> command = {"/usr/bin/python3", PLIMO_CHORD_TEMPLATES_SCRIPT};
        command.insert(command.end(), paths.begin(), paths.end());
        return RunPeerTool(command, "/dev/null", scratch);
    };
    sync();
    std::printf("%zu files of %s; generated piece of 50,000 notes in %s\n", files.size(), kOpenMsxFolder,
        piece.c_str());

    int64 chordCount = 0;
    ComparePeer("chords of the openmsx files (Plimo | templates)", repetitions,
        [&] {
            bool ok = true;
            for (const std::string& file : files)
                ok = recognise(file, chordCount) && ok;
            return ok;
        },
        [&] { return templateMatch(files); });
    ComparePeer("chords of 50,000 notes with held notes (Plimo | templates)", repetitions,
        [&] { return recognise(piece, chordCount); }, [&] { return templateMatch({piece}); });
    std::printf("chords found: %lld\n", static_cast<long long>(chordCount));
    SetChordTypeLibrary(nullptr);
    return 0;
}
