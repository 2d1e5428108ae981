// The image module's services: thumbnails of image files for the folder caches, and their
// size, channels, format and EXIF values for the file list.
#pragma once

#include <atomic>

#include "core/Types.h"

struct ExtractorOption;
struct MetadataValue;

// The options of "Image Extractor" (static and writable; the settings page changes them):
// id 1, the thumbnail height (128 by default), then the end entry.
ExtractorOption* ImageExtractorOptions();

// The content function of "Image Extractor": an 'RGB ' thumbnail no taller than the option's
// height and no wider than four times it (only larger images are scaled), over the
// checkerboard when the image has an alpha channel. 0 with the block handed out; -1 when the
// file does not open or decode, holds more than 256 megapixels, the height is not 1..8191,
// memory is refused or cancel was set.
int32 ExtractImageContent(const char* path, void** content, uint32* size, const std::atomic<uint8>* cancel);

// The metadata function of "Image Metadata Extractor": "Width", "Height", "Channels",
// "Resolution", "Format", then for a JPEG with EXIF data the EXIF values. 0 with the values
// handed out; -1 when no reader recognises the file; -3 when memory runs out.
int32 ExtractImageMetadata(const char* path, MetadataValue** values, int32* count);
