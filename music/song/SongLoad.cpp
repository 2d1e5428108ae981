// Song: loading a composition file: a compressed 'Sng5' block, or a body chunk stored as it
// is (scrambled in older files), and the file-name helpers.
#include "core/PFile.h"
#include "music/databases/RecordText.h"
#include "music/song/Song.h"
#include "music/song/SongFileFormat.h"

namespace {

uint32 wordAt(const PBuffer& buffer, int32 offset)
{
    uint32 word = 0;
    for (int32 i = 3; i >= 0; --i)
        word = (word << 8) | buffer.ByteAt(offset + i);
    return word;
}

} // namespace

Song::Song(const char* path) : Song()
{
    Load(path);
}

int32 Song::Load(const char* path)
{
    filePath = "";
    unreadFilePath = "";
    optionBit6 = 0;
    envelopeMode = 0;
    if (path == nullptr)
        return 0;
    bool isFolder = false;
    if (!StatPath(path, &isFolder, nullptr, nullptr, nullptr) || isFolder)
        return -1;
    PBuffer contents;
    const int32 result = contents.ReadFromFile(path) == P_OK ? loadContents(contents) : -1;
    if (result == 0)
        filePath = path;
    else
        unreadFilePath = path;
    return result;
}

int32 Song::loadContents(PBuffer& contents)
{
    const int32 fileSize = contents.Size();
    if (fileSize >= 4 && wordAt(contents, 0) == SongFileFormat::kFileTag) {
        PBuffer body;
        // As the settings file: a block that does not inflate whole gives what it held before
        // the damage (a header refused gives nothing, which the reader refuses).
        const bool whole = body.Uncompress(contents) == P_OK;
        if (!whole) {
            contents.SetPosition(0);
            body.UncompressReadable(contents);
        }
        return UnflattenBinary(&body) == 0 && whole ? 0 : -1;
    }
    if (fileSize > 4 && (contents.ByteAt(4) & 0x80) != 0)
        UnscrambleLegacyBody(reinterpret_cast<char*>(contents.Data()), fileSize);
    if (fileSize >= 8 && wordAt(contents, 4) == SongFileFormat::kLegacyMagic)
        return kLegacyCompositionFile;
    return UnflattenBinary(&contents) == 0 ? 0 : -1;
}

void Song::IncrementFileName()
{
    PString stem = filePath;
    if (stem.EndsWith(SongFileFormat::kExtension))
        stem.DropSuffixLength(SongFileFormat::kExtension);
    const char* text = stem.String();
    int32 end = int32(stem.Length());
    int32 digits = 0;
    while (digits < end && text[end - 1 - digits] >= '0' && text[end - 1 - digits] <= '9')
        ++digits;
    if (digits == 0) {
        stem.Append("1");
    } else {
        // More digits than a 64-bit number holds wrap; the name stays a name.
        unsigned long long number = 0;
        for (int32 i = end - digits; i < end; ++i)
            number = number * 10 + uint32(text[i] - '0');
        stem.RemoveLast(digits);
        const int32 width = digits <= 5 ? digits : 1;
        stem.Append(PString::Format("%0*llu", width, number + 1).String());
    }
    stem.Append(SongFileFormat::kExtension);
    filePath = stem;
}
