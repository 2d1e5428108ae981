// UIMIDIContents: the preview of a standard MIDI file in a Content cell: the song rebuilt
// from the 'MIDf' record the MIDI extractor cached, its notes in a phrase editor element,
// and over them PLAY, LOOP and one button per track. The song plays through a song player
// of the application's mixer with the General MIDI soundfont; a track button mutes its
// track (Ctrl-click solos it, Ctrl-right-click unmutes all), and dragging it drags the
// track out as a new ".mid" file.
#pragma once

#include <memory>
#include <vector>

#include "browser/UIContentView.h"

class MIDIFileImport;
class PhraseEditorElement2;
class Song;
class SongPlayer;
class Track;
class UIButton;

// The tracks' instruments become the soundfont's presets: channel 9 the percussion preset,
// the others the preset of their program (else of program 0). -1 when the instrument
// library holds no list of the soundfont's file name (nothing changes then), else 0.
int32 AssignGMInstruments(Song* song, const char* soundfontPath);

// The name a track is dragged out as: the file's name less a final ".mid" or ".MID", "-",
// the channel name ("Track" when empty), ".mid"; one safe path component.
PString TrackDragFileName(const char* fileName, const char* channelName);

// Belongs to its window's threads: construction, drawing and layout on the window's thread
// under the window lock; MouseDown, the buttons' handlers and a track's drag on the
// mouse-button job thread, which take the window lock for what they read and change. The
// player is the mixer's (found by owner, never stored); its end function reaches PLAY only
// through the base's play switch. The song is the view's and outlives every player that
// renders it: detaching and destruction take the player out of the mixer first.
class UIMIDIContents : public UIContentView {
public:
    // tagValue: the "Content" tag's value (its 32-bit length, then the record).
    explicit UIMIDIContents(const uint8* tagValue);
    explicit UIMIDIContents(ContentBytes content);
    ~UIMIDIContents() override;

    // Starts the song, or stops it when it plays.
    void StartPlayback();
    // The renderer exists and the view's player exists and plays.
    bool IsPlaying();
    // Stops a playing player; with remove it also leaves the mixer and is deleted.
    void StopPlayback(bool remove);
    void ResizeEditor(float width, float height);

    // The song rebuilt from the record; null when the record does not read.
    Song* GetSong() const { return fSong.get(); }
    PhraseEditorElement2* NoteView() const { return fNoteView; }
    UIButton* PlayButton() const { return fPlay; }
    UIButton* LoopButton() const { return fLoop; }
    // In track order; children of the note view.
    const std::vector<UIButton*>& TrackButtons() const { return fTrackButtons; }
    // The private folder of the temp folder that the dragged tracks are written to, made
    // once per run; empty when it cannot be made.
    static PString DragFolder();

    // The record, the import's notes and the song's note lists.
    int64 HeldBytes() const override;
    bool KeepsPlaying() const override;

    void DetachedFromWindow() override;
    void Draw(PBitmap& bitmap, PRect update) override;
    void DrawAfterChildren(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseMoved(PPoint point, UITransitMode transit, PMessage* dragged) override;
    void ResetPreferredSize() override;
    void HelpTextAt(PPoint point) override;

    static constexpr float kMaxHeight = 2048;

private:
    void buildNoteView();
    UIButton* makeTrackButton(Track* track, int32 channel);
    static void* songEnded(void* playSwitch);
    SongPlayer* findPlayer() const;
    void playSwitched();
    void loopSwitched();
    bool startSound();
    void showError(const char* text);
    // Track buttons (UIMIDIContentsTracks.cpp).
    void trackClicked(UIButton* button);
    void soloTrack(UIButton* clicked);
    void unmuteAllTracks();
    void dragTrack(UIButton* button);
    void silenceTrackWhilePlaying(Track* track);

    std::unique_ptr<MIDIFileImport> fImport;
    std::unique_ptr<Song> fSong;
    PhraseEditorElement2* fNoteView = nullptr; // a child
    UIButton* fPlay = nullptr;                 // a child of the note view
    UIButton* fLoop = nullptr;                 // a child of the note view
    std::vector<UIButton*> fTrackButtons;      // children of the note view
};
