// Choosing the renderer's device: the MME device search, rates and block sizes, the WASAPI
// statuses and their messages, the ASIO driver search and its format limits, the host API
// list, "Audio Disabled", starting and stopping, and a device that goes away.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "audio/devices/ASIOControl.h"
#include "audio/devices/CSoundOut.h"
#include "tests/audio/FakeASIODriver.h"
#include "tests/audio/RendererTestBed.h"
#include "tests/support/WaitUntil.h"

namespace {

using platform::AudioStreamStatus;

// googletest builds a new fixture object for each test, so scripted statuses, message boxes and
// opened streams held by the bed do not carry over from one test to the next.
class AudioDeviceSelectionTest : public ::testing::Test {
protected:
    // The fake ASIO drivers are installed through free functions, not through the bed, so a new
    // bed would not remove them. TearDown runs before the members are destroyed, so the renderer
    // still exists while the drivers are reset.
    void TearDown() override { ResetASIODrivers(); }

    // GetCurrentDevice fills both strings at once, so this helper and the next each drop one. They
    // return a std::string because the PString locals end with the call.
    std::string currentHostApi()
    {
        PString api, device;
        bed.renderer->GetCurrentDevice(&api, &device);
        return api.String();
    }
    std::string currentDevice()
    {
        PString api, device;
        bed.renderer->GetCurrentDevice(&api, &device);
        return device.String();
    }

    // The order and the rates matter to the tests: index 0 is Speakers, which an empty name
    // selects, and index 1 is Headphones. The different rates, 48000 and 44100, show whose own
    // rate was taken when a caller passes rate 0.
    RendererTestBed bed{{{"Speakers", 48000, 2, 16}, {"Headphones", 44100, 2, 16}}};
};

TEST_F(AudioDeviceSelectionTest, MMEBlocksAreMillisecondsRaisedToMultiplesOf256)
{
    struct Case {
        int32 milliseconds;
        int32 rate;
        int32 frames;
    };
    // 10 ms at 44100 is 441 frames, raised to 512; 40 ms at 48000 is 1920, raised to 2048; 16 ms
    // is exactly 768, or 3 * 256, and stays. 0 ms gives 2560, and so does 4 ms, although its 192
    // frames would otherwise be raised to 256: very short requests take the default length
    // instead.
    const std::vector<Case> cases = {{0, 48000, 2560}, {10, 44100, 512}, {40, 48000, 2048}, {16, 48000, 768}, {4, 48000, 2560}};
    for (const Case& c : cases) {
        // The cases run on one renderer without a Stop between them, so SetDevice itself has to
        // close the previous stream. The ASSERT also guards Requests().back() below, which needs
        // at least one recorded request.
        ASSERT_EQ(bed.renderer->SetDevice("Windows MME", "Speakers", c.rate, c.milliseconds, 0, false, nullptr), 0);
        EXPECT_EQ(bed.renderer->BlockFrames(), c.frames) << c.milliseconds << " ms at " << c.rate;
        EXPECT_EQ(bed.backend.Requests().back().bufferFrames, c.frames);
        EXPECT_EQ(bed.renderer->SampleRate(), c.rate);
        EXPECT_EQ(bed.backend.OpenStreamCount(), 1) << "the device opened before is closed";
    }
    EXPECT_EQ(bed.renderer->HostApiId(), kHostApiMME);
    EXPECT_EQ(currentHostApi(), "Windows MME");
    EXPECT_EQ(currentDevice(), "Speakers");
}

TEST_F(AudioDeviceSelectionTest, MMEDeviceSearchAndRateProbe)
{
    // Rate 0: the first rate of the table the device takes.
    bed.backend.SetFormatFilter([](int32, int32 rate, int32, int32) { return rate != 48000; });
    PString name;
    // The filter refuses 48000, so the probe settles on 44100. The renderer's rate and the one in
    // the backend's request are checked separately, because a probe result that stayed in the
    // renderer would open the device at another rate.
    ASSERT_EQ(bed.renderer->SetDevice("Windows MME", "", 0, 10, 0, false, &name), 0);
    EXPECT_EQ(bed.renderer->SampleRate(), 44100);
    EXPECT_EQ(bed.backend.Requests().back().sampleRate, 44100);
    EXPECT_EQ(bed.backend.Requests().back().device, 0);
    EXPECT_STREQ(name.String(), "Speakers") << "an empty name opens the first device";

    // A rate other than 0 is passed on as given, and the name is matched to its index in the
    // output list, here 1.
    ASSERT_EQ(bed.renderer->SetDevice("Windows MME", "Headphones", 32000, 10, 0, false, &name), 0);
    EXPECT_EQ(bed.backend.Requests().back().device, 1);
    EXPECT_EQ(bed.renderer->SampleRate(), 32000);

    // No rate taken at all: 48000.
    bed.backend.SetFormatFilter([](int32, int32, int32, int32) { return false; });
    // The call succeeds although the filter refuses every format, so the filter answers the probe
    // but does not make the open fail.
    ASSERT_EQ(bed.renderer->SetDevice("Windows MME", "", 0, 10, 0, false, nullptr), 0);
    EXPECT_EQ(bed.renderer->SampleRate(), 48000);

    // Nothing so far may have raised a box, since the checks below take Boxes()[0] for the one
    // from the failed search.
    ASSERT_TRUE(bed.boxes.Boxes().empty());
    // A name that matches nothing still ends the previous device: its stream is closed, the
    // renderer turns inactive and the block size drops to 0. The output string is emptied too,
    // although an earlier call had filled it, so a caller cannot mistake an old name for the
    // opened device.
    EXPECT_EQ(bed.renderer->SetDevice("Windows MME", "Nope", 0, 10, 0, false, &name), -1);
    ASSERT_EQ(bed.boxes.Boxes().size(), 1u);
    EXPECT_EQ(bed.boxes.Boxes()[0].title, "Audio error");
    EXPECT_EQ(bed.boxes.Boxes()[0].text, "Failed to initialize audio device 'Nope'");
    EXPECT_EQ(bed.boxes.Boxes()[0].icon, MessageBoxIcon::Warning);
    EXPECT_FALSE(bed.renderer->IsActive());
    EXPECT_EQ(bed.renderer->SampleRate(), 48000);
    EXPECT_EQ(bed.renderer->BlockFrames(), 0);
    EXPECT_STREQ(name.String(), "");
    EXPECT_EQ(bed.backend.OpenStreamCount(), 0) << "the device before is closed";

    // A refused open.
    bed.backend.ScriptOpenStatuses({AudioStreamStatus::Failed});
    // Here the device is found but its open fails. Unlike after the failed search, the requested
    // 22050 stays as the renderer's rate, so the rate says nothing about whether a device is open.
    // Start refuses because the renderer is not active.
    EXPECT_EQ(bed.renderer->SetDevice("Windows MME", "Speakers", 22050, 10, 0, false, nullptr), -1);
    EXPECT_EQ(bed.renderer->SampleRate(), 22050);
    EXPECT_EQ(bed.renderer->Start(), -1);
}

TEST_F(AudioDeviceSelectionTest, MMEDeviceNames)
{
    // The first argument is the host API's index. It is 0 for MME because no ASIO driver is
    // installed here; with one installed, ASIO takes index 0 and the others move up by one.
    EXPECT_EQ(bed.renderer->DeviceCount(0), 2);
    EXPECT_STREQ(bed.renderer->DeviceName(0, 1), "Headphones");
    // With two outputs, index 2 is one past the end. The lookup answers with a placeholder text
    // and not with null, so callers must use IsDeviceListed to tell a real entry from a bad index.
    EXPECT_STREQ(bed.renderer->DeviceName(0, 2), "(Device Error)");
    EXPECT_TRUE(bed.renderer->IsDeviceListed(0, 1));
    EXPECT_FALSE(bed.renderer->IsDeviceListed(0, 2));
    EXPECT_FALSE(bed.renderer->IsDeviceListed(0, -1));
    // This asks the MME output directly, without the renderer. It accepts index -1 and gives a
    // name with a suffix, while the renderer's IsDeviceListed refuses -1.
    CSoundOut mme(16);
    EXPECT_STREQ(mme.DeviceName(-1), "Speakers - Output");
    // Index 0 now exists but cannot be read. That is enough for IsAvailable to be false, although
    // the second output was left as it was.
    bed.backend.SetUnreadableOutput(0);
    EXPECT_STREQ(mme.DeviceName(0), "(Device Error)");
    EXPECT_FALSE(mme.IsAvailable());
    EXPECT_EQ(bed.renderer->SetDevice("Windows MME", "", 48000, 10, 0, false, nullptr), -1) << "device 0 cannot be asked";
}

TEST_F(AudioDeviceSelectionTest, WASAPIStatusesBecomeMessages)
{
    struct Case {
        const char* hostApi;
        AudioStreamStatus status;
        int32 result;
        const char* message; // null: no box
        bool active;
    };
    const char* exclusiveText =
        "Exclusive mode not allowed. Please enable exclusive mode for this device in Control Panel / Sounds / "
        "Playback / <device> / Properties / Advanced  ([X] Allow applications to take exclusive control of this device)\n";
    // Each row expects result 0 and an active renderer, even where the open fails. For WASAPI a
    // failed open therefore shows neither in the return value nor in IsActive, but in the message
    // box. The MME path differs: there the same Failed status makes SetDevice return -1.
    const std::vector<Case> cases = {
        {"WASAPI Shared Mode", AudioStreamStatus::Ok, 0, nullptr, true},
        {"WASAPI Shared Mode", AudioStreamStatus::Failed, 0, "The audio device could not be opened through SDL2.\n", true},
        {"WASAPI Exclusive Mode", AudioStreamStatus::ExclusiveRefused, 0, exclusiveText, true},
        {"WASAPI Exclusive Mode", AudioStreamStatus::DeviceInUse, 0, "Exclusive mode not allowed. Device is already in use.\n", true},
        {"WASAPI Shared Mode", AudioStreamStatus::BufferError, 0, "WASAPI buffer error.\n", true},
        {"WASAPI Shared Mode", AudioStreamStatus::BufferTooLarge, 0, "WASAPI buffer too large error.\n", true},
        {"WASAPI Exclusive Mode", AudioStreamStatus::BufferSizeError, 0, "WASAPI buffer size error.\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message != nullptr ? c.message : "no message");
        // Boxes pile up over the whole loop, so each pass compares with the count taken just
        // before its own call.
        const size_t before = bed.boxes.Boxes().size();
        // The status has to be scripted first, because the stream is opened inside SetDevice.
        bed.backend.ScriptOpenStatuses({c.status});
        EXPECT_EQ(bed.renderer->SetDevice(c.hostApi, "Headphones", 0, 5, 0, false, nullptr), c.result);
        const auto boxes = bed.boxes.Boxes();
        if (c.message == nullptr) {
            EXPECT_EQ(boxes.size(), before);
        } else {
            ASSERT_EQ(boxes.size(), before + 1);
            EXPECT_EQ(boxes.back().title, "Audio error");
            EXPECT_EQ(boxes.back().text, c.message);
        }
        EXPECT_EQ(bed.renderer->IsActive(), c.active);
        EXPECT_EQ(bed.renderer->SampleRate(), 44100) << "the entry's own rate";
        EXPECT_EQ(currentHostApi(), c.hostApi);
        EXPECT_EQ(currentDevice(), "Headphones");
    }
    // The retries of an unaligned exclusive buffer end in their message.
    const AudioStreamStatus unaligned = AudioStreamStatus::BufferNotAligned;
    // An unaligned buffer is answered with another attempt, so one scripted status would not reach
    // the message; three in a row do. SetDevice still returns 0 while BlockFrames is 0, so a
    // caller must not divide by the block size on the strength of the return value.
    bed.backend.ScriptOpenStatuses({unaligned, unaligned, unaligned});
    EXPECT_EQ(bed.renderer->SetDevice("WASAPI Exclusive Mode", "Speakers", 48000, 5, 0, false, nullptr), 0);
    EXPECT_EQ(bed.boxes.Boxes().back().text, "Audio buffer size is not aligned.\n");
    EXPECT_EQ(bed.renderer->BlockFrames(), 0);

    // No entry of the name: no client at all.
    EXPECT_EQ(bed.renderer->SetDevice("WASAPI Shared Mode", "Nothing", 44100, 5, 0, false, nullptr), -1);
    EXPECT_EQ(bed.boxes.Boxes().back().text, "The audio device could not be opened through SDL2.\n");
    EXPECT_FALSE(bed.renderer->IsActive());
    EXPECT_EQ(bed.renderer->SampleRate(), 48000);
    EXPECT_EQ(bed.renderer->HostApiId(), kHostApiWASAPIShared);
}

TEST_F(AudioDeviceSelectionTest, WASAPINamesOutAndBlockFrames)
{
    PString name;
    // 5 ms at 48000 would be 240 frames, yet shared mode gives 480, which is 10 ms: the requested
    // length has no effect here.
    ASSERT_EQ(bed.renderer->SetDevice("WASAPI Shared Mode", "Speakers", 48000, 5, 0, false, &name), 0);
    EXPECT_STREQ(name.String(), "Speakers");
    EXPECT_EQ(bed.renderer->BlockFrames(), 480) << "shared mode keeps the default period";
    // This marker text shows whether the next call writes to the string. Exclusive mode leaves it
    // alone, so callers should not rely on the output name there.
    name.SetTo("untouched");
    ASSERT_EQ(bed.renderer->SetDevice("WASAPI Exclusive Mode", "Speakers", 48000, 5, 0, false, &name), 0);
    EXPECT_STREQ(name.String(), "untouched");
    // In exclusive mode the 5 ms do count: they make 240 frames, and the result is the next lower
    // multiple of 32, 7 * 32 = 224.
    EXPECT_EQ(bed.renderer->BlockFrames(), 224);
    EXPECT_EQ(bed.backend.OpenStreamCount(), 1);
    // Without ASIO, index 1 is shared mode and index 2 is exclusive mode. Both list the backend's
    // outputs in the same order.
    EXPECT_EQ(bed.renderer->DeviceCount(1), 2);
    EXPECT_STREQ(bed.renderer->DeviceName(2, 0), "Speakers");
}

TEST_F(AudioDeviceSelectionTest, AudioDisabledKeepsTheHostApiAndStopsOutput)
{
    // A running stream comes first, so that disabling has something to stop and a host API name to
    // keep.
    ASSERT_EQ(bed.renderer->SetDevice("Windows MME", "Speakers", 44100, 10, 0, false, nullptr), 0);
    ASSERT_EQ(bed.renderer->Start(), 0);
    // Both spellings mean the same. The second pass starts from an already disabled renderer, so
    // disabling twice must work as well. The 96000 Hz and 100 ms passed in are ignored: the
    // renderer reports 48000 Hz and 480 frames, which is 10 ms.
    for (const char* disabled : {"Audio Disabled", "None"}) {
        EXPECT_EQ(bed.renderer->SetDevice(disabled, "whatever", 96000, 100, 0, true, nullptr), 0);
        EXPECT_FALSE(bed.renderer->IsActive());
        EXPECT_EQ(bed.renderer->SampleRate(), 48000);
        EXPECT_EQ(bed.renderer->BlockFrames(), 480);
        EXPECT_EQ(currentHostApi(), "Windows MME");
        EXPECT_EQ(bed.backend.OpenStreamCount(), 0);
    }
    // Disabling returned 0, but it leaves the renderer inactive, and Start depends on that state.
    EXPECT_EQ(bed.renderer->Start(), -1);
    // An unknown host API fails without a box. The check that follows also makes sure that the two
    // boxes read further down come from the null arguments.
    EXPECT_EQ(bed.renderer->SetDevice("Something else", "Speakers", 0, 0, 0, false, nullptr), -1);
    EXPECT_TRUE(bed.boxes.Boxes().empty());

    // The host API and the device name are checked for null separately, each with its own text.
    // The title here is "Audio Error" with a capital E, unlike the "Audio error" of failed opens,
    // and the comparison is exact.
    EXPECT_EQ(bed.renderer->SetDevice(nullptr, "Speakers", 0, 0, 0, false, nullptr), -1);
    EXPECT_EQ(bed.renderer->SetDevice("Windows MME", nullptr, 0, 0, 0, false, nullptr), -1);
    const auto boxes = bed.boxes.Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "Audio Error");
    EXPECT_EQ(boxes[0].text, "SetDevice: host api is NULL");
    EXPECT_EQ(boxes[1].text, "SetDevice: device name is NULL");

    // This sets a rate and block size while nothing is open. 10 ms at 44100 is 441 frames, and
    // clearing the low three bits gives 440, a multiple of 8.
    EXPECT_EQ(bed.renderer->SetFormatWithoutDevice("ignored", 44100, 10), 0);
    EXPECT_EQ(bed.renderer->BlockFrames(), 440) << "441 with the low three bits cleared";
    EXPECT_EQ(bed.renderer->SampleRate(), 44100);
}

TEST_F(AudioDeviceSelectionTest, StartAndStop)
{
    // A renderer of its own, on which SetDevice was not called, shows the initial state: Start
    // refuses, and the names are placeholder texts instead of empty strings.
    AudioRenderer fresh;
    EXPECT_EQ(fresh.Start(), -1) << "no device set";
    PString api, device;
    fresh.GetCurrentDevice(&api, &device);
    EXPECT_STREQ(api.String(), "Default API");
    EXPECT_STREQ(device.String(), "Default Device");
    EXPECT_EQ(fresh.HostApiId(), kHostApiDefault);
}

TEST_F(AudioDeviceSelectionTest, StopClosesTheDeviceAndLeavesItActive)
{
    ASSERT_EQ(bed.renderer->SetDevice("Windows MME", "Speakers", 48000, 10, 0, false, nullptr), 0);
    EXPECT_TRUE(bed.backend.IsPlaying()) << "the device plays from SetDevice on";
    ASSERT_EQ(bed.renderer->Start(), 0);
    EXPECT_TRUE(bed.renderer->IsRunning());
    bed.backend.Pump(2);
    // Stop ends running and closes the stream, but the renderer stays active. Active therefore
    // means that a device was chosen, not that a stream is open.
    bed.renderer->Stop();
    EXPECT_FALSE(bed.renderer->IsRunning());
    EXPECT_TRUE(bed.renderer->IsActive());
    EXPECT_EQ(bed.backend.OpenStreamCount(), 0);
    // After Stop the ring buffer is the caller's: no block arrives any more.
    const size_t blocks = bed.recorder.Blocks().size();
    // The absence of an event cannot be waited for, so a fixed pause gives a render thread that
    // was still working time to deliver a block. The count was taken after Stop returned, so a
    // late block would change it.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(bed.recorder.Blocks().size(), blocks);
    // Start goes by the active state and succeeds, but it does not open the stream again: Pump
    // gets nothing. After a Stop, sound needs another SetDevice, as the next lines do.
    EXPECT_EQ(bed.renderer->Start(), 0) << "still active, though nothing plays";
    EXPECT_TRUE(bed.backend.Pump(1).empty());

    ASSERT_EQ(bed.renderer->SetDevice("WASAPI Shared Mode", "Speakers", 48000, 10, 0, false, nullptr), 0);
    bed.renderer->Stop();
    EXPECT_EQ(bed.backend.OpenStreamCount(), 0);
    // Stop has already closed the stream, so Shutdown has to cope with having none open.
    bed.renderer->Shutdown();
}

TEST_F(AudioDeviceSelectionTest, HostApiListWithAndWithoutASIODrivers)
{
    // Without ASIO the list is MME, shared mode and exclusive mode, at 0 to 2. An index outside it
    // gives a null name, so callers must check before using the text.
    EXPECT_EQ(bed.renderer->HostApiCount(), 3);
    EXPECT_STREQ(bed.renderer->HostApiName(0), "Windows MME");
    EXPECT_STREQ(bed.renderer->HostApiName(2), "WASAPI Exclusive Mode");
    EXPECT_EQ(bed.renderer->HostApiName(3), nullptr);
    EXPECT_EQ(bed.renderer->HostApiName(-1), nullptr);
    EXPECT_EQ(bed.renderer->HostApiIndex("WASAPI Shared Mode"), 1);
    EXPECT_EQ(bed.renderer->HostApiIndex("ASIO"), -1);
    EXPECT_EQ(bed.renderer->AttachWindow(nullptr), 0);
    EXPECT_EQ(bed.renderer->SetDevice("ASIO", "", 0, 0, 0, false, nullptr), -1) << "no drivers";

    InstallFakeASIODriver("Fake ASIO", {});
    // With a driver installed, ASIO goes to the front and the others move up: shared mode goes
    // from 1 to 2. An index kept from before is then wrong, so look host APIs up by name again
    // after AttachWindow.
    EXPECT_EQ(bed.renderer->AttachWindow(nullptr), 1);
    EXPECT_EQ(bed.renderer->HostApiCount(), 4);
    EXPECT_STREQ(bed.renderer->HostApiName(0), "ASIO");
    EXPECT_EQ(bed.renderer->HostApiIndex("WASAPI Shared Mode"), 2);
    EXPECT_EQ(bed.renderer->HostApiIndex("ASIO"), 0);
    EXPECT_STREQ(bed.renderer->DeviceName(0, 0), "Fake ASIO");
    // The text for a bad index depends on the host API: ASIO says "Out Of Range" where MME says
    // "(Device Error)".
    EXPECT_STREQ(bed.renderer->DeviceName(0, 1), "Out Of Range");

    // Host APIs without devices are skipped, though they keep their index.
    bed.backend.SetOutputs({});
    // Emptying the backend's outputs hides MME from the search by name, while ASIO is still found
    // because its devices are the installed drivers.
    EXPECT_EQ(bed.renderer->HostApiIndex("Windows MME"), -1);
    EXPECT_EQ(bed.renderer->HostApiIndex("ASIO"), 0);
    ResetASIODrivers();
    bed.renderer->AttachWindow(nullptr);
    AudioRenderer noDevices;
    EXPECT_EQ(noDevices.HostApiIndex("WASAPI Shared Mode"), -1);
}

TEST_F(AudioDeviceSelectionTest, ASIODriverSearchAndFormatLimits)
{
    // Both values lie outside what the renderer accepts, so one open shows both replacements. The
    // tests below keep 128 and 64 frames as they are, so the lower limit for the buffer lies above
    // 16 and not above 64.
    FakeASIOConfig config;
    config.sampleRate = 384000;
    config.preferredSize = 16;
    auto fast = InstallFakeASIODriver("Fast ASIO", config);
    auto second = InstallFakeASIODriver("Second ASIO", {});
    bed.renderer->AttachWindow(nullptr);

    const size_t boxes = bed.boxes.Boxes().size();
    // Unlike MME and WASAPI, ASIO reports a missing device through the return value alone. The
    // search comes before any change, so the host API is still the default one.
    EXPECT_EQ(bed.renderer->SetDevice("ASIO", "Missing", 0, 10, 0, false, nullptr), -1);
    EXPECT_EQ(bed.boxes.Boxes().size(), boxes) << "no box";
    EXPECT_FALSE(bed.renderer->IsActive());
    EXPECT_EQ(bed.renderer->HostApiId(), kHostApiDefault) << "no state change";

    PString name;
    // An empty name takes the first installed driver. The fifth argument, 1, selects the channel
    // pair checked below.
    ASSERT_EQ(bed.renderer->SetDevice("ASIO", "", 0, 10, 1, false, &name), 0);
    EXPECT_STREQ(name.String(), "Fast ASIO");
    EXPECT_TRUE(bed.renderer->IsActive());
    EXPECT_FALSE(bed.renderer->IsRunning());
    EXPECT_EQ(currentHostApi(), "ASIO");
    EXPECT_EQ(currentDevice(), "Fast ASIO");
    // Above 192000 Hz the rate becomes 48000; 16 frames become 480.
    EXPECT_EQ(bed.renderer->SampleRate(), 48000);
    // The corrected rate has to reach the driver, not just the renderer. Reading the last call
    // also fixes the order: nothing else is called on the driver after its rate is set.
    EXPECT_EQ(fast->Calls().back(), "setSampleRate 48000");
    EXPECT_EQ(bed.renderer->BlockFrames(), 480);
    EXPECT_EQ(bed.renderer->ASIOBufferSize(), 480);
    // Channel pair 1: outputs 2 and 3.
    const auto buffers = fast->live.load()->Buffers();
    ASSERT_EQ(buffers.size(), 2u);
    EXPECT_EQ(buffers[0].channelNum, 2);
    EXPECT_EQ(buffers[1].channelNum, 3);

    // Changing to another driver has to release the first one. Its record outlives the instance,
    // so the null pointer can still be read here.
    ASSERT_EQ(bed.renderer->SetDevice("ASIO", "Second ASIO", 0, 10, 0, false, nullptr), 0);
    EXPECT_EQ(fast->live.load(), nullptr) << "the first driver was closed";
    EXPECT_EQ(bed.renderer->SampleRate(), 48000);
    EXPECT_EQ(bed.renderer->BlockFrames(), 256);

    // This driver is found, but its init fails. So the host API stays ASIO while the renderer
    // turns inactive, in contrast to the missing driver above, which changed nothing.
    FakeASIOConfig refusing;
    refusing.initFails = true;
    InstallFakeASIODriver("Broken ASIO", refusing);
    bed.renderer->AttachWindow(nullptr);
    EXPECT_EQ(bed.renderer->SetDevice("ASIO", "Broken ASIO", 0, 10, 0, false, nullptr), -1);
    EXPECT_FALSE(bed.renderer->IsActive());
    EXPECT_EQ(bed.renderer->HostApiId(), kHostApiASIO);
}

TEST_F(AudioDeviceSelectionTest, SetupASIORunsItsCommandSequence)
{
    FakeASIOConfig config;
    config.preferredSize = 128;
    auto record = InstallFakeASIODriver("Fake ASIO", config);
    // No device has been set yet, so SetupASIO must return without touching the installed driver.
    bed.renderer->SetupASIO(0, 0);
    EXPECT_TRUE(record->Calls().empty()) << "only for ASIO";
    bed.renderer->AttachWindow(nullptr);
    ASSERT_EQ(bed.renderer->SetDevice("ASIO", "Fake ASIO", 0, 10, 1, true, nullptr), 0);
    ASSERT_EQ(bed.renderer->Start(), 0);
    // Opening and starting also made calls. They are dropped so that the list below holds those of
    // SetupASIO alone.
    record->Clear();

    bed.renderer->SetupASIO(44100, 10);
    // The order is what matters: the driver is stopped before its buffers are disposed of, and
    // initialized again before new ones are created. createBuffers 2 128 means two channels of 128
    // frames. The final start restores playback, as the renderer was running before.
    const std::vector<std::string> expected = {"stop", "disposeBuffers", "init", "createBuffers 2 128", "start"};
    EXPECT_EQ(record->Calls(), expected);
    // The first pair again, whatever pair was chosen before.
    EXPECT_EQ(record->live.load()->Buffers()[0].channelNum, 0);
    EXPECT_EQ(bed.renderer->BlockFrames(), 128);
    EXPECT_EQ(bed.renderer->SampleRate(), 48000) << "a rate set while no driver is open does not reach it";
    EXPECT_TRUE(bed.renderer->IsActive());

    // The driver's requests arrive as window messages; the application answers them so.
    ASIOMessage(4, 0, nullptr, nullptr);
    // Clearing again makes the second run comparable. The sequence is the same with zero
    // arguments, so it does not depend on the rate or length passed in.
    record->Clear();
    bed.renderer->SetupASIO(0, 0);
    EXPECT_EQ(record->Calls(), expected);
}

TEST_F(AudioDeviceSelectionTest, ASIOBufferSwitchesServeTheRenderer)
{
    FakeASIOConfig config;
    config.preferredSize = 64;
    auto record = InstallFakeASIODriver("Fake ASIO", config);
    bed.renderer->AttachWindow(nullptr);
    ASSERT_EQ(bed.renderer->SetDevice("ASIO", "", 0, 10, 0, false, nullptr), 0);
    // The pointer is taken after SetDevice because the instance exists only while the driver is
    // open; it stays usable as long as no other device is set.
    FakeASIODriver* driver = record->live.load();
    driver->Switch(1);
    EXPECT_EQ(bed.renderer->GetFramesPlayed(), 0) << "blocked until Start";
    ASSERT_EQ(bed.renderer->Start(), 0);
    bed.recorder.SetValue(0.5f);
    // The hold must be in place before the switch. Otherwise the render thread could fill the ring
    // in time, and the underrun count would depend on timing.
    bed.recorder.HoldNextBlock();
    driver->Switch(1);
    ASSERT_TRUE(bed.recorder.WaitUntilHeld());
    EXPECT_EQ(bed.renderer->Underruns(), 1);
    bed.recorder.Release();
    ASSERT_TRUE(bed.recorder.WaitForBlocks(1));
    EXPECT_EQ(bed.recorder.Blocks()[0].frames, 64);
    // A block is recorded before its samples are in the ring, so waiting for the recorder is not
    // enough: the next switch must find 64 frames there.
    ASSERT_TRUE(bed.WaitForRing(64));
    driver->Switch(1);
    // Two switches after Start make 2 * 64 = 128. The one that ran dry counts as played too, while
    // the one before Start does not.
    EXPECT_EQ(bed.renderer->GetFramesPlayed(), 128);
    float first = 0;
    // The driver's memory is plain bytes, so the samples are copied out rather than read through a
    // cast pointer. Sample 0 of one channel and sample 63 of the other cover both channels and
    // both ends of the 64 frames.
    std::memcpy(&first, driver->HalfBytes(0, 0).data(), sizeof(float));
    float last = 0;
    std::memcpy(&last, driver->HalfBytes(1, 0).data() + 63 * sizeof(float), sizeof(float));
    EXPECT_EQ(first, 0.5f);
    EXPECT_EQ(last, 0.5f);
}

TEST_F(AudioDeviceSelectionTest, VanishedDeviceIsOpenedAgainOnceAndPlaysOn)
{
    // Headphones is not the first entry, and 44100 is not the default rate, so a second open that
    // fell back to defaults would show up in the request.
    ASSERT_EQ(bed.renderer->SetDevice("Windows MME", "Headphones", 44100, 10, 0, false, nullptr), 0);
    bed.renderer->Start();
    bed.backend.Pump(2);
    bed.backend.LoseDevice();
    // The "async" job opens the same device again.
    WaitUntil([&] { return bed.backend.Requests().size() >= 2; }, 10000);
    // The first request is the original open, the second the one after the loss. It must repeat
    // the device, the rate and the block size, 441 frames raised to 512.
    const auto requests = bed.backend.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].device, 1);
    EXPECT_EQ(requests[1].sampleRate, 44100);
    EXPECT_EQ(requests[1].bufferFrames, 512);
    // A request may be recorded before its stream counts as open, hence a second wait; pumping too
    // early would find no stream.
    WaitUntil([&] { return bed.backend.OpenStreamCount() == 1; }, 10000);
    EXPECT_EQ(bed.backend.OpenStreamCount(), 1);
    // Taken after the device is back, so the difference covers just the three pumps below: 3 * 512
    // frames. Pump returns single samples, 512 * 2 channels = 1024 for each block.
    const int64 before = bed.renderer->GetFramesPlayed();
    EXPECT_EQ(bed.backend.Pump(3).size(), 3u * 1024);
    EXPECT_EQ(bed.renderer->GetFramesPlayed(), before + 3 * 512);
    EXPECT_EQ(bed.backend.Requests().size(), 2u) << "once per loss";
}

} // namespace
