// nuo4-cli transcribe EVENTS.json -o OUT.nuoabc: a recorded performance (key-down and key-up
// times with their notes, and the beat as taps or as a metronome tempo) transcribed into a
// score by the recorder of speed entry.

#include <fstream>
#include <nlohmann/json.hpp>
#include <ostream>
#include <sstream>

#include "app/cli/cli_files.h"
#include "app/cli/commands.h"
#include "format/abc_buffer.h"
#include "format/score_file.h"
#include "playback/speed_entry_record.h"

namespace nuo4::cli {

namespace {

// Shared by both usage errors of RunTranscribe.
constexpr const char* Usage = "nuo4-cli transcribe EVENTS.json -o OUT.nuoabc";

// The events of the JSON object into the recorder; false with the reason.
bool ReadEvents(const nlohmann::json& J, TrecMidiRecordEventBuffer& R, std::string& AError) {
    // Each check sets AError and returns false in one statement through the comma operator. The
    // recorder may be left half set up then, and the caller discards it.
    if (!J.is_object()) return AError = "the events must be a JSON object", false;
    // The meter defaults to 4/4. It is read as number, character, number, so "3/8" gives 3 and 8,
    // and "3-8" fails on the slash. Text after the second number is not checked.
    const std::string Meter = J.value("meter", std::string("4/4"));
    int32_t Zi = 0, Mu = 0;
    char Slash = 0;
    std::istringstream MS(Meter);
    if (!(MS >> Zi >> Slash >> Mu) || Slash != '/')
        return AError = "\"meter\" must be written like \"2/4\"", false;
    R.InitMeter_FenZi = Zi;
    R.InitMeter_FenMu = Mu;
    R.bHalfBeatPerTap = J.value("halfBeatPerTap", false);
    const std::string Res = J.value("resolution", std::string("auto"));
    if (Res == "auto")
        R.ResolutionMode = rmAuto;
    else if (Res == "8th")
        R.ResolutionMode = rm8th;
    else if (Res == "16th")
        R.ResolutionMode = rm16th;
    else if (Res == "32nd")
        R.ResolutionMode = rm32th;
    else
        return AError = "\"resolution\" must be auto, 8th, 16th or 32nd", false;
    // Defaults to 0. Notes recorded on the other channel are the case behind the
    // sefOnlyOtherKeyboard message in RunTranscribe.
    R.WriteChannel = J.value("channel", 0);
    if (R.WriteChannel != 0 && R.WriteChannel != 1)
        return AError = "\"channel\" must be 0 (keypad) or 1 (letter keys)", false;
    // When both "taps" and "tempo" are given, the taps win and the tempo is ignored. Tap times go
    // to the recorder in the order listed.
    if (J.contains("taps")) {
        if (!J["taps"].is_array()) return AError = "\"taps\" must be a list of times", false;
        R.RecordMode = rmManualTap;
        for (const auto& T : J["taps"]) {
            if (!T.is_number()) return AError = "a tap time is not a number", false;
            R.AddEvent_ManualTap(T.get<double>());
        }
    } else if (J.contains("tempo")) {
        // A tempo of zero or below is refused.
        if (!J["tempo"].is_number() || J["tempo"].get<double>() <= 0)
            return AError = "\"tempo\" must be a positive number", false;
        R.RecordMode = rmMetronome;
        R.InitTempo = J["tempo"].get<double>();
    } else {
        return AError = "either \"taps\" or \"tempo\" is needed", false;
    }
    if (!J.contains("notes") || !J["notes"].is_array())
        return AError = "\"notes\" must be a list of [down ms, up ms, pitch]", false;
    double End = 0;
    // Each note is [down ms, up ms, pitch] with an optional channel, and becomes a note-on at
    // velocity 100 plus a note-off. For example, [0, 480, 60] gives an on at 0, an off at 480, and
    // End becomes 480 if no note ends later.
    for (const auto& N : J["notes"]) {
        if (!N.is_array() || N.size() < 3 || !N[0].is_number() || !N[1].is_number() ||
            !N[2].is_number_integer())
            return AError = "a note must be [down ms, up ms, MIDI pitch]", false;
        const double Down = N[0].get<double>(), Up = N[1].get<double>();
        const int32_t Pitch = N[2].get<int32_t>();
        if (Up < Down || Pitch < 0 || Pitch > 127)
            return AError = "a note ends before it starts or its pitch is outside 0 ... 127", false;
        // A fourth element that is not an integer is ignored, and the note goes on channel 0.
        const int32_t Ch = N.size() > 3 && N[3].is_number_integer() ? N[3].get<int32_t>() : 0;
        R.AddEvent_NoteOn(Down, Ch, Pitch, 100);
        R.AddEvent_NoteOff(Up, Ch, Pitch);
        End = std::max(End, Up);
    }
    // "end" in the file overrides the latest key-up; with no notes and no "end" the end is 0.
    R.AddEvent_End(J.value("end", End));
    return true;
}

}  // namespace

// Reads the JSON event file, runs the recorder and writes its text as a new score. Returns 2 on
// usage, read, JSON, event or write errors, and 1 when valid input transcribes to nothing.
int RunTranscribe(const TArgs& AArgs, std::ostream& AOut, std::ostream& AErr) {
    std::string Input, Output;
    for (size_t I = 0; I < AArgs.size(); ++I) {
        if (AArgs[I] == "-o" && I + 1 < AArgs.size()) {
            Output = AArgs[++I];
        } else if (!AArgs[I].empty() && AArgs[I][0] != '-' && Input.empty()) {
            Input = AArgs[I];
        } else {
            AErr << "nuo4-cli transcribe: unexpected argument '" << AArgs[I]
                 << "' (usage: " << Usage << ")\n";
            return 2;
        }
    }
    if (Input.empty() || Output.empty()) {
        AErr << "nuo4-cli transcribe: expected an event file and -o OUT.nuoabc (usage: " << Usage
             << ")\n";
        return 2;
    }
    std::ifstream In(Input, std::ios::binary);
    if (!In) {
        AErr << "nuo4-cli transcribe: cannot read '" << Input << "'\n";
        return 2;
    }
    // The last argument false turns off exceptions: bad JSON yields a discarded value instead of
    // throwing.
    const nlohmann::json J = nlohmann::json::parse(In, nullptr, false);
    if (J.is_discarded()) {
        AErr << "nuo4-cli transcribe: '" << Input << "' is not valid JSON\n";
        return 2;
    }
    TrecMidiRecordEventBuffer R;
    std::string Error;
    if (!ReadEvents(J, R, Error)) {
        AErr << "nuo4-cli transcribe: " << Error << "\n";
        return 2;
    }
    // Process does the transcription; an empty text means it failed and R.Fault says why.
    const std::string Text = R.Process();
    if (Text.empty()) {
        // Any fault other than the two named ones is reported as too few notes.
        AErr << "nuo4-cli transcribe: nothing was written ("
             << (R.Fault == sefTooFewTaps          ? "fewer than three taps"
                 : R.Fault == sefOnlyOtherKeyboard ? "the notes are on the other keyboard; "
                                                     "give \"channel\": 1 to write them"
                                                   : "fewer than three notes")
             << ")\n";
        return 1;
    }
    // A new document with the meter in the title and the transcription as its voice.
    std::u16string Doc = TNuo4ABCBuffer::CreateEmptyDoc();
    // The meter comes from the recorder after Process, not from the "meter" string in the file.
    std::u16string Meter = R.Meter().ToABCString(true);
    const std::u16string KeyLine = u"KeyAndMeters = ";
    // Writes the key {1=C} and the meter right after "KeyAndMeters = ". If that text is not in the
    // empty document, nothing is inserted.
    if (size_t P = Doc.find(KeyLine); P != std::u16string::npos)
        Doc.insert(P + KeyLine.size(), u"{1=C}" + Meter);
    std::u16string Voice;
    // Each byte of the recorder's text becomes one UTF-16 unit of the same value.
    for (char C : Text) Voice += char16_t(static_cast<unsigned char>(C));
    // The empty voice of the new document is replaced by the transcription, keeping the ".Voice"
    // line and the closing " $ ".
    const std::u16string Empty = u".Voice\r\n $ \r\n";
    if (size_t P = Doc.find(Empty); P != std::u16string::npos)
        Doc.replace(P, Empty.size(), u".Voice\r\n" + Voice + u" $ \r\n");
    if (!WriteOutputFile(Output, EncodeScoreBytes(Doc), "transcribe", AErr)) return 2;
    int32_t Notes = 0;
    // Adds 1 for each quantified note whose NoteIndex is above 0.
    for (const TrecMidiNoteBufferItem& N : R.NoteArray_Quantified) Notes += N.NoteIndex > 0;
    // If GetResolution_32th returns 2, then 32 / 2 = 16 and the line reads "grid 16ths".
    AOut << Output << ": " << Notes << " note(s), grid " << 32 / R.GetResolution_32th() << "ths\n";
    return 0;
}

}  // namespace nuo4::cli
