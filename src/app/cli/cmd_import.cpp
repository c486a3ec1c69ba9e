// nuo4-cli import FILE -o OUT.nuoabc: a MusicXML score (.musicxml, .xml, .mxl) as a jianpu
// score; what jianpu could not express is summarised on stderr.

#include <QGuiApplication>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "app/cli/commands.h"
#include "format/score_file_save.h"
#include "playback/musicxml_read.h"

namespace nuo4::cli {

int RunImport(const TArgs& AArgs, std::ostream& AOut, std::ostream& AErr) {
    static const char* const Usage = " (usage: nuo4-cli import FILE -o OUT.nuoabc)\n";
    std::string Input, Output;
    for (size_t I = 0; I < AArgs.size(); ++I) {
        if (AArgs[I] == "-o" && I + 1 < AArgs.size()) {
            Output = AArgs[++I];
        } else if (!AArgs[I].empty() && AArgs[I][0] != '-' && Input.empty()) {
            Input = AArgs[I];
        } else {
            AErr << "nuo4-cli import: unexpected argument '" << AArgs[I] << "'" << Usage;
            return 2;
        }
    }
    if (Input.empty() || Output.empty()) {
        AErr << "nuo4-cli import: expected a MusicXML file and -o OUT.nuoabc" << Usage;
        return 2;
    }
    // The braces of several parts are fitted on the laid-out score, whose fonts need a GUI
    // application (offscreen when headless).
    std::unique_ptr<QGuiApplication> App;
    if (!QCoreApplication::instance()) {
        if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int Argc = 1;
        static char Name[] = "nuo4-cli";
        static char* Argv[] = {Name, nullptr};
        App = std::make_unique<QGuiApplication>(Argc, Argv);
    }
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
