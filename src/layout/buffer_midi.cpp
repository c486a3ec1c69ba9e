// MIDI notes of every note: the key in force (initial key, then key changes written as voice
// texts or special texts) and accidentals remembered within a measure.

#include <algorithm>

#include "format/attach_symbols.h"
#include "layout/layout_rules.h"
#include "layout/simple_buffer.h"
#include "render/note_symbol.h"
#include "render/symbol_basic.h"

namespace nuo4 {

bool Nuo4AttachTextKeyChange(TText AText_ABC, int32_t& AKey) {
    // A text that is only a key in words ("1=D", "转1=bB") is read as the key it shows.
    {
        size_t From = AText_ABC.find_first_not_of(u' ');
        if (From != TText::npos && AText_ABC[From] == u'\u8F6C')
            From = AText_ABC.find_first_not_of(u' ', From + 1);
        const size_t To = AText_ABC.find_last_not_of(u' ');
        TrecNuo4KeyAndMeters KM;
        int32_t End = -1;
        if (From != TText::npos && To != TText::npos && To >= From + 2 &&
            AText_ABC.compare(From, 2, u"1=") == 0 &&
            ReadKeyAndMeters(AText_ABC, TKoRange::FromStartEnd(int32_t(From), int32_t(To)), KM,
                             End) &&
            End == int32_t(To) && KM.Key.IsValid() && KM.Meters.empty()) {
            AKey = KM.Key.ToKey12();
            return true;
        }
    }
    // "转{1=D}" and a plain "{1=D}" drawn in the score both change the sounding key.
    for (size_t Open = AText_ABC.find(u'{'); Open != TText::npos;
         Open = AText_ABC.find(u'{', Open + 1)) {
        const size_t Close = AText_ABC.find(u'}', Open);
        if (Close == TText::npos) return false;
        const TKoRange Inner = TKoRange::FromStartEnd(int32_t(Open + 1), int32_t(Close) - 1);
        // Only a group that names a key ("1=D") changes it; a group of meters does not.
        if (Inner.Length < 3 || AText_ABC.substr(Open + 1, 2) != u"1=") continue;
        TrecNuo4KeyAndMeters KM;
        int32_t End = -1;
        if (ReadKeyAndMeters(AText_ABC, Inner, KM, End) && KM.Key.IsValid()) {
            AKey = KM.Key.ToKey12();
            return true;
        }
    }
    return false;
}

bool TNuo4SimpleBuffer::Basic_InSinglePartSystemLine(int32_t ABasicIndex) const {
    // Without system lines every line stands alone.
    if (SystemLineInfoArray.empty()) return true;
    int32_t Line = -1;
    for (int32_t L = 0; L < int32_t(LineInfoArray.size()); ++L)
        if (LineInfoArray[L].BasicIndexRange.Contains(ABasicIndex)) {
            Line = L;
            break;
        }
    if (Line < 0) return true;
    for (const TrecNuo4SystemLineInfoItem& S : SystemLineInfoArray)
        if (S.LineIndexRange.Contains(Line)) return S.AttachIndex_Brace < 0;
    return true;
}

std::vector<TrecNuo4KeyChange> TNuo4SimpleBuffer::GetKeyChangeArray() const {
    const int32_t Count = Basic_GetCount();
    std::vector<TrecNuo4KeyChange> Changes;  // by owner
    for (int32_t A = 0; A < Attach_GetCount(); ++A) {
        if (!Attach_IsAttachText(A)) continue;
        const auto* Rec =
            static_cast<const TrecNuo4SymbolAttachText*>(Attach_GetSymbol(A)->GetSymbolRecPtr());
        int32_t Key = 0;
        const int32_t Owner = Attach_GetBasicIndex(A);
        if (Rec && Owner >= 0 && Nuo4AttachTextKeyChange(Rec->Text_ABC, Key))
            Changes.push_back({Owner, Key});
    }
    for (int32_t I = 0; I < Count; ++I) {
        if (!Basic_IsText(I)) continue;
        const auto* Rec =
            static_cast<const TrecNuo4SymbolText*>(Basic_GetSymbol(I)->GetSymbolRecPtr());
        int32_t Key = 0;
        if (Rec && Nuo4AttachTextKeyChange(Rec->Text_ABC, Key)) Changes.push_back({I, Key});
    }
    const int32_t Init = GetInitKey();
    if (Changes.empty() || Count == 0) return {{0, Init}};
    std::stable_sort(Changes.begin(), Changes.end(),
                     [](const TrecNuo4KeyChange& A, const TrecNuo4KeyChange& B) {
                         return A.FromIndex < B.FromIndex;
                     });

    // The parts of a braced system line sound together: a change written in one part holds
    // for the others from the same measure of their lines, before or after it in the text.
    std::vector<int32_t> System(size_t(Count), -1), Part(size_t(Count), 0),
        Column(size_t(Count), 0);
    for (int32_t S = 0; S < int32_t(SystemLineInfoArray.size()); ++S) {
        const TrecNuo4SystemLineInfoItem& Sys = SystemLineInfoArray[size_t(S)];
        if (Sys.AttachIndex_Brace < 0 || !Sys.LineIndexRange.IsNonEmpty()) continue;
        for (int32_t L = Sys.LineIndexRange.StartIndex;
             L <= Sys.LineIndexRange.EndIndex() && L < int32_t(LineInfoArray.size()); ++L) {
            const TrecNuo4LineInfoItem& Line = LineInfoArray[size_t(L)];
            const TKoRange R = Line.BasicIndexRange;
            for (int32_t I = std::max(0, R.StartIndex);
                 R.IsNonEmpty() && I <= R.EndIndex() && I < Count; ++I) {
                System[size_t(I)] = S;
                Part[size_t(I)] = L - Sys.LineIndexRange.StartIndex;
                const int32_t M = GetMeasureIndex_FromBasicIndex(I);
                Column[size_t(I)] = M >= 0 ? M - Line.MeasureIndexRange.StartIndex : 1 << 20;
            }
        }
    }
    auto Applies = [&](int32_t AOwner, int32_t AIndex) {
        const size_t O = size_t(AOwner), I = size_t(AIndex);
        if (System[O] >= 0 && System[O] == System[I] && Part[O] != Part[I])
            return Column[I] >= Column[O];
        return AIndex >= AOwner;
    };
    std::vector<TrecNuo4KeyChange> Keys;
    for (int32_t I = 0; I < Count; ++I) {
        int32_t Key = Init;
        for (const TrecNuo4KeyChange& C : Changes)
            if (Applies(C.FromIndex, I)) Key = C.Key;
        if (Keys.empty() || Keys.back().Key != Key) Keys.push_back({I, Key});
    }
    return Keys;
}

void TNuo4SimpleBuffer::UpdateMidiNotes() {
    std::vector<TrecNuo4MidiSymbol> Symbols(Basic_GetCount());
    for (int32_t I = 0; I < Basic_GetCount(); ++I) {
        Basic_PrefetchOwnAhead(I);
        if (const TNuo4SymbolNote* N = Basic_GetSymbolNote(I)) {
            Symbols[I].bNote = true;
            Symbols[I].Pitches = N->GetPitches();
        }
    }
    const std::vector<TrecNuo4MidiResult> R =
        Nuo4CalcMidiNotes(Symbols, MeasureInfoArray, GetKeyChangeArray());
    for (int32_t I = 0; I < Basic_GetCount(); ++I) {
        Basic_PrefetchOwnAhead(I);
        TrecNuo4BasicCalcInfo& C = Basic_GetSymbol(I)->MutBasicInfo();
        C.MidiNotes = R[I].MidiNotes;
        C.Key = int8_t(R[I].Key);
    }
}

}  // namespace nuo4
