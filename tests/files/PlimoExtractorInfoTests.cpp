// Extractor records as the content cache reads them: effective versions and option
// revisions, masks, content-block headers and tags, typed values and their release.
#include "files/PlimoExtractorInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

#include "files/MetadataValue.h"

namespace {

// Builds small extractor records in memory and checks what is derived from them: the version the
// cache compares, the names an extractor applies to, the content headers and the typed metadata
// values. Option arrays carry no count and end with an empty entry, so a new array needs one too.
// Versions depend on the options through their revisions, which ChangeExtractorOption raises as it
// stores a value. The last test deals with ownership: which texts are released together with the
// array that holds them.
ExtractorOption oneOption[] = {
    {"VALUEEDIT;Thumbnail vertical resolution;64;512;1;10;%d;lines", "help", 1, 1, kOptionInteger, {.integer = 128}},
    {},
};
// The fourth value of an entry is its revision, so the revisions here are 1 and 7 and their sum is
// 8.
ExtractorOption twoOptions[] = {
    {"VALUEEDIT;Thumbnail vertical resolution;64;512;1;10;%d;lines", "help", 1, 1, kOptionInteger, {.integer = 128}},
    {"VALUEEDIT;Thumbnail time;0;300;1;1;%d;seconds", "help", 2, 7, kOptionDouble, {.real = 0.5}},
    {},
};

// The record only points at the options, so the array must outlive it, and a later change to an
// option is seen through the same record.
PlimoExtractorInfo record(ExtractorOption* options, uint32 version = 0x00010000, const char* masks = "*.wav")
{
    PlimoExtractorInfo info = {};
    info.name = "Test Extractor";
    info.fileMasks = masks;
    info.version = version;
    info.options = options;
    return info;
}

TEST(PlimoExtractorInfo, EffectiveVersionIsTheMajorAndMinorWithTheOptionsRevisions)
{
    // Only the upper 16 bits of the version survive, and the sum of the revisions takes the lower
    // half: 0x00010203 with a sum of 8 gives 0x00010008.
    const struct {
        const char* what;
        PlimoExtractorInfo info;
        uint32 sum;
        uint32 effective;
    } cases[] = {
        {"no options", record(nullptr), 0, 0x00010000},
        {"no options, patch and minor dropped", record(nullptr, 0x00020305), 0, 0x00020000},
        {"one option", record(oneOption), 1, 0x00010001},
        {"two options", record(twoOptions, 0x00010203), 8, 0x00010008},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtractorOptionSum(&c.info), c.sum) << c.what;
        EXPECT_EQ(ExtractorEffectiveVersion(&c.info), c.effective) << c.what;
    }
    EXPECT_EQ(ExtractorOptionSum(nullptr), 0u);
    EXPECT_EQ(ExtractorEffectiveVersion(nullptr), 0u);
}

TEST(PlimoExtractorInfo, ChangingAValueRaisesTheRevisionOnlyWhenItChangesAndIsAboveZero)
{
    ExtractorOption options[] = {
        {"VALUEEDIT;Height", "", 1, 1, kOptionInteger, {.integer = 128}},
        {},
    };
    const PlimoExtractorInfo info = record(options);
    // Storing the value already held returns false and leaves the revision alone, so the effective
    // version stays the same.
    EXPECT_FALSE(ChangeExtractorOption(options[0], int64(128)));
    EXPECT_EQ(ExtractorEffectiveVersion(&info), 0x00010001u);
    EXPECT_TRUE(ChangeExtractorOption(options[0], int64(256)));
    EXPECT_EQ(ExtractorOptionInteger(options[0]), 256);
    EXPECT_EQ(ExtractorEffectiveVersion(&info), 0x00010002u);

    // A revision of 0 stays 0: the value changes and the call returns true, but the effective
    // version does not follow.
    options[0].revision = 0;
    EXPECT_TRUE(ChangeExtractorOption(options[0], int64(64)));
    EXPECT_EQ(options[0].revision, 0);

    ExtractorOption real = {"VALUEEDIT;Time", "", 2, 3, kOptionDouble, {.real = 1.5}};
    EXPECT_FALSE(ChangeExtractorOption(real, 1.5));
    EXPECT_TRUE(ChangeExtractorOption(real, 2.25));
    EXPECT_DOUBLE_EQ(ExtractorOptionDouble(real), 2.25);
    EXPECT_EQ(real.revision, 4);
}

// The settings page changes values while worker threads read them and the cache sums them.
TEST(PlimoExtractorInfo, ValuesChangeWhileOtherThreadsReadThem)
{
    ExtractorOption options[] = {
        {"VALUEEDIT;Points", "", 1, 1, kOptionInteger, {.integer = 0}},
        {},
    };
    const PlimoExtractorInfo info = record(options);
    // The thread uses options by reference, so it has to be joined before the array goes out of
    // scope.
    std::thread writer([&] {
        for (int64 value = 1; value <= 2000; ++value)
            ChangeExtractorOption(options[0], value);
    });
    // The writer only counts upwards, so neither the value nor the version may ever be seen to
    // fall; a torn or outdated read would break that.
    int64 last = 0;
    uint32 lastVersion = 0;
    for (int i = 0; i < 20000; ++i) {
        const int64 value = ExtractorOptionInteger(options[0]);
        const uint32 version = ExtractorEffectiveVersion(&info);
        EXPECT_GE(value, last);
        EXPECT_GE(version, lastVersion);
        last = value;
        lastVersion = version;
    }
    writer.join();
    EXPECT_EQ(ExtractorOptionInteger(options[0]), 2000);
    // The revision starts at 1 and each of the 2000 values differs from the one before it,
    // beginning with 1 after 0, which makes 2001.
    EXPECT_EQ(ExtractorEffectiveVersion(&info), 0x00010000u + 2001u);
}

TEST(PlimoExtractorInfo, AppliesWhenOneOfTheMasksMatchesTheName)
{
    // Masks are separated by semicolons, empty ones match nothing, and a mask has to cover the
    // whole name without regard to case. A question mark takes one character but not the dot in
    // "take.wav", while "*.*" accepts a name without a dot. In "*a?.wav" the a of "take1" is
    // followed by three characters before the ending, so it fails; in "*e?.wav" the e is followed
    // by just one.
    const struct {
        const char* masks;
        const char* name;
        bool applies;
    } cases[] = {
        {"*.wav;*.aif;*.aiff;*.mp3;*.flac;*.ogg", "Take.FLAC", true},
        {"*.wav;*.aif;*.aiff;*.mp3;*.flac;*.ogg", "clip.aac", false},
        {"*.wav;*.aif;*.aiff;*.mp3;*.flac;*.ogg", "take.aif", true},
        {"*.wav;*.aif;*.aiff;*.mp3;*.flac;*.ogg", "take.aifc", false},
        {"*.mid;*.midi;*.smf", "Song.MID", true},
        {"*.txt;*.cmd;*.cmd.bak;*.log", "notes.cmd.bak", true},
        {"take?.wav", "take1.wav", true},
        {"take?wav", "take.wav", false},
        {";;*.ogg;", "a.ogg", true},
        {"", "a.ogg", false},
        {";", "a.ogg", false},
        // A star and an ending: the star may take nothing, or dots.
        {"*.wav", ".wav", true},
        {"*.wav", "wav", false},
        {"*.wav", "a.wav.wav", true},
        {"*.wav", "A.WaV", true},
        {"*.wav", "take.wave", false},
        {"*.wav", "take.wav ", false},
        {"*.cmd.bak", "cmd.bak", false},
        // Masks ending in a letter, a wildcard or nothing but the name itself.
        {"take.wav", "TAKE.WAV", true},
        {"take.wav", "take.wa", false},
        {"*.w?v", "a.WAV", true},
        {"*.wa?", "a.wax", true},
        {"*.wa*", "a.wa", true},
        {"*.wav", "", false},
        {"*", "", true},
        {"*", "anything", true},
        {"*.*", "no dot", true},
        {"**.wav", "a.wav", true},
        {"*a?.wav", "take1.wav", false},
        {"*e?.wav", "take1.wav", true},
    };
    for (const auto& c : cases) {
        const PlimoExtractorInfo info = record(nullptr, 0x00010000, c.masks);
        EXPECT_EQ(ExtractorAppliesTo(&info, c.name), c.applies) << c.masks << " " << c.name;
    }
    // A record without masks applies to no file, and neither does a null record.
    const PlimoExtractorInfo noMasks = record(nullptr, 0x00010000, nullptr);
    EXPECT_FALSE(ExtractorAppliesTo(&noMasks, "a.wav"));
    EXPECT_FALSE(ExtractorAppliesTo(nullptr, "a.wav"));
}

TEST(PlimoExtractorInfo, ContentTagsAreTheSystemsCodesStoredLittleEndian)
{
    // The bytes column is the integer with its lowest byte first: 0x52474220 is stored as 20 42 47
    // 52, which reads " BGR".
    const struct {
        uint32 tag;
        uint32 integer;
        const char* bytes;
    } cases[] = {
        {kContentTagRGB, 0x52474220, " BGR"},
        {kContentTagJPG, 0x4A504720, " GPJ"},
        {kContentTagMIDI, 0x4D494449, "IDIM"},
        {kContentTagUTF8, 0x55544638, "8FTU"},
        {kContentTagWaveform, 0x50434D57, "WMCP"},
        {kContentTagEnvelope, 0x50434D4D, "MMCP"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.tag, c.integer);
        uint8 block[kContentHeaderSize];
        // The waveform header serves for the image and text tags too, because only the first four
        // bytes are compared here.
        WriteContentHeader(block, WaveformContentHeader{c.tag, 512, 2});
        EXPECT_EQ(std::memcmp(block, c.bytes, 4), 0) << c.bytes;
        EXPECT_EQ(ContentBlockTag(block, sizeof block), c.tag);
    }
    // Three bytes cannot hold a tag, and the answer is 0.
    EXPECT_EQ(ContentBlockTag("WMC", 3), 0u);
}

TEST(PlimoExtractorInfo, ContentHeadersRoundTripAndRefuseShortBlocks)
{
    uint8 block[kContentHeaderSize];
    WriteContentHeader(block, ImageContentHeader{kContentTagRGB, 320, -2});
    // Width and height are 16-bit, low byte first: 320 is 0x0140, stored as 40 01, and -2 is
    // 0xFFFE, stored as FE FF. The sign of the height has to survive.
    const uint8 imageBytes[] = {0x20, 'B', 'G', 'R', 0x40, 0x01, 0xFE, 0xFF};
    EXPECT_EQ(std::memcmp(block, imageBytes, sizeof imageBytes), 0);
    ImageContentHeader image;
    ASSERT_TRUE(ReadContentHeader(block, sizeof block, &image));
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, -2);

    WriteContentHeader(block, WaveformContentHeader{kContentTagEnvelope, 8000, 4});
    WaveformContentHeader waveform;
    ASSERT_TRUE(ReadContentHeader(block, sizeof block, &waveform));
    EXPECT_EQ(waveform.tag, kContentTagEnvelope);
    EXPECT_EQ(waveform.points, 8000);
    EXPECT_EQ(waveform.channels, 4);
    // The block still holds a complete header, so it is the stated size, one byte short of eight,
    // that makes both readers refuse.
    EXPECT_FALSE(ReadContentHeader(block, 7, &waveform));
    EXPECT_FALSE(ReadContentHeader(block, 7, &image));
}

TEST(MetadataValue, TypedValuesAndTheirRelease)
{
    // The lowest hex digit of the type is the kind: 1 for text, 2 for integers, 3 for the double.
    // Values from tags also carry 0x8000, which makes the 16-bit type negative, hence the casts.
    const struct {
        MetadataValue value;
        int16 type;
    } cases[] = {
        {MetadataValue("Frames", int64(44100), kMetadataCount), 0x12},
        {MetadataValue("Duration", 1.5, kMetadataDuration), 0x43},
        {MetadataValue("Title", "Song", kMetadataTagText), int16(0x8001)},
        {MetadataValue("Track", int64(8), kMetadataTagInteger), int16(0x8002)},
        {MetadataValue("Sampling Rate", int64(48000), kMetadataFrequency), 0xC2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.type, c.type) << c.value.name;
    EXPECT_EQ(cases[2].value.type & kMetadataKindMask, MetadataValue::kText);
    EXPECT_EQ(cases[3].value.type & kMetadataFromTagFlag, kMetadataFromTagFlag);
    // The constructor made a heap copy of "Song", and this array never goes to FreeMetadataValues,
    // so the copy is released by hand.
    std::free(cases[2].value.value.text);

    // Kind 1 texts are freed with the array, kind 0 texts stay the producer's: freeing the
    // static text would fail under the address sanitizer.
    static char staticText[] = "not owned";
    // The array comes from malloc and is filled by placement new because FreeMetadataValues
    // releases the array as well as the texts it owns.
    MetadataValue* values = static_cast<MetadataValue*>(std::malloc(3 * sizeof(MetadataValue)));
    new (&values[0]) MetadataValue("Owned", "heap copy", kMetadataText);
    new (&values[1]) MetadataValue("Borrowed", static_cast<void*>(staticText), 0);
    // This type is 0x8001, so the release has to mask out the kind; comparing the whole type with
    // 1 would leak the text.
    new (&values[2]) MetadataValue("Tag", "heap copy", kMetadataTagText);
    FreeMetadataValues(values, 3);
    EXPECT_STREQ(staticText, "not owned");
    FreeMetadataValues(nullptr, 0);
}

} // namespace
