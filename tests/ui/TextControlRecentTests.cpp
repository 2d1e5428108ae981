// The text field's recent entries: texts that editing ends with join the list, the arrow
// at the right end of the box opens it and a chosen entry becomes the text (without the
// change handler), presses elsewhere still edit, and fields of one name share the list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Context.h"
#include "core/PMessage.h"
#include "draw/FontManager.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/MenuTestSupport.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/KeyCodes.h"
#include "ui/widgets/RecentItems.h"
#include "ui/widgets/UIPopUp.h"
#include "ui/widgets/UITextControl.h"

namespace {

constexpr uint32 kFramedLine = 0xC3;
// The bits of kFramedLine plus 0x800, so the two kinds of field differ in this one flag.
constexpr uint32 kReadOnly = 0x8C3;

// Fields, window and settings of one test. The settings keep a pointer to the message, so state
// has to be declared before them.
struct Fixture {
    ChoosingWindow* window = new ChoosingWindow();
    UIElement* root = new UIElement(PRect(0, 0, 400, 300), "root", 0, 1, 64000, 1, 64000, 1, 0);
    PMessage state;
    Context settings{&state, "settings", false, 0};

    Fixture()
    {
        LoadTestFonts();
        window->SetRootElement(root, false, true, false);
    }
    ~Fixture()
    {
        // The window goes first and takes the fields along, while the settings that hold their
        // shared list still exist. Releasing the children earlier would leave the fields with a
        // list that is gone.
        delete window;
        settings.ReleaseChildren();
    }
    // The list's name and settings are fixed here, so two fields made by one fixture share their
    // entries. The root takes the field over.
    UITextControl* add(uint32 options, float top, UITextControl::RecentHandler chosen = nullptr)
    {
        auto* field = new UITextControl(200, "Path:", -1, options, nullptr);
        root->AddChild(field);
        field->MoveTo(PPoint(10, top), false);
        field->ResizeTo(300, 22, false);
        field->SetRecentItems("enterpath", &settings, std::move(chosen));
        return field;
    }
    // Runs a whole edit through mouse and keys, since entries join the list when an edit ends, not
    // when a text is set. An empty text leaves the field cleared by the Backspace.
    void enter(UITextControl* field, const char* text)
    {
        field->MouseDown(field->TextBox().LeftTop() + PPoint(5, 5), 1, 1, 0);
        // The editor opens with its text selected.
        window->PressKey(kKeyBackspace);
        window->TypeText(text);
        window->PressKey(kKeyReturn);
    }
    void pressArrow(UITextControl* field)
    {
        const PRect box = field->TextBox();
        // Three pixels inside the right edge, within the arrow. The other presses in these tests
        // land 5 pixels from the left edge and so reach the text.
        field->MouseDown(PPoint(box.right - 3, box.top + 5), 1, 1, 0);
    }
};

// Copies the entries in list order, oldest first, so that a failed comparison prints readable
// strings.
std::vector<std::string> texts(RecentItemsHandler* recent)
{
    std::vector<std::string> result;
    for (const PString& entry : recent->Entries())
        result.push_back(entry.String());
    return result;
}

} // namespace

TEST(TextControlRecent, EndedEditsJoinTheListButEmptyTextsDoNot)
{
    Fixture f;
    UITextControl* field = f.add(kFramedLine, 10);
    ASSERT_NE(field->RecentItems(), nullptr);
    f.enter(field, "/samples/drums");
    f.enter(field, "/samples/keys");
    f.enter(field, "");
    // The empty edit did take effect on the field. It is the list alone that leaves it out.
    EXPECT_STREQ(field->Text().String(), "");
    EXPECT_EQ(texts(field->RecentItems()),
        (std::vector<std::string>{"/samples/drums", "/samples/keys"}));
    // Escape keeps the text and adds nothing.
    field->MouseDown(field->TextBox().LeftTop() + PPoint(5, 5), 1, 1, 0);
    f.window->TypeText("/cancelled");
    f.window->PressKey(kKeyEscape);
    EXPECT_EQ(field->RecentItems()->Entries().size(), 2u);
}

TEST(TextControlRecent, TheArrowOpensTheEntriesAndAChoiceSetsTheText)
{
    Fixture f;
    int32 chosenCalls = 0;
    int32 changes = 0;
    UITextControl* field = f.add(kFramedLine, 10, [&](RecentItemsHandler*) { chosenCalls++; });
    field->SetChangeHandler([&](UITextControl*) { changes++; });
    // Added directly, without an edit, so both counters are still 0 when the menu opens. The
    // brackets check that an entry passes through the menu unchanged.
    field->RecentItems()->Add("/old [take]");
    field->RecentItems()->Add("/newer");
    // The menu lists the newest entry first, below its caption.
    f.window->chooser = [](UIPopUp* menu) { return menu->ItemAt(2); };
    // Item 0 is the caption, 1 is "/newer" and 2 is "/old [take]".
    f.pressArrow(field);
    EXPECT_EQ(f.window->menus, 1);
    EXPECT_EQ(f.window->menuPoint, PPoint(field->TextBox().right, field->TextBox().top));
    EXPECT_STREQ(field->Text().String(), "/old [take]");
    EXPECT_EQ(chosenCalls, 1);
    // A choice reports through its own handler and opens no editor, so code that must react to
    // each new text has to set both handlers.
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(f.window->FlyingTextControl(), nullptr);
    // Dismissed: nothing changes.
    f.window->chooser = nullptr;
    f.pressArrow(field);
    EXPECT_STREQ(field->Text().String(), "/old [take]");
    EXPECT_EQ(chosenCalls, 1);
    // Left of the arrow the press edits.
    field->MouseDown(field->TextBox().LeftTop() + PPoint(5, 5), 1, 1, 0);
    EXPECT_NE(f.window->FlyingTextControl(), nullptr);
    EXPECT_EQ(f.window->menus, 2);
}

TEST(TextControlRecent, ReadOnlyFieldsOpenNeitherAndFieldsOfOneNameShare)
{
    Fixture f;
    UITextControl* readOnly = f.add(kReadOnly, 10);
    UITextControl* other = f.add(kFramedLine, 40);
    // The same list object, not two equal ones, so an entry made in one field is at once seen by
    // the other.
    EXPECT_EQ(readOnly->RecentItems(), other->RecentItems());
    f.enter(other, "shared");
    EXPECT_EQ(texts(readOnly->RecentItems()), (std::vector<std::string>{"shared"}));
    // The list now has an entry, so an empty list cannot be the reason that no menu opens.
    f.pressArrow(readOnly);
    readOnly->MouseDown(readOnly->TextBox().LeftTop() + PPoint(5, 5), 1, 1, 0);
    EXPECT_EQ(f.window->menus, 0);
    EXPECT_EQ(f.window->FlyingTextControl(), nullptr);
}

TEST(TextControlRecent, TheArrowIsDrawnAtTheRightEndOfTheBox)
{
    Fixture f;
    UITextControl* field = f.add(kFramedLine, 10);
    // Made with the same options and size but without SetRecentItems, so the arrow is the one
    // difference between the two boxes.
    auto* plain = new UITextControl(200, "Path:", -1, kFramedLine, nullptr);
    f.root->AddChild(plain);
    plain->MoveTo(PPoint(10, 40), false);
    plain->ResizeTo(300, 22, false);
    f.window->DrawPass();
    PBitmap& bitmap = *f.window->Surface();
    auto inkInArrowArea = [&](UITextControl* which) {
        const PRect box = which->TextBox();
        // Sampled 20 pixels from the right edge, clear of the 12 that the arrow may use.
        const uint32 background = bitmap.GetPixel(int32(box.right) - 20, int32(box.top) + 3);
        int32 count = 0;
        // Leaves out the outermost pixels of the box, where the frame would count as ink.
        for (int32 y = int32(box.top) + 1; y < int32(box.bottom) - 1; y++) {
            for (int32 x = int32(box.right) - 12; x < int32(box.right) - 1; x++)
                count += bitmap.GetPixel(x, y) != background ? 1 : 0;
        }
        return count;
    };
    // A loose lower bound, so the arrow's exact shape may change. The 0 for the plain field shows
    // that the ink counted comes from the arrow.
    EXPECT_GT(inkInArrowArea(field), 8);
    EXPECT_EQ(inkInArrowArea(plain), 0);
}
