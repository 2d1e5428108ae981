// A folder of sounds, pictures, texts and a MIDI file beside a FIFO, a socket and links to
// character devices named like them, a sound file the test keeps writing and files whose
// writing stopped half way with their writer still holding them: listing it, extracting
// every file's values and contents, and opening every preview all finish. The bound only a
// hang would pass; the time itself is no goal.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

#include "audio/files/AudioDecoder.h"
#include "draw/ImageFileBitmap.h"
#include "draw/PBitmap.h"
#include "extract/ExtractorModules.h"
#include "files/ContentCache.h"
#include "files/DataRoot.h"
#include "files/FileCache.h"
#include "files/FolderCache.h"
#include "files/FolderSizeReader.h"
#include "files/MetadataValue.h"
#include "files/PlimoExtractorInfo.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"

using testing_support::RunCommand;
using testing_support::TempFolder;

namespace {

constexpr auto kHangBound = std::chrono::seconds(60);

const char* const kRegularFiles[] = {"tone.wav", "tone.mp3", "tone.flac", "tone.ogg", "tone.aifc", "photo.jpg",
    "drawing.svg", "notes.txt", "song.mid"};
const char* const kFifos[] = {"fifo.wav", "fifo.mp3", "fifo.flac", "fifo.ogg", "fifo.aiff", "fifo.jpg", "fifo.svg",
    "fifo.txt", "fifo.mp4", "fifo.mid"};
// The first half of regular files, whose writer holds them open and writes no more: a
// download that stalled.
const char* const kStalledFiles[] = {"stalled.mp3", "stalled.flac", "stalled.ogg", "stalled.aifc", "stalled.jpg"};
// Links to devices that never end (zero) or give nothing (null).
const std::pair<const char*, const char*> kDeviceLinks[] = {
    {"zero.mp3", "/dev/zero"}, {"zero.wav", "/dev/zero"}, {"zero.jpg", "/dev/zero"}, {"zero.txt", "/dev/zero"},
    {"null.ogg", "/dev/null"}, {"zero.mp4", "/dev/zero"}, {"zero.mid", "/dev/zero"}};

void makeLibrary(const std::string& folder)
{
    mkdir(folder.c_str(), 0755);
    const std::string wav = folder + "/tone.wav";
    audio_fixtures::SoxTones(wav, 44100, 2, 0.5, {"-b", "16"});
    audio_fixtures::Encode(wav, folder + "/tone.mp3", "libmp3lame");
    audio_fixtures::Encode(wav, folder + "/tone.flac", "flac");
    audio_fixtures::Encode(wav, folder + "/tone.ogg", "libvorbis");
    audio_fixtures::Ffmpeg({"-i", wav, "-c:a", "pcm_f32be", "-f", "aiff", folder + "/tone.aifc"});
    int status = -1;
    RunCommand({"convert", "-size", "64x48", "gradient:red-blue", folder + "/photo.jpg"}, &status);
    ASSERT_EQ(status, 0);
    testing_support::WriteFile(folder + "/drawing.svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" "
                                                        "height=\"10\"><rect width=\"5\" height=\"5\"/></svg>");
    // One quarter note C at 96 ticks a quarter, in a format 0 file.
    const char song[] = "MThd\0\0\0\x06\0\0\0\x01\0\x60MTrk\0\0\0\x0c\0\x90\x3c\x40\x60\x80\x3c\0\0\xff\x2f\0";
    testing_support::WriteFile(folder + "/song.mid", std::string(song, sizeof song - 1));
    testing_support::WriteFile(folder + "/notes.txt", "some notes\n");
}

// Files a writer began and left open: the first half of a regular file each, their
// descriptors kept until the end of the test.
class StalledFiles {
public:
    explicit StalledFiles(const std::string& folder)
    {
        for (const char* name : kStalledFiles) {
            const std::string extension = std::strchr(name, '.');
            const std::string source = testing_support::ReadFile(folder + (extension == ".jpg" ? "/photo" : "/tone") + extension);
            const int writer = open((folder + "/" + name).c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
            EXPECT_GE(writer, 0) << name;
            if (writer < 0)
                continue;
            fWriters.push_back(writer);
            EXPECT_EQ(write(writer, source.data(), source.size() / 2), ssize_t(source.size() / 2)) << name;
        }
    }
    ~StalledFiles()
    {
        for (const int writer : fWriters)
            close(writer);
    }

private:
    std::vector<int> fWriters;
};

bool isStalled(const std::string& name)
{
    return std::find(std::begin(kStalledFiles), std::end(kStalledFiles), name) != std::end(kStalledFiles);
}

// A WAV header that announces far more sound than there is, then sound appended every few
// milliseconds: a file still being downloaded or recorded.
class GrowingFile {
public:
    explicit GrowingFile(const std::string& path) : fPath(path)
    {
        std::ofstream out(path, std::ios::binary);
        const uint8 header[44] = {'R', 'I', 'F', 'F', 0x24, 0, 0, 0x10, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
            1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 2, 0, 4, 0, 16, 0, 'd', 'a', 't', 'a', 0, 0, 0, 0x10};
        out.write(reinterpret_cast<const char*>(header), sizeof header);
        fWriter = std::thread([this] {
            const std::string block(4096, '\x10');
            while (!fStop.load()) {
                std::ofstream append(fPath, std::ios::binary | std::ios::app);
                append << block;
                append.close();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        });
    }
    ~GrowingFile()
    {
        fStop = true;
        fWriter.join();
    }

private:
    std::string fPath;
    std::atomic<bool> fStop{false};
    std::thread fWriter;
};

class SpecialFilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        SetDataRoot(fTemp.Path().c_str());
        makeLibrary(Dir());
        for (const char* name : kFifos)
            ASSERT_EQ(mkfifo(Dir(name).c_str(), 0600), 0) << name;
        for (const auto& [name, device] : kDeviceLinks)
            ASSERT_EQ(symlink(device, Dir(name).c_str()), 0) << name;
        fSocket = socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(fSocket, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        const std::string socketPath = Dir("socket.flac");
        ASSERT_LT(socketPath.size(), sizeof address.sun_path);
        std::strcpy(address.sun_path, socketPath.c_str());
        ASSERT_EQ(bind(fSocket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        ASSERT_EQ(listen(fSocket, 1), 0);
        fGrowing = std::make_unique<GrowingFile>(Dir("growing.wav"));
        fStalled = std::make_unique<StalledFiles>(Dir());
    }

    void TearDown() override
    {
        fGrowing.reset();
        fStalled.reset();
        // Whatever still waits on a FIFO gets its end of file, so that a failure ends.
        for (const char* name : kFifos) {
            const int writer = open(Dir(name).c_str(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                close(writer);
        }
        if (fSocket >= 0)
            close(fSocket);
        fSocket = -1;
        SetDataRoot(nullptr);
    }

    std::string Dir(const std::string& name = "") const { return name.empty() ? fTemp / "library" : fTemp / ("library/" + name); }

    std::vector<std::string> AllNames() const
    {
        std::vector<std::string> names(std::begin(kRegularFiles), std::end(kRegularFiles));
        names.insert(names.end(), std::begin(kFifos), std::end(kFifos));
        for (const auto& link : kDeviceLinks)
            names.push_back(link.first);
        names.push_back("socket.flac");
        names.push_back("growing.wav");
        names.insert(names.end(), std::begin(kStalledFiles), std::end(kStalledFiles));
        return names;
    }

    // Runs the work on a thread of its own and fails when it has not finished within the bound.
    void FinishesInTime(const char* what, const std::function<void()>& work)
    {
        std::atomic<bool> done{false};
        std::thread worker([&] {
            work();
            done = true;
        });
        const bool finished = WaitUntil([&] { return done.load(); }, std::chrono::duration_cast<std::chrono::milliseconds>(kHangBound));
        EXPECT_TRUE(finished) << what << " still runs after " << kHangBound.count() << " s";
        if (!finished) {
            TearDown();
            worker.detach();
            return;
        }
        worker.join();
    }

    TempFolder fTemp;
    int fSocket = -1;
    std::unique_ptr<GrowingFile> fGrowing;
    std::unique_ptr<StalledFiles> fStalled;
};

std::vector<PlimoExtractorInfo*> allModules()
{
    return {GetAudioExtractorInfo(), GetImageExtractorInfo(), GetMIDIExtractorInfo(), GetSVGExtractorInfo(),
        GetTextExtractorInfo(), GetVideoExtractorInfo()};
}

// Every extractor function that applies to a name, called directly; none of the special
// files gives anything, and the regular ones give what they hold.
TEST_F(SpecialFilesTest, EveryExtractorReturnsForEveryFile)
{
    FinishesInTime("the extractors", [&] {
        for (const std::string& name : AllNames()) {
            const std::string path = Dir(name);
            const bool regular = std::find(std::begin(kRegularFiles), std::end(kRegularFiles), name) != std::end(kRegularFiles);
            for (PlimoExtractorInfo* module : allModules()) {
                for (PlimoExtractorInfo* record = module; record->name != nullptr; ++record) {
                    if (!ExtractorAppliesTo(record, name.c_str()))
                        continue;
                    SCOPED_TRACE(name + " " + record->name);
                    if (record->kind == kMetadataExtractor) {
                        MetadataValue* values = nullptr;
                        int32 count = 0;
                        const int32 status = record->function.metadata(path.c_str(), &values, &count);
                        if (status == 0)
                            FreeMetadataValues(values, count);
                        if (regular) {
                            EXPECT_EQ(status, 0);
                        } else if (name != "growing.wav" && !isStalled(name)) {
                            EXPECT_NE(status, 0);
                        }
                    } else if (record->kind == kContentExtractor) {
                        void* block = nullptr;
                        uint32 size = 0;
                        const int32 status = record->function.content(path.c_str(), &block, &size, nullptr);
                        if (status == 0)
                            std::free(block);
                        if (regular) {
                            EXPECT_EQ(status, 0);
                        } else if (name != "growing.wav" && !isStalled(name)) {
                            EXPECT_NE(status, 0);
                        }
                    }
                }
            }
        }
    });
}

// The previews open files of their own: the audio decoders and the picture reader.
TEST_F(SpecialFilesTest, PreviewsOpenOnlyRegularFiles)
{
    FinishesInTime("the previews", [&] {
        for (const std::string& name : AllNames()) {
            SCOPED_TRACE(name);
            const std::string path = Dir(name);
            const bool regular = std::find(std::begin(kRegularFiles), std::end(kRegularFiles), name) != std::end(kRegularFiles);
            const std::unique_ptr<AudioDecoder> decoder = OpenAudioDecoder(path.c_str());
            if (decoder != nullptr) {
                std::vector<int16> frames(4096 * size_t(decoder->Channels()));
                while (decoder->Read16(frames.data(), 4096) > 0) {
                }
            }
            if (regular) {
                EXPECT_EQ(decoder != nullptr, name.starts_with("tone."));
            } else if (name != "growing.wav" && !isStalled(name)) {
                EXPECT_EQ(decoder, nullptr);
            }
            const std::unique_ptr<PBitmap> picture = ReadImageFileToBitmap(path.c_str());
            // SDL_image reads the drawing too, and what it can of the stalled photo.
            if (!isStalled(name)) {
                EXPECT_EQ(picture != nullptr, name == "photo.jpg" || name == "drawing.svg");
            }
        }
    });
}

// The whole folder through the content cache and a folder-size reader, as a tab lists it
// and its rows ask for every file's values and content: the regular files get them, and
// the reader finishes.
TEST_F(SpecialFilesTest, AListedFolderIsExtractedToTheEnd)
{
    ContentCache cache((fTemp / "cache").c_str(), true, allModules());
    FolderCache* folder = cache.AcquireFolderCache(Dir().c_str());
    TArray<FileInfo> listing;
    FinishesInTime("the listing and its extraction", [&] {
        FolderSizeReader reader;
        cache.ListTabEntries(&reader, folder, listing, true, true);
        for (FileInfo& entry : listing)
            RequestEntryTags(reader, entry, true, true, false);
        auto extracted = [&] {
            for (const char* name : kRegularFiles) {
                const FileInfo* entry = nullptr;
                for (const FileInfo& candidate : listing) {
                    if (std::strcmp(candidate.name, name) == 0)
                        entry = &candidate;
                }
                if (entry == nullptr || entry->file_cache == nullptr)
                    return false;
                PMutexLocker locker(FileCache::TagMutex());
                if (entry->file_cache->FindTag("_Vc") == nullptr)
                    return false;
            }
            return !reader.IsBusy();
        };
        EXPECT_TRUE(WaitUntil(extracted, std::chrono::duration_cast<std::chrono::milliseconds>(kHangBound)));
        reader.Stop();
    });
    EXPECT_EQ(listing.Count(), int32(AllNames().size()));
    cache.ReleaseFolderCache(folder);
}

} // namespace
