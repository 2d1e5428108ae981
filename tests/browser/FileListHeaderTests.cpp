// The file list header on the test window with a scripted mouse: sorting and unsorting
// clicks, filter switches, the edge zones and resize floors, the click-or-drag rule, the
// reorder drag and its handler calls, sideways scrolling, the zoom buttons, hovering while
// heads are added, and the date and size formats the list shows.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "browser/UIFileListHeader.h"
#include "draw/FontManager.h"
#include "files/DisplayPreferences.h"
#include "files/FolderSettings.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Runs a real header element in a test window and checks what a user's clicks, drags and wheel
// turns do to it. The fixture makes column records in the folder settings, adds one head per
// record and installs handlers that write into a shared record of calls. A test presses through
// the fixture, which queues the mouse positions first and then hands the press to the header; when
// that returns, the test compares the head order, the column records and the recorded calls.
// Layers such as message bubbles stay on the window between presses, so tests that read pixels
// close them first.
constexpr uint32 kCtrl = 2;
constexpr uint32 kAlt = 4;

// What the header's handlers reported since the last clearing. Handlers that pass an index or a
// zoom are kept as lists, so a test checks values, order and number at once; the other two are
// only counted.
struct Calls {
    std::vector<int32> sorted;
    std::vector<int32> resized;
    std::vector<float> zooms;
    int32 columnsChanged = 0;
    int32 filterChanged = 0;
};

// Columns Name 120, Size 80, Modified 120 and Content 150 on a 900 x 100 window.
struct Header {
    // The destructor deletes the window alone, as the root and the header are handed over to its
    // element tree. It does so before the members go, so the settings and the call record are
    // still alive at that point.
    TestWindow* window = new TestWindow(PRect(0, 0, 900, 100));
    UIElement* root = new UIElement(PRect(0, 0, 900, 100), "root", UI_WILL_DRAW, 0, 64000, 0, 64000, 1, 0);
    FolderSettings settings;
    UIFileListHeader* header = nullptr;
    Calls calls;

    // Builds the columns, then the header over them, then the handlers, and draws once. An empty
    // list of kinds gives a header without heads, which the lookup and format tests start from.
    explicit Header(std::initializer_list<uint8> kinds = {FileHeaders::kName, FileHeaders::kSize,
                        FileHeaders::kModified, FileHeaders::kContent})
    {
        LoadTestFonts();
        window->SetRootElement(root, false, true, false);
        window->PlatformShow();
        const int16 widths[] = {120, 80, 120, 150};
        int32 i = 0;
        for (uint8 kind : kinds) {
            FileHeaders::FileHeader* column = settings.headers.AddHeader(kind, nullptr, 0, false);
            // Widths go by position, not by kind, and start over after four columns: a fifth would
            // be 120 wide again.
            column->width = widths[i++ % 4];
            // Sort orders are set outright so that every test starts from the same state: the
            // first column ascending (1), the rest unsorted (0). Later checks for {1, 0, 0, 0}
            // mean that nothing was sorted.
            column->sortOrder = 0;
        }
        // An empty header has no first column to mark.
        if (settings.headers.CountHeaders() > 0)
            settings.headers.HeaderAt(0)->sortOrder = 1;
        header = new UIFileListHeader(&settings);
        // Heads are appended in the order of the records, so at the start head i and column i are
        // the same column.
        for (FileHeaders::FileHeader* column : settings.headers)
            header->AddHead(column->GetName().String(), column, -1);
        root->AddChild(header);
        // The header begins at y = 20 and is one text line high, which is why tests with fixed
        // points press at y = 25. The four heads take 470 of the 900 pixels, so there is free room
        // to their right.
        header->SetFrame(PRect(0, 20, 900, 20 + FontManager::Get()->LineHeight(nullptr, nullptr)));
        header->onSortChanged = [this](UIFileListHeader*, int32 index) { calls.sorted.push_back(index); };
        header->onColumnResized = [this](UIFileListHeader*, int32 index) { calls.resized.push_back(index); };
        header->onColumnsChanged = [this](UIFileListHeader*) { calls.columnsChanged++; };
        header->onFilterChanged = [this](UIFileListHeader*) { calls.filterChanged++; };
        header->onVerticalZoom = [this](UIFileListHeader*, float zoom) { calls.zooms.push_back(zoom); };
        window->DrawPass();
    }
    ~Header() { delete window; }
    // The handlers hold the address of this object; a copy would leave them writing into the first
    // one, and both would delete the same window.
    Header(const Header&) = delete;
    Header& operator=(const Header&) = delete;

    PPoint centreOf(int32 head) const { return header->HeadFrame(head).Center(); }
    // Read through the heads, so the values come in the order shown on screen, which after a
    // reorder differs from that of the settings.
    std::vector<int32> sortOrders() const
    {
        std::vector<int32> orders;
        for (int32 i = 0; i < header->CountHeads(); i++)
            orders.push_back(header->HeadAt(i).header->sortOrder);
        return orders;
    }
    std::vector<std::string> titles() const
    {
        std::vector<std::string> names;
        for (int32 i = 0; i < header->CountHeads(); i++)
            names.push_back(header->HeadAt(i).name.String());
        return names;
    }
    // Presses at the point, follows the path with the button held, releases at its end.
    void press(PPoint at, std::vector<PPoint> path = {}, uint32 buttons = 1, uint32 modifiers = 0, int32 clicks = 1)
    {
        std::vector<std::pair<PPoint, int32>> script{{at, int32(buttons)}};
        for (PPoint step : path)
            script.push_back({step, int32(buttons)});
        // The last entry has no button down, which ends the press. It lies at the last point of
        // the path, so letting go adds no movement of its own.
        script.push_back({path.empty() ? at : path.back(), 0});
        // The script has to be in place before MouseDown, which follows the mouse through it; by
        // the time the call returns, the handlers have run and the caller can check them.
        window->ScriptMouse(script);
        header->MouseDown(at, buttons, clicks, modifiers);
    }
    // The texts of the message bubbles open now.
    std::vector<std::string> messages()
    {
        std::vector<std::string> texts;
        // The layers are walked under the window lock, so none opens or closes halfway through.
        UIWindowLocker locker(window, false);
        for (int32 i = 0; i < window->CountLayers(); i++) {
            UIElement* element = window->LayerAt(i)->element;
            // Each layer gives at most one text, that of the first label found in it. Layers
            // without an element or a label are skipped, so the number of texts can be lower than
            // the number of layers.
            UIElement* label = element == nullptr ? nullptr
                : element->FindIf([](UIElement* e) { return dynamic_cast<UILabel*>(e) != nullptr; });
            if (label != nullptr)
                texts.push_back(static_cast<UILabel*>(label)->Text());
        }
        return texts;
    }
    // A fingerprint of the header's pixels in the head's frame, without message bubbles.
    uint64 pixelsOf(int32 head)
    {
        {
            // The lock is held for this block only: it has to be released before the draw pass, or
            // the invalidated header would not be painted anew.
            UIWindowLocker locker(window, false);
            window->CloseAllLayers();
            header->Invalidate();
        }
        window->DrawPass();
        const PRect frame = header->HeadFrame(head);
        // Each pixel is mixed in and the result multiplied, so the hash depends on the colours and
        // on their order; overflow simply wraps. Equal pictures give equal values, and only
        // comparisons between two calls mean something, not the number itself.
        uint64 hash = 1469598103934665603ULL;
        for (float y = frame.top; y < frame.bottom; y++) {
            for (float x = frame.left; x < frame.right; x++)
                hash = (hash ^ window->Surface()->PixelAt(PPoint(x, y))) * 1099511628211ULL;
        }
        return hash;
    }
};

bool endsWith(const std::string& text, const std::string& end)
{
    // The length is compared first because the subtraction is unsigned: for a text of 2 and an end
    // of 3 characters it would wrap to a huge start position, and compare would throw.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

TEST(FileListHeaderTests, ClicksSortAndAltClickUnsorts)
{
    struct Step {
        const char* name;
        int32 head;
        uint32 modifiers;
        std::vector<int32> orders;
        std::vector<int32> sorted; // onSortChanged calls of this step
        const char* message;
    };
    // The steps run on one header and each starts from what the one before left. From {1, 0, 0, 0}
    // a click on head 1 gives {0, 1, 0, 0}, the next 2, the next 1 again; Alt-click then clears
    // it, so the last step meets a list with no sorting at all.
    const std::vector<Step> steps = {
        {"a click on an unsorted head clears the others", 1, 0, {0, 1, 0, 0}, {1}, nullptr},
        {"a second click sorts descending", 1, 0, {0, 2, 0, 0}, {1}, nullptr},
        {"a third click ascending again", 1, 0, {0, 1, 0, 0}, {1}, nullptr},
        {"Alt-click on another head does nothing", 2, kAlt, {0, 1, 0, 0}, {}, nullptr},
        {"Alt-click on the sorting head unsorts", 1, kAlt, {0, 0, 0, 0}, {1}, "Sort order: unsorted"},
        {"a click on a head of an unsorted list", 3, 0, {0, 0, 0, 1}, {3}, nullptr},
    };
    Header f;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        f.calls.sorted.clear();
        // Bubbles of earlier steps may still be open, so a step is judged by how many texts it
        // adds.
        const size_t messagesBefore = f.messages().size();
        f.press(f.centreOf(step.head), {}, 1, step.modifiers);
        EXPECT_EQ(f.sortOrders(), step.orders);
        EXPECT_EQ(f.calls.sorted, step.sorted);
        const std::vector<std::string> messages = f.messages();
        if (step.message != nullptr) {
            // This has to stop the test when it fails, since the next line reads the last text and
            // the list could be empty.
            ASSERT_EQ(messages.size(), messagesBefore + 1);
            EXPECT_TRUE(endsWith(messages.back(), step.message)) << messages.back();
        } else {
            EXPECT_EQ(messages.size(), messagesBefore);
        }
    }
    // These two are not cleared between the steps, so one check at the end covers all of the
    // clicks.
    EXPECT_EQ(f.calls.columnsChanged, 0);
    EXPECT_TRUE(f.calls.resized.empty());
}

TEST(FileListHeaderTests, CtrlClickWithEitherButtonSwitchesTheFilter)
{
    Header f;
    // The picture of the head before any filter is the reference for each step below.
    const uint64 unfiltered = f.pixelsOf(2);
    struct Step {
        uint32 buttons;
        bool on;
        const char* message;
    };
    // The order lets each button switch the filter both on and off: left on, right off, right on,
    // left off.
    const Step steps[] = {{1, true, "Filtering enabled"}, {2, false, "Filtering disabled"}, {2, true, "Filtering enabled"},
        {1, false, "Filtering disabled"}};
    int32 expectedCalls = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.message);
        f.press(f.centreOf(2), {}, step.buttons, kCtrl);
        expectedCalls++;
        EXPECT_EQ(f.calls.filterChanged, expectedCalls);
        EXPECT_EQ((f.header->HeadAt(2).header->filterFlags & FileHeaders::kFilterOn) != 0, step.on);
        // The neighbouring head must stay as it was: the switch belongs to the clicked column
        // alone.
        EXPECT_EQ(f.header->HeadAt(1).header->filterFlags & FileHeaders::kFilterOn, 0);
        // The text is read before the pixels are compared, because taking the fingerprint closes
        // all layers and the bubble with them.
        EXPECT_TRUE(endsWith(f.messages().back(), step.message)) << f.messages().back();
        // The mark appears and goes at once.
        EXPECT_EQ(f.pixelsOf(2) == unfiltered, !step.on);
    }
    EXPECT_TRUE(f.calls.sorted.empty());
    EXPECT_EQ(f.sortOrders(), (std::vector<int32>{1, 0, 0, 0}));
}

TEST(FileListHeaderTests, EdgeZonesResizeWithFloorsAndTheClampedLimit)
{
    float contentMinimum = 0, height = 0;
    // Made for its constructor, which loads the test fonts; the text measured on the next line
    // needs them.
    Header probe;
    FontManager::Get()->TextWidth("ContentContent", &contentMinimum, &height, nullptr);
    struct Case {
        const char* name;
        int32 head;
        float pressFromLeft; // negative: from the right edge
        float moveBy;
        int32 resized;       // -1: nothing happens
        int32 width;
    };
    // Widths start at 120, 80, 120 and 150. A press 2 px inside the left edge of Size moves the
    // border it shares with Name, so Name goes from 120 to 100. Size dragged by -500 would be
    // negative and stops at 32. Modified becomes 120 + 5000 = 5120, while 120 + 40000 = 40120 does
    // not fit a signed 16-bit width and ends at 32767.
    const Case cases[] = {
        {"the first head's left 8 px do nothing", 0, 3, -50, -1, 120},
        {"its right zone resizes it", 0, -3, 30, 0, 150},
        {"a left zone resizes the head before", 1, 2, -20, 0, 100},
        {"dragged far left stops at 32", 1, -2, -500, 1, 32},
        {"Content stops at the width of ContentContent", 3, -2, -500, 3, int32(std::ceil(contentMinimum))},
        {"no upper limit below the field's", 2, -2, 5000, 2, 5120},
        {"past the 16-bit field the width is clamped", 2, -2, 40000, 2, 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Header f;
        const PRect frame = f.header->HeadFrame(c.head);
        // A negative offset counts back from the right edge, so -3 presses three pixels inside it.
        const float x = c.pressFromLeft >= 0 ? frame.left + c.pressFromLeft : frame.right + c.pressFromLeft;
        const PPoint at(x, frame.top + 5);
        // The mouse makes two moves, half the way and the whole way, and is released at the second
        // point.
        f.press(at, {PPoint(x + c.moveBy / 2, at.y), PPoint(x + c.moveBy, at.y)});
        // Where nothing may happen, the pressed head itself is checked for its old width.
        const int32 resizedHead = c.resized < 0 ? c.head : c.resized;
        EXPECT_EQ(f.header->HeadAt(resizedHead).header->width, c.width);
        // Two moves make two calls, even when the width no longer changes: Size stops at 32 after
        // -250 and again after -500. The release adds no third call.
        if (c.resized < 0)
            EXPECT_TRUE(f.calls.resized.empty());
        else
            EXPECT_EQ(f.calls.resized, (std::vector<int32>{c.resized, c.resized}));
        EXPECT_TRUE(f.calls.sorted.empty());
        EXPECT_EQ(f.calls.columnsChanged, 0);
        EXPECT_EQ(f.sortOrders(), (std::vector<int32>{1, 0, 0, 0}));
    }
}

TEST(FileListHeaderTests, FiveScriptedPixelsAreAClickAndMoreADrag)
{
    struct Case {
        float dx;
        float dy;
        bool drag;
    };
    // The two directions are measured apart: (-5, 5) is about 7 pixels away and still a click,
    // while 6 pixels along one axis are a drag.
    const Case cases[] = {{5, 0, false}, {0, -5, false}, {-5, 5, false}, {6, 0, true}, {0, 6, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.dx) + "," + std::to_string(c.dy));
        Header f;
        const PPoint at = f.centreOf(1);
        f.press(at, {PPoint(at.x + c.dx, at.y + c.dy)});
        EXPECT_EQ(f.calls.sorted.empty(), c.drag);
        // A drag of 6 pixels swaps no heads, yet the handler is called once when it ends; a click
        // does not call it.
        EXPECT_EQ(f.calls.columnsChanged, c.drag ? 1 : 0);
        EXPECT_EQ(f.sortOrders()[1], c.drag ? 0 : 1);
    }
}

TEST(FileListHeaderTests, ReorderSwapsCallTheHandlerEachTimeAndOnceAtTheEnd)
{
    struct Case {
        const char* name;
        int32 head;
        float moveBy;
        std::vector<std::string> order;
        int32 calls;
    };
    // The expected calls are the swaps plus one for the end of the drag. Name passing Size and
    // Modified is 2 + 1 = 3, Content passing all three others is 3 + 1 = 4, and a drag that swaps
    // nothing still gives 1.
    const Case cases[] = {
        {"no swap", 1, 10, {"Name", "Size", "Modified", "Content"}, 1},
        {"right past two heads", 0, 230, {"Size", "Modified", "Name", "Content"}, 3},
        {"left past one head", 2, -90, {"Name", "Modified", "Size", "Content"}, 2},
        {"to the far left", 3, -700, {"Content", "Name", "Size", "Modified"}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Header f;
        const PPoint at = f.centreOf(c.head);
        // The first move of 10 pixels is past the click limit, so the drag starts at once even in
        // the case whose later steps are 1 pixel each.
        std::vector<PPoint> path{PPoint(at.x + (c.moveBy > 0 ? 10 : -10), at.y)};
        // Ten equal steps keep each move short: the longest are 700 / 10 = 70 pixels, less than
        // the narrowest head, so heads are passed one after another.
        for (int32 step = 1; step <= 10; step++)
            path.push_back(PPoint(at.x + c.moveBy * float(step) / 10, at.y));
        f.press(at, path);
        EXPECT_EQ(f.titles(), c.order);
        EXPECT_EQ(f.calls.columnsChanged, c.calls);
        EXPECT_TRUE(f.calls.sorted.empty());
        EXPECT_EQ(f.window->CountLayers(), 0) << "the dragged picture closes";
        // The records still follow their heads: the owner reorders the settings.
        for (int32 i = 0; i < f.header->CountHeads(); i++)
            EXPECT_EQ(f.header->HeadAt(i).name, f.header->HeadAt(i).header->GetName());
    }
}

TEST(FileListHeaderTests, ScrollingSideWaysMovesHeadsAndHitTests)
{
    Header f;
    // The menu button comes before the first head, so the left edge of head 0 gives its width. All
    // positions below are counted from there.
    const float menuWidth = f.header->HeadFrame(0).left;
    EXPECT_GT(menuWidth, 0);
    f.header->SetScrollX(-100);
    f.header->Invalidate();
    f.window->DrawPass();
    EXPECT_FLOAT_EQ(f.header->MenuButton()->Frame().left, -100);
    // Size starts 120 pixels after the menu button, less the 100 scrolled.
    EXPECT_FLOAT_EQ(f.header->HeadFrame(1).left, menuWidth - 100 + 120);
    int32 index = -1;
    PRect frame;
    // Where Size was before the scroll, Modified is now.
    ASSERT_NE(f.header->FindHeadAt(PPoint(menuWidth + 130, 25), &frame, &index), nullptr);
    EXPECT_EQ(index, 2);
    // Modified starts at 120 + 80 = 200 and is now at 100, so it covers 100 to 220, and the point
    // at 130 falls into it.
    EXPECT_FLOAT_EQ(frame.left, menuWidth + 100);
    // 50 pixels from the left edge of Modified and 70 from its right one, clear of the resize
    // zones, so this is a plain sorting click.
    f.press(PPoint(menuWidth + 150, 25));
    EXPECT_EQ(f.calls.sorted, (std::vector<int32>{2}));
    EXPECT_EQ(f.sortOrders(), (std::vector<int32>{0, 0, 1, 0}));
    // With index -1 the width is that of all heads together, so this point is the first one past
    // the last head. The lookup finds nothing there and sets the index to -1; the frame may be
    // left out.
    EXPECT_EQ(f.header->FindHeadAt(PPoint(menuWidth - 100 + f.header->GetWidthPixels(-1), 25), nullptr, &index), nullptr);
    EXPECT_EQ(index, -1);
}

TEST(FileListHeaderTests, ZoomButtonsResetTurnAndDrag)
{
    Header f;
    // The starting value for every zoom below. The handler here only records, so this stays 10
    // throughout.
    f.settings.verticalZoom = 10;
    UIButton* zoom = f.header->ContentZoomButton();
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(f.header->InfoZoomButton(), nullptr);
    // The button sits after the Content title, inside its head.
    EXPECT_TRUE(f.header->HeadFrame(3).Contains(zoom->Frame().Center()));
    const PPoint at = zoom->Frame().Center();
    struct Case {
        const char* name;
        uint32 buttons;
        int32 clicks;
        std::vector<PPoint> path;
        std::vector<float> zooms;
    };
    const Case cases[] = {
        {"right click resets", 2, 1, {}, {0}},
        {"double click resets", 1, 2, {}, {0}},
        {"dragging down zooms in", 1, 1, {PPoint(at.x, at.y + 4), PPoint(at.x + 3, at.y + 12)}, {14, 22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        f.calls.zooms.clear();
        // The script is built by hand because the fixture's press goes to the header, while here
        // the button takes the press itself.
        std::vector<std::pair<PPoint, int32>> script{{at, int32(c.buttons)}};
        for (PPoint p : c.path)
            script.push_back({p, int32(c.buttons)});
        // The release is back at the press point, yet no further zoom is reported: only moves with
        // the button held count.
        script.push_back({at, 0});
        f.window->ScriptMouse(script);
        zoom->MouseDown(at, c.buttons, c.clicks, 0);
        // Downward pixels are added to the zoom: 10 + 4 = 14, then 10 + 12 = 22, and the 3 pixels
        // sideways do not matter. That the drag starts from 10 after two resets shows that the
        // header reports a zoom and leaves the settings to the handler's owner.
        EXPECT_EQ(f.calls.zooms, c.zooms);
    }
    f.calls.zooms.clear();
    zoom->MouseWheel(at, -1, 0);
    zoom->MouseWheel(at, 1, 0);
    f.header->MouseWheel(f.centreOf(1), -1, 0);
    // One notch is worth 2, up or down from 10: 12, then 8 rather than 10, since the first was not
    // stored. The wheel over the Size head reports no zoom.
    EXPECT_EQ(f.calls.zooms, (std::vector<float>{12, 8}));
    EXPECT_TRUE(f.calls.sorted.empty());
}

TEST(FileListHeaderTests, HoverFollowsTheHeadAsHeadsAreAddedAndRemoved)
{
    Header f;
    f.header->MouseMoved(f.centreOf(3), UI_ENTERED, nullptr);
    EXPECT_EQ(f.header->HoveredHead(), 3);
    // Taken while head 3 is hovered, so the comparison after the additions also shows that the
    // highlight is still painted there.
    const uint64 hovered = f.pixelsOf(3);
    // Many more heads: the array grows and moves; the hovered index stays meaningful.
    std::vector<FileHeaders::FileHeader*> added;
    for (int32 i = 0; i < 40; i++) {
        FileHeaders::FileHeader* column = f.settings.headers.AddHeader(FileHeaders::kType, nullptr, 0, false);
        column->width = 40;
        f.header->AddHead("Type", column, -1);
        added.push_back(column);
    }
    EXPECT_EQ(f.pixelsOf(3), hovered);
    f.header->MouseMoved(f.centreOf(0), UI_INSIDE, nullptr);
    EXPECT_EQ(f.header->HoveredHead(), 0);
    // Head 43 is the last of 4 + 40 and lies far beyond the window's right edge; hovering goes by
    // the position of the heads, not by what is visible.
    f.header->MouseMoved(f.centreOf(43), UI_INSIDE, nullptr);
    EXPECT_EQ(f.header->HoveredHead(), 43);
    // The hovered head is among those removed, so afterwards no head is hovered.
    for (FileHeaders::FileHeader* column : added)
        f.header->RemoveHead(column);
    EXPECT_EQ(f.header->HoveredHead(), -1);
    f.window->DrawPass();
    f.header->MouseMoved(f.centreOf(2), UI_INSIDE, nullptr);
    f.header->MouseMoved(f.centreOf(2), UI_EXITED, nullptr);
    EXPECT_EQ(f.header->HoveredHead(), -1);
}

TEST(FileListHeaderTests, HeadsAreFoundAddedAndRemoved)
{
    Header empty({});
    EXPECT_EQ(empty.header->GetWidthPixels(0), 0);
    // Either an invalid frame or one without width will do for a head that does not exist.
    EXPECT_FALSE(empty.header->HeadFrame(0).IsValid() && empty.header->HeadFrame(0).Width() > 0);
    empty.press(PPoint(300, 25)); // right of every head: the add-column panel, nothing else
    EXPECT_EQ(empty.calls.sorted.size() + empty.calls.columnsChanged, 0u);

    Header f;
    // 120 + 80 + 120 + 150 = 470. An index past the end is taken as the last head, so index 9
    // gives the width and the frame of Content.
    EXPECT_EQ(f.header->GetWidthPixels(-1), 470);
    EXPECT_EQ(f.header->GetWidthPixels(9), 150);
    EXPECT_EQ(f.header->HeadFrame(9), f.header->HeadFrame(3));
    EXPECT_EQ(f.header->FindHeadByKind(FileHeaders::kName), 0);
    EXPECT_EQ(f.header->FindHeadByKind(FileHeaders::kPath), -1);
    EXPECT_TRUE(f.header->HasHead("Modified"));
    // The record is kept before its head is removed, so that the same column can be put back at
    // another place.
    FileHeaders::FileHeader* content = f.header->FindHeader("Content");
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(f.header->RemoveHeadByName("Nothing"), 4);
    EXPECT_EQ(f.header->RemoveHeadByName("Content"), 3);
    EXPECT_EQ(f.header->ContentZoomButton(), nullptr);
    f.header->AddHead("Content", content, 1);
    EXPECT_EQ(f.titles(), (std::vector<std::string>{"Name", "Content", "Size", "Modified"}));
    // The zoom button comes and goes with the Content head.
    EXPECT_NE(f.header->ContentZoomButton(), nullptr);
    f.window->DrawPass();
}

TEST(FileListHeaderTests, DateAndSizeFormatsFollowTheFirstMatchingColumn)
{
    struct Column {
        // Kind 0 stands for a tag column here; such columns are told apart by their tag type.
        uint8 kind;
        uint16 tagType;
        uint8 dateFormat;
        uint8 sizeFormat;
    };
    struct Case {
        const char* name;
        std::vector<Column> columns;
        int32 dateFormat;
        int32 sizeFormat;
    };
    // The preferences are 5 (dates) and 6 (sizes) here.
    const Case cases[] = {
        {"no columns take the preferences", {}, 5, 6},
        {"Created before Modified", {{FileHeaders::kModified, 0, 3, 0}, {FileHeaders::kCreated, 0, 2, 0}}, 2, 6},
        {"a first column without its own format takes the preference",
            {{FileHeaders::kCreated, 0, 0, 0}, {FileHeaders::kModified, 0, 3, 0}}, 5, 6},
        {"Accessed after Modified", {{FileHeaders::kAccessed, 0, 4, 0}, {FileHeaders::kModified, 0, 3, 0}}, 3, 6},
        {"a date tag only exactly 0x32", {{0, 0x33, 2, 0}, {0, 0x32, 4, 0}}, 4, 6},
        {"a column kind before a tag", {{0, 0x32, 4, 0}, {FileHeaders::kAccessed, 0, 2, 0}}, 2, 6},
        {"Size before Size On Disk", {{FileHeaders::kSizeOnDisk, 0, 0, 3}, {FileHeaders::kSize, 0, 0, 2}}, 5, 2},
        {"a size tag only exactly 0x22", {{0, 0x23, 0, 2}, {0, 0x22, 0, 4}}, 5, 4},
        {"Size On Disk before a size tag", {{0, 0x22, 0, 4}, {FileHeaders::kSizeOnDisk, 0, 0, 3}}, 5, 3},
    };
    // The preferences are shared by the whole program, so the old values are saved here and put
    // back at the end. The loop uses only checks that do not leave the test, so the restoring
    // lines are reached even after a failure.
    DisplayPreferences& preferences = GetDisplayPreferences();
    const int8 savedDate = preferences.dateFormat.load();
    const int8 savedSize = preferences.sizeFormat.load();
    preferences.dateFormat = 5;
    preferences.sizeFormat = 6;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Header f({});
        for (const Column& column : c.columns) {
            FileHeaders::FileHeader* header = f.settings.headers.AddHeader(column.kind, "Tag", column.tagType, false);
            header->tagType = column.tagType;
            // A format of 0 means that the column has none of its own. The first matching column
            // decides even then: Created with 0 before Modified with 3 gives the preference 5, not
            // 3.
            header->dateFormat = column.dateFormat;
            header->sizeFormat = column.sizeFormat;
            f.header->AddHead(header->GetName().String(), header, -1);
        }
        EXPECT_EQ(f.header->DateFormat(), c.dateFormat);
        EXPECT_EQ(f.header->SizeFormat(), c.sizeFormat);
    }
    preferences.dateFormat = savedDate;
    preferences.sizeFormat = savedSize;
}

// The reorder drag runs on one thread while another paints: the heads change only under
// the window lock (run under TSan to see it).
TEST(FileListHeaderTests, ReorderDragWhilePainting)
{
    Header f;
    const PPoint at = f.centreOf(0);
    std::vector<std::pair<PPoint, int32>> script{{at, 1}};
    // Each round drags Name 400 pixels to the right and back to where it began, so the order at
    // the end has to be the one at the start.
    for (int32 round = 0; round < 6; round++) {
        for (int32 step = 1; step <= 10; step++)
            script.push_back({PPoint(at.x + float(step) * 40, at.y), 1});
        for (int32 step = 9; step >= 0; step--)
            script.push_back({PPoint(at.x + float(step) * 40, at.y), 1});
    }
    script.push_back({at, 0});
    f.window->ScriptMouse(script);
    std::atomic<bool> done{false};
    // Paints without pause until the drag is over, so that draw passes fall between and into the
    // swaps.
    std::thread painter([&] {
        while (!done.load()) {
            f.window->DrawPass();
            std::this_thread::yield();
        }
    });
    f.header->MouseDown(at, 1, 1, 0);
    done.store(true);
    // The thread has to be joined before it goes out of scope, or the program would be terminated;
    // it also ends the painting before the results are read.
    painter.join();
    EXPECT_EQ(f.titles(), (std::vector<std::string>{"Name", "Size", "Modified", "Content"}));
    // Six rounds there and back are twelve sweeps. With a swap in each and the call at the end
    // there are more than 12 calls; the exact number is left open.
    EXPECT_GT(f.calls.columnsChanged, 12);
}

} // namespace
