// The verb editor: label, program, command line, working folder, options and the number
// of selected files of one verb, written into the verb at once. The command line is kept
// as typed; running a verb splits it into arguments.
#include <memory>

#include "app/PlimoApp.h"
#include "app/SettingsFileDialog.h"
#include "draw/FontManager.h"
#include "files/FileAction.h"
#include "files/DataRoot.h"
#include "ui/values/UIUniversalControllerT.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIFilePanel.h"
#include "ui/widgets/UILabelGroup.h"
#include "ui/widgets/UIPopUp.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Builds the form that edits one FileAction in place: fields, check boxes and the pop-up write
// through pointers into the action as the user changes them, so the action must outlive them and
// there is no step that applies or cancels. PrepareEditActionElement assembles the rows. Handlers
// that reach several controls share one VerbControls, and its alive flag is cleared when the
// editor is detached, because a file dialog or menu may finish after that.
constexpr uint32 kTextFieldFlags = 195;
constexpr float kTextFieldWidth = 200;
constexpr uint32 kHoverToken = 0xa30000;
constexpr const char* kExecutableHelp = "Select executable file to run for this verb";
// Stored in the action's workingFolder in place of a path to mean the program's own folder. Empty
// text means the input file's folder, and any other text is a custom path.
constexpr const char* kExecutableLocation = "X";

using SelectionController = UIUniversalControllerT<unsigned char>;

// The controls the handlers reach; shared by them, alive while the editor is.
struct VerbControls {
    // Not owned; the handlers write their results straight into it.
    FileAction* action;
    UITextControl* command = nullptr;
    UITextControl* folder = nullptr;
    UIButton* fileLocation = nullptr;
    UIButton* executableLocation = nullptr;
    UIButton* customLocation = nullptr;
    // Shared with the file dialogs, which may outlast the editor; the editor's detach handler sets
    // it to false.
    ElementAlive alive = NewElementAlive();
};

UIElement* newGroup(int32 kind)
{
    // Callers pass kind 2 for a column and kind 1 for a row.
    auto* group = new UIElement(kind, "group", 0, 0);
    group->SetSpacing(UIScale(0.25f));
    return group;
}

UITextControl* newTextField(const PString& text, const char* help, PString* target)
{
    auto* field = new UITextControl(kTextFieldWidth, kTextFieldFlags);
    // The starting text goes in before the typing handler is attached, so filling the field cannot
    // write to the target.
    field->SetText(text.String());
    field->SetHelpText(help);
    // A null target leaves the field without a handler, for a caller that attaches its own.
    if (target != nullptr)
        field->SetTypingHandler([target](UITextControl* changed) { *target = changed->Text(); });
    return field;
}

UIButton* newIconButton(int32 icon, const char* help, float scale, UIButtonHandler handler)
{
    const float line = FontManager::Get()->LineHeight(nullptr, nullptr);
    auto* button = new UIButton("", std::move(handler));
    // The text's line height sets the button's size and half of it the highlight's rounding, both
    // cut to whole numbers: a line height of 17 gives 17 and 8.
    button->SetIconButton(icon, icon, true, help, int32(line), scale, 0, 0);
    button->SetRoundHighlight(kHoverToken, int32(line / 2), false);
    button->SetFaceColor(0);
    return button;
}

UIButton* newRadio(const char* label, const char* help, UIButtonHandler handler)
{
    // The last argument tells a radio button (true) from a check box (false, as in newOption).
    // Nothing here links the radios to each other; setWorkingFolder switches the others off.
    auto* radio = new UIButton(label, std::move(handler), true);
    radio->SetHelpText(help);
    return radio;
}

UIButton* newOption(const char* label, const char* help, bool* option)
{
    // The handler keeps the bare pointer, so the bool must live as long as the box.
    auto* box = new UIButton(label, [option](UIButton* changed) { *option = changed->Value() != 0; }, false);
    box->SetHelpText(help);
    box->SetValueQuietly(*option ? 1 : 0);
    return box;
}

// The program becomes the verb's command, and its folder where the next dialog starts.
void takeProgram(VerbControls& controls, const PString& path)
{
    // The action is set directly, so it is right whether or not SetText runs the field's typing
    // handler.
    controls.action->command = path;
    controls.command->SetText(path.String());
    if (PlimoApp* app = PlimoApp::Current())
        app->Preferences().lastExecutableFolder = path.ParentPath();
}

void setWorkingFolder(VerbControls& controls, const char* folder, UIButton* chosen)
{
    // The folder is "" for the file's location, kExecutableLocation, or a custom path, and must
    // match the chosen radio, which is one of the three below.
    controls.action->workingFolder = folder;
    const bool custom = chosen == controls.customLocation;
    // The radios change before the field is cleared. The field's typing handler writes to the
    // action only while the custom radio is on, so clearing the text cannot replace the value just
    // stored.
    for (UIButton* radio : {controls.fileLocation, controls.executableLocation, controls.customLocation})
        radio->SetValueQuietly(radio == chosen ? 1 : 0);
    if (!custom)
        controls.folder->SetText("");
    controls.folder->SetEnabled(custom);
}

void openProgramDialog(const std::shared_ptr<VerbControls>& controls, UIWindowBase* window)
{
    PlimoApp* app = PlimoApp::Current();
    if (app == nullptr)
        return;
    // A reference into the preferences: the fallback root assigned below is remembered there too,
    // not just used for this dialog.
    PString& folder = app->Preferences().lastExecutableFolder;
    if (folder.IsEmpty())
        folder = DataRoot().PathRoot();
    SettingsFileDialog dialog;
    dialog.folder = folder;
    dialog.title = "Select executable";
    // Programs here have no extension of their own.
    dialog.fileTypes = "All Files:*.*";
    // The callback holds a share of the controls, so the structure still exists when the dialog
    // answers, and the alive flag goes along to tell whether the editor does.
    OpenSettingsFileDialog(dialog, window, controls->alive,
        [controls](const PString& path) { takeProgram(*controls, path); });
}

void openProgramsMenu(const std::shared_ptr<VerbControls>& controls, UIButton* button)
{
    PlimoApp* app = PlimoApp::Current();
    UIWindowBase* window = button->Window();
    if (app == nullptr || window == nullptr)
        return;
    UIPopUp menu;
    app->FillExecutablesMenu(&menu);
    // The menu opens at the button's lower left corner.
    const PRect frame = button->Frame();
    UIMenuItem* chosen = menu.Go(PPoint(frame.left, frame.bottom), window, button);
    // The window is locked only once the menu has returned, and the alive flag is tested under
    // that lock, since the editor may have been detached while the menu was open.
    UIWindowLocker locker(window);
    if (chosen != nullptr && controls->alive->load()) {
        // The item belongs to the local menu, so its path is copied out; an item with an empty
        // path changes nothing.
        const PString path = chosen->Value().StringValue();
        if (!path.IsEmpty())
            takeProgram(*controls, path);
    }
    button->SetValue(0);
}

UIElement* workingFolderControls(const std::shared_ptr<VerbControls>& controls)
{
    FileAction* action = controls->action;
    // The radio and field handlers below capture this bare pointer. Shares are held by the icon
    // buttons' handlers and by the editor's detach handler.
    VerbControls* c = controls.get();
    c->fileLocation = newRadio("File location", "The 'current' folder will be set to the folder of the input file.",
        [c](UIButton* radio) { setWorkingFolder(*c, "", radio); });
    c->executableLocation = newRadio("Executable location",
        "The 'current' folder will be set to the executable folder.",
        [c](UIButton* radio) { setWorkingFolder(*c, kExecutableLocation, radio); });
    c->customLocation = newRadio("Custom location:", "The 'current' folder will be a custom location.",
        [c](UIButton* radio) { setWorkingFolder(*c, c->folder->Text().String(), radio); });
    // The stored text picks the first choice: "" selects the file location, "X" the executable
    // location, and "/srv/work" the custom location with that path shown in the field.
    const bool executable = action->workingFolder.Equals(kExecutableLocation);
    const bool custom = !action->workingFolder.IsEmpty() && !executable;
    c->folder = newTextField(custom ? action->workingFolder : PString(), "The current folder when running the executable",
        nullptr);
    // Typing counts only while the custom radio is on; otherwise it would overwrite the empty text
    // or marker that stands for another choice.
    c->folder->SetTypingHandler([c](UITextControl* field) {
        if (c->customLocation->Value() != 0)
            c->action->workingFolder = field->Text();
    });
    c->folder->SetEnabled(custom);
    UIButton* initial = custom ? c->customLocation : executable ? c->executableLocation : c->fileLocation;
    for (UIButton* radio : {c->fileLocation, c->executableLocation, c->customLocation})
        radio->SetValueQuietly(radio == initial ? 1 : 0);

    UIButton* openFolder = newIconButton('fold', "Select folder to be the 'current' folder when the executable runs", 1.0f,
        [controls](UIButton* button) {
            SettingsFileDialog dialog;
            dialog.mode = UIFilePanel::MODE_FOLDER;
            dialog.title = "Select folder";
            dialog.fileTypes = "All Files:*.*";
            OpenSettingsFileDialog(dialog, button->Window(), controls->alive, [controls](const PString& path) {
                // The custom radio may still be off here, when the typing handler ignores the new
                // text. The call below therefore stores the path itself, and also selects the
                // custom radio and enables the field.
                controls->folder->SetText(path.String());
                setWorkingFolder(*controls, path.String(), controls->customLocation);
            });
        });
    UIElement* column = newGroup(2);
    column->AddChild(c->fileLocation);
    column->AddChild(c->executableLocation);
    UIElement* customRow = newGroup(1);
    customRow->AddChild(c->customLocation);
    customRow->AddChild(openFolder);
    customRow->AddChild(c->folder);
    column->AddChild(customRow);
    return column;
}

UIElement* optionControls(FileAction* action)
{
    UIElement* column = newGroup(2);
    const float gap = UIScale(0.5f);
    UIElement* first = newGroup(1);
    // Wider than the spacing newGroup sets, to keep neighbouring boxes apart.
    first->SetSpacing(gap);
    first->AddChild(newOption("Run as elevated", "Run the application with administrator priviledges", &action->runElevated));
    first->AddChild(newOption("Edit command line", "Edit command line before running the application.",
        &action->editCommandLine));
    UIElement* second = newGroup(1);
    second->SetSpacing(gap);
    second->AddChild(newOption("Hide windows", "Hide the application windows", &action->hideWindows));
    second->AddChild(newOption("Hide command window for CLI",
        "Hide the command window when executing command line applications", &action->hideCommandWindow));
    column->AddChild(first);
    column->AddChild(second);
    return column;
}

UIElement* selectionControl(FileAction* action)
{
    auto* choice = new SelectionController(UIChoiceController::MODE_ONE_VALUE, UIChoiceController::CHOICE_POP_UP);
    // A plain number asks for exactly that many files, and 128 added to it means at least that
    // many: 130 is 128 + 2, at least two. 0 sets no condition.
    const std::pair<const char*, unsigned char> choices[] = {{"Any number of selected files", 0},
        {"Exactly 1 selected file", 1}, {"Exactly 2 selected files", 2}, {"Exactly 3 selected files", 3},
        {"At least 1 selected file", 129}, {"At least 2 selected files", 130}, {"At least 3 selected files", 131}};
    for (const auto& [text, value] : choices)
        choice->AddChoice(text, value);
    // The stored condition is shown before the change handler is attached, so opening the editor
    // does not write to the action.
    choice->SetValueSilently(action->selectionCondition);
    choice->SetHelpText("Specify if this action should be displayed for a certain\nnumber of selected files.\n"
                        "E.g. file comparison needs exactly 2 selected files,\n"
                        "but should not be displayed for 1 or more than 2 selected files.");
    choice->SetChangeHandler(
        [action](SelectionController* changed, bool) { action->selectionCondition = changed->Value(); });
    return choice;
}

} // namespace

UIElement* PlimoApp::PrepareEditActionElement(FileAction* action)
{
    auto controls = std::make_shared<VerbControls>();
    // Must be set before workingFolderControls runs, which reads the action through the controls.
    controls->action = action;
    float labelWidth = 0, height = 0;
    // One label's width plus a margin of 20 serves every row, so the controls line up: a text 90
    // wide gives a label column of 110. A longer label added later should be measured here.
    FontManager::Get()->TextWidth("Command label:", &labelWidth, &height, nullptr);
    labelWidth += 20;
    auto row = [labelWidth](const char* label, UIElement* child) {
        return new UILabelGroup(label, labelWidth, child, 0, nullptr, UILabelGroup::kLabelColor);
    };
    auto* editor = new UIElement(2, "verb_editor", 0, 0);
    // The dialogs and the menu apply nothing once the editor has gone.
    editor->SetDetachHandler([controls](UIElement*) { controls->alive->store(false); });

    editor->AddChild(row("Command label:",
        newTextField(action->label,
            "The label that should be displayed in the context menu.\nLabels beginning with '#' will not be "
            "displayed.\n\n[b]Special label used for file drops[/b]\n\n'Drop' or 'Drop *': when any file is "
            "dropped\n'Drop *.ext;*.ext2...': use for dropping a certain file mask,\n    e.g. set up different "
            "actions for dropping different file types.\n\nFor multiple drop verbs the most specific one will be "
            "used.\nLeave 'Executable' empty.",
            &action->label)));

    // Kept in the controls as well as in the row, because takeProgram shows a program picked from
    // the dialog or the menu in this field.
    controls->command = newTextField(action->command,
        "The executable to run, or one of the desktop's verbs: [b]open[/b], [b]edit[/b] or [b]print[/b]\nEach opens "
        "the file with the desktop's application for its kind (xdg-open FILE);\nwith these verbs the 'run as "
        "elevated' option is ignored.",
        &action->command);
    UIElement* program = newGroup(1);
    program->AddChild(newIconButton('fold', kExecutableHelp, 1.0f,
        [controls](UIButton* button) { openProgramDialog(controls, button->Window()); }));
    program->AddChild(
        newIconButton('menu', kExecutableHelp, 0.7f, [controls](UIButton* button) { openProgramsMenu(controls, button); }));
    program->AddChild(controls->command);
    editor->AddChild(row("Executable:", program));

    editor->AddChild(row("Command line:",
        newTextField(action->arguments,
            "The command line. Use [b]{file}[/b] or [b]{files}[/b] to pass the selected files to the executable.\n"
            "[b]Important:[/b] when using [b]{file}[/b], the executable is run once for each file!\nUsing "
            "[b]{files}[/b] will pass all files to the executable command line, e.g.:\n\"c:\\path\\to\\file\" "
            "\"c:\\path\\to\\another\\file\" \n\nWhen processing a single file, there are other tags you can use:\n"
            "[b]{filenoext}[/b]: the filename with full path but without file extension\n[b]{filepath}[/b]: the path "
            "of the filename\n[b]{filename}[/b]: the file name without the path\n[b]{filenamenoext}[/b]: the file "
            "name without path and extension",
            &action->arguments)));
    editor->AddChild(row("Current folder:", workingFolderControls(controls)));
    editor->AddChild(row("Options:", optionControls(action)));
    editor->AddChild(row("Apply to:", selectionControl(action)));
    return editor;
}
