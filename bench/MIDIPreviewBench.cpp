// The MIDI preview of a 50,000-note file, from the file on disk to the first drawn preview:
// the content extractor's block (what the folder's worker stores for the row), the view
// built from it and drawn once into a row-sized bitmap, beside midicsv converting the same
// file; rounds alternate which side runs first. Counters: both sides' times and the median
// ratio (ours / midicsv's; goal 1.0 or less).
// Run: build/release/bench/midi_preview_bench (midicsv from scripts/install-deps).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BesideTool.h"
#include "bench/MidiFileBytes.h"
#include "browser/UIMIDIContents.h"
#include "draw/FontManager.h"
#include "draw/PBitmap.h"
#include "extract/MIDIExtractors.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kNotes = 50000;
constexpr int kTracks = 8;

// Eight tracks on eight channels, chords of three notes every quarter note at 480 ticks.
std::vector<uint8_t> makeFile()
{
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, uint8_t(kTracks), 0x01, 0xE0};
    const int chordsPerTrack = kNotes / kTracks / 3 + 1;
    for (int track = 0; track < kTracks; ++track) {
        std::vector<uint8_t> body = {0x00, 0xFF, 0x03, 5, 'P', 'a', 'r', 't', uint8_t('1' + track)};
        const uint8_t status = uint8_t(0x90 | (track == 7 ? 9 : track));
        for (int chord = 0; chord < chordsPerTrack; ++chord) {
            const uint8_t root = uint8_t(36 + (chord * 5 + track * 7) % 48);
            const uint8_t notes[3] = {root, uint8_t(root + 4), uint8_t(root + 7)};
            for (const uint8_t note : notes)
                body.insert(body.end(), {0x00, status, note, 100});
            // A quarter later the three end (note-ons of velocity 0).
            for (int i = 0; i < 3; ++i) {
                AppendVariableLength(body, i == 0 ? 480 : 0);
                body.insert(body.end(), {status, notes[i], 0});
            }
        }
        body.insert(body.end(), {0x00, 0xFF, 0x2F, 0x00});
        AppendTrackChunk(file, body);
    }
    return file;
}

struct Fixture {
    Fixture()
    {
        const std::vector<uint8_t> bytes = makeFile();
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        sync();
        FontManager* fonts = FontManager::Get();
        fonts->LoadBuiltinFont();
        fonts->RegisterFont("system", "Roboto");
    }
    testing_support::TempFolder folder;
    std::string path = folder / "large.mid";
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

bool firstDrawnPreview()
{
    void* block = nullptr;
    uint32 size = 0;
    if (ExtractMIDIContent(fixture().path.c_str(), &block, &size, nullptr) != 0)
        return false;
    ContentBytes record(static_cast<uint8*>(block), static_cast<uint8*>(block) + size);
    std::free(block);
    UIMIDIContents view(std::move(record));
    if (view.GetSong() == nullptr)
        return false;
    PBitmap target(PRect(0, 0, 600, 60), 4);
    const PRect frame(0, 0, 600, 60);
    view.SetFrame(frame);
    view.Draw(target, frame);
    view.NoteView()->Draw(target, frame);
    view.DrawAfterChildren(target, frame);
    return true;
}

void BM_MIDIPreviewBesideMidicsv(benchmark::State& state)
{
    RunBeside(state, firstDrawnPreview, [] { return RunBesideTool({"midicsv", fixture().path}); });
}
BENCHMARK(BM_MIDIPreviewBesideMidicsv)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
