// PhraseEditorElement2: the preview while the user scrubs the timeline: the notes that start
// in a range sound at once through the process's audio renderer, on the instrument and
// channel the owner's instrument query names. Without the window's application nothing
// sounds.
#include <algorithm>

#include "audio/devices/AudioRenderer.h"
#include "music/notes/PhraseNoteList.h"
#include "music/phrases/NoteRendering.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/SongFragment.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "ui/window/UIWindowBase.h"

namespace {

using Editor = PhraseEditorElement2;

constexpr float kDefaultTempo = 120.0f;
constexpr int32 kStartNow = -1;
constexpr uint32 kNoArticulation = 0xFFFFFFFF;

// What the previews play through, as the owner's query tells.
struct PreviewTarget {
    Instrument* instrument = nullptr;
    int32 channel = 0;
    float tempo = kDefaultTempo;
};

PreviewTarget queryPreviewTarget(Editor* editor, PhraseInstance* phrase)
{
    PreviewTarget target;
    const PhraseEditorHandler& query = editor->Handler(Editor::kInstrumentQuery);
    if (query) {
        PhraseEditorCall call;
        call.phrase = phrase;
        call.instrument = &target.instrument;
        call.channel = &target.channel;
        call.tempo = &target.tempo;
        query(editor, call);
    }
    return target;
}

// The renderer the previews go to: null without the window's application or a renderer.
AudioRenderer* previewRenderer(const Editor& editor)
{
    const UIWindowBase* window = editor.EffectiveWindow();
    if (window == nullptr || window->ApplicationData() == nullptr)
        return nullptr;
    return AudioRenderer::Current();
}

} // namespace

void Editor::SendPreviewProgram()
{
    AudioRenderer* renderer = previewRenderer(*this);
    if (renderer == nullptr)
        return;
    const PreviewTarget target = queryPreviewTarget(this, nullptr);
    renderer->AllNotesOff(target.instrument, target.channel);
    renderer->SendProgram(target.instrument, target.channel);
}

void Editor::PlayNotesInRange(int32 a, int32 b)
{
    if (previewRenderer(*this) == nullptr)
        return;
    const int32 lo = std::min(a, b);
    const int32 hi = std::max(a, b);
    auto playPhrases = [&](const TList<PhraseInstance*>& list, const BasicChord& rangeChord,
                           const Scale& rangeScale) {
        for (PhraseInstance* phrase : list) {
            if (phrase->GetPosition() > hi)
                break;
            if (phrase->GetPosition() + phrase->GetLength() >= lo)
                PlayPhraseNotesInRange(lo, hi, phrase, rangeChord, rangeScale);
        }
    };
    if (tracks.Count() == 0) {
        playPhrases(phrases, chord, scale);
        return;
    }
    // The harmony is the song's at the range's end, taken once from the first track with a song.
    BasicChord rangeChord = chord;
    Scale rangeScale = scale;
    for (Track* track : tracks) {
        Song* song = track->GetSong();
        if (song == nullptr)
            continue;
        if (!track->LockSong())
            break;
        if (SongFragment* fragment = song->FragmentAtClamped(hi, -1)) {
            if (const BasicChord* fragmentChord = fragment->GetChord())
                rangeChord = *fragmentChord;
            if (const Scale* fragmentScale = fragment->GetScale())
                rangeScale = *fragmentScale;
        }
        track->UnlockSong();
        break;
    }
    for (Track* track : tracks) {
        if (!track->LockSong())
            continue;
        playPhrases(track->phrases, rangeChord, rangeScale);
        track->UnlockSong();
    }
}

void Editor::PlayPhraseNotesInRange(int32 from, int32 to, PhraseInstance* phrase, const BasicChord& rangeChord,
    const Scale& rangeScale)
{
    AudioRenderer* renderer = previewRenderer(*this);
    PhraseNoteList* list = ShownNoteList(phrase);
    if (renderer == nullptr || list == nullptr)
        return;
    for (const PhraseNoteEvent& event : list->events) {
        if (event.flags == NOTE_DELETED)
            continue;
        const int32 start = phrase->GetPosition() + event.start;
        if (start < from)
            continue;
        if (start >= to)
            break;
        // Rendering writes into the event: the shown note stays as it is.
        PhraseNoteEvent sounding;
        sounding.CopyFrom(event);
        BasicChord harmony = rangeChord;
        const int16 note = RenderPhraseNotes(sounding, &harmony, &rangeScale, true, false, phrase->GetTransposeMode(),
            phrase->GetTransposeAmount(), true);
        if (note < 0)
            continue;
        const PreviewTarget target = queryPreviewTarget(this, phrase);
        renderer->ScheduleNoteForTrack(target.tempo, target.instrument, target.channel, kStartNow, event.length, note,
            AccentToVelocity(event.level), kNoArticulation);
    }
}
