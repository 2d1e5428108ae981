// The audio preview in file list rows on a running memory-bitmap test window, inside a
// started application whose audio engine plays on SDL's disk driver: the waveform of a
// WAV's extracted record, PLAY measured in the output (a 1 kHz sine by sox), clicks at
// the edges, a click that stops, LOOP past the file's end, a second preview stopping the
// first, detaching and deleting playing views.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "browser/UIAudioContents.h"
#include "platform/AudioOutput.h"
#include "tests/app/AppRuns.h"
#include "tests/audio/AudioFixtures.h"
#include "tests/browser/PreviewRowsFixture.h"
#include "tests/ui/support/ApplicationScenario.h"
#include "ui/widgets/UIButton.h"
#include "ui/window/UIWindowGuards.h"

namespace {

using audio_fixtures::Sox;

constexpr int32 kRate = 48000;
// Samples above this count as sound: the sines are at half scale.
constexpr int16 kSoundLevel = 2000;

// The playing views switch their buttons on their window's thread, under its lock.
int32 valueOf(UIButton* button)
{
    UIWindowLocker locker(button->Window(), false);
    return button->Value();
}

// The raw output of SDL's disk driver: 16-bit stereo frames at 48 kHz, read from a mark.
class DiskOutput {
public:
    explicit DiskOutput(std::string path) : fPath(std::move(path)) {}
    void mark() { fMark = size(); }
    // The left samples written since the mark.
    std::vector<int16> sinceMark() const
    {
        std::ifstream in(fPath, std::ios::binary);
        in.seekg(std::streamoff(fMark));
        std::vector<int16> left;
        int16 frame[2];
        while (in.read(reinterpret_cast<char*>(frame), sizeof(frame)))
            left.push_back(frame[0]);
        return left;
    }
    size_t size() const
    {
        std::error_code error;
        const auto bytes = std::filesystem::file_size(fPath, error);
        return error ? 0 : size_t(bytes) / 4 * 4;
    }

private:
    std::string fPath;
    size_t fMark = 0;
};

int32 soundFrames(const std::vector<int16>& samples)
{
    int32 count = 0;
    for (int16 sample : samples)
        count += std::abs(int32(sample)) > kSoundLevel ? 1 : 0;
    return count;
}

// Zero crossings upward per second over the sounding samples.
double roughFrequency(const std::vector<int16>& samples)
{
    int32 crossings = 0, sounding = 0;
    for (size_t i = 1; i < samples.size(); i++) {
        if (std::abs(int32(samples[i])) <= kSoundLevel && std::abs(int32(samples[i - 1])) <= kSoundLevel)
            continue;
        sounding++;
        crossings += samples[i - 1] < 0 && samples[i] >= 0 ? 1 : 0;
    }
    return sounding > 0 ? double(crossings) * kRate / sounding : 0;
}

class AudioPreviewRuns : public AppRuns {
protected:
    // The mouse comes to the point, presses and releases there, as a hand does it.
    static void click(TestWindow* window, PPoint at)
    {
        window->SetMouse(at, 0);
        window->MouseMoved(int32(at.x), int32(at.y), 0, nullptr);
        window->SetMouse(at, 1);
        window->QueueMouseButton(int32(at.x), int32(at.y), 0, 1, 1);
        window->SetMouse(at, 0);
        window->QueueMouseRelease(int32(at.x), int32(at.y));
    }
    static PPoint centre(const UIElement* element)
    {
        const PRect frame = element->Frame();
        return PPoint(std::floor((frame.left + frame.right) / 2), std::floor((frame.top + frame.bottom) / 2));
    }
};

// Waveform rows 400 pixels wide and 40 high in a 600 by 400 window.
constexpr PreviewRows::Layout kAudioRows{600, 400, 400, 40};

TEST_F(AudioPreviewRuns, PreviewsPlayStopLoopAndHandOverInTheOutput)
{
    const std::string folder = fTemp / "sounds";
    std::filesystem::create_directories(folder);
    Sox({"-n", "-r", "48000", "-c", "1", "-b", "16", folder + "/sine.wav", "synth", "1", "sine", "1000", "vol", "0.5"});
    Sox({"-n", "-r", "48000", "-c", "2", "-b", "16", folder + "/long.wav", "synth", "30", "sine", "1000", "vol",
        "0.5"});
    Sox({"-n", "-r", "48000", "-c", "1", "-b", "16", folder + "/short.wav", "synth", "0.1", "sine", "1000", "vol",
        "0.5"});
    const std::string raw = fTemp / "out.raw";
    testing_support::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    testing_support::ScopedEnv file("SDL_DISKAUDIOFILE", raw);
    platform::SetAudioOutput(nullptr);
    DiskOutput output(raw);

    run([&](PlimoApp& app, PApplication&) {
        PreviewRows f(folder, {"sine.wav", "long.wav", "short.wav"}, kAudioRows);
        ASSERT_EQ(f.views.size(), 3u);
        f.start();
        UIAudioContents* sine = f.audio(0);
        UIAudioContents* longer = f.audio(1);
        UIAudioContents* shorter = f.audio(2);
        ASSERT_TRUE(sine != nullptr && longer != nullptr && shorter != nullptr);

        // The waveforms: a second of sine is an envelope (peak and RMS), a tenth of a
        // second sample data; the buttons sit in the top-left corner.
        const PRect frame = sine->Frame();
        EXPECT_GT(f.countPixels(frame, UIColorManager::Get()->GetColor(0x090000)), 100) << "RMS envelope";
        EXPECT_GT(f.countPixels(shorter->Frame(), UIColorManager::Get()->GetColor(0x0A0000)), 50) << "samples";
        EXPECT_EQ(sine->PlayButton()->Frame().left, frame.left + 1);
        EXPECT_EQ(sine->PlayButton()->Frame().top, frame.top + 1);
        EXPECT_EQ(sine->LoopButton()->Frame().left, sine->PlayButton()->Frame().right);

        // PLAY plays the sine to its end, then switches itself off.
        EXPECT_FALSE(app.IsAudioEngineRunning());
        output.mark();
        click(f.window, centre(sine->PlayButton()));
        ASSERT_TRUE(WaitUntil([&] { return sine->IsPlaying(); }));
        EXPECT_TRUE(app.IsAudioEngineRunning());
        ASSERT_TRUE(WaitUntil([&] { return valueOf(sine->PlayButton()) == 0; }, 10000));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        std::vector<int16> played = output.sinceMark();
        EXPECT_NEAR(soundFrames(played), kRate, kRate / 10);
        EXPECT_NEAR(roughFrequency(played), 1000, 30);

        // A click at the left edge starts from the beginning, at the right edge from the end.
        const float bottom = frame.bottom - 3;
        output.mark();
        click(f.window, PPoint(frame.left, bottom));
        ASSERT_TRUE(WaitUntil([&] { return sine->IsPlaying(); }));
        ASSERT_TRUE(WaitUntil([&] { return valueOf(sine->PlayButton()) == 0; }, 10000));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_NEAR(soundFrames(output.sinceMark()), kRate, kRate / 10);
        output.mark();
        click(f.window, PPoint(frame.right - 1, bottom));
        ASSERT_TRUE(WaitUntil([&] { return valueOf(sine->PlayButton()) == 0; }, 10000));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_LT(soundFrames(output.sinceMark()), kRate / 50);

        // A click while it plays stops it.
        click(f.window, centre(longer->PlayButton()));
        ASSERT_TRUE(WaitUntil([&] { return longer->IsPlaying(); }));
        click(f.window, PPoint(longer->Frame().left + 200, longer->Frame().bottom - 3));
        ASSERT_TRUE(WaitUntil([&] { return !longer->IsPlaying() && valueOf(longer->PlayButton()) == 0; }));

        // LOOP keeps a tenth of a second going for a whole second and more.
        click(f.window, centre(shorter->LoopButton()));
        ASSERT_TRUE(WaitUntil([&] { return valueOf(shorter->LoopButton()) == 1; }));
        output.mark();
        click(f.window, centre(shorter->PlayButton()));
        ASSERT_TRUE(WaitUntil([&] { return shorter->IsPlaying(); }));
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        EXPECT_TRUE(shorter->IsPlaying());
        EXPECT_EQ(valueOf(shorter->PlayButton()), 1);
        EXPECT_GT(soundFrames(output.sinceMark()), kRate * 8 / 10);

        // Starting a second preview stops the first, whose PLAY switches itself off.
        click(f.window, centre(longer->PlayButton()));
        ASSERT_TRUE(WaitUntil([&] { return longer->IsPlaying(); }));
        ASSERT_TRUE(WaitUntil([&] { return valueOf(shorter->PlayButton()) == 0; }));
        EXPECT_FALSE(shorter->IsPlaying());

        // Detaching a playing view releases its sound: the output falls silent.
        UIElement* root = f.window->RootElement();
        {
            UIWindowLocker locker(f.window, false);
            root->DetachChild(f.list, false);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        output.mark();
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        EXPECT_EQ(soundFrames(output.sinceMark()), 0);
        {
            UIWindowLocker locker(f.window, false);
            root->AddChildQuietly(f.list);
        }
        f.draw();

        // A view deleted while its sound ends is left alone by the end function.
        click(f.window, centre(shorter->LoopButton()));
        ASSERT_TRUE(WaitUntil([&] { return valueOf(shorter->LoopButton()) == 0; }));
        for (int32 delay : {60, 90, 110, 140}) {
            PreviewRows again(folder, {"short.wav"}, kAudioRows);
            again.start();
            UIAudioContents* view = again.audio(0);
            ASSERT_NE(view, nullptr);
            click(again.window, centre(view->PlayButton()));
            ASSERT_TRUE(WaitUntil([&] { return valueOf(view->PlayButton()) == 1; }));
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            {
                UIWindowLocker locker(again.window, false);
                again.list->RemoveItem(again.list->ItemAt(0), true);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    });
}

} // namespace
