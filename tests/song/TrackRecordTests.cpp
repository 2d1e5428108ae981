// The track record: a table of tracks of every kind written, read and written again to the same
// bytes; the changes the reader makes; the generation record's alignment; records built here
// byte by byte for the reader's fix-ups, refusals and counts that cannot be right.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <limits>

#include "draw/ColorOKLab.h"
#include "tests/song/TrackPhraseFixtures.h"
#include "tests/song/TrackRecordFixtures.h"

namespace {

// Checks the track record from two sides. Tracks from the fixture table are written, read and
// written again, and both the bytes and chosen fields are compared. FolderRecord instead lays out
// a record by hand, so a test can change one stored value, count or section and see whether the
// reader mends it, falls back or refuses. Both paths end in Track::ReadRecord, mostly through
// ReadTrackRecord; the generation record is also tested by itself at unaligned positions. Tests
// that involve instruments create TrackRecordLibraries before any track.
bool holdsText(const std::vector<uint8>& bytes, const char* text)
{
    const size_t length = std::strlen(text);
    return std::search(bytes.begin(), bytes.end(), text, text + length) != bytes.end();
}

// The index of the first byte that differs (the shorter size when one is the other's start);
// the size for equal bytes. The bytes around a difference go to the test's output.
int64 firstDifference(const std::vector<uint8>& first, const std::vector<uint8>& second)
{
    // The form with both ends stops at the shorter vector, so differing sizes do not cause a read
    // past the end.
    const auto where = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
    const int64 index = where.first - first.begin();
    if (index == int64(first.size()) && first.size() == second.size())
        return index;
    std::string context;
    // Shows up to 16 bytes before the difference and 16 from it on: index 5 gives bytes 0 to 20.
    // Positions past a vector's end print as 00.
    for (int64 i = std::max<int64>(0, index - 16); i < index + 16; ++i) {
        char hex[16];
        std::snprintf(hex, sizeof(hex), "%02x/%02x ", i < int64(first.size()) ? first[size_t(i)] : 0,
            i < int64(second.size()) ? second[size_t(i)] : 0);
        context += hex;
    }
    std::printf("bytes from %lld: %s\n", (long long)std::max<int64>(0, index - 16), context.c_str());
    return index;
}

// Kinds whose record holds no instrument get a preset too, which lets a test show that the writer
// leaves it out.
const Instrument* presetFor(TrackRecordLibraries& libraries, int32 kind)
{
    return kind == Track::kKindPercussion ? libraries.instruments.GetDefaultPercussionInstrument()
                                          : libraries.instruments.FindGeneralMIDIProgram(24);
}

// A folder track's record (no instrument block) written field by field, with the parts the
// cases change.
struct FolderRecord {
    uint32 tag = 'trak';
    uint8 version = 1;
    int32 channel = 2;
    float volume = 0.5f;
    int32 height = 40;
    // Matters only when section 0x10, the colour, is absent.
    uint32 legacyColor = 0;
    // Written as it stands, apart from phraseIds, so it can promise more phrases than follow. A
    // case that stores ids must set it to match.
    int32 phraseCount = 0;
    std::vector<int32> phraseIds;
    bool junkPhrase = false;
    int32 curveCount = 0;
    // One bit for each optional part: 0x79 is 0x01 + 0x08 + 0x10 + 0x20 + 0x40, all the parts
    // Bytes can write.
    int16 sections = 0x79;
    int32 ruleCount = 0;

    // The order of the calls is the record's layout, and the sections follow in rising order of
    // their bits. Moving a field would make the reader take every later one from the wrong place.
    std::vector<uint8> Bytes() const
    {
        PBuffer out;
        out.AddUInt32(tag).AddUInt8(version);
        out.AddInt32(9).AddInt32(-1).AddInt32(channel).AddInt32(Track::kKindFolder).AddFloat(volume);
        out.AddCString("Brass").AddInt32(height).AddUInt32(legacyColor).AddInt32(139).AddUInt32(0);
        out.AddInt32(0).AddInt32(1).AddCString("").AddCString("");
        out.AddInt32(phraseCount);
        for (int32 id : phraseIds) {
            PhraseInstance phrase(nullptr);
            phrase.id = id;
            phrase.SetLength(512);
            phrase.Write(out);
        }
        // Text where a phrase should begin makes the phrase's own reading fail, with a count that
        // is otherwise believable.
        if (junkPhrase)
            out.AddCString("not a phrase at all");
        out.AddInt32(0).AddInt32(curveCount).AddInt32(0);
        out.AddInt16(sections);
        if ((sections & 0x01) != 0)
            out.AddFloat(1.0f).AddInt32(0).AddInt32(0);
        if ((sections & 0x08) != 0)
            out.AddInt32(0).AddInt32(160).AddInt32(11);
        if ((sections & 0x10) != 0)
            out.AddFloat(200.0f).AddFloat(0.1f).AddFloat(0.7f);
        if ((sections & 0x20) != 0) {
            guitar_tuning tuning;
            tuning.Write(out);
            out.AddUInt8(0);
        }
        // Only the count is written, with no rules behind it: 0 makes a whole record, and any
        // larger number claims rules that are not there.
        if ((sections & 0x40) != 0)
            out.AddInt32(ruleCount);
        // Room enough for a small count, never for a huge one.
        while (out.Position() < 100)
            out.AddUInt8(0);
        return std::vector<uint8>(out.Data(), out.Data() + out.Position());
    }
};

} // namespace

// Equal bytes cover every stored field at once, including ones no test names, as long as the
// writer stores it and the reader does not change it.
TEST(TrackRecord, EveryKindWritesReadsAndWritesTheSameBytes)
{
    TrackRecordLibraries libraries;
    for (const TrackRecordCase& c : TrackRecordCases()) {
        SCOPED_TRACE(c.name);
        Song song;
        ShapeSong(song, 8192);
        auto* track = new Track(c.kind, 1, presetFor(libraries, c.kind), &song, false);
        song.AppendTrack(track);
        // The height a new track gets depends on the fonts; a stored one below 8 reads as 64.
        track->SetHeight(96);
        c.build(*track, song);
        const std::vector<uint8> first = RecordBytes(*track);
        ReadBack back = ReadTrackRecord(song, c.kind, first);
        ASSERT_EQ(back.result, P_OK);
        EXPECT_EQ(back.left, 0);
        const std::vector<uint8> second = RecordBytes(*back.track);
        // Needed beside the next check: if the second record only had extra bytes at its end,
        // firstDifference would still return the first one's size.
        EXPECT_EQ(second.size(), first.size());
        EXPECT_EQ(firstDifference(first, second), int64(first.size()));
        EXPECT_EQ(back.track->GetKind(), c.kind);
        // A ghost track's phrases are not in its record, so none are expected back although the
        // written track holds two.
        EXPECT_EQ(back.track->CountPhrases(), track->ghostOfId >= 0 ? 0 : track->CountPhrases());
    }
}

TEST(TrackRecord, WhatTheRecordCarriesForEachKind)
{
    TrackRecordLibraries libraries;
    const std::vector<TrackRecordCase> cases = TrackRecordCases();
    Song song;
    ShapeSong(song, 8192);
    // Builds the case at a position in the table; all the tracks share one song.
    auto built = [&](size_t index) {
        auto* track = new Track(cases[index].kind, 1, presetFor(libraries, cases[index].kind), &song, false);
        song.AppendTrack(track);
        cases[index].build(*track, song);
        return track;
    };
    Track* full = built(0);
    ReadBack fullBack = ReadTrackRecord(song, Track::kKindInstrument, RecordBytes(*full));
    ASSERT_EQ(fullBack.result, P_OK);
    Track& read = *fullBack.track;
    EXPECT_STREQ(read.GetName()->String(), "Lead {preset}");
    EXPECT_EQ(read.GetChannel(), 3);
    // The new track was made without a preset, so this name was found through the record and the
    // instrument library.
    EXPECT_STREQ(read.GetInstrument()->name.String(), full->GetInstrument()->name.String());
    ASSERT_EQ(read.CountPhrases(), 2);
    // The link must lead to the phrase just read, not to the one in the track that was written.
    EXPECT_EQ(read.GetPhrase(1)->ghostOf, read.GetPhrase(0));
    EXPECT_EQ(read.routing.Count(), 3);
    // The third rule was made with i = 2, so its target is 2 + 2.
    EXPECT_EQ(read.routing[2].targetTrackId, 4);
    ASSERT_NE(read.curves, nullptr);
    EXPECT_EQ(read.curves->Count(), 1);
    EXPECT_TRUE(read.envelopeEnabled);
    EXPECT_EQ(read.controllers.Count(), 2);
    EXPECT_EQ(read.generationDefs.Count(), 1);
    EXPECT_STREQ(read.formText.String(), "AABA");
    EXPECT_TRUE(read.viewFlag6);
    EXPECT_EQ(read.viewBits, 3);

    const std::vector<uint8> folder = RecordBytes(*built(3));
    EXPECT_FALSE(holdsText(folder, "trki"));
    // The folder track was given the same General MIDI preset as the instrument track, so the name
    // would appear here if the writer stored it.
    EXPECT_FALSE(holdsText(folder, full->GetInstrument()->name.String()));
    EXPECT_TRUE(holdsText(RecordBytes(*built(4)), "trki"));

    Track* ghost = built(6);
    ReadBack ghostBack = ReadTrackRecord(song, Track::kKindInstrument, RecordBytes(*ghost));
    ASSERT_EQ(ghostBack.result, P_OK);
    EXPECT_EQ(ghostBack.track->ghostOfId, 4);
    EXPECT_EQ(ghostBack.track->CountPhrases(), 0);

    Track* guitar = built(5);
    ReadBack guitarBack = ReadTrackRecord(song, Track::kKindGuitar, RecordBytes(*guitar));
    ASSERT_EQ(guitarBack.result, P_OK);
    EXPECT_EQ(guitarBack.track->tuning.stringCount, 7);
    EXPECT_EQ(guitarBack.track->tuning.openNotes[6], 69);
    EXPECT_EQ(guitarBack.track->tuningFlag, 1);
    EXPECT_TRUE(guitarBack.track->guitarRendering);
}

// Covers the values that do not survive a round trip, which the table of cases therefore avoids: a
// 3 in the view modes becomes 1, 2 and 1, and the envelope's fixed value becomes 0.
TEST(TrackRecord, TheReaderTurnsModesThreeAndTheEnvelopeValue)
{
    TrackRecordLibraries libraries;
    Song song;
    ShapeSong(song, 4096);
    auto* track = new Track(Track::kKindInstrument, 1, presetFor(libraries, 0), &song, false);
    song.AppendTrack(track);
    track->viewMode1 = 3;
    track->viewMode2 = 3;
    track->viewMode3 = 3;
    AddRecordEnvelope(*track);
    // Replaces the 0 that AddRecordEnvelope set, so that the 0 read back can only be the reader's
    // doing.
    track->envelope.SetParamValue(0, 55.0f);
    ReadBack back = ReadTrackRecord(song, Track::kKindInstrument, RecordBytes(*track));
    ASSERT_EQ(back.result, P_OK);
    EXPECT_EQ(back.track->viewMode2, 2);
    EXPECT_EQ(back.track->viewMode3, 1);
    EXPECT_EQ(back.track->viewMode1, 1);
    EXPECT_EQ(back.track->envelope.GetParamFixedValue(0), 0.0f);
    // Only the fixed value is reset; both curve points are still there.
    EXPECT_EQ(back.track->envelope.CountParamCurvePoints(0), 2);
}

// The generation record starts at the next multiple of 4 with its length, followed by the trki
// tag. All four possible misalignments are tried.
TEST(TrackRecord, TheGenerationRecordIsAlignedWithZeroGapBytes)
{
    Song song;
    Track track(Track::kKindInstrument, 1, nullptr, &song, false);
    track.formText = "ABAC";
    for (int32 offset = 0; offset < 4; ++offset) {
        SCOPED_TRACE(offset);
        PBuffer out;
        // The filler is not zero, so it cannot be taken for the gap bytes checked below.
        for (int32 i = 0; i < offset; ++i)
            out.AddUInt8(0xEE);
        track.WriteGenerationRecord(out);
        // Rounds up to a multiple of 4: offset 1 gives 4, so bytes 1 to 3 are the gap, while
        // offset 0 stays 0 and has none.
        const int32 start = (offset + 3) & ~3;
        for (int32 i = offset; i < start; ++i)
            EXPECT_EQ(out.ByteAt(i), 0);
        int32 length = 0;
        // Copied rather than read through a cast pointer, which would need the buffer to be
        // aligned for an int32.
        std::memcpy(&length, out.Data() + start, 4);
        // The stored length counts its own four bytes and runs to the end of what was written.
        EXPECT_EQ(length, out.Position() - start);
        EXPECT_EQ(out.Position() % 4, 0);
        EXPECT_EQ(std::memcmp(out.Data() + start + 4, "trki", 4), 0);
        Track again(Track::kKindInstrument, 2, nullptr, &song, false);
        PBuffer in;
        in.SetView(out.Data(), out.Position());
        // The reader starts at the unaligned offset, as the writer did, and has to skip the gap by
        // itself.
        in.SetPosition(offset);
        EXPECT_EQ(again.ReadGenerationRecord(in), P_OK);
        EXPECT_EQ(in.Position(), out.Position());
        EXPECT_STREQ(again.formText.String(), "ABAC");
    }
}

// Each record changes one value, and the other two expected values are FolderRecord's own 0.5, 40
// and 2, which shows that mending one leaves the rest alone.
TEST(TrackRecord, TheReaderMendsStoredValues)
{
    Song song;
    ShapeSong(song, 4096);
    struct Case {
        const char* name;
        FolderRecord record;
        float volume;
        int32 height;
        int32 channel;
    };
    FolderRecord zeroVolume;
    zeroVolume.volume = 0.0f;
    FolderRecord nanVolume;
    // Tested apart from 0 because every ordered comparison with NaN is false, so a range check can
    // let it through.
    nanVolume.volume = std::numeric_limits<float>::quiet_NaN();
    FolderRecord lowHeight;
    // Heights below 8 read as 64.
    lowHeight.height = 5;
    FolderRecord negativeChannel;
    negativeChannel.channel = -3;
    const Case cases[] = {
        {"volume 0", zeroVolume, 1.0f, 40, 2},
        {"volume NaN", nanVolume, 1.0f, 40, 2},
        {"height 5", lowHeight, 0.5f, 64, 2},
        {"channel -3", negativeChannel, 0.5f, 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadBack back = ReadTrackRecord(song, Track::kKindFolder, c.record.Bytes());
        ASSERT_EQ(back.result, P_OK);
        EXPECT_EQ(back.track->GetVolume(), c.volume);
        EXPECT_EQ(back.track->GetHeight(), c.height);
        EXPECT_EQ(back.track->GetChannel(), c.channel);
    }
}

TEST(TrackRecord, ARecordWithoutAColourSectionTakesTheLegacyColour)
{
    Song song;
    FolderRecord record;
    // 0x01 + 0x08 leaves out 0x10, the colour section, so the reader has to use the colour stored
    // earlier in the record.
    record.sections = 0x09;
    record.legacyColor = 0xFF3366CC;
    ReadBack back = ReadTrackRecord(song, Track::kKindFolder, record.Bytes());
    ASSERT_EQ(back.result, P_OK);
    float expected[4];
    // The expected parts come from the same conversion, so this checks which colour is used and
    // not the conversion itself.
    ColorToHCL(0xFF3366CC, expected[0], expected[1], expected[2], expected[3]);
    float read[4];
    back.track->GetColor(read);
    for (int32 i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(read[i], expected[i]);
}

TEST(TrackRecord, PhraseIdsDroppedAndNumbered)
{
    // Every phrase here starts at 0: the ids give their order, whatever order the record holds
    // them in, and the order survives writing and reading again.
    struct Case {
        const char* what;
        std::vector<int32> stored;
        std::vector<int32> read;
    };
    // With the next id at 40, {-1000, 0, 7} drops the first phrase, gives the second 40 and keeps
    // 7, which in id order is {7, 40}. In {7, 7, 0, 7} the first holder keeps 7 and the rest
    // become 40, 41 and 42. In {40, 0} the number 40 is taken, so the missing id becomes 41.
    const std::vector<Case> cases = {
        {"a dropped phrase and a missing id", {-1000, 0, 7}, {7, 40}},
        {"an id an earlier phrase holds", {7, 7, 0, 7}, {7, 40, 41, 42}},
        {"ids out of order", {12, 5, 9, 41}, {5, 9, 12, 41}},
        {"a missing id numbered past those held", {40, 0}, {40, 41}},
    };
    for (const Case& c : cases) {
        Song song;
        ShapeSong(song, 4096);
        // Set on a new song for each case, since numbering phrases moves this counter on.
        song.nextPhraseId = 40;
        FolderRecord record;
        // Counts the phrases stored, including one the reader will drop.
        record.phraseCount = int32(c.stored.size());
        record.phraseIds = c.stored;
        ReadBack back = ReadTrackRecord(song, Track::kKindFolder, record.Bytes());
        ASSERT_EQ(back.result, P_OK) << c.what;
        std::vector<int32> ids;
        for (int32 i = 0; i < back.track->CountPhrases(); ++i)
            ids.push_back(back.track->GetPhrase(i)->GetId());
        EXPECT_EQ(ids, c.read) << c.what;

        const std::vector<uint8> written = RecordBytes(*back.track);
        // Goes into the same song, where the first track already holds these ids. They must still
        // be kept, so an id counts as taken only within its own track.
        ReadBack again = ReadTrackRecord(song, Track::kKindFolder, written);
        ASSERT_EQ(again.result, P_OK) << c.what;
        EXPECT_EQ(firstDifference(RecordBytes(*again.track), written), int64(written.size())) << c.what;
    }
}

// A refusal does not undo anything: fields read before the failing part keep their new values. A
// wrong tag or version is found before any field is read.
TEST(TrackRecord, RefusedRecordsKeepWhatWasReadBefore)
{
    Song song;
    ShapeSong(song, 4096);
    FolderRecord wrongTag;
    wrongTag.tag = 'trax';
    FolderRecord wrongVersion;
    wrongVersion.version = 2;
    FolderRecord failingPhrase;
    failingPhrase.phraseCount = 1;
    failingPhrase.junkPhrase = true;
    FolderRecord manyPhrases;
    manyPhrases.phraseCount = 2000000000;
    FolderRecord manyCurves;
    manyCurves.curveCount = 2000000000;
    FolderRecord manyRules;
    manyRules.ruleCount = 2000000000;
    // Leaves out the sections between the first and the rules, so the huge rule count comes early
    // enough to fall within the 100 bytes kept below.
    manyRules.sections = 0x41;
    struct Case {
        const char* name;
        FolderRecord record;
        // Whether the name was replaced by Brass before the reader gave up.
        bool fieldsRead;
    };
    const Case cases[] = {
        {"wrong tag", wrongTag, false},
        {"version 2", wrongVersion, false},
        {"failing phrase", failingPhrase, true},
        {"two billion phrases", manyPhrases, true},
        {"two billion curves", manyCurves, true},
        {"two billion rules", manyRules, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* track = new Track(Track::kKindFolder, 0, nullptr, &song, false);
        song.AppendTrack(track);
        // Gives the track a phrase of its own, so the test can tell whether a refused record
        // removed it.
        PutPhrase(*track, 0, 256);
        std::vector<uint8> bytes = c.record.Bytes();
        // At 100 bytes no record can hold two billion entries, so the reader can refuse such a
        // count by what is left instead of trying to make room for it.
        bytes.resize(100);
        PBuffer in;
        in.SetView(bytes.data(), int32(bytes.size()));
        EXPECT_EQ(track->ReadRecord(in), P_ERROR);
        EXPECT_EQ(PString(track->GetName()->String()).Equals("Brass"), c.fieldsRead);
        // The huge count has to be refused before the old phrases are cleared: the one put in
        // above is still there.
        if (c.record.phraseCount == 2000000000) {
            EXPECT_EQ(track->CountPhrases(), 1);
        }
    }
}

TEST(TrackRecord, AnUnknownInstrumentFallsBackToTheDefault)
{
    TrackRecordLibraries libraries;
    Song song;
    auto* track = new Track(Track::kKindInstrument, 1, presetFor(libraries, 0), &song, false);
    song.AppendTrack(track);
    // The name goes and so does the link to the library's entry, which leaves the record with a
    // name the library cannot find.
    track->GetInstrument()->name = "No Such Instrument";
    track->GetInstrument()->record = nullptr;
    ReadBack back = ReadTrackRecord(song, Track::kKindInstrument, RecordBytes(*track));
    // An unknown instrument is not a failed read: the track is kept and plays the default one.
    ASSERT_EQ(back.result, P_OK);
    EXPECT_STREQ(back.track->GetInstrument()->name.String(),
        libraries.instruments.GetDefaultInstrument()->name.String());
}
