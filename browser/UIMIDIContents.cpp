// The MIDI preview: the song rebuilt from the cached record, its notes in the phrase
// editor element, the buttons laid over it on each draw, and the playback road: engine
// start on demand, every other preview stopped, the General MIDI soundfont ensured and the
// song played by a player of the mixer that the view owns.
#include "browser/UIMIDIContents.h"

#include <algorithm>
#include <cmath>

#include "app/PlimoApp.h"
#include "audio/devices/AudioMixer.h"
#include "audio/midi/SongChannelDefaults.h"
#include "audio/midi/SongPlayer.h"
#include "audio/midi/SoundfontSynth.h"
#include "browser/AudioPreviews.h"
#include "core/PMutex.h"
#include "draw/ColorBlend.h"
#include "draw/ColorOKLab.h"
#include "draw/FontManager.h"
#include "draw/RichText.h"
#include "draw/UIColorManager.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/midi/MIDIFileImport.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "ui/widgets/UIButton.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

constexpr uint32 kViewFlags = UI_REQUIRES_MOUSE_MOVED_EVENTS | UI_REQUIRES_MOUSE_DOWN_EVENTS | UI_SHOW_HELP_TEXT
    | UI_WILL_DRAW | UI_DRAW_AFTER_CHILDREN;
constexpr uint64 kNoteViewOptions = 0x5800038008;
constexpr int32 kNoteViewMode = 1;
constexpr uint32 kFirstTrackColor = 0x100000; // "MIDI Track 1 notes"
constexpr uint32 kTrackColorStep = 0x10000;
constexpr uint32 kButtonHoverColor = 0xa30000; // "SVG button hover color"
constexpr uint32 kOnFaceShade = 0x40000000;
constexpr float kButtonInset = 1;
constexpr int32 kBubbleBelowArrow = 3;
constexpr int32 kBubbleDone = 0;
constexpr int64 kEngineBubbleTime = 1000000;
constexpr status_t kNoPresetsFound = status_t(0x8000000E);
constexpr status_t kCheckFails = status_t(0x80000010);

AudioMixer* applicationMixer()
{
    PlimoApp* app = PlimoApp::Current();
    return app != nullptr ? app->Mixer() : nullptr;
}

void noPosition(int32, float, void*) {}

int32 channelOf(const Track* track)
{
    const int32 channel = track->GetChannel() % 16;
    return channel < 0 ? channel + 16 : channel;
}

} // namespace

UIMIDIContents::UIMIDIContents(const uint8* tagValue) : UIMIDIContents(CopyContentTagValue(tagValue)) {}

UIMIDIContents::UIMIDIContents(ContentBytes content)
    : UIContentView(std::move(content), kViewFlags, kMaxHeight), fImport(std::make_unique<MIDIFileImport>())
{
    if (ReadMIDIContent(Content(), *fImport) == 0) {
        fSong.reset(fImport->CreateSong(false));
        if (fSong != nullptr)
            fSong->RenderPhrases();
    } else {
        fImport->Clear();
    }
    buildNoteView();
    ResetPreferredSize();
}

UIMIDIContents::~UIMIDIContents()
{
    ClearPlaySwitch();
    StopPlayback(true);
    // The note view and its buttons refer to the tracks: they go before the song.
    RemoveChild(fNoteView, false);
    fSong.reset();
    fImport->Clear();
}

int64 UIMIDIContents::HeldBytes() const
{
    int64 bytes = UIContentView::HeldBytes();
    for (const MIDIImportTrack* track : fImport->tracks)
        bytes += int64(track->notes.Capacity()) * int64(sizeof(MIDIImportNote));
    const int32 tracks = fSong != nullptr ? fSong->CountTracks() : 0;
    for (int32 t = 0; t < tracks; t++) {
        const Track* track = fSong->GetTrack(t);
        for (int32 p = 0; track != nullptr && p < track->CountPhrases(); p++) {
            const PhraseInstance* phrase = track->GetPhrase(p);
            if (phrase == nullptr)
                continue;
            for (const PhraseNoteList* notes : {&phrase->def.notes, &phrase->workingNotes, &phrase->baseNotes,
                     &phrase->snapshotNotesA, &phrase->snapshotNotesB})
                bytes += int64(notes->events.Capacity()) * int64(sizeof(PhraseNoteEvent));
        }
    }
    return bytes;
}

bool UIMIDIContents::KeepsPlaying() const
{
    return fPlay->Value() != 0;
}

void UIMIDIContents::DetachedFromWindow()
{
    // No player whose end function refers to the view stays in the mixer; PLAY, which
    // the end function can no longer reach, is switched off here.
    ClearPlaySwitch();
    StopPlayback(true);
    fPlay->SetValueQuietly(0);
    UIContentView::DetachedFromWindow();
}

void UIMIDIContents::buildNoteView()
{
    fNoteView = new PhraseEditorElement2(applicationMixer(), kNoteViewOptions, kNoteViewMode);
    fNoteView->SetWindowSource(this);
    // Clicks on the notes reach this view, which toggles playback.
    fNoteView->SetFlags(fNoteView->Flags() & ~uint32(UI_REQUIRES_MOUSE_DOWN_EVENTS));
    const int32 tracks = fSong != nullptr ? fSong->CountTracks() : 0;
    for (int32 index = 0; index < tracks; index++) {
        Track* track = fSong->GetTrack(index);
        if (track == nullptr)
            continue;
        const int32 channel = channelOf(track);
        const uint32 color = UIColorManager::Get()->GetColor(kFirstTrackColor + uint32(channel) * kTrackColorStep);
        float hue = 0, chroma = 0, lightness = 0, alpha = 0;
        ColorToHCL(color, hue, chroma, lightness, alpha);
        track->SetColor(hue, chroma, lightness, alpha);
        fNoteView->AddTrack(track);
        UIButton* button = makeTrackButton(track, channel);
        button->SetFaceColor2(BlendColors(color, kOnFaceShade));
        fNoteView->AddChildQuietly(button);
        fTrackButtons.push_back(button);
    }
    fNoteView->SetNoteColorMode(11);
    fNoteView->SetPhraseLabelMode(0);
    if (SongFragment* root = fSong != nullptr ? fSong->GetRootFragment() : nullptr)
        fNoteView->SetTimeRange(root->position, root->position + root->length);
    fNoteView->SetZoom(16.0f);
    fNoteView->SetNoteAreaHeight(100.0f);
    fNoteView->SetMinimumRows(12);
    fNoteView->SetMaxRowHeight(24);
    fNoteView->SetNoteRangeMargin(2);
    fNoteView->SetPositionGrid(-1);
    fNoteView->SetSecondaryGrid(-1);
    fNoteView->FitNoteRangeToPhrases();
    fNoteView->SetEventPartsMode(2);
    AddChildQuietly(fNoteView);

    fPlay = IconToggle('PLAY', "Play MIDI file");
    fLoop = IconToggle('REPE', "Enable loop playback");
    fPlay->SetHandler([this](UIButton*) { playSwitched(); });
    fLoop->SetHandler([this](UIButton*) { loopSwitched(); });
    for (UIButton* button : {fPlay, fLoop}) {
        fNoteView->AddChildQuietly(button);
        button->ResetPreferredSize();
    }
}

UIButton* UIMIDIContents::makeTrackButton(Track* track, int32 channel)
{
    auto* button = new UIButton(PString::Format("[b]%u[/b]", unsigned(channel + 1)).String(), UIButtonHandler());
    button->SetKind(BUTTON_KIND_PUSH);
    button->SetFlags(BUTTON_TOGGLE);
    button->SetUserData(track);
    const float side = std::floor(FontManager::Get()->LineHeight(nullptr, nullptr));
    button->SetSizeLimits(side, side, side, side, kKeepWeight, 0.5f);
    button->SetPreferredSize(side, side);
    button->SetHoverColors(kButtonHoverColor, 2);
    button->SetValueQuietly(track->IsEffectivelyMuted() ? 0 : 1);
    const PString32* channelName = track->GetChannelName();
    const char* name = channelName != nullptr && !channelName->IsEmpty() ? channelName->String() : "Unnamed";
    button->SetHelpText(PString::Format("[m]%s[/m] (ch %u)\n\nMute/unmute MIDI track, or drag track as MIDI.\n"
                                        "Ctrl-click to solo a MIDI track.\nCtrl-right click to unmute all tracks.",
        RichText::Escape(name).String(), unsigned(channel + 1)));
    button->SetHandler([this](UIButton* clicked) { trackClicked(clicked); });
    return button;
}

void UIMIDIContents::ResetPreferredSize()
{
    ResetSizes(kMaxHeight);
}

void UIMIDIContents::ResizeEditor(float width, float height)
{
    const PRect frame = Frame();
    const PRect place(frame.left, frame.top, frame.left + width, frame.top + height);
    if (fNoteView->Frame() != place)
        fNoteView->SetFrame(place);
}

void UIMIDIContents::Draw(PBitmap&, PRect)
{
    const PRect frame = Frame();
    ResizeEditor(std::floor(frame.Width()), std::floor(frame.Height()));
    float playWidth = 0, playHeight = 0;
    fPlay->GetPreferredSize(&playWidth, &playHeight);
    const float left = frame.left + kButtonInset;
    const float top = frame.top + kButtonInset;
    const auto place = [top](UIButton* button, float x, float width, float height) {
        const PRect spot(x, top, x + width, top + height);
        if (button->Frame() != spot)
            button->SetFrame(spot);
    };
    place(fPlay, left, playWidth, playHeight);
    float loopWidth = 0, loopHeight = 0;
    fLoop->GetPreferredSize(&loopWidth, &loopHeight);
    place(fLoop, left + playWidth, loopWidth, loopHeight);
    float x = fPlay->IsHidden() ? left : left + 2 * playWidth;
    for (UIButton* button : fTrackButtons) {
        place(button, x, playWidth, playHeight);
        x += playWidth;
    }
}

void UIMIDIContents::DrawAfterChildren(PBitmap& bitmap, PRect)
{
    PRect clip = Frame();
    const UIElement* parent = Parent();
    if (parent != nullptr) {
        clip = clip.Intersection(parent->Frame());
        if (parent->Parent() != nullptr)
            clip = clip.Intersection(parent->Parent()->Frame());
    }
    clip = clip.Intersection(bitmap.ClipRect());
    if (!clip.IsValid() || clip.Width() <= 0 || clip.Height() <= 0)
        return;
    const PRect saved = bitmap.ClipRect();
    bitmap.clip = clip;
    DrawContentOverlay(bitmap, std::floor(Frame().Width()), std::floor(Frame().Height()));
    bitmap.clip = saved;
}

void UIMIDIContents::MouseMoved(PPoint, UITransitMode, PMessage*) {}

void UIMIDIContents::HelpTextAt(PPoint) {}

// On the render thread, or on the thread that stops the player: it only posts.
void* UIMIDIContents::songEnded(void* playSwitch)
{
    SwitchLastPlayOff(static_cast<PlaySwitch*>(playSwitch));
    return nullptr;
}

SongPlayer* UIMIDIContents::findPlayer() const
{
    AudioMixer* mixer = applicationMixer();
    return mixer != nullptr ? dynamic_cast<SongPlayer*>(mixer->FindSourceByOwner(this)) : nullptr;
}

bool UIMIDIContents::IsPlaying()
{
    PlimoApp* app = PlimoApp::Current();
    if (app == nullptr || app->Renderer() == nullptr || app->Mixer() == nullptr)
        return false;
    PMutexLocker engine(app->Mixer()->EngineLock());
    SongPlayer* player = findPlayer();
    return player != nullptr && player->playing.load();
}

void UIMIDIContents::StopPlayback(bool remove)
{
    AudioMixer* mixer = applicationMixer();
    if (mixer == nullptr)
        return;
    // Held across the look-up and the stop, so that no other start deletes the player
    // in between; the render thread does not use the player once it is out of the list.
    PMutexLocker engine(mixer->EngineLock());
    SongPlayer* player = findPlayer();
    if (player == nullptr)
        return;
    if (player->playing.load())
        player->Stop(false);
    if (remove) {
        mixer->RemoveSource(player);
        delete player;
    }
}

void UIMIDIContents::MouseDown(PPoint, uint32, int32, uint32)
{
    const bool playing = IsPlaying();
    {
        UIWindowLocker locker(Window(), false);
        fPlay->SetValue(playing ? 0 : 1);
    }
    fPlay->Invoke();
}

void UIMIDIContents::showError(const char* text)
{
    UIWindowBase::ShowErrorMessage(Window(), text);
}

// On the mouse-button job thread, without the window lock: starting the engine may show a
// box, and the mixer's calls must not wait inside the window lock.
void UIMIDIContents::playSwitched()
{
    if (!PlayIsOn(fPlay)) {
        StopPlayback(false);
        return;
    }
    PlimoApp* app = PlimoApp::Current();
    if (app == nullptr || fSong == nullptr)
        return;
    UIWindowBase* window = Window();
    if (!app->IsAudioEngineRunning()) {
        PPoint pressedAt;
        {
            UIWindowLocker locker(window, false);
            pressedAt = fPlay->MouseDownPoint();
        }
        if (window != nullptr)
            window->ShowMessage(pressedAt, kBubbleBelowArrow, "Starting audio engine...", kBubbleDone, true,
                kEngineBubbleTime);
        app->SetAudioDevice();
    }
    // The players stopped now (this view's among them) tell their end, which must not
    // switch off the PLAY just pressed.
    ClearPlaySwitch();
    app->StopAllSongs();
    if (AudioPlayer* player = app->Player())
        AudioPreviews::StopAll(*player);
    StartPlayback();
}

void UIMIDIContents::loopSwitched()
{
    AudioMixer* mixer = applicationMixer();
    if (mixer == nullptr || !IsPlaying())
        return;
    PMutexLocker engine(mixer->EngineLock());
    if (SongPlayer* player = findPlayer())
        player->SetEndAndLoop(-1, fLoop->Value() != 0);
}

void UIMIDIContents::StartPlayback()
{
    PlimoApp* app = PlimoApp::Current();
    if (app == nullptr || app->Mixer() == nullptr || fSong == nullptr)
        return;
    if (IsPlaying()) {
        StopPlayback(false);
        return;
    }
    const status_t status = app->EnsureGMSoundfont();
    if (status != 0) {
        if (status == kNoPresetsFound)
            showError("GM soundfont loaded, but no presets found!");
        else if (status == kCheckFails)
            showError("GM soundfont loaded, but check fails!");
        else
            showError("GM soundfont not available!\nPlease set a valid GM soundfont in the settings.");
        return;
    }
    if (AssignGMInstruments(fSong.get(), app->Preferences().gmSoundfont.String()) != 0) {
        showError("Error when setting up GM soundfont.");
        return;
    }
    startSound();
}

// The player's first window is rendered under the engine lock: every other source was
// just stopped, so the render thread only waits out silence, and no other start can delete
// the player meanwhile. A file that sets no volume or pan of its own plays at the fresh
// levels, not at those the preview before left on the shared synthesiser.
bool UIMIDIContents::startSound()
{
    AudioMixer* mixer = applicationMixer();
    const bool loop = fLoop->Value() != 0;
    ArmPlaySwitch(fPlay, Window());
    PMutexLocker engine(mixer->EngineLock());
    SongPlayer* player = findPlayer();
    if (player == nullptr) {
        player = new SongPlayer(fSong.get(), false, true, true);
        player->SetCallbacks(noPosition, songEnded, PlaySwitchHandle().get());
        mixer->AddSource(player, this);
    }
    if (SoundfontSynth::HasInstance())
        RestoreSongChannelDefaults(*fSong, *SoundfontSynth::Instance(1.0f, false, false, nullptr, 48000));
    player->SetPosition(0);
    fSong->RenderMIDIEvents(0, SongPlayer::kWindowTicks, 0, true);
    player->Play(0, 0, -1, loop);
    return true;
}
