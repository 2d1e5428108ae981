// TextVariables: named text values that expand "{name}" placeholders in name templates (a
// track's shown name, the texts of a placed phrase).
#pragma once

#include "core/PString.h"
#include "core/TArray.h"

// Not locked: a table belongs to one thread; GlobalTextVariables gives each thread its own.
class TextVariables {
public:
    // Replaces the value of a variable of that name (names compare exactly), else appends it.
    void Set(const char* name, const char* value);
    // The value's text, valid until the value changes; null for a name never set.
    const char* Get(const char* name) const;
    // The template with every "{name}" of a set variable replaced by its value. Braces that
    // name no variable stay as they stand, and a '{' inside them may open a placeholder.
    void Expand(const char* text, PString& out) const;

    int32 CountVariables() const { return names.Count(); }

    // In the order first set; values[i] belongs to names[i].
    TArray<PString> names;
    TArray<PString> values;

private:
    int32 indexOf(const char* name, int32 length) const;
};

// The calling thread's table, which a track fills with "ch" and "preset" before it expands its
// name.
TextVariables& GlobalTextVariables();
