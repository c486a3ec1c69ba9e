/*
 * Inserts typed voice text at the caret as one line of voice symbols. The text is flattened to a
 * single line, and when a different meter is asked for, that meter is written in front and the
 * caret's own meter is restored after it when notes follow. The whole text must read as voice
 * symbols before VoiceEdit_InsertAtCaret gets it, together with the symbol count.
 */
#include "edit/edit_speed_entry.h"

#include "edit/edit_internal.h"
#include "format/abc_common.h"
#include "format/section_voice.h"
#include "format/symbol_meter.h"
#include "layout/buffer_caret.h"
#include "layout/simple_buffer.h"

namespace nuo4 {

TrecNuo4Meter VoiceEdit_CaretMeter(const TNuo4SimpleBuffer& B) {
    // The meter of the caret's measure; when the caret lies in no valid measure, the title block's
    // meter is used, and its key and tempo are discarded.
    const int32_t M = GetMeasureIndexOfCaret(B, B.InternalStatus.Selection.CaretPos_End);
    if (B.CheckMeasureIndex(M)) return B.MeasureInfoArray[size_t(M)].Meter;
    TrecNuo4Meter Meter;
    int32_t Key = 0;
    double Tempo = 0;
    B.GetMelodyInfo_FromTitleBlock(Meter, Key, Tempo);
    return Meter;
}

int32_t VoiceEdit_CountVoiceSymbols(TText AVoiceText) {
    int32_t N = 0;
    const TKoRange All(0, int32_t(AVoiceText.size()));
    // Each white-separated piece is read symbol by symbol, from just after the previous symbol's
    // inclusive end.
    for (const TKoRange& Piece : ABC_SplitByWhite(AVoiceText, All, true)) {
        int32_t P = Piece.StartIndex;
        while (Piece.IsNonEmpty() && P <= Piece.EndIndex()) {
            TNuo4VoiceSymbolPtr Symbol;
            int32_t End = -1;
            // A read that fails, gives no symbol or does not advance makes the whole count -1;
            // text that is only white space gives 0.
            if (!ReadVoiceSymbol(AVoiceText, TKoRange::FromStartEnd(P, Piece.EndIndex()), Symbol,
                                 End) ||
                !Symbol || End < P)
                return -1;
            ++N;
            P = End + 1;
        }
    }
    return N;
}

namespace {

std::u16string MeterText(const TrecNuo4Meter& AMeter) {
    TrecNuo4SymbolMeter R;
    R.Meter = AMeter;
    return R.ToABCText(false);
}

// A note at or after the caret.
bool MusicFollows(const TNuo4SimpleBuffer& B) {
    // Scans basic symbols from the caret's right position; a meter met before any note means the
    // following music has its own meter, so none is needed.
    for (int32_t I = B.InternalStatus.Selection.CaretPos_End.GetRightPos(); I < B.Basic_GetCount();
         ++I) {
        if (B.Basic_IsNote(I)) return true;
        if (B.Basic_GetSymbolType(I) == sbstMeter) return false;  // a meter of its own follows
    }
    return false;
}

}  // namespace

bool CanInsertVoiceText_Caret(const TNuo4SimpleBuffer& B, TText AText, const TrecNuo4Meter& AMeter,
                              TrecNuo4EditResult& AAnswer) {
    // The lambda runs at once, and its answer goes to VoiceEdit_Finish.
    return VoiceEdit_Finish(AAnswer, [&]() -> bool {
        AAnswer.SetToDefault();
        // One line: the voice's lines are the score's text lines, not its returns.
        std::u16string Text;
        // CR and LF become spaces and only spaces are trimmed, so CR, LF, "C D", CR, LF becomes "C
        // D"; a tab at either end stays.
        for (char16_t C : AText) Text += C == u'\r' || C == u'\n' ? u' ' : C;
        while (!Text.empty() && Text.back() == u' ') Text.pop_back();
        while (!Text.empty() && Text.front() == u' ') Text.erase(Text.begin());
        if (Text.empty()) return false;
        const TrecNuo4Meter Caret = VoiceEdit_CaretMeter(B);
        // With the caret in 4/4, a request for 3/4 and a note after the caret, the text becomes
        // the 3/4 meter's text, the notes, then the 4/4 meter's text.
        if (AMeter.IsValid() && !(AMeter == Caret)) {
            Text = MeterText(AMeter) + u" " + Text;
            if (Caret.IsValid() && MusicFollows(B)) Text += u" " + MeterText(Caret);
        }
        const int32_t N = VoiceEdit_CountVoiceSymbols(Text);
        // Refuses both unreadable text (-1) and text with no symbols (0).
        if (N <= 0) return false;
        // Padded with one space on each side; N counts the symbols, not the spaces.
        return VoiceEdit_InsertAtCaret(B, u" " + Text + u" ", N, AAnswer);
    }());
}

}  // namespace nuo4
