// The extractor modules' record arrays, which the content cache collects at start in the
// order audio, image, MIDI, SVG, text, video. Each array is static and writable (the cache
// changes masks and option values) and ends with a record whose fields are all zero.
#pragma once

struct PlimoExtractorInfo;

// "Audio Extractor", "Audio Metadata Extractor", "MP3 Metadata Writer".
PlimoExtractorInfo* GetAudioExtractorInfo();
// "Image Extractor", "Image Metadata Extractor".
PlimoExtractorInfo* GetImageExtractorInfo();
// "MIDI Extractor", "MIDI Metadata Extractor".
PlimoExtractorInfo* GetMIDIExtractorInfo();
// "SVG Extractor", "SVG Metadata Extractor".
PlimoExtractorInfo* GetSVGExtractorInfo();
// "Text Extractor", "Text Metadata Extractor".
PlimoExtractorInfo* GetTextExtractorInfo();
// "Video Extractor", "Video Metadata Extractor".
PlimoExtractorInfo* GetVideoExtractorInfo();
