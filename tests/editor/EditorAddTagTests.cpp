// The "Add tag" layer: the type chooser and the value editor that follows it, the type
// remembered for the next layer, what "Add" sets in the selected files' cache entries by
// type, reserved and empty names, entries that are missing and tags of another value type.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "browser/UICheckTag.h"
#include "browser/UIDate.h"
#include "browser/UIRating.h"
#include "editor/PlimoEditor.h"
#include "files/FolderCache.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/ui/MenuTestSupport.h"
#include "ui/values/UIUniversalControllerT.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIMenuField.h"
#include "ui/widgets/UITextControl.h"

namespace {

using Tag = FileCache::FileTagInfo;
using TypeChooser = UIUniversalControllerT<unsigned short>;

// Depth first, the element itself before its children, so the match returned is the first in tree
// order; null when the tree holds none. The cast lets derived classes match too.
template <class Element> Element* findIn(UIElement* element)
{
    if (auto* found = dynamic_cast<Element*>(element))
        return found;
    for (int32 i = 0; i < element->CountChildren(); i++) {
        if (Element* found = findIn<Element>(element->ChildAt(i)))
            return found;
    }
    return nullptr;
}

// Three files with cache entries in a folder cache, all selected, and the layer open on a
// window as the panel opens it.
struct AddTagFixture {
    MenuWindowFixture window;
    FolderCache folder{"/music", nullptr};
    TObjectList<FilenameAndInfo*> selection{true};
    // The tags handed to the layer's callback, in order of the calls; empty means the layer
    // reported nothing.
    std::vector<Tag*> told;
    UIElement* content = nullptr;
    layer_id layer = 0;

    // Without withEntries the names are still selected, but the folder cache starts with no entry
    // for them.
    explicit AddTagFixture(std::vector<std::string> names = {"a.wav", "b.wav", "c.wav"}, bool withEntries = true)
    {
        for (const std::string& name : names) {
            if (withEntries)
                folder.AddFileCache(name.c_str());
            auto* item = new FilenameAndInfo;
            // The selection carries full paths while cache entries go by the bare name:
            // "/music/a.wav" is selected, "a.wav" is what tagOf looks up.
            item->path = ("/music/" + name).c_str();
            selection.Add(item);
        }
    }
    // Has to run before the accessors below, which all start from content. The callback captures
    // this, so the fixture must stay where it is while the layer is open.
    void open()
    {
        content = PlimoEditor::PrepareAddTagLayer(nullptr, &selection, &folder, [this](Tag* tag) { told.push_back(tag); });
        layer = window.window->OpenStandardModalLayer(PRect(10, 10, 60, 30), 3, content, "Add tag", 0, 0, nullptr);
        window.window->DrawPass();
    }
    bool layerOpen() const { return window.window->HasLayer(layer); }
    TypeChooser* chooser() const { return findIn<TypeChooser>(content); }
    // With a text or number type the value editor is a UITextControl as well; this finds the name
    // field because it comes earlier in the tree than the value row.
    UITextControl* nameField() const { return findIn<UITextControl>(content); }
    // The value row is the third labelled row; its one child holds the value editor.
    UIElement* valueEditor() const { return content->ChildAt(2)->ChildAt(0)->ChildAt(0); }
    // Sets the chooser's value directly, without going through its pop-up menu.
    void choose(uint16 type) { chooser()->SetValue(type); }
    // Enters the name and presses "Add". Type and value have to be set before, since the press may
    // close the layer. A failed ASSERT in here leaves only this helper; the calling test goes on.
    void add(const char* name)
    {
        nameField()->SetText(name);
        UIButton* addButton = nullptr;
        UIElement* row = content->ChildAt(3);
        // Keeps the last button of the row; the label check below makes sure that it is the one
        // meant.
        for (int32 i = 0; i < row->CountChildren(); i++) {
            if (auto* button = dynamic_cast<UIButton*>(row->ChildAt(i)))
                addButton = button;
        }
        ASSERT_NE(addButton, nullptr);
        ASSERT_STREQ(addButton->Label(), "Add");
        addButton->Invoke();
    }
    // The file must have a cache entry, as the result of FindFileCache is used unchecked. Tests of
    // files without an entry ask FindFileCache themselves.
    Tag* tagOf(const char* file, const char* name) const { return folder.FindFileCache(file)->FindTag(name); }
};

TEST(AddTagLayer, TheValueEditorFollowsTheType)
{
    AddTagFixture f;
    f.open();
    f.choose(0x32);
    auto* date = dynamic_cast<UIDate*>(f.valueEditor());
    ASSERT_NE(date, nullptr);
    // Read after the editor was made, so the date it starts with can be equal to this or earlier,
    // but not later.
    const PackedTime now = PackedTimeNow();
    EXPECT_EQ(PackedTimeYear(date->Value()), PackedTimeYear(now));
    EXPECT_EQ(PackedTimeMonth(date->Value()), PackedTimeMonth(now));
    EXPECT_LE(date->Value(), now);

    struct Case {
        uint16 type;
        const char* text;
    };
    // In these plain types the last hex digit goes with the starting text: 0x51 ends in 1 and
    // starts empty, 0x22 ends in 2 and starts with "0", 0x43 ends in 3 and starts with "0.0".
    for (const Case& c : std::vector<Case>{{1, ""}, {0x51, ""}, {2, "0"}, {0x22, "0"}, {3, "0.0"}, {0x43, "0.0"}}) {
        SCOPED_TRACE(c.type);
        f.choose(c.type);
        auto* field = dynamic_cast<UITextControl*>(f.valueEditor());
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(std::string(field->Text().String()), c.text);
        // The new editor replaces the one before it instead of being added beside it.
        EXPECT_EQ(f.content->ChildAt(2)->ChildAt(0)->CountChildren(), 1);
    }
    // The last digit alone does not decide: 0x322 ends in 2 like the plain integers, yet gets a
    // rating widget instead of a text field.
    f.choose(0x322);
    EXPECT_NE(dynamic_cast<UIRating*>(f.valueEditor()), nullptr);
    f.choose(0x323);
    EXPECT_NE(dynamic_cast<UIMultiRating*>(f.valueEditor()), nullptr);
    f.choose(0x332);
    EXPECT_NE(dynamic_cast<UICheckTag*>(f.valueEditor()), nullptr);
}

TEST(AddTagLayer, TheChooserListsTheTypesAndANewLayerStartsWithTheLastChoice)
{
    AddTagFixture first;
    first.open();
    TypeChooser* chooser = first.chooser();
    // Blank lines count as choices, so they take up menu indexes too: index 3 is blank, 8 is the
    // date and 9 the rating.
    ASSERT_EQ(chooser->CountChoices(), 18);
    ASSERT_EQ(chooser->ShownKind(), UIChoiceController::KIND_POP_UP);
    UIPopUp* menu = chooser->PopUp()->Menu();
    ASSERT_EQ(menu->CountItems(), 18);
    // "-": a disabled blank line.
    EXPECT_STREQ(menu->ItemAt(3)->Label(), "");
    EXPECT_FALSE(menu->ItemAt(3)->IsEnabled());
    EXPECT_STREQ(menu->ItemAt(9)->Label(), "Rating (0-5, integer)");

    // The user picks "Date (integer)" from the menu.
    first.window.window->ChooseIndex(8);
    chooser->PopUp()->MouseDown(chooser->PopUp()->Frame().LeftTop() + PPoint(5, 5), 1, 1, 0);
    EXPECT_EQ(chooser->Value(), 0x32);
    EXPECT_EQ(PlimoEditor::LastChosenTagType(), 0x32);
    EXPECT_NE(dynamic_cast<UIDate*>(first.valueEditor()), nullptr);

    // The first layer is still open here. The remembered type belongs to PlimoEditor, not to a
    // layer, so it also outlasts a test; the other tests choose their type themselves before they
    // rely on it.
    AddTagFixture second;
    second.open();
    EXPECT_EQ(second.chooser()->Value(), 0x32);
    EXPECT_NE(dynamic_cast<UIDate*>(second.valueEditor()), nullptr);
    EXPECT_STREQ(second.chooser()->PopUp()->Label(), "Date (integer)");
}

TEST(AddTagLayer, AddSetsTheTagInEverySelectedFile)
{
    struct Case {
        const char* what;
        uint16 type;
        std::function<void(AddTagFixture&)> enter;
        std::function<void(const Tag&)> check;
    };
    // Only for types whose editor is a text field; the cast is not checked.
    auto typeText = [](AddTagFixture& f, const char* text) { dynamic_cast<UITextControl*>(f.valueEditor())->SetText(text); };
    const std::vector<Case> cases = {
        {"rating", 0x322, [](AddTagFixture& f) { dynamic_cast<UIRating*>(f.valueEditor())->SetValue(4); },
            [](const Tag& t) {
                // Compares the low ten bits only, so flags stored above them do not matter.
                EXPECT_EQ(t.type & 0x3ff, 0x322);
                EXPECT_EQ(t.value.integer, 4);
            }},
        {"path", 0x51, [&](AddTagFixture& f) { typeText(f, " C:\\odd [b]path ,1 "); },
            [](const Tag& t) {
                EXPECT_EQ(t.type & 0x3ff, 0x51);
                // Blanks at both ends, the backslash, the brackets and the comma are all kept as
                // typed.
                EXPECT_STREQ(t.value.text, " C:\\odd [b]path ,1 ");
            }},
        {"integer beyond doubles", 2, [&](AddTagFixture& f) { typeText(f, "9007199254740993"); },
            [](const Tag& t) { EXPECT_EQ(t.value.integer, 9007199254740993LL); }},
        {"integer that is no number", 0x12, [&](AddTagFixture& f) { typeText(f, "many"); },
            [](const Tag& t) {
                EXPECT_EQ(t.type & 0x3ff, 0x12);
                EXPECT_EQ(t.value.integer, 0);
            }},
        {"double", 0xC3, [&](AddTagFixture& f) { typeText(f, "44100.5"); },
            [](const Tag& t) {
                EXPECT_EQ(t.type & 0x3ff, 0xC3);
                EXPECT_EQ(t.value.real, 44100.5);
            }},
        {"double that is no number", 3, [&](AddTagFixture& f) { typeText(f, "loud"); },
            [](const Tag& t) { EXPECT_EQ(t.value.real, 0.0); }},
        {"fractional rating", 0x323, [](AddTagFixture& f) { dynamic_cast<UIMultiRating*>(f.valueEditor())->SetValue(3.5); },
            [](const Tag& t) {
                EXPECT_EQ(t.type & 0x3ff, 0x323);
                EXPECT_EQ(t.value.real, 3.5);
            }},
        {"on/off", 0x332, [](AddTagFixture& f) { dynamic_cast<UICheckTag*>(f.valueEditor())->SetValue(1); },
            [](const Tag& t) { EXPECT_EQ(t.value.integer, 1); }},
        {"date", 0x32, [](AddTagFixture&) {},
            [](const Tag& t) {
                EXPECT_EQ(t.type & 0x3ff, 0x32);
                EXPECT_EQ(PackedTimeYear(PackedTime(t.value.integer)), PackedTimeYear(PackedTimeNow()));
            }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new fixture per case, so that "Mine" does not exist yet and told starts empty.
        AddTagFixture f;
        f.open();
        f.choose(c.type);
        c.enter(f);
        f.add("Mine");
        for (const char* file : {"a.wav", "b.wav", "c.wav"}) {
            Tag* tag = f.tagOf(file, "Mine");
            ASSERT_NE(tag, nullptr) << file;
            c.check(*tag);
            EXPECT_TRUE(f.folder.FindFileCache(file)->changed);
        }
        // The callback runs once for the whole selection, with the tag of the last file, not once
        // per file.
        EXPECT_EQ(f.told, std::vector<Tag*>{f.tagOf("c.wav", "Mine")});
        EXPECT_FALSE(f.layerOpen());
    }
}

TEST(AddTagLayer, NamesThatAddNothing)
{
    struct Case {
        const char* name;
        bool stays; // the layer stays open for another name
        std::vector<std::string> notices;
    };
    // A reserved name gives a notice and keeps the layer open for another try; an empty name
    // closes it without a notice.
    for (const Case& c : std::vector<Case>{{"_x", true, {"This tag name is reserved."}},
             {"Content", true, {"This tag name is reserved."}}, {"", false, {}}}) {
        SCOPED_TRACE(c.name);
        AddTagFixture f;
        f.open();
        f.choose(2);
        f.add(c.name);
        for (const char* file : {"a.wav", "b.wav", "c.wav"})
            EXPECT_EQ(f.folder.FindFileCache(file)->CountTags(), 0);
        EXPECT_TRUE(f.told.empty());
        EXPECT_EQ(f.layerOpen(), c.stays);
        EXPECT_EQ(editor_tests::Notifications(f.window.window), c.notices);
    }
}

TEST(AddTagLayer, ATextOverAnIntegerTagChangesNothing)
{
    AddTagFixture f({"a.wav"});
    // The existing tag holds an integer, while the layer below offers a text under the same name.
    f.folder.FindFileCache("a.wav")->SetIntegerTag("Takes", kTagSubtypeCount | kTagInteger, 5);
    f.open();
    f.choose(1);
    dynamic_cast<UITextControl*>(f.valueEditor())->SetText("five");
    f.add("Takes");
    Tag* tag = f.tagOf("a.wav", "Takes");
    EXPECT_EQ(tag->ValueType(), kTagInteger);
    EXPECT_EQ(tag->value.integer, 5);
    // A refused tag is not reported either, though the layer closes as after a successful "Add".
    EXPECT_TRUE(f.told.empty());
    EXPECT_FALSE(f.layerOpen());
}

TEST(AddTagLayer, FilesWithoutACacheEntryAreSkipped)
{
    AddTagFixture f({"a.wav", "new.wav"}, false);
    // Only a.wav gets an entry; new.wav stays selected without one.
    f.folder.AddFileCache("a.wav");
    // An entry of the listing whose folder cache has nothing of that name yet.
    FileInfo entry{};
    entry.name.Set("new.wav");
    entry.size = 10;
    f.selection.ItemAt(1)->info = &entry;
    f.open();
    f.choose(2);
    dynamic_cast<UITextControl*>(f.valueEditor())->SetText("7");
    f.add("Seven");
    EXPECT_EQ(f.tagOf("a.wav", "Seven")->value.integer, 7);
    // "Add" does not create the missing entry, even though the item carries listing information.
    EXPECT_EQ(f.folder.FindFileCache("new.wav"), nullptr);
    // A skipped item sets nothing: the tag set last is told.
    EXPECT_EQ(f.told, std::vector<Tag*>{f.tagOf("a.wav", "Seven")});
}

} // namespace
