// PhraseEditorElement2: the services its owners and the timeline call besides its virtual
// operations: the window it works in, the status text, the key column, conversions between
// points and ticks and notes, the position cursor and the drum map.
#include <algorithm>
#include <cmath>

#include "audio/devices/AudioRenderer.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorDrawing.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "ui/widgets/OptionalWindowLock.h"
#include "ui/window/UIWindowBase.h"

namespace {

using Editor = PhraseEditorElement2;

constexpr float kTicksPerQuarter = 256;
// The display kinds whose position cursor the timeline moves.
constexpr int32 kTimeKindA = 2;
constexpr int32 kTimeKindB = 6;

const PRect kEmptyRect(0, 0, -1, -1);

} // namespace

void Editor::SetStatusText(const char* text)
{
    statusText = text != nullptr ? text : "";
    statusTextShown = !statusText.IsEmpty();
    if (UIWindowBase* window = Window())
        window->Update();
}

PRect Editor::KeyColumnRect() const
{
    if ((options & kOptionKeyColumn) == 0 || (options & kOptionRhythmView) != 0)
        return kEmptyRect;
    const PRect frame = Frame();
    return PRect(frame.left, frame.top, frame.left + keyboardWidth, frame.bottom);
}

void Editor::TickNoteToPoint(int32 tick, float note, float* x, float* y, float* rest) const
{
    float left = 0;
    GetNoteAreaSpan(&left, nullptr);
    if (x != nullptr)
        *x = std::floor(std::floor(float(tick - startTick) * zoom / kTicksPerQuarter + 0.5f) + left);
    if (y != nullptr)
        *y = float(NoteToY(note));
    if (rest != nullptr)
        *rest = 0;
}

void Editor::PointToTickNote(float x, float y, int32* tick, float* note) const
{
    float left = 0;
    {
        // A gesture on the job thread asks while the main thread lays the element out.
        OptionalWindowLock lock(EffectiveWindow());
        GetNoteAreaSpan(&left, nullptr);
    }
    if (tick != nullptr) {
        if (x < left + margin) {
            *tick = startTick;
        } else {
            const int32 pixelTicks = int32((x - left - margin) * kTicksPerQuarter);
            *tick = std::min(endTick, int32(float(pixelTicks) / zoom + float(startTick)));
        }
    }
    if (note != nullptr)
        *note = YToNoteExact(y, false);
}

int32 Editor::CursorTick() const
{
    return displayKind == kTimeKindA || displayKind == kTimeKindB ? cursorTick : 0;
}

PRect Editor::GetCursorRect()
{
    if ((options & phrase_editor_options::kCursor) == 0)
        return kEmptyRect;
    float left = 0;
    GetNoteAreaSpan(&left, nullptr);
    const float x = left + std::floor(float(cursorTick - startTick) * zoom / kTicksPerQuarter + 0.5f);
    const float height = noteAreaHeight > 0
        ? noteAreaHeight - 2 * margin
        : float(std::max<int32>(minimumRows, topNote - bottomNote + 1)) * rowHeight;
    const float top = Frame().top + margin;
    return PRect(x - 1, top, x + 1, top + height);
}

drummap* Editor::GetDrumMap()
{
    if (tracks.Count() > 0)
        return &tracks.ItemAt(0)->drumMap;
    return &drumMap;
}

void Editor::SetDrumMap(const drummap* map)
{
    if (map != nullptr)
        drumMap.CopyFrom(*map);
}

// What the timeline reads and calls.

UIElement* Editor::EditorElement()
{
    return this;
}

float Editor::Zoom() const
{
    return zoom;
}

uint64 Editor::Options() const
{
    return options;
}

float Editor::Margin() const
{
    return margin;
}

void Editor::SetCursorTick(int32 tick)
{
    cursorTick = tick;
}

void Editor::CursorMoved()
{
    const PhraseEditorHandler& handler = handlers[kCursorMoved];
    PhraseEditorCall call;
    if (handler)
        handler(this, call);
}

bool Editor::HasAudioRenderer()
{
    const UIWindowBase* window = EffectiveWindow();
    return window != nullptr && window->ApplicationData() != nullptr && AudioRenderer::Current() != nullptr;
}
