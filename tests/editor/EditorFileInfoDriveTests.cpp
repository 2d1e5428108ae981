// The drive information panel: the usage bar's labels, no bar without space, no panel for
// two drives, the file panel for a network share, and renaming the volume through UDisks2
// (a fake gdbus first on PATH records what it is given and answers as told).
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "browser/UIFileListItem.h"
#include "draw/FontManager.h"
#include "editor/EditorDriveInfo.h"
#include "editor/EditorFileInfo.h"
#include "files/ContentCache.h"
#include "files/FileCache.h"
#include "platform/VolumeLabel.h"
#include "tests/editor/EditorFileInfoFixture.h"
#include "tests/editor/EditorTestSupport.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/values/UISliderControl.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UIWindowGuards.h"

namespace {

using Strings = std::vector<std::string>;
// Both space tags are written with this same value, so their names are what tells used from free.
constexpr uint16 kSpaceTag = 0x8020;

// Opens "#drives" and selects its first drive ("/"), with the space tags given (none when
// both are -1).
FileInfo* selectRootDrive(InfoPanelFixture& p, int64 used, int64 free)
{
    p.f.editor->tabs.tabs.Add(new TabSet::TabInfo("#drives"));
    p.f.open();
    p.tab = p.f.tab(0);
    // The rows arrive some time after the window opens, and taking the first item below needs one
    // to be there.
    EXPECT_TRUE(WaitUntil([&p] { return !p.f.rowNames(p.tab).empty(); }, 10000));
    FileInfo* root = nullptr;
    p.f.onLooper([&] {
        UIWindowLocker locker(p.f.window);
        auto* row = static_cast<UIFileListItem*>(p.tab->fileList->ItemAt(0));
        root = row->Entry();
        FileCache* cache = root->file_cache;
        // The listing may have stored the machine's real figures. Removing both tags first means
        // that a negative argument leaves a tag absent, which differs from a tag holding 0.
        cache->RemoveTag("Used Space");
        cache->RemoveTag("Free Space");
        if (used >= 0)
            cache->SetIntegerTag("Used Space", kSpaceTag, used);
        if (free >= 0)
            cache->SetIntegerTag("Free Space", kSpaceTag, free);
        p.tab->fileList->DeselectAll();
        p.tab->fileList->SelectItemAt(0, false);
    });
    // This is the row's own entry, not a copy, so it must not be used once the fixture is gone.
    return root;
}

// Gives the first slider in the panel, or null when there is none, which the tests read as "no
// usage bar".
UISliderControl* usageBar(UIElement* panel)
{
    const std::vector<UISliderControl*> bars = AllOf<UISliderControl>(panel);
    return bars.empty() ? nullptr : bars[0];
}

TEST(DriveInfoTest, UsageLabelsByHowFullTheDriveIs)
{
    struct UsageCase {
        int64 used;
        int64 free;
        std::string left;
        std::string right;
    };
    // At 25% used the left label is dropped and at 80% the right one, while values nearer the
    // middle show both. The last case checks rounding: 2 of 3 is 66.67%, shown as 67, and the rest
    // is 33.33%, shown as 33.
    const std::vector<UsageCase> cases = {
        {25, 75, "", "75% FREE"},
        {80, 20, "80% USED", ""},
        {50, 50, "50% USED", "50% FREE"},
        {2, 1, "67% USED", "33% FREE"},
    };
    for (const UsageCase& c : cases) {
        SCOPED_TRACE(c.used);
        InfoPanelFixture p;
        // The shift turns the small numbers into GiB without changing their ratio, so 2 and 1
        // still give two thirds used.
        selectRootDrive(p, c.used << 30, c.free << 30);
        UIElement* panel = p.showPanel();
        ASSERT_NE(panel, nullptr);
        UIWindowLocker locker(p.info, false);
        UISliderControl* bar = usageBar(panel);
        ASSERT_NE(bar, nullptr);
        // The bar keeps the unrounded percentage: for 2 and 1 it must be close to 66.67, and the
        // label's 67 would fail here.
        EXPECT_NEAR(bar->Value(), double(c.used) * 100 / double(c.used + c.free), 0.01);
        EXPECT_EQ(std::string(bar->MinLabel().String()), c.left);
        EXPECT_EQ(std::string(bar->MaxLabel().String()), c.right);
        // The formatted size in front is not compared; what matters is that the text goes on to an
        // exact byte count in brackets and a line break.
        EXPECT_NE(p.rowText("Used space:").find(" bytes)\n"), std::string::npos);
        EXPECT_NE(p.rowText("Free space:").find(" bytes)\n"), std::string::npos);
        EXPECT_EQ(p.rowText("Path:"), "/");
    }
    // At 30% the used label is still dropped. The helper writes "free" in lower case, while the
    // labels read from the bar above are in capitals.
    const DriveUsageLabels exact = DriveUsageLabelsFor(30);
    EXPECT_EQ(std::string(exact.used.String()), "");
    EXPECT_EQ(std::string(exact.free.String()), "70% free");
}

// The bar stretches over its row beside the empty label, one line of the medium font high,
// however wide the slider's own preferred size is.
TEST(DriveInfoTest, UsageBarSpansItsRow)
{
    InfoPanelFixture p;
    selectRootDrive(p, int64(3) << 30, int64(1) << 30);
    UIElement* panel = p.showPanel();
    ASSERT_NE(panel, nullptr);
    UIWindowLocker locker(p.info, false);
    UISliderControl* bar = usageBar(panel);
    ASSERT_NE(bar, nullptr);
    // The two frames are compared edge by edge, so both must be in the same coordinates rather
    // than the bar's being relative to its row.
    const PRect row = bar->Parent()->Frame();
    const PRect frame = bar->Frame();
    // The window is 600 wide. Without this check a collapsed row could meet the two edge checks
    // below by chance.
    EXPECT_GT(row.Width(), 400);
    EXPECT_EQ(frame.right, row.right);
    EXPECT_LT(frame.left - row.left, 100) << "only the label's width before the bar";
    EXPECT_EQ(frame.Height(), FontManager::Get()->LineHeight(nullptr, FontManager::Get()->MediumFont()));
}

TEST(DriveInfoTest, NoSpaceGivesNoBar)
{
    struct SpaceCase {
        int64 used;
        int64 free;
        bool usedRow;
        bool freeRow;
    };
    // Tags of 0 and 0 give both rows but no bar, as a total of 0 has no percentage. Without tags
    // the rows are missing too, and with the used tag alone the total is unknown, so that row
    // stands without a bar.
    for (const SpaceCase& c : std::vector<SpaceCase>{{0, 0, true, true}, {-1, -1, false, false}, {5, -1, true, false}}) {
        SCOPED_TRACE(c.used);
        InfoPanelFixture p;
        selectRootDrive(p, c.used, c.free);
        UIElement* panel = p.showPanel();
        ASSERT_NE(panel, nullptr);
        UIWindowLocker locker(p.info, false);
        EXPECT_EQ(usageBar(panel), nullptr);
        EXPECT_EQ(p.rowText("Used space:") != "<none>", c.usedRow);
        EXPECT_EQ(p.rowText("Free space:") != "<none>", c.freeRow);
    }
}

TEST(DriveInfoTest, TwoDrivesGiveNoPanelAndAShareTheFilePanel)
{
    InfoPanelFixture p;
    FileInfo* root = selectRootDrive(p, 1, 1);
    p.f.onLooper([&] {
        auto two = std::make_unique<PlimoEditor::InfoSelection>(true);
        // Both items point at the same entry, so the test does not need a machine with a second
        // drive.
        for (int32 i = 0; i < 2; i++) {
            auto* item = new FilenameAndInfo;
            item->path = "/";
            item->info = root;
            two->Add(item);
        }
        PString title;
        EXPECT_EQ(p.f.editor->PrepareDriveInfoElement(p.tab, std::move(two), title), nullptr);
        // The refused call must not leave a panel recorded in the tab either.
        EXPECT_EQ(p.tab->infoPanel, nullptr);
    });

    // A share of "#drives": a folder on a network mount, shown by the file panel.
    static std::string sharePath;
    // The path is static because the lambda below captures nothing. It is assigned apart from its
    // declaration, so a repeated run in the same process gets its own folder and not the first
    // run's.
    sharePath = p.f.makeFolder("share");
    SetNetworkPathTest([](const char* path) { return sharePath == path; });
    UIElement* panel = nullptr;
    p.f.onLooper([&] {
        UIWindowLocker locker(p.f.window);
        // The item made below is given a path but no info, so an entry with the full path as its
        // name goes into the tab's listing first.
        FileInfo share{};
        share.name.Set(sharePath.c_str());
        share.SetType("Network share");
        share.flags = kFileFolder | kFileNetwork;
        p.tab->listing.Add(share);
        auto one = std::make_unique<PlimoEditor::InfoSelection>(true);
        auto* item = new FilenameAndInfo;
        item->path = sharePath.c_str();
        one->Add(item);
        PString title;
        panel = p.f.editor->PrepareDriveInfoElement(p.tab, std::move(one), title);
        // The share was added last, so lowering the count by one takes out exactly that entry.
        p.tab->listing.SetCount(p.tab->listing.Count() - 1);
    });
    // Reset before the first ASSERT, since a failing one leaves the test at once and the replaced
    // check would stay in force for later tests.
    SetNetworkPathTest(nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(InfoStateOf(panel), nullptr);
    EXPECT_TRUE(InfoStateOf(panel)->networkShare);
    EXPECT_EQ(RowControl<UILabel>(panel, "Size:"), nullptr);
    const std::vector<UITextControl*> fields = AllOf<UITextControl>(panel);
    // The single text field is read-only: a share shows its name but cannot be renamed here.
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_NE(fields[0]->Options() & TEXTFIELD_READ_ONLY, 0u);
    // This panel was never added to a window, unlike those from showPanel, so the test has to
    // delete it.
    delete panel;
}

// The texts of every label in the window's layers (bubbles and notifications).
Strings layerTexts(UIWindowBase* window)
{
    // The texts are copied while the lock is held, so the result stays usable after labels change
    // or vanish.
    Strings texts;
    UIWindowLocker locker(window, false);
    for (int32 i = 0; i < window->CountLayers(); i++) {
        if (UIElement* element = window->LayerAt(i)->element) {
            for (UILabel* label : AllOf<UILabel>(element))
                texts.emplace_back(label->Text());
        }
    }
    return texts;
}

void typeVolume(InfoPanelFixture& p, const char* text)
{
    p.onInfoLooper([&p, text] {
        // Needs a panel that is already shown and has a text field; the first one is taken as the
        // volume name.
        UITextControl* field = AllOf<UITextControl>(p.panel())[0];
        field->SetText(text);
        field->NotifyChanged();
    });
    // This empty job is queued behind what the change posted to the same looper, so that has been
    // handled when the function returns.
    p.onInfoLooper([] {});
}

// Looks for a part of a text, so a caller can give just the fixed beginning of a message.
bool hasText(const Strings& texts, const std::string& text)
{
    for (const std::string& each : texts) {
        if (each.find(text) != std::string::npos)
            return true;
    }
    return false;
}

TEST(DriveInfoTest, AColonInTheVolumeNameIsRefused)
{
    InfoPanelFixture p;
    selectRootDrive(p, 1, 1);
    ASSERT_NE(p.showPanel(), nullptr);
    typeVolume(p, "Disk:2");
    // The sentence and the quoted colon are looked for separately, so they may stand in different
    // labels.
    EXPECT_TRUE(WaitUntil([&p] { return hasText(layerTexts(p.info), "Volume names cannot contain "); }));
    EXPECT_TRUE(hasText(layerTexts(p.info), "':'"));
}

// The kernel name of the block device mounted at "/", read from the mount table here.
std::string rootDevice()
{
    std::ifstream table("/proc/self/mountinfo");
    std::string line;
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string id, parent, numbers, root, point;
        fields >> id >> parent >> numbers >> root >> point;
        if (point != "/")
            continue;
        // The number of fields before the dash varies, so the type and source are read from behind
        // it. For "25 1 8:2 / / rw shared:1 - ext4 /dev/sda2 rw" the rest starts at "ext4", the
        // source is "/dev/sda2" and the result "sda2".
        const size_t dash = line.find(" - ");
        std::istringstream rest(line.substr(dash + 3));
        std::string type, source;
        rest >> type >> source;
        // A root such as a container's overlay has no device node; the empty result makes the
        // callers skip their test.
        if (source.rfind("/dev/", 0) != 0)
            return std::string();
        char resolved[PATH_MAX];
        // Links such as those in /dev/mapper are followed to the kernel's own name, for example
        // "dm-0". If the node cannot be resolved, the source is used as written.
        const std::string device = realpath(source.c_str(), resolved) != nullptr ? resolved : source;
        return device.substr(device.find_last_of('/') + 1);
    }
    return std::string();
}

// Stands in for the gdbus program through a shell script in its own bin folder, which a test puts
// on PATH. The script reads its answer and exit status from the environment when it runs, so these
// can be set after construction.
struct FakeGdbus {
    testing_support::TempFolder folder;
    // Built from folder, so it must stay declared after it.
    std::string record = folder / "arguments";

    explicit FakeGdbus(bool installed)
    {
        // Made even when nothing is installed, so PATH can name a real folder that has no gdbus in
        // it.
        std::filesystem::create_directories(folder / "bin");
        if (!installed)
            return;
        const std::string script = folder / "bin/gdbus";
        // Writes one argument per line and replaces the record at each run, so it holds the latest
        // call. The temporary stream closes at the end of the statement; a script still open for
        // writing could not be executed.
        std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << record
                              << "'\n[ -n \"$GDBUS_ANSWER\" ] && echo \"$GDBUS_ANSWER\"\nexit ${GDBUS_STATUS:-0}\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    }
    // Gives an empty list while the script has not run yet, so it can be polled.
    Strings arguments() const
    {
        Strings lines;
        std::ifstream in(record);
        std::string line;
        while (std::getline(in, line))
            lines.push_back(line);
        return lines;
    }
};

TEST(DriveInfoTest, ANewVolumeNameReachesUDisks)
{
    const std::string device = rootDevice();
    if (device.empty())
        GTEST_SKIP() << "\"/\" is not mounted from a block device here";
    FakeGdbus gdbus(true);
    testing_support::ScopedEnv path("PATH", gdbus.folder / "bin:/usr/bin:/bin");
    InfoPanelFixture p;
    selectRootDrive(p, 1, 1);
    ASSERT_NE(p.showPanel(), nullptr);
    typeVolume(p, "My 'Drive' 2");
    // Waiting for the full count of 12 avoids comparing a record that is still being written.
    ASSERT_TRUE(WaitUntil([&gdbus] { return gdbus.arguments().size() == 12; }));
    // The name travels as one argument in quoted GVariant text, which is why its own quotes arrive
    // with a backslash.
    EXPECT_EQ(gdbus.arguments(),
        (Strings{"call", "--system", "--timeout", "10", "--dest", "org.freedesktop.UDisks2", "--object-path",
            platform::UDisksBlockObjectPath(device),
            "--method", "org.freedesktop.UDisks2.Filesystem.SetLabel", "'My \\'Drive\\' 2'", "@a{sv} {}"}));
    // Lets work already queued on the editor's looper run first, so a notification waiting there
    // would be seen.
    p.f.onLooper([] {});
    EXPECT_TRUE(editor_tests::Notifications(p.f.window).empty());
}

TEST(DriveInfoTest, RefusalsAndMissingUDisksAskForTheAdministrator)
{
    const std::string device = rootDevice();
    if (device.empty())
        GTEST_SKIP() << "\"/\" is not mounted from a block device here";
    struct AnswerCase {
        bool installed;
        const char* answer;
        const char* status;
        std::string message;
    };
    const std::string denied = "Access denied when setting volume name!\nRun Plimo as administrator to fix this.";
    // A refused authorization, an absent service and an absent gdbus end in the same advice.
    // Another failure shows the exit status instead, here 4 as "0x4".
    const std::vector<AnswerCase> cases = {
        {true, "Error: GDBus.Error:org.freedesktop.UDisks2.Error.NotAuthorizedCanObtain: Not authorized", "1", denied},
        {true, "Error: GDBus.Error:org.freedesktop.DBus.Error.ServiceUnknown: The name is not provided", "1", denied},
        {false, "", "0", denied},
        {true, "Error: GDBus.Error:org.freedesktop.UDisks2.Error.Failed: Error setting label", "4",
            "Could not set volume name! Error 0x4"},
    };
    for (const AnswerCase& c : cases) {
        // Three cases share one message, so the answer is added to tell them apart.
        SCOPED_TRACE(c.message + c.answer);
        FakeGdbus gdbus(c.installed);
        // Here PATH holds nothing but the test's folder, or a real gdbus would answer in the case
        // without one.
        testing_support::ScopedEnv path("PATH", gdbus.folder / "bin");
        testing_support::ScopedEnv answer("GDBUS_ANSWER", c.answer);
        testing_support::ScopedEnv status("GDBUS_STATUS", c.status);
        InfoPanelFixture p;
        selectRootDrive(p, 1, 1);
        ASSERT_NE(p.showPanel(), nullptr);
        typeVolume(p, "Renamed");
        EXPECT_TRUE(WaitUntil([&p, &c] { return hasText(editor_tests::Notifications(p.f.window), c.message); }))
            << ::testing::PrintToString(editor_tests::Notifications(p.f.window));
    }
}

TEST(DriveInfoTest, VolumeLabelPiecesAsUDisksReadsThem)
{
    // Characters other than letters and digits become "_" and two hex digits: "-" is 2d, "." is
    // 2e. The underscore is escaped as well, as 5f, so two device names cannot end in the same
    // path.
    const std::vector<std::pair<std::string, std::string>> objectPaths = {
        {"sda1", "/org/freedesktop/UDisks2/block_devices/sda1"},
        {"dm-0", "/org/freedesktop/UDisks2/block_devices/dm_2d0"},
        {"a_b.c", "/org/freedesktop/UDisks2/block_devices/a_5fb_2ec"},
    };
    for (const auto& [name, object] : objectPaths)
        EXPECT_EQ(platform::UDisksBlockObjectPath(name), object);
    const std::vector<std::pair<std::string, std::string>> texts = {
        {"Music", "'Music'"},
        {"My 'Drive'", "'My \\'Drive\\''"},
        {"back\\slash", "'back\\\\slash'"},
        {"two\nlines", "'two\\u000alines'"},
        {"Über", "'Über'"},
    };
    for (const auto& [text, quoted] : texts)
        EXPECT_EQ(platform::GVariantStringText(text), quoted);

    // An overlay has no block device, and "/media" is merely the parent of a mount, so both give
    // an empty name. The stick's device does not exist, so its name must come from the table's
    // text without being resolved.
    std::vector<platform::MountEntry> table(3);
    table[0].mountPoint = "/";
    table[0].source = "overlay";
    table[1].mountPoint = "/media/stick";
    table[1].source = "/dev/plimo-no-such-sdz1";
    table[2].mountPoint = "/media/stick/inner";
    table[2].source = "/dev/sdy2";
    EXPECT_EQ(platform::BlockDeviceOfMount(table, "/"), "");
    EXPECT_EQ(platform::BlockDeviceOfMount(table, "/media/stick"), "plimo-no-such-sdz1");
    EXPECT_EQ(platform::BlockDeviceOfMount(table, "/media"), "");
    // The first answer leads to the advice about the administrator, the second to the message with
    // the error number.
    EXPECT_TRUE(platform::IsUDisksUnavailableAnswer("GDBus.Error:org.freedesktop.UDisks2.Error.NotAuthorized: x"));
    EXPECT_FALSE(platform::IsUDisksUnavailableAnswer("GDBus.Error:org.freedesktop.UDisks2.Error.Failed: x"));
}

} // namespace
