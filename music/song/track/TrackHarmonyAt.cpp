// Track: the scale and chord at a tick for callers that need one even in an empty song.
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"

namespace {

// Built once and never written again: the render thread and the window's thread read them at
// once.
const Scale& defaultScale()
{
    static const Scale scale = [] {
        Scale major;
        major.SetMajor();
        return major;
    }();
    return scale;
}

const BasicChord& defaultChord()
{
    static const BasicChord chord = [] {
        BasicChord major;
        major.SetNotes("Major", 0, 4, 7, 255, 255, 255, 255);
        return major;
    }();
    return chord;
}

} // namespace

const Scale* Track::GetScaleAt(int32 tick, bool noDefault) const
{
    SongFragment* fragment = song != nullptr ? song->FragmentAtClamped(tick, -1) : nullptr;
    const Scale* scale = fragment != nullptr ? fragment->GetScale() : nullptr;
    if (scale != nullptr || noDefault)
        return scale;
    return &defaultScale();
}

const BasicChord* Track::GetChordAt(int32 tick, bool noDefault) const
{
    SongFragment* fragment = song != nullptr ? song->FragmentAtClamped(tick, -1) : nullptr;
    const BasicChord* chord = fragment != nullptr ? fragment->GetChord() : nullptr;
    if (chord != nullptr || noDefault)
        return chord;
    return &defaultChord();
}
