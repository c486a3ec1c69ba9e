// A played transcription inserted at the caret like a paste: its meter before it, the caret's
// meter again after it when music follows, the attachments after the caret moved by every
// inserted symbol.
#include "edit/edit_speed_entry.h"
#include "edit_test_support.h"

namespace nuo4::test {
namespace {

class SpeedEntryInsert : public EditTest {};

TEST_F(SpeedEntryInsert, TextMetersAndAttachmentsAfterTheCaret) {
    const std::string Voice34 = "3/4 1 2 3 | 4 5 6 |";
    const std::string Attached = "Text@@6(0,-2.5) = AttachText1, x";  // on the note 4
    struct {
        const char* Name;
        int32_t Caret;
        std::u16string Played;
        TrecNuo4Meter Meter;
        std::string Voice, Attachments;
    } const Cases[] = {
        {"another meter with music after it", 4, u"1  2  |  3  0  |", TrecNuo4Meter::Create(2, 4),
         "3/4 1 2 3 |  2/4 1  2  |  3  0  | 3/4 4 5 6 |", "Text@@14(0,-2.5) = AttachText1, x"},
        {"the caret's meter, lines joined", 4, u"1  2  3  |\r\n5-  0  |",
         TrecNuo4Meter::Create(3, 4), "3/4 1 2 3 |  1  2  3  |  5-  0  | 4 5 6 |",
         "Text@@13(0,-2.5) = AttachText1, x"},
        {"nothing after it: no meter written back", 8, u"1  2  |", TrecNuo4Meter::Create(2, 4),
         "3/4 1 2 3 | 4 5 6 | 2/4 1  2  | ", Attached},
    };
    for (const auto& C : Cases) {
        Build(Voice34, Attached);
        Caret(C.Caret, true);
        TrecNuo4EditResult R;
        ASSERT_TRUE(CanInsertVoiceText_Caret(*FBuf, C.Played, C.Meter, R)) << C.Name;
        EXPECT_EQ(Voice(R.Items), C.Voice) << C.Name;
        EXPECT_EQ(Attachments(R.Items), C.Attachments) << C.Name;
    }
    EXPECT_EQ(VoiceEdit_CountVoiceSymbols(u"(5_5___)3__.  |  0 0"), 6);
    // Refused: a selection, an empty or unreadable text.
    Build(Voice34);
    Select(1, 2);
    TrecNuo4EditResult R;
    EXPECT_FALSE(CanInsertVoiceText_Caret(*FBuf, u"1 2 3", TrecNuo4Meter::Create(3, 4), R));
    Caret(4, true);
    EXPECT_FALSE(CanInsertVoiceText_Caret(*FBuf, u"  \r\n", TrecNuo4Meter::Create(3, 4), R));
    EXPECT_FALSE(CanInsertVoiceText_Caret(*FBuf, u"1 2 ]]", TrecNuo4Meter::Create(3, 4), R));
}

}  // namespace
}  // namespace nuo4::test
