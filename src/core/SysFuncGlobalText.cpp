/*
 * Converts between the date, time, text and number forms the program passes around, and asks the
 * common database for today's date. The date functions build on one another: sg_GetServerDate runs
 * the query, sg_GetDate parses and shifts its answer, and the compact forms cut digits out of that
 * text by position, so they all depend on the yyyy/mm/dd layout. Times come from the platform
 * clock instead. While a TServerDateScope exists, the first date read is shared through two
 * file-level variables.
 */
#include "SysFuncGlobal.h"
#include "SysServerDate.h"

#include "DataUCMN.h"
#include "platform/Platform.h"

#include <QDate>
#include <QRegularExpression>

#include <cmath>
#include <cstdlib>

// The global unit's dates, times, texts and numbers.

using namespace qor;

// ------------------------------------------------------------------ dates and times

namespace {

QString dateText(const QDate& d)
{
    return QStringLiteral("%1/%2/%3").arg(d.year()).arg(d.month(), 2, 10, QLatin1Char('0')).arg(d.day(), 2, 10,
                                                                                                  QLatin1Char('0'));
}

// Accepts one-digit months and days too, but nothing before or after the date. Text of another
// shape, or an impossible date such as 2024/02/30, gives an invalid QDate that the caller has to
// test.
QDate textDate(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("^(\\d{1,4})/(\\d{1,2})/(\\d{1,2})$"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        return QDate();
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

} // namespace

namespace {
int g_dateScopes = 0;
QString g_scopeDate;   // the date read inside the current scope; empty until then
} // namespace

TServerDateScope::TServerDateScope() { ++g_dateScopes; }

// Scopes may nest. Only the end of the outermost one drops the kept date, so the next read asks
// the database again.
TServerDateScope::~TServerDateScope()
{
    if (--g_dateScopes == 0)
        g_scopeDate.clear();
}

QString sg_GetServerDate()
{
    if (g_dateScopes > 0 && !g_scopeDate.isEmpty())
        return g_scopeDate;
    try {
        if (!cData)
            throw EDatabaseError(QStringLiteral("The common database is not open"));
        TQuery q(QStringLiteral("ServerDate"), &cData->CorvaneCommon);
        q.SQL << QStringLiteral("SELECT corvane_server_date() AS SDate");
        q.Open();
        // This answer is an ordinary text and is not kept for the scope. sg_GetDate is the one
        // that turns it into an exception.
        if (q.Eof())
            return QStringLiteral("Not Found");
        const QString value = q.FieldByName(QStringLiteral("SDate")).AsString().trimmed();
        // A time after the date is cut off at the first blank: "2024/03/07 10:15:00" becomes
        // "2024/03/07".
        const int blank = value.indexOf(' ');
        const QString date = blank < 0 ? value : value.left(blank);
        if (g_dateScopes > 0)
            g_scopeDate = date;
        return date;
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: XXXXX :-\r" + e.Message,
                     QStringLiteral("SysFuncGlobal"), QString());
        throw;
    }
}

// Days may be negative, and month ends carry over: from 2024/02/28, 2 days give 2024/03/01.
QString sg_GetDate(int days)
{
    const QString server = sg_GetServerDate();
    const QDate d = textDate(server);
    if (!d.isValid())
        throw EConvertError(QStringLiteral("Server date unavailable: the common database answered \"%1\"").arg(server));
    return dateText(d.addDays(days));
}

QString sg_GetTime() { return plat::Now().time().toString(QStringLiteral("HH:mm:ss")); }

// Takes the parts by position, so 2024/03/07 becomes 20240307. An empty date means today and costs
// a call to sg_GetDate, with its possible exceptions.
QString sg_DateToYMD(const QString& date)
{
    const QString d = date.isEmpty() ? sg_GetDate(0) : date;
    return d.mid(0, 4) + d.mid(5, 2) + d.right(2);
}

QString sg_YMDToDate(const QString& ymd) { return ymd.mid(0, 4) + "/" + ymd.mid(4, 2) + "/" + ymd.right(2); }

// Joins the server's date to the platform clock's time, for example 20240307-142530.
QString sg_GetDateTimeStamp() { return sg_DateToYMD(QString()) + "-" + sg_GetTime().remove(':'); }

QString sg_TimeStamp()
{
    // The clock is read once, so that the date and the time belong to the same instant even around
    // midnight.
    const QDateTime now = plat::Now();
    const QDate d = now.date();
    const QTime t = now.time();
    return QString::asprintf("%4d%2.2d%2.2d%2.2d%2.2d%2.2d%3.3d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                             t.second(), t.msec());
}

// Counts from 1 for Sunday to 7 for Saturday, unlike QDate::dayOfWeek, where 1 is Monday.
QString sg_DayName(int dayOfWeek)
{
    static const char* names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    if (dayOfWeek < 1 || dayOfWeek > 7)
        return QString();
    return QString::fromLatin1(names[dayOfWeek - 1]);
}

// 3725 seconds give 1 hour, 62 - 60 = 2 minutes and 5 seconds: "01:02:05". Two digits are a
// minimum, so 360000 seconds give "100:00:00".
QString sg_SecondsToTime(qint64 seconds)
{
    if (seconds <= 0)
        return QStringLiteral("00:00:00");
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60 - hours * 60;
    const qint64 secs = seconds % 60;
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(secs, 2, 10, QLatin1Char('0'));
}

// Hours are read up to the first colon and may have more than two digits: "100:00:05" gives
// 360005. Blank text counts as 0, but text without a colon throws, because its minutes part is
// empty.
qint64 sg_TimeToSeconds(const QString& time)
{
    if (time.trimmed().isEmpty())
        return 0;
    const int colon = time.indexOf(':');
    const auto number = [&](const QString& part) {
        bool ok = false;
        const qint64 v = part.trimmed().toLongLong(&ok);
        if (!ok || part.trimmed().isEmpty())
            throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(time));
        return v;
    };
    const qint64 hours = number(colon < 0 ? time : time.left(colon));
    const qint64 minutes = number(colon < 0 ? QString() : time.mid(colon + 1, 2));
    const qint64 seconds = number(time.right(2));
    return hours * 3600 + minutes * 60 + seconds;
}

// ------------------------------------------------------------------ text and numbers

QString sg_TextBefore(const QString& text, const QString& delimiter, const QString& trimFlag)
{
    // Only the first character of the delimiter is looked for. Without a match the whole text is
    // kept.
    const int at = delimiter.isEmpty() ? -1 : text.indexOf(delimiter.at(0));
    QString out = at < 0 ? text : text.left(at);
    // "N" takes out the blanks inside the text as well, while other flags trim only the ends.
    if (trimFlag == "N")
        out.remove(' ');
    return out.trimmed();
}

// The counterpart of sg_TextBefore, but a missing delimiter gives an empty text here. For "AB-12"
// and "-" the two return "AB" and "12".
QString sg_TextAfter(const QString& text, const QString& delimiter, const QString& trimFlag)
{
    const int at = delimiter.isEmpty() ? -1 : text.indexOf(delimiter.at(0));
    if (at < 0)
        return QString();
    QString out = text.mid(at + 1);
    if (trimFlag == "N")
        out.remove(' ');
    return out.trimmed();
}

QString sg_FirstWord(const QString& text)
{
    const int at = text.indexOf(' ');
    return at < 0 ? text : text.left(at);
}

// Replaces characters one for one, so the length and the positions of the digits stay the same. A
// minus sign becomes a comma too.
QString sg_ReplaceNonDigits(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (!((c >= '0' && c <= '9') || c == ' ' || c == '.'))
            c = ',';
    return out;
}

QString sg_CentreText(const QString& text, int width)
{
    const int d = width - int(text.size());
    if (d <= 0)
        return text;
    const QString pad(d / 2, ' ');
    return pad + text.trimmed() + pad;
}

QString sg_PadRight(const QString& text, QChar fill, int width)
{
    return text.size() >= width ? text : text + QString(width - text.size(), fill);
}

QString sg_PadLeft(const QString& text, QChar fill, int width)
{
    return text.size() >= width ? text : QString(width - text.size(), fill) + text;
}

double sg_TextToFloat(const QString& text)
{
    if (text.trimmed().isEmpty())
        return 0;
    // Stricter than the conversion below: a blank beside the number or an exponent as in 1e5
    // already gives 0.
    for (const QChar c : text)
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-'))
            return 0;
    bool ok = false;
    const double v = QLocale::c().toDouble(text, &ok);
    return ok ? v : 0;
}

bool sg_ValidCellNo(const QString& text)
{
    // "0", a digit 1 to 9 and eight more digits (060..., 071..., 082...).
    static const QRegularExpression re(
        QStringLiteral("^\\(?([0]{1})\\)?([1-9][0-9])\\)?[-.\u25CF]?([0-9]{3})[-.\u25CF]?([0-9]{4})$"));
    const auto m = re.match(text);
    // "$" would also accept a line break at the end: the whole text must match.
    return m.hasMatch() && m.capturedLength(0) == text.size();
}

namespace {
QString jsonText(const QString& s)
{
    QString out;
    out.reserve(s.size() + 2);
    out += '"';
    for (const QChar c : s) {
        switch (c.unicode()) {
        case '"': out += QStringLiteral("\\\""); break;
        case '\\': out += QStringLiteral("\\\\"); break;
        case '\b': out += QStringLiteral("\\b"); break;
        case '\f': out += QStringLiteral("\\f"); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            // JSON allows the line separators U+2028 and U+2029 as they are, but older JavaScript
            // reads them as line ends inside a string, so they are escaped as well.
            if (c.unicode() < 0x20 || c.unicode() == 0x2028 || c.unicode() == 0x2029)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += '"';
    return out;
}
} // namespace

// Pieces with a key become pairs, the others numbered messages, counted from 1 for flag "Y" and
// from 0 otherwise; "N" leaves them out. "a=1;b" with ";", "=" and "Y" gives {"a": "1","Message1":
// "b"}. A piece that starts with the key text has no key and counts as a message.
QString sg_TextToJSON(const QString& text, const QString& flag, const QString& separator, const QString& keyChar)
{
    const QStringList pieces = separator.isEmpty() ? QStringList{text} : text.split(separator);
    QString result = QStringLiteral("{");
    int n = flag == "Y" ? 1 : 0;
    for (const QString& piece : pieces) {
        const int at = keyChar.isEmpty() ? -1 : piece.indexOf(keyChar);
        if (at > 0) {
            result += jsonText(piece.left(at).trimmed()) + ": " + jsonText(piece.mid(at + keyChar.size()).trimmed()) +
                      ",";
        } else if (flag != "N" && !piece.trimmed().isEmpty()) {
            result += jsonText(QStringLiteral("Message%1").arg(n++)) + ": " + jsonText(piece) + ",";
        }
    }
    // Names and values end in a quote, so a comma at the end can only be the one after the last
    // pair. It is turned into the closing brace.
    if (result.endsWith(','))
        result[result.size() - 1] = '}';
    else
        result += '}';   // no usable piece: an empty object
    return result;
}
