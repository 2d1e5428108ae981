// The blend kernels over a 1920 x 1080 frame, beside pixman's OVER operator on the same
// frame. Alphas are random so that neither side's opaque or transparent shortcuts decide
// the result. Compare pixels per second of matching pairs:
//   BlendPixelSpan <-> PixmanOverImage, BlendColorSpan <-> PixmanOverSolid,
//   BlendColorMaskSpan <-> PixmanOverSolidThroughMask.
#include <random>
#include <vector>

#include <benchmark/benchmark.h>
#include <pixman.h>

#include "draw/PixelKernels.h"
#include "draw/PixelRows.h"

namespace {

// Every benchmark goes through overFrame, which fetches one lazily built, process-wide frame, runs
// a callable on it once per iteration and then reports throughput. The kernels read the
// straight-alpha source, while pixman reads a premultiplied copy through images that wrap the same
// vectors. Both sides write to one target that is never reset, so each iteration blends onto what
// the previous one left.
constexpr int32 kWidth = 1920;
constexpr int32 kHeight = 1080;
constexpr int32 kPixels = kWidth * kHeight;

struct Frame {
    std::vector<uint32> source;        // straight alpha
    std::vector<uint32> premultiplied; // the same pixels for pixman
    std::vector<uint32> target;
    std::vector<uint8> coverage;

    Frame() : source(kPixels), premultiplied(kPixels), target(kPixels), coverage(kPixels)
    {
        // The fixed seed gives the same pixels in every run, so timings of separate runs compare
        // like with like.
        std::mt19937 random(1920);
        for (int32 i = 0; i < kPixels; ++i) {
            uint32 p = random();
            source[size_t(i)] = p;
            uint32 a = p >> 24;
            // OVER in pixman expects colour channels already multiplied by alpha. The integer
            // division truncates: 0x80FF8040 becomes 0x80804020, since 255 * 128 / 255 = 128, 128
            // * 128 / 255 = 64 and 64 * 128 / 255 = 32.
            uint32 r = ((p >> 16) & 0xFF) * a / 255, g = ((p >> 8) & 0xFF) * a / 255;
            uint32 b = (p & 0xFF) * a / 255;
            premultiplied[size_t(i)] = a << 24 | r << 16 | g << 8 | b;
            // The target starts fully opaque; only its colour bits are random.
            target[size_t(i)] = random() | 0xFF000000;
            coverage[size_t(i)] = uint8(random());
        }
    }
};

Frame& frame()
{
    // Built on the first call. The vectors are never resized afterwards, so pointers taken from
    // them stay valid until the process exits.
    static Frame f;
    return f;
}

void countPixels(benchmark::State& state)
{
    // The product needs 64 bits: at 2,073,600 pixels a frame, 1,036 iterations already exceed the
    // int32 range.
    state.SetItemsProcessed(int64_t(state.iterations()) * kPixels);
    // Counts four bytes a pixel of one 32-bit buffer, leaving out source and mask reads.
    state.SetBytesProcessed(int64_t(state.iterations()) * kPixels * 4);
}

// Runs the kernel over the whole frame once per iteration.
template <typename Kernel>
void overFrame(benchmark::State& state, Kernel kernel)
{
    // Fetched before the loop, so filling the frame is never timed.
    Frame& f = frame();
    for (auto _ : state) {
        kernel(f);
        // Makes the compiler treat the written pixels as observed, so it cannot drop the blend as
        // unused work.
        benchmark::ClobberMemory();
    }
    countPixels(state);
}

void BlendPixelSpanFrame(benchmark::State& state)
{
    overFrame(state, [](Frame& f) { BlendPixelSpan(f.source.data(), f.target.data(), kPixels); });
}

void BlendPixelRowsByRow(benchmark::State& state)
{
    // Row by row, as a blit into a wider window bitmap walks it.
    overFrame(state, [](Frame& f) {
        BlendPixelRows(true, 255, reinterpret_cast<const uint8*>(f.source.data()), kWidth * 4,
                       kWidth - 1, kHeight, reinterpret_cast<uint8*>(f.target.data()),
                       kWidth * 4, kWidth, kHeight);
    });
}

void BlendPixelSpanOpacityFrame(benchmark::State& state)
{
    overFrame(state, [](Frame& f) {
        BlendPixelSpanOpacity(f.source.data(), f.target.data(), kPixels, 128);
    });
}

void BlendPixelSpanPortableFrame(benchmark::State& state)
{
    overFrame(state, [](Frame& f) {
        BlendPixelSpanPortable(f.source.data(), f.target.data(), kPixels);
    });
}

void BlendPixelsScalarFrame(benchmark::State& state)
{
    overFrame(state,
              [](Frame& f) { BlendPixelsScalar(f.source.data(), f.target.data(), kPixels); });
}

void BlendColorSpanFrame(benchmark::State& state)
{
    // The same colour as PixmanOverSolid, but with straight alpha; at alpha 0x80 it is neither
    // opaque nor transparent.
    overFrame(state, [](Frame& f) { BlendColorSpan(f.target.data(), kPixels, 0x80FF8040); });
}

void BlendColorMaskSpanFrame(benchmark::State& state)
{
    overFrame(state, [](Frame& f) {
        BlendColorMaskSpan(f.coverage.data(), f.target.data(), kPixels, 0xFFFF8040);
    });
}

pixman_image_t* wrap(pixman_format_code_t format, void* pixels, int stride)
{
    // The image refers to the caller's pixels without copying or owning them; the stride is in
    // bytes.
    return pixman_image_create_bits(format, kWidth, kHeight, static_cast<uint32_t*>(pixels),
                                    stride);
}

// pixman's OVER of source (through mask, when given) onto the frame; takes both images.
void pixmanOver(benchmark::State& state, pixman_image_t* source, pixman_image_t* mask)
{
    pixman_image_t* target = wrap(PIXMAN_a8r8g8b8, frame().target.data(), kWidth * 4);
    overFrame(state, [&](Frame&) {
        pixman_image_composite32(PIXMAN_OP_OVER, source, mask, target, 0, 0, 0, 0, 0, 0, kWidth,
                                 kHeight);
    });
    // Released only after the loop, because every iteration reuses the same images. This frees the
    // wrappers and leaves the frame's vectors intact.
    pixman_image_unref(source);
    if (mask)
        pixman_image_unref(mask);
    pixman_image_unref(target);
}

void PixmanOverImage(benchmark::State& state)
{
    pixmanOver(state, wrap(PIXMAN_a8r8g8b8, frame().premultiplied.data(), kWidth * 4), nullptr);
}

void PixmanOverSolid(benchmark::State& state)
{
    // 0x80FF8040 premultiplied, in pixman's 16-bit channels.
    pixman_color_t color = {0x8080, 0x4040, 0x2020, 0x8080};
    pixmanOver(state, pixman_image_create_solid_fill(&color), nullptr);
}

void PixmanOverSolidThroughMask(benchmark::State& state)
{
    // With full alpha, premultiplying changes nothing, so these are the channels of 0xFFFF8040
    // with each byte doubled, 0x80 becoming 0x8080.
    pixman_color_t opaque = {0xFFFF, 0x8080, 0x4040, 0xFFFF};
    pixmanOver(state, pixman_image_create_solid_fill(&opaque),
               wrap(PIXMAN_a8, frame().coverage.data(), kWidth));
}

} // namespace

BENCHMARK(BlendPixelSpanFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BlendPixelRowsByRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BlendPixelSpanOpacityFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BlendPixelSpanPortableFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BlendPixelsScalarFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(PixmanOverImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BlendColorSpanFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(PixmanOverSolid)->Unit(benchmark::kMillisecond);
BENCHMARK(BlendColorMaskSpanFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(PixmanOverSolidThroughMask)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
