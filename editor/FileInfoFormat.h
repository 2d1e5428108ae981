// The editor's format renderer: every information placeholder of a file entry ("{Name}",
// "{Type}", "{Attributes}", "{Size}", "{Size On Disk}", "{Files}", "{Folders}",
// "{Modified}", "{Created}", "{Accessed}", "{All Tags}", "{FileInfoPopupHelpTags}"; the
// names compared ignoring case) and, for any other name, the file's tag of that name.
// Values are literal text escaped for rich text: a file named "{Name}" is shown as it is.
#pragma once

#include "core/PString.h"
#include "files/FileHeaders.h"

struct FileInfo;

PString RenderFileInfoFormat(const char* format, const FileInfo& entry, const FileHeaders::FileHeader* header,
    bool emptyForMissing);

// Makes RenderFormatString use RenderFileInfoFormat; the editor installs it once.
void InstallFileInfoFormat();
