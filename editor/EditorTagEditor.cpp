// The editor of one tag value on the information panel: a cell for dates, durations,
// ratings and on/off values, a text field for texts and numbers, a label for blobs.
#include "editor/PlimoEditor.h"

#include "browser/UICheckTag.h"
#include "browser/UIDate.h"
#include "browser/UIDuration.h"
#include "browser/UIRating.h"
#include "draw/RichText.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UITextControl.h"
#include "ui/window/UIWindowBase.h"

namespace {

constexpr float kTextFieldWidth = 200;
constexpr uint32 kTextFieldFlags = 195;
constexpr uint32 kBlobLabelColor = 0xff0000;
constexpr const char* kMultipleValues = "<multiple values>";

using FileTagInfo = FileCache::FileTagInfo;

UILabel* newNoteLabel(const PString& text)
{
    return new UILabel(text.String(), nullptr, kBlobLabelColor, false);
}

// What the user typed into a tag's field: stored, or why not.
void textEdited(FileTagInfo* tag, UITextControl* field, const PlimoEditor::TagChanged& changed)
{
    PString typed;
    field->GetText(typed);
    PString message;
    status_t status = P_OK;
    if (tag->ValueType() == kTagText && typed.StartsWith("<multiple"))
        message.SetTo("Enter a different text to set the tag in multiple files");
    else
        status = tag->SetValueFromText(typed.String(), message);
    if (!message.IsEmpty()) {
        UIWindowBase::ShowInfoMessage(field->Window(), message.String());
        return;
    }
    // A metadata writer that failed reports itself; the other files keep their values.
    if (status == P_OK && changed)
        changed(tag);
}

UIElement* newTextField(FileTagInfo* tag, bool editable, bool multipleValues, PlimoEditor::TagChanged changed)
{
    auto* field = new UITextControl(kTextFieldWidth, kTextFieldFlags | (editable ? 0u : uint32(TEXTFIELD_READ_ONLY)));
    PString text;
    if (multipleValues)
        text.SetTo(kMultipleValues);
    else
        tag->FormatValue(text, nullptr, -1);
    field->SetTextString(text);
    if (editable) {
        field->SetHelpText(PString::Format("Edit '%s'", RichText::Escape(tag->name).String()));
        field->SetChangeHandler([tag, changed = std::move(changed)](UITextControl* edited) {
            textEdited(tag, edited, changed);
        });
    }
    return field;
}

} // namespace

UIElement* PlimoEditor::PrepareTagEditor(FileCache::FileTagInfo* tag, bool editable, uint8 dateFormat,
    uint8 sizeFormat, bool multipleValues, TagChanged changed)
{
    (void)sizeFormat; // none of these editors shows a size
    // A cell changed the value in place: its file's record is to be stored again.
    auto cellChanged = [tag, changed] {
        if (tag->owner != nullptr)
            tag->owner->MarkChanged();
        if (changed)
            changed(tag);
    };
    const uint16 valueType = tag->ValueType();
    // A cell edits the value in place through a pointer of its own type, so each one is
    // given only a tag of the value type it edits.
    switch (tag->Subtype()) {
    case kTagSubtypeDate:
        if (valueType == kTagInteger)
            return new UIDate(&tag->value.integer, dateFormat, editable, multipleValues, cellChanged);
        break;
    case kTagSubtypeDuration:
        if (valueType == kTagDouble)
            return new UIDuration(&tag->value.real, editable, multipleValues, cellChanged);
        break;
    case kTagSubtypeRating:
        if (valueType == kTagInteger)
            return new UIRating(&tag->value.integer, editable, multipleValues, cellChanged);
        if (valueType == kTagDouble)
            return new UIMultiRating(&tag->value.real, editable, multipleValues, cellChanged);
        break;
    case kTagSubtypeOnOff:
        if (valueType == kTagInteger)
            return new UICheckTag(&tag->value.integer, editable, multipleValues, cellChanged);
        break;
    default:
        break;
    }
    switch (valueType) {
    case kTagText:
    case kTagInteger:
    case kTagDouble:
        return newTextField(tag, editable, multipleValues, std::move(changed));
    case kTagBlob:
        if (multipleValues)
            return newNoteLabel("BLOB (multiple values)");
        return newNoteLabel(PString::Format("BLOB (%u bytes cached)", uint32(tag->BlobLength())));
    default:
        return newNoteLabel("(No editor found)");
    }
}
