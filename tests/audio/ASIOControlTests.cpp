// The ASIO layer against the tests' driver: commands, channel masks, buffer sizes, driver
// failures, the messages posted to the window, and every sample type's conversion.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <future>

#include "audio/devices/ASIOControl.h"
#include "audio/devices/ASIOSamples.h"
#include "core/PLooper.h"
#include "core/PMessage.h"
#include "tests/audio/FakeASIODriver.h"
#include "tests/ui/RecordingMessageBoxes.h"

namespace {

// Each test works on one list of fake drivers that outlives the fixture object, so it installs its
// own, sets the channel masks, and only then opens index 0. What the driver saw is read from its
// record, what the user saw from the message boxes.
class ASIOControlTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends a test early, so that no driver is left in the list for the
    // next test.
    void TearDown() override { ResetASIODrivers(); }

    // The record is the way to the driver itself: its live pointer is read after kASIOOpenDriver
    // has succeeded. With the default config the driver has 4 outputs.
    std::shared_ptr<FakeASIORecord> install(const FakeASIOConfig& config = {})
    {
        return InstallFakeASIODriver("Fake ASIO", config);
    }

    // The command takes the output mask in its pointer argument, so the bits travel as the
    // pointer's value. The cast through uintptr_t widens them to pointer size first.
    static void* mask(uint32 bits) { return reinterpret_cast<void*>(uintptr_t(bits)); }

    RecordingMessageBoxes boxes;
};

// A mask names a stereo pair by its bits. 0x30 is channels 4 and 5; with 4 outputs the last pair
// is 2 and 3, so those are opened. With 5 outputs channel 4 exists but 5 does not, and the result
// is again 2 and 3, not 3 and 4.
TEST_F(ASIOControlTest, OutputMaskBeyondTheLastPairFallsBackToIt)
{
    struct Case {
        uint32 mask;
        int32 outputs;
        std::vector<int32> channels;
    };
    const std::vector<Case> cases = {
        {0x30, 4, {2, 3}},
        {0x03, 4, {0, 1}},
        {0x0C, 4, {2, 3}},
        {0xC0, 8, {6, 7}},
        {0x300, 8, {6, 7}},
        {0x30, 5, {2, 3}},
    };
    for (const Case& c : cases) {
        FakeASIOConfig config;
        // Without inputs the driver's buffer list holds outputs alone, so its channel numbers can
        // be compared with the expected pair directly.
        config.inputs = 0;
        config.outputs = c.outputs;
        auto record = install(config);
        // The masks come before the opening because the buffers are created while the driver
        // opens. The number is the input mask, the pointer the output mask.
        ASIOControl(kASIOChannelMasks, 0, mask(c.mask));
        ASSERT_EQ(ASIOControl(kASIOOpenDriver, 0, nullptr), ASE_OK);
        FakeASIODriver* driver = record->live.load();
        ASSERT_NE(driver, nullptr);
        std::vector<int32> channels;
        for (const ASIOBufferInfo& buffer : driver->Buffers()) {
            EXPECT_EQ(buffer.isInput, 0);
            channels.push_back(buffer.channelNum);
        }
        EXPECT_EQ(channels, c.channels) << "mask " << c.mask << " on " << c.outputs << " outputs";
        // Every case opens index 0, so this case's driver has to leave the list before the next
        // one is installed.
        ResetASIODrivers();
    }
}

TEST_F(ASIOControlTest, DriverNamesAndTheirRange)
{
    // Installed first, so it takes index 0; "Third" is then index 2 and index 5 lies past the end.
    install();
    InstallFakeASIODriver("Second", {});
    InstallFakeASIODriver("Third", {});
    EXPECT_EQ(ASIOControl(kASIODriverCount, 0, nullptr), 3);
    char name[128];
    EXPECT_EQ(ASIOControl(kASIODriverName, 2, name), 0);
    EXPECT_STREQ(name, "Third");
    // A refused index still writes to the buffer, so a caller who ignores the -1 shows this text
    // and not the previous name.
    EXPECT_EQ(ASIOControl(kASIODriverName, 5, name), -1);
    EXPECT_STREQ(name, "Out Of Range");
    EXPECT_EQ(ASIOControl(kASIODriverName, -1, name), -1);

    // A list released stays empty until command 0 makes it again.
    ASIOControl(kASIOReleaseDriverList, 0, nullptr);
    EXPECT_EQ(ASIOControl(kASIODriverCount, 0, nullptr), 0);
    // Null arguments are enough to rebuild the list: the three installed drivers are found again.
    ASIOControl(kASIOInstallCallback, 0, nullptr);
    EXPECT_EQ(ASIOControl(kASIODriverCount, 0, nullptr), 3);
}

// A driver that reports a preferred size of 0 gets 512; one that reports 128 gets 128.
TEST_F(ASIOControlTest, BufferSizeAfterOpeningIsTheDriversPreferredOne)
{
    struct Case {
        int32 preferred;
        int32 expected;
    };
    for (const Case& c : {Case{0, 512}, Case{128, 128}}) {
        FakeASIOConfig config;
        config.preferredSize = c.preferred;
        auto record = install(config);
        ASIOControl(kASIOChannelMasks, 0, mask(3));
        // A size asked for before opening does not reach the driver.
        ASIOControl(kASIOBufferSize, 1000, nullptr);
        ASSERT_EQ(ASIOControl(kASIOOpenDriver, 0, nullptr), ASE_OK);
        EXPECT_EQ(ASIOControl(kASIOBufferSize, 0, nullptr), c.expected);
        EXPECT_EQ(record->live.load()->BufferSize(), c.expected);
        // The pointer is a selector here, not an address: null asks for the size in use, 1 to 3
        // for other figures. These stay the same in both cases, though the preferred size changes.
        EXPECT_EQ(ASIOControl(kASIOBufferSize, 0, reinterpret_cast<void*>(1)), 64);
        EXPECT_EQ(ASIOControl(kASIOBufferSize, 0, reinterpret_cast<void*>(2)), 4096);
        EXPECT_EQ(ASIOControl(kASIOBufferSize, 0, reinterpret_cast<void*>(3)), 32);
        ResetASIODrivers();
    }
}

TEST_F(ASIOControlTest, DriverFailuresShowTheirBoxesOrFailQuietly)
{
    struct Case {
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(FakeASIOConfig&);
        int64 result;
        const char* box;
    };
    // Only the failed init is reported by the result, and without a box. The three later failures
    // show a box while the command still answers ASE_OK, so a caller can't tell them from success
    // by the result.
    const std::vector<Case> cases = {
        {[](FakeASIOConfig& c) { c.initFails = true; }, -1, nullptr},
        {[](FakeASIOConfig& c) { c.getChannelsFails = true; }, ASE_OK, "getChannels failed"},
        {[](FakeASIOConfig& c) { c.getBufferSizeFails = true; }, ASE_OK, "getBufferSize failed"},
        {[](FakeASIOConfig& c) { c.createBuffersFails = true; }, ASE_OK, "Failed to create buffers"},
    };
    for (const Case& c : cases) {
        FakeASIOConfig config;
        c.set(config);
        install(config);
        ASIOControl(kASIOChannelMasks, 0, mask(3));
        // The recorder keeps the boxes of all cases in this loop, so the count before opening is
        // the index of the first box this case adds.
        const size_t before = boxes.Boxes().size();
        EXPECT_EQ(ASIOControl(kASIOOpenDriver, 0, nullptr), c.result);
        const auto shown = boxes.Boxes();
        if (c.box == nullptr) {
            EXPECT_EQ(shown.size(), before);
        } else {
            // An ASSERT, because the next lines index the new box. More than one new box is
            // accepted; only the first is checked.
            ASSERT_GT(shown.size(), before);
            EXPECT_EQ(shown[before].title, "ASIO Error");
            EXPECT_EQ(shown[before].text, c.box);
            EXPECT_EQ(shown[before].icon, MessageBoxIcon::Warning);
        }
        ResetASIODrivers();
    }
    // An index past the list opens nothing.
    EXPECT_EQ(ASIOControl(kASIOOpenDriver, 3, nullptr), -1);
}

TEST_F(ASIOControlTest, ControlPanelAndChannelQueries)
{
    // With no driver open the command answers 0, which is also the value of ASE_OK, so the box is
    // what tells the two outcomes apart.
    EXPECT_EQ(ASIOControl(kASIOControlPanel, 0, nullptr), 0);
    ASSERT_FALSE(boxes.Boxes().empty());
    EXPECT_EQ(boxes.Boxes().back().title, "ASIO Control Panel");
    EXPECT_EQ(boxes.Boxes().back().text, "Driver is not active");
    // Started at 7 so that the zeros below prove the failing call wrote both counts.
    int32 inputs = 7;
    int32 outputs = 7;
    // The command fills two integers but has one pointer argument, so the address of the input
    // count travels as the number.
    EXPECT_EQ(ASIOControl(kASIOChannelCounts, reinterpret_cast<int64>(&inputs), &outputs), -1);
    EXPECT_EQ(inputs, 0);
    EXPECT_EQ(outputs, 0);

    FakeASIOConfig config;
    config.inputs = 40;
    auto record = install(config);
    ASIOControl(kASIOChannelMasks, 0, mask(3));
    ASSERT_EQ(ASIOControl(kASIOOpenDriver, 0, nullptr), ASE_OK);
    EXPECT_EQ(ASIOControl(kASIOChannelCounts, reinterpret_cast<int64>(&inputs), &outputs), 0);
    EXPECT_EQ(inputs, 32) << "counts are kept to 32";
    EXPECT_EQ(outputs, 4);
    char name[32] = "unchanged";
    // Channels are numbered from 0 while the fake's names count from 1: channel 1 is "Out 2".
    ASIOControl(kASIOOutputChannelName, 1, name);
    EXPECT_STREQ(name, "Out 2");
    ASIOControl(kASIOInputChannelName, 0, name);
    EXPECT_STREQ(name, "In 1");
    // The buffer still holds "In 1"; it is reset so that the next check shows that nothing was
    // written.
    std::strcpy(name, "unchanged");
    ASIOControl(kASIOOutputChannelName, 9, name);
    EXPECT_STREQ(name, "unchanged") << "a channel the driver does not have leaves the text";
    EXPECT_EQ(ASIOControl(kASIOControlPanel, 0, nullptr), ASE_OK);
    // The last recorded call shows that the command reached the driver and was not answered by the
    // control layer alone.
    EXPECT_EQ(record->Calls().back(), "controlPanel");
}

TEST_F(ASIOControlTest, SampleRateCommandsReachTheDriver)
{
    auto record = install();
    ASIOControl(kASIOChannelMasks, 0, mask(3));
    ASSERT_EQ(ASIOControl(kASIOOpenDriver, 0, nullptr), ASE_OK);
    float rate = 0;
    // With a pointer the command reads the rate into it; with null, as below, it sets the rate to
    // the number.
    ASIOControl(kASIOSampleRate, 0, &rate);
    EXPECT_EQ(rate, 48000.0f);
    ASIOControl(kASIOSampleRate, 96000, nullptr);
    ASIOControl(kASIOSampleRate, 0, &rate);
    EXPECT_EQ(rate, 96000.0f);
    // The read just above came after the set, yet the set is still the last entry, so reading the
    // rate leaves no mark in the log.
    EXPECT_EQ(record->Calls().back(), "setSampleRate 96000");
    // Afterwards the rate and the buffer size both read as 0, although the driver was running at
    // 96000 a moment ago.
    ASIOControl(kASIOForgetFormat, 0, nullptr);
    ASIOControl(kASIOSampleRate, 0, &rate);
    EXPECT_EQ(rate, 0.0f);
    EXPECT_EQ(ASIOControl(kASIOBufferSize, 0, nullptr), 0);
}

TEST_F(ASIOControlTest, MessagesAnswerAndPostToTheWindow)
{
    // The handlers fill the list while the test waits on it, so both sides take the mutex, and the
    // condition variable wakes the test after each message.
    struct Window {
        std::mutex mutex;
        std::condition_variable changed;
        std::vector<uint32> received;
    } window;
    auto* looper = new PLooper("asio window");
    for (uint32 what : {2011u, 2012u, 2013u}) {
        looper->AddHandler(what, [](void* data, PMessage* message) {
            auto* target = static_cast<Window*>(data);
            std::lock_guard<std::mutex> lock(target->mutex);
            target->received.push_back(message->what);
            target->changed.notify_all();
            return true;
        }, &window);
    }
    looper->Run();
    // The looper goes in as the pointer. The callback number is 0, as messages need no audio
    // callback.
    ASIOControl(kASIOInstallCallback, 0, looper);

    struct Case {
        int32 selector;
        int32 value;
        int32 answer;
    };
    // For selector 1 the answer depends on the value: 2 and 7 give 1, while 1 and 8 give 0. That
    // agrees with the rows below it, where selectors 2 to 7 get a nonzero answer and 8 gets 0.
    const std::vector<Case> cases = {
        {1, 1, 0}, {1, 2, 1}, {1, 7, 1}, {1, 8, 0}, {2, 0, 2}, {3, 0, 1}, {4, 0, 1},
        {5, 0, 1}, {6, 0, 1}, {7, 0, 1}, {8, 0, 0}, {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ASIOMessage(c.selector, c.value, nullptr, nullptr), c.answer) << "selector " << c.selector;
    ASIOSampleRateDidChange(44100);

    std::unique_lock<std::mutex> lock(window.mutex);
    // The twelve queries and the rate change must add up to exactly three posts. The comparison
    // after this also fixes their order.
    ASSERT_TRUE(window.changed.wait_for(lock, std::chrono::seconds(5), [&] { return window.received.size() == 3; }));
    EXPECT_EQ(window.received, (std::vector<uint32>{2011, 2012, 2013}));
    // A handler still running needs this mutex, so it is let go before the looper is told to quit.
    lock.unlock();
    // Null takes the looper's place before it quits, so that later messages are not posted to a
    // looper that has ended.
    ASIOControl(kASIOInstallCallback, 0, nullptr);
    looper->Quit();
}

// The callback the switch tests install: doubles inputs into outputs and records the calls.
struct SwitchLog {
    int32 calls = 0;
    // Frames and outputs keep the values of the last call only; positions gets one entry for each
    // call.
    int32 frames = 0;
    int32 outputs = 0;
    std::vector<int32> positions;
};
// Global because the callback's signature has no argument that could carry a test's own data.
SwitchLog gSwitchLog;

// Reads input 0 and writes outputs 0 and 1 without looking at the counts, so it may only be
// installed with at least one input and two outputs in the masks.
int32 doubleInputs(float** inputs, float** outputs, int32, int32 outputCount, int32 frames, int32 position)
{
    ++gSwitchLog.calls;
    gSwitchLog.frames = frames;
    gSwitchLog.outputs = outputCount;
    gSwitchLog.positions.push_back(position);
    for (int32 i = 0; i < frames; ++i) {
        // An input of 0.5 gives 0.25 on the left and -0.25 on the right; the opposite signs would
        // reveal swapped outputs.
        outputs[0][i] = inputs[0][i] * 0.5f;
        outputs[1][i] = -inputs[0][i] * 0.5f;
    }
    return 0;
}

TEST_F(ASIOControlTest, BufferSwitchesRunTheCallbackOnlyWhileEnabled)
{
    // The log outlives a test, so it is cleared before the callback can run.
    gSwitchLog = {};
    FakeASIOConfig config;
    config.preferredSize = 4;
    config.sampleType = ASIOSTInt16LSB;
    auto record = install(config);
    ASIOControl(kASIOInstallCallback, reinterpret_cast<int64>(&doubleInputs), nullptr);
    // One input and two outputs make three buffers: index 0 is the input, 1 and 2 are the outputs
    // that HalfBytes is asked for below.
    ASIOControl(kASIOChannelMasks, 1, mask(3));
    ASSERT_EQ(ASIOControl(kASIOOpenDriver, 0, nullptr), ASE_OK);
    FakeASIODriver* driver = record->live.load();
    ASSERT_EQ(driver->Buffers().size(), 3u);
    EXPECT_EQ(driver->Buffers()[0].isInput, 1) << "inputs come first";

    // Both halves of the input hold 0.5 in every sample (0x4000).
    const ASIOBufferInfo input = driver->Buffers()[0];
    for (void* half : input.buffers) {
        auto* bytes = static_cast<uint8*>(half);
        for (int32 i = 0; i < 4; ++i) {
            // Low byte first: 0x4000 is 16384, and 16384 / 32768 is 0.5.
            bytes[2 * i] = 0x00;
            bytes[2 * i + 1] = 0x40;
        }
    }
    driver->Switch(1);
    EXPECT_EQ(gSwitchLog.calls, 0) << "disabled";
    ASIOControl(kASIOEnable, 0, nullptr);
    driver->Switch(1);
    ASSERT_EQ(gSwitchLog.calls, 1);
    EXPECT_EQ(gSwitchLog.frames, 4);
    EXPECT_EQ(gSwitchLog.outputs, 2);
    // 0.25 and -0.25 as 16-bit samples: truncate(x * 32767.49999).
    const auto& left = driver->HalfBytes(1, 1);
    const auto& right = driver->HalfBytes(2, 1);
    // 0.25 * 32767.49999 is 8191.87. Cutting toward zero gives 8191, and -8191 for the negative;
    // the cast to int16 brings the sign back.
    EXPECT_EQ(int16(left[0] | left[1] << 8), 8191);
    EXPECT_EQ(int16(right[0] | right[1] << 8), -8191);
    // Two more switches make three calls. The first enabled one got position -4, so the switch
    // made while disabled did not move the counter on.
    driver->Switch(2);
    EXPECT_EQ(gSwitchLog.positions, (std::vector<int32>{-4, 0, 4})) << "the counter starts at minus one buffer";
    ASIOControl(kASIODisable, 0, nullptr);
    driver->Switch(1);
    EXPECT_EQ(gSwitchLog.calls, 3);
    // Takes doubleInputs out again, so that no later test's switches run it.
    ASIOControl(kASIOInstallCallback, 0, nullptr);
}

TEST(ASIOSamplesTest, EachSampleTypeConverts)
{
    struct Case {
        int32 type;
        std::vector<uint8> driverBytes; // one sample as the driver holds it
        float asFloat;                  // what the input conversion gives
        float output;                   // what the output conversion is given
        std::vector<uint8> written;     // what it writes; empty: nothing written
    };
    // Output scales by just under 32767.5, so -1.0 becomes -32767 (01 80) although 00 80 reads as
    // -1.0. In 24 bits -0.5 is cut to -4194303, hence 01 00 C0. The largest 32-bit value reads as
    // exactly 1.0 because a float can't hold 2147483647 / 2147483648. The types from Int16MSB to
    // Float64LSB read as 0 and write zeros over the sample's full width; the unknown type 99 also
    // reads as 0 but writes nothing.
    const std::vector<Case> cases = {
        {ASIOSTInt16LSB, {0x00, 0x40}, 0.5f, 1.0f, {0xFF, 0x7F}},
        {ASIOSTInt16LSB, {0x00, 0x80}, -1.0f, -1.0f, {0x01, 0x80}},
        {ASIOSTInt24LSB, {0x00, 0x00, 0x40}, 0.5f, 1.0f, {0xFF, 0xFF, 0x7F}},
        {ASIOSTInt24LSB, {0xFF, 0xFF, 0xFF}, -1.0f / 8388608.0f, -0.5f, {0x01, 0x00, 0xC0}},
        {ASIOSTInt32LSB, {0x00, 0x00, 0x00, 0xC0}, -0.5f, 0.25f, {0xFF, 0xFF, 0xFF, 0x1F}},
        {ASIOSTInt32LSB, {0xFF, 0xFF, 0xFF, 0x7F}, 1.0f, 1.0f, {0xFF, 0xFF, 0xFF, 0x7F}},
        {ASIOSTFloat32LSB, {0x00, 0x00, 0x40, 0x3F}, 0.75f, 0.75f, {0x00, 0x00, 0x40, 0x3F}},
        {ASIOSTInt16MSB, {0x40, 0x00}, 0.0f, 0.5f, {0, 0}},
        {ASIOSTInt24MSB, {0x40, 0x00, 0x00}, 0.0f, 0.5f, {0, 0, 0}},
        {ASIOSTInt32MSB, {0x40, 0, 0, 0}, 0.0f, 0.5f, {0, 0, 0, 0}},
        {ASIOSTFloat32MSB, {0x3F, 0, 0, 0}, 0.0f, 0.5f, {0, 0, 0, 0}},
        {ASIOSTInt32MSB24, {0x40, 0, 0, 0}, 0.0f, 0.5f, {0, 0, 0, 0}},
        {ASIOSTInt32LSB16, {0, 0x40, 0, 0}, 0.0f, 0.5f, {0, 0, 0, 0}},
        {ASIOSTFloat64MSB, {0x3F, 0xE0, 0, 0, 0, 0, 0, 0}, 0.0f, 0.5f, {0, 0, 0, 0, 0, 0, 0, 0}},
        {ASIOSTFloat64LSB, {0, 0, 0, 0, 0, 0, 0xE0, 0x3F}, 0.0f, 0.5f, {0, 0, 0, 0, 0, 0, 0, 0}},
        {99, {0x12, 0x34}, 0.0f, 0.5f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        // The 9s show that a result of 0 was really written, and that the second slot was left
        // alone.
        float in[2] = {9.0f, 9.0f};
        ASIOInputToFloat(c.type, c.driverBytes.data(), in, 1);
        EXPECT_FLOAT_EQ(in[0], c.asFloat);
        EXPECT_EQ(in[1], 9.0f) << "one sample only";
        // The widest sample takes 8 bytes, so at least two filler bytes remain to show a write
        // past the end.
        std::vector<uint8> out(10, 0xEE);
        ASIOFloatToOutput(c.type, &c.output, out.data(), 1);
        std::vector<uint8> expected = c.written;
        // Pads with the same filler; an empty list thus expects all ten bytes untouched.
        expected.resize(10, 0xEE);
        EXPECT_EQ(out, expected);
    }
}

} // namespace
