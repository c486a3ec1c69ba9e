/*
 * Turns a laid-out score buffer, whose notes carry written scale degrees, underlines and sounding
 * MIDI pitches, into a MusicXML 4.0 partwise document returned as a string. TWriter's constructor
 * reads the buffer once and fills side tables that the writing pass looks up: arcs, beam joins,
 * lyrics and directions keyed by basic index, and voltas and temporary-voice notes keyed by
 * measure index. Write splits the measures into parts, picks divisions that express the durations
 * exactly, and writes the header and part list. It then plans the first part's repeats into one
 * measure order, with nested repeats written out, and every part follows that order. Within each
 * measure it writes bar lines and endings, directions, notes spelled from the written key, and the
 * temporary voices as voice 2. Per-part state (current key, tempo, open slurs) is reset at the
 * start of each part.
 */
#include "playback/musicxml_write.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <vector>

#include "format/attach_symbols.h"
#include "format/pitches.h"
#include "format/section_title.h"
#include "format/symbol_text.h"
#include "format/title_block_text.h"
#include "layout/arc_placement.h"
#include "layout/branch_data.h"
#include "layout/layout_system.h"
#include "layout/simple_buffer.h"
#include "playback/gm_programs.h"
#include "playback/melody.h"
#include "playback/melody_dynamics.h"
#include "playback/repeat_info.h"
#include "render/note_symbol.h"
#include "render/symbol_attach.h"
#include "render/symbol_basic.h"
#include "render/symbol_lyric.h"

namespace nuo4 {

namespace {

// Divisions of a quarter note: 480 writes halves down to 128ths, triplets and quintuplets
// exactly; a score with other tuplets (7, 9, 11 ...) takes a multiple of it.
constexpr int32_t BaseDivisions = 480;
// Divisions never grow past 2^24 (16777216). A duration that would need more leaves the divisions
// as they are and is rounded when it is written.
constexpr int64_t MaxDivisions = 1 << 24;

// The smallest denominator, up to 1024, of a duration in quarters (as the layout keeps it, in
// single precision); 0 when none writes it.
int64_t DurationDenominator(double AQuarters) {
    // Smaller denominators are tried first, so the smallest one that fits wins, and the 1e-3
    // tolerance absorbs single-precision error. Example: an eighth-note triplet stored as 0.3333
    // gives 0.9999 at Q = 3, which is within 1e-3 of 1, so 3 is returned.
    for (int64_t Q = 1; Q <= 1024; ++Q) {
        const double T = AQuarters * double(Q);
        if (std::fabs(T - std::round(T)) < 1e-3) return Q;
    }
    return 0;
}

// Works one UTF-16 code unit at a time, so a surrogate pair passes through as two QChars. Carriage
// return (13) is among the control characters dropped.
QString Q(const std::u16string& S) {
    QString R;
    for (char16_t C : S)
        if (C >= 0x20 || C == 9 || C == 10) R += QChar(C);  // the rest is not allowed in XML
    return R;
}

QString Num(double V) {
    return QString::number(V, 'g', 6);
}

// Sharps (positive) or flats of the key whose tonic lies ASemitones above C, as usually spelled.
int32_t KeyFifths(int32_t ASemitones) {
    static constexpr int32_t Fifths[12] = {0, -5, 2, -3, 4, -1, 6, 1, -4, 3, -2, 5};
    // The double modulo folds any input, negatives included, into 0..11. Example: 14 folds to 2
    // and gives 2 sharps; -1 folds to 11 and gives 5.
    return Fifths[((ASemitones % 12) + 12) % 12];
}

// The written key: its letter (0 ... 6 for C ... B) and signature.
struct TWrittenKey {
    // Index into C, D, E, F, G, A, B.
    int32_t Letter = 0;
    int32_t Fifths = 0;
};

// Semitones above C of each natural letter, indexed by TWrittenKey::Letter.
constexpr int32_t LetterSemitones[7] = {0, 2, 4, 5, 7, 9, 11};

// The letter follows the sign of the key's fifths. Example: pitch class 6 has 6 fifths, so Letters
// gives 3 (F, for F sharp); pitch class 1 has -5, so FlatLetters gives 1 (D, for D flat).
TWrittenKey KeyOfSemitones(int32_t ASemitones) {
    static constexpr int32_t Letters[12] = {0, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6};
    static constexpr int32_t FlatLetters[12] = {0, 1, 1, 2, 2, 3, 4, 4, 5, 5, 6, 6};
    const int32_t Pc = ((ASemitones % 12) + 12) % 12;
    const int32_t F = KeyFifths(Pc);
    return {F < 0 ? FlatLetters[Pc] : Letters[Pc], F};
}

TWrittenKey KeyOfSignature(const TrecNuo4KeySignature& K) {
    static constexpr int32_t LetterFifths[7] = {0, 2, 4, -1, 1, 3, 5};
    // LetterFifths holds the signatures of the natural-letter keys, and an accidental moves the
    // key by seven fifths. Only Accidental's sign is used. Example: MainKey 6 (B) with a flat
    // gives 5 - 7 = -2.
    const int32_t F = LetterFifths[K.MainKey] + 7 * (K.Accidental > 0   ? 1
                                                     : K.Accidental < 0 ? -1
                                                                        : 0);
    // A signature past seven sharps or flats (MainKey 3 with a flat gives -8) is respelled from
    // its sounding key.
    if (F < -7 || F > 7) return KeyOfSemitones(K.ToKey12());
    return {K.MainKey, F};
}

struct TSpelled {
    char Step = 'C';
    int32_t Alter = 0;
    int32_t Octave = 4;
};

// A MIDI note on the letter of its written degree in the key, so a written flat stays a flat;
// without a degree (or too far from the letter) by the key's sharps or flats.
TSpelled Spell(int32_t AMidi, const TWrittenKey& AKey, int32_t ADegree) {
    static constexpr char Steps[7] = {'C', 'D', 'E', 'F', 'G', 'A', 'B'};
    // With a degree, the letter is the key's letter moved up by degree - 1 steps. Example: key
    // letter 2 with fifths -3, degree 4 and MIDI 68 give L = 5 (A), Alter = 59 % 12 = 11, then -1,
    // and octave (68 + 1 - 9) / 12 - 1 = 4, so the note is A flat 4.
    if (ADegree >= 1 && ADegree <= 7) {
        const int32_t L = (AKey.Letter + ADegree - 1) % 7;
        int32_t Alter = ((AMidi - LetterSemitones[L]) % 12 + 12) % 12;
        // Folds the offset into -5..6 so the nearer side of the letter is found; only offsets up
        // to a double sharp or double flat are kept below.
        if (Alter > 6) Alter -= 12;
        if (Alter >= -2 && Alter <= 2)
            return {Steps[L], Alter, (AMidi - Alter - LetterSemitones[L]) / 12 - 1};
    }
    static constexpr char SharpSteps[12] = {'C', 'C', 'D', 'D', 'E', 'F',
                                            'F', 'G', 'G', 'A', 'A', 'B'};
    static constexpr char FlatSteps[12] = {'C', 'D', 'D', 'E', 'E', 'F',
                                           'G', 'G', 'A', 'A', 'B', 'B'};
    static constexpr int32_t SharpAlters[12] = {0, 1, 0, 1, 0, 0, 1, 0, 1, 0, 1, 0};
    const int32_t Pc = ((AMidi % 12) + 12) % 12;
    const bool bFlats = AKey.Fifths < 0;
    // The fallback uses the black key's letter above in flat keys and below otherwise. Example:
    // MIDI 61 in a flat key is D with alter -1, octave 61 / 12 - 1 = 4.
    return {bFlats ? FlatSteps[Pc] : SharpSteps[Pc], bFlats ? -SharpAlters[Pc] : SharpAlters[Pc],
            AMidi / 12 - 1};
}

// The written note value: type and dots of a duration in quarter notes.
void TypeAndDots(double ABeats, QString& AType, int32_t& ADots) {
    static const std::pair<double, const char*> Types[] = {
        {8, "breve"},   {4, "whole"},    {2, "half"},      {1, "quarter"},    {0.5, "eighth"},
        {0.25, "16th"}, {0.125, "32nd"}, {0.0625, "64th"}, {0.03125, "128th"}};
    ADots = 0;
    // The first (largest) base not above ABeats gives the type, and the remainder adds dots, each
    // worth half the last, up to three. Example: 1.75 gives quarter; 0.75 takes a dot of 0.5, and
    // 0.25 takes a second dot of 0.25, so the note is a double-dotted quarter. A remainder that
    // fits no dot is dropped: 1.25 gives a plain quarter.
    for (const auto& [Base, Name] : Types)
        if (ABeats >= Base - 1e-6) {
            AType = QString::fromLatin1(Name);
            double Rest = ABeats - Base, Add = Base / 2;
            while (Rest >= Add - 1e-6 && ADots < 3 && Add > 0.01) {
                Rest -= Add;
                Add /= 2;
                ++ADots;
            }
            return;
        }
    // Durations shorter than a 128th still get the smallest type.
    AType = QStringLiteral("128th");
}

std::u16string PlainText(const TNuo4TextElementArray& AElements) {
    std::u16string R;
    // Only normal text and whitespace elements count, so tempo, key and other elements leave
    // nothing. A whitespace element before any text is dropped, and trailing spaces are trimmed
    // below.
    for (const TRecNuo4TextElement& E : AElements) {
        if (E.aType == stetNormalText) R += E.NormalText;
        if (E.aType == stetWhiteSpace && !R.empty()) R += u' ';
    }
    while (!R.empty() && R.back() == u' ') R.pop_back();
    return R;
}

// The MusicXML element of a written dynamic ("mf", "sfz"), empty when the text is none.
QString DynamicElement(const std::u16string& AText) {
    std::u16string K;
    for (char16_t C : AText)
        if (C != u' ' && C != u'.') K.push_back(C >= u'A' && C <= u'Z' ? C + 32 : C);
    static const char16_t* const Names[] = {u"ppp",  u"pp",  u"p",  u"mp",  u"mf",   u"f",
                                            u"ff",   u"fff", u"sf", u"sfz", u"fz",   u"fp",
                                            u"sffz", u"sfp", u"rf", u"rfz", u"pppp", u"ffff"};
    for (const char16_t* N : Names)
        if (K == N) return Q(K);
    return QString();
}

struct TCreators {
    QString Composer, Lyricist, Arranger;
};

// A name under its role's label ("词", "作曲", "编曲"); any other label counts as music by.
void AssignCreator(TCreators& R, const std::u16string& ARole, const std::u16string& AName) {
    // An empty name leaves earlier assignments untouched, so a label with no name erases nothing.
    if (AName.empty()) return;
    const QString N = Q(AName);
    if (ARole == u"词曲" || ARole == u"作词作曲" || ARole == u"词/曲") {
        R.Lyricist = N;
        R.Composer = N;
    } else if (ARole == u"词" || ARole == u"作词" || ARole == u"填词" || ARole == u"配歌") {
        R.Lyricist = N;
    } else if (ARole == u"编曲" || ARole == u"配器" || ARole == u"改编" || ARole == u"编配") {
        R.Arranger = N;
    } else {
        R.Composer = N;
    }
}

// Composer, lyricist and arranger from one line such as "张三 词 李四 曲", "词：张三 曲：李四"
// or "[德]贝多芬 曲".
TCreators SplitCreators(const std::u16string& AText) {
    std::vector<std::u16string> Words;
    std::u16string W;
    for (char16_t C : AText) {
        // Words are split on ASCII whitespace and on the ideographic space U+3000.
        if (C == u' ' || C == u'\t' || C == u'\n' || C == u'\r' || C == 0x3000) {
            if (!W.empty()) Words.push_back(W);
            W.clear();
        } else {
            W += C;
        }
    }
    if (!W.empty()) Words.push_back(W);
    TCreators R;
    // Pending gathers the words since the last role label, joined by single spaces, and the next
    // label takes them as its name; so "A B" followed by a lyricist label gives the lyricist "A
    // B".
    std::u16string Pending;
    auto Assign = [&](const std::u16string& ARole, const std::u16string& AName) {
        AssignCreator(R, ARole, AName);
    };
    static const std::u16string Roles[] = {u"作词作曲", u"词/曲", u"词曲", u"作词", u"填词",
                                           u"配歌",     u"编曲",  u"配器", u"改编", u"编配",
                                           u"作曲",     u"词",    u"曲"};
    // Matches whole words only, so a name that merely contains a label character is not mistaken
    // for a label.
    auto RoleOf = [&](const std::u16string& AWord) -> std::u16string {
        for (const std::u16string& Ro : Roles)
            if (AWord == Ro) return Ro;
        return std::u16string();
    };
    for (size_t I = 0; I < Words.size(); ++I) {
        const std::u16string& Wd = Words[I];
        // "词：张三": the role first, the name after the colon (or in the next word).
        const size_t Colon = Wd.find_first_of(u":：");
        if (Colon != std::u16string::npos && !RoleOf(Wd.substr(0, Colon)).empty()) {
            std::u16string Name = Wd.substr(Colon + 1);
            // With nothing after the colon, the next word is the name and is consumed, so it does
            // not also become Pending.
            if (Name.empty() && I + 1 < Words.size()) Name = Words[++I];
            Assign(RoleOf(Wd.substr(0, Colon)), Name);
            continue;
        }
        if (const std::u16string Ro = RoleOf(Wd); !Ro.empty()) {
            Assign(Ro, Pending);
            Pending.clear();
            continue;
        }
        if (!Pending.empty()) Pending += u' ';
        Pending += Wd;
    }
    // Words left with no label after them fill the composer, but only while no composer has been
    // found. Example: a lyricist label after one name and then a second name alone gives that
    // second name as the composer.
    if (!Pending.empty()) {
        if (R.Composer.isEmpty() && R.Lyricist.isEmpty())
            R.Composer = Q(Pending);
        else if (R.Composer.isEmpty())
            R.Composer = Q(Pending);
    }
    return R;
}

// The creators of the title's words-by item as written: names under their labels when in
// braces ("{张三,李四}" is words by 张三, music by 李四), else one line of words.
TCreators CreatorsOfTitle(const std::u16string& ARaw) {
    TrecNuo4TitleBlockTextItem Item;
    // Parses the raw item into name lines (TextChord) and the labels beside them. When it yields
    // no lines, the text is read below as one line of words.
    Item.Initialize_WordsByAndMusicBy(ARaw);
    if (Item.TextChord.empty()) {
        // "{张三 词\n李四 曲}": lines of names and labels, right-aligned, in braces.
        std::u16string Plain = PlainText(GetElementArray_FromABCText(ARaw));
        // The outer braces are removed only when the text both starts and ends with them and spans
        // more than one line.
        if (Plain.size() >= 2 && Plain.front() == u'{' && Plain.back() == u'}' &&
            Plain.find(u'\n') != std::u16string::npos)
            Plain = Plain.substr(1, Plain.size() - 2);
        return SplitCreators(Plain);
    }
    TCreators R;
    // Each label takes the name lines its LineRange covers, joined with the ideographic comma
    // U+3001; line indices outside TextChord are skipped.
    for (const TrecNuo4AfterTextChord& A : Item.AfterTextChordArray) {
        std::u16string Names;
        for (int32_t L = A.LineRange.StartIndex; L <= A.LineRange.EndIndex(); ++L) {
            if (L < 0 || L >= int32_t(Item.TextChord.size())) continue;
            if (!Names.empty()) Names += u"\u3001";
            Names += Item.TextChord[size_t(L)];
        }
        // Sung by has no creator role of its own.
        if (A.Text != u"唱") AssignCreator(R, A.Text, Names);
    }
    return R;
}

// Per note, each vector holds one entry for each arc that starts or stops there (tuplet entries
// hold the tuplet number); the writer reads only whether a vector is empty and how many entries it
// has.
struct TArcMarks {
    std::vector<int32_t> TieStart, TieStop, SlurStart, SlurStop, TupletStart, TupletStop;
    // Where tuplets overlap, the arc that comes later in ArcInfoArray wins.
    int32_t TupletActual = 0;  // of the tuplet the note lies in
};

// A direction before (or, for a hairpin's end, after) a basic symbol.
struct TDirection {
    enum TKind { dkWords, dkDynamic, dkWedge, dkWedgeStop, dkSegno, dkCoda, dkMetronome } Kind;
    QString Text;       // words, the dynamic's element, "crescendo"/"diminuendo"
    QString SoundName;  // an attribute of <sound>, empty for none
    QString SoundValue;
    int32_t BeatUnit = 0;  // metronome: 0 quarter, 1 eighth, 2 dotted quarter
    int32_t PerMinute = 0;
    // A jump's usual Latin words ("D.C. al Fine"), added where the written words differ, since
    // players tell the kind of a jump by them.
    QString Standard = {};
};

// The constructor gathers every table from the buffer; Write then produces the document, reading
// those tables by basic index or by measure index.
class TWriter {
  public:
    TWriter(const TNuo4SimpleBuffer& ABuffer, const TMidiBufferInitStatus* APlay)
        : B(ABuffer), Play(APlay), W(&Out) {
        TrecNuo4Meter Meter;
        double Tempo = 120;
        // Fills Key, the title's sounding key in semitones, used for per-part key state and for
        // temporary voices. Meter and Tempo fall back to their defaults here.
        B.GetMelodyInfo_FromTitleBlock(Meter, Key, Tempo);
        // A voice that opens with its own meter starts in it, whatever the title says.
        InitMeter = B.MeasureInfoArray.empty() ? Meter : B.MeasureInfoArray.front().Meter;
        InitTempo = Tempo;
        InitKey = KeyOfSemitones(Key);
        // A key signature written in the title's key-and-meter text sets the initial spelling as
        // written, so the title's key can be spelled with flats where the semitone spelling would
        // give sharps. A meter there, or a meter symbol before the first note, marks the initial
        // meter as shown.
        if (B.GetABCBuffer())
            for (const TRecNuo4TextElement& E : GetElementArray_FromABCText(
                     B.GetABCBuffer()->Section_Title.Buffer.GetText(tbitKeyAndMeters))) {
                TrecNuo4KeyAndMeters KM;
                if (E.IsKeyAndMeters(KM) && KM.Key.IsValid()) InitKey = KeyOfSignature(KM.Key);
                if (E.IsKeyAndMeters(KM) && !KM.Meters.empty()) bInitMeterShown = true;
            }
        for (int32_t I = 0; I < B.Basic_GetCount() && !B.Basic_IsNote(I); ++I)
            if (B.Basic_IsMeter(I)) bInitMeterShown = true;
        // CollectPartNames must run before CollectDirections, which skips the texts it took as
        // part names. VoltaStart and VoltaEnd must be filled before Write plans the repeats.
        CollectArcs();
        CollectBeamJoins();
        CollectLyrics();
        CollectVoltas();
        CollectPartNames();
        CollectDirections();
        CollectBranches();
    }

    std::string Write(TrecNuo4MusicXmlStats* AStats) {
        const std::vector<std::vector<TMeasure>> Parts = CollectParts();
        // Divisions must be set before any note is written, since every duration is scaled by it.
        Divisions = DivisionsFor(Parts);
        W.setAutoFormatting(true);
        W.setAutoFormattingIndent(2);
        W.writeStartDocument(QStringLiteral("1.0"), false);
        W.writeDTD(QStringLiteral(
            "<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 4.0 Partwise//EN\" "
            "\"http://www.musicxml.org/dtds/partwise.dtd\">"));
        W.writeStartElement(QStringLiteral("score-partwise"));
        W.writeAttribute(QStringLiteral("version"), QStringLiteral("4.0"));
        WriteHeader(int32_t(Parts.size()));
        // Every part follows the first part's repeats, as players read them from it.
        std::vector<TWrittenMeasure> Order;
        // CollectParts gives every part the same number of measures, so the first part's order
        // indexes the others too. ASkipNestAt is past the last index, so no measure is excluded
        // from expansion at the top level.
        if (!Parts.empty() && !Parts[0].empty())
            Unfold(PlanRepeats(Parts[0]), 0, Parts[0].size() - 1, Parts[0].size(), Order);
        for (size_t P = 0; P < Parts.size(); ++P) {
            W.writeStartElement(QStringLiteral("part"));
            W.writeAttribute(QStringLiteral("id"), QStringLiteral("P%1").arg(P + 1));
            WritePart(Parts[P], int32_t(P), Order);
            W.writeEndElement();
        }
        W.writeEndElement();
        W.writeEndDocument();
        if (AStats) {
            AStats->Parts = int32_t(Parts.size());
            // Counts measures after unfolding, so a nested repeat counts twice.
            AStats->Measures = int32_t(Order.size());
            AStats->StruckNotes = Struck;
        }
        return Out.toStdString();
    }

  private:
    // A measure of a part: a basic range, or a rest of ABeats where the part has no line.
    struct TMeasure {
        int32_t MeasureIndex = -1;  // -1 for a rest
        double RestBeats = 0;
    };

    // Divisions that write every note and every whole-measure rest a whole number of times:
    // rounded durations of a tuplet of seven would not fill their measure, and a reader would
    // take them for other notes.
    int32_t DivisionsFor(const std::vector<std::vector<TMeasure>>& AParts) const {
        // Example: a septuplet note of 4/7 quarter needs denominator 7, so D becomes lcm(480, 7) =
        // 3360.
        int64_t D = BaseDivisions;
        const auto Fit = [&](double AQuarters) {
            const int64_t Q = AQuarters > 0 ? DurationDenominator(AQuarters) : 0;
            // Past the cap the divisions stay a multiple of the base, and that note rounds.
            if (Q > 0 && std::lcm(D, Q) <= MaxDivisions) D = std::lcm(D, Q);
        };
        // Every note in the buffer counts, whichever part it ends up in.
        for (int32_t I = 0; I < B.Basic_GetCount(); ++I)
            if (const TNuo4SymbolNote* N = B.Basic_GetSymbolNote(I)) Fit(N->BasicInfo().DV.DV);
        for (const std::vector<TMeasure>& P : AParts)
            for (const TMeasure& M : P)
                if (M.MeasureIndex < 0) Fit(M.RestBeats);
        // Branch onsets count as well as their lengths, since the forward gaps between branch
        // notes are differences of onsets.
        for (const auto& [Measure, Notes] : BranchNotes)
            for (const TBranchNote& N : Notes) {
                Fit(N.Onset);
                Fit(N.Quarters);
            }
        return int32_t(D);
    }

    std::u16string TitleRaw(TNuo4SectionTitleItemType AType) const {
        // Without an ABC buffer every title item is empty, so the header writes no work, creators
        // or credits.
        if (!B.GetABCBuffer()) return std::u16string();
        return B.GetABCBuffer()->Section_Title.Buffer.GetText(AType);
    }
    // The title item's words, its braces' elements left out.
    QString TitleText(TNuo4SectionTitleItemType AType) const {
        return Q(PlainText(GetElementArray_FromABCText(TitleRaw(AType))));
    }

    void Text(const char* AName, const QString& AText) {
        W.writeTextElement(QString::fromLatin1(AName), AText);
    }

    void Credit(const QString& AType, const QString& AWords) {
        // An empty text writes no credit element.
        if (AWords.isEmpty()) return;
        W.writeStartElement(QStringLiteral("credit"));
        W.writeAttribute(QStringLiteral("page"), QStringLiteral("1"));
        Text("credit-type", AType);
        Text("credit-words", AWords);
        W.writeEndElement();
    }

    // Writes the header elements in the order the format requires: work, movement-title,
    // identification, credits, then part-list.
    void WriteHeader(int32_t APartCount) {
        const QString Title = TitleText(tbitTitle);
        const QString Sub = TitleText(tbitSubTitle), Sub2 = TitleText(tbitSubTitle2);
        if (!Title.isEmpty()) {
            W.writeStartElement(QStringLiteral("work"));
            Text("work-title", Title);
            W.writeEndElement();
            Text("movement-title", Title);
        }
        const TCreators By = CreatorsOfTitle(TitleRaw(tbitWordsByAndMusicBy));
        W.writeStartElement(QStringLiteral("identification"));
        for (const auto& [Type, Name] :
             {std::pair{"composer", By.Composer}, std::pair{"lyricist", By.Lyricist},
              std::pair{"arranger", By.Arranger}}) {
            if (Name.isEmpty()) continue;
            W.writeStartElement(QStringLiteral("creator"));
            W.writeAttribute(QStringLiteral("type"), QString::fromLatin1(Type));
            W.writeCharacters(Name);
            W.writeEndElement();
        }
        W.writeStartElement(QStringLiteral("encoding"));
        Text("software", QStringLiteral("Nuo4"));
        W.writeEndElement();
        W.writeEndElement();
        Credit(QStringLiteral("title"), Title);
        Credit(QStringLiteral("subtitle"), Sub);
        Credit(QStringLiteral("subtitle"), Sub2);
        Credit(QStringLiteral("composer"), By.Composer);
        Credit(QStringLiteral("lyricist"), By.Lyricist);
        Credit(QStringLiteral("arranger"), By.Arranger);

        W.writeStartElement(QStringLiteral("part-list"));
        for (int32_t P = 0; P < APartCount; ++P) {
            // A group opens before its first part and closes after its last. CollectPartNames adds
            // at most one group, spanning the first braced system's lines.
            for (const TGroup& G : Groups)
                if (G.First == P) {
                    W.writeStartElement(QStringLiteral("part-group"));
                    W.writeAttribute(QStringLiteral("type"), QStringLiteral("start"));
                    W.writeAttribute(QStringLiteral("number"), QString::number(G.Number));
                    Text("group-symbol",
                         G.bBracket ? QStringLiteral("bracket") : QStringLiteral("brace"));
                    Text("group-barline", QStringLiteral("yes"));
                    W.writeEndElement();
                }
            W.writeStartElement(QStringLiteral("score-part"));
            W.writeAttribute(QStringLiteral("id"), QStringLiteral("P%1").arg(P + 1));
            // Parts without a found name are called "Melody" when the score has one part and "Part
            // N" otherwise.
            QString Name = size_t(P) < PartNames.size() ? PartNames[size_t(P)] : QString();
            if (Name.isEmpty())
                Name = APartCount == 1 ? QStringLiteral("Melody")
                                       : QStringLiteral("Part %1").arg(P + 1);
            Text("part-name", Name);
            // The instrument the part plays with and its channel, as the MIDI export sounds it,
            // so that players sound each part on its own.
            const QString Id = QStringLiteral("P%1-I1").arg(P + 1);
            const int32_t Ch = TNuo4Melody::GetMidiChannelFromPartIndex(P);
            // Without play status, or for a part with no channel, the program is 0 and the channel
            // is written as 1. The format counts programs from 1, so program 0 is written as 1.
            const int32_t Program = Play && Ch >= 0 ? Play->Voices[size_t(Ch)] % 128 : 0;
            W.writeStartElement(QStringLiteral("score-instrument"));
            W.writeAttribute(QStringLiteral("id"), Id);
            Text("instrument-name", QString::fromUtf8(Nuo4GmProgramName(Program)));
            W.writeEndElement();
            W.writeStartElement(QStringLiteral("midi-instrument"));
            W.writeAttribute(QStringLiteral("id"), Id);
            Text("midi-channel", QString::number(Ch >= 0 ? Ch + 1 : 1));
            Text("midi-program", QString::number(Program + 1));
            W.writeEndElement();
            W.writeEndElement();
            for (const TGroup& G : Groups)
                if (G.Last == P) {
                    W.writeStartElement(QStringLiteral("part-group"));
                    W.writeAttribute(QStringLiteral("type"), QStringLiteral("stop"));
                    W.writeAttribute(QStringLiteral("number"), QString::number(G.Number));
                    W.writeEndElement();
                }
        }
        W.writeEndElement();
    }

    void CollectArcs() { Marks = ArcsOf(B); }

    // The ties, slurs and tuplets of a buffer's notes, by note.
    static std::map<int32_t, TArcMarks> ArcsOf(const TNuo4SimpleBuffer& B) {
        std::map<int32_t, TArcMarks> Marks;
        for (const TrecNuo4ArcInfoItem& A : B.ArcInfoArray) {
            const TKoRange R = A.BasicIndexRange;
            if (R.Length < 1) continue;
            const int32_t S = R.StartIndex, E = R.EndIndex();
            if (A.WithTuplet()) {
                Marks[S].TupletStart.push_back(A.ABCInfo.TupletNumber);
                Marks[E].TupletStop.push_back(A.ABCInfo.TupletNumber);
                for (int32_t I = S; I <= E; ++I) Marks[I].TupletActual = A.ABCInfo.TupletNumber;
                continue;
            }
            if (R.Length < 2) continue;
            const TNuo4SymbolNote* N1 = B.Basic_GetSymbolNote(S);
            const TNuo4SymbolNote* N2 = B.Basic_GetSymbolNote(E);
            if (!N1 || !N2) continue;
            // A tie binds equal pitches; any other arc is a slur.
            const bool bTie = A.bTie && !N1->IsRest() && !N2->IsRest() && !N2->WithGrace() &&
                              N1->BasicInfo().MidiNotes == N2->BasicInfo().MidiNotes;
            (bTie ? Marks[S].TieStart : Marks[S].SlurStart).push_back(1);
            (bTie ? Marks[E].TieStop : Marks[E].SlurStop).push_back(1);
        }
        return Marks;
    }

    // Whether each note's underlines join the next note's, as they are drawn.
    void CollectBeamJoins() {
        std::vector<TNuo4Symbol*> All;
        for (int32_t I = 0; I < B.Basic_GetCount(); ++I) All.push_back(B.Basic_GetSymbol(I));
        Joins.assign(All.size(), false);
        for (size_t I = 0; I < All.size(); ++I)
            Joins[I] = All[I] && CalcUnderlineConnection(All, int(I));
    }

    // Lyrics by owner and verse; a verse's syllables joined by hyphens are one word.
    struct TLyric {
        int32_t Verse = 0;
        QString Text;
        QString Syllabic;
        bool bExtend = false;
    };
    void CollectLyrics() { Lyrics = LyricsOf(B); }

    // The syllables of a buffer's notes, by note.
    static std::map<int32_t, std::vector<TLyric>> LyricsOf(const TNuo4SimpleBuffer& AB) {
        std::map<int32_t, std::vector<TLyric>> Lyrics;
        std::map<int32_t, int32_t> VerseOfOwnerCount;  // next verse number by owner
        std::map<int32_t, bool> OpenWord;              // by verse
        for (int32_t A = 0; A < AB.Attach_GetCount(); ++A) {
            if (!AB.Attach_IsLyric(A)) continue;
            const auto* L = static_cast<const TNuo4SymbolLyric*>(AB.Attach_GetSymbol(A));
            const int32_t Owner = AB.Attach_GetBasicIndex(A);
            if (!L || Owner < 0) continue;
            // The verse's own number: a note without a word in verse 2 keeps verse 3 as 3.
            int32_t Verse = ++VerseOfOwnerCount[Owner];
            const int32_t Buf = L->CalcInfo.SymbolABCTextInfo.LyricVerseBufIndex();
            if (const TNuo4ABCBuffer* ABC = AB.GetABCBuffer();
                ABC && Buf >= 0 && Buf < int32_t(ABC->Section_Lyrics.VerseBuffer.size()))
                Verse = ABC->Section_Lyrics.VerseBuffer[size_t(Buf)]
                            .VersePrefix.Value.VertInfo.VerseNumber +
                        1;
            const TrecNuo4SymbolPureLyricData* D = L->GetPureDataPtr();
            std::u16string T = D->GetLyricText();
            // A trailing hyphen marks a syllable the next one continues; a lone "-" is kept as
            // text.
            const bool bHyphen = !T.empty() && T.back() == u'-' && T.size() > 1;
            if (bHyphen) T.pop_back();
            TLyric Ly;
            Ly.Verse = Verse;
            Ly.Text = Q(T).trimmed();
            // Syllabic chains by verse across notes in attachment order. Example: "hap-" then "py"
            // in verse 1 give begin, then end.
            const bool bOpen = OpenWord[Verse];
            Ly.Syllabic = bOpen ? (bHyphen ? QStringLiteral("middle") : QStringLiteral("end"))
                                : (bHyphen ? QStringLiteral("begin") : QStringLiteral("single"));
            OpenWord[Verse] = bHyphen;
            Ly.bExtend = D->IsWithUnderline();
            // A blank syllable is not written, but OpenWord has already been updated for it.
            if (!Ly.Text.trimmed().isEmpty()) Lyrics[Owner].push_back(Ly);
        }
        return Lyrics;
    }

    void WriteLyrics(const std::vector<TLyric>& AWords) {
        // Children are written in the order the format requires: syllabic, text, then extend.
        for (const TLyric& Ly : AWords) {
            W.writeStartElement(QStringLiteral("lyric"));
            W.writeAttribute(QStringLiteral("number"), QString::number(Ly.Verse));
            Text("syllabic", Ly.Syllabic);
            Text("text", Ly.Text);
            if (Ly.bExtend) W.writeEmptyElement(QStringLiteral("extend"));
            W.writeEndElement();
        }
    }

    void CollectVoltas() {
        for (const TrecNuo4FangZiInfoItem& F : B.FangZiInfoArray) {
            if (!F.MeasureIndexRange.IsNonEmpty()) continue;
            // Numbers lists the label's numbers as "1, 2". A label with none takes the running
            // count, so a second unnumbered volta gets "2". LastPass is the last number listed.
            const std::vector<int32_t> N = Nuo4VoltaNumbers(F.Text_ABC);
            QString Numbers;
            for (int32_t V : N) Numbers += (Numbers.isEmpty() ? "" : ", ") + QString::number(V);
            if (Numbers.isEmpty()) Numbers = QString::number(VoltaStart.size() + 1);
            const TVolta V{Numbers, Q(F.Text_ABC).trimmed(), N.empty() ? 0 : N.back()};
            VoltaStart[F.MeasureIndexRange.StartIndex] = V;
            VoltaEnd[F.MeasureIndexRange.EndIndex()] = V;
        }
        // Voltas drawn as attachments, over the measures they cover.
        for (const TrecNuo4AttachVolta& A : Nuo4AttachmentVoltas(B)) {
            int32_t From = A.FirstIndex;
            while (From < A.LastIndex && !B.Basic_IsNote(From)) ++From;
            const int32_t M0 = B.GetMeasureIndex_FromBasicIndex(From);
            const int32_t M1 = B.GetMeasureIndex_FromBasicIndex(A.LastIndex);
            // A measure that already starts a volta from FangZiInfoArray keeps it.
            if (!B.CheckMeasureIndex(M0) || M1 < M0 || VoltaStart.count(M0)) continue;
            const std::vector<int32_t> N = Nuo4VoltaNumbers(A.Label);
            QString Numbers;
            for (int32_t V : N) Numbers += (Numbers.isEmpty() ? "" : ", ") + QString::number(V);
            if (Numbers.isEmpty()) Numbers = QString::number(VoltaStart.size() + 1);
            const TVolta V{Numbers, Q(A.Label).trimmed(), N.empty() ? 0 : N.back()};
            VoltaStart[M0] = V;
            VoltaEnd[M1] = V;
        }
    }

    // A part's name: a short text before the first note of its first line ("甲", "女声").
    void CollectPartNames() {
        // Runs only for multi-part layouts. Part P is the P-th line of every braced system; the
        // single group spans the first braced system, and is a bracket when its brace has that
        // style.
        if (B.SystemLineInfoArray.empty() || !IsMultiParts(B.SystemLineInfoArray)) return;
        int32_t Number = 0;
        for (const TrecNuo4SystemLineInfoItem& S : B.SystemLineInfoArray) {
            const TKoRange Lines = S.LineIndexRange;
            if (S.AttachIndex_Brace < 0 || !Lines.IsNonEmpty()) continue;
            if (Groups.empty()) {
                const auto* Br = static_cast<const TNuo4SymbolAttachBrace*>(
                    B.Attach_GetSymbol(S.AttachIndex_Brace));
                Groups.push_back(
                    {0, Lines.Length - 1, ++Number, Br && Br->Rec().StyleIsZhiKuoHao()});
            }
            for (int32_t L = Lines.StartIndex; L <= Lines.EndIndex(); ++L) {
                const size_t P = size_t(L - Lines.StartIndex);
                if (PartNames.size() <= P) PartNames.resize(P + 1);
                const TKoRange R = B.LineInfoArray[size_t(L)].GetBasicIndexRangeExcludeReturn();
                // Scans the line's symbols up to its first note. The first text that is non-empty,
                // at most 32 code units long, not a dynamic and not a jump mark is taken as the
                // name candidate.
                for (int32_t I = R.StartIndex; R.IsNonEmpty() && I <= R.EndIndex(); ++I) {
                    if (B.Basic_IsNote(I)) break;
                    if (!B.Basic_IsText(I)) continue;
                    const std::u16string T =
                        PlainText(static_cast<const TNuo4SymbolText*>(B.Basic_GetSymbol(I))
                                      ->Rec()
                                      .GetElementArray());
                    bool bConRep = false;
                    if (T.empty() || T.size() > 32 || !DynamicElement(T).isEmpty() ||
                        Nuo4JumpMarkOfText(T, bConRep) != jmkNone)
                        continue;
                    // The name is written again at the head of each of the part's lines.
                    if (PartNames[P].isEmpty()) PartNames[P] = Q(T);
                    // A text equal to the part's name is recorded in NameTexts, so
                    // CollectDirections does not also write it as words.
                    if (PartNames[P] == Q(T)) NameTexts.insert(I);
                    break;
                }
            }
        }
    }

    void AddTextDirections(const TNuo4TextElementArray& AElements, int32_t AOwner) {
        // The text becomes one thing only, in this order: a jump mark, a dynamic, or plain words.
        // Key signatures in it are recorded for spelling, and each tempo element adds a metronome
        // mark.
        const std::u16string T = PlainText(AElements);
        bool bConRep = false;
        const TNuo4JumpMarkKind J = T.empty() ? jmkNone : Nuo4JumpMarkOfText(T, bConRep);
        if (J != jmkNone) {
            AddJump(J, 0, AOwner, Q(T));
        } else if (const QString D = DynamicElement(T); !D.isEmpty()) {
            // The dynamic plays only when DynamicSound finds a velocity for it; otherwise it is
            // written without a sound.
            Before[AOwner].push_back({TDirection::dkDynamic, D, DynamicSound(T), {}, 0, 0});
        } else if (!T.empty()) {
            Before[AOwner].push_back({TDirection::dkWords, Q(T), {}, {}, 0, 0});
        }
        for (const TRecNuo4TextElement& E : AElements) {
            TrecNuo4KeyAndMeters KM;
            if (E.IsKeyAndMeters(KM) && KM.Key.IsValid())
                WrittenKeys.push_back({AOwner, KM.Key.ToKey12(), KeyOfSignature(KM.Key)});
        }
        for (const TRecNuo4TextElement& E : AElements)
            if (E.aType == stetTempo && E.GetTempo_BPM() > 0)
                Before[AOwner].push_back({TDirection::dkMetronome,
                                          {},
                                          QStringLiteral("tempo"),
                                          Num(E.GetTempo_BPM()),
                                          int32_t(E.TempoIsType),
                                          E.Tempo});
    }

    // Normalizes the text as DynamicElement does, then returns the sound attribute name only when
    // Nuo4DynamicVelocity gives a positive velocity.
    static QString DynamicSound(const std::u16string& AText) {
        std::u16string K;
        for (char16_t C : AText)
            if (C != u' ' && C != u'.') K.push_back(C >= u'A' && C <= u'Z' ? C + 32 : C);
        const int32_t V = Nuo4DynamicVelocity(K);
        return V > 0 ? QStringLiteral("dynamics") : QString();
    }

    // A jump mark: its sign or words with the <sound> that makes it play.
    void AddJump(TNuo4JumpMarkKind AKind, int32_t ANumber, int32_t AOwner, const QString& AWords) {
        // Numbered segni ("segno1") let a numbered dal segno name the sign it returns to; an
        // unnumbered one uses plain "segno".
        const QString Segno =
            ANumber > 0 ? QStringLiteral("segno%1").arg(ANumber) : QStringLiteral("segno");
        switch (AKind) {
            case jmkDaCapo:
                Before[AOwner].push_back({TDirection::dkWords, AWords, "dacapo", "yes", 0, 0});
                break;
            case jmkDalSegno:
                Before[AOwner].push_back({TDirection::dkWords, AWords, "dalsegno", Segno, 0, 0});
                break;
            case jmkFine:
                Before[AOwner].push_back({TDirection::dkWords, AWords, "fine", "yes", 0, 0});
                break;
            case jmkSegno:
                Before[AOwner].push_back({TDirection::dkSegno, {}, "segno", Segno, 0, 0});
                break;
            case jmkCoda:
                // Coda signs are only collected here. Their directions are added in
                // CollectDirections, once every sign is known.
                CodaSigns.push_back(AOwner);
                break;
            case jmkToCoda:
                bToCodaText = true;
                Before[AOwner].push_back({TDirection::dkWords, AWords, "tocoda", "coda", 0, 0});
                break;
            case jmkNone:
                break;
        }
    }

    void CollectDirections() {
        for (int32_t A = 0; A < B.Attach_GetCount(); ++A) {
            const int32_t Owner = B.Attach_GetBasicIndex(A);
            // Attachments with no owning symbol are skipped.
            if (Owner < 0) continue;
            if (B.Attach_IsAttachOften(A)) {
                const auto T = static_cast<const TNuo4SymbolAttachOften*>(B.Attach_GetSymbol(A))
                                   ->Rec()
                                   .ItemType;
                OftenMark(T, Owner);
            } else if (B.Attach_IsAttachText(A)) {
                AddTextDirections(static_cast<const TNuo4SymbolAttachText*>(B.Attach_GetSymbol(A))
                                      ->Rec()
                                      .GetElementArray(),
                                  Owner);
            } else if (B.Attach_IsAttachDynamic(A)) {
                const TNuo4Symbol* S = B.Attach_GetSymbol(A);
                const auto& Rec = static_cast<const TNuo4SymbolAttachDynamic*>(S)->Rec();
                Before[Owner].push_back(
                    {TDirection::dkWedge,
                     Rec.bJianRuo ? QStringLiteral("diminuendo") : QStringLiteral("crescendo"),
                     {},
                     {},
                     0,
                     0});
                // The hairpin's stop is written after the last note under it, found from the
                // hairpin's drawn length.
                After[WedgeEnd(Owner, S->Pos().x() + Rec.Length)].push_back(
                    {TDirection::dkWedgeStop, {}, {}, {}, 0, 0});
            }
        }
        for (int32_t I = 0; I < B.Basic_GetCount(); ++I)
            if (B.Basic_IsText(I) && !NameTexts.count(I))
                AddTextDirections(static_cast<const TNuo4SymbolText*>(B.Basic_GetSymbol(I))
                                      ->Rec()
                                      .GetElementArray(),
                                  I);
        // Coda signs: after a "To Coda" text every sign is where the coda begins; without one
        // the first of two signs is where the music leaves for the second.
        std::sort(CodaSigns.begin(), CodaSigns.end());
        // The signs are sorted by basic index, so "first" means leftmost.
        for (size_t K = 0; K < CodaSigns.size(); ++K) {
            const bool bLeave = !bToCodaText && K == 0 && CodaSigns.size() >= 2;
            Before[CodaSigns[K]].push_back({TDirection::dkCoda,
                                            {},
                                            bLeave ? "tocoda" : "coda",
                                            "coda",
                                            0,
                                            0,
                                            bLeave ? "To Coda" : ""});
        }
        bool bFine = false;
        for (const auto& [I, Ds] : Before)
            for (const TDirection& D : Ds) bFine = bFine || D.SoundName == u"fine";
        // A Fine anywhere makes every D.C. and D.S. read "al Fine", and it wins over a coda.
        // Example: a D.C. in a score with a Fine gets the standard words "D.C. al Fine".
        const bool bCoda = bToCodaText || CodaSigns.size() >= 2;
        const QString Until = bFine   ? QStringLiteral(" al Fine")
                              : bCoda ? QStringLiteral(" al Coda")
                                      : QString();
        for (auto& [I, Ds] : Before)
            for (TDirection& D : Ds) {
                if (D.Kind != TDirection::dkWords) continue;
                if (D.SoundName == u"dacapo") D.Standard = QStringLiteral("D.C.") + Until;
                if (D.SoundName == u"dalsegno") D.Standard = QStringLiteral("D.S.") + Until;
                if (D.SoundName == u"fine") D.Standard = QStringLiteral("Fine");
                if (D.SoundName == u"tocoda") D.Standard = QStringLiteral("To Coda");
                if (D.Text.isEmpty()) D.Text = D.Standard;  // a mark: its usual words
            }
    }

    // The last note under a hairpin: on its line, not right of its end.
    int32_t WedgeEnd(int32_t AOwner, double AEndX) const {
        // Scans rightward while the symbols stay on the owner's line and start no more than 0.5
        // past the hairpin's end. Only notes can be the end; with none, the owner itself is.
        const int32_t Line = Nuo4LineIndexOfBasicIndex(B.LineInfoArray, AOwner);
        int32_t Last = AOwner;
        for (int32_t I = AOwner + 1; I < B.Basic_GetCount(); ++I) {
            if (Nuo4LineIndexOfBasicIndex(B.LineInfoArray, I) != Line ||
                B.Basic_GetSymbol(I)->Pos().x() > AEndX + 0.5)
                break;
            if (B.Basic_IsNote(I)) Last = I;
        }
        return Last;
    }

    void OftenMark(TNuo4AttachmentsGroupItemType_Often T, int32_t AOwner) {
        static const char* const Levels[8] = {"ppp", "pp", "p", "mp", "mf", "f", "ff", "fff"};
        // The eight force marks write a dynamic that always plays, with its level taken from the
        // mark's offset from ppp.
        if (T >= agitoForce_ppp && T <= agitoForce_fff) {
            Before[AOwner].push_back({TDirection::dkDynamic,
                                      QString::fromLatin1(Levels[T - agitoForce_ppp]),
                                      QStringLiteral("dynamics"),
                                      {},
                                      0,
                                      0});
            return;
        }
        switch (T) {
            case agitoRepeat_DC:
                return AddJump(jmkDaCapo, 0, AOwner, {});
            case agitoRepeat_DS:
            // Marks naming several segni, like the unnumbered one, write a plain dal segno or
            // segno.
            case agitoRepeat_DS12:
            case agitoRepeat_DS13:
            case agitoRepeat_DS23:
                return AddJump(jmkDalSegno, 0, AOwner, {});
            case agitoRepeat_DS1:
                return AddJump(jmkDalSegno, 1, AOwner, {});
            case agitoRepeat_DS2:
                return AddJump(jmkDalSegno, 2, AOwner, {});
            case agitoRepeat_DS3:
                return AddJump(jmkDalSegno, 3, AOwner, {});
            case agitoRepeat_Fine:
                return AddJump(jmkFine, 0, AOwner, {});
            case agitoRepeat_Coda:
                return AddJump(jmkCoda, 0, AOwner, {});
            case agitoRepeat_Segno:
            case agitoRepeat_Segno12:
            case agitoRepeat_Segno13:
            case agitoRepeat_Segno23:
                return AddJump(jmkSegno, 0, AOwner, {});
            case agitoRepeat_Segno1:
                return AddJump(jmkSegno, 1, AOwner, {});
            case agitoRepeat_Segno2:
                return AddJump(jmkSegno, 2, AOwner, {});
            case agitoRepeat_Segno3:
                return AddJump(jmkSegno, 3, AOwner, {});
            case agitoRit:
                Before[AOwner].push_back({TDirection::dkWords, "rit.", {}, {}, 0, 0});
                return;
            default:
                // Other items, such as articulations and the breath mark, are kept for WriteNote
                // to read by note.
                NoteMarks[AOwner].push_back(T);
        }
    }

    double MeasureBeats(int32_t AMeasure) const {
        const TrecNuo4MeasureInfoItem& M = B.MeasureInfoArray[size_t(AMeasure)];
        // The measure's filled length when positive, else its meter's full length.
        return M.DVSum > 0 ? M.DVSum : M.Meter.GetFullDV();
    }

    std::vector<int32_t> MeasuresOfLine(int32_t ALine) const {
        std::vector<int32_t> R;
        const TKoRange M = B.LineInfoArray[size_t(ALine)].MeasureIndexRange;
        for (int32_t I = M.StartIndex; M.IsNonEmpty() && I <= M.EndIndex(); ++I) R.push_back(I);
        return R;
    }

    std::vector<std::vector<TMeasure>> CollectParts() const {
        // The part count is the line count of the largest braced system; a layout with no braced
        // system has one part.
        int32_t Count = 1;
        for (const TrecNuo4SystemLineInfoItem& S : B.SystemLineInfoArray)
            if (S.AttachIndex_Brace >= 0 && S.LineIndexRange.IsNonEmpty())
                Count = std::max(Count, S.LineIndexRange.Length);
        std::vector<std::vector<TMeasure>> Parts{size_t(Count)};
        // Music outside braced systems belongs to the first part, and the other parts rest for the
        // measure's length.
        auto Lead = [&](int32_t AMeasure) {
            Parts[0].push_back({AMeasure, 0});
            for (int32_t P = 1; P < Count; ++P)
                Parts[size_t(P)].push_back({-1, MeasureBeats(AMeasure)});
        };
        if (B.SystemLineInfoArray.empty() || !IsMultiParts(B.SystemLineInfoArray)) {
            for (int32_t M = 0; M < int32_t(B.MeasureInfoArray.size()); ++M) Lead(M);
            return Parts;
        }
        for (const TrecNuo4SystemLineInfoItem& S : B.SystemLineInfoArray) {
            const TKoRange Lines = S.LineIndexRange;
            if (!Lines.IsNonEmpty()) continue;
            if (S.AttachIndex_Brace < 0) {
                for (int32_t L = Lines.StartIndex; L <= Lines.EndIndex(); ++L)
                    for (int32_t M : MeasuresOfLine(L)) Lead(M);
                continue;
            }
            std::vector<std::vector<int32_t>> Of;
            size_t Most = 0;
            for (int32_t L = Lines.StartIndex; L <= Lines.EndIndex(); ++L) {
                Of.push_back(MeasuresOfLine(L));
                Most = std::max(Most, Of.back().size());
            }
            // Measures are aligned by position within the system's lines. A line shorter than the
            // longest rests for the longest measure at that position. Example: lines of 4 and 3
            // measures give the second part a rest as long as the first part's fourth measure.
            for (size_t K = 0; K < Most; ++K) {
                double Beats = 0;
                for (const auto& Ms : Of)
                    if (K < Ms.size()) Beats = std::max(Beats, MeasureBeats(Ms[K]));
                for (int32_t P = 0; P < Count; ++P) {
                    const bool bHas = size_t(P) < Of.size() && K < Of[size_t(P)].size();
                    Parts[size_t(P)].push_back(bHas ? TMeasure{Of[size_t(P)][K], 0}
                                                    : TMeasure{-1, Beats});
                }
            }
        }
        return Parts;
    }

    void WriteTime(const TrecNuo4Meter& M) {
        W.writeStartElement(QStringLiteral("time"));
        // A missing or non-positive numerator or denominator writes an unmeasured time.
        if (M.FenZi <= 0 || M.FenMu <= 0) {
            W.writeEmptyElement(QStringLiteral("senza-misura"));
        } else {
            Text("beats", QString::number(M.FenZi));
            Text("beat-type", QString::number(M.FenMu));
        }
        W.writeEndElement();
    }

    void WriteKey(int32_t AFifths) {
        W.writeStartElement(QStringLiteral("key"));
        Text("fifths", QString::number(AFifths));
        W.writeEndElement();
    }

    // A jump's written words that are not its usual Latin ones stay as a text of their own; the
    // jump itself carries the usual words, since players read its kind from them alone.
    void WriteDirection(const TDirection& D) {
        if (!D.Standard.isEmpty() && D.Text != D.Standard) {
            bool bLatin = true;
            // Written words that are all ASCII are replaced by the usual ones; other words are
            // kept and written first as their own direction. A leaving coda sign, whose text is
            // empty, is written as the words "To Coda".
            for (QChar C : D.Text) bLatin = bLatin && C.unicode() < 0x80;
            if (!bLatin && D.Kind == TDirection::dkWords)
                WriteDirection({TDirection::dkWords, D.Text, {}, {}, 0, 0});
            TDirection J = D;
            J.Kind = TDirection::dkWords;  // "To Coda" stands instead of the leaving coda sign
            J.Text = D.Standard;
            J.Standard.clear();
            return WriteDirection(J);
        }
        W.writeStartElement(QStringLiteral("direction"));
        // Dynamics and hairpins go below the staff, everything else above.
        const bool bBelow = D.Kind == TDirection::dkDynamic || D.Kind == TDirection::dkWedge ||
                            D.Kind == TDirection::dkWedgeStop;
        W.writeAttribute(QStringLiteral("placement"),
                         bBelow ? QStringLiteral("below") : QStringLiteral("above"));
        W.writeStartElement(QStringLiteral("direction-type"));
        switch (D.Kind) {
            case TDirection::dkWords:
                Text("words", D.Text);
                break;
            case TDirection::dkDynamic:
                W.writeStartElement(QStringLiteral("dynamics"));
                W.writeEmptyElement(D.Text);
                W.writeEndElement();
                break;
            case TDirection::dkWedge:
            case TDirection::dkWedgeStop:
                W.writeEmptyElement(QStringLiteral("wedge"));
                W.writeAttribute(QStringLiteral("type"),
                                 D.Kind == TDirection::dkWedge ? D.Text : QStringLiteral("stop"));
                break;
            case TDirection::dkSegno:
                W.writeEmptyElement(QStringLiteral("segno"));
                break;
            case TDirection::dkCoda:
                W.writeEmptyElement(QStringLiteral("coda"));
                break;
            case TDirection::dkMetronome:
                // Records the tempo now in force, which fermata holds in WriteNote scale from.
                CurTempo = D.SoundValue.toDouble();
                W.writeStartElement(QStringLiteral("metronome"));
                // BeatUnit tit8th writes an eighth, tit4thDot a quarter with a dot, and anything
                // else a quarter.
                Text("beat-unit",
                     D.BeatUnit == tit8th ? QStringLiteral("eighth") : QStringLiteral("quarter"));
                if (D.BeatUnit == tit4thDot) W.writeEmptyElement(QStringLiteral("beat-unit-dot"));
                Text("per-minute", QString::number(D.PerMinute));
                W.writeEndElement();
                break;
        }
        W.writeEndElement();
        if (!D.SoundName.isEmpty()) {
            W.writeEmptyElement(QStringLiteral("sound"));
            QString Value = D.SoundValue;
            if (D.Kind == TDirection::dkDynamic) {
                // Percent of a forte (velocity 90), as the format counts loudness.
                const int32_t V = D.Text == u"sf" || D.Text == u"sfz" || D.Text == u"fz"
                                      ? 115
                                      : Nuo4DynamicVelocity(D.Text.toStdU16String());
                if (V <= 0) {
                    W.writeEndElement();
                    return;
                }
                // Example: sfz takes velocity 115, so 115 × 100 / 90 = 127.777…, rounded to two
                // places as 127.78.
                Value = Num(std::round(V * 100.0 / 90.0 * 100) / 100);
            }
            W.writeAttribute(D.SoundName, Value);
        }
        W.writeEndElement();
    }

    void WriteDirections(const std::map<int32_t, std::vector<TDirection>>& AOf, int32_t I) {
        const auto It = AOf.find(I);
        if (It == AOf.end()) return;
        for (const TDirection& D : It->second) WriteDirection(D);
    }

    void WriteBarStyle(TNuo4BarlineStyle S) {
        // End and final bars are light-heavy, start repeats heavy-light, and any unlisted style
        // regular.
        const char* Style = "regular";
        switch (S) {
            case blsFinal:
            case blsRepeatEnd:
            case blsRepeatBoth:
                Style = "light-heavy";
                break;
            case blsDouble:
                Style = "light-light";
                break;
            case blsDashed:
                Style = "dashed";
                break;
            case blsInvisible:
                Style = "none";
                break;
            case blsRepeatStart:
                Style = "heavy-light";
                break;
            default:
                break;
        }
        Text("bar-style", QString::fromLatin1(Style));
    }

    const TNuo4SymbolBarline* BarlineAt(int32_t I) const {
        // Null for a missing symbol and for any symbol that is not a bar line.
        const TNuo4Symbol* S = B.Basic_GetSymbol(I);
        return S && S->GetSymbolType() == sbstBarline ? static_cast<const TNuo4SymbolBarline*>(S)
                                                      : nullptr;
    }

    void WriteEnding(const QString& ANumber, const char* AType, const QString& ALabel) {
        W.writeStartElement(QStringLiteral("ending"));
        W.writeAttribute(QStringLiteral("number"), ANumber);
        W.writeAttribute(QStringLiteral("type"), QString::fromLatin1(AType));
        // Only an ending's start carries its label text.
        if (!ALabel.isEmpty() && std::string_view(AType) == "start") W.writeCharacters(ALabel);
        W.writeEndElement();
    }

    // Every part gets the divisions, key, the time when shown, and a treble clef. Only the lead
    // part also gets the title's expression words, its first tempo, or else a playback-only tempo.
    void WriteFirstAttributes(bool bLeadPart) {
        W.writeStartElement(QStringLiteral("attributes"));
        Text("divisions", QString::number(Divisions));
        WriteKey(InitKey.Fifths);
        // A score that shows no meter at its start gets none: readers would show the one given.
        if (bInitMeterShown) WriteTime(InitMeter);
        W.writeStartElement(QStringLiteral("clef"));
        Text("sign", QStringLiteral("G"));
        Text("line", QStringLiteral("2"));
        W.writeEndElement();
        W.writeEndElement();
        if (!bLeadPart) return;
        // The title's expression: its words and the tempo as written (♩.=80 stays dotted).
        const TNuo4TextElementArray E = GetElementArray_FromABCText(TitleRaw(tbitExpression));
        if (const std::u16string T = PlainText(E); !T.empty())
            WriteDirection({TDirection::dkWords, Q(T), {}, {}, 0, 0});
        bool bTempo = false;
        for (const TRecNuo4TextElement& X : E)
            if (X.aType == stetTempo && X.GetTempo_BPM() > 0 && !bTempo) {
                WriteDirection({TDirection::dkMetronome,
                                {},
                                QStringLiteral("tempo"),
                                Num(X.GetTempo_BPM()),
                                int32_t(X.TempoIsType),
                                X.Tempo});
                bTempo = true;
            }
        if (!bTempo) {
            // No tempo is written: the tempo it plays at is given for playback only, since a
            // metronome mark would show what the score does not.
            double Bpm = 120;
            TrecNuo4Meter M;
            int32_t K = 0;
            // Reads the title block again for the tempo; a non-positive one falls back to 120.
            B.GetMelodyInfo_FromTitleBlock(M, K, Bpm);
            if (Bpm <= 0) Bpm = 120;
            CurTempo = Bpm;
            W.writeEmptyElement(QStringLiteral("sound"));
            W.writeAttribute(QStringLiteral("tempo"), Num(Bpm));
        }
    }

    // Where repeats begin, and the repeats that lie inside another. A repeat begins after a
    // start-repeat bar line, and after an end-repeat when the next end-repeat has no start of
    // its own (it goes back to the music after the former one, where other programs would go
    // back to the beginning). Start and end bar lines pair like brackets.
    struct TRepeatPlan {
        // Indexed by position within the part: a repeat begins before that measure.
        std::vector<bool> Starts;
        std::vector<int32_t> NestedEnd;  // by a nested repeat's first measure: its last; else -1
    };
    TRepeatPlan PlanRepeats(const std::vector<TMeasure>& AMeasures) const {
        const size_t N = AMeasures.size();
        std::vector<bool> Fwd(N, false), Bwd(N, false);
        for (size_t K = 0; K < N; ++K) {
            if (AMeasures[K].MeasureIndex < 0) continue;
            const TKoRange R =
                B.MeasureInfoArray[size_t(AMeasures[K].MeasureIndex)].BasicIndexRange;
            // A measure that opens with a start-repeat bar line starts a repeat only if it holds
            // more than that bar line.
            const TNuo4SymbolBarline* First = BarlineAt(R.StartIndex);
            if (First && R.Length > 1 &&
                (First->IsLeftRepeat() || First->Rec().BarlineStyle == blsRepeatBoth))
                Fwd[K] = true;
            const TNuo4SymbolBarline* Last = BarlineAt(R.EndIndex());
            const TNuo4BarlineStyle Style = Last ? Last->Rec().BarlineStyle : blsNormal;
            Bwd[K] = Last && (Style == blsRepeatEnd || Style == blsRepeatBoth);
            // A start-repeat at the end of a measure starts the repeat in the next measure, unless
            // the measure is that lone bar line alone.
            if (Last && (Style == blsRepeatStart || Style == blsRepeatBoth) &&
                !(Last == First && R.Length == 1) && K + 1 < N)
                Fwd[K + 1] = true;
        }
        auto HasVolta = [&](size_t AFrom, size_t ATo) {
            for (size_t K = AFrom; K <= ATo && K < N; ++K)
                if (VoltaStart.count(AMeasures[K].MeasureIndex) ||
                    VoltaEnd.count(AMeasures[K].MeasureIndex))
                    return true;
            return false;
        };
        // Starts begins as a copy of the forward marks and gains the implied starts found below.
        TRepeatPlan Plan{Fwd, std::vector<int32_t>(N, -1)};
        std::vector<size_t> Open;
        int32_t Prev = -1;
        for (size_t K = 0; K < N; ++K) {
            if (Fwd[K]) Open.push_back(K);
            if (!Bwd[K]) continue;
            if (Open.empty()) {
                // Example: end repeats after measures 3 and 7 with no start bar lines. At 3
                // nothing is added, so that repeat goes back to the beginning. At 7, Prev is 3, so
                // measure 4 is marked as a start, unless a volta starts there.
                if (Prev >= 0 && !VoltaStart.count(AMeasures[size_t(Prev + 1)].MeasureIndex))
                    Plan.Starts[size_t(Prev + 1)] = true;
            } else {
                const size_t S = Open.back();
                Open.pop_back();
                // The format's backward repeat goes to the latest forward one, so a repeat
                // inside another would be heard once: it is written out instead.
                if (!Open.empty() && !HasVolta(S, K + 1)) Plan.NestedEnd[S] = int32_t(K);
            }
            Prev = int32_t(K);
        }
        return Plan;
    }

    // A measure as written out: which measure, and whether its repeat bar lines are left out.
    struct TWrittenMeasure {
        // Index into the part's measures.
        size_t K = 0;
        bool bNoForward = false, bNoBackward = false;
    };
    // The measures in the order they are written: a nested repeat twice, without its bar lines.
    void Unfold(const TRepeatPlan& APlan, size_t AFrom, size_t ATo, size_t ASkipNestAt,
                std::vector<TWrittenMeasure>& AOut) const {
        // Example: NestedEnd[2] = 4 gives 0, 1, then 2, 3, 4 twice, then 5 onward. The first copy
        // of 2 drops its forward bar and the last copy of 4 its backward bar. Passing K as
        // ASkipNestAt stops the recursion from expanding the same repeat again, while repeats
        // nested deeper still expand.
        for (size_t K = AFrom; K <= ATo; ++K) {
            const int32_t E = APlan.NestedEnd[K];
            if (E < 0 || K == ASkipNestAt) {
                AOut.push_back({K});
                continue;
            }
            for (int32_t Pass = 0; Pass < 2; ++Pass) {
                const size_t First = AOut.size();
                Unfold(APlan, K, size_t(E), K, AOut);
                AOut[First].bNoForward = true;
                AOut.back().bNoBackward = true;
            }
            // The loop's increment then continues after the repeat's last measure.
            K = size_t(E);
        }
    }

    void WritePart(const std::vector<TMeasure>& AMeasures, int32_t APart,
                   const std::vector<TWrittenMeasure>& AOrder) {
        const bool bLead = APart == 0;
        // Starts index the part's own measures. Rest measures never carry a start.
        const std::vector<bool> Starts = PlanRepeats(AMeasures).Starts;
        CurTempo = InitTempo;
        OpenSlurs.clear();
        BranchSlurs.clear();
        CurKey = InitKey;
        CurSemis = Key;
        int32_t Number = 0;
        if (AMeasures.empty()) {  // the format wants a measure even of an empty score
            W.writeStartElement(QStringLiteral("measure"));
            W.writeAttribute(QStringLiteral("number"), QStringLiteral("1"));
            WriteFirstAttributes(bLead);
            W.writeEndElement();
        }
        for (size_t J = 0; J < AOrder.size(); ++J) {
            const size_t K = AOrder[J].K;
            const bool bFirst = J == 0;
            const TMeasure& M = AMeasures[K];
            // A first measure shorter than its meter is a pickup, numbered 0.
            const bool bPickup = bFirst && M.MeasureIndex >= 0 &&
                                 B.MeasureInfoArray[size_t(M.MeasureIndex)].DVSum > 0 &&
                                 B.MeasureInfoArray[size_t(M.MeasureIndex)].DVSum + 1e-6 <
                                     B.MeasureInfoArray[size_t(M.MeasureIndex)].Meter.GetFullDV();
            // Measures are numbered from 0 after a pickup and from 1 otherwise, counting each
            // written copy of an unfolded measure.
            if (bFirst && !bPickup) Number = 1;
            W.writeStartElement(QStringLiteral("measure"));
            W.writeAttribute(QStringLiteral("number"), QString::number(Number++));
            if (bPickup) W.writeAttribute(QStringLiteral("implicit"), QStringLiteral("yes"));
            if (bFirst) WriteFirstAttributes(bLead);
            if (M.MeasureIndex < 0) {
                W.writeStartElement(QStringLiteral("note"));
                W.writeEmptyElement(QStringLiteral("rest"));
                W.writeAttribute(QStringLiteral("measure"), QStringLiteral("yes"));
                // A whole-measure rest lasts at least one division.
                Text("duration",
                     QString::number(std::max(1L, std::lround(M.RestBeats * Divisions))));
                Text("voice", QStringLiteral("1"));
                W.writeEndElement();
                W.writeEndElement();
                continue;
            }
            const TKoRange R = B.MeasureInfoArray[size_t(M.MeasureIndex)].BasicIndexRange;
            // The left bar line: a start-repeat before the measure, a volta's start.
            const bool bForward = Starts[K] && !AOrder[J].bNoForward;
            const auto Start = VoltaStart.find(M.MeasureIndex);
            if (bForward || Start != VoltaStart.end()) {
                W.writeStartElement(QStringLiteral("barline"));
                W.writeAttribute(QStringLiteral("location"), QStringLiteral("left"));
                Text("bar-style",
                     bForward ? QStringLiteral("heavy-light") : QStringLiteral("regular"));
                if (Start != VoltaStart.end())
                    WriteEnding(Start->second.Numbers, "start", Start->second.Label);
                if (bForward) {
                    W.writeEmptyElement(QStringLiteral("repeat"));
                    W.writeAttribute(QStringLiteral("direction"), QStringLiteral("forward"));
                }
                W.writeEndElement();
            }
            // WriteNote adds each note's divisions here, so WriteBranchNotes can back up to the
            // measure's start.
            MeasureWritten = 0;
            for (int32_t I = R.StartIndex; I <= R.EndIndex(); ++I) {
                WriteDirections(Before, I);
                // A meter symbol at the very start of the score is not written again, since the
                // first attributes already hold the time.
                WriteSymbol(I, bFirst && I == R.StartIndex);
                WriteDirections(After, I);
            }
            WriteBranchNotes(M.MeasureIndex);
            // The right bar line.
            const TNuo4SymbolBarline* Last = BarlineAt(R.EndIndex());
            const TNuo4BarlineStyle Style = Last ? Last->Rec().BarlineStyle : blsNormal;
            const bool bBackward =
                Last && (Style == blsRepeatEnd || Style == blsRepeatBoth) && !AOrder[J].bNoBackward;
            const auto End = VoltaEnd.find(M.MeasureIndex);
            // An end repeat dropped by unfolding loses its style too, but a two-sided repeat keeps
            // its light-heavy bar line.
            const bool bStyled = Last && Style != blsNormal && Style != blsRepeatStart &&
                                 !(AOrder[J].bNoBackward && Style == blsRepeatEnd);
            if (bStyled || bBackward || End != VoltaEnd.end()) {
                W.writeStartElement(QStringLiteral("barline"));
                W.writeAttribute(QStringLiteral("location"), QStringLiteral("right"));
                if (bStyled) WriteBarStyle(Style);
                if (End != VoltaEnd.end())
                    WriteEnding(End->second.Numbers, bBackward ? "stop" : "discontinue", {});
                if (bBackward) {
                    W.writeEmptyElement(QStringLiteral("repeat"));
                    W.writeAttribute(QStringLiteral("direction"), QStringLiteral("backward"));
                    // An ending played on passes 1 and 2 repeats twice: three passes in all.
                    if (End != VoltaEnd.end() && End->second.LastPass > 1)
                        W.writeAttribute(QStringLiteral("times"),
                                         QString::number(End->second.LastPass + 1));
                }
                W.writeEndElement();
            }
            W.writeEndElement();
        }
    }

    // An articulation as MusicXML marks it: among the articulations or ornaments, or a fermata.
    static void AddArticulation(TNuo4Articulation A, std::set<QString>& Artic,
                                std::set<QString>& Orn, bool& bFermata) {
        // The YanYin kind has no name and becomes a fermata; kinds not in the table are ignored.
        static constexpr struct {
            TNuo4Articulation Kind;
            bool bOrnament;
            const char* Name;  // none for the fermata
        } Marks[] = {{mfsaDunYin, false, "staccato"}, {mfsaDunYin2, false, "staccatissimo"},
                     {mfsaZhongYin, false, "accent"}, {mfsaBaoChiYin, false, "tenuto"},
                     {mfsaYanYin, false, nullptr},    {mfsaBoYin, true, "inverted-mordent"},
                     {mfsaBoYin2, true, "mordent"},   {mfsaChanYin, true, "trill-mark"}};
        for (const auto& M : Marks) {
            if (M.Kind != A) continue;
            if (!M.Name)
                bFermata = true;
            else
                (M.bOrnament ? Orn : Artic).insert(QString::fromLatin1(M.Name));
        }
    }

    // The articulations and ornaments written in a note's own text.
    static void NoteArticulations(const TNuo4SymbolNote& N, std::set<QString>& Artic,
                                  std::set<QString>& Orn, bool& bFermata) {
        for (const TrecNuo4ArticulationInfoItem& Ar : N.ABCAttachmentsInfo.Get().Articulations)
            AddArticulation(Ar.Articulation, Artic, Orn, bFermata);
    }

    // A temporary voice starts at the beat of the note it is attached to, or at the start of the
    // measure after a bar line it is attached to; its own bar lines lead into the next measures.
    void CollectBranches() {
        for (int32_t A = 0; A < B.Attach_GetCount(); ++A) {
            if (!B.Attach_IsAttachBranch(A)) continue;
            const int32_t Owner = B.Attach_GetBasicIndex(A);
            if (!B.Basic_CheckIndex(Owner)) continue;
            int32_t Measure = B.GetMeasureIndex_FromBasicIndex(Owner);
            int32_t Semis = Key;
            // The voice is pitched in the owning note's key, or in the title's key when it hangs
            // on a bar line.
            if (const TNuo4SymbolNote* N = B.Basic_GetSymbolNote(Owner))
                Semis = N->BasicInfo().Key;
            else if (B.Basic_IsBarline(Owner))
                ++Measure;
            else
                continue;
            if (Measure < 0 || Measure >= int32_t(B.MeasureInfoArray.size())) continue;
            const auto* Br = static_cast<const TNuo4SymbolAttachBranch*>(B.Attach_GetSymbol(A));
            // The voice says on which eighth of the measure it begins.
            double Onset = std::max(0, Br->Rec().InitBeatPos_8thCount) / 2.0;
            const std::unique_ptr<TrecNuo4AttachBranchData> Data =
                TrecNuo4AttachBranchData::Create(Br->Rec());
            if (!Data) continue;
            const std::map<int32_t, std::vector<TLyric>> Words = LyricsOf(Data->Buffer());
            const std::map<int32_t, TArcMarks> Arcs = ArcsOf(Data->Buffer());
            for (int32_t I = 0; I < Data->Basic_GetCount(); ++I) {
                if (Data->Buffer().Basic_IsBarline(I)) {
                    // A bar line in the voice moves on to the next measure only when something
                    // already moved past the measure's start, so a bar line at offset 0 does not
                    // skip a measure.
                    if (Onset > 0) ++Measure;
                    Onset = 0;
                    if (Measure >= int32_t(B.MeasureInfoArray.size())) break;
                    continue;
                }
                const TNuo4SymbolNote* N = Data->Buffer().Basic_GetSymbolNote(I);
                if (!N) continue;
                const double Q = std::max(0.0, double(N->BasicInfo().DV.DV));
                if (Q <= 0) continue;
                // A voice running on past the melody's measure goes on in the next one.
                while (Measure < int32_t(B.MeasureInfoArray.size())) {
                    const double Length = B.MeasureInfoArray[size_t(Measure)].DVSum;
                    // Example: an onset of 4.5 in a measure of 4 quarters becomes 0.5 in the next
                    // measure. The carry stops at a measure with no filled length.
                    if (Length <= 0 || Onset < Length - 1e-6) break;
                    Onset -= Length;
                    ++Measure;
                }
                if (Measure >= int32_t(B.MeasureInfoArray.size())) break;
                TBranchNote Note;
                Note.Onset = Onset;
                Note.Quarters = Q;
                Note.WrittenBeats = Duration_Beats(N->SymbolRec.GetDuration());
                if (!N->IsRest() && !N->IsDrum()) {
                    const TNuo4Pitches P = N->GetPitches();
                    const std::vector<TNuo4MidiNote> M = Pitches_ToMidiNotes(P, Semis);
                    for (size_t K = 0; K < M.size(); ++K)
                        if (M[K] > 0 && M[K] < 127) {
                            Note.Midi.push_back(int32_t(M[K]));
                            Note.Degrees.push_back(K < P.size() ? int32_t(P[K].Digit) : 0);
                        }
                }
                // Rests and drums carry no lyrics.
                if (const auto L = Words.find(I); L != Words.end() && !Note.Midi.empty())
                    Note.Lyrics = L->second;
                NoteArticulations(*N, Note.Artic, Note.Orn, Note.bFermata);
                if (const auto It = Arcs.find(I); It != Arcs.end()) Note.Arcs = It->second;
                BranchNotes[Measure].push_back(std::move(Note));
                Onset += Q;
            }
        }
        for (auto& [Measure, Notes] : BranchNotes)
            std::stable_sort(
                Notes.begin(), Notes.end(),
                [](const TBranchNote& X, const TBranchNote& Y) { return X.Onset < Y.Onset; });
    }

    // A note's duration, ties, voice, type, dots and tuplet ratio (AActual 0: none), in the
    // order the format wants them.
    void WriteNoteTime(int64_t ADuration, bool bTieStop, bool bTieStart, int32_t AVoice,
                       const QString& AType, int32_t ADots, int32_t AActual, int32_t ANormal) {
        Text("duration", QString::number(ADuration));
        // A tie's stop is written before its start, as the format orders them.
        for (const bool bStart : {false, true}) {
            if (!(bStart ? bTieStart : bTieStop)) continue;
            W.writeEmptyElement(QStringLiteral("tie"));
            W.writeAttribute(QStringLiteral("type"),
                             bStart ? QStringLiteral("start") : QStringLiteral("stop"));
        }
        Text("voice", QString::number(AVoice));
        Text("type", AType);
        for (int32_t Dt = 0; Dt < ADots; ++Dt) W.writeEmptyElement(QStringLiteral("dot"));
        // Tuplet ratio written only when it is not 1:1.
        if (AActual > 0 && ANormal != AActual) {
            W.writeStartElement(QStringLiteral("time-modification"));
            Text("actual-notes", QString::number(AActual));
            Text("normal-notes", QString::number(ANormal));
            W.writeEndElement();
        }
    }

    // The temporary voices of a measure as its second voice, after the melody.
    void WriteBranchNotes(int32_t AMeasure) {
        const auto It = BranchNotes.find(AMeasure);
        // Nothing is written for a measure where the melody wrote no time, since there is nothing
        // to back up over.
        if (It == BranchNotes.end() || MeasureWritten <= 0) return;
        W.writeStartElement(QStringLiteral("backup"));
        Text("duration", QString::number(MeasureWritten));
        W.writeEndElement();
        int64_t Cursor = 0;
        for (const TBranchNote& N : It->second) {
            const int64_t At = std::lround(N.Onset * Divisions);
            const int64_t Dur = std::lround(N.Quarters * Divisions);
            // Two voices over one beat: the later one is left out.
            if (At < Cursor || Dur <= 0) continue;
            // Fills the gap before a later note. Example: with 480 divisions, notes at onsets 0
            // (one quarter) and 2 leave a forward of 480.
            if (At > Cursor) {
                W.writeStartElement(QStringLiteral("forward"));
                Text("duration", QString::number(At - Cursor));
                Text("voice", QStringLiteral("2"));
                W.writeEndElement();
            }
            QString Type;
            int32_t Dots = 0;
            TypeAndDots(N.WrittenBeats > 0 ? N.WrittenBeats : N.Quarters, Type, Dots);
            const TArcMarks& A = N.Arcs;
            const bool bRest = N.Midi.empty();
            const bool bTieStop = !bRest && !A.TieStop.empty();
            const bool bTieStart = !bRest && !A.TieStart.empty();
            const bool bTuplet = A.TupletActual > 0 && N.WrittenBeats > 0;
            // Normal = actual × sounding ÷ written length. Example: eighth-note triplets give 3 ×
            // 0.3333 / 0.5 = 2, so the ratio is 3:2.
            const int32_t Normal =
                bTuplet ? std::max(
                              1, int32_t(std::lround(A.TupletActual * N.Quarters / N.WrittenBeats)))
                        : 0;
            const size_t Count = std::max<size_t>(1, N.Midi.size());
            for (size_t K = 0; K < Count; ++K) {
                W.writeStartElement(QStringLiteral("note"));
                if (K > 0) W.writeEmptyElement(QStringLiteral("chord"));
                if (bRest)
                    W.writeEmptyElement(QStringLiteral("rest"));
                else
                    WritePitch(N.Midi[K], N.Degrees[K]);
                WriteNoteTime(Dur, bTieStop, bTieStart, 2, Type, Dots, bTuplet ? A.TupletActual : 0,
                              Normal);
                // Swapping makes WriteNotations use the temporary voices' own open-slur stack,
                // numbered from the top, so the melody's open slurs are untouched. The swap back
                // restores them.
                std::swap(OpenSlurs, BranchSlurs);
                bWritingBranch = true;
                WriteNotations(A, K == 0, bRest, bTieStop, bTieStart, N.Artic, N.Orn,
                               N.bFermata && K == 0, false);
                bWritingBranch = false;
                std::swap(OpenSlurs, BranchSlurs);
                if (K == 0) WriteLyrics(N.Lyrics);
                W.writeEndElement();
            }
            Cursor = At + Dur;
        }
    }

    void WriteSymbol(int32_t I, bool bFirstOfScore) {
        const TNuo4Symbol* S = B.Basic_GetSymbol(I);
        if (!S) return;
        // Only meters and notes write anything here: bar lines are written by WritePart and texts
        // through the directions.
        switch (S->GetSymbolType()) {
            case sbstMeter:
                if (!bFirstOfScore) {
                    W.writeStartElement(QStringLiteral("attributes"));
                    WriteTime(static_cast<const TNuo4SymbolMeter*>(S)->Rec().Meter);
                    W.writeEndElement();
                }
                break;
            case sbstNote:
                WriteNote(I, *static_cast<const TNuo4SymbolNote*>(S));
                break;
            default:
                break;
        }
    }

    void WritePitch(int32_t AMidi, int32_t ADegree) {
        const TSpelled P = Spell(AMidi, CurKey, ADegree);
        W.writeStartElement(QStringLiteral("pitch"));
        Text("step", QString(QChar::fromLatin1(P.Step)));
        if (P.Alter) Text("alter", QString::number(P.Alter));
        // The octave is clamped to 0..9, the range the format allows.
        Text("octave", QString::number(std::clamp(P.Octave, 0, 9)));
        W.writeEndElement();
    }

    // The beams of a note from its underlines and its joins to its neighbours.
    std::vector<QString> Beams(int32_t I, const TNuo4SymbolNote& N) const {
        std::vector<QString> R;
        const int32_t Count = N.GetUnderlineCount();
        // Notes with no underlines, hidden notes, and notes joined to neither neighbour get no
        // beams.
        if (Count <= 0 || N.Hided()) return R;
        // Accompaniment markers are stepped over. The previous note counts only if its own join
        // reaches this note.
        auto PrevNote = [&]() -> const TNuo4SymbolNote* {
            for (int32_t J = I - 1; J >= 0; --J) {
                const TNuo4Symbol* S = B.Basic_GetSymbol(J);
                if (S && S->GetSymbolType() == sbstAccompMarker) continue;
                const TNuo4SymbolNote* P = B.Basic_GetSymbolNote(J);
                return P && Joins[size_t(J)] ? P : nullptr;
            }
            return nullptr;
        };
        auto NextNote = [&]() -> const TNuo4SymbolNote* {
            if (!Joins[size_t(I)]) return nullptr;
            for (int32_t J = I + 1; J < B.Basic_GetCount(); ++J) {
                const TNuo4Symbol* S = B.Basic_GetSymbol(J);
                if (S && S->GetSymbolType() == sbstAccompMarker) continue;
                return B.Basic_GetSymbolNote(J);
            }
            return nullptr;
        };
        const TNuo4SymbolNote* P = PrevNote();
        const TNuo4SymbolNote* X = NextNote();
        if (!P && !X) return R;
        // Up to six beam levels. Example: a sixteenth (two underlines) joined to an eighth before
        // it and a sixteenth after it gets level 1 continue and level 2 begin.
        for (int32_t L = 1; L <= std::min(Count, 6); ++L) {
            const bool bP = P && P->GetUnderlineCount() >= L;
            const bool bX = X && X->GetUnderlineCount() >= L;
            R.push_back(bP && bX ? QStringLiteral("continue")
                        : bX     ? QStringLiteral("begin")
                        : bP     ? QStringLiteral("end")
                        : X      ? QStringLiteral("forward hook")
                                 : QStringLiteral("backward hook"));
        }
        return R;
    }

    void WriteNote(int32_t I, const TNuo4SymbolNote& N) {
        const double D = std::max(0.0, double(N.BasicInfo().DV.DV));
        const int32_t Dur = int32_t(std::lround(D * Divisions));
        // A note that rounds to no divisions is not written and does not count toward the measure.
        if (Dur <= 0) return;
        MeasureWritten += Dur;
        const TArcMarks& A = Marks[I];
        const bool bDrum = N.IsDrum();
        const TNuo4Pitches Written = N.GetPitches();
        // A key drawn in the score: the new signature before its first note.
        if (!bDrum && !N.IsRest() && !N.BasicInfo().MidiNotes.empty()) {
            const int32_t Semis = N.BasicInfo().Key;
            const bool bNewSound = ((Semis - CurSemis) % 12 + 12) % 12 != 0;
            // Spelled as the key written nearest before the note: a score may write one key two
            // ways (1=bC and 1=B), each where it stands, and a change between them is a change.
            const TKeyText* Near = nullptr;
            const TKeyText* Later = nullptr;
            for (const TKeyText& K : WrittenKeys) {
                // Only written keys that sound the same as the note's key are considered. Near is
                // the latest one at or before the note; Later is the last one after it in
                // WrittenKeys order.
                if (((K.Semitones - Semis) % 12 + 12) % 12 != 0) continue;
                if (K.Owner > I)
                    Later = &K;
                else if (!Near || K.Owner >= Near->Owner)
                    Near = &K;
            }
            const TWrittenKey NewKey = Near         ? Near->Key
                                       : !bNewSound ? CurKey
                                       : Later      ? Later->Key
                                                    : KeyOfSemitones(Semis);
            // The key is also rewritten when only its spelling changes, such as a flat key after
            // its enharmonic sharp key.
            if (bNewSound || NewKey.Fifths != CurKey.Fifths) {
                CurKey = NewKey;
                CurSemis = Semis;
                W.writeStartElement(QStringLiteral("attributes"));
                WriteKey(CurKey.Fifths);
                W.writeEndElement();
            }
        }
        // Grace notes before their note.
        if (!bDrum && !N.IsRest()) {
            const TNuo4Pitches& GP = N.GetGracePitches();
            const std::vector<TNuo4MidiNote> GM = Pitches_ToMidiNotes(GP, N.BasicInfo().Key);
            // Each grace pitch is written as a slashed 16th with no duration, before its note, and
            // counted in Struck.
            for (size_t G = 0; G < GM.size(); ++G) {
                if (GM[G] <= 0 || GM[G] >= 127) continue;
                W.writeStartElement(QStringLiteral("note"));
                W.writeEmptyElement(QStringLiteral("grace"));
                W.writeAttribute(QStringLiteral("slash"), QStringLiteral("yes"));
                WritePitch(GM[G], G < GP.size() ? int32_t(GP[G].Digit) : 0);
                Text("voice", QStringLiteral("1"));
                Text("type", QStringLiteral("16th"));
                W.writeEndElement();
                ++Struck;
            }
        }
        std::vector<int32_t> Pitches;
        if (!N.IsRest() && !bDrum)
            for (uint8_t M : N.BasicInfo().MidiNotes) Pitches.push_back(M);
        // A non-drum note with no MIDI notes is written as a rest. A drum is one unpitched note on
        // C5 with an x notehead.
        const bool bRest = N.IsRest() || (!bDrum && Pitches.empty());
        if (bRest || bDrum) Pitches = {-1};
        // Written degrees by sounding pitch, so a chord's notes keep their letters.
        std::vector<int32_t> Degrees(Pitches.size(), 0);
        if (!bRest && !bDrum) {
            const std::vector<TNuo4MidiNote> WM = Pitches_ToMidiNotes(Written, N.BasicInfo().Key);
            // Each sounding pitch gets the degree of the written pitch that sounds the same in
            // this key. A pitch with no match keeps 0 and is spelled from the key's sharps or
            // flats.
            for (size_t K = 0; K < Pitches.size(); ++K)
                for (size_t J = 0; J < WM.size() && J < Written.size(); ++J)
                    if (int32_t(WM[J]) == Pitches[K]) Degrees[K] = int32_t(Written[J].Digit);
        }
        const double WrittenBeats = Duration_Beats(N.SymbolRec.GetDuration());
        QString Type;
        int32_t Dots = 0;
        TypeAndDots(WrittenBeats, Type, Dots);
        const bool bTuplet = A.TupletActual > 0 && WrittenBeats > 0;
        const int32_t Normal =
            bTuplet ? std::max(1, int32_t(std::lround(A.TupletActual * D / WrittenBeats))) : 0;
        const bool bTieStop = !A.TieStop.empty(), bTieStart = !A.TieStart.empty();
        const std::vector<TLyric>* Words = nullptr;
        if (const auto It = Lyrics.find(I); It != Lyrics.end()) Words = &It->second;
        const std::vector<QString> BeamOf = Beams(I, N);
        // Articulations of the note and of its attachments.
        std::set<QString> Artic, Orn;
        bool bFermata = false, bBreath = false;
        NoteArticulations(N, Artic, Orn, bFermata);
        // The same marks set as attachments, and the breath mark.
        static const std::pair<TNuo4AttachmentsGroupItemType_Often, TNuo4Articulation> Attached[] =
            {{agitoArticulation_DunYin, mfsaDunYin},
             {agitoArticulation_ZhongYin, mfsaZhongYin},
             {agitoArticulation_BaoChiYin, mfsaBaoChiYin},
             {agitoArticulation_YanYin, mfsaYanYin},
             {agitoArticulation_BoYin, mfsaBoYin},
             {agitoArticulation_BoYin_Down, mfsaBoYin2},
             {agitoArticulation_ChanYin, mfsaChanYin}};
        if (const auto It = NoteMarks.find(I); It != NoteMarks.end())
            for (const TNuo4AttachmentsGroupItemType_Often T : It->second) {
                if (T == agitoHuanQi) bBreath = true;
                for (const auto& [Often, Mark] : Attached)
                    if (T == Often) AddArticulation(Mark, Artic, Orn, bFermata);
            }
        // A fermata holds its note twice as long, up to 2 s, as it is played here: written as a
        // slower tempo for the note alone, so that other programs hold it too.
        const double Hold =
            bFermata && !bRest && CurTempo > 0
                ? std::max(1.0, std::min(2.0, FermataCap_s * CurTempo / 60.0 / std::max(D, 1e-6)))
                : 1.0;
        if (Hold > 1.001) {
            W.writeEmptyElement(QStringLiteral("sound"));
            W.writeAttribute(QStringLiteral("tempo"), Num(CurTempo / Hold));
        }
        for (size_t K = 0; K < Pitches.size(); ++K) {
            W.writeStartElement(QStringLiteral("note"));
            if (K > 0) W.writeEmptyElement(QStringLiteral("chord"));
            if (bRest) {
                W.writeEmptyElement(QStringLiteral("rest"));
            } else if (bDrum) {
                W.writeStartElement(QStringLiteral("unpitched"));
                Text("display-step", QStringLiteral("C"));
                Text("display-octave", QStringLiteral("5"));
                W.writeEndElement();
            } else {
                WritePitch(Pitches[K], Degrees[K]);
            }
            // Ties are not written on rests.
            WriteNoteTime(Dur, !bRest && bTieStop, !bRest && bTieStart, 1, Type, Dots,
                          bTuplet ? A.TupletActual : 0, Normal);
            if (bDrum) Text("notehead", QStringLiteral("x"));
            // Beams, lyrics and the first-note notations go on a chord's first note only.
            if (K == 0)
                for (size_t L = 0; L < BeamOf.size(); ++L) {
                    W.writeStartElement(QStringLiteral("beam"));
                    W.writeAttribute(QStringLiteral("number"), QString::number(L + 1));
                    W.writeCharacters(BeamOf[L]);
                    W.writeEndElement();
                }
            WriteNotations(A, K == 0, bRest, bTieStop, bTieStart, Artic, Orn, bFermata && K == 0,
                           bBreath && K == 0);
            if (K == 0 && Words && !bRest) WriteLyrics(*Words);
            W.writeEndElement();
            // Struck counts each sounding notehead, except those that end a tie.
            if (!bRest && !bTieStop) ++Struck;
        }
        if (Hold > 1.001) {
            W.writeEmptyElement(QStringLiteral("sound"));
            W.writeAttribute(QStringLiteral("tempo"), Num(CurTempo));
        }
    }

    void WriteNotations(const TArcMarks& A, bool bFirst, bool bRest, bool bTieStop, bool bTieStart,
                        const std::set<QString>& AArtic, const std::set<QString>& AOrn,
                        bool bFermata, bool bBreath) {
        // The notations element is opened only when the first child needs it, so a note with no
        // marks writes none.
        bool bOpen = false;
        auto Open = [&] {
            if (!bOpen) W.writeStartElement(QStringLiteral("notations"));
            bOpen = true;
        };
        auto Empty = [&](const char* AName, const char* AType, int32_t ANumber) {
            Open();
            W.writeEmptyElement(QString::fromLatin1(AName));
            W.writeAttribute(QStringLiteral("type"), QString::fromLatin1(AType));
            if (ANumber > 0) W.writeAttribute(QStringLiteral("number"), QString::number(ANumber));
        };
        if (!bRest && bTieStop) Empty("tied", "stop", 0);
        if (!bRest && bTieStart) Empty("tied", "start", 0);
        if (bFirst) {
            // Slurs nest, so a stop closes the latest open slur. Numbers are the nesting
            // depth, 1 to 16 as the format allows; deeper slurs and a stop without a start
            // are left out rather than numbered out of range.
            for (size_t J = 0; J < A.SlurStop.size() && !OpenSlurs.empty(); ++J) {
                if (OpenSlurs.back() > 0) Empty("slur", "stop", OpenSlurs.back());
                OpenSlurs.pop_back();
            }
            for (size_t J = 0; J < A.SlurStart.size(); ++J) {
                // A temporary voice gets half the numbers, counting down from 16: its first slur
                // is 16 and a slur inside it 15, up to eight deep. The melody counts up from 1.
                const size_t Room = bWritingBranch ? MaxSlurNumber / 2 : MaxSlurNumber;
                const int32_t Depth = int32_t(OpenSlurs.size());
                const int32_t Number = OpenSlurs.size() >= Room ? 0
                                       : bWritingBranch         ? int32_t(MaxSlurNumber) - Depth
                                                                : Depth + 1;
                if (Number > 0) Empty("slur", "start", Number);
                OpenSlurs.push_back(Number);
            }
            if (!A.TupletStart.empty()) Empty("tuplet", "start", 0);
            if (!A.TupletStop.empty()) Empty("tuplet", "stop", 0);
            // Ornaments are not written on rests; articulations and fermatas are.
            if (!bRest && !AOrn.empty()) {
                Open();
                W.writeStartElement(QStringLiteral("ornaments"));
                for (const QString& O : AOrn) W.writeEmptyElement(O);
                W.writeEndElement();
            }
            if (!AArtic.empty() || bBreath) {
                Open();
                W.writeStartElement(QStringLiteral("articulations"));
                for (const QString& Ar : AArtic) W.writeEmptyElement(Ar);
                if (bBreath) W.writeEmptyElement(QStringLiteral("breath-mark"));
                W.writeEndElement();
            }
            if (bFermata) {
                Open();
                W.writeEmptyElement(QStringLiteral("fermata"));
                W.writeAttribute(QStringLiteral("type"), QStringLiteral("upright"));
            }
        }
        if (bOpen) W.writeEndElement();
    }

    struct TVolta {
        // Numbers goes into the ending's number attribute; LastPass is the highest pass it names,
        // 0 when the label has none.
        QString Numbers, Label;
        int32_t LastPass = 0;
    };
    struct TGroup {
        // First and Last are part indices.
        int32_t First = 0, Last = 0, Number = 1;
        bool bBracket = false;
    };

    const TNuo4SimpleBuffer& B;
    const TMidiBufferInitStatus* Play = nullptr;
    int32_t Divisions = BaseDivisions;
    QByteArray Out;
    QXmlStreamWriter W;
    static constexpr size_t MaxSlurNumber = 16;
    // Key is the title's sounding key in semitones. Struck counts written noteheads for the stats.
    int32_t Key = 0, Struck = 0;
    // A temporary voice's notes by the measure they sound in, written there as a second voice.
    struct TBranchNote {
        // Onset and Quarters are the sounding time in quarters.
        double Onset = 0, Quarters = 0;  // from the measure's start
        // The written note value in quarters, used for the type, dots and tuplet ratio.
        double WrittenBeats = 0;
        std::vector<int32_t> Midi;  // empty for a rest
        std::vector<int32_t> Degrees;
        std::vector<TLyric> Lyrics;
        std::set<QString> Artic, Orn;
        bool bFermata = false;
        TArcMarks Arcs;
    };
    // The slurs open in the temporary voices of the part being written; numbered down from the
    // highest number, so that they do not meet the melody's, numbered up from 1.
    std::vector<int32_t> BranchSlurs;
    bool bWritingBranch = false;
    std::map<int32_t, std::vector<TBranchNote>> BranchNotes;
    int64_t MeasureWritten = 0;  // divisions the melody has written in the current measure
    int32_t CurSemis = 0;        // the sounding key of the part being written
    double InitTempo = 120,
           CurTempo = 120;  // quarter notes per minute in force where the part is written
    // The longest a fermata's note is held, in seconds.
    static constexpr double FermataCap_s = 2.0;
    TWrittenKey InitKey, CurKey;
    struct TKeyText {
        int32_t Owner;  // the symbol the key is written on
        int32_t Semitones;
        TWrittenKey Key;
    };
    std::vector<TKeyText> WrittenKeys;  // as written, to spell a change as the score does
    std::vector<int32_t> OpenSlurs;     // numbers of the open slurs, 0 for one left out
    TrecNuo4Meter InitMeter;
    bool bInitMeterShown = false;
    std::map<int32_t, TArcMarks> Marks;
    std::vector<bool> Joins;  // by basic index
    std::map<int32_t, std::vector<TLyric>> Lyrics;
    std::map<int32_t, TVolta> VoltaStart, VoltaEnd;
    std::vector<QString> PartNames;
    // Basic indices of texts taken as part names.
    std::set<int32_t> NameTexts;
    std::vector<TGroup> Groups;
    // Before is written ahead of its symbol, After just after it.
    std::map<int32_t, std::vector<TDirection>> Before, After;
    // Attachment items not turned into directions, read by WriteNote for its articulations and
    // breath mark.
    std::map<int32_t, std::vector<TNuo4AttachmentsGroupItemType_Often>> NoteMarks;
    // Basic indices of coda signs.
    std::vector<int32_t> CodaSigns;
    // Set when any text or mark is read as "To Coda".
    bool bToCodaText = false;
};

}  // namespace

std::string Nuo4MusicXml_Write(const TNuo4SimpleBuffer& B, TrecNuo4MusicXmlStats* AStats,
                               const TMidiBufferInitStatus* APlay) {
    // APlay may be null, in which case every part plays program 0. Each call builds a new writer,
    // so no state carries over between calls.
    return TWriter(B, APlay).Write(AStats);
}

}  // namespace nuo4
