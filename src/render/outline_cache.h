#pragma once
// Outlines kept by what they are drawn from. A symbol's outline (its paths in symbol-local
// millimetres, with the boxes measured while making them) is a function of the record fields
// that reach the path code, the document options, the fonts, the note style table and the unit
// of the measuring surface. Every keystroke lays the whole score out again, and nearly every
// symbol then draws what an equal symbol drew in the build before: a cache keyed by those
// record fields, and emptied whenever the process-wide inputs change, hands out the kept paths
// (shared, not copied) instead of making them again.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace nuo4 {

class TKoGraphics;
struct TrecNuo4DocOptions;

// A number standing for the process-wide inputs of every outline: the document options (all
// but the pointer to the surface), the fonts of the usages and of the system, and the note style
// table. A number is never given to two different states of them, so equal numbers mean equal
// inputs. Each thread keeps its own number.
uint64_t Nuo4OutlineInputsStamp();
// Whether two option records are the same input of outlines: equal in every byte but the
// surface pointer.
bool Nuo4SameOutlineOptions(const TrecNuo4DocOptions& A, const TrecNuo4DocOptions& B);
// Said where the installed fonts or the music font change: every stamp given so far is stale.
// (The options need no word: the stamp compares them itself.)
void Nuo4OutlineInputsChanged();
// The inputs told by their content: a build sets them anew (the text fonts are reset and set
// from the score, the style table is rebuilt, at times from options half applied), and a state
// seen lately gets its number back, so that the stamp after the build's set-up is the one of
// the build before.
enum TNuo4OutlineInput : uint8_t { oiTextFonts, oiNoteStyles, oiCount };
void Nuo4OutlineInputSet(TNuo4OutlineInput AInput, const void* ABytes, size_t ASize);
// The surface's part in an outline: texts are measured only on a surface whose unit is the
// font's (or the world unit, as without a surface).
uint8_t Nuo4OutlineSurfaceKey(const TKoGraphics* G);

// Values by key, made under the inputs of one stamp; a new stamp empties the cache. The bound
// keeps two generations of at most ALimit entries each: a new generation starts when the
// current one is full, and an entry found in the older one moves to the current one, so what
// recent builds used stays. Safe to use from several threads (export jobs may build off the
// user-interface thread); a value is made outside the lock.
template <class TKey, class TValue, class THash>
class TNuo4OutlineCache {
  public:
    explicit TNuo4OutlineCache(size_t ALimit = 8192) : FLimit(ALimit) {}

    // The value kept for AKey, or AMake() (then kept).
    template <class TMake>
    TValue Get(const TKey& AKey, TMake&& AMake) {
        const uint64_t Stamp = Nuo4OutlineInputsStamp();
        {
            const std::lock_guard<std::mutex> Guard(FLock);
            if (Stamp != FStamp) {
                FNew.clear();
                FOld.clear();
                FStamp = Stamp;
            }
            if (auto It = FNew.find(AKey); It != FNew.end()) return It->second;
            if (auto Node = FOld.extract(AKey)) {
                TValue Value = Node.mapped();
                Rotate();
                FNew.insert(std::move(Node));
                return Value;
            }
        }
        TValue Value = AMake();
        const std::lock_guard<std::mutex> Guard(FLock);
        // Made under inputs that are no longer those of the cache: not kept.
        if (Stamp == FStamp && !FNew.contains(AKey)) {
            Rotate();
            FNew.emplace(AKey, Value);
        }
        return Value;
    }

    size_t Count() {
        const std::lock_guard<std::mutex> Guard(FLock);
        return FNew.size() + FOld.size();
    }

  private:
    void Rotate() {
        if (FNew.size() < FLimit) return;
        FOld = std::move(FNew);
        FNew.clear();
    }

    std::mutex FLock;
    size_t FLimit;
    uint64_t FStamp = 0;
    std::unordered_map<TKey, TValue, THash> FNew, FOld;
};

// Hash mixing for the keys.
inline void Nuo4OutlineHashMix(size_t& AHash, size_t AValue) {
    AHash ^= AValue + 0x9e3779b97f4a7c15ull + (AHash << 6) + (AHash >> 2);
}

}  // namespace nuo4
