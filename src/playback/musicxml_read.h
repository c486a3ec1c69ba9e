#pragma once
// Reading MusicXML (partwise, timewise and compressed .mxl) into a jianpu score text: keys as
// "1=", pitches as degrees with octave dots and accidentals, durations in jianpu's beat grouping,
// ties, tuplets, graces, chords, lyrics of every verse, repeats and endings, several staves as
// braced parts, further voices of a staff as temporary voices where they fit (else as parts).
// What jianpu cannot say is counted in the summary.

#include <map>
#include <string>

namespace nuo4 {

struct TrecNuo4MusicXmlImport {
    std::u16string Text;                     // the score, with CR line breaks
    std::map<std::string, int32_t> LeftOut;  // what was left out: name -> count
    std::string Error;                       // set when nothing could be read
    int32_t Parts = 0, Measures = 0, Notes = 0;
};

// The document's bytes: a zip archive (.mxl) or the XML itself. False, with Error, for input
// that is no MusicXML score or that cannot be read whole; the text is then empty. Temporary
// voices are raised clear of their melody's ink, and the braces of several parts fitted to the
// laid-out lines, unless bFitToLayout is false (no layout runs).
bool Nuo4MusicXml_Read(const std::string& ABytes, TrecNuo4MusicXmlImport& AResult,
                       bool bFitToLayout = true);
bool Nuo4MusicXml_ReadFile(const std::string& APath, TrecNuo4MusicXmlImport& AResult);

// "2 clef changes, 1 glissando left out"; empty when nothing was left out.
std::string Nuo4MusicXml_Summary(const TrecNuo4MusicXmlImport& AResult);

// Whether a file name is one the reader takes (.musicxml, .xml, .mxl).
bool Nuo4MusicXml_IsFileName(const std::string& APath);

}  // namespace nuo4
