// RenderFormatString: a format text with "{placeholders}" expanded for one file entry,
// as display text. The editor window installs its own renderer with every information
// placeholder; until then the file's tag values fill them.
#pragma once

#include <functional>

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

// The expansion a renderer builds on: each placeholder's name goes to valueOf, whose text
// is a literal value (never expanded again nor read as an expression) escaped for rich
// text; then every '|' becomes a line break, or ", " when the column shows one line.
using PlaceholderValueFunction = std::function<PString(const PString& name)>;
PString ExpandFormatString(const char* format, const FileHeaders::FileHeader* header,
    const PlaceholderValueFunction& valueOf);
// The entry's tag of that name as display text with the column's options; "N/A", or the
// empty text with emptyForMissing, for an entry without it.
PString FormatTagPlaceholder(const FileInfo& entry, const char* name, const FileHeaders::FileHeader* header,
    bool emptyForMissing);
