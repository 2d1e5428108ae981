// The comparison evaluator: operands, operators, chains and innermost-first groups.
#include "core/ExpressionEvaluator.h"

#include <string_view>

namespace {

enum class Operator { kEqual, kNotEqual, kNotContains, kAtMost, kAtLeast, kOr, kAnd, kLess, kGreater, kContains };

struct OperatorText {
    const char* text;
    Operator kind;
};

// Longer forms first, so that "||" and "<=" are never read as "|" and "<".
constexpr OperatorText kOperators[] = {
    {"==", Operator::kEqual},
    {"!=", Operator::kNotEqual},
    {"!$", Operator::kNotContains},
    {"<>", Operator::kNotEqual},
    {"<=", Operator::kAtMost},
    {">=", Operator::kAtLeast},
    {"||", Operator::kOr},
    {"|", Operator::kOr},
    {"&&", Operator::kAnd},
    {"&", Operator::kAnd},
    {"<", Operator::kLess},
    {"=", Operator::kEqual},
    {">", Operator::kGreater},
    {"$", Operator::kContains},
};

bool isDigit(char byte)
{
    return byte >= '0' && byte <= '9';
}

bool isWordByte(char byte)
{
    return isDigit(byte) || (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || byte == '_';
}

bool isOperatorByte(char byte)
{
    return ExpressionCharClass(byte) == 3;
}

struct Operand {
    std::string text;
    bool quoted = false;
};

void skipSpaces(const ExpressionText& text, size_t& at)
{
    while (at < text.Length() && text.Syntax(at) == ' ')
        ++at;
}

bool readOperator(const ExpressionText& text, size_t& at, Operator& kind)
{
    for (const OperatorText& candidate : kOperators) {
        const std::string_view form(candidate.text);
        size_t i = 0;
        while (i < form.size() && at + i < text.Length() && text.Syntax(at + i) == form[i])
            ++i;
        if (i == form.size()) {
            at += i;
            kind = candidate.kind;
            return true;
        }
    }
    return false;
}

// A double-quoted operand at a template quote: its content up to the next template quote,
// which is consumed when present.
Operand readQuoted(const ExpressionText& text, size_t& at)
{
    const size_t start = ++at;
    while (at < text.Length() && text.Syntax(at) != '"')
        ++at;
    Operand operand{text.Text().substr(start, at - start), true};
    if (at < text.Length())
        ++at;
    return operand;
}

Operand readRightOperand(const ExpressionText& text, size_t& at)
{
    if (at < text.Length() && text.Syntax(at) == '"')
        return readQuoted(text, at);
    const size_t start = at;
    // A sign before a digit belongs to the number ("x>-3").
    const char sign = at < text.Length() ? text.Syntax(at) : 0;
    if ((sign == '+' || sign == '-') && at + 1 < text.Length() && isDigit(text.At(at + 1)))
        ++at;
    while (at < text.Length() && (text.IsLiteral(at) || isWordByte(text.At(at))))
        ++at;
    return Operand{text.Text().substr(start, at - start), false};
}

bool isNumber(const Operand& operand)
{
    const char* start = operand.text.data();
    return !operand.quoted && IsSignedNumber(start, start + operand.text.size());
}

int32 numberValue(const std::string& text)
{
    size_t i = 0;
    const bool negative = text[0] == '-';
    if (text[0] == '+' || text[0] == '-')
        ++i;
    int64 magnitude = 0;
    constexpr int64 kLimit = int64(INT32_MAX) + 1;
    for (; i < text.size() && magnitude <= kLimit; ++i)
        magnitude = magnitude * 10 + (text[i] - '0');
    if (negative)
        return magnitude >= kLimit ? INT32_MIN : int32(-magnitude);
    return magnitude >= kLimit ? INT32_MAX : int32(magnitude);
}

bool equalIgnoringCase(const std::string& a, const std::string& b)
{
    return StrCaseCmp(a.c_str(), b.c_str()) == 0;
}

bool containsIgnoringCase(const std::string& text, const std::string& pattern)
{
    return FindIgnoringCase(text.c_str(), pattern.c_str()) != nullptr;
}

// '1' or '0', or 0 when the operator has no result for these operands.
char compare(const Operand& left, Operator kind, const Operand& right)
{
    if (isNumber(left) && isNumber(right)) {
        const int32 a = numberValue(left.text);
        const int32 b = numberValue(right.text);
        switch (kind) {
        case Operator::kEqual: return a == b ? '1' : '0';
        case Operator::kNotEqual: return a != b ? '1' : '0';
        case Operator::kAtMost: return a <= b ? '1' : '0';
        case Operator::kAtLeast: return a >= b ? '1' : '0';
        case Operator::kLess: return a < b ? '1' : '0';
        case Operator::kGreater: return a > b ? '1' : '0';
        case Operator::kOr: return (a | b) != 0 ? '1' : '0';
        case Operator::kAnd: return (a & b) != 0 ? '1' : '0';
        case Operator::kContains:
        case Operator::kNotContains: return 0;
        }
        return 0;
    }
    switch (kind) {
    case Operator::kEqual: return equalIgnoringCase(left.text, right.text) ? '1' : '0';
    case Operator::kNotEqual: return equalIgnoringCase(left.text, right.text) ? '0' : '1';
    case Operator::kContains: return containsIgnoringCase(left.text, right.text) ? '1' : '0';
    case Operator::kNotContains: return containsIgnoringCase(left.text, right.text) ? '0' : '1';
    default: return 0;
    }
}

// One pass over the groups, innermost first (a group holding another is kept for a later
// pass); a group that never closes ends out with the error.
void evaluateGroups(const ExpressionText& text, ExpressionText& out)
{
    out.Clear();
    const std::vector<size_t> nextOpen = text.NextSyntaxTable('(');
    const std::vector<size_t> nextClose = text.NextSyntaxTable(')');
    size_t i = 0;
    while (i < text.Length()) {
        if (text.Syntax(i) != '(') {
            const size_t next = nextOpen[i] != ExpressionText::kNone ? nextOpen[i] : text.Length();
            out.AppendRange(text, i, next);
            i = next;
            continue;
        }
        const size_t close = nextClose[i + 1];
        if (close == ExpressionText::kNone) {
            out.AppendTemplate(kNoClosingParenthesisError);
            return;
        }
        if (nextOpen[i + 1] < close) {
            // An inner group comes first; this one is met in a later pass.
            out.Append('(', false);
            ++i;
            continue;
        }
        ExpressionText inner;
        inner.AppendRange(text, i + 1, close);
        ExpressionText result;
        if (EvaluateComparisonText(inner, result))
            out.Append(result);
        else
            out.AppendRange(text, i, close + 1);
        i = close + 1;
    }
}

} // namespace

bool EvaluateComparisonText(const ExpressionText& text, ExpressionText& out)
{
    // A chain goes on with the previous result as the first byte of its left operand.
    char previous = 0;
    size_t stageStart = 0;
    const auto notAComparison = [&]() {
        out.Clear();
        if (previous != 0)
            out.Append(previous, false);
        out.AppendRange(text, stageStart, text.Length());
        return false;
    };
    for (;;) {
        size_t at = stageStart;
        Operand left;
        if (previous == 0) {
            skipSpaces(text, at);
            if (at < text.Length() && text.Syntax(at) == '"')
                left = readQuoted(text, at);
        } else {
            left.text.push_back(previous);
        }
        if (!left.quoted) {
            const size_t start = at;
            while (at < text.Length() && !isOperatorByte(text.Syntax(at)))
                ++at;
            left.text.append(text.Text(), start, at - start);
        }
        if (at >= text.Length())
            return notAComparison();
        skipSpaces(text, at);
        Operator kind;
        if (!readOperator(text, at, kind))
            return notAComparison();
        skipSpaces(text, at);
        const Operand right = readRightOperand(text, at);
        const char result = compare(left, kind, right);
        if (result == 0) {
            out.Clear();
            return false;
        }
        skipSpaces(text, at);
        if (at >= text.Length()) {
            out.Clear();
            out.Append(result, false);
            return true;
        }
        previous = result;
        stageStart = at;
    }
}

namespace {

// Filter mode reduces groups until none is left. Repeating the innermost-first pass would
// cost a pass per nesting level; reducing each group at its ')' (its inner groups are
// reduced by then) gives the same text in one pass. A '(' that never closes ends the text
// with the error, after what came before it was reduced.
void reduceAllGroups(const ExpressionText& text, ExpressionText& out)
{
    out.Clear();
    std::vector<size_t> open;
    for (size_t i = 0; i < text.Length(); ++i) {
        const char syntax = text.Syntax(i);
        if (syntax == '(') {
            open.push_back(out.Length());
            out.Append('(', false);
        } else if (syntax == ')' && !open.empty()) {
            const size_t start = open.back();
            open.pop_back();
            ExpressionText inner;
            inner.AppendRange(out, start + 1, out.Length());
            ExpressionText result;
            out.Truncate(start);
            out.Append(EvaluateComparisonText(inner, result) ? result : inner);
        } else {
            out.Append(text.At(i), text.IsLiteral(i));
        }
    }
    if (!open.empty()) {
        out.Truncate(open.front());
        out.AppendTemplate(kNoClosingParenthesisError);
    }
}

} // namespace

size_t EvaluateExpressionText(const ExpressionText& text, ExpressionText& out, bool filterMode)
{
    if (!filterMode) {
        evaluateGroups(text, out);
        return out.FindSyntax('(');
    }
    ExpressionText work;
    if (text.IsEmpty() || text.Syntax(0) != '(') {
        work.AppendTemplate("(");
        work.Append(text);
        work.AppendTemplate(")");
    } else {
        work = text;
    }
    reduceAllGroups(work, out);
    work = out;
    EvaluateComparisonText(work, out);
    return ExpressionText::kNone;
}
