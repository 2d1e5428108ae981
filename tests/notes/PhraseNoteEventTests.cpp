// PhraseNoteEvent: the constructors' and re-initialisers' fields, copies and moves with their
// curves, the expression curve, the description texts, the comparisons, the accent codes, the
// classification against chord and scale, scale-degree normalising, the note labels and the
// dump of a rendered MIDI event.
#include "music/notes/PhraseNoteEvent.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/notes/MIDICCCurve.h"
#include "music/notes/MIDICCCurveSet.h"
#include "music/notes/NoteOnOffEvent.h"

namespace {

// Builds an event from its description alone. note_rendered keeps the constructor's 0, which
// counts as a sounding pitch in comparisons, so tests about undecided notes use unrendered()
// instead. The index, steps and semitones are narrowed to signed bytes and must lie in -128 to
// 127.
PhraseNoteEvent described(uint32 flags, int32 index, int32 steps = 0, int32 semi = 0)
{
    PhraseNoteEvent event;
    event.flags = flags;
    event.note_index = int8(index);
    event.steps = int8(steps);
    event.semi = int8(semi);
    return event;
}

// A note that has not been rendered yet.
PhraseNoteEvent unrendered(uint32 flags, int32 index, int32 octave = 0)
{
    PhraseNoteEvent event = described(flags, index);
    event.oct = int8(octave);
    // Any value outside 0 to 127 counts as not rendered in the comparisons below. -1000 lies far
    // enough out not to be mistaken for a pitch.
    event.note_rendered = -1000;
    return event;
}

// The index stays 0, so what a test sees from such an event comes from its pitch and flags.
PhraseNoteEvent rendered(uint32 flags, int32 note)
{
    PhraseNoteEvent event = described(flags, 0);
    event.note_rendered = int16(note);
    return event;
}

std::string text(const PString& value)
{
    return value.String();
}

void addCurvePoint(PhraseNoteEvent& event, int8 controller)
{
    // The set is made on first use and kept afterwards, so calls with different controllers can
    // gather curves in one set.
    if (!event.curves)
        event.curves = std::make_unique<MIDICCCurveSet>();
    event.curves->AddCurve(controller, 1, false, -1)->InsertPoint(128, 0.5f, 1.0f, 0, false);
}

TEST(PhraseNoteEvent, ConstructorsAndReinitialisersSetTheirFields)
{
    const PhraseNoteEvent fresh;
    EXPECT_EQ(fresh.level, 255);
    EXPECT_EQ(fresh.expr, 1.0f);
    EXPECT_EQ(fresh.articulation_bytes, -1);
    EXPECT_EQ(fresh.articulation2_bytes, -1);
    EXPECT_EQ(fresh.guitar_position, 0x00FFFFFFu);
    EXPECT_EQ(fresh.flags, 0u);

    const PhraseNoteEvent absolute(96, 128, 64, 90);
    // The number is checked beside the names, so a changed constant shows up here even though the
    // named comparison would still pass.
    EXPECT_EQ(absolute.flags, 0x4010u);
    EXPECT_EQ(absolute.flags, NOTE_ABSOLUTE | NOTE_BY_SEMITONES);
    EXPECT_EQ(absolute.start, 96);
    EXPECT_EQ(absolute.length, 128);
    // One pitch argument fills three fields: the described index, the rendered note and the source
    // note.
    EXPECT_EQ(absolute.note_index, 64);
    EXPECT_EQ(absolute.note_rendered, 64);
    EXPECT_EQ(absolute.note_source, 64);
    EXPECT_EQ(absolute.level, 90);

    // What every re-initialiser resets, and what it keeps.
    auto used = [] {
        // Starts from an event whose fields differ from their defaults, since a field already at
        // its default could not show whether a re-initialiser resets it.
        PhraseNoteEvent event(5, 6, 70, 20);
        event.offset = 3;
        event.expr = 0.5f;
        event.note_class = 2;
        event.class_index = 4;
        event.interval_degree = 5;
        event.interval_accidental = 255;
        event.lanes[0] = 0x21;
        event.lanes[1] = 0x31;
        event.articulation_bytes = 7;
        event.articulation_id = 8;
        event.articulation2_bytes = 9;
        event.articulation2_id = 10;
        event.controller_set = 11;
        event.articulation_group = 12;
        event.guitar_position = 0x0305;
        // Any non-null address does here, as the test only checks that the pointer is cleared
        // afterwards.
        event.overlap_group = &event;
        event.steps = 2;
        event.semi = 1;
        event.oct = -1;
        addCurvePoint(event, 7);
        event.MakeExpressionCurve(0);
        // A returned local is moved or built in place, so the expression curve comes along. A copy
        // would have dropped it.
        return event;
    };
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*reinit)(PhraseNoteEvent&);
        uint32 flags;
        int32 index, steps, semi, octave, note;
        uint8 level;
    };
    // The columns after the flags are index, steps, semitones, octave, note and level. The shorter
    // Init takes index, semitones and octave, so 4, -1, 2 gives index 4, semi -1, oct 2 and no
    // steps. The longer one has the steps after the index. Set stores its pitch as index and as
    // note, with flags 0xC000 where the constructor gives 0x4010.
    const std::vector<Case> cases = {
        {"InitEmpty", [](PhraseNoteEvent& e) { e.InitEmpty(100, 200); }, 0, 0, 0, 0, 0, 0, 255},
        {"Init degree", [](PhraseNoteEvent& e) { e.Init(100, 200, 4, -1, 2); }, NOTE_SCALE, 4, 0, -1, 2, 0, 255},
        {"Init chord", [](PhraseNoteEvent& e) { e.Init(100, 200, 2, 3, -1, 1); }, NOTE_CHORD, 2, 3, -1, 1, 0, 255},
        {"Set", [](PhraseNoteEvent& e) { e.Set(100, 200, 67, 80); }, 0xC000, 67, 0, 0, 0, 67, 80},
    };
    for (const Case& c : cases) {
        PhraseNoteEvent event = used();
        // Remembered before the call, to tell a kept curve from one that was freed and made again.
        MIDICCCurve* expression = event.expression_curve.get();
        c.reinit(event);
        EXPECT_EQ(event.start, 100) << c.name;
        EXPECT_EQ(event.length, 200) << c.name;
        EXPECT_EQ(event.offset, 0) << c.name;
        EXPECT_EQ(event.expr, 1.0f) << c.name;
        EXPECT_EQ(event.flags, c.flags) << c.name;
        EXPECT_EQ(event.note_index, c.index) << c.name;
        EXPECT_EQ(event.steps, c.steps) << c.name;
        EXPECT_EQ(event.semi, c.semi) << c.name;
        EXPECT_EQ(event.oct, c.octave) << c.name;
        // InitEmpty and both forms of Init leave the notes at 0, not at a mark for "not rendered",
        // while Set puts its pitch there.
        EXPECT_EQ(event.note_rendered, c.note) << c.name;
        EXPECT_EQ(event.note_source, c.note) << c.name;
        EXPECT_EQ(event.level, c.level) << c.name;
        EXPECT_EQ(event.note_class, 0) << c.name;
        // The two lanes are joined with OR, so a bit left in either one fails the check.
        EXPECT_EQ(event.lanes[0] | event.lanes[1], 0) << c.name;
        EXPECT_EQ(event.articulation_bytes, -1) << c.name;
        EXPECT_EQ(event.articulation_id, 0) << c.name;
        EXPECT_EQ(event.articulation2_bytes, -1) << c.name;
        EXPECT_EQ(event.articulation2_id, 0) << c.name;
        EXPECT_EQ(event.controller_set, 0) << c.name;
        EXPECT_EQ(event.articulation_group, 0) << c.name;
        EXPECT_EQ(event.curves, nullptr) << c.name;
        EXPECT_EQ(event.overlap_group, nullptr) << c.name;
        EXPECT_EQ(event.owner, nullptr) << c.name;
        // From here on come the values that outlive a re-initialisation. They still hold what
        // used() gave them, so a caller who needs them cleared has to do it separately.
        EXPECT_EQ(event.class_index, 4) << c.name;
        EXPECT_EQ(event.interval_degree, 5) << c.name;
        EXPECT_EQ(event.interval_accidental, 255) << c.name;
        EXPECT_EQ(event.guitar_position, 0x0305u) << c.name;
        EXPECT_EQ(event.expression_curve.get(), expression) << c.name;
    }
}

// The copy rule covers two owned objects: a curve set is cloned if it holds a point, and the
// expression curve stays with its source in all cases.
TEST(PhraseNoteEvent, CopiesKeepOnlyCurveSetsThatHoldPoints)
{
    struct Case {
        const char* name;
        bool withSet;
        bool setHasPoint;
        bool withExpression;
        bool copyHasSet;
    };
    const std::vector<Case> cases = {
        {"no curves", false, false, false, false},
        {"an empty curve set", true, false, false, false},
        {"a curve set with a point", true, true, false, true},
        {"an expression curve", false, false, true, false},
        {"both", true, true, true, true},
    };
    for (const Case& c : cases) {
        PhraseNoteEvent source(0, 256, 60, 100);
        source.articulation_id = 42;
        if (c.withSet) {
            source.curves = std::make_unique<MIDICCCurveSet>();
            // The curve is added even in the case without points, so the set has an entry and
            // still counts as empty. What matters is the points, not the number of curves.
            MIDICCCurve* curve = source.curves->AddCurve(11, 1, false, -1);
            if (c.setHasPoint)
                curve->InsertPoint(64, 0.25f, 1.0f, 0, false);
        }
        if (c.withExpression)
            source.MakeExpressionCurve(0);

        // The target had curves of its own: a copy replaces them.
        PhraseNoteEvent assigned;
        // Without curves already in the target, an assignment that forgot to clear them would pass
        // the cases whose source has none.
        addCurvePoint(assigned, 1);
        assigned.MakeExpressionCurve(0);
        assigned = source;
        const PhraseNoteEvent constructed(source);
        // The cast gives both list entries the same pointer type. One event is const and the other
        // is not, and the loop's list cannot be deduced from mixed types.
        for (const PhraseNoteEvent* copy : {static_cast<const PhraseNoteEvent*>(&assigned), &constructed}) {
            EXPECT_EQ(copy->articulation_id, 42) << c.name;
            // Holds for the sources with an expression curve as well, and for the assigned target
            // that had one before.
            EXPECT_EQ(copy->expression_curve, nullptr) << c.name;
            ASSERT_EQ(copy->curves != nullptr, c.copyHasSet) << c.name;
            if (!c.copyHasSet)
                continue;
            // Each event owns its set through a unique pointer, so the copy must have one of its
            // own. Editing the copy's curves then leaves the source alone.
            EXPECT_NE(copy->curves.get(), source.curves.get()) << c.name;
            ASSERT_EQ(copy->curves->Count(), 1) << c.name;
            EXPECT_EQ(copy->curves->ItemAt(0)->controller, 11) << c.name;
            EXPECT_EQ(copy->curves->ItemAt(0)->CountPoints(), 1) << c.name;
        }
        EXPECT_EQ(source.expression_curve != nullptr, c.withExpression) << c.name;
    }

    PhraseNoteEvent self(0, 1, 2, 3);
    addCurvePoint(self, 7);
    // A copy that cleared the target's curves before reading the source would destroy the set
    // here, as both are the same event. The unchanged pointer shows that nothing was rebuilt.
    MIDICCCurveSet* set = self.curves.get();
    self.CopyFrom(self);
    EXPECT_EQ(self.curves.get(), set) << "copying an event onto itself keeps it";
}

namespace {

// Every field but the curves.
std::vector<int64> fieldsOf(const PhraseNoteEvent& event)
{
    // Everything is brought to one integer type so that two events can be compared as lists. expr
    // is scaled by 1000, as 0.5 and 0.0 would otherwise both become 0, and the pointers are
    // compared as addresses. A field added to the event has to be added here too, or the copy test
    // will not notice it.
    return {event.start, event.offset, event.length, int64(event.expr * 1000), event.flags, event.note_rendered,
        event.note_source, event.note_index, event.steps, event.semi, event.oct, event.level, event.note_class,
        event.class_index, event.interval_degree, event.interval_accidental, event.lanes[0], event.lanes[1],
        event.articulation_bytes, event.articulation_id, event.articulation2_bytes, event.articulation2_id,
        event.controller_set, event.articulation_group, event.guitar_position,
        int64(reinterpret_cast<intptr_t>(event.overlap_group)), int64(reinterpret_cast<intptr_t>(event.owner))};
}

} // namespace

TEST(PhraseNoteEvent, ACopyHoldsEveryField)
{
    // The numbers run upwards without repeats, so two fields swapped by the copy would show as
    // well as one left out.
    PhraseNoteEvent source;
    source.start = 11;
    source.offset = 12;
    source.length = 13;
    source.expr = 0.5f;
    source.flags = 0x4015;
    source.note_rendered = 16;
    source.note_source = 17;
    source.note_index = 18;
    source.steps = 19;
    source.semi = 20;
    source.oct = 21;
    source.level = 22;
    source.note_class = 23;
    source.class_index = 24;
    source.interval_degree = 25;
    source.interval_accidental = 26;
    source.lanes[0] = 27;
    source.lanes[1] = 28;
    source.articulation_bytes = 29;
    source.articulation_id = 30;
    source.articulation2_bytes = 31;
    source.articulation2_id = 32;
    source.controller_set = 33;
    source.articulation_group = 34;
    source.guitar_position = 35;
    int group = 0;
    source.overlap_group = &group;
    // The address stands for an owner and is compared but not followed, so it need not point at a
    // real instance.
    source.owner = reinterpret_cast<PhraseInstance*>(&group);
    const std::vector<int64> fields = fieldsOf(source);
    const PhraseNoteEvent empty;
    const std::vector<int64> defaults = fieldsOf(empty);
    // Guards the test itself: a source field still at its default would compare equal even if the
    // copy skipped it.
    for (size_t i = 0; i < fields.size(); ++i)
        ASSERT_NE(fields[i], defaults[i]) << "field " << i << " is set";

    const PhraseNoteEvent constructed(source);
    PhraseNoteEvent assigned;
    assigned = source;
    EXPECT_EQ(fieldsOf(constructed), fields);
    EXPECT_EQ(fieldsOf(assigned), fields);
}

TEST(PhraseNoteEvent, MovesTakeBothCurvesAndKeepTheExpressionTie)
{
    PhraseNoteEvent source(0, 256, 60, 254);
    addCurvePoint(source, 7);
    // The point in this curve refers back to its event by address, so moving the event has to
    // redirect it.
    MIDICCCurve* expression = source.MakeExpressionCurve(3);
    MIDICCCurveSet* set = source.curves.get();

    PhraseNoteEvent moved(std::move(source));
    EXPECT_EQ(moved.curves.get(), set);
    EXPECT_EQ(moved.expression_curve.get(), expression);
    // Both pointers must be gone from the source, as the curves now have a single new owner.
    EXPECT_EQ(source.curves, nullptr);
    EXPECT_EQ(source.expression_curve, nullptr);
    // Without the redirect the point would still refer to the moved-from event, and would dangle
    // once that one is destroyed.
    EXPECT_EQ(expression->points[0].noteEvent, &moved);

    PhraseNoteEvent target;
    // Gives the target a set of its own, so the assignment has to replace one and not just fill an
    // empty place.
    addCurvePoint(target, 1);
    target = std::move(moved);
    EXPECT_EQ(target.curves.get(), set);
    EXPECT_EQ(target.expression_curve.get(), expression);
    EXPECT_EQ(expression->points[0].noteEvent, &target);
    EXPECT_EQ(target.level, 254);
}

TEST(PhraseNoteEvent, ExpressionCurveHoldsTheVelocity)
{
    struct Case {
        uint8 level;
        float value;
    };
    // The value is the level turned into a velocity and divided by 127. 64 is used as it is, while
    // 200 stands for velocity 100 and so gives 100/127, about 0.787. 255 gives the full 1.0.
    const std::vector<Case> cases = {
        {255, 1.0f}, {254, 100 / 127.0f}, {253, 76 / 127.0f}, {200, 100 / 127.0f}, {64, 64 / 127.0f}, {0, 0.0f}};
    for (const Case& c : cases) {
        PhraseNoteEvent event(0, 256, 60, c.level);
        MIDICCCurve* curve = event.MakeExpressionCurve(0x81);
        ASSERT_EQ(curve, event.expression_curve.get());
        // The controller is held in a signed byte, where 129 reads as -127, so it is cast back
        // before comparing.
        EXPECT_EQ(uint8(curve->controller), 129);
        EXPECT_EQ(curve->density, 192);
        EXPECT_EQ(curve->flags, 0x81);
        ASSERT_EQ(curve->CountPoints(), 1);
        EXPECT_EQ(curve->points[0].position, 0);
        EXPECT_FLOAT_EQ(curve->points[0].value, c.value) << int(c.level);
        EXPECT_EQ(curve->points[0].noteEvent, &event);

        // Asked again, the same curve is emptied and set anew.
        curve->InsertPoint(500, 0.1f, 1.0f, 0, false);
        event.level = 127;
        // The curve object is reused, so pointers to it stay valid across calls, but its points do
        // not: the one added at 500 is gone and the first is set from the new level.
        EXPECT_EQ(event.MakeExpressionCurve(2), curve);
        ASSERT_EQ(curve->CountPoints(), 1);
        EXPECT_FLOAT_EQ(curve->points[0].value, 1.0f);
        EXPECT_EQ(curve->flags, 2);
    }
}

TEST(PhraseNoteEvent, DescriptionTexts)
{
    BasicChord major("tmp");
    BasicChord minor;
    minor.SetTriad(0, true);
    // A chord that was never given any notes offers nothing to measure an interval against, so it
    // gives the same "#2" as having no chord.
    BasicChord unset;
    Scale cMajor;
    cMajor.SetMajor();
    struct Case {
        PhraseNoteEvent event;
        const BasicChord* chord;
        const char* text;
    };
    // Without chord notes an index from 0 to 11 is shown counted from one, so 11 gives "#12",
    // while 12 is printed as it stands with a sign, "#+12". From the top, -1 is "#TOP" and -3 is
    // "#TOP-2". Steps are Roman numerals up to 23 either way and digits from 24. Scale index 7
    // wraps to "I" in both this table's seven-note scale and its numerals. The last row shows the
    // chord flag winning over the absolute one.
    const std::vector<Case> cases = {
        {described(NOTE_CHORD, 2, 1, -1), nullptr, "#3+I-1 semi"},
        {described(NOTE_CHORD | NOTE_FROM_TOP, -1), nullptr, "#TOP"},
        {described(NOTE_CHORD | NOTE_FROM_TOP, -2), nullptr, "#TOP-1"},
        {described(NOTE_CHORD | NOTE_FROM_TOP, -3), nullptr, "#TOP-2"},
        {described(NOTE_CHORD, 0), nullptr, "#1"},
        {described(NOTE_CHORD, 11), nullptr, "#12"},
        {described(NOTE_CHORD, 12), nullptr, "#+12"},
        {described(NOTE_CHORD, -1), nullptr, "#-1"},
        {described(NOTE_CHORD, 12, 24), nullptr, "#+12+24 Steps"},
        {described(NOTE_CHORD, 0, 23), nullptr, "#1+XXIII"},
        {described(NOTE_CHORD, 0, -23), nullptr, "#1-XXIII"},
        {described(NOTE_CHORD, 0, -24), nullptr, "#1-24 Steps"},
        {described(NOTE_CHORD, 0, 0, 12), nullptr, "#1+12 semi"},
        {described(NOTE_CHORD, 1), &unset, "#2"},
        // Intervals against the chord's notes, from the top too.
        {described(NOTE_CHORD, 0), &major, "1"},
        {described(NOTE_CHORD, 1), &major, "3"},
        {described(NOTE_CHORD, 2), &major, "5"},
        {described(NOTE_CHORD, 1), &minor, "♭3"},
        {described(NOTE_CHORD | NOTE_FROM_TOP, -1), &major, "5"},
        {described(NOTE_CHORD | NOTE_FROM_TOP, -2), &major, "3"},
        {described(NOTE_CHORD | NOTE_FROM_TOP, -3), &minor, "1"},
        {described(NOTE_CHORD, 1, 2), &minor, "♭3+II"},
        {described(NOTE_SEMITONE, 5), nullptr, "Semitone(5)"},
        {described(NOTE_SCALE, 4), nullptr, "V"},
        {described(NOTE_SCALE, 7), nullptr, "I"},
        {described(NOTE_SCALE, 0, -2), nullptr, "I-II"},
        {described(NOTE_BASS, 3), nullptr, "Bass"},
        {described(NOTE_BASS, 0, 0, -2), &major, "Bass-2 semi"},
        {rendered(NOTE_ABSOLUTE, 60), nullptr, "C4"},
        {described(0, 3), &major, "Error"},
        {described(NOTE_CHORD | NOTE_ABSOLUTE, 1), &major, "3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(text(c.event.GetDescriptionText(&cMajor, c.chord)), c.text);
        char buffer[64];
        // The buffer version must agree with the string version. 64 bytes hold the longest text in
        // the table with its end mark.
        c.event.GetNoteText(buffer, sizeof buffer, &cMajor, c.chord);
        EXPECT_STREQ(buffer, c.text);
    }

    // Scale degrees are spelled in the scale in force.
    Scale dMajor;
    dMajor.SetMajor();
    // The numeral counts from the scale's own root, so index 3 is still "IV" after the root moves
    // to 2.
    dMajor.SetRoot(2);
    EXPECT_EQ(text(described(NOTE_SCALE, 3).GetDescriptionText(&dMajor, nullptr)), "IV");
}

TEST(PhraseNoteEvent, NoteTextStopsAtTheBufferOnAWholeCharacter)
{
    BasicChord minor;
    minor.SetTriad(0, true);
    // The whole text takes 13 bytes, three for the flat sign and ten for the rest, so with the end
    // mark it needs a size of 14.
    const PhraseNoteEvent flatThird = described(NOTE_CHORD, 1, 1, -1);
    ASSERT_EQ(text(flatThird.GetDescriptionText(nullptr, &minor)), "♭3+I-1 semi");
    struct Case {
        int32 size;
        const char* text;
    };
    // "♭" is three bytes long.
    const std::vector<Case> cases = {{1, ""}, {2, ""}, {3, ""}, {4, "♭"}, {5, "♭3"}, {7, "♭3+I"}, {13, "♭3+I-1 sem"}, {14, "♭3+I-1 semi"}};
    for (const Case& c : cases) {
        char buffer[32];
        // The filler makes a write past the given size visible, as the byte at that index has to
        // stay an x.
        std::memset(buffer, 'x', sizeof buffer);
        flatThird.GetNoteText(buffer, c.size, nullptr, &minor);
        EXPECT_STREQ(buffer, c.text) << c.size;
        EXPECT_EQ(buffer[c.size], 'x') << "nothing written past the size " << c.size;
    }
    char untouched = 'x';
    // With size 0 there is no room even for the end mark, so nothing may be written.
    flatThird.GetNoteText(&untouched, 0, nullptr, &minor);
    EXPECT_EQ(untouched, 'x');
}

TEST(PhraseNoteEvent, SameNoteGoesByTheKindOfThisEvent)
{
    struct Case {
        const char* name;
        PhraseNoteEvent a;
        PhraseNoteEvent b;
        bool same;
    };
    // Built by hand because described() does not take an octave.
    PhraseNoteEvent octaveUp = described(NOTE_CHORD, 1);
    octaveUp.oct = 1;
    // The kind of the left event decides which fields count. Chord notes compare index, steps,
    // semitones and octave, while absolute notes go by index, so differing steps do not matter
    // there. The right event may carry further kinds as long as it has the left one's. Without a
    // kind two events are not the same note, even when their fields agree.
    const std::vector<Case> cases = {
        {"chord and scale note", described(NOTE_CHORD, 2, 1, 1), described(NOTE_SCALE, 2, 1, 1), false},
        {"equal chord notes", described(NOTE_CHORD, 2, 1, 1), described(NOTE_CHORD, 2, 1, 1), true},
        {"chord notes a step apart", described(NOTE_CHORD, 2, 1), described(NOTE_CHORD, 2, 0), false},
        {"chord notes an octave apart", described(NOTE_CHORD, 1), octaveUp, false},
        {"equal scale notes", described(NOTE_SCALE, 3, 0, -1), described(NOTE_SCALE, 3, 0, -1), true},
        {"scale notes a semitone apart", described(NOTE_SCALE, 3), described(NOTE_SCALE, 3, 0, 1), false},
        {"basses", described(NOTE_BASS, 0), described(NOTE_BASS, 0), true},
        {"absolute notes with other offsets", described(NOTE_ABSOLUTE, 60, 2, 1), described(NOTE_ABSOLUTE, 60), true},
        {"other absolute notes", described(NOTE_ABSOLUTE, 60), described(NOTE_ABSOLUTE, 61), false},
        {"chord note against a chord and scale note", described(NOTE_CHORD, 1), described(NOTE_CHORD | NOTE_SCALE, 1),
            true},
        {"no kind", described(0, 1), described(0, 1), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a.IsSameNote(c.b), c.same) << c.name;
}

TEST(PhraseNoteEvent, HigherAndLower)
{
    struct Case {
        const char* name;
        PhraseNoteEvent a;
        PhraseNoteEvent b;
        bool higher;
        bool lower;
    };
    // A left event with a pitch in 0 to 127 compares pitches, whatever the kinds. Otherwise both
    // need the same kind, and the octave goes before the index: index 0 in octave 1 is above index
    // 2 in octave 0. The two answers are not opposites. Both hold for two basses, and neither
    // holds for equal pitches or for different kinds without a pitch, so do not derive one from
    // the other.
    const std::vector<Case> cases = {
        {"two bass notes", unrendered(NOTE_BASS, 0), unrendered(NOTE_BASS, 3), true, true},
        {"rendered pitches", rendered(NOTE_CHORD, 64), rendered(NOTE_SCALE, 60), true, false},
        {"equal rendered pitches", rendered(NOTE_CHORD, 64), rendered(NOTE_CHORD, 64), false, false},
        {"rendered against unrendered", rendered(NOTE_CHORD, 0), unrendered(NOTE_CHORD, 5), true, true},
        {"unrendered against rendered", unrendered(NOTE_CHORD, 5), rendered(NOTE_CHORD, 127), false, false},
        {"past 127 is not rendered", rendered(NOTE_CHORD, 128), rendered(NOTE_CHORD, 3), false, false},
        {"chord notes by octave first", unrendered(NOTE_CHORD, 0, 1), unrendered(NOTE_CHORD, 2, 0), true, false},
        {"chord notes below by octave", unrendered(NOTE_CHORD, 2, -1), unrendered(NOTE_CHORD, 0, 0), false, true},
        {"chord notes by index", unrendered(NOTE_CHORD, 1), unrendered(NOTE_CHORD, 2), false, true},
        {"scale notes by index", unrendered(NOTE_SCALE, 4), unrendered(NOTE_SCALE, 2), true, false},
        {"chord against scale note", unrendered(NOTE_CHORD, 4), unrendered(NOTE_SCALE, 2), false, false},
        {"bass against chord note", unrendered(NOTE_BASS, 0), unrendered(NOTE_CHORD, 2), false, false},
        {"absolute notes", unrendered(NOTE_ABSOLUTE, 70), unrendered(NOTE_ABSOLUTE, 60), true, false},
        {"absolute against chord note", unrendered(NOTE_ABSOLUTE, 70), unrendered(NOTE_CHORD, 60), false, false},
        {"no kind", unrendered(0, 70), unrendered(0, 60), false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.IsHigherThan(c.b), c.higher) << c.name;
        EXPECT_EQ(c.a.IsLowerThan(c.b), c.lower) << c.name;
    }
}

TEST(PhraseNoteEvent, CompareOrdersByStartThenDescription)
{
    auto event = [](int32 start, int32 index, int32 steps, int32 semi, int32 octave) {
        PhraseNoteEvent e = described(NOTE_CHORD, index, steps, semi);
        e.start = start;
        e.oct = int8(octave);
        return e;
    };
    struct Case {
        const char* name;
        PhraseNoteEvent a;
        PhraseNoteEvent b;
        int32 order;
    };
    // The keys are taken in turn: start, index, steps, semitones, octave. All are signed, so start
    // -5 comes after -10 and no steps after -1. Semitones count when neither event has steps. With
    // one step each, semitones 5 and -5 compare equal, and the octave then decides. The result is
    // exactly -1, 0 or 1 in these cases, not a difference.
    const std::vector<Case> cases = {
        {"earlier start", event(0, 5, 0, 0, 0), event(10, 0, 0, 0, 0), -1},
        {"later start", event(-5, 0, 0, 0, 0), event(-10, 5, 0, 0, 0), 1},
        {"smaller index", event(0, -1, 3, 0, 0), event(0, 0, 0, 0, 0), -1},
        {"no steps against 2 steps", event(0, 1, 0, 0, 0), event(0, 1, 2, 0, 0), -1},
        {"no steps against -1 steps", event(0, 1, 0, 0, 0), event(0, 1, -1, 0, 0), 1},
        {"2 steps against none", event(0, 1, 2, 0, 0), event(0, 1, 0, 0, 0), 1},
        {"-1 steps against none", event(0, 1, -1, 0, 0), event(0, 1, 0, 0, 0), -1},
        {"fewer steps", event(0, 1, 1, 5, 0), event(0, 1, 2, -5, 0), -1},
        {"semitones without steps", event(0, 1, 0, -1, 0), event(0, 1, 0, 0, 0), -1},
        {"semitones beside equal steps are not compared", event(0, 1, 1, 5, 0), event(0, 1, 1, -5, 0), 0},
        {"octave last", event(0, 1, 1, 0, 2), event(0, 1, 1, 0, 1), 1},
        {"all equal", event(7, 1, 0, 1, 1), event(7, 1, 0, 1, 1), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a.Compare(c.b), c.order) << c.name;
}

TEST(PhraseNoteEvent, AccentCodesBecomeVelocities)
{
    // Codes up to 127 are velocities already. Above that, 253 gives 76 and 255 gives 127, while
    // the other codes tried, from 128 to 254, give 100.
    const std::vector<std::pair<uint8, uint8>> cases = {
        {200, 100}, {100, 100}, {255, 127}, {254, 100}, {253, 76}, {252, 100}, {128, 100}, {127, 127}, {0, 0}, {1, 1}};
    for (const auto& [code, velocity] : cases)
        EXPECT_EQ(AccentToVelocity(code), velocity) << int(code);
}

TEST(PhraseNoteEvent, DescribeNoteAgainstChordAndScale)
{
    Scale cMajor;
    cMajor.SetMajor();
    BasicChord triad("tmp");
    // The absolute notes are worked out first and the voicing is replaced afterwards, so the chord
    // is still C, E and G while it sounds 48, 62, 64 and 67.
    triad.UpdateAbsoluteNotes(&cMajor);
    // A voicing that also sounds a D, which is no note of the chord itself.
    triad.renderedCount = 4;
    const int16 voiced[] = {48, 62, 64, 67};
    std::memcpy(triad.renderedNotes, voiced, sizeof voiced);
    struct Case {
        const char* name;
        uint32 flags;
        int32 note;
        const BasicChord* chord;
        uint8 noteClass;
        uint8 index;
        uint8 degree;
        uint8 accidental;
    };
    // Chord notes match in any octave: 36 is a C and gives index 0, degree 1. 62 is in the voicing
    // but not in the chord, so it gets class 2 and nothing else. A scale event skips the chord, so
    // 64 becomes scale index 2. Outside both, the index is the note's low byte: 66 stays 66, and
    // -1000 becomes 0x18, as -1000 + 1024 is 24.
    const std::vector<Case> cases = {
        {"chord note", NOTE_CHORD, 64, &triad, 2, 1, 3, 0},
        {"chord root octaves down", NOTE_CHORD, 36, &triad, 2, 0, 1, 0},
        {"voiced, not a chord note", NOTE_CHORD, 62, &triad, 2, 9, 9, 9},
        {"a chord's pitch on a scale note", NOTE_SCALE, 64, &triad, 1, 2, 9, 9},
        {"scale note", NOTE_CHORD, 65, &triad, 1, 3, 9, 9},
        {"scale note without chord", NOTE_CHORD, 71, nullptr, 1, 6, 9, 9},
        {"out of scale", NOTE_ABSOLUTE, 66, &triad, 0, 66, 9, 9},
        {"no note", NOTE_CHORD, -1000, &triad, 0, 0x18, 9, 9},
    };
    for (const Case& c : cases) {
        // One event described alone, one through the table a list's render makes once.
        for (const bool byTable : {false, true}) {
            PhraseNoteEvent event = rendered(c.flags, c.note);
            // The 9 marks a field as untouched, since no case expects it as a result. Where the
            // table lists 9, DescribeNote has to leave the earlier value in place.
            event.class_index = 9;
            event.interval_degree = 9;
            event.interval_accidental = 9;
            if (byTable)
                event.DescribeNote(NoteClassTable(c.chord, &cMajor));
            else
                event.DescribeNote(c.chord, &cMajor);
            EXPECT_EQ(event.note_class, c.noteClass) << c.name << (byTable ? " by table" : "");
            EXPECT_EQ(event.class_index, c.index) << c.name << (byTable ? " by table" : "");
            EXPECT_EQ(event.interval_degree, c.degree) << c.name << (byTable ? " by table" : "");
            EXPECT_EQ(event.interval_accidental, c.accidental) << c.name << (byTable ? " by table" : "");
        }
    }

    BasicChord minor;
    minor.SetTriad(0, true);
    minor.UpdateAbsoluteNotes(&cMajor);
    // Note 63 lies three semitones above a C, the minor third. Its degree is 3 and its accidental
    // is 255, which is -1 in a byte and means one semitone flat.
    PhraseNoteEvent third = rendered(NOTE_CHORD, 63);
    third.DescribeNote(&minor, &cMajor);
    EXPECT_EQ(third.note_class, 2);
    EXPECT_EQ(third.interval_degree, 3);
    EXPECT_EQ(third.interval_accidental, 255);

    PhraseNoteEvent alone = rendered(NOTE_SCALE, 64);
    // Without a chord or a scale there is nothing to match, so the pitch itself becomes the index,
    // as for a note outside the scale.
    alone.DescribeNote(nullptr, nullptr);
    EXPECT_EQ(alone.note_class, 0);
    EXPECT_EQ(alone.class_index, 64);
}

TEST(PhraseNoteEvent, DescribingByTableGivesWhatTheChordAndScaleGive)
{
    // The fixed seed makes a run repeatable, so the round and note named in a failure can be found
    // again.
    std::mt19937 random(101);
    for (int32 round = 0; round < 400; ++round) {
        Scale scale;
        scale.SetMajorOrMinor(int32(random() % 12), random() % 2 == 0);
        BasicChord chord;
        chord.SetTriad(int32(random() % 12), random() % 2 == 0);
        chord.UpdateAbsoluteNotes(&scale);
        if (round % 2 == 1) {
            // A voicing sounding notes of its own, some of them no note of the chord.
            chord.renderedCount = 1 + int32(random() % 6);
            // The pitches lie between 24 and 95 and may repeat, so the table also has to cope with
            // doubled notes in a voicing.
            for (int32 r = 0; r < chord.renderedCount; ++r)
                chord.renderedNotes[r] = int16(24 + random() % 72);
        }
        // The divisors 7 and 11 let the missing chord and the missing scale fall in different
        // rounds as well as together: round 38 leaves 3 and 5, so it has neither.
        const bool withChord = round % 7 != 3;
        const bool withScale = round % 11 != 5;
        const BasicChord* chordGiven = withChord ? &chord : nullptr;
        const Scale* scaleGiven = withScale ? &scale : nullptr;
        const NoteClassTable table(chordGiven, scaleGiven);
        // Starts below the -1000 mark and ends above 127, so pitches outside the valid range go
        // through both ways too. The random stride of 1 to 3 changes which notes each round
        // visits.
        for (int32 note = -1010; note <= 200; note += 1 + int32(random() % 3)) {
            const uint32 flags = random() % 3 == 0 ? NOTE_ABSOLUTE : NOTE_CHORD | (random() % 2 == 0 ? NOTE_FROM_TOP : 0);
            PhraseNoteEvent alone = rendered(flags, note);
            // Random leftovers make a skipped field visible: if one way writes it and the other
            // leaves it, the values will most likely differ.
            alone.class_index = uint8(random());
            alone.interval_degree = uint8(random());
            alone.interval_accidental = uint8(random());
            // Copied before either event is described, so both start from the same leftovers.
            PhraseNoteEvent byTable = alone;
            alone.DescribeNote(chordGiven, scaleGiven);
            byTable.DescribeNote(table);
            const std::string where = "round " + std::to_string(round) + " note " + std::to_string(note);
            ASSERT_EQ(byTable.note_class, alone.note_class) << where;
            ASSERT_EQ(byTable.class_index, alone.class_index) << where;
            ASSERT_EQ(byTable.interval_degree, alone.interval_degree) << where;
            ASSERT_EQ(byTable.interval_accidental, alone.interval_accidental) << where;
        }
    }
}

TEST(PhraseNoteEvent, NormalizeScaleDegree)
{
    struct Case {
        const char* name;
        uint32 flags;
        int32 count;
        int32 index;
        int32 octave;
        int32 newIndex;
        int32 newOctave;
    };
    // The index is brought into 0 to count - 1 and each whole scale moves the octave by one,
    // rounding down for negatives. Index -15 in seven notes is three scales below 6, so octave 1
    // becomes -2. The octave wraps as a signed byte: 127 + 2 gives -127. Counts below 1 or above
    // 127 change nothing, and neither does an event that is no scale note.
    const std::vector<Case> cases = {
        {"inside", NOTE_SCALE, 7, 3, 0, 3, 0},
        {"one scale up", NOTE_SCALE, 7, 9, 0, 2, 1},
        {"exactly the count", NOTE_SCALE, 7, 7, 2, 0, 3},
        {"below", NOTE_SCALE, 7, -1, 0, 6, -1},
        {"three scales below", NOTE_SCALE, 7, -15, 1, 6, -2},
        {"largest byte", NOTE_SCALE, 7, 127, 0, 1, 18},
        {"count 127", NOTE_SCALE, 127, -128, 0, 126, -2},
        {"count 1", NOTE_SCALE, 1, 5, 0, 0, 5},
        {"octave wraps as a byte", NOTE_SCALE, 7, 14, 127, 0, -127},
        {"count 0", NOTE_SCALE, 0, 9, 0, 9, 0},
        {"negative count", NOTE_SCALE, -7, -9, 0, -9, 0},
        {"count 200", NOTE_SCALE, 200, 100, 0, 100, 0},
        {"count 128", NOTE_SCALE, 128, -3, 0, -3, 0},
        {"chord note", NOTE_CHORD, 7, 9, 0, 9, 0},
    };
    for (const Case& c : cases) {
        PhraseNoteEvent event = described(c.flags, c.index);
        event.oct = int8(c.octave);
        event.NormalizeScaleDegree(c.count);
        EXPECT_EQ(event.note_index, c.newIndex) << c.name;
        EXPECT_EQ(event.oct, c.newOctave) << c.name;
    }
}

TEST(PhraseNoteEvent, NoteLabels)
{
    struct Case {
        uint8 noteClass, index, degree, accidental;
        const char* text;
    };
    // Each class reads other arguments. Class 0 names the pitch in the index without its octave,
    // so 61 is C♯. Class 1 counts the degree from zero, so 4 is "V", and writes a flat as a plain
    // letter b. Class 2 counts it from one, uses the musical signs and shows an unaltered 1 as
    // "R". An unknown class gives an empty text.
    const std::vector<Case> cases = {
        {0, 61, 0, 0, "C♯"},
        {0, 69, 0, 0, "A"},
        {1, 0, 4, 0, "V"},
        {1, 0, 2, 255, "bIII"},
        {2, 0, 3, 255, "♭3"},
        {2, 0, 1, 0, "R"},
        {2, 0, 5, 1, "♯5"},
        {3, 1, 2, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(text(FormatNoteLabel(c.noteClass, c.index, c.degree, c.accidental)), c.text) << int(c.noteClass);
}

TEST(NoteOnOffEvent, Dump)
{
    struct Case {
        uint8 kind;
        const char* text;
    };
    // The last kind stands for the rest: a value that is not one of the three named ones is shown
    // as "OTHER".
    const std::vector<Case> cases = {{0x90, "NOTE ON"}, {0x80, "NOTE OFF"}, {0xB0, "CTRL"}, {0xE0, "OTHER"}};
    for (const Case& c : cases) {
        NoteOnOffEvent event;
        event.kind = c.kind;
        event.channel = 9;
        event.note = 38;
        event.expression = 100;
        // The dump shows beats as a decimal number with 256 units to the beat, so 384 reads 1.500.
        event.beat = 384;
        // Both times are too large for 32 bits, so a dump that narrowed them would print other
        // digits.
        event.time = 1234567890123;
        event.end_time = 1234567990123;
        EXPECT_EQ(text(event.Dump()), std::string("NoteOnOffEvent: beat=1.500, kind=") + c.text
                + ", channel=9, note=38, expression=100, time=1234567890123, end_time=1234567990123");
    }
}

} // namespace
