// The file type editor and the verb editor on a test window with the scripted mouse: the
// attribute conditions menu, masks written at every keystroke, the working folder choices,
// the selection count, and programs picked through the dialog and the programs menu.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/PlimoApp.h"
#include "files/ContentCache.h"
#include "files/FileActionsAndIcon.h"
#include "tests/app/AppRuns.h"
#include "tests/app/SettingsPageWindow.h"
#include "tests/support/WaitUntil.h"
#include "tests/ui/ScriptedFileDialogs.h"
#include "ui/values/UIChoiceController.h"
#include "ui/widgets/UIPopUp.h"
#include "ui/window/UIWindowGuards.h"

namespace {

using Texts = std::vector<std::string>;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class FileTypeEditorsTests : public AppRuns {};

// The marked items of the menu the pop-up offered, by label.
Texts markedItems(ChoosingWindow* window, UIMenuField* popUp, SettingsPageWindow& page)
{
    Texts marked;
    // The window calls this with the menu when the click below opens it, so the marks are read
    // while the menu is offered.
    window->chooser = [&marked](UIPopUp* menu) -> UIMenuItem* {
        for (int32 i = 0; i < menu->CountItems(); i++) {
            if (menu->ItemAt(i)->IsMarked())
                marked.push_back(menu->ItemAt(i)->Label());
        }
        // Null chooses nothing, so reading the marks leaves the file type as it was.
        return nullptr;
    };
    page.click(popUp);
    return marked;
}

// The menu, the button's label and the two bit fields must agree after each choice.
TEST_F(FileTypeEditorsTests, AttributeConditionsFollowTheMenuChoices)
{
    run([](PlimoApp& app, PApplication&) {
        FileActionsAndIcon type;
        type.SetMasks(PString("*.txt"));
        SettingsPageWindow w;
        UIElement* editor = w.place(app.PrepareEditFileTypeElement(&type));
        auto* flags = RowControl<UIMenuField>(editor, "File flags:");
        ASSERT_NE(flags, nullptr);
        EXPECT_STREQ(flags->Label(), "Select");
        // A new type sets no condition, so the first item of all nine attributes is marked and the
        // button shows only "Select".
        EXPECT_EQ(markedItems(w.window, flags, w),
            (Texts{"Ignore 'Archive' flag", "Ignore 'Read-Only' flag", "Ignore 'Hidden' flag", "Ignore 'System' flag",
                "Ignore 'Folder' flag", "Ignore 'Drive' flag", "Ignore 'Symbolic Link' flag",
                "Ignore 'Compressed' flag", "Ignore 'Encrypted' flag"}));
        // Each attribute has three items and a separator: Hidden's are 8 to 10, Folder's 16 to 18.
        struct Step {
            // The item's index in the whole menu, with separators counted: attribute n, from 0,
            // starts at 4 * n.
            int32 item;
            uint32 mask, values;
        };
        // The mask says which attributes are tested, the values what they must be. Item 17 wants
        // Folder set: both become 0x1. Item 10 wants Hidden cleared: the mask gains 0x2 and the
        // values stay. Item 16 ignores Folder again and takes its bit out of both, leaving 0x2 and
        // 0x0.
        const Step steps[] = {{17, 0x1, 0x1}, {10, 0x3, 0x1}, {16, 0x2, 0x0}};
        for (const Step& step : steps) {
            w.choose(flags, step.item);
            EXPECT_EQ(type.attributeMask, step.mask) << step.item;
            EXPECT_EQ(type.attributeValues, step.values) << step.item;
            EXPECT_STREQ(flags->Label(), type.GetAttributeConditionsText(true).String());
        }
        // One item is marked per attribute, so index 2 is Hidden, the third attribute.
        EXPECT_EQ(markedItems(w.window, flags, w).at(2), "When 'Hidden' is cleared");
    });
}

TEST_F(FileTypeEditorsTests, TypedMasksChangeTheNextMatchAtOnce)
{
    run([](PlimoApp& app, PApplication&) {
        ContentCache* cache = app.GetContentCache();
        auto made = std::make_unique<FileActionsAndIcon>();
        made->SetMasks(PString("*.qqa"));
        made->icon = IconRepresentation(IconRepresentation::kShellIcon, 0, "*.qqa", 0);
        // The plain pointer is taken before the type moves into the cache, which owns it from then
        // on.
        FileActionsAndIcon* type = made.get();
        cache->AddFileType(std::move(made));
        SettingsPageWindow w;
        UIElement* editor = w.place(app.PrepareEditFileTypeElement(type));
        // No type matches this name beforehand, so the match found later can only come from the
        // typed masks.
        EXPECT_EQ(cache->FindBestFileType("take.qqb", 0), nullptr);
        SettingsPageWindow::type(RowControl<UITextControl>(editor, "File name:"), "*.qqb");
        EXPECT_STREQ(type->masks.String(), "*.qqb");
        // Checked with the editor still open: the new mask matches and the old one no longer does,
        // without any step to confirm.
        EXPECT_EQ(cache->FindBestFileType("take.qqb", 0), type);
        EXPECT_EQ(cache->FindBestFileType("take.qqa", 0), nullptr);
        // The desktop icon follows the masks; the description does not touch it.
        EXPECT_STREQ(type->icon.name.String(), "*.qqb");
        SettingsPageWindow::type(RowControl<UITextControl>(editor, "File type:"), "Cue sheet");
        EXPECT_STREQ(type->description.String(), "Cue sheet");
        EXPECT_STREQ(type->icon.name.String(), "*.qqb");
    });
}

UITextControl* folderField(UIElement* editor)
{
    return RowControl<UITextControl>(editor, "Current folder:");
}

// Three buttons stand for one text: empty is the file's location, "X" the executable's, and
// another text is a folder of the user's own.
TEST_F(FileTypeEditorsTests, WorkingFolderChoices)
{
    run([](PlimoApp& app, PApplication&) {
        FileAction action;
        // The value that means the executable's location. It is a marker, not a folder, so the
        // field below must stay empty.
        action.workingFolder = "X";
        SettingsPageWindow w;
        UIElement* editor = w.place(app.PrepareEditActionElement(&action));
        UIButton* file = FindButton(editor, "File location");
        UIButton* executable = FindButton(editor, "Executable location");
        UIButton* custom = FindButton(editor, "Custom location:");
        ASSERT_TRUE(file != nullptr && executable != nullptr && custom != nullptr);
        UITextControl* folder = folderField(editor);
        ASSERT_NE(folder, nullptr);
        EXPECT_EQ(executable->Value(), 1);
        // The two other buttons are both off, as the sum of their values is 0.
        EXPECT_EQ(file->Value() + custom->Value(), 0);
        EXPECT_STREQ(folder->Text().String(), "");
        EXPECT_FALSE(folder->IsEnabled());

        // Choosing the custom location enables the field, and what is typed there goes straight
        // into the verb.
        w.click(custom);
        EXPECT_TRUE(folder->IsEnabled());
        EXPECT_EQ(executable->Value(), 0);
        SettingsPageWindow::type(folder, "/srv/work");
        EXPECT_STREQ(action.workingFolder.String(), "/srv/work");

        w.click(file);
        // The typed folder is gone from the verb, and the field is locked again.
        EXPECT_STREQ(action.workingFolder.String(), "");
        EXPECT_EQ(custom->Value(), 0);
        EXPECT_FALSE(folder->IsEnabled());
        w.click(executable);
        EXPECT_STREQ(action.workingFolder.String(), "X");
    });
}

TEST_F(FileTypeEditorsTests, FieldsAndOptionsWriteIntoTheVerb)
{
    run([](PlimoApp& app, PApplication&) {
        FileAction action;
        // A text that is neither empty nor "X" opens with the custom button on and the folder in
        // the field.
        action.workingFolder = "/srv/work";
        SettingsPageWindow w;
        UIElement* editor = w.place(app.PrepareEditActionElement(&action));
        EXPECT_EQ(FindButton(editor, "Custom location:")->Value(), 1);
        EXPECT_STREQ(folderField(editor)->Text().String(), "/srv/work");
        // The command line is kept as typed, quotes and all.
        SettingsPageWindow::type(RowControl<UITextControl>(editor, "Command line:"), "-o \"{filenoext}.flac\" {file}");
        EXPECT_STREQ(action.arguments.String(), "-o \"{filenoext}.flac\" {file}");
        SettingsPageWindow::type(RowControl<UITextControl>(editor, "Command label:"), "#Drop *.wav");
        EXPECT_STREQ(action.label.String(), "#Drop *.wav");
        w.click(FindButton(editor, "Hide windows"));
        EXPECT_TRUE(action.hideWindows);
        // The neighbouring option keeps its value when only "Hide windows" is clicked.
        EXPECT_FALSE(action.runElevated);

        auto* apply = RowControl<UIChoiceController>(editor, "Apply to:");
        ASSERT_NE(apply, nullptr);
        // The row's control is a group; the pop-up menu is the first menu field inside it.
        UIMenuField* popUp = AllOf<UIMenuField>(apply).at(0);
        w.choose(popUp, 5);
        // The stored value is not the item's index: item 5 stores 130, while item 2 stores 2.
        EXPECT_EQ(action.selectionCondition, 130);
        w.choose(popUp, 2);
        EXPECT_EQ(action.selectionCondition, 2);
    });
}

// Finds a button in the "Executable:" row, or gives null without such a row. Index 0 opens the
// file dialog and 1 the programs menu. An index past the row's buttons throws from at().
UIButton* programButton(UIElement* editor, int32 index)
{
    UILabelGroup* row = nullptr;
    for (UILabelGroup* each : AllOf<UILabelGroup>(editor)) {
        // Compared as a std::string, because comparing two char pointers would compare addresses.
        if (std::string(each->Label()) == "Executable:")
            row = each;
    }
    return row != nullptr ? AllOf<UIButton>(row).at(size_t(index)) : nullptr;
}

TEST_F(FileTypeEditorsTests, AProgramFromTheDialogSetsWhereTheNextDialogStarts)
{
    const std::string bin = fTemp / "Tool/bin";
    // Only the folder is made. The program named in the dialog's answer does not exist.
    std::filesystem::create_directories(bin);
    run([&bin](PlimoApp& app, PApplication&) {
        FileAction action;
        SettingsPageWindow w;
        UIElement* editor = w.place(app.PrepareEditActionElement(&action));
        ScriptedFileDialogs dialogs;
        // Queued before the click, so the answer is ready when the dialog asks for it on its own
        // thread.
        dialogs.QueueAnswer(0, bin + "/tool");
        w.click(programButton(editor, 0));
        // The dialog's thread sets the program under the window's lock.
        WaitUntil([&action, &w] {
            // The lock is taken anew for each look and released between looks; holding it
            // throughout would keep the dialog's thread from ever setting the program.
            UIWindowLocker locker(w.window, false);
            return !action.command.IsEmpty();
        });
        {
            UIWindowLocker locker(w.window, false);
            EXPECT_EQ(action.command.String(), bin + "/tool");
            EXPECT_EQ(RowControl<UITextControl>(editor, "Executable:")->Text().String(), bin + "/tool");
            // The folder remembered is the parent of the chosen program, not the program's path.
            EXPECT_EQ(app.Preferences().lastExecutableFolder.String(), bin);
        }
        // No answer is queued for this second dialog, as only the folder it starts in matters.
        w.click(programButton(editor, 0));
        WaitUntil([&dialogs] { return dialogs.Requests().size() >= 2; });
        const auto requests = dialogs.Requests();
        ASSERT_EQ(requests.size(), 2u);
        // With no folder remembered yet, the first dialog starts at the root; the second starts
        // where the first program was found.
        EXPECT_EQ(requests[0].folder, "/");
        EXPECT_EQ(requests[0].title, "Select executable");
        EXPECT_EQ(requests[1].folder, bin);
    });
}

TEST_F(FileTypeEditorsTests, AProgramFromTheMenuBecomesTheCommand)
{
    run([](PlimoApp& app, PApplication&) {
        // The programs are collected in the background, so the menu has nothing to offer until
        // this wait ends. The assertion after it makes an empty result fail here and not inside
        // the menu.
        WaitUntil([&app] { return !app.ExecutablePaths().empty(); }, 10000);
        ASSERT_FALSE(app.ExecutablePaths().empty());
        FileAction action;
        SettingsPageWindow w;
        UIElement* editor = w.place(app.PrepareEditActionElement(&action));
        // The last item of the last group, deep in the menu.
        std::string chosen;
        w.window->chooser = [&chosen](UIPopUp* menu) {
            UIMenuItem* item = menu->ItemAt(menu->CountItems() - 1);
            // The last item may be a group or a plain program. A group carries no path of its own,
            // so its last entry is taken.
            if (item->Submenu() != nullptr)
                item = item->Submenu()->ItemAt(item->Submenu()->CountItems() - 1);
            chosen = item->Value().StringValue().String();
            return item;
        };
        UIButton* select = programButton(editor, 1);
        w.click(select);
        ASSERT_FALSE(chosen.empty());
        EXPECT_EQ(action.command.String(), chosen);
        // A choice from the menu moves the dialog's starting folder too, just as a choice in the
        // dialog does.
        EXPECT_STREQ(app.Preferences().lastExecutableFolder.String(), PString(chosen.c_str()).ParentPath().String());
        // The button is not left pressed once the menu has closed.
        EXPECT_EQ(select->Value(), 0);
    });
}

} // namespace
