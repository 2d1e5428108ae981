// The column options panel: the display options that suit a column's kind, written
// straight into its record, the column's filter section, and Remove and Save As Default.
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "browser/ColumnPanelParts.h"
#include "browser/UIFileListHeader.h"
#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "files/DisplayPreferences.h"
#include "files/FolderSettings.h"
#include "files/TagTypes.h"
#include "ui/layers/PanelButtons.h"
#include "ui/values/UIColorControl.h"
#include "ui/values/UIUniversalControllerT.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabelGroup.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UIWindowGuards.h"

namespace {

using FileHeader = FileHeaders::FileHeader;
using Choices = std::vector<std::pair<const char*, uint8>>;
using ByteController = UIUniversalControllerT<unsigned char>;

// Builds a panel whose controls write straight into one column's record, so a choice takes effect
// without being confirmed. PrepareHeadOptions makes the group, addKindRows picks the rows for the
// column's kind, and the helpers of OptionsPanel create controls whose handlers store the value
// and update the window. The handlers keep plain pointers to the record and the header, so both
// must outlive the panel. Several options can share the visualization byte; a Packing then tells a
// row which bits are its own, and a new option must not overlap them.
constexpr uint32 kEditable = 195;
constexpr uint32 kLabelToken = 0xff0000;
constexpr uint32 kInfoButtonToken = 0x3e0000;
constexpr int32 kPopUp = UIChoiceController::CHOICE_POP_UP;
constexpr int32 kButtons = UIChoiceController::CHOICE_BUTTONS;
constexpr int32 kBoth = UIChoiceController::CHOICE_POP_UP | UIChoiceController::CHOICE_BUTTONS;

// These numbers are what the record stores. 255 is the mark for the global setting; in a signed
// field the same byte reads as -1.
const Choices kGlobalNoYes = {{"Use global setting", 255}, {"No", 0}, {"Yes", 1}};
const Choices kLeftRight = {{"Left", 0}, {"Right", 1}};
// Center is 2 although it is shown in the middle, so that Left and Right keep the numbers they
// have in kLeftRight.
const Choices kLeftCenterRight = {{"Left", 0}, {"Center", 2}, {"Right", 1}};
const Choices kBars = {{"None", 0}, {"Linear Bar", 1}, {"Logarithmic Bar", 2}};
const Choices kDateFormats = {{"Use global setting", 0}, {"YYYY-MM-DD", 1}, {"YYYY/MM/DD", 2}, {"MM-DD-YYYY", 3},
    {"MM/DD/YYYY", 4}, {"DD-MM-YYYY", 5}, {"DD/MM/YYYY", 6}, {"-N days", 10}, {"N days/hours/minutes ago", 11}};

// A function and not a constant because the wording of the automatic choice depends on the kind of
// column. The numbers go into the record, so the rows may be reordered but not renumbered.
Choices sizeFormats(const char* automatic)
{
    return {{"Use global setting", 0}, {automatic, 1}, {"Auto (KiB=1024 Bytes)", 3}, {"Auto (KB=1000 Bytes)", 2},
        {"Bytes", 4}, {"KB (1000 B)", 5}, {"KiB (1024 B)", 6}, {"MB (1000 KB)", 7}, {"MiB (1024 KiB)", 8},
        {"GB (1000 MB)", 9}, {"GiB (1024 MiB)", 10}, {"TB (1000 GB)", 11}, {"TiB (1024 GiB)", 12}};
}

// For duration tags these values are moved up by four bits, so each must stay below 16: 11 is
// stored as 176. There is no entry for 0, which addTagRows treats as not chosen yet.
const Choices kTimeDisplays = {{"Seconds", 1}, {"Milliseconds", 2}, {"Microseconds", 3}, {"Nanoseconds", 4},
    {"Time HH:MM:SS.TTT", 5}, {"Time HH:MM:SS.HH", 6}, {"Timecode 24fps", 8}, {"Timecode 25fps", 9},
    {"Timecode 29.97fps (30DF)", 10}, {"Timecode 30fps", 11}};

// Where a choice row reads its value from and writes it to: a byte of the record, or some
// bits of one.
struct Packing {
    uint8 keep;  // the bits of the byte a choice leaves alone
    int32 shift; // where the chosen value goes
};
// Keeps no bits and shifts nothing: the choice replaces the whole byte.
constexpr Packing kWhole = {0x00, 0};

// Drops the bits that belong to other rows, then moves the rest down. With the packing {0x3F, 6}
// the byte 0x9F becomes 0x80 and then 2, the number of the choice "Mbps".
uint8 unpacked(uint8 byte, Packing packing)
{
    return uint8((byte & ~packing.keep & 0xFF) >> packing.shift);
}

// The panel being built: the rows go into group, labelled with labelWidth.
struct OptionsPanel {
    UIFileListHeader* header;
    UIFileListHeader::HeadInfo* head;
    FileHeader* column;
    UIElement* group;
    float labelWidth;

    // A labelled row of choices over a byte (or some of its bits); after each change
    // the window redraws, and with sorts the sort handler runs too.
    ByteController* addChoices(const char* label, uint8* byte, const Choices& choices, int32 presentation,
        Packing packing = kWhole, bool sorts = false, const char* helpText = nullptr, uint8 shown = 0xFF)
    {
        auto* controller = new ByteController(UIChoiceController::MODE_ONE_VALUE, uint32(presentation));
        for (const auto& [text, value] : choices)
            controller->AddChoice(text, value);
        // Set silently, so that building the panel does not run a change handler. A shown value of
        // 0xFF means that the choice is read from the byte; other values are displayed as given,
        // without touching the record.
        controller->SetValueSilently(shown != 0xFF ? shown : unpacked(*byte, packing));
        if (helpText != nullptr)
            controller->SetHelpText(helpText);
        // The OptionsPanel is a local of PrepareHeadOptions and is gone when the handler runs, so
        // the handler copies the header pointer and must not capture this.
        UIFileListHeader* owner = header;
        // Merges the choice into the byte and leaves the kept bits alone. With {0x3F, 6}, choosing
        // 2 on the byte 0x25 gives 0x25 | 0x80 = 0xA5. The value is not masked, so a choice has to
        // fit into the row's own bits.
        controller->SetChangeHandler([owner, byte, packing, sorts](ByteController* changed, bool) {
            *byte = uint8((*byte & packing.keep) | uint8(changed->Value() << packing.shift));
            // -1 takes the place of the head's index that a click on the header would pass.
            if (sorts && owner->onSortChanged)
                owner->onSortChanged(owner, -1);
            if (UIWindowBase* window = owner->Window())
                window->Update();
        });
        group->AddChild(new UILabelGroup(label, labelWidth, controller));
        return controller;
    }
    void addChoices(const char* label, int8* byte, const Choices& choices, int32 presentation,
        const char* helpText = nullptr)
    {
        // The signed field is handled as a plain byte with the same bits: the choice 255 is stored
        // as -1 and is found again when the panel is next opened.
        addChoices(label, reinterpret_cast<uint8*>(byte), choices, presentation, kWhole, false, helpText);
    }
    // A check box over one bit of the visualization byte.
    UIButton* bitCheckBox(const char* label, uint8 bit)
    {
        // Copied for the handler, which runs after this OptionsPanel is gone. The box is returned
        // without being added to the group; the caller places it.
        FileHeader* record = column;
        UIFileListHeader* owner = header;
        auto* box = new UIButton(label,
            [record, owner, bit](UIButton* button) {
                // Sets or clears the one bit and keeps the rest: clearing 0x40 in 0x41 leaves
                // 0x01.
                record->visualization = uint8(button->Value() != 0 ? record->visualization | bit
                                                                   : record->visualization & ~bit);
                if (UIWindowBase* window = owner->Window())
                    window->Update();
            },
            false);
        box->SetValue((column->visualization & bit) != 0 ? 1 : 0);
        return box;
    }
};

// The rows that change which files are listed or in what order ask for the sort handler too; icons
// need no more than a redraw.
void addNameRows(OptionsPanel& panel)
{
    FileHeader* c = panel.column;
    panel.addChoices("Insert Folders:", &c->insertFolders,
        {{"Use global setting", 255}, {"Folders first", 0}, {"Folders last", 1}, {"Among files", 2}}, kButtons, kWhole, true);
    panel.addChoices("Display Icons:", &c->displayIcons, kGlobalNoYes, kButtons);
    panel.addChoices("Case Sensitive Sort:", &c->caseSensitiveSort, kGlobalNoYes, kButtons, kWhole, true);
    panel.addChoices("Hidden Files:", &c->hiddenFiles,
        {{"Use global setting", 255}, {"Hide", 0}, {"Show", 1}, {"Show with 'Hidden' color", 2}}, kButtons, kWhole, true);
    panel.addChoices("System Files:", &c->systemFiles,
        {{"Use global setting", 255}, {"Hide", 0}, {"Show", 1}, {"Show with 'System' color", 2}}, kButtons, kWhole, true);
}

constexpr const char* kCommasHelp = "Use commas for separating thousands.";
constexpr const char* kBytesUnitHelp =
    "The default setting for displaying 'B' after the size in bytes.\n\nYou can override this setting in the file lists.";

// Serves the size columns as well as tags that hold a byte size. The bar takes the whole
// visualization byte here, so no other option may be packed into it for these columns.
void addSizeRows(OptionsPanel& panel, const char* automatic, bool folderSizes)
{
    FileHeader* c = panel.column;
    panel.addChoices("Format:", &c->sizeFormat, sizeFormats(automatic), kPopUp);
    panel.addChoices("Use Commas For 1000s:", &c->useCommas, kGlobalNoYes, kButtons, kCommasHelp);
    panel.addChoices("Display 'B' For Bytes:", &c->displayBytesUnit, kGlobalNoYes, kBoth, kBytesUnitHelp);
    panel.addChoices("Justification:", &c->justification, kLeftRight, kButtons);
    panel.addChoices("Visualization:", &c->visualization, kBars, kButtons);
    if (folderSizes)
        panel.addChoices("Display Folders Sizes:", &c->displayFolderSizes, kGlobalNoYes, kButtons);
}

void addDateRows(OptionsPanel& panel)
{
    FileHeader* c = panel.column;
    panel.addChoices("Format:", &c->dateFormat, kDateFormats, kPopUp);
    panel.addChoices("Justification:", &c->justification, kLeftRight, kButtons);
    // A mask, not a single choice: the bar is 1, the label 2, and both together are stored as 3.
    auto* fading = new ByteController(UIChoiceController::MODE_MASK, kButtons);
    fading->AddChoice("Fading Bar", 1);
    fading->AddChoice("Fading Label", 2);
    fading->SetValueSilently(c->visualization);
    UIFileListHeader* owner = panel.header;
    fading->SetChangeHandler([c, owner](ByteController* changed, bool) {
        // The mask replaces the whole byte, as date columns keep nothing else in it.
        c->visualization = changed->Value();
        if (UIWindowBase* window = owner->Window())
            window->Update();
    });
    panel.group->AddChild(new UILabelGroup("Visualization:", panel.labelWidth, fading));
}

void addCountRows(OptionsPanel& panel)
{
    FileHeader* c = panel.column;
    panel.addChoices("Justification:", &c->justification, kLeftRight, kButtons);
    panel.addChoices("Visualization:", &c->visualization, kBars, kButtons);
    panel.addChoices("Use commas for 1000s:", &c->useCommas, kGlobalNoYes, kButtons, kCommasHelp);
}

// The bar of a tag column's low bits; lowBits are the bits it may write.
void addTagBar(OptionsPanel& panel, uint8 lowBits)
{
    FileHeader* c = panel.column;
    panel.addChoices("Justification:", &c->justification, kLeftRight, kButtons);
    // The kept bits are the complement of lowBits: with 0x1F, choosing 2 on the byte 0xA1 keeps
    // 0xA0 and stores 0xA2. The choice displayed comes from the low four bits, here 1, so the unit
    // bits above them do not disturb it.
    panel.addChoices("Visualization:", &c->visualization, kBars, kButtons, Packing{uint8(~lowBits), 0}, false, nullptr,
        uint8(c->visualization & 0x0F));
}

void addTagRows(OptionsPanel& panel)
{
    FileHeader* c = panel.column;
    // A text tag has just its justification; the return comes before the subtype is looked at.
    if (c->TagValueType() == kTagText) {
        panel.addChoices("Justification:", &c->justification, kLeftCenterRight, kButtons);
        return;
    }
    switch (c->TagSubtype()) {
    case kTagSubtypeByteSize:
        addSizeRows(panel, "Auto (Based On 'SI' Setting)", false);
        break;
    case kTagSubtypeDate:
        addDateRows(panel);
        break;
    case kTagSubtypeBitrate:
        // A bitrate column divides the visualization byte among three rows: the unit in the top
        // two bits, the unit's display in 0x20 and the bar in the low five. Choosing "kbps" and
        // "Yes" with a linear bar gives 0x40 | 0x20 | 0x01 = 0x61.
        panel.addChoices("Bitrate Unit:", &c->visualization, {{"bps", 0}, {"kbps", 1}, {"Mbps", 2}}, kButtons,
            Packing{0x3F, 6});
        // The choices are 0 and 32, already in the place of their bit, so nothing is shifted.
        panel.addChoices("Display Unit (bps/kbps/Mbps):", &c->visualization, {{"No", 0}, {"Yes", 32}}, kButtons,
            Packing{uint8(~0x20), 0});
        addTagBar(panel, 0x1F);
        break;
    case kTagSubtypeFrequency:
        // A frequency column uses 0x80 for the unit, 0x40 for its display and the low five bits
        // for the bar. The bit 0x20 is kept by all three rows.
        panel.addChoices("Frequency Unit:", &c->visualization, {{"Hz", 0}, {"kHz", 128}}, kButtons, Packing{0x7F, 0});
        panel.addChoices("Display Unit (Hz/kHz):", &c->visualization, {{"No", 0}, {"Yes", 64}}, kButtons,
            Packing{uint8(~0x40), 0});
        addTagBar(panel, 0x1F);
        break;
    case kTagSubtypeCount:
        addTagBar(panel, 0x1F);
        break;
    case kTagSubtypeDuration:
        // The time display fills the upper four bits and the bar the lower four: 0x81 is "Timecode
        // 24fps" with a linear bar. A byte below 16 has no time display yet, and the row shows
        // "Seconds" without writing it to the record.
        panel.addChoices("Display Time As:", &c->visualization, kTimeDisplays, kPopUp, Packing{0x0F, 4}, false,
            nullptr, c->visualization < 16 ? uint8(1) : uint8(c->visualization >> 4));
        addTagBar(panel, 0x0F);
        break;
    default:
        panel.addChoices("Justification:", &c->justification, kLeftCenterRight, kButtons);
        break;
    }
}

// The lines are joined with line breaks by the info button. The blanks inside "[ b ]" and "[ i ]"
// let the tags appear as text beside the words they format.
constexpr const char* kInfoHelpLines[] = {"Enter text to display, e.g. \"Resolution: {Resolution}\".", "",
    "Use the following tags:", "[b]{Name}[/b]: file name", "[b]{Size}[/b]: file size", "[b]{Type}[/b]: file type",
    "[b]{Created}[/b]: file creation time", "[b]{Modified}[/b]: file modification time",
    "[b]{Accessed}[/b]: file access time", "[b]{Attributes}[/b]: file attributes",
    "[b]{Size On Disk}[/b]: file size on disk", "[b]{Files}[/b]: (folders only) file count",
    "[b]{Folders}[/b]: (folders only) folder count",
    "[b]{any extracted tag}[/b]: e.g. {Sampling Rate}, {Title}, {Author}, {Album}...", "",
    "Insert \"|\" for new line.", "Text formatting: [ b ][b]bold[/b][ /b ], [ i ][i]italic[/i][ /i ]."};

UIButton* newInfoButton()
{
    const auto size = int32(std::floor(0.9f * FontManager::Get()->LineHeight(nullptr, nullptr)));
    const uint32 token = GetDisplayPreferences().useColorIcons.load() != 0 ? kInfoButtonToken : kLabelToken;
    return NewPanelIconButton('info', "Info about usable tags", size, UIColorManager::Get()->GetColor(token),
        [](UIButton* button) {
            UIWindowBase* window = button->Window();
            if (window == nullptr)
                return;
            PString text;
            for (const char* line : kInfoHelpLines) {
                // Compares pointers, not texts, to put a line break before each line but the
                // first. It relies on the first line being different from the others.
                if (line != kInfoHelpLines[0])
                    text.Append("\n");
                text.Append(line);
            }
            const PRect frame = button->Frame();
            const layer_id layer = window->OpenMessageLayer(PPoint((frame.left + frame.right) / 2, frame.bottom), 1,
                text, nullptr, 0, nullptr);
            // Lets the button go when the help closes, however that happens.
            window->SetLayerCallback(layer, [button](layer_id) { button->SetValue(0); });
        });
}

UITextControl* newTemplateField(FileHeader* column)
{
    auto* field = new UITextControl(250, kEditable);
    field->FixHeightToPreferred();
    field->SetTextString(column->infoTemplate);
    // Each edit goes straight into the record, so there is nothing to collect when the panel
    // closes. The record must outlive the field.
    field->SetChangeHandler([column](UITextControl* edited) { column->infoTemplate = edited->Text(); });
    return field;
}

UIColorControl* newColorSwatch(OptionsPanel& panel, uint64* colour)
{
    const float line = FontManager::Get()->LineHeight(nullptr, nullptr);
    auto* swatch = new UIColorControl(UIColorManager::Get(), line * 2, line, true, false, true, nullptr, 0);
    // The record holds the colour in 64 bits and the control takes 32, so the upper half is
    // dropped. The colour is set before the handler is attached, so showing it cannot write to the
    // record.
    swatch->SetColor(uint32(*colour), false);
    UIFileListHeader* owner = panel.header;
    swatch->SetChangeHandler([colour, owner](UIColorControl* changed) {
        *colour = changed->CurrentColor();
        if (UIWindowBase* window = owner->Window())
            window->Update();
    });
    return swatch;
}

void addContentRows(OptionsPanel& panel)
{
    FileHeader* c = panel.column;
    // Missing settings are filled in while the panel is being built, so merely opening it changes
    // the record. An empty template and a colour of 0 both count as not set.
    if (c->infoTemplate.IsEmpty())
        c->infoTemplate = "{Name}";
    if (c->intValue1 == 0)
        c->intValue1 = 0x40000000;
    if (c->intValue2 == 0)
        c->intValue2 = 0xB0FFFFFF;
    UIElement* first = NewPanelGroup(1, "overlay");
    first->AddChild(panel.bitCheckBox("Overlay info:", 0x01));
    first->AddChild(newTemplateField(c));
    first->AddChild(newInfoButton());
    panel.group->AddChild(first);

    const float indent = FontManager::Get()->LineHeight(nullptr, nullptr) - 8;
    UIElement* colours = NewPanelGroup(1, "overlay_colors");
    colours->AddChild(NewPanelIndent(indent));
    colours->AddChild(new UILabelGroup("Background Color:", UILabelGroup::kOwnWidth, newColorSwatch(panel, &c->intValue1)));
    colours->AddChild(new UILabelGroup("Label Color:", UILabelGroup::kOwnWidth, newColorSwatch(panel, &c->intValue2)));
    panel.group->AddChild(colours);

    auto* position = new UIUniversalControllerT<double>(UIChoiceController::MODE_ONE_VALUE, kPopUp);
    const char* positions[] = {"Left Top", "Left Center", "Left Bottom", "Center Top", "Center Center",
        "Center Bottom", "Right Top", "Right Center", "Right Bottom"};
    // The choice's number is its place in the list, stored as a double in realValue1. The list
    // runs down one side after another: the number divided by 3 gives left, center or right, and
    // the remainder gives top, center or bottom, so 5 is "Center Bottom". The limit of 9 must
    // match the length of the array.
    for (int32 i = 0; i < 9; i++)
        position->AddChoice(positions[i], double(i));
    position->SetValueSilently(c->realValue1);
    UIFileListHeader* owner = panel.header;
    position->SetChangeHandler([c, owner](UIUniversalControllerT<double>* changed, bool) {
        c->realValue1 = changed->Value();
        if (UIWindowBase* window = owner->Window())
            window->Update();
    });
    UIElement* third = NewPanelGroup(1, "overlay_position");
    third->AddChild(NewPanelIndent(indent));
    third->AddChild(new UILabelGroup("Overlay Position:", UILabelGroup::kOwnWidth, position));
    panel.group->AddChild(third);
}

void addInfoRows(OptionsPanel& panel)
{
    FileHeader* c = panel.column;
    if (c->infoTemplate.IsEmpty())
        c->infoTemplate = "{All Tags}";
    UIFileListHeader* owner = panel.header;
    // Makes one of the two radio buttons, which between them show a single bit, 0x80 of the
    // visualization byte.
    auto radio = [c, owner](const char* label, bool forAll) {
        auto* button = new UIButton(label,
            [c, owner, forAll](UIButton* chosen) {
                // Ignores a button that has just been switched off, so that the newly chosen one
                // alone writes the record.
                if (chosen->Value() == 0)
                    return;
                // Changes 0x80 and nothing else: 0x40 becomes 0xC0 for all files and 0x40 again
                // for the default, so the one-line option below survives.
                c->visualization = uint8(forAll ? c->visualization | 0x80 : c->visualization & 0x7F);
                if (UIWindowBase* window = owner->Window())
                    window->Update();
            },
            true);
        // A button is lit when the bit agrees with what it stands for, so one of the two is lit
        // from the start.
        button->SetValue(((c->visualization & 0x80) != 0) == forAll ? 1 : 0);
        return button;
    };
    UIElement* radios = NewPanelGroup(2, "info_mode");
    radios->AddChild(radio("Use default info by type", false));
    radios->AddChild(radio("Display for all files:", true));
    panel.group->AddChild(radios);

    UIElement* templateRow = NewPanelGroup(1, "info_template");
    templateRow->AddChild(NewPanelIndent(FontManager::Get()->TextWidth("AAA")));
    templateRow->AddChild(newTemplateField(c));
    templateRow->AddChild(newInfoButton());
    panel.group->AddChild(templateRow);

    UIButton* oneLine = panel.bitCheckBox("Display info in one line", 0x40);
    oneLine->SetHelpText("This option displays everything in one line. The 'New line' characters (backslashes) are "
                         "replaced by commas.");
    panel.group->AddChild(oneLine);
}

void addKindRows(OptionsPanel& panel)
{
    switch (panel.column->kind) {
    case FileHeaders::kName:
        addNameRows(panel);
        break;
    case FileHeaders::kSize:
    case FileHeaders::kSizeOnDisk:
        // Both size kinds share their rows; the choice about folder sizes appears for kSize alone.
        addSizeRows(panel, "Auto (based on 'SI' setting)", panel.column->kind == FileHeaders::kSize);
        break;
    case FileHeaders::kCreated:
    case FileHeaders::kModified:
    case FileHeaders::kAccessed:
        addDateRows(panel);
        break;
    case FileHeaders::kFiles:
    case FileHeaders::kFolders:
        addCountRows(panel);
        break;
    // These kinds have no display rows, but their panel still gets the filter section and the
    // buttons.
    case FileHeaders::kType:
    case FileHeaders::kAttributes:
        break;
    case FileHeaders::kCustomTag:
        addTagRows(panel);
        break;
    case FileHeaders::kContent:
        addContentRows(panel);
        break;
    case FileHeaders::kInfo:
        addInfoRows(panel);
        break;
    default:
        panel.addChoices("Justification:", &panel.column->justification, kLeftCenterRight, kButtons);
        break;
    }
}

// The name must come in already escaped, because it goes into the button's label and the help text
// as it is.
UIElement* newRemoveAndDefaultRow(UIFileListHeader* header, FileHeader* column, const PString& name)
{
    UIElement* row = NewPanelGroup(1, "column_buttons");
    row->SetSpacing(6);
    auto* remove = new UIButton(PString::Format("Remove '%s'", name.String()).String(), [header, column](UIButton* button) {
        UIWindowBase* window = button->Window();
        UIWindowLocker locker(window, false);
        // The head goes before the record it points to, and the owner hears of it after both are
        // gone. ApplyPreset removes columns in the same order.
        header->RemoveHead(column);
        if (FolderSettings* settings = header->Settings())
            settings->headers.RemoveHeader(column);
        if (header->onColumnsChanged)
            header->onColumnsChanged(header);
        // Closing deletes this button and the function running now: nothing after it.
        ClosePanelOf(button);
    });
    remove->SetHelpText("Remove from the header");
    row->AddChild(remove);
    // Columns that fill the width leave no empty header to right-click: every column's
    // panel leads to the add-column panel too.
    auto* add = new UIButton("Add Column...", [header](UIButton* button) {
        // The new panel hangs from the header's lower edge at this button's left side. It has to
        // be opened before this one is closed.
        const PRect anchor = header->Frame();
        const PPoint at(button->Frame().left, anchor.bottom);
        header->OpenAddHeadMenu(PRect(at.x, at.y, at.x, at.y));
        // Closing deletes this button and the function running now: nothing after it.
        ClosePanelOf(button);
    });
    add->SetHelpText("Add a column to the header");
    row->AddChild(add);
    // The record is read at the time of the click, so choices made in this panel a moment ago are
    // part of the default.
    auto* byDefault = new UIButton("Save As Default", [column](UIButton*) { FileHeaders::SetDefaultHeader(*column); });
    byDefault->SetHelpText(PString::Format("Save as default '%s' settings.\nFiltering settings are also saved.", name.String()).String());
    row->AddChild(byDefault);
    return row;
}

} // namespace

UIElement* UIFileListHeader::PrepareHeadOptions(HeadInfo* head)
{
    // Without a record there is nothing to edit; openPanel accepts the null.
    if (head == nullptr || head->header == nullptr)
        return nullptr;
    FileHeader* column = head->header;
    const PString name = RichText::Escape(column->GetName().String());
    UIElement* group = NewPanelGroup(2, "column_options");
    group->AddChild(NewPanelTitle(PString::Format("'%s' Options", name.String()).String()));
    // The label column is as wide as the longest label expected for the kind, plus 10. A longer
    // label in one of the rows needs a change here too.
    const char* widest = column->kind == FileHeaders::kName ? "Case Sensitive Sort:" : "Use Commas For 1000s:";
    // The values are matched to the fields of OptionsPanel by position, so the two must keep the
    // same order.
    OptionsPanel panel{this, head, column, group, FontManager::Get()->TextWidth(widest) + 10};
    addKindRows(panel);
    // Content and info columns get no filter section. For the others the section may be null, and
    // then its gap is left out as well.
    if (column->kind != FileHeaders::kContent && column->kind != FileHeaders::kInfo) {
        if (UIElement* filter = PrepareHeadFilterOptions(head)) {
            group->AddChild(NewPanelGap(8));
            group->AddChild(filter);
        }
    }
    group->AddChild(NewPanelGap(8));
    group->AddChild(newRemoveAndDefaultRow(this, column, name));
    return group;
}
