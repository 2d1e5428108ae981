// TextTemplate: display texts written by the user as templates. "{name}" placeholders are
// replaced by values from a resolver (or from the stored values), again while the result
// holds placeholders, and then parenthesised comparisons become "1" or "0"
// (core/ExpressionEvaluator.h).
//
// A value handed back as literal (a file name, a tag value, anything read from outside) is
// copied as it stands: never expanded again and never read as a placeholder, parenthesis,
// quote or operator; inside a comparison of the template's own text it is one operand.
// Values handed back as templates are expanded again, at most kMaxDepth levels deep, and an
// expansion stops growing at kMaxExpandedLength bytes; what braces are left then become '!'.
// Not locked: one template object is used by one thread at a time.
#pragma once

#include <functional>
#include <vector>

#include "core/ExpressionText.h"
#include "core/PString.h"
#include "core/Types.h"

struct TemplateValue {
    PString text;
    bool literal = false;

    static TemplateValue Literal(const PString& text) { return {text, true}; }
    static TemplateValue Template(const PString& text) { return {text, false}; }
};

// Receives a placeholder's name (the text between the braces).
using TemplateResolver = std::function<TemplateValue(const PString& name)>;
// Rewrites a run of literal bytes of the finished text (for instance escaping it for rich
// text, while the template's own markup stays).
using LiteralRunFilter = std::function<PString(const PString& run)>;

class TextTemplate {
public:
    static constexpr int32 kMaxDepth = 11;
    static constexpr size_t kMaxExpandedLength = 64 * 1024;

    TextTemplate() = default;

    // The stored values, consulted when an expansion gets no resolver.
    void Clear() { fValues.clear(); }
    void SetValue(const char* name, const char* value, bool literal = false);
    // The value text, or null.
    const char* GetValue(const char* name) const;
    // The stored value whose name equals the text exactly, or null.
    const TemplateValue* FindValue(const char* name) const;

    // Expand with the quoting flag off at depth 0; literal runs pass through the filter
    // when one is given.
    PString ExpandWith(const char* text, const TemplateResolver& resolver,
        const LiteralRunFilter& literalFilter = {}) const;
    // With the quoting flag a missing stored value gives "\"\"", a '{' without '}' a space,
    // and comparisons are reduced in filter mode.
    void Expand(const char* text, PString* result, const TemplateResolver& resolver, bool quoting,
        int32 depth) const;
    // The same on a text that may already hold literal bytes; the result keeps them marked.
    void ExpandText(const ExpressionText& text, ExpressionText& result, const TemplateResolver& resolver,
        bool quoting, int32 depth) const;

private:
    struct NamedValue {
        PString name;
        TemplateValue value;
    };

    // One reading of the text; false when the result reached kMaxExpandedLength.
    bool expandOnce(const ExpressionText& text, ExpressionText& result, const TemplateResolver& resolver,
        bool quoting) const;
    TemplateValue resolve(const PString& name, const TemplateResolver& resolver, bool quoting) const;

    std::vector<NamedValue> fValues;
};
