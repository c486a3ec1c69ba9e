/*
 * Runs the nuo4-cli command line. A table of commands is built once, each entry holding a name, a
 * usage line, a summary and a handler. The render-dependent entries are present only under
 * NUO4_CLI_WITH_RENDER, and the wav entry only under NUO4_WITH_FLUIDSYNTH. RunCli answers the help
 * forms itself; otherwise it takes the first entry whose name equals the first argument and runs
 * it through RunCommandGuarded with the remaining arguments. The help text is printed from the
 * same table, so every entry appears there with its usage and summary.
 */
#include <iostream>
#include <new>
#include <stdexcept>

#include "app/cli/commands.h"

namespace nuo4::cli {

// The table is built on the first call and lives for the whole run, so references into it stay
// valid. Its order is the order the help lists the commands, and because RunCli takes the first
// name that matches, an entry with a repeated name could never be reached.
const std::vector<TCommand>& AllCommands() {
    static const std::vector<TCommand> Commands = {
        {"scan", "scan FILE", "lines, line types, comments and sections of a score as JSON",
         RunScan},
        {"parse", "parse FILE",
         "parse records of every section (voice symbols, options, fonts, title, lyrics, "
         "attachments, page items) as JSON",
         RunParse},
        {"empty", "empty", "the text of a new document", RunEmpty},
#ifdef NUO4_CLI_WITH_RENDER
        {"glyphs", "glyphs [--symbols] [--draw-list LIST.json] -o SHEET.png|SHEET.pdf",
         "specimen of the music font: every note digit face and glyph descriptor; with "
         "--symbols the symbol sheet (notes, chords, graces, arcs, tuplets, bar lines, voltas, "
         "meters, keys, tempo marks, texts); --draw-list also writes every symbol's path items",
         RunGlyphs},
        {"layout", "layout FILE",
         "the laid-out score as JSON: pages, lines, measures, paragraphs, system lines, basic "
         "symbols and rules-check results",
         RunLayout},
        {"render", "render FILE -o OUT.pdf|OUT.svg|OUT.png [--dpi N] [--page N] [--aux]",
         "the pages of a score as a vector PDF, SVG or PNG images (150 dpi unless given); "
         "--aux adds the score view's auxiliary information",
         RunRender},
        {"midi", "midi FILE -o OUT.mid [--program PART=N]...",
         "the melody of the whole score as a Standard MIDI File (format 1, 480 ticks per "
         "quarter note, repeats unfolded); --program gives part PART the General MIDI "
         "program N (1-128)",
         RunMidi},
        {"transcribe", "transcribe EVENTS.json -o OUT.nuoabc",
         "transcribes a played melody ({\"meter\": \"2/4\", \"tempo\": 90 or \"taps\": [ms, ...], "
         "\"notes\": [[down ms, up ms, pitch], ...]}) into a score, as speed entry does",
         RunTranscribe},
        {"musicxml", "musicxml FILE -o OUT.musicxml [--program PART=N]...",
         "the score as MusicXML 4.0 (partwise): parts with their instruments, notes, lyrics, "
         "key, meter, tempo, slurs, ties, tuplets, repeats and voltas as written; --program "
         "gives part PART the General MIDI program N (1-128)",
         RunMusicXml},
        {"import", "import FILE -o OUT.nuoabc",
         "a MusicXML score (.musicxml, .xml partwise or timewise, .mxl) as a jianpu score; "
         "what jianpu cannot express is summarised on stderr",
         RunImport},
        {"edit",
         "edit FILE REQUEST [ARGS...] [--caret I[,right]] [--selection A,B] "
         "[--highlight basic:I|attach:I|page:I] [-o OUT] [--then REQUEST ...]",
         "runs edit requests (caret moves, spacing, paragraphs, voice edits) and prints their "
         "answers as JSON; -o saves the edited score; see nuo4-cli edit --help",
         RunEdit},
        {"type", "type FILE KEYS -o OUT [--four-octaves] [--auto-barline] ...",
         "types a key sequence (\"1 2 3 Space - Ctrl+Z Shift+Left\") into the score through the "
         "editor's key table and saves the result; see nuo4-cli type --help",
         RunType},
        {"help-pdf", "help-pdf PAGE.html -o OUT.pdf",
         "a help page as an A4 PDF; every <pre class=\"score\"> example in it is laid out and "
         "shown as the picture of its lines",
         RunHelpPdf},
#endif
#ifdef NUO4_WITH_FLUIDSYNTH
        {"wav", "wav FILE -o OUT.wav [--soundfont SF2] [--program PART=N]...",
         "the melody of the whole score rendered offline through FluidSynth (44.1 kHz, 16-bit "
         "stereo), with the installed General MIDI SoundFont unless one is given",
         RunWav},
#endif
    };
    return Commands;
}

namespace {
// Prints one usage line and one indented summary per table entry, then the --help line, which has
// no entry of its own.
void PrintHelp(std::ostream& AOut) {
    AOut << "nuo4-cli: headless tool of the Nuo4 jianpu score editor\n\nUsage:\n";
    for (const auto& C : AllCommands())
        AOut << "  nuo4-cli " << C.Usage << "\n      " << C.Summary << "\n";
    AOut << "  nuo4-cli --help\n      show this text\n";
}
}  // namespace

// Returns the command's own status when it finishes. Any exception becomes one line naming the
// command, plus status 2. std::bad_alloc is caught before std::exception because it derives from
// it; in the other order, out-of-memory would be reported as an internal error.
int RunCommandGuarded(const TCommand& ACommand, const TArgs& AArgs, std::ostream& AOut,
                      std::ostream& AErr) {
    // Whatever escapes a command ends it with one line and the failure status, never an abort.
    try {
        return ACommand.Run(AArgs, AOut, AErr);
    } catch (const std::bad_alloc&) {
        AErr << "nuo4-cli " << ACommand.Name << ": out of memory\n";
    } catch (const std::exception& E) {
        AErr << "nuo4-cli " << ACommand.Name << ": internal error: " << E.what() << "\n";
    } catch (...) {
        AErr << "nuo4-cli " << ACommand.Name << ": internal error\n";
    }
    return 2;
}

int RunCli(const TArgs& AArgs, std::ostream& AOut, std::ostream& AErr) {
    // AArgs starts at the command name. With no arguments at all, the help goes to the error
    // stream with status 2, as a usage error. An explicit request such as "nuo4-cli -h" prints it
    // to the output with status 0.
    if (AArgs.empty() || AArgs[0] == "--help" || AArgs[0] == "-h" || AArgs[0] == "help") {
        PrintHelp(AArgs.empty() ? AErr : AOut);
        return AArgs.empty() ? 2 : 0;
    }
    // The name must match exactly, case included. The handler gets a copy of the arguments without
    // that name: "render a.nuoabc -o b.pdf" passes ["a.nuoabc", "-o", "b.pdf"].
    for (const auto& C : AllCommands())
        if (AArgs[0] == C.Name)
            return RunCommandGuarded(C, TArgs(AArgs.begin() + 1, AArgs.end()), AOut, AErr);
    AErr << "nuo4-cli: unknown command '" << AArgs[0] << "' (see nuo4-cli --help)\n";
    return 2;
}

}  // namespace nuo4::cli
