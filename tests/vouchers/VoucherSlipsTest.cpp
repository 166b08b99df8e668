// The voucher slip of a new voucher and the coin exchange slip: each case's
// bytes against its expected file under tests/vouchers/slips/
// (UPDATE_GOLDEN=1 rewrites them), each also rendered to a PNG beside the
// test program (or in $CORVANE_SHOT_DIR) for a person to look at; and what
// the slips refuse to print.
#include "VoucherTestSupport.h"
#include "EscPos.h"
#include "SlipGolden.h"
#include "SysPrtCoinage.h"
#include "SysVoucherSlip.h"

#include <QCoreApplication>

#include <functional>

using namespace qor;

namespace {

QString goldenPath(const QString& name)
{
    return "tests/vouchers/slips/" + name + ".bin";
}

QString shotPath(const QString& name)
{
    const QString dir = qEnvironmentVariable("CORVANE_SHOT_DIR");
    return (dir.isEmpty() ? QCoreApplication::applicationDirPath() : dir) + "/" + name + ".png";
}

// The using lines make the helpers public, because the case lambdas reach the fixture through a
// VoucherSlips&, where the base's protected members would be out of reach.
class VoucherSlips : public VoucherFixture {
public:
    using VoucherFixture::param;
    using VoucherFixture::voucher;

    void SetUp() override
    {
        // The base goes first: it clears the parameters and sets the session globals, so what this
        // class adds has to come after it.
        VoucherFixture::SetUp();
        env.company->exec("DELETE FROM SYSBranch WHERE CO = '01' AND Branch = 'B01'");
        env.company->exec("INSERT INTO SYSBranch (CO, Branch, BRName, BRBusAddress1, BRBusAddress2, BRBusAddress3,"
                          " BRBusAddress4, BRTel, BRFax, BREmail) VALUES ('01','B01','Corvane Rondebosch',"
                          " 'Shop 4, Main Road Centre','Rondebosch','','7700','021 555 0101','','rondebosch@example.test')");
        env.company->exec("DELETE FROM SYSCompany WHERE CO = '01'");
        // These numbers differ from the session's 2001/012345/07 and 4000111222, so a slip that
        // overwrote the session globals with its own would be noticed at the end of
        // WhatTheSlipsShow.
        env.company->exec("INSERT INTO SYSCompany (CO, COName, CORegNo, COVATNo)"
                          " VALUES ('01','Corvane Family Market','2015/777777/07','4999888777')");
        param("CO", 4, "30");
    }

    // A tuple is description, coin value, count and total. The total is stored as given, not
    // computed, so a case must supply matching figures. QString::number keeps six significant
    // digits, enough for the amounts here.
    void coins(const QString& no, const QList<std::tuple<QString, double, double, double>>& rows,
               const QString& branch = "B01")
    {
        for (const auto& [desc, value, n, total] : rows)
            env.company->exec("INSERT INTO POSVouchCoins (CO, VoucherBranch, VoucherNo, CoinCode, Description,"
                              " CoinValue, CoinCount, CoinTotal) VALUES ('01', " + sql_Quote(branch) + ", " +
                              sql_Quote(no) + ", 'C', " + sql_Quote(desc) + ", " + QString::number(value) + ", " +
                              QString::number(n) + ", " + QString::number(total) + ")");
    }

    // Clears earlier jobs so that the bytes belong to this call. No job gives an empty array,
    // which the refusal checks rely on; a second job fails the test, yet the first one's bytes
    // still come back.
    QByteArray printed(const std::function<void()>& print)
    {
        capture.Jobs.clear();
        print();
        EXPECT_LE(capture.Jobs.size(), 1);
        return capture.Jobs.isEmpty() ? QByteArray() : capture.Jobs[0].Data;
    }
};

struct TGoldenCase {
    const char* name;
    std::function<void(VoucherSlips&)> arrange;
    std::function<void()> print;
};

} // namespace

TEST_F(VoucherSlips, SlipsMatchTheirExpectedBytes)
{
    // The closure keeps the pointer, not a copy of the text. That holds because the callers pass
    // string literals, which live as long as the program.
    const auto issued = [](const char* no) { return [no] { PrintVoucherSlip(QString::fromLatin1(no)); }; };
    const auto coinSlip = [](const char* no) {
        return [no] { spcc_PrintCoinage(qData->Corvane, QString::fromLatin1(no)); };
    };
    const TGoldenCase cases[] = {
        {"issued_gift", [](VoucherSlips& f) { f.voucher("GV1001", "G", "U", {{"Description", "Birthday present for a friend"}}); },
         issued("GV1001")},
        {"issued_return", [](VoucherSlips& f) { f.voucher("RV1002", "R", "U", {{"Account", "D1001"}}); },
         issued("RV1002")},
        {"issued_charity", [](VoucherSlips& f) { f.voucher("TV1003", "T", "U", {{"Amount", 1250.5}}); },
         issued("TV1003")},
        {"issued_cash", [](VoucherSlips& f) { f.voucher("CV1004", "C", "U"); }, issued("CV1004")},
        {"issued_empties_no_title", [](VoucherSlips& f) { f.voucher("EV1005", "E", "U"); }, issued("EV1005")},
        {"issued_till_of_three_digits",
         [](VoucherSlips& f) {
             qor::xDefTillNo = "103";
             f.voucher("123456789012", "G", "U");
         },
         issued("123456789012")},
        {"issued_no_expiry", [](VoucherSlips& f) { f.voucher("GV1007", "G", "U", {{"VoucherExpDate", ""}}); },
         issued("GV1007")},
        {"coins_counted",
         [](VoucherSlips& f) {
             // Amount and fee together equal the counted coins: 183.5 + 6.5 = 190, and 100 + 5 +
             // 60 + 25 = 190.
             f.voucher("CX2001", "C", "U", {{"Amount", 183.5}, {"HandlingFee", 6.5}, {"DTOTime", "09:12:44"},
                                            {"Account", "D1001"}, {"Name", "Mkhize Hardware"}});
             // The rows go in out of value order (5, 0.1, 2, 1), so the expected file also pins
             // the order in which the slip lists them.
             f.coins("CX2001", {{"R5 Coins", 5, 20, 100}, {"10c Coins", 0.1, 50, 5}, {"R2 Coins", 2, 30, 60},
                                {"R1 Coins", 1, 25, 25}});
         },
         coinSlip("CX2001")},
        {"coins_none", [](VoucherSlips& f) { f.voucher("CX2002", "C", "U", {{"Amount", 0.0}}); }, coinSlip("CX2002")},
        {"coins_zero_rows",
         [](VoucherSlips& f) {
             // 48 + 2 = 50, covered by ten R5 coins; the other two rows have a count of zero.
             f.voucher("CX2003", "C", "U", {{"Amount", 48.0}, {"HandlingFee", 2.0}});
             f.coins("CX2003", {{"50c Coins", 0.5, 0, 0}, {"R5 Coins", 5, 10, 50}, {"R2 Coins", 2, 0, 0}});
         },
         coinSlip("CX2003")},
    };
    for (const TGoldenCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The till number is a global that a case may change in arrange, so it is reset before
        // that call and not after it.
        qor::xDefTillNo = "03";
        c.arrange(*this);
        const int errorsBefore = errors();
        const QByteArray actual = printed(c.print);
        // The text after << is evaluated just when the check fails, so a passing run does not call
        // last() on an empty dialog list.
        EXPECT_EQ(errors(), errorsBefore) << env.dialogs.last().field("xMessage").toStdString();
        // Stops the test before Jobs[0] is read when nothing was printed; the later cases then do
        // not run.
        ASSERT_FALSE(actual.isEmpty());
        EXPECT_EQ(capture.Jobs[0].Printer, "SLIPS");
        escpos::Render(actual).save(shotPath(c.name));
        tst_ExpectSlipGolden(goldenPath(c.name), actual);
    }
}

TEST_F(VoucherSlips, WhatTheSlipsShow)
{
    // Looks for byte fragments anywhere in the slip instead of comparing the whole of it.
    struct TCase {
        const char* name;
        std::function<void(VoucherSlips&)> arrange;
        std::function<void()> print;
        QList<QByteArray> present, absent;
    };
    // Six ESC p sequences, the ESC/POS drawer pulse command, matched as one run of 21 bytes, so a
    // missing or reordered one is noticed.
    const QByteArray kick("\x1B\x70\x31\x1B\x70\x31\x1B\x70\x30\x1B\x70\x30\x1B\x70\x1B\x32\xFA\x0F\x1B\x70\x31", 21);
    // The bar code data is a 6, the till number and eight digits of the voucher number. Till 103
    // with 98765432109 gives 6 103 98765432, cut after the eighth digit; till 03 with 77 gives 6
    // 03 00000077, padded on the left. The literals are split after the command bytes because the
    // hex escape would otherwise swallow the digits that follow; the lengths count three command
    // bytes plus the data.
    const TCase cases[] = {
        {"three-digit till: 12 bar code digits",
         [](VoucherSlips& f) {
             qor::xDefTillNo = "103";
             f.voucher("98765432109", "G", "U");
         },
         [] { PrintVoucherSlip("98765432109"); },
         {QByteArray("\x1D\x6B\x02" "610398765432", 15) + QByteArray(1, '\0')},
         {}},
        {"short number padded with zeros",
         [](VoucherSlips& f) { f.voucher("77", "G", "U"); },
         [] { PrintVoucherSlip("77"); },
         {QByteArray("\x1D\x6B\x02" "60300000077", 14) + QByteArray(1, '\0'), kick},
         {}},
        {"no expiry: the company's days",
         [](VoucherSlips& f) { f.voucher("V9", "G", "U", {{"VoucherExpDate", ""}}); },
         [] { PrintVoucherSlip("V9"); },
         {" Valid for 30 Days Only"},
         {}},
        {"coin slip: the whole number in the CODE39, no drawer",
         [](VoucherSlips& f) { f.voucher("CX123456789", "C", "U"); },
         [] { spcc_PrintCoinage(qData->Corvane, "CX123456789"); },
         {QByteArray("\x1D\x6B\x04" "CX123456789", 14) + QByteArray(1, '\0'), "Total Counted... :                 0.00"},
         {QByteArray("\x1B\x70", 2)}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        qor::xDefTillNo = "03";
        c.arrange(*this);
        const QByteArray out = printed(c.print);
        for (const QByteArray& p : c.present)
            EXPECT_TRUE(out.contains(p)) << escpos::Dump(p).join("|").toStdString();
        for (const QByteArray& a : c.absent)
            EXPECT_FALSE(out.contains(a)) << escpos::Dump(a).join("|").toStdString();
    }
    // The slip's company numbers are its own: the session keeps what the log-in read.
    EXPECT_EQ(qor::xCORegNo, "2001/012345/07");
    EXPECT_EQ(qor::xCOVatNo, "4000111222");
}

TEST_F(VoucherSlips, NothingPrintsForAVoucherThatIsNotThere)
{
    voucher("GV1", "G", "U");
    voucher("OTHER1", "G", "U", {}, "B02");
    const struct {
        const char* name;
        std::function<void()> print;
        // New error dialogs expected: the coin slip reports a voucher it cannot use, the voucher
        // slip stays silent.
        int errors;
    } cases[] = {
        {"coin slip of a voucher of another type", [] { spcc_PrintCoinage(qData->Corvane, "GV1"); }, 1},
        {"coin slip of a missing voucher", [] { spcc_PrintCoinage(qData->Corvane, "NONE"); }, 1},
        {"voucher slip of another branch's voucher", [] { PrintVoucherSlip("OTHER1"); }, 0},
        {"voucher slip of a missing voucher", [] { PrintVoucherSlip("NONE"); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int before = errors();
        EXPECT_TRUE(printed(c.print).isEmpty());
        EXPECT_EQ(errors() - before, c.errors);
    }
    // The coin slip of NONE raised the last error, since the two voucher slip cases after it add
    // none. Reordering the cases can change which message is found here.
    EXPECT_TRUE(env.dialogs.last().field("xMessage").contains("POSVouchers Record NOT FOUND : NONE"));

    // A failed coin read prints nothing either.
    voucher("CX1", "C", "U");
    // Breaks the coin read while the voucher row itself stays readable, so the error comes from
    // the second step.
    env.company->exec("ALTER TABLE POSVouchCoins RENAME COLUMN CoinValue TO CoinWorth");
    const int before = errors();
    EXPECT_TRUE(printed([] { spcc_PrintCoinage(qData->Corvane, "CX1"); }).isEmpty());
    EXPECT_EQ(errors() - before, 1);
}
