// The text tab's "格式化代码": only while highlighted, asks before deleting comments, and is one
// edit of the text control and one undo step of the score.

#include <gtest/gtest.h>

#include <QAction>

#include "editor/tidy_command.h"
#include "editor_test_support.h"

namespace nuo4 {

TEST(TidyCommand, AsksForCommentsAndIsOneUndoStep) {
    TEditorWindowFixture F;
    F.LoadVoice(QStringLiteral("2/4 // m\r\n1 2"));
    const std::u16string Old = F.Text();
    ASSERT_EQ(Old, u".Voice\r2/4 // m\r1 2\r");
    F.W->ShowScoreTab();
    EXPECT_EQ(Nuo4RunTidyCommand(*F.W), tcrNotHighlighted);
    EXPECT_EQ(F.Messages.size(), 1);
    EXPECT_EQ(F.Text(), Old);

    F.W->ShowTextTab();
    ASSERT_TRUE(F.W->GetCompiled());
    QStringList Questions;
    bool bAgree = false;
    F.W->OkCancelSink = [&](const QString& Q) {
        Questions << Q;
        return bAgree;
    };
    EXPECT_EQ(Nuo4RunTidyCommand(*F.W), tcrCancelled);
    EXPECT_EQ(F.Text(), Old);
    bAgree = true;
    F.W->Action(QStringLiteral("mnuFormatABCText"))->trigger();
    EXPECT_EQ(Questions.size(), 2);
    EXPECT_EQ(F.Text(), u".Voice\r2/4 1 2\r");
    EXPECT_TRUE(F.W->GetCompiled());
    // No comment left: no question, nothing to do.
    EXPECT_EQ(Nuo4RunTidyCommand(*F.W), tcrUnchanged);
    EXPECT_EQ(Questions.size(), 2);

    // The control takes it back in one step, and gives it again.
    F.W->Undo();
    EXPECT_EQ(F.Text(), Old);
    F.W->Redo();
    EXPECT_EQ(F.Text(), u".Voice\r2/4 1 2\r");
    // So does the score's undo ring.
    F.W->ShowScoreTab();
    F.W->Undo();
    EXPECT_EQ(F.Text(), Old);
}

}  // namespace nuo4
