// The engine's default phrase length.
#include "music/phrases/DefaultPhraseLength.h"

int32 DefaultPhraseLength(const PhraseDef*, Signature)
{
    return 1024;
}
