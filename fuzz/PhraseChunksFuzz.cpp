// Fuzzes the readers of the phrase chunks, which composition files bring from anywhere: the
// first byte picks 'ctrl' (into an empty controller or one a definition set up), 'PDef' or
// 'phrs'; the rest is the chunk. Libraries that know a few variations, one generator and a few
// rhythm generators stand in for the engine's. Whatever a reader accepts is written, read into
// a fresh object and written again to the same bytes (a ghost's once they have settled: a read
// ghost no longer writes its definition's history); a controller never gains slots by
// reading, a generated definition always has its generator, and copies of what was read are
// made and dropped.
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "FuzzCheck.h"
#include "core/PBuffer.h"
#include "core/TObjectList.h"
#include "music/generators/bodies/GeneratorTemplates.h"
#include "music/phrases/PhraseController.h"
#include "music/phrases/PhraseDef.h"
#include "music/phrases/PhraseInstance.h"
#include "music/phrases/PhraseLookups.h"

namespace {

void addSlot(PhraseController& controller, const char* key, uint32 flags, int32 kind)
{
    PhraseController::Param* slot = controller.AddParam(-1);
    slot->key = key;
    slot->flags = flags;
    slot->controlKind = kind;
    slot->displayFlags = 0x39;
}

// A generator with a fixed slot (kind 19), an automated one (kind 32) and "lastnote", whose
// third value is never 0 once read (older chunks' 0 is converted).
void defineGenerator(PhraseController& controller, const char* name)
{
    controller.name = name;
    addSlot(controller, "fixed", 1, 19);
    addSlot(controller, "automated", 0, 32);
    addSlot(controller, "lastnote", 1, 0);
    controller.params[2].value3 = 2;
}

class Variations : public VariationLookup {
public:
    Variations()
    {
        for (const char* name : {"Swing", "Transpose", "Probabilistic Rhythm"}) {
            auto* definition = new PhraseController;
            defineGenerator(*definition, name);
            definitions.Add(definition);
        }
    }
    status_t FindByName(const char* name, PhraseController** out) override
    {
        for (PhraseController* definition : definitions) {
            if (definition->name.Equals(name)) {
                *out = definition;
                return P_OK;
            }
        }
        return P_ERROR;
    }
    TObjectList<PhraseController*> definitions;
};

class Phrases : public PhraseLookup {
public:
    status_t LoadPhrase(const char* name, const char* group, PhraseDef* out) override
    {
        if (!PString(group).Equals(PhraseDef::kGeneratorGroup)
            || !(PString(name).Equals("Chords") || PString(name).Equals("Motive Generator")))
            return P_ERROR;
        if (out != nullptr) {
            PhraseDef record;
            record.name = name;
            record.group = group;
            record.flags = PhraseDefFlags::Generator;
            record.generator = std::make_unique<PhraseController>();
            defineGenerator(*record.generator, name);
            out->Assign(record);
        }
        return P_OK;
    }
};

constexpr std::array<GeneratorDefinition, 2> kRhythmGenerators = {
    [](PhraseDef* d) { defineGenerator(*d->generator, "Simple Divisions"); },
    [](PhraseDef* d) { defineGenerator(*d->generator, "Retro Rhythm"); },
};

void installLibraries()
{
    static Variations variations;
    static Phrases phrases;
    static const bool installed = [] {
        VariationLookup::SetEngine(&variations);
        PhraseLookup::SetEngine(&phrases);
        BuildGeneratorTemplates(kRhythmGenerators);
        return true;
    }();
    (void)installed;
}

std::vector<uint8> bytesOf(const PBuffer& buffer)
{
    return std::vector<uint8>(buffer.Data(), buffer.Data() + buffer.Position());
}

// Reads the bytes, which must read whole, into an object made by make and writes it again.
template <typename Object>
std::vector<uint8> rewritten(const std::vector<uint8>& bytes, const std::function<std::unique_ptr<Object>()>& make)
{
    std::unique_ptr<Object> object = make();
    PBuffer view;
    view.SetView(bytes.data(), int32(bytes.size()));
    FuzzCheck(object->Read(view) == P_OK);
    FuzzCheck(view.Position() == int32(bytes.size()));
    PBuffer written;
    object->Write(written);
    return bytesOf(written);
}

// Reads an object made by make from the bytes; an accepted one is written, read back whole
// into a fresh one and written again to the same bytes, then handed to check. Where
// settlesLater says so, the bytes may change once and must then stay.
template <typename Object>
void checkRoundTrip(const uint8_t* data, size_t size, const std::function<std::unique_ptr<Object>()>& make,
    const std::function<void(Object&)>& check, const std::function<bool(const Object&)>& settlesLater = nullptr)
{
    std::unique_ptr<Object> read = make();
    PBuffer buffer;
    buffer.SetView(data, int32(size));
    if (read->Read(buffer) != P_OK)
        return;
    PBuffer written;
    read->Write(written);
    const std::vector<uint8> first = bytesOf(written);
    const std::vector<uint8> second = rewritten(first, make);
    if (settlesLater && settlesLater(*read))
        FuzzCheck(rewritten(second, make) == second);
    else
        FuzzCheck(second == first);
    check(*read);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    installLibraries();
    const uint8 selector = data[0];
    ++data;
    --size;
    switch (selector % 3) {
    case 0: {
        const bool defined = (selector & 0x4) != 0;
        checkRoundTrip<PhraseController>(
            data, size,
            [defined] {
                auto controller = std::make_unique<PhraseController>();
                if (defined)
                    defineGenerator(*controller, "Probabilistic Rhythm");
                return controller;
            },
            [defined](PhraseController& controller) {
                FuzzCheck(controller.CountParams() == (defined ? 3 : 0));
                const PhraseController copy(controller);
                PhraseController assigned;
                assigned = copy;
                FuzzCheck(assigned.CountParams() == controller.CountParams());
                controller.GetParamValue(1, 1000);
                controller.Reseed();
            });
        break;
    }
    case 1:
        checkRoundTrip<PhraseDef>(
            data, size, [] { return std::make_unique<PhraseDef>(); },
            [](PhraseDef& definition) {
                FuzzCheck(!definition.IsGenerator() || definition.generator != nullptr);
                PhraseDef copy;
                copy.Assign(definition);
                definition.BuildVelocityCurve(true, nullptr, 0);
                definition.ToNoteList();
                PhraseInstance placed(&definition);
                placed.GetLength();
            });
        break;
    default:
        checkRoundTrip<PhraseInstance>(
            data, size, [] { return std::make_unique<PhraseInstance>(nullptr); },
            [](PhraseInstance& instance) {
                const PhraseInstance copy(instance, true);
                PhraseInstance assigned(nullptr);
                assigned = copy;
                instance.UpdateNoteExtent();
                instance.GetCachedLength();
                PString line;
                instance.Dump(line);
            },
            // A ghost writes the history of its own generated definition, but one read back has
            // an empty definition (a ghost stores none) and so writes no history.
            [](const PhraseInstance& instance) { return instance.ghostOf != nullptr || instance.ghostOfId != 0; });
        break;
    }
    return 0;
}
