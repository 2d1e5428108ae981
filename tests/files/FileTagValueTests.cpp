// Tag values: their display texts by type, subtype and column options, and values parsed
// from what users type.
#include "files/FileCache.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "core/Saturate.h"
#include "files/FolderCache.h"
#include "tests/files/FakeContentCache.h"
#include "tests/files/PreferencesScope.h"

namespace {

using Tag = FileCache::FileTagInfo;
using FileHeader = FileHeaders::FileHeader;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A tag of the type word holding the value, in its own file cache.
class TagFixture {
public:
    // Both helpers set the same tag name "v", the name tagColumn uses too, so a second call on one
    // fixture works on the same file's "v" again.
    Tag* integer(uint16 type, int64 value) { return fFile.SetIntegerTag("v", type, value); }
    Tag* real(uint16 type, double value) { return fFile.SetFloatTag("v", type, value); }
    FileCache& file() { return fFile; }

private:
    // Declared before the file because the file takes its address: members are built in this order
    // and destroyed in reverse.
    FolderCache fFolder{"/music", nullptr};
    FileCache fFile{&fFolder, "a.wav"};
};

// A custom tag column of the type with the display option byte and number template.
FileHeader tagColumn(uint16 tagType, uint8 visualization, const char* numberTemplate = "")
{
    // The template sits in the header's general infoTemplate field. For a custom tag column that
    // field is read as a number template; other kinds of column use it differently.
    FileHeader header(FileHeaders::kCustomTag, 0, 80, "v", 0, visualization, tagType);
    header.infoTemplate = numberTemplate;
    return header;
}

// One value to format and the text expected for it. The value is a double even for integer tags
// and is cast back to int64, which is exact for the whole numbers used here. Without withHeader
// the column is passed as null and the three column fields after it have no effect. headerType can
// differ from type, as in duration_other_column, where the column's options must be ignored.
struct FormatCase {
    const char* name;
    uint16 type;
    bool isDouble;
    double value;
    bool withHeader;
    uint16 headerType;
    uint8 visualization;
    const char* numberTemplate;
    const char* text;
};

class FormatValueTest : public testing::TestWithParam<FormatCase> {
protected:
    PreferencesScope fPreferences;
    TagFixture fTags;
};

TEST_P(FormatValueTest, ShowsTheValue)
{
    const FormatCase& c = GetParam();
    Tag* tag = c.isDouble ? fTags.real(c.type, c.value) : fTags.integer(c.type, int64(c.value));
    const FileHeader header = tagColumn(c.headerType, c.visualization, c.numberTemplate);
    // Starting with text shows that FormatValue replaces what was there. Cases that expect an
    // empty text would otherwise keep "junk".
    PString text("junk");
    tag->FormatValue(text, c.withHeader ? &header : nullptr, 0);
    EXPECT_STREQ(text.String(), c.text);
}

// The column's type has the double form, yet duration_1_integer puts an integer tag (0x042) under
// it and gets the column's unit: the column is matched by subtype, not by value type.
constexpr uint16 kDurationColumn = 0x043;

// 75.5 seconds leave half a second for the frames: 12 at 24 fps, 12.5 cut to 12 at 25, 15 at 30.
// At 29.97 drop-frame, 75.5 s is frame 2262; the two numbers skipped at minute one make it 2264,
// which is 75 * 30 + 14. A height of 70000 keeps 70000 - 65536 = 4464. Option bits combine unit
// and unit flag: frequency 0x80 is kHz bare and 0xC0 adds the name; bitrate 0x60 is Kbps with its
// name; distance 0xB0 is inch with its name. A rejected number template falls back to the plain
// number.
INSTANTIATE_TEST_SUITE_P(Cases, FormatValueTest,
    testing::Values(
        FormatCase{"size", 0x022, false, 1536, false, 0, 0, "", "1.5 KB"},
        FormatCase{"plain_integer", 0x002, false, -42, false, 0, 0, "", "-42"},
        FormatCase{"plain_double", 0x003, true, 2.5, false, 0, 0, "", "2.500"},
        FormatCase{"rating", 0x322, false, 4, false, 0, 0, "", "4"},
        // Durations without a duration column, then by the column's option nibble.
        FormatCase{"duration_seconds", 0x043, true, 75.5, false, 0, 0, "", "75.500 sec"},
        FormatCase{"duration_integer", 0x042, false, 75, false, 0, 0, "", "75 sec"},
        FormatCase{"duration_other_column", 0x043, true, 75.5, true, 0x003, 0x60, "", "75.500 sec"},
        // A duration column shows the unit: with no unit chosen, as the information cells do.
        FormatCase{"duration_0", 0x043, true, 75.5, true, kDurationColumn, 0x00, "", "75.500 sec"},
        FormatCase{"duration_0_with_text", 0x043, true, 75.5, true, kDurationColumn, 0x00, "s", "75.500000 s"},
        FormatCase{"duration_seconds_named", 0x043, true, 1.25, true, kDurationColumn, 0x10, "", "1.250000 sec"},
        FormatCase{"duration_1_integer", 0x042, false, 75, true, kDurationColumn, 0x10, "s", "75 s"},
        FormatCase{"duration_ms", 0x043, true, 75.5, true, kDurationColumn, 0x20, "ms", "75500 ms"},
        FormatCase{"duration_us", 0x043, true, 75.5, true, kDurationColumn, 0x30, "", "75500000 usec"},
        FormatCase{"duration_ns", 0x043, true, 75.5, true, kDurationColumn, 0x40, "", "75500000000 nsec"},
        FormatCase{"duration_ms_text", 0x043, true, 75.5, true, kDurationColumn, 0x50, "x", "00:01:15.500"},
        FormatCase{"duration_hundredths", 0x043, true, 75.5, true, kDurationColumn, 0x60, "", "00:01:15.50"},
        FormatCase{"duration_option_7", 0x043, true, 75.5, true, kDurationColumn, 0x70, "", ""},
        FormatCase{"timecode_24", 0x043, true, 75.5, true, kDurationColumn, 0x80, "", "00:01:15:12"},
        FormatCase{"timecode_25", 0x043, true, 75.5, true, kDurationColumn, 0x90, "", "00:01:15:12"},
        FormatCase{"timecode_29_97_drop", 0x043, true, 75.5, true, kDurationColumn, 0xA0, "", "00:01:15:14"},
        FormatCase{"timecode_30", 0x043, true, 75.5, true, kDurationColumn, 0xB0, "", "00:01:15:15"},
        FormatCase{"duration_option_12", 0x043, true, 75.5, true, kDurationColumn, 0xC0, "", ""},
        // Doubles beyond 64 bits saturate; NaN is 0.
        FormatCase{"duration_huge", 0x043, true, 1e300, true, kDurationColumn, 0x20, "", "9223372036854775807 msec"},
        FormatCase{"duration_nan", 0x043, true, kNaN, true, kDurationColumn, 0x20, "", "0 msec"},
        // Resolutions: the height shows its low 16 bits.
        FormatCase{"resolution", 0x082, false, double(0x0000078000000438), false, 0, 0, "", "1920x1080"},
        FormatCase{"resolution_tall", 0x082, false, double((int64(1920) << 32) | 70000), false, 0, 0, "", "1920x4464"},
        // Distances: automatic units without a column; the column's unit bits and unit flag.
        FormatCase{"distance_mm", 0x093, true, 0.05, false, 0, 0, "", "50.000 mm"},
        FormatCase{"distance_cm", 0x093, true, 0.5, false, 0, 0, "", "50.000 cm"},
        FormatCase{"distance_m", 0x093, true, 3, false, 0, 0, "", "3.000 m"},
        FormatCase{"distance_km", 0x093, true, 2500, false, 0, 0, "", "2.500 km"},
        FormatCase{"distance_nan", 0x093, true, kNaN, false, 0, 0, "", "nan mm"},
        FormatCase{"distance_auto_no_unit", 0x093, true, 2500, true, 0x093, 0x00, "", "2.500"},
        FormatCase{"distance_mm_column", 0x093, true, 2, true, 0x093, 0x30, "", "2000.000 mm"},
        FormatCase{"distance_inch", 0x093, true, 1, true, 0x093, 0xB0, "", "39.370 inch"},
        FormatCase{"distance_feet", 0x093, true, 1, true, 0x093, 0xD0, "", "3.281 feet"},
        FormatCase{"distance_miles", 0x093, true, 1609.344, true, 0x093, 0xF0, "", "1.000 miles"},
        FormatCase{"distance_km_no_unit", 0x093, true, 1, true, 0x093, 0x80, "", "0.001"},
        // Frequencies and bitrates.
        FormatCase{"frequency", 0x0C2, false, 44100, false, 0, 0, "", "44100 Hz"},
        FormatCase{"frequency_khz", 0x0C2, false, 44100, true, 0x0C2, 0xC0, "", "44.100 kHz"},
        FormatCase{"frequency_khz_bare", 0x0C2, false, 44100, true, 0x0C2, 0x80, "", "44.100"},
        FormatCase{"frequency_hz", 0x0C2, false, 44100, true, 0x0C2, 0x40, "", "44100 Hz"},
        FormatCase{"frequency_bare", 0x0C2, false, 44100, true, 0x0C2, 0x00, "", "44100"},
        FormatCase{"bitrate", 0x0D2, false, 320000, false, 0, 0, "", "320000 bps"},
        FormatCase{"bitrate_kbps", 0x0D2, false, 320000, true, 0x0D2, 0x60, "", "320.000 Kbps"},
        FormatCase{"bitrate_mbps", 0x0D2, false, 320000, true, 0x0D2, 0xA0, "", "0.320 Mbps"},
        FormatCase{"bitrate_bps", 0x0D2, false, 320000, true, 0x0D2, 0x20, "", "320000 bps"},
        FormatCase{"bitrate_bare", 0x0D2, false, 320000, true, 0x0D2, 0x00, "", "320000"},
        FormatCase{"bitrate_none", 0x0D2, false, 320000, true, 0x0D2, 0xC0, "", ""},
        // Number templates: taken with exactly one conversion of the value's type.
        FormatCase{"template_integer", 0x012, false, 5, true, 0x012, 0, "%05d bars", "00005 bars"},
        FormatCase{"template_long", 0x012, false, 5, true, 0x012, 0, "[%-3lld]", "[5  ]"},
        FormatCase{"template_double", 0x003, true, 2.5, true, 0x003, 0, "%.1f dB", "2.5 dB"},
        FormatCase{"template_percent", 0x003, true, 2.5, true, 0x003, 0, "%g%%", "2.5%"},
        FormatCase{"template_n", 0x012, false, 5, true, 0x012, 0, "%d%n", "5"},
        FormatCase{"template_star", 0x012, false, 5, true, 0x012, 0, "%*d", "5"},
        FormatCase{"template_two", 0x012, false, 5, true, 0x012, 0, "%d %d", "5"},
        FormatCase{"template_text", 0x012, false, 5, true, 0x012, 0, "%s", "5"},
        FormatCase{"template_double_for_integer", 0x012, false, 5, true, 0x012, 0, "%f", "5"},
        FormatCase{"template_integer_for_double", 0x003, true, 2.5, true, 0x003, 0, "%d", "2.500"},
        FormatCase{"template_huge_width", 0x012, false, 5, true, 0x012, 0, "%99999d", "5"},
        FormatCase{"template_none", 0x012, false, 5, true, 0x012, 0, "bars", "5"},
        FormatCase{"template_trailing_percent", 0x012, false, 5, true, 0x012, 0, "%d%", "5"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormatValue, TextsBlobsEmptyTagsAndOtherColumns)
{
    PreferencesScope preferences;
    TagFixture tags;
    FileCache& file = tags.file();
    PString text;
    Tag* comment = file.SetStringTag("Comment", 0, "Hello\nWorld");
    // A limit of 0 means no limit: the text comes out whole, line break included.
    comment->FormatValue(text, nullptr, 0);
    EXPECT_STREQ(text.String(), "Hello\nWorld");
    // The limit counts the characters kept, and the dots are added on top: 3 gives "Hel...".
    comment->FormatValue(text, nullptr, 3);
    EXPECT_STREQ(text.String(), "Hel...");
    // The text is shorter than 80 characters, but with a limit set it still ends at the first line
    // break, and the dots show that something follows.
    comment->FormatValue(text, nullptr, 80);
    EXPECT_STREQ(text.String(), "Hello...");

    // Binary content has no display text, and the text left from the previous call must be
    // cleared.
    file.SetBlobTag("Content", 0x8804, "wave", 4)->FormatValue(text, nullptr, 0);
    EXPECT_STREQ(text.String(), "");
    FileHeader column = tagColumn(0x000, 0);
    column.SetTagName("Empty");
    // FindOrAddTag creates the tag without a value, and such a tag shows nothing.
    file.FindOrAddTag(column)->FormatValue(text, nullptr, 0);
    EXPECT_STREQ(text.String(), "");

    // Info and Content columns hold templates of their own, never number templates.
    FileHeader info(FileHeaders::kInfo);
    // Used as a number template this would give "00005"; the expected "5" shows that it was not
    // applied.
    info.infoTemplate = "%05d";
    tags.integer(0x012, 5)->FormatValue(text, &info, 0);
    EXPECT_STREQ(text.String(), "5");

    // A size column's own format and options.
    FileHeader size = tagColumn(0x022, 0);
    // Without a column 1536 shows as "1.5 KB". This column asks for bytes, and the two switches
    // add the comma and the " B", giving "1,536 B".
    size.sizeFormat = 4;
    size.useCommas = 1;
    size.displayBytesUnit = 1;
    tags.integer(0x022, 1536)->FormatValue(text, &size, 0);
    EXPECT_STREQ(text.String(), "1,536 B");
}

TEST(FormatValue, Dates)
{
    PreferencesScope preferences;
    TagFixture tags;
    PString text;
    // Day 5 and month 3 differ and could each be the other, so a swapped order shows up: the
    // default gives 2024-03-05, and format 6 puts the day first, 05/03/2024.
    const PackedTime march = PackedTimeFromFields(2024, 3, 5, 7, 8, 9);
    tags.integer(0x032, march)->FormatValue(text, nullptr, 0);
    EXPECT_STREQ(text.String(), "2024-03-05 07:08:09");
    FileHeader column = tagColumn(0x032, 0);
    column.dateFormat = 6;
    tags.integer(0x032, march)->FormatValue(text, &column, 0);
    EXPECT_STREQ(text.String(), "05/03/2024 07:08:09");
    // Relative formats count from now.
    column.dateFormat = 10;
    tags.integer(0x032, PackedTimeNow())->FormatValue(text, &column, 0);
    EXPECT_STREQ(text.String(), "Today");
    // The value for "no time" must give an empty text in a relative format too, and not be counted
    // as a date far in the past.
    tags.integer(0x032, int64(kNoPackedTime))->FormatValue(text, &column, 0);
    EXPECT_STREQ(text.String(), "");
}

// The stored value after typing, or the message of a refusal (the value then unchanged).
struct ParseCase {
    // The type word selects both the parser and the storage: 0x0C2 and 0x0C3 are the integer and
    // the double form of one subtype and can store different results for the same text. si sets
    // the size preference for the case, and an empty message means success.
    const char* name;
    uint16 type;
    const char* typed;
    bool si;
    double stored;
    const char* message;
};

class SetValueFromTextTest : public testing::TestWithParam<ParseCase> {
protected:
    PreferencesScope fPreferences;
    TagFixture fTags;
};

// No case expects this number as the result of parsing, so finding it afterwards proves that the
// tag was left alone.
constexpr double kUnchanged = -7777;

TEST_P(SetValueFromTextTest, StoresOrSaysWhy)
{
    const ParseCase& c = GetParam();
    // Set before parsing, since the preference decides whether "KB" is 1000 or 1024 bytes.
    GetDisplayPreferences().useSIForSizes = c.si ? 1 : 0;
    // The low bits of the type word tell how the value is held, and with it which member of value
    // may be read below.
    const bool isDouble = (c.type & kTagValueTypeMask) == kTagDouble;
    Tag* tag = isDouble ? fTags.real(c.type, kUnchanged) : fTags.integer(c.type, TruncateToInt64(kUnchanged));
    // Starts filled, so the successful cases also prove that the message is cleared.
    PString message("junk");
    const status_t result = tag->SetValueFromText(c.typed, message);
    EXPECT_STREQ(message.String(), c.message);
    // The status goes with the message: refusals with a text return P_ERROR. Dates and durations
    // are the special case: they store nothing, yet return P_OK with an empty message.
    EXPECT_EQ(result, c.message[0] == 0 ? P_OK : P_ERROR);
    // The largest int64, written as a double, rounds up to 2^63, one above the range.
    // TruncateToInt64 brings it back to the maximum, so the saturating cases compare equal.
    if (isDouble)
        EXPECT_DOUBLE_EQ(tag->value.real, c.stored);
    else
        EXPECT_EQ(tag->value.integer, TruncateToInt64(c.stored));
    // Typing never changes how the value is held: "2 km" in the integer tag 0x092 is stored as the
    // integer 2000.
    EXPECT_EQ(tag->ValueType(), c.type & kTagValueTypeMask);
}

// The messages for text that is no number: "12a" and "1.5" in an integer tag get the first,
// "1.2.3" in a double tag the second.
constexpr const char* kNotInteger = "Not a valid integer number!";
constexpr const char* kNotFloat = "Not a valid floating point number!";

INSTANTIATE_TEST_SUITE_P(Cases, SetValueFromTextTest,
    testing::Values(
        ParseCase{"commas", 0x002, "1,024", false, 1024, ""},
        ParseCase{"plain", 0x002, "1024", false, 1024, ""},
        ParseCase{"empty", 0x002, "", false, 0, ""},
        ParseCase{"leading_blanks", 0x002, "  \t12", false, 12, ""},
        ParseCase{"leading_zero_is_decimal", 0x002, "010", false, 10, ""},
        ParseCase{"negative", 0x002, "-5", false, -5, ""},
        ParseCase{"too_large_saturates", 0x002, "99999999999999999999", false, 9223372036854775807.0, ""},
        ParseCase{"letters", 0x002, "12a", false, kUnchanged, kNotInteger},
        ParseCase{"point_in_integer", 0x002, "1.5", false, kUnchanged, kNotInteger},
        ParseCase{"double_twice_pointed", 0x003, "1.2.3", false, kUnchanged, kNotFloat},
        ParseCase{"double_whole", 0x003, "12", false, 12, ""},
        ParseCase{"double_commas", 0x003, "1,234.5", false, 1234.5, ""},
        // Frequencies: an integer tag truncates the number before the unit scales it.
        ParseCase{"frequency_khz", 0x0C2, "12 kHz", false, 12000, ""},
        ParseCase{"frequency_khz_pointed", 0x0C2, "44.1 kHz", false, 44000, ""},
        ParseCase{"frequency_khz_double", 0x0C3, "44.1 kHz", false, 44100, ""},
        ParseCase{"frequency_mhz", 0x0C2, "3 MHz", false, 3000000, ""},
        ParseCase{"frequency_hz", 0x0C2, "5 Hz", false, 5, ""},
        ParseCase{"frequency_saturates", 0x0C2, "9223372036854775807 kHz", false, 9223372036854775807.0, ""},
        ParseCase{"frequency_bad_suffix", 0x0C2, "5 GHz", false, kUnchanged, "Invalid frequency suffix! Value not set."},
        ParseCase{"bitrate_kbps", 0x0D2, "320 kbps", false, 320000, ""},
        ParseCase{"bitrate_mbps", 0x0D2, "1 Mbps", false, 1000000, ""},
        ParseCase{"bitrate_bad_suffix", 0x0D2, "5 xbps", false, kUnchanged, "Invalid frequency suffix! Value not set."},
        // Sizes: KB follows the SI setting, KiB never does.
        ParseCase{"size_kb", 0x022, "2 KB", false, 2048, ""},
        ParseCase{"size_kb_si", 0x022, "2 KB", true, 2000, ""},
        ParseCase{"size_kib", 0x022, "2 KiB", true, 2048, ""},
        ParseCase{"size_kb_lower_case", 0x022, "2 kb", false, 2048, ""},
        ParseCase{"size_fraction", 0x022, "1.5 KB", false, 1536, ""},
        ParseCase{"size_bytes", 0x022, "5 B", false, 5, ""},
        ParseCase{"size_gb_si", 0x022, "2 GB", true, 2e9, ""},
        ParseCase{"size_tib", 0x022, "3 TiB", false, 3298534883328.0, ""},
        ParseCase{"size_tib_saturates", 0x022, "99999999999999999999 TiB", false, 9223372036854775807.0, ""},
        ParseCase{"size_unit_apart", 0x022, "2 K B", false, 2048, ""},
        ParseCase{"size_bad_suffix", 0x022, "2 XB", false, kUnchanged, "Invalid size suffix! Value not set."},
        ParseCase{"size_mixed_case_b", 0x022, "2 bB", false, kUnchanged, "Invalid size suffix! Value not set."},
        // Resolutions.
        ParseCase{"resolution", 0x082, "1920x1080", false, double(0x0000078000000438), ""},
        ParseCase{"resolution_capital", 0x082, "1920X1080", false, double(0x0000078000000438), ""},
        ParseCase{"resolution_star", 0x082, "1920*1080", false, double(0x0000078000000438), ""},
        ParseCase{"resolution_spaced", 0x082, "1920 x 1080", false, kUnchanged, "Invalid resolution format! Value not set."},
        // Distances are stored as doubles, converted for an integer tag.
        ParseCase{"distance_m", 0x093, "5", false, 5, ""},
        ParseCase{"distance_capital_m", 0x093, "5 M", false, 5, ""},
        ParseCase{"distance_mm", 0x093, "5 mm", false, 0.005, ""},
        ParseCase{"distance_km", 0x093, "2 KM", false, 2000, ""},
        ParseCase{"distance_inch", 0x093, "12 inch", false, 12 / 39.37008, ""},
        ParseCase{"distance_feet", 0x093, "3 feet", false, 3 / 3.2808, ""},
        ParseCase{"distance_miles", 0x093, "1 miles", false, 1 / 0.0006213712, ""},
        ParseCase{"distance_integer_tag", 0x092, "2 km", false, 2000, ""},
        ParseCase{"distance_bad_suffix", 0x093, "1 yards", false, kUnchanged, "Invalid distance suffix! Value not set."},
        // Dates and durations have their own editors.
        ParseCase{"date", 0x032, "123", false, kUnchanged, ""},
        ParseCase{"duration", 0x043, "1.5", false, kUnchanged, ""},
        ParseCase{"other_subtype_double", 0x323, "3.5", false, 3.5, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SetValueFromText, TextTagsTakeTheTextAsItIs)
{
    FakeContentCache contentCache;
    // With no writer for the file, the text goes straight into the tag and the call succeeds.
    contentCache.hasWriter = false;
    FolderCache folder("/music", &contentCache);
    Tag* comment = folder.AddFileCache("a.wav")->SetStringTag("Comment", 0, "old");
    PString message("junk");
    // The blanks at both ends and the comma must survive here, although number tags drop leading
    // blanks and commas.
    EXPECT_EQ(comment->SetValueFromText("  a, b 1.2.3 ", message), P_OK);
    EXPECT_STREQ(message.String(), "");
    EXPECT_STREQ(comment->value.text, "  a, b 1.2.3 ");
    // A writer that fails leaves the tag and says nothing.
    contentCache.hasWriter = true;
    // The fake writer now answers with a failure. The tag must keep its old text, or the display
    // would show something that was not written.
    contentCache.answer = -1;
    EXPECT_EQ(comment->SetValueFromText("new", message), P_ERROR);
    EXPECT_STREQ(message.String(), "");
    EXPECT_STREQ(comment->value.text, "  a, b 1.2.3 ");
}

// Equality as this method defines it differs from == in several ways: it ignores subtypes and
// flags, takes two NaNs as equal, and is not reflexive, since blobs and empty tags do not even
// equal themselves.
TEST(TagValues, SameValue)
{
    FileCache file(nullptr, "a.wav");
    Tag* a = file.SetIntegerTag("a", 0, 5);
    // Same integer as "a" under another type word: the two still count as the same value.
    Tag* b = file.SetIntegerTag("b", 0x0322, 5);
    // Numerically equal to "a" but held as a double, which is enough to make them differ.
    Tag* c = file.SetFloatTag("c", 0, 5);
    Tag* nan1 = file.SetFloatTag("n1", 0, kNaN);
    Tag* nan2 = file.SetFloatTag("n2", 0, kNaN);
    Tag* t1 = file.SetStringTag("t1", 0, "x");
    Tag* t2 = file.SetStringTag("t2", 0x0800, "x");
    // Differs from "t1" in case alone; texts are compared exactly.
    Tag* t3 = file.SetStringTag("t3", 0, "X");
    Tag* blob1 = file.SetBlobTag("b1", 0, "x", 1);
    Tag* blob2 = file.SetBlobTag("b2", 0, "x", 1);
    FileHeader emptyColumn = tagColumn(0, 0);
    emptyColumn.SetTagName("Empty");
    Tag* empty = file.FindOrAddTag(emptyColumn);
    EXPECT_TRUE(a->SameValue(*b));
    EXPECT_FALSE(a->SameValue(*c));
    // With a plain == two NaNs would always differ, and two such tags would never match.
    EXPECT_TRUE(nan1->SameValue(*nan2));
    EXPECT_FALSE(nan1->SameValue(*c));
    EXPECT_TRUE(t1->SameValue(*t2));
    EXPECT_FALSE(t1->SameValue(*t3));
    EXPECT_FALSE(blob1->SameValue(*blob2));
    // Not even a tag compared with itself matches when it is a blob, so a false result does not
    // prove that the contents differ.
    EXPECT_FALSE(blob1->SameValue(*blob1));
    EXPECT_FALSE(empty->SameValue(*empty));
}

TEST(TagValues, CopyValue)
{
    FakeContentCache contentCache;
    FolderCache folder("/music", &contentCache);
    FileCache* file = folder.AddFileCache("a.wav");
    Tag* source = file->SetStringTag("source", 0, "kick");
    // Setting tags with SetStringTag does not reach the writer: after two such calls and one
    // CopyValue the fake has noted a single write.
    Tag* target = file->SetStringTag("target", 0, "snare");

    // Text into text goes through the writer.
    target->CopyValue(*source, true);
    EXPECT_STREQ(target->value.text, "kick");
    ASSERT_EQ(contentCache.writes.size(), 1u);
    // The write carries the name of the tag copied into, not that of the source.
    EXPECT_EQ(contentCache.writes[0].name, "target");

    // Restricted to one type, an integer does not reach a text.
    Tag* number = file->SetIntegerTag("number", 0x0322, 3);
    target->CopyValue(*number, true);
    EXPECT_STREQ(target->value.text, "kick");

    // Across types the target takes the source's type and a copy of its own.
    target->CopyValue(*number, false);
    // The flag for an owned name belongs to the target and says nothing about the value, so it is
    // masked out before the types are compared.
    EXPECT_EQ(target->type & ~kTagOwnsName, 0x0322);
    EXPECT_EQ(target->value.integer, 3);
    Tag* other = file->SetIntegerTag("other", 0, 1);
    other->CopyValue(*source, false);
    // Checked with ASSERT because value.text may be read as a pointer only once the tag really
    // holds text; this tag was an integer before the copy.
    ASSERT_EQ(other->ValueType(), kTagText);
    EXPECT_NE(other->value.text, source->value.text);
    // Replacing the source's text after the copy shows the independence in practice: a shared
    // pointer would now give "changed" or point to freed memory.
    file->SetStringTag("source", 0, "changed");
    EXPECT_STREQ(other->value.text, "kick");
    Tag* blob = file->SetBlobTag("blob", 0, "wave", 4);
    // The tag goes from text to blob, so its former text is given up and the four bytes are copied
    // to an address of their own.
    other->CopyValue(*blob, false);
    EXPECT_EQ(other->BlobLength(), 4);
    EXPECT_NE(other->BlobData(), blob->BlobData());
    // The flag marks the value as belonging to this tag, which is what a copied blob requires, as
    // the source keeps its own bytes.
    EXPECT_NE(other->type & kTagOwnsValue, 0);
}

} // namespace
