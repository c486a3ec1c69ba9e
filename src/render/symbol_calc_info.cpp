/*
 * Implements the out-of-line members of the per-symbol layout records. Two small containers share
 * one pattern: TNuo4MidiNoteList keeps up to twelve notes in FData, and otherwise stores a heap
 * address and a count there, marked by FCount == InBlock. TNuo4AttachIndexList keeps one index in
 * a tagged word, or many in a block of count, capacity and values, and tells the two apart by the
 * word's lowest bit. Update_Bounds_Total grows a symbol's own boxes by each attachment group and
 * by the lyric extras, and the top queries take the smallest top among non-empty layout boxes.
 */
#include "render/symbol_calc_info.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace nuo4 {

const char* EnumName(TNuo4ArcPassType AValue) {
    switch (AValue) {
        case aptStart:
            return "aptStart";
        case aptEnd:
            return "aptEnd";
        case aptPass:
            return "aptPass";
    }
    // Reached only by a value that no case names.
    return "";
}

const char* EnumName(TNuo4SymbolABCTextInfoType AValue) {
    switch (AValue) {
        case spwabtNone:
            return "spwabtNone";
        case spwabtSectionVoice:
            return "spwabtSectionVoice";
        case spwabtSectionLyrics:
            return "spwabtSectionLyrics";
        case spwabtSectionAttachments:
            return "spwabtSectionAttachments";
        case spwabtSectionPage:
            return "spwabtSectionPage";
        case spwabtReserved:
            return "spwabtReserved";
    }
    return "";
}

// ---- MIDI notes ---------------------------------------------------------------------------------

uint8_t* TNuo4MidiNoteList::Heap() const {
    uint8_t* P;
    // When the list is in a block, the first pointer-sized bytes of FData hold the block's
    // address; memcpy reads it with no alignment demand on FData.
    std::memcpy(&P, FData, sizeof P);
    return P;
}

uint32_t TNuo4MidiNoteList::BlockCount() const {
    uint32_t N;
    // The count sits right after the address, so a block needs no size field of its own; the
    // static_assert in Assign makes sure both fit in the twelve bytes.
    std::memcpy(&N, FData + sizeof(uint8_t*), sizeof N);
    return N;
}

void TNuo4MidiNoteList::Free() {
    // Inline notes own nothing, so resetting FCount is enough; for a block list it also clears the
    // InBlock marker, and Heap() is no longer read.
    if (IsInBlock()) delete[] Heap();
    FCount = 0;
}

void TNuo4MidiNoteList::Assign(const uint8_t* ANotes, size_t ACount) {
    static_assert(sizeof(uint8_t*) + sizeof(uint32_t) <= InlineCount);
    // Thirteen or more notes go to the heap. The new block is filled before Free() runs, so ANotes
    // may point into this list's own storage.
    if (ACount > InlineCount) {
        auto* P = new uint8_t[ACount];
        std::memcpy(P, ANotes, ACount);
        Free();
        const uint32_t N = uint32_t(ACount);
        std::memcpy(FData, &P, sizeof P);
        std::memcpy(FData + sizeof P, &N, sizeof N);
        FCount = InBlock;
    } else {
        // Copied aside first for the same reason: ANotes may be this list's own FData or block,
        // which Free() would release.
        uint8_t Copy[InlineCount];
        if (ACount) std::memcpy(Copy, ANotes, ACount);
        Free();
        if (ACount) std::memcpy(FData, Copy, ACount);
        FCount = uint16_t(ACount);
    }
}

uint8_t TNuo4MidiNoteList::at(size_t AIndex) const {
    // Checked against size(), not FCount, so a block list of 20 notes accepts indexes 0 ... 19.
    if (AIndex >= size()) throw std::out_of_range("TNuo4MidiNoteList::at");
    return data()[AIndex];
}

bool TNuo4MidiNoteList::operator==(const TNuo4MidiNoteList& AOther) const {
    // Compares contents and length only, so two lists of the same notes are equal whether they are
    // inline or in a block.
    return std::equal(begin(), end(), AOther.begin(), AOther.end());
}

bool TNuo4MidiNoteList::operator==(const std::vector<uint8_t>& AOther) const {
    return std::equal(begin(), end(), AOther.begin(), AOther.end());
}

// ---- Attach indexes -----------------------------------------------------------------------------

void TNuo4AttachIndexList::Free() {
    // Resets to an empty small word (tag 1), which also makes the union hold FSmall again.
    if (!IsSmall()) delete[] FBlock;
    FSmall = TSmall();
}

void TNuo4AttachIndexList::CopyFrom(const TNuo4AttachIndexList& AOther) {
    if (AOther.IsSmall()) {
        FSmall = AOther.FSmall;
        return;
    }
    // A copy gets a block exactly as large as the count: 5 indexes take 7 words, with capacity 5.
    const int32_t Count = AOther.FBlock[0];
    FBlock = new int32_t[size_t(Count) + 2];
    FBlock[0] = FBlock[1] = Count;
    std::copy(AOther.begin(), AOther.end(), FBlock + 2);
}

void TNuo4AttachIndexList::push_back(int32_t AIndex) {
    if (IsSmall()) {
        if (FSmall.Tagged == 1) {  // empty: the value goes in place
            // Tag 3 is a count of one (1 * 2 + 1).
            FSmall = {3, AIndex};
            return;
        }
        // A second index outgrows the word: a block of capacity 4 takes the old value as its first
        // entry, and the new one is appended below as the second.
        auto* B = new int32_t[4 + 2];
        B[0] = 1;
        B[1] = 4;
        B[2] = FSmall.Value;
        FBlock = B;
    } else if (FBlock[0] == FBlock[1]) {
        // A full block doubles: capacity 4 holding 4 indexes becomes capacity 8, and the count
        // stays the same until the append below.
        auto* B = new int32_t[size_t(FBlock[1]) * 2 + 2];
        B[0] = FBlock[0];
        B[1] = FBlock[1] * 2;
        std::copy(begin(), end(), B + 2);
        delete[] FBlock;
        FBlock = B;
    }
    // Index 2 + count is the first free slot; the post-increment then counts the new value.
    FBlock[2 + FBlock[0]++] = AIndex;
}

// ---- Bounds -------------------------------------------------------------------------------------

namespace {

TGPRectF MoveLeftEdge(TGPRectF R, double ADelta) {
    R.setLeft(R.left() - ADelta);
    return R;
}

TGPRectF MoveRightEdge(TGPRectF R, double ADelta) {
    R.setRight(R.right() + ADelta);
    return R;
}

}  // namespace

void TrecNuo4BasicCalcInfo::Update_Bounds_Total(const TrecNuo4CalcInfo_SymbolBoundsInfo& ASelf,
                                                bool bLyricOcupy) {
    // United in double and stored once: one rounding, and no conversions per group.
    TrecNuo4CalcInfo_BoundsInfo T = ASelf;
    T.MyUnion(AttachmentsInfo.Articulations.Get().Bounds);
    T.MyUnion(AttachmentsInfo.Arcs.Get().Bounds);
    T.MyUnion(AttachmentsInfo.FangZis.Get().Bounds);
    T.MyUnion(AttachmentsInfo.Attachments.Get().Bounds);
    // Lyrics pass bNoHorz = !bLyricOcupy, so a lyric that does not occupy space widens nothing.
    T.MyUnion(AttachmentsInfo.Lyrics.Get().Bounds, !bLyricOcupy, false);
    // A nonzero extra moves the edges of both boxes outward: a left extra of 1.5 turns a left edge
    // at 10 into 8.5.
    if (ExtraBoundsForLyric_Left != 0) {
        T.Black = MoveLeftEdge(T.Black, ExtraBoundsForLyric_Left);
        T.Layout = MoveLeftEdge(T.Layout, ExtraBoundsForLyric_Left);
    }
    if (ExtraBoundsForLyric_Right != 0) {
        T.Black = MoveRightEdge(T.Black, ExtraBoundsForLyric_Right);
        T.Layout = MoveRightEdge(T.Layout, ExtraBoundsForLyric_Right);
    }
    Bounds_Total = T;
}

namespace {

// The smaller top of the non-empty boxes; 0 when all are empty.
double TopOf(std::initializer_list<const TGPRectF32*> ARects) {
    bool bAny = false;
    double Top = 0;
    for (const TGPRectF32* R : ARects) {
        // Empty boxes are skipped, so the default rectangle of an unused group cannot pull the
        // top.
        if (RectIsEmpty(*R)) continue;
        // The first non-empty box sets Top, and each later one can only lower it: tops 4 and -2
        // give -2.
        Top = bAny ? std::min(Top, R->top()) : R->top();
        bAny = true;
    }
    return Top;
}

}  // namespace

double TrecNuo4BasicCalcInfo::GetArticulationsTop(
    const TrecNuo4CalcInfo_SymbolBoundsInfo& ASelf) const {
    return TopOf({&AttachmentsInfo.Articulations.Get().Bounds.Layout, &ASelf.Layout});
}

double TrecNuo4BasicCalcInfo::GetArcsTop(const TrecNuo4CalcInfo_SymbolBoundsInfo& ASelf) const {
    // The same as GetArticulationsTop, plus the layout box of the arcs group.
    return TopOf({&AttachmentsInfo.Articulations.Get().Bounds.Layout, &ASelf.Layout,
                  &AttachmentsInfo.Arcs.Get().Bounds.Layout});
}

}  // namespace nuo4
