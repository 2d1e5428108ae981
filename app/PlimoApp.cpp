// PlimoApp's construction and destruction, in their fixed orders.
#include "app/PlimoApp.h"

#include <atomic>

#include "app/ExecutableScanner.h"
#include "app/KnownFolders.h"
#include "app/UpdateQuery.h"
#include "audio/midi/RTMidiEventHandler.h"
#include "audio/midi/SF2Roster.h"
#include "audio/midi/SoundfontInstrumentOutput.h"
#include "core/PBuffer.h"
#include "core/PFile.h"
#include "core/PMessage.h"
#include "core/PThread.h"
#include "core/SystemTime.h"
#include "draw/FontManager.h"
#include "draw/UIColorManager.h"
#include "extract/EngineDatabases.h"
#include "extract/ExtractorModules.h"
#include "extract/FfmpegFolder.h"
#include "files/ContentCache.h"
#include "files/DataRoot.h"
#include "files/FileHeaders.h"
#include "files/FileListDefaults.h"
#include "files/FileOperationsHandler.h"
#include "files/FolderChangeNotifier.h"
#include "music/song/track/MIDIThru.h"
#include "ui/PApplication.h"
#include "ui/platform/Display.h"
#include "ui/widgets/UIFilePanel.h"

namespace {

std::atomic<PlimoApp*> sApplication{nullptr};
std::atomic<int64> sStartTime{0};
std::atomic<bool> sShuttingDown{false};

// The soundfont the Debian package timgm6mb-soundfont (or another General MIDI one)
// provides as the system's default.
constexpr const char* kSystemSoundfont = "/usr/share/sounds/sf2/default-GM.sf2";

int32 fontSizeDeltaForDisplayWidth(float width)
{
    if (width <= 1280)
        return -1;
    if (width <= 1600)
        return 0;
    if (width <= 2048)
        return 2;
    if (width <= 2560)
        return 3;
    return 4;
}

} // namespace

PlimoApp::PlimoApp(PMessage* contextMessage)
    : Context(contextMessage, "app", false, 50)
{
    bindPreferences();
    sApplication.store(this);
    sStartTime.store(SystemTime());
    sShuttingDown.store(false);
    LoadValues(*this);
    AddPresetTabSets();
    LoadTabSets();
    LoadColumns();
    LoadAutoColumns();
    LoadFavouriteFolders();
    PApplication* application = PApplication::Current();
    UIColorManager::Create(application != nullptr ? &application->Settings() : nullptr,
        "Plimo.Default");
    defineColorTokens();
    // The font manager, its built-in faces and the name "system" for Roboto were made by
    // the application object before any element measured text.
    applyUserInterfaceSettings();
    chooseDefaultSoundfont();
    setFfmpegFolderAndColumnWidths();
    setUpFolderSections();
    readDefaultHeadersAndLastClosed();
    if (fPreferences.defaultNewTabFolder.IsEmpty()) {
        PString documents = application != nullptr ? application->DocumentsFolder() : PString();
        fPreferences.defaultNewTabFolder = documents.IsEmpty() ? PString("/") : documents;
    }
    publishPreferences(true);
    openCacheFolder();
    // Instruments of the engine's libraries play through the soundfont synthesiser.
    SoundfontInstrumentOutput::InstallForProcess();
    // A track chosen for MIDI thru plays what arrives at the MIDI input.
    MIDIThru::InstallTargetFunction(&RTMidiEventHandler::SetThruTarget);
    // The General MIDI soundfont's presets become the instruments of its list.
    SetInstrumentListGenerator(SF2Roster::GenerateInstrumentList);
    LoadEngineDatabases(application != nullptr ? application->ProgramFolder().String() : "",
        PString::Format("%s/Plimo", DataRoot().String()).String(), nullptr);
    for (const PString& notice : TakeEngineLibraryNotices())
        fDamagedFileNotes.push_back(notice);
    startAudioObjects();
    // Before the first window: its verb editor may ask for the programs as soon as it runs.
    fExecutableScanner = std::make_unique<ExecutableScanner>(ExecutableScanner::ProgramFolders());
    RestoreWindows();
    showDamagedFilesNotice();
    // A folder named on the command line opens after the restored windows.
    if (application != nullptr && !application->CommandLinePath().IsEmpty()) {
        OpenCommandLineFolder(application->CommandLinePath().String());
        application->SetCommandLinePath("");
    }
}

PlimoApp::~PlimoApp()
{
    SetShuttingDown();
    // A soundfont still loading works on this object.
    while (fSoundfontLoads.load() > 0)
        Snooze(10000);
    stopPeakThread();
    // A settings dialog still open is cancelled before the windows it reports to go.
    fSettingsFilePanel.reset();
    SaveAndDeleteEditors();
    CloseAllWindows();
    fExecutableScanner.reset();
    PMessage state('cntx');
    Context::SaveState(&state);
    writeDefaultHeadersAndLastClosed(state);
    ReleaseChildren();
    storeFolderSections();
    SaveColumnPresets();
    SaveFavouriteFolders();
    FreeEngineDatabases();
    // The file operations stop telling the cache about folders before it goes; it writes
    // what it caches.
    SetFolderChangeListener(nullptr);
    delete fContentCache;
    fContentCache = nullptr;
    SetFindFolderSettingsHook(nullptr);
    {
        PMutexLocker locker(FileListDefaultsLock());
        FavouriteFolders().clear();
        LastClosedFolders().clear();
        AutoColumnRules().clear();
    }
    DeleteFileOperationsHandler();
    publishPreferences(false);
    // The context message is the one inside the settings: it is replaced last, since the
    // base still points to it until here.
    if (PApplication* application = PApplication::Current())
        application->Settings().ReplaceMessage("app_context", state);
    stopAudioObjects();
    PlimoApp* self = this;
    sApplication.compare_exchange_strong(self, nullptr);
}

PlimoApp* PlimoApp::Current()
{
    return sApplication.load();
}

int64 PlimoApp::StartTime()
{
    return sStartTime.load();
}

bool PlimoApp::ShuttingDown()
{
    return sShuttingDown.load();
}

void PlimoApp::SetShuttingDown()
{
    sShuttingDown.store(true);
}

void PlimoApp::SaveAppState(PMessage* message)
{
    Context::SaveState(message);
    writeDefaultHeadersAndLastClosed(*message);
}

FileOperationsHandler* PlimoApp::GetFileOperationsHandler()
{
    return ::GetFileOperationsHandler();
}

PString PlimoApp::settingsFolder() const
{
    return dataFolder("Settings");
}

PString PlimoApp::dataFolder(const char* name) const
{
    return PString::Format("%s/Plimo/%s", DataRoot().String(), name);
}

void PlimoApp::applyUserInterfaceSettings()
{
    FontManager* fonts = FontManager::Get();
    if (fPreferences.autoSetFontSize != 0) {
        PRect display = GetDisplayBounds(nullptr);
        fPreferences.fontSizeDelta = float(fontSizeDeltaForDisplayWidth(display.Width()));
        fPreferences.autoSetFontSize = 0;
    }
    if (fPreferences.fontSizeDelta != 0)
        fonts->SetFontSizeDelta(int32(fPreferences.fontSizeDelta), 0);
    if (fPreferences.contentFontSize == 0)
        fPreferences.contentFontSize = fonts->BaseSize() - 2;
    if (fPreferences.contentFontSize < 8)
        fPreferences.contentFontSize = 8;
    if (fPreferences.v11ResetUiScheme != 0) {
        UIColorManager* colors = UIColorManager::Get();
        CreateDirectoryPath(settingsFolder().String());
        colors->SaveThemeFile(PString::Format("%s/Backup.PlTheme", settingsFolder().String()).String());
        fPreferences.v11ResetUiScheme = 0;
        colors->ApplyPreset("Plimo.Default", false);
    }
}

// The soundfont of the composition program's folders when one is installed there, else
// the system's General MIDI soundfont.
void PlimoApp::chooseDefaultSoundfont()
{
    if (!fPreferences.gmSoundfont.IsEmpty())
        return;
    const char* soundfont = "Soundfonts/GeneralUser GS-TF.sf2";
    PString candidate = PString::Format("%s/TuneForgeV4/%s", DataRoot().String(), soundfont);
    if (FileIsWritable(candidate.String())) {
        fPreferences.gmSoundfont = candidate;
        return;
    }
    PApplication* application = PApplication::Current();
    if (application != nullptr && !application->PublicFolder().IsEmpty()) {
        candidate = PString::Format("%s/TuneForgeV5/%s", application->PublicFolder().String(),
            soundfont);
        if (FileIsWritable(candidate.String())) {
            fPreferences.gmSoundfont = candidate;
            return;
        }
    }
    // A system file: only read, never written, so readable is enough.
    if (FileExists(kSystemSoundfont))
        fPreferences.gmSoundfont.SetTo(kSystemSoundfont);
}

void PlimoApp::ApplyFfmpegLocation()
{
    PApplication* application = PApplication::Current();
    const PString& location = fPreferences.ffmpegLocation;
    if (location.IsAbsolutePath() || application == nullptr)
        SetFfmpegFolder(location.String());
    else
        SetFfmpegFolder(PString::Format("%s/%s", application->ProgramFolder().String(),
            location.String()).String());
}

void PlimoApp::setFfmpegFolderAndColumnWidths()
{
    ApplyFfmpegLocation();
    FileHeaders::MeasureDefaultColumnWidths(*FontManager::Get());
}

// Stored default columns replace the catalogue's of their kind; a record that cannot be
// read is dropped.
void PlimoApp::readDefaultHeadersAndLastClosed()
{
    PMessage* state = State();
    if (state == nullptr)
        return;
    const void* data = nullptr;
    int32 size = 0;
    for (int32 i = 0; state->FindData("defheads", 'RAWT', &data, &size, i) == P_OK; ++i) {
        PBuffer buffer;
        buffer.SetView(data, size);
        FileHeaders::FileHeader header;
        if (header.Read(buffer) == P_OK)
            FileHeaders::SetDefaultHeader(header);
    }
    PMutexLocker locker(FileListDefaultsLock());
    std::vector<PString>& lastClosed = LastClosedFolders();
    const char* path = nullptr;
    for (int32 i = 0; state->FindString("lastclosed", &path, i) == P_OK; ++i)
        lastClosed.emplace_back(path);
}

void PlimoApp::writeDefaultHeadersAndLastClosed(PMessage& message)
{
    message.RemoveName("defheads");
    {
        PMutexLocker locker(FileHeaders::DefaultHeadersLock());
        for (const FileHeaders::FileHeader* header : FileHeaders::DefaultHeaders()) {
            PBuffer record;
            header->Write(record);
            message.AddData("defheads", 'RAWT', -1, record.Position(), record.Data());
        }
    }
    message.RemoveName("lastclosed");
    PMutexLocker locker(FileListDefaultsLock());
    for (const PString& path : LastClosedFolders())
        message.AddString("lastclosed", path);
}

// The content cache over the central cache folder. A cache folder inside the all-users
// documents folder (where older installations kept it) moves to the data folder.
void PlimoApp::openCacheFolder()
{
    PString& folder = fPreferences.defaultCentralCacheFolder;
    PApplication* application = PApplication::Current();
    if (application != nullptr && !application->PublicFolder().IsEmpty()) {
        PString publicPrefix = PString::Format("%s/", application->PublicFolder().String());
        if (folder.StartsWith(publicPrefix.String()))
            folder.SetTo("");
    }
    if (folder.IsEmpty())
        folder = PString::Format("%s/Plimo/FolderCache", DataRoot().String());
    CreateDirectoryPath(folder.String());
    SetKnownFolderHook(GetKnownFolderForList);
    // The modules in the order audio, image, MIDI, SVG, text, video; those not built yet
    // have no records.
    fContentCache = new ContentCache(folder.String(), true,
        {GetAudioExtractorInfo(), GetImageExtractorInfo(), GetMIDIExtractorInfo(), GetSVGExtractorInfo(),
            GetTextExtractorInfo(), GetVideoExtractorInfo()});
    SetFolderChangeListener(fContentCache);
}
