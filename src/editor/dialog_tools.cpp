// The tool dialogs: transposition, key change, percussion characters, temporary voice.
#include "editor/dialog_tools.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "editor/dialog_fields.h"
#include "editor/symbol_dialog_info.h"
#include "format/abc_common.h"
#include "format/section_voice.h"

namespace nuo4 {

namespace {

std::vector<std::pair<QString, int>> Key17Choices() {
    std::vector<std::pair<QString, int>> R;
    // Each choice pairs the label "1=" plus the key name with its Key17 index, the value the
    // choice field stores.
    for (int K = 0; K < Nuo4Key17Count; ++K)
        R.push_back({QStringLiteral("1=") + QString::fromStdU16String(Key17_Name(K)), K});
    return R;
}

// The spelled key of a pitch class as the key choices name it.
TNuo4Key17 Key17Of(int32_t AKey12) {
    // Goes through a key signature so the spelling comes from FromKey12. The first Key17 whose
    // pitch class and accidental both match is returned, and 0 when none does.
    TrecNuo4KeySignature K;
    K.FromKey12(AKey12);
    for (int I = 0; I < Nuo4Key17Count; ++I)
        if (Key17_ToKeySignature(I).ToKey12() == K.ToKey12() &&
            Key17_ToKeySignature(I).Accidental == K.Accidental)
            return I;
    return 0;
}

int32_t Mod12(int32_t A) {
    // Maps any integer to 0–11, negatives included: -5 % 12 is -5, plus 12 is 7, and 7 % 12 is 7.
    return ((A % 12) + 12) % 12;
}

// An integer field over an int32_t.
TrecNuo4DialogField IntField(const QString& AName, const QString& ACaption, int32_t& AValue,
                             int32_t AMin, int32_t AMax) {
    // The field is bound to AValue by reference, so AValue must outlive the dialog. The setter
    // truncates the double toward zero.
    TrecNuo4DialogField F;
    F.Name = AName;
    F.Caption = ACaption;
    F.Kind = dfkNumber;
    F.Range = {double(AMin), double(AMax), false, 0};
    F.GetNumber = [&AValue] { return double(AValue); };
    F.SetNumber = [&AValue](double V) { AValue = int32_t(V); };
    return F;
}

TrecNuo4DialogField TextField(const QString& AName, const QString& ACaption, QString& AValue,
                              std::function<QString(const QString&)> ACheck) {
    TrecNuo4DialogField F;
    F.Name = AName;
    F.Caption = ACaption;
    F.Kind = dfkText;
    F.GetText = [&AValue] { return AValue; };
    F.SetText = [&AValue](const QString& T) { AValue = T; };
    F.CheckText = std::move(ACheck);
    return F;
}

QPushButton* Button(QWidget* AParent, const char* AName, const QString& ACaption) {
    QPushButton* B = new QPushButton(ACaption, AParent);
    B->setObjectName(QString::fromLatin1(AName));
    B->setAutoDefault(false);
    return B;
}

}  // namespace

// ---- 移调
// ----------------------------------------------------------------------------------------

bool Nuo4ShowTransposeDialog(QWidget* AParent, TrecNuo4FormInfo_Transpose& AInfo) {
    // All edits go to R, and AInfo is replaced only on accept.
    TrecNuo4FormInfo_Transpose R = AInfo;
    int32_t Mode = R.Mode;
    // The new-key choice starts at the old key's own spelling.
    TNuo4Key17 NewKey = Key17Of(R.OldKey);
    // In key mode the stored offset is derived rather than typed, so the steps field starts at 0.
    int32_t Steps = R.Mode == tpmKey ? 0 : R.Offset;
    // Shown only for reference; the field is made read-only below, and Old is never read back.
    QString Old = QStringLiteral("1=") + QString::fromStdU16String(Key12_DisplayName(R.OldKey));
    std::vector<TrecNuo4DialogField> Fields;
    Fields.push_back(TextField(QStringLiteral("OldKey"), QStringLiteral("原调"), Old, nullptr));
    Fields.push_back(Nuo4ChoiceField(QStringLiteral("Mode"), QStringLiteral("方式"), Mode,
                                     {{QStringLiteral("改调号（简谱数字不变）"), tpmKey},
                                      {QStringLiteral("按半音移动音符（调号不变）"), tpmSemitone},
                                      {QStringLiteral("按音阶移动音符（调号不变）"), tpmNatural}}));
    Fields.push_back(Nuo4ChoiceField(QStringLiteral("NewKey"), QStringLiteral("新调（改调号时）"),
                                     NewKey, Key17Choices()));
    Fields.push_back(IntField(QStringLiteral("Offset"),
                              QStringLiteral("移动（半音数或音阶级数，负数向下）"), Steps, -12,
                              12));
    TNuo4FieldDialog D(AParent, QStringLiteral("移调"), std::move(Fields));
    if (auto* E = qobject_cast<QLineEdit*>(D.FieldWidget(QStringLiteral("OldKey"))))
        E->setReadOnly(true);
    // Only the field of the chosen way can be changed.
    if (auto* M = qobject_cast<QComboBox*>(D.FieldWidget(QStringLiteral("Mode")))) {
        // Key mode enables only the new-key choice, and the two note-moving modes enable only the
        // step count. Calling Enable once sets the starting state.
        auto Enable = [&D, M] {
            const bool bKey = M->currentData().toInt() == tpmKey;
            D.FieldWidget(QStringLiteral("NewKey"))->setEnabled(bKey);
            D.FieldWidget(QStringLiteral("Offset"))->setEnabled(!bKey);
        };
        QObject::connect(M, &QComboBox::currentIndexChanged, &D, Enable);
        Enable();
    }
    // Runs on the field values already written back. It fills R and returns a message, where empty
    // means accept.
    D.CheckAll = [&]() -> QString {
        R.Mode = TNuo4TransposeMode(Mode);
        if (R.Mode == tpmKey) {
            // The nearer way to the new key: up to a fifth up, else down.
            int32_t Up = Mod12(Key17_ToKeySignature(NewKey).ToKey12() - R.OldKey);
            if (Up == 0) return QStringLiteral("新调与原调相同。");
            // Intervals above 6 go down instead. For example, OldKey 2 and a new key of pitch
            // class 11 give Up = 9, so the offset is -3. Up = 6 stays +6.
            R.Offset = Up > 6 ? Up - 12 : Up;
            return {};
        }
        // The field allows -12 to 12, but a scale move is limited here to -7 through 7.
        if (R.Mode == tpmNatural && (Steps < -7 || Steps > 7))
            return QStringLiteral("存在非法数值！");
        // A zero move is rejected in both note-moving modes.
        if (Steps == 0) return QStringLiteral("移动的数量不能是0。");
        R.Offset = Steps;
        return {};
    };
    if (D.exec() != QDialog::Accepted) return false;
    AInfo = R;
    return true;
}

// ---- 转调
// ----------------------------------------------------------------------------------------

TrecNuo4FormInfo_AddKeyChange Nuo4DefaultKeyChange(int32_t AOldKey12) {
    TrecNuo4FormInfo_AddKeyChange I;
    // The default new key is seven semitones above the old one, spelled by Key17Of. The remark
    // flag is whatever Nuo4KeyChangeRemark reports, and the same call fills PrevNote and NextNote.
    I.NewKey = Key17Of(AOldKey12 + 7);
    I.bIncludeNoteRemark = Nuo4KeyChangeRemark(AOldKey12, I.NewKey, I.PrevNote, I.NextNote);
    return I;
}

bool Nuo4ShowKeyChangeDialog(QWidget* AParent, int32_t AOldKey12,
                             TrecNuo4FormInfo_AddKeyChange& AInfo) {
    TrecNuo4FormInfo_AddKeyChange R = AInfo;
    std::vector<TrecNuo4DialogField> Fields;
    Fields.push_back(Nuo4ChoiceField(QStringLiteral("NewKey"), QStringLiteral("新调"), R.NewKey,
                                     Key17Choices()));
    Fields.push_back(Nuo4BoolField(QStringLiteral("bIncludeNoteRemark"),
                                   QStringLiteral("注明前后音的关系（前5=后1）"),
                                   R.bIncludeNoteRemark));
    Fields.push_back(IntField(QStringLiteral("PrevNote"), QStringLiteral("前"), R.PrevNote, 1, 7));
    Fields.push_back(IntField(QStringLiteral("NextNote"), QStringLiteral("后"), R.NextNote, 1, 7));
    TNuo4FieldDialog D(AParent, QStringLiteral("转调"), std::move(Fields));
    // The remark of the chosen key, worked out from the key before the note.
    QPushButton* Calc = Button(&D, "btnCalcRemark", QStringLiteral("按新调计算"));
    // Reads the key from the combo box rather than R, because R is filled only when the dialog
    // closes. When no remark can be worked out, the degree fields and checkbox stay as they are.
    auto CalcRemark = [&D, AOldKey12] {
        auto* C = qobject_cast<QComboBox*>(D.FieldWidget(QStringLiteral("NewKey")));
        int32_t P = 0, N = 0;
        if (!C || !Nuo4KeyChangeRemark(AOldKey12, C->currentData().toInt(), P, N)) return;
        D.SetFieldText(QStringLiteral("PrevNote"), QString::number(P));
        D.SetFieldText(QStringLiteral("NextNote"), QString::number(N));
        if (auto* B = qobject_cast<QCheckBox*>(D.FieldWidget(QStringLiteral("bIncludeNoteRemark"))))
            B->setChecked(true);
    };
    QObject::connect(Calc, &QPushButton::clicked, &D, CalcRemark);
    // A new key brings its remark along; the degrees can still be typed.
    if (auto* C = qobject_cast<QComboBox*>(D.FieldWidget(QStringLiteral("NewKey"))))
        QObject::connect(C, &QComboBox::currentIndexChanged, &D, CalcRemark);
    D.AddExtraRow(
        QStringLiteral("原调 1=") + QString::fromStdU16String(Key12_DisplayName(AOldKey12)), Calc);
    D.CheckAll = [&]() -> QString {
        // Compared by pitch class, so a differently spelled name for the old key is rejected as
        // the same key.
        if (Mod12(Key17_ToKeySignature(R.NewKey).ToKey12()) == Mod12(AOldKey12))
            return QStringLiteral("新调与原调相同。");
        return {};
    };
    if (D.exec() != QDialog::Accepted) return false;
    AInfo = R;
    return true;
}

// ---- 锣鼓经转换
// ----------------------------------------------------------------------------------

QString Nuo4DrumCharsCheck(const QString& AChars) {
    // Whitespace and control characters below 0x20 are rejected, and so is any surrogate, which
    // excludes characters outside the basic plane. For a surrogate the message shows no character
    // rather than half a pair.
    for (QChar C : AChars) {
        if (C.isSpace()) return QStringLiteral("不能包含空格！");
        if (C.isSurrogate() || C.unicode() < 0x20)
            return QStringLiteral("不能使用字符“%1”。")
                .arg(C.isSurrogate() ? QString() : QString(C));
    }
    return {};
}

bool Nuo4ShowDrumDialog(QWidget* AParent, TrecNuo4FormInfo_ChangeNoteToDrum& AInfo) {
    QString Chars = QString::fromStdU16String(AInfo.Value);
    std::vector<TrecNuo4DialogField> Fields;
    Fields.push_back(TextField(QStringLiteral("Value"),
                               QStringLiteral("锣鼓字（依次用于选中的音符，空白为叉号）"), Chars,
                               Nuo4DrumCharsCheck));
    TNuo4FieldDialog D(AParent, QStringLiteral("锣鼓经转换"), std::move(Fields));
    // The common characters of the gong-and-drum patterns, typed by a click.
    QWidget* Row = new QWidget(&D);
    QHBoxLayout* L = new QHBoxLayout(Row);
    L->setContentsMargins(0, 0, 0, 0);
    // Each button inserts its character at the cursor of the Value field.
    for (const char16_t* C :
         {u"仓", u"才", u"台", u"七", u"乙", u"冬", u"大", u"八", u"匡", u"令"}) {
        // Tool buttons: as narrow as the character with the style's own margins.
        QToolButton* B = new QToolButton(Row);
        B->setText(QString::fromStdU16String(C));
        QObject::connect(B, &QToolButton::clicked, &D, [&D, C] {
            if (auto* E = qobject_cast<QLineEdit*>(D.FieldWidget(QStringLiteral("Value"))))
                E->insert(QString::fromStdU16String(C));
        });
        L->addWidget(B);
    }
    D.AddExtraRow(QStringLiteral("常用"), Row);
    if (D.exec() != QDialog::Accepted) return false;
    AInfo.Value = Chars.toStdU16String();
    return true;
}

// ---- 编辑临时声部
// --------------------------------------------------------------------------------

QString Nuo4BranchVoiceCheck(const QString& AVoice) {
    // Skips white characters and reads one voice symbol at a time from P to the end. End is the
    // last index the symbol used, so scanning resumes at End + 1, and End < P is rejected so the
    // loop always advances.
    const std::u16string T = AVoice.toStdU16String();
    const int32_t N = int32_t(T.size());
    int32_t P = 0, Symbols = 0;
    while (P < N) {
        if (ABC_IsWhiteChar(T[size_t(P)])) {
            ++P;
            continue;
        }
        TNuo4VoiceSymbolPtr S;
        int32_t End = -1;
        if (!ReadVoiceSymbol(T, TKoRange(P, N - P), S, End) || End < P)
            return QStringLiteral("ABC代码不正确!");
        ++Symbols;
        P = End + 1;
    }
    // An empty or all-white input reads no symbol and gets the same message as bad code.
    if (Symbols == 0) return QStringLiteral("ABC代码不正确!");
    // The length is checked only after the parse, so a code error is reported before a length
    // error.
    if (N > 1000) return QStringLiteral("旋律太长，最多1000个字符。");
    return {};
}

bool Nuo4ShowBranchDialog(QWidget* AParent, TrecNuo4FormInfo_EditBranch& AInfo) {
    TrecNuo4SymbolAttachBranch Rec = AInfo.Value.Branch;
    QString Voice = QString::fromStdU16String(Rec.GetABCText_Voice());
    // The lyrics are typed over several lines; the one-line item holds each break as "\n".
    QString Lyrics = QString::fromStdU16String(Nuo4MemoTextToField(Rec.ABCText_Lyrics));
    bool bAutoAlign = Rec.bAutoAlign;
    std::vector<TrecNuo4DialogField> Fields;
    Fields.push_back(
        TextField(QStringLiteral("Voice"), QStringLiteral("旋律"), Voice, Nuo4BranchVoiceCheck));
    Fields.push_back(TextField(QStringLiteral("Lyrics"), QStringLiteral("歌词"), Lyrics,
                               [](const QString& T) -> QString {
                                   // Only the counts are compared, so "}{" passes.
                                   if (T.count(QLatin1Char('{')) != T.count(QLatin1Char('}')))
                                       return QStringLiteral("花括号不配对。");
                                   // Counted as stored: a line break takes two characters.
                                   if (Nuo4MemoTextFromField(T.toStdU16String()).size() > 1000)
                                       return QStringLiteral("歌词太长，最多1000个字符。");
                                   return {};
                               }));
    // Set after TextField so the lyrics get a multi-line editor while keeping the text getter,
    // setter and check.
    Fields.back().Kind = dfkMultiText;
    Fields.push_back(Nuo4BoolField(QStringLiteral("bAutoAlign"), QStringLiteral("自动对齐到主旋律"),
                                   bAutoAlign));
    const QString Titles[] = {QStringLiteral("添加临时声部"), QStringLiteral("修改临时声部"),
                              QStringLiteral("删除临时声部")};
    // EditType is used directly as the index into Titles to pick the caption.
    TNuo4FieldDialog D(AParent, Titles[AInfo.EditType], std::move(Fields));
    D.setObjectName(QStringLiteral("编辑临时声部"));
    TNuo4SymbolEditType Type = AInfo.EditType;
    // The action buttons set Type and Action, which are copied into AInfo only after an accepted
    // close.
    TNuo4BranchDialogAction Action = bdaNone;
    // Remove and the requests on the voice close at once: they do not use the fields.
    QWidget* Row = new QWidget(&D);
    QHBoxLayout* L = new QHBoxLayout(Row);
    L->setContentsMargins(0, 0, 0, 0);
    auto Add = [&](const char* AName, const QString& ACaption, TNuo4BranchDialogAction A) {
        QPushButton* B = Button(Row, AName, ACaption);
        // While adding there is no existing voice to act on, so every button in this row is
        // disabled.
        B->setEnabled(AInfo.EditType != setAdd);
        QObject::connect(B, &QPushButton::clicked, &D, [&D, &Action, &Type, A] {
            Action = A;
            // The remove button carries bdaNone, and only this Type change tells it apart from a
            // plain OK.
            if (A == bdaNone) Type = setRemove;
            D.done(QDialog::Accepted);
        });
        L->addWidget(B);
    };
    Add("btnTransposeUp", QStringLiteral("升高一级"), bdaTransposeUp);
    Add("btnTransposeDown", QStringLiteral("降低一级"), bdaTransposeDown);
    Add("btnAlign", QStringLiteral("对齐到主旋律"), bdaAlign);
    Add("btnWithinSymbol", QStringLiteral("逐个调整…"), bdaWithinSymbol);
    Add("btnRemove", QStringLiteral("删除"), bdaNone);
    D.AddExtraRow(QString(), Row);
    const int Result = D.exec();
    if (Result != QDialog::Accepted) return false;
    AInfo.Action = Action;
    AInfo.EditType = Type;
    // The typed fields are stored only on a plain OK. After an action button or removal,
    // AInfo.Value.Branch is left as it was.
    if (Action == bdaNone && Type != setRemove) {
        Rec.SetABCText_Voice(Voice.toStdU16String());
        // The field's line breaks are converted back to the stored one-line form before they are
        // saved.
        Rec.SetABCText_Lyrics(Nuo4MemoTextFromField(Lyrics.toStdU16String()));
        Rec.bAutoAlign = bAutoAlign;
        AInfo.Value.Branch = Rec;
    }
    return true;
}

bool Nuo4ShowHideLevelDialog(QWidget* AParent, TNuo4SymbolHideLevel& ALevel) {
    // Edited as a copy and written to ALevel only on accept.
    TNuo4SymbolHideLevel Work = ALevel;
    // Each level says what is hidden; the written name (what stays visible) follows it.
    std::vector<TrecNuo4DialogField> F;
    // Each label's bracketed name is the value name of what stays visible, so for example 隐藏音符
    // stores shlNote.
    F.push_back(
        Nuo4ChoiceField(QStringLiteral("HideLevel"), QStringLiteral("隐藏"), Work,
                        {{QStringLiteral("不隐藏 (All)"), shlNone},
                         {QStringLiteral("全部隐藏 (None)"), shlAll},
                         {QStringLiteral("只显示减时线 (UnderlineOnly)"), shlDurationExclude},
                         {QStringLiteral("隐藏数字 (DigitExclude)"), shlDigitOnly},
                         {QStringLiteral("只显示减时线2 (UnderlineOnly2)"), shlDurationExclude2},
                         {QStringLiteral("隐藏数字2 (DigitExclude2)"), shlDigitOnly2},
                         {QStringLiteral("隐藏音符 (Other)"), shlNote},
                         {QStringLiteral("只显示音符 (Note)"), shlOther}}));
    TNuo4FieldDialog D(AParent, QStringLiteral("设置隐藏级别"), std::move(F));
    D.setObjectName(QStringLiteral("HideLevelDialog"));
    if (D.exec() != QDialog::Accepted) return false;
    ALevel = Work;
    return true;
}

}  // namespace nuo4
