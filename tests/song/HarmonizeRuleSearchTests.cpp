// The rule harmoniser's candidates and a whole search with it: the rule's successors filtered by
// extensions and the main note, the placements of the options word, the order modes with
// scripted draws, the previous chord offered again, and the first complete path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ManualClock.h"
#include "music/progressions/ChordProgressionRule.h"
#include "music/song/HarmonizeRuleSearch.h"
#include "music/song/HarmonizeSearch.h"
#include "tests/chords/ChordTypeTestLibrary.h"
#include "tests/song/HarmonyFixtures.h"

namespace {

// Small rule tables and melodies of one pitch per bar go into a RuleHarmonizer, and the chords it
// offers are compared by name and order. The tables become rule sets, scripted draws replace the
// random numbers, and the offered chords are turned back into text before they are released. Two
// tests ask for the candidates of one section directly. The last hands the harmoniser's callbacks
// to the depth-first search, where the chord chosen for one section decides which rules apply to
// the next.
struct Rule {
    const char* from;
    const char* to;
    float weight;
};

// Start rules have an empty from.
void fillRules(ChordProgressionRule& set, const std::vector<Rule>& rules)
{
    // The tables in this file list the rules of each starting chord by falling weight, and the
    // cases in plain rule order expect that sequence back.
    for (const Rule& rule : rules) {
        if (rule.from[0] == '\0')
            set.start_rules.Add(new cprule("", rule.to, rule.weight));
        else
            set.rules.Add(new cprule(rule.from, rule.to, rule.weight));
    }
}

// A null entry becomes "-", which keeps the positions of the others. The names are made with the
// scale, so in C major the chord on C reads "I".
std::vector<std::string> namesOf(TList<void*>& chords, const Scale& scale)
{
    std::vector<std::string> names;
    for (void* item : chords) {
        if (item == nullptr) {
            names.push_back("-");
            continue;
        }
        PString name;
        static_cast<BasicChord*>(item)->GetName(name, 1, &scale, false, false);
        names.push_back(name.String());
    }
    return names;
}

TEST(RuleHarmonizer, CandidatesOfTheFirstSection)
{
    struct Case {
        const char* what;
        int32 pitch;
        int32 options;
        int32 extensions;
        int32 orderMode;
        std::vector<double> draws;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"rule order", 60, 0, 0, 0, {0.3}, {"I", "IV", "VIm"}},
        {"mode 1 swaps below one half", 60, 0, 0, 1, {0.3}, {"IV", "I", "VIm"}},
        {"mode 1 keeps from one half", 60, 0, 0, 1, {0.5}, {"I", "IV", "VIm"}},
        {"mode 2 swaps the ends, then the first two", 60, 0, 0, 2, {0.3}, {"IV", "VIm", "I"}},
        {"mode 2 swaps the ends only", 60, 0, 0, 2, {0.7}, {"VIm", "IV", "I"}},
        {"three candidates take mode 2", 60, 0, 0, 4, {0.7}, {"VIm", "IV", "I"}},
                // Five candidates with sixths and sevenths: I IV VIm IIm7 I6.
        {"mode 3 rotates two to the end", 60, 0, 3, 3, {0.7}, {"I6", "IIm7", "VIm", "I", "IV"}},
        {"mode 4 swaps the first with a drawn one", 60, 0, 3, 4, {0.7}, {"IIm7", "IV", "VIm", "I", "I6"}},
        {"mode 4 draws the last", 60, 0, 3, 4, {0.99}, {"I6", "IV", "VIm", "IIm7", "I"}},
        {"sixths with mode 1", 60, 0, 1, 0, {0.0}, {"I", "IV", "VIm", "I6"}},
        {"sevenths with mode 2", 60, 0, 2, 0, {0.0}, {"I", "IV", "VIm", "IIm7"}},
        {"start on I or V by a draw", 67, 0x4, 0, 1, {0.7}, {"V", "I", "IIIm"}},
        {"start on I or V below one half", 67, 0x4, 0, 1, {0.3}, {"I", "V", "IIIm"}},
        {"start on V", 67, 0x2, 0, 1, {0.3}, {"V", "I", "IIIm"}},
        {"start on I", 67, 0x3, 0, 1, {0.3}, {"I", "V", "IIIm"}},
    };
    // The chord types are declared ahead of the scale and the rules, so they are destroyed after
    // them.
    TestChordTypes library;
    const Scale scale = MakeScale("Major", 0);
    ChordProgressionRule set;
    fillRules(set, {{"", "I", 1.0f}, {"", "IV", 0.9f}, {"", "VIm", 0.8f}, {"", "IIm7", 0.7f}, {"", "I6", 0.6f},
                       {"", "V", 0.5f}, {"", "IIIm", 0.4f}, {"", "II9", 0.3f}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Four sections, so that the first is none of the three last.
        SectionList list;
        AddBarSections(list, {{c.pitch}, {60}, {60}, {60}});
        ScriptedDraws draws(c.draws);
        RuleHarmonizer harmonizer(&set, &scale, &list.sections, nullptr, c.options, c.extensions, c.orderMode,
            false, &draws);
        TList<void*> candidates;
        // Section 0 has no previous chord, so the candidates come from the start rules, those with
        // an empty first name.
        harmonizer.GenerateCandidates(0, nullptr, candidates);
        // The names are copied out before the list is released, and the comparison comes last, so
        // the chords are given back whether it holds or not.
        std::vector<std::string> names = namesOf(candidates, scale);
        RuleHarmonizer::ReleaseChordList(candidates);
        EXPECT_EQ(names, c.names);
    }
}

TEST(RuleHarmonizer, CadencesSuccessorsAndThePreviousChord)
{
    TestChordTypes library;
    const Scale scale = MakeScale("Major", 0);
    ChordProgressionRule set;
    fillRules(set, {{"", "I", 1.0f}, {"I", "IIm", 1.0f}, {"I", "IV", 0.9f}, {"I", "V", 0.8f}, {"I", "I", 0.7f},
                       {"IV", "IIm", 1.0f}});
    struct Case {
        const char* what;
        int32 index;
        const char* previous;
        int32 pitch;
        int32 options;
        bool keepPrevious;
        std::vector<std::string> names;
    };
    const std::vector<Case> cases = {
        {"the successors of the previous chord", 1, "I", 62, 0, false, {"IIm", "V"}},
        {"third from the end with 0x400 puts II first", 1, "I", 62, 0x400, false, {"IIm", "V"}},
        {"second from the end with 0x200 puts V first", 2, "I", 62, 0x200, false, {"V", "IIm"}},
        {"the last with an end bit puts I first", 3, "I", 60, 0x80, false, {"I", "IV"}},
        {"no successor holds the note", 1, "IV", 64, 0, false, {}},
        {"the previous chord again", 1, "IV", 65, 0, true, {"IIm"}},
        {"the previous chord when none fits", 1, "I", 71, 0, true, {"V"}},
        {"the previous chord without the note", 1, "IV", 64, 0, true, {}},
        {"past the last section", 4, "I", 60, 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SectionList list;
        // Every bar holds C except the one under test. Index 4 lies behind the four bars, so it
        // changes none of them and asks for a section that does not exist.
        std::vector<std::vector<int32>> bars(4, {60});
        if (c.index < 4)
            bars[size_t(c.index)] = {c.pitch};
        AddBarSections(list, bars);
        ScriptedDraws draws({0.9});
        RuleHarmonizer harmonizer(&set, &scale, &list.sections, nullptr, c.options, 0, 0, c.keepPrevious, &draws);
        BasicChord previous(c.previous);
        TList<void*> candidates;
        harmonizer.GenerateCandidates(c.index, &previous, candidates);
        std::vector<std::string> names = namesOf(candidates, scale);
        RuleHarmonizer::ReleaseChordList(candidates);
        EXPECT_EQ(names, c.names);
    }
    // A section without notes offers nothing, even with the previous chord kept.
    SectionList empty;
    AddBarSections(empty, {{60}, {}});
    RuleHarmonizer harmonizer(&set, &scale, &empty.sections, nullptr, 0, 0, 0, true);
    BasicChord previous("I");
    TList<void*> candidates;
    harmonizer.GenerateCandidates(1, &previous, candidates);
    EXPECT_TRUE(candidates.IsEmpty());
}

TEST(RuleHarmonizer, ASearchFindsTheFirstPathTheRuleAllows)
{
    TestChordTypes library;
    const Scale scale = MakeScale("Major", 0);
    ChordProgressionRule set;
    // IV cannot go on to a chord holding E, so the search backs up to VIm.
    fillRules(set, {{"", "I", 1.0f}, {"I", "IV", 1.0f}, {"I", "VIm", 0.5f}, {"IV", "V", 1.0f},
                       {"VIm", "IIIm", 1.0f}, {"IIIm", "I", 1.0f}, {"V", "I", 1.0f}});
    SectionList list;
    AddBarSections(list, {{60}, {69}, {64}, {67}});
    ScriptedDraws draws({0.9});
    RuleHarmonizer harmonizer(&set, &scale, &list.sections, nullptr, 0, 0, 0, false, &draws);
    ManualClock clock;
    // The manual clock is not advanced in this test, so the limit given to Run cannot be reached
    // and a false result has to mean that the paths ran out.
    TimedDepthFirstSearch search(list.Count(), &clock);
    // The harmoniser itself is the user pointer that the search passes back to its static
    // callbacks. They must be set before Run, because a search without them finds nothing.
    search.SetCallbacks(&harmonizer, RuleHarmonizer::GenerateCallback, RuleHarmonizer::ReleaseCallback,
        RuleHarmonizer::CopyCallback);
    TList<void*> result;
    ASSERT_TRUE(search.Run(true, result, 1'000'000));
    EXPECT_EQ(namesOf(result, scale), (std::vector<std::string>{"I", "VIm", "IIIm", "I"}));
    TList<void*> next;
    // False as the first argument continues behind the path just found. The rules allow no second
    // path for these notes, so the search ends without a timeout.
    EXPECT_FALSE(search.Run(false, next, 1'000'000));
    EXPECT_FALSE(search.TimedOut());
}

} // namespace
