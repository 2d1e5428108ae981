// Content blocks as the folder caches store them: a thumbnail of raw pixels (" BGR" in
// the file) is kept as a JPEG (" GPJ") whenever that is smaller.
#pragma once

#include "core/Types.h"

// block is from malloc and may be replaced by a smaller one from malloc (the old one is
// freed). Only an 'RGB ' block with a positive width and height whose pixels lie within
// size is re-encoded (quality 90, three components); every other block stays as it came.
// True when the block was replaced.
bool CompactImageRecord(void*& block, uint32& size);
