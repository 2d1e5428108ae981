// Notification panels: the centred, fading panels of error and info messages.
#pragma once

#include "core/Types.h"

class UIRoundedBackground;

// The panel, sized and laid out, with its main label as user data and the second label
// (only with a second text) as second user data. A fill of 0 is "Info message
// background", radius and margin 0 take sizes relative to the UI size. displayTime gets
// how long the panel stays in microseconds: 3 s for up to 100 bytes of text, else 6 s.
UIRoundedBackground* PrepareNotificationPanel(uint32 fillColor, int32 cornerRadius,
    int32 margin, const char* text, float textSize, uint32 textColor, const char* secondText,
    float secondSize, uint32 secondColor, int64* displayTime);
