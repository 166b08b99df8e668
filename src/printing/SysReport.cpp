/*
 * Keeps the program-wide report parameters, passes them to a viewer for one run, and prepares and
 * checks the SQL of report datasets. A caller normally clears the parameters, sets the ones it
 * needs, adds criteria and then calls sr_RunReport, which copies them into the viewer and brings
 * back the path of the PDF. The two rep_ functions use none of these parameters; both walk the SQL
 * one character at a time so that quoted text and line comments are not taken for code.
 */
#include "SysReport.h"

#include "REP000.h"
#include "SysDataModel.h"
#include "SysFuncGlobal.h"

#include <QRegularExpression>

using namespace qor;

// These values outlive a run: what one report sets is still there for the next unless it is
// cleared or overwritten.
QString srRepTitle, srShortTitle, srDocNo, srAccount;
QString srGridOutPut = QStringLiteral("N"), srOutPutType = QStringLiteral("N");
QString srDirectPrint = QStringLiteral("N");
int srUseCDS1 = 0, srUseCDS2 = 0, srUseCDS3 = 0, srUseCDS4 = 0, srUseCDS5 = 0;
QString srWhere01, srWhere02, srWhere03, srWhere04, srWhere05;
QString srOrderBy01, srOrderBy02, srOrderBy03, srOrderBy04, srOrderBy05;
QString srGroupBy01, srGroupBy02, srGroupBy03, srGroupBy04, srGroupBy05;
QString srPDFLocation;
QString xReportMailTo;

void sr_ClearReportParams()
{
    xReportCriteria.clear();
    srRepTitle.clear();
    srShortTitle.clear();
    srAccount.clear();
    srDocNo.clear();
    srPDFLocation.clear();
    // A clause left over from an earlier report would otherwise be handed to the next viewer.
    for (QString* s : {&srWhere01, &srWhere02, &srWhere03, &srWhere04, &srWhere05, &srOrderBy01, &srOrderBy02,
                       &srOrderBy03, &srOrderBy04, &srOrderBy05, &srGroupBy01, &srGroupBy02, &srGroupBy03,
                       &srGroupBy04, &srGroupBy05})
        s->clear();
    xReportMailTo.clear();
    srGridOutPut = QStringLiteral("N");
    srOutPutType = QStringLiteral("N");
    srUseCDS1 = srUseCDS2 = srUseCDS3 = srUseCDS4 = srUseCDS5 = 0;
}

void sr_AddCriteria(const QString& criterion, const QString& value)
{
    TReportCriterion c;
    c.Criterion = criterion;
    c.Value = value;
    xReportCriteria.append(c);
}

void sr_RunReport(const QString& modCode, const QString& repName)
{
    // A blank flag is turned into "N" in the global itself, so the change remains after the run.
    if (srGridOutPut.trimmed().isEmpty())
        srGridOutPut = QStringLiteral("N");
    if (srDirectPrint.trimmed().isEmpty())
        srDirectPrint = QStringLiteral("N");
    // Filled only once the viewer has run. If an exception comes first it stays empty, and
    // srPDFLocation does not keep the path of an earlier report.
    QString pdf;
    try {
        TfrmREP000 viewer;
        viewer.xModCode = modCode;
        viewer.xRepName = repName;
        viewer.xRepTitle = srRepTitle;
        viewer.xShortTitle = srShortTitle;
        viewer.xDocNo = srDocNo;
        viewer.xAccount = srAccount;
        viewer.xGridOutPut = srGridOutPut;
        viewer.xOutPutType = srOutPutType;
        viewer.xDirectPrint = srDirectPrint;
        viewer.xUseCDS = {srUseCDS1, srUseCDS2, srUseCDS3, srUseCDS4, srUseCDS5};
        viewer.xWhere = {srWhere01, srWhere02, srWhere03, srWhere04, srWhere05};
        viewer.xOrderBy = {srOrderBy01, srOrderBy02, srOrderBy03, srOrderBy04, srOrderBy05};
        viewer.xGroupBy = {srGroupBy01, srGroupBy02, srGroupBy03, srGroupBy04, srGroupBy05};
        viewer.Run();
        pdf = viewer.xPDFLocation;
    } catch (const std::exception& e) {
        // The viewer catches its own faults; anything left must not end the
        // caller's work.
        sg_ShowError(QStringLiteral("REP000-99"), QString::fromLocal8Bit(e.what()), QStringLiteral("REP000"),
                     QStringLiteral("sr_RunReport"));
    }
    srPDFLocation = pdf;
}

namespace {

// Letters and digits of any script count as part of a name. The test serves both to find where a
// work table name ends and to see whether a "#" stands inside another name.
bool isIdentChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

} // namespace

QString rep_BuildStatement(const QString& sql, const QString& where, const QString& groupBy,
                           const QString& orderBy)
{
    QString out;
    out.reserve(sql.size() + 64);
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A literal or quoted identifier runs to its closing quote; a
            // doubled quote stays inside it.
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    // Stepping over both quotes keeps 'it''s' together as one literal.
                    if (j + 1 < n && sql[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            // Copies the text with both its quotes. When the closing quote is missing, j equals n
            // and the length is cut so that the rest of the SQL is copied, after which the loop
            // ends.
            out += sql.mid(i, qMin(j, n - 1) - i + 1);
            i = j + 1;
            continue;
        }
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            int j = sql.indexOf(QLatin1Char('\n'), i);
            if (j < 0) j = n;
            // The line break is not copied here but left for the next round, so the comment still
            // ends where it did. Work table names inside the comment stay as written.
            out += sql.mid(i, j - i);
            i = j;
            continue;
        }
        // For "#tmp_INV," at the start, j is 1 and k runs from 5 to 8, which gives the name INV;
        // the comma is then copied as usual. A "#" right after a name character, or a prefix with
        // no name behind it, is copied unchanged.
        if (c == QLatin1Char('#') && (i == 0 || !isIdentChar(sql[i - 1]))) {
            int j = i + 1;
            if (j < n && sql[j] == QLatin1Char('#')) ++j;
            if (sql.mid(j, 4).compare(QLatin1String("tmp_"), Qt::CaseInsensitive) == 0) {
                int k = j + 4;
                while (k < n && isIdentChar(sql[k])) ++k;
                const QString name = sql.mid(j + 4, k - j - 4);
                if (!name.isEmpty()) {
                    out += sg_TempTableName(name);
                    i = k;
                    continue;
                }
            }
        }
        out += c;
        ++i;
    }
    // Nothing is put in front of the where text, so it has to bring its own leading space and its
    // WHERE or AND. Group and order texts are bare lists, since their keywords are added here. A
    // text of blanks counts as no clause.
    if (!where.trimmed().isEmpty())
        out += where;
    if (!groupBy.trimmed().isEmpty())
        out += QStringLiteral(" GROUP BY ") + groupBy;
    if (!orderBy.trimmed().isEmpty())
        out += QStringLiteral(" ORDER BY ") + orderBy;
    return out;
}

QString rep_CheckReadStatement(const QString& sql)
{
    // Strip literals, quoted names and comments, then look at what is left.
    QString bare;
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            int j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) { j += 2; continue; }
                    break;
                }
                ++j;
            }
            if (j >= n)
                return QStringLiteral("unterminated quoted text");
            // A blank takes the place of the quoted text, so a semicolon inside it is not counted
            // and the words on either side do not run together.
            bare += QLatin1Char(' ');
            i = j + 1;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            int j = sql.indexOf(QLatin1Char('\n'), i);
            i = j < 0 ? n : j;
            bare += QLatin1Char(' ');
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            const int j = sql.indexOf(QLatin1String("*/"), i + 2);
            if (j < 0)
                return QStringLiteral("unterminated comment");
            i = j + 2;
            bare += QLatin1Char(' ');
        } else if (c == QLatin1Char('$')) {
            // Any dollar sign outside quotes and comments is refused, even one in a parameter such
            // as $1, because dollar quoting could hide a semicolon from this scan.
            return QStringLiteral("dollar-quoted text");
        } else {
            bare += c;
            ++i;
        }
    }
    // Trimming first lets "SELECT 1; -- end" pass: the comment has become a blank, so the
    // semicolon is last and is dropped. Any semicolon still left, as in "SELECT 1;;", means
    // refusal.
    bare = bare.trimmed();
    if (bare.endsWith(QLatin1Char(';')))
        bare.chop(1);
    if (bare.contains(QLatin1Char(';')))
        return QStringLiteral("more than one statement");
    // Splitting at brackets as well as blanks, with empty parts skipped, finds SELECT in "(select
    // 1)". An empty statement has no first word and is refused below.
    const QString first = bare.section(QRegularExpression(QStringLiteral("[\\s(]")), 0, 0,
                                       QString::SectionSkipEmpty).toUpper();
    if (first != QLatin1String("SELECT") && first != QLatin1String("WITH"))
        return QStringLiteral("not a SELECT or WITH statement");
    return {};
}
