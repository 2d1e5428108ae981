// The check every new file name from outside (a rename, a tag, a pattern) passes before
// it reaches the file system.
#pragma once

// True for one plain name: not empty, not "." or "..", no '/' and at most 255 bytes
// (a NUL cannot be inside a C string, and a name cut there would name something else).
bool IsValidNewName(const char* name);
