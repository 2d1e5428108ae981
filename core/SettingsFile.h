// The settings file: one compressed block tagged 'Sett' holding the flattened settings
// message. Reading also accepts a plain flattened message.
#pragma once

#include "core/Types.h"

class PMessage;

constexpr uint32 kSettingsBlockTag = 'Sett';

// Fills the settings from the file: 0 when it read whole. A file that does not (cut short,
// garbled, emptied) sets *damaged and gives the settings what it held up to the damage:
// the fields before it, nested sections with the fields they read; 0 when that was any
// field, else -1. A missing or unreadable file gives -1 and is not damaged. On -1 the
// settings keep every field they had.
status_t ReadSettingsFile(const char* path, PMessage& settings, bool* damaged = nullptr);
// Writes the settings as a 'Sett' block, creating the file's folder with its missing
// parents. The block goes to a temporary file beside the path that is flushed and renamed
// over it, so a crash or a full disk never leaves half a file. 0 or -1.
status_t WriteSettingsFile(const char* path, const PMessage& settings);
