// The process-wide display preferences.
#include "files/DisplayPreferences.h"

// Builds a new text under the lock, so a caller can go on using it while another thread sets the
// template; the one shared preferences object is created on first use.
PString DisplayPreferences::CompositeInfoForFolders() const
{
    std::lock_guard<std::mutex> guard(fCompositeInfoLock);
    return PString(fCompositeInfo.String());
}

void DisplayPreferences::SetCompositeInfoForFolders(const char* text)
{
    std::lock_guard<std::mutex> guard(fCompositeInfoLock);
    fCompositeInfo.SetTo(text);
}

DisplayPreferences& GetDisplayPreferences()
{
    static DisplayPreferences preferences;
    return preferences;
}
