// Message bubbles, notifications and feedback bubbles in the test window: their kinds and
// colours, placement near the window's edges, display times on the fake clock, and the
// setters that change an open one.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/ui/LayerWindow.h"
#include "ui/layers/FeedbackBubble.h"
#include "ui/layers/Notifications.h"
#include "ui/widgets/UICalloutBackground.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIRoundedBackground.h"

namespace {

// Adds absolute times to the layer window: a test names moments since the start, and the fixture
// turns them into clock steps. Each test, or each case in a loop, makes its own, so elapsed starts
// at 0 together with the clock steps.
struct BubbleWindow : LayerWindow {
    // Moves the fake clock to the time, counted from the start, and runs the animations.
    void at(int64 microseconds)
    {
        // Advance takes a step, not a time, so the time already passed is subtracted: at(3000000)
        // followed by at(3500000) advances by 500000. Times must therefore not go backwards within
        // a test.
        window->Clock().Advance(microseconds - elapsed);
        elapsed = microseconds;
        // Moving the clock alone changes no layer; the tick lets the animations act on the new
        // time, so opacities may be read right after at().
        window->Tick();
    }
    UILabel* firstLabel(layer_id id)
    {
        // The dynamic_cast in the predicate makes the static_cast below valid. If there is no
        // label the result stays null, and callers use it without a check, so this is only for
        // layers known to contain one.
        UIElement* found = element(id)->FindIf(
            [](UIElement* e) { return dynamic_cast<UILabel*>(e) != nullptr; });
        return static_cast<UILabel*>(found);
    }

    int64 elapsed = 0;
};

// Compares blue, green and red at shifts 0, 8 and 16; alpha is ignored. The channels are converted
// to signed values before subtracting, as an unsigned difference would wrap when b is the larger.
// The tolerance is inclusive and applies to each channel separately.
bool nearColor(uint32 a, uint32 b, int32 tolerance)
{
    for (int32 shift = 0; shift < 24; shift += 8) {
        const int32 d = int32((a >> shift) & 0xff) - int32((b >> shift) & 0xff);
        if (d > tolerance || d < -tolerance)
            return false;
    }
    return true;
}

} // namespace

TEST(BubbleTests, AutoClosingMessagesStayForTheirLengthThenFadeForASecond)
{
    // A duration of 0 means that the text length decides: 10 characters at 50 ms would be 0.5 s
    // and are raised to 3 s, while 100 characters give 5 s. A given duration wins over both, even
    // when it is below the 3 s minimum.
    struct Case {
        const char* name;
        size_t length;
        int64 duration;
        int64 shownFor;
    };
    const Case cases[] = {
        {"short text: 3 s", 10, 0, 3000000},
        {"100 characters: 50 ms each", 100, 0, 5000000},
        {"a given duration", 10, 1500000, 1500000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BubbleWindow f;
        const layer_id id = f.window->ShowMessage(PPoint(200, 100), 1,
            PString(std::string(c.length, 'x').c_str()), 2, true, c.duration);
        ASSERT_NE(id, 0);
        // One microsecond before the end the message is still fully opaque. Half a second into the
        // fade it is at 0.5, and after the full second the layer itself must be gone, not merely
        // transparent.
        f.at(c.shownFor - 1);
        EXPECT_FLOAT_EQ(f.opacity(id), 1.0f);
        f.at(c.shownFor + 500000);
        EXPECT_NEAR(f.opacity(id), 0.5f, 0.01f);
        f.at(c.shownFor + 1000000);
        EXPECT_FALSE(f.window->HasLayer(id));
    }
}

TEST(BubbleTests, MessagesWithoutAutoCloseStay)
{
    BubbleWindow f;
    const layer_id id = f.window->ShowMessage(PPoint(200, 100), 1, PString("Saved"), 0, false);
    f.at(100000000);
    EXPECT_TRUE(f.window->HasLayer(id));
    // The whole flag word is compared, so adding or dropping a single flag for messages shows up
    // here.
    EXPECT_EQ(f.window->LayerFlags(id), 0x496);
}

TEST(BubbleTests, KindsChooseIconAndColour)
{
    // Kind 7 stands for a value without its own case: it gets the bare text and the same colour as
    // kinds 0 and 2. The prefix field holds the complete expected label text, markup and icon
    // included.
    struct Case {
        int32 kind;
        const char* prefix;
        uint32 color;
    };
    const Case cases[] = {
        {0, "['chck']Done", 0xff2ba9ff},
        {1, "['warn']Done", 0xffff6060},
        {2, "Done", 0xff2ba9ff},
        {3, "[*2]['AI!!'][/*]\nDone", 0xff00a055},
        {7, "Done", 0xff2ba9ff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        BubbleWindow f;
        const layer_id id = f.window->ShowMessage(PPoint(200, 100), 1, PString("Done"), c.kind,
            false);
        EXPECT_STREQ(f.firstLabel(id)->Text(), c.prefix);
        f.window->DrawPass();
        // The gradient ends in the kind's colour at the bottom of the body.
        const PRect frame = f.element(id)->Frame();
        // The arrow is on top, so the rows at the bottom belong to the body. Three pixels above
        // the edge the gradient has not quite reached its end colour, hence the tolerance of 12
        // per channel.
        const uint32 pixel = f.window->Surface()->PixelAt(
            PPoint(std::floor(frame.left + frame.Width() * 0.5f), frame.bottom - 3));
        EXPECT_TRUE(nearColor(pixel, c.color, 12)) << std::hex << pixel;
    }
}

TEST(BubbleTests, ArrowPointsAtThePointAndSlidesNearTheEdge)
{
    // The arrow slides along its side as far as the corner (radius 8) and its own half
    // base (6) allow.
    struct Case {
        const char* name;
        PPoint at;
        int32 side;
        PPoint tip;
    };
    // The frame has to stay within the 400 wide window. Near the right edge the body moves left
    // and the arrow slides to keep pointing at 380. With the point at x 8 the frame stops at 0 and
    // the tip gets no closer than 8 + 6 = 14, so it misses its point by 6.
    const Case cases[] = {
        {"middle, arrow on top", PPoint(200, 100), 1, PPoint(200, 100)},
        {"middle, arrow at the bottom", PPoint(200, 100), 3, PPoint(200, 100)},
        {"near the right edge", PPoint(380, 100), 1, PPoint(380, 100)},
        {"at the left edge, as far as the arrow slides", PPoint(8, 100), 1, PPoint(14, 100)},
        {"arrow on the left", PPoint(100, 150), 0, PPoint(100, 150)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BubbleWindow f;
        const layer_id id = f.window->OpenMessageLayer(c.at, c.side, PString("A tip"), nullptr,
            0, nullptr);
        auto* bubble = static_cast<UICalloutBackground*>(f.element(id));
        const PRect frame = bubble->Frame();
        EXPECT_GE(frame.left, 0);
        EXPECT_LE(frame.right, 400);
        EXPECT_EQ(bubble->ArrowSide(), c.side);
        // ArrowTip is relative to the bubble's frame; adding the frame's corner gives window
        // coordinates, in which the point was given.
        EXPECT_EQ(frame.LeftTop() + bubble->ArrowTip(), c.tip);
    }
}

TEST(BubbleTests, ChangedMessageTextKeepsTheBubbleCentred)
{
    BubbleWindow f;
    const layer_id id = f.window->OpenMessageLayer(PPoint(200, 100), 1, PString("Short"),
        nullptr, 0, nullptr);
    const PRect before = f.element(id)->Frame();
    f.window->SetMessageLayerText(id, "A much longer text than before");
    const PRect after = f.element(id)->Frame();
    EXPECT_GT(after.Width(), before.Width());
    // The left edge moves by half the growth, floored to a whole pixel: growing from 60 to 161
    // wide gives floor(-50.5), a move of 51 to the left. The top stays, as the arrow is on that
    // side.
    EXPECT_EQ(after.left, before.left + std::floor((before.Width() - after.Width()) * 0.5f));
    EXPECT_EQ(after.top, before.top);
    EXPECT_STREQ(f.firstLabel(id)->Text(), "A much longer text than before");
}

TEST(BubbleTests, NotificationDisplayTimeCountsBothTexts)
{
    // No window fixture is made here, so the test loads the fonts itself before the panel is
    // built.
    LoadTestFonts();
    struct Case {
        size_t main;
        size_t second;
        int64 time;
    };
    // The limit applies to the sum of both lengths: 60 + 40 = 100 still gets 3 s, 60 + 41 = 101
    // gets 6 s.
    for (const Case c : {Case{100, 0, 3000000}, Case{101, 0, 6000000}, Case{60, 40, 3000000},
             Case{60, 41, 6000000}}) {
        SCOPED_TRACE(testing::Message() << c.main << " + " << c.second);
        const std::string second(c.second, 'b');
        int64 time = 0;
        UIRoundedBackground* panel = PrepareNotificationPanel(0, 0, 0,
            std::string(c.main, 'a').c_str(), 0, 0, c.second > 0 ? second.c_str() : nullptr, 0,
            0, &time);
        EXPECT_EQ(time, c.time);
        EXPECT_EQ(panel->UserData2() != nullptr, c.second > 0);
        // The panel was not handed to a window, so the test has to delete it.
        delete panel;
    }
}

TEST(BubbleTests, ErrorMessageFadesInStaysAndFadesOutInTheMiddle)
{
    BubbleWindow f;
    const layer_id id = f.window->ShowErrorMessage("Access denied.");
    ASSERT_NE(id, 0);
    EXPECT_EQ(f.window->LayerFlags(id), 0x818);
    const PRect frame = f.element(id)->Frame();
    EXPECT_EQ(frame.left, std::floor((400 - frame.Width()) * 0.5f));
    EXPECT_EQ(frame.top, std::floor((300 - frame.Height()) * 0.5f));
    EXPECT_FLOAT_EQ(f.opacity(id), 0);
    // The fade in takes 300 ms up to an opacity of 0.8, so 150 ms gives 0.4. The message then
    // holds for 3 s until 3300000 and fades out over 500 ms: 0.4 again at 3550000, and no layer at
    // 3800000.
    f.at(150000);
    EXPECT_NEAR(f.opacity(id), 0.4f, 0.01f);
    f.at(300000);
    EXPECT_FLOAT_EQ(f.opacity(id), 0.8f);
    f.at(3300000);
    EXPECT_FLOAT_EQ(f.opacity(id), 0.8f);
    f.at(3550000);
    EXPECT_NEAR(f.opacity(id), 0.4f, 0.01f);
    f.at(3800000);
    EXPECT_FALSE(f.window->HasLayer(id));
}

TEST(BubbleTests, InfoMessageWithoutAutoCloseStaysUntilFadedOut)
{
    BubbleWindow f;
    const layer_id id = f.window->ShowInfoMessage("Copying", "12 files", false);
    f.at(60000000);
    EXPECT_FLOAT_EQ(f.opacity(id), 0.8f);
    // The fade starts at the moment of this call, 60 s on the clock, so its halfway point is 250
    // ms later. The call with 0 must do nothing: 0 is what the show functions return when no layer
    // was opened, as the null window below demonstrates.
    f.window->FadeOutNotification(id);
    f.window->FadeOutNotification(0);
    f.at(60250000);
    EXPECT_NEAR(f.opacity(id), 0.4f, 0.01f);
    f.at(60500000);
    EXPECT_FALSE(f.window->HasLayer(id));
    EXPECT_EQ(UIWindowBase::ShowErrorMessage(nullptr, "Nobody sees this"), 0);
}

TEST(BubbleTests, NotificationTextsChangeOnlyWhereTheyExist)
{
    BubbleWindow f;
    const layer_id single = f.window->ShowInfoMessage("One", nullptr, false);
    const layer_id both = f.window->ShowInfoMessage("Copying", "1 of 3", false);
    f.window->SetNotificationText(single, "Two");
    // Setting a subtext does not create the second label. A notification opened without one keeps
    // a null UserData2, while UserData holds the main label in both.
    f.window->SetNotificationSubtext(single, "ignored");
    f.window->SetNotificationSubtext(both, "2 of 3");
    EXPECT_STREQ(static_cast<UILabel*>(f.element(single)->UserData())->Text(), "Two");
    EXPECT_EQ(f.element(single)->UserData2(), nullptr);
    EXPECT_STREQ(static_cast<UILabel*>(f.element(both)->UserData2())->Text(), "2 of 3");
    f.window->CloseLayer(single, true, true);
    // The id no longer names a layer. Nothing is checked afterwards; the call just has to return.
    f.window->SetNotificationText(single, "gone");
}

TEST(BubbleTests, FeedbackBubbleFollowsItsAnchorAndText)
{
    // The anchor says which point of the bubble's frame sits at the given position: its top left
    // corner, the middle of its top edge, or the middle of its bottom edge, which puts the bubble
    // above the point.
    struct Case {
        int32 anchor;
        bool centred;
        bool above;
    };
    for (const Case c : {Case{FeedbackBubble::ANCHOR_TOP_LEFT, false, false},
             Case{FeedbackBubble::ANCHOR_TOP_CENTRE, true, false},
             Case{FeedbackBubble::ANCHOR_BOTTOM_CENTRE, true, true}}) {
        SCOPED_TRACE(c.anchor);
        BubbleWindow f;
        FeedbackBubble bubble(f.window, PPoint(200, 150), "-6 dB", 0xffffffcc, nullptr, 0,
            c.anchor, 4, 0xff000000, 1, 3);
        ASSERT_TRUE(bubble.IsOpen());
        // The frame is read anew in each call, because SetText and MoveTo both change it. After
        // the longer text, the second call shows that the anchor is applied with the new width and
        // not the one from opening.
        auto expectAt = [&](PPoint point) {
            const PRect frame = f.element(bubble.Layer())->Frame();
            EXPECT_EQ(frame.left, point.x - (c.centred ? std::floor(frame.Width() * 0.5f) : 0));
            EXPECT_EQ(frame.top, point.y - (c.above ? frame.Height() : 0));
        };
        expectAt(PPoint(200, 150));
        const float width = f.element(bubble.Layer())->Frame().Width();
        bubble.SetText("-12.5 dB, a longer value", 0xffccffcc, 0xff202020);
        EXPECT_GT(f.element(bubble.Layer())->Frame().Width(), width);
        EXPECT_EQ(f.firstLabel(bubble.Layer())->Color(), 0xff202020u);
        EXPECT_EQ(static_cast<UIRoundedBackground*>(f.element(bubble.Layer()))->Color(),
            0xffccffccu);
        bubble.MoveTo(PPoint(220, 160));
        expectAt(PPoint(220, 160));
        bubble.Close();
        EXPECT_FALSE(bubble.IsOpen());
        // Both calls come after Close and must return without a layer to act on.
        bubble.SetText("after closing", 0, 0);
        bubble.MoveTo(PPoint(0, 0));
    }
}

TEST(BubbleTests, RoundedBackgroundAloneUnderAFreshRootDraws)
{
    auto* window = new TestWindow(PRect(0, 0, 120, 80));
    auto* root = new UIElement(2, "root", 0, 0);
    auto* background = new UIRoundedBackground(0xff2040a0, 0);
    root->AddChildQuietly(background);
    window->SetRootElement(root, false, true, false);
    window->PlatformShow();
    // Nothing here gives the background a frame, so the layout has to stretch it over the root
    // before the draw pass; otherwise there would be no area to paint.
    window->RelayoutRoot();
    window->DrawPass();
    EXPECT_EQ(background->Frame(), PRect(0, 0, 120, 80));
    EXPECT_EQ(window->Surface()->PixelAt(PPoint(60, 40)), 0xff2040a0u);
    delete window;
}
