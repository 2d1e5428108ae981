// Chord detection over a placed phrase's notes: the analysed stretch (ChordSection) and the
// recognizer that names the chord of a set of sounding notes against the chord-type
// database. Not the chord recognition of imported MIDI files (music/chords/), which works on
// other records with other rules. A recognizer holds its candidate tables itself, so
// recognitions on different threads do not meet.
#pragma once

#include <vector>

#include "core/Types.h"
#include "music/chords/BasicChord.h"

class ChordDB;

// One analysed stretch of a phrase, in beats.
struct ChordSection {
    static constexpr int32 kChordSlots = 20;

    int32 start = 0;
    int32 length = 0;
    // Distinct pitch classes heard (the separate bass not among them).
    int32 noteCount = 0;
    // Best chords found; 0 none.
    int32 chordCount = 0;
    // Chord notes the best chords have that were not heard.
    int32 missingNotes = 0;
    // Chords that contain every heard pitch class.
    int32 candidateCount = 0;
    // Of the first segment of a split only: the segments without a chord, and the missing
    // notes of those with one.
    int32 chordlessSegments = 0;
    int32 missingTotal = 0;
    int32 nearCount = 0;
    // The best chords, best first (at most kChordSlots).
    std::vector<BasicChord> chords;
    // All-candidates mode: chords whose every note was heard, with up to three heard notes
    // left over.
    std::vector<BasicChord> nearChords;
};

// A chord a recognition kept, with the count it was ranked by: its notes not heard, or for a
// near chord the heard notes left over.
struct ChordCandidate {
    BasicChord chord;
    int32 score = -10;
};

// Candidates by score, then by the chord's note count, then by its first relative note.
bool CompareChordCandidates(const ChordCandidate& a, const ChordCandidate& b);

// The chord types of a database on every root, prepared once for many recognitions.
class ChordRecognizer {
public:
    static constexpr int32 kModeAllCandidates = 1;
    static constexpr int32 kTableSize = 128;

    explicit ChordRecognizer(const ChordDB* database);

    // noteFlags holds 128 flags, one per MIDI note; on return its first entries are the heard
    // pitch classes in ascending order, whose count is the result. The lowest note, when it is
    // below bassLimit and its pitch class is heard nowhere else, is the candidates' bass and
    // is not matched against their notes. result may be null.
    int32 Recognize(int32* noteFlags, int32 mode, int16 bassLimit, ChordSection* result);

private:
    struct RootedType {
        // Not owned: the database's chord type.
        const BasicChord* type;
        int32 root;
        uint16 mask;
        // The pitch class of each chord note.
        std::vector<uint8> pitchClasses;
    };

    std::vector<RootedType> fTypes;
    std::vector<ChordCandidate> fCandidates;
    std::vector<ChordCandidate> fNear;
};

// One recognition with a recognizer of its own (see ChordRecognizer::Recognize).
int32 RecognizeChordsFromNotes(int32* noteFlags, int32 mode, int16 bassLimit, const ChordDB* database,
    ChordSection* result);
