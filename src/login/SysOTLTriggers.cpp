#include "SysOTLTriggers.h"

#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysSQLBuild.h"

namespace qor {
QString otlCO, otlBranch, otlTxTp, otlStockCode, otlLinkCode, otlDescription1, otlPriceCode, otlAccount,
    otlSubAccount, otlDocNo, otlText1, otlText2, otlAllBranches, otlErrorMsg;
int otlRetryCnt = 0;
} // namespace qor

using namespace qor;

namespace {

const QString kPrgName = QStringLiteral("SysOTLTriggers");

// One call of the queue: where the rows go and what went wrong.
struct TTriggerRun {
    bool ownBatch = true;     // each branch's rows run in a transaction of their own
    QString createDate;
    QString createTime;
    bool failed = false;      // a read or a write failed
    QString failure;          // what failed first
};

TTriggerRun* g_run = nullptr;

void fail(const QString& message)
{
    otlErrorMsg = message;
    if (!g_run->failed)
        g_run->failure = message;
    g_run->failed = true;
}

// The rows for the tills of a branch: appended to the caller's batch, or
// run as a batch of their own.
void otltrig_Write_Triggers(const QString& branch, const QStringList& tills)
{
    if (!g_run->ownBatch) {
        for (const QString& till : tills)
            sg_AddSQL(otltrig_InsertSQL(branch, till, g_run->createDate, g_run->createTime), QString());
        return;
    }
    sg_ClearSQL();
    for (const QString& till : tills)
        sg_AddSQL(otltrig_InsertSQL(branch, till, g_run->createDate, g_run->createTime), QString());
    // The company module shows a failed batch itself and rolls it back.
    if (!qData->qor_ExecSQL(1))
        fail("SQL Error on Table: SVRTrig :- the Offline Till Triggers of Branch " + branch + " were NOT written");
}

bool otltrig_Read_Offline_Tills(const QString& branch, const QString& tillNo)
{
    TQuery& q = qData->vQuery12;
    q.Close();
    q.SQL.clear();
    q.Params.clear();
    q.SQL << QStringLiteral("SELECT TillNo FROM POSTillMaster") << " WHERE CO = " + sql_Quote(otlCO)
          << "   AND Branch = " + sql_Quote(branch) << "   AND OffLineTill = " + sql_Quote(QStringLiteral("Y"));
    if (!tillNo.trimmed().isEmpty())
        q.SQL << " AND TillNo = " + sql_Quote(tillNo);
    q.SQL << QStringLiteral(" ORDER BY TillNo ");
    try {
        q.Open();
    } catch (const EQorError& e) {
        fail("SQL Error on Table: POSTillMaster :-" + e.Message);
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: POSTillMaster :-\r" + e.Message, kPrgName,
                     QStringLiteral("otltrig_Read_Offline_Tills"));
        return false;
    }
    if (q.Eof()) {
        otlErrorMsg = QStringLiteral("NO Offline TILLS FOUND ");
        q.Close();
        return false;
    }
    QStringList tills;
    for (; !q.Eof(); q.Next())
        tills << q.FieldByName(QStringLiteral("TillNo")).AsString();
    q.Close();
    otltrig_Write_Triggers(branch, tills);
    return true;
}

bool otltrig_Read_Branches()
{
    TQuery& q = qData->vQuery10;
    q.Close();
    q.SQL.clear();
    q.Params.clear();
    q.SQL << QStringLiteral("SELECT Branch, BranchCategory, BranchType ") << QStringLiteral(" FROM SYSBranch ")
          << " WHERE CO = " + sql_Quote(otlCO)
          // A branch without a category is a trading branch, not the head office.
          << "   AND COALESCE(BranchCategory, '') <> " + sql_Quote(QStringLiteral("H"))
          << QStringLiteral(" ORDER BY Branch ");
    try {
        q.Open();
    } catch (const EQorError& e) {
        fail("SQL Error on Table: SYSBranch :-" + e.Message);
        sg_ShowError(QStringLiteral("999999"), "SQL Error on Table: SYSBranch :-\r" + e.Message, kPrgName,
                     QStringLiteral("otltrig_Read_Branches"));
        return false;
    }
    if (q.Eof()) {
        otlErrorMsg = QStringLiteral("NO Branch Records FOUND");
        q.Close();
        return false;
    }
    QStringList branches;
    for (; !q.Eof(); q.Next())
        branches << q.FieldByName(QStringLiteral("Branch")).AsString();
    q.Close();
    for (const QString& branch : branches)
        otltrig_Read_Offline_Tills(branch, QString());
    return true;
}

// Runs one call: the stamps, then the branches' rows. The caller's queued
// statements are held aside while the queue runs its own batches, and put
// back afterwards; in the append mode they stay where they are and, when
// anything fails, lose the trigger rows appended after them.
bool runQueue(bool ownBatch)
{
    if (!otltrig_Validate()) {
        xErrMessage = otlErrorMsg;
        return false;
    }
    TTriggerRun run;
    run.ownBatch = ownBatch;
    try {
        run.createDate = sg_GetDate(0);
    } catch (const EConvertError& e) {
        otlErrorMsg = e.Message;
        sg_ShowError(QStringLiteral("999999"), e.Message, kPrgName, QStringLiteral("otltrig_Create_Triggers"));
        xErrMessage = otlErrorMsg;
        return false;
    } catch (const EQorError& e) {
        // a failed read of the date has been shown already
        otlErrorMsg = e.Message;
        xErrMessage = otlErrorMsg;
        return false;
    }
    run.createTime = sg_GetTime();

    // The caller's statements come back on every exit, except those a
    // successful run appended to the caller's own batch.
    TSideBatch side(ownBatch ? TSideBatch::Fresh : TSideBatch::Append);
    struct TEndRun {
        ~TEndRun() { g_run = nullptr; }
    } endRun;
    g_run = &run;

    if (otlAllBranches != QLatin1String("Y"))
        otltrig_Read_Offline_Tills(otlBranch, QString());
    else
        otltrig_Read_Branches();

    if (run.failed) {
        otlErrorMsg = run.failure;
        xErrMessage = otlErrorMsg;
        return false;
    }
    if (!ownBatch)
        side.Keep();
    return true;
}

} // namespace

void otltrig_Initialise()
{
    otlCO.clear();
    otlBranch.clear();
    otlTxTp = QStringLiteral("OTLSVR");
    otlStockCode.clear();
    otlLinkCode.clear();
    otlDescription1.clear();
    otlPriceCode.clear();
    otlAccount.clear();
    otlSubAccount.clear();
    otlDocNo.clear();
    otlText1.clear();
    otlText2.clear();
    otlAllBranches = QStringLiteral("N");
    otlRetryCnt = 0;
    otlErrorMsg.clear();
}

bool otltrig_Validate()
{
    otlErrorMsg.clear();
    if (otlCO.trimmed().isEmpty())
        otlErrorMsg = QStringLiteral("Company Code is Blank");
    else if (otlAllBranches == QLatin1String("N") && otlBranch.trimmed().isEmpty())
        otlErrorMsg = QStringLiteral("Branch Code is Blank");
    else if (otlTxTp.trimmed().isEmpty())
        otlErrorMsg = QStringLiteral("Transaction Type is Blank");
    else if (otlSubAccount.trimmed().isEmpty())
        otlErrorMsg = QStringLiteral("Sub-Account Transaction Action CANNOT be Blank");
    return otlErrorMsg.isEmpty();
}

QString otltrig_InsertSQL(const QString& branch, const QString& tillNo, const QString& createDate,
                          const QString& createTime)
{
    static const QStringList columns{
        "Status",       "CO",          "Branch",       "TxTp",        "StockCode",   "LinkCode",    "Description1",
        "PriceCode",    "Account",     "SubAccount",   "DocNo",       "TillNo",      "Text1",       "Text2",
        "Text3",        "CreateDate",  "CreateTime",   "CreateUser",  "CreateMacID", "ProcessDate", "ProcessTime",
        "ProcessUser",  "ProcessMacID", "ReturnMsg",   "SAPRetnCode", "SAPRetnMsg",  "SAPKey",      "RetryCnt"};
    const QStringList values{QStringLiteral("0"),
                             otlCO,
                             branch,
                             otlTxTp,
                             otlStockCode,
                             otlLinkCode,
                             otlDescription1,
                             otlPriceCode,
                             otlAccount,
                             otlSubAccount,
                             otlDocNo,
                             tillNo,
                             otlText1,
                             otlText2,
                             tillNo,
                             createDate,
                             createTime,
                             xUserCode,
                             xComputerName,
                             QString(),
                             QString(),
                             QString(),
                             QString(),
                             QString(),
                             QString(),
                             QString(),
                             QString(),
                             QString::number(otlRetryCnt)};
    TInsertSQL s(QStringLiteral("SVRTrig"), QStringLiteral(","));
    for (int i = 0; i < columns.size(); ++i)
        s.Add(columns[i], vt_Text(values[i]));
    return s.Text();
}

bool otltrig_Create_Triggers() { return runQueue(true); }

bool otltrig_Add_Triggers() { return runQueue(false); }
