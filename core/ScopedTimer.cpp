// ScopedTimer: elapsed microseconds of SystemTime formatted through its label.
#include "core/ScopedTimer.h"

#include "core/SystemTime.h"

ScopedTimer::ScopedTimer(const char* label) : fLabel(label != nullptr ? label : ""), fStart(SystemTime())
{
}

ScopedTimer::ScopedTimer(const PString& label) : fLabel(label), fStart(SystemTime())
{
}

ScopedTimer::~ScopedTimer() = default;

int64 ScopedTimer::Elapsed() const
{
    return SystemTime() - fStart;
}

PString ScopedTimer::Text() const
{
    // The label itself is the format string, so it needs one conversion for an unsigned 64-bit
    // value, such as %llu; the cast makes the argument match it.
    return PString::Format(fLabel.String(), static_cast<unsigned long long>(Elapsed()));
}
