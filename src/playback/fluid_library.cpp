// FluidSynth is opened when the first synthesiser is made, not when the program starts: linked
// in, it and the audio libraries it pulls in (about forty: sound servers, codecs, SDL) are
// loaded and relocated by every start of the editor and of nuo4-cli, which costs a one-page
// render about as much processor time as its layout, for a sound most runs never make.
//
// The functions the program calls are defined here under FluidSynth's own names (C linkage, not
// exported from the program) and forward to the library once it is open. Where it cannot be
// opened, the functions that make objects answer null, as FluidSynth does when it fails, and
// the callers report that the synthesiser cannot be made.

#include <dlfcn.h>

#include <mutex>

namespace {

#ifndef NUO4_FLUIDSYNTH_LIBRARY
#define NUO4_FLUIDSYNTH_LIBRARY "libfluidsynth.so"
#endif

// The run-time name first (no development files needed), then the file the build linked against.
void* FluidLibrary() {
    static void* Handle = nullptr;
    static std::once_flag Once;
    std::call_once(Once, [] {
        for (const char* Name : {"libfluidsynth.so.3", NUO4_FLUIDSYNTH_LIBRARY})
            if ((Handle = dlopen(Name, RTLD_NOW | RTLD_LOCAL))) break;
    });
    return Handle;
}

template <typename TFn>
TFn Resolve(const char* AName) {
    void* L = FluidLibrary();
    return L ? reinterpret_cast<TFn>(dlsym(L, AName)) : nullptr;
}

constexpr int FluidFailed = -1;

}  // namespace

// One forwarding function: RET NAME(ARGS) calls the library's NAME, or answers FAIL without it.
#define NUO4_FLUID_FORWARD(RET, NAME, FAIL, PARAMS, ARGS)              \
    extern "C" __attribute__((visibility("hidden"))) RET NAME PARAMS { \
        using TFn = RET(*) PARAMS;                                     \
        static const TFn Fn = Resolve<TFn>(#NAME);                     \
        if (!Fn) return FAIL;                                          \
        return Fn ARGS;                                                \
    }
#define NUO4_FLUID_FORWARD_VOID(NAME, PARAMS, ARGS)                     \
    extern "C" __attribute__((visibility("hidden"))) void NAME PARAMS { \
        using TFn = void(*) PARAMS;                                     \
        static const TFn Fn = Resolve<TFn>(#NAME);                      \
        if (Fn) Fn ARGS;                                                \
    }

// Opaque to the program: every object is only passed back to the library.
using TP = void*;
using TSeqId = short;

NUO4_FLUID_FORWARD(TP, new_fluid_settings, nullptr, (void), ())
NUO4_FLUID_FORWARD_VOID(delete_fluid_settings, (TP S), (S))
NUO4_FLUID_FORWARD(int, fluid_settings_setnum, FluidFailed, (TP S, const char* N, double V),
                   (S, N, V))
NUO4_FLUID_FORWARD(int, fluid_settings_setint, FluidFailed, (TP S, const char* N, int V), (S, N, V))
NUO4_FLUID_FORWARD(int, fluid_settings_getint, FluidFailed, (TP S, const char* N, int* V),
                   (S, N, V))
NUO4_FLUID_FORWARD(TP, new_fluid_synth, nullptr, (TP S), (S))
NUO4_FLUID_FORWARD_VOID(delete_fluid_synth, (TP S), (S))
NUO4_FLUID_FORWARD(int, fluid_synth_sfload, FluidFailed, (TP S, const char* F, int R), (S, F, R))
NUO4_FLUID_FORWARD(int, fluid_synth_noteon, FluidFailed, (TP S, int C, int K, int V), (S, C, K, V))
NUO4_FLUID_FORWARD(int, fluid_synth_noteoff, FluidFailed, (TP S, int C, int K), (S, C, K))
NUO4_FLUID_FORWARD(int, fluid_synth_cc, FluidFailed, (TP S, int C, int N, int V), (S, C, N, V))
NUO4_FLUID_FORWARD(int, fluid_synth_program_change, FluidFailed, (TP S, int C, int P), (S, C, P))
NUO4_FLUID_FORWARD(int, fluid_synth_write_float, FluidFailed,
                   (TP S, int L, void* A, int AOff, int AInc, void* B, int BOff, int BInc),
                   (S, L, A, AOff, AInc, B, BOff, BInc))
NUO4_FLUID_FORWARD(TP, new_fluid_audio_driver, nullptr, (TP S, TP Synth), (S, Synth))
NUO4_FLUID_FORWARD_VOID(delete_fluid_audio_driver, (TP D), (D))
NUO4_FLUID_FORWARD(TP, new_fluid_sequencer2, nullptr, (int SystemTimer), (SystemTimer))
NUO4_FLUID_FORWARD_VOID(delete_fluid_sequencer, (TP Q), (Q))
NUO4_FLUID_FORWARD(TSeqId, fluid_sequencer_register_fluidsynth, TSeqId(FluidFailed), (TP Q, TP S),
                   (Q, S))
NUO4_FLUID_FORWARD(int, fluid_sequencer_send_at, FluidFailed, (TP Q, TP E, unsigned int T, int Abs),
                   (Q, E, T, Abs))
NUO4_FLUID_FORWARD_VOID(fluid_sequencer_remove_events, (TP Q, TSeqId S, TSeqId D, int T),
                        (Q, S, D, T))
NUO4_FLUID_FORWARD(TP, new_fluid_event, nullptr, (void), ())
NUO4_FLUID_FORWARD_VOID(delete_fluid_event, (TP E), (E))
NUO4_FLUID_FORWARD_VOID(fluid_event_set_source, (TP E, TSeqId S), (E, S))
NUO4_FLUID_FORWARD_VOID(fluid_event_set_dest, (TP E, TSeqId D), (E, D))
NUO4_FLUID_FORWARD_VOID(fluid_event_noteon, (TP E, int C, short K, short V), (E, C, K, V))
NUO4_FLUID_FORWARD_VOID(fluid_event_noteoff, (TP E, int C, short K), (E, C, K))
NUO4_FLUID_FORWARD_VOID(fluid_event_program_change, (TP E, int C, int P), (E, C, P))
NUO4_FLUID_FORWARD_VOID(fluid_event_control_change, (TP E, int C, short N, int V), (E, C, N, V))
