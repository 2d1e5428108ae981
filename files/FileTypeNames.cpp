// File type texts from the MIME database.
#include "files/FileTypeNames.h"

#include <cstring>

#include "platform/MimeTypes.h"

// Falls back to the part after the last dot: "a.tar.xyz" gives "XYZ File" when the database has no
// description, while ".profile" and "notes." give "File".
PString FileTypeName(const char* name)
{
    if (name == nullptr)
        return PString("File");
    std::string description = platform::MimeTypeDescription(platform::MimeTypeForFileName(name));
    if (!description.empty())
        return PString(description);
    const char* dot = std::strrchr(name, '.');
    // A leading dot marks a hidden name, not an extension.
    if (dot == nullptr || dot == name || dot[1] == 0)
        return PString("File");
    PString text;
    // Only a to z are raised, so the bytes of a multi-byte UTF-8 character pass through unchanged.
    for (const char* c = dot + 1; *c != 0; ++c)
        text.AppendChar(*c >= 'a' && *c <= 'z' ? char(*c - 'a' + 'A') : *c);
    text.Append(" File");
    return text;
}

PString SpecialEntryTypeName(uint32 mode)
{
    std::string description = platform::MimeTypeDescription(platform::MimeTypeForSpecialEntry(mode));
    if (description.empty())
        return PString("Device");
    // The empty case has returned above, so the first character exists.
    if (description[0] >= 'a' && description[0] <= 'z')
        description[0] = char(description[0] - 'a' + 'A');
    return PString(description);
}
