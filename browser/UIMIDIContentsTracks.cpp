// The MIDI preview's track buttons: mute, solo and unmute-all on a click, and a drag that
// writes the track to a private folder of the temp folder and drags that file out.
#include "browser/UIMIDIContents.h"

#include <algorithm>
#include <mutex>

#include "app/KnownFolders.h"
#include "app/PlimoApp.h"
#include "audio/devices/AudioRenderer.h"
#include "core/PMessage.h"
#include "draw/IconProvider.h"
#include "files/FileInfo.h"
#include "music/instruments/Instrument.h"
#include "music/instruments/InstrumentDB.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"
#include "platform/FileIO.h"
#include "ui/widgets/UIButton.h"
#include "ui/window/UIWindowBase.h"
#include "ui/window/UIWindowGuards.h"

namespace {

// Works on the tracks of the preview's song through the track buttons, each of which carries its
// track as user data. A press ends in trackClicked, which tells a drag, a Ctrl action and a plain
// mute apart. Button values and mute settings change under the window lock, while notes that still
// sound are cut after it is released. AssignGMInstruments stands apart from the buttons:
// StartPlayback calls it before the song gets its player.
constexpr uint32 kCtrl = 2;
constexpr int32 kLeftButton = 1;
// Counted from 0, so this is the track whose button reads 10.
constexpr int32 kPercussionChannel = 9;
constexpr uint32 kDragIconColor = 0xf10000; // "Global selection active"
constexpr int32 kDragIconSize = 32;
// Half of kDragIconSize, so the pointer holds the icon at its centre.
constexpr float kDragHotSpot = 16;

// makeTrackButton stored the pointer, which the button does not own; it holds as long as the
// view's song does.
Track* trackOf(UIButton* button)
{
    return static_cast<Track*>(button->UserData());
}

// Mute flag and mute state are written together, with state 0 for audible and 2 for silent, the
// pair that trackClicked writes too.
void setAudible(Track* track, bool audible)
{
    track->SetMute(!audible);
    track->SetMuteState(audible ? 0 : 2);
}

} // namespace

int32 AssignGMInstruments(Song* song, const char* soundfontPath)
{
    InstrumentDB* library = InstrumentDB::Engine();
    const PString name = PString(soundfontPath != nullptr ? soundfontPath : "").LeafName();
    // Tested before the loop, so a failed look-up leaves every track with the instrument it had.
    // The library is asked by leaf name: "/fonts/gm.sf2" is looked up as "gm.sf2".
    if (song == nullptr || library == nullptr || library->FindInstrument(name.String(), nullptr) == nullptr)
        return -1;
    for (int32 index = 0; index < song->CountTracks(); index++) {
        Track* track = song->GetTrack(index);
        if (track == nullptr)
            continue;
        Instrument* preset = nullptr;
        if (track->GetChannel() == kPercussionChannel)
            preset = library->FindPercussionPreset(name.String());
        else
            preset = library->FindProgramInFile(std::max(0, track->GetInstrument()->program), name.String());
        // A track without a matching preset keeps its instrument, and the result is still 0.
        if (preset != nullptr)
            track->SetInstrument(preset, -1);
    }
    return 0;
}

// "Song.mid" with channel "Bass" gives "Song-Bass.mid"; two null names give "-Track.mid".
// SafeFileName comes last so that it covers the characters of both names.
PString TrackDragFileName(const char* fileName, const char* channelName)
{
    PString name(fileName != nullptr ? fileName : "");
    if (name.EndsWith(".mid") || name.EndsWith(".MID"))
        name.RemoveLast(4);
    name.Append("-");
    name.Append(channelName != nullptr && channelName[0] != 0 ? channelName : "Track");
    name.Append(".mid");
    return name.SafeFileName();
}

PString UIMIDIContents::DragFolder()
{
    static std::once_flag once;
    static PString folder;
    // Callers on other threads wait here until the folder is set. An empty result is kept as well,
    // so a folder that could not be made is not tried again.
    std::call_once(once, [] {
        const std::string made = platform::CreatePrivateFolder(GetTempFolder().Plus("/plimo-tracks-").String());
        folder.SetTo(made.c_str());
    });
    return folder;
}

// On the mouse-button job thread; the button's value was toggled by the press.
void UIMIDIContents::trackClicked(UIButton* button)
{
    UIWindowBase* window = Window();
    if (window != nullptr && window->WaitForDragStart()) {
        {
            UIWindowLocker locker(window, false);
            // A drag must not change the mute, so the toggle made by the press is taken back.
            button->SetValueQuietly(button->Value() != 0 ? 0 : 1);
            button->Invalidate();
        }
        dragTrack(button);
        return;
    }
    // The toggle needs no undoing here, since both actions set the value of every track button.
    if ((uint32(button->LastModifiers()) & kCtrl) != 0) {
        if (button->LastButtons() == kLeftButton)
            soloTrack(button);
        else
            unmuteAllTracks();
        return;
    }
    Track* track = trackOf(button);
    bool silenced;
    {
        UIWindowLocker locker(window, false);
        track->SetMute(button->Value() == 0);
        track->SetMuteState(track->IsEffectivelyMuted() ? 2 : 0);
        // Read under the lock, so that the step after it acts on the same value that set the mute.
        silenced = button->Value() == 0;
        Invalidate();
    }
    if (silenced)
        silenceTrackWhilePlaying(track);
}

// Call it without the window lock: IsPlaying waits for the engine lock.
void UIMIDIContents::silenceTrackWhilePlaying(Track* track)
{
    PlimoApp* app = PlimoApp::Current();
    if (app != nullptr && app->Renderer() != nullptr && IsPlaying())
        app->Renderer()->AllNotesOffTrack(track);
}

// Not a toggle: with three tracks, Ctrl-clicking the second gives 0, 1, 0 however often it is
// repeated.
void UIMIDIContents::soloTrack(UIButton* clicked)
{
    std::vector<Track*> silenced;
    {
        UIWindowLocker locker(Window(), false);
        for (UIButton* button : fTrackButtons) {
            const bool audible = button == clicked;
            setAudible(trackOf(button), audible);
            button->SetValue(audible ? 1 : 0);
            if (!audible)
                silenced.push_back(trackOf(button));
        }
        Invalidate();
    }
    for (Track* track : silenced)
        silenceTrackWhilePlaying(track);
}

void UIMIDIContents::unmuteAllTracks()
{
    UIWindowLocker locker(Window(), false);
    for (UIButton* button : fTrackButtons) {
        setAudible(trackOf(button), true);
        button->SetValue(1);
    }
    Invalidate();
}

void UIMIDIContents::dragTrack(UIButton* button)
{
    UIWindowBase* window = Window();
    Track* track = trackOf(button);
    PString fileName;
    {
        UIWindowLocker locker(window, false);
        FileInfo* entry = RefreshEntry();
        // The name is copied so that the entry is not used once the lock is released.
        fileName.SetTo(entry != nullptr ? entry->name.String() : "");
    }
    const PString32* channelName = track->GetChannelName();
    const PString name = TrackDragFileName(fileName.String(), channelName != nullptr ? channelName->String() : "");
    const PString folder = DragFolder();
    const PString path = folder.Plus("/").Concat(name);
    // A file left by an earlier drag of that name would otherwise stand for this one.
    platform::RemoveFile(path.String());
    // The writer answers 0 too when the song is locked elsewhere: the file must be there.
    if (folder.IsEmpty() || fSong == nullptr
        || fSong->ExportTrackAsMIDIFile(path.String(), track->GetId(), 0, -1, false) != 0
        || platform::FilePermissions(path.String()) < 0) {
        UIWindowBase::ShowErrorMessage(window, PString::Format("Could not write \"%s\".", name.String()).String());
        return;
    }
    // The message carries only the path, so the file has to be complete before the drag starts,
    // and it stays in the folder afterwards.
    PMessage message('_DRP');
    message.AddString("file", path.String());
    PBitmap* icon = GetIcon('flmu', kDragIconColor, kDragIconSize, 0);
    if (window != nullptr)
        window->StartFileDrag(&message, icon, PPoint(kDragHotSpot, kDragHotSpot), nullptr, nullptr);
}
