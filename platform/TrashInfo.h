// The ".trashinfo" record of the freedesktop trash: its parser and writer, and the
// percent-encoding of the path it stores.
#pragma once

#include <string>
#include <string_view>

namespace platform {

struct TrashInfo {
    std::string path;    // decoded; absolute, or relative to the trash's top folder
    bool hasDate = false;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0; // local time
};

// Parses a ".trashinfo" text: the "[Trash Info]" group with "Path" and "DeletionDate".
// False when the group or a valid, non-empty Path is missing.
bool ParseTrashInfo(std::string_view text, TrashInfo& info);

// The text of a ".trashinfo" file for the given path (not yet encoded) and local date.
std::string FormatTrashInfo(std::string_view path, int year, int month, int day, int hour,
    int minute, int second);

// Encodes every byte but the unreserved ones and '/' as %XX.
std::string PercentEncodePath(std::string_view path);
// Decodes %XX; false on a broken escape or an encoded zero byte.
bool PercentDecode(std::string_view text, std::string& out);

} // namespace platform
