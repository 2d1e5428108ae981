// The process-wide browsing preferences.
#include "browser/BrowserPreferences.h"

BrowserPreferences& GetBrowserPreferences()
{
    static BrowserPreferences preferences;
    return preferences;
}
