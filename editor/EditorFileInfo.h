// The information panel's own state: the selection it shows, its copy of the one entry,
// the caches it acts on and the labels its folder measurement updates. The panel root owns
// it; the panel's handlers and its timer tick reach it through the root.
#pragma once

#include <memory>

#include "core/PString.h"
#include "core/PTimer.h"
#include "core/TList.h"
#include "editor/PlimoEditor.h"
#include "files/FileInfo.h"
#include "ui/ProcessorThread.h"
#include "ui/UIElement.h"

class ContentCache;
class FileCache;
class FolderCache;
class UILabel;
class UITabView;
class UIWindowBase;
struct InfoPanelState;

// The root of an information panel: a vertical group (spacing 0) holding the tab view.
// Deleting it frees the panel's state; it is built on the editor window's thread and then
// belongs to the thread of the window it is shown in.
class InfoPanelRoot : public UIElement {
public:
    explicit InfoPanelRoot(std::shared_ptr<InfoPanelState> state);
    ~InfoPanelRoot() override;

    const std::shared_ptr<InfoPanelState>& State() const { return fState; }

private:
    std::shared_ptr<InfoPanelState> fState;
};

// Changed on the panel window's threads under its lock. The folder caches are references
// the state holds (released when it goes), so the file caches it points at stay valid
// while the panel lives; the tab and the editor are reached only while the editor's
// liveness record still names the editor and the editor still has the tab.
struct InfoPanelState : std::enable_shared_from_this<InfoPanelState> {
    InfoPanelState() = default;
    ~InfoPanelState();
    InfoPanelState(const InfoPanelState&) = delete;
    InfoPanelState& operator=(const InfoPanelState&) = delete;

    // Takes a reference on a folder cache for the panel's lifetime (null is ignored).
    void HoldFolderCache(FolderCache* cache);

    std::weak_ptr<EditorLiveness> liveness;
    TabSet::TabInfo* tab = nullptr; // not owned
    std::unique_ptr<PlimoEditor::InfoSelection> selection;
    bool folderItself = false;

    // The one item's entry as the panel shows it (its sizes and counts follow the
    // measurement); unused for none or several items.
    FileInfo entry{};
    bool hasEntry = false;
    bool networkShare = false;
    bool driveRoot = false;
    // An entry of a special list, standing for the path in its link target.
    bool IsSpecialEntry() const { return hasEntry && (entry.flags & kFileLinkEntry) != 0; }

    ContentCache* contentCache = nullptr; // not owned
    FolderCache* tabCache = nullptr;      // the tab's own folder's; a held reference
    FileCache* fileCache = nullptr;       // the one item's; not owned
    // The file caches of the selected rows (several items); not owned.
    TList<FileCache*> selectedCaches;
    TList<FolderCache*> heldCaches;       // references released with the state

    // The labels the measurement updates; null when the panel has none.
    UILabel* sizeLabel = nullptr;
    UILabel* sizeOnDiskLabel = nullptr;
    UILabel* filesLabel = nullptr;
    UILabel* foldersLabel = nullptr;
    UILabel* cacheLabel = nullptr;

    // The measurement of a folder or drive shown alone (EditorFolderMeasure).
    std::shared_ptr<struct FolderMeasurement> measurement;
    std::unique_ptr<ProcessorThread<int32>> reader;
    // The tick ('upca') on the window's timer while the panel is in a window.
    PTimer* tickTimer = nullptr; // not owned: the window's
    PTimerHandle tick;
};

// The size-text rule of the panel: "(Calculating)" for an unknown size (unless
// calculatingWhenUnknown is false: then ""), "%s bytes" when the user's format shows plain
// bytes, else "%s (%s bytes)".
PString InfoSizeText(uint64 size, bool calculatingWhenUnknown = true);
// A total as the several-items page and the drive panel show it: "%s (%s bytes)\n", the
// size in the user's format and the exact count.
PString InfoTotalText(uint64 bytes);
// "%llu" of a count, "(Calculating)" while unknown.
PString InfoCountText(uint64 count);
// A value as the panel keeps it: a cached value without its marker bit, the never-shown
// marker as unknown.
uint64 InfoKnownValue(uint64 value);
// The label column of the panel's rows: the width of "Name:" plus 20.
float InfoLabelWidth(const char* widest = "Name:");
// A labelled row: the label in "Label color", the control beside it.
UIElement* InfoRow(const char* label, UIElement* control, float labelWidth);
// A value label, in "Normal text" unless another colour token is given; the text is
// markup (escape outside text first).
UILabel* InfoValueLabel(const char* text, uint32 colourToken = 0xf30000);
// The window of a tab's panel that still exists (null when it is gone or in no window),
// and whether it still exists: a tab's panel pointer may outlive the panel, whose window
// closes on its own thread.
UIWindowBase* InfoPanelWindow(const TabSet::TabInfo* tab, const UIElement* panel);
bool IsInfoPanelOf(const TabSet::TabInfo* tab, const UIElement* panel);
// The state of a panel root (null for anything else).
InfoPanelState* InfoStateOf(UIElement* panel);
// The cache row (label, Update, Clear) of Part's cache buttons, acting on the state.
enum class InfoCacheTarget : int32 { Folder, File, Selection };
UIElement* InfoCacheRow(InfoPanelState& state, uint64 cacheSize, InfoCacheTarget target, float labelWidth);
// The icon-button look of the panel (round hover highlight, one line high).
class UIButton* InfoIconButton(const char* label, int32 icon, const char* help, float scale, uint32 colourToken,
    bool momentary);
