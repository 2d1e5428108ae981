// Naming the chord of a set of heard notes: every chord type on every root is a candidate
// when it holds every heard pitch class, or a near chord when every one of its notes was heard
// with at most three heard notes left over.
#include "music/phrases/ChordSection.h"

#include <algorithm>
#include <bit>

#include "music/chords/ChordDB.h"
#include "music/chords/Scale.h"

namespace {

// Turns 128 note flags into a 12-bit mask of pitch classes and compares it with the masks of every
// chord type on all twelve roots. The constructor prepares those masks once; Recognize then
// collects full candidates and near chords in the member tables, ranks them and copies the best
// into the result. The tables are cleared and refilled by every call, so one recognizer serves one
// recognition at a time. The prepared types point into the database, which must outlive the
// recognizer.
constexpr int32 kNoteFlags = 128;
// A chord that leaves more heard notes unexplained than this is no near chord.
constexpr int32 kMostLeftOver = 3;

// Works on a copy, so the database's chord type stays as it is. A negative bass means none was
// split off, and SetBass is then not called.
BasicChord placedChord(const BasicChord& type, int32 root, int32 bass, const Scale& chromatic)
{
    BasicChord chord(type);
    chord.SetRoot(root);
    if (bass >= 0)
        chord.SetBass(bass);
    chord.UpdateAbsoluteNotes(&chromatic);
    return chord;
}

// Expects the candidates already sorted, since it simply takes them from the front.
void takeBest(std::vector<ChordCandidate>& from, std::vector<BasicChord>& to)
{
    to.clear();
    for (size_t i = 0; i < from.size() && int32(i) < ChordSection::kChordSlots; ++i)
        to.push_back(from[i].chord);
}

} // namespace

// A chord without notes compares as if its first note were 0. Candidates equal in all three keys
// may come out of the sort in either order.
bool CompareChordCandidates(const ChordCandidate& a, const ChordCandidate& b)
{
    if (a.score != b.score)
        return a.score < b.score;
    if (a.chord.noteCount != b.chord.noteCount)
        return a.chord.noteCount < b.chord.noteCount;
    const int32 firstA = a.chord.noteCount > 0 ? a.chord.notes[0] : 0;
    const int32 firstB = b.chord.noteCount > 0 ? b.chord.notes[0] : 0;
    return firstA < firstB;
}

ChordRecognizer::ChordRecognizer(const ChordDB* database)
{
    if (database == nullptr)
        return;
    // The database has no count here: the first null chord ends the list.
    for (int32 index = 0;; ++index) {
        const BasicChord* type = database->GetChord(index);
        if (type == nullptr)
            break;
        const int32 count = std::clamp(type->noteCount, 0, BasicChord::kMaxNotes);
        for (int32 root = 0; root < 12; ++root) {
            RootedType rooted {type, root, 0, {}};
            for (int32 i = 0; i < count; ++i) {
                // The second modulo brings negative notes into 0 to 11: root 0 with note -3 gives
                // 9.
                const uint8 pitchClass = uint8(((root + type->notes[i]) % 12 + 12) % 12);
                // Two chord notes an octave apart stay two entries here but share one mask bit, so
                // both count as heard or as missing together.
                rooted.pitchClasses.push_back(pitchClass);
                rooted.mask = uint16(rooted.mask | (1u << pitchClass));
            }
            fTypes.push_back(std::move(rooted));
        }
    }
}

int32 ChordRecognizer::Recognize(int32* noteFlags, int32 mode, int16 bassLimit, ChordSection* result)
{
    fCandidates.clear();
    fNear.clear();
    if (result != nullptr) {
        result->noteCount = result->chordCount = result->missingNotes = result->candidateCount = 0;
        result->nearCount = 0;
    }
    int32 bassNote = -1;
    uint16 heard = 0;
    for (int32 note = 0; note < kNoteFlags; ++note) {
        if (noteFlags[note] == 0)
            continue;
        // The lowest note stays out of the mask until the rest is known, because whether it counts
        // as a separate bass depends on the other notes.
        if (bassNote < 0)
            bassNote = note;
        else
            heard = uint16(heard | (1u << (note % 12)));
    }
    int32 bass = -1;
    if (bassNote >= 0) {
        const uint16 bassBit = uint16(1u << (bassNote % 12));
        // With bassLimit 48, notes 36, 52 and 55 leave pitch class 0 as separate bass and match
        // only 4 and 7. Adding note 60 puts 0 back among the matched classes and no bass is split
        // off.
        if ((heard & bassBit) != 0 || bassNote >= bassLimit)
            heard = uint16(heard | bassBit);
        else
            bass = bassNote % 12;
    }
    const int32 count = std::popcount(heard);
    int32 written = 0;
    for (int32 pitchClass = 0; pitchClass < 12; ++pitchClass) {
        // The input array is reused for output, which works because all flags were read above.
        // Entries after the written ones keep their old flags.
        if ((heard & (1u << pitchClass)) != 0)
            noteFlags[written++] = pitchClass;
    }
    if (result != nullptr)
        result->noteCount = count;
    if (count == 0)
        return 0;

    const Scale chromatic("Chromatic", 0, nullptr);
    for (const RootedType& rooted : fTypes) {
        const int32 unexplained = std::popcount(uint16(heard & ~rooted.mask));
        int32 marked = 0;
        for (const uint8 pitchClass : rooted.pitchClasses)
            marked += (heard & (1u << pitchClass)) != 0 ? 1 : 0;
        const int32 notes = int32(rooted.pitchClasses.size());
        if (unexplained == 0) {
            // The score counts unheard chord notes: with 0, 4 and 7 heard, a chord of 0, 4, 7 and
            // 10 scores 1.
            fCandidates.push_back({placedChord(*rooted.type, rooted.root, bass, chromatic), notes - marked});
        } else if (marked == notes && count - marked <= kMostLeftOver) {
            fNear.push_back({placedChord(*rooted.type, rooted.root, bass, chromatic), count - marked});
        }
        // Either table reaching its limit ends the whole search, so later types are not tried for
        // the other table either.
        if (int32(fCandidates.size()) >= kTableSize || int32(fNear.size()) >= kTableSize)
            break;
    }
    if (result == nullptr)
        return count;
    result->candidateCount = int32(fCandidates.size());
    if ((mode & kModeAllCandidates) == 0) {
        // In this mode near chords are not reported, and without a candidate only the counts are
        // reset: result->chords keeps its former content.
        if (fCandidates.empty())
            return count;
        int32 fewest = fCandidates[0].score;
        for (const ChordCandidate& candidate : fCandidates)
            fewest = std::min(fewest, candidate.score);
        result->chords.clear();
        for (const ChordCandidate& candidate : fCandidates) {
            // Ties stay in table order, by database index and then by root.
            if (candidate.score == fewest && int32(result->chords.size()) < ChordSection::kChordSlots)
                result->chords.push_back(candidate.chord);
        }
        result->chordCount = int32(result->chords.size());
        result->missingNotes = fewest;
        return count;
    }
    std::sort(fCandidates.begin(), fCandidates.end(), CompareChordCandidates);
    takeBest(fCandidates, result->chords);
    result->chordCount = int32(result->chords.size());
    result->missingNotes = 13;
    if (int32(fNear.size()) > ChordSection::kChordSlots)
        fNear.resize(size_t(ChordSection::kChordSlots));
    std::sort(fNear.begin(), fNear.end(), CompareChordCandidates);
    takeBest(fNear, result->nearChords);
    result->nearCount = int32(result->nearChords.size());
    return count;
}

// Prepares every type on every root for this one call; for repeated recognitions keep a
// ChordRecognizer.
int32 RecognizeChordsFromNotes(int32* noteFlags, int32 mode, int16 bassLimit, const ChordDB* database,
    ChordSection* result)
{
    ChordRecognizer recognizer(database);
    return recognizer.Recognize(noteFlags, mode, bassLimit, result);
}
