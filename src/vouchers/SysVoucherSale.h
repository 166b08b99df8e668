#pragma once
// Vouchers sold on account: one sale document ("POSVSA") with one line for
// the voucher stock item, the debtor's balance and transaction, and the
// vouchers it pays for. The same routines serve the bulk generation
// (TfrmPOS930B) and the authorisation of an SMS voucher batch (TfrmPOS965);
// where the two differ, TAccountSale says how.
//
// Everything of one sale is one transaction: the numbers are drawn first
// (a failure later leaves gaps in the sequences, nothing else), then the
// pre-authorisation use, header, line, balance, debtor transaction, every
// voucher, the server triggers and the offline-till trigger rows are
// committed together. SMS messages go after the commit.
//
// No widget header: the screens read their fields into these structs and
// show the answers. Errors of the record classes and reads are shown on the
// error screen under the screen code the caller names.
#include "SysVouchBatch.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// ---------------------------------------------------------------- reads

struct TSaleDebtor {
    bool Found = false;
    QString Account, Name, BusAddress1, BusAddress2, BusAddress3, BusAddress4, Contact, CellPhone, Fax, VATNumber,
        Salesrep, PreAuthInd;
    double CreditLimit = 0;
    int TermFromValue = 0;
};
struct TSaleStock {
    bool Found = false;
    QString StockCode, LinkCode, Description1, Description2, DeptCode, SubDept, StockType, PackSize, SerialTrack,
        BarCode, Variant;
    int Units = 0;
    double SqmBox = 0;
};

// The debtor of the account under the debtor-sharing branch. A failed read
// is shown ("SQL Error on Table: DEBMASTER") and counts as no row.
bool GetDebtorsData(const QString& screen, const QString& account, TSaleDebtor& out);
// The voucher stock item (POS parameter 11) under the stock-sharing branch.
bool GetVoucherStockData(const QString& screen, TSaleStock& out);
// The set-up voucher messages need, asked before anything is booked: the
// voucher message read into out and, when they are to be sent, the
// gateway's address (SYS parameter 104). False with the refusal naming
// what to set up; a failed read is shown on the error screen and leaves
// the refusal empty.
bool vs_VoucherSmsReady(const QString& screen, bool sending, TBatchSmsTemplate& out, QString& refusal);

// What an account may still buy: the credit limit less the balance of the
// current period, or, for a debtor on pre-authorisations (indicator "Y",
// CO parameter 21 not "N"), the open-to-buy of the first open DEBPreAuth
// row of the date, whose RecID the sale then uses up.
struct TOpenToBuy {
    double Amount = 0;
    int PreAuthRecID = 0;
};
TOpenToBuy GetAccountData(const QString& screen, const QString& account, double creditLimit,
                          const QString& preAuthInd, const QString& date);

// A voucher of the log-in branch that already carries the reference: true
// with the error screen's text in message. A failed read is shown and
// counts as none.
bool Verify_ReferenceNo(const QString& screen, const QString& referenceNo, QString& message);

// ---------------------------------------------------------------- the sale

struct TAccountSale {
    QString Screen;           // "POS930B", "POS965": named on the error screens
    QString Account, Name, TillNo, Details;
    int Count = 0;            // the line's quantity
    double Total = 0;         // header totals, line total, balance and debtor transaction
    double Price = 0;         // the line's unit price
    double Cost = 0;          // the line's unit cost and old price
    double LinkQty = 1;
    double HeaderBalance = 0; // the header's outstanding balance
    bool LineSalesRep = true; // the line carries the debtor's sales rep
    int PreAuthRecID = 0;     // the DEBPreAuth row the sale uses up; 0 none
    QString DocNo;            // filled by Create_SaleDocument
};

// Draws the sale's number (default till + "POSASL" number) into sale.DocNo
// and appends to the SQL batch, without running it: the use of the
// pre-authorisation (only while the row is still open, else the batch
// fails), the header, the line, Update_DEBBalance and ss_WriteDebTxan.
// False after the error screen when a record was refused or no number came.
bool Create_SaleDocument(TAccountSale& sale, const TSaleDebtor& debtor, const TSaleStock& stock);
bool Update_DEBBalance(const TAccountSale& sale);
bool ss_WriteDebTxan(const TAccountSale& sale);
// Appends a server trigger of txTp for docNo, except for a branch of
// category "H" or "T" (true, nothing queued).
bool Write_Trigger(const TAccountSale& sale, const QString& txTp, const QString& docNo, const QString& text1);

// ---------------------------------------------------------------- SMS

// The voucher message: the template's header, then its trailer when not
// blank, then addText when not blank, filled for the voucher.
QString Get_SMS_Text(const TBatchSmsTemplate& t, double amount, const QString& voucherKey, const QString& expiry,
                     const QString& accName, const QString& addText = QString());
// Sends a voucher message through the form-post gateway, marked secret (it
// carries the key). False with the sender's error.
bool Send_SMS(const QString& cellNo, const QString& message, QString& error);

// ---------------------------------------------------------------- bulk generation

struct TBulkInput {
    QString VoucherType, TypeDescription;   // code and description of the chosen type
    QString Description, DateCreated, ExpiryDate, ReferenceNo;
    QString Account, Name, TillNo;
    int Count = 0;
    double Value = 0;
    double OpenToBuy = 0;                   // as shown
    bool SendSMS = false;
    QString CellNo, RecipientName;
};
struct TBulkRefusal {
    QString text;    // empty: the generation may go on, unless shown
    QString focus;   // object name of the widget to focus, may be empty
    bool shown = false;   // refused after a failed read, shown on the error screen already
    bool refused() const { return !text.isEmpty() || shown; }
};
// The checks before a generation, in the screen's order. An empty
// description takes the type's description.
TBulkRefusal Validate_Input(TBulkInput& in);

struct TBulkOutcome {
    bool Generated = false;
    QString DocNo;
    QStringList VoucherNos;
    QString Status, StatusKind;   // the message to show in the status bar
    bool SmsSent = false;
};
// Draws every voucher number, reads the account's open-to-buy again and
// checks it and the maximum once more, then commits the sale with all its
// vouchers in one transaction; with "Send SMS" the one voucher is sent
// afterwards. A failure leaves nothing but gaps in the number sequences.
TBulkOutcome Generate_Vouchers(const TBulkInput& in);

// ---------------------------------------------------------------- batch authorisation

struct TBatchAuthLine {
    int RecID = 0;
    QString VoucherNo, VoucherKey, CellNo, Name, Address;
    double Amount = 0;
};
// The lines of a batch ordered by cell number, with a print of the lines as
// they were read (any change to them changes the print).
bool Read_BatchLines(int batchNo, QList<TBatchAuthLine>& lines, QString& print, QString& error);

// The valid days of a batch voucher: CO parameter 14 (15 for type "T"), or
// the type's UserFld1 when not blank.
int vs_BatchValidDays(const QString& voucherType);

struct TBatchAuthorisation {
    TVoucherBatchHeader Header;
    QString TypeDescription, DateCreated, ExpiryDate;
    QList<TBatchAuthLine> Lines;   // as read by Read_BatchLines
    QString LinesPrint;
    // Worked out by the authorisation from the lines.
    int Count = 0;
    double Total = 0;
    QString DocNo;
};
// Appends the whole authorisation to a fresh SQL batch without running it:
// first the status change from "O" to "C" (the batch fails when no row
// changed, so a second authorisation writes nothing), then the sale for the
// lines' count and total, one server trigger for the sale, one voucher per
// line carrying the sale, and a guard that fails the batch when the lines
// changed since they were read. False with the status text in refusal.
bool Queue_Authorisation(TBatchAuthorisation& a, QString& refusal);
// Queue_Authorisation and the batch run in one transaction.
bool Authorise_Batch(TBatchAuthorisation& a, QString& refusal);

// Sends the voucher message of every line with a cell number, in order,
// each line stamped right after its own send; stops at the first line the
// sender refuses (false, with its error in error). progress is told of each
// line: "Sending...", then "Sent".
using TBatchSendProgress = std::function<void(int lineIndex, const QString& state)>;
bool Send_Batch_SMS(const TBatchAuthorisation& a, const TBatchSmsTemplate& t, const TBatchSendProgress& progress,
                    QString& error);
