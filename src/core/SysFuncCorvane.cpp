/*
 * Answers business questions from two sources: parameters, VAT rates and access rights come from
 * lists already in memory, while the day-end log, lock times, slip titles, member points and
 * column descriptions are read from the company connection at each call. Most reads go through
 * openOrReport, so a failure is shown and then reaches the caller as an exception; the progress
 * check and the day-end insert answer false instead. Some routines hand back extra results in the
 * shared xRetStr and xRetInt slots, which a later routine may overwrite, so they must be read at
 * once.
 */
#include "SysFuncCorvane.h"

#include "DataModule.h"
#include "DataUQOR.h"
#include "SysFuncGlobal.h"
#include "SysLoadData.h"
#include "SysMessages.h"
#include "SysSession.h"
#include "forms/MAIN000.h"
#include "platform/Launcher.h"
#include "SysSQLBuild.h"

#include <QDate>
#include <QRandomGenerator>
#include <QTableWidget>

namespace qor {
// Goes back to "N" at the start of each End_Of_Day_Check and becomes "Y" only when that call
// itself inserted the day's log row.
QString xDayEndRunning = QStringLiteral("N");
QString xSlipSource, xSlipName, xSlipCOName, xSlipAddress1, xSlipAddress2, xSlipAddress3, xSlipAddress4, xSlipTel,
    xSlipFax, xSlipEMail, xSlipImageCode;
// Both grids are null until sfqor_CreateWorkGrids has run.
QTableWidget* xGridCCY = nullptr;
QTableWidget* xGridTrigStats = nullptr;
} // namespace qor

using namespace qor;

namespace {

// A read on the company connection that reports a failure on the error
// screen with its number and table, then passes it on.
void openOrReport(TQuery& q, const QString& errorNo, const QString& table, const QString& routine)
{
    // The exception is passed on after the message, so a caller never goes on to test Eof or read
    // fields of a query that did not open.
    try {
        q.Open();
    } catch (const EQorError& e) {
        sg_ShowError(errorNo, "SQL Error on Table: " + table + " :-\r" + e.Message, "SysFuncCorvane", routine);
        throw;
    }
}

} // namespace

QString sfqor_GetParamValue(const QString& code, int no)
{
    // The first match in list order wins. A parameter that exists with an empty value gives the
    // same answer as one that is not in the list.
    for (const TParameter& p : xParameters)
        if (p.ParamNo == no && p.ParamCode.compare(code, Qt::CaseInsensitive) == 0)
            return p.ParamValue;
    return QString();
}

double sfqor_GetVATRate(const QString& taxCode, const QString& date)
{
    // Dates are compared as text, which follows the calendar only because year, month and day
    // stand in that order with leading zeros.
    const QString day = date.trimmed().isEmpty() ? sg_GetDate(0) : date;
    // The loop takes each entry by reference on purpose: blank limits are filled in within the
    // shared xVatRates list itself, so later calls find them set.
    for (TVatRate& r : xVatRates) {
        if (r.FromDate.trimmed().isEmpty())
            r.FromDate = QStringLiteral("2000/01/01");
        if (r.ToDate.trimmed().isEmpty())
            r.ToDate = QStringLiteral("2100/01/01");
        // Both limits belong to the range, so a rate ending 2024/03/31 still applies on that day.
        // If ranges overlap, the earlier entry in the list wins.
        if (r.TaxCode.compare(taxCode, Qt::CaseInsensitive) == 0 && r.FromDate <= day && r.ToDate >= day)
            return r.TaxRate;
    }
    // A caller cannot tell a missing rate from a tax code whose rate really is 0.
    return 0;
}

double sfqor_CalcVATAmount(const QString& kind, double rate, double amount)
{
    // With a rate of 15, "I" turns 100 into 100 * 1.15 = 115.00, and "E" turns 115 back into 115 /
    // 1.15 = 100.00.
    if (kind == "I")
        return sg_RoundTo(2, amount * (1 + rate / 100));
    if (kind == "E")
        return sg_RoundTo(2, amount / (1 + rate / 100));
    return 0;
}

QString sfqor_GetAccessValue(const QString& modCode, int accessNo)
{
    for (const TAccessRule& r : xAccessRules)
        if (r.AccessNo == accessNo && r.ModCode == modCode)
            return r.AccessValue;
    return QString();
}

bool sfqor_CheckUserAccess(const QString& modCode, int accessNo, const QString& showMsg)
{
    // An unknown right gives empty text, which matches none of the letters below and so ends in
    // refusal.
    const QString value = sfqor_GetAccessValue(modCode, accessNo);
    if (value == "Y")
        return true;
    // The dialog is the second operand of &&, so it opens only for these letters. When it is
    // declined, control falls through to the message and the refusal; the two-person dialog is not
    // tried, because its letters are different.
    if ((value == "S" || value == "F" || value == "G") && sfqor_ShowSupervisorOverride(modCode, accessNo))
        return true;
    if ((value == "D" || value == "W" || value == "V") && sfqor_ShowDoubleOverride(modCode, accessNo))
        return true;
    if (showMsg == "Y")
        sg_ShowSecurityAccess(modCode + " [" + QString::number(accessNo) + "]", "SysFuncCorvane",
                              "sfqor_CheckUserAccess", 0);
    return false;
}

namespace {
// Shared by both overrides: they differ only in the dialog kind and in what they do with the
// answer.
TDialogAnswer showOverride(const QString& kind, const QString& modCode, int accessNo)
{
    TDialogRequest r;
    r.Kind = kind;
    r.Fields.insert("xModCode", modCode);
    r.Fields.insert("xAccessNo", QString::number(accessNo));
    return dlg_Show(r);
}
} // namespace

bool sfqor_ShowSupervisorOverride(const QString& modCode, int accessNo)
{
    // Emptied before the dialog so that a name left by an earlier override is not taken for this
    // one's.
    xRetStr[1].clear();
    return showOverride(QStringLiteral("CMN900"), modCode, accessNo).Result == "OK";
}

bool sfqor_ShowDoubleOverride(const QString& modCode, int accessNo)
{
    // Both slots are emptied first, so a declined dialog does not leave the names of an earlier
    // grant behind.
    xRetStr[1].clear();
    xRetStr[2].clear();
    const TDialogAnswer a = showOverride(QStringLiteral("CMN901"), modCode, accessNo);
    if (a.Result != "OK")
        return false;
    // The two supervisors who granted stay in the text slots for the caller.
    xRetStr[1] = a.Fields.value("xAuthUser1");
    xRetStr[2] = a.Fields.value("xAuthUser2");
    return true;
}

void sfqor_ShowParamMaintenance(const QString& formCode)
{
    // The dialog's answer is not used; the call only shows the screen.
    TDialogRequest r;
    r.Kind = QStringLiteral("QOR710");
    r.Fields.insert("xFormCode", formCode);
    dlg_Show(r);
}

// ------------------------------------------------------------------ end of day

bool End_Of_Day_Check()
{
    // Reset before any early return, so a "Y" from a previous call does not survive a call that
    // starts nothing.
    xDayEndRunning = QStringLiteral("N");
    // These three modules pass without touching the log or starting a run.
    if (xModCode == "SEC" || xModCode == "RTN" || xModCode == "UTL")
        return true;
    const QString runDate = sg_GetDate(-1);

    TQuery q(QStringLiteral("EODLog"), &qData->Corvane);
    q.SQL << "SELECT * FROM SYSEODLog " << " WHERE CO = " + sql_Quote(xCO) << "   AND Branch = " + sql_Quote(xBranch)
          << "   AND RunDate = " + sql_Quote(runDate);
    openOrReport(q, "SFQOR-10", "SYSEODLog", "End_Of_Day_Check");
    // A row for the day is enough, whatever its Status: the run has already been claimed.
    if (!q.Eof())
        return true;

    // The period of the day, with the look-up's rule; its slots 1 to 4 hold
    // the period's dates and flags.
    try {
        sld_GetPeriod(runDate);
    } catch (const EQorError& e) {
        sg_ShowError("SFQOR-14", "SQL Error on Table: SYSAP :-\r" + e.Message, "SysFuncCorvane", "sld_GetPeriod");
        throw;
    }
    // sld_GetPeriod has just filled the slots, so slot 2 must be read before anything else can
    // overwrite it. If it holds 2024/01/31 and the run date is the same, the row is marked as
    // month end.
    const QString monthEnd = runDate == xRetStr[2] ? QStringLiteral("Y") : QStringLiteral("N");

    // One statement that either makes the day's row or finds it made by
    // another workstation a moment ago: only the maker starts the run.
    TInsertSQL row(QStringLiteral("SYSEODLog"));
    row.Add("CO", vt_Text(xCO));
    row.Add("Branch", vt_Text(xBranch));
    row.Add("RunDate", vt_Text(runDate));
    row.Add("MonthEnd", vt_Text(monthEnd));
    row.Add("StartDate", vt_Text(QString()));
    row.Add("StartTime", vt_Text(QString()));
    row.Add("EndDate", vt_Text(QString()));
    row.Add("EndTime", vt_Text(QString()));
    row.Add("DTODate", vt_Text(sg_GetDate(0)));
    row.Add("DTOTime", vt_Text(sg_GetTime()));
    row.Add("DTOUser", vt_Text(xUserCode));
    row.Add("DTOMacID", vt_Text(xComputerName, 20));
    row.Add("Status", vt_Text("X"));
    row.Add("LogData", vt_Text(QString()));
    // RETURNING gives a row only when the insert took place; on a conflict the result is empty.
    // PostgreSQL accepts this conflict target only if a unique index or constraint covers exactly
    // CO, Branch and RunDate.
    const QString insert = row.Text() + " ON CONFLICT (CO, Branch, RunDate) DO NOTHING RETURNING RecID";
    TQuery ins(QStringLiteral("EODInsert"), &qData->Corvane);
    ins.SQL << insert;
    // Unlike the reads above, a failure here is not thrown on: the statement is saved to a file,
    // the message is shown and the caller gets false.
    try {
        ins.Open();
    } catch (const EQorError& e) {
        sg_SaveErrorFile(xEXEPath + "SQL/SQLError-Corvane.TXT", insert + " ;");
        dlg_MessageBox("SQL Error\r" + e.Message, "ERROR");
        return false;
    }
    if (ins.Eof())
        return true;   // another workstation started this day's run
    // Reached only by the workstation whose insert returned a row, which keeps two stations from
    // both starting the run.
    xDayEndRunning = QStringLiteral("Y");
    plat::StartProgram(QStringLiteral("qorEOD"), {xCO, xBranch});
    return true;
}

bool sfqor_Check_DayEnd_Progress()
{
    TQuery q(QStringLiteral("EODProgress"), &qData->Corvane);
    // Status is compared as text, so a row still holding the "X" written by End_Of_Day_Check sorts
    // after "9" and is not matched. DTOMacID limits the search to rows written under this
    // computer's name.
    q.SQL << "SELECT * FROM SysEODLog " << " WHERE CO = " + sql_Quote(xCO) << "   AND Branch = " + sql_Quote(xBranch)
          << "   AND Status < " + sql_Quote("9") << "   AND DTOMacID = " + sql_Quote(xComputerName);
    try {
        q.Open();
        return !q.Eof();
    } catch (const EQorError& e) {
        // The error is shown but not passed on, so a failed read answers the same as no run in
        // progress.
        sg_ShowError("SFQOR-11", "SQL Error on Table: SysEODLog :-\r" + e.Message, "SysFuncCorvane",
                     "sfqor_Check_DayEnd_Progress");
        return false;
    }
}

int sfqor_Get_LockAppTimer(const QString& pgmName)
{
    // The tables are searched by the name without its suffix: "qorPOS.exe" becomes "qorPOS". The
    // suffix test is case-sensitive.
    const QString name = pgmName.endsWith(QLatin1String(".exe")) ? pgmName.left(pgmName.size() - 4) : pgmName;
    TQuery q(QStringLiteral("LockTimer"), &qData->Corvane);
    q.SQL << "SELECT LockTime FROM SYSLockAppTimers " << " WHERE CO = " + sql_Quote(xCO)
          << " AND Branch = " + sql_Quote(xBranch) << " AND PgmName = " + sql_Quote(name);
    openOrReport(q, "SFQOR-12", "SYSLockAppTimers", "sfqor_Get_LockAppTimer");
    // The program's own row decides whether there is a lock at all: without it the answer is 0 and
    // the group table is not read.
    if (q.Eof())
        return 0;
    const int programTime = q.FieldByName("LockTime").AsInteger();

    TQuery g(QStringLiteral("GrpLockTimer"), &qData->Corvane);
    g.SQL << "SELECT LockTime FROM SYSGrpLockAppTimers " << " WHERE CO = " + sql_Quote(xCO)
          << " AND Branch = " + sql_Quote(xBranch) << " AND UserGroup = " + sql_Quote(xUserGroup)
          << " AND PgmName = " + sql_Quote(name);
    openOrReport(g, "SFQOR-13", "SYSGrpLockAppTimers", "sfqor_Get_LockAppTimer");
    if (g.Eof())
        return programTime;
    const int groupTime = g.FieldByName("LockTime").AsInteger();
    // A group row replaces the program's time, and 999 or more switches the lock off for that
    // group. With a program time of 10, a group time of 5 gives 5, 999 gives 0, and no group row
    // gives 10.
    return groupTime > 998 ? 0 : groupTime;
}

// ------------------------------------------------------------------ business helpers

void su_Get_Slip_Titles()
{
    // The branch's titles are set in full first, so each early return below leaves a complete set.
    xSlipSource = QStringLiteral("N");
    xSlipName = xCOName;
    xSlipCOName.clear();
    xSlipAddress1 = xBRBusAddress1;
    xSlipAddress2 = xBRBusAddress2;
    xSlipAddress3 = xBRBusAddress3;
    xSlipAddress4 = xBRBusAddress4;
    xSlipTel = xBRTel;
    xSlipFax = xBRFax;
    xSlipEMail = xBREmail;
    xSlipImageCode = QStringLiteral("IMAGESMALL");
    const QString image = sfqor_GetParamValue("BRANCH", 148);
    if (!image.trimmed().isEmpty())
        xSlipImageCode = image;
    // The SysWH row is considered only when parameter 140 is "Y" and xDefWH differs from parameter
    // 1.
    if (sfqor_GetParamValue("BRANCH", 140) != "Y" || xDefWH.trimmed() == sfqor_GetParamValue("BRANCH", 1).trimmed())
        return;
    TQuery q(QStringLiteral("SlipTitles"), &qData->Corvane);
    q.SQL << "SELECT * FROM SysWH " << " WHERE CO = " + sql_Quote(xCO) << " AND WH = " + sql_Quote(xDefWH);
    openOrReport(q, "SFQOR-06", "SysWH", "su_Get_Slip_Titles");
    // A blank first address line keeps all the branch titles, even if other columns of the row are
    // filled.
    if (q.Eof() || q.FieldByName("WHAddress1").AsString().trimmed().isEmpty())
        return;
    // From here the titles come from the SysWH row, and the company name moves to xSlipCOName to
    // make room for WHName.
    xSlipSource = QStringLiteral("W");
    xSlipCOName = xCOName;
    xSlipName = q.FieldByName("WHName").AsString();
    xSlipAddress1 = q.FieldByName("WHAddress1").AsString();
    xSlipAddress2 = q.FieldByName("WHAddress2").AsString();
    xSlipAddress3 = q.FieldByName("WHAddress3").AsString();
    xSlipAddress4 = q.FieldByName("WHAddress4").AsString();
    xSlipTel = q.FieldByName("WHTel").AsString();
    xSlipFax = q.FieldByName("WHFax").AsString();
    xSlipEMail = q.FieldByName("WHEMail").AsString();
    // The image code falls back in steps: the row's own code, then parameter 148, then
    // "IMAGESMALL".
    const QString code = q.FieldByName("WHImageCode").AsString();
    if (!code.trimmed().isEmpty())
        xSlipImageCode = code;
}

int su_SumMemberPoints(int vipNo)
{
    // Within the session's company: member numbers are the company's own.
    TQuery q(QStringLiteral("MemberPoints"), &qData->Corvane);
    // Rows marked "D" add and all others subtract: 100 points with "D" and 30 with another mark
    // give 70.
    q.SQL << "SELECT SUM(CASE WHEN DrCr = " + sql_Quote("D") + " THEN Points ELSE (Points * -1) END) AS Points"
          << " FROM POSVIPTxan" << " WHERE CO = " + sql_Quote(xCO)
          << "   AND VIPNo = " + sql_Quote(QString::number(vipNo)) + "::integer";
    openOrReport(q, "SFQOR-07", "POSVIPTxan", "su_SumMemberPoints");
    // SUM without GROUP BY returns one row even for a member without transactions, holding NULL,
    // so that case goes through AsInteger and not through the Eof branch.
    return q.Eof() ? 0 : q.FieldByName("Points").AsInteger();
}

QString sfqor_Get_VIPMember_Level(int vipNo)
{
    const int points = su_SumMemberPoints(vipNo);
    TQuery q(QStringLiteral("MemberLevel"), &qData->Corvane);
    // BETWEEN includes both ends, so 70 points fall in a band from 70 to 99. Where bands overlap,
    // the lowest SeqNo is taken.
    q.SQL << "SELECT SeqNo, Description, Level, MaxLevel " << " FROM POSVIPProgress"
          << " WHERE " + sql_Quote(QString::number(points)) + "::integer BETWEEN Level AND MaxLevel "
          << " ORDER BY SeqNo";
    openOrReport(q, "SFQOR-08", "POSVIPProgress", "sfqor_Get_VIPMember_Level");
    const bool found = !q.Eof();
    // Slots 1 to 3 are set to 0 when no band fits, so no old values remain; slot 4 carries the
    // points in either case.
    xRetInt[1] = found ? q.FieldByName("SeqNo").AsInteger() : 0;
    xRetInt[2] = found ? q.FieldByName("Level").AsInteger() : 0;
    xRetInt[3] = found ? q.FieldByName("MaxLevel").AsInteger() : 0;
    xRetInt[4] = points;
    return found ? q.FieldByName("Description").AsString() : QString();
}

bool sfqor_Check_OTL_Group()
{
    TQuery q(QStringLiteral("OTLGroup"), &qData->Corvane);
    q.SQL << "SELECT UserGroup " << " FROM SysUserGroup " << " WHERE CO = " + sql_Quote(xCO)
          << " AND UserGroup = " + sql_Quote("OTL");
    openOrReport(q, "SFQOR-04", "SysUserGroup", "sfqor_Check_OTL_Group");
    return !q.Eof();
}

QString sfqor_MakeUniqueCode(const QString& text)
{
    // The code mixes characters of the text with the day of the year, the year and a random
    // number. On 2024/03/05, "ABCD" with random 57 uses 065 and 24 and gives "6A0D6B52C457".
    const QDate day = QDate::fromString(sg_GetDate(0), QStringLiteral("yyyy/MM/dd"));
    const QString doy = QStringLiteral("%1").arg(day.dayOfYear(), 3, 10, QChar('0'));
    const QString yy = QStringLiteral("%1").arg(day.year() % 100, 2, 10, QChar('0'));
    // The upper bound is exclusive, so the number runs from 11 to 98 and has two digits.
    const QString rnd = QString::number(QRandomGenerator::system()->bounded(11, 99));
    // A position outside the text gives nothing, so texts under three characters make a shorter
    // code. For a single character, first and last are the same one.
    auto at = [&](int i) { return i >= 0 && i < text.size() ? QString(text[i]) : QString(); };
    const QString first = at(0), last = text.isEmpty() ? QString() : at(int(text.size()) - 1), second = at(1),
                  third = at(2);
    return "6" + first + doy[0] + last + doy[1] + second + doy[2] + yy[0] + third + yy[1] + rnd;
}

QString sfqor_GetColDesc(const QString& table, const QString& column)
{
    // Column descriptions are kept as column comments.
    TQuery q(QStringLiteral("ColDesc"), &qData->Corvane);
    // Names are compared in lower case, and pg_table_is_visible keeps to tables found through the
    // search path, so a table of the same name in another schema is not picked up.
    q.SQL << "SELECT col_description(c.oid, a.attnum) AS Value"
          << "  FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid"
          << " WHERE lower(c.relname) = lower($1) AND pg_table_is_visible(c.oid)"
          << "   AND lower(a.attname) = lower($2) AND NOT a.attisdropped";
    // The order matters: the first value fills $1 and the second $2.
    q.Params << table.trimmed() << column.trimmed();
    openOrReport(q, "SFQOR-03", "EXTENDED_PROPERTIES", "sfqor_GetColDesc");
    return q.Eof() ? QString() : q.FieldByName("Value").AsString();
}

void sfqor_CreateWorkGrids()
{
    // The main window must exist by now: as parent it owns the grids and deletes them with itself,
    // so no other code should delete them.
    QWidget* parent = frmMAIN000;
    auto make = [parent](const QStringList& headers, const QList<int>& widths) {
        auto* g = new QTableWidget(1, int(headers.size()), parent);
        g->setHorizontalHeaderLabels(headers);
        for (int i = 0; i < widths.size(); ++i)
            g->setColumnWidth(i, widths[i]);
        g->setVisible(false);
        return g;
    };
    xGridCCY = make({"TillNo", "TxTp", "TxNo", "DocNo", "TranDate", "TranTime", "CCYCode", "CCYRateDate", "CCYRate",
                     "CCYAmount"},
                    {50, 50, 70, 70, 70, 70, 70, 70, 70, 70});
    xGridTrigStats = make({" ", "New", "Failed"}, {100, 50, 50});
}
