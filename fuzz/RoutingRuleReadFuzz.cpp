// Fuzzes the 'ROUT' reader: a rule that reads is written as 41 bytes that read back the same.
#include <cstring>

#include "FuzzCheck.h"
#include "core/PBuffer.h"
#include "music/song/track/RoutingRule.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    PBuffer input;
    input.SetView(data, int32(size));
    RoutingRule rule;
    if (rule.Read(input) != 0)
        return 0;
    FuzzCheck(rule.targetTrack == nullptr);
    PBuffer first;
    rule.Write(first);
    FuzzCheck(first.Position() == 41);
    PBuffer firstRecord;
    firstRecord.SetView(first.Data(), first.Position());
    RoutingRule again;
    FuzzCheck(again.Read(firstRecord) == 0);
    FuzzCheck(firstRecord.Remaining() == 0);
    PBuffer second;
    again.Write(second);
    FuzzCheck(std::memcmp(first.Data(), second.Data(), 41) == 0);
    return 0;
}
