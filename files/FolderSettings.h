// FolderSettings: the columns of a folder view with a name and two view values, stored as
// the 'Fset' record in folder caches and in the application's settings.
#pragma once

#include "core/PString.h"
#include "core/Types.h"
#include "files/FileHeaders.h"

class PBuffer;

// Not locked: a settings object belongs to its folder cache or section and is used under
// its owner's lock.
class FolderSettings {
public:
    explicit FolderSettings(const char* name = nullptr);
    FolderSettings(const FolderSettings& other) { Assign(other); }
    FolderSettings& operator=(const FolderSettings& other) { return Assign(other); }
    ~FolderSettings();

    // The name, deep copies of the columns, both integers and the row zoom.
    FolderSettings& Assign(const FolderSettings& other);

    // The 'Fset' record with the 'Fhea' record of the columns. Read fails (-1) on another
    // tag or version, or when the columns fail.
    void Write(PBuffer& buffer) const;
    status_t Read(PBuffer& buffer);
    int32 FlattenedSize() const;

    // True when some column's filter is on.
    bool HasActiveFilter() const;
    PString GetDumpText() const;

    PString name;
    FileHeaders headers;
    int32 displayFlags = 1; // stored
    int32 listingKind = 0;  // set by the editor window; not stored
    float verticalZoom = 0; // extra row height, at least 0; stored
};
