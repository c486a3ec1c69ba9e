/*
 * Builds a note symbol's seven fill elements and its layout box from one process-wide outline
 * cache, keyed by the inputs that shape the note's paths, and keeps the note record's pitches,
 * duration, style and dot and dash spacing in step with the symbol's update flag. KeptNoteOutline
 * is the single way in: CalcBounds, CreateElements and UpdateElementsForAW all read one shared
 * outline, so a build's paths and box come from the same maker call. Setters write SymbolRec and
 * then mark the symbol for an update, while the spacing hooks write the spacing array that the
 * base class's advance-width code drives. The free functions at the end decide, for a run of basic
 * symbols, whether each note's underlines join the next note's, and store the answer in each
 * note's record.
 */
#include "render/note_symbol.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>

#include "format/doc_options.h"
#include "render/music_font.h"
#include "render/outline_cache.h"
#include "render/symbol_types.h"

namespace nuo4 {

namespace {

// What a note's seven paths and its layout box are made from: the pitches (spelled, with drum
// characters), the duration, the style and dot and dash spacing of the main note, the chord's
// and the grace notes' pitches and options, the parts suppressed, the chord sub style rule and
// the surface's unit (the options, fonts and styles are in the cache's stamp). An absent chord
// or grace part reads as the empty default, so most keys copy no list.
struct TNoteOutlineKey {
    TrecNuo4PureNote Main;
    TrecNuo4ChordNote Chord;
    TrecNuo4GraceNote Grace;
    // The mask from GetElementSuppressFlags; a different mask builds different paths, so it is
    // part of the key.
    uint8_t Suppress = 0;
    bool bForceChordSubStyle = true;
    // From Nuo4OutlineSurfaceKey: the destination's page unit, or the world unit when there is no
    // surface.
    uint8_t Surface = 0;

    // Compares the four pitch fields the key rests on; the hash reads only the drum character of
    // DrumPitch, which is enough, since keys equal here also hash equal.
    static bool SamePitch(const TrecNuo4Pitch& A, const TrecNuo4Pitch& B) {
        return A.Digit == B.Digit && A.Accidental == B.Accidental && A.Octave == B.Octave &&
               A.DrumPitch == B.DrumPitch;
    }
    // The two-range form of std::equal checks the lengths too, so lists of different sizes are
    // unequal and two empty lists (absent chord or grace) are equal.
    static bool SamePitches(const TNuo4Pitches& A, const TNuo4Pitches& B) {
        return std::equal(A.begin(), A.end(), B.begin(), B.end(), SamePitch);
    }
    // The hash leaves out the chord and grace options, so keys that differ only there share a hash
    // and are told apart by this comparison.
    bool operator==(const TNoteOutlineKey& O) const {
        // The spacing compares bit by bit, as it is hashed.
        return Suppress == O.Suppress && bForceChordSubStyle == O.bForceChordSubStyle &&
               Surface == O.Surface && Main.Options.StyleIndex == O.Main.Options.StyleIndex &&
               std::memcmp(Main.Options.RightLineSpacingCoefArray.data(),
                           O.Main.Options.RightLineSpacingCoefArray.data(),
                           sizeof(TRightLineSpacingCoefArray)) == 0 &&
               Main.MusicNote.Duration == O.Main.MusicNote.Duration &&
               SamePitch(Main.MusicNote.Pitch, O.Main.MusicNote.Pitch) &&
               SamePitches(Chord.Pitches, O.Chord.Pitches) && Chord.Options == O.Chord.Options &&
               SamePitches(Grace.Pitches, O.Grace.Pitches) && Grace.Options == O.Grace.Options;
    }
};

struct TNoteOutlineKeyHash {
    size_t operator()(const TNoteOutlineKey& K) const {
        // Digit, accidental, octave and drum character each fill one byte of the low 32 bits; the
        // octave goes through uint8_t so it takes exactly one byte, whatever its sign.
        auto PitchBits = [](const TrecNuo4Pitch& P) {
            return size_t(P.Digit) | size_t(P.Accidental) << 8 | size_t(uint8_t(P.Octave)) << 16 |
                   size_t(P.DrumPitch.DrumChar) << 24;
        };
        // Main pitch in bits 0 to 31, duration from bit 40, suppress mask from bit 48, surface
        // unit from bit 56.
        size_t H = PitchBits(K.Main.MusicNote.Pitch) | size_t(K.Main.MusicNote.Duration) << 40 |
                   size_t(K.Suppress) << 48 | size_t(K.Surface) << 56;
        // Main and sub style join into one 16-bit value before they are mixed.
        Nuo4OutlineHashMix(H, size_t(K.Main.Options.StyleIndex.MainStyle) << 8 |
                                  K.Main.Options.StyleIndex.SubStyle);
        // Each coefficient mixes in by its bit pattern, matching the memcmp in operator==, so 0.0
        // and -0.0 give different keys.
        for (const float F : K.Main.Options.RightLineSpacingCoefArray)
            Nuo4OutlineHashMix(H, std::bit_cast<uint32_t>(F));
        // Pitches mix in list order; SamePitches also treats the same pitches in another order as
        // different.
        for (const TrecNuo4Pitch& P : K.Chord.Pitches) Nuo4OutlineHashMix(H, PitchBits(P));
        for (const TrecNuo4Pitch& P : K.Grace.Pitches) Nuo4OutlineHashMix(H, PitchBits(P));
        return H;
    }
};

// One cache entry: the paths and the box, made in one maker call and shared read-only by every
// note with an equal key.
struct TNoteOutline {
    TNuo4NotePaths Paths;
    TGPRectF Bounds;  // the layout box of the note itself
};

std::shared_ptr<const TNoteOutline> KeptNoteOutline(const TNuo4SymbolNote& ANote) {
    // One cache for every note in the process; it empties itself when the inputs stamp changes.
    static TNuo4OutlineCache<TNoteOutlineKey, std::shared_ptr<const TNoteOutline>,
                             TNoteOutlineKeyHash>
        Cache;
    // The same surface gives both the key's unit and the surface the maker measures paths on, so
    // the two cannot disagree.
    const TKoGraphics* G = GetDestGraphics();
    const TrecNuo4SymbolNote& R = ANote.SymbolRec;
    TNoteOutlineKey Key{R.MainNote,
                        {},
                        {},
                        ANote.GetElementSuppressFlags(),
                        ANote.ForceChordSubStyle(),
                        Nuo4OutlineSurfaceKey(G)};
    // Chord and grace parts are copied only when present; otherwise the empty defaults from the
    // initializer stay, and no list is copied.
    if (R.ChordNote.IsPresent()) Key.Chord = R.ChordNote.Get();
    if (R.GraceNote.IsPresent()) Key.Grace = R.GraceNote.Get();
    // The maker runs outside the cache's lock and captures by reference. It takes suppress and
    // style from Key, so the paths match the key they are stored under.
    return Cache.Get(Key, [&] {
        auto O = std::make_shared<TNoteOutline>();
        O->Paths = CreateSymbolNotePaths(G, R, Key.Suppress, Key.bForceChordSubStyle);
        O->Bounds = GetBounds(R, Key.bForceChordSubStyle);
        return std::shared_ptr<const TNoteOutline>(std::move(O));
    });
}

}  // namespace

// Most of a score's symbols are notes: with the allocator's word in front, a note fills a
// 352-byte block of the heap; one byte more takes the next size up.
static_assert(sizeof(void*) != 8 || sizeof(TNuo4SymbolNote) <= 344);

// Create resets the base state and reaches SetSymbolRec virtually; called from this constructor's
// body, the call lands in this class's overrides.
TNuo4SymbolNote::TNuo4SymbolNote(const TrecNuo4SymbolNote& ARec) {
    Create(&ARec);
}

// ---- Slots --------------------------------------------------------------------------------------

void TNuo4SymbolNote::CalcBounds(TGPRectF& ARect) {
    // On a cache hit no geometry is computed.
    ARect = KeptNoteOutline(*this)->Bounds;
    CalcInfo.Bounds_Self.Layout = ARect;
    Update_Bounds_Total(false);
}

uint8_t TNuo4SymbolNote::GetElementSuppressFlags() const {
    const bool bAutoBeam = Nuo4DocOptions().bAutoBeam;
    // Inside a temporary voice the hide level picks the hidden parts, and automatic beams add the
    // underlines even on a hidden note.
    if (bWithinAttachBranch)
        return uint8_t(NoteElementHideMask(HideLevel()) | (bAutoBeam ? npfUnderlines : 0));
    // Outside a temporary voice a hidden note suppresses nothing, and neither does any note when
    // automatic beams are off.
    if (bAutoBeam && !Hided()) return npfUnderlines;
    return 0;
}

void TNuo4SymbolNote::CreateElements() {
    const std::shared_ptr<const TNoteOutline> O = KeptNoteOutline(*this);
    const TNuo4NotePaths& P = O->Paths;
    // Always seven elements, so that the hide table can address them by slot; the empty ones
    // take no room.
    int Stored = 0;
    // Only non-empty paths are counted; for example, three non-empty paths reserve three stored
    // slots, yet seven elements are added.
    for (const QPainterPath& Path : P) Stored += Path.elementCount() != 0;
    ReserveElements(Stored);
    // Empty paths are added too, so element i is path i, which UpdateElementsForAW relies on when
    // it replaces slots by index.
    for (const QPainterPath& Path : P) AddElement_FillPath(Path);
    // Uses the box of the outline just read rather than CalcBounds, which would look the outline
    // up a second time.
    TakeOutlineBounds(O->Bounds);
}

void TNuo4SymbolNote::TakeOutlineBounds(const TGPRectF& ABounds) {
    CalcInfo.Bounds_Self.Layout = ABounds;
    Update_Bounds_Total(false);
    KeepBoundsOfNewElements(ABounds);
}

bool TNuo4SymbolNote::UpdateElementsForAW() {
    // Returning false sends Update into a full rebuild: a chord, or a list that was not built with
    // all seven slots.
    if (IsChord() || ElementsCount() != Nuo4NotePathCount) return false;
    // Only the spacing of right dots and dashes follows the advance width: without either, the
    // paths built anew would be the ones the note already has.
    if (!WithRightline() && !WithRightDot()) return true;
    // Read before the look-up and used only for the grace slot below.
    const uint8_t Suppress = GetElementSuppressFlags();
    // The paths of the note as it now is; underlines of a dotted note end with its last dot.
    const std::shared_ptr<const TNoteOutline> O = KeptNoteOutline(*this);
    // The element count stays seven: each slot is swapped in place from the fresh outline.
    for (const int Slot : {3, 4, 5})
        ReplaceElement(Slot, TNuo4SymbolElement::Fill(O->Paths[size_t(Slot)]));
    // When grace notes are absent or suppressed, slot 6 is left as it was built.
    if (!(Suppress & npfGrace) && WithGrace())
        ReplaceElement(6, TNuo4SymbolElement::Fill(O->Paths[6]));
    TakeOutlineBounds(O->Bounds);
    // True tells Update that the elements are current and no rebuild is needed.
    return true;
}

void TNuo4SymbolNote::SetSymbolRec(const void* ASource) {
    // A null source leaves the current record untouched and does not mark an update.
    if (!ASource) return;
    SymbolRec = *static_cast<const TrecNuo4SymbolNote*>(ASource);
    TrecNuo4NoteStyleIndex& S = SymbolRec.MainNote.Options.StyleIndex;
    // An invalid style in the incoming record becomes the default before the symbol takes it, so
    // the symbol never holds the invalid index.
    if (!S.IsValid()) S.SetToDefault();
    // Also writes back through SetRecNoteStyleIndex, so the record and the symbol's style index
    // agree.
    SetNoteStyleIndex(S);
    nuo4::CheckChord(SymbolRec);
    SetNeedUpdate();
}

// These three write only the record; the base class's style setters call them and then mark the
// update themselves.
void TNuo4SymbolNote::SetRecNoteStyleIndex(const TrecNuo4NoteStyleIndex& AIndex) {
    SymbolRec.MainNote.Options.StyleIndex = AIndex;
}
void TNuo4SymbolNote::SetRecMainStyle(TNuo4NoteMainStyle AStyle) {
    SymbolRec.MainNote.Options.StyleIndex.MainStyle = AStyle;
}
void TNuo4SymbolNote::SetRecSubStyle(TNuo4NoteSubStyle AStyle) {
    SymbolRec.MainNote.Options.StyleIndex.SubStyle = AStyle;
}

// ---- Queries ------------------------------------------------------------------------------------

bool TNuo4SymbolNote::WithAccidental() const {
    // GetPitches returns a copy holding either the chord's pitches or the single main pitch.
    const TNuo4Pitches P = GetPitches();
    return std::any_of(P.begin(), P.end(),
                       [](const TrecNuo4Pitch& X) { return X.WithAccidental(); });
}

bool TNuo4SymbolNote::PitchesIsSame(const TNuo4SymbolNote& AOther) const {
    const TNuo4Pitches A = GetPitches(), B = AOther.GetPitches();
    // Different counts never match, so a two-note chord differs from a single note even when the
    // first pitches agree.
    if (A.size() != B.size()) return false;
    for (size_t I = 0; I < A.size(); ++I)
        if (!A[I].SameAs(B[I])) return false;
    return true;
}

double TNuo4SymbolNote::GetRighlineOffsetCoefX(int I) const {
    return GetRightLinePosCoefX(SymbolRec.MainNote, I);
}
double TNuo4SymbolNote::GetRighlineOffsetX(int I) const {
    // For example, a coefficient of 1.5 with a 2 mm digit width gives 3 mm.
    return GetRighlineOffsetCoefX(I) * DigitSize().width();
}
QRectF TNuo4SymbolNote::GetRightlineRect(int I) const {
    return GetBounds_RightLine(SymbolRec.MainNote, I);
}
double TNuo4SymbolNote::GetRighlineSpacing(int I) const {
    // An index outside the array gives 0 rather than a reading past its end.
    if (I < 0 || I >= Nuo4RightLineSpacingCoefCount) return 0;
    return double(GetRightLineSpacingCoefArray()[I]) * DigitSize().width();
}

void TNuo4SymbolNote::SetRightLineSpacingCoefArray(const TRightLineSpacingCoefArray& AArray) {
    SymbolRec.MainNote.Options.RightLineSpacingCoefArray = AArray;
    // A note with no dashes is not marked for an update.
    if (GetRightLineCount() > 0) SetNeedUpdate();
}

void TNuo4SymbolNote::RightLineSpacing_SetCoefArray(const TRightLineSpacingCoefArray& AArray) {
    // Unlike the plain setter, this one always marks the symbol for an update.
    nuo4::RightLineSpacing_SetCoefArray(SymbolRec, AArray);
    SetNeedUpdate();
}

QRectF TNuo4SymbolNote::GetBounds_Underline(int I) const {
    return nuo4::GetBounds_Underline(SymbolRec, I, ForceChordSubStyle());
}

QPointF TNuo4SymbolNote::GetGracePos() const {
    return nuo4::GetGracePos(SymbolRec, ForceChordSubStyle());
}

// ---- Changes ------------------------------------------------------------------------------------

void TNuo4SymbolNote::CheckChord() {
    nuo4::CheckChord(SymbolRec);
    SetNeedUpdate();
}

void TNuo4SymbolNote::SetPitches_Main(const TNuo4Pitches& APitches) {
    // CheckChord then rederives the chord spacing and marks the update.
    SymbolRec.SetPitches_Main(APitches);
    CheckChord();
}

void TNuo4SymbolNote::SetMainNotePitch(const TrecNuo4Pitch& APitch) {
    // A one-pitch list, so the record holds a single note afterwards.
    SetPitches_Main(TNuo4Pitches{APitch});
}

void TNuo4SymbolNote::SetGrace(const TNuo4Pitches& APitches) {
    SymbolRec.SetGrace(APitches);
    SetNeedUpdate();
}

void TNuo4SymbolNote::SetDigit(TNuo4Digit ADigit) {
    // A chord has no single digit to replace, so the call does nothing.
    if (IsChord()) return;
    TrecNuo4Pitch P = GetMainNotePitch();
    P.Digit = ADigit;
    SetMainNotePitch(P);
}

void TNuo4SymbolNote::SetDuration(TNuo4Duration ADuration) {
    // Saved and restored around SetDuration, so whatever that call does to the record's options,
    // the note's style stays.
    const TrecNuo4NoteStyleIndex Style = SymbolRec.MainNote.Options.StyleIndex;
    SymbolRec.SetDuration(ADuration);
    SymbolRec.MainNote.Options.StyleIndex = Style;
    // The new marks take their places from the advance width again.
    SetAWCoef(AWCoef());
    // Rederives the chord spacing and marks a full update.
    CheckChord();
}

bool TNuo4SymbolNote::IncreaseOctave() {
    // When the octave cannot move, the call returns false and the symbol stays unmarked.
    if (!nuo4::IncreaseOctave(SymbolRec)) return false;
    SetNeedUpdate();
    return true;
}

bool TNuo4SymbolNote::DecreaseOctave() {
    if (!nuo4::DecreaseOctave(SymbolRec)) return false;
    SetNeedUpdate();
    return true;
}

// ---- Spacing hooks ------------------------------------------------------------------------------

void TNuo4SymbolNote::Note_AutoSetRightLineSpacing(float AAWCoef) {
    // Reached from the base SetAWCoef; rewrites the record's array in place for the current number
    // of dashes.
    AutoSetRightLineSpacing(SymbolRec.MainNote.Options.RightLineSpacingCoefArray,
                            GetRightLineCount(), AAWCoef);
}
void TNuo4SymbolNote::Note_AutoSetRightDotSpacing(float AAWCoef) {
    // The smallest dot spacing comes from the main note's style.
    AutoSetRightDotSpacing(SymbolRec.MainNote.Options.RightLineSpacingCoefArray, AAWCoef,
                           GetMinRightDotSpacingCoef(GetNoteStylePtr_Main(SymbolRec)));
}
void TNuo4SymbolNote::Note_ZoomRightLineSpacing(float AFactor) {
    ZoomRightLineSpacing(SymbolRec.MainNote.Options.RightLineSpacingCoefArray, AFactor);
}
void TNuo4SymbolNote::Note_SetRightLineSpacingCoefArray(const TRightLineSpacingCoefArray& AArray) {
    // Writes without marking an update; the base class's CopyLockedRightLineSpacing uses it to
    // restore a locked spacing.
    SymbolRec.MainNote.Options.RightLineSpacingCoefArray = AArray;
}

// ---- Underline connection -----------------------------------------------------------------------

namespace {
const TNuo4SymbolNote* AsNote(const TNuo4Symbol* S) {
    // Null for a null pointer and for any symbol that is not a note.
    return S && S->GetSymbolType() == sbstNote ? static_cast<const TNuo4SymbolNote*>(S) : nullptr;
}
}  // namespace

bool CalcUnderlineConnection(const std::vector<TNuo4Symbol*>& ASymbols, int AIndex) {
    if (AIndex < 0 || AIndex >= int(ASymbols.size())) return false;
    const TNuo4SymbolNote* Note = AsNote(ASymbols[AIndex]);
    if (!Note) return false;
    // A forced type wins before the other checks, so a hidden note, or one without underlines,
    // still connects when set to always connect.
    switch (Note->GetUnderlineConnectType()) {
        case ulctAlwaysConnect:
            return true;
        case ulctAlwaysUnconnect:
            return false;
        default:
            break;
    }
    if (Note->GetUnderlineCount() == 0 || Note->Hided()) return false;
    // A note that ends on a full beat never joins the next note automatically.
    if (Note->BasicInfo().DV.bAtFullBeat_After) return false;
    const bool bMarkerBreaks = Nuo4DocOptions().Param_Accomp.bAccompMarkerBreakUnderline;
    int Next = AIndex + 1;
    // Markers are skipped only when the option says they do not break underlines, and a null entry
    // stops the skip. For example, with the option off, note, marker, marker, note moves Next from
    // AIndex+1 to AIndex+3.
    while (Next < int(ASymbols.size()) && ASymbols[Next] &&
           ASymbols[Next]->GetSymbolType() == sbstAccompMarker && !bMarkerBreaks)
        ++Next;
    // A note at the end of the run has nothing to join.
    if (Next >= int(ASymbols.size())) return false;
    const TNuo4SymbolNote* NextNote = AsNote(ASymbols[Next]);
    return NextNote && NextNote->GetUnderlineCount() > 0 && !NextNote->Hided();
}

void UpdateUnderlineConnections(const std::vector<TNuo4Symbol*>& ASymbols, int AFirst, int ALast) {
    // Clamped to the run: AFirst -2 and ALast 99 on ten symbols visit 0 to 9, and an empty run
    // gives Last -1, so nothing is visited.
    const int First = std::max(0, AFirst), Last = std::min(ALast, int(ASymbols.size()) - 1);
    for (int I = First; I <= Last; ++I) {
        // Entries that are not notes keep whatever they hold.
        if (ASymbols[I] && ASymbols[I]->GetSymbolType() == sbstNote)
            static_cast<TNuo4SymbolNote*>(ASymbols[I])
                ->SetUnderlineConnection(CalcUnderlineConnection(ASymbols, I));
    }
}

}  // namespace nuo4
