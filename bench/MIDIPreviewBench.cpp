// The MIDI preview of a 50,000-note file, from the folder listing shown to the first drawn
// preview, beside midicsv converting the same file; rounds alternate which side runs first.
// Before each round of ours (untimed) a fresh content cache lists the folder, as a newly
// opened tab shows it: the row's entry and its file cache are known, no tag is extracted.
// Timed, on one thread: the jobs the folder's worker runs for the row, in the worker's
// order (its metadata job for the columns, then its content job, which stores the row's
// "Content" block), then the view the row's Content cell makes of that block
// (CreateContentView through the previews' table) drawn once into a row-sized bitmap. The
// worker's thread hand-over and the row's own drawing are not timed. The second benchmark
// times the content job, the view and its drawing alone: what the preview waits for once its
// job starts. Counters: both sides' times and the median ratio (ours / midicsv's; goal 1.0
// or less). A third benchmark, ours alone, times the view's construction from the stored
// block (the song built and rendered, the note view set up), which the first two include.
// Run: build/release/bench/midi_preview_bench (midicsv from scripts/install-deps).
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BesideTool.h"
#include "bench/BuiltinMusicLibraries.h"
#include "bench/MidiFileBytes.h"
#include "browser/ContentPreviews.h"
#include "browser/ContentViews.h"
#include "browser/UIMIDIContents.h"
#include "draw/FontManager.h"
#include "draw/PBitmap.h"
#include "extract/ExtractorModules.h"
#include "files/ContentCache.h"
#include "files/DataRoot.h"
#include "files/FileHeaders.h"
#include "files/FileInfo.h"
#include "files/FolderCache.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kNotes = 50000;
constexpr int kTracks = 8;
constexpr const char* kFileName = "large.mid";

struct Fixture {
    Fixture()
    {
        mkdir(folder.c_str(), 0755);
        const std::vector<uint8_t> bytes = MakeChordTracksMidiFile(kNotes, kTracks);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        // As the file lies in a folder the user opens: written a while ago, not this second.
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::minutes(1));
        sync();
        SetDataRoot(root.Path().c_str());
        FontManager* fonts = FontManager::Get();
        fonts->LoadBuiltinFont();
        fonts->RegisterFont("system", "Roboto");
        RegisterContentPreviews();
    }
    testing_support::TempFolder root;
    std::string folder = root / "songs";
    std::string path = folder + "/" + kFileName;
    BuiltinMusicLibraries libraries;
};

Fixture& fixture()
{
    static Fixture instance;
    return instance;
}

// A folder listing as a newly opened tab has it: a content cache of its own (in a cache
// folder no earlier round wrote to) with the program's extractors, the folder's cache and
// its entries. The view drawn last lives on until the next listing is made.
class ShownListing {
public:
    void Make()
    {
        Clear();
        Fixture& made = fixture();
        const std::string cacheFolder = made.root / ("cache" + std::to_string(fRound++));
        fCache = std::make_unique<ContentCache>(cacheFolder.c_str(), true,
            std::vector<PlimoExtractorInfo*>{GetAudioExtractorInfo(), GetImageExtractorInfo(),
                GetMIDIExtractorInfo(), GetSVGExtractorInfo(), GetTextExtractorInfo(), GetVideoExtractorInfo()});
        fFolderCache = fCache->AcquireFolderCache(made.folder.c_str());
        fCache->ListTabEntries(nullptr, fFolderCache, fEntries, false, true);
    }

    void Clear()
    {
        fView.reset();
        fEntries = TArray<FileInfo>();
        if (fCache != nullptr && fFolderCache != nullptr)
            fCache->ReleaseFolderCache(fFolderCache);
        fFolderCache = nullptr;
        fCache.reset();
        fContentStored = false;
    }

    ~ShownListing() { Clear(); }

    // The row's jobs (the metadata one only when asked), its Content cell's view and one
    // drawing of it.
    bool DrawPreview(bool metadataJob)
    {
        FileInfo* entry = row();
        if (entry == nullptr || entry->file_cache == nullptr)
            return false;
        const std::string& path = fixture().path;
        if (metadataJob)
            fCache->ExtractTags(entry->file_cache, path.c_str(), true, false, nullptr);
        fCache->ExtractTags(entry->file_cache, path.c_str(), false, true, nullptr);
        fView.reset(CreateContentView(*entry, fColumn));
        auto* view = dynamic_cast<UIMIDIContents*>(fView.get());
        if (view == nullptr || view->GetSong() == nullptr)
            return false;
        PBitmap target(PRect(0, 0, 600, 60), 4);
        const PRect frame(0, 0, 600, 60);
        view->SetFrame(frame);
        view->Draw(target, frame);
        view->NoteView()->Draw(target, frame);
        view->DrawAfterChildren(target, frame);
        return true;
    }

    // The view of the row's stored block, its construction timed (the content job that
    // stores the block runs untimed the first time); the previous view goes untimed.
    bool TimeViewConstruction(benchmark::State& state)
    {
        FileInfo* entry = row();
        if (entry == nullptr || entry->file_cache == nullptr)
            return false;
        if (!fContentStored) {
            fCache->ExtractTags(entry->file_cache, fixture().path.c_str(), false, true, nullptr);
            fContentStored = true;
        }
        fView.reset();
        const auto started = std::chrono::steady_clock::now();
        fView.reset(CreateContentView(*entry, fColumn));
        const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - started;
        state.SetIterationTime(taken.count());
        auto* view = dynamic_cast<UIMIDIContents*>(fView.get());
        return view != nullptr && view->GetSong() != nullptr;
    }

private:
    FileInfo* row()
    {
        for (FileInfo& entry : fEntries) {
            if (entry.file_cache != nullptr && entry.file_cache->Name().Equals(kFileName))
                return &entry;
        }
        return nullptr;
    }

    int fRound = 0;
    std::unique_ptr<ContentCache> fCache;
    FolderCache* fFolderCache = nullptr;
    TArray<FileInfo> fEntries;
    const FileHeaders::FileHeader fColumn{FileHeaders::kContent, 0, 600};
    std::unique_ptr<UIElement> fView;
    bool fContentStored = false;
};

void runBesideMidicsv(benchmark::State& state, bool metadataJob)
{
    fixture();
    ShownListing listing;
    RunBeside(
        state, [&] { return listing.DrawPreview(metadataJob); },
        [] { return RunBesideTool({"midicsv", fixture().path}); }, [&] { listing.Make(); });
}

void BM_MIDIPreviewBesideMidicsv(benchmark::State& state)
{
    runBesideMidicsv(state, true);
}
BENCHMARK(BM_MIDIPreviewBesideMidicsv)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MIDIPreviewContentJobBesideMidicsv(benchmark::State& state)
{
    runBesideMidicsv(state, false);
}
BENCHMARK(BM_MIDIPreviewContentJobBesideMidicsv)->Iterations(11)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_MIDIPreviewViewConstruction(benchmark::State& state)
{
    fixture();
    ShownListing listing;
    listing.Make();
    for (auto _ : state) {
        if (!listing.TimeViewConstruction(state)) {
            state.SkipWithError("no MIDI view of the stored block");
            return;
        }
    }
}
BENCHMARK(BM_MIDIPreviewViewConstruction)->Iterations(15)->Repetitions(3)->UseManualTime()->Unit(
    benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
