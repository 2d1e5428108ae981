// ExpressionText: text with template and literal bytes.
#include "core/ExpressionText.h"

void ExpressionText::Clear()
{
    fText.clear();
    fLiteral.clear();
}

void ExpressionText::Truncate(size_t length)
{
    // Only ever shortens; resize with a greater length would pad the text with zero bytes.
    if (length >= fText.size())
        return;
    fText.resize(length);
    if (!fLiteral.empty())
        fLiteral.resize(length);
}

// Call it after the new bytes are in fText, with start as the length before them. The first
// literal creates the flags: "ab" followed by a literal "xy" gets 0, 0 from assign and 1, 1 from
// resize.
void ExpressionText::markLiteralsFrom(size_t start)
{
    if (fLiteral.empty())
        fLiteral.assign(start, 0);
    fLiteral.resize(fText.size(), 1);
}

void ExpressionText::Append(char byte, bool literal)
{
    fText.push_back(byte);
    if (literal)
        markLiteralsFrom(fText.size() - 1);
    else if (!fLiteral.empty())
        fLiteral.push_back(0);
}

void ExpressionText::AppendTemplate(std::string_view text)
{
    fText.append(text);
    if (!fLiteral.empty())
        fLiteral.resize(fText.size(), 0);
}

void ExpressionText::AppendLiteral(std::string_view text)
{
    const size_t start = fText.size();
    fText.append(text);
    // An empty literal must not create flags, or HasLiterals would be true for a text without a
    // literal byte.
    if (!text.empty())
        markLiteralsFrom(start);
}

void ExpressionText::AppendRange(const ExpressionText& other, size_t start, size_t end)
{
    if (end > other.Length())
        end = other.Length();
    if (start >= end)
        return;
    const size_t oldSize = fText.size();
    fText.append(other.fText, start, end - start);
    if (other.fLiteral.empty()) {
        if (!fLiteral.empty())
            fLiteral.resize(fText.size(), 0);
        return;
    }
    // The earlier bytes had no flags yet. They get theirs by the old size, as fText has already
    // grown, so that the copied flags line up with their bytes.
    if (fLiteral.empty())
        fLiteral.assign(oldSize, 0);
    fLiteral.insert(fLiteral.end(), other.fLiteral.begin() + std::ptrdiff_t(start),
        other.fLiteral.begin() + std::ptrdiff_t(end));
}

size_t ExpressionText::FindSyntax(char byte, size_t from) const
{
    for (size_t i = fText.find(byte, from); i != std::string::npos; i = fText.find(byte, i + 1)) {
        if (!IsLiteral(i))
            return i;
    }
    return kNone;
}

void ExpressionText::ReplaceSyntax(char from, char to)
{
    for (size_t i = FindSyntax(from); i != kNone; i = FindSyntax(from, i + 1))
        fText[i] = to;
}

std::vector<size_t> ExpressionText::NextSyntaxTable(char byte) const
{
    std::vector<size_t> next(fText.size() + 1, kNone);
    // Filled from the back, each entry taking over its successor's answer: '(' in "a(b" gives 1,
    // 1, kNone, kNone. The extra last entry lets evaluateGroups look up i + 1 even when a
    // parenthesis is the last byte.
    for (size_t i = fText.size(); i-- > 0;)
        next[i] = Syntax(i) == byte ? i : next[i + 1];
    return next;
}
