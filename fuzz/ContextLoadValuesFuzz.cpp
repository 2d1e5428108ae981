// Fuzzes loading bound preferences from a settings message read from a file: any bytes
// as a flattened message, a root context over it and a child whose bindings cover every
// kind the state holds. Values stay inside their variables, and what was loaded stores
// and loads again unchanged.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/Context.h"
#include "core/DataItem.h"
#include "core/PMessage.h"
#include "core/PString.h"
#include "core/PRect.h"

namespace {

struct Inner : PArchivable {
    int32 depth = 0;
    Inner() { BindInt32(&depth, 4, "depth", 0); }
};

class Prefs : public Context {
public:
    explicit Prefs(Context* parent) : Context(parent, "prefs", false, 50)
    {
        BindByte(&byte, 1, "byte", 1);
        BindUInt8(&unsignedByte, 1, "ubyte", 2);
        BindInt16(&shortValue, 2, "short", 3);
        BindInt32(&count, 4, "count", 4);
        BindInt32(columns, int32(sizeof(columns)), "columns", 0);
        BindInt64(&big, 8, "big", 5);
        BindFloat(&gain, "gain", 0.5f);
        BindString(&title, "title", "title");
        BindCharArray(folder, int32(sizeof(folder)), "folder", "folder");
        BindCString(&program, "program", "program");
        BindRect(frames, int32(sizeof(frames)), "frame", PRect(0, 0, 1, 1));
        BindObject(&inner, "inner");
        Int32Item("zoom", 1, true);
        StringItem("label", "label", true);
        LoadValues(*this);
    }
    ~Prefs() override { std::free(program); }

    // Loading again replaces the heap copy of the text.
    void Reload()
    {
        std::free(program);
        program = nullptr;
        LoadValues(*this);
    }

    bool SameAs(const Prefs& other) const
    {
        return byte == other.byte && unsignedByte == other.unsignedByte && shortValue == other.shortValue
            && count == other.count && std::memcmp(columns, other.columns, sizeof(columns)) == 0
            && big == other.big && std::memcmp(&gain, &other.gain, sizeof(gain)) == 0
            && title == other.title && std::strcmp(folder, other.folder) == 0
            && std::strcmp(program, other.program) == 0 && inner.depth == other.inner.depth;
    }

    int8 byte = 0;
    uint8 unsignedByte = 0;
    int16 shortValue = 0;
    int32 count = 0;
    int32 columns[3] = {};
    int64 big = 0;
    float gain = 0;
    PString title;
    char folder[8] = {};
    char* program = nullptr;
    PRect frames[2];
    Inner inner;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1 << 20))
        return 0;
    const std::vector<uint8> bytes(data, data + size);
    PMessage settings;
    if (settings.Unflatten(bytes.data(), int32(bytes.size()), false) != P_OK)
        return 0;
    auto* root = new Context(&settings, "app", false, 50);
    auto* prefs = new Prefs(root);
    if (std::memchr(prefs->folder, 0, sizeof(prefs->folder)) == nullptr || prefs->program == nullptr)
        __builtin_trap();

    // What was loaded is stored and comes back the same in a fresh tree.
    root->SaveState(&settings);
    PMessage saved(settings);
    auto* again = new Context(&saved, "app", false, 50);
    auto* reread = new Prefs(again);
    if (!prefs->SameAs(*reread))
        __builtin_trap();
    reread->Reload();
    if (!prefs->SameAs(*reread))
        __builtin_trap();
    again->ReleaseReference();
    root->ReleaseReference();
    return 0;
}
