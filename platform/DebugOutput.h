// The debugger output: where text dumps of buffers and messages go (standard error here).
#pragma once

namespace platform {

void WriteDebugOutput(const char* text);

} // namespace platform
