// The "Markov Melody Generator": a walk in scale steps whose next step is drawn by the weights of
// the contour classes of the last two notes (after a rise, a fall or a repetition), each class
// moving by the step offsets its slot allows.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/ArrayShuffle.h"
#include "core/WeightedPick.h"
#include "music/generators/bodies/BodyOptions.h"
#include "music/generators/bodies/MarkovMelodySlots.h"
#include "music/generators/bodies/MelodyGenerators.h"
#include "music/generators/bodies/RhythmGeneratorOptions.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"

namespace {

constexpr uint32 kScaleNoteFlags = 0x802;
// More bits than the seven the option shows; a stored mask with higher bits set allows steps of up
// to 11.
constexpr int32 kOffsetBits = 11;
// Three octaves of a seven-note scale either side of the tonic: a longer walk would wrap the note
// byte.
constexpr int32 kMostSteps = 21;
constexpr int32 kLearnLength = 1024;

struct MarkovClassText {
    const char* key;
    const char* label;
};
// The row number is the class number used throughout: the first eight classes move by offsets and
// have an offset slot, the last five repeat a note. The keys also form the keys of the header and
// offset slots, so changing one renames three options.
constexpr MarkovClassText kClassTexts[kMarkovClassCount] = {{"135", "Higher Than Both"}, {"132", "Between"},
    {"130", "Lower Than Both"}, {"536", "Higher Than 2nd Last"}, {"534", "Between"}, {"532", "Lower Than Both"},
    {"335", "Higher After Repetition"}, {"331", "Lower After Repetition"}, {"121", "Repeat 2nd Last"},
    {"212", "Repeat 2nd Last"}, {"122", "Repeat Last"}, {"211", "Repeat Last"}, {"111", "Repeat Last"}};

constexpr const char* kLastNoteHelp
    = "Specify possible scale step offset for the next note compared to the last note.";
constexpr const char* kSecondLastHelp
    = "Specify possible scale step offset for the next note compared to the second last note.";
constexpr const char* kBetweenHelp
    = "Specify possible scale step offset for the next note compared to the last note.\nPlease note that the "
      "resulting note will be guaranteed between the last two notes,\neven if the required note offsets are "
      "unselected.";
constexpr const char* kOffsetHelps[kMarkovOffsetClassCount] = {kLastNoteHelp, kBetweenHelp, kSecondLastHelp,
    kSecondLastHelp, kBetweenHelp, kLastNoteHelp, kLastNoteHelp, kLastNoteHelp};

// These index the offset lists. 0 to 2 apply after a rise, 3 to 5 after a fall, 6 and 7 after a
// repetition.
enum MarkovClass : int32 {
    kHigherThanBoth = 0,
    kRiseBetween = 1,
    kLowerThanBoth = 2,
    kHigherThanSecondLast = 3,
    kFallBetween = 4,
    kFallLowerThanBoth = 5,
    kHigherAfterRepetition = 6,
    kLowerAfterRepetition = 7,
};

bool isRepeatClass(int32 c)
{
    return c == 9 || c == 11;
}

// Class 0 gets the key "135grf" and the label "Markov135".
void addHeaderSlot(PhraseController& controller, int32 c)
{
    const PString key = PString(kClassTexts[c].key).Plus("grf");
    const PString label = PString("Markov").Plus(kClassTexts[c].key);
    AddRhythmOption(controller, {key.String(), label.String(), 0, 1, 0, isRepeatClass(c) ? 0u : 256u, 0, 20,
        "Movement based on last two notes."});
}

void addWeightSlot(PhraseController& controller, int32 c)
{
    // The last class, repeating a note that was already repeated, starts with weight 0, unlike the
    // others.
    const float value = c == kMarkovClassCount - 1 ? 0.0f : kMarkovDefaultWeight;
    AddRhythmOption(controller, {kClassTexts[c].key, kClassTexts[c].label, 0, 100, value,
        isRepeatClass(c) ? 0x4002201u : 0x4002001u, 1, 0, "Weight for probability.", "%.0f", "0", "100"});
}

void addOffsetSlot(PhraseController& controller, int32 c)
{
    const PString key = PString("opt").Plus(kClassTexts[c].key);
    const char* label = kMarkovOffsetsUp[c] ? "Next Note|+1|+2|+3|+4|+5|+6|+7"
                                            : "Next Note|\u22121|\u22122|\u22123|\u22124|\u22125|\u22126|\u22127";
    AddRhythmOption(controller, {key.String(), label, 0, 127, float(kMarkovDefaultOffsets[c]), 0x4201, 57, 17,
        kOffsetHelps[c]});
}

// The offsets of the slot's bits 0..10, in bit order.
std::vector<int32> offsetsOf(int32 mask, bool up)
{
    // Bit 0 stands for one step: mask 5 has bits 0 and 2 and gives 1 and 3 upwards, or -1 and -3
    // downwards.
    std::vector<int32> offsets;
    for (int32 bit = 0; bit < kOffsetBits; bit++) {
        if ((mask & (1 << bit)) != 0)
            offsets.push_back(up ? bit + 1 : -(bit + 1));
    }
    return offsets;
}

// A random entry; 0 for an empty list.
int32 randomOffset(const std::vector<int32>& offsets, rnd_context& random)
{
    // Returns without drawing, so an empty slot leaves the random state where it was.
    if (offsets.empty())
        return 0;
    const int32 m = int32(offsets.size());
    const double x = RandomDouble(&random);
    if (x > 0.999)
        return offsets.back();
    // Written as a negation so that a draw that is not a number ends here too, before the
    // conversion to an integer.
    if (!(x >= 0.0))
        return offsets.front();
    // Three offsets and a draw of 0.5 give floor(1.5) = 1, the middle one.
    return offsets[size_t(std::min(int32(std::floor(m * x)), m - 1))];
}

// One weight table for each situation of the last two notes. The tables hold no class numbers:
// Next relies on ApplyMarkovMelodyGenerator adding the weights in class order. `rise` holds
// classes 0, 1, 2, 8, 10, `fall` holds 3, 4, 5, 9, 11 and `repetition` holds 6, 7, 12.
struct MarkovWalk {
    TArray<float> rise;
    TArray<float> fall;
    TArray<float> repetition;
    std::vector<int32> offsets[kMarkovOffsetClassCount];
    rnd_context random;

    int32 Offset(int32 c) { return randomOffset(offsets[c], random); }

    // The first move has no earlier contour to go by, so it draws from the offsets of all eight
    // classes and ignores the weights. An offset allowed by several classes is entered once and
    // gets no extra chance.
    int32 FirstStep()
    {
        TArray<int32> all;
        // The order of the classes fixes the list before the shuffle, so changing it changes the
        // melody of a given seed.
        for (int32 c : {0, 3, 4, 6, 1, 2, 5, 7}) {
            for (int32 offset : offsets[c]) {
                if (std::find(all.begin(), all.end(), offset) == all.end())
                    all += offset;
            }
        }
        if (all.IsEmpty())
            return 0;
        Shuffle(all, &random);
        std::vector<int32> shuffled(all.begin(), all.end());
        return randomOffset(shuffled, random);
    }

    // `k` is the second last step and `j` the last; the result is the next step, not an offset. A
    // pick of -1 falls to the default and repeats `j`.
    int32 Next(int32 k, int32 j)
    {
        if (k < j) {
            switch (PickWeightedIndex(rise, &random, -1)) {
            case 0: return j + Offset(kHigherThanBoth);
            case 1: {
                // With no offset allowed, "between" repeats the last note.
                if (offsets[kRiseBetween].empty())
                    return j;
                // Neighbouring steps have nothing between them, so the walk returns to the second
                // last note. A gap of two has just one step between, which needs no draw.
                if (j == k + 1)
                    return k;
                if (j == k + 2)
                    return j - 1;
                const int32 c = j + Offset(kRiseBetween);
                // Keeps the result strictly between the two notes: from 0 to 5, an offset of -2
                // gives 3, while -7 would give -2 and becomes 1.
                return c > k ? c : k + 1;
            }
            case 2: return j + Offset(kLowerThanBoth);
            case 3: return k;
            default: return j;
            }
        }
        // The mirror image of the rise: from 5 to 0, an offset of +7 would overshoot and becomes
        // 4.
        if (k > j) {
            switch (PickWeightedIndex(fall, &random, -1)) {
            case 0: return j + Offset(kHigherThanSecondLast);
            case 1: {
                if (offsets[kFallBetween].empty())
                    return j;
                if (k == j + 1)
                    return k;
                if (k == j + 2)
                    return j + 1;
                const int32 c = j + Offset(kFallBetween);
                return c < k ? c : k - 1;
            }
            case 2: return j + Offset(kFallLowerThanBoth);
            case 3: return k;
            default: return j;
            }
        }
        // Two equal steps; this also applies to the second move when FirstStep returned 0.
        switch (PickWeightedIndex(repetition, &random, -1)) {
        case 0: return j + Offset(kHigherAfterRepetition);
        case 1: return j + Offset(kLowerAfterRepetition);
        default: return j;
        }
    }
};

} // namespace

void InitializeMarkovMelodyGenerator(PhraseDef* definition)
{
    PhraseController& controller = *definition->generator;
    controller.name = "Markov Melody Generator";
    controller.flags = 64;
    // The slot order must agree with the slot tables that ApplyMarkovMelodyGenerator reads by:
    // header, weight and offsets for each of the first eight classes, header and weight for the
    // other five, then the three controls below.
    for (int32 c = 0; c < kMarkovClassCount; c++) {
        addHeaderSlot(controller, c);
        addWeightSlot(controller, c);
        if (c < kMarkovOffsetClassCount)
            addOffsetSlot(controller, c);
    }
    AddRhythmOption(controller, {"rndprst", "['dice'] Randomize!", 0, 1, 0, 1, 57, 22,
        "Press this button to randomize parameters."});
    AddRhythmOption(controller, {"reset", "['clea'] Reset", 0, 1, 0, 512, 57, 22, "Press this button to reset parameters."});
    AddRhythmOption(controller, {"learn", "Learn:", 0, 0, 0, 0x1000201, 57, 33,
        "Drop a monophonic phrase or MIDI file here.\nHold down Ctrl during dropping to replace the rhythm too,\n"
        "otherwise only the notes are analysed.",
        "", "Empty"});
    // An empty phrase kept as the controller's source; the body below does not read it, only the
    // option slots.
    auto learn = std::make_unique<PhraseDef>();
    learn->name = "Learn (drop monophonic MIDI here)";
    learn->length = kLearnLength;
    learn->notes.Reset(kLearnLength);
    controller.sourceDef = std::move(learn);
    controller.apply = ApplyMarkovMelodyGenerator;
}

void ApplyMarkovMelodyGenerator(PhraseController* controller, PhraseApplyTarget target, HarmonyContext*)
{
    PhraseInstance* instance = target.Instance();
    if (instance == nullptr || controller->CountParams() < kMarkovSlotCount)
        return;
    const int32 position = instance->GetPosition();
    MarkovWalk walk;
    for (int32 c = 0; c < kMarkovClassCount; c++) {
        const float weight = ReadOption(*controller, kMarkovWeightSlots[c], position);
        // Class numbers rise within each table, so a picked position matches the case labels in
        // MarkovWalk::Next: position 3 of `fall` is class 9, the return to the second last note.
        TArray<float>& situation = c == 0 || c == 1 || c == 2 || c == 8 || c == 10 ? walk.rise
            : c == 6 || c == 7 || c == 12                                         ? walk.repetition
                                                                                   : walk.fall;
        situation += weight;
    }
    for (int32 c = 0; c < kMarkovOffsetClassCount; c++)
        walk.offsets[c] = offsetsOf(ReadOptionInt(*controller, kMarkovOffsetSlots[c], position), kMarkovOffsetsUp[c]);
    // A copy, so applying the generator again with the same stored state and options gives the
    // same melody.
    walk.random = SeededRandomCopy(*controller, kMarkovRandomSlot);

    PhraseDef& definition = *instance->GetPhraseDef();
    PhraseNoteList& notes = definition.notes;
    // The rhythm supplies the events; the loop replaces only their note index and flags, so the
    // other fields come from the rhythm.
    notes = definition.rhythmNotes;
    int32 j = 0;
    int32 k = 0;
    for (int32 i = 0; i < notes.CountEvents(); i++) {
        PhraseNoteEvent& event = notes.events[i];
        // Written before the next step is drawn, so the first note is always step 0 and the last
        // step drawn is not played.
        event.note_index = int8(j);
        event.flags = kScaleNoteFlags;
        int32 next = i == 0 ? j + walk.FirstStep() : walk.Next(k, j);
        // A step past the bounds goes the other way.
        if (next > kMostSteps || next < -kMostSteps)
            next = 2 * j - next;
        // `k` has to take the old `j` before `j` moves on, since Next judges the contour by this
        // pair.
        k = j;
        j = next;
    }
    notes.SortEvents();
}
