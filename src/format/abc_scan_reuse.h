#pragma once
// The scan of a text after an edit, handed the scan of the text before it: what the edit cannot
// have changed is taken from the previous scan and moved to its new positions instead of being
// read again. The result equals the scan of the text from nothing.

#include "format/abc_buffer.h"

namespace nuo4 {

// Scans AABCText as TNuo4ABCBuffer(AABCText) does. APrevious (scanned with the default
// grammars) gives up its verses when the lines the lyrics scan reads are the same lines, each
// perhaps moved (same count, and each with the same type, text and pieces); it is to be
// dropped after this. The verse records keep their
// addresses, so a layout that refers to them stays valid until APrevious's layout is dropped.
// ALyricsReused tells whether the verses were taken.
TNuo4ABCBuffer Nuo4ScanAfterEdit(TText AABCText, TNuo4ABCBuffer& APrevious,
                                 bool* ALyricsReused = nullptr);

// Whether the lyrics scan reads lyrics from a line of this type (section_lyrics.cpp).
bool Lyrics_LineCarriesLyrics(TNuo4ABCLineType AType);

}  // namespace nuo4
