// Pedal chords, secondary dominants and passing chords, chromatic mediants and pivot chords.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "music/progressions/ChordSuggestions.h"
#include "tests/progressions/ProgressionTestSupport.h"

namespace {

// A suggested chord as it sounds in the key: its root and its notes above the root.
struct Sounding {
    // In semitones from C, 0 to 11 in the expected values: A is 9.
    int32 root;
    std::vector<int32> notes;
    std::string label;

    // EXPECT_EQ compares whole vectors with this, so the order of the suggestions counts as well
    // as their content.
    bool operator==(const Sounding& other) const
    {
        return root == other.root && notes == other.notes && label == other.label;
    }
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Sounding; a failed comparison then prints readable chords instead of raw bytes.
void PrintTo(const Sounding& s, std::ostream* out)
{
    *out << "root " << s.root << " " << testing::PrintToString(s.notes) << " " << s.label;
}

const std::vector<int32> kMajor = {0, 4, 7};
const std::vector<int32> kMinor = {0, 3, 7};
const std::vector<int32> kDiminished = {0, 3, 6};
const std::vector<int32> kDiminishedSeventh = {0, 3, 6, 9};

// Reads each suggested name back into a chord and resolves it in the scale, so that the tests
// compare sound and not spelling. It takes over the records: each is deleted and the list is left
// empty for the next call.
std::vector<Sounding> takeSounding(TList<ChordInfo*>& list, const Scale& scale)
{
    std::vector<Sounding> result;
    for (ChordInfo* info : list) {
        BasicChord chord(info->name.String());
        chord.ResolveDegree(&scale, false);
        EXPECT_EQ(info->weight, 1.0f);
        result.push_back({chord.root, std::vector<int32>(chord.notes, chord.notes + chord.noteCount),
            info->label.String()});
        delete info;
    }
    // The list still holds the deleted pointers at this point, so it must be emptied before
    // anything else reads it.
    list.MakeEmpty();
    return result;
}

// Values copied out of a FullChordInfo, so that two lists can be compared after their records are
// deleted.
struct PedalRecord {
    std::string type;
    int32 root;
    std::string label;
    uint32 simplicity;
};

// Copies the list into records, deletes its items and empties it. The tests also call it just to
// free a list.
std::vector<PedalRecord> takePedal(TList<FullChordInfo*>& list)
{
    std::vector<PedalRecord> result;
    for (FullChordInfo* info : list) {
        result.push_back({info->chord.name.String(), info->chord.root, info->label.String(),
            info->chord.GetSimplicity()});
        EXPECT_EQ(info->label, info->description);
        delete info;
    }
    list.MakeEmpty();
    return result;
}

class RelatedChords : public ProgressionTest {
protected:
    // Position of a chord type in the installed library, the first key among chords of equal
    // simplicity; -1 if no type has the name.
    int32 TypeIndex(const std::string& name) const
    {
        for (size_t i = 0; i < fChordTypes.fTypes.size(); ++i) {
            if (name == fChordTypes.fTypes[i].name.String())
                return int32(i);
        }
        return -1;
    }

    const Scale fCMajor = MajorScaleOn(0);
};

// Turns the label into a number because the labels don't sort as text: "No inversion" would come
// after "1st inversion". An unknown label gives -1.
int32 inversionOf(const std::string& label)
{
    static const char* const kNames[] = {
        "No inversion", "1st inversion", "2nd inversion", "3rd inversion", "4th inversion", "5th inversion"};
    for (int32 i = 0; i < 6; ++i) {
        if (label == kNames[i])
            return i;
    }
    return -1;
}

TEST_F(RelatedChords, PedalChordsStandOnThePedalSimplestFirst)
{
    TList<FullChordInfo*> list;
    // 48 is four octaves above 0, so both pedals are a C and must give the same chords.
    GetPedalChords(48, 0, &fCMajor, list);
    // Every chord's lowest note is a C.
    for (FullChordInfo* info : list) {
        ASSERT_GT(info->chord.renderedCount, 0);
        EXPECT_EQ(info->chord.renderedNotes[0] % 12, 0) << info->chord.name.String();
        EXPECT_GE(info->chord.noteCount, 3) << "a power chord is never a candidate";
    }
    const std::vector<PedalRecord> at48 = takePedal(list);
    ASSERT_FALSE(at48.empty());
    GetPedalChords(0, 0, &fCMajor, list);
    const std::vector<PedalRecord> at0 = takePedal(list);
    // The loop below indexes both vectors with one counter, so unequal sizes have to end the test
    // here.
    ASSERT_EQ(at0.size(), at48.size());
    bool rootOnPedal = false;
    for (size_t i = 0; i < at0.size(); ++i) {
        EXPECT_EQ(at0[i].type, at48[i].type);
        EXPECT_EQ(at0[i].root, at48[i].root);
        EXPECT_EQ(at0[i].label, at48[i].label);
        rootOnPedal = rootOnPedal || (at0[i].root == 0 && at0[i].label == "No inversion");
        if (i == 0)
            continue;
        // Simplest first; equal scores in library, root and inversion order.
        ASSERT_LE(at0[i - 1].simplicity, at0[i].simplicity);
        // The comparison is strict, so it also fails if the same type, root and inversion appear
        // twice in a row.
        if (at0[i - 1].simplicity == at0[i].simplicity) {
            EXPECT_LT(std::make_tuple(TypeIndex(at0[i - 1].type), at0[i - 1].root, inversionOf(at0[i - 1].label)),
                std::make_tuple(TypeIndex(at0[i].type), at0[i].root, inversionOf(at0[i].label)));
        }
    }
    EXPECT_TRUE(rootOnPedal);

    // A negative pedal or a null scale adds nothing. The list was emptied by takePedal, so a count
    // of 0 shows just that.
    GetPedalChords(-1, 0, &fCMajor, list);
    EXPECT_EQ(list.Count(), 0);
    GetPedalChords(0, 0, nullptr, list);
    EXPECT_EQ(list.Count(), 0);

    // With the flag, no chord whose root position stands on the pedal.
    GetPedalChords(0, 1, &fCMajor, list);
    // Checking the root is enough: a chord on C has C at the bottom in root position, and its
    // inversions put another note there.
    const std::vector<PedalRecord> inverted = takePedal(list);
    ASSERT_FALSE(inverted.empty());
    for (const PedalRecord& record : inverted)
        EXPECT_NE(record.root, 0) << record.type;
}

TEST_F(RelatedChords, PedalListsSortTheEarlierItemsToo)
{
    TList<FullChordInfo*> list;
    BasicChord complex("C13");
    // The list holds this record like the suggested ones, and takePedal frees it at the end; its
    // label equals its description because takePedal expects that.
    list.Add(new FullChordInfo(complex, 0.5f, "earlier", "earlier"));
    GetPedalChords(0, 0, &fCMajor, list);
    ASSERT_GT(list.Count(), 1);
    // The earlier thirteenth chord is no longer first: simpler chords came before it.
    EXPECT_NE(list.ItemAt(0)->label, "earlier");
    // Neighbours may be equal here, since several chords can share one simplicity score.
    for (int32 i = 1; i < list.Count(); ++i)
        EXPECT_LE(list.ItemAt(i - 1)->chord.GetSimplicity(), list.ItemAt(i)->chord.GetSimplicity());
    takePedal(list);
}

TEST_F(RelatedChords, BassPedalChordsLeaveOutTheBassChord)
{
    BasicChord bass("C");
    // Fills renderedNotes, which the next line reads to make sure that the bass stands on a C,
    // like the pedal 0 it is compared with.
    bass.UpdateAbsoluteNotes(&fCMajor);
    ASSERT_EQ(bass.renderedNotes[0] % 12, 0);
    TList<FullChordInfo*> list;
    GetBassPedalChords(bass, &fCMajor, list);
    const std::vector<PedalRecord> overBass = takePedal(list);
    GetPedalChords(0, 0, &fCMajor, list);
    const std::vector<PedalRecord> overC = takePedal(list);
    // Exactly one chord is missing, the C major triad in root position; its inversions and other
    // chords on C are not excluded by the loop below.
    EXPECT_EQ(overBass.size() + 1, overC.size());
    for (const PedalRecord& record : overBass)
        EXPECT_FALSE(record.type == "Major" && record.root == 0 && record.label == "No inversion");
    GetBassPedalChords(bass, nullptr, list);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(RelatedChords, SecondaryDominantsAndPassingChords)
{
    struct Case {
        const char* chord;
        std::vector<Sounding> expected;
    };
    // The dominant lies a fifth above the chord: Dm on 2 gives 9, IV on 5 gives 12 and so 0, G on
    // 7 gives 14 and so 2. The chromatic chords lie a semitone below: 1 for Dm, 10 for Bdim on 11.
    const Case cases[] = {
        {"Dm",
            {{9, kMinor, "(Sec. Dominant)"}, {1, kDiminished, "(Chromatic)"},
                {1, kDiminishedSeventh, "(Chromatic)"}}},
        {"IV", {{0, kMajor, "(Sec. Dominant)"}}},
        {"G", {{2, kMajor, "(Sec. Dominant)"}}},
        {"Bdim", {{10, kDiminished, "(Chromatic)"}, {10, kDiminishedSeventh, "(Chromatic)"}}},
        {"C", {}},
        {"bIII", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chord);
        TList<ChordInfo*> list;
        // Chords come in by note name and by degree, and the scale gives both a place in the key.
        GetSecondaryDominantAndPassingChords(BasicChord(c.chord), &fCMajor, list);
        EXPECT_EQ(takeSounding(list, fCMajor), c.expected);
    }
    TList<ChordInfo*> list;
    GetSecondaryDominantAndPassingChords(BasicChord("Dm"), nullptr, list);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(RelatedChords, ChromaticMediantsByCommonNotes)
{
    struct Case {
        const char* chord;
        std::vector<Sounding> expected;
    };
    // The labels follow the notes shared with C E G. Em and Am share two, the major chords on 3,
    // 4, 8 and 9 share one (Eb major has the G), and the minor chords on 3 and 8 share none. Moves
    // down wrap round the octave: -M3 is 8 and -m3 is 9. A diminished or augmented chord gets no
    // mediants.
    const Case cases[] = {
        {"C",
            {{4, kMinor, "Diatonic +M3"}, {9, kMinor, "Diatonic -m3"}, {3, kMajor, "Chromatic +m3"},
                {4, kMajor, "Chromatic +M3"}, {8, kMajor, "Chromatic -M3"}, {9, kMajor, "Chromatic -m3"},
                {3, kMinor, "Dbl.Chr. +m3"}, {8, kMinor, "Dbl.Chr. -M3"}}},
        {"Bdim", {}},
        {"Caug", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chord);
        TList<ChordInfo*> list;
        GetChromaticMediantChords(BasicChord(c.chord), &fCMajor, list);
        // This has to run before takeSounding, which deletes the records.
        for (ChordInfo* info : list)
            EXPECT_EQ(info->label, info->description);
        EXPECT_EQ(takeSounding(list, fCMajor), c.expected);
    }
}

TEST_F(RelatedChords, PivotChordsOfTwoKeys)
{
    const Scale gMajor = MajorScaleOn(7);
    TList<ChordInfo*> list;
    GetPivotChords(&fCMajor, &gMajor, list);
    std::vector<std::string> names;
    std::vector<std::string> labels;
    std::vector<std::string> descriptions;
    for (ChordInfo* info : list) {
        names.emplace_back(info->name.String());
        labels.emplace_back(info->label.String());
        descriptions.emplace_back(info->description.String());
        EXPECT_EQ(info->weight, 1.0f);
    }
    // C major and G major differ in F and F sharp, so Dm, F and Bdim drop out of the C major
    // triads. The rest keep the degree order of the first key.
    EXPECT_EQ(names, (std::vector<std::string>{"C", "Em", "G", "Am"}));
    EXPECT_EQ(labels, (std::vector<std::string>{"I \xE2\x96\xB8 IV", "IIIm \xE2\x96\xB8 VIm", "V \xE2\x96\xB8 I",
                          "VIm \xE2\x96\xB8 IIm"}));
    // Both keys in each description, and no blank before the arrow.
    EXPECT_EQ(descriptions,
        (std::vector<std::string>{"I in C Major\xE2\x96\xB8 IV in G Major", "IIIm in C Major\xE2\x96\xB8 VIm in G Major",
            "V in C Major\xE2\x96\xB8 I in G Major", "VIm in C Major\xE2\x96\xB8 IIm in G Major"}));
    // The records belong to the caller. Their texts were copied above, and the list must be empty
    // before the next call fills it.
    for (ChordInfo* info : list)
        delete info;
    list.MakeEmpty();

    // The same key twice: one record per major and minor triad.
    GetPivotChords(&fCMajor, &fCMajor, list);
    labels.clear();
    for (ChordInfo* info : list) {
        labels.emplace_back(info->label.String());
        delete info;
    }
    // Six records and not seven: the diminished triad on the seventh degree is no pivot chord.
    EXPECT_EQ(labels, (std::vector<std::string>{"I \xE2\x96\xB8 I", "IIm \xE2\x96\xB8 IIm", "IIIm \xE2\x96\xB8 IIIm",
                          "IV \xE2\x96\xB8 IV", "V \xE2\x96\xB8 V", "VIm \xE2\x96\xB8 VIm"}));
}

} // namespace
