// The comparison evaluator of templates: parenthesised comparisons such as "({Rating}>3)"
// or "(Piano $ pia)" become "1" or "0". Texts, sort keys, row texts and filters of the file
// list and of the record libraries all go through this one evaluator.
//
// A comparison is a left operand (a double-quoted text, or everything up to the first of
// ! $ & < = > |, spaces included), an operator (== != !$ <> <= >= || | && & < = > $) and a
// right operand (a double-quoted text, or a run of letters, digits and '_', which may
// begin with a sign before a digit). Two unquoted operands of an optional sign and digits
// compare as signed 32-bit numbers (saturating), anything else as texts ignoring ASCII
// case. A chain ("1==1==1") is read from left to right without precedence. Groups are
// evaluated innermost first; in filter mode (the quoting flag of file-list texts) a text is
// reduced until no group is left and the whole is evaluated once more.
#pragma once

#include "core/ExpressionText.h"
#include "core/PString.h"
#include "core/Types.h"

// What the evaluator appends in place of a group that never closes; the rest is dropped.
inline constexpr const char* kNoClosingParenthesisError = "<error: no closing parenthesis>";

// One comparison or chain. True with "1" or "0" in out; false when the text is no
// comparison (out is then a copy of it) or the operator has no result for its operands
// (out is then empty).
bool EvaluateComparisonText(const ExpressionText& text, ExpressionText& out);
// The groups of the text evaluated into out. Outside filter mode one pass evaluates the
// innermost groups; the answer is the index of the first '(' left in out, or kNone. In
// filter mode the answer is always kNone.
size_t EvaluateExpressionText(const ExpressionText& text, ExpressionText& out, bool filterMode);

// Entry points over plain texts, for the file list (PString results) and for the record
// libraries (caller buffers, never written past outSize; the result is cut to fit).
void EvaluateExpressions(const PString& text, PString* result, bool quoting);
bool EvaluateComparison(const PString& text, PString* result, bool quoting);
// The pointer to the first '(' left in out, or null (always null in filter mode). The
// input may be the output buffer itself.
char* EvaluateTemplateExpression(const char* text, char* out, int32 outSize, bool filterMode);
bool EvaluateTemplateComparison(const char* text, char* out, int32 outSize, bool filterMode);

// 1 for a digit, 2 for an ASCII letter or '_', 3 for one of ! $ & < = > |, else 0.
int ExpressionCharClass(char byte);
// A name: a letter or '_', then letters, digits or '_' (the keys templates accept in braces).
bool IsIdentifier(const char* start, const char* end);
// An optional '+' or '-' followed by at least one decimal digit and nothing else.
bool IsSignedNumber(const char* start, const char* end);
// The first place where the pattern occurs in the text ignoring ASCII case; null when it
// does not (a longer pattern never does). An empty pattern is found at the start.
const char* FindIgnoringCase(const char* text, const char* pattern);
