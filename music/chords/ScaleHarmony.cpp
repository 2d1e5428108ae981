// Scale: the chords a scale builds on its tonic and its degrees.
#include <atomic>

#include "core/TArray.h"
#include "music/chords/ChordTypeLibrary.h"
#include "music/chords/Scale.h"

namespace {

// Holds null until a function is set, so a reader has to test for null before calling it.
std::atomic<BorrowedChordSuggestions> sBorrowedSuggestions{nullptr};

// The two upper notes of each triad kind, by triad code.
constexpr int16 kTriadUpperNotes[4][2] = {{4, 7}, {3, 7}, {3, 6}, {4, 8}};
// The names of the triad kinds, for a program without a chord-type library.
constexpr const char* kTriadNames[4] = {"Major", "Minor", "Diminished", "Augmented"};

// The chord type with exactly the triad's notes, on root 0.
void triadType(BasicChord& out, uint8 triad)
{
    // A code above the last kind becomes major, which keeps the table indexes below in range. The
    // rows of both tables follow the order of the kTriad codes.
    const uint8 code = triad > Scale::kTriadAugmented ? uint8(Scale::kTriadMajor) : triad;
    const uint8 notes[3] = {0, uint8(kTriadUpperNotes[code][0]), uint8(kTriadUpperNotes[code][1])};
    if (const ChordTypeLibrary* library = GetChordTypeLibrary()) {
        library->FindChord(notes, 3, &out, false, false);
        out.octave = -1;
        return;
    }
    out.Clear();
    out.SetNotes(kTriadNames[code], notes[0], notes[1], notes[2], 255, 255, 255, 255);
}

// The first triad kind (major, minor, diminished, augmented) whose upper notes above the
// interval lie in the scale; -1 when none does.
int32 triadOnInterval(const Scale& scale, int32 interval)
{
    // The first match wins, so major beats minor if both fit. In C major the note D (2) lacks 6
    // for a major triad but has 5 and 9, so it gets minor.
    for (int32 code = 0; code < 4; ++code) {
        if (scale.HasInterval(interval + kTriadUpperNotes[code][0])
            && scale.HasInterval(interval + kTriadUpperNotes[code][1]))
            return code;
    }
    return -1;
}

// The list holds intervals above the root, not pitch classes, so it is compared with an interval.
bool isNoChordBase(const Scale& scale, int32 interval)
{
    for (int32 i = 0; i < scale.CountNoChordBase(); ++i) {
        if (scale.NoChordBaseAt(i) == interval)
            return true;
    }
    return false;
}

} // namespace

BorrowedChordSuggestions GetBorrowedChordSuggestions()
{
    return sBorrowedSuggestions.load();
}

void SetBorrowedChordSuggestions(BorrowedChordSuggestions suggestions)
{
    sBorrowedSuggestions.store(suggestions);
}

// Makes a triad that follows the scale: root holds a degree index, not a pitch, until
// ResolveDegree() is applied.
void MakeDegreeTriad(BasicChord& out, uint8 triad, uint8 degree, int8 accidental)
{
    // The chord type is filled in first because it writes to the whole chord; the position fields
    // have to come after it.
    triadType(out, triad);
    out.scaleRelative = true;
    out.root = int16(degree);
    out.rootAlteration = accidental;
    out.octave = -1;
    out.bass = -1;
}

// Makes a triad on a fixed root, which is stored as given and not folded into 0..11.
void MakeTriad(BasicChord& out, uint8 triad, int16 root)
{
    triadType(out, triad);
    out.scaleRelative = false;
    out.root = root;
    out.rootAlteration = 0;
    out.octave = -1;
    out.bass = -1;
}

// Returns 0 for a major tonic triad, 1 for a minor one and -1 for neither. A scale with both
// thirds counts as major. The root is tested too, so a scale without it gives -1.
int32 Scale::GetTonicKind() const
{
    if (Contains(fRoot) && Contains(fRoot + 4) && Contains(fRoot + 7))
        return 0;
    if (Contains(fRoot) && Contains(fRoot + 3) && Contains(fRoot + 7))
        return 1;
    return -1;
}

// Tries the plain tonic triad first, then the first library chord that fits the scale at its root,
// then a major triad.
void Scale::GetTonicChord(BasicChord& out) const
{
    const ChordTypeLibrary* library = GetChordTypeLibrary();
    const int32 kind = GetTonicKind();
    if (kind >= 0) {
        // A result other than 0 from FindChordByName() counts as not found, and the triad is then
        // built without the library.
        if (library == nullptr || library->FindChordByName(kind == 0 ? "Major" : "Minor", &out) != 0)
            out.SetTriad(0, kind == 1);
        out.root = int16(PitchClassOf(fRoot));
        return;
    }
    std::vector<BasicChord*> fitting;
    if (library != nullptr)
        library->CollectChordsFittingScaleAtRoot(this, fRoot, fitting);
    if (fitting.empty()) {
        out.SetMajorTriad();
    } else {
        out = *fitting.front();
        out.root = int16(PitchClassOf(fRoot));
    }
    // The collected chords belong to this method. The chosen one was copied into out above, so all
    // of them can be deleted.
    for (BasicChord* chord : fitting)
        delete chord;
}

// Writes one code per scale note, so out needs room for fNoteCount bytes. A note that carries no
// triad is given as major; GetDegreeTriadMask() tells such a note apart by returning 0.
void Scale::GetDegreeTriads(uint8* out) const
{
    for (int32 i = 0; i < fNoteCount; ++i) {
        const int32 code = triadOnInterval(*this, fIntervals[i]);
        out[i] = uint8(code < 0 ? kTriadMajor : code);
    }
}

int32 Scale::GetDegreeTriadMask(int32 index) const
{
    if (index < 0 || index >= fNoteCount)
        return 0;
    const int32 interval = fIntervals[index];
    auto fits = [&](int32 code) {
        return HasInterval(interval + kTriadUpperNotes[code][0]) && HasInterval(interval + kTriadUpperNotes[code][1]);
    };
    int32 mask = (fits(kTriadMajor) ? kTriadBitMajor : 0) | (fits(kTriadMinor) ? kTriadBitMinor : 0);
    // Diminished and augmented are tested only if neither major nor minor fits, so the mask never
    // mixes the two groups. On B in C major only the diminished bit is set.
    if (mask == 0)
        mask = (fits(kTriadDiminished) ? kTriadBitDiminished : 0) | (fits(kTriadAugmented) ? kTriadBitAugmented : 0);
    return mask;
}

// Appends one scale-relative triad for each usable degree and keeps what the array already holds.
void Scale::GetDegreeChords(TArray<BasicChord>& out) const
{
    out.SetGrowthStep(128);
    // As many degrees as the scale has notes beyond its no-chord-base list.
    int32 degreesLeft = fNoteCount - fNoChordBaseCount;
    for (int32 i = 0; i < fNoteCount && degreesLeft > 0; ++i) {
        const int32 interval = fIntervals[i];
        if (isNoChordBase(*this, interval))
            continue;
        // A degree is used up before its triad is tested, so one without a triad still counts
        // against the limit. With eight notes and one listed interval that is not in the scale,
        // only the first seven notes are tried.
        --degreesLeft;
        const int32 code = triadOnInterval(*this, interval);
        if (code < 0)
            continue;
        // The degree comes from the table, not from i, since the naming reference may have a
        // different number of degrees than the scale. The table has to be up to date.
        const DegreeEntry& entry = DegreeEntryOf(fRoot + interval);
        BasicChord chordOnDegree;
        MakeDegreeTriad(chordOnDegree, uint8(code), uint8(entry.degree), entry.accidental);
        out.Add(chordOnDegree);
    }
}

void Scale::GetResolvedDegreeChords(TArray<BasicChord>& out) const
{
    // Chords already in the array are not resolved again; only those from this index on are
    // touched.
    const int32 first = out.Count();
    GetDegreeChords(out);
    for (int32 i = first; i < out.Count(); ++i)
        out[i].ResolveDegree(this, false);
}

// Renames each degree triad to the first name suggested for it. Without a suggestion function, or
// when it offers no name, the plain triad stays.
void Scale::GetBorrowedDegreeChords(TArray<BasicChord>& out) const
{
    const int32 first = out.Count();
    GetDegreeChords(out);
    // The pointer is read once, so the function that is tested for null is the one that is called,
    // even if another thread sets a new one meanwhile.
    const BorrowedChordSuggestions suggest = GetBorrowedChordSuggestions();
    if (suggest == nullptr)
        return;
    for (int32 i = first; i < out.Count(); ++i) {
        std::vector<PString> names;
        suggest(out[i], *this, names);
        if (!names.empty())
            out[i].SetName(names.front().String());
    }
}

// Resolving comes last because the suggestions are asked for chords still in degree form.
void Scale::GetDegreeChordsWithBorrowed(TArray<BasicChord>& out) const
{
    const int32 first = out.Count();
    GetBorrowedDegreeChords(out);
    for (int32 i = first; i < out.Count(); ++i)
        out[i].ResolveDegree(this, false);
}

// Always yields a triad, even if none fits fully. Each missing upper note costs 10 and the code at
// most 3, so fit decides first and the order of kinds breaks ties. On 62 in C major the scores are
// 14, 23, 12 and 1, so minor wins.
void Scale::GetBestTriadOnPitch(int32 pitch, BasicChord& out) const
{
    int32 best = kTriadMajor;
    int32 bestScore = -1000;
    for (int32 code = 0; code < 4; ++code) {
        int32 score = 24 - code;
        for (const int16 upper : kTriadUpperNotes[code])
            score -= Contains(pitch + upper) ? 0 : 10;
        if (score > bestScore) {
            bestScore = score;
            best = code;
        }
    }
    MakeTriad(out, uint8(best), int16(pitch));
}
