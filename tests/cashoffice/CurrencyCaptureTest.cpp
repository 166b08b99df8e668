// The currency capture dialogs driven offscreen, the capture object that
// carries their lines to the calling screen, and the statements that write
// those lines under the caller's transaction.
#include "CashOfficeTestSupport.h"
#include "DataUQOR.h"
#include "SysCurrencySplit.h"
#include "SysSQLBuild.h"
#include "forms/COF910.h"
#include "forms/CurrencyAmountGroup.h"
#include "forms/POS910.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace qor;
using coftest::kToday;

namespace {

// A line as "code|rate date|rate|amount".
QString lineText(const TSplitLine& l)
{
    // Both numbers go through vt_AmountText, which drops trailing zeros: a rate of 18.25 and an
    // amount of 100 give "18.25|100", where the amount boxes on screen show "100.00". Expected
    // lines in the tests must use the short form.
    return l.code + "|" + l.rateDate + "|" + vt_AmountText(l.rate) + "|" + vt_AmountText(l.amount);
}
// The list order is kept, so a comparison with the expected texts also checks the order of the
// lines.
QStringList linesText(const QList<TSplitLine>& lines)
{
    QStringList out;
    for (const TSplitLine& l : lines)
        out << lineText(l);
    return out;
}

// Types a value into an amount box and leaves it with Enter.
void type(TMoneyBox* box, const QString& text)
{
    // A preloaded or formatted value may already be in the box; without clearing it the typed
    // digits would mix with it.
    box->clear();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
}

// A stored split line, as a capture saved earlier left it.
void storeLine(const testdb::TestDatabase& db, const QString& table, const QString& till, const QString& txTp,
               int txNo, const QString& docNo, const QString& date, const QString& time, const QString& code,
               double rate, double amount, const QString& branch = "01")
{
    // The two split tables name their till column differently, so the column is chosen from the
    // table name; the rest of the insert is shared.
    const QString tillColumn = table == "POSTillCCYTxans" ? "TillNo" : "COFTillNo";
    // The stored rate date is fixed at 2024/06/01, a date that no expected capture line carries. A
    // preloaded line that comes back with another date has therefore taken it from the currency's
    // rate and not from the stored row.
    db.exec("INSERT INTO " + table + " (CO, Branch, " + tillColumn +
            ", TxTp, TxNo, DocNo, TranDate, TranTime, CCYCode, CCYRateDate, CCYRate, CCYAmount) VALUES ('01', " +
            sql_Quote(branch) + ", " + sql_Quote(till) + ", " + sql_Quote(txTp) + ", " + QString::number(txNo) +
            ", " + sql_Quote(docNo) + ", " + sql_Quote(date) + ", " + sql_Quote(time) + ", " + sql_Quote(code) +
            ", '2024/06/01', " + vt_AmountText(rate) + ", " + vt_AmountText(amount) + ")");
}

// Fixture for the capture tests. GoogleTest builds a new one for each test, so the split is
// switched on before every test body; a case that needs it off sets company parameter 30 itself.
class CurrencyCapture : public coftest::CashOfficeTest {
protected:
    CurrencyCapture() { splitOn(); }

    // The slots' currencies (company parameters 80 to 84).
    void slotCodes(const QStringList& codes)
    {
        // Every slot is written, with blanks past the end of the list, so a currency from an
        // earlier case cannot stay configured. For example {"", "EUR"} blanks parameter 80, puts
        // EUR in 81 and blanks 82 to 84.
        for (int n = 0; n < kCurrencySlots; ++n)
            setParam("CO", 80 + n, n < codes.size() ? codes[n] : QString());
    }

    // The capture of a till pickup: till T1, cash-up 7.
    static TCurrencyCapture pickup()
    {
        // Branch, date, time and Preload are left unset here. A test that preloads must fill them
        // in, since they pick out which stored transaction is read.
        TCurrencyCapture c(TSplitTable::Till);
        c.TillNo = "T1";
        c.TxTp = "POSTPU";
        c.TxNo = 7;
        c.HeadingTill = "T1";
        c.HeadingName = "MARY - 0007";
        c.HeadingCashupNo = 7;
        return c;
    }

    // Opens the dialog directly, without a dialog host, so the test can type into the boxes and
    // read them before and after Accept. The inputs go in before FormShow, the same order
    // TCaptureUser follows.
    std::unique_ptr<TfrmPOS910> open(const TCurrencyCapture& inputs)
    {
        auto f = std::make_unique<TfrmPOS910>();
        f->SetInputs(ccy_CaptureRequest(inputs));
        f->FormShow();
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        return f;
    }
};

// Each case goes the whole way: reset the tables, configure the slots, seed rates and stored
// lines, open the dialog, type, compare the boxes, accept, and compare the captured lines. The
// home currency line, when there is one, comes first with rate 1 and today's date; foreign lines
// follow with the date and rate of the rate used.
TEST_F(CurrencyCapture, AcceptGivesOneLinePerCurrencyWithAnAmount)
{
    struct Case {
        const char* what;
        QStringList codes;
        std::function<void(tillprog::TillPrograms&, const testdb::TestDatabase&)> seed;
        bool preload;
        QString home;                 // typed into the home box; null: untouched
        QStringList foreign;          // typed into slots 1..5; null entries untouched
        // An empty entry, or a slot past the end of this list, means that the slot's amount box
        // must be hidden.
        QStringList shown;            // per used slot: "name|rate label|foreign|home equivalent"
        QString total;
        QStringList lines;
    };
    const auto usd1825 = [](tillprog::TillPrograms& t, const testdb::TestDatabase&) {
        t.currencyRate("USD", "US Dollar", "2024/06/10", 18.25);
    };
    const Case cases[] = {
        {"home amount only", {}, {}, false, "250", {}, {}, "250.00", {"ZAR|2024/06/14|1|250"}},
        {"USD 100.00 at 18.25",
         {"USD"},
         usd1825,
         false,
         {},
         {"100"},
         {"US Dollar| x 18.25|100.00|1825.00"},
         "1825.00",
         {"USD|2024/06/10|18.25|100"}},
        {"slot 2 configured with slot 1 blank",
         {"", "EUR"},
         [](tillprog::TillPrograms& t, const testdb::TestDatabase&) {
             // 10 at 20 gives 200.00, and the 5 typed in the home box makes 205.00. The blank
             // first slot stays hidden and does not move EUR out of the second.
             t.currencyRate("EUR", "Euro", "2024/06/13", 20);
         },
         false,
         "5",
         {QString(), "10"},
         {"", "Euro| x 20|10.00|200.00"},
         "205.00",
         {"ZAR|2024/06/14|1|5", "EUR|2024/06/13|20|10"}},
        {"preload of two lines of one currency shows the later",
         {"USD"},
         [](tillprog::TillPrograms& t, const testdb::TestDatabase& db) {
             // The rate now is 18 while the lines were stored at 17, so the preload keeps the
             // amount but values it afresh: 60 x 18 = 1080, plus 100 home = 1180. The two USD
             // lines are not added up; the later 60 takes the place of the 40.
             t.currencyRate("USD", "US Dollar", "2024/06/10", 18);
             storeLine(db, "POSTillCCYTxans", "T1", "POSTPU", 7, "", kToday, "09:00:00", "USD", 17, 40);
             storeLine(db, "POSTillCCYTxans", "T1", "POSTPU", 7, "", kToday, "09:00:00", "ZAR", 1, 100);
             storeLine(db, "POSTillCCYTxans", "T1", "POSTPU", 7, "", kToday, "09:00:00", "USD", 17, 60);
             // another pickup of the till is not read
             storeLine(db, "POSTillCCYTxans", "T1", "POSTPU", 7, "", kToday, "11:00:00", "USD", 17, 999);
         },
         true,
         {},
         {},
         {"US Dollar| x 18|60.00|1080.00"},
         "1180.00",
         {"ZAR|2024/06/14|1|100", "USD|2024/06/10|18|60"}},
        {"Accept with every amount 0 gives no line", {"USD"}, usd1825, false, {}, {}, {"US Dollar| x 18.25|0.00|0.00"},
         "0.00", {}},
        {"a currency without a rate shows x 0 and is still captured",
         {"GBP"},
         {},
         false,
         {},
         {"30"},
         {"| x 0|30.00|0.00"},
         "0.00",
         {"GBP||0|30"}},
        {"a rate dated after today is used; of two on that date the later entered",
         {"USD"},
         [](tillprog::TillPrograms& t, const testdb::TestDatabase&) {
             // The 30 is entered last but dated 2024/06/20, so it shows that the rate date ranks
             // before the order of entry. The two rates of 2024/07/01 tie on date and the later
             // one, 19.5, wins: 10 x 19.5 = 195.
             t.currencyRate("USD", "US Dollar", "2024/06/01", 17.5);
             t.currencyRate("USD", "US Dollar", "2024/07/01", 19);
             t.currencyRate("USD", "US Dollar", "2024/07/01", 19.5);
             t.currencyRate("USD", "US Dollar", "2024/06/20", 30);
         },
         false,
         {},
         {"10"},
         {"US Dollar| x 19.5|10.00|195.00"},
         "195.00",
         {"USD|2024/07/01|19.5|10"}},
        {"a typed half cent rounds away from zero",
         {"USD"},
         [](tillprog::TillPrograms& t, const testdb::TestDatabase&) {
             // The amount is rounded before it is converted: 2.675 becomes 2.68 and 2.68 x 1.5 =
             // 4.02, whereas 2.675 x 1.5 = 4.0125 would show 4.01. With 10.005 rounded to 10.01
             // the total is 14.03. As a double 2.675 lies just below the half cent, so plain
             // rounding of the binary value would give 2.67.
             t.currencyRate("USD", "US Dollar", "2024/06/10", 1.5);
         },
         false,
         "10.005",
         {"2.675"},
         {"US Dollar| x 1.5|2.68|4.02"},
         "14.03",
         {"ZAR|2024/06/14|1|10.01", "USD|2024/06/10|1.5|2.68"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one database. A rate left behind, such as the 19.5 of 2024/07/01, would
        // outrank the 2024/06/10 rate of the next case.
        env.company->exec("DELETE FROM SYSCurrencyRates");
        env.company->exec("DELETE FROM SYSCurrencyMst");
        env.company->exec("DELETE FROM POSTillCCYTxans");
        slotCodes(c.codes);
        // A case written with {} has no seed, and calling an empty std::function throws.
        if (c.seed)
            c.seed(tills, *env.company);
        TCurrencyCapture inputs = pickup();
        inputs.Preload = c.preload;
        inputs.Branch = "01";
        inputs.TranDate = kToday;
        // The date and time match the stored lines of the preload case; its 999 line differs from
        // them by the time alone.
        inputs.TranTime = "09:00:00";
        auto f = open(inputs);
        TCurrencyAmountGroup* g = f->grpAmounts;
        EXPECT_EQ(g->lblLOCAmount->text(), "Rand");
        // Null means the box is not touched at all. An empty but non-null text would still clear
        // the box and press Enter in it.
        if (!c.home.isNull())
            type(g->edLOCAmount, c.home);
        for (int n = 0; n < c.foreign.size(); ++n)
            if (!c.foreign[n].isNull())
                type(g->edCCYAmountN[n], c.foreign[n]);
        for (int n = 0; n < kCurrencySlots; ++n) {
            const QString expected = n < c.shown.size() ? c.shown[n] : QString();
            // isVisibleTo asks whether the box would show along with the form, so the result rests
            // on the slot's own hiding and not on the state of the window.
            EXPECT_EQ(g->edCCYAmountN[n]->isVisibleTo(f.get()), !expected.isEmpty()) << "slot " << n + 1;
            if (expected.isEmpty())
                continue;
            EXPECT_EQ(QStringList({g->lblCCYName[n]->text(), g->lblCCYRate[n]->text(), g->edCCYAmountN[n]->text(),
                                   g->edLOCAmountN[n]->text()})
                          .join("|"),
                      expected);
        }
        EXPECT_EQ(g->edLOCTotal->text(), c.total);
        EXPECT_EQ(g->edCCYAmount->text(), c.total);
        f->dxAccept->click();
        EXPECT_EQ(f->xReturn, "OK");
        EXPECT_TRUE(f->Capture.Accepted());
        EXPECT_EQ(linesText(f->Capture.Lines()), c.lines);
        // The tendered total is kept as a number, so it is formatted before being compared with
        // the text of the total box.
        EXPECT_EQ(sg_FormatAmount(f->xLocTendered), c.total);
        if (QString(c.what).startsWith("USD 100"))
            coftest::screenshot(f.get(), "POS910");
    }
    EXPECT_EQ(env.dialogs.count("ERROR"), 0);
}

// Runs the real capture dialog for each request of the seam: the user's
// typing, then Accept (F10) or Exit (Esc).
class TCaptureUser : public TDialogHost {
public:
    // Runs after the dialog is shown and before the closing key. It stays in place for later
    // requests until a test assigns another one.
    std::function<void(TCurrencyCaptureForm&)> typing;
    bool accept = true;
    QList<TDialogRequest> shown;

    TDialogAnswer Show(const TDialogRequest& r) override
    {
        // The request is recorded before its kind is looked at, so a request of an unexpected kind
        // is still listed, though it gets an empty answer and no form.
        shown << r;
        std::unique_ptr<TCurrencyCaptureForm> f;
        if (r.Kind == "POS910")
            f = std::make_unique<TfrmPOS910>();
        else if (r.Kind == "COF910")
            f = std::make_unique<TfrmCOF910>();
        else
            return {};
        f->SetInputs(r);
        f->FormShow();
        f->show();
        if (typing)
            typing(*f);
        // Accept with F10, Exit with Esc, pressed where the user types.
        QTest::keyClick(f->grpAmounts->edLOCAmount, accept ? Qt::Key_F10 : Qt::Key_Escape);
        // The answer is taken after the closing key and before the form is destroyed on return, so
        // it is what carries the user's result back to the caller.
        return f->Answer();
    }
};

// Two captures are live at once and their dialogs run in turn, which would show up lines shared
// between them. The pickup is then reopened and left with Exit, and each capture is saved to its
// own table.
TEST_F(CurrencyCapture, TwoCallersKeepTheirOwnLinesAndExitKeepsTheLastAccept)
{
    slotCodes({"USD", "EUR"});
    tills.currencyRate("USD", "US Dollar", "2024/06/10", 18.25);
    tills.currencyRate("EUR", "Euro", "2024/06/10", 20);
    TCaptureUser user;
    dlg_SetHost(&user);

    // A till pickup and a bank deposit, both open with a capture.
    TCurrencyCapture pickupCapture = pickup();
    // The deposit is identified by its document number where the pickup uses a transaction number,
    // and its table choice leads to the COF910 dialog in place of POS910.
    TCurrencyCapture depositCapture(TSplitTable::CashOffice);
    depositCapture.TillNo = "C1";
    depositCapture.TxTp = "COFDEP";
    depositCapture.DocNo = "DEP001";

    user.typing = [](TCurrencyCaptureForm& f) { type(f.grpAmounts->edCCYAmountN[0], "100"); };
    EXPECT_TRUE(ccy_ShowCapture(pickupCapture));
    user.typing = [](TCurrencyCaptureForm& f) {
        type(f.grpAmounts->edLOCAmount, "50");
        type(f.grpAmounts->edCCYAmountN[1], "10");
    };
    EXPECT_TRUE(ccy_ShowCapture(depositCapture));
    // The pickup's dialog opened again, typed into and left with Exit.
    user.typing = [](TCurrencyCaptureForm& f) { type(f.grpAmounts->edCCYAmountN[0], "999"); };
    user.accept = false;
    EXPECT_FALSE(ccy_ShowCapture(pickupCapture));
    // The host is put back before the first ASSERT. A failed ASSERT returns from the test at once
    // and would otherwise leave the dialog host pointing at the destroyed local user.
    dlg_SetHost(&env.dialogs);

    // ASSERT, because the lines below index the list and would run past its end if a dialog had
    // not been shown.
    ASSERT_EQ(user.shown.size(), 3);
    EXPECT_EQ(user.shown[0].Kind, "POS910");
    EXPECT_EQ(user.shown[0].field("xTillNo"), "T1");
    EXPECT_EQ(user.shown[0].field("xTxNo"), "7");
    EXPECT_EQ(user.shown[1].Kind, "COF910");
    EXPECT_EQ(user.shown[1].field("xCOFTillNo"), "C1");
    EXPECT_EQ(user.shown[1].field("xDocNo"), "DEP001");

    // Still the 100 of the accepted run: the 999 typed before Exit never reached the capture.
    EXPECT_EQ(linesText(pickupCapture.Lines()), QStringList{"USD|2024/06/10|18.25|100"});
    EXPECT_DOUBLE_EQ(pickupCapture.HomeTotal(), 1825);
    EXPECT_EQ(linesText(depositCapture.Lines()), QStringList({"ZAR|2024/06/14|1|50", "EUR|2024/06/10|20|10"}));
    // 50 home plus 10 EUR at 20 = 250.
    EXPECT_DOUBLE_EQ(depositCapture.HomeTotal(), 250);

    // Each caller saves its own transaction in its own batch.
    for (const QString& s : ccy_SaveStatements(pickupCapture, {"T1", "POSTPU", 7, "", kToday, "10:15:00"},
                                               TSplitSave::NewTransaction))
        sg_AddSQL(s, "");
    ASSERT_TRUE(qData->qor_ExecSQL(1));
    // The batch is emptied after it has run; otherwise the deposit's batch would insert the
    // pickup's line a second time.
    sg_ClearSQL();
    for (const QString& s : ccy_SaveStatements(depositCapture, {"C1", "COFDEP", 0, "DEP001", kToday, "10:16:00"},
                                               TSplitSave::NewTransaction))
        sg_AddSQL(s, "");
    ASSERT_TRUE(qData->qor_ExecSQL(1));
    sg_ClearSQL();
    // The time 10:15:00 comes from the transaction passed to the save, as the capture itself was
    // given none. Ordering by RecID lists the rows as they were inserted.
    EXPECT_EQ(env.company->scalar("SELECT string_agg(TillNo || ' ' || TxTp || ' ' || TxNo || ' ' || TranTime || ' ' "
                                  "|| CCYCode || ' ' || CCYRate || ' ' || CCYAmount, ', ' ORDER BY RecID) "
                                  "FROM POSTillCCYTxans"),
              "T1 POSTPU 7 10:15:00 USD 18.25 100");
    EXPECT_EQ(env.company->scalar("SELECT string_agg(COFTillNo || ' ' || TxTp || ' ' || DocNo || ' ' || CCYCode "
                                  "|| ' ' || CCYAmount, ', ' ORDER BY RecID) FROM POSCOFTillCCYTxans"),
              "C1 COFDEP DEP001 ZAR 50, C1 COFDEP DEP001 EUR 10");
}

// Each case starts from the same stored rows and checks both how many statements the save gives
// and what the table holds once they have run.
TEST_F(CurrencyCapture, ASaveReplacesStoredLinesOnlyAfterAnAcceptedCapture)
{
    const TSplitTransaction stored{"T1", "POSTPU", 7, "", kToday, "09:00:00"};
    // The apostrophe checks the quoting: put into the SQL as it is, it would end the text early
    // and the batch would fail.
    const TSplitTransaction fresh{"T1", "POSTPU", 7, "O'Neil", kToday, "12:00:00"};
    const auto linesOf = [this](const TSplitTransaction& t) {
        // string_agg over no rows gives NULL; COALESCE turns it into the empty text that the cases
        // expect for a transaction without lines.
        return env.company->scalar("SELECT COALESCE(string_agg(CCYCode || ':' || CCYAmount, ' ' ORDER BY RecID), '') "
                                   "FROM POSTillCCYTxans WHERE Branch = '01' AND TranTime = " +
                                   sql_Quote(t.tranTime) + " AND DocNo = " + sql_Quote(t.docNo));
    };
    struct Case {
        const char* what;
        QString parm30;
        bool accepted;
        QList<TSplitLine> lines;
        TSplitSave save;
        TSplitTransaction transaction;
        // Replacing takes one delete plus one insert per line, so one EUR line gives 2 and an
        // accepted empty capture gives 1. A new transaction has no delete: of its three lines the
        // one with a blank code is skipped, which leaves 2.
        int statements;
        QString storedAfter;   // the stored transaction's lines after the save
        QString freshAfter;    // the new transaction's lines after the save
    };
    const QList<TSplitLine> eur3 = {{"EUR", "2024/06/10", 20, 3}};
    // a line without a currency code is not written
    const QList<TSplitLine> two = {{"ZAR", kToday, 1, 10}, {" ", kToday, 1, 99}, {"USD", "2024/06/10", 18.25, 20}};
    const Case cases[] = {
        {"split off: nothing, accepted or not", "N", true, eur3, TSplitSave::ReplaceExisting, stored, 0,
         "ZAR:100 USD:5", ""},
        {"an edit saved without an accepted capture keeps its lines", "Y", false, {}, TSplitSave::ReplaceExisting,
         stored, 0, "ZAR:100 USD:5", ""},
        {"an edit after an accepted capture replaces its lines", "Y", true, eur3, TSplitSave::ReplaceExisting, stored, 2,
         "EUR:3", ""},
        {"an accepted empty capture leaves the edited transaction without lines", "Y", true, {},
         TSplitSave::ReplaceExisting, stored, 1, "", ""},
        {"a new transaction without an accepted capture writes nothing", "Y", false, {}, TSplitSave::NewTransaction,
         fresh, 0, "ZAR:100 USD:5", ""},
        {"a new transaction writes its lines in order", "Y", true, two, TSplitSave::NewTransaction, fresh, 2,
         "ZAR:100 USD:5", "ZAR:10 USD:20"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env.company->exec("DELETE FROM POSTillCCYTxans");
        storeLine(*env.company, "POSTillCCYTxans", "T1", "POSTPU", 7, "", kToday, "09:00:00", "ZAR", 1, 100);
        storeLine(*env.company, "POSTillCCYTxans", "T1", "POSTPU", 7, "", kToday, "09:00:00", "USD", 18, 5);
        // another pickup of the same till and a pickup of another branch stay whatever happens
        storeLine(*env.company, "POSTillCCYTxans", "T1", "POSTPU", 7, "", kToday, "11:00:00", "USD", 18, 7);
        storeLine(*env.company, "POSTillCCYTxans", "T1", "POSTPU", 7, "", kToday, "09:00:00", "USD", 18, 8, "02");
        setParam("CO", 30, c.parm30);
        TCurrencyCapture capture(TSplitTable::Till);
        // The home total is passed as 0 because these cases look at the lines alone.
        if (c.accepted)
            capture.Accept(c.lines, 0);
        const QStringList statements = ccy_SaveStatements(capture, c.transaction, c.save);
        EXPECT_EQ(statements.size(), c.statements);
        // Cleared first, so that nothing queued earlier runs together with this case's statements.
        sg_ClearSQL();
        for (const QString& s : statements)
            sg_AddSQL(s, "");
        // With no statements there is no batch to run, and the stored rows must be found as they
        // were.
        if (!statements.isEmpty())
            ASSERT_TRUE(qData->qor_ExecSQL(1));
        sg_ClearSQL();
        EXPECT_EQ(linesOf(stored), c.storedAfter);
        EXPECT_EQ(linesOf(fresh), c.freshAfter);
        // The row of branch 02 matches the edited pickup in till, type, number, date and time, so
        // a delete that left out the branch would take it too and the count would be 1.
        EXPECT_EQ(rows("SELECT count(*) FROM POSTillCCYTxans WHERE TranTime = '11:00:00' OR Branch = '02'"), 2);
    }
}

TEST_F(CurrencyCapture, AFailedRateReadRaisesOutOfTheOpeningAndLeavesTheCapture)
{
    slotCodes({"USD"});
    TCurrencyCapture capture = pickup();
    // Accepted beforehand so that there are lines to lose if the failed opening touched the
    // caller's capture.
    capture.Accept({{"USD", "2024/06/10", 18.25, 100}}, 1825);
    // With the table gone, the rate read for the USD slot fails while the dialog is opening.
    env.company->exec("DROP TABLE SYSCurrencyRates");
    TfrmPOS910 f;
    EXPECT_THROW(TCurrencyCaptureForm::Run(f, ccy_CaptureRequest(capture)), EDatabaseError);
    // The result has not moved on to OK, so a caller cannot take the failed opening for an
    // accepted capture.
    EXPECT_EQ(f.xReturn, "START");
    EXPECT_EQ(linesText(capture.Lines()), QStringList{"USD|2024/06/10|18.25|100"});
}

} // namespace
