// The modal run of a drawn pop-up menu: pointer, keys, sub-menus and the choice.
#include "ui/platform/MenuTracker.h"
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include "ui/KeyCodes.h"
#include "ui/widgets/MenuMetrics.h"
#include "ui/widgets/UIMenuItem.h"
#include "ui/widgets/UIPopUp.h"

namespace {

// A sub-menu overlaps its parent by this much, so the pointer crosses no gap.
constexpr float kSubmenuOverlap = 3;
// The pointer must move this far before a release counts as a choice.
constexpr float kArmDistance = 3;
// A level keeps this far from the top and bottom of the screen when it must scroll.
constexpr int32 kScreenMargin = 8;
// Rows one wheel notch scrolls.
constexpr int32 kWheelRows = 3;
// Keys typed further apart than this start a new prefix.
constexpr uint32 kTypingPause = 1000;

// Whether the label begins with the prefix, ASCII letters compared without case.
bool beginsWith(const PString& label, const PString& prefix)
{
    // An empty prefix matches no row instead of every row, and the length check keeps the loop
    // inside the label's bytes.
    if (prefix.IsEmpty() || label.Length() < prefix.Length())
        return false;
    for (int32 i = 0; i < prefix.Length(); i++) {
        const char a = label.String()[i];
        const char b = prefix.String()[i];
        // The casts keep bytes above 0x7F from reaching tolower as negative numbers, which it does
        // not accept.
        if (std::tolower(static_cast<unsigned char>(a)) != std::tolower(static_cast<unsigned char>(b)))
            return false;
    }
    return true;
}

// Whether the text is one character typed more than once ("aaa").
bool oneCharacterRepeated(const PString& text)
{
    if (text.Length() < 2)
        return false;
    for (int32 i = 1; i < text.Length(); i++) {
        if (text.String()[i] != text.String()[0])
            return false;
    }
    // All bytes equal the first here, so testing that one is enough. A byte of 0x80 or more is
    // part of a longer UTF-8 character, and TypeText would cut it apart when it searches for the
    // first byte alone.
    return static_cast<unsigned char>(text.String()[0]) < 0x80;
}

} // namespace

MenuTracker::MenuTracker(UIPopUp* menu, PPoint screenPoint, PRect screen, MenuTrackerView* view)
    : fScreen(screen), fView(view)
{
    auto level = makeLevel(menu);
    // The alternative x lines the menu up with the right edge: 200 wide and asked for at 900 on a
    // screen ending at 1000, it goes to 800. For the scroll below, a level asked for at y -100 and
    // moved to 8 scrolls to 108 + 16 = 124. Content y 150 then shows at 8 + 150 - 124 + 16 = 50,
    // which is -100 + 150, its place without the move.
    level->origin = placeLevel(*level, screenPoint, screen.right - float(level->layout.Width()));
    // Moved down to stay on the screen, a scrolling level shows its rows where they were
    // asked for (a pop-up button's marked item over the button).
    if (level->view.Scrolls() && level->origin.y > screenPoint.y)
        level->view.ScrollTo(int32(level->origin.y - screenPoint.y) + MenuViewport::kArrowHeight);
    fLevels.push_back(std::move(level));
}

std::unique_ptr<MenuTracker::Level> MenuTracker::makeLevel(UIPopUp* menu) const
{
    auto level = std::make_unique<Level>(Level{menu, MenuLayout(menu), PPoint(), -1, MenuViewport()});
    // The margin is taken off at both ends, so a screen height of 1080 allows a window of 1064.
    level->view = MenuViewport(level->layout.Height(), int32(fScreen.Height()) - 2 * kScreenMargin);
    return level;
}

void MenuTracker::Start()
{
    // Kept out of the constructor because the view calls back into the tracker (LevelFrame,
    // LevelAt, even Dismiss), and a view that owns the tracker may itself still be under
    // construction then.
    fView->LevelOpened(0);
}

PPoint MenuTracker::placeLevel(const Level& level, PPoint wanted, float alternativeX) const
{
    const float width = float(level.layout.Width());
    const float height = float(level.view.Height());
    // A scrolling level keeps the margin it was made smaller by at both ends.
    const float margin = level.view.Scrolls() ? float(kScreenMargin) : 0;
    // The two limits give way when a level is too tall for both margins. On a screen from 0 to 60,
    // a scrolling level 56 high gets top min(8, 4) = 4 and bottom max(52, 56) = 56. Asked for at y
    // 100 it is first moved to 0, then to 4, and ends exactly at 60.
    const float top = std::min(fScreen.top + margin, fScreen.bottom - height);
    const float bottom = std::max(fScreen.bottom - margin, fScreen.top + height);
    PPoint place = wanted;
    if (place.x + width > fScreen.right)
        place.x = alternativeX >= fScreen.left ? alternativeX : fScreen.right - width;
    // The left edge is tested after the right one, and the top after the bottom, so a level that
    // fits neither way keeps its left and top limits.
    if (place.x < fScreen.left)
        place.x = fScreen.left;
    if (place.y + height > bottom)
        place.y = bottom - height;
    if (place.y < top)
        place.y = top;
    // Rounds down, not toward zero, so that places on a display with negative coordinates shift
    // the same way as the others.
    return PPoint(std::floor(place.x), std::floor(place.y));
}

PRect MenuTracker::LevelFrame(int32 index) const
{
    const Level& level = LevelAt(index);
    // Uses the view's height, not the layout's: a scrolling level is taller than its window.
    return PRect(level.origin.x, level.origin.y,
        level.origin.x + float(level.layout.Width()),
        level.origin.y + float(level.view.Height()));
}

int32 MenuTracker::levelAt(PPoint point, int32* row, int32* arrow) const
{
    *row = -1;
    *arrow = 0;
    // Searched from the deepest level down because a sub-menu lies over the edge of its parent; in
    // the shared strip the sub-menu must win.
    for (int32 i = CountLevels() - 1; i >= 0; i--) {
        const PRect frame = LevelFrame(i);
        if (point.x >= frame.left && point.x < frame.right && point.y >= frame.top
            && point.y < frame.bottom) {
            const Level& level = LevelAt(i);
            const float y = point.y - level.origin.y;
            // The layout knows content points only, so the window y is converted before the row
            // lookup. On an arrow the row stays -1.
            switch (level.view.PartAt(y)) {
                case MenuViewport::Part::kUpArrow:
                    *arrow = -1;
                    break;
                case MenuViewport::Part::kDownArrow:
                    *arrow = 1;
                    break;
                case MenuViewport::Part::kRows:
                    *row = level.layout.RowAtPoint(
                        PPoint(point.x - level.origin.x, level.view.ToContent(y)));
                    break;
            }
            return i;
        }
    }
    return -1;
}

void MenuTracker::setHighlight(int32 level, int32 row)
{
    Level& target = *fLevels[size_t(level)];
    // An unchanged row returns early, so pointer motion within one row causes no repainting.
    if (target.highlighted == row)
        return;
    target.highlighted = row;
    fView->LevelChanged(level);
}

void MenuTracker::highlightByKey(int32 level, int32 row)
{
    Level& target = *fLevels[size_t(level)];
    bool changed = target.highlighted != row;
    target.highlighted = row;
    if (row >= 0) {
        const PRect& frame = target.layout.RowAt(row).frame;
        // Reveal stands before the || on purpose: with the operands swapped, a changed highlight
        // would skip the call and the row could stay out of sight. The view is told once, whether
        // the highlight, the band or both changed.
        changed = target.view.Reveal(frame.top, frame.bottom) || changed;
    }
    if (changed)
        fView->LevelChanged(level);
}

bool MenuTracker::scrollLevel(int32 level, int32 delta)
{
    // At the end of its range the level does not move, and its sub-menus stay open. Once it moves
    // they must close, since they were placed beside a row that is now elsewhere.
    if (!fLevels[size_t(level)]->view.ScrollBy(delta))
        return false;
    closeLevelsAbove(level);
    fView->LevelChanged(level);
    return true;
}

void MenuTracker::pointAtArrow(int32 level, int32 arrow)
{
    // Level -1 is what PointsAtScrollArrow and ScrollStep read as "no arrow", so an arrow of 0
    // clears the level whatever was passed.
    fArrowLevel = arrow != 0 ? level : -1;
    fArrowDirection = arrow;
}

void MenuTracker::closeLevelsAbove(int32 level)
{
    // An arrow on a closing level is forgotten first; otherwise ScrollStep would index a level
    // that is gone.
    if (fArrowLevel > level)
        pointAtArrow(-1, 0);
    // Closes from the deepest level down, telling the view while the level still exists, so a view
    // with its own stack can drop its last entry each time. Passing -1 closes the first level too;
    // LevelAt must not be used after that, which is why the event methods return early unless the
    // state is kOpen.
    while (CountLevels() > level + 1) {
        fView->LevelClosed(CountLevels() - 1);
        fLevels.pop_back();
    }
}

void MenuTracker::openSubmenu(int32 level, bool highlightFirst)
{
    // The parent needs a highlighted row with a sub-menu, and must be the deepest level, as the
    // child is pushed on the end. The reference survives the push because the vector holds
    // pointers to the levels, not the levels themselves.
    const Level& parent = LevelAt(level);
    const MenuLayout::Row& row = parent.layout.RowAt(parent.highlighted);
    UIPopUp* submenu = row.item->Submenu();
    auto child = makeLevel(submenu);
    const PPoint wanted(parent.origin.x + float(parent.layout.Width()) - kSubmenuOverlap,
        parent.origin.y + parent.view.ToWindow(row.frame.top) - float(MenuLayout::kBorder));
    // If the right side has no room the child goes to the left with the same overlap. A parent at
    // x 700, 200 wide, wants its child at 897; a child 150 wide would end at 1047, so on a screen
    // ending at 1000 it goes to 700 - 150 + 3 = 553.
    child->origin = placeLevel(*child, wanted,
        parent.origin.x - float(child->layout.Width()) + kSubmenuOverlap);
    // Set before the view hears of the level, so its first painting already shows the highlight.
    // Without it the keys stay with the parent, as keyLevel looks for a highlighted row.
    if (highlightFirst)
        child->highlighted = nextSelectable(*child, -1, 1);
    // The level must be in the list before LevelOpened, since the view asks for its frame and
    // contents by index.
    fLevels.push_back(std::move(child));
    fView->LevelOpened(CountLevels() - 1);
}

void MenuTracker::hover(int32 level, int32 row)
{
    const Level& target = LevelAt(level);
    if (!target.layout.IsSelectable(row))
        row = -1;
    // Moving along the row whose sub-menu is open must leave that sub-menu alone, or it would
    // close and open again at every motion.
    const bool keepsChild = row >= 0 && row == target.highlighted && CountLevels() > level + 1;
    if (!keepsChild)
        closeLevelsAbove(level);
    // The highlight comes before openSubmenu, which finds the sub-menu through the parent's
    // highlighted row.
    setHighlight(level, row);
    if (row >= 0 && !keepsChild && target.layout.RowAt(row).item->Submenu() != nullptr)
        openSubmenu(level, false);
}

int32 MenuTracker::nextSelectable(const Level& level, int32 from, int32 step) const
{
    const int32 count = level.layout.CountRows();
    if (count == 0)
        return -1;
    // With no starting row, a step down begins before the first row and a step up begins after the
    // last: of 5 rows they try 0 and 4 first.
    const int32 start = from >= 0 ? from : (step > 0 ? -1 : count);
    for (int32 k = 1; k <= count; k++) {
        // Adding count folds a negative remainder back: from row 0 of 5, a step up gives (-1 % 5 +
        // 5) % 5 = 4. The last round tries the starting row itself, so -1 means that no row is
        // selectable.
        const int32 index = ((start + step * k) % count + count) % count;
        if (level.layout.IsSelectable(index))
            return index;
    }
    return -1;
}

int32 MenuTracker::rowAPageAway(const Level& level, int32 step) const
{
    const int32 count = level.layout.CountRows();
    if (level.highlighted < 0)
        return nextSelectable(level, -1, step);
    // A level shown whole has its full height as the page, so the keys reach its first or last
    // selectable row.
    const float page = float(level.view.Scrolls() ? level.view.BandBottom() - level.view.BandTop()
                                                  : level.layout.Height());
    const PRect& current = level.layout.RowAt(level.highlighted).frame;
    // Tops are compared: with a page of 100 and the current top at 40, the last selectable row
    // whose top is at most 140 is taken. Unlike the arrow keys, this does not wrap.
    const float limit = step > 0 ? current.top + page : current.top - page;
    int32 found = level.highlighted;
    for (int32 i = level.highlighted + step; i >= 0 && i < count; i += step) {
        const float top = level.layout.RowAt(i).frame.top;
        if ((step > 0 && top > limit) || (step < 0 && top < limit))
            break;
        if (level.layout.IsSelectable(i))
            found = i;
    }
    // A page holding no other row still moves on by one.
    if (found == level.highlighted) {
        for (int32 i = level.highlighted + step; i >= 0 && i < count; i += step) {
            if (level.layout.IsSelectable(i))
                return i;
        }
    }
    return found;
}

int32 MenuTracker::rowStartingWith(const Level& level, int32 from, const PString& prefix) const
{
    const int32 count = level.layout.CountRows();
    for (int32 k = 1; k <= count; k++) {
        // The search starts one row after from and reaches from itself last, so a lone match is
        // found again. An empty level never enters the loop, which keeps the modulo from dividing
        // by zero.
        const int32 index = ((from + k) % count + count) % count;
        if (level.layout.IsSelectable(index) && beginsWith(level.layout.RowAt(index).label, prefix))
            return index;
    }
    return -1;
}

// Keys act on the deepest level with a highlighted row: a sub-menu the pointer opened
// takes the keys only once Right or Return entered it.
int32 MenuTracker::keyLevel() const
{
    for (int32 i = CountLevels() - 1; i > 0; i--) {
        if (LevelAt(i).highlighted >= 0)
            return i;
    }
    return 0;
}

MenuTracker::Outcome MenuTracker::choose(int32 level, int32 row)
{
    // The item is read before the levels close, because closing destroys the layout it is read
    // from.
    fChosen = LevelAt(level).layout.RowAt(row).item;
    closeLevelsAbove(-1);
    fState = Outcome::kChosen;
    return fState;
}

MenuTracker::Outcome MenuTracker::Dismiss()
{
    // A finished run keeps its outcome: dismissing after a choice still answers kChosen.
    if (fState != Outcome::kOpen)
        return fState;
    closeLevelsAbove(-1);
    fState = Outcome::kDismissed;
    return fState;
}

MenuTracker::Outcome MenuTracker::PointerMoved(PPoint point)
{
    if (fState != Outcome::kOpen)
        return fState;
    // The first point seen is only the start to measure from. The distance is taken per axis and
    // must exceed 3: from (100, 100), the point (103, 103) does not arm a release but (104, 100)
    // does. Once armed, it stays armed.
    if (!fPointerSeen) {
        fPointerSeen = true;
        fStartPoint = point;
    } else if (std::fabs(point.x - fStartPoint.x) > kArmDistance
        || std::fabs(point.y - fStartPoint.y) > kArmDistance) {
        fArmed = true;
    }
    fLastPoint = point;
    int32 row = -1;
    int32 arrow = 0;
    const int32 level = levelAt(point, &row, &arrow);
    pointAtArrow(level, arrow);
    // Off every level only the deepest one loses its highlight. The levels below it keep theirs,
    // which mark the path to the open sub-menu, and nothing closes.
    if (level >= 0)
        hover(level, row);
    else
        setHighlight(CountLevels() - 1, -1);
    return fState;
}

MenuTracker::Outcome MenuTracker::ButtonDown(PPoint point)
{
    if (fState != Outcome::kOpen)
        return fState;
    // Arming here also covers a press that comes before any motion, when fStartPoint was never
    // set.
    fArmed = true;
    fPointerSeen = true;
    fLastPoint = point;
    int32 row = -1;
    int32 arrow = 0;
    const int32 level = levelAt(point, &row, &arrow);
    if (level < 0)
        return Dismiss();
    pointAtArrow(level, arrow);
    // A press on an arrow scrolls one row at once; further rows come from ScrollStep while the
    // pointer rests there.
    if (arrow != 0)
        scrollLevel(level, arrow * MenuMetrics::kItemHeight);
    else
        hover(level, row);
    return fState;
}

MenuTracker::Outcome MenuTracker::ButtonUp(PPoint point)
{
    if (fState != Outcome::kOpen || !fArmed)
        return fState;
    int32 row = -1;
    int32 arrow = 0;
    const int32 level = levelAt(point, &row, &arrow);
    // Releasing off the levels, on an arrow, on an unselectable row or on a row with a sub-menu
    // chooses nothing and leaves the menu open.
    if (level < 0 || !LevelAt(level).layout.IsSelectable(row)
        || LevelAt(level).layout.RowAt(row).item->Submenu() != nullptr)
        return fState;
    return choose(level, row);
}

MenuTracker::Outcome MenuTracker::KeyDown(int32 key)
{
    if (fState != Outcome::kOpen)
        return fState;
    const int32 level = keyLevel();
    const Level& target = LevelAt(level);
    const int32 current = target.highlighted;
    const bool opensSubmenu = current >= 0
        && target.layout.RowAt(current).item->Submenu() != nullptr;
    switch (key) {
        case kKeyDown:
        case kKeyUp:
        case kKeyHome:
        case kKeyEnd: {
            int32 row = -1;
            if (key == kKeyDown || key == kKeyUp)
                row = nextSelectable(target, current, key == kKeyDown ? 1 : -1);
            else
                row = nextSelectable(target, -1, key == kKeyHome ? 1 : -1);
            // Sub-menus opened by the pointer belong to the old row, so they go before the
            // highlight moves. The target level itself stays, and the row was found beforehand.
            closeLevelsAbove(level);
            highlightByKey(level, row);
            break;
        }
        case kKeyPageDown:
        case kKeyPageUp:
            closeLevelsAbove(level);
            highlightByKey(level, rowAPageAway(target, key == kKeyPageDown ? 1 : -1));
            break;
        case kKeyRight:
            if (!opensSubmenu)
                break;
            // If the pointer already opened the sub-menu, highlighting its first selectable row is
            // enough to enter it, since keyLevel then answers that level.
            if (CountLevels() > level + 1)
                highlightByKey(level + 1, nextSelectable(LevelAt(level + 1), -1, 1));
            else
                openSubmenu(level, true);
            break;
        case kKeyLeft:
            // Only the deepest level closes, even one the keys have not entered; on the first
            // level Left does nothing.
            if (CountLevels() > 1)
                closeLevelsAbove(CountLevels() - 2);
            break;
        case kKeyReturn:
        case kKeySpace:
            if (opensSubmenu)
                return KeyDown(kKeyRight);
            if (current >= 0)
                return choose(level, current);
            break;
        case kKeyEscape:
            // Escape steps back one level at a time and dismisses the menu only from the first.
            if (CountLevels() > 1)
                closeLevelsAbove(CountLevels() - 2);
            else
                return Dismiss();
            break;
        default:
            break;
    }
    return fState;
}

MenuTracker::Outcome MenuTracker::TypeText(const char* text, uint32 milliseconds)
{
    // Text starting with white space is ignored, since Space also arrives at KeyDown, where it
    // acts like Return.
    if (fState != Outcome::kOpen || text == nullptr || text[0] == '\0' || std::isspace(static_cast<unsigned char>(text[0])))
        return fState;
    // The unsigned difference stays right when the counter wraps: from 4294967000 to 200 it gives
    // 496, still within the pause.
    if (fTyped.IsEmpty() || milliseconds - fTypedAt > kTypingPause)
        fTyped.SetTo("");
    fTyped.Append(text);
    fTypedAt = milliseconds;
    const int32 level = keyLevel();
    const Level& target = LevelAt(level);
    // A longer prefix may still fit the highlighted row; a new one looks past it.
    int32 from = fTyped.Length() > int32(strlen(text)) ? target.highlighted - 1 : target.highlighted;
    if (target.highlighted < 0)
        from = -1;
    // With row 3 highlighted, a first "b" searches from row 4 on, while "bo" typed next starts at
    // row 3 again, so the highlight stays if its label still fits.
    int32 row = rowStartingWith(target, from, fTyped);
    // The whole text is tried first, so "aa" finds a label beginning with "aa" before it counts as
    // "a" typed twice and moves on to the next "a" row.
    if (row < 0 && oneCharacterRepeated(fTyped))
        row = rowStartingWith(target, target.highlighted, PString(fTyped.String(), 1));
    // Without a match the highlight stays, but the typed text is kept and later keys still add to
    // it.
    if (row >= 0) {
        closeLevelsAbove(level);
        highlightByKey(level, row);
    }
    return fState;
}

MenuTracker::Outcome MenuTracker::Wheel(int32 notches)
{
    if (fState != Outcome::kOpen)
        return fState;
    int32 row = -1;
    int32 arrow = 0;
    // Wheel events bring no point, so the last one seen stands in; until the pointer has been
    // seen, the level of the keys scrolls.
    int32 level = fPointerSeen ? levelAt(fLastPoint, &row, &arrow) : -1;
    const bool pointed = level >= 0;
    if (!pointed)
        level = keyLevel();
    // The sign turns because a positive notch moves up the menu, which means a smaller offset.
    if (!scrollLevel(level, -notches * kWheelRows * MenuMetrics::kItemHeight) || !pointed)
        return fState;
    // The row that came under the pointer takes the highlight, as if the pointer moved.
    levelAt(fLastPoint, &row, &arrow);
    hover(level, row);
    return fState;
}

bool MenuTracker::ScrollStep()
{
    if (fState != Outcome::kOpen || fArrowLevel < 0)
        return false;
    // The answer is true even at the end of the range, where nothing moves: it tells whether an
    // arrow is pointed at, not whether the level scrolled.
    scrollLevel(fArrowLevel, fArrowDirection * MenuMetrics::kItemHeight);
    return true;
}
