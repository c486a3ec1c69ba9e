#pragma once
// The clipboards on the system clipboard: the stream of a clipboard (its kind first) under the
// MIME type application/x-nuo4-clip, which every running copy of the editor reads, and its text
// as text/plain for any other program. When another program replaced the clipboard, a paste
// takes its plain text if that text reads as what the clipboard holds (voice symbols, or lines
// of attachments items); otherwise it refuses with a message.

#include <QString>

#include "format/clipboard_data.h"

class QMimeData;

namespace nuo4 {

extern const char* const Nuo4ClipboardMimeType;  // "application/x-nuo4-clip"

// ---- On the application's clipboard (needs a QGuiApplication) --------------------------------

void Nuo4Clipboard_PutStandard(const TrecNuo4ClipBoardData_StandardMode& AClip);
// False with AWhyNot (a message for the user) when the clipboard holds nothing to paste.
bool Nuo4Clipboard_GetStandard(TrecNuo4ClipBoardData_StandardMode& AClip, QString& AWhyNot);
void Nuo4Clipboard_PutAttachments(
    const TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol& AClip);
bool Nuo4Clipboard_GetAttachments(
    TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol& AClip, QString& AWhyNot);

// ---- The same on mime data (what the functions above put and read) ---------------------------

// New mime data for the clipboard: the framed stream and the plain text.
QMimeData* Nuo4Clipboard_MakeMimeData(const TrecNuo4ClipBoardData_StandardMode& AClip);
QMimeData* Nuo4Clipboard_MakeMimeData(
    const TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol& AClip);
bool Nuo4Clipboard_ReadMimeData(const QMimeData* AData, TrecNuo4ClipBoardData_StandardMode& AClip,
                                QString& AWhyNot);
bool Nuo4Clipboard_ReadMimeData(
    const QMimeData* AData, TrecNuo4ClipBoardData_ExendMode_AttachmentsOfSingleBasicSymbol& AClip,
    QString& AWhyNot);

// Plain text as a standard clipboard: every character outside white space and comments must be
// read as a voice symbol; the count is that of the symbols laid out from it.
bool Nuo4Clipboard_StandardFromVoiceText(const QString& AText,
                                         TrecNuo4ClipBoardData_StandardMode& AClip,
                                         QString& AWhyNot);

}  // namespace nuo4
