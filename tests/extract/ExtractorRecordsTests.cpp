// The audio module's records as the content cache reads and calls them, and extraction on
// several threads at once.
#include "extract/ExtractorModules.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>

#include "extract/AudioExtractors.h"
#include "extract/MP3MetadataWriter.h"
#include "files/DataRoot.h"
#include "files/LogFile.h"
#include "files/MetadataValue.h"
#include "files/PlimoExtractorInfo.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/extract/ExtractedValues.h"
#include "tests/extract/WaveformBlock.h"
#include "tests/support/TempFolder.h"

using testing_support::TempFolder;

namespace {

// Checks the audio module's records field by field, then their file masks and versions, then calls
// them the way a cache would, and last runs extraction on eight threads and with logging on. The
// tests get the records from GetAudioExtractorInfo and one of them changes an option, so it puts
// value and revision back before it ends; others count on 512 points and revision 1. The text
// helper gives null fields a printable form, so that a null and a missing text compare as strings.
std::string text(const char* value)
{
    return value != nullptr ? value : "(null)";
}

TEST(AudioExtractorRecords, FieldsOptionsAndEnd)
{
    const PlimoExtractorInfo* records = GetAudioExtractorInfo();
    const struct {
        const char* name;
        const char* description;
        const char* infoTemplate;
        const char* masks;
        uint8 kind;
        uint32 version;
        bool hasOptions;
    } expected[] = {
        {"Audio Extractor", "Extracts audio envelope", nullptr, "*.wav;*.aif;*.aiff;*.aifc;*.mp3;*.flac;*.ogg", 0, 0x00020000, true},
        {"Audio Metadata Extractor",
            "Extracts {Sampling Rate}, {Channels}, {Frames}, {Bits Per Sample}, {Duration}, {Format}, and other tags from audio "
            "files, like ID3v2 tags from mp3",
            "Duration: {Duration}|{Channels}-ch {Sampling Rate} Hz {Format}", "*.wav;*.aif;*.aiff;*.aifc;*.mp3;*.flac;*.ogg", 1,
            0x00020000, false},
        {"MP3 Metadata Writer",
            "Embeds {Album}, {Album Artist}, {Artist}, {Comment}, {Composer}, {Genre}, {Title}, {Track}, {Year} into mp3 files",
            nullptr, "*.mp3", 2, 0x00010000, false},
    };
    for (size_t i = 0; i < std::size(expected); ++i) {
        const PlimoExtractorInfo& record = records[i];
        EXPECT_EQ(text(record.name), text(expected[i].name));
        EXPECT_EQ(record.provider, nullptr) << record.name;
        EXPECT_EQ(text(record.description), text(expected[i].description)) << record.name;
        EXPECT_EQ(text(record.infoTemplate), text(expected[i].infoTemplate)) << record.name;
        EXPECT_EQ(text(record.fileMasks), text(expected[i].masks)) << record.name;
        EXPECT_EQ(record.kind, expected[i].kind) << record.name;
        EXPECT_EQ(record.version, expected[i].version) << record.name;
        EXPECT_EQ(record.options != nullptr, expected[i].hasOptions) << record.name;
    }
    EXPECT_EQ(records[0].function.content, &ExtractAudioContent);
    EXPECT_EQ(records[1].function.metadata, &ExtractAudioMetadata);
    EXPECT_EQ(records[2].function.writer, &WriteMP3Metadata);
    // The record after the three expected ones is all zeros. Loops over the table stop at its null
    // name, as the one in RecordsAreCalledThroughTheirFunctions does.
    const PlimoExtractorInfo end = records[3];
    const PlimoExtractorInfo zero = {};
    EXPECT_EQ(std::memcmp(&end, &zero, sizeof end), 0);

    const ExtractorOption& points = records[0].options[0];
    EXPECT_STREQ(points.descriptor, "VALUEEDIT;Number of samples to cache;100;8000;1;10;%d;samples");
    EXPECT_STREQ(points.help, "Select the number of audio frames to cache.\nFor small files (e.g. wavetables) the sample data is "
                              "cached,\nfor bigger files the envelope is cached.");
    EXPECT_EQ(points.id, 1u);
    EXPECT_EQ(points.revision, 1);
    EXPECT_EQ(points.valueType, kOptionInteger);
    // This default decides the size of the content block expected further down, which holds 512
    // points.
    EXPECT_EQ(points.value.integer, 512);
    // A null descriptor ends the option list.
    EXPECT_EQ(records[0].options[1].descriptor, nullptr);
}

TEST(AudioExtractorRecords, MasksPickTheFilesAndTheOptionRevisionMakesContentStale)
{
    PlimoExtractorInfo* records = GetAudioExtractorInfo();
    const struct {
        const char* name;
        bool content;
        bool metadata;
        bool writer;
    } cases[] = {{"Take.FLAC", true, true, false}, {"clip.aac", false, false, false}, {"song.MP3", true, true, true},
        {"loop.wav.bak", false, false, false}};
    // The names show that masks ignore case, as "Take.FLAC" fits "*.flac", and that they must fit
    // the end of the name, as "loop.wav.bak" fits none.
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractorAppliesTo(&records[0], c.name), c.content) << c.name;
        EXPECT_EQ(ExtractorAppliesTo(&records[1], c.name), c.metadata) << c.name;
        EXPECT_EQ(ExtractorAppliesTo(&records[2], c.name), c.writer) << c.name;
    }

    ExtractorOption& points = records[0].options[0];
    // The option's revision shows in the effective version: 0x00020000 with revision 1 gives
    // 0x00020001. The metadata record has no options and keeps its plain version.
    EXPECT_EQ(ExtractorEffectiveVersion(&records[0]), 0x00020001u);
    EXPECT_EQ(ExtractorEffectiveVersion(&records[1]), 0x00020000u);
    // Going from 512 to 256 moves the revision from 1 to 2, so content kept under 0x00020001 no
    // longer matches, while the versions of the other two records stay as they were.
    ASSERT_TRUE(ChangeExtractorOption(points, int64(256)));
    EXPECT_EQ(points.revision, 2);
    EXPECT_EQ(ExtractorEffectiveVersion(&records[0]), 0x00020002u);
    EXPECT_EQ(ExtractorEffectiveVersion(&records[1]), 0x00020000u);
    EXPECT_EQ(ExtractorEffectiveVersion(&records[2]), 0x00010000u);
    // The value goes back first and the revision after it, because changing the value can move the
    // revision again.
    ChangeExtractorOption(points, int64(512));
    points.revision = 1;
}

// As the content cache calls them: every applying record of a kind, through its function.
TEST(AudioExtractorRecords, RecordsAreCalledThroughTheirFunctions)
{
    TempFolder temp;
    const std::string path = temp / "Take.FLAC";
    // Half a second at 44100 Hz makes the 22050 frames expected of the first metadata value.
    audio_fixtures::SoxTones(path, 44100, 2, 0.5, {"-b", "16"});
    int32 contents = 0;
    int32 metadata = 0;
    for (const PlimoExtractorInfo* record = GetAudioExtractorInfo(); record->name != nullptr; ++record) {
        if (!ExtractorAppliesTo(record, "Take.FLAC"))
            continue;
        if (record->kind == kContentExtractor) {
            void* block = nullptr;
            uint32 size = 0;
            // The flag stays 0 for the whole call, so the extraction is not cancelled.
            const std::atomic<uint8> cancel{0};
            ASSERT_EQ(record->function.content(path.c_str(), &block, &size, &cancel), 0);
            EXPECT_EQ(ContentBlockTag(block, size), kContentTagEnvelope);
            // The sum is 8 + 4096 = 4104 bytes, and it changes with the default of the points
            // option.
            EXPECT_EQ(size, 8u + 512u * 2u * 4u);
            // The caller owns what both kinds of function hand out, but releases it differently: a
            // content block with free, a metadata array with FreeMetadataValues.
            std::free(block);
            ++contents;
        } else if (record->kind == kMetadataExtractor) {
            MetadataValue* values = nullptr;
            int32 count = 0;
            ASSERT_EQ(record->function.metadata(path.c_str(), &values, &count), 0);
            EXPECT_EQ(ValueLine(values[0]), "Frames = 22050");
            FreeMetadataValues(values, count);
            ++metadata;
        }
    }
    EXPECT_EQ(contents, 1);
    EXPECT_EQ(metadata, 1);
    // The writer is left out of the loop because its mask takes only mp3 files. It is called here
    // with a path where no file exists and has to answer -1.
    const MetadataValue rating("Rating", int64(3));
    EXPECT_EQ(GetAudioExtractorInfo()[2].function.writer((temp / "none.mp3").c_str(), &rating), -1);
}

// Eight threads extract every file at once; each gets what one thread alone gets.
TEST(AudioExtractorRecords, ThreadsExtractingDifferentFilesAtOnceGetOneThreadsResults)
{
    TempFolder temp;
    const std::string wav = temp / "tone.wav";
    audio_fixtures::SoxTones(wav, 44100, 2, 1, {"-b", "16"});
    std::vector<std::string> paths = {wav};
    for (const char* name : {"tone.aiff", "tone.flac", "tone.mp3", "tone.ogg"}) {
        paths.push_back(temp / name);
        audio_fixtures::SoxTones(paths.back(), 44100, 2, 1, {});
    }
    struct Result {
        std::vector<std::string> lines;
        std::vector<int16> points;
    };
    // Each call starts at another file and wraps around, so that threads work on different files
    // at the same time: with five paths, thread 7 starts at 7 % 5 = 2. Results are stored under
    // the file's index, not in the order of work, which lets runs with different starts be
    // compared.
    const auto extractAll = [&](size_t first) {
        std::vector<Result> results(paths.size());
        for (size_t n = 0; n < paths.size(); ++n) {
            const size_t i = (first + n) % paths.size();
            results[i].lines = ExtractMetadata(paths[i]).lines;
            void* block = nullptr;
            uint32 size = 0;
            // A failed extraction leaves the points empty, which the checks on the single-thread
            // run or the later comparison then report.
            if (ExtractAudioContent(paths[i].c_str(), &block, &size, nullptr) == 0)
                results[i].points = WaveformBlock::Take(block, size).values;
        }
        return results;
    };
    const std::vector<Result> alone = extractAll(0);
    for (const Result& result : alone) {
        // Without these checks two empty results would compare equal and the test would pass with
        // nothing extracted.
        ASSERT_FALSE(result.lines.empty());
        ASSERT_FALSE(result.points.empty());
    }
    // The vector has its full size before a thread starts and does not grow afterwards, so each
    // thread assigns to its own element without a lock.
    std::vector<std::vector<Result>> together(8);
    std::vector<std::thread> threads;
    // The index is captured by copy because the loop goes on counting while the thread runs. The
    // rest is captured by reference and outlives the threads, which are joined below.
    for (size_t t = 0; t < together.size(); ++t)
        threads.emplace_back([&, t] { together[t] = extractAll(t); });
    for (std::thread& thread : threads)
        thread.join();
    for (size_t t = 0; t < together.size(); ++t) {
        for (size_t i = 0; i < paths.size(); ++i) {
            EXPECT_EQ(together[t][i].lines, alone[i].lines) << paths[i] << " on thread " << t;
            EXPECT_EQ(together[t][i].points, alone[i].points) << paths[i] << " on thread " << t;
        }
    }
}

TEST(AudioExtractorRecords, MetadataWritesItsLogLineWhileLoggingIsOn)
{
    TempFolder temp;
    // The log is written under the data root, so pointing that at the temporary folder gives the
    // test a log of its own.
    SetDataRoot(temp.Path().c_str());
    const std::string path = temp / "tone.wav";
    audio_fixtures::SoxTones(path, 8000, 1, 0.1, {"-b", "16"});
    SetLoggingEnabled(true);
    ExtractMetadata(path);
    SetLoggingEnabled(false);
    ExtractMetadata(path);
    // The root is reset before the folder goes away at the end of the test; the log is then read
    // by its full path.
    SetDataRoot(nullptr);
    const std::string log = testing_support::ReadFile(temp / "PlimoLog.txt");
    // Only the end of the line is compared, as the text before the colon is left open.
    EXPECT_TRUE(log.ends_with(": ExtractAudioMetadata " + path + "...\n")) << log;
    // The first line break is also the last character, so there is exactly one line: the second
    // extraction, with logging off, added none.
    EXPECT_EQ(log.find('\n'), log.size() - 1) << log;
}

} // namespace
