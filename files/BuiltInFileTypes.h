// The built-in file types: common extensions with a description each, which give type
// texts and desktop icons to files that no user type covers.
#pragma once

// Lines "extension description", ended by "\n", in the order they are added.
const char* BuiltInFileTypeTable();
// The four types added after the table.
const char* BuiltInFurtherFileTypes();
