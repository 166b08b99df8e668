// Name and description look-ups, pictures, currencies and the check digit.
#include "SysFuncGlobal.h"
#include "TestSession.h"
#include "SysLoadData.h"
#include "SysSession.h"
#include "TestEnv.h"

#include <functional>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// Fixture for the look-ups, which answer through an output text and through the global slots
// xRetStr and xRetInt. Each test gets its own environment, but the slots are not members of the
// fixture and can carry values over. Tests that check them therefore fill them first.
class Lookups : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The branch is 01 but its stock is shared from branch 02; the warehouse look-ups below
        // depend on the two being different.
        testSetSession({.co = "01", .branch = "01", .shSTK = "02"});
        // Pins the date that counts as today. The cashier test needs it, since that date reads the
        // till and an earlier one reads its history.
        env.common->pinBusinessDate("2024/06/15");
    }
    // Puts a known leftover in the slots, so a test can tell a look-up that resets them from one
    // that does not touch them. The slots are counted from 1.
    void fillSlots()
    {
        for (int i = 1; i <= 15; ++i)
            xRetStr[i] = "stale";
        for (int i = 1; i <= 12; ++i)
            xRetInt[i] = 7;
    }
    // True only when all 15 texts are empty and all 12 numbers are 0, so one value left by
    // fillSlots is enough to fail it.
    bool slotsEmpty() const
    {
        for (int i = 1; i <= 15; ++i)
            if (!xRetStr[i].isEmpty())
                return false;
        for (int i = 1; i <= 12; ++i)
            if (xRetInt[i] != 0)
                return false;
        return true;
    }
    // Built with the fixture object and so before SetUp runs, which already uses it to pin the
    // date.
    TestEnv env{[] { TestEnv::Options o; o.till = false; return o; }()};
};

} // namespace

TEST_F(Lookups, BranchNameFillsItsSlotsInOrderAndAnUnknownBranchLeavesThemEmpty)
{
    env.company->exec("INSERT INTO SysBranch (CO, Branch, BRName, ShortName, BranchCategory, Online, BRBusAddress1, "
                      "BRBusAddress2, BRBusAddress3, BRBusAddress4, BRTel, BRFax, BREmail) VALUES "
                      "('01', '02', 'Second Shop', 'Shop2', 'R', 'Y', 'a1', 'a2', 'a3', 'a4', 'tel', 'fax', 'mail')");
    fillSlots();
    QString name = "old";
    sld_GetBranchName("01", " 02 ", name);   // a typed code, blanks and all
    EXPECT_EQ(name, "Second Shop");
    // The first two slots are put together from the trimmed code and a name, and the others follow
    // in order. Slots 13 to 15 have no field and must be empty, not "stale", which shows that the
    // reset covers slots the look-up does not fill.
    const QStringList expected = {"02 - Second Shop", "02 - Shop2", "Shop2", "R", "Y", "a1", "a2", "a3",
                                  "a4", "tel", "fax", "mail", "", "", ""};
    for (int i = 1; i <= 15; ++i)
        EXPECT_EQ(xRetStr[i], expected[i - 1]) << i;
    EXPECT_EQ(xRetInt[1], 0);

    fillSlots();
    // name still holds "Second Shop" from the call above, so the look-up has to empty it when no
    // branch is found.
    sld_GetBranchName("01", "99", name);
    EXPECT_EQ(name, "");
    EXPECT_TRUE(slotsEmpty());
}

TEST_F(Lookups, LookupsThatDoNotResetLeaveTheSlotsOfTheOneBefore)
{
    // Several rows are there to be passed over: the same rep code in company 02 and the same
    // message code in branch 02. The doubled quote in the SQL text stands for one quote in the
    // name.
    env.company->exec("INSERT INTO SYSSalesReps (CO, Branch, RepCode, RepName, EMail, Telephone) VALUES "
                      "('01', '01', 'R1', 'Rep O''Neil', 'rep@example.com', '011 555'), "
                      "('02', '01', 'R1', 'Other company', 'x', 'y');"
                      "INSERT INTO POSCOFTillMst (CO, Branch, COFTillNo, Name) VALUES ('01', '01', 'C1', 'Office');"
                      "INSERT INTO SYSMessage (CO, Branch, ModCode, MsgCode, MsgText) VALUES "
                      "('01', '01', 'POS', 'M1', 'Thank you'), ('01', '02', 'POS', 'M1', 'Other branch');"
                      "INSERT INTO SysWH (CO, Branch, WH, WHName) VALUES ('01', '02', 'W1', 'Shared stock'), "
                      "('01', '01', 'W2', 'Own stock'), ('03', '05', 'W3', 'Third company')");
    fillSlots();
    QString text = "old";
    // The code is typed in lower case and still finds R1; the row of company 02 must not answer.
    sld_GetSalesRep("01", "r1", text);
    EXPECT_EQ(text, "Rep O'Neil");
    sld_GetSalesrepEmail("01", "R1", text);
    EXPECT_EQ(text, "rep@example.com");
    sld_GetSalesRepTelephone("01", "R1", text);
    EXPECT_EQ(text, "011 555");
    sld_GetSalesRep("01", "R9", text);
    EXPECT_EQ(text, "");
    sld_GetCOFCashierName("01", "C1", text);
    EXPECT_EQ(text, "Office");
    sld_PrintMessage("POS", "M1", text);
    EXPECT_EQ(text, "Thank you");
    // A blank branch is the branch whose stock this branch shares.
    sld_GetWHName("W1", "", "", text);
    // W1 exists only in branch 02, the branch that the session shares its stock with.
    EXPECT_EQ(text, "Shared stock");
    // A single blank counts as an empty branch, so the search goes to branch 02. W2 belongs to
    // branch 01 and is found only when that branch is named, as in the next call.
    sld_GetWHName("W2", " ", "", text);
    EXPECT_EQ(text, "");
    sld_GetWHName("W2", "01", "", text);
    EXPECT_EQ(text, "Own stock");
    // The third argument is the company. Left empty it meant the session's company in the calls
    // above; here it reaches company 03.
    sld_GetWHName("W3", "05", "03", text);
    EXPECT_EQ(text, "Third company");
    // After all these calls the slots still hold what fillSlots put there, including after the
    // look-ups that found nothing.
    EXPECT_EQ(xRetStr[1], "stale");
    EXPECT_EQ(xRetInt[1], 7);
}

TEST_F(Lookups, CashierComesFromTheTillOrFromItsHistoryByCashupDate)
{
    // The history also has a row for today with another name. It must lose to the till itself, so
    // a look-up that tried the history first would answer "Earlier today".
    env.company->exec("INSERT INTO POSTillMaster (CO, Branch, TillNo, Name, AdminTill) VALUES ('01', '01', '001', 'Now', 'Y');"
                      "INSERT INTO POSTillHistory (CO, Branch, TillNo, CashUpDate, Name, AdminTill) VALUES "
                      "('01', '01', '001', '2024/06/14', 'Yesterday', 'N'), ('01', '01', '001', '2024/06/15', 'Earlier today', 'N')");
    // Today's date, with or without blanks around it, and an empty date read the till. An earlier
    // date reads only the history: for 2024/06/13 there is no row, and the result is empty instead
    // of falling back to the current name.
    const struct {
        const char *date, *name, *admin;
    } cases[] = {
        {"2024/06/15", "Now", "Y"},
        {" 2024/06/15 ", "Now", "Y"},
        {"", "Now", "Y"},
        {"2024/06/14", "Yesterday", "N"},
        {"2024/06/13", "", ""},
    };
    for (const auto& c : cases) {
        fillSlots();
        QString name = "old";
        sld_GetCashierName("01", "001", c.date, name);
        EXPECT_EQ(name, c.name) << c.date;
        EXPECT_EQ(xRetStr[1], c.name) << c.date;
        EXPECT_EQ(xRetStr[2], c.admin) << c.date;
        EXPECT_EQ(xRetStr[3], "") << c.date;
    }
}

TEST_F(Lookups, TenderCodeMasterBudgetAndTransactionTypeSlots)
{
    env.company->exec("INSERT INTO SYSTender (CO, TenderType, TenderDesc, GLAcNo, CodeType, TenderForm, DisplaySeq) VALUES "
                      "('01', 'CC', 'Credit card', '8400', 'C', 'CR', 3);"
                      "INSERT INTO SYSCodeMaster (CO, CodeType, Code, Description, UserFld1, UserFld2, UserFld3, AllowVAT, GLAccNo) "
                      "VALUES ('01', 'POSCPC', 'P1', 'Payout', 'u1', 'u2', 'u3', 'Y', 4100);"
                      "INSERT INTO SysBudgetPeriods (CO, ModCode, BudYear, FromAP, ToAP, PYFromAP, PYToAP) VALUES "
                      "('01', 'DEB', '2024', '13', '24', '1', '12')");
    env.common->exec("INSERT INTO vcSysTxTp (Suite, ModCode, TxTp, TxTpDesc, DrCr, ApplyTax, AllowDiscount, AllowGL, TxTpType) "
                     "VALUES ('CORVANE', 'POS', 'INV', 'Invoice', 'D', 'Y', 'N', 'Y', 'S'), "
                     "('OTHER', 'POS', 'CRN', 'Other suite', 'C', 'N', 'N', 'N', 'N')");
    QString desc;
    fillSlots();
    sld_GetTenderDesc("CC", desc);
    EXPECT_EQ(desc, "Credit card");
    // The tender form fills both slot 3 and slot 4, and the empty slot 5 shows where the filled
    // ones end. The display sequence goes to the first number slot.
    EXPECT_EQ(QStringList({xRetStr[1], xRetStr[2], xRetStr[3], xRetStr[4], xRetStr[5]}),
              QStringList({"8400", "C", "CR", "CR", ""}));
    EXPECT_EQ(xRetInt[1], 3);

    fillSlots();
    // Lower case and a leading blank are accepted in both the type and the code, or this row would
    // not be found.
    EXPECT_TRUE(sld_GetCodeMaster("poscpc", " p1"));
    EXPECT_EQ(QStringList({xRetStr[1], xRetStr[2], xRetStr[3], xRetStr[4], xRetStr[5], xRetStr[6]}),
              QStringList({"Payout", "u1", "u2", "u3", "Y", ""}));
    EXPECT_EQ(xRetInt[1], 4100);
    EXPECT_FALSE(sld_GetCodeMaster("POSCPC", "P9"));
    EXPECT_TRUE(slotsEmpty());   // reset, also when nothing is found

    fillSlots();
    EXPECT_TRUE(sld_GetBudgetAP("DEB", "2024"));
    // Slot 3 is a caption made from the year and the two periods; the other four are fields of the
    // row as stored.
    EXPECT_EQ(QStringList({xRetStr[1], xRetStr[2], xRetStr[3], xRetStr[4], xRetStr[5]}),
              QStringList({"13", "24", "2024 - [13 to 24]", "1", "12"}));
    // The only row is for module DEB, so the same year under CRD finds nothing and the values of
    // the call before must go.
    EXPECT_FALSE(sld_GetBudgetAP("CRD", "2024"));
    EXPECT_TRUE(slotsEmpty());

    fillSlots();
    sld_GetTxDesc("INV", desc);
    EXPECT_EQ(desc, "Invoice");
    EXPECT_EQ(QStringList({xRetStr[1], xRetStr[2], xRetStr[3], xRetStr[4], xRetStr[5], xRetStr[6]}),
              QStringList({"D", "Y", "N", "Y", "S", ""}));
    sld_GetTxDesc("CRN", desc);   // another suite's type
    EXPECT_EQ(desc, "");
    EXPECT_TRUE(slotsEmpty());

    // An empty tender type runs no statement: it does not fail without the table.
    env.company->exec("DROP TABLE SYSTender");
    fillSlots();
    desc = "old";
    // Two blanks count as empty. With the table dropped, any statement sent to it would raise, so
    // reaching the next line shows that none was.
    sld_GetTenderDesc("  ", desc);
    EXPECT_EQ(desc, "");
    EXPECT_TRUE(slotsEmpty());
}

TEST_F(Lookups, AFailedReadRaisesNamingTheRoutineAndTable)
{
    // CASCADE also drops what depends on the table, without which PostgreSQL refuses the drop.
    // Unquoted names ignore case there, so SYSBranch and SysBranch are the same table.
    env.company->exec("DROP TABLE SYSBranch CASCADE; DROP TABLE SYSSalesReps; DROP TABLE POSTillMaster; "
                      "DROP TABLE POSTillHistory; DROP TABLE POSCOFTillMst; DROP TABLE SysWH; DROP TABLE SYSMessage; "
                      "DROP TABLE SysBudgetPeriods; DROP TABLE SYSTender; DROP TABLE SYSCodeMaster; "
                      "DROP TABLE SysCurrencyRates; DROP TABLE SysCurrencyMst");
    env.common->exec("DROP TABLE vcSysTxTp");
    QString out;
    // Routines without an output text get a call that clears out itself, so the shared check at
    // the end of the loop holds for them too. The cashier look-up appears twice, for today and for
    // an earlier date, and names both tables either way.
    const struct {
        const char* routine;
        const char* table;
        std::function<void()> call;
    } cases[] = {
        {"sld_GetTxDesc", "vcSysTxTp", [&] { sld_GetTxDesc("INV", out); }},
        {"sld_GetBranchName", "SYSBranch", [&] { sld_GetBranchName("01", "01", out); }},
        {"sld_GetSalesRep", "SYSSalesReps", [&] { sld_GetSalesRep("01", "R1", out); }},
        {"sld_GetSalesrepEmail", "SYSSalesReps", [&] { sld_GetSalesrepEmail("01", "R1", out); }},
        {"sld_GetSalesRepTelephone", "SYSSalesReps", [&] { sld_GetSalesRepTelephone("01", "R1", out); }},
        {"sld_GetCashierName", "POSTillMaster/POSTillHistory", [&] { sld_GetCashierName("01", "001", "", out); }},
        {"sld_GetCashierName", "POSTillMaster/POSTillHistory",
         [&] { sld_GetCashierName("01", "001", "2024/01/01", out); }},
        {"sld_GetCOFCashierName", "POSCOFTillMst", [&] { sld_GetCOFCashierName("01", "C1", out); }},
        {"sld_GetWHName", "SysWH", [&] { sld_GetWHName("W1", "", "", out); }},
        {"sld_PrintMessage", "SYSMessage", [&] { sld_PrintMessage("POS", "M1", out); }},
        {"sld_GetBudgetAP", "SysBudgetPeriods", [&] { out.clear(); sld_GetBudgetAP("DEB", "2024"); }},
        {"sld_GetTenderDesc", "SYSTender", [&] { sld_GetTenderDesc("CA", out); }},
        {"sld_GetCodeMaster", "SYSCodeMaster", [&] { out.clear(); sld_GetCodeMaster("T", "C"); }},
        {"sld_GetCCYRate", "SysCurrencyRates", [&] { out.clear(); sld_GetCCYRate("USD"); }},
        {"sld_GetCCYName", "SysCurrencyMst", [&] { sld_GetCCYName("USD", out); }},
    };
    for (const auto& c : cases) {
        // Set anew for each case, so an empty value afterwards comes from this call and not from
        // the one before.
        out = "old";
        try {
            c.call();
            ADD_FAILURE() << "no error from " << c.routine;
        } catch (const EQorError& e) {
            // Only the start of the message is fixed: routine, table and a carriage return. The
            // database's own error text comes after it and is checked in part below.
            const QString head = QString("[SysLoadData.%1] SQL Error reading object \"%2\".\r").arg(c.routine, c.table);
            EXPECT_TRUE(e.Message.startsWith(head)) << e.Message.toStdString();
            EXPECT_TRUE(e.Message.contains("does not exist")) << e.Message.toStdString();
        }
        EXPECT_EQ(out, "") << c.routine;   // an output is emptied before the read
    }
    // These look-ups raise without opening an error dialog, unlike the picture reads further down,
    // which do both.
    EXPECT_TRUE(env.dialogs.shown.isEmpty());
}

TEST_F(Lookups, PicturesLoadIntoTheSharedStream)
{
    // The picture has a zero byte before its last byte, so data cut off at a zero byte would not
    // compare equal. EMPTY is a row without data, which is a different case from a missing row.
    env.company->exec("INSERT INTO SysRepImages (CO, ImageCode, ImageName, ImageData) VALUES "
                      "('01', 'IMGLOGO', 'Logo', '\\x89504e470d0a00ff'::bytea), ('01', 'EMPTY', 'No picture', NULL), "
                      "('02', 'OTHER', 'Other company', '\\x01'::bytea);"
                      "INSERT INTO DOCSignatures (CO, Branch, TxTp, DocNo, SignImage) VALUES "
                      "('01', '01', 'INV', '100', '\\x0102'::bytea)");
    xMemStream = "previous";
    EXPECT_FALSE(sld_LoadSmallImage("NOSUCH"));
    EXPECT_EQ(xMemStream, QByteArray("previous"));   // no row: the stream keeps its content
    EXPECT_FALSE(sld_LoadSmallImage("OTHER"));       // another company's picture
    EXPECT_EQ(xMemStream, QByteArray("previous"));

    EXPECT_TRUE(sld_LoadSmallImage("IMGLOGO"));
    EXPECT_EQ(xMemStream, QByteArray::fromHex("89504e470d0a00ff"));

    // The row exists but has no data: the result is false as for a missing row, yet the stream is
    // emptied instead of keeping the previous picture.
    EXPECT_FALSE(sld_LoadSmallImage("EMPTY"));
    EXPECT_TRUE(xMemStream.isEmpty());

    EXPECT_TRUE(sld_Load_DOCSignatures("01", "01", "INV", "100"));
    EXPECT_EQ(xMemStream, QByteArray::fromHex("0102"));
    // No row for this number, so the signature read before stays in the stream. A caller must go
    // by the result and not by what the stream holds.
    EXPECT_FALSE(sld_Load_DOCSignatures("01", "01", "INV", "101"));
    EXPECT_EQ(xMemStream, QByteArray::fromHex("0102"));
    // A missing picture is an ordinary answer and opens no dialog.
    EXPECT_TRUE(env.dialogs.shown.isEmpty());
}

TEST_F(Lookups, APictureOfNoBytesIsNoPicture)
{
    env.company->exec("INSERT INTO SysRepImages (CO, ImageCode, ImageName, ImageData) VALUES "
                      "('01', 'ZERO', 'Zero bytes', ''::bytea), ('01', 'NULL', 'No data', NULL);"
                      "INSERT INTO DOCSignatures (CO, Branch, TxTp, DocNo, SignImage) VALUES "
                      "('01', '01', 'INV', '200', ''::bytea)");
    // Zero bytes and NULL give the same answer, for images and for signatures: false, with the
    // stream emptied because the row was found.
    const struct {
        const char* name;
        std::function<bool()> load;
    } cases[] = {
        {"image of zero bytes", [] { return sld_LoadSmallImage("ZERO"); }},
        {"image of null", [] { return sld_LoadSmallImage("NULL"); }},
        {"signature of zero bytes", [] { return sld_Load_DOCSignatures("01", "01", "INV", "200"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Filled before each case, since an empty stream would otherwise prove nothing about the
        // call.
        xMemStream = "previous";
        EXPECT_FALSE(c.load());
        EXPECT_TRUE(xMemStream.isEmpty());
    }
}

TEST_F(Lookups, AFailedPictureReadIsShownAndPassedOn)
{
    env.company->exec("DROP TABLE SysRepImages; DROP TABLE DOCSignatures");
    const struct {
        const char *routine, *table;
        std::function<bool()> call;
    } cases[] = {
        {"sld_LoadSmallImage", "SysRepImages", [] { return sld_LoadSmallImage("IMGLOGO"); }},
        {"sld_Load_DOCSignatures", "DOCSignatures", [] { return sld_Load_DOCSignatures("01", "01", "INV", "1"); }},
    };
    for (const auto& c : cases) {
        // Clears the dialogs of the case before, so that the count of 1 and last() below refer to
        // this call.
        env.dialogs.shown.clear();
        xRetStr[1] = "stale";
        EXPECT_THROW(c.call(), EQorError) << c.routine;
        // Stops the test when no dialog was shown, because the next line takes the last one.
        ASSERT_EQ(env.dialogs.count("ERROR"), 1) << c.routine;
        const TDialogRequest& r = env.dialogs.last();
        EXPECT_EQ(r.field("xErrorNo"), "999999");
        EXPECT_TRUE(r.field("xMessage").startsWith(QString("\rSQL Error on Table: %1 :-\r").arg(c.table)))
            << r.field("xMessage").toStdString();
        EXPECT_EQ(r.field("xPrgName"), "SysLoadData");
        EXPECT_EQ(r.field("xRoutine"), c.routine);
        EXPECT_EQ(xRetStr[1], "");   // the error screen resets the slots
    }
}

TEST_F(Lookups, CurrencyRateIsTheLatestAndNameCarriesSymbolAndNumber)
{
    // The latest rate is neither the first nor the last row inserted, so taking a row by its
    // position would give 18.25 or 17 and not 18.5.
    env.company->exec("INSERT INTO SysCurrencyMst (CCYCode, CCYName, CCYSymbol, CCYNumCode) VALUES "
                      "('USD', 'US Dollar', '$', 840), ('EUR', 'Euro', 'E', 978);"
                      "INSERT INTO SysCurrencyRates (CCYCode, CCYRateDate, CCYRate) VALUES "
                      "('USD', '2024/05/31', 18.25), ('USD', '2024/06/14', 18.5), ('USD', '2023/12/31', 17)");
    fillSlots();
    EXPECT_DOUBLE_EQ(sld_GetCCYRate("USD"), 18.5);
    EXPECT_EQ(QStringList({xRetStr[1], xRetStr[2], xRetStr[3], xRetStr[4]}),
              QStringList({"USD", "US Dollar", "2024/06/14", ""}));
    fillSlots();
    // EUR is a known currency but has no rate. The answer is 0 and the slots are empty, its name
    // included, so 0 means that no rate was found.
    EXPECT_DOUBLE_EQ(sld_GetCCYRate("EUR"), 0);
    EXPECT_TRUE(slotsEmpty());

    QString name = "old";
    fillSlots();
    sld_GetCCYName("usd", name);
    EXPECT_EQ(name, "US Dollar");
    // Slot 1 shows the code as stored, USD, although it was asked for as "usd". The numeric code
    // goes to the first number slot.
    EXPECT_EQ(QStringList({xRetStr[1], xRetStr[2], xRetStr[3]}), QStringList({"USD - US Dollar", "$", ""}));
    EXPECT_EQ(xRetInt[1], 840);
    fillSlots();
    sld_GetCCYName("GBP", name);
    EXPECT_EQ(name, "");
    EXPECT_TRUE(slotsEmpty());
}

TEST(CheckDigit, DigitsGiveTheirGtinCheckDigitAndAnythingElseIsRefused)
{
    // Counted from the right, the digits weigh 3, 1, 3 and so on, and the check digit fills the
    // sum up to a multiple of ten. For "12" that is 2 * 3 + 1 * 1 = 7, which gives 3; for "5" it
    // is 15, which gives 5. A sum that is already a multiple of ten gives 0, as does the empty
    // text.
    const struct {
        const char* digits;
        int digit;
    } cases[] = {
        {"", 0}, {"5", 5}, {"12", 3}, {"400638133393", 1}, {"590123412345", 7}, {"000000000000", 0},
        {"0000000000010", 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(sld_GetCheckDigit(c.digits), c.digit) << c.digits;

    // A leading blank is refused here, whereas the look-ups above trim their codes. The last text
    // holds two Arabic-Indic digits: Unicode classes them as digits, so a check with
    // QChar::isDigit would let them through.
    for (const QString& bad : {QString("12A4"), QString(" 12"), QString("1-2"), QString::fromUtf8("\u0661\u0662")}) {
        try {
            sld_GetCheckDigit(bad);
            ADD_FAILURE() << "accepted " << bad.toStdString();
        } catch (const EConvertError& e) {
            // The message quotes the text exactly as it was given, with its blank or foreign
            // digits.
            EXPECT_EQ(e.Message, QString("[SysLoadData.sld_GetCheckDigit] Not a number of digits: \"%1\".").arg(bad));
        }
    }
}
