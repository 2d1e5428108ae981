// What a fuzz target promises about its input: a broken promise stops the run at once, where
// libFuzzer saves the input that broke it.
#pragma once

inline void FuzzCheck(bool condition)
{
    if (!condition)
        __builtin_trap();
}
