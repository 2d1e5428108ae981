// The application's column presets, the seven folder sections and the automatic-column
// rules of "AutoColumns.txt".
#include <vector>

#include "app/DataFileName.h"
#include "app/FolderSections.h"
#include "app/PlimoApp.h"
#include "core/PBuffer.h"
#include "core/PFile.h"
#include "files/FileListDefaults.h"
#include "music/databases/RecordFile.h"

namespace {

// Only the pointers in the list are reordered. The settings objects stay where they are, so a
// pointer handed out by GetFolderSettings survives a sort.
void sortByName(TObjectList<FolderSettings*>& presets)
{
    presets.Sort([](const FolderSettings* a, const FolderSettings* b) { return a->name.LessThan(b->name); });
}

// The rule of one line: both texts present, or an empty rule that never matches.
AutoColumnRule ruleOfLine(const RecordFile& line)
{
    AutoColumnRule rule;
    PString masks, preset;
    if (line.GetPString("masks", &masks) != P_OK || line.GetPString("preset", &preset) != P_OK)
        return rule;
    rule.maskText = masks;
    rule.presetName = preset;
    // The percentage used when the line gives none of its own.
    rule.percentage = 50;
    line.GetIntList("percent", &rule.percentage);
    TObjectList<PString*> parts(true);
    // Both separators count alike: "*.mp3;*.wav,*.flac" gives three masks. Each part is copied
    // into the rule, since the parts list ends with this function.
    masks.SplitAtEither(parts, ';', ',');
    for (const PString* part : parts)
        rule.masks.push_back(*part);
    return rule;
}

// The folder-cache threads' way to the presets.
std::unique_ptr<FolderSettings> findFolderSettings(const char* name)
{
    // Without an application object the caches get null, the same answer as for an unknown preset.
    // Otherwise they get a copy, so no cache thread holds a pointer into the preset list.
    PlimoApp* application = PlimoApp::Current();
    return application != nullptr ? application->CopyFolderSettings(name) : nullptr;
}

} // namespace

// SaveColumnPresets and RemoveColumnPreset both build their path here, which makes a removal hit
// the file that a save wrote.
PString PlimoApp::columnPresetPath(const PString& name) const
{
    return PString::Format("%s/%s", dataFolder("ColumnsPresets").String(), DataFileName(name, ".columns").String());
}

// Takes no lock itself: callers hold fColumnPresetsLock and treat null as not found. The list
// keeps ownership of the result.
FolderSettings* PlimoApp::findColumnPreset(const char* name) const
{
    const int32 index =
        fColumnPresets.FindFrom([name](const FolderSettings* preset) { return preset->name.Equals(name); }, 0);
    return fColumnPresets.ItemAt(index);
}

void PlimoApp::LoadColumns()
{
    TObjectList<PString*> files(true);
    PFile(dataFolder("ColumnsPresets").String()).GetFiles(files, "*.columns", true);
    std::lock_guard<std::recursive_mutex> locker(fColumnPresetsLock);
    for (const PString* path : files) {
        PBuffer buffer;
        if (buffer.ReadFromFile(path->String()) != P_OK)
            continue;
        auto preset = std::make_unique<FolderSettings>();
        if (preset->Read(buffer) != P_OK)
            continue;
        // The file name decides the preset's name, whatever the file's content says:
        // "My.Music.columns" becomes "My.Music".
        preset->name = path->LeafName().BeforeLastChar('.');
        // Removing a listed preset of the same name first keeps names unique, so a file read later
        // replaces an earlier entry.
        fColumnPresets.RemoveIf([&preset](const FolderSettings* listed) { return listed->name == preset->name; });
        fColumnPresets.Add(preset.release());
    }
    sortByName(fColumnPresets);
}

// Writes the listed presets only. Files of presets no longer listed are not cleaned up here;
// RemoveColumnPreset deletes those itself.
void PlimoApp::SaveColumnPresets()
{
    CreateDirectoryPath(dataFolder("ColumnsPresets").String());
    std::lock_guard<std::recursive_mutex> locker(fColumnPresetsLock);
    for (const FolderSettings* preset : fColumnPresets) {
        PBuffer buffer;
        preset->Write(buffer);
        buffer.WriteToFile(columnPresetPath(preset->name).String());
    }
}

// The file is read into a local list and moved into place under the lock at the end, so other
// threads see either the old rules or the complete new ones. A missing file leaves no rules.
void PlimoApp::LoadAutoColumns()
{
    std::vector<AutoColumnRule> rules;
    const PString path = PString::Format("%s/AutoColumns.txt", dataFolder("ColumnsPresets").String());
    if (FileExists(path.String())) {
        RecordFile file(path.String(), false);
        if (file.GetStatus() == P_OK) {
            do {
                const char first = *file.GetCurrentLine();
                // An empty string ends the reading, whereas a blank line still begins with its
                // line break and is merely skipped below.
                if (first == 0)
                    break;
                if (first != '#' && first != '\n' && first != '\r')
                    rules.push_back(ruleOfLine(file));
            } while (file.NextLine() == 0);
        }
    }
    PMutexLocker locker(FileListDefaultsLock());
    AutoColumnRules() = std::move(rules);
}

// Looks for the named preset first. If it is not listed, the caller gets the scratch settings when
// it asked for them, otherwise the "General items" preset or, failing that, the section's own
// settings. The pointer remains the application's and is used after the lock is released; other
// threads should take CopyFolderSettings.
FolderSettings* PlimoApp::GetFolderSettings(const char* name, bool scratch)
{
    std::lock_guard<std::recursive_mutex> locker(fColumnPresetsLock);
    if (FolderSettings* preset = findColumnPreset(name))
        return preset;
    if (scratch) {
        if (fScratchSettings == nullptr)
            fScratchSettings = std::make_unique<FolderSettings>();
        // One scratch object serves all such calls: the next one renames it, and its other
        // contents carry over from the previous use.
        fScratchSettings->name.SetTo(name);
        return fScratchSettings.get();
    }
    if (FolderSettings* general = findColumnPreset("General items"))
        return general;
    return &SectionSettings(kSectionGeneralItems);
}

std::unique_ptr<FolderSettings> PlimoApp::CopyFolderSettings(const char* name)
{
    std::lock_guard<std::recursive_mutex> locker(fColumnPresetsLock);
    const FolderSettings* preset = findColumnPreset(name);
    // A preset without columns counts as absent, so a caller never receives settings that would
    // show nothing.
    if (preset == nullptr || preset->headers.CountHeaders() == 0)
        return nullptr;
    return std::make_unique<FolderSettings>(*preset);
}

std::vector<std::unique_ptr<FolderSettings>> PlimoApp::CopyColumnPresets()
{
    std::vector<std::unique_ptr<FolderSettings>> copies;
    std::lock_guard<std::recursive_mutex> locker(fColumnPresetsLock);
    for (const FolderSettings* preset : fColumnPresets)
        copies.push_back(std::make_unique<FolderSettings>(*preset));
    return copies;
}

// Updates the preset list and, if the name belongs to a folder section, that section's live
// settings too. The first lock is released before the second is taken, so the two are never held
// together here.
void PlimoApp::StoreFolderSettings(const char* name, const FolderSettings& settings)
{
    {
        std::lock_guard<std::recursive_mutex> locker(fColumnPresetsLock);
        if (FolderSettings* listed = findColumnPreset(name)) {
            // Callers may pass the very object that GetFolderSettings gave them; there is nothing
            // to copy then.
            if (listed != &settings)
                listed->Assign(settings);
        } else {
            auto* added = new FolderSettings(settings);
            added->name.SetTo(name);
            fColumnPresets.Add(added);
            sortByName(fColumnPresets);
        }
    }
    if (const FolderSectionInfo* section = FindFolderSection(name)) {
        PMutexLocker locker(FileListDefaultsLock());
        FolderSettings& sectionSettings = SectionSettings(section->section);
        if (&sectionSettings != &settings)
            sectionSettings.Assign(settings);
    }
}

void PlimoApp::RemoveColumnPreset(const char* name)
{
    // Section presets can't be removed.
    if (IsFolderSectionName(name))
        return;
    std::lock_guard<std::recursive_mutex> locker(fColumnPresetsLock);
    FolderSettings* preset = findColumnPreset(name);
    if (preset == nullptr)
        return;
    // Must come before RemoveItem, because the path is built from the name inside the preset.
    PFile(columnPresetPath(preset->name).String()).Remove();
    fColumnPresets.RemoveItem(preset);
}

// Each section from its stored preset; a section left without columns gets its default
// columns and is stored so.
void PlimoApp::setUpFolderSections()
{
    // Call LoadColumns first: a section whose preset is not in the list yet would be given default
    // columns here.
    for (const FolderSectionInfo& section : FolderSections()) {
        FolderSettings settings(section.name);
        {
            std::lock_guard<std::recursive_mutex> locker(fColumnPresetsLock);
            if (const FolderSettings* stored = findColumnPreset(section.name))
                settings.Assign(*stored);
        }
        if (settings.headers.CountHeaders() == 0) {
            (settings.headers.*section.addDefaultColumns)();
            StoreFolderSettings(section.name, settings);
        }
        // Converts only the local copy that goes to the live section; the stored preset is left
        // alone at this point.
        if (section.convertsPathColumn)
            settings.headers.ConvertPathTagColumn();
        PMutexLocker locker(FileListDefaultsLock());
        SectionSettings(section.section).Assign(settings);
    }
    {
        std::lock_guard<std::recursive_mutex> locker(fColumnPresetsLock);
        sortByName(fColumnPresets);
    }
    // The folder caches choose presets by the rules from now on; the destructor removes
    // the hook once the content cache is gone.
    SetFindFolderSettingsHook(findFolderSettings);
}

// Takes the live section settings back into the preset list. Nothing is written to disk here, so
// SaveColumnPresets has to follow for the files to carry the changes.
void PlimoApp::storeFolderSections()
{
    for (const FolderSectionInfo& section : FolderSections()) {
        FolderSettings settings;
        {
            PMutexLocker locker(FileListDefaultsLock());
            // Copied out first so that the lock is free again before StoreFolderSettings takes its
            // own locks.
            settings.Assign(SectionSettings(section.section));
        }
        StoreFolderSettings(section.name, settings);
    }
}
