// The "Audio" page: host API, device, ASIO channel pair, sample rate and buffer length,
// the engine's start and stop, the test tone, the master gain and the level meter. While
// the engine runs the device choices are locked; AudioEngineStatus keeps the page in line.
#include <cstring>

#include "app/AudioSettingsMenus.h"
#include "app/PlimoApp.h"
#include "app/SettingsPageParts.h"
#include "audio/devices/ASIOControl.h"
#include "audio/devices/AudioRenderer.h"
#include "audio/devices/HostApiTexts.h"
#include "core/PMessage.h"
#include "draw/FontManager.h"
#include "ui/values/UISliderControl.h"
#include "ui/widgets/UIButton.h"
#include "ui/widgets/UIColorBox.h"
#include "ui/widgets/UILabel.h"
#include "ui/widgets/UILevelMeter.h"
#include "ui/widgets/UIMenuField.h"
#include "ui/widgets/UIPopUp.h"
#include "ui/window/UIWindowBase.h"

namespace {

constexpr uint32 kLabelToken = 0xff0000;
constexpr uint32 kHostApiChoice = 'HAPI';
constexpr uint32 kDeviceChoice = 'HDEV';
constexpr uint32 kChannelChoice = 'ASCH';
constexpr uint32 kAsioPanel = 'AsiW';
constexpr const char* kAsioInactive = "ASIO Inactive";
constexpr uint32 kShowMarked = UIMenuField::MENUFIELD_RADIO | UIMenuField::MENUFIELD_SHOW_MARKED;

// The match is case-sensitive and accepts the text anywhere in the name. An empty name gives
// false, so a page with no saved API is treated as non-ASIO.
bool isAsio(const PString& hostApi)
{
    return std::strstr(hostApi.String(), "ASIO") != nullptr;
}

// Every menu field added through one AudioRows gets the same caption width, which keeps the menus
// aligned below each other. The rows built by hand further down use labelWidth for the same
// purpose.
struct AudioRows {
    UIColorBox* root;
    float labelWidth;

    // Without a beside element the field becomes a direct child of root; with one, both go into a
    // new row element and the row goes into root. The field itself is returned either way, so the
    // caller can keep it for later menu and label updates.
    UIMenuField* addPopUp(const char* caption, const char* help, UIMenuField::SelectionHandler handler,
        UIElement* beside = nullptr)
    {
        auto* field = new UIMenuField(caption, "Select", labelWidth, new UIPopUp(), kShowMarked, std::move(handler));
        field->SetHelpText(help);
        if (beside == nullptr) {
            root->AddChild(field);
            return field;
        }
        auto* row = new UIElement(1, "row", 0, 0);
        row->AddChild(field);
        row->AddChild(beside);
        root->AddChild(row);
        return field;
    }
};

// Gives 0 for a null item or an item without a message. A handler for which 0 is a real choice,
// such as the first channel pair, therefore has to check the message before calling.
int32 messageInt(UIMenuItem* item, const char* name)
{
    int32 value = 0;
    if (item != nullptr && item->Message() != nullptr)
        item->Message()->FindInt32(name, &value);
    return value;
}

// The found text is copied into a PString before returning, so the result does not depend on the
// item, which a menu refill may remove. A missing message or text gives an empty string.
PString messageString(UIMenuItem* item, const char* name)
{
    const char* text = nullptr;
    if (item != nullptr && item->Message() != nullptr)
        item->Message()->FindString(name, &text);
    return PString(text != nullptr ? text : "");
}

} // namespace

// Rebuilds the device menu for one host API and settles which device is preferred. If the saved
// device is in the new list it is marked and the preference stays; otherwise the first listed
// device is marked and its name replaces the preference.
void PlimoApp::FillAudioDeviceMenu(int32 hostApiIndex)
{
    UIMenuField* field = fAudioPage.device;
    if (field == nullptr || fRenderer == nullptr)
        return;
    UIPopUp* menu = field->Menu();
    menu->RemoveAllItems();
    PString first;
    bool haveFirst = false;
    if (fRenderer->DeviceCount(hostApiIndex) != 0) {
        for (int32 i = 0; i < fRenderer->DeviceCount(hostApiIndex); i++) {
            // Skipped devices make menu positions differ from renderer indexes: with devices 0, 1
            // and 2 and device 1 unlisted, menu position 1 holds device 2. That is why each item's
            // message carries the name and not a position.
            if (!fRenderer->IsDeviceListed(hostApiIndex, i))
                continue;
            const char* name = fRenderer->DeviceName(hostApiIndex, i);
            PMessage message(kDeviceChoice);
            message.AddString("Name", name != nullptr ? name : "");
            UIMenuItem* item = menu->AddItem(new UIMenuItem(name != nullptr ? name : "", &message));
            if (!haveFirst) {
                first.SetTo(name != nullptr ? name : "");
                haveFirst = true;
            }
            if (fPreferences.audiodevice == (name != nullptr ? name : ""))
                item->SetMarked(true);
        }
        // Leaving here protects the saved device from the fallback below, which would overwrite it
        // with the first name.
        if (menu->FindMarked() != nullptr) {
            field->UpdateLabel();
            return;
        }
    }
    if (menu->CountItems() == 0) {
        menu->AddItem(new UIMenuItem("<none>", static_cast<const PMessage*>(nullptr)));
        field->SetEnabled(false);
    }
    if (UIMenuItem* item = menu->ItemAt(0))
        item->SetMarked(true);
    // With no listed device, first is still empty and the preference is cleared.
    fPreferences.audiodevice = first;
    field->UpdateLabel();
}

// Builds the page from top to bottom and keeps the elements that change later in fAudioPage. The
// menus are filled once the rows exist, then the attach and detach handlers are set, and one
// AudioEngineStatus call brings the finished page to the engine's present state.
UIElement* PlimoApp::PrepareAudioSettings()
{
    UIColorBox* root = NewSettingsPageRoot(16);
    AudioRows rows{root, FontManager::Get()->TextWidth("Requested Buffer Size:") + 8};
    AudioPage& page = fAudioPage;
    // Drops the pointers of an earlier page before the new ones are filled in, so no member keeps
    // pointing at an old element.
    page = AudioPage();

    auto* statusRow = new UIElement(1, "engine", 0, 0);
    page.status = new UILabel("", nullptr, kLabelToken, false);
    auto* engine = new UIButton("", [this](UIButton*) {
        if (fRenderer != nullptr && fRenderer->IsActive() && fRenderer->IsRunning())
            StopAudioEngine();
        else
            SetAudioDevice();
        // Presses run on the window's mouse thread; the page changes on its looper.
        postAudioPageRefresh([this]() { AudioEngineStatus(); });
    });
    statusRow->AddChild(page.status);
    statusRow->AddChild(engine);
    root->AddChild(statusRow);
    root->AddChild(NewSettingsSpacer(1, 20));

    // Created ahead of the API field because addPopUp needs it as the element to place beside that
    // field.
    page.asioPanel = new UIButton("Open ASIO control panel", [this](UIButton*) {
        if (fRenderer != nullptr)
            fRenderer->ShowASIOControlPanel();
    });
    const PMessage panelMessage(kAsioPanel);
    page.asioPanel->SetMessage(&panelMessage);
    page.asioPanel->SetHelpText("Open ASIO control panel for the currently selected device.");
    page.api = rows.addPopUp("Audio API:", HostApiChoiceHelp(),
        [this](UIMenuField*, UIMenuItem* item) {
            // AudioEngineStatus disables this menu while the engine runs; the check also turns
            // away a choice that still arrives after a start.
            if (IsAudioEngineRunning() || item == nullptr || fRenderer == nullptr)
                return;
            fPreferences.hostapi = messageString(item, "Name");
            // The device list belongs to one API, so it is refilled at once. This may also replace
            // the preferred device, and must follow the line above because the index is looked up
            // from the new name.
            FillAudioDeviceMenu(fRenderer->HostApiIndex(fPreferences.hostapi.String()));
        },
        page.asioPanel);
    page.device = rows.addPopUp("Audio device:", "Select audio device.", [this](UIMenuField*, UIMenuItem* item) {
        if (IsAudioEngineRunning() || item == nullptr || item->Message() == nullptr)
            return;
        fPreferences.audiodevice = messageString(item, "Name");
        // Picking an ASIO device drops the earlier rate and buffer requests; with other APIs they
        // are kept across a device change.
        if (isAsio(fPreferences.hostapi)) {
            fPreferences.audiosamplerate = 0;
            fPreferences.millisecs = 0;
        }
    });
    // Unlike the API and device handlers this one does not refuse a running engine:
    // refreshAsioChannels enables the menu only while the engine runs on ASIO, so the choice is
    // passed straight to the driver control.
    page.asioChannels = rows.addPopUp("ASIO channels:", "Select ASIO channels to use.",
        [this](UIMenuField*, UIMenuItem* item) {
            if (item == nullptr || item->Message() == nullptr)
                return;
            const int32 pair = messageInt(item, "channel");
            fPreferences.asioChannelSelection = pair;
            // Two neighbouring bits select the pair: pair 0 gives 0x3 for channels 0 and 1, pair 2
            // gives 0x30 for channels 4 and 5. The mask travels as the pointer's value; it is not
            // an address to read from.
            ASIOControl(kASIOChannelMasks, 0, reinterpret_cast<void*>(uintptr_t(3u) << (2 * pair)));
        });
    // This state stays when there is no renderer, because AudioEngineStatus then returns before it
    // touches the field.
    page.asioChannels->SetEnabled(false);
    page.asioChannels->SetLabel(kAsioInactive);
    page.sampleRate = rows.addPopUp("Sample rate:",
        "Select audio sample rate.\nNote that not all sample rates may\nbe supported by the audio hardware.",
        [this](UIMenuField*, UIMenuItem* item) {
            // Only the preference changes here. The menu is disabled while the engine runs, so a
            // running stream keeps its rate.
            if (item != nullptr && item->Message() != nullptr)
                fPreferences.audiosamplerate = messageInt(item, "rate");
        });
    page.bufferSize = rows.addPopUp("Preferred buffer size:",
        "Select audio buffer size expressed in milliseconds.\nThis is the latency requested from the audio "
        "hardware.\nThe actual latency may be different.\nNote that too low buffer sizes may sound bad,\nin this "
        "case increase the buffer size.\n'SDL2, fixed 10 ms buffer' does not take it.",
        [this](UIMenuField*, UIMenuItem* item) {
            if (item != nullptr && item->Message() != nullptr)
                fPreferences.millisecs = messageInt(item, "fpb");
        });

    auto* actualRow = new UIElement(1, "actual", 0, 0);
    auto* actualCaption = new UILabel("Actual buffer size:", nullptr, kLabelToken, false);
    actualCaption->SetLayoutRule(0x400, rows.labelWidth);
    actualRow->AddChild(actualCaption);
    page.actualSize = new UILabel("-", nullptr, kLabelToken, false);
    page.actualSize->SetName("SActualSize");
    actualRow->AddChild(page.actualSize);
    root->AddChild(actualRow);

    // The slider and the level meter share this width, which is at least 250 and grows with the
    // font.
    const float width = std::max(250.0f, FontManager::Get()->TextWidth("Test Audio (440 Hz Sine Wave @ -6 dB)"));
    auto* testRow = new UIElement(1, "test", 0, 0);
    testRow->AddChild(NewSettingsSpacer(rows.labelWidth, 1));
    page.testToggle = new UIButton("Test audio (440 Hz sine wave @ -6 dB)",
        [this](UIButton* toggle) { SetTestTone(toggle->Value() > 0); }, false);
    page.testToggle->SetName("TestAudio");
    page.testToggle->SetHelpText("440Hz sine wave is sent to the audio interface.");
    testRow->AddChild(page.testToggle);
    root->AddChild(testRow);

    auto* gainRow = new UIElement(1, "gain", 0, 0);
    gainRow->AddChild(NewSettingsSpacer(rows.labelWidth, 1));
    // The slider works in percent while the master gain is a factor, hence the 100 in both
    // directions: a gain of 0.5 shows as 50 %, and the right end, 200 %, sets 2.0.
    auto* gain = new UISliderControl(width, "Master Gain", "%.0f %%", 0, 200, "0%", "200%", nullptr, 0);
    gain->SetLabelColor(0xFFFFFF);
    gain->SetHelpText("Master gain");
    gain->SetValue(MasterGain() * 100, 3);
    // Set after the initial value, so showing the current gain does not write it back.
    gain->SetChangeHandler([this](UISliderControl* slider, uint8) { SetMasterGain(slider->Value() / 100); });
    gainRow->AddChild(gain);
    root->AddChild(gainRow);

    auto* meterRow = new UIElement(1, "meter", 0, 0);
    meterRow->AddChild(NewSettingsSpacer(rows.labelWidth, 1));
    auto* meter = new UILevelMeter(width, 40);
    meterRow->AddChild(meter);
    root->AddChild(meterRow);
    root->AddChild(new UIElement(PRect(0, 0, 1, 1), "filler", 0, 1, 64000, 1, 64000, 1, 1));

    // The API menu: the APIs with devices, the saved one marked (an empty one never ASIO).
    if (fRenderer != nullptr) {
        // This default applies only when nothing is saved and exactly four APIs are reported. The
        // loop below still has to find the name among the APIs with devices before it is marked.
        if (fPreferences.hostapi.IsEmpty() && fRenderer->HostApiCount() == 4)
            fPreferences.hostapi.SetTo("Windows MME");
        UIPopUp* menu = page.api->Menu();
        int32 chosen = -1;
        for (int32 i = 0; i < fRenderer->HostApiCount(); i++) {
            if (fRenderer->DeviceCount(i) == 0)
                continue;
            const char* name = fRenderer->HostApiName(i);
            PMessage message(kHostApiChoice);
            message.AddInt32("ID", i);
            message.AddString("Name", name != nullptr ? name : "");
            // The item shows what the host does here; its message keeps the stored name.
            UIMenuItem* item = menu->AddItem(new UIMenuItem(name != nullptr ? ShownHostApiName(name) : "", &message));
            if (fPreferences.hostapi == (name != nullptr ? name : "")) {
                item->SetMarked(true);
                // This is the renderer's API index, not the menu position; the two differ as soon
                // as an API without devices has been skipped. FillAudioDeviceMenu expects the API
                // index.
                chosen = i;
            }
        }
        if (chosen < 0) {
            if (UIMenuItem* item = menu->ItemAt(0))
                item->SetMarked(true);
            const char* first = fRenderer->HostApiName(0);
            fPreferences.hostapi.SetTo(first != nullptr ? first : "");
            chosen = 0;
        }
        page.api->UpdateLabel();
        FillAudioDeviceMenu(chosen);
    }
    if (!isAsio(fPreferences.hostapi))
        page.asioPanel->Hide();
    // Only AudioEngineStatus enables the button again, and only while the engine runs with an ASIO
    // API.
    page.asioPanel->SetEnabled(false);

    // The page's references last while the engine button is in a window.
    engine->SetAttachHandler([this, engine](UIElement*) {
        // The window is stored before the button, and postAudioPageRefresh loads the button first.
        // A thread that sees the button from this attach therefore finds its window too.
        fAudioPageWindow.store(engine->Window());
        fAudioEngineButton.store(engine);
    });
    meter->SetAttachHandler([this, meter](UIElement*) { SetLevelMeter(meter); });
    // Captured only to be compared with fAudioPage.status on detach; the label is not used through
    // this pointer.
    UILabel* status = page.status;
    engine->SetDetachHandler([this, engine, status](UIElement*) {
        // A newer page already attached keeps its references.
        UIButton* current = fAudioEngineButton.load();
        if (current != nullptr && current != engine)
            return;
        fAudioEngineButton.store(nullptr);
        fAudioPageWindow.store(nullptr);
        SetLevelMeter(nullptr);
        // PrepareAudioSettings fills fAudioPage before the new page attaches, and leaves the
        // stored button null. An old page detaching in that interval passes the check above, and
        // this comparison is what keeps it from wiping the new page's pointers.
        if (fAudioPage.status == status)
            fAudioPage = AudioPage();
    });
    // AudioEngineStatus does nothing without a stored button, so the button is lent to it for this
    // one call. It is taken back afterwards because the page is not in a window yet; the attach
    // handler stores it again.
    fAudioEngineButton.store(engine);
    AudioEngineStatus();
    fAudioEngineButton.store(nullptr);
    return root;
}

// Brings labels, menus and enabled states in line with the renderer. It may be called when no page
// is open, since it returns when the button, the page or the renderer is missing. It changes
// elements directly, so on an open page it has to run on the window's looper.
void PlimoApp::AudioEngineStatus()
{
    UIButton* engine = fAudioEngineButton.load();
    AudioPage& page = fAudioPage;
    if (engine == nullptr || page.status == nullptr || fRenderer == nullptr)
        return;
    const bool running = IsAudioEngineRunning();
    const int32 frames = fRenderer->BlockFrames();
    const int32 rate = fRenderer->SampleRate();
    page.status->SetText(running ? "The audio engine is running." : "The audio engine is NOT running.");
    engine->SetLabel(PString(running ? "Stop audio engine!" : "Start audio engine!"));
    // A stopped engine also ends the test tone, so the next start is silent until the toggle is
    // pressed again.
    if (!running) {
        SetTestTone(false);
        page.testToggle->SetValue(0);
    }
    page.testToggle->SetEnabled(running);
    page.api->SetEnabled(!running);
    page.device->SetEnabled(!running);
    // For 512 frames at 48000 Hz this shows "512 samples, 10.67 msec". The rate check avoids a
    // division by zero.
    page.actualSize->SetText(running && rate > 0
            ? PString::Format("%d samples, %.2f msec", frames, frames * 1000.0 / rate).String()
            : "-");
    // Both menus are emptied first because the fill calls below run on each refresh and would
    // otherwise meet the earlier items.
    page.bufferSize->Menu()->RemoveAllItems();
    page.sampleRate->Menu()->RemoveAllItems();
    if (running) {
        // Whole milliseconds are passed here: 512 frames at 48000 Hz give 10, with the fraction
        // cut off. In the stopped branch 0 is passed instead, as there is no actual length or
        // rate.
        FillBufferSizeMenu(page.bufferSize->Menu(), fPreferences.millisecs, rate > 0 ? frames * 1000 / rate : 0,
            frames);
        FillSampleRateMenu(page.sampleRate->Menu(), fPreferences.audiosamplerate, rate);
        refreshAsioChannels();
    } else {
        FillBufferSizeMenu(page.bufferSize->Menu(), fPreferences.millisecs, 0, frames);
        FillSampleRateMenu(page.sampleRate->Menu(), fPreferences.audiosamplerate, 0);
        page.asioChannels->SetEnabled(false);
        page.asioChannels->SetLabel(kAsioInactive);
    }
    page.bufferSize->UpdateLabel();
    page.sampleRate->UpdateLabel();
    // In WASAPI shared mode the buffer menu stays disabled even when the engine is stopped, while
    // the sample rate can still be chosen.
    page.bufferSize->SetEnabled(!running && !(fPreferences.hostapi == "WASAPI Shared Mode"));
    page.sampleRate->SetEnabled(!running);
    if (running && isAsio(fPreferences.hostapi)) {
        page.asioPanel->Show();
        page.asioPanel->SetEnabled(true);
    } else if (!page.asioPanel->IsHidden()) {
        page.asioPanel->Hide();
    }
}

// The pairs of the open ASIO driver's outputs, named by the driver.
void PlimoApp::refreshAsioChannels()
{
    // The page and the renderer are used unchecked, because AudioEngineStatus has tested both
    // before calling.
    UIMenuField* field = fAudioPage.asioChannels;
    if (!fRenderer->IsASIO()) {
        field->SetEnabled(false);
        field->SetLabel(kAsioInactive);
        return;
    }
    UIPopUp* menu = field->Menu();
    menu->RemoveAllItems();
    // The zeros matter: if the call fills in nothing, outputs stays 0 and no pair is added. The
    // address of inputs goes through the integer argument, that of outputs through the pointer.
    int32 inputs = 0, outputs = 0;
    ASIOControl(kASIOChannelCounts, reinterpret_cast<int64>(&inputs), &outputs);
    if (outputs >= 2) {
        // An odd last output has no partner and is left out: 5 outputs give pairs 0 and 1,
        // channels 0 to 3.
        for (int32 pair = 0; pair < outputs / 2; pair++) {
            char left[128] = {0}, right[128] = {0};
            ASIOControl(kASIOOutputChannelName, 2 * pair, left);
            ASIOControl(kASIOOutputChannelName, 2 * pair + 1, right);
            PMessage message(kChannelChoice);
            // The zero-based pair number is what the channel handler stores and shifts into its
            // mask.
            message.AddInt32("channel", pair);
            UIMenuItem* item = menu->AddItem(new UIMenuItem(PString::Format("%s/%s", left, right).String(), &message));
            item->SetMarked(pair == fPreferences.asioChannelSelection);
        }
    }
    if (menu->FindMarked() == nullptr && menu->CountItems() > 0)
        menu->ItemAt(0)->SetMarked(true);
    field->UpdateLabel();
    field->SetEnabled(true);
}

// Hands work to the window that holds the page. When no page is attached the refresh is dropped,
// which loses nothing because a new page reads the engine's state while it is built.
void PlimoApp::postAudioPageRefresh(std::function<void()> refresh)
{
    UIButton* engine = fAudioEngineButton.load();
    if (engine != nullptr)
        PostToElementWindow(fAudioPageWindow.load(), engine, std::move(refresh));
}

// After the device changed its rate or buffer: the two menus and the actual size again.
void PlimoApp::refreshAudioMenusAfterDeviceChange()
{
    postAudioPageRefresh([this]() {
        AudioPage& page = fAudioPage;
        // Checked when the posted work runs, not when it is posted: the page may have been closed
        // in between, which resets fAudioPage.
        if (page.bufferSize == nullptr || fRenderer == nullptr)
            return;
        const int32 frames = fRenderer->BlockFrames();
        const int32 rate = fRenderer->SampleRate();
        // Leaves the page as it is when no valid rate is known; the divisions below need a rate
        // above 0.
        if (rate <= 0)
            return;
        page.bufferSize->Menu()->RemoveAllItems();
        FillBufferSizeMenu(page.bufferSize->Menu(), fPreferences.millisecs, frames * 1000 / rate, frames);
        page.bufferSize->UpdateLabel();
        page.sampleRate->Menu()->RemoveAllItems();
        FillSampleRateMenu(page.sampleRate->Menu(), fPreferences.audiosamplerate, rate);
        page.sampleRate->UpdateLabel();
        page.actualSize->SetText(PString::Format("%d samples, %.2f msec", frames, frames * 1000.0 / rate).String());
    });
}
