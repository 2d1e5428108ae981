// The list view of a library in a test window on a memory bitmap with a scripted mouse:
// sorted and unsorted trees, records without group on top, the text filter and filter
// expressions, the sort keys, messages for chosen records and properties requests, group
// rows selecting their records, expanding, renaming in place, the expand and collapse
// commands, selection by name and group, rows built aside, and the tags records share.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/Context.h"
#include "core/PMessage.h"
#include "draw/RichText.h"
#include "music/databases/DatabaseUI.h"
#include "tests/databases/TestLibrary.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/KeyCodes.h"
#include "ui/values/UIGenericValueController.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UIScrollGroup.h"
#include "ui/widgets/UITextListItem.h"

namespace {

constexpr uint32 kChosen = 'Recd';

const char* kLibrary =
    "name=Organ; value=1; group2=Keys\\Organs; \r\n"
    "name=Grand Piano; value=2; group2=Keys\\Pianos; \r\n"
    "name=Solo; value=3; \r\n"
    "name=C11th; value=4; group2=Chords; \r\n"
    "name=Upright Piano; value=5; group2=Keys\\Pianos; \r\n"
    "name=C7th; value=6; group2=Chords; \r\n"
    "name=Arp; value=7; group2=Generators; \r\n"
    "name=Harp [b]; value=8; group2=Strings; \r\n";

struct Received {
    std::vector<PMessage> messages;
};

// A library shown in a list view at the frame of a 400 x 300 test window; the messages of
// the view reach a context that keeps them.
struct ViewWindow {
    // Goes (with its view) before the window that holds the view's rows.
    std::unique_ptr<TestLibrary> library = std::make_unique<TestLibrary>();
    TestLibrary& db = *library;
    TestWindow* window = new TestWindow(PRect(0, 0, 400, 300));
    DatabaseUI* view;
    Context* context = new Context(static_cast<PMessage*>(nullptr), "owner", false, 50);
    std::vector<PMessage> received;

    explicit ViewWindow(PRect frame = PRect(0, 0, 200, 300), int32 kind = DatabaseUI::VIEW_SELECTED_FIELD)
    {
        LoadTestFonts();
        db.LoadInternalFile(kLibrary, nullptr, 0);
        view = db.CreateListView(kind, 0, nullptr);
        auto* root = new UIElement(PRect(0, 0, 400, 300), "root", 0, 0, 64000, 0, 64000, 1, 0);
        window->SetRootElement(root, false, true, false);
        root->AddChildQuietly(view->Scroller());
        view->Scroller()->SetFrame(frame);
        view->Scroller()->LayoutInRect(frame);
        window->PlatformShow();
        context->SetMessageCallback([this](Context*, PMessage* message) {
            received.emplace_back();
            received.back().Assign(*message);
            return true;
        });
        view->SetMessageTarget(context, kChosen);
        view->RebuildItems("{group}", true);
        view->RegenerateList();
        window->DrawPass();
    }
    ~ViewWindow()
    {
        library.reset();
        delete window;
        context->ReleaseReference();
    }

    UIList* list() const { return view->List(); }
    // "depth:text" of every row, a "*" after selected ones, "+"/"-" after group rows.
    std::vector<std::string> rows() const
    {
        std::vector<std::string> out;
        for (int32 i = 0; i < list()->CountItems(); ++i) {
            auto* row = static_cast<UITextListItem*>(list()->ItemAt(i));
            std::string text = std::to_string(row->Depth()) + ":" + row->Text();
            if (row->Data() == nullptr)
                text += row->IsExpanded() ? "+" : "-";
            if (row->IsSelected())
                text += "*";
            out.push_back(text);
        }
        return out;
    }
    int32 indexOf(const char* text) const
    {
        for (int32 i = 0; i < list()->CountItems(); ++i) {
            if (std::string(static_cast<UITextListItem*>(list()->ItemAt(i))->Text()) == text)
                return i;
        }
        return -1;
    }
    PPoint onRow(const char* text) const
    {
        window->DrawPass();
        PRect frame;
        EXPECT_TRUE(list()->ItemAt(indexOf(text))->VisibleFrame(&frame)) << text;
        // Right of the text, clear of the expander triangles.
        return PPoint(frame.right - 30, (frame.top + frame.bottom) / 2);
    }
    void click(PPoint point, int32 button = 1, int32 clicks = 1, uint32 modifiers = 0)
    {
        window->SetMouse(point, 0);
        window->HandleMouseButton(UIMouseButtonRecord{int32(point.x), int32(point.y), clicks, button, int32(modifiers)});
        window->HandleMouseButton(UIMouseButtonRecord{int32(point.x), int32(point.y), -1, 0, 0});
    }
    void doubleClick(const char* text)
    {
        const PPoint point = onRow(text);
        click(point);
        click(point, 1, 2);
    }
};

TEST(DatabaseUI, SortedAndUnsortedTrees)
{
    ViewWindow w;
    // Names are text, never markup.
    const std::string harp = std::string("1:") + RichText::Escape("Harp [b]").String();
    ASSERT_NE(harp, "1:Harp [b]");
    // Groups shown nowhere yet: every group row starts collapsed.
    const std::vector<std::string> sorted = {"0:Solo", "0:Generators-", "1:Arp", "0:Chords-", "1:C7th", "1:C11th",
        "0:Keys-", "1:Organs-", "2:Organ", "1:Pianos-", "2:Grand Piano", "2:Upright Piano", "0:Strings-",
        harp};
    EXPECT_EQ(w.rows(), sorted);
    // The deepest level of a sorted tree is of kind 254, the others 255; only the deepest
    // "Generators" row carries the length controls.
    EXPECT_EQ(w.list()->ItemAt(w.indexOf("Keys"))->SelectionKind(), 255);
    EXPECT_EQ(w.list()->ItemAt(w.indexOf("Pianos"))->SelectionKind(), 254);
    UIElement* accessory = w.list()->ItemAt(w.indexOf("Generators"))->Accessory();
    ASSERT_NE(accessory, nullptr);
    ASSERT_EQ(accessory->CountChildren(), 2);
    auto* bars = dynamic_cast<UIGenericValueController*>(accessory->ChildAt(0));
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->Value(), DatabaseUI::GeneratorDefaultBars());
    EXPECT_EQ(w.list()->ItemAt(w.indexOf("Keys"))->Accessory(), nullptr);

    // Sorted by name alone: an unsorted tree, one group row per group although its records
    // are apart, in the order the records come.
    w.view->Sort("{name}", true);
    w.view->RegenerateList();
    EXPECT_EQ(w.rows(), (std::vector<std::string>{"0:Generators-", "1:Arp", "0:Chords-", "1:C7th", "1:C11th",
                            "0:Keys-", "1:Pianos-", "2:Grand Piano", "2:Upright Piano", "1:Organs-", "2:Organ",
                            "0:Strings-", harp, "0:Solo"}));
    EXPECT_EQ(w.list()->ItemAt(w.indexOf("Pianos"))->SelectionKind(), 255);

    // Item templates: text up to "|", the rest as detail text.
    w.view->Sort("{group}/{name}", false);
    w.view->SetItemTemplate("{name}|{double}", true);
    auto* organ = static_cast<UITextListItem*>(w.list()->ItemAt(w.list()->IndexOfData(w.db.FindRecord("Organ"))));
    EXPECT_STREQ(organ->Text(), "Organ");
}

TEST(DatabaseUI, FiltersAndSortKeys)
{
    ViewWindow w;
    struct Case {
        const char* text;
        const char* expression;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"pia", "", {"Grand Piano", "Upright Piano"}},
        {"", "0", {}},
        {"", "({double}>10)", {"Arp", "C7th", "Harp [b]"}},
        {"c", "({double}<10)", {"C11th"}},
        {"", "", {"Solo", "Arp", "C7th", "C11th", "Organ", "Grand Piano", "Upright Piano", "Harp [b]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.expression);
        // A marked record that the filter hides loses its mark.
        w.db.SetAllMarked(true);
        w.view->ApplyFilter(c.text, c.expression);
        std::vector<std::string> names;
        for (int32 i = 0; i < w.view->CountItems(); ++i)
            names.push_back(w.view->ItemAt(i)->name.String());
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(w.db.CountMarked(), int32(c.names.size()));
    }
    // Records left out of the view.
    w.db.FindRecord("Solo")->inhibitShowing = true;
    w.view->ApplyFilter(nullptr, nullptr);
    EXPECT_EQ(w.view->CountItems(), 7);
}

TEST(DatabaseUI, ChosenRecordsAndPropertiesRequests)
{
    // The list near the right edge of the window: properties open to the left.
    for (bool nearRightEdge : {true, false}) {
        SCOPED_TRACE(nearRightEdge ? "right edge" : "left edge");
        ViewWindow w(nearRightEdge ? PRect(250, 0, 400, 300) : PRect(0, 0, 150, 300));
        w.view->ExpandAll();
        w.window->DrawPass();
        w.click(w.onRow("Solo"));
        ASSERT_EQ(w.received.size(), 1u);
        EXPECT_EQ(w.received[0].what, kChosen);
        EXPECT_EQ(w.received[0].GetPointer("record"), w.db.FindRecord("Solo"));
        EXPECT_TRUE(w.received[0].GetBool("selected"));
        EXPECT_FALSE(w.received[0].GetBool("invoked"));
        EXPECT_TRUE(w.db.FindRecord("Solo")->marked);

        w.click(w.onRow("Arp"), 2);
        ASSERT_EQ(w.received.size(), 2u);
        EXPECT_EQ(w.received[1].what, DatabaseUI::kPropertiesWhat);
        EXPECT_EQ(w.received[1].GetPointer("record"), w.db.FindRecord("Arp"));
        EXPECT_EQ(w.received[1].GetBool("openleft"), nearRightEdge);
        PRect frame;
        w.list()->ItemAt(w.indexOf("Arp"))->VisibleFrame(&frame);
        const PPoint pos = w.received[1].GetPoint("pos");
        EXPECT_EQ(pos.x, nearRightEdge ? frame.left : frame.right);
        EXPECT_EQ(pos.y, frame.top + float(int32(frame.Height() / 2)));

        w.doubleClick("C7th");
        ASSERT_FALSE(w.received.empty());
        EXPECT_EQ(w.received.back().GetPointer("record"), w.db.FindRecord("C7th"));
        EXPECT_TRUE(w.received.back().GetBool("invoked"));
        EXPECT_FALSE(w.received.back().GetBool("selected"));
    }
}

TEST(DatabaseUI, GroupRowsSelectExpandAndRename)
{
    ViewWindow w;
    w.view->ExpandAll();
    w.window->DrawPass();
    // A context click on a group row selects its records (Shift keeps the others), a
    // second one deselects them.
    w.click(w.onRow("Solo"));
    w.click(w.onRow("Pianos"), 2);
    std::vector<Record2*> marked;
    w.view->CollectMarkedItems(marked);
    ASSERT_EQ(marked.size(), 2u);
    EXPECT_EQ(marked[0]->name, PString("Grand Piano"));
    w.window->SetModifiers(1);
    w.click(w.onRow("Chords"), 2);
    w.window->SetModifiers(0);
    EXPECT_EQ(w.db.CountMarked(), 4);
    w.click(w.onRow("Chords"), 2);
    EXPECT_EQ(w.db.CountMarked(), 0);

    // Collapsing is kept in the group tree and survives a rebuild.
    w.click(w.onRow("Solo"));
    PRect keys;
    w.list()->ItemAt(w.indexOf("Keys"))->VisibleFrame(&keys);
    w.list()->SetItemExpanded(w.list()->ItemAt(w.indexOf("Keys")), false);
    bool shown = true;
    w.db.FindGroupTreeEntry("Keys", &shown);
    EXPECT_FALSE(shown);
    w.view->Refresh(nullptr);
    EXPECT_FALSE(w.list()->ItemAt(w.indexOf("Keys"))->IsExpanded());
    EXPECT_TRUE(w.list()->ItemAt(w.indexOf("Chords"))->IsExpanded());
    w.view->SelectAndRevealByName("Organ", "Keys\\Organs");
    EXPECT_TRUE(w.list()->ItemAt(w.indexOf("Keys"))->IsExpanded());
    EXPECT_TRUE(w.list()->ItemAt(w.indexOf("Organ"))->IsSelected());
    EXPECT_EQ(w.db.CountMarked(), 1);

    // "Generators" is never renamed.
    w.doubleClick("Generators");
    EXPECT_TRUE(w.window->FlyingText().IsEmpty());
    // Another group row opens the field with its name; the typed name renames the group
    // and its records, which will be written with it.
    w.doubleClick("Pianos");
    EXPECT_STREQ(w.window->FlyingText().String(), "Pianos");
    w.window->PressKey(kKeyBackspace);
    w.window->TypeText("Grands");
    w.window->PressKey(kKeyReturn);
    EXPECT_STREQ(w.db.GetRecordGroup(w.db.FindRecord("Grand Piano")), "Keys\\Grands");
    EXPECT_TRUE(w.db.FindRecord("Upright Piano")->dirty);
    EXPECT_GE(w.indexOf("Grands"), 0);
    EXPECT_EQ(w.indexOf("Pianos"), -1);

    // With another group template group rows are not renamed.
    w.view->RebuildItems("{group}\\{double}", true);
    w.view->RegenerateList();
    w.doubleClick("Chords");
    EXPECT_TRUE(w.window->FlyingText().IsEmpty());
}

TEST(DatabaseUI, GroupCommandsAndSelectionByName)
{
    ViewWindow w(PRect(0, 0, 200, 80));
    auto groupRows = [&] {
        std::string states;
        for (const std::string& row : w.rows()) {
            if (row.back() == '+' || row.back() == '-')
                states += row.back();
        }
        return states;
    };
    // The commands fold and unfold every group row, in the tree and in the shown groups.
    PMessage command('ExpA');
    EXPECT_TRUE(w.view->HandleMessage(&command));
    EXPECT_EQ(groupRows(), "++++++");
    EXPECT_EQ(w.db.ShownGroups().size(), size_t(w.db.CountGroupTreeEntries()));
    command.what = 'ColA';
    EXPECT_TRUE(w.view->HandleMessage(&command));
    EXPECT_EQ(groupRows(), "------");
    EXPECT_TRUE(w.db.ShownGroups().empty());
    command.what = 'Othr';
    EXPECT_FALSE(w.view->HandleMessage(&command));

    // One group opened by its path stays open through a rebuild; its parent stays shut.
    w.view->ExpandGroup("Keys\\Pianos");
    EXPECT_TRUE(w.list()->ItemAt(w.indexOf("Pianos"))->IsExpanded());
    w.view->Refresh(nullptr);
    EXPECT_TRUE(w.list()->ItemAt(w.indexOf("Pianos"))->IsExpanded());
    EXPECT_FALSE(w.list()->ItemAt(w.indexOf("Keys"))->IsExpanded());

    // A group's records by its path, then parts of it deselected by path and by name.
    w.view->SelectByName(nullptr, "Keys");
    std::vector<std::string> marked;
    for (int32 n = 0; Record2* record = w.view->GetMarkedItem(n); ++n)
        marked.push_back(record->name.String());
    EXPECT_EQ(marked, (std::vector<std::string>{"Organ", "Grand Piano", "Upright Piano"}));
    EXPECT_TRUE(w.list()->ItemAt(w.indexOf("Upright Piano"))->IsSelected());
    w.view->DeselectByName(nullptr, "Keys\\Pianos");
    EXPECT_EQ(w.db.CountMarked(), 1);
    EXPECT_FALSE(w.list()->ItemAt(w.indexOf("Grand Piano"))->IsSelected());
    w.view->DeselectByName("organ", nullptr);
    EXPECT_EQ(w.db.CountMarked(), 0);
    EXPECT_EQ(w.view->GetMarkedItem(0), nullptr);

    // Scrolled to a group far down the short list.
    w.view->ExpandAll();
    w.list()->ScrollItemToTop(w.list()->ItemAt(0));
    w.window->DrawPass();
    PRect frame;
    EXPECT_FALSE(w.list()->ItemAt(w.indexOf("Strings"))->VisibleFrame(&frame));
    w.view->ScrollToGroup("Strings");
    w.window->DrawPass();
    EXPECT_TRUE(w.list()->ItemAt(w.indexOf("Strings"))->VisibleFrame(&frame));
}

TEST(DatabaseUI, VariationLibrariesKeepTheirOpenTopLevelGroups)
{
    ViewWindow w;
    w.view->ExpandAll();
    w.list()->SetItemExpanded(w.list()->ItemAt(w.indexOf("Keys")), false);
    w.list()->SetItemExpanded(w.list()->ItemAt(w.indexOf("Organs")), false);
    // Other libraries keep every open group of the tree, nested ones too.
    auto saved = [&] {
        PMessage settings('sett');
        w.db.SaveGroupState(&settings);
        std::vector<std::string> groups;
        for (int32 i = 0; const char* path = settings.GetString("grp", i); ++i)
            groups.push_back(path);
        return groups;
    };
    EXPECT_EQ(saved(), (std::vector<std::string>{"Keys\\Pianos", "Chords", "Generators", "Strings"}));
    // A variation library keeps the open rows of the top level as the list shows them.
    w.db.SetExtension("lua");
    EXPECT_EQ(saved(), (std::vector<std::string>{"Generators", "Chords", "Strings"}));
    w.view->Refresh(nullptr);
    EXPECT_FALSE(w.list()->ItemAt(w.indexOf("Keys"))->IsExpanded());
    EXPECT_TRUE(w.list()->ItemAt(w.indexOf("Strings"))->IsExpanded());
}

TEST(DatabaseUI, DeselectingTheLastRecordSendsAnEmptyMessage)
{
    ViewWindow w;
    w.view->ExpandAll();
    w.window->DrawPass();
    w.click(w.onRow("Solo"));
    w.click(w.onRow("Organ"), 1, 1, 2);
    ASSERT_EQ(w.db.CountMarked(), 2);
    const size_t before = w.received.size();
    // Ctrl-clicks deselect: the first leaves a record marked, the second none.
    w.click(w.onRow("Organ"), 1, 1, 2);
    EXPECT_EQ(w.received.size(), before);
    w.click(w.onRow("Solo"), 1, 1, 2);
    ASSERT_EQ(w.received.size(), before + 1);
    EXPECT_EQ(w.received.back().what, kChosen);
    EXPECT_EQ(w.received.back().GetPointer("record"), nullptr);
    EXPECT_EQ(w.db.CountMarked(), 0);
}

TEST(DatabaseUI, RowsBuiltAsideWaitForTheImport)
{
    ViewWindow w;
    const std::vector<std::string> everything = w.rows();
    w.view->ApplyFilter("piano", nullptr);
    w.view->SetBuildAside(true);
    w.view->RegenerateList();
    // The shown list stays as it was until the prepared rows move in.
    EXPECT_EQ(w.rows(), everything);
    ASSERT_NE(w.view->AsideList(), nullptr);
    EXPECT_EQ(w.view->AsideList()->CountItems(), 4);
    w.view->ImportAllItemsFromList();
    EXPECT_EQ(w.view->AsideList(), nullptr);
    EXPECT_EQ(w.rows(), (std::vector<std::string>{"0:Keys-", "1:Pianos-", "2:Grand Piano", "2:Upright Piano"}));
    // Building aside was for one list: the next one is built in place.
    w.view->ApplyFilter("", nullptr);
    w.view->RegenerateList();
    EXPECT_EQ(w.view->AsideList(), nullptr);
    EXPECT_EQ(w.rows(), everything);
}

TEST(DatabaseUI, CollectCommonTags)
{
    TestLibrary db;
    db.LoadInternalFile("name=a; tempo=120; key=C; mood=; style=x; only=1; \r\n"
                        "name=b; tempo=90; key=C; mood=; style=; \r\n"
                        "name=c; tempo=120; key=C; mood=; style=x; \r\n",
        nullptr, 0);
    Record2* a = db.FindRecord("a");
    Record2* b = db.FindRecord("b");
    Record2* c = db.FindRecord("c");
    struct Case {
        std::vector<Record2*> records;
        const char* expected;
    };
    const Case cases[] = {
        {{}, ""},
        {{a}, "tempo=120; key=C; mood=; style=x; only=1; "},
        {{a, c}, "tempo=120; key=C; mood=; style=x; "},
        {{a, b}, "tempo=<multiple values>; key=C; mood=; style=<multiple values>; "},
        {{b, a, c}, "tempo=<multiple values>; key=C; mood=; style=<multiple values>; "},
    };
    for (const Case& k : cases) {
        TagList out("stale=1; ");
        CollectCommonTags(k.records, &out);
        EXPECT_STREQ(out.ToText().String(), k.expected);
    }
}

} // namespace
