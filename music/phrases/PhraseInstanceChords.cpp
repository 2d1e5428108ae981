// Detecting the chords a placed phrase of absolute notes forms: the phrase cut into bars,
// busy bars cut further where that explains their notes better, neighbours merged where
// together they form a complete chord, and the chords handed out in ticks.
#include <algorithm>
#include <vector>

#include "core/TickGrid.h"
#include "music/chords/Scale.h"
#include "music/phrases/ChordSplitSearch.h"
#include "music/phrases/PhraseInstance.h"

namespace {

constexpr int32 kNoteFlags = 128;
// A note begun before a section counts there only when it sounds this far into it.
constexpr int32 kLeastOverhang = 192;
// Shorter notes are ornaments, not harmony.
constexpr int32 kShortestHarmonyNote = 16;
// A phrase placed more than this past its beat starts its first chord a half beat later.
constexpr int32 kLateStart = 127;
constexpr int32 kLateShift = 128;
// Leaves room for rounding the phrase's end up to a beat.
constexpr int64 kLatestTick = 0x7FFFF000;

// The scale of the pitch classes the notes use, for the same-sound test of neighbours.
Scale usedScale(const PhraseNoteList& notes)
{
    bool used[12] = {};
    for (const PhraseNoteEvent& event : notes.events) {
        if (event.flags != NOTE_DELETED && event.note_index >= 0)
            used[event.note_index % 12] = true;
    }
    int16 intervals[12] = {};
    int32 count = 0;
    for (int32 pitchClass = 0; pitchClass < 12; ++pitchClass) {
        if (used[pitchClass])
            intervals[count++] = int16(pitchClass);
    }
    return Scale("used", count, intervals);
}

// Cuts busy sections (more than three pitch classes) into the segments of their best cut.
void splitBusySections(PhraseInstance& phrase, std::vector<ChordSection>& sections, const ChordSplitSearch& grid)
{
    for (size_t i = 0; i < sections.size(); ++i) {
        if (sections[i].noteCount <= 3)
            continue;
        // Each section gets a fresh search, because the best cuts and their scores stay in the
        // object; grid only supplies the parameters.
        ChordSplitSearch search(grid.recognizer, grid.beatTicks, grid.off, grid.bassLimit);
        phrase.SplitSectionForChords(sections[i].start, sections[i].length, 0, search);
        // A cut whose segments all have chords wins over a partial one, however many notes it
        // misses.
        const std::vector<ChordSection>& cut = !search.bestComplete.empty() ? search.bestComplete : search.bestPartial;
        if (!cut.empty()) {
            sections.erase(sections.begin() + long(i));
            sections.insert(sections.begin() + long(i), cut.begin(), cut.end());
            // Steps over the inserted segments so they are not cut again: three put in at index 2
            // leave i at 4, and the loop goes on with 5.
            i += cut.size() - 1;
        } else if (sections[i].chordCount == 0 && i > 0) {
            // No cut was recorded, as when no beat of the section has an onset. The chordless
            // section joins the one before it, which ends where this one starts.
            sections[i - 1].length += sections[i].length;
            sections.erase(sections.begin() + long(i));
            --i;
        }
    }
}

// A cut starts at its first beat with an onset, so silent beats ahead of it belong to no section.
// The section before takes them: with beats 0 to 3 and 5 to 7, the first grows from 4 beats to 5.
void closeGaps(std::vector<ChordSection>& sections)
{
    for (size_t i = 1; i < sections.size(); ++i) {
        ChordSection& previous = sections[i - 1];
        if (previous.start + previous.length != sections[i].start)
            previous.length = sections[i].start - previous.start;
    }
}

// Recognises the range of two neighbours together.
bool recogniseTogether(PhraseInstance& phrase, const ChordSplitSearch& grid, const ChordSection& first,
    const ChordSection& second, ChordSection& result)
{
    const int32 h = grid.beatTicks;
    // Sections count beats from the grid beat at or before the phrase, while the detection takes
    // ticks from the phrase's start; subtracting off converts between them.
    const bool found = phrase.DetectSectionChord(h * first.start - grid.off,
        h * (second.start + second.length) - grid.off, grid.bassLimit, grid.recognizer, nullptr, &result);
    result.start = first.start;
    result.length = second.start + second.length - first.start;
    return found;
}

// A section with missing notes joins a complete neighbour when together they make a complete
// chord; one pass, true when it merged anything.
bool mergeIntoCompleteNeighbours(PhraseInstance& phrase, std::vector<ChordSection>& sections,
    const ChordSplitSearch& grid)
{
    bool changed = false;
    for (size_t i = 0; i < sections.size(); ++i) {
        if (sections[i].missingNotes <= 0)
            continue;
        ChordSection together;
        if (i > 0 && sections[i - 1].missingNotes == 0) {
            ChordSection& previous = sections[i - 1];
            // The equal noteCount means the incomplete section may not raise the number of notes
            // of the one before it; a merge with the following section has no such condition.
            if (recogniseTogether(phrase, grid, previous, sections[i], together) && together.missingNotes == 0
                && together.noteCount == previous.noteCount) {
                previous = together;
                sections.erase(sections.begin() + long(i));
                --i;
                changed = true;
            }
        } else if (i + 1 < sections.size() && sections[i + 1].missingNotes == 0) {
            if (recogniseTogether(phrase, grid, sections[i], sections[i + 1], together) && together.missingNotes == 0) {
                sections[i] = together;
                sections.erase(sections.begin() + long(i) + 1);
                changed = true;
            }
        }
    }
    return changed;
}

// Two incomplete neighbours join when together they miss no more than either; true when a
// pair merged.
bool mergeIncompletePair(PhraseInstance& phrase, std::vector<ChordSection>& sections, const ChordSplitSearch& grid)
{
    for (size_t i = 0; i + 1 < sections.size(); ++i) {
        ChordSection& first = sections[i];
        const ChordSection& next = sections[i + 1];
        if (first.missingNotes <= 0 || next.missingNotes == 0)
            continue;
        ChordSection together;
        if (recogniseTogether(phrase, grid, first, next, together)
            && together.missingNotes <= std::min(first.missingNotes, next.missingNotes)) {
            first = together;
            sections.erase(sections.begin() + long(i) + 1);
            // Returns after one merge, so the next search starts at the front again and can join
            // the merged section with the one before it.
            return true;
        }
    }
    return false;
}

void mergeSameSoundingNeighbours(std::vector<ChordSection>& sections, const Scale& used)
{
    for (size_t i = 0; i + 1 < sections.size();) {
        ChordSection& first = sections[i];
        const ChordSection& next = sections[i + 1];
        // An unrecognised section can hold a placeholder in chords, so chordCount has to be tested
        // as well as the list.
        if (first.chordCount > 0 && next.chordCount > 0 && !first.chords.empty() && !next.chords.empty()
            && first.chords[0].IsSameSound(&next.chords[0], &used)) {
            // Adding the lengths is enough only because closeGaps has already made neighbours
            // touch.
            first.length += next.length;
            sections.erase(sections.begin() + long(i) + 1);
        } else {
            ++i;
        }
    }
}

} // namespace

// Appends a new BasicChord to out for each recognised section, positioned in ticks from the grid
// beat at or before the phrase, not from the song's start. It also changes the phrase:
// WrapEventPositions updates the offsets of its notes.
void PhraseInstance::DetectChords(Signature signature, int32 startBeat, const ChordDB* database,
    TObjectList<BasicChord*>& out, bool mergeSameSound, int16 bassLimit)
{
    // Beats of the signature's note value; 256 ticks for a signature that is not valid.
    const int32 h = signature.GetDenominatorTicks();
    // How far the phrase starts past its beat; the mask is a remainder only while h is a power of
    // two. Position 1000 with h 256 gives 232, and from becomes 768.
    const int32 off = position & (h - 1);
    const int32 numerator = signature.numerator >= 1 && signature.numerator <= 16 ? signature.numerator : 4;
    const int32 from = FloorTickToGrid(position, h);
    // Summed in 64 bits and capped, so neither the sum nor the rounding up overflows. Position
    // 1000 with length 500 ends at 1500, rounds to 1536 and gives 3 beats.
    const int32 to = CeilTickToGrid(int32(std::min<int64>(int64(position) + GetLength(), kLatestTick)), h);
    const int32 beats = (to - from) / h;
    // Has to run before the detection, which subtracts these offsets to find the beat a note
    // belongs to.
    WrapEventPositions();
    const Scale used = usedScale(def.notes);

    ChordRecognizer recognizer(database);
    const ChordSplitSearch grid(recognizer, h, off, bassLimit);
    std::vector<ChordSection> sections;
    sections.reserve(size_t(std::max(beats, 12)));
    // A phrase that begins inside a bar gets a short first section: startBeat 1 with four beats to
    // the bar starts at -1, so the first section has beats 0 to 2 and the next starts at 3.
    for (int32 bar = -std::clamp(startBeat, 0, numerator - 1); bar < beats; bar += numerator) {
        ChordSection section;
        section.start = std::max(bar, 0);
        section.length = std::min(bar + numerator, beats) - section.start;
        DetectSectionChord(h * section.start - off, h * (section.start + section.length) - off, bassLimit, recognizer,
            nullptr, &section);
        sections.push_back(std::move(section));
    }
    splitBusySections(*this, sections, grid);
    closeGaps(sections);
    while (mergeIntoCompleteNeighbours(*this, sections, grid)) {
    }
    while (mergeIncompletePair(*this, sections, grid)) {
    }
    if (mergeSameSound)
        mergeSameSoundingNeighbours(sections, used);

    const int32 firstOut = out.Count();
    for (const ChordSection& section : sections) {
        if (section.chordCount <= 0 || section.chords.empty())
            continue;
        auto* chord = new BasicChord(section.chords[0]);
        chord->position = h * section.start;
        chord->length = h * section.length;
        out.Add(chord);
    }
    if (out.Count() > firstOut && off > kLateStart) {
        BasicChord* first = out.ItemAt(firstOut);
        // Both values change so that the chord's end stays put: 0 with length 1024 becomes 128
        // with length 896.
        first->position += kLateShift;
        first->length -= kLateShift;
    }
}

bool PhraseInstance::DetectSectionChord(int32 from, int32 to, int16 bassLimit, const ChordDB* database,
    BasicChord* out, ChordSection* section)
{
    ChordRecognizer recognizer(database);
    return DetectSectionChord(from, to, bassLimit, recognizer, out, section);
}

// Recognises the notes sounding from tick from up to but not including to, both counted from the
// phrase's start. out is optional and is written only when a chord was found.
bool PhraseInstance::DetectSectionChord(int32 from, int32 to, int16 bassLimit, ChordRecognizer& recognizer,
    BasicChord* out, ChordSection* section)
{
    int32 flags[kNoteFlags] = {};
    section->noteCount = section->chordCount = section->missingNotes = section->candidateCount = 0;
    for (const PhraseNoteEvent& event : def.notes.events) {
        if (event.flags == NOTE_DELETED)
            continue;
        // A note played early counts from the beat it leads into: start 246 with offset -10 counts
        // from 256.
        const int64 grid = int64(event.start) - event.offset;
        // With from at 1024, a note begun at 900 counts at length 316, since it reaches 1216, but
        // not at 315.
        if (grid >= to || (grid < from && grid + event.length < int64(from) + kLeastOverhang))
            continue;
        // One negative index ends the detection for the whole range, with the counts still 0 and
        // no placeholder stored.
        if (event.note_index < 0)
            return false;
        if (event.length >= kShortestHarmonyNote)
            flags[event.note_index] = 1;
    }
    const int32 count = recognizer.Recognize(flags, 0, bassLimit, section);
    if (section->chordCount > 0) {
        if (out != nullptr)
            *out = section->chords[0];
        return true;
    }
    // The placeholder goes into chords[0] although nothing was recognised, so callers must test
    // chordCount before they use the chord.
    BasicChord unknown;
    unknown.name = "New";
    unknown.shortNames = "new";
    unknown.bass = -1;
    unknown.noteCount = std::min(count, BasicChord::kMaxNotes);
    for (int32 i = 0; i < unknown.noteCount; ++i)
        unknown.notes[i] = int16(flags[i]);
    if (section->chords.empty())
        section->chords.push_back(unknown);
    else
        section->chords[0] = unknown;
    return false;
}

// Tries the cuts of a range by recursion: each level picks a first segment and hands the rest to
// the next, and the level that takes the whole rest scores the cut. Four beats with an onset in
// each give up to eight cuts, from 1+1+1+1 to 4.
void PhraseInstance::SplitSectionForChords(int32 start, int32 length, int32 depth, ChordSplitSearch& search)
{
    const int32 h = search.beatTicks;
    auto beatHasOnset = [&](int32 beat) { return def.notes.HasEventIn(h * beat - search.off, h * (beat + 1) - search.off); };
    int32 first = start;
    while (first < start + length && !beatHasOnset(first))
        ++first;
    // Nothing starts in this rest, so the cut under way is dropped without a score.
    if (first >= start + length)
        return;
    const int32 rest = length - (first - start);
    int32 shortest = rest;
    if (rest < 2) {
        shortest = 1;
    } else {
        for (int32 beat = first + 1; beat < first + rest; ++beat) {
            if (beatHasOnset(beat)) {
                // A break before the next onset would start a segment on a silent beat. With
                // onsets on beats 0 and 2 of four, the pieces tried begin at length 2.
                shortest = beat - first;
                break;
            }
        }
    }
    for (int32 piece = shortest; piece <= rest; ++piece) {
        search.segments[depth] = {first, piece};
        if (piece < rest) {
            if (depth + 1 < ChordSplitSearch::kMaxSegments)
                SplitSectionForChords(first + piece, rest - piece, depth + 1, search);
            continue;
        }
        std::vector<ChordSection> cut;
        int32 chordless = 0;
        int32 missing = 0;
        for (int32 k = 0; k <= depth; ++k) {
            const auto key = search.segments[k];
            // Cuts share segments, so a range is recognised once per search: the last of four
            // beats stands alone in four of the eight cuts.
            auto found = search.recognised.find(key);
            if (found == search.recognised.end()) {
                ChordSection segment;
                DetectSectionChord(h * key.first - search.off, h * (key.first + key.second) - search.off,
                    search.bassLimit, search.recognizer, nullptr, &segment);
                segment.start = key.first;
                segment.length = key.second;
                segment.chordCount = segment.chordCount > 0 ? 1 : 0;
                found = search.recognised.emplace(key, std::move(segment)).first;
            }
            cut.push_back(found->second);
            if (found->second.chordCount == 0)
                ++chordless;
            else
                missing += found->second.missingNotes;
        }
        cut[0].chordlessSegments = chordless;
        cut[0].missingTotal = missing;
        // The strict comparison keeps the earlier cut on a tie, and cuts with a shorter first
        // segment come earlier.
        if (chordless == 0 && missing < search.completeMissing) {
            search.bestComplete = std::move(cut);
            search.completeMissing = missing;
        } else if (chordless > 0
            && (chordless < search.partialChordless
                || (chordless == search.partialChordless && missing < search.partialMissing))) {
            // Chordless segments weigh more than missing notes: one chordless segment with 3
            // missing notes beats two with none.
            search.bestPartial = std::move(cut);
            search.partialChordless = chordless;
            search.partialMissing = missing;
        }
    }
}
