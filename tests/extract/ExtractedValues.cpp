// Turning extracted values into lines.
#include "tests/extract/ExtractedValues.h"

#include <cstdio>

#include "extract/AudioExtractors.h"
#include "extract/MetadataValueList.h"
#include "files/MetadataValue.h"

// Renders metadata values as "name = value" lines and answers lookups by searching those lines, so
// the text is the one place a name and its value are kept. ExtractMetadata fills the lines from
// the array an extractor hands out, LinesOf from a list. Both push one type word with each line,
// and Type depends on the two vectors staying parallel.
std::string ValueLine(const MetadataValue& value)
{
    std::string line = std::string(value.name) + " = ";
    // The mask leaves the kind alone, so other bits in the type word do not change which member is
    // read.
    switch (value.type & kMetadataKindMask) {
    case MetadataValue::kText:
        line += value.value.text != nullptr ? value.value.text : "(null)";
        break;
    case MetadataValue::kInteger:
        line += std::to_string(value.value.integer);
        break;
    case MetadataValue::kDouble: {
        char text[32];
        std::snprintf(text, sizeof text, "%.6g", value.value.real);
        line += text;
        break;
    }
    default:
        line += "(kind " + std::to_string(value.type & kMetadataKindMask) + ")";
    }
    return line;
}

ExtractedValues ExtractMetadata(const std::string& path, ExtractMetadataFunc function)
{
    ExtractedValues extracted;
    MetadataValue* values = nullptr;
    int32 count = 0;
    extracted.status = (function != nullptr ? function : ExtractAudioMetadata)(path.c_str(), &values, &count);
    // The status is part of the condition, so after a failure neither the array nor the count is
    // used.
    for (int32 i = 0; extracted.status == 0 && i < count; ++i) {
        extracted.lines.push_back(ValueLine(values[i]));
        extracted.types.push_back(values[i].type);
    }
    if (extracted.status == 0)
        FreeMetadataValues(values, count);
    return extracted;
}

ExtractedValues LinesOf(const MetadataValueList& values)
{
    ExtractedValues extracted;
    for (int32 i = 0; i < values.Count(); ++i) {
        extracted.lines.push_back(ValueLine(values[i]));
        extracted.types.push_back(values[i].type);
    }
    return extracted;
}

std::string ExtractedValues::Value(const std::string& name) const
{
    for (const std::string& line : lines) {
        // With " = " in the prefix, "Album" does not match "Album Artist = X". For "Title = New"
        // the value starts at 5 + 3 = 8.
        if (line.starts_with(name + " = "))
            return line.substr(name.size() + 3);
    }
    return "";
}

bool ExtractedValues::Has(const std::string& name) const
{
    for (const std::string& line : lines) {
        if (line.starts_with(name + " = "))
            return true;
    }
    return false;
}

// A missing name gives 0; Has tells that from a stored type word of 0.
int16 ExtractedValues::Type(const std::string& name) const
{
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].starts_with(name + " = "))
            return types[i];
    }
    return 0;
}

std::vector<std::string> ExtractedValues::Names() const
{
    std::vector<std::string> names;
    for (const std::string& line : lines)
        names.push_back(line.substr(0, line.find(" = ")));
    return names;
}
