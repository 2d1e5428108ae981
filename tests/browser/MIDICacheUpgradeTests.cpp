// A folder cache written by the build before the one that keeps a MIDI file's tempo changes:
// its record holds the file's values and 'MIDf' block of the first version, stamped with the
// MIDI extractors' old version. Read from disk, the old block still previews (never an empty
// view), and one listing of the folder that shows it extracts the file again: the Duration through the
// tempo changes and a block whose song changes tempo where the file does.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "browser/ContentRecord.h"
#include "browser/UIMIDIContents.h"
#include "core/PBuffer.h"
#include "core/TList.h"
#include "extract/ExtractorModules.h"
#include "files/ContentCache.h"
#include "files/FileCache.h"
#include "files/FolderCache.h"
#include "files/FolderSizeReader.h"
#include "files/PlimoExtractorInfo.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/midi/MIDIFileImport.h"
#include "tests/song/MidoSongFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

namespace {

constexpr int64 kOldVersion = 0x00010000;
constexpr const char* kFile = "tempos.mid";

// The 'MIDI' block the build before wrote of an import: a 'MIDf' record of version 1 (one
// tempo and signature, tracks without controller changes), its notes in the compact form.
ContentBytes firstVersionBlock(const MIDIFileImport& import)
{
    PBuffer record;
    record.AddInt32(int32(MIDIFileImport::kRecordTag)).AddInt32(1).AddFloat(import.tempo);
    record.AddUInt8(import.numerator).AddUInt8(import.denominator).AddUInt8(import.format).AddUInt8(import.trackCount);
    record.AddInt32(import.division).AddInt32(import.length).AddInt32(import.firstQuarter).AddInt32(import.endQuarter);
    record.AddInt32(import.tracks.Count());
    for (const MIDIImportTrack* track : import.tracks) {
        record.AddInt32(int32(MIDIImportTrack::kRecordTag)).AddInt32(1);
        record.AddUInt8(track->channel).AddUInt8(track->program).AddUInt8(track->multiplePrograms ? 1 : 0);
        record.AddCString(track->name.String()).AddUInt8(1).AddInt32(track->notes.Count());
        for (const MIDIImportNote& note : track->notes) {
            record.AddUInt16(uint16(note.tick)).AddUInt8(uint8(note.length)).AddUInt8(uint8(note.length >> 8));
            record.AddUInt8(uint8(note.length >> 16)).AddUInt8(note.note).AddUInt8(note.velocity);
        }
    }
    PBuffer block;
    block.AddInt32(int32(kContentMIDI)).AddInt32(record.Position()).AppendBuffer(record);
    return ContentBytes(block.Data(), block.Data() + block.Position());
}

const FileCache::FileTagInfo* tagOf(const FileCache& file, const char* name)
{
    PMutexLocker locker(FileCache::TagMutex());
    return file.FindTag(name);
}

int64 integerOf(const FileCache& file, const char* name)
{
    PMutexLocker locker(FileCache::TagMutex());
    const FileCache::FileTagInfo* tag = file.FindTag(name);
    return tag != nullptr && tag->ValueType() == kTagInteger ? tag->value.integer : -1;
}

double doubleOf(const FileCache& file, const char* name)
{
    PMutexLocker locker(FileCache::TagMutex());
    const FileCache::FileTagInfo* tag = file.FindTag(name);
    return tag != nullptr && tag->ValueType() == kTagDouble ? tag->value.real : -1;
}

ContentBytes contentOf(const FileCache& file)
{
    PMutexLocker locker(FileCache::TagMutex());
    const FileCache::FileTagInfo* tag = file.FindTag("Content");
    if (tag == nullptr || tag->ValueType() != kTagBlob)
        return {};
    return ContentBytes(tag->BlobData(), tag->BlobData() + tag->BlobLength());
}

int32 chordFragmentsOf(Song& song)
{
    TList<SongFragment*> chords;
    song.GetRootFragment()->CollectByDepth(chords, SongFragment::kChordDepth, SongFragment::kChordDepth);
    return chords.Count();
}

// Lists the folder once, as a tab shows it with its rows asking for their values and
// previews, and waits until its worker stamped the file with this build's extractor version.
void listOnce(ContentCache& cache, FolderCache* folder)
{
    TArray<FileInfo> listing;
    FolderSizeReader reader;
    cache.ListTabEntries(&reader, folder, listing, true, true);
    for (FileInfo& entry : listing)
        RequestEntryTags(reader, entry, true, true, false);
    StartFolderSizeReader(reader);
    EXPECT_TRUE(WaitUntil(
        [&] {
            const FileCache* file = folder->FindFileCache(kFile);
            return file != nullptr && integerOf(*file, "_Vc") == 0x00020000 && integerOf(*file, "_Vm") == 0x00020000
                && !reader.IsBusy();
        },
        30000));
    reader.Stop();
}

TEST(MIDICacheUpgrade, AnOldRecordPreviewsAndOneListingBringsBackThisBuildsValues)
{
    testing_support::TempFolder temp;
    const std::string music = temp / "music";
    const std::string cacheFolder = temp / "cache";
    ASSERT_EQ(mkdir(music.c_str(), 0755), 0);
    const std::vector<std::string> facts = midofixtures::RunMidoScript(midofixtures::kTempoChangesScript, music + "/" + kFile);
    ASSERT_FALSE(facts.empty()) << "python3-mido is installed by scripts/install-deps";
    const double end = std::stod(midofixtures::LinesOfKind(facts, "end").at(0).at(0));
    MIDIFileImport import((music + "/" + kFile).c_str());
    import.ClassifyTracks();
    // What the build before showed: 26 quarters at the last tempo, 72 BPM.
    const double oldDuration = 26 * 60.0 / 72.0;
    ASSERT_GT(oldDuration, end * 1.2);
    const ContentBytes oldBlock = firstVersionBlock(import);

    // The record as the build before left it: this build's extraction, its values and block
    // put back to those of the first version, the extractors' old version stamped on it.
    {
        ContentCache cache(cacheFolder.c_str(), true, {GetMIDIExtractorInfo()});
        FolderCache* folder = cache.AcquireFolderCache(music.c_str());
        listOnce(cache, folder);
        FileCache* file = folder->FindFileCache(kFile);
        ASSERT_NE(file, nullptr);
        const uint16 durationFlags = tagOf(*file, "Duration")->type;
        const uint16 contentFlags = tagOf(*file, "Content")->type;
        const uint16 stampFlags = tagOf(*file, "_Vm")->type;
        file->SetFloatTag("Duration", durationFlags, oldDuration);
        file->SetBlobTag("Content", contentFlags, oldBlock.data(), int32(oldBlock.size()));
        file->SetIntegerTag("_Vm", stampFlags, kOldVersion);
        file->SetIntegerTag("_Vc", stampFlags, kOldVersion);
        cache.StoreFolderCache(folder);
        cache.ReleaseFolderCache(folder);
    }

    ContentCache cache(cacheFolder.c_str(), true, {GetMIDIExtractorInfo()});
    FolderCache* folder = cache.AcquireFolderCache(music.c_str());
    const FileCache* file = folder->FindFileCache(kFile);
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(integerOf(*file, "_Vc"), kOldVersion);
    EXPECT_NEAR(doubleOf(*file, "Duration"), oldDuration, 1e-6);
    const ContentBytes stored = contentOf(*file);
    ASSERT_EQ(stored, oldBlock);
    {
        // The old block previews as it did: its notes at its one tempo.
        UIMIDIContents view(stored);
        ASSERT_NE(view.GetSong(), nullptr);
        EXPECT_EQ(view.TrackButtons().size(), 1u);
        EXPECT_EQ(chordFragmentsOf(*view.GetSong()), 1);
    }

    listOnce(cache, folder);
    EXPECT_EQ(integerOf(*file, "_Vm"), 0x00020000);
    EXPECT_EQ(integerOf(*file, "_Vc"), 0x00020000);
    EXPECT_NEAR(doubleOf(*file, "Duration"), end, end * 0.01);
    const ContentBytes extracted = contentOf(*file);
    ASSERT_GT(extracted.size(), 12u);
    int32 version = 0;
    std::memcpy(&version, extracted.data() + 12, 4);
    EXPECT_EQ(version, MIDIFileImport::kRecordVersion);
    UIMIDIContents view(extracted);
    ASSERT_NE(view.GetSong(), nullptr);
    EXPECT_EQ(view.TrackButtons().size(), 1u);
    // 100 BPM, 150 from the fourth bar, 72 from the middle of the sixth.
    EXPECT_EQ(chordFragmentsOf(*view.GetSong()), 3);
    cache.ReleaseFolderCache(folder);
}

} // namespace
