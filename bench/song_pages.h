#pragma once
// The demo song molihua with its voice, verses and attachments repeated to fill a number of
// pages: the long score a user really edits (words and slurs on every page), not generated notes.

#include <map>
#include <string>

#include "format/abc_buffer.h"
#include "format/score_file.h"
#include "gen/repeated_song.h"
#include "layout/simple_buffer.h"

namespace nuo4::bench {

inline const std::u16string& DemoSong() {
    static const std::u16string Song = [] {
        std::u16string S;
        std::string Error;
        ReadScoreFile(NUO4_SOURCE_DIR "/resources/demo/molihua.nuoabc", S, Error);
        return S;
    }();
    return Song;
}

inline int32_t SongPages(int ARepeats) {
    TNuo4ABCBuffer ABC(gen::RepeatSong(DemoSong(), ARepeats));
    TNuo4SimpleBuffer B(&ABC);
    return int32_t(B.PageInfoArray.size());
}

// The most repeats that still fit APages pages.
inline const std::u16string& SongOfPages(int32_t APages) {
    static std::map<int32_t, std::u16string> Cache;
    if (auto It = Cache.find(APages); It != Cache.end()) return It->second;
    int Low = 1, High = 2;
    while (SongPages(High) <= APages) Low = High, High *= 2;
    while (High - Low > 1) {
        const int Mid = (Low + High) / 2;
        (SongPages(Mid) <= APages ? Low : High) = Mid;
    }
    return Cache[APages] = gen::RepeatSong(DemoSong(), Low);
}

}  // namespace nuo4::bench
