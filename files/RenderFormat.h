// RenderFormatString: a format text with "{placeholders}" expanded for one file entry,
// as display text. The editor window installs its own renderer with every information
// placeholder; until then the file's tag values fill them.
#pragma once

#include "core/PString.h"
#include "files/FileHeaders.h"

struct FileInfo;

// Placeholder values are escaped for rich text; the format's own markup stays. Every '|'
// becomes a line break, or ", " when the column shows its information in one line.
// emptyForMissing: a placeholder without a value vanishes, else it reads "N/A".
using RenderFormatFunction = PString (*)(const char* format, const FileInfo& entry,
    const FileHeaders::FileHeader* header, bool emptyForMissing);

// Null restores the default renderer.
void SetRenderFormatHook(RenderFormatFunction function);
PString RenderFormatString(const char* format, const FileInfo& entry, const FileHeaders::FileHeader* header,
    bool emptyForMissing);
