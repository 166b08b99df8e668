#pragma once
// SMS voucher batches: the batch header (POSVouchBulkHdr) and its lines
// (POSVouchBulkDetl), the 13-digit voucher number and key of a line, the
// checks and writes of the header and line editors, the line count and
// total kept in the header, the voucher SMS of a line sent again after
// authorisation, and the CSV import of recipients. No widget header; the
// screens POS960 to POS964 read their fields into these structs and show
// the answers.
#include <QByteArray>
#include <QChar>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

// ---------------------------------------------------------------- voucher number and key

struct TBatchVoucherNo {
    QString No;    // 13 digits: the number padded with "5" to 12, then its EAN-13 check digit
    QString Key;   // the same digits as 4-5-4 joined by "-"
};
// The number and key of a line for a "POSVNO" number n (1 to 10 digits).
// False for "0", a blank text or anything that is not such a number.
bool vb_VoucherNoOf(const QString& n, TBatchVoucherNo& out);
// Draws count (from 1) "POSVNO" numbers of the log-in company and branch as
// one block in one statement: first is the first of them. False when the
// sequence is not defined or gives "0", and when the draw failed (shown on
// the error screen); numbers a failed draw may have used are a gap.
bool vb_DrawVoucherBlock(int count, qint64& first);
// Draws the next "POSVNO" number and makes the line's number and key of it;
// false as vb_DrawVoucherBlock.
bool vb_DrawVoucherNo(TBatchVoucherNo& out);
// Draws a block of count numbers and makes the lines' numbers and keys of
// them, in order; false as vb_DrawVoucherBlock.
bool vb_DrawVoucherNos(int count, QList<TBatchVoucherNo>& out);

// ---------------------------------------------------------------- amounts and texts

// A typed or imported amount: a plain positive number (digits with at most
// one "."), rounded to cents as an amount box rounds. False for a blank
// text, 0, a negative, and texts that are no number ("R50", "1.2.3").
bool vb_ParseAmount(const QString& text, double& amount);
// A text for a column: control characters dropped, cut to width.
QString vb_CleanText(const QString& text, int width);

// The largest value of one voucher, POS parameter 18; 0 (no maximum) when
// the parameter is blank or no number.
double vb_MaxVoucherAmount();
// Whether amount is above the maximum max (as vb_MaxVoucherAmount answers
// it; 0 for none), amounts equal to the cent counting as equal.
bool vb_ExceedsMaxVoucher(double amount, double max);

// ---------------------------------------------------------------- batch header

struct TVoucherBatchHeader {
    bool Found = false;
    int RecID = 0;
    int BatchNo = 0;
    int VoucherCount = 0;
    double VoucherValue = 0;
    QString Account, Name, TranDate, VoucherType, VoucherExpDate, Description, Reference, SMSVouchers,
        PrintVouchers, Status, SMSAddText, DTODate, DTOTime, DTOUser, DTOMacID;
};
// The header of a RecID, or of a batch number of the log-in company and
// branch. False with the server's text when the read failed; a missing row
// answers true with Found false.
bool vb_LoadHeader(int recID, TVoucherBatchHeader& out, QString& error);
bool vb_LoadHeaderByNo(int batchNo, TVoucherBatchHeader& out, QString& error);
// The batch list's read (log-in company and branch, newest batch first),
// with the labels "StatusLabel" and "TypeLabel".
QString vb_ListSQL();
QString vb_StatusLabel(const QString& status);      // "OPEN", "Authorised" or as stored
QString vb_TypeLabel(const QString& voucherType);   // "GIFT", "CHARITY", ... or as stored
// How many lines a batch has; -1 when the read failed (error filled).
int vb_LineCount(int batchNo, QString& error);

struct TBatchHeaderInput {
    QString VoucherType, Description, Account, Name, DateCreated, Reference, SMSAddText;
    QString CountText, ValueText;
    bool SMS = true;   // "SMS Vouchers", else "Print Vouchers"
};
struct TBatchRefusal {
    QString text, kind;   // empty text: the save may go on
    QString focus;        // the widget's object name
};
// The checks of a header save (mode 3 checks nothing) and, when they pass,
// the expiry date: "Date Created" plus CO parameter 14 (15 for type "T")
// days, or the type's UserFld1 days when set. A days value that is blank or
// no whole number refuses the save, naming where it comes from.
TBatchRefusal vb_ValidateHeader(int mode, const TBatchHeaderInput& in, QString& expiry);

enum class TBatchSave { Saved, NoNumber, CellTaken, Failed };
// Mode 1 a new open batch under a "POSVBN" number (NoNumber when the
// sequence gives "0"; nothing written); mode 2 an update of the edited
// fields, where count and value change only while the batch has no lines;
// mode 3 the header and every line of its batch number in one batch.
// Failed when the data module refused the batch (it has reported it).
TBatchSave vb_SaveHeader(int mode, int recID, int batchNo, const TBatchHeaderInput& in, const QString& expiry,
                         int* newBatchNo = nullptr);

// Writes the line count and total into the header as a batch run at once.
// False when the read or the write failed (the read's error in error).
bool vb_UpdateVoucherCount(int batchNo, QString& error);

// ---------------------------------------------------------------- batch lines

struct TBatchLine {
    bool Found = false;
    int RecID = 0;
    int BatchNo = 0;
    double VoucherValue = 0;
    QString VoucherNo, VoucherKey, Status, VouchName, CellNo, VouchAddr, SMSDelivered, SMSText;
};
bool vb_LoadLine(int recID, TBatchLine& out, QString& error);
// The lines of a batch of the log-in company and branch by voucher number.
QString vb_LinesSQL();

struct TBatchLineInput {
    QString ValueText, Name, CellNo, Address, SMSDelivered, SMSText;
};
// The checks of a line save (mode 3 checks nothing): a positive amount not
// above the maximum voucher value, a cell number of the right form and, for
// a new line, one not yet on the batch (an early message: the save checks
// it again under the batch's lock).
TBatchRefusal vb_ValidateLine(int mode, int batchNo, const TBatchLineInput& in);

// Mode 1 a new line with a drawn number (NoNumber when it is "0"), written
// under the batch header's row lock only while its cell number is on no
// line of the batch (CellTaken, nothing written, the number a gap); mode 2
// the edited fields (number, key, status and stamp stay); mode 3 the line.
TBatchSave vb_SaveLine(int mode, int batchNo, int recID, const TBatchLineInput& in);

// ---------------------------------------------------------------- voucher SMS

struct TBatchSmsTemplate {
    bool Found = false;
    bool ReadFailed = false;   // the read failed: not found, for want of an answer
    QString Header, Trailer;
};
// The "POSVNO" / "C" message of the log-in branch. False when the read
// failed (error filled).
bool vb_GetSmsMessage(TBatchSmsTemplate& out, QString& error);
// The same message; a failed read is shown on the error screen under the
// screen code ("SQL Error on Table: SysTxanSMS"). True when found.
bool Get_SMS_Message(const QString& screen, TBatchSmsTemplate& out);
// The filled message of a line.
QString vb_SmsText(const TBatchSmsTemplate& t, const TBatchLine& line, const QString& voucherExpDate);
// Sends a line's voucher SMS to its stored number through the form-post
// gateway (the message marked secret: it carries the key) and, when it went
// out, stamps the line at once. False with the sender's error.
bool vb_SendLineSms(const TBatchSmsTemplate& t, int recID, const QString& voucherExpDate, QString& error,
                    QString* cellNo = nullptr);

// ---------------------------------------------------------------- CSV import

// The largest file the import reads; a larger one is refused with
// vb_CsvSizeRefusal's text before it is read.
constexpr qint64 kMaxCsvBytes = 4 * 1024 * 1024;
QString vb_CsvSizeRefusal(qint64 size);
// A file's text: UTF-8 when the bytes are valid UTF-8 (a leading byte-order
// mark skipped), else in the workstation's code page.
QString vb_DecodeCsv(const QByteArray& bytes);
// Records of a delimited text read as RFC 4180: fields in double quotes may
// hold the delimiter, line breaks and doubled quotes; CRLF, LF or CR end a
// record; a blank last line is no record. A quoted field still open at the
// end of the text gives no records and, in error, the line it opened on.
QList<QStringList> vb_ParseCsv(const QString& text, QChar delimiter, QString* error = nullptr);

struct TImportColumns {
    int CellNo = 0, Name = 0, Amount = 0, Address = 0;   // file columns from 1; 0 for none
    int Selected() const { return (CellNo > 0) + (Name > 0) + (Amount > 0) + (Address > 0); }
};
// A chosen column number past the widest record (the first skipped when
// skipFirst): the refusal naming the field, else "".
QString vb_ColumnRefusal(const QList<QStringList>& records, const TImportColumns& cols, bool skipFirst);

struct TImportRow {
    QString Status;   // "", "Cell.Error", "Cell.Duplicate" or "Amount.Error"
    QString CellNo, Name, Address;
    double Amount = 0;
};
// The preview of records (the first skipped when skipFirst): cell numbers
// that sg_ValidCellNo refuses or blank give "Cell.Error"; a cell number
// already in taken (the batch's lines and rows accepted before) or on an
// earlier record gives "Cell.Duplicate"; amounts that are no positive number
// or exceed the maximum voucher value (POS parameter 18) give
// "Amount.Error". A blank amount takes defaultValue only while the batch has
// no lines. Errors counts rejections. Told after each line how many of how
// many are done.
using TImportProgress = std::function<void(int done, int total)>;

QList<TImportRow> vb_PreviewRows(const QList<QStringList>& records, const TImportColumns& cols, bool skipFirst,
                                 double defaultValue, bool batchHasLines, int& errors,
                                 const TImportProgress& progress = {}, const QSet<QString>& taken = {});
// The trimmed cell numbers on the lines of a batch. False when the read
// failed (error filled).
bool vb_BatchCellNos(int batchNo, QSet<QString>& out, QString& error);

struct TImportRequest {
    TImportColumns Columns;
    QString FileName;
    QChar Delimiter = QLatin1Char(',');
    bool SkipFirst = false;
    double DefaultValue = 0;    // the batch header's value
    bool BatchHasLines = false;
};
struct TImportPrepared {
    QString Refusal;   // why nothing was read, for the status bar; empty when none
    QString Focus;     // object name of the widget to focus, may be empty
    bool Shown = false;   // the batch's lines could not be read: on the error screen already
    QList<TImportRow> Rows;   // the preview; empty as well for an empty file
    int Errors = 0;
};
// The import of a file into the preview, checked in this order: columns
// chosen, a file named, opened, not too large, decoded (vb_DecodeCsv) and
// parsed, the chosen columns present; then vb_PreviewRows against the cell
// numbers on the batch and on the rows accepted in earlier.
TImportPrepared vb_PrepareImport(int batchNo, const TImportRequest& request, const QList<TImportRow>& earlier,
                                 const TImportProgress& progress = {});

enum class TImportResult { Imported, Nothing, NoNumber, Duplicate, Failed };
// Writes every accepted row (blank status, a cell number) as a line of the
// batch, in one transaction, with numbers drawn as one block first (a "0"
// stops before anything is written). Duplicate, with nothing written, when
// one of the cell numbers is twice among the rows or, under the batch
// header's row lock as a line save, on the batch by then.
TImportResult vb_ImportRows(int batchNo, const QList<TImportRow>& rows, const QString& smsText, int* written = nullptr,
                            const TImportProgress& progress = {});
