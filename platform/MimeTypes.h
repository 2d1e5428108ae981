// File type names from the shared MIME database, found by the file's name alone (the
// file itself is never opened).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The MIME type whose glob matches the name ("audio/x-wav"); empty when none does.
std::string MimeTypeForFileName(std::string_view name);
// The MIME type of an entry that is no file or folder: "inode/fifo", "inode/socket",
// "inode/chardevice" or "inode/blockdevice" by the st_mode bits; empty for any other.
std::string MimeTypeForSpecialEntry(uint32_t mode);
// The English description of a MIME type ("WAV audio"); empty when unknown.
std::string MimeTypeDescription(std::string_view mimeType);

// The icon name of a MIME type: the database's "icons" entry, else the type with '/'
// made '-' ("audio-x-wav").
std::string MimeTypeIconName(std::string_view mimeType);
// Its generic icon: the database's "generic-icons" entry, else the media part and
// "-x-generic" ("audio-x-generic").
std::string MimeTypeGenericIconName(std::string_view mimeType);

} // namespace platform
