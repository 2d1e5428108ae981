// AudioMixer: the render thread's mixer. It owns the playing sources, lets each prepare a
// block, has the synthesiser write the block, calls the application's mix hook, applies the
// renderer's gain, tracks the peaks, clips and writes the block into the ring buffer.
// Finished sources are retired and destroyed at least 3 seconds later, never by Render.
#pragma once

#include <atomic>
#include <memory>
#include <vector>

#include "core/PClock.h"
#include "core/PMutex.h"

class AudioRenderer;
class AudioRingBuffer;
class AudioSource;
class RTSequencer;
class Song;

struct RetiredSource {
    // PClock (SystemTime) microseconds.
    int64 time;
    AudioSource* source; // owned by the list's owner
};

// Appends a record of now.
void RetireSource(std::vector<RetiredSource>* list, AudioSource* source, PClock& clock = SystemClock());
// Destroys the sources retired more than 3,000,000 microseconds ago.
void PurgeRetiredSources(std::vector<RetiredSource>* list, PClock& clock = SystemClock());

// Every operation but the constructor and destructor takes the engine lock (recursive, never
// bound): the list, the retired list and the mix buffers are under it. Render holds it for a
// whole block, sources' operations, synthesiser and mix hook included.
class AudioMixer {
public:
    static constexpr int32 kCapacity = 192000;

    // The clock dates the retirements and is the sequencer's (tests pass a manual one); not
    // owned.
    explicit AudioMixer(PClock& clock = SystemClock());
    // Destroys the retired sources; the listed ones are left to DeleteAllSources.
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    // Mixes frames into the ring buffer; a block above the capacity is mixed in pieces.
    void Render(AudioRingBuffer* ring, int64 position, int32 frames);

    // Destroys sources retired more than 3 s ago, takes a playing source of the same owner
    // out of the list (without destroying it) and appends this one. The source.
    AudioSource* AddSource(AudioSource* source, const void* owner);
    // The source is not destroyed.
    void RemoveSource(AudioSource* source);
    AudioSource* SourceAt(int32 index);
    int32 CountSources();
    void StopSourceAt(int32 index);
    // A song player's song becomes this one (the previous one is not destroyed), with no
    // song pending.
    void StopSourceAtAndSetSong(int32 index, Song* song);
    void DeleteAllSources();
    bool HasSource(const AudioSource* source);
    AudioSource* FindSourceByOwner(const void* owner);
    // True when the owner's first source was playing and has been stopped.
    bool StopSourceOfOwner(const void* owner);
    int32 CountRetired();

    // The process's one sequencer, made and destroyed with the mixer.
    RTSequencer* Sequencer() const { return fSequencer.get(); }
    void SetRenderer(AudioRenderer* renderer) { fRenderer.store(renderer); }
    AudioRenderer* Renderer() const { return fRenderer.load(); }
    PMutex& EngineLock() { return fEngineLock; }
    // Zeroed at construction; the song player renders its audio tracks into it.
    float* ScratchStereoBuffer() { return fScratch.get(); }

private:
    void renderPiece(AudioRingBuffer* ring, int64 position, int32 frames);
    void applyGainAndClip(int32 frames);

    PClock& fClock;
    std::vector<RetiredSource> fRetired;
    std::atomic<AudioRenderer*> fRenderer{nullptr}; // not owned
    std::vector<AudioSource*> fSources;             // owned
    PMutex fEngineLock;
    std::unique_ptr<float[]> fStereo;
    std::unique_ptr<float[]> fMonoA;
    std::unique_ptr<float[]> fMonoB;
    std::unique_ptr<float[]> fScratch;
    std::unique_ptr<RTSequencer> fSequencer;
};
