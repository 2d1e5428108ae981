// TextTemplate: placeholder expansion with literal values, depth and size limits.
#include "files/TextTemplate.h"

#include <string_view>

#include "core/ExpressionEvaluator.h"

namespace {

// Appends as much of the value as the size limit leaves room for; false when cut.
bool appendLimited(ExpressionText& result, std::string_view value, bool literal, size_t limit)
{
    const size_t room = limit > result.Length() ? limit - result.Length() : 0;
    const bool fits = value.size() <= room;
    if (!fits)
        value = value.substr(0, room);
    if (literal)
        result.AppendLiteral(value);
    else
        result.AppendTemplate(value);
    return fits;
}

PString toPString(const ExpressionText& text, const LiteralRunFilter& literalFilter)
{
    if (!literalFilter || !text.HasLiterals())
        return PString(text.Text().data(), int32(text.Length()));
    std::string joined;
    size_t i = 0;
    while (i < text.Length()) {
        size_t end = i;
        const bool literal = text.IsLiteral(i);
        while (end < text.Length() && text.IsLiteral(end) == literal)
            ++end;
        if (literal) {
            const PString filtered = literalFilter(PString(text.Text().data() + i, int32(end - i)));
            joined.append(filtered.String());
        } else {
            joined.append(text.Text(), i, end - i);
        }
        i = end;
    }
    return PString(joined.data(), int32(joined.size()));
}

} // namespace

void TextTemplate::SetValue(const char* name, const char* value, bool literal)
{
    const TemplateValue newValue{PString(value), literal};
    for (NamedValue& pair : fValues) {
        if (pair.name.Equals(name)) {
            pair.value = newValue;
            return;
        }
    }
    fValues.push_back(NamedValue{PString(name), newValue});
}

const TemplateValue* TextTemplate::FindValue(const char* name) const
{
    for (const NamedValue& pair : fValues) {
        if (pair.name.Equals(name))
            return &pair.value;
    }
    return nullptr;
}

const char* TextTemplate::GetValue(const char* name) const
{
    const TemplateValue* value = FindValue(name);
    return value != nullptr ? value->text.String() : nullptr;
}

TemplateValue TextTemplate::resolve(const PString& name, const TemplateResolver& resolver, bool quoting) const
{
    if (resolver)
        return resolver(name);
    if (const TemplateValue* stored = FindValue(name.String()))
        return *stored;
    return TemplateValue::Template(quoting ? "\"\"" : "");
}

bool TextTemplate::expandOnce(const ExpressionText& text, ExpressionText& result, const TemplateResolver& resolver,
    bool quoting) const
{
    result.Clear();
    const std::vector<size_t> nextClose = text.NextSyntaxTable('}');
    // Literal bytes counted up to each index: a placeholder's name must be the template's own.
    std::vector<size_t> literalsBefore(text.Length() + 1, 0);
    for (size_t i = 0; i < text.Length(); ++i)
        literalsBefore[i + 1] = literalsBefore[i] + (text.IsLiteral(i) ? 1 : 0);

    size_t i = 0;
    while (i < text.Length()) {
        if (text.Syntax(i) == '{') {
            const size_t close = nextClose[i + 1];
            if (close == ExpressionText::kNone) {
                if (!appendLimited(result, quoting ? " " : "{", false, kMaxExpandedLength))
                    return false;
                ++i;
                continue;
            }
            if (literalsBefore[close] == literalsBefore[i + 1]) {
                const PString name(text.Text().data() + i + 1, int32(close - i - 1));
                const TemplateValue value = resolve(name, resolver, quoting);
                if (!appendLimited(result, value.text.String(), value.literal, kMaxExpandedLength))
                    return false;
                i = close + 1;
                continue;
            }
        }
        // The run up to the next '{' goes over whole.
        size_t next = text.FindSyntax('{', i + 1);
        if (next == ExpressionText::kNone)
            next = text.Length();
        const size_t room = kMaxExpandedLength > result.Length() ? kMaxExpandedLength - result.Length() : 0;
        result.AppendRange(text, i, next - i > room ? i + room : next);
        if (next - i > room)
            return false;
        i = next;
    }
    return true;
}

void TextTemplate::ExpandText(const ExpressionText& text, ExpressionText& result, const TemplateResolver& resolver,
    bool quoting, int32 depth) const
{
    const bool complete = expandOnce(text, result, resolver, quoting);
    if (result.FindSyntax('{') != ExpressionText::kNone) {
        if (complete && depth < kMaxDepth) {
            const ExpressionText again = result;
            ExpandText(again, result, resolver, quoting, depth + 1);
        } else {
            result.ReplaceSyntax('{', '!');
        }
    }
    if (!result.IsEmpty()) {
        const ExpressionText expanded = result;
        EvaluateExpressionText(expanded, result, quoting);
    }
}

void TextTemplate::Expand(const char* text, PString* result, const TemplateResolver& resolver, bool quoting,
    int32 depth) const
{
    ExpressionText expanded;
    ExpandText(ExpressionText(text != nullptr ? text : ""), expanded, resolver, quoting, depth);
    if (result != nullptr)
        *result = toPString(expanded, {});
}

PString TextTemplate::ExpandWith(const char* text, const TemplateResolver& resolver,
    const LiteralRunFilter& literalFilter) const
{
    ExpressionText expanded;
    ExpandText(ExpressionText(text != nullptr ? text : ""), expanded, resolver, false, 0);
    return toPString(expanded, literalFilter);
}
