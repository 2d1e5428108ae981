// UIAttributes: six toggle buttons for the attributes read-only, archive, hidden, system,
// encrypted and indexed of the row's file (or of a bound flags word). Read-only changes
// the file's write permission through the file operations handler (with Alt, of the
// selected files of the list); the other attributes do not exist on these file systems:
// their buttons show the entry's state and cannot be pressed.
#pragma once

#include <functional>

#include "files/FileFlags.h"
#include "ui/UIElement.h"

class UIButton;
struct FileInfo;

// Belongs to its window's threads like every element: the buttons' handler runs on the
// mouse job thread, where it calls the file operations handler (whose requests come from
// one window thread at a time).
class UIAttributes : public UIElement {
public:
    using ChangeFunction = std::function<void(int32 bit, bool on)>;
    static constexpr int32 kButtonCount = 6;

    // flags null: the flags of the row's entry. The two flags are kept and change nothing.
    UIAttributes(FileFlags* flags, bool first, bool second, ChangeFunction change);
    UIAttributes(FileFlags ownFlags, bool first);

    // The bound word, else the entry's flags, else the own flags.
    FileFlags Value() const;
    void SetValue(FileFlags flags);

    void SetupAndAddButtons();
    void ChangeFlag(UIButton* button);
    UIButton* ButtonAt(int32 index) const { return fButtons[index]; }
    FileInfo* Entry() const { return fEntry; }

    void AttachedToParent() override;
    void Draw(PBitmap& bitmap, PRect update) override;

private:
    FileFlags& flagsWord();
    void showFlags();
    // Alt: the change for the rows of the list; false when the handler failed.
    void changeRows(const char* change);

    FileInfo* fEntry = nullptr; // not owned: the row's
    FileFlags* fFlags;          // not owned; null for the entry's flags
    FileFlags fOwnFlags = 0;
    bool fFirst;
    bool fSecond;
    ChangeFunction fChange;
    UIButton* fButtons[kButtonCount] = {}; // children
};
