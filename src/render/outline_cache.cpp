#include "render/outline_cache.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstring>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "format/doc_options.h"
#include "render/draw_utils.h"

namespace nuo4 {

namespace {

static_assert(std::is_trivially_copyable_v<TrecNuo4DocOptions> &&
                  std::is_standard_layout_v<TrecNuo4DocOptions>,
              "the options are compared byte by byte");

std::atomic<uint64_t> GNextStamp{1};
// Counts the changes of the installed fonts and of the music font.
std::atomic<uint64_t> GChanges{0};
// The number of each input's current state.
std::array<std::atomic<uint64_t>, oiCount> GInputIds{};

// The inputs a thread's stamp was given for.
struct TKeptInputs {
    bool bValid = false;
    uint64_t Changes = 0;
    std::array<uint64_t, oiCount> Ids{};
    uint64_t Stamp = 0;
    TrecNuo4DocOptions Options;
};

// The bytes of the options around the surface pointer: the surface is not an input of any
// outline (its unit is, in the keys).
constexpr size_t SurfaceAt = offsetof(TrecNuo4DocOptions, DestGraphics);
constexpr size_t AfterSurface = SurfaceAt + sizeof(void*);

}  // namespace

bool Nuo4SameOutlineOptions(const TrecNuo4DocOptions& A, const TrecNuo4DocOptions& B) {
    const auto* PA = reinterpret_cast<const unsigned char*>(&A);
    const auto* PB = reinterpret_cast<const unsigned char*>(&B);
    return std::memcmp(PA, PB, SurfaceAt) == 0 &&
           std::memcmp(PA + AfterSurface, PB + AfterSurface, sizeof(A) - AfterSurface) == 0;
}

namespace {

// Out of line, so that a profile counts the stamps given.
[[gnu::noinline]] uint64_t NewStamp() {
    return GNextStamp.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace

void Nuo4OutlineInputSet(TNuo4OutlineInput AInput, const void* ABytes, size_t ASize) {
    // The last few states of each input; numbers come from the stamps' counter, so no number
    // ever stands for two states.
    // Never destroyed: the music font, itself a static, reports its fonts again as it goes
    // at exit, after statics made later than it are gone.
    static std::mutex& Lock = *new std::mutex;
    static auto& Seen = *new std::array<std::vector<std::pair<std::string, uint64_t>>, oiCount>;
    const std::string State(static_cast<const char*>(ABytes), ASize);
    const std::lock_guard<std::mutex> Guard(Lock);
    auto& List = Seen[AInput];
    uint64_t Id = 0;
    for (const auto& [Bytes, Number] : List)
        if (Bytes == State) Id = Number;
    if (Id == 0) {
        if (List.size() >= 8) List.clear();
        Id = NewStamp();
        List.emplace_back(State, Id);
    }
    GInputIds[AInput].store(Id, std::memory_order_release);
}

uint64_t Nuo4OutlineInputsStamp() {
    static thread_local TKeptInputs Kept;
    const TrecNuo4DocOptions& O = Nuo4DocOptions();
    const uint64_t Changes = GChanges.load(std::memory_order_acquire);
    std::array<uint64_t, oiCount> Ids;
    for (size_t I = 0; I < Ids.size(); ++I) Ids[I] = GInputIds[I].load(std::memory_order_acquire);
    if (Kept.bValid && Kept.Changes == Changes && Kept.Ids == Ids &&
        Nuo4SameOutlineOptions(Kept.Options, O))
        return Kept.Stamp;
    std::memcpy(static_cast<void*>(&Kept.Options), &O, sizeof(O));
    Kept.bValid = true;
    Kept.Changes = Changes;
    Kept.Ids = Ids;
    Kept.Stamp = NewStamp();
    return Kept.Stamp;
}

void Nuo4OutlineInputsChanged() {
    GChanges.fetch_add(1, std::memory_order_acq_rel);
}

uint8_t Nuo4OutlineSurfaceKey(const TKoGraphics* G) {
    return G ? uint8_t(G->PageUnit()) : uint8_t(kuWorld);
}

}  // namespace nuo4
