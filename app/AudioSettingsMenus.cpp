// The sample-rate and buffer-length menus of the Audio settings page.
#include "app/AudioSettingsMenus.h"

#include "core/PMessage.h"
#include "core/PString.h"
#include "ui/widgets/UIPopUp.h"

namespace {

constexpr uint32 kSampleRateChoice = 'Srat';
constexpr uint32 kBufferChoice = 'Abuf';

void addItem(UIPopUp* menu, const PString& label, uint32 what, const char* field, int32 value, bool marked)
{
    PMessage message(what);
    message.AddInt32(field, value);
    UIMenuItem* item = menu->AddItem(new UIMenuItem(label.String(), &message));
    item->SetMarked(marked);
}

} // namespace

void FillSampleRateMenu(UIPopUp* menu, int32 current, int32 defaultRate)
{
    const PString first = defaultRate != 0 ? PString::Format("Default (%d Hz)", defaultRate) : PString("Default");
    addItem(menu, first, kSampleRateChoice, "rate", 0, current == 0);
    menu->AddSeparator();
    for (int32 rate : {44100, 48000, 88200, 96000, 176400, 192000})
        addItem(menu, PString::Format("%d Hz", rate), kSampleRateChoice, "rate", rate, rate == current);
}

void FillBufferSizeMenu(UIPopUp* menu, int32 current, int32 defaultMilliseconds, int32 defaultFrames)
{
    const PString first = defaultMilliseconds != 0
        ? PString::Format("Default (%d msec, %d smpl)", defaultMilliseconds, defaultFrames)
        : PString("Default");
    addItem(menu, first, kBufferChoice, "fpb", 0, current == 0);
    menu->AddSeparator();
    const int32 lengths[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 16, 18, 20, 25, 30, 35, 40, 45, 50, 100, 150, 200};
    const int32 count = int32(sizeof lengths / sizeof lengths[0]);
    for (int32 i = 0; i < count; i++) {
        const int32 length = lengths[i];
        addItem(menu, PString::Format("%d msec", length), kBufferChoice, "fpb", length, length == current);
        const bool beforeNext = i + 1 == count || current < lengths[i + 1];
        if (current != 0 && current > length && beforeNext)
            addItem(menu, PString::Format("%d msec", current), kBufferChoice, "fpb", current, true);
    }
}
