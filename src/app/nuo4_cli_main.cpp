#include <sys/stat.h>

#include <csignal>
#include <iostream>

#include "app/cli/commands.h"
#include "layout/heap_pages.h"

namespace {

// The heap on huge pages pays for the walks over a long score's layout; for a shorter one the
// second start (every library loaded and relocated again) costs more than it saves, so the tool
// starts anew only for a large score among its arguments.
constexpr off_t HugePageScoreBytes = 512 << 10;

bool AnyLargeFile(int argc, char** argv) {
    for (int I = 1; I < argc; ++I) {
        struct stat St {};
        if (::stat(argv[I], &St) == 0 && S_ISREG(St.st_mode) && St.st_size >= HugePageScoreBytes)
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (AnyLargeFile(argc, argv)) nuo4::Nuo4RestartWithHugePageHeap(argv);
    // A write beyond the file-size limit then fails with its message instead of killing us.
    std::signal(SIGXFSZ, SIG_IGN);
    std::ios::sync_with_stdio(false);
    return nuo4::cli::RunCli(nuo4::cli::TArgs(argv + 1, argv + argc), std::cout, std::cerr);
}
