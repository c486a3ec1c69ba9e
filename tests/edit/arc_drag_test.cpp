// Stretching a slur of the voice by its ends: the mark moves to the note nearest the drop point.
#include "edit/edit_arc_drag.h"
#include "edit_test_support.h"
#include "render/symbol.h"

namespace nuo4::test {
namespace {

class ArcDrag : public EditTest {};

TEST_F(ArcDrag, AnEndMovesToTheNearestNoteOfItsLine) {
    struct {
        const char* Voice;
        int32_t Arc;           // in ArcInfoArray
        bool bEnd;             // which end is dragged
        int32_t ToNote;        // basic index the end is dropped on (a little off its centre)
        const char* Expected;  // voice after the edit; empty when refused
    } const Rows[] = {
        {"(1 2) 3 4", 0, true, 3, "(1 2 3 4)"},
        {"(1 2 3) 4", 0, false, 1, "1 (2 3) 4"},
        {"1 (2 3) 4", 0, false, 0, "(1 2 3) 4"},
        // A tuplet mark keeps its number on the move.
        {"{(3}1 2 3) 4", 0, true, 3, "{(3}1 2 3 4)"},
        // Onto its own note, across the other end, or crossing another arc: refused.
        {"(1 2) 3 4", 0, true, 1, ""},
        {"(1 2) 3 4", 0, false, 3, ""},
        {"(1 (2 3) 4)", 1, true, 3, ""},
    };
    for (const auto& R : Rows) {
        TNuo4SimpleBuffer& B = Build(R.Voice);
        ASSERT_LT(R.Arc, int32_t(B.ArcInfoArray.size())) << R.Voice;
        const TrecNuo4ArcInfoItem& A = B.ArcInfoArray[R.Arc];
        const int32_t From = R.bEnd ? A.BasicIndexRange.EndIndex() : A.BasicIndexRange.StartIndex;
        const double Dx =
            B.Basic_GetSymbol(R.ToNote)->Pos().x() - B.Basic_GetSymbol(From)->Pos().x() + 0.3;
        TrecNuo4EditResult Answer;
        const bool bOk = CanDragVoiceArcEnd(B, A.AttachIndex_Full, R.bEnd, Dx, Answer);
        EXPECT_EQ(bOk, *R.Expected != 0) << R.Voice << " to " << R.ToNote;
        if (bOk) {
            EXPECT_EQ(Voice(Answer.Items), R.Expected) << R.Voice;
        } else {
            EXPECT_TRUE(Answer.Items.empty());
        }
    }
}

}  // namespace
}  // namespace nuo4::test
