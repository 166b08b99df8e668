/*
 * Compares a before and an after image of one row and turns the differing columns into SYSAUDIT
 * statements, with the parameters, both images and the last reason held in shared globals. A
 * caller reads the before image, then either changes the row, reads the after image and calls
 * sau_AmendAudit, or queues the change and leaves the rest to sau_ExecWithAudit. Both ways meet in
 * sau_BuildAuditRows, which checks, compares and has writeRow build the statements. One edit has
 * to be finished before the next one starts.
 */
#include "SysAmendAudit.h"

#include "DataQuery.h"
#include "SysFuncGlobal.h"
#include "vtSysAudit.h"

#include <cmath>

using namespace qor;

namespace qor {
QString sauTable, sauCO, sauBranch, sauModCode, sauFormCode, sauAccount, sauStockCode, sauLinkCode, sauDescription1;
QString sauResult;
QStringList sauColumnNames;
TRowImage sauPreImage, sauPostImage;
} // namespace qor

namespace {

const QString kUnit = QStringLiteral("SysAmendAudit");

bool readImage(const QString& sql, TRowImage& image, QString& error)
{
    return qor_ReadRowImage(qData->Corvane, sql, image, error);
}

bool isNumber(const QString& text, double& value)
{
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

// Whether two images' values of a column are the same value. NULL is an
// empty text, or 0 in a number column; numbers compare as numbers.
bool sameValue(const TRowImage& before, int b, const TRowImage& after, int a)
{
    const bool numeric = before.Numeric.value(b) && after.Numeric.value(a);
    const bool nullB = before.Nulls.value(b), nullA = after.Nulls.value(a);
    QString tb = before.Texts.value(b), ta = after.Texts.value(a);
    // A numeric column reading 10 before and 10.00 after parses to equal numbers and gives no
    // audit row, while the same texts in a text column count as a change. A NULL keeps the
    // starting 0, so NULL against 0.00 is equal too.
    if (numeric) {
        double vb = 0, va = 0;
        if (!nullB && !isNumber(tb, vb))
            return tb == ta;
        if (!nullA && !isNumber(ta, va))
            return tb == ta;
        return vb == va;
    }
    return tb == ta;   // a NULL's text is empty
}

bool writeRow(TSysAudit& rec, const QString& field, const QString& desc, const QString& oldText,
              const QString& newText, const QString& date, const QString& time, QStringList& statements)
{
    rec.Prepare();
    rec.zCO = sauCO;
    rec.zBranch = sauBranch;
    rec.zMODCode = sauModCode;
    rec.zFormCode = sauFormCode;
    rec.zAccount = sauAccount;
    rec.zStockCode = sauStockCode;
    rec.zLinkCode = sauLinkCode;
    rec.zDescription1 = sauDescription1;
    rec.zFieldName = field;
    rec.zFieldDesc = desc;
    rec.zOldText = oldText;
    rec.zNewText = newText;
    rec.zDTODate = date;
    rec.zDTOTime = time;
    rec.zDTOUser = xUserCode;
    rec.zDTOMacID = xComputerName;
    // GenerateSQL answers "0" for success; another text is the refusal, handed on in sauResult.
    // The statement is appended after that test, so a refused row adds nothing to the list.
    const QString result = rec.GenerateSQL();
    if (result != QLatin1String("0")) {
        sauResult = result;
        return false;
    }
    statements << rec.zReturnSQL;
    return true;
}

bool checkParameters()
{
    sauResult = QStringLiteral("OK");
    if (sauCO.trimmed().isEmpty())
        sauCO = xCO;
    if (sauModCode.trimmed().isEmpty()) {
        sauResult = QStringLiteral("ModCode is Blank");
        return false;
    }
    if (sauFormCode.trimmed().isEmpty()) {
        sauResult = QStringLiteral("Form Code is Blank");
        return false;
    }
    return true;
}

} // namespace

bool sau_SkipField(const QString& column)
{
    static const QStringList skip = {"CO", "BRANCH", "STOCKCODE", "LINKCODE", "ACCOUNT", "VERSION", "DTODATE",
                                     "DTOTIME", "DTOUSER", "DTOMACID", "CREATEDATE", "CREATETIME", "CREATEUSER",
                                     "CREATEMACID"};
    return skip.contains(column.trimmed().toUpper());
}

QHash<QString, QString> sau_ColumnDescriptions(const QString& table)
{
    QHash<QString, QString> out;
    if (table.trimmed().isEmpty())
        return out;
    TQuery q(QStringLiteral("ColDesc"), &qData->Corvane);
    // Both sides of the name test are lowered, so DOCHeader finds docheader. pg_table_is_visible
    // keeps to tables reached through the search path, so a hidden namesake in another schema adds
    // nothing; the last two tests leave out system and dropped columns.
    q.SQL << "SELECT a.attname AS Col, col_description(c.oid, a.attnum) AS Descr"
          << "  FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid"
          << " WHERE lower(c.relname) = lower($1) AND pg_table_is_visible(c.oid)"
          << "   AND a.attnum > 0 AND NOT a.attisdropped";
    q.Params << table.trimmed();
    q.Open();
    for (; !q.Eof(); q.Next())
        out.insert(q.FieldByName("Col").AsString().toUpper(), q.FieldByName("Descr").AsString());
    return out;
}

bool sau_ReadOldRecord(const QString& selectSQL)
{
    QString error;
    if (!readImage(selectSQL, sauPreImage, error)) {
        sg_ShowError("990002", "SQL Error reading Pre-Audit Data\r" + error, kUnit, "sau_ReadOldRecord");
        return false;
    }
    if (!sauPreImage.Found) {
        sg_ShowError("990001", "No Pre-Audit Record Found", kUnit, "sau_ReadOldRecord");
        return false;
    }
    return true;
}

bool sau_ReadNewRecord(const QString& selectSQL)
{
    if (selectSQL.trimmed().isEmpty())
        return false;
    QString error;
    if (!readImage(selectSQL, sauPostImage, error)) {
        sg_ShowError("990004", "SQL Error reading POSTAudit Data\r" + error, kUnit, "sau_ReadNewRecord");
        return false;
    }
    if (!sauPostImage.Found) {
        sg_ShowError("990003", "No POST-Audit Record Found", kUnit, "sau_ReadNewRecord");
        return false;
    }
    return true;
}

bool sau_BuildAuditRows(const TRowImage& before, const TRowImage& after, const QHash<QString, QString>& descriptions,
                        QStringList& statements)
{
    statements.clear();
    if (!checkParameters())
        return false;
    if (!before.Found) {
        sauResult = QStringLiteral("PRE-Audit Query is Empty");
        return false;
    }
    if (!after.Found) {
        sauResult = QStringLiteral("POST-Audit Query is Empty");
        return false;
    }
    // Taken once before the loop, so that the rows of one edit carry the same stamp.
    const QString date = sg_GetDate(0);
    const QString time = sg_GetTime();
    TSysAudit rec;
    for (int b = 0; b < before.Names.size(); ++b) {
        const QString name = before.Names.at(b);
        if (sau_SkipField(name))
            continue;
        const int a = after.IndexOf(name);
        if (a < 0)
            continue;   // both images come from one query; a missing column has nothing to compare
        if (sameValue(before, b, after, a))
            continue;
        QString field = name;
        // Replaces the server's small letters by the listed spelling, for instance docno by DocNo;
        // a column missing from the list keeps the server's name. The loop runs to the end, so of
        // several matches the last is used.
        for (const QString& n : sauColumnNames)
            if (n.compare(name, Qt::CaseInsensitive) == 0)
                field = n;
        if (!writeRow(rec, field, descriptions.value(name.toUpper()), before.Texts.at(b), after.Texts.at(a), date,
                      time, statements)) {
            statements.clear();
            return false;
        }
    }
    return true;
}

bool sau_AmendAudit()
{
    QStringList statements;
    if (!sau_BuildAuditRows(sauPreImage, sauPostImage, sau_ColumnDescriptions(sauTable), statements))
        return false;
    // The rows are built before the shared batch is emptied, so a refusal leaves the batch as it
    // was. After this call whatever the caller had queued is gone and the audit rows run alone.
    sg_ClearSQL();
    for (const QString& s : statements)
        sg_AddSQL(s, QString());
    if (!qData->qor_ExecSQL(1)) {
        sauResult = xErrMessage.isEmpty() ? QStringLiteral("SQL Error writing the audit rows") : xErrMessage;
        return false;
    }
    return true;
}

bool sau_ExecWithAudit(const QString& selectSQL)
{
    sauResult = QStringLiteral("OK");
    // The queued change is dropped with the refusal; left in the shared batch it could run later
    // without its audit rows. The image is not cleared after a run, so the next edit needs its own
    // sau_ReadOldRecord, or its differences would be measured from the older row.
    if (!sauPreImage.Found) {
        sauResult = QStringLiteral("PRE-Audit Query is Empty");
        sg_ClearSQL();
        return false;
    }
    // sau_BuildAuditRows makes the same check, but by then the change has been sent; testing here
    // refuses before the batch runs.
    if (!checkParameters()) {
        sg_ClearSQL();
        return false;
    }
    // Descriptions, date and time are read before the unit of work: the
    // company connection is busy inside it.
    const QHash<QString, QString> descriptions = sau_ColumnDescriptions(sauTable);
    sauResult = QStringLiteral("OK");
    const TRowImage before = sauPreImage;
    // Tells a refusal by the callback, which has already put its reason in sauResult, from a
    // database failure, where the general text below is set instead.
    bool refused = false;
    const bool ok = qData->qor_ExecSQL_ReadExec(1, selectSQL, [&](const TRowImage& after, QStringList& statements) {
        sauPostImage = after;
        if (!sau_BuildAuditRows(before, after, descriptions, statements)) {
            refused = true;
            return false;
        }
        return true;
    });
    if (!ok && !refused)
        sauResult = QStringLiteral("SQL Error writing the change and its audit rows");
    return ok;
}
