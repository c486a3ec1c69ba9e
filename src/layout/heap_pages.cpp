#include "layout/heap_pages.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#if defined(__GLIBC__)
#include <gnu/libc-version.h>
#endif

namespace nuo4 {

namespace {

// Set on the new start to the caller's own setting ("=" and its value, or "-" when it had none).
constexpr const char* RestartMark = "NUO4_HEAP_PAGES_RESTART";
constexpr const char* Tunables = "GLIBC_TUNABLES";
constexpr const char* HugePages = "glibc.malloc.hugetlb=1";

bool SanitizedBuild() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
    return true;
#else
    return false;
#endif
#else
    return false;
#endif
}

// Huge pages for the asking ("madvise") or for every mapping ("always"); not "never".
bool SystemOffersHugePages() {
    std::ifstream F("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string Line;
    return std::getline(F, Line) && Line.find("[never]") == std::string::npos &&
           Line.find('[') != std::string::npos;
}

bool LibraryKnowsSetting() {
#if defined(__GLIBC__)
    // The setting came with version 2.35.
    int Major = 0, Minor = 0;
    return std::sscanf(gnu_get_libc_version(), "%d.%d", &Major, &Minor) == 2 &&
           (Major > 2 || (Major == 2 && Minor >= 35));
#else
    return false;
#endif
}

}  // namespace

void Nuo4RestartWithHugePageHeap(char** argv) {
    if (const char* Mark = std::getenv(RestartMark)) {
        // The new start: give back the caller's environment.
        if (Mark[0] == '=')
            setenv(Tunables, Mark + 1, 1);
        else
            unsetenv(Tunables);
        unsetenv(RestartMark);
        return;
    }
    if (!argv || !argv[0] || SanitizedBuild() || !LibraryKnowsSetting() || !SystemOffersHugePages())
        return;
    const char* OwnValue = std::getenv(Tunables);
    const bool bOwn = OwnValue != nullptr;
    const std::string Own = bOwn ? OwnValue : "";
    if (Own.find("glibc.malloc.hugetlb") != std::string::npos) return;  // the user's choice
    const std::string Mark = bOwn ? "=" + Own : "-";
    const std::string Value = Own.empty() ? HugePages : Own + ":" + HugePages;
    if (setenv(RestartMark, Mark.c_str(), 1) == 0 && setenv(Tunables, Value.c_str(), 1) == 0)
        execv("/proc/self/exe", argv);
    // Not started anew: go on as we are, with the environment as it was.
    if (bOwn)
        setenv(Tunables, Own.c_str(), 1);
    else
        unsetenv(Tunables);
    unsetenv(RestartMark);
}

}  // namespace nuo4
