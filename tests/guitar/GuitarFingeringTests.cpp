// The fingering search: results a player can play, the shapes a player knows, the Part's own
// cases, the same results as the plain walk over every combination, and the 'gfng' chunk.
#include "music/guitar/GuitarFingering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/PBuffer.h"

namespace {

// A default tuning is the six-string standard one. String 0 is the lowest, and the open notes are
// 40, 45, 50, 55, 59 and 64, which the expected shapes below rest on.
const guitar_tuning kStandard;

const guitar_tuning& builtinTuning(const char* prefix)
{
    // The first tuning whose name begins with the prefix wins, so a prefix must be long enough to
    // single out the one meant.
    for (const guitar_tuning& tuning : GetGuitarTunings()) {
        if (tuning.name.StartsWith(prefix))
            return tuning;
    }
    // ADD_FAILURE marks the test as failed but doesn't leave the function. The static object gives
    // the returned reference something that outlives the call.
    static const guitar_tuning none;
    ADD_FAILURE() << prefix;
    return none;
}

// "x32010": a fret per string, "x" silent.
std::string shapeOf(const guitar_fingering& fingering)
{
    std::string shape;
    for (int i = 0; i < fingering.count; ++i) {
        // Frets from 10 up go in brackets so that a shape stays unambiguous: fret 12 is "(12)" and
        // can't be read as frets 1 and 2. The tests use these texts as the identity of a
        // fingering.
        const int fret = fingering.positions[i].fret;
        shape += fret < 0 ? std::string("x") : (fret < 10 ? std::to_string(fret) : "(" + std::to_string(fret) + ")");
    }
    return shape;
}

// A set drops order and repeats. Callers that care about repeats compare its size with the length
// of the list.
std::set<std::string> shapesOf(const GuitarFingeringList& list)
{
    std::set<std::string> shapes;
    for (const guitar_fingering& fingering : list)
        shapes.insert(shapeOf(fingering));
    return shapes;
}

int pitchClass(int note)
{
    // The added 120 is a multiple of 12, so it keeps the remainder from going negative for notes
    // below zero without changing the class. 64 gives 184 % 12 = 4.
    return (note + 120) % 12;
}

// A hand can play it: the sounding pitches hold exactly the chord's pitch classes, their frets
// span at most the stretch, the fingers (one for a barre on the lowest fret above the nut and
// one per string above that fret) are at most the limit, no silent string lies between sounding
// ones and no two sounding strings are closer than the interval.
std::string playabilityFault(const guitar_fingering& fingering, const guitar_tuning& tuning,
    const std::vector<int>& chord, int stretch, int fingers, int minNotes, int minInterval)
{
    // Returns the name of the first fault found, or an empty string for a playable fingering. Sets
    // are used because a chord tone may be doubled on several strings.
    std::set<int> wanted;
    for (int note : chord)
        wanted.insert(pitchClass(note));
    std::set<int> heard;
    std::vector<int> pitches;
    std::vector<int> frets;
    int firstSounding = -1;
    int lastSounding = -1;
    if (fingering.count != tuning.stringCount)
        return "count";
    for (int string = 0; string < fingering.count; ++string) {
        const guitar_position& position = fingering.positions[string];
        if (position.string != string)
            return "string order";
        if (position.fret < 0)
            continue;
        if (firstSounding < 0)
            firstSounding = string;
        // Silent strings before the first or after the last sounding one are allowed. What fails
        // is a sounding string whose predecessor is silent once something has sounded.
        if (lastSounding >= 0 && lastSounding != string - 1)
            return "silent string between sounding ones";
        lastSounding = string;
        pitches.push_back(tuning.openNotes[string] + position.fret);
        heard.insert(pitchClass(pitches.back()));
        frets.push_back(position.fret);
    }
    // Equality works both ways, rejecting a missing chord tone as well as a foreign one. Together
    // with the next check it also ensures that frets isn't empty when its minimum is read.
    if (heard != wanted)
        return "pitch classes";
    if (int(pitches.size()) < minNotes)
        return "too few notes";
    const int lowest = *std::min_element(frets.begin(), frets.end());
    if (*std::max_element(frets.begin(), frets.end()) - lowest > stretch)
        return "stretch";
    // A lowest fret above the nut costs one finger however many strings it covers, and open
    // strings cost none. 355433 needs 1 for the barre plus 3 above it, so 4, while x32010 needs 0
    // + 3.
    int needed = lowest > 0 ? 1 : 0;
    for (int fret : frets)
        needed += fret > lowest ? 1 : 0;
    // The count stored in the record must agree as well, not merely stay under the limit.
    if (needed > fingers || needed != fingering.fingers)
        return "fingers";
    // Checks all pairs and not just neighbours, because a high fret on a low string can come close
    // to a string further away.
    for (size_t i = 0; i < pitches.size(); ++i) {
        for (size_t j = i + 1; j < pitches.size(); ++j) {
            if (std::abs(pitches[i] - pitches[j]) < minInterval)
                return "interval";
        }
    }
    return "";
}

TArray<int32> arrayOf(const std::vector<int>& notes)
{
    TArray<int32> array;
    for (int note : notes)
        array.Add(note);
    return array;
}

// The limits are all taken from the tuning, so a test changes the search by editing a copy of the
// tuning. The error code is passed on if the caller asks for it.
GuitarFingeringList chordFingerings(const std::vector<int>& notes, const guitar_tuning& tuning,
    guitar_error_t* error = nullptr)
{
    GuitarFingeringList out;
    const guitar_error_t result = FindPossibleFingerings2(arrayOf(notes), out, tuning,
        tuning.fromFret, tuning.toFret, tuning.maxStretch, tuning.maxFingers, tuning.sorting, tuning.minNotes,
        tuning.minInterval);
    if (error != nullptr)
        *error = result;
    return out;
}

// The absolute search gets its order as an argument here, unlike chordFingerings, which goes by
// tuning.sorting. The result code is dropped, so callers judge by the list.
GuitarFingeringList noteFingerings(const std::vector<int>& notes, const guitar_tuning& tuning,
    guitar_fingering_sorting sorting = kFingeringsLowestFretFirst)
{
    GuitarFingeringList out;
    FindPossibleFingeringsForAbsoluteNotes(arrayOf(notes), out, tuning, tuning.fromFret,
        tuning.toFret, tuning.maxStretch, tuning.maxFingers, sorting);
    return out;
}

} // namespace

TEST(GuitarFingeringSearch, ChordShapesArePlayableAndKnown)
{
    struct Case {
        const char* name;
        std::vector<int> notes;
        const char* openShape;
    };
    // Notes are given as one close triad in a low octave. The search uses their pitch classes, so
    // the expected open shapes may double tones and spread them over other octaves.
    const Case cases[] = {
        {"C", {48, 52, 55}, "x32010"},
        {"G", {43, 47, 50}, "320003"},
        {"D", {50, 54, 57}, "xx0232"},
        {"A", {45, 49, 52}, "x02220"},
        {"E", {40, 44, 47}, "022100"},
        {"Am", {45, 48, 52}, "x02210"},
        {"Em", {40, 43, 47}, "022000"},
        {"Dm", {50, 53, 57}, "xx0231"},
    };
    for (const Case& c : cases) {
        guitar_error_t error = 0;
        const GuitarFingeringList found = chordFingerings(c.notes, kStandard, &error);
        EXPECT_EQ(error, kGuitarNoError) << c.name;
        ASSERT_FALSE(found.IsEmpty()) << c.name;
        for (const guitar_fingering& fingering : found) {
            // The numbers are stretch 3, 4 fingers, at least 3 notes and an interval of at least
            // 2, matching the limits of the default tuning that the search has used.
            EXPECT_EQ(playabilityFault(fingering, kStandard, c.notes, 3, 4, 3, 2), "")
                << c.name << " " << shapeOf(fingering);
        }
        const std::set<std::string> shapes = shapesOf(found);
        // Equal sizes mean that no two fingerings share a shape.
        EXPECT_EQ(shapes.size(), size_t(found.Count())) << c.name << ": no fingering twice";
        EXPECT_TRUE(shapes.count(c.openShape)) << c.name << " lacks " << c.openShape;
        // Lowest fret first.
        for (int i = 1; i < found.Count(); ++i)
            EXPECT_LE(found[i - 1].LowestFret(), found[i].LowestFret()) << c.name;
    }
}

TEST(GuitarFingeringSearch, SortingOrders)
{
    guitar_tuning tuning = kStandard;
    const std::vector<int> gMajor = {43, 47, 50};
    struct Case {
        guitar_fingering_sorting sorting;
        // The first key of the order, smaller first.
        int (*key)(const guitar_fingering&);
    };
    // Each key is written so that smaller comes first, hence the negated string count. Scores are
    // multiplied by 10 before the cast to keep one decimal place.
    const Case cases[] = {
        {kFingeringsFewestFingersFirst, [](const guitar_fingering& f) { return int(f.fingers); }},
        {kFingeringsMostStringsFirst, [](const guitar_fingering& f) { return -f.CountSoundingStrings(); }},
        {kFingeringsBestScoreFirst, [](const guitar_fingering& f) { return int(f.GetScore() * 10); }},
    };
    // The found order serves as the reference. Each sorting may rearrange these shapes but must
    // neither drop nor add one.
    tuning.sorting = kFingeringsFoundOrder;
    const std::set<std::string> unsorted = shapesOf(chordFingerings(gMajor, tuning));
    for (const Case& c : cases) {
        tuning.sorting = c.sorting;
        const GuitarFingeringList found = chordFingerings(gMajor, tuning);
        EXPECT_EQ(shapesOf(found), unsorted);
        for (int i = 1; i < found.Count(); ++i)
            EXPECT_LE(c.key(found[i - 1]), c.key(found[i])) << c.sorting << " at " << i;
    }
    // The score: span + fingers + (6 - sounding strings).
    guitar_fingering barre;
    // Builds 355553: one finger for the barre on fret 3 and four on fret 5 make 5. The span is 5 -
    // 3 = 2 and no string is silent, so the score is 2 + 5 + 0 = 7.
    for (int string = 0; string < 6; ++string)
        barre.SetStringFret(string, string == 0 || string == 5 ? 3 : 5);
    // SetStringFret isn't relied on for the fingers member. It is filled in by hand before the
    // score, which includes it, is read.
    barre.fingers = int8(barre.CountFingers());
    EXPECT_EQ(barre.fingers, 5);
    EXPECT_FLOAT_EQ(barre.GetScore(), 2 + 5 + 0);
}

TEST(GuitarFingeringSearch, AbsoluteNotes)
{
    // C E G: the first fingering sounds them on adjacent strings.
    const GuitarFingeringList cMajor = noteFingerings({48, 52, 55}, kStandard);
    ASSERT_FALSE(cMajor.IsEmpty());
    // Strings 1 to 3 sound 45 + 3, 50 + 2 and 55 + 0, which are the notes 48, 52 and 55 as given.
    EXPECT_EQ(shapeOf(cMajor[0]), "x320xx");

    // A single note: one fingering per string and fret that sounds it, that string alone.
    std::set<std::string> expected;
    for (int string = 0; string < 6; ++string) {
        // Note 64 lies on frets 24, 19, 14, 9, 5 and 0 from string 0 to string 5. All of them are
        // within 0 to 24, which is why six fingerings are expected.
        const int fret = 64 - kStandard.openNotes[string];
        if (fret >= 0 && fret <= 24) {
            std::string shape(6, 'x');
            // One character is replaced by up to four, so string 0 on fret 24 becomes "(24)xxxxx".
            shape.replace(string, 1, fret < 10 ? std::to_string(fret) : "(" + std::to_string(fret) + ")");
            expected.insert(shape);
        }
    }
    const GuitarFingeringList single = noteFingerings({64}, kStandard);
    EXPECT_EQ(shapesOf(single), expected);
    EXPECT_EQ(single.Count(), 6);
    // The default order puts the lowest fret first, so the open top string leads.
    EXPECT_EQ(shapeOf(single[0]), "xxxxx0");

    // A repeated note is never found: its second copy is never sounded.
    EXPECT_TRUE(noteFingerings({48, 48}, kStandard).IsEmpty());
    EXPECT_TRUE(noteFingerings({}, kStandard).IsEmpty());
    // More notes than strings.
    EXPECT_TRUE(noteFingerings({40, 45, 50, 55, 59, 64, 69}, kStandard).IsEmpty());
    // A from fret above the to fret finds nothing.
    guitar_tuning upsideDown = kStandard;
    // With from above to, the window of frets is empty from the start, so the search must end
    // without a result and without an error in the walk.
    upsideDown.fromFret = 12;
    upsideDown.toFret = 5;
    EXPECT_TRUE(noteFingerings({52}, upsideDown).IsEmpty());
}

TEST(GuitarFingeringSearch, CapoKeepsFretsAboveIt)
{
    guitar_tuning capo = kStandard;
    capo.capo = 2;
    const GuitarFingeringList chords = chordFingerings({48, 52, 55}, capo);
    const GuitarFingeringList notes = noteFingerings({52}, capo);
    ASSERT_FALSE(chords.IsEmpty());
    ASSERT_FALSE(notes.IsEmpty());
    for (const GuitarFingeringList* list : {&chords, &notes}) {
        for (const guitar_fingering& fingering : *list) {
            // Frets count from the nut and not from the capo, so the lowest one possible with this
            // capo is 2. A negative fret marks a silent string and is exempt.
            for (int i = 0; i < fingering.count; ++i)
                EXPECT_TRUE(fingering.positions[i].fret < 0 || fingering.positions[i].fret >= 2) << shapeOf(fingering);
        }
    }
}

TEST(GuitarFingeringSearch, TooManyPitchClassesAndNoStrings)
{
    // Seven pitch classes on six strings: 254 when the first six can be placed, else 255.
    const std::vector<int> scale = {60, 62, 64, 65, 67, 69, 71};
    for (int minInterval : {0, 2}) {
        guitar_tuning tuning = kStandard;
        tuning.minInterval = int8(minInterval);
        // Stretch and fingers are raised to 5, the top of their option ranges, to give six
        // different pitch classes a chance of fitting on six strings.
        tuning.maxStretch = 5;
        tuning.maxFingers = 5;
        guitar_error_t seven = 0;
        guitar_error_t six = 0;
        const GuitarFingeringList found = chordFingerings(scale, tuning, &seven);
        const GuitarFingeringList firstSix =
            chordFingerings(std::vector<int>(scale.begin(), scale.begin() + 6), tuning, &six);
        // The expected code is worked out from a search with the first six notes, so the test
        // doesn't depend on whether these can be placed at a given minimum interval.
        EXPECT_EQ(seven, firstSix.IsEmpty() ? kGuitarNoFingering : kGuitarTooManyNotes) << minInterval;
        // Too many notes is not an empty result: the list holds the fingerings of the first six
        // pitch classes.
        EXPECT_EQ(shapesOf(found), shapesOf(firstSix)) << minInterval;
    }
    // A separator of the tunings list has no strings: nothing is found.
    const guitar_tuning& separator = GetGuitarTunings()[13];
    guitar_error_t error = 0;
    EXPECT_TRUE(chordFingerings({48, 52, 55}, separator, &error).IsEmpty());
    EXPECT_EQ(error, kGuitarNoFingering);
    EXPECT_TRUE(noteFingerings({48}, separator).IsEmpty());
}

TEST(GuitarFingeringSearch, ErrorTexts)
{
    const std::string lowTuning = "Some notes were too low for the tuning (notes were transposed up)";
    const std::string lowFret = "Some notes were too low for the 'from fret' option (notes were transposed up). "
                                "Decrease the 'from fret' setting.";
    const std::string highTuning = "Some notes were too high for the tuning (notes were transposed down)";
    const std::string highFret = "Some notes were too high for the 'to fret' option (notes were transposed down). "
                                 "Increase the 'to fret' setting.";
    struct Case {
        guitar_error_t error;
        std::string text;
    };
    // Values below 32 are bits: 1 says that there are errors, and 2, 4, 8 and 16 add one sentence
    // each in that order. 7 = 1 + 2 + 4 joins two sentences. Without bit 1 the text stays empty,
    // as for 2. 254 and 255 are codes of their own and must be recognized first, since 255 has all
    // those bits set.
    const Case cases[] = {
        {0, ""},
        {1, "The guitar notes/chord is found, but the constraints are not met"},
        {254, "Too many chord notes"},
        {255, "No fingering found for these constraints!"},
        {3, lowTuning},
        {7, lowTuning + lowFret},
        {11, lowTuning + highTuning},
        {17, highFret},
        {31, lowTuning + lowFret + highTuning + highFret},
        {2, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetGuitarErrorText(c.error).String(), c.text) << int(c.error);
}

namespace {

// The search done the plain way: every combination of in-window candidates per string, then the
// filters over the whole list.
struct PlainSearch {
    // Held by reference, so the tuning has to outlive the search object.
    const guitar_tuning& tuning;
    std::vector<int> targets;
    bool pitchClasses;
    int stretch;
    std::vector<guitar_fingering> all;
    guitar_fingering working;

    // Goes one string deeper with each call and stores a finished fingering after the last string.
    // Lower strings vary slowest and frets rise, and this fixes the found order that the tests
    // compare against.
    void enumerate(int string, int base)
    {
        if (string == tuning.stringCount) {
            working.count = tuning.stringCount;
            all.push_back(working);
            return;
        }
        bool any = false;
        // The window holds stretch + 1 frets beginning at base, cut off at the to fret. Open
        // strings come into it only when base is 0.
        for (int fret = base; fret <= std::min(base + stretch, int(tuning.toFret)); ++fret) {
            const int note = tuning.openNotes[string] + fret;
            const int heard = pitchClasses ? pitchClass(note) : note;
            if (std::find(targets.begin(), targets.end(), heard) == targets.end())
                continue;
            any = true;
            // Nothing has to be undone after the recursive call, because the next candidate
            // overwrites the same position.
            working.positions[string] = guitar_position{int8(string), int8(fret), 255, 0};
            enumerate(string + 1, base);
        }
        // A string is left silent only if no fret in the window gives a wanted note, so a playable
        // string is never skipped here. Silencing one on purpose is the job of the extra walks in
        // run.
        if (!any) {
            working.positions[string] = guitar_position{int8(string), -1, 255, 0};
            enumerate(string + 1, base);
        }
    }

    std::vector<std::string> run(int extraRunKey, int lowest)
    {
        for (int base = lowest; base <= tuning.toFret; ++base) {
            enumerate(0, base);
            // Repeats the walk with the lowest one, two or three strings silenced. x32010 needs
            // this: string 0 can sound E on its open string, so the full walk never leaves it out.
            // With a key of 3 all three extra walks run, with 5 just the first (5 < 6 but not 5 <
            // 5), and with 6 none.
            for (int first = 1; first <= 3 && extraRunKey < 7 - first; ++first) {
                for (int string = 0; string < first; ++string)
                    working.positions[string] = guitar_position{int8(string), -1, 255, 0};
                enumerate(first, base);
            }
        }
        std::vector<std::string> shapes;
        // Built in the same order as all, so both callers can use one index for a fingering and
        // its shape.
        for (const guitar_fingering& fingering : all)
            shapes.push_back(shapeOf(fingering));
        return shapes;
    }
};

bool hasGap(const guitar_fingering& f)
{
    int first = -1, last = -1, sounding = 0;
    for (int i = 0; i < f.count; ++i) {
        if (f.positions[i].fret >= 0) {
            first = first < 0 ? i : first;
            last = i;
            ++sounding;
        }
    }
    // Without a gap, the distance from first to last equals the number of sounding strings. x32010
    // gives 5 - 1 + 1 = 5 for five strings, while 32x010 gives 6 for five and has a gap.
    return sounding > 0 && last - first + 1 != sounding;
}

std::vector<std::string> plainAbsolute(const std::vector<int>& notes, const guitar_tuning& tuning)
{
    PlainSearch search{tuning, notes, false, tuning.maxStretch, {}, {}};
    // The walk starts at the higher of from fret and capo. The key for the extra walks is the
    // number of notes here, and the minimum number of notes in the pitch class form.
    std::vector<std::string> shapes = search.run(int(notes.size()), std::max<int>(tuning.fromFret, tuning.capo));
    std::vector<std::string> kept;
    for (size_t i = 0; i < search.all.size(); ++i) {
        const guitar_fingering& f = search.all[i];
        // Windows with neighbouring bases overlap, so the same shape turns up more than once, and
        // the first one keeps its place.
        if (std::find(kept.begin(), kept.end(), shapes[i]) != kept.end() || f.CountSoundingStrings() == 0 || hasGap(f)
            || f.CountSoundingStrings() < int(notes.size()) || f.CountFingers() > tuning.maxFingers)
            continue;
        std::vector<bool> marked(notes.size(), false);
        for (int s = 0; s < f.count; ++s) {
            if (f.positions[s].fret < 0)
                continue;
            const int note = tuning.openNotes[s] + f.positions[s].fret;
            // The search for a match stops at the first equal note, so the second copy of a
            // repeated note is never marked. That is how {48, 48} ends up with no fingering at
            // all.
            const auto at = std::find(notes.begin(), notes.end(), note);
            if (at != notes.end())
                marked[at - notes.begin()] = true;
        }
        if (std::find(marked.begin(), marked.end(), false) == marked.end())
            kept.push_back(shapes[i]);
    }
    return kept;
}

std::vector<std::string> plainPitchClasses(const std::vector<int>& notes, const guitar_tuning& tuning)
{
    // Repeated pitch classes are dropped and the order of first appearance is kept.
    std::vector<int> classes;
    for (int note : notes) {
        if (std::find(classes.begin(), classes.end(), pitchClass(note)) == classes.end())
            classes.push_back(pitchClass(note));
    }
    PlainSearch search{tuning, classes, true, tuning.maxStretch, {}, {}};
    std::vector<std::string> shapes = search.run(tuning.minNotes, std::max<int>(tuning.fromFret, tuning.capo));
    std::vector<std::string> kept;
    for (size_t i = 0; i < search.all.size(); ++i) {
        const guitar_fingering& f = search.all[i];
        const int last = f.count - 1;
        // A fingering with both outer strings silent is refused here but not in the absolute form.
        // x320xx is the first result for C E G as absolute notes and can't occur as a chord.
        if (std::find(kept.begin(), kept.end(), shapes[i]) != kept.end() || f.CountSoundingStrings() == 0
            || (f.positions[0].fret < 0 && f.positions[last].fret < 0) || hasGap(f)
            || f.CountSoundingStrings() < tuning.minNotes || f.CountFingers() > tuning.maxFingers)
            continue;
        std::vector<int> pitches;
        std::set<int> heard;
        for (int s = 0; s < f.count; ++s) {
            if (f.positions[s].fret >= 0) {
                pitches.push_back(tuning.openNotes[s] + f.positions[s].fret);
                heard.insert(pitchClass(pitches.back()));
            }
        }
        // Compares all pairs of sounding strings. A minimum interval of 2 refuses unisons and
        // semitones, and 0 refuses nothing.
        bool close = false;
        for (size_t a = 0; a < pitches.size(); ++a) {
            for (size_t b = a + 1; b < pitches.size(); ++b)
                close = close || std::abs(pitches[a] - pitches[b]) < tuning.minInterval;
        }
        // The walk places wanted classes only, so this comparison can fail only because one of
        // them is missing.
        if (!close && heard == std::set<int>(classes.begin(), classes.end()))
            kept.push_back(shapes[i]);
    }
    return kept;
}

} // namespace

TEST(GuitarFingeringSearch, SameResultsAsThePlainWalk)
{
    struct Case {
        const char* tuning;
        std::vector<int> notes;
        int capo;
        int minNotes;
    };
    // Covers four, six, seven and eight strings, capos, a single note and a minimum of 6 notes,
    // for which the extra walks are skipped in the chord search.
    const Case cases[] = {
        {"Standard Tuning", {48, 52, 55}, 0, 3},
        {"Standard Tuning", {45, 48, 52, 55}, 0, 4},
        {"Standard Tuning", {43, 47, 50, 53, 57}, 2, 5},
        {"Standard Tuning", {57}, 0, 3},
        {"DADGAD", {50, 54, 57, 61}, 0, 3},
        {"7-string", {47, 50, 54}, 0, 3},
        {"Open E Tuning", {52, 56, 59, 62}, 3, 6},
        {"Bass Guitar Standard", {36, 43}, 0, 3},
        {"8-string Pedal Steel E7", {52, 56, 59}, 0, 4},
    };
    for (const Case& c : cases) {
        // A copy, since the built-in tuning is shared and the next lines change it.
        guitar_tuning tuning = builtinTuning(c.tuning);
        tuning.capo = int8(c.capo);
        tuning.minNotes = int8(c.minNotes);
        // Keeps the number of combinations small enough for the plain walk, which stores each of
        // them before filtering.
        tuning.toFret = 15;
        // Found order, so the absolute search's order is compared as well.
        const std::vector<std::string> plain = plainAbsolute(c.notes, tuning);
        std::vector<std::string> found;
        for (const guitar_fingering& f : noteFingerings(c.notes, tuning, kFingeringsFoundOrder))
            found.push_back(shapeOf(f));
        EXPECT_EQ(found, plain) << c.tuning;

        // The chord search reads its order from the tuning, so it has to be set before the call
        // for the order to be comparable.
        tuning.sorting = kFingeringsFoundOrder;
        std::vector<std::string> chords;
        for (const guitar_fingering& f : chordFingerings(c.notes, tuning)) {
            chords.push_back(shapeOf(f));
            EXPECT_EQ(f.fingers, f.CountFingers());
        }
        EXPECT_EQ(chords, plainPitchClasses(c.notes, tuning)) << c.tuning;
    }
}

TEST(GuitarFingering, RecordQueriesAndTexts)
{
    guitar_fingering fingering;
    EXPECT_TRUE(fingering.IsEmpty());
    // A record has twelve slots, and the last one shows what an unused slot looks like at the
    // start.
    EXPECT_EQ(fingering.positions[11], (guitar_position{-1, -1, 255, 0}));
    // With no sounding string, the lowest fret reads as 100 and the highest as 255. Callers can't
    // take either for a real fret and should ask IsEmpty first.
    EXPECT_EQ(fingering.LowestFret(), 100);
    EXPECT_EQ(fingering.HighestFret(), 255);
    EXPECT_STREQ(fingering.ToText().String(), "X X X X X X");

    // Strings set out of order come back in string order.
    for (const auto& [string, fret] : std::vector<std::pair<int, int>>{{5, 0}, {1, 3}, {0, -1}, {3, 0}, {2, 2}, {4, 1}})
        fingering.SetStringFret(string, fret);
    // Setting a string that is already there replaces its fret, so the count below stays at 6.
    fingering.SetStringFret(3, 0);
    EXPECT_EQ(fingering.count, 6);
    EXPECT_EQ(shapeOf(fingering), "x32010");
    EXPECT_EQ(fingering.LowestFret(), 0);
    EXPECT_EQ(fingering.HighestFret(), 3);
    EXPECT_EQ(fingering.CountSoundingStrings(), 5);
    // Frets 3, 2 and 1 each take a finger, while the two open strings and the silent one take
    // none.
    EXPECT_EQ(fingering.CountFingers(), 3);
    EXPECT_TRUE(fingering.HasPosition(2, 2));
    EXPECT_FALSE(fingering.HasPosition(2, 3));
    fingering.fingers = 3;
    // An open string is the letter O here and the digit 0 in the two texts below.
    EXPECT_STREQ(fingering.ToText().String(), "X 3 2 O 1 O ");
    EXPECT_STREQ(fingering.FretsText().String(), "[X 3 2 0 1 0 ]");
    EXPECT_STREQ(fingering.Dump().String(),
        "[X 3 2 0 1 0 ]  [0:X note:0] [1:3 chd:0 note:48] [2:2 chd:0 note:52] [3:0 chd:0 note:55] "
        "[4:1 chd:0 note:60] [5:0 chd:0 note:64] fingers=3");
    // String 9 lies past the six standard strings, and the expected note is the bare fret, with no
    // open note added to it.
    EXPECT_STREQ(GuitarPositionText(guitar_position{9, 2, 255, 7}).String(), "[9:2 chd:7 note:2]");

    // A full fingering takes no further string.
    for (int string = 6; string < 14; ++string)
        fingering.SetStringFret(string, 1);
    // Strings 6 to 11 fill the remaining slots, and 12 and 13 are ignored without an error.
    EXPECT_EQ(fingering.count, 12);
    EXPECT_FALSE(fingering.HasPosition(12, 1));

    fingering.Reset();
    EXPECT_EQ(fingering.count, 0);
    // After Reset the last member of a slot is 255, where a new record has 0, so the two states
    // aren't equal member by member.
    EXPECT_EQ(fingering.positions[5], (guitar_position{-1, -1, 255, 255}));
    // Slot 6 still holds its old string number although the count is 0, so code must go by the
    // count and not by what the slots contain.
    EXPECT_EQ(fingering.positions[6].string, 6);
}

TEST(GuitarFingering, DuplicatesAreRemovedFirstKept)
{
    GuitarFingeringList list;
    for (const char* shape : {"x32010", "320003", "x32010", "x32013", "320003"}) {
        guitar_fingering fingering;
        for (int string = 0; string < 6; ++string)
            fingering.SetStringFret(string, shape[string] == 'x' ? -1 : shape[string] - '0');
        // The position in the list is used as a tag. The two copies of x32010 carry 0 and 2, so
        // finding 0 afterwards shows that the first one was kept.
        fingering.fingers = int8(list.Count());
        list.Add(fingering);
    }
    // The return value is the number of entries removed: five went in and three remain.
    EXPECT_EQ(RemoveDuplicateFingerings(list), 2);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(shapeOf(list[0]), "x32010");
    EXPECT_EQ(list[0].fingers, 0);
    EXPECT_EQ(shapeOf(list[1]), "320003");
    EXPECT_EQ(shapeOf(list[2]), "x32013");
}

TEST(GuitarFingering, Chunk)
{
    guitar_fingering fingering;
    // Seven strings, one more than the default, with string 3 silent so that a negative fret goes
    // through the chunk as well.
    for (int string = 0; string < 7; ++string)
        fingering.SetStringFret(string, string == 3 ? -1 : string + 1);
    fingering.positions[2].note = 77;
    fingering.fingers = 4;
    PBuffer buffer;
    ASSERT_EQ(fingering.Write(buffer), 0);
    // Four bytes of id, one of version, one for the count, seven entries of four bytes, one for
    // the fingers and four more at the end make 39.
    ASSERT_EQ(buffer.Position(), 4 + 1 + 1 + 7 * 4 + 1 + 4);
    // The length is passed explicitly because the expected bytes contain zeros, at which a plain
    // literal would end. After the six header bytes comes the first entry: string 0, fret 1, 255
    // and 0.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.Data()), 10), std::string("gnfg\x01\x07\x00\x01\xff\x00", 10));

    guitar_fingering read;
    buffer.SetPosition(0);
    ASSERT_EQ(read.Read(buffer), 0);
    EXPECT_EQ(buffer.Position(), 39);
    EXPECT_EQ(read.count, 7);
    EXPECT_EQ(read.fingers, 4);
    // Goes over all twelve slots, so those that weren't written must still equal the defaults.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(read.positions[i], fingering.positions[i]) << i;

    // Cut inside the second entry: the rest reads as 0.
    PBuffer cut;
    // Twelve bytes are the six of the header, one full entry and the first two of the next. String
    // 1 and fret 2 are still read, and from there on each byte counts as 0, including the fingers.
    // Such a chunk is accepted and not reported as an error.
    cut.SetView(buffer.Data(), 12);
    guitar_fingering partial;
    ASSERT_EQ(partial.Read(cut), 0);
    EXPECT_EQ(partial.count, 7);
    EXPECT_EQ(partial.positions[1], (guitar_position{1, 2, 0, 0}));
    EXPECT_EQ(partial.positions[6], (guitar_position{0, 0, 0, 0}));
    EXPECT_EQ(partial.fingers, 0);

    // Nothing at all, a wrong id, an id with nothing after it, version 2, and a count of 13 where
    // the record has twelve slots. Lengths are given explicitly where the bytes contain zeros.
    const std::string refused[] = {std::string(), std::string("TIUG\x01\x00", 6), std::string("gnfg"),
        std::string("gnfg\x02\x00\x00\x00\x00\x00\x00", 11), std::string("gnfg\x01\x0d", 6)};
    for (const std::string& bytes : refused) {
        PBuffer damaged;
        damaged.SetView(bytes.data(), int32(bytes.size()));
        // Starts from a filled record, since a refused chunk must leave the record's count and
        // fingers as they were.
        guitar_fingering unchanged = fingering;
        EXPECT_EQ(unchanged.Read(damaged), -1) << bytes.size();
        EXPECT_EQ(unchanged.count, 7);
        EXPECT_EQ(unchanged.fingers, 4);
    }
}
