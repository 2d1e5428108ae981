// Song: reading the body chunk 'TF40' of a composition file into this song, and its
// progression settings 'sngi'. Composition files come from anywhere: every count is checked
// against the bytes left before anything is made for it.
#include <memory>

#include "music/chords/ChordTypeLibrary.h"
#include "music/databases/RecordText.h"
#include "music/song/Song.h"
#include "music/song/SongFileFormat.h"
#include "music/song/SongFileLegacyLists.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace {

// No track record is shorter than its tag and version, no progression record than its length,
// tag, version and an empty name.
constexpr int32 kSmallestTrackRecord = 5;
constexpr int32 kSmallestProgressionRecord = 13;
constexpr int32 kCorruptedChordLength = 1024;

bool countFits(int32 count, const PBuffer& in, int32 smallestRecord)
{
    return count >= 0 && count <= in.Remaining() / smallestRecord;
}

void readOptionWord(Song& song, uint32 word)
{
    for (int32 bit = 0; bit < 4; ++bit)
        song.stored.o[bit] = (word >> bit) & 1;
    song.alternateView = (word & SongFileFormat::kOptionAlternateView) != 0;
    song.alternateHeights = (word & SongFileFormat::kOptionAlternateHeights) != 0;
    song.optionBit6 = (word & SongFileFormat::kOptionBit6) != 0 ? 1 : 0;
}

void readStoredSettings(Song& song, PBuffer& in)
{
    SongStoredSettings& stored = song.stored;
    for (int32 i = 0; i < 8; ++i)
        in.ReadInt32(stored.e[i]);
    in.ReadInt32(song.nextPhraseId);
    in.ReadInt32(stored.e[8]);
    if (stored.e[8] < 1)
        stored.e[8] = SongFileFormat::kE9WhenUnset;
    uint32 options = 0;
    in.ReadUInt32(options);
    readOptionWord(song, options);
    for (int32 i = 0; i < 6; ++i)
        in.ReadInt32(stored.i[i]);
    in.ReadInt32(song.countInLength);
    for (float& value : stored.f)
        in.ReadFloat(value);
    in.ReadInt32(stored.i[6]);
    in.ReadString(stored.t, SongStoredSettings::kTextSize);
}

void readSlot(SongSlot& slot, PBuffer& in)
{
    in.ReadPString(slot.a).ReadPString(slot.b);
}

// Slots 0 to 5 are stored as their twelve strings, then their six numbers; slots 6 and 7 each
// as two strings and a number.
void readSlots(Song& song, PBuffer& in)
{
    uint8 marker = 0;
    in.ReadUInt8(marker);
    if (marker == 0) {
        for (SongSlot& slot : song.slots)
            slot = SongSlot();
        return;
    }
    for (int32 i = 0; i < 6; ++i)
        readSlot(song.slots[i], in);
    for (int32 i = 0; i < 6; ++i)
        in.ReadInt32(song.slots[i].c);
    readSlot(song.slots[6], in);
    in.ReadInt32(song.slots[6].c);
    if (marker >= SongFileFormat::kSlotMarkerWithEighthSlot) {
        readSlot(song.slots[7], in);
        in.ReadInt32(song.slots[7].c);
    }
}

SongFragment* newNamedChild(SongFragment* parent, const char* childName)
{
    auto* child = new SongFragment;
    child->name = childName;
    parent->AddChild(child);
    return child;
}

// A tree whose root lost its child list still gives a song one can open and mend.
void buildCorruptedStructure(SongFragment* root)
{
    SongFragment* line = newNamedChild(newNamedChild(root, "Corrupted Part"), "Corrupted Line");
    SongFragment* chord = newNamedChild(line, "AA");
    chord->length = kCorruptedChordLength;
    const ChordTypeLibrary* library = GetChordTypeLibrary();
    if (library == nullptr || library->FindChordByName("Major", &chord->chord) != 0)
        chord->chord.SetMajorTriad();
    chord->chord.SetRoot(0);
}

// The buffer's own copy of a view: the unscrambling writes into it.
void ownData(PBuffer& buffer)
{
    if (buffer.IsBorrowed()) {
        PBuffer copy(buffer);
        buffer = std::move(copy);
    }
}

} // namespace

int32 Song::ReadSongInfo(PBuffer* in)
{
    if (in == nullptr || in->Remaining() < 4)
        return -1;
    uint32 tag = 0;
    uint8 version = 0;
    in->ReadUInt32(tag);
    if (tag != SongFileFormat::kSongInfoTag)
        return -1;
    in->ReadUInt8(version);
    if (version != SongFileFormat::kSongInfoVersion)
        return -1;
    SongGenerationSettings& settings = generation;
    in->ReadInt32(settings.partSource).ReadInt32(settings.g1).ReadInt32(settings.partBars);
    settings.partSignature.Read(*in);
    in->ReadInt32(settings.partNaming).ReadInt32(settings.makeNewPart).ReadInt32(settings.progressionSource);
    in->ReadInt32(settings.keepDegrees).ReadFloat(settings.partTempo);
    in->ReadString(settings.g2, SongGenerationSettings::kTextSize);
    in->ReadInt32(settings.g3).ReadFloat(settings.g4).ReadInt32(settings.copyThenGenerate).ReadInt32(settings.g5);
    in->ReadUInt64(settings.g6).ReadUInt64(settings.g7).ReadInt32(settings.g8);
    settings.generationScale.Read(*in);
    settings.progressions.MakeEmpty();
    int32 count = 0;
    in->ReadInt32(count);
    if (!countFits(count, *in, kSmallestProgressionRecord))
        return -1;
    for (int32 i = 0; i < count; ++i) {
        auto progression = std::make_unique<ChordProgression>();
        if (progression->ReadChunk(in) != P_OK)
            return -1;
        settings.progressions.Add(progression.release());
    }
    uint16 end = 0;
    in->ReadUInt16(end);
    return 0;
}

int32 Song::UnflattenBinary(PBuffer* in)
{
    if (in == nullptr)
        return -1;
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return -1;
    if (in->Size() > 0 && (in->ByteAt(0) & 0x80) != 0) {
        ownData(*in);
        UnscrambleLegacyBody(reinterpret_cast<char*>(in->Data()), in->Size());
    }
    const int32 tagPosition = in->Position();
    uint32 tag = 0;
    in->ReadUInt32(tag);
    if (in->Remaining() == 0)
        return -1;
    if (tag != SongFileFormat::kBodyTag) {
        uint32 magic = 0;
        in->ReadUInt32(magic);
        if (magic == SongFileFormat::kLegacyMagic)
            in->SetPosition(tagPosition);
        return -1;
    }
    int32 version = 0;
    in->ReadInt32(version);
    if (version != 1 && version != SongFileFormat::kBodyVersion)
        return -1;

    name = "";
    composer = "";
    DeleteAllTracks();
    currentFragment = nullptr;
    // The old tree stays allocated with the song: lookups of other threads may still name it.
    while (rootFragment->CountChildren() > 0)
        RetireFragment(rootFragment->TakeChildAt(0));
    in->ReadPString(name).ReadPString(composer);
    for (int32 i = 0; i < 6; ++i) {
        int32 savedAt = 0;
        in->ReadInt32(savedAt);
    }
    in->ReadInt32(nextTrackId);
    if (version == SongFileFormat::kBodyVersion)
        in->ReadUInt64(songId);
    else
        songId = MakeTimeBasedId();
    readStoredSettings(*this, *in);
    ReadSongInfo(in);
    readSlots(*this, *in);

    if (rootFragment->Read(*in) != P_OK)
        return -1;
    auto attachTree = [this] {
        rootFragment->AttachToSong(this, SongFragment::kRootDepth);
        MarkTreeChanged();
        UpdateTree();
    };
    if (rootFragment->children == nullptr)
        buildCorruptedStructure(rootFragment);
    attachTree();
    // Laying the tree out prunes parts without length. One left without parts is saved as a
    // root without a child list, so it takes the same structure now and reads back the same.
    if (rootFragment->CountChildren() == 0) {
        buildCorruptedStructure(rootFragment);
        attachTree();
    }

    if (in->Remaining() > 0) {
        int32 count = 0;
        in->ReadInt32(count);
        if (!countFits(count, *in, kSmallestTrackRecord))
            return -1;
        for (int32 i = 0; i < count; ++i) {
            auto track = std::make_unique<Track>(Track::kKindInstrument, -1, nullptr, this, false);
            if (track->ReadRecord(*in) != P_OK)
                return -1;
            AppendTrack(track.release());
        }
    }
    // Each track's record linked its ghost phrases to their masters in its own list and
    // validated it, which also opens a ring of ghosts a damaged file describes; ghosts of
    // phrases on other tracks, the ghost sources and routing targets of the tracks need the
    // whole list.
    LinkGhostPhrasesAcrossTracks();
    ResolveTrackReferences();

    envelope.Read(*in);
    if (PhraseController::Param* segments = envelope.GetParam(0))
        segments->displayFlags = 0;
    uint32 endWord = 0;
    uint16 endHalf = 0;
    in->ReadUInt32(endWord).ReadUInt16(endHalf);

    if (!skipLegacyPluginLists) {
        if (SkipLegacyPluginLists(*in) != P_OK)
            return -1;
        for (Track* track : tracks)
            track->SetVolume(track->GetVolume());
    }
    skipLegacyPluginLists = false;
    RebuildTempoMap();
    return 0;
}
