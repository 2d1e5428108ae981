// FileOperationsHandler's verbs: each selected file's action of a label, grouped so that an
// action with "{files}" runs once for all its files; programs start from argument vectors
// on the process launcher, and every failed start shows one box.
#include <algorithm>
#include <optional>

#include "core/PFile.h"
#include "core/SystemTime.h"
#include "files/ContentCache.h"
#include "files/FileAction.h"
#include "files/FileCache.h"
#include "files/FileInfo.h"
#include "files/FileOperationPrompt.h"
#include "files/FileOperationsHandler.h"
#include "files/FolderCache.h"
#include "files/ProcessStarts.h"
#include "files/VerbCommandLine.h"
#include "platform/MimeTypes.h"

// One selected file and the action its types give the label. The action is a copy: the
// types may change while programs start; the pointer only tells actions apart.
struct FileOperationsHandler::VerbTarget {
    PString path;
    const FileAction* found = nullptr;
    // Empty exactly when found is null; the label itself is then run on the file.
    std::optional<FileAction> action;
};

namespace {

// Why the desktop opened nothing for a file, and how the user sets an application for its
// kind of file: the type the desktop looks up is the MIME type of its name.
PString noApplicationText(const PString& path)
{
    const std::string type = platform::MimeTypeForFileName(path.LeafName().String());
    const char* setOne = "Set one with \"Open With\" in the desktop's file manager, or in a terminal with:\n";
    // Without a known type the command can only be shown with placeholders, along with the way to
    // find the type.
    if (type.empty()) {
        return PString::Format("No application is set to open '%s'.\n%sxdg-mime default APPLICATION.desktop TYPE\n"
                               "(xdg-mime query filetype tells the file's TYPE).",
            path.String(), setOne);
    }
    const std::string description = platform::MimeTypeDescription(type);
    // With a description both are shown, such as "PNG image, image/png"; without one just the
    // type.
    const std::string kind = description.empty() ? type : description + ", " + type;
    return PString::Format("No application is set to open '%s' (%s).\n%sxdg-mime default APPLICATION.desktop %s",
        path.String(), kind.c_str(), setOne, type.c_str());
}

// Flags for the action lookup, from the nearest source: the info that came with the entry, then
// the cache, and last the file system, which here only tells folders from everything else.
FileFlags flagsOf(const FilenameAndInfo& entry, ContentCache& cache)
{
    if (entry.info != nullptr)
        return entry.info->flags;
    FileInfo info = {};
    bool local = false;
    if (cache.GetFileInfoForPath(entry.path.String(), info, local) == P_OK)
        return info.flags;
    return PathIsDirectory(entry.path.String()) ? FileFlags(kFileFolder) : FileFlags(0);
}

// The file's tag of that name, as its display text.
bool tagValue(ContentCache& cache, const PString& path, const PString& name, PString& value)
{
    // Every folder cache acquired here has to be released, so there is no return between this
    // check for null and the release at the end.
    FolderCache* folderCache = cache.AcquireFolderCache(path.ParentPath().String());
    if (folderCache == nullptr)
        return false;
    bool found = false;
    // The tag lock lives in this inner block and is gone before the folder cache is released. The
    // value is formatted into the caller's string under the lock, so nothing refers to the tag
    // afterwards.
    if (FileCache* file = folderCache->FindFileCache(path.LeafName().String())) {
        PMutexLocker tagLock(FileCache::TagMutex());
        if (const FileCache::FileTagInfo* tag = file->FindTag(name.String())) {
            tag->FormatValue(value, nullptr, 0);
            found = true;
        }
    }
    cache.ReleaseFolderCache(folderCache);
    return found;
}

// An empty rule means the folder of the first file, "X" the folder of the program, and any other
// text is taken as the folder itself.
PString workingFolderFor(const PString& rule, const PString& program, const PString& firstFile)
{
    if (rule.IsEmpty())
        return firstFile.ParentPath();
    if (rule.Equals("X"))
        return ProgramFileFolder(program.String());
    return rule;
}

} // namespace

void FileOperationsHandler::FindVerbActions(const TList<FilenameAndInfo*>& entries, const char* label,
    ContentCache& cache, std::vector<VerbTarget>& targets)
{
    for (int32 i = 0; i < entries.Count(); ++i) {
        const FilenameAndInfo* entry = entries.ItemAt(i);
        VerbTarget target;
        target.path = entry->path;
        // Fetched before the types lock is taken, so a lookup that may reach the file system does
        // not hold up others who need the file types.
        const FileFlags flags = flagsOf(*entry, cache);
        std::lock_guard<std::recursive_mutex> typesLock(cache.FileTypesLock());
        // The lock covers both the lookup and the copy below. After it is released the pointer may
        // be stale and is only compared, not followed.
        target.found = cache.FindAction(entry->path.String(), flags, label);
        if (target.found != nullptr)
            target.action = *target.found;
        targets.push_back(std::move(target));
    }
    // Files of one action side by side, those without one first; the selection's order
    // stays within each group.
    std::stable_sort(targets.begin(), targets.end(), [](const VerbTarget& a, const VerbTarget& b) {
        // std::less gives a consistent order even for pointers to unrelated objects, which the
        // plain < operator does not promise. Which action's group comes first depends on addresses
        // and means nothing.
        return std::less<const FileAction*>()(a.found, b.found);
    });
}

// Walks through the sorted targets, taking one file or one group per step. A failed start is
// reported inside the called method, so the loop carries on with the next.
void FileOperationsHandler::ExecuteVerbFor(const TList<FilenameAndInfo*>& entries, const char* verb,
    ContentCache& cache, const VerbConfirmFunction& confirm)
{
    const PString label(verb);
    std::vector<VerbTarget> targets;
    FindVerbActions(entries, label.String(), cache, targets);
    size_t i = 0;
    while (i < targets.size()) {
        const VerbTarget& target = targets[i];
        if (!target.action) {
            runVerbOnFile(label, target.path);
            ++i;
            continue;
        }
        const FileAction& action = *target.action;
        // Desktop verbs are kept out: they run once per file even if the arguments contain the
        // placeholder.
        const bool allFiles = HasFilesPlaceholder(action.arguments.String()) && !IsDesktopVerb(action.command.String());
        std::vector<PString> files = {target.path};
        size_t next = i + 1;
        // Works because equal actions lie side by side. For actions A, A, A, B with allFiles set,
        // the first run takes three files and next ends at 3; without allFiles the loop does not
        // start and next stays at i + 1.
        for (; allFiles && next < targets.size() && targets[next].found == target.found; ++next)
            files.push_back(targets[next].path);
        runAction(action, action.command, files, allFiles, cache, confirm);
        i = next;
    }
}

void FileOperationsHandler::ExecuteVerbForEntries(const FileAction& action, const char* replacement,
    const TList<const char*>& paths, ContentCache& cache, const VerbConfirmFunction& confirm)
{
    PString executable = action.command;
    // The replacement counts only when the action has no command of its own; null and empty
    // replacements are the same.
    const bool replaced = executable.IsEmpty() && replacement != nullptr && replacement[0] != 0;
    if (replaced)
        executable = replacement;
    // A replacement is always treated as a program, so the desktop verb test is skipped for it and
    // it can take all files in one run.
    const bool allFiles = HasFilesPlaceholder(action.arguments.String()) && (replaced || !IsDesktopVerb(executable.String()));
    std::vector<PString> files;
    for (int32 i = 0; i < paths.Count(); ++i)
        files.push_back(PString(paths.ItemAt(i)));
    if (allFiles) {
        // runAction reads the first file for the working folder, so it must not be called with an
        // empty list.
        if (!files.empty())
            runAction(action, executable, files, true, cache, confirm);
        return;
    }
    for (const PString& file : files)
        runAction(action, executable, {file}, false, cache, confirm);
}

// A label no type defines: the desktop's opener for its verbs, any other label a program.
void FileOperationsHandler::runVerbOnFile(const PString& label, const PString& path)
{
    const bool desktop = IsDesktopVerb(label.String());
    if (fLogging) {
        Log(PString::Format(desktop ? "Executing verb '%s' on file '%s' through xdg-open...\n"
                                    : "Executing verb '%s' on file '%s' as a program...\n",
                label.String(), path.String())
                .String(),
            true);
    }
    // Taken before the program is resolved, so the logged time includes that step.
    const int64 start = SystemTime();
    const PString program = ResolveProgram(label.String(), RunningProgramFolder().String());
    int32 error = 0;
    // The path is the only argument and travels as its own vector element, so blanks in it need no
    // quoting. The three false values are the elevation and window options that runAction takes
    // from its action.
    if (LaunchAction(program.String(), {path}, path.ParentPath().String(), false, false, false, &error) != P_OK) {
        // Only a missing association gets the text that explains how to set an application; other
        // desktop errors are shown by their error text.
        if (desktop && error == kShellNoAssociation)
            reportVerbError(noApplicationText(path));
        else if (desktop)
            reportVerbError(PString::Format("Error '%s' when opening file '%s' through xdg-open!", ShellErrorText(error),
                path.String()));
        else
            reportVerbError(PString::Format("Error '%s' when executing '%s' on file '%s'!", ShellErrorText(error),
                label.String(), path.String()));
    }
    if (fLogging)
        Log(PString::Format("Executing took %llu usec\n", (unsigned long long)(SystemTime() - start)).String(), true);
}

// Builds the arguments, lets the user change them if the action asks for it, and starts the
// program. files must hold at least one path.
void FileOperationsHandler::runAction(const FileAction& action, const PString& executable,
    const std::vector<PString>& files, bool allFiles, ContentCache& cache, const VerbConfirmFunction& confirm)
{
    const PString program = ResolveProgram(executable.String(), RunningProgramFolder().String());
    std::vector<PString> arguments = BuildVerbArguments(action.arguments.String(), files, allFiles,
        [&cache](const PString& path, const PString& name, PString& value) { return tagValue(cache, path, name, value); });
    // With several files the first one decides the folder, even if the others lie elsewhere.
    const PString folder = workingFolderFor(action.workingFolder, program, files.front());
    // Both are needed: without a confirm function the action runs unasked even if it wants its
    // command line edited.
    if (action.editCommandLine && confirm) {
        PString commandLine = JoinCommandLine(arguments);
        // The user's refusal is not an error: no box appears, nothing is logged, and the caller
        // goes on with its next run.
        if (!confirm(commandLine))
            return;
        // The edited text replaces the arguments entirely, so SplitCommandLine has to understand
        // the quoting JoinCommandLine writes; an argument with a blank would otherwise fall apart.
        arguments = SplitCommandLine(commandLine.String());
    }
    // Joined again after a possible edit, for the log and the error text; the launcher gets the
    // vector, not this string.
    const PString commandLine = JoinCommandLine(arguments);
    if (fLogging)
        Log(PString::Format("Executing '%s' with command '%s'...\n", program.String(), commandLine.String()).String(), true);
    const int64 start = SystemTime();
    int32 error = 0;
    if (LaunchAction(program.String(), arguments, folder.String(), action.runElevated, action.hideWindows,
            action.hideCommandWindow, &error) != P_OK) {
        // Names the executable as the action or replacement gave it, while the log line above
        // shows the resolved program.
        reportVerbError(PString::Format("Error '%s' when executing '%s' with command '%s'!", ShellErrorText(error),
            executable.String(), commandLine.String()));
    }
    if (fLogging)
        Log(PString::Format("Executing took %llu usec\n", (unsigned long long)(SystemTime() - start)).String(), true);
}

void FileOperationsHandler::reportVerbError(const PString& message)
{
    // The box is shown whether or not logging is on, and the log entry is written after
    // ShowMessage returns.
    fPrompt->ShowMessage(FileOperationPrompt::kWarning, "Error", message.String());
    if (fLogging)
        Log(PString("Error: ").Plus(message.String()).Plus("\n").String(), true);
}
