/*
 * Turns the English reasons given by the libraries, the file code and the MusicXML reader into
 * Chinese for display, and installs Qt's own Chinese translations. Nuo4ChineseReason first takes
 * apart the "cannot VERB 'PATH': WHY" form, translating the verb from one table and passing WHY to
 * Reason. Reason tries the error-number table (by comparing with strerror's text), then the fixed
 * phrases, then patterns that carry numbers or names. Text it cannot place is split at its last
 * colon, and the tail is retried recursively. The MusicXML functions use their own tables and
 * patterns, and they leave unknown text in English instead of replacing it.
 */
#include "editor/chinese_messages.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTranslator>
#include <cerrno>
#include <cstring>

namespace nuo4 {

// Each catalogue name is tried first in Qt's configured translations folder and then in a fixed
// system folder. A translator that loads is parented to the application, so it lives as long as
// the application does; one that loads nowhere is deleted at once. The result is true when at
// least one loaded, so one missing catalogue does not make it false.
bool Nuo4InstallQtChinese(QCoreApplication& AApp) {
    // Dates, sizes and the words of Qt's own widgets as a Chinese user reads them.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    const QString Folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    bool bAny = false;
    for (const char* Name : {"qtbase_zh_CN", "qt_zh_CN"}) {
        auto* T = new QTranslator(&AApp);
        if (T->load(QString::fromLatin1(Name), Folder) ||
            T->load(QString::fromLatin1(Name), QStringLiteral("/usr/share/qt6/translations"))) {
            AApp.installTranslator(T);
            bAny = true;
        } else {
            delete T;
        }
    }
    return bAny;
}

namespace {

// The system's words for an error number are matched, so any C library's spelling works.
struct TErrnoWords {
    int Number;
    const char* Chinese;
};
// The table holds no English: each number's text comes from strerror at run time. The incoming
// reason must equal that whole text once it is trimmed.
constexpr TErrnoWords ErrnoWords[] = {
    {ENOENT, "文件或文件夹不存在"},
    {EACCES, "没有权限"},
    {EPERM, "不允许这样操作"},
    {EEXIST, "文件已经存在"},
    {EISDIR, "这是一个文件夹"},
    {ENOTDIR, "路径中有一部分不是文件夹"},
    {ENOSPC, "磁盘空间不足"},
    {EROFS, "磁盘是只读的"},
    {ENAMETOOLONG, "文件名太长"},
    {EMFILE, "打开的文件太多"},
    {ENFILE, "系统打开的文件太多"},
    {EIO, "读写磁盘出错"},
    {EBUSY, "设备或文件正忙"},
    {ELOOP, "符号链接的层数太多"},
    {EXDEV, "不能跨磁盘移动"},
    {EINVAL, "参数无效"},
    {ENOMEM, "内存不足"},
    {EDQUOT, "超出了磁盘配额"},
    {EFBIG, "文件太大"},
    {ETXTBSY, "文件正被使用"},
    {EAGAIN, "资源暂时不可用"},
    {EINTR, "操作被中断"},
};

// Whole reasons the libraries write themselves.
struct TPhrase {
    const char* English;
    const char* Chinese;
};
// Compared with the whole trimmed reason, case-sensitively. Two English spellings map to the same
// Chinese.
constexpr TPhrase Phrases[] = {
    {"no audio device", "没有可用的音频设备"},
    {"no General MIDI SoundFont is installed", "没有安装通用MIDI音色库(SoundFont)"},
    {"cannot create the synthesiser settings", "无法创建软件合成器的设置"},
    {"cannot create the synthesiser", "无法创建软件合成器"},
    {"built without FluidSynth", "本程序编译时没有包含软件合成器"},
    {"built without the software synthesiser", "本程序编译时没有包含软件合成器"},
    {"built without the ALSA sequencer", "本程序编译时没有包含ALSA音序器"},
    {"no ALSA sequencer", "没有ALSA音序器"},
    {"cannot create a sequencer port", "无法创建音序器端口"},
    {"unknown device", "未知的设备"},
    {"the note stayed silent", "音符没有发出声音"},
    {"no file name", "没有文件名"},
    {"it is a folder", "这是一个文件夹"},
    {"it is not a regular file", "这不是普通文件"},
    {"it is a FIFO, not a regular file", "这是一个管道，不是普通文件"},
    {"it is a character device, not a regular file", "这是一个字符设备，不是普通文件"},
    {"it is a block device, not a regular file", "这是一个块设备，不是普通文件"},
    {"it is a socket, not a regular file", "这是一个套接字，不是普通文件"},
    {"the GB18030 converter is not available on this system", "本机没有GB18030编码转换器"},
    {"the UTF-16 text is damaged (odd number of bytes)", "UTF-16文本已损坏(字节数为奇数)"},
    {"the UTF-8 text is damaged (invalid byte sequence)", "UTF-8文本已损坏(无效的字节序列)"},
};

struct TVerb {
    const char* English;
    const char* Chinese;
};
// An English verb not listed here leaves the default "处理" in place.
constexpr TVerb Verbs[] = {{"open", "打开"},   {"read", "读取"},   {"save", "保存"},
                           {"write", "写入"},  {"create", "创建"}, {"rename", "重命名"},
                           {"remove", "删除"}, {"load", "加载"}};

// The checks run in this order: error numbers, fixed phrases, then the patterns, and the first
// match wins. Anything else yields "系统错误", which Nuo4ChineseReason compares against to mean "not
// known", so the string must stay identical in both places.
QString Reason(const QString& AWhy) {
    const QString W = AWhy.trimmed();
    for (const TErrnoWords& E : ErrnoWords)
        if (W == QString::fromLocal8Bit(std::strerror(E.Number)))
            return QString::fromUtf8(E.Chinese);
    for (const TPhrase& P : Phrases)
        if (W == QLatin1String(P.English)) return QString::fromUtf8(P.Chinese);
    static const QRegularExpression Undecodable(
        QStringLiteral("^the file is neither UTF-8 nor GB18030 text \\(undecodable bytes at "
                       "offset (\\d+)\\)$"));
    // For example, "...undecodable bytes at offset 17)" becomes
    // "文件既不是UTF-8也不是GB18030文本(第17字节处无法解码)".
    if (const auto M = Undecodable.match(W); M.hasMatch())
        return QStringLiteral("文件既不是UTF-8也不是GB18030文本(第%1字节处无法解码)")
            .arg(M.captured(1));
    static const QRegularExpression TooLarge(QStringLiteral(
        "^the file has (\\d+) bytes, more than the (\\d+) MB a score file may have$"));
    if (const auto M = TooLarge.match(W); M.hasMatch())
        return QStringLiteral("文件有%1字节，超过了乐谱文件的上限%2MB")
            .arg(M.captured(1), M.captured(2));
    // This pattern has no "$", so whatever follows the counts is dropped. For example, "only 3 of
    // 10 bytes were written" gives "只写入了3字节(共10字节)".
    static const QRegularExpression Only(QStringLiteral("^only (\\d+) of (\\d+) bytes"));
    if (const auto M = Only.match(W); M.hasMatch())
        return QStringLiteral("只写入了%1字节(共%2字节)").arg(M.captured(1), M.captured(2));
    static const QRegularExpression SoundFont(QStringLiteral("^cannot load the SoundFont '(.*)'$"));
    if (const auto M = SoundFont.match(W); M.hasMatch())
        return QStringLiteral("无法加载音色库“%1”").arg(M.captured(1));
    static const QRegularExpression Folder(
        QStringLiteral("^no file can be made in the folder '(.*)': (.*)$"));
    // The folder's own reason goes through Reason again, so an error number's words after the
    // colon become Chinese as well.
    if (const auto M = Folder.match(W); M.hasMatch())
        return QStringLiteral("无法在文件夹“%1”中建立文件：%2")
            .arg(M.captured(1), Reason(M.captured(2)));
    static const QRegularExpression Port(QStringLiteral("^cannot connect to the MIDI port (.*)$"));
    if (const auto M = Port.match(W); M.hasMatch())
        return QStringLiteral("无法连接MIDI端口%1").arg(M.captured(1));
    return QStringLiteral("系统错误");
}

}  // namespace

QString Nuo4ChineseReason(const QString& AError) {
    // Empty text comes back empty rather than as "系统错误".
    if (AError.isEmpty()) return AError;
    // "cannot VERB 'PATH': WHY", the form of every file error. The path ends at the first "': ",
    // since the reason may quote a folder of its own.
    static const QRegularExpression FileError(QStringLiteral("^cannot (\\w+) '(.*?)': (.*)$"),
                                              QRegularExpression::DotMatchesEverythingOption);
    // The lazy "(.*?)" stops the path at the first "': ", and DotMatchesEverythingOption lets a
    // reason run over several lines. Example: "cannot rename '/t/s.part': X" gives verb "rename",
    // path "/t/s.part" and reason "X".
    if (const auto M = FileError.match(AError); M.hasMatch()) {
        QString Verb = QStringLiteral("处理");
        for (const TVerb& V : Verbs)
            if (M.captured(1) == QLatin1String(V.English)) Verb = QString::fromUtf8(V.Chinese);
        // "the new file is in place but ..." keeps its own first words.
        QString Why = M.captured(3);
        static const QRegularExpression Flushed(
            QStringLiteral("^the new file is in place but its folder could not be flushed: (.*)$"));
        // Here the save itself succeeded, so the whole sentence is replaced rather than prefixed
        // with "无法".
        if (const auto F = Flushed.match(Why); F.hasMatch())
            return QStringLiteral("文件“%1”已经保存，但无法确认它所在的文件夹已写入磁盘：%2")
                .arg(M.captured(2), Reason(F.captured(1)));
        return QStringLiteral("无法%1文件“%2”：%3").arg(Verb, M.captured(2), Reason(Why));
    }
    const QString Whole = Reason(AError);
    // Reason signals an unknown text only through this sentinel.
    if (Whole != QStringLiteral("系统错误")) return Whole;
    // "<words of ours>: <a library's reason>": our words stay, the reason is put in Chinese.
    for (const QString& Sep : {QStringLiteral(": "), QStringLiteral("：")}) {
        const int Colon = AError.lastIndexOf(Sep);
        if (Colon > 0)
            return AError.left(Colon) + QStringLiteral("：") +
                   Nuo4ChineseReason(AError.mid(Colon + Sep.size()));
    }
    // Words that are Chinese already (names such as "MIDI" within them) stay as they are.
    for (QChar C : AError)
        if (C.unicode() >= 0x2E80) return AError;
    return Whole;
}

// fromStdString decodes the bytes as UTF-8.
QString Nuo4ChineseReason(const std::string& AError) {
    return Nuo4ChineseReason(QString::fromStdString(AError));
}

namespace {

// The names the MusicXML reader counts what it leaves out by.
constexpr TPhrase LeftOutWords[] = {
    {"arpeggio", "琶音"},
    {"articulation", "奏法记号"},
    {"bar-line fermata", "小节线上的延长记号"},
    {"breath mark", "换气记号"},
    {"broken tie", "不完整的延音线"},
    {"chord symbol", "和弦名称"},
    {"clef change", "谱号变化"},
    {"compound meter", "复合拍号"},
    {"crossing slur", "交叉的圆滑线"},
    {"crossing tie", "交叉的延音线"},
    {"crossing tuplet", "交叉的连音"},
    {"cue note", "提示音符"},
    {"dynamic mark", "力度记号"},
    {"extra lyric verse", "超出的歌词段"},
    {"extra voice", "超出的声部"},
    {"figured bass", "数字低音"},
    {"glissando", "滑音"},
    {"grace chord note", "和弦倚音中的音"},
    {"microtone", "微分音"},
    {"music symbol in words", "文字中的音乐符号"},
    {"nested tuplet bracket", "嵌套的连音括号"},
    {"note beyond three octave dots", "超出三个八度点的音符"},
    {"note dynamic", "音符上的力度"},
    {"notehead style", "符头样式"},
    {"octave shift", "八度移位记号"},
    {"ornament", "装饰音记号"},
    {"overlapping note", "重叠的音符"},
    {"pedal mark", "踏板记号"},
    {"rehearsal mark", "排练记号"},
    {"same-pitch slur", "同音高的圆滑线"},
    {"technical mark", "演奏技法记号"},
    {"temporary voice", "临时声部"},
    {"too short note", "过短的音符"},
    {"trailing grace note", "没有主音的倚音"},
    {"unlisted part", "未列入声部表的声部"},
    {"unwritable meter", "无法写出的拍号"},
    {"unwritable tuplet", "无法写出的连音"},
};

// The Chinese of a whole English text in a table; null when the table does not have it.
template <size_t N>
const char* ChineseOf(const TPhrase (&ATable)[N], const std::string& AEnglish) {
    // An exact, case-sensitive comparison of the whole text; the first entry that matches wins.
    for (const TPhrase& P : ATable)
        if (AEnglish == P.English) return P.Chinese;
    return nullptr;
}

// Why the MusicXML reader refuses a file, where the reason names nothing.
constexpr TPhrase MusicXmlReasons[] = {
    {"the file is not XML", "文件不是XML"},
    {"the score has no part list", "乐谱没有声部列表"},
    {"no part of the part list has measures", "声部列表中的声部都没有小节"},
    {"the score has too many measures", "乐谱的小节太多"},
    {"a measure is too long", "有一个小节太长"},
    {"the archive cannot be read", "无法读取压缩包"},
    {"the archive holds no MusicXML score", "压缩包中没有MusicXML乐谱"},
};

}  // namespace

bool Nuo4LeftOutHasChinese(const std::string& AName) {
    return ChineseOf(LeftOutWords, AName) != nullptr;
}

// std::map iterates in the order of the English keys, so the lines are sorted that way. There is
// no trailing newline, and an empty map gives "". Example: {"clef change":2, "foo":1} gives
// "谱号变化：2\nfoo：1".
QString Nuo4ChineseLeftOut(const std::map<std::string, int32_t>& ALeftOut) {
    QStringList Lines;
    for (const auto& [Name, Count] : ALeftOut) {
        const char* C = ChineseOf(LeftOutWords, Name);
        Lines << (C ? QString::fromUtf8(C) : QString::fromStdString(Name)) + QStringLiteral("：") +
                     QString::number(Count);
    }
    return Lines.join(QLatin1Char('\n'));
}

QString Nuo4ChineseMusicXmlError(const std::string& AError) {
    if (const char* C = ChineseOf(MusicXmlReasons, AError)) return QString::fromUtf8(C);
    const QString E = QString::fromStdString(AError);
    // The reasons that name something: the English form, and the Chinese with %1 and %2.
    static const struct {
        const char* Pattern;
        const char* Chinese;
    } Forms[] = {
        {"^the file is not a MusicXML score \\(root element (<.*>)\\)$",
         "文件不是MusicXML乐谱(根元素为%1)"},
        {"^broken XML at line (\\d+): (.*)$", "XML在第%1行损坏：%2"},
        {"^the score has more than (\\d+) parts$", "乐谱的声部超过%1个"},
        {"^a duration of (.*) divisions is too long$", "时值%1(divisions)太长"},
        {"^the divisions '(.*)' are not a positive number$", "divisions“%1”不是正数"},
        {"^the archive has no entry (.*)$", "压缩包中没有条目%1"},
        {"^the archive's entry (.*) is too large$", "压缩包中的条目%1太大"},
        {"^the archive's entry (.*) cannot be opened$", "无法打开压缩包中的条目%1"},
        {"^the archive's entry (.*) is damaged$", "压缩包中的条目%1已损坏"},
        {"^the file is not a readable \\.mxl archive \\((.*)\\)$", "文件不是可读的.mxl压缩包(%1)"},
        {"^cannot open (.*)$", "无法打开文件“%1”"},
        {"^cannot read (.*)$", "无法读取文件“%1”"},
    };
    // Every pattern is anchored and compiled on each call. The first pattern in table order that
    // matches wins.
    for (const auto& F : Forms) {
        const QRegularExpression Re(QString::fromLatin1(F.Pattern),
                                    QRegularExpression::DotMatchesEverythingOption);
        if (const auto M = Re.match(E); M.hasMatch()) {
            const QString R = QString::fromUtf8(F.Chinese);
            // Both at once: a name may itself hold "%2".
            return M.lastCapturedIndex() >= 2 ? R.arg(M.captured(1), M.captured(2))
                                              : R.arg(M.captured(1));
        }
    }
    // Unknown reasons stay as the reader wrote them.
    return E;
}

}  // namespace nuo4
