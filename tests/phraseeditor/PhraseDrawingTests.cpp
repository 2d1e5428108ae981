// One phrase on a memory bitmap: nothing for a phrase of length 0, dimmed phrases, the
// title height, the label texts (ghosts, transposition, names from files), the history
// navigator, the caption's bracket and the block of notes that all lie too low.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "draw/PBitmap.h"
#include "draw/RichText.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorDrawing.h"
#include "tests/phraseeditor/DrawingFixtures.h"
#include "tests/phraseeditor/PhraseEditorFixtures.h"

using namespace phrase_editor_testing;
namespace options = phrase_editor_options;

namespace {

using Editor = PhraseEditorElement2;

// A song with one track showing one phrase with a note of 60 from 256 to 512; the frame
// holds the 24 rows of 48 to 71 at the row height.
struct TrackCanvas {
    Song song;
    Track* track = song.AddTrack(nullptr, false);
    DrawingEditor canvas;
    PhraseInstance* phrase = PlacePhrase(*track, 0, 1024);

    explicit TrackCanvas(uint64 options, float rowHeight = 4, float height = 0)
        : canvas(options, 1, 300, height > 0 ? height : 24 * rowHeight, rowHeight)
    {
        AddNote(phrase->workingNotes, 256, 256, 60);
        phrase->def.name.SetTo("Lead");
        canvas.editor->AddTrack(track);
        canvas.editor->SetPhraseLabelMode(1);
    }
    void drawPhrase() { canvas.editor->DrawPhrase(canvas.bitmap.get(), phrase); }
    std::string label() const
    {
        return canvas.editor->labelText != nullptr ? canvas.editor->labelText->Text() : std::string("(none)");
    }
};

TEST(PhraseDrawing, APhraseOfLengthZeroDrawsNothing)
{
    TrackCanvas t(options::kFramed);
    t.phrase->SetLength(0);
    t.drawPhrase();
    EXPECT_EQ(t.canvas.inked(PRect(0, 0, 300, 96)), 0);
}

TEST(PhraseDrawing, DimmedPhrasesHaveNoFrameOrTitleAndGreyNotes)
{
    for (const int32 dimming : {0, 1, 2}) {
        SCOPED_TRACE(dimming);
        TrackCanvas t(options::kFramed, 4, 120);
        if (dimming == 1)
            t.track->SetMuteState(1);
        if (dimming == 2)
            t.song.greyed = 1;
        t.drawPhrase();
        // The block of note 60 spans y 68 to 72 (row 60 of a 120-pixel frame).
        const bool dimmed = dimming != 0;
        EXPECT_EQ(t.canvas.inked(PRect(20, 68 - 12, 60, 67)) > 0, !dimmed) << "frame and title band";
        EXPECT_EQ(t.canvas.editor->labelText == nullptr, dimmed);
        const PhraseNoteEvent& note = t.phrase->workingNotes.events[0];
        const uint32 grey = t.canvas.editor->GetNoteColor(0xFFBBBBBB, t.phrase, note, nullptr);
        EXPECT_EQ(t.canvas.at(20, 70) == grey, dimmed);
    }
}

TEST(PhraseDrawing, TitlesNeedAFrame48PixelsHigh)
{
    for (const float height : {47.0f, 48.0f}) {
        SCOPED_TRACE(height);
        TrackCanvas t(options::kFramed, 2, height);
        t.drawPhrase();
        EXPECT_EQ(t.label(), height >= 48 ? "Lead" : "(none)");
    }
}

TEST(PhraseDrawing, LabelTexts)
{
    struct Case {
        const char* what;
        bool ghost;
        bool audio;
        uint32 flags;
        int32 amount;
        int32 mode;
        const char* label;
    };
    const Case cases[] = {
        {"plain", false, false, 0, 0, 0, "Lead"},
        {"a ghost starts with the ghost icon", true, false, 0, 0, 0, "['ghst'] Lead"},
        {"a ghost of an audio phrase shows its root's name", true, true, 0, 0, 0, "Loop.wav"},
        {"transposed, amount and mode", false, false, 0x8, 3, 2, "Lead (Transposed)"},
        {"transposed without amount", false, false, 0x8, 0, 2, "Lead"},
        {"transposed without mode", false, false, 0x8, 3, 0, "Lead"},
        {"an amount without the flag", false, false, 0, 3, 2, "Lead"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrackCanvas t(options::kFramed, 4, 120);
        PhraseInstance* root = PlacePhrase(*t.track, 2048, 1024);
        root->def.name.SetTo("Loop.wav");
        if (c.ghost)
            t.phrase->ghostOf = root;
        if (c.audio) {
            root->def.flags |= 0x20000;
            t.phrase->def.flags |= 0x20000;
        }
        t.phrase->def.flags |= c.flags;
        t.phrase->transposeAmount = c.amount;
        t.phrase->transposeMode = c.mode;
        t.drawPhrase();
        EXPECT_EQ(t.label(), c.label);
    }
}

// Track and phrase names come from files: they are shown as text, never read as markup.
TEST(PhraseDrawing, NamesFromFilesAreShownAsText)
{
    const std::string longName(500, 'n');
    struct Case {
        const char* trackName;
        const char* phraseName;
        std::string label;
    };
    const Case cases[] = {
        {"[b]x", "", "[[]b]x"},
        {"Bass", "[m]riff", "Bass:[[]m]riff"},
        {longName.c_str(), "", longName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trackName);
        TrackCanvas t(options::kFramed | options::kChannelNameLabels, 4, 120);
        t.track->SetName(c.trackName);
        t.phrase->def.name.SetTo(c.phraseName);
        t.drawPhrase();
        EXPECT_EQ(t.label(), c.label);
        // As drawn: plain text runs, no bold or other style taken from the name.
        RichText* label = t.canvas.editor->labelText.get();
        int32 width = 0;
        int32 height = 0;
        label->Measure(&width, &height);
        ASSERT_GT(label->Runs().Count(), 0);
        for (const TextRun& run : label->Runs()) {
            EXPECT_EQ(run.style, 0);
            EXPECT_EQ(run.kind, RUN_TEXT);
        }
    }
    // A ghost track's mark stays an icon; its name is escaped.
    TrackCanvas t(options::kFramed | options::kChannelNameLabels, 4, 120);
    Track* source = t.song.AddTrack(nullptr, false);
    t.track->ghostOf = source;
    t.track->SetName("[i]echo");
    t.phrase->def.name.SetTo("");
    t.drawPhrase();
    EXPECT_EQ(t.label(), "['ghst'] [[]i]echo");
}

TEST(PhraseDrawing, AnEmptyHistoryReadsOneOfOne)
{
    const int32 saved = Editor::showHistoryNavigator;
    Editor::showHistoryNavigator = 1;
    TrackCanvas t(options::kFramed, 4, 120);
    t.canvas.editor->SetPhraseLabelMode(0);
    t.phrase->def.flags |= 0x100;
    t.phrase->def.rhythmGenerator = std::make_unique<PhraseController>();
    t.drawPhrase();
    Editor::showHistoryNavigator = saved;
    EXPECT_EQ(t.label(), "1/1");
    EXPECT_GT(t.phrase->navigatorWidth, 0);
    // The red forward arrow at the block's right end, the dimmed back arrow left of the
    // counter: the same pixels as those icons blended alone onto a framed copy.
    Editor* editor = t.canvas.editor.get();
    const PRect block = editor->GetPhraseRect(t.phrase);
    const PBitmap* forward = editor->arrowIcons[5];
    const PBitmap* back = editor->arrowIcons[2];
    const float w = float(forward->Width());
    const float h = float(forward->Height());
    const float right = std::round(block.right);
    const float counterLeft = right - t.phrase->navigatorWidth;
    TrackCanvas expected(options::kFramed, 4, 120);
    expected.canvas.editor->SetPhraseLabelMode(0);
    expected.drawPhrase();
    PBitmap::BlitAlpha(*expected.canvas.bitmap, *forward, PRect(right - w, block.top - h, right, block.top), 1);
    PBitmap::BlitAlpha(*expected.canvas.bitmap, *back,
        PRect(counterLeft - w, block.top - h, counterLeft, block.top - h + w), 1);
    for (int32 y = int32(block.top - h); y < int32(block.top); ++y) {
        for (int32 x = int32(right - w); x < int32(right); ++x)
            ASSERT_EQ(t.canvas.at(float(x), float(y)), expected.canvas.at(float(x), float(y))) << x << "," << y;
        for (int32 x = int32(counterLeft - w); x < int32(counterLeft); ++x)
            ASSERT_EQ(t.canvas.at(float(x), float(y)), expected.canvas.at(float(x), float(y))) << x << "," << y;
    }
}

TEST(PhraseDrawing, ACaptionWiderThanThePhraseHasNoRightBracket)
{
    for (const int32 length : {64, 4096}) {
        SCOPED_TRACE(length);
        TrackCanvas t(options::kFramed, 4, 120);
        t.canvas.editor->SetTimeRange(0, 4096);
        t.canvas.editor->SetPhraseLabelMode(0);
        t.phrase->SetLength(length);
        t.phrase->useOwnChord = 1;
        t.drawPhrase();
        Editor* editor = t.canvas.editor.get();
        const PRect block = editor->GetPhraseRect(t.phrase);
        int32 ascent = 0;
        editor->labelText->Font()->GetHeight(&ascent, nullptr, nullptr);
        const float right = std::round(block.right);
        const float y = block.top - float(ascent);
        const uint32 color = Token(0x0E0000);
        EXPECT_EQ(t.canvas.at(block.left, y - 1), color) << "the left bracket";
        EXPECT_EQ(t.canvas.at(right - 1, y - 1) == color, length == 4096) << "the right bracket";
    }
}

TEST(PhraseDrawing, NotesAllBelowTheLowestGiveAnInvertedBlock)
{
    TrackCanvas t(0, 4, 120);
    t.phrase->workingNotes.events[0].note_rendered = -65;
    const PRect block = t.canvas.editor->GetPhraseRect(t.phrase);
    EXPECT_GT(block.top, block.bottom);
    t.phrase->workingNotes.events[0].note_rendered = -64;
    EXPECT_LT(t.canvas.editor->GetPhraseRect(t.phrase).top, t.canvas.editor->GetPhraseRect(t.phrase).bottom);
}

} // namespace

namespace {

// The waveform of an audio phrase: quiet peaks over its first half beat, loud ones after.
struct AudioCanvas {
    Song song;
    Track* track = song.AddTrack(nullptr, false);
    DrawingEditor canvas{0, 1, 300, 96};
    PhraseInstance* phrase = PlacePhrase(*track, 0, 1024);

    AudioCanvas()
    {
        phrase->def.flags |= 0x20000;
        // 1024 peaks over the 1024 ticks; at 120 beats a minute the first 512 ticks hide
        // 512 x 30 / 120 = 128 of them.
        for (int32 i = 0; i < 1024; ++i)
            phrase->waveformPeaks.Add(i < 128 ? 0.1f : 0.9f);
        canvas.editor->AddTrack(track);
    }
};

} // namespace

TEST(PhraseDrawing, AnAudioPhraseBeforeTheRangeStartsItsWaveformAtTheNoteArea)
{
    for (const int32 start : {0, 512}) {
        SCOPED_TRACE(start);
        AudioCanvas a;
        a.canvas.editor->SetTimeRange(start, 1024);
        a.canvas.editor->DrawPhrase(a.canvas.bitmap.get(), a.phrase);
        // Half the frame is 48 pixels: a peak of 0.9 reaches 43 above the centre, 0.1 five.
        EXPECT_NE(a.canvas.at(0, 47), kPaper);
        EXPECT_EQ(a.canvas.at(0, 10) != kPaper, start == 512) << "the hidden peaks are skipped";
        EXPECT_EQ(a.canvas.at(0, 4), kPaper);
    }
    // Two channels: two lanes around a quarter and three quarters of the height.
    AudioCanvas stereo;
    stereo.phrase->waveformChannels = 2;
    stereo.canvas.editor->DrawPhrase(stereo.canvas.bitmap.get(), stereo.phrase);
    EXPECT_NE(stereo.canvas.at(0, 24), kPaper);
    EXPECT_NE(stereo.canvas.at(0, 72), kPaper);
    EXPECT_EQ(stereo.canvas.at(0, 48), kPaper);
    // Without peaks, nothing.
    AudioCanvas silent;
    silent.phrase->waveformPeaks.SetCount(0);
    silent.canvas.editor->DrawPhrase(silent.canvas.bitmap.get(), silent.phrase);
    EXPECT_EQ(silent.canvas.inked(PRect(0, 0, 300, 96)), 0);
}

TEST(PhraseDrawing, ControllerCurves)
{
    DrawingEditor canvas(0, 1, 300, 96);
    PhraseController controller;
    controller.AddParam(0)->SetAutomated(false);
    controller.SetParamValue(0, 60);
    canvas.editor->DrawControllerCurve(canvas.bitmap.get(), &controller);
    // Value 60 lies at the top of note 60's row, y 48, in grey.
    EXPECT_NE(canvas.at(40, 48), kPaper);
    EXPECT_EQ(canvas.at(40, 40), kPaper);
    // Automated: a first point (0, 60), and one at tick 256 of value 66 with a disc at
    // (16, 24).
    DrawingEditor pointed(0, 1, 300, 96);
    controller.GetParam(0)->SetAutomated(true);
    controller.AppendParamCurvePoint(0, 256, 66, 0);
    pointed.editor->DrawControllerCurve(pointed.bitmap.get(), &controller);
    EXPECT_NE(pointed.at(16, 24), kPaper);
    EXPECT_NE(pointed.at(16 + 4, 24), kPaper) << "a disc of radius 5";
    EXPECT_EQ(pointed.at(16, 24 - 8), kPaper);
}
