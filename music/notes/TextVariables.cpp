// TextVariables: setting, looking up and expanding placeholders.
#include "music/notes/TextVariables.h"

#include <cstring>
#include <string>

// Placeholder names and their values sit in two parallel arrays, and a name's index here is also
// its value's index, so both must grow together. Names match byte for byte, case included. The
// length is passed in because Expand looks up names inside a longer text, where no terminator
// follows them.
int32 TextVariables::indexOf(const char* name, int32 length) const
{
    for (int32 i = 0; i < names.Count(); ++i) {
        const PString& candidate = names[i];
        if (candidate.Length() == length && std::memcmp(candidate.String(), name, size_t(length)) == 0)
            return i;
    }
    return -1;
}

void TextVariables::Set(const char* name, const char* value)
{
    if (name == nullptr)
        name = "";
    const int32 index = indexOf(name, int32(std::strlen(name)));
    if (index >= 0) {
        values[index].SetTo(value);
        return;
    }
    names.Insert(PString(name), -1);
    values.Insert(PString(value), -1);
}

const char* TextVariables::Get(const char* name) const
{
    if (name == nullptr)
        name = "";
    const int32 index = indexOf(name, int32(std::strlen(name)));
    return index >= 0 ? values[index].String() : nullptr;
}

void TextVariables::Expand(const char* text, PString& out) const
{
    std::string expanded;
    if (text == nullptr) {
        out = "";
        return;
    }
    const size_t length = std::strlen(text);
    expanded.reserve(length * 2);
    // The first '}' at or after the walk's position; every '{' before it closes there.
    const char* close = std::strchr(text, '}');
    // Inserted values are not scanned again, and an unknown name stays as written. In "{a{b}" the
    // name "a{b" is tried first; if unknown, its brace is copied and "b" gets its own try.
    for (size_t i = 0; i < length; ++i) {
        if (close != nullptr && close < text + i)
            close = std::strchr(text + i, '}');
        if (text[i] == '{' && close != nullptr) {
            const char* name = text + i + 1;
            const int32 index = indexOf(name, int32(close - name));
            if (index >= 0) {
                expanded += values[index].String();
                // Moves to the closing brace, which the loop's increment then steps over.
                i = size_t(close - text);
                continue;
            }
        }
        expanded += text[i];
    }
    out = PString(expanded);
}

TextVariables& GlobalTextVariables()
{
    // Each thread has its own table, so a variable set on one is not seen on another.
    thread_local TextVariables table;
    return table;
}
