// Which instruction-set extensions the processor offers, read once with cpuid. The
// drawing kernels need nothing beyond SSE2 and do not ask; this is for code that wants
// more. On processors other than x86 every feature answers false.
#pragma once

#include "core/PString.h"
#include "core/Types.h"

enum CPUFeature : int32 {
    kCPUMMX = 0,
    kCPUSSE = 1,
    kCPUSSE2 = 2,
    kCPUSSE3 = 3,
    kCPUSSSE3 = 4,
    kCPUSSE41 = 5,
    kCPUSSE42 = 6,
    kCPUCMOV = 7,
    kCPUCMPXCHG8B = 8,
    kCPUCMPXCHG16B = 9,
    kCPUPOPCNT = 10,
    kCPUAES = 11,
    kCPUAVX = 12,
    kCPURDRAND = 13,
    kCPUAVX2 = 14,
    kCPUFMA = 15,
    kCPUF16C = 16,
    kCPUPCLMULQDQ = 17,
    kCPURDSEED = 18,
    kCPUADX = 19,
    kCPUSHA = 20,
    kCPUPREFETCHWT1 = 21,
    kCPUBMI1 = 22,
    kCPUBMI2 = 23,
    kCPUHypervisor = 25,
    kCPUAVX512F = 27,
    kCPUAVX512CD = 28,
    kCPUAVX512ER = 29,
    kCPUAVX512PF = 30,
    kCPUAVX512VL = 31,
    kCPUAVX512BW = 32,
    kCPUAVX512DQ = 33,
    kCPUAVX512VBMI = 34,
    kCPUAVX512IFMA = 35,
    kCPUAVX512_4VNNIW = 36,
    kCPUAVX512_4FMAPS = 37,
};

// The cpuid words the flags are decoded from (leaf 7 with sub-leaf 0).
struct CPUIDWords {
    uint32 leaf0[4] = {};  // EAX, EBX, ECX, EDX
    uint32 leaf1[4] = {};
    uint32 leaf7[4] = {};
    uint64 xcr0 = 0;       // read only when OSXSAVE is set
};

struct CPUFeatures {
    uint32 flags[2] = {};  // one bit per CPUFeature value
    PString vendor;
    uint32 family = 0;     // base family only
    uint32 model = 0;      // base model only
};

// Decodes the words as the feature table of the processor manuals does; pure, so tests
// can feed it processors they do not run on.
CPUFeatures DecodeCPUFeatures(const CPUIDWords& words);
// Reads this processor's words and decodes them.
CPUFeatures DetectCPUFeatures();
// Builds the process-wide record once; every query below calls it first.
void EnsureCPUFeatures();
bool CPUHasFeature(int32 feature);
PString CPUVendor();
uint32 CPUFamily();
uint32 CPUModel();
// Extended control register 0; 0 where the operating system does not enable xgetbv.
uint64 ReadXCR0();
bool HasSSE41();
