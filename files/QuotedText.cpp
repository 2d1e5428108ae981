// Quoted texts and lines of the file-type text form.
#include "files/QuotedText.h"

#include <cstring>

void AppendQuoted(PString& line, const PString& text)
{
    line.AppendChar('"');
    line.AppendString(text.ReplaceAll("\"", "\\\""));
    line.Append("\" ");
}

PString TextFormLine::TakeLine(const char*& text)
{
    const char* end = text;
    while (*end != 0 && *end != '\n' && *end != '\r')
        ++end;
    PString line(text, int32(end - text));
    if (end[0] == '\r' && end[1] == '\n')
        ++end;
    text = *end != 0 ? end + 1 : end;
    return line;
}

bool TextFormLine::TakeKeyword(const char* keyword)
{
    if (!fRest.StartsWith(keyword))
        return false;
    fRest = fRest.Mid(int32(std::strlen(keyword)));
    return true;
}

void TextFormLine::skipBlanks()
{
    fRest = fRest.SkipBlanks(true);
}

PString TextFormLine::TakeQuoted()
{
    skipBlanks();
    return fRest.TakeToken(true, false);
}

PString TextFormLine::TakeWord()
{
    skipBlanks();
    return fRest.TakeToken(true, true);
}

int32 TextFormLine::TakeInteger()
{
    skipBlanks();
    return fRest.TakeInteger();
}

float TextFormLine::TakeFloat()
{
    skipBlanks();
    return fRest.TakeFloat();
}

bool TextFormLine::HasMore()
{
    skipBlanks();
    return static_cast<unsigned char>(fRest.String()[0]) > 32;
}
