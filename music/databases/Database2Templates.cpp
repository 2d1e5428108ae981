// Database2: record templates ("{name}", "{group}", property keys, column texts) expanded
// for a record and evaluated as expressions.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/ExpressionEvaluator.h"
#include "music/databases/Database2.h"

namespace {

// Expands templates for a record by replacing each key in braces with its value, over repeated
// passes because values may contain further templates. Built-in keys are tried first, then column
// texts, then the record's properties. Each pass builds a new text under a length cap, and the
// final text is handed to the expression evaluator.
bool isKeyChar(char c)
{
    return ExpressionCharClass(c) == 1 || ExpressionCharClass(c) == 2;
}

// Appends without passing the cap; false once the cap is reached.
bool appendCapped(std::string& out, const char* text, size_t length)
{
    // Clamping the size first keeps the unsigned subtraction from wrapping. With room for 5, a
    // text of 5 fits and returns true; the next character finds room 0 and returns false.
    const size_t room = size_t(Database2::kMaxExpandedLength) - std::min(out.size(), size_t(Database2::kMaxExpandedLength));
    out.append(text, std::min(length, room));
    return length <= room;
}

bool appendCapped(std::string& out, const PString& text)
{
    return appendCapped(out, text.String(), size_t(text.Length()));
}

PString tagText(const TagList* properties, bool visible)
{
    if (properties == nullptr)
        return PString();
    // The extra byte is for the terminating zero; the buffer starts zeroed, so it reads as empty
    // text if nothing is written.
    std::vector<char> buffer(size_t(properties->TextLength()) + 1);
    if (visible)
        properties->WriteVisibleTags(buffer.data(), int32(buffer.size()));
    else
        properties->WriteUserTags(buffer.data(), int32(buffer.size()));
    return PString(buffer.data());
}

} // namespace

PString Database2::ExpandTemplate(Record2* record, const char* text, bool quote, int32 depth)
{
    if (record == nullptr || text == nullptr)
        return PString();
    // This exact template bypasses evaluation, so group and name come out literally; without a
    // group the result is "/" and the name.
    if (std::strcmp(text, "{group}/{name}") == 0)
        return PString(GetRecordGroup(record)).Plus("/").Plus(record->name.String());

    // Values may hold templates of their own: each pass expands what the last one gave.
    std::string expanded(text);
    // A higher depth leaves fewer passes. The first one runs even without a brace, since it also
    // collapses doubled backslashes.
    for (int32 pass = depth; pass < kMaxTemplatePasses; ++pass) {
        if (pass > depth && expanded.find('{') == std::string::npos)
            break;
        std::string next;
        const char* p = expanded.c_str();
        bool room = true;
        // Reaching the cap ends only this pass; the shortened text still goes on to the next pass
        // or to evaluation.
        while (*p != 0 && room) {
            if (*p != '{') {
                // Levels never double.
                if (!(*p == '\\' && !next.empty() && next.back() == '\\'))
                    room = appendCapped(next, p, 1);
                ++p;
                continue;
            }
            const char* keyStart = p + 1;
            const char* keyEnd = keyStart;
            while (isKeyChar(*keyEnd))
                ++keyEnd;
            // Only the brace is consumed here, and what follows is read as plain text. Unquoted,
            // the brace survives and is met again by the next pass.
            if (*keyEnd != '}' || !IsIdentifier(keyStart, keyEnd)) {
                room = appendCapped(next, quote ? " " : "{", 1);
                ++p;
                continue;
            }
            const std::string key(keyStart, keyEnd);
            p = keyEnd + 1;
            PString value;
            if (key == "group") {
                value = GetRecordGroup(record);
            } else if (key == "name") {
                value = record->name;
            } else if (key == "flags") {
                value = PString::Format("%d", record->flags);
            } else if (key == "position") {
                // Position 7 gives "0007"; a record with its own file gives "0000".
                value = PString::Format("%04d", record->position >= 0 ? record->position : 0);
            } else if (key == "alltags") {
                value = tagText(record->properties.get(), true);
            } else if (key == "tags") {
                value = tagText(record->properties.get(), false);
            } else if (key == "fullpath") {
                value = GetFilePath(record->file);
            } else if (key == "filename") {
                value = PString(GetFilePath(record->file)).LeafName();
            } else if (key == "filenamenoext") {
                value = PString(GetFilePath(record->file)).LeafName();
                // Only the last extension goes: "a.b.mid" gives "a.b".
                const int32 dot = value.LastIndexOfChar('.');
                if (dot >= 0)
                    value = PString(value.String(), dot);
            } else if (!GetColumnText(record, key.c_str(), &value)) {
                const TagList* properties = record->properties.get();
                // A key that is present without a value yields its own name; an absent key yields
                // two quote characters when quoting, otherwise nothing.
                if (properties != nullptr && properties->HasValue(key.c_str()))
                    value = properties->GetValue(key.c_str());
                else if (properties != nullptr && properties->Contains(key.c_str()))
                    value = key.c_str();
                else if (quote)
                    value = "\"\"";
            }
            room = appendCapped(next, value);
        }
        expanded.swap(next);
        // Values that lead back to themselves never run out of braces. If the record is named
        // "{name}", the template "x{name}" stays the same in each pass and ends here as "x!name}".
        if (pass + 1 == kMaxTemplatePasses) {
            const size_t brace = expanded.find('{');
            if (brace != std::string::npos)
                expanded[brace] = '!';
        }
    }
    if (expanded.empty())
        return PString();
    PString evaluated;
    EvaluateExpressions(PString(expanded), &evaluated, quote);
    return evaluated;
}
