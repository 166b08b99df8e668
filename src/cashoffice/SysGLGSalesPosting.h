#pragma once
// The day's general-ledger sales posting: one business day of the company
// turned into the journal lines of GLGSalesPosting, ready for the ledger
// program. Called by the cash-office close of day after the day is closed,
// and by the ledger buttons of the consolidation screen. A run never writes
// a journal that already exists, so it may be repeated for a day.
//
// A journal line exists once per company, source branch (where its values
// arose), date and type, and a payout line once per payout code and
// document number as well; the ledger branch (xSHGLG) is not part of that
// test, so one branch's lines never hide another's at a head office. The
// run and the buttons build their lines alike (the clearing line, the
// over/under line with the cash office's own figure of the day, the
// payout lines), and each holds a session lock on the company and date
// from its first read to its commit, so two workstations cannot post one
// day twice.
#include "SysCofDay.h"
#include "vtGlgSalesPosting.h"

#include <QList>
#include <QString>
#include <QStringList>

// Unit state: set by the caller before a run, read after it.
extern QString glgspTranDate;       // "yyyy/mm/dd", the day to post
extern QString glgspSkipCOFValues;  // "Y" leaves out the per-branch cash-office lines
extern QString glgspErrorMsg;       // why the last run answered false
extern int glgspAP;                 // accounting period of the day, fixed at the start of a run
extern int glgspExistsCount;        // journals the last run found already present

// Posts the day of glgspTranDate. True when it wrote every line it found to
// write (also when some were present already, or none were due); false
// with glgspErrorMsg when it wrote nothing new because every line was
// present, when the date's period is missing, closed or inactive, or when
// the batch failed (glgspErrorMsg blank: the data module reported it).
bool glgsp_PostSalesJournals();

// Whether a journal of the type stands for the company, source branch and
// glgspTranDate (plus reference and document number where given, trimmed).
// Each true answer adds 1 to glgspExistsCount. A failed read is reported
// and counts as not posted.
bool glgsp_JournalsExists(const QString& txTp, const QString& reference, const QString& refNo3,
                          const QString& sourceBranch);

// ---------------------------------------------------------------- shared by the run and the buttons

// Whether a journal of the type stands for the company, source branch and
// date, by the same test as glgsp_JournalsExists. A failed read leaves its
// text in error and answers false.
bool glgsp_Posted(const QString& branch, const QString& date, const QString& txTp, const QString& reference,
                  const QString& refNo3, QString* error);

// The cash office's over/short of a day (cof_OverShort) from the day's
// values, the branch's cash-office movements of the date and the tender
// forms of the branch's extra tenders. A failed read leaves its text in
// error and answers 0.
double glgsp_DayOverShort(const QString& branch, const QString& date, const TCofDayValues& day, QString* error);

// The branch's till payouts of the date to creditors and debtors: their
// money enters the clearing line's cash.
double glgsp_TillAccountPayouts(const QString& branch, const QString& date, QString* error);

// What a run for the date needs from the company's setup and lacks, each
// entry naming what is missing and where it is set: an open, active
// accounting period of the date; GLG parameter 40 as a whole number when a
// till's cash-out or cash-in payout of the date waits to be posted; and,
// for every other payout with a payout code that waits for its line, that
// code with a ledger account. Empty when the run can post. A failed read leaves its
// text in error.
QStringList glgsp_MissingSetup(const QString& date, QString* error);

// The accounting period of a date when it is active and open; 0 otherwise,
// with refusal blank when no period covers the date and the period check's
// text when it is closed, inactive or could not be read.
int glgsp_OpenPeriod(const QString& date, QString* refusal);

// One payout of the cash office or of a till, as its line needs it.
struct TGlgPayout {
    QString branch, payoutCode, docNo, reference, payee, details, glAcNo;
    double amount = 0, vatAmount = 0;
};

// ---------------------------------------------------------------- the consolidation screen's buttons

// What a button's posting did. ok: its batch ran (also when every row was
// present already). refusal: a status-bar text, nothing written. errors:
// reports for the error screen, each with its number.
struct TGlgButtonError {
    QString errorNo, message, routine;
};
struct TGlgButtonResult {
    bool ok = false;
    int written = 0;
    QString refusal;
    QList<TGlgButtonError> errors;
};

// The management payouts ("MANPAY") of the branch and date, in the order
// they were made. A failed read leaves its text in error.
QList<TGlgPayout> glgsp_ManagementPayouts(const QString& branch, const QString& date, QString* error);

// Cash on hand: the clearing line of the saved day, and the transfers-in
// line when transfers were picked up and are not posted yet. Refused when
// the clearing line of the branch and date stands.
TGlgButtonResult glgsp_PostCashOnHand(const QString& branch, const QString& date, int ap, const TCofDayValues& day);
// The payout lines of the given payouts that are not posted yet.
TGlgButtonResult glgsp_PostPayouts(const QString& branch, const QString& date, int ap,
                                   const QList<TGlgPayout>& payouts);
// The over/under line of the saved day. Refused when it stands already or
// the day balances.
TGlgButtonResult glgsp_PostCarryOver(const QString& branch, const QString& date, int ap, const TCofDayValues& day);
