/*
 * Writes the rows that tills and a cash office would leave in a company database, so tests can
 * start from a known trading state. The TillPrograms methods each write one kind of event through
 * the SQL builders, and those for sales, refunds, payments and till payouts also move the running
 * totals on the till's POSTillMaster row. The object remembers each till's cash-up number, so
 * till() or followCashup() has to come before the events of that till. On top of this,
 * loadScenario lays down the fixed data of a named scenario and loadScenarioDay then adds its day
 * of trading.
 */
#include "TillPrograms.h"

#include "SysSQLBuild.h"

#include <QStringList>

#include <stdexcept>

namespace tillprog {

namespace {

// The order has to match the values array in tenderValue: the two are paired by index alone, so a
// column moved here without its value would book, say, cheques as cards. closeCorrectionsDay also
// uses this list to zero the takings.
const char* const kTenderColumns[] = {"Cash", "Cheques", "CreditCards", "Vouchers", "Transfers", "Wallets",
                                      "TenderAmount1", "TenderAmount2", "TenderAmount3", "TenderAmount4"};

// Index i runs from 0 to 9 and is not checked. 0 to 5 are the named tenders and 6 to 9 are
// tender[0] to tender[3], so i = 7 gives tender[1], which belongs to TenderAmount2.
double tenderValue(const TTenders& t, int i)
{
    const double values[] = {t.cash,      t.cheques,   t.creditCards, t.vouchers,  t.transfers,
                             t.wallets,   t.tender[0], t.tender[1],   t.tender[2], t.tender[3]};
    return values[i];
}

void addTenders(TInsertSQL& s, const TTenders& t)
{
    for (int i = 0; i < 10; ++i)
        s.Add(QString::fromLatin1(kTenderColumns[i]), vt_Amount(tenderValue(t, i)));
}

// User and workstation are fixed, so rows written here carry the same origin whatever session the
// test has set. Date and time are stored as the text given.
void addStamp(TInsertSQL& s, const QString& date, const QString& time)
{
    s.Add("DTODate", vt_Text(date));
    s.Add("DTOTime", vt_Text(time));
    s.Add("DTOUser", vt_Text("TILL"));
    s.Add("DTOMacID", vt_Text("TILL-PC"));
}

} // namespace

// Adds all ten tenders, the four numbered ones included. Cash 500 with cheques 300 gives 800,
// which document() uses as the document's total.
double TTenders::total() const
{
    double sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += tenderValue(*this, i);
    return sum;
}

// The database is held by reference, as a TestDatabase cannot be copied, so it must outlive this
// object. The cash-up map starts empty even when the database already has tills.
TillPrograms::TillPrograms(const testdb::TestDatabase& db, QString co, QString branch)
    : m_db(db), m_co(std::move(co)), m_branch(std::move(branch))
{
}

// Adds the till and answers its RecID. The cash-up number is also kept in m_cashup, from where
// later documents, payouts and pickups of this till take it.
int TillPrograms::till(const TTillSetup& t)
{
    TInsertSQL s("POSTillMaster");
    s.Add("CO", vt_Text(m_co));
    s.Add("Branch", vt_Text(m_branch));
    s.Add("TillNo", vt_Text(t.tillNo));
    s.Add("CashupNo", vt_Integer(t.cashupNo));
    s.Add("Name", vt_Text(t.name));
    s.Add("DefaultName", vt_Text(t.defaultName));
    s.Add("Status", vt_Text(t.status));
    s.Add("OpenFloat", vt_Amount(t.openFloat));
    s.Add("AdminTill", vt_Text(t.adminTill));
    s.Add("SysLock", vt_Text(t.sysLock));
    s.Add("UnlockKey", vt_Text(t.unlockKey));
    s.Add("COFTillNo", vt_Text(t.cofTillNo));
    // Every special kind of till starts switched off; a test that needs one updates the row
    // afterwards, as the returns till of the currency scenario does.
    for (const char* flag : {"ReliefTill", "ReturnTill", "ReturnVouchers", "TellerTill", "ExpressTill",
                             "ParkSalesOnly", "OffLineTill"})
        s.Add(QString::fromLatin1(flag), vt_Text("N"));
    m_db.exec(s.Text());
    m_cashup.insert(t.tillNo, t.cashupNo);
    return m_db.count("SELECT RecID FROM POSTillMaster WHERE CO = " + vt_Text(m_co) + " AND Branch = " +
                      vt_Text(m_branch) + " AND TillNo = " + vt_Text(t.tillNo));
}

// Writes the document header and then moves the till's takings by the same tenders. The sign
// applies to the till only: a refund of cash 100 stores a header with a total of +100 and lowers
// the till's Cash by 100. The till row must exist already, otherwise the update matches nothing
// and only the header remains.
void TillPrograms::document(const QString& txTp, const QString& tillNo, const QString& date, const QString& docNo,
                            const TTenders& tenders, double sign)
{
    const double total = tenders.total();
    TInsertSQL s("DOCHeader");
    s.Add("CO", vt_Text(m_co));
    s.Add("Branch", vt_Text(m_branch));
    s.Add("SourceBranch", vt_Text(m_branch));
    s.Add("TxTp", vt_Text(txTp));
    s.Add("TillNo", vt_Text(tillNo));
    s.Add("DocNo", vt_Text(docNo));
    s.Add("TranDate", vt_Text(date));
    s.Add("TotalIncl", vt_Amount(total));
    // The total goes in both with and without tax, as if no tax applied, until documentTotals()
    // sets the split.
    s.Add("TotalExcl", vt_Amount(total));
    s.Add("Tendered", vt_Amount(total));
    addTenders(s, tenders);
    // A till this object has not met through till() or followCashup() gives cash-up number 0 here.
    s.Add("CashUpnumber", vt_Integer(m_cashup.value(tillNo)));
    addStamp(s, date, "10:00:00");
    m_db.exec(s.Text());

    // Each amount is added to what the column holds, so several documents accumulate within one
    // cash-up. The last document's type and number are overwritten each time.
    TUpdateSQL u("POSTillMaster");
    for (int i = 0; i < 10; ++i) {
        const QString column = QString::fromLatin1(kTenderColumns[i]);
        u.Set(column, column + " + " + vt_Amount(sign * tenderValue(tenders, i)));
    }
    u.Set("LastTxTp", vt_Text(txTp));
    u.Set("LastDocNo", vt_Text(docNo));
    u.Where("CO", vt_Text(m_co));
    u.Where("Branch", vt_Text(m_branch));
    u.Where("TillNo", vt_Text(tillNo));
    m_db.exec(u.Text());
}

void TillPrograms::sale(const QString& tillNo, const QString& date, const QString& docNo, const TTenders& tenders)
{
    document("POSCSH", tillNo, date, docNo, tenders, 1);
}

void TillPrograms::refund(const QString& tillNo, const QString& date, const QString& docNo, const TTenders& tenders)
{
    document("POSCSR", tillNo, date, docNo, tenders, -1);
}

// Records one payout and moves the till's totals. A payout of 50 raises Payouts by 50 and lowers
// Cash by 50; with type POSDSR the same 50 lowers Payouts and raises Cash, while the payout row
// itself keeps +50. The VAT is stored on the row only and does not change the till.
void TillPrograms::tillPayout(const QString& tillNo, const QString& date, const QString& time, const QString& txTp,
                              const QString& payoutCode, double amount, double vat)
{
    TInsertSQL s("POSPayOuts");
    s.Add("CO", vt_Text(m_co));
    s.Add("Branch", vt_Text(m_branch));
    s.Add("TillNo", vt_Text(tillNo));
    s.Add("CashupNo", vt_Integer(m_cashup.value(tillNo)));
    // The number is made from till and time, for example "01-12:00:00", so two payouts of one till
    // at the same second would share it.
    s.Add("DocNo", vt_Text(tillNo + "-" + time));
    s.Add("TxTp", vt_Text(txTp));
    s.Add("PayoutCode", vt_Text(payoutCode));
    s.Add("PayDate", vt_Text(date));
    s.Add("Paytime", vt_Text(time));
    s.Add("Amount", vt_Amount(amount));
    s.Add("VATAmount", vt_Amount(vat));
    // The payout code stands in as the ledger account; a test that needs a real account number has
    // to update the row, as loadScenarioDay does.
    s.Add("GLAcNo", vt_Text(payoutCode));
    addStamp(s, date, time);
    m_db.exec(s.Text());

    // Money out of the till raises its payouts and lowers its cash; money
    // put back does the opposite.
    const double out = txTp == "POSDSR" ? -amount : amount;
    TUpdateSQL u("POSTillMaster");
    u.Set("Payouts", "Payouts + " + vt_Amount(out));
    // The space after the minus matters: for money put back the amount is negative, and two minus
    // signs side by side would start an SQL comment.
    u.Set("Cash", "Cash - " + vt_Amount(out));
    u.Where("CO", vt_Text(m_co));
    u.Where("Branch", vt_Text(m_branch));
    u.Where("TillNo", vt_Text(tillNo));
    m_db.exec(u.Text());
}

// Sets the counted float outright instead of adding to it, and leaves cash and the other takings
// alone.
void TillPrograms::closeFloat(const QString& tillNo, double amount)
{
    TUpdateSQL u("POSTillMaster");
    u.Set("CloseFloat", vt_Amount(amount));
    u.Where("CO", vt_Text(m_co));
    u.Where("Branch", vt_Text(m_branch));
    u.Where("TillNo", vt_Text(tillNo));
    m_db.exec(u.Text());
}

// A cash office payout writes its own row and touches no till. The type is always POSCOP, so it is
// the group code, stored in GLAcNo, that tells one sort of payout from another; the payout code
// may be blank.
void TillPrograms::cofPayout(const QString& cofTillNo, const QString& date, const QString& time,
                             const QString& docNo, const QString& groupCode, const QString& payoutCode,
                             double amount, double vat, const QString& payee)
{
    TInsertSQL s("POSCOFPayOuts");
    s.Add("CO", vt_Text(m_co));
    s.Add("Branch", vt_Text(m_branch));
    s.Add("COFTillNo", vt_Text(cofTillNo));
    s.Add("DocNo", vt_Text(docNo));
    s.Add("TxTp", vt_Text("POSCOP"));
    s.Add("PayoutCode", vt_Text(payoutCode));
    s.Add("PayDate", vt_Text(date));
    s.Add("PayTime", vt_Text(time));
    s.Add("Payee", vt_Text(payee));
    s.Add("Amount", vt_Amount(amount));
    s.Add("VATAmount", vt_Amount(vat));
    s.Add("GLAcNo", vt_Text(groupCode));
    addStamp(s, date, time);
    m_db.exec(s.Text());
}

// The figures are stored exactly as passed; nothing here checks them against the pickups, payouts
// or deposits written by the other methods.
void TillPrograms::controlRow(const QString& date, double openFloat, double cash, double cheques, double payouts,
                              double deposits)
{
    TInsertSQL s("POSCOFControl");
    s.Add("CO", vt_Text(m_co));
    s.Add("Branch", vt_Text(m_branch));
    s.Add("TranDate", vt_Text(date));
    s.Add("Openfloat", vt_Amount(openFloat));
    s.Add("Cash", vt_Amount(cash));
    s.Add("Cheques", vt_Amount(cheques));
    s.Add("Payouts", vt_Amount(payouts));
    s.Add("Deposits", vt_Amount(deposits));
    addStamp(s, date, "07:00:00");
    m_db.exec(s.Text());
}

// Writes only the cash office's pickup row, with all ten tenders. It takes nothing off a till,
// unlike what a caller might expect from a transfer.
void TillPrograms::cofPickup(const QString& cofTillNo, const QString& date, const QString& time,
                             const TTenders& tenders)
{
    TInsertSQL s("POSCOFPickUps");
    s.Add("CO", vt_Text(m_co));
    s.Add("Branch", vt_Text(m_branch));
    s.Add("COFTillNo", vt_Text(cofTillNo));
    s.Add("PickUpDate", vt_Text(date));
    s.Add("PickUpTime", vt_Text(time));
    addTenders(s, tenders);
    addStamp(s, date, time);
    m_db.exec(s.Text());
}

// The time is fixed at 16:00:00, so deposits of one day differ by slip number and not by time.
void TillPrograms::cofDeposit(const QString& cofTillNo, const QString& date, const QString& slipNo, double cash,
                              double cheques)
{
    TInsertSQL s("POSCOFDeposits");
    s.Add("CO", vt_Text(m_co));
    s.Add("Branch", vt_Text(m_branch));
    s.Add("COFTillNo", vt_Text(cofTillNo));
    s.Add("DepositDate", vt_Text(date));
    s.Add("DepositTime", vt_Text("16:00:00"));
    s.Add("DepositSlipNo", vt_Text(slipNo));
    s.Add("Cash", vt_Amount(cash));
    s.Add("Cheques", vt_Amount(cheques));
    addStamp(s, date, "16:00:00");
    m_db.exec(s.Text());
}

// Leaves the history row of a day already consolidated. The float and its captured value are the
// same, so the day shows no difference between them.
void TillPrograms::closedDay(const QString& date, double closeFloat)
{
    TInsertSQL s("POSCOFConsolidateHist");
    s.Add("CO", vt_Text(m_co));
    s.Add("Branch", vt_Text(m_branch));
    s.Add("TranDate", vt_Text(date));
    s.Add("CloseFloat", vt_Amount(closeFloat));
    s.Add("CloseFloatCapture", vt_Amount(closeFloat));
    m_db.exec(s.Text());
}

// The code belongs to the company as a whole: no branch is written.
void TillPrograms::payoutCode(const QString& code, const QString& description, const QString& allowVAT,
                              int glAccNo)
{
    TInsertSQL s("SYSCodeMaster");
    s.Add("CO", vt_Text(m_co));
    s.Add("CodeType", vt_Text("POSCPC"));
    s.Add("Code", vt_Text(code));
    s.Add("Description", vt_Text(description));
    s.Add("AllowVAT", vt_Text(allowVAT));
    s.Add("GLAccNo", vt_Integer(glAccNo));
    m_db.exec(s.Text());
}

// Adds the pickup under the till's current cash-up number but leaves the master row's Cash and
// Pickups as they were. A test that compares those totals has to set them itself.
void TillPrograms::tillPickup(const QString& tillNo, const QString& date, const QString& time, double cash)
{
    TInsertSQL s("POSTillPickUps");
    s.Add("CO", vt_Text(m_co));
    s.Add("Branch", vt_Text(m_branch));
    s.Add("TillNo", vt_Text(tillNo));
    s.Add("CashupNo", vt_Integer(m_cashup.value(tillNo)));
    s.Add("PickUpDate", vt_Text(date));
    s.Add("PickUpTime", vt_Text(time));
    s.Add("Cash", vt_Amount(cash));
    addStamp(s, date, time);
    m_db.exec(s.Text());
}

// Answers the highest RecID with this voucher number, looked up across companies and branches.
// Numbers should therefore be unique within a test database if the caller wants to be sure of
// getting the row just written. No till total changes; the sale that took the voucher is written
// separately.
int TillPrograms::voucher(const QString& voucherNo, const QString& tillNo, const QString& docTxTp, double amount,
                          const QString& dateCreated, const QString& status)
{
    TInsertSQL s("POSVouchers");
    s.Add("CO", vt_Text(m_co));
    s.Add("VoucherBranch", vt_Text(m_branch));
    s.Add("VoucherNo", vt_Text(voucherNo));
    s.Add("TillNo", vt_Text(tillNo));
    s.Add("DocTxTp", vt_Text(docTxTp));
    s.Add("Status", vt_Text(status));
    s.Add("Amount", vt_Amount(amount));
    s.Add("DateCreated", vt_Text(dateCreated));
    m_db.exec(s.Text());
    return m_db.count("SELECT max(RecID) FROM POSVouchers WHERE VoucherNo = " + vt_Text(voucherNo));
}

// The transaction date is the cheque's own date, and the blank deposit date and slip number leave
// it undeposited. The RecID is found by cheque number alone, as for voucher().
int TillPrograms::cheque(const QString& cheqNo, const QString& account, const QString& cheqDate, double amount,
                         const QString& status)
{
    TInsertSQL s("POSCheqMst");
    s.Add("CO", vt_Text(m_co));
    s.Add("Branch", vt_Text(m_branch));
    s.Add("TranDate", vt_Text(cheqDate));
    s.Add("Account", vt_Text(account));
    s.Add("CheqDate", vt_Text(cheqDate));
    s.Add("CheqNo", vt_Text(cheqNo));
    s.Add("Amount", vt_Amount(amount));
    s.Add("Status", vt_Text(status));
    s.Add("DepositDate", vt_Text(""));
    s.Add("DepositSlipNo", vt_Text(""));
    m_db.exec(s.Text());
    return m_db.count("SELECT max(RecID) FROM POSCheqMst WHERE CheqNo = " + vt_Text(cheqNo));
}

// The currency itself is added only on the first call for a code, while a rate row is added on
// each call. Two calls for USD with different dates give one currency with two rates, and the name
// passed the second time is ignored.
void TillPrograms::currencyRate(const QString& code, const QString& name, const QString& date, double rate)
{
    if (m_db.count("SELECT count(*) FROM SYSCurrencyMst WHERE CCYCode = " + vt_Text(code)) == 0) {
        TInsertSQL m("SYSCurrencyMst");
        m.Add("CCYCode", vt_Text(code));
        m.Add("CCYName", vt_Text(name));
        m_db.exec(m.Text());
    }
    TInsertSQL r("SYSCurrencyRates");
    r.Add("CCYCode", vt_Text(code));
    r.Add("CCYRateDate", vt_Text(date));
    r.Add("CCYRate", vt_Amount(rate));
    m_db.exec(r.Text());
}

// Reads the till back with one query per column. A till that does not exist gives zeros and a
// blank status instead of an error, since scalar() answers an empty text for no row.
TTillState TillPrograms::readTill(const QString& tillNo) const
{
    const QString where = " FROM POSTillMaster WHERE CO = " + vt_Text(m_co) + " AND Branch = " + vt_Text(m_branch) +
                          " AND TillNo = " + vt_Text(tillNo);
    auto amount = [&](const char* column) {
        return m_db.scalar("SELECT " + QString::fromLatin1(column) + where).toDouble();
    };
    TTillState s;
    s.status = m_db.scalar("SELECT Status" + where);
    s.cashupNo = m_db.scalar("SELECT CashupNo" + where).toInt();
    s.takings.cash = amount("Cash");
    s.takings.cheques = amount("Cheques");
    s.takings.creditCards = amount("CreditCards");
    s.takings.vouchers = amount("Vouchers");
    s.takings.transfers = amount("Transfers");
    s.takings.wallets = amount("Wallets");
    // tender[0] comes from TenderAmount1 and tender[3] from TenderAmount4. The temporary string
    // lives until the whole statement ends, so the pointer stays valid during the call.
    for (int i = 0; i < 4; ++i)
        s.takings.tender[i] = amount(("TenderAmount" + std::to_string(i + 1)).c_str());
    s.payouts = amount("Payouts");
    s.pickups = amount("Pickups");
    s.closeFloat = amount("CloseFloat");
    s.openFloat = amount("OpenFloat");
    return s;
}

// A debtor's payment raises the till's takings just as a sale does; only the document type
// differs.
void TillPrograms::payment(const QString& tillNo, const QString& date, const QString& docNo, const TTenders& tenders)
{
    document("DEBPMT", tillNo, date, docNo, tenders, 1);
}

// Replaces the tax-free total that document() wrote, while TotalIncl and Tendered stay. The caller
// has to pass figures that add up: for a document of 1200, excl 1043.48 and VAT 156.52.
void TillPrograms::documentTotals(const QString& txTp, const QString& docNo, double excl, double vat, double cost)
{
    TUpdateSQL u("DOCHeader");
    u.Set("TotalExcl", vt_Amount(excl));
    u.Set("TotalVAT", vt_Amount(vat));
    u.Set("TotalCostExcl", vt_Amount(cost));
    u.Where("CO", vt_Text(m_co));
    u.Where("Branch", vt_Text(m_branch));
    u.Where("TxTp", vt_Text(txTp));
    u.Where("DocNo", vt_Text(docNo));
    m_db.exec(u.Text());
}

// Takes the till's cash-up number from the database. Needed when the till was added through
// another TillPrograms object or its number changed since, because m_cashup is not refreshed by
// itself; a missing till gives 0.
void TillPrograms::followCashup(const QString& tillNo)
{
    m_cashup.insert(tillNo, m_db.scalar("SELECT CashupNo FROM POSTillMaster WHERE CO = " + vt_Text(m_co) +
                                        " AND Branch = " + vt_Text(m_branch) + " AND TillNo = " +
                                        vt_Text(tillNo)).toInt());
}

// Looks up the fixed keys that loadScenario and loadScenarioDay both use, so that the day lands on
// the company, branch and tills laid down before. "non-deferred" and "corrections" have the same
// keys, so loading both into one database would add the branch and its tills twice. An unknown
// name throws.
TScenario scenario(const QString& name)
{
    if (name == "deferred")
        return {name, "C1", "B1", "2024/05/02", "Y", "CO1", "U1"};
    if (name == "non-deferred")
        return {name, "C1", "B2", "2024/06/03", "N", "CO1", "U1"};
    if (name == "corrections")
        return {name, "C1", "B2", "2024/06/03", "N", "CO1", "U1"};

    if (name == "head office")
        return {name, "C1", "B4", "2024/07/01", "Y", "CO4", "U4"};
    throw std::invalid_argument("no such scenario: " + name.toStdString());
}

namespace {

// Sets up a trading branch and a head office branch, with the cash office till at the trading
// branch and its user defaulting to HO. No row is written to POSTillMaster, so this scenario has a
// cash office only.
void loadHeadOffice(const testdb::TestDatabase& db, const TScenario& sc)
{
    if (db.count("SELECT count(*) FROM SYSCompany WHERE CO = " + vt_Text(sc.co)) == 0) {
        TInsertSQL c("SYSCompany");
        c.Add("CO", vt_Text(sc.co));
        c.Add("COName", vt_Text("CORVANE SCENARIO"));
        db.exec(c.Text());
    }
    const auto branch = [&](const QString& code, const QString& name, const QString& category, int seq) {
        TInsertSQL b("SYSBranch");
        b.Add("CO", vt_Text(sc.co));
        b.Add("Branch", vt_Text(code));
        b.Add("BRName", vt_Text(name));
        b.Add("ShortName", vt_Text(name));
        b.Add("BranchCategory", vt_Text(category));
        b.Add("TradingBranch", vt_Text("Y"));
        b.Add("DisplaySeq", vt_Integer(seq));
        db.exec(b.Text());
    };
    branch(sc.branch, "BRANCH FOUR", "T", 1);
    branch("HO", "HEAD OFFICE", "H", 2);
    const auto param = [&](int no, const QString& value) {
        TInsertSQL p("SYSParameter");
        p.Add("CO", vt_Text(sc.co));
        p.Add("Branch", vt_Text(sc.branch));
        p.Add("ParamNo", vt_Integer(no));
        p.Add("ParamValue", vt_Text(value));
        db.exec(p.Text());
    };
    // Parameter 14 is the deferred cash-up switch, as loadScenario names it. Parameter 10 holds
    // T1, the tender type of the SYSTender row added just below, so the two have to change
    // together.
    param(14, sc.deferred);
    param(10, "T1");
    TInsertSQL t("SYSTender");
    t.Add("CO", vt_Text(sc.co));
    t.Add("TenderType", vt_Text("T1"));
    t.Add("TenderDesc", vt_Text("VOUCHER CARD"));
    t.Add("TenderForm", vt_Text(""));
    db.exec(t.Text());
    TInsertSQL cof("POSCOFTillMst");
    cof.Add("CO", vt_Text(sc.co));
    cof.Add("Branch", vt_Text(sc.branch));
    cof.Add("COFTillNo", vt_Text(sc.cofTillNo));
    cof.Add("Name", vt_Text("CASH OFFICE 4"));
    cof.Add("VisUser", vt_Text(sc.cofUser));
    db.exec(cof.Text());
    TInsertSQL u("SYSUser");
    u.Add("UserCode", vt_Text(sc.cofUser));
    u.Add("UserName", vt_Text("HEAD OFFICE USER"));
    u.Add("DefCO", vt_Text(sc.co));
    u.Add("DefBranch", vt_Text("HO"));
    db.exec(u.Text());
}

// Works through cash office methods alone, as this scenario has no tills. The day before closes
// with a float of 1500, then the day takes in one pickup of 2000 + 500 + 100 = 2600, five payouts
// and a cash deposit of 1200.
void loadHeadOfficeDay(const testdb::TestDatabase& db, const TScenario& sc)
{
    TillPrograms cof(db, sc.co, sc.branch);
    cof.closedDay("2024/06/30", 1500);
    TTenders pickup;
    pickup.cash = 2000;
    pickup.creditCards = 500;
    pickup.tender[0] = 100;
    cof.cofPickup(sc.cofTillNo, sc.date, "10:00:00", pickup);
    cof.payoutCode("STAT", "STATIONERY", "Y", 4200);
    // The VAT is the 15% contained in the amount: 200 * 15 / 115 = 26.09. The other payouts carry
    // none.
    cof.cofPayout(sc.cofTillNo, sc.date, "11:00:00", "P401", "MANPAY", "STAT", 200, 26.09, "PAPER SHOP");
    cof.cofPayout(sc.cofTillNo, sc.date, "11:10:00", "P402", "DEBPAY", "", 50, 0, "A DEBTOR");
    cof.cofPayout(sc.cofTillNo, sc.date, "11:20:00", "P403", "ATMPAY", "", 1000, 0, "ATM");
    // ATMRTN and MANRTN are stored with positive amounts like the rest; their group code is all
    // that sets them apart.
    cof.cofPayout(sc.cofTillNo, sc.date, "11:30:00", "P404", "ATMRTN", "", 300, 0, "ATM");
    cof.cofPayout(sc.cofTillNo, sc.date, "11:40:00", "P405", "MANRTN", "", 400, 0, "MANAGER");
    cof.cofDeposit(sc.cofTillNo, sc.date, "D401", 1200, 0);
}

} // namespace

// Lays down the fixed data only: company, branch, numbering, cash office, cashier, user and tills.
// Call it once per scenario and before loadScenarioDay, whose updates would otherwise find no
// till.
void loadScenario(const testdb::TestDatabase& db, const QString& name)
{
    const TScenario sc = scenario(name);
    if (name == "head office") {
        loadHeadOffice(db, sc);
        return;
    }
    const bool deferred = sc.deferred == "Y";
    // "deferred" shares company C1 with the B2 scenarios, so the company is added only when absent
    // and both branches can live in one database.
    if (db.count("SELECT count(*) FROM SYSCompany WHERE CO = " + vt_Text(sc.co)) == 0) {
        TInsertSQL c("SYSCompany");
        c.Add("CO", vt_Text(sc.co));
        c.Add("COName", vt_Text("CORVANE SCENARIO"));
        db.exec(c.Text());
    }
    TInsertSQL b("SYSBranch");
    b.Add("CO", vt_Text(sc.co));
    b.Add("Branch", vt_Text(sc.branch));
    b.Add("BRName", vt_Text(deferred ? "DEFERRED BRANCH" : "BRANCH TWO"));
    b.Add("BranchCategory", vt_Text("T"));
    b.Add("TradingBranch", vt_Text("Y"));
    db.exec(b.Text());
    TInsertSQL p("SYSParameter");
    p.Add("CO", vt_Text(sc.co));
    p.Add("Branch", vt_Text(sc.branch));
    p.Add("ModCode", vt_Text("BR"));
    p.Add("ParamNo", vt_Integer(14));
    p.Add("ParamName", vt_Text("Deferred Cash-up"));
    p.Add("ParamValue", vt_Text(sc.deferred));
    p.Add("ParamType", vt_Text("B"));
    db.exec(p.Text());
    TInsertSQL n("SYSNumbers");
    n.Add("CO", vt_Text(sc.co));
    n.Add("Branch", vt_Text(sc.branch));
    n.Add("ModCode", vt_Text("POS"));
    n.Add("TxTp", vt_Text("POSCUP"));
    n.Add("FieldCode", vt_Text("NUMBER"));
    // The different starting numbers keep the cash-ups of the two branches apart. Cash-up 2001 in
    // closeCorrectionsDay is the one that follows 2000.
    n.Add("Number", vt_Integer(deferred ? 1000 : 2000));
    db.exec(n.Text());
    TInsertSQL cof("POSCOFTillMst");
    cof.Add("CO", vt_Text(sc.co));
    cof.Add("Branch", vt_Text(sc.branch));
    cof.Add("COFTillNo", vt_Text(sc.cofTillNo));
    cof.Add("Name", vt_Text("CASH OFFICE 1"));
    cof.Add("VisUser", vt_Text(sc.cofUser));
    db.exec(cof.Text());
    TInsertSQL cashier("POSCashiers");
    cashier.Add("CO", vt_Text(sc.co));
    cashier.Add("Branch", vt_Text(sc.branch));
    cashier.Add("EmplNo", vt_Text("E1"));
    cashier.Add("Name", vt_Text("CASH ONE"));
    cashier.Add("Status", vt_Text("A"));
    db.exec(cashier.Text());
    // User U1 is shared in the same way. Its default branch stays that of whichever scenario was
    // loaded first.
    if (db.count("SELECT count(*) FROM SYSUser WHERE UserCode = " + vt_Text(sc.cofUser)) == 0) {
        TInsertSQL u("SYSUser");
        u.Add("UserCode", vt_Text(sc.cofUser));
        u.Add("UserName", vt_Text("CASH OFFICE USER"));
        u.Add("DefCO", vt_Text(sc.co));
        u.Add("DefBranch", vt_Text(sc.branch));
        for (const char* flag : {"AllowCash", "AllowCheques", "AllowCreditCards", "AllowVouchers", "AllowTransfers",
                                 "AllowWallets"})
            u.Add(QString::fromLatin1(flag), vt_Text("Y"));
        db.exec(u.Text());
    }

    TillPrograms tills(db, sc.co, sc.branch);
    // The deferred branch has a single closed till with a float of 500. The other gets two closed
    // tills, of which only 01 is given a float, and an open admin till A1.
    if (deferred) {
        TTillSetup t;
        t.tillNo = "01";
        t.name = "TILL 01";
        t.defaultName = "TILL 01";
        t.status = "C";
        t.openFloat = 500;
        tills.till(t);
        return;
    }
    TTillSetup t1;
    t1.tillNo = "01";
    t1.name = t1.defaultName = "TILL 01";
    t1.status = "C";
    t1.openFloat = 300;
    tills.till(t1);
    TTillSetup t2;
    t2.tillNo = "02";
    t2.name = t2.defaultName = "TILL 02";
    t2.status = "C";
    tills.till(t2);
    TTillSetup admin;
    admin.tillNo = "A1";
    admin.name = admin.defaultName = "ADMIN TILL";
    admin.status = "O";
    admin.adminTill = "Y";
    tills.till(admin);
}

namespace {

// The "corrections" day once till 01 is closed: the day's documents and
// payout on cash-up 2001, pickups of 700 (cash 400, cheques 300) and 248
// cash, the history row the close wrote and the master row reset.
void closeCorrectionsDay(const testdb::TestDatabase& db, const TScenario& sc)
{
    // Moves every document of till 01 at this branch, sale and payment alike, to the closed
    // cash-up; neither type nor date narrows the update, so it has to run after the day's
    // documents are written.
    TUpdateSQL docs("DOCHeader");
    docs.Set("CashUpnumber", vt_Integer(2001));
    docs.Where("CO", vt_Text(sc.co));
    docs.Where("SourceBranch", vt_Text(sc.branch));
    docs.Where("TillNo", vt_Text("01"));
    db.exec(docs.Text());
    TUpdateSQL payouts("POSPayOuts");
    payouts.Set("CashupNo", vt_Integer(2001));
    payouts.Where("CO", vt_Text(sc.co));
    payouts.Where("Branch", vt_Text(sc.branch));
    payouts.Where("TillNo", vt_Text("01"));
    db.exec(payouts.Text());
    const struct {
        const char* time;
        double cash, cheques;
    } pickups[] = {{"14:00:00", 400, 300}, {"18:00:00", 248, 0}};
    for (const auto& p : pickups) {
        TInsertSQL s("POSTillPickUps");
        s.Add("CO", vt_Text(sc.co));
        s.Add("Branch", vt_Text(sc.branch));
        s.Add("TillNo", vt_Text("01"));
        s.Add("CashupNo", vt_Integer(2001));
        s.Add("PickUpDate", vt_Text(sc.date));
        s.Add("PickUpTime", vt_Text(p.time));
        s.Add("Cash", vt_Amount(p.cash));
        s.Add("Cheques", vt_Amount(p.cheques));
        addStamp(s, sc.date, p.time);
        db.exec(s.Text());
    }
    // The figures follow from the day. Cash is 500 from the sale + 200 from the payment - 50 paid
    // out = 650, and cheques are 300, so 950 should have been picked up. The pickups come to 700 +
    // 248 = 948, which leaves the till 2 short with the float unchanged at 300. A change to any
    // amount of the day has to be carried through here.
    TInsertSQL h("POSTillHistory");
    h.Add("CO", vt_Text(sc.co));
    h.Add("Branch", vt_Text(sc.branch));
    h.Add("TillNo", vt_Text("01"));
    h.Add("CashUpDate", vt_Text(sc.date));
    h.Add("CashUpNo", vt_Integer(2001));
    h.Add("Name", vt_Text("CASH ONE - E1"));
    h.Add("OpenFloat", vt_Amount(300));
    h.Add("CloseFloat", vt_Amount(300));
    h.Add("Cash", vt_Amount(650));
    h.Add("Cheques", vt_Amount(300));
    h.Add("Pickups", vt_Amount(948));
    h.Add("Payouts", vt_Amount(50));
    h.Add("OverUnder", vt_Amount(-2));
    h.Add("DefaultName", vt_Text("TILL 01"));
    addStamp(h, sc.date, "19:00:00");
    db.exec(h.Text());
    // Puts the till back as it stands between cash-ups: closed, number 0, its default name, no
    // takings. The closing float of 300 becomes the next opening float.
    TUpdateSQL m("POSTillMaster");
    m.Set("Status", vt_Text("C"));
    m.Set("CashupNo", vt_Integer(0));
    m.Set("Name", vt_Text("TILL 01"));
    m.Set("OpenFloat", vt_Amount(300));
    for (const char* c : kTenderColumns)
        m.Set(QString::fromLatin1(c), vt_Amount(0));
    for (const char* c : {"CloseFloat", "Payouts", "Pickups", "UnderOver"})
        m.Set(QString::fromLatin1(c), vt_Amount(0));
    m.Where("CO", vt_Text(sc.co));
    m.Where("Branch", vt_Text(sc.branch));
    m.Where("TillNo", vt_Text("01"));
    db.exec(m.Text());
}

} // namespace

// Adds one day of trading to a scenario that loadScenario has already set up. Running it twice
// would add the documents again and double the till's takings.
void loadScenarioDay(const testdb::TestDatabase& db, const QString& name)
{
    const TScenario sc = scenario(name);
    if (name == "head office") {
        loadHeadOfficeDay(db, sc);
        return;
    }
    TillPrograms tills(db, sc.co, sc.branch);
    // This object is new and did not create the till, so the cash-up number has to be fetched
    // before the first document is written.
    tills.followCashup("01");
    if (sc.deferred == "Y") {
        // Till 01 ends with cash 1200 - 100 = 1100 and cards 300. Each tax split holds 15%, for
        // example 300 = 260.87 + 39.13, and the refund's figures are positive like those of the
        // sales.
        TTenders cash1200;
        cash1200.cash = 1200;
        tills.sale("01", sc.date, "S1001", cash1200);
        tills.documentTotals("POSCSH", "S1001", 1043.48, 156.52, 700);
        TTenders cards300;
        cards300.creditCards = 300;
        tills.sale("01", sc.date, "S1002", cards300);
        tills.documentTotals("POSCSH", "S1002", 260.87, 39.13, 200);
        TTenders cash100;
        cash100.cash = 100;
        tills.refund("01", sc.date, "R1001", cash100);
        tills.documentTotals("POSCSR", "R1001", 86.96, 13.04, 60);
        tills.closeFloat("01", 500);
        return;
    }
    // Till 01 ends with cash 500 + 200 - 50 = 650, cheques 300 and payouts 50; closeCorrectionsDay
    // builds its history row on exactly these sums.
    TTenders sale;
    sale.cash = 500;
    sale.cheques = 300;
    tills.sale("01", sc.date, "S2001", sale);
    TTenders paid;
    paid.cash = 200;
    tills.payment("01", sc.date, "P2001", paid);
    tills.tillPayout("01", sc.date, "12:00:00", "POSDBP", "FUEL", 50);
    // tillPayout() stored FUEL as the ledger account, so the account number is put in its place
    // afterwards.
    TUpdateSQL gl("POSPayOuts");
    gl.Set("GLAcNo", vt_Text("6000"));
    gl.Where("CO", vt_Text(sc.co));
    gl.Where("Branch", vt_Text(sc.branch));
    gl.Where("PayoutCode", vt_Text("FUEL"));
    db.exec(gl.Text());
    tills.closeFloat("01", 300);
    if (name == "corrections")
        closeCorrectionsDay(db, sc);
}

// Loads the currency scenario into this object's own company and branch, unlike loadScenario,
// which brings its own keys. Any other name throws before a row is written. The date passed as
// today is used for the sale and most vouchers.
void TillPrograms::scenario(const QString& name, const QString& today)
{
    if (name != QLatin1String("currency"))
        throw std::invalid_argument("no such scenario: " + name.toStdString());
    const auto param = [this](int no, const QString& value) {
        TInsertSQL p("SYSParameter");
        p.Add("CO", vt_Text(m_co));
        p.Add("Branch", vt_Text(QString()));
        p.Add("ModCode", vt_Text(QString()));
        p.Add("UserCode", vt_Text(QString()));
        p.Add("ParamNo", vt_Integer(no));
        p.Add("ParamValue", vt_Text(value));
        m_db.exec(p.Text());
    };
    // The codes in these values tie the parameters to the currencies added below: LOC is the home
    // currency, USD and EUR the foreign ones. LOC gets no rate row.
    param(30, "Y");
    param(32, "LOC");
    param(29, "Local");
    param(80, "USD");
    param(82, "EUR");
    TInsertSQL home("SYSCurrencyMst");
    home.Add("CCYCode", vt_Text("LOC"));
    home.Add("CCYName", vt_Text("Local"));
    home.Add("CCYSymbol", vt_Text("L"));
    m_db.exec(home.Text());
    currencyRate("USD", "US Dollar", "2024/05/01", 18.25);
    currencyRate("EUR", "Euro", "2024/06/01", 20.00);

    TInsertSQL cof("POSCOFTillMst");
    cof.Add("CO", vt_Text(m_co));
    cof.Add("Branch", vt_Text(m_branch));
    cof.Add("COFTillNo", vt_Text("C1"));
    cof.Add("Name", vt_Text("CASH OFFICE 1"));
    cof.Add("VisUser", vt_Text("USER"));
    m_db.exec(cof.Text());
    // The till comes first, so that the sale finds its row and takes cash-up number 3001. The
    // named fields must stay in the order the struct declares them.
    till({.tillNo = "03", .name = "CASHIER 03", .status = "O", .cashupNo = 3001});
    sale("03", today, "S1", {.cash = 2000, .vouchers = 75});
    // The two vouchers, 50 + 25, make up the 75 taken as vouchers in sale S1.
    voucher("V1", "03", "POSCSH", 50, today, "P");
    voucher("V2", "03", "POSCSH", 25, today, "P");
    m_db.exec("UPDATE POSVouchers SET VoucherKey = 'V2KEY' WHERE VoucherNo = 'V2'");

    // till() writes N for every special flag, so the returns flag can only be set by an update
    // after it.
    till({.tillNo = "R1", .name = "RETURNS", .status = "O", .cashupNo = 77});
    m_db.exec("UPDATE POSTillMaster SET ReturnTill = 'Y' WHERE TillNo = 'R1'");
    // Three vouchers of today come to 60. The fourth, of 40, has an earlier date, so a selection
    // by day can be seen to leave it out.
    voucher("E1", "R1", "POSCSR", 10, today);
    voucher("E2", "R1", "POSCSR", 20, today);
    voucher("E3", "R1", "POSCSR", 30, today);
    voucher("E0", "R1", "POSCSR", 40, "2024/05/01");
}

} // namespace tillprog
