// Writing an ID3v2 tag into an MP3 file, and taking it out. The file is never changed in
// place: the new file is written beside it, synced and renamed over it, so the original
// stays whole, byte for byte, until the complete new file replaces it. The file is opened
// once: its tag is read and its audio copied through that one handle, and the new file
// takes its place only while the path still names that file unchanged.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "extract/ID3v2Tag.h"
#include "platform/FileOperations.h"

constexpr int32 kID3v2Padding = 2048;

// The sum over the tag's frames of their size + 10.
int64 ID3v2FramesSize(const ID3v2Tag& tag);
// The 10-byte header with its size synchsafe; a frame as id, big-endian size, flags, data.
void WriteID3v2HeaderTo(const ID3v2Header& header, std::vector<uint8>& out);
void WriteID3v2FrameTo(const ID3v2Frame& frame, std::vector<uint8>& out);

// One edit of one file's tag. A link stays a link: the file it names is the one rewritten.
// Belongs to one thread.
class ID3v2FileEdit {
public:
    // Opens the file for update; IsOpen tells whether that worked.
    explicit ID3v2FileEdit(const char* path);
    ~ID3v2FileEdit();
    ID3v2FileEdit(const ID3v2FileEdit&) = delete;
    ID3v2FileEdit& operator=(const ID3v2FileEdit&) = delete;

    bool IsOpen() const { return fHandle >= 0; }
    // The file's ID3v2.3 or ID3v2.4 tag, or none.
    std::unique_ptr<ID3v2Tag> LoadTag();
    // WriteID3v2Tag and RemoveID3v2Tag on the open file.
    int32 WriteTag(ID3v2Tag* tag);
    int32 RemoveTag();

private:
    int32 replaceTag(const std::vector<uint8>& head);

    std::string fTarget;
    int fHandle = -1;
    // The file as it was opened: any change of it, or another file at its path, before
    // the rename refuses the edit.
    platform::FileIdentity fOpened;
};

// Puts the tag at the start of the file in place of the tag there (or in front of the file's
// bytes when it has none) as ID3v2.3, revision 0, no flags, the frames in list order (those
// of ID3v2.4 that ID3v2.3 has another form for converted, see ConvertID3v2FramesToVersion3)
// and 2048 bytes of padding; the tag's header becomes that header. 0 done; -2 no tag; -1 the
// file cannot be opened for update, its tag claims more bytes than it holds, the tag is too
// large for an ID3v2 size, the new file cannot be made, written or put in place, or the file
// changed or was replaced or removed while it was rewritten (the file at the path is then
// untouched and the new file removed).
int32 WriteID3v2Tag(const char* path, ID3v2Tag* tag);

// Takes the ID3v2 tag (of any version) off the start of the file. 0 done or no tag there;
// -1 as for WriteID3v2Tag.
int32 RemoveID3v2Tag(const char* path);

// For tests: called with the file's path once it is open for an edit (kID3v2EditOpened) and
// once the new file is written, just before the check and the rename (kID3v2EditWritten).
enum ID3v2EditMoment { kID3v2EditOpened, kID3v2EditWritten };
void SetID3v2EditHook(std::function<void(ID3v2EditMoment moment, const char* path)> hook);
