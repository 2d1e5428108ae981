// SDL_image's SVG rasteriser reads past the end of a gradient that has a single colour stop,
// a valid drawing in which the gradient paints that one colour. Such drawings are handed to
// it with the lone stop written twice, which paints the same.
#pragma once

#include <string>
#include <string_view>

// The drawing with the stop of every one-stop gradient written twice, or an empty string when
// no gradient has a lone stop. Tags and stops are found the way the rasteriser's own reader
// finds them: a tag runs from '<' to the next '>', and a stop belongs to the last gradient
// before it.
std::string DoubleLoneGradientStops(std::string_view drawing);
