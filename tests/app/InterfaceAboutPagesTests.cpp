// The User Interface page (theme export names, shape rows, the default theme over two
// windows, shape choices, imported themes, font sizes), the Keyboard Shortcuts list and
// the About page's update check and bug report.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "app/ThemeExportPath.h"
#include "app/UpdateQuery.h"
#include "draw/UIColorManager.h"
#include "tests/app/AppRuns.h"
#include "tests/app/SettingsPageFixture.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/ScriptedFileDialogs.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UIPopUp.h"

namespace {

// The extension is compared with its exact case and only at the end of the path, so
// "/t/Dark.pltheme" still gains ".PlTheme", and so does "/t/a.PlTheme.bak", where it stands in the
// middle.
TEST(ThemeExportPath, TheExtensionIsAppendedUnlessPresentExactly)
{
    struct Case {
        const char* chosen;
        const char* path;
    };
    for (const Case& c : {Case{"/t/Dark", "/t/Dark.PlTheme"}, Case{"/t/Dark.PlTheme", "/t/Dark.PlTheme"},
             Case{"/t/Dark.pltheme", "/t/Dark.pltheme.PlTheme"}, Case{"/t/a.PlTheme.bak", "/t/a.PlTheme.bak.PlTheme"}})
        EXPECT_STREQ(ThemeExportPath(c.chosen).String(), c.path) << c.chosen;
}

// Collects in list order from the rows tagged above 1. A row whose element is another kind of
// control adds a null pointer, so it still counts towards the size.
std::vector<UIMenuField*> shapePopUps(SettingsPageFixture& page)
{
    std::vector<UIMenuField*> found;
    UIList* list = page.list();
    for (int32 i = 0; i < list->CountItems(); i++) {
        UIListItem* row = list->ItemAt(i);
        if (row->Tag() > 1)
            found.push_back(dynamic_cast<UIMenuField*>(row->Element()));
    }
    return found;
}

// Matches the row's tag against the token's reference. Null means either that no row has the tag
// or that its element is not a pop-up, so callers that expect one check it before use.
UIMenuField* shapePopUp(SettingsPageFixture& page, uint32 reference)
{
    UIList* list = page.list();
    for (int32 i = 0; i < list->CountItems(); i++) {
        if (list->ItemAt(i)->Tag() == int32(reference))
            return dynamic_cast<UIMenuField*>(list->ItemAt(i)->Element());
    }
    return nullptr;
}

// A shape's menu index doubles as the token's value: choosing index 7 below has to store 7. The
// field must not be null.
int32 markedIndex(UIMenuField* field)
{
    return field->Menu()->IndexOf(field->Menu()->FindMarked());
}

// The stages share one colour manager and build on each other, so their order matters: the preset
// values read in the middle are the reference for both the restore and the rejected import.
TEST_F(AppRuns, UserInterfacePageEditsTheThemeInEveryWindow)
{
    run([this](PlimoApp& app, PApplication&) {
        UIColorManager* colors = UIColorManager::Get();
        // Both tokens go before the page is prepared, because the twelve pop-ups counted below
        // belong to a page built without them.
        colors->RemoveToken(0x39FFFF);
        colors->RemoveToken(0x5FFFFF);
        SettingsPageFixture page(app, app.PrepareUserInterfaceSettings());
        // This window holds a bare element and no theme controls. Its redraw count shows that a
        // change made on the page reaches other windows too.
        SettingsPageFixture other(app, new UIElement(2, "other", 0, 0));

        // The built-in shape properties but the slider's corner rounding, each marked.
        std::vector<UIMenuField*> shapes = shapePopUps(page);
        EXPECT_EQ(shapes.size(), 12u);
        EXPECT_EQ(shapePopUp(page, 0x870000), nullptr);
        UIMenuField* buttonCorners = shapePopUp(page, 0xB30000);
        ASSERT_NE(buttonCorners, nullptr);
        EXPECT_STREQ(buttonCorners->Caption(), "Button corner rounding");
        EXPECT_EQ(markedIndex(buttonCorners), int32(colors->GetColor(0xB30000)));

        // A shape choice posts its message; the window sets the token.
        page.onWindow([&] { ChooseFromMenu(page.window, buttonCorners, 7); });
        // The choice only posts a message, so the token may still hold its old value until the
        // window has handled it.
        page.settle();
        EXPECT_EQ(colors->GetColor(0xB30000), 7u);

        // "Default" restores the preset in every window, and each window marks its pop-ups
        // again on its own thread.
        colors->ApplyPreset("Plimo.Default", true);
        // The expected values are read back from the freshly applied preset, so the test does not
        // depend on what the preset contains.
        const uint32 presetColor = colors->GetColor(0x010000);
        const uint32 presetCorners = colors->GetColor(0xB30000);
        colors->SetColor(0x010000, 0xFF123456);
        // The value has to differ from the preset's, or the restore would prove nothing: a preset
        // of 1 becomes 2, anything else becomes 1. It is written as 0xB3FFFF and shows up in the
        // pop-up tagged 0xB30000, so both references reach the same property.
        colors->SetColor(0xB3FFFF, presetCorners == 1 ? 2 : 1);
        app.RefreshColorRows();
        EXPECT_EQ(markedIndex(buttonCorners), presetCorners == 1 ? 2 : 1);
        const int32 otherRedraws = other.window->RedrawRequests();
        UIMenuField* theme = page.control<UIMenuField>("Import/Export:");
        ASSERT_NE(theme, nullptr);
        ChooseFromMenu(page.window, theme, 0);
        page.settle();
        EXPECT_EQ(colors->GetColor(0x010000), presetColor);
        EXPECT_EQ(markedIndex(buttonCorners), int32(presetCorners));
        EXPECT_GT(other.window->RedrawRequests(), otherRedraws);

        // A theme file past 4 MiB changes no colour.
        const std::string big = fTemp / "big.PlTheme";
        {
            // The inner block closes the stream, so the whole file is on disk before the import
            // opens it.
            std::ofstream out(big, std::ios::binary);
            out << "V4cs";
            const uint32 pair[2] = {0x010000, 0xFF00FF00};
            // 5 MiB / 8 bytes gives 655360 pairs, 5242880 bytes after the four-byte head. Each
            // pair names the colour checked below with a new value, so an import that applied even
            // one of them would be noticed.
            for (int32 i = 0; i < 5 * 1024 * 1024 / 8; i++)
                out.write(reinterpret_cast<const char*>(pair), sizeof pair);
        }
        ScriptedFileDialogs dialogs;
        dialogs.QueueAnswer(0, big);
        // The import ends by redrawing every window: after that, the colours are as it left them.
        const int32 redrawsBefore = other.window->RedrawRequests();
        ChooseFromMenu(page.window, theme, 2);
        // Without this wait the colour check could pass simply because the import had not got that
        // far.
        ASSERT_TRUE(WaitUntil([&] { return other.window->RedrawRequests() > redrawsBefore; }, 20000));
        // One request proves that the import did ask for a file, so the unchanged colour is not
        // the result of a menu choice that did nothing.
        EXPECT_EQ(dialogs.Requests().size(), 1u);
        EXPECT_EQ(colors->GetColor(0x010000), presetColor);
    });
}

TEST_F(AppRuns, FontSizeButtonsMarkTheDeltaAndAskForARestart)
{
    run([](PlimoApp& app, PApplication&) {
        // The stored delta counts from 12 pt: 16 pt stores 4 and -1 marks 11 pt. A delta of 5
        // would be 17 pt, so none of the four buttons may start marked.
        app.Preferences().fontSizeDelta = 5;
        SettingsPageFixture page(app, app.PrepareUserInterfaceSettings());
        for (const char* label : {"11 pt", "12 pt", "16 pt", "36 pt"})
            EXPECT_EQ(page.button(label)->Value(), 0) << label;
        // Counted before the click, so that the restart question shows as exactly one more layer
        // in the page's window.
        const int32 layers = page.window->CountLayers();
        Click(page.button("16 pt"));
        EXPECT_EQ(app.Preferences().fontSizeDelta, 4.0f);
        EXPECT_EQ(page.button("16 pt")->Value(), 1);
        EXPECT_EQ(page.window->CountLayers(), layers + 1);
        app.Preferences().fontSizeDelta = -1;
        // Writing the preference directly presses no button, so the mark is checked on a page
        // prepared after the change.
        SettingsPageFixture rebuilt(app, app.PrepareUserInterfaceSettings());
        EXPECT_EQ(rebuilt.button("11 pt")->Value(), 1);
    });
}

TEST_F(AppRuns, ShortcutsListTheBindingsInOrder)
{
    run([](PlimoApp& app, PApplication&) {
        SettingsPageFixture page(app, app.PrepareKeyboardShortcutsSettings());
        UIList* list = page.list();
        // Asserted rather than expected, since the checks below index rows up to 33.
        ASSERT_EQ(list->CountItems(), 34);
        // Each row's first child is the meaning and its second the keys. The casts are unchecked,
        // so both must stay labels; the key text is compared with its markup included.
        auto texts = [list](int32 index) {
            UIElement* row = list->ItemAt(index)->Element();
            return std::make_pair(std::string(static_cast<UILabel*>(row->ChildAt(0))->Text()),
                std::string(static_cast<UILabel*>(row->ChildAt(1))->Text()));
        };
        EXPECT_EQ(texts(0), std::make_pair(std::string("Open new window"), std::string("[b]Ctrl-O[/b]")));
        EXPECT_EQ(texts(33),
            std::make_pair(std::string("Add/remove headers"), std::string("[b]Alt-right click on header[/b]")));
        // Meanings take one column, keys begin right of it.
        const float keysLeft = list->ItemAt(0)->Element()->ChildAt(1)->Frame().left;
        for (int32 i = 1; i < 34; i++)
            EXPECT_EQ(list->ItemAt(i)->Element()->ChildAt(1)->Frame().left, keysLeft) << i;
    });
}

// Answers from a list, counting the questions.
class ScriptedUpdates : public UpdateQuery {
public:
    // The application takes ownership of the query, so the count lives with the test and is
    // reached through a pointer. That integer must outlive the last question.
    explicit ScriptedUpdates(std::vector<UpdateAnswer> answers, int32* asked) : fAnswers(std::move(answers)), fAsked(asked) {}
    UpdateAnswer Ask() override
    {
        // The count is also the position in the list, wrapping at its end: with two answers, the
        // third question gets 2 % 2 = 0, the first again. The list must not be empty, or the
        // remainder would divide by zero.
        const UpdateAnswer answer = fAnswers[size_t(*fAsked) % fAnswers.size()];
        ++*fAsked;
        return answer;
    }

private:
    std::vector<UpdateAnswer> fAnswers;
    int32* fAsked;
};

// Relies on the page's layout: the label is the second child of the button's parent. Moving it
// yields null or another label.
UILabel* updateLabel(UIButton* button)
{
    return dynamic_cast<UILabel*>(button->Parent()->ChildAt(1));
}

TEST_F(AppRuns, TheUpdateCheckShowsEachAnswer)
{
    run([](PlimoApp& app, PApplication&) {
        struct Case {
            UpdateAnswer answer;
            const char* label;
            const char* button;
        };
        // The status alone does not decide the outcome. An unknown status such as 7 leaves the
        // text empty, and status 1 with markup in its version is shown as a failed connection.
        for (const Case& c : std::vector<Case>{
                 {{-1, PString()}, "Error connecting to server.", "['upda'] Check For Updates"},
                 {{0, PString()}, "Plimo is up to date.", "['upda'] Check For Updates"},
                 {{7, PString()}, "", "['upda'] Check For Updates"},
                 {{1, PString("1.3.0")}, "New update is available: 1.3.0", "['DL!!'] Download Update"},
                 {{1, PString("1.3 [b]x")}, "Error connecting to server.", "['upda'] Check For Updates"},
             }) {
            int32 asked = 0;
            app.SetUpdateQuery(std::make_unique<ScriptedUpdates>(std::vector<UpdateAnswer>{c.answer}, &asked));
            SettingsPageFixture page(app, app.PrepareAbout());
            // Looked up once and kept, because a found update changes this button's label and a
            // search by the old text would no longer match.
            UIButton* update = page.button("['upda'] Check For Updates");
            ASSERT_NE(update, nullptr);
            Click(update);
            // Read with no wait in between: the click has to ask and update the label before it
            // returns.
            EXPECT_EQ(asked, 1);
            EXPECT_STREQ(updateLabel(update)->Text(), c.label) << c.label;
            EXPECT_STREQ(update->Label(), c.button) << c.label;
            // After an update was found the next click opens the download page, asking nothing.
            Click(update);
            // Comparing the version is needed because two cases have status 1. "1.3.0" stays at
            // one question, while "1.3 [b]x" leaves the button checking and reaches two.
            EXPECT_EQ(asked, c.answer.status == 1 && c.answer.version == "1.3.0" ? 1 : 2) << c.label;
        }
        // Up to date twice: two questions, the same text.
        int32 asked = 0;
        app.SetUpdateQuery(std::make_unique<ScriptedUpdates>(std::vector<UpdateAnswer>{{0, PString()}}, &asked));
        SettingsPageFixture page(app, app.PrepareAbout());
        UIButton* update = page.button("['upda'] Check For Updates");
        Click(update);
        Click(update);
        EXPECT_EQ(asked, 2);
        EXPECT_STREQ(updateLabel(update)->Text(), "Plimo is up to date.");
        // The built-in query has no service and answers at once.
        app.SetUpdateQuery(nullptr);
        SettingsPageFixture plain(app, app.PrepareAbout());
        UIButton* button = plain.button("['upda'] Check For Updates");
        Click(button);
        EXPECT_STREQ(updateLabel(button)->Text(), "Error connecting to server.");
    });
}

TEST_F(AppRuns, TheBugReportOpensOneMailtoAddress)
{
    const std::string bin = fTemp / "bin";
    std::filesystem::create_directories(bin);
    const std::string calls = fTemp / "xdg-open.calls";
    {
        std::ofstream script(bin + "/xdg-open");
        script << "#!/bin/sh\necho \"$#\" >> '" << calls << "'\nprintf '%s\\n' \"$1\" >> '" << calls << "'\n";
    }
    // The stream creates a plain file; without execute permission the fake could not be started as
    // a command.
    std::filesystem::permissions(bin + "/xdg-open", std::filesystem::perms::owner_all);
    // The fake's folder comes first, so it is found ahead of an installed xdg-open, while the rest
    // of the search path stays available.
    testing_support::ScopedEnv path("PATH", bin + ":" + std::getenv("PATH"));
    run([&](PlimoApp& app, PApplication&) {
        SettingsPageFixture page(app, app.PrepareAbout());
        Click(page.button("['mail'] Send Bug Report"));
        // The fake writes the count of its arguments, then the first one, each on a line.
        EXPECT_TRUE(WaitUntil(
            [&] {
                // The opener runs as a separate process, so the file is polled. One newline would
                // mean that only the argument count has been written.
                const std::string text = testing_support::ReadFile(calls);
                return std::count(text.begin(), text.end(), '\n') >= 2;
            },
            20000));
    });
    const std::string text = testing_support::ReadFile(calls);
    // With position 0, rfind matches only at the very start. The leading 1 shows that the address,
    // spaces and "&" included, arrived as a single argument instead of being split by a shell.
    ASSERT_EQ(text.rfind("1\nmailto:?subject=Plimo v1.2.3 (", 0), 0u) << text;
    EXPECT_NE(text.find("Bug Report&body=Plimo Version 1.2.3 built "), std::string::npos) << text;
    // %0D%0A is an encoded CR LF, the form a line break takes in a mailto body.
    EXPECT_NE(text.find("%0D%0ALinux Version "), std::string::npos) << text;
    EXPECT_NE(text.find("%0D%0A%0D%0AExplain issue here... "), std::string::npos) << text;
}

} // namespace
