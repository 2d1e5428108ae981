// The numbered genres of ID3 tags and the genre texts that refer to them.
#pragma once

#include <string>

#include "core/Types.h"

// The name of genre 0 to 191 (the ID3v1 list with its later extensions), or null.
const char* GenreName(int32 number);

// A genre text with its "(n)" reference resolved: when the text holds '(' and then ')' with
// one to three digits between them naming a genre 0 to 191, that genre's name; otherwise
// the text as it is. "(17)" and "(17)Rock" give "Rock", "Rock (live)" and "(RX)" stay.
// Empty for no text.
std::string DecodeGenreText(const char* text);
