/*
 * Reads and writes notes in voice text. A note can have arc starts (`(` or `{(...}` groups),
 * articulation and grace groups, pitches (single or a `[...]` chord), duration marks, a control
 * options group and runs of `)`. ReadNote resets the record and calls ReadNoteParts, a
 * phase-driven scanner. Before the pitches the groups may come in any order; duration, control
 * options and arc ends are accepted only after them. Each part's range and value go into the
 * record's optional marks. From these the record builds editor tokens (GetTokenItems,
 * GetPartHeader), shifts its ranges (MoveBy) and converts to symbol and attachment records, while
 * the ToABCText writers rebuild text in one fixed part order.
 */
#include "format/symbol_note.h"

#include <algorithm>

#include "format/pitches.h"

namespace nuo4 {

namespace {

// The phases of reading a note, in the order its parts may appear.
enum TNoteReadPhase : uint8_t {
    // The order matters: Phase >= nrpPitches marks everything after the pitches, and ending below
    // nrpPitches means no pitches were read.
    nrpStart,
    nrpArcStarts,
    nrpArticulations,
    nrpGrace,
    nrpPitches,
    nrpDuration,
    nrpControlOptions,
    nrpArcEnds,
};

// Characters that can open a pitch; "[" opens a chord.
bool IsPitchStartChar(char16_t C) {
    return C == u'#' || C == u'b' || (C >= u'0' && C <= u'9') || C == u'x' || C == u'X' ||
           C == u'[';
}

// Characters that can open a duration; the reader takes them only directly after the pitches.
bool IsDurationChar(char16_t C) {
    return C == u'-' || C == u'.' || C == u'_' || C == u'f' || C == u'j' || C == u'z';
}

// Reads an integer that fills the whole range.
bool ReadWholeInt(TText AText, TKoRange ARange, int32_t& AValue) {
    // Fails when the digits stop before the range ends, as in "3x".
    int32_t End = -1;
    return ABC_ParseInt(AText, ARange, AValue, End) && End == ARange.EndIndex();
}

// Reads "N" or "N:D" filling the whole piece.
bool ReadTupletItem(TText AText, TKoRange APiece, int32_t& ANumber, int32_t& ADuration) {
    // Example: "3" gives 3 and 0, "3:2" gives 3 and 2, and both "3:" and "3;2" fail.
    int32_t N = 0, End = -1;
    if (!ABC_ParseInt(AText, APiece, N, End)) return false;
    if (End == APiece.EndIndex()) {
        ANumber = N;
        ADuration = 0;
        return true;
    }
    if (AText[End + 1] != u':' || End + 2 > APiece.EndIndex()) return false;
    int32_t D = 0;
    if (!ReadWholeInt(AText, TKoRange::FromStartEnd(End + 2, APiece.EndIndex()), D)) return false;
    ANumber = N;
    ADuration = D;
    return true;
}

// A stored sub-part: its header gets the type and the range. A part read again replaces the
// earlier one, so its token (made from the header) names the part in force.
void StoreSubPart(TrecNuo4ABCParseInfo_PartHeader& APart, TNuo4ABCParseInfoType AType,
                  TKoRange ARange) {
    // Only the header is set; the caller stores the value.
    APart.aType = AType;
    APart.ABCTextRange = ARange;
}

// Whether the group starting at AOpen (a "{" whose "}" is AClose) is an arc start group, and
// its properties.
bool ReadArcStartGroup(TText AText, int32_t AOpen, int32_t AClose, TrecNuo4ArcABCInfo& AInfo) {
    // "{}" is rejected; "{(}" passes and reaches ReadArcABCInfo with an empty range.
    if (AClose < AOpen + 2 || AText[AOpen + 1] != u'(') return false;
    // The range runs from after "{(" to before "}".
    return ReadArcABCInfo(AText, TKoRange(AOpen + 2, AClose - AOpen - 2), AInfo);
}

// A run of "(" and arc start groups from APos; returns the position after the run.
int32_t ReadArcStartRun(TText AText, int32_t APos, int32_t ALast,
                        TNuo4ABCArcStartingsInfoItems& AItems) {
    AItems.clear();
    int32_t P = APos;
    while (P <= ALast) {
        // A bare "(" is an item with default properties and a one-character range.
        if (AText[P] == u'(') {
            TrecNuo4ABCArcStartingsInfoItem Item;
            Item.TextRange = TKoRange(P, 1);
            AItems.push_back(Item);
            ++P;
            continue;
        }
        if (AText[P] != u'{') break;
        const int32_t Close =
            ABC_FindMatchingClose(AText, TKoRange::FromStartEnd(P, ALast), u"{", u"}");
        TrecNuo4ArcABCInfo Info;
        // The run stops at a "{" that is unbalanced or is not an arc start group, such as grace or
        // articulations, and leaves it to the caller.
        if (Close < 0 || !ReadArcStartGroup(AText, P, Close, Info)) break;
        TrecNuo4ABCArcStartingsInfoItem Item;
        Item.ABCInfo = Info;
        Item.TextRange = TKoRange::FromStartEnd(P, Close);
        AItems.push_back(Item);
        P = Close + 1;
    }
    // The caller takes P - 1 as the last character of the run.
    return P;
}

}  // namespace

// ---- Arc starts ------------------------------------------------------------------------------

std::u16string ToABCText_ArcStarting(const TrecNuo4ArcABCInfo& AInfo) {
    // The shortest form is chosen: "(" for defaults, "{(,V}" for an offset only, "{(N}" or
    // "{(N:D}" for a tuplet only, otherwise every field up to the arrow style. Example: tuplet 3,
    // duration 0 and offset 0 give "{(3}"; with a nonzero offset the text is "{(3:0," followed by
    // the offset.
    if (AInfo.IsDefault()) return u"(";
    const std::u16string N = ABC_FormatInt(AInfo.TupletNumber);
    const std::u16string ND = N + u":" + ABC_FormatInt(AInfo.Duration);
    const std::u16string V = ABC_FormatFloat(AInfo.VertOffsetCoef, 2);
    if (AInfo.TupletNumber == 0 && AInfo.Duration == 0 && AInfo.ArrowStyle == aasNone)
        return u"{(," + V + u"}";
    if (AInfo.VertOffsetCoef == 0 && AInfo.ArrowStyle == aasNone)
        return u"{(" + (AInfo.Duration != 0 ? ND : N) + u"}";
    if (AInfo.ArrowStyle == aasNone) return u"{(" + ND + u"," + V + u"}";
    return u"{(" + ND + u"," + V + u"," + ABC_FormatInt(AInfo.ArrowStyle) + u"}";
}

// Comma pieces in order: tuplet "N" or "N:D", vertical offset, arrow style. Only a malformed
// tuplet fails; a bad offset or style keeps its default.
bool ReadArcABCInfo(TText AText, TKoRange ARange, TrecNuo4ArcABCInfo& AInfo) {
    AInfo.SetToDefault();
    // An unusable range succeeds only when it is empty, and then gives the defaults.
    if (!ABC_RangeIsUsable(AText, ARange)) return ARange.IsEmpty();
    const TKoRangeArray Items = ABC_SplitBySeparator(AText, ARange, u',', true, true);
    TrecNuo4ArcABCInfo Info;
    if (Items.size() > 0 && Items[0].IsNonEmpty() &&
        !ReadTupletItem(AText, Items[0], Info.TupletNumber, Info.Duration))
        return false;
    if (Items.size() > 1 && Items[1].IsNonEmpty()) {
        float V = 0;
        int32_t End = -1;
        if (ABC_ParseFloat(AText, Items[1], true, V, End)) Info.VertOffsetCoef = V;
    }
    if (Items.size() > 2 && Items[2].IsNonEmpty()) {
        int32_t S = 0;
        // Only the named styles; anything else keeps the default rather than an invalid value.
        if (ReadWholeInt(AText, Items[2], S) && S >= 0 && S < Nuo4ArcArrowStyleCount)
            Info.ArrowStyle = static_cast<TNuo4ArcArrowStyle>(S);
    }
    // AInfo changes only on success; it was defaulted at the start, so a failure leaves defaults.
    AInfo = Info;
    return true;
}

// ---- Articulations ---------------------------------------------------------------------------

std::u16string ToABCText_Articulations(const TNuo4Articulations& AItems) {
    // With no articulations no group is written.
    if (AItems.empty()) return u"";
    std::u16string S = u"{";
    for (size_t I = 0; I < AItems.size(); ++I) {
        if (I > 0) S += u',';
        S += ArticulationName(AItems[I]);
    }
    return S + u"}";
}

// The text ranges are dropped; only the articulations are written.
std::u16string ToABCText_Articulations(const TNuo4ArticulationInfoItems& AItems) {
    TNuo4Articulations List;
    for (const auto& Item : AItems) List.push_back(Item.Articulation);
    return ToABCText_Articulations(List);
}

// Each piece is compared with every articulation name. Unknown pieces are skipped and duplicates
// are kept. The group counts as articulations only if at least one name matched, so a group of
// unknown words is left to the caller, which skips it.
bool ReadArticulationsInner(TText AText, TKoRange AInner, TNuo4ArticulationInfoItems& AItems) {
    AItems.clear();
    if (!ABC_RangeIsUsable(AText, AInner)) return false;
    for (const TKoRange& Piece : ABC_SplitBySeparator(AText, AInner, u',', true, true)) {
        if (!Piece.IsNonEmpty()) continue;
        for (int A = 0; A < Nuo4ArticulationCount; ++A) {
            const auto Art = static_cast<TNuo4Articulation>(A);
            if (ABC_RangeEquals(AText, Piece, ArticulationName(Art), true)) {
                AItems.push_back({Art, Piece});
                break;
            }
        }
    }
    return !AItems.empty();
}

// ---- Pitches and grace -----------------------------------------------------------------------

bool ReadChordPitches(TText AText, TKoRange ARange, TNuo4Pitches& APitches, int32_t& AEndPos) {
    APitches.clear();
    AEndPos = -1;
    // The shortest chord is "[", one pitch character and "]", so three characters.
    if (!ABC_RangeIsUsable(AText, ARange) || AText[ARange.StartIndex] != u'[' || ARange.Length < 3)
        return false;
    TNuo4Pitches List;
    int32_t End = -1;
    if (!ReadPitchList(AText, TKoRange::FromStartEnd(ARange.StartIndex + 1, ARange.EndIndex()),
                       List, End))
        return false;
    // The list must be followed directly by "]" inside the range; AEndPos is that "]".
    if (End + 1 > ARange.EndIndex() || AText[End + 1] != u']') return false;
    APitches = std::move(List);
    AEndPos = End + 1;
    return true;
}

bool ReadNotePitches(TText AText, TKoRange ARange, TNuo4Pitches& APitches, int32_t& AEndPos) {
    APitches.clear();
    AEndPos = -1;
    if (!ABC_RangeIsUsable(AText, ARange)) return false;
    // A leading "[" means a chord; otherwise exactly one pitch is read.
    if (AText[ARange.StartIndex] == u'[') return ReadChordPitches(AText, ARange, APitches, AEndPos);
    TrecNuo4Pitch Pitch;
    if (!ReadPitch(AText, ARange, Pitch, AEndPos)) return false;
    APitches.push_back(Pitch);
    return true;
}

// The inner text has the form "list", "list;list" or ";list", and each list must reach its end
// exactly. "list;" fails because the second list is missing.
bool ReadGraceInner(TText AText, TKoRange AInner, TNuo4Pitches& AValue, TNuo4Pitches& AValue2) {
    AValue.clear();
    AValue2.clear();
    if (!ABC_RangeIsUsable(AText, AInner)) return false;
    const int32_t Last = AInner.EndIndex();
    TNuo4Pitches First, Second;
    int32_t P = AInner.StartIndex;
    // Inner text that starts at ";" has an empty first list.
    if (AText[P] != u';') {
        int32_t End = -1;
        if (!ReadPitchList(AText, AInner, First, End)) return false;
        if (End == Last) {
            AValue = std::move(First);
            return true;
        }
        P = End + 1;
        // After the first list only ";" may follow.
        if (AText[P] != u';') return false;
    }
    // P is at ";": a second list must fill the rest.
    int32_t End = -1;
    if (P + 1 > Last || !ReadPitchList(AText, TKoRange::FromStartEnd(P + 1, Last), Second, End) ||
        End != Last)
        return false;
    AValue = std::move(First);
    AValue2 = std::move(Second);
    return true;
}

// ---- The note --------------------------------------------------------------------------------

void TrecNuo4ABCParseInfo_Note::SetToInvalid() {
    // Field by field, without temporaries: the voice scan resets a record for every symbol.
    Header.SetToInvalid();
    FPitches.clear();
    FPitchesRange.SetToInvalid();
    FDurationLength = -1;
    FDuration = sd4th;
    // Dropping the marks removes every optional part at once.
    FMarks.Reset();
}

TrecNuo4ABCParseInfo_SymbolHeader TrecNuo4ABCParseInfo_Note::GetPartHeader(
    TNuo4ABCParseInfoType APart) const {
    // The pitches and duration headers are built by value, so they are kept in locals that outlive
    // the switch before their address is taken.
    const TrecNuo4ABCParseInfo_PartHeader* Part = nullptr;
    TNuo4ABCTokenType Token = ttUnknown;
    const TrecNuo4ABCParseInfo_PartHeader PitchesPart = PitchesHeader();
    const TrecNuo4ABCParseInfo_PartHeader DurationPart = DurationHeader();
    switch (APart) {
        case pitNote_ArcStartings:
            Part = &ArcStartings().Header, Token = ttNote_ArcStartings;
            break;
        case pitNote_Articulations:
            Part = &Articulations().Header, Token = ttNote_Articulations;
            break;
        case pitNote_Grace:
            Part = &Grace().Header, Token = ttNote_Grace;
            break;
        case pitNote_Pithces:
            Part = &PitchesPart, Token = ttNote_Pitches;
            break;
        case pitNote_Duration:
            Part = &DurationPart, Token = ttNote_Duration;
            break;
        case pitSymbolControlOptions:
            Part = &ControlOptions().Header, Token = ttControlOptions;
            break;
        case pitNote_ArcEndings:
            Part = &ArcEndings().Header, Token = ttNote_ArcEndings;
            break;
        default:
            break;
    }
    TrecNuo4ABCParseInfo_SymbolHeader R;
    // An unknown part type or an invalid header gives an empty header.
    if (!Part || !Part->IsValid()) return R;
    R.aType = Part->aType;
    R.ABCTextRange = Part->ABCTextRange;
    R.TokenItems.AddItem(Token, Part->ABCTextRange);
    if (Token == ttNote_ArcEndings) {
        // Every run of ")" has its token, in text order.
        for (const TKoRange& Run : FMarks.Get().LaterArcEndRuns.Get())
            R.TokenItems.AddItem(Token, Run);
    }
    return R;
}

// Shifts every stored range by ADelta, the parts in the marks as well as the header and the
// pitches.
void TrecNuo4ABCParseInfo_Note::MoveBy(int32_t ADelta) {
    TrecNuo4ABCParseInfo_VoiceSymbol::MoveBy(ADelta);
    FPitchesRange.MoveBy(ADelta);
    // Without marks only the header and the pitches range carry positions.
    if (!FMarks.IsPresent()) return;
    // Only the parts present are touched: an absent one is made on first write.
    TrecNuo4ABCParseInfo_Note_Marks& M = FMarks.Mut();
    if (M.ArcStartings.IsPresent()) {
        auto& A = M.ArcStartings.Mut();
        A.Header.ABCTextRange.MoveBy(ADelta);
        for (TrecNuo4ABCArcStartingsInfoItem& I : A.Value) I.TextRange.MoveBy(ADelta);
    }
    if (M.Articulations.IsPresent()) {
        auto& A = M.Articulations.Mut();
        A.Header.ABCTextRange.MoveBy(ADelta);
        for (TrecNuo4ArticulationInfoItem& I : A.Value) I.TextRange.MoveBy(ADelta);
    }
    if (M.Grace.IsPresent()) M.Grace.Mut().Header.ABCTextRange.MoveBy(ADelta);
    if (M.ControlOptions.IsPresent()) M.ControlOptions.Mut().Header.ABCTextRange.MoveBy(ADelta);
    // ArcEndings is a plain member of the marks, so it is moved without a presence check.
    M.ArcEndings.Header.ABCTextRange.MoveBy(ADelta);
    if (M.LaterArcEndRuns.IsPresent())
        for (TKoRange& R : M.LaterArcEndRuns.Mut()) R.MoveBy(ADelta);
}

// Lists the token of each valid part, then sorts them by start so the editor sees them in text
// order.
TNuo4ABCTokenInfoItems TrecNuo4ABCParseInfo_Note::GetTokenItems() const {
    TNuo4ABCTokenInfoItems R;
    auto Add = [&R](TNuo4ABCTokenType AType, const TrecNuo4ABCParseInfo_PartHeader& APart) {
        // Parts never read have invalid headers and add no token.
        if (APart.IsValid()) R.AddItem(AType, APart.ABCTextRange);
    };
    if (FMarks.IsPresent()) {
        const TrecNuo4ABCParseInfo_Note_Marks& M = FMarks.Get();
        Add(ttNote_ArcStartings, M.ArcStartings.Get().Header);
        Add(ttNote_Articulations, M.Articulations.Get().Header);
        Add(ttNote_Grace, M.Grace.Get().Header);
        Add(ttNote_Pitches, PitchesHeader());
        Add(ttNote_Duration, DurationHeader());
        Add(ttControlOptions, M.ControlOptions.Get().Header);
        Add(ttNote_ArcEndings, M.ArcEndings.Header);
        for (const TKoRange& Run : M.LaterArcEndRuns.Get()) R.AddItem(ttNote_ArcEndings, Run);
        // The parts were read left to right, but the groups before the pitches may stand in
        // any order.
        std::stable_sort(R.begin(), R.end(), [](const auto& A, const auto& B) {
            return A.ABCTextRange.StartIndex < B.ABCTextRange.StartIndex;
        });
    } else {
        // Without marks only the pitches and duration can be present.
        Add(ttNote_Pitches, PitchesHeader());
        Add(ttNote_Duration, DurationHeader());
    }
    return R;
}

namespace {

// Reads into N, which starts invalid; on failure N may hold parts and the caller resets it.
bool ReadNoteParts(TText AText, TKoRange ARange, TrecNuo4ABCParseInfo_Note& N, int32_t& AEndPos) {
    // Each branch reads one part and moves P past it. break ends the note before the current
    // character, which then starts the next symbol; return false rejects the note.
    auto& H = N.Header;
    const int32_t First = ARange.StartIndex;
    const int32_t Last = ARange.EndIndex();
    TNoteReadPhase Phase = nrpStart;
    int32_t P = First;

    while (P <= Last) {
        const char16_t C = AText[P];
        const bool bAfterPitches = Phase >= nrpPitches;

        // After the pitches, "(" ends the note. Before them, a second run replaces the first run's
        // part.
        if (C == u'(') {
            if (bAfterPitches) break;
            TNuo4ABCArcStartingsInfoItems Items;
            const int32_t Next = ReadArcStartRun(AText, P, Last, Items);
            auto& Arcs = N.MutArcStartings();
            StoreSubPart(Arcs.Header, pitNote_ArcStartings, TKoRange::FromStartEnd(P, Next - 1));
            Arcs.Value = std::move(Items);
            Phase = nrpArcStarts;
            P = Next;
            continue;
        }

        if (C == u'{') {
            const int32_t Close =
                ABC_FindMatchingClose(AText, TKoRange::FromStartEnd(P, Last), u"{", u"}");
            // A "{" without its "}" fails the note.
            if (Close < 0) return false;
            const TKoRange Inner(P + 1, Close - P - 1);
            const TKoRange Group = TKoRange::FromStartEnd(P, Close);
            // Before the pitches the group is tried as an arc start, then as grace, then as
            // articulations, so text that reads as pitches is taken as grace.
            if (!bAfterPitches) {
                TrecNuo4ArcABCInfo ArcInfo;
                TNuo4Pitches G1, G2;
                TNuo4ArticulationInfoItems Arts;
                if (Inner.Length == 0) {
                    // An empty group before the pitches is skipped.
                } else if (AText[Inner.StartIndex] == u'(' &&
                           !ReadArcStartGroup(AText, P, Close, ArcInfo)) {
                    // An arc start group by its opening whose properties do not read ("{(x}")
                    // fails the note rather than being skipped as an unknown group.
                    return false;
                } else if (ReadArcStartGroup(AText, P, Close, ArcInfo)) {
                    // The run restarts at this group and may take any following "(" and arc
                    // groups, replacing an earlier arc start part.
                    TNuo4ABCArcStartingsInfoItems Items;
                    const int32_t Next = ReadArcStartRun(AText, P, Last, Items);
                    auto& Arcs = N.MutArcStartings();
                    StoreSubPart(Arcs.Header, pitNote_ArcStartings,
                                 TKoRange::FromStartEnd(P, Next - 1));
                    Arcs.Value = std::move(Items);
                    Phase = nrpArcStarts;
                    P = Next;
                    continue;
                } else if (ReadGraceInner(AText, Inner, G1, G2)) {
                    // A later grace group replaces an earlier one.
                    auto& Grace = N.MutGrace();
                    StoreSubPart(Grace.Header, pitNote_Grace, Group);
                    Grace.Value = std::move(G1);
                    Grace.Value2 = std::move(G2);
                    Phase = nrpGrace;
                } else if (ReadArticulationsInner(AText, Inner, Arts)) {
                    auto& Marks = N.MutArticulations();
                    StoreSubPart(Marks.Header, pitNote_Articulations, Group);
                    Marks.Value = std::move(Arts);
                    Phase = nrpArticulations;
                }
                // Control options and unknown groups before the pitches are skipped.
                P = Close + 1;
                continue;
            }
            // After the pitches the only group accepted is control options, and it is accepted in
            // any later phase.
            TrecNuo4SymbolControlOptions Options;
            if (Inner.Length > 0 && ReadSymbolControlOptionsInner(AText, Inner, Options)) {
                auto& Control = N.MutControlOptions();
                StoreSubPart(Control.Header, pitSymbolControlOptions, Group);
                Control.Value = Options;
                Phase = nrpControlOptions;
                P = Close + 1;
                continue;
            }
            // A token that ends with an empty group after the pitches forms no note.
            if (Inner.Length == 0 && Close == Last) return false;
            // Any other group after the pitches ends the note and is left for the next symbol.
            break;
        }

        if (IsPitchStartChar(C)) {
            // A second pitch start ends this note, so the next note begins there.
            if (bAfterPitches) break;
            TNuo4Pitches List;
            int32_t End = -1;
            // A pitch start that does not read fails the note.
            if (!ReadNotePitches(AText, TKoRange::FromStartEnd(P, Last), List, End)) return false;
            N.SetPitchesRange(TKoRange::FromStartEnd(P, End));
            N.SetPitchesValue(std::move(List));
            Phase = nrpPitches;
            P = End + 1;
            continue;
        }

        if (IsDurationChar(C)) {
            // Only directly after the pitches; anywhere else it spoils the note.
            if (Phase != nrpPitches) return false;
            TNuo4Duration D = sd4th;
            int32_t End = -1;
            if (!ReadDuration(AText, TKoRange::FromStartEnd(P, Last), D, End)) return false;
            // Only the duration's length is kept here, for its token range.
            N.SetDurationLength(End - P + 1);
            N.SetDurationValue(D);
            Phase = nrpDuration;
            P = End + 1;
            continue;
        }

        if (C == u')') {
            // ")" before the pitches fails the note.
            if (!bAfterPitches) return false;
            int32_t End = P;
            while (End + 1 <= Last && AText[End + 1] == u')') ++End;
            const TKoRange Run = TKoRange::FromStartEnd(P, End);
            auto& Ends = N.MutArcEndings();
            if (!Ends.Header.IsValid()) {
                StoreSubPart(Ends.Header, pitNote_ArcEndings, Run);
            } else {
                // Later runs add to the count; each keeps its token for the editor.
                N.AddLaterArcEndRun(Run);
            }
            // Example: ")){C:1.000})" stores a first run of 2 and a later run of 1, so 3 ends.
            Ends.Value += Run.Length;
            Phase = nrpArcEnds;
            P = End + 1;
            continue;
        }

        // Any other character fails before the pitches and ends the note after them.
        if (!bAfterPitches) return false;
        break;
    }
    // Without pitches the text is not a note.
    if (Phase < nrpPitches) return false;

    // Depth counts down from the first item. Example: three starts get depths 2, 1 and 0, so the
    // last "(" written has depth 0.
    if (!N.ArcStartings().Value.empty()) {
        auto& Items = N.MutArcStartings().Value;
        for (size_t I = 0; I < Items.size(); ++I)
            Items[I].Depth = static_cast<int32_t>(Items.size() - 1 - I);
    }

    H.aType = pitNote;
    // Both the range and AEndPos end at the last consumed character.
    H.ABCTextRange = TKoRange::FromStartEnd(First, P - 1);
    AEndPos = P - 1;
    return true;
}

}  // namespace

bool ReadNote(TText AText, TKoRange ARange, TrecNuo4ABCParseInfo_Note& ANote, int32_t& AEndPos) {
    // Read in place: a note record is large and the voice scan reads one per symbol.
    ANote.SetToInvalid();
    AEndPos = -1;
    if (!ABC_RangeIsUsable(AText, ARange)) return false;
    if (ReadNoteParts(AText, ARange, ANote, AEndPos)) return true;
    // ReadNoteParts may leave parts stored when it fails, so the record is reset again.
    ANote.SetToInvalid();
    AEndPos = -1;
    return false;
}

// MainNote takes the first pitch, or a default pitch when there are none, together with the
// duration. SetGrace receives only the first grace list.
TrecNuo4SymbolNote TrecNuo4ABCParseInfo_Note::ToSymbolRecNote() const {
    TrecNuo4SymbolNote R;
    R.MainNote.Initialize(FPitches.empty() ? TrecNuo4Pitch() : FPitches.front(), FDuration);
    R.SetPitches_Main(FPitches);
    R.SetGrace(Grace().Value);
    R.ControlOptions = ControlOptions().Value;
    return R;
}

TrecNuo4ABCAttachmentsInfoWithinSectionVoice TrecNuo4ABCParseInfo_Note::GetABCAttachmentsInfo()
    const {
    TrecNuo4ABCAttachmentsInfoWithinSectionVoice R;
    // Both counts come from the parsed parts: the number of arc start items and the summed ")"
    // count.
    R.ArcInfo.ArcStartCount_Copy = static_cast<int32_t>(ArcStartings().Value.size());
    R.ArcInfo.ArcEndCount_Copy = ArcEndings().Value;
    R.ArcInfo.ArcStartings = ArcStartings().Value;
    R.ArcInfo.ArcEndings = ArcEndings();
    R.Articulations = Articulations().Value;
    return R;
}

// Parts are written in one fixed order. Groups before the pitches come back in that order, and
// separate arc end runs come back as one run after the options: ")){C:1.000})" is written with the
// options first and then ")))".
std::u16string TrecNuo4ABCParseInfo_Note::ToABCText() const {
    std::u16string S;
    const TrecNuo4ABCParseInfo_Note_Marks& M = FMarks.Get();
    for (const auto& Item : M.ArcStartings.Get().Value) S += ToABCText_ArcStarting(Item.ABCInfo);
    S += ToABCText_Articulations(M.Articulations.Get().Value);
    S += ToABCText_Grace(M.Grace.Get().Value, M.Grace.Get().Value2);
    S += ToABCText_Pitches(FPitches);
    S += ToABCText_Duration(FDuration);
    S += M.ControlOptions.Get().Value.ToABCText();
    S += ToABCText_ArcEndings(M.ArcEndings.Value);
    return S;
}

// Leading white space is skipped, and text after the note is not checked. Empty or all-white text
// fails.
bool GetSymbolRecNote_FromABCText(TText AString, TrecNuo4SymbolNote& ANote) {
    const TKoRange All(0, static_cast<int32_t>(AString.size()));
    const int32_t Start = ABC_FindFirstNonWhite(AString, All);
    if (Start < 0) return false;
    TrecNuo4ABCParseInfo_Note Parsed;
    int32_t End = -1;
    if (!ReadNote(AString, TKoRange::FromStartEnd(Start, All.EndIndex()), Parsed, End))
        return false;
    ANote = Parsed.ToSymbolRecNote();
    return true;
}

// ---- Writers ---------------------------------------------------------------------------------

std::u16string ToABCText_Pitches(const TNuo4Pitches& APitches) {
    return Pitches_ToABCText_Chord(APitches);
}

std::u16string ToABCText_Grace(const TNuo4Pitches& AValue, const TNuo4Pitches& AValue2) {
    // With no grace at all no group is written.
    if (AValue.empty() && AValue2.empty()) return u"";
    std::u16string S = u"{" + Pitches_ToABCText(AValue);
    // ";" is written only for a nonempty second list. An empty first list gives "{;...}", which
    // ReadGraceInner reads back.
    if (!AValue2.empty()) S += u";" + Pitches_ToABCText(AValue2);
    return S + u"}";
}

std::u16string ToABCText_Duration(TNuo4Duration ADuration) {
    return Duration_ToABCText(ADuration);
}

std::u16string ToABCText_ArcEndings(int32_t ACount) {
    // A count of zero or less writes nothing.
    return ACount > 0 ? std::u16string(static_cast<size_t>(ACount), u')') : std::u16string();
}

// A new note has only pitches and duration, with no groups or arcs.
std::u16string ToABCText_NewNote(const TNuo4Pitches& APitches, TNuo4Duration ADuration) {
    return ToABCText_Pitches(APitches) + ToABCText_Duration(ADuration);
}

std::u16string ToABCText_NewNote(const TrecNuo4MusicPureNote& ANote) {
    // The single pitch is written through the same chord writer as any list.
    return ToABCText_NewNote(TNuo4Pitches{ANote.Pitch}, ANote.Duration);
}

}  // namespace nuo4
