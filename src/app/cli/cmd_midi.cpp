// nuo4-cli midi FILE -o OUT.mid: the melody of the whole score as a Standard MIDI File.

#include <ostream>

#include "app/cli/cli_files.h"
#include "app/cli/cli_programs.h"
#include "app/cli/commands.h"
#include "app/cli/layout_document.h"
#include "playback/melody_build.h"
#include "playback/midi_write.h"

namespace nuo4::cli {

// Reads the arguments, loads the score, builds the melody of the whole score and writes it as a
// Standard MIDI File. Returns 0 on success and 2 on any usage, load or write error, always with
// one line on AErr for the error.
int RunMidi(const TArgs& AArgs, std::ostream& AOut, std::ostream& AErr) {
    TrecNuo4Melody_PlayInfo Info;
    std::string Input, Output;
    // Arguments may come in any order. The first argument not starting with '-' is the input. A
    // second such argument, an unknown option, or -o or --program with no value after it falls
    // through to the error branch.
    for (size_t I = 0; I < AArgs.size(); ++I) {
        if (AArgs[I] == "-o" && I + 1 < AArgs.size()) {
            Output = AArgs[++I];
        } else if (AArgs[I] == "--program" && I + 1 < AArgs.size()) {
            std::string Error;
            // Each --program changes Info.InitStatus before the melody is built, so every option
            // given reaches both Melody_MakeBuffer and the InitBuffer fallback.
            if (!ApplyProgramOption(AArgs[++I], Info.InitStatus, Error)) {
                AErr << "nuo4-cli midi: " << Error << "\n";
                return 2;
            }
        } else if (!AArgs[I].empty() && AArgs[I][0] != '-' && Input.empty()) {
            Input = AArgs[I];
        } else {
            AErr << "nuo4-cli midi: unexpected argument '" << AArgs[I]
                 << "' (usage: nuo4-cli midi FILE -o OUT.mid [--program PART=N]...)\n";
            return 2;
        }
    }
    if (Input.empty() || Output.empty()) {
        AErr << "nuo4-cli midi: expected a score file and -o OUT.mid (usage: nuo4-cli midi FILE "
                "-o OUT.mid [--program PART=N]...)\n";
        return 2;
    }
    TLayoutDocument Doc;
    std::string Error;
    if (!LoadLayoutDocument(Input, Doc, Error)) {
        AErr << "nuo4-cli midi: " << Error << "\n";
        return 2;
    }
    // The encoding note is only a warning; the export goes on.
    if (const std::string Note = ScoreEncodingNote(Input, Doc.Encoding); !Note.empty())
        AErr << "nuo4-cli midi: " << Note << "\n";
    TNuo4Melody Melody;
    Info.PlayRange = mprWhole;
    // A score without notes still gives a valid file: its conductor track alone.
    if (!Melody_MakeBuffer(*Doc.Buffer, Info, Melody)) Melody.InitBuffer(Info.InitStatus);
    // A capped buffer is still written, so the file holds the melody only up to the cap; the
    // message says where it was cut.
    if (Melody.MidiBuffer().Capped())
        AErr << "nuo4-cli midi: the melody was cut at " << Nuo4MidiEventCap << " events\n";
    if (!WriteOutputFile(Output, TMidiWrite(Melody.MidiBuffer()).ToBytes(), "midi", AErr)) return 2;
    int32_t Notes = 0;
    // Sums the note-ons of all 16 MIDI channels (0 ... 15), so notes of several parts and of
    // chords each count once per strike.
    for (int32_t C = 0; C < 16; ++C) Notes += Melody.MidiBuffer().NoteOnCount(C);
    AOut << Output << ": " << Notes << " note(s)\n";
    return 0;
}

}  // namespace nuo4::cli
