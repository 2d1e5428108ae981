// The table of known folders from which the "#system" list is made, and the standard
// folder look-ups. Each row has an identifier name ("FOLDERID_Documents"), a display name
// and the folder that stands for it here; rows without one have an empty path.
#pragma once

#include "core/PString.h"
#include "core/Types.h"

constexpr int32 kKnownFolderCount = 111;

// False for an index outside 0-110, leaving the texts as they were; otherwise fills the
// three texts. Paths follow the environment (XDG folders) at the time of the call.
bool GetKnownFolder(int32 index, PString& identifierName, PString& path, PString& displayName);
// The same, as handed to the listings that build "#system".
bool GetKnownFolderForList(int32 index, PString& identifierName, PString& path,
    PString& displayName);
// The folder of an identifier name ("FOLDERID_Music"); empty for an unknown name or a
// folder that has none.
PString GetKnownFolderPath(const char* identifierName);
// The folder of a CSIDL number (flags in the high byte ignored), the same as its known
// folder's; empty for the rest.
PString GetSpecialFolderPath(int32 csidl);
// The application's Documents and temporary folders (empty before it exists).
PString GetDocumentsFolder();
PString GetTempFolder();
