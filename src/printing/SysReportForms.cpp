/*
 * Finds out which form, printer, number of copies and message text a document is printed with, and
 * leaves the answer in the global srPrt variables and srDirectPrint. sr_GetFormDetails starts from
 * the transaction type in srPrtTxTp, takes the default form of the branch, lets the user's own
 * settings override it, then reads the form's row and its message. All reads go through the one
 * shared query vLoadQuery2, so each result must be used up before the next is opened. Failures are
 * returned as false, with the reason in xErrMessage and xErrCode.
 */
#include "SysReportForms.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysReport.h"
#include "SysSession.h"

using namespace qor;

QString srPrtBranch, srPrtTxTp, srPrtDocNo, srPrtFormTxTp;
QString srPrtFormCode, srPrtReportName, srPrtPrinterName, srPrtMsgModCode, srPrtMsgCode, srPrtMsgText;
int srPrtCopies = 0;
QString srDocKey, srDocRef;

namespace {

bool blank(const QString& s) { return s.trimmed().isEmpty(); }

// Opens the second load query with bound values; the caller closes it.
TQuery& openRead(const QString& sql, const QStringList& params)
{
    TQuery& q = qData->vLoadQuery2;
    // Ends whatever the query last had open. The returned reference is to that same query, so a
    // second openRead replaces the rows of the first.
    q.Close();
    q.SQL = QStringList{sql};
    q.Params = params;
    q.Open();
    return q;
}

// Always returns false, so a caller can record the error and leave in one statement.
bool fail(const QString& message)
{
    xErrMessage = message;
    xErrCode = 99;
    return false;
}

} // namespace

// Also empties srPrtTxTp, which sr_GetFormDetails reads, so call this before setting the type and
// not after.
void sr_ClearFormDetails()
{
    for (QString* s : {&srPrtTxTp, &srPrtDocNo, &srPrtFormCode, &srPrtReportName, &srPrtPrinterName,
                       &srPrtMsgModCode, &srPrtMsgCode, &srPrtMsgText})
        s->clear();
    srPrtCopies = 0;
}

// Returns false only for a failed read. When no row fits, the result is still true and the
// variables keep their values; sr_GetFormDetails then checks for a blank form code.
bool sr_GetDefaultForm(const QString& txTp)
{
    TQuery* q = nullptr;
    try {
        q = &openRead(QStringLiteral("SELECT * FROM SYSDefForms WHERE CO = $1 AND TxTp = $2 ORDER BY Branch"),
                      {xCO, txTp});
    } catch (const EQorError& e) {
        qData->vLoadQuery2.Close();
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: SYSDefForms :-\r" + e.Message,
                     QStringLiteral("SysReport"), QStringLiteral("sr_GetDefaultForm"));
        return fail(QStringLiteral("SQL Error Reading SYSDefForms"));
    }
    // Copies the first row whose trimmed branch satisfies the test and says whether there was one.
    // It starts again from the first row each time, so it can run twice over one result.
    const auto take = [&](auto matches) {
        for (q->First(); !q->Eof(); q->Next())
            if (matches(q->FieldByName("Branch").AsString().trimmed())) {
                srPrtFormCode = q->FieldByName("FormCode").AsString();
                srPrtCopies = q->FieldByName("PrtCopies").AsInteger();
                srPrtMsgModCode = q->FieldByName("PrtMsgModCode").AsString();
                srPrtMsgCode = q->FieldByName("PrtMsgCode").AsString();
                return true;
            }
        return false;
    };
    const QString branch = xBranch.trimmed();
    // A row for the current branch wins over the row with a blank branch, which serves all others.
    // With rows for '' and 'B1', branch B1 gets its own form and B2 gets the blank one.
    if (!take([&](const QString& b) { return b == branch; }))
        take([](const QString& b) { return b.isEmpty(); });
    q->Close();
    return true;
}

bool sr_GetFormDetails()
{
    xErrCode = 0;
    xErrMessage.clear();
    // Some types share the forms of another: DEBPMC is looked up as DEBPMT. Only this local copy
    // changes, so srPrtTxTp keeps the caller's type.
    QString type = srPrtTxTp;
    if (type == QLatin1String("DEBPMC"))
        type = QStringLiteral("DEBPMT");
    else if (type == QLatin1String("POSVSA"))
        type = QStringLiteral("POSASL");
    // Comes after the mapping above because it overrides it, whatever type was asked for.
    if (srPrtFormTxTp == QLatin1String("DEBPIK"))
        type = QStringLiteral("DEBPIK");

    if (!sr_GetDefaultForm(type))
        return false;

    QString printer;
    try {
        TQuery& q = openRead(QStringLiteral("SELECT * FROM SysUserForms WHERE CO = $1 AND UserCode = $2 AND TxTp = $3"),
                             {xCO, xUserCode, type});
        // The user's row replaces form, copies and message together. The printer is taken only
        // when filled in, so that a blank one still falls back to the form's default.
        if (!q.Eof()) {
            srPrtFormCode = q.FieldByName("FormCode").AsString();
            srPrtCopies = q.FieldByName("PrtCopies").AsInteger();
            srPrtMsgModCode = q.FieldByName("PrtMsgModCode").AsString();
            srPrtMsgCode = q.FieldByName("PrtMsgCode").AsString();
            if (!blank(q.FieldByName("PrinterName").AsString()))
                printer = q.FieldByName("PrinterName").AsString();
        }
        q.Close();
    } catch (const EQorError& e) {
        qData->vLoadQuery2.Close();
        sg_ShowError(QStringLiteral("900001"), "Error Reading SYSUSERFORMS\r" + e.Message, QStringLiteral("SysReport"),
                     QStringLiteral("sr_GetFormDetails"));
        return fail(QStringLiteral("SQL Error reading SysUserForms"));
    }

    if (blank(srPrtFormCode))
        return fail("NO Print Form Code was Found for : " + srPrtTxTp);

    try {
        TQuery& q = openRead(QStringLiteral("SELECT * FROM SYSForms WHERE FormCode = $1"), {srPrtFormCode});
        if (q.Eof()) {
            q.Close();
            return fail("SYSFORM Data DOES NOT EXIST for Form: " + srPrtFormCode);
        }
        srPrtReportName = q.FieldByName("ReportName").AsString();
        if (printer.isEmpty())
            printer = q.FieldByName("DefaultPrinter").AsString();
        srDirectPrint = q.FieldByName("DirectPrint").AsString();
        // The form's own message is used only if neither the default nor the user's settings named
        // one.
        if (blank(srPrtMsgModCode)) {
            srPrtMsgModCode = q.FieldByName("MsgModCode").AsString();
            srPrtMsgCode = q.FieldByName("MsgMod").AsString();
        }
        q.Close();
    } catch (const EQorError& e) {
        qData->vLoadQuery2.Close();
        sg_ShowError(QStringLiteral("100123"), "Error Reading SYSFORMS\r" + e.Message,
                     QStringLiteral("SysPrintControl"), QStringLiteral("GetFormType"));
        return fail(QStringLiteral("SQL Error Reading SYSFORMS"));
    }
    srPrtPrinterName = printer;

    if (!blank(srPrtMsgModCode)) {
        try {
            TQuery& q = openRead(QStringLiteral("SELECT * FROM SYSMessage WHERE CO = $1 AND Branch = $2"
                                                " AND ModCode = $3 AND MsgCode = $4"),
                                 {xCO, xBranch, srPrtMsgModCode, srPrtMsgCode});
            // A missing message row is not an error: srPrtMsgText keeps the value it had and the
            // form still prints.
            if (!q.Eof())
                srPrtMsgText = q.FieldByName("MSGTEXT").AsString();
            q.Close();
        } catch (const EQorError& e) {
            qData->vLoadQuery2.Close();
            sg_ShowError(QStringLiteral("100123"), "Error Reading SYSMESSAGE\r" + e.Message,
                         QStringLiteral("SysPrintControl"), QStringLiteral("GetFormType"));
            return fail(QStringLiteral("SQL Error Reading SYSMESSAGE"));
        }
    }
    return true;
}
