#pragma once
// The files of the commands. Reading a score: the read error, or the remark that the encoding
// was recognised without a byte-order mark, goes to the error stream under the command's name.
// Every output file is written in one atomic step (format/score_file_save.h).

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "format/score_file.h"

namespace nuo4::cli {

// Empty unless the encoding was recognised without a byte-order mark.
std::string ScoreEncodingNote(const std::string& APath, TNuo4ScoreFileEncoding AEncoding);

// Prints "nuo4-cli ACommand: ..." lines to AErr; false when the file cannot be read.
bool ReadScoreInput(const std::string& APath, const char* ACommand, std::u16string& AText,
                    std::ostream& AErr);

// Reads "FILE -o OUT" arguments; false after "nuo4-cli ACommand: ..." and AUsage on AErr when
// an argument is unexpected or one of the two is missing (AMissing names what is expected).
bool ReadInputOutputArgs(const std::vector<std::string>& AArgs, const char* ACommand,
                         const char* AMissing, const char* AUsage, std::string& AInput,
                         std::string& AOutput, std::ostream& AErr);

// Writes an output file atomically; false after "nuo4-cli ACommand: cannot write 'APath': why".
bool WriteOutputFile(const std::string& APath, std::string_view ABytes, const char* ACommand,
                     std::ostream& AErr);

}  // namespace nuo4::cli
