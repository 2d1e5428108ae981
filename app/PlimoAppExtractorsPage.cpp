// The "Extractors" page: every extractor of the content cache with its description, the
// file masks it applies to and a control for each option its descriptors declare. The
// rows change the records in place; the content cache saves them.
#include <vector>

#include "app/ExtractorOptionDescriptor.h"
#include "app/ExtractorsPage.h"
#include "app/PlimoApp.h"
#include "app/SettingsPageParts.h"
#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "files/ContentCache.h"
#include "files/PlimoExtractorInfo.h"
#include "ui/values/UIUniversalControllerT.h"
#include "ui/values/UIValueSelector.h"
#include "ui/widgets/UIColorBox.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UILabelGroup.h"
#include "ui/widgets/UIList.h"
#include "ui/widgets/UITextControl.h"

namespace {

// Builds a list with one block per extractor: a bold header row, then rows for its description,
// its file masks and its options. AddExtractorRows walks the extractor's option array, and
// addOptionRow splits each descriptor text and picks the row builder for its kind. The change
// handlers keep raw pointers to the option or extractor record and write through them later, so
// those records must stay in place while the page exists. Initial values are set before the
// handlers are attached, so building the page does not write them back.
constexpr uint32 kLabelToken = 0xff0000;
constexpr uint32 kEditableField = 195;
constexpr float kFieldWidth = 200;

// The rows of one extractor, all under its header row.
struct ExtractorBlock {
    UIList* list;
    // Null until AddExtractorRows has added the header line; the block's other rows are attached
    // to it, so it has to be set before the first addRow.
    UIListItem* header;
    float labelWidth;

    void addRow(const char* label, UIElement* control)
    {
        AddSettingsRow(list, header, new UILabelGroup(label, labelWidth, control));
    }
    // A long text (an extractor's description) wraps at the page's width.
    void addTextRow(const char* label, const char* text)
    {
        auto* shown = new UILabel(RichText::Escape(text).String(), nullptr, kLabelToken, false);
        shown->SetWrapping();
        addRow(label, shown);
    }
};

// Makes the header's markup. A null provider marks a built-in extractor, an empty one leaves the
// name alone, and any other adds version and provider.
PString headerText(const PlimoExtractorInfo& extractor)
{
    PString text = PString::Format("[b]%s[/b]", RichText::Escape(extractor.name).String());
    if (extractor.provider == nullptr) {
        text.Append(" (built in)");
    } else if (extractor.provider[0] != 0) {
        // Three numbers share the version: the low byte, the byte above it and the remaining high
        // bits. 0x010203 shows as v1.2.3; the first number is not masked, so it can exceed 255.
        const uint32 v = extractor.version;
        text.AppendString(PString::Format(" v%u.%u.%u (%s)", v >> 16, (v >> 8) & 0xFF, v & 0xFF,
            RichText::Escape(extractor.provider).String()));
    }
    return text;
}

// A choice control over the option's value; counted changes raise its revision.
template <class T>
UIUniversalControllerT<T>* choiceControl(ExtractorOption* option, uint32 presentation, T current)
{
    // The value is set silently and before the handler exists, so showing an option does not count
    // as a change to it.
    auto* controller = new UIUniversalControllerT<T>(UIChoiceController::MODE_ONE_VALUE, presentation);
    controller->SetValueSilently(current);
    controller->SetChangeHandler(
        [option](UIUniversalControllerT<T>* changed, bool) { ChangeExtractorOption(*option, changed->Value()); });
    return controller;
}

// The first parameter is the value for off and the second the value for on, with 0 and 1 used when
// they are absent. Parameters 2 and 5 make the box store 2 or 5; a lone 2 leaves on at 1.
void addCheckBoxRow(ExtractorBlock& block, ExtractorOption* option, const ExtractorOptionDescriptor& d,
    const char* label)
{
    const size_t count = d.parameters.size();
    const int64 off = count > 0 ? ParseOptionInteger(d.parameters[0]) : 0;
    const int64 on = count > 1 ? ParseOptionInteger(d.parameters[1]) : 1;
    const bool integer = option->valueType == kOptionInteger;
    auto* controller = choiceControl<int64>(option, UIChoiceController::CHOICE_CHECK_BOX,
        integer ? ExtractorOptionInteger(*option) : off);
    controller->AddChoice("off", off);
    controller->AddChoice("on", on);
    // The box would write an integer over another type's value: it only shows.
    if (!integer)
        controller->SetEnabled(false);
    block.addRow(label, controller);
    if (!integer)
        block.addTextRow("", "^ Error: only int64 type is usable for checkbox! ^");
}

// Offers the choices from the parameters, parsed as integers or doubles to match the option's
// value type. An option of another type gets no row.
void addMenuRow(ExtractorBlock& block, ExtractorOption* option, const ExtractorOptionDescriptor& d,
    const char* label)
{
    constexpr uint32 kPresentation = UIChoiceController::CHOICE_POP_UP | UIChoiceController::CHOICE_BUTTONS;
    if (option->valueType == kOptionInteger) {
        auto* controller = choiceControl<int64>(option, kPresentation, ExtractorOptionInteger(*option));
        for (const auto& choice : ExtractorMenuChoices(d.parameters))
            controller->AddChoice(choice.text, choice.value);
        block.addRow(label, controller);
    } else if (option->valueType == kOptionDouble) {
        auto* controller = choiceControl<double>(option, kPresentation, ExtractorOptionDouble(*option));
        for (const auto& choice : ExtractorMenuDoubleChoices(d.parameters))
            controller->AddChoice(choice.text, choice.value);
        block.addRow(label, controller);
    }
}

// Reads the parameters by position: minimum, maximum, two further numbers for SetRange, the number
// format and a text passed after it. The numbers fall back to 0, 100, 1 and 1, so parameters 5 and
// 20 alone give a range of 5 to 20. Giving a format requires all four numbers before it.
template <class T> UIValueSelector<T>* valueField(ExtractorOption* option, const ExtractorOptionDescriptor& d)
{
    constexpr bool kDouble = std::is_floating_point_v<T>;
    const std::vector<PString>& p = d.parameters;
    auto number = [&p](size_t index, T fallback) {
        if (index >= p.size())
            return fallback;
        return kDouble ? T(ParseOptionDouble(p[index])) : T(ParseOptionInteger(p[index]));
    };
    auto* field = new UIValueSelector<T>(0);
    const PString format = ExtractorOptionFormat(p.size() > 4 ? &p[4] : nullptr, kDouble);
    field->SetRange(number(0, T(0)), number(1, T(100)), number(2, T(1)), number(3, T(1)), format.String(),
        p.size() > 5 ? p[5].String() : nullptr);
    field->SetValue(kDouble ? T(ExtractorOptionDouble(*option)) : T(ExtractorOptionInteger(*option)));
    // The casts bring the value to int64 or double before it is written; long long and int64 can
    // be distinct types even at the same width.
    field->SetChangeHandler([option](UIValueSelector<T>* changed) {
        if constexpr (kDouble)
            ChangeExtractorOption(*option, double(changed->Value()));
        else
            ChangeExtractorOption(*option, int64(changed->Value()));
    });
    if (option->help != nullptr)
        field->SetHelpText(RichText::Escape(option->help));
    return field;
}

void addValueRow(ExtractorBlock& block, ExtractorOption* option, const ExtractorOptionDescriptor& d,
    const char* label)
{
    if (option->valueType == kOptionInteger)
        block.addRow(label, valueField<long long>(option, d));
    else if (option->valueType == kOptionDouble)
        block.addRow(label, valueField<double>(option, d));
}

// Prints the value held by the option, not the text in a field. The cast to long long fixes the
// size of the variadic argument whatever int64 is on the platform; types other than integer and
// double give an empty text.
PString formattedValue(const ExtractorOption& option, const PString& format)
{
    if (option.valueType == kOptionInteger)
        return PString::Format(format.String(), (long long)ExtractorOptionInteger(option));
    if (option.valueType == kOptionDouble)
        return PString::Format(format.String(), ExtractorOptionDouble(option));
    return PString();
}

// Here the parameters are minimum, maximum and format. Unlike in valueField there are no default
// limits: an absent bound is not checked.
void addTextOptionRow(ExtractorBlock& block, ExtractorOption* option, const ExtractorOptionDescriptor& d,
    const char* label)
{
    const std::vector<PString>& p = d.parameters;
    const bool isDouble = option->valueType == kOptionDouble;
    const PString format = ExtractorOptionFormat(p.size() > 2 ? &p[2] : nullptr, isDouble);
    auto* field = new UITextControl(kFieldWidth, kEditableField);
    field->SetText(formattedValue(*option, format).String());
    if (option->help != nullptr)
        field->SetHelpText(RichText::Escape(option->help));
    // The handler outlives the descriptor, which is local to addOptionRow, so the bounds and the
    // format are copied into it.
    const bool hasMinimum = p.size() > 0;
    const bool hasMaximum = p.size() > 1;
    const PString minimum = hasMinimum ? p[0] : PString();
    const PString maximum = hasMaximum ? p[1] : PString();
    field->SetChangeHandler([option, format, hasMinimum, hasMaximum, minimum, maximum](UITextControl* changed) {
        const PString text = changed->Text();
        bool clamped = false;
        if (option->valueType == kOptionInteger) {
            // With bounds 0 and 100, a typed 250 becomes 100 and -5 becomes 0, and both set
            // clamped. The double branch below works alike.
            int64 value = ParseTypedOptionInteger(text);
            if (hasMinimum && value < ParseTypedOptionInteger(minimum)) {
                value = ParseTypedOptionInteger(minimum);
                clamped = true;
            } else if (hasMaximum && value > ParseTypedOptionInteger(maximum)) {
                value = ParseTypedOptionInteger(maximum);
                clamped = true;
            }
            ChangeExtractorOption(*option, value, false);
        } else if (option->valueType == kOptionDouble) {
            double value = ParseOptionDouble(text);
            if (hasMinimum && value < ParseOptionDouble(minimum)) {
                value = ParseOptionDouble(minimum);
                clamped = true;
            } else if (hasMaximum && value > ParseOptionDouble(maximum)) {
                value = ParseOptionDouble(maximum);
                clamped = true;
            }
            ChangeExtractorOption(*option, value, false);
        }
        // The field is rewritten only when a bound replaced the typed number, and only after the
        // option was changed, because formattedValue reads the stored value. A number within the
        // bounds keeps the spelling the user gave it.
        if (clamped)
            changed->SetText(formattedValue(*option, format).String());
    });
    block.addRow(label, field);
}

// A kind outside these four adds no row. An empty label is replaced by a visible error text, so
// the control still appears.
void addOptionRow(ExtractorBlock& block, ExtractorOption* option)
{
    const ExtractorOptionDescriptor d = SplitExtractorOptionDescriptor(option->descriptor);
    const PString label = PString::Format("%s:",
        d.label.IsEmpty() ? "Error: label missing!" : RichText::Escape(d.label.String()).String());
    if (d.kind == "CHECKBOX")
        addCheckBoxRow(block, option, d, label.String());
    else if (d.kind == "MENU")
        addMenuRow(block, option, d, label.String());
    else if (d.kind == "VALUEEDIT")
        addValueRow(block, option, d, label.String());
    else if (d.kind == "TEXT")
        addTextOptionRow(block, option, d, label.String());
}

} // namespace

void AddExtractorRows(UIList* list, ContentCache* cache, PlimoExtractorInfo* extractor, float labelWidth)
{
    ExtractorBlock block{list, nullptr, labelWidth};
    block.header = block.list->AddTextItem(headerText(*extractor).String());
    block.header->SetSelectable(false);
    if (extractor->description != nullptr)
        block.addTextRow("Info:", extractor->description);
    auto* masks = new UITextControl(kFieldWidth, kEditableField);
    masks->SetText(extractor->fileMasks != nullptr ? extractor->fileMasks : "");
    masks->SetHelpText("Select which files this extractor will be applied to.\n"
                       "Enter wildcard expressions separated by semicolon, e.g. \"*.txt;*.bat\"");
    // A mask edit goes through the cache, while the option rows call ChangeExtractorOption on the
    // record.
    masks->SetChangeHandler(
        [cache, extractor](UITextControl* changed) { cache->SetExtractorMasks(extractor, changed->Text().String()); });
    block.addRow("Files:", masks);
    if (extractor->options != nullptr) {
        // The array carries no count: a record with a null descriptor ends it, and without that
        // record the loop would run past the end.
        for (ExtractorOption* option = extractor->options; option->descriptor != nullptr; ++option)
            addOptionRow(block, option);
    }
    // Metadata extractors keep this row even without a template; it is then empty.
    if (extractor->kind == kMetadataExtractor)
        block.addTextRow("Default file info:", extractor->infoTemplate != nullptr ? extractor->infoTemplate : "");
}

UIElement* PlimoApp::PrepareExtractorsSettings()
{
    UIList* list = nullptr;
    UIColorBox* root = NewSectionListPage(3, 200, &list);
    root->fSizeGrip = true;
    // Measured once from a sample label and passed to every block, so that the controls of
    // different extractors line up in one column.
    const float labelWidth = FontManager::Get()->TextWidth("Long Option Label To Display:");
    // Without a content cache the page is returned with an empty list.
    if (ContentCache* cache = GetContentCache()) {
        for (int32 i = 0; i < cache->CountExtractors(); i++)
            AddExtractorRows(list, cache, cache->ExtractorAt(i), labelWidth);
    }
    return root;
}
