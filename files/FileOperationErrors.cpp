// Error codes and texts of file operations.
#include "files/FileOperationErrors.h"

#include <cerrno>
#include <cstdio>

namespace {

// Turns errno values into the program's own error codes and codes into sentences for the user. The
// two steps are separate: the mapping goes from a platform status to a code that callers can
// compare and return, and the text is looked up only when it is to be shown. Some codes in the
// table are not produced by the mapping but are set directly by the file operations, such as those
// for a file meeting a folder. The functions keep no state, so threads can call them freely as
// long as they bring their own buffers.
struct ErrorText {
    int32 code;
    const char* text;
};

// Searched from the top by exact code, so the order carries no meaning but a code may stand here
// once only. Mind the mix of bases: 80 is "The file exists.", while 0x80 is 128, an existing
// folder.
constexpr ErrorText kTexts[] = {
    {2, "The system cannot find the file specified."},
    {3, "The system cannot find the path specified."},
    {4, "The system cannot open the file. Too many open files."},
    {5, "Access is denied."},
    {15, "The system cannot find the drive specified."},
    {16, "The directory cannot be removed."},
    {17, "The system cannot move the file to a different disk drive."},
    {19, "The media is write protected."},
    {29, "The system cannot write to the specified device."},
    {30, "The system cannot read from the specified device."},
    {32, "The process cannot access the file because it is being used by another process."},
    {33, "The process cannot access the file because another process has locked a portion of the file."},
    {39, "The disk is full."},
    {50, "The request is not supported."},
    {51, "Windows cannot find the network path. Verify that the network path is correct and the destination computer is not busy or turned off. If Windows still cannot find the network path, contact your network administrator."},
    {53, "The network path was not found."},
    {54, "The network is busy."},
    {55, "The specified network resource or device is no longer available."},
    {65, "Network access is denied."},
    {67, "The network name cannot be found."},
    {80, "The file exists."},
    {82, "The directory or file cannot be created."},
    {0x71, "The source and destination files are the same file."},
    {0x7D, "The source and destination files are the same file."},
    {0x72, "Multiple file paths were specified in the source buffer, but only one destination file path."},
    {0x73, "Rename operation was specified but the destination path is a different directory. Use the move operation instead."},
    {0x74, "The source is a root directory, which cannot be moved or renamed."},
    {0x75, "The operation was canceled by the user."},
    {0x76, "The destination is a subtree of the source."},
    {0x78, "Security settings denied access to the source."},
    {0x79, "The source or destination path exceeded or would exceed MAX_PATH."},
    {0x7A, "The operation involved multiple destination paths, which can fail in the case of a move operation."},
    {0x7C, "The path in the source or destination or both was invalid."},
    {0x7E, "The destination path is an existing file."},
    {0x80, "The destination path is an existing folder."},
    {0x81, "The name of the file exceeds MAX_PATH."},
    {0x82, "The destination is a read-only CD-ROM, possibly unformatted."},
    {0x83, "The destination is a read-only DVD, possibly unformatted."},
    {0x84, "The destination is a writable CD-ROM, possibly unformatted."},
    {0x85, "The file involved in the operation is too large for the destination media or file system."},
    {0x86, "The source is a read-only CD-ROM, possibly unformatted."},
    {0x87, "The source is a read-only DVD, possibly unformatted."},
    {0x88, "The source is a writable CD-ROM, possibly unformatted."},
    {0xB7, "MAX_PATH was exceeded during the operation."},
    {0x402, "An unknown error occurred. This is typically due to an invalid path in the source or destination."},
    {0x10000, "An unspecified error occurred on the destination."},
    {0x10074, "Destination is a root directory and cannot be renamed."},
    {kOpErrorSystem, "The file system could not carry out the operation."},
};

} // namespace

int32 FileOperationErrorForErrno(int error)
{
    // Both signs are accepted because platform calls answer negative errno values while errno
    // itself is positive: -ENOSPC and ENOSPC both give kOpErrorDiskFull.
    switch (error < 0 ? -error : error) {
    case 0: return 0;
    case ENOENT: return kOpErrorFileNotFound;
    // ENOTDIR means that a part of the path before the last is not a folder, so it is the path
    // that is wrong, not the file.
    case ENOTDIR: return kOpErrorPathNotFound;
    case EMFILE:
    case ENFILE: return kOpErrorTooManyOpenFiles;
    case EACCES:
    case EPERM: return kOpErrorAccessDenied;
    case EXDEV: return kOpErrorNotSameDevice;
    case EROFS: return kOpErrorWriteProtected;
    case EBUSY:
    case ETXTBSY: return kOpErrorSharingViolation;
    case ENOSPC:
    case EDQUOT: return kOpErrorDiskFull;
    case EEXIST:
    case ENOTEMPTY: return kOpErrorFileExists;
    case ENAMETOOLONG: return kOpErrorPathTooLong;
    case EFBIG: return kOpErrorTooLarge;
    case ECANCELED: return kOpErrorUserCancelled;
    // ENOTSUP has the same value on Linux, so a case of its own beside this one would not compile
    // there.
    case EOPNOTSUPP: return kOpErrorNotSupported;
    // On Linux EIO is 5, which as a code would read "Access is denied."; the general system code
    // avoids such mix-ups.
    default: return kOpErrorSystem;
    }
}

// Answers either a constant from the table, leaving the buffer untouched, or the buffer itself, so
// the result must be treated as living no longer than the buffer. The code is printed as unsigned
// hexadecimal: 1223 has no entry and gives 0x4C7, and -1 gives 0xFFFFFFFF. A text too long for
// bufferSize is cut.
const char* FileOperationErrorText(int32 code, char* unknownBuffer, int32 bufferSize)
{
    for (const ErrorText& entry : kTexts)
        if (entry.code == code)
            return entry.text;
    std::snprintf(unknownBuffer, size_t(bufferSize), "An unknown error occurred: 0x%X", unsigned(code));
    return unknownBuffer;
}
