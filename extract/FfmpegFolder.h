// The folder where the video extractors look up ffmpeg and ffprobe; the application sets
// it from "ffmpeg_location" at start-up and the Preferences page when it changes.
#pragma once

#include "core/PString.h"

// Both thread-safe.
PString FfmpegFolder();
void SetFfmpegFolder(const char* folder);
