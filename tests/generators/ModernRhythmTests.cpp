// "Modern Rhythm", "Modern Rhythm Patterns" and "Modern Irregular Rhythm".
#include <gtest/gtest.h>

#include <set>

#include "music/generators/bodies/GridRhythmGenerators.h"
#include "RhythmPhrase.h"

namespace {

enum ModernSlot { kDivide = 0, kLeadIn = 1, kRemove16th = 2, kComplexity = 3 };
// A group of three sixteenths is 192 ticks long. kOneTwo splits it into 64 + 128, kTwoOne into 128
// + 64, and kNoDivide leaves it whole.
enum Divide { kNoDivide = 0, kOneTwo = 1, kTwoOne = 2, kRandomly = 3, kRandomlyForEach = 4 };

std::vector<RhythmNote> modern(int32 length, int32 divide, int32 leadIns, int32 remove, int32 complexity, uint64 seed = 1)
{
    // Each call builds its own phrase, so parameters and notes do not carry over from one call to
    // the next. The seed goes into slot 0, beside the divide value.
    RhythmPhrase phrase(InitializeModernRhythm, length);
    phrase.Set(kDivide, float(divide)).Set(kLeadIn, float(leadIns)).Set(kRemove16th, float(remove));
    phrase.Set(kComplexity, float(complexity)).Seed(0, seed);
    return phrase.Notes();
}

std::vector<int32> lengthsOf(const std::vector<RhythmNote>& notes)
{
    std::vector<int32> lengths;
    for (const RhythmNote& note : notes)
        lengths.push_back(note.length);
    return lengths;
}

// kCycle chooses the repeating length, 1024 ticks for 0 and 2048 for 1. With kNotes at 1 each note
// of the first cycle lasts 64 ticks, at 0 it lasts 64 or 96.
enum PatternSlot { kCycle = 0, kNotes = 1 };

std::vector<RhythmNote> patterns(int32 length, int32 complexity, int32 notes, uint64 seed)
{
    RhythmPhrase phrase(InitializeModernRhythmPatterns, length);
    phrase.Set(kCycle, float(complexity)).Set(kNotes, float(notes)).Seed(0, seed);
    return phrase.Notes();
}

enum IrregularSlot { kDivision = 0, kDivUsed = 1, kLongNote = 2, kLongLength = 3, kLengths = 4 };
enum LongNote { kNoLong = 0, kBeginning = 1, kMiddle = 2, kEnd = 3 };
// Values from 3 up to kAtMostEight limit a note to (value - 2) sixteenths: 3 allows 64 ticks, 6
// allows 256 and 10 allows 512.
enum Lengths { kRandomSetting = 0, kRandomForEach = 1, kUntilNext = 2, kAtMostEight = 10 };

// The defaults describe a plain sequence without a long note, so a test sets only what it is
// about. Division 1 means a unit of 32 << 1 = 64 ticks, and longLength counts sixteenths, so 8
// stands for 512 ticks.
struct Irregular {
    int32 division = 1;
    int32 divUsed = 30;
    int32 longNote = kNoLong;
    int32 longLength = 8;
    int32 lengths = kUntilNext;
};

std::vector<RhythmNote> irregular(int32 length, const Irregular& options, uint64 seed)
{
    RhythmPhrase phrase(InitializeModernIrregularRhythm, length);
    phrase.Set(kDivision, float(options.division)).Set(kDivUsed, float(options.divUsed));
    phrase.Set(kLongNote, float(options.longNote)).Set(kLongLength, float(options.longLength));
    phrase.Set(kLengths, float(options.lengths)).Seed(0, seed);
    return phrase.Notes();
}

} // namespace

TEST(ModernRhythm, DivisionsAndLeadIns)
{
    // starts and lengths are parallel lists, compared separately so that a failure shows which of
    // the two went wrong.
    struct Case {
        const char* name;
        int32 length;
        int32 divide;
        int32 leadIns;
        int32 remove;
        std::vector<int32> starts;
        std::vector<int32> lengths;
    };
    // Lead-ins are notes of 128 placed before the groups of 192. In "1-2", five groups reach 960
    // and one sixteenth remains, giving 5 * 2 + 1 = 11 notes. In "no division", one lead-in and
    // four groups reach 128 + 768 = 896, and the last note fills the remaining 128. With
    // sixteenths removed, the 128-tick notes keep their starts at 64, 256 and so on, leaving gaps.
    const Case cases[] = {
        {"1-2", 1024, kOneTwo, 0, 0, {0, 64, 192, 256, 384, 448, 576, 640, 768, 832, 960},
            {64, 128, 64, 128, 64, 128, 64, 128, 64, 128, 64}},
        // The last two sixteenths merge: eleven groups become ten.
        {"2-1", 1024, kTwoOne, 0, 0, {0, 128, 192, 320, 384, 512, 576, 704, 768, 896},
            {128, 64, 128, 64, 128, 64, 128, 64, 128, 128}},
        {"two lead-ins", 1024, kOneTwo, 2, 0, {0, 128, 256, 320, 448, 512, 640, 704, 832, 896},
            {128, 128, 64, 128, 64, 128, 64, 128, 64, 128}},
        {"no division", 1024, kNoDivide, 1, 0, {0, 128, 320, 512, 704, 896}, {128, 192, 192, 192, 192, 128}},
        {"remove sixteenths keeps their time", 1024, kOneTwo, 0, 1, {64, 256, 448, 640, 832},
            {128, 128, 128, 128, 128}},
        // Off the quarter grid the last group repeats; the last note reaches past the length.
        {"length off the quarters", 1100, kOneTwo, 0, 0, {0, 64, 192, 256, 384, 448, 576, 640, 768, 832, 960, 1024, 1088},
            {64, 128, 64, 128, 64, 128, 64, 128, 64, 128, 64, 64, 64}},
        {"256 with two lead-ins", 256, kOneTwo, 2, 0, {0, 128}, {128, 128}},
        {"under a quarter without lead-ins", 200, kOneTwo, 0, 0, {}, {}},
        {"no length", 0, kOneTwo, 2, 0, {}, {}},
    };
    for (const Case& c : cases) {
        // Complexity stays 0 and the seed is the default, so these rows depend on the division,
        // lead-in and removal settings alone.
        const std::vector<RhythmNote> notes = modern(c.length, c.divide, c.leadIns, c.remove, 0);
        EXPECT_EQ(StartsOf(notes), c.starts) << c.name;
        EXPECT_EQ(lengthsOf(notes), c.lengths) << c.name;
    }
}

TEST(ModernRhythm, OverSeedsEveryNoteIsOnTheSixteenthGrid)
{
    std::set<std::vector<RhythmNote>> variants;
    // kNoDivide is left out here because its undivided groups of 192 would fail the length check;
    // it has its own loop at the end.
    for (int32 divide = kOneTwo; divide <= kRandomlyForEach; divide++) {
        for (int32 complexity = 0; complexity <= 2; complexity++) {
            for (uint64 seed = 1; seed <= 30; seed++) {
                // The lengths are whole quarters: seed 16 gives 256, seed 1 gives 512 and seed 15
                // gives 4096.
                const int32 length = 256 * (1 + int32(seed % 16));
                const std::vector<RhythmNote> notes = modern(length, divide, 3, 0, complexity, seed);
                int32 end = 0;
                for (const RhythmNote& note : notes) {
                    EXPECT_EQ(note.start % 64, 0);
                    EXPECT_TRUE(note.length == 64 || note.length == 128) << note.length;
                    // end begins at 0, so this also requires the first note to start the phrase.
                    // It holds only because no sixteenths are removed in these runs.
                    EXPECT_EQ(note.start, end) << "groups lie end to end";
                    end = note.start + note.length;
                }
                // The last note may reach past the phrase, but the notes may not stop short of it.
                EXPECT_GE(end, length);
                variants.insert(notes);
            }
        }
    }
    // There are only sixteen different lengths, so one list per length could not exceed 20. The
    // other options or the seed have to change the result as well.
    EXPECT_GT(variants.size(), 20u);
    // Undivided groups of three are 192 long.
    for (uint64 seed = 1; seed <= 30; seed++) {
        for (const RhythmNote& note : modern(2048, kNoDivide, 3, 0, 2, seed))
            EXPECT_TRUE(note.length == 64 || note.length == 128 || note.length == 192) << note.length;
    }
}

TEST(ModernRhythm, TheSameSeedRepeats)
{
    // kRandomlyForEach together with complexity 2 leaves much to chance, and the two lists come
    // from separately built phrases, so only the seed can make them agree.
    EXPECT_EQ(modern(4096, kRandomlyForEach, 3, 0, 2, 17), modern(4096, kRandomlyForEach, 3, 0, 2, 17));
}

TEST(ModernRhythmPatterns, TheFirstCycleRepeats)
{
    for (int32 complexity : {0, 1}) {
        const int32 cycle = complexity == 1 ? 2048 : 1024;
        for (int32 notes : {0, 1}) {
            for (uint64 seed = 1; seed <= 25; seed++) {
                const std::vector<RhythmNote> all = patterns(4 * cycle, complexity, notes, seed);
                std::vector<RhythmNote> first;
                for (const RhythmNote& note : all) {
                    // A note belongs to the first cycle by its start. The lists made from it below
                    // therefore keep full lengths, even for a note near the cycle's end.
                    if (note.start < cycle)
                        first.push_back(note);
                }
                // Without this check an empty result would equal an empty expectation, and the
                // comparison would prove nothing.
                ASSERT_FALSE(first.empty());
                std::vector<RhythmNote> expected;
                for (int32 repeat = 0; repeat < 4; repeat++) {
                    for (const RhythmNote& note : first)
                        expected.push_back({note.start + repeat * cycle, note.length});
                }
                EXPECT_EQ(all, expected) << "seed " << seed;
                for (const RhythmNote& note : first) {
                    EXPECT_EQ(note.start % 64, 0);
                    if (notes == 1) {
                        EXPECT_EQ(note.length, 64);
                    } else {
                        EXPECT_TRUE(note.length == 64 || note.length == 96);
                    }
                }
                // A length under the cycle keeps the whole first cycle.
                EXPECT_EQ(patterns(512, complexity, notes, seed), first) << "seed " << seed;
            }
        }
    }
}

TEST(ModernRhythmPatterns, LaterCyclesAreCutAtTheLength)
{
    const std::vector<RhythmNote> first = patterns(1024, 0, 0, 4);
    const std::vector<RhythmNote> notes = patterns(1500, 0, 0, 4);
    std::vector<RhythmNote> expected = first;
    for (const RhythmNote& note : first) {
        // The second cycle has room for starts below 1500 - 1024 = 476. A note at 448 returns at
        // 1472 with its full length, while one at 512 would land on 1536 and is dropped.
        if (note.start + 1024 < 1500)
            expected.push_back({note.start + 1024, note.length});
    }
    EXPECT_EQ(notes, expected);
}

TEST(ModernIrregularRhythm, DivisionsUsed)
{
    // divused 0 uses the division alone; divused 1 likewise; "Until next note" makes them
    // contiguous.
    for (int32 divUsed : {0, 1}) {
        for (int32 division = 0; division <= 3; division++) {
            Irregular options;
            options.division = division;
            options.divUsed = divUsed;
            // Divisions 0 to 3 give units of 32, 64, 128 and 256 ticks, which means 32, 16, 8 and
            // 4 notes in 1024 ticks.
            const int32 unit = 32 << division;
            const std::vector<RhythmNote> notes = irregular(1024, options, 5);
            ASSERT_EQ(notes.size(), size_t(1024 / unit));
            for (size_t i = 0; i < notes.size(); i++)
                EXPECT_EQ(notes[i], (RhythmNote{int32(i) * unit, unit}));
        }
    }
}

TEST(ModernIrregularRhythm, LongNotes)
{
    Irregular options;
    options.divUsed = 1;
    // Twenty sixteenths are 20 * 64 = 1280 ticks, the length looked for in the first two parts.
    options.longLength = 20;
    // Beginning: the first gap is the long note.
    options.longNote = kBeginning;
    std::vector<RhythmNote> notes = irregular(2048, options, 3);
    ASSERT_GE(notes.size(), 2u);
    EXPECT_EQ(notes[0], (RhythmNote{0, 1280}));
    // Middle: one long note after the first.
    for (uint64 seed = 1; seed <= 20; seed++) {
        options.longNote = kMiddle;
        notes = irregular(4096, options, seed);
        ASSERT_GE(notes.size(), 2u);
        // divUsed 1 leaves only the default division, so an ordinary note is 64 ticks long. The
        // long note can thus be told from the others by its length, and the first note must be an
        // ordinary one.
        EXPECT_EQ(notes[0].length, 64);
        int32 longOnes = 0;
        for (const RhythmNote& note : notes)
            longOnes += note.length == 1280 ? 1 : 0;
        EXPECT_EQ(longOnes, 1) << seed;
    }
    // End: the long note closes a sequence that fits the length.
    options.longNote = kEnd;
    options.longLength = 4;
    notes = irregular(1024, options, 3);
    ASSERT_FALSE(notes.empty());
    // Four sixteenths are 256 ticks, so the last note has to start at 768 to end exactly with the
    // phrase.
    EXPECT_EQ(notes.back().start + 256, 1024);
    // A long note above the length leaves nothing.
    options.longLength = 40;
    // Forty sixteenths are 2560 ticks, more than the phrase's 1024. longNote is still kEnd here,
    // and the result is empty, without even the ordinary notes.
    EXPECT_TRUE(irregular(1024, options, 3).empty());
}

TEST(ModernIrregularRhythm, NoteLengthRules)
{
    for (uint64 seed = 1; seed <= 30; seed++) {
        // The casts give the braced list one element type, which a range-based for needs to deduce
        // it; enumerators mixed with plain integers would not compile.
        for (int32 rule : {int32(kRandomSetting), int32(kRandomForEach), int32(kUntilNext), 3, 6, int32(kAtMostEight)}) {
            Irregular options;
            options.divUsed = 0xFF;
            options.lengths = rule;
            const int32 length = 512 + 128 * int32(seed);
            const std::vector<RhythmNote> notes = irregular(length, options, seed);
            ASSERT_FALSE(notes.empty());
            for (size_t i = 0; i < notes.size(); i++) {
                // The last note has no successor, so the end of the phrase is its limit.
                const int32 next = i + 1 < notes.size() ? notes[i + 1].start : length;
                EXPECT_EQ(notes[i].start % 64, 0);
                EXPECT_GT(notes[i].length, 0) << "rule " << rule << " seed " << seed;
                // Notes may leave gaps but must not overlap the next start or run past the phrase.
                // Only kUntilNext has to close the gap completely, as the next check asks.
                EXPECT_LE(notes[i].start + notes[i].length, next) << "rule " << rule << " seed " << seed;
                if (rule == kUntilNext) {
                    EXPECT_EQ(notes[i].start + notes[i].length, next);
                }
                if (rule >= 3) {
                    EXPECT_LE(notes[i].length, (rule - 2) * 64);
                }
            }
        }
    }
}

TEST(ModernIrregularRhythm, NoLengthGivesAnEmptyList)
{
    // Each placement of the long note is tried, because even a single note of 512 ticks must not
    // appear in a phrase of length zero.
    for (int32 longNote = kNoLong; longNote <= kEnd; longNote++) {
        Irregular options;
        options.longNote = longNote;
        EXPECT_TRUE(irregular(0, options, 2).empty());
    }
}

// Every rhythm generator here over seeds, lengths and signatures: events sorted, of positive
// length, starting inside the phrase (the patterns' first cycle aside).
TEST(GridRhythmGenerators, OverSeedsLengthsAndSignatures)
{
    struct Generator {
        const char* name;
        // Each entry holds the function that defines a generator's parameters, so one loop can
        // drive them all through RhythmPhrase.
        void (*define)(PhraseDef*);
    };
    const Generator generators[] = {{"Simple Divisions", InitializeSimpleDivisions},
        {"Toggle Divisions", InitializeToggleDivisions}, {"Retro Rhythm", InitializeRetroRhythm},
        {"Euclidean Rhythm", InitializeEuclideanRhythm}, {"Smooth Rhythm", InitializeSmoothRhythm},
        {"Modern Rhythm", InitializeModernRhythm}, {"Modern Rhythm Patterns", InitializeModernRhythmPatterns},
        {"Modern Irregular Rhythm", InitializeModernIrregularRhythm}};
    const HarmonyContext signatures[] = {HarmonyInSignature(3, 4), HarmonyInSignature(4, 4), HarmonyInSignature(6, 8)};
    for (const Generator& generator : generators) {
        // string_view compares the characters, where comparing the two char pointers would depend
        // on where the literals are stored.
        const bool patterns = std::string_view(generator.name) == "Modern Rhythm Patterns";
        for (uint64 seed = 1; seed <= 12; seed++) {
            for (int32 length : {256, 300, 1000, 3072, 8192}) {
                for (const HarmonyContext& harmony : signatures) {
                    RhythmPhrase phrase(generator.define, length);
                    // This state is separate from the phrase's own seed and is set again for each
                    // signature. The three signatures therefore see identical settings, and only
                    // the harmony differs between them.
                    rnd_context options{seed, seed * 31};
                    for (int32 slot = 0; slot < phrase.Generator().CountParams(); slot++) {
                        const PhraseController::Param& param = phrase.Generator().params[slot];
                        // The value is placed between the slot's own minimum and maximum and is
                        // not rounded, so generators also receive fractions in slots that hold
                        // choices.
                        phrase.Set(slot, param.minValue + (param.maxValue - param.minValue) * float(RandomDouble(&options)));
                    }
                    phrase.Seed(0, seed);
                    const PhraseNoteList& rhythm = phrase.Run(&harmony);
                    EXPECT_EQ(rhythm.len, length) << generator.name;
                    int32 previous = 0;
                    for (const PhraseNoteEvent& event : rhythm.events) {
                        // Equal starts are allowed; only a step backwards fails.
                        EXPECT_GE(event.start, previous) << generator.name << " seed " << seed;
                        EXPECT_GT(event.length, 0) << generator.name << " seed " << seed;
                        EXPECT_GE(event.start, 0);
                        // The patterns generator keeps its whole first cycle even in a shorter
                        // phrase. That cycle can be 2048 ticks long, so a phrase of 300 may hold
                        // later starts, and the limit applies only from 2048 on.
                        if (!patterns || event.start >= 2048) {
                            EXPECT_LT(event.start, length) << generator.name << " seed " << seed;
                        }
                        previous = event.start;
                    }
                }
            }
        }
    }
}
