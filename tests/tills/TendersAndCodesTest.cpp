// The tender rows a user sees, and the words each screen shows for the
// till and cash-office codes.
#include "SysFuncGlobal.h"
#include "TestSession.h"
#include "SysSession.h"
#include "SysTenders.h"
#include "SysTillCodes.h"
#include "TestEnv.h"

#include <gtest/gtest.h>

using namespace qor;

namespace {

// Fixture with two company tender types, GC and LP, and each tender switch off. A test turns on
// just what it needs, so a row in the result can be traced to a switch set in that test.
class Tenders : public ::testing::Test {
protected:
    void SetUp() override
    {
        testSetSession({.co = "01"});
        env.company->exec("INSERT INTO SYSTender (CO, TenderType, TenderDesc, GLAcNo, TenderForm) VALUES "
                          "('01', 'GC', 'Gift Cards', '1200', 'GC'), ('01', 'LP', 'Loyalty Points', '1300', 'LP')");
        // Loops over pointers because the globals themselves must change; a list of values would
        // hold copies.
        for (QString* p : {&xAllowCash, &xAllowCheques, &xAllowCreditCards, &xAllowVouchers, &xAllowTransfers,
                           &xAllowTenderType1, &xAllowTenderType2, &xAllowTenderType3, &xAllowTenderType4})
            *p = "N";
        for (QString* t : {&xTenderType1, &xTenderType2, &xTenderType3, &xTenderType4})
            t->clear();
    }
    // Joins the rows as code=label, so one comparison checks content, labels and order together.
    static QString codes(const QList<TTenderRow>& rows)
    {
        QStringList out;
        for (const auto& r : rows)
            out << r.code + "=" + r.label;
        return out.join(",");
    }
    TestEnv env;
};

TEST_F(Tenders, AUserSeesTheTendersTheyMayTakeInScreenOrder)
{
    xAllowCash = "Y";
    xAllowCreditCards = "Y";
    xAllowTenderType2 = "Y";
    xTenderType2 = "GC";
    xAllowTenderType4 = "Y";
    xTenderType4 = "XX";   // a tender type the company does not have
    // Wallets appear although no switch was set for them. XX has no SYSTender row, so T4 stays in
    // the list with an empty label and form instead of being dropped.
    const QList<TTenderRow> rows = tnd_UserRows();
    EXPECT_EQ(codes(rows), "CA=Cash,CR=Credit Cards,WL=Wallets,T2=Gift Cards,T4=");
    // The column names follow the slot number, 2, and not the tender code GC that fills the slot.
    EXPECT_EQ(rows[3].amountColumn, "TenderAmount2");
    EXPECT_EQ(rows[3].tenderColumn, "Tender2Amount");
    EXPECT_EQ(rows[3].countColumn, "Tender2Count");
    EXPECT_EQ(rows[3].tenderForm, "GC");
    EXPECT_EQ(rows[4].tenderForm, "");
    // Nobody may take anything: wallets only.
    xAllowCash = xAllowCreditCards = xAllowTenderType2 = xAllowTenderType4 = "N";
    // The slots still hold GC and XX, so a filled slot alone does not list a tender; its switch
    // must be on.
    EXPECT_EQ(codes(tnd_UserRows()), "WL=Wallets");
}

TEST_F(Tenders, EveryTenderHasItsColumnInEachTableFamily)
{
    const QStringList families[] = {{"POSTillMaster", "amount"}, {"POSCOFConsolidate", "tender"},
                                    {"POSTillMaster", "count"}};
    ASSERT_EQ(tnd_AllRows().size(), 10);
    for (const TTenderRow& r : tnd_AllRows()) {
        SCOPED_TRACE(r.code.toStdString());
        // Compares addresses: the lookup ignores case and must return the stored row itself, not a
        // copy.
        EXPECT_EQ(tnd_Row(r.code.toLower()), &r);
        for (const QStringList& f : families) {
            const QString column =
                f[1] == "amount" ? r.amountColumn : f[1] == "tender" ? r.tenderColumn : r.countColumn;
            // PostgreSQL folds unquoted names to lower case and its catalogue holds them that way,
            // hence toLower() on both. A misspelt column name in a row gives a count of 0.
            EXPECT_EQ(env.company->count("SELECT count(*) FROM information_schema.columns WHERE table_name = '" +
                                         f[0].toLower() + "' AND column_name = '" + column.toLower() + "'"),
                      1)
                << column.toStdString() << " in " << f[0].toStdString();
        }
    }
    // An unknown code gives a null pointer, so a caller has to check before using the row.
    EXPECT_EQ(tnd_Row("ZZ"), nullptr);
    EXPECT_EQ(tnd_ExtraRow(3, "LP").label, "Loyalty Points");
}

TEST(TillCodes, EachScreenShowsTheCodesInItsOwnWords)
{
    using W = TStatusWording;
    // The same code reads differently by screen: C is "Closed" in the till list and "Close" on the
    // cash-up board. A code without a label also differs: the till list shows Q as it is, while
    // the open till screen leaves it blank.
    const struct {
        const char* code;
        W wording;
        const char* label;
    } status[] = {
        {"B", W::Lists, "Balanced"},  {"B", W::TillList, "Balances"}, {"C", W::TillList, "Closed"},
        {"C", W::CashupBoard, "Close"}, {"Z", W::CashupBoard, ""},    {"Q", W::TillList, "Q"},
        {"Q", W::OpenTill, ""},       {"W", W::OpenTill, "Counting"}, {"Z", W::Lists, "Not Used"},
    };
    for (const auto& c : status) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(tcd_StatusLabel(c.code, c.wording), c.label);
    }
    EXPECT_EQ(tcd_StatusItems().at(1), "C - Close");
    EXPECT_EQ(tcd_AuditLabel("P"), "RePrint");
    // Without a wording argument the label is "RePrint"; the open till screen has its own text,
    // and there an unknown code such as Z comes back unchanged.
    EXPECT_EQ(tcd_AuditLabel("P", TAuditWording::OpenTill), "Re-Print Key");
    EXPECT_EQ(tcd_AuditLabel("O", TAuditWording::OpenTill), "Opened");
    EXPECT_EQ(tcd_AuditLabel("Z", TAuditWording::OpenTill), "Z");
    EXPECT_EQ(tcd_ExpressLabel("P"), "Pending Call");
    EXPECT_EQ(tcd_ExpressItems().join("|"), "A - Available|P - Pending Call|B - Busy|C - Closed");
    EXPECT_EQ(tcd_CashDeviceLabel("CG"), "Cash Guard");
    // A blank device stays blank and is not taken for the list's first entry, N.
    EXPECT_EQ(tcd_CashDeviceLabel(""), "");
    EXPECT_EQ(tcd_CashDeviceItems().first(), "N - NONE");
    EXPECT_EQ(tcd_GroupLabel("SUPPAY", TGroupWording::ListTitle), "Management Payouts");
    EXPECT_EQ(tcd_GroupLabel("DEBPAY", TGroupWording::SlipTitle), "DEBTORS REFUND");
    // ATMRTN has no slip title but still counts as a return, so the flag cannot be derived from
    // the title.
    EXPECT_EQ(tcd_GroupLabel("ATMRTN", TGroupWording::SlipTitle), "");
    EXPECT_TRUE(tcd_GroupIsReturn("ATMRTN"));
    EXPECT_FALSE(tcd_GroupIsReturn("ATMPAY"));
    // The leading dash is part of the label. DEBRFN reads differently for the till and the cash
    // office, and a code without a line there, like COFDEP, gives an empty text.
    EXPECT_EQ(tcd_CurrencyLineLabel(TCurrencyLines::Till, "DEBRFN"), " - DEBTORS REFUNDS");
    EXPECT_EQ(tcd_CurrencyLineLabel(TCurrencyLines::CashOffice, "DEBRFN"), " - MANAGEMENT DEBTORS REFUNDS");
    EXPECT_EQ(tcd_CurrencyLineLabel(TCurrencyLines::CashOffice, "COFDEP"), "");
}

} // namespace
