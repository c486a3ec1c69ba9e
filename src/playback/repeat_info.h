#pragma once
// The order in which a score is played, as a musician reads it. The score is cut into columns:
// one measure of a single-part line, or measure k of every part of a braced system line (each
// part keeps its own basic range). Repeat bar lines, voltas and the jump marks (D.C., D.S.,
// segno, coda, "To Coda", Fine, as marks or as texts) are gathered per column from every part,
// and the columns are unfolded into the order they sound.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "format/ko_range.h"

namespace nuo4 {

class TNuo4SimpleBuffer;

struct TrecNuo4PlayColumn {
    std::vector<TKoRange> PartRanges;  // by part index; invalid where a part has no measure
};

struct TrecNuo4Volta {
    int32_t FirstColumn = 0;
    int32_t LastColumn = 0;
    std::vector<int32_t> Numbers;  // the passes it is played on, ascending; empty: by its place
};

// A D.C. or D.S. jump after its column.
struct TrecNuo4Jump {
    int32_t Column = 0;
    bool bDaCapo = true;      // else dal segno
    int32_t SegnoNumber = 0;  // a numbered D.S. goes to the segno of that number; 0 any
    bool bConRep = false;     // repeats are taken again on the way back
};

struct TrecNuo4RepeatInfo {
    std::vector<TrecNuo4PlayColumn> Columns;
    std::vector<bool> StartRepeat;  // a repeat begins at the column
    std::vector<bool> EndRepeat;    // the column closes with an end-repeat bar line
    std::vector<TrecNuo4Volta> Voltas;
    std::vector<TrecNuo4Jump> Jumps;
    std::vector<std::pair<int32_t, int32_t>> Segnos;  // column, number (0 unnumbered)
    std::vector<int32_t> ToCodas;                     // the columns after which "To Coda" jumps
    std::vector<int32_t> Codas;                       // the columns where a coda begins
    std::vector<int32_t> Fines;                       // the columns the music ends with

    // Sizes every per-column list to ACount columns.
    void Resize(int32_t ACount);
    // The column indexes in the order they sound (never longer than ACap).
    std::vector<int32_t> PlayOrder(size_t ACap = 100000) const;
};

// Columns and marks of the whole score, computed each time a melody is built.
TrecNuo4RepeatInfo GetRepeatInfo(const TNuo4SimpleBuffer& ABuffer);

// A volta drawn as an attachment: from its owner to the symbol under its right end (or the
// owner of its right piece on a later line).
struct TrecNuo4AttachVolta {
    int32_t FirstIndex = 0, LastIndex = 0;  // basic indexes
    std::u16string Label;
};
std::vector<TrecNuo4AttachVolta> Nuo4AttachmentVoltas(const TNuo4SimpleBuffer& ABuffer);

// The numbers of a volta label: "1." {1}, "1.2." and "1,2." {1, 2}, "1-3." {1, 2, 3}.
std::vector<int32_t> Nuo4VoltaNumbers(const std::u16string& ALabel);

enum TNuo4JumpMarkKind : uint8_t {
    jmkNone,
    jmkDaCapo,
    jmkDalSegno,
    jmkFine,
    jmkSegno,
    jmkCoda,
    jmkToCoda,
};
// The jump mark a plain text names ("D.C.", "D.S. al Coda", "Fine", "𝄋", "到𝄌", 从头反复, …).
// bConRep: "con rep." is written with it.
TNuo4JumpMarkKind Nuo4JumpMarkOfText(const std::u16string& AText, bool& bConRep);

}  // namespace nuo4
