#pragma once
// Our INI file unit, with the semantics the suite's other programs expect of
// the workstation and session files: section and key names are matched
// without regard to case (and to surrounding blanks), values are kept exactly
// as written apart from the blanks around them and a pair of surrounding
// double quotes, and comments, blank lines and the order of lines survive a
// write. A file that is not valid UTF-8 is read as Windows-1252 (and written
// back so while its characters fit).
#include <QString>
#include <QStringList>

class TIniFile {
public:
    explicit TIniFile(const QString& fileName);

    const QString& FileName() const { return m_fileName; }
    bool Exists() const;

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    bool SectionExists(const QString& section) const;
    QStringList ReadSection(const QString& section) const;   // key names in order

    // Writes one key and saves the file at once (creating it when needed).
    // Answers false when the file cannot be written, and refuses (false,
    // nothing written) a section, key or value holding a line break, a key
    // holding "=" and a section name holding "]". A value that reading
    // would change is written inside double quotes, so it reads back as is.
    bool WriteString(const QString& section, const QString& key, const QString& value);

private:
    void load();
    bool save() const;
    int findSection(const QString& section) const;           // line index or -1
    int findKey(int sectionLine, const QString& key) const;  // line index or -1
    int sectionEnd(int sectionLine) const;                   // one past the last line

    QString m_fileName;
    QStringList m_lines;
    bool m_cp1252 = false;   // the file was read as Windows-1252
};
