// The settings file: one compressed block tagged 'Sett' holding the flattened settings
// message. Reading also accepts a plain flattened message.
#pragma once

#include "core/Types.h"

class PMessage;

constexpr uint32 kSettingsBlockTag = 'Sett';

// Fills the settings from the file. On any failure (missing, unreadable, a block that does
// not inflate, a form that does not read) -1 is answered and the settings keep every
// field they had.
status_t ReadSettingsFile(const char* path, PMessage& settings);
// Writes the settings as a 'Sett' block, creating the file's folder with its missing
// parents. The block goes to a temporary file beside the path that is flushed and renamed
// over it, so a crash or a full disk never leaves half a file. 0 or -1.
status_t WriteSettingsFile(const char* path, const PMessage& settings);
