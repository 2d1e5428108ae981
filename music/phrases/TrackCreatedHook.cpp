// New tracks of previews and exports need nothing more from the file manager.
#include "music/phrases/TrackCreatedHook.h"

void TrackCreatedHook(Song*, Track*, int32)
{
}
