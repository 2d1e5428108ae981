// Track: the name and the name as shown, a template expanded with the channel.
#include "music/song/track/Track.h"

#include "music/notes/TextVariables.h"

namespace {

PString presetText(int32 channel)
{
    if (channel <= 15)
        return PString::Format("Channel %d", channel + 1);
    return PString::Format("Ch %d (Bus %d Ch %d)", channel + 1, channel / 16 + 1, channel % 16 + 1);
}

} // namespace

void Track::SetName(const char* text)
{
    name.SetTo(text);
    displayName = "";
}

PString32* Track::GetChannelName()
{
    if (name.HasChar('{')) {
        // Each thread expands with its own table: the preview and the player name tracks at
        // once.
        TextVariables& variables = GlobalTextVariables();
        const int32 shownChannel = GetChannel();
        variables.Set("ch", PString::Format("%d", shownChannel + 1).String());
        variables.Set("preset", presetText(shownChannel).String());
        PString expanded;
        variables.Expand(name.String(), expanded);
        displayName = expanded;
        if (ghostOf != nullptr)
            displayName = PString::Format("['ghst'] %s", expanded.String());
        return &displayName;
    }
    if (ghostOf != nullptr) {
        displayName = PString::Format("['ghst'] %s", name.String());
        return &displayName;
    }
    return &name;
}
