// The soundfont roster: adding, removing, scanning folders and storing the entries.
#include "audio/midi/SF2Roster.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "audio/midi/SoundfontSynth.h"
#include "core/FileFunctions.h"
#include "core/PFile.h"
#include "core/PMessage.h"
#include "music/instruments/InstrumentDB.h"
#include "platform/DirectoryReader.h"
#include "ui/PApplication.h"

namespace {

constexpr const char* kProgressTitle = "Generating SF2 Presets";
// Levels below the start folder that are searched: the start folder is read with depth 3 and its
// descendants with 2, 1 and 0, so a file in a/b/c is found and one in a/b/c/d is not.
constexpr int32 kFolderDepth = 3;

bool isSoundfontName(std::string_view name)
{
    if (name.size() < 4)
        return false;
    // The length check above keeps size() - 4 from wrapping round on short names.
    const std::string_view ending = name.substr(name.size() - 4);
    return ending == ".sf2" || ending == ".SF2" || ending == ".Sf2";
}

bool beginsWithRIFF(const char* path)
{
    char head[4];
    // A file that yields fewer than 4 bytes fails on the count, so a partly filled head is never
    // compared.
    return ReadFileHead(path, head, 4) == 4 && std::memcmp(head, "RIFF", 4) == 0;
}

// The old program's own soundfonts, which this one does not ship.
bool isRetiredSoundfont(const PString& path)
{
    return path.Contains("\\TuneForge\\Soundfonts\\TF") || path.Contains("/TuneForge/Soundfonts/TF");
}

} // namespace

SF2Roster::SF2Roster(SoundfontSynth& synth, InstrumentDB* instruments)
    : fSynth(synth), fInstruments(instruments)
{
}

const char* SF2Roster::defaultFolder() const
{
    // Answers "" rather than null without a library, so callers can dereference the result or
    // search it unchecked.
    return fInstruments != nullptr ? fInstruments->GetDefaultPath() : "";
}

// An index names the same soundfont in all three lists, so an entry must leave them together;
// index must be below their size.
void SF2Roster::removeAt(size_t index)
{
    fSynth.fRosterPaths.erase(fSynth.fRosterPaths.begin() + ptrdiff_t(index));
    fSynth.fRosterNames.erase(fSynth.fRosterNames.begin() + ptrdiff_t(index));
    fSynth.fRosterInfos.erase(fSynth.fRosterInfos.begin() + ptrdiff_t(index));
}

int32 SF2Roster::AddNewSoundfont(const char* path)
{
    std::vector<PString>& paths = fSynth.fRosterPaths;
    if (path == nullptr || std::any_of(paths.begin(), paths.end(), [&](const PString& known) { return known.Equals(path); }))
        return 0;
    const char* fileName = FileNamePart(path);
    // Runs from the back because removeAt moves later entries down: the indices still to be
    // visited keep their entries.
    for (size_t i = paths.size(); i-- > 0;) {
        if (std::strcmp(FileNamePart(paths[i].String()), fileName) == 0)
            removeAt(i);
    }
    ReportApplicationProgress(kProgressTitle, fileName, "");
    // Loaded only to read the name and presets, then unloaded below. The lists grow only after a
    // successful load, which keeps them equally long.
    const int32 id = fSynth.LoadSoundfont(path);
    if (id < 0) {
        ReportApplicationProgress(kProgressTitle, "Load error.", "");
        return 0;
    }
    PString name;
    fSynth.SoundfontFileName(id, &name);
    const int32 presets = fSynth.CountPresets(id);
    paths.emplace_back(path);
    fSynth.fRosterNames.push_back(name);
    fSynth.fRosterInfos.push_back(PString::Format("%d preset%s in %s", presets, presets > 1 ? "s" : "", path));
    // The suffix follows the full file name: "/a/b.sf2" looks for "/a/b.sf2.tfINST". An empty
    // default folder is skipped, as it would turn the second path into one at the root.
    const bool listed = FileExists(PString(path).Plus(".tfINST").String())
        || (*defaultFolder() != '\0'
            && FileExists(PString(defaultFolder()).Plus("/").Plus(fileName).Plus(".tfINST").String()));
    // Must come before the unload, since the list is made from the presets of the loaded id.
    if (!listed)
        GenerateInstrumentFile(id, path);
    fSynth.UnloadSoundfont(id);
    ReportApplicationProgress(kProgressTitle, "Done.", "");
    return presets;
}

void SF2Roster::RemoveSoundfont(const char* path)
{
    const std::vector<PString>& paths = fSynth.fRosterPaths;
    for (size_t i = 0; path != nullptr && i < paths.size(); ++i) {
        if (paths[i].Equals(path)) {
            removeAt(i);
            return;
        }
    }
}

int32 SF2Roster::WriteSettings(PMessage* settings) const
{
    for (const PString& path : fSynth.fRosterPaths)
        settings->AddString("path", path.String());
    for (const PString& name : fSynth.fRosterNames)
        settings->AddString("name", name.String());
    for (const PString& info : fSynth.fRosterInfos)
        settings->AddString("info", info.String());
    return int32(fSynth.fRosterInfos.size());
}

void SF2Roster::ScanSoundfontFolder()
{
    // A default folder that is not a path leaves the roster as it is.
    const char* folder = defaultFolder();
    const char* slash = std::strrchr(folder, '/');
    // Also the way out without a library, whose default folder is "": past this point fInstruments
    // is not null.
    if (slash == nullptr)
        return;
    // The last component is replaced: "/data/Lists" gives "/data/Soundfonts".
    const PString soundfonts = PString(folder, int32(slash - folder)).Plus("/Soundfonts");
    std::vector<PString> found;
    FindSoundfontFiles(&found, soundfonts.String(), kFolderDepth);
    for (const PString& path : found)
        AddNewSoundfont(path.String());
    std::vector<PString>& paths = fSynth.fRosterPaths;
    // The index advances only past a kept entry, because removeAt brings the next one to the same
    // index. The import follows the adding so that newly written lists are there to be read.
    for (size_t i = 0; i < paths.size();) {
        bool keep = !isRetiredSoundfont(paths[i]);
        if (keep) {
            ReportApplicationProgress("-", FileNamePart(paths[i].String()), "");
            keep = fInstruments->ImportPath(paths[i].String(), false);
        }
        if (keep)
            ++i;
        else
            removeAt(i);
    }
}

void SF2Roster::AddSoundfontsFromFolder(const char* folder, std::vector<PString>* added, FolderProgress progress,
    void* userData)
{
    std::vector<PString> found;
    FindSoundfontFiles(&found, folder, kFolderDepth);
    const int32 files = int32(found.size());
    if (progress != nullptr)
        progress(files, 0, userData);
    int32 presets = 0;
    for (const PString& path : found) {
        // Known or unloadable files add 0: two files with 128 and 0 presets report (2, 0), (2,
        // 128), (2, 128).
        presets += AddNewSoundfont(path.String());
        if (progress != nullptr)
            progress(files, presets, userData);
        if (added != nullptr && !fSynth.fRosterPaths.empty())
            added->push_back(fSynth.fRosterPaths.back());
    }
}

void SF2Roster::FindSoundfontFiles(std::vector<PString>* out, const char* folder, int32 depth)
{
    platform::DirectoryReader reader;
    // A folder that cannot be opened adds nothing, and the search goes on with its siblings.
    if (reader.Open(folder) != 0)
        return;
    std::vector<std::string> files, folders;
    platform::DirEntry entry;
    while (reader.Next(entry, false) == 1) {
        // Links to folders are not followed: a link back up would never end.
        if (entry.stat.kind == platform::EntryKind::Folder) {
            // This also leaves out "." and "..", which would lead back into folders already
            // searched.
            if (!entry.name.starts_with('.'))
                folders.emplace_back(entry.name);
        } else if (isSoundfontName(entry.name))
            files.emplace_back(entry.name);
    }
    // Sorting makes the result independent of the directory's own order. Names compare bytewise,
    // so "B.sf2" comes before "a.sf2", and a folder's files precede those of its sub-folders.
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    for (const std::string& name : files) {
        PString path = PString(folder).Plus("/").Plus(name.c_str());
        if (beginsWithRIFF(path.String()))
            out->push_back(std::move(path));
    }
    for (const std::string& name : folders) {
        if (depth > 0)
            FindSoundfontFiles(out, PString(folder).Plus("/").Plus(name.c_str()).String(), depth - 1);
    }
}
