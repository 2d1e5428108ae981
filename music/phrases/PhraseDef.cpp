// PhraseDef: construction, copies, turning generated phrases into plain ones, invalidation and
// the rhythm's length.
#include "music/phrases/PhraseDef.h"

#include "music/notes/PhraseNoteEventArray.h"

namespace {

// Copies, converts and regenerates phrase definitions, which hold notes, a rhythm and up to two
// controllers that generate them. Each definition owns its controllers alone, so CopyFrom
// duplicates them instead of sharing them. ClearGenerator turns a generated phrase into a plain
// one that keeps its notes, and Invalidate renews random states before the melody is generated
// again.
std::unique_ptr<PhraseController> copyOfController(const std::unique_ptr<PhraseController>& source)
{
    if (source == nullptr)
        return nullptr;
    auto copy = std::make_unique<PhraseController>();
    *copy = *source;
    return copy;
}

void clearFlagsOfLiveEvents(PhraseNoteList& list, uint32 bits)
{
    for (PhraseNoteEvent& event : list.events) {
        // The whole value is compared, because NOTE_DELETED marks a dead event and clearing bits
        // in it could destroy that mark.
        if (event.flags != NOTE_DELETED)
            event.flags &= ~bits;
    }
}

} // namespace

PhraseDef::PhraseDef() = default;

PhraseDef::~PhraseDef()
{
    // The resets fix the order in which these go; without them the members would be destroyed in
    // reverse order of declaration.
    generator.reset();
    rhythmGenerator.reset();
    velocityCurve.reset();
    curves.reset();
}

void PhraseDef::CopyFrom(const PhraseDef& other, bool withControllers)
{
    // Without this test a self-copy would destroy the controllers before they could be copied.
    if (&other == this)
        return;
    length = other.length;
    name = other.name;
    group = other.group;
    flags = other.flags;
    rhythmNotes = other.rhythmNotes;
    notes = other.notes;
    generator.reset();
    rhythmGenerator.reset();
    // Without controllers both pointers stay null although the flags are copied, so the Generator
    // flag alone does not prove that a generator exists.
    if (withControllers) {
        generator = copyOfController(other.generator);
        rhythmGenerator = copyOfController(other.rhythmGenerator);
    }
    CopyCurvesFrom(&other);
    rhythmSettings = other.rhythmSettings;
    audioName = other.audioName;
}

PhraseDef& PhraseDef::Assign(const PhraseDef& other)
{
    CopyFrom(other, true);
    return *this;
}

void PhraseDef::SetNotes(const PhraseNoteList* list, bool clearGenerator)
{
    if (list == nullptr)
        return;
    // The definition's own list may be passed after editing it in place; then only the length is
    // brought up to date.
    if (list != &notes)
        notes = *list;
    length = notes.len;
    if (clearGenerator)
        ClearGenerator();
}

void PhraseDef::ClearGenerator()
{
    flags &= ~(PhraseDefFlags::HasRhythm | PhraseDefFlags::Generator | PhraseDefFlags::NotesEdited);
    generator.reset();
    rhythmGenerator.reset();
    // The rhythm loses its events but must keep its length, so the length is carried across Clear.
    const int32 rhythmLength = rhythmNotes.len;
    rhythmNotes.Clear();
    rhythmNotes.len = rhythmLength;
    clearFlagsOfLiveEvents(notes, NOTE_NO_PICK);
}

bool PhraseDef::IsEmpty() const
{
    return length == 0 && flags == 0 && notes.IsEmpty() && generator == nullptr && rhythmGenerator == nullptr;
}

void PhraseDef::Invalidate(bool reseedRhythm, bool reseedGenerator, bool randomizePattern)
{
    // Reseeding comes before RandomizePattern, and the melody is generated last, so that it uses
    // the new states. The rhythm controller is reseeded only while HasRhythm is set.
    flags |= PhraseDefFlags::NeedsRegeneration;
    if (reseedGenerator && generator != nullptr)
        generator->Reseed();
    if (reseedRhythm && (flags & PhraseDefFlags::HasRhythm) != 0 && rhythmGenerator != nullptr)
        rhythmGenerator->Reseed();
    if (randomizePattern && generator != nullptr)
        generator->RandomizePattern();
    GenerateDefinitionMelody(*this);
}

void PhraseDef::ApplyRhythmSettings()
{
    rhythmSettings.Apply(rhythmNotes);
}

void PhraseDef::SetRhythmLength(int32 newLength)
{
    if (newLength == rhythmNotes.len)
        return;
    // CutToLength needs the previous length, which has to be saved before len is overwritten.
    const int32 oldLength = rhythmNotes.len;
    rhythmNotes.len = newLength;
    rhythmNotes.CutToLength(oldLength);
}

void PhraseDef::ClearNoteMarks()
{
    clearFlagsOfLiveEvents(notes, NOTE_NO_WRAP | NOTE_NO_PICK);
}

NoteList PhraseDef::ToNoteList() const
{
    NoteList list(length);
    AppendToNoteList(notes.events, list);
    return list;
}
