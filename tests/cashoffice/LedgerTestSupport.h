#pragma once
// What the ledger posting tests share: scenario days moved into the
// session with an open accounting period, closed cash-office days written
// as the close of day leaves them, and short reads of the journal lines.
#include "CashOfficeTestSupport.h"
#include "SysGLGSalesPosting.h"
#include "SysSQLBuild.h"

#include <QStringList>

#include <memory>
#include <ostream>

// Texts in failure messages as texts.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace ledgertest {

constexpr const char* kDay = coftest::kToday;

// A closed cash-office day as POSCOFConsolidateHist holds it.
struct THist {
    QString branch;
    double open = 0, cash = 0, cheques = 0, creditCards = 0, tender1 = 0, wallets = 0, transfers = 0,
           deposits = 0, close = 0, tillsOverUnder = 0, floatVariance = 0, vouchersUnPaid = 0,
           vouchersCommission = 0;
};

class LedgerTest : public coftest::CashOfficeTest {
protected:
    LedgerTest()
    {
        glgspTranDate.clear();
        glgspSkipCOFValues.clear();
        glgspErrorMsg.clear();
        qor::xBranchCategory = "T";
    }
    ~LedgerTest() override
    {
        qor::xBranchCategory.clear();
        qor::xAccessRules.clear();
        glgspTranDate.clear();
        glgspSkipCOFValues.clear();
    }

    // A scenario's branch set up, the session moved onto it (its ledger and
    // debtor data its own) and the month of its date an open period.
    void enter(const QString& name, const QString& category, const QString& sessionBranch = QString())
    {
        const tillprog::TScenario sc = tillprog::scenario(name);
        tillprog::loadScenario(*env.company, name);
        env.common->pinBusinessDate(sc.date);
        const QString branch = sessionBranch.isEmpty() ? sc.branch : sessionBranch;
        sessionSwitch = std::make_unique<TestSessionSwitch>(
            TestSessionChange{.co = sc.co, .branch = branch, .user = sc.cofUser, .shDEB = branch, .shGLG = branch});
        qor::xBranchCategory = category;
        setParam("BRANCH", 14, sc.deferred);
        period(sc.co, sc.date.mid(5, 2).toInt(), sc.date.left(8) + "01", sc.date.left(8) + "31");
        m_co = sc.co;
        m_branch = sc.branch;
        day = sc.date;
    }

    void period(const QString& co, int ap, const QString& from, const QString& to, const QString& open = "Y",
                const QString& active = "Y")
    {
        TInsertSQL s("SYSAP");
        s.Add("CO", vt_Text(co));
        s.Add("AP", vt_Integer(ap));
        s.Add("FromDate", vt_Text(from));
        s.Add("ToDate", vt_Text(to));
        s.Add("APOpen", vt_Text(open));
        s.Add("APActive", vt_Text(active));
        s.Add("GLYear", vt_Integer(from.left(4).toInt()));
        env.company->exec(s.Text());
    }

    // The till programs of the scenario's branch.
    tillprog::TillPrograms scenarioTills() const { return tillprog::TillPrograms(*env.company, m_co, m_branch); }

    // A day the close of day moved to the history, for the scenario's date
    // (or the given one).
    void hist(const THist& h, const QString& date = QString())
    {
        TInsertSQL s("POSCOFConsolidateHist");
        s.Add("CO", vt_Text(m_co));
        s.Add("Branch", vt_Text(h.branch));
        s.Add("TranDate", vt_Text(date.isEmpty() ? day : date));
        s.Add("OpenFloat", vt_Amount(h.open));
        s.Add("Cash", vt_Amount(h.cash));
        s.Add("Cheques", vt_Amount(h.cheques));
        s.Add("CreditCards", vt_Amount(h.creditCards));
        s.Add("Tender1Amount", vt_Amount(h.tender1));
        s.Add("Wallets", vt_Amount(h.wallets));
        s.Add("Transfers", vt_Amount(h.transfers));
        s.Add("Deposits", vt_Amount(h.deposits));
        s.Add("CloseFloat", vt_Amount(h.close));
        s.Add("CloseFloatCapture", vt_Amount(h.close));
        s.Add("TillsOverUnder", vt_Amount(h.tillsOverUnder));
        s.Add("FloatVariance", vt_Amount(h.floatVariance));
        s.Add("VouchersUnPaid", vt_Amount(h.vouchersUnPaid));
        s.Add("VouchersCommission", vt_Amount(h.vouchersCommission));
        env.company->exec(s.Text());
    }

    // The "deferred" day's documents and cash-office payout; closed when
    // asked, with the figures the close of day leaves.
    void deferredDocuments()
    {
        enter("deferred", "T");
        env.company->exec("UPDATE POSTillMaster SET Status = 'O', CashupNo = 1001, Name = 'CASH ONE - E1' WHERE "
                          "CO = 'C1' AND TillNo = '01'");
        tillprog::loadScenarioDay(*env.company, "deferred");
        tillprog::TillPrograms t = scenarioTills();
        t.payoutCode("CLEAN", "CLEANING", "Y", 4100);
        t.cofPayout("CO1", "2024/05/02", "12:00:00", "P001", "MANPAY", "CLEAN", 115, 15, "CLEANER");
    }
    void deferredDay()
    {
        deferredDocuments();
        hist({.branch = "B1", .open = 2000, .cash = 1095, .creditCards = 300, .deposits = 900, .close = 2080,
              .tillsOverUnder = -5});
    }
    // The "head office" day at HO, for branch B4, closed with a closing
    // float of 1860: the cash office is 10.00 over.
    void headOfficeDay(bool closed = true)
    {
        enter("head office", "H", "HO");
        tillprog::loadScenarioDay(*env.company, "head office");
        if (closed)
            hist({.branch = "B4", .open = 1500, .cash = 2000, .creditCards = 500, .tender1 = 100, .deposits = 1200,
                  .close = 1860});
    }
    // Company 01, branch 01 of the session, with an open period for kDay.
    void smallBranch()
    {
        m_co = "01";
        m_branch = "01";
        day = kDay;
        period("01", 6, "2024/06/01", "2024/06/30");
    }

    bool run(const QString& date, const QString& skip = "N")
    {
        glgspTranDate = date;
        glgspSkipCOFValues = skip;
        return glgsp_PostSalesJournals();
    }

    // The day's lines as "type/source branch", sorted.
    QStringList journals() const
    {
        const QString s = env.company->scalar(
            "SELECT string_agg(TxTp || '/' || SourceBranch, ',' ORDER BY TxTp, SourceBranch) FROM GLGSalesPosting");
        return s.isEmpty() ? QStringList() : s.split(',');
    }
    // Columns of the one line of a type, joined by "/".
    QString line(const QString& txTp, const QString& columns, const QString& where = QString()) const
    {
        return env.company->scalar("SELECT string_agg(concat_ws('/', " + columns +
                                   "), ';' ORDER BY RecID) FROM GLGSalesPosting WHERE TxTp = " + vt_Text(txTp) +
                                   (where.isEmpty() ? QString() : " AND " + where));
    }

    std::unique_ptr<TestSessionSwitch> sessionSwitch;
    QString m_co = "01", m_branch = "01", day = kDay;
};

} // namespace ledgertest
