/*
 * Scans a score text into lines, comments, pieces of text outside comments, line types and section
 * line ranges, then reads each section's items through the injected reader functions. The
 * constructor turns line breaks into single CRs and runs the steps in a fixed order: Scan_OverAll
 * fills the line, comment, piece, type and section arrays that every ScanSection_ step then reads.
 * The edit methods are const: they return text replace items positioned in the normalized text and
 * never change the buffer. A caller applies them and builds a new buffer from the result.
 */
#include "format/abc_buffer.h"

#include <algorithm>
#include <utility>

namespace nuo4 {

namespace {

// The buffer's own text holds only CR breaks after normalization; the LF checks below serve the
// scan functions when they are called on raw text.
constexpr char16_t CR = u'\r';
constexpr char16_t LF = u'\n';

// Ranges use int32_t positions, so lengths are narrowed once here.
int32_t Len(TText AText) {
    return static_cast<int32_t>(AText.size());
}

// Trimming with the white set of the scanner (0..32, U+0085, U+00A0).
TKoRange Trim(TText AText, int32_t AStart, int32_t AEnd) {
    while (AStart <= AEnd && ABC_IsWhiteChar(AText[AStart])) ++AStart;
    while (AEnd >= AStart && ABC_IsWhiteChar(AText[AEnd])) --AEnd;
    // An all-white span gives an invalid range rather than an empty one: trimming "  " yields
    // Invalid, which callers test with IsValid or IsNonEmpty.
    if (AStart > AEnd) return TKoRange::Invalid();
    return TKoRange::FromStartEnd(AStart, AEnd);
}

// Cuts one comment out of the last piece of a line.
void CutComment(TText AText, TKoRangeArray& APieces, TKoRange AComment) {
    // Only the last piece is cut: comments arrive in ascending order, so pieces left of the last
    // one already lie before this comment.
    TKoRange& Last = APieces.back();
    if (!Last.IsNonEmpty()) return;
    const int32_t PS = Last.StartIndex, PE = Last.EndIndex();
    const int32_t CS = AComment.StartIndex, CE = AComment.EndIndex();
    if (CS > PE || CE < PS) return;  // the comment lies beside the piece
    // Left is the text before the comment and Right the text after it, each trimmed. For the piece
    // "C D // x", the line comment runs to the piece's end, so Left is "C D" and Right is invalid.
    const TKoRange Left = CS > PS ? Trim(AText, PS, CS - 1) : TKoRange::Invalid();
    const TKoRange Right = CE < PE ? Trim(AText, CE + 1, PE) : TKoRange::Invalid();
    // A surviving left part takes the piece's place, and a surviving right part becomes a new last
    // piece, so a later comment on the line cuts it next.
    if (Left.IsNonEmpty()) {
        Last = Left;
        if (Right.IsNonEmpty()) APieces.push_back(Right);
    } else {
        // Otherwise the piece becomes the right part, which may be invalid. An invalid entry is
        // kept only when it is the line's sole piece, so every line keeps at least one entry and
        // FirstPiece can take front().
        Last = Right;
        // An earlier piece survives: the line keeps only real pieces.
        if (!Last.IsValid() && APieces.size() > 1) APieces.pop_back();
    }
}

// The pieces of every line, and whether a comment touches the line. Comments and lines are
// walked together, so the cost is the number of lines plus the lines each comment spans.
void ComputePieces(const TKoRangeArray& ALines, const TKoRangeArray& AComments, TText AText,
                   TTwoDimArrayOfTKoRange& APieces, std::vector<bool>* AHasComment) {
    // Each line starts with a single piece, its trimmed range, or Invalid for a line of length
    // zero.
    const int32_t N = static_cast<int32_t>(ALines.size());
    APieces.assign(N, {});
    for (int32_t I = 0; I < N; ++I) {
        const TKoRange& L = ALines[I];
        APieces[I].push_back(L.IsNonEmpty() ? Trim(AText, L.StartIndex, L.EndIndex())
                                            : TKoRange::Invalid());
    }
    if (AHasComment) AHasComment->assign(N, false);
    // Overlapping comments (line comments widened over a block comment that spans many lines)
    // are cut as their union: cutting each on its own gives the same pieces, but would visit
    // the block's lines once per line comment inside it.
    TKoRangeArray Merged;
    // The merge relies on the comments ascending by start, which the merged list of
    // ABC_Scan_GetCommentRangeArray provides.
    Merged.reserve(AComments.size());
    for (const TKoRange& C : AComments) {
        if (!C.IsNonEmpty()) continue;
        if (!Merged.empty() && C.StartIndex <= Merged.back().EndIndex()) {
            if (C.EndIndex() > Merged.back().EndIndex())
                Merged.back() = TKoRange::FromStartEnd(Merged.back().StartIndex, C.EndIndex());
        } else {
            Merged.push_back(C);
        }
    }
    // The line cursor only moves forward: lines and merged comments both ascend, and merged
    // comments do not overlap, so lines before the current comment cannot reach any later one.
    int32_t Line = 0;
    for (const TKoRange& C : Merged) {
        while (Line < N && ALines[Line].EndIndex() < C.StartIndex) ++Line;
        if (Line >= N) break;
        // Every line from the first the comment reaches to the last one it starts on is cut and
        // marked; a block comment over three lines visits exactly those three.
        for (int32_t K = Line; K < N && ALines[K].StartIndex <= C.EndIndex(); ++K) {
            CutComment(AText, APieces[K], C);
            if (AHasComment) (*AHasComment)[K] = true;
        }
    }
}

// The length is tested first, so a one-character piece such as "V" is not read past its end; both
// cases of the letter are accepted.
bool StartsWithVoicePrefix(TText AText, TKoRange APiece) {
    return APiece.IsNonEmpty() && APiece.Length >= 2 &&
           (AText[APiece.StartIndex] == u'V' || AText[APiece.StartIndex] == u'v') &&
           AText[APiece.StartIndex + 1] == u':';
}

// The range only grows and an invalid range stays invalid, so a section without a header never
// gains an All range from its items.
void ExtendTo(TKoRange& ARange, int32_t AEnd) {
    if (!ARange.IsValid()) return;
    if (AEnd > ARange.EndIndex()) ARange = TKoRange::FromStartEnd(ARange.StartIndex, AEnd);
}

// The order in which headers are matched and section types are looked up.
constexpr TNuo4ABCSectionType AllSections[Nuo4ABCSectionTypeCount] = {
    astOptions, astFonts, astTitle, astVoice, astWords, astAttachments, astPage};

// The section a header line type opens; -1 for unknown headers and non-header types.
int SectionOfStartType(TNuo4ABCLineType AType) {
    for (TNuo4ABCSectionType S : AllSections)
        if (ABC_SectionStartLineType(S) == AType) return S;
    return -1;
}

}  // namespace

// ---- Unit-level functions -------------------------------------------------------------------

std::u16string ABC_AdjustLineBreak(TText AText) {
    // CR LF becomes CR. A lone LF (a file written with Unix line breaks) is a line break too:
    // dropping it would join every line of such a score into one and lose its sections.
    // Copied a line at a time: the whole score passes through here on every scan.
    std::u16string Result;
    Result.reserve(AText.size());
    size_t From = 0;
    // Each LF ends a chunk copied as it stands, and a CR is added only when the LF does not follow
    // a CR. Thus "a\r\nb" becomes "a\rb" and "a\nb" also becomes "a\rb"; a lone CR stays as it is.
    for (size_t I = AText.find(LF); I != TText::npos; I = AText.find(LF, I + 1)) {
        Result.append(AText.substr(From, I - From));
        if (I == 0 || AText[I - 1] != CR) Result += CR;
        From = I + 1;
    }
    // The text after the last LF, or the whole text when there is none.
    Result.append(AText.substr(From));
    return Result;
}

// Ranges are inclusive. With bWithLineBreak, each range includes its break characters, so
// consecutive lines cover the text without gaps.
TKoRangeArray ABC_Scan_GetLineRangeArray(TText AText, bool bWithLineBreak) {
    TKoRangeArray Result;
    const int32_t N = Len(AText);
    int32_t A = 0;
    while (A < N) {
        int32_t B = A;
        while (B < N && AText[B] != CR && AText[B] != LF) ++B;
        // The last line has no break. Text that ends with a break gets no empty line after it:
        // "a\rb\r" gives [0,1] and [2,3].
        if (B >= N) {
            Result.push_back(TKoRange::FromStartEnd(A, N - 1));
            break;
        }
        // CR LF is one break of two characters, counted in the line only with bWithLineBreak.
        if (AText[B] == CR && B + 1 < N && AText[B + 1] == LF) {
            Result.push_back(TKoRange::FromStartEnd(A, bWithLineBreak ? B + 1 : B - 1));
            A = B + 2;
        } else {
            // Without break characters, an empty line gives FromStartEnd(A, A - 1), a range of
            // length zero at its start.
            Result.push_back(TKoRange::FromStartEnd(A, bWithLineBreak ? B : B - 1));
            A = B + 1;
        }
    }
    return Result;
}

TKoRangeArray ABC_Scan_GetCommentRangeArray(TText AText) {
    const int32_t N = Len(AText);
    TKoRangeArray Blocks;
    for (size_t From = 0;;) {
        const size_t Open = AText.find(u"/*", From);
        if (Open == TText::npos) break;
        const int32_t S = static_cast<int32_t>(Open);
        int32_t Depth = 1, J = S + 2, End = -1;
        // J + 1 < N stops when only one character is left, since no two-character marker fits.
        while (J + 1 < N) {
            if (AText[J] == u'/' && AText[J + 1] == u'*') {
                ++Depth;
                J += 2;
            } else if (AText[J] == u'*' && AText[J + 1] == u'/') {
                if (--Depth == 0) {
                    End = J + 1;
                    break;
                }
                J += 2;
            } else {
                ++J;
            }
        }
        // An unclosed block comment runs to the end of the text, and the search for more blocks
        // ends.
        if (End < 0) {
            Blocks.push_back(TKoRange::FromStartEnd(S, N - 1));
            break;
        }
        Blocks.push_back(TKoRange::FromStartEnd(S, End));
        From = static_cast<size_t>(End + 1);
    }

    TKoRangeArray Lines;
    for (size_t From = 0;;) {
        const size_t Pos = AText.find(u"//", From);
        if (Pos == TText::npos) break;
        const int32_t S = static_cast<int32_t>(Pos);
        // "//" opens a line comment only at the text's start, after a line break or after a space;
        // in "a//b" it is text. Otherwise the search moves one character on.
        if (S == 0 || AText[S - 1] == CR || AText[S - 1] == LF || AText[S - 1] == u' ') {
            int32_t E = S + 2;
            while (E < N && AText[E] != CR && AText[E] != LF) ++E;
            // The comment ends before the line break, which stays in the line.
            Lines.push_back(TKoRange::FromStartEnd(S, E - 1));
            // Searching on from the break means a second "//" in the same comment is not collected
            // again.
            From = static_cast<size_t>(E);
        } else {
            From = Pos + 1;
        }
    }

    if (Blocks.empty()) return Lines;
    if (Lines.empty()) return Blocks;

    // Both lists are sorted and free of overlaps within themselves, so one forward walk finds
    // the block comments each line comment overlaps.
    size_t K = 0;
    // A line comment that overlaps block comments is widened to cover them, for example a "//"
    // inside a block, or a block that starts inside a line comment and runs on over later lines.
    for (TKoRange& L : Lines) {
        while (K < Blocks.size() && Blocks[K].EndIndex() < L.StartIndex) ++K;
        int32_t S = L.StartIndex, E = L.EndIndex();
        // Every block starting before the line comment's end overlaps it, since K already skipped
        // the blocks ending before its start.
        for (size_t B = K; B < Blocks.size() && Blocks[B].StartIndex <= L.EndIndex(); ++B) {
            S = std::min(S, Blocks[B].StartIndex);
            E = std::max(E, Blocks[B].EndIndex());
        }
        L = TKoRange::FromStartEnd(S, E);
    }
    // Widening keeps the line comments sorted (a block that reaches back before one line
    // comment overlaps every earlier line comment it contains), so a merge sorts the union.
    TKoRangeArray Result(Lines.size() + Blocks.size());
    // Ordered by start, then by end. The result may hold overlapping ranges, which ComputePieces
    // and FormatSectionVoice_RemoveComment merge before use.
    std::merge(Lines.begin(), Lines.end(), Blocks.begin(), Blocks.end(), Result.begin(),
               [](const TKoRange& A, const TKoRange& B) {
                   return A.StartIndex != B.StartIndex ? A.StartIndex < B.StartIndex
                                                       : A.EndIndex() < B.EndIndex();
               });
    return Result;
}

TTwoDimArrayOfTKoRange ABC_Scan_GetNonCommentRangeArray(const TKoRangeArray& ALineRanges,
                                                        const TKoRangeArray& ACommentRanges,
                                                        TText AText,
                                                        std::vector<bool>* ALineHasComment) {
    TTwoDimArrayOfTKoRange Result;
    ComputePieces(ALineRanges, ACommentRanges, AText, Result, ALineHasComment);
    return Result;
}

// The first piece must be "." followed only by letters, so ".Voice" is a header while ".Voice x"
// is not. Such a piece counts as a header even when no section has that name; AType then stays
// unknown and ANameRange invalid.
bool ABC_Scan_IsSectionHeader(TText AText, TKoRange AFirstPiece, TNuo4ABCLineType& AType,
                              TKoRange& ANameRange) {
    AType = altSectionUnknown_Start;
    ANameRange = TKoRange::Invalid();
    // The piece must lie inside the text; an empty or invalid piece is no header.
    if (!AFirstPiece.IsNonEmpty() || AFirstPiece.EndIndex() >= Len(AText)) return false;
    if (AText[AFirstPiece.StartIndex] != u'.') return false;
    for (int32_t I = AFirstPiece.StartIndex + 1; I <= AFirstPiece.EndIndex(); ++I)
        if (!ABC_IsLetterChar(AText[I])) return false;
    const TText Word = AText.substr(AFirstPiece.StartIndex, AFirstPiece.Length);
    for (TNuo4ABCSectionType S : AllSections) {
        // The name is compared ignoring case, so ".voice" opens the voice as well.
        if (ABC_SameTextIgnoreCase(Word, ABC_SectionHeaderName(S))) {
            AType = ABC_SectionStartLineType(S);
            ANameRange = AFirstPiece;
            break;
        }
    }
    return true;
}

// ---- TNuo4ABCBuffer: scanning ---------------------------------------------------------------

bool ABC_ReadTitleItem(TText AText, TKoRange ARange, TrecNUo4SectionTitleItem& AItem,
                       TNuo4ABCTokenInfoItems& ATokens, int32_t& AEndPos) {
    // Passes through to the item's own reader, for use as the title reader.
    return AItem.FromABCText(AText, ARange, ATokens, AEndPos);
}

// Reads the symbols of one piece into ASymbols, in order, and returns the end of the last symbol
// read, or -1 when none was read.
int32_t ABC_Scan_ReadVoicePiece(TText AText, TKoRange APiece,
                                bool (*AReader)(TText, TKoRange, TNuo4VoiceSymbolPtr&, int32_t&),
                                std::vector<TNuo4VoiceSymbolPtr>& ASymbols) {
    int32_t LastEnd = -1;
    if (!ABC_RangeIsUsable(AText, APiece)) return LastEnd;
    // Tokens are cut here rather than collected first: the voice is the bulk of a score.
    const int32_t Last = APiece.EndIndex();
    int32_t P = APiece.StartIndex;
    while (P <= Last) {
        while (P <= Last && (AText[P] == u' ' || AText[P] == u'\t')) ++P;
        if (P > Last) break;
        const int32_t TokenStart = P;
        while (P <= Last && AText[P] != u' ' && AText[P] != u'\t') {
            if (AText[P] == u'{') {
                const int32_t Close =
                    ABC_FindMatchingClose(AText, TKoRange::FromStartEnd(P, Last), u"{", u"}");
                // Without a matching "}", the token runs to the piece's end.
                P = Close < 0 ? Last : Close;
            }
            ++P;
        }
        // One token may hold several symbols: the reader is called from each end position onward
        // until the token is used up or a read fails.
        const int32_t TokenEnd = P - 1;
        int32_t Pos = TokenStart;
        while (Pos <= TokenEnd) {
            TNuo4VoiceSymbolPtr Symbol;
            int32_t EndPos = -1;
            // A reader that consumed nothing or ran past the token is treated as failing.
            if (!AReader(AText, TKoRange::FromStartEnd(Pos, TokenEnd), Symbol, EndPos) || !Symbol ||
                EndPos < Pos || EndPos > TokenEnd)
                break;
            ASymbols.push_back(std::move(Symbol));
            LastEnd = EndPos;
            Pos = EndPos + 1;
        }
    }
    return LastEnd;
}

// Normalization comes first, so every range computed later indexes FABCText with CR breaks. The
// section scans follow Scan_OverAll, whose arrays they read.
TNuo4ABCBuffer::TNuo4ABCBuffer(TText AABCText, const TNuo4ABCSectionReaders& AReaders)
    : FABCText(ABC_AdjustLineBreak(AABCText)), FReaders(AReaders) {
    Scan_OverAll();
    ScanSection_Options();
    ScanSection_Fonts();
    ScanSection_Title();
    ScanSection_Voice();
    ScanSection_Lyrics();
    ScanSection_Attachments();
    ScanSection_Page();
}

// The order is needed: pieces need lines and comments, line types read the first pieces, and the
// section ranges read the line types.
void TNuo4ABCBuffer::Scan_OverAll() {
    LineRangeArray = ABC_Scan_GetLineRangeArray(FABCText, true);
    CommentRangeArray = ABC_Scan_GetCommentRangeArray(FABCText);
    FHasBlockComment = FABCText.find(u"/*") != std::u16string::npos;
    ComputePieces(LineRangeArray, CommentRangeArray, FABCText, NonCommentRangesArrayArray,
                  &FLineHasComment);
    GetAllLinesType();
    CalcSectionLineRanges();
}

// front() is always present, because ComputePieces leaves at least one entry on each line.
TKoRange TNuo4ABCBuffer::FirstPiece(int ALineIndex) const {
    if (!ValidLine(ALineIndex)) return TKoRange::Invalid();
    return NonCommentRangesArrayArray[ALineIndex].front();
}

// The prefix flags are never reset, so a prefix seen in the preamble still counts in later
// sections.
void TNuo4ABCBuffer::TLineTypeState::Pass(TNuo4ABCLineType AType) {
    if (ABC_IsHeaderLineType(AType))
        // Every _Start value is directly followed by its _Continue value.
        Current = static_cast<TNuo4ABCLineType>(AType + 1);
    else if (AType == altSectionVoice_Prefix_Start)
        bVoicePrefixSeen = true;
    else if (AType == altSectionLyrics_Prefix_Start)
        bLyricsPrefixSeen = true;
}

// A line is typed from its first piece and the state the lines before it leave: its section
// (by the last header), then whether it parses as an item of that section, then the prefix
// lines of the voice and the lyrics ("seen" holds across the whole text), then the preamble.
TNuo4ABCLineType TNuo4ABCBuffer::LineTypeOf(int ALine, TLineTypeState& AState) const {
    // Lines holding only comments or white space get their own type and leave the state unchanged.
    if (!LineWithNonCommnet(ALine)) return altEmptyOrComment;
    const TText T = FABCText;
    const TKoRange P = FirstPiece(ALine);
    TNuo4ABCLineType Type;
    TKoRange NameRange;
    // A header line, named or not, is typed by the header itself and hands that type to the state.
    if (ABC_Scan_IsSectionHeader(T, P, Type, NameRange)) {
        AState.Pass(Type);
        return Type;
    }
    // Any other line starts as the current section's _Continue type and becomes that section's
    // _Item type only when its first piece parses as an item.
    Type = AState.Current;
    int32_t EndPos = -1;
    switch (Type) {
        case altSectionOptions_Continue: {
            TrecNuo4ABCParseInfo_OptionItem Item;
            if (FReaders.OptionItem(T, P, Item, true, EndPos)) Type = altSectionOptions_Item;
            break;
        }
        case altSectionFonts_Continue: {
            TrecNuo4ABCParseInfo_FontInfo Item;
            if (FReaders.FontItem(T, P, Item, EndPos)) Type = altSectionFonts_Item;
            break;
        }
        case altSectionTitle_Continue: {
            TrecNUo4SectionTitleItem Item;
            TNuo4ABCTokenInfoItems Tokens;
            if (FReaders.TitleItem(T, P, Item, Tokens, EndPos)) Type = altSectionTitle_Item;
            break;
        }
        case altSectionAttachments_Continue: {
            TrecNuo4SectiontItemWithParseInfo_Attachments Item;
            if (FReaders.AttachmentItem(T, P, Item, EndPos)) Type = altSectionAttachments_Item;
            break;
        }
        case altSectionPage_Continue: {
            TrecNuo4SectiontItemWithParseInfo_Page Item;
            if (FReaders.PageItem(T, P, Item, EndPos)) Type = altSectionPage_Item;
            break;
        }
        // A line starting with "V:" opens a prefix. Once any prefix has been seen, the voice's
        // other lines count as prefix continuations.
        case altSectionVoice_Continue:
            if (StartsWithVoicePrefix(T, P))
                Type = altSectionVoice_Prefix_Start;
            else if (AState.bVoicePrefixSeen)
                Type = altSectionVoice_Prefix_Continue;
            break;
        case altSectionLyrics_Continue:
            if (FReaders.VersePrefix(T, P))
                Type = altSectionLyrics_Prefix_Start;
            else if (AState.bLyricsPrefixSeen)
                Type = altSectionLyrics_Prefix_Continue;
            break;
        // Lines before any header are typed by their prefix alone.
        case altSectionNone:
            if (StartsWithVoicePrefix(T, P))
                Type = altSectionNone_PrefixVoice_Start;
            else if (FReaders.VersePrefix(T, P))
                Type = altSectionNone_LyricsPrefix_Start;
            else
                Type = altSectionNone_PrefixNone;
            break;
        default:
            break;
    }
    // Pass runs after the refinement, so a prefix line sets its flag for the lines that follow.
    AState.Pass(Type);
    return Type;
}

// One forward pass, because each line's type depends on the state left by the lines before it.
void TNuo4ABCBuffer::GetAllLinesType() {
    const int N = GetABCLinesCount();
    LineTypeArray.resize(size_t(N));
    TLineTypeState State;
    for (int I = 0; I < N; ++I) LineTypeArray[size_t(I)] = LineTypeOf(I, State);
}

// One walk gives every section its range: a section runs from its header to the line before
// the next header of another section; a repeated header restarts it while it is still open,
// and a header of an already closed section is ignored.
void TNuo4ABCBuffer::CalcSectionLineRanges() {
    // Per section: the header line, the last line, and whether the section has been closed; Open
    // is the section currently running.
    int Start[Nuo4ABCSectionTypeCount], End[Nuo4ABCSectionTypeCount];
    bool Closed[Nuo4ABCSectionTypeCount] = {};
    std::fill(std::begin(Start), std::end(Start), -1);
    std::fill(std::begin(End), std::end(End), -1);
    int Open = -1;
    const int N = GetABCLinesCount();
    // Only a header of a known section clears the flag; a text with nothing but unknown headers
    // still counts as having no sections.
    FNoKeyWord = true;
    for (int I = 0; I < N; ++I) {
        if (!ABC_IsHeaderLineType(LineTypeArray[I])) continue;
        const int S = SectionOfStartType(LineTypeArray[I]);
        if (S >= 0) FNoKeyWord = false;
        if (Open >= 0 && S != Open) {
            End[Open] = I - 1;
            Closed[Open] = true;
            Open = -1;
        }
        if (S < 0 || Closed[S]) continue;
        Start[S] = I;
        Open = S;
    }
    // A section still open at the end reaches the last line.
    if (Open >= 0) End[Open] = N - 1;
    for (int S = 0; S < Nuo4ABCSectionTypeCount; ++S)
        FSectionLines[S] =
            Start[S] >= 0 ? TKoRange::FromStartEnd(Start[S], End[S]) : TKoRange::Invalid();
}

void TNuo4ABCBuffer::ScanSection_Options() {
    auto& Sec = Section_Options;
    Sec.Clear();
    // Each scan takes its line range from CalcSectionLineRanges; without a header the section
    // stays cleared.
    Sec.ABCTextRange_Line = FSectionLines[astOptions];
    if (!Sec.ABCTextRange_Line.IsValid()) return;
    for (int I = Sec.ABCTextRange_Line.StartIndex; I <= Sec.ABCTextRange_Line.EndIndex(); ++I) {
        // The options section records only its name range; no All range is set here.
        if (LineTypeArray[I] == altSectionOptions_Start) {
            Sec.ABCTextRange_SectionName = FirstPiece(I);
        } else if (LineTypeArray[I] == altSectionOptions_Item) {
            TrecNuo4ABCParseInfo_OptionItem Item;
            int32_t EndPos = -1;
            // The reader runs again here to keep the item; LineTypeOf parsed the same piece only
            // to type the line.
            if (FReaders.OptionItem(FABCText, FirstPiece(I), Item, true, EndPos)) Sec.AddItem(Item);
        }
    }
}

void TNuo4ABCBuffer::ScanSection_Fonts() {
    auto& Sec = Section_Fonts;
    Sec.Clear();
    Sec.ABCTextRange_Line = FSectionLines[astFonts];
    if (!Sec.ABCTextRange_Line.IsValid()) return;
    for (int I = Sec.ABCTextRange_Line.StartIndex; I <= Sec.ABCTextRange_Line.EndIndex(); ++I) {
        if (LineTypeArray[I] == altSectionFonts_Start) {
            // The All range starts at the header's first piece and grows to each read item's end.
            Sec.ABCTextRange_SectionName = Sec.ABCTextRange_All = FirstPiece(I);
        } else if (LineTypeArray[I] == altSectionFonts_Item) {
            TrecNuo4ABCParseInfo_FontInfo Item;
            int32_t EndPos = -1;
            if (FReaders.FontItem(FABCText, FirstPiece(I), Item, EndPos)) {
                Sec.AddItem(Item);
                ExtendTo(Sec.ABCTextRange_All, EndPos);
            }
        }
    }
}

void TNuo4ABCBuffer::ScanSection_Title() {
    auto& Sec = Section_Title;
    Sec.Clear();
    Sec.ABCTextRange_Line = FSectionLines[astTitle];
    if (!Sec.ABCTextRange_Line.IsValid()) return;
    for (int I = Sec.ABCTextRange_Line.StartIndex; I <= Sec.ABCTextRange_Line.EndIndex(); ++I) {
        if (LineTypeArray[I] == altSectionTitle_Start) {
            Sec.ABCTextRange_SectionName = Sec.ABCTextRange_All = FirstPiece(I);
        } else if (LineTypeArray[I] == altSectionTitle_Item) {
            TrecNUo4SectionTitleItem Item;
            TNuo4ABCTokenInfoItems Tokens;
            int32_t EndPos = -1;
            if (FReaders.TitleItem(FABCText, FirstPiece(I), Item, Tokens, EndPos)) {
                Sec.AddItem(Item, Tokens);
                ExtendTo(Sec.ABCTextRange_All, EndPos);
            }
        }
    }
}

void TNuo4ABCBuffer::ScanSection_Voice() {
    auto& Sec = Section_Voice;
    Sec.Clear();
    Sec.ABCTextRange_Line = FSectionLines[astVoice];
    if (!Sec.ABCTextRange_Line.IsValid()) return;
    const TText T = FABCText;
    // Room for a symbol per four characters of the section (a typical symbol and its space are
    // three to five), so that a long voice does not move its pointer array again and again.
    const TKoRange& Lines = Sec.ABCTextRange_Line;
    // Counted from the first line's start to the last line's end, break characters included.
    const int32_t SectionChars = LineRangeArray[Lines.EndIndex()].EndIndex() -
                                 LineRangeArray[Lines.StartIndex].StartIndex + 1;
    // A 400-character section reserves 101 pointers.
    Sec.Buffer.reserve(static_cast<size_t>(SectionChars / 4 + 1));
    for (int I = Sec.ABCTextRange_Line.StartIndex; I <= Sec.ABCTextRange_Line.EndIndex(); ++I) {
        const TNuo4ABCLineType Type = LineTypeArray[I];
        if (Type == altSectionVoice_Start) {
            Sec.ABCTextRange_SectionName = Sec.ABCTextRange_All = FirstPiece(I);
            continue;
        }
        // Lines of any other type inside the range, such as comment-only lines, give no symbols.
        if (Type != altSectionVoice_Continue && Type != altSectionVoice_Prefix_Start &&
            Type != altSectionVoice_Prefix_Continue)
            continue;
        const TKoRangeArray& Pieces = NonCommentRangesArrayArray[I];
        // Every piece of the line is read, so symbols on both sides of an inline block comment are
        // found.
        for (size_t K = 0; K < Pieces.size(); ++K) {
            TKoRange Piece = Pieces[K];
            if (!Piece.IsNonEmpty()) continue;
            if (K == 0 && Type == altSectionVoice_Prefix_Start) {
                // The prefix is no symbol: the content starts after it.
                Sec.PrefixRange = TKoRange(Piece.StartIndex, 2);
                ExtendTo(Sec.ABCTextRange_All, Sec.PrefixRange.EndIndex());
                // The rest of the piece after the two prefix characters; a piece that was only the
                // prefix gives nothing more to read.
                Piece = ABC_RangeFrom(Piece, Piece.StartIndex + 2);
                if (!Piece.IsNonEmpty()) continue;
            }
            // A piece without symbols returns -1, which ExtendTo ignores.
            ExtendTo(Sec.ABCTextRange_All,
                     ABC_Scan_ReadVoicePiece(T, Piece, FReaders.VoiceSymbol, Sec.Buffer));
        }
    }
    // The room guessed above is given back: it would stay for as long as the scan lives.
    Sec.Buffer.shrink_to_fit();
}

void TNuo4ABCBuffer::ScanSection_Lyrics() {
    auto& Sec = Section_Lyrics;
    Sec.Clear();
    // The lyrics use the words section's line range.
    Sec.ABCTextRange_Line = FSectionLines[astWords];
    if (Sec.ABCTextRange_Line.IsValid())
        Sec.ABCTextRange_SectionName = Sec.ABCTextRange_All =
            FirstPiece(Sec.ABCTextRange_Line.StartIndex);
    // Verses with a prefix count even in the preamble, so the grammar sees every line.
    FReaders.Lyrics(ScanLines(), Sec);
}

void TNuo4ABCBuffer::ScanSection_Attachments() {
    auto& Sec = Section_Attachments;
    Sec.Clear();
    Sec.ABCTextRange_Line = FSectionLines[astAttachments];
    if (!Sec.ABCTextRange_Line.IsValid()) return;
    for (int I = Sec.ABCTextRange_Line.StartIndex; I <= Sec.ABCTextRange_Line.EndIndex(); ++I) {
        if (LineTypeArray[I] == altSectionAttachments_Start) {
            Sec.ABCTextRange_SectionName = Sec.ABCTextRange_All = FirstPiece(I);
        } else if (LineTypeArray[I] == altSectionAttachments_Item) {
            TrecNuo4SectiontItemWithParseInfo_Attachments Item;
            int32_t EndPos = -1;
            if (FReaders.AttachmentItem(FABCText, FirstPiece(I), Item, EndPos)) {
                // Items are moved, as each one is large.
                Sec.Buffer.push_back(std::move(Item));
                ExtendTo(Sec.ABCTextRange_All, EndPos);
            }
        }
    }
    // An item holds every kind's record (kilobytes): no room for more than the items read.
    Sec.Buffer.shrink_to_fit();
}

void TNuo4ABCBuffer::ScanSection_Page() {
    auto& Sec = Section_Page;
    Sec.Clear();
    Sec.ABCTextRange_Line = FSectionLines[astPage];
    if (!Sec.ABCTextRange_Line.IsValid()) return;
    for (int I = Sec.ABCTextRange_Line.StartIndex; I <= Sec.ABCTextRange_Line.EndIndex(); ++I) {
        if (LineTypeArray[I] == altSectionPage_Start) {
            Sec.ABCTextRange_SectionName = Sec.ABCTextRange_All = FirstPiece(I);
        } else if (LineTypeArray[I] == altSectionPage_Item) {
            TrecNuo4SectiontItemWithParseInfo_Page Item;
            int32_t EndPos = -1;
            if (FReaders.PageItem(FABCText, FirstPiece(I), Item, EndPos)) {
                Sec.AddItem(Item);
                ExtendTo(Sec.ABCTextRange_All, EndPos);
            }
        }
    }
}

// ---- TNuo4ABCBuffer: queries ----------------------------------------------------------------

std::u16string TNuo4ABCBuffer::CreateEmptyDoc() {
    // Every line ends in CR LF; a buffer built from this text turns those breaks into single CRs.
    std::u16string S;
    auto Line = [&S](std::u16string_view L) {
        S += L;
        S += u"\r\n";
    };
    Line(u"// ************** NUO-ABC File Ver 1.0 (for Nuoscore4.95g) **************");
    Line(u"");
    Line(u"");
    for (std::u16string_view Header : {u".Options", u".Fonts"}) {
        Line(Header);
        Line(u"");
        Line(u"");
    }
    Line(u".Title");
    // Each title item is written as its name followed by " = " with nothing after it.
    for (std::u16string_view Name : {u"Intro", u"Title", u"SubTitle", u"SubTitle2", u"KeyAndMeters",
                                     u"WordsByAndMusicBy", u"Expression"})
        Line(std::u16string(Name) + u" = ");
    Line(u"");
    Line(u"");
    Line(u".Voice");
    // The voice starts with " $ " as its only content.
    Line(u" $ ");
    Line(u"");
    Line(u"");
    for (std::u16string_view Header : {u".Words", u".Attachments", u".Page"}) {
        Line(Header);
        Line(u"");
        Line(u"");
    }
    return S;
}

// Gives -1 for a negative position or an empty text, through GetRowColFromPos.
int TNuo4ABCBuffer::GetLineIndexFromPos(int32_t APos) const {
    int Row = -1, Col = -1;
    GetRowColFromPos(APos, Row, Col);
    return Row;
}

void TNuo4ABCBuffer::GetRowColFromPos(int32_t APos, int& Row, int& Col) const {
    Row = Col = -1;
    const int N = GetABCLinesCount();
    if (N == 0 || APos < 0) return;
    const TKoRange& Last = LineRangeArray.back();
    // A position past the last character: when the text ends in CR, it lies on the empty row after
    // it. For "ab\r", position 3 gives row 1, column 0; for "ab", position 2 gives row 0, column
    // 2.
    if (APos > Last.EndIndex()) {
        if (FABCText.back() == CR) {
            Row = N;
            Col = 0;
        } else {
            Row = N - 1;
            Col = APos - Last.StartIndex;
        }
        return;
    }
    // The last line that starts at or before the position.
    auto It = std::upper_bound(LineRangeArray.begin(), LineRangeArray.end(), APos,
                               [](int32_t P, const TKoRange& L) { return P < L.StartIndex; });
    // Subtracting one turns the first line starting after APos into the line holding it; because
    // lines start at 0 and cover the text, the row is at least 0.
    Row = static_cast<int>(It - LineRangeArray.begin()) - 1;
    Col = APos - LineRangeArray[Row].StartIndex;
}

bool TNuo4ABCBuffer::LineWithCommnet(int ALineIndex) const {
    return ValidLine(ALineIndex) && FLineHasComment[ALineIndex];
}

bool TNuo4ABCBuffer::LineWithNonCommnet(int ALineIndex) const {
    if (!ValidLine(ALineIndex)) return false;
    // Any piece with content counts; an invalid single piece means the line is blank or all
    // comment.
    for (const TKoRange& P : NonCommentRangesArrayArray[ALineIndex])
        if (P.IsNonEmpty()) return true;
    return false;
}

bool TNuo4ABCBuffer::LineIsEmpyOrComment(int ALineIndex) const {
    return !LineWithNonCommnet(ALineIndex);
}

// A line of white space only, without a comment, counts as empty.
bool TNuo4ABCBuffer::LineIsNonEmpy(int ALineIndex) const {
    return LineWithCommnet(ALineIndex) || LineWithNonCommnet(ALineIndex);
}

TKoRange TNuo4ABCBuffer::GetLineIndexRange_Section(TNuo4ABCSectionType ASection) const {
    return FSectionLines[ASection];
}
TKoRange TNuo4ABCBuffer::GetLineIndexRange_SectionOptions() const {
    return FSectionLines[astOptions];
}
TKoRange TNuo4ABCBuffer::GetLineIndexRange_SectionFonts() const {
    return FSectionLines[astFonts];
}
TKoRange TNuo4ABCBuffer::GetLineIndexRange_SectionTitle() const {
    return FSectionLines[astTitle];
}
TKoRange TNuo4ABCBuffer::GetLineIndexRange_SectionVoice() const {
    return FSectionLines[astVoice];
}
TKoRange TNuo4ABCBuffer::GetLineIndexRange_SectionLyrics() const {
    return FSectionLines[astWords];
}
TKoRange TNuo4ABCBuffer::GetLineIndexRange_SectionAttachments() const {
    return FSectionLines[astAttachments];
}
TKoRange TNuo4ABCBuffer::GetLineIndexRange_SectionPage() const {
    return FSectionLines[astPage];
}

// -1 when the section is missing or all its lines are empty.
int TNuo4ABCBuffer::GetLastNonEmptyLine_Section(TNuo4ABCSectionType ASection) const {
    const TKoRange R = FSectionLines[ASection];
    if (!R.IsNonEmpty()) return -1;
    for (int I = R.EndIndex(); I >= R.StartIndex; --I)
        if (LineIsNonEmpy(I)) return I;
    return -1;
}
int TNuo4ABCBuffer::GetLastNonEmptyLine_SectionOptions() const {
    return GetLastNonEmptyLine_Section(astOptions);
}
int TNuo4ABCBuffer::GetLastNonEmptyLine_SectionFonts() const {
    return GetLastNonEmptyLine_Section(astFonts);
}
int TNuo4ABCBuffer::GetLastNonEmptyLine_SectionVoice() const {
    return GetLastNonEmptyLine_Section(astVoice);
}
int TNuo4ABCBuffer::GetLastNonEmptyLine_SectionLyrics() const {
    return GetLastNonEmptyLine_Section(astWords);
}
int TNuo4ABCBuffer::GetLastNonEmptyLine_SectionAttachments() const {
    return GetLastNonEmptyLine_Section(astAttachments);
}
int TNuo4ABCBuffer::GetLastNonEmptyLine_SectionPage() const {
    return GetLastNonEmptyLine_Section(astPage);
}

// ---- TNuo4ABCBuffer: edits ------------------------------------------------------------------

void TNuo4ABCBuffer::InsertAtLineAfter(int ALine, std::u16string AText,
                                       TrecNuo4ABCTextReplaceItem& AItem) const {
    // The start of the next line, so the text goes in as a line of its own. ALine -1, from a
    // section without non-empty lines, inserts at position 0 when the text has lines.
    const int N = GetABCLinesCount();
    if (ALine + 1 < N) {
        AItem.InitializeForInsert(LineRangeArray[ALine + 1].StartIndex, std::move(AText));
        return;
    }
    if (!FABCText.empty() && FABCText.back() != CR) AText.insert(AText.begin(), CR);
    AItem.InitializeForInsert(TextLength(), std::move(AText));
}

void TNuo4ABCBuffer::InsertNewSection(TNuo4ABCSectionType ASection, TText AItemText,
                                      bool bTrailingCR, TrecNuo4ABCTextReplaceItem& AItem) const {
    // The leading CR makes the header start a line even when the text does not end in a break; a
    // text that does end in CR gets one empty line before the header.
    std::u16string S(1, CR);
    S += ABC_SectionHeaderName(ASection);
    S += CR;
    S += AItemText;
    if (bTrailingCR) S += CR;
    AItem.InitializeForInsert(TextLength(), std::move(S));
}

void TNuo4ABCBuffer::SectionVoice_AppendSymbol(TText ASymbolText,
                                               TrecNuo4ABCTextReplaceItem& ATextReplaceItem) const {
    ATextReplaceItem.SetToInvalid();
    if (ASymbolText.empty()) return;
    if (NoKeyWord()) {
        // A text without sections is a bare melody: the symbol just follows it.
        ATextReplaceItem.InitializeForInsert(TextLength(), std::u16string(ASymbolText));
        return;
    }
    // A score with sections but no voice header gets a new voice section at its end.
    if (!Section_Voice.ABCTextRange_SectionName.IsValid()) {
        InsertNewSection(astVoice, ASymbolText, false, ATextReplaceItem);
        return;
    }
    std::u16string S(ASymbolText);
    // When the voice already has symbols and the new text holds no "$", " $ " is added after it.
    // The text then goes in as a new line after the voice's last non-empty line.
    if (!Section_Voice.BufferIsEmpty() && ASymbolText.find(u'$') == TText::npos) S += u" $ ";
    S += CR;
    InsertAtLineAfter(GetLastNonEmptyLine_SectionVoice(), std::move(S), ATextReplaceItem);
}

void TNuo4ABCBuffer::SectionLyrics_AppendLyricsVerse(
    TText ABCText_LyricsVerse, TrecNuo4ABCTextReplaceItem& ATextReplaceItem) const {
    ATextReplaceItem.SetToInvalid();
    if (ABCText_LyricsVerse.empty()) return;
    // A new words section is written without a trailing CR.
    if (NoKeyWord() || !Section_Lyrics.ABCTextRange_SectionName.IsValid()) {
        InsertNewSection(astWords, ABCText_LyricsVerse, false, ATextReplaceItem);
        return;
    }
    InsertAtLineAfter(GetLastNonEmptyLine_SectionLyrics(), std::u16string(ABCText_LyricsVerse) + CR,
                      ATextReplaceItem);
}

void TNuo4ABCBuffer::SectionAttachments_AddItemText(
    TText AItemText, TrecNuo4ABCTextReplaceItem& ATextReplaceItem) const {
    ATextReplaceItem.SetToInvalid();
    if (AItemText.empty()) return;
    // A new attachments section ends with a CR.
    if (NoKeyWord() || !Section_Attachments.ABCTextRange_SectionName.IsValid()) {
        InsertNewSection(astAttachments, AItemText, true, ATextReplaceItem);
        return;
    }
    InsertAtLineAfter(GetLastNonEmptyLine_SectionAttachments(), std::u16string(AItemText) + CR,
                      ATextReplaceItem);
}

void TNuo4ABCBuffer::SectionAttachments_AddItem(
    const TrecNuo4SectionItem_Attachments& NewItem,
    TrecNuo4ABCTextReplaceItem& ATextReplaceItem) const {
    SectionAttachments_AddItemText(NewItem.ToABCText(), ATextReplaceItem);
}

void TNuo4ABCBuffer::SectionOptions_EditItemText(
    TNuo4SectionOptionItemType AItemType, TText AItemText,
    TrecNuo4ABCTextReplaceItem& ATextReplaceItem) const {
    ATextReplaceItem.SetToInvalid();
    const bool bSectionExists = !NoKeyWord() && Section_Options.ABCTextRange_SectionName.IsValid();
    // Empty text without a section means nothing to write or delete.
    if (AItemText.empty() && !bSectionExists) return;
    if (!bSectionExists) {
        // Here the text is non-empty, so it goes into a new options section at the end.
        InsertNewSection(astOptions, AItemText, true, ATextReplaceItem);
        return;
    }
    // Only the first item of that type with a valid range is edited: it is replaced by the new
    // text, or deleted when the text is empty.
    for (const auto& Item : Section_Options.Buffer) {
        if (Item.ItemType != AItemType || !Item.Header.ABCTextRange.IsValid()) continue;
        if (!AItemText.empty()) {
            ATextReplaceItem.Initialize(Item.Header.ABCTextRange, std::u16string(AItemText));
            return;
        }
        // A group back at its defaults writes no text: its line goes, so that the defaults
        // apply again. A line that holds nothing else goes with its line break.
        const int L = GetLineIndexFromPos(Item.Header.ABCTextRange.StartIndex);
        // The line goes whole only when it has no comment and its trimmed range is exactly the
        // item; otherwise only the item's text is deleted and the rest of the line stays.
        const bool bAlone = L >= 0 && !LineWithCommnet(L) &&
                            ABC_TrimRange(FABCText, LineRangeArray[L]) == Item.Header.ABCTextRange;
        ATextReplaceItem.InitializeForDelete(bAlone ? LineRangeArray[L] : Item.Header.ABCTextRange);
        return;
    }
    // No item of the type exists: an empty text has nothing to delete, and a non-empty one is
    // added after the last non-empty options line.
    if (AItemText.empty()) return;
    InsertAtLineAfter(GetLastNonEmptyLine_SectionOptions(), std::u16string(AItemText) + CR,
                      ATextReplaceItem);
}

void TNuo4ABCBuffer::SectionOptions_EditItem(const TrecNuo4ABCParseInfo_OptionItem& NewItem,
                                             TrecNuo4ABCTextReplaceItem& ATextReplaceItem) const {
    SectionOptions_EditItemText(NewItem.ItemType, NewItem.ToABCText(), ATextReplaceItem);
}

void TNuo4ABCBuffer::SectionFonts_EditItemText(TNuo4FontUsage AFontUsage, TText AItemText,
                                               TrecNuo4ABCTextReplaceItem& ATextReplaceItem) const {
    ATextReplaceItem.SetToInvalid();
    // Unlike options, an empty font text writes nothing and deletes nothing.
    if (AItemText.empty()) return;
    if (NoKeyWord() || !Section_Fonts.ABCTextRange_SectionName.IsValid()) {
        InsertNewSection(astFonts, AItemText, true, ATextReplaceItem);
        return;
    }
    for (const auto& Item : Section_Fonts.Buffer) {
        if (Item.FontUsage == AFontUsage && Item.Header.ABCTextRange.IsValid()) {
            ATextReplaceItem.Initialize(Item.Header.ABCTextRange, std::u16string(AItemText));
            return;
        }
    }
    InsertAtLineAfter(GetLastNonEmptyLine_SectionFonts(), std::u16string(AItemText) + CR,
                      ATextReplaceItem);
}

void TNuo4ABCBuffer::SectionFonts_EditItem(const TrecNuo4ABCParseInfo_FontInfo& NewItem,
                                           TrecNuo4ABCTextReplaceItem& ATextReplaceItem) const {
    SectionFonts_EditItemText(NewItem.FontUsage, NewItem.ToABCText(), ATextReplaceItem);
}

void TNuo4ABCBuffer::SectionPage_AddItemText(TText AItemText,
                                             TrecNuo4ABCTextReplaceItem& ATextReplaceItem) const {
    ATextReplaceItem.SetToInvalid();
    if (AItemText.empty()) return;
    if (NoKeyWord() || !Section_Page.ABCTextRange_SectionName.IsValid()) {
        InsertNewSection(astPage, AItemText, true, ATextReplaceItem);
        return;
    }
    // CR + item at the end of the last non-empty line, before its line break: inserting after
    // the break would glue the item to whatever line follows (another section's header).
    const int L = GetLastNonEmptyLine_SectionPage();
    const TKoRange& Line = LineRangeArray[L];
    // Before the line's CR, or after its last character when it is the text's final line. For a
    // line "A=1\r" at [10,14], "\rB=2" goes in at 14, giving "A=1\rB=2\r".
    const int32_t Pos = FABCText[Line.EndIndex()] == CR ? Line.EndIndex() : Line.EndIndex() + 1;
    ATextReplaceItem.InitializeForInsert(Pos, std::u16string(1, CR) + std::u16string(AItemText));
}

void TNuo4ABCBuffer::SectionPage_AddItem(const TrecNuo4SectionItem_Page& NewItem,
                                         TrecNuo4ABCTextReplaceItem& ATextReplaceItem) const {
    SectionPage_AddItemText(NewItem.ToABCText(), ATextReplaceItem);
}

void TNuo4ABCBuffer::SectionTitle_EditTitleBlockText(
    TText AMultiLineText, TText AWithHeaderText,
    TrecNuo4ABCTextReplaceItem& ATextReplaceItem) const {
    ATextReplaceItem.SetToInvalid();
    // Without a title section, the text without the header goes into a new section, and
    // InsertNewSection writes the header.
    if (NoKeyWord() || !Section_Title.ABCTextRange_SectionName.IsValid()) {
        if (AMultiLineText.empty()) return;
        InsertNewSection(astTitle, AMultiLineText, true, ATextReplaceItem);
        return;
    }
    // An empty writer result would delete the header: nothing to do then.
    const TKoRange All = Section_Title.ABCTextRange_All;
    if (AWithHeaderText.empty() || !All.IsValid()) return;
    // The written title ends with a line break and the replaced range does not: without this,
    // every edit of the title would leave one more empty line behind it.
    std::u16string S(AWithHeaderText);
    // When the range is followed by a CR, one trailing CR of the new text is dropped: All ending
    // at 20 with a CR at 21 gets S without its last CR.
    if (S.back() == CR && All.EndIndex() + 1 < TextLength() && FABCText[All.EndIndex() + 1] == CR)
        S.pop_back();
    // The whole block, from the header to the last item's end, is replaced by the new text with
    // its header.
    ATextReplaceItem.Initialize(All, std::move(S));
}

void TNuo4ABCBuffer::SectionTitle_EditTitleBlock(
    const TrecNuo4SectionTitleBuffer& NewTitleBlock,
    TrecNuo4ABCTextReplaceItem& ATextReplaceItem) const {
    SectionTitle_EditTitleBlockText(NewTitleBlock.ToABCText(false), NewTitleBlock.ToABCText(true),
                                    ATextReplaceItem);
}

// -1 while the voice has symbols; 0 when there is no voice All range, that is, no voice header.
int32_t TNuo4ABCBuffer::SectionVoice_GetInsertPosWhenBufferIsEmtpy() const {
    if (!Section_Voice.BufferIsEmpty()) return -1;
    const TKoRange All = Section_Voice.ABCTextRange_All;
    if (!All.IsNonEmpty()) return 0;
    // The start of the line after the header (or the prefix): the header line may carry a
    // comment, and a header at the very end has no next line.
    const int L = GetLineIndexFromPos(All.EndIndex());
    // The start of the next line, or the text's end when the header or prefix is on the last line.
    if (L + 1 < GetABCLinesCount()) return LineRangeArray[L + 1].StartIndex;
    return TextLength();
}

int32_t TNuo4ABCBuffer::SectionVoice_GetLastInsertPosWhenBufferIsNonEmtpy() const {
    if (Section_Voice.BufferIsEmpty()) return -1;
    // The position right after the last symbol's text.
    return Section_Voice.Buffer.back()->Header.ABCTextRange.EndIndex() + 1;
}

// ---- TNuo4ABCBuffer: clean-up ---------------------------------------------------------------

bool TNuo4ABCBuffer::RemoveBlankLines(const TKoRange& ALines, const TKoRange& AAll,
                                      TNuo4ABCTextReplaceItems& AItems) const {
    AItems.clear();
    if (!ALines.IsValid() || !AAll.IsNonEmpty() || ALines.Length <= 1) return false;
    for (int I = ALines.StartIndex + 1; I < ALines.EndIndex(); ++I) {
        const TKoRange& L = LineRangeArray[I];
        if (ABC_RangeIsWhite(FABCText, L)) {
            TrecNuo4ABCTextReplaceItem Item;
            Item.InitializeForDelete(L);
            AItems.AddItem(Item);
        }
    }
    return !AItems.empty();
}

bool TNuo4ABCBuffer::FormatSectionVoice_RemoveBlankLines(
    TNuo4ABCTextReplaceItems& TextReplaceItems) const {
    if (!Section_Voice.ABCTextRange_SectionName.IsValid()) {
        TextReplaceItems.clear();
        return false;
    }
    return RemoveBlankLines(Section_Voice.ABCTextRange_Line, Section_Voice.ABCTextRange_All,
                            TextReplaceItems);
}

bool TNuo4ABCBuffer::FormatSectionAttachments_RemoveBlankLines(
    TNuo4ABCTextReplaceItems& TextReplaceItems) const {
    if (!Section_Attachments.ABCTextRange_SectionName.IsValid()) {
        TextReplaceItems.clear();
        return false;
    }
    return RemoveBlankLines(Section_Attachments.ABCTextRange_Line,
                            Section_Attachments.ABCTextRange_All, TextReplaceItems);
}

bool TNuo4ABCBuffer::FormatSectionVoice_RemoveComment(
    TNuo4ABCTextReplaceItems& TextReplaceItems) const {
    TextReplaceItems.clear();
    const auto& Sec = Section_Voice;
    const TKoRange All = Sec.ABCTextRange_All;
    // Nothing is done without a header, without content, or when the section is a single line.
    if (!Sec.ABCTextRange_SectionName.IsValid() || !All.IsNonEmpty() ||
        Sec.ABCTextRange_Line.Length <= 1)
        return false;
    // The comment list may hold overlapping ranges (a block comment and the line comment
    // widened over it); deleting both would remove text outside them, so they are merged.
    TKoRangeArray Merged;
    for (const TKoRange& C : CommentRangeArray) {
        // Only comments lying wholly inside the All range are deleted; one crossing its start or
        // end is kept.
        if (!C.IsNonEmpty() || C.StartIndex < All.StartIndex || C.EndIndex() > All.EndIndex())
            continue;
        if (!Merged.empty() && C.StartIndex <= Merged.back().EndIndex())
            Merged.back() = TKoRange::FromStartEnd(
                Merged.back().StartIndex, std::max(Merged.back().EndIndex(), C.EndIndex()));
        else
            Merged.push_back(C);
    }
    // One delete item per merged range.
    TextReplaceItems = TNuo4ABCTextReplaceItems::MakeDeletes(Merged);
    return !TextReplaceItems.empty();
}

void TNuo4ABCBuffer::UpdateOptions() const {
    // The option reader runs again over every option item line, this time with false; the buffer
    // itself is unchanged.
    for (int I = 0; I < GetABCLinesCount(); ++I) {
        if (LineTypeArray[I] != altSectionOptions_Item) continue;
        TrecNuo4ABCParseInfo_OptionItem Item;
        int32_t EndPos = -1;
        FReaders.OptionItem(FABCText, FirstPiece(I), Item, false, EndPos);
    }
}

void TNuo4ABCBuffer::UpdateFonts() {
    // Without a font table, nothing is updated.
    if (INuo4FontTable* Table = Nuo4GetFontTable()) UpdateFonts(*Table);
}

void TNuo4ABCBuffer::UpdateFonts(INuo4FontTable& ATable) {
    FontsCheckInfoArray.clear();
    // The text fonts are reset, then set again from the fonts section; fuCore and out-of-range
    // usages are skipped.
    ATable.ResetTextFonts();
    for (const auto& Item : Section_Fonts.Buffer) {
        if (Item.FontUsage == fuCore || Item.FontUsage >= Nuo4FontUsageCount) continue;
        const std::u16string Obtained = ATable.SetFont(Item.FontUsage, Item.FontInfo);
        // When the family the table obtained differs from the one asked for, ignoring case, the
        // usage and the asked name are recorded for checking.
        if (!ABC_SameTextIgnoreCase(Obtained, Item.FontInfo.FamilyName))
            FontsCheckInfoArray.push_back({Item.FontUsage, Item.FontInfo.FamilyName});
    }
}

void TNuo4ABCBuffer::SectionFonts_UpdateAllTitleBlockFonts(
    TNuo4ABCTextReplaceItems& ATextReplaceItems) const {
    ATextReplaceItems.clear();
    if (const INuo4FontTable* Table = Nuo4GetFontTable())
        SectionFonts_UpdateAllTitleBlockFonts(*Table, ATextReplaceItems);
}

void TNuo4ABCBuffer::SectionFonts_UpdateAllTitleBlockFonts(
    const INuo4FontTable& ATable, TNuo4ABCTextReplaceItems& ATextReplaceItems) const {
    ATextReplaceItems.clear();
    // The seven title block usages, in the order their missing items are written.
    static constexpr TNuo4FontUsage Usages[] = {fuIntro,     fuTitle,        fuSubTitle,
                                                fuSubTitle2, fuKeyAndMeters, fuWordsByAndMusicBy,
                                                fuExpression};
    const bool bHasSection = !NoKeyWord() && Section_Fonts.ABCTextRange_SectionName.IsValid();
    // Insertions for several missing usages would all land at the same position (or each
    // create a section of its own), so they are gathered into one.
    std::u16string Inserted;
    for (const TNuo4FontUsage U : Usages) {
        TrecNuo4ABCParseInfo_FontInfo Item;
        Item.FontUsage = U;
        Item.FontInfo = ATable.GetFontInfo(U);
        // A usage whose font info is invalid produces no item.
        if (!Item.FontInfo.IsValid()) continue;
        const std::u16string Text = Item.ToABCText();
        TrecNuo4ABCTextReplaceItem Replace;
        Replace.SetToInvalid();
        // An existing item of the usage is replaced where it stands; only the first one with a
        // valid range is used.
        if (bHasSection) {
            for (const auto& Existing : Section_Fonts.Buffer)
                if (Existing.FontUsage == U && Existing.Header.ABCTextRange.IsValid()) {
                    Replace.Initialize(Existing.Header.ABCTextRange, Text);
                    break;
                }
        }
        if (!Replace.IsInvalid()) {
            ATextReplaceItems.AddItem(Replace);
            continue;
        }
        // Missing usages are joined with CR into one text, so the result holds at most one
        // insertion.
        if (!Inserted.empty()) Inserted += CR;
        Inserted += Text;
    }
    if (Inserted.empty()) return;
    TrecNuo4ABCTextReplaceItem Insert;
    // The joined text goes after the last non-empty fonts line with a trailing CR, or into a new
    // fonts section when there is none.
    if (bHasSection)
        InsertAtLineAfter(GetLastNonEmptyLine_SectionFonts(), Inserted + CR, Insert);
    else
        InsertNewSection(astFonts, Inserted, true, Insert);
    ATextReplaceItems.AddItem(Insert);
}

}  // namespace nuo4
