// The document dialogs opened from their commands: fields changed and confirmed give the option,
// font and title items of the score text in one undo step; a field that does not read keeps
// the dialog open with its message; Cancel changes nothing.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTimer>

#include "dialog_test_support.h"
#include "edit/edit_apply.h"
#include "editor/dialogs.h"
#include "editor/new_file_dialog.h"
#include "editor_test_support.h"
#include "playback/melody_build.h"

namespace nuo4 {
namespace {

using namespace dialogtest;

QString FieldText(QDialog* D, const QString& AName) {
    auto* E = D->findChild<QLineEdit*>(AName);
    return E ? E->text() : QStringLiteral("<none>");
}

using TFields = std::vector<std::pair<QString, QString>>;

// One confirmed edit: the menu action to trigger, the (field, value) pairs set in order, and
// substrings the score text must hold afterwards.
struct TrecConfirmCase {
    const char* Action;
    TFields Fields;
    std::vector<QString> Lines;  // lines the score text holds afterwards
};

TEST(DocumentDialogs, ConfirmedFieldsBecomeItemsInOneUndoStep) {
    // A locale with a decimal comma: the fields still read and show ".".
    const QLocale OldLocale;
    // Under a German locale a decimal comma is the default. OldLocale is copied first and restored
    // at the end, so later tests read numbers with the earlier default.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TEditorWindowFixture F;
    F.LoadVoice(QStringLiteral("1 2 3 4 | 5 6 7 1 |"));
    // Expected lines carry unedited values too, since each dialog writes its whole item. Setting
    // Face 1 and Height 3.3 gives "Digit = 1, 3.30, 0.80", where 0.80 is the value already in
    // force. FitFactor appears twice because bAlignBracedParts lands in the separate Engrave line,
    // not the FitFactor one.
    const TrecConfirmCase Cases[] = {
        {"mnuSetupPaper",
         {{"Width", "297"}, {"Height", "210"}},
         {QStringLiteral("Paper = 297, 210")}},
        {"mnuEditNoteFonts", {{"Face", "1"}, {"Height", "3.3"}}, {"Digit = 1, 3.30, 0.80"}},
        {"mnuEditNoteHorzSpacing",
         {{"RefDuration", QString::number(sd8th)}, {"Note_Barline", "1.5"}},
         {"HorzSpacing_AW = 8th, 1.30, 0.60, False, ",
          "HorzSpacing_Gap = 0.00, 1.00, 0.70, 1.50, 0.50, True"}},
        {"mnuEditOptionsParam_VertSpacing_Note",
         {{"GapCoef_Lyric_Score", "-1.5"}},
         {"VertSpacing = 1.00, 0.30, 0.20, -1.50"}},
        {"mnuEditOptionsParam_Arc", {{"DefaultShape", "2"}}, {"Arc = 2"}},
        {"mnuEditOptionsParam_Chord",
         {{"bGapMode", "1"}},
         {"Chord = SubStyleZip, True, 0.40, True, 0.40, 1.70"}},
        {"mnuEditOptionsParam_Accomp",
         {{"NoteSubStyle", "2"}},
         {"Accomp = SubStyleSmallSize, False"}},
        {"mnuEditOptionsParam_DrumPitchChar",
         {{"CoreFont_Scale", "1.2"}},
         {"DrumChar = 0.00, -0.10, 0.00, 0.00, 1.20"}},
        {"mnuEditOptionsParam_Lyric",
         {{"bCompressBiaoDian", "0"}, {"GapBetweenLyrics", "0.5"}},
         {"Lyric = False, 0.5, 1.0"}},
        {"mnuEditOptionsParam_FitFactor",
         {{"MaxFactorForFitWidth", "2.5"}},
         {"FitFactor = 2.50, True, 2.00, True"}},
        {"mnuEditOptionsParam_FitFactor", {{"bAlignBracedParts", "0"}}, {"Engrave = False, True"}},
        {"mnuEditTextFonts",
         {{"Title_Size", "8"}, {"Title_Style1", "1"}, {"Lyric_Family", "Noto Sans"}},
         {"Title = 微软雅黑, 8.00, [B]", "Lyric = Noto Sans, "}},
    };
    // Each case records the text before it and is undone at its end, so every case starts from the
    // same score.
    for (const TrecConfirmCase& C : Cases) {
        SCOPED_TRACE(C.Action);
        const std::u16string Before = F.Text();
        // The callback must be registered before trigger, because trigger does not return until
        // the modal dialog closes.
        OnNextDialog([&](QDialog* D) {
            for (const auto& [N, V] : C.Fields) SetField(D, N, V);
            Click(D, "btnOK");
        });
        F.W->Action(QString::fromLatin1(C.Action))->trigger();
        const QString After = QString::fromStdU16String(F.Text());
        for (const QString& L : C.Lines) EXPECT_TRUE(After.contains(L)) << After.toStdString();
        // The dialog shows what the text now says.
        OnNextDialog([&](QDialog* D) {
            // Only line edits are compared; check boxes and combo boxes are skipped. Each is
            // compared as a number and must show no comma, even under the German locale.
            for (const auto& [N, V] : C.Fields)
                if (auto* E = D->findChild<QLineEdit*>(N)) {
                    EXPECT_EQ(E->text().toDouble(), V.toDouble()) << N.toStdString();
                    EXPECT_FALSE(E->text().contains(QLatin1Char(','))) << N.toStdString();
                }
            Click(D, "btnCancel");
        });
        F.W->Action(QString::fromLatin1(C.Action))->trigger();
        // Reopening and cancelling leaves the text exactly as the confirmed edit made it.
        EXPECT_EQ(QString::fromStdU16String(F.Text()), After);
        // Every item of the dialog goes with one undo.
        F.W->Undo();
        EXPECT_EQ(F.Text(), Before);
    }
    // The layout took the paper: a landscape page.
    OnNextDialog([&](QDialog* D) {
        SetField(D, "Width", "297");
        SetField(D, "Height", "210");
        Click(D, "btnOK");
    });
    // This edit is not undone, so the document options the layout reads must now hold the 297 mm
    // width.
    F.W->Action("mnuSetupPaper")->trigger();
    EXPECT_FLOAT_EQ(Nuo4DocOptions().Param_Paper.Width, 297);
    QLocale::setDefault(OldLocale);
}

// Message is a substring looked for in the dialog's red message labels.
struct TrecRefusalCase {
    const char* Action;
    TFields Fields;
    const char* Message;
};

// The text is captured once, and every refused case must leave it unchanged.
TEST(DocumentDialogs, FieldsThatDoNotReadKeepTheDialogOpenAndCancelChangesNothing) {
    TEditorWindowFixture F;
    F.LoadVoice(QStringLiteral("1 2 3 4 |"));
    const TrecRefusalCase Cases[] = {
        {"mnuSetupPaper", {{"Width", "5"}}, "存在非法数值"},
        {"mnuSetupPaper", {{"Height", "2001"}}, "存在非法数值"},
        {"mnuSetupPaper", {{"Width", "210.5"}}, "整数"},
        {"mnuSetupPaper", {{"MarginLeft", "150"}, {"MarginRight", "150"}}, "页边距太大"},
        {"mnuEditOptionsParam_Lyric", {{"GapBetweenLyrics", "1,5"}}, "小数点"},
        {"mnuEditNoteFonts", {{"WHRatio", "0.01"}}, "存在非法数值"},
        {"mnuEditNoteFonts", {{"Height", "0"}}, "存在非法数值"},
        {"mnuEditOptionsParam_DrumPitchChar", {{"CoreFont_OffsetX", "-100.5"}}, "存在非法数值"},
        {"mnuEditNoteHorzSpacing",
         {{"bUseAWCoefTable", "1"}, {"AWCoefTable4", "1.5"}, {"AWCoefTable5", "1.2"}},
         "前进宽度表格的数值设定不合理"},
        {"mnuEditTextFonts", {{"Title_Family", "A,B"}}, "字体名称不能包含"},
        {"mnuEditTextFonts", {{"Memo1_Size", "0"}}, "存在非法数值"},
        {"mnuSetupTitle", {{"KeyAndMeters", "1=H 3/4"}}, "无法识别"},
        {"mnuSetupTitle", {{"Title", "{山歌"}}, "花括号不配对"},
    };
    const std::u16string Before = F.Text();
    for (const TrecRefusalCase& C : Cases) {
        SCOPED_TRACE(C.Action);
        bool bStillOpen = false;
        QString Shown;
        OnNextDialog([&](QDialog* D) {
            for (const auto& [N, V] : C.Fields) SetField(D, N, V);
            Click(D, "btnOK");
            // The dialog still visible right after OK means the values were refused; the messages
            // are read while it is still open.
            bStillOpen = D->isVisible();
            Shown = Messages(D);
            const QString Shots = qEnvironmentVariable("NUO4_DIALOG_SHOTS");
            if (!Shots.isEmpty())
                D->grab().save(Shots + QStringLiteral("/refused-") + D->windowTitle() +
                               QStringLiteral(".png"));
            // Cancel closes the dialog so trigger returns and the next case can run.
            Click(D, "btnCancel");
        });
        F.W->Action(QString::fromLatin1(C.Action))->trigger();
        EXPECT_TRUE(bStillOpen);
        EXPECT_TRUE(Shown.contains(QString::fromUtf8(C.Message))) << Shown.toStdString();
        EXPECT_EQ(F.Text(), Before);
    }
}

TEST(DocumentDialogs, TitleFromF11WritesKeyAndMetersAsSeparateGroups) {
    TEditorWindowFixture F;
    F.LoadVoice(QStringLiteral("1 2 3 |"));
    OnNextDialog([&](QDialog* D) {
        SetField(D, "Title", "新歌");
        // The combined form is read and written as two groups.
        SetField(D, "KeyAndMeters", "{1=F,3/4}");
        SetField(D, "QuickTempo", "96");
        // Expression is set directly; QuickTempoSet then puts the tempo group "{J=96}" before it,
        // as the check below expects.
        D->findChild<QLineEdit*>("Expression")->setText(QStringLiteral("稍快"));
        Click(D, "QuickTempoSet");
        Click(D, "btnOK");
    });
    QTest::keyClick(F.View(), Qt::Key_F11);
    const QString T = QString::fromStdU16String(F.Text());
    EXPECT_TRUE(T.contains(QStringLiteral("Title = 新歌"))) << T.toStdString();
    EXPECT_TRUE(T.contains(QStringLiteral("KeyAndMeters = {1=F}{3/4}"))) << T.toStdString();
    EXPECT_TRUE(T.contains(QStringLiteral("Expression = {J=96}稍快"))) << T.toStdString();
    const TrecNuo4SectionTitleBuffer& Title =
        F.W->GetSimpleBuffer()->GetABCBuffer()->Section_Title.Buffer;
    // Keys count semitones up from C, as these tests use them: 1=C is 0, 1=D is 2, 1=bE is 3, 1=F
    // is 5.
    EXPECT_EQ(Title.GetInitKey(), 5);
    EXPECT_EQ(Title.GetInitMeter(), TrecNuo4Meter::Create(3, 4));
    EXPECT_FALSE(F.W->GetSimpleBuffer()->RulesCheckResult_Error_TitleBlock_KeyAndMeters);
    // A later key change keeps the meter.
    TrecNuo4SectionTitleBuffer Changed = Title;
    // Only the key group is rewritten; the "{3/4}" group stays.
    Changed.ChangeInitKey(2);
    EXPECT_EQ(Changed.GetText(tbitKeyAndMeters), u"{1=D}{3/4}");
    // Opened again, the quick lists start at the key and meter just written.
    QString QuickKey, QuickMeter;
    OnNextDialog([&](QDialog* D) {
        QuickKey = D->findChild<QComboBox*>("QuickKey")->currentText();
        QuickMeter = D->findChild<QComboBox*>("QuickMeter")->currentText();
        Click(D, "btnCancel");
    });
    QTest::keyClick(F.View(), Qt::Key_F11);
    EXPECT_EQ(QuickKey.toStdString(), "1=F");
    EXPECT_EQ(QuickMeter.toStdString(), "3/4");
}

TEST(DocumentDialogs, NewScoreWithTypedKeyAndMeterHasNoTitleError) {
    TEditorWindowFixture F;
    // Refused inputs keep the dialog open with the message beside the field.
    for (const char* Bad : {"1=H", "3/5", "1=D 1=E", "D 3/4 x"}) {
        QString Shown;
        bool bOpen = false;
        OnNextDialog([&](QDialog* D) {
            SetField(D, "KeyAndMeters", QString::fromUtf8(Bad));
            Click(D, "btnOK");
            bOpen = D->isVisible();
            // A refused value is reported in the label beside the field, named
            // KeyAndMeters_Message.
            Shown = D->findChild<QLabel*>("KeyAndMeters_Message")->text();
            const QString Shots = qEnvironmentVariable("NUO4_DIALOG_SHOTS");
            if (!Shots.isEmpty())
                D->grab().save(Shots + QStringLiteral("/refused-新建文档-%1.png").arg(Bad));
            Click(D, "btnCancel");
        });
        F.W->Action("mnuNewFile")->trigger();
        EXPECT_TRUE(bOpen) << Bad;
        EXPECT_FALSE(Shown.isEmpty()) << Bad;
    }
    // Empty input is accepted and writes an empty item, which reads as key 0 in 4/4.
    struct {
        const char* Input;
        const char16_t* Written;
        int32_t Key;
        TrecNuo4Meter Meter;
    } const Cases[] = {{"1=D 3/4", u"{1=D}{3/4}", 2, TrecNuo4Meter::Create(3, 4)},
                       {"1=bE, 6/8", u"{1=bE}{6/8}", 3, TrecNuo4Meter::Create(6, 8)},
                       {"D 3/4", u"{1=D}{3/4}", 2, TrecNuo4Meter::Create(3, 4)},
                       {"", u"", 0, TrecNuo4Meter::Create(4, 4)}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Input);
        OnNextDialog([&](QDialog* D) {
            // The proposal is the default key and meter in their groups.
            EXPECT_EQ(FieldText(D, "KeyAndMeters"), QStringLiteral("{1=C}{4/4}"));
            SetField(D, "KeyAndMeters", QString::fromUtf8(C.Input));
            Click(D, "btnOK");
        });
        F.W->Action("mnuNewFile")->trigger();
        const TNuo4SimpleBuffer* B = F.W->GetSimpleBuffer();
        const TrecNuo4SectionTitleBuffer& T = B->GetABCBuffer()->Section_Title.Buffer;
        EXPECT_EQ(T.GetText(tbitKeyAndMeters), C.Written);
        EXPECT_FALSE(B->RulesCheckResult_Error_TitleBlock_KeyAndMeters);
        TrecNuo4Meter M;
        // Key starts at -1 so a GetMelodyInfo that set nothing would fail the check.
        int32_t Key = -1;
        double Tempo = 0;
        T.GetMelodyInfo(M, Key, Tempo);
        EXPECT_EQ(Key, C.Key);
        EXPECT_EQ(M, C.Meter);
        // Only the 1=D 3/4 case goes on to be played.
        if (C.Key != 2 || !(C.Meter == TrecNuo4Meter::Create(3, 4))) continue;
        // Played: an upbeat before the first bar line starts on beat 2 of a 3/4 bar, and "5 1"
        // sound A and D.
        std::u16string Score = F.Text();
        const size_t V = Score.find(u".Voice\r");
        ASSERT_NE(V, std::u16string::npos);
        // ".Voice\r" is 7 characters, so the upbeat "5 |" and a full bar go in right after the
        // section line.
        Score.insert(V + 7, u"5 | 1 2 3 |\r");
        // A fresh buffer parses the edited copy, so the window's own text is untouched.
        TNuo4ABCBuffer ABC(Score);
        TNuo4SimpleBuffer Played(&ABC);
        TNuo4Melody Melody;
        ASSERT_TRUE(Melody_MakeBuffer(Played, TrecNuo4Melody_PlayInfo(), Melody));
        std::vector<std::pair<int, double>> On;
        for (const TMidiEventType& E : Melody.MidiBuffer().AllEventsInTimeOrder())
            if (E.Kind == mekNoteOn) On.push_back({E.Data1, E.AtTime_4th});
        // Times are in quarter notes. The one-beat upbeat ends the 3/4 bar that starts at 0, so 5
        // sounds at 2 and bar one's notes at 3, 4 and 5. In D, 5 is A (69), and 1, 2, 3 are D, E,
        // F# (62, 64, 66). The equality also shows these are the only notes sounded.
        const std::vector<std::pair<int, double>> Want = {{69, 2}, {62, 3}, {64, 4}, {66, 5}};
        EXPECT_EQ(On, Want);
    }
}

// A hand-written text may set an item twice, and the later line wins when the text is read:
// the edit rewrites the first and deletes the others, so the dialog's value is the one in force.
TEST(DocumentDialogs, LaterLinesOfAnEditedItemGo) {
    // Paper is set three times, one of them in lower case, and the lyric font twice. Reading takes
    // the last line of each, which gives width 120 and size 5.
    const std::u16string Text =
        u".Options\rPaper = 250, 300\rLyric = True, 0.5, 1.0\rpaper = 100, 100 // old\r"
        u"Paper = 120, 150\r\r.Fonts\rLyric = Arial, 4.00\rTitle = Arial, 6.00\r"
        u"lyric = Arial, 5.00\r\r.Voice\r1 2 3\r";
    const TNuo4ABCBuffer B(Text);
    TrecNuo4DocOptions Old = Nuo4DocOptionsOfText(B);
    EXPECT_FLOAT_EQ(Old.Param_Paper.Width, 120);
    TrecNuo4DocOptions New = Old;
    New.Param_Paper.Width = 297;
    New.Param_Paper.Height = 210;
    TrecNuo4FontInfos OldFonts = Nuo4FontInfosOfText(B);
    EXPECT_FLOAT_EQ(OldFonts[fuLyric].Size, 5);
    TrecNuo4FontInfos NewFonts = OldFonts;
    NewFonts[fuLyric].Size = 4.5f;
    // Both answers refer to the same text and do not overlap: applied together.
    TNuo4ABCTextReplaceItems Items;
    // soitPaper limits the options item to the paper line, leaving the Lyric option line as it is.
    Items.AddItem(Nuo4OptionsEditItem(B, Old, New, {soitPaper}));
    Items.AddItem(Nuo4FontsEditItem(B, OldFonts, NewFonts));
    ASSERT_EQ(Items.size(), 2u);
    std::u16string After = Text;
    ASSERT_TRUE(ApplyTextReplaceItems(After, Items));
    // Only the first Paper line is rewritten. The lower-case paper line keeps only its " // old"
    // comment, and the last Paper line and the later lyric font line are removed.
    EXPECT_EQ(QString::fromStdU16String(After),
              QString::fromStdU16String(
                  u".Options\rPaper = 297, 210\rLyric = True, 0.5, 1.0\r // old\r\r.Fonts\r"
                  u"Lyric = Arial, 4.50\rTitle = Arial, 6.00\r\r.Voice\r1 2 3\r"));
}

// The engraving choices live in their own "Engrave" line: read from the last line that reads,
// written into the first (its comment kept), later lines and a line back at the defaults gone.
TEST(DocumentDialogs, EngraveChoicesAreWrittenAsTheirOwnItem) {
    // Old is what the text reads to and New is what is written. Without an Options section one is
    // appended after the voice, and without an Engrave line one is added at the section's end. In
    // the last case "maybe" does not read, so "Engrave = False" gives False, True. The new True,
    // True is the default, so both lines go.
    struct {
        const char16_t* Text;
        TrecNuo4DocOptionsParam_Engrave Old, New;
        const char16_t* After;
    } const Cases[] = {
        {u".Voice\r1 2 3\r",
         {true, true},
         {true, false},
         u".Voice\r1 2 3\r\r.Options\rEngrave = True, False\r"},
        {u".Options\rPaper = 250, 300\r\r.Voice\r1 2 3\r",
         {true, true},
         {false, true},
         u".Options\rPaper = 250, 300\rEngrave = False, True\r\r.Voice\r1 2 3\r"},
        {u".Options\rengrave = false // mine\rPaper = 250, 300\rEngrave = True, "
         u"True\r\r.Voice\r1\r",
         {true, true},
         {false, false},
         u".Options\rEngrave = False, False // mine\rPaper = 250, 300\r\r.Voice\r1\r"},
        {u".Options\rEngrave = maybe\rEngrave = False\r\r.Voice\r1\r",
         {false, true},
         {true, true},
         u".Options\r\r.Voice\r1\r"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(QString::fromStdU16String(C.Text).toStdString());
        const TNuo4ABCBuffer B(C.Text);
        EXPECT_EQ(Nuo4EngraveOptionsOfText(B), C.Old);
        const TrecNuo4DocOptions O = Nuo4DocOptionsOfText(B);
        TNuo4ABCTextReplaceItems Items;
        // The options are passed unchanged as O and O; only the engrave records differ, so only
        // the Engrave line may change.
        Items.AddItem(Nuo4OptionsEditItem(B, O, O, {soitFitFactor}, &C.Old, &C.New));
        std::u16string After = C.Text;
        ASSERT_TRUE(ApplyTextReplaceItems(After, Items));
        EXPECT_EQ(QString::fromStdU16String(After), QString::fromStdU16String(C.After));
        // Reading the written text must give New back.
        EXPECT_EQ(Nuo4EngraveOptionsOfText(TNuo4ABCBuffer(After)), C.New);
    }
}

// Full-width characters are read as their plain forms, and two meters join in one group. The key
// must come before the meters, and a lone "b" is the key B rather than a flat.
TEST(DocumentDialogs, TypedKeysAndMetersAreReadOrRefused) {
    struct {
        const char* Input;
        const char* Written;  // null: refused
    } const Cases[] = {
        {"1=D 3/4", "{1=D}{3/4}"},
        {"1=bE, 6/8", "{1=bE}{6/8}"},
        {"D 3/4", "{1=D}{3/4}"},
        {"{1=F,3/4}", "{1=F}{3/4}"},
        {"Eb 2/4", "{1=bE}{2/4}"},
        {"1=#f", "{1=#F}"},
        {"１＝Ｄ　３／４", "{1=D}{3/4}"},
        {"2/4 3/4", "{2/4,3/4}"},
        {"b", "{1=B}"},
        {"  ", ""},
        {"1=H", nullptr},
        {"3/5", nullptr},
        {"1=D 1=E", nullptr},
        {"3/4 1=D", nullptr},
        {"bEb", nullptr},
        {"1=D 3/4 稍快", nullptr},
    };
    for (const auto& C : Cases) {
        QString Text, Error;
        const bool bRead = Nuo4KeyAndMetersFromInput(QString::fromUtf8(C.Input), Text, Error);
        EXPECT_EQ(bRead, C.Written != nullptr) << C.Input;
        if (C.Written) {
            EXPECT_EQ(Text, QString::fromUtf8(C.Written)) << C.Input;
        }
        // Error is filled exactly when the input is refused.
        EXPECT_EQ(Error.isEmpty(), bRead) << C.Input;
    }
}

TEST(DocumentDialogs, ApplicationOptionsAreStoredInTheOptionsFile) {
    TEditorWindowFixture F;
    // The option starts off, so taking it on later shows the dialog wrote it.
    ASSERT_FALSE(F.W->Options().bAutoBarline);
    QString Shown;
    OnNextDialog([&](QDialog* D) {
        SetField(D, "bAutoBarline", "1");
        SetField(D, "bLetterKeysFourOctaves", "1");
        SetField(D, "BraceStyle", "1");
        SetField(D, "PageBkColor", "#FFF0E0");
        // IMEMode 70 does not read, so the first OK keeps the dialog open with its message; 5 then
        // reads and the second OK closes it.
        SetField(D, "IMEMode", "70");
        Click(D, "btnOK");
        Shown = Messages(D);
        // Nothing was taken while a field does not read.
        EXPECT_FALSE(F.W->Options().bAutoBarline);
        SetField(D, "IMEMode", "5");
        Click(D, "btnOK");
    });
    F.W->Action("mnuApplicationOptions")->trigger();
    EXPECT_TRUE(Shown.contains(QStringLiteral("存在非法数值"))) << Shown.toStdString();
    EXPECT_TRUE(F.W->Options().bAutoBarline);
    // The letter-key option also reaches the window's key options as bFourOctaves.
    EXPECT_TRUE(F.W->KeyOptions().bFourOctaves);
    TrecNuo4ApplicationOptions Read;
    // The options are read back from the options file, so what was stored is checked, not just the
    // window's copy.
    ASSERT_TRUE(LoadApplicationOptions(F.W->OptionsPath(), Read));
    EXPECT_TRUE(Read.bAutoBarline);
    EXPECT_TRUE(Read.bLetterKeysFourOctaves);
    EXPECT_EQ(Read.BraceStyle, 1);
    // "#FFF0E0" is stored with an opaque alpha byte, 0xFF, above the colour.
    EXPECT_EQ(Read.PageBkColor, 0xFFFFF0E0u);
    EXPECT_EQ(Read.IMEMode, 5);
    // Cancel keeps them.
    OnNextDialog([&](QDialog* D) {
        SetField(D, "bAutoBarline", "0");
        Click(D, "btnCancel");
    });
    F.W->Action("mnuApplicationOptions")->trigger();
    EXPECT_TRUE(F.W->Options().bAutoBarline);
}

TEST(DocumentDialogs, DocumentInformationCountsTheScore) {
    TEditorWindowFixture F;
    F.LoadVoice(QStringLiteral("1 2 3 4 | 5 6 0 1 |"));
    QString Notes, Measures;
    OnNextDialog([&](QDialog* D) {
        Notes = D->findChild<QLabel*>("Notes")->text();
        Measures = D->findChild<QLabel*>("Measures")->text();
        Click(D, "btnOK");
    });
    F.W->Action("mnuDocInfo")->trigger();
    // All eight symbols count as notes, the rest 0 included; the measure count is compared with
    // the buffer's own count.
    EXPECT_EQ(Notes, QStringLiteral("8"));
    EXPECT_EQ(Measures, QString::number(F.W->GetSimpleBuffer()->GetMeasureCount()));
}

}  // namespace
}  // namespace nuo4
