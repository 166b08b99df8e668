#include "IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

bool isSectionLine(const QString& line, QString* name = nullptr)
{
    const QString t = line.trimmed();
    if (!t.startsWith('[') )
        return false;
    const int close = t.indexOf(']');
    if (close < 0)
        return false;
    if (name)
        *name = t.mid(1, close - 1).trimmed();
    return true;
}

bool isComment(const QString& line)
{
    const QString t = line.trimmed();
    return t.isEmpty() || t.startsWith(';') || t.startsWith('#');
}

bool sameName(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Windows-1252 at 0x80..0x9F; the other bytes are Latin-1. Unassigned
// places keep their Latin-1 control character.
const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromCp1252(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        out += (b >= 0x80 && b < 0xA0) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return out;
}

// The text in Windows-1252, or false when a character has no place in it.
bool toCp1252(const QString& text, QByteArray* out)
{
    out->clear();
    out->reserve(text.size());
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out->append(char(u));
            continue;
        }
        int at = -1;
        for (int i = 0; i < 32; ++i)
            if (kCp1252High[i] == u)
                at = i;
        if (at < 0)
            return false;
        out->append(char(0x80 + at));
    }
    return true;
}

// A name or value that would break the line structure of the file.
bool breaksLine(const QString& s)
{
    return s.contains('\n') || s.contains('\r') || s.contains(QChar(0));
}

} // namespace

TIniFile::TIniFile(const QString& fileName) : m_fileName(fileName) { load(); }

bool TIniFile::Exists() const { return QFileInfo::exists(m_fileName); }

void TIniFile::load()
{
    m_lines.clear();
    m_cp1252 = false;
    QFile f(m_fileName);
    if (!f.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = f.readAll();
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    text = utf8(bytes);
    if (utf8.hasError()) {
        // Not UTF-8: a file written by the older programs of the suite.
        text = fromCp1252(bytes);
        m_cp1252 = true;
    }
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    m_lines = text.split(lineEnd);
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
}

bool TIniFile::save() const
{
    QString text;
    for (const QString& l : m_lines)
        text += l + '\n';
    QByteArray bytes;
    // A file read as Windows-1252 stays so while every character fits.
    if (!m_cp1252 || !toCp1252(text, &bytes))
        bytes = text.toUtf8();
    QFile f(m_fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(bytes) == bytes.size() && f.flush();
}

int TIniFile::findSection(const QString& section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        QString name;
        if (isSectionLine(m_lines[i], &name) && sameName(name, section))
            return i;
    }
    return -1;
}

int TIniFile::sectionEnd(int sectionLine) const
{
    int i = sectionLine + 1;
    while (i < m_lines.size() && !isSectionLine(m_lines[i]))
        ++i;
    return i;
}

int TIniFile::findKey(int sectionLine, const QString& key) const
{
    const int end = sectionEnd(sectionLine);
    for (int i = sectionLine + 1; i < end; ++i) {
        const QString& l = m_lines[i];
        if (isComment(l))
            continue;
        const int eq = l.indexOf('=');
        if (eq > 0 && sameName(l.left(eq), key))
            return i;
    }
    return -1;
}

QString TIniFile::ReadString(const QString& section, const QString& key, const QString& def) const
{
    const int s = findSection(section);
    if (s < 0)
        return def;
    const int k = findKey(s, key);
    if (k < 0)
        return def;
    const QString& l = m_lines[k];
    QString value = l.mid(l.indexOf('=') + 1).trimmed();
    // Surrounding double quotes are not part of the value.
    if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
        value = value.mid(1, value.size() - 2);
    return value;
}

bool TIniFile::SectionExists(const QString& section) const { return findSection(section) >= 0; }

QStringList TIniFile::ReadSection(const QString& section) const
{
    QStringList keys;
    const int s = findSection(section);
    if (s < 0)
        return keys;
    const int end = sectionEnd(s);
    for (int i = s + 1; i < end; ++i) {
        const QString& l = m_lines[i];
        const int eq = l.indexOf('=');
        if (!isComment(l) && eq > 0)
            keys << l.left(eq).trimmed();
    }
    return keys;
}

bool TIniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // A line break would start new keys or sections: such a write is refused.
    if (breaksLine(section) || breaksLine(key) || breaksLine(value) || key.trimmed().isEmpty() ||
        key.contains('=') || key.trimmed().startsWith('[') || key.trimmed().startsWith(';') ||
        key.trimmed().startsWith('#') || section.contains(']'))
        return false;
    load();   // another program may have written the file meanwhile
    // A value that reading would change (blanks at either end, or double
    // quotes around it of its own) is written inside a pair of quotes.
    QString stored = value;
    if (value != value.trimmed() || (value.size() >= 2 && value.startsWith('"') && value.endsWith('"')))
        stored = '"' + value + '"';
    const QString line = key.trimmed() + '=' + stored;
    int s = findSection(section);
    if (s < 0) {
        if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
            m_lines << QString();
        m_lines << '[' + section.trimmed() + ']' << line;
        return save();
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        const QString& old = m_lines[k];
        m_lines[k] = old.left(old.indexOf('=')) + '=' + stored;
        return save();
    }
    // After the section's last non-blank line, so trailing blank lines stay
    // between this section and the next.
    int at = sectionEnd(s);
    while (at > s + 1 && m_lines[at - 1].trimmed().isEmpty())
        --at;
    m_lines.insert(at, line);
    return save();
}
