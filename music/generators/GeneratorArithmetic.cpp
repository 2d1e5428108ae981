// Draws, roundings and the note value of a position, shared by the generators.
#include "core/Saturate.h"
#include "music/generators/Generators.h"

// Does the generators' small arithmetic: random fills, rounding and the note value of a position.
void FillRandomRange(int32 count, float* values, float base, float span, rnd_context* random)
{
    for (int32 i = 0; i < count; i++)
        values[i] = float(base + span * RandomDouble(random));
}

int32 RoundProduct(int32 a, float x)
{
    // The product is formed in double: 3 times 0.5 gives 1.5, plus 0.5 makes 2.
    return TruncateToInt32(double(a) * double(x) + 0.5);
}

int32 GridLengthAtPosition(int32 position, bool strong)
{
    if (position % 256 == 0) {
        switch ((position / 256) % 4) {
        case 0: return 1024;
        case 2: return strong ? 1024 : 512;
        case 1: return strong ? 512 : 256;
        case 3: return 256;
        // Reached by negative beats: -256 gives -1.
        default: return 256;
        }
    }
    for (int32 grid = 128; grid >= 8; grid /= 2) {
        // Strong 320 fails 128, then 320 / 64 is 5, the second of four, giving 128.
        if (position % grid == 0)
            return strong && (position / grid) % 4 == 1 ? 2 * grid : grid;
    }
    return 0;
}
