// nuo4-cli musicxml FILE -o OUT.musicxml [--program PART=N]...: the score as a MusicXML 4.0
// partwise document, each part with the instrument the midi command would give it.

#include <ostream>

#include "app/cli/cli_files.h"
#include "app/cli/cli_programs.h"
#include "app/cli/commands.h"
#include "app/cli/layout_document.h"
#include "playback/musicxml_write.h"

namespace nuo4::cli {

int RunMusicXml(const TArgs& AArgs, std::ostream& AOut, std::ostream& AErr) {
    static const char* const Usage =
        " (usage: nuo4-cli musicxml FILE -o OUT.musicxml [--program PART=N]...)\n";
    // The same PART=N options as the midi command, so each part gets the instrument the midi
    // command would give it.
    TMidiBufferInitStatus Play;
    TArgs Rest;
    // --program and its value are taken out first. Rest then holds only what ReadInputOutputArgs
    // has to check: the score file and -o OUT.
    for (size_t I = 0; I < AArgs.size(); ++I) {
        if (AArgs[I] == "--program" && I + 1 < AArgs.size()) {
            std::string Error;
            if (!ApplyProgramOption(AArgs[++I], Play, Error)) {
                AErr << "nuo4-cli musicxml: " << Error << "\n";
                return 2;
            }
        } else {
            Rest.push_back(AArgs[I]);
        }
    }
    std::string Input, Output;
    // ReadInputOutputArgs reports its own errors on AErr, so this only returns.
    if (!ReadInputOutputArgs(Rest, "musicxml", "expected a score file and -o OUT.musicxml", Usage,
                             Input, Output, AErr))
        return 2;
    TLayoutDocument Doc;
    std::string Error;
    if (!LoadLayoutDocument(Input, Doc, Error)) {
        AErr << "nuo4-cli musicxml: " << Error << "\n";
        return 2;
    }
    if (const std::string Note = ScoreEncodingNote(Input, Doc.Encoding); !Note.empty())
        AErr << "nuo4-cli musicxml: " << Note << "\n";
    TrecNuo4MusicXmlStats Stats;
    // The writer fills Stats while it writes and takes each part's instrument from Play.
    const std::string Xml = Nuo4MusicXml_Write(*Doc.Buffer, &Stats, &Play);
    if (!WriteOutputFile(Output, Xml, "musicxml", AErr)) return 2;
    // The note count is Stats.StruckNotes.
    AOut << Output << ": " << Stats.Parts << " part(s), " << Stats.Measures << " measure(s), "
         << Stats.StruckNotes << " note(s)\n";
    return 0;
}

}  // namespace nuo4::cli
