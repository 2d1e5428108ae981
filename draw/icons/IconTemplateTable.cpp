// Joins the parts of the built-in icon table into one ordered table.
#include "draw/IconTemplates.h"

#include "draw/icons/IconTemplateParts.h"

namespace {

// Presents the four icon arrays as one table, counted, numbered and searched in the order of
// kParts, so the earlier row wins when a code occurs twice.
struct TablePart {
    const IconTemplate* rows;
    int32 count;
};

const TablePart kParts[] = {
    {kIconTemplatesControls, kIconTemplatesControlsCount},
    {kIconTemplatesObjects, kIconTemplatesObjectsCount},
    {kIconTemplatesFiles, kIconTemplatesFilesCount},
    {kIconTemplatesMedia, kIconTemplatesMediaCount},
};

} // namespace

int32 CountIconTemplates()
{
    int32 count = 0;
    for (const TablePart& part : kParts)
        count += part.count;
    return count;
}

const IconTemplate& IconTemplateAt(int32 index)
{
    for (const TablePart& part : kParts) {
        if (index < part.count)
            return part.rows[index];
        // Makes the index relative to the next part: after a part of 60 rows, index 65 becomes 5.
        index -= part.count;
    }
    // An index past the last row gets the very first icon.
    return kParts[0].rows[0];
}

const IconTemplate* FindIconTemplate(uint32 code)
{
    for (const TablePart& part : kParts) {
        for (int32 i = 0; i < part.count; ++i) {
            if (part.rows[i].code == code)
                return &part.rows[i];
        }
    }
    return nullptr;
}
