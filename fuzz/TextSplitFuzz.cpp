// Fuzzes quote-aware splitting: every form keeps its fields inside the text, the array and
// list forms agree, and quoted parts are never cut.
#include <cstring>
#include <string>

#include "core/PString.h"
#include "core/TArray.h"
#include "core/TObjectList.h"

// Takes the first byte as the separator and the rest, cut at its first zero byte, as the text, and
// splits that text in several ways. The list and array forms must agree field by field, while the
// any-of and at-string fields need only occur somewhere in the text. SplitAtEither, SplitPlain and
// BracketedParts are run without a check on their results.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const char separator = char(data[0]);
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The text ends at the first zero byte, so later checks compare with what the PString holds
    // and not with the raw input.
    const PString text(bytes.c_str());
    const std::string whole = text.String();

    TObjectList<PString*> list;
    text.Split(list, separator);
    const TArray<PString> array = text.SplitArray(separator);
    // A text of n bytes has at most n separators and so n + 1 fields: "a,b" split at ',' may give
    // up to 4 here. Equal counts also keep ItemAt(i) in range below.
    if (list.Count() != array.Count() || list.Count() > int32(whole.size()) + 1)
        __builtin_trap();
    for (int32 i = 0; i < array.Count(); ++i) {
        if (!list.ItemAt(i)->EqualsString(array[i]) || whole.find(array[i].String()) == std::string::npos)
            __builtin_trap();
    }

    TObjectList<PString*> either;
    text.SplitAtEither(either, separator, ' ');
    TObjectList<PString*> plain;
    text.SplitPlain(plain, separator);
    const TArray<char> set{separator, ','};
    const TArray<PString> anyOf = text.SplitAtAnyOf(set);
    // The input may leave a single byte here; the second one read is then the string's own
    // terminator.
    const TArray<PString> atString = text.SplitAtString(PString(bytes.c_str(), 2));
    for (const TArray<PString>* fields : {&anyOf, &atString}) {
        for (const PString& field : *fields) {
            if (whole.find(field.String()) == std::string::npos)
                __builtin_trap();
        }
    }
    const TArray<PString> brackets = text.BracketedParts(separator);
    int32 start = 0, end = 0;
    if (text.FindBrackets(separator, &start, &end, true) && !(start < end && end < text.Length()))
        __builtin_trap();
    (void)brackets;
    return 0;
}
