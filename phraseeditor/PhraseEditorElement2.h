// PhraseEditorElement2: the piano roll (and guitar tablature) of phrase instances, either a
// list of its own or those of one or more tracks of a song: time runs left to right in ticks
// (256 to the quarter note), notes bottom to top, one row per MIDI note number. It is the
// view of the MIDI preview. This header holds its model, its view settings, its harmony
// context and markers, the overlapping-note parts and the vertical scrolling.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "core/PRect.h"
#include "core/PString.h"
#include "core/TArray.h"
#include "core/TList.h"
#include "music/chords/BasicChord.h"
#include "music/chords/Scale.h"
#include "music/guitar/GuitarTuning.h"
#include "music/instruments/DrumMap.h"
#include "phraseeditor/PhraseEditorMarks.h"
#include "ui/ScrollAnimator.h"
#include "ui/UIElement.h"
#include "ui/values/TimelineEditor.h"

class AudioMixer;
class PBitmap;
class PFont;
class PhraseController;
class ChordProgression;
class Instrument;
class PhraseInstance;
class PhraseNoteEvent;
class PhraseNoteList;
class RichText;
class Track;
class UIWindowBase;

class PhraseEditorElement2;

// What a handler slot is called with; the fields a slot does not use keep their defaults.
struct PhraseEditorCall {
    PhraseInstance* phrase = nullptr; // not owned
    int32 index = -1;
    // The out-arguments of the instrument query (the caller presets the tempo to 120).
    Instrument** instrument = nullptr;
    int32* channel = nullptr;
    float* tempo = nullptr;
    // The context menu's: whether the press was on empty space, and where (window
    // coordinates).
    bool onEmptySpace = false;
    PPoint point;
};
using PhraseEditorHandler = std::function<void(PhraseEditorElement2* editor, PhraseEditorCall& call)>;

// One selected note as CollectSelectedNotes finds it; the drags keep their starting values
// (a start or length, a note or string) in the two working values.
struct SelectedNoteRef {
    PhraseInstance* phrase = nullptr; // not owned
    PhraseNoteList* list = nullptr;   // not owned: the phrase's shown list
    int32 index = -1;
    int32 value1 = 0;
    int32 value2 = 0;
};

// Threads: the owner sets the element up on the thread that builds its window; after that
// every member changes under the window lock: motion, the wheel and drawing on the main
// thread, mouse gestures on the window's job thread, the scrolling animation on its "anim"
// thread (which runs its tasks under the lock). Song data is read under each track's song
// lock.
class PhraseEditorElement2 : public UIElement, public TimelineEditor {
public:
    // Handler slots the element calls (the other slots of the sixteen are the owner's).
    enum HandlerSlot : int32 {
        kSelectionChanged = 6,
        kModified = 9,
        kNoteClicked = 10,
        kContextMenu = 11,
        kInstrumentQuery = 12,
        kCursorMoved = 14,
        kHandlerSlots = 16,
    };
    // Bits of options that these operations read.
    static constexpr uint64 kOptionWideInset = 0x1;
    static constexpr uint64 kOptionOwnsPhrases = 0x20;
    static constexpr uint64 kOptionMargin = 0x80;
    static constexpr uint64 kOptionCentreRows = 0x4000;
    static constexpr uint64 kOptionFitZoom = 0x8000;
    static constexpr uint64 kOptionFitRows = 0x10000;
    static constexpr uint64 kOptionKeyColumn = 0x20000;
    static constexpr uint64 kOptionRhythmView = 0x100000;
    static constexpr uint64 kOptionGuitarKind = 0x400000;
    static constexpr uint64 kOptionLockedNotes = 0x1000000;
    // Selects the part-byte slot of the overlapping-note parts.
    static constexpr uint64 kOptionSecondPartSlot = uint64(1) << 26;
    // Bits of options the pointer handling reads (PhraseEditorMouse*.cpp).
    static constexpr uint64 kOptionKeyColumnHandle = 0x10000000;
    static constexpr uint64 kOptionPositionCursor = 0x20000000;
    static constexpr uint64 kOptionNoLasso = 0x800000000;
    static constexpr uint64 kOptionDrumView = uint64(1) << 32;
    static constexpr uint64 kOptionMarkerClick = 0x8000000000;
    static constexpr uint64 kOptionMarkerHover = 0x10000000000;
    static constexpr uint64 kOptionEditingOff = 0x20000000000;
    static constexpr uint64 kOptionSingleDrumNote = 0x100000000000;
    static constexpr uint64 kOptionClickMovesCursor = 0x800000000000;
    static constexpr uint64 kOptionNoWheel = 0x1000000000000;
    // The highest bottom row the vertical scrolling sets.
    static constexpr int16 kHighestBottomRow = 96;

    PhraseEditorElement2(AudioMixer* previewMixer, uint64 options, int32 displayKind);
    ~PhraseEditorElement2() override;

    // The standard tuning, the element's own at construction; nothing changes it.
    static const guitar_tuning defaultGuitarTuning;
    // The element that last took a press in display kinds 1, 4, 100 or 101 (not owned);
    // cleared by that element's destructor.
    static PhraseEditorElement2* lastPressedElement;
    // The id of that element's first track; 0 without tracks.
    static int32 lastPressedTrackId;

    // Content.
    void ClearContent();
    void AddPhrase(PhraseInstance* phrase);
    PhraseInstance* PhraseAt(int32 index) const;
    // The first track's stored vertical view becomes the element's.
    void AddTrack(Track* track);
    bool HasTrack(Track* track) const;
    int32 DisplayKind() const { return displayKind; }
    // A new kind also sets option kOptionGuitarKind for kinds 2 and 4 and drops editPhrase.
    void SetDisplayKind(int32 kind);
    // The note list of the instance that the display kind shows; null for a null instance
    // or a kind that shows none.
    PhraseNoteList* ShownNoteList(PhraseInstance* phrase) const;
    // The shown list's events and, when length is given, its length in ticks.
    PhraseNoteEvent* ShownEvents(PhraseInstance* phrase, int32* length) const;
    void SetFullHeightPhrases(bool full);
    void SetHandler(int32 slot, PhraseEditorHandler handler);
    const PhraseEditorHandler& Handler(int32 slot) const;
    bool EditFlag0() const { return editFlags[0]; }
    bool EditFlag1() const { return editFlags[1]; }
    bool EditFlag2() const { return editFlags[3]; }
    bool EditFlag3() const { return editFlags[2]; }

    // View settings.
    void SetTimeRange(int32 start, int32 end);
    void SetNoteRange(int16 top, int16 bottom);
    void SetMinimumRows(int16 rows) { minimumRows = rows; }
    void SetMinRowHeight(int32 height) { minRowHeight = height; }
    void SetNoteRangeMargin(int32 rows) { noteRangeMargin = rows; }
    void SetNoteAreaHeight(float height) { noteAreaHeight = height; }
    void SetKeyboardWidth(float width) { keyboardWidth = width; }
    void SetMaxZoom(int32 zoomLimit) { maxZoom = zoomLimit; }
    void SetNoteColorMode(int32 mode) { noteColorMode = mode; }
    void SetAutoExtend(int32 extend) { autoExtend = extend; }
    void SetPhraseLabelMode(int32 mode) { phraseLabelMode = mode; }
    void SetKeyNamesOnAllRows(int32 on) { keyNamesOnAllRows = on; }
    void SetScaleDegreeLabels(int32 on) { scaleDegreeLabels = on; }
    void SetScaleShading(int32 mode) { scaleShadingMode = mode; }
    void SetChordShading(int32 on) { chordShading = on; }
    void SetPositionGrid(int32 grid) { positionGrid = grid; }
    void SetSecondaryGrid(int32 grid) { secondaryGrid = grid; }
    void SetColors(int32 a, int32 b, int32 c, int32 d);
    // Scaled by the effective window's UI scale.
    void SetMaxRowHeight(int32 height);
    void SetZoom(float pixelsPerQuarter) override;
    void FitZoomToWidth(float width) override;
    void SetScrollFromSlider(float pixels);
    // In ticks: 1 while Shift is held; 256 without a window or its application data; else
    // the element's own grid, or the shared or default one.
    int32 PositionGrid() const;
    int32 PositionGridIgnoringKeys() const;
    int32 SecondaryGrid() const;
    int32 DefaultNoteMode() const;

    // Coordinates (window pixels of the element's frame).
    void GetNoteAreaSpan(float* left, float* width) const;
    PRect NoteAreaRect() const;
    int32 TickToX(int32 tick) const;
    // clamped (may be null) says whether the result was cut to the time range.
    int32 XToTick(float x, int32 grid, bool floorToGrid, bool* clamped) const;
    int16 YToNote(float y, bool strict) const;
    float YToNoteExact(float y, bool strict) const;
    int16 YToNoteWithLayout(float y, bool strict, int16 bottom, float height, int32 offset) const;
    int32 NoteToY(float note) const;
    int32 YToString(float y, bool clamp) const;
    int16 BottomNote() const { return bottomNote; }
    float RowHeight() const { return rowHeight; }
    bool HasReadableRows() const;
    // h: the height per row that would fit the note area.
    void ComputeRowLayout(float h);
    // The tuning in force: the own one when asked for, else the first track's, else the
    // standard tuning.
    const guitar_tuning& TuningInForce() const;

    // Harmony context, harmony marks and markers (PhraseEditorHarmony.cpp).
    const BasicChord& GetChord() const { return chord; }
    const Scale& GetScale() const { return scale; }
    void CopyScale(Scale* out) const;
    // Null: a major triad.
    void SetChord(const BasicChord* newChord);
    void AddChordMark(int32 start, int32 length, const BasicChord* markChord, const Scale* markScale);
    void AddChordMarks(int32 start, const ChordProgression* chords, const Scale* markScale);
    void AddScaleMark(int32 start, int32 length, const Scale* markScale);
    void ClearHarmonyMarks();
    // By the first mark that holds the tick; later marks are not looked at.
    bool IsChordNoteAt(int32 tick, int32 note) const;
    bool IsScaleNoteAt(int32 tick, int32 note) const;
    void ClearMarkers();
    void AddMarker(int32 start, int32 length, void* data, int32 value);
    int32 FindMarkerAt(int32 tick) const;
    bool GetSelectedMarker(int32* start, int32* length, void** data) const;
    int32 SelectedMarkerIndex() const { return selectedMarker; }
    void SetSelectedMarkerIndex(int32 index) { selectedMarker = index; }
    void SetMarkerColor(uint32 color) { markerColor = color; }
    void SetMarkerHandler(std::function<void(int32)> handler) { markerHandler = std::move(handler); }

    // Overlapping-note parts (PhraseEditorEventParts.cpp): notes of equal pitch that sound
    // at once in different phrases are grouped, and each gets a part byte (group size in
    // the high nibble, its part index in the low one; 0 none).
    void SetEventPartsMode(int32 mode) { eventPartsMode = mode; }
    void InvalidateEventParts();
    void UpdateEventParts();
    // 0 or 1: the part byte the option selects.
    int32 ActivePartSlot() const;

    // Note range and view state (PhraseEditorNoteRange.cpp).
    void FitNoteRangeToPhrases();
    void InvalidateNoteRange() { topNote = 0; }
    void ResetLastBounds() { lastBounds = PRect(0, 0, 0, 0); }
    void SaveViewToTrack();
    void RestoreViewFromTrack();
    void SetShowTrackCurve(bool show) { showTrackCurve = show; }
    void DuplicateSelectedNotes();

    // Selection (PhraseEditorSelection.cpp). Phrases carry their own selected flag, notes the
    // selected bit of their event in the shown list; the element keeps no selection of its
    // own. A null track means every shown track. The callers hold the window lock.
    bool DeselectPhrases(Track* track);
    // A null name selects every phrase walked.
    void SelectPhrasesByName(Track* track, const char* name);
    // Positions in [from, to).
    void SelectPhrasesStartingIn(Track* track, int32 from, int32 to);
    void CollectSelectedPhrases(TList<PhraseInstance*>* out, bool withGhosts);
    PhraseInstance* NearestSelectedPhrase(PhraseInstance* reference);
    void SelectNote(PhraseInstance* phrase, int32 index);
    // Whether any phrase or note was selected.
    bool DeselectAll();
    bool DeselectAllExceptTrack(Track* keep);
    void SelectAll();
    // The events are appended to out when it is given.
    int32 CountSelectedEvents(TList<PhraseNoteEvent*>* out);
    int32 CollectSelectedNotes(TArray<SelectedNoteRef>* out, bool withLocked);
    // Calls the selection-changed handler with the single selected note, (phrase, 0) for
    // more than one, (null, -1) for none.
    void NotifySelectionChanged();
    bool HitTestPhraseNotes(PPoint point, PhraseInstance* phrase);

    // Drag gestures (PhraseEditorDragging.cpp): called at a press on the window's job thread,
    // each polls the pointer until the buttons are released.
    // The selected unlocked notes' lengths follow the pointer (with Ctrl and an anchor note
    // all take the anchor's); true when a length changed, or at once when stopOnRowChange is
    // set and the pointer reaches another row (then nothing is fitted).
    bool DragNoteLengths(PPoint press, bool stopOnRowChange, PhraseInstance* anchorPhrase, int32 anchorIndex);
    // One note's start between the end of the note before and the start of the next less
    // its length (the phrase's length for the last); true when it moved.
    bool DragNoteStartBetweenNeighbours(PPoint press, PhraseInstance* phrase, int32 index);
    // One note's end, at least one grid and 32 ticks long, up to the next note's start (16
    // ticks past it with Ctrl and Shift) or the phrase's end; true when it moved.
    bool DragNoteEnd(PPoint press, PhraseInstance* phrase, int32 index);
    // The selected unlocked notes follow the pointer in time and, once it left the press row,
    // in pitch (PhraseEditorDraggingNotes.cpp); with rerender each moved phrase is rendered
    // again too. Motion is suppressed meanwhile. False without a window with application data,
    // without selected notes, or when the song's harmony at a note (display kind 4) lacks a
    // chord or a scale, which ends the gesture unfitted.
    bool DragNotes(PPoint press, bool rerender);
    // One note's start on the grid inside its phrase (0 up to one grid before the end); the
    // phrase is regenerated and rendered at each step. True when it moved.
    bool DragNoteStart(PPoint press, PhraseInstance* phrase, int32 index);

    // Pointer input (PhraseEditorMouse*.cpp). Presses arrive on the window's job thread and
    // take the window lock for what they read and change; motion and the wheel arrive on the
    // main thread under it. Only display kind 2 edits; the other kinds scroll and zoom.
    void MouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers) override;
    void MouseMoved(PPoint point, UITransitMode transit, PMessage* message) override;
    void MouseWheel(PPoint point, float delta, uint32 modifiers) override;
    void MouseWheelXY(PPoint point, float dx, float dy, uint32 modifiers) override;
    // The key column's scrolling and zooming, then selecting, moving, resizing, splitting,
    // joining and creating notes, or the rubber band on empty space.
    void EditMouseDown(PPoint point, uint32 buttons, int32 clicks, uint32 modifiers);

    // The rubber band (PhraseEditorLasso.cpp). A selection function gets the phase (0 at the
    // start, 1 for each change, 2 at the end) and the rectangle: x relative to the element's
    // left edge, y in window coordinates, left and top the anchor.
    using LassoSelection = std::function<int32(PhraseEditorElement2*, int32 phase, float left, float top,
        float right, float bottom)>;
    // From the press until the buttons are released, polling without the window lock and
    // selecting under it; false when released before any horizontal motion (no rectangle).
    bool TrackLasso(PPoint press, const LassoSelection& select);
    void BeginLasso(float x, float y);
    // The free corner, kept at least 8 pixels from the anchor on each axis.
    void ExtendLasso(float x, float y);
    void ClearLasso();
    bool HasLasso() const;
    // The notes of the edited phrase (the first own one, else the first track's first).
    void SelectEditedNotesInLasso(int32 phase);
    // Over every track's phrases, by note rows or tablature strings; the number of tracks.
    int32 SelectNotesInLasso(int32 phase);
    int32 SelectTabNotesInLasso(int32 phase);
    // The phrases of unmuted tracks holding a note inside the rectangle; the number of tracks.
    int32 SelectPhrasesInLasso(int32 phase, float left, float top, float right, float bottom);
    // The phrases of unmuted tracks overlapping the area's ticks; the number of tracks.
    int32 SelectPhrasesInRange(PRect area);
    // Scrolls an enclosing timeline view when x (window coordinates) nears its edges; false
    // when nothing needed scrolling.
    bool AutoScrollForLasso(float x);
    // Selection functions for owners: they forward to the selections above (tablature notes
    // in display kind 101).
    static int32 LassoSelectPhrases(PhraseEditorElement2* editor, int32 phase, float left, float top, float right,
        float bottom);
    static int32 LassoSelectNotes(PhraseEditorElement2* editor, int32 phase, float left, float top, float right,
        float bottom);
    static int32 LassoSelectEditedNotes(PhraseEditorElement2* editor, int32 phase, float left, float top,
        float right, float bottom);

    // Deleting, moving and fitting notes (PhraseEditorFitting.cpp).
    void DeleteSelectedNotes();
    // The selected absolute notes of the own phrases described in the element's harmony.
    void RedescribeSelectedNotes();
    // Into a new phrase "New"; takes the window lock.
    void MoveSelectionToNewPhrase();
    // Whether a note or a length of the own phrases changed.
    bool FitPhrasesToNotes();
    bool FitDefinitionsToNotes();
    // The first own phrase's length; nothing without one.
    void SetSinglePhraseLength(int32 length, bool refit);

    // Window services (PhraseEditorServices.cpp). The effective window is the resource
    // window, else the window of the window source, else the element's own; null when
    // detached. Its application data is "the application": without it the playback and the
    // note input do nothing.
    void SetResourceWindow(UIWindowBase* window) { resourceWindow = window; }
    void SetWindowSource(UIElement* source) { windowSource = source; }
    UIElement* WindowSource() const { return windowSource; }
    UIWindowBase* EffectiveWindow() const;
    // Null empties the text; redraws at once when the element has a window.
    void SetStatusText(const char* text);
    // The empty rectangle (0, 0, -1, -1) unless the key column is shown.
    PRect KeyColumnRect() const;
    // Each output may be null; rest receives 0.
    void TickNoteToPoint(int32 tick, float note, float* x, float* y, float* rest) const;
    // The note unrounded; the tick within the time range.
    void PointToTickNote(float x, float y, int32* tick, float* note) const;
    // The cursor's tick in display kinds 2 and 6, else 0.
    int32 CursorTick() const;
    // Two pixels wide over the note area; the empty rectangle unless the cursor is shown.
    PRect GetCursorRect() override;
    // The first track's drum map when tracks are shown, else the element's own.
    drummap* GetDrumMap();
    // Copied into the element's own map; null changes nothing.
    void SetDrumMap(const drummap* map);

    // Preview playback through the process's audio renderer (PhraseEditorPlayback.cpp):
    // nothing without the effective window's application data.
    // All notes off, then the program of the instrument the instrument query names.
    void SendPreviewProgram() override;
    // Sounds at once the shown notes that start in [min(a, b), max(a, b)).
    void PlayNotesInRange(int32 a, int32 b) override;
    void PlayPhraseNotesInRange(int32 from, int32 to, PhraseInstance* phrase, const BasicChord& rangeChord,
        const Scale& rangeScale);

    // Note input (PhraseEditorPlayback.cpp). At an absolute tick into the edit phrase; without
    // one a new phrase "New" goes into the current track (nothing is inserted without a
    // track). With chord the six chord notes; with dragLength the pointer then sets the new
    // notes' length from point.
    void InsertNoteAt(int32 tick, int16 note, bool absolute, bool select, bool chord, bool dragLength,
        PPoint point);
    // A copy of the event moved by tick, selected.
    void InsertEventAt(int32 tick, const PhraseNoteEvent* event, bool deselectOthers, int32 dirtyMode);

    // What the timeline ruler and view over the element read and call
    // (PhraseEditorServices.cpp).
    UIElement* EditorElement() override;
    int32 FirstTick() const override { return startTick; }
    int32 LastTick() const override { return endTick; }
    float Zoom() const override;
    int32 MaxZoom() const override { return maxZoom; }
    uint64 Options() const override;
    float Margin() const override;
    void SetCursorTick(int32 tick) override;
    // The cursor-moved handler, when there is one.
    void CursorMoved() override;
    // The effective window has application data and the process an audio renderer.
    bool HasAudioRenderer() override;

    // Tablature note editing (PhraseEditorTabEditing.cpp).
    // The selected notes follow the pointer in time and, by whole strings, across strings (a
    // note that has no fret on its new string stays); true when the pointer moved.
    bool DragTabNotes(PhraseInstance* anchorPhrase, int32 anchorIndex, PPoint press, bool rerender);
    // One note at an absolute tick on a string and fret; without an edit phrase a new phrase
    // "New" goes into the current track.
    void InsertTabNote(int32 tick, int32 string, int32 fret, bool selectNew, bool dragLength, PPoint press);
    // The fret of the latest shown note on the string starting at or before the tick, or the
    // earliest at or after it; -1 when there is none.
    int8 TabFretBefore(int32 tick, int32 string) const;
    int8 TabFretAfter(int32 tick, int32 string) const;
    // When the point lies on a tablature note, every selected tablature note a semitone up
    // (direction > 0) or down, on the neighbouring string when its own has no fret for it;
    // true when the point was on a note.
    bool ShiftSelectedTabNotes(PPoint point, float direction);

    // The panel that sets how a phrase of a track regenerates itself while the song plays
    // (PhraseEditorAutoRegeneration.cpp); the caller places and owns it.
    UIElement* PrepareAutoGenerationOptions(PhraseInstance* phrase);

    // Vertical scrolling, row zoom and the wheel's scrolling animation
    // (PhraseEditorScrolling.cpp).
    void ZoomRows(int32 steps);
    // Positive pixels bring higher notes into view.
    void ScrollRowsByPixels(int32 pixels);
    void ScrollRows(int32 rows);
    // direction <= 0 scrolls towards higher notes.
    void StartScrollingAnimation(float direction);
    // True when the view moved.
    bool ApplyScrollSpeed();

    // Drawing (PhraseEditorDraw*.cpp, PhraseEditorPhrase.cpp, PhraseEditorNotes.cpp,
    // PhraseEditorKeyboard.cpp). With a null bitmap Draw only lays the element out.
    void Draw(PBitmap& bitmap, PRect update) override;
    void Draw(PBitmap* bitmap);
    void ResetPreferredSize() override;
    void DrawGrid(PBitmap* bitmap, PRect area);
    // The overlay of the controller's first parameter curve over the note rows, values at
    // the heights of those notes.
    void DrawControllerCurve(PBitmap* bitmap, PhraseController* controller);
    // The font of noteText for the current row height: bold key fonts that fit "C--1" in
    // the key column, or the note-text fonts of every size.
    void UpdateKeyboardFont();
    void UpdateNoteTextFont();
    void DrawPhrase(PBitmap* bitmap, PhraseInstance* phrase);
    // The phrase block; (0, 0, 0, 0) for a null phrase.
    PRect GetPhraseRect(PhraseInstance* phrase);
    uint32 GetPhraseColor(PhraseInstance* phrase);
    void GetNoteRect(PhraseInstance* phrase, const PhraseNoteEvent& event, float* left, float* top, float* right,
        float* bottom) const;
    // The fill colour; the border through border when given.
    uint32 GetNoteColor(uint32 phraseColor, PhraseInstance* phrase, const PhraseNoteEvent& event,
        uint32* border) const;
    void SetNoteLabelMode(int32 mode) { noteLabelMode = mode; }
    // x: the right end of the key column less the margin; y: the top of the note area.
    void DrawKeyboard(PBitmap* bitmap, float x, float y, float columnWidth, uint32 color);
    void DrawDrumKeyboard(PBitmap* bitmap, float x, float y, float columnWidth, uint32 color);

    // Phrase handles and hit tests (PhraseEditorHitTests.cpp). The empty rectangle is
    // (0, 0, -1, -1).
    PRect GetPhraseGripRect(PhraseInstance* phrase);
    PRect GetPhraseEndHandleRect(PhraseInstance* phrase);
    PRect GetPhraseStartHandleRect(PhraseInstance* phrase);
    PRect GetTitleBoxRect1(PhraseInstance* phrase);
    PRect GetTitleBoxRect2(PhraseInstance* phrase);
    PRect GetTitleBoxRect3(PhraseInstance* phrase);
    PRect GetAutoRegenerationBoxRect(PhraseInstance* phrase);
    PRect GetTitleTextRect(PhraseInstance* phrase);
    PRect GetHistoryBackRect(PhraseInstance* phrase);
    PRect GetHistoryForwardRect(PhraseInstance* phrase);
    PRect GetHistoryNavigatorRect(PhraseInstance* phrase);
    bool NoteAt(PPoint point, PhraseInstance** phrase, int32* index, bool* onEnd);
    bool NoteStartNear(float* x, PhraseInstance** phrase, int32* index, int32* tick);
    bool NoteStartingAt(PhraseInstance** phrase, int32* index, int32* tick);
    bool PhraseAtPoint(PPoint point, PhraseInstance** phrase, PhraseInstance* ignored);
    PhraseInstance* FirstPhrase() const;
    // True when editPhrase changed.
    bool UpdateSelectedNotesPhrase();
    Track* CurrentTrack() const;

    // Guitar tablature (PhraseEditorTablature.cpp).
    const guitar_tuning& GetGuitarTuning() const { return TuningInForce(); }
    void SetGuitarTuning(const guitar_tuning& tuning);
    void LayoutTablature();
    void DrawTablature(PBitmap* bitmap);
    void DrawTabPhrase(PBitmap* bitmap, PhraseInstance* phrase);
    void DrawStringNames(PBitmap* bitmap, float x, uint32 color);
    PRect GetTabPhraseRect(PhraseInstance* phrase);
    void GetTabNoteRect(PhraseInstance* phrase, const PhraseNoteEvent& event, float* left, float* top, float* right,
        float* bottom, float* lineX = nullptr, float* lineY = nullptr);
    bool TabNoteAt(PPoint point, PhraseInstance** phrase, int32* index, bool* onBar);
    bool TabPhraseAtPoint(PPoint point, PhraseInstance** phrase, PhraseInstance* ignored);

    // Process-wide drawing settings; nothing in the program changes them.
    static int32 showHistoryNavigator;
    static uint8 labelsInCompactView;
    static uint8 titleBoxInCompactView;
    static int32 noteShape;
    static uint8 noteTextUsesSongHarmony;
    static uint8 noteTextAppendsNoteName;
    static int32 highlightMiddleC;
    // 0 at start; the "Normal text" token from its first use.
    static uint32 stringLineColor;
    static uint32 fretTextColor;
    // 1; 0 colours every chord tone with one token.
    static uint8 chordToneMode;

    // Members, in the order the rest of the editor knows them.
    bool fullHeightPhrases = false;
    std::array<PhraseEditorHandler, kHandlerSlots> handlers;
    TArray<int32> dragOriginalValues;
    TArray<int32> dragCurrentValues;
    bool statusTextShown = false;
    PString statusText;
    AudioMixer* previewMixer = nullptr; // not owned, stored only
    bool editFlags[4] = {false, false, false, false};
    uint64 options = 0;
    int32 displayKind = 0;
    int32 noteLabelMode = 0;
    bool showTrackCurve = false;
    int32 noteColorMode = 139;
    int32 autoExtend = 0;
    int32 phraseLabelMode = 0;
    int32 keyNamesOnAllRows = 0;
    int32 scaleDegreeLabels = 0;
    int32 noteRangeMargin = 0;
    // Owned with kOptionOwnsPhrases; shown only while tracks is empty.
    TList<PhraseInstance*> phrases;
    TList<Track*> tracks; // not owned
    BasicChord chord;
    Scale scale;
    int32 startTick = 0;
    int32 endTick = 0;
    int16 topNote = 60;
    int16 bottomNote = 48;
    int16 fitTopNote = 60;
    int16 fitBottomNote = 48;
    int32 rowPixelOffset = 0;
    int16 minimumRows = 12;
    int32 maxRowHeight = 16;
    int32 minRowHeight = 3;
    float rowHeight = 1.0f;
    // -1: automatic.
    int16 userBottomRow = -1;
    // Below 0: automatic.
    float userRowHeight = -1.0f;
    bool layoutDirty = false;
    int32 maxZoom = 1024;
    // Pixels per quarter note.
    float zoom = 1.0f;
    float fitWidth = 0;
    float noteAreaHeight = 0;
    float keyboardWidth = 0;
    uint32 colors[4] = {0xFFFFFFFF, 0xFFDCDCFA, 0xFF78C2FF, 0xFF000000};
    uint32 greyNoteColor = 0xFFBEBEBE;
    uint32 altPhraseColor = 0xFF0055AA;
    uint32 definitionPhraseColor = 0xFF305530;
    std::unique_ptr<RichText> labelText;
    std::unique_ptr<RichText> noteText;
    UIWindowBase* resourceWindow = nullptr; // not owned
    UIElement* windowSource = nullptr;      // not owned
    float margin = 0;
    PRect lastBounds = PRect(0, 0, 0, 0);
    bool editInProgress = false;
    PRect lassoRect = PRect(-1, 0, -1, 0);
    int32 positionGrid = 0;
    int32 secondaryGrid = 0;
    PhraseInstance* editPhrase = nullptr; // not owned
    Track* editTrack = nullptr;           // not owned
    bool cursorOverridden = false;
    TArray<Marker> markers;
    int32 selectedMarker = -1;
    uint32 markerColor = 0x20FFFFFF;
    std::function<void(int32 selected)> markerHandler;
    TList<HarmonyMark*> chordMarks; // owned
    TList<HarmonyMark*> scaleMarks; // owned
    int32 scaleShadingMode = 0;
    int32 chordShading = 0;
    int32 eventPartsMode = 0;
    bool eventPartsDirty[2] = {true, true};
    float visibleWidth = 0;
    float visibleHeight = 0;
    float keyColumnState = 0;
    PhraseInstance* highlightPhrase = nullptr; // not owned
    int32 cursorTick = 0;
    PBitmap* arrowIcons[6] = {}; // not owned: the icon cache's
    int32 labelLineHeight = 0;
    ScrollAnimator scrollAnimator;
    float edgeHandleWidth = 0;
    uint32 selectionBorderColor = 0;
    uint32 selectionTintColor = 0;
    float stringSpacing = 0;
    float tabTopOffset = 0;
    float tabFontState = 0;
    std::unique_ptr<RichText> fretText;
    guitar_tuning guitarTuning = defaultGuitarTuning;
    bool useOwnTuning = false;
    int32 tabExtent[2] = {0, 0};
    // Used when no track is shown.
    drummap drumMap;
    // Drawing state, refreshed by each Draw.
    int32 visibleStartTick = 0;
    int32 visibleEndTick = 0;
    float keyColumnWidth = 0;
    // Fonts by relative size, one reference each; filled once.
    TList<PFont*> keyboardFonts;
    TList<PFont*> noteTextFonts;
    float fretTextSpacing = 0;

private:
    // Drawing steps (PhraseEditorDraw.cpp).
    // Pixels from the note area's left edge to the tick.
    float tickOffsetToX(int32 tick) const;
    // The top of the note's row.
    float rowTop(int32 note) const;
    bool markHoldsPitchClass(const HarmonyMark& mark, int32 pitchClass) const;
    void drawRowBackgrounds(PBitmap* bitmap, float left, float contentRight);
    void drawChordMarks(PBitmap* bitmap, float left);
    void drawSelectedMarker(PBitmap* bitmap, float left);
    void drawLasso(PBitmap* bitmap);
    void drawStatusLabel(PBitmap* bitmap, float left, uint32 background);
    // The visible phrases, selected ones last unless parts are shown; each gets its
    // stacking index.
    void drawPhrases(PBitmap* bitmap);
    // The note passes of one phrase (PhraseEditorNotes.cpp), with where a note lies and its
    // colours worked out from what is taken once per phrase.
    class NotePlacement;
    class NoteLooks;
    void drawNotes(PBitmap* bitmap, PhraseInstance* phrase, bool dimmed);
    void drawNoteText(PBitmap* bitmap, PhraseInstance* phrase, const PhraseNoteEvent& event, float l, float t,
        float r, float b);
    // A dimmed phrase: its track greyed (mute state 1) or its song greyed.
    bool isDimmed(const PhraseInstance* phrase) const;
    bool isCompactView(const PhraseInstance* phrase) const;
    // The selection rule of a note, and its part that only asks for the phrase.
    bool phraseSelectsNotes(const PhraseInstance* phrase) const;
    bool noteShownSelected(const PhraseInstance* phrase, const PhraseNoteEvent& event) const;
    RichText* labelTextObject();
    // The tablature's line of a string (PhraseEditorTablature.cpp).
    float stringLineY(int32 string) const;
    // The tablature's visible phrases of a track (or the own ones), in drawing order.
    void drawTabPhrases(PBitmap* bitmap, const TList<PhraseInstance*>& list);
    // The searches' test of the shown range: strict for the phrases of tracks, inclusive
    // for the own ones (PhraseEditorHitTests.cpp).
    bool overlapsShownRange(PhraseInstance* phrase, bool ofTracks) const;
    // The nearest of the phrase's notes to the point by the block search's measure.
    float pointDistanceToPhrase(PPoint point, PhraseInstance* phrase);
    // The rows of the key column from the bottom up, each with its note and top
    // (PhraseEditorKeyboard.cpp).
    template <typename Visit>
    void walkKeyRows(float y, Visit visit);
    void drawDegreeBox(PBitmap* bitmap, int32 note, float left, float top, int32 boxWidth, int32 boxHeight);
    // The block, highlight and title of a phrase on an audible track; false when the block
    // lies outside the clip (nothing more is drawn then) (PhraseEditorPhrase.cpp).
    bool drawBlockAndTitle(PBitmap* bitmap, PhraseInstance* phrase, std::optional<PPoint>* title);
    bool titlesHidden(const PhraseInstance* phrase) const;
    float titleIndent(const PhraseInstance* phrase) const;
    // The label as markup: names from files escaped.
    PString phraseTitleText(PhraseInstance* phrase);
    // Where the label was drawn, when it was.
    std::optional<PPoint> drawTitle(PBitmap* bitmap, PhraseInstance* phrase, const PRect& block, float right);
    // The waveform of an audio phrase from its root's peaks, one column at a time inside the
    // clip; the title drawn again over it when there was one.
    void drawWaveform(PBitmap* bitmap, PhraseInstance* phrase, const std::optional<PPoint>& title);
    // Returns the navigator's left end.
    float drawHistoryNavigator(PBitmap* bitmap, PhraseInstance* phrase, const PRect& block, float right,
        int32 ascent);
    void drawCaption(PBitmap* bitmap, PhraseInstance* phrase, const PRect& block, float right, int32 ascent,
        uint32 color);
    // The phrases shown: those of every track in order, or the own ones without tracks.
    TList<PhraseInstance*> shownPhrases() const;
    bool stepScrollAnimation();
    // Both drag arrays hold count zeros.
    void resetDragValues(int32 count);
    // Ticks the pointer moved from the press.
    int32 dragDelta(float x, float pressX) const;
    // One note's drag (its index clamped into the shown list): prepare reads what the press
    // fixes, step applies each horizontal move; both under the window lock. True when it moved.
    bool dragOneNote(PPoint press, PhraseInstance* phrase, int32 index,
        const std::function<void(const PhraseNoteList& list, int32 index)>& prepare,
        const std::function<void(PhraseNoteEvent& event, int32 delta, int32 grid, uint32 modifiers)>& step);
    // The moved notes' phrases rendered again: their tracks once each, the phrases without a
    // track (and with rerender every phrase) on their own (PhraseEditorDraggingNotes.cpp).
    void renderMovedPhrases(const TList<PhraseInstance*>& moved, bool rerender);
    // A moved note's new description for the pitch against the song's harmony at its
    // absolute start; false when the fragment there lacks a chord or a scale.
    bool describeAgainstSong(PhraseInstance* phrase, PhraseNoteEvent& event, int32 absoluteStart, int32 note);
    // The pointer handling's steps (PhraseEditorMouse*.cpp).
    bool keyColumnIsHandle() const;
    bool onKeyColumn(PPoint point) const;
    void keyColumnMouseDown(UIWindowBase* window, PPoint point, uint32 buttons, int32 clicks);
    void noteMouseDown(UIWindowBase* window, PPoint point, uint32 buttons, int32 clicks, uint32 modifiers,
        PhraseInstance* phrase, int32 index, bool onEnd);
    // Split or join at the pointer: the event's start or end, after snapping, joins.
    void splitOrJoin(UIWindowBase* window, PPoint point, PhraseInstance* phrase, int32 index);
    void emptySpaceMouseDown(UIWindowBase* window, PPoint point, uint32 buttons, int32 clicks, uint32 modifiers);
    void createNotes(UIWindowBase* window, PPoint point, uint32 modifiers);
    // The phrase's track rendered, or the phrase on its own without one.
    void renderEditedPhrase(PhraseInstance* phrase);
    void callHandler(int32 slot, PhraseInstance* phrase, int32 index);
    // The horizontal scrollbar of the element, its parent or its grandparent.
    UIElement* horizontalScrollbar() const;
    // The rubber band's helpers (PhraseEditorLasso.cpp): the window invalidation of the
    // element's frame, the rectangle's ticks in order, a note's length (16 in the drum view)
    // and the selection over the tracks by a row of the event.
    void invalidateLasso(UIElement* element);
    void lassoTicks(int32* from, int32* to) const;
    int32 noteLengthInLasso(const PhraseNoteEvent& event) const;
    int32 selectTrackEventsInLasso(int32 top, int32 bottom, int32 (*rowOf)(const PhraseNoteEvent&));
    // The two fitting paths over a list that phrase gives (the guitar or definition notes).
    bool fitTrackPhrases(PhraseNoteList& (*notesOf)(PhraseInstance&), bool definitions);
    bool fitOwnPhrases(PhraseNoteList& (*notesOf)(PhraseInstance&));
    // Scrolls by the speed and carry; true when the view moved.
    bool scrollBySpeed(bool fromTask);
    // Note input (PhraseEditorServicesNoteInput.cpp): a new phrase "New" of a quarter at the
    // tick's quarter in the current track, which becomes editPhrase; null without a track or
    // when the track refuses it. Then the phrases fitted, the phrase's track rendered anew.
    PhraseInstance* newInputPhrase(int32 tick, int32 noteKind);
    void finishNoteInput(PhraseInstance* phrase, int32 dirtyMode);
    // Nothing without the window's application. Under the window lock, insert puts the notes
    // into a phrase it returns (null: nothing inserted), which is finished; then, unless in
    // the rhythm view, the length drag from point when asked, and the owner told.
    void insertThenDragLength(bool dragLength, PPoint point, const std::function<PhraseInstance*()>& insert);
    // After notes of the phrases moved (PhraseEditorTabEditing.cpp): each phrase marked
    // dirty, each of their tracks rendered once; a phrase rendered itself with rerender or
    // without a track.
    void rerenderTouchedPhrases(const TList<PhraseInstance*>& touched, bool rerender);
    // TabFretBefore (before) and TabFretAfter.
    int8 tabFretNear(int32 tick, int32 string, bool before) const;
};
