/*
 * Loads a score for the headless commands. It reads the file and makes an offscreen GUI
 * application when none exists. It then starts the music font, scans the text and builds the
 * layout buffer from the scan. The destructor frees these in the reverse order.
 */
#include "app/cli/layout_document.h"

#include <cstdlib>

#include "format/score_file.h"
#include "render/measure_surface.h"
#include "render/music_font.h"

namespace nuo4::cli {

TLayoutDocument::~TLayoutDocument() {
    // The layout buffer was built from a pointer to the scanned buffer, so it goes first.
    Buffer.reset();
    ABCBuffer.reset();
    // The font is finished here only when this document made the application.
    if (App) Nuo4Render_Done();
}

std::unique_ptr<QGuiApplication> MakeCliGuiApp() {
    if (QCoreApplication::instance()) return nullptr;
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int Argc = 1;
    static char Name[] = "nuo4-cli";
    static char* Argv[] = {Name, nullptr};
    return std::make_unique<QGuiApplication>(Argc, Argv);
}

bool LoadLayoutDocument(const std::string& APath, TLayoutDocument& ADoc, std::string& AError) {
    std::u16string Text;
    if (!ReadScoreFile(APath, Text, AError, &ADoc.Encoding)) return false;
    ADoc.App = MakeCliGuiApp();
    Nuo4Render_Init();
    ADoc.ABCBuffer = std::make_unique<TNuo4ABCBuffer>(Text);
    // Texts of the voice and the attachments are measured and outlined while building.
    TNuo4MeasureSurfaceScope Surface;
    ADoc.Buffer = std::make_unique<TNuo4SimpleBuffer>(ADoc.ABCBuffer.get());
    return true;
}

}  // namespace nuo4::cli
