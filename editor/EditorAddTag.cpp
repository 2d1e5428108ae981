// The content of the "Add tag" layer: a name, a type chosen from the tag types, a value
// editor that follows the type, and "Add", which gives the tag to every selected file.
#include "editor/PlimoEditor.h"

#include <atomic>
#include <cstdlib>

#include "browser/UICheckTag.h"
#include "browser/UIDate.h"
#include "browser/UIRating.h"
#include "draw/FontManager.h"
#include "files/DisplayPreferences.h"
#include "files/FolderCache.h"
#include "ui/layers/PanelButtons.h"
#include "ui/values/UIUniversalControllerT.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabelGroup.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

using TypeChooser = UIUniversalControllerT<unsigned short>;

constexpr float kTextFieldWidth = 200;
constexpr uint32 kTextFieldFlags = 195;
constexpr uint32 kLabelColor = 0xff0000;

// Every layer starts with the type chosen last in any window; windows' threads share it.
std::atomic<uint16> gLastChosenTagType{kTagText};

struct TagTypeChoice {
    const char* text;
    uint16 type;
};

// "-" lines are the menu's disabled blank lines.
constexpr TagTypeChoice kTagTypeChoices[] = {
    {"String", 1},
    {"Integer", 2},
    {"Floating point", 3},
    {"-", 0},
    {"Path (string)", 0x51},
    {"-", 0},
    {"Byte Size (integer)", 0x22},
    {"Count (integer)", 0x12},
    {"Date (integer)", 0x32},
    {"Rating (0-5, integer)", 0x322},
    {"On/Off (integer)", 0x332},
    {"Frequency (Hz, integer)", 0xC2},
    {"Bitrate (bps, integer)", 0xD2},
    {"-", 0},
    {"Rating (0.0-5.0; floating point)", 0x323},
    {"Frequency (Hz, floating point)", 0xC3},
    {"Bitrate (bps, floating point)", 0xD3},
    {"Duration (sec, floating point)", 0x43},
};

constexpr const char* kTypeHelp =
    "Select data type of the custom tag to be added to the selected files.\n"
    "Different types have different display and filter options.\n"
    "'Integer' is a 64-bit signed integer,\n"
    "'Floating Point' is a 64-bit floating point (double precision) value.\n";

// The layer's elements and what "Add" works on; shared by the handlers, which run only
// while the layer's elements exist.
struct AddTagLayer {
    TabSet::TabInfo* tab = nullptr;                  // not owned
    const TList<FilenameAndInfo*>* selection = nullptr; // not owned
    FolderCache* folderCache = nullptr;              // not owned
    PlimoEditor::TagChanged changed;
    UITextControl* name = nullptr;
    UIElement* holder = nullptr;
    // The value editor on show (a child of holder) and the type it was made for.
    uint16 shownType = kTagText;
    UIRating* rating = nullptr;
    UIMultiRating* multiRating = nullptr;
    UIDate* date = nullptr;
    UICheckTag* check = nullptr;
    UITextControl* valueField = nullptr;
};

UIElement* newValueEditor(AddTagLayer& layer, uint16 type)
{
    layer.shownType = type;
    layer.rating = nullptr;
    layer.multiRating = nullptr;
    layer.date = nullptr;
    layer.check = nullptr;
    layer.valueField = nullptr;
    switch (type) {
    case kTagSubtypeRating | kTagInteger:
        return layer.rating = new UIRating(int64(0), true);
    case kTagSubtypeRating | kTagDouble:
        return layer.multiRating = new UIMultiRating(0.0, true);
    case kTagSubtypeDate | kTagInteger:
        return layer.date = new UIDate(int64(PackedTimeNow()), uint8(GetDisplayPreferences().dateFormat.load()),
                   nullptr, true);
    case kTagSubtypeOnOff | kTagInteger:
        return layer.check = new UICheckTag(int64(0), true);
    default:
        break;
    }
    layer.valueField = new UITextControl(kTextFieldWidth, kTextFieldFlags);
    const uint16 valueType = type & kTagValueTypeMask;
    layer.valueField->SetText(valueType == kTagInteger ? "0" : valueType == kTagDouble ? "0.0" : "");
    layer.valueField->SetHelpText("Enter tag initial value");
    return layer.valueField;
}

void showValueEditor(AddTagLayer& layer, uint16 type)
{
    UIWindowLocker locker(layer.holder->Window());
    layer.holder->RemoveAllChildren(true, true);
    layer.holder->AddChild(newValueEditor(layer, type));
}

PString fieldText(UITextControl* field)
{
    PString text;
    if (field != nullptr)
        field->GetText(text);
    return text;
}

// The whole 64-bit range; text that is no number gives 0.
int64 integerValue(const AddTagLayer& layer)
{
    if (layer.rating != nullptr)
        return layer.rating->Value();
    if (layer.date != nullptr)
        return int64(layer.date->Value());
    if (layer.check != nullptr)
        return layer.check->Value();
    return std::strtoll(fieldText(layer.valueField).String(), nullptr, 10);
}

double doubleValue(const AddTagLayer& layer)
{
    if (layer.multiRating != nullptr)
        return layer.multiRating->Value();
    return std::strtod(fieldText(layer.valueField).String(), nullptr);
}

// The cache entry of a selected item, or null when its folder cache has none yet.
FileCache* fileCacheOf(const AddTagLayer& layer, FilenameAndInfo* item)
{
    const PString leaf = item->path.LeafName();
    if (FileCache* file = layer.folderCache->FindFileCache(leaf.String()))
        return file;
    FileInfo* entry = item->info;
    if (entry == nullptr && layer.tab != nullptr)
        entry = layer.tab->FindFileInfo(leaf.String());
    if (entry == nullptr)
        return nullptr;
    bool stale = false;
    return layer.folderCache->FindUpToDateFileCache(leaf.String(), int64(entry->size), entry->last_modified_date,
        &stale);
}

FileCache::FileTagInfo* setTag(const AddTagLayer& layer, FileCache* file, const PString& name)
{
    const uint16 type = layer.shownType;
    switch (type & kTagValueTypeMask) {
    case kTagText:
        return file->SetStringTag(name.String(), type, fieldText(layer.valueField).String());
    case kTagInteger:
        return file->SetIntegerTag(name.String(), type, integerValue(layer));
    case kTagDouble:
        return file->SetFloatTag(name.String(), type, doubleValue(layer));
    default:
        return nullptr;
    }
}

// "Content" and the names beginning with '_' are the program's own records (the custom
// icon, the cached content, the extractors' stamps): a user tag would replace them.
bool isReservedTagName(const PString& name)
{
    return name.String()[0] == '_' || name.Equals("Content");
}

void addClicked(const std::shared_ptr<AddTagLayer>& layer, UIButton* button)
{
    const PString name = fieldText(layer->name);
    if (!name.IsEmpty() && isReservedTagName(name)) {
        UIWindowBase::ShowInfoMessage(button->Window(), "This tag name is reserved.");
        return;
    }
    if (!name.IsEmpty() && layer->folderCache != nullptr && layer->selection != nullptr) {
        FileCache::FileTagInfo* last = nullptr;
        for (FilenameAndInfo* item : *layer->selection) {
            if (FileCache* file = fileCacheOf(*layer, item))
                last = setTag(*layer, file, name);
        }
        if (last != nullptr && layer->changed)
            layer->changed(last);
    }
    ClosePanelOf(button);
}

} // namespace

uint16 PlimoEditor::LastChosenTagType()
{
    return gLastChosenTagType.load();
}

UIElement* PlimoEditor::PrepareAddTagLayer(TabSet::TabInfo* tab, const TList<FilenameAndInfo*>* selection,
    FolderCache* folderCache, TagChanged changed)
{
    auto layer = std::make_shared<AddTagLayer>();
    layer->tab = tab;
    layer->selection = selection;
    layer->folderCache = folderCache;
    layer->changed = std::move(changed);

    auto* content = new UIElement(2, "addtag", 0, 0);
    const float labelWidth = FontManager::Get()->TextWidth("XXValue: ");

    layer->name = new UITextControl(kTextFieldWidth, kTextFieldFlags);
    layer->name->SetText("");
    layer->name->SetHelpText("Enter tag name");
    content->AddChild(new UILabelGroup("Name:", labelWidth, layer->name, 0, nullptr, kLabelColor));

    auto* chooser = new TypeChooser(UIChoiceController::MODE_ONE_VALUE, UIChoiceController::CHOICE_POP_UP);
    chooser->SetGroupType(1);
    chooser->SetSpacing(0);
    for (const TagTypeChoice& choice : kTagTypeChoices)
        chooser->AddChoice(choice.text, choice.type);
    const uint16 startType = gLastChosenTagType.load();
    chooser->SetValueSilently(startType);
    chooser->SetHelpText(kTypeHelp);
    chooser->SetChangeHandler([layer](TypeChooser* chosen, bool) {
        gLastChosenTagType.store(chosen->Value());
        showValueEditor(*layer, chosen->Value());
    });
    content->AddChild(new UILabelGroup("Type:", labelWidth, chooser, 0, nullptr, kLabelColor));

    layer->holder = new UIElement(1, "tagvalue", 0, 0);
    layer->holder->AddChild(newValueEditor(*layer, startType));
    content->AddChild(new UILabelGroup("Value:", labelWidth, layer->holder, 0, nullptr, kLabelColor));

    auto* buttons = new UIElement(1, "addtagbuttons", 0, 0);
    buttons->AddChild(new UIElement(PRect(0, 0, 1, 1), nullptr, 0, 1, 64000, 1, 1, 1, 0));
    auto* add = new UIButton("Add", [layer](UIButton* pressed) { addClicked(layer, pressed); });
    add->SetHelpText("Click to add a new tag");
    buttons->AddChild(add);
    content->AddChild(buttons);

    const float spacing = content->Spacing();
    content->AddChild(new UIElement(PRect(0, 0, 1, spacing), nullptr, 0, 1, 1, spacing, spacing, -2, 0));
    return content;
}
