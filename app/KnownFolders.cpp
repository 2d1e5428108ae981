// The known-folder table and its Linux folders.
#include "app/KnownFolders.h"

#include <cstring>
#include <string>

#include "platform/StandardFolders.h"
#include "ui/PApplication.h"

namespace {

// Answers known-folder questions on Linux by joining constant tables on a short folder name. An
// index picks a row of kRows, an identifier name is searched there, and a CSIDL number is first
// turned into a short name by a table of its own; the name then goes to linuxFolder, which works
// out the folder afresh at each call. A name with no Linux counterpart gives an empty text rather
// than an error. The Documents and temporary folder look-ups at the end pass the tables by and ask
// the current PApplication.
struct KnownFolderRow {
    const char* name; // without "FOLDERID_"
    const char* displayName;
};

// The position of a row is its public index, so inserting or moving one renumbers those after it.
// The number of rows must equal kKnownFolderCount: too many do not compile, while too few leave
// rows with null names at the end, which the strcmp in GetKnownFolderPath would read. Display
// names are no keys, since "OneDrive" and "Programs" each occur twice.
const KnownFolderRow kRows[kKnownFolderCount] = {
    {"AccountPictures", "Account Pictures"},
    {"AdminTools", "Administrative Tools"},
    {"AppDataDesktop", "AppData Desktop"},
    {"AppDataDocuments", "AppData Documents"},
    {"AppDataFavorites", "AppData Favorites"},
    {"AppDataProgramData", "AppData ProgramData"},
    {"ApplicationShortcuts", "Application Shortcuts"},
    {"CDBurning", "Temporary Burn Folder"},
    {"CameraRoll", "Camera Roll"},
    {"CommonAdminTools", "Common Administrative Tools"},
    {"CommonOEMLinks", "OEM Links"},
    {"CommonPrograms", "Common Programs"},
    {"CommonStartMenu", "Common Start Menu"},
    {"CommonStartup", "Common Startup"},
    {"CommonTemplates", "Common Templates"},
    {"Contacts", "Contacts"},
    {"Cookies", "Cookies"},
    {"Desktop", "Desktop"},
    {"DeviceMetadataStore", "Device Metadata Store"},
    {"Documents", "Documents"},
    {"DocumentsLibrary", "Documents Library"},
    {"Downloads", "Downloads"},
    {"Favorites", "Favorites"},
    {"Fonts", "Fonts"},
    {"GameTasks", "Game Explorer"},
    {"History", "History"},
    {"ImplicitAppShortcuts", "Implicit App Shortcuts"},
    {"InternetCache", "Temporary Internet Files"},
    {"Libraries", "Libraries"},
    {"Links", "Links"},
    {"LocalAppData", "Local AppData"},
    {"LocalAppDataLow", "Local AppData Low"},
    {"LocalDocuments", "Local Documents"},
    {"LocalDownloads", "Local Downloads"},
    {"LocalMusic", "Local Music"},
    {"LocalPictures", "Local Pictures"},
    {"LocalVideos", "Local Videos"},
    {"LocalizedResourcesDir", "Localized Resources"},
    {"Music", "Music"},
    {"MusicLibrary", "Music Library"},
    {"NetHood", "Network Shortcuts"},
    {"Objects3D", "3D Objects"},
    {"OneDrive", "OneDrive"},
    {"OriginalImages", "Original Images"},
    {"PhotoAlbums", "Slide Shows"},
    {"Pictures", "Pictures"},
    {"PicturesLibrary", "Pictures Library"},
    {"Playlists", "Playlists"},
    {"PrintHood", "Printer Shortcuts"},
    {"Profile", "Profile"},
    {"ProgramData", "ProgramData"},
    {"ProgramFiles", "Program Files"},
    {"ProgramFilesCommon", "Common Files"},
    {"ProgramFilesCommonX64", "Common Files X64"},
    {"ProgramFilesCommonX86", "Common Files X86"},
    {"ProgramFilesX64", "Program Files X64"},
    {"ProgramFilesX86", "Program Files X86"},
    {"Programs", "Programs"},
    {"Public", "Public"},
    {"PublicDesktop", "Public Desktop"},
    {"PublicDocuments", "Public Documents"},
    {"PublicDownloads", "Public Downloads"},
    {"PublicGameTasks", "GameExplorer"},
    {"PublicLibraries", "Public Libraries"},
    {"PublicMusic", "Public Music"},
    {"PublicPictures", "Public Pictures"},
    {"PublicRingtones", "Public Ringtones"},
    {"PublicUserTiles", "Public Account Pictures"},
    {"PublicVideos", "Public Videos"},
    {"QuickLaunch", "Quick Launch"},
    {"Recent", "Recent Items"},
    {"RecordedCalls", "Recorded Calls"},
    {"RecordedTVLibrary", "Recorded TV"},
    {"RecycleBinFolder", "Trash"},
    {"ResourceDir", "Resources"},
    {"RetailDemo", "Retail Demo"},
    {"Ringtones", "Ringtones"},
    {"RoamedTileImages", "Roamed Tile Images"},
    {"RoamingAppData", "Roaming AppData"},
    {"RoamingTiles", "Roaming Tiles"},
    {"SampleMusic", "Sample Music"},
    {"SamplePictures", "Sample Pictures"},
    {"SamplePlaylists", "Sample Playlists"},
    {"SampleVideos", "Sample Videos"},
    {"SavedGames", "Saved Games"},
    {"SavedPictures", "Saved Pictures"},
    {"SavedPicturesLibrary", "Saved Pictures Library"},
    {"SavedSearches", "Searches"},
    {"Screenshots", "Screenshots"},
    {"SearchHistory", "Search History"},
    {"SearchTemplates", "Search Templates"},
    {"SendTo", "Send To"},
    {"SidebarDefaultParts", "Common Gadgets"},
    {"SidebarParts", "Gadgets"},
    {"SkyDrive", "OneDrive"},
    {"SkyDriveCameraRoll", "OneDrive Camera Roll"},
    {"SkyDriveDocuments", "OneDrive Documents"},
    {"SkyDriveMusic", "OneDrive Music"},
    {"SkyDrivePictures", "OneDrive Pictures"},
    {"StartMenu", "Start Menu"},
    {"Startup", "Startup"},
    {"System", "System"},
    {"SystemX86", "System X86"},
    {"Templates", "Templates"},
    {"UserPinned", "User Pinned"},
    {"UserProfiles", "Users"},
    {"UserProgramFiles", "Programs"},
    {"UserProgramFilesCommon", "Programs Common"},
    {"Videos", "Videos"},
    {"VideosLibrary", "Videos Library"},
    {"Windows", "Windows"},
};

// An empty base stays empty; joining it anyway would turn a missing data folder into "/fonts" at
// the root of the file system. The leaf may hold several parts, as "Trash/files" does.
std::string under(const std::string& folder, const char* leaf)
{
    return folder.empty() ? std::string() : folder + "/" + leaf;
}

// A named function because it serves twice: as the "Pictures" entry of the mapping table and as
// the base of "Screenshots", so both follow the same setting.
std::string pictures()
{
    return platform::UserDirectory("XDG_PICTURES_DIR", "Pictures");
}

// The folders that stand for the known folders on Linux; the others have none.
std::string linuxFolder(const char* name)
{
    struct Mapping {
        const char* name;
        // A plain function pointer, which the lambdas below can convert to because they capture
        // nothing. The static table thus holds no finished path, and only the folder asked for is
        // worked out.
        std::string (*folder)();
    };
    // The names must match those in kRows letter for letter, case included. A misspelt one raises
    // no error: its folder just comes out empty. Several names may share a folder, as "Programs"
    // and "StartMenu" do.
    static const Mapping kMappings[] = {
        {"Desktop", [] { return platform::UserDirectory("XDG_DESKTOP_DIR", "Desktop"); }},
        {"Documents", [] { return platform::DocumentsFolder(); }},
        {"Downloads", [] { return platform::UserDirectory("XDG_DOWNLOAD_DIR", "Downloads"); }},
        {"Music", [] { return platform::UserDirectory("XDG_MUSIC_DIR", "Music"); }},
        {"Pictures", pictures},
        {"Videos", [] { return platform::UserDirectory("XDG_VIDEOS_DIR", "Videos"); }},
        {"Templates", [] { return platform::UserDirectory("XDG_TEMPLATES_DIR", "Templates"); }},
        {"Public", [] { return platform::PublicFolder(); }},
        {"Profile", [] { return platform::HomeFolder(); }},
        {"RoamingAppData", [] { return platform::ConfigFolder(); }},
        {"LocalAppData", [] { return platform::DataHomeFolder(); }},
        {"InternetCache", [] { return platform::CacheFolder(); }},
        {"Fonts", [] { return under(platform::DataHomeFolder(), "fonts"); }},
        {"Programs", [] { return under(platform::DataHomeFolder(), "applications"); }},
        {"StartMenu", [] { return under(platform::DataHomeFolder(), "applications"); }},
        {"CommonPrograms", [] { return std::string("/usr/share/applications"); }},
        {"CommonStartMenu", [] { return std::string("/usr/share/applications"); }},
        {"Startup", [] { return under(platform::ConfigFolder(), "autostart"); }},
        {"RecycleBinFolder", [] { return under(platform::DataHomeFolder(), "Trash/files"); }},
        {"PublicDocuments", [] { return platform::PublicDocumentsFolder(); }},
        {"Screenshots", [] { return under(pictures(), "Screenshots"); }},
        {"ProgramFiles", [] { return std::string("/opt"); }},
        {"UserProgramFiles", [] { return under(platform::HomeFolder(), ".local/bin"); }},
        {"System", [] { return std::string("/usr/bin"); }},
        {"ResourceDir", [] { return std::string("/usr/share"); }},
    };
    for (const Mapping& mapping : kMappings) {
        if (strcmp(mapping.name, name) == 0)
            return mapping.folder();
    }
    return std::string();
}

} // namespace

// True means only that the index exists, not that there is a folder. Index 11 gives
// "FOLDERID_CommonPrograms", "/usr/share/applications" and "Common Programs"; index 0 also returns
// true, but with an empty path beside "FOLDERID_AccountPictures".
bool GetKnownFolder(int32 index, PString& identifierName, PString& path, PString& displayName)
{
    // Checked before any text is written, which is what keeps the caller's texts unchanged on
    // failure.
    if (index < 0 || index >= kKnownFolderCount)
        return false;
    const KnownFolderRow& row = kRows[index];
    identifierName = PString::Format("FOLDERID_%s", row.name);
    path.SetTo(linuxFolder(row.name).c_str());
    displayName.SetTo(row.displayName);
    return true;
}

// PlimoApp::openCacheFolder installs this function as the known-folder hook, so its signature has
// to stay one that SetKnownFolderHook accepts.
bool GetKnownFolderForList(int32 index, PString& identifierName, PString& path,
    PString& displayName)
{
    return GetKnownFolder(index, identifierName, path, displayName);
}

PString GetKnownFolderPath(const char* identifierName)
{
    // The prefix is 9 characters long. A shorter text already differs at its ending NUL, so the +
    // 9 below is reached only when it stays within the text.
    if (identifierName == nullptr || strncmp(identifierName, "FOLDERID_", 9) != 0)
        return PString();
    for (const KnownFolderRow& row : kRows) {
        // "FOLDERID_Music" + 9 is "Music". The comparison is exact, so "FOLDERID_music" finds
        // nothing, and neither does the bare prefix, as no row has an empty name.
        if (strcmp(row.name, identifierName + 9) == 0)
            return PString(linuxFolder(row.name).c_str());
    }
    return PString();
}

PString GetSpecialFolderPath(int32 csidl)
{
    // CSIDL numbers and the known folder each names.
    struct SpecialFolder {
        int32 csidl;
        // Handed straight to linuxFolder without a search of kRows, so it has to be a name from
        // the mapping table there, written without "FOLDERID_".
        const char* knownFolder;
    };
    // Two numbers may name one folder: 0x00 and 0x10 both lead to "Desktop". Entries must stay
    // within 0xFF, because the masked number they are compared with is never larger.
    static const SpecialFolder kSpecialFolders[] = {
        {0x00, "Desktop"}, {0x02, "Programs"}, {0x05, "Documents"}, {0x07, "Startup"},
        {0x0B, "StartMenu"}, {0x0D, "Music"}, {0x0E, "Videos"}, {0x10, "Desktop"},
        {0x14, "Fonts"}, {0x15, "Templates"}, {0x16, "CommonStartMenu"},
        {0x17, "CommonPrograms"}, {0x1A, "RoamingAppData"}, {0x1C, "LocalAppData"},
        {0x20, "InternetCache"}, {0x25, "System"}, {0x26, "ProgramFiles"},
        {0x27, "Pictures"}, {0x28, "Profile"}, {0x2E, "PublicDocuments"},
        {0x38, "ResourceDir"},
    };
    for (const SpecialFolder& folder : kSpecialFolders) {
        // Keeps the low byte alone: 0x801A becomes 0x1A and finds "RoamingAppData". Every higher
        // bit is dropped, so 0x100 counts as 0x00 and gives the desktop, while -1 becomes 0xFF and
        // matches nothing.
        if (folder.csidl == (csidl & 0xFF))
            return PString(linuxFolder(folder.knownFolder).c_str());
    }
    return PString();
}

PString GetDocumentsFolder()
{
    PApplication* application = PApplication::Current();
    // Without an application object the answer is an empty text, so a caller has to check for that
    // before building a path on it.
    return application != nullptr ? application->DocumentsFolder() : PString();
}

PString GetTempFolder()
{
    PApplication* application = PApplication::Current();
    return application != nullptr ? application->TempFolder() : PString();
}
