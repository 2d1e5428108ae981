// A small song for the built-in variations: one part of a given length and one instrument
// track (with its standing "Expression"), on which phrases are placed with notes of their own,
// and the range requests a track makes over them.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/track/Track.h"

// An absolute note of velocity 100.
inline PhraseNoteEvent NoteAt(int32 start, int32 length, int32 note = 60)
{
    PhraseNoteEvent event(start, length, note, 100);
    event.note_rendered = int16(note);
    return event;
}

// A chord note (NOTE_CHORD) of 128 ticks with step, semitone and octave offsets.
inline PhraseNoteEvent ChordNoteAt(int32 start, int32 index, int32 steps = 0, int32 semitones = 0, int32 octaves = 0)
{
    PhraseNoteEvent event;
    event.Init(start, 128, index, steps, semitones, octaves);
    return event;
}

// A scale degree (NOTE_SCALE) of 128 ticks.
inline PhraseNoteEvent ScaleNoteAt(int32 start, int32 degree)
{
    PhraseNoteEvent event;
    event.Init(start, 128, degree, 0, 0);
    return event;
}

// A phrase on no track (position 0) of the length, with the notes as its working notes.
inline std::unique_ptr<PhraseInstance> PhraseWith(const std::vector<PhraseNoteEvent>& notes, int32 length)
{
    auto phrase = std::make_unique<PhraseInstance>(nullptr);
    phrase->resizedLength = length;
    phrase->workingNotes = PhraseNoteList(length);
    for (const PhraseNoteEvent& note : notes)
        phrase->workingNotes.AppendEvent(note);
    return phrase;
}

struct VariationSong {
    explicit VariationSong(int32 length = 8192)
    {
        song.AppendPart(length, nullptr);
        song.MarkTreeChanged();
        song.UpdateTree();
        track = new Track(Track::kKindInstrument, 0, nullptr, &song, false);
        song.AppendTrack(track);
    }

    // A phrase of the track (kept in position order by the caller) with the notes as its
    // working notes.
    PhraseInstance* Place(int32 position, int32 length, std::initializer_list<PhraseNoteEvent> notes)
    {
        auto* phrase = new PhraseInstance(nullptr);
        phrase->position = position;
        phrase->resizedLength = length;
        phrase->track = track;
        phrase->workingNotes = PhraseNoteList(length);
        for (const PhraseNoteEvent& note : notes)
            phrase->workingNotes.AppendEvent(note);
        track->phrases.Add(phrase);
        return phrase;
    }

    // Runs the controller on the track's phrases in [from, to), as the track does.
    void ApplyInRange(PhraseController& controller, int32 from, int32 to, HarmonyContext* harmony = nullptr)
    {
        PhraseRangeRequest request;
        request.phrases = &track->phrases;
        request.track = track;
        request.from = from;
        request.to = to;
        controller.flags |= PhraseControllerFlags::RangeMode;
        controller.Apply(&request, harmony);
    }

    Song song;
    Track* track;
};

// A controller made by a definition function, owned by the test.
inline std::unique_ptr<PhraseController> Defined(void (*define)(PhraseController*))
{
    auto controller = std::make_unique<PhraseController>();
    define(controller.get());
    return controller;
}

inline std::vector<int32> StartsOf(const PhraseNoteList& notes)
{
    std::vector<int32> starts;
    for (const PhraseNoteEvent& event : notes.events)
        starts.push_back(event.start);
    return starts;
}

inline std::vector<int32> RenderedOf(const PhraseNoteList& notes)
{
    std::vector<int32> rendered;
    for (const PhraseNoteEvent& event : notes.events)
        rendered.push_back(event.note_rendered);
    return rendered;
}

inline std::vector<int32> LengthsOf(const PhraseNoteList& notes)
{
    std::vector<int32> lengths;
    for (const PhraseNoteEvent& event : notes.events)
        lengths.push_back(event.length);
    return lengths;
}
