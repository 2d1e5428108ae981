// The length of a FLAC stream whose STREAMINFO does not give it: a streaming encoder writes
// the header before it knows the total and leaves it 0.
#pragma once

#include "core/Types.h"

// The sample frames of the FLAC file (a UTF-8 path), counted frame header by frame header
// without decoding the samples; -1 when the file is not a FLAC stream libFLAC can read.
// A damaged frame ends the count where the decoder gives up.
int64 CountFLACFrames(const char* path);
