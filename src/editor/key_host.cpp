/*
 * Runs the edit commands without a window, with the score text as the one source of truth. Each
 * Rebuild scans that text into an ABC buffer, lays out a simple buffer over it, and carries the
 * caret and highlight status across. Edits replace the text and Redraw rebuilds. Undo snapshots
 * hold the text with selection and highlight, and the ring restores them through its callback into
 * Restore. Dialogs, messages and audition are recorded in public lists or answered by the optional
 * callbacks. Nuo4ParseKeyName turns the typing notation into physical keys for Type.
 */
#include "editor/key_host.h"

#include <QKeySequence>

#include "edit/edit_apply.h"
#include "edit/edit_key_drum.h"
#include "editor/edit_state_check.h"
#include "layout/simple_buffer.h"
#include "render/measure_surface.h"

namespace nuo4 {

TNuo4HeadlessEditorHost::TNuo4HeadlessEditorHost(std::u16string AText) : FText(std::move(AText)) {
    // Rebuild must run before the undo ring is made, because the first snapshot reads the buffer's
    // status.
    Rebuild();
    FUndo = std::make_unique<TNuo4UndoRedoBuffer>(
        30, [this](TNuo4UndoRedoBuffer*, const TrecNuo4UndoRedoItem* I) { Restore(I); });
    // The ring starts empty, and the opening text becomes its first item.
    FUndo->Clear();
    PutUndoSnapshot();
}

TNuo4HeadlessEditorHost::~TNuo4HeadlessEditorHost() {
    FBuffer.reset();  // it refers to the scanned text
}

void TNuo4HeadlessEditorHost::Rebuild() {
    TrecNuo4SimpleBufferInternalStatus Status;
    // The status is copied out before the old buffer goes, so the new buffer keeps the caret,
    // selection and highlight.
    if (FBuffer) Status = FBuffer->InternalStatus;
    // The simple buffer is freed before the ABC buffer it was built from is replaced.
    FBuffer.reset();
    FABCBuffer = std::make_unique<TNuo4ABCBuffer>(FText);
    // FText takes the ABC buffer's own form of the text, so later replacements apply to what was
    // scanned.
    FText = FABCBuffer->ABCText();
    {
        // The measure surface exists only while the layout is built.
        TNuo4MeasureSurfaceScope Surface;
        FBuffer = std::make_unique<TNuo4SimpleBuffer>(FABCBuffer.get());
    }
    FBuffer->InternalStatus = Status;
    // The carried status is checked against the new buffer, whose symbols may differ from the old
    // one's.
    Nuo4CheckInternalStatus(*FBuffer);
    ++FRebuilds;
}

bool TNuo4HeadlessEditorHost::ReplaceText(const TNuo4ABCTextReplaceItems& AItems) {
    // Only the text changes here. The buffers follow at the next Redraw, which always rebuilds and
    // ignores the scroll flag.
    return ApplyTextReplaceItems(FText, AItems);
}

void TNuo4HeadlessEditorHost::Redraw(bool) {
    Rebuild();
}

void TNuo4HeadlessEditorHost::PutUndoSnapshot() {
    TrecNuo4UndoRedoItem I;
    I.Initialize(FText, FBuffer->InternalStatus.Selection, FBuffer->InternalStatus.Highlight);
    FUndo->PutItem(I);
}

void TNuo4HeadlessEditorHost::Restore(const TrecNuo4UndoRedoItem* AItem) {
    if (!AItem) return;
    FText = AItem->ABCText;
    Rebuild();
    // Only the current mode's part of the snapshot is applied: the selection in standard mode, the
    // highlight in extend mode. Other modes keep the status Rebuild carried over.
    if (Mode == emStandard) FBuffer->InternalStatus.Selection = AItem->Selection;
    if (Mode == emExtend) FBuffer->InternalStatus.Highlight = AItem->Highlight;
    Nuo4CheckInternalStatus(*FBuffer);
}

bool TNuo4HeadlessEditorHost::AskOkCancel(const QString& AText) {
    Questions << AText;
    // Every question is recorded. Without a callback, the answer is OK.
    return Answer ? Answer(AText) : true;
}

int32_t TNuo4HeadlessEditorHost::ChooseFromPopupMenu(const QStringList& AItems,
                                                     int32_t ADefaultItem) {
    // Without a chooser the menu returns -1.
    return Chooser ? Chooser(AItems, ADefaultItem) : -1;
}

bool TNuo4HeadlessEditorHost::AskText(const QString&, const QString& ALabel, QString& AText, bool) {
    TextQuestions << ALabel;
    if (TextInput) return TextInput(ALabel, AText);
    // Without a callback the proposal stands, and the question succeeds only if the proposal is
    // not empty.
    return !AText.isEmpty();
}

void TNuo4HeadlessEditorHost::PutScoreClipboard(QMimeData* AData) {
    // Takes ownership of the data and frees the previous clipboard.
    FClipboard.reset(AData);
}

void TNuo4HeadlessEditorHost::AuditionCaretNote() {
    // -1 when there is no buffer.
    AuditionBasicNote(FBuffer ? FBuffer->InternalStatus.Selection.GetCaretLeftPos() : -1);
}

void TNuo4HeadlessEditorHost::AuditionBasicNote(int32_t ABasicIndex) {
    ++AuditionCount;
    AuditionLog << QStringLiteral("on %1").arg(ABasicIndex);
}

bool TNuo4HeadlessEditorHost::RunWindowCommand(const TrecNuo4KeyCommand& C) {
    auto SetMode = [&](TNuo4EditMode M) {
        // The status is converted before Mode changes, because the conversion needs the old mode.
        Nuo4ChangeEditModeStatus(*FBuffer, Mode, M, 0);
        Mode = M;
        return true;
    };
    switch (C.Command) {
        case ecUndo:
            return FUndo->Undo();
        case ecRedo:
            return FUndo->Redo();
        case ecToggleMode:
            return SetMode(Mode == emStandard ? emExtend : emStandard);
        case ecCycleMode:
            // Shift+F1 wraps around: the last mode goes back to mode 0.
            return SetMode(TNuo4EditMode((Mode + 1) % Nuo4EditModeCount));
        case ecSetMode:
            return SetMode(TNuo4EditMode(C.Param));
        case ecSilenceAudition:
            return true;
        case ecKeyChange: {
            // Without the window's dialog the new key is asked as words ("1=D").
            QString T = QStringLiteral("1=C");
            if (!AskText(QStringLiteral("转调"), QStringLiteral("新的调号（如 1=D）："), T, false))
                return false;
            T = T.trimmed();
            // Both "1=D" and "D" are accepted. The remainder is compared with every key name, the
            // last match wins, and NewKey stays -1 when none matches.
            if (T.startsWith(QStringLiteral("1="))) T = T.mid(2);
            TrecNuo4FormInfo_AddKeyChange Info;
            Info.NewKey = -1;
            for (int32_t K = 0; K < Nuo4Key17Count; ++K)
                if (QString::fromStdU16String(Key17_Name(K)) == T) Info.NewKey = K;
            TNuo4ABCTextReplaceItems Items;
            if (Info.NewKey < 0 || !CanAddKeyChange(*FBuffer, C.Param, Info, Items)) {
                Messages << QStringLiteral("调号有误：") + T;
                return false;
            }
            return Nuo4ApplyEdit(*this, Items, nullptr, nullptr, false);
        }
        default:
            // Tabs, zoom, saving and tool windows belong to a window.
            Messages << QStringLiteral("%1: 没有窗口").arg(QString::fromUtf8(EnumName(C.Command)));
            return false;
    }
}

void TNuo4HeadlessEditorHost::Type(const TrecNuo4PhysicalKey& AKey) {
    // Key down, then key up, so a note key typed in standard mode logs "on N" followed by "off".
    Nuo4DispatchKeyDown(*this, AKey, false);
    Nuo4DispatchKeyUp(*this, AKey);
}

bool Nuo4ParseKeyName(const QString& AName, TrecNuo4PhysicalKey& AKey, QString& AError) {
    QString Rest = AName;
    Qt::KeyboardModifiers Mods;
    bool bKeypad = false;
    for (;;) {
        // The search starts at index 1, so a leading "+" is a key rather than a separator:
        // "Ctrl++" gives Ctrl and "+".
        const int Plus = Rest.indexOf(QLatin1Char('+'), 1);
        if (Plus < 0) break;
        const QString M = Rest.left(Plus).toLower();
        if (M == QLatin1String("ctrl"))
            Mods |= Qt::ControlModifier;
        else if (M == QLatin1String("shift"))
            Mods |= Qt::ShiftModifier;
        else if (M == QLatin1String("alt"))
            Mods |= Qt::AltModifier;
        else
            break;
        Rest = Rest.mid(Plus + 1);
    }
    // "KP" needs something after it, so "KP" alone is read as a name.
    if (Rest.size() > 2 && Rest.startsWith(QLatin1String("KP"))) {
        bKeypad = true;
        Rest = Rest.mid(2);
    }
    int Key = Qt::Key_unknown;
    if (Rest.size() == 1) {
        const QChar C = Rest[0];
        // Only printable ASCII counts as a key character.
        if (C.unicode() < 0x20 || C.unicode() > 0x7E) {
            AError = QStringLiteral("'%1' is not a key").arg(AName);
            return false;
        }
        Key = C.toUpper().unicode();
        // A shifted character is its key with Shift.
        const TrecNuo4PhysicalKey P = Nuo4PhysicalKeyOf(Key, Qt::NoModifier, 0);
        // A character whose physical key differs gets Shift: "(" maps to Key_9, so it becomes
        // Shift+9. Lower-case letters also differ but stay plain keys. On the keypad no Shift is
        // added, so "KP+" stays plus.
        if (!bKeypad && P.Key != Key && !(C >= QLatin1Char('a') && C <= QLatin1Char('z')))
            Mods |= Qt::ShiftModifier;
    } else {
        // These spellings are turned into the short names Qt's portable text uses before parsing.
        static const std::pair<const char*, const char*> Aliases[] = {
            {"pgdn", "PgDown"}, {"delete", "Del"}, {"insert", "Ins"}, {"escape", "Esc"}};
        for (const auto& [From, To] : Aliases)
            if (Rest.toLower() == QLatin1String(From)) Rest = QString::fromLatin1(To);
        const QKeySequence S = QKeySequence::fromString(Rest, QKeySequence::PortableText);
        if (S.count() == 1) Key = S[0].key();
        // Qt reads an unknown word as a key too; only its own spelling of a named key counts.
        if (Key == Qt::Key_unknown || Rest.size() < 2 ||
            QKeySequence(Key)
                    .toString(QKeySequence::PortableText)
                    .compare(Rest, Qt::CaseInsensitive) != 0) {
            AError = QStringLiteral("'%1' is not a key").arg(AName);
            return false;
        }
    }
    // The key passes through the same normalization as a real event, with no scan code, so the US
    // map decides.
    AKey = Nuo4PhysicalKeyOf(Key, Mods | (bKeypad ? Qt::KeypadModifier : Qt::NoModifier), 0);
    return true;
}

}  // namespace nuo4
