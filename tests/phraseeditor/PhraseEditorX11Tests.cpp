// The phrase editor under a timeline view in a real SDL window on a private Xvfb server,
// showing a track of a song made from a MIDI file of Debian's openttd-openmsx package in
// display kind 2, driven by xdotool as a hand does: a note is created by a double click on
// empty space, moved, resized at its end and split by a double click inside it; a rubber
// band selects the notes it covers; Ctrl+wheel makes the rows taller. Each step is checked
// in the phrase's note list. Meanwhile the renderer plays on SDL's disk driver with the
// TimGM6mb soundfont: the file stays silent through the editing and sounds once the ruler
// is scrubbed over the track's notes. The screenshots (phrase_editor_*.png beside the test
// program) show the notes after each step for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "audio/devices/AudioMixer.h"
#include "audio/devices/AudioRenderer.h"
#include "audio/midi/SoundfontInstrumentOutput.h"
#include "audio/midi/SoundfontSynth.h"
#include "core/SystemTime.h"
#include "draw/FontManager.h"
#include "music/instruments/Instrument.h"
#include "music/notes/PhraseNoteList.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/midi/MIDIFileImport.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "platform/AudioOutput.h"
#include "tests/audio/ProgramPresets.h"
#include "tests/support/TempFolder.h"
#include "tests/support/WaitUntil.h"
#include "tests/ui/support/X11Application.h"
#include "tests/ui/support/X11Steps.h"
#include "ui/PApplication.h"
#include "ui/platform/UIWindowSDL.h"
#include "ui/values/UITimeline.h"
#include "ui/values/UITimelineView.h"
#include "ui/window/UIWindowGuards.h"

namespace {

using Editor = PhraseEditorElement2;

const char* const kSongFile = "/usr/share/games/openttd/baseset/openmsx/ttsong_iii_imuh3.mid";
const char* const kSoundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
const char* const kTitle = "Phrase editor";
constexpr int32 kGrid = 64;
// Pixels per quarter note: a pixel is four ticks.
constexpr float kZoom = 64;
constexpr float kViewLeft = 10;
constexpr float kViewTop = 10;
constexpr float kRulerHeight = 24;
constexpr float kRowHeight = 10;
// A loaded machine may take long to deliver a press to the job thread.
constexpr int kPatience = 30000;
constexpr uint32 kCtrlKey = 2;

// What the window's application data points at: the editor asks only whether there is one.
int applicationStandIn;

// A note of the edited phrase as the model holds it, its start absolute.
struct Note {
    int32 start;
    int32 length;
    int16 note;
    bool selected;
    bool operator==(const Note&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Note& n)
{
    return out << "{" << n.start << ", " << n.length << ", " << n.note << (n.selected ? ", selected}" : "}");
}

// The renderer on SDL's disk driver and the process's synthesiser, which the mixer renders,
// with a soundfont output installed, so that the tracks' presets load TimGM6mb.
struct DiskRenderer {
    SoundfontSynth* synth = SoundfontSynth::Instance(1.0f, false, false, nullptr, 48000);
    SoundfontInstrumentOutput output;
    AudioMixer mixer;
    std::unique_ptr<AudioRenderer> renderer;

    DiskRenderer() { InstrumentOutput::Install(&output); }
    ~DiskRenderer()
    {
        if (renderer != nullptr) {
            renderer->Stop();
            renderer->SetMixer(nullptr);
        }
        renderer.reset();
        InstrumentOutput::Install(nullptr);
    }

    // Opens the disk driver's device and starts pulling blocks; false when it failed.
    bool start()
    {
        platform::SetAudioOutput(nullptr);
        renderer = std::make_unique<AudioRenderer>();
        renderer->SetMixer(&mixer);
        mixer.SetRenderer(renderer.get());
        const char* hostApi = "Windows MME";
        const std::string device = renderer->DeviceName(renderer->HostApiIndex(hostApi), 0);
        return renderer->SetDevice(hostApi, device.c_str(), 48000, 10, 0, false, nullptr) == 0
            && renderer->Start() == 0;
    }
};

// The disk driver's file: 16-bit stereo frames in blocks of the renderer's length.
struct DiskFile {
    std::string path;
    int32 blockFrames = 480;

    std::vector<int16> samples() const
    {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16> values(bytes.size() / 2);
        std::copy_n(bytes.data(), values.size() * 2, reinterpret_cast<char*>(values.data()));
        return values;
    }
    // Whole blocks written so far.
    int64 blocks() const { return int64(samples().size() / 2) / blockFrames; }
    // The indexes of the whole blocks holding a sample other than 0.
    std::vector<int64> soundingBlocks() const
    {
        const std::vector<int16> values = samples();
        std::vector<int64> sounding;
        const size_t perBlock = 2 * size_t(blockFrames);
        for (size_t block = 0; (block + 1) * perBlock <= values.size(); ++block) {
            const auto first = values.begin() + ptrdiff_t(block * perBlock);
            if (std::any_of(first, first + ptrdiff_t(perBlock), [](int16 value) { return value != 0; }))
                sounding.push_back(int64(block));
        }
        return sounding;
    }
};

struct Scene {
    X11Application& app;
    UIWindowSDL* window = nullptr;
    UITimelineView* view = nullptr;
    Editor* editor = nullptr;
    Track* track = nullptr;
    // The track's first phrase: the one the editor puts new notes into and the rubber band
    // selects in.
    PhraseInstance* phrase = nullptr;

    template <typename Read>
    auto locked(Read read)
    {
        UIWindowLocker locker(window, false);
        return read();
    }

    std::vector<Note> notes()
    {
        return locked([&] {
            std::vector<Note> list;
            for (const PhraseNoteEvent& event : phrase->baseNotes.events) {
                if (event.flags == NOTE_DELETED)
                    continue;
                list.push_back({phrase->GetPosition() + event.start, event.length, event.note_rendered,
                    (event.flags & NOTE_SELECTED) != 0});
            }
            return list;
        });
    }
    std::vector<Note> selectedNotes()
    {
        std::vector<Note> list = notes();
        std::erase_if(list, [](const Note& n) { return !n.selected; });
        return list;
    }
    // The window point of a tick on a row: the row's middle.
    PPoint pointAt(int32 tick, int16 note)
    {
        return locked([&] {
            return PPoint(float(editor->TickToX(tick)), float(editor->NoteToY(note)) - editor->RowHeight() / 2);
        });
    }
    // The note's middle row, at the first (or last) pixel of the note whose on-end state is
    // the one asked for.
    PPoint notePoint(const Note& n, bool onEnd)
    {
        return locked([&] {
            const float y = float(editor->NoteToY(n.note)) - editor->RowHeight() / 2;
            const float left = float(editor->TickToX(n.start));
            const float right = float(editor->TickToX(n.start + n.length));
            for (float x = onEnd ? right - 1 : left; x >= left && x < right; x += onEnd ? -1 : 1) {
                PhraseInstance* found = nullptr;
                int32 index = -1;
                bool end = false;
                if (editor->NoteAt(PPoint(x, y), &found, &index, &end) && end == onEnd)
                    return PPoint(x, y);
            }
            return PPoint(-1, -1);
        });
    }
    bool gestureRunning() { return window->TrackingDepth() > 0; }

    int xdotool(const std::vector<std::vector<std::string>>& commands) { return Xdotool(app, commands); }
    // Presses at from, waits until started holds, moves by (dx, dy) in two relative steps
    // (warping would not tell SDL where the held pointer went), waits until moved holds and
    // releases; then waits until no gesture runs.
    void drag(PPoint from, int32 dx, int32 dy, const std::function<bool()>& started,
        const std::function<bool()>& moved, const char* what, const std::function<void()>& whileHeld = {})
    {
        SCOPED_TRACE(what);
        ASSERT_EQ(xdotool({MoveTo(window, from), {"mousedown", "1"}}), 0);
        EXPECT_TRUE(WaitUntil(started, kPatience)) << "the press did not start the gesture";
        ASSERT_EQ(xdotool({{"mousemove_relative", "--", std::to_string(dx / 2), std::to_string(dy / 2)}}), 0);
        ASSERT_EQ(xdotool({{"mousemove_relative", "--", std::to_string(dx - dx / 2), std::to_string(dy - dy / 2)}}),
            0);
        EXPECT_TRUE(WaitUntil(moved, kPatience)) << "the drag did not reach the model";
        if (whileHeld)
            whileHeld();
        ASSERT_EQ(xdotool({{"mouseup", "1"}}), 0);
        EXPECT_TRUE(WaitUntil([&] { return !gestureRunning(); }, kPatience));
    }
    void doubleClick(PPoint at)
    {
        ASSERT_EQ(xdotool({MoveTo(window, at), {"click", "--repeat", "2", "--delay", "80", "1"}}), 0);
    }
    // After a frame drawn since the last change; unless a gesture holds it, the pointer goes
    // away from the notes first.
    bool screenshot(const std::string& name, bool pointerAway = true)
    {
        if (pointerAway)
            xdotool({MoveTo(window, PPoint(kViewLeft + 4, kViewTop + 4))});
        locked([&] {
            window->RootElement()->Invalidate();
            return true;
        });
        Snooze(400000);
        return app.Screenshot(kTitle, name);
    }
};

class EditorRoot : public UIElement {
public:
    EditorRoot() : UIElement(PRect(0, 0, 900, 460), "root", UI_WILL_DRAW, 900, 900, 460, 460, 1, 0) {}
    void Draw(PBitmap& bitmap, PRect) override { PBitmap::FillRect(bitmap, Frame(), 0, 0xFFFFFFFF); }
};

// The track of channel 0 (a saw lead), its first phrase.
Track* leadTrack(Song& song)
{
    for (int32 i = 0; i < song.CountTracks(); ++i) {
        Track* track = song.GetTrack(i);
        if (track->GetChannel() == 0 && track->CountPhrases() > 0)
            return track;
    }
    return nullptr;
}

// Where the track's last phrase ends.
int32 trackEnd(Track* track)
{
    int32 end = 0;
    for (PhraseInstance* phrase : track->phrases)
        end = std::max(end, phrase->GetPosition() + phrase->GetLength());
    return end;
}

void showEditor(Scene& s)
{
    auto* root = new EditorRoot();
    s.view = new UITimelineView(0, 0);
    root->AddChild(s.view);
    s.view->SetMargins(0, kRulerHeight, 0, 0);
    s.view->SetFrame(PRect(kViewLeft, kViewTop, 890, 450));
    s.editor = new Editor(nullptr, Editor::kOptionKeyColumn | Editor::kOptionMargin | Editor::kOptionPositionCursor, 2);
    s.view->AddChild(s.editor);
    s.editor->SetFrame(PRect(kViewLeft, kViewTop + kRulerHeight, 890, 450));
    s.editor->AddTrack(s.track);
    s.editor->SetTimeRange(0, trackEnd(s.track));
    s.editor->SetZoom(kZoom);
    s.editor->SetPositionGrid(kGrid);
    s.editor->SetMaxRowHeight(24);
    // The key column and the margin fill the view's left column: the notes start under the
    // ruler's first tick.
    s.editor->SetKeyboardWidth(32);
    s.editor->SetNoteAreaHeight(450 - kViewTop - kRulerHeight);
    s.editor->SetNoteColorMode(11);
    s.editor->FitNoteRangeToPhrases();
    s.editor->userRowHeight = kRowHeight;
    s.editor->rowHeight = kRowHeight;
    s.view->SetEditor(s.editor);
    s.editor->SetHandler(Editor::kInstrumentQuery, [track = s.track](Editor*, PhraseEditorCall& call) {
        *call.instrument = track->GetInstrument();
        *call.channel = track->GetChannel();
    });

    s.window = new UIWindowSDL(PRect(20, 20, 920, 480), kTitle, kTitle, 0, 0, nullptr, PApplication::Current());
    s.window->SetApplicationData(&applicationStandIn);
    s.window->LockWindow();
    s.window->SetRootElement(root, false, true, false);
    s.window->UnlockWindow();
    s.window->Show();
}

// A note on empty space: rows 76 and 77 (E5, F5) stay free of the track's notes.
constexpr int32 kNewTick = 512;
constexpr int16 kNewRow = 76;

void createMoveResizeAndSplit(Scene& s)
{
    const std::vector<Note> before = s.notes();
    // A double click on empty space: one note of one grid, the only one selected.
    s.doubleClick(s.pointAt(kNewTick + 8, kNewRow));
    const Note created{kNewTick, kGrid, kNewRow, true};
    ASSERT_TRUE(WaitUntil([&] { return s.selectedNotes() == std::vector<Note>{created}; }, kPatience))
        << ::testing::PrintToString(s.selectedNotes());
    EXPECT_TRUE(WaitUntil([&] { return !s.gestureRunning(); }, kPatience));
    EXPECT_EQ(s.notes().size(), before.size() + 1);
    EXPECT_TRUE(s.screenshot("phrase_editor_created"));

    // Pressed in its left part and dragged half a quarter right and a row up.
    const Note moved{kNewTick + 128, kGrid, kNewRow + 1, true};
    s.drag(s.notePoint(created, false), 32, -int32(kRowHeight), [&] { return s.gestureRunning(); },
        [&] { return s.selectedNotes() == std::vector<Note>{moved}; }, "moving the note");
    EXPECT_EQ(s.selectedNotes(), std::vector<Note>{moved});

    // Its end dragged half a quarter further: three grids long.
    const Note resized{moved.start, 3 * kGrid, moved.note, true};
    s.drag(s.notePoint(moved, true), 32, 0, [&] { return s.gestureRunning(); },
        [&] { return s.selectedNotes() == std::vector<Note>{resized}; }, "resizing the note");
    EXPECT_EQ(s.selectedNotes(), std::vector<Note>{resized});
    EXPECT_TRUE(s.screenshot("phrase_editor_moved_and_resized"));

    // A double click inside it on the grid line a quarter into the bar splits it there.
    const int32 splitTick = resized.start + 2 * kGrid;
    s.doubleClick(s.pointAt(splitTick, resized.note));
    auto onNewRows = [&] {
        std::vector<Note> list = s.notes();
        std::erase_if(list, [](const Note& n) { return n.note < kNewRow; });
        for (Note& n : list)
            n.selected = false;
        return list;
    };
    const std::vector<Note> halves = {{resized.start, 2 * kGrid, resized.note, false},
        {splitTick, kGrid, resized.note, false}};
    EXPECT_TRUE(WaitUntil([&] { return onNewRows() == halves; }, kPatience)) << ::testing::PrintToString(onNewRows());
    EXPECT_TRUE(WaitUntil([&] { return !s.gestureRunning(); }, kPatience));
    EXPECT_EQ(s.notes().size(), before.size() + 2) << "the track's own notes are all kept";
}

// Dragged from above the chord tones of the bar's second and third triads to below them:
// those six notes are selected, every other one deselected.
void rubberBand(Scene& s)
{
    std::vector<Note> expected;
    for (Note n : s.notes()) {
        if (n.note >= 57 && n.note <= 70 && n.start + n.length >= 150 && n.start <= 450) {
            n.selected = true;
            expected.push_back(n);
        }
    }
    ASSERT_EQ(expected.size(), 6u);
    const PPoint from = s.pointAt(150, 70);
    const PPoint to = s.pointAt(450, 57);
    s.drag(from, int32(to.x - from.x), int32(to.y - from.y), [&] { return s.selectedNotes().empty(); },
        [&] { return s.selectedNotes() == expected; }, "the rubber band",
        [&] { EXPECT_TRUE(s.screenshot("phrase_editor_rubber_band", false)); });
    EXPECT_TRUE(WaitUntil([&] { return !s.locked([&] { return s.editor->HasLasso(); }); }, kPatience))
        << "the rectangle goes with the release";
    EXPECT_EQ(s.selectedNotes(), expected);
}

// The wheel turned up with Ctrl held over the notes: one pixel taller rows.
void zoomRows(Scene& s)
{
    const float before = s.locked([&] { return s.editor->RowHeight(); });
    ASSERT_EQ(s.xdotool({MoveTo(s.window, s.pointAt(1500, 80)), {"keydown", "ctrl"}}), 0);
    EXPECT_TRUE(WaitUntil([&] { return (s.window->ModifierKeysNow() & kCtrlKey) != 0; }, kPatience));
    ASSERT_EQ(s.xdotool({{"click", "4"}}), 0);
    EXPECT_TRUE(WaitUntil([&] { return s.locked([&] { return s.editor->RowHeight(); }) == before + 1; }, kPatience))
        << s.locked([&] { return s.editor->RowHeight(); });
    ASSERT_EQ(s.xdotool({{"keyup", "ctrl"}}), 0);
    EXPECT_TRUE(s.screenshot("phrase_editor_rows_zoomed"));
}

// The marker grabbed on the ruler and scrubbed over the first triads: only now does the disk
// driver's file hold sound.
void scrub(Scene& s, const DiskFile& sound)
{
    EXPECT_EQ(sound.soundingBlocks(), std::vector<int64>{}) << "nothing sounded while the notes were edited";
    const int64 blocksBefore = sound.blocks();
    UITimeline* ruler = s.view->Ruler();
    const float markerX = s.locked([&] { return ruler->TickToX(ruler->Position()); });
    const PPoint grab(markerX, kViewTop + kRulerHeight - 5);
    s.drag(grab, 80, 0, [] { return true; }, [&] { return s.locked([&] { return s.view->Position(); }) > 256; },
        "scrubbing");
    EXPECT_TRUE(WaitUntil([&] { return !sound.soundingBlocks().empty(); }, kPatience)) << "the scrub sounded nothing";
    const std::vector<int64> sounding = sound.soundingBlocks();
    ASSERT_FALSE(sounding.empty());
    EXPECT_GE(sounding.front(), blocksBefore) << "sound before the scrub";
    EXPECT_TRUE(s.screenshot("phrase_editor_scrubbed"));
}

} // namespace

TEST(PhraseEditorOnX11, NotesEditedByHandAndTheScrubbedRulerSounds)
{
    for (const char* file : {kSongFile, kSoundfont}) {
        if (!testing_support::PathExists(file))
            GTEST_SKIP() << file << " is missing (openttd-openmsx, timgm6mb-soundfont)";
    }
    testing_support::TempFolder temp;
    DiskFile sound{temp / "out.raw"};
    testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    testing_support::ScopedEnv output("SDL_DISKAUDIOFILE", sound.path);
    X11Application app;
    if (!app.Started())
        GTEST_SKIP() << "Xvfb or SDL's X11 driver could not be started";
    if (app.Command({"xdotool", "version"}) != 0)
        GTEST_SKIP() << "xdotool is not installed";
    app.Run([&] {
        FontManager::Get()->LoadBuiltinFont();
        DiskRenderer audio;
        MIDIFileImport import(kSongFile);
        ASSERT_TRUE(import.IsValid());
        std::unique_ptr<Song> song(import.CreateSong(false));
        AssignTimGM6mbPresetsByProgram(import, audio.output);
        Scene s{app};
        s.track = leadTrack(*song);
        ASSERT_NE(s.track, nullptr);
        // Editing starts from the phrases' own notes, rendered against the song's harmony.
        s.track->ResetPhrasesToDefinitions();
        s.track->RenderPhrases(0, trackEnd(s.track), false);
        s.phrase = s.track->GetPhrase(0);
        // What the instrument query gives: the track's preset, with TimGM6mb loaded.
        ASSERT_EQ(s.track->GetInstrument()->kind, Instrument::kKindSoundfont);
        ASSERT_GE(s.track->GetInstrument()->soundfontId, 0) << "TimGM6mb did not load";
        ASSERT_TRUE(audio.start()) << platform::AudioOutput().LastError();
        sound.blockFrames = audio.renderer->BlockFrames();
        showEditor(s);
        ASSERT_EQ(app.Command({"xdotool", "search", "--sync", "--name", std::string("^") + kTitle + "$", "windowfocus",
                      "--sync"}),
            0);
        ASSERT_TRUE(WaitUntil([&] { return sound.blocks() > 10; }, kPatience)) << "the disk driver writes nothing";
        EXPECT_TRUE(s.screenshot("phrase_editor_track"));
        createMoveResizeAndSplit(s);
        rubberBand(s);
        zoomRows(s);
        scrub(s, sound);
        EXPECT_TRUE(CloseProgramWindow(s.window));
    });
}
