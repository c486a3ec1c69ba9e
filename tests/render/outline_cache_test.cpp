// Kept outlines: a symbol built after an input of its outline changed (options, note styles,
// fonts, the surface's unit) draws exactly what a fresh build under the new inputs draws, never
// the outline kept from an equal record before.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "basic_glyphs_test_support.h"
#include "format/symbol_barline.h"
#include "format/symbol_note.h"
#include "render/basic_glyphs.h"
#include "render/note_symbol.h"
#include "render/symbol_basic.h"
#include "render/symbol_lyric.h"

using namespace nuo4;

namespace {

class KeptOutlines : public nuo4::test::GlyphTest {
  protected:
    void TearDown() override {
        MusicFont_ResetTextFonts();
        GlyphTest::TearDown();
    }
};

// Bounds compare as a symbol keeps them, in single precision.
struct TOutline {
    std::vector<QPainterPath> Paths;
    QRectF Bounds;
    bool operator==(const TOutline& O) const {
        return Paths == O.Paths && TGPRectF32(Bounds) == TGPRectF32(O.Bounds);
    }
};

TOutline Built(TNuo4Symbol& S) {
    S.Update(true);
    TOutline R;
    for (int I = 0; I < S.ElementsCount(); ++I) R.Paths.push_back(S.ReadElement(I)->Path());
    R.Bounds = S.Bounds();
    return R;
}

TrecNuo4SymbolNote NoteRec(const char16_t* AText) {
    TrecNuo4SymbolNote R;
    EXPECT_TRUE(GetSymbolRecNote_FromABCText(AText, R));
    return R;
}

// The symbol as built now, and its outline made by the path code itself under the inputs in
// force.
using TMake = std::function<TOutline(TOutline& AFresh)>;

TOutline Note(const char16_t* AText, TOutline& AFresh) {
    TNuo4SymbolNote S(NoteRec(AText));
    const TOutline R = Built(S);
    const TNuo4NotePaths P =
        CreateSymbolNotePaths(GetDestGraphics(), S.SymbolRec, S.GetElementSuppressFlags(), true);
    AFresh = {std::vector<QPainterPath>(P.begin(), P.end()), GetBounds(S.SymbolRec, true)};
    return R;
}

TOutline Lyric(const char16_t* AText, TOutline& AFresh) {
    TrecNuo4SymbolLyric Rec;
    TrecNuo4SymbolPureLyricData D;
    D.Text = AText;
    // All centred: the comma is compressed, not set apart.
    D.TextCenteredRange = TKoRange(0, 2);
    D.CheckUnderlineArray();
    Rec.Data = std::move(D);
    TNuo4SymbolLyric S(Rec);
    const TOutline R = Built(S);
    const TrecNuo4LyricLayout L = GetLyricLayout(GetDestGraphics(), S.SymbolRec);
    AFresh = {{CreatePath_Lyric(GetDestGraphics(), S.SymbolRec, L, false)}, L.Bounds};
    return R;
}

TOutline Barline(TOutline& AFresh) {
    TrecNuo4SymbolBarline Rec;
    Rec.BarlineStyle = blsRepeatStart;
    TNuo4SymbolBarline S(Rec);
    const TOutline R = Built(S);
    TGPRectF B;
    AFresh.Paths.clear();
    for (const auto& I : CreatePath_Barline(Rec, B, false, false)) AFresh.Paths.push_back(I.APath);
    AFresh.Bounds = B;
    return R;
}

TEST_F(KeptOutlines, ASymbolBuiltAfterAnInputChangedDrawsWhatAFreshBuildDraws) {
    const TMake DottedNote = [](TOutline& F) { return Note(u"6d.", F); };
    const TMake EighthNote = [](TOutline& F) { return Note(u"3_", F); };
    const TMake Comma = [](TOutline& F) { return Lyric(u"啊，", F); };
    const TMake RepeatStart = [](TOutline& F) { return Barline(F); };
    auto DigitHeight = [] {
        Nuo4DocOptions().Param_MainDigit.Height = 4;
        RebuildAll();
    };
    // The styles alone: the options stay as they are.
    auto StylesFromOtherOptions = [] {
        TrecNuo4DocOptions O = Nuo4DocOptions();
        O.Param_MainDigit.Height = 4;
        RebuildAll(O);
    };
    const struct {
        const char* Name;
        TMake Make;
        std::function<void()> Change;
    } Cases[] = {
        {"digit height / note", DottedNote, DigitHeight},
        {"styles / note", DottedNote, StylesFromOtherOptions},
        {"automatic beams / note", EighthNote, [] { Nuo4DocOptions().bAutoBeam = false; }},
        {"script face / note", DottedNote, [] { Nuo4DocOptions().Param_MainDigit.Face = dfFace3; }},
        {"lyric font / lyric", Comma, [] { MusicFont_SetFontSize(fuLyric, 5); }},
        {"punctuation / lyric", Comma,
         [] { Nuo4DocOptions().Param_Lyric.bCompressBiaoDian = false; }},
        {"surface unit / lyric", Comma, [this] { FG->SetPageUnit(kuPixel); }},
        {"bar line height / bar line", RepeatStart,
         [] { Nuo4DocOptions().BarlineHeightCoef_Top = 2; }},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TearDown();
        SetUp();
        TOutline Fresh;
        const TOutline Before = C.Make(Fresh);
        ASSERT_EQ(Before, Fresh);
        C.Change();
        const TOutline After = C.Make(Fresh);
        EXPECT_EQ(After, Fresh);
        EXPECT_FALSE(After == Before) << "the change does not reach the outline";
    }
}

}  // namespace
