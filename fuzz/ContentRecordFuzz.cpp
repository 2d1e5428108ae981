// Fuzzes the previews of the Content column with any bytes as a "Content" tag's value
// (its 32-bit length, then the record): the audio, text and image views are made from it
// and drawn at a few sizes, the JPEG path included; nothing reads past the record and
// drawing stays inside the target bitmap.
#include <cstdint>
#include <cstring>
#include <vector>

#include "FuzzFonts.h"
#include "browser/UIAudioContents.h"
#include "browser/UIImageContents.h"
#include "browser/UITextContents.h"
#include "draw/PBitmap.h"

namespace {

// The record's own kind is kept; the first byte of the input picks a kind otherwise, so
// short inputs reach every reader.
ContentBytes recordOf(const uint8_t* data, size_t size)
{
    static const uint32 kKinds[] = {kContentSampleData, kContentPeakRms, kContentEnvelope, kContentUTF8,
        kContentRGB, kContentARGB, kContentJPEG};
    ContentBytes content(data, data + size);
    if (size > 0 && data[0] < std::size(kKinds) && size >= 4)
        std::memcpy(content.data(), &kKinds[data[0]], 4);
    return content;
}

void drawView(UIElement* view, PBitmap& target, PRect frame)
{
    view->SetFrame(frame);
    view->Draw(target, frame);
    view->HelpTextAt(PPoint(frame.left, frame.top));
    delete view;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 200000)
        return 0;
    FuzzFonts();
    const ContentBytes content = recordOf(data, size);
    // The record as a tag value on the heap with nothing after it.
    std::vector<uint8> tagValue(4 + content.size());
    const auto length = uint32(content.size());
    std::memcpy(tagValue.data(), &length, 4);
    if (!content.empty())
        std::memcpy(tagValue.data() + 4, content.data(), content.size());

    PBitmap target(PRect(0, 0, 320, 140), 4);
    for (const PRect frame : {PRect(0, 0, 1, 1), PRect(3, 2, 43, 18), PRect(10, 10, 310, 130)}) {
        drawView(new UIAudioContents(tagValue.data()), target, frame);
        drawView(new UITextContents(tagValue.data()), target, frame);
        drawView(new UIImageContents(tagValue.data()), target, frame);
    }
    return 0;
}
