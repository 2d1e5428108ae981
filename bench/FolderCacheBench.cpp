// Storing and loading the 'FOLD' record of a folder of 10,000 files with five tags each
// and finding every file's cache, beside sqlite3 reading the same 50,000 rows from an
// indexed table. Both fixtures are made and synced before timing; the sides alternate after
// one untimed round of each, and the median of the rounds' ratios is printed.
// Run: build/release/bench/folder_cache_bench [repetitions] (sqlite3 from scripts/install-deps).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "bench/BenchTiming.h"
#include "core/PBuffer.h"
#include "files/FolderCache.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr int kFiles = 10000;
constexpr int kTagsPerFile = 5;

std::string fileName(int i)
{
    return "Sample " + std::to_string(i) + " - Drum Loop.wav";
}

void fillFolder(FolderCache& folder)
{
    for (int i = 0; i < kFiles; ++i) {
        FileCache* file = folder.AddFileCache(fileName(i).c_str());
        file->size = 100000 + i;
        file->modified = PackedTimeFromFields(2024, 1 + i % 12, 1 + i % 28, i % 24, i % 60, i % 60);
        file->SetStringTag("Comment", 0x0001, ("Loop number " + std::to_string(i)).c_str());
        file->SetIntegerTag("Rating", 0x0322, i % 6);
        file->SetFloatTag("Duration", 0x0843, 1.5 + i);
        file->SetIntegerTag("Sampling Rate", 0x08C2, 44100);
        file->SetStringTag("Format", 0x0801, "PCM 24-bit stereo");
    }
}

// The same rows as SQL: one row per tag, an index on the file name.
std::string tableScript()
{
    std::string sql = "PRAGMA journal_mode=OFF; BEGIN;\n"
                      "CREATE TABLE tags(file TEXT, name TEXT, type INTEGER, value);\n";
    for (int i = 0; i < kFiles; ++i) {
        const std::string file = "'" + fileName(i) + "'";
        sql += "INSERT INTO tags VALUES(" + file + ",'Comment',1,'Loop number " + std::to_string(i) + "');\n";
        sql += "INSERT INTO tags VALUES(" + file + ",'Rating',802," + std::to_string(i % 6) + ");\n";
        sql += "INSERT INTO tags VALUES(" + file + ",'Duration',2115," + std::to_string(1.5 + i) + ");\n";
        sql += "INSERT INTO tags VALUES(" + file + ",'Sampling Rate',2242,44100);\n";
        sql += "INSERT INTO tags VALUES(" + file + ",'Format',2049,'PCM 24-bit stereo');\n";
    }
    sql += "CREATE INDEX tags_by_file ON tags(file);\nCOMMIT;\n";
    return sql;
}

// Stores the folder's record, loads it into a new folder cache and finds every file.
bool storeLoadAndFind(const FolderCache& folder, const std::string& path)
{
    PBuffer out;
    out.Reserve(folder.FlattenedSize() + 2048, 0);
    out.SetPosition(0);
    folder.Write(out);
    if (out.WriteToFile(path.c_str()) != P_OK)
        return false;
    auto in = std::make_unique<PBuffer>();
    if (in->ReadFromFile(path.c_str()) != P_OK)
        return false;
    FolderCache loaded(folder.Path().String(), nullptr);
    if (loaded.Read(std::move(in)) != P_OK || loaded.CountFiles() != kFiles)
        return false;
    for (int i = 0; i < kFiles; ++i) {
        const FileCache* file = loaded.FindFileCache(fileName(i).c_str());
        if (file == nullptr || file->CountTags() != kTagsPerFile)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    testing_support::TempFolder temp;
    const std::string record = temp / "folder.dat";
    const std::string database = temp / "tags.db";

    FolderCache folder("/music/loops", nullptr);
    fillFolder(folder);
    int status = 0;
    testing_support::RunCommand({"sqlite3", database}, &status, tableScript());
    if (status != 0) {
        std::fprintf(stderr, "sqlite3 could not build the table (is it installed?)\n");
        return 1;
    }
    if (!storeLoadAndFind(folder, record)) {
        std::fprintf(stderr, "the folder cache did not round-trip\n");
        return 1;
    }
    sync();

    const std::string query = "SELECT file, name, type, value FROM tags INDEXED BY tags_by_file ORDER BY file;";
    bool failed = false;
    const std::vector<std::vector<double>> seconds = AlternatingRounds(repetitions, {
        [&] { failed = !storeLoadAndFind(folder, record) || failed; },
        [&] {
            const std::string rows = testing_support::RunCommand({"sqlite3", database, query}, &status);
            failed = status != 0 || std::count(rows.begin(), rows.end(), '\n') != kFiles * kTagsPerFile || failed;
        },
    });
    if (failed) {
        std::fprintf(stderr, "a round failed\n");
        return 1;
    }
    std::printf("FOLD record (%d bytes): store, load and find %d files: median %.2f ms\n",
        folder.FlattenedSize(), kFiles, Median(seconds[0]) * 1000);
    std::printf("sqlite3: %d rows from an indexed table: median %.2f ms\n", kFiles * kTagsPerFile,
        Median(seconds[1]) * 1000);
    std::printf("median ratio over %d rounds (Plimo / sqlite3): %.3f\n", repetitions,
        MedianRatio(seconds[0], seconds[1]));
    return 0;
}
