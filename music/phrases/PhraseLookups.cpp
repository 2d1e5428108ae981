// The process-wide pointers to the variation and phrase libraries.
#include "music/phrases/PhraseLookups.h"

#include <atomic>

namespace {

// The pointers are atomic but own nothing: installing another library does not delete the previous
// one, whose lifetime is up to the installer.
std::atomic<VariationLookup*> sVariations{nullptr};
std::atomic<PhraseLookup*> sPhrases{nullptr};

} // namespace

void VariationLookup::SetEngine(VariationLookup* lookup)
{
    sVariations.store(lookup);
}

VariationLookup* VariationLookup::Engine()
{
    return sVariations.load();
}

void PhraseLookup::SetEngine(PhraseLookup* lookup)
{
    sPhrases.store(lookup);
}

PhraseLookup* PhraseLookup::Engine()
{
    return sPhrases.load();
}

PhraseController* FindVariationDefinition(const char* name)
{
    // Read once into a local, so the null test and the call use the same library.
    VariationLookup* lookup = VariationLookup::Engine();
    PhraseController* definition = nullptr;
    if (lookup == nullptr || lookup->FindByName(name, &definition) != P_OK)
        return nullptr;
    return definition;
}

status_t LoadLibraryPhrase(const char* name, const char* group, PhraseDef* out)
{
    PhraseLookup* lookup = PhraseLookup::Engine();
    // The out definition is not touched when no library is installed.
    return lookup != nullptr ? lookup->LoadPhrase(name, group, out) : P_ERROR;
}
