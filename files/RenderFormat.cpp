// The format renderer hook and its default, which fills placeholders with the file's tags.
#include "files/RenderFormat.h"

#include <atomic>

#include "draw/RichText.h"
#include "files/FileCache.h"
#include "files/FileInfo.h"
#include "files/TextTemplate.h"

namespace {

std::atomic<RenderFormatFunction> sRenderFormat{nullptr};

PString renderWithTags(const char* format, const FileInfo& entry, const FileHeaders::FileHeader* header,
    bool emptyForMissing)
{
    return ExpandFormatString(format, header, [&](const PString& name) {
        return FormatTagPlaceholder(entry, name.String(), header, emptyForMissing);
    });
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
    return renderWithTags(format, entry, header, emptyForMissing);
}

PString ExpandFormatString(const char* format, const FileHeaders::FileHeader* header,
    const PlaceholderValueFunction& valueOf)
{
    // The format's own markup stays; only the values are escaped.
    const TextTemplate expander;
    const PString text = expander.ExpandWith(
        format != nullptr ? format : "",
        [&](const PString& name) { return TemplateValue::Literal(valueOf(name)); },
        [](const PString& run) { return RichText::Escape(run.String()); });
    const bool oneLine = header != nullptr && (header->visualization & 0x40) != 0;
    return text.ReplaceAll("|", oneLine ? ", " : "\n");
}

PString FormatTagPlaceholder(const FileInfo& entry, const char* name, const FileHeaders::FileHeader* header,
    bool emptyForMissing)
{
    PString value;
    const FileCache::FileTagInfo* tag = entry.file_cache != nullptr ? entry.file_cache->FindTag(name) : nullptr;
    if (tag == nullptr)
        return PString(emptyForMissing ? "" : "N/A");
    tag->FormatValue(value, header, 0);
    return value;
}
