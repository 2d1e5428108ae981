// The note view as the MIDI preview sets it up, over songs of many tracks whose chords double
// each other's notes: the drawn pixels and the part bytes of every case against checksums
// taken from a drawing known to be right, so that any pixel or part byte that changes shows.
// A case whose drawing changes on purpose gets its new checksums only after its bitmap was
// looked at.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "draw/PBitmap.h"
#include "tests/phraseeditor/DrawingFixtures.h"
#include "tests/phraseeditor/PhraseEditorFixtures.h"

using namespace phrase_editor_testing;

namespace {

constexpr uint64 kPreviewOptions = 0x5800038008ull;
constexpr int32 kTicksPerChord = 480;

struct PreviewCase {
    const char* what;
    int32 tracks;
    int32 chords;
    float width;
    float height;
    int32 partsMode;
    bool secondSlot;
    uint64 pixelSum;
    uint64 partSum;
};

uint64 fnv(uint64 sum, uint8 byte)
{
    return (sum ^ byte) * 0x100000001B3ull;
}

// Track t plays chords of three notes whose fifth is the next track's root, so neighbouring
// tracks sound one note together; every fourth chord of odd tracks comes 60 ticks late and
// rings on, the loudness changes every eight chords, some notes are disabled or selected,
// track 2 is muted (drawn dimmed) and each track has its own colour.
struct PreviewSong {
    Song song;
    std::vector<Track*> tracks;
    std::unique_ptr<PhraseEditorElement2> editor;

    explicit PreviewSong(const PreviewCase& c)
    {
        SharedFonts();
        const int32 length = c.chords * kTicksPerChord;
        editor = std::make_unique<PhraseEditorElement2>(nullptr,
            kPreviewOptions | (c.secondSlot ? PhraseEditorElement2::kOptionSecondPartSlot : 0), 1);
        for (int32 t = 0; t < c.tracks; ++t) {
            Track* track = song.AddTrack(nullptr, false);
            track->SetColor(float(t * 40 % 360), 0.12f, 0.6f + 0.04f * float(t % 3), 1.0f);
            if (t == 2)
                track->SetMuteState(1);
            PhraseInstance* phrase = PlacePhrase(*track, 0, length);
            for (int32 chord = 0; chord < c.chords; ++chord) {
                const int16 root = int16(36 + (chord * 5 + t * 7) % 48);
                const bool late = t % 2 == 1 && chord % 4 == 0;
                const int32 start = chord * kTicksPerChord + (late ? 60 : 0);
                for (const int16 step : {0, 4, 7}) {
                    const int32 index = AddNote(phrase->workingNotes, start, kTicksPerChord + (late ? 200 : 0),
                        int16(root + step));
                    PhraseNoteEvent& event = phrase->workingNotes.events[index];
                    event.level = uint8(40 + (chord / 8 * 13 + step) % 88);
                    event.expr = float(event.level) / 127.0f;
                    if ((chord + t) % 29 == 0)
                        event.flags |= 0x1000000;
                    if ((chord + step) % 17 == 0)
                        event.flags |= NOTE_SELECTED;
                }
            }
            tracks.push_back(track);
            editor->AddTrack(track);
        }
        editor->SetFrame(PRect(0, 0, c.width, c.height));
        editor->SetNoteColorMode(11);
        editor->SetPhraseLabelMode(0);
        editor->SetTimeRange(0, length);
        editor->SetZoom(16.0f);
        editor->SetNoteAreaHeight(100.0f);
        editor->SetMinimumRows(12);
        editor->SetMaxRowHeight(24);
        editor->SetNoteRangeMargin(2);
        editor->SetPositionGrid(-1);
        editor->SetSecondaryGrid(-1);
        editor->FitNoteRangeToPhrases();
        editor->SetEventPartsMode(c.partsMode);
    }

    uint64 partSum() const
    {
        uint64 sum = 0xCBF29CE484222325ull;
        for (const Track* track : tracks) {
            for (const PhraseNoteEvent& event : track->GetPhrase(0)->workingNotes.events) {
                sum = fnv(sum, event.lanes[0]);
                sum = fnv(sum, event.lanes[1]);
            }
        }
        return sum;
    }
};

uint64 pixelSum(const PBitmap& bitmap)
{
    uint64 sum = 0xCBF29CE484222325ull;
    for (int32 y = 0; y < bitmap.height; ++y) {
        for (int32 x = 0; x < bitmap.width; ++x) {
            const uint32 pixel = bitmap.GetPixel(x, y);
            for (int32 shift = 0; shift < 32; shift += 8)
                sum = fnv(sum, uint8(pixel >> shift));
        }
    }
    return sum;
}

TEST(PreviewDrawing, ManyDoubledNotesDrawTheKnownPixels)
{
    const PreviewCase cases[] = {
        {"a whole song in a thin row", 8, 2100, 600, 36, 2, false, 0xAA2F409D731DC496ull, 0x73D1915537751D7Cull},
        {"a whole song in a file-list row", 8, 2100, 600, 60, 2, false, 0x87496CD483979999ull, 0x73D1915537751D7Cull},
        {"rows of three pixels", 8, 700, 600, 100, 2, false, 0x7DDAA873D8F0B204ull, 0x0EB862F312C64F45ull},
        {"rows of four pixels", 8, 700, 600, 130, 2, false, 0x857F7DD7E6735761ull, 0x0EB862F312C64F45ull},
        {"the second part slot", 8, 700, 600, 130, 2, true, 0x857F7DD7E6735761ull, 0x12A4C59409CCDF85ull},
        {"rows of five pixels", 6, 160, 800, 170, 2, false, 0x556923A07D8DA2AFull, 0xF002BB1B7733D044ull},
        {"rows of six pixels", 6, 160, 800, 200, 2, false, 0xE44C5DD3F5B637ADull, 0xF002BB1B7733D044ull},
        {"rows of eight pixels", 6, 160, 800, 260, 2, false, 0x2C0867833F551776ull, 0xF002BB1B7733D044ull},
        {"large notes with borders", 5, 40, 900, 500, 2, false, 0x9588F99ED6DC7C97ull, 0x6FA01035E95E824Cull},
        {"stacked sub-rows", 5, 40, 900, 500, 1, false, 0xE8B5168A43332E47ull, 0x6FA01035E95E824Cull},
    };
    for (const PreviewCase& c : cases) {
        SCOPED_TRACE(c.what);
        PreviewSong song(c);
        PBitmap bitmap(PRect(0, 0, c.width, c.height), 4);
        PBitmap::FillRect(bitmap, bitmap.Bounds(), 0, kPaper);
        song.editor->Draw(&bitmap);
        EXPECT_EQ(pixelSum(bitmap), c.pixelSum) << std::hex << "pixels 0x" << pixelSum(bitmap);
        EXPECT_EQ(song.partSum(), c.partSum) << std::hex << "parts 0x" << song.partSum();
    }
}

} // namespace
