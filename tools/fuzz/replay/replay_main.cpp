// Runs a fuzz target's entry point over stored inputs, without libFuzzer, so that every normal
// build compiles the targets and the test run replays their corpora and past findings.
// Usage: replay_TARGET PATH... [--max N PATH...] (a path is a file or a folder of files; at
// most N of the inputs after --max are run, all of those before it). A failed
// check aborts, as it does under the fuzzer; the input being run is printed first so that the
// failing file is named.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize);

namespace {

std::vector<std::filesystem::path> CollectInputs(int argc, char** argv) {
    std::vector<std::filesystem::path> Inputs;
    size_t Max = SIZE_MAX;
    size_t CappedFrom = SIZE_MAX;
    for (int I = 1; I < argc; ++I) {
        const std::string Arg = argv[I];
        if (Arg == "--max" && I + 1 < argc) {
            Max = std::strtoul(argv[++I], nullptr, 10);
            CappedFrom = Inputs.size();
            continue;
        }
        std::error_code Ec;
        if (std::filesystem::is_directory(Arg, Ec)) {
            std::vector<std::filesystem::path> Files;
            for (const auto& E : std::filesystem::directory_iterator(Arg, Ec))
                if (E.is_regular_file()) Files.push_back(E.path());
            // Sorted, so that a capped replay always runs the same inputs.
            std::sort(Files.begin(), Files.end());
            Inputs.insert(Inputs.end(), Files.begin(), Files.end());
        } else if (std::filesystem::is_regular_file(Arg, Ec)) {
            Inputs.emplace_back(Arg);
        }
    }
    if (CappedFrom != SIZE_MAX && Inputs.size() - CappedFrom > Max) Inputs.resize(CappedFrom + Max);
    return Inputs;
}

}  // namespace

int main(int argc, char** argv) {
    const auto Inputs = CollectInputs(argc, argv);
    size_t Ran = 0;
    for (const auto& P : Inputs) {
        std::ifstream In(P, std::ios::binary);
        const std::string Bytes((std::istreambuf_iterator<char>(In)),
                                std::istreambuf_iterator<char>());
        std::fprintf(stderr, "replay %s (%zu bytes)\n", P.c_str(), Bytes.size());
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(Bytes.data()), Bytes.size());
        ++Ran;
    }
    std::printf("%zu inputs replayed\n", Ran);
    return Ran == 0 ? 1 : 0;
}
