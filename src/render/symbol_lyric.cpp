#include "render/symbol_lyric.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "format/doc_options.h"
#include "render/music_font.h"
#include "render/note_style.h"
#include "render/outline_cache.h"

namespace nuo4 {

namespace {

// Every lyric is converted several times per build: a plain copy of the code units, and the
// conversion only where it would read a leading byte-order mark.
QString Q(const std::u16string& S) {
    if (S.empty()) return QString();
    if (S[0] == u'\xFEFF' || S[0] == u'\xFFFE')
        return QString::fromUtf16(S.data(), qsizetype(S.size()));
    return QString(reinterpret_cast<const QChar*>(S.data()), qsizetype(S.size()));
}

// The font of a usage is read in place, not copied.
TGPRectF Measure(const TKoGraphics* G, const QString& AText, TNuo4FontUsage AUsage) {
    if (AText.isEmpty()) return TGPRectF();
    return TKoGDIPlusText::MeasureStringAtLT(G, AText, MusicFont_GetFontInfoItem(AUsage).Font,
                                             TGPPointF(0, 0));
}

double Ascent(TNuo4FontUsage AUsage) {
    return TKoGDIPlusFont::GetFontMetrics(MusicFont_GetFontInfoItem(AUsage).Font).WinAscent;
}

// A text's outline with its box's left-top at ALT. Outlines do not depend on the surface: the
// layout builds lyrics before any drawing surface exists, and the score draws them unchanged.
QPainterPath TextPath(const TKoFont& AFont, const QString& AText, TGPPointF ALT) {
    if (AText.isEmpty()) return QPainterPath();
    return TKoGDIPlusPath::CreateTextPath_AtLT(AFont, AText, ALT);
}

// The whole input of a lyric's outline: its three texts, the font and left-top of each, and the
// scale of the lyric text. Lyrics equal in all of them have equal outlines, so one kept outline
// serves them all; a score sings its few hundred syllables over and over.
struct TLyricOutlineKey {
    static constexpr size_t Count = 4;
    std::array<QString, Count> Texts;
    std::array<TKoFont, Count> Fonts;
    std::array<TGPPointF, Count> Places;
    double Scale = 1.0;

    bool operator==(const TLyricOutlineKey& O) const {
        for (size_t I = 0; I < Count; ++I) {
            const TKoFont &A = Fonts[I], &B = O.Fonts[I];
            // Places compare exactly: QPointF's own comparison is fuzzy.
            if (Texts[I] != O.Texts[I] || Places[I].x() != O.Places[I].x() ||
                Places[I].y() != O.Places[I].y() || A.Size != B.Size || A.Style != B.Style ||
                A.Unit != B.Unit || A.FamilyName != B.FamilyName)
                return false;
        }
        return Scale == O.Scale;
    }
};

struct TLyricOutlineKeyHash {
    size_t operator()(const TLyricOutlineKey& K) const {
        uint64_t H = std::bit_cast<uint64_t>(K.Scale);
        auto Mix = [&H](uint64_t V) { H = (H ^ V) * 0x100000001B3ull + (H >> 29); };
        // Zero is hashed as +0, since -0 compares equal to it.
        auto Bits = [](double V) { return V == 0 ? uint64_t(0) : std::bit_cast<uint64_t>(V); };
        for (size_t I = 0; I < TLyricOutlineKey::Count; ++I) {
            Mix(qHash(K.Texts[I]));
            Mix(Bits(K.Fonts[I].Size));
            Mix(Bits(K.Places[I].x()));
            Mix(Bits(K.Places[I].y()));
        }
        return size_t(H);
    }
};

TLyricOutlineKey OutlineKey(const TrecNuo4LyricLayout& L) {
    TLyricOutlineKey K;
    const bool bApart = !L.PunctuationText.isEmpty();
    const QString Own =
        bApart ? L.LyricText.left(L.LyricText.size() - L.PunctuationText.size()) : L.LyricText;
    K.Texts = {Own, L.PrefixText, L.VerseIndexText, L.PunctuationText};
    const TNuo4FontUsage Usages[4] = {L.LyricFont, L.PrefixFont, fuLyricVerseIndex, L.LyricFont};
    const TGPPointF Places[4] = {L.LyricRect.topLeft(), L.PrefixRect.topLeft(),
                                 L.VerseIndexRect.topLeft(), L.PunctuationPlace};
    for (size_t I = 0; I < TLyricOutlineKey::Count; ++I) {
        if (K.Texts[I].isEmpty()) continue;
        K.Fonts[I] = MusicFont_GetFontInfoItem(Usages[I]).Font;
        K.Places[I] = Places[I];
    }
    K.Scale = L.bScaled ? L.Scale : 1.0;
    return K;
}

QPainterPath BuildLyricOutline(const TLyricOutlineKey& K) {
    QPainterPath Path = TextPath(K.Fonts[0], K.Texts[0], K.Places[0]);
    if (K.Scale != 1.0) TKoGDIPlusPath::PathScaleAt(Path, K.Scale, K.Scale, K.Places[0]);
    // The lyric's own path becomes the result instead of being copied into an empty one; the
    // fill rule stays what an added path would have left.
    Path.setFillRule(Qt::OddEvenFill);
    for (size_t I = 1; I < TLyricOutlineKey::Count; ++I)
        if (!K.Texts[I].isEmpty()) Path.addPath(TextPath(K.Fonts[I], K.Texts[I], K.Places[I]));
    return Path;
}

QPainterPath SharedLyricOutline(const TrecNuo4LyricLayout& L) {
    static std::mutex Lock;
    static std::unordered_map<TLyricOutlineKey, QPainterPath, TLyricOutlineKeyHash> Kept;
    TLyricOutlineKey Key = OutlineKey(L);
    {
        const std::lock_guard<std::mutex> Guard(Lock);
        if (auto It = Kept.find(Key); It != Kept.end()) return It->second;
    }
    QPainterPath Path = BuildLyricOutline(Key);
    const std::lock_guard<std::mutex> Guard(Lock);
    // A bound on what long sessions keep; dropping the outlines only ends their sharing.
    if (Kept.size() >= 4096) Kept.clear();
    Kept.emplace(std::move(Key), Path);
    return Path;
}

// What a lyric's layout and outline are made from: its texts, the centred range, the verse
// index, the font usage and scale, and the surface's unit (the options and fonts are in the
// cache's stamp). The underline counts do not reach either.
struct TLyricRecordKey {
    std::u16string Text, VerseIndex;
    TKoRange Centred;
    float Scale = 1;
    TNuo4FontUsage Font = fuLyric;
    uint8_t Surface = 0;
    // The scale compares bit by bit, as it is hashed.
    bool operator==(const TLyricRecordKey& O) const {
        return Text == O.Text && VerseIndex == O.VerseIndex && Centred == O.Centred &&
               std::bit_cast<uint32_t>(Scale) == std::bit_cast<uint32_t>(O.Scale) &&
               Font == O.Font && Surface == O.Surface;
    }
};

struct TLyricRecordKeyHash {
    size_t operator()(const TLyricRecordKey& K) const {
        size_t H = std::hash<std::u16string>()(K.Text);
        Nuo4OutlineHashMix(H, std::hash<std::u16string>()(K.VerseIndex));
        Nuo4OutlineHashMix(
            H, size_t(uint32_t(K.Centred.StartIndex)) << 32 | uint32_t(K.Centred.Length));
        Nuo4OutlineHashMix(
            H, size_t(std::bit_cast<uint32_t>(K.Scale)) << 16 | size_t(K.Font) << 8 | K.Surface);
        return H;
    }
};

// A lyric's layout with the outline made from it; the outline is empty without lyric text.
struct TLyricOutline {
    TrecNuo4LyricLayout Layout;
    QPainterPath Path;
};

std::shared_ptr<const TLyricOutline> KeptLyricOutline(const TKoGraphics* G,
                                                      const TrecNuo4SymbolLyric& ARec) {
    static TNuo4OutlineCache<TLyricRecordKey, std::shared_ptr<const TLyricOutline>,
                             TLyricRecordKeyHash>
        Cache;
    const TrecNuo4SymbolPureLyricData& D = ARec.Data.Get();
    const TLyricRecordKey Key{D.Text,
                              ARec.VerseIndexText.Get(),
                              D.TextCenteredRange,
                              ARec.ExtraData.Scale,
                              ARec.ExtraData.FontUsage,
                              Nuo4OutlineSurfaceKey(G)};
    return Cache.Get(Key, [&] {
        auto R = std::make_shared<TLyricOutline>();
        R->Layout = GetLyricLayout(G, ARec);
        if (!R->Layout.LyricText.isEmpty()) R->Path = SharedLyricOutline(R->Layout);
        return std::shared_ptr<const TLyricOutline>(std::move(R));
    });
}

bool EndsWithCompressibleBiaoDian(const QString& AText) {
    return !AText.isEmpty() && (AText.back() == QChar(0xFF0C) || AText.back() == QChar(0x3002));
}

const TrecNuo4PureNoteStyle* StyleOf(const TrecNuo4NoteStyleIndex& AIndex) {
    TrecNuo4NoteStyleIndex I = AIndex;
    if (!I.IsValid()) I.SetToDefault();
    return GetPureNoteStylePtr(I);
}

// The ink box of a text drawn with its box's left-top at the origin.
TGPRectF InkOf(TNuo4FontUsage AUsage, const QString& AText) {
    return TextPath(MusicFont_GetFontInfoItem(AUsage).Font, AText, TGPPointF(0, 0)).boundingRect();
}

// Closing punctuation belongs to the syllable before it: its ink follows the syllable's ink at
// a hairline, and the lyric's box ends past it by the syllable's own right bearing, so the next
// lyric keeps the gap it keeps after a plain syllable. ALyricRect gets the whole lyric's box,
// the centred part over the note. False for any other postfix.
bool SetPunctuationApart(const TKoGraphics* G, const TrecNuo4SymbolPureLyricData& D,
                         TrecNuo4LyricLayout& R, TGPRectF& ALyricRect) {
    const int32_t Centred = D.GetCenteredTextCharCount();
    if (!D.PostfixIsRightBiaoDian() || Centred <= 0 || Centred >= R.LyricText.size()) return false;
    const QString Own = R.LyricText.left(Centred), Punct = R.LyricText.mid(Centred);
    const TGPRectF Box = Measure(G, Own, R.LyricFont);
    const TGPRectF OwnInk = InkOf(R.LyricFont, Own), PunctInk = InkOf(R.LyricFont, Punct);
    if (Box.width() <= 0 || OwnInk.isEmpty() || PunctInk.isEmpty()) return false;
    const double Hairline = 0.04 * Box.height();
    const double PunctX = OwnInk.right() + Hairline - PunctInk.left();
    const double Right = PunctX + PunctInk.right() + std::max(0.0, Box.right() - OwnInk.right());
    const double Left = -(Box.left() + Box.width() / 2);
    ALyricRect = TGPRectF(Left, 0, Right, std::max(Box.height(), ALyricRect.height()));
    R.PunctuationText = Punct;
    R.PunctuationPlace = TGPPointF(Left + PunctX, 0);
    return true;
}

}  // namespace

TNuo4LyricDataRef& TNuo4LyricDataRef::operator=(TNuo4LyricDataRef&& AOther) noexcept {
    if (this != &AOther) {
        Release();
        FBits = std::exchange(AOther.FBits, 0);
    }
    return *this;
}

TNuo4LyricDataRef& TNuo4LyricDataRef::operator=(TrecNuo4SymbolPureLyricData AData) {
    auto* P = new TrecNuo4SymbolPureLyricData(std::move(AData));
    Release();
    FBits = reinterpret_cast<uintptr_t>(P) | 1u;
    return *this;
}

void TNuo4LyricDataRef::Refer(const TrecNuo4SymbolPureLyricData& AData) {
    Release();
    FBits = reinterpret_cast<uintptr_t>(&AData);
}

void TNuo4LyricDataRef::Release() {
    if (IsOwned()) delete Data();
    FBits = 0;
}

void TNuo4LyricDataRef::CheckUnderlineArray() {
    const TrecNuo4SymbolPureLyricData& D = Get();
    if (!D.IsValid() || D.TextUnderlineCountArray.size() == D.Text.size()) return;
    TrecNuo4SymbolPureLyricData Checked = D;
    Checked.CheckUnderlineArray();
    *this = std::move(Checked);
}

const TrecNuo4SymbolPureLyricData& TNuo4LyricDataRef::Get() const {
    static const TrecNuo4SymbolPureLyricData Default{};
    return FBits ? *Data() : Default;
}

const std::u16string& TNuo4LyricVerseIndexText::Get() const {
    static const std::u16string Empty;
    return FText ? *FText : Empty;
}

bool& Nuo4LyricPreviewUnderlines() {
    static bool bValue = false;
    return bValue;
}

TrecNuo4LyricLayout GetLyricLayout(const TKoGraphics* G, const TrecNuo4SymbolLyric& ARec) {
    TrecNuo4LyricLayout R;
    const TrecNuo4SymbolPureLyricData& D = ARec.Data.Get();
    if (!D.IsValid()) return R;
    R.LyricText = Q(D.GetLyricText());
    R.PrefixText = Q(D.GetPrefixText());
    R.VerseIndexText = Q(ARec.VerseIndexText.Get());
    R.LyricFont = ARec.ExtraData.FontUsage;
    // An opening parenthesis belongs to the lyric's own font; any other prefix is a mark.
    const bool bParen =
        R.PrefixText == QStringLiteral("(") || R.PrefixText == QString(QChar(0xFF08));
    R.PrefixFont = bParen ? R.LyricFont : fuLyricPrefix;
    R.bScaled = std::fabs(ARec.ExtraData.Scale - 1.0) > 0.01;
    R.Scale = R.bScaled ? ARec.ExtraData.Scale : 1.0;

    TGPRectF L = Measure(G, R.LyricText, R.LyricFont);
    double W = L.width();
    if (Nuo4DocOptions().Param_Lyric.bCompressBiaoDian && EndsWithCompressibleBiaoDian(R.LyricText))
        W -= Measure(G, R.LyricText.right(1), R.LyricFont).width() / 2;
    if (R.bScaled) {
        L = TGPRectF(-W * R.Scale / 2, 0, W * R.Scale, L.height() * R.Scale);
    } else if (D.GetPostfixTextCharCount() == 0) {
        L = TGPRectF(-W / 2, 0, W, L.height());
    } else if (!SetPunctuationApart(G, D, R, L)) {
        const TGPRectF C =
            TKoGDIPlusText::MeasureStringRange(G, R.LyricText, MusicFont_GetFont(R.LyricFont),
                                               TGPPointF(0, 0), 0, D.GetCenteredTextCharCount());
        L = TGPRectF(-(C.left() + C.width() / 2), 0, W, L.height());
    }
    R.LyricRect = L;
    R.Bounds = L;

    const double Baseline = Ascent(R.LyricFont) * R.Scale;
    double PrefixWidth = 0;
    if (!R.PrefixText.isEmpty()) {
        TGPRectF P = Measure(G, R.PrefixText, R.PrefixFont);
        PrefixWidth = P.width();
        P.translate(L.left() - PrefixWidth, Baseline - Ascent(R.PrefixFont));
        R.PrefixRect = P;
        RectUnion(R.Bounds, P);
    }
    if (!R.VerseIndexText.isEmpty()) {
        TGPRectF V = Measure(G, R.VerseIndexText, fuLyricVerseIndex);
        V.translate(L.left() - PrefixWidth - V.width(), Baseline - Ascent(fuLyricVerseIndex));
        R.VerseIndexRect = V;
        RectUnion(R.Bounds, V);
    }
    return R;
}

QPainterPath CreatePath_Lyric(const TKoGraphics* G, const TrecNuo4SymbolLyric& ARec,
                              bool bWithUnderlines) {
    return CreatePath_Lyric(G, ARec, GetLyricLayout(G, ARec), bWithUnderlines);
}

QPainterPath CreatePath_Lyric(const TKoGraphics* G, const TrecNuo4SymbolLyric& ARec,
                              const TrecNuo4LyricLayout& L, bool bWithUnderlines) {
    if (L.LyricText.isEmpty()) return QPainterPath();
    QPainterPath Path = SharedLyricOutline(L);
    if (bWithUnderlines) {
        TNuo4SymbolLyric S(ARec);
        for (const TGPRectF& R : S.Underline_GetRectArray()) Path.addRect(R);
    }
    return Path;
}

// ---- Underlines -----------------------------------------------------------------------------

TNuo4LyricUnderlineConnectRangeInfoArray Underline_GetConnectRanges(
    TNuo4LyricUnderlineBuffer ABuffer) {
    TNuo4LyricUnderlineConnectRangeInfoArray R;
    const int32_t N = int32_t(ABuffer.size());
    for (int32_t Depth = 0;; ++Depth) {
        bool bAny = false;
        for (int32_t I = 0; I < N;) {
            if (ABuffer[I].UnderlineCount < 1) {
                ++I;
                continue;
            }
            int32_t J = I;
            while (J + 1 < N && ABuffer[J + 1].UnderlineCount >= 1) ++J;
            TrecNuo4LyricUnderlineConnectRangeInfo Item;
            Item.Deepth = Depth;
            Item.CharIndexRange = TKoRange::FromStartEnd(I, J);
            Item.X_Left = ABuffer[I].CharRect.left();
            Item.X_Right = ABuffer[J].CharRect.right();
            R.push_back(Item);
            for (int32_t K = I; K <= J; ++K) --ABuffer[K].UnderlineCount;
            bAny = true;
            I = J + 1;
        }
        if (!bAny) break;
    }
    return R;
}

std::vector<TGPRectF> Underline_GetRects(const TNuo4LyricUnderlineConnectRangeInfoArray& ARanges,
                                         const TrecNuo4LyricUnderlineCommonParams& AParams) {
    std::vector<TGPRectF> R;
    for (const auto& Item : ARanges)
        R.emplace_back(Item.X_Left,
                       AParams.FirstTop + Item.Deepth * (AParams.Gap + AParams.Thickness),
                       Item.X_Right - Item.X_Left, AParams.Thickness);
    return R;
}

TNuo4SymbolLyric::TNuo4SymbolLyric(const TrecNuo4SymbolLyric& ARec) {
    Create(&ARec);
}

TNuo4SymbolLyric::TNuo4SymbolLyric(TrecNuo4SymbolLyric&& ARec) {
    Create(nullptr);
    SymbolRec = std::move(ARec);
    AcceptRec();
}

void TNuo4SymbolLyric::SetSymbolRec(const void* ASource) {
    if (!ASource) return;
    SymbolRec = *static_cast<const TrecNuo4SymbolLyric*>(ASource);
    AcceptRec();
}

void TNuo4SymbolLyric::AcceptRec() {
    SymbolRec.Data.CheckUnderlineArray();
    if (!SymbolRec.NoteStyleIndex.IsValid()) SymbolRec.NoteStyleIndex.SetToDefault();
    SetNoteStyleIndex(SymbolRec.NoteStyleIndex);
    SetNeedUpdate();
}

TrecNuo4LyricLayout TNuo4SymbolLyric::GetLayout() const {
    return KeptLyricOutline(GetDestGraphics(), SymbolRec)->Layout;
}

void TNuo4SymbolLyric::CalcBounds(TGPRectF& ARect) {
    ARect = GetLayout().Bounds;
}

TGPRectF TNuo4SymbolLyric::SpacingBox() {
    const TGPRectF Ink = BlackBox();
    const TGPRectF Cell = Bounds();
    if (RectIsEmpty(Ink) || RectIsEmpty(Cell)) return Ink;
    const double Left = std::min(Ink.left(), Cell.left());
    const double Right = std::max(Ink.right(), Cell.right());
    return TGPRectF(Left, Ink.top(), Right - Left, Ink.height());
}

void TNuo4SymbolLyric::CreateElements() {
    const TKoGraphics* G = GetDestGraphics();
    // A lyric is measured once per update: the bounds come from the layout the path is built
    // from.
    const std::shared_ptr<const TLyricOutline> O = KeptLyricOutline(G, SymbolRec);
    const QPainterPath P =
        Nuo4LyricPreviewUnderlines() ? CreatePath_Lyric(G, SymbolRec, O->Layout, true) : O->Path;
    if (!P.isEmpty()) AddElement_FillPath(P);
    KeepBoundsOfNewElements(O->Layout.Bounds);
}

TrecNuo4LyricUnderlineCommonParams TNuo4SymbolLyric::Underline_GetCommonParams() const {
    TrecNuo4LyricUnderlineCommonParams R;
    R.FirstTop = GetLayout().LyricRect.bottom();
    if (const TrecNuo4PureNoteStyle* S = StyleOf(SymbolRec.NoteStyleIndex)) {
        R.Thickness = S->GetUnderLineHeight();
        R.Gap = S->GetUnderLinesGap() - R.Thickness;
    }
    return R;
}

TNuo4LyricUnderlineBuffer TNuo4SymbolLyric::Underline_GetBuffer() const {
    TNuo4LyricUnderlineBuffer R;
    const TrecNuo4SymbolPureLyricData& D = SymbolRec.Data.Get();
    if (!D.IsValid()) return R;
    const TrecNuo4LyricLayout L = GetLayout();
    const TKoFont Font = MusicFont_GetFont(L.LyricFont);
    const TGPPointF LT = L.LyricRect.topLeft();
    const int32_t First = D.GetPrefixTextCharCount();
    const int32_t N = D.GetLyricTextCharCount();
    const bool bClosing = D.PostfixIsRightBiaoDian();
    for (int32_t I = 0; I < N; ++I) {
        TrecNuo4LyricUnderlineBufferItem Item;
        Item.UnderlineCount = (I == N - 1 && bClosing) ? 0 : D.GetUnderlineCount(First + I);
        if (Item.UnderlineCount > 0) {
            TGPRectF C =
                TKoGDIPlusText::MeasureStringRange(GetDestGraphics(), L.LyricText, Font, LT, I, 1);
            if (L.bScaled)
                C = TGPRectF(LT.x() + (C.left() - LT.x()) * L.Scale, LT.y(), C.width() * L.Scale,
                             C.height() * L.Scale);
            Item.CharRect = C;
        }
        R.push_back(Item);
    }
    return R;
}

TNuo4LyricUnderlineConnectRangeInfoArray TNuo4SymbolLyric::Underline_GeConnectRangeInfoArray()
    const {
    return Underline_GetConnectRanges(Underline_GetBuffer());
}

std::vector<TGPRectF> TNuo4SymbolLyric::Underline_GetRectArray() const {
    return Underline_GetRects(Underline_GeConnectRangeInfoArray(), Underline_GetCommonParams());
}

bool TNuo4SymbolLyric::Underline_FirstCharIsWithUnderline() const {
    const TrecNuo4SymbolPureLyricData& D = SymbolRec.Data.Get();
    return D.IsValid() && D.IsWithUnderline() &&
           D.GetUnderlineCount(D.TextCenteredRange.StartIndex) > 0;
}

bool TNuo4SymbolLyric::Underline_LastCharIsWithUnderline() const {
    const TrecNuo4SymbolPureLyricData& D = SymbolRec.Data.Get();
    return D.IsValid() && D.IsWithUnderline() &&
           D.GetUnderlineCount(int32_t(D.Text.size()) - 1) > 0 && !D.PostfixIsRightBiaoDian();
}

}  // namespace nuo4
