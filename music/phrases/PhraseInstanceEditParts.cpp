// A placed phrase frozen into plain notes, several instances merged into one, and one split
// in two at a tick.
#include "music/notes/PhraseNoteEvent.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"

namespace {

// Works from the rendered notes in workingNotes, not from what a generator would produce again.
// Freezing copies them into def and drops the generators and controllers, which leaves a plain
// phrase. Split depends on that freeze before it cuts, since both halves are taken from def.notes.
// The merge pastes into the working notes of a copy and gives def only the new length. Split and
// merge both hand back a newly allocated instance, or null.
constexpr uint32 kFrozenClearedFlags = PhraseDefFlags::HasRhythm | PhraseDefFlags::Generator
    | PhraseDefFlags::NotesEdited | PhraseDefFlags::Forwarded;
constexpr uint32 kNotesEditedByHand = 0x4000;

// The list's notes cut to [0, length), those starting before 0 dropped, at that length.
void clipTo(PhraseNoteList& notes, int32 length)
{
    notes.ClipToLength(length, true);
    notes.len = length;
}

} // namespace

// The result is only as current as workingNotes, so these must be rendered before the call. The
// generators are dropped and their flags cleared, so a later Regenerate copies def.notes instead
// of generating again.
void PhraseInstance::FreezeRendered(bool reexpress)
{
    def.notes = workingNotes;
    def.notes.SubtractNoteDetails(noteDetailOffsets[0], noteDetailOffsets[1], noteDetailOffsets[2]);
    def.flags &= ~kFrozenClearedFlags;
    def.name = "Rendered";
    def.notes.RemoveNonNotes();
    for (PhraseNoteEvent& event : def.notes.events) {
        event.flags &= ~(NOTE_HAS_SOURCE | NOTE_NO_PICK);
        event.expr = 1.0f;
    }
    resizedLength = def.notes.len;
    def.length = def.notes.len;
    def.generator.reset();
    def.rhythmGenerator.reset();
    // Only the first variation named Transpose is applied to the frozen notes, and it has to
    // happen before DeleteControllers.
    for (PhraseController* variation : variations) {
        if (variation->name.Equals("Transpose")) {
            variation->Apply(this, nullptr);
            break;
        }
    }
    DeleteControllers();
    if (reexpress)
        reexpressChordNotes();
    voicingKind = 0;
    voicingSource = 0;
    voicingTextIsVoicing = 0;
    // A single absolute note is enough to clear the transposition of the whole phrase; without
    // one, transposeAmount stays as it was.
    for (const PhraseNoteEvent& event : def.notes.events) {
        if ((event.flags & NOTE_ABSOLUTE) != 0) {
            transposeAmount = 0;
            if (track != nullptr)
                track->InvalidateAll(true);
            break;
        }
    }
}

// The result starts where the first instance does, and null entries after the first are skipped.
// With the first at 0 ending at 480 and another at 960 whose notes end at 480, the end moves to
// 1440, which becomes the length.
PhraseInstance* MergePhraseInstances(const TList<PhraseInstance*>& instances)
{
    if (instances.IsEmpty() || instances.First() == nullptr)
        return nullptr;
    const PhraseInstance& first = *instances.First();
    auto* merged = new PhraseInstance(first, false);
    // The latest end so far: a later instance ending earlier never shortens the result.
    int64 end = int64(first.workingNotes.EndOfNotes()) + first.position;
    int32 length = int32(end - merged->position);
    for (int32 i = 1; i < instances.Count(); ++i) {
        const PhraseInstance* other = instances.ItemAt(i);
        if (other == nullptr)
            continue;
        const int64 otherEnd = int64(other->workingNotes.EndOfNotes()) + other->position;
        if (otherEnd > end) {
            end = otherEnd;
            length = int32(otherEnd - merged->position);
            merged->workingNotes.len = length;
        }
        merged->workingNotes.PasteEvents(other->workingNotes, other->position - merged->position);
    }
    merged->def.length = length;
    merged->resizedLength = length;
    return merged;
}

PhraseInstance* PhraseInstance::Split(int32 tick)
{
    // Evaluated again after the freeze, as position and length are read at each call. At position
    // 960 with length 1920, ticks 961 to 2879 pass; either edge would leave one half without
    // length.
    auto strictlyInside = [&] { return tick > position && int64(tick) < int64(position) + GetLength(); };
    if (!strictlyInside())
        return nullptr;
    if (ghostOf != nullptr) {
        // The ghost becomes a copy of what it repeats, in its own place, before it is made
        // plain: the halves are never generated phrases.
        Track* ownTrack = track;
        const int32 ownId = id;
        const int32 ownPosition = position;
        const int32 ownAmount = transposeAmount;
        const int32 ownMode = transposeMode;
        *this = *GetGhostRoot();
        ghostOf = nullptr;
        track = ownTrack;
        id = ownId;
        position = ownPosition;
        // An amount of 128 or more, or a negative mode, leaves the root's value in place.
        if (ownAmount < 128)
            transposeAmount = ownAmount;
        if (ownMode >= 0)
            transposeMode = ownMode;
        if (track != nullptr) {
            // Rendered at once, so that the frozen halves hold the notes the ghost repeated.
            track->InvalidateAll(true);
            if (Song* song = track->GetSong())
                song->RenderPhrases();
        }
    }
    if (def.IsGenerator()) {
        if ((def.flags & kNotesEditedByHand) != 0) {
            def.flags &= ~PhraseDefFlags::NotesEdited;
            def.notes = workingNotes;
        }
        ClearDefinitionHistory();
        def.ClearGenerator();
        FreezeRendered(false);
    } else {
        // FreezeRendered renames the definition, so a plain phrase gets its own name back, while a
        // generated one stays "Rendered".
        const PString name = def.name;
        FreezeRendered(false);
        def.name = name;
    }
    // Freezing takes the length from the note list, so the tick may now fall outside. A null from
    // here on does not mean an untouched phrase: it is already frozen.
    if (!strictlyInside())
        return nullptr;
    // The copy and the whole length must be taken before the left half is clipped, or the right
    // half would have nothing to keep.
    auto* right = new PhraseInstance(*this, false);
    const int32 wholeLength = GetLength();
    const int32 cut = tick - position;

    clipTo(def.notes, cut);
    workingNotes = def.notes;
    extent = 0;
    resizedLength = cut;
    def.length = cut;
    baseNotes.len = cut;

    const int32 rest = wholeLength - cut;
    // Notes from before the cut get a negative start and are dropped by clipTo, so a note sounding
    // across the cut stays only in the left half, shortened to end there.
    right->def.notes.ShiftFrom(0, -cut);
    clipTo(right->def.notes, rest);
    right->workingNotes = right->def.notes;
    right->extent = 0;
    right->resizedLength = rest;
    right->def.length = rest;
    right->baseNotes.len = rest;
    right->SetPosition(position + cut);
    if (right->def.notes.IsEmpty()) {
        delete right;
        return nullptr;
    }
    return right;
}
