// ChordDB: menus of the chord types, flat or by group, and by group for a scale.
#include "music/chords/ChordDB.h"
#include "music/chords/LibraryMenus.h"
#include "music/chords/Scale.h"

// Packs the arguments of each menu request into LibraryMenuOptions and passes them, with this
// database, to the shared library menu builders. The scale variant also supplies a test that
// decides for each record whether its chord type fits.
void ChordDB::PrepareChordMenu(UIPopUp* menu, int32 what, const char* markedName, int32 layout,
    const PMessage* templateMessage)
{
    PrepareLibraryMenu(*this, menu, layout, LibraryMenuOptions(what, templateMessage, markedName));
}

void ChordDB::AddGroupSubmenu(UIPopUp* menu, const char* groupPath, int32 what, const PMessage* templateMessage,
    const char* markedName)
{
    AddLibraryGroupItems(*this, menu, groupPath, LibraryMenuOptions(what, templateMessage, markedName));
}

void ChordDB::AddScaleGroupSubmenu(UIPopUp* menu, const char* groupPath, const PMessage* templateMessage,
    const char* markedName, const Scale* scale, int32 root, bool showAll)
{
    LibraryMenuOptions options(0, templateMessage, markedName);
    options.showAll = showAll;
    // Every type fits without a scale.
    options.fits = [scale, root](const Record2* record) {
        if (scale == nullptr)
            return true;
        // The test works on a copy, so the stored type keeps its own root. The root is folded to a
        // pitch class first: 62 places the type on 2.
        BasicChord placed(*static_cast<const BasicChord*>(record->object));
        placed.SetRoot(PitchClassOf(root));
        return scale->ContainsAllChordNotes(&placed);
    };
    AddLibraryGroupItems(*this, menu, groupPath, options);
}
