// What filling lines by a form shares: the pool and settings handed down the song's tree, the
// walk down to the lines, and what each placed or re-assigned occurrence gets: variations (by
// the density accumulator or by its pool phrase's mask), the rhythm of its rhythm-mapping
// variations, automatic transposition and the mode word. Every draw is from the process-wide
// generator.
#pragma once

#include <functional>
#include <vector>

#include "core/TArray.h"
#include "core/Types.h"

class PhraseController;
class PhraseDef;
class PhraseInstance;
class SongFragment;
class Track;

// The arrays stay the caller's.
struct FormPool {
    int32 overlap = 0;
    bool linkRepeats = true;
    int32 poolCount = 0;
    const PhraseDef* const* pool = nullptr;
    const int32* poolLengths = nullptr;
    int32 variationCount = 0;
    const PhraseController* const* variations = nullptr;
    int32 rhythmCount = 0;
    const PhraseDef* const* rhythms = nullptr;
    int32 autoTransposeMode = 0;
    int32 instanceMode = 0;
    int32 keepVariationOrder = 0;
};

// The lines of the fragment in order: a root or part is walked down, a chord stands for its line.
void ForEachFormLine(SongFragment* fragment, const std::function<void(SongFragment& line)>& fill);

// The low 15 bits of the process-wide generator over 32768.
double DrawFormFraction();
// int(fraction x count) from a new draw, kept within [0, count - 1].
int32 DrawFormIndex(int32 count);
// A new instance of the pool phrase; a ghost of the line's first occurrence of it (null for none)
// when repeats are linked and that one is still on the track.
PhraseInstance* NewFormOccurrence(Track& track, const FormPool& pool, int32 index, PhraseInstance* first);

// A density that is not finite or is negative counts as 0.
double UsableVariationDensity(float density);

// Four byte slots, lowest first, each a variation index; 0xFF ends the list.
constexpr uint32 kNoVariations = 0xFFFFFFFF;
constexpr int32 kMaskSlots = 4;
// The indices 0 .. n - 1 in the lowest n slots (n kept within 0..4).
uint32 FirstVariationsMask(int32 n);
// The variation indices 0 .. count - 1, shuffled when asked.
TArray<int32> VariationOrder(int32 count, bool shuffled);
// Each used slot k takes element k (the last when shorter) of a freshly shuffled list of the
// variation indices 0 .. variationCount - 1.
uint32 ShuffleVariationsMask(uint32 mask, int32 variationCount);
// The variations the mask names, at most maxSlots of them, appended to the occurrence.
void AddMaskedVariations(PhraseInstance& occurrence, uint32 mask, int32 maxSlots, const FormPool& pool);
// Per pool phrase without a shuffle: the first min(variation count, 4); with one as above.
std::vector<uint32> TextVariationMasks(const FormPool& pool);

// The accumulator that decorates every occurrence whose share of the density reaches a whole
// variation: n = its whole part (at most 4) variations, all of them in order when there are
// exactly n, else n from the cursor on. Starts at a new draw.
class DensityVariations {
public:
    explicit DensityVariations(double density);
    void AddTo(PhraseInstance& occurrence, const FormPool& pool);

private:
    double density;
    double accumulator;
    int32 cursor = 0;
};

// Per pool phrase (or phrase), a rhythm index int(RandomDouble x count) kept below count;
// -1 for every one when there is no rhythm.
std::vector<int32> DrawRhythmChoices(int32 count, int32 rhythmCount);
// Mode 1 gives every "Apply Rhythm" variation of the occurrence, mode 2 every "Rhythm Mapper",
// the rhythm's notes as its pattern and the rhythm's name as its first option's text. Nothing
// for another mode or a null rhythm.
void MapRhythmVariations(PhraseInstance& occurrence, int32 mode, const PhraseDef* rhythm);
// The rhythm the index names among count rhythms; null outside them.
const PhraseDef* RhythmAt(const PhraseDef* const* rhythms, int32 count, int32 index);
// Modes 1, 2, 128, 129 and 130 switch automatic transposition on with the current amount saved;
// whether the mode was one of them.
bool SetFormAutoTranspose(PhraseInstance& occurrence, int32 mode);
