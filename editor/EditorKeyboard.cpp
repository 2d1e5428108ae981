// PlimoEditor: the window's keyboard: command keys (tabs, windows, the row cursor, the
// selection's file operations, undo and redo, opening) and plain typing, which is
// type-ahead (EditorKeyboardTypeAhead.cpp).
#include "editor/PlimoEditor.h"

#include <cstring>

#include "app/NewWindowFrame.h"
#include "browser/UIModernTabs.h"
#include "core/PMessage.h"
#include "draw/FontUTF8.h"
#include "draw/RichText.h"
#include "editor/EditorAppServices.h"
#include "files/ContentCache.h"
#include "files/FileOperationsHandler.h"
#include "files/LogFile.h"
#include "ui/KeyCodes.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

constexpr int32 kShift = 1;
constexpr int32 kCtrl = 2;
constexpr int32 kAlt = 4;
constexpr int32 kKeyF10 = kKeyF1 + 9;

// The first character of the typed text; 0 for none.
int32 typedCharacter(const char* mapped)
{
    const char* cursor = mapped;
    const char* end = mapped + std::strlen(mapped);
    // Empty text is never decoded, and a negative result counts as no text too, so callers only
    // have to compare with 0.
    const int32 code = cursor < end ? DecodeUTF8(&cursor, end) : 0;
    return code > 0 ? code : 0;
}

// Decides whether a key ends type-ahead and runs a command or goes on to TypeAhead. Shift alone
// does not make a command: Shift with a letter still types.
bool isCommandKey(int32 key, int32 modifiers, int32 typed)
{
    if ((modifiers & (kCtrl | kAlt)) != 0)
        return true;
    // These are commands whatever text came with them, so they are tested before the text is. The
    // range test depends on the order of the key codes between kKeyEscape and kKeyDown.
    if (key == kKeyTab || key == 10 || key == kKeyReturn || (key >= kKeyEscape && key <= kKeyDown))
        return true;
    // A key without text, such as F10, is a command. Backspace is the exception, because
    // type-ahead uses it to remove its last character.
    return typed == 0 && key != kKeyBackspace;
}

void keyboardCommand(PlimoEditor* editor, int32 key, int32 modifiers, int32 character, const char* mapped)
{
    editor->KeyboardCommandHandler(key, modifiers, character, mapped);
}

} // namespace

void PlimoEditor::InstallKeyboardCommands()
{
    SetKeyboardCommandFunction(keyboardCommand);
}

void PlimoEditor::KeyboardCommandHandler(int32 key, int32 modifiers, int32 /*character*/, const char* mapped)
{
    if (mapped == nullptr)
        return;
    // The window layer's own character field holds the key code for every key; what the key
    // typed is the mapped text.
    const int32 typed = typedCharacter(mapped);
    const int32 held = modifiers & (kShift | kCtrl | kAlt);
    // A character key whose text came too late to join it: the text follows as a message of
    // its own, which is the one that types.
    if ((held & (kCtrl | kAlt)) == 0 && typed == 0 && key >= kKeySpace && key < kKeyDelete)
        return;
    TabSet::TabInfo* tab = tabStrip != nullptr ? TabAt(tabStrip->CurrentTab()) : nullptr;
    if (!isCommandKey(key, held, typed)) {
        // TypeAhead gets the full modifiers, not the masked ones: it tells left Shift (128) from
        // right Shift (256) by bits that the mask drops. For example, 129 would arrive as 1.
        TypeAhead(tab, key, modifiers, typed, mapped);
        return;
    }
    // Type-ahead ends before the command runs, so its bubble and timer are gone when the command
    // changes tabs or the selection, and the next typed key starts a new text.
    EndTypeAhead();
    runKeyCommand(tab, key, held);
}

void PlimoEditor::runKeyCommand(TabSet::TabInfo* tab, int32 key, int32 held)
{
    UIWindowBase* window = Window();
    switch (key) {
    case kKeyTab:
        if (tabStrip != nullptr && (held == 0 || held == kShift))
            held == 0 ? tabStrip->NextTab() : tabStrip->PreviousTab();
        return;
    case kKeyEscape:
        if (window != nullptr)
            window->CloseTopLayer(true);
        return;
    case kKeyPageUp:
    case kKeyPageDown:
        MoveCursorByPage(tab, key == kKeyPageUp, held);
        return;
    case kKeyUp:
    case kKeyDown:
        // Ctrl alone: the parent folder, or the tab into a new window.
        if ((held & kCtrl) == 0 || held == kCtrl)
            MoveCursorByRow(tab, key == kKeyUp, held);
        return;
    case kKeyLeft:
        if (held == kCtrl)
            GoBack(tab);
        else if ((held & kAlt) != 0 && (held & kCtrl) == 0 && tabStrip != nullptr)
            tabStrip->PreviousTab();
        return;
    case kKeyRight:
        if ((held & kAlt) != 0 && (held & kCtrl) == 0 && tabStrip != nullptr)
            tabStrip->NextTab();
        return;
    case kKeyReturn:
        if (held == 0 || held == kShift || held == kAlt || held == kCtrl || held == (kCtrl | kShift))
            HandleEnter(tab, held);
        return;
    case kKeyDelete:
        DeleteSelection(tab);
        return;
    case kKeyBackspace:
        // Only Ctrl or Alt turns Backspace into a deletion of files. Delete needs no modifier and
        // ignores those held.
        if ((held & (kCtrl | kAlt)) != 0)
            DeleteSelection(tab);
        return;
    case kKeyF10:
        if (held == (kCtrl | kAlt))
            switchLogging();
        else
            saveAllFolderCaches();
        return;
    default:
        break;
    }
    // The modifiers must match exactly, so adding Alt to a Ctrl shortcut runs nothing. The tab may
    // be null in both functions.
    if (held == kCtrl)
        runCtrlLetter(tab, key);
    else if (held == (kCtrl | kShift))
        runCtrlShiftLetter(tab, key);
}

void PlimoEditor::runCtrlLetter(TabSet::TabInfo* tab, int32 key)
{
    UIWindowBase* window = Window();
    switch (key) {
    case 'O':
        fServices.OpenFolderWindow("#drives", NewWindowFrame(WindowFrame()));
        break;
    case 'Q':
        // An answer of 0 is the go-ahead; with any other answer, or without a window to ask in,
        // nothing quits.
        if (window != nullptr
            && window->AskOkCancel("Quit Plimo?",
                   "Are you sure you want to close all windows? The windows will be restored next time.")
                == 0)
            fServices.QuitAllWindows();
        break;
    case 'W':
        if (tab != nullptr)
            CloseTabAt(IndexOfTab(tab), tab, true);
        break;
    case 'N':
        CreateNewFolder(tab);
        break;
    case 'A':
    case 'D':
        SelectAllRows(tab, key == 'A');
        break;
    case 'C':
        CopySelection(tab);
        break;
    case 'X':
        CutSelection(tab);
        break;
    case 'V':
        PasteIntoTab(tab);
        break;
    case 'F':
        ShowFolderTree(treeOpen == 0, true);
        break;
    case 'I':
        HandleShowInfo(tab);
        break;
    case 'L':
        LocateInFolderTree(tab);
        break;
    case 'P':
        HandleEnterPath(kCtrl);
        break;
    case 'Z':
        HandleUndo();
        break;
    case 'Y':
        HandleRedo();
        break;
    case 'T':
        OpenSelectedInNewTabs(tab);
        break;
    default:
        break;
    }
}

void PlimoEditor::runCtrlShiftLetter(TabSet::TabInfo* tab, int32 key)
{
    UIWindowBase* window = Window();
    switch (key) {
    case 'O':
        // With fewer than two tabs nothing happens, since detaching the only one would leave this
        // window empty. The tab is detached before the other window takes it, so two editors never
        // hold it at once.
        if (tab != nullptr && tabs.tabs.Count() >= 2) {
            const PRect frame = NewWindowFrame(WindowFrame());
            DetachTab(tab);
            fServices.OpenTabInNewWindow(tab, frame);
        }
        break;
    case 'Q':
        // Unlike Ctrl+Q, this quits without asking.
        fServices.QuitAllWindows();
        break;
    case 'W':
        if (window != nullptr
            && window->AskOkCancel("Close window?", "Are you sure you want to close this window with multiple tabs?")
                == 0)
            window->PostWhat('_QRQ');
        break;
    case 'T':
        OpenSelectedInNewWindows(tab);
        break;
    default:
        break;
    }
}

void PlimoEditor::switchLogging()
{
    const bool logging = !LoggingEnabled();
    SetLoggingEnabled(logging);
    // The file operations handler keeps a logging switch of its own, so it is given the same new
    // value; otherwise the two could disagree after a toggle.
    if (FileOperationsHandler* operations = fServices.GetFileOperationsHandler())
        operations->SetLogging(logging);
    UIWindowBase* window = Window();
    if (window == nullptr)
        return;
    // The message is read as rich text, so the path is escaped to keep its characters from being
    // taken as markup.
    if (logging)
        window->ShowErrorMessage(PString("Logging enabled into file:\n").Plus(RichText::Escape(LogFilePath().String()).String()));
    else
        window->ShowErrorMessage("Logging disabled");
}

void PlimoEditor::saveAllFolderCaches()
{
    // The message comes before the saving starts. A missing window only drops the message, and the
    // caches are still saved.
    if (UIWindowBase* window = Window())
        window->ShowErrorMessage("Saving all folder caches...");
    if (ContentCache* cache = Cache())
        cache->SaveAll();
}
