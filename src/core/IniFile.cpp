#include "IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QTextStream>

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

} // namespace

TIniFile::TIniFile(const QString& fileName) : m_fileName(fileName) { load(); }

bool TIniFile::Exists() const { return QFileInfo::exists(m_fileName); }

void TIniFile::load()
{
    m_lines.clear();
    QFile f(m_fileName);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream in(&f);
    while (!in.atEnd())
        m_lines << in.readLine();
}

bool TIniFile::save() const
{
    QFile f(m_fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return false;
    QTextStream out(&f);
    for (const QString& l : m_lines)
        out << l << '\n';
    return out.status() == QTextStream::Ok;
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
    return l.mid(l.indexOf('=') + 1).trimmed();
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
    load();   // another program may have written the file meanwhile
    const QString line = key.trimmed() + '=' + value;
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
        m_lines[k] = old.left(old.indexOf('=')) + '=' + value;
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
