// Moving 16-bit samples between interleaved and separate buffers, and saturating mixing.
// Byte counts are of the interleaved buffer; a trailing partial frame is ignored.
#pragma once

#include "core/Types.h"

void Deinterleave4x16(const int16* interleaved, int64 byteCount, int16* out0, int16* out1, int16* out2, int16* out3);
void Interleave4x16(int16* interleaved, int64 byteCount, const int16* in0, const int16* in1, const int16* in2,
    const int16* in3);
// Either output may be null and is then skipped.
void SplitStereo16(const int16* stereo, int64 byteCount, int16* left, int16* right);
void InterleaveStereo16(int16* stereo, int64 byteCount, const int16* left, const int16* right);

// destination[i] += source[i], limited to -32767..32767 (-32768 is never produced).
void MixAdd16(int16* destination, const int16* source, int64 count);
