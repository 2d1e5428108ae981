// Renaming a volume: the label of the file system mounted at a mount point, set through
// UDisks2 on the system bus (the gdbus tool, from an argument vector).
#pragma once

#include <string>
#include <vector>

#include "platform/MountTable.h"

namespace platform {

// What came of a relabelling.
enum : int {
    kVolumeLabelSet = 0,
    // No UDisks2 answered (no gdbus, no bus, no such object, or it timed out), or it
    // refused (not authorised).
    kVolumeLabelAccessDenied = -1,
};

// Sets the label of the file system mounted at mountPoint. kVolumeLabelSet,
// kVolumeLabelAccessDenied, or gdbus's exit status (above 0) for any other failure.
int SetVolumeLabel(const std::string& mountPoint, const std::string& label, int timeoutMilliseconds = 15000);

// The pieces, for the tests: the kernel name of the block device mounted exactly at
// mountPoint (the table's source resolved through its links: "/dev/mapper/x" gives
// "dm-0"), empty when none is; UDisks2's object path of a block device (bytes other
// than ASCII letters and digits written as "_" and two hex digits); a text in GVariant's
// text form (single-quoted, backslash and quote escaped, control characters as \uXXXX);
// the argument vector after "gdbus"; and the reading of gdbus's output.
std::string BlockDeviceOfMount(const std::vector<MountEntry>& table, const std::string& mountPoint);
std::string UDisksBlockObjectPath(const std::string& kernelName);
std::string GVariantStringText(const std::string& text);
std::vector<std::string> VolumeLabelArguments(const std::string& kernelName, const std::string& label);
bool IsUDisksUnavailableAnswer(const std::string& output);

} // namespace platform
