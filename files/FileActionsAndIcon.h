// FileActionsAndIcon: one file type: its masks with an optional attribute condition, a
// description, an icon and its verbs; with its 'FAcI' record and its text form (a "Type:"
// line, an optional "Icon:" line and "Action:" lines).
//
// Not locked: the content cache owns every type and reaches them under its file-type lock
// (ContentCache::FileTypesLock); Matches rebuilds the parsed masks when they changed.
#pragma once

#include <memory>
#include <vector>

#include "core/PString.h"
#include "core/Types.h"
#include "files/FileAction.h"
#include "files/FileFlags.h"
#include "files/IconRepresentation.h"

class PBuffer;

class FileActionsAndIcon {
public:
    FileActionsAndIcon();

    // A plain mask (no '*' or '?') matches that name in any folder, or a full path,
    // ignoring case and whatever the attribute condition; wildcard masks match when the
    // flags meet the condition.
    bool Matches(const char* nameOrPath, FileFlags flags);
    // The characters of the masks other than '*' and '?' plus the bits of the attribute mask.
    int32 Specificity() const;
    bool MoreSpecificThan(const FileActionsAndIcon& other) const { return Specificity() > other.Specificity(); }

    // Appends the "Type:", "Icon:" and "Action:" lines.
    void ToText(PString& text) const;
    // Reads a type from text and moves text past its lines; -1 (text unmoved) when the
    // line there is not a "Type:" line. The actions are replaced by those read.
    status_t FromText(const char*& text);

    // The 'FAcI' record; Read fails (-1) on another tag or version, a failing 'Icon' or
    // 'Actn' record. A record that ends before its action count has no actions.
    void Write(PBuffer& buffer) const;
    status_t Read(PBuffer& buffer);

    // "[B]masks & conditions[/B] (description): n verbs", the user's texts escaped.
    PString GetListText() const;
    PString GetAttributeConditionsText(bool showNotFolder) const;

    // Sets the masks text and marks the parsed masks for rebuilding.
    void SetMasks(const PString& text);
    const std::vector<PString>& ParsedMasks();

    PString masks;
    PString description;
    uint32 attributeMask = 0;   // FileFlags bits the condition looks at; 0: none
    uint32 attributeValues = 0; // their required values
    bool enabled = true;        // the user's; built-in types are not, and are not saved
    IconRepresentation icon;
    std::vector<std::unique_ptr<FileAction>> actions; // in menu order
    bool masksChanged = true;

private:
    bool meetsCondition(FileFlags flags) const { return (flags & attributeMask) == attributeValues; }

    std::vector<PString> fParsedMasks;
};
