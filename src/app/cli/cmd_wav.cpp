// nuo4-cli wav FILE -o OUT.wav [--soundfont SF2]: the melody of the whole score rendered
// offline through the software synthesiser.

#ifdef NUO4_WITH_FLUIDSYNTH

#include <ostream>

#include "app/cli/cli_files.h"
#include "app/cli/cli_programs.h"
#include "app/cli/commands.h"
#include "app/cli/layout_document.h"
#include "playback/fluid_output.h"
#include "playback/melody_build.h"

namespace nuo4::cli {

// Builds the melody of the whole score as the midi command does and renders it to WAV bytes with a
// SoundFont. Returns 0 on success and 2 on usage, load, render or write errors.
int RunWav(const TArgs& AArgs, std::ostream& AOut, std::ostream& AErr) {
    const char* Usage =
        " (usage: nuo4-cli wav FILE -o OUT.wav [--soundfont SF2] [--program PART=N]...)\n";
    TrecNuo4Melody_PlayInfo Info;
    std::string Input, Output, SoundFont;
    // Arguments may come in any order; a second input, an unknown option, or an option with no
    // value after it is an error.
    for (size_t I = 0; I < AArgs.size(); ++I) {
        if (AArgs[I] == "-o" && I + 1 < AArgs.size()) {
            Output = AArgs[++I];
        } else if (AArgs[I] == "--program" && I + 1 < AArgs.size()) {
            std::string Error;
            if (!ApplyProgramOption(AArgs[++I], Info.InitStatus, Error)) {
                AErr << "nuo4-cli wav: " << Error << "\n";
                return 2;
            }
        } else if (AArgs[I] == "--soundfont" && I + 1 < AArgs.size()) {
            SoundFont = AArgs[++I];
        } else if (!AArgs[I].empty() && AArgs[I][0] != '-' && Input.empty()) {
            Input = AArgs[I];
        } else {
            AErr << "nuo4-cli wav: unexpected argument '" << AArgs[I] << "'" << Usage;
            return 2;
        }
    }
    if (Input.empty() || Output.empty()) {
        AErr << "nuo4-cli wav: expected a score file and -o OUT.wav" << Usage;
        return 2;
    }
    // With no --soundfont, the default SoundFont is used.
    if (SoundFont.empty()) SoundFont = Nuo4DefaultSoundFont();
    TLayoutDocument Doc;
    std::string Error;
    if (!LoadLayoutDocument(Input, Doc, Error)) {
        AErr << "nuo4-cli wav: " << Error << "\n";
        return 2;
    }
    if (const std::string Note = ScoreEncodingNote(Input, Doc.Encoding); !Note.empty())
        AErr << "nuo4-cli wav: " << Note << "\n";
    TNuo4Melody Melody;
    // A score without notes still gets a melody buffer built from the initial status, so it
    // reaches the renderer.
    if (!Melody_MakeBuffer(*Doc.Buffer, Info, Melody)) Melody.InitBuffer(Info.InitStatus);
    std::string Wav;
    // The renderer writes the whole WAV file into Wav in memory and puts its reason in Error on
    // failure; the output file is only written after it succeeds.
    if (!RenderMelodyToWav(Melody.MidiBuffer(), SoundFont, Wav, Error)) {
        AErr << "nuo4-cli wav: " << Error << "\n";
        return 2;
    }
    if (!WriteOutputFile(Output, Wav, "wav", AErr)) return 2;
    // TotalTime is divided by 1000 to print seconds, so 61500 prints as 61.5 s.
    AOut << Output << ": " << Melody.MidiBuffer().TotalTime() / 1000.0 << " s\n";
    return 0;
}

}  // namespace nuo4::cli

#endif
