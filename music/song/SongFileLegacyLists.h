// Reading a composition body: passing over the plug-in lists older files carry after it.
#pragma once

#include "core/PBuffer.h"
#include "core/Types.h"

// From the buffer's position: a count and that many entries, then optionally the tag 'vst3'
// with a second count and list. -1 for a malformed entry (the position is then undefined);
// no bytes left is no list and gives 0.
status_t SkipLegacyPluginLists(PBuffer& in);
