// The MIDI preview in file list rows of a running memory-bitmap test window, inside a
// started application whose audio engine plays on the manual audio back-end: the views are
// made by the content-view table from the blocks the MIDI extractor makes of Debian's
// openttd-openmsx files and of small files the test writes with python3-mido. The scripted
// mouse clicks PLAY, LOOP, the notes and the track buttons; the test pumps the device.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>
#include <vector>

#include "audio/devices/AudioMixer.h"
#include "audio/midi/SongPlayer.h"
#include "audio/midi/SoundfontSynth.h"
#include "browser/UIAudioContents.h"
#include "browser/UIMIDIContents.h"
#include "draw/ColorOKLab.h"
#include "draw/UIColorManager.h"
#include "extract/MIDIExtractors.h"
#include "music/instruments/Instrument.h"
#include "music/instruments/InstrumentDB.h"
#include "music/song/Song.h"
#include "music/song/midi/MIDIFileImport.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "platform/AudioOutput.h"
#include "platform/ManualAudioOutput.h"
#include "tests/app/AppRuns.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/browser/PreviewRowsFixture.h"
#include "tests/support/WaitUntil.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UILabel.h"
#include "ui/window/UIDragSession.h"
#include "ui/window/UIWindowGuards.h"
#include "app/KnownFolders.h"
#include "tests/support/TempFolder.h"

namespace {

using testing_support::RunCommand;

constexpr const char* kOpenMSX = "/usr/share/games/openttd/baseset/openmsx";
constexpr const char* kSoundfont = "/usr/share/sounds/sf2/TimGM6mb.sf2";
constexpr uint32 kCtrl = 2;

// Writes a two-bar file at 120 bpm: "Piano" and an unnamed track on channel 1, "Drums" on
// channel 10, "../evil" (strings) on channel 3; a chord opens the piano part.
const char* kWriteSong = R"(
import sys, mido
song = mido.MidiFile(type=1, ticks_per_beat=480)
conductor = mido.MidiTrack()
conductor.append(mido.MetaMessage('set_tempo', tempo=500000, time=0))
conductor.append(mido.MetaMessage('time_signature', numerator=4, denominator=4, time=0))
song.tracks.append(conductor)
def part(name, channel, program, notes):
    track = mido.MidiTrack()
    if name is not None:
        track.append(mido.MetaMessage('track_name', name=name, time=0))
    track.append(mido.Message('program_change', channel=channel, program=program, time=0))
    now = 0
    for start, note, length in notes:
        track.append(mido.Message('note_on', channel=channel, note=note, velocity=100, time=start - now))
        track.append(mido.Message('note_off', channel=channel, note=note, velocity=0, time=length))
        now = start + length
    song.tracks.append(track)
chord = [(0, 60, 480)]
part('Piano', 0, 0, [(0, 60, 480), (480, 64, 480), (960, 67, 480), (1920, 72, 1920)])
part(None, 0, 0, [(2880, 48, 960)])
part('Drums', 9, 0, [(0, 36, 240), (960, 38, 240), (1920, 36, 240), (2880, 38, 240)])
part('../evil', 2, 48, [(0, 55, 3840)])
song.save(sys.argv[1])
)";

// "track-count notes" then one "channel note start" line per note of the file.
const char* kReadNotes = R"(
import sys, mido
midi = mido.MidiFile(sys.argv[1])
notes = []
for track in midi.tracks:
    tick = 0
    for message in track:
        tick += message.time
        if message.type == 'note_on' and message.velocity > 0:
            notes.append((message.channel, message.note, tick))
print(len(midi.tracks), len(notes))
for channel, note, tick in notes:
    print(channel, note, tick)
)";

void writeSong(const std::string& path)
{
    int status = -1;
    RunCommand({"/usr/bin/python3", "-c", kWriteSong, path}, &status);
    ASSERT_EQ(status, 0) << "python3-mido is installed by scripts/install-deps";
}

// The texts of every label in the window's layers (the notifications among them).
std::vector<std::string> layerTexts(UIWindowBase* window)
{
    std::vector<std::string> texts;
    UIWindowLocker locker(window, false);
    const std::function<void(UIElement*)> walk = [&](UIElement* element) {
        if (auto* label = dynamic_cast<UILabel*>(element))
            texts.emplace_back(label->Text());
        for (int32 i = 0; i < element->CountChildren(); i++)
            walk(element->ChildAt(i));
    };
    for (int32 i = 0; i < window->CountLayers(); i++) {
        if (UIElement* element = window->LayerAt(i)->element)
            walk(element);
    }
    return texts;
}

// Buttons change on the window's threads: read them under its lock.
int32 valueOf(UIWindowBase* window, const UIButton* button)
{
    UIWindowLocker locker(window, false);
    return button->Value();
}

bool showsText(UIWindowBase* window, const std::string& text)
{
    for (const std::string& shown : layerTexts(window)) {
        if (shown.find(text) != std::string::npos)
            return true;
    }
    return false;
}

// Takes dropped messages of one kind.
class DropElement : public UIElement {
public:
    DropElement() : UIElement(PRect(0, 0, 200, 200), "drop", 0, 0, 64000, 0, 64000, 1, 0)
    {
        SetAcceptedDropKind(0, '_DRP');
    }
    void MessageDropped(PPoint, PMessage* message) override
    {
        std::lock_guard<std::mutex> lock(mutex);
        drops.push_back(*message);
    }
    std::vector<PMessage> takeDrops()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return std::exchange(drops, {});
    }
    std::mutex mutex;
    std::vector<PMessage> drops;
};

// Preview rows 460 pixels wide and 60 high in a 600 by 600 window.
constexpr PreviewRows::Layout kMIDIRows{600, 600, 460, 60};

// The record is read only when it holds its header and the block it announces and the block
// reads back; otherwise the view is empty: no song, no track buttons, PLAY plays nothing.
TEST(MIDIContentRecord, OnlyAWholeRecordBecomesASong)
{
    void* block = nullptr;
    uint32 size = 0;
    {
        testing_support::TempFolder temp;
        const std::string path = temp / "Song.mid";
        writeSong(path);
        ASSERT_EQ(ExtractMIDIContent(path.c_str(), &block, &size, nullptr), 0);
    }
    const ContentBytes whole(static_cast<uint8*>(block), static_cast<uint8*>(block) + size);
    std::free(block);
    ASSERT_GT(whole.size(), 8u);
    const auto withLength = [&](uint32 length) {
        ContentBytes record = whole;
        std::memcpy(record.data() + 4, &length, 4);
        return record;
    };
    struct Case {
        const char* name;
        ContentBytes record;
        bool reads;
    };
    const uint32 blockSize = uint32(whole.size() - 8);
    const std::vector<Case> cases = {
        {"whole", whole, true},
        {"length past the end", withLength(blockSize + 1), false},
        {"huge length", withLength(0xFFFFFFF8u), false},
        {"cut block", ContentBytes(whole.begin(), whole.end() - 8), false},
        {"header only", ContentBytes(whole.begin(), whole.begin() + 8), false},
        {"short", ContentBytes(whole.begin(), whole.begin() + 6), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MIDIFileImport import;
        EXPECT_EQ(ReadMIDIContent(c.record, import) == 0, c.reads);
        UIMIDIContents view(c.record);
        EXPECT_EQ(view.GetSong() != nullptr, c.reads);
        EXPECT_EQ(view.TrackButtons().empty(), !c.reads);
        view.StartPlayback();
        EXPECT_FALSE(view.IsPlaying());
    }
}

class MIDIPreviewRuns : public AppRuns {
protected:
    MIDIPreviewRuns()
    {
        backend.SetOutputs({{"Test Speakers", 48000, 2, 16}});
        platform::SetAudioOutput(&backend);
        // The synthesiser is made once per process with the first engine's rate.
        if (SoundfontSynth::HasInstance()) {
            SoundfontSynth* old = SoundfontSynth::Instance(0.3f, true, true, nullptr, 48000);
            SoundfontSynth::ForgetInstance();
            delete old;
        }
        std::filesystem::create_directories(folder);
    }
    ~MIDIPreviewRuns() override { platform::SetAudioOutput(nullptr); }

    // The mouse comes to the point, presses and lets go there, as a hand does it: a track
    // button's wait for a drag sees the buttons released.
    static void click(TestWindow* window, PPoint at, int32 buttons = 1, uint32 modifiers = 0)
    {
        window->SetModifiers(modifiers);
        window->SetMouse(at, 0);
        window->MouseMoved(int32(at.x), int32(at.y), 0, nullptr);
        window->ScriptMouse({{at, buttons}, {at, 0}});
        window->QueueMouseButton(int32(at.x), int32(at.y), int32(modifiers), 1, buttons);
        window->SetMouse(at, 0);
        window->QueueMouseRelease(int32(at.x), int32(at.y));
        window->SetModifiers(0);
    }
    // The bubbles and notifications run their course on the window's clock: the engine's
    // "Starting audio engine..." would catch the next clicks near PLAY.
    static void closeBubbles(TestWindow* window)
    {
        for (int32 step = 0; step < 100 && window->CountLayers() > 0; step++) {
            window->Clock().Advance(1000000);
            window->Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    static PPoint centre(const UIElement* element)
    {
        const PRect frame = element->Frame();
        return PPoint(std::floor((frame.left + frame.right) / 2), std::floor((frame.top + frame.bottom) / 2));
    }
    // A point on the notes, clear of the buttons.
    static PPoint onNotes(const UIElement* view)
    {
        const PRect frame = view->Frame();
        return PPoint(std::floor((frame.left + frame.right) / 2), frame.bottom - 4);
    }
    static SongPlayer* playerOf(PlimoApp& app, const UIElement* view)
    {
        PMutexLocker engine(app.Mixer()->EngineLock());
        return dynamic_cast<SongPlayer*>(app.Mixer()->FindSourceByOwner(view));
    }
    // Runs the device until the condition holds (at most seconds of audio).
    bool pumpUntil(const std::function<bool()>& condition, double seconds)
    {
        for (int32 block = 0; block < int32(seconds * 100); block++) {
            if (condition())
                return true;
            backend.Pump(1, 480);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return WaitUntil(condition, 2000);
    }
    void useSoundfont(PlimoApp& app) { app.Preferences().gmSoundfont.SetTo(kSoundfont); }
    // The loudest sample of the next blocks of the device.
    int32 loudness(int32 blocks)
    {
        int32 peak = 0;
        for (int32 block = 0; block < blocks; block++) {
            for (int16 sample : backend.Pump(1, 480))
                peak = std::max(peak, std::abs(int32(sample)));
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return peak;
    }
    void copyOpenMSX(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            std::filesystem::copy_file(std::string(kOpenMSX) + "/" + name, folder + "/" + name);
    }

    platform::ManualAudioOutput backend;
    std::string folder = fTemp / "music";
};

// One button per track labelled by channel and coloured by it, and the note view's settings.
TEST_F(MIDIPreviewRuns, TrackButtonsFollowTheChannelsAndTheNoteViewShowsTheWholeSong)
{
    const std::vector<std::string> names = {"city_blues_redfarn.mid", "busy_schedule.mid", "tttheme2.mid"};
    copyOpenMSX(names);
    writeSong(folder + "/Song.mid");
    run([&](PlimoApp&, PApplication&) {
        std::vector<std::string> all = names;
        all.push_back("Song.mid");
        PreviewRows f(folder, all, kMIDIRows);
        f.start();
        for (size_t index = 0; index < all.size(); index++) {
            SCOPED_TRACE(all[index]);
            UIMIDIContents* view = f.midi(index);
            ASSERT_NE(view, nullptr);
            Song* song = view->GetSong();
            ASSERT_NE(song, nullptr);
            ASSERT_GT(song->CountTracks(), 0);
            ASSERT_EQ(int32(view->TrackButtons().size()), song->CountTracks());
            const UIButton* play = view->PlayButton();
            EXPECT_EQ(play->Frame().left, view->Frame().left + 1);
            EXPECT_EQ(play->Frame().top, view->Frame().top + 1);
            EXPECT_EQ(view->LoopButton()->Frame().left, play->Frame().right);
            for (int32 i = 0; i < song->CountTracks(); i++) {
                Track* track = song->GetTrack(i);
                UIButton* button = view->TrackButtons()[size_t(i)];
                const int32 channel = track->GetChannel() % 16;
                EXPECT_EQ(button->UserData(), track);
                EXPECT_EQ(std::string(button->Label()), "[b]" + std::to_string(channel + 1) + "[/b]");
                EXPECT_EQ(button->Value(), 1);
                EXPECT_EQ(button->Frame().left, play->Frame().left + float(2 + i) * play->Frame().Width());
                EXPECT_EQ(button->Frame().top, play->Frame().top);
                // The track's colour record is the OKLCH form of its channel's colour.
                const uint32 color = UIColorManager::Get()->GetColor(0x100000 + uint32(channel) * 0x10000);
                float expected[4], record[4];
                ColorToHCL(color, expected[0], expected[1], expected[2], expected[3]);
                track->GetColor(record);
                for (int32 k = 0; k < 4; k++) {
                    EXPECT_FLOAT_EQ(record[k], expected[k]) << "component " << k;
                }
            }
            PhraseEditorElement2* notes = view->NoteView();
            EXPECT_EQ(notes->Frame(), view->Frame());
            EXPECT_EQ(notes->options, 0x5800038008u);
            EXPECT_EQ(notes->DisplayKind(), 1);
            EXPECT_EQ(notes->tracks.Count(), song->CountTracks());
            EXPECT_EQ(notes->startTick, song->GetRootFragment()->position);
            EXPECT_EQ(notes->endTick, song->GetRootFragment()->position + song->GetRootFragment()->length);
            EXPECT_GT(notes->endTick, notes->startTick);
            EXPECT_EQ(notes->noteColorMode, 11);
            EXPECT_EQ(notes->phraseLabelMode, 0);
            // Drawn, the zoom fits the whole song into the view's width.
            EXPECT_GE(float(notes->TickToX(notes->startTick)), notes->Frame().left);
            EXPECT_LE(float(notes->TickToX(notes->endTick)), notes->Frame().right);
            EXPECT_GT(float(notes->TickToX(notes->endTick)), notes->Frame().right - 40);
            EXPECT_EQ(notes->minimumRows, 12);
            EXPECT_EQ(notes->noteRangeMargin, 2);
            EXPECT_EQ(notes->positionGrid, -1);
            EXPECT_EQ(notes->secondaryGrid, -1);
            EXPECT_EQ(notes->eventPartsMode, 2);
            EXPECT_EQ(notes->Flags() & UI_REQUIRES_MOUSE_DOWN_EVENTS, 0u) << "clicks on the notes reach the view";
            EXPECT_GT(f.countInk(view->Frame()), 200) << "the notes are drawn";
        }
        // Before any layout the note view holds the settings as given.
        {
            void* block = nullptr;
            uint32 size = 0;
            ASSERT_EQ(ExtractMIDIContent((folder + "/Song.mid").c_str(), &block, &size, nullptr), 0);
            ContentBytes record(static_cast<uint8*>(block), static_cast<uint8*>(block) + size);
            std::free(block);
            UIMIDIContents direct(record);
            ASSERT_NE(direct.GetSong(), nullptr);
            EXPECT_FLOAT_EQ(direct.NoteView()->zoom, 16.0f);
            EXPECT_FLOAT_EQ(direct.NoteView()->noteAreaHeight, 100.0f);
            EXPECT_EQ(direct.NoteView()->minimumRows, 12);
            EXPECT_EQ(direct.NoteView()->eventPartsMode, 2);
        }
        // Song.mid: "Piano" and the unnamed track share channel 1, so label and colour.
        Song* song = f.midi(3)->GetSong();
        std::map<int32, std::vector<Track*>> byChannel;
        for (int32 i = 0; i < song->CountTracks(); i++)
            byChannel[song->GetTrack(i)->GetChannel()].push_back(song->GetTrack(i));
        ASSERT_EQ(byChannel[0].size(), 2u);
        float first[4], second[4];
        byChannel[0][0]->GetColor(first);
        byChannel[0][1]->GetColor(second);
        EXPECT_EQ(std::vector<float>(first, first + 4), std::vector<float>(second, second + 4));
        // The help text names the channel, escaped.
        const auto evil = std::find_if(f.midi(3)->TrackButtons().begin(), f.midi(3)->TrackButtons().end(),
            [](UIButton* b) { return static_cast<Track*>(b->UserData())->GetChannel() == 2; });
        ASSERT_NE(evil, f.midi(3)->TrackButtons().end());
        const std::string help = (*evil)->HelpText();
        EXPECT_EQ(help.rfind("[m]../evil[/m] (ch 3)\n\nMute/unmute MIDI track, or drag track as MIDI.", 0), 0u)
            << help;
    });
}

// PLAY, LOOP and a click on the notes start and stop one player that the view owns; a song
// that ends switches PLAY off; another preview's start takes the player away.
TEST_F(MIDIPreviewRuns, PlayLoopAndTheNotesDriveOnePlayerThatAnotherPreviewTakesAway)
{
    if (!std::filesystem::exists(kSoundfont))
        GTEST_SKIP() << "no General MIDI soundfont (package timgm6mb-soundfont)";
    copyOpenMSX({"city_blues_redfarn.mid"});
    writeSong(folder + "/Song.mid");
    audio_fixtures::Sox({"-n", "-r", "48000", "-c", "1", "-b", "16", folder + "/tone.wav", "synth", "5", "sine",
        "440", "vol", "0.5"});
    run([&](PlimoApp& app, PApplication&) {
        useSoundfont(app);
        PreviewRows f(folder, {"city_blues_redfarn.mid", "Song.mid", "tone.wav"}, kMIDIRows);
        f.start();
        UIMIDIContents* blues = f.midi(0);
        UIMIDIContents* song = f.midi(1);
        UIAudioContents* wave = f.audio(2);
        ASSERT_NE(blues, nullptr);
        ASSERT_NE(song, nullptr);
        ASSERT_NE(wave, nullptr);

        // PLAY starts the engine and one player of the view, from the start to the end.
        EXPECT_FALSE(app.IsAudioEngineRunning());
        click(f.window, centre(blues->PlayButton()));
        ASSERT_TRUE(WaitUntil([&] { return blues->IsPlaying(); }, 30000));
        EXPECT_TRUE(app.IsAudioEngineRunning());
        closeBubbles(f.window);
        SongPlayer* player = playerOf(app, blues);
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(app.Mixer()->CountSources(), 1);
        EXPECT_EQ(player->GetSong(), blues->GetSong());
        EXPECT_EQ(player->PassStartTick(), 0);
        EXPECT_EQ(player->LoopStartTick(), 0);
        EXPECT_FALSE(player->Loops());
        EXPECT_GT(loudness(100), 300) << "the song sounds";

        // LOOP while it plays loops the same player.
        click(f.window, centre(blues->LoopButton()));
        ASSERT_TRUE(WaitUntil([&] { return valueOf(f.window, blues->LoopButton()) == 1; }));
        EXPECT_TRUE(WaitUntil([&] { return player->Loops(); }));
        EXPECT_EQ(playerOf(app, blues), player);

        // A click on the notes stops it, another starts it again, looping.
        click(f.window, onNotes(blues));
        ASSERT_TRUE(WaitUntil([&] { return !blues->IsPlaying(); }));
        EXPECT_EQ(valueOf(f.window, blues->PlayButton()), 0);
        click(f.window, onNotes(blues));
        ASSERT_TRUE(WaitUntil([&] { return blues->IsPlaying(); }));
        EXPECT_EQ(valueOf(f.window, blues->PlayButton()), 1);
        player = playerOf(app, blues);
        ASSERT_NE(player, nullptr);
        EXPECT_TRUE(player->Loops());

        // Another view's PLAY deletes this player; this PLAY switches off through the looper.
        click(f.window, centre(song->PlayButton()));
        ASSERT_TRUE(WaitUntil([&] { return song->IsPlaying(); }));
        EXPECT_TRUE(WaitUntil([&] { return valueOf(f.window, blues->PlayButton()) == 0; }));
        EXPECT_EQ(playerOf(app, blues), nullptr);
        EXPECT_EQ(app.Mixer()->CountSources(), 1);

        // The two bars end without loop: PLAY switches itself off.
        EXPECT_TRUE(pumpUntil([&] { return valueOf(f.window, song->PlayButton()) == 0; }, 10));
        EXPECT_FALSE(song->IsPlaying());

        // A WAV preview's PLAY stops a playing MIDI preview too.
        click(f.window, centre(song->PlayButton()));
        ASSERT_TRUE(WaitUntil([&] { return song->IsPlaying(); }));
        click(f.window, centre(wave->PlayButton()));
        ASSERT_TRUE(WaitUntil([&] { return wave->IsPlaying(); }));
        EXPECT_TRUE(WaitUntil([&] { return valueOf(f.window, song->PlayButton()) == 0; }));
        EXPECT_EQ(playerOf(app, song), nullptr);
        click(f.window, centre(wave->PlayButton()));
        EXPECT_TRUE(WaitUntil([&] { return !wave->IsPlaying(); }));
        app.StopAudioEngine();
    });
}

// A click mutes a track (and silences what it plays), Ctrl-click solos it, Ctrl-right-click
// makes every track audible again.
TEST_F(MIDIPreviewRuns, TrackButtonsMuteSoloAndUnmuteAll)
{
    if (!std::filesystem::exists(kSoundfont))
        GTEST_SKIP() << "no General MIDI soundfont (package timgm6mb-soundfont)";
    writeSong(folder + "/Song.mid");
    run([&](PlimoApp& app, PApplication&) {
        useSoundfont(app);
        PreviewRows f(folder, {"Song.mid"}, kMIDIRows);
        f.start();
        UIMIDIContents* view = f.midi(0);
        ASSERT_NE(view, nullptr);
        const std::vector<UIButton*>& buttons = view->TrackButtons();
        ASSERT_GE(buttons.size(), 3u);
        const auto audible = [&] {
            UIWindowLocker locker(f.window, false);
            std::vector<int32> state;
            for (UIButton* button : buttons) {
                const Track* track = static_cast<Track*>(button->UserData());
                EXPECT_EQ(button->Value(), track->IsEffectivelyMuted() ? 0 : 1);
                state.push_back(track->IsEffectivelyMuted() ? 0 : 1);
            }
            return state;
        };
        const auto waitFor = [&](std::vector<int32> expected) {
            EXPECT_TRUE(WaitUntil([&] { return audible() == expected; })) << ::testing::PrintToString(audible());
        };
        const size_t last = buttons.size() - 1;
        std::vector<int32> expected(buttons.size(), 1);
        waitFor(expected);
        click(f.window, centre(buttons[0]));
        expected[0] = 0;
        waitFor(expected);
        click(f.window, centre(buttons[0]));
        expected[0] = 1;
        waitFor(expected);
        click(f.window, centre(buttons[1]), 1, kCtrl);
        expected.assign(buttons.size(), 0);
        expected[1] = 1;
        waitFor(expected);
        click(f.window, centre(buttons[0]), 2, kCtrl);
        expected.assign(buttons.size(), 1);
        waitFor(expected);

        // The strings (the last track) hold one note through both bars: solo, it sounds;
        // muted while it plays, its note stops at once.
        click(f.window, centre(buttons[last]), 1, kCtrl);
        expected.assign(buttons.size(), 0);
        expected[last] = 1;
        waitFor(expected);
        click(f.window, centre(view->PlayButton()));
        ASSERT_TRUE(WaitUntil([&] { return view->IsPlaying(); }, 30000));
        closeBubbles(f.window);
        EXPECT_GT(loudness(60), 300) << "the soloed strings sound";
        click(f.window, centre(buttons[last]));
        expected[last] = 0;
        waitFor(expected);
        EXPECT_TRUE(view->IsPlaying());
        loudness(150); // the note's release and the reverb's tail
        EXPECT_LT(loudness(40), 60) << "the muted track's note was silenced";
        app.StopAudioEngine();
    });
}

// Without a General MIDI soundfont PLAY says so and plays nothing; the instruments come from
// the soundfont's list in the instrument library.
TEST_F(MIDIPreviewRuns, WithoutASoundfontNothingPlaysAndTheSoundfontsListGivesTheInstruments)
{
    writeSong(folder + "/Song.mid");
    run([&](PlimoApp& app, PApplication&) {
        app.Preferences().gmSoundfont.SetTo((fTemp / "missing.sf2").c_str());
        PreviewRows f(folder, {"Song.mid"}, kMIDIRows);
        f.start();
        UIMIDIContents* view = f.midi(0);
        ASSERT_NE(view, nullptr);
        click(f.window, centre(view->PlayButton()));
        EXPECT_TRUE(WaitUntil([&] {
            return showsText(f.window, "GM soundfont not available!\nPlease set a valid GM soundfont in the settings.");
        })) << ::testing::PrintToString(layerTexts(f.window));
        EXPECT_FALSE(view->IsPlaying());
        EXPECT_EQ(playerOf(app, view), nullptr);
        EXPECT_EQ(app.Mixer()->CountSources(), 0);

        // The soundfont's list, generated from its presets, gives the instruments.
        if (!std::filesystem::exists(kSoundfont))
            GTEST_SKIP() << "no General MIDI soundfont (package timgm6mb-soundfont)";
        useSoundfont(app);
        ASSERT_EQ(app.EnsureGMSoundfont(), 0);
        Song* song = view->GetSong();
        std::vector<std::string> before;
        for (int32 i = 0; i < song->CountTracks(); i++)
            before.emplace_back(song->GetTrack(i)->GetInstrument()->name.String());
        EXPECT_EQ(AssignGMInstruments(song, (fTemp / "Other.sf2").c_str()), -1);
        for (int32 i = 0; i < song->CountTracks(); i++) {
            EXPECT_EQ(song->GetTrack(i)->GetInstrument()->name.String(), before[size_t(i)]) << "unchanged";
        }
        EXPECT_EQ(AssignGMInstruments(song, kSoundfont), 0);
        struct Case {
            int32 channel;
            int32 program;
            int32 bank;
        };
        // Piano (program 0), the drums on the percussion bank, the strings (program 48).
        for (const Case& c : {Case{0, 0, 0}, Case{9, -1, 128}, Case{2, 48, 0}}) {
            SCOPED_TRACE(c.channel);
            bool found = false;
            for (int32 i = 0; i < song->CountTracks(); i++) {
                Track* track = song->GetTrack(i);
                if (track->GetChannel() != c.channel)
                    continue;
                found = true;
                const Instrument* instrument = track->GetInstrument();
                EXPECT_EQ(instrument->kind, Instrument::kKindSoundfont);
                EXPECT_EQ(instrument->bank, c.bank) << instrument->name.String();
                if (c.program >= 0) {
                    EXPECT_EQ(instrument->program, c.program) << instrument->name.String();
                }
                EXPECT_EQ(track->GetChannel(), c.channel) << "the channel is kept";
            }
            EXPECT_TRUE(found);
        }
    });
}

// A track button dragged drags the track out as a new MIDI file of its own, named after the
// file and the track, in a private folder of the temp folder.
TEST_F(MIDIPreviewRuns, ATrackDragsOutAsItsOwnMIDIFile)
{
    struct NameCase {
        const char* file;
        const char* channel;
        const char* expected;
    };
    for (const NameCase& c : {NameCase{"Song.mid", "Piano", "Song-Piano.mid"},
             NameCase{"Song.Mid", "Piano", "Song.Mid-Piano.mid"}, NameCase{"Song.MID", "Piano", "Song-Piano.mid"},
             NameCase{"Song.mid", "", "Song-Track.mid"}, NameCase{"Song.mid", "../evil", "Song-.._evil.mid"},
             NameCase{"Song.mid", "a/b\\c", "Song-a_b_c.mid"}}) {
        EXPECT_STREQ(TrackDragFileName(c.file, c.channel).String(), c.expected) << c.file << " " << c.channel;
    }
    const std::string tooLong = std::string(250, 'x') + ".mid";
    writeSong(folder + "/Song.mid");
    std::filesystem::copy_file(folder + "/Song.mid", folder + "/" + tooLong);
    run([&](PlimoApp&, PApplication&) {
        const std::string dragFolder = UIMIDIContents::DragFolder().String();
        ASSERT_FALSE(dragFolder.empty());
        EXPECT_EQ(dragFolder, std::string(UIMIDIContents::DragFolder().String())) << "made once per run";
        EXPECT_EQ(std::filesystem::path(dragFolder).parent_path(), std::filesystem::path(GetTempFolder().String()));
        EXPECT_EQ(std::filesystem::status(dragFolder).permissions(), std::filesystem::perms::owner_all);

        PreviewRows f(folder, {"Song.mid", tooLong}, kMIDIRows);
        auto* target = new TestWindow(PRect(700, 0, 900, 200), "target");
        auto* drop = new DropElement();
        {
            auto* root = new UIElement(PRect(0, 0, 200, 200), "root", 0, 0, 64000, 0, 64000, 1, 0);
            target->SetRootElement(root, false, true, false);
            root->AddChildQuietly(drop);
            drop->SetFrame(PRect(0, 0, 200, 200));
            target->PlatformShow();
        }
        f.start();
        // An earlier export of that name is replaced.
        const std::string path = dragFolder + "/Song-.._evil.mid";
        testing_support::WriteFile(path, "stale");

        const auto dragButton = [&](UIMIDIContents* view) {
            UIButton* strings = view->TrackButtons().back();
            const PPoint at = centre(strings);
            f.window->ScriptMouse({{at, 1}, {PPoint(at.x + 20, at.y), 1}, {PPoint(750, 50), 1},
                {PPoint(760, 60), 1}, {PPoint(760, 60), 0}});
            // The press waits in the drag on a thread of its own; this thread plays the main
            // thread's part of the drag.
            std::thread press([&] { f.window->QueueMouseButton(int32(at.x), int32(at.y), 0, 1, 1); });
            const auto joined = [&](bool result) {
                press.join();
                f.window->SetMouse(at, 0);
                return result;
            };
            for (int32 step = 0; step < 3; step++) {
                UIDragSession* session = nullptr;
                for (int32 i = 0; i < 2000 && session == nullptr; i++) {
                    session = UIDragSession::Current();
                    if (session != nullptr && !session->Tracking())
                        session = nullptr;
                    if (session == nullptr)
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                if (session == nullptr)
                    return joined(false);
                session->Poll();
            }
            return joined(true);
        };
        UIMIDIContents* view = f.midi(0);
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(dragButton(view));
        ASSERT_TRUE(WaitUntil([&] { return !drop->drops.empty(); }));
        std::vector<PMessage> drops = drop->takeDrops();
        ASSERT_EQ(drops.size(), 1u);
        const char* file = drops[0].GetString("file", 0);
        ASSERT_NE(file, nullptr);
        EXPECT_EQ(std::string(file), path);
        // The drag is no click: the track stays audible.
        EXPECT_EQ(view->TrackButtons().back()->Value(), 1);
        EXPECT_FALSE(static_cast<Track*>(view->TrackButtons().back()->UserData())->IsEffectivelyMuted());
        int status = -1;
        std::istringstream read(RunCommand({"/usr/bin/python3", "-c", kReadNotes, path}, &status));
        ASSERT_EQ(status, 0);
        int32 tracks = 0, notes = 0, channel = -1, note = 0, tick = -1;
        read >> tracks >> notes >> channel >> note >> tick;
        EXPECT_EQ(notes, 1) << "only the strings' note";
        EXPECT_EQ(channel, 2);
        EXPECT_EQ(note, 55);
        EXPECT_EQ(tick, 0);

        // A name the file system refuses: an error naming the file, and no drag.
        UIMIDIContents* refused = f.midi(1);
        ASSERT_NE(refused, nullptr);
        EXPECT_FALSE(dragButton(refused));
        EXPECT_TRUE(WaitUntil([&] { return showsText(f.window, "Could not write"); }));
        EXPECT_TRUE(drop->takeDrops().empty());
        target->Quit();
    });
}

// A view detached or destroyed while it plays leaves no player of its own in the mixer, and
// one destroyed while its song ends is left alone by the end function.
TEST_F(MIDIPreviewRuns, DetachedOrDestroyedViewsLeaveNoPlayer)
{
    if (!std::filesystem::exists(kSoundfont))
        GTEST_SKIP() << "no General MIDI soundfont (package timgm6mb-soundfont)";
    writeSong(folder + "/Song.mid");
    run([&](PlimoApp& app, PApplication&) {
        useSoundfont(app);
        {
            PreviewRows f(folder, {"Song.mid"}, kMIDIRows);
            f.start();
            UIMIDIContents* view = f.midi(0);
            click(f.window, centre(view->PlayButton()));
            ASSERT_TRUE(WaitUntil([&] { return view->IsPlaying(); }, 30000));
            closeBubbles(f.window);
            UIElement* root = f.window->RootElement();
            {
                UIWindowLocker locker(f.window, false);
                root->DetachChild(f.list, false);
            }
            EXPECT_EQ(playerOf(app, view), nullptr);
            EXPECT_EQ(app.Mixer()->CountSources(), 0);
            {
                UIWindowLocker locker(f.window, false);
                root->AddChildQuietly(f.list);
            }
            f.draw();
            click(f.window, centre(view->PlayButton()));
            ASSERT_TRUE(WaitUntil([&] { return view->IsPlaying(); }));
            {
                UIWindowLocker locker(f.window, false);
                f.list->RemoveItem(f.list->ItemAt(0), true);
            }
            EXPECT_EQ(app.Mixer()->CountSources(), 0);
        }
        // Destroyed while the device plays the song's last blocks on another thread: two
        // bars at 120 bpm are 400 blocks of 480 frames.
        for (int32 blocksBeforeEnd : {0, 2, 5, 12}) {
            SCOPED_TRACE(blocksBeforeEnd);
            PreviewRows f(folder, {"Song.mid"}, kMIDIRows);
            f.start();
            UIMIDIContents* view = f.midi(0);
            click(f.window, centre(view->PlayButton()));
            ASSERT_TRUE(WaitUntil([&] { return view->IsPlaying(); }));
            for (int32 block = 0; block < 400 - blocksBeforeEnd - 10; block++) {
                backend.Pump(1, 480);
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
            std::thread device([&] {
                for (int32 block = 0; block < 80; block++) {
                    backend.Pump(1, 480);
                    std::this_thread::sleep_for(std::chrono::microseconds(300));
                }
            });
            std::this_thread::sleep_for(std::chrono::milliseconds(3 + blocksBeforeEnd));
            {
                UIWindowLocker locker(f.window, false);
                f.list->RemoveItem(f.list->ItemAt(0), true);
            }
            EXPECT_EQ(app.Mixer()->CountSources(), 0);
            device.join();
        }
        app.StopAudioEngine();
    });
}

} // namespace
