// The snap grids and the note mode that every phrase editor of the program shares, read
// where an editor's own grid says "shared" (-1) or "default" (0).
#pragma once

#include "core/Types.h"

// Program-wide settings; they keep their initial values (256, 256, 64, 64 and note mode 3)
// for the life of the program, so any thread may read them.
int32 SharedPositionGrid();
int32 SharedSecondaryGrid();
int32 DefaultPositionGrid();
int32 DefaultSecondaryGrid();
// The note description kind new phrases and notes get.
int32 SharedNoteMode();
