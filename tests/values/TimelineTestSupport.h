// The timeline tests' editor: an element that implements TimelineEditor with the editor's
// zoom limits and fitting, draws a few notes and its cursor, and records the calls the
// ruler makes; and a side element that records the presses it gets.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <utility>
#include <vector>

#include "draw/PBitmap.h"
#include "ui/UIElement.h"
#include "ui/values/TimelineEditor.h"
#include "ui/values/UITimelineView.h"

class RecordingEditor : public UIElement, public TimelineEditor {
public:
    RecordingEditor(int32 first, int32 last, float zoom, int32 maxZoom = 1024, uint64 options = 0)
        : UIElement(UI_WILL_DRAW, 1, 64000, 1, 64000, 1, 1), fFirst(first), fLast(last),
          fZoom(zoom), fMaxZoom(maxZoom), fOptions(options)
    {
    }

    UIElement* EditorElement() override { return this; }
    int32 FirstTick() const override { return fFirst; }
    int32 LastTick() const override { return fLast; }
    float Zoom() const override { return fZoom; }
    int32 MaxZoom() const override { return fMaxZoom; }
    void SetZoom(float zoom) override
    {
        fZoom = std::min(std::clamp(zoom, 0.0001f, 1024.0f), float(fMaxZoom));
    }
    void FitZoomToWidth(float width) override
    {
        const int32 quarters = std::max((fLast - fFirst) / 256, 1);
        fZoom = std::min(width / float(quarters), float(fMaxZoom));
    }
    uint64 Options() const override { return fOptions; }
    float Margin() const override { return fMargin; }

    void SetCursorTick(int32 tick) override { fCursorTick = tick; }
    void CursorMoved() override { fCursorMoves++; }
    PRect GetCursorRect() override
    {
        const float x = cursorX();
        return PRect(x, Frame().top, x + 2, Frame().bottom);
    }

    void SendPreviewProgram() override
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fPrograms++;
    }
    void PlayNotesInRange(int32 a, int32 b) override
    {
        std::lock_guard<std::mutex> lock(fMutex);
        fPlayed.emplace_back(a, b);
    }
    bool HasAudioRenderer() override { return fHasRenderer.load(); }

    // A light note area with a note per beat on alternating rows and the cursor in red. In
    // a timeline view the left column stays the view's, as the phrase editor keeps it.
    void Draw(PBitmap& bitmap, PRect) override
    {
        const PRect frame = Frame();
        const PRect savedClip = bitmap.clip;
        if (auto* view = dynamic_cast<UITimelineView*>(Parent()))
            bitmap.clip.left = std::max(bitmap.clip.left, view->Frame().left + view->LeftInset());
        PBitmap::FillRect(bitmap, frame, 0, 0xFFF4F4EC);
        const float left = frame.left + fNotesLeft;
        for (int32 tick = fFirst; tick < fLast; tick += 256) {
            const float x = left + std::floor((tick - fFirst) * fZoom / 256 + 0.5f);
            const float y = frame.top + 8 + float((tick / 256) % 5) * 12;
            PBitmap::FillRect(bitmap, PRect(x, y, x + fZoom * 0.75f, y + 8), 0, 0xFF3A6EA5);
        }
        const float x = cursorX();
        PBitmap::FillRect(bitmap, PRect(x, frame.top, x + 2, frame.bottom), 0, 0xFFD02020);
        bitmap.clip = savedClip;
    }

    int32 programs()
    {
        std::lock_guard<std::mutex> lock(fMutex);
        return fPrograms;
    }
    std::vector<std::pair<int32, int32>> played()
    {
        std::lock_guard<std::mutex> lock(fMutex);
        return fPlayed;
    }

    int32 fFirst;
    int32 fLast;
    float fZoom;
    int32 fMaxZoom;
    uint64 fOptions;
    float fMargin = 0;
    // Where the notes start, from the editor's left edge (the view's inset + 1).
    float fNotesLeft = 33;
    int32 fCursorTick = -1;
    std::atomic<int32> fCursorMoves{0};
    std::atomic<bool> fHasRenderer{true};

private:
    float cursorX() const
    {
        return Frame().left + fNotesLeft + std::floor((fCursorTick - fFirst) * fZoom / 256 + 0.5f);
    }

    std::mutex fMutex;
    int32 fPrograms = 0;
    std::vector<std::pair<int32, int32>> fPlayed;
};

class RecordingSide : public TimelineSideElement {
public:
    RecordingSide() : TimelineSideElement(UI_WILL_DRAW, 1, 64000, 1, 64000, 0, 0) {}
    void SetEditor(TimelineEditor* editor) override { fEditor = editor; }
    void MouseDown(PPoint point, uint32, int32, uint32) override { fPresses.push_back(point); }
    void Draw(PBitmap& bitmap, PRect) override
    {
        PBitmap::FillRect(bitmap, Frame(), 0, 0xFFD8DCE4);
    }

    TimelineEditor* fEditor = nullptr;
    std::vector<PPoint> fPresses;
};

#include "tests/support/WaitUntil.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/window/UIWindowGuards.h"

// A view that lists the scroll positions it is given.
class ScrollRecordingView : public UITimelineView {
public:
    ScrollRecordingView() : UITimelineView(0, 0) {}
    void SetDataPosition(PPoint point, bool clamp) override
    {
        UITimelineView::SetDataPosition(point, clamp);
        fScrolls.push_back(DataPosition().x);
    }
    std::vector<float> fScrolls;
};

// The range values an owner binds to a ruler.
struct BoundRange {
    bool active = false;
    int32 start = 0;
    int32 end = 0;
    int32 grid = 16;
    void bindTo(UITimeline* ruler) { ruler->SetRangeValues(&active, &start, &end, &grid); }
};

// A ruler over a recording editor of ticks 0 to 8192 at zoom 64, outside any window, drawn
// once into a bitmap of its frame; range, when given, is bound to it.
inline PBitmap DrawnRuler(PRect frame, int32 options, int32 position, BoundRange* range = nullptr)
{
    RecordingEditor editor(0, 8192, 64);
    UITimeline ruler(options, position);
    if (range != nullptr)
        range->bindTo(&ruler);
    ruler.SetFrame(frame);
    ruler.SetEditor(&editor);
    PBitmap bitmap(frame, 4);
    ruler.Draw(bitmap, frame);
    return bitmap;
}

class TimelineRoot : public UIElement {
public:
    TimelineRoot()
        : UIElement(PRect(0, 0, 800, 300), "root", UI_WILL_DRAW, 800, 800, 300, 300, 1, 0)
    {
    }
    void Draw(PBitmap& bitmap, PRect) override { PBitmap::FillRect(bitmap, Frame(), 0, 0xFFFFFFFF); }
};

// A running test window holding a timeline view over a recording editor: the view at
// (kViewLeft, kViewTop), its ruler strip kRulerHeight high, the editor below it.
struct TimelineWindow {
    static constexpr float kViewLeft = 10;
    static constexpr float kViewTop = 10;
    static constexpr float kRulerHeight = 24;
    static constexpr float kViewHeight = 200;

    TestWindow* window = new TestWindow(PRect(0, 0, 800, 300));
    UIElement* root = new TimelineRoot();
    UITimelineView* view;
    RecordingEditor* editor;
    UITimeline* ruler;

    TimelineWindow(RecordingEditor* made, int32 viewOptions = 0, float viewWidth = 600,
        int32 position = 0, UITimelineView* madeView = nullptr)
        : view(madeView != nullptr ? madeView : new UITimelineView(viewOptions, position)),
          editor(made), ruler(view->Ruler())
    {
        LoadTestFonts();
        window->SetRootElement(root, false, true, false);
        window->PlatformShow();
        window->Run();
        UIWindowLocker locker(window, false);
        root->AddChild(view);
        view->SetMargins(0, kRulerHeight, 0, 0);
        view->SetFrame(PRect(kViewLeft, kViewTop, kViewLeft + viewWidth, kViewTop + kViewHeight));
        view->AddChild(editor);
        editor->SetFrame(PRect(kViewLeft, kViewTop + kRulerHeight, kViewLeft + viewWidth,
            kViewTop + kViewHeight));
        view->SetEditor(editor);
        draw();
    }
    ~TimelineWindow() { window->Quit(); }
    TimelineWindow(const TimelineWindow&) = delete;
    TimelineWindow& operator=(const TimelineWindow&) = delete;

    void draw() { window->DrawPass(); }

    // The exact x the ruler reads as the tick (the editor's first tick is 0).
    float xOf(int32 tick)
    {
        UIWindowLocker locker(window, false);
        return ruler->Frame().left + ruler->TimeOffset() + float(tick) * editor->Zoom() / 256;
    }
    static float upperY() { return kViewTop + 4; }
    static float lowerY() { return kViewTop + kRulerHeight - 4; }
    float scrollX()
    {
        UIWindowLocker locker(window, false);
        return view->DataPosition().x;
    }
    int32 position()
    {
        UIWindowLocker locker(window, false);
        return view->Position();
    }

    // Presses at the first point with the buttons, moves through the others with them held
    // and lets go at the last one; the press reaches the view as the window routes it.
    void drag(std::vector<PPoint> points, uint32 buttons = 1, uint32 modifiers = 0,
        int32 clicks = 1)
    {
        std::vector<std::pair<PPoint, int32>> script;
        for (const PPoint& point : points)
            script.emplace_back(point, int32(buttons));
        script.emplace_back(points.back(), 0);
        window->ScriptMouse(script);
        view->MouseDown(points.front(), buttons, clicks, modifiers);
    }

    // Runs the window's animation ticks until none is queued; how many ran.
    int32 runAnimations(int32 limit = 500)
    {
        int32 ticks = 0;
        while (window->CountAnimations() > 0 && ticks < limit) {
            window->Clock().Advance(16666);
            window->Tick();
            ticks++;
        }
        return ticks;
    }
};
