/*
 * Keeps voucher batches: a header row, its lines with number, key, value and cell number, the SMS
 * sent per line, and a CSV import that adds many lines at once. Screens validate first and save
 * second, because the save routines do not repeat most checks. An import runs from
 * vb_PrepareImport, which reads and judges the file, to vb_ImportRows, which writes the accepted
 * rows. Single new lines and imports both end in writeNewLines, where the rule of one line per
 * cell number is settled under a lock on the header. Writes go through the shared SQL batch of
 * sg_AddSQL and qor_ExecSQL.
 */
#include "SysVouchBatch.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysCodePage.h"
#include "SysComms.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysLoadData.h"
#include "SysMoney.h"
#include "SysSQLBuild.h"
#include "SysSendSMS.h"
#include "SysSession.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QStringDecoder>

using namespace qor;

namespace {

const QString kHdr = QStringLiteral("POSVouchBulkHdr");
const QString kDetl = QStringLiteral("POSVouchBulkDetl");
const QString kDateFormat = QStringLiteral("yyyy/MM/dd");

// Column widths of the line table.
constexpr int kNameWidth = 30, kCellWidth = 30, kAddrWidth = 30, kSmsTextWidth = 160;

// Accepts ASCII digits only, so a sign, a blank, a decimal point or a digit of another script is
// refused; empty text is refused too.
bool allDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// A whole number of days from a parameter or code field; false when blank
// or no whole number.
bool daysOf(const QString& text, int& days)
{
    const QString t = text.trimmed();
    // At most five digits, so toInt cannot overflow: "030" gives 30, while "-1", "30.5" and
    // "100000" are refused and leave days untouched.
    if (!allDigits(t) || t.size() > 5)
        return false;
    days = t.toInt();
    return true;
}

// Copies the current row; the caller must have made sure that there is one, as Found is set
// without a look.
TVoucherBatchHeader headerOf(const TQuery& q)
{
    TVoucherBatchHeader h;
    h.Found = true;
    const auto s = [&](const char* name) { return q.FieldByName(QLatin1String(name)).AsString(); };
    h.RecID = q.FieldByName("RecID").AsInteger();
    h.BatchNo = q.FieldByName("BatchNo").AsInteger();
    h.VoucherCount = q.FieldByName("VoucherCount").AsInteger();
    h.VoucherValue = q.FieldByName("VoucherValue").AsFloat();
    h.Account = s("Account");
    h.Name = s("Name");
    h.TranDate = s("TranDate");
    h.VoucherType = s("VoucherType");
    h.VoucherExpDate = s("VoucherExpDate");
    h.Description = s("Description");
    h.Reference = s("Reference");
    h.SMSVouchers = s("SMSVouchers");
    h.PrintVouchers = s("PrintVouchers");
    h.Status = s("Status");
    h.SMSAddText = s("SMSAddText");
    h.DTODate = s("DTODate");
    h.DTOTime = s("DTOTime");
    h.DTOUser = s("DTOUser");
    h.DTOMacID = s("DTOMacID");
    return h;
}

// True means the read worked, not that a header exists: a missing one comes back as true with
// Found false. Only a failed query gives false and fills error.
bool loadHeader(const QString& where, const QStringList& params, TVoucherBatchHeader& out, QString& error)
{
    out = TVoucherBatchHeader{};
    TQuery q(QStringLiteral("qryBatchHdr"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT * FROM POSVouchBulkHdr") << where;
    q.Params = params;
    try {
        q.Open();
    } catch (const EQorError& e) {
        error = e.Message;
        return false;
    }
    if (!q.IsEmpty())
        out = headerOf(q);
    return true;
}

// A cell number as a line stores it.
QString storedCell(const QString& cellNo) { return vb_CleanText(cellNo.trimmed(), kCellWidth).trimmed(); }

// The INSERT of one line.
QString lineInsert(int batchNo, const TBatchVoucherNo& no, double value, const QString& name, const QString& cellNo,
                   const QString& address, const QString& delivered, const QString& smsText)
{
    // Used for a single line and for an import alike, so both clean and cut their texts the same
    // way. A new line starts with status U.
    TInsertSQL i(kDetl);
    i.Add(QStringLiteral("CO"), vt_Text(xCO));
    i.Add(QStringLiteral("Branch"), vt_Text(xBranch));
    i.Add(QStringLiteral("BatchNo"), vt_Integer(batchNo));
    i.Add(QStringLiteral("VoucherNo"), vt_Text(no.No));
    i.Add(QStringLiteral("VoucherKey"), vt_Text(no.Key));
    i.Add(QStringLiteral("VoucherValue"), vt_Amount(value));
    i.Add(QStringLiteral("Status"), vt_Text(QStringLiteral("U")));
    i.Add(QStringLiteral("VouchName"), vt_Text(vb_CleanText(name, kNameWidth)));
    i.Add(QStringLiteral("CellNo"), vt_Text(storedCell(cellNo)));
    i.Add(QStringLiteral("VouchAddr"), vt_Text(vb_CleanText(address, kAddrWidth)));
    i.Add(QStringLiteral("SMSDelivered"), vt_Text(vb_CleanText(delivered, 60)));
    i.Add(QStringLiteral("SMSText"), vt_Text(vb_CleanText(smsText, kSmsTextWidth)));
    return i.Text();
}

// The cell numbers taken on a batch: the one statement behind every reading
// of the rule that a cell number serves one line of a batch.
QString cellsTakenSQL(int batchNo)
{
    // Trims in SQL so that padding in the column does not hide a match with a storedCell value.
    return "SELECT DISTINCT trim(CellNo) AS CellNo FROM POSVouchBulkDetl WHERE CO = " + vt_Text(xCO) +
           " AND Branch = " + vt_Text(xBranch) + " AND BatchNo = " + vt_Integer(batchNo);
}

enum class TNewLines { Written, Taken, Failed };
// Writes the inserts of new lines carrying cells in one unit of work: the
// batch header's row locked first, so that writers of one batch go one
// after the other and the cells-taken read sees every line written before;
// Taken, with nothing written, when one of cells is on the batch already.
// Failed when the data module refused the work (it has reported it).
TNewLines writeNewLines(int batchNo, const QSet<QString>& cells, const QStringList& inserts)
{
    // cells must be in storedCell form and must not be empty, since an empty IN list is not valid
    // SQL. vb_SaveLine passes one cell, and vb_ImportRows leaves earlier when it has none.
    sg_ClearSQL();
    // The row lock lasts until the unit of work ends, so a second writer of this batch waits here.
    // Without it two writers could both read a cell as free and both insert it.
    sg_AddSQL("SELECT RecID FROM POSVouchBulkHdr WHERE CO = " + vt_Text(xCO) + " AND Branch = " + vt_Text(xBranch) +
                  " AND BatchNo = " + vt_Integer(batchNo) + " FOR UPDATE",
              QStringLiteral("NEW"));
    QStringList quoted;
    quoted.reserve(cells.size());
    for (const QString& c : cells)
        quoted << vt_Text(c);
    const QString read = "SELECT count(*) AS Taken FROM (" + cellsTakenSQL(batchNo) + ") T WHERE T.CellNo IN (" +
                         quoted.join(QLatin1Char(',')) + ")";
    bool taken = false;
    // The callback gets the result of the read inside the same unit of work. Answering false gives
    // up the work with nothing written; answering true hands over the inserts.
    const bool ok = qData->qor_ExecSQL_ReadExec(1, read, [&](const TRowImage& row, QStringList& statements) {
        // PostgreSQL folds the unquoted alias Taken to lower case, hence the lower-case name here.
        taken = row.Texts.value(row.IndexOf(QStringLiteral("taken"))).toInt() != 0;
        if (taken)
            return false;
        statements = inserts;
        return true;
    });
    if (ok)
        return TNewLines::Written;
    // A false from the data module has two meanings; the flag set in the callback tells a taken
    // cell from a real failure.
    return taken ? TNewLines::Taken : TNewLines::Failed;
}

} // namespace

// ====================================================================== number and key

bool vb_VoucherNoOf(const QString& n, TBatchVoucherNo& out)
{
    // Builds a 13-character number and its key from a sequence number. "123" is filled with nine
    // fives to 555555555123, then the check digit c is added, and the key is cut 4-5-4 as
    // 5555-55555-123c. The result is empty whenever false is returned.
    out = TBatchVoucherNo{};
    const QString t = n.trimmed();
    // Ten digits at most, so the fill to twelve below never gets a negative length.
    if (!allDigits(t) || t.size() > 10)
        return false;
    QString digits = t;
    // Leading zeros go before the fill, so "00123" and "123" give the same number.
    digits.remove(QRegularExpression(QStringLiteral("^0+")));
    if (digits.isEmpty())
        return false;   // "0": the sequence is not defined
    const QString twelve = QString(12 - digits.size(), QLatin1Char('5')) + digits;
    out.No = twelve + QString::number(sld_GetCheckDigit(twelve));
    out.Key = out.No.mid(0, 4) + "-" + out.No.mid(4, 5) + "-" + out.No.mid(9, 4);
    return true;
}

bool vb_DrawVoucherBlock(int count, qint64& first)
{
    first = 0;
    if (count < 1)
        return false;
    QString text;
    // Draws count numbers in one step and gives back the first; the caller works out the others by
    // counting on. A failure is shown here, so callers need not show it again.
    try {
        sld_GenerateDocNos(xCO, xBranch, QStringLiteral("POS"), QStringLiteral("POSVNO"), count, text);
    } catch (const EQorError& e) {
        sg_ShowError(QStringLiteral("999999"), e.Message, QStringLiteral("SysVouchBatch"),
                     QStringLiteral("vb_DrawVoucherBlock"));
        return false;
    }
    first = text.trimmed().toLongLong();
    // Text that is no number converts to 0, so this one test covers a blank, unreadable or zero
    // answer.
    return first > 0;
}

bool vb_DrawVoucherNo(TBatchVoucherNo& out)
{
    qint64 n = 0;
    out = TBatchVoucherNo{};
    // The && keeps the order: vb_VoucherNoOf runs only on a number that was really drawn.
    return vb_DrawVoucherBlock(1, n) && vb_VoucherNoOf(QString::number(n), out);
}

bool vb_DrawVoucherNos(int count, QList<TBatchVoucherNo>& out)
{
    out.clear();
    // Nothing asked for is a success with an empty list, whereas vb_DrawVoucherBlock answers false
    // for the same count.
    if (count < 1)
        return true;
    qint64 n = 0;
    if (!vb_DrawVoucherBlock(count, n))
        return false;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        TBatchVoucherNo no;
        // The block is consecutive: three numbers from 41 are 41, 42 and 43. If one of them cannot
        // be formed the whole list is emptied, so a caller never gets fewer numbers than it has
        // lines.
        if (!vb_VoucherNoOf(QString::number(n + i), no)) {
            out.clear();
            return false;
        }
        out << no;
    }
    return true;
}

// ====================================================================== amounts and texts

bool vb_ParseAmount(const QString& text, double& amount)
{
    amount = 0;
    const QString t = text.trimmed();
    if (t.isEmpty() || t.count(QLatin1Char('.')) > 1)
        return false;
    bool digit = false;
    for (const QChar c : t) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digit = true;
        else if (c != QLatin1Char('.'))
            return false;
    }
    bool ok = false;
    const double v = QLocale::c().toDouble(t, &ok);
    if (!digit || !ok || !sg_IsAmount(v))
        return false;
    amount = sg_RoundAway(2, v);
    // Tested after rounding to two decimals, so an amount that rounds to nothing is refused as
    // well.
    return amount > 0;
}

QString vb_CleanText(const QString& text, int width)
{
    QString out;
    out.reserve(text.size());
    // Removes tabs and line breaks too, without putting a blank in their place: "a", tab, "b"
    // becomes "ab".
    for (const QChar c : text)
        if (c.category() != QChar::Other_Control && c != QChar::LineSeparator && c != QChar::ParagraphSeparator)
            out += c;
    // Cut after cleaning, so removed characters do not use up the width. A width of zero or less
    // means no cut.
    return width > 0 ? out.left(width) : out;
}

double vb_MaxVoucherAmount()
{
    bool ok = false;
    const double v = QLocale::c().toDouble(sfqor_GetParamValue(QStringLiteral("POS"), 18).trimmed(), &ok);
    // 0 stands for no limit: a blank, unreadable or negative parameter switches the check in
    // vb_ExceedsMaxVoucher off.
    return ok && sg_IsAmount(v) && v > 0 ? v : 0;
}

bool vb_ExceedsMaxVoucher(double amount, double max)
{
    // An amount that sg_SameAmount takes as equal to the limit is still allowed, so rounding noise
    // in a double does not refuse a voucher at exactly the maximum.
    return max != 0 && amount > max && !sg_SameAmount(amount, max);
}

// ====================================================================== header

bool vb_LoadHeader(int recID, TVoucherBatchHeader& out, QString& error)
{
    return loadHeader(QStringLiteral(" WHERE RecID = $1"), {QString::number(recID)}, out, error);
}

bool vb_LoadHeaderByNo(int batchNo, TVoucherBatchHeader& out, QString& error)
{
    // Batch numbers are looked up within the company and branch; the RecID used by vb_LoadHeader
    // needs neither.
    return loadHeader(QStringLiteral(" WHERE CO = $1 AND Branch = $2 AND BatchNo = $3"),
                      {xCO, xBranch, QString::number(batchNo)}, out, error);
}

QString vb_StatusLabel(const QString& status)
{
    const QString s = status.trimmed();
    if (s == QLatin1String("O"))
        return QStringLiteral("OPEN");
    if (s == QLatin1String("C"))
        return QStringLiteral("Authorised");
    return status;
}

QString vb_TypeLabel(const QString& voucherType)
{
    // vb_ListSQL holds the same codes and labels in SQL, so a new type or a changed label must be
    // entered in both places. A code not listed is shown as it is.
    static const QList<QPair<QString, QString>> kTypes = {
        {"T", "CHARITY"}, {"G", "GIFT"}, {"S", "STOKVEL"}, {"V", "STAFF"}, {"P", "PENSION"}};
    for (const auto& t : kTypes)
        if (voucherType.trimmed() == t.first)
            return t.second;
    return voucherType;
}

QString vb_ListSQL()
{
    // The caller binds the company as $1 and the branch as $2. The labels are extra columns, so
    // Status and VoucherType still arrive as raw codes through H.*.
    return QStringLiteral(
        "SELECT H.*,"
        " CASE trim(H.Status) WHEN 'O' THEN 'OPEN' WHEN 'C' THEN 'Authorised' ELSE H.Status END AS StatusLabel,"
        " CASE trim(H.VoucherType) WHEN 'T' THEN 'CHARITY' WHEN 'G' THEN 'GIFT' WHEN 'S' THEN 'STOKVEL'"
        " WHEN 'V' THEN 'STAFF' WHEN 'P' THEN 'PENSION' ELSE H.VoucherType END AS TypeLabel"
        " FROM POSVouchBulkHdr H WHERE H.CO = $1 AND H.Branch = $2 ORDER BY H.BatchNo DESC ");
}

int vb_LineCount(int batchNo, QString& error)
{
    TQuery q(QStringLiteral("qryBatchLines"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT COUNT(*) AS Recs FROM POSVouchBulkDetl WHERE CO = $1 AND Branch = $2 AND BatchNo = $3");
    q.Params = {xCO, xBranch, QString::number(batchNo)};
    try {
        q.Open();
    } catch (const EQorError& e) {
        error = e.Message;
        // -1 marks a failed read, so it cannot be mistaken for a batch with 0 lines.
        return -1;
    }
    return q.FieldByName("Recs").AsInteger();
}

// Answers the first refusal, or an empty one when the header is good, and then also sets expiry,
// which vb_SaveHeader needs. Modes 3 and 4 are not checked and leave expiry as it was.
TBatchRefusal vb_ValidateHeader(int mode, const TBatchHeaderInput& in, QString& expiry)
{
    TBatchRefusal r;
    if (mode == 3 || mode == 4)
        return r;
    const auto refuse = [&](const QString& text, const char* focus) {
        r.text = text;
        r.kind = QStringLiteral("Error");
        r.focus = QString::fromLatin1(focus);
        return r;
    };
    const QString type = in.VoucherType.trimmed();
    if (type.isEmpty())
        return refuse(QStringLiteral("Select a Voucher Type"), "cmbVoucherType");
    if (in.Description.trimmed().isEmpty())
        return refuse(QStringLiteral("Enter a Description"), "edDescription");
    if (in.Account.trimmed().isEmpty())
        return refuse(QStringLiteral("Select the Account"), "edAccount");

    // Type T takes its valid days from CO parameter 15, every other type from 14; a value in the
    // code master below goes before both.
    const int paramNo = type == QLatin1String("T") ? 15 : 14;
    QString daysText = sfqor_GetParamValue(QStringLiteral("CO"), paramNo);
    // The origin of the days is kept for the message, so the user learns which setting has to be
    // corrected.
    QString source = QStringLiteral("CO Parameter %1").arg(paramNo);
    // sld_GetCodeMaster hands its fields back in the shared xRetStr, so they are read straight
    // after the call and only when it succeeded.
    if (sld_GetCodeMaster(QStringLiteral("POSVCT"), type) && !xRetStr[2].trimmed().isEmpty()) {
        daysText = xRetStr[2];
        source = QStringLiteral("Voucher Type %1 Valid Days (UserFld1)").arg(type);
    }
    int days = 0;
    if (!daysOf(daysText, days))
        return refuse(source + QStringLiteral(" is not a whole number of days"), "cmbVoucherType");
    // A creation date that is blank or not in yyyy/MM/dd form is replaced by the system's date, as
    // adding days to an invalid date would give an empty expiry.
    QDate created = QDate::fromString(in.DateCreated.trimmed(), kDateFormat);
    if (!created.isValid())
        created = QDate::fromString(sg_GetDate(0), kDateFormat);
    // Calendar days are added: 2024/01/05 with 30 days gives 2024/02/04.
    expiry = created.addDays(days).toString(kDateFormat);
    return r;
}

TBatchSave vb_SaveHeader(int mode, int recID, int batchNo, const TBatchHeaderInput& in, const QString& expiry,
                         int* newBatchNo)
{
    // Mode 1 inserts, 2 updates and 3 deletes; any other mode writes nothing and answers Saved.
    // The input must have passed vb_ValidateHeader, because only count, value and the batch number
    // are tested here.
    sg_ClearSQL();
    const QString sms = in.SMS ? QStringLiteral("Y") : QStringLiteral("N");
    // A batch is either sent by SMS or printed, so this flag is always the opposite of the one
    // above.
    const QString print = in.SMS ? QStringLiteral("N") : QStringLiteral("Y");
    double value = 0;
    const bool hasValue = vb_ParseAmount(in.ValueText, value);
    bool countOk = false;
    const int count = in.CountText.trimmed().toInt(&countOk);
    if (mode == 1) {
        QString no;
        sld_GenerateDocNo(xCO, xBranch, QStringLiteral("POS"), QStringLiteral("POSVBN"), no);
        no = no.trimmed();
        // Nine digits at most, because 999999999 still fits an int and a ten-digit number may not.
        // The number is checked before a statement is built, so NoNumber leaves the database
        // without a header.
        if (!allDigits(no) || no.toLongLong() == 0 || no.size() > 9)
            return TBatchSave::NoNumber;
        // Handed out before the write, so the caller may use it only when the answer is Saved.
        if (newBatchNo)
            *newBatchNo = no.toInt();
        TInsertSQL i(kHdr);
        i.Add(QStringLiteral("CO"), vt_Text(xCO));
        i.Add(QStringLiteral("Branch"), vt_Text(xBranch));
        i.Add(QStringLiteral("BatchNo"), vt_Integer(no.toInt()));
        i.Add(QStringLiteral("Account"), vt_Text(in.Account.trimmed(), 20));
        i.Add(QStringLiteral("Name"), vt_Text(in.Name, 50));
        i.Add(QStringLiteral("TranDate"), vt_Text(in.DateCreated.trimmed(), 10));
        i.Add(QStringLiteral("VoucherType"), vt_Text(in.VoucherType.trimmed(), 5));
        // A count or value that is blank or wrong is stored as 0 instead of stopping the save.
        i.Add(QStringLiteral("VoucherCount"), vt_Integer(countOk && count > 0 ? count : 0));
        i.Add(QStringLiteral("VoucherValue"), vt_Amount(hasValue ? value : 0));
        i.Add(QStringLiteral("VoucherExpDate"), vt_Text(expiry, 10));
        i.Add(QStringLiteral("Description"), vt_Text(vb_CleanText(in.Description, 50)));
        i.Add(QStringLiteral("Reference"), vt_Text(vb_CleanText(in.Reference.toUpper(), 30)));
        i.Add(QStringLiteral("SMSVouchers"), vt_Text(sms));
        i.Add(QStringLiteral("PrintVouchers"), vt_Text(print));
        i.Add(QStringLiteral("Status"), vt_Text(QStringLiteral("O")));
        i.Add(QStringLiteral("SMSAddText"), vt_Text(vb_CleanText(in.SMSAddText, 160)));
        i.Add(QStringLiteral("DTODate"), vt_Text(sg_GetDate(0)));
        i.Add(QStringLiteral("DTOTime"), vt_Text(sg_GetTime()));
        i.Add(QStringLiteral("DTOUser"), vt_Text(xUserCode, 10));
        i.Add(QStringLiteral("DTOMacID"), vt_Text(xComputerName, 20));
        sg_AddSQL(i.Text(), QStringLiteral("NEW"));
    } else if (mode == 2) {
        TUpdateSQL u(kHdr);
        u.Set(QStringLiteral("Account"), vt_Text(in.Account.trimmed(), 20));
        u.Set(QStringLiteral("Name"), vt_Text(in.Name, 50));
        u.Set(QStringLiteral("VoucherType"), vt_Text(in.VoucherType.trimmed(), 5));
        // Once the batch has lines, its count and value are theirs.
        const QString noLines = QStringLiteral("NOT EXISTS (SELECT 1 FROM POSVouchBulkDetl D WHERE D.CO = ") +
                                kHdr + QStringLiteral(".CO AND D.Branch = ") + kHdr +
                                QStringLiteral(".Branch AND D.BatchNo = ") + kHdr + QStringLiteral(".BatchNo)");
        // The test runs inside the UPDATE, so it also sees lines added after the screen read the
        // header. In ELSE the column name means the stored value, which therefore stays.
        u.Set(QStringLiteral("VoucherCount"), QStringLiteral("CASE WHEN ") + noLines + QStringLiteral(" THEN ") +
                                                  vt_Integer(countOk && count > 0 ? count : 0) +
                                                  QStringLiteral("::integer ELSE VoucherCount END"));
        u.Set(QStringLiteral("VoucherValue"), QStringLiteral("CASE WHEN ") + noLines + QStringLiteral(" THEN ") +
                                                  vt_Amount(hasValue ? value : 0) +
                                                  QStringLiteral("::double precision ELSE VoucherValue END"));
        u.Set(QStringLiteral("VoucherExpDate"), vt_Text(expiry, 10));
        u.Set(QStringLiteral("Description"), vt_Text(vb_CleanText(in.Description, 50)));
        u.Set(QStringLiteral("Reference"), vt_Text(vb_CleanText(in.Reference.toUpper(), 30)));
        u.Set(QStringLiteral("SMSVouchers"), vt_Text(sms));
        u.Set(QStringLiteral("PrintVouchers"), vt_Text(print));
        u.Set(QStringLiteral("SMSAddText"), vt_Text(vb_CleanText(in.SMSAddText, 160)));
        u.Set(QStringLiteral("DTODate"), vt_Text(sg_GetDate(0)));
        u.Set(QStringLiteral("DTOTime"), vt_Text(sg_GetTime()));
        u.Set(QStringLiteral("DTOUser"), vt_Text(xUserCode, 10));
        u.Set(QStringLiteral("DTOMacID"), vt_Text(xComputerName, 20));
        u.Where(QStringLiteral("RecID"), vt_Integer(recID));
        // An authorised batch is not changed here.
        u.WhereCondition(QStringLiteral("COALESCE(Status, '') <> 'C'"));
        sg_AddSQL(u.Text(), QStringLiteral("NEW"));
    } else if (mode == 3) {
        // The header goes first because the second statement asks whether it is gone. For an
        // authorised batch the first statement matches nothing, the header still exists, and so
        // the lines stay too. Reversed, the lines would never be deleted, as the header would
        // still be there.
        sg_AddSQL("DELETE FROM POSVouchBulkHdr WHERE RecID = " + vt_Integer(recID) + " AND COALESCE(Status, '') <> 'C'",
                  QStringLiteral("NEW"));
        sg_AddSQL("DELETE FROM POSVouchBulkDetl WHERE CO = " + vt_Text(xCO) + " AND Branch = " + vt_Text(xBranch) +
                      " AND BatchNo = " + vt_Integer(batchNo) +
                      " AND NOT EXISTS (SELECT 1 FROM POSVouchBulkHdr H WHERE H.CO = " + vt_Text(xCO) +
                      " AND H.Branch = " + vt_Text(xBranch) + " AND H.BatchNo = " + vt_Integer(batchNo) + ")",
                  QString());
    } else {
        return TBatchSave::Saved;
    }
    return qData->qor_ExecSQL(1) ? TBatchSave::Saved : TBatchSave::Failed;
}

bool vb_UpdateVoucherCount(int batchNo, QString& error)
{
    // Recounts from the lines instead of adding and subtracting, so it can be run after any
    // change. Three lines of 50.00 give a count of 3 and a value of 150.00. From then on
    // VoucherValue is the batch total and no longer the value of one voucher.
    TQuery q(QStringLiteral("qryBatchCount"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT COUNT(*) AS Recs, SUM(VoucherValue) AS VoucherValue ")
          << QStringLiteral(" FROM POSVouchBulkDetl WHERE CO = $1 AND Branch = $2 AND BatchNo = $3");
    q.Params = {xCO, xBranch, QString::number(batchNo)};
    try {
        q.Open();
    } catch (const EQorError& e) {
        error = e.Message;
        return false;
    }
    const int recs = q.FieldByName("Recs").AsInteger();
    const double total = q.FieldByName("VoucherValue").AsFloat();   // NULL (no lines) reads 0
    TSideBatch side;
    TUpdateSQL u(kHdr);
    u.Set(QStringLiteral("VoucherCount"), vt_Integer(recs));
    u.Set(QStringLiteral("VoucherValue"), vt_Amount(sg_RoundTo(2, total)));
    u.Where(QStringLiteral("CO"), vt_Text(xCO));
    u.Where(QStringLiteral("Branch"), vt_Text(xBranch));
    u.Where(QStringLiteral("BatchNo"), vt_Integer(batchNo));
    sg_AddSQL(u.Text(), QStringLiteral("NEW"));
    return qData->qor_ExecSQL(1);
}

// ====================================================================== lines

QString vb_LinesSQL()
{
    // The caller binds company, branch and batch number, in this order.
    return QStringLiteral("SELECT * FROM POSVouchBulkDetl WHERE CO = $1 AND Branch = $2 AND BatchNo = $3"
                          " ORDER BY VoucherNo ");
}

bool vb_LoadLine(int recID, TBatchLine& out, QString& error)
{
    out = TBatchLine{};
    TQuery q(QStringLiteral("qryBatchLine"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT * FROM POSVouchBulkDetl WHERE RecID = $1");
    q.Params = {QString::number(recID)};
    try {
        q.Open();
    } catch (const EQorError& e) {
        error = e.Message;
        return false;
    }
    // A line that no longer exists is not an error: the answer is true with Found false, and
    // callers must test Found.
    if (q.IsEmpty())
        return true;
    const auto s = [&](const char* name) { return q.FieldByName(QLatin1String(name)).AsString(); };
    out.Found = true;
    out.RecID = q.FieldByName("RecID").AsInteger();
    out.BatchNo = q.FieldByName("BatchNo").AsInteger();
    out.VoucherValue = q.FieldByName("VoucherValue").AsFloat();
    out.VoucherNo = s("VoucherNo");
    out.VoucherKey = s("VoucherKey");
    out.Status = s("Status");
    out.VouchName = s("VouchName");
    out.CellNo = s("CellNo");
    out.VouchAddr = s("VouchAddr");
    out.SMSDelivered = s("SMSDelivered");
    out.SMSText = s("SMSText");
    return true;
}

TBatchRefusal vb_ValidateLine(int mode, int batchNo, const TBatchLineInput& in)
{
    TBatchRefusal r;
    if (mode == 3 || mode == 4)
        return r;
    const auto refuse = [&](const char* text, const char* focus) {
        r.text = QString::fromLatin1(text);
        r.kind = QStringLiteral("Error");
        r.focus = QString::fromLatin1(focus);
        return r;
    };
    double value = 0;
    // The amount is judged before the limit, so the comparison below works on the rounded value
    // that will be stored.
    if (!vb_ParseAmount(in.ValueText, value))
        return refuse("Enter the Voucher Value", "edValue");
    if (vb_ExceedsMaxVoucher(value, vb_MaxVoucherAmount()))
        return refuse("Voucher Value Exceeds Maximum Allowed Parameter", "edValue");
    const QString cell = in.CellNo.trimmed();
    if (cell.isEmpty())
        return refuse("Enter the Cell Number", "edCellNo");
    if (!sg_ValidCellNo(cell))
        return refuse("Cell Number Entered is Invalid", "edCellNo");
    // An early word only: the save checks again under the batch's lock.
    QSet<QString> taken;
    QString readError;
    // Made for new lines only, since on an update the line's own cell number would be found on the
    // batch. If the read fails the check is passed over, and the save decides.
    if (mode == 1 && vb_BatchCellNos(batchNo, taken, readError) && taken.contains(storedCell(cell)))
        return refuse("Cell Number Already Entered on a Previous Line", "edCellNo");
    return r;
}

TBatchSave vb_SaveLine(int mode, int batchNo, int recID, const TBatchLineInput& in)
{
    sg_ClearSQL();
    double value = 0;
    // The answer is not looked at: text that cannot be read leaves value at 0, so vb_ValidateLine
    // must have passed first.
    vb_ParseAmount(in.ValueText, value);
    if (mode == 1) {
        TBatchVoucherNo no;
        // The number is drawn before the lock is taken, so it is used up even when the cell then
        // turns out to be taken.
        if (!vb_DrawVoucherNo(no))
            return TBatchSave::NoNumber;
        switch (writeNewLines(batchNo, {storedCell(in.CellNo)},
                              {lineInsert(batchNo, no, value, in.Name, in.CellNo, in.Address, in.SMSDelivered,
                                          in.SMSText)})) {
        case TNewLines::Written:
            return TBatchSave::Saved;
        case TNewLines::Taken:
            return TBatchSave::CellTaken;
        default:
            return TBatchSave::Failed;
        }
    } else if (mode == 2) {
        // Number, key, status and the SMSDelivered stamp are not part of the update, so editing a
        // line keeps its voucher and its sending record.
        TUpdateSQL u(kDetl);
        u.Set(QStringLiteral("VoucherValue"), vt_Amount(value));
        u.Set(QStringLiteral("VouchName"), vt_Text(vb_CleanText(in.Name, kNameWidth)));
        u.Set(QStringLiteral("CellNo"), vt_Text(storedCell(in.CellNo)));
        u.Set(QStringLiteral("VouchAddr"), vt_Text(vb_CleanText(in.Address, kAddrWidth)));
        u.Set(QStringLiteral("SMSText"), vt_Text(vb_CleanText(in.SMSText, kSmsTextWidth)));
        u.Where(QStringLiteral("RecID"), vt_Integer(recID));
        sg_AddSQL(u.Text(), QStringLiteral("NEW"));
    } else if (mode == 3) {
        sg_AddSQL("DELETE FROM POSVouchBulkDetl WHERE RecID = " + vt_Integer(recID), QStringLiteral("NEW"));
    } else {
        return TBatchSave::Saved;
    }
    return qData->qor_ExecSQL(1) ? TBatchSave::Saved : TBatchSave::Failed;
}

// ====================================================================== voucher SMS

bool vb_GetSmsMessage(TBatchSmsTemplate& out, QString& error)
{
    out = TBatchSmsTemplate{};
    TQuery q(QStringLiteral("qrySmsMessage"), &qData->Corvane);
    q.SQL << QStringLiteral("SELECT * FROM SysTxanSMS ")
          << QStringLiteral(" WHERE CO = $1 AND Branch = $2 AND TxTp = 'POSVNO' AND MsgType = 'C'");
    // One row per company and branch is expected; if there are more, the first one read is used.
    q.Params = {xCO, xBranch};
    try {
        q.Open();
    } catch (const EQorError& e) {
        error = e.Message;
        out.ReadFailed = true;
        return false;
    }
    if (!q.IsEmpty()) {
        // There are three results: Found with texts, neither flag set when the branch has no such
        // message, and ReadFailed with the answer false.
        out.Found = true;
        out.Header = q.FieldByName("TxtHeader").AsString();
        out.Trailer = q.FieldByName("TxtTrailer").AsString();
    }
    return true;
}

bool Get_SMS_Message(const QString& screen, TBatchSmsTemplate& out)
{
    QString error;
    if (!vb_GetSmsMessage(out, error)) {
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: SysTxanSMS :-\r" + error, screen,
                     QStringLiteral("Get_SMS_Message"));
        return false;
    }
    // False can mean a failed read, which has been shown, or no message on file, which is silent.
    // The caller tells them apart by out.ReadFailed.
    return out.Found;
}

QString vb_SmsText(const TBatchSmsTemplate& t, const TBatchLine& line, const QString& voucherExpDate)
{
    // The template filler reads the shared sms variables, so they are cleared first and then set,
    // all before the first call of syssms_Fill_Template. A value set before the clearing would be
    // lost.
    syssms_Clear_SMS_Params();
    smsAmount = line.VoucherValue;
    smsDocNo = line.VoucherKey;
    smsTranDate = voucherExpDate;
    smsAccName = line.VouchName.trimmed().isEmpty() ? QStringLiteral("Customer") : line.VouchName;
    // Header, trailer and the line's own text are joined without a separator, so blanks between
    // them must be part of the texts. The line's text is added as it stands, without filling.
    QString message = syssms_Fill_Template(t.Header);
    if (!t.Trailer.trimmed().isEmpty())
        message += syssms_Fill_Template(t.Trailer);
    if (!line.SMSText.trimmed().isEmpty())
        message += line.SMSText;
    return message;
}

bool vb_SendLineSms(const TBatchSmsTemplate& t, int recID, const QString& voucherExpDate, QString& error,
                    QString* cellNo)
{
    error.clear();
    // Only what is stored: the line as the database holds it now.
    TBatchLine line;
    QString readError;
    if (!vb_LoadLine(recID, line, readError)) {
        error = "SQL Error on Table: POSVouchBulkDetl :-\r" + readError;
        return false;
    }
    // A line deleted meanwhile gives false with an empty error, which sets it apart from a failed
    // read or a failed send.
    if (!line.Found)
        return false;
    // Filled before sending, so the caller can name the number even when the send fails.
    if (cellNo)
        *cellNo = line.CellNo.trimmed();
    // The text is finished before the send variables are cleared and set, since both steps work on
    // shared variables.
    const QString message = vb_SmsText(t, line, voucherExpDate);
    ssms_Clear_Send_Params();
    smsCellNo = line.CellNo.trimmed();
    smsSendText = message;
    smsSecretText = true;   // the message carries the voucher's key
    const bool sent = ssms_SendSMS_HTTP();
    // Reset at once and on both outcomes; the flag is shared, and left on it would also cover
    // later messages that carry no key.
    smsSecretText = false;
    if (!sent) {
        error = smsSendError;
        return false;
    }
    // The stamp of this line at once, whatever the next send does.
    TSideBatch side;
    TUpdateSQL u(kDetl);
    u.Set(QStringLiteral("SMSDelivered"), vt_Text(sg_UserStamp(), 60));
    u.Where(QStringLiteral("RecID"), vt_Integer(recID));
    sg_AddSQL(u.Text(), QStringLiteral("NEW"));
    // The answer true means that the SMS went out, so a stamp that could not be written does not
    // turn it into false, which would invite a second sending.
    qData->qor_ExecSQL(1);
    return true;
}

// ====================================================================== CSV import

QString vb_CsvSizeRefusal(qint64 size)
{
    if (size <= kMaxCsvBytes)
        return {};
    // The size is rounded up: 1025 bytes shows as 2 KB, so a file just over the limit is not
    // reported with a figure inside it.
    return QStringLiteral("The CSV File is too large (%1 KB) : at most %2 KB can be Imported at once")
        .arg((size + 1023) / 1024)
        .arg(kMaxCsvBytes / 1024);
}

QString vb_DecodeCsv(const QByteArray& bytes)
{
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    // Stateless makes a sequence cut off at the end count as an error, instead of being held back
    // for a next piece that never comes.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(body);
    if (!utf8.hasError())
        return text;
    // Text in an ANSI code page is seldom valid UTF-8 once it has accented letters: a cp1252 "é"
    // is the single byte E9, and a comma after it breaks the UTF-8 rules. Plain ASCII passes
    // above, where both readings agree.
    return cp_Decode(body, xAnsiCodePage.trimmed().isEmpty() ? QStringLiteral("cp1252") : xAnsiCodePage);
}

QList<QStringList> vb_ParseCsv(const QString& text, QChar delimiter, QString* error)
{
    if (error)
        error->clear();
    // Goes through the text once, with quoted telling whether delimiters and line breaks count as
    // text. A blank line gives a record of one empty field, so positions in the result still
    // follow the records of the file.
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;        // inside a quoted field
    bool fieldStarted = false;  // the record has a field under way
    int line = 1, quoteLine = 0;
    const auto endField = [&] {
        record << field;
        field.clear();
    };
    const auto endRecord = [&] {
        endField();
        records << record;
        record.clear();
        fieldStarted = false;
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // Two quotes inside a quoted field stand for one, and the second is skipped: "a
                // ""b""" is read as a "b". A single quote ends the quoted part.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // Counts a CR LF pair once, at its line feed, so that the line named in the error
                // is right even after fields with line breaks.
                if (c == QLatin1Char('\n') || (c == QLatin1Char('\r') && (i + 1 >= text.size() ||
                                                                          text.at(i + 1) != QLatin1Char('\n'))))
                    ++line;
                field += c;
            }
            continue;
        }
        // A quote opens a quoted field only at the field's start; later on it is plain text, so 5"
        // stays 5".
        if (c == QLatin1Char('"') && field.isEmpty()) {
            quoted = true;
            quoteLine = line;
            fieldStarted = true;
        } else if (c == delimiter) {
            endField();
            fieldStarted = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // Takes CR LF as one line end; otherwise every line of a Windows file would be
            // followed by an empty record.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            ++line;
            endRecord();
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted) {
        // A quote never closed would swallow the rest of the file into one field.
        if (error)
            *error = QStringLiteral("Quote not Closed on Line %1 of the CSV File").arg(quoteLine);
        return {};
    }
    // Saves a last line without a line end. After a final line end all three tests are false, so
    // no empty record is added.
    if (fieldStarted || !field.isEmpty() || !record.isEmpty())
        endRecord();
    return records;
}

QString vb_ColumnRefusal(const QList<QStringList>& records, const TImportColumns& cols, bool skipFirst)
{
    qsizetype width = 0;
    // The widest record counts, because short records are normal and read as empty cells in
    // vb_PreviewRows. A skipped heading does not count, as it may be wider than the data.
    for (qsizetype i = skipFirst ? 1 : 0; i < records.size(); ++i)
        width = qMax(width, records.at(i).size());
    const struct {
        int no;
        const char* field;
    } chosen[] = {{cols.CellNo, "Cell No."}, {cols.Name, "Recepients Name"}, {cols.Amount, "Amount"},
                  {cols.Address, "Address"}};
    for (const auto& c : chosen)
        if (c.no > width)
            return QStringLiteral("The CSV File has no Column %1 for the %2 (it has %3)")
                .arg(c.no)
                .arg(QString::fromLatin1(c.field))
                .arg(width);
    return {};
}

QList<TImportRow> vb_PreviewRows(const QList<QStringList>& records, const TImportColumns& cols, bool skipFirst,
                                 double defaultValue, bool batchHasLines, int& errors, const TImportProgress& progress,
                                 const QSet<QString>& taken)
{
    errors = 0;
    QList<TImportRow> rows;
    // Columns are numbered from 1; one not chosen, or beyond the end of a short record, reads as
    // empty.
    const auto cell = [](const QStringList& r, int col) {
        return col > 0 && col <= r.size() ? r.at(col - 1) : QString();
    };
    const double maxAmount = vb_MaxVoucherAmount();
    // Starts with the cells already in use and grows by each accepted row, so of two rows with the
    // same cell the first accepted one wins.
    QSet<QString> seen = taken;
    const int first = skipFirst ? 1 : 0;
    const int total = int(records.size()) - first;
    for (int i = first; i < records.size(); ++i) {
        if (progress)
            progress(i - first, total);
        const QStringList& r = records.at(i);
        TImportRow row;
        // Brought into its stored form before any comparison, so numbers that differ only in
        // blanks at the edges count as the same.
        row.CellNo = storedCell(cell(r, cols.CellNo));
        row.Name = vb_CleanText(cell(r, cols.Name), kNameWidth);
        row.Address = vb_CleanText(cell(r, cols.Address), kAddrWidth);
        const QString amountText = cell(r, cols.Amount).trimmed();
        bool amountOk = false;
        if (amountText.isEmpty()) {
            // The header's value is a default only while the batch has no
            // lines; after that it holds the batch total.
            amountOk = !batchHasLines && defaultValue > 0;
            row.Amount = amountOk ? sg_RoundAway(2, defaultValue) : 0;
        } else {
            amountOk = vb_ParseAmount(amountText, row.Amount);
        }
        if (amountOk && vb_ExceedsMaxVoucher(row.Amount, maxAmount))
            amountOk = false;
        // An empty Status means accepted, and vb_PrepareImport and vb_ImportRows rely on that. The
        // cell's faults are named before the amount's.
        if (row.CellNo.isEmpty() || !sg_ValidCellNo(row.CellNo))
            row.Status = QStringLiteral("Cell.Error");
        else if (seen.contains(row.CellNo))
            row.Status = QStringLiteral("Cell.Duplicate");
        else if (!amountOk)
            row.Status = QStringLiteral("Amount.Error");
        // A refused row does not claim its cell: if the first row for a number has a bad amount
        // and the second a good one, the second is accepted.
        if (row.Status.isEmpty())
            seen.insert(row.CellNo);
        else
            ++errors;
        rows << row;
    }
    if (progress)
        progress(total, total);
    return rows;
}

bool vb_BatchCellNos(int batchNo, QSet<QString>& out, QString& error)
{
    out.clear();
    TQuery q(QStringLiteral("qryBatchCells"), &qData->Corvane);
    // Reads through the same statement as the check under the lock, so preview and save cannot
    // disagree about what counts as taken.
    q.SQL << cellsTakenSQL(batchNo);
    try {
        q.Open();
    } catch (const EQorError& e) {
        error = e.Message;
        return false;
    }
    for (q.First(); !q.Eof(); q.Next())
        out.insert(q.FieldByName("CellNo").AsString());
    return true;
}

TImportPrepared vb_PrepareImport(int batchNo, const TImportRequest& request, const QList<TImportRow>& earlier,
                                 const TImportProgress& progress)
{
    TImportPrepared out;
    const auto refuse = [&](const QString& text, const char* focus) {
        out.Refusal = text;
        out.Focus = QString::fromLatin1(focus);
        return out;
    };
    // The checks that need no file come first. Each refusal ends the work with no rows; only a
    // failed database read is shown here, and Shown tells the caller not to report it again.
    if (request.Columns.Selected() == 0)
        return refuse(QStringLiteral("Enter Column Selections"), "grdColumns");
    const QString fileName = request.FileName.trimmed();
    if (fileName.isEmpty())
        return refuse(QStringLiteral("Select the CSV File to be Imported"), "edFileName");
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return refuse("Cannot Open the CSV File : " + file.errorString(), "");
    // Tested before readAll, so an oversized file is never loaded into memory.
    const QString tooLarge = vb_CsvSizeRefusal(file.size());
    if (!tooLarge.isEmpty())
        return refuse(tooLarge, "");
    const QString text = vb_DecodeCsv(file.readAll());
    file.close();
    QString parseError;
    const QList<QStringList> records = vb_ParseCsv(text, request.Delimiter, &parseError);
    // Must come before the test for empty records, since a parse error also returns an empty list
    // and would otherwise end without a message.
    if (!parseError.isEmpty())
        return refuse(parseError, "");
    if (records.isEmpty() || records.first().isEmpty() || records.first().first().trimmed().isEmpty())
        return out;
    const QString noColumn = vb_ColumnRefusal(records, request.Columns, request.SkipFirst);
    if (!noColumn.isEmpty())
        return refuse(noColumn, "grdColumns");
    // A cell number serves one line of the batch: those on its lines and
    // those already accepted in the preview are taken.
    QSet<QString> taken;
    QString readError;
    if (!vb_BatchCellNos(batchNo, taken, readError)) {
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: POSVouchBulkDetl :-\r" + readError,
                     QStringLiteral("POS964"), QStringLiteral("Import"));
        out.Shown = true;
        return out;
    }
    // Rows of an earlier preview count only when accepted; a refused row must not block its number
    // for a corrected file.
    for (const TImportRow& r : earlier)
        if (r.Status.isEmpty())
            taken.insert(r.CellNo);
    out.Rows = vb_PreviewRows(records, request.Columns, request.SkipFirst, request.DefaultValue, request.BatchHasLines,
                              out.Errors, progress, taken);
    return out;
}

TImportResult vb_ImportRows(int batchNo, const QList<TImportRow>& rows, const QString& smsText, int* written,
                            const TImportProgress& progress)
{
    if (written)
        *written = 0;
    // Points into rows rather than copying, so rows must stay unchanged until the inserts are
    // built.
    QList<const TImportRow*> accepted;
    QSet<QString> cells;
    for (const TImportRow& r : rows)
        if (r.Status.isEmpty() && !r.CellNo.trimmed().isEmpty()) {
            accepted << &r;
            cells.insert(storedCell(r.CellNo));
        }
    if (accepted.isEmpty())
        return TImportResult::Nothing;
    // A set drops repeats, so fewer cells than rows means that two rows share a number. Tested
    // before numbers are drawn, so that none are used up for nothing.
    if (cells.size() != accepted.size())
        return TImportResult::Duplicate;
    const int total = int(accepted.size());
    if (progress)
        progress(0, total);
    // One block of numbers: drawn numbers are used up whether or not the
    // write succeeds, as everywhere else.
    QList<TBatchVoucherNo> numbers;
    if (!vb_DrawVoucherNos(total, numbers))
        return TImportResult::NoNumber;
    QStringList inserts;
    inserts.reserve(total);
    for (int i = 0; i < total; ++i) {
        const TImportRow& r = *accepted.at(i);
        // Row i gets number i of the block; vb_DrawVoucherNos delivers exactly as many numbers as
        // were asked for. SMSDelivered stays empty until the line's message is sent.
        inserts << lineInsert(batchNo, numbers.at(i), r.Amount, r.Name, r.CellNo, r.Address, QString(), smsText);
        if (progress && (i + 1) % 500 == 0)
            progress(i + 1, total);
    }
    // All rows go into one unit of work, so one cell taken since the preview refuses the whole
    // import, and written is either 0 or the full total.
    const TNewLines w = writeNewLines(batchNo, cells, inserts);
    if (progress)
        progress(total, total);
    if (w != TNewLines::Written)
        return w == TNewLines::Taken ? TImportResult::Duplicate : TImportResult::Failed;
    if (written)
        *written = total;
    return TImportResult::Imported;
}
