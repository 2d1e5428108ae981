// Sets display preferences for one test and puts the defaults back afterwards.
#pragma once

#include "files/DisplayPreferences.h"

class PreferencesScope {
public:
    PreferencesScope() { reset(); }
    ~PreferencesScope() { reset(); }

private:
    static void reset()
    {
        DisplayPreferences& preferences = GetDisplayPreferences();
        preferences.dateFormat = 1;
        preferences.sizeFormat = 1;
        preferences.sizeUseCommas = 1;
        preferences.sizeUseBForBytes = 1;
        preferences.useSIForSizes = 0;
        preferences.readFoldersSizes = 1;
    }
};
