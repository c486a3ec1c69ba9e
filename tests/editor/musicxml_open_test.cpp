// MusicXML opened in the editor: from the open command and dropped on the window, the score
// comes as a new, modified document with what was left out said once; a broken file changes
// nothing and says why.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QRegularExpression>
#include <QUrl>

#include "editor/chinese_messages.h"
#include "editor_test_support.h"

namespace nuo4 {
namespace {

const QString Suite = QStringLiteral(NUO4_SOURCE_DIR "/tests/data/musicxml-suite/");

TEST(EditorMusicXml, OpenAndDropGiveANewUnsavedScore) {
    TEditorWindowFixture F;
    QStringList Messages;
    F.W->MessageSink = [&](const QString& M) { Messages << M; };
    struct {
        const char* File;
        bool bDrop;
        const char16_t* Voice;    // part of the opened text
        const char16_t* Message;  // part of the one message, or nullptr for none
    } const Cases[] = {
        {"45b-RepeatWithAlternatives.xml", false, u"1--- |[1. 1--- :|[2. 1--- ||", nullptr},
        {"90a-Compressed-MusicXML.mxl", true, u".Voice", nullptr},
        {"24a-GraceNotes.xml", true, u"{2}1 {32}1", u"没有主音的倚音：1"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.File);
        Messages.clear();
        F.W->TextEditor()->SetModified(false);
        const QString Path = Suite + C.File;
        if (C.bDrop) {
            QMimeData Data;
            Data.setUrls({QUrl::fromLocalFile(Path)});
            // Straight to the window, as the platform's drag manager would deliver them.
            QObject* Window = F.W.get();
            QDragEnterEvent Enter(QPoint(10, 10), Qt::CopyAction, &Data, Qt::LeftButton,
                                  Qt::NoModifier);
            Enter.setAccepted(false);
            Window->event(&Enter);
            EXPECT_TRUE(Enter.isAccepted());
            QDropEvent Drop(QPointF(10, 10), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
            Window->event(&Drop);
        } else {
            ASSERT_TRUE(F.W->LoadFile(Path));
        }
        const std::u16string Text = F.W->TextEditor()->GetABCText();
        EXPECT_NE(Text.find(C.Voice), std::u16string::npos);
        EXPECT_TRUE(F.W->TextEditor()->IsModified());
        EXPECT_EQ(F.W->windowTitle(), QStringLiteral("未命名[*] - Nuo4"));
        if (C.Message) {
            ASSERT_EQ(Messages.size(), 1);
            EXPECT_TRUE(Messages[0].contains(QString::fromStdU16String(C.Message)))
                << Messages[0].toStdString();
        } else {
            EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
        }
    }
    // A broken file: the current text stays and the reason is said.
    const std::u16string Before = F.W->TextEditor()->GetABCText();
    const QString Broken = QDir(F.Dir.path()).filePath("broken.musicxml");
    QFile B(Broken);
    ASSERT_TRUE(B.open(QIODevice::WriteOnly));
    B.write("<score-partwise><part-list>");
    B.close();
    Messages.clear();
    EXPECT_FALSE(F.W->LoadFile(Broken));
    EXPECT_EQ(F.W->TextEditor()->GetABCText(), Before);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith(QStringLiteral("打开MusicXML文件失败!\nXML在第1行损坏：")))
        << Messages[0].toStdString();
}

// The import speaks Chinese: every name the reader counts what it leaves out by has Chinese
// words, and so have the reasons it refuses a file for.
TEST(EditorMusicXml, ImportMessagesSpeakChinese) {
    // Every literal within a call, a choice between names included.
    const QRegularExpression Call(QStringLiteral(R"re(LeftOut(?:\(|\[)([^;]*))re"));
    const QRegularExpression Literal(QStringLiteral(R"re((u?)"([^"]*)")re"));
    int Names = 0;
    QDirIterator It(QStringLiteral(NUO4_SOURCE_DIR "/src/playback"), {"musicxml_read*.cpp"});
    while (It.hasNext()) {
        QFile F(It.next());
        ASSERT_TRUE(F.open(QIODevice::ReadOnly));
        const QString Source = QString::fromUtf8(F.readAll());
        for (auto M = Call.globalMatch(Source); M.hasNext();)
            for (auto L = Literal.globalMatch(M.next().captured(1)); L.hasNext();) {
                const QRegularExpressionMatch Lit = L.next();
                if (!Lit.captured(1).isEmpty()) continue;  // an element's name compared
                const std::string Name = Lit.captured(2).toStdString();
                ++Names;
                EXPECT_TRUE(Nuo4LeftOutHasChinese(Name)) << Name;
            }
    }
    EXPECT_GE(Names, 30);
    // The reasons a file is refused for, with what they name; one the table does not know
    // keeps its English rather than losing it.
    const std::pair<const char*, const char*> Reasons[] = {
        {"the file is not XML", "文件不是XML"},
        {"the file is not a MusicXML score (root element <html>)",
         "文件不是MusicXML乐谱(根元素为<html>)"},
        {"the divisions '-2' are not a positive number", "divisions“-2”不是正数"},
        {"the archive's entry score.xml is damaged", "压缩包中的条目score.xml已损坏"},
        {"cannot open /a/b.mxl", "无法打开文件“/a/b.mxl”"},
        {"a reason of tomorrow", "a reason of tomorrow"},
    };
    for (const auto& [English, Chinese] : Reasons)
        EXPECT_EQ(Nuo4ChineseMusicXmlError(English).toStdString(), Chinese);
    EXPECT_EQ(Nuo4ChineseLeftOut({{"clef change", 2}, {"glissando", 1}, {"new thing", 3}}),
              QStringLiteral("谱号变化：2\n滑音：1\nnew thing：3"));
}

}  // namespace
}  // namespace nuo4
