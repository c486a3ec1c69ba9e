// The XML of a MusicXML document into the reader's model, through Qt's stream reader: one pass,
// partwise or timewise, every time turned into ticks of the model.

#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "playback/musicxml_read_model.h"

namespace nuo4::mxl {

namespace {

// Beyond these the input is taken as broken rather than music: they keep the text written from
// it in proportion to the input.
constexpr int32_t MaxParts = 100;
// Caps one note's duration at 64 quarters, 1,290,240 ticks. Ticks sets Error for a longer note,
// and the parse then stops.
constexpr int64_t MaxNoteTicks = 64 * TicksPerQuarter;
// Caps a measure at 256 quarters. Backup and harmony offsets are clamped to it, and ReadMeasure
// sets Error when a measure's Length passes it.
constexpr int64_t MaxMeasureTicks = 256 * TicksPerQuarter;

// Copies the QString's UTF-16 code units one for one, so the result's length counts code units,
// not characters.
std::u16string U16(const QString& S) {
    return std::u16string(reinterpret_cast<const char16_t*>(S.utf16()), size_t(S.size()));
}

// Gives the index of a single letter in "CDEFGAB", in either case: "g" gives 4. An empty string, a
// longer one or any other letter gives -1.
int32_t StepIndex(const QString& S) {
    static const QString Steps = QStringLiteral("CDEFGAB");
    const int32_t I = S.size() == 1 ? int32_t(Steps.indexOf(S.at(0).toUpper())) : -1;
    return I;
}

// Gives the MIDI number of a natural note, with C4 at 60: (4 + 1) * 12 + 0 = 60, and A4 = 5 * 12 +
// 9 = 69. AStep must be 0 to 6, which ReadNote ensures by raising StepIndex's -1 to 0.
int32_t NaturalMidi(int32_t AStep, int32_t AOctave) {
    static constexpr int32_t Pc[7] = {0, 2, 4, 5, 7, 9, 11};
    return (AOctave + 1) * 12 + Pc[AStep];
}

// Per-part state that lasts from one measure to the next. Pos and LastOnset alone are reset at the
// start of each measure.
struct TPartState {
    double Divisions = 1;  // the agreed default when a part gives none
    // Values of the latest <transpose>. Each applies to every later note of the part until another
    // <transpose> changes it.
    int32_t Chromatic = 0, Diatonic = 0, OctaveChange = 0;
    // The current time in ticks from the measure's start. Notes, <backup> and <forward> move it.
    int64_t Pos = 0;
    // The onset of the latest note that is neither a chord member nor a grace note. Chord notes
    // take their onset from it.
    int64_t LastOnset = 0;
    // Counts every <clef> of the part across all its measures, on any staff.
    int32_t Clefs = 0;
    // Stays true until the first measure ends, so clefs read in the part's first measure never
    // count as changes.
    bool bFirstMeasure = true;
};

// Removes the characters of a music font's private area, which no text font draws; whether there
// were any.
bool RemoveMusicFontChars(QString& AText) {
    const qsizetype Before = AText.size();
    AText.removeIf([](QChar C) { return C.unicode() >= 0xE000 && C.unicode() <= 0xF8FF; });
    return AText.size() != Before;
}

// Reads the whole document in one forward pass. Parts are gathered in a private vector in the
// order the part list gives them, then moved into the score by Run. Once Error is set it stays
// set, and every reading loop stops at its next test.
class TParser {
  public:
    // The XML bytes are copied into the reader's QByteArray. S refers to the caller's score, which
    // must outlive the parser.
    TParser(const std::string& AXml, TScore& AScore)
        : R(QByteArray::fromStdString(AXml)), S(AScore) {}

    bool Run(std::string& AError) {
        // The first start element is the root. A document without any element fails here.
        if (!R.readNextStartElement()) return Fail(AError, "the file is not XML");
        const QString Root = R.name().toString();
        if (Root != u"score-partwise" && Root != u"score-timewise")
            return Fail(AError, "the file is not a MusicXML score (root element <" +
                                    Root.toStdString() + ">)");
        // In the partwise layout parts hold measures; in the timewise layout measures hold parts.
        // An element belonging to the other layout is skipped, not read.
        const bool bTimewise = Root == u"score-timewise";
        // Error, set by any nested reader, ends the loop before another element is read.
        while (!Error.empty() ? false : R.readNextStartElement()) {
            const QStringView N = R.name();
            if (N == u"work") {
                while (R.readNextStartElement())
                    if (R.name() == u"work-title")
                        Title = R.readElementText(QXmlStreamReader::IncludeChildElements);
                    else
                        R.skipCurrentElement();
            } else if (N == u"movement-title") {
                Movement = R.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (N == u"identification") {
                ReadIdentification();
            } else if (N == u"credit") {
                ReadCredit();
            } else if (N == u"part-list") {
                ReadPartList();
            } else if (N == u"part" && !bTimewise) {
                ReadPartwisePart();
            } else if (N == u"measure" && bTimewise) {
                ReadTimewiseMeasure();
            } else {
                R.skipCurrentElement();
            }
        }
        // A stream error is reported before Error, with the reader's line number.
        if (R.hasError())
            return Fail(AError, "broken XML at line " + std::to_string(R.lineNumber()) + ": " +
                                    R.errorString().toStdString());
        if (!Error.empty()) return Fail(AError, Error);
        // The heading: the work's title, else the movement's, else a title credit.
        S.Title = U16(!Title.trimmed().isEmpty()      ? Title
                      : !Movement.trimmed().isEmpty() ? Movement
                                                      : CreditTitle);
        // The movement becomes the subtitle only when both titles exist and differ. Otherwise the
        // first "subtitle" credit is used.
        if (!Title.trimmed().isEmpty() && !Movement.trimmed().isEmpty() && Movement != Title)
            S.SubTitle = U16(Movement);
        else if (!CreditSubTitle.isEmpty())
            S.SubTitle = U16(CreditSubTitle);
        // A creator from <identification> is preferred to the text of a credit.
        S.Composer = U16(!Composer.isEmpty() ? Composer : CreditComposer);
        S.Lyricist = U16(!Lyricist.isEmpty() ? Lyricist : CreditLyricist);
        // Parts are moved into the score in part-list order. A listed part that never got a
        // measure is dropped without being counted.
        for (const std::string& Id : ListOrder) {
            const auto It = PartIndex.find(Id);
            if (It != PartIndex.end() && !Parts[It->second].Measures.empty())
                S.Parts.push_back(std::move(Parts[It->second]));
        }
        // Counts distinct unknown part ids, not the measures they held.
        if (Unlisted > 0) S.LeftOut["unlisted part"] += Unlisted;
        // When no part remains, the message tells a missing part list apart from a list whose
        // parts all lack measures.
        if (S.Parts.empty())
            return Fail(AError, ListOrder.empty() ? "the score has no part list"
                                                  : "no part of the part list has measures");
        return true;
    }

  private:
    // Stores the reason and returns false, so that a caller can write "return Fail(...)".
    bool Fail(std::string& AError, const std::string& AWhy) {
        AError = AWhy;
        return false;
    }

    // Adds one to the count under this name, which starts from zero when the name is new.
    void LeftOut(const char* AWhat) { ++S.LeftOut[AWhat]; }

    // Reads the element's whole text, nested elements included, trimmed of outer whitespace. The
    // reader is left on the element's end tag.
    QString Text() { return R.readElementText(QXmlStreamReader::IncludeChildElements).trimmed(); }

    // The first composer creator wins. So does the first creator typed "lyricist" or "poet"; later
    // ones are read but not kept.
    void ReadIdentification() {
        while (R.readNextStartElement()) {
            if (R.name() == u"creator") {
                const QString Type = R.attributes().value("type").toString();
                const QString T = Text();
                if (Type == u"composer" && Composer.isEmpty()) Composer = T;
                if ((Type == u"lyricist" || Type == u"poet") && Lyricist.isEmpty()) Lyricist = T;
            } else {
                R.skipCurrentElement();
            }
        }
    }

    // Joins all <credit-words> of one credit with spaces and collapses their whitespace. Only the
    // first <credit-type> counts, and for each type only the first credit found is kept.
    void ReadCredit() {
        QString Type, Words;
        while (R.readNextStartElement()) {
            if (R.name() == u"credit-type" && Type.isEmpty())
                Type = Text();
            else if (R.name() == u"credit-words")
                Words += (Words.isEmpty() ? QString() : QStringLiteral(" ")) + Text();
            else
                R.skipCurrentElement();
        }
        Words = Words.simplified();
        if (Type == u"title" && CreditTitle.isEmpty()) CreditTitle = Words;
        if (Type == u"subtitle" && CreditSubTitle.isEmpty()) CreditSubTitle = Words;
        if (Type == u"composer" && CreditComposer.isEmpty()) CreditComposer = Words;
        if (Type == u"lyricist" && CreditLyricist.isEmpty()) CreditLyricist = Words;
    }

    // Registers each <score-part> under its id. The part's children are read before the duplicate
    // and limit tests, so the reader stays in step even for a part that is not kept.
    void ReadPartList() {
        while (R.readNextStartElement()) {
            if (R.name() != u"score-part") {
                R.skipCurrentElement();
                continue;
            }
            const std::string Id = R.attributes().value("id").toString().toStdString();
            QString Name;
            while (R.readNextStartElement())
                if (R.name() == u"part-name")
                    Name = Text().simplified();
                else
                    R.skipCurrentElement();
            // A repeated id keeps its first entry and name.
            if (PartIndex.count(Id)) continue;
            // Reaching MaxParts sets Error and stops the whole parse; it does not just skip the
            // extra part.
            if (int32_t(ListOrder.size()) >= MaxParts) {
                Error = "the score has more than " + std::to_string(MaxParts) + " parts";
                return;
            }
            // Parts and States grow together, so an index from PartIndex selects both a part and
            // its state.
            PartIndex[Id] = Parts.size();
            ListOrder.push_back(Id);
            Parts.push_back({Id, U16(Name), {}});
            States.emplace_back();
        }
    }

    // The part of the list that an id names; -1 (counted) for one the list lacks.
    int32_t PartOf(const QString& AId) {
        const auto It = PartIndex.find(AId.toStdString());
        if (It != PartIndex.end()) return int32_t(It->second);
        // A timewise file names the same unknown id once per measure, but it is counted only the
        // first time.
        if (UnlistedIds.insert(AId.toStdString()).second) ++Unlisted;
        return -1;
    }

    // All measures of a part missing from the part list are skipped.
    void ReadPartwisePart() {
        const int32_t P = PartOf(R.attributes().value("id").toString());
        while (Error.empty() && R.readNextStartElement()) {
            if (R.name() == u"measure" && P >= 0)
                ReadMeasure(P);
            else
                R.skipCurrentElement();
        }
    }

    // The implicit attribute of a timewise <measure> is passed to the measure of every part inside
    // it.
    void ReadTimewiseMeasure() {
        const QString Implicit = R.attributes().value("implicit").toString();
        while (Error.empty() && R.readNextStartElement()) {
            const int32_t P =
                R.name() == u"part" ? PartOf(R.attributes().value("id").toString()) : -1;
            if (P >= 0)
                ReadMeasure(P, Implicit == u"yes");
            else
                R.skipCurrentElement();
        }
    }

    // Turns divisions into ticks as round(D * 20160 / Divisions). For example, divisions 4 and
    // duration 3 give 15120, a dotted eighth. Unreadable, infinite or negative text gives 0. For a
    // backup or offset the result is clamped to MaxMeasureTicks; for a note, anything over
    // MaxNoteTicks sets Error instead.
    int64_t Ticks(const QString& ADuration, const TPartState& St, bool bBackup = false) {
        bool bOk = false;
        const double D = ADuration.toDouble(&bOk);
        if (!bOk || !std::isfinite(D) || D < 0) return 0;
        const double T = std::round(D * double(TicksPerQuarter) / St.Divisions);
        if (bBackup) return int64_t(std::min(T, double(MaxMeasureTicks)));
        if (T > double(MaxNoteTicks)) {
            Error = "a duration of " + ADuration.toStdString() + " divisions is too long";
            return 0;
        }
        return int64_t(T);
    }

    // The measure's contents for part AP, at the end of its <measure> (or timewise <part>).
    void ReadMeasure(int32_t AP, bool bImplicit = false) {
        TPart& Part = Parts[size_t(AP)];
        TPartState& St = States[size_t(AP)];
        // Caps each part at 100,000 measures. The next measure sets Error and is not read.
        if (Part.Measures.size() >= 100000) {
            Error = "the score has too many measures";
            return;
        }
        TMeasure M;
        // A measure counts as implicit when its timewise parent says so or its own attribute does.
        M.bImplicit = bImplicit || R.attributes().value("implicit") == u"yes";
        // A measure's times are counted from its own start, so the position carried from the
        // previous measure is dropped here.
        St.Pos = 0;
        St.LastOnset = 0;
        while (Error.empty() && R.readNextStartElement()) {
            const QStringView N = R.name();
            if (N == u"attributes") {
                ReadAttributes(M, St);
            } else if (N == u"note") {
                ReadNote(M, St);
            } else if (N == u"backup" || N == u"forward") {
                const bool bBack = N == u"backup";
                int64_t D = 0;
                while (R.readNextStartElement())
                    if (R.name() == u"duration")
                        D = Ticks(Text(), St, bBack);
                    else
                        R.skipCurrentElement();
                // A backup never goes before the measure's start, since Pos is clamped at 0. A
                // forward adds its duration without limit and is caught by the length check below.
                St.Pos = bBack ? std::max<int64_t>(0, St.Pos - D) : St.Pos + D;
            } else if (N == u"direction") {
                ReadDirection(M, St);
            } else if (N == u"barline") {
                ReadBarline(M);
            } else if (N == u"harmony") {
                ReadHarmony(M, St);
            } else if (N == u"figured-bass") {
                LeftOut("figured bass");
                R.skipCurrentElement();
            } else if (N == u"sound") {
                // The attributes are taken before skipping, because skipping moves the reader past
                // the element.
                ReadSound(M, St, R.attributes());
                R.skipCurrentElement();
            } else {
                R.skipCurrentElement();
            }
            // Length tracks the farthest point Pos has reached, so a measure whose last step is a
            // backup keeps its full length.
            M.Length = std::max(M.Length, St.Pos);
            if (M.Length > MaxMeasureTicks) Error = "a measure is too long";
        }
        // From here on, clefs in this part count as changes.
        St.bFirstMeasure = false;
        Part.Measures.push_back(std::move(M));
    }

    // Resets the key to INT_MIN to learn whether this <attributes> gives one. If it gives none, a
    // key from earlier in the same measure is restored.
    void ReadAttributes(TMeasure& M, TPartState& St) {
        const int32_t KeyBefore = M.Fifths;
        M.Fifths = INT_MIN;
        ReadAttributeItems(M, St);
        if (M.Fifths == INT_MIN) {
            M.Fifths = KeyBefore;
            return;
        }
        // A transposing instrument's key at concert pitch (7 fifths make a semitone); beyond 7
        // sharps or flats the same key with fewer.
        int32_t F = M.Fifths + (((7 * St.Chromatic) % 12 + 12) % 12);
        while (F > 7) F -= 12;
        while (F < -7) F += 12;
        M.Fifths = F;
    }

    // Reads the children of one <attributes>: divisions, key, time, clef and transpose.
    void ReadAttributeItems(TMeasure& M, TPartState& St) {
        while (Error.empty() && R.readNextStartElement()) {
            const QStringView N = R.name();
            if (N == u"divisions") {
                bool bOk = false;
                const QString T = Text();
                const double D = T.toDouble(&bOk);
                // Divisions must be a finite number above 0 and at most 1e7. Anything else sets
                // Error and stops the parse.
                if (!bOk || !std::isfinite(D) || D <= 0 || D > 1e7)
                    Error = "the divisions '" + T.toStdString() + "' are not a positive number";
                else
                    St.Divisions = D;
            } else if (N == u"key") {
                while (R.readNextStartElement())
                    if (R.name() == u"fifths")
                        M.Fifths = std::clamp(Text().toInt(), -99, 99);
                    else
                        R.skipCurrentElement();
            } else if (N == u"time") {
                // Each <time> clears the free-meter flag, which its own <senza-misura> may set
                // again.
                M.bSenzaMisura = false;
                while (R.readNextStartElement()) {
                    if (R.name() == u"beats") {
                        // "3+2" counts all its beats.
                        int32_t Sum = 0;
                        // Example: "3+2" gives 5. A piece that is not a number adds 0.
                        for (const QString& Piece : Text().split(u'+')) Sum += Piece.toInt();
                        // A second <beats> in the same measure is counted as a compound meter, and
                        // the last one read is kept.
                        if (M.Beats > 0) LeftOut("compound meter");
                        M.Beats = Sum;
                    } else if (R.name() == u"beat-type") {
                        M.BeatType = Text().toInt();
                    } else if (R.name() == u"senza-misura") {
                        M.bSenzaMisura = true;
                        R.skipCurrentElement();
                    } else {
                        R.skipCurrentElement();
                    }
                }
            } else if (N == u"clef") {
                // A clef is counted as left out only when it is not the part's first and the
                // part's first measure has already ended.
                if (++St.Clefs > 1 && !St.bFirstMeasure) LeftOut("clef change");
                R.skipCurrentElement();
            } else if (N == u"transpose") {
                while (R.readNextStartElement()) {
                    if (R.name() == u"chromatic")
                        St.Chromatic = std::clamp(Text().toInt(), -48, 48);
                    else if (R.name() == u"diatonic")
                        St.Diatonic = std::clamp(Text().toInt(), -28, 28);
                    else if (R.name() == u"octave-change")
                        St.OctaveChange = std::clamp(Text().toInt(), -4, 4);
                    else
                        R.skipCurrentElement();
                }
            } else {
                R.skipCurrentElement();
            }
        }
    }

    // Reads one <note>, turns its written pitch into sounding pitch and places it in the measure's
    // time.
    void ReadNote(TMeasure& M, TPartState& St) {
        TNote Note;
        QString DurationText;
        bool bPitched = false;
        Note.bCue = false;
        while (Error.empty() && R.readNextStartElement()) {
            const QStringView N = R.name();
            if (N == u"grace") {
                Note.bGrace = true;
                R.skipCurrentElement();
            } else if (N == u"cue") {
                Note.bCue = true;
                R.skipCurrentElement();
            } else if (N == u"chord") {
                Note.bChord = true;
                R.skipCurrentElement();
            } else if (N == u"pitch" || N == u"unpitched") {
                const bool bUn = N == u"unpitched";
                Note.bUnpitched = bUn;
                bPitched = true;
                while (R.readNextStartElement()) {
                    const QStringView C = R.name();
                    // Display step and octave of an unpitched note fill the same fields as a
                    // pitch.
                    if (C == u"step" || C == u"display-step") {
                        // A letter that cannot be read becomes C.
                        Note.Step = std::max(0, StepIndex(Text()));
                    } else if (C == u"octave" || C == u"display-octave") {
                        Note.Octave = std::clamp(Text().toInt(), 0, 9);
                    } else if (C == u"alter") {
                        const double A = Text().toDouble();
                        // A microtone is counted, then rounded to the nearest semitone and clamped
                        // to a double flat or double sharp.
                        if (std::fabs(A - std::round(A)) > 0.01) LeftOut("microtone");
                        Note.Alter = std::clamp(int32_t(std::lround(A)), -2, 2);
                    } else {
                        R.skipCurrentElement();
                    }
                }
            } else if (N == u"rest") {
                Note.bRest = true;
                R.skipCurrentElement();
            } else if (N == u"duration") {
                DurationText = Text();
            } else if (N == u"tie") {
                (R.attributes().value("type") == u"stop" ? Note.bTieStop : Note.bTieStart) = true;
                R.skipCurrentElement();
            } else if (N == u"voice") {
                Note.Voice = std::clamp(Text().toInt(), 0, 99);
            } else if (N == u"staff") {
                Note.Staff = std::clamp(Text().toInt(), 1, 16);
            } else if (N == u"accidental") {
                Note.bAccidentalShown = true;
                R.skipCurrentElement();
            } else if (N == u"time-modification") {
                while (R.readNextStartElement())
                    if (R.name() == u"actual-notes")
                        Note.ActualNotes = std::clamp(Text().toInt(), 0, 64);
                    else if (R.name() == u"normal-notes")
                        Note.NormalNotes = std::clamp(Text().toInt(), 0, 64);
                    else
                        R.skipCurrentElement();
            } else if (N == u"notations") {
                ReadNotations(Note);
            } else if (N == u"lyric") {
                ReadLyric(Note);
            } else if (N == u"notehead") {
                const QString T = Text();
                // A notehead that is not "normal" is counted for pitched notes only. Unpitched
                // notes keep theirs without a count.
                if (T != u"normal" && !Note.bUnpitched) LeftOut("notehead style");
            } else {
                R.skipCurrentElement();
            }
        }
        // When Error is set inside the note, the note is dropped whole.
        if (!Error.empty()) return;
        // A note with neither a pitch nor a rest element is read as a rest.
        if (!bPitched) Note.bRest = true;
        // Example: G#4 is (4 + 1) * 12 + 7 + 1 = 68.
        const int32_t Written = NaturalMidi(Note.Step, Note.Octave) + Note.Alter;
        // Sounding pitch is the written pitch plus the chromatic shift and whole octaves. A
        // written D5 (74) with chromatic -2 sounds at 72.
        Note.Midi = Written + St.Chromatic + 12 * St.OctaveChange;
        if (St.Chromatic || St.Diatonic || St.OctaveChange) {
            // The sounding letter is the written one moved by the diatonic steps.
            const int32_t Steps = Note.Step + St.Diatonic + 7 * St.OctaveChange;
            // Floor division by 7 also holds for negative Steps. A written C4 with diatonic -1
            // gives Steps -1, so octave 3 and letter B; Alter is then 58 - 59 = -1, a Bb3.
            const int32_t Oct = Note.Octave + (Steps >= 0 ? Steps / 7 : -((6 - Steps) / 7));
            Note.Step = ((Steps % 7) + 7) % 7;
            Note.Octave = Oct;
            // Alter is derived so that the new letter and octave, plus Alter, give Midi again.
            Note.Alter = Note.Midi - NaturalMidi(Note.Step, Note.Octave);
        }
        // A grace note takes no time.
        Note.Dur = Note.bGrace ? 0 : Ticks(DurationText, St);
        if (Note.bChord && !Note.bGrace) {
            // A chord note shares the onset of the note before it and leaves Pos alone. A quarter
            // C at 0 followed by a chord E gives both onset 0 and Pos 20160.
            Note.Onset = St.LastOnset;
        } else {
            Note.Onset = St.Pos;
            // A grace note sits at Pos but moves neither Pos nor LastOnset. A chord note that
            // follows it therefore joins the previous main note.
            if (!Note.bGrace) {
                St.LastOnset = St.Pos;
                St.Pos += Note.Dur;
            }
        }
        // A chord note longer than the note it joins still extends the measure.
        M.Length = std::max(M.Length, Note.Onset + Note.Dur);
        // A cue note has already moved time and Length, so later notes keep their places. It is
        // counted but not stored.
        if (Note.bCue) {
            LeftOut("cue note");
            return;
        }
        M.Notes.push_back(std::move(Note));
    }

    // Maps notations to ties, slur and tuplet counts, and score-text names. Known marks with no
    // jianpu form are counted by kind.
    void ReadNotations(TNote& Note) {
        while (R.readNextStartElement()) {
            const QStringView N = R.name();
            const QStringView Type = R.attributes().value("type");
            // "stop" sets the stop flag to true. Any other type writes to the start flag, which
            // becomes true only for "start".
            if (N == u"tied") {
                (Type == u"stop" ? Note.bTieStop : Note.bTieStart) =
                    Type == u"stop" || Type == u"start";
                R.skipCurrentElement();
            } else if (N == u"slur") {
                // Counts let several slurs open or close on the same note.
                if (Type == u"start") ++Note.SlurStarts;
                if (Type == u"stop") ++Note.SlurStops;
                R.skipCurrentElement();
            } else if (N == u"tuplet") {
                // The flag marks any tuplet start, and the counter records how many brackets open
                // here when tuplets nest.
                if (Type == u"start") {
                    Note.bTupletStart = true;
                    ++Note.TupletStarts;
                }
                if (Type == u"stop") {
                    Note.bTupletStop = true;
                    ++Note.TupletStops;
                }
                R.skipCurrentElement();
            } else if (N == u"fermata") {
                Note.Articulations.push_back("YanYin");
                R.skipCurrentElement();
            } else if (N == u"articulations" || N == u"ornaments") {
                // Each known child maps to a score-text name. A wavy line or an accidental mark is
                // dropped without a count; other unknown children are counted as an ornament or an
                // articulation, after their parent.
                while (R.readNextStartElement()) {
                    const QStringView A = R.name();
                    if (A == u"staccato" || A == u"staccatissimo" || A == u"spiccato")
                        Note.Articulations.push_back("DunYin");
                    else if (A == u"accent" || A == u"strong-accent")
                        Note.Articulations.push_back("ZhongYin");
                    else if (A == u"tenuto" || A == u"detached-legato")
                        Note.Articulations.push_back("BaoChiYin");
                    else if (A == u"trill-mark")
                        Note.Articulations.push_back("ChanYin");
                    else if (A == u"mordent" || A == u"inverted-mordent")
                        Note.Articulations.push_back("BoYin");
                    else if (A == u"breath-mark")
                        LeftOut("breath mark");
                    else if (A != u"wavy-line" && A != u"accidental-mark")
                        LeftOut(N == u"ornaments" ? "ornament" : "articulation");
                    R.skipCurrentElement();
                }
            } else {
                // Glissandos, arpeggios, technical marks and note dynamics are counted by kind.
                // Any other notation is skipped without a count.
                if (N == u"glissando" || N == u"slide")
                    LeftOut("glissando");
                else if (N == u"arpeggiate" || N == u"non-arpeggiate")
                    LeftOut("arpeggio");
                else if (N == u"technical")
                    LeftOut("technical mark");
                else if (N == u"dynamics")
                    LeftOut("note dynamic");
                R.skipCurrentElement();
            }
        }
    }

    // Reads one <lyric> as a verse of the note.
    void ReadLyric(TNote& Note) {
        TLyric L;
        bool bOk = false;
        const int32_t Number = R.attributes().value("number").toInt(&bOk);
        // The verse is taken from a whole-number attribute of 1 or more, capped at 32. Without
        // one, it is one past the lyrics already on the note, so two unnumbered lyrics become
        // verses 1 and 2.
        L.Verse = bOk && Number >= 1 ? std::min(Number, 32) : int32_t(Note.Lyrics.size()) + 1;
        while (R.readNextStartElement()) {
            const QStringView N = R.name();
            // Text pieces are joined, with an undertie (U+203F) added for each <elision> between
            // them.
            if (N == u"text")
                L.Text += U16(Text());
            else if (N == u"syllabic" && L.Syllabic.empty())
                L.Syllabic = Text().toStdString();
            else if (N == u"elision") {
                L.Text += u"\u203F";
                R.skipCurrentElement();
            } else if (N == u"extend") {
                // An extend without a type, or with any type other than "stop", marks the syllable
                // as extended.
                L.bExtend = R.attributes().value("type") != u"stop";
                R.skipCurrentElement();
            } else {
                R.skipCurrentElement();
            }
        }
        // A second lyric for a verse the note already has is dropped, and the first one is kept.
        for (const TLyric& Other : Note.Lyrics)
            if (Other.Verse == L.Verse) return;
        Note.Lyrics.push_back(std::move(L));
    }

    // Turns <sound> attributes into directions at the current Pos. A tempo from 10 to 300 becomes
    // a playback-only tempo. At most one jump is added, and "fine" overrides "dalsegno", which
    // overrides "dacapo".
    void ReadSound(TMeasure& M, const TPartState& St, const QXmlStreamAttributes& A) {
        TDirection D;
        D.Onset = St.Pos;
        if (A.hasAttribute("tempo")) {
            const double T = A.value("tempo").toDouble();
            if (T >= 10 && T <= 300) {
                D.Kind = dkTempo;
                D.Tempo = T;
                D.bSoundOnly = true;
                M.Directions.push_back(D);
                // D is reused for the jump below, so the playback-only flag must not carry over.
                D.bSoundOnly = false;
            }
        }
        D.Kind = dkJump;
        // Da capo needs the value "yes", while dalsegno and fine count when merely present.
        if (A.value("dacapo") == u"yes") D.Name = "Repeat-DC";
        if (A.hasAttribute("dalsegno")) D.Name = "Repeat-DS";
        if (A.hasAttribute("fine")) D.Name = "Repeat-Fine";
        if (!D.Name.empty()) M.Directions.push_back(D);
    }

    // A chord symbol ("Am7", "Bb/D") as words above its note: the root, the chord's own text
    // where the file gives one, else the usual suffix of its kind, and the bass. Functional
    // analysis (numerals) has no root and is left out.
    void ReadHarmony(TMeasure& M, const TPartState& St) {
        // Suffixes are looked up by the <kind> value. A kind that is not in the table adds no
        // suffix at all.
        static const std::map<QString, const char*> Suffix = {
            {"major", ""},
            {"minor", "m"},
            {"augmented", "+"},
            {"diminished", "dim"},
            {"dominant", "7"},
            {"major-seventh", "maj7"},
            {"minor-seventh", "m7"},
            {"diminished-seventh", "dim7"},
            {"augmented-seventh", "+7"},
            {"half-diminished", "m7b5"},
            {"major-minor", "m(maj7)"},
            {"major-sixth", "6"},
            {"minor-sixth", "m6"},
            {"dominant-ninth", "9"},
            {"major-ninth", "maj9"},
            {"minor-ninth", "m9"},
            {"dominant-11th", "11"},
            {"major-11th", "maj11"},
            {"minor-11th", "m11"},
            {"dominant-13th", "13"},
            {"major-13th", "maj13"},
            {"minor-13th", "m13"},
            {"suspended-second", "sus2"},
            {"suspended-fourth", "sus4"},
            {"power", "5"},
            {"pedal", " ped."},
            {"Neapolitan", " N6"},
            {"Italian", " It+6"},
            {"French", " Fr+6"},
            {"German", " Ger+6"},
            {"Tristan", " Tristan"},
        };
        // Example: step "b" with alter -1 gives "Bb", and alter 2 gives "##". A letter outside A
        // to G gives an empty string.
        auto Step = [](const QString& AStep, double AAlter) {
            QString T = AStep.trimmed().left(1).toUpper();
            if (T.isEmpty() || !QStringLiteral("ABCDEFG").contains(T)) return QString();
            const int A = int(std::lround(std::clamp(AAlter, -2.0, 2.0)));
            return T + QString(std::abs(A), A > 0 ? QLatin1Char('#') : QLatin1Char('b'));
        };
        QString Root, Bass, Kind, KindText;
        // bKindText tells an empty text attribute from a missing one. For kind "dominant" on C,
        // text="" gives "C", while no attribute gives "C7".
        bool bKindText = false, bNoChord = false;
        int64_t Offset = 0;
        int32_t Staff = 1;
        while (Error.empty() && R.readNextStartElement()) {
            const QStringView N = R.name();
            if (N == u"root" || N == u"bass") {
                QString S;
                double A = 0;
                while (R.readNextStartElement()) {
                    if (R.name() == u"root-step" || R.name() == u"bass-step")
                        S = Text();
                    else if (R.name() == u"root-alter" || R.name() == u"bass-alter")
                        A = Text().toDouble();
                    else
                        R.skipCurrentElement();
                }
                (N == u"root" ? Root : Bass) = Step(S, A);
            } else if (N == u"kind") {
                bKindText = R.attributes().hasAttribute("text");
                KindText = R.attributes().value("text").toString().simplified();
                Kind = Text();
                // "none" produces "N.C." whether or not a root is given.
                bNoChord = Kind == u"none";
            } else if (N == u"offset") {
                // The offset is converted like a backup: it is clamped and never an error. A
                // negative offset reads as 0.
                Offset = Ticks(Text(), St, true);
            } else if (N == u"staff") {
                Staff = std::clamp(Text().toInt(), 1, 16);
            } else {
                R.skipCurrentElement();
            }
        }
        QString Name;
        if (bNoChord)
            Name = QStringLiteral("N.C.");
        else if (!Root.isEmpty()) {
            const auto It = Suffix.find(Kind);
            Name = Root + (bKindText ? KindText
                                     : QString::fromLatin1(It == Suffix.end() ? "" : It->second));
            if (!Bass.isEmpty()) Name += QLatin1Char('/') + Bass;
        }
        // Music font characters are removed from the name. An empty result, such as a symbol with
        // no root, is counted and not added.
        RemoveMusicFontChars(Name);
        if (Name.isEmpty()) {
            LeftOut("chord symbol");
            return;
        }
        TDirection D;
        // The symbol is placed at the current position plus its offset, on the staff that the
        // harmony names.
        D.Onset = St.Pos + Offset;
        D.Staff = Staff;
        D.Kind = dkWords;
        D.Text = U16(Name);
        M.Directions.push_back(D);
    }

    // Gathers everything of one <direction> into Found first. The <staff> element may come after
    // the direction types, and it is then given to all of them.
    void ReadDirection(TMeasure& M, const TPartState& St) {
        std::vector<TDirection> Found;
        int32_t Staff = 1;
        auto Add = [&](TDirectionKind K, std::string AName, std::u16string AText = {}) {
            TDirection D;
            D.Onset = St.Pos;
            D.Kind = K;
            D.Name = std::move(AName);
            D.Text = std::move(AText);
            Found.push_back(D);
        };
        // After a <metronome> has been read, the tempo of a later <sound> in the same direction is
        // not added. This holds even when the metronome gave no usable tempo.
        bool bTempoSeen = false;
        while (Error.empty() && R.readNextStartElement()) {
            const QStringView N = R.name();
            if (N == u"direction-type") {
                while (R.readNextStartElement()) {
                    const QStringView T = R.name();
                    if (T == u"dynamics") {
                        while (R.readNextStartElement()) {
                            // Only the eight listed marks become "Force-" names. Any other dynamic
                            // element is counted.
                            static const std::set<QString> Known = {"ppp", "pp", "p",  "mp",
                                                                    "mf",  "f",  "ff", "fff"};
                            const QString Mark = R.name().toString();
                            if (Known.count(Mark))
                                Add(dkDynamic, "Force-" + Mark.toStdString());
                            else
                                LeftOut("dynamic mark");
                            R.skipCurrentElement();
                        }
                    } else if (T == u"words") {
                        // Notation programs write the segno and coda signs, and other music
                        // symbols, into words as characters of the music font's private area,
                        // which no text font draws.
                        QString W = Text().simplified();
                        // A word made of just one of the two private code points that the code
                        // names segno and coda becomes that jump. Words that only contain them do
                        // not.
                        const bool bSign = W == QChar(0xE047) || W == QChar(0xE048);
                        if (bSign) Add(dkJump, W == QChar(0xE047) ? "Repeat-Segno" : "Repeat-Coda");
                        // Counts removed symbols only when the words were not one of those two
                        // signs.
                        if (RemoveMusicFontChars(W) && !bSign) LeftOut("music symbol in words");
                        // Closes the gaps that the removed characters leave in the text.
                        W = W.simplified();
                        if (!W.isEmpty()) Add(dkWords, std::string(), U16(W));
                    } else if (T == u"wedge") {
                        const QString Type = R.attributes().value("type").toString();
                        // The wedge's type attribute is kept as the name, unchecked.
                        Add(dkWedge, Type.toStdString());
                        R.skipCurrentElement();
                    } else if (T == u"segno") {
                        Add(dkJump, "Repeat-Segno");
                        R.skipCurrentElement();
                    } else if (T == u"coda") {
                        Add(dkJump, "Repeat-Coda");
                        R.skipCurrentElement();
                    } else if (T == u"metronome") {
                        ReadMetronome(Found, St);
                        bTempoSeen = true;
                    } else {
                        if (T == u"pedal")
                            LeftOut("pedal mark");
                        else if (T == u"octave-shift")
                            LeftOut("octave shift");
                        else if (T == u"rehearsal")
                            LeftOut("rehearsal mark");
                        R.skipCurrentElement();
                    }
                }
            } else if (N == u"staff") {
                Staff = std::clamp(Text().toInt(), 1, 16);
            } else if (N == u"sound") {
                const QXmlStreamAttributes A = R.attributes();
                // The sound is read into a scratch measure so its directions can pass the tempo
                // filter and take the direction's staff like the rest.
                TMeasure Tmp;
                ReadSound(Tmp, St, A);
                for (TDirection& D : Tmp.Directions)
                    if (!(bTempoSeen && D.Kind == dkTempo)) Found.push_back(D);
                R.skipCurrentElement();
            } else {
                R.skipCurrentElement();
            }
        }
        for (TDirection& D : Found) {
            D.Staff = Staff;
            M.Directions.push_back(std::move(D));
        }
    }

    // Converts a metronome mark to quarters per minute: per-minute times the unit in quarters, and
    // times 1.5 for each dot. A dotted quarter at 60 gives 90, and a half at 50 gives 100. A beat
    // unit other than half, eighth or whole counts as a quarter.
    void ReadMetronome(std::vector<TDirection>& AFound, const TPartState& St) {
        double Unit = 1;
        bool bPerMinute = false;
        double PerMinute = 0;
        while (R.readNextStartElement()) {
            const QStringView N = R.name();
            if (N == u"beat-unit") {
                const QString U = Text();
                Unit = U == u"half" ? 2 : U == u"eighth" ? 0.5 : U == u"whole" ? 4 : 1;
            } else if (N == u"beat-unit-dot") {
                Unit *= 1.5;
                R.skipCurrentElement();
            } else if (N == u"per-minute") {
                // A per-minute text that is not a plain number leaves bPerMinute false, so no
                // tempo is added.
                PerMinute = Text().toDouble(&bPerMinute);
            } else {
                R.skipCurrentElement();
            }
        }
        const double Quarter = PerMinute * Unit;
        // Only tempos from 10 to 300 quarters per minute are kept.
        if (bPerMinute && Quarter >= 10 && Quarter <= 300) {
            TDirection D;
            D.Onset = St.Pos;
            D.Kind = dkTempo;
            D.Tempo = Quarter;
            AFound.push_back(D);
        }
    }

    // Bar styles count only when the bar line is not at the measure's left. Repeats and endings
    // are taken from either side.
    void ReadBarline(TMeasure& M) {
        const bool bLeft = R.attributes().value("location") == u"left";
        while (R.readNextStartElement()) {
            const QStringView N = R.name();
            if (N == u"bar-style") {
                const QString Style = Text();
                if (!bLeft && Style == u"light-heavy") M.bFinal = true;
                if (!bLeft && Style == u"light-light") M.bDouble = true;
            } else if (N == u"repeat") {
                (R.attributes().value("direction") == u"forward" ? M.bRepeatForward
                                                                 : M.bRepeatBackward) = true;
                R.skipCurrentElement();
            } else if (N == u"ending") {
                const QString Numbers = R.attributes().value("number").toString().simplified();
                if (R.attributes().value("type") == u"start")
                    M.EndingStart = Numbers.toStdString();
                else
                    M.EndingStop = Numbers.isEmpty() ? std::string("?") : Numbers.toStdString();
                R.skipCurrentElement();
            } else if (N == u"segno" || N == u"coda") {
                // A segno or coda at a bar line is placed at onset 0 on staff 1, wherever the bar
                // line stands.
                TDirection D;
                D.Kind = dkJump;
                D.Name = N == u"segno" ? "Repeat-Segno" : "Repeat-Coda";
                M.Directions.push_back(D);
                R.skipCurrentElement();
            } else {
                if (N == u"fermata") LeftOut("bar-line fermata");
                R.skipCurrentElement();
            }
        }
    }

    QXmlStreamReader R;
    TScore& S;
    // Once set, stays set: every reading loop stops, and Run returns this text as the error.
    std::string Error;
    // Heading texts as read, before Run decides among them and the credits.
    QString Title, Movement, Composer, Lyricist;
    QString CreditTitle, CreditSubTitle, CreditComposer, CreditLyricist;
    // Maps a part id to its index in Parts and States.
    std::map<std::string, size_t> PartIndex;
    // Distinct ids in part-list order, which is the order of the score's parts.
    std::vector<std::string> ListOrder;
    // Filled while reading, then moved into the score by Run.
    std::vector<TPart> Parts;
    std::vector<TPartState> States;
    // Unknown ids already counted, so that each is counted once.
    std::set<std::string> UnlistedIds;
    int32_t Unlisted = 0;
};

}  // namespace

// Clears the score before parsing and again on failure, so a false return always leaves it empty.
bool ParseScore(const std::string& AXml, TScore& AScore, std::string& AError) {
    AScore = TScore();
    TParser P(AXml, AScore);
    if (P.Run(AError)) return true;
    AScore = TScore();
    return false;
}

}  // namespace nuo4::mxl
