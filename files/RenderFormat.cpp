// The format renderer hook and its default, which fills placeholders with the file's tags.
#include "files/RenderFormat.h"

#include <atomic>

#include "draw/RichText.h"
#include "files/FileCache.h"
#include "files/FileInfo.h"
#include "files/TextTemplate.h"

namespace {

std::atomic<RenderFormatFunction> sRenderFormat{nullptr};

// The tag of the name as display text; "N/A" or nothing for a file without it.
PString tagValue(const FileInfo& entry, const char* name, const FileHeaders::FileHeader* header, bool emptyForMissing)
{
    PString value;
    const FileCache::FileTagInfo* tag = entry.file_cache != nullptr ? entry.file_cache->FindTag(name) : nullptr;
    if (tag == nullptr)
        return PString(emptyForMissing ? "" : "N/A");
    tag->FormatValue(value, header, 0);
    return value;
}

PString renderWithTags(const char* format, const FileInfo& entry, const FileHeaders::FileHeader* header,
    bool emptyForMissing)
{
    // Tag values are literal: never expanded or evaluated, and escaped for rich text while
    // the format's own markup stays.
    const TextTemplate expander;
    const PString text = expander.ExpandWith(
        format,
        [&](const PString& name) {
            return TemplateValue::Literal(tagValue(entry, name.String(), header, emptyForMissing));
        },
        [](const PString& run) { return RichText::Escape(run.String()); });
    const bool oneLine = header != nullptr && (header->visualization & 0x40) != 0;
    return text.ReplaceAll("|", oneLine ? ", " : "\n");
}

} // namespace

void SetRenderFormatHook(RenderFormatFunction function)
{
    sRenderFormat.store(function);
}

PString RenderFormatString(const char* format, const FileInfo& entry, const FileHeaders::FileHeader* header,
    bool emptyForMissing)
{
    const RenderFormatFunction function = sRenderFormat.load();
    if (function != nullptr)
        return function(format, entry, header, emptyForMissing);
    return renderWithTags(format != nullptr ? format : "", entry, header, emptyForMissing);
}
