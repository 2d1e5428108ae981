// Track: the tick range the track must render again.
#include "music/song/track/Track.h"

void Track::InvalidateRange(int32 fromTick, int32 toTick, bool fullRebuildWanted)
{
    if (dirty && fromTick >= dirtyFrom && toTick <= dirtyTo)
        return;
    // An earlier request for a full rebuild counts only while the track is still dirty. This must
    // precede WidenDirtyRange, which sets dirty.
    fullRebuild = (dirty && fullRebuild) || fullRebuildWanted;
    WidenDirtyRange(fromTick, toTick);
}

void Track::WidenDirtyRange(int32 fromTick, int32 toTick)
{
    if (!dirty) {
        dirty = true;
        dirtyFrom = fromTick;
        dirtyTo = toTick;
        return;
    }
    // One enclosing range is kept, gaps included: 100–200 and 400–500 become 100–500.
    if (fromTick < dirtyFrom)
        dirtyFrom = fromTick;
    if (toTick > dirtyTo)
        dirtyTo = toTick;
}
