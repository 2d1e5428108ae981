// The shared grid and note-mode settings of the phrase editors.
#include "phraseeditor/PhraseEditorSettings.h"

namespace {

// Hands out five constants through plain functions, so callers depend on the functions alone and a
// changed value means recompiling just these definitions, not the editors that include the header.
constinit const int32 sSharedPositionGrid = 256;
constinit const int32 sSharedSecondaryGrid = 256;
constinit const int32 sDefaultPositionGrid = 64;
constinit const int32 sDefaultSecondaryGrid = 64;
constinit const int32 sSharedNoteMode = 3;

} // namespace

int32 SharedPositionGrid()
{
    return sSharedPositionGrid;
}

int32 SharedSecondaryGrid()
{
    return sSharedSecondaryGrid;
}

int32 DefaultPositionGrid()
{
    return sDefaultPositionGrid;
}

int32 DefaultSecondaryGrid()
{
    return sDefaultSecondaryGrid;
}

int32 SharedNoteMode()
{
    return sSharedNoteMode;
}
