// Linked into the executables of thread-sanitizer builds only: races and lock orders inside
// libraries that synchronise their own threads in ways the sanitizer cannot see (Mesa's
// software GL driver and the LLVM compiler it runs, which SDL's renderer loads on X servers
// without a GPU), GNU OpenMP, whose worker threads FluidSynth uses to load soundfonts, and
// FluidSynth itself: a soundfont unloaded while a channel's preset still holds it is freed
// later on a "timer" thread FluidSynth starts, which then drops the soundfont's samples from
// FluidSynth's sample cache under a GLib mutex (a futex the sanitizer does not see) that a
// thread loading a soundfont takes as well.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:swrast_dri.so\n"
           "race:libLLVM\n"
           "deadlock:swrast_dri.so\n"
           "deadlock:libLLVM\n"
           "race:libgomp.so\n"
           "race:libfluidsynth.so\n";
}
