// The kinds of file operation and their two text forms: the log's kind name and the name
// shown to the user.
#pragma once

#include "core/Types.h"

enum FileOperationKind : int32 {
    MOVE_FILES = 1,
    COPY_FILES = 2,
    DELETE_FILES_MOVE_TO_TRASH = 3,
    DELETE_PERMANENTLY_FILES = 4,
    RENAME_FILES = 5,
    SOFT_LINK_FILES = 6,
    HARD_LINK_FILES = 7,
    SET_FLAGS = 8,
    RETARGET_LINK = 9,
};

// "MOVE_FILES", ... and "Unknown Operation" for any other value.
const char* FileOperationKindName(int32 kind);
// "Move", "Copy", ... and "Unknown Operation" for any other value.
const char* FileOperationNameText(int32 kind);
