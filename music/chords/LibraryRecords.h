// What the chord-type and scale libraries share of their records' storage.
#pragma once

#include "core/PString.h"
#include "core/Types.h"

class Database2;
class Record2;
class TagList;

// Sets the default file "<dbFolder>/<userFileName>" (one file for every user record) and loads
// the folder's library files; nothing for a null folder (a library held in memory only).
void LoadLibraryFolder(Database2& library, const char* dbFolder, const char* userFileName, const char* pattern,
    int32 options);
// A new dirty record with an empty property list holding the object, which the library owns
// from then on. A built-in record is only appended (never written); another is stored, with
// its group path kept in "group2", in the default file, and every dirty record is saved:
// saved, when given, gets the save's answer (Database2::SaveDirty; 0 for a built-in record).
// A failed write keeps the record in the library, dirty, for a later save to write. Null,
// with the object freed, when the name or a group level is empty, "." or "..".
Record2* AddLibraryRecord(Database2& library, void* object, const PString& name, const char* group, bool builtIn,
    status_t* saved = nullptr);
// Removes every tag of a key the library writes itself, in both spellings the reader answers to
// ("notes" and "_notes"), so a repeated key is never written back beside the library's own.
void RemoveOwnKey(TagList& properties, const char* key);
