#pragma once
// The editor speaks Chinese: Qt's own dialogs and buttons through its translations, and the
// reasons the libraries give in English (file system, decoding, sound output) put in Chinese
// words before a user sees them.

#include <QString>
#include <cstdint>
#include <map>
#include <string>

class QCoreApplication;

namespace nuo4 {

// Installs Qt's Chinese translations (qtbase_zh_CN, qt_zh_CN) into the application; false when
// none was found (Qt then stays English).
bool Nuo4InstallQtChinese(QCoreApplication& AApp);

// A library's English reason in Chinese: "cannot save '/a/b': No such file or directory"
// becomes "无法保存文件“/a/b”：文件或文件夹不存在"; a reason it does not know becomes
// "系统错误".
QString Nuo4ChineseReason(const std::string& AError);
QString Nuo4ChineseReason(const QString& AError);

// What a MusicXML import left out (the reader's English names and their counts), one line each
// in Chinese: "谱号变化：2". A name without Chinese words keeps its English.
QString Nuo4ChineseLeftOut(const std::map<std::string, int32_t>& ALeftOut);
// Whether the name has Chinese words.
bool Nuo4LeftOutHasChinese(const std::string& AName);
// Why the MusicXML reader refused a file, in Chinese; a reason it does not know stays as the
// reader gave it (better English than no reason).
QString Nuo4ChineseMusicXmlError(const std::string& AError);

}  // namespace nuo4
