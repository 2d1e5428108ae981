// Filling a track's lines by a form: the built-in forms, random forms and phrases, typed forms
// with lengths, rests and variations, variations by density and per pool phrase, rhythms given
// to rhythm-mapping variations, the re-assignment without a pool, and the steps that cannot move
// on. The song has one part of two lines of 4096 ticks each.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/RandomNumbers.h"
#include "music/song/track/TrackForms.h"
#include "tests/song/SongTrees.h"
#include "tests/song/TrackPhraseFixtures.h"

namespace {

// Two stretches of 2048 ticks as built by FormSong. It holds eight phrases of 512, or four of
// 1024, and the expected strings and counts rest on that.
constexpr int32 kLineLength = 4096;

// The process-wide random state set for a test and put back after it.
class SeededRandom {
public:
    // The state is process-wide, so an object of this class should be declared before the fills it
    // is meant to steer. It puts the former state back when its scope ends, also when a failed
    // ASSERT leaves the test early.
    explicit SeededRandom(uint64 seed)
    {
        // Has to come before the new state is set, or the destructor would restore the seeded
        // state.
        CopyGlobalRandomState(&saved);
        // Both words depend on the seed, and different seeds give different values in each, so the
        // loops over seeds really try different draws.
        const rnd_context state{seed * 0x9E3779B97F4A7C15ull + 1, 0xD1B54A32D192ED03ull ^ seed};
        SetGlobalRandomState(&state);
    }
    ~SeededRandom() { SetGlobalRandomState(&saved); }

private:
    rnd_context saved;
};

// The name serves as the phrase's letter in the checks, and the spacing tells one rhythm from
// another. A length of 512 with the default spacing gives notes at 0, 128, 256 and 384.
std::unique_ptr<PhraseDef> definitionWithNotes(const std::string& name, int32 length, int32 noteSpacing = 128)
{
    auto definition = std::make_unique<PhraseDef>();
    definition->name = name.c_str();
    definition->length = length;
    // The spacing must be above 0 or the loop would not end. A length of 0 or below gives no
    // notes, which the tests of unusable lengths use.
    for (int32 tick = 0; tick < length; tick += noteSpacing) {
        PhraseNoteEvent event;
        event.Init(tick, noteSpacing, 0, 0, 0, 0);
        definition->notes.AppendEvent(event);
    }
    definition->notes.len = length;
    return definition;
}

std::unique_ptr<PhraseController> variationNamed(const char* name)
{
    auto variation = std::make_unique<PhraseController>();
    variation->name = name;
    // The rhythm tests look at this text: it is replaced by the name of a rhythm where one is
    // given, and stays "EighthNotes" where none is.
    variation->AddParam(-1)->texts[0] = "EighthNotes";
    return variation;
}

std::string letterOf(const PhraseInstance* phrase)
{
    // A placed phrase carries the name of the pool definition it came from, so the name tells
    // which one was placed.
    return phrase->def.name.String();
}

std::vector<std::string> variationNames(const PhraseInstance* phrase)
{
    std::vector<std::string> names;
    for (int32 i = 0; i < phrase->CountControllers(); ++i)
        names.emplace_back(phrase->GetController(i)->name.String());
    return names;
}

std::vector<int32> startsOf(const PhraseNoteList& notes)
{
    std::vector<int32> starts;
    for (const PhraseNoteEvent& event : notes.events)
        starts.push_back(event.start);
    return starts;
}

// A two-line song, one track, a pool of phrases "A", "B", ... and the settings every fill passes.
struct FormSong {
    // Builds the song tree first and adds the track to it afterwards. The pool gets letters from
    // "A" upward, each phrase of the same length; tests that need mixed or odd lengths start with
    // a pool of 0 and call AddToPool.
    FormSong(int32 poolCount, int32 length)
    {
        BuildSong(song, {{{2048, 2048}, {2048, 2048}}});
        song.UpdateTree();
        track = AddPlainTrack(song);
        // Both settings are turned off so that a phrase gets variations only when a test asks for
        // them by density, distribution or apostrophes.
        track->distributeVariations = 0;
        track->variationDensity = 0.0f;
        for (int32 i = 0; i < poolCount; ++i)
            AddToPool(std::string(1, char('A' + i)), length);
    }

    void AddToPool(const std::string& name, int32 length)
    {
        // The unique pointers own the definitions. When the vector grows it moves those pointers
        // and not the definitions, so the raw pointers kept in the pool stay valid.
        definitions.push_back(definitionWithNotes(name, length));
        pool.push_back(definitions.back().get());
        // Grows together with the pool. The fills get one count for both arrays, so entry i of one
        // must belong to entry i of the other.
        lengths.push_back(length);
    }
    void AddVariations(const std::vector<const char*>& names)
    {
        for (const char* name : names) {
            // Owned here and passed on as raw pointers, in the order of the names; that order
            // matters where keepVariationOrder is 1.
            ownedVariations.push_back(variationNamed(name));
            variations.push_back(ownedVariations.back().get());
        }
    }
    // The definition is owned with the others but goes only into the rhythm list, so it cannot be
    // placed as a phrase.
    void AddRhythm(const std::string& name, int32 spacing)
    {
        definitions.push_back(definitionWithNotes(name, 1024, spacing));
        rhythms.push_back(definitions.back().get());
    }

    SongFragment* Root() { return song.GetRootFragment(); }
    // Goes from the root to its only part, then to the line, so the index must be 0 or 1.
    SongFragment* Line(int32 index) { return Root()->ChildAt(0)->ChildAt(index); }

    // The fragment sets the reach: the root fills both lines, a line only itself. The counts are
    // taken from the same vectors as the arrays, so the two cannot drift apart.
    void FillByForm(SongFragment* fragment, int32 formIndex)
    {
        track->FillLinesByForm(fragment, overlap, linkRepeats, formIndex, int32(pool.size()), pool.data(),
            lengths.data(), int32(variations.size()), variations.data(), int32(rhythms.size()), rhythms.data(),
            autoTransposeMode, instanceMode, keepVariationOrder);
    }
    void FillByText(SongFragment* fragment, const char* text)
    {
        track->FillLinesByFormText(fragment, overlap, linkRepeats, PString(text), int32(pool.size()), pool.data(),
            lengths.data(), int32(variations.size()), variations.data(), int32(rhythms.size()), rhythms.data(),
            autoTransposeMode, instanceMode, keepVariationOrder);
    }
    // Nothing placed: the re-assignment of what lies in the lines.
    void Reassign(SongFragment* fragment)
    {
        // The pool count of 0 is what turns the call into a re-assignment; the form index is then
        // only a filler and the two pool arrays may be null.
        track->FillLinesByForm(fragment, overlap, linkRepeats, 0, 0, nullptr, nullptr, int32(variations.size()),
            variations.data(), int32(rhythms.size()), rhythms.data(), autoTransposeMode, instanceMode,
            keepVariationOrder);
    }

    // The phrases starting in the line, in order.
    std::vector<PhraseInstance*> PhrasesOfLine(int32 index)
    {
        const int32 from = index * kLineLength;
        std::vector<PhraseInstance*> found;
        for (PhraseInstance* phrase : track->phrases) {
            if (phrase->GetPosition() >= from && phrase->GetPosition() < from + kLineLength)
                found.push_back(phrase);
        }
        return found;
    }
    // Turns a line into a string such as "AAABAAAB", which can be compared with the form repeated
    // over the line.
    std::string LettersOfLine(int32 index)
    {
        std::string letters;
        for (PhraseInstance* phrase : PhrasesOfLine(index))
            letters += letterOf(phrase);
        return letters;
    }

    Song song;
    Track* track = nullptr;
    std::vector<std::unique_ptr<PhraseDef>> definitions;
    std::vector<const PhraseDef*> pool;
    std::vector<int32> lengths;
    std::vector<std::unique_ptr<PhraseController>> ownedVariations;
    std::vector<const PhraseController*> variations;
    std::vector<const PhraseDef*> rhythms;
    // From here on come the values passed with each fill. A test changes only those it is about,
    // so a new test gets no overlap, linked repeats and variations in their given order unless it
    // says otherwise.
    int32 overlap = 0;
    bool linkRepeats = true;
    int32 autoTransposeMode = -1;
    int32 instanceMode = 0;
    int32 keepVariationOrder = 1;
};

std::string formLetters(const uint8* form)
{
    std::string letters;
    // Byte 0 is the number of letters and the pool indexes follow, counted from 0. The bytes 4, 0,
    // 1, 2, 0 read as "ABCA".
    for (int32 i = 1; i <= form[0]; ++i)
        letters += char('A' + form[i]);
    return letters;
}

} // namespace

TEST(TrackForm, BuiltInFormsPerPoolSize)
{
    struct Case {
        int32 poolSize;
        int32 count;
        const char* first;
        const char* last;
    };
    const std::vector<Case> cases = {
        {-3, 1, "A", "A"},
        {0, 1, "A", "A"},
        {1, 1, "A", "A"},
        {2, 10, "AB", "ABB"},
        {3, 11, "ABCA", "ABCBAB"},
        {4, 11, "ABCD", "AABAACAAD"},
        {5, 5, "ABCDE", "ABCDEDCBA"},
        {6, 4, "ABCDEF", "ABCDEFEDCBA"},
        {7, 4, "ABCDEFG", "ABCDEFGFEDCBA"},
        {8, 4, "ABCDEFGH", "ABCDEFGHGFEDCBA"},
    };
    for (const Case& c : cases) {
        // Starts at a value that no table has, so a call that left it untouched would show.
        int32 count = -1;
        const uint8* const* forms = GetBuiltInForms(c.poolSize, &count);
        ASSERT_NE(forms, nullptr) << c.poolSize;
        EXPECT_EQ(count, c.count) << c.poolSize;
        // The list of forms also ends with a null entry, so it can be walked with or without the
        // count.
        EXPECT_EQ(forms[count], nullptr) << c.poolSize;
        EXPECT_EQ(formLetters(forms[0]), c.first) << c.poolSize;
        EXPECT_EQ(formLetters(forms[count - 1]), c.last) << c.poolSize;
        // Pool sizes below 1 get the same single form "A" as a pool of one, so one letter is
        // expected for them.
        const int32 letters = std::max(c.poolSize, 1);
        for (int32 i = 0; i < count; ++i) {
            // Collects each different letter once. "ABB" for a pool of two gives "AB", whose
            // length must equal the pool size.
            std::string seen;
            for (char letter : formLetters(forms[i])) {
                EXPECT_LT(letter - 'A', letters) << c.poolSize << " form " << i;
                if (seen.find(letter) == std::string::npos)
                    seen += letter;
            }
            EXPECT_EQ(int32(seen.size()), letters) << "every pool phrase appears: " << c.poolSize << " form " << i;
        }
    }
    int32 count = -1;
    // Above eight phrases there are no built-in forms: the result is null and the count is set to
    // 0. The next call shows that the count pointer may be null.
    EXPECT_EQ(GetBuiltInForms(9, &count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(GetBuiltInForms(16, nullptr), nullptr);
    // Form 1 for a pool of two is "AAAB"; later tests rely on this index.
    EXPECT_EQ(formLetters(GetBuiltInForms(2, nullptr)[1]), "AAAB");
}

TEST(TrackForm, LinesFollowTheFormAndRepeatsAreLinkedWithinTheLine)
{
    struct Case {
        int32 poolCount;
        int32 formIndex;
        const char* line;
    };
    // With eight phrases to a line, "AAAB" runs twice. Index 99 falls back to the last form, so
    // "ABCBAB" starts again after six letters and gives "ABCBABAB". Index -5 falls back to the
    // first, "ABCA"; only -1 and -2 have a meaning of their own. A pool of ten has no built-in
    // form and is played in pool order, of which eight fit.
    const std::vector<Case> cases = {
        {2, 1, "AAABAAAB"},
        {3, 99, "ABCBABAB"},
        {3, -5, "ABCAABCA"},
        {1, 0, "AAAAAAAA"},
        {10, 0, "ABCDEFGH"},
    };
    for (const Case& c : cases) {
        FormSong form(c.poolCount, 512);
        form.FillByForm(form.Root(), c.formIndex);
        for (int32 line = 0; line < 2; ++line) {
            EXPECT_EQ(form.LettersOfLine(line), c.line) << c.poolCount << " " << c.formIndex << " line " << line;
            std::vector<PhraseInstance*> phrases = form.PhrasesOfLine(line);
            for (size_t i = 0; i < phrases.size(); ++i) {
                EXPECT_EQ(phrases[i]->GetPosition(), line * kLineLength + int32(i) * 512);
                PhraseInstance* first = nullptr;
                for (size_t j = 0; j < i && first == nullptr; ++j) {
                    if (letterOf(phrases[j]) == letterOf(phrases[i]))
                        first = phrases[j];
                }
                EXPECT_EQ(phrases[i]->ghostOf, first) << c.line << " line " << line << " phrase " << i;
                if (first != nullptr) {
                    EXPECT_EQ(phrases[i]->ghostFollowsSource, 1);
                }
            }
        }
        // Two lines of eight. It also catches phrases that start outside both lines, which the
        // checks by line would miss.
        EXPECT_EQ(form.track->CountPhrases(), 16);
    }
}

TEST(TrackForm, WithoutLinkingEveryOccurrenceStandsAlone)
{
    FormSong form(2, 512);
    form.linkRepeats = false;
    // The same form "AAAB" as above, full of repeats, so the missing links can only come from the
    // switch.
    form.FillByForm(form.Root(), 1);
    ASSERT_EQ(form.track->CountPhrases(), 16);
    for (PhraseInstance* phrase : form.track->phrases)
        EXPECT_EQ(phrase->ghostOf, nullptr);
}

TEST(TrackForm, RandomFormsAndRandomPhrases)
{
    int32 formCount = 0;
    const uint8* const* forms = GetBuiltInForms(3, &formCount);
    std::vector<std::string> repeatedForms;
    for (int32 i = 0; i < formCount; ++i) {
        std::string repeated;
        // Repeats a form until it covers the eight places of a line, then cuts it there: "ABCBAB"
        // grows to twelve letters and is cut to "ABCBABAB". The filled lines must equal one of
        // these strings.
        while (repeated.size() < 8)
            repeated += formLetters(forms[i]);
        repeatedForms.push_back(repeated.substr(0, 8));
    }
    // A single random fill could place one phrase sixteen times by chance, so it is enough that
    // one of the twelve seeds gives a mixture.
    bool phrasesDiffer = false;
    for (uint64 seed = 1; seed <= 12; ++seed) {
        SeededRandom random(seed);
        FormSong byForm(3, 512);
        // -1 draws one of the built-in forms. Each line is compared with the whole set on its own,
        // so the lines may follow different forms.
        byForm.FillByForm(byForm.Root(), -1);
        for (int32 line = 0; line < 2; ++line) {
            const std::string letters = byForm.LettersOfLine(line);
            EXPECT_NE(std::find(repeatedForms.begin(), repeatedForms.end(), letters), repeatedForms.end())
                << "seed " << seed << ": " << letters;
        }
        FormSong byPhrase(3, 512);
        // -2 draws phrase by phrase without a form, so only the number of phrases and the letters
        // used can be checked.
        byPhrase.FillByForm(byPhrase.Root(), -2);
        const std::string letters = byPhrase.LettersOfLine(0) + byPhrase.LettersOfLine(1);
        EXPECT_EQ(letters.size(), 16u);
        EXPECT_EQ(letters.find_first_not_of("ABC"), std::string::npos) << letters;
        phrasesDiffer = phrasesDiffer || letters != std::string(16, letters[0]);
    }
    EXPECT_TRUE(phrasesDiffer);
}

TEST(TrackForm, TypedForms)
{
    struct Expected {
        // Counted from the start of the line, so the same list serves both lines.
        int32 position;
        int32 length;
        const char* letter;
        std::vector<std::string> variations;
        // True where the phrase is linked to an earlier one. In this table only the texts "" and
        // "B''" lead to links.
        bool ghost;
    };
    struct Case {
        const char* text;
        std::vector<Expected> line;
    };
    // Numbers count steps of 256 ticks. In "A2 B R1 a'" A takes 512, B keeps the 2 and takes 512,
    // and the rest leaves 256 ticks empty, so the small a starts at 1280 with length 256. The pass
    // ends at 1536 and the text starts again. "A1 B A3" takes 256, 256 and 768; three passes reach
    // 3840, where one more A1 fills the line.
    const std::vector<Case> cases = {
        {"", {{0, 1024, "A", {}, false}, {1024, 1024, "A", {}, true}, {2048, 1024, "A", {}, true},
                 {3072, 1024, "A", {}, true}}},
        {"A2 B R1 a'", {{0, 512, "A", {}, false}, {512, 512, "B", {}, false}, {1280, 256, "A", {"V0"}, false},
                           {1536, 512, "A", {}, false}, {2048, 512, "B", {}, false},
                           {2816, 256, "A", {"V0"}, false}, {3072, 512, "A", {}, false},
                           {3584, 512, "B", {}, false}}},
        {"B''", {{0, 1024, "B", {"V0", "V1"}, false}, {1024, 1024, "B", {"V0", "V1"}, true},
                    {2048, 1024, "B", {"V0", "V1"}, true}, {3072, 1024, "B", {"V0", "V1"}, true}}},
        // Letters past the pool name its last phrase; a number counts right after its letter.
        {"z8- ?", {{0, 2048, "B", {}, false}, {2048, 2048, "B", {}, false}}},
        {"z- 7?", {{0, 1024, "B", {}, false}, {1024, 1024, "B", {}, false}, {2048, 1024, "B", {}, false},
                      {3072, 1024, "B", {}, false}}},
        // A number stays in force until the next; every line reads the text from its start.
        {"A1 B A3", {{0, 256, "A", {}, false}, {256, 256, "B", {}, false}, {512, 768, "A", {}, false},
                        {1280, 256, "A", {}, false}, {1536, 256, "B", {}, false}, {1792, 768, "A", {}, false},
                        {2560, 256, "A", {}, false}, {2816, 256, "B", {}, false}, {3072, 768, "A", {}, false},
                        {3840, 256, "A", {}, false}}},
    };
    for (const Case& c : cases) {
        // Without a typed number a phrase takes its pool length of 1024, which explains the four
        // equal steps of the empty text.
        FormSong form(2, 1024);
        // One more variation than the texts ask for. The order is kept by default, so one
        // apostrophe gives V0 and two give V0 and V1.
        form.AddVariations({"V0", "V1", "V2"});
        form.FillByText(form.Root(), c.text);
        for (int32 line = 0; line < 2; ++line) {
            std::vector<PhraseInstance*> phrases = form.PhrasesOfLine(line);
            // Stops here on a wrong count, because the loop below uses the same index for both
            // lists.
            ASSERT_EQ(phrases.size(), c.line.size()) << '"' << c.text << "\" line " << line;
            for (size_t i = 0; i < phrases.size(); ++i) {
                const Expected& expected = c.line[i];
                const std::string where = std::string("\"") + c.text + "\" line " + std::to_string(line) + " phrase "
                    + std::to_string(i);
                EXPECT_EQ(phrases[i]->GetPosition(), line * kLineLength + expected.position) << where;
                EXPECT_EQ(phrases[i]->GetLength(), expected.length) << where;
                EXPECT_EQ(letterOf(phrases[i]), expected.letter) << where;
                EXPECT_EQ(variationNames(phrases[i]), expected.variations) << where;
                EXPECT_EQ(phrases[i]->ghostOf != nullptr, expected.ghost) << where;
            }
        }
    }
}

TEST(TrackForm, ApostrophesTakeShuffledOrMaskedVariations)
{
    for (uint64 seed = 1; seed <= 8; ++seed) {
        SeededRandom random(seed);
        FormSong shuffled(1, 1024);
        // Lets the fill shuffle the variations, so the checks can ask only which names appear and
        // not in what order.
        shuffled.keepVariationOrder = 0;
        shuffled.AddVariations({"V0", "V1", "V2"});
        // Five apostrophes against three variations: places 0 to 2 hold each variation once, and
        // places 3 and 4 repeat the one at place 2.
        shuffled.FillByText(shuffled.Line(0), "A'''''");
        for (PhraseInstance* phrase : shuffled.PhrasesOfLine(0)) {
            std::vector<std::string> names = variationNames(phrase);
            ASSERT_EQ(names.size(), 5u) << "the last of the list again where fewer exist";
            EXPECT_EQ(names[3], names[2]);
            EXPECT_EQ(names[4], names[2]);
            // Sorted because the shuffle differs from seed to seed; what must hold is that none of
            // the three is missing or doubled.
            std::vector<std::string> firstThree(names.begin(), names.begin() + 3);
            std::sort(firstThree.begin(), firstThree.end());
            EXPECT_EQ(firstThree, (std::vector<std::string>{"V0", "V1", "V2"}));
        }

        FormSong masked(2, 1024);
        // With distribution on, the variations are chosen once for a pool phrase and then reused,
        // where the case above shuffles a list.
        masked.track->distributeVariations = 1;
        masked.keepVariationOrder = 0;
        masked.AddVariations({"V0", "V1", "V2", "V3", "V4", "V5"});
        // Six are asked for and six exist, yet A gets four, the most a mask holds. B asks for two
        // and gets two.
        masked.FillByText(masked.Line(0), "A'''''' B''");
        // The text runs twice over the line as A, B, A, B, so 0 and 2 must agree, and so must 1
        // and 3.
        std::vector<PhraseInstance*> phrases = masked.PhrasesOfLine(0);
        ASSERT_EQ(phrases.size(), 4u);
        EXPECT_EQ(variationNames(phrases[0]).size(), 4u) << "a mask holds four variations at most";
        EXPECT_EQ(variationNames(phrases[1]).size(), 2u);
        EXPECT_EQ(variationNames(phrases[2]), variationNames(phrases[0])) << "one mask per pool phrase";
        EXPECT_EQ(variationNames(phrases[3]), variationNames(phrases[1]));
    }
}

TEST(TrackForm, DensityDecoratesEveryOtherPhraseFromARandomStart)
{
    // Both starts have to turn up somewhere in the 16 seeds and two lines; a start that is fixed
    // would leave one of these false.
    bool startsWithFirst = false;
    bool startsWithSecond = false;
    for (uint64 seed = 1; seed <= 16; ++seed) {
        SeededRandom random(seed);
        FormSong form(1, 512);
        // Half a variation for each phrase: one phrase in two gets it, so four of the eight in a
        // line.
        form.track->variationDensity = 0.5f;
        form.AddVariations({"V0"});
        form.FillByForm(form.Root(), 0);
        for (int32 line = 0; line < 2; ++line) {
            std::vector<PhraseInstance*> phrases = form.PhrasesOfLine(line);
            ASSERT_EQ(phrases.size(), 8u);
            // The start is read from the line itself, since each line may begin differently, and
            // the rest of the line is then predicted from it.
            const bool first = phrases[0]->CountControllers() == 1;
            (first ? startsWithFirst : startsWithSecond) = true;
            for (size_t i = 0; i < phrases.size(); ++i) {
                // If the first phrase is decorated, 0, 2, 4 and 6 are expected; if not, 1, 3, 5
                // and 7.
                const bool decorated = (i % 2 == 0) == first;
                EXPECT_EQ(variationNames(phrases[i]), decorated ? std::vector<std::string>{"V0"}
                                                                : std::vector<std::string>{})
                    << "seed " << seed << " line " << line << " phrase " << i;
            }
        }
    }
    EXPECT_TRUE(startsWithFirst);
    EXPECT_TRUE(startsWithSecond);
}

TEST(TrackForm, DensityCycleAndUnusableDensities)
{
    struct Case {
        float density;
        int32 variationCount;
        // Variation names of the first four phrases when the density adds a whole number each time.
        std::vector<std::vector<std::string>> first;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    // With two out of three, the cursor runs on and wraps: V0 V1, then V2 V0, then V1 V2, then V0
    // V1 again. A density of 9 with four variations is held to four. Densities that are not a
    // number, infinite or negative add nothing, and neither does a usable density with no
    // variations to take.
    const std::vector<Case> cases = {
        {1.0f, 3, {{"V0"}, {"V1"}, {"V2"}, {"V0"}}},
        {2.0f, 2, {{"V0", "V1"}, {"V0", "V1"}, {"V0", "V1"}, {"V0", "V1"}}},
        {2.0f, 3, {{"V0", "V1"}, {"V2", "V0"}, {"V1", "V2"}, {"V0", "V1"}}},
        {9.0f, 4, {{"V0", "V1", "V2", "V3"}, {"V0", "V1", "V2", "V3"}, {"V0", "V1", "V2", "V3"}, {"V0", "V1", "V2", "V3"}}},
        {nan, 2, {{}, {}, {}, {}}},
        {infinity, 2, {{}, {}, {}, {}}},
        {-infinity, 2, {{}, {}, {}, {}}},
        {-3.0f, 2, {{}, {}, {}, {}}},
        {1.0f, 0, {{}, {}, {}, {}}},
    };
    for (const Case& c : cases) {
        // No seed is set here. A whole-number density gives each phrase the same amount wherever
        // the random start lies, so the result does not depend on the draw.
        FormSong form(1, 512);
        form.track->variationDensity = c.density;
        static const char* names[] = {"V0", "V1", "V2", "V3"};
        // Takes the first names of the array, so the count of a case must not go above four.
        form.AddVariations(std::vector<const char*>(names, names + c.variationCount));
        form.FillByForm(form.Line(0), 0);
        std::vector<PhraseInstance*> phrases = form.PhrasesOfLine(0);
        ASSERT_EQ(phrases.size(), 8u);
        for (size_t i = 0; i < c.first.size(); ++i)
            EXPECT_EQ(variationNames(phrases[i]), c.first[i]) << c.density << " x" << c.variationCount << " phrase " << i;
    }
    // As many as there are variations: all of them in order, wherever the cursor stands.
    for (uint64 seed = 1; seed <= 8; ++seed) {
        SeededRandom random(seed);
        FormSong form(1, 512);
        // With 1.5 a phrase gets one or two variations, depending on the random start. With two
        // variations to choose from, two means the full set.
        form.track->variationDensity = 1.5f;
        form.AddVariations({"V0", "V1"});
        form.FillByForm(form.Line(0), 0);
        // A phrase with one variation takes the one at the cursor and moves it on; a phrase with
        // both leaves it where it is. Phrases with one, two and one variations thus give V0, then
        // V0 V1, then V1.
        std::string cursor = "V0";
        for (PhraseInstance* phrase : form.PhrasesOfLine(0)) {
            const std::vector<std::string> names = variationNames(phrase);
            if (names.size() == 2) {
                EXPECT_EQ(names, (std::vector<std::string>{"V0", "V1"})) << "seed " << seed;
            } else {
                ASSERT_EQ(names.size(), 1u) << "seed " << seed;
                EXPECT_EQ(names[0], cursor) << "seed " << seed;
                cursor = cursor == "V0" ? "V1" : "V0";
            }
        }
    }
}

TEST(TrackForm, DistributedVariationsFollowThePoolPhrase)
{
    // The choice is random, so no fixed names are expected, only that equal letters agree.
    for (uint64 seed = 1; seed <= 8; ++seed) {
        SeededRandom random(seed);
        FormSong form(3, 512);
        form.track->distributeVariations = 1;
        form.track->variationDensity = 1.0f;
        form.keepVariationOrder = 0;
        form.AddVariations({"V0", "V1", "V2", "V3"});
        // Form 0 for three phrases gives "ABCAABCA", so each letter comes at least twice in a line
        // and there is something to compare.
        form.FillByForm(form.Root(), 0);
        for (int32 line = 0; line < 2; ++line) {
            std::vector<PhraseInstance*> phrases = form.PhrasesOfLine(line);
            ASSERT_EQ(phrases.size(), 8u);
            for (PhraseInstance* phrase : phrases) {
                EXPECT_EQ(variationNames(phrase).size(), 1u);
                // Compares within one line only; the same letter may have another variation in the
                // other line.
                for (PhraseInstance* other : phrases) {
                    if (letterOf(other) == letterOf(phrase)) {
                        EXPECT_EQ(variationNames(other), variationNames(phrase)) << "seed " << seed;
                    }
                }
            }
        }
    }
    // With the order kept, the first two variations go to A and to B alike. The cursor seen with
    // plain density does not run on from phrase to phrase, and V2 is not used.
    FormSong inOrder(2, 512);
    inOrder.track->distributeVariations = 1;
    inOrder.track->variationDensity = 2.0f;
    inOrder.AddVariations({"V0", "V1", "V2"});
    inOrder.FillByForm(inOrder.Line(0), 1);
    for (PhraseInstance* phrase : inOrder.PhrasesOfLine(0))
        EXPECT_EQ(variationNames(phrase), (std::vector<std::string>{"V0", "V1"}));
}

TEST(TrackForm, APhraseAcrossTheLineStartKeepsItsOuterPart)
{
    FormSong form(1, 512);
    auto across = definitionWithNotes("Across", 1024);
    auto* phrase = new PhraseInstance(across.get());
    // The phrase covers 3584 to 4608, so the line start at 4096 cuts it exactly in the middle.
    ASSERT_TRUE(form.track->InsertPhrase(phrase, kLineLength - 512));
    // A split keeps what the phrase sounds.
    form.track->RenderDirty();
    form.FillByForm(form.Line(1), 0);
    std::vector<PhraseInstance*> before = form.PhrasesOfLine(0);
    ASSERT_EQ(before.size(), 1u);
    EXPECT_EQ(letterOf(before[0]), "Across");
    EXPECT_EQ(before[0]->GetPosition(), kLineLength - 512);
    EXPECT_EQ(before[0]->GetPosition() + before[0]->GetLength(), kLineLength);
    // Of the eight notes, spaced 128 ticks apart, the first four start before the cut.
    EXPECT_EQ(before[0]->def.notes.CountEvents(), 4);
    EXPECT_EQ(form.LettersOfLine(1), "AAAAAAAA");
}

TEST(TrackForm, APoolPhraseLongerThanTheLineIsPlacedOnce)
{
    // The form index and the typed text are two ways into the fill, and both must treat the long
    // phrase alike.
    for (const bool byText : {false, true}) {
        // 6000 ticks against a line of 4096: the phrase reaches 1904 ticks into the next line, and
        // the step past the line end means that no second one follows.
        FormSong form(1, 6000);
        if (byText)
            form.FillByText(form.Line(0), "A");
        else
            form.FillByForm(form.Line(0), 0);
        ASSERT_EQ(form.track->CountPhrases(), 1) << byText;
        EXPECT_EQ(form.track->GetPhrase(0)->GetPosition(), 0);
        EXPECT_EQ(form.track->GetPhrase(0)->GetLength(), 6000) << "nothing is clipped";
    }
}

TEST(TrackForm, RhythmMappingVariationsGetTheDrawnRhythm)
{
    struct Case {
        int32 mode;
        const char* variation;
        bool mapped;
    };
    // The mode decides which variation name is served: 1 goes with "Apply Rhythm" and 2 with
    // "Rhythm Mapper". With a mode that does not fit the name, or with 0, the variation keeps its
    // own rhythm.
    const std::vector<Case> cases = {
        {1, "Apply Rhythm", true},
        {2, "Rhythm Mapper", true},
        {2, "Apply Rhythm", false},
        {0, "Apply Rhythm", false},
    };
    for (const Case& c : cases) {
        for (const bool byText : {false, true}) {
            SeededRandom random(7);
            FormSong form(2, 1024);
            form.track->rhythmMappingMode = c.mode;
            // Gives each phrase the one variation in the fill by form; in the fill by text the
            // apostrophes do that.
            form.track->variationDensity = 1.0f;
            form.AddVariations({c.variation});
            // Over 1024 ticks this rhythm has four notes and the next one two, so the notes
            // themselves show which was drawn.
            form.AddRhythm("Quarters", 256);
            form.AddRhythm("Halves", 512);
            if (byText)
                form.FillByText(form.Root(), "A'B'");
            else
                form.FillByForm(form.Root(), 0);
            ASSERT_EQ(form.track->CountPhrases(), 8);
            for (int32 line = 0; line < 2; ++line) {
                // Emptied for each line, because a pool phrase keeps its rhythm only within a line
                // and the next line may draw another.
                std::string rhythmOfA;
                for (PhraseInstance* phrase : form.PhrasesOfLine(line)) {
                    ASSERT_EQ(phrase->CountControllers(), 1);
                    PhraseController* variation = phrase->GetController(0);
                    const std::string text = variation->GetParam(0)->texts[0].String();
                    const std::string where = std::string(c.variation) + " mode " + std::to_string(c.mode);
                    // Here the variation must be as it was made: its first text unchanged and no
                    // pattern notes attached.
                    if (!c.mapped) {
                        EXPECT_EQ(text, "EighthNotes") << where;
                        EXPECT_EQ(variation->patternNotes, nullptr) << where;
                        continue;
                    }
                    ASSERT_TRUE(text == "Quarters" || text == "Halves") << where << ": " << text;
                    // The spacing is worked out from the name found, which checks that name and
                    // notes belong to the same rhythm: "Quarters" must come with 0, 256, 512 and
                    // 768, "Halves" with 0 and 512.
                    const int32 spacing = text == "Quarters" ? 256 : 512;
                    std::vector<int32> expected;
                    for (int32 tick = 0; tick < 1024; tick += spacing)
                        expected.push_back(tick);
                    ASSERT_NE(variation->patternNotes, nullptr) << where;
                    EXPECT_EQ(startsOf(*variation->patternNotes), expected) << where;
                    // Only A is followed through the line. B has a rhythm of its own, which may or
                    // may not be the same.
                    if (letterOf(phrase) == "A") {
                        if (rhythmOfA.empty())
                            rhythmOfA = text;
                        EXPECT_EQ(text, rhythmOfA) << "one rhythm per pool phrase in a line";
                    }
                }
            }
        }
    }
}

TEST(TrackForm, TranspositionAndModeOfPlacedPhrases)
{
    struct Case {
        int32 autoTransposeMode;
        int32 instanceMode;
        int32 expectedAutoMode;
        int32 expectedMode;
    };
    // 2, 129 and 0 are taken as transposition modes and 5 is not, so it becomes 0. A placement
    // mode of -1 also becomes 0, while 0, 1 and 3 are stored as given.
    const std::vector<Case> cases = {{2, 3, 2, 3}, {129, 0, 129, 0}, {5, -1, 0, 0}, {0, 1, 0, 1}};
    for (const Case& c : cases) {
        FormSong form(1, 1024);
        form.autoTransposeMode = c.autoTransposeMode;
        form.instanceMode = c.instanceMode;
        form.FillByForm(form.Line(0), 0);
        ASSERT_EQ(form.track->CountPhrases(), 4);
        for (PhraseInstance* phrase : form.track->phrases) {
            EXPECT_EQ(phrase->autoTransposeMode, c.expectedAutoMode) << c.autoTransposeMode;
            EXPECT_EQ(phrase->outOfScaleMode, c.expectedMode) << c.instanceMode;
        }
    }
}

TEST(TrackForm, ReassigningWithoutAPoolRedecoratesThePhrasesInTheLines)
{
    // The pool is empty, so the phrases in the lines have to be placed by hand.
    FormSong form(0, 0);
    std::vector<PhraseInstance*> placed;
    for (int32 tick = 0; tick < 2 * kLineLength; tick += 1024) {
        PhraseInstance* phrase = PutPhrase(*form.track, tick, 1024);
        // The temporary variation is gone at the end of this statement, so the "Old" read back
        // later comes from the phrase's own copy.
        phrase->AddController(variationNamed("Old").get(), -1);
        // Amount and base differ on purpose, so that the checks can tell which of the two was
        // used.
        phrase->transposeAmount = 7;
        phrase->baseTranspose = 2;
        phrase->autoTransposeMode = 1;
        phrase->outOfScaleMode = 3;
        placed.push_back(phrase);
    }
    PhraseInstance* generated = placed[5];
    generated->def.flags |= PhraseDefFlags::Generator | PhraseDefFlags::HasRhythm;
    generated->def.generator = std::make_unique<PhraseController>();
    generated->def.rhythmGenerator = std::make_unique<PhraseController>();
    // release() gives up ownership to the track's list, so the definition must not be freed here.
    form.track->generationDefs.Add(definitionWithNotes("Pool rhythm", 1024, 256).release());
    // Set to match the one definition just added; this rhythm is the one expected in the generated
    // phrase below.
    form.track->rhythmCount = 1;
    form.track->variationDensity = 1.0f;
    form.AddVariations({"New"});
    form.autoTransposeMode = 0;
    // A mode outside the range; the phrases in the line are expected to end up with 0.
    form.instanceMode = -4;
    form.Reassign(form.Line(1));

    ASSERT_EQ(form.track->CountPhrases(), 8);
    for (size_t i = 0; i < placed.size(); ++i) {
        PhraseInstance* phrase = placed[i];
        const bool inLine = i >= 4;
        EXPECT_EQ(variationNames(phrase), std::vector<std::string>{inLine ? "New" : "Old"}) << i;
        // In the line the amount goes back from 7 to the base of 2 as transposition mode 0 is set;
        // outside the line it stays at 7.
        EXPECT_EQ(phrase->GetTransposeAmount(), inLine ? 2 : 7) << i;
        EXPECT_EQ(phrase->autoTransposeMode, inLine ? 0 : 1) << i;
        EXPECT_EQ(phrase->outOfScaleMode, inLine ? 0 : 3) << i;
    }
    ASSERT_NE(generated->def.rhythmGenerator, nullptr);
    // The empty rhythm generator has been replaced by one under this name, which holds the notes
    // of the track's rhythm: four of them, 256 ticks apart.
    EXPECT_EQ(std::string(generated->def.rhythmGenerator->name.String()), "Manual Editing");
    ASSERT_NE(generated->def.rhythmGenerator->patternNotes, nullptr);
    EXPECT_EQ(startsOf(*generated->def.rhythmGenerator->patternNotes), (std::vector<int32>{0, 256, 512, 768}));
    EXPECT_EQ(placed[4]->def.rhythmGenerator, nullptr) << "plain phrases keep having no rhythm generator";

    // An empty text with an empty pool is the same re-assignment.
    form.track->FillLinesByFormText(form.Line(0), 0, true, PString(""), 0, nullptr, nullptr, 1,
        form.variations.data(), 0, nullptr, 130, 2, 1);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(variationNames(placed[i]), std::vector<std::string>{"New"}) << i;
        EXPECT_EQ(placed[i]->autoTransposeMode, 130) << i;
        // With mode 130 the base takes over the amount of 7, where mode 0 above set the amount
        // back to the base.
        EXPECT_EQ(placed[i]->baseTranspose, 7) << i;
        EXPECT_EQ(placed[i]->outOfScaleMode, 2) << i;
    }
}

// Steps that would not move the position forward end the line instead of looping for ever.
TEST(TrackForm, StepsThatCannotMoveOnEndTheLine)
{
    struct Case {
        const char* what;
        int32 poolLength;
        int32 overlap;
        // Null: by form index 0.
        const char* text;
        std::vector<int32> positions;
    };
    // The step is the phrase length less the overlap: 512 less 512 is 0 and 512 less 700 is -188,
    // so the line ends after one phrase. The overlap is not taken off a typed length, so "A1"
    // moves on by 256 and fits 16 times. In "A0 A1" the 0 takes a bar of 1024, so a pass is 1280
    // long and the third begins at 2560. "A0" alone falls back to the pool length of 512.
    const std::vector<Case> cases = {
        {"nominal length 0", 0, 0, nullptr, {0}},
        {"length equal to the overlap", 512, 512, nullptr, {0}},
        {"length below the overlap", 512, 700, nullptr, {0}},
        {"negative stored length", -300, 0, nullptr, {0}},
        {"a text without letters", 512, 0, "12 '' -", {}},
        {"a rest of length 0", 512, 0, "R0", {}},
        {"a rest of length 0 after a phrase", 512, 0, "A1 R0", {0}},
        {"a typed length of 0 takes a bar", 512, 0, "A0 A1", {0, 1024, 1280, 2304, 2560, 3584, 3840}},
        {"a 0 alone gives no lengths", 512, 0, "A0", {0, 512, 1024, 1536, 2048, 2560, 3072, 3584}},
        {"a length past the ticks", 512, 0, "A999999999999999999999", {0}},
        {"the overlap with a typed length", 512, 512, "A1", {0, 256, 512, 768, 1024, 1280, 1536, 1792, 2048, 2304,
                                                                 2560, 2816, 3072, 3328, 3584, 3840}},
    };
    for (const Case& c : cases) {
        FormSong form(0, 0);
        // Added separately so that the length of a case, even 0 or -300, reaches the fill
        // unchanged.
        form.AddToPool("A", c.poolLength);
        form.overlap = c.overlap;
        if (c.text == nullptr)
            form.FillByForm(form.Line(0), 0);
        else
            form.FillByText(form.Line(0), c.text);
        // That the loop comes back at all is part of the test, since a step of 0 or less must end
        // the line.
        EXPECT_EQ(PositionsOf(*form.track), c.positions) << c.what;
    }
    FormSong longest(1, 512);
    longest.FillByText(longest.Line(0), "A999999999999999999999");
    ASSERT_EQ(longest.track->CountPhrases(), 1);
    // The typed number is far too large for the type, so it is held at 32767 steps of 256 ticks,
    // which is 8388352.
    EXPECT_EQ(longest.track->GetPhrase(0)->GetLength(), 32767 * 256);
}
