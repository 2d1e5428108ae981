// PFile: a handle on one file or folder named by a UTF-8 path. A path that opens as a
// regular file is a file object; a path that names a folder (decided by its status, the
// current folder is never changed) is a folder object that lists, creates children and
// removes its contents. Beside it: path tests, wildcard matching, folder paths and copies.
// Not locked: a PFile is used by one thread at a time.
#pragma once

#include <memory>

#include "core/PString.h"
#include "core/TObjectList.h"
#include "core/Types.h"

namespace platform {
class DirectoryReader;
}

class PFile {
public:
    // Open modes: the C runtime's open flags.
    enum : int32 {
        kModeRead = 0,
        kModeWrite = 1,
        kModeReadWrite = 2,
        kModeCreate = 0x100,   // create always (an existing file is emptied); read and write
        kModeTruncate = 0x200, // empty an existing file; read and write
        kModeBinary = 0x8000,  // ignored
    };
    enum : int32 { kKindFile = 0, kKindFolder = 1 };
    // ReadAllRaw refuses larger files.
    static constexpr int64 kMaxReadAllSize = 256 * 1024 * 1024;

    PFile();
    explicit PFile(const char* path, int32 mode = kModeRead);
    explicit PFile(const PString& path, int32 mode = kModeRead);
    // The path "folder/name" when a name is given, else the folder.
    PFile(const char* folder, const char* name, int32 mode);
    virtual ~PFile();
    PFile(const PFile&) = delete;
    PFile& operator=(const PFile&) = delete;

    // Opens the path (made absolute, "." and ".." resolved) and answers the status:
    // 0, -1 for a null path, P_FILE_NOT_FOUND when it is neither a file nor a folder.
    status_t SetTo(const char* path, int32 mode);
    status_t SetToChild(const char* folder, const char* name, int32 mode);
    // Opens the path as given, without making it absolute.
    status_t OpenRaw(const char* path, int32 mode);
    void Unset();

    status_t InitCheck() const { return fStatus; }
    bool Exists() const { return fExists; }
    bool IsFile() const { return fExists && fKind == kKindFile; }
    bool IsDirectory() const { return fExists && fKind == kKindFolder; }
    const char* Path() const { return fPath.String(); }
    PString LeafName() const { return fPath.LeafName(); }

    // Files. Folders answer P_FILE_IS_FOLDER, objects in error their status, closed ones
    // P_FILE_NOT_FOUND; 64-bit answers carry these codes sign-extended.
    virtual int64 Read(void* buffer, int64 count);
    // Reads at the offset from the start; the position is the same afterwards.
    virtual int64 ReadAt(int64 offset, void* buffer, int64 count);
    virtual int64 Write(const void* buffer, int64 count);
    virtual int64 WriteAt(int64 offset, const void* buffer, int64 count);
    // whence 0 from the start, 1 from the current position, any other value from the end.
    virtual int64 Seek(int64 offset, int32 whence);
    virtual int64 Rewind();
    virtual int64 Size();
    // Ends the file at the current position.
    status_t Truncate();
    // The whole file from the current position into a new buffer from malloc that the
    // caller frees; -1 for an empty file or one above kMaxReadAllSize. ReadAll adds two
    // zero bytes after the data (not counted in the size).
    status_t ReadAllRaw(uint8** buffer, int64* size);
    status_t ReadAll(uint8** buffer, int64* size);

    // Folders. Hidden entries are those whose names begin with '.'. A pattern follows
    // MatchWildcard; null matches every name.
    status_t FindFirst(PString* name, const char* pattern, bool* isFolder, bool includeHidden);
    status_t FindNext(PString* name, bool* isFolder, bool includeHidden);
    // Sub-folders (links to folders included) and files whose names do not begin with
    // '.', appended as new strings: the name, or with full paths "folder/name".
    void GetFolders(TList<PString*>& list, bool fullPaths, bool includeHidden);
    void GetFiles(TList<PString*>& list, const char* pattern, bool fullPaths);
    // New owning lists filled by GetFolders (hidden included) and GetFiles.
    TObjectList<PString*>* ListFolders(bool fullPaths);
    TObjectList<PString*>* ListFiles(const char* pattern, bool fullPaths);
    bool HasSubFolders();
    // Creates the sub-folder and opens it (mode 2) into the given object or a temporary.
    status_t CreateSubFolder(const char* name, PFile* folder);
    // Opens "folder/name" with create-always into the given object or a temporary.
    status_t CreateFileIn(const char* name, PFile* file);
    // Deletes everything inside the folder, depth first; links are removed themselves,
    // never followed. Failures are skipped; the folder itself stays.
    status_t RemoveContents();

    // Deletes the file, or removes the (empty) folder.
    status_t Remove();
    // Renames within the folder; a name holding '/' and an existing target are refused.
    status_t Rename(const char* newName);
    // Moves into the destination folder under the same leaf name and reopens (mode 2).
    status_t MoveTo(const char* destinationFolder);

private:
    status_t open(const char* fullPath, int32 mode);
    status_t fileCheck() const;
    status_t folderCheck() const;
    status_t childCheck(const char* name) const;
    status_t readWhole(uint8** buffer, int64* size, int32 zeroBytes);
    void closeSearch();
    bool nextMatch(PString* name, bool* isFolder, bool includeHidden);
    void collect(TList<PString*>& list, const char* pattern, bool folders, bool fullPaths, bool includeHidden);
    status_t reopenAt(const PString& path);

    status_t fStatus = P_ERROR;
    PString fPath;
    bool fOpen = false;
    bool fExists = false;
    int32 fKind = kKindFile;
    int fHandle = -1;
    std::unique_ptr<platform::DirectoryReader> fSearch;
    PString fSearchPattern;
};

// Path tests. FileExists: opens for reading as a file. IsFolderPath: names a folder.
// FileIsWritable: opens for reading and writing as a file. PathIsDirectory: a real
// folder, a link to one answers false.
bool FileExists(const char* path);
bool IsFolderPath(const char* path);
bool FileIsWritable(const char* path);
bool PathIsDirectory(const char* path);
// The status of what the path names (links followed); times in seconds since 1970-01-01
// UTC. Each out may be null; false when the status cannot be read.
bool StatPath(const char* path, bool* isFolder, int64* size, int64* created, int64* modified);

// Copies into the destination folder under the source's leaf name.
bool CopyFileInto(const char* source, const char* destinationFolder, bool failIfExists);
// Creates the folder of the source's leaf name in the destination and copies the files
// lying directly in the source (not its sub-folders); a file already there is an error.
bool CopyFolderInto(const char* source, const char* destinationFolder);
// Creates the folder and its missing parents. Failures are not reported: callers test
// the result by opening the path.
status_t CreateDirectoryPath(const char* path);

// True when the whole name matches the whole pattern: '*' any run (also empty), '?' one
// character other than '.', other characters equal after folding ASCII letters.
bool MatchWildcard(const char* pattern, const char* name);
// Compares the end of the name with the pattern ignoring case; a leading "*" or "*."
// of the pattern is skipped.
bool MatchNameEnding(const char* name, const char* pattern);
