// Composition files: a song saved and loaded again, bodies changed byte by byte (versions, E9,
// tags), files damaged (what loads, the path the song keeps, the copy a save over them keeps),
// the tree that stands in for a lost one, the older format that is recognised and not read,
// file names counted up, repeated track ids, ghost rings in a hostile file, python3's zlib on
// both sides of the compressed block, and a save onto a full disk.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <filesystem>
#include <sched.h>
#include <sys/mount.h>
#include <vector>

#include "core/PBuffer.h"
#include "music/chords/BasicChord.h"
#include "music/databases/RecordText.h"
#include "music/progressions/ChordProgression.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"
#include "tests/song/TrackRecordFixtures.h"
#include "tests/support/TempFolder.h"

namespace {

using Bytes = std::vector<uint8>;
using testing_support::TempFolder;

// Gives the plain body, before any compression, as FlattenBinary writes it; Position() after
// writing is its length. The bytes are copied out because the buffer goes away on return. The body
// carries the time it was written at, so two calls on one song can differ, and callers that
// compare bodies pass them through withoutSavedAt first.
Bytes bodyOf(Song& song)
{
    PBuffer out;
    // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and do not compile
    // in a function that returns one.
    EXPECT_EQ(song.FlattenBinary(&out), 0);
    return Bytes(out.Data(), out.Data() + out.Position());
}

// A file that cannot be opened reads as empty bytes, not as an error, so a comparison with a known
// non-empty content fails.
Bytes readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Replaces the whole file. The stream closes on return, so the bytes are out before a song opens
// the path.
void writeFile(const std::string& path, const Bytes& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Where the fields after the two names begin.
size_t savedAtOffset(const Bytes& body)
{
    // The tag takes bytes 0 to 3 and the version 4 to 7, so the first name starts at 8.
    size_t at = 8;
    for (int names = 0; names < 2; ++names) {
        // Both names end in a zero byte and have no length field, so the offset must be walked.
        // Names of 11 and 9 characters put the following fields at 8 + 12 + 10 = 30.
        while (at < body.size() && body[at] != 0)
            ++at;
        ++at;
    }
    // In a body without the two zero bytes this lies past the end, so a caller checks it against
    // the size before it touches anything there.
    return at;
}

constexpr size_t kSavedAtSize = 24;
// From the saved-at fields: nextTrackId, songId, E1 to E8, nextPhraseId, E9.
constexpr size_t kSongIdFromSavedAt = 28;
// Counted from the saved-at fields: 28 to the songId, 8 for it, 8 * 4 for E1 to E8 and 4 for
// nextPhraseId make 72. It holds just for bodies that store a songId; 28 itself is the 24 saved-at
// bytes plus 4 for nextTrackId.
constexpr size_t kE9FromSavedAt = 72;

// The body without the time it was written at.
Bytes withoutSavedAt(Bytes body)
{
    // The body is taken by value, so the caller's bytes stay as they are.
    const size_t at = savedAtOffset(body);
    // A body too short to hold the fields comes back unchanged.
    if (at + kSavedAtSize <= body.size())
        std::fill(body.begin() + long(at), body.begin() + long(at + kSavedAtSize), 0);
    return body;
}

// "same", or where two bodies first differ.
std::string difference(const Bytes& a, const Bytes& b)
{
    // When one body is the beginning of the other, the difference is at the shorter length: 10 and
    // 12 bytes give "differ at 10 of 10 and 12". Returning text lets a failed EXPECT_EQ print the
    // place and not two whole bodies.
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at])
        ++at;
    if (at == a.size() && at == b.size())
        return "same";
    return "differ at " + std::to_string(at) + " of " + std::to_string(a.size()) + " and " + std::to_string(b.size());
}

// Overwrites four bytes in place, lowest byte first, whatever the byte order of the machine: 3
// becomes 03 00 00 00. The body must already reach to at + 4, as nothing is checked or grown here.
void putWord(Bytes& body, size_t at, uint32 value)
{
    for (int i = 0; i < 4; ++i)
        body[at + size_t(i)] = uint8(value >> (8 * i));
}

// A song with two parts, every stored setting away from its default, progressions, tracks of
// every kind from the track record table and a metronome.
class FilledSong {
public:
    FilledSong()
    {
        song.SetName("Night Drive");
        song.SetComposer("A. Tester");
        song.AppendPart(2048, nullptr);
        song.AppendPart(1024, nullptr);
        song.nextPhraseId = 40;
        // The values run from 100 to 108, so two entries that change places show up. E9 is e[8]
        // and gets 108, which differs from the 0, 1 and 160 that the body cases below look for.
        for (int32 i = 0; i < 9; ++i)
            song.stored.e[i] = 100 + i;
        for (int32 i = 0; i < 7; ++i) {
            song.stored.i[i] = 200 + i;
            // Multiples of 1.5 from 1.5 to 10.5 are exact in a float, so they can be compared bit
            // for bit after loading.
            song.stored.f[i] = 1.5f * float(i + 1);
        }
        std::strcpy(song.stored.t, "stored text");
        // Entry 1 between the two set ones is left alone, so flags that move by one place are
        // noticed.
        song.stored.o[0] = 1;
        song.stored.o[2] = 1;
        song.alternateHeights = true;
        song.optionBit6 = 1;
        song.countInLength = 512;
        SongGenerationSettings& settings = song.generation;
        settings.partSource = 2;
        settings.g1 = 7;
        settings.partBars = 8;
        settings.partSignature = Signature{3, 4};
        settings.partNaming = 1;
        settings.makeNewPart = 0;
        settings.progressionSource = 3;
        settings.keepDegrees = 1;
        settings.partTempo = 96.5f;
        std::strcpy(settings.g2, "rules");
        settings.g3 = 6;
        settings.g4 = 12.5f;
        settings.copyThenGenerate = 1;
        settings.g5 = 9;
        // The bytes of g6 and g7 all differ, so a half that is lost or exchanged while reading
        // changes the body the loaded song writes.
        settings.g6 = 0x0102030405060708ULL;
        settings.g7 = 0x1112131415161718ULL;
        settings.g8 = 5;
        settings.generationScale.SetRoot(9);
        // One progression gets a chord below and one stays empty; the empty one must still count
        // after loading.
        for (const char* progressionName : {"Turnaround", "Empty"}) {
            auto* progression = new ChordProgression;
            progression->SetName(progressionName);
            settings.progressions.Add(progression);
        }
        const BasicChord minor("Minor");
        settings.progressions.ItemAt(0)->AddChord(&minor, 0, 1024);
        // The instrument a track's record finds again when it is read.
        const Instrument* instrument = libraries.instruments.GetDefaultInstrument();
        for (const TrackRecordCase& c : TrackRecordCases()) {
            auto* track = new Track(c.kind, 0, instrument, &song, false);
            song.AppendTrack(track);
            // The record's builder runs after the track is in the song, and the height is set
            // after the builder so that nothing it does can replace the 90.
            c.build(*track, song);
            // Heights outside 8..4095 read back as 64.
            track->height = 90;
        }
        // The metronome is there to be left out: the tests below expect one track fewer after
        // loading.
        auto* metronome = new Track(Track::kKindInstrument, Track::kMetronomeId, nullptr, &song, false);
        song.AppendTrack(metronome);
        song.UpdateTree();
    }

    // Declared before the song, so it is built first and destroyed last; the tracks are handed an
    // instrument that comes from these libraries. The fixture also stays alive while a test loads
    // the song again.
    TrackRecordLibraries libraries;
    Song song;
};

TEST(CompositionFile, ASavedSongLoadsWithEverythingItStored)
{
    FilledSong filled;
    Song& song = filled.song;
    TempFolder folder;
    const std::string path = folder / "night.tfCOMP";
    ASSERT_EQ(song.Save(path.c_str()), 0);
    EXPECT_EQ(song.GetFilePath(), nullptr) << "saving elsewhere keeps filePath";

    // The constructor that takes a path loads the file and, when that works, keeps the path,
    // unlike the save above.
    Song loaded(path.c_str());
    EXPECT_STREQ(loaded.GetFilePath(), path.c_str());
    EXPECT_STREQ(loaded.GetName(), "Night Drive");
    EXPECT_STREQ(loaded.GetComposer(), "A. Tester");
    EXPECT_EQ(loaded.songId, song.songId);
    EXPECT_EQ(loaded.nextTrackId, song.nextTrackId);
    EXPECT_EQ(loaded.nextPhraseId, song.nextPhraseId);
    EXPECT_EQ(loaded.optionBit6, 1u);
    EXPECT_TRUE(loaded.alternateHeights);
    EXPECT_FALSE(loaded.alternateView);
    EXPECT_EQ(loaded.countInLength, 512);
    // Compares the raw bytes of the struct, so the floats must match bit for bit and the text
    // buffer also behind its terminator.
    EXPECT_EQ(std::memcmp(&loaded.stored, &song.stored, sizeof(song.stored)), 0);
    ASSERT_EQ(loaded.generation.progressions.Count(), 2);
    EXPECT_TRUE(*loaded.generation.progressions.ItemAt(0) == *song.generation.progressions.ItemAt(0));
    EXPECT_EQ(loaded.generation.generationScale.GetRoot(), 9);
    EXPECT_EQ(loaded.generation.partSignature, (Signature{3, 4}));
    EXPECT_EQ(loaded.GetRootFragment()->CountChildren(), 2);
    // The metronome does not come back. It is not in the body either, or the body written by the
    // loaded song, which has no metronome, would differ from the original's in the last check.
    EXPECT_EQ(loaded.CountTracks(), song.CountTracks() - 1);
    EXPECT_EQ(loaded.FindTrackById(Track::kMetronomeId), nullptr);
    // Everything else the body holds, field by field and record by record: the song loaded
    // writes the same body again.
    EXPECT_EQ(difference(withoutSavedAt(bodyOf(loaded)), withoutSavedAt(bodyOf(song))), "same");
}

// One change to a good body and what Load answers to it. The lambdas capture nothing, so they
// convert to plain function pointers. Without a check, the return value is all that is tested.
struct BodyCase {
    const char* name;
    void (*change)(Bytes& body);
    int32 expected;
    void (*check)(const Song& loaded, const Song& original);
};

// The two E9 rows belong together: a stored 0 loads as 160, while a stored 1 stays 1, so it is
// just the zero that is replaced. The scrambled row changes the tag too, so the loader has to
// recognise the scrambled form from its first bytes.
const BodyCase kBodyCases[] = {
    {"unchanged", [](Bytes&) {}, 0,
        [](const Song& loaded, const Song& original) { EXPECT_EQ(loaded.songId, original.songId); }},
    {"version 1 without its songId",
        [](Bytes& body) {
            putWord(body, 4, 1);
            // The offset is worked out from the names, which lie before the cut. Erasing the 8
            // bytes moves E1 and all that follows up to where the songId was, which is the layout
            // of version 1.
            const size_t at = savedAtOffset(body) + kSongIdFromSavedAt;
            body.erase(body.begin() + long(at), body.begin() + long(at + 8));
        },
        0,
        [](const Song& loaded, const Song& original) {
            // With no id in the file, the song must end up with one of its own that is not 0.
            EXPECT_NE(loaded.songId, original.songId);
            EXPECT_NE(loaded.songId, 0u);
            EXPECT_STREQ(loaded.GetName(), original.GetName());
            // E9 lies behind the missing songId. Reading 108 here shows that the reader did not
            // skip 8 bytes that are not there.
            EXPECT_EQ(loaded.stored.e[8], original.stored.e[8]);
        }},
    {"version 3", [](Bytes& body) { putWord(body, 4, 3); }, -1, nullptr},
    {"E9 stored as 0", [](Bytes& body) { putWord(body, savedAtOffset(body) + kE9FromSavedAt, 0); }, 0,
        [](const Song& loaded, const Song&) { EXPECT_EQ(loaded.stored.e[8], 160); }},
    {"E9 stored as 1", [](Bytes& body) { putWord(body, savedAtOffset(body) + kE9FromSavedAt, 1); }, 0,
        [](const Song& loaded, const Song&) { EXPECT_EQ(loaded.stored.e[8], 1); }},
    {"another tag", [](Bytes& body) { body[0] = 'X'; }, -1, nullptr},
    {"the tag alone", [](Bytes& body) { body.resize(4); }, -1, nullptr},
    {"scrambled",
        [](Bytes& body) {
            // XOR with one key byte undoes itself, so the same loop would also turn the body back.
            for (uint8& byte : body)
                byte ^= kRecordScrambleKey;
        },
        0, [](const Song& loaded, const Song& original) { EXPECT_STREQ(loaded.GetName(), original.GetName()); }},
    {"cut inside the second track's tag",
        [](Bytes& body) {
            const Bytes tag = {'k', 'a', 'r', 't'};
            // The inner search finds the first track's tag; starting one byte later finds the
            // second. The body must therefore hold at least two tracks.
            auto second = std::search(std::search(body.begin(), body.end(), tag.begin(), tag.end()) + 1, body.end(),
                tag.begin(), tag.end());
            // Two of the four tag bytes stay, so the body ends in the middle of a word and not
            // between two records.
            body.erase(second + 2, body.end());
        },
        -1, [](const Song& loaded, const Song&) { EXPECT_EQ(loaded.CountTracks(), 1) << "the first track stays"; }},
};

class CompositionBodies : public testing::TestWithParam<BodyCase> {};

TEST_P(CompositionBodies, LoadAsTheirFieldsSay)
{
    // Built anew for each case, so no change carries over into the next one.
    FilledSong filled;
    Bytes body = bodyOf(filled.song);
    GetParam().change(body);
    TempFolder folder;
    const std::string path = folder / "body.tfCOMP";
    // The body goes to disk as it is, without the compressed block around it; Load takes such a
    // file too.
    writeFile(path, body);
    // Made empty and loaded by a call, because the constructor that takes a path has no return
    // value to test.
    Song loaded;
    EXPECT_EQ(loaded.Load(path.c_str()), GetParam().expected);
    // The check also runs after a load that failed, since the cut body leaves one track in the
    // song.
    if (GetParam().check != nullptr)
        GetParam().check(loaded, filled.song);
}

INSTANTIATE_TEST_SUITE_P(Bodies, CompositionBodies, testing::ValuesIn(kBodyCases),
    [](const testing::TestParamInfo<BodyCase>& info) {
        // Test names may hold letters, digits and underscores, so "E9 stored as 0" becomes
        // "E9_stored_as_0". Two case names must not become equal this way, because gtest refuses
        // duplicates.
        std::string name = info.param.name;
        for (char& c : name)
            c = std::isalnum(uint8(c)) ? c : '_';
        return name;
    });


// A root without a child list, and one whose parts all go when the tree is laid out (nothing
// in them has a length), load with the same stand-in structure.
TEST(CompositionFile, ARootWithoutPartsLoadsAsTheCorruptedStructure)
{
    Song empty;
    Song lengthless;
    // Part, line and chord are all there, but none is given a length, so this tree does have
    // children when it is written.
    auto* part = new SongFragment;
    lengthless.GetRootFragment()->AddChild(part);
    auto* line = new SongFragment;
    part->AddChild(line);
    line->AddChild(new SongFragment);
    for (Song* song : {&empty, &lengthless}) {
        TempFolder folder;
        const std::string path = folder / "empty.tfCOMP";
        writeFile(path, bodyOf(*song));
        Song loaded(path.c_str());
        SongFragment* root = loaded.GetRootFragment();
        // ASSERT at each level, because the next line takes child 0 of the list just counted.
        ASSERT_EQ(root->CountChildren(), 1);
        SongFragment* readPart = root->ChildAt(0);
        EXPECT_STREQ(readPart->name.String(), "Corrupted Part");
        ASSERT_EQ(readPart->CountChildren(), 1);
        SongFragment* readLine = readPart->ChildAt(0);
        EXPECT_STREQ(readLine->name.String(), "Corrupted Line");
        ASSERT_EQ(readLine->CountChildren(), 1);
        SongFragment* chord = readLine->ChildAt(0);
        EXPECT_STREQ(chord->name.String(), "AA");
        EXPECT_EQ(chord->length, 1024);
        EXPECT_TRUE(chord->chord.IsMajorTriad());
        EXPECT_EQ(chord->chord.root, 0);
        EXPECT_EQ(chord->depth, SongFragment::kChordDepth);
    }
}

// Bytes no file holds, the same every run.
Bytes garbage(size_t count)
{
    Bytes bytes(count);
    // A linear congruential generator with a fixed start; the uint32 arithmetic wraps by
    // definition. The top byte is taken because the low bits of such a generator repeat after a
    // few steps. A shorter request gives the beginning of a longer one.
    uint32 state = 987654321u;
    for (uint8& byte : bytes) {
        state = state * 1103515245u + 12345u;
        byte = uint8(state >> 24);
    }
    return bytes;
}

// What a damaged file gives: all it held (the stream only lost its checksum), some of it, or
// nothing (the song stays as it was made).
enum class Read { Everything, Beginning, Nothing };

struct FileDamage {
    const char* name;
    // Gets the bytes of a whole saved file, compressed block included, and not a plain body.
    void (*apply)(Bytes& file);
    Read read;
};

// The file is a 4-byte tag, two 4-byte sizes and a zlib stream. The last byte belongs to the
// stream's 4-byte checksum, so cutting it loses no data. Bytes 4 to 11 are both sizes. A changed
// first byte breaks the tag, and the block is no longer recognised.
const FileDamage kFileDamages[] = {
    {"cut by one byte", [](Bytes& file) { file.pop_back(); }, Read::Everything},
    {"cut in half", [](Bytes& file) { file.resize(file.size() / 2); }, Read::Beginning},
    {"emptied", [](Bytes& file) { file.clear(); }, Read::Nothing},
    {"garbage", [](Bytes& file) { file = garbage(file.size()); }, Read::Nothing},
    {"first byte", [](Bytes& file) { file[0] ^= 0xFF; }, Read::Nothing},
    {"block header with huge sizes", [](Bytes& file) { std::fill(file.begin() + 4, file.begin() + 12, 0xFF); },
        Read::Nothing},
    {"16 bytes in the middle",
        [](Bytes& file) {
            const Bytes junk = garbage(16);
            // Overwrites without changing the file's length, so the packed size still agrees and
            // the error shows up while inflating.
            std::copy(junk.begin(), junk.end(), file.begin() + long(file.size() / 2));
        },
        Read::Beginning},
};

// A damaged file loads what inflates and answers -1; the song has no path, so a save without
// one writes nothing; a save over the file keeps its copy first, and a later one leaves the
// copy as it was.
TEST(CompositionFile, ADamagedFileLoadsWhatReadsAndASaveOverItKeepsACopy)
{
    FilledSong filled;
    TempFolder folder;
    const std::string path = folder / "night.tfCOMP";
    ASSERT_EQ(filled.song.Save(path.c_str()), 0);
    const Bytes saved = readFile(path);
    const std::string copy = path + ".damaged";
    for (const FileDamage& damage : kFileDamages) {
        SCOPED_TRACE(damage.name);
        // Each damage starts from the whole file, not from what the round before left on disk.
        Bytes bytes = saved;
        damage.apply(bytes);
        writeFile(path, bytes);
        // Takes away the copy of the round before; otherwise the check that no copy exists yet
        // would fail. In the first round there is none, and remove just returns false.
        std::filesystem::remove(copy);

        Song loaded;
        // A name no file holds, so it tells a song that read nothing from one that read the
        // beginning.
        loaded.SetName("Made");
        EXPECT_EQ(loaded.Load(path.c_str()), -1);
        EXPECT_EQ(loaded.GetFilePath(), nullptr);
        switch (damage.read) {
        case Read::Everything:
            EXPECT_EQ(difference(withoutSavedAt(bodyOf(loaded)), withoutSavedAt(bodyOf(filled.song))), "same");
            break;
        case Read::Beginning:
            EXPECT_STREQ(loaded.GetName(), "Night Drive");
            // The name lies near the start of the body and survives, while tracks are missing. The
            // 1 is the metronome, which no load brings back.
            EXPECT_LT(loaded.CountTracks(), filled.song.CountTracks() - 1);
            break;
        case Read::Nothing:
            EXPECT_STREQ(loaded.GetName(), "Made");
            EXPECT_EQ(loaded.CountTracks(), 0);
            break;
        }
        // The failed load left no path, so neither the damaged file nor a copy is written; the two
        // checks after this hold both to that.
        EXPECT_EQ(loaded.Save(nullptr), -1) << "no file to save to";
        EXPECT_EQ(readFile(path), bytes);
        EXPECT_FALSE(testing_support::PathExists(copy));

        loaded.SetName("Saved Over");
        ASSERT_EQ(loaded.Save(path.c_str()), 0);
        // The copy has to be the damaged bytes themselves, not what could be read of them.
        EXPECT_EQ(readFile(copy), bytes);
        Song again;
        EXPECT_EQ(again.Load(path.c_str()), 0);
        EXPECT_STREQ(again.GetName(), "Saved Over");
        EXPECT_STREQ(again.GetFilePath(), path.c_str());
        // The file on disk is whole by now. If this save made a copy as well, it would replace the
        // damaged bytes that are worth keeping.
        loaded.SetName("Saved Again");
        ASSERT_EQ(loaded.Save(path.c_str()), 0);
        EXPECT_EQ(readFile(copy), bytes) << "the file was whole before the second save";
        // Works without a path because the load above succeeded and took it.
        ASSERT_EQ(again.Save(nullptr), 0);
    }
}

// A file the copy cannot be kept of is not written over.
TEST(CompositionFile, ASaveOverADamagedFileThatCannotKeepItsCopyWritesNothing)
{
    TempFolder folder;
    const std::string path = folder / "cut.tfCOMP";
    {
        Song song;
        song.AppendPart(1024, nullptr);
        ASSERT_EQ(song.Save(path.c_str()), 0);
    }
    Bytes bytes = readFile(path);
    bytes.resize(bytes.size() / 2);
    writeFile(path, bytes);
    // A folder under the copy's name blocks the copy. Taking away write permission would not stop
    // a test run as root.
    std::filesystem::create_directory(path + ".damaged");
    Song loaded(path.c_str());
    EXPECT_EQ(loaded.Save(path.c_str()), -1);
    EXPECT_EQ(readFile(path), bytes);
}

// The older format is recognised by its magic at offset 4, plain or scrambled, and not read:
// only the two options every load resets change, and the song takes no path (a save over the
// file keeps it as "<file>.damaged" first).
TEST(CompositionFile, TheLegacyFormatIsRecognisedAndLeftUnread)
{
    // Four bytes of tag, then the magic at offset 4, then a few bytes that stand for content.
    Bytes legacy = {'x', 'y', 'z', 'w', 'F', 'n', 'u', 'T', 1, 2, 3, 4, 5};
    Bytes scrambled = legacy;
    for (uint8& byte : scrambled)
        byte ^= kRecordScrambleKey;
    for (const Bytes& bytes : {legacy, scrambled}) {
        TempFolder folder;
        const std::string path = folder / "old.tfCOMP";
        writeFile(path, bytes);
        Song song;
        song.AppendPart(1024, nullptr);
        song.SetName("Kept");
        // A track, a name, two options and a path, so that anything the load clears or replaces
        // can be seen.
        song.AddTrack(nullptr, false);
        song.optionBit6 = 1;
        song.envelopeMode = 1;
        song.SetFilePath("/elsewhere.tfCOMP");
        const uint64 id = song.songId;
        const Bytes before = withoutSavedAt(bodyOf(song));
        EXPECT_EQ(song.Load(path.c_str()), Song::kLegacyCompositionFile);
        // The same answer as a number. As an int32 it is negative, hence the cast, but it differs
        // from the -1 of an ordinary failure. Loading a second time must not change the result.
        EXPECT_EQ(uint32(song.Load(path.c_str())), 0x80006003u);
        EXPECT_EQ(song.GetFilePath(), nullptr);
        EXPECT_EQ(song.optionBit6, 0u);
        EXPECT_EQ(song.envelopeMode, 0);
        EXPECT_EQ(song.songId, id);
        // The load cleared this option, and the body compared with was taken while it was 1, so it
        // is set back first. envelopeMode stays at 0 and the bodies still have to match, so the
        // body does not carry it.
        song.optionBit6 = 1;
        EXPECT_EQ(withoutSavedAt(bodyOf(song)), before);
        EXPECT_EQ(song.Save(nullptr), -1);
        ASSERT_EQ(song.Save(path.c_str()), 0);
        EXPECT_EQ(readFile(path + ".damaged"), bytes);
    }
}

TEST(CompositionFile, TheBodyReaderStepsBackToATagFollowedByTheLegacyMagic)
{
    const Bytes bytes = {'x', 'y', 'z', 'w', 'F', 'n', 'u', 'T', 0};
    PBuffer in;
    in.SetView(bytes.data(), int32(bytes.size()));
    Song song;
    // The body reader answers a plain -1 here; the special code for the older format comes from
    // Load.
    EXPECT_EQ(song.UnflattenBinary(&in), -1);
    // Back at the start of the tag, so that a caller can read the same bytes again as something
    // else.
    EXPECT_EQ(in.Position(), 0);
}

TEST(CompositionFile, LoadingAndSavingWithoutAFile)
{
    TempFolder folder;
    Song song;
    // No path at all counts as nothing to do, while a path that leads to no readable file is a
    // failure.
    EXPECT_EQ(song.Load(nullptr), 0);
    EXPECT_EQ(song.Load((folder / "missing.tfCOMP").c_str()), -1);
    EXPECT_EQ(song.Load(folder.Path().c_str()), -1) << "a folder is not a file";
    // Also shows that the failed loads above did not leave their paths in the song.
    EXPECT_EQ(song.Save(nullptr), -1) << "no path and no filePath";
    song.SetFilePath((folder / "kept.tfCOMP").c_str());
    EXPECT_EQ(song.Save(nullptr), 0);
    EXPECT_EQ(Song().Load(song.GetFilePath()), 0);
    song.SetFilePath(nullptr);
    EXPECT_EQ(song.GetFilePath(), nullptr);
}

TEST(CompositionFile, IncrementFileNameCountsTheTrailingNumberUp)
{
    // A name without a number gets 1, and leading zeros keep the width: 07 gives 08 and 00099
    // gives 00100. The six digits of 000099 lose their zeros and give 100. A missing ending is
    // added, even to an empty path. None of these files has to exist.
    const struct {
        const char* before;
        const char* after;
    } cases[] = {
        {"/music/song.tfCOMP", "/music/song1.tfCOMP"},
        {"/music/song9.tfCOMP", "/music/song10.tfCOMP"},
        {"/music/take07.tfCOMP", "/music/take08.tfCOMP"},
        {"/music/take099.tfCOMP", "/music/take100.tfCOMP"},
        {"/music/mix00099.tfCOMP", "/music/mix00100.tfCOMP"},
        {"/music/mix000099.tfCOMP", "/music/mix100.tfCOMP"},
        {"/music/notes", "/music/notes1.tfCOMP"},
        {"", "1.tfCOMP"},
    };
    for (const auto& c : cases) {
        Song song;
        song.SetFilePath(c.before);
        song.IncrementFileName();
        EXPECT_STREQ(song.GetFilePath(), c.after) << c.before;
    }
}

TEST(CompositionFile, RepeatedTrackIdsAreWrittenApart)
{
    TrackRecordLibraries libraries;
    Song song;
    song.AppendPart(1024, nullptr);
    Track* first = song.AddTrack(nullptr, false);
    Track* second = song.AddTrack(nullptr, false);
    Track* third = song.AddTrack(nullptr, false);
    second->SetId(first->GetId());
    third->SetId(first->GetId());
    // Read after the three tracks are added, so it is the first id still free.
    const int32 next = song.nextTrackId;
    TempFolder folder;
    const std::string path = folder / "ids.tfCOMP";
    ASSERT_EQ(song.Save(path.c_str()), 0);
    Song loaded(path.c_str());
    ASSERT_EQ(loaded.CountTracks(), 3);
    EXPECT_EQ(loaded.GetTrack(0)->GetId(), first->GetId());
    // The first track keeps the shared id and later ones take new ids from the counter. With a
    // shared id of 1 and the counter at 4, the file holds 1, 4 and 5, and the counter loads as 6.
    EXPECT_EQ(loaded.GetTrack(1)->GetId(), next);
    EXPECT_EQ(loaded.GetTrack(2)->GetId(), next + 1);
    EXPECT_EQ(loaded.nextTrackId, next + 2);
}

// Each phrase names its master by id; after loading, each phrase's master as an index into
// the track's phrases, -1 for none. Every ghost follows the root of its chain, which lies
// before it; a ring is opened where the list meets it first.
struct GhostRingCase {
    const char* name;
    // Phrase ids start at 1, so 0 means an original. The entry at index i belongs to the phrase
    // with id i + 1.
    std::vector<int32> masterIds;
    std::vector<int32> masters;
};

TEST(CompositionFile, GhostChainsLoadWithoutRings)
{
    // In {2, 3, 2} phrase 0 follows phrase 1, and phrases 1 and 2 follow each other. Phrase 0 is
    // not part of that ring, yet it is met first, becomes the original, and the other two follow
    // it. Id 9 belongs to no phrase, so its ghost becomes an original.
    const GhostRingCase cases[] = {
        {"a plain chain", {0, 1, 2}, {-1, 0, 0}},
        {"a phrase ghosting itself", {1}, {-1}},
        {"two ghosting each other", {2, 1}, {-1, 0}},
        {"three in a ring", {2, 3, 1}, {-1, 0, 0}},
        {"a chain running into a ring", {2, 3, 2}, {-1, 0, 0}},
        {"a master on no track", {0, 9}, {-1, -1}},
    };
    TrackRecordLibraries libraries;
    for (const GhostRingCase& c : cases) {
        Song song;
        song.AppendPart(8192, nullptr);
        Track* track = song.AddTrack(nullptr, false);
        for (size_t i = 0; i < c.masterIds.size(); ++i) {
            auto* phrase = new PhraseInstance(nullptr);
            phrase->id = int32(i) + 1;
            phrase->position = int32(i) * 1024;
            phrase->SetLength(1024);
            // Just the id is set and ghostOf is left alone, which puts a ring into the file
            // without building one out of pointers.
            phrase->ghostOfId = c.masterIds[i];
            phrase->track = track;
            track->phrases.Add(phrase);
        }
        TempFolder folder;
        const std::string path = folder / "ghosts.tfCOMP";
        ASSERT_EQ(song.Save(path.c_str()), 0) << c.name;
        Song loaded(path.c_str());
        ASSERT_EQ(loaded.CountTracks(), 1) << c.name;
        Track* read = loaded.GetTrack(0);
        ASSERT_EQ(read->phrases.Count(), int32(c.masters.size())) << c.name;
        for (int32 i = 0; i < read->phrases.Count(); ++i) {
            PhraseInstance* phrase = read->phrases.ItemAt(i);
            const int32 master = phrase->ghostOf != nullptr ? read->phrases.IndexOf(phrase->ghostOf) : -1;
            EXPECT_EQ(master, c.masters[size_t(i)]) << c.name << ", phrase " << i;
            // A phrase that lost its master or got another one must still keep its length.
            EXPECT_EQ(phrase->GetLength(), 1024) << c.name;
        }
    }
}

// Phrases on two tracks, each named "track.phrase" and linked to a master by name; after a
// save and a load each ghost follows the same master, on its own track or the other.
struct GhostLinkCase {
    const char* name;
    // Per track, per phrase: the master's name, or "" for an original.
    std::vector<std::vector<std::string>> masters;
    // The same after loading (a ring opened where the load meets it).
    std::vector<std::vector<std::string>> loaded;
};

TEST(CompositionFile, GhostsOfPhrasesOnTheirOwnAndOnOtherTracksKeepTheirMasters)
{
    // Places count from 0, so "1.0" is the first phrase of the second track. In the ring across
    // tracks the first phrase keeps its master and the second becomes the original, the other way
    // round from a ring within one track.
    const GhostLinkCase cases[] = {
        {"a ghost on the same track", {{"", "0.0"}, {""}}, {{"", "0.0"}, {""}}},
        {"a ghost on the next track", {{""}, {"0.0"}}, {{""}, {"0.0"}}},
        {"a ghost on the track before its master", {{"1.0"}, {""}}, {{"1.0"}, {""}}},
        {"ghosts on both tracks", {{"", "0.0", "1.1"}, {"0.0", "", "0.0"}}, {{"", "0.0", "1.1"}, {"0.0", "", "0.0"}}},
        {"a ring across the tracks", {{"1.0"}, {"0.0"}}, {{"1.0"}, {""}}},
    };
    TrackRecordLibraries libraries;
    for (const GhostLinkCase& c : cases) {
        SCOPED_TRACE(c.name);
        Song song;
        song.AppendPart(8192, nullptr);
        std::map<std::string, PhraseInstance*> byName;
        // Links are collected first and set when all phrases exist, because a master can lie on a
        // later track, as "1.0" does for a phrase on track 0.
        std::vector<std::pair<PhraseInstance*, std::string>> links;
        int32 id = 1;
        for (size_t t = 0; t < c.masters.size(); ++t) {
            Track* track = song.AddTrack(nullptr, false);
            for (size_t i = 0; i < c.masters[t].size(); ++i) {
                auto* phrase = new PhraseInstance(nullptr);
                // Ids run on across the tracks, so an id names one phrase in the whole song.
                phrase->id = id++;
                phrase->position = int32(i) * 1024;
                phrase->SetLength(1024);
                phrase->track = track;
                track->phrases.Add(phrase);
                byName[std::to_string(t) + "." + std::to_string(i)] = phrase;
                if (!c.masters[t][i].empty())
                    links.emplace_back(phrase, c.masters[t][i]);
            }
        }
        // Here the pointer is set and ghostOfId is not, unlike the ring test above, so the saved
        // id has to come from the master itself. at() throws on a misspelt place in the table.
        for (const auto& [ghost, master] : links)
            ghost->ghostOf = byName.at(master);
        TempFolder folder;
        const std::string path = folder / "ghosts.tfCOMP";
        ASSERT_EQ(song.Save(path.c_str()), 0);

        Song loaded(path.c_str());
        ASSERT_EQ(loaded.CountTracks(), int32(c.loaded.size()));
        // Each phrase's master by its place: "track.phrase".
        const auto placeOf = [&](const PhraseInstance* phrase) -> std::string {
            for (int32 t = 0; t < loaded.CountTracks(); ++t) {
                const int32 at = loaded.GetTrack(t)->phrases.IndexOf(const_cast<PhraseInstance*>(phrase));
                if (at >= 0)
                    return std::to_string(t) + "." + std::to_string(at);
            }
            // A master outside the loaded tracks gets a text that matches no place in the table,
            // so the comparison fails and says so.
            return "elsewhere";
        };
        for (int32 t = 0; t < loaded.CountTracks(); ++t) {
            const Track* track = loaded.GetTrack(t);
            ASSERT_EQ(track->phrases.Count(), int32(c.loaded[size_t(t)].size()));
            for (int32 i = 0; i < track->phrases.Count(); ++i) {
                const PhraseInstance* phrase = track->phrases.ItemAt(i);
                EXPECT_EQ(phrase->ghostOf != nullptr ? placeOf(phrase->ghostOf) : std::string(), c.loaded[size_t(t)][size_t(i)])
                    << "phrase " << t << "." << i;
                // Once a load has turned the ids into pointers, the ids must be back at 0.
                EXPECT_EQ(phrase->ghostOfId, 0);
            }
        }
    }
}

// A song with one part and no tracks, and where its track count lies in the body.
struct TracklessBody {
    Bytes body;
    size_t trackCountAt = 0;
};

TracklessBody tracklessBody()
{
    Song song;
    song.AppendPart(1024, nullptr);
    TracklessBody result;
    result.body = bodyOf(song);
    PBuffer envelope;
    song.envelope.Write(envelope);
    // Counted from the end: 6 closing bytes, the envelope, then the 4-byte count, with nothing
    // between count and envelope as there are no tracks. The envelope is written on its own just
    // to learn its size. A body of 200 bytes with an envelope of 20 has its count at 200 - 6 - 20
    // - 4 = 170.
    result.trackCountAt = result.body.size() - 6 - size_t(envelope.Position()) - 4;
    return result;
}

void appendWord(Bytes& bytes, uint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes.push_back(uint8(value >> (8 * i)));
}

// Alignment counts from the start of the whole body, so the body itself must be passed and not a
// piece to be added later. A size of 21 gets three zeros, and 24 gets none.
void padToFour(Bytes& bytes)
{
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
}

// A plug-in entry of the older files; the next entry begins `length` bytes after its length
// field. An entry has 8 bytes before its kind; fewer make it read right when it starts at the
// length field before it.
void appendPluginEntry(Bytes& bytes, uint32 kind, uint32 length, size_t head = 8)
{
    padToFour(bytes);
    bytes.insert(bytes.end(), head, 0);
    appendWord(bytes, kind);
    appendWord(bytes, 0);
    appendWord(bytes, 0);
    for (char c : std::string("Synth"))
        bytes.push_back(uint8(c));
    bytes.push_back(0);
    appendWord(bytes, 0);
    padToFour(bytes);
    // The length counts from the start of this field, its own 4 bytes included: 4 means the next
    // entry follows at once, and 0 would put the next entry on the field itself.
    appendWord(bytes, length);
}

struct TailCase {
    const char* name;
    void (*append)(Bytes& body);
    bool skipLists;
    int32 expected;
};

TEST(CompositionFile, CountsAndPluginListsFromAnywhere)
{
    const TailCase cases[] = {
        {"no lists", [](Bytes&) {}, false, 0},
        {"an empty list", [](Bytes& body) { appendWord(body, 0); }, false, 0},
        {"two entries",
            [](Bytes& body) {
                appendWord(body, 2);
                appendPluginEntry(body, 1, 4);
                appendPluginEntry(body, 2, 8);
                // The four filler bytes are what the second entry's length of 8 covers beyond its
                // own field, so they must be stepped over.
                body.insert(body.end(), 4, 0xEE);
            },
            false, 0},
        {"a second list after 'vst3'",
            [](Bytes& body) {
                appendWord(body, 1);
                appendPluginEntry(body, 1, 4);
                appendWord(body, 'vst3');
                appendWord(body, 1);
                appendPluginEntry(body, 2, 4);
            },
            false, 0},
        {"a length past the end ends the list",
            [](Bytes& body) {
                appendWord(body, 1);
                // As a signed 32-bit number this length is -16, which would lead backwards if it
                // were simply added. The list ends there, and the load still succeeds.
                appendPluginEntry(body, 1, 0xFFFFFFF0u);
            },
            false, 0},
        {"a length of 0, which would read its own length field as the next entry",
            [](Bytes& body) {
                appendWord(body, 2);
                appendPluginEntry(body, 1, 0);
                // Starts with 4 bytes and not 8: the length field before it would serve as the
                // other 4. Read from there the entry is well formed, so the failure comes from the
                // length of 0 and not from broken content.
                appendPluginEntry(body, 1, 4, 4);
            },
            false, -1},
        {"an unknown kind",
            [](Bytes& body) {
                appendWord(body, 1);
                appendPluginEntry(body, 3, 4);
            },
            false, -1},
        {"more entries than bytes",
            [](Bytes& body) {
                appendWord(body, 0x7FFFFFFF);
                appendPluginEntry(body, 1, 4);
            },
            false, -1},
        {"more entries than bytes, skipped on request",
            [](Bytes& body) { appendWord(body, 0x7FFFFFFF); }, true, 0},
    };
    for (const TailCase& c : cases) {
        TracklessBody trackless = tracklessBody();
        c.append(trackless.body);
        PBuffer in;
        in.SetView(trackless.body.data(), int32(trackless.body.size()));
        Song song;
        song.SetSkipLegacyPluginLists(c.skipLists);
        EXPECT_EQ(song.UnflattenBinary(&in), c.expected) << c.name;
        // The request to skip the lists is good for one successful load and is then taken back;
        // after a failed one the flag is not looked at.
        if (c.expected == 0) {
            EXPECT_FALSE(song.skipLegacyPluginLists) << c.name;
        }
    }

    TracklessBody trackless = tracklessBody();
    // Replaces the count of 0 with the largest positive int32, while no track record follows it.
    putWord(trackless.body, trackless.trackCountAt, 0x7FFFFFFF);
    PBuffer in;
    in.SetView(trackless.body.data(), int32(trackless.body.size()));
    Song song;
    EXPECT_EQ(song.UnflattenBinary(&in), -1) << "a track count the bytes cannot hold";
    EXPECT_EQ(song.CountTracks(), 0);
}

// The saved file is the compressed block python3's zlib reads: tag, raw size, packed size and
// a plain zlib stream of exactly the body; and a body python3 packs loads.
TEST(CompositionFile, TheBlockIsAPlainZlibStreamOfTheBody)
{
    FilledSong filled;
    TempFolder folder;
    const std::string saved = folder / "saved.tfCOMP";
    ASSERT_EQ(filled.song.Save(saved.c_str()), 0);
    const std::string inflated = folder / "inflated.body";
    // Starts as a failure, so a command that sets no status is not taken for a success.
    int status = -1;
    // A failed assert ends python with a status other than 0. zlib.decompress also refuses a
    // stream that is cut short or has a wrong checksum, so the stream has to be complete.
    testing_support::RunCommand({"/usr/bin/python3", "-c",
                                    "import struct, sys, zlib\n"
                                    "data = open(sys.argv[1], 'rb').read()\n"
                                    "tag, raw, packed = struct.unpack('<4sII', data[:12])\n"
                                    "assert tag == b'5gnS' and packed == len(data) - 12, (tag, packed)\n"
                                    "body = zlib.decompress(data[12:])\n"
                                    "assert len(body) == raw\n"
                                    "open(sys.argv[2], 'wb').write(body)\n",
                                    saved, inflated},
        &status);
    ASSERT_EQ(status, 0);
    // bodyOf writes the body anew, at a later time than the save, so the saved-at fields are
    // cleared on both sides.
    EXPECT_EQ(difference(withoutSavedAt(readFile(inflated)), withoutSavedAt(bodyOf(filled.song))), "same");

    const std::string body = folder / "plain.body";
    writeFile(body, bodyOf(filled.song));
    const std::string packed = folder / "python.tfCOMP";
    // The other direction: the block is built by python3 alone, with both sizes as little-endian
    // words after the tag, so reader and writer cannot agree on a shared mistake.
    testing_support::RunCommand({"/usr/bin/python3", "-c",
                                    "import struct, sys, zlib\n"
                                    "body = open(sys.argv[1], 'rb').read()\n"
                                    "stream = zlib.compress(body, 9)\n"
                                    "open(sys.argv[2], 'wb').write(b'5gnS' + struct.pack('<II', len(body), len(stream)) + stream)\n",
                                    body, packed},
        &status);
    ASSERT_EQ(status, 0);
    Song loaded;
    ASSERT_EQ(loaded.Load(packed.c_str()), 0);
    EXPECT_EQ(loaded.songId, filled.song.songId);
    EXPECT_EQ(difference(withoutSavedAt(bodyOf(loaded)), withoutSavedAt(bodyOf(filled.song))), "same");
}

// A save that does not fit on the disk fails and leaves the file saved before whole.
TEST(CompositionFile, ASaveOntoAFullDiskFailsAndKeepsTheOldFile)
{
    // A mount namespace of its own keeps the small disk out of sight of the rest of the system.
    // Making "/" private is needed as well, since shared mounts would pass the new one on. Both
    // need privileges, and without them the test is skipped.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        GTEST_SKIP() << "no mount namespace of its own here";
    TempFolder folder;
    const std::string disk = folder / "disk";
    std::filesystem::create_directory(disk);
    if (mount("plimo-full", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here";
    const std::string path = disk + "/song.tfCOMP";
    {
        Song small;
        small.SetName("Small");
        small.AppendPart(1024, nullptr);
        // Saved while there is still room; this is the file that has to survive the failed save.
        ASSERT_EQ(small.Save(path.c_str()), 0);
    }
    const Bytes before = readFile(path);
    {
        std::ofstream filler(disk + "/filler", std::ios::binary);
        const std::vector<char> block(4096, 'f');
        // Flushing after each block makes the write reach the disk at once, so the loop ends at
        // the first block that does not fit.
        while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {
        }
    }
    FilledSong filled;
    // More parts make the song clearly larger than the small one saved before.
    for (int32 i = 0; i < 30; ++i)
        filled.song.AppendPart(1024, nullptr);
    // Result, file content and folder listing are all collected before the disk is unmounted, and
    // the expectations come after it. A failed check thus leaves no mount behind, and the
    // temporary folder can be removed.
    const int32 result = filled.song.Save(path.c_str());
    const Bytes after = readFile(path);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(disk))
        names.push_back(entry.path().filename().string());
    umount2(disk.c_str(), MNT_DETACH);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(after, before);
    // The two names are the song and the filler.
    EXPECT_EQ(names.size(), 2u) << "no temporary file is left behind";
}

} // namespace
