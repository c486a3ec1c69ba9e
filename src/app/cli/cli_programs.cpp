/*
 * Parses "--program PART=N": both sides of '=' must be whole decimal integers. The part, counted
 * from 1, is mapped to its MIDI channel, and the program is stored zero-based, so "2=41" stores 40
 * for part index 1's channel.
 */
#include "app/cli/cli_programs.h"

#include <charconv>

#include "playback/melody.h"

namespace nuo4::cli {

bool ApplyProgramOption(const std::string& AValue, TMidiBufferInitStatus& AStatus,
                        std::string& AError) {
    const size_t Eq = AValue.find('=');
    int Part = 0, Program = 0;
    const char* B = AValue.data();
    const char* E = B + AValue.size();
    // from_chars must consume each side completely, so "1=5x", "=5" and "1=" all fail.
    const bool bOk = Eq != std::string::npos && std::from_chars(B, B + Eq, Part).ptr == B + Eq &&
                     std::from_chars(B + Eq + 1, E, Program).ptr == E;
    const int32_t Channel = bOk ? TNuo4Melody::GetMidiChannelFromPartIndex(Part - 1) : -1;
    if (!bOk || Part < 1 || Channel < 0 || Program < 1 || Program > 128) {
        AError =
            "--program expects PART=N with a part from 1 to 15 and a program from 1 to 128, "
            "not '" +
            AValue + "'";
        return false;
    }
    AStatus.Voices[size_t(Channel)] = uint8_t(Program - 1);
    return true;
}

}  // namespace nuo4::cli
