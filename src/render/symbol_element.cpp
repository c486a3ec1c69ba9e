/*
 * Builds, moves and draws the pieces a symbol is made of. Path items each describe a fill, a solid
 * stroke or a dashed stroke, and the SymbolPathes_ helpers collect them into lists, skip empty
 * paths, transform or translate them, or merge them into one path. TNuo4SymbolElement is a compact
 * form of the same three kinds: it can draw itself or append an equal path item.
 * TNuo4SymbolElementList keeps elements in one inline slot that grows into a heap block headed by
 * its capacity, and records empty fills in the first mask slots as bits only.
 * TrecNuo4SymbolTransform turns scale, mirror, rotation and italic into a QTransform.
 */
#include "render/symbol_element.h"

#include <cmath>
#include <memory>
#include <new>

namespace nuo4 {

const char* EnumName(TNuo4SymbolPathItemType AValue) {
    switch (AValue) {
        case spitFill:
            return "spitFill";
        case spitStroke:
            return "spitStroke";
    }
    return "";
}

void TrecNuo4SymbolPathItem::InitializeToFill(const QPainterPath& APathSrc) {
    *this = TrecNuo4SymbolPathItem();
    // The reset above leaves every stroke field at its default, so a fill never carries a pen
    // width or a dash.
    AType = spitFill;
    APath = APathSrc;
}

void TrecNuo4SymbolPathItem::InitializeToStroke_Solid(const QPainterPath& APathSrc,
                                                      double APenWidth) {
    // Reuses the dashed setup with zero lengths and then clears the flag, so a solid stroke
    // differs from a dashed one only in bDashed.
    InitializeToStroke_Dashed(APathSrc, APenWidth, 0, 0);
    bDashed = false;
}

void TrecNuo4SymbolPathItem::InitializeToStroke_Dashed(const QPainterPath& APathSrc,
                                                       double APenWidth, double ASolid,
                                                       double AGap) {
    AType = spitStroke;
    APath = APathSrc;
    PenWidth = APenWidth;
    bDashed = true;
    DashPatternLength_Solid = ASolid;
    DashPatternLength_Gap = AGap;
}

TNuo4SymbolPathes SymbolPathes_Fill(const QPainterPath& APath) {
    TNuo4SymbolPathes R(1);
    R[0].InitializeToFill(APath);
    return R;
}

TNuo4SymbolPathes SymbolPathes_Stroke(const QPainterPath& APath, double APenWidth) {
    TNuo4SymbolPathes R(1);
    R[0].InitializeToStroke_Solid(APath, APenWidth);
    return R;
}

TNuo4SymbolPathes SymbolPathes_Dashed(const QPainterPath& APath, double APenWidth) {
    TNuo4SymbolPathes R(1);
    // The dash lengths come from the shared Nuo4Dashed constants, the same ones Draw uses.
    R[0].InitializeToStroke_Dashed(APath, APenWidth, Nuo4DashedSolidLength, Nuo4DashedGapLength);
    return R;
}

void SymbolPathes_AddFill(TNuo4SymbolPathes& AItems, const QPainterPath& APath) {
    // An empty path is dropped, so the list gains nothing rather than an item with no geometry.
    if (TKoGDIPlusPath::PathIsEmpty(APath)) return;
    AItems.emplace_back().InitializeToFill(APath);
}

void SymbolPathes_AddStroke(TNuo4SymbolPathes& AItems, const QPainterPath& APath,
                            double APenWidth) {
    if (TKoGDIPlusPath::PathIsEmpty(APath)) return;
    AItems.emplace_back().InitializeToStroke_Solid(APath, APenWidth);
}

void SymbolPathes_Transform(TNuo4SymbolPathes& AItems, const QTransform& AMatrix) {
    for (TrecNuo4SymbolPathItem& I : AItems) TKoGDIPlusPath::PathTransform(I.APath, AMatrix);
}

void SymbolPathes_Translate(TNuo4SymbolPathes& AItems, TGPPointF ADelta) {
    for (TrecNuo4SymbolPathItem& I : AItems)
        TKoGDIPlusPath::PathTranslate(I.APath, ADelta.x(), ADelta.y());
}

// Every item's path goes into one path, fill or stroke alike; pen widths play no part.
QPainterPath SymbolPathes_Union(const TNuo4SymbolPathes& AItems) {
    QPainterPath R;
    for (const TrecNuo4SymbolPathItem& I : AItems)
        TKoGDIPlusPath::PathAdd(R, I.APath, false, false);
    return R;
}

// ---- Elements ---------------------------------------------------------------------------------

namespace {

TGPRectF PathBlackBox(const QPainterPath& APath) {
    // An empty path gives an empty rectangle instead of asking Qt for its bounds.
    if (TKoGDIPlusPath::PathIsEmpty(APath)) return TGPRectF();
    return APath.boundingRect();
}

}  // namespace

TNuo4SymbolElement TNuo4SymbolElement::Fill(const QPainterPath& APath) {
    TNuo4SymbolElement E;
    // Only the path is set; the type, pen width and dash flag keep their defaults.
    E.FPath = APath;
    return E;
}

TNuo4SymbolElement TNuo4SymbolElement::Stroke_Solid(const QPainterPath& APath, double APenWidth) {
    TNuo4SymbolElement E;
    E.FPath = APath;
    // The pen width is kept in single precision.
    E.FPenWidth = float(APenWidth);
    E.FType = spitStroke;
    return E;
}

TNuo4SymbolElement TNuo4SymbolElement::Stroke_Dashed(const QPainterPath& APath, double APenWidth) {
    TNuo4SymbolElement E = Stroke_Solid(APath, APenWidth);
    // Only the flag is stored; the dash lengths are not kept per element but come from the shared
    // constants when the element is drawn or converted.
    E.FbDashed = true;
    return E;
}

TGPRectF TNuo4SymbolElement::GetBlackBox() const {
    return PathBlackBox(FPath);
}

void TNuo4SymbolElement::Draw(TKoGraphics& G, TGPColor AColor) const {
    // Three cases in order: anything not a stroke is filled, a dashed stroke uses the shared dash
    // lengths, and the rest are solid strokes at PenWidth().
    if (!IsStroke())
        TKoGDIPlusPath::PathFill(&G, FPath, AColor);
    else if (FbDashed)
        TKoGDIPlusPath::PathStroke_Dashed(&G, FPath, AColor, PenWidth(), Nuo4DashedSolidLength,
                                          Nuo4DashedGapLength);
    else
        TKoGDIPlusPath::PathStroke_Solid(&G, FPath, AColor, PenWidth());
}

void TNuo4SymbolElement::AddToSymbolPathes(TNuo4SymbolPathes& AItems) const {
    // Follows Draw's three cases, making an item of the same kind, with the pen width and dash
    // lengths that Draw would use.
    TrecNuo4SymbolPathItem& I = AItems.emplace_back();
    if (!IsStroke())
        I.InitializeToFill(FPath);
    else if (FbDashed)
        I.InitializeToStroke_Dashed(FPath, PenWidth(), Nuo4DashedSolidLength, Nuo4DashedGapLength);
    else
        I.InitializeToStroke_Solid(FPath, PenWidth());
}

// ---- Element list -------------------------------------------------------------------------------

const TNuo4SymbolElement& TNuo4SymbolElementList::EmptyFill() {
    // One default element, built on the first call; a reference to it stays valid for the life of
    // the program.
    static const TNuo4SymbolElement Empty;
    return Empty;
}

namespace {
// The block's capacity word, padded so that the elements stay aligned.
constexpr size_t ElementBlockHeader = alignof(TNuo4SymbolElement) > sizeof(uint32_t)
                                          ? alignof(TNuo4SymbolElement)
                                          : sizeof(uint32_t);
uint32_t* BlockOf(TNuo4SymbolElement* AItems) {
    // The capacity word sits ElementBlockHeader bytes before the first element: with an 8-byte
    // alignment the header is 8 bytes and the capacity fills its first 4.
    return reinterpret_cast<uint32_t*>(reinterpret_cast<char*>(AItems) - ElementBlockHeader);
}
}  // namespace

uint32_t TNuo4SymbolElementList::Capacity() const {
    // Without a block the list has room for one element, the inline FOne.
    return InBlock() ? *BlockOf(FItems) : 1;
}

void TNuo4SymbolElementList::Clear() {
    if (InBlock()) {
        // Only the Stored() elements were constructed, so only they are destroyed; the rest of the
        // capacity is raw memory.
        std::destroy_n(FItems, Stored());
        ::operator delete(BlockOf(FItems));
    } else if (Stored() == 1) {
        std::destroy_at(&FOne);
    }
    // Zeroing FStored also clears InBlockBit, which returns the list to its inline state.
    FStored = FEmptyMask = 0;
}

void TNuo4SymbolElementList::Grow(int ACapacity) {
    // Raw memory: elements are constructed in it only as they are stored.
    char* Block = static_cast<char*>(
        ::operator new(ElementBlockHeader + size_t(ACapacity) * sizeof(TNuo4SymbolElement)));
    *reinterpret_cast<uint32_t*>(Block) = uint32_t(ACapacity);
    auto* NewItems = reinterpret_cast<TNuo4SymbolElement*>(Block + ElementBlockHeader);
    const uint32_t N = Stored();
    // The existing elements are moved into the new block, and the moved-from originals are
    // destroyed before their memory, inline or in a block, is released.
    std::uninitialized_move_n(Items(), N, NewItems);
    std::destroy_n(Items(), N);
    if (InBlock()) ::operator delete(BlockOf(FItems));
    FItems = NewItems;
    // The count is kept, and InBlockBit marks the list as using the block.
    FStored = N | InBlockBit;
}

void TNuo4SymbolElementList::Reserve(int ACount) {
    // Only grows; a smaller count leaves the capacity as it is.
    if (ACount > int(Capacity())) Grow(ACount);
}

void TNuo4SymbolElementList::InsertStored(int AAt, TNuo4SymbolElement&& AElement) {
    // A full list doubles its capacity: 1, 2, 4, 8 and so on.
    if (const uint32_t C = Capacity(); Stored() == C) Grow(2 * int(C));
    TNuo4SymbolElement* E = Items();
    const uint32_t N = Stored();
    if (AAt == int(N)) {
        new (E + N) TNuo4SymbolElement(std::move(AElement));
    } else {
        // E[N] is raw memory, so it can only be constructed, not assigned. The last element is
        // move-constructed there, the rest shift one place right, and then AAt is assigned. With N
        // = 3 and AAt = 1: E[3] comes from E[2], E[2] from E[1], and E[1] gets the new element.
        new (E + N) TNuo4SymbolElement(std::move(E[N - 1]));
        std::move_backward(E + AAt, E + N - 1, E + N);
        E[AAt] = std::move(AElement);
    }
    ++FStored;
}

void TNuo4SymbolElementList::RemoveStored(int AAt) {
    TNuo4SymbolElement* E = Items();
    const uint32_t N = Stored();
    // Shifts the tail left over AAt; the last slot is then left holding a moved-from element,
    // which is destroyed.
    std::move(E + AAt + 1, E + N, E + AAt);
    --FStored;
    std::destroy_at(E + N - 1);
}

void TNuo4SymbolElementList::Add(TNuo4SymbolElement AElement) {
    const int Slot = Count();
    // Only the first MaskSlots positions can be mask bits. An empty fill there takes no storage,
    // while any later element is stored even when it is empty.
    if (Slot < MaskSlots && IsEmptyFill(AElement))
        FEmptyMask |= 1u << Slot;
    else
        InsertStored(int(Stored()), std::move(AElement));
}

void TNuo4SymbolElementList::Replace(int AIndex, TNuo4SymbolElement AElement) {
    // bAbsent means the slot is now a mask bit; bEmpty means the new element could be one.
    const bool bAbsent = AIndex < MaskSlots && (FEmptyMask >> AIndex) & 1u;
    const bool bEmpty = AIndex < MaskSlots && IsEmptyFill(AElement);
    // At is the stored position that AIndex maps to. The cases insert, remove or overwrite, and an
    // absent slot that gets another empty fill changes nothing.
    const int At = StoredIndex(AIndex);
    if (bAbsent && !bEmpty) {
        FEmptyMask &= ~(1u << AIndex);
        InsertStored(At, std::move(AElement));
    } else if (!bAbsent && bEmpty) {
        RemoveStored(At);
        FEmptyMask |= 1u << AIndex;
    } else if (!bAbsent) {
        Items()[At] = std::move(AElement);
    }
}

// ---- Symbol transform -------------------------------------------------------------------------

QTransform TrecNuo4SymbolTransform::GetMatrix() const {
    // Each step is prepended, so the last one applies to points first.
    QTransform M;
    M.rotate(RotateAngle);
    M.scale(Sx, Sy);
    // Italic slants x by -0.2 of y: a point at (0, 10) lands at (-2, 10) before scaling and
    // rotation.
    if (bItalic) M.shear(-0.2, 0);
    return M;
}

bool TrecNuo4SymbolTransform::IsSame() const {
    // Counts as identity within 0.01 on each term, so Sx = 1.005 still passes; italic never does.
    return std::fabs(Sx - 1) < 0.01 && std::fabs(Sy - 1) < 0.01 && std::fabs(RotateAngle) < 0.01 &&
           !bItalic;
}

TrecNuo4SymbolTransform SymbolTransformFromTransform2(const TrecNuo4SymbolTransform2& ASource) {
    TrecNuo4SymbolTransform R;
    // Mirroring is folded into a negative horizontal scale.
    R.Sx = ASource.bMirror ? -ASource.Sx : ASource.Sx;
    R.Sy = ASource.Sy;
    R.bItalic = ASource.bItalic;
    R.RotateAngle = ASource.Rotate.ToAngle();
    return R;
}

}  // namespace nuo4
