#include "format/attach_extend.h"

namespace nuo4 {

bool TrecNuo4AttachExtendDataItem::FromABCText(TText AText, TKoRange ARange) {
    *this = TrecNuo4AttachExtendDataItem();
    const TKoRangeArray Pieces = ABC_SplitBySeparator(AText, ARange, u',', true, true);
    if (Pieces.empty()) return false;
    size_t TextIndex = 0;
    float X, Y;
    int32_t End;
    if (ABC_ParseFloat(AText, Pieces[0], true, X, End)) {
        // A leading number is the position, which needs its Y and the text after it.
        if (Pieces.size() < 3 || !ABC_ParseFloat(AText, Pieces[1], true, Y, End)) return false;
        Pos = {X, Y};
        TextIndex = 2;
    }
    const std::u16string Text = ABC_GetRangeText(AText, Pieces[TextIndex]);
    // The text is written back inside the item's braces: an unbalanced brace in it would end
    // the item or the list elsewhere when read again, and its values would be lost.
    int32_t Depth = 0;
    for (char16_t C : Text) {
        Depth += C == u'{' ? 1 : C == u'}' ? -1 : 0;
        if (Depth < 0) break;
    }
    if (Text.empty() || Depth != 0) {
        *this = TrecNuo4AttachExtendDataItem();
        return false;
    }
    Text_ABC = Text;
    Transform.ReadParts(AText, Pieces, TextIndex + 1, true, nullptr);
    return true;
}

std::u16string TrecNuo4AttachExtendDataItem::ToABCText(bool bWithDaKuoHao) const {
    std::u16string S;
    // A position that writes as zero is left out, as it reads back.
    const std::u16string X = ABC_FormatFloat(Pos.X, 2), Y = ABC_FormatFloat(Pos.Y, 2);
    if (X != u"0.00" || Y != u"0.00") S = X + u", " + Y + u", ";
    S += Text_ABC;
    if (!Transform.IsDefault()) S += u", " + Transform.ToABCText(false);
    return bWithDaKuoHao ? u"{" + S + u"}" : S;
}

bool TrecNuo4AttachExtendData::FromABCText(TText AText, TKoRange ARange, int32_t& AEndPos) {
    Items.clear();
    AEndPos = -1;
    TKoRange Inner;
    int32_t End;
    if (!ABC_StartsWith(AText, ARange, u"{") ||
        !ABC_RangeBetween(AText, ARange, u"{", u"}", Inner, End) || !Inner.IsNonEmpty())
        return false;
    for (const TKoRange& Piece : ABC_SplitBySeparator(AText, Inner, u',', true, true)) {
        TrecNuo4AttachExtendDataItem Item;
        if (!Piece.IsNonEmpty() || !Item.FromABCText(AText, ABC_StripBraces(AText, Piece))) break;
        Items.push_back(std::move(Item));
    }
    if (Items.empty()) return false;
    AEndPos = End;
    return true;
}

bool TrecNuo4AttachExtendData::FromABCText(TText AText) {
    int32_t End;
    return FromABCText(AText, TKoRange(0, static_cast<int32_t>(AText.size())), End);
}

std::u16string TrecNuo4AttachExtendData::ToABCText(bool bWithDaKuoHao) const {
    std::u16string S;
    for (size_t I = 0; I < Items.size(); ++I) {
        if (I > 0) S += u", ";
        S += Items[I].ToABCText(true);
    }
    return bWithDaKuoHao ? u"{" + S + u"}" : S;
}

}  // namespace nuo4
