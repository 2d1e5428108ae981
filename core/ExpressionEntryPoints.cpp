// The evaluator's entry points over plain texts and caller buffers, and its character tests.
#include <cstring>

#include "core/BoundedCopy.h"
#include "core/ExpressionEvaluator.h"

namespace {

ExpressionText fromCString(const char* text)
{
    // A string_view must not be built from a null pointer, so null becomes an empty text, which
    // evaluates to an empty result.
    return ExpressionText(text != nullptr ? std::string_view(text) : std::string_view());
}

} // namespace

void EvaluateExpressions(const PString& text, PString* result, bool quoting)
{
    ExpressionText out;
    // The input is copied into an ExpressionText and the result built apart from it, so text and
    // result may be the same object.
    EvaluateExpressionText(ExpressionText(text.String()), out, quoting);
    if (result != nullptr)
        result->SetChars(out.Text().data(), int32(out.Length()));
}

bool EvaluateComparison(const PString& text, PString* result, bool /*quoting*/)
{
    ExpressionText out;
    const bool evaluated = EvaluateComparisonText(ExpressionText(text.String()), out);
    // Set on false too: the result is then a copy of the text, or empty when the operator had no
    // answer for its operands.
    if (result != nullptr)
        result->SetChars(out.Text().data(), int32(out.Length()));
    return evaluated;
}

char* EvaluateTemplateExpression(const char* text, char* out, int32 outSize, bool filterMode)
{
    ExpressionText result;
    // The input is copied before out is written, which is what lets both be one buffer.
    const size_t open = EvaluateExpressionText(fromCString(text), result, filterMode);
    CopyBounded(out, outSize, result.Text().data(), result.Length());
    if (open == ExpressionText::kNone || out == nullptr || open >= size_t(outSize - 1))
        return nullptr;
    return out + open;
}

bool EvaluateTemplateComparison(const char* text, char* out, int32 outSize, bool /*filterMode*/)
{
    ExpressionText result;
    const bool evaluated = EvaluateComparisonText(fromCString(text), result);
    CopyBounded(out, outSize, result.Text().data(), result.Length());
    return evaluated;
}

int ExpressionCharClass(char byte)
{
    if (byte >= '0' && byte <= '9')
        return 1;
    if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || byte == '_')
        return 2;
    // strchr also finds the terminating zero, so byte 0 is ruled out first. The evaluator passes 0
    // for each literal byte, and without this test a literal would end the left operand as if it
    // were an operator.
    if (byte != 0 && std::strchr("!$&<=>|", byte) != nullptr)
        return 3;
    return 0;
}

bool IsIdentifier(const char* start, const char* end)
{
    // end is exclusive. The first byte must be of class 2, so "_a1" is a name and "3d" is not.
    if (start == nullptr || start >= end || ExpressionCharClass(*start) != 2)
        return false;
    for (++start; start < end; ++start) {
        if (ExpressionCharClass(*start) != 1 && ExpressionCharClass(*start) != 2)
            return false;
    }
    return true;
}

bool IsSignedNumber(const char* start, const char* end)
{
    if (start == nullptr || start >= end)
        return false;
    if (*start == '+' || *start == '-')
        ++start;
    // A sign on its own stops here; the loop below would find nothing to reject and accept it.
    if (start >= end)
        return false;
    for (; start < end; ++start) {
        if (*start < '0' || *start > '9')
            return false;
    }
    return true;
}

const char* FindIgnoringCase(const char* text, const char* pattern)
{
    if (text == nullptr || pattern == nullptr)
        return nullptr;
    const size_t textLength = std::strlen(text);
    const size_t patternLength = std::strlen(pattern);
    if (patternLength > textLength)
        return nullptr;
    // The last start tried leaves just enough bytes for the pattern: "no" in "Piano" is tried at 0
    // to 3 and found at 3. An empty pattern compares zero bytes and matches at 0.
    for (size_t start = 0; start + patternLength <= textLength; ++start) {
        if (StrNCaseCmp(text + start, pattern, int32(patternLength)) == 0)
            return text + start;
    }
    return nullptr;
}
