// Fuzzes the 'trak' reader: bytes read into a track of a small song with the shipped General
// MIDI instrument lists and the built-in variations; a track that reads is validated, rendered
// and written, and what it wrote reads back and writes again to the same bytes.
#include <cstring>
#include <memory>

#include "FuzzCheck.h"
#include "FuzzTrackLibraries.h"
#include "core/PBuffer.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"

namespace {

PBuffer writtenRecord(Track& track)
{
    PBuffer out;
    track.WriteRecord(out);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallTrackLibraries();
    Song song;
    song.AppendPart(4096, nullptr);
    song.UpdateTree();
    auto* track = new Track(Track::kKindInstrument, 1, nullptr, &song, false);
    song.AppendTrack(track);
    PBuffer input;
    input.SetView(data, int32(size));
    if (track->ReadRecord(input) != 0)
        return 0;
    track->ValidatePhrases();
    track->RenderDirty();
    const PBuffer first = writtenRecord(*track);

    auto* again = new Track(Track::kKindInstrument, 2, nullptr, &song, false);
    song.AppendTrack(again);
    PBuffer record;
    record.SetView(first.Data(), first.Position());
    FuzzCheck(again->ReadRecord(record) == 0);
    FuzzCheck(record.Remaining() == 0);
    const PBuffer second = writtenRecord(*again);
    FuzzCheck(second.Position() == first.Position());
    FuzzCheck(std::memcmp(first.Data(), second.Data(), size_t(first.Position())) == 0);
    return 0;
}
