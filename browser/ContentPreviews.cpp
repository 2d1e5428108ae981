// The makers of the preview views: each takes the block the table copied for it.
#include "browser/ContentPreviews.h"

#include <algorithm>
#include <mutex>

#include "browser/ContentViews.h"
#include "browser/UIAudioContents.h"
#include "browser/UIImageContents.h"
#include "browser/UIMIDIContents.h"
#include "browser/UITextContents.h"

namespace {

// Connects content format codes to the views that draw them. Each code is registered with a maker,
// which builds the view, and a height function, which works from the record without building one.
// The makers move the block into the view, so a source can serve one maker call and its block must
// not be used afterwards.
UIElement* makeTextView(ContentViewSource& source)
{
    return new UITextContents(std::move(source.block));
}

UIElement* makeAudioView(ContentViewSource& source)
{
    return new UIAudioContents(std::move(source.block));
}

UIElement* makeMIDIView(ContentViewSource& source)
{
    return new UIMIDIContents(std::move(source.block));
}

UIElement* makeImageView(ContentViewSource& source)
{
    return new UIImageContents(std::move(source.block));
}

// The views' largest heights, as their constructors set them.
float textHeight(const ContentBytes& record, bool whole)
{
    // A text's height depends on its full content, so a partial record answers -1 instead of a
    // height.
    return whole ? UITextContents::HeightOf(record) : -1;
}

float audioHeight(const ContentBytes&, bool)
{
    return UIAudioContents::kMaxHeight;
}

float midiHeight(const ContentBytes&, bool)
{
    return UIMIDIContents::kMaxHeight;
}

float imageHeight(const ContentBytes& record, bool)
{
    // Only the header is read, nothing is decoded. A record too short for a header has height 0,
    // which is raised to 1.
    return std::max(1.0f, float(ReadImageSize(record).height));
}

} // namespace

void RegisterContentPreviews()
{
    static std::once_flag once;
    // Callers arriving at the same time wait here until the table is filled.
    std::call_once(once, [] {
        for (const uint32 code : {kContentUTF8, kContentASCII})
            RegisterContentView(code, makeTextView, textHeight);
        for (const uint32 code : {kContentSampleData, kContentPeakRms, kContentEnvelope})
            RegisterContentView(code, makeAudioView, audioHeight);
        for (const uint32 code : {kContentRGB, kContentARGB, kContentJPEG})
            RegisterContentView(code, makeImageView, imageHeight);
        RegisterContentView(kContentMIDI, makeMIDIView, midiHeight);
    });
}
