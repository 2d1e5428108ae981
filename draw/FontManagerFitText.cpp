// FontManager::FitText: the font size at which a rich text just fits a box.
#include "draw/FontManager.h"

#include "draw/RichText.h"

namespace {

constexpr float kLargestFitSize = 200;
constexpr float kSmallestFitSize = 4;
// Measurements equal to the first that are taken before giving up: a name that fixes the
// size ("system+2") never changes it.
constexpr int32 kStalledSteps = 4;

} // namespace

PFont* FontManager::FitText(RichText& text, float maxWidth, float maxHeight)
{
    PFont* start = text.Font();
    if (start == nullptr)
        return nullptr;
    int32 firstWidth = 0;
    int32 firstHeight = 0;
    text.Measure(&firstWidth, &firstHeight);
    const PString name = start->Name();
    const uint32 style = start->Style();
    const int32 rotation = start->Rotation();

    // A negative size is a pixel extent: growing goes from -12 to -13.
    auto step = [&](int32 direction) {
        const float size = text.Font()->Size();
        PFont* next = GetFont(name.String(), style, size < 0 ? size - float(direction)
                                                             : size + float(direction), rotation);
        if (next == nullptr)
            return false;
        text.SetFont(next);
        next->Release();
        return true;
    };
    int32 stall = kStalledSteps;
    // True when the measurement after a step says to stop.
    auto stalled = [&](int32 width, int32 height) {
        return width == firstWidth && height == firstHeight && --stall < 0;
    };

    if (float(firstHeight) < maxHeight && float(firstWidth) < maxWidth) {
        PFont* remembered = nullptr;
        while (float(text.Height()) < maxHeight) {
            const float size = text.Font()->Size();
            if (size > kLargestFitSize || size < -kLargestFitSize)
                break;
            PFont* before = text.Font()->Retain();
            if (!step(1)) {
                before->Release();
                break;
            }
            if (remembered != nullptr)
                remembered->Release();
            remembered = before;
            int32 width = 0;
            int32 height = 0;
            text.Measure(&width, &height);
            if (stalled(width, height) || float(width) >= maxWidth)
                break;
        }
        // The last step went too far (or changed nothing): undo it.
        if (remembered != nullptr) {
            text.SetFont(remembered);
            remembered->Release();
        }
    } else {
        int32 width = firstWidth;
        int32 height = firstHeight;
        while (float(width) > maxWidth || float(height) > maxHeight) {
            const float size = text.Font()->Size();
            if ((size >= 0 && size < kSmallestFitSize) || (size < 0 && size > -kSmallestFitSize))
                break;
            if (!step(-1))
                break;
            text.Measure(&width, &height);
            if (stalled(width, height))
                break;
        }
    }
    return text.Font()->Retain();
}
