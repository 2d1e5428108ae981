// The content views of a file list's Content column: a table from the format code that
// begins a file's "Content" block ('PCMW', 'UTF8', 'RGB ', 'MIDI', ...) to the maker of
// the element that shows that kind of content. The preview views register themselves
// here; a code without a maker shows no view.
#pragma once

#include <vector>

#include "core/Types.h"
#include "files/FileCache.h"
#include "files/FileHeaders.h"

class UIElement;
struct FileInfo;

// What a maker gets for one file. The bytes are the maker's own copy (taken under the tag
// mutex), which it may keep by moving them out; the tag lives as long as the entry's
// folder cache, but its value is replaced when the file is extracted again, so a view that
// reads the tag later reads it under FileCache::TagMutex.
struct ContentViewSource {
    FileInfo& entry;
    const FileHeaders::FileHeader& column;
    FileCache::FileTagInfo& tag;
    uint32 code;               // the format code: the block's first four bytes, little-endian
    std::vector<uint8> block;  // the content block, beginning with the code
};

// A new view for the file, or null when the content cannot be shown. Called on the list's
// window thread with the window lock held and no tag lock.
using ContentViewMaker = UIElement* (*)(ContentViewSource& source);
// The largest height of the view the maker would make of the record, without making it.
// The record is whole, or (whole false) only its first FileCache::kContentHeadBytes bytes,
// all that is left of a record the folder cache evicted: a kind that needs more to tell
// answers a negative height then.
using ContentViewHeight = float (*)(const std::vector<uint8>& record, bool whole);

// The table is process-wide and guarded by its own lock; makers are usually registered
// once at start. A second registration of a code replaces the first; a null maker
// removes the code. Without a height function, the height is told only by the view.
void RegisterContentView(uint32 code, ContentViewMaker maker, ContentViewHeight height = nullptr);
ContentViewMaker FindContentView(uint32 code);

// The view of the entry's "Content" tag through the table, or null: no file cache, no
// such tag, a tag that is no block, a block too short to hold its code (shorter than 8
// bytes with its length), or a code without a maker.
// The look-up is a use of the content: the folder cache keeps it longest.
UIElement* CreateContentView(FileInfo& entry, const FileHeaders::FileHeader& column);
// The largest height of the view CreateContentView would make for the entry, without
// making it (also from what is left of an evicted record); 0 when it would make none or
// the height cannot be told without it.
float ContentViewHeightOf(const FileInfo& entry);
