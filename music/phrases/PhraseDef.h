// PhraseDef: what a phrase is wherever it is placed: its length, name, notes and controller
// curves; for a generated phrase the generator that makes the notes, the rhythm generator that
// makes the rhythm they are built on and the rhythm modifiers applied to it; for an audio
// phrase a name, a tempo and the samples. Every placed phrase embeds one, the phrase library
// keeps one per record, and a placed phrase keeps past states of its own as copies. Stored as
// the 'PDef' chunk (bytes "feDP").
// Not locked: a definition belongs to the thread of its owner (the song's lock for placed ones).
#pragma once

#include <memory>

#include "core/PString.h"
#include "core/TArray.h"
#include "core/TList.h"
#include "core/Types.h"
#include "music/notes/MIDICCCurve.h"
#include "music/notes/MIDICCCurveSet.h"
#include "music/notes/NoteList.h"
#include "music/notes/PhraseNoteEvent.h"
#include "music/notes/PhraseNoteList.h"
#include "music/notes/RhythmModifierSettings.h"
#include "music/phrases/PhraseController.h"

class AudioBufferFloat;
class PBuffer;

// Bits of PhraseDef::flags; the other bits are kept and stored as they are.
struct PhraseDefFlags {
    // The scale follows the chord in force.
    static constexpr uint32 ScaleFromChord = 0x2;
    // A generated phrase with a rhythm part: rhythmGenerator, or the stored rhythmNotes.
    static constexpr uint32 HasRhythm = 0x40;
    // generator makes the notes.
    static constexpr uint32 Generator = 0x100;
    static constexpr uint32 NeedsRegeneration = 0x200;
    // Asks for generation like NeedsRegeneration.
    static constexpr uint32 GenerationRequested = 0x1000;
    // With Generator: the phrase needs its successor's first note.
    static constexpr uint32 NeedsSuccessor = 0x2000;
    // The rendered notes of a generated phrase were edited by hand.
    static constexpr uint32 NotesEdited = 0x4000 | 0x8000;
    static constexpr uint32 AudioPhrase = 0x20000;
    // A render asked for while the phrase was locked.
    static constexpr uint32 RenderDeferred = 0x200000;
    // Receives notes forwarded from another track.
    static constexpr uint32 Forwarded = 0x1000000;
};

class PhraseDef {
public:
    static constexpr uint32 kChunkTag = 'PDef';
    static constexpr uint8 kChunkVersion = 2;
    // The group of the phrase library that holds the generators.
    static constexpr const char* kGeneratorGroup = "Generators";

    PhraseDef();
    // The generators first, then the velocity curve and the curve set.
    ~PhraseDef();
    PhraseDef(const PhraseDef&) = delete;
    PhraseDef& operator=(const PhraseDef&) = delete;

    // Length, names, flags, both note lists, the curve set (a copy while it holds points, else
    // none), the rhythm settings and the audio name; with withControllers deep copies of the
    // other's generators (none where it has none), without them none. Tags, velocity curve,
    // audio buffer and tempo stay.
    void CopyFrom(const PhraseDef& other, bool withControllers);
    // CopyFrom with the controllers.
    PhraseDef& Assign(const PhraseDef& other);
    // A copy of the notes, and the length with them; nothing for null. With clearGenerator the
    // phrase stops being generated.
    void SetNotes(const PhraseNoteList* list, bool clearGenerator);
    // Turns a generated phrase into a plain one with its notes as they are.
    void ClearGenerator();
    bool IsEmpty() const;
    // Asks for regeneration; with reseedGenerator the generator, with reseedRhythm the rhythm
    // generator of a phrase with a rhythm part, get new random states; with randomizePattern
    // the generator draws new pattern choices.
    void Invalidate(bool reseedRhythm, bool reseedGenerator, bool randomizePattern = false);
    void ApplyRhythmSettings();
    // A new rhythm length repeats the old rhythm up to it, or cuts it there.
    void SetRhythmLength(int32 length);
    // Clears NOTE_NO_WRAP and NOTE_NO_PICK on every note.
    void ClearNoteMarks();

    // Curves (PhraseDefCurves.cpp).
    // A copy of the other's set, or none; the new set.
    MIDICCCurveSet* CopyCurvesFrom(const PhraseDef* other);
    void DeleteCurves();
    // The note velocities (of the list, null: notes) as a curve of controller -127, built only
    // for a plain phrase; with merge one point per start, the loudest. Returns velocityCurve.
    MIDICCCurve* BuildVelocityCurve(bool merge, PhraseNoteList* list, uint8 option);
    // Emptied first: the controller's curve of every event (but skip) with a curve set of its
    // own, created where missing, its option word the event's start.
    void CollectEventCurves(PhraseNoteList* list, int8 controller, TList<MIDICCCurve*>& out,
        const PhraseNoteEvent* skip);
    // Moves the curves' points (all but the velocity curve) through the time map, thinned to
    // entries more than 128 ticks apart; Restore puts them back. Nothing without curves.
    void RemapCurveTimes(TArray<MIDICCTimeMapEntry>& map);
    void RestoreCurveTimes();
    // Absolute notes in [low, high] become fixed in pitch; notes with a source pitch in it
    // become plain absolute notes of that pitch.
    void MarkNotesInRange(int16 low, int16 high);
    // One note per event, in order, in a list of the phrase's length.
    NoteList ToNoteList() const;

    // The 'PDef' chunk (PhraseDefChunk.cpp): version 2 written, 1 and 2 read. Read answers -1
    // for another tag or version, a generator the phrase library lacks, a generator chunk that
    // fails, a plain phrase's note list that fails, nesting past PhraseChunkNesting's limit or
    // an event count larger than the bytes left can hold.
    status_t Write(PBuffer& buffer) const;
    status_t Read(PBuffer& buffer);

    bool IsGenerator() const { return (flags & PhraseDefFlags::Generator) != 0; }

    // Members, in the order the rest of the engine knows them.
    // Ticks.
    int32 length = 0;
    // A generated phrase's generator's name.
    PString32 name;
    // The library group that files it ("Generators" for the generators).
    PString32 group;
    // The library record's tags as text ("key=value; " each).
    PString tags;
    uint32 flags = 0;
    std::unique_ptr<PhraseController> rhythmGenerator;
    // The rhythm generator's output, or a fixed rhythm without one.
    PhraseNoteList rhythmNotes;
    std::unique_ptr<PhraseController> generator;
    // Generated, or a plain phrase's own; normally of the phrase's length.
    PhraseNoteList notes;
    std::unique_ptr<MIDICCCurveSet> curves;
    // Controller -127, built on request.
    std::unique_ptr<MIDICCCurve, PhraseNoteEvent::CurveRelease> velocityCurve;
    PString audioName;
    // The samples of an audio phrase; not owned.
    AudioBufferFloat* audioBuffer = nullptr;
    // Beats per minute of the audio.
    float tempo = 120.0f;
    RhythmModifierSettings rhythmSettings;

private:
    status_t readGenerated(PBuffer& buffer, uint8 version, const PString& readName);
    status_t readPlainNotes(PBuffer& buffer);
    status_t readRhythmPart(PBuffer& buffer);
};

// The generator whose melody settings make its notes.
constexpr const char* kMotiveGeneratorName = "Motive Generator";
// For a "Motive Generator" definition with melody settings: a new melody over its length, the
// motive counts and note range as stored.
void GenerateDefinitionMelody(PhraseDef& definition);
