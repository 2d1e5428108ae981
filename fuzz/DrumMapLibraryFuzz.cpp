// Fuzzes the drum-map library's reader: any bytes loaded as a ".tfDRUM" file give at most
// one map with at least one sound, whose menus can be built and chosen from.
#include <string>

#include "FuzzCheck.h"
#include "FuzzFile.h"
#include "music/instruments/DrumMapDB.h"
#include "ui/widgets/UIMenuItem.h"
#include "ui/widgets/UIPopUp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = FuzzInputFile(data, size, ".tfDRUM");
    const std::string root = path.substr(0, path.rfind('/'));
    DrumMapDB library(nullptr);
    library.LoadRecordPerFile(root.c_str(), path.c_str(), DrumMapDB::kLoadOptions);
    FuzzCheck(library.CountRecords() <= 1);
    PString name;
    drummap* map = library.GetDrumMapAt(0, &name);
    if (map == nullptr)
        return 0;
    FuzzCheck(!map->presets.empty());
    UIPopUp menu;
    DrumMapDB::PrepareDrumPresetMenu(&menu, map, true);
    for (int32 i = 0; i < menu.CountItems(); ++i) {
        UIMenuItem* item = menu.ItemAt(i);
        if (item->Callback())
            item->Callback()(item);
    }
    int16 chosen = 0;
    DrumMapDB::PrepareDrumPresetMenuForPercussionGenerator(&menu, map, &chosen, true, true);
    FuzzCheck(menu.CountItems() == int32(map->presets.size()) + 13);
    return 0;
}
