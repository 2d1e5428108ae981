// What a second start of the program hands the running one: its whole argument vector,
// each argument ended by a NUL byte, so names with spaces or quotes arrive as they were.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/PString.h"

class PMessage;

std::string EncodeHandover(const std::vector<PString>& arguments);
// The arguments of a received message; a last argument without its NUL still counts.
std::vector<PString> DecodeHandover(std::string_view message);
// '_ARG' with "argv" (the sender's program path first, then its arguments) and "argc".
// False, with the message untouched, when the sender gave no arguments.
bool HandoverToArgumentsMessage(std::string_view message, PMessage& arguments);
