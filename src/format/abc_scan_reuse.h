#pragma once
// The scan of a text after an edit, handed the scan of the text before it: what the edit cannot
// have changed is taken from the previous scan and moved to its new positions instead of being
// read again. The result equals the scan of the text from nothing.

#include <cstdint>

#include "format/abc_buffer.h"

namespace nuo4 {

// What a scan after an edit took from the previous scan.
struct TrecNuo4ScanReuseInfo {
    // The lines outside the edited ones were taken; false when every line was read again (a
    // comment block in the text or typed: a comment can then span lines).
    bool bLinesReused = false;
    // Lines whose type was found again: the edited lines, and the unchanged lines after an
    // edited one until the section and prefix lines in force are those of the previous scan again.
    int32_t LinesTyped = 0;
    // Lines between the first and the last changed place that were found unchanged and taken
    // (an edit that changes several places: a note and the attachment addresses after it).
    int32_t LinesTakenBetween = 0;
    bool bLyricsReused = false;
    int32_t VoiceSymbolsReused = 0;
    int32_t AttachmentsReused = 0;
};

// Scans AABCText as TNuo4ABCBuffer(AABCText) does. APrevious (scanned with the default
// grammars) gives up what the edit left: the lines before and after the edited ones with their
// comments, pieces and types, the unchanged lines between edited ones with their types (when
// the lines before leave the same state), the voice symbols and attachment items of all those
// lines, and the verses when the lines the lyrics scan reads are the same lines, each perhaps
// moved. Records are moved, not copied (verse records keep their addresses, so a layout that refers
// to them stays valid until APrevious's layout is dropped), and APrevious is left empty: it is to
// be dropped after this. AInfo, when given, tells what was taken.
TNuo4ABCBuffer Nuo4ScanAfterEdit(TText AABCText, TNuo4ABCBuffer& APrevious,
                                 TrecNuo4ScanReuseInfo* AInfo = nullptr);

// Whether the lyrics scan reads lyrics from a line of this type (section_lyrics.cpp).
bool Lyrics_LineCarriesLyrics(TNuo4ABCLineType AType);

}  // namespace nuo4
