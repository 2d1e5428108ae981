// Comparisons of UTF-8 texts with accented Latin letters folded to their base letters
// (à to a, É to E, ő to o); name sorting uses them. Other letters (ç, ñ, ø, ß) keep their bytes.
#pragma once

// -1, 0 or 1; case is kept.
int CompareIgnoreAccents(const char* a, const char* b);
// The same with ASCII case ignored; once a byte of 0x80 or above is involved the two values
// compare as they stand, so 'à' sorts after 'A'.
int CompareIgnoreCaseAndAccents(const char* a, const char* b);

// The base letter of the two-byte sequence at text, or 0 when it has none.
char FoldedAccentLetter(const char* text);
