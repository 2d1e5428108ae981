// Song: a part added by the generation settings: a fresh part of one line and one chord, or a
// copy of the current part (fitted to the settings' length when asked), then filled with a
// generated progression.
#include "core/Saturate.h"
#include "core/Signature.h"
#include "music/chords/BasicChord.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"

namespace {

constexpr const char* kGeneratedPartName = "Generated Part";
constexpr const char* kFirstLineName = "Line 1";
constexpr const char* kNoLine = "Unexpected error #1";
constexpr float kInheritTempo = -1.0f;

enum PartSource : int32 {
    kNewPart = 0,
    kCopyOfCurrent = 1,
    kFittedCopyOfCurrent = 2,
};

// partBars bars of the signature, counted in 64 bits: a damaged file's bar count stays within
// the song's tick range.
int32 partLengthOf(const SongGenerationSettings& settings)
{
    const int64 length = int64(settings.partBars) * settings.partSignature.GetTicksPerBar();
    if (length < 0)
        return 0;
    return length > Song::kWholeSong ? Song::kWholeSong : int32(length);
}

// The part the fragment belongs to (the fragment itself when it is one); null for the root
// and outside any tree.
SongFragment* partOf(SongFragment* fragment)
{
    while (fragment != nullptr && fragment->depth > SongFragment::kPartDepth)
        fragment = fragment->parent;
    return fragment != nullptr && fragment->depth == SongFragment::kPartDepth ? fragment : nullptr;
}

// The copy's first line ends at the target: its last chord grows by what the part lacks, or
// the chords from the target on go and the one crossing it ends there. Chord positions are
// taken relative to the line, so parts that do not start at tick 0 are fitted alike.
void fitFirstLine(SongFragment* line, int32 partLength, int32 target)
{
    if (target <= 0 || line->CountChildren() == 0)
        return;
    if (partLength < target) {
        SongFragment* last = line->ChildAt(line->CountChildren() - 1);
        last->length = SaturateToInt32(int64(last->length) + (target - partLength));
        return;
    }
    if (partLength == target)
        return;
    while (line->CountChildren() > 0) {
        SongFragment* last = line->ChildAt(line->CountChildren() - 1);
        const int64 offset = int64(last->position) - line->position;
        if (offset < target) {
            last->length = int32(target - offset);
            return;
        }
        line->RemoveChild(last);
    }
}

} // namespace

SongFragment* Song::AddGeneratedPart(SongFragment* current, PString& report)
{
    SongGenerationSettings& settings = generation;
    const int32 partLength = partLengthOf(settings);
    // A fitted copy is a copy too, whatever makeNewPart says: a fresh part would ignore the
    // source the user asked for.
    const bool copyCurrent = settings.makeNewPart == 0 || settings.partSource == kCopyOfCurrent ||
        settings.partSource == kFittedCopyOfCurrent || settings.copyThenGenerate != 0;

    PMutexLocker locker(lock);
    if (!locker.IsLocked())
        return nullptr;
    SongFragment* part = nullptr;
    if (copyCurrent) {
        SongFragment* source = partOf(current);
        if (source == nullptr || source->parent == nullptr)
            return nullptr;
        part = source->Clone(source);
        part->name = source->parent->NextChildName();
        part->tempo = settings.partTempo;
        part->timeSignature = settings.partSignature;
        SongFragment* line = part->ChildAt(0);
        if (line == nullptr || line->CountChildren() == 0)
            report.Append(kNoLine);
        else if (settings.partSource == kFittedCopyOfCurrent)
            fitFirstLine(line, part->length, partLength);
        source->parent->AddChild(part);
        if (settings.copyThenGenerate == 0) {
            MarkTreeChanged();
            currentFragment = nullptr;
            InvalidateTracks(0, kWholeSong, true);
            UpdateTree();
            RefreshChordNotes();
            return part;
        }
    } else {
        part = new SongFragment;
        part->name = settings.partNaming == 0 || settings.partNaming == 2 ? PString(kGeneratedPartName)
                                                                           : rootFragment->NextChildName();
        auto* line = new SongFragment;
        line->name = kFirstLineName;
        auto* chord = new SongFragment;
        chord->chord = BasicChord("tmp");
        chord->tempo = kInheritTempo;
        rootFragment->AddChild(part);
        part->AddChild(line);
        line->AddChild(chord);
        part->tempo = settings.partTempo;
        part->timeSignature = settings.partSignature;
        part->length = partLength;
        line->length = partLength;
        chord->length = partLength;
    }

    MarkTreeChanged();
    currentFragment = nullptr;
    InvalidateTracks(0, kWholeSong, true);
    UpdateTree();
    if (settings.partSource != kCopyOfCurrent && settings.partSource != kFittedCopyOfCurrent)
        GenerateProgression(part, report);
    RefreshChordNotes();
    return part;
}
