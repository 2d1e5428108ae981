// The makers of the preview views: each takes the block the table copied for it.
#include "browser/ContentPreviews.h"

#include <mutex>

#include "browser/ContentViews.h"
#include "browser/UIAudioContents.h"
#include "browser/UIImageContents.h"
#include "browser/UIMIDIContents.h"
#include "browser/UITextContents.h"

namespace {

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

} // namespace

void RegisterContentPreviews()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (const uint32 code : {kContentUTF8, kContentASCII})
            RegisterContentView(code, makeTextView);
        for (const uint32 code : {kContentSampleData, kContentPeakRms, kContentEnvelope})
            RegisterContentView(code, makeAudioView);
        for (const uint32 code : {kContentRGB, kContentARGB, kContentJPEG})
            RegisterContentView(code, makeImageView);
        RegisterContentView(kContentMIDI, makeMIDIView);
    });
}
