/*
 * Saves and finds crash-recovery copies of documents as small self-describing files.
 * FormatRecoveryFile and ParseRecoveryFile define the byte layout: a magic line, five "key value"
 * lines in fixed order, an empty line, then the UTF-8 text, which is checked against its byte
 * count. TNuo4RecoveryStore writes one file per document through WriteFileAtomic and remembers the
 * last text it wrote for each document, so identical writes are skipped. When its folder cannot be
 * written it moves to a fallback folder. FindLeftovers scans every folder for files whose writer
 * is gone, using /proc start times or kill to tell a live writer from a reused pid.
 */
#include "editor/recovery_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "format/abc_common.h"
#include "format/score_file_save.h"

namespace nuo4 {

namespace {

constexpr std::string_view Magic = "NUO4RECOVERY 1\n";
constexpr std::string_view FilePrefix = "Recovery-";
constexpr std::string_view FileSuffix = ".nuo4rec";

// A path may hold any byte but NUL; the header is line based, so breaks and the escape itself
// are escaped.
std::string EscapeLine(std::string_view S) {
    std::string R;
    for (const char C : S) {
        if (C == '\\')
            R += "\\\\";
        else if (C == '\n')
            R += "\\n";
        else if (C == '\r')
            R += "\\r";
        else
            R += C;
    }
    return R;
}

// Inverse of EscapeLine: a lone backslash at the end, or any escape other than \\, \n and \r,
// rejects the line, so a damaged header fails the parse instead of giving a wrong path.
bool UnescapeLine(std::string_view S, std::string& R) {
    R.clear();
    for (size_t I = 0; I < S.size(); ++I) {
        if (S[I] != '\\') {
            R += S[I];
            continue;
        }
        if (++I == S.size()) return false;
        if (S[I] == '\\')
            R += '\\';
        else if (S[I] == 'n')
            R += '\n';
        else if (S[I] == 'r')
            R += '\r';
        else
            return false;
    }
    return true;
}

bool ParseUnsigned(std::string_view S, uint64_t& AValue) {
    // Accepts only plain decimal digits, at most 20 of them; an empty value, a sign or a blank
    // rejects it.
    if (S.empty() || S.size() > 20) return false;
    AValue = 0;
    for (const char C : S) {
        if (C < '0' || C > '9') return false;
        AValue = AValue * 10 + uint64_t(C - '0');
    }
    return true;
}

// Example: 2 s and 5 ns give 2000000005; the nanoseconds let two writes within one second be
// ordered.
int64_t ModifiedTimeNs(const struct stat& St) {
    return int64_t(St.st_mtim.tv_sec) * 1000000000 + St.st_mtim.tv_nsec;
}

bool ReadWholeFile(const std::string& APath, std::string& ABytes) {
    // Binary mode keeps the bytes exactly, so the header's byte count compares against what was
    // written.
    std::ifstream F(APath, std::ios::binary);
    if (!F) return false;
    std::ostringstream S;
    S << F.rdbuf();
    ABytes = S.str();
    return true;
}

}  // namespace

std::string Nuo4StateFolder() {
    const char* State = std::getenv("XDG_STATE_HOME");
    if (State && State[0] == '/') return std::string(State) + "/Nuo4";
    const char* Home = std::getenv("HOME");
    // An unset or empty HOME falls back to /tmp.
    return std::string(Home && Home[0] ? Home : "/tmp") + "/.local/state/Nuo4";
}

std::string FormatRecoveryFile(const TrecNuo4RecoveryHeader& AHeader, std::u16string_view AText) {
    // The length line counts the UTF-8 bytes of the text, not its UTF-16 units.
    const std::string Text = ABC_ToUtf8(AText);
    std::string R(Magic);
    R += "pid " + std::to_string(AHeader.Pid) + "\n";
    R += "start " + std::to_string(AHeader.StartTime) + "\n";
    R += "document " + std::to_string(AHeader.DocumentId) + "\n";
    R += "length " + std::to_string(Text.size()) + "\n";
    // The path comes last and escaped, so any path stays on one line; the extra '\n' is the empty
    // line that ends the header.
    R += "original " + EscapeLine(AHeader.OriginalPath) + "\n\n";
    return R + Text;
}

bool ParseRecoveryFile(std::string_view ABytes, TrecNuo4RecoveryHeader& AHeader,
                       std::u16string& AText) {
    // Anything that does not start with exactly the magic line is rejected.
    if (ABytes.substr(0, Magic.size()) != Magic) return false;
    size_t Pos = Magic.size();
    static constexpr std::string_view Keys[] = {"pid ", "start ", "document ", "length ",
                                                "original "};
    uint64_t Numbers[4] = {};
    std::string Original;
    // The keys must come in this order, each once: K 0..3 are numbers stored in Numbers, K 4 is
    // the escaped path.
    for (size_t K = 0; K < std::size(Keys); ++K) {
        const size_t End = ABytes.find('\n', Pos);
        if (End == std::string_view::npos) return false;
        const std::string_view Line = ABytes.substr(Pos, End - Pos);
        if (Line.substr(0, Keys[K].size()) != Keys[K]) return false;
        const std::string_view Value = Line.substr(Keys[K].size());
        if (K < 4 ? !ParseUnsigned(Value, Numbers[K]) : !UnescapeLine(Value, Original))
            return false;
        Pos = End + 1;
    }
    // Pos must now point at the empty line. Example: for empty text the data ends with two line
    // feeds and length 0; after ++Pos the remaining size is 0, which matches.
    if (Pos >= ABytes.size() || ABytes[Pos] != '\n') return false;
    ++Pos;
    // The count makes a file cut short (or grown by garbage) recognisable.
    if (ABytes.size() - Pos != Numbers[3]) return false;
    const std::string_view Text = ABytes.substr(Pos);
    // The header fields are only assigned after every check has passed, so a failed parse leaves
    // AHeader untouched.
    AHeader.Pid = int64_t(Numbers[0]);
    AHeader.StartTime = Numbers[1];
    AHeader.DocumentId = Numbers[2];
    AHeader.OriginalPath = std::move(Original);
    AText = ABC_FromUtf8(Text);
    return true;
}

uint64_t Nuo4ProcessStartTime(int64_t APid) {
    // 0 stands for "no such process", both for a pid that cannot exist and for an unreadable stat
    // file.
    if (APid <= 0) return 0;
    std::string Stat;
    if (!ReadWholeFile("/proc/" + std::to_string(APid) + "/stat", Stat)) return 0;
    // The command name is in parentheses and may hold blanks and parentheses itself.
    const size_t Close = Stat.rfind(')');
    if (Close == std::string::npos) return 0;
    // The remaining fields are split on whitespace.
    std::istringstream S(Stat.substr(Close + 1));
    std::string Field;
    // Fields after the name start at the third (state); the start time is the 22nd.
    for (int I = 3; I <= 22; ++I)
        if (!(S >> Field)) return 0;
    uint64_t V = 0;
    // A 22nd field that is not a plain number also gives 0.
    return ParseUnsigned(Field, V) ? V : 0;
}

namespace {

// The state letter of a process ('R', 'S', 'Z' for a zombie...), 0 when there is none.
char ProcessState(int64_t APid) {
    std::string Stat;
    if (!ReadWholeFile("/proc/" + std::to_string(APid) + "/stat", Stat)) return 0;
    const size_t Close = Stat.rfind(')');
    // The state letter follows ") ", two characters past the closing parenthesis.
    return Close != std::string::npos && Close + 2 < Stat.size() ? Stat[Close + 2] : 0;
}

}  // namespace

bool Nuo4RecoveryWriterAlive(const TrecNuo4RecoveryHeader& AHeader) {
    // A header without a positive pid never counts as alive.
    if (AHeader.Pid <= 0) return false;
    const uint64_t Start = Nuo4ProcessStartTime(AHeader.Pid);
    if (Start != 0) {
        const char State = ProcessState(AHeader.Pid);
        // The same pid with a different start time is a new process, not the writer; 'Z' and 'X'
        // mean it has ended.
        return Start == AHeader.StartTime && State != 'Z' && State != 'X';
    }
    // Without /proc only the pid can tell.
    return ::kill(pid_t(AHeader.Pid), 0) == 0 || errno == EPERM;
}

std::vector<std::string> Nuo4RecoveryFallbackFolders() {
    // The runtime folder comes first when it is set, then a /tmp folder named by the user id so
    // users do not share one.
    std::vector<std::string> R;
    if (const char* Run = std::getenv("XDG_RUNTIME_DIR"); Run && *Run)
        R.push_back(std::string(Run) + "/Nuo4");
    R.push_back("/tmp/Nuo4-" + std::to_string(::getuid()));
    return R;
}

TNuo4RecoveryStore::TNuo4RecoveryStore(std::string AFolder, int64_t APid, uint64_t AStartTime)
    : FFolder(std::move(AFolder)), FPid(APid), FStartTime(AStartTime) {}

// The same name WriteIn builds, but in the current folder.
std::string TNuo4RecoveryStore::FilePath(uint64_t ADocumentId) const {
    return FFolder + "/" + std::string(FilePrefix) + std::to_string(FPid) + "-" +
           std::to_string(ADocumentId) + std::string(FileSuffix);
}

// Compares only with the last text this store wrote, not with the file on disk; gives false for a
// document never written or already removed.
bool TNuo4RecoveryStore::Holds(uint64_t ADocumentId, std::u16string_view AText) const {
    for (const TrecWritten& W : FWritten)
        if (W.DocumentId == ADocumentId) return W.Text == AText;
    return false;
}

bool TNuo4RecoveryStore::Write(uint64_t ADocumentId, const std::string& AOriginalPath,
                               std::u16string_view AText, std::string& AError) {
    auto It = std::find_if(FWritten.begin(), FWritten.end(),
                           [&](const TrecWritten& W) { return W.DocumentId == ADocumentId; });
    // Both text and path must match: a renamed document with unchanged text is still rewritten so
    // the header's path follows it.
    if (It != FWritten.end() && It->Text == AText && It->OriginalPath == AOriginalPath) return true;
    if (!WriteIn(FFolder, ADocumentId, AOriginalPath, AText, AError)) {
        // The next folder that takes the file holds it from now on; the old folder's copy is
        // older than what this process now keeps and goes.
        std::string Tried;
        // Taken before FFolder changes, so Old names the file in the folder that failed.
        const std::string Old = FilePath(ADocumentId);
        bool bWritten = false;
        for (const std::string& F : FFallbacks) {
            if (F == FFolder) continue;
            // Tried collects the fallbacks' errors and is discarded; when every folder fails,
            // AError still holds the first folder's reason.
            if (WriteIn(F, ADocumentId, AOriginalPath, AText, Tried)) {
                FFolderChangeReason = AError;
                FFolder = F;
                ::unlink(Old.c_str());
                bWritten = true;
                break;
            }
        }
        if (!bWritten) return false;
        AError.clear();
    }
    // The cache is updated only after a successful write, so a failed one is tried again on the
    // next call even with the same text.
    if (It == FWritten.end())
        FWritten.push_back({ADocumentId, AOriginalPath, std::u16string(AText)});
    else {
        It->OriginalPath = AOriginalPath;
        It->Text = std::u16string(AText);
    }
    return true;
}

bool TNuo4RecoveryStore::WriteIn(const std::string& AFolder, uint64_t ADocumentId,
                                 const std::string& AOriginalPath, std::u16string_view AText,
                                 std::string& AError) const {
    // Every parent too: a first start has no state folder yet.
    for (size_t Slash = AFolder.find('/', 1);; Slash = AFolder.find('/', Slash + 1)) {
        ::mkdir(AFolder.substr(0, Slash).c_str(), 0700);
        if (Slash == std::string::npos) break;
    }
    const TrecNuo4RecoveryHeader H{FPid, FStartTime, ADocumentId, AOriginalPath};
    const std::string Path = AFolder + "/" + std::string(FilePrefix) + std::to_string(FPid) + "-" +
                             std::to_string(ADocumentId) + std::string(FileSuffix);
    return WriteFileAtomic(Path, FormatRecoveryFile(H, AText), AError);
}

void TNuo4RecoveryStore::Remove(uint64_t ADocumentId) {
    ::unlink(FilePath(ADocumentId).c_str());
    std::erase_if(FWritten, [&](const TrecWritten& W) { return W.DocumentId == ADocumentId; });
}

std::vector<TrecNuo4RecoveryFile> TNuo4RecoveryStore::FindLeftovers(
    const std::function<bool(const TrecNuo4RecoveryHeader&)>& AWriterAlive,
    std::vector<std::string>* AStale) const {
    std::vector<TrecNuo4RecoveryFile> R;
    // The current folder comes first, then each fallback once.
    std::vector<std::string> Folders = {FFolder};
    for (const std::string& F : FFallbacks)
        if (std::find(Folders.begin(), Folders.end(), F) == Folders.end()) Folders.push_back(F);
    for (const std::string& Folder : Folders) {
        DIR* D = ::opendir(Folder.c_str());
        if (!D) continue;
        while (const dirent* E = ::readdir(D)) {
            const std::string_view Name = E->d_name;
            // The name filter runs before any stat or read.
            if (!Name.starts_with(FilePrefix) || !Name.ends_with(FileSuffix)) continue;
            TrecNuo4RecoveryFile F;
            F.Path = Folder + "/" + std::string(Name);
            struct stat St {};
            std::string Bytes;
            // stat follows symbolic links; anything that is not a regular file is skipped.
            if (::stat(F.Path.c_str(), &St) != 0 || !S_ISREG(St.st_mode)) continue;
            if (!ReadWholeFile(F.Path, Bytes) || !ParseRecoveryFile(Bytes, F.Header, F.Text))
                continue;
            // Own files are recognised by pid and start time together, so files of an earlier
            // process that had the same pid are still offered.
            if (F.Header.Pid == FPid && F.Header.StartTime == FStartTime) continue;
            // Files of a live writer are neither offered nor reported as stale.
            if (AWriterAlive ? AWriterAlive(F.Header) : Nuo4RecoveryWriterAlive(F.Header)) continue;
            F.ModifiedTimeNs = ModifiedTimeNs(St);
            struct stat Score {};
            // When the score's modification time is equal to or later than the copy's, the save
            // came after the last copy; an untitled document or a score that cannot be statted
            // keeps its file.
            if (!F.Header.OriginalPath.empty() &&
                ::stat(F.Header.OriginalPath.c_str(), &Score) == 0 &&
                ModifiedTimeNs(Score) >= F.ModifiedTimeNs) {
                if (AStale) AStale->push_back(F.Path);
                continue;
            }
            R.push_back(std::move(F));
        }
        ::closedir(D);
    }
    // Sorted newest first by the recovery file's time; std::sort keeps no fixed order among equal
    // times.
    std::sort(R.begin(), R.end(), [](const TrecNuo4RecoveryFile& A, const TrecNuo4RecoveryFile& B) {
        return A.ModifiedTimeNs > B.ModifiedTimeNs;
    });
    return R;
}

}  // namespace nuo4
