// MusicXML reading: arbitrary bytes (mostly mutated MusicXML and .mxl archives) are read into a
// score text or refused. Nothing may crash or hang; a refusal leaves no text and gives a reason,
// and a score that is read scans as a document with a voice.
#include <cstddef>
#include <cstdint>
#include <string>

#include "format/abc_buffer.h"
#include "fuzz_input.h"
#include "playback/musicxml_read.h"

using namespace nuo4;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
    const std::string Bytes(reinterpret_cast<const char*>(AData), ASize);
    TrecNuo4MusicXmlImport R;
    // The braces are fitted by a layout, which this target leaves to the pipeline's.
    if (!Nuo4MusicXml_Read(Bytes, R, false)) {
        NUO4_FUZZ_CHECK(R.Text.empty() && !R.Error.empty());
        return 0;
    }
    NUO4_FUZZ_CHECK(R.Parts > 0);
    // The text stays in proportion to the input: no runaway of rests or ties.
    NUO4_FUZZ_CHECK(R.Text.size() < 4096 + 64 * ASize);
    TNuo4ABCBuffer B(R.Text);
    NUO4_FUZZ_CHECK(B.Section_Voice.ABCTextRange_SectionName.IsValid());
    return 0;
}
