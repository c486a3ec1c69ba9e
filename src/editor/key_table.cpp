/*
 * Builds the single key table that maps a physical key, its exact modifiers and the edit mode to
 * an editor command with parameters, and searches it. MakeTable adds rows in order from running
 * state (scope, mode, keypad match, layout, option) that each Add captures. A row's conditions are
 * therefore whatever was last set above it. Nuo4FindKeyRow returns the first matching row, so
 * order decides between rows that could match the same key. The file also names commands for
 * messages and turns pop-up menu indexes into hot keys.
 */
#include "editor/key_table.h"

#include "edit/edit_attach.h"

#include "editor/key_dispatch.h"
#include "layout/buffer_caret.h"

namespace nuo4 {

const char* EnumName(TNuo4EditorCommand AValue) {
    // The names follow the enum's order. A command added to the enum must be added here at the
    // same place, or every name after it shifts.
    static const char* const Names[] = {"ecNone",
                                        "ecInsertNote",
                                        "ecDeleteLeft",
                                        "ecDeleteRight",
                                        "ecMoveCaret",
                                        "ecInsertBarline",
                                        "ecToggleHighlight",
                                        "ecMoveHighlight",
                                        "ecChordPitch",
                                        "ecReturn",
                                        "ecPageBreak",
                                        "ecSelectAll",
                                        "ecToggleDash",
                                        "ecToggleUnderline",
                                        "ecToggleDot",
                                        "ecOctave",
                                        "ecTranspose",
                                        "ecDurationStep",
                                        "ecChordAdd3rd",
                                        "ecChordDeleteHighest",
                                        "ecChordAdjustHighest",
                                        "ecAccompMarker",
                                        "ecMeter",
                                        "ecToggleArc",
                                        "ecToggleArticulation",
                                        "ecDurationMenu",
                                        "ecDVGroupKey",
                                        "ecSpaceKey",
                                        "ecTuplet",
                                        "ecClipboard",
                                        "ecDeleteReturn",
                                        "ecBraceAndAlign",
                                        "ecDeleteHighlight",
                                        "ecEditHighlight",
                                        "ecHighlightArc",
                                        "ecSpecialText",
                                        "ecExtendSymbol",
                                        "ecLyricVerse",
                                        "ecHighlightUpDown",
                                        "ecHighlightEnds",
                                        "ecStepValue",
                                        "ecInlineChange",
                                        "ecVoiceText",
                                        "ecEditVoiceText",
                                        "ecKeyChange",
                                        "ecToggleFangZi",
                                        "ecAddBrace",
                                        "ecBarNumber",
                                        "ecAddMemo",
                                        "ecAddPageTitleBlock",
                                        "ecToggleLineLock",
                                        "ecHighlightDigit",
                                        "ecHighlightDetails",
                                        "ecHighlightOffsetX",
                                        "ecParagraphDialog",
                                        "ecAddSymbolDialog",
                                        "ecSwitchTab",
                                        "ecSilenceAudition",
                                        "ecZoomStep",
                                        "ecSave",
                                        "ecUndo",
                                        "ecRedo",
                                        "ecToggleMode",
                                        "ecCycleMode",
                                        "ecSetMode",
                                        "ecToggleAuxInfo",
                                        "ecJustifyAll",
                                        "ecToggleFloatToolWindow",
                                        "ecKeyAndTempo",
                                        "ecSpeedEntry",
                                        "ecSetupTitle",
                                        "ecDrumConvert",
                                        "ecEditBranch",
                                        "ecWithinSymbolEdit",
                                        "ecPending"};
    // A value past ecPending gets "?".
    return AValue <= ecPending ? Names[AValue] : "?";
}

namespace {

constexpr Qt::KeyboardModifiers None = Qt::NoModifier;
constexpr Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers Alt = Qt::AltModifier;
const Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
const Qt::KeyboardModifiers CtrlAlt = Qt::ControlModifier | Qt::AltModifier;

// The keys of the design are Windows virtual keys; with the unshifted keys of this table they
// are: VK 186 (OEM_1) Key_Semicolon, VK 189 (OEM_MINUS) Key_Minus, VK 191 (OEM_2) Key_Slash,
// VK 192 (OEM_3, left of 1) Key_QuoteLeft, VK 220 (OEM_5) Key_Backslash, VK 124 (F13)
// Key_F13.
std::vector<TrecNuo4KeyTableItem> MakeTable() {
    std::vector<TrecNuo4KeyTableItem> T;
    // Running state copied into each row by Add. The defaults are the score tab, standard mode,
    // either keypad, both layouts and always on.
    TNuo4KeyScope Scope = ksScore;
    TNuo4EditMode Mode = emStandard;
    TNuo4KeypadMatch Pad = kpEither;
    TNuo4KeyLayout Layout = klBoth;
    TNuo4KeyOption Option = koAlways;
    auto Add = [&](Qt::Key K, Qt::KeyboardModifiers M, TNuo4EditorCommand C, int32_t P = 0,
                   int32_t P2 = 0, bool bExtend = false) {
        // P and P2 become the command's two parameters. bExtend is set only for the Shift caret
        // moves below.
        T.push_back({Scope, Mode, K, M, Pad, Layout, Option, {C, P, bExtend, P2, nullptr}});
    };
    // Copy, cut and paste; what they take depends on the mode.
    auto AddClipboard = [&] {
        // Parameter 0 copies, 1 cuts and 2 pastes. Each has a Ctrl letter key and an Insert or
        // Delete key.
        Add(Qt::Key_C, Ctrl, ecClipboard, 0);
        Add(Qt::Key_Insert, Ctrl, ecClipboard, 0);
        Add(Qt::Key_X, Ctrl, ecClipboard, 1);
        Add(Qt::Key_Delete, Shift, ecClipboard, 1);
        Add(Qt::Key_V, Ctrl, ecClipboard, 2);
        Add(Qt::Key_Insert, Shift, ecClipboard, 2);
    };
    // Arrows that nudge the highlighted symbol by small and large steps.
    auto AddNudges = [&](Qt::KeyboardModifiers ASmall, Qt::KeyboardModifiers ALarge) {
        const struct {
            Qt::Key Key;
            int32_t Small, Large;
        } Arrows[] = {{Qt::Key_Up, aticaMoveUp_Small, aticaMoveUp_Large},
                      {Qt::Key_Down, aticaMoveDown_Small, aticaMoveDown_Large},
                      {Qt::Key_Left, aticaMoveLeft_Small, aticaMoveLeft_Large},
                      {Qt::Key_Right, aticaMoveRight_Small, aticaMoveRight_Large}};
        // Each arrow gets one row with ASmall for the small step and one with ALarge for the large
        // step.
        for (const auto& A : Arrows) {
            Add(A.Key, ASmall, ecInlineChange, A.Small);
            Add(A.Key, ALarge, ecInlineChange, A.Large);
        }
    };
    // Alt with the arrows: wider, narrower, taller, lower (Shift: large steps).
    auto AddSizes = [&] {
        const struct {
            Qt::Key Key;
            int32_t Small, Large;
        } Arrows[] = {{Qt::Key_Right, aticaSizeX_Enlarge_Small, aticaSizeX_Enlarge_Large},
                      {Qt::Key_Left, aticaSizeX_Narrow_Small, aticaSizeX_Narrow_Large},
                      {Qt::Key_Up, aticaSizeY_Enlarge_Small, aticaSizeY_Enlarge_Large},
                      {Qt::Key_Down, aticaSizeY_Narrow_Small, aticaSizeY_Narrow_Large}};
        // Alt alone gives the small step, Alt+Shift the large one.
        for (const auto& A : Arrows) {
            Add(A.Key, Alt, ecInlineChange, A.Small);
            Add(A.Key, Alt | Shift, ecInlineChange, A.Large);
        }
    };

    // ---- General keys (score tab, every mode) ------------------------------------------------
    Scope = ksBothTabs;
    // Ctrl+Tab is the only row that also works in a text tab, since Scope goes back to the score
    // tab right after it.
    Add(Qt::Key_Tab, Ctrl, ecSwitchTab);
    Scope = ksScore;
    // The remaining general rows are ksScore, so they match in every mode but not in a text tab.
    Add(Qt::Key_Escape, None, ecSilenceAudition);
    Add(Qt::Key_PageUp, Ctrl, ecZoomStep, 1);
    Add(Qt::Key_PageDown, Ctrl, ecZoomStep, -1);
    Add(Qt::Key_S, Ctrl, ecSave);
    Add(Qt::Key_Z, Ctrl, ecUndo);
    Add(Qt::Key_Z, CtrlShift, ecRedo);
    Add(Qt::Key_F1, None, ecToggleMode);
    Add(Qt::Key_F1, Shift, ecCycleMode);
    // Ctrl+F1, Ctrl+F2 and so on set the mode of that index, one F key per mode.
    for (int M = 0; M < Nuo4EditModeCount; ++M) Add(Qt::Key(Qt::Key_F1 + M), Ctrl, ecSetMode, M);
    Add(Qt::Key_F9, None, ecToggleAuxInfo);
    Add(Qt::Key_F10, None, ecJustifyAll);
    Add(Qt::Key_F11, None, ecSetupTitle);
    Add(Qt::Key_F12, None, ecToggleFloatToolWindow);

    // ---- Standard mode: note keys ------------------------------------------------------------
    Scope = ksMode;
    // From here on, rows hold only in the Mode last set.
    Mode = emStandard;
    // Per layout: the octave of the digit row, the Q row, the A row and the Z row.
    struct {
        TNuo4KeyLayout Layout;
        int Octaves[4];
    } const Layouts[] = {{klThreeOctaves, {0, 1, 0, -1}}, {klFourOctaves, {1, 0, -1, -2}}};
    const char* const Rows[3] = {"QWERTYU", "ASDFGHJ", "ZXCVBNM"};
    for (const auto& L : Layouts) {
        Layout = L.Layout;
        // Each key gets two rows: plain inserts a note, and Ctrl+Shift adds that pitch to the
        // chord.
        for (TNuo4EditorCommand C : {ecInsertNote, ecChordPitch}) {
            const Qt::KeyboardModifiers M = C == ecInsertNote ? None : CtrlShift;
            Pad = kpMain;
            // Digits 1 to 7 count on the main block only, because the keypad has its own note map.
            for (int D = 1; D <= 7; ++D) Add(Qt::Key(Qt::Key_0 + D), M, C, D, L.Octaves[0]);
            Pad = kpEither;
            for (int R = 0; R < 3; ++R)
                for (int D = 1; D <= 7; ++D)
                    Add(Qt::Key(Rows[R][D - 1]), M, C, D, L.Octaves[R + 1]);
        }
    }
    Layout = klBoth;
    Pad = kpMain;
    // Parameters 0 and 8 on the digit row. K and Shift+X give the same two away from the digit
    // row.
    Add(Qt::Key_0, None, ecInsertNote, 0);
    Add(Qt::Key_8, None, ecInsertNote, 8);
    Pad = kpEither;
    Add(Qt::Key_K, None, ecInsertNote, 0);
    Add(Qt::Key_X, Shift, ecInsertNote, 8);
    // The keypad, the same in both layouts; Ctrl+Shift adds its pitch to the chord.
    Pad = kpKeypad;
    struct {
        Qt::Key Key;
        Qt::KeyboardModifiers Mods;
        int Digit, Octave;
    } const Keypad[] = {
        {Qt::Key_0, None, 5, -1},       {Qt::Key_Period, None, 6, -1}, {Qt::Key_1, None, 1, 0},
        {Qt::Key_2, None, 2, 0},        {Qt::Key_3, None, 3, 0},       {Qt::Key_4, None, 4, 0},
        {Qt::Key_5, None, 5, 0},        {Qt::Key_6, None, 6, 0},       {Qt::Key_7, None, 7, 0},
        {Qt::Key_8, None, 1, 1},        {Qt::Key_9, None, 2, 1},       {Qt::Key_Plus, None, 3, 1},
        {Qt::Key_Asterisk, None, 0, 0}, {Qt::Key_NumLock, Alt, 4, 1},  {Qt::Key_Slash, Alt, 5, 1},
        {Qt::Key_Asterisk, Alt, 6, 1},  {Qt::Key_Minus, Alt, 7, 1},
    };
    // Keypad 1 to 7 are degrees 1 to 7 in octave 0. Keypad 0 and the period are 5 and 6 an octave
    // below. 8, 9 and plus are 1 to 3 an octave up, and Alt with the top row gives 4 to 7 an
    // octave up.
    for (const auto& K : Keypad) Add(K.Key, K.Mods, ecInsertNote, K.Digit, K.Octave);
    Pad = kpEither;
    // F13 is degree 7 an octave below, and Alt with the arrows gives degrees 1 to 4 an octave
    // below.
    Add(Qt::Key_F13, None, ecInsertNote, 7, -1);
    Add(Qt::Key_Left, Alt, ecInsertNote, 1, -1);
    Add(Qt::Key_Down, Alt, ecInsertNote, 2, -1);
    Add(Qt::Key_Right, Alt, ecInsertNote, 3, -1);
    Add(Qt::Key_Up, Alt, ecInsertNote, 4, -1);

    // ---- Standard mode: other keys -----------------------------------------------------------
    struct {
        Qt::KeyboardModifiers Mods;
        Qt::Key Key;
        TNuo4MoveDirection Dir;
    } const Moves[] = {
        {None, Qt::Key_Left, mdLeft},
        {None, Qt::Key_Right, mdRight},
        {None, Qt::Key_Up, mdUp},
        {None, Qt::Key_Down, mdDown},
        {None, Qt::Key_Home, mdLineStart},
        {None, Qt::Key_End, mdLineEnd},
        {Ctrl, Qt::Key_Home, mdDocStart},
        {Ctrl, Qt::Key_End, mdDocEnd},
        {None, Qt::Key_PageDown, mdNextPage},
        {None, Qt::Key_PageUp, mdPrevPage},
        {Ctrl, Qt::Key_Right, mdNextMeasure},
        {Ctrl, Qt::Key_Left, mdPrevMeasure},
    };
    // Caret moves are shared by standard and layout mode, each with a Shift twin that extends the
    // selection.
    for (TNuo4EditMode M : {emStandard, emLayout}) {
        Mode = M;
        for (const auto& Mv : Moves) {
            // In standard mode Ctrl+Left/Right change the duration; Shift+PgUp/PgDn edit chords.
            const bool bMeasure = Mv.Dir == mdNextMeasure || Mv.Dir == mdPrevMeasure;
            const bool bPage = Mv.Dir == mdNextPage || Mv.Dir == mdPrevPage;
            if (M == emStandard && bMeasure) continue;
            Add(Mv.Key, Mv.Mods, ecMoveCaret, Mv.Dir);
            // Since the search takes the first match, a Shift+PgUp/PgDn extend row here would hide
            // the chord rows added later for the same keys.
            if (!(M == emStandard && bPage))
                Add(Mv.Key, Mv.Mods | Shift, ecMoveCaret, Mv.Dir, 0, true);
        }
    }
    for (TNuo4EditMode M : {emStandard, emExtend, emPage, emLayout}) {
        Mode = M;
        // Each of these four modes gets its own copy of the six clipboard rows.
        AddClipboard();
    }
    Mode = emStandard;
    Add(Qt::Key_Backspace, None, ecDeleteLeft);
    Add(Qt::Key_Delete, None, ecDeleteRight);
    // Return and keypad Enter behave alike: plain inserts a return, Ctrl a page break, and Alt
    // opens the paragraph dialog.
    for (Qt::Key K : {Qt::Key_Return, Qt::Key_Enter}) {
        Add(K, None, ecReturn);
        Add(K, Ctrl, ecPageBreak);
        Add(K, Alt, ecParagraphDialog);
    }
    Add(Qt::Key_A, Ctrl, ecSelectAll);
    Add(Qt::Key_T, Ctrl, ecTuplet);
    // Minus, period, semicolon and backslash count only on the main block. The keypad's minus and
    // slash get their own rows below.
    Pad = kpMain;
    Add(Qt::Key_Minus, None, ecToggleDash);
    Add(Qt::Key_Minus, Shift, ecToggleUnderline);
    Add(Qt::Key_Period, None, ecToggleDot);
    Add(Qt::Key_Semicolon, None, ecInsertBarline);
    Add(Qt::Key_Backslash, None, ecInsertBarline);
    // "|" itself (Shift and the backslash key) is what people type for a bar line; it has no
    // other use here.
    Add(Qt::Key_Backslash, Shift, ecInsertBarline);
    Pad = kpKeypad;
    Add(Qt::Key_Minus, None, ecToggleDash);
    Add(Qt::Key_Slash, None, ecInsertBarline);
    Pad = kpEither;
    Add(Qt::Key_L, None, ecToggleDash);
    Add(Qt::Key_L, Shift, ecToggleUnderline);
    Add(Qt::Key_QuoteLeft, None, ecOctave, 0);
    Add(Qt::Key_QuoteLeft, Shift, ecOctave, 1);
    // Ctrl+Up/Down transpose by +1/-1, and Ctrl+Left/Right step the duration by -1/+1.
    Add(Qt::Key_Up, Ctrl, ecTranspose, 1);
    Add(Qt::Key_Down, Ctrl, ecTranspose, -1);
    Add(Qt::Key_Left, Ctrl, ecDurationStep, -1);
    Add(Qt::Key_Right, Ctrl, ecDurationStep, 1);
    Add(Qt::Key_PageUp, Shift, ecChordAdd3rd);
    Add(Qt::Key_PageDown, Shift, ecChordDeleteHighest);
    Add(Qt::Key_PageUp, CtrlShift, ecChordAdjustHighest, 0);
    Add(Qt::Key_PageDown, CtrlShift, ecChordAdjustHighest, 1);
    Pad = kpMain;
    // Shift+9 and Shift+0 are the keys of "(" and ")" on a US keyboard.
    Add(Qt::Key_9, Shift, ecAccompMarker, 0);
    Add(Qt::Key_0, Shift, ecAccompMarker, 1);
    // Ctrl with a digit passes that digit and 4 or 8: Ctrl+6 passes 6 and 8, and Ctrl+0 passes 0
    // and 4.
    Add(Qt::Key_0, Ctrl, ecMeter, 0, 4);
    Add(Qt::Key_2, Ctrl, ecMeter, 2, 4);
    Add(Qt::Key_3, Ctrl, ecMeter, 3, 4);
    Add(Qt::Key_4, Ctrl, ecMeter, 4, 4);
    Add(Qt::Key_6, Ctrl, ecMeter, 6, 8);
    Add(Qt::Key_9, Ctrl, ecMeter, 9, 8);
    Pad = kpEither;
    Add(Qt::Key_F4, None, ecToggleArc);
    Add(Qt::Key_F5, None, ecVoiceText);
    Add(Qt::Key_F5, Shift, ecEditVoiceText);
    Add(Qt::Key_F5, Alt, ecSpecialText);
    Add(Qt::Key_F5, CtrlAlt, ecKeyChange);
    Add(Qt::Key_F6, None, ecToggleFangZi);
    Add(Qt::Key_F7, None, ecToggleArticulation);
    Add(Qt::Key_F7, Ctrl, ecAddBrace);
    Add(Qt::Key_F8, None, ecLyricVerse);
    Add(Qt::Key_F8, Shift, ecDrumConvert);
    Add(Qt::Key_F8, Ctrl, ecBarNumber);
    Add(Qt::Key_F12, Ctrl, ecKeyAndTempo);
    Add(Qt::Key_F12, CtrlShift, ecSpeedEntry);
    // The beam-group key and the duration menu.
    Add(Qt::Key_NumLock, None, ecDVGroupKey);
    // Space and Tab swap roles by option. With the Tab option off, the koSpaceIsDVGroupKey rows
    // apply: Space is the group key and Tab opens the duration menu. With it on, Tab is the group
    // key and Space runs ecSpaceKey.
    Option = koSpaceIsDVGroupKey;
    Add(Qt::Key_Space, None, ecDVGroupKey);
    Add(Qt::Key_Tab, None, ecDurationMenu);
    Option = koTabIsDVGroupKey;
    Add(Qt::Key_Tab, None, ecDVGroupKey);
    Add(Qt::Key_Space, None, ecSpaceKey);
    Option = koAlways;
    // NumLock above and CapsLock here keep their roles whatever the option.
    Add(Qt::Key_CapsLock, None, ecDurationMenu);

    // ---- Extend mode -------------------------------------------------------------------------
    Mode = emExtend;
    // Extend mode has no caret moves, so plain Left/Right move the highlight instead.
    Add(Qt::Key_Tab, None, ecToggleHighlight);
    Add(Qt::Key_Left, None, ecMoveHighlight, mdLeft);
    Add(Qt::Key_Right, None, ecMoveHighlight, mdRight);
    Add(Qt::Key_Delete, None, ecDeleteHighlight);
    Add(Qt::Key_Return, None, ecEditHighlight);
    Add(Qt::Key_Enter, None, ecEditHighlight);
    Add(Qt::Key_F4, None, ecHighlightArc);
    Add(Qt::Key_F5, None, ecSpecialText);
    Add(Qt::Key_F7, None, ecExtendSymbol);
    Add(Qt::Key_F8, None, ecLyricVerse);
    // Up/Down pass -1/+1, while Home/End and PgUp/PgDn pass 0/1.
    Add(Qt::Key_Up, None, ecHighlightUpDown, -1);
    Add(Qt::Key_Down, None, ecHighlightUpDown, 1);
    Add(Qt::Key_Home, None, ecHighlightEnds, 0);
    Add(Qt::Key_End, None, ecHighlightEnds, 1);
    Add(Qt::Key_PageUp, None, ecStepValue, 0);
    Add(Qt::Key_PageDown, None, ecStepValue, 1);
    // Nudging the highlighted attachment: Ctrl small steps, Ctrl+Shift large ones, Alt sizes.
    AddNudges(Ctrl, CtrlShift);
    // Plain digits pass their value to the highlight. These rows are for extend mode only, so they
    // never shadow the standard-mode note rows.
    for (int32_t D = 0; D <= 9; ++D) Add(Qt::Key(Qt::Key_0 + D), None, ecHighlightDigit, D);
    // Shift+Enter: a lyric's verse start or an item's header; on a temporary voice or a note
    // it starts the edit inside the symbol.
    for (Qt::Key K : {Qt::Key_Return, Qt::Key_Enter}) {
        Add(K, Shift, ecHighlightDetails);
        Add(K, Ctrl, ecHighlightOffsetX);
    }

    // ---- Page mode ---------------------------------------------------------------------------
    Mode = emPage;
    Add(Qt::Key_Tab, None, ecToggleHighlight);
    Add(Qt::Key_F5, None, ecAddMemo);
    Add(Qt::Key_F6, None, ecAddPageTitleBlock);
    Add(Qt::Key_Delete, None, ecDeleteHighlight);
    // Page mode has no caret moves, so the bare arrows nudge, with Shift for large steps.
    AddNudges(None, Shift);
    Add(Qt::Key_Return, None, ecEditHighlight);
    Add(Qt::Key_Enter, None, ecEditHighlight);

    // ---- Layout mode (its caret moves are above) ---------------------------------------------
    Mode = emLayout;
    Add(Qt::Key_Backspace, None, ecDeleteReturn, 0);
    Add(Qt::Key_Delete, None, ecDeleteReturn, 1);
    for (Qt::Key K : {Qt::Key_Return, Qt::Key_Enter}) {
        // Layout mode repeats standard mode's Return rows with the same commands.
        Add(K, None, ecReturn);
        Add(K, Ctrl, ecPageBreak);
        Add(K, Alt, ecParagraphDialog);
    }
    Add(Qt::Key_F4, None, ecAddBrace);
    Add(Qt::Key_F4, Shift, ecBraceAndAlign);
    // With an attachment highlighted the arrows (above) nudge it; Alt changes its size.
    AddSizes();
    Add(Qt::Key_F8, None, ecToggleLineLock);
    // Here Shift+Return starts the edit inside a symbol directly, while in extend mode it goes
    // through ecHighlightDetails.
    Add(Qt::Key_Return, Shift, ecWithinSymbolEdit);
    Add(Qt::Key_Enter, Shift, ecWithinSymbolEdit);
    return T;
}

}  // namespace

const std::vector<TrecNuo4KeyTableItem>& Nuo4KeyTable() {
    // Built once on first use and kept for the program's life, so the row pointers returned by the
    // search stay valid.
    static const std::vector<TrecNuo4KeyTableItem> T = MakeTable();
    return T;
}

const TrecNuo4KeyTableItem* Nuo4FindKeyRow(TNuo4EditMode AMode, const TrecNuo4PhysicalKey& K,
                                           const TrecNuo4KeyOptions& O, bool bTextTab) {
    // A linear search in table order that returns the first row whose key, modifiers, keypad
    // match, layout, option and scope all fit.
    for (const TrecNuo4KeyTableItem& I : Nuo4KeyTable()) {
        // Modifiers must be equal, so Ctrl+Shift+Z never matches the Ctrl+Z row.
        if (I.Key != K.Key || I.Modifiers != K.Modifiers) continue;
        if (I.Keypad == kpMain && K.bKeypad) continue;
        if (I.Keypad == kpKeypad && !K.bKeypad) continue;
        if (I.Layout == klThreeOctaves && O.bFourOctaves) continue;
        if (I.Layout == klFourOctaves && !O.bFourOctaves) continue;
        if (I.Option == koSpaceIsDVGroupKey && O.bTabIsDVGroupKey) continue;
        if (I.Option == koTabIsDVGroupKey && !O.bTabIsDVGroupKey) continue;
        // In a text tab only both-tab rows count, whatever the mode. In the score tab, mode rows
        // need the current mode, and the other rows match in every mode.
        if (bTextTab ? I.Scope != ksBothTabs : (I.Scope == ksMode && I.Mode != AMode)) continue;
        return &I;
    }
    return nullptr;
}

TrecNuo4KeyCommand Nuo4LookupKey(TNuo4EditMode AMode, QKeyCombination AKey,
                                 const TrecNuo4KeyOptions& AOptions) {
    // A key combination carries no scan code, so shifted characters go through the US map.
    const TrecNuo4PhysicalKey K = Nuo4PhysicalKeyOf(AKey.key(), AKey.keyboardModifiers(), 0);
    const TrecNuo4KeyTableItem* I = Nuo4FindKeyRow(AMode, K, AOptions);
    return I ? I->Command : TrecNuo4KeyCommand();
}

char GetHotKeyFromMenuItemIndex(int32_t AIndex, int32_t ADefaultIndex) {
    // The default item's hot key is Space. Items 0 to 8 get "1" to "9", items 9 to 34 get "A" to
    // "Z" (item 10 gives "B"), and later items get none (0).
    if (AIndex == ADefaultIndex) return ' ';
    if (AIndex >= 0 && AIndex <= 8) return char('1' + AIndex);
    if (AIndex >= 9 && AIndex <= 34) return char('A' + AIndex - 9);
    return 0;
}

QString GetHotKeyStringFromMenuItemIndex(int32_t AIndex, int32_t ADefaultIndex) {
    const char C = GetHotKeyFromMenuItemIndex(AIndex, ADefaultIndex);
    // Space is shown as a word rather than a blank, and no hot key gives an empty string.
    if (C == ' ') return QStringLiteral("空格");
    return C ? QString(QChar(C)) : QString();
}

}  // namespace nuo4
