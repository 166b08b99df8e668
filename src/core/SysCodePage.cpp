/*
 * Converts between QString and single-byte text. Codes below 80h pass unchanged both ways; the
 * upper half goes through the page's 128-entry table, read directly to decode and through a
 * reverse map to encode. Both directions choose the page with pageOf, which falls back to the
 * first entry, cp1252, for a name it does not find.
 */
#include "SysCodePage.h"

#include <QHash>

namespace qor {
QString xAnsiCodePage = QStringLiteral("cp1252");
}

namespace {
#include "SysCodePage_tables.inc"

struct TCodePage {
    const char* name;
    const char16_t* upper;   // 80h..FFh
};
const TCodePage k_pages[] = {
    {"cp1252", k_cp1252},
    {"cp437", k_cp437},
    {"cp850", k_cp850},
    {"cp858", k_cp858},
};

const TCodePage& pageOf(const QString& name)
{
    const QString n = name.trimmed().toLower();
    for (const TCodePage& p : k_pages)
        if (n == QLatin1String(p.name))
            return p;
    return k_pages[0];
}

// Builds a page's map at its first use and keeps it. The reference points into the cache, where a
// later insertion may move entries, so use it before asking for another page.
const QHash<char16_t, char>& reverseOf(const TCodePage& page)
{
    static QHash<const char16_t*, QHash<char16_t, char>> cache;
    auto it = cache.find(page.upper);
    if (it == cache.end()) {
        QHash<char16_t, char> map;
        // Index i stands for byte 80h + i. A zero entry has no character and stays out of the map.
        for (int i = 0; i < 128; ++i)
            if (page.upper[i] != 0)
                map.insert(page.upper[i], char(0x80 + i));
        it = cache.insert(page.upper, map);
    }
    return *it;
}
} // namespace

QStringList cp_KnownCodePages()
{
    QStringList names;
    for (const TCodePage& p : k_pages)
        names << QString::fromLatin1(p.name);
    return names;
}

bool cp_IsKnown(const QString& codePage) { return cp_KnownCodePages().contains(codePage.trimmed().toLower()); }

QByteArray cp_Encode(const QString& text, const QString& codePage)
{
    const TCodePage& page = pageOf(codePage);
    const QHash<char16_t, char>& reverse = reverseOf(page);
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            out.append(char(c.unicode()));
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;   // one character, one "?"
        const auto hit = reverse.constFind(c.unicode());
        out.append(hit == reverse.constEnd() ? '?' : *hit);
    }
    return out;
}

QByteArray cp_Encode(const QString& text) { return cp_Encode(text, qor::xAnsiCodePage); }

QString cp_Decode(const QByteArray& bytes, const QString& codePage)
{
    const TCodePage& page = pageOf(codePage);
    QString out;
    out.reserve(bytes.size());
    for (const char b : bytes) {
        // Where char is signed, byte E9h is negative and would pass for a code below 80h; the cast
        // gives E9h, index 105.
        const unsigned char u = static_cast<unsigned char>(b);
        if (u < 0x80)
            out.append(QChar(u));
        else
            out.append(page.upper[u - 0x80] ? QChar(page.upper[u - 0x80]) : QChar(u'?'));
    }
    return out;
}
