// The SVG module's services: thumbnails of SVG drawings for the folder caches, and their
// width, height and version for the file list.
#pragma once

#include <atomic>

#include "core/Types.h"

class MetadataValueList;
struct ExtractorOption;
struct MetadataValue;

// The options of "SVG Extractor" (static and writable): id 1, the thumbnail height (128 by
// default), then the end entry.
ExtractorOption* SVGExtractorOptions();

// The content function of "SVG Extractor": the drawing rasterised to the option's height
// (the width in proportion, rounded up; a drawing wider than four times the height is
// scaled to that width instead) over the checkerboard, as an 'RGB ' block. 0 with the block
// handed out; -1 when the file cannot be read, the drawing does not load or has no size, the
// height is not 1..8191, or memory is refused. It does not look at cancel.
int32 ExtractSVGContent(const char* path, void** content, uint32* size, const std::atomic<uint8>* cancel);

// The metadata function of "SVG Metadata Extractor": "Width", "Height", "Version" and
// "Format", read from the svg element's start tag. 0 with the values handed out; -1 when the
// file cannot be read; -3 when memory runs out.
int32 ExtractSVGMetadata(const char* path, MetadataValue** values, int32* count);

// The four values of a drawing's text (zero-terminated), from the attributes of its first
// svg element: the size in pixels as browsers and librsvg give it (absolute units at 96
// pixels per inch, rounded up; a size in percent, or a missing one, taken from the view box,
// a missing side in the view box's proportion to the given one; 0 where nothing tells), the
// element's version or "N/A", and "SVG".
void AddSVGMetadataValues(const char* text, MetadataValueList& values);
