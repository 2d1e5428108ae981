// RecordChainTable: growing, erasing and emptying the table.
#include "music/databases/RecordChainTable.h"

void RecordChainTable::Erase(const Chain* chain)
{
    size_t hole = size_t(chain - fChains.get());
    // The entries after the hole up to the next empty place move back into it unless their
    // home lies cyclically after the hole and at or before where they are.
    for (size_t next = (hole + 1) & fMask; fTags[next] != 0; next = (next + 1) & fMask) {
        const size_t home = fTags[next] & fMask;
        const bool staysPut = hole <= next ? (hole < home && home <= next) : (hole < home || home <= next);
        if (staysPut)
            continue;
        fTags[hole] = fTags[next];
        fChains[hole] = fChains[next];
        hole = next;
    }
    fTags[hole] = 0;
    if (--fCount == 0)
        Clear();
}

void RecordChainTable::Reserve(size_t count)
{
    size_t places = fTags == nullptr ? kFirstPlaces : PlaceCount();
    while (count * 4 > places * 3)
        places *= 2;
    if (places > PlaceCount())
        resize(places);
}

void RecordChainTable::Clear()
{
    fTags.reset();
    fChains.reset();
    fMask = 0;
    fCount = 0;
}

void RecordChainTable::resize(size_t places)
{
    std::unique_ptr<uint32[]> oldTags = std::exchange(fTags, std::make_unique<uint32[]>(places));
    // Chains are written before they are read: they need no clearing.
    std::unique_ptr<Chain[]> oldChains = std::exchange(fChains, std::unique_ptr<Chain[]>(new Chain[places]));
    const size_t oldPlaces = oldTags == nullptr ? 0 : fMask + 1;
    fMask = places - 1;
    for (size_t old = 0; old < oldPlaces; ++old) {
        if (oldTags[old] == 0)
            continue;
        size_t place = oldTags[old] & fMask;
        while (fTags[place] != 0)
            place = (place + 1) & fMask;
        fTags[place] = oldTags[old];
        fChains[place] = oldChains[old];
    }
}
