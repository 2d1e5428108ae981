// The add-column panel "File List Columns" (a check box per column kind the listing
// suits and per custom tag column shown, and "Select other..." with the folder's tags, the
// suggested tag columns and "Display custom tag..."), and the "Display Custom Tag" panel.
#include <cstring>
#include <vector>

#include "browser/ColumnPanelParts.h"
#include "browser/UIFileListHeader.h"
#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "files/FolderSettings.h"
#include "ui/layers/PanelButtons.h"
#include "ui/values/UIUniversalControllerT.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabelGroup.h"
#include "ui/widgets/UIMenuField.h"
#include "ui/widgets/UIPopUp.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UIWindowGuards.h"

// The "Display Custom Tag" panel keeps its choices here. The data type buttons and the subtype
// pop-up write these two values, and the Add button ORs them into one tag type. They live outside
// any panel, so the data type chosen last is the one the next panel starts with.
uint16 customTagDataType = 1;
// The value must come from the subtype table of the current data type, which is why a change of
// data type sets it back to 0, the "None" entry that each table has.
uint16 customTagSubtype = 0;

namespace {

using FileHeader = FileHeaders::FileHeader;

constexpr uint32 kEditable = 195;
constexpr int32 kCentredOverBounds = -1;
constexpr int16 kMinimumWidthRule = 0x400;

// The column kinds offered by listing kind (0 folders, 1 drives, 2 trash, 3 folder lists).
std::vector<uint8> offeredKinds(int32 listingKind)
{
    using F = FileHeaders;
    switch (listingKind) {
    case 1:
        return {F::kName, F::kPath};
    case 2:
        return {F::kName, F::kSize, F::kCreated, F::kModified, F::kAccessed, F::kType, F::kAttributes, F::kPath};
    case 3:
        return {F::kPath};
    // Listing kind 0 and any value without a case of its own get the full set. The order of a list
    // is the order of the check boxes in the panel.
    default:
        return {F::kName, F::kSize, F::kCreated, F::kModified, F::kAccessed, F::kType, F::kAttributes, F::kInfo,
            F::kContent, F::kSizeOnDisk, F::kFiles, F::kFolders, F::kPath};
    }
}

// The values are multiples of 16, so their low four bits are free for the data type 1, 2 or 3 that
// Add ORs in.
struct Subtype {
    const char* name;
    uint16 value;
};

// Both the filling of the subtype menu and the reading of a selection call this, and an item is
// matched to its subtype by position alone. The order must therefore be the same on each call for
// one data type.
std::vector<Subtype> subtypesOf(uint16 dataType)
{
    switch (dataType) {
    case 1:
        return {{"None", 0}, {"Path", 80}};
    case 3:
        return {{"None", 0}, {"Rating", 800}, {"Frequency", 192}, {"Bitrate", 208}, {"Duration", 64}};
    // Data type 2, Integer, ends up here. Some values belong to one type only: 80 is offered for
    // strings alone and 64 for floating point alone.
    default:
        return {{"None", 0}, {"Byte Size", 32}, {"Count", 16}, {"Date", 48}, {"Rating", 800}, {"On/Off", 816},
            {"Frequency", 192}, {"Bitrate", 208}};
    }
}

// Tags that match are left out of the folder tags offered under "Select other...". The comparison
// with "Content" is on the whole name, the underscore test on the first character only.
bool isOwnTagName(const PString& name)
{
    return name.String()[0] == '_' || name == "Content";
}

// Appends a column of the kind and tag to the tab's list and a head for it at the end.
void appendColumn(UIFileListHeader* header, uint8 kind, const char* tagName, uint16 tagType)
{
    FolderSettings* settings = header->Settings();
    // A header without settings has no column list to extend, so the call ends before anything
    // changes.
    if (settings == nullptr)
        return;
    FileHeader* column = settings->headers.AddHeader(kind, tagName, tagType, false);
    // The head is given the same record that the settings list returned, so list and head share
    // one column. The record must exist first, because the head takes its title from it.
    header->AddHead(column->GetName().String(), column, -1);
    // The callback runs last, when list and heads agree again.
    if (header->onColumnsChanged)
        header->onColumnsChanged(header);
}

// The check box of a column kind (and tag name, for custom tag columns).
UIButton* newColumnCheckBox(UIFileListHeader* header, uint8 kind, const PString& tagName, const PString& label,
    bool checked)
{
    // The handler keeps its own copies of kind and tag name, since it runs long after this
    // function has returned. It holds the header as a plain pointer, so the header must outlive
    // the check box.
    auto* box = new UIButton(label.String(),
        [header, kind, tagName](UIButton* button) {
            FolderSettings* settings = header->Settings();
            if (settings == nullptr)
                return;
            UIWindowLocker locker(header->Window(), false);
            // The name column goes back to the front of both the settings list and the heads.
            // Every other kind is appended, with -1 as the head position.
            const bool atFront = kind == FileHeaders::kName;
            if (button->Value() != 0) {
                FileHeader* column = settings->headers.AddHeader(kind, tagName.String(), 0, atFront);
                header->AddHead(column->GetName().String(), column, atFront ? 0 : -1);
            } else {
                FileHeader* found = nullptr;
                for (int32 i = 0; i < header->CountHeads() && found == nullptr; i++) {
                    FileHeader* column = header->HeadAt(i).header;
                    // The kind alone identifies a built-in column, but all custom tag columns
                    // share kCustomTag, so for them the tag name decides. Without that test,
                    // clearing the box of one tag could remove the column of another.
                    if (column->kind == kind && (kind != FileHeaders::kCustomTag || tagName == column->tagName))
                        found = column;
                }
                if (found == nullptr)
                    return;
                // The head points at the record, so it is taken away first and no head is left
                // referring to a column that has gone from the list.
                header->RemoveHead(found);
                settings->headers.RemoveHeader(found);
            }
            if (header->onColumnsChanged)
                header->onColumnsChanged(header);
        },
        false);
    box->SetValue(checked ? 1 : 0);
    return box;
}

void fillSelectOther(UIFileListHeader* header, UIPopUp* menu)
{
    // The menu is filled anew at each opening, so the old items are dropped first. This also
    // leaves it empty when there are no settings.
    menu->RemoveAllItems();
    FolderSettings* settings = header->Settings();
    if (settings == nullptr)
        return;
    std::vector<UIFileListHeader::FolderTag> tags;
    // The callback is optional. Without it the tag list stays empty and the menu starts with the
    // suggested columns.
    if (header->collectFolderTags)
        header->collectFolderTags(header, tags);
    if (!tags.empty()) {
        for (const UIFileListHeader::FolderTag& tag : tags) {
            // Tags already shown as a column are skipped, so picking a folder tag does not add a
            // second column for it.
            if (isOwnTagName(tag.name) || settings->headers.HasColumn(FileHeaders::kCustomTag, tag.name.String()))
                continue;
            // The copies are for the item's handler, which runs after the local tag list is
            // destroyed.
            const PString name = tag.name;
            const uint16 type = tag.type;
            menu->AddItem(new UIMenuItem(name.String(),
                [header, name, type](UIMenuItem*) { appendColumn(header, FileHeaders::kCustomTag, name.String(), type); }));
        }
        menu->AddSeparator();
    }
    std::vector<FileHeader> suggested;
    {
        // The default headers are shared, so they are copied by value under their lock. The menu
        // is then built from the copies with the lock released, and no pointer into the shared
        // list is kept.
        PMutexLocker locker(FileHeaders::DefaultHeadersLock());
        for (const FileHeader* column : FileHeaders::DefaultTagHeaders())
            suggested.push_back(*column);
    }
    for (const FileHeader& column : suggested) {
        const uint8 kind = column.kind;
        const PString tagName(column.tagName);
        const uint16 type = column.tagType;
        menu->AddItem(new UIMenuItem(column.GetName().String(),
            [header, kind, tagName, type](UIMenuItem*) { appendColumn(header, kind, tagName.String(), type); }));
    }
    menu->AddSeparator();
    menu->AddItem(new UIMenuItem("Display custom tag...", [header](UIMenuItem*) {
        UIWindowBase* window = header->Window();
        if (window == nullptr)
            return;
        // The id is read before the next panel opens, while the add-column panel is still meant to
        // be on top. Read afterwards, it would name the new panel, and the close below would shut
        // that one instead.
        const layer_id addColumnPanel = window->TopLayerId();
        window->OpenStandardModalLayer(window->Bounds(), kCentredOverBounds, header->PrepareAddTag(),
            "Display Custom Tag", 0, 0, nullptr);
        window->CloseLayer(addColumnPanel, true, true);
    }));
}

UIMenuField* newSubtypePopUp()
{
    auto* popUp = new UIMenuField(new UIPopUp(), UIMenuField::MENUFIELD_RADIO | UIMenuField::MENUFIELD_SHOW_MARKED);
    popUp->SetLabel("None");
    popUp->SetHelpText("Select data sub-type.\nDifferent subtypes have different display and filter options in the "
                       "file list header.\n");
    // The entries depend on the data type, which can change while the panel is open, so they are
    // rebuilt at each opening. The mark goes to the entry whose value equals customTagSubtype.
    popUp->beforeOpenHandler = [](UIPopUp* menu) {
        menu->RemoveAllItems();
        for (const Subtype& subtype : subtypesOf(customTagDataType))
            menu->AddItem(new UIMenuItem(subtype.name, uint32(0)))->SetMarked(subtype.value == customTagSubtype);
    };
    popUp->SetSelectionHandler([](UIMenuField* field, UIMenuItem* item) {
        const std::vector<Subtype> subtypes = subtypesOf(customTagDataType);
        // Items carry no value, so the position is looked up in the same table the menu was filled
        // from. With data type 3, the third item has index 2 and gives Frequency, 192. An index
        // outside the table leaves the subtype as it was.
        const int32 index = field->Menu()->IndexOf(item);
        if (index >= 0 && index < int32(subtypes.size()))
            customTagSubtype = subtypes[size_t(index)].value;
    });
    return popUp;
}

} // namespace

UIElement* UIFileListHeader::PrepareAddHeadMenu()
{
    FolderSettings* settings = Settings();
    if (settings == nullptr)
        return nullptr;
    // The callback runs before any check box is made, so column changes it causes are reflected in
    // the boxes.
    if (onAddColumnsPanel)
        onAddColumnsPanel(this);
    UIElement* group = NewPanelGroup(2, "add_columns");
    group->AddChild(NewPanelTitle("File List Columns"));
    for (uint8 kind : offeredKinds(settings->listingKind)) {
        PString label = FileHeader(kind).GetName();
        if (kind == FileHeaders::kFiles || kind == FileHeaders::kFolders)
            label.Append(" (folders only)");
        // FindHeadByKind gives an index, and a negative one means no head of that kind, so the box
        // starts checked exactly when the column is shown.
        group->AddChild(newColumnCheckBox(this, kind, PString(), label, FindHeadByKind(kind) >= 0));
    }
    // Folder lists stop here: they get the path box but neither custom tags nor "Select other...".
    if (settings->listingKind == 3)
        return group;
    for (int32 i = 0; i < CountHeads(); i++) {
        const FileHeader* column = HeadAt(i).header;
        // These boxes come from the heads on display, so they start checked. The tag name is
        // escaped for the label only; the handler gets the raw name, which it needs to find the
        // column again.
        if (column->IsCustomTag())
            group->AddChild(newColumnCheckBox(this, FileHeaders::kCustomTag, PString(column->tagName),
                RichText::Escape(column->tagName), true));
    }
    group->AddChild(NewPanelSeparator());
    auto* selectOther = new UIMenuField(new UIPopUp(), UIMenuField::MENUFIELD_FULL_WIDTH_FACE);
    selectOther->SetLabel("Select other...");
    selectOther->SetHelpText("Select from tags used in this folder, or display a custom tag here.");
    // Filling is put off until the menu opens, so columns added or removed through the boxes above
    // are taken into account.
    selectOther->beforeOpenHandler = [this](UIPopUp* menu) { fillSelectOther(this, menu); };
    group->AddChild(selectOther);
    return group;
}

UIElement* UIFileListHeader::PrepareAddTag()
{
    // One width serves all three label groups of the panel, so their fields line up.
    const float labelWidth = FontManager::Get()->TextWidth("Tag Name:") + 10;
    UIElement* panel = NewPanelGroup(2, "add_custom_tag");
    auto* name = new UITextControl(200, kEditable);
    name->FixHeightToPreferred();
    panel->AddChild(new UILabelGroup("Tag name:", labelWidth, name));

    // The subtype pop-up is made before the data type buttons, although it is placed below them,
    // because their change handler captures it.
    UIMenuField* subtype = newSubtypePopUp();
    auto* dataType = new UIUniversalControllerT<unsigned short>(UIChoiceController::MODE_ONE_VALUE,
        UIChoiceController::CHOICE_BUTTONS);
    dataType->AddChoice("String", 1)->AddChoice("Integer", 2)->AddChoice("Floating Point", 3);
    // The stored type is put in before the change handler is set, so this step cannot reset the
    // subtype.
    dataType->SetValueSilently(customTagDataType);
    dataType->SetHelpText("Select data type of the custom tag to be added to the header and files.\n'Integer' is a "
                          "64-bit signed integer,\n'Floating Point' is a 64-bit floating point (double) value.\n");
    dataType->SetChangeHandler([subtype](UIUniversalControllerT<unsigned short>* changed, bool) {
        customTagDataType = changed->Value();
        // A subtype of the old type may not exist in the new one. If Path, 80, stayed selected
        // after a switch from String to Integer, Add would build type 82, which the Integer table
        // does not offer.
        customTagSubtype = 0;
        subtype->SetLabel("None");
    });
    panel->AddChild(new UILabelGroup("Data Type:", labelWidth, dataType));
    panel->AddChild(new UILabelGroup("Subtype:", labelWidth, subtype));
    panel->AddChild(NewPanelGap(FontManager::Get()->TextWidth("A")));

    UIElement* buttons = NewPanelGroup(1, "add_custom_tag_buttons");
    buttons->SetSpacing(6);
    buttons->AddChild(new UIElement(PRect(0, 0, 1, 1), "space", 0, 1, 64000, 1, 1, 1, 0));
    auto* cancel = new UIButton("Cancel", [](UIButton* button) { ClosePanelOf(button); });
    buttons->AddChild(cancel);
    auto* add = new UIButton("Add", [this, name](UIButton* button) {
        const PString typed = name->Text();
        FolderSettings* settings = Settings();
        if (settings != nullptr) {
            // The subtype sits above the low four bits and the data type within them, so OR joins
            // them without overlap. Floating Point with Rating gives 800 | 3 = 803, and String
            // with Path gives 80 | 1 = 81.
            const auto type = uint16(customTagSubtype | customTagDataType);
            const int16 width = customTagDataType == 1 ? FileHeaders::DefaultTextWidth : FileHeaders::DefaultNumberWidth;
            FileHeader* column = settings->headers.AddHeader(FileHeaders::kCustomTag, nullptr, type, false);
            // A fresh record, not a stored default; unsorted, so the list keeps its order.
            *column = FileHeader(FileHeaders::kCustomTag, 0, width, nullptr, 0, 0, type);
            // The tag name is set after the assignment above, which replaces the whole record and
            // would wipe a name set earlier. The record stays at the same address, so the head
            // added next points into the settings list.
            column->SetTagName(typed.String());
            AddHead(typed.String(), column, -1);
            if (onColumnsChanged)
                onColumnsChanged(this);
        }
        // The panel closes on every press, also when there were no settings to add a column to.
        ClosePanelOf(button);
    });
    // Add is at least as wide as Cancel.
    float cancelWidth = 0, height = 0;
    // Cancel is measured afresh here, once its label is set, and the result becomes the minimum
    // width of Add.
    cancel->ResetPreferredSize();
    cancel->GetPreferredSize(&cancelWidth, &height);
    add->SetLayoutRule(kMinimumWidthRule, cancelWidth);
    buttons->AddChild(add);
    panel->AddChild(buttons);
    return panel;
}
