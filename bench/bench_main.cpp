// The benchmarks' program: layout is measured on the heap the editor and the command-line tool
// lay out on.
#include <benchmark/benchmark.h>

#if NUO4_BENCH_HEAP_AS_PROGRAMS
#include "layout/heap_pages.h"
#endif

int main(int argc, char** argv) {
#if NUO4_BENCH_HEAP_AS_PROGRAMS
    nuo4::Nuo4RestartWithHugePageHeap(argv);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
