// The pieces the information panels are made of: size and count texts, labelled rows,
// value labels, icon buttons, and the panel root with its state.
#include "editor/EditorFileInfo.h"

#include <mutex>
#include <unordered_map>

#include "draw/FontManager.h"
#include "files/ContentCache.h"
#include "files/DisplayFormats.h"
#include "files/FolderCache.h"
#include "ui/ProcessorThread.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UILabelGroup.h"

namespace {

constexpr uint32 kLabelColorToken = 0xff0000;
constexpr uint32 kHoverToken = 0xa30000; // "SVG button hover color"

// The panels that exist, with the tab each was built for: a tab's panel pointer is
// looked up here before it is used, since the panel's window may have closed (and deleted
// it) on its own thread.
std::mutex sPanelsLock;
std::unordered_map<const UIElement*, const TabSet::TabInfo*> sPanels; // under sPanelsLock

bool isPanelOf(const UIElement* panel, const TabSet::TabInfo* tab)
{
    const auto found = sPanels.find(panel);
    return found != sPanels.end() && found->second == tab;
}

} // namespace

InfoPanelRoot::InfoPanelRoot(std::shared_ptr<InfoPanelState> state)
    : UIElement(2, "fileinfo", 1, 0), fState(std::move(state))
{
    SetSpacing(0);
    std::lock_guard<std::mutex> locker(sPanelsLock);
    sPanels[this] = fState->tab;
}

InfoPanelRoot::~InfoPanelRoot()
{
    std::lock_guard<std::mutex> locker(sPanelsLock);
    sPanels.erase(this);
}

UIWindowBase* InfoPanelWindow(const TabSet::TabInfo* tab, const UIElement* panel)
{
    std::lock_guard<std::mutex> locker(sPanelsLock);
    return isPanelOf(panel, tab) ? panel->Window() : nullptr;
}

bool IsInfoPanelOf(const TabSet::TabInfo* tab, const UIElement* panel)
{
    std::lock_guard<std::mutex> locker(sPanelsLock);
    return isPanelOf(panel, tab);
}

InfoPanelState::~InfoPanelState()
{
    // The reader goes first: its job may still hold the measurement, never the caches.
    reader.reset();
    if (contentCache != nullptr) {
        for (FolderCache* cache : heldCaches)
            contentCache->ReleaseFolderCache(cache);
    }
}

void InfoPanelState::HoldFolderCache(FolderCache* cache)
{
    if (cache != nullptr && contentCache != nullptr && contentCache->AcquireIfOpen(cache))
        heldCaches.Add(cache);
}

uint64 InfoKnownValue(uint64 value)
{
    if (value == kSizeUnknown || value == kSizeNotShown)
        return kSizeUnknown;
    return value & ~kSizeCachedBit;
}

PString InfoSizeText(uint64 size, bool calculatingWhenUnknown)
{
    if (size == kSizeUnknown)
        return PString(calculatingWhenUnknown ? "(Calculating)" : "");
    bool inBytes = false;
    const PString formatted = FormatSize(size, kSizeFormatPreference, -1, -1, &inBytes);
    const PString exact = FormatSize(size, kSizeFormatBytes, -1, 0);
    if (inBytes)
        return PString::Format("%s bytes", exact.String());
    return PString::Format("%s (%s bytes)", formatted.String(), exact.String());
}

PString InfoTotalText(uint64 bytes)
{
    return PString::Format("%s (%s bytes)\n", FormatSize(bytes, kSizeFormatPreference, -1, -1).String(),
        FormatSize(bytes, kSizeFormatBytes, -1, 0).String());
}

PString InfoCountText(uint64 count)
{
    if (count == kSizeUnknown)
        return PString("(Calculating)");
    return PString::Format("%llu", static_cast<unsigned long long>(count));
}

float InfoLabelWidth(const char* widest)
{
    return FontManager::Get()->TextWidth(widest) + 20;
}

UIElement* InfoRow(const char* label, UIElement* control, float labelWidth)
{
    return new UILabelGroup(label, labelWidth, control, 0, nullptr, kLabelColorToken);
}

UILabel* InfoValueLabel(const char* text, uint32 colourToken)
{
    return new UILabel(text, nullptr, colourToken, true);
}

InfoPanelState* InfoStateOf(UIElement* panel)
{
    auto* root = dynamic_cast<InfoPanelRoot*>(panel);
    return root != nullptr ? root->State().get() : nullptr;
}

UIButton* InfoIconButton(const char* label, int32 icon, const char* help, float scale, uint32 colourToken,
    bool momentary)
{
    const int32 size = int32(FontManager::Get()->LineHeight(nullptr, nullptr));
    auto* button = new UIButton(label, UIButtonHandler());
    button->SetIconButton(icon, icon, momentary, help, size, scale, colourToken, 0);
    button->SetRoundHighlight(kHoverToken, size / 2, false);
    button->SetSizeLimits(-1, -1, -1, -1, 0, -1);
    return button;
}
