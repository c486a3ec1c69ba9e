/*
 * Turns a buffer's symbols into repeat data, then into the order in which measures are played.
 * TRepeatScan first cuts every line into per-measure columns, merging measure k of each part of a
 * braced system into one column. It also fills a table from basic index to column. The bar line,
 * volta and mark passes look columns up in that table, so they run only after it is filled. Jump
 * marks come from attachments and from text symbols, which Nuo4JumpMarkOfText classifies.
 * PlayOrder walks the columns with per-target pass counters, picks voltas by pass, follows each
 * D.C. and D.S. once, and applies Fine and To Coda only after such a jump.
 */
#include "playback/repeat_info.h"

#include <algorithm>
#include <set>

#include "format/attach_symbols.h"
#include "layout/arc_placement.h"
#include "layout/simple_buffer.h"
#include "render/symbol_attach.h"
#include "render/symbol_basic.h"

namespace nuo4 {

namespace {

// Both signs lie beyond the 16-bit range, so each string holds a surrogate pair and is matched as
// a substring rather than as one char16_t.
constexpr char16_t SegnoSign[] = u"\U0001D10B";  // 𝄋
constexpr char16_t CodaSign[] = u"\U0001D10C";   // 𝄌

// blsRepeatBoth answers true here and in IsEndRepeat, so one double-sided bar line closes one
// repeat and opens the next.
bool IsStartRepeat(TNuo4BarlineStyle S) {
    return S == blsRepeatStart || S == blsRepeatBoth;
}
bool IsEndRepeat(TNuo4BarlineStyle S) {
    return S == blsRepeatEnd || S == blsRepeatBoth;
}

bool StartsWith(const std::u16string& S, std::u16string_view P) {
    return S.size() >= P.size() && std::u16string_view(S).substr(0, P.size()) == P;
}
bool Has(const std::u16string& S, std::u16string_view P) {
    return S.find(P) != std::u16string::npos;
}

// The pieces of a line, one per measure: together they hold every symbol of the line but its
// closing return, each measure from its first symbol up to the next one's.
std::vector<TKoRange> LineColumns(const TNuo4SimpleBuffer& B, int32_t ALine) {
    std::vector<TKoRange> R;
    const TrecNuo4LineInfoItem& L = B.LineInfoArray[size_t(ALine)];
    const TKoRange Line = L.GetBasicIndexRangeExcludeReturn();
    const TKoRange M = L.MeasureIndexRange;
    if (!Line.IsNonEmpty() || !M.IsNonEmpty()) return R;
    for (int32_t K = M.StartIndex; K <= M.EndIndex(); ++K) {
        if (!B.CheckMeasureIndex(K)) continue;
        const int32_t Lo = K == M.StartIndex
                               ? Line.StartIndex
                               : B.MeasureInfoArray[size_t(K)].BasicIndexRange.StartIndex;
        int32_t Hi = Line.EndIndex();
        if (K < M.EndIndex() && B.CheckMeasureIndex(K + 1))
            Hi = B.MeasureInfoArray[size_t(K + 1)].BasicIndexRange.StartIndex - 1;
        const int32_t S = std::max(Lo, Line.StartIndex), E = std::min(Hi, Line.EndIndex());
        if (E >= S) R.push_back(TKoRange::FromStartEnd(S, E));
    }
    return R;
}

// Gathers the columns and their marks.
class TRepeatScan {
  public:
    // Holds a reference to the buffer, which must outlive the scan; GetRepeatInfo builds a
    // temporary scan for a single Run.
    explicit TRepeatScan(const TNuo4SimpleBuffer& ABuffer) : B(ABuffer) {}

    TrecNuo4RepeatInfo Run() {
        MakeColumns();
        // Resize comes after MakeColumns so StartRepeat and EndRepeat get one entry per column.
        R.Resize(int32_t(R.Columns.size()));
        // Indexes outside every column, such as each line's closing return, keep -1, which
        // ColumnOfIndex passes on as no column.
        ColumnOf.assign(size_t(std::max(0, B.Basic_GetCount())), -1);
        for (int32_t C = 0; C < int32_t(R.Columns.size()); ++C)
            for (const TKoRange& P : R.Columns[size_t(C)].PartRanges)
                for (int32_t I = P.StartIndex; P.IsNonEmpty() && I <= P.EndIndex(); ++I)
                    ColumnOf[size_t(I)] = C;
        // These passes read ColumnOf through ColumnOfIndex, so they must follow the table filled
        // above.
        Barlines();
        Voltas();
        Marks();
        return std::move(R);
    }

  private:
    void MakeColumns() {
        const int32_t LineCount = int32_t(B.LineInfoArray.size());
        auto AddSingle = [&](int32_t L) {
            for (const TKoRange& P : LineColumns(B, L)) R.Columns.push_back({{P}});
        };
        // Without system info every line is taken alone, in line order, one column per measure.
        if (B.SystemLineInfoArray.empty()) {
            for (int32_t L = 0; L < LineCount; ++L) AddSingle(L);
            return;
        }
        for (const TrecNuo4SystemLineInfoItem& S : B.SystemLineInfoArray) {
            const TKoRange Lines = S.LineIndexRange;
            // A system whose line range is empty or runs past the line array is skipped; once
            // system info exists, only lines inside some system get columns.
            if (!Lines.IsNonEmpty() || Lines.EndIndex() >= LineCount) continue;
            // A system without a brace attachment lists its lines one after another, like single
            // lines.
            if (S.AttachIndex_Brace < 0) {
                for (int32_t L = Lines.StartIndex; L <= Lines.EndIndex(); ++L) AddSingle(L);
                continue;
            }
            // Measure k of every part sounds together.
            const size_t First = R.Columns.size();
            for (int32_t L = Lines.StartIndex; L <= Lines.EndIndex(); ++L) {
                const size_t Part = size_t(L - Lines.StartIndex);
                const std::vector<TKoRange> Pieces = LineColumns(B, L);
                for (size_t K = 0; K < Pieces.size(); ++K) {
                    if (First + K >= R.Columns.size()) R.Columns.emplace_back();
                    std::vector<TKoRange>& Parts = R.Columns[First + K].PartRanges;
                    if (Parts.size() <= Part) Parts.resize(Part + 1, TKoRange::Invalid());
                    Parts[Part] = Pieces[K];
                }
            }
        }
    }

    // Whether a note of column AColumn lies before (bBefore) or after the basic index.
    bool NoteBeside(int32_t AColumn, int32_t AIndex, bool bBefore) const {
        // Only the part range containing AIndex is searched. The before case covers its start up
        // to AIndex-1, and the after case covers AIndex itself through its end, so a note at
        // AIndex counts as after. An index in no part of the column gives false.
        for (const TKoRange& P : R.Columns[size_t(AColumn)].PartRanges) {
            if (!P.Contains(AIndex)) continue;
            const int32_t Lo = bBefore ? P.StartIndex : AIndex;
            const int32_t Hi = bBefore ? AIndex - 1 : P.EndIndex();
            for (int32_t I = Lo; I <= Hi; ++I)
                if (B.Basic_IsNote(I)) return true;
        }
        return false;
    }
    // A mark that ends the music of its column (D.C., Fine, "To Coda"): one written before the
    // first note of a measure belongs to the measure before.
    int32_t JumpColumn(int32_t AOwner) const {
        // Example: a D.C. owned by the first symbol of column 5, before any note there, goes to
        // column 4; column 0 has no earlier column and keeps it. An owner in no column gives -1,
        // and AddMark drops the mark.
        const int32_t C = ColumnOfIndex(AOwner);
        if (C > 0 && !NoteBeside(C, AOwner, true)) return C - 1;
        return C;
    }
    // A mark where the music resumes (segno, coda): one written after the last note of a
    // measure belongs to the measure after.
    int32_t TargetColumn(int32_t AOwner) const {
        // Example: a segno owned by a bar line after the last note of column 3 moves to column 4;
        // the last column has no later one and keeps it.
        const int32_t C = ColumnOfIndex(AOwner);
        if (C >= 0 && C + 1 < int32_t(R.Columns.size()) && !NoteBeside(C, AOwner, false))
            return C + 1;
        return C;
    }
    int32_t ColumnOfIndex(int32_t AIndex) const {
        if (AIndex < 0 || AIndex >= int32_t(ColumnOf.size())) return -1;
        return ColumnOf[size_t(AIndex)];
    }

    void Barlines() {
        const int32_t N = int32_t(R.Columns.size());
        // Every part of every column is scanned, so the same repeat written in several parts sets
        // the same flag.
        for (int32_t C = 0; C < N; ++C)
            for (const TKoRange& P : R.Columns[size_t(C)].PartRanges) {
                bool bNote = false;
                // bNote records whether a note has already appeared in this part's range of the
                // column, which decides whether a bar line sits at the measure's end or its start.
                for (int32_t I = P.StartIndex; P.IsNonEmpty() && I <= P.EndIndex(); ++I) {
                    if (B.Basic_IsNote(I)) bNote = true;
                    if (!B.Basic_IsBarline(I)) continue;
                    const TNuo4BarlineStyle S =
                        static_cast<const TNuo4SymbolBarline*>(B.Basic_GetSymbol(I))
                            ->Rec()
                            .BarlineStyle;
                    // A bar line after the measure's notes closes it; one before them opens it.
                    const int32_t Close = bNote ? C : C - 1;
                    // Example: an end-repeat after the notes of column 3 sets EndRepeat[3]; a
                    // start-repeat before them gives Close 2 and sets StartRepeat[3]. Before any
                    // note of column 0 only the start side can apply, and after the notes of the
                    // last column only the end side can.
                    if (IsEndRepeat(S) && Close >= 0) R.EndRepeat[size_t(Close)] = true;
                    if (IsStartRepeat(S) && Close + 1 < N) R.StartRepeat[size_t(Close + 1)] = true;
                }
            }
    }

    // Voltas from the marks on bar lines. A volta ends where the next one begins, or at the
    // first bar line that can close it (an end-repeat, double or final bar line); it does not
    // run past the line of a braced system.
    void Voltas() {
        const int32_t MC = B.GetMeasureCount();
        std::vector<std::pair<int32_t, std::u16string>> Marks;  // first measure, label
        // A volta mark is looked for on a bar line at the start of measure M, else at the end of
        // measure M-1, and the volta begins at M; measure 0 never starts one. Marks stays in
        // ascending measure order, which the Next lookup below relies on.
        for (int32_t M = 1; M < MC; ++M) {
            const TKoRange Here = B.MeasureInfoArray[size_t(M)].BasicIndexRange;
            const TKoRange Before = B.MeasureInfoArray[size_t(M - 1)].BasicIndexRange;
            int32_t Bar = -1;
            if (B.Basic_IsBarline(Here.StartIndex))
                Bar = Here.StartIndex;
            else if (B.Basic_IsBarline(Before.EndIndex()))
                Bar = Before.EndIndex();
            if (Bar < 0) continue;
            const auto& F = B.Basic_GetSymbol(Bar)->ABCAttachmentsInfo.Get().FangZiInfo;
            if (F.bWithFangZi) Marks.push_back({M, F.FangeZiText});
        }
        auto LineOf = [&](int32_t M) {
            return Nuo4LineIndexOfBasicIndex(
                B.LineInfoArray, B.MeasureInfoArray[size_t(M)].BasicIndexRange.StartIndex);
        };
        std::set<std::pair<int32_t, int32_t>> Seen;
        for (size_t K = 0; K < Marks.size(); ++K) {
            const int32_t M0 = Marks[K].first;
            const int32_t Next = K + 1 < Marks.size() ? Marks[K + 1].first : MC;
            int32_t M1 = M0;
            // M1 grows while the following measure exists and lies before the next mark's measure.
            // It stops at a bar line that can close a volta or, outside a single-part system line,
            // at a line change. Example: marks at measures 5 and 7, with no closing bar at the end
            // of 5, give a volta over 5..6.
            for (;; ++M1) {
                if (M1 + 1 >= Next || M1 + 1 >= MC) break;
                const int32_t Last = B.MeasureInfoArray[size_t(M1)].BasicIndexRange.EndIndex();
                if (const auto* Bar =
                        dynamic_cast<const TNuo4SymbolBarline*>(B.Basic_GetSymbol(Last));
                    Bar && Bar->CanEndWithFangZi())
                    break;
                if (!B.Basic_InSinglePartSystemLine(Last) && LineOf(M1 + 1) != LineOf(M1)) break;
            }
            const TKoRange First = B.MeasureInfoArray[size_t(M0)].BasicIndexRange;
            // The first note of the first measure and the last symbol of the last one.
            int32_t From = First.StartIndex;
            while (From < First.EndIndex() && !B.Basic_IsNote(From)) ++From;
            const int32_t C0 = ColumnOfIndex(From);
            const int32_t C1 =
                ColumnOfIndex(B.MeasureInfoArray[size_t(M1)].BasicIndexRange.EndIndex());
            // Seen drops a second volta over the same columns, as when measure k of several parts,
            // or a bar line mark and an attachment, describe one ending. A start with no column,
            // or an end before the start, is dropped too.
            if (C0 < 0 || C1 < C0 || !Seen.insert({C0, C1}).second) continue;
            R.Voltas.push_back({C0, C1, Nuo4VoltaNumbers(Marks[K].second)});
        }
        // Voltas drawn as attachments are endings as well.
        for (const TrecNuo4AttachVolta& V : Nuo4AttachmentVoltas(B)) {
            // Same first-note rule as for bar line marks.
            int32_t From = V.FirstIndex;
            while (From < V.LastIndex && !B.Basic_IsNote(From)) ++From;
            const int32_t C0 = ColumnOfIndex(From), C1 = ColumnOfIndex(V.LastIndex);
            if (C0 < 0 || C1 < C0 || !Seen.insert({C0, C1}).second) continue;
            R.Voltas.push_back({C0, C1, Nuo4VoltaNumbers(V.Label)});
        }
        // Sorted by first column so PlayOrder can chain neighbouring voltas; where several start
        // at one column, PlayOrder uses only the first.
        std::sort(R.Voltas.begin(), R.Voltas.end(),
                  [](const TrecNuo4Volta& A, const TrecNuo4Volta& C) {
                      return A.FirstColumn < C.FirstColumn;
                  });
    }

    // Coda signs are only collected here, because whether a sign is a coda or a leave point
    // depends on every To Coda mark. Those are known only after Marks has read all attachments and
    // texts.
    void AddMark(TNuo4JumpMarkKind AKind, int32_t AOwner, int32_t ANumber, bool bConRep) {
        switch (AKind) {
            case jmkDaCapo:
            case jmkDalSegno: {
                const int32_t C = JumpColumn(AOwner);
                // A mark whose owner maps to no column is dropped.
                if (C >= 0) R.Jumps.push_back({C, AKind == jmkDaCapo, ANumber, bConRep});
                break;
            }
            case jmkFine:
                if (const int32_t C = JumpColumn(AOwner); C >= 0) R.Fines.push_back(C);
                break;
            case jmkToCoda:
                if (const int32_t C = JumpColumn(AOwner); C >= 0) R.ToCodas.push_back(C);
                break;
            case jmkSegno:
                if (const int32_t C = TargetColumn(AOwner); C >= 0)
                    R.Segnos.push_back({C, ANumber});
                break;
            case jmkCoda:
                CodaSigns.push_back(AOwner);
                break;
            case jmkNone:
                break;
        }
    }

    void Marks() {
        // Attachments without an owner are skipped, and the rest are read as fixed marks or as
        // texts. Free text symbols follow, each as its own owner.
        for (int32_t A = 0; A < B.Attach_GetCount(); ++A) {
            const int32_t Owner = B.Attach_GetBasicIndex(A);
            if (Owner < 0) continue;
            if (B.Attach_IsAttachOften(A)) {
                const auto* O = static_cast<const TNuo4SymbolAttachOften*>(B.Attach_GetSymbol(A));
                OftenMark(O->Rec().ItemType, Owner);
            } else if (B.Attach_IsAttachText(A)) {
                const auto* T = static_cast<const TNuo4SymbolAttachText*>(B.Attach_GetSymbol(A));
                TextMark(T->Rec().GetElementArray(), Owner);
            }
        }
        for (int32_t I = 0; I < B.Basic_GetCount(); ++I)
            if (B.Basic_IsText(I))
                TextMark(static_cast<const TNuo4SymbolText*>(B.Basic_GetSymbol(I))
                             ->Rec()
                             .GetElementArray(),
                         I);
        // Coda signs: after a "To Coda" text every sign is where the coda begins; without one
        // the first of two signs is where the music leaves for the second.
        std::sort(CodaSigns.begin(), CodaSigns.end());
        // After sorting by basic index the first sign is the earliest. Example: with no To Coda
        // and signs owned at indexes 40 and 90 in columns 6 and 14, ToCodas gets {6} and Codas
        // {14}. A lone sign is always a coda.
        for (size_t K = 0; K < CodaSigns.size(); ++K) {
            if (R.ToCodas.empty() && K == 0 && CodaSigns.size() >= 2) {
                if (const int32_t C = JumpColumn(CodaSigns[K]); C >= 0) ToCodaBySign = C;
                continue;
            }
            if (const int32_t C = TargetColumn(CodaSigns[K]); C >= 0) R.Codas.push_back(C);
        }
        if (ToCodaBySign >= 0) R.ToCodas.push_back(ToCodaBySign);
        // Codas must be ascending for the upper_bound in PlayOrder.
        for (auto* V : {&R.ToCodas, &R.Codas, &R.Fines}) std::sort(V->begin(), V->end());
        std::sort(R.Jumps.begin(), R.Jumps.end(),
                  [](const TrecNuo4Jump& A, const TrecNuo4Jump& C) { return A.Column < C.Column; });
        // The same jump written in several parts is one jump.
        R.Jumps.erase(std::unique(R.Jumps.begin(), R.Jumps.end(),
                                  [](const TrecNuo4Jump& A, const TrecNuo4Jump& C) {
                                      // Equality on column only, so one jump per column survives,
                                      // whichever one the sort placed first.
                                      return A.Column == C.Column;
                                  }),
                      R.Jumps.end());
    }

    void OftenMark(TNuo4AttachmentsGroupItemType_Often AType, int32_t AOwner) {
        // Numbered variants pass their number so the D.S. goes to that segno; the combined
        // variants (12, 13, 23) pass 0 and match any segno. Types not listed are not marks.
        switch (AType) {
            case agitoRepeat_DC:
                return AddMark(jmkDaCapo, AOwner, 0, false);
            case agitoRepeat_DS:
            case agitoRepeat_DS12:
            case agitoRepeat_DS13:
            case agitoRepeat_DS23:
                return AddMark(jmkDalSegno, AOwner, 0, false);
            case agitoRepeat_DS1:
                return AddMark(jmkDalSegno, AOwner, 1, false);
            case agitoRepeat_DS2:
                return AddMark(jmkDalSegno, AOwner, 2, false);
            case agitoRepeat_DS3:
                return AddMark(jmkDalSegno, AOwner, 3, false);
            case agitoRepeat_Fine:
                return AddMark(jmkFine, AOwner, 0, false);
            case agitoRepeat_Coda:
                return AddMark(jmkCoda, AOwner, 0, false);
            case agitoRepeat_Segno:
            case agitoRepeat_Segno12:
            case agitoRepeat_Segno13:
            case agitoRepeat_Segno23:
                return AddMark(jmkSegno, AOwner, 0, false);
            case agitoRepeat_Segno1:
                return AddMark(jmkSegno, AOwner, 1, false);
            case agitoRepeat_Segno2:
                return AddMark(jmkSegno, AOwner, 2, false);
            case agitoRepeat_Segno3:
                return AddMark(jmkSegno, AOwner, 3, false);
            default:
                return;
        }
    }

    void TextMark(const TNuo4TextElementArray& AElements, int32_t AOwner) {
        // Only normal-text and white-space elements are joined, and other element kinds are
        // ignored. Text marks carry no segno number.
        std::u16string Text;
        for (const TRecNuo4TextElement& E : AElements) {
            if (E.aType == stetNormalText) Text += E.NormalText;
            if (E.aType == stetWhiteSpace) Text += u' ';
        }
        bool bConRep = false;
        const TNuo4JumpMarkKind K = Nuo4JumpMarkOfText(Text, bConRep);
        AddMark(K, AOwner, 0, bConRep);
    }

    const TNuo4SimpleBuffer& B;
    TrecNuo4RepeatInfo R;
    std::vector<int32_t> ColumnOf;
    std::vector<int32_t> CodaSigns;
    int32_t ToCodaBySign = -1;
};

}  // namespace

void TrecNuo4RepeatInfo::Resize(int32_t ACount) {
    // Existing entries are kept and new flags start false.
    Columns.resize(size_t(ACount));
    StartRepeat.resize(size_t(ACount));
    EndRepeat.resize(size_t(ACount));
}

std::vector<TrecNuo4AttachVolta> Nuo4AttachmentVoltas(const TNuo4SimpleBuffer& B) {
    // Volta-type fang-zi attachments with a record and an owner are read in attachment order. A
    // left piece waits on Open until a right piece takes the most recent waiting one and stretches
    // its LastIndex to the right piece's owner. A right piece with nothing waiting is ignored.
    std::vector<TrecNuo4AttachVolta> R;
    std::vector<std::pair<size_t, int32_t>> Open;  // left pieces waiting for their right piece
    for (int32_t A = 0; A < B.Attach_GetCount(); ++A) {
        if (!B.Attach_IsAttachFangZi(A)) continue;
        const TNuo4Symbol* S = B.Attach_GetSymbol(A);
        const auto* Rec = static_cast<const TrecNuo4SymbolAttachFangZi*>(S->GetSymbolRecPtr());
        const int32_t Owner = B.Attach_GetBasicIndex(A);
        if (!Rec || Rec->FangZiType != afztFangZi || Owner < 0) continue;
        if (Rec->ContinueStyle == lscsRight) {
            // The right piece of a volta that runs on to the next line ends it.
            if (!R.empty() && !Open.empty()) {
                R[Open.back().first].LastIndex = std::max(R[Open.back().first].LastIndex, Owner);
                Open.pop_back();
            }
            continue;
        }
        TrecNuo4AttachVolta V{Owner, Owner, Rec->Text_ABC};
        const int32_t Line = Nuo4LineIndexOfBasicIndex(B.LineInfoArray, Owner);
        if (Rec->ContinueStyle == lscsFull && Line >= 0) {
            // It ends at the last symbol of its line left of its right end.
            const double X =
                B.Basic_GetSymbol(Owner)->Pos().x() + S->AttachInfo().AttachPos.x() + Rec->Length;
            const TKoRange L = B.LineInfoArray[size_t(Line)].GetBasicIndexRangeExcludeReturn();
            for (int32_t I = Owner; L.IsNonEmpty() && I <= L.EndIndex(); ++I)
                if (B.Basic_GetSymbol(I)->Pos().x() <= X + 0.5) V.LastIndex = I;
        }
        // The slot is recorded before the push, so it equals the volta's index in R.
        if (Rec->ContinueStyle == lscsLeft) Open.push_back({R.size(), Owner});
        R.push_back(V);
    }
    return R;
}

std::vector<int32_t> Nuo4VoltaNumbers(const std::u16string& ALabel) {
    std::vector<int32_t> R;
    int32_t Prev = -1;
    bool bRange = false;
    // Each digit run is read as one number, capped at 99. A dash, tilde, en dash or fullwidth
    // tilde since the previous number fills the gap between them. Example: "1-3." pushes 1, then 2
    // and 3, while "3-1" fills nothing and gives {1, 3}. Zero is never pushed and never starts a
    // range.
    for (size_t I = 0; I < ALabel.size();) {
        const char16_t Ch = ALabel[I];
        if (Ch >= u'0' && Ch <= u'9') {
            int32_t V = 0;
            for (; I < ALabel.size() && ALabel[I] >= u'0' && ALabel[I] <= u'9'; ++I)
                V = std::min(V * 10 + (ALabel[I] - u'0'), 99);
            if (bRange && Prev > 0)
                for (int32_t K = Prev + 1; K < V; ++K) R.push_back(K);
            if (V > 0) R.push_back(V);
            Prev = V;
            bRange = false;
            continue;
        }
        if (Ch == u'-' || Ch == u'~' || Ch == u'\u2013' || Ch == u'\uFF5E') bRange = true;
        ++I;
    }
    std::sort(R.begin(), R.end());
    R.erase(std::unique(R.begin(), R.end()), R.end());
    return R;
}

TNuo4JumpMarkKind Nuo4JumpMarkOfText(const std::u16string& AText, bool& bConRep) {
    // Lower case, without spaces and dots: "D.S. al Coda" reads "dsalcoda".
    std::u16string K;
    for (char16_t Ch : AText) {
        if (Ch == u' ' || Ch == u'\t' || Ch == u'.' || Ch == u'\u3002' || Ch == u'\r' ||
            Ch == u'\n')
            continue;
        K.push_back(Ch >= u'A' && Ch <= u'Z' ? char16_t(Ch - u'A' + u'a') : Ch);
    }
    // Only ASCII capitals are lowered, and bConRep is set even when no mark is found. The checks
    // run in order, so prefix tests win: "D.S. al Coda" gives DalSegno, not ToCoda, and any key
    // starting with "dc" is D.C. Fine, segno and coda need the whole key to match.
    bConRep = Has(K, u"conrep");
    if (K.empty()) return jmkNone;
    if (StartsWith(K, u"dc") || StartsWith(K, u"dacapo") || Has(K, u"从头反复")) return jmkDaCapo;
    if (StartsWith(K, u"ds") || StartsWith(K, u"dalsegno") ||
        Has(K, std::u16string(u"从") + SegnoSign))
        return jmkDalSegno;
    if (StartsWith(K, u"tocoda") || Has(K, std::u16string(u"到") + CodaSign) ||
        StartsWith(K, std::u16string(u"to") + CodaSign))
        return jmkToCoda;
    if (K == u"fine" || K == u"结束") return jmkFine;
    if (K == SegnoSign || K == u"segno") return jmkSegno;
    if (K == CodaSign || K == u"coda") return jmkCoda;
    return jmkNone;
}

TrecNuo4RepeatInfo GetRepeatInfo(const TNuo4SimpleBuffer& B) {
    // A new scan on each call; nothing is cached.
    return TRepeatScan(B).Run();
}

namespace {

// A run of voltas, each beginning right after the one before.
struct TChain {
    std::vector<size_t> Voltas;  // indexes into the info's voltas
    int32_t Body = 0;            // first column of the music before the first volta
    int32_t Total = 2;           // passes through the body
    // Largest pass number of any volta in the chain; an end-repeat after the last volta makes
    // Total one more.
    int32_t MaxNumber = 1;
};

}  // namespace

std::vector<int32_t> TrecNuo4RepeatInfo::PlayOrder(size_t ACap) const {
    const int32_t N = int32_t(Columns.size());
    std::vector<int32_t> Order;
    if (N == 0) return Order;

    // Voltas grouped into chains; unnumbered voltas count on from the one before.
    std::vector<TChain> Chains;
    std::vector<int32_t> ChainOfVoltaStart(size_t(N), -1), VoltaAtStart(size_t(N), -1);
    std::vector<int32_t> ChainOfVoltaEnd(size_t(N), -1), VoltaAtEnd(size_t(N), -1);
    std::vector<std::vector<int32_t>> Numbers(Voltas.size());
    for (size_t V = 0; V < Voltas.size(); ++V) {
        const TrecNuo4Volta& Vo = Voltas[V];
        // A volta outside the columns, or one starting where an earlier volta already starts, is
        // left out.
        if (Vo.FirstColumn < 0 || Vo.LastColumn >= N || VoltaAtStart[size_t(Vo.FirstColumn)] >= 0)
            continue;
        // A volta joins the current chain when it starts right after the chain's last volta ends.
        // An unnumbered one takes the previous volta's largest number plus one. Example: "1." over
        // columns 8..9 and an unnumbered volta at 10 get {1} and {2}, so MaxNumber is 2.
        const bool bJoin =
            !Chains.empty() && Voltas[Chains.back().Voltas.back()].LastColumn + 1 == Vo.FirstColumn;
        if (!bJoin) Chains.emplace_back();
        TChain& Ch = Chains.back();
        Numbers[V] = Vo.Numbers;
        if (Numbers[V].empty())
            Numbers[V] = {Ch.Voltas.empty() ? 1 : Numbers[Ch.Voltas.back()].back() + 1};
        Ch.Voltas.push_back(V);
        Ch.MaxNumber = std::max(Ch.MaxNumber, Numbers[V].back());
        // These tables let the walk find a volta and its chain from its first or last column.
        VoltaAtStart[size_t(Vo.FirstColumn)] = int32_t(V);
        ChainOfVoltaStart[size_t(Vo.FirstColumn)] = int32_t(Chains.size() - 1);
        VoltaAtEnd[size_t(Vo.LastColumn)] = int32_t(V);
        ChainOfVoltaEnd[size_t(Vo.LastColumn)] = int32_t(Chains.size() - 1);
    }
    // Where each repeat goes back to: start and end bar lines pair like brackets, so repeats
    // nest; an end without a start goes back to the music after the previous repeat.
    std::vector<int32_t> BackTo(size_t(N), 0);
    std::vector<bool> ImpliedEnd(size_t(N), false);
    {
        std::vector<int32_t> Open;
        // Open holds start-repeat columns not yet closed; Boundary is the column after the last
        // closed repeat and is used when no start is open.
        int32_t Boundary = 0;
        for (int32_t C = 0; C < N; ++C) {
            if (StartRepeat[size_t(C)]) Open.push_back(C);
            if (const int32_t K = ChainOfVoltaStart[size_t(C)];
                K >= 0 && Chains[size_t(K)].Voltas.front() == size_t(VoltaAtStart[size_t(C)]))
                Chains[size_t(K)].Body = Open.empty() ? Boundary : Open.back();
            const int32_t KE = ChainOfVoltaEnd[size_t(C)];
            if (KE >= 0) {
                TChain& Ch = Chains[size_t(KE)];
                const bool bLast = Ch.Voltas.back() == size_t(VoltaAtEnd[size_t(C)]);
                // A first ending without its end-repeat still leads back.
                if (!bLast && !EndRepeat[size_t(C)]) ImpliedEnd[size_t(C)] = true;
                if (bLast) {
                    // Example: "1." and "2." with no end-repeat after the second give Total 2, and
                    // with one after it Total 3. An open start at or before the body is closed.
                    Ch.Total = Ch.MaxNumber + (EndRepeat[size_t(C)] ? 1 : 0);
                    if (!Open.empty() && Open.back() <= Ch.Body) Open.pop_back();
                    Boundary = C + 1;
                }
                // Every volta end returns to the body. The continue keeps an end-repeat here from
                // also popping a start.
                BackTo[size_t(C)] = Ch.Body;
                continue;
            }
            if (EndRepeat[size_t(C)]) {
                // Example: start-repeats at 1 and 2 with end-repeats at 3 and 5 give BackTo[3] 2
                // and BackTo[5] 1. An end-repeat at 3 with no start goes back to 0, or to the
                // column after an earlier repeat.
                BackTo[size_t(C)] = Open.empty() ? Boundary : Open.back();
                if (!Open.empty()) Open.pop_back();
                Boundary = C + 1;
            }
        }
    }

    // A Pass of 0 means not counted yet, and PassAt reads it as the first pass. Counters are
    // cleared when a repeat or chain finishes, and all at once on a jump, so music reached again
    // starts from pass 1.
    std::vector<int32_t> Pass(size_t(N), 0);  // by the column a repeat goes back to
    std::vector<bool> Taken(Jumps.size(), false);
    bool bJumped = false, bConRep = false;
    auto PassAt = [&](int32_t S) { return Pass[size_t(S)] > 0 ? Pass[size_t(S)] : 1; };
    auto Contains = [](const std::vector<int32_t>& V, int32_t X) {
        return std::find(V.begin(), V.end(), X) != V.end();
    };
    int32_t C = 0;
    while (C < N && Order.size() < ACap) {
        // A volta not meant for this pass is skipped.
        if (const int32_t V = VoltaAtStart[size_t(C)]; V >= 0) {
            const TChain& Ch = Chains[size_t(ChainOfVoltaStart[size_t(C)])];
            // After a jump without con rep only the last ending is played, so the pass is taken as
            // MaxNumber.
            const int32_t P = bJumped && !bConRep ? Ch.MaxNumber : PassAt(Ch.Body);
            if (!Contains(Numbers[size_t(V)], P)) {
                // Skipping the chain's last volta also finishes the chain, so its counter is
                // cleared.
                if (size_t(V) == Ch.Voltas.back()) Pass[size_t(Ch.Body)] = 0;
                C = Voltas[size_t(V)].LastColumn + 1;
                continue;
            }
        }
        // Example: body 0..1, "1." at 2 with an end-repeat, "2." at 3, then column 4. The walk
        // plays 0 1 2 and returns to 0 with Pass[0] 2. It then skips column 2, plays 3 and clears
        // Pass[0], then plays 4: 0 1 2 0 1 3 4.
        Order.push_back(C);
        // Fine and To Coda act only after a D.C. or D.S., and only once their column is in Order.
        if (bJumped && Contains(Fines, C)) break;
        if (bJumped && Contains(ToCodas, C)) {
            // The coda taken is the first one after this column; with none, playing goes on.
            const auto It = std::upper_bound(Codas.begin(), Codas.end(), C);
            if (It != Codas.end()) {
                C = *It;
                continue;
            }
        }
        const bool bTakeRepeats = !bJumped || bConRep;
        if ((EndRepeat[size_t(C)] || ImpliedEnd[size_t(C)]) && bTakeRepeats) {
            const int32_t S = BackTo[size_t(C)];
            const int32_t K = ChainOfVoltaEnd[size_t(C)];
            // A plain repeat plays its section twice, while a volta end uses its chain's Total.
            const int32_t Total = K >= 0 ? Chains[size_t(K)].Total : 2;
            const int32_t P = PassAt(S);
            if (P < Total) {
                Pass[size_t(S)] = P + 1;
                C = S;
                continue;
            }
            // The repeat is done, so its counter is cleared for any later visit.
            Pass[size_t(S)] = 0;
        } else if (const int32_t K = ChainOfVoltaEnd[size_t(C)]; K >= 0) {
            // A chain whose last volta has no end-repeat is finished here.
            if (Chains[size_t(K)].Voltas.back() == size_t(VoltaAtEnd[size_t(C)]))
                Pass[size_t(Chains[size_t(K)].Body)] = 0;
        }
        // D.C. and D.S., each once.
        bool bJump = false;
        // The jump's column is already in Order, so the jump follows it. Taken keeps every jump
        // from being followed twice.
        for (size_t J = 0; J < Jumps.size(); ++J) {
            if (Jumps[J].Column != C || Taken[J]) continue;
            Taken[J] = true;
            int32_t Target = 0;
            if (!Jumps[J].bDaCapo) {
                Target = -1;
                for (const auto& [SC, SN] : Segnos) {
                    if (Jumps[J].SegnoNumber > 0 && SN != Jumps[J].SegnoNumber) continue;
                    // The nearest segno before the jump, else the first one.
                    if (Target < 0 || (SC <= C && (Target > C || SC > Target))) Target = SC;
                }
                if (Target < 0) continue;  // nowhere to go: play on
            }
            bJumped = true;
            bConRep = Jumps[J].bConRep;
            // Pass counters are cleared so repeats taken again under con rep start from their
            // first pass.
            std::fill(Pass.begin(), Pass.end(), 0);
            C = Target;
            bJump = true;
            break;
        }
        if (!bJump) ++C;
    }
    return Order;
}

}  // namespace nuo4
