// The clipboards on the system clipboard: our own type reads back whole, a damaged or other-kind
// stream is refused (never read as its plain text), and another program's text is taken only
// when it reads as voice symbols or attachments items.
#include "editor/system_clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <memory>

using namespace nuo4;

namespace {

TrecNuo4SectionItem_Attachments Item(const char16_t* AText) {
    TrecNuo4SectionItem_Attachments It;
    EXPECT_TRUE(ClipBoard_ReadAttachmentsItemText(AText, It));
    return It;
}

TrecNuo4ClipBoardData_StandardMode Sample() {
    TrecNuo4ClipBoardData_StandardMode C;
    C.BasicSymbolCount = 5;
    C.ABCText_VoiceSection = u"(1 2) |\r3_ 4";
    C.AttachmentsInfoArray.push_back({1, Item(u"Text@@1(0.50,-2.50) = AttachText1, a")});
    C.AttachmentsInfoArray.push_back({3, Item(u"Dynamic@@2(0.5,-2.5) = 15, True")});
    C.NoteFlags = {1, 1, 0, 1, 1};
    return C;
}

std::string Describe(const TrecNuo4ClipBoardData_StandardMode& C) {
    std::u16string S =
        std::u16string(u"") + char16_t(u'0' + C.BasicSymbolCount) + u"|" + C.ABCText_VoiceSection;
    for (const auto& I : C.AttachmentsInfoArray)
        S +=
            u"|" + std::u16string(1, char16_t(u'0' + I.BasicIndex)) + I.AttachmentsItem.ToABCText();
    return QString::fromStdU16String(S).toStdString();
}

std::unique_ptr<QMimeData> PlainText(const char* AText) {
    auto M = std::make_unique<QMimeData>();
    M->setText(QString::fromUtf8(AText));
    return M;
}

}  // namespace

TEST(SystemClipboard, StandardClipboardReadsBackFromMimeDataAndTheClipboard) {
    const TrecNuo4ClipBoardData_StandardMode C = Sample();
    std::unique_ptr<QMimeData> M(Nuo4Clipboard_MakeMimeData(C));
    EXPECT_TRUE(M->hasFormat(QString::fromLatin1(Nuo4ClipboardMimeType)));
    EXPECT_EQ(M->text().toStdString(), "(1 2) |\n3_ 4");
    TrecNuo4ClipBoardData_StandardMode D;
    QString Why;
    ASSERT_TRUE(Nuo4Clipboard_ReadMimeData(M.get(), D, Why)) << Why.toStdString();
    EXPECT_EQ(Describe(D), Describe(C));
    // Note flags that are not those of the text's symbols would count the lyrics' skips wrong.
    TrecNuo4ClipBoardData_StandardMode Bad = C;
    Bad.NoteFlags[2] = 1;
    std::unique_ptr<QMimeData> MB(Nuo4Clipboard_MakeMimeData(Bad));
    EXPECT_FALSE(Nuo4Clipboard_ReadMimeData(MB.get(), D, Why));

    Nuo4Clipboard_PutStandard(C);
    TrecNuo4ClipBoardData_StandardMode E;
    ASSERT_TRUE(Nuo4Clipboard_GetStandard(E, Why)) << Why.toStdString();
    EXPECT_EQ(Describe(E), Describe(C));

    // The other kind on the clipboard is no standard clipboard, and the reverse.
    TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol A;
    A.AddItem(C.AttachmentsInfoArray[0].AttachmentsItem);
    Nuo4Clipboard_PutAttachments(A);
    EXPECT_FALSE(Nuo4Clipboard_GetStandard(E, Why));
    EXPECT_FALSE(Why.isEmpty());
    TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol A2;
    ASSERT_TRUE(Nuo4Clipboard_GetAttachments(A2, Why));
    ASSERT_EQ(A2.Items.size(), 1u);
    EXPECT_EQ(A2.Items[0].ToABCText(), A.Items[0].ToABCText());
    Nuo4Clipboard_PutStandard(C);
    EXPECT_FALSE(Nuo4Clipboard_GetAttachments(A2, Why));
}

TEST(SystemClipboard, ADamagedStreamIsRefusedEvenWithPlainText) {
    std::unique_ptr<QMimeData> M(Nuo4Clipboard_MakeMimeData(Sample()));
    const QString Type = QString::fromLatin1(Nuo4ClipboardMimeType);
    QByteArray Bytes = M->data(Type);
    Bytes.chop(1);
    M->setData(Type, Bytes);
    TrecNuo4ClipBoardData_StandardMode D = Sample();
    QString Why;
    EXPECT_FALSE(Nuo4Clipboard_ReadMimeData(M.get(), D, Why));
    EXPECT_FALSE(Why.isEmpty());
    // A whole stream whose count is not the number of symbols its text makes.
    TrecNuo4ClipBoardData_StandardMode Wrong = Sample();
    Wrong.BasicSymbolCount = 7;
    M.reset(Nuo4Clipboard_MakeMimeData(Wrong));
    EXPECT_FALSE(Nuo4Clipboard_ReadMimeData(M.get(), D, Why));
    EXPECT_EQ(D.BasicSymbolCount, 5);
}

TEST(SystemClipboard, AnotherProgramsTextIsPastedOnlyWhenItReadsAsVoiceSymbols) {
    struct TCase {
        const char* Text;
        int32_t Count;  // 0: refused
        const char* Voice;
    } Cases[] = {
        {"1 2 3", 3, "1 2 3"}, {"  (1 2_) | 3\r\n4--  \n", 5, "(1 2_) | 3\r4--"},
        {"", 0, ""},           {"hello world", 0, ""},
        {"1 2 ~~~", 0, ""},    {"1 2\n.Words\nW1@1,1: a b", 0, ""},
    };
    for (const TCase& C : Cases) {
        TrecNuo4ClipBoardData_StandardMode D;
        QString Why;
        auto M = PlainText(C.Text);
        const bool Ok = Nuo4Clipboard_ReadMimeData(M.get(), D, Why);
        EXPECT_EQ(Ok, C.Count > 0) << C.Text;
        if (!Ok) {
            EXPECT_FALSE(Why.isEmpty()) << C.Text;
            continue;
        }
        EXPECT_EQ(D.BasicSymbolCount, C.Count) << C.Text;
        EXPECT_EQ(QString::fromStdU16String(D.ABCText_VoiceSection).toStdString(), C.Voice);
        EXPECT_TRUE(D.AttachmentsInfoArray.empty());
    }
    // Lines of attachments items are an extend-mode clipboard; any other line refuses it.
    TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol A;
    QString Why;
    auto M =
        PlainText("Text@@1(0.50,-2.50) = AttachText1, a\n\n  Often@1,1(0,-1.7) = ChanYin, {}\n");
    ASSERT_TRUE(Nuo4Clipboard_ReadMimeData(M.get(), A, Why)) << Why.toStdString();
    EXPECT_EQ(A.Items.size(), 2u);
    M = PlainText("Text@@1(0.50,-2.50) = AttachText1, a\n1 2 3");
    EXPECT_FALSE(Nuo4Clipboard_ReadMimeData(M.get(), A, Why));
}
