// Drop verbs: the actions of a file type whose label begins with "Drop" or "#Drop", which
// take files dropped on a row of that type. The text after the label's first blank is a
// masks text naming the files a verb takes; without one it takes every file.
#pragma once

#include <vector>

#include "core/PString.h"
#include "files/FileFlags.h"
#include "files/FileOperationsHandler.h"

class ContentCache;
class FileAction;
class FileActionsAndIcon;

// True for a label beginning with "Drop" or "#Drop" (case counts).
bool IsDropVerb(const PString& label);
// The masks text of a drop verb's label: after its first blank, leading blanks and control
// characters removed; empty when it takes every file.
PString DropVerbMasks(const PString& label);
// Whether any action of the types is a drop verb (masks are not looked at).
bool AnyDropVerb(const std::vector<FileActionsAndIcon*>& types);

// What a drop-verb job needs, copied at the drop: the entry may be listed anew or its
// window closed before the job runs.
struct DropVerbJob {
    PString entryName;
    FileFlags entryFlags = 0;
    PString target; // the program run by a verb that names no command
    std::vector<PString> files;
};

// Runs the drop verbs for the job on the calling thread. Files go in groups of one
// extension (the text from a path's last '.', or the whole path without one), in the
// order their first file was dropped; each group runs the longest-labelled drop verb of
// the first type that has one taking the group's first file. confirm is asked before a
// verb that wants its command line edited; false skips that run. Groups no verb takes are
// left alone.
void RunDropVerbs(const DropVerbJob& job, ContentCache& cache, FileOperationsHandler& handler,
    const FileOperationsHandler::VerbConfirmFunction& confirm);
