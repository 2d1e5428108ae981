// A reader and writer of comma-separated text lines. A reader holds the whole file and
// steps through it value by value; a writer collects the text and writes the file when
// it is destroyed.
#pragma once

#include "core/PString.h"
#include "core/Types.h"

// Not thread-safe: one owner uses it.
class CommaTextFile {
public:
    CommaTextFile(const char* path, bool writing);
    ~CommaTextFile();
    CommaTextFile(const CommaTextFile&) = delete;
    CommaTextFile& operator=(const CommaTextFile&) = delete;

    // 0, the read status of the file, or -1 for an empty file.
    int32 GetStatus() const { return fStatus; }
    // The first line, read by the constructor.
    const PString& Line() const { return fLine; }

    // The text to the next CR, LF or the end; then the position skips the control
    // characters after it (line ends, blank lines, a leading tab).
    PString ReadLine();
    // Skip spaces and tabs, take the number, then move past the next ',' or to the line end.
    int32 ReadInt();
    float ReadFloat();
    // A double-quoted value comes back raw (escapes kept) without its quotes; any other
    // value runs to the next ',' or line end. The ',' after a value is stepped over.
    PString ReadString();
    // Moves past the rest of the line and the control characters after it; true when text
    // remains.
    bool NextLine();

    void WriteLine(const char* text);
    void WriteChar(char character);
    void WriteFloat(float value);
    void WriteQuoted(const char* text);
    void EndLine();

private:
    char at(int32 index) const;
    void skipBlanks();
    void skipControls();
    void skipToValueEnd();
    int32 lineEnd(int32 from) const;

    bool fWriting;
    PString fText;
    PString fLine;
    int32 fPosition = 0;
    PString fPath;
    int32 fStatus = 0;
};
