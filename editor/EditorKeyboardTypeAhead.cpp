// PlimoEditor: type-ahead. Plain typing in a window searches its current list (the best
// match selected), selects every match (left Shift held at the first key), filters the
// list by the Name column (right Shift) or both; a bubble under the Name column shows the
// text, and three seconds without a key end it (the filter stays).
#include "editor/PlimoEditor.h"

#include "browser/UIFileListHeader.h"
#include "core/PTimer.h"
#include "draw/RichText.h"
#include "files/FileHeaders.h"
#include "ui/KeyCodes.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

constexpr int32 kLeftShift = 128;
constexpr int32 kRightShift = 256;
constexpr uint32 kTypeAheadTimer = 'type';
constexpr int32 kPlainBubble = 2;
constexpr int32 kBubbleBelowAnchor = 1;
constexpr int64 kBubbleTime = 1000000;
// The Name column's filter mode "Contains", switched on.
constexpr uint8 kContainsFilter = FileHeaders::kFilterOn | FileHeaders::kFilterBetween;

int32 nameColumn(const UIFileListHeader& header)
{
    const int32 index = header.FindHeadByKind(FileHeaders::kName);
    return index >= 0 ? index : 0;
}

// The text without its last character (a whole UTF-8 sequence).
void removeLastCharacter(PString& text)
{
    int32 length = text.Length();
    if (length == 0)
        return;
    const char* bytes = text.String();
    int32 cut = length - 1;
    while (cut > 0 && (uint8(bytes[cut]) & 0xC0) == 0x80)
        cut--;
    text.RemoveLast(length - cut);
}

const char* modeSuffix(bool filter, bool select)
{
    if (filter && select)
        return " (filter+select)";
    if (filter)
        return " (filter)";
    return select ? " (select)" : " (search)";
}

} // namespace

void PlimoEditor::TypeAhead(TabSet::TabInfo* tab, int32 key, int32 modifiers, int32 typed, const char* mapped)
{
    UIWindowBase* window = Window();
    if (tab == nullptr || window == nullptr)
        return;
    const bool starting = !typeAheadActive;
    if (starting) {
        UIFileListHeader* header = tab->columnHeader;
        if (typed <= 0 || header == nullptr)
            return;
        {
            UIWindowLocker locker(window, false);
            const PRect head = header->HeadFrame(nameColumn(*header));
            typeAheadAnchor = head.CenterBottom();
        }
        typeAheadActive = true;
        typeAheadSelect = (modifiers & kLeftShift) != 0;
        typeAheadFilter = (modifiers & kRightShift) != 0;
        typeAheadText.SetTo(mapped);
    } else {
        if (typed <= 0 && key != kKeyBackspace)
            return;
        if (key == kKeyBackspace)
            removeLastCharacter(typeAheadText);
        else
            typeAheadText.Append(mapped);
    }

    const PString label = RichText::Escape(typeAheadText.String()).Plus(modeSuffix(typeAheadFilter, typeAheadSelect));
    if (!starting && typeAheadLayer != 0)
        window->CloseLayer(typeAheadLayer, true, false);
    typeAheadLayer = window->ShowMessage(typeAheadAnchor, kBubbleBelowAnchor, label, kPlainBubble, true, kBubbleTime);
    typeAheadLastKey = window->Now();
    if (starting)
        startTypeAheadTimer(int64(typeAheadTimeout));
    else if (PTimer* timer = window->Timer())
        timer->Reschedule(kTypeAheadTimer);
    applyTypeAhead(tab);
}

void PlimoEditor::startTypeAheadTimer(int64 delay)
{
    UIWindowBase* window = Window();
    PTimer* timer = window != nullptr ? window->Timer() : nullptr;
    if (timer == nullptr)
        return;
    timer->AddTimer([weak = std::weak_ptr<EditorLiveness>(fLiveness)](int32) {
        typeAheadTimedOut(weak);
        return false;
    }, kTypeAheadTimer, delay, 0, 1, true);
}

void PlimoEditor::applyTypeAhead(TabSet::TabInfo* tab)
{
    if (!typeAheadFilter) {
        if (typeAheadSelect)
            SelectMatching(tab, typeAheadText);
        else
            SelectBestMatch(tab, typeAheadText);
        return;
    }
    {
        UIWindowLocker locker(Window(), false);
        UIFileListHeader* header = tab->columnHeader;
        FileHeaders::FileHeader* name = header != nullptr && header->CountHeads() > 0
            ? header->HeadAt(nameColumn(*header)).header : nullptr;
        if (name == nullptr)
            return;
        name->filterFlags = kContainsFilter;
        name->filterText = typeAheadText;
        header->Invalidate();
    }
    RefreshTabList(tab, false, false);
    if (typeAheadSelect)
        SelectMatching(tab, typeAheadText);
}

void PlimoEditor::EndTypeAhead()
{
    UIWindowBase* window = Window();
    if (window != nullptr) {
        if (PTimer* timer = window->Timer())
            timer->RemoveTimersWithId(kTypeAheadTimer);
    }
    if (!typeAheadActive)
        return;
    typeAheadActive = false;
    if (window != nullptr && typeAheadLayer != 0)
        window->CloseLayer(typeAheadLayer, true, false);
    typeAheadLayer = 0;
}

// On the timer's thread: the end is handed to the window's looper, where the keys that
// would restart it run too; a type-ahead begun again since then has a timer of its own.
void PlimoEditor::typeAheadTimedOut(const std::weak_ptr<EditorLiveness>& weak)
{
    PostToWindow(weak, [](PlimoEditor& editor) {
        UIWindowBase* window = editor.Window();
        if (!editor.typeAheadActive || window == nullptr)
            return;
        // A key came after the countdown it ended began: wait for the rest of its time (its
        // restart may have reached a timer that had already fired).
        const int64 idle = window->Now() - editor.typeAheadLastKey;
        if (idle < int64(editor.typeAheadTimeout)) {
            editor.startTypeAheadTimer(int64(editor.typeAheadTimeout) - idle);
            return;
        }
        editor.EndTypeAhead();
    });
}
