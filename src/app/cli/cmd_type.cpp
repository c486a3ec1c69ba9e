// nuo4-cli type: a key sequence typed into a score through the editor's own key dispatcher, on
// a host without a window, and the result saved.
#include <QStringList>
#include <ostream>

#include "app/cli/commands.h"
#include "app/cli/layout_document.h"
#include "editor/key_host.h"
#include "format/score_file_save.h"

namespace nuo4::cli {

namespace {

// Prints the help for the type command on AOut; RunType then returns 0.
void PrintTypeHelp(std::ostream& AOut) {
    AOut << "Usage: nuo4-cli type FILE KEYS -o OUT [--four-octaves] [--tab-beam-key]\n"
            "                    [--no-beam-menu] [--auto-barline] [--cancel-questions]\n"
            "                    [--answer TEXT]...\n"
            "KEYS: key names separated by spaces, typed in standard mode with the caret at\n"
            "the start of the score: one character (1 q - . ; ` and shifted ones such as _ or\n"
            "( for their key with Shift), a key name (Space Enter Backspace Del Left Right\n"
            "Up Down Home End PgUp PgDown Tab Esc F1..F12), with Ctrl+ Shift+ Alt+ in front\n"
            "and KP for a keypad key (KP0 KP+ KP/). While a pop-up menu is open the next key\n"
            "chooses its item by the item's hot key (Space the default item); any other key\n"
            "closes it and is typed. Questions are answered OK unless --cancel-questions.\n"
            "Ctrl+C, Ctrl+X and Ctrl+V (and their Insert and Delete forms) copy, cut and paste\n"
            "through a clipboard of this run, in every edit mode. Keys that ask for words (F5,\n"
            "F8, Enter on a highlighted symbol...) take the next --answer TEXT; with none left\n"
            "they are cancelled.\n";
}

}  // namespace

// Parses the options, checks every key name, types the keys into the loaded score through a
// headless editor host, and saves the result to OUT. Returns 0 on success or --help, and 2 on any
// argument, key, load or save error.
int RunType(const TArgs& AArgs, std::ostream& AOut, std::ostream& AErr) {
    std::vector<std::string> Pos;
    std::string Out;
    TrecNuo4KeyOptions Options;
    bool bAutoBarline = false, bCancel = false;
    QStringList Answers;  // the words typed into each text the keys ask for, in turn
    for (size_t I = 0; I < AArgs.size(); ++I) {
        const std::string& A = AArgs[I];
        // --help takes effect where it appears: earlier errors have already returned, and later
        // arguments are never looked at.
        if (A == "--help" || A == "-h") {
            PrintTypeHelp(AOut);
            return 0;
        }
        if (A == "-o") {
            if (I + 1 >= AArgs.size()) {
                AErr << "nuo4-cli type: -o needs a value\n";
                return 2;
            }
            Out = AArgs[++I];
        } else if (A == "--four-octaves")
            Options.bFourOctaves = true;
        else if (A == "--tab-beam-key")
            Options.bTabIsDVGroupKey = true;
        else if (A == "--no-beam-menu")
            Options.bPopupOnDVGroupKey = false;
        else if (A == "--auto-barline")
            bAutoBarline = true;
        else if (A == "--cancel-questions")
            bCancel = true;
        else if (A == "--answer") {
            if (I + 1 >= AArgs.size()) {
                AErr << "nuo4-cli type: --answer needs a value\n";
                return 2;
            }
            Answers.push_back(QString::fromStdString(AArgs[++I]));
        } else if (A.size() > 2 && A.rfind("--", 0) == 0) {
            AErr << "nuo4-cli type: unknown option '" << A << "'\n";
            return 2;
        } else
            Pos.push_back(A);
    }
    // Exactly two positional arguments are needed, FILE and then KEYS.
    if (Pos.size() != 2 || Out.empty()) {
        AErr << "nuo4-cli type: needs FILE, KEYS and -o OUT (see nuo4-cli type --help)\n";
        return 2;
    }
    // Every key is checked before anything is typed.
    const QStringList Names =
        QString::fromStdString(Pos[1]).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // A bad key name stops the run before the score is even loaded.
    std::vector<TrecNuo4PhysicalKey> Keys;
    for (const QString& N : Names) {
        TrecNuo4PhysicalKey K;
        QString Error;
        if (!Nuo4ParseKeyName(N, K, Error)) {
            AErr << "nuo4-cli type: " << Error.toStdString() << " (see nuo4-cli type --help)\n";
            return 2;
        }
        Keys.push_back(K);
    }
    TLayoutDocument Doc;
    std::string Error;
    if (!LoadLayoutDocument(Pos[0], Doc, Error)) {
        AErr << "nuo4-cli type: " << Error << "\n";
        return 2;
    }
    // The host edits its own text made from the loaded score; only OUT is written.
    TNuo4HeadlessEditorHost H(Doc.ABCBuffer->ABCText());
    H.Options = Options;
    H.bAutoBarline = bAutoBarline;
    // Every question gets the same answer: OK, or cancel with --cancel-questions.
    H.Answer = [&](const QString&) { return !bCancel; };
    // Each prompt for words takes the next --answer in the order given. With none left it returns
    // false, and the key that asked is cancelled.
    H.TextInput = [&](const QString&, QString& AText) {
        if (Answers.isEmpty()) return false;
        AText = Answers.takeFirst();
        return true;
    };
    // Next is shared by the typing loop and the Chooser. When the Chooser takes a key as a menu
    // choice, it moves Next past it, so the loop does not type that key again.
    size_t Next = 0;
    // A pop-up menu takes the next key when it is one of its hot keys; any other key closes
    // the menu and is typed as usual.
    H.Chooser = [&](const QStringList& AItems, int32_t ADefault) -> int32_t {
        // Returning -1 closes the menu. This happens when no keys are left or the next key has a
        // modifier; that key is then typed as usual.
        if (Next >= Keys.size() || Keys[Next].Modifiers != Qt::NoModifier) return -1;
        const Qt::Key K = Keys[Next].Key;
        for (int32_t I = 0; I < AItems.size(); ++I) {
            // The key matches an item when it equals the item's hot-key character. Space matches
            // only the ' ' hot key, and other keys are compared by their Qt key code against the
            // character's code.
            const char C = GetHotKeyFromMenuItemIndex(I, ADefault);
            if (C && ((C == ' ' && K == Qt::Key_Space) || (C != ' ' && K == C))) {
                ++Next;
                return I;
            }
        }
        return -1;
    };
    // Typing starts where the editor puts the caret after opening: the start of the score.
    Nuo4ConsecutiveNoteCount() = 0;
    while (Next < Keys.size()) H.Type(Keys[Next++]);
    // Messages from the editor go to AErr after all keys are typed; they do not change the exit
    // status.
    for (const QString& M : H.Messages) AErr << "nuo4-cli type: " << M.toStdString() << "\n";
    if (!SaveScoreFileAtomic(Out, H.Text(), Error)) {
        AErr << "nuo4-cli type: " << Error << "\n";
        return 2;
    }
    // The count includes keys taken up as menu choices.
    AOut << "typed " << Keys.size() << " keys into " << Out << "\n";
    return 0;
}

}  // namespace nuo4::cli
