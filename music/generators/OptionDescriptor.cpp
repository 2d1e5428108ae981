// Option descriptors: construction, moving into place and the choice builders.
#include "music/generators/OptionDescriptor.h"

#include <algorithm>
#include <iterator>

namespace {

// Appends the entries up to the first null text or text starting with ':' (whose rest becomes
// the help text); the first `alwaysRead` entries are choices whatever they hold.
void appendChoices(OptionDescriptor& record, std::initializer_list<OptionChoiceEntry> entries, size_t alwaysRead)
{
    // Counts the entries already added, so it can be compared with alwaysRead. With alwaysRead 2,
    // a null or ':' text in the first two places is kept as a choice, and the earliest one that
    // can end the list is the third.
    size_t index = 0;
    for (const OptionChoiceEntry& entry : entries) {
        // The null test comes first because entry.text[0] would otherwise be read through a null
        // pointer. An empty text is not an end and becomes a choice with an empty text.
        const bool ends = entry.text == nullptr || entry.text[0] == ':';
        if (ends && index >= alwaysRead) {
            // A null end leaves helpText as it was; entries after either kind of end are ignored.
            if (entry.text != nullptr)
                record.helpText = entry.text + 1;
            return;
        }
        record.choices.Add(OptionChoice{PString(entry.text != nullptr ? entry.text : ""), 0, entry.value});
        index++;
    }
}

} // namespace

OptionDescriptor::OptionDescriptor() : choices(0, 0, kChoiceGrowthStep) {}

// Delegates to the default constructor so that the choices are a valid empty array before the
// assignment replaces them.
OptionDescriptor::OptionDescriptor(OptionDescriptor&& other) noexcept : OptionDescriptor()
{
    *this = std::move(other);
}

OptionDescriptor& OptionDescriptor::operator=(OptionDescriptor&& other) noexcept
{
    if (&other == this)
        return *this;
    kind = other.kind;
    reserved = other.reserved;
    helpText = other.helpText;
    format = other.format;
    minimumText = other.minimumText;
    maximumText = other.maximumText;
    label = other.label;
    value = other.value;
    std::copy(std::begin(other.further), std::end(other.further), std::begin(further));
    spare = other.spare;
    std::copy(std::begin(other.numbers), std::end(other.numbers), std::begin(numbers));
    // The source's step is read before the move, so the right one is restored here whatever the
    // move does to either array.
    const int32 step = other.choices.GrowthStep();
    choices = std::move(other.choices);
    choices.SetGrowthStep(step);
    other.choices.SetGrowthStep(kChoiceGrowthStep);
    return *this;
}

// Choices are appended to those the record already holds, so a full rebuild needs a fresh record.
void MakeChoiceOption(OptionDescriptor& record, const char* label, float value,
    std::initializer_list<OptionChoiceEntry> entries)
{
    record.kind = OptionDescriptor::kOneChoice;
    record.label = label != nullptr ? label : "";
    record.value = value;
    appendChoices(record, entries, 2);
}

void MakeUnlabelledChoiceOption(OptionDescriptor& record, int32, std::initializer_list<OptionChoiceEntry> entries)
{
    record.kind = OptionDescriptor::kOneChoice;
    appendChoices(record, entries, 2);
}

void MakeFlagsOption(OptionDescriptor& record, const char* label, float value,
    std::initializer_list<OptionChoiceEntry> entries)
{
    record.kind = OptionDescriptor::kFlagChoices;
    record.label = label != nullptr ? label : "";
    record.value = value;
    // A flags list may have a single choice, so the second entry can already end it; the
    // one-choice builders need two.
    appendChoices(record, entries, 1);
}
