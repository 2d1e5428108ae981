// The help bubble of a file, folder or drive: its icon beside its help text.
#pragma once

struct FileInfo;
class UIElement;

// A new element for UIElement::SetHelpElement, or null without an entry: a row with margins
// of half the interface unit holding the entry's icon (four units high) and its help text
// (FileInfo::HelpText, which escapes the name) in "Normal text".
UIElement* CreateFileHelpElement(const FileInfo* entry);
