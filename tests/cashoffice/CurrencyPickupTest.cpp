// The "currency" day played end to end offscreen: a pickup of till 03 in
// three currencies with two vouchers, keyed through the capture screens and
// saved, its slip sent to a file printer and compared byte for byte, then
// reversed; and the returns till's vouchers verified.
#include "CashOfficeTestSupport.h"
#include "CofSlipGolden.h"
#include "EscPos.h"
#include "SysEmptiesTill.h"
#include "SysMessages.h"
#include "SysSQLBuild.h"
#include "forms/COF012.h"
#include "forms/COF014.h"
#include "forms/COF016.h"
#include "forms/CurrencyAmountGroup.h"
#include "forms/POS910.h"
#include "login/SysLogIn.h"
#include "platform/Platform.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace qor;
using coftest::kToday;

namespace {

// The workstation's clock at a fixed moment of the business date.
class FixedClock : public plat::Clock {
public:
    // Installs itself as the platform clock for its own lifetime; the destructor puts nullptr
    // back. The 10:15:00 it returns is the time that the queries in the tests look for in
    // PickUpTime, TranTime and EmptiesVerified.
    FixedClock() { plat::SetClock(this); }
    ~FixedClock() override { plat::SetClock(nullptr); }
    QDateTime now() const override { return QDateTime(QDate(2024, 6, 14), QTime(10, 15, 0)); }
};

// Runs the real currency capture offscreen when the pickup asks for it,
// typing the amounts a cashier would; every other dialog goes on to the
// test's answerer.
class CaptureTyping : public TDialogHost {
public:
    // The host in place is read into m_next before the body registers this object, so other
    // requests can be passed on and the destructor can restore it. Registering first would make
    // m_next point back here, and Show would call itself without end.
    explicit CaptureTyping(QStringList amounts) : amounts(std::move(amounts)), m_next(dlg_Host())
    {
        dlg_SetHost(this);
    }
    ~CaptureTyping() override { dlg_SetHost(m_next); }
    TDialogAnswer Show(const TDialogRequest& request) override
    {
        if (request.Kind != QLatin1String("POS910"))
            return m_next->Show(request);
        TfrmPOS910 f;
        f.SetInputs(request);
        f.FormShow();
        // Home, then the slots in order; blank leaves a box alone.
        const auto type = [](QLineEdit* box, const QString& text) {
            box->clear();
            QTest::keyClicks(box, text);
            QTest::keyClick(box, Qt::Key_Return);
        };
        // The first entry goes to the home box even when blank. Entry n goes to foreign box n - 1,
        // and a blank one is skipped: {"500", "20", "", "10"} types 500 home, 20 in the first
        // foreign box and 10 in the third.
        type(f.grpAmounts->edLOCAmount, amounts.value(0));
        for (int n = 1; n < amounts.size(); ++n)
            if (!amounts[n].isEmpty())
                type(f.grpAmounts->edCCYAmountN[n - 1], amounts[n]);
        // Copied out before the form, a local of this call, is destroyed, so the test can still
        // compare the total after the capture has closed.
        shownTotal = f.xLocTendered;
        f.dxAcceptClick();
        return f.Answer();
    }
    QStringList amounts;
    double shownTotal = 0;

private:
    TDialogHost* m_next;
};

class CurrencyPickup : public coftest::CashOfficeTest {
protected:
    CurrencyPickup()
    {
        tills.scenario("currency", kToday);
        EXPECT_TRUE(sli_LoadSessionParams()) << xErrMessage.toStdString();
        // All nine tender flags are set to N before cash and vouchers are switched back on, so the
        // test does not depend on what the loaded parameters allow.
        for (QString* a : {&xAllowCash, &xAllowCheques, &xAllowCreditCards, &xAllowVouchers, &xAllowTransfers,
                           &xAllowTenderType1, &xAllowTenderType2, &xAllowTenderType3, &xAllowTenderType4})
            *a = "N";
        xAllowCash = xAllowVouchers = "Y";
        xDefaultPrinter = folder.filePath("slip.prn");
    }
    ~CurrencyPickup() override
    {
        // These are globals that outlive the fixture. Clearing them keeps the currency setup, and
        // a printer path into the removed temporary folder, from reaching the next test.
        xAllowCash = xAllowVouchers = xCOParm30 = xCCYCode = xCCYSymbol = QString();
        xForeignCCY1 = xForeignCCY3 = QString();
        xDefaultPrinter.clear();
    }
    // A result that does not parse as a number, an empty one included, reads as 0.
    double num(const QString& sql) const { return env.company->scalar(sql).toDouble(); }

    // As a member it is built after the base class but before the constructor body, so the
    // scenario and the session parameters are already loaded under the fixed time.
    FixedClock clock;
    QTemporaryDir folder;
};

// A file that cannot be opened gives an empty array, which the caller's isEmpty check turns into a
// failure.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST_F(CurrencyPickup, APickupInThreeCurrenciesIsSavedPrintedAndReversed)
{
    ASSERT_EQ(xCCYSymbol, "L");
    ASSERT_EQ(xForeignCCY3, "EUR");
    TfrmCOF014 f;
    f.xTillNo = "03";
    f.FormShow();
    {
        // The total is 500 + 20 x 18.25 + 10 x 20 = 500 + 365 + 200 = 1065. The block ends the
        // typing host's life, so the previous host is back in place for the save.
        CaptureTyping typing({"500", "20", "", "10"});
        QTest::keyClick(&f, Qt::Key_F8);
        EXPECT_DOUBLE_EQ(typing.shownTotal, 1065);
    }
    EXPECT_DOUBLE_EQ(f.DrawTotal(), 1065);
    // The vouchers: V1 by its number, V2 by its key.
    QList<TPickupVoucher> list;
    for (const char* entry : {"V1", "V2KEY"}) {
        const TVoucherCheck c = tpu_CheckVoucher(entry, list);
        ASSERT_TRUE(c.ok) << entry << ": " << c.error.toStdString();
        list << c.voucher;
    }
    f.SetVouchers(list);
    // The two vouchers add 75 to the captured 1065.
    EXPECT_DOUBLE_EQ(f.DrawTotal(), 1140);

    // The answer must be queued before the key press, because the save asks its question while F10
    // is being handled.
    env.dialogs.answers = {"YES"};
    QTest::keyClick(&f, Qt::Key_F10);
    ASSERT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(env.dialogs.count("ERROR"), 0);

    const QString key = " WHERE TillNo = '03' AND CashupNo = 3001 AND PickUpDate = '2024/06/14' AND PickUpTime = "
                        "'10:15:00'";
    EXPECT_EQ(rows("SELECT count(*) FROM POSTillPickUps" + key + " AND Cash = 1065 AND Vouchers = 75 AND "
                   "PickupNotes = 1065"),
              1);
    // The till's master row takes the whole 1140 in one figure, while the cash-office till C1
    // keeps 1065 cash and 75 vouchers apart.
    EXPECT_EQ(num("SELECT PickUps FROM POSTillMaster WHERE TillNo = '03'"), 1140);
    EXPECT_EQ(num("SELECT Cash FROM POSCOFTillMst WHERE COFTillNo = 'C1'"), 1065);
    EXPECT_EQ(num("SELECT Vouchers FROM POSCOFTillMst WHERE COFTillNo = 'C1'"), 75);
    EXPECT_EQ(rows("SELECT count(*) FROM POSVouchers WHERE PickupTill = '03' AND PickUpTime = '10:15:00' AND "
                   "CashupNo = 3001 AND Status = 'P'"),
              2);
    // Joining in RecID order makes the text follow the order in which the lines were written. The
    // slot left blank has no line, and each line carries the rate and rate date it was valued at.
    const QString lines = env.company->scalar(
        "SELECT string_agg(CCYCode || '|' || CCYAmount || '|' || CCYRate || '|' || CCYRateDate, ',' ORDER BY RecID) "
        "FROM POSTillCCYTxans WHERE TxTp = 'POSTPU' AND TxNo = 3001 AND TranTime = '10:15:00'");
    EXPECT_EQ(lines, "LOC|500|1|2024/06/14,USD|20|18.25|2024/05/01,EUR|10|20|2024/06/01");

    // The slip, as the file printer received it.
    const QByteArray slip = readFile(xDefaultPrinter);
    ASSERT_FALSE(slip.isEmpty());
    EXPECT_TRUE(slip.contains("Pickup : L 1140.00   "));
    EXPECT_TRUE(slip.contains("SPLIT PICKUP VALUES :"));
    cofslip::expectGolden("currency_pickup", slip);
    const QImage picture = escpos::Render(slip);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(picture.height(), 200);
    const QString shots = qEnvironmentVariable("CORVANE_SCREENSHOTS");
    if (!shots.isEmpty()) {
        QDir().mkpath(shots);
        picture.save(shots + "/currency_pickup_slip.png");
    }

    // Reversed from the pickups list.
    xAccessRules = {{"COF", kReverseRight, "Y", ""}};
    TfrmCOF012 list012;
    // The till number is set before FormShow so that the list is loaded for till 03; the delete
    // key below then acts on its single row.
    list012.edTillNo->setText("03");
    list012.FormShow();
    ASSERT_EQ(list012.List().rows.size(), 1);
    env.dialogs.answers = {"YES"};
    QTest::keyClick(&list012, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(num("SELECT PickUps FROM POSTillMaster WHERE TillNo = '03'"), 0);
    EXPECT_EQ(num("SELECT Cash + Vouchers FROM POSCOFTillMst WHERE COFTillNo = 'C1'"), 0);
    EXPECT_EQ(rows("SELECT count(*) FROM POSTillPickUps"), 0);
    EXPECT_EQ(rows("SELECT count(*) FROM POSTillCCYTxans"), 0);
    // Status stays P through pickup and reversal alike. What ties a voucher to a pickup is its
    // till, time and cashup number, and the reversal blanks those.
    EXPECT_EQ(rows("SELECT count(*) FROM POSVouchers WHERE VoucherNo IN ('V1', 'V2') AND Status = 'P' AND "
                   "PickupTill = '' AND PickUpTime = '' AND CashupNo = 0"),
              2);
}

TEST_F(CurrencyPickup, TheReturnsTillsVouchersOfTodayAreVerifiedOnce)
{
    TfrmCOF016 f;
    f.xTillNo = "R1";
    f.FormShow();
    for (const char* e : {"E1", "E2", "E3"}) {
        f.edVoucherNo->setText(e);
        QTest::keyClick(f.edVoucherNo, Qt::Key_Return);
    }
    env.dialogs.answers = {"YES"};
    QTest::keyClick(&f, Qt::Key_F10);
    ASSERT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(num("SELECT Vouchers FROM POSTillMaster WHERE TillNo = 'R1'"), 60);
    EXPECT_EQ(rows("SELECT count(*) FROM POSVouchers WHERE EmptiesVerified = '2024/06/14 - 10:15:00 - DEMO'"), 3);

    struct Case {
        const char* entry;
        const char* error;
    } cases[] = {{"E1", "Voucher Already Verified"},
                 {"E0", "Voucher was NOT Generated TODAY\rGenerated on : 2024/05/01"}};
    // These checks run after the save: E1 is refused because of the stamp just written, E0 because
    // of its generation date. The list passed is empty, so neither refusal can come from vouchers
    // already entered.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(etv_CheckVoucher(c.entry, {}).error, c.error);
    }
}

} // namespace
