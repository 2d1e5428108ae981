// RhythmModifierSettings: the rhythm modifiers of a generated phrase: seven random passes over
// the note groups of a rhythm (random offsets, offsets by durations, note lengths, rests, set
// rests, breaking and joining notes), accent factors by grid position, the groove curve and
// humanisation. Each pass draws from a copy of its own stored state, so the same settings give
// the same rhythm every time and only reseeding changes it. Stored as the '!rhy' chunk (bytes
// "yhr!") inside a phrase definition. A plain value record.
// Not locked: settings belong to the thread that builds their phrase.
#pragma once

#include "core/RandomNumbers.h"
#include "core/Types.h"

class PBuffer;
class PhraseNoteList;

struct RhythmModifierSettings {
    static constexpr int32 kChunkTag = '!rhy';
    static constexpr int32 kChunkVersion = 0;
    static constexpr rnd_context kDefaultRandomState = {0x12345678ABCDEF01ULL, 0xBABEFACE12345678ULL};
    // Bits 1 and 5: offsets or rests of 64 and 192 ticks.
    static constexpr uint32 kDefaultDurationChoices = 34;

    // Every field, random states included, takes its default again.
    void ResetToDefaults() { *this = RhythmModifierSettings(); }
    // The seven pass amounts become 0; accents, groove and humanisation stay.
    void DisableAll();

    // The passes in order, the accent step, the groove curve (unless swing is 1.0) and the
    // humanisation (unless all three amounts are 0). P_ERROR when a pass did not finish within
    // its bound (RhythmModifierFrame.h); the list then holds what the passes made.
    status_t Apply(PhraseNoteList& list) const;
    void ApplySwing(PhraseNoteList& list) const;
    void ApplyHumanize(PhraseNoteList& list) const;

    // The passes (RhythmOffsetPasses.cpp, RhythmLengthPasses.cpp, RhythmBreakPass.cpp,
    // RhythmJoinPass.cpp): each does nothing with an amount of 0 or less, else cuts the list
    // into legato groups, changes them and rebuilds the list. False when the pass did not
    // finish: a list of more than kMostPassNotes events stays as it was, and the break pass
    // stops splitting where its notes would pass that bound (or leaves the list as it was
    // when it cannot walk every line of a grid that is no power of two).
    bool ApplyRandomOffsets(PhraseNoteList& list) const;
    bool ApplyDurationOffsets(PhraseNoteList& list) const;
    bool ApplyNoteLengths(PhraseNoteList& list) const;
    bool ApplyRests(PhraseNoteList& list) const;
    bool ApplySetRests(PhraseNoteList& list) const;
    bool ApplyBreakNotes(PhraseNoteList& list) const;
    bool ApplyJoinNotes(PhraseNoteList& list) const;
    // Velocity factors by the place of each start within its beat; unless all three stored
    // factors are 0 every event leaves with a plain velocity and an expression of 1.0
    // (RhythmAccentStep.cpp).
    void ApplyAccents(PhraseNoteList& list) const;

    // The '!rhy' chunk: 251 bytes (RhythmModifierSettingsChunk.cpp).
    void Write(PBuffer& buffer) const;
    // -1 for another tag or version (also at the end of the buffer); fields past the end read
    // as 0. accentOther is not stored and keeps its value.
    status_t Read(PBuffer& buffer);

    // How a moved onset affects its group and the following ones: 0 the next onset stays
    // unless the group would reach it, 1 the following groups move along, 2 the group's
    // onset distance absorbs the move.
    uint8 offsetMode = 0;
    // A moved onset moves the previous group's sounding end with it.
    uint8 keepPreNoteRest = 0;
    // The two offset passes may move the first group too.
    uint8 applyToFirstNote = 0;
    uint8 spareFlag1 = 1;

    // Pass 1: the share of groups moved, by 1 up to randomOffsetMax - 1 ticks (direction 0
    // earlier, 1 later, 2 either), onto a grid unless 0.
    float randomOffsetAmount = 0;
    rnd_context randomOffsetRandom = kDefaultRandomState;
    int32 randomOffsetMax = 64;
    uint8 randomOffsetDirection = 0;
    int32 randomOffsetSnap = 32;

    // Pass 2: bit n-1 of leftOffsets offers -32 × n ticks, of rightOffsets +32 × n.
    float durationOffsetAmount = 0;
    rnd_context durationOffsetRandom = kDefaultRandomState;
    uint32 leftOffsets = kDefaultDurationChoices;
    uint32 rightOffsets = kDefaultDurationChoices;
    // Pass 3: the following groups move with a changed length.
    uint8 lengthAdjustFollowing = 1;
    uint8 spareFlag2 = 1;

    // Pass 3: mode 0 sets the sounding length to lengthOffset, 1 legato, 2 adds lengthOffset,
    // 3 adds a random change up to it; new ends on the grid unless 0.
    float lengthAmount = 0;
    rnd_context lengthRandom = kDefaultRandomState;
    int32 lengthOffset = 64;
    int32 lengthSnap = 32;
    uint8 lengthMode = 0;
    // Passes 4 and 5: the following groups move with a changed rest.
    uint8 restAdjustFollowing = 1;
    uint8 spareFlag3 = 1;

    // Pass 4: mode 0 sets the rest to restOffset, 1 adds it, 2 adds a random change up to it.
    float restAmount = 0;
    rnd_context restRandom = kDefaultRandomState;
    int32 restOffset = 64;
    int32 restSnap = 32;
    uint8 restMode = 0;

    // Pass 5: bit n-1 of restChoices offers a rest of 32 × n ticks.
    float setRestAmount = 0;
    rnd_context setRestRandom = kDefaultRandomState;
    uint32 restChoices = kDefaultDurationChoices;

    // Pass 6: the share of the split points on the breakDivision grid used; order 0 splits the
    // longest group first, 1 any.
    float breakAmount = 0;
    rnd_context breakRandom = kDefaultRandomState;
    int32 breakDivision = 64;
    uint8 breakOrder = 0;

    // Pass 7: the share of neighbour pairs joined; order 0 the shortest pair first, 1 any.
    float joinAmount = 0;
    rnd_context joinRandom = kDefaultRandomState;
    uint8 joinOrder = 0;

    // The groove shape (1.0 straight) and its period in ticks.
    float swing = 1.0f;
    int32 swingPeriod = 256;
    // Velocity factors of notes on quarter notes, off-beat eighths, other sixteenths and
    // everywhere else.
    float accentQuarter = 1.0f;
    float accentEighth = 1.0f;
    float accentSixteenth = 1.0f;
    float accentOther = 1.0f;
    // 1.0 is 100 in PhraseNoteList::Humanize.
    float humanizeTiming = 0;
    float humanizeLength = 0;
    float humanizeVelocity = 0;
    rnd_context humanizeRandom = kDefaultRandomState;
};
