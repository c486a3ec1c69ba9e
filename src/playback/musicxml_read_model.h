#pragma once
// The MusicXML document as the jianpu writer needs it: parts of measures of timed notes,
// directions and bar lines. Times are ticks of a quarter note divided finely enough for every
// common tuplet, counted from the measure's start.

#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace nuo4::mxl {

constexpr int64_t TicksPerQuarter = 20160;  // 2^6 * 3^2 * 5 * 7

struct TLyric {
    int32_t Verse = 1;
    std::u16string Text;
    std::string Syllabic;  // single, begin, middle, end
    bool bExtend = false;
};

struct TNote {
    int64_t Onset = 0, Dur = 0;
    int32_t Voice = 1, Staff = 1;
    bool bChord = false, bGrace = false, bRest = false, bUnpitched = false, bCue = false;
    int32_t Step = 0, Octave = 4, Alter = 0;  // written letter (C = 0 ... B = 6), sounding
    int32_t Midi = 60;                        // sounding
    bool bAccidentalShown = false;
    int32_t ActualNotes = 0, NormalNotes = 0;  // time modification
    bool bTieStart = false, bTieStop = false;
    int32_t SlurStarts = 0, SlurStops = 0;
    bool bTupletStart = false, bTupletStop = false;
    int32_t TupletStarts = 0, TupletStops = 0;  // brackets opened and closed here (nesting)
    std::vector<std::string> Articulations;     // DunYin, ZhongYin, ... names of the score text
    std::vector<TLyric> Lyrics;
};

enum TDirectionKind : uint8_t { dkDynamic, dkWords, dkTempo, dkWedge, dkJump };

struct TDirection {
    int64_t Onset = 0;
    int32_t Staff = 1;
    TDirectionKind Kind = dkWords;
    std::string Name;  // dynamic mark, wedge type, jump (Repeat-DC, Repeat-Segno, ...)
    std::u16string Text;
    double Tempo = 0;
    bool bSoundOnly = false;  // a tempo given for playback only, with no metronome mark
};

struct TMeasure {
    std::vector<TNote> Notes;
    std::vector<TDirection> Directions;
    int64_t Length = 0;  // the farthest time reached
    bool bImplicit = false;
    int32_t Fifths = INT_MIN;  // a key given here
    int32_t Beats = 0, BeatType = 0;
    bool bSenzaMisura = false;
    bool bRepeatForward = false, bRepeatBackward = false, bFinal = false, bDouble = false;
    std::string EndingStart, EndingStop;  // the numbers of an ending that starts or ends here
};

struct TPart {
    std::string Id;
    std::u16string Name;
    std::vector<TMeasure> Measures;
};

struct TScore {
    std::u16string Title, SubTitle, Composer, Lyricist;
    std::vector<TPart> Parts;
    std::map<std::string, int32_t> LeftOut;
};

// The XML text into the model; false with AError for input that is not a MusicXML score.
bool ParseScore(const std::string& AXml, TScore& AScore, std::string& AError);
// The root document of a compressed archive; false with AError.
bool UnzipRootFile(const std::string& AZip, std::string& AXml, std::string& AError);

}  // namespace nuo4::mxl
