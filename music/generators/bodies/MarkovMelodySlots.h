// The slot layout of the "Markov Melody Generator", shared by its body and its buttons: one weight
// slot per contour class (0..12) and one step-offset slot for each of the classes 0..7.
#pragma once

#include "core/Types.h"

constexpr int32 kMarkovClassCount = 13;
constexpr int32 kMarkovOffsetClassCount = 8;
// The weight slot of class c.
constexpr int32 kMarkovWeightSlots[kMarkovClassCount] = {1, 4, 7, 10, 13, 16, 19, 22, 25, 27, 29, 31, 33};
// The offset slot of class c (c < 8), and whether its offsets go up.
constexpr int32 kMarkovOffsetSlots[kMarkovOffsetClassCount] = {2, 5, 8, 11, 14, 17, 20, 23};
constexpr bool kMarkovOffsetsUp[kMarkovOffsetClassCount] = {true, false, false, true, true, false, true, false};
constexpr int32 kMarkovDefaultOffsets[kMarkovOffsetClassCount] = {3, 7, 7, 7, 7, 3, 7, 7};
constexpr float kMarkovDefaultWeight = 20.0f;
constexpr int32 kMarkovRandomSlot = 1;
constexpr int32 kMarkovRandomizeSlot = 34;
constexpr int32 kMarkovResetSlot = 35;
constexpr int32 kMarkovLearnSlot = 36;
constexpr int32 kMarkovSlotCount = 37;
// The classes of each situation, in the order of its weights.
constexpr int32 kMarkovRiseClasses[] = {0, 1, 2, 8, 10};
constexpr int32 kMarkovFallClasses[] = {3, 4, 5, 9, 11};
constexpr int32 kMarkovRepetitionClasses[] = {6, 7, 12};
