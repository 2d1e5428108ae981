// The built-in icon table: one SVG template per four-character code, searched in table
// order (the first row of a code wins). Constant data, split over draw/icons/.
#pragma once

#include "core/Types.h"

struct IconTemplate {
    uint32 code;
    const char* svg; // printf placeholders for the size and colour, see parameterOrder
    int32 parameterOrder; // an IconTemplateOrder
};

// The row of the code, or null.
const IconTemplate* FindIconTemplate(uint32 code);
int32 CountIconTemplates();
// index from 0 to CountIconTemplates() - 1.
const IconTemplate& IconTemplateAt(int32 index);
