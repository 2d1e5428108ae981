// The installed system clipboard.
#include "files/TextClipboard.h"

#include <atomic>

namespace {

std::atomic<TextClipboard*> gClipboard{nullptr};

} // namespace

void SetTextClipboard(TextClipboard* clipboard)
{
    gClipboard.store(clipboard);
}

void CopyTextToClipboard(const char* text)
{
    TextClipboard* clipboard = gClipboard.load();
    if (clipboard != nullptr && text != nullptr)
        clipboard->SetText(text);
}
