// ExpressionText: the text the expression evaluator and text templates work on. Every byte
// knows whether it is the template's own or part of a literal value from outside (a file
// name, a tag value): literal bytes are copied as they stand and never read as a
// placeholder, parenthesis, quote or operator.
// Not locked: a value used by one thread at a time.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Types.h"

class ExpressionText {
public:
    static constexpr size_t kNone = std::string::npos;

    ExpressionText() = default;
    // A text that is all the template's own.
    explicit ExpressionText(std::string_view text) : fText(text) {}

    size_t Length() const { return fText.size(); }
    bool IsEmpty() const { return fText.empty(); }
    const std::string& Text() const { return fText; }
    char At(size_t index) const { return fText[index]; }
    bool IsLiteral(size_t index) const { return !fLiteral.empty() && fLiteral[index] != 0; }
    bool HasLiterals() const { return !fLiteral.empty(); }
    // The byte at the index when it is the template's own; 0 for a literal byte, so a
    // literal never matches a syntax character.
    char Syntax(size_t index) const { return IsLiteral(index) ? 0 : fText[index]; }

    void Clear();
    void Truncate(size_t length);
    void Append(char byte, bool literal);
    void AppendTemplate(std::string_view text);
    void AppendLiteral(std::string_view text);
    // The bytes from start up to end of the other text, each keeping its kind.
    void AppendRange(const ExpressionText& other, size_t start, size_t end);
    void Append(const ExpressionText& other) { AppendRange(other, 0, other.Length()); }

    // The first template byte equal to the byte at or after the index; kNone when none.
    size_t FindSyntax(char byte, size_t from = 0) const;
    // Replaces every template byte equal to from by to.
    void ReplaceSyntax(char from, char to);

    // For each index, the first template byte equal to the byte at or after it (kNone when
    // none), one entry past the end included: repeated searches stay linear.
    std::vector<size_t> NextSyntaxTable(char byte) const;

private:
    void markLiteralsFrom(size_t start);

    std::string fText;
    // Empty while no byte is literal; else one flag (0 or 1) per byte.
    std::vector<uint8> fLiteral;
};
