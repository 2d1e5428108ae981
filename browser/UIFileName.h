// UIFileName: the cell of a file list's Name column. It draws the file's icon and name
// (hidden, system and cut entries in their colours) and renames the file in place: a
// single click on the name of a row that was already selected opens a text field over the
// name after 250 ms, and confirming it renames the file through the file operations
// handler, with undo. It also opens the batch rename tool for its list.
#pragma once

#include <memory>

#include "browser/UIFileListCell.h"
#include "core/PString.h"
#include "core/PTimer.h"
#include "files/IconRepresentation.h"

class PBitmap;
class UIWindowBase;

// Belongs to its window's threads like every cell: drawn and clicked under the window
// lock. The 'fnov' timer runs on the window timer's thread and the editor's done function
// on the window's main thread; both reach the cell only through a record that the cell
// clears under the window lock when it goes, so they do nothing for a deleted cell.
class UIFileName : public UIFileListCell {
public:
    static constexpr int64 kRenameDelay = 250000;
    static constexpr uint32 kRenameTimerCode = 'fnov';

    UIFileName();
    ~UIFileName() override;

    // Opens the inline name editor over the name at once.
    void StartEditing() override;
    // Opens the "Rename Multiple Files" layer for the row's list.
    void RenameMultiple() override;
    // The name editor's done function: renames the file to the text made safe, unless the
    // edit was not accepted, the text is empty or unchanged. Called without the window
    // lock (the handler may ask the user).
    void CommitRename(const PString& text, bool accepted);

    void DetachedFromWindow() override;
    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseWheel(PPoint point, float delta, uint32 modifiers) override;

    // A click armed the rename timer, which has not fired or been removed yet.
    bool IsRenameArmed() const { return fRenameTimer.IsValid(); }
    // Where the name starts inside the cell, as last drawn.
    float TextOffset() const { return fTextOffset; }

private:
    // Shared with a pending timer and an open editor; cell is cleared under the window lock.
    struct Target {
        UIFileName* cell = nullptr; // not owned
    };

    // The editor's rectangle over the name and the name, read under the window lock.
    PRect editorRect() const;
    static void openEditor(UIWindowBase* window, const std::shared_ptr<Target>& target);
    static void commitRename(UIWindowBase* window, const std::shared_ptr<Target>& target, const PString& text,
        bool accepted);
    void removeRenameTimer();
    uint32 nameColor() const;
    void refreshIcon(float rowHeight);

    PString fShownName;
    float fLaidOutWidth = -1;
    float fIconSize = -1;
    float fTextOffset = 0;
    PTimerHandle fRenameTimer;
    PBitmap* fIcon = nullptr; // the content cache's
    IconRepresentation fShownIcon{-1};
    std::shared_ptr<Target> fTarget = std::make_shared<Target>();
    bool fFolderFont = false;
    bool fShownIcons = false;
};
