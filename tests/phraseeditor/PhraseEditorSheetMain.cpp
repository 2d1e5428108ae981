// phraseeditor_sheet: the phrase editor's drawings on one PNG card to be looked at: a song
// made from a MIDI file of Debian's openttd-openmsx package in the MIDI preview's settings,
// the guitar-note kinds with a selection, both tablature kinds, the drum and rhythm views,
// three thumbnails and the four badges off and on, and a track with a hostile name.
// Usage: phraseeditor_sheet [file.mid] [out.png]
#include <cstdio>
#include <memory>

#include "draw/FontManager.h"
#include "draw/PBitmap.h"
#include "draw/RichText.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"
#include "music/song/Song.h"
#include "music/song/midi/MIDIFileImport.h"
#include "music/song/track/Track.h"
#include "phraseeditor/PhraseEditorDrawing.h"
#include "phraseeditor/PhraseEditorElement2.h"
#include "phraseeditor/PhraseThumbnails.h"
#include "tests/support/BitmapPNG.h"

namespace {

constexpr uint32 kCard = 0xFF202020;
// Bit 0x10000 is set in this value, and the rhythm panel in main masks it out again.
constexpr uint64 kPreviewOptions = 0x5800038008ull;
constexpr float kWidth = 1000;
constexpr float kLeft = 10;
constexpr float kPanelWidth = kWidth - 2 * kLeft;
// 8192 ticks are 32 quarter notes of 256 ticks, so at the zoom of 16 pixels per quarter the shown
// range is 512 pixels wide and fits the 980-pixel panel.
constexpr int32 kShownTicks = 256 * 32;

void caption(PBitmap& card, float y, const char* text)
{
    // Escaped because titles and the path from the command line may hold square brackets, which
    // RichText would otherwise read as markup.
    RichText line(RichText::Escape(text), nullptr, 0xFFE0E0E0);
    line.Draw(&card, PPoint(kLeft, y));
}

// An editor over the song's tracks in the MIDI preview's settings.
std::unique_ptr<PhraseEditorElement2> previewEditor(Song& song, uint64 options, int32 kind, PRect frame)
{
    auto editor = std::make_unique<PhraseEditorElement2>(nullptr, options, kind);
    // The editor draws from the song's own tracks, so the song has to outlive it; main declares
    // the song before any editor.
    for (int32 i = 0; i < song.CountTracks(); ++i)
        editor->AddTrack(song.GetTrack(i));
    editor->SetNoteColorMode(11);
    editor->SetPhraseLabelMode(0);
    editor->SetTimeRange(0, kShownTicks);
    editor->SetZoom(16);
    editor->SetKeyboardWidth(24);
    editor->SetNoteAreaHeight(frame.Height());
    editor->SetMinimumRows(12);
    editor->SetMaxRowHeight(24);
    editor->SetNoteRangeMargin(2);
    editor->SetPositionGrid(-1);
    editor->SetSecondaryGrid(-1);
    editor->SetFrame(frame);
    // Fitted last among the range settings: the tracks are in, and the minimum rows, the largest
    // row height and the margin are set.
    editor->FitNoteRangeToPhrases();
    editor->SetEventPartsMode(2);
    return editor;
}

// The rendered notes of every phrase also as its guitar notes, every third one selected,
// with a string and fret of the standard tuning.
void prepareGuitarNotes(Song& song)
{
    const guitar_tuning& tuning = PhraseEditorElement2::defaultGuitarTuning;
    for (int32 t = 0; t < song.CountTracks(); ++t) {
        Track* track = song.GetTrack(t);
        for (PhraseInstance* phrase : track->phrases) {
            // Copied before any flag is set, so the selection made below lands in baseNotes alone
            // while both lists get string and fret.
            phrase->baseNotes = phrase->workingNotes;
            int32 index = 0;
            for (PhraseNoteList* list : {&phrase->workingNotes, &phrase->baseNotes}) {
                // Restarts for each list, so the selected events of baseNotes are numbers 0, 3, 6
                // and so on in each phrase.
                index = 0;
                for (PhraseNoteEvent& event : list->events) {
                    if (list == &phrase->baseNotes && index % 3 == 0)
                        event.flags |= NOTE_SELECTED;
                    ++index;
                    // Strings are tried from the highest index down and the first with a fret of 0
                    // or more wins. A note that no string can take keeps its old position and does
                    // not get NOTE_GUITAR_POSITION.
                    for (int32 string = tuning.stringCount - 1; string >= 0; --string) {
                        const int8 fret = tuning.FretForNote(string, event.note_rendered, 20);
                        if (fret >= 0) {
                            // String in the low byte, fret in the next: string 2 at fret 5 gives
                            // 0x0502. The uint8 casts keep each number within its own byte.
                            event.guitar_position = uint32(uint8(string)) | uint32(uint8(fret)) << 8;
                            event.flags |= NOTE_GUITAR_POSITION;
                            break;
                        }
                    }
                }
            }
        }
    }
}

// Returns the y for the next caption, 12 pixels under the editor's frame. The caller must have
// placed that frame 18 pixels below y to leave room for the title: the first panel has its caption
// at 32 and its frame from 50 to 250, so the next one starts at 262.
float drawPanel(PBitmap& card, float y, const char* title, PhraseEditorElement2& editor)
{
    caption(card, y, title);
    editor.Draw(&card);
    return editor.Frame().bottom + 12;
}

// The morpher definition carries a generator and no notes; the other one is a melody of eight
// notes.
std::unique_ptr<PhraseDef> thumbnailDefinition(bool morpher)
{
    auto definition = std::make_unique<PhraseDef>();
    definition->length = 1024;
    if (morpher) {
        definition->flags = PhraseDefFlags::Generator;
        definition->generator = std::make_unique<PhraseController>();
        definition->name.SetTo("Phrase Morpher");
        return definition;
    }
    const int16 melody[] = {60, 62, 64, 65, 67, 65, 64, 62};
    for (int32 i = 0; i < 8; ++i) {
        PhraseNoteEvent event;
        // Each note fills 112 of its 128 ticks, leaving a gap of 16. The last runs from 896 to
        // 1008, inside the length of 1024, and the final argument falls from 100 to 44.
        event.Set(i * 128, 112, melody[i], 100 - i * 8);
        // Filled by hand, since main calls RenderDirty only on the song's tracks and this
        // definition belongs to none.
        event.note_rendered = melody[i];
        definition->notes.AddEvent(event);
    }
    definition->notes.len = 1024;
    return definition;
}

} // namespace

int main(int argc, char** argv)
{
    const char* midi = argc > 1 ? argv[1] : "/usr/share/games/openttd/baseset/openmsx/flying_scotsman.mid";
    const char* out = argc > 2 ? argv[2] : "phraseeditor_sheet.png";
    // The fonts come first because the captions, labels and key names all need them.
    FontManager* fonts = FontManager::Get();
    fonts->LoadBuiltinFont();
    fonts->RegisterFont("system", "Roboto");
    MIDIFileImport import(midi);
    if (!import.IsValid()) {
        std::fprintf(stderr, "phraseeditor_sheet: cannot read %s\n", midi);
        return 1;
    }
    std::unique_ptr<Song> song(import.CreateSong(false));
    // Has to precede prepareGuitarNotes, which copies workingNotes and picks frets from
    // note_rendered.
    for (int32 i = 0; i < song->CountTracks(); ++i)
        song->GetTrack(i)->RenderDirty();
    prepareGuitarNotes(*song);
    if (song->CountTracks() > 0) {
        Track* first = song->GetTrack(0);
        // The panels with kChannelNameLabels show this name, so an unescaped [b] would be visible
        // there as bold text.
        first->SetName("[b]x: a hostile name that must stay text");
        if (first->CountPhrases() > 0)
            first->GetPhrase(0)->selected = 1;
    }

    // The height is fixed: the panels end at 1109 and the 60-pixel thumbnails at 1201, so another
    // panel needs a taller card.
    PBitmap card(PRect(0, 0, kWidth, 1240), 4);
    PBitmap::FillRect(card, card.Bounds(), 0, kCard);
    float y = 10;
    caption(card, y, midi);
    y += 22;
    auto preview = previewEditor(*song, kPreviewOptions, 1, PRect(kLeft, y + 18, kLeft + kPanelWidth, y + 18 + 200));
    y = drawPanel(card, y, "MIDI preview: options 0x5800038008, kind 1, colour mode 11, parts mode 2, key column", *preview);

    for (const int32 kind : {2, 4}) {
        auto editor = previewEditor(*song, kPreviewOptions, kind, PRect(kLeft, y + 18, kLeft + kPanelWidth, y + 18 + 140));
        editor->SetNoteColorMode(139);
        editor->SetPhraseLabelMode(1);
        // Without parts the selected phrase (the hostile name's) is drawn last, on top.
        editor->SetEventPartsMode(0);
        editor->options |= phrase_editor_options::kFramed | phrase_editor_options::kChannelNameLabels;
        y = drawPanel(card, y, kind == 2 ? "Display kind 2, every third note selected, framed, labelled by channel name"
                                         : "Display kind 4, every third note selected, framed, labelled by channel name",
            *editor);
    }
    for (const int32 kind : {100, 101}) {
        auto editor = previewEditor(*song, kPreviewOptions, kind, PRect(kLeft, y + 18, kLeft + kPanelWidth, y + 18 + 110));
        editor->SetPhraseLabelMode(1);
        y = drawPanel(card, y, kind == 100 ? "Tablature, kind 100 (standard tuning, frets from FretForNote)"
                                           : "Tablature, kind 101", *editor);
    }
    {
        auto editor = previewEditor(*song, kPreviewOptions | phrase_editor_options::kDrumView, 1,
            PRect(kLeft, y + 18, kLeft + kPanelWidth, y + 18 + 160));
        editor->SetKeyboardWidth(60);
        editor->SetKeyNamesOnAllRows(1);
        y = drawPanel(card, y, "Drum view (option bit 32), names of the key column", *editor);
    }
    {
        auto editor = previewEditor(*song, (kPreviewOptions & ~0x10000ull) | PhraseEditorElement2::kOptionRhythmView, 1,
            PRect(kLeft, y + 18, kLeft + kPanelWidth, y + 18 + 19));
        // Overrides the row height left by the fit, so that one row fills the 19-pixel frame.
        editor->rowHeight = 19;
        y = drawPanel(card, y, "Rhythm view (option 0x100000)", *editor);
    }

    caption(card, y, "Thumbnails: a phrase, its rhythm, a morpher instance; badges off and on (magnet 0, 1, 2)");
    y += 20;
    std::unique_ptr<PhraseDef> melody = thumbnailDefinition(false);
    std::unique_ptr<PhraseDef> morpher = thumbnailDefinition(true);
    // Declared after the definition it points to, so it is destroyed first.
    PhraseInstance morpherInstance(morpher.get());
    float x = kLeft;
    std::unique_ptr<PBitmap> thumbnails[] = {RenderPhraseThumbnail(melody.get(), 160, 60),
        RenderRhythmThumbnail(melody.get(), 160, 20), RenderPhraseInstanceThumbnail(&morpherInstance, 160, 60)};
    for (const std::unique_ptr<PBitmap>& thumbnail : thumbnails) {
        // A missing thumbnail is skipped without leaving a gap, and the badges move left with the
        // rest.
        if (thumbnail == nullptr)
            continue;
        PBitmap::BlitAlpha(card, *thumbnail,
            PRect(x, y, x + float(thumbnail->Width()), y + float(thumbnail->Height())), 1);
        x += float(thumbnail->Width()) + 20;
    }
    float bx = x + 20;
    for (const bool on : {false, true}) {
        DrawFlashBadge(&card, PPoint(bx, y), on, 20);
        DrawMBadge(&card, PPoint(bx + 26, y), on, 20);
        DrawLockBadge(&card, PPoint(bx + 52, y), on, 20);
        y += 26;
    }
    // The loop above moved y down by two rows of 26, so y - 52 puts the three magnets level with
    // the first badge row.
    for (int32 state = 0; state < 3; ++state)
        DrawMagnetBadge(&card, PPoint(bx + 78 + float(state) * 26, y - 52), state, 20);
    if (!WriteBitmapPNG(card, out)) {
        std::fprintf(stderr, "phraseeditor_sheet: cannot write %s\n", out);
        return 1;
    }
    std::printf("%s\n", out);
    return 0;
}
