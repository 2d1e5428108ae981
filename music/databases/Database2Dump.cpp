// The debug texts of records and databases.
#include "music/databases/Database2.h"

// The text is appended, so whatever the caller already holds in out stays in front. Names are
// looked up through db; a record without a database still prints its numbers, with empty
// parentheses beside them.
void Record2::Dump(PString* out) const
{
    if (out == nullptr)
        return;
    // Null comes back for an id without a tree entry too, so the result is tested again before it
    // reaches a %s.
    const char* treePath = db != nullptr ? db->GetGroupTreePath(groupTreeId) : nullptr;
    out->AppendString(PString::Format(
        "Record2(%p): name=%s  object=%p  db=%p  is_dirty=%d, write_protected=%d, inhibit_showing=%d\n",
        static_cast<const void*>(this), name.String(), object, static_cast<const void*>(db), int(dirty),
        int(writeProtected), int(inhibitShowing)));
    out->AppendString(PString::Format("     groupid=%d (%s)\n", groupTreeId, treePath != nullptr ? treePath : ""));
    out->AppendString(PString::Format("     physical_or_virtual_group_id=%d (%s)\n", group,
        db != nullptr ? db->GetGroup(group) : ""));
    out->AppendString(PString::Format("     file_id=%d (%s)\n", file, db != nullptr ? db->GetFilePath(file) : ""));
    out->AppendString(PString::Format("     taglist=%p (%s)\n", static_cast<const void*>(properties.get()),
        properties != nullptr ? properties->ToText().String() : ""));
}

void Database2::Dump(PString* out) const
{
    if (out == nullptr)
        return;
    out->AppendString(PString::Format("Database2(%p): extension=%s  default_path=%s  records=%d\n",
        static_cast<const void*>(this), fExtension.String(), fDefaultPath.String(), CountRecords()));
    for (int32 i = 0; i < CountRecords(); ++i) {
        // No line break follows the index, so the first record's text starts as "0: Record2(" and
        // its four further lines stand below it.
        out->AppendString(PString::Format("%d: ", i));
        fRecords[size_t(i)]->Dump(out);
    }
}
