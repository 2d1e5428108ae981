// The Extractors page over made-up extractor records: the header texts, the rows each
// descriptor kind gives, what edits store and count, and the masks the content cache
// keeps; the descriptor language itself as a table.
#include <gtest/gtest.h>

#include "app/ExtractorOptionDescriptor.h"
#include "app/ExtractorsPage.h"
#include "files/ContentCache.h"
#include "files/PlimoExtractorInfo.h"
#include "tests/app/AppRuns.h"
#include "tests/app/SettingsPageFixture.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UITextListItem.h"

namespace {

using Int64Controller = UIUniversalControllerT<int64>;

// The type tag and the member that is set must agree: kOptionInteger goes with value.integer. The
// help text holds angle brackets, so it is not plain text for a markup reader.
ExtractorOption integerOption(const char* descriptor, uint32 id, int32 revision, int64 value)
{
    ExtractorOption option{descriptor, "Help <text>", id, revision, kOptionInteger, {}};
    option.value.integer = value;
    return option;
}

// The counterpart for kOptionDouble and value.real. It has no help text, so rows without help are
// covered too.
ExtractorOption doubleOption(const char* descriptor, uint32 id, double value)
{
    ExtractorOption option{descriptor, nullptr, id, 1, kOptionDouble, {}};
    option.value.real = value;
    return option;
}

// The info record points into this object's own options array. A FakeExtractor must therefore stay
// where it was built: a copy's info would still point at the first object's options.
struct FakeExtractor {
    // Eight options and a closing record with a null descriptor. The info record receives a bare
    // pointer without a count, so that last record is what ends the list.
    ExtractorOption options[9] = {
        integerOption("MENU;Mode;Fast;Slow=5;Best", 1, 1, 5),
        integerOption("VALUEEDIT;Size;10", 2, 1, 20),
        integerOption("TEXT;Limit;0;10", 3, 1, 5),
        doubleOption("CHECKBOX;Flag", 4, 0.5),
        integerOption("CHECKBOX;\"Switch;on\";0;0x10", 5, 0, 0),
        doubleOption("VALUEEDIT;Gain;0;2;0.5;0.5;%n %f;dB", 6, 1.0),
        integerOption("SLIDER;Unknown kind", 7, 1, 0),
        integerOption("VALUEEDIT", 8, 1, 3),
        ExtractorOption{nullptr, nullptr, 0, 0, 0, {}},
    };
    // The version packs one number per byte: 0x010203 shows as v1.2.3. The brackets in the name
    // and description are there to test the escaping.
    PlimoExtractorInfo info{"Fake [i]", "tests", "Reads [b]fakes[/b]", "{Duration}", "*.wav", kMetadataExtractor,
        0x010203, {}, options};
};

// Puts the rows of one extractor into a window. The list belongs to the page's element tree, so
// the raw pointer is good only while the window member lives.
struct ExtractorPage {
    explicit ExtractorPage(PlimoApp& app, PlimoExtractorInfo* info)
    {
        list = new UIList(0);
        // The rows are built while the list is still outside a window; the finished page is handed
        // to the fixture afterwards.
        AddExtractorRows(list, app.GetContentCache(), info, 200);
        auto* page = new UIElement(2, "page", 0, 0);
        page->AddChild(list);
        window = std::make_unique<SettingsPageFixture>(app, page);
    }
    // Relies on the header being the first row and a text item; the cast does not check it.
    std::string header() const { return static_cast<UITextListItem*>(list->ItemAt(0))->Text(); }
    UIList* list;
    std::unique_ptr<SettingsPageFixture> window;
};

// One page covers all the descriptor kinds. The checks run in the order of the options array, and
// each compares the control with the value stored in the record.
TEST_F(AppRuns, ExtractorRowsFollowTheDescriptors)
{
    run([](PlimoApp& app, PApplication&) {
        FakeExtractor fake;
        ExtractorPage page(app, &fake.info);
        SettingsPageFixture& w = *page.window;
        // Outside texts reach the markup escaped; the version and source follow the name.
        EXPECT_EQ(page.header(), "[b]Fake [[]i][/b] v1.2.3 (tests)");
        EXPECT_NE(w.row("Info:"), nullptr);
        EXPECT_STREQ(static_cast<UILabel*>(w.row("Info:")->ChildAt(0))->Text(), "Reads [[]b]fakes[[]/b]");
        EXPECT_NE(w.row("Default file info:"), nullptr);
        // Every row but the header hangs under it.
        for (int32 i = 1; i < page.list->CountItems(); i++)
            EXPECT_EQ(page.list->ItemAt(i)->ParentItem(), page.list->ItemAt(0));

        // A row is looked up by its label with a colon added: the descriptor's "Mode" becomes
        // "Mode:".
        auto* mode = w.control<Int64Controller>("Mode:");
        ASSERT_NE(mode, nullptr);
        ASSERT_EQ(mode->CountChoices(), 3);
        // A choice without a number takes the one before it plus one, starting from 0: Fast is 0,
        // Slow=5 sets 5, Best becomes 6.
        EXPECT_EQ(mode->ChoiceAt(0)->value, 0);
        EXPECT_EQ(mode->ChoiceAt(1)->value, 5);
        EXPECT_EQ(mode->ChoiceAt(2)->value, 6);
        EXPECT_EQ(mode->Value(), 5);
        // A counted change raises the option's revision.
        Pick(w.window, mode, 2);
        // Choice 2 is Best, so 6 is stored, not the index. The revision goes from 1 to 2.
        EXPECT_EQ(ExtractorOptionInteger(fake.options[0]), 6);
        EXPECT_EQ(fake.options[0].revision, 2);

        auto* size = w.control<UIValueSelector<long long>>("Size:");
        ASSERT_NE(size, nullptr);
        // The descriptor gives only the minimum, 10. The maximum of 100, the step of 1 and the
        // format are defaults.
        EXPECT_EQ(size->Minimum(), 10);
        EXPECT_EQ(size->Maximum(), 100);
        EXPECT_EQ(size->Step(), 1);
        EXPECT_STREQ(size->Format().String(), "%lld");
        TypeValue(w.window, size, "42");
        EXPECT_EQ(ExtractorOptionInteger(fake.options[1]), 42);
        EXPECT_EQ(fake.options[1].revision, 2);

        // Typed numbers are decimal and clamped into the bounds; the counter stays.
        auto* limit = w.control<UITextControl>("Limit:");
        ASSERT_NE(limit, nullptr);
        EXPECT_STREQ(limit->Text().String(), "5");
        TypeInto(limit, "25");
        // 25 lies above the upper bound of 10, so 10 is stored and the field's own text is
        // corrected as well.
        EXPECT_EQ(ExtractorOptionInteger(fake.options[2]), 10);
        EXPECT_STREQ(limit->Text().String(), "10");
        // Read as decimal this is 10; read as octal it would be 8.
        TypeInto(limit, "010");
        EXPECT_EQ(ExtractorOptionInteger(fake.options[2]), 10);
        TypeInto(limit, "07");
        // The option held 10 before, so this also shows that a new value within the bounds is
        // still taken.
        EXPECT_EQ(ExtractorOptionInteger(fake.options[2]), 7);
        // Still the starting value after three edits: a text field stores its number without
        // counting the change, unlike the menu and the value selector above.
        EXPECT_EQ(fake.options[2].revision, 1);

        // A checkbox over a double shows, disabled, with the error row below it.
        auto* flag = w.control<Int64Controller>("Flag:");
        ASSERT_NE(flag, nullptr);
        EXPECT_FALSE(flag->IsEnabled());
        // The error row has an empty label, so an empty text finds it.
        EXPECT_NE(w.row(""), nullptr);
        // The stored double must survive: a control that cannot show it must not write to it.
        EXPECT_EQ(fake.options[3].value.real, 0.5);
        // A quoted label may hold ';'; the on value's base follows its text.
        auto* toggle = w.control<Int64Controller>("Switch;on:");
        ASSERT_NE(toggle, nullptr);
        // The parameters are the off value and the on value, "0" and "0x10"; the prefix makes the
        // second one 16.
        EXPECT_EQ(toggle->ChoiceAt(1)->value, 16);
        Pick(w.window, toggle, 1);
        EXPECT_EQ(ExtractorOptionInteger(fake.options[4]), 16);
        // This option began with revision 0 and stays there after the pick, while the menu's
        // revision of 1 was raised.
        EXPECT_EQ(fake.options[4].revision, 0);

        // A format with a conversion it cannot take falls back to the type's default.
        auto* gain = w.control<UIValueSelector<double>>("Gain:");
        ASSERT_NE(gain, nullptr);
        // The descriptor's "%n %f" is refused as a whole; its valid second part is not kept. The
        // unit after it is still used.
        EXPECT_STREQ(gain->Format().String(), "%.5f");
        EXPECT_STREQ(gain->Unit().String(), "dB");
        // The bare "VALUEEDIT" has no label, and its row says so. The SLIDER kind is not known and
        // gives no row under its label.
        EXPECT_NE(w.row("Error: label missing!:"), nullptr);
        EXPECT_EQ(w.row("Unknown kind:"), nullptr);

        // The masks become a copy the cache keeps; the record matches by the new ones.
        TypeInto(w.control<UITextControl>("Files:"), "*.mp4");
        // The record's pointer now leads to the new text rather than to the "*.wav" literal it
        // began with.
        EXPECT_STREQ(fake.info.fileMasks, "*.mp4");
        // The match ignores case. a.wav, which the first masks covered, no longer matches.
        EXPECT_TRUE(ExtractorAppliesTo(&fake.info, "clip.MP4"));
        EXPECT_FALSE(ExtractorAppliesTo(&fake.info, "a.wav"));
    });
}

TEST_F(AppRuns, ExtractorHeadersTellBuiltInFromOutsideOnes)
{
    run([](PlimoApp& app, PApplication&) {
        struct Case {
            const char* source;
            const char* header;
        };
        // A null source and an empty one differ: null means built in and is shown so, while an
        // empty text adds nothing after the name.
        for (const Case& c : {Case{nullptr, "[b]Plain[/b] (built in)"}, Case{"", "[b]Plain[/b]"}}) {
            // The version 0x10000 does not appear in either expected header. Null texts and null
            // options must be accepted; the two null texts give no rows, but the masks row is
            // there even so.
            PlimoExtractorInfo info{"Plain", c.source, nullptr, nullptr, "*.txt", kContentExtractor, 0x10000, {},
                nullptr};
            // Built after the info record and so destroyed before it, because the rows work on
            // that record.
            ExtractorPage page(app, &info);
            EXPECT_EQ(page.header(), c.header);
            EXPECT_EQ(page.window->row("Info:"), nullptr);
            EXPECT_EQ(page.window->row("Default file info:"), nullptr);
            EXPECT_NE(page.window->row("Files:"), nullptr);
        }
        // The page lists every extractor of the content cache.
        SettingsPageFixture full(app, app.PrepareExtractorsSettings());
        int32 headers = 0;
        // Only header rows have no parent row, so counting those counts extractors, however many
        // options each one has.
        for (int32 i = 0; i < full.list()->CountItems(); i++)
            headers += full.list()->ItemAt(i)->ParentItem() == nullptr ? 1 : 0;
        EXPECT_EQ(headers, app.GetContentCache()->CountExtractors());
    });
}

// Checks the parsing functions directly, without a window or a running application.
TEST(ExtractorOptionDescriptor, FieldsAndParameters)
{
    struct Case {
        const char* descriptor;
        const char* kind;
        const char* label;
        std::vector<std::string> parameters;
    };
    // Empty fields vanish: in "TEXT;;;Limit;;0" the label is Limit and the only parameter is "0".
    // The quoted empty field in the third case is dropped too, while quotes keep the ';' of "a;b"
    // inside its label. A descriptor of separators alone gives empty texts, not an error.
    for (const Case& c : std::vector<Case>{
             {"MENU;Mode;Fast;Slow=5;Best", "MENU", "Mode", {"Fast", "Slow=5", "Best"}},
             {"TEXT;;;Limit;;0", "TEXT", "Limit", {"0"}},
             {"CHECKBOX;\"a;b\";\"\";1", "CHECKBOX", "a;b", {"1"}},
             {"VALUEEDIT", "VALUEEDIT", "", {}},
             {"", "", "", {}},
             {";;;", "", "", {}},
         }) {
        SCOPED_TRACE(c.descriptor);
        const ExtractorOptionDescriptor d = SplitExtractorOptionDescriptor(c.descriptor);
        EXPECT_STREQ(d.kind.String(), c.kind);
        EXPECT_STREQ(d.label.String(), c.label);
        std::vector<std::string> parameters;
        for (const PString& p : d.parameters)
            parameters.emplace_back(p.String());
        EXPECT_EQ(parameters, c.parameters);
    }
    EXPECT_EQ(ParseOptionInteger(PString("0x10")), 16);
    // Numbers in a descriptor follow the C prefixes, so "010" is octal 8. The typed variant below
    // reads the same text as decimal 10 but still accepts "0x", also after a minus sign.
    EXPECT_EQ(ParseOptionInteger(PString("010")), 8);
    // Text that is no number gives 0 rather than an error.
    EXPECT_EQ(ParseOptionInteger(PString("word")), 0);
    EXPECT_EQ(ParseTypedOptionInteger(PString("010")), 10);
    EXPECT_EQ(ParseTypedOptionInteger(PString("0x10")), 16);
    EXPECT_EQ(ParseTypedOptionInteger(PString("-0x10")), -16);
    // Too large for 32 bits, so the result stops at the limit instead of wrapping.
    EXPECT_EQ(ParseTypedOptionInteger(PString("99999999999")), INT32_MAX);
    const auto doubles = ExtractorMenuDoubleChoices({PString("Low"), PString("High=2.5"), PString("Max")});
    ASSERT_EQ(doubles.size(), 3u);
    EXPECT_EQ(doubles[1].value, 2.5);
    // Max has no number and follows High=2.5, so it takes 2.5 + 1 = 3.5.
    EXPECT_EQ(doubles[2].value, 3.5);
    const auto wrapped = ExtractorMenuChoices({PString("Top=9223372036854775807"), PString("Next")});
    // One more than the largest 64-bit value wraps to the smallest. Signed overflow is undefined
    // in C++, so the step must not be a plain signed addition.
    EXPECT_EQ(wrapped[1].value, INT64_MIN);
    EXPECT_STREQ(ExtractorOptionFormat(nullptr, false).String(), "%lld");
    const PString twoConversions("%d %d");
    // A format must have exactly one conversion, and it must suit the type. Two conversions fall
    // back, and so does "%.2f x" when the option is an integer; for a double the same text is kept
    // with its trailing words.
    EXPECT_STREQ(ExtractorOptionFormat(&twoConversions, false).String(), "%lld");
    const PString oneDouble("%.2f x");
    EXPECT_STREQ(ExtractorOptionFormat(&oneDouble, true).String(), "%.2f x");
    EXPECT_STREQ(ExtractorOptionFormat(&oneDouble, false).String(), "%lld");
}

} // namespace
