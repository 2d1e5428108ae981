// HarmonyContext: the harmonic and metric surroundings of one phrase, handed to every generator
// and variation: the chord and the scale in force at a tick, the time signature and its bar
// origin, the tempo, where the phrase lies, and tagged values that tell generators about the
// phrase's neighbourhood. Each track holds one and refills it for each phrase it regenerates.
// Not locked: filled and read on the thread that regenerates the phrase, under the song's lock.
#pragma once

#include "core/Signature.h"
#include "core/TArray.h"
#include "core/TList.h"
#include "core/TObjectList.h"
#include "core/Types.h"
#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"

// One tagged value: a four-character code and eight bytes read as an int32, an int64 or a float
// by the reader that matches the adder.
struct HarmonyTag {
    int32 Tag = 0;
    // All eight bytes start at 0, whichever member is written.
    union {
        int64 asInt64;
        int32 asInt32;
        float asFloat;
    } Value = {0};
};

class HarmonyContext {
public:
    // The tags a track sets.
    static constexpr int32 kGuitarTrack = 'Guit';
    static constexpr int32 kEndsWithLine = 'LEnd';
    static constexpr int32 kEndsWithPart = 'VEnd';
    static constexpr int32 kEndsWithLevelAbove = 'CEnd';
    static constexpr int32 kNextNote = 'Xnot';
    static constexpr int32 kNextFlags = 'Xflg';
    static constexpr int32 kNextIndex = 'Xidx';
    static constexpr int32 kNextSteps = 'Xofs';

    HarmonyContext();
    // The copy refers to the same outside lists and holds copies of the own chords and scales.
    HarmonyContext(const HarmonyContext& other);
    HarmonyContext& operator=(const HarmonyContext& other);
    ~HarmonyContext();

    // Empties the tags and both own lists; the override lists and every other field stay.
    void Clear();
    // Clear, then one C major triad over 0..1024 against one C major scale, in 4/4 from 0.
    void SetDefaults();

    // Appended; an earlier entry with the same tag stays and is the one read.
    void AddTag(int32 tag, int32 value);
    void AddTagInt64(int32 tag, int64 value);
    void AddTagFloat(int32 tag, float value);
    bool HasTag(int32 tag) const;
    // 0 when absent.
    int32 GetTagInt(int32 tag) const;
    int64 GetTagInt64(int32 tag) const;
    float GetTagFloat(int32 tag) const;

    // The context takes them over; they are appended in order of their start ticks.
    void AddChord(BasicChord* chord);
    void AddScale(Scale* scale);
    // Lists read instead of the own ones (not owned); null reads the own lists again.
    void SetChordList(TList<BasicChord*>* list) { ChordOverride = list; }
    void SetScaleList(TList<Scale*>* list) { ScaleOverride = list; }
    int32 CountChords() const;
    // Appends the chords of the list in force that start in [from, to), in order.
    void CollectChordsBetween(int32 from, int32 to, TList<BasicChord*>& out) const;
    // The last chord starting at or before the tick, else the first one; with no chords the
    // default major triad, computed again on every such call. The result belongs to the
    // context or the outside list and is not kept past one application.
    BasicChord* GetChordAt(int32 tick);
    // The same over the scales; with none the chromatic scale.
    Scale* GetScaleAt(int32 tick);

    TArray<HarmonyTag> Tags;
    TObjectList<BasicChord*> Chords;
    TObjectList<Scale*> Scales;
    // Not owned.
    TList<BasicChord*>* ChordOverride = nullptr;
    // Not owned.
    TList<Scale*>* ScaleOverride = nullptr;
    Signature TimeSignature;
    // The tick at which the signature in force began: the bar origin.
    int32 SignatureStart = 0;
    float Tempo = 120.0f;
    int32 PhrasePosition = 0;
    int32 PhraseLength = 256;
    BasicChord DefaultChord;
    Scale DefaultScale;

private:
    const TList<BasicChord*>& chordsInForce() const
    {
        return ChordOverride != nullptr ? *ChordOverride : static_cast<const TList<BasicChord*>&>(Chords);
    }
    const TList<Scale*>& scalesInForce() const
    {
        return ScaleOverride != nullptr ? *ScaleOverride : static_cast<const TList<Scale*>&>(Scales);
    }
    void copyFrom(const HarmonyContext& other);
    const HarmonyTag* findTag(int32 tag) const;
};
