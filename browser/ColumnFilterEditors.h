// The value editors of the date, rating and on/off filter rows: a date bound typed as
// "YYYY-MM-DD hh:mm:ss", a rating shown as stars, and the on/off check.
#pragma once

#include <functional>

#include "core/Types.h"

class UIElement;

// Writes the packed time into bound after each accepted edit, then calls changed; a text
// that is no date puts the bound's text back.
UIElement* NewDateBoundEditor(uint64* bound, std::function<void()> changed);
// A read-only row of rating stars.
UIElement* NewRatingDisplay(int32 rating);
// A check box that writes 1 or 0 into value, then calls changed.
UIElement* NewOnOffEditor(uint64* value, std::function<void()> changed);
