/*
 * Finds, creates and saves the cash office's day record, which sits in POSCOFConsolidate while the
 * day is open and in POSCOFConsolidateHist once it is closed. Reads look in the open table first
 * and then in history, and the current flag carries that answer to the saves, where it picks the
 * table to update. The saves check access and amounts, build one UPDATE and run it through runOne,
 * which commits only when exactly one row changed. The close of day takes the same UPDATE as text
 * and runs it in its own transaction.
 */
#include "SysCofDay.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysMoney.h"
#include "SysSQLBuild.h"
#include "SysSession.h"
#include "SysUnitOfWork.h"


using namespace qor;

namespace {

QString serverText(const std::exception& e) { return QString::fromUtf8(e.what()).trimmed(); }

// Sets found but not current, which is left to the caller. CloseFloatCapture is taken only when
// hist is true; for an open day the field keeps its initial value.
void readRow(const TRow& r, TCofDayRow& d, bool hist)
{
    d.found = true;
    d.recID = r.Integer("RecID");
    d.openFloat = r.Amount("OpenFloat");
    d.closeFloat = r.Amount("CloseFloat");
    d.cash = r.Amount("Cash");
    d.cheques = r.Amount("Cheques");
    d.creditCards = r.Amount("CreditCards");
    d.vouchers = r.Amount("Vouchers");
    d.transfers = r.Amount("Transfers");
    d.wallets = r.Amount("Wallets");
    // The array counts from 0 and the columns from 1: tender[0] is Tender1Amount and tender[3] is
    // Tender4Amount.
    for (int n = 0; n < 4; ++n)
        d.tender[n] = r.Amount(QStringLiteral("Tender%1Amount").arg(n + 1).toUtf8().constData());
    d.roundingUp = r.Amount("RoundingUp");
    d.roundingDown = r.Amount("RoundingDown");
    d.payOuts = r.Amount("PayOuts");
    d.deposits = r.Amount("Deposits");
    d.floatVariance = r.Amount("FloatVariance");
    d.tillsOverUnder = r.Amount("TillsOverUnder");
    d.vouchersUnPaid = r.Amount("VouchersUnPaid");
    d.vouchersCommission = r.Amount("VouchersCommission");
    if (hist)
        d.closeFloatCapture = r.Amount("CloseFloatCapture");
}

// Begins with a blank because it is appended straight to a table name. The three parameters must
// come in the order company, branch, date; if several rows match, the lowest RecID wins.
const char* kFind = " WHERE CO = $1 AND Branch = $2 AND TranDate = $3 ORDER BY RecID LIMIT 1";

// The amounts that both saves write, in the order of the open row's save.
void setAmounts(TUpdateSQL& u, const TCofDayValues& v)
{
    u.Set("OpenFloat", vt_Amount(v.openFloat));
    u.Set("Cash", vt_Amount(v.cash));
    u.Set("Cheques", vt_Amount(v.cheques));
    u.Set("CreditCards", vt_Amount(v.creditCards));
    u.Set("Vouchers", vt_Amount(v.vouchers));
    u.Set("Transfers", vt_Amount(v.transfers));
    for (int n = 0; n < 4; ++n)
        u.Set(QStringLiteral("Tender%1Amount").arg(n + 1), vt_Amount(v.tender[n]));
    u.Set("Wallets", vt_Amount(v.wallets));
    u.Set("RoundingUp", vt_Amount(v.roundingUp));
    u.Set("RoundingDown", vt_Amount(v.roundingDown));
}

// Adds the audit stamp and the WHERE key together. An update built without this call would have no
// key and reach beyond the one day.
void stampAndKey(TUpdateSQL& u, const QString& branch, const QString& date)
{
    u.Set("DTODate", vt_Text(sg_GetDate(0)));
    u.Set("DTOTime", vt_Text(sg_GetTime()));
    u.Set("DTOUser", vt_Text(xUserCode, 10));
    u.Set("DTOMacID", vt_Text(xComputerName, 20));
    u.Where("CO", vt_Text(xCO));
    u.Where("Branch", vt_Text(branch));
    u.Where("TranDate", vt_Text(date));
}

// A new amount in TCofDayValues has to be added to this list, or it would go into the SQL
// unchecked.
bool finite(const TCofDayValues& v)
{
    const double all[] = {v.openFloat, v.closeFloat, v.cash, v.cheques, v.creditCards, v.vouchers, v.transfers,
                          v.wallets, v.tender[0], v.tender[1], v.tender[2], v.tender[3], v.roundingUp,
                          v.roundingDown, v.payOuts, v.deposits, v.floatVariance, v.tillsOverUnder,
                          v.vouchersUnPaid, v.vouchersCommission};
    for (double a : all)
        if (!sg_IsAmount(a))
            return false;
    return true;
}

// For a single UPDATE that must hit exactly one row. A database error comes back as text in the
// result, so callers need no try block.
TCofDayResult runOne(const QString& sql)
{
    TCofDayResult out;
    try {
        TUnitOfWork tx(qData->Corvane);
        const auto changed = tx.Exec(sql).Affected();
        // Any count but 1 leaves without Commit, and the unit of work undoes the change as it goes
        // out of scope.
        if (changed != 1) {
            out.error = QStringLiteral("The day record was not found: nothing was saved");
            return out;   // rolled back
        }
        tx.Commit();
        out.ok = true;
    } catch (const std::exception& e) {
        out.error = QStringLiteral("SQL Error\r") + serverText(e);
    }
    return out;
}

} // namespace

// Three results are possible: a row, no row with error blank, or an error with its number. Callers
// must look at error first, since found is false after a failed read as well.
TCofDayFind cday_Find(const QString& branch, const QString& date)
{
    TCofDayFind f;
    const QStringList key{xCO, branch, date};
    try {
        const TRows r = uow_Read(qData->Corvane, "SELECT * FROM POSCOFConsolidate" + QString::fromLatin1(kFind), key);
        // An open row ends the search, so history is not read for a day that is still open.
        if (!r.Empty()) {
            readRow(r[0], f.row, false);
            f.row.current = true;
            return f;
        }
    } catch (const std::exception& e) {
        // Returns at once instead of trying history: after a failed read it is unknown whether the
        // day is open.
        f.error = serverText(e);
        f.errorNo = QStringLiteral("220-01");
        return f;
    }
    // current stays as it was here, which marks a row found in this table as a closed day.
    try {
        const TRows r =
            uow_Read(qData->Corvane, "SELECT * FROM POSCOFConsolidateHist" + QString::fromLatin1(kFind), key);
        if (!r.Empty())
            readRow(r[0], f.row, true);
    } catch (const std::exception& e) {
        f.error = serverText(e);
        f.errorNo = QStringLiteral("220-02");
    }
    return f;
}

// Takes the nearest earlier closed day, not strictly the day before: with the 3rd, 4th and 6th in
// history, asking for the 5th gives the 4th. Dates are compared as text, which works for
// yyyy/mm/dd; a blank date would sort below every other and is excluded. The result is 0 when no
// earlier day exists. A failed read throws, and the caller has to catch it.
double cday_LastClosingFloat(const QString& branch, const QString& date)
{
    const TRows r = uow_Read(qData->Corvane, 
        QStringLiteral("SELECT CloseFloat FROM POSCOFConsolidateHist WHERE CO = $1 AND Branch = $2 AND TranDate < $3 "
                       "AND COALESCE(TranDate, '') <> '' ORDER BY TranDate DESC, RecID DESC LIMIT 1"),
        {xCO, branch, date});
    return r.Empty() ? 0 : r[0].Amount(0);
}

// Tries the insert, then reads the day back to learn what really happened, because the insert may
// add nothing without failing. If another workstation made the day first, its row and its opening
// float stand, and openFloat is not used.
TCofDayResult cday_Create(const QString& branch, const QString& date, double openFloat)
{
    TCofDayResult out;
    if (!sg_IsAmount(openFloat)) {
        out.error = QStringLiteral("The opening float is not an amount");
        return out;
    }
    // Every column but RecID, in the table's order.
    static const char* const kZeroes[] = {
        "Cash", "Cheques", "CreditCards", "Vouchers", "Transfers", "Tender1Amount", "Tender2Amount", "Tender3Amount",
        "Tender4Amount", "PayOuts", "Deposits", "PDCheques", "Voucherspaid", "CloseFloat", "OfficialValue",
        "CashsaleExcl", "CashsaleIncl", "CashsaleVAT", "CashsaleCostex", "Cashsaleprft", "Cashsalegp", "AccsaleExcl",
        "AccsaleIncl", "AccsaleVAT", "AccsaleCostex", "Accsaleprft", "Accsalegp", "CashretnExcl", "CashretnIncl",
        "CashretnVAT", "CashretnCostex", "Cashretnprft", "Cashretngp", "AccretnExcl", "AccretnIncl", "AccretnVAT",
        "AccretnCostex", "Accretnprft", "Accretngp", "ExemptSales", "Payments", "Lbpayments"};
    static const char* const kTail[] = {"Creditcardscount", "Voucherscount", "Closefloatcapture", "Transfercount",
                                        "RoundingUp", "RoundingDown", "FloatVariance", "TillsOverUnder",
                                        "VouchersUnPaid", "VouchersCommission", "Wallets"};
    TInsertSQL ins(QStringLiteral("POSCOFConsolidate"));
    ins.Add("CO", vt_Text(xCO));
    ins.Add("Branch", vt_Text(branch));
    ins.Add("TranDate", vt_Text(date));
    ins.Add("OpenFloat", vt_Amount(openFloat));
    for (const char* c : kZeroes)
        ins.Add(QString::fromLatin1(c), vt_Amount(0));
    // The stamp sits between the two zero lists to keep the table's column order.
    ins.Add("DTODate", vt_Text(sg_GetDate(0)));
    ins.Add("DTOTime", vt_Text(sg_GetTime()));
    ins.Add("DTOUser", vt_Text(xUserCode, 10));
    ins.Add("DTOMacID", vt_Text(xComputerName, 20));
    for (const char* c : kTail)
        ins.Add(QString::fromLatin1(c), vt_Amount(0));
    // A closed day stays closed; a day another workstation has just made is
    // shared.
    const QString sql = ins.SelectText("NOT EXISTS (SELECT 1 FROM POSCOFConsolidateHist H WHERE H.CO = " +
                                       vt_Text(xCO) + " AND H.Branch = " + vt_Text(branch) +
                                       " AND H.TranDate = " + vt_Text(date) + ")") +
                        QStringLiteral(" ON CONFLICT (CO, Branch, TranDate) DO NOTHING");
    try {
        TUnitOfWork tx(qData->Corvane);
        tx.Exec(sql);
        tx.Commit();
    } catch (const std::exception& e) {
        out.error = QStringLiteral("SQL Error\r") + serverText(e);
        return out;
    }
    // ON CONFLICT hides whether this call added the row, so the answer comes from a fresh read
    // after the commit.
    const TCofDayFind f = cday_Find(branch, date);
    if (!f.error.isEmpty()) {
        out.error = "SQL Error on Table: POSCOFConsolidate :-\r" + f.error;
        return out;
    }
    // A row found only in history means the NOT EXISTS condition kept the insert out.
    if (!f.row.found || !f.row.current) {
        out.error = "The day " + date + " is closed: no open day was created";
        return out;
    }
    out.ok = true;
    out.recID = f.row.recID;
    return out;
}

// Guards changes to closed days only; saving an open day does not ask for it.
bool cday_MayChangeClosedDay() { return sfqor_GetAccessValue(QStringLiteral("COF"), 31) == QLatin1String("Y"); }

// If the day was closed after the screen read it as open, the update of the open table finds no
// row and runOne reports that nothing was saved.
TCofDayResult cday_Save(const QString& branch, const QString& date, bool current, const TCofDayValues& v)
{
    if (!current && !cday_MayChangeClosedDay())
        return {false, QStringLiteral("No access to change a closed day (COF 31)"), 0};
    if (!finite(v))
        return {false, QStringLiteral("An amount of the day is not a number: nothing was saved"), 0};
    return runOne(cday_SaveStatement(branch, date, current, v));
}

// Only builds the text, without testing access or amounts. cday_Save does both first; the close of
// day checks the amounts through cday_Finite in ccd_Prepare.
QString cday_SaveStatement(const QString& branch, const QString& date, bool current, const TCofDayValues& v)
{
    // The same columns are written in either table, so current changes nothing but the table name.
    TUpdateSQL u(current ? QStringLiteral("POSCOFConsolidate") : QStringLiteral("POSCOFConsolidateHist"));
    setAmounts(u, v);
    u.Set("VouchersCommission", vt_Amount(v.vouchersCommission));
    u.Set("PayOuts", vt_Amount(v.payOuts));
    u.Set("Deposits", vt_Amount(v.deposits));
    u.Set("CloseFloat", vt_Amount(v.closeFloat));
    u.Set("FloatVariance", vt_Amount(v.floatVariance));
    u.Set("TillsOverUnder", vt_Amount(v.tillsOverUnder));
    u.Set("VouchersUnPaid", vt_Amount(v.vouchersUnPaid));
    stampAndKey(u, branch, date);
    return u.Text();
}

bool cday_Finite(const TCofDayValues& v) { return finite(v); }

// Works on closed days only, so the access right is needed on every call. Unlike cday_Save, it
// leaves VouchersCommission as stored.
TCofDayResult cday_SaveHist(const QString& branch, const QString& date, const TCofDayValues& v)
{
    if (!cday_MayChangeClosedDay())
        return {false, QStringLiteral("No access to change a closed day (COF 31)"), 0};
    if (!finite(v))
        return {false, QStringLiteral("An amount of the day is not a number: nothing was saved"), 0};
    TUpdateSQL u(QStringLiteral("POSCOFConsolidateHist"));
    setAmounts(u, v);
    u.Set("PayOuts", vt_Amount(v.payOuts));
    u.Set("Deposits", vt_Amount(v.deposits));
    u.Set("CloseFloat", vt_Amount(v.closeFloat));
    // The closing float is written to both columns, so the captured figure follows a correction
    // made after the close.
    u.Set("CloseFloatCapture", vt_Amount(v.closeFloat));
    u.Set("FloatVariance", vt_Amount(v.floatVariance));
    u.Set("TillsOverUnder", vt_Amount(v.tillsOverUnder));
    u.Set("VouchersUnPaid", vt_Amount(v.vouchersUnPaid));
    stampAndKey(u, branch, date);
    return runOne(u.Text());
}
