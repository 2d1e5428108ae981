// FileAction: one verb of a file type: its menu label, the program or desktop verb it runs,
// the command line with its placeholders, the working folder, its options and the number
// of selected files it wants; with its 'Actn' record and its "Action:" text line.
#pragma once

#include "core/PString.h"
#include "core/Types.h"

class PBuffer;

class FileAction {
public:
    // Selection conditions: 0 any number of files, 1 to 3 exactly that many, 0x80 + n at
    // least n.
    enum : uint8 {
        kAnySelection = 0,
        kAtLeast = 0x80,
    };

    // 'Actn', version 3 as written; versions 1 and 2 are read. -1 on another tag or version.
    void Write(PBuffer& buffer) const;
    status_t Read(PBuffer& buffer);

    // The "Action:" line, ended by "\n".
    void ToText(PString& text) const;
    // Reads the line at text and moves text past it; -1 (text unmoved) when the line is
    // not an "Action:" line.
    status_t FromText(const char*& text);

    // "[m]label[/m] [c:RRGGBB](command arguments)[/c]", the user's texts escaped.
    PString GetListText() const;

    PString label;     // a label beginning with '#' is not shown in menus
    PString command;   // a program, or one of the desktop verbs open, edit, print
    PString arguments; // the command line with its placeholders
    PString workingFolder; // empty: the input file's folder; "X": the program's folder
    bool runElevated = false;
    bool hideWindows = false;
    bool hideCommandWindow = false;
    bool editCommandLine = false;
    uint8 selectionCondition = kAnySelection;
};
