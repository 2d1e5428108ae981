// Test helpers for the MIDI import: csvmidi fixtures and raw chunks.
#include "MidiImportFixtures.h"

#include <cstdio>

#include "MidiRecorder.h"
#include "tests/support/TempFolder.h"

// Empty text is the sign of failure. With -z csvmidi gives up at the first bad line instead of
// skipping it, and -x writes out every status byte. The status starts at -1, so a command that
// does not set it counts as failed.
std::string MidiFromCsv(const std::vector<std::string>& lines, bool runningStatus)
{
    std::string csv;
    for (const std::string& line : lines)
        csv += line + "\n";
    testing_support::TempFolder folder;
    testing_support::WriteFile(folder / "in.csv", csv);
    std::vector<std::string> command = {"csvmidi", "-z"};
    if (!runningStatus)
        command.push_back("-x");
    command.push_back(folder / "in.csv");
    command.push_back(folder / "out.mid");
    int status = -1;
    testing_support::RunCommand(command, &status);
    return status == 0 ? testing_support::ReadFile(folder / "out.mid") : std::string();
}

std::string MidiFromTrackBodies(const std::vector<std::string>& bodiesHex, int division)
{
    // Appends the value in the given number of bytes, highest first: 96 in two bytes is 00 60.
    const auto be = [](std::string& out, uint32 value, int bytes) {
        for (int shift = (bytes - 1) * 8; shift >= 0; shift -= 8)
            out.push_back(char(uint8(value >> shift)));
    };
    std::string file = "MThd";
    be(file, 6, 4);
    be(file, 1, 2);
    be(file, uint32(bodiesHex.size()), 2);
    be(file, uint32(division), 2);
    for (const std::string& hex : bodiesHex) {
        const std::vector<uint8> body = HexBytes(hex);
        file += "MTrk";
        // The length is the body's real size. No end-of-track event is added, so a body that needs
        // one must bring its own.
        be(file, uint32(body.size()), 4);
        file.append(body.begin(), body.end());
    }
    return file;
}

// The import is returned whatever LoadFromMemory made of the bytes, so the caller has to check it.
std::unique_ptr<MIDIFileImport> ImportBytes(const std::string& bytes)
{
    auto import = std::make_unique<MIDIFileImport>();
    import->LoadFromMemory(reinterpret_cast<const uint8*>(bytes.data()), int64(bytes.size()));
    return import;
}

// Loading comes first, since classification works on the tracks that were read.
std::unique_ptr<MIDIFileImport> ClassifiedImport(const std::string& bytes)
{
    std::unique_ptr<MIDIFileImport> import = ImportBytes(bytes);
    import->ClassifyTracks();
    return import;
}
