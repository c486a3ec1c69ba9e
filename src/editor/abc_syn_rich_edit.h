#pragma once
// The score text editor: a plain-text control holding the score text, and the owner of the two
// buffers built from it (the scanned text and the document buffer). Every edit made in the score
// view reaches the text here; every re-processing ("compile") starts here. Highlighted
// ("compiled") text is read-only.

#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>

#include "editor/syntax_tokens.h"
#include "format/abc_buffer.h"
#include "layout/simple_buffer.h"

namespace nuo4 {

enum TNuo4ABCSynRichEditEventType : uint8_t {
    asreetSyntaxHighlightFinished,
    asreetKeyDown,
    asreetSelectionChanged,
    asreetSimpleBufferRequestHMIDocOptions,
};

struct TrecNuo4ABCSynRichEditEventInfo {
    TNuo4ABCSynRichEditEventType aType = asreetSelectionChanged;
    int KeyDown_Key = 0;
    Qt::KeyboardModifiers KeyDown_Shift;
    int SelectionChanged_Line = 0;    // from 0
    int SelectionChanged_Column = 0;  // from 0
};

class TNuo4ABCSyntaxHighlighter : public QSyntaxHighlighter {
  public:
    explicit TNuo4ABCSyntaxHighlighter(QTextDocument* ADocument);
    // Empty spans and bEnabled false: every block loses its colours.
    void SetSpans(TrecNuo4SyntaxSpans ASpans, bool bEnabled);
    bool Enabled() const { return FEnabled; }
    // Colours the blocks of ABlockRanges (whole blocks, ascending, apart) again from the spans
    // of those ranges; the other blocks keep theirs.
    void RehighlightBlocks(TrecNuo4SyntaxSpans ASpans, const std::vector<TKoRange>& ABlockRanges);
    // While suspended, blocks the text control changes are left plain: their colours come
    // once the text is scanned again.
    void SetSuspended(bool AValue) { FSuspended = AValue; }
    // How many times a line was coloured (what an edit costs the colours).
    int64_t ColouredBlockCount() const { return FColouredBlocks; }

  protected:
    void highlightBlock(const QString& AText) override;

  private:
    QTextDocument* FDocument;
    TrecNuo4SyntaxSpans FSpans;
    bool FEnabled = false;
    bool FSuspended = false;
    int64_t FColouredBlocks = 0;
};

class TKoABCSynRichEdit : public QPlainTextEdit {
  public:
    using TABCSynRichEditEventHandler = std::function<void(const TrecNuo4ABCSynRichEditEventInfo&)>;

    TKoABCSynRichEdit(QWidget* AOwner, TABCSynRichEditEventHandler AHandler);
    ~TKoABCSynRichEdit() override;

    // Reads a score file; false with a message (the text untouched) when it cannot be read or
    // decoded. A missing file is not read here: the caller decides about a new document.
    bool LoadFile(const QString& AFileName, QString& AError);
    // Puts a text in as loaded: undo history and modified flag cleared.
    void LoadText(std::u16string_view AText);
    // UTF-16 LE with byte-order mark and CR LF breaks, written atomically.
    bool SaveFile(const QString& AFileName, bool bChangeModifed, QString& AError);

    // The text with CR line breaks: the positions of the scanned text. A copy kept beside the
    // control: the edits made here update it, any other change of the control marks it for
    // reading again. The reference lasts until the next change of the text.
    const std::u16string& GetABCText() const;
    // The same text as a shared, never changed copy: kept by the undo ring and the crash report
    // at no cost (an edit makes a new text).
    std::shared_ptr<const std::u16string> GetABCTextShared() const;
    int32_t GetTextLength() const;
    TKoRange GetSelection() const;
    void SetSelection(TKoRange ASelection);

    // Applies the replacements in one undo step of the control and sets the modified flag;
    // false (nothing changed) when they reach outside the text or overlap.
    bool ReplaceText(const TNuo4ABCTextReplaceItems& AItems);
    bool ReplaceText(const TrecNuo4ABCTextReplaceItem& AItem);
    // The whole text replaced in one undo step of the control (undo snapshots); modified set.
    void ReplaceAllText(std::u16string_view AText);

    // Re-scans the text and rebuilds the document buffer; the modified flag is kept.
    void Compile();
    // Compiles, carrying the document buffer's internal status across; highlighted and
    // read-only when AValue.
    void SetCompiled(bool AValue);
    bool GetCompiled() const { return FCompiled; }

    void ToggleComment();
    void RemoveContinueBlankLines();

    bool IsModified() const;
    void SetModified(bool AValue);

    TNuo4ABCBuffer* ABCBuffer() const { return FABCBuffer.get(); }
    TNuo4SimpleBuffer* SimpleBuffer() const { return FSimpleBuffer.get(); }
    // Counts the builds made and dropped: a command that let the event loop turn (a menu, a
    // question) compares it to tell whether the build it read is still the one shown.
    uint64_t BuildSerial() const { return FBuildSerial; }
    // Frees both buffers (before the music font goes), the replaced ones too.
    void FreeBuffers();

    // A compile replaces the buffers; the old ones, whose freeing costs about a tenth of a long
    // score's keystroke, wait here and are freed from the event loop once the new build has
    // been painted (AfterPaint), one buffer per turn of the loop so that a key coming in waits
    // little, or after a short pause when no paint comes. Nothing outside the buffers keeps
    // pointers into them: the caret, selection and highlight are indexes copied across.
    void AfterPaint();
    // Frees the replaced buffers now.
    void FreeRetiredBuffers();
    int32_t RetiredBufferCount() const { return int32_t(FRetired.size()); }
    int64_t ColouredBlockCount() const { return FHighlighter->ColouredBlockCount(); }

  protected:
    void keyPressEvent(QKeyEvent* AEvent) override;

  private:
    struct TRetiredBuild {
        // Declared so: the document buffer, which refers to the scanned text, goes first.
        std::unique_ptr<TNuo4ABCBuffer> ABC;
        std::unique_ptr<TNuo4SimpleBuffer> Simple;
    };
    void RetireBuffers();
    // Frees the oldest part waiting; true when more is left.
    bool FreeOneRetiredPart();
    void ScheduleFreeRetired();

    void RaiseEvent(const TrecNuo4ABCSynRichEditEventInfo& AInfo);
    void OnCursorPositionChanged();
    std::u16string ReadControlText() const;
    // Notes what own replacements (sorted by ReplaceText, the text before them in AOld, after
    // them in ANew) touched, for the colours of the next compiled state.
    void NoteTouched(const TNuo4ABCTextReplaceItems& ASorted, std::u16string_view AOld,
                     std::u16string_view ANew);
    // Colours again only the lines touched since the last colouring.
    void RecolourTouched();

    TABCSynRichEditEventHandler FHandler;
    TNuo4ABCSyntaxHighlighter* FHighlighter;
    std::unique_ptr<TNuo4ABCBuffer> FABCBuffer;
    std::unique_ptr<TNuo4SimpleBuffer> FSimpleBuffer;
    uint64_t FBuildSerial = 0;
    bool FCompiled = false;
    int FChangeEventsDisabled = 0;
    mutable std::shared_ptr<const std::u16string> FText;
    mutable bool bTextStale = true;
    bool bApplyingOwnEdit = false;
    // The text ranges (current positions, ascending, apart) own edits changed since the colours
    // were last made; bRecolourAll when another change came (typing, undo, loading) or an edit
    // touched what colours other lines (a section header, a comment mark).
    std::vector<TKoRange> FTouched;
    bool bRecolourAll = true;
    std::vector<TRetiredBuild> FRetired;
    QTimer FRetiredTimer;
    bool bFreeRetiredPosted = false;
};

}  // namespace nuo4
