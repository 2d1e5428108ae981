// Moving a data folder to a new home without a shell: a rename when the target is missing,
// else a merge of the newer files into the target.
#pragma once

// 0 when the source is gone into the target (or was missing), -1 when something could not
// be merged: the source is removed only after every file in it was copied and checked.
int MoveOrMergeFolder(const char* source, const char* target);
