// The descriptors of the rhythm modifiers' controls (keep rests, lengths and rests, set rests,
// join and break notes, offsets, accents, humanising, swing), in the order an options editor
// shows them. Built before the program's entry runs and destroyed in reverse order at exit.
#pragma once

#include <span>

#include "music/generators/OptionDescriptor.h"

constexpr int32 kRhythmModifierDescriptorCount = 47;

// Every descriptor, in order of definition.
std::span<const OptionDescriptor> RhythmModifierDescriptors();
