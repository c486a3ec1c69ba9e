/*
 * Computes, for every basic index of a laid-out score, the velocity its note is played with and
 * whether it carries a fermata or a trill. One scan first reads each note's articulations, the
 * dynamic marks and texts on symbols and attachments, and the hairpin attachments into per-index
 * arrays. Each part's indexes are then walked in written order, carrying the current level from
 * one dynamic to the next and ramping it under hairpins. Last, the accents and sforzando floors
 * are applied to the notes.
 */
#include "playback/melody_dynamics.h"

#include <algorithm>

#include "format/attach_symbols.h"
#include "layout/arc_placement.h"
#include "layout/simple_buffer.h"
#include "render/note_symbol.h"
#include "render/symbol_attach.h"
#include "render/symbol_basic.h"

namespace nuo4 {

namespace {

// Added to an accented note's level before the sforzando floor and the clamp to 1..127; e.g. 112
// under ff plus 20 gives 132, played at 127.
constexpr int32_t AccentRaise = 20;
constexpr int32_t HairpinStep = 24;  // a hairpin with no dynamic after it
constexpr int32_t SforzandoVelocity = 115;
constexpr int32_t FortePianoAttack = 96;

// One velocity per dynamic rank, from ppp (0) to fff (7); Nuo4DynamicVelocity and the attached
// force marks both read it, so the text "mf" and an mf mark both give 80.
const int32_t LevelVelocity[8] = {16, 33, 49, 64, 80, 96, 112, 127};  // ppp … fff

// Only normal text and white space count, so a dynamic spread over several elements still reads as
// one word; other element kinds add nothing.
std::u16string PlainText(const TNuo4TextElementArray& AElements) {
    std::u16string R;
    for (const TRecNuo4TextElement& E : AElements) {
        if (E.aType == stetNormalText) R += E.NormalText;
        if (E.aType == stetWhiteSpace) R += u' ';
    }
    return R;
}

// A hairpin attachment: the basic index it hangs on, whether it diminishes, and the x where its
// drawn length ends, which bounds the notes it covers.
struct THairpin {
    int32_t Owner;
    bool bDim;
    double EndX;
};
// Comparator for std::lower_bound over Hairpins once they are sorted by owner.
bool ByOwner(const THairpin& A, int32_t AOwner) {
    return A.Owner < AOwner;
}

class TExpressionScan {
  public:
    // Every per-index array is sized to the basic count (a negative count gives empty arrays), so
    // lookups by an index below Count need no further check. Indexes that no part sequence
    // reaches, and all non-notes, keep the default velocity.
    TExpressionScan(const TNuo4SimpleBuffer& ABuffer, const TrecNuo4RepeatInfo& AInfo)
        : B(ABuffer), Info(AInfo), Count(size_t(std::max(0, ABuffer.Basic_GetCount()))) {
        Level.assign(Count, -1);
        Sforzando.assign(Count, 0);
        Accent.assign(Count, false);
        R.Fermata.assign(Count, false);
        R.Trill.assign(Count, false);
        R.Velocity.assign(Count, uint8_t(Nuo4DefaultVelocity));
    }

    // Velocities looks hairpins up with lower_bound, so they must be sorted by owner first; the
    // stable sort keeps several hairpins on one note in attachment order.
    TrecNuo4NoteExpression Run() {
        Marks();
        std::stable_sort(Hairpins.begin(), Hairpins.end(),
                         [](const THairpin& A, const THairpin& C) { return A.Owner < C.Owner; });
        for (const std::vector<int32_t>& Seq : PartSequences()) Velocities(Seq);
        return std::move(R);
    }

  private:
    // Spaces and dots are dropped and ASCII capitals lowered first, so "S.F.Z." and "m f" match as
    // "sfz" and "mf". The sf family sets only that note's floor; fp sets a floor of 96 on its note
    // and the level p (49) from there on; any other text sets a level only when it names one.
    void TextDynamic(const std::u16string& AText, int32_t AOwner) {
        std::u16string K;
        for (char16_t Ch : AText)
            if (Ch != u' ' && Ch != u'.') K.push_back(Ch >= u'A' && Ch <= u'Z' ? Ch + 32 : Ch);
        if (K == u"sf" || K == u"sfz" || K == u"fz" || K == u"sff" || K == u"sffz") {
            Sforzando[size_t(AOwner)] = SforzandoVelocity;
        } else if (K == u"fp") {
            Sforzando[size_t(AOwner)] = FortePianoAttack;
            Level[size_t(AOwner)] = LevelVelocity[2];
        } else if (const int32_t V = Nuo4DynamicVelocity(K); V > 0) {
            Level[size_t(AOwner)] = V;
        }
    }

    // Marks come both from the notes' own articulations and from attachments, since either can
    // carry an accent, fermata or trill.
    void Marks() {
        for (size_t I = 0; I < Count; ++I) {
            if (const TNuo4SymbolNote* N = B.Basic_GetSymbolNote(int32_t(I))) {
                for (const TrecNuo4ArticulationInfoItem& A :
                     N->ABCAttachmentsInfo.Get().Articulations) {
                    if (A.Articulation == mfsaZhongYin) Accent[I] = true;
                    if (A.Articulation == mfsaYanYin) R.Fermata[I] = true;
                    if (A.Articulation == mfsaChanYin) R.Trill[I] = true;
                }
            } else if (B.Basic_IsText(int32_t(I))) {
                TextDynamic(
                    PlainText(static_cast<const TNuo4SymbolText*>(B.Basic_GetSymbol(int32_t(I)))
                                  ->Rec()
                                  .GetElementArray()),
                    int32_t(I));
            }
        }
        for (int32_t A = 0; A < B.Attach_GetCount(); ++A) {
            const int32_t Owner = B.Attach_GetBasicIndex(A);
            // An attachment whose owner lies outside the basic range is skipped, keeping every
            // array index in bounds.
            if (Owner < 0 || size_t(Owner) >= Count) continue;
            if (B.Attach_IsAttachOften(A)) {
                const auto T = static_cast<const TNuo4SymbolAttachOften*>(B.Attach_GetSymbol(A))
                                   ->Rec()
                                   .ItemType;
                // The range check and the offset rely on the force items running from ppp to fff
                // in rank order, matching LevelVelocity.
                if (T >= agitoForce_ppp && T <= agitoForce_fff)
                    Level[size_t(Owner)] = LevelVelocity[T - agitoForce_ppp];
                if (T == agitoArticulation_ZhongYin) Accent[size_t(Owner)] = true;
                if (T == agitoArticulation_YanYin) R.Fermata[size_t(Owner)] = true;
                if (T == agitoArticulation_ChanYin) R.Trill[size_t(Owner)] = true;
            } else if (B.Attach_IsAttachText(A)) {
                TextDynamic(
                    PlainText(static_cast<const TNuo4SymbolAttachText*>(B.Attach_GetSymbol(A))
                                  ->Rec()
                                  .GetElementArray()),
                    Owner);
            } else if (B.Attach_IsAttachDynamic(A)) {
                const TNuo4Symbol* S = B.Attach_GetSymbol(A);
                const auto& Rec = static_cast<const TNuo4SymbolAttachDynamic*>(S)->Rec();
                // EndX is the symbol's x plus its length, in the same coordinates as the basic
                // symbols' positions that Ramp compares it with.
                Hairpins.push_back({Owner, Rec.bJianRuo, S->Pos().x() + Rec.Length});
            }
        }
    }

    // Each part's basic indexes in score order (repeats not unfolded).
    std::vector<std::vector<int32_t>> PartSequences() const {
        // The ranges of one part index in all columns are concatenated in column order; empty
        // ranges are skipped and indexes at or past Count are cut off.
        std::vector<std::vector<int32_t>> R;
        for (const TrecNuo4PlayColumn& C : Info.Columns)
            for (size_t P = 0; P < C.PartRanges.size(); ++P) {
                const TKoRange Rg = C.PartRanges[P];
                if (!Rg.IsNonEmpty()) continue;
                if (R.size() <= P) R.resize(P + 1);
                for (int32_t I = Rg.StartIndex; I <= Rg.EndIndex() && size_t(I) < Count; ++I)
                    R[P].push_back(I);
            }
        return R;
    }

    // Base is the level each index starts from; it is written only once, so notes a ramp has
    // already set keep the ramp's value when the walk reaches them.
    void Velocities(const std::vector<int32_t>& Seq) {
        std::vector<int32_t> Base(Count, -1);
        int32_t L = Nuo4DefaultVelocity;
        size_t RampEnd = 0;
        bool bRamp = false;
        int32_t RampTarget = 0;
        for (size_t Q = 0; Q < Seq.size(); ++Q) {
            const size_t I = size_t(Seq[Q]);
            // The ramp's target becomes the running level only after its last covered note; e.g.
            // notes ramped 64, 72, 80 towards 88 leave the following notes at 88.
            if (bRamp && Q > RampEnd) {
                bRamp = false;
                L = RampTarget;
            }
            // A written dynamic always overrides a running ramp and ends it.
            if (Level[I] >= 0) {
                L = Level[I];
                bRamp = false;
            }
            if (Base[I] < 0) Base[I] = L;
            for (auto It = std::lower_bound(Hairpins.begin(), Hairpins.end(), int32_t(I), ByOwner);
                 It != Hairpins.end() && It->Owner == int32_t(I); ++It)
                Ramp(Seq, Q, *It, L, Base, RampEnd, RampTarget, bRamp);
        }
        // Only notes get a velocity: the base (the default if none), plus the accent, raised to
        // any sforzando floor, then clamped to 1..127.
        for (int32_t I : Seq) {
            if (!B.Basic_IsNote(I)) continue;
            int32_t V = Base[size_t(I)] < 0 ? Nuo4DefaultVelocity : Base[size_t(I)];
            if (Accent[size_t(I)]) V += AccentRaise;
            V = std::max(V, Sforzando[size_t(I)]);
            R.Velocity[size_t(I)] = uint8_t(std::clamp(V, 1, 127));
        }
    }

    // A hairpin from the note at Seq[Q]: the notes under it on its line, up to the next
    // dynamic, ramp from the level there to that dynamic (when it comes soon and lies the
    // hairpin's way), else one step up or down.
    void Ramp(const std::vector<int32_t>& Seq, size_t Q, const THairpin& H, int32_t L0,
              std::vector<int32_t>& Base, size_t& RampEnd, int32_t& RampTarget, bool& bRamp) {
        // The scan begins at the owner itself, and a dynamic on the owner is its start level, not
        // a target.
        const int32_t Line = Nuo4LineIndexOfBasicIndex(B.LineInfoArray, H.Owner);
        std::vector<size_t> Covered;
        size_t Next = Seq.size();
        for (size_t K = Q; K < Seq.size(); ++K) {
            const int32_t I = Seq[K];
            if (K > Q && Level[size_t(I)] >= 0) {
                Next = K;
                break;
            }
            // Coverage stops at the first index on another line or lying more than 0.5 to the
            // right of the hairpin's end.
            if (Nuo4LineIndexOfBasicIndex(B.LineInfoArray, I) != Line ||
                B.Basic_GetSymbol(I)->Pos().x() > H.EndX + 0.5)
                break;
            if (B.Basic_IsNote(I)) Covered.push_back(K);
        }
        // With no dynamic under the hairpin, the next one anywhere later in the part is sought,
        // starting after the last covered note.
        if (Next == Seq.size())
            for (size_t K = Covered.empty() ? Q + 1 : Covered.back() + 1; K < Seq.size(); ++K)
                if (Level[size_t(Seq[K])] >= 0) {
                    Next = K;
                    break;
                }
        // The fallback target is one step from the start level, kept within 16..127.
        int32_t Target = std::clamp(L0 + (H.bDim ? -HairpinStep : HairpinStep), 16, 127);
        if (Next < Seq.size() && !Covered.empty()) {
            const int32_t LastMeasure = B.GetMeasureIndex_FromBasicIndex(Seq[Covered.back()]);
            const int32_t NextMeasure = B.GetMeasureIndex_FromBasicIndex(Seq[Next]);
            const int32_t V = Level[size_t(Seq[Next])];
            // The later dynamic becomes the target only if it falls in the last covered note's
            // measure or the next and lies the hairpin's way; e.g. a crescendo from mf (80) to ff
            // (112) in the next measure ramps towards 112, but one that ends at p takes 80 + 24 =
            // 104.
            if (NextMeasure <= LastMeasure + 1 && (H.bDim ? V < L0 : V > L0)) Target = V;
        }
        const size_t N = Covered.size();
        // Note M of N gets L0 plus M/N of the distance, rounded to nearest, so the last covered
        // note stays short of the target: 3 notes from 64 towards 88 get 64, 72, 80.
        for (size_t M = 0; M < N; ++M)
            Base[size_t(Seq[Covered[M]])] =
                L0 +
                int32_t(double(Target - L0) * double(M) / double(N) + (Target > L0 ? 0.5 : -0.5));
        // A hairpin that covers no note leaves the running level untouched.
        if (N > 0) {
            RampEnd = Covered.back();
            RampTarget = Target;
            bRamp = true;
        }
    }

    const TNuo4SimpleBuffer& B;
    const TrecNuo4RepeatInfo& Info;
    size_t Count;
    std::vector<int32_t> Level;      // a dynamic written at the index, -1 none
    std::vector<int32_t> Sforzando;  // the velocity of that note alone, 0 none
    // Set where an accent articulation or accent attachment is on the index.
    std::vector<bool> Accent;
    std::vector<THairpin> Hairpins;
    TrecNuo4NoteExpression R;
};

}  // namespace

// Only an exact lowercase name matches; TextDynamic does the normalising, so raw text with
// capitals or dots gives 0 here.
int32_t Nuo4DynamicVelocity(const std::u16string& AText) {
    static const char16_t* const Names[8] = {u"ppp", u"pp", u"p",  u"mp",
                                             u"mf",  u"f",  u"ff", u"fff"};
    for (int32_t K = 0; K < 8; ++K)
        if (AText == Names[K]) return LevelVelocity[K];
    return 0;
}

// Each call runs one scan on a fresh TExpressionScan; its vectors are all sized to the basic
// count.
TrecNuo4NoteExpression Nuo4NoteExpression(const TNuo4SimpleBuffer& ABuffer,
                                          const TrecNuo4RepeatInfo& AInfo) {
    return TExpressionScan(ABuffer, AInfo).Run();
}

}  // namespace nuo4
