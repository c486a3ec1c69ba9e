#include "editor/abc_syn_rich_edit.h"

#include <QFont>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <cassert>
#include <new>

#include "editor/edit_state_check.h"
#include "editor/text_replace.h"
#include "format/abc_scan_reuse.h"
#include "format/score_file.h"
#include "format/score_file_save.h"
#include "render/measure_surface.h"

namespace nuo4 {

namespace {
QString ToQ(std::u16string_view S) {
    return QString::fromUtf16(S.data(), qsizetype(S.size()));
}
std::u16string FromQ(const QString& S) {
    return S.toStdU16String();
}
QColor Rgb(uint32_t C) {
    return QColor((C >> 16) & 0xFF, (C >> 8) & 0xFF, C & 0xFF);
}
}  // namespace

// ---- Highlighter ------------------------------------------------------------------------------

TNuo4ABCSyntaxHighlighter::TNuo4ABCSyntaxHighlighter(QTextDocument* ADocument)
    : QSyntaxHighlighter(static_cast<QObject*>(ADocument)), FDocument(ADocument) {}

void TNuo4ABCSyntaxHighlighter::SetSpans(TrecNuo4SyntaxSpans ASpans, bool bEnabled) {
    const bool bWasOn = FEnabled;
    FSpans = std::move(ASpans);
    FEnabled = bEnabled;
    // Plain, the highlighter leaves the document: it would otherwise go over every line an
    // edit spans to colour nothing. Taken off, it takes the colours off.
    if (bEnabled && !document()) setDocument(FDocument);
    if (bEnabled) rehighlight();
    if (!bEnabled && bWasOn) setDocument(nullptr);
}

void TNuo4ABCSyntaxHighlighter::RehighlightBlocks(TrecNuo4SyntaxSpans ASpans,
                                                  const std::vector<TKoRange>& ABlockRanges) {
    FSpans = std::move(ASpans);
    FEnabled = true;
    for (const TKoRange& R : ABlockRanges)
        for (QTextBlock B = document()->findBlock(R.StartIndex);
             B.isValid() && B.position() < R.StartIndex + R.Length; B = B.next())
            rehighlightBlock(B);
}

void TNuo4ABCSyntaxHighlighter::highlightBlock(const QString& AText) {
    if (!FEnabled || FSuspended) return;
    ++FColouredBlocks;
    QTextCharFormat Default;
    Default.setForeground(Rgb(Nuo4SyntaxDefaultColor));
    setFormat(0, int(AText.size()), Default);
    const int32_t Start = currentBlock().position();
    for (const TrecNuo4SyntaxSpan& S : Nuo4SyntaxSpansIn(FSpans, Start, int32_t(AText.size()))) {
        QTextCharFormat F;
        F.setForeground(Rgb(S.Style.Color));
        if (S.Style.bBold) F.setFontWeight(QFont::Bold);
        if (S.Style.bItalic) F.setFontItalic(true);
        setFormat(S.Start, S.Length, F);
    }
}

// ---- Editor ----------------------------------------------------------------------------------

TKoABCSynRichEdit::TKoABCSynRichEdit(QWidget* AOwner, TABCSynRichEditEventHandler AHandler)
    : QPlainTextEdit(AOwner), FHandler(std::move(AHandler)) {
    QFont F(QStringLiteral("Courier New"), 14);
    F.setStyleHint(QFont::Monospace);
    setFont(F);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setTabChangesFocus(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    FHighlighter = new TNuo4ABCSyntaxHighlighter(document());
    // Typing in the control, its own undo and loading change the text behind our copy.
    connect(document(), &QTextDocument::contentsChanged, this, [this] {
        if (bApplyingOwnEdit) return;
        bTextStale = true;
        bRecolourAll = true;
    });
    connect(this, &QPlainTextEdit::cursorPositionChanged, this,
            &TKoABCSynRichEdit::OnCursorPositionChanged);
    // No paint came after a compile (the score is hidden): the old buffers go after a pause.
    FRetiredTimer.setSingleShot(true);
    FRetiredTimer.setInterval(150);
    connect(&FRetiredTimer, &QTimer::timeout, this, [this] { ScheduleFreeRetired(); });
}

TKoABCSynRichEdit::~TKoABCSynRichEdit() {
    FreeBuffers();
}

void TKoABCSynRichEdit::FreeBuffers() {
    FreeRetiredBuffers();
    FSimpleBuffer.reset();  // it refers to the scanned text
    FABCBuffer.reset();
    ++FBuildSerial;
}

void TKoABCSynRichEdit::RetireBuffers() {
    if (!FSimpleBuffer && !FABCBuffer) return;
    // Builds still waiting mean the keys come faster than the event loop turns (a held key on a
    // long score). All but the newest go now: builds piling up would make the heap grow without
    // bound, and every later build would pay for fresh pages far more than this free costs. The
    // newest stays, since a command that edits twice (a note, then its line break) may still
    // read the build it started from.
    while (FRetired.size() > 1) FreeOneRetiredPart();
    FRetired.push_back({std::move(FABCBuffer), std::move(FSimpleBuffer)});
    FRetiredTimer.start();
}

bool TKoABCSynRichEdit::FreeOneRetiredPart() {
    if (FRetired.empty()) return false;
    TRetiredBuild& R = FRetired.front();
    if (R.Simple)
        R.Simple.reset();
    else
        FRetired.erase(FRetired.begin());  // its scanned text
    return !FRetired.empty();
}

void TKoABCSynRichEdit::FreeRetiredBuffers() {
    while (FreeOneRetiredPart()) {
    }
    FRetiredTimer.stop();
}

void TKoABCSynRichEdit::ScheduleFreeRetired() {
    if (FRetired.empty() || bFreeRetiredPosted) return;
    bFreeRetiredPosted = true;
    // Queued: it runs once the paint (and any key already waiting) has been handled.
    QMetaObject::invokeMethod(
        this,
        [this] {
            bFreeRetiredPosted = false;
            if (FreeOneRetiredPart())
                ScheduleFreeRetired();
            else
                FRetiredTimer.stop();
        },
        Qt::QueuedConnection);
}

void TKoABCSynRichEdit::AfterPaint() {
    ScheduleFreeRetired();
}

void TKoABCSynRichEdit::RaiseEvent(const TrecNuo4ABCSynRichEditEventInfo& AInfo) {
    if (FHandler && FChangeEventsDisabled == 0) FHandler(AInfo);
}

void TKoABCSynRichEdit::OnCursorPositionChanged() {
    TrecNuo4ABCSynRichEditEventInfo I;
    I.aType = asreetSelectionChanged;
    const QTextCursor C = textCursor();
    I.SelectionChanged_Line = C.blockNumber();
    I.SelectionChanged_Column = C.positionInBlock();
    RaiseEvent(I);
}

void TKoABCSynRichEdit::keyPressEvent(QKeyEvent* E) {
    TrecNuo4ABCSynRichEditEventInfo I;
    I.aType = asreetKeyDown;
    I.KeyDown_Key = E->key();
    I.KeyDown_Shift = E->modifiers();
    RaiseEvent(I);
    if (E->key() == Qt::Key_Slash && (E->modifiers() & Qt::ControlModifier) && !FCompiled) {
        ToggleComment();
        return;
    }
    QPlainTextEdit::keyPressEvent(E);
}

bool TKoABCSynRichEdit::LoadFile(const QString& AFileName, QString& AError) {
    std::u16string Text;
    std::string Error;
    if (!ReadScoreFile(AFileName.toStdString(), Text, Error)) {
        AError = QString::fromStdString(Error);
        return false;
    }
    LoadText(Text);
    return true;
}

void TKoABCSynRichEdit::LoadText(std::u16string_view AText) {
    ++FChangeEventsDisabled;
    setPlainText(ToQ(Nuo4TextToLFBreaks(AText)));
    document()->setModified(false);
    --FChangeEventsDisabled;
}

bool TKoABCSynRichEdit::SaveFile(const QString& AFileName, bool bChangeModifed, QString& AError) {
    std::string Error;
    bool bSaved = false;
    try {
        bSaved = SaveScoreFileAtomic(AFileName.toStdString(), GetABCText(), Error);
    } catch (const std::bad_alloc&) {
        // The atomic write leaves the old file whole; the user must hear that this one failed.
        Error = "not enough memory to save '" + AFileName.toStdString() +
                "': the file was not saved and keeps its previous content";
    }
    if (!bSaved) {
        AError = QString::fromStdString(Error);
        return false;
    }
    if (bChangeModifed) document()->setModified(false);
    return true;
}

std::u16string TKoABCSynRichEdit::ReadControlText() const {
    std::u16string T = FromQ(document()->toPlainText());
    for (char16_t& C : T)
        if (C == u'\n') C = u'\r';
    return T;
}

const std::u16string& TKoABCSynRichEdit::GetABCText() const {
    if (bTextStale || !FText) {
        FText = std::make_shared<const std::u16string>(ReadControlText());
        bTextStale = false;
    }
    return *FText;
}

std::shared_ptr<const std::u16string> TKoABCSynRichEdit::GetABCTextShared() const {
    (void)GetABCText();
    return FText;
}

int32_t TKoABCSynRichEdit::GetTextLength() const {
    return int32_t(document()->characterCount()) - 1;
}

TKoRange TKoABCSynRichEdit::GetSelection() const {
    const QTextCursor C = textCursor();
    return TKoRange(C.selectionStart(), C.selectionEnd() - C.selectionStart());
}

void TKoABCSynRichEdit::SetSelection(TKoRange R) {
    if (!R.IsValid()) return;
    QTextCursor C(document());
    const int N = GetTextLength();
    C.setPosition(std::clamp(R.StartIndex, 0, N));
    C.setPosition(std::clamp(R.StartIndex + R.Length, 0, N), QTextCursor::KeepAnchor);
    setTextCursor(C);
}

bool TKoABCSynRichEdit::ReplaceText(const TrecNuo4ABCTextReplaceItem& AItem) {
    TNuo4ABCTextReplaceItems A;
    A.push_back(AItem);
    return ReplaceText(A);
}

bool TKoABCSynRichEdit::ReplaceText(const TNuo4ABCTextReplaceItems& AItems) {
    const TNuo4ABCTextReplaceItems Sorted = Nuo4SortReplaceItems(AItems);
    // An answer that does not fit the text is refused whole: half an edit would corrupt it.
    if (Sorted.empty() || !Nuo4CheckReplaceItems(Sorted, GetTextLength())) return false;
    // The copy changes first, so whoever the control tells of the change reads the new text.
    // Made in one pass from the left: replacing in place would move the rest of a long text
    // once per replacement. At one start the later replacements (in Sorted) stand left.
    const std::u16string& Old = GetABCText();
    std::u16string New;
    New.reserve(Old.size() + 64);
    size_t Pos = 0;
    for (auto It = Sorted.rbegin(); It != Sorted.rend(); ++It) {
        const size_t S = size_t(It->TextRange.StartIndex);
        New.append(Old, Pos, S - std::min(S, Pos));
        New += Nuo4TextAsControlReadsIt(It->NewText);
        Pos = std::max(Pos, S + size_t(It->TextRange.Length));
    }
    New.append(Old, std::min(Pos, Old.size()));
    NoteTouched(Sorted, Old, New);
    FText = std::make_shared<const std::u16string>(std::move(New));
    bApplyingOwnEdit = true;
    FHighlighter->SetSuspended(true);
    // Whoever follows the control's text and caret hears of the replacements once, after
    // them all (the safety copy of the text is made per change).
    const int CaretBefore = textCursor().position();
    ++FChangeEventsDisabled;
    const bool bWasBlocked = blockSignals(true);
    QTextCursor C(document());
    // One undo step: the control's own undo never splits a note from the rewrites that came
    // with it. Coloured, each replacement closes its part of the step, so that the colours
    // are made again for the lines it changed, not for the whole stretch between the first
    // and the last (an inserted note renumbers attachments all over a long score); plain, one
    // block is the cheapest for the control.
    const bool bEach = FHighlighter->Enabled();
    bool bFirst = true;
    for (const TrecNuo4ABCTextReplaceItem& I : Sorted) {
        if (bFirst)
            C.beginEditBlock();
        else if (bEach)
            C.joinPreviousEditBlock();
        bFirst = false;
        C.setPosition(I.TextRange.StartIndex);
        C.setPosition(I.TextRange.StartIndex + I.TextRange.Length, QTextCursor::KeepAnchor);
        C.insertText(ToQ(Nuo4TextToLFBreaks(I.NewText)));
        if (bEach) C.endEditBlock();
    }
    if (!bEach) C.endEditBlock();
    blockSignals(bWasBlocked);
    --FChangeEventsDisabled;
    FHighlighter->SetSuspended(false);
    bApplyingOwnEdit = false;
    emit textChanged();
    if (textCursor().position() != CaretBefore) emit cursorPositionChanged();
    assert(*FText == ReadControlText());
    document()->setModified(true);
    return true;
}

void TKoABCSynRichEdit::ReplaceAllText(std::u16string_view AText) {
    QTextCursor C(document());
    C.beginEditBlock();
    C.select(QTextCursor::Document);
    C.insertText(ToQ(Nuo4TextToLFBreaks(AText)));
    C.endEditBlock();
    document()->setModified(true);
}

void TKoABCSynRichEdit::Compile() {
    // The previous scan gives the new one what the edit left as it was; it is dropped below.
    auto NewABC =
        FABCBuffer ? std::make_unique<TNuo4ABCBuffer>(Nuo4ScanAfterEdit(GetABCText(), *FABCBuffer))
                   : std::make_unique<TNuo4ABCBuffer>(GetABCText());
    std::unique_ptr<TNuo4SimpleBuffer> NewSimple;
    {
        TNuo4MeasureSurfaceScope Surface;
        NewSimple = std::make_unique<TNuo4SimpleBuffer>(NewABC.get(), [this](TNuo4SimpleBuffer*) {
            TrecNuo4ABCSynRichEditEventInfo I;
            I.aType = asreetSimpleBufferRequestHMIDocOptions;
            if (FHandler) FHandler(I);
        });
    }
    RetireBuffers();
    FSimpleBuffer = std::move(NewSimple);
    FABCBuffer = std::move(NewABC);
    ++FBuildSerial;
}

void TKoABCSynRichEdit::SetCompiled(bool AValue) {
    const bool bModified = IsModified();
    const int HScroll = horizontalScrollBar()->value(), VScroll = verticalScrollBar()->value();
    setUpdatesEnabled(false);
    ++FChangeEventsDisabled;
    TrecNuo4SimpleBufferInternalStatus Status;
    if (FSimpleBuffer) Status = FSimpleBuffer->InternalStatus;
    Compile();
    if (AValue && FHighlighter->Enabled() && !bRecolourAll)
        RecolourTouched();
    else if (AValue)
        FHighlighter->SetSpans(Nuo4CollectSyntaxSpans(*FABCBuffer), true);
    else if (FHighlighter->Enabled())
        FHighlighter->SetSpans(TrecNuo4SyntaxSpans(), false);
    FTouched.clear();
    bRecolourAll = false;
    setReadOnly(AValue);
    FCompiled = AValue;
    // Caret, selection and highlight survive the re-processing, checked against the new buffer.
    FSimpleBuffer->InternalStatus = Status;
    Nuo4CheckInternalStatus(*FSimpleBuffer);
    horizontalScrollBar()->setValue(HScroll);
    verticalScrollBar()->setValue(VScroll);
    --FChangeEventsDisabled;
    setUpdatesEnabled(true);
    SetModified(bModified);
    if (AValue) {
        TrecNuo4ABCSynRichEditEventInfo I;
        I.aType = asreetSyntaxHighlightFinished;
        RaiseEvent(I);
    }
}

namespace {

// Whether a line's text can change the colours of other lines: a section header (the section
// decides the colours below it) or a comment mark (a block comment colours the lines it spans).
bool ColoursOtherLines(std::u16string_view AText, int32_t AFrom, int32_t ATo) {
    const int32_t N = int32_t(AText.size());
    AFrom = std::clamp(AFrom, 0, N);
    ATo = std::clamp(ATo, AFrom, N);
    while (AFrom > 0 && AText[size_t(AFrom - 1)] != u'\r') --AFrom;
    while (ATo < N && AText[size_t(ATo)] != u'\r') ++ATo;
    const std::u16string_view L = AText.substr(size_t(AFrom), size_t(ATo - AFrom));
    if (L.find(u"//") != L.npos || L.find(u"/*") != L.npos || L.find(u"*/") != L.npos) return true;
    // A header is "." and a letter at the start of any of the lines, after blanks.
    bool bLineStart = true;
    for (size_t I = 0; I < L.size(); ++I) {
        const char16_t C = L[I];
        if (C == u'\r') {
            bLineStart = true;
        } else if (bLineStart && C != u' ' && C != u'\t') {
            const char16_t Next = I + 1 < L.size() ? L[I + 1] : u' ';
            if (C == u'.' && ((Next >= u'a' && Next <= u'z') || (Next >= u'A' && Next <= u'Z')))
                return true;
            bLineStart = false;
        }
    }
    return false;
}

}  // namespace

void TKoABCSynRichEdit::NoteTouched(const TNuo4ABCTextReplaceItems& ASorted,
                                    std::u16string_view AOld, std::u16string_view ANew) {
    if (bRecolourAll || !FHighlighter->Enabled()) return;
    // The replacements at one start as one: old [Start, OldEnd), new [Start + Delta, NewEnd).
    struct TGroup {
        int32_t Start, OldEnd, NewStart, NewEnd;
    };
    std::vector<TGroup> G;
    int32_t Delta = 0;
    for (auto It = ASorted.rbegin(); It != ASorted.rend(); ++It) {
        const int32_t S = It->TextRange.StartIndex, E = S + It->TextRange.Length;
        const int32_t Len = int32_t(Nuo4TextAsControlReadsIt(It->NewText).size());
        if (G.empty() || G.back().Start != S) G.push_back({S, S, S + Delta, S + Delta});
        TGroup& X = G.back();
        X.OldEnd = std::max(X.OldEnd, E);
        X.NewEnd += Len;
        Delta += Len - It->TextRange.Length;
    }
    // The ranges noted before, moved past these replacements.
    auto Map = [&](int32_t P) {
        auto It = std::upper_bound(G.begin(), G.end(), P,
                                   [](int32_t V, const TGroup& X) { return V < X.Start; });
        if (It == G.begin()) return P;
        const TGroup& X = *(It - 1);
        return P >= X.OldEnd ? P + X.NewEnd - X.OldEnd : X.NewEnd;
    };
    std::vector<TKoRange> T;
    T.reserve(FTouched.size() + G.size());
    for (const TKoRange& R : FTouched) {
        const int32_t S = Map(R.StartIndex);
        T.push_back(TKoRange(S, std::max(0, Map(R.StartIndex + R.Length) - S)));
    }
    for (const TGroup& X : G) {
        if (ColoursOtherLines(AOld, X.Start, X.OldEnd) ||
            ColoursOtherLines(ANew, X.NewStart, X.NewEnd)) {
            bRecolourAll = true;
            FTouched.clear();
            return;
        }
        // One past the end: a line break taken away joins the next line to this one.
        T.push_back(TKoRange(X.NewStart, X.NewEnd - X.NewStart + 1));
    }
    std::sort(T.begin(), T.end(),
              [](const TKoRange& A, const TKoRange& B) { return A.StartIndex < B.StartIndex; });
    FTouched.clear();
    for (const TKoRange& R : T) {
        if (!FTouched.empty() &&
            R.StartIndex <= FTouched.back().StartIndex + FTouched.back().Length) {
            TKoRange& B = FTouched.back();
            B.Length = std::max(B.StartIndex + B.Length, R.StartIndex + R.Length) - B.StartIndex;
        } else {
            FTouched.push_back(R);
        }
    }
}

void TKoABCSynRichEdit::RecolourTouched() {
    // Whole lines: the blocks the touched ranges reach.
    QTextDocument* D = document();
    std::vector<TKoRange> Blocks;
    for (const TKoRange& R : FTouched) {
        QTextBlock A = D->findBlock(R.StartIndex), Z = D->findBlock(R.StartIndex + R.Length);
        if (!A.isValid()) A = D->lastBlock();
        if (!Z.isValid()) Z = D->lastBlock();
        const int32_t S = A.position(), E = Z.position() + Z.length();
        if (!Blocks.empty() && S <= Blocks.back().StartIndex + Blocks.back().Length)
            Blocks.back().Length = std::max(Blocks.back().StartIndex + Blocks.back().Length, E) -
                                   Blocks.back().StartIndex;
        else
            Blocks.push_back(TKoRange(S, E - S));
    }
    TrecNuo4SyntaxSpans Spans;
    for (const TKoRange& R : Blocks) {
        TrecNuo4SyntaxSpans P = Nuo4CollectSyntaxSpansIn(*FABCBuffer, R.StartIndex, R.Length);
        Spans.Tokens.insert(Spans.Tokens.end(), P.Tokens.begin(), P.Tokens.end());
        // A block comment over several ranges comes once.
        for (const TrecNuo4SyntaxSpan& C : P.Comments)
            if (Spans.Comments.empty() || Spans.Comments.back().Start != C.Start ||
                Spans.Comments.back().Length != C.Length)
                Spans.Comments.push_back(C);
    }
    FHighlighter->RehighlightBlocks(std::move(Spans), Blocks);
}

void TKoABCSynRichEdit::ToggleComment() {
    const TKoRange S = GetSelection();
    ReplaceText(Nuo4ToggleLineComments(GetABCText(), S.StartIndex, S.StartIndex + S.Length));
}

void TKoABCSynRichEdit::RemoveContinueBlankLines() {
    const TNuo4ABCTextReplaceItems Items = Nuo4RemoveContinueBlankLines(GetABCText());
    if (!Items.empty()) ReplaceText(Items);
}

bool TKoABCSynRichEdit::IsModified() const {
    return document()->isModified();
}
void TKoABCSynRichEdit::SetModified(bool AValue) {
    document()->setModified(AValue);
}

}  // namespace nuo4
