// The length a phrase gets where the song code places one without a length of its own: one
// bar of 4/4 at 256 ticks per quarter note, whatever the definition and the signature.
#pragma once

#include "core/Signature.h"
#include "core/Types.h"

class PhraseDef;

int32 DefaultPhraseLength(const PhraseDef* definition, Signature signature);
