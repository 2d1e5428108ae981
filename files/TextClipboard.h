// Text for the system clipboard. The clipboard itself belongs to the window system, so
// the program installs it here; until then copying text does nothing.
#pragma once

class TextClipboard {
public:
    virtual ~TextClipboard() = default;
    // Replaces the clipboard's contents by the text; false when it cannot be opened.
    virtual bool SetText(const char* text) = 0;
};

// Not owned; null removes it.
void SetTextClipboard(TextClipboard* clipboard);

// Puts the text (UTF-8) on the system clipboard as plain text; nothing happens when no
// clipboard is installed or it cannot be opened.
void CopyTextToClipboard(const char* text);
