#include "render/outline_cache.h"

#include <atomic>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "format/doc_options.h"
#include "render/draw_utils.h"

namespace nuo4 {

namespace {

static_assert(std::is_trivially_copyable_v<TrecNuo4DocOptions> &&
                  std::is_standard_layout_v<TrecNuo4DocOptions>,
              "the options are compared byte by byte");

std::atomic<uint64_t> GNextStamp{1};
// Counts the changes of fonts and note styles.
std::atomic<uint64_t> GChanges{0};

// The inputs a thread's stamp was given for.
struct TKeptInputs {
    bool bValid = false;
    uint64_t Changes = 0;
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

uint64_t Nuo4OutlineInputsStamp() {
    static thread_local TKeptInputs Kept;
    const TrecNuo4DocOptions& O = Nuo4DocOptions();
    const uint64_t Changes = GChanges.load(std::memory_order_acquire);
    if (Kept.bValid && Kept.Changes == Changes && Nuo4SameOutlineOptions(Kept.Options, O))
        return Kept.Stamp;
    std::memcpy(static_cast<void*>(&Kept.Options), &O, sizeof(O));
    Kept.bValid = true;
    Kept.Changes = Changes;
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
