// The file "filetypes": the bytes "Acti", a 16-bit version 1, the number of types and one
// 'FAcI' record per type.
#pragma once

#include <memory>
#include <vector>

#include "core/Types.h"

class FileActionsAndIcon;
class PBuffer;

enum FileTypesReadResult : int32 {
    kFileTypesWhole = 0,   // every promised type was read
    kFileTypesDamaged = 1, // reading stopped at a record that failed; the types before it came
    kFileTypesForeign = 2, // another tag or version: nothing was read
};

// The enabled types, in list order.
void WriteFileTypes(const std::vector<std::unique_ptr<FileActionsAndIcon>>& types, PBuffer& buffer);
// Appends each type read, enabled.
FileTypesReadResult ReadFileTypes(PBuffer& buffer, std::vector<std::unique_ptr<FileActionsAndIcon>>& types);
