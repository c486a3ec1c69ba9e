#pragma once
// "--program PART=N": the General MIDI program N (1 ... 128, as the play window numbers them)
// for part PART (from 1) of the midi and wav commands.

#include <string>

#include "playback/melody_build.h"

namespace nuo4::cli {

// Sets the channel of the part in AStatus; false (with AError) for a value that names no part
// with a channel or no program.
bool ApplyProgramOption(const std::string& AValue, TMidiBufferInitStatus& AStatus,
                        std::string& AError);

}  // namespace nuo4::cli
