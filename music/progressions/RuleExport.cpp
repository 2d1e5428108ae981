// ChordProgressionRule: the source text of a function that builds the set.
#include <charconv>
#include <string>

#include "music/progressions/ChordProgressionRule.h"

namespace {

// Inside a string literal of the text: a name may hold any byte, and the text must stay
// source that compiles to the same name.
std::string escapedForLiteral(const char* text)
{
    std::string escaped;
    for (const char* at = text; *at != 0; ++at) {
        const uint8 byte = uint8(*at);
        if (byte == '\\' || byte == '"') {
            escaped.push_back('\\');
            escaped.push_back(char(byte));
        } else if (byte < 0x20 || byte == 0x7F) {
            // Three octal digits always, so that a following digit cannot join them.
            const char octal[] = {'\\', char('0' + (byte >> 6)), char('0' + ((byte >> 3) & 7)), char('0' + (byte & 7)), 0};
            escaped += octal;
        } else {
            escaped.push_back(char(byte));
        }
    }
    return escaped;
}

std::string weightText(float weight)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, weight, std::chars_format::fixed, 3);
    return std::string(buffer, result.ec == std::errc() ? size_t(result.ptr - buffer) : 0);
}

void appendRules(std::string& text, const char* listName, const TList<cprule*>& list)
{
    for (const cprule* rule : list) {
        text += "\trules->";
        text += listName;
        text += ".AddItem(new cprule(\"" + escapedForLiteral(rule->chord) + "\", \"" + escapedForLiteral(rule->next)
            + "\", " + weightText(rule->weight) + "));\r\n";
    }
}

} // namespace

void ChordProgressionRule::ExportAsCode(PString& out) const
{
    std::string text = "ChordProgressionRule *CreateRules(void)\r\n{\r\n"
                       "\tChordProgressionRule *rules=new ChordProgressionRule();\r\n"
                       "\tstrcpy(rules->name, \"";
    text += escapedForLiteral(name.String());
    text += "\");\r\n\r\n\t//start rules:\r\n";
    appendRules(text, "start_rules", start_rules);
    text += "\r\n\r\n\t//end rules:\r\n";
    appendRules(text, "end_rules", end_rules);
    text += "\r\n\r\n\t//rules:\r\n";
    appendRules(text, "rules", rules);
    text += "\r\n\treturn rules;\r\n}\r\n";
    out = PString(text);
}
