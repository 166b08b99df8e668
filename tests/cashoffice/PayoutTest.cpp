// Cash-office payout rules: which rows a group lists, slip titles, the VAT
// of a corrected payout, its currency lines, the closed day; and the till
// payouts' signs and their re-transmission to head office.
#include "CashOfficeTestSupport.h"
#include "DataQuery.h"
#include "DataUQOR.h"
#include "SysCofPayouts.h"
#include "SysCurrencySplit.h"
#include "SysFuncGlobal.h"
#include "SysSQLBuild.h"

#include <functional>

#include <pqxx/pqxx>

using namespace qor;
using coftest::kToday;

namespace {

// All three functions take the same group name, so a new payout group needs one more row in this
// table.
TEST(PayoutGroups, EveryGroupHasItsCodesAndItsTitle)
{
    struct Case {
        const char* group;
        QStringList codes;
        const char* title;
        bool isReturn;
    };
    // MANPAY is the wide group: it takes in the supplier and debtor payouts too, though each of
    // those is also a group of its own. The blank group has no codes, which the list further down
    // treats as no filter, and it gets a general title.
    const Case cases[] = {
        {"MANPAY", {"MANPAY", "SUPPAY", "DEBPAY"}, "MANAGEMENT PAYOUT", false},
        {"SUPPAY", {"SUPPAY"}, "SUPPLIER PAYOUT", false},
        {"DEBPAY", {"DEBPAY"}, "DEBTORS REFUND", false},
        {"MANRTN", {"MANRTN"}, "MANAGEMENT REPLENISHMENTS", true},
        {"ATMPAY", {"ATMPAY"}, "ATM REPLENISHMENTS", false},
        {"ATMRTN", {"ATMRTN"}, "ATM RETURNS", true},
        {"", {}, "CASH OFFICE PAYOUT", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        EXPECT_EQ(cpo_GroupCodes(c.group), c.codes);
        EXPECT_EQ(cpo_SlipTitle(c.group), c.title);
        EXPECT_EQ(cpo_IsReturn(c.group), c.isReturn);
    }
}

TEST(PayoutVat, TheVatPartOfAnInclusiveAmount)
{
    struct Case {
        double amount, rate;
        const char* flag;
        double vat;
    };
    // The expected part is amount * rate / (100 + rate), rounded to cents: 200 * 15 / 115 =
    // 26.0869 becomes 26.09. One cent holds 0.0013 of VAT and so rounds to 0; a flag of N or a
    // rate of 0 gives 0 whatever the amount.
    const Case cases[] = {
        {115, 15, "Y", 15}, {200, 15, "Y", 26.09}, {200, 15, "N", 0}, {100, 0, "Y", 0}, {0.01, 15, "Y", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.amount) + " " + c.flag);
        EXPECT_DOUBLE_EQ(cpo_VAT(c.amount, c.rate, c.flag), c.vat);
    }
}

TEST(TillPayoutSigns, MoneyOutAsStoredMoneyInNegative)
{
    for (const char* out : {"POSDBP", "POSDSB", "POSCOP", "DEBRFN"})
        EXPECT_DOUBLE_EQ(tdb_Signed(out, 200), 200) << out;
    // An unknown or blank type is negated just like POSDSR, so a new money-out type that is
    // missing from the known ones would come out with the wrong sign.
    for (const char* in : {"POSDSR", "XXXXXX", ""})
        EXPECT_DOUBLE_EQ(tdb_Signed(in, 500), -500) << in;
    EXPECT_TRUE(tdb_IsReplenishment("POSDSR"));
    EXPECT_FALSE(tdb_IsReplenishment("POSDBP"));
}

// Every test starts with one stored payout, P100 of 200 to Someone under the code HO, and corrects
// it through cpo_SavePayout or lists it.
class Payout : public coftest::CashOfficeTest {
protected:
    Payout()
    {
        env.company->exec("INSERT INTO SysCodeMaster (CO, CodeType, Code, Description, AllowVAT) VALUES "
                          "('01', 'POSCPC', 'HO', 'head office', 'Y'), ('01', 'POSCPC', 'WAGES', 'wages', 'N')");
        setParam("CO", 9, "V");
        // The two periods adjoin, 14 % up to 2024/03/31 and 15 % from the next day with no end, so
        // the payout's date alone settles the rate. Both rows carry the V that the parameter above
        // is set to.
        xVatRates = {{"V", "old", 14, "2000/01/01", "2024/03/31"}, {"V", "new", 15, "2024/04/01", ""}};
        tills.cofPayout("C1", kToday, "09:00:00", "P100", "MANPAY", "HO", 200, 0, "Someone");
        recID = rows("SELECT max(RecID) FROM POSCOFPayOuts");
    }
    // The rates are a global that outlives the fixture, so they are cleared here to keep them out
    // of later tests.
    ~Payout() override { xVatRates.clear(); }

    // Fills in each field the save insists on, so a test can spoil one of them and know which
    // check answered.
    TPayoutEdit edit(double amount, const QString& code = "HO")
    {
        TPayoutEdit e;
        e.recID = recID;
        e.payoutCode = code;
        e.payee = "Supplier";
        e.details = "Repairs";
        e.reference = "INV9";
        e.supervisor = "BOSS";
        e.amount = amount;
        return e;
    }
    // There is no WHERE clause, so the answer is definite only while the table holds a single
    // payout. A test that adds more must read its rows another way.
    QString column(const QString& c) { return env.company->scalar("SELECT " + c + " FROM POSCOFPayOuts"); }

    int recID = 0;
};

TEST_F(Payout, ASavedPayoutCarriesTheVatOfItsCodeAndDate)
{
    struct Case {
        const char* name;
        double amount;
        const char* code;
        const char* payDate;
        const char* vat;
    };
    const Case cases[] = {
        {"15 % on the day", 115, "HO", kToday, "15"},
        {"head office 200", 200, "HO", kToday, "26.09"},
        {"code without VAT", 200, "WAGES", kToday, "0"},
        {"rate of the payout's date", 114, "HO", "2024/03/01", "14"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The date is changed in the stored row because the edit built here carries none; the save
        // has to take the rate from the payout's own date. At 14 %, 114 * 14 / 114 = 14, where 15
        // % would give 14.87.
        env.company->exec("UPDATE POSCOFPayOuts SET PayDate = " + vt_Text(c.payDate));
        const TPayoutSave s = cpo_SavePayout(edit(c.amount, c.code));
        ASSERT_TRUE(s.saved) << s.error.toStdString();
        EXPECT_EQ(column("VATAmount"), c.vat);
        EXPECT_EQ(column("PayoutCode"), c.code);
    }
    // The cases all correct the same row, so these checks see what the last case left behind,
    // including its date of 2024/03/01.
    EXPECT_EQ(column("Payee"), "Supplier");
    EXPECT_EQ(column("DTOUser"), "DEMO");
    EXPECT_EQ(column("GLAcNo"), "MANPAY");   // never changed
    EXPECT_EQ(column("PayDate"), "2024/03/01");
}

TEST_F(Payout, RefusedCorrectionsLeaveThePayoutAsItWas)
{
    // This history row closes 2024/06/01 from the start, but it does not touch the other cases
    // because P100 is dated kToday until the last case moves it.
    env.company->exec("INSERT INTO POSCOFConsolidateHist (CO, Branch, TranDate) VALUES ('01', '01', '2024/06/01')");
    struct Case {
        const char* name;
        // A std::function is needed rather than a plain function pointer, since the closed-day
        // case captures this to reach the database.
        std::function<void(TPayoutEdit&)> change;
        const char* error;
        const char* focus;
    };
    // A code of one space counts as blank, and a negative amount is refused with the same message
    // as zero. The focus names the field to return to and is blank when no field is at fault. The
    // closed day stays last because its UPDATE is not undone.
    const Case cases[] = {
        {"no code", [](TPayoutEdit& e) { e.payoutCode = " "; }, "Please Select the Payout Code", "code"},
        {"no manager", [](TPayoutEdit& e) { e.supervisor.clear(); }, "Please enter the Managers Name", "supervisor"},
        {"no payee", [](TPayoutEdit& e) { e.payee.clear(); }, "Please enter the PAYEE Name", "payee"},
        {"zero", [](TPayoutEdit& e) { e.amount = 0; }, "Please enter the Payment Amount", "amount"},
        {"negative", [](TPayoutEdit& e) { e.amount = -5; }, "Please enter the Payment Amount", "amount"},
        {"gone", [](TPayoutEdit& e) { e.recID = 999; }, "Payout record not found", ""},
        {"closed day",
         [this](TPayoutEdit&) { env.company->exec("UPDATE POSCOFPayOuts SET PayDate = '2024/06/01'"); },
         "The cash-office day 2024/06/01 is closed: its payouts cannot be changed", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The amount of 115 and the payee Supplier differ from the stored 200 and Someone, so a
        // write that slipped through would show in the checks below.
        TPayoutEdit e = edit(115);
        c.change(e);
        const TPayoutSave s = cpo_SavePayout(e);
        EXPECT_FALSE(s.saved);
        EXPECT_EQ(s.error, c.error);
        EXPECT_EQ(s.focus, c.focus);
        EXPECT_EQ(column("Amount"), "200");
        EXPECT_EQ(column("Payee"), "Someone");
    }
}

TEST_F(Payout, CurrencyLinesAreReplacedOnlyAfterAnAcceptedCapture)
{
    splitOn();
    // The line shares the till, document number, type, date and time of P100, which makes it that
    // payout's line.
    env.company->exec("INSERT INTO POSCOFTillCCYTxans (CO, Branch, COFTillNo, TxTp, TxNo, DocNo, TranDate, TranTime, "
                      "CCYCode, CCYAmount) VALUES ('01', '01', 'C1', 'MANPAY', 0, 'P100', '2024/06/14', '09:00:00', "
                      "'ZAR', 200)");
    const QString lines = "SELECT string_agg(CCYCode || '=' || CCYAmount, ',' ORDER BY CCYCode) FROM "
                          "POSCOFTillCCYTxans WHERE DocNo = 'P100' AND TxTp = 'MANPAY'";
    // Nothing is accepted on this capture. A capture that is merely attached must not count as an
    // empty set of lines, or the save would wipe the stored one.
    TCurrencyCapture none(TSplitTable::CashOffice);
    TPayoutEdit e = edit(200);
    e.capture = &none;
    ASSERT_TRUE(cpo_SavePayout(e).saved);
    EXPECT_EQ(env.company->scalar(lines), "ZAR=200");   // saved without a capture: kept

    TCurrencyCapture same(TSplitTable::CashOffice);
    same.Accept({{"ZAR", kToday, 1, 200}}, 200);
    e.capture = &same;
    ASSERT_TRUE(cpo_SavePayout(e).saved);
    EXPECT_EQ(env.company->scalar(lines), "ZAR=200");   // accepted unchanged: the same line

    TCurrencyCapture changed(TSplitTable::CashOffice);
    // The lines add up to the payout at their rates, 20 * 1 + 10 * 18 = 200. What is stored is the
    // amount in each currency, hence USD=10 and not 180.
    changed.Accept({{"ZAR", kToday, 1, 20}, {"USD", kToday, 18, 10}}, 200);
    e.capture = &changed;
    ASSERT_TRUE(cpo_SavePayout(e).saved);
    EXPECT_EQ(env.company->scalar(lines), "USD=10,ZAR=20");
}

TEST_F(Payout, TheListShowsTheGroupOfTheBranchAndDate)
{
    tills.cofPayout("C1", kToday, "10:00:00", "P101", "SUPPAY", "HO", 10, 0, "s");
    tills.cofPayout("C1", kToday, "11:00:00", "P102", "ATMRTN", "HO", 20, 0, "a");
    tills.cofPayout("C1", "2024/06/13", "11:00:00", "P103", "MANPAY", "HO", 30, 0, "old");
    struct Case {
        const char* group;
        QStringList docs;
    };
    // P101 is a supplier payout and so belongs to MANPAY too, while P103 drops out by its date.
    // The order is part of the check: the later time comes first.
    const Case cases[] = {
        {"MANPAY", {"P101", "P100"}},
        {"ATMRTN", {"P102"}},
        {"", {"P102", "P101", "P100"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        QStringList docs;
        for (const auto& r : qData->Corvane.Read(cpo_ListSQL("01", kToday, c.group)))
            docs << QString::fromUtf8(r["DocNo"].c_str());
        EXPECT_EQ(docs, c.docs);
    }
}

// Adds nothing to the base fixture; it gives these tests their own suite without the payout and
// VAT rates set up above.
class TillPayoutRetransmit : public coftest::CashOfficeTest {};

TEST_F(TillPayoutRetransmit, EachRowIsSentWithItsOwnTypeInOneTransaction)
{
    // The cash-up numbers differ so that the Account column below shows whether each row took the
    // number of its own till, 41 or 42.
    tills.till({.tillNo = "01", .name = "ONE", .cashupNo = 41});
    tills.till({.tillNo = "02", .name = "TWO", .cashupNo = 42});
    tills.tillPayout("01", kToday, "09:00:00", "POSDBP", "CASHOUT", 200);
    tills.tillPayout("02", kToday, "09:30:00", "POSDSR", "CASHIN", 500);
    tills.tillPayout("02", kToday, "10:00:00", "POSDBP", "PETTY", 12.5);
    QString error;
    const QList<TTillPayout> list = tdb_ReadPayouts(xBranch, kToday, &error);
    ASSERT_EQ(list.size(), 3) << error.toStdString();
    QString no, text;
    ASSERT_TRUE(tdb_Retransmit(list, &no, &text)) << text.toStdString();
    EXPECT_EQ(env.company->scalar("SELECT string_agg(TxTp || '/' || LinkCode || '/' || DocNo || '/' || StockCode || '/' "
                                  "|| Description1 || '/' || Account || '/' || SubAccount, ',' ORDER BY RecID) "
                                  "FROM SvrTrig"),
              "POSDBP/POSDBP/01-09:00:00/CASHOUT/2024/06/14/41/01,"
              "POSDSR/POSDSR/02-09:30:00/CASHIN/2024/06/14/42/02,"
              "POSDBP/POSDBP/02-10:00:00/PETTY/2024/06/14/42/02");

    // A failed batch writes none of them.
    env.company->exec("DELETE FROM SvrTrig");
    // The constraint rejects the second of the three rows, after the first has already gone in. A
    // count of 0 therefore proves that the first was rolled back.
    env.company->exec("ALTER TABLE SvrTrig ADD CONSTRAINT only_out CHECK (TxTp <> 'POSDSR')");
    EXPECT_FALSE(tdb_Retransmit(list, &no, &text));
    EXPECT_EQ(no, "999999");
    EXPECT_EQ(rows("SELECT count(*) FROM SvrTrig"), 0);

    // An empty list counts as success, even with the constraint still in place.
    EXPECT_TRUE(tdb_Retransmit({}, &no, &text));
}

} // namespace
