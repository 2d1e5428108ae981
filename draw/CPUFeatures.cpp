// cpuid decoding and the process-wide feature record.
#include "draw/CPUFeatures.h"

#include <mutex>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#define PLIMO_HAS_CPUID 1
#endif

namespace {

constexpr uint32 kEAX = 0, kEBX = 1, kECX = 2, kEDX = 3;

bool bit(uint32 word, int index)
{
    return (word >> index) & 1;
}

void setFlag(CPUFeatures& record, int32 feature, bool on)
{
    if (on)
        record.flags[feature / 32] |= 1u << (feature % 32);
}

bool osxsaveSet(const CPUIDWords& words)
{
    return bit(words.leaf1[kECX], 27);
}

CPUFeatures* gFeatures = nullptr; // built once, never freed
std::once_flag gFeaturesOnce;

#if PLIMO_HAS_CPUID
void readLeaf(uint32 leaf, uint32 out[4])
{
    __cpuid_count(leaf, 0, out[kEAX], out[kEBX], out[kECX], out[kEDX]);
}

uint64 xgetbv0()
{
    uint32 low, high;
    __asm__ volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (uint64(high) << 32) | low;
}
#endif

} // namespace

CPUFeatures DecodeCPUFeatures(const CPUIDWords& words)
{
    CPUFeatures record;
    char vendor[13] = {};
    const uint32 vendorWords[3] = {words.leaf0[kEBX], words.leaf0[kEDX], words.leaf0[kECX]};
    for (int i = 0; i < 12; ++i)
        vendor[i] = char(vendorWords[i / 4] >> (8 * (i % 4)));
    record.vendor.SetTo(vendor);
    record.family = (words.leaf1[kEAX] >> 8) & 0xF;
    record.model = (words.leaf1[kEAX] >> 4) & 0xF;

    uint32 ecx1 = words.leaf1[kECX], edx1 = words.leaf1[kEDX];
    uint32 ebx7 = words.leaf7[kEBX], ecx7 = words.leaf7[kECX], edx7 = words.leaf7[kEDX];
    bool osxsave = osxsaveSet(words);
    bool avx = osxsave && (words.xcr0 & 6) == 6 && bit(ecx1, 28);
    bool avx512 = osxsave && (words.xcr0 & 0xE6) == 0xE6;

    const struct {
        int32 feature;
        bool on;
    } table[] = {
        {kCPUMMX, bit(edx1, 23)},        {kCPUSSE, bit(edx1, 25)},
        {kCPUSSE2, bit(edx1, 26)},       {kCPUSSE3, bit(ecx1, 0)},
        {kCPUSSSE3, bit(ecx1, 9)},       {kCPUSSE41, bit(ecx1, 19)},
        {kCPUSSE42, bit(ecx1, 20)},      {kCPUCMOV, bit(edx1, 15)},
        {kCPUCMPXCHG8B, bit(edx1, 8)},   {kCPUCMPXCHG16B, bit(ecx1, 13)},
        {kCPUPOPCNT, bit(ecx1, 23)},     {kCPUAES, bit(ecx1, 25)},
        {kCPUAVX, avx},                  {kCPURDRAND, bit(ecx1, 30)},
        {kCPUAVX2, avx && bit(ebx7, 5)}, {kCPUFMA, avx && bit(ecx1, 12)},
        {kCPUF16C, avx && bit(ecx1, 29)}, {kCPUPCLMULQDQ, bit(ecx1, 1)},
        {kCPURDSEED, bit(ebx7, 18)},     {kCPUADX, bit(ebx7, 19)},
        {kCPUSHA, bit(ebx7, 29)},        {kCPUPREFETCHWT1, bit(ecx7, 0)},
        {kCPUBMI1, bit(ebx7, 3)},        {kCPUBMI2, bit(ebx7, 8)},
        {kCPUHypervisor, bit(ecx1, 31)},
        {kCPUAVX512F, avx512 && bit(ebx7, 16)},
        {kCPUAVX512CD, avx512 && bit(ebx7, 28)},
        {kCPUAVX512ER, avx512 && bit(ebx7, 27)},
        {kCPUAVX512PF, avx512 && bit(ebx7, 26)},
        {kCPUAVX512VL, avx512 && bit(ebx7, 31)},
        {kCPUAVX512BW, avx512 && bit(ebx7, 30)},
        {kCPUAVX512DQ, avx512 && bit(ebx7, 17)},
        {kCPUAVX512VBMI, avx512 && bit(ecx7, 1)},
        {kCPUAVX512IFMA, avx512 && bit(ebx7, 21)},
        {kCPUAVX512_4VNNIW, avx512 && bit(edx7, 2)},
        {kCPUAVX512_4FMAPS, avx512 && bit(edx7, 3)},
    };
    for (const auto& entry : table)
        setFlag(record, entry.feature, entry.on);
    return record;
}

CPUFeatures DetectCPUFeatures()
{
    CPUIDWords words;
#if PLIMO_HAS_CPUID
    readLeaf(0, words.leaf0);
    readLeaf(1, words.leaf1);
    readLeaf(7, words.leaf7);
    if (osxsaveSet(words))
        words.xcr0 = xgetbv0();
#endif
    return DecodeCPUFeatures(words);
}

void EnsureCPUFeatures()
{
    std::call_once(gFeaturesOnce, [] { gFeatures = new CPUFeatures(DetectCPUFeatures()); });
}

bool CPUHasFeature(int32 feature)
{
    EnsureCPUFeatures();
    if (feature < 0 || feature > kCPUAVX512_4FMAPS)
        return false;
    return (gFeatures->flags[feature / 32] >> (feature % 32)) & 1;
}

PString CPUVendor()
{
    EnsureCPUFeatures();
    return PString(gFeatures->vendor.String());
}

uint32 CPUFamily()
{
    EnsureCPUFeatures();
    return gFeatures->family;
}

uint32 CPUModel()
{
    EnsureCPUFeatures();
    return gFeatures->model;
}

uint64 ReadXCR0()
{
#if PLIMO_HAS_CPUID
    // xgetbv faults unless the operating system has enabled it (OSXSAVE).
    uint32 leaf1[4];
    readLeaf(1, leaf1);
    if (bit(leaf1[kECX], 27))
        return xgetbv0();
#endif
    return 0;
}

bool HasSSE41()
{
    return CPUHasFeature(kCPUSSE41);
}
