#pragma once
// Customer document batches for the outside accounting package: a batch is
// the branch's cash and account sales and returns of a date range, written
// as one text file into the export folder (POS parameter 19) and recorded
// as a row of POSSalesBatch. No widgets: the export screens ask here.
//
// The file is written under a temporary name; only when every line was
// written and the batch row stored is it renamed to its own name, so that a
// failed generation leaves neither a partial file nor a row without a file.
// Text values are quoted with inner double quotes doubled, and the file is
// in the workstation's code page ([System] AnsiCodePage).
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QSaveFile;

// The document types of a batch: sales and returns.
bool sb_IsSale(const QString& txTp);     // POSCSH, POSASL
bool sb_IsReturn(const QString& txTp);   // POSCSR, POSART

// The accounting package's period of a "yyyy/mm/dd" date: March is 1,
// February 12, as the importer expects.
int GetPeriodNo(const QString& date);
// "yyyy/mm/dd" as "dd/mm/yyyy".
QString FormatDocDate(const QString& date);
// A value between double quotes, inner double quotes doubled.
QString sb_Quoted(const QString& value);

// The export folder of parameter 19's value: trimmed, "\" read as "/",
// ending in "/". Empty when the parameter is blank.
QString sb_ExportFolder(const QString& param19);
// The batch file's full name: the folder, "Pastel-", the batch date as
// yyyymmdd, "-", the seconds since midnight, ".txt".
QString sb_FileName(const QString& param19, const QString& batchDate, int secondsOfDay);
// Whether a file lies in the export folder itself (links resolved).
bool sb_InExportFolder(const QString& fileName, const QString& folder);

// The checks of a new range, in order: both dates given, From not after
// To, and no recorded batch of the session's company and branch whose range
// meets the new one. Answers the refusal text, empty when the range may be
// exported; focusFrom tells whether the focus goes back to From Date. A
// failed read raises EQorError with the server's text.
QString sb_CheckRange(const QString& from, const QString& to, bool* focusFrom = nullptr);

// One document's header row and its lines, as read.
struct TSalesBatchHeader {
    QString TxTp, DocNo, Account, TranDate, BaseRef, Reference, Details, Address[4], Telephone, Fax, Contact,
        DeliveryMethod, DeliveryDate;
    QString TotalDiscount, TermDays;   // general number form, empty for NULL
    double Discount = 0, TotalExcl = 0;
    int AP = 0;
};
struct TBatchDetail {
    QString CostExcl, Quantity, PriceExcl, PriceIncl, Units;   // general number form, empty for NULL
    double Cost = 0, Qty = 0, Excl = 0, Incl = 0;
    QString StockCode, Description1;
};

// The file's lines (without their line ends).
QString sb_HeaderLine(const TSalesBatchHeader& h);
QString sb_DetailLine(const TBatchDetail& d);

// A row of the lines grid: 29 cells (fewer read from a file), and whether
// it is a header row.
struct TBatchRow {
    QStringList Cells;
    bool Header = false;
};
TBatchRow sb_HeaderRow(const TSalesBatchHeader& h);
TBatchRow sb_DetailRow(const TBatchDetail& d);

// The outcome of the export step: the counts and totals, the grid rows and
// the written file, still under its temporary name. Dropping the outcome
// without sb_SaveBatch removes the temporary file.
struct TBatchOutcome {
    bool Ok = false;
    bool NoDocuments = false;   // nothing in the range: no file, no row, no message
    int SalesDocs = 0, ReturnsDocs = 0;
    double SalesTotal = 0, ReturnsTotal = 0;
    QList<TBatchRow> Rows;
    QString From, To, FileName;
    std::shared_ptr<QSaveFile> File;
};

// Progress of a generation: document n of count.
using TBatchProgress = std::function<void(int n, int count)>;

// Reads the session branch's documents of the range and writes the batch
// file under a temporary name. Failures are shown (read failures on the
// error screen, a file that cannot be written with the system's reason) and
// leave no file.
TBatchOutcome sb_ProcessSales(const QString& from, const QString& to, const QString& fileName,
                              const TBatchProgress& progress = {});
// Stores the batch row of a successful export step and then puts the file
// in place under its own name. A failed row (reported by the data module)
// removes the temporary file; a file that cannot be put in place takes its
// row back. False on any failure.
bool sb_SaveBatch(const QString& batchDate, TBatchOutcome& out);

// The statement of a batch row.
QString sb_BatchRowSQL(const QString& batchDate, const QString& from, const QString& to, const TBatchOutcome& out,
                       const QString& fileName);

// A line of a batch file split into its values: commas separate them, a
// value in double quotes keeps its blanks and commas and a doubled quote
// stands for one; outside quotes a blank also separates values.
QStringList sb_SplitLine(const QString& line);
// The rows of a batch file; false with the system's reason when it cannot
// be read.
bool sb_LoadBatchFile(const QString& fileName, QList<TBatchRow>& rows, QString* error);

// Deletes a batch row of the session's company and branch and, when that
// succeeded, its file, but only when the file lies in the export folder.
struct TBatchDelete {
    bool Deleted = false;    // the row is gone
    bool FileKept = false;   // the file was left where it is, outside the folder
};
TBatchDelete sb_DeleteBatch(int recID, const QString& fileName, const QString& exportFolder);
