// The single-item file-system calls of the file operations engine: identities for undo
// checks, mount points, links, modes, and moves that never replace without being asked.
// Paths are UTF-8 with '/'; failures come back as -errno.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// What an item is, as the file system knows it, not following a final link. An inode
// number is given again soon after its file was deleted; the birth time tells the two
// files apart where the file system keeps one.
struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t birthTime = 0;  // nanoseconds since 1970; 0 when the file system has none
    // Size, modification time and change time of anything but a folder, folded into one
    // value (never 0). Any write or attribute change after the identity was taken gives
    // another change time (the kernel stamps a change that follows a query finely), even
    // when size and modification time are put back; and a file deleted and made again at
    // once, with the same inode and a birth time of the same clock tick, is told apart.
    // 0 for folders, whose contents change under normal use.
    uint64_t contentStamp = 0;
    uint32_t mode = 0;      // type and permission bits, as in st_mode
};

// 0 or -errno.
int IdentifyPath(const char* path, FileIdentity& identity);
// The same for name in the folder dirFd; an empty name identifies dirFd itself.
int IdentifyAt(int dirFd, const char* name, FileIdentity& identity);
// Same device and inode, and the same birth time and content stamp where both have one.
bool SameIdentity(const FileIdentity& a, const FileIdentity& b);

// True for "/" and for every folder on which a file system is mounted (its parent lies
// on another device, or is the folder itself).
bool IsMountPoint(const char* path);

// The path with every link and "." or ".." resolved; false when it does not exist.
bool ResolvePath(const char* path, std::string& resolved);

// A symbolic link at linkPath holding target. 0 or -errno (-EEXIST when taken).
int MakeSymbolicLink(const char* target, const char* linkPath);
// A second name for an existing item; a link given as existing is linked itself. 0 or -errno.
int MakeHardLink(const char* existing, const char* linkPath);

// Sets the permission bits of what path names (following links). 0 or -errno.
int ChangeMode(const char* path, uint32_t permissions);

// Renames, replacing what is at to. Only for a replacement the user has agreed to. 0 or -errno.
int RenameReplacing(const char* from, const char* to);

} // namespace platform

namespace platform {

// 0 when RemoveTree could remove the item with everything below it: every folder on the
// way may be listed and changed by this process, no sticky folder keeps another user's
// entry, nothing is immutable or append-only, and no other file system is mounted below.
// Else -EACCES, -EPERM or -EBUSY, with blocker set to the first item that stands in the way.
int CheckTreeRemovable(const char* path, std::string& blocker);

} // namespace platform
