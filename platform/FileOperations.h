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
    // Size and modification time of anything but a folder, folded into one value (never 0):
    // birth times tick as coarsely as the kernel clock, so a file deleted and made again at
    // once can come back with the same inode and birth time, but rarely with the same size
    // and time. 0 for folders, whose contents change under normal use.
    uint64_t contentStamp = 0;
    uint32_t mode = 0;      // type and permission bits, as in st_mode
};

// 0 or -errno.
int IdentifyPath(const char* path, FileIdentity& identity);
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

// 0 when this process may create and remove entries in the folder, else -errno.
int CheckFolderWritable(const char* folder);

} // namespace platform
