// Comma-separated text lines: reading by position in the whole text, writing by appending.
#include "files/CommaTextFile.h"

#include <cstdlib>

#include "core/FileFunctions.h"

namespace {

// Zero counts as a line end because at() returns 0 past the text, so scans that test for a line
// end stop there too. A zero byte inside the text ends a line as well.
bool isLineEnd(char c)
{
    return c == '\r' || c == '\n' || c == 0;
}

} // namespace

CommaTextFile::CommaTextFile(const char* path, bool writing)
    : fWriting(writing), fPath(path)
{
    if (writing)
        return;
    uint8* buffer = nullptr;
    const int64 size = ReadWholeFile(path, &buffer);
    // A negative size is a failed read. The text stays empty and fLine is never set, so
    // GetStatus() is what tells a caller.
    if (size < 0) {
        fStatus = P_ERROR;
        return;
    }
    fText.SetChars(reinterpret_cast<const char*>(buffer), int32(size));
    std::free(buffer);
    if (size == 0) {
        fStatus = -1;
        return;
    }
    fLine = ReadLine();
}

CommaTextFile::~CommaTextFile()
{
    // The collected text reaches the disk only here, in one write. A reader leaves its file alone.
    if (fWriting)
        WriteWholeFile(fPath.String(), fText.String(), fText.Length());
}

char CommaTextFile::at(int32 index) const
{
    return index < fText.Length() ? fText.String()[index] : 0;
}

void CommaTextFile::skipBlanks()
{
    while (at(fPosition) == ' ' || at(fPosition) == '\t')
        ++fPosition;
}

void CommaTextFile::skipControls()
{
    // The cast matters where char is signed: UTF-8 bytes from 0x80 up would be negative and pass
    // for control characters.
    while (fPosition < fText.Length() && uint8(at(fPosition)) < 32)
        ++fPosition;
}

int32 CommaTextFile::lineEnd(int32 from) const
{
    while (!isLineEnd(at(from)))
        ++from;
    return from;
}

void CommaTextFile::skipToValueEnd()
{
    // An empty value uses up its own comma only. In "1,,3" the second read stops at once on the
    // second ',' and steps over it.
    while (!isLineEnd(at(fPosition)) && at(fPosition) != ',')
        ++fPosition;
    if (at(fPosition) == ',')
        ++fPosition;
}

PString CommaTextFile::ReadLine()
{
    const int32 start = fPosition;
    fPosition = lineEnd(start);
    PString line(fText.String() + start, fPosition - start);
    skipControls();
    return line;
}

int32 CommaTextFile::ReadInt()
{
    skipBlanks();
    // strtol stops at the first character that is no digit and skipToValueEnd drops the rest, so
    // "12ab,7" gives 12 and leaves the position on 7.
    const int32 value = int32(std::strtol(fText.String() + fPosition, nullptr, 10));
    skipToValueEnd();
    return value;
}

float CommaTextFile::ReadFloat()
{
    skipBlanks();
    const float value = std::strtof(fText.String() + fPosition, nullptr);
    skipToValueEnd();
    return value;
}

PString CommaTextFile::ReadString()
{
    skipBlanks();
    if (at(fPosition) != '"') {
        const int32 start = fPosition;
        while (!isLineEnd(at(fPosition)) && at(fPosition) != ',')
            ++fPosition;
        PString value(fText.String() + start, fPosition - start);
        if (at(fPosition) == ',')
            ++fPosition;
        return value;
    }
    const int32 start = ++fPosition;
    // Only the closing quote or the end of the text stops this loop, so a quoted value may hold
    // commas and line ends.
    while (fPosition < fText.Length()) {
        const char c = at(fPosition);
        // A quote after a backslash and a doubled quote belong to the value. From "a""b",c the
        // value is a""b with both inner quotes kept, and the position ends on c.
        if (c == '"' && at(fPosition - 1) == '\\')
            ++fPosition;
        else if (c == '"' && at(fPosition + 1) == '"')
            fPosition += 2;
        else if (c == '"')
            break;
        else
            ++fPosition;
    }
    PString value(fText.String() + start, fPosition - start);
    if (at(fPosition) == '"')
        ++fPosition;
    skipBlanks();
    if (at(fPosition) == ',')
        ++fPosition;
    return value;
}

bool CommaTextFile::NextLine()
{
    // After the last value of a line the position already rests on the line end, so lineEnd moves
    // nothing and skipControls does the step.
    fPosition = lineEnd(fPosition);
    skipControls();
    return fPosition < fText.Length();
}

void CommaTextFile::WriteLine(const char* text)
{
    fText.Append(text);
    fText.Append("\r\n");
}

void CommaTextFile::WriteChar(char character)
{
    fText.AppendChar(character);
    fText.AppendChar(',');
}

void CommaTextFile::WriteFloat(float value)
{
    fText.AppendString(PString::Format("%.6f,", double(value)));
}

// The text goes in as given and no ',' follows, unlike WriteChar and WriteFloat. A quote inside it
// must already be escaped or doubled for ReadString to find the true end.
void CommaTextFile::WriteQuoted(const char* text)
{
    fText.AppendChar('"');
    fText.Append(text);
    fText.AppendChar('"');
}

void CommaTextFile::EndLine()
{
    fText.Append("\r\n");
}
