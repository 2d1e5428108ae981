// The modal run of a drawn pop-up menu, apart from any window system: the open levels
// (the menu and the sub-menus opened from it) with their screen places and highlighted
// rows, driven by the pointer and the keys until an item is chosen or the menu dismissed.
#pragma once
#include <memory>
#include <vector>
#include "core/PRect.h"
#include "core/PString.h"
#include "ui/platform/MenuLayout.h"

class UIMenuItem;
class UIPopUp;

// Told when levels open, close or need painting again (the tracker's own thread).
class MenuTrackerView {
public:
    virtual ~MenuTrackerView() = default;
    virtual void LevelOpened(int32 level) = 0;
    virtual void LevelClosed(int32 level) = 0;
    virtual void LevelChanged(int32 level) = 0;
};

// Main thread only; the menu must not change while the tracker runs.
class MenuTracker {
public:
    enum class Outcome { kOpen, kChosen, kDismissed };

    struct Level {
        UIPopUp* menu; // not owned
        MenuLayout layout;
        PPoint origin; // screen position of the level's top-left corner
        int32 highlighted = -1;
        MenuViewport view; // the band of rows the level's window shows
    };

    // screen: where levels must stay (the display holding the point).
    MenuTracker(UIPopUp* menu, PPoint screenPoint, PRect screen, MenuTrackerView* view);
    // Opens the first level (tells the view).
    void Start();

    // Screen points. A release chooses only after the pointer moved or a button went down
    // since the menu opened, so the release of the press that opened it chooses nothing.
    Outcome PointerMoved(PPoint point);
    Outcome ButtonDown(PPoint point);
    Outcome ButtonUp(PPoint point);
    // Framework key codes (ui/KeyCodes.h). The highlighted row is scrolled into view.
    // Page Up and Page Down move the highlight by the rows the level shows at once.
    Outcome KeyDown(int32 key);
    // Typed text (UTF-8) at a time in milliseconds: the next row whose label begins with
    // what was typed within a second of the last key is highlighted; the same letter
    // typed again goes on to the next row beginning with it. Return then chooses.
    Outcome TypeText(const char* text, uint32 milliseconds);
    // Wheel notches (positive: away from the user, up the menu) for the level under the
    // pointer, or the level the keys act on.
    Outcome Wheel(int32 notches);
    // While the pointer rests on a scroll arrow the level scrolls a row at every step its
    // caller times; false when no arrow is pointed at (the steps may stop).
    bool ScrollStep();
    bool PointsAtScrollArrow() const { return fArrowLevel >= 0; }
    Outcome Dismiss();

    UIMenuItem* Chosen() const { return fChosen; }
    Outcome State() const { return fState; }
    int32 CountLevels() const { return int32(fLevels.size()); }
    const Level& LevelAt(int32 index) const { return *fLevels[size_t(index)]; }
    PRect LevelFrame(int32 index) const;

private:
    // The deepest level under the point and its row there (-1 between rows and on the
    // arrows); arrow: -1 or 1 on the up or down scroll arrow, else 0.
    int32 levelAt(PPoint point, int32* row, int32* arrow) const;
    // Scrolls a level by pixels, closing the levels opened from it; true when it moved.
    bool scrollLevel(int32 level, int32 delta);
    void pointAtArrow(int32 level, int32 arrow);
    void hover(int32 level, int32 row);
    void setHighlight(int32 level, int32 row);
    // Highlights a row and scrolls it into view.
    void highlightByKey(int32 level, int32 row);
    void closeLevelsAbove(int32 level);
    void openSubmenu(int32 level, bool highlightFirst);
    int32 keyLevel() const;
    int32 nextSelectable(const Level& level, int32 from, int32 step) const;
    // The row a page away from the highlighted one (step 1 down, -1 up), kept to the level.
    int32 rowAPageAway(const Level& level, int32 step) const;
    // The first selectable row after from (wrapping) whose label begins with the prefix.
    int32 rowStartingWith(const Level& level, int32 from, const PString& prefix) const;
    Outcome choose(int32 level, int32 row);
    std::unique_ptr<Level> makeLevel(UIPopUp* menu) const;
    PPoint placeLevel(const Level& level, PPoint wanted, float alternativeX) const;

    std::vector<std::unique_ptr<Level>> fLevels;
    PRect fScreen;
    PPoint fStartPoint;
    PPoint fLastPoint;
    // The level and direction of the scroll arrow under the pointer.
    int32 fArrowLevel = -1;
    int32 fArrowDirection = 0;
    MenuTrackerView* fView; // not owned
    bool fPointerSeen = false;
    bool fArmed = false;
    UIMenuItem* fChosen = nullptr; // not owned
    PString fTyped;                // what type-to-choose has gathered
    uint32 fTypedAt = 0;
    Outcome fState = Outcome::kOpen;
};
