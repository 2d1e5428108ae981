// The file type editor: masks, description, attribute conditions and icon of one type,
// written into the type at once.
#include "app/FileTypeEditor.h"

#include "app/IconEditor.h"
#include "app/PlimoApp.h"
#include "core/DataItem.h"
#include "draw/FontManager.h"
#include "files/ContentCache.h"
#include "files/FileActionsAndIcon.h"
#include "ui/widgets/UILabelGroup.h"
#include "ui/widgets/UIMenuField.h"
#include "ui/widgets/UIPopUp.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Builds the panel that edits one file type, with fields that write straight into the type while
// the user types or chooses. The condition menu, the function that applies a choice and the label
// all work on two words of the type: attributeMask says which flags are tested, attributeValues
// which of those must be set. The handlers capture bare pointers to the type and the cache, so
// both must outlive the panel. The masks, description and flags handlers change the type under the
// cache's file types lock.
constexpr uint32 kTextFieldFlags = 195;
constexpr float kTextFieldWidth = 200;
// The choice sits above bit 31, so it can never collide with an attribute bit: "When 'Hidden' is
// cleared" has the value 0x200000002.
constexpr uint64 kSetItem = 0x100000000ULL;
constexpr uint64 kClearedItem = 0x200000000ULL;
// The flags that choose the default icon: the set conditions among Folder, Hidden,
// Archive, Encrypted, System and Drive.
constexpr uint32 kIconFlags = 0x10AB;

struct Attribute {
    const char* name;
    uint32 bit;
};

constexpr Attribute kAttributes[] = {{"Archive", 0x8}, {"Read-Only", 0x4}, {"Hidden", 0x2}, {"System", 0x80},
    {"Folder", 0x1}, {"Drive", 0x1000}, {"Symbolic Link", 0x100}, {"Compressed", 0x10}, {"Encrypted", 0x20}};

UIMenuItem* conditionItem(const char* format, const char* name, uint64 value, bool marked)
{
    auto* item = new UIMenuItem(PString::Format(format, name).String(), DataItem(value));
    item->SetMarked(marked);
    return item;
}

UILabelGroup* labelledRow(const char* label, float labelWidth, UIElement* child)
{
    return new UILabelGroup(label, labelWidth, child, 0, nullptr, UILabelGroup::kLabelColor);
}

UITextControl* newTextField(const char* text, const char* help)
{
    auto* field = new UITextControl(kTextFieldWidth, kTextFieldFlags);
    field->SetText(text);
    field->SetHelpText(help);
    return field;
}

} // namespace

void FillAttributeConditionsMenu(UIPopUp& menu, const FileActionsAndIcon& type)
{
    menu.RemoveAllItems();
    for (const Attribute& attribute : kAttributes) {
        if (menu.CountItems() > 0)
            menu.AddSeparator();
        // Exactly one of the three items is marked: an untested flag marks "Ignore" whatever its
        // value bit says, and a tested one marks "set" or "cleared".
        const bool tested = (type.attributeMask & attribute.bit) != 0;
        const bool set = (type.attributeValues & attribute.bit) != 0;
        menu.AddItem(conditionItem("Ignore '%s' flag", attribute.name, attribute.bit, !tested));
        menu.AddItem(conditionItem("When '%s' is set", attribute.name, attribute.bit + kSetItem, tested && set));
        menu.AddItem(
            conditionItem("When '%s' is cleared", attribute.name, attribute.bit + kClearedItem, tested && !set));
    }
}

void ApplyAttributeCondition(FileActionsAndIcon& type, uint64 value)
{
    // The cast keeps the low half, the attribute bit; the high half, 0, 1 or 2, is the choice.
    const uint32 bit = uint32(value);
    switch (value >> 32) {
    case 0:
        type.attributeMask &= ~bit;
        // The value bit goes along with the mask bit, so attributeValues gains no bit for a flag
        // that is not tested. From mask 0x1 and values 0x1, 0x100000002 gives 0x3 and 0x3, then
        // 0x200000002 gives 0x3 and 0x1, and 0x2 returns to 0x1 and 0x1.
        type.attributeValues &= ~bit;
        break;
    case 1:
        type.attributeMask |= bit;
        type.attributeValues |= bit;
        break;
    case 2:
        type.attributeMask |= bit;
        type.attributeValues &= ~bit;
        break;
    default:
        break;
    }
}

PString AttributeConditionsLabel(const FileActionsAndIcon& type)
{
    const PString text = type.GetAttributeConditionsText(true);
    return text.IsEmpty() ? PString("Select") : text;
}

UIElement* PlimoApp::PrepareEditFileTypeElement(FileActionsAndIcon* type)
{
    ContentCache* cache = fContentCache;
    float labelWidth = 0, height = 0;
    // One label is measured and its width used for all four rows, so that their fields line up.
    FontManager::Get()->TextWidth("File name:", &labelWidth, &height, nullptr);
    labelWidth += 20;
    auto* editor = new UIElement(2, "file_type_editor", 0, 0);

    UITextControl* masks = newTextField(type->masks.String(),
        "Enter file mask for this type, e.g. \"*.txt\"\nA file name without wildcards, e.g. ReadMe.1st \n"
        "will mean all ReadMe.1st files in any folders.\nUsing full path allows you to address a specific file.\n\n"
        "Add verbs to a specific file by including the file or folder name,\nwithout wildcards, e.g. 'reaper.exe'[b]");
    // Every keystroke changes the masks, so the file lists match with them at once.
    masks->SetTypingHandler([type, cache](UITextControl* field) {
        std::lock_guard<std::recursive_mutex> locker(cache->FileTypesLock());
        type->SetMasks(field->Text());
        // A shell icon is named by the masks, so its name must follow them; this has to come after
        // SetMasks, since it copies the new value.
        if (type->icon.kind == IconRepresentation::kShellIcon)
            type->icon.name = type->masks;
        cache->FileTypesChanged();
    });
    editor->AddChild(labelledRow("File name:", labelWidth, masks));

    UITextControl* description = newTextField(type->description.String(), "File type");
    description->SetTypingHandler([type, cache](UITextControl* field) {
        std::lock_guard<std::recursive_mutex> locker(cache->FileTypesLock());
        type->description = field->Text();
    });
    editor->AddChild(labelledRow("File type:", labelWidth, description));

    auto* flags = new UIMenuField(new UIPopUp(), 0);
    flags->SetLabel(AttributeConditionsLabel(*type).String());
    flags->SetHelpText("File flags to apply this type to. This lets you add a unique\naction for any combination of "
                       "flags (e.g. for folders only).\nBy default the file flags are ignored.");
    // The pop-up starts out empty and is refilled at each opening, so its marks show the state
    // left by the last choice.
    flags->beforeOpenHandler = [type](UIPopUp* menu) { FillAttributeConditionsMenu(*menu, *type); };
    flags->SetSelectionHandler([type, cache](UIMenuField* field, UIMenuItem* item) {
        if (item == nullptr)
            return;
        // The window is locked before the file types. Code that needs both locks has to take them
        // in this order, or two threads could block each other.
        UIWindowLocker locker(field->Window());
        {
            std::lock_guard<std::recursive_mutex> typesLocker(cache->FileTypesLock());
            ApplyAttributeCondition(*type, item->Value().UInt64Value());
            cache->FileTypesChanged();
        }
        // The types lock is already released here; only the window lock is still held while the
        // label changes.
        field->SetLabel(AttributeConditionsLabel(*type).String());
    });
    editor->AddChild(labelledRow("File flags:", labelWidth, flags));

    // Only flags that are both tested and required to be set count for the default icon: mask 0x3
    // with values 0x1 passes 0x1, Folder without Hidden.
    auto* icon = new UIIconEditor(&type->icon, &type->masks,
        FileFlags(type->attributeMask & type->attributeValues & kIconFlags), cache);
    icon->onChange = [cache](UIIconEditor*) { cache->FileTypesChanged(); };
    editor->AddChild(labelledRow("Icon:", labelWidth, icon));
    return editor;
}
