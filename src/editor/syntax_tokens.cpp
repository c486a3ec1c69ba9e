/*
 * Turns the parsed score's token and comment ranges into coloured spans for the text control.
 * Nuo4SyntaxStyleOf picks a style from a token type and the section it stands in.
 * Nuo4CollectSyntaxSpans walks every section of the buffer. Nuo4CollectSyntaxSpansIn runs the same
 * walk through Collect and a TSpanCollector that keeps only tokens starting in a range,
 * binary-searching the long lists instead of walking them. Both sort with a stable sort, so spans
 * with equal starts keep the collection order and the two results agree. Nuo4SyntaxSpansIn then
 * cuts a collected set to one block, with positions relative to the block.
 */
#include "editor/syntax_tokens.h"

#include <algorithm>
#include <climits>

#include "format/section_attachments.h"
#include "format/section_fonts.h"
#include "format/section_lyrics.h"
#include "format/section_page.h"
#include "format/section_title.h"
#include "format/section_voice.h"

namespace nuo4 {

namespace {

// Colours as 0xRRGGBB, matching the header's TrecNuo4SyntaxStyle.
constexpr uint32_t Green = 0x008000, Navy = 0x000080, Fuchsia = 0xFF00FF, Blue = 0x0000FF,
                   Black = 0x000000, Maroon = 0x800000, LightBlue = 0xA6CAF0, Purple = 0x800080;

// Only ranges that IsNonEmpty accepts become spans, so empty or unset ranges never reach the
// lists.
void Add(std::vector<TrecNuo4SyntaxSpan>& A, TKoRange R, TrecNuo4SyntaxStyle S) {
    if (R.IsNonEmpty()) A.push_back({R.StartIndex, R.Length, S});
}

// Tokens whose style is exactly the default colour with neither bold nor italic add no span, since
// that is already the colour of text no token claims; this keeps the lists short.
void AddTokens(std::vector<TrecNuo4SyntaxSpan>& A, const TNuo4ABCTokenInfoItems& T,
               TNuo4SyntaxContext C) {
    for (const TrecNuo4ABCTokenInfoItem& I : T) {
        const TrecNuo4SyntaxStyle S = Nuo4SyntaxStyleOf(I.aType, C);
        if (S.Color != Nuo4SyntaxDefaultColor || S.bBold || S.bItalic) Add(A, I.ABCTextRange, S);
    }
}

// Collects in text order, all or only the tokens starting in [Start, End).
struct TSpanCollector {
    std::vector<TrecNuo4SyntaxSpan>& A;
    int32_t Start = 0, End = INT32_MAX;
    // Only a token's start is tested, on the half-open [Start, End): a token starting exactly at
    // End is left out, and so is one starting before Start even if it reaches into the range.
    bool In(TKoRange R) const { return R.StartIndex >= Start && R.StartIndex < End; }
    void Add1(TKoRange R, TrecNuo4SyntaxStyle S) {
        if (In(R)) Add(A, R, S);
    }
    // The same default-style filter as AddTokens, applied only to tokens that pass In.
    void Tokens(const TNuo4ABCTokenInfoItems& T, TNuo4SyntaxContext C) {
        for (const TrecNuo4ABCTokenInfoItem& I : T)
            if (In(I.ABCTextRange)) {
                const TrecNuo4SyntaxStyle S = Nuo4SyntaxStyleOf(I.aType, C);
                if (S.Color != Nuo4SyntaxDefaultColor || S.bBold || S.bItalic)
                    Add(A, I.ABCTextRange, S);
            }
    }
    // The first record of a text-ordered list that may hold a token at or after Start: AEnd
    // gives the end of a record's last token (-1 for a record to skip, which takes the next
    // one's end so that the search stays monotone).
    template <class TList, class TEndOf>
    size_t First(const TList& L, TEndOf AEnd) const {
        // With Start at or before 0, every record may hold a wanted token, so the search is
        // skipped.
        if (Start <= 0) return 0;
        // Skipped records take the end of the next record that has one. If none follows, the end
        // is INT32_MAX, so that record counts as reaching past Start.
        auto EndFrom = [&](size_t I) {
            for (; I < L.size(); ++I)
                if (const int32_t E = AEnd(L[I]); E >= 0) return E;
            return INT32_MAX;
        };
        size_t Lo = 0, Hi = L.size();
        while (Lo < Hi) {
            const size_t M = Lo + (Hi - Lo) / 2;
            // Finds the first record whose end exceeds Start. Example: ends 10, -1, 30 with Start
            // 20: M=1 gives EndFrom 30 > 20, so Hi=1; M=0 gives 10 <= 20, so Lo=1; the result is
            // index 1. This holds only while ends do not fall in list order.
            if (EndFrom(M) <= Start)
                Lo = M + 1;
            else
                Hi = M;
        }
        return Lo;
    }
};

// The furthest end among the record's own range and its tokens. The result is -1 when none of them
// is valid, which First reads as a record to skip.
int32_t EndOfTokens(const TNuo4ABCTokenInfoItems& T, TKoRange AOwn) {
    int32_t E = AOwn.IsValid() ? AOwn.StartIndex + AOwn.Length : -1;
    for (const TrecNuo4ABCTokenInfoItem& I : T)
        if (I.ABCTextRange.IsValid())
            E = std::max(E, I.ABCTextRange.StartIndex + I.ABCTextRange.Length);
    return E;
}

// An invalid range counts as starting at INT32_MAX, so it never lowers the minimum start taken in
// the stop tests.
int32_t StartOf(TKoRange R) {
    return R.IsValid() ? R.StartIndex : INT32_MAX;
}

// The ranged counterpart of Nuo4CollectSyntaxSpans. It visits the sections in the same order, so
// after the stable sort equal starts tie the same way.
TrecNuo4SyntaxSpans Collect(const TNuo4ABCBuffer& B, int32_t AStart, int32_t AEnd) {
    TrecNuo4SyntaxSpans R;
    TSpanCollector C{R.Tokens, AStart, AEnd};
    const TrecNuo4SyntaxStyle Section{Navy, true};
    // The seven section names are single ranges, so they are only filtered, never searched.
    C.Add1(B.Section_Options.ABCTextRange_SectionName, Section);
    C.Add1(B.Section_Fonts.ABCTextRange_SectionName, Section);
    C.Add1(B.Section_Title.ABCTextRange_SectionName, Section);
    C.Add1(B.Section_Voice.ABCTextRange_SectionName, Section);
    C.Add1(B.Section_Lyrics.ABCTextRange_SectionName, Section);
    C.Add1(B.Section_Attachments.ABCTextRange_SectionName, Section);
    C.Add1(B.Section_Page.ABCTextRange_SectionName, Section);
    for (const auto& I : B.Section_Options.Buffer) C.Tokens(I.Header.TokenItems, scOptions);
    for (const auto& I : B.Section_Fonts.Buffer) C.Tokens(I.Header.TokenItems, scFonts);
    C.Tokens(B.Section_Title.TokenItems, scTitle);
    // The long lists (symbols, lyrics, attachment and page items) are searched, not walked.
    const auto& V = B.Section_Voice.Buffer;
    // A null symbol gives -1 and is skipped by the search, and by the loop below.
    for (size_t I = C.First(V,
                            [](const TNuo4VoiceSymbolPtr& S) {
                                return S ? EndOfTokens(S->GetTokenItems(), S->Header.ABCTextRange)
                                         : -1;
                            });
         I < V.size(); ++I) {
        if (!V[I]) continue;
        const TNuo4ABCTokenInfoItems T = V[I]->GetTokenItems();
        // Stops at the first symbol whose earliest start, of its header or its first token, is at
        // or after AEnd. Because the list is in text order, every later symbol starts later still.
        if (std::min(StartOf(V[I]->Header.ABCTextRange),
                     T.empty() ? INT32_MAX : StartOf(T.begin()->ABCTextRange)) >= AEnd)
            break;
        C.Tokens(T, scVoice);
    }
    // Verses are walked one by one; within each verse, only the lyric list is searched.
    for (const auto& Verse : B.Section_Lyrics.VerseBuffer) {
        C.Tokens(Verse.VersePrefix.Header.TokenItems, scOther);
        C.Add1(Verse.VersePrefix.Header.ABCTextRange, {Fuchsia});
        const auto& L = Verse.LyricsArray;
        // Adds the skip marker's range to the lyric's tokens, so the search and the stop test both
        // see where the marker begins and ends.
        auto TokensOf = [](const TrecNuo4ABCParseInfo_Lyric& Y) {
            TNuo4ABCTokenInfoItems T = Y.GetTokenItems();
            if (Y.RightLocation.Header.IsValid())
                T.push_back({ttBarlinesAndNotesToSkip, Y.RightLocation.Header.ABCTextRange});
            return T;
        };
        for (size_t I = C.First(L,
                                [&](const TrecNuo4ABCParseInfo_Lyric& Y) {
                                    return EndOfTokens(TokensOf(Y), Y.Header.ABCTextRange);
                                });
             I < L.size(); ++I) {
            const TNuo4ABCTokenInfoItems T = TokensOf(L[I]);
            int32_t First = StartOf(L[I].Header.ABCTextRange);
            for (const TrecNuo4ABCTokenInfoItem& K : T)
                First = std::min(First, StartOf(K.ABCTextRange));
            if (First >= AEnd) break;
            // The lyric's own tokens and the marker's token are passed separately, as
            // Nuo4CollectSyntaxSpans does, so the spans come out in the same order.
            C.Tokens(L[I].GetTokenItems(), scOther);
            // The skip marker's token once more, as when the marker kept its own list.
            if (L[I].RightLocation.Header.IsValid())
                C.Tokens({{ttBarlinesAndNotesToSkip, L[I].RightLocation.Header.ABCTextRange}},
                         scOther);
        }
    }
    // Shared by the attachments and page lists, whose items keep their tokens in Header.TokenItems
    // and their own range in Header.ABCTextRange.
    auto Items = [&](const auto& AList) {
        for (size_t I = C.First(AList,
                                [](const auto& X) {
                                    return EndOfTokens(X.Header.TokenItems, X.Header.ABCTextRange);
                                });
             I < AList.size(); ++I) {
            int32_t First = StartOf(AList[I].Header.ABCTextRange);
            for (const TrecNuo4ABCTokenInfoItem& K : AList[I].Header.TokenItems)
                First = std::min(First, StartOf(K.ABCTextRange));
            if (First >= AEnd) break;
            C.Tokens(AList[I].Header.TokenItems, scOther);
        }
    };
    Items(B.Section_Attachments.Buffer);
    Items(B.Section_Page.Buffer);
    auto ByStart = [](const TrecNuo4SyntaxSpan& X, const TrecNuo4SyntaxSpan& Y) {
        return X.Start < Y.Start;
    };
    // A stable sort by start keeps spans with equal starts in collection order.
    std::stable_sort(R.Tokens.begin(), R.Tokens.end(), ByStart);
    // Comments are few; a block comment reaches into the range from lines before it.
    for (const TKoRange& K : B.CommentRangeArray)
        if (K.StartIndex < AEnd && K.StartIndex + K.Length > AStart)
            Add(R.Comments, K, {Green, false, true});
    std::stable_sort(R.Comments.begin(), R.Comments.end(), ByStart);
    return R;
}

}  // namespace

// The options, fonts and title contexts are tried first; any type not matched there falls through
// to the shared palette. Example: ttNumber is green in scTitle but blue bold in scVoice or
// scOther.
TrecNuo4SyntaxStyle Nuo4SyntaxStyleOf(TNuo4ABCTokenType T, TNuo4SyntaxContext C) {
    switch (C) {
        case scOptions:
            if (T == ttOpionName) return {Fuchsia};
            if (T == ttOptionValue) return {Blue};
            break;
        case scFonts:
            if (T == ttFontUsage) return {Fuchsia};
            if (T == ttString) return {Blue};
            if (T == ttNumber) return {Blue, true};
            if (T == ttBool) return {Navy};
            if (T == ttFontStyle) return {Black};
            break;
        case scTitle:
            if (T == ttTitleItemName) return {Fuchsia};
            if (T == ttTitleItemText) return {Green, true};
            if (T == ttNumber) return {Green};
            break;
        // scVoice and scOther go straight to the shared palette.
        default:
            break;
    }
    // The voice's palette, which the lyrics, attachments and page sections share.
    switch (T) {
        case ttSectionName:
            return {Navy, true};
        case ttControlOptions:
            return {Black};
        case ttBarline_Pure:
        case ttBarline_Pure_Barline:
        case ttAccompMarker:
        case ttKeyAndMeters:
            return {Fuchsia};
        case ttBarline_FangZi:
            return {Fuchsia, true};
        case ttReturn:
            return {Maroon, true};
        case ttNote_Pitches:
            return {Blue, true};
        case ttNote_Duration:
            return {LightBlue, true};
        case ttNote_Grace:
        case ttNote_Articulations:
            return {Green};
        case ttNote_ArcStartings:
        case ttNote_ArcEndings:
            return {Purple, true};
        case ttText:
        case ttPureLyric:
            return {Black};
        case ttLyricPrefix:
        case ttSectionAttachmentsItemHeader:
        case ttSectionPageItemHeader:
        case ttSectionItemName:
        case ttOpionName:
            return {Fuchsia};
        case ttHorzLocation:
        case ttPageLocation:
        case ttBarlinesAndNotesToSkip:
            return {Purple};
        case ttString:
        case ttOptionValue:
            return {Blue};
        case ttNumber:
            return {Blue, true};
        case ttBool:
            return {Navy};
        // Unlisted types get the default colour, which both collectors then drop.
        default:
            return {Nuo4SyntaxDefaultColor};
    }
}

TrecNuo4SyntaxSpans Nuo4CollectSyntaxSpans(const TNuo4ABCBuffer& B) {
    TrecNuo4SyntaxSpans R;
    std::vector<TrecNuo4SyntaxSpan>& A = R.Tokens;
    const TrecNuo4SyntaxStyle Section{Navy, true};
    Add(A, B.Section_Options.ABCTextRange_SectionName, Section);
    Add(A, B.Section_Fonts.ABCTextRange_SectionName, Section);
    Add(A, B.Section_Title.ABCTextRange_SectionName, Section);
    Add(A, B.Section_Voice.ABCTextRange_SectionName, Section);
    Add(A, B.Section_Lyrics.ABCTextRange_SectionName, Section);
    Add(A, B.Section_Attachments.ABCTextRange_SectionName, Section);
    Add(A, B.Section_Page.ABCTextRange_SectionName, Section);
    for (const auto& I : B.Section_Options.Buffer) AddTokens(A, I.Header.TokenItems, scOptions);
    for (const auto& I : B.Section_Fonts.Buffer) AddTokens(A, I.Header.TokenItems, scFonts);
    AddTokens(A, B.Section_Title.TokenItems, scTitle);
    for (const auto& S : B.Section_Voice.Buffer)
        if (S) AddTokens(A, S->GetTokenItems(), scVoice);
    for (const auto& V : B.Section_Lyrics.VerseBuffer) {
        AddTokens(A, V.VersePrefix.Header.TokenItems, scOther);
        Add(A, V.VersePrefix.Header.ABCTextRange, {Fuchsia});
        for (const auto& L : V.LyricsArray) {
            AddTokens(A, L.GetTokenItems(), scOther);
            // The skip marker's token once more, as when the marker kept its own list.
            if (L.RightLocation.Header.IsValid())
                AddTokens(A, {{ttBarlinesAndNotesToSkip, L.RightLocation.Header.ABCTextRange}},
                          scOther);
        }
    }
    for (const auto& I : B.Section_Attachments.Buffer) AddTokens(A, I.Header.TokenItems, scOther);
    for (const auto& I : B.Section_Page.Buffer) AddTokens(A, I.Header.TokenItems, scOther);
    auto ByStart = [](const TrecNuo4SyntaxSpan& X, const TrecNuo4SyntaxSpan& Y) {
        return X.Start < Y.Start;
    };
    std::stable_sort(A.begin(), A.end(), ByStart);
    // Every comment is kept here, with no range test.
    for (const TKoRange& C : B.CommentRangeArray) Add(R.Comments, C, {Green, false, true});
    std::stable_sort(R.Comments.begin(), R.Comments.end(), ByStart);
    return R;
}

// A negative ALength counts as zero. An empty range then takes no token, though a comment running
// across AStart still passes Collect's overlap test.
TrecNuo4SyntaxSpans Nuo4CollectSyntaxSpansIn(const TNuo4ABCBuffer& B, int32_t AStart,
                                             int32_t ALength) {
    return Collect(B, AStart, AStart + std::max(0, ALength));
}

std::vector<TrecNuo4SyntaxSpan> Nuo4SyntaxSpansIn(const TrecNuo4SyntaxSpans& S, int32_t AStart,
                                                  int32_t ALength) {
    std::vector<TrecNuo4SyntaxSpan> Out;
    // The end of the block, exclusive.
    const int32_t End = AStart + ALength;
    auto Take = [&](const std::vector<TrecNuo4SyntaxSpan>& A, bool bLong) {
        // Tokens never cross a line, so those of the block start inside it; comments may
        // start many lines earlier.
        auto It = std::lower_bound(
            A.begin(), A.end(), AStart,
            [](const TrecNuo4SyntaxSpan& X, int32_t P) { return X.Start + X.Length <= P; });
        // Tokens are looked up by start, because none crosses a line. Comments are looked up by
        // end, so a comment opened on an earlier line but still running at AStart is found.
        if (!bLong)
            It = std::lower_bound(
                A.begin(), A.end(), AStart,
                [](const TrecNuo4SyntaxSpan& X, int32_t P) { return X.Start < P; });
        // The scan stops at the first span starting at or after End; spans before that are
        // clipped.
        for (; It != A.end() && It->Start < End; ++It) {
            // Example: a span with Start 5 and Length 10, cut to AStart 8 and ALength 4, gives
            // B0=8 and E0=12, stored as {0, 4}. A span whose cut is empty is dropped.
            const int32_t B0 = std::max(It->Start, AStart),
                          E0 = std::min(It->Start + It->Length, End);
            if (E0 > B0) Out.push_back({B0 - AStart, E0 - B0, It->Style});
        }
    };
    Take(S.Tokens, false);
    Take(S.Comments, true);
    return Out;
}

}  // namespace nuo4
