#include "TillPrograms.h"

#include "SysSQLBuild.h"

#include <QStringList>

namespace tillprog {

namespace {

const char* const kTenderColumns[] = {"Cash", "Cheques", "CreditCards", "Vouchers", "Transfers", "Wallets",
                                      "TenderAmount1", "TenderAmount2", "TenderAmount3", "TenderAmount4"};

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

void addStamp(TInsertSQL& s, const QString& date, const QString& time)
{
    s.Add("DTODate", vt_Text(date));
    s.Add("DTOTime", vt_Text(time));
    s.Add("DTOUser", vt_Text("TILL"));
    s.Add("DTOMacID", vt_Text("TILL-PC"));
}

} // namespace

double TTenders::total() const
{
    double sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += tenderValue(*this, i);
    return sum;
}

TillPrograms::TillPrograms(const testdb::TestDatabase& db, QString co, QString branch)
    : m_db(db), m_co(std::move(co)), m_branch(std::move(branch))
{
}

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
    for (const char* flag : {"ReliefTill", "ReturnTill", "ReturnVouchers", "TellerTill", "ExpressTill",
                             "ParkSalesOnly", "OffLineTill"})
        s.Add(QString::fromLatin1(flag), vt_Text("N"));
    m_db.exec(s.Text());
    m_cashup.insert(t.tillNo, t.cashupNo);
    return m_db.count("SELECT RecID FROM POSTillMaster WHERE CO = " + vt_Text(m_co) + " AND Branch = " +
                      vt_Text(m_branch) + " AND TillNo = " + vt_Text(t.tillNo));
}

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
    s.Add("TotalExcl", vt_Amount(total));
    s.Add("Tendered", vt_Amount(total));
    addTenders(s, tenders);
    s.Add("CashUpnumber", vt_Integer(m_cashup.value(tillNo)));
    addStamp(s, date, "10:00:00");
    m_db.exec(s.Text());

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

void TillPrograms::tillPayout(const QString& tillNo, const QString& date, const QString& time, const QString& txTp,
                              const QString& payoutCode, double amount, double vat)
{
    TInsertSQL s("POSPayOuts");
    s.Add("CO", vt_Text(m_co));
    s.Add("Branch", vt_Text(m_branch));
    s.Add("TillNo", vt_Text(tillNo));
    s.Add("CashupNo", vt_Integer(m_cashup.value(tillNo)));
    s.Add("DocNo", vt_Text(tillNo + "-" + time));
    s.Add("TxTp", vt_Text(txTp));
    s.Add("PayoutCode", vt_Text(payoutCode));
    s.Add("PayDate", vt_Text(date));
    s.Add("Paytime", vt_Text(time));
    s.Add("Amount", vt_Amount(amount));
    s.Add("VATAmount", vt_Amount(vat));
    s.Add("GLAcNo", vt_Text(payoutCode));
    addStamp(s, date, time);
    m_db.exec(s.Text());

    // Money out of the till raises its payouts and lowers its cash; money
    // put back does the opposite.
    const double out = txTp == "POSDSR" ? -amount : amount;
    TUpdateSQL u("POSTillMaster");
    u.Set("Payouts", "Payouts + " + vt_Amount(out));
    u.Set("Cash", "Cash - " + vt_Amount(out));
    u.Where("CO", vt_Text(m_co));
    u.Where("Branch", vt_Text(m_branch));
    u.Where("TillNo", vt_Text(tillNo));
    m_db.exec(u.Text());
}

void TillPrograms::closeFloat(const QString& tillNo, double amount)
{
    TUpdateSQL u("POSTillMaster");
    u.Set("CloseFloat", vt_Amount(amount));
    u.Where("CO", vt_Text(m_co));
    u.Where("Branch", vt_Text(m_branch));
    u.Where("TillNo", vt_Text(tillNo));
    m_db.exec(u.Text());
}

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
    for (int i = 0; i < 4; ++i)
        s.takings.tender[i] = amount(("TenderAmount" + std::to_string(i + 1)).c_str());
    s.payouts = amount("Payouts");
    s.pickups = amount("Pickups");
    s.closeFloat = amount("CloseFloat");
    s.openFloat = amount("OpenFloat");
    return s;
}

} // namespace tillprog
