#pragma once
// A test's files in the temporary folder, in a folder of their own process: test programs run
// side by side (ctest -j, or the suites of several checkouts) must not write each other's files.
// The folder goes when the process ends.

#include <unistd.h>

#include <filesystem>
#include <string>

namespace nuo4::test {

inline std::filesystem::path TestTempPath(const std::string& AName) {
    struct TDir {
        std::filesystem::path Path =
            std::filesystem::temp_directory_path() / ("nuo4_test_" + std::to_string(::getpid()));
        TDir() { std::filesystem::create_directories(Path); }
        ~TDir() {
            std::error_code Ignored;
            std::filesystem::remove_all(Path, Ignored);
        }
    };
    static const TDir Dir;
    return Dir.Path / AName;
}

}  // namespace nuo4::test
