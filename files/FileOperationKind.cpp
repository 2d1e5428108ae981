// Text forms of the file operation kinds.
#include "files/FileOperationKind.h"

namespace {

// Turns an operation kind into its log name or user text through one table, which textsOf indexes;
// both public functions fall back to the same fixed text when it returns null.
struct KindTexts {
    const char* name;
    const char* display;
};

constexpr KindTexts kKinds[] = {
    {"MOVE_FILES", "Move"},
    {"COPY_FILES", "Copy"},
    {"DELETE_FILES_MOVE_TO_TRASH", "Move to trash"},
    {"DELETE_PERMANENTLY_FILES", "Delete"},
    {"RENAME_FILES", "Rename"},
    {"SOFT_LINK_FILES", "Soft link"},
    {"HARD_LINK_FILES", "Hard link"},
    {"SET_FLAGS", "Set flags"},
    {"RETARGET_LINK", "Set link target"},
};

const KindTexts* textsOf(int32 kind)
{
    // Kinds start at 1, so RENAME_FILES (5) reads index 4; the table must keep the enum's order
    // without gaps.
    if (kind < MOVE_FILES || kind > RETARGET_LINK)
        return nullptr;
    return &kKinds[kind - MOVE_FILES];
}

} // namespace

const char* FileOperationKindName(int32 kind)
{
    const KindTexts* texts = textsOf(kind);
    return texts != nullptr ? texts->name : "Unknown Operation";
}

const char* FileOperationNameText(int32 kind)
{
    const KindTexts* texts = textsOf(kind);
    return texts != nullptr ? texts->display : "Unknown Operation";
}
