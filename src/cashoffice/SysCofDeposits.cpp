/*
 * Books the bank deposits of a branch's cash office, takes them back and compares them with the
 * cash collected from the tills. Input for a new deposit passes dep_Check, then dep_SaveDeposit
 * writes the deposit, control row, cheques and currency split through one TUnitOfWork;
 * dep_DeleteDeposit reverses this from the amounts stored on the row. Both go through moveControl,
 * so the day's control row must exist before either can succeed. Cheques are tied to their deposit
 * by date and slip number, not by RecID. A rule broken inside a transaction is thrown as TRefusal,
 * which skips the Commit and becomes the result's error text.
 */
#include "SysCofDeposits.h"

#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysCurrencySplit.h"
#include "SysFuncGlobal.h"
#include "SysMoney.h"
#include "SysSQLBuild.h"
#include "SysSession.h"
#include "SysUnitOfWork.h"


using namespace qor;

namespace {

QString serverText(const std::exception& e) { return QString::fromUtf8(e.what()).trimmed(); }

// Stamps an update with the date, time, user and machine of the change. moveControl applies it on
// a save and on a delete alike, so the control row shows who moved its Deposits.
void setAudit(TUpdateSQL& u)
{
    u.Set("DTODate", vt_Text(sg_GetDate(0)));
    u.Set("DTOTime", vt_Text(sg_GetTime()));
    u.Set("DTOUser", vt_Text(xUserCode));
    u.Set("DTOMacID", vt_Text(xComputerName, 20));
}

// Turns a result row into a deposit and marks it found. It reads by column name, so the query must
// return the columns of kDepositColumns, be it a SELECT or a DELETE with RETURNING.
TDepositRow depositOf(const TRow& r)
{
    TDepositRow d;
    d.found = true;
    d.recID = r.Integer("RecID");
    d.branch = r.Text("Branch");
    d.cofTillNo = r.Text("COFTillNo");
    d.date = r.Text("DepositDate");
    d.time = r.Text("DepositTime");
    d.slipNo = r.Text("DepositSlipNo");
    d.reference = r.Text("Reference");
    d.cash = r.Amount("Cash");
    d.cheques = r.Amount("Cheques");
    d.dtoDate = r.Text("DTODate");
    d.dtoTime = r.Text("DTOTime");
    d.dtoUser = r.Text("DTOUser");
    d.dtoMacID = r.Text("DTOMacID");
    return d;
}

// Runs either cheque query, with params bound to $1, $2 and so on in list order. A failure is put
// in error instead of being thrown, so callers must look there before taking an empty list to mean
// no cheques. The cheques come back unticked.
TChequeList readCheques(const QString& sql, const QStringList& params)
{
    TChequeList out;
    try {
        for (const auto& r : uow_Read(qData->Corvane, sql, params)) {
            TCofDepositCheque c;
            c.recID = r.Integer("RecID");
            c.cheqDate = r.Text("CheqDate");
            c.cheqNo = r.Text("CheqNo");
            c.cheqBank = r.Text("CheqBank");
            c.cheqName = r.Text("CheqName");
            c.cheqAccNo = r.Text("CheqAccNo");
            c.phone = r.Text("Phone");
            c.idNo = r.Text("IDNo");
            c.amount = r.Amount("Amount");
            out.cheques << c;
        }
    } catch (const std::exception& e) {
        out.error = serverText(e);
    }
    return out;
}

// The control row of the deposit's day moved by what the deposit banks
// (sign +1) or gives back (sign -1); exactly one row must change.
void moveControl(TUnitOfWork& tx, const QString& branch, const QString& date, double banked, int sign)
{
    TUpdateSQL u(QStringLiteral("POSCOFControl"));
    // The database does the arithmetic on the row's current value, so a figure read earlier cannot
    // overwrite another user's deposit. An amount of 750.50 with sign -1 becomes "Deposits -
    // 750.50". The blank after the operator matters: were the amount negative, two adjoining minus
    // signs would start an SQL comment.
    u.Set("Deposits", QStringLiteral("Deposits ") + (sign > 0 ? "+ " : "- ") + vt_Amount(banked));
    setAudit(u);
    u.Where("CO", vt_Text(xCO));
    u.Where("Branch", vt_Text(branch));
    u.Where("TranDate", vt_Text(date));
    const auto changed = tx.Exec(u.Text()).Affected();
    if (changed == 0)
        throw TRefusal{QString(), "no cash-office control row for " + date};
    // The update has already run by the time the rows are counted. Throwing here keeps the caller
    // from reaching its Commit.
    if (changed != 1)
        throw TRefusal{QString(), "more than one cash-office control row for " + date};
}

// One column list for the reads, the recon and the delete. A field added to depositOf needs its
// column here as well.
const QString kDepositColumns = QStringLiteral(
    "RecID, Branch, COFTillNo, DepositDate, DepositTime, DepositSlipNo, Reference, Cash, Cheques, DTODate, DTOTime, "
    "DTOUser, DTOMacID");

} // namespace

// A day without a control row gives found false, a blank error and zero amounts, which differs
// from a failed read only by the error text.
TDepositSummary dep_ReadSummary(const QString& branch, const QString& date)
{
    TDepositSummary s;
    try {
        // If a day has several control rows, the one with the lowest RecID is shown, whereas
        // moveControl refuses such a day.
        const TRows r = uow_Read(qData->Corvane, 
            QStringLiteral("SELECT Cash, Cheques, Deposits, Payouts FROM POSCOFControl WHERE CO = $1 AND "
                           "Branch = $2 AND TranDate = $3 ORDER BY RecID LIMIT 1"),
            {xCO, branch, date});
        if (r.Empty())
            return s;
        s.found = true;
        s.cash = r[0].Amount("Cash");
        s.cheques = r[0].Amount("Cheques");
        s.deposits = r[0].Amount("Deposits");
        s.payouts = r[0].Amount("Payouts");
        s.tillTotal = sg_RoundTo(2, s.cash + s.cheques);
        // With cash 1000.00, cheques 250.50, deposits 400.00 and payouts 100.00, the till total is
        // 1250.50 and 750.50 remains available.
        s.available = sg_RoundTo(2, s.tillTotal - (s.deposits + s.payouts));
    } catch (const std::exception& e) {
        s.error = serverText(e);
    }
    return s;
}

// Returns the statement without running it, so the values are written into the text through
// vt_Text instead of being bound. RecID settles the order of deposits with equal times.
QString dep_ListSQL(const QString& branch, const QString& date)
{
    return "SELECT * FROM POSCOFDeposits WHERE CO = " + vt_Text(xCO) + " AND Branch = " + vt_Text(branch) +
           " AND DepositDate = " + vt_Text(date) + " ORDER BY DepositTime, RecID";
}

// COALESCE lets a null deposit date count as outstanding just like a blank one, which covers
// cheques never banked as well as those released by dep_DeleteDeposit.
TChequeList dep_OutstandingCheques(const QString& branch)
{
    return readCheques(QStringLiteral("SELECT * FROM POSCheqMst WHERE CO = $1 AND Branch = $2 AND "
                                      "COALESCE(DepositDate, '') = '' ORDER BY TranDate DESC, RecID DESC"),
                       {xCO, branch});
}

// Date and slip number are the link that dep_SaveDeposit writes on each cheque. This is why a slip
// number may be used just once per branch and date: two deposits sharing it would share their
// cheques too.
TChequeList dep_DepositCheques(const QString& branch, const QString& date, const QString& slipNo)
{
    return readCheques(QStringLiteral("SELECT * FROM POSCheqMst WHERE CO = $1 AND Branch = $2 AND DepositDate = $3 "
                                      "AND DepositSlipNo = $4 ORDER BY TranDate DESC, RecID DESC"),
                       {xCO, branch, date, slipNo});
}

// Rounds once, after adding, to clear the binary residue of the sum: 0.10 and 0.20 add up to
// slightly more than 0.30 as doubles.
double dep_TickedTotal(const QList<TCofDepositCheque>& cheques)
{
    double total = 0;
    for (const TCofDepositCheque& c : cheques)
        if (c.ticked)
            total += c.amount;
    return sg_RoundTo(2, total);
}

// Stops at the first failure, so one message and one focus field are returned even if several
// fields are blank.
TDepositCheck dep_Check(const TDepositInput& in)
{
    if (in.date.trimmed().isEmpty())
        return {QStringLiteral("Enter the Deposit Date"), QStringLiteral("date")};
    if (in.slipNo.trimmed().isEmpty())
        return {QStringLiteral("Enter the Deposit Slip Number"), QStringLiteral("slip")};
    if (in.reference.trimmed().isEmpty())
        return {QStringLiteral("Enter the Deposit Reference Number"), QStringLiteral("reference")};
    // Cash and cheques are tested separately, so a deposit of cheques alone passes with cash 0,
    // and one of cash alone passes with nothing ticked.
    if (sg_SameAmount(in.cash, 0) && sg_SameAmount(dep_TickedTotal(in.cheques), 0))
        return {QStringLiteral("Deposit total CANNOT be Zero"), QStringLiteral("cash")};
    return {};
}

// Runs dep_Check itself, so a caller that skipped the check still cannot store a deposit with a
// blank slip number or a zero total.
TDepositResult dep_SaveDeposit(const TDepositInput& in)
{
    TDepositResult out;
    const TDepositCheck check = dep_Check(in);
    if (!check.refusal.isEmpty()) {
        out.error = check.refusal;
        return out;
    }
    const QString branch = in.branch.trimmed().isEmpty() ? xBranch : in.branch.trimmed();
    // Trimmed once here, so the duplicate test, the deposit row, the cheques and the currency key
    // start from the same text.
    const QString slipNo = in.slipNo.trimmed();
    const double cash = sg_RoundTo(2, in.cash);
    const double cheques = dep_TickedTotal(in.cheques);
    try {
        TUnitOfWork tx(qData->Corvane);
        // Asked through tx, so the test belongs to the same transaction as the insert that relies
        // on it.
        const TRows used = tx.Exec(
            "SELECT RecID FROM POSCOFDeposits WHERE CO = $1 AND Branch = $2 AND DepositDate = $3 AND "
            "DepositSlipNo = $4",
            {xCO, branch, in.date, slipNo});
        if (!used.Empty())
            throw TRefusal{QString(), "Deposit Slip Number " + slipNo + " is already used on " + in.date};

        TInsertSQL ins(QStringLiteral("POSCOFDeposits"));
        ins.Add("CO", vt_Text(xCO));
        ins.Add("Branch", vt_Text(branch));
        ins.Add("COFTillNo", vt_Text(QString()));
        ins.Add("DepositDate", vt_Text(in.date));
        ins.Add("DepositTime", vt_Text(in.time));
        ins.Add("DepositSlipNo", vt_Text(slipNo, 20));
        ins.Add("Reference", vt_Text(in.reference.trimmed(), 20));
        ins.Add("Cash", vt_Amount(cash));
        ins.Add("Cheques", vt_Amount(cheques));
        for (const char* t : {"Tender1Amount", "Tender2Amount", "Tender3Amount", "Tender4Amount"})
            ins.Add(t, vt_Amount(0));
        ins.Add("DTODate", vt_Text(sg_GetDate(0)));
        ins.Add("DTOTime", vt_Text(sg_GetTime()));
        ins.Add("DTOUser", vt_Text(xUserCode));
        ins.Add("DTOMacID", vt_Text(xComputerName, 20));
        // RETURNING hands back the new RecID with the insert, so no second query has to find the
        // row.
        out.recID = tx.Exec(ins.Text() + QStringLiteral(" RETURNING RecID"))[0].Integer(0);

        // Cash 500.00 with ticked cheques of 250.50 raises Deposits by 750.50. dep_DeleteDeposit
        // later takes off the same sum, worked out from the Cash and Cheques stored above.
        moveControl(tx, branch, in.date, sg_RoundTo(2, cash + cheques), +1);

        for (const TCofDepositCheque& c : in.cheques) {
            if (!c.ticked)
                continue;
            TUpdateSQL u(QStringLiteral("POSCheqMst"));
            u.Set("DepositDate", vt_Text(in.date));
            u.Set("Status", vt_Text("P"));
            u.Set("DepositSlipNo", vt_Text(slipNo, 20));
            u.Where("RecID", vt_Integer(c.recID));
            u.Where("CO", vt_Text(xCO));
            u.Where("Branch", vt_Text(branch));
            // The cheque must still be outstanding when it is updated, as the editor's list may be
            // old by now. If another deposit has taken it, no row matches and the whole deposit is
            // refused, since its stored cheque total would otherwise include money banked
            // elsewhere.
            u.Where("COALESCE(DepositDate, '')", vt_Text(QString()));
            if (tx.Exec(u.Text()).Affected() != 1)
                throw TRefusal{QString(), "Cheque " + c.cheqNo.trimmed() + " was banked by another user"};
        }

        // Without a capture no currency lines are written. With one, they run in the same
        // transaction, so a failing line also stops the deposit.
        if (in.capture) {
            const TSplitTransaction key{xCOFTillNo, QStringLiteral("COFDEP"), 0, slipNo, in.date, in.time, branch};
            for (const QString& s : ccy_SaveStatements(*in.capture, key, TSplitSave::NewTransaction))
                tx.Exec(s);
        }
        tx.Commit();
        out.done = true;
    } catch (const TRefusal& r) {
        // Clears the RecID that the insert may already have set, as that row was not committed.
        out = TDepositResult{};
        out.error = r.text;
    } catch (const std::exception& e) {
        out = TDepositResult{};
        out.error = QStringLiteral("SQL Error\r") + serverText(e);
    }
    return out;
}

TDepositRow dep_ReadDeposit(const QString& branch, int recID)
{
    TDepositRow d;
    try {
        // Company and branch are matched along with the RecID, so a deposit of another branch is
        // reported as not found.
        const TRows r = uow_Read(qData->Corvane, 
            "SELECT " + kDepositColumns + " FROM POSCOFDeposits WHERE RecID = $1::integer AND CO = $2 AND Branch = $3",
            {QString::number(recID), xCO, branch});
        if (!r.Empty())
            d = depositOf(r[0]);
    } catch (const std::exception& e) {
        d.error = serverText(e);
    }
    return d;
}

TDepositRow dep_FindDeposit(const QString& branch, const QString& slipNo, const QString& date, const QString& time)
{
    TDepositRow d;
    try {
        const TRows r = uow_Read(qData->Corvane, 
            "SELECT " + kDepositColumns +
                " FROM POSCOFDeposits WHERE CO = $1 AND Branch = $2 AND DepositDate = $3 AND DepositTime = $4 AND "
                "DepositSlipNo = $5 ORDER BY RecID LIMIT 1",
            {xCO, branch, date, time, slipNo});
        if (!r.Empty())
            d = depositOf(r[0]);
    } catch (const std::exception& e) {
        d.error = serverText(e);
    }
    return d;
}

// Date, time and slip number must be passed as stored on the deposit row, because they have to
// equal the key its currency lines were saved under. The till takes no part: dep_SaveDeposit
// leaves it blank on the row.
QString dep_CurrencyLinesDelete(const TDepositRow& d)
{
    // Slip number and date name one deposit of the branch; its time and
    // type complete the lines' key.
    return "DELETE FROM POSCOFTillCCYTxans WHERE CO = " + vt_Text(xCO) + " AND Branch = " + vt_Text(d.branch) +
           " AND TxTp = 'COFDEP' AND DocNo = " + vt_Text(d.slipNo) + " AND TranDate = " + vt_Text(d.date) +
           " AND TranTime = " + vt_Text(d.time);
}

TDepositResult dep_DeleteDeposit(const QString& branch, int recID)
{
    TDepositResult out;
    try {
        TUnitOfWork tx(qData->Corvane);
        // Deleting and reading in one statement makes the returned row the proof that this call
        // removed the deposit. A second delete of the same RecID gets no row and stops before the
        // control row is lowered again.
        const TRows gone = tx.Exec(
            "DELETE FROM POSCOFDeposits WHERE RecID = $1 AND CO = $2 AND Branch = $3 RETURNING " +
                kDepositColumns,
            {QString::number(recID), xCO, branch});
        if (gone.Size() != 1)
            throw TRefusal{QString(), QStringLiteral("Deposit already deleted")};
        const TDepositRow d = depositOf(gone[0]);
        if (ccy_SplitActive())
            tx.Exec(dep_CurrencyLinesDelete(d));
        moveControl(tx, branch, d.date, sg_RoundTo(2, d.cash + d.cheques), -1);
        // A deposit of cash alone has no cheques to release. Otherwise they are found by date and
        // slip number and made outstanding again, so dep_OutstandingCheques lists them once more.
        if (!sg_SameAmount(d.cheques, 0)) {
            TUpdateSQL u(QStringLiteral("POSCheqMst"));
            u.Set("DepositDate", vt_Text(QString()));
            u.Set("Status", vt_Text("O"));
            u.Set("DepositSlipNo", vt_Text(QString()));
            u.Where("CO", vt_Text(xCO));
            u.Where("Branch", vt_Text(branch));
            u.Where("DepositDate", vt_Text(d.date));
            u.Where("DepositSlipNo", vt_Text(d.slipNo));
            tx.Exec(u.Text());
        }
        tx.Commit();
        out.done = true;
        // Set after the Commit, so the refusal and error paths have no RecID to clear.
        out.recID = recID;
    } catch (const TRefusal& r) {
        out.error = r.text;
    } catch (const std::exception& e) {
        out.error = QStringLiteral("SQL Error\r") + serverText(e);
    }
    return out;
}

TRecon dep_ReadRecon(const QString& branch, const QString& slipNo, const QString& date, const QString& time)
{
    TRecon out;
    try {
        const TRows self = uow_Read(qData->Corvane, 
            "SELECT " + kDepositColumns +
                " FROM POSCOFDeposits WHERE CO = $1 AND Branch = $2 AND DepositDate = $3 AND DepositTime = $4 AND "
                "DepositSlipNo = $5 ORDER BY RecID LIMIT 1",
            {xCO, branch, date, time, slipNo});
        if (self.Empty())
            return out;
        out.deposit = depositOf(self[0]);
        // The comparison below is strictly earlier, so two deposits stamped in the same second are
        // not each other's predecessor.
        const QString stamp = out.deposit.dtoDate + " " + out.deposit.dtoTime;
        // Stamps are "yyyy/mm/dd HH:mm:ss" texts: their byte order is their
        // time order.
        const TRows prev = uow_Read(qData->Corvane, 
            "SELECT " + kDepositColumns +
                " FROM POSCOFDeposits WHERE CO = $1 AND Branch = $2 AND RecID <> $3::integer AND "
                "(COALESCE(DTODate, '') || ' ' || COALESCE(DTOTime, '')) < $4 "
                "ORDER BY DTODate DESC, DTOTime DESC, RecID DESC LIMIT 1",
            {xCO, branch, QString::number(out.deposit.recID), stamp});
        // Without an earlier deposit the pickups have no lower limit. The deposit itself is
        // already filled in, but found stays false.
        if (prev.Empty())
            return out;
        out.previous = depositOf(prev[0]);
    } catch (const std::exception& e) {
        out.errorNo = QStringLiteral("000-002");
        out.error = QStringLiteral("SQL Error on Table: POSCOFDeposits\r") + serverText(e);
        return out;
    }
    try {
        // If the previous deposit was stamped at 17:00:00 and this one at 18:00:00 on the same
        // day, a pickup at 17:00:00 is left out and one at 18:00:00 is counted.
        const TRows p = uow_Read(qData->Corvane, 
            QStringLiteral("SELECT TillNo, SUM(Cash) AS Cash FROM POSTillPickups WHERE CO = $1 AND Branch = $2 AND "
                           "(PickUpDate || ' ' || PickUpTime) > $3 AND (PickUpDate || ' ' || PickUpTime) <= $4 "
                           "GROUP BY TillNo ORDER BY TillNo"),
            {xCO, branch, out.previous.dtoDate + " " + out.previous.dtoTime,
             out.deposit.dtoDate + " " + out.deposit.dtoTime});
        for (const auto& r : p) {
            const TReconTill t{r.Text("TillNo"), r.Amount("Cash")};
            out.tills << t;
            out.put += t.cash;
        }
    } catch (const std::exception& e) {
        out.errorNo = QStringLiteral("000-003");
        out.error = QStringLiteral("SQL Error on Table: POSTillPickups :-\r") + serverText(e);
        return out;
    }
    out.put = sg_RoundTo(2, out.put);
    // Negative when less was banked than collected: pickups of 500.00 and 300.25 against deposit
    // cash of 800.00 give -0.25. Cheques take no part.
    out.difference = sg_RoundTo(2, out.deposit.cash - out.put);
    out.found = true;
    return out;
}
