// The batch rename tool: building its two layouts, the token help, the preview and the
// rename of the selected rows through the application's file operations handler.
#include "browser/BatchRenameTool.h"

#include <memory>
#include <mutex>

#include "browser/BatchRenamePlan.h"
#include "browser/FileListEntryPath.h"
#include "browser/UIFileListHeader.h"
#include "browser/UIFileListItem.h"
#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "files/DisplayPreferences.h"
#include "files/FileInfo.h"
#include "files/FileOperationsHandler.h"
#include "files/RenamePatterns.h"
#include "ui/layers/PanelButtons.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UILabelGroup.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Turns a typed pattern into new names for the selected rows of a file list, and either previews
// them or has them carried out. PrepareRenameMultipleFiles builds the elements and gives the
// preview and rename buttons one shared Tool. Both handlers go through computeNewNames, so a
// preview follows the same path as a rename until files would change. The pattern in use is the
// text of the tool's own field; the remembered pattern only fills the field when a tool is built.
// Rows are read under the window lock, and what follows works on copied strings.
constexpr uint32 kLabelToken = 0xff0000;       // "Label color"
constexpr uint32 kHoverToken = 0xa30000;       // "SVG button hover color"
constexpr uint32 kInfoToken = 0x3e0000;        // "Info button"
constexpr uint32 kPreviewToken = 0x390000;     // "Preview changes button"
constexpr uint32 kOKToken = 0x3a0000;          // "OK button"
// The help text of the preview button states this number in words, so the two must change
// together.
constexpr int32 kPreviewCount = 12;

const char* const kTokensHelp =
    "[b]Tokens for renaming multiple files:[/b]\n\n{filename}:                  [d1]original file name with "
    "extension\n{name}: [t1]original file name without extension\n{ext}: [t1]original file extension without "
    "dot\n{1},{01},{001}... : [t1]counter, incremented for each file (only one allowed)\n{del:N} : [t1]remove N "
    "trailing characters\n{tag name} : [t1]any file tag can be used, e.g. {Bitrate}, {Resolution}, etc.\n\n"
    "Tokens are not case sensitive.";

std::mutex gPatternLock;
PString gPattern; // guarded by gPatternLock

// What the buttons of one tool work on.
struct Tool {
    // Read whenever a button is pressed, so the list must live as long as the buttons can be used.
    UIList* list;              // not owned
    UITextControl* field;      // not owned: a child of the tool
    UIFileListHeader* header;  // not owned; may be null
    bool closeLayer;
};

// The selected rows' files in list order and the other rows' names.
struct Selection {
    TObjectList<PString*> paths{true};
    // Borrowed from the rows and valid only while collect holds the window lock. After that, work
    // with the strings in paths and newNames instead.
    TList<FileInfo*> entries;
    TObjectList<PString*> otherNames{true};
    TObjectList<PString*> newNames{true};
    // Message text about clashing names, empty when there is nothing to tell.
    PString clashes;
};

// Null for a row of another kind, which collect then leaves out of both the selected and the other
// names.
FileInfo* entryOf(UIListItem* row)
{
    auto* fileRow = dynamic_cast<UIFileListItem*>(row);
    return fileRow != nullptr ? fileRow->Entry() : nullptr;
}

// Reads the pattern, the rows and their entries, and makes the new names, all under the
// window lock: a listing rebuilt meanwhile would free the entries.
void collect(const Tool& tool, Selection& selection, PString& pattern)
{
    UIWindowLocker locker(tool.list->Window(), false);
    pattern = tool.field->Text();
    for (int32 i = 0; i < tool.list->CountItems(); ++i) {
        UIListItem* row = tool.list->ItemAt(i);
        FileInfo* entry = entryOf(row);
        if (entry == nullptr)
            continue;
        if (!row->IsSelected()) {
            selection.otherNames.Add(new PString(entry->name));
            continue;
        }
        // A path and its entry are added together, and the new names are made from the entries, so
        // one index addresses the same file in paths, entries and newNames. Skipping a row in just
        // one of these lists would give files the names of their neighbours.
        selection.paths.Add(new PString(FileListEntryPath(*entry)));
        selection.entries.Add(entry);
    }
    selection.clashes = ApplyRenameNumbering(selection.entries, selection.newNames, selection.otherNames, pattern);
}

// Collects and computes the new names; the clash counts are shown, never a reason to stop.
void computeNewNames(const Tool& tool, Selection& selection, PString& pattern)
{
    collect(tool, selection, pattern);
    if (!selection.clashes.IsEmpty())
        UIWindowBase::ShowErrorMessage(tool.list->Window(), selection.clashes.String());
}

// With iconLook the icon, the help and the colour are set in one call, and the token colours the
// icon only while the colour icon preference is non-zero; otherwise 0 is passed. Without it the
// button keeps its text look, and icon and token go unused.
UIButton* makeButton(const char* label, int32 icon, bool iconLook, const char* help, uint32 token)
{
    auto* button = new UIButton(label, nullptr);
    if (iconLook) {
        const uint32 colour = GetDisplayPreferences().useColorIcons.load() != 0 ? token : 0;
        button->SetIconButton(icon, icon, true, help, 0, 1.0f, colour, 0);
        button->SetRoundHighlight(kHoverToken, int32(FontManager::Get()->LineHeight(nullptr, nullptr) / 2), false);
    } else if (help != nullptr) {
        button->SetHelpText(help);
    }
    return button;
}

void showTokens(UIButton* button)
{
    UIWindowBase* window = button->Window();
    if (window == nullptr)
        return;
    // The layer is anchored at the middle of the button's bottom edge: a button from x 100 that is
    // 40 wide gives x 120.
    const PRect frame = button->Frame();
    window->OpenMessageLayer(PPoint(frame.left + frame.Width() / 2, frame.bottom), 1, PString(kTokensHelp), nullptr,
        0, nullptr);
}

// Shows old and new names side by side without touching a file. The names are computed afresh at
// each press, so the preview reflects the current selection and field text.
void showPreview(const Tool& tool, UIButton* button)
{
    UIWindowBase* window = button->Window();
    if (window == nullptr)
        return;
    Selection selection;
    PString pattern;
    computeNewNames(tool, selection, pattern);
    auto* preview = new UIElement(2, "Preview", 1, 0);
    preview->SetMargins(10, 0, 0, 0);
    preview->AddLabel("[b]Preview of renamed files[/b]:");
    auto* columns = new UIElement(1, nullptr, 1, 0);
    auto* oldNames = new UIElement(2, nullptr, 1, 0);
    auto* newNames = new UIElement(2, nullptr, 1, 0);
    oldNames->SetSpacing(1);
    newNames->SetSpacing(1);
    // Ends at the shorter of the selection and the preview limit: 5 selected rows give 5 lines, 40
    // give 12.
    for (int32 i = 0; i < selection.paths.Count() && i < kPreviewCount; ++i) {
        // Labels take markup, so names are escaped; otherwise a file called "[b]x" could be read
        // as formatting.
        oldNames->AddLabel(RichText::Escape(selection.paths.ItemAt(i)->LeafName().String()).String());
        const PString* name = selection.newNames.ItemAt(i);
        // A missing new name shows as an empty one, which keeps both columns at the same number of
        // lines.
        newNames->AddLabel(PString("\u25b8 ").Concat(RichText::Escape(name != nullptr ? name->String() : "")).String());
    }
    columns->AddChild(oldNames);
    columns->AddChild(newNames);
    preview->AddChild(columns);
    const PRect frame = button->Frame();
    window->OpenMessageLayer(PPoint(frame.right, frame.top + frame.Height() / 2), 0, PString(), preview, 0, nullptr);
}

// Computes the names again instead of reusing those of a preview, since the selection or the
// pattern may have changed in between. The batch gets only copied paths and names, so it does not
// depend on the rows staying as they are.
void renameSelection(const Tool& tool, UIButton* button)
{
    UIWindowBase* window = button->Window();
    PString pattern;
    Selection selection;
    computeNewNames(tool, selection, pattern);
    PString error;
    // With an error text the user sees it, the header is not told and the layer stays open, so the
    // pattern can be corrected. A failure without a text goes on like a success, because single
    // failed renames are reported by the handler and others may have happened.
    if (RunBatchRename(*GetFileOperationsHandler(), selection.paths, selection.newNames, pattern, &error) != P_OK
        && !error.IsEmpty()) {
        UIWindowBase::ShowErrorMessage(window, error.String());
        return;
    }
    if (tool.header != nullptr && tool.header->onFilesRenamed)
        tool.header->onFilesRenamed(tool.header, pattern);
    // Closing comes last, after the header callback, because the button and the tool belong to the
    // layer being closed.
    if (tool.closeLayer)
        ClosePanelOf(button);
}

} // namespace

PString RememberedRenamePattern()
{
    // The copy is made under the lock, so the caller's string is unaffected by later edits.
    std::lock_guard<std::mutex> locker(gPatternLock);
    return gPattern;
}

void SetRememberedRenamePattern(const PString& pattern)
{
    std::lock_guard<std::mutex> locker(gPatternLock);
    gPattern = pattern;
}

UIElement* PrepareRenameMultipleFiles(UIList* list, bool closeLayer, UIFileListHeader* header, const char* label,
    bool multiRow)
{
    {
        // This block must end before RememberedRenamePattern is called below: that function takes
        // the same mutex, which is not recursive, so holding it here would deadlock.
        std::lock_guard<std::mutex> locker(gPatternLock);
        // Also brings the default back for the next tool built after a user has emptied the field.
        if (gPattern.IsEmpty())
            gPattern = "{name}.{ext}";
    }
    auto* field = new UITextControl(200, multiRow ? 0x4C3 : 0xC3);
    // The text goes in before the change handler is set, so filling the field cannot count as an
    // edit.
    field->SetText(RememberedRenamePattern().String());
    field->SetChangeHandler([](UITextControl* control) { SetRememberedRenamePattern(control->Text()); });
    field->FixHeightToPreferred();
    // Each of the two button handlers holds a reference, so the Tool lives until the last handler
    // is gone, long after this function returns.
    auto tool = std::make_shared<Tool>(Tool{list, field, header, closeLayer});

    float labelWidth = 0;
    FontManager::Get()->TextWidth(label, &labelWidth, nullptr, nullptr);
    // The same width serves the label group and, in the multi-row layout, the spacer before the
    // token line, which keeps that line aligned with the field.
    labelWidth += 10;
    UIButton* info = makeButton("Info", 'info', true, nullptr, kInfoToken);
    info->SetHandler(showTokens);
    UIButton* preview = makeButton("Preview Changes...", 'eye_', !multiRow,
        "Press to display the first 12 renamed files.\n", kPreviewToken);
    preview->SetHandler([tool](UIButton* button) { showPreview(*tool, button); });
    UIButton* rename = makeButton("Rename!", 'ch1O', !multiRow, "Press to rename multiple files at once.", kOKToken);
    rename->SetHandler([tool](UIButton* button) { renameSelection(*tool, button); });

    auto* root = new UIElement(2, "RenameMultipleFiles", 1, 0);
    root->SetSpacing(2);
    // The single-row layout uses icon buttons to fit beside the field; the multi-row one below
    // shows preview and rename as text buttons, while info is an icon in both.
    if (!multiRow) {
        auto* row = new UIElement(1, nullptr, 1, 0);
        UIElement::AddChildren4(row, field, info, preview, rename);
        root->AddChild(new UILabelGroup(label, labelWidth, row, 0, nullptr, kLabelToken));
        return root;
    }
    root->AddChild(new UILabelGroup(label, labelWidth, field, 0, nullptr, kLabelToken));
    auto* tokens = new UIElement(1, nullptr, 1, 0);
    tokens->AddSpacer(labelWidth);
    tokens->AddChild(new UILabel("[*0.8]Use tokens: {filename}, {name}, {ext}, {001}, {Bitrate}, etc.",
        nullptr, kLabelToken, true));
    tokens->AddChild(info);
    root->AddChild(tokens);
    auto* buttons = new UIElement(1, nullptr, 1, 0);
    // A stretching element that takes the spare width and so pushes the two buttons to the right.
    buttons->AddChild(new UIElement(UI_FLAGS_NONE, 1, 64000, 1, 1, 1, 0));
    buttons->AddChild(preview);
    buttons->AddChild(rename);
    root->AddChild(buttons);
    return root;
}
