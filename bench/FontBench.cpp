// Measuring and drawing 10,000 file names of mixed lengths, as a file list does when it
// fills a window, in names per second; beside it the same work straight on FreeType
// (load and render every glyph, no cache), the cost the glyph cache saves.
#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <random>
#include <string>
#include <vector>

#include "draw/FontManager.h"
#include "draw/PBitmap.h"
#include "draw/fonts/EmbeddedFonts.h"

namespace {

// The fixed seed gives each benchmark here the same 10,000 names, so their rates compare like with
// like.
std::vector<std::string> makeFileNames()
{
    static const char* const kWords[] = {"Kick", "Snare", "Hat", "Open", "Closed", "Pad", "Lead",
        "Bass", "Sub", "Loop", "Fill", "Vox", "Chop", "Riser", "Impact", "Perc", "Tom", "Crash",
        "Ride", "Clap", "Shaker", "Brush", "Take", "Dry", "Wet", "Über", "Café", "Ambience"};
    static const char* const kEndings[] = {".wav", ".aif", ".flac", ".mp3", ".mid", ".ogg"};
    std::mt19937 random(12);
    std::vector<std::string> names;
    for (int32 i = 0; i < 10000; ++i) {
        std::string name;
        // One to six words: a draw of 17 gives 17 % 6 = 5, so 6 words.
        const int32 words = 1 + int32(random() % 6);
        for (int32 w = 0; w < words; ++w) {
            if (w > 0)
                name += random() % 2 ? " " : "_";
            name += kWords[random() % (sizeof(kWords) / sizeof(kWords[0]))];
        }
        name += " " + std::to_string(random() % 140) + "bpm";
        // About one name in ten gets a three-byte non-ASCII character, so byte length and
        // character count differ.
        if (random() % 10 == 0)
            name += " \xE2\x99\xAF";
        // The 6 is the length of kEndings written out, unlike the computed count for kWords;
        // change both together.
        name += kEndings[random() % 6];
        names.push_back(name);
    }
    return names;
}

struct FontSetup {
    FontManager manager;
    PFont* font;
    FontSetup()
    {
        manager.LoadBuiltinFont();
        manager.RegisterFont("system", "Roboto");
        font = manager.DefaultFont();
    }
    // The destructor body runs before the members are destroyed, so the font is released while its
    // manager still exists.
    ~FontSetup() { font->Release(); }
};

void BM_MeasureFileNames(benchmark::State& state)
{
    const auto names = makeFileNames();
    // Built outside the timed loop and kept across iterations, so loading the font is not
    // measured.
    FontSetup setup;
    for (auto _ : state) {
        float total = 0;
        for (const std::string& name : names) {
            float width = 0;
            setup.manager.MeasureText(name.c_str(), int32(name.size()), setup.font, &width, nullptr);
            total += width;
        }
        benchmark::DoNotOptimize(total);
    }
    // The library multiplies the count by the iterations and divides by the time: 10,000 names in
    // 5 ms per iteration reads as 2,000,000 names/s.
    state.counters["names/s"] = benchmark::Counter(double(names.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MeasureFileNames)->Unit(benchmark::kMillisecond);

void BM_DrawFileNames(benchmark::State& state)
{
    const auto names = makeFileNames();
    FontSetup setup;
    // One row-sized bitmap serves every name; it is not cleared in between, so the names land on
    // top of each other and clearing costs nothing here.
    PBitmap bitmap(PRect(0, 0, 600, 20), 4);
    for (auto _ : state) {
        // Taken once around the whole batch, not per name, and paired with UnlockFaces in each
        // iteration.
        setup.manager.LockFaces();
        for (const std::string& name : names)
            setup.manager.DrawText(name.c_str(), int32(name.size()), setup.font, 600, 20, 0xFF000000,
                &bitmap, 2, 2);
        setup.manager.UnlockFaces();
        benchmark::DoNotOptimize(bitmap.pixels[0]);
    }
    state.counters["names/s"] = benchmark::Counter(double(names.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_DrawFileNames)->Unit(benchmark::kMillisecond);

// The peer: FreeType alone, loading and rendering each glyph every time.
void BM_FreeTypeRenderFileNames(benchmark::State& state)
{
    const auto names = makeFileNames();
    FT_Library library;
    FT_Init_FreeType(&library);
    const EmbeddedFontData data = EmbeddedFontFile(EmbeddedFace::RobotoRegular);
    FT_Face face;
    // FreeType does not copy the font's bytes, so they must stay valid until FT_Done_Face.
    FT_New_Memory_Face(library, data.bytes, FT_Long(data.size), 0, &face);
    // Sizes are in 1/64 point: 12 * 64 is 12 points, which at 72 dpi is 12 pixels. The width of 0
    // means the same as the height.
    FT_Set_Char_Size(face, 0, 12 * 64, 72, 72);
    for (auto _ : state) {
        long total = 0;
        for (const std::string& name : names) {
            for (unsigned char c : name) {
                // A glyph that fails to load is not rendered and adds nothing to the total.
                if (FT_Load_Glyph(face, FT_Get_Char_Index(face, c), 0) == 0
                    && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0)
                    total += face->glyph->advance.x;
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["names/s"] = benchmark::Counter(double(names.size()), benchmark::Counter::kIsIterationInvariantRate);
    // The face goes first, since closing the library would destroy it too.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}
BENCHMARK(BM_FreeTypeRenderFileNames)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
