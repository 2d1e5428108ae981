// Song: choosing a chord progression for a part (from the progression library or the song's
// own list), giving the part a scale that fits it, and writing it into the part's first line;
// a line's chords copied into the song.
#include <memory>

#include "core/RandomNumbers.h"
#include "core/Saturate.h"
#include "core/Signature.h"
#include "core/TObjectList.h"
#include "music/chords/Scale.h"
#include "music/chords/ScaleDB.h"
#include "music/progressions/ChordProgression.h"
#include "music/progressions/ChordProgressionDB.h"
#include "music/progressions/ProgressionScales.h"
#include "music/song/ProgressionToLine.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"

namespace {

constexpr const char* kPartIsNull = "Internal error: Part is NULL!\n";
constexpr const char* kNoRelativeInLibrary = "No relative progressions found in the browser?!\n";
constexpr const char* kNoAbsoluteInLibrary = "No absolute progressions found in the browser?!\n";
constexpr const char* kListIsEmpty = "Progression list is empty!\n";
constexpr const char* kRomanNumeralsRefused =
    "Progression list should not contain chords\nwith roman numeral notation otherwise the\n"
    "scale cannot be figured out.\n";
constexpr const char* kNoScaleFound = "Not a single scale found for progression\n";
constexpr const char* kNoChordsChosen = "No chord progression was found for this scale\n";
constexpr const char* kNoLine = "Unexpected error #1";

// Scales looked at for one whose root is the first chord's.
constexpr int32 kScalesCompared = 10;
constexpr float kInheritTempo = -1.0f;

enum ProgressionSource : int32 {
    kFromLibrary = 0,
    kFromSongList = 1,
    kScaleOnly = 2,
    kFromSongListFindScale = 3,
    kFromLibraryFindScale = 4,
};

// An index into n items from the low 15 bits of the global generator; -1 for no items.
int32 randomIndex(int32 count)
{
    const int32 index = int32(double(RandomUInt32() & 0x7FFF) * (1.0 / 32768.0) * count);
    return index >= 0 && index < count ? index : -1;
}

bool isScaleRelative(const ChordProgression& progression)
{
    const BasicChord* first = progression.GetChord(0);
    return first != nullptr && first->scaleRelative;
}

// Every chord, resolved with the scale, lies in it.
bool fitsScale(const ChordProgression& progression, const Scale& scale)
{
    for (int32 i = 0; i < progression.CountChords(); ++i) {
        BasicChord chord = *progression.GetChord(i);
        chord.ResolveDegree(&scale, false);
        if (!scale.ContainsAllChordNotes(&chord))
            return false;
    }
    return true;
}

// The library's progressions of two chords or more: absolute ones, and scale-relative ones
// whose chords all lie in the scale. Not owned.
TList<ChordProgression*> libraryCandidates(const Scale& scale)
{
    TList<ChordProgression*> out;
    const ChordProgressionDB* library = GetChordProgressionDB();
    if (library == nullptr)
        return out;
    for (int32 i = 0; i < library->CountProgressions(); ++i) {
        ChordProgression* progression = library->GetProgressionAt(i);
        if (progression == nullptr || progression->CountChords() < 2)
            continue;
        if (!isScaleRelative(*progression) || fitsScale(*progression, scale))
            out.Add(progression);
    }
    return out;
}

// A copy of a random candidate of the library; null when there is none.
std::unique_ptr<ChordProgression> copyOfRandomCandidate(const Scale& scale)
{
    const TList<ChordProgression*> candidates = libraryCandidates(scale);
    const int32 index = randomIndex(candidates.Count());
    if (index < 0)
        return nullptr;
    return std::make_unique<ChordProgression>(candidates.ItemAt(index));
}

ChordProgression* randomOfSongList(const TObjectList<ChordProgression*>& list)
{
    const int32 index = randomIndex(list.Count());
    return index >= 0 ? list.ItemAt(index) : nullptr;
}

// The scales that fit the progression, asked ever less strictly until some are found.
void scalesForProgression(const ChordProgression& progression, TObjectList<Scale*>& out)
{
    const ScaleDB* library = GetScaleDB();
    if (library == nullptr)
        return;
    FindScalesForProgression(*library, progression, out, true, false);
    if (out.Count() == 0)
        FindScalesForProgression(*library, progression, out, false, false);
    if (out.Count() == 0)
        FindScalesForProgression(*library, progression, out, false, true);
}

// The part takes the first of the first ten fitting scales on the first chord's root, else
// the first fitting scale.
void giveScaleOfProgression(SongFragment* part, const ChordProgression& progression, PString& report)
{
    TObjectList<Scale*> scales;
    scalesForProgression(progression, scales);
    if (scales.Count() == 0) {
        report.Append(kNoScaleFound).Append(progression.GetName());
        return;
    }
    const BasicChord* first = progression.GetChord(0);
    const Scale* chosen = scales.ItemAt(0);
    for (int32 i = 0; first != nullptr && i < scales.Count() && i < kScalesCompared; ++i) {
        if (scales.ItemAt(i)->GetRoot() == first->GetRoot()) {
            chosen = scales.ItemAt(i);
            break;
        }
    }
    part->scale.SetByName(chosen->Name().String(), chosen->GetRoot());
}

} // namespace

void Song::GenerateProgression(SongFragment* part, PString& report)
{
    if (part == nullptr) {
        report.Append(kPartIsNull);
        return;
    }
    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    SongGenerationSettings& settings = generation;
    std::unique_ptr<ChordProgression> copy;
    ChordProgression* chosen = nullptr;
    switch (settings.progressionSource) {
    case kFromLibrary:
        copy = copyOfRandomCandidate(settings.generationScale);
        if (copy == nullptr)
            report.Append(kNoRelativeInLibrary);
        chosen = copy.get();
        part->scale = settings.generationScale;
        break;
    case kFromSongList:
        chosen = randomOfSongList(settings.progressions);
        if (chosen == nullptr)
            report.Append(kListIsEmpty);
        part->scale = settings.generationScale;
        break;
    case kScaleOnly:
        part->scale = settings.generationScale;
        break;
    case kFromSongListFindScale:
        chosen = randomOfSongList(settings.progressions);
        if (chosen == nullptr) {
            report.Append(kListIsEmpty);
        } else if (isScaleRelative(*chosen)) {
            report.Append(kRomanNumeralsRefused);
            chosen = nullptr;
        } else {
            giveScaleOfProgression(part, *chosen, report);
        }
        break;
    case kFromLibraryFindScale:
        copy = copyOfRandomCandidate(settings.generationScale);
        if (copy == nullptr) {
            report.Append(kNoAbsoluteInLibrary);
            copy = std::make_unique<ChordProgression>();
        }
        chosen = copy.get();
        giveScaleOfProgression(part, *chosen, report);
        break;
    default:
        break;
    }
    if (chosen != nullptr && chosen->CountChords() == 0)
        report.Append(kNoChordsChosen);

    rootFragment->chordDegreeMode = settings.keepDegrees & 1;
    part->tempo = settings.partTempo;

    if (chosen != nullptr && chosen->CountChords() > 0) {
        SongFragment* line = part->ChildAt(0);
        if (line != nullptr)
            AssignProgressionToLine(nullptr, chosen, line);
        else
            report.Append(kNoLine);
    }

    MarkTreeChanged();
    currentFragment = nullptr;
    InvalidateTracks(0, kWholeSong, true);
    UpdateTree();
    // Invalidating also forgets the cached render ranges and voices the chords again by the
    // root's voice-leading mode.
    InvalidateTracks(part->position, SaturateToInt32(int64(part->position) + part->length), true);
}

void Song::CopyLineChordsToSong(ChordProgression* progression, SongFragment* line)
{
    if (progression == nullptr || line == nullptr)
        return;
    Signature signature;
    line->GetTimeSignature(signature);
    progression->AssignToSong(line, -1, 1, 2 * int32(signature.numerator), true);

    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return;
    AnchorTracksToLines();
    // The copies are made first: placing them may change the line itself when it is one of
    // the song's own.
    TList<SongFragment*> copies;
    for (int32 i = 0; i < line->CountChildren(); ++i) {
        const SongFragment* source = line->ChildAt(i);
        auto* fragment = new SongFragment;
        fragment->chord = source->chord;
        fragment->scale = source->scale;
        fragment->scale.SetName("");
        fragment->length = source->length;
        fragment->depth = SongFragment::kChordDepth;
        fragment->song = this;
        fragment->timeSignature = Signature{0, 0};
        fragment->tempo = kInheritTempo;
        fragment->marked = true;
        copies.Add(fragment);
    }
    int32 running = line->position;
    const int32 lineStart = line->position;
    const int32 lineEnd = SaturateToInt32(int64(line->position) + line->length);
    for (SongFragment* fragment : copies) {
        const int32 length = fragment->length;
        if (rootFragment->chordDegreeMode == 0 && fragment->chord.name.Length() > 0) {
            const Scale* inForce = GetScaleAt(running);
            if (inForce != nullptr) {
                const Scale scale = *inForce;
                fragment->chord.ResolveDegree(&scale, false);
            }
        }
        PlaceFragment(running, fragment);
        running = SaturateToInt32(int64(running) + length);
    }
    UpdateTree();
    ReplaceTracksFromLines();
    MarkTreeChanged();
    currentFragment = nullptr;
    InvalidateTracks(0, kWholeSong, true);
    InvalidateTracks(lineStart, lineEnd, true);
}
