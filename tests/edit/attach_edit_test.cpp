// Attachment requests: items added, changed and removed, any attach symbol deleted, presets,
// articulations, stepped values and keyboard nudges, each checked by the text after applying
// and the highlight the answer installs.
#include "edit/edit_attach.h"
#include "edit_test_support.h"

namespace nuo4::test {
namespace {

TrecNuo4SectionItem_Attachments ItemFrom(const std::string& AText) {
    const std::u16string T = ABC_FromUtf8(AText);
    TrecNuo4SectiontItemWithParseInfo_Attachments P;
    int32_t End = -1;
    EXPECT_TRUE(ReadAttachmentItem(T, TKoRange(0, int32_t(T.size())), P, End)) << AText;
    return P.Value;
}

// "b3", "a0", "p1" or "-" (no highlight).
TrecNuo4Highlight HighlightFrom(const std::string& A) {
    if (A.empty() || A == "-") return {};
    const int32_t I = std::stoi(A.substr(1));
    if (A[0] == 'b') return TrecNuo4Highlight::Basic(I);
    if (A[0] == 'a') return TrecNuo4Highlight::Attach(I);
    return TrecNuo4Highlight::Page(I);
}

std::string HighlightText(const TrecNuo4Highlight& H) {
    if (H.IsBasic()) return "b" + std::to_string(H.BasicIndex);
    if (H.IsAttach()) return "a" + std::to_string(H.AttachIndex);
    if (H.IsPage()) return "p" + std::to_string(H.PageSymbolIndex);
    return "-";
}

class AttachEdit : public EditTest {
  public:
    void Highlight(const std::string& A) { FBuf->InternalStatus.Highlight = HighlightFrom(A); }
    // The answer checked against its expectations: refused when AExpected is empty.
    void Expect(bool bOk, const TrecNuo4EditResult& R, const std::string& AExpected,
                const std::string& AHighlight) {
        EXPECT_EQ(bOk, !AExpected.empty());
        EXPECT_EQ(R.bAccepted, bOk);
        if (!bOk) {
            EXPECT_TRUE(R.Items.empty());
            EXPECT_FALSE(R.Refusal.empty());
            return;
        }
        EXPECT_EQ(U8(Applied(R.Items)), AExpected);
        EXPECT_TRUE(R.bWithHighlight);
        EXPECT_EQ(HighlightText(R.NewHighlight), AHighlight);
    }
    // After an add: the rebuilt score draws the new attachment at the answered highlight, on
    // the symbol that was highlighted.
    void ExpectDrawnOnOwner(const TrecNuo4EditResult& R, int32_t AOwner) {
        BuildText(Applied(R.Items));
        const int32_t A = R.NewHighlight.AttachIndex;
        ASSERT_TRUE(FBuf->Attach_CheckIndex(A));
        EXPECT_EQ(FBuf->Attach_GetSymbol(A)->CalcInfo.SymbolABCTextInfo.aType,
                  spwabtSectionAttachments);
        EXPECT_EQ(FBuf->Attach_GetBasicIndex(A), AOwner);
    }
};

const std::string TextX = "Text@@1(0,-2.5) = AttachText1, x";

TEST_F(AttachEdit, ItemsAddedChangedAndRemovedOnTheHighlight) {
    struct TCase {
        const char* Text;  // the whole score, "|" for line breaks
        const char* Highlight;
        TNuo4SymbolEditType Type;
        std::string Item;
        const char* Expected;  // the whole text after applying; "" refused
        const char* NewHighlight;
    };
    const TCase Cases[] = {
        // No section yet: it is written with the item; the note is named by bar line and note.
        {".Voice\r1 2 3\r", "b1", setAdd, TextX,
         ".Voice\r1 2 3\r\r.Attachments\rText@1,2(0.00,-2.50) = AttachText1, x, {}, [], "
         "$ff000000\r",
         "a0"},
        // A bar line is named as one, not by the note after it, and drawn on it.
        {".Voice\r1 2 | 3 4\r", "b2", setAdd, TextX,
         ".Voice\r1 2 | 3 4\r\r.Attachments\rText@1R(0.00,-2.50) = AttachText1, x, {}, [], "
         "$ff000000\r",
         "a0"},
        // A bar line that opens a measure is named from that measure's left.
        {".Voice\r1 2 | |: 3 4 :|\r", "b3", setAdd, TextX,
         ".Voice\r1 2 | |: 3 4 :|\r\r.Attachments\rText@2L(0.00,-2.50) = AttachText1, x, {}, "
         "[], $ff000000\r",
         "a0"},
        // After the articulations and lyrics, the new symbol follows the last item's.
        {".Voice\r{DunYin}1 2 3\r.Words\rW1: a b c\r.Attachments\rDynamic@@1(0.5,-2.5) = 15, "
         "True\r",
         "b2", setAdd, TextX,
         ".Voice\r{DunYin}1 2 3\r.Words\rW1: a b c\r.Attachments\rDynamic@@1(0.5,-2.5) = 15, "
         "True\rText@1,3(0.00,-2.50) = AttachText1, x, {}, [], $ff000000\r",
         "a5"},
        // An arc needs a note, a branch a note or a bar line.
        {".Voice\r1 2 | 3 4\r", "b2", setAdd, "Arc@@1(0,-1.6) = Full, 0, 12, 6", "", ""},
        {".Voice\r1 2 $ 3\r", "b2", setAdd, "Branch@1,2(0,-3) = False, 4, 4, 0, {5 6-- 7}, {}", "",
         ""},
        // A change keeps the owner and the highlight; a remove takes the line and clears it.
        {".Voice\r1 2 3\r.Attachments\rText@@1(0,-2.5) = AttachText1, x\r", "a0", setChange,
         "Text@@2(1,1) = AttachText1, y",
         ".Voice\r1 2 3\r.Attachments\rText@@1(1.00,1.00) = AttachText1, y, {}, [], "
         "$ff000000\r",
         "a0"},
        {".Voice\r1 2 3\r.Attachments\rText@@1(0,-2.5) = AttachText1, x\r", "a0", setChange,
         "Dynamic@@1(0.5,-2.5) = 15, True", "", ""},
        {".Voice\r1 2 3\r.Attachments\rText@@1(0.00,-2.50) = AttachText1, x, {}, [], "
         "$ff000000\r",
         "a0", setChange, TextX, "", ""},
        {".Voice\r1 2 3\r.Attachments\rText@@1(0,-2.5) = AttachText1, x\rDynamic@@1(0.5,-2.5) "
         "= 15, True\r",
         "a0", setRemove, "", ".Voice\r1 2 3\r.Attachments\rDynamic@@1(0.5,-2.5) = 15, True\r",
         "-"},
        {".Voice\r1 2 3\r.Attachments\rText@@1(0,-2.5) = AttachText1, x\r", "a0", setRemove, "",
         ".Voice\r1 2 3\r.Attachments\r", "-"},
        // Wrong kinds of highlight.
        {".Voice\r1 2 3\r", "a0", setAdd, TextX, "", ""},
        {".Voice\r1 2 3\r", "b0", setRemove, "", "", ""},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::string(C.Text) + " " + C.Highlight + " " + EnumName(C.Type));
        BuildText(ABC_FromUtf8(C.Text));
        Highlight(C.Highlight);
        TrecNuo4SectionItem_Attachments Item;
        if (!C.Item.empty()) Item = ItemFrom(C.Item);
        TrecNuo4EditResult R;
        const bool bOk = CanEditAttachmentsItem_Highlight(*FBuf, C.Type, Item, R);
        Expect(bOk, R, C.Expected, C.NewHighlight);
        if (bOk && C.Type == setAdd) ExpectDrawnOnOwner(R, HighlightFrom(C.Highlight).BasicIndex);
    }
}

TEST_F(AttachEdit, TwoItemsAddedOneAfterTheOtherShareOneHeader) {
    Build("1 2 3");
    TNuo4ABCTextReplaceItems I;
    ASSERT_TRUE(CanAddAttachText_BasicIndex(*FBuf, 0, u"x", I));
    BuildText(Applied(I));
    ASSERT_TRUE(CanAddAttachBrace_HuaKuoHao(*FBuf, 2, I));
    EXPECT_EQ(Attachments(I),
              "Text@1,1(0.00,-2.50) = AttachText1, x, {}, [], $ff000000|"
              "Brace@1,3(-1.50,0.80) = HuaKuoHao, Right, 7.0, []");
    const std::u16string T = Applied(I);
    EXPECT_EQ(T.find(u".Attachments"), T.rfind(u".Attachments"));
}

TEST_F(AttachEdit, DeletingAnyAttachSymbolTakesOnlyItsText) {
    struct TCase {
        const char* Text;
        int32_t Attach;
        const char* Expected;  // the text after applying ("|" line breaks)
        const char* NewHighlight;
    };
    const TCase Cases[] = {
        // A slur written in the voice: both marks.
        {".Voice\r(1 2) 3\r", 0, ".Voice\r1 2 3\r", "b0"},
        // One articulation of a group of two; the last one takes the group.
        {".Voice\r{DunYin,ZhongYin}1 2\r", 1, ".Voice\r{DunYin}1 2\r", "b0"},
        {".Voice\r{DunYin,ZhongYin}1 2\r", 0, ".Voice\r{ZhongYin}1 2\r", "b0"},
        {".Voice\r1 {DunYin}2\r", 0, ".Voice\r1 2\r", "b1"},
        // A lyric followed by another keeps the index (the next lyric takes it); the last one
        // hands the highlight to its note.
        {".Voice\r1 2 3\r.Words\rW1: a b c\r", 1, ".Voice\r1 2 3\r.Words\rW1: a c\r", "a1"},
        {".Voice\r1 2 3\r.Words\rW1: a b c\r", 2, ".Voice\r1 2 3\r.Words\rW1: a b \r", "b2"},
        // The volta token of the bar line that opens it.
        {".Voice\r1 2 |[1. 3 4 :| 5 6 |]\r", -1, ".Voice\r1 2 | 3 4 :| 5 6 |]\r", "b2"},
        // An item: its whole line, no blank line left.
        {".Voice\r1 2 3\r.Attachments\rText@@1(0,-2.5) = AttachText1, x\rDynamic@@2(0.5,-2.5) "
         "= 15, True\r",
         0, ".Voice\r1 2 3\r.Attachments\rDynamic@@2(0.5,-2.5) = 15, True\r", "b0"},
        {".Voice\r1 2 3\r.Attachments\rText@@1(0,-2.5) = AttachText1, x\rDynamic@@2(0.5,-2.5) "
         "= 15, True",
         1, ".Voice\r1 2 3\r.Attachments\rText@@1(0,-2.5) = AttachText1, x", "b1"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Text);
        BuildText(ABC_FromUtf8(C.Text));
        int32_t A = C.Attach;
        if (A < 0)
            for (int32_t K = 0; K < FBuf->Attach_GetCount(); ++K)
                if (FBuf->Attach_IsFangZi(K)) A = K;
        ASSERT_GE(A, 0);
        FBuf->InternalStatus.Highlight = TrecNuo4Highlight::Attach(A);
        TrecNuo4EditResult R;
        Expect(CanDeleteAttachSymbol_Highlight(*FBuf, R), R, C.Expected, C.NewHighlight);
    }
    Build("1 2 3");
    TrecNuo4EditResult R;
    Highlight("b0");
    EXPECT_FALSE(CanDeleteAttachSymbol_Highlight(*FBuf, R));
}

TEST_F(AttachEdit, PresetsOnTheHighlightedSymbol) {
    struct TCase {
        const char* Voice;
        const char* Highlight;
        bool (*Request)(const TNuo4SimpleBuffer&, TrecNuo4EditResult&);
        const char* Expected;  // attachments lines; "" refused
    };
    const TCase Cases[] = {
        {"1 2 3", "b1", CanAddAttachArc_Highlight,
         "Arc@1,2(0.00,-1.60) = Full, 0, 10.00, 5.00, 0, True, 0, True"},
        {"1 | 2", "b1", CanAddAttachArc_Highlight, ""},
        {"1 2 | 3 4 | 5", "b3", CanAddBarNumber_Highlight,
         "Text@2,1(0.00,-2.00) = AttachText1, {bny:02}, {}, [], $ff000000"},
        // As high as the chord, left of it.
        {"[135] 2", "b0", CanAddVertWaveline_Highlight,
         "Text@1,1(-0.90,-3.08) = AttachText1, {wlv:9.2}, {}, [], $ff000000"},
        {"1 2", "b0", CanAddVertWaveline_Highlight, ""},
        {"1 2", "a0", CanAddBarNumber_Highlight, ""},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::string(C.Voice) + " " + C.Highlight);
        Build(C.Voice);
        Highlight(C.Highlight);
        TrecNuo4EditResult R;
        const bool bOk = C.Request(*FBuf, R);
        EXPECT_EQ(bOk, *C.Expected != 0);
        if (!bOk) continue;
        EXPECT_EQ(Attachments(R.Items), C.Expected);
        EXPECT_EQ(HighlightText(R.NewHighlight), "a0");
        ExpectDrawnOnOwner(R, HighlightFrom(C.Highlight).BasicIndex);
    }
    // Texts: the defaults, and nothing that would draw nothing.
    Build("1 2 3");
    TNuo4ABCTextReplaceItems I;
    EXPECT_FALSE(CanAddAttachText_BasicIndex(*FBuf, 1, u" ", I));
    EXPECT_FALSE(CanAddAttachText_BasicIndex(*FBuf, 7, u"x", I));
    ASSERT_TRUE(CanAddAttachExtend_BasicIndex(*FBuf, 1, u"\uF00C", I));
    EXPECT_EQ(Attachments(I), "Extend@1,2(0.00,-2.00) = {\\xf00c}");
    // A volta preset on a repeat bar line stands clear of its dots.
    Build("1 2 :| 3 4");
    ASSERT_TRUE(CanAddAttachFangZi(*FBuf, 2, lscsFull, I));
    EXPECT_EQ(Attachments(I), "FangZi@1R(0.30,-2.89) = Full, 30.00, 1., True, True");
    Build("1 2 | 3 4");
    ASSERT_TRUE(CanAddBarNumber_FromMeasure(*FBuf, 1, I));
    EXPECT_EQ(Attachments(I), "Text@2,1(0.00,-2.00) = AttachText1, {bny:02}, {}, [], $ff000000");
}

TEST_F(AttachEdit, ArticulationsWrittenInTheNote) {
    struct TCase {
        const char* Voice;
        const char* Highlight;
        TNuo4SymbolEditType Type;
        TNuo4Articulation Art;
        const char* Expected;  // the voice after applying; "" refused
        const char* NewHighlight;
    };
    const TCase Cases[] = {
        {"1 2", "b1", setAdd, mfsaDunYin, "1 {DunYin}2", "b1"},
        {"1 {DunYin}2", "b1", setAdd, mfsaZhongYin, "1 {DunYin,ZhongYin}2", "b1"},
        {"1 {DunYin}2", "b1", setAdd, mfsaDunYin, "", ""},
        {"(1 2) 3", "b0", setAdd, mfsaBoYin, "({BoYin}1 2) 3", "b0"},
        {"{DunYin,ZhongYin}1 2", "a1", setChange, mfsaYanYin, "{DunYin,YanYin}1 2", "a1"},
        {"{DunYin,ZhongYin}1 2", "a1", setChange, mfsaZhongYin, "", ""},
        {"{DunYin,ZhongYin}1 2", "a0", setRemove, mfsaDunYin, "{ZhongYin}1 2", "b0"},
        {"1 2", "b0", setChange, mfsaDunYin, "", ""},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::string(C.Voice) + " " + C.Highlight + " " + EnumName(C.Type));
        Build(C.Voice);
        Highlight(C.Highlight);
        TrecNuo4EditResult R;
        const bool bOk = C.Type == setAdd
                             ? CanAddArticulation_Highlight(*FBuf, C.Art, R)
                             : CanChangeOrRemoveArticulation_Highlight(*FBuf, C.Type, C.Art, R);
        EXPECT_EQ(bOk, *C.Expected != 0);
        if (!bOk) continue;
        EXPECT_EQ(Voice(R.Items), C.Expected);
        EXPECT_EQ(HighlightText(R.NewHighlight), C.NewHighlight);
    }
    // At the caret: a note at the edit position, nothing selected or highlighted.
    Build("1 2");
    Caret(1, false);
    TrecNuo4EditResult R;
    ASSERT_TRUE(CanAddArticulation_Caret(*FBuf, mfsaChanYin, R));
    EXPECT_EQ(Voice(R.Items), "1 {ChanYin}2");
    Highlight("b0");
    EXPECT_FALSE(CanAddArticulation_Caret(*FBuf, mfsaChanYin, R));
}

TEST_F(AttachEdit, SteppingOneValue) {
    struct TCase {
        const char* Item;
        bool bDecrease;
        const char* Expected;  // the item after the step; "" refused
    };
    const TCase Cases[] = {
        {"Text@@1(0,-2.5) = AttachText1, b", false,
         "Text@@1(0.00,-2.50) = AttachText1, c, {}, [], $ff000000"},
        {"Text@@1(0,-2.5) = AttachText1, b", true,
         "Text@@1(0.00,-2.50) = AttachText1, a, {}, [], $ff000000"},
        // "!" steps down past the space to the last printable character before it: none.
        {"Text@@1(0,-2.5) = AttachText1, !", true, ""},
        {"Text@@1(0,-2.5) = AttachText1, ab", false, ""},
        {"Text@@1(0,-2.5) = AttachText1, {bny:07}", false,
         "Text@@1(0.00,-2.50) = AttachText1, {bny:08}, {}, [], $ff000000"},
        {"Text@@1(0,-2.5) = AttachText1, {bny:00}", true, ""},
        {"Text@@1(0,-2.5) = AttachText1, {5}", false,
         "Text@@1(0.00,-2.50) = AttachText1, {6}, {}, [], $ff000000"},
        {"Text@@1(0,-2.5) = AttachText1, {1}", true,
         "Text@@1(0.00,-2.50) = AttachText1, {7d}, {}, [], $ff000000"},
        {"Dynamic@@1(0.5,-2.5) = 15, True", false, ""},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::string(C.Item) + (C.bDecrease ? " down" : " up"));
        Build("1 2", C.Item);
        Highlight("a0");
        TrecNuo4EditResult R;
        const bool bOk = CanStepAttachValue_Highlight(*FBuf, C.bDecrease, R);
        EXPECT_EQ(bOk, *C.Expected != 0);
        if (!bOk) continue;
        EXPECT_EQ(Attachments(R.Items), C.Expected);
        EXPECT_EQ(HighlightText(R.NewHighlight), "a0");
    }
    // An extend symbol walks through the characters the music font draws.
    Build("1 2", "Extend@@1(0,-2) = {\\xf00c}");
    TNuo4ABCTextReplaceItems I;
    ASSERT_TRUE(CanEditAttachExtend_ChangeFirstChar(*FBuf, 0, false, I));
    const std::string Next = Attachments(I);
    EXPECT_EQ(Next, "Extend@@1(0.00,-2.00) = {{\\xf00d}}");
    ASSERT_TRUE(CanEditAttachExtend_ChangeFirstChar(*FBuf, 0, true, I));
    EXPECT_EQ(Attachments(I), "Extend@@1(0.00,-2.00) = {{\\xf00b}}");
    // The control characters between the two Latin families have no glyph: skipped.
    Build("1 2", "Extend@@1(0,-2) = {\\x007e}");
    ASSERT_TRUE(CanEditAttachExtend_ChangeFirstChar(*FBuf, 0, false, I));
    EXPECT_EQ(Attachments(I), "Extend@@1(0.00,-2.00) = {{\\x00a0}}");
    Build("1 2", "Extend@@1(0,-2) = {\\x00a0}");
    ASSERT_TRUE(CanEditAttachExtend_ChangeFirstChar(*FBuf, 0, true, I));
    EXPECT_EQ(Attachments(I), "Extend@@1(0.00,-2.00) = {{\\x007e}}");
    // A whole special arc gets a tuplet number; the offset and header are set outright.
    Build("1 2", "Arc@@1(0,-1.6) = Full, 0, 12, 6");
    ASSERT_TRUE(CanChangeAttachArc_TupletNumber(*FBuf, 0, 3, I));
    EXPECT_EQ(Attachments(I), "Arc@@1(0.00,-1.60) = Full, 0, 12.00, 6.00, 3, True, 0, True");
    ASSERT_TRUE(CanChangeAttachmentsOffsetCoefX(*FBuf, 0, 1.25f, I));
    EXPECT_EQ(Attachments(I), "Arc@@1(1.25,-1.60) = Full, 0, 12, 6");
    EXPECT_FALSE(CanChangeAttachmentsOffsetCoefX(*FBuf, 0, 0.001f, I));
    Build("1 2", "Arc@@1(0,-1.6) = Left, 0, 12, 6");
    EXPECT_FALSE(CanChangeAttachArc_TupletNumber(*FBuf, 0, 3, I));
    // The header token alone is written again; its kind may not change.
    Build("1 2 3", "Dynamic@@1(0.5,-2.5) = 15, True");
    TrecNuo4SectionItem_Attachments_Header H = ItemFrom("Dynamic@@3(1,1) = 15, True").Header;
    ASSERT_TRUE(CanChangeAttachmentsHeader(*FBuf, 0, H, I));
    EXPECT_EQ(Attachments(I), "Dynamic@@3(1.00,1.00) = 15, True");
    H.aType = satitText;
    EXPECT_FALSE(CanChangeAttachmentsHeader(*FBuf, 0, H, I));
}

TEST_F(AttachEdit, KeyboardNudgesAndTheirLimits) {
    struct TCase {
        const char* Item;
        TNuo4InlineChangeAction Action;
        const char* Expected;  // the item after the nudge; "" refused
    };
    const TCase Cases[] = {
        // Moves write only the offset.
        {"Text@@1(0,-2.5) = AttachText1, x", aticaMoveUp_Small,
         "Text@@1(0.00,-2.60) = AttachText1, x"},
        {"Text@@1(0,-2.5) = AttachText1, x", aticaMoveRight_Large,
         "Text@@1(1.00,-2.50) = AttachText1, x"},
        // Scales, quarter turns and the mirror of texts and marks.
        {"Text@@1(0,-2.5) = AttachText1, x", aticaSizeXY_Enlarge_Small,
         "Text@@1(0.00,-2.50) = AttachText1, x, {1.10, 1.10}, [], $ff000000"},
        {"Text@@1(0,-2.5) = AttachText1, x, {0.1,1}", aticaSizeX_Narrow_Small, ""},
        {"Text@@1(0,-2.5) = AttachText1, x", aticaMirror,
         "Text@@1(0.00,-2.50) = AttachText1, x, {1.00, 1.00, True, False, Rotate0}, [], $ff000000"},
        {"Text@@1(0,-2.5) = AttachText1, x", aticaRotate90_Clockwise,
         "Text@@1(0.00,-2.50) = AttachText1, x, {1.00, 1.00, False, False, Rotate90}, [], "
         "$ff000000"},
        // Lengths: an arc's both lengths stop at 3, a volta at 5, a dynamic at 2.
        {"Arc@@1(0,-1.6) = Full, 0, 12, 6", aticaSizeX_Narrow_Large,
         "Arc@@1(0.00,-1.60) = Full, 0, 7.00, 3.00, 0, True, 0, True"},
        {"Arc@@1(0,-1.6) = Full, 0, 3, 3", aticaSizeX_Narrow_Small, ""},
        {"Arc@@1(0,-1.6) = Full, 0, 12, 6", aticaSizeY_Enlarge_Small, ""},
        {"FangZi@@1(0,-2.89) = Full, 7, 1.", aticaSizeX_Narrow_Large,
         "FangZi@@1(0.00,-2.89) = Full, 5.00, 1., True, True"},
        {"Dynamic@@1(0.5,-2.5) = 15, True", aticaSizeX_Narrow_Large,
         "Dynamic@@1(0.50,-2.50) = 5.00, True, False, True"},
        {"Dynamic@@1(0.5,-2.5) = 4, True", aticaSizeX_Narrow_Large,
         "Dynamic@@1(0.50,-2.50) = 2.00, True, False, True"},
        {"Dynamic@@1(0.5,-2.5) = 2, True", aticaSizeX_Narrow_Small, ""},
        {"Dynamic@@1(0.5,-2.5) = 15, True", aticaRotate90_Clockwise, ""},
        // Braces: across for the upright styles, refused below 4.
        {"Brace@@1(-1.5,0.8) = HuaKuoHao, Right, 7, []", aticaSizeX_Enlarge_Small,
         "Brace@@1(-1.50,0.80) = HuaKuoHao, Right, 7.5, []"},
        {"Brace@@1(-1.5,0.8) = HuaKuoHao, Right, 7, []", aticaSizeX_Narrow_Large, ""},
        {"Brace@@1(-1.5,0.8) = HuaKuoHao, Right, 7, []", aticaSizeY_Enlarge_Small, ""},
        {"Brace@@1(-1.5,0.8) = HuaKuoHao2, Down, 7, []", aticaSizeY_Enlarge_Large,
         "Brace@@1(-1.50,0.80) = HuaKuoHao2, Down, 12.0, []"},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::string(C.Item) + " " + EnumName(C.Action));
        Build("1 2 3", C.Item);
        Highlight("a0");
        TrecNuo4EditResult R;
        const bool bOk = CanInlineEditAttach_Highlight(*FBuf, C.Action, R);
        EXPECT_EQ(bOk, *C.Expected != 0);
        if (!bOk) {
            EXPECT_FALSE(R.Refusal.empty());
            continue;
        }
        EXPECT_EQ(Attachments(R.Items), C.Expected);
        EXPECT_EQ(HighlightText(R.NewHighlight), "a0");
    }
    // A page symbol moves by half and two and a half millimetres; nothing else.
    BuildText(u".Voice\r1 2 3\r.Page\rMemo@1,20,30 = 60, Memo2, AlignCenter, True, a\r");
    Highlight("p0");
    TrecNuo4EditResult R;
    ASSERT_TRUE(CanInlineEditPageSymbol_Highlight(*FBuf, aticaMoveLeft_Large, R));
    EXPECT_EQ(U8(Applied(R.Items)),
              ".Voice\r1 2 3\r.Page\rMemo@1,17.50,30.00 = 60, Memo2, AlignCenter, True, a\r");
    EXPECT_EQ(HighlightText(R.NewHighlight), "p0");
    EXPECT_FALSE(CanInlineEditPageSymbol_Highlight(*FBuf, aticaMirror, R));
    // A kind's own request refuses the other kinds.
    Build("1 2 3", "Dynamic@@1(0.5,-2.5) = 15, True");
    Highlight("a0");
    EXPECT_FALSE(CanInlineEditAttachText_Highlight(*FBuf, aticaMoveUp_Small, R));
    EXPECT_TRUE(CanInlineEditAttachDynamic_Highlight(*FBuf, aticaMoveUp_Small, R));
    EXPECT_FALSE(CanEditAttachText_Highlight(*FBuf, setRemove, {}, R));
    EXPECT_TRUE(CanEditAttachDynamic_Highlight(*FBuf, setRemove, {}, R));
}

}  // namespace
}  // namespace nuo4::test
