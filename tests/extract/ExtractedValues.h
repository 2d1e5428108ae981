// Metadata values as the tests compare them: one line per value, "Name = value", integers in
// decimal, doubles with six significant digits, texts as they are; and the type words.
#pragma once

#include <string>
#include <vector>

#include "core/Types.h"
#include "files/PlimoExtractorInfo.h"

class MetadataValueList;
struct MetadataValue;

struct ExtractedValues {
    int32 status = 0;
    std::vector<std::string> lines;
    std::vector<int16> types;

    // The line of the first value with the name's text after " = ", or empty.
    std::string Value(const std::string& name) const;
    bool Has(const std::string& name) const;
    int16 Type(const std::string& name) const;
    std::vector<std::string> Names() const;
};

std::string ValueLine(const MetadataValue& value);
// Runs a metadata function (ExtractAudioMetadata unless another is given) on the path and
// frees what it handed out.
ExtractedValues ExtractMetadata(const std::string& path, ExtractMetadataFunc function = nullptr);
ExtractedValues LinesOf(const MetadataValueList& values);
