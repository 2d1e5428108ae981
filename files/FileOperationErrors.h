// The error codes of file operations (the codes the user's texts were written for) with
// their texts, and the mapping from the system's errno values to them.
#pragma once

#include "core/Types.h"

enum : int32 {
    kOpErrorFileNotFound = 2,
    kOpErrorPathNotFound = 3,
    kOpErrorTooManyOpenFiles = 4,
    kOpErrorAccessDenied = 5,
    kOpErrorNotSameDevice = 17,
    kOpErrorWriteProtected = 19,
    kOpErrorSharingViolation = 32,
    kOpErrorDiskFull = 39,
    kOpErrorNotSupported = 50,
    kOpErrorFileExists = 80,
    kOpErrorSameFile = 0x71,
    kOpErrorRootSource = 0x74,
    kOpErrorCancelledByUser = 0x75,
    kOpErrorSubtreeOfSource = 0x76,
    kOpErrorPathTooLong = 0x79,
    kOpErrorInvalidPath = 0x7C,
    kOpErrorTooLarge = 0x85,
    kOpErrorUserCancelled = 1223,  // ends silently
    // Any other system error: never the raw errno, whose number would name another error.
    kOpErrorSystem = 0x20000,
};

// The code for a system error (a positive or negative errno value).
int32 FileOperationErrorForErrno(int error);

// The text for a code; "An unknown error occurred: 0x%X" for codes without one.
const char* FileOperationErrorText(int32 code, char* unknownBuffer, int32 bufferSize);
