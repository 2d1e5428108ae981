// PhraseEditorElement2: the options panel of a phrase's automatic regeneration while its song
// plays: on or off, at the end of a loop or at STOP, rhythm, shape or both, every how many
// occasions, the counters and how many past states the history keeps. Every control writes
// through to the phrase's regeneration word at once; the panel keeps no state of its own.
#include "core/PString.h"
#include "draw/FontManager.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "ui/values/UIUniversalController.h"
#include "ui/values/UIValueSelector.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UILabelGroup.h"
#include "ui/window/UIWindowBase.h"

namespace {

using Editor = PhraseEditorElement2;
using Bits = PhraseInstance::AutoRegeneration;

// Builds a panel whose controls edit fields packed into one 32-bit word of the phrase. The low
// byte holds the switches and the history size, and the bytes above it the initial counter, the
// interval and the current counter. The controls take their values from the word once, while the
// panel is built; afterwards each handler reads the word afresh and replaces just its own field.
// The handlers keep plain pointers to the phrase, so it has to outlive the panel.
constexpr int32 kVerticalGroup = 2;
constexpr int32 kHorizontalGroup = 1;
constexpr int32 kInvalidateNow = 3;
// What is regenerated: bits 1 and 2 of the word.
constexpr uint32 kWhatBits = Bits::KeepRhythm | Bits::KeepShape;
// The history size takes bits 3 to 6, a mask of 0x78, which is why its selector stops at 15.
constexpr uint32 kHistoryShift = 3;
constexpr uint32 kHistoryBits = 0xFu << kHistoryShift;
constexpr int32 kInitialCounterByte = 1;
constexpr int32 kIntervalByte = 2;
constexpr int32 kCurrentCounterByte = 3;
// The choices of the "Regenerate" controller.
constexpr int32 kRhythm = 0;
constexpr int32 kShape = 1;
constexpr int32 kBoth = 2;

// Bytes count from the lowest: in 0x01030281, byte 1 is 0x02 and byte 3 is 0x01.
uint32 byteOf(uint32 word, int32 index)
{
    return (word >> (8 * index)) & 0xFF;
}

// The value is cut to eight bits, so it cannot spill into the next field. Putting 2 into byte 3 of
// 0x01030281 gives 0x02030281.
uint32 withByte(uint32 word, int32 index, uint32 value)
{
    const int32 shift = 8 * index;
    return (word & ~(0xFFu << shift)) | ((value & 0xFF) << shift);
}

// The word says what is kept and the choice says what is regenerated, so the two are crossed:
// keeping the rhythm means a new shape. Neither bit set, or both, reads as kBoth.
int32 whatChoice(uint32 word)
{
    switch (word & kWhatBits) {
    case Bits::KeepRhythm:
        return kShape;
    case Bits::KeepShape:
        return kRhythm;
    default:
        return kBoth;
    }
}

PString counterText(uint32 value)
{
    return PString::Format("%u", value);
}

UIValueSelector<int>* valueSelector(int minimum, int maximum, int value, const char* helpText)
{
    auto* selector = new UIValueSelector<int>(0);
    selector->SetRange(minimum, maximum, 1, 1, "%u", nullptr);
    selector->SetValue(value);
    selector->SetHelpText(helpText);
    return selector;
}

UIButton* button(const char* label, const char* helpText, UIButtonHandler handler)
{
    auto* made = new UIButton(label, std::move(handler));
    made->SetHelpText(helpText);
    return made;
}

// The song of the phrase's track; null for a phrase of no track.
Song* songOf(const PhraseInstance* phrase)
{
    const Track* track = phrase->GetTrack();
    return track != nullptr ? track->GetSong() : nullptr;
}

} // namespace

UIElement* Editor::PrepareAutoGenerationOptions(PhraseInstance* phrase)
{
    auto* panel = new UIElement(kVerticalGroup, "autoregeneration", 0, 0);
    // One width for all the rows, so that their controls line up.
    const float labelWidth = FontManager::Get()->TextWidth("Auto regenerationXXX:");
    auto addRow = [&](const char* label, UIElement* control) {
        panel->AddChild(new UILabelGroup(label, labelWidth, control, 0, nullptr, UILabelGroup::kLabelColor));
    };
    // A snapshot for the starting values only. A handler that wrote it back would undo changes
    // made through the other controls.
    const uint32 word = phrase->autoRegeneration;

    auto* onOff = new UIUniversalController(1, 6);
    onOff->AddChoice("Disabled", 0)->AddChoice("Enabled", 1);
    // Bit 7 is brought down to 0 or 1 to match the values of the choices.
    onOff->SetValue(int32((word >> 7) & 1));
    onOff->SetChangeHandler([this, phrase](UIUniversalController* controller, bool) {
        if (controller->Value() != 0)
            phrase->autoRegeneration |= Bits::Enabled;
        else
            phrase->autoRegeneration &= ~Bits::Enabled;
        // One phrase changed, so only its box is redrawn.
        if (UIWindowBase* window = EffectiveWindow())
            window->Invalidate(GetAutoRegenerationBoxRect(phrase), kInvalidateNow, nullptr);
    });
    auto* switchRow = new UIElement(kHorizontalGroup, "autoregeneration switch", 0, 0);
    switchRow->AddChild(onOff);
    switchRow->AddChild(button("['warn'] Disable All", "Disables auto regeneration for all phrases in the composition",
        [this, phrase, onOff](UIButton*) {
            if (Song* song = songOf(phrase))
                song->DisableAutoRegeneration();
            // Other phrases may have changed as well, so the whole editor is redrawn and not one
            // box.
            if (UIWindowBase* window = EffectiveWindow())
                window->Invalidate(Frame(), kInvalidateNow, nullptr);
            // The control does not follow the word by itself, so it is set by hand.
            onOff->SetValue(0);
        }));
    addRow("Auto regeneration:", switchRow);

    auto* occasion = new UIUniversalController(1, 6);
    occasion->AddChoice("For end of loop", 0)->AddChoice("For STOP", 1);
    // Passed on without a shift, which relies on AtStop being the lowest bit of the word.
    occasion->SetValue(int32(word & Bits::AtStop));
    occasion->SetChangeHandler([phrase](UIUniversalController* controller, bool) {
        if (controller->Value() != 0)
            phrase->autoRegeneration |= Bits::AtStop;
        else
            phrase->autoRegeneration &= ~Bits::AtStop;
    });
    addRow("", occasion);

    auto* what = new UIUniversalController(1, 6);
    what->AddChoice("Rhythm", kRhythm)->AddChoice("Shape", kShape)->AddChoice("Both", kBoth);
    what->SetValue(whatChoice(word));
    what->SetChangeHandler([phrase](UIUniversalController* controller, bool) {
        uint32& bits = phrase->autoRegeneration;
        switch (controller->Value()) {
        case kRhythm:
            // Both bits are cleared before one is set. Otherwise going from shape to rhythm would
            // leave the two set together, which whatChoice reads as kBoth.
            bits = (bits & ~kWhatBits) | Bits::KeepShape;
            break;
        case kShape:
            bits = (bits & ~kWhatBits) | Bits::KeepRhythm;
            break;
        case kBoth:
            bits &= ~kWhatBits;
            break;
        default:
            break;
        }
    });
    addRow("Regenerate", what);

    auto* counter = new UILabel(counterText(byteOf(word, kCurrentCounterByte)).String(), false);
    auto* counterRow = new UIElement(kHorizontalGroup, "autoregeneration counter", 0, 0);
    counterRow->AddChild(counter);
    counterRow->AddChild(button("Reset", "Reset the counter for this phrase only", [phrase, counter](UIButton*) {
        uint32& bits = phrase->autoRegeneration;
        // Copies the initial counter over the current one: 0x05020381 becomes 0x03020381. The word
        // is read at the click, so a newly chosen initial value counts.
        bits = withByte(bits, kCurrentCounterByte, byteOf(bits, kInitialCounterByte));
        counter->SetText(counterText(byteOf(bits, kCurrentCounterByte)).String());
    }));
    counterRow->AddChild(button("['warn'] Reset All", "Reset the counter for all phrases in the composition",
        [this, phrase, counter](UIButton*) {
            if (Song* song = songOf(phrase))
                song->CopyPhraseFlagByte();
            if (UIWindowBase* window = EffectiveWindow())
                window->Invalidate(Frame(), kInvalidateNow, nullptr);
            counter->SetText(counterText(byteOf(phrase->autoRegeneration, kInitialCounterByte)).String());
        }));
    addRow("Current counter:", counterRow);

    // The byte holds the interval less one, so a stored 0 shows as 1 and means every time, and a
    // choice of 4 is stored as 3. The handler has to subtract what is added here.
    auto* interval = valueSelector(1, 100, int(byteOf(word, kIntervalByte)) + 1,
        "Regeneration happens every Nth cycle.\n1 means every time, 2 is every 2nd time, etc.");
    interval->SetChangeHandler([phrase](UIValueSelector<int>* selector) {
        phrase->autoRegeneration = withByte(phrase->autoRegeneration, kIntervalByte, uint32(selector->Value() - 1));
    });
    addRow("Regeneration every:", interval);

    auto* initial = valueSelector(0, 100, int(byteOf(word, kInitialCounterByte)), "Initial cycle counter");
    initial->SetChangeHandler([phrase](UIValueSelector<int>* selector) {
        // Stored as it is, without the shift by one of the interval. The current counter keeps its
        // value until it is reset.
        phrase->autoRegeneration = withByte(phrase->autoRegeneration, kInitialCounterByte, uint32(selector->Value()));
    });
    addRow("Initial counter:", initial);

    auto* history = valueSelector(0, 15, int((word & kHistoryBits) >> kHistoryShift),
        "The number of past phrases to be stored in the phrase history.\n'Show history for phrases' must be "
        "enabled to display\nthe navigation in the history above the phrases.");
    history->SetChangeHandler([phrase](UIValueSelector<int>* selector) {
        // A choice of 5 becomes 0x28. The old bits are cleared first, because or-ing 5 over a
        // stored 2 would give 7.
        phrase->autoRegeneration = (phrase->autoRegeneration & ~kHistoryBits)
            | ((uint32(selector->Value()) << kHistoryShift) & kHistoryBits);
    });
    addRow("Past states to store:", history);
    return panel;
}
