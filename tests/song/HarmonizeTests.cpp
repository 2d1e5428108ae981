// The two harmonisers of melody sections: the degree rules with scripted draws, the degrees
// that follow a degree, the ranking of database chords, voicing, and properties over melodies
// made from fixed seeds.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/RandomNumbers.h"
#include "music/chords/ChordTypeLibrary.h"
#include "tests/chords/ChordTypeTestLibrary.h"
#include "tests/song/HarmonyFixtures.h"

namespace {

// What a chord sounds: its root's pitch class and its pitch-class mask, resolved through the
// scale; "-" without notes.
std::string soundOf(const BasicChord& chord, const Scale& scale)
{
    if (chord.noteCount == 0)
        return "-";
    // The chord is resolved on a copy, so the section's own chord stays as the harmoniser left it.
    BasicChord copy(chord);
    BasicChord absolute;
    copy.MakeAbsolute(&scale, &absolute);
    char text[32];
    // The mask has C as its highest bit, so C major reads "0:890": 800 for C, 080 for E and 010
    // for G. Octaves and voicing are left out, and "IIm" and "Dm" give the same text in C major.
    std::snprintf(text, sizeof text, "%d:%03X", PitchClassOf(absolute.GetRoot()), absolute.GetPitchClassMask());
    return text;
}

// A name as the harmonisers make it; "+7" asks for the scale's seventh on top.
std::string soundOfName(const std::string& name, const Scale& scale)
{
    if (name == "-")
        return name;
    // The size check keeps a bare "+7" from being cut down to an empty chord name. "V+7" is split
    // into "V" and a seventh taken from the scale, which is F in C major.
    const bool seventh = name.size() > 2 && name.compare(name.size() - 2, 2, "+7") == 0;
    BasicChord chord(seventh ? name.substr(0, name.size() - 2).c_str() : name.c_str());
    if (seventh)
        chord.SetExtension(7, true, &scale);
    return soundOf(chord, scale);
}

std::vector<std::string> soundsOf(const SectionList& list, const Scale& scale)
{
    // One entry per section, "-" included, so a chord that is missing or out of place shows at its
    // own index.
    std::vector<std::string> sounds;
    for (const note_section_harm* section : list.sections)
        sounds.push_back(soundOf(section->chord, scale));
    return sounds;
}

// Expected names go through the same conversion as the harmonised chords. The tables can therefore
// use degree names or note names, whichever is easier to read.
std::vector<std::string> soundsOfNames(const std::vector<std::string>& names, const Scale& scale)
{
    std::vector<std::string> sounds;
    for (const std::string& name : names)
        sounds.push_back(soundOfName(name, scale));
    return sounds;
}

TEST(HarmonizeByRules, DegreeRulesWithScriptedDraws)
{
    struct Case {
        const char* what;
        const char* scale;
        std::vector<std::vector<int32>> bars;
        int32 options;
        int32 variation;
        int32 sevenths;
        std::vector<double> draws;
        std::vector<std::string> chords;
    };
    // Pitches are MIDI numbers and the scale starts on C. The out-of-scale case has C sharp (61)
    // twice: in the first section it gives I, and after IV it repeats IV. With options 0x5 the
    // bits 0x1 and 0x4 are both set and the chord is I, although the draw of 0.9 lies above the
    // 0.7 that picks V under 0x4 alone. In the last case the empty sections get no chord, and the
    // G between them still does.
    const std::vector<Case> cases = {
        {"degrees I IV V I", "Major", {{60}, {65}, {67}, {60}}, 0, 0, 0, {0.0}, {"I", "IV", "I", "IV"}},
        {"fifths ending I-V-I", "Major", {{67}, {67}, {67}, {67}, {67}, {67}}, 0x200, 0, 0, {0.6},
            {"V", "I", "V", "I", "V", "I"}},
        {"variation on seconds", "Major", {{62}, {62}, {62}, {62}}, 0, 4, 0, {0.0}, {"V", "IIm", "V", "IIm"}},
        {"sevenths on leading tones", "Major", {{71}, {71}, {71}, {71}}, 0, 0, 4, {0.9},
            {"V+7", "V", "V+7", "V"}},
        {"out of scale repeats the degree", "Major", {{61}, {65}, {61}}, 0, 0, 0, {0.0}, {"I", "IV", "IV"}},
        {"cadence II-V-I", "Major", {{60}, {62}, {67}, {60}}, 0x400, 0, 0, {0.0}, {"I", "IIm", "V", "I"}},
        {"third from the end on I", "Major", {{64}, {64}, {64}}, 0x200, 0, 0, {0.0}, {"I", "I", "I"}},
        {"start on V", "Major", {{67}, {60}}, 0x2, 0, 0, {0.0}, {"V", "I"}},
        {"start on I or V by a draw", "Major", {{67}, {67}}, 0x4, 0, 0, {0.7, 0.0}, {"V", "I"}},
        {"start on I beats I or V", "Major", {{67}, {69}}, 0x5, 0, 0, {0.9}, {"I", "IV"}},
        {"minor leading tone", "Minor", {{70}, {70}}, 0, 4, 0, {0.0}, {"Vm", "IIdim"}},
        {"minor third degree", "Minor", {{63}, {63}}, 0, 0, 0, {0.0}, {"Im", "Im"}},
        {"minor sixth degree", "Minor", {{68}, {68}}, 0, 4, 0, {0.0}, {"IVm", "VI"}},
        {"empty sections stay empty", "Major", {{}, {67}, {}}, 0, 0, 0, {0.9}, {"-", "V", "-"}},
    };
    TestChordTypes library;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Scale scale = MakeScale(c.scale, 0);
        SectionList list;
        AddBarSections(list, c.bars);
        // The draws are built anew for each case, so no case depends on how many numbers the one
        // before it used.
        ScriptedDraws draws(c.draws);
        PString report;
        HarmonizeMelodyByRules(scale, list.sections, nullptr, c.options, c.variation, c.sevenths, 0, report, &draws);
        EXPECT_EQ(soundsOf(list, scale), soundsOfNames(c.chords, scale));
        // The report is an output of the harmoniser, and these melodies are expected to leave it
        // empty.
        EXPECT_TRUE(report.IsEmpty());
    }
}

TEST(HarmonizeByRules, SectionsOfThreeClassesTakeTheExactChord)
{
    struct Case {
        const char* scale;
        int32 root;
        std::vector<int32> pitches;
        const char* chord;
    };
    // Each section has at least three different pitch classes. C, G and B flat lack a third, so
    // the scale adds it: E in major makes C7, and E flat in minor makes Cm7. C7 is expected even
    // though B flat lies outside C major.
    const std::vector<Case> cases = {
        {"Major", 0, {60, 64, 67, 71}, "Cmaj7"},
        {"Major", 0, {62, 65, 69}, "Dm"},
        // The fifth with an added seventh reads as a seventh chord by the scale's third.
        {"Major", 0, {60, 67, 70}, "C7"},
        {"Minor", 0, {60, 67, 70}, "Cm7"},
    };
    TestChordTypes library;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chord);
        const Scale scale = MakeScale(c.scale, c.root);
        SectionList list;
        AddBarSections(list, {c.pitches});
        PString report;
        ScriptedDraws draws({0.0});
        HarmonizeMelodyByRules(scale, list.sections, nullptr, 0, 0, 0, 0, report, &draws);
        EXPECT_EQ(soundsOf(list, scale), std::vector<std::string>{soundOfName(c.chord, scale)});
        // The exact chord is found without a random choice. A draw made here would also shift the
        // numbers that later sections get.
        EXPECT_EQ(draws.Count(), 0);
    }
}

TEST(HarmonizeByRules, DrawsComeFromTheCallersState)
{
    TestChordTypes library;
    const Scale scale = MakeScale("Major", 0);
    auto run = [&](uint64 seed) {
        // Every call builds its state from the seed, so two runs with the same seed start from the
        // same numbers and must agree.
        rnd_context state{seed * 0x9E3779B97F4A7C15ull, ~seed};
        SectionList list;
        // Sixteen equal sections give the draws many chances to show, which makes it unlikely that
        // two seeds lead to the same row of chords.
        AddBarSections(list, std::vector<std::vector<int32>>(16, {67}));
        PString report;
        // No scripted draws are passed, so the random numbers have to come from the state.
        HarmonizeMelodyByRules(scale, list.sections, &state, 0, 2, 0, 0, report);
        return soundsOf(list, scale);
    };
    EXPECT_EQ(run(11), run(11));
    bool differs = false;
    // Two seeds may give the same chords by chance, so up to eight others, 12 to 19, are compared
    // with 11 and one difference is enough. The seeds are fixed, so the outcome is the same on
    // every run.
    for (uint64 seed = 12; seed < 20 && !differs; ++seed)
        differs = run(seed) != run(11);
    EXPECT_TRUE(differs);
}

TEST(HarmonizeVoicing, ModesVoiceByTheMainNoteOrThePreviousChord)
{
    TestChordTypes library;
    const Scale scale = MakeScale("Major", 0);
    struct Case {
        int32 mode;
        const char* what;
    };
    const std::vector<Case> cases = {{1, "top note"}, {2, "closest"}, {3, "bass"}, {4, "top"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SectionList list;
        AddBarSections(list, {{76}, {}, {77}});
        PString report;
        ScriptedDraws draws({0.0});
        HarmonizeMelodyByRules(scale, list.sections, nullptr, 0, 0, 0, c.mode, report, &draws);
        // I for E, IV for F; the empty middle section hands the first chord on.
        BasicChord first("I");
        BasicChord third("IV");
        // Mode 1 voices each chord by its own section's note, 76 and 77. The other modes expect
        // the first chord just as its name makes it, having none before it, and voice the third
        // from the first.
        if (c.mode == 1) {
            first.ChooseVoicingForTopNote(76, &scale);
            third.ChooseVoicingForTopNote(77, &scale);
        } else {
            // The expected voicing is made with the same BasicChord calls that the modes stand
            // for. The test thus checks which call and which reference chord the harmoniser uses,
            // not the voicing itself.
            BasicChord previous(first);
            if (c.mode == 2)
                third.ChooseVoicingClosestTo(&previous, &scale);
            else if (c.mode == 3)
                third.ChooseVoicingForBass(&previous, &scale);
            else
                third.ChooseVoicingForTop(&previous, &scale);
        }
        EXPECT_TRUE(list.At(0)->chord.IsSameWithVoicing(&first));
        EXPECT_TRUE(list.At(2)->chord.IsSameWithVoicing(&third));
        // The text of the voicing is compared as well as the notes, so a chord voiced rightly but
        // labelled wrongly still fails.
        EXPECT_EQ(list.At(2)->chord.voicingText, third.voicingText);
    }
}

TEST(FollowingDegrees, ColumnsByScaleName)
{
    struct Case {
        const char* scale;
        int32 previous;
        std::vector<int32> degrees;
    };
    // Degrees count from 0, so {3, 4, 5} after 0 in major means IV, V and VI after I. The order
    // within a row is checked too: melodic minor after 1 gives 4, 6, 0 and not a sorted list.
    const std::vector<Case> cases = {
        {"Major", 0, {3, 4, 5}},
        {"Major", 3, {0, 1, 4, 6}},
        {"Major", 6, {0, 2}},
        {"Harmonic Major", 1, {3, 4, 6}},
        {"Harmonic Minor", 0, {3, 4, 5, 6}},
        {"Harmonic Minor", 4, {0}},
        {"Melodic Minor", 0, {1, 3, 4, 5, 6}},
        {"Melodic Minor", 1, {4, 6, 0}},
        {"Melodic Minor", 6, {0, 1}},
        {"Minor", 0, {2, 3, 4, 5, 6}},
        {"Minor", 2, {3, 5, 6}},
        {"Dorian", 5, {1, 3, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.scale) + " after " + std::to_string(c.previous));
        const TArray<int32> degrees = GetFollowingDegrees(MakeScale(c.scale, 0), c.previous);
        EXPECT_EQ(std::vector<int32>(degrees.begin(), degrees.end()), c.degrees);
        EXPECT_EQ(degrees.GrowthStep(), 128);
    }
    for (const char* name : {"Major", "Harmonic Minor", "Melodic Minor", "Minor"}) {
        // The values just outside 0 to 6 must give an empty list and not read beyond a column; -1
        // and 7 are the nearest ones on either side.
        for (int32 previous : {-1, 7}) {
            EXPECT_TRUE(GetFollowingDegrees(MakeScale(name, 0), previous).IsEmpty()) << name << " " << previous;
        }
    }
    // Every column has an entry for every degree, all within the scale.
    for (const char* name : {"Major", "Harmonic Minor", "Melodic Minor", "Minor"}) {
        for (int32 previous = 0; previous < 7; ++previous) {
            const TArray<int32> degrees = GetFollowingDegrees(MakeScale(name, 0), previous);
            EXPECT_FALSE(degrees.IsEmpty()) << name << " " << previous;
            for (int32 degree : degrees) {
                // A degree is also not allowed to follow itself.
                EXPECT_TRUE(degree >= 0 && degree < 7 && degree != previous) << name << " " << previous;
            }
        }
    }
}

// Looks for the first entry with this root and these pitch classes. The -1000 for a chord that is
// not in the list differs from all scores expected below, so a missing chord fails the test with a
// number easy to recognise.
float scoreOf(const std::vector<RankedHarmonyChord>& ranked, int32 root, int32 mask)
{
    for (const RankedHarmonyChord& entry : ranked) {
        // The mask alone is not enough: a minor seventh chord on A and a sixth chord on C hold the
        // same four classes and differ only in the root.
        if (entry.chord->GetRoot() == root && entry.chord->GetPitchClassMask() == mask)
            return entry.score;
    }
    return -1000;
}

// C is the highest of twelve bits and B the lowest. {0, 4, 7} gives 2048 + 128 + 16 = 2192, which
// is 0x890, and a class named twice changes nothing.
constexpr int32 maskOf(std::initializer_list<int32> classes)
{
    int32 mask = 0;
    for (int32 pitchClass : classes)
        mask |= 2048 >> pitchClass;
    return mask;
}

TEST(HarmonizeAdaptive, RanksChordsBySimplicityAndFollowingDegree)
{
    TestChordTypes library;
    const Scale scale = MakeScale("Major", 0);
    // The empty list of degrees means that no chord came before, so the scores depend on the
    // chords alone.
    const std::vector<RankedHarmonyChord> triad = RankChordCandidates(maskOf({0, 4, 7}), true, scale, {});
    ASSERT_FALSE(triad.empty());
    EXPECT_EQ(triad.front().chord->GetRoot(), 0);
    EXPECT_EQ(triad.front().chord->GetPitchClassMask(), maskOf({0, 4, 7}));
    // The lowest score is the best. The plain triad gets 2, and the chords with a fourth note come
    // far behind: 15 on A, then 16 and 19 on C.
    EXPECT_EQ(triad.front().score, 2.0f);
    EXPECT_EQ(scoreOf(triad, 9, maskOf({9, 0, 4, 7})), 15.0f);
    EXPECT_EQ(scoreOf(triad, 0, maskOf({0, 4, 7, 9})), 16.0f);
    EXPECT_EQ(scoreOf(triad, 0, maskOf({0, 4, 7, 11})), 19.0f);
    // The list is sorted by rising score and equal scores may stand side by side, hence the
    // comparison with less or equal.
    for (size_t i = 1; i < triad.size(); ++i) {
        EXPECT_LE(triad[i - 1].score, triad[i].score);
    }

    // A lone D after I: V follows I.
    const std::vector<RankedHarmonyChord> afterI =
        RankChordCandidates(maskOf({2}), true, scale, GetFollowingDegrees(scale, 0));
    ASSERT_FALSE(afterI.empty());
    EXPECT_EQ(afterI[0].chord->GetPitchClassMask(), maskOf({7, 11, 2}));
    EXPECT_EQ(afterI[0].score, -1.0f);
    EXPECT_EQ(scoreOf(afterI, 2, maskOf({2, 5, 9})), 3.0f);

    // A lone C: C major and F major tie at 2 and keep root order.
    const std::vector<RankedHarmonyChord> lone = RankChordCandidates(maskOf({0}), true, scale, {});
    // An ASSERT is needed here because the lines below read the first two entries; an EXPECT would
    // go on and read past a shorter list.
    ASSERT_GE(lone.size(), 2u);
    EXPECT_EQ(lone[0].chord->GetPitchClassMask(), maskOf({0, 4, 7}));
    EXPECT_EQ(lone[1].chord->GetPitchClassMask(), maskOf({5, 9, 0}));
    EXPECT_EQ(lone[0].score, lone[1].score);

    // Out of scale a section keeps chords with other notes outside it.
    const std::vector<RankedHarmonyChord> outside = RankChordCandidates(maskOf({1}), false, scale, {});
    EXPECT_FALSE(outside.empty());
    // With the in-scale flag set, no chord may have a note outside the scale, and chords of fewer
    // than three notes are left out.
    for (const RankedHarmonyChord& entry : RankChordCandidates(maskOf({0}), true, scale, {})) {
        EXPECT_EQ(entry.chord->GetPitchClassMask() & ~scale.GetPitchClassMask(), 0);
        EXPECT_GE(entry.chord->noteCount, 3);
    }
}

TEST(HarmonizeAdaptive, SectionsInCMajor)
{
    struct Case {
        const char* what;
        std::vector<std::vector<MelodyNote>> bars;
        std::vector<std::string> chords;
    };
    // A note's weight is its share of the total length in its bar. With 800 and 200 ticks the F
    // weighs 0.2 and is left aside, so D alone leads to G; with 512 each both count and give Dm.
    // Shares of 0.6 and 0.4 also count together for D and E, a whole tone apart, but not for E and
    // F, a semitone apart. In the case of A then C the second section stays on F, which holds the
    // C, although a lone C would get C major.
    const std::vector<Case> cases = {
        {"a lone C gets C major", {{{0, 1024, 60}}}, {"C"}},
        {"E, F-A-C, B", {{{0, 1024, 64}}, {{0, 256, 65}, {0, 1024, 69}, {0, 512, 72}}, {{0, 1024, 71}}},
            {"C", "F", "G"}},
        {"a weak second class takes the main note", {{{0, 800, 62}, {0, 200, 65}}}, {"G"}},
        {"two strong classes are searched together", {{{0, 512, 62}, {0, 512, 65}}}, {"Dm"}},
        {"neighbouring classes take the main note", {{{0, 768, 64}, {0, 512, 65}}}, {"C"}},
        {"classes a tone apart are searched together", {{{0, 768, 62}, {0, 512, 64}}}, {"Em7"}},
        {"a note the previous chord holds keeps it", {{{0, 1024, 69}}, {{0, 1024, 72}}}, {"F", "F"}},
        {"empty sections stay empty", {{}, {{0, 1024, 67}}}, {"-", "C"}},
    };
    TestChordTypes library;
    const Scale scale = MakeScale("Major", 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SectionList list;
        for (size_t i = 0; i < c.bars.size(); ++i) {
            auto* section = new note_section_harm(int32(i) * 1024, 1024);
            int32 total = 0;
            // The total has to be known before the first note is added, because each note is given
            // its share of it. The note starts in the table count from the bar, and the section's
            // start is added to them.
            for (const MelodyNote& note : c.bars[i])
                total += note.length;
            for (const MelodyNote& note : c.bars[i])
                AddNote(*section, note.pitch, section->start + note.start, note.length, float(note.length) / float(total));
            list.sections.Add(section);
        }
        PString report;
        // The option bits 0x7 do not force the opening chord here as the start bits do with the
        // degree rules: the case with the weak second class still begins on G.
        HarmonizeMelodyAdaptive(scale, list.sections, nullptr, 0x7, 4, 4, 0, report);
        EXPECT_EQ(soundsOf(list, scale), soundsOfNames(c.chords, scale));
        EXPECT_TRUE(report.IsEmpty());
    }
}

TEST(HarmonizeAdaptive, VoicedByEachSectionsMainNote)
{
    TestChordTypes library;
    const Scale scale = MakeScale("Major", 0);
    SectionList list;
    AddBarSections(list, {{64}});
    auto* middle = new note_section_harm(1024, 1024);
    // The three notes begin together, and the weights 0.2, 0.6 and 0.2 make A the main note. It is
    // neither the first nor the highest one, so a voicing by either of those would be noticed.
    AddNote(*middle, 65, 1024, 256, 0.2f);
    AddNote(*middle, 69, 1024, 1024, 0.6f);
    AddNote(*middle, 72, 1024, 256, 0.2f);
    list.sections.Add(middle);
    auto* last = new note_section_harm(2048, 1024);
    AddNote(*last, 71, 2048, 1024, 1.0f);
    list.sections.Add(last);
    PString report;
    // The last number before the report is the voicing mode. Mode 1 puts the main note on top: 64,
    // 69 and 71 in the table below.
    HarmonizeMelodyAdaptive(scale, list.sections, nullptr, 0, 0, 0, 1, report);
    const struct {
        const char* name;
        int32 top;
    } expected[] = {{"C", 64}, {"F", 69}, {"G", 71}};
    for (int32 i = 0; i < 3; ++i) {
        BasicChord chord(expected[i].name);
        chord.ChooseVoicingForTopNote(expected[i].top, &scale);
        EXPECT_TRUE(list.At(i)->chord.IsSameWithVoicing(&chord)) << expected[i].name;
        EXPECT_EQ(list.At(i)->chord.voicingText, chord.voicingText) << expected[i].name;
    }
}

TEST(HarmonizeAdaptive, ASectionWithoutCandidatesGetsNoChordAndKeepsTheDegree)
{
    TriadsOnly library;
    const Scale scale = MakeScale("Major", 0);
    SectionList list;
    // No triad holds E, F and G together, so with a library of triads the middle section has
    // nothing to choose from.
    AddBarSections(list, {{60}, {64, 65, 67}, {67}});
    PString report;
    HarmonizeMelodyAdaptive(scale, list.sections, nullptr, 0, 0, 0, 0, report);
    // After I the lone G prefers V; had the cluster forgotten I it would tie with C major.
    EXPECT_EQ(soundsOf(list, scale), soundsOfNames({"C", "-", "G"}, scale));
}

// In-scale melodies in major keys: notes on a sixteenth grid, of sixteenth to whole-note
// lengths, over eight bars.
std::unique_ptr<PhraseInstance> seededMelody(rnd_context& state, const Scale& scale, int32 bar)
{
    std::vector<MelodyNote> notes;
    int32 tick = 0;
    while (tick < 8 * bar) {
        // The pitch is drawn from 48 to 83 and then raised to the next note of the scale. Major
        // scales have no gap wider than two semitones, so one step is enough and 84 is the highest
        // possible pitch.
        int32 pitch = 48 + int32(RandomNext32(&state) % 36);
        while (!scale.Contains(pitch))
            ++pitch;
        // Lengths run from 64 to 1024 ticks in steps of 64.
        const int32 length = 64 * (1 + int32(RandomNext32(&state) % 16));
        notes.push_back({tick, length, pitch});
        // The next start lies 64 to 512 ticks on, whatever the length of the note just added, so
        // the melodies contain overlapping notes as well as rests. The step is at least 64, so the
        // loop comes to an end.
        tick += 64 * (1 + int32(RandomNext32(&state) % 8));
    }
    return MakeMelody(int32(RandomNext32(&state) % 4) * 256, 8 * bar, notes);
}

TEST(HarmonizeProperties, EveryChordHoldsItsSectionsMainNote)
{
    TestChordTypes library;
    const Signature signatures[] = {{4, 4}, {3, 4}, {6, 8}, {5, 4}};
    for (uint64 seed = 1; seed <= 40; ++seed) {
        // Each seed has its own state, so a melody can be made again without running the seeds
        // before it.
        rnd_context state{seed * 0x9E3779B97F4A7C15ull, seed};
        // Forty seeds go through all twelve keys. Signature and mode both follow seed % 4, so they
        // change together: seed 1, for example, is 3/4 with mode 1 in the key with root 1.
        const Scale scale = MakeScale("Major", int32(seed % 12));
        const Signature signature = signatures[seed % 4];
        auto melody = seededMelody(state, scale, HarmonyBarTicks(signature));
        const int32 mode = int32(seed % 4);
        for (int32 method = 0; method < 2; ++method) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " method " + std::to_string(method));
            SectionList harmonised;
            // The reference gets the same split and preparation but is not harmonised. Its main
            // notes are thus those the harmoniser started from, even if harmonising changed the
            // sections.
            SectionList reference;
            for (SectionList* list : {&harmonised, &reference}) {
                // The split fills the list of sections and the preparation then works on it, so
                // the order of the two calls matters.
                SplitMelodyIntoSections(melody.get(), list->sections, signature, 0);
                PrepareHarmonySections(list->sections, mode, scale, signature);
            }
            // The loop below uses one index for both lists, so a difference in length has to end
            // the test here.
            ASSERT_EQ(harmonised.Count(), reference.Count());
            PString report;
            // Both methods take the same state one after the other, so the second begins with the
            // numbers where the first stopped. A failure of method 1 alone therefore needs method
            // 0 to be run before it as well.
            if (method == 0)
                HarmonizeMelodyByRules(scale, harmonised.sections, &state, 0x200, 2, 2, 2, report);
            else
                HarmonizeMelodyAdaptive(scale, harmonised.sections, &state, 0, 0, 0, 1, report);
            int32 withChords = 0;
            for (int32 i = 0; i < harmonised.Count(); ++i) {
                if (i > 0) {
                    // Sections must join without a gap or an overlap: each begins where the one
                    // before it ends.
                    EXPECT_EQ(harmonised.At(i)->start, harmonised.At(i - 1)->start + harmonised.At(i - 1)->length);
                }
                const BasicChord& chord = harmonised.At(i)->chord;
                const harm_note* main = reference.At(i)->GetMainNote();
                // A rest has no main note, and a section may be left without a chord, so neither
                // can be checked.
                if (chord.noteCount == 0 || main == nullptr)
                    continue;
                ++withChords;
                EXPECT_TRUE(chord.ContainsNote(main->pitch, &scale, nullptr))
                    << "section " << i << " main " << main->pitch << " chord " << soundOf(chord, scale);
            }
            // Without this count a harmoniser that set no chords at all would pass, since the loop
            // would skip every section.
            EXPECT_GT(withChords, 0);
        }
    }
}

} // namespace
