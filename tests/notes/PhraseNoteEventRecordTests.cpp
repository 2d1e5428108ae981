// PhraseNoteEvent's 'PhNo' block byte by byte: the default event, sign-extended byte fields,
// the curve set that follows only when it holds a point, byte-identical round trips, refused
// tags and versions, and blocks cut short.
#include "music/notes/PhraseNoteEvent.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PBuffer.h"
#include "music/notes/MIDICCCurve.h"
#include "music/notes/MIDICCCurveSet.h"

namespace {

// Takes the bytes from the start up to the buffer's position, so it relies on the position
// standing at the end of what was just written. A rewound buffer would give an empty vector.
std::vector<uint8> bytesOf(const PBuffer& buffer)
{
    return std::vector<uint8>(buffer.Data(), buffer.Data() + buffer.Position());
}

// A new buffer for each call puts the event at offset 0, which is why the tests can index the
// result by the block's own offsets.
std::vector<uint8> written(const PhraseNoteEvent& event)
{
    PBuffer buffer;
    event.Write(buffer);
    return bytesOf(buffer);
}

// Spells a value low byte first, as the block stores it: word(1) is 1, 0, 0, 0. The tag shows up
// as o, N, h, P for the same reason.
std::vector<uint8> word(uint32 value)
{
    return {uint8(value), uint8(value >> 8), uint8(value >> 16), uint8(value >> 24)};
}

std::vector<uint8> concat(std::initializer_list<std::vector<uint8>> parts)
{
    std::vector<uint8> out;
    for (const std::vector<uint8>& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Reads the bytes into an event set up as the list reader sets up its events.
status_t readInto(PhraseNoteEvent& event, const std::vector<uint8>& bytes, int32* position = nullptr)
{
    PBuffer buffer;
    buffer.SetView(bytes.data(), int32(bytes.size()));
    // The status is kept until the position has been handed out, so a refused read reports how far
    // it got as well.
    const status_t status = event.Read(buffer);
    if (position != nullptr)
        *position = buffer.Position();
    return status;
}

// The values are picked to show how each width is stored: negatives in byte and 16-bit fields, a
// length that needs more than 16 bits, and a level above 127.
PhraseNoteEvent everyFieldSet()
{
    PhraseNoteEvent event;
    event.start = -96;
    event.offset = 12;
    event.length = 0x12345;
    event.note_index = -5;
    event.flags = NOTE_CHORD | NOTE_FROM_TOP | NOTE_LOCKED;
    // Taken as a signed byte 254 is -2, so the block holds FE FF FF FF for it.
    event.level = 254;
    event.expr = 0.75f;
    event.oct = -2;
    event.steps = 3;
    event.semi = -1;
    event.note_source = -1000;
    event.note_rendered = 300;
    event.controller_set = 6;
    event.articulation_group = 7;
    event.articulation_id = 8;
    event.articulation_bytes = 0x3C40207F;
    event.articulation2_id = 9;
    event.articulation2_bytes = -1;
    return event;
}

TEST(PhraseNoteEventRecord, DefaultEventIs82Bytes)
{
    // Twenty words come before the curve flag: tag, version, five up to the flags, level, expr,
    // five from oct to note_rendered and six for the articulation. That is 80 bytes, and the
    // two-byte flag makes 82.
    const std::vector<uint8> none = word(0);
    const std::vector<uint8> all = word(0xFFFFFFFF);
    EXPECT_EQ(written(PhraseNoteEvent()),
        concat({{'o', 'N', 'h', 'P'}, word(1), none, none, none, none, none,
            // level 255 is stored as -1, then expr 1.0
            all, word(0x3F800000), none, none, none, none, none,
            // articulation set and group, first articulation id and bytes, second id and bytes
            none, none, none, all, none, all,
            // no curve set
            {0, 0}}));
    EXPECT_EQ(written(PhraseNoteEvent()).size(), 82u);
}

TEST(PhraseNoteEventRecord, FieldsAreStoredSignExtendedInOrder)
{
    // The order is fixed by position alone, as no field carries a name. Level 254 and oct -2 give
    // the same word, and the 16-bit note_source of -1000 is widened with its sign just as the byte
    // fields are.
    EXPECT_EQ(written(everyFieldSet()),
        concat({{'o', 'N', 'h', 'P'}, word(1), word(uint32(-96)), word(12), word(0x12345), word(uint32(-5)),
            word(0x800201), word(uint32(-2)), word(0x3F400000), word(uint32(-2)), word(3), word(uint32(-1)),
            word(uint32(-1000)), word(300), word(6), word(7), word(8), word(0x3C40207F), word(9),
            word(0xFFFFFFFF), {0, 0}}));
}

TEST(PhraseNoteEventRecord, RoundTripsAreByteIdentical)
{
    struct Case {
        const char* name;
        PhraseNoteEvent event;
        // Tells whether the event read back should own a curve set, which depends on the set
        // holding a point and not on its being there when written.
        bool curvesBack;
    };
    std::vector<Case> cases;
    cases.push_back({"default", PhraseNoteEvent(), false});
    cases.push_back({"every field", everyFieldSet(), false});
    PhraseNoteEvent withCurves = everyFieldSet();
    withCurves.curves = std::make_unique<MIDICCCurveSet>();
    MIDICCCurve* modulation = withCurves.curves->AddCurve(1, 1, false, -1);
    modulation->InsertPoint(0, 0.25f, 1.0f, 0, false);
    modulation->InsertPoint(256, 0.75f, 2.0f, 3, false);
    withCurves.curves->AddCurve(MIDICCCurve::kPitchBend, 1, false, -1)->InsertPoint(64, 0.5f, 1.0f, 5, false);
    cases.push_back({"with curves", std::move(withCurves), true});
    // This set has a curve for controller 7 but no point in it, so the writer treats it like no
    // set at all and the block stays at 82 bytes.
    PhraseNoteEvent emptySet = everyFieldSet();
    emptySet.curves = std::make_unique<MIDICCCurveSet>();
    emptySet.curves->AddCurve(7, 1, false, -1);
    // Moved in because copying an event drops a set without points, which would turn this case
    // into the plain "every field" one.
    cases.push_back({"an empty curve set", std::move(emptySet), false});

    for (const Case& c : cases) {
        const std::vector<uint8> first = written(c.event);
        PhraseNoteEvent read;
        read.InitEmpty(0, 0);
        int32 position = 0;
        ASSERT_EQ(readInto(read, first, &position), P_OK) << c.name;
        // The reader has to stop exactly at the block's end, or whatever follows in the same
        // buffer would be read from the wrong byte.
        EXPECT_EQ(position, int32(first.size())) << c.name;
        EXPECT_EQ(written(read), first) << c.name;
        ASSERT_EQ(read.curves != nullptr, c.curvesBack) << c.name;
        if (c.curvesBack) {
            // The set starts right behind the two flag bytes with a tag of its own, also stored
            // low byte first.
            EXPECT_EQ(std::string(first.begin() + 82, first.begin() + 86), "sCCM") << c.name;
            // Byte 80 is the low byte of the curve flag, after twenty words of four bytes.
            EXPECT_EQ(first[80], 1) << c.name;
            ASSERT_EQ(read.curves->Count(), 2) << c.name;
            EXPECT_EQ(read.curves->ItemAt(0)->CountPoints(), 2) << c.name;
            EXPECT_EQ(read.curves->ItemAt(1)->controller, MIDICCCurve::kPitchBend) << c.name;
        } else {
            EXPECT_EQ(first.size(), 82u) << c.name;
        }
        // Equal bytes could hide a field that writing and reading both get wrong in the same way,
        // so some narrow fields are compared with the source directly.
        EXPECT_EQ(read.note_index, c.event.note_index) << c.name;
        EXPECT_EQ(read.level, c.event.level) << c.name;
        EXPECT_EQ(read.note_source, c.event.note_source) << c.name;
        EXPECT_EQ(read.flags, c.event.flags) << c.name;
    }
}

TEST(PhraseNoteEventRecord, FieldsTheBlockDoesNotHoldStay)
{
    PhraseNoteEvent read;
    read.note_class = 2;
    read.class_index = 3;
    read.interval_degree = 5;
    read.interval_accidental = 255;
    read.lanes[0] = 0x21;
    read.guitar_position = 0x0203;
    read.MakeExpressionCurve(0);
    // The raw pointer is kept to prove that the very same curve object survives the read, not one
    // built anew.
    MIDICCCurve* expression = read.expression_curve.get();
    // An empty set is put in place first, so that finding null afterwards shows the read cleared
    // it.
    read.curves = std::make_unique<MIDICCCurveSet>();
    ASSERT_EQ(readInto(read, written(everyFieldSet())), P_OK);
    EXPECT_EQ(read.note_class, 2);
    EXPECT_EQ(read.class_index, 3);
    EXPECT_EQ(read.interval_degree, 5);
    EXPECT_EQ(read.interval_accidental, 255);
    EXPECT_EQ(read.lanes[0], 0x21);
    EXPECT_EQ(read.guitar_position, 0x0203u);
    EXPECT_EQ(read.expression_curve.get(), expression);
    EXPECT_EQ(read.curves, nullptr) << "a block without curves leaves none";
}

TEST(PhraseNoteEventRecord, OtherTagsAndVersionsAreRefused)
{
    const std::vector<uint8> block = written(everyFieldSet());
    struct Case {
        const char* name;
        std::vector<uint8> bytes;
    };
    std::vector<uint8> version2 = block;
    // Byte 4 is the low byte of the version word, which follows the four tag bytes.
    version2[4] = 2;
    std::vector<uint8> version0 = block;
    version0[4] = 0;
    std::vector<uint8> otherTag = block;
    otherTag[0] = 'X';
    const std::vector<Case> cases = {{"version 2", version2}, {"version 0", version0}, {"another tag", otherTag},
        {"the tag alone", {'o', 'N', 'h', 'P'}}, {"nothing", {}}};
    for (const Case& c : cases) {
        // Start, note and level differ from what the block holds, so a field written before the
        // refusal would show.
        PhraseNoteEvent event(10, 20, 30, 40);
        int32 position = 0;
        EXPECT_EQ(readInto(event, c.bytes, &position), P_ERROR) << c.name;
        // Tag and version are both consumed before the refusal, even when the tag is already
        // wrong, giving 8. With the tag alone the position ends at 4, and with no bytes at 0.
        EXPECT_EQ(position, std::min<int32>(8, int32(c.bytes.size()))) << c.name;
        EXPECT_EQ(event.start, 10) << c.name;
        EXPECT_EQ(event.note_index, 30) << c.name;
        EXPECT_EQ(event.level, 40) << c.name;
    }
}

TEST(PhraseNoteEventRecord, BlocksCutShortReadTheRestAsZero)
{
    const std::vector<uint8> block = written(everyFieldSet());
    // Up to and with the flags (bytes 0..27), and two bytes into the level.
    const std::vector<uint8> cut(block.begin(), block.begin() + 30);
    PhraseNoteEvent event(10, 20, 30, 40);
    ASSERT_EQ(readInto(event, cut), P_OK);
    EXPECT_EQ(event.start, -96);
    EXPECT_EQ(event.note_index, -5);
    EXPECT_EQ(event.flags, NOTE_CHORD | NOTE_FROM_TOP | NOTE_LOCKED);
    // The two bytes left of the level are FE and FF, so a partly read word would have given 254. A
    // word that does not fit counts as zero as a whole.
    EXPECT_EQ(event.level, 0);
    // Zero replaces the defaults too: a cut block gives expr 0.0 and articulation bytes 0, where a
    // new event has 1.0 and -1.
    EXPECT_EQ(event.expr, 0.0f);
    EXPECT_EQ(event.articulation_bytes, 0);
    EXPECT_EQ(event.curves, nullptr);

    // A curve flag whose set is cut short still leaves the event read, with what the set held.
    PhraseNoteEvent withCurve;
    withCurve.curves = std::make_unique<MIDICCCurveSet>();
    withCurve.curves->AddCurve(1, 1, false, -1)->InsertPoint(0, 0.5f, 1.0f, 0, false);
    const std::vector<uint8> full = written(withCurve);
    // The event takes 82 bytes, so eight bytes of the set remain, its tag and the four after it,
    // too few to bring the curve's point back.
    const std::vector<uint8> setCut(full.begin(), full.begin() + 90);
    PhraseNoteEvent read;
    ASSERT_EQ(readInto(read, setCut), P_OK);
    ASSERT_NE(read.curves, nullptr);
    EXPECT_TRUE(read.curves->IsEmpty());
}

} // namespace
