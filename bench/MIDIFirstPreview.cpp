// The first MIDI preview of a process, as the first-preview benchmark execs it once per
// round: the start-up the program makes before a list shows a preview (the built-in font
// with "system" mapped to Roboto, the chord types and scales the application installs, the
// previews' table), then the folder's cache record read from disk, the file's Content cell
// view made from its stored block and drawn once into a row-sized bitmap, as a row draws it.
// The process then ends as it stands: the program does not take a shown preview apart to
// show it (the preview benchmark leaves its last view standing too), and the memory goes
// back with the process, which the timing still counts.
// Usage: midi_first_preview RECORD NAME (RECORD: a folder's 'FOLD' record as folder.dat
// holds it; NAME: the MIDI file's name in it). Exits with 0 when the view was drawn with a
// song, 1 when not, 2 for wrong arguments. Without arguments it ends at once with 0: what
// starting a process of the program's libraries costs by itself.
#include <cstdlib>
#include <memory>

#include "bench/BuiltinMusicLibraries.h"
#include "browser/ContentPreviews.h"
#include "browser/ContentViews.h"
#include "browser/UIMIDIContents.h"
#include "core/PBuffer.h"
#include "draw/FontManager.h"
#include "draw/PBitmap.h"
#include "files/FileHeaders.h"
#include "files/FileInfo.h"
#include "files/FolderCache.h"
#include "phraseeditor/PhraseEditorElement2.h"

namespace {

// The libraries live as long as the process, as the application's do.
struct StartUp {
    StartUp()
    {
        FontManager* fonts = FontManager::Get();
        fonts->LoadBuiltinFont();
        fonts->RegisterFont("system", "Roboto");
        RegisterContentPreviews();
    }
    BuiltinMusicLibraries libraries;
};

// The folder's record, and the view drawn from it.
struct ShownPreview {
    FolderCache* folder = nullptr;
    std::unique_ptr<UIElement> view;
};

bool drawFirstPreview(const char* recordPath, const char* name, ShownPreview& shown)
{
    auto record = std::make_unique<PBuffer>();
    if (record->ReadFromFile(recordPath) != P_OK)
        return false;
    shown.folder = new FolderCache("/songs", nullptr);
    if (shown.folder->Read(std::move(record)) != P_OK)
        return false;
    FileInfo entry{};
    entry.file_cache = shown.folder->FindFileCache(name);
    const FileHeaders::FileHeader column{FileHeaders::kContent, 0, 600};
    if (entry.file_cache != nullptr)
        shown.view.reset(CreateContentView(entry, column));
    auto* preview = dynamic_cast<UIMIDIContents*>(shown.view.get());
    if (preview == nullptr || preview->GetSong() == nullptr)
        return false;
    const PRect frame(0, 0, 600, 60);
    PBitmap target(frame, 4);
    preview->SetFrame(frame);
    preview->Draw(target, frame);
    preview->NoteView()->Draw(target, frame);
    preview->DrawAfterChildren(target, frame);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 1)
        return 0;
    if (argc != 3)
        return 2;
    StartUp startUp;
    ShownPreview shown;
    // Ends without running a destructor: see the top of the file.
    std::_Exit(drawFirstPreview(argv[1], argv[2], shown) ? 0 : 1);
}
