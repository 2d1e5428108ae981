// Small pictures of phrases drawn by a temporary phrase editor, and the square state badges
// (flash, "m", lock, magnet) drawn beside phrases.
#pragma once

#include <memory>

#include "core/PPoint.h"
#include "core/Types.h"

class PBitmap;
class PhraseDef;
class PhraseInstance;

// The caller owns the bitmaps: transparent where no note is, width x height at most (the
// width of whole quarters). A definition of length 0 is given the length 1024.
std::unique_ptr<PBitmap> RenderPhraseThumbnail(PhraseDef* definition, int32 width, int32 height);
std::unique_ptr<PBitmap> RenderRhythmThumbnail(PhraseDef* definition, int32 width, int32 height);
// The instance as it is: not copied, regenerated or rendered.
std::unique_ptr<PBitmap> RenderPhraseInstanceThumbnail(PhraseInstance* instance, int32 width, int32 height);

// A size x size badge with its top-left corner at the point; nothing for a null target.
// Each glyph is made at the size of the first call and kept for the run; any thread may
// draw badges.
void DrawFlashBadge(PBitmap* target, PPoint at, bool on, int32 size);
void DrawMBadge(PBitmap* target, PPoint at, bool on, int32 size);
void DrawLockBadge(PBitmap* target, PPoint at, bool on, int32 size);
// State 0 off, 1 on, 2 on with the magnet turned a quarter.
void DrawMagnetBadge(PBitmap* target, PPoint at, int32 state, int32 size);
