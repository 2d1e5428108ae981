// The Metadata, Tags and Icon pages of the information panel over a folder tab of a real
// editor window, with tags set through the tab's file caches: which pages a selection
// gets, read-only metadata, merged and mixed tags of several files, edits spread to the
// selection, Remove and "Add tag...", the eye buttons' columns, the custom icon, and what
// the folder cache keeps for the next start.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "browser/UIFileListHeader.h"
#include "browser/UIFileListItem.h"
#include "browser/UIRating.h"
#include "editor/EditorInfoPages.h"
#include "app/IconEditor.h"
#include "core/PMessage.h"
#include "files/FileActionsAndIcon.h"
#include "files/FolderCache.h"
#include "files/FolderSizeReader.h"
#include "tests/editor/EditorWindowFixture.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/KeyCodes.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabelGroup.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIListItem.h"
#include "ui/widgets/UITabView.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UIWindowGuards.h"

namespace {

using Strings = std::vector<std::string>;
using Tag = FileCache::FileTagInfo;

// Searches depth first and tests the element itself before its children, so the first match in
// child order wins. The element must not be null; a tree without a match gives null.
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

// A list row's content: the element it wraps, or the row itself.
UIElement* contentOf(UIListItem* row)
{
    return row->Element() != nullptr ? row->Element() : row;
}

// An editor window with one folder tab, and a panel window beside it holding the pages of a
// selection of the tab's entries.
struct PagesFixture {
    EditorWindowFixture f;
    TabSet::TabInfo* tab = nullptr;
    // Deleted in the destructor's body, which runs before the members are destroyed, so the panel
    // window goes while the editor window and the selection still exist.
    TestWindow* panelWindow = new TestWindow(PRect(0, 0, 600, 500), "fileinfo");
    UITabView* pages = nullptr;
    // The pages are given a pointer to this list, so it is a member that outlives build() and not
    // a local of it.
    TObjectList<FilenameAndInfo*> selection{true};

    explicit PagesFixture(std::initializer_list<std::string> names)
    {
        f.open();
        const std::string folder = f.makeFolder("pages", names);
        f.editor->OpenNewTab(folder.c_str(), true);
        tab = f.tab(0);
        // The extractors have looked at every file before the test sets tags.
        WaitUntil([this] { return tab->folderSizeReader == nullptr || !tab->folderSizeReader->IsBusy(); }, 20000);
    }
    ~PagesFixture() { delete panelWindow; }

    FileInfo* entry(const char* name) const { return tab->FindFileInfo(name); }
    // Goes through the entry without a check, so the name must be one of the files the fixture was
    // made with.
    FileCache* file(const char* name) const { return entry(name)->file_cache; }
    FolderCache* folder() const { return tab->folderCaches.ItemAt(0); }

    // The pages of the named entries, as the panel builds them.
    void build(const Strings& names, bool specialEntry = false, bool networkShare = false)
    {
        // Each build starts from an empty selection, so a second call in the same test describes
        // just the names passed to it.
        selection.MakeEmpty();
        for (const std::string& name : names) {
            auto* item = new FilenameAndInfo;
            item->info = entry(name.c_str());
            item->path = (std::string(tab->folder.String()) + "/" + name).c_str();
            selection.Add(item);
        }
        auto* root = new UIElement(PRect(0, 0, 600, 500), "root", 0, 600, 600, 500, 500, 1, 0);
        pages = new UITabView(0x40);
        root->AddChild(pages);
        PlimoEditor::InfoPanelPages source;
        source.tab = tab;
        source.panel = root;
        source.tabView = pages;
        source.selection = &selection;
        // The single entry and its file cache are set for exactly one name. For {"a.take",
        // "b.take"} both stay null and the selection list alone carries the two files.
        source.entry = names.size() == 1 ? entry(names[0].c_str()) : nullptr;
        source.fileCache = names.size() == 1 ? source.entry->file_cache : nullptr;
        source.folderCache = folder();
        source.specialEntry = specialEntry;
        source.networkShare = networkShare;
        // A new root replaces (and deletes) the pages built before.
        AddInfoPages(f.editor, source);
        // Controls found before a rebuild belong to the old root and must not be used after this
        // call. Tests that build twice look up their buttons, lists and editors again.
        panelWindow->SetRootElement(root, false, true, false);
        panelWindow->DrawPass();
    }
    Strings titles() const
    {
        Strings shown;
        for (int32 i = 0; i < pages->CountTabs(); i++)
            shown.emplace_back(pages->TabAt(i)->title.String());
        return shown;
    }
    UIElement* page(const char* title) const
    {
        for (int32 i = 0; i < pages->CountTabs(); i++) {
            if (pages->TabAt(i)->title.Equals(title))
                return pages->PageAt(i);
        }
        // findIn() does not take null, so list() and button() may be asked only about a page that
        // the current selection has.
        return nullptr;
    }
    UIList* list(const char* title) const { return findIn<UIList>(page(title)); }
    // Shows the page, laid out and drawn.
    void select(const char* title)
    {
        for (int32 i = 0; i < pages->CountTabs(); i++) {
            if (pages->TabAt(i)->title.Equals(title))
                pages->SelectTab(i, true);
        }
        panelWindow->DrawPass();
    }
    // The labels of a list page's rows, in order.
    Strings rowLabels(const char* title) const
    {
        Strings labels;
        UIList* rows = list(title);
        for (int32 i = 0; i < rows->CountItems(); i++)
            labels.emplace_back(findIn<UILabelGroup>(contentOf(rows->ItemAt(i)))->Label());
        return labels;
    }
    UIElement* rowEditor(const char* title, int32 index) const
    {
        // The control that shows a row's value is the first child of its label group; the caller
        // casts it to the type it expects, such as UIRating or UITextControl.
        return findIn<UILabelGroup>(contentOf(list(title)->ItemAt(index)))->ChildAt(0);
    }
    // The eye is the first button in the row's tree, so a button placed before it in a row would
    // be returned in its place.
    UIButton* eye(const char* title, int32 index) const { return findIn<UIButton>(contentOf(list(title)->ItemAt(index))); }
    UIButton* button(const char* title, const char* label) const
    {
        // A page can hold several buttons, so the whole tree is walked with a stack until the
        // label matches exactly, trailing spaces included. Hidden buttons are found too.
        std::vector<UIElement*> open{page(title)};
        while (!open.empty()) {
            UIElement* element = open.back();
            open.pop_back();
            // The label is tested for null first because a std::string must not be built from a
            // null pointer.
            if (auto* found = dynamic_cast<UIButton*>(element); found != nullptr && found->Label() != nullptr
                && std::string(found->Label()) == label)
                return found;
            for (int32 i = 0; i < element->CountChildren(); i++)
                open.push_back(element->ChildAt(i));
        }
        return nullptr;
    }
    // The column titles of the tab's header.
    Strings heads() const
    {
        Strings names;
        UIWindowLocker locker(f.window, false);
        for (int32 i = 0; i < tab->columnHeader->CountHeads(); i++)
            names.emplace_back(tab->columnHeader->HeadAt(i).name.String());
        return names;
    }
    // The number of cells of the entry's row.
    int32 cellsOf(const char* name) const
    {
        UIWindowLocker locker(f.window, false);
        auto* row = static_cast<UIFileListItem*>(entry(name)->element);
        // An entry without a row gives -1, which cannot be mistaken for a real number of cells.
        return row != nullptr ? row->CountCells() : -1;
    }
};

TEST(InfoPages, WhichPagesASelectionGets)
{
    struct Case {
        const char* what;
        Strings names;
        bool special;
        bool share;
        Strings pages;
    };
    // The last three cases show that a special list or a network share takes away all these pages,
    // whatever the number of selected files; otherwise one file gets three pages and two files get
    // "Tags" alone.
    const std::vector<Case> cases = {
        {"one file", {"a.take"}, false, false, {"Metadata", "Tags", "Icon"}},
        {"two files", {"a.take", "b.take"}, false, false, {"Tags"}},
        {"an entry of a special list", {"a.take"}, true, false, {}},
        {"a network share", {"a.take"}, false, true, {}},
        {"a network share among several", {"a.take", "b.take"}, false, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PagesFixture p({"a.take", "b.take"});
        p.build(c.names, c.special, c.share);
        EXPECT_EQ(p.titles(), c.pages);
    }
}

TEST(InfoPages, MetadataListsTheExtractedTagsReadOnly)
{
    PagesFixture p({"plain.take", "song.take"});
    p.build({"plain.take"});
    EXPECT_EQ(p.list("Metadata")->CountItems(), 0);

    FileCache* song = p.file("song.take");
    // The kTagExtracted flag decides the page: the two tags that carry it are listed under
    // "Metadata", while "Comment" lacks it and turns up under "Tags".
    song->SetIntegerTag("Samplerate", kTagExtracted | kTagSubtypeFrequency | kTagInteger, 44100);
    song->SetStringTag("Title [x]", kTagExtracted | kTagText, "Morning");
    song->SetStringTag("Comment", kTagText, "mine"); // a user tag: not metadata
    p.build({"song.take"});
    // The expected label is built with RichText::Escape because the name contains square brackets
    // and the row shows the escaped name, followed by a colon.
    EXPECT_EQ(p.rowLabels("Metadata"), (Strings{"Samplerate:", std::string(RichText::Escape("Title [x]").String()) + ":"}));
    auto* title = dynamic_cast<UITextControl*>(p.rowEditor("Metadata", 1));
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title->Text().String(), "Morning");
    EXPECT_NE(title->Options() & TEXTFIELD_READ_ONLY, 0u);
    EXPECT_EQ(p.rowLabels("Tags"), Strings{"Comment:"});
}

TEST(InfoPages, SeveralFilesShareOneRowPerTagName)
{
    PagesFixture p({"a.take", "b.take"});
    // The returned tag pointers are kept and read again after the edits, so the test also relies
    // on an edit changing the existing tag rather than replacing it.
    Tag* ratingA = p.file("a.take")->SetIntegerTag("Rating", kTagSubtypeRating | kTagInteger, 2);
    Tag* ratingB = p.file("b.take")->SetIntegerTag("Rating", kTagSubtypeRating | kTagInteger, 4);
    Tag* onlyB = p.file("b.take")->SetStringTag("Mood", kTagText, "calm");
    p.build({"a.take", "b.take"});
    // The rows are the union of both files' tags: "Rating" is in both and gets one row, and "Mood"
    // gets a row although only b.take has it.
    ASSERT_EQ(p.rowLabels("Tags"), (Strings{"Rating:", "Mood:"}));
    // The page has to be laid out before the click, which is computed from the frame of the stars.
    p.select("Tags");

    auto* stars = dynamic_cast<UIRating*>(p.rowEditor("Tags", 0));
    ASSERT_NE(stars, nullptr);
    EXPECT_TRUE(stars->IsMixed());
    const PRect frame = stars->Frame();
    // A star is as wide as the frame is high, so 4.5 heights from the left edge is the middle of
    // the fifth star. Both ratings, 2 and 4 before, become 5.
    stars->MouseDown(PPoint(frame.left + frame.Height() * 4.5f, frame.top + 2), 1, 1, 0);
    EXPECT_EQ(ratingA->value.integer, 5);
    EXPECT_EQ(ratingB->value.integer, 5);

    auto* mood = dynamic_cast<UITextControl*>(p.rowEditor("Tags", 1));
    ASSERT_NE(mood, nullptr);
    // A file that lacks the tag does not count as a different value, so the text of b.take is not
    // hidden behind the placeholder.
    EXPECT_FALSE(mood->Text().Equals("<multiple values>"));
    mood->SetText("stormy");
    mood->NotifyChanged();
    EXPECT_STREQ(onlyB->value.text, "stormy");
    // Editing the row changes the tag where it exists and does not create it in a.take.
    EXPECT_EQ(p.file("a.take")->FindTag("Mood"), nullptr);

    // Different texts of one name show "<multiple values>".
    p.file("a.take")->SetStringTag("Mood", kTagText, "bright");
    p.build({"a.take", "b.take"});
    // The files now differ: a.take holds "bright" and b.take holds "stormy" from the edit above.
    EXPECT_STREQ(dynamic_cast<UITextControl*>(p.rowEditor("Tags", 1))->Text().String(), "<multiple values>");
}

TEST(InfoPages, RemoveWaitsForASelectedRowAndRemovesTheTagFromTheSelection)
{
    // c.take carries the same tags but is not selected, so it shows whether the removal reaches
    // beyond the selection.
    PagesFixture p({"a.take", "b.take", "c.take"});
    for (const char* name : {"a.take", "b.take", "c.take"}) {
        p.file(name)->SetIntegerTag("Takes", kTagSubtypeCount | kTagInteger, 3);
        p.file(name)->SetStringTag("Mood", kTagText, "calm");
    }
    p.build({"a.take", "b.take"});
    UIButton* remove = p.button("Tags", "Remove");
    ASSERT_NE(remove, nullptr);
    EXPECT_FALSE(remove->IsEnabled());
    UIList* rows = p.list("Tags");
    rows->SelectItemAt(0, true);
    EXPECT_TRUE(remove->IsEnabled());
    remove->Invoke();
    EXPECT_EQ(p.rowLabels("Tags"), Strings{"Mood:"});
    EXPECT_EQ(p.file("a.take")->FindTag("Takes"), nullptr);
    EXPECT_EQ(p.file("b.take")->FindTag("Takes"), nullptr);
    EXPECT_NE(p.file("c.take")->FindTag("Takes"), nullptr);
    EXPECT_NE(p.file("a.take")->FindTag("Mood"), nullptr);
    // The selected row went away with its tag, so the button is disabled again although the "Mood"
    // row is still there.
    EXPECT_FALSE(remove->IsEnabled());
}

// "Add tag..." of the Tags page, a name typed, "Add": a text tag in every selected file.
void addTagThroughPage(PagesFixture& p, const char* name)
{
    UIButton* add = p.button("Tags", "Add tag...");
    ASSERT_NE(add, nullptr);
    add->Invoke();
    // A failed ASSERT returns from this helper only; the calling test goes on and fails at its own
    // checks.
    ASSERT_EQ(p.panelWindow->CountLayers(), 1);
    UIElement* layer = p.panelWindow->LayerAt(0)->element;
    findIn<UITextControl>(layer)->SetText(name);
    // Every button labelled exactly "Add" is collected instead of stopping at the first, so that
    // the check below also fails if the layer has two of them.
    std::vector<UIButton*> buttons;
    std::vector<UIElement*> open{layer};
    while (!open.empty()) {
        UIElement* element = open.back();
        open.pop_back();
        if (auto* button = dynamic_cast<UIButton*>(element); button != nullptr && button->Label() != nullptr
            && std::string(button->Label()) == "Add")
            buttons.push_back(button);
        for (int32 i = 0; i < element->CountChildren(); i++)
            open.push_back(element->ChildAt(i));
    }
    ASSERT_EQ(buttons.size(), 1u);
    buttons[0]->Invoke();
    // The layer need not be gone when Invoke() returns, so its closing is waited for. A following
    // call can then count on finding no layer open.
    EXPECT_TRUE(WaitUntil([&p] { return p.panelWindow->CountLayers() == 0; }));
}

// Escape closes the "Add tag" layer the Tags page opened, as its close button does, and
// adds nothing.
TEST(InfoPages, EscapeClosesTheAddTagLayer)
{
    PagesFixture p({"a.take"});
    p.build({"a.take"});
    UIButton* add = p.button("Tags", "Add tag...");
    ASSERT_NE(add, nullptr);
    add->Invoke();
    ASSERT_EQ(p.panelWindow->CountLayers(), 1);
    // The name is filled in first, so the test shows that Escape discards a complete entry and not
    // just an empty field.
    findIn<UITextControl>(p.panelWindow->LayerAt(0)->element)->SetText("Mood");
    PMessage escape('_KYD');
    escape.AddInt32("key", kKeyEscape);
    escape.AddInt32("modifiers", 0);
    p.panelWindow->DispatchMessage(&escape);
    EXPECT_EQ(p.panelWindow->CountLayers(), 0);
    EXPECT_EQ(p.file("a.take")->FindTag("Mood"), nullptr);
}

TEST(InfoPages, AddTagAppendsARowPerAddedTag)
{
    PagesFixture p({"a.take", "b.take"});
    p.file("a.take")->SetStringTag("Mood", kTagText, "calm");
    p.build({"a.take", "b.take"});
    ASSERT_EQ(p.rowLabels("Tags"), Strings{"Mood:"});
    // The page is not built again between the two additions, so the second one also checks that
    // the page still works after its list has grown.
    for (const char* name : {"Genre", "Key"})
        addTagThroughPage(p, name);
    EXPECT_EQ(p.rowLabels("Tags"), (Strings{"Mood:", "Genre:", "Key:"}));
    EXPECT_NE(p.file("a.take")->FindTag("Key"), nullptr);
    EXPECT_NE(p.file("b.take")->FindTag("Key"), nullptr);
}

TEST(InfoPages, EyesShowAndHideColumnsThatTheFolderKeeps)
{
    PagesFixture p({"a.take", "b.take"});
    p.file("a.take")->SetIntegerTag("Rating", kTagSubtypeRating | kTagInteger, 3);
    // "Content" is marked as extracted and so has its eye on the "Metadata" page. It gets a header
    // kind of its own, where "Rating" gets the kind for custom tags.
    p.file("a.take")->SetBlobTag("Content", kTagExtracted | kTagBlob, "wave", 4);
    p.build({"a.take"});
    const Strings before = p.heads();
    const int32 cellsBefore = p.cellsOf("a.take");
    struct Case {
        const char* page;
        const char* column;
        uint8 kind;
    };
    // Each round hides its column again at the end, so the next one starts from the same headers
    // and number of cells.
    for (const Case& c : std::vector<Case>{{"Tags", "Rating", FileHeaders::kCustomTag}, {"Metadata", "Content", FileHeaders::kContent}}) {
        SCOPED_TRACE(c.column);
        int32 index = -1;
        for (int32 i = 0; i < p.list(c.page)->CountItems(); i++) {
            if (findIn<UILabelGroup>(contentOf(p.list(c.page)->ItemAt(i)))->Label() == std::string(c.column) + ":")
                index = i;
        }
        ASSERT_GE(index, 0);
        UIButton* eye = p.eye(c.page, index);
        EXPECT_EQ(eye->Value(), 0);
        eye->SetValue(1);
        eye->Invoke();
        // The header may change after Invoke() has returned, hence the wait. It is an ASSERT
        // because the checks below look at the last column.
        ASSERT_TRUE(WaitUntil([&p, &c] { return p.heads().back() == c.column; }));
        Strings expected = before;
        expected.push_back(c.column);
        EXPECT_EQ(p.heads(), expected);
        {
            // The braces release the lock before the next wait, leaving the window free to update
            // its rows in the meantime.
            UIWindowLocker locker(p.f.window, false);
            EXPECT_EQ(p.tab->columnHeader->FindHeader(c.column)->kind, c.kind);
            EXPECT_EQ(p.tab->folderSettings.headers.HeaderAt(p.tab->folderSettings.headers.CountHeaders() - 1)->kind, c.kind);
        }
        // The header and the rows are checked separately: a shown column must also give the row of
        // a.take exactly one more cell.
        EXPECT_TRUE(WaitUntil([&p, cellsBefore] { return p.cellsOf("a.take") == cellsBefore + 1; }));
        eye->SetValue(0);
        eye->Invoke();
        ASSERT_TRUE(WaitUntil([&p, &before] { return p.heads() == before; }));
        EXPECT_TRUE(WaitUntil([&p, cellsBefore] { return p.cellsOf("a.take") == cellsBefore; }));
    }

    // A column shown stays with the folder: closing and opening it again shows it.
    UIButton* eye = p.eye("Tags", 0);
    eye->SetValue(1);
    eye->Invoke();
    ASSERT_TRUE(WaitUntil([&p] { return p.heads().back() == "Rating"; }));
    // The path is copied because the tab it comes from is closed on the next line.
    const PString folder = p.tab->folder;
    p.f.editor->CloseTabAt(0, p.tab, true);
    p.f.editor->OpenNewTab(folder.String(), true);
    // The fixture's pointer still names the closed tab, and heads() and build() go through it, so
    // it is set to the new one before either is called.
    p.tab = p.f.tab(0);
    EXPECT_EQ(p.heads().back(), "Rating");
    p.build({"a.take"});
    EXPECT_EQ(p.eye("Tags", 0)->Value(), 1);
}

// The icon a row of the entry draws.
IconRepresentation rowIcon(PagesFixture& p, const char* name)
{
    IconRepresentation used;
    const PString path((std::string(p.tab->folder.String()) + "/" + name).c_str());
    p.f.cache->GetFileIconRepresentation(path.String(), p.entry(name)->flags, 16, p.file(name), used);
    return used;
}

// Sets the value before invoking, so that whatever the button triggers finds the new state: 1 for
// on, 0 for off.
void press(UIButton* button, int32 value)
{
    button->SetValue(value);
    button->Invoke();
}

TEST(InfoPages, TheCustomIconStartsFromTheTypeIconAndTakesEdits)
{
    PagesFixture p({"a.take", "x.none"});
    auto type = std::make_unique<FileActionsAndIcon>();
    // The mask gives a.take a type icon with the code 'PLUS', which is both the starting point of
    // the custom icon and the icon to return to.
    type->SetMasks("*.take");
    type->icon = IconRepresentation(IconRepresentation::kBuiltInIcon, 'PLUS', nullptr, 0);
    p.f.cache->AddFileType(std::move(type));

    p.build({"a.take"});
    // button() compares whole labels, so the trailing spaces are part of the text and must match
    // the page's label exactly.
    UIButton* use = p.button("Icon", "Use custom icon for this item         ");
    ASSERT_NE(use, nullptr);
    auto* iconEditor = findIn<UIIconEditor>(p.page("Icon"));
    ASSERT_NE(iconEditor, nullptr);
    EXPECT_EQ(use->Value(), 0);
    EXPECT_TRUE(iconEditor->IsHidden());
    EXPECT_EQ(p.file("a.take")->FindTag("_Ic"), nullptr);

    // Switching on is enough to write the record, before any edit: a hidden blob tag, with the
    // editor starting from the type's icon.
    press(use, 1);
    EXPECT_FALSE(iconEditor->IsHidden());
    Tag* record = p.file("a.take")->FindTag("_Ic");
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->ValueType(), kTagBlob);
    EXPECT_EQ(record->type & kTagHidden, kTagHidden);
    EXPECT_EQ(iconEditor->Icon()->code, uint32('PLUS'));

    // An edit reaches the tag and the icon the row draws.
    iconEditor->Icon()->code = 'link';
    // The test writes the icon's field directly instead of using the editor's controls, so it has
    // to report the change itself.
    iconEditor->onChange(iconEditor);
    IconRepresentation stored;
    ASSERT_TRUE(p.f.cache->GetCustomIcon(p.file("a.take"), &stored));
    EXPECT_EQ(stored.code, uint32('link'));
    EXPECT_EQ(rowIcon(p, "a.take").code, uint32('link'));
    p.build({"a.take"});
    EXPECT_EQ(p.button("Icon", "Use custom icon for this item         ")->Value(), 1);
    EXPECT_EQ(findIn<UIIconEditor>(p.page("Icon"))->Icon()->code, uint32('link'));

    press(p.button("Icon", "Use custom icon for this item         "), 0);
    EXPECT_EQ(p.file("a.take")->FindTag("_Ic"), nullptr);
    // With the record gone the row falls back from 'link' to the type's icon.
    EXPECT_EQ(rowIcon(p, "a.take").code, uint32('PLUS'));
}

TEST(InfoPages, OffAndOnAgainGivesTheSameIconBack)
{
    PagesFixture p({"x.none"});
    const PString path((std::string(p.tab->folder.String()) + "/x.none").c_str());
    // No icon is known for this file's type, so the one that comes back at the end can only be the
    // one edited here.
    ASSERT_EQ(p.f.cache->FindIconRepresentation(path.String(), p.entry("x.none")->flags), nullptr);
    p.build({"x.none"});
    UIButton* use = p.button("Icon", "Use custom icon for this item         ");
    auto* iconEditor = findIn<UIIconEditor>(p.page("Icon"));
    press(use, 1);
    iconEditor->Icon()->kind = IconRepresentation::kBuiltInIcon;
    iconEditor->Icon()->code = 'PLUS';
    iconEditor->Icon()->text = "Loop";
    iconEditor->onChange(iconEditor);
    press(use, 0);
    EXPECT_EQ(p.file("x.none")->FindTag("_Ic"), nullptr);
    EXPECT_TRUE(iconEditor->IsHidden());
    // The page is not rebuilt between off and on. The tag was removed in between, so kind, code
    // and text must come back from what the page kept.
    press(use, 1);
    IconRepresentation stored;
    ASSERT_TRUE(p.f.cache->GetCustomIcon(p.file("x.none"), &stored));
    EXPECT_EQ(stored.kind, int32(IconRepresentation::kBuiltInIcon));
    EXPECT_EQ(stored.code, uint32('PLUS'));
    EXPECT_STREQ(stored.text.String(), "Loop");
}

TEST(InfoPages, ADamagedIconRecordShowsNoCustomIcon)
{
    PagesFixture p({"x.none"});
    // The record exists but its four bytes do not hold a complete icon. It must be treated as if
    // there were none: button off, editor hidden, GetCustomIcon() false.
    p.file("x.none")->SetBlobTag("_Ic", kTagHidden, "Icon", 4);
    p.build({"x.none"});
    EXPECT_EQ(p.button("Icon", "Use custom icon for this item         ")->Value(), 0);
    EXPECT_TRUE(findIn<UIIconEditor>(p.page("Icon"))->IsHidden());
    EXPECT_FALSE(p.f.cache->GetCustomIcon(p.file("x.none"), nullptr));
    EXPECT_NE(rowIcon(p, "x.none").kind, int32(IconRepresentation::kBuiltInIcon));
}

TEST(InfoPages, TagsAddedAndEditedAreInTheFolderCacheAtTheNextStart)
{
    PagesFixture p({"a.take", "b.take"});
    p.file("a.take")->SetIntegerTag("Rating", kTagSubtypeRating | kTagInteger, 2);
    p.file("b.take")->SetIntegerTag("Rating", kTagSubtypeRating | kTagInteger, 4);
    p.build({"a.take", "b.take"});
    p.select("Tags");
    auto* stars = dynamic_cast<UIRating*>(p.rowEditor("Tags", 0));
    ASSERT_NE(stars, nullptr);
    // 2.5 heights from the left is the middle of the third star. The ratings start at 2 and 4, so
    // finding 3 in both files proves that the edit was saved for each.
    stars->MouseDown(PPoint(stars->Frame().left + stars->Frame().Height() * 2.5f, stars->Frame().top + 2), 1, 1, 0);
    addTagThroughPage(p, "Genre");
    p.f.cache->SetCustomIcon(p.file("a.take"), IconRepresentation(IconRepresentation::kBuiltInIcon, 'PLUS', nullptr, 0));
    const PString folder = p.tab->folder;
    p.f.editor->CloseTabAt(0, p.tab, true);
    // Both writes must come before the second cache is made below, since that one can know only
    // what is on disk.
    p.f.cache->SaveAll();
    p.f.cache->WriteIndex();

    // A second cache over the same directory plays the part of the next start; it shares no memory
    // with the fixture's cache.
    ContentCache restarted((p.f.data / "cache").c_str(), true);
    FolderCache* cache = restarted.AcquireFolderCache(folder.String());
    ASSERT_NE(cache, nullptr);
    for (const char* name : {"a.take", "b.take"}) {
        FileCache* file = cache->FindFileCache(name);
        ASSERT_NE(file, nullptr) << name;
        Tag* rating = file->FindTag("Rating");
        ASSERT_NE(rating, nullptr) << name;
        EXPECT_EQ(rating->value.integer, 3) << name;
        EXPECT_NE(file->FindTag("Genre"), nullptr) << name;
    }
    IconRepresentation icon;
    EXPECT_TRUE(restarted.GetCustomIcon(cache->FindFileCache("a.take"), &icon));
    EXPECT_EQ(icon.code, uint32('PLUS'));
    // The acquired folder cache is given back while the cache it came from still exists.
    restarted.ReleaseFolderCache(cache);
}

} // namespace
