// Fixed-width integer names and the status codes shared by every subsystem.
// Four-character codes are written as multi-character literals ('Sett'): the first
// character is the most significant byte, so 'Sett' is stored little-endian as "tteS".
#pragma once

#include <cstddef>
#include <cstdint>

using int8 = int8_t;
using uint8 = uint8_t;
using int16 = int16_t;
using uint16 = uint16_t;
using int32 = int32_t;
using uint32 = uint32_t;
using int64 = int64_t;
using uint64 = uint64_t;

// 0 is success, -1 a general failure, 0x8000xxxx a specific one.
using status_t = int32;

enum : status_t {
    P_OK = 0,
    P_ERROR = -1,
    P_ACCESS_DENIED = int32(0x80000003),
    P_BAD_VALUE = int32(0x80000006),
    P_CANCELLED = int32(0x8000000D),
    P_BAD_THREAD = int32(0x80000011),
    P_THREAD_KILLED = int32(0x80000012),
    P_VIDEO_START_FAILED = int32(0x80000013),
    P_THREAD_CREATE_FAILED_ID = int32(0x80001101),
    P_THREAD_CREATE_REFUSED = int32(0x80001102),
    P_THREAD_NOT_SUSPENDED = int32(0x80001103),
    P_FILE_NOT_FOUND = int32(0x80006002),
    P_FILE_NOT_SUPPORTED = int32(0x80006003),
    P_FILE_IS_FOLDER = int32(0x80006004),
    P_FOLDER_IS_FILE = int32(0x80006005),
};
