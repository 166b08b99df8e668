#pragma once
// The day's general-ledger sales posting: one business day of the company
// turned into the journal lines of GLGSalesPosting, ready for the ledger
// program. Written with the cash-office close of day in its unit of work,
// on demand for a day, and by the ledger buttons of the consolidation
// screen. A posting never writes a journal that already exists, so it may
// be repeated for a day.
//
// Every posting is planned before anything is written (glgsp_PlanDay): its
// lines, and the setup they lack (the period of the date, GLG parameter 40
// for the tills' cash-out and cash-in, a payout's code and that code's
// ledger account; a management payout must carry a code). A plan with a fault writes nothing, so no line goes out with a
// contra account of 0.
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

#include <memory>

// Unit state: set by the caller before a run, read after it.
extern QString glgspTranDate;       // "yyyy/mm/dd", the day to post
extern QString glgspSkipCOFValues;  // "Y" leaves out the per-branch cash-office lines
extern QString glgspErrorMsg;       // why the last run answered false
extern int glgspAP;                 // accounting period of the day, fixed at the start of a run
extern int glgspExistsCount;        // journals the last run found already present

// Posts the day of glgspTranDate. True when it wrote every line it found to
// write (also when some were present already, or none were due); false
// with glgspErrorMsg when it wrote nothing new because every line was
// present, when the date's period is missing, closed or inactive, when the
// setup lacks what a line needs (the plan's faults, one a line), or when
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

// The accounting period of a date when it is active and open; 0 otherwise,
// with refusal blank when no period covers the date and the period check's
// text when it is closed, inactive or could not be read.
int glgsp_OpenPeriod(const QString& date, QString* refusal);

// One payout of the cash office or of a till, as its line needs it.
struct TGlgPayout {
    QString branch, payoutCode, docNo, reference, payee, details, glAcNo;
    double amount = 0, vatAmount = 0;
};

// ---------------------------------------------------------------- the plan

// The session lock on the company and date that a posting holds from its
// first read to its commit.
class TGlgDayLock;

// An error met while planning: its number, text and routine, for the error
// screen.
struct TGlgButtonError {
    QString errorNo, message, routine;
};

// The day a close of day moves into history in the same unit of work as
// the posting: its lines are planned from these values, as the history row
// will hold them.
struct TGlgClosingDay {
    QString branch;
    TCofDayValues values;
};

// A posting planned before anything is written. It keeps the day's lock
// until the last copy of it is dropped, so its lines are written (on their
// own or in the caller's unit of work) before another posting of the day
// reads.
struct TGlgPlan {
    int ap = 0;                        // the period of the date; 0 when none is open
    QString periodRefusal;             // then why: "No Period Found" or the period check's text
    QString stop;                      // a look-up failed: nothing may be written
    QStringList faults;                // setup the lines lack, each naming where it is set
    QList<TGlgButtonError> errors;     // failed reads and refused lines, in the order met
    QStringList statements;            // the lines to write, in order
    int existing = 0;                  // journals found present already
    std::shared_ptr<TGlgDayLock> lock;
};

// Plans the posting of a date: the documents' lines, the payout lines, and
// with cofValues the cash office's lines of every closed day of the date,
// the closing day's among them.
TGlgPlan glgsp_PlanDay(const QString& date, bool cofValues, const TGlgClosingDay* closing = nullptr);

// ---------------------------------------------------------------- the consolidation screen's buttons

// What a button's posting did. ok: its batch ran (also when every row was
// present already). refusal: a status-bar text, nothing written. errors:
// reports for the error screen, each with its number.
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
// The payout lines of the given payouts that are not posted yet. Refused
// with the plan's faults (a payout without a code, a code not set up or
// without its ledger account), nothing written.
TGlgButtonResult glgsp_PostPayouts(const QString& branch, const QString& date, int ap,
                                   const QList<TGlgPayout>& payouts);
// The over/under line of the saved day. Refused when it stands already or
// the day balances.
TGlgButtonResult glgsp_PostCarryOver(const QString& branch, const QString& date, int ap, const TCofDayValues& day);
