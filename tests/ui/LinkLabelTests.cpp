// ShellOpen, SendMail and the link label's press against a fake "xdg-open" put first on
// PATH, which records the arguments it was started with; and the label's handlers, hover
// and measuring.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/PMessage.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/ui/WidgetTestSupport.h"
#include "tests/ui/support/TestWindow.h"
#include "ui/widgets/UILinkLabel.h"

using testing_support::ReadFile;
using testing_support::ScopedEnv;
using testing_support::TempFolder;
using testing_support::WriteFile;

namespace {

// Each start of the fake opener writes its arguments, one per line, to a file of its own
// in the record folder (written aside and renamed, so a file that exists is complete).
class FakeOpener {
public:
    // The old PATH stays behind the fake's folder, because the script itself needs mv from it. A
    // missing PATH counts as empty, since building a std::string from a null pointer is undefined.
    FakeOpener()
        : fPath("PATH", fFolder.Path() + "/bin:" + std::string(getenv("PATH") ? getenv("PATH") : "")),
          fRecord("PLIMO_TEST_OPENER_RECORD", fFolder.Path() + "/record")
    {
        mkdir((fFolder.Path() + "/bin").c_str(), 0755);
        mkdir((fFolder.Path() + "/record").c_str(), 0755);
        const std::string script = fFolder.Path() + "/bin/xdg-open";
        // The shell's process id, $$, names the record, so two starts do not write to the same
        // file. NextArguments looks only for .args, so it passes over a .part still being written.
        WriteFile(script,
            "#!/bin/sh\n"
            "out=\"$PLIMO_TEST_OPENER_RECORD/$$\"\n"
            "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$out.part\"\n"
            "mv \"$out.part\" \"$out.args\"\n");
        chmod(script.c_str(), 0755);
    }

    // The arguments of the next start, waiting up to five seconds for it.
    std::vector<std::string> NextArguments()
    {
        // Directory order is unspecified, so with two records waiting either could come back
        // first. Tests therefore collect each start before causing another.
        std::filesystem::path record;
        const bool ran = WaitUntil([&] {
            for (const auto& entry : std::filesystem::directory_iterator(fFolder.Path() + "/record")) {
                if (entry.path().extension() == ".args") {
                    record = entry.path();
                    return true;
                }
            }
            return false;
        });
        // No test expects this text, so a start that never happens shows up as a readable
        // mismatch.
        if (!ran)
            return {"(the opener did not run)"};
        const std::string text = ReadFile(record.string());
        // Removing the record uses it up; otherwise the next call would return the same start
        // again.
        std::filesystem::remove(record);
        std::vector<std::string> lines;
        size_t start = 0;
        // Each newline ends one argument, so an empty argument gives an empty string and a start
        // without arguments gives an empty list. An argument that itself held a newline would come
        // back as two.
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
            lines.push_back(text.substr(start, end - start));
        return lines;
    }

    const std::string& Folder() const { return fFolder.Path(); }

private:
    // Declared first because both variables are built from its path. Members are destroyed in
    // reverse, so the folder also outlasts them.
    TempFolder fFolder;
    ScopedEnv fPath;
    ScopedEnv fRecord;
};

std::string currentFolder()
{
    char buffer[4096];
    return getcwd(buffer, sizeof(buffer)) != nullptr ? buffer : "";
}

} // namespace

// Comparing with a one-element list proves the target was not split at spaces or expanded by a
// shell. A relative name gets the current folder in front, so its leading dash no longer starts
// the argument.
TEST(LinkLabelTests, ShellOpenPassesTheTargetAsOneArgumentNeverAsAnOption)
{
    FakeOpener opener;
    struct Case {
        const char* name;
        std::string target;
        std::string expected;
    };
    const std::string folder = opener.Folder();
    const std::vector<Case> cases = {
        {"spaces and quotes", folder + "/My \"best\" 'kick' $(id).wav",
            folder + "/My \"best\" 'kick' $(id).wav"},
        {"relative name like an option", "-n --help.wav", currentFolder() + "/-n --help.wav"},
        {"web address", "https://example.org/icons?set=a b&x=1",
            "https://example.org/icons?set=a b&x=1"},
        {"folder", folder, folder},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShellOpen(c.target.c_str()), P_OK) << c.name;
        EXPECT_EQ(opener.NextArguments(), std::vector<std::string>{c.expected}) << c.name;
    }
}

TEST(LinkLabelTests, ShellOpenReportsAMissingOpener)
{
    // PATH holds nothing but an empty folder, so no xdg-open can be found, not even an installed
    // one.
    TempFolder empty;
    ScopedEnv path("PATH", empty.Path());
    EXPECT_EQ(ShellOpen("/tmp"), P_ERROR);
    EXPECT_EQ(ShellOpen(""), P_ERROR);
}

TEST(LinkLabelTests, SendMailFormsTheMailtoAddressAndCutsItAt2020Bytes)
{
    FakeOpener opener;
    // Spaces and existing percent escapes are expected to arrive exactly as given; null texts
    // below leave their fields empty.
    EXPECT_EQ(SendMail("support@example.org", "Plimo 1.2.3", "Linux%0D%0Aversion 6"), P_OK);
    EXPECT_EQ(opener.NextArguments(), std::vector<std::string>{
        "mailto:support@example.org?subject=Plimo 1.2.3&body=Linux%0D%0Aversion 6"});

    EXPECT_EQ(SendMail("a@example.org", nullptr, nullptr), P_OK);
    EXPECT_EQ(opener.NextArguments(),
        std::vector<std::string>{"mailto:a@example.org?subject=&body="});

    // A two-byte character straddling the limit is left out whole.
    const std::string head = "mailto:b@example.org?subject=&body=";
    // The head is 35 bytes, so 1984 x's fill the address to 2019. The two-byte character would
    // take bytes 2020 and 2021, and a plain cut at 2020 would keep half of it.
    std::string body(2019 - head.size(), 'x');
    body += "\xc3\xa9 tail";
    SendMail("b@example.org", "", body.c_str());
    const std::vector<std::string> sent = opener.NextArguments();
    // Stops the test here on a wrong count, since sent[0] must exist for the next check.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], head + std::string(2019 - head.size(), 'x'));
}

// With no handler or message, the press goes to the URL, or to the text itself when the URL is
// null. A text that is a mail address goes out as an empty mail.
TEST(LinkLabelTests, PressOpensTheTargetOrMailsAnAddress)
{
    FakeOpener opener;
    struct Case {
        const char* text;
        const char* url;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"someone@example.org", nullptr, "mailto:someone@example.org?subject=&body="},
        {"Download icons", "https://example.org/icons", "https://example.org/icons"},
        {"https://example.org/guide", nullptr, "https://example.org/guide"},
    };
    for (const Case& c : cases) {
        UILinkLabel label(c.text, c.url, nullptr, UILinkLabel::kNormalText,
            UILinkLabel::kDefaultHoverColor, true);
        // Buttons 2 and modifiers 4 differ from each other and from the click count 1, so mixed-up
        // arguments would show.
        label.MouseDown(PPoint(1, 1), 2, 1, 4);
        EXPECT_EQ(opener.NextArguments(), std::vector<std::string>{c.expected}) << c.text;
        EXPECT_EQ(label.LastButtons(), 2);
        EXPECT_EQ(label.LastModifiers(), 4);
        EXPECT_TRUE(label.IsHovered());
    }
}

TEST(LinkLabelTests, HandlersTakeThePressBeforeTheTarget)
{
    LoadTestFonts();
    std::vector<std::string> heard;
    UILinkLabel label("About", [&](UILinkLabel*) { heard.push_back("click"); }, true);
    label.MouseDown(PPoint(1, 1), 1, 1, 0);
    // A second click still goes to the click handler while onDoubleClick is unset; once set, it
    // takes the press with count 3.
    label.MouseDown(PPoint(1, 1), 1, 2, 0);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(heard, (std::vector<std::string>{"click", "click"}));
    label.onDoubleClick = [&](UILinkLabel*) { heard.push_back("double"); };
    label.MouseDown(PPoint(1, 1), 1, 3, 0);
    EXPECT_EQ(heard.back(), "double");
}

TEST(LinkLabelTests, MessagePressPostsACopyAndLeavesTheLabelUnhovered)
{
    TestWindow* window = new TestWindow(PRect(0, 0, 200, 100));
    auto* root = new UIElement(2, "root", 0, 0);
    window->SetRootElement(root, false, true, false);
    // The message lives on the stack, so the label must not delete it.
    PMessage message('LINK');
    auto* label = new UILinkLabel("Open", &message, nullptr, UILinkLabel::kNormalText);
    root->AddChild(label);
    // Entering first gives the press a hover to end; without it, the unhovered check could pass on
    // the starting state.
    label->MouseMoved(PPoint(1, 1), UI_ENTERED, nullptr);
    label->MouseDown(PPoint(1, 1), 1, 1, 0);
    EXPECT_FALSE(label->IsHovered());
    EXPECT_TRUE(window->HasPendingMessage('LINK'));
    delete window;
}

TEST(LinkLabelTests, SizeFollowsTheTextAndAnUnchangedTextDoesNotRedraw)
{
    LoadTestFonts();
    TestWindow* window = new TestWindow(PRect(0, 0, 300, 100));
    auto* root = new UIElement(2, "root", 0, 0);
    window->SetRootElement(root, false, true, false);
    auto* label = new UILinkLabel("Guide", true);
    root->AddChild(label);
    window->PlatformShow();
    // Drawing once settles the first layout and repaint, so anything pending afterwards comes from
    // SetText.
    window->DrawPass();
    const float lineHeight = LoadTestFonts()->LineHeight(nullptr, nullptr);
    EXPECT_EQ(label->Frame().Height(), lineHeight);

    label->SetText("Guide");
    EXPECT_FALSE(window->InvalidRect().IsValid());
    EXPECT_FALSE(window->HasPendingLayout());
    const float narrow = label->Frame().Width();
    label->SetText("The user guide, in full");
    EXPECT_GT(label->Frame().Width(), narrow);
    EXPECT_TRUE(window->HasPendingLayout());
    EXPECT_TRUE(window->InvalidRect().IsValid());
    delete window;
}
