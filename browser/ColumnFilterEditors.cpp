// The date, rating and on/off editors of the filter rows.
#include "browser/ColumnFilterEditors.h"

#include <cstdio>

#include "draw/FontManager.h"
#include "draw/IconProvider.h"
#include "draw/UIColorManager.h"
#include "files/PackedTime.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIImage.h"
#include "ui/widgets/UITextControl.h"

namespace {

// Builds editors that work straight on a filter value owned elsewhere. The date and on/off editors
// keep the raw pointer in their handlers, so the value must outlive the element. They write first
// and call changed afterwards, so the callback already sees the new value.
constexpr uint32 kEditable = 195;
constexpr uint32 kLabelColor = 0xff0000;

// "YYYY-MM-DD" with an optional "hh:mm" or "hh:mm:ss"; false for anything else.
bool readDate(const char* text, PackedTime* stamp)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    char rest = 0;
    const int fields = std::sscanf(text, " %d-%d-%d %d:%d:%d %c", &year, &month, &day, &hour, &minute, &second, &rest);
    // Three fields are a date, five add hours and minutes, six add seconds. Four would be an hour
    // without minutes, and seven means text after the seconds. Times not given stay 0, so a bare
    // date means midnight.
    if (fields != 3 && fields != 5 && fields != 6)
        return false;
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 || hour > 23 || minute < 0 || minute > 59
        || second < 0 || second > 59 || year < 1970 || year > 2033)
        return false;
    *stamp = PackedTimeFromFields(year, month, day, hour, minute, second);
    return true;
}

} // namespace

UIElement* NewDateBoundEditor(uint64* bound, std::function<void()> changed)
{
    float width = 0, height = 0;
    // Measures a full date and time, so the longest text fits the field in the current font.
    FontManager::Get()->TextWidth("0000-00-00 00:00:00", &width, &height, nullptr);
    auto* field = new UITextControl(width + 12, kEditable);
    field->FixHeightToPreferred();
    field->SetTextString(PackedTimeToText(PackedTime(*bound)));
    field->SetChangeHandler([bound, changed](UITextControl* edited) {
        PackedTime stamp = 0;
        if (!readDate(edited->Text().String(), &stamp)) {
            // Rejected text leaves the bound alone and does not call changed.
            edited->SetTextString(PackedTimeToText(PackedTime(*bound)));
            return;
        }
        *bound = stamp;
        changed();
    });
    return field;
}

UIElement* NewRatingDisplay(int32 rating)
{
    auto* row = new UIElement(1, "rating", 0, 0);
    const int size = int(FontManager::Get()->LineHeight(nullptr, nullptr) * 0.7f);
    const uint32 colour = UIColorManager::Get()->GetColor(kLabelColor);
    // A rating of 0 or less gives an empty row, and a star whose icon is unavailable is left out.
    for (int32 i = 0; i < rating; i++) {
        if (PBitmap* star = GetIcon('star', colour, size, size))
            row->AddChild(new UIImage(star, false));
    }
    return row;
}

UIElement* NewOnOffEditor(uint64* value, std::function<void()> changed)
{
    auto* box = new UIButton("",
        [value, changed](UIButton* button) {
            *value = button->Value() != 0 ? 1 : 0;
            changed();
        },
        false);
    // Any non-zero value shows as checked, though a click stores only 1 or 0.
    box->SetValue(*value != 0 ? 1 : 0);
    return box;
}
