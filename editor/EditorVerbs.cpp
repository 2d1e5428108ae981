// The verbs of the file actions menu: the labels of the file types that match the first
// selected item, run on a thread of their own, edited with a right click, removed with the
// small button beside them, and "Add verb..." that makes a verb (and its type) on the spot.
#include <cstring>
#include <memory>

#include "app/PlimoApp.h"
#include "core/AsyncJob.h"
#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "editor/EditorActionsMenuParts.h"
#include "editor/EditorAppServices.h"
#include "files/ContentCache.h"
#include "files/FileActionsAndIcon.h"
#include "files/FileOperationsHandler.h"
#include "ui/widgets/UIButton.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

using actions_menu::CloseMenuOf;
using actions_menu::MenuLayerOf;

constexpr int32 kRemoveIcon = 'clea';
constexpr uint32 kRemoveHighlight = 0xa30000;
constexpr uint32 kCtrl = 2;

bool conditionMet(uint8 condition, int32 count)
{
    if (condition == FileAction::kAnySelection)
        return true;
    if ((condition & FileAction::kAtLeast) != 0)
        return count >= int32(condition & ~FileAction::kAtLeast);
    return count == int32(condition);
}

// What a verb entry's handlers need once the build is over; the selection stays the
// menu layer's.
struct VerbEntry {
    PlimoEditor* editor = nullptr;
    TabSet::TabInfo* tab = nullptr;
    TObjectList<FilenameAndInfo*>* selection = nullptr;
    bool folderItself = false;
    UIElement* menu = nullptr;
    FileFlags firstFlags = 0;
    PString label;
};

void showInfo(PlimoEditor* editor, const char* text)
{
    if (UIWindowBase* window = editor->Window())
        window->ShowInfoMessage(PString(text));
}

// The selection as the verb's thread takes it: paths with copies of their entries.
struct VerbRun {
    std::vector<FileInfo> entries;
    TObjectList<FilenameAndInfo*> items{true};
};

std::shared_ptr<VerbRun> verbRunOf(const VerbEntry& verb)
{
    auto run = std::make_shared<VerbRun>();
    run->entries.reserve(size_t(verb.selection->Count()));
    for (const FilenameAndInfo* item : *verb.selection) {
        // The tab's own folder has no entry in its listing (one of its rows may share its name).
        const FileInfo* entry = verb.folderItself ? nullptr : actions_menu::EntryOf(verb.tab, *item);
        run->entries.push_back(entry != nullptr ? *entry : FileInfo{});
        if (entry == nullptr)
            run->entries.back().flags = verb.folderItself ? verb.firstFlags : 0;
    }
    for (int32 i = 0; i < verb.selection->Count(); i++)
        run->items.Add(new FilenameAndInfo{verb.selection->ItemAt(i)->path, &run->entries[size_t(i)]});
    return run;
}

// The window stays free while the verb runs; the menu closes when it is done, unless the
// user closed it already.
void runVerb(const VerbEntry& verb, UIButton* button)
{
    PlimoEditor* editor = verb.editor;
    ContentCache* cache = editor->Cache();
    FileOperationsHandler* operations = editor->Services().GetFileOperationsHandler();
    if (cache == nullptr || operations == nullptr)
        return;
    const int32 menuLayer = MenuLayerOf(button);
    std::weak_ptr<EditorLiveness> liveness = editor->Liveness();
    std::shared_ptr<VerbRun> run = verbRunOf(verb);
    const PString label = verb.label;
    // An action that asks to see its command line first asks in the editor's window.
    auto confirm = [liveness](PString& commandLine) {
        return PlimoEditor::AskEditCommandLine(liveness, commandLine);
    };
    RunAsyncJob([liveness, run, label, cache, operations, menuLayer, confirm] {
        operations->ExecuteVerbFor(run->items, label.String(), *cache, confirm);
        actions_menu::PostToLiveEditor(liveness, [menuLayer](PlimoEditor& editor) {
            UIWindowBase* window = editor.Window();
            if (window != nullptr && menuLayer != 0 && window->HasLayer(menuLayer))
                window->CloseLayer(menuLayer, true, true);
        });
    });
}

// Rebuilds the menu in place while its layer is still open (it owns the selection).
void rebuildMenu(const VerbEntry& verb, int32 menuLayer)
{
    UIWindowBase* window = verb.editor->Window();
    if (window == nullptr || menuLayer == 0 || !window->HasLayer(menuLayer))
        return;
    verb.editor->PrepareFileInfoActionsMenu(verb.tab, verb.selection, verb.folderItself, verb.menu);
}

void openActionEditor(const VerbEntry& verb, UIButton* button, FileActionsAndIcon* type, FileAction* action,
    bool rebuildAfter)
{
    PlimoEditor* editor = verb.editor;
    UIWindowBase* window = button->Window();
    UIElement* actionEditor = editor->Services().PrepareEditActionElement(action);
    if (window == nullptr || actionEditor == nullptr) {
        delete actionEditor;
        return;
    }
    const int32 menuLayer = MenuLayerOf(button);
    const PPoint at = button->MouseDownPoint();
    const layer_id layer = window->OpenStandardModalLayer(PRect(at.x, at.y, at.x, at.y), SIDE_RIGHT, actionEditor,
        nullptr, MODAL_NO_BUTTONS, 0, nullptr, true);
    if (layer == 0)
        return;
    window->SetLayerCallback(layer, [verb, type, action, rebuildAfter, menuLayer](layer_id) {
        verb.editor->Services().FileTypeActionChanged(type, action);
        if (rebuildAfter)
            rebuildMenu(verb, menuLayer);
    });
}

void editVerb(const VerbEntry& verb, UIButton* button)
{
    if (verb.selection->Count() > 1) {
        showInfo(verb.editor,
            "Editing a verb is not possible for multiple selection:\nthe same verb could mean a different action for "
            "different file types.");
        return;
    }
    ContentCache* cache = verb.editor->Cache();
    FileActionsAndIcon* type = nullptr;
    FileAction* action = nullptr;
    if (cache != nullptr) {
        std::lock_guard<std::recursive_mutex> types(cache->FileTypesLock());
        action = cache->FindAction(verb.selection->First()->path.String(), verb.firstFlags, verb.label.String(), &type);
    }
    if (action == nullptr) {
        showInfo(verb.editor, "Verb not found(?)");
        return;
    }
    openActionEditor(verb, button, type, action, false);
}

void removeVerb(const VerbEntry& verb, UIButton* button)
{
    ContentCache* cache = verb.editor->Cache();
    UIWindowBase* window = button->Window();
    if (cache == nullptr || window == nullptr)
        return;
    const char* path = verb.selection->First()->path.String();
    {
        std::lock_guard<std::recursive_mutex> types(cache->FileTypesLock());
        if (cache->FindAction(path, verb.firstFlags, verb.label.String()) == nullptr)
            return;
    }
    if (window->AskOkCancel("Delete verb?", "Are you sure you want to delete this verb? This cannot be undone.") != 0)
        return;
    FileActionsAndIcon* type = nullptr;
    FileAction* action = nullptr;
    {
        // Looked up again: the types may have changed while the question was open.
        std::lock_guard<std::recursive_mutex> types(cache->FileTypesLock());
        action = cache->FindAction(path, verb.firstFlags, verb.label.String(), &type);
        if (action == nullptr)
            return;
        for (auto it = type->actions.begin(); it != type->actions.end(); ++it) {
            if (it->get() == action) {
                type->actions.erase(it);
                break;
            }
        }
        cache->FileTypesChanged();
    }
    verb.editor->Services().FileTypeActionRemoved(type, action);
    rebuildMenu(verb, MenuLayerOf(button));
}

// The type "Add verb..." adds to: with Ctrl the type of this very path, else the least
// specific type that matches, else a new type of the extension. Under the types lock.
FileActionsAndIcon* typeForNewVerb(ContentCache& cache, const PString& path, const FileInfo* entry, FileFlags flags,
    bool ownType)
{
    const bool folder = (flags & kFileFolder) != 0;
    auto type = std::make_unique<FileActionsAndIcon>();
    if (ownType) {
        if (FileActionsAndIcon* found = cache.FindFileTypeByMasks(path.String()))
            return found;
        type->SetMasks(path);
        type->description = entry != nullptr && entry->type[0] != 0 ? PString(entry->type) : PString("Specific file/folder");
    } else {
        std::vector<FileActionsAndIcon*> matching;
        cache.GetActions(path.String(), flags, matching);
        if (!matching.empty())
            return matching.back();
        const PString leaf = path.LeafName();
        const char* dot = strrchr(leaf.String(), '.');
        const PString extension(dot != nullptr ? dot + 1 : "");
        if (extension.IsEmpty()) {
            type->SetMasks(PString("*"));
            type->description = folder ? "Any folder" : "Any file";
        } else {
            type->SetMasks(PString::Format("*.%s", extension.String()));
            type->description = PString::Format("%s %s", extension.String(), folder ? "folder" : "file");
        }
    }
    // A type for one path holds for that folder or that file alone; a type by extension
    // for folders only, or for any entry.
    const uint32 folderBit = folder ? uint32(kFileFolder) : 0u;
    type->attributeMask = ownType ? uint32(kFileFolder) : folderBit;
    type->attributeValues = folderBit;
    type->icon = IconRepresentation(IconRepresentation::kShellIcon, 0, type->masks.String());
    FileActionsAndIcon* made = type.get();
    cache.AddFileType(std::move(type));
    return made;
}

void addVerb(const VerbEntry& verb, UIButton* button)
{
    ContentCache* cache = verb.editor->Cache();
    if (cache == nullptr)
        return;
    const FilenameAndInfo* item = verb.selection->First();
    const FileInfo* entry = verb.folderItself ? nullptr : actions_menu::EntryOf(verb.tab, *item);
    const bool ownType = (button->LastModifiers() & kCtrl) != 0;
    FileActionsAndIcon* type = nullptr;
    FileAction* action = nullptr;
    {
        std::lock_guard<std::recursive_mutex> types(cache->FileTypesLock());
        type = typeForNewVerb(*cache, item->path, entry, verb.firstFlags, ownType);
        type->enabled = true;
        auto made = std::make_unique<FileAction>();
        made->label = "New verb";
        made->arguments = "{file}";
        action = made.get();
        type->actions.push_back(std::move(made));
        cache->FileTypesChanged();
    }
    verb.editor->Services().FileTypeActionAdded(type, action);
    openActionEditor(verb, button, type, action, true);
}

void pressVerb(const VerbEntry& verb, UIButton* button)
{
    if (button->LastButtons() == 1)
        runVerb(verb, button);
    else
        editVerb(verb, button);
}

UIElement* verbEntry(const VerbEntry& verb, bool desktopOpen, int32 count)
{
    PString help;
    if (desktopOpen)
        help = "Open with the desktop's application for this kind of file (xdg-open)";
    else if (count == 1)
        help = PString::Format("%s\nRight-click to edit the verb.", verb.label.String());
    else
        help = verb.label;
    UIButton* button = actions_menu::MakeEntry(RichText::Escape(verb.label.String()).String(), help.String(), nullptr,
        [verb](UIButton* pressed) { pressVerb(verb, pressed); });
    if (count != 1 || desktopOpen)
        return button;
    auto* group = new UIElement(1, "verb", 0, 0);
    group->SetSpacing(0);
    group->AddChild(button);
    const int32 size = int32(FontManager::Get()->LineHeight(nullptr, nullptr) * 0.7f);
    auto* remove = new UIButton("Remove", nullptr);
    remove->SetIconButton(kRemoveIcon, kRemoveIcon, true, "Delete verb", size, 1.0f, 0, 0);
    remove->SetRoundHighlight(kRemoveHighlight, size / 2, false);
    remove->SetHandler([verb](UIButton* pressed) {
        const VerbEntry copy = verb;
        removeVerb(copy, pressed);
    });
    group->AddChild(remove);
    return group;
}

} // namespace

namespace actions_menu {

void CollectVerbs(ActionsMenuBuild& build)
{
    ContentCache* cache = build.editor->Cache();
    if (cache == nullptr || build.Count() == 0)
        return;
    std::lock_guard<std::recursive_mutex> typesLock(cache->FileTypesLock());
    std::vector<FileActionsAndIcon*> types;
    cache->GetActions(build.selection->First()->path.String(), build.firstFlags, types);
    for (FileActionsAndIcon* type : types) {
        for (const std::unique_ptr<FileAction>& action : type->actions) {
            if (!conditionMet(action->selectionCondition, build.Count()))
                continue;
            bool listed = false;
            for (const PString& label : build.verbs)
                listed = listed || label.EqualsString(action->label);
            if (!listed)
                build.verbs.push_back(action->label);
        }
    }
    for (const PString& label : build.verbs)
        if (label.EqualsIgnoreCase(PString("Open")))
            build.openHandled = true;
}

void AddVerbSection(ActionsMenuBuild& build)
{
    const bool desktopOpen = !build.openHandled;
    if (desktopOpen)
        build.verbs.push_back(PString("Open"));
    const bool addVerbEntry = build.editor->Services().Preferences().addVerbMenuItem != 0 && build.Count() == 1;
    if (build.verbs.empty() && !addVerbEntry)
        return;
    AddSeparator(build.menu);
    VerbEntry verb{build.editor, build.tab, build.selection, build.folderItself, build.menu, build.firstFlags, {}};
    for (const PString& label : build.verbs) {
        if (label.StartsWith("#") || label.StartsWith("Drop"))
            continue;
        verb.label = label;
        build.menu->AddChild(verbEntry(verb, desktopOpen && label.EqualsIgnoreCase(PString("Open")), build.Count()));
    }
    if (!addVerbEntry)
        return;
    verb.label = PString();
    AddEntry(build.menu, "Add verb...",
        "Select to add a new verb to the file type (file name extension).\n\n[b]Ctrl-click[/b] to add a verb to this "
        "particular file.",
        nullptr, [verb](UIButton* button) { addVerb(verb, button); });
}

} // namespace actions_menu
