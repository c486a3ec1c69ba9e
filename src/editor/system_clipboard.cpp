/*
 * Puts the editor's two clipboard kinds on the Qt clipboard and reads them back. Writing frames a
 * stream tagged with its kind through ClipBoard_FrameStream, stores it under the private MIME type
 * and adds a plain-text rendering for other programs. Reading looks for the private type first.
 * When it is present, it must unframe as the wanted kind, or the paste is refused with a message.
 * Only when the type is absent is plain text parsed: as voice symbols through a scratch
 * TNuo4ABCBuffer and TNuo4SimpleBuffer, or as one attachments item per line. A standard stream is
 * checked once more by deriving its count and note flags again from its own text.
 */
#include "editor/system_clipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <vector>

#include "format/abc_buffer.h"
#include "layout/simple_buffer.h"
#include "render/measure_surface.h"

namespace nuo4 {

// The one definition behind the header's extern; both writing and reading go through MimeType, so
// the two always agree.
const char* const Nuo4ClipboardMimeType = "application/x-nuo4-clip";

namespace {

QString MimeType() {
    return QString::fromLatin1(Nuo4ClipboardMimeType);
}

// Other programs expect their own line breaks in plain text.
QString PlainText(TText AText) {
    // The text is copied into a QString, then every CR becomes LF: the editor's texts break lines
    // with a single CR, which most other programs do not treat as a line break.
    QString S = QString::fromStdU16String(std::u16string(AText));
    S.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return S;
}

QMimeData* MakeMimeData(TNuo4ClipBoardKind AKind, const TNuo4ClipBoardStream& ABody,
                        const QString& APlainText) {
    // The framed stream carries the kind in front of the body, so a reader can refuse a stream of
    // the other kind before reading its body.
    const TNuo4ClipBoardStream S = ClipBoard_FrameStream(AKind, ABody);
    // Returned as a raw new object; whoever receives it owns it until it is handed to
    // QClipboard::setMimeData.
    auto* M = new QMimeData;
    M->setData(MimeType(),
               QByteArray(reinterpret_cast<const char*>(S.data()), qsizetype(S.size())));
    M->setText(APlainText);
    return M;
}

// The body of our own stream of that kind; AbFound tells whether the data holds our type at
// all (a damaged or other-kind stream of our type is refused, not read as plain text).
bool OwnBody(const QMimeData* AData, TNuo4ClipBoardKind AKind, TNuo4ClipBoardStream& ABody,
             bool& AbFound, QString& AWhyNot) {
    // A null AData counts as not found, so the callers fall through to their own null check and
    // message.
    AbFound = AData && AData->hasFormat(MimeType());
    if (!AbFound) return false;
    const QByteArray Bytes = AData->data(MimeType());
    const TNuo4ClipBoardStream S(Bytes.begin(), Bytes.end());
    TNuo4ClipBoardKind Kind;
    // AbFound stays true on this path, so the caller refuses the paste instead of falling back to
    // the plain text that came with the stream.
    if (!ClipBoard_UnframeStream(S, Kind, ABody)) {
        AWhyNot = QStringLiteral("剪贴板中的数据已损坏。");
        return false;
    }
    // The message names the mode the user should copy in, chosen by the kind the caller wanted
    // rather than by the kind found.
    if (Kind != AKind) {
        AWhyNot = AKind == cbkStandardMode
                      ? QStringLiteral("剪贴板中的内容不是音符，请在标准模式下复制。")
                      : QStringLiteral("剪贴板中的内容不是附加符号，请在扩展模式下复制。");
        return false;
    }
    return true;
}

// Characters of the voice section that no symbol read, and whether every line after the
// section's header belongs to the voice (a line such as ".Words" would start another section).
bool VoiceReadsWhole(const TNuo4ABCBuffer& ABC) {
    const auto& V = ABC.Section_Voice;
    if (!V.ABCTextRange_Line.IsValid() || V.ABCTextRange_Line.StartIndex != 0 ||
        V.ABCTextRange_Line.EndIndex() < ABC.GetABCLinesCount() - 1)
        return false;
    const std::u16string& T = ABC.ABCText();
    // One flag per character, set for each character inside some symbol's text range; the loop
    // clips ranges to the text, so a negative or overlong range marks nothing outside it.
    std::vector<bool> Read(T.size(), false);
    for (const auto& S : V.Buffer) {
        const TKoRange R = S->Header.ABCTextRange;
        for (int32_t P = R.StartIndex;
             P >= 0 && P < R.StartIndex + R.Length && P < int32_t(T.size()); ++P)
            Read[size_t(P)] = true;
    }
    for (int L = 1; L < ABC.GetABCLinesCount(); ++L)
        for (const TKoRange& Piece : ABC.NonCommentRangesArrayArray[size_t(L)])
            for (int32_t P = Piece.StartIndex; Piece.IsNonEmpty() && P <= Piece.EndIndex(); ++P)
                if (!Read[size_t(P)] && T[size_t(P)] != u' ' && T[size_t(P)] != u'\t' &&
                    T[size_t(P)] != u'\r')
                    return false;
    return true;
}

}  // namespace

// The plain text offered to other programs is the voice section's own text, with its line breaks
// turned to LF by PlainText.
QMimeData* Nuo4Clipboard_MakeMimeData(const TrecNuo4ClipBoardData_StandardMode& AClip) {
    TNuo4ClipBoardStream Body;
    AClip.ToMemeoryStream(Body);
    return MakeMimeData(cbkStandardMode, Body, PlainText(AClip.ABCText_VoiceSection));
}

QMimeData* Nuo4Clipboard_MakeMimeData(
    const TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol& AClip) {
    TNuo4ClipBoardStream Body;
    AClip.ToMemeoryStream(Body);
    // Items are joined with CR, the editor's own line break, and PlainText then turns each CR into
    // LF, giving one item per line for other programs.
    std::u16string Lines;
    for (const auto& I : AClip.Items) {
        if (!Lines.empty()) Lines += u'\r';
        Lines += I.ToABCText();
    }
    return MakeMimeData(cbkAttachmentsOfSingleBasicSymbol, Body, PlainText(Lines));
}

bool Nuo4Clipboard_StandardFromVoiceText(const QString& AText,
                                         TrecNuo4ClipBoardData_StandardMode& AClip,
                                         QString& AWhyNot) {
    // Line breaks become single CRs first, so that trimming here and the scan below see the same
    // text.
    std::u16string T = ABC_AdjustLineBreak(AText.toStdU16String());
    while (!T.empty() && (T.back() == u'\r' || T.back() == u' ' || T.back() == u'\t')) T.pop_back();
    size_t First = 0;
    while (First < T.size() && (T[First] == u'\r' || T[First] == u' ' || T[First] == u'\t'))
        ++First;
    T.erase(0, First);
    const QString NotVoice = QStringLiteral("剪贴板中的文字不是乐谱代码的音符，无法粘贴。");
    // Text made only of line breaks and blanks trims to nothing and is reported as an empty
    // clipboard rather than as foreign text.
    if (T.empty()) {
        AWhyNot = QStringLiteral("剪贴板是空的。");
        return false;
    }
    // The trailing CR ends the last pasted line. Without the added header, the scan would type the
    // lines as preamble instead of voice.
    TNuo4ABCBuffer ABC(u".Voice\r" + T + u"\r");
    if (!VoiceReadsWhole(ABC)) {
        AWhyNot = NotVoice;
        return false;
    }
    int32_t Count;
    std::vector<uint8_t> Flags;
    {
        // The layout runs inside a measurement scope that lives only for this block; the count and
        // flags are copied out before the scope and buffer go away.
        TNuo4MeasureSurfaceScope Surface;
        TNuo4SimpleBuffer B(&ABC);
        Count = B.Basic_GetCount();
        // One byte per basic symbol, 1 when the symbol is a note and 0 otherwise, in symbol order.
        for (int32_t I = 0; I < Count; ++I) Flags.push_back(B.Basic_IsNote(I) ? 1 : 0);
    }
    // Text made only of comments passes VoiceReadsWhole, because every character lies in a
    // comment, yet lays out no symbols; it is refused here.
    if (Count <= 0) {
        AWhyNot = NotVoice;
        return false;
    }
    // AClip is touched only on success, so a refused paste leaves the caller's clipboard data as
    // it was.
    AClip.Clear();
    AClip.BasicSymbolCount = Count;
    AClip.ABCText_VoiceSection = std::move(T);
    AClip.NoteFlags = std::move(Flags);
    return true;
}

bool Nuo4Clipboard_ReadMimeData(const QMimeData* AData, TrecNuo4ClipBoardData_StandardMode& AClip,
                                QString& AWhyNot) {
    // Cleared first, so a successful read always returns an empty AWhyNot.
    AWhyNot.clear();
    TNuo4ClipBoardStream Body;
    bool bFound;
    // C is what the stream says and Check is what its text makes. The stream is taken only when
    // both agree on the count and on every note flag.
    if (OwnBody(AData, cbkStandardMode, Body, bFound, AWhyNot)) {
        TrecNuo4ClipBoardData_StandardMode C, Check;
        QString Unused;
        // The count places the attachments and moves those after the caret, the note flags
        // count the lyrics' skip markers: both must be those of the symbols the text makes,
        // whoever offered the stream.
        if (!C.FromMemeoryStream(Body) || C.IsEmpty() ||
            !Nuo4Clipboard_StandardFromVoiceText(QString::fromStdU16String(C.ABCText_VoiceSection),
                                                 Check, Unused) ||
            Check.BasicSymbolCount != C.BasicSymbolCount || Check.NoteFlags != C.NoteFlags) {
            AWhyNot = QStringLiteral("剪贴板中的数据已损坏。");
            return false;
        }
        // Moved only after every check has passed.
        AClip = std::move(C);
        return true;
    }
    // Our type was present but unusable; OwnBody has already set the message.
    if (bFound) return false;
    // Neither our type nor text is present, for example an image copied by another program.
    if (!AData || !AData->hasText()) {
        AWhyNot = QStringLiteral("剪贴板中没有可以粘贴的内容。");
        return false;
    }
    return Nuo4Clipboard_StandardFromVoiceText(AData->text(), AClip, AWhyNot);
}

bool Nuo4Clipboard_ReadMimeData(
    const QMimeData* AData, TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol& AClip,
    QString& AWhyNot) {
    AWhyNot.clear();
    TNuo4ClipBoardStream Body;
    bool bFound;
    // Declared outside both paths, so the stream and the plain-text loop fill the same object.
    TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol C;
    if (OwnBody(AData, cbkAttachmentsOfSingleBasicSymbol, Body, bFound, AWhyNot)) {
        // A stream that decodes to no items is treated like a damaged one.
        if (!C.FromMemeoryStream(Body) || C.IsEmpty()) {
            AWhyNot = QStringLiteral("剪贴板中的数据已损坏。");
            return false;
        }
        AClip = std::move(C);
        return true;
    }
    if (bFound) return false;
    if (!AData || !AData->hasText()) {
        AWhyNot = QStringLiteral("剪贴板中没有可以粘贴的内容。");
        return false;
    }
    // Plain text: each non-blank line an attachments item, as the score's section writes them.
    const std::u16string T = ABC_AdjustLineBreak(AData->text().toStdU16String());
    // The loop runs while A ≤ size, so text ending in CR visits one last empty line, which the
    // blank test skips. For "a\rb", it reads "a", then "b", then stops when A passes the end.
    size_t A = 0;
    while (A <= T.size()) {
        size_t Z = T.find(u'\r', A);
        if (Z == std::u16string::npos) Z = T.size();
        std::u16string Line = T.substr(A, Z - A);
        while (!Line.empty() && (Line.back() == u' ' || Line.back() == u'\t')) Line.pop_back();
        size_t Lead = 0;
        while (Lead < Line.size() && (Line[Lead] == u' ' || Line[Lead] == u'\t')) ++Lead;
        Line.erase(0, Lead);
        if (!Line.empty()) {
            TrecNuo4SectionItem_Attachments It;
            // One unreadable line refuses the whole paste; items read before it are dropped with
            // C.
            if (!ClipBoard_ReadAttachmentsItemText(Line, It)) {
                AWhyNot = QStringLiteral("剪贴板中的文字不是附加符号的代码，无法粘贴。");
                return false;
            }
            C.AddItem(It);
        }
        A = Z + 1;
    }
    // Only blank lines were found.
    if (C.IsEmpty()) {
        AWhyNot = QStringLiteral("剪贴板是空的。");
        return false;
    }
    AClip = std::move(C);
    return true;
}

// The clipboard takes ownership of the new mime data.
void Nuo4Clipboard_PutStandard(const TrecNuo4ClipBoardData_StandardMode& AClip) {
    QGuiApplication::clipboard()->setMimeData(Nuo4Clipboard_MakeMimeData(AClip));
}

// Reads whatever the clipboard holds now, which may be another program's data; the read functions
// above decide between stream and text.
bool Nuo4Clipboard_GetStandard(TrecNuo4ClipBoardData_StandardMode& AClip, QString& AWhyNot) {
    return Nuo4Clipboard_ReadMimeData(QGuiApplication::clipboard()->mimeData(), AClip, AWhyNot);
}

void Nuo4Clipboard_PutAttachments(
    const TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol& AClip) {
    QGuiApplication::clipboard()->setMimeData(Nuo4Clipboard_MakeMimeData(AClip));
}

bool Nuo4Clipboard_GetAttachments(
    TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol& AClip, QString& AWhyNot) {
    return Nuo4Clipboard_ReadMimeData(QGuiApplication::clipboard()->mimeData(), AClip, AWhyNot);
}

}  // namespace nuo4
