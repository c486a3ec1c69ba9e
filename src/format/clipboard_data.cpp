/*
 * Serializes clipboard payloads into byte streams and reads them back with a bounds check before
 * every value. Integers take four bytes, low byte first. A text is a 32-bit count followed by that
 * many UTF-16 units. Attachment items and lyric verses travel as their ABC text and are reparsed
 * and validated on reading. The standard mode writes the symbol count, the voice-section text,
 * attachments, one note flag per symbol and lyric verses in that order, and the extend and page
 * modes hold a single text. ClipBoard_FrameStream puts a 4-byte kind in front of a body, and
 * ClipBoard_UnframeStream must remove it before FromMemeoryStream is called.
 */
#include "format/clipboard_data.h"

#include <cstring>

#include "format/lyric_data.h"

namespace nuo4 {

namespace {

// ---- Writing -------------------------------------------------------------------------------

void PutInt32(TNuo4ClipBoardStream& S, int32_t AValue) {
    // Cast to unsigned so shifting is defined for negatives: -1 writes FF FF FF FF.
    const uint32_t V = static_cast<uint32_t>(AValue);
    for (int I = 0; I < 4; ++I) S.push_back(static_cast<uint8_t>(V >> (8 * I)));
}

// The count is in UTF-16 units, not bytes: "ab" writes 02 00 00 00 61 00 62 00.
void PutString(TNuo4ClipBoardStream& S, TText AText) {
    PutInt32(S, static_cast<int32_t>(AText.size()));
    for (char16_t C : AText) {
        S.push_back(static_cast<uint8_t>(C & 0xFF));
        S.push_back(static_cast<uint8_t>(C >> 8));
    }
}

// ---- Reading: every read checks the bytes left first ---------------------------------------

class TStreamReader {
  public:
    // Keeps a reference, so the stream must outlive the reader; FPos only moves forward.
    explicit TStreamReader(const TNuo4ClipBoardStream& AStream) : FStream(AStream) {}
    size_t Left() const { return FStream.size() - FPos; }
    bool AtEnd() const { return FPos == FStream.size(); }
    bool Int32(int32_t& AValue) {
        if (Left() < 4) return false;
        uint32_t V = 0;
        for (int I = 0; I < 4; ++I) V |= uint32_t(FStream[FPos + I]) << (8 * I);
        FPos += 4;
        AValue = static_cast<int32_t>(V);
        return true;
    }
    bool String(std::u16string& AText) {
        int32_t N;
        // The count is checked against half of the bytes left before resizing, so a huge count in
        // a short stream fails without allocating.
        if (!Int32(N) || N < 0 || size_t(N) > Left() / 2) return false;
        AText.resize(size_t(N));
        for (int32_t I = 0; I < N; ++I) {
            AText[size_t(I)] = char16_t(FStream[FPos] | (FStream[FPos + 1] << 8));
            FPos += 2;
        }
        return true;
    }
    bool Byte(uint8_t& AValue) {
        if (Left() < 1) return false;
        AValue = FStream[FPos++];
        return true;
    }
    // A count of items that take at least AMinBytes each: never more than the bytes left allow.
    bool Count(int32_t& ACount, size_t AMinBytes) {
        // With 20 bytes left and AMinBytes 8, at most 2 items are allowed, which bounds loops and
        // vectors by the real data.
        return Int32(ACount) && ACount >= 0 && size_t(ACount) <= Left() / AMinBytes;
    }

  private:
    const TNuo4ClipBoardStream& FStream;
    size_t FPos = 0;
};

// Each item is a string parsed with the same one-line rules as ClipBoard_ReadAttachmentsItemText.
bool ReadItem(TStreamReader& R, TrecNuo4SectionItem_Attachments& AItem) {
    std::u16string T;
    return R.String(T) && ClipBoard_ReadAttachmentsItemText(T, AItem);
}

bool HasLineBreak(TText AText) {
    for (char16_t C : AText)
        if (C == u'\r' || C == u'\n') return true;
    return false;
}

// A verse prefix alone, "W" to ":".
bool ReadPrefixText(TText AText, TrecNuo4LyricVersePrefix& APrefix) {
    if (AText.empty() || HasLineBreak(AText)) return false;
    TrecNuo4LyricVersePrefix_WithParseInfo P;
    int32_t End = -1;
    // End is the last index consumed, so the whole text must be the prefix: for a 3-character
    // text, End must be 2.
    if (!ReadLyricVersePrefix(AText, TKoRange(0, int32_t(AText.size())), P, End) ||
        End != int32_t(AText.size()) - 1)
        return false;
    APrefix = P.Value;
    return true;
}

}  // namespace

// Any value not listed gives "?".
const char* EnumName(TNuo4ClipBoardKind AValue) {
    switch (AValue) {
        case cbkStandardMode:
            return "cbkStandardMode";
        case cbkExtendMode:
            return "cbkExtendMode";
        case cbkPageMode:
            return "cbkPageMode";
        case cbkAttachmentsOfSingleBasicSymbol:
            return "cbkAttachmentsOfSingleBasicSymbol";
    }
    return "?";
}

bool ClipBoard_ReadAttachmentsItemText(TText AText, TrecNuo4SectionItem_Attachments& AItem) {
    if (AText.empty()) return false;
    for (char16_t C : AText)
        if (C == u'\r' || C == u'\n') return false;  // one line, or it could smuggle in more
    TrecNuo4SectiontItemWithParseInfo_Attachments Parsed;
    int32_t End = -1;
    const TKoRange All(0, static_cast<int32_t>(AText.size()));
    // End is the last index the item used; only spaces and tabs may follow it.
    if (!ReadAttachmentItem(AText, All, Parsed, End)) return false;
    // Nothing but white space may follow what was read.
    for (size_t P = size_t(End) + 1; P < AText.size(); ++P)
        if (AText[P] != u' ' && AText[P] != u'\t') return false;
    AItem = Parsed.Value;
    return true;
}

// Accepts one line that parses in full as a pure lyric with valid data.
bool ClipBoard_ReadLyricText(TText AText) {
    if (AText.empty() || HasLineBreak(AText)) return false;
    TrecNuo4ABCParseInfo_PureLyric L;
    int32_t End = -1;
    return ReadPureLyric(AText, TKoRange(0, int32_t(AText.size())), L, End) &&
           End == int32_t(AText.size()) - 1 && L.Data.IsValid();
}

TrecNuo4SectionItem_Attachments
TrecNuo4ClipBoardData_StandardMode_AttachmentsInfoItem::GetNewAttachmnetsItem(
    int32_t AFirstIndex) const {
    // Makes a copy whose horizontal location is reset and made absolute: an item recorded at 2 and
    // pasted at 10 lands at 12.
    TrecNuo4SectionItem_Attachments R = AttachmentsItem;
    R.Header.HorzLocation = TrecNuo4HorzLocation();
    R.Header.HorzLocation.aType = hltAbsLocate_BasicIndex;
    R.Header.HorzLocation.AbsLocate_BasicIndex_BasicIndex = AFirstIndex + BasicIndex;
    return R;
}

void TrecNuo4ClipBoardData_StandardMode::ToMemeoryStream(TNuo4ClipBoardStream& AStream) const {
    // The field order must match FromMemeoryStream exactly.
    AStream.clear();
    PutInt32(AStream, BasicSymbolCount);
    PutString(AStream, ABCText_VoiceSection);
    PutInt32(AStream, static_cast<int32_t>(AttachmentsInfoArray.size()));
    for (const auto& I : AttachmentsInfoArray) {
        PutInt32(AStream, I.BasicIndex);
        PutString(AStream, I.AttachmentsItem.ToABCText());
    }
    PutInt32(AStream, static_cast<int32_t>(NoteFlags.size()));
    // One byte per flag, non-zero written as 1, since the reader rejects anything above 1.
    for (uint8_t F : NoteFlags) AStream.push_back(F ? 1 : 0);
    PutInt32(AStream, static_cast<int32_t>(LyricsVerseArray.size()));
    for (const auto& V : LyricsVerseArray) {
        TrecNuo4LyricVersePrefix P = V.VersePrefix;
        P.HorzLocation.SetToDefault();  // not used: any location makes the long form read
        PutString(AStream, P.ToABCText(false));
        PutInt32(AStream, static_cast<int32_t>(V.Lyrics.size()));
        for (const auto& L : V.Lyrics) {
            PutInt32(AStream, L.BasicIndex);
            PutString(AStream, L.LyricText);
        }
    }
}

// Clear() runs first and D is assigned only at the end, so a failed read leaves the object
// cleared.
bool TrecNuo4ClipBoardData_StandardMode::FromMemeoryStream(const TNuo4ClipBoardStream& AStream) {
    Clear();
    TStreamReader R(AStream);
    TrecNuo4ClipBoardData_StandardMode D;
    int32_t M;
    // Each item is at least its index and its string's length.
    if (!R.Int32(D.BasicSymbolCount) || D.BasicSymbolCount < 0 ||
        !R.String(D.ABCText_VoiceSection) || !R.Count(M, 8))
        return false;
    // An empty clipboard holds nothing at all.
    if (D.BasicSymbolCount == 0 && (!D.ABCText_VoiceSection.empty() || M != 0)) return false;
    for (int32_t I = 0; I < M; ++I) {
        TrecNuo4ClipBoardData_StandardMode_AttachmentsInfoItem It;
        if (!R.Int32(It.BasicIndex) || It.BasicIndex < 0 || It.BasicIndex >= D.BasicSymbolCount ||
            !ReadItem(R, It.AttachmentsItem))
            return false;
        D.AttachmentsInfoArray.push_back(std::move(It));
    }
    // One flag per symbol, each 0 or 1.
    int32_t N;
    if (!R.Count(N, 1) || N != D.BasicSymbolCount) return false;
    for (int32_t I = 0; I < N; ++I) {
        uint8_t F;
        if (!R.Byte(F) || F > 1) return false;
        D.NoteFlags.push_back(F);
    }
    // Each verse is at least its prefix's length and its count; each lyric at least its index
    // and its text's length. Lyrics stand on copied notes in strictly rising order.
    int32_t V;
    if (!R.Count(V, 8)) return false;
    for (int32_t I = 0; I < V; ++I) {
        TrecNuo4ClipBoardData_StandardMode_LyricsVerse Verse;
        std::u16string Prefix;
        int32_t K;
        // A verse needs a valid one-line prefix and at least one lyric.
        if (!R.String(Prefix) || !ReadPrefixText(Prefix, Verse.VersePrefix) || !R.Count(K, 8) ||
            K == 0)
            return false;
        for (int32_t J = 0; J < K; ++J) {
            TrecNuo4ClipBoardData_StandardMode_LyricItem L;
            // An index must lie in 0 to N-1, point at a symbol flagged 1, and exceed the previous
            // one: 2 then 5 passes, but 5 then 5 or 5 then 2 fails.
            if (!R.Int32(L.BasicIndex) || L.BasicIndex < 0 || L.BasicIndex >= N ||
                !D.NoteFlags[size_t(L.BasicIndex)] ||
                (!Verse.Lyrics.empty() && L.BasicIndex <= Verse.Lyrics.back().BasicIndex) ||
                !R.String(L.LyricText) || !ClipBoard_ReadLyricText(L.LyricText))
                return false;
            Verse.Lyrics.push_back(std::move(L));
        }
        D.LyricsVerseArray.push_back(std::move(Verse));
    }
    // Any bytes left over fail the whole read.
    if (!R.AtEnd()) return false;
    *this = std::move(D);
    return true;
}

void TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol::ToMemeoryStream(
    TNuo4ClipBoardStream& AStream) const {
    AStream.clear();
    PutInt32(AStream, static_cast<int32_t>(Items.size()));
    for (const auto& I : Items) PutString(AStream, I.ToABCText());
}

bool TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol::FromMemeoryStream(
    const TNuo4ClipBoardStream& AStream) {
    Clear();
    TStreamReader R(AStream);
    int32_t M;
    // Each item needs at least the 4 bytes of its string count.
    if (!R.Count(M, 4)) return false;
    std::vector<TrecNuo4SectionItem_Attachments> D;
    for (int32_t I = 0; I < M; ++I) {
        TrecNuo4SectionItem_Attachments It;
        if (!ReadItem(R, It)) return false;
        D.push_back(std::move(It));
    }
    if (!R.AtEnd()) return false;
    Items = std::move(D);
    return true;
}

namespace {

bool ReadOneString(const TNuo4ClipBoardStream& AStream, std::u16string& AText) {
    AText.clear();
    TStreamReader R(AStream);
    std::u16string T;
    // The stream must hold exactly one string and nothing after it.
    if (!R.String(T) || !R.AtEnd()) return false;
    AText = std::move(T);
    return true;
}

}  // namespace

void TrecNuo4ClipBoardData_ExtendMode::ToMemeoryStream(TNuo4ClipBoardStream& AStream) const {
    AStream.clear();
    PutString(AStream, ABCText);
}
bool TrecNuo4ClipBoardData_ExtendMode::FromMemeoryStream(const TNuo4ClipBoardStream& AStream) {
    return ReadOneString(AStream, ABCText);
}
void TrecNuo4ClipBoardData_PageMode::ToMemeoryStream(TNuo4ClipBoardStream& AStream) const {
    AStream.clear();
    PutString(AStream, ABCText);
}
bool TrecNuo4ClipBoardData_PageMode::FromMemeoryStream(const TNuo4ClipBoardStream& AStream) {
    return ReadOneString(AStream, ABCText);
}

TNuo4ClipBoardStream ClipBoard_FrameStream(TNuo4ClipBoardKind AKind,
                                           const TNuo4ClipBoardStream& ABody) {
    TNuo4ClipBoardStream S;
    S.reserve(4 + ABody.size());
    PutInt32(S, AKind);
    S.insert(S.end(), ABody.begin(), ABody.end());
    return S;
}

bool ClipBoard_UnframeStream(const TNuo4ClipBoardStream& AFramed, TNuo4ClipBoardKind& AKind,
                             TNuo4ClipBoardStream& ABody) {
    ABody.clear();
    TStreamReader R(AFramed);
    int32_t K;
    // The kind must lie between cbkStandardMode and cbkAttachmentsOfSingleBasicSymbol.
    if (!R.Int32(K) || K < cbkStandardMode || K > cbkAttachmentsOfSingleBasicSymbol) return false;
    AKind = static_cast<TNuo4ClipBoardKind>(K);
    // The body is everything after the four kind bytes, which the successful Int32 read has shown
    // are present.
    ABody.assign(AFramed.begin() + 4, AFramed.end());
    return true;
}

}  // namespace nuo4
