#pragma once
// The offline-till trigger queue. An offline till (POSTillMaster.OffLineTill
// "Y") sells from a database of its own and takes the back office's changes
// from the company database's queue SVRTrig. A screen that changes something
// an offline till holds fills the call parameters below and asks for one
// trigger row per offline till of a branch, or of every branch of the
// company that is not the head office (category "H").
//
//   otltrig_Initialise();
//   otlCO = xCO;  otlBranch = xBranch;  otlSubAccount = "POSTIL";  otlStockCode = tillNo;
//
// then either, after the caller's own batch has run,
//
//   otltrig_Create_Triggers();      // the rows in a transaction of their own per branch
//
// or, so that the change and its triggers commit together,
//
//   sg_AddSQL(change, "NEW");
//   if (otltrig_Add_Triggers())     // the rows appended to the caller's batch
//       qData->qor_ExecSQL(1);
//
// Callers queue triggers only when branch parameter 134 is "Y".
#include <QString>
#include <QStringList>

namespace qor {
// ---- call parameters, set between otltrig_Initialise and the call
extern QString otlCO;             // company (required)
extern QString otlBranch;         // branch (required unless otlAllBranches is "Y")
extern QString otlTxTp;           // transaction type of the rows, "OTLSVR"
extern QString otlStockCode, otlLinkCode, otlDescription1, otlPriceCode, otlAccount;
extern QString otlSubAccount;     // the action code that tells the till what changed (required)
extern QString otlDocNo, otlText1, otlText2;
extern QString otlAllBranches;    // "Y": every branch of the company except the head office
extern int otlRetryCnt;
extern QString otlErrorMsg;       // text of the last failed check, read or write
} // namespace qor

// Sets every call parameter to its starting value.
void otltrig_Initialise();

// Writes one trigger row per offline till, each branch's rows in one
// transaction of their own. Statements the caller has queued in the SQL
// batch and not yet run are kept aside and put back afterwards, untouched.
// False, with the reason in xErrMessage, when a check fails (nothing is
// written), or when reading the branches or tills or writing a branch's rows
// failed (the failure has been shown; in the all-branches mode the other
// branches are still written). A branch without offline tills, or no branch
// at all, is no failure.
bool otltrig_Create_Triggers();

// The same rows appended to the caller's SQL batch, which is not run: the
// caller runs it, so its change and the triggers commit or fail together.
// False, with the reason in xErrMessage, when a check or a read fails; the
// batch then holds the caller's statements only.
bool otltrig_Add_Triggers();

// ---- the steps (used by the calls above)

// The checks, in order; the first that fails leaves its text in otlErrorMsg.
bool otltrig_Validate();
// The insert of one trigger row for a till of a branch.
QString otltrig_InsertSQL(const QString& branch, const QString& tillNo, const QString& createDate,
                          const QString& createTime);
