// The modal run of a drawn pop-up menu: pointer, keys, sub-menus and the choice.
#include "ui/platform/MenuTracker.h"
#include <cmath>
#include "ui/KeyCodes.h"
#include "ui/widgets/UIMenuItem.h"
#include "ui/widgets/UIPopUp.h"

namespace {

// A sub-menu overlaps its parent by this much, so the pointer crosses no gap.
constexpr float kSubmenuOverlap = 3;
// The pointer must move this far before a release counts as a choice.
constexpr float kArmDistance = 3;

} // namespace

MenuTracker::MenuTracker(UIPopUp* menu, PPoint screenPoint, PRect screen, MenuTrackerView* view)
    : fScreen(screen), fView(view)
{
    auto level = std::make_unique<Level>(Level{menu, MenuLayout(menu), PPoint(), -1});
    level->origin = placeLevel(level->layout, screenPoint,
        screen.right - float(level->layout.Width()));
    fLevels.push_back(std::move(level));
}

void MenuTracker::Start()
{
    fView->LevelOpened(0);
}

PPoint MenuTracker::placeLevel(const MenuLayout& layout, PPoint wanted, float alternativeX) const
{
    const float width = float(layout.Width());
    const float height = float(layout.Height());
    PPoint place = wanted;
    if (place.x + width > fScreen.right)
        place.x = alternativeX >= fScreen.left ? alternativeX : fScreen.right - width;
    if (place.x < fScreen.left)
        place.x = fScreen.left;
    if (place.y + height > fScreen.bottom)
        place.y = fScreen.bottom - height;
    if (place.y < fScreen.top)
        place.y = fScreen.top;
    return PPoint(std::floor(place.x), std::floor(place.y));
}

PRect MenuTracker::LevelFrame(int32 index) const
{
    const Level& level = LevelAt(index);
    return PRect(level.origin.x, level.origin.y,
        level.origin.x + float(level.layout.Width()),
        level.origin.y + float(level.layout.Height()));
}

int32 MenuTracker::levelAt(PPoint point, int32* row) const
{
    for (int32 i = CountLevels() - 1; i >= 0; i--) {
        const PRect frame = LevelFrame(i);
        if (point.x >= frame.left && point.x < frame.right && point.y >= frame.top
            && point.y < frame.bottom) {
            const PPoint origin = LevelAt(i).origin;
            *row = LevelAt(i).layout.RowAtPoint(PPoint(point.x - origin.x, point.y - origin.y));
            return i;
        }
    }
    *row = -1;
    return -1;
}

void MenuTracker::setHighlight(int32 level, int32 row)
{
    Level& target = *fLevels[size_t(level)];
    if (target.highlighted == row)
        return;
    target.highlighted = row;
    fView->LevelChanged(level);
}

void MenuTracker::closeLevelsAbove(int32 level)
{
    while (CountLevels() > level + 1) {
        fView->LevelClosed(CountLevels() - 1);
        fLevels.pop_back();
    }
}

void MenuTracker::openSubmenu(int32 level, bool highlightFirst)
{
    const Level& parent = LevelAt(level);
    const MenuLayout::Row& row = parent.layout.RowAt(parent.highlighted);
    UIPopUp* submenu = row.item->Submenu();
    auto child = std::make_unique<Level>(Level{submenu, MenuLayout(submenu), PPoint(), -1});
    const PPoint wanted(parent.origin.x + float(parent.layout.Width()) - kSubmenuOverlap,
        parent.origin.y + row.frame.top - float(MenuLayout::kBorder));
    child->origin = placeLevel(child->layout, wanted,
        parent.origin.x - float(child->layout.Width()) + kSubmenuOverlap);
    if (highlightFirst)
        child->highlighted = nextSelectable(*child, -1, 1);
    fLevels.push_back(std::move(child));
    fView->LevelOpened(CountLevels() - 1);
}

void MenuTracker::hover(int32 level, int32 row)
{
    const Level& target = LevelAt(level);
    if (!target.layout.IsSelectable(row))
        row = -1;
    const bool keepsChild = row >= 0 && row == target.highlighted && CountLevels() > level + 1;
    if (!keepsChild)
        closeLevelsAbove(level);
    setHighlight(level, row);
    if (row >= 0 && !keepsChild && target.layout.RowAt(row).item->Submenu() != nullptr)
        openSubmenu(level, false);
}

int32 MenuTracker::nextSelectable(const Level& level, int32 from, int32 step) const
{
    const int32 count = level.layout.CountRows();
    if (count == 0)
        return -1;
    const int32 start = from >= 0 ? from : (step > 0 ? -1 : count);
    for (int32 k = 1; k <= count; k++) {
        const int32 index = ((start + step * k) % count + count) % count;
        if (level.layout.IsSelectable(index))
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
    fChosen = LevelAt(level).layout.RowAt(row).item;
    closeLevelsAbove(-1);
    fState = Outcome::kChosen;
    return fState;
}

MenuTracker::Outcome MenuTracker::Dismiss()
{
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
    if (!fPointerSeen) {
        fPointerSeen = true;
        fStartPoint = point;
    } else if (std::fabs(point.x - fStartPoint.x) > kArmDistance
        || std::fabs(point.y - fStartPoint.y) > kArmDistance) {
        fArmed = true;
    }
    int32 row = -1;
    const int32 level = levelAt(point, &row);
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
    fArmed = true;
    fPointerSeen = true;
    int32 row = -1;
    const int32 level = levelAt(point, &row);
    if (level < 0)
        return Dismiss();
    hover(level, row);
    return fState;
}

MenuTracker::Outcome MenuTracker::ButtonUp(PPoint point)
{
    if (fState != Outcome::kOpen || !fArmed)
        return fState;
    int32 row = -1;
    const int32 level = levelAt(point, &row);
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
            closeLevelsAbove(level);
            setHighlight(level, row);
            break;
        }
        case kKeyRight:
            if (!opensSubmenu)
                break;
            if (CountLevels() > level + 1)
                setHighlight(level + 1, nextSelectable(LevelAt(level + 1), -1, 1));
            else
                openSubmenu(level, true);
            break;
        case kKeyLeft:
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
