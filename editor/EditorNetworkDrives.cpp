// The file actions menu of the "#drives" tab: listing the drives again, mapping a network
// drive by "gio mount" in the user's terminal (gio asks for any password itself; the
// program never sees it) and disconnecting one by "gio mount -u". The list follows once
// the terminal or gio has ended.
#include <memory>
#include <string>

#include "core/AsyncJob.h"
#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "editor/EditorActionsMenuParts.h"
#include "files/Drives.h"
#include "platform/ProcessSpawn.h"
#include "platform/Terminal.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UIWindowBase.h"

namespace {

using actions_menu::AddEntry;
using actions_menu::CloseMenuOf;

constexpr uint32 kAddressFieldOptions = 195;
constexpr float kAddressFieldWidth = 30;

void showInfo(PlimoEditor* editor, const char* text)
{
    if (UIWindowBase* window = editor->Window())
        window->ShowInfoMessage(PString(text));
}

// Lists the tab again on its window's thread, while the editor and the tab are there.
void relistLater(const std::weak_ptr<EditorLiveness>& liveness, TabSet::TabInfo* tab, const char* failure)
{
    const PString message(failure != nullptr ? failure : "");
    actions_menu::PostToLiveEditor(liveness, [tab, message](PlimoEditor& editor) {
        if (!message.IsEmpty())
            showInfo(&editor, message.String());
        if (editor.IndexOfTab(tab) >= 0)
            editor.RefreshTabList(tab, true, true);
    });
}

// "gio mount ADDRESS" in the terminal: the address is one argument, and one that begins
// with '-' would be read as an option.
void mapDrive(PlimoEditor* editor, TabSet::TabInfo* tab, const PString& typed)
{
    const PString address = typed.TrimLeft().TrimRight();
    if (address.IsEmpty())
        return;
    if (address.StartsWith("-")) {
        showInfo(editor, "A network address cannot begin with '-'.");
        return;
    }
    const std::string terminal = platform::FindTerminal();
    platform::SpawnRequest request;
    request.program = terminal;
    request.arguments = {terminal, "-e", "gio", "mount", address.String()};
    std::unique_ptr<platform::SpawnedProcess> process;
    std::weak_ptr<EditorLiveness> liveness = editor->Liveness();
    if (terminal.empty()
        || platform::SpawnProcess(request, &process, [liveness, tab](int) { relistLater(liveness, tab, nullptr); })
            != 0) {
        showInfo(editor, "Could not map the network drive.");
    }
}

void openMapLayer(PlimoEditor* editor, TabSet::TabInfo* tab)
{
    UIWindowBase* window = editor->Window();
    if (window == nullptr)
        return;
    auto* content = new UIElement(2, "map_network_drive", 0, 0);
    auto* field = new UITextControl(UIScale(kAddressFieldWidth), "Address:", -1, kAddressFieldOptions);
    content->AddChild(field);
    content->AddChild(new UILabel("for example smb://server/share", false));
    window->OpenStandardModalLayer2(content, "Map network drive", 1 | 2, 0,
        [editor, tab, field] { mapDrive(editor, tab, field->Text()); });
}

// Off the window's thread: gio may wait for a slow server.
void disconnectDrive(PlimoEditor* editor, TabSet::TabInfo* tab, const PString& mountPoint)
{
    std::weak_ptr<EditorLiveness> liveness = editor->Liveness();
    RunAsyncJob([liveness, tab, mountPoint] {
        platform::SpawnRequest request;
        request.program = "gio";
        request.arguments = {"gio", "mount", "-u", mountPoint.String()};
        std::unique_ptr<platform::SpawnedProcess> process;
        bool done = platform::SpawnProcess(request, &process) == 0;
        done = done && process->WaitForExit(-1) && process->ExitStatus() == 0;
        relistLater(liveness, tab, done ? nullptr : "Could not disconnect the network drive.");
    });
}

void openDisconnectLayer(PlimoEditor* editor, TabSet::TabInfo* tab)
{
    UIWindowBase* window = editor->Window();
    if (window == nullptr)
        return;
    TArray<FileInfo> shares;
    GetNetworkDrives(shares, nullptr);
    if (shares.IsEmpty()) {
        showInfo(editor, "No network drive is connected.");
        return;
    }
    auto* content = new UIElement(2, "disconnect_network_drive", 0, 0);
    content->SetSpacing(0);
    for (const FileInfo& share : shares) {
        const PString mountPoint(share.RootPath());
        const PString label = PString::Format("%s  [c:808080]%s[/c]", RichText::Escape(share.name).String(),
            RichText::Escape(mountPoint.String()).String());
        AddEntry(content, label.String(), mountPoint.String(), nullptr, [editor, tab, mountPoint](UIButton* button) {
            CloseMenuOf(button);
            disconnectDrive(editor, tab, mountPoint);
        });
    }
    window->OpenStandardModalLayer2(content, "Disconnect network drive", 2, 0, nullptr, true);
}

} // namespace

namespace actions_menu {

void AddDrivesSection(ActionsMenuBuild& build)
{
    PlimoEditor* editor = build.editor;
    TabSet::TabInfo* tab = build.tab;
    AddEntry(build.menu, "Refresh", "Rescans all available local and network drives", nullptr,
        [editor, tab](UIButton* button) {
            editor->RefreshTabList(tab, true, true);
            CloseMenuOf(button);
        });
    AddEntry(build.menu, "Map network drive", "Map network drive", nullptr, [editor, tab](UIButton* button) {
        CloseMenuOf(button);
        openMapLayer(editor, tab);
    });
    AddEntry(build.menu, "Disconnect network drive", "Disconnect network drive", nullptr,
        [editor, tab](UIButton* button) {
            CloseMenuOf(button);
            openDisconnectLayer(editor, tab);
        });
}

} // namespace actions_menu
