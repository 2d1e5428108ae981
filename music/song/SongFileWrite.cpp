// Song: writing composition files: the body chunk 'TF40' with the stored settings, the
// progression settings 'sngi', the tree, the tracks and the global envelope, saved as one
// compressed block tagged 'Sng5'.
#include <cstdio>

#include "core/DateFormat.h"
#include "core/FileFunctions.h"
#include "core/SystemTime.h"
#include "music/song/Song.h"
#include "music/song/SongFileFormat.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace {

// Year, month, day, hour, minute and second of the local time now; nothing reads them back.
void writeSavedAt(PBuffer& out)
{
    // The difference is in microseconds, so the offset between the two epochs comes off before the
    // division to whole seconds.
    const int64 seconds = (SystemTime() - kUnixEpochInSystemTime) / 1000000;
    const PString text = FormatLocalTime(seconds, "%Y %m %d %H %M %S");
    // The zeros remain for fields that cannot be parsed, so six numbers are written in any case,
    // as many as the reader passes over. %d reads base ten: a minute of "09" gives 9.
    int32 fields[6] = {};
    std::sscanf(text.String(), "%d %d %d %d %d %d", &fields[0], &fields[1], &fields[2], &fields[3], &fields[4],
        &fields[5]);
    for (int32 field : fields)
        out.AddInt32(field);
}

// The inverse of readOptionWord. A stored option other than 0 is written as 1. With o[0], o[2] and
// alternateView set, the word is 1 | 4 | 0x10 = 0x15.
uint32 optionWord(const Song& song)
{
    uint32 word = 0;
    for (int32 bit = 0; bit < 4; ++bit) {
        if (song.stored.o[bit] != 0)
            word |= 1u << bit;
    }
    if (song.alternateView)
        word |= SongFileFormat::kOptionAlternateView;
    if (song.alternateHeights)
        word |= SongFileFormat::kOptionAlternateHeights;
    if (song.optionBit6 != 0)
        word |= SongFileFormat::kOptionBit6;
    return word;
}

// The order is the format: readStoredSettings takes the fields back with no tags between them, so
// nextPhraseId stays between e[7] and e[8], and i[6] after the floats. A field moved on one side
// only shifts all that follows.
void writeStoredSettings(const Song& song, PBuffer& out)
{
    const SongStoredSettings& stored = song.stored;
    for (int32 i = 0; i < 8; ++i)
        out.AddInt32(stored.e[i]);
    out.AddInt32(song.nextPhraseId);
    out.AddInt32(stored.e[8]);
    out.AddUInt32(optionWord(song));
    for (int32 i = 0; i < 6; ++i)
        out.AddInt32(stored.i[i]);
    out.AddInt32(song.countInLength);
    for (float value : stored.f)
        out.AddFloat(value);
    out.AddInt32(stored.i[6]);
    out.AddCString(stored.t);
}

} // namespace

int32 Song::WriteSongInfo(PBuffer* out)
{
    if (out == nullptr)
        return -1;
    const SongGenerationSettings& settings = generation;
    out->AddUInt32(SongFileFormat::kSongInfoTag).AddUInt8(SongFileFormat::kSongInfoVersion);
    out->AddInt32(settings.partSource).AddInt32(settings.g1).AddInt32(settings.partBars);
    settings.partSignature.Write(*out);
    out->AddInt32(settings.partNaming).AddInt32(settings.makeNewPart).AddInt32(settings.progressionSource);
    out->AddInt32(settings.keepDegrees).AddFloat(settings.partTempo).AddCString(settings.g2);
    out->AddInt32(settings.g3).AddFloat(settings.g4).AddInt32(settings.copyThenGenerate).AddInt32(settings.g5);
    out->AddUInt64(settings.g6).AddUInt64(settings.g7).AddInt32(settings.g8);
    settings.generationScale.Write(*out);
    // The count goes first because ReadSongInfo checks it against the bytes left before it makes
    // any progression.
    out->AddInt32(settings.progressions.Count());
    for (const ChordProgression* progression : settings.progressions)
        progression->WriteChunk(out);
    out->AddUInt16(0);
    return 0;
}

int32 Song::FlattenBinary(PBuffer* out)
{
    if (out == nullptr)
        return -1;
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return -1;
    // Saving can change the song: duplicate ids are renumbered first, so that nextTrackId and the
    // track records are written after the change.
    RenumberDuplicateTrackIds();
    out->AddUInt32(SongFileFormat::kBodyTag).AddInt32(SongFileFormat::kBodyVersion);
    out->AddString(name).AddString(composer);
    writeSavedAt(*out);
    out->AddInt32(nextTrackId).AddUInt64(songId);
    writeStoredSettings(*this, *out);
    WriteSongInfo(out);
    // No slot records follow.
    out->AddUInt8(0);
    rootFragment->Write(*out);
    // The count has to agree with the test in the loop: five tracks with the metronome among them
    // give 4 and four records. Otherwise the reader would take the envelope for a track, or a
    // track for the envelope.
    out->AddInt32(CountTracksWithoutMetronome());
    for (Track* track : tracks) {
        if (track->GetId() != Track::kMetronomeId)
            track->WriteRecord(*out);
    }
    envelope.Write(*out);
    // Six zero bytes close the body. Nothing follows them, so SkipLegacyPluginLists finds no bytes
    // left and reports success.
    out->AddInt32(0).AddUInt16(0);
    return 0;
}

int32 Song::Save(const char* path)
{
    // Without a path the song's own file is the target. Saving to another path does not change
    // filePath here.
    const PString target = path != nullptr ? PString(path) : filePath;
    if (target.IsEmpty())
        return -1;
    UpdateTree();
    PBuffer body;
    if (FlattenBinary(&body) != 0)
        return -1;
    PBuffer block;
    if (body.Compress(block, SongFileFormat::kFileTag) != P_OK)
        return -1;
    // The file named by unreadFilePath is kept as a copy before it is written over; when that
    // fails, the save ends before writing.
    const bool overUnread = target.Equals(unreadFilePath.String()) && !unreadFilePath.IsEmpty();
    if (overUnread && !KeepDamagedCopy(target.String()))
        return -1;
    const int64 written = WriteWholeFile(target.String(), block.Data(), block.Position());
    if (written != int64(block.Position()) || written <= 0)
        return -1;
    // Cleared only after a complete write, so a save that failed makes the copy again on the next
    // try.
    if (overUnread)
        unreadFilePath = "";
    return 0;
}
