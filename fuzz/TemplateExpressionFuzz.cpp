// Fuzzes the comparison evaluator in both modes and TextTemplate with a resolver: caller
// buffers are never overrun, both entry points agree, results stay bounded, and a literal
// value comes back exactly as it went in.
#include <cstring>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "core/ExpressionEvaluator.h"
#include "files/TextTemplate.h"

namespace {

// Keeps the filter-mode passes (quadratic in nested groups) quick.
constexpr size_t kMaxInput = 4096;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > kMaxInput)
        return 0;
    const uint8_t flags = data[0];
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const char* cText = text.c_str();
    const size_t cLength = std::strlen(cText);

    for (const bool filterMode : {false, true}) {
        PString viaPString;
        EvaluateExpressions(PString(cText), &viaPString, filterMode);
        std::vector<char> whole(size_t(viaPString.Length()) + 64);
        char* open = EvaluateTemplateExpression(cText, whole.data(), int32(whole.size()), filterMode);
        FuzzCheck(std::strcmp(whole.data(), viaPString.String()) == 0);
        FuzzCheck(open == nullptr || (!filterMode && *open == '('));

        // An exact-size heap buffer lets the address sanitizer see any overrun.
        const int32 small = int32(flags % 16) + 1;
        std::vector<char> tight(size_t(small), 0);
        EvaluateTemplateExpression(cText, tight.data(), small, filterMode);
        FuzzCheck(std::strlen(tight.data()) < size_t(small));
        EvaluateTemplateComparison(cText, tight.data(), small, filterMode);
        FuzzCheck(std::strlen(tight.data()) < size_t(small));
    }
    PString comparison;
    EvaluateComparison(PString(cText), &comparison, false);
    FuzzCheck(size_t(comparison.Length()) <= cLength + 1);

    // Names resolve to the input's tail: literal, or (with flag 0x40) as a template when the
    // name's length is even, which lets expansions grow to their limits.
    const TextTemplate expander;
    const bool templates = (flags & 0x40) != 0;
    const TemplateResolver resolver = [&](const PString& name) {
        const PString value(cText + (size_t(name.Length()) < cLength ? size_t(name.Length()) : cLength));
        return templates && name.Length() % 2 == 0 ? TemplateValue::Template(value) : TemplateValue::Literal(value);
    };
    const PString expanded = expander.ExpandWith(cText, resolver);
    FuzzCheck(size_t(expanded.Length()) <= TextTemplate::kMaxExpandedLength + std::strlen(kNoClosingParenthesisError));
    PString quoted;
    expander.Expand(cText, &quoted, resolver, (flags & 0x80) != 0, 0);
    FuzzCheck(size_t(quoted.Length()) <= TextTemplate::kMaxExpandedLength + std::strlen(kNoClosingParenthesisError));

    const PString literal = expander.ExpandWith("{x}", [&](const PString&) { return TemplateValue::Literal(cText); });
    FuzzCheck(literal.Equals(cText));
    return 0;
}
