// PlimoEditor: the information panel of one drive of a "#drives" tab: its volume name
// (editable: it relabels the volume), type, properties, root, used and free space and a
// usage bar.
#include "editor/EditorDriveInfo.h"

#include <cmath>

#include "app/PlimoApp.h"
#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "editor/EditorAppServices.h"
#include "editor/EditorFileInfo.h"
#include "editor/EditorFileInfoActions.h"
#include "files/FileCache.h"
#include "files/ContentCache.h"
#include "platform/VolumeLabel.h"
#include "ui/values/UISliderControl.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UITabView.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UIWindowBase.h"

namespace {

// Builds the panel for a selection of exactly one drive and hands network paths to the file
// information panel. The drive's entry is looked up in the tab and copied into a state object
// shared by the panel and the name field's handler, so a later rename works from the copy. Space
// figures come from the entry's cached tags, and each row appears only when its tag exists; the
// bar needs both. A rename runs on the panel window's looper, and its failure message is posted to
// the editor.
constexpr uint32 kTabViewOptions = 0xC0;
constexpr uint32 kVolumeFieldOptions = 195;
constexpr uint32 kUsedColour = 0xFFFF0000;
constexpr uint32 kFreeColour = 0xFF00DD00;
constexpr uint32 kRangeLabelColour = 0xFFFFFFFF;
// The drive panel's values are in "Label color", as its captions.
constexpr uint32 kValueToken = 0xff0000;

// The drive's entry: the item's own, else the listing's entry of its root or leaf name.
const FileInfo* driveEntryOf(TabSet::TabInfo* tab, const FilenameAndInfo& item)
{
    // The result points into the item or the tab's listing, so the caller copies what it has to
    // keep.
    if (item.info != nullptr)
        return item.info;
    if (FileInfo* entry = tab->FindFileInfo(item.path.String()))
        return entry;
    for (FileInfo& entry : tab->listing) {
        if ((entry.flags & kFileDrive) != 0 && item.path.Equals(entry.RootPath()))
            return &entry;
    }
    return tab->FindFileInfo(item.path.LeafName().String());
}

bool spaceTag(const FileInfo& drive, const char* name, uint64& value)
{
    if (drive.file_cache == nullptr)
        return false;
    // The lock covers both the lookup and the read of the tag; the caller gets a copy of the
    // number.
    PMutexLocker locker(FileCache::TagMutex());
    const FileCache::FileTagInfo* tag = drive.file_cache->FindTag(name);
    if (tag == nullptr)
        return false;
    // A tag of another type counts as present with value 0, so its row is still shown.
    value = tag->ValueType() == kTagInteger ? uint64(tag->value.integer) : 0;
    return true;
}

UISliderControl* usageBar(uint64 used, uint64 free)
{
    PFont* font = FontManager::Get()->MediumFont();
    // A line of the font: the slider centres its texts in one, and a bar one text height
    // high cut their lower part off.
    const float height = FontManager::Get()->LineHeight(nullptr, font);
    auto* bar = new UISliderControl(nullptr, "", 0, 100, nullptr, nullptr, 12);
    // The caller makes sure that used + free is not 0. The product is taken in double, as used *
    // 100 could overflow 64 bits; 30 used and 90 free give 25.
    bar->SetValue(float(double(used) * 100.0 / double(used + free)), 3);
    bar->SetBarColors(kUsedColour, kFreeColour);
    bar->SetPendingFont(font);
    bar->SetLabelColor(kRangeLabelColour);
    // Weight -1, not the slider's NO_RESIZE, which would pin the bar to its preferred width:
    // the label row gives it all the width beside the label.
    bar->SetSizeLimits(1, 64000, height, height, -1, 0.5f);
    // Taken from the value the bar displays, not from the raw quotient, so the texts agree with
    // the bar.
    const DriveUsageLabels labels = DriveUsageLabelsFor(bar->DisplayValue());
    bar->SetRangeLabels(labels.used.IsEmpty() ? nullptr : labels.used.String(),
        labels.free.IsEmpty() ? nullptr : labels.free.String());
    return bar;
}

// Runs on the panel window's looper: relabelling waits for the bus.
void renameVolume(const std::shared_ptr<InfoPanelState>& state, UIWindowBase* window, const PString& text,
    PRect fieldFrame)
{
    if (!state->hasEntry || text.Equals(state->entry.name))
        return;
    PString found;
    // Checked before the volume is touched: a refused name gets a bubble at the field and no
    // relabelling is tried.
    if (text.HasIllegalFileNameChars(&found)) {
        ShowRefusedNameBubble(window, fieldFrame, "Volume names cannot contain ", found, 3);
        return;
    }
    const int result = platform::SetVolumeLabel(state->entry.RootPath(), text.String());
    if (result == platform::kVolumeLabelSet)
        return;
    const PString message = result == platform::kVolumeLabelAccessDenied
        ? PString("Access denied when setting volume name!\nRun Plimo as administrator to fix this.")
        : PString::Format("Could not set volume name! Error 0x%lX", static_cast<unsigned long>(result));
    // The message is captured by value because the posted function may run after this call has
    // returned and its locals are gone.
    PostToPanelEditor(*state, [message](PlimoEditor& editor, TabSet::TabInfo* tab) {
        UIWindowBase* listWindow = tab->fileList != nullptr ? tab->fileList->Window() : editor.Window();
        UIWindowBase::ShowInfoMessage(listWindow, message.String());
    });
}

UITextControl* volumeField(const std::shared_ptr<InfoPanelState>& state, float labelWidth)
{
    auto* field = new UITextControl(300, "Volume:", labelWidth, kVolumeFieldOptions);
    field->SetText(state->entry.name);
    field->SetLayoutRule(UI_SET_MINW, 300);
    field->FixHeightToPreferred();
    field->SetHelpText("Volume name (editable)");
    InstallNameEditHandler(field, state, renameVolume);
    return field;
}

} // namespace

DriveUsageLabels DriveUsageLabelsFor(float shownValue)
{
    // Free is 100 minus the rounded used value, so the two texts add up to 100: 66.5 gives 67 used
    // and 33 free. The limits test the unrounded value and exclude 30 and 70 themselves: 30 shows
    // only "70% free", 70 only "70% used".
    const int32 used = int32(std::floor(shownValue + 0.5f));
    DriveUsageLabels labels;
    if (shownValue > 30)
        labels.used = PString::Format("%d%% used", used);
    if (shownValue < 70)
        labels.free = PString::Format("%d%% free", 100 - used);
    return labels;
}

UIElement* PlimoEditor::PrepareDriveInfoElement(TabSet::TabInfo* tab, std::unique_ptr<InfoSelection> selection,
    PString& title)
{
    if (selection == nullptr)
        selection = std::make_unique<InfoSelection>(true);
    title = "Properties";
    // With no item or several there is no panel, and the tab's pointer is cleared so that it does
    // not keep naming an earlier one.
    if (selection->Count() != 1) {
        tab->infoPanel = nullptr;
        return nullptr;
    }
    if (IsNetworkPath(selection->ItemAt(0)->path.String()))
        return PrepareFileInfoElement(tab, std::move(selection), title, false);

    auto state = std::make_shared<InfoPanelState>();
    state->liveness = fLiveness;
    state->tab = tab;
    state->selection = std::move(selection);
    state->contentCache = Cache();
    state->tabCache = tab->folderCaches.ItemAt(0);
    state->HoldFolderCache(state->tabCache);
    auto* panel = new InfoPanelRoot(state);
    tab->infoPanel = panel;
    auto* tabView = new UITabView(kTabViewOptions);
    auto* general = new UIElement(2, "General", 1, 0);
    general->SetMargins(16, 16, 16, 16);
    tabView->AddTab("General", general);
    panel->AddChild(tabView);
    const float labelWidth = InfoLabelWidth("Used space:");

    // Without an entry the panel is returned with an empty General tab and the plain title, and
    // hasEntry is not set here.
    const FileInfo* drive = driveEntryOf(tab, *state->selection->ItemAt(0));
    if (drive == nullptr)
        return panel;
    // The name field's handler reads this copy later, whatever happens to the listing meanwhile.
    // Its element pointer is cleared, so the copy does not refer to the listed entry's element.
    state->entry = *drive;
    state->entry.element = nullptr;
    state->hasEntry = true;
    title = fServices.Preferences().autoUpdateGetInfo != 0
        ? PString("Selection properties")
        : PString::Format("'%s' properties", state->entry.name.String());

    general->AddChild(volumeField(state, labelWidth));
    // Value labels take markup, so text that comes from the drive is escaped first.
    general->AddChild(InfoRow("Type:", InfoValueLabel(RichText::Escape(drive->type).String(), kValueToken), labelWidth));
    general->AddChild(
        InfoRow("Properties:", InfoValueLabel(RichText::Escape(drive->DriveKindText().String()).String(), kValueToken), labelWidth));
    general->AddChild(InfoRow("Path:", InfoValueLabel(RichText::Escape(drive->RootPath()).String(), kValueToken), labelWidth));
    uint64 used = 0, free = 0;
    const bool hasUsed = spaceTag(*drive, "Used Space", used);
    const bool hasFree = spaceTag(*drive, "Free Space", free);
    if (hasUsed)
        general->AddChild(InfoRow("Used space:", InfoValueLabel(InfoTotalText(used).String(), kValueToken), labelWidth));
    if (hasFree)
        general->AddChild(InfoRow("Free space:", InfoValueLabel(InfoTotalText(free).String(), kValueToken), labelWidth));
    // An empty volume that reports no space at all has nothing to divide.
    if (hasUsed && hasFree && used + free > 0)
        general->AddChild(InfoRow("", usageBar(used, free), labelWidth));
    general->AddChild(new UIElement(0, 1, 1, 20, 20, -2, 0));
    return panel;
}
