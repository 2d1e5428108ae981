// The rows of one extractor on the Extractors page: a header row and, under it, the
// description, the file masks, one row per option and the default information template.
#pragma once

class ContentCache;
class UIList;
struct PlimoExtractorInfo;

// The masks' edits go to the cache, which keeps the texts; labels take labelWidth.
void AddExtractorRows(UIList* list, ContentCache* cache, PlimoExtractorInfo* extractor, float labelWidth);
