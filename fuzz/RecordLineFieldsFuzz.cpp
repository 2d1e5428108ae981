// Fuzzes the one pass over record lines in the written form: every line of the input (the
// first 64) is read by the pass, by the field walk alone and by a tag list's parse, and the
// getters' answers and the tag lists, before and after a removal and a compaction, must agree.
#include <string>

#include "FuzzCheck.h"
#include "tests/databases/RecordLineReads.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (int lines = 0; lines < 64 && start <= text.size(); ++lines) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        // A reader passes over comment lines, and a zero ends its text.
        if (line.find('\0') == std::string::npos && (line.empty() || line[0] != '#')) {
            const LineReads reads = ReadLineBothWays(line);
            FuzzCheck(reads.scanned == reads.walked);
            FuzzCheck(reads.scannedTags == reads.parsedTags);
        }
        start = end + 1;
    }
    return 0;
}
