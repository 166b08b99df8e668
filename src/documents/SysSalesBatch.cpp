/*
 * Extracts the sales and returns of a date range to a comma-separated text file, records the
 * extract as a POSSalesBatch row, and can load such a file again or delete a batch.
 * sb_ProcessSales gathers documents and lines, writes them to a pending QSaveFile and returns
 * totals, rows and that open file in a TBatchOutcome; sb_SaveBatch must then receive the same
 * outcome to store the row and commit the file. Headers and details are built in two forms, a text
 * line for the file and a row of cells. Dates are "yyyy/mm/dd" text, sliced and compared by
 * position.
 */
#include "SysSalesBatch.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysCodePage.h"
#include "SysFuncGlobal.h"
#include "SysMoney.h"
#include "SysSQLBuild.h"
#include "SysSession.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

using namespace qor;

namespace {

const QString kScreen = QStringLiteral("POS330A");
const QString kBlanks30 = QString(30, QLatin1Char(' '));
// Must agree with sb_IsSale and sb_IsReturn: a type added only here would be written to the file
// but counted in neither total.
const QString kTypes = QStringLiteral("('POSCSH', 'POSASL', 'POSCSR', 'POSART')");

// A number column in the general form: at most 15 significant digits, "."
// as separator, no trailing zeros; empty for NULL.
QString general(const TField& f) { return f.IsNull() ? QString() : vt_AmountText(f.AsFloat()); }
// Null gives an empty text and not "0", so the file shows an empty field for a missing value.
QString integer(const TField& f) { return f.IsNull() ? QString() : QString::number(f.AsLargeInt()); }

// Joins the four fields that tie a detail line to its header. The separator character keeps "AB" +
// "C" apart from "A" + "BC", which would otherwise give the same key.
QString docKey(const QString& txTp, const QString& docNo, const QString& account, const QString& tranDate)
{
    return txTp + QChar(1) + docNo + QChar(1) + account + QChar(1) + tranDate;
}

void showReadError(const QString& table, const QString& routine, const EQorError& e)
{
    sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: " + table + " :-\r" + e.Message, kScreen, routine);
}

QString stamp(const QString& date) { return date.trimmed(); }

} // namespace

bool sb_IsSale(const QString& txTp)
{
    const QString t = txTp.trimmed().toUpper();
    return t == QLatin1String("POSCSH") || t == QLatin1String("POSASL");
}

bool sb_IsReturn(const QString& txTp)
{
    const QString t = txTp.trimmed().toUpper();
    return t == QLatin1String("POSCSR") || t == QLatin1String("POSART");
}

// Periods run from March as 1 to February as 12: "2024/03/15" gives 3 - 2 = 1 and "2024/01/31"
// gives 1 + 10 = 11. A text without a readable month counts as month 0 and gives 10, the same as
// December.
int GetPeriodNo(const QString& date)
{
    const int month = date.mid(5, 2).toInt();
    return month > 2 ? month - 2 : month + 10;
}

// Turns "2024/03/15" into "15/03/2024" by cutting at fixed positions; the shape of the text is not
// checked.
QString FormatDocDate(const QString& date) { return date.right(2) + "/" + date.mid(5, 2) + "/" + date.left(4); }

// Inner quotes are doubled so that they do not end the value: 5" pipe is written as "5"" pipe".
// sb_SplitLine turns the pair back into one.
QString sb_Quoted(const QString& value)
{
    QString v = value;
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

// Answers the folder with forward slashes and one at the end, so "C:\Out" becomes "C:/Out/". A
// blank setting stays blank, because adding the slash would turn it into the root folder.
QString sb_ExportFolder(const QString& param19)
{
    QString folder = param19.trimmed();
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (folder.isEmpty())
        return folder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString sb_FileName(const QString& param19, const QString& batchDate, int secondsOfDay)
{
    // The slashes must leave the date, or they would be read as folders: "2024/03/15" at 36000
    // seconds makes a name ending in "-20240315-36000.txt".
    QString ymd = batchDate;
    ymd.remove(QLatin1Char('/'));
    return sb_ExportFolder(param19) + "Pastel-" + ymd + "-" + QString::number(secondsOfDay) + ".txt";
}

bool sb_InExportFolder(const QString& fileName, const QString& folder)
{
    if (folder.trimmed().isEmpty() || fileName.trimmed().isEmpty())
        return false;
    const QFileInfo file(fileName);
    if (file.isDir())
        return false;
    // Both folders are compared in canonical form, with links and ".." resolved, so a file in a
    // subfolder does not pass. The canonical path of a folder that does not exist is empty, hence
    // the test on dir: two missing folders would otherwise compare equal.
    const QString dir = QFileInfo(file.absolutePath()).canonicalFilePath();
    const QString own = QFileInfo(folder).canonicalFilePath();
    return !dir.isEmpty() && dir == own;
}

// Answers an empty text when the range can be used, otherwise the message to show. focusFrom stays
// true for bad or reversed dates and turns false before the slot check. A failure of the read is
// not caught here, so the caller has to handle it.
QString sb_CheckRange(const QString& from, const QString& to, bool* focusFrom)
{
    if (focusFrom)
        *focusFrom = true;
    const QString f = from.trimmed(), t = to.trimmed();
    const auto isDate = [](const QString& d) { return QDate::fromString(d, QStringLiteral("yyyy/MM/dd")).isValid(); };
    if (f.isEmpty() || t.isEmpty() || !isDate(f) || !isDate(t))
        return QStringLiteral("Please Enter Extract Dates");
    // Both texts have passed the yyyy/MM/dd test, so text order is date order. Equal dates pass as
    // a range of one day.
    if (f > t)
        return QStringLiteral("From/To Date Range Invalid");
    if (focusFrom)
        *focusFrom = false;
    // Two ranges meet when each starts on or before the other's end.
    TQuery q(QStringLiteral("qrySlots"), &qData->Corvane);
    // A shared end day counts as a clash: against a stored 2024/03/01-2024/03/10, the range
    // 2024/03/10-2024/03/20 matches, since 03/01 <= 03/20 and 03/10 >= 03/10.
    q.SQL << QStringLiteral("SELECT BatchDate, FromDate, ToDate FROM POSSalesBatch WHERE CO = $1 AND Branch = $2 "
                            "AND FromDate <= $4 AND ToDate >= $3 ORDER BY FromDate, RecID LIMIT 1");
    q.Params = {xCO, xBranch, f, t};
    q.Open();
    if (q.Eof())
        return {};
    return "Date within an already used slot : " + q.FieldByName("BatchDate").AsString() + " [" +
           q.FieldByName("FromDate").AsString() + "-" + q.FieldByName("ToDate").AsString() + "]";
}

// Position gives the 29 fields their meaning, so none may be dropped or moved. Texts are quoted
// and numbers are not; a null discount or term comes out as nothing between two commas. The period
// is worked out from the month of TranDate, not taken from h.AP.
QString sb_HeaderLine(const TSalesBatchHeader& h)
{
    const QString date = FormatDocDate(h.TranDate);
    const QStringList v = {sb_Quoted("Header"),
                           sb_Quoted(h.DocNo),
                           sb_Quoted(" "),
                           sb_Quoted("Y"),
                           sb_Quoted(h.Account),
                           QString::number(GetPeriodNo(h.TranDate)),
                           sb_Quoted(date),
                           sb_Quoted(h.BaseRef),
                           sb_Quoted("N"),
                           h.TotalDiscount,
                           sb_Quoted(h.Reference),
                           sb_Quoted(h.Details),
                           sb_Quoted(kBlanks30),
                           sb_Quoted(h.Address[0]),
                           sb_Quoted(h.Address[1]),
                           sb_Quoted(h.Address[2]),
                           sb_Quoted(h.Address[3]),
                           sb_Quoted(kBlanks30),
                           sb_Quoted("999  "),
                           h.TermDays,
                           sb_Quoted(date),
                           sb_Quoted(h.Telephone),
                           sb_Quoted(h.Fax),
                           sb_Quoted(h.Contact),
                           QStringLiteral("1"),
                           sb_Quoted(h.DeliveryMethod),
                           sb_Quoted(" "),
                           QString(),
                           sb_Quoted(" ")};
    return v.join(QLatin1Char(','));
}

// Writes 14 fields in fixed order. The amounts are unquoted and rely on "." as separator, since a
// decimal comma would split one value into two fields.
QString sb_DetailLine(const TBatchDetail& d)
{
    const QStringList v = {sb_Quoted("Detail"), d.CostExcl,   d.Quantity,     d.PriceExcl,
                           d.PriceIncl,         sb_Quoted(d.Units), "1",      "3",
                           "0",                 sb_Quoted(d.StockCode), sb_Quoted(d.Description1), "4",
                           sb_Quoted("     "), sb_Quoted("001")};
    return v.join(QLatin1Char(','));
}

// Same 29 positions as sb_HeaderLine, but not the same contents: the document number is cut to its
// last 8 characters, the date stays as stored, the period is the stored AP, and the delivery date
// takes a place that is blank in the file. A row built here can therefore differ from one loaded
// from the file.
TBatchRow sb_HeaderRow(const TSalesBatchHeader& h)
{
    TBatchRow r;
    r.Header = true;
    r.Cells = QStringList{"Header",
                          h.DocNo.right(8),
                          " ",
                          "Y",
                          h.Account.trimmed(),
                          QString::number(h.AP),
                          h.TranDate,
                          h.BaseRef,
                          "N",
                          sg_FormatAmount(h.Discount, 2),
                          h.Reference,
                          h.Details,
                          kBlanks30,
                          h.Address[0],
                          h.Address[1],
                          h.Address[2],
                          h.Address[3],
                          kBlanks30,
                          "999  ",
                          h.TermDays,
                          h.TranDate,
                          h.Telephone,
                          h.Fax,
                          h.Contact,
                          sg_FormatAmount(1, 2),
                          h.DeliveryMethod,
                          h.DeliveryDate,
                          "N",
                          " "};
    return r;
}

TBatchRow sb_DetailRow(const TBatchDetail& d)
{
    TBatchRow r;
    r.Cells = QStringList{"Detail",
                          sg_FormatAmount(d.Cost, 2),
                          sg_FormatAmount(d.Qty, 2),
                          sg_FormatAmount(d.Excl, 2),
                          sg_FormatAmount(d.Incl, 2),
                          d.Units,
                          "1",
                          "3",
                          "0",
                          d.StockCode,
                          d.Description1,
                          "4",
                          "     ",
                          "001"};
    // The 14 detail values are padded with blank cells to the 29 of a header row, so rows built
    // here all have the same width.
    while (r.Cells.size() < 29)
        r.Cells << QString();
    return r;
}

// Only builds the text. sb_SaveBatch passes the range and file name kept in the outcome, which
// ties the row to what was really extracted.
QString sb_BatchRowSQL(const QString& batchDate, const QString& from, const QString& to, const TBatchOutcome& out,
                       const QString& fileName)
{
    TInsertSQL s(QStringLiteral("POSSalesBatch"));
    s.Add("CO", vt_Text(xCO));
    s.Add("Branch", vt_Text(xBranch));
    s.Add("BatchDate", vt_Text(batchDate));
    s.Add("FromDate", vt_Text(from));
    s.Add("ToDate", vt_Text(to));
    s.Add("SalesDocs", vt_Integer(out.SalesDocs));
    s.Add("SalesTotal", vt_Amount(out.SalesTotal));
    s.Add("ReturnsDocs", vt_Integer(out.ReturnsDocs));
    s.Add("ReturnsTotal", vt_Amount(out.ReturnsTotal));
    s.Add("FileName", vt_Text(fileName));
    s.Add("DTODate", vt_Text(sg_GetDate(0)));
    s.Add("DTOTime", vt_Text(sg_GetTime()));
    s.Add("DTOUser", vt_Text(xUserCode));
    s.Add("DTOMacID", vt_Text(xComputerName.left(20)));
    return s.Text();
}

// Ok is set only after the last line has been written. An empty range is told apart from a failure
// by NoDocuments, while failures have already been shown to the user when this returns. Nothing is
// stored or visible under the final file name yet.
TBatchOutcome sb_ProcessSales(const QString& from, const QString& to, const QString& fileName,
                              const TBatchProgress& progress)
{
    TBatchOutcome out;
    const QString f = stamp(from), t = stamp(to);

    // ---- the documents and all their lines, read before anything is written
    QList<TSalesBatchHeader> docs;
    {
        TQuery q(QStringLiteral("qryDocs"), &qData->Corvane);
        q.SQL << "SELECT * FROM DOCHeader WHERE CO = $1 AND SourceBranch = $2 AND TranDate >= $3 AND "
                 "TranDate <= $4 AND TxTp IN " +
                     kTypes + " ORDER BY TranDate, DocNo";
        q.Params = {xCO, xBranch, f, t};
        try {
            q.Open();
            for (; !q.Eof(); q.Next()) {
                TSalesBatchHeader h;
                h.TxTp = q.FieldByName("TxTp").AsString();
                h.DocNo = q.FieldByName("DocNo").AsString();
                h.Account = q.FieldByName("Account").AsString();
                h.TranDate = q.FieldByName("TranDate").AsString();
                h.BaseRef = q.FieldByName("BaseRef").AsString();
                h.Reference = q.FieldByName("Reference").AsString();
                h.Details = q.FieldByName("Details").AsString();
                for (int i = 0; i < 4; ++i)
                    h.Address[i] = q.FieldByName("Address" + QString::number(i + 1)).AsString();
                h.Telephone = q.FieldByName("Telephone").AsString();
                h.Fax = q.FieldByName("Fax").AsString();
                h.Contact = q.FieldByName("Contact").AsString();
                h.DeliveryMethod = q.FieldByName("DeliveryMethod").AsString();
                h.DeliveryDate = q.FieldByName("DeliveryDate").AsString();
                // The discount is kept twice: as text for the file, where null must give an empty
                // field, and as a number for the formatted cell.
                h.TotalDiscount = general(q.FieldByName("TotalDiscount"));
                h.TermDays = integer(q.FieldByName("TermDays"));
                h.Discount = q.FieldByName("TotalDiscount").AsFloat();
                h.TotalExcl = q.FieldByName("TotalExcl").AsFloat();
                h.AP = q.FieldByName("AP").AsInteger();
                docs << h;
            }
        } catch (const EQorError& e) {
            showReadError(QStringLiteral("DocHeader"), QStringLiteral("ProcessSales"), e);
            return out;
        }
    }
    // Leaves before a file is created, so an empty range puts nothing on disk.
    if (docs.isEmpty()) {
        out.NoDocuments = true;
        return out;
    }
    QHash<QString, QList<TBatchDetail>> lines;
    {
        // One read with the same company, branch, date and type conditions as the headers brings
        // the lines of all documents, grouped by docKey. LineNo and RecID in the ORDER BY keep the
        // lines of a document in sequence, as they are appended in reading order.
        TQuery q(QStringLiteral("qryLines"), &qData->Corvane);
        q.SQL << "SELECT TxTp, DocNo, Account, TranDate, CostExcl, Quantity, PriceExcl, PriceIncl, Units, StockCode, "
                 "Description1 FROM DOCDetails WHERE CO = $1 AND SourceBranch = $2 AND TranDate >= $3 AND "
                 "TranDate <= $4 AND TxTp IN " +
                     kTypes + " ORDER BY TxTp, DocNo, LineNo, RecID";
        q.Params = {xCO, xBranch, f, t};
        try {
            q.Open();
            for (; !q.Eof(); q.Next()) {
                TBatchDetail d;
                d.CostExcl = general(q.FieldByName("CostExcl"));
                d.Quantity = general(q.FieldByName("Quantity"));
                d.PriceExcl = general(q.FieldByName("PriceExcl"));
                d.PriceIncl = general(q.FieldByName("PriceIncl"));
                d.Units = integer(q.FieldByName("Units"));
                d.Cost = q.FieldByName("CostExcl").AsFloat();
                d.Qty = q.FieldByName("Quantity").AsFloat();
                d.Excl = q.FieldByName("PriceExcl").AsFloat();
                d.Incl = q.FieldByName("PriceIncl").AsFloat();
                d.StockCode = q.FieldByName("StockCode").AsString();
                d.Description1 = q.FieldByName("Description1").AsString();
                lines[docKey(q.FieldByName("TxTp").AsString(), q.FieldByName("DocNo").AsString(),
                             q.FieldByName("Account").AsString(), q.FieldByName("TranDate").AsString())]
                    << d;
            }
        } catch (const EQorError& e) {
            showReadError(QStringLiteral("DocDetails"), QStringLiteral("ProccessDetails"), e);
            return out;
        }
    }

    // ---- the file, under a temporary name until the row is stored
    auto file = std::make_shared<QSaveFile>(fileName);
    // Resets the whole outcome, so totals and rows gathered before the failure are not handed back
    // as if they belonged to a file.
    const auto cannotWrite = [&](const QString& reason) {
        sg_ShowError(QStringLiteral("999999"), "Error writing file " + fileName + " :-\r" + reason, kScreen,
                     QStringLiteral("ProcessSales"));
        out = TBatchOutcome{};
    };
    if (!file->open(QIODevice::WriteOnly)) {
        cannotWrite(file->errorString());
        return out;
    }
    // QSaveFile answers -1 for a failed write. Data may still sit in its buffer after a good
    // answer, so an error can also surface as late as the commit in sb_SaveBatch.
    const auto write = [&](const QString& line) { return file->write(cp_Encode(line + "\r\n")) >= 0; };
    for (int n = 0; n < docs.size(); ++n) {
        const TSalesBatchHeader& h = docs[n];
        if (progress)
            progress(n + 1, int(docs.size()));
        if (sb_IsSale(h.TxTp)) {
            // Rounding after each document keeps binary fractions from piling up over a long run.
            // Returns have their own total and are not taken off the sales.
            out.SalesTotal = sg_RoundTo(2, out.SalesTotal + h.TotalExcl);
            ++out.SalesDocs;
        } else if (sb_IsReturn(h.TxTp)) {
            out.ReturnsTotal = sg_RoundTo(2, out.ReturnsTotal + h.TotalExcl);
            ++out.ReturnsDocs;
        }
        out.Rows << sb_HeaderRow(h);
        bool ok = write(sb_HeaderLine(h));
        // A document without lines gets an empty list here and yields its header alone.
        for (const TBatchDetail& d : lines.value(docKey(h.TxTp, h.DocNo, h.Account, h.TranDate))) {
            out.Rows << sb_DetailRow(d);
            // Once a write has failed, the && skips the remaining ones for this document.
            ok = ok && write(sb_DetailLine(d));
        }
        if (!ok) {
            // Fetched before cancelWriting, which sets an error text of its own.
            const QString reason = file->errorString();
            file->cancelWriting();
            cannotWrite(reason);
            return out;
        }
    }
    out.From = f;
    out.To = t;
    out.FileName = fileName;
    // The outcome now holds the open file: dropping it without sb_SaveBatch discards the temporary
    // file and leaves no export behind.
    out.File = file;
    out.Ok = true;
    return out;
}

// Stores the row first and commits the file second, because a failed insert can still cancel the
// file and a failed commit can be answered by deleting the row. Each outcome can be saved once:
// File is moved out, so a second call answers false.
bool sb_SaveBatch(const QString& batchDate, TBatchOutcome& out)
{
    if (!out.Ok || !out.File)
        return false;
    // Whatever happens below, the outcome no longer holds a pending file:
    // on a failure the temporary file goes when the last reference does.
    const std::shared_ptr<QSaveFile> file = std::move(out.File);
    sg_AddSQL(sb_BatchRowSQL(batchDate, out.From, out.To, out, out.FileName), QStringLiteral("NEW"));
    if (!qData->qor_ExecSQL(1)) {
        file->cancelWriting();
        return false;
    }
    // The commit renames the temporary file to its final name; until then a file already under
    // that name is untouched.
    if (!file->commit()) {
        // The new row's RecID is not known here, so the delete below finds the row by company,
        // branch, file name and range.
        const QString reason = file->errorString();
        // The row must not name a file that is not there.
        sg_AddSQL("DELETE FROM POSSalesBatch WHERE CO = " + sql_Quote(xCO) + " AND Branch = " + sql_Quote(xBranch) +
                      " AND FileName = " + sql_Quote(out.FileName) + " AND FromDate = " + sql_Quote(out.From) +
                      " AND ToDate = " + sql_Quote(out.To),
                  QStringLiteral("NEW"));
        qData->qor_ExecSQL(1);
        sg_ShowError(QStringLiteral("999999"), "Error writing file " + out.FileName + " :-\r" + reason, kScreen,
                     QStringLiteral("SaveBatch"));
        return false;
    }
    return true;
}

// Reverses the quoting of sb_Quoted. A quoted value keeps its spaces and commas, an unquoted one
// ends at a blank or comma, and blanks around values are skipped. For example "a ""b""",,5 gives
// three values: a "b", an empty one, and 5.
QStringList sb_SplitLine(const QString& line)
{
    QStringList values;
    const int n = int(line.size());
    const auto blank = [&](int i) { return i < n && line[i] <= QLatin1Char(' '); };
    int i = 0;
    while (blank(i))
        ++i;
    while (i < n) {
        QString v;
        if (line[i] == QLatin1Char('"')) {
            for (++i; i < n; ++i) {
                if (line[i] == QLatin1Char('"')) {
                    // Two quotes in a row stand for one inside the value; a single quote closes
                    // it. A line that ends before the closing quote gives what was read so far.
                    if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                        v += QLatin1Char('"');
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                v += line[i];
            }
        } else {
            while (i < n && line[i] > QLatin1Char(' ') && line[i] != QLatin1Char(','))
                v += line[i++];
        }
        values << v;
        while (blank(i))
            ++i;
        if (i < n && line[i] == QLatin1Char(',')) {
            // A comma as the last character means one more empty value: "a," gives a and an empty
            // text. The outer loop ends at that point and would not add it.
            if (i + 1 == n)
                values << QString();
            ++i;
            while (blank(i))
                ++i;
        }
    }
    return values;
}

// Rows are emptied before the file is opened, so after a failure the caller holds no rows of an
// earlier batch.
bool sb_LoadBatchFile(const QString& fileName, QList<TBatchRow>& rows, QString* error)
{
    rows.clear();
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QString text = cp_Decode(file.readAll(), xAnsiCodePage);
    for (QString line : text.split(QLatin1Char('\n'))) {
        // Lines were written with CR LF, so splitting at LF leaves the CR behind. The piece after
        // the last line end is empty and is skipped below.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        TBatchRow r;
        r.Cells = sb_SplitLine(line);
        // The first cell tells headers from details. Detail rows keep the number of cells on their
        // line and are not padded as in sb_DetailRow.
        r.Header = !r.Cells.isEmpty() && r.Cells.first() == QLatin1String("Header");
        rows << r;
    }
    return true;
}

// Deletes the row first: if that fails, Deleted stays false and the file is left alone. A blank
// file name or a file already gone still counts as a complete delete.
TBatchDelete sb_DeleteBatch(int recID, const QString& fileName, const QString& exportFolder)
{
    TBatchDelete d;
    // Company and branch stand beside RecID so that a record number from another branch matches
    // nothing.
    sg_AddSQL("DELETE FROM POSSalesBatch WHERE CO = " + sql_Quote(xCO) + " AND Branch = " + sql_Quote(xBranch) +
                  " AND RecID = " + vt_Integer(recID),
              QStringLiteral("NEW"));
    if (!qData->qor_ExecSQL(1))
        return d;
    d.Deleted = true;
    if (fileName.trimmed().isEmpty() || !QFileInfo::exists(fileName))
        return d;
    // Only a file lying directly in the export folder is removed. One found elsewhere, or with no
    // export folder set, stays on disk, and FileKept tells the caller so.
    if (!sb_InExportFolder(fileName, exportFolder)) {
        d.FileKept = true;
        return d;
    }
    QFile::remove(fileName);
    return d;
}
