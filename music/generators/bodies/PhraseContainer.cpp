// "Phrase Container": fills its length with phrases from its list in an arrangement, each a
// sub-phrase generated on its own, and keeps them for the next run while its seed, arrangement
// and phrase count stay.
#include <algorithm>
#include <array>
#include <map>
#include <string_view>
#include <vector>

#include "music/generators/bodies/BodyOptions.h"
#include "music/generators/bodies/PhraseCombiners.h"
#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

// Numbers follow the order in which InitializePhraseContainer adds the options; moving one there
// means renumbering here.
enum Slot { kCountSlot = 0, kArrangementSlot = 1, kListSlot = 2, kInOrderSlot = 3 };
// Arrangement and count are compared, together with the seed, to decide on reuse. The length is
// stored but not compared, since reuseSubPhrases goes round the cached phrases until the present
// length is filled.
enum CacheKey { kKeyArrangement = 0, kKeyCount = 1, kKeyDone = 2, kKeyLength = 3 };
constexpr int32 kLetterCount = 4;
// Stands in for a length below 1, so that every sub-phrase moves the position forward.
constexpr int32 kLengthOfEmptyPhrase = 1024;
// A list of very short phrases over a long container would otherwise make millions.
constexpr int32 kMostSubPhrases = 4096;
constexpr std::string_view kRandomArrangement = "?";

// One counter per thread, so phrases generating at the same time on different threads do not add
// to each other's depth.
thread_local int32 sNestingDepth = 0;

// The arrangement of `count` phrases at the index: letters A to D, or "?" for a random one.
std::string_view arrangementOf(int32 count, int32 index)
{
    static constexpr std::array<std::string_view, 11> kTwo{
        "AB", "AAAB", "AABA", "AABB", "ABAA", "ABBA", "ABBB", "AAB", "ABA", "ABB", kRandomArrangement};
    static constexpr std::array<std::string_view, 12> kThree{"ABCA", "ABCB", "ABCC", "ABAC", "ABBC", "AABC", "ABC",
        kRandomArrangement, "AABACA", "ABACAB", "ABCCBA", "ABCBAB"};
    static constexpr std::array<std::string_view, 12> kFour{"ABCD", "ABACAD", "ABABCD", "AABBCD", "AABBCCDD",
        "AABACADA", kRandomArrangement, "ABCDCB", "ABCDCBA", "ABCDDCBA", "ABBACCADD", "AABAACAAD"};
    // A negative index, one past the end of its table and a count of 1 all fall back to "A", so
    // the result has at least one character and the caller's modulo by its size is valid.
    if (index < 0)
        return "A";
    switch (count) {
    case 2: return size_t(index) < kTwo.size() ? kTwo[size_t(index)] : "A";
    case 3: return size_t(index) < kThree.size() ? kThree[size_t(index)] : "A";
    case 4: return size_t(index) < kFour.size() ? kFour[size_t(index)] : "A";
    default: return "A";
    }
}

// An index among count from a draw: the last above 0.99, 0 for not a number.
int32 drawAmong(int32 count, rnd_context& random)
{
    const double draw = RandomDouble(&random);
    // Only not-a-number differs from itself; it has to be caught before the conversion to int32,
    // which is undefined for it.
    if (!(draw == draw))
        return 0;
    if (draw > 0.99)
        return count - 1;
    // With a count of 4, a draw of 0.6 gives 2.4 and so index 2.
    return std::clamp(int32(double(count) * draw), 0, count - 1);
}

// The list phrase of each letter A to D: in list order, or distinct ones at random (a last
// remaining phrase may repeat).
std::array<int32, kLetterCount> chooseLetters(int32 phrases, int32 listCount, bool inOrder, rnd_context& random)
{
    // Letters from `phrases` upwards keep their own number. The random arrangement needs this, as
    // it draws among the whole list: with 2 phrases and a list of 6 it can still ask for letter 2
    // or 3.
    std::array<int32, kLetterCount> letters{0, 1, 2, 3};
    std::vector<int32> remaining;
    for (int32 i = 0; i < listCount; i++)
        remaining.push_back(i);
    for (int32 letter = 0; letter < phrases; letter++) {
        if (inOrder) {
            // A list shorter than the number of letters repeats its last phrase: 4 letters over 2
            // phrases give 0, 1, 1, 1.
            letters[size_t(letter)] = std::min(letter, listCount - 1);
            continue;
        }
        // Needs a list with at least one phrase, which the caller checks; with none there would be
        // no element to pick.
        const int32 at = drawAmong(int32(remaining.size()), random);
        letters[size_t(letter)] = remaining[size_t(at)];
        // Removing the pick keeps the letters distinct. The last one stays, so 4 letters over 2
        // phrases can give 1, 0, 0, 0.
        if (remaining.size() > 1)
            remaining.erase(remaining.begin() + at);
    }
    return letters;
}

int32 subPhraseLength(PhraseInstance& phrase)
{
    const int32 length = phrase.GetLength();
    return length < 1 ? kLengthOfEmptyPhrase : length;
}

// Lays the cached sub-phrases end to end again, without choosing anew. The cache must not be
// empty, because its count is the divisor of the modulo.
void reuseSubPhrases(TObjectList<PhraseInstance*>& cache, PhraseNoteList& notes, int32 length, HarmonyContext* harmony)
{
    // 64 bits wide, so adding a long sub-phrase near the end cannot overflow before the comparison
    // with the length.
    int64 position = 0;
    for (int32 i = 0; position < length && i < kMostSubPhrases; i++) {
        PhraseInstance* phrase = cache.ItemAt(i % cache.Count());
        // Cached phrases are handed the present harmony too, which is not part of the reuse test.
        phrase->Regenerate(harmony);
        notes.PasteEvents(phrase->GetPhraseDef()->notes, int32(position));
        position += subPhraseLength(*phrase);
    }
}

} // namespace

NestedGeneration::NestedGeneration()
{
    sNestingDepth++;
}

NestedGeneration::~NestedGeneration()
{
    sNestingDepth--;
}

bool NestedGeneration::Allowed() const
{
    // The calling object has already counted itself, so depths 1 to 8 pass and the ninth is
    // refused.
    return sNestingDepth <= kMaxNestedGeneration;
}

void InitializePhraseContainer(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Phrase Container";
    controller.flags = 0x30000;
    AddRhythmOption(controller, {"numphr", "Number of phrases|1|2|3|4", 0, 3, 1, 1, 57, 13,
        "Specify number of phrases to be used from the phrase list"});
    AddRhythmOption(controller, {"arrangement", "Arrangement|AAAA...|ABABAB...", 0, 10, 0, 1, 57, 14,
        "Specify arrangement of phrases.\nThe menu items depend on the number of phrases."});
    AddRhythmOption(controller, {"list", "Phrase List", 1, 100, 1, 1, 57, 11, "List of phrases to choose from."});
    AddRhythmOption(controller, {"phrcont_inorder", "Preserve phrase order (A: 1st, B: 2nd, C: 3rd...)", 0, 1, 0,
        0x1000001, 57, 2,
        "The phrases will be selected in the order as they are in the list.\nBy default they are selected randomly "
        "from the list.",
        "%.0f"});
    controller.apply = ApplyPhraseContainer;
}

void ApplyPhraseContainer(PhraseController* controller, PhraseApplyTarget target, HarmonyContext* harmony)
{
    PhraseInstance* instance = target.Instance();
    if (instance == nullptr)
        return;
    const NestedGeneration nesting;
    const int32 at = instance->GetPosition();
    // The option holds a choice index, 0 to 3, so choice 2 means 3 phrases.
    const int32 phrases = std::clamp(ReadOptionIndex(*controller, kCountSlot, at), 0, 3) + 1;
    const int32 arrangement = ReadOptionInt(*controller, kArrangementSlot, at);
    const bool inOrder = ReadOptionInt(*controller, kInOrderSlot, at) != 0;
    // Draws advance this copy only. The controller's seed stays put and can be recognised on the
    // next run.
    rnd_context random = SeededRandomCopy(*controller, 1);
    const int32 length = std::clamp(instance->GetLength(), 0, kMaxGenerationLength);
    PhraseNoteList& notes = instance->GetPhraseDef()->notes;
    // Comes before the nesting test and the empty-list case, both of which then leave an empty
    // phrase.
    notes.Reset(length);
    if (controller->phraseCache == nullptr)
        controller->phraseCache = std::make_unique<TObjectList<PhraseInstance*>>();
    TObjectList<PhraseInstance*>& cache = *controller->phraseCache;
    if (!nesting.Allowed())
        return;

    // Compared while the copy is still undrawn, the same state in which it was stored.
    const bool sameRun = random.s0 == controller->cacheRandom.s0 && random.s1 == controller->cacheRandom.s1
        && controller->cacheKey[kKeyArrangement] == arrangement && controller->cacheKey[kKeyCount] == phrases;
    // An empty cache has nothing to repeat, as on the first run or after a run with an empty list,
    // so the phrases are then chosen again.
    if (sameRun && !cache.IsEmpty()) {
        reuseSubPhrases(cache, notes, length, harmony);
        notes.SortEvents();
        return;
    }

    // Has to be stored before chooseLetters draws from it; a state saved later would not match the
    // fresh seed of the next run.
    controller->cacheRandom = random;
    cache.MakeEmpty();
    const int32 listCount = controller->phraseList != nullptr ? controller->phraseList->Count() : 0;
    if (listCount > 0) {
        const std::array<int32, kLetterCount> letters = chooseLetters(phrases, listCount, inOrder, random);
        const std::string_view sequence = arrangementOf(phrases, arrangement);
        // Keyed by definition, not by letter, so two letters that fell on the same definition
        // share one first instance.
        std::map<const PhraseDef*, PhraseInstance*> firstMadeFrom;
        int64 position = 0;
        for (size_t step = 0; position < length && cache.Count() < kMostSubPhrases; step++) {
            // For "?" this gives -2, which is no valid index; the next statement replaces it with
            // a drawn letter.
            int32 letter = sequence[step % sequence.size()] - 'A';
            if (sequence == kRandomArrangement)
                letter = std::min(drawAmong(listCount, random), kLetterCount - 1);
            const int32 index = letters[size_t(letter)];
            if (index < 0 || index >= listCount)
                break;
            const PhraseDef* definition = controller->phraseList->ItemAt(index);
            auto first = firstMadeFrom.find(definition);
            // A repeat is copied from the first instance instead of being built from the
            // definition, so the second A in A B A starts out from the first A.
            auto* phrase = first != firstMadeFrom.end() ? new PhraseInstance(*first->second, false)
                                                         : new PhraseInstance(definition);
            if (first == firstMadeFrom.end())
                firstMadeFrom[definition] = phrase;
            if (phrase->GetLength() < 1)
                phrase->SetLength(kLengthOfEmptyPhrase);
            // Set before Regenerate, because a generator may read its options at the position of
            // its instance, as this one does.
            phrase->SetPosition(int32(position));
            if (phrase->GetPhraseDef()->IsGenerator())
                phrase->GetPhraseDef()->flags |= PhraseDefFlags::NeedsRegeneration;
            phrase->Regenerate(harmony);
            cache.Add(phrase);
            notes.PasteEvents(phrase->GetPhraseDef()->notes, int32(position));
            // Measured after Regenerate, so the next phrase starts where the generated one really
            // ends.
            position += subPhraseLength(*phrase);
        }
    }
    // Written even when the list was empty; the cache is empty then, which keeps the next run from
    // taking the reuse path.
    controller->cacheKey[kKeyArrangement] = arrangement;
    controller->cacheKey[kKeyCount] = phrases;
    controller->cacheKey[kKeyDone] = 1;
    controller->cacheKey[kKeyLength] = length;
    notes.SortEvents();
}
