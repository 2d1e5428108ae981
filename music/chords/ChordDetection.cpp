// Chord recognition: choosing the method, and the bar-by-bar method.
#include <algorithm>
#include <unordered_map>

#include "core/Signature.h"
#include "music/chords/ChordDetectionSteps.h"
#include "music/chords/ChordTypeLibrary.h"

namespace {

// Notes entering this close together count as struck at once.
constexpr int64 kStaggerTicks = 12;
// Bars of one unchanged hold are analysed one by one up to this many; a longer hold (over two
// minutes of 4/4 at 120 beats a minute) is one section, so that a note held over the whole
// range of ticks costs no more than a short one.
constexpr int64 kLongHold = 64;

bool isNoteValue(int32 denominator)
{
    return denominator == 1 || denominator == 2 || denominator == 4 || denominator == 8 || denominator == 16;
}

int32 barLengthOf(Signature signature)
{
    if (signature.numerator >= 1 && signature.numerator <= 16 && isNoteValue(signature.denominator))
        return signature.numerator * 1024 / signature.denominator;
    return 256;
}

// True for music of chords struck together: no note enters while another sounds on (more
// than 12 ticks after its start and before its end), and somewhere three notes sound at once.
bool playsInBlocks(const RecognitionNotes& notes)
{
    const int32 count = notes.Count();
    bool threeAtOnce = false;
    // The first later note entering more than 12 ticks after the note's start. The notes
    // come in order of start, so it only moves on.
    int32 entering = 0;
    for (int32 i = 0; i < count; ++i) {
        const noteinfo& note = notes.At(i);
        if (note.start == note.end)
            continue;
        entering = std::max(entering, i + 1);
        while (entering < count && notes.At(entering).start <= int64(note.start) + kStaggerTicks)
            ++entering;
        if (entering < count && notes.At(entering).start < int64(note.end) - kStaggerTicks)
            return false;
        // The two notes after it start before it ends: three sound at once.
        threeAtOnce = threeAtOnce || (i + 2 < count && notes.At(i + 2).start < note.end);
    }
    return threeAtOnce;
}

int32 pitchClassSet(const chordsection& section)
{
    int32 mask = 0;
    for (const notequality& entry : section.notes)
        mask |= 1 << entry.pitchClass;
    return mask;
}

class BarAnalysis {
public:
    BarAnalysis(const RecognitionNotes& notes, uint32 options, const int64* weights)
        : fNotes(notes), fOptions(options), fWeights(weights)
    {
    }

    // The settled sections of the range from start up to the limit.
    Sections Analyse(int64 start, int64 limit, Signature signature);

private:
    Sections cut(int64 start, int64 limit, Signature signature);
    int64 unchangedBars(int64 position, int64 bar, int64 limit);
    void settle(Sections& sections, Signature signature);
    // The beat-by-beat sections that replace the bar; empty when the bar stays whole.
    Sections splitIntoBeats(const chordsection& bar, Signature signature);
    void joinToNeighbours(Sections& sections);
    void joinUndetectedPairs(Sections& sections);
    // The section weighed over the range and the chord type of all its pitch classes looked
    // up (detected when found).
    void weigh(chordsection& section, int64 start, int64 length);
    // The note count of the chord that the range weighs to, -1 for none; remembered per
    // range, since the joining passes ask again for ranges that did not change.
    int32 chordNotesOfRange(int64 start, int64 length);
    // The range weighs to a chord of as many notes as the neighbour's.
    bool joinsAs(int64 start, int64 length, const BasicChord& neighbour)
    {
        return chordNotesOfRange(start, length) == neighbour.noteCount;
    }

    const RecognitionNotes& fNotes;
    std::vector<const noteinfo*> fTouching;
    uint32 fOptions;
    const int64* fWeights;
    struct RangeHash {
        size_t operator()(const std::pair<int64, int64>& range) const
        {
            return std::hash<int64>()(range.first * 1000003 ^ range.second);
        }
    };
    std::unordered_map<std::pair<int64, int64>, int32, RangeHash> fChordNotes;
    chordsection fScratch;
};

Sections BarAnalysis::Analyse(int64 start, int64 limit, Signature signature)
{
    Sections sections = cut(start, limit, signature);
    settle(sections, signature);
    joinToNeighbours(sections);
    joinUndetectedPairs(sections);
    for (auto& section : sections) {
        if (!section->detected)
            SettleLastResort(*section);
    }
    return sections;
}

// One section per bar from start until the limit (at least one). Consecutive bars in which no
// note sounds are one section, and so are the bars of a hold longer than kLongHold bars in
// which no note starts or ends; with one beat per bar, consecutive beats of the same pitch
// classes are one section.
Sections BarAnalysis::cut(int64 start, int64 limit, Signature signature)
{
    const int64 bar = barLengthOf(signature);
    Sections sections;
    int64 position = start;
    do {
        auto section = std::make_unique<chordsection>();
        PrepareChordSection(fNotes, *section, position, bar);
        const int64 unchanged = unchangedBars(position, bar, limit);
        if (unchanged > kLongHold || (unchanged > 0 && section->notes.IsEmpty()))
            section->length = unchanged * bar;
        position += section->length;
        if (signature.numerator == 1 && !sections.empty()
            && pitchClassSet(*sections.back()) == pitchClassSet(*section)
            && sections.back()->length + section->length <= kMaxSectionLength) {
            sections.back()->length += section->length;
            continue;
        }
        sections.push_back(std::move(section));
    } while (position < limit);
    return sections;
}

// How many bars from the position on weigh alike: no note starts in them and every note that
// sounds in them lasts beyond them. Counted up to the limit and the longest section.
int64 BarAnalysis::unchangedBars(int64 position, int64 bar, int64 limit)
{
    // Past the longest section nothing needs counting.
    int64 bound = position + kMaxSectionLength + bar;
    const int32 next = fNotes.FirstStartingFrom(position);
    if (next < fNotes.Count())
        bound = std::min(bound, int64(fNotes.At(next).start));
    if (bound < position + bar)
        return 0;
    fNotes.CollectTouching(position, position + bar, fTouching);
    for (const noteinfo* note : fTouching)
        bound = std::min(bound, int64(note->end) - 1);
    if (bound < position + bar)
        return 0;
    const int64 bars = std::min((bound - position) / bar, std::max<int64>(1, (limit - position + bar - 1) / bar));
    return std::min(bars, kMaxSectionLength / bar);
}

void BarAnalysis::settle(Sections& sections, Signature signature)
{
    const bool twoNotes = (fOptions & (cdo_two_note_chords | cdo_two_note_major_minor)) != 0;
    for (size_t i = 0; i < sections.size(); ++i) {
        chordsection& section = *sections[i];
        const int32 count = section.notes.Count();
        if (count < (twoNotes ? 2 : 3))
            continue;
        const bool unclear = count >= 4 && (fOptions & 3) == 0 && (fOptions & cdo_split_beats) != 0
            && signature.numerator >= 2;
        if (!unclear) {
            SettleChord(section, fOptions, fWeights);
            continue;
        }
        Sections beats = splitIntoBeats(section, signature);
        if (beats.empty()) {
            SettleChord(section, fOptions, fWeights);
            continue;
        }
        const size_t added = beats.size();
        sections.erase(sections.begin() + std::ptrdiff_t(i));
        sections.insert(sections.begin() + std::ptrdiff_t(i), std::make_move_iterator(beats.begin()),
            std::make_move_iterator(beats.end()));
        i += added - 1;
    }
}

Sections BarAnalysis::splitIntoBeats(const chordsection& bar, Signature signature)
{
    Signature beat;
    beat.numerator = 1;
    beat.denominator = isNoteValue(signature.denominator) ? signature.denominator : 4;
    const int64 barEnd = bar.start + bar.length;
    Sections beats = BarAnalysis(fNotes, fOptions, fWeights).Analyse(bar.start, std::min(barEnd, fNotes.LatestEnd()), beat);
    for (const auto& beatSection : beats) {
        if (beatSection->chord.noteCount >= bar.notes.Count())
            return Sections();
    }
    Sections replaced;
    for (auto& beatSection : beats) {
        if (!replaced.empty() && beatSection->chord.IsSameSound(&replaced.back()->chord, nullptr)) {
            replaced.back()->length += beatSection->length;
            continue;
        }
        beatSection->detected = true;
        replaced.push_back(std::move(beatSection));
    }
    // The last beat chord reaches to the bar's end: the beats end with the last note, and a
    // beat longer than an invalid signature's bar would reach beyond it.
    chordsection& last = *replaced.back();
    last.length = barEnd - last.start;
    return replaced;
}

void BarAnalysis::weigh(chordsection& section, int64 start, int64 length)
{
    PrepareChordSection(fNotes, section, start, length);
    section.detected = FindChordForSection(section.notes, section.notes.Count(), section.bass, section.chord);
}

int32 BarAnalysis::chordNotesOfRange(int64 start, int64 length)
{
    const auto [entry, added] = fChordNotes.try_emplace({start, length}, -1);
    if (added) {
        weigh(fScratch, start, length);
        entry->second = fScratch.detected ? fScratch.chord.noteCount : -1;
    }
    return entry->second;
}

// Passes over the sections until one changes nothing. join looks at the section at the
// index (and its successor) with the sections kept so far; it answers how many sections it
// took into the kept ones, 0 when it joined nothing.
template <typename Join>
void joinUntilStable(Sections& sections, Join join)
{
    bool changed = true;
    while (changed) {
        changed = false;
        Sections kept;
        for (size_t i = 0; i < sections.size();) {
            const size_t taken = join(kept, sections, i);
            if (taken == 0) {
                kept.push_back(std::move(sections[i]));
                ++i;
            } else {
                changed = true;
                i += taken;
            }
        }
        sections = std::move(kept);
    }
}

// An undetected section joins a detected neighbour when the two together weigh to a chord
// of as many notes as the neighbour's.
void BarAnalysis::joinToNeighbours(Sections& sections)
{
    joinUntilStable(sections, [this](Sections& kept, Sections& all, size_t i) -> size_t {
        chordsection& current = *all[i];
        if (current.detected)
            return 0;
        if (!kept.empty() && kept.back()->detected) {
            chordsection& before = *kept.back();
            const int64 length = before.length + current.length;
            if (length <= kMaxSectionLength && joinsAs(before.start, length, before.chord)) {
                weigh(before, before.start, length);
                return 1;
            }
        }
        if (i + 1 < all.size() && all[i + 1]->detected) {
            const int64 length = current.length + all[i + 1]->length;
            if (length <= kMaxSectionLength && joinsAs(current.start, length, all[i + 1]->chord)) {
                weigh(current, current.start, length);
                kept.push_back(std::move(all[i]));
                return 2;
            }
        }
        return 0;
    });
}

// Two undetected neighbours become one when together they weigh to a chord.
void BarAnalysis::joinUndetectedPairs(Sections& sections)
{
    joinUntilStable(sections, [this](Sections& kept, Sections& all, size_t i) -> size_t {
        chordsection& current = *all[i];
        if (current.detected || i + 1 >= all.size() || all[i + 1]->detected)
            return 0;
        const int64 length = current.length + all[i + 1]->length;
        if (length > kMaxSectionLength || chordNotesOfRange(current.start, length) < 0)
            return 0;
        weigh(current, current.start, length);
        kept.push_back(std::move(all[i]));
        return 2;
    });
}

} // namespace

void BasicChord::DetectChords(const TArray<noteinfo>& notes, int32 start, int32 end, TObjectList<BasicChord*>& out,
    Signature signature, uint32 options, const int64* weights)
{
    const RecognitionNotes indexed(notes);
    if (playsInBlocks(indexed)) {
        DetectBlockChords(indexed, start, end, out, weights);
        return;
    }
    const int64 limit = RecognitionLimit(indexed, end);
    EmitChords(BarAnalysis(indexed, options, weights).Analyse(start, limit, signature), out);
}
