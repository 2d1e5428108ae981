// PhraseController: the one object behind every generator and every variation: a name and help
// text, ordered parameter slots (each a fixed value or an automation curve over song time), an
// apply function, flags, and the parts single generators own (pattern notes, the phrases of a
// container and the ones it made last, percussion tracks, a source definition, melody
// settings). Definition functions fill it; bodies read their options at the phrase's tick.
// Stored as the 'ctrl' chunk (bytes "lrtc"), its slots as 'p_ct' ("tc_p"), its percussion
// tracks as 'PrcG' ("GcrP").
// Not locked: a controller is read and changed under the lock of the song or track that owns it.
#pragma once

#include <memory>

#include "core/PString.h"
#include "core/RandomNumbers.h"
#include "core/TArray.h"
#include "core/TObjectList.h"
#include "core/Types.h"
#include "music/phrases/PhraseApplyTarget.h"
#include "music/phrases/PhraseControllerParam.h"

class HarmonyContext;
class MelodyEditorSettings;
class PBuffer;
class PhraseDef;
class PhraseInstance;
class PhraseNoteList;

// Bits of PhraseController::flags. Only kSavedMask is stored; the rest comes from the definition
// or is set while the program runs.
struct PhraseControllerFlags {
    // Apply hands a range request to the apply function as it is.
    static constexpr uint32 HandlesRange = 0x1;
    // Set by the track for one track-level application: the target is a range request.
    static constexpr uint32 RangeMode = 0x2;
    // The apply function left semitones in `transposition`.
    static constexpr uint32 ReportsTransposition = 0x8;
    // Apply does nothing.
    static constexpr uint32 Bypassed = 0x400;
    // The variation needs the first note of the next phrase.
    static constexpr uint32 NeedsNextPhrase = 0x4000;
    // The first slot's layoutHint holds a reference track's id.
    static constexpr uint32 TrackReference = 0x8000;
    // The container fields are in use and stored.
    static constexpr uint32 Container = 0x10000;
    // The rhythm generator runs again at the next regeneration.
    static constexpr uint32 RegenerateRhythm = 0x40000;
    // Applied after the per-span rendering instead of before.
    static constexpr uint32 AppliedAfterSpans = 0x200000;
    // The percussion generator; regeneration treats its rhythm apart.
    static constexpr uint32 PercussionRhythm = 0x1000000;
    // After a track-level application the track renders its phrases again.
    static constexpr uint32 RendersAgain = 0x80000000;
    static constexpr uint32 kSavedMask = 0x00801C00;
};

// The category numbers of the built-in variations.
enum VariationCategory : int32 {
    kVariationAudioGain = 0,
    kVariationPitch = 1,
    kVariationRhythm = 2,
    kVariationVelocity = 3,
    kVariationSimplify = 4,
    kVariationEcho = 5,
};

class PhraseController {
public:
    using Param = PhraseControllerParam;

    static constexpr uint32 kChunkTag = 'ctrl';
    // An older tag of the same chunk, still read.
    static constexpr uint32 kOldChunkTag = 'ctrp';
    static constexpr uint8 kChunkVersion = 3;
    static constexpr uint32 kPercussionTag = 'PrcG';
    static constexpr int32 kPercussionVersion = 1;
    static constexpr int32 kParamGrowthStep = 16;
    static constexpr uint32 kDefaultColor = 0xFFDDDDDD;
    static constexpr int32 kDefaultFitPattern = 33;

    // One track of the percussion generator; it owns its generator.
    struct PercussionTrackInfo {
        PercussionTrackInfo();
        PercussionTrackInfo(const PercussionTrackInfo& other);
        PercussionTrackInfo& operator=(const PercussionTrackInfo&) = delete;
        ~PercussionTrackInfo();

        // Skipped when generating.
        bool muted = false;
        // Reseed leaves the generator alone.
        bool locked = false;
        // Stored and copied only.
        bool marked = false;
        // A drum note 0..127, or a negative chord-note code.
        int16 note = 60;
        // Ticks by which the track's notes are shifted.
        int32 offset = 0;
        std::unique_ptr<PhraseController> generator;
    };
    // Owning: removing a track deletes it with its generator.
    using PercussionTrackList = TObjectList<PercussionTrackInfo*>;

    PhraseController();
    // A deep copy, except the category, which starts at 0.
    PhraseController(const PhraseController& other);
    // A deep copy; the category stays. Assigning a controller to itself does nothing.
    PhraseController& operator=(const PhraseController& other);
    ~PhraseController();

    // Runs the apply function, unless there is none or the controller is bypassed. In range
    // mode (and unless the controller handles ranges itself) each phrase of the range is handed
    // to it in place of the request (VisitPhrasesInRange); RangeMode is cleared either way.
    void Apply(PhraseApplyTarget target, HarmonyContext* harmony);

    // The 'ctrl' chunk (PhraseControllerChunk.cpp). Read fills in the saved state of a controller
    // its definition has set up and keeps what the definition owns: -1 for another tag or
    // version, nesting past PhraseChunkNesting's limit, a count larger than the bytes left can
    // hold or a nested chunk that fails.
    status_t Write(PBuffer& buffer) const;
    status_t Read(PBuffer& buffer);
    // A new copy of the variation of that name (the name of the chunk at the read position when
    // null) from the variation lookup, which then reads the chunk; null, with the position kept,
    // for a name the lookup lacks or a chunk that fails.
    static PhraseController* Create(const char* name, PBuffer& buffer);
    // The 'PrcG' chunk.
    void WritePercussionTracks(PBuffer& buffer) const;
    status_t ReadPercussionTracks(PBuffer& buffer);

    PString GetName() const { return name; }
    uint32 GetColor() const { return color; }
    int32 GetCategory() const { return category; }

    // Slots (PhraseControllerParams.cpp). Unless said otherwise an index is clamped into the
    // slots; on a controller without slots only GetParamValue and the curve reads may be called.
    // A new default slot at the index (negative or past the last: appended), the others moved
    // up with their function objects; valid until the next AddParam.
    Param* AddParam(int32 index);
    int32 CountParams() const { return params.Count(); }
    Param* GetParam(int32 index);
    // -1 when no slot has the key.
    int32 IndexOfParam(const char* key) const;
    // 0 for an index outside the slots, which leaves automated alone.
    float GetParamValue(int32 index, int32 position, bool* automated = nullptr) const;
    float GetParamFixedValue(int32 index) const;
    void SetParamValue(int32 index, float value);
    float GetParamSecondValue(int32 index) const;
    void SetParamSecondValue(int32 index, float value);
    float GetParamThirdValue(int32 index) const;
    void SetParamThirdValue(int32 index, float value);
    // value, value2 and value3 of the slot, in that order.
    float* GetParamValues(int32 index);
    // The first slot with the key; nothing when none has it.
    void SetParamValueByName(const char* key, float value);
    void SetParamSecondValueByName(const char* key, float value);

    // Slot curves.
    int32 SetParamCurveValue(int32 index, int32 position, float value);
    // Behind the last point, unsorted.
    int32 AppendParamCurvePoint(int32 index, int32 position, float value, uint8 pointFlags);
    int32 CountParamCurvePoints(int32 index) const;
    // The point (index clamped), or the whole point array for a negative point index.
    MIDICCCurvePoint* GetParamCurvePoint(int32 index, int32 point);
    // 0, or -1 with both outputs 0 for a point index outside the points.
    status_t GetParamCurvePointData(int32 index, int32 point, int32* position, float* value) const;
    // Nothing for an index not below the slot count.
    void RemoveParamAutomation(int32 index);
    void ShiftParamCurve(int32 index, int32 position, int32 offset);
    void RemoveParamCurveTime(int32 index, int32 position, int32 length);
    void DuplicateParamCurveRange(int32 index, int32 position, int32 length);
    void CopyParamCurveRange(int32 index, int32 from, int32 length, int32 to);

    // Patterns and random states (PhraseControllerPattern.cpp).
    // The pattern notes as rhythm events: absolute (0x4010), expression 1.0, offsets and the
    // note description 0, each level kept; the length patternLengthOverride, else a positive
    // patternLength, else the latest end in whole quarters. Empty without pattern notes.
    void GetPatternRhythm(PhraseNoteList& out) const;
    // The pattern becomes the rhythm of the notes (a list of no length counts as 64 ticks long):
    // one absolute note 60 per start, with the start's length and level; at least one note, and
    // lasting at least 64 ticks. With a length of 0 patternLength becomes the rhythm's length;
    // with one, the rhythm is repeated up to it and patternLength becomes it. The filtered form
    // takes the rhythm of one note only.
    void SetPatternNotes(const PhraseNoteList& notes, int32 length);
    void SetPatternNotesFiltered(const PhraseNoteList& notes, int32 length, int16 noteFilter);
    // New random states for every slot; the container's phrases and the percussion tracks'
    // generators (the unlocked ones) are reseeded, the melody settings get new seeds.
    void Reseed();
    // Both words of the slot's state from the global generator and the clock, 48 bits each.
    void SeedParamRandom(int32 index);
    // New random choices of the pattern generators' options ("Piano Chord Pattern Generator",
    // "Strum Pattern Generator"); nothing for other controllers
    // (music/generators/bodies/GeneratorCreation.cpp).
    void RandomizePattern();

    // Shared by the generator bodies (music/generators/bodies/GeneratorShared.cpp).
    // The length a body generates: a positive patternLength as it is; 0 the instance's length
    // (its rhythm notes' when that is 0); -n n bars of the harmony's signature, or of 1024
    // ticks without a context.
    int32 GetGenerationLength(PhraseInstance* instance, const HarmonyContext* harmony) const;
    // Seeds the slot's state when its first word is 0; nothing on a controller without slots.
    void EnsureParamRandomSeeded(int32 index);

    // Members, in the order the rest of the engine knows them.
    TArray<Param> params;
    std::unique_ptr<PhraseNoteList> patternNotes;
    uint32 flags = 0;
    uint32 color = kDefaultColor;
    // Semitones left by the last track-level application of a variation that reports them.
    int32 transposition = 0;
    int32 category = 0;
    int32 patternLength = 0;
    // Preferred to patternLength by GetPatternRhythm when not 0.
    int32 patternLengthOverride = 0;
    rnd_context random;
    // When the generated rhythm is shorter than its phrase: stretched, or fitted with the two
    // values below and `random`.
    uint8 stretchToFit = 0;
    // The variation codes (four bytes) and the repetition pattern (nibbles) of that fit.
    int32 fitParam1 = 0;
    int32 fitParam2 = kDefaultFitPattern;
    PString name;
    PString helpText;
    PhraseApplyFunction apply = nullptr;
    // The phrases of a container, and those it generated last.
    std::unique_ptr<TObjectList<PhraseDef*>> phraseList;
    std::unique_ptr<TObjectList<PhraseInstance*>> phraseCache;
    rnd_context cacheRandom;
    // The span and counts phraseCache was made for.
    int32 cacheKey[4] = {-1, -1, -1, -1};
    std::unique_ptr<PercussionTrackList> percussionTracks;
    std::unique_ptr<PhraseDef> sourceDef;
    std::unique_ptr<MelodyEditorSettings> melodySettings;

private:
    Param& paramAt(int32 index);
    const Param& paramAt(int32 index) const;
    Param* findParam(const char* key);
    void copyFrom(const PhraseController& other);
    void resetContainer();
    void writeContainer(PBuffer& buffer) const;
    status_t readContainer(PBuffer& buffer);
    status_t readSlots(PBuffer& buffer);
};
