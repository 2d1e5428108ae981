// UIAudioContents: the preview of an audio file in a Content cell: the waveform the audio
// extractor cached ('PCMW' samples, 'PCMM' peak and RMS, 'PCME' amplitudes) with two icon
// toggles in its corner, PLAY and LOOP. PLAY, or a click on the waveform (which gives the
// start point), plays the file through the application's player, starting the audio
// engine on demand and stopping every other preview first.
#pragma once

#include <memory>
#include <mutex>

#include "browser/AudioPreviews.h"
#include "browser/UIContentView.h"

class UIButton;

// Belongs to its window's threads: drawing, layout and help on the main thread under the
// window lock; MouseDown and the buttons' handlers on the mouse-button job thread, which
// takes fSoundLock for the sound's ticket. The player's end function reaches PLAY through
// the base's play switch.
class UIAudioContents : public UIContentView {
public:
    // tagValue: the "Content" tag's value (its 32-bit length, then the record), copied
    // under the file-tag mutex.
    explicit UIAudioContents(const uint8* tagValue);
    explicit UIAudioContents(ContentBytes content);
    ~UIAudioContents() override;

    // Renders the waveform into a width x height bitmap unless one of that size exists.
    void RenderWaveform(int32 width, int32 height);
    const PBitmap* Waveform() const { return fWaveform.get(); }
    const PBitmap* HelpBitmap() const { return fHelpBitmap.get(); }
    UIButton* PlayButton() const { return fPlay; }
    UIButton* LoopButton() const { return fLoop; }
    // Whether the view's sound still plays (false without one).
    bool IsPlaying();
    int64 HeldBytes() const override;
    bool KeepsPlaying() const override;

    void DetachedFromWindow() override;
    void Draw(PBitmap& bitmap, PRect update) override;
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseMoved(PPoint point, UITransitMode transit, PMessage* dragged) override;
    void ResetPreferredSize() override;
    void HelpTextAt(PPoint point) override;

    static constexpr float kMaxHeight = 2048;
    static constexpr int32 kHelpWidth = 600;
    static constexpr int32 kHelpHeight = 100;

private:
    void renderInto(PBitmap& bitmap) const;
    void playSwitched();
    void loopSwitched();
    void startPlaying();
    void releaseSound();
    AudioPlayer::EndCallback endFunction(uint64 start);

    WaveformContent fWaveformContent;
    std::unique_ptr<PBitmap> fWaveform;
    std::unique_ptr<PBitmap> fHelpBitmap;
    UIButton* fPlay;                   // a child
    UIButton* fLoop;                   // a child
    float fStartPosition = 0;          // 0..1 of the file; fSoundLock
    std::mutex fSoundLock;
    AudioPreviews::Ticket fSound;      // fSoundLock
};
