// The audio preview: the waveform rendered once per view size and blended on each draw,
// PLAY and LOOP in its corner, and the playback road: engine start on demand, every other
// preview stopped, the file played from the clicked fraction.
#include "browser/UIAudioContents.h"

#include <algorithm>

#include "app/PlimoApp.h"
#include "browser/FileListEntryPath.h"
#include "browser/WaveformDrawing.h"
#include "files/RenderFormat.h"
#include "ui/widgets/UIButton.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Draws an audio file's cached waveform and plays the file from PLAY or a click. Both ways end in
// playSwitched, which starts or releases the sound according to the toggle. The sound's ticket and
// the start position are shared between threads under fSoundLock, while the frame and the buttons
// are read and set under the window lock. MouseDown takes these locks one after the other, never
// nested, and invokes PLAY with neither held.
constexpr uint32 kViewFlags =
    UI_REQUIRES_MOUSE_MOVED_EVENTS | UI_REQUIRES_MOUSE_DOWN_EVENTS | UI_SHOW_HELP_TEXT | UI_WILL_DRAW;
constexpr float kButtonInset = 1;
constexpr int32 kBubbleBelowArrow = 3;
constexpr int32 kBubbleDone = 0;
constexpr int64 kEngineBubbleTime = 1000000;

// Null without an application, so callers test the result before using the player.
AudioPlayer* previewPlayer()
{
    PlimoApp* app = PlimoApp::Current();
    return app != nullptr ? app->Player() : nullptr;
}

} // namespace

UIAudioContents::UIAudioContents(const uint8* tagValue) : UIAudioContents(CopyContentTagValue(tagValue)) {}

// The base takes over the content bytes first; Content() then reads them from the base, not from
// the moved-from parameter.
UIAudioContents::UIAudioContents(ContentBytes content)
    : UIContentView(std::move(content), kViewFlags, kMaxHeight),
      fWaveformContent(ReadWaveformContent(Content())),
      fPlay(IconToggle('PLAY', "Play audio file")),
      fLoop(IconToggle('REPE', "Enable loop playback"))
{
    fPlay->SetHandler([this](UIButton*) { playSwitched(); });
    fLoop->SetHandler([this](UIButton*) { loopSwitched(); });
    for (UIButton* button : {fPlay, fLoop}) {
        AddChildQuietly(button);
        button->ResetPreferredSize();
    }
    ResetPreferredSize();
}

UIAudioContents::~UIAudioContents()
{
    // The play switch is cleared before the sound is released, so an end function called during
    // the release finds no PLAY button to switch.
    ClearPlaySwitch();
    releaseSound();
    ForgetHelpBitmap();
}

void UIAudioContents::ResetPreferredSize()
{
    ResetSizes(kMaxHeight);
}

// Draws the whole record scaled to the bitmap it is given, so the cell and the help bubble share
// it. A content kind without a case leaves the bitmap untouched.
void UIAudioContents::renderInto(PBitmap& bitmap) const
{
    const WaveformContent& w = fWaveformContent;
    switch (Kind()) {
    case kContentSampleData:
        DrawSampleWaveform(bitmap, w.points, w.channels, w.values.data(), 0, kWaveformsColor);
        break;
    case kContentEnvelope:
        DrawEnvelopeWaveform(bitmap, w.points, w.channels, w.values.data(), 0, kWaveformEnvelopeColor);
        break;
    case kContentPeakRms:
        DrawPeakRmsWaveform(bitmap, w.points, w.channels, w.values.data(), 0, kWaveformEnvelopeColor,
            kWaveformRMSColor);
        break;
    default:
        break;
    }
}

void UIAudioContents::RenderWaveform(int32 width, int32 height)
{
    if (width <= 0 || height <= 0)
        return;
    // The content is read once, in the constructor, so the size alone decides whether the bitmap
    // is still good.
    if (fWaveform != nullptr && fWaveform->Width() == width && fWaveform->Height() == height)
        return;
    fWaveform = std::make_unique<PBitmap>(PRect(0, 0, float(width), float(height)), 4);
    renderInto(*fWaveform);
}

// Also places the buttons: PLAY one unit in from the top left corner, LOOP directly to its right.
void UIAudioContents::Draw(PBitmap& bitmap, PRect)
{
    const PRect frame = Frame();
    const auto width = int32(frame.Width());
    const auto height = int32(frame.Height());
    RenderWaveform(width, height);
    float x = frame.left + kButtonInset;
    for (UIButton* button : {fPlay, fLoop}) {
        float buttonWidth = 0, buttonHeight = 0;
        button->GetPreferredSize(&buttonWidth, &buttonHeight);
        const PRect place(x, frame.top + kButtonInset, x + buttonWidth, frame.top + kButtonInset + buttonHeight);
        // Set only on a real change, so drawing an unmoved view leaves the buttons' frames alone.
        if (button->Frame() != place)
            button->SetFrame(place);
        x += buttonWidth;
    }
    if (fWaveform == nullptr)
        return;
    // The target has the bitmap's own size, not the frame's: a frame 300.7 wide has a bitmap of
    // 300, which is drawn unscaled.
    PBitmap::BlitAlpha(bitmap, *fWaveform,
        PRect(frame.left, frame.top, frame.left + float(fWaveform->Width()), frame.top + float(fWaveform->Height())),
        1);
    DrawContentOverlay(bitmap, float(fWaveform->Width()), float(fWaveform->Height()));
}

void UIAudioContents::MouseMoved(PPoint, UITransitMode, PMessage*) {}

void UIAudioContents::HelpTextAt(PPoint)
{
    // Made at the first request and kept for later ones, so HeldBytes counts it from then on.
    if (fHelpBitmap == nullptr)
        fHelpBitmap = std::make_unique<PBitmap>(PRect(0, 0, kHelpWidth, kHelpHeight), 4);
    renderInto(*fHelpBitmap);
    const PString format = Entry() != nullptr
        ? RenderFormatString("{Format} {Channels}-ch {Sampling Rate}", *Entry(), nullptr, true)
        : PString();
    SetHelpTextWithBitmap(format, fHelpBitmap.get());
}

int64 UIAudioContents::HeldBytes() const
{
    // Counts the vector's capacity, since that is the memory it occupies, not only the part in
    // use.
    return UIContentView::HeldBytes() + int64(fWaveformContent.values.capacity() * sizeof(int16))
        + BitmapBytes(fWaveform.get()) + BitmapBytes(fHelpBitmap.get());
}

// Reads the toggle, not the ticket, so LiveContentViews can ask while holding its own lock without
// waiting for fSoundLock. A preview still waiting for the engine to start counts as playing too.
bool UIAudioContents::KeepsPlaying() const
{
    return fPlay->Value() != 0;
}

bool UIAudioContents::IsPlaying()
{
    AudioPlayer* player = previewPlayer();
    std::lock_guard<std::mutex> locker(fSoundLock);
    return player != nullptr && AudioPreviews::IsPlaying(*player, fSound);
}

void UIAudioContents::MouseDown(PPoint point, uint32, int32, uint32)
{
    PRect frame;
    {
        UIWindowLocker locker(Window(), false);
        frame = Frame();
    }
    // In a frame from 100 to 500, a click at 200 gives 0.25. Clicks outside are clamped to 0..1,
    // and a frame without width gives 0 instead of dividing by zero.
    const float fraction = frame.Width() > 0 ? std::clamp((point.x - frame.left) / frame.Width(), 0.0f, 1.0f) : 0;
    // A click while the sound plays stops it: PLAY is set to off and its handler releases the
    // sound. The clicked position is not used.
    if (IsPlaying()) {
        {
            UIWindowLocker locker(Window(), false);
            fPlay->SetValue(0);
        }
        fPlay->Invoke();
        return;
    }
    {
        // Stored before PLAY is invoked, because startPlaying reads it there.
        std::lock_guard<std::mutex> locker(fSoundLock);
        fStartPosition = fraction;
    }
    {
        UIWindowLocker locker(Window(), false);
        fPlay->SetValue(fPlay->Value() != 0 ? 0 : 1);
    }
    fPlay->Invoke();
}

void UIAudioContents::playSwitched()
{
    if (PlayIsOn(fPlay))
        startPlaying();
    else
        releaseSound();
}

// Changes a sound that is already playing; a sound started later takes the toggle's value in
// startPlaying.
void UIAudioContents::loopSwitched()
{
    AudioPlayer* player = previewPlayer();
    std::lock_guard<std::mutex> locker(fSoundLock);
    if (player != nullptr)
        AudioPreviews::SetLooping(*player, fSound, fLoop->Value() != 0);
}

// On the mouse-button job thread, without the window lock: starting the engine may show a
// box, and the player's calls must not wait inside the window lock.
void UIAudioContents::startPlaying()
{
    PlimoApp* app = PlimoApp::Current();
    UIWindowBase* window = Window();
    FileInfo* entry = nullptr;
    PString path;
    PPoint pressedAt;
    {
        // Everything needed from the window is gathered under one short lock. The path is copied,
        // so the slow steps below do not read the entry's fields.
        UIWindowLocker locker(window, false);
        entry = RefreshEntry();
        if (entry != nullptr)
            path = FileListEntryPath(*entry);
        pressedAt = fPlay->MouseDownPoint();
    }
    // Previews stand in file list rows only: elsewhere the view has no file to play.
    if (app == nullptr || app->Player() == nullptr || entry == nullptr)
        return;
    if (!app->IsAudioEngineRunning()) {
        if (window != nullptr)
            window->ShowMessage(pressedAt, kBubbleBelowArrow, "Starting audio engine...", kBubbleDone, true,
                kEngineBubbleTime);
        app->SetAudioDevice();
    }
    // Other previews are stopped before this one is armed and started, so the stop cannot end the
    // new sound.
    app->StopAllSongs();
    const uint64 start = ArmPlaySwitch(fPlay, window);
    std::lock_guard<std::mutex> locker(fSoundLock);
    // The end function carries the number of this start, so a late end of an earlier sound can be
    // told from the end of this one.
    fSound = AudioPreviews::Start(*app->Player(), path.String(), fStartPosition, fLoop->Value() != 0,
        endFunction(start));
    // A clicked start position serves one start only; the next press of PLAY begins at the
    // beginning of the file.
    fStartPosition = 0;
}

// Without a player there is nothing to release, so the ticket is only reset to an empty one.
void UIAudioContents::releaseSound()
{
    AudioPlayer* player = previewPlayer();
    std::lock_guard<std::mutex> locker(fSoundLock);
    if (player != nullptr)
        AudioPreviews::Release(*player, fSound);
    else
        fSound = AudioPreviews::Ticket{};
}

// Called by the player with its mutex held, on any thread: it never waits for the window.
AudioPlayer::EndCallback UIAudioContents::endFunction(uint64 start)
{
    // Captures the switch's handle and the start number, not this, so the callback holds no
    // pointer to the view.
    return [target = PlaySwitchHandle(), start] { SwitchPlayOff(target, start); };
}

// Follows the destructor's order: first the switch, then the sound. A view that leaves its window
// therefore stops playing.
void UIAudioContents::DetachedFromWindow()
{
    ClearPlaySwitch();
    releaseSound();
    UIContentView::DetachedFromWindow();
}
