// Comparisons of UTF-8 texts with accented Latin letters folded to their base letters
// (à to a, É to E, ő to o); name sorting uses them. Other letters (ç, ñ, ø, ß) keep their bytes.
#pragma once

#include <cstddef>

// -1, 0 or 1; case is kept.
int CompareIgnoreAccents(const char* a, const char* b);
// The same with ASCII case ignored; once a byte of 0x80 or above is involved the two values
// compare as they stand, so 'à' sorts after 'A'.
int CompareIgnoreCaseAndAccents(const char* a, const char* b);

// The base letter of the two-byte sequence at text, or 0 when it has none.
char FoldedAccentLetter(const char* text);

// The sort key of a text: the sequence that the comparisons above walk, with every accented
// letter of the table replaced by its base letter, and with ignoreCase every ASCII letter
// (also a folded one) made upper case. Comparing two keys byte by byte (memcmp, then the
// shorter first) orders texts as CompareIgnoreAccents does, and as
// CompareIgnoreCaseAndAccents does wherever that one is a consistent order: it compares an
// accented letter with an ASCII letter of the other case as they stand ('à' after 'A' and
// before 'b', but 'B' equals 'b'), which no order can follow; the key takes the letter's
// upper case there. Writes at most length bytes to key; answers the key's length.
size_t FoldedSortKey(const char* text, size_t length, bool ignoreCase, char* key);

