// The name cell and the batch rename tool on a list of real files in the memory-bitmap test
// window, with a scripted mouse and keyboard and a manual clock: the click rules that arm
// inline renaming, what the editor's result renames (and what it refuses), undo, the
// colours of hidden and cut entries, and the tool's preview, renaming and remembered pattern.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "browser/BatchRenameTool.h"
#include "browser/UIFileName.h"
#include "draw/UIColorManager.h"
#include "files/ContentCache.h"
#include "files/DataRoot.h"
#include "files/DisplayPreferences.h"
#include "files/FileOperationsHandler.h"
#include "tests/browser/FileListRowFixture.h"
#include "tests/files/ScriptedPrompt.h"
#include "tests/support/TempFolder.h"
#include "ui/KeyCodes.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UIWindowGuards.h"

namespace {

constexpr int64 kTimerRound = 256000; // the window's timer service sleeps this long
// Magenta and cyan differ by 0xFF in both red and green, so a pixel that countNear() takes for one
// cannot pass for the other, even on blended stroke edges.
constexpr uint32 kHidden = 0xFFFF00FF;
constexpr uint32 kSystem = 0xFF00FFFF;
constexpr uint32 kCtrl = 2;
constexpr uint32 kAlt = 4;

using Snapshot = std::map<std::string, std::string>;

// A list on a real temporary folder, built anew for each case so that one rename cannot affect the
// next. The operations handler comes from a global accessor and outlives the list, so the tests
// compare its history with a count taken beforehand.
struct NameList {
    // Declared first and so destroyed last: the list fixture, whose folder cache refers to this
    // path, is gone before the folder is.
    testing_support::TempFolder temp;
    FileListFixture f{{{FileHeaders::kName, 220}, {FileHeaders::kSize, 80}}, PRect(0, 0, 600, 400)};
    ScriptedPrompt prompt;
    FileOperationsHandler& handler = *GetFileOperationsHandler();
    std::vector<std::pair<std::string, std::string>> renamed; // onFileRenamed: old path, new name

    // The fixture's own folder cache is exchanged for one on the temporary folder. This has to
    // happen before add(), which takes its file caches from f.folder.
    NameList()
    {
        SetDataRoot(temp.Path().c_str());
        f.folder->Release();
        f.folder = new FolderCache(temp.Path().c_str(), nullptr);
        // From here on, time moves only when wait() advances it, so a test can look at the cell
        // between arming the rename and the opening of the editor.
        f.window->UseManualClockForTimers();
        f.window->Timer();
        handler.SetPrompt(&prompt);
        // Names read from the left, as the stored default Name column has them.
        f.settings.headers.HeaderAt(0)->justification = 0;
        // Recording the calls lets a test tell a result that was dropped before it reached the
        // header from one that the handler refused afterwards.
        f.header->onFileRenamed = [this](UIFileListHeader*, const PString& oldPath, const PString& name) {
            renamed.emplace_back(oldPath.String(), name.String());
        };
        // The colours belong to the shared colour manager, so each list sets them again and no
        // test depends on what an earlier one left there.
        UIColorManager::Get()->DefineToken(0x60000, kHidden, "Hidden files and folders");
        UIColorManager::Get()->SetColor(0x60000, kHidden);
        UIColorManager::Get()->DefineToken(0x70000, kSystem, "System files and folders");
        UIColorManager::Get()->SetColor(0x70000, kSystem);
    }
    // The prompt is a member of this object, so the handler has to let go of it before it is
    // destroyed.
    ~NameList()
    {
        handler.SetPrompt(nullptr);
        SetDataRoot(nullptr);
    }

    // Puts the same file on disk, in the folder cache and in the list.
    UIFileListItem* add(const char* name, FileFlags flags = 0)
    {
        // The file's content is its original name. After renaming, a snapshot therefore shows
        // which file ended up under which name, and an overwritten file would show as lost
        // content.
        testing_support::WriteFile(temp / name, name);
        FileInfo& entry = f.addEntry(name, flags);
        // The entry gets its file cache before the row is built on it. A rename also changes the
        // name held there, which the undo test reads back.
        entry.file_cache = f.folder->AddFileCache(name);
        UIFileListItem* row = f.addRow(entry);
        // The first pass places the cells, the second draws them where they lie.
        f.draw();
        f.draw();
        return row;
    }
    // Column 0 is the Name column because the fixture lists kName first.
    static UIFileName* cellOf(UIFileListItem* row) { return dynamic_cast<UIFileName*>(row->CellAt(0).element); }
    // A press and release at x pixels into the name cell.
    void click(UIFileListItem* row, float x, uint32 buttons = 1, int32 clicks = 1, uint32 modifiers = 0)
    {
        // x counts from the cell's left edge, not from the text, so callers add GetTextLeft()
        // themselves when the exact pixel matters.
        const PPoint at(cellOf(row)->Frame().left + x, row->Frame().Center().y);
        // Queued before the press is delivered, so that code following the mouse finds the button
        // released at the same point: a click, not a drag.
        f.window->ScriptMouse({{at, int32(buttons)}, {at, 0}});
        cellOf(row)->MouseDown(at, buttons, clicks, modifiers);
    }
    void wait(int32 rounds)
    {
        // A failed assertion here leaves only this function. The calling test is marked as failed
        // but runs on.
        for (int32 i = 0; i < rounds; i++)
            ASSERT_TRUE(f.window->Clock().AdvanceAndSettle(kTimerRound));
    }
    bool editing() { return f.window->FlyingTextControl() != nullptr; }
    // Types over the editor's text (which opens selected) and ends it with the key.
    void type(const std::string& text, int32 endKey = kKeyReturn)
    {
        // Typing an empty string would leave the old name standing. Backspace deletes the selected
        // text, so the editor ends with nothing in it.
        if (text.empty())
            f.window->PressKey(kKeyBackspace);
        else
            f.window->TypeText(text.c_str());
        f.window->PressKey(endKey);
    }
    Snapshot folder() const
    {
        // Directory iteration has no fixed order. The map sorts by name, so two snapshots compare
        // equal whenever names and contents agree.
        Snapshot files;
        for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
            files[entry.path().filename().string()] = testing_support::ReadFile(entry.path().string());
        return files;
    }
};

// Each case changes one condition of the click that does open the editor, so a failing case names
// the rule that broke.
TEST(FileNameCellTests, OnlyASingleClickOnTheNameOfASelectedRowStartsTheEditor)
{
    struct Case {
        const char* name;
        bool selectedBefore;
        // Zero is the first pixel that counts. The cases -1 and 0 check both sides of this edge.
        float x;  // from the start of the name area
        uint32 buttons;
        int32 clicks;
        uint32 modifiers;
        FileFlags flags;
        // Expected both of the arming right after the click and of the editor one timer round
        // later.
        bool edits;
    };
    // Without icons the name area begins 26 pixels right of where the text starts.
    const std::vector<Case> cases = {
        {"selected row, on the name", true, 20, 1, 1, 0, 0, true},
        {"first click only selects", false, 20, 1, 1, 0, 0, false},
        {"a double click", true, 20, 1, 2, 0, 0, false},
        {"left of the name area", true, -1, 1, 1, 0, 0, false},
        {"just inside the name area", true, 0, 1, 1, 0, 0, true},
        {"Ctrl held", true, 20, 1, 1, kCtrl, 0, false},
        {"Alt held", true, 20, 1, 1, kAlt, 0, false},
        {"secondary button", true, 20, 2, 1, 0, 0, false},
        {"network drive entry", true, 20, 1, 1, 0, kFileNetwork, false},
    };
    // The display preferences are global, so the test puts the icons back on at its end.
    GetDisplayPreferences().displayIcons = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NameList list;
        UIFileListItem* row = list.add("kick.wav", c.flags);
        if (c.selectedBefore)
            list.f.list->SelectItemAt(0, false);
        const float textLeft = row->GetTextLeft(0);
        // With x = -1 the press lands 25 pixels right of the text's start and does nothing; with x
        // = 0 it lands at 26 and arms the rename.
        list.click(row, textLeft + 26 + c.x, c.buttons, c.clicks, c.modifiers);
        // The press still has to select the row, even though it must not arm the rename.
        if (!c.selectedBefore) {
            EXPECT_TRUE(row->IsSelected());
        }
        EXPECT_EQ(list.cellOf(row)->IsRenameArmed(), c.edits);
        // Arming alone opens nothing. The editor appears once the clock has moved on a timer
        // round, which leaves time for a second press to cancel it.
        EXPECT_FALSE(list.editing());
        list.wait(1);
        EXPECT_EQ(list.editing(), c.edits);
        if (c.edits) {
            EXPECT_STREQ(list.f.window->FlyingText().String(), "kick.wav");
            // Without an icon the name is drawn right at the cell's text start.
            EXPECT_EQ(list.cellOf(row)->TextOffset(), textLeft);
            // The editor is closed while its row and window still exist.
            list.f.window->CloseFlyingTextControl();
        }
    }
    GetDisplayPreferences().displayIcons = 1;
}

TEST(FileNameCellTests, TheSecondPressOfADoubleClickDisarmsAndDetachingCancels)
{
    GetDisplayPreferences().displayIcons = 0;
    {
        NameList list;
        UIFileListItem* row = list.add("kick.wav");
        list.f.list->SelectItemAt(0, false);
        // Both presses are sent with a click count of 1, so it is the second press on an armed
        // cell that disarms it, not the double-click count.
        list.click(row, 60);
        list.click(row, 60);
        EXPECT_FALSE(list.cellOf(row)->IsRenameArmed());
        // One round is enough to open an armed editor. The second round shows that the opening was
        // cancelled and not just late.
        list.wait(2);
        EXPECT_FALSE(list.editing());
    }
    {
        // The timer may already be due when the row goes: it must find no cell.
        NameList list;
        UIFileListItem* row = list.add("kick.wav");
        list.f.list->SelectItemAt(0, false);
        list.click(row, 60);
        // Neither the row nor its cell may be used after this line.
        list.f.list->RemoveItem(row, true);
        list.wait(2);
        EXPECT_FALSE(list.editing());
    }
    GetDisplayPreferences().displayIcons = 1;
}

TEST(FileNameCellTests, TheEditorsResultRenamesTheFileOrNothing)
{
    // Longer than the 255 bytes that common Linux file systems allow for one name.
    const std::string longName(300, 'x');
    struct Case {
        const char* name;
        std::string typed;
        int32 endKey;
        std::string onDisk;  // the file's name afterwards
        // Together with refused this gives three outcomes: both false when the text is dropped
        // before the header hears of it, only this one true for a rename, and both true when the
        // header is told but the handler turns the name down.
        bool headerCalled;
        bool refused;        // the handler showed an error
    };
    // In "a/b?c" both the slash and the question mark become underscores, and the result is then
    // renamed without an error. The name ".." is passed on as typed, and the handler refuses it.
    const std::vector<Case> cases = {
        {"Escape", "other.wav", kKeyEscape, "kick.wav", false, false},
        {"empty", "", kKeyReturn, "kick.wav", false, false},
        {"unchanged", "kick.wav", kKeyReturn, "kick.wav", false, false},
        {"made safe", "a/b?c", kKeyReturn, "a_b_c", true, false},
        {"dot dot", "..", kKeyReturn, "kick.wav", true, true},
        {"300 bytes", longName, kKeyReturn, "kick.wav", true, true},
        {"an existing file", "snare.wav", kKeyReturn, "kick.wav", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NameList list;
        UIFileListItem* row = list.add("kick.wav");
        // Present in every case as the name to collide with. Its content in the snapshot shows
        // that it was not overwritten.
        list.add("snare.wav");
        // The history carries over from earlier lists, so only the difference from this count
        // means anything.
        const int32 entries = list.handler.HistoryCount();
        // Opens the editor directly, since the click and timer rules have their own tests.
        list.cellOf(row)->StartEditing();
        ASSERT_TRUE(list.editing());
        list.type(c.typed, c.endKey);
        EXPECT_FALSE(list.editing());
        // The content stays "kick.wav" whatever the file is called afterwards.
        const Snapshot expected{{c.onDisk, "kick.wav"}, {"snare.wav", "snare.wav"}};
        EXPECT_EQ(list.folder(), expected);
        // The row's entry must agree with the disk, so after a refusal it still shows the old
        // name.
        EXPECT_STREQ(row->Entry()->name, c.onDisk.c_str());
        EXPECT_EQ(list.renamed.size(), c.headerCalled ? 1u : 0u);
        EXPECT_EQ(list.prompt.boxes.size(), c.refused ? 1u : 0u);
        if (c.headerCalled) {
            EXPECT_EQ(list.renamed[0].first, list.temp / "kick.wav");
            // The header receives the cleaned name, "a_b_c" and not "a/b?c". For the refused cases
            // the typed text arrives unchanged.
            EXPECT_EQ(list.renamed[0].second, c.onDisk == "kick.wav" ? c.typed : c.onDisk);
        }
        // Only a rename that took place adds a step to the history, so undo has nothing to do for
        // a refused or dropped one.
        EXPECT_EQ(list.handler.HistoryCount(), entries + (c.onDisk != "kick.wav" ? 1 : 0));
    }
}

TEST(FileNameCellTests, UndoGivesTheFileItsNameBack)
{
    NameList list;
    UIFileListItem* row = list.add("kick.wav");
    // Hands the new name to the cell without going through the editor.
    list.cellOf(row)->CommitRename(PString("Kick 01.wav"), true);
    EXPECT_EQ(list.folder(), (Snapshot{{"Kick 01.wav", "kick.wav"}}));
    // The cached file has to follow the rename as well as the file on disk.
    EXPECT_STREQ(row->Entry()->file_cache->Name().String(), "Kick 01.wav");
    PString message;
    ASSERT_EQ(list.handler.Undo(message, nullptr), P_OK);
    EXPECT_EQ(list.folder(), (Snapshot{{"kick.wav", "kick.wav"}}));
}

// How far the pixels of the rectangle are from white, summed over the channels.
int64 darkness(FileListFixture& f, PRect rect)
{
    // A white pixel adds 0 and a black one 3 * 255 = 765. Alpha is left out, and the right and
    // bottom edges are exclusive.
    int64 sum = 0;
    for (float y = rect.top; y < rect.bottom; y++) {
        for (float x = rect.left; x < rect.right; x++) {
            const uint32 pixel = f.pixel(x, y);
            for (int shift : {0, 8, 16})
                sum += 0xFF - int64((pixel >> shift) & 0xFF);
        }
    }
    return sum;
}

// Runs the same row once plain and once cut, measures the ink of both icons, and compares them
// after the loop.
TEST(FileNameCellTests, WithIconsTheNameAreaStartsRightOfTheIconAndCutIconsAreFaint)
{
    GetDisplayPreferences().displayIcons = 1;
    testing_support::TempFolder cacheFolder;
    SetDataRoot(cacheFolder.Path().c_str());
    // One cache serves both passes, so it sits in a folder of its own that outlives the lists and
    // their temporary folders.
    auto cache = std::make_unique<ContentCache>((cacheFolder / "cache").c_str(), true);
    int64 plainInk = 0, cutInk = 0;
    for (FileFlags flags : {FileFlags(0), FileFlags(kFileCut)}) {
        SCOPED_TRACE(flags);
        NameList list;
        list.f.folder->Release();
        // A folder cache with a content cache behind it supplies the icons. It has to be in place
        // before add() asks it for the file's cache.
        list.f.folder = new FolderCache(list.temp.Path().c_str(), cache.get());
        UIFileListItem* row = list.add("kick.wav", flags);
        UIFileName* cell = list.cellOf(row);
        const float textLeft = row->GetTextLeft(0);
        // The name starts 10 pixels after the icon. With a text start of 4 and an icon 16 wide,
        // TextOffset() would be 30, and 30 - 4 - 10 gives the 16 back.
        const float iconWidth = cell->TextOffset() - textLeft - 10;
        ASSERT_GT(iconWidth, 4) << "no icon drawn";
        const PRect frame = cell->Frame();
        // Covers the icon's width over the full height of the cell and ends before the name, so no
        // letters are counted as ink.
        const PRect icon(frame.left + textLeft, frame.top, frame.left + textLeft + iconWidth, frame.bottom);
        (flags == 0 ? plainInk : cutInk) = darkness(list.f, icon);
        // Selected only after the ink was measured, so that the look of a selected row does not
        // enter the comparison.
        list.f.list->SelectItemAt(0, false);
        list.f.draw();
        // With an icon the clickable area starts 20 pixels after it, 10 after the text's start.
        // Offset 19 is the last pixel outside and offset 20 the first inside.
        list.click(row, textLeft + iconWidth + 19);
        EXPECT_FALSE(cell->IsRenameArmed()) << "a click on the icon's margin";
        list.wait(1);
        list.click(row, textLeft + iconWidth + 20);
        EXPECT_TRUE(cell->IsRenameArmed());
        // The row goes while its rename is still armed, and before the folder cache that its entry
        // points into.
        list.f.list->RemoveItem(row, true);
        // The folder cache goes before the content cache that owns its icons.
        list.f.folder->Release();
        // A fresh cache takes the place of the released one, so f.folder does not keep a pointer
        // to it.
        list.f.folder = new FolderCache("/plimo-test-folder", nullptr);
    }
    // Checked separately so that a missing icon is reported as such and not as a cut icon that is
    // too dark.
    EXPECT_GT(plainInk, 0);
    // Drawn at half opacity over white, an icon keeps about half of its ink, which is well below
    // this limit.
    EXPECT_LT(cutInk, plainInk * 3 / 4);
    cache.reset();
    SetDataRoot(nullptr);
}

// How many pixels of the rectangle look like the colour: each channel within 0x50 of it.
int32 countNear(FileListFixture& f, PRect rect, uint32 color)
{
    int32 count = 0;
    for (float y = rect.top; y < rect.bottom; y++) {
        for (float x = rect.left; x < rect.right; x++) {
            const uint32 pixel = f.pixel(x, y);
            bool near = true;
            // The difference has to stay below 0x50 in each of the three channels; alpha is
            // ignored. For 0x80 that accepts 0x31 to 0xCF, so blended edges count but a fully
            // black or white channel does not.
            for (int shift : {0, 8, 16})
                near = near && std::abs(int((pixel >> shift) & 0xFF) - int((color >> shift) & 0xFF)) < 0x50;
            count += near ? 1 : 0;
        }
    }
    return count;
}

TEST(FileNameCellTests, HiddenSystemAndCutEntriesAreDrawnInTheirColours)
{
    GetDisplayPreferences().displayIcons = 0;
    struct Case {
        const char* name;
        FileFlags flags;
        // With 2 a hidden entry takes the token's colour; with 1 it keeps the ordinary text
        // colour.
        uint8 hiddenOption;
        bool selected;
        uint32 strokes; // the colour the name's strokes show
        bool black;     // whether strokes show the row's own text colour at full strength
    };
    // The selected case shows that the hidden colour also holds on a selected row.
    const std::vector<Case> cases = {
        {"plain", 0, 2, false, kRowText, true},
        {"hidden, option 2", kFileHidden, 2, false, kHidden, false},
        {"hidden, option 2, selected", kFileHidden, 2, true, kHidden, false},
        {"hidden, option 1", kFileHidden, 1, false, kRowText, true},
        {"system wins over hidden", kFileHidden | kFileSystem, 2, false, kSystem, false},
        {"cut: half opacity", kFileCut, 2, false, 0xFF808080, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NameList list;
        list.f.settings.headers.HeaderAt(0)->hiddenFiles = c.hiddenOption;
        // Set in all cases, so an entry that is both hidden and system has two colours to choose
        // from, and the system one must win.
        list.f.settings.headers.HeaderAt(0)->systemFiles = 2;
        // Eight capital Ms give many stroke pixels, so the count gets past 20 by a clear margin.
        UIFileListItem* row = list.add("MMMMMMMM", c.flags);
        if (c.selected)
            list.f.list->SelectItemAt(0, false);
        // add() drew the row before it was selected, so it is drawn once more to show the
        // selection.
        list.f.draw();
        const PRect cell = list.f.cellRect(row, 0);
        EXPECT_GT(countNear(list.f, cell, c.strokes), 20);
        // Also checks the opposite: a coloured or faded name must leave no pixel in the plain text
        // colour.
        EXPECT_EQ(countNear(list.f, cell, kRowText) > 0, c.black);
    }
    GetDisplayPreferences().displayIcons = 1;
}

// The tool of a row's name cell, opened as the modal layer "Rename Multiple Files".
struct ToolOnList : NameList {
    // In the order of adding, which is also the list's order, so rows[i] matches SelectItemAt(i).
    std::vector<UIFileListItem*> rows;

    UIElement* open(UIFileListItem* row)
    {
        row->StartRenamingMultiple();
        // Gives the new layer its places. setPattern() needs them, because it clicks at the centre
        // of the field's frame.
        f.window->DrawPass();
        UIWindowLocker locker(f.window, false);
        // The last layer is the topmost, so right after opening it is the tool's.
        return f.window->LayerAt(f.window->CountLayers() - 1)->element;
    }
    template <typename T>
    static T* find(UIElement* tree, const std::function<bool(T*)>& accept = [](T*) { return true; })
    {
        // Returns the first element of the type that accept() agrees to, or null if there is none.
        // The predicate has already checked the type, which is what makes the static_cast correct.
        return static_cast<T*>(tree->FindIf([&](UIElement* e) {
            auto* typed = dynamic_cast<T*>(e);
            return typed != nullptr && accept(typed);
        }));
    }
    static UIButton* button(UIElement* tree, const char* label)
    {
        return find<UIButton>(tree, [label](UIButton* b) { return std::string(b->Label()) == label; });
    }
    void setPattern(UIElement* tool, const char* pattern)
    {
        // The pattern field is the first text control in the tool's tree.
        UITextControl* field = find<UITextControl>(tool);
        field->MouseDown(field->Frame().Center(), 1, 1, 0);
        // Ends with Return, which applies the pattern. The remembered pattern already has the new
        // text right afterwards.
        type(pattern);
    }
    // Every label text in the window's layers, in tree order.
    std::vector<std::string> labels()
    {
        std::vector<std::string> texts;
        UIWindowLocker locker(f.window, false);
        for (int32 i = 0; i < f.window->CountLayers(); i++) {
            // Used as a plain walk: the function returns false for each element, so the search
            // does not stop and visits the whole tree.
            f.window->LayerAt(i)->element->FindIf([&](UIElement* e) {
                if (auto* label = dynamic_cast<UILabel*>(e))
                    texts.push_back(label->Text());
                return false;
            });
        }
        return texts;
    }
};

TEST(FileNameCellTests, TheToolRenamesTheSelectionByPatternAndClosesItsLayer)
{
    ToolOnList t;
    for (const char* name : {"kick.wav", "snare.wav", "hat.wav"})
        t.rows.push_back(t.add(name));
    t.f.list->SelectItemAt(0, false);
    // Leaves out the middle row, to show that the tool works on the selection and not on the whole
    // list.
    t.f.list->SelectItemAt(2, false);
    const int32 layers = t.f.window->CountLayers();
    UIElement* tool = t.open(t.rows[0]);
    EXPECT_STREQ(ToolOnList::find<UITextControl>(tool)->Text().String(), "{name}.{ext}");
    // {01} is a counter with two digits. It counts renamed files and not list rows, so hat.wav,
    // the third row, becomes "Track 02".
    t.setPattern(tool, "Track {01} - {name}.{ext}");
    EXPECT_STREQ(RememberedRenamePattern().String(), "Track {01} - {name}.{ext}");
    PString renamedWith;
    // The header reports the batch once with the pattern, not with the individual names.
    t.f.header->onFilesRenamed = [&](UIFileListHeader*, const PString& pattern) { renamedWith = pattern; };
    ToolOnList::button(tool, "Rename!")->Invoke();
    EXPECT_EQ(t.folder(), (Snapshot{{"Track 01 - kick.wav", "kick.wav"}, {"snare.wav", "snare.wav"},
                              {"Track 02 - hat.wav", "hat.wav"}}));
    EXPECT_STREQ(renamedWith.String(), "Track {01} - {name}.{ext}");
    // Back to the count from before open(), so the tool has closed its own layer.
    EXPECT_EQ(t.f.window->CountLayers(), layers);
    PString message;
    // A single undo takes back the whole batch; both files are checked.
    ASSERT_EQ(t.handler.Undo(message, nullptr), P_OK);
    EXPECT_EQ(t.folder().count("kick.wav"), 1u);
    EXPECT_EQ(t.folder().count("hat.wav"), 1u);

    // The pattern is offered in the next tool, in another window too.
    FileListFixture other{{{FileHeaders::kName, 200}}};
    UIFileListItem* row = other.addRow(other.addEntry("x.wav"));
    row->StartRenamingMultiple();
    // Declared after the other fixture and so released before that fixture's window is destroyed.
    UIWindowLocker locker(other.window, false);
    UIElement* next = other.window->LayerAt(other.window->CountLayers() - 1)->element;
    EXPECT_STREQ(ToolOnList::find<UITextControl>(next)->Text().String(), "Track {01} - {name}.{ext}");
}

TEST(FileNameCellTests, TheInformationPanelsToolStaysAfterRenaming)
{
    ToolOnList t;
    t.rows.push_back(t.add("kick.wav"));
    t.f.list->SelectAll();
    auto* panel = new UIElement(2, "panel", 1, 0);
    // Here the tool is a child of someone else's panel instead of a layer of its own.
    panel->AddChild(PrepareRenameMultipleFiles(t.f.list, false, nullptr, "Batch rename files to", false));
    t.f.window->OpenStandardModalLayer2(panel, "Info", MODAL_NO_BUTTONS, 0, nullptr);
    t.f.window->DrawPass();
    // Counted with the panel open, so an equal count at the end means that renaming did not close
    // it.
    const int32 layers = t.f.window->CountLayers();
    t.setPattern(panel, "{name} (take).{ext}");
    ToolOnList::button(panel, "Rename!")->Invoke();
    EXPECT_EQ(t.folder(), (Snapshot{{"kick (take).wav", "kick.wav"}}));
    EXPECT_EQ(t.f.window->CountLayers(), layers);
}

TEST(FileNameCellTests, PreviewListsTheFirstTwelveInListOrder)
{
    ToolOnList t;
    t.f.window->ResizeTo(600, 1400, false);
    // Numbering from 100 keeps all names the same length, so their alphabetical order is the
    // list's order too.
    for (int i = 0; i < 30; i++)
        t.rows.push_back(t.add(("take " + std::to_string(100 + i) + ".wav").c_str()));
    t.f.list->SelectAll();
    UIElement* tool = t.open(t.rows[0]);
    t.setPattern(tool, "{name} x.{ext}");
    ToolOnList::button(tool, "Preview Changes...")->Invoke();
    std::vector<std::string> oldNames, newNames;
    // labels() looks through all layers, so it does not matter in which one the preview puts its
    // lines.
    for (const std::string& text : t.labels()) {
        // Old names start with "take " and new ones with a small triangle, so no label is counted
        // twice. The list's own thirty names do not appear as labels, or the count of 12 would
        // fail.
        if (text.rfind("take ", 0) == 0)
            oldNames.push_back(text);
        if (text.rfind("\u25b8 ", 0) == 0)
            newNames.push_back(text);
    }
    ASSERT_EQ(oldNames.size(), 12u);
    ASSERT_EQ(newNames.size(), 12u);
    EXPECT_EQ(oldNames.front(), "take 100.wav");
    // Twelve names counted from 100 end at 111.
    EXPECT_EQ(oldNames.back(), "take 111.wav");
    EXPECT_EQ(newNames.back(), "\u25b8 take 111 x.wav");
    EXPECT_EQ(t.folder().count("take 100.wav"), 1u) << "the preview renames nothing";
}

TEST(FileNameCellTests, ARefusedBatchShowsItsErrorAndKeepsTheLayer)
{
    ToolOnList t;
    for (const char* name : {"a.wav", "b.wav"})
        t.rows.push_back(t.add(name));
    // Written straight to disk without a list entry, so the collision can only be noticed by
    // looking at the folder.
    testing_support::WriteFile(t.temp / ".b.wav", "hidden");
    t.f.list->SelectItemAt(0, false);
    UIElement* tool = t.open(t.rows[0]);
    // The pattern contains no {name}, so a.wav would become ".b.wav", the name that is already
    // taken.
    t.setPattern(tool, ".b.{ext}");
    const Snapshot before = t.folder();
    const int32 layers = t.f.window->CountLayers();
    ToolOnList::button(tool, "Rename!")->Invoke();
    EXPECT_EQ(t.folder(), before);
    bool named = false;
    // Only the start of the message is compared, so the reason that follows may be worded freely.
    for (const std::string& text : t.labels())
        named = named || text.rfind("Cannot rename \"a.wav\" to \".b.wav\"", 0) == 0;
    EXPECT_TRUE(named);
    // Not an exact count, because the error may open a layer of its own above the tool's.
    EXPECT_GE(t.f.window->CountLayers(), layers);
}

} // namespace
