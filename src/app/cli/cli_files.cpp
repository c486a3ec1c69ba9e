/*
 * Holds the file steps shared by the commands: reading a score into UTF-16 text, writing an output
 * file atomically, and parsing the common "FILE -o OUT" pair. Each function reports trouble as
 * lines on the error stream that start with "nuo4-cli" and the command's name, and returns false
 * so the command can stop with its own status.
 */
#include "app/cli/cli_files.h"

#include <ostream>

#include "format/score_file_save.h"

namespace nuo4::cli {

std::string ScoreEncodingNote(const std::string& APath, TNuo4ScoreFileEncoding AEncoding) {
    // Only the two UTF-16 encodings detected without a byte-order mark get a note; every other
    // encoding gives an empty string, and callers print nothing.
    if (AEncoding != sfeUtf16LENoMark && AEncoding != sfeUtf16BENoMark) return {};
    return "'" + APath + "' has no byte-order mark; read as " + ScoreFileEncodingName(AEncoding);
}

bool ReadScoreInput(const std::string& APath, const char* ACommand, std::u16string& AText,
                    std::ostream& AErr) {
    std::string Error;
    TNuo4ScoreFileEncoding Encoding = sfeUtf8;
    std::string Warning;
    // On failure only the read error is printed; warnings and the encoding note are reported only
    // for a file that was read.
    if (!ReadScoreFile(APath, AText, Error, &Encoding, &Warning)) {
        AErr << "nuo4-cli " << ACommand << ": " << Error << "\n";
        return false;
    }
    // A warning and an encoding note each add one line but never make the read fail.
    if (!Warning.empty())
        AErr << "nuo4-cli " << ACommand << ": '" << APath << "': " << Warning << "\n";
    if (const std::string Note = ScoreEncodingNote(APath, Encoding); !Note.empty())
        AErr << "nuo4-cli " << ACommand << ": " << Note << "\n";
    return true;
}

bool WriteOutputFile(const std::string& APath, std::string_view ABytes, const char* ACommand,
                     std::ostream& AErr) {
    std::string Error;
    if (WriteFileAtomic(APath, ABytes, Error)) return true;
    AErr << "nuo4-cli " << ACommand << ": " << Error << "\n";
    return false;
}

bool ReadInputOutputArgs(const std::vector<std::string>& AArgs, const char* ACommand,
                         const char* AMissing, const char* AUsage, std::string& AInput,
                         std::string& AOutput, std::ostream& AErr) {
    // "-o" takes the next argument as the output, and a later "-o" replaces an earlier one. The
    // first non-empty argument without a leading dash is the input. Anything else is rejected: a
    // second positional, an empty argument, another option, or an "-o" in last place. Example:
    // ["a.nuoabc", "b"] stops at "unexpected argument 'b'".
    for (size_t I = 0; I < AArgs.size(); ++I) {
        if (AArgs[I] == "-o" && I + 1 < AArgs.size()) {
            AOutput = AArgs[++I];
        } else if (!AArgs[I].empty() && AArgs[I][0] != '-' && AInput.empty()) {
            AInput = AArgs[I];
        } else {
            AErr << "nuo4-cli " << ACommand << ": unexpected argument '" << AArgs[I] << "'"
                 << AUsage;
            return false;
        }
    }
    if (AInput.empty() || AOutput.empty()) {
        AErr << "nuo4-cli " << ACommand << ": " << AMissing << AUsage;
        return false;
    }
    return true;
}

}  // namespace nuo4::cli
