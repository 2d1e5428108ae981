// Linked into the executables of thread-sanitizer builds only: races and lock orders inside
// libraries that synchronise their own threads in ways the sanitizer cannot see (Mesa's
// software GL driver and the LLVM compiler it runs, which SDL's renderer loads on X servers
// without a GPU), GNU OpenMP, whose worker threads FluidSynth uses to load soundfonts, and
// FluidSynth's own "timer" thread: a soundfont unloaded while a channel's preset still holds
// it is freed later by a timer that FluidSynth starts and that frees itself after its sleep,
// apart from the thread that made it.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:swrast_dri.so\n"
           "race:libLLVM\n"
           "deadlock:swrast_dri.so\n"
           "deadlock:libLLVM\n"
           "race:libgomp.so\n"
           "race:libfluidsynth.so\n";
}
