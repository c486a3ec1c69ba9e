// nuo4-cli import FILE -o OUT.nuoabc: a MusicXML score (.musicxml, .xml, .mxl) as a jianpu
// score; what jianpu could not express is summarised on stderr.

#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "app/cli/cli_files.h"
#include "app/cli/commands.h"
#include "app/cli/layout_document.h"
#include "format/score_file_save.h"
#include "playback/musicxml_read.h"

namespace nuo4::cli {

int RunImport(const TArgs& AArgs, std::ostream& AOut, std::ostream& AErr) {
    static const char* const Usage = " (usage: nuo4-cli import FILE -o OUT.nuoabc)\n";
    std::string Input, Output;
    if (!ReadInputOutputArgs(AArgs, "import", "expected a MusicXML file and -o OUT.nuoabc", Usage,
                             Input, Output, AErr))
        return 2;
    // The braces of several parts are fitted on the laid-out score, whose fonts need a GUI
    // application (offscreen when headless).
    const std::unique_ptr<QGuiApplication> App = MakeCliGuiApp();
    TrecNuo4MusicXmlImport Result;
    if (!Nuo4MusicXml_ReadFile(Input, Result)) {
        AErr << "nuo4-cli import: " << Input << ": " << Result.Error << "\n";
        return 2;
    }
    std::string Error;
    if (!SaveScoreFileAtomic(Output, Result.Text, Error)) {
        AErr << "nuo4-cli import: " << Error << "\n";
        return 2;
    }
    if (const std::string Summary = Nuo4MusicXml_Summary(Result); !Summary.empty())
        AErr << "nuo4-cli import: " << Summary << "\n";
    AOut << Output << ": " << Result.Parts << " part(s), " << Result.Measures << " measure(s), "
         << Result.Notes << " note(s)\n";
    return 0;
}

}  // namespace nuo4::cli
