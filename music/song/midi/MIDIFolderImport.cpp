// Folder trees and single files of MIDI imported as phrase definitions or rhythms.
#include "music/song/midi/MIDIFolderImport.h"

#include <cstring>
#include <functional>
#include <memory>

#include "core/PFile.h"
#include "core/PString.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/midi/MIDIFileImport.h"
#include "music/song/track/Track.h"
#include "platform/FileSystem.h"

namespace {

constexpr int64 kBarTicks = 1024;
constexpr int32 kRhythmTolerance = 16;

using FileImport = std::function<int32(const char* path)>;

// The file's leaf name up to its last '.'.
PString baseNameOf(const char* path)
{
    // The folders are dropped first, so a dot in a folder's name is never taken for the extension:
    // "a.b/song.v2.mid" gives "song.v2".
    return PString(path).LeafName().BeforeLastChar('.');
}

void sortByName(TObjectList<PString*>& paths)
{
    // Byte order, not natural order: capitals come before small letters and "take10" before
    // "take2".
    paths.Sort([](const PString* a, const PString* b) { return std::strcmp(a->String(), b->String()) < 0; });
}

// Walks the tree depth first, handing each regular file to the callback and adding up its results;
// a path that is no directory gives 0, as an empty folder does.
int32 importFolder(const char* folder, const FileImport& importFile)
{
    PFile directory(folder);
    if (!directory.IsDirectory())
        return 0;
    int32 result = 0;
    std::unique_ptr<TObjectList<PString*>> folders(directory.ListFolders(true));
    sortByName(*folders);
    for (const PString* child : *folders) {
        // A link to a folder may lead back up the tree.
        if (PathIsDirectory(child->String()))
            result += importFolder(child->String(), importFile);
    }
    std::unique_ptr<TObjectList<PString*>> files(directory.ListFiles("*", true));
    sortByName(*files);
    for (const PString* file : *files) {
        if (platform::IsRegularFile(file->String()))
            result += importFile(file->String());
    }
    return result;
}

// The notes from the limit on go, those sounding past it end there, and both lengths stop at
// it.
void cutToBars(PhraseDef& definition, int32 maxBars)
{
    if (maxBars <= 0)
        return;
    const int64 limit = int64(maxBars) * kBarTicks;
    // 2,097,151 bars still fit in 32 bits; from 2,097,152 on the limit lies past every 32-bit
    // length, so the definition stays whole.
    if (limit > INT32_MAX)
        return;
    const auto cut = int32(limit);
    definition.notes.TruncateAt(cut);
    definition.notes.RemoveFrom(cut);
    if (definition.length > cut)
        definition.length = cut;
    if (definition.notes.len > cut)
        definition.notes.len = cut;
}

// A null list lets every track through, while an empty one lets none through.
bool wanted(const Track* track, const TArray<int32>* trackIds)
{
    if (trackIds == nullptr)
        return true;
    for (int32 i = 0; i < trackIds->Count(); ++i) {
        if ((*trackIds)[i] == track->GetId())
            return true;
    }
    return false;
}

int32 importFile(const char* path, TObjectList<PhraseDef*>& destination, int32 noteMode, bool trimToStart,
    int32 maxBars, const TArray<int32>* trackIds, bool asRhythm)
{
    const PString baseName = path != nullptr ? baseNameOf(path) : PString();
    MIDIFileImport import(path);
    // Written as a negated comparison so that a tempo that is not a number is refused along with
    // zero and negative ones.
    if (!(import.tempo > 0) || import.division <= 0)
        return 0;
    // The song lives only until this function returns, so whatever goes to the caller must be a
    // copy.
    std::unique_ptr<Song> song(import.CreateHarmonizedSong(noteMode, trimToStart));
    if (song == nullptr)
        return 0;
    bool first = true;
    for (int32 i = 0; i < song->CountTracks(); ++i) {
        Track* track = song->GetTrack(i);
        if (!wanted(track, trackIds))
            continue;
        PhraseInstance* phrase = track->GetPhrase(0);
        if (phrase == nullptr || phrase->GetPhraseDef()->notes.CountEvents() == 0)
            continue;
        auto* definition = new PhraseDef;
        definition->CopyFrom(*phrase->GetPhraseDef(), true);
        if (asRhythm)
            phrase->GetPhraseDef()->notes.ExtractRhythm(definition->notes, kRhythmTolerance, false, -1);
        // Must follow the rhythm extraction, which works from the uncut phrase and would bring
        // back notes past the limit.
        cutToBars(*definition, maxBars);
        // The number is the track's place in the song, so skipped tracks leave gaps: if only
        // tracks 1, 3 and 4 give notes, "riff.mid" yields "riff", "riff_3" and "riff_4".
        if (first)
            definition->name = baseName;
        else
            definition->name = PString::Format("%s_%d", baseName.String(), int(i + 1));
        first = false;
        destination.Add(definition);
    }
    // Success and a file that gave nothing return the same 0; only the growth of the list tells
    // them apart.
    return 0;
}

} // namespace

int32 ImportMIDIFolderAsPhrases(const char* folder, TObjectList<PhraseDef*>& destination, int32 noteMode,
    bool trimToStart, int32 maxBars)
{
    return importFolder(folder, [&](const char* path) {
        return ImportMIDIFileAsPhrases(path, destination, noteMode, trimToStart, maxBars, nullptr);
    });
}

int32 ImportMIDIFileAsPhrases(const char* path, TObjectList<PhraseDef*>& destination, int32 noteMode,
    bool trimToStart, int32 maxBars, const TArray<int32>* trackIds)
{
    return importFile(path, destination, noteMode, trimToStart, maxBars, trackIds, false);
}

int32 ImportMIDIFolderAsRhythms(const char* folder, TObjectList<PhraseDef*>& destination, bool trimToStart,
    int32 maxBars)
{
    return importFolder(folder, [&](const char* path) {
        return ImportMIDIFileAsRhythms(path, destination, trimToStart, maxBars);
    });
}

int32 ImportMIDIFileAsRhythms(const char* path, TObjectList<PhraseDef*>& destination, bool trimToStart,
    int32 maxBars)
{
    // Note mode 0 leaves out the song's conversion to chord notes or scale degrees, so the rhythm
    // is drawn from the notes as placed.
    return importFile(path, destination, 0, trimToStart, maxBars, nullptr, true);
}
