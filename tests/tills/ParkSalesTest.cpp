// Park sales: the branch's newest 500 in their order, searches that
// accumulate and quote what was typed, closing and opening under the POS
// rights 9 and 10, the detail screen with its margins and cost and profit
// masking, and "Print Slip" printing the chosen sale's item details.
#include "SysGrid.h"
#include "SysParkSales.h"
#include "SysSession.h"
#include "slips/SysPrtParkSale.h"
#include "TillMasterTestSupport.h"
#include "forms/POS060.h"
#include "forms/POS060A.h"
#include "platform/RawPrinter.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QLineEdit>

using namespace qor;
using tilltest::keepShot;

namespace {

// Fixture that gives a test the POS rights 7 to 10, cost and profit viewing, and a capturing
// printer in place of a real one. The rights, the session values and xRetStr are globals that
// outlive a test, so SetUp puts them into a known state and a test that needs a refusal changes
// them afterwards.
class ParkSales : public tilltest::TillBranch {
protected:
    ParkSales() : printer(&capture) {}
    void SetUp() override
    {
        TillBranch::SetUp();
        xAccessRules.clear();
        for (int right : {7, 8, 9, 10})
            allow(right, "Y");
        xDefaultPrinter = "SLIPS";
        xBRShortName = "RONDEBOSCH";
        xCCYSymbol = "R";
        xAllowViewCost = "Y";
        xAllowViewProfit = "Y";
        for (QString& s : xRetStr)
            s.clear();
    }
    void TearDown() override
    {
        xAccessRules.clear();
        spssDocNo.clear();
        spssTxTp.clear();
        TillBranch::TearDown();
    }
    // Updates the POS rule with this number if there is one and appends a rule only when there is
    // none. The list so keeps one entry per right, and a later allow(9, "N") replaces the "Y" from
    // SetUp instead of standing behind it.
    void allow(int right, const QString& value)
    {
        for (TAccessRule& r : xAccessRules)
            if (r.ModCode == "POS" && r.AccessNo == right) {
                r.AccessValue = value;
                return;
            }
        TAccessRule r;
        r.ModCode = "POS";
        r.AccessNo = right;
        r.AccessValue = value;
        xAccessRules << r;
    }
    // 505 park sales of the branch: every third closed, dates spread over
    // 2024/05/01 to 2024/05/17, accounts ACC0 to ACC6; and two of another
    // branch.
    void manySales()
    {
        // The row number g decides everything. For g = 51 the number is 000051, the date
        // 2024/05/01 (51 % 17 = 0), the account ACC2 (51 % 7 = 2) and the status I (51 % 3 = 0).
        // The two foreign rows reuse number 000122 and account ACC3, which g = 122 also gets, so a
        // missing branch or company filter would change the search counts.
        env.company->exec(
            "INSERT INTO POSParkHeader (CO, Branch, TxTp, TillNo, DocNo, Account, Name, TranDate, TranTime, TotalExcl,"
            " TotalIncl, Status)"
            " SELECT '01', '01', 'POSPRK', '03', lpad(g::text, 6, '0'), 'ACC' || (g % 7), 'Customer ' || g,"
            " '2024/05/' || lpad((1 + g % 17)::text, 2, '0'), '10:00:00', g, g * 1.15,"
            " CASE WHEN g % 3 = 0 THEN 'I' ELSE 'A' END FROM generate_series(1, 505) g;"
            "INSERT INTO POSParkHeader (CO, Branch, TxTp, TillNo, DocNo, Account, Name, TranDate, Status) VALUES"
            " ('01', '02', 'POSPRK', '01', '000122', 'ACC3', 'Other branch', '2024/05/17', 'A'),"
            " ('02', '01', 'POSPRK', '01', '000122', 'ACC3', 'Other company', '2024/05/17', 'A')");
    }
    // Collects one column over the grid's source rows in order, so a test can compare both content
    // and sorting.
    QStringList shown(const TfrmPOS060& f, const char* field = "DocNo")
    {
        QStringList out;
        for (int r = 0; r < f.grdParks->RecordCount(); ++r)
            out << f.grdParks->SourceText(r, field);
        return out;
    }
    // Reads the status from the table and not from the grid, so a test sees what was really
    // written. The type is part of the lookup because sales of different types can share a number.
    QString status(const QString& docNo, const QString& txTp = "POSPRK")
    {
        return env.company->scalar("SELECT Status FROM POSParkHeader WHERE CO = '01' AND Branch = '01' AND DocNo = '" +
                                   docNo + "' AND TxTp = '" + txTp + "'");
    }
    // Runs one search the way a user does: opens the panel for the column, types into the box key
    // by key, and searches. The panel must be gone afterwards, also when the text is empty and no
    // key is sent.
    void search(TfrmPOS060& f, const QString& column, const QString& text)
    {
        f.ShowSearch(column);
        EXPECT_TRUE(f.pnlSearch->isVisible());
        QTest::keyClicks(f.edSearch, text);
        f.Search();
        EXPECT_FALSE(f.pnlSearch->isVisible());
    }
    // Finds the first detail screen among the open screens. A null result is how the tests tell
    // that ViewDocument opened nothing.
    TfrmPOS060A* detailScreen()
    {
        for (TQorScreen* s : smdi_Screens())
            if (auto* d = qobject_cast<TfrmPOS060A*>(s))
                return d;
        return nullptr;
    }

    // Must stay declared before printer, which is built with its address: members are constructed
    // in this order and destroyed in reverse, so the capture outlives the object that points to
    // it.
    plat::CaptureRawPrinter capture;
    plat::ScopedRawPrinter printer;
};

TEST_F(ParkSales, TheNewest500OpenOnesFirst)
{
    manySales();
    TfrmPOS060 f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    ASSERT_EQ(f.grdParks->RecordCount(), 500);
    const QStringList status = shown(f, "Status"), dates = shown(f, "TranDate"), docs = shown(f, "DocNo");
    // Of 505 sales 168 are closed (505 / 3) and 337 open. Open ones sort first, so the limit of
    // 500 cuts five closed ones: 168 - 5 = 163.
    EXPECT_EQ(status.count("Open"), 337);
    EXPECT_EQ(status.count("Closed"), 163);
    // Compares each row with the one above it: open (0) before closed (1), then the later date,
    // then the higher number. Plain text comparison is enough because the dates are year first and
    // the numbers are padded to six digits. The last check is strict, so a row listed twice fails
    // as well.
    for (int r = 1; r < 500; ++r) {
        SCOPED_TRACE(r);
        ASSERT_LE(status[r - 1] == "Open" ? 0 : 1, status[r] == "Open" ? 0 : 1);
        if (status[r - 1] == status[r]) {
            ASSERT_GE(dates[r - 1], dates[r]);
            if (dates[r - 1] == dates[r])
                ASSERT_GT(docs[r - 1], docs[r]);   // newest row first
        }
    }
    // Left out: the five oldest rows of the oldest closed day.
    for (const char* gone : {"000051", "000102", "000153", "000204", "000255"})
        EXPECT_FALSE(docs.contains(gone)) << gone;
    // Closed sales dated 2024/05/01 are the multiples of 51, the common multiple of 3 and 17.
    // There are nine up to 505; the lowest five are cut, which makes 306 the first one kept.
    EXPECT_TRUE(docs.contains("000306"));
    EXPECT_FALSE(shown(f, "Name").contains("Other branch"));
    keepShot(&f, "POS060");
}

TEST_F(ParkSales, SearchesNarrowTheListUntilRestore)
{
    manySales();
    // The doubled quote is SQL's way to write one, so the stored account is O'Brien. With this row
    // the branch has 506 sales, and the unfiltered list still shows 500.
    env.company->exec("INSERT INTO POSParkHeader (CO, Branch, TxTp, DocNo, Account, Name, TranDate, Status) VALUES"
                      " ('01', '01', 'POSPRK', '900001', 'O''Brien', 'Quote in the account', '2024/05/17', 'A')");
    TfrmPOS060 f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    // The steps build on each other, so their order matters. The match may start inside the
    // number: 00012 is found from the second character of 000012, while a match on the start alone
    // would give 10 rows and not 11.
    const struct {
        const char* column;
        const char* typed;
        int rows;   // after this search, with the ones before
    } steps[] = {
        {"DocNo", "00012", 11},    // 000012 and 000120 to 000129
        {"Account", "acc3", 2},    // typed in capitals; 000122 and 000129
        {"Account", "", 2},        // a blank box only hides the panel
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.column) + " " + s.typed);
        search(f, s.column, s.typed);
        EXPECT_EQ(f.grdParks->RecordCount(), s.rows);
    }
    // Among those eleven only 122 and 129 leave 3 when divided by 7, which is account ACC3. 129 is
    // divisible by 3 and therefore closed, so it comes second although its number is higher.
    EXPECT_EQ(shown(f).join(','), "000122,000129");   // the open one first
    EXPECT_EQ(f.lblSearch->text(), "Account");

    // Drops both accumulated conditions at once; without it the next search would only look among
    // the two rows left.
    f.Restore();
    EXPECT_EQ(f.grdParks->RecordCount(), 500);
    // A quote is matched as typed and breaks nothing.
    search(f, "Account", "O'BRIEN");
    // The account is stored as O'Brien and typed as O'BRIEN, so the match also has to ignore case.
    EXPECT_EQ(shown(f, "Name"), QStringList{"Quote in the account"});
    f.Restore();
    // Pasted raw into the SQL, this text would end the literal early and add a condition that is
    // true for every row. Taken as plain text it matches no number, hence 0 rows and no error
    // dialog.
    search(f, "DocNo", "1' OR '1'='1");
    EXPECT_EQ(f.grdParks->RecordCount(), 0);
    EXPECT_EQ(env.dialogs.count("ERROR"), 0) << env.dialogs.last().field("xMessage").toStdString();

    // Esc hides an open search panel before it closes the screen.
    f.ShowSearch("DocNo");
    EXPECT_EQ(f.lblSearch->text(), "Document No.");
    f.Exit();
    EXPECT_FALSE(f.pnlSearch->isVisible());
    EXPECT_TRUE(f.isVisible());
}

TEST_F(ParkSales, ClosingAndOpeningUnderTheirRights)
{
    // Two sales with the same number in different branches: a status update that filters on the
    // number alone would change both.
    env.company->exec("INSERT INTO POSParkHeader (CO, Branch, TxTp, DocNo, Account, TranDate, Status, DTOUser) VALUES"
                      " ('01', '01', 'POSPRK', '500', 'A1', '2024/05/17', 'A', 'TILL'),"
                      " ('01', '02', 'POSPRK', '500', 'A1', '2024/05/17', 'A', 'TILL')");
    TfrmPOS060 f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    // One sale runs through all the cases, so each starts from the status the one before left: A,
    // I, I, I, I, A, A. A refused case expects no question, which means the right is checked
    // before the user is asked. Closing looks at right 9 and opening at right 10.
    const struct {
        const char* what;
        int right;
        const char* value;    // the right's value
        const char* answer;   // to the question, when asked
        bool close;
        const char* status;   // after
        int questions;
    } cases[] = {
        {"close", 9, "Y", "YES", true, "I", 1},
        {"close again", 9, "Y", "YES", true, "I", 1},   // the same status written again
        {"open refused", 10, "N", "YES", false, "I", 0},
        {"open, answered No", 10, "Y", "NO", false, "I", 1},
        {"open", 10, "Y", "YES", false, "A", 1},
        {"close refused", 9, "N", "YES", true, "A", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        allow(c.right, c.value);
        // Emptied for each case, so the counts below cover this case only.
        env.dialogs.shown.clear();
        env.dialogs.answers = {c.answer};
        c.close ? f.CloseParkSale() : f.OpenParkSale();
        EXPECT_EQ(env.dialogs.count("YESNO"), c.questions);
        if (c.questions)
            EXPECT_EQ(env.dialogs.last().field("xMessage"),
                      c.close ? "\rClose Park Sale ?" : "\rOPen Park Sale ?");
        EXPECT_EQ(env.dialogs.count("SECURITY"), QString(c.value) == "N" ? 1 : 0);
        EXPECT_EQ(status("500"), c.status);
        // The grid must show the new status as well, without the test reloading the list.
        EXPECT_EQ(f.grdParks->FieldText("Status"), QString(c.status) == "A" ? "Open" : "Closed");
        allow(c.right, "Y");
    }
    // The other branch's sale of the same number and the audit stamp stay.
    EXPECT_EQ(env.company->scalar("SELECT Status FROM POSParkHeader WHERE Branch = '02'"), "A");
    EXPECT_EQ(env.company->scalar("SELECT DTOUser FROM POSParkHeader WHERE Branch = '01'"), "TILL");
}

TEST_F(ParkSales, AnEmptyListDoesNothing)
{
    TfrmPOS060 f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    // With no rows there is no current sale. Each action below has to stop before it asks, prints
    // or opens anything.
    ASSERT_EQ(f.grdParks->RecordCount(), 0);
    f.PrintSlip();
    f.CloseParkSale();
    f.OpenParkSale();
    f.ViewDocument();
    EXPECT_EQ(env.dialogs.count("YESNO"), 0);
    EXPECT_EQ(env.dialogs.count("ERROR"), 0);
    EXPECT_EQ(capture.Jobs.size(), 0);
    EXPECT_EQ(detailScreen(), nullptr);
}

TEST_F(ParkSales, PrintSlipPrintsTheChosenSalesItemDetails)
{
    // Both sales are number 123 and differ in type, each with its own item. The item on the slip
    // therefore tells whether the details were read by type as well as by number.
    env.company->exec(
        "INSERT INTO POSParkHeader (CO, Branch, TxTp, TillNo, DocNo, Account, Name, TranDate, TranTime, TotalIncl,"
        " Status) VALUES"
        " ('01', '01', 'POSPRK', '03', '123', 'D1', 'Park of a sale', '2024/05/17', '10:00:00', 100, 'A'),"
        " ('01', '01', 'POSQPK', '04', '123', 'D2', 'Park of a quote', '2024/05/16', '09:00:00', 50, 'A');"
        "INSERT INTO POSParkDetails (CO, Branch, TxTp, DocNo, LineNo, StockCode, Description1, Quantity, Price,"
        " LineTotalIncl) VALUES ('01', '01', 'POSPRK', '123', 1, 'SALE1', 'Sold item', 1, 100, 100),"
        " ('01', '01', 'POSQPK', '123', 1, 'QUOTE1', 'Quoted item', 2, 25, 50)");
    TfrmPOS060 f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    // Both are open, so the later date puts the sale in row 0 and the quote in row 1. The cases
    // below rely on that.
    ASSERT_EQ(shown(f, "TxTp").join(','), "POSPRK,POSQPK");
    const struct {
        int row;
        const char* answer;
        const char* item;   // printed; empty: nothing printed
    } cases[] = {{1, "NO", ""}, {1, "YES", "Quoted item"}, {0, "YES", "Sold item"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // Emptied so that a job from the case before is not counted again.
        capture.Jobs.clear();
        env.dialogs.answers = {c.answer};
        f.grdParks->SetCurrentSourceRow(c.row);
        f.PrintSlip();
        EXPECT_EQ(env.dialogs.last().field("xTitle"), "PARK SALES");
        // The question reads the same for both rows because it names only the number.
        EXPECT_EQ(env.dialogs.last().field("xMessage"), "\rPrint Park Sale No.: 123 ?");
        // Tests the first character, so an empty text means that no job is expected.
        if (!*c.item) {
            EXPECT_EQ(capture.Jobs.size(), 0);
            continue;
        }
        ASSERT_EQ(capture.Jobs.size(), 1);
        const QByteArray job = capture.Jobs[0].Data;
        EXPECT_TRUE(job.contains(c.item));
        EXPECT_TRUE(job.contains("* PARK SALE ITEMS *"));            // layout "4": the item details only
        EXPECT_FALSE(job.contains("*** PARK SALE ***"));
    }
}

TEST_F(ParkSales, ViewDocumentOpensTheDetailOfTheRow)
{
    // Number 777 exists under two types, and its lines are inserted in the order 2, 1 to show that
    // the screen sorts them by LineNo. There are two sales reps, so the box must pick R7 and not
    // just the first entry.
    env.company->exec(
        "INSERT INTO SysBranch (CO, Branch, BRName, ShortName) VALUES ('01', '01', 'Rondebosch Branch', 'RONDEBOSCH');"
        "INSERT INTO SYSSalesReps (CO, Branch, RepCode, RepName) VALUES ('01', '01', 'R1', 'Anna'),"
        " ('01', '01', 'R7', 'Pieter');"
        "INSERT INTO POSParkHeader (CO, Branch, TxTp, TillNo, DocNo, Account, Name, TranDate, TranTime, Address1,"
        " SalesRep, Details, AP, TotalExcl, TotalVAT, TotalIncl, TotalCostExcl, TotalCostIncl, Profit, TotalRebAmnt,"
        " Dispatch, Status, DTOUser) VALUES"
        " ('01', '01', 'POSPRK', '03', '777', 'D1001', 'Mkhize Hardware', '2024/05/17', '10:15:42', '4 Main Road',"
        " 'R7', 'Layby', 202405, 1000, 150, 1150, 800, 920, 200, 50, 'Y', 'A', 'TILL03'),"
        " ('01', '01', 'POSPRQ', '03', '777', 'OTHER', 'Same number, other type', '2024/05/16', '09:00:00', '',"
        " '', '', 202405, 9, 0, 9, 0, 0, 0, 0, 'N', 'A', 'TILL03'),"
        " ('01', '01', 'DEBJDR', '03', '778', 'D1001', 'A journal', '2024/05/15', '09:00:00', '',"
        " '', '', 202405, 0, 0, 0, 0, 0, 0, 0, 'N', 'A', 'TILL03');"
        "INSERT INTO POSParkDetails (CO, Branch, TxTp, DocNo, LineNo, StockCode, LinkCode, Description1, Quantity,"
        " Price, LineVAT, LineTotal, LinkQty) VALUES"
        " ('01', '01', 'POSPRK', '777', 2, 'BOLT10', 'BOX10', 'Bolts', 2, 50, 15, 115, 1),"
        " ('01', '01', 'POSPRK', '777', 1, 'CEM50', '', 'Cement', 10, 90, 135, 1035, 0),"
        " ('01', '01', 'POSPRQ', '777', 1, 'OTHER', '', 'Not this sale', 1, 9, 0, 9, 0)");
    // The type's description is kept in the common database, not the company's. The detail screen
    // shows it beside the number.
    env.common->exec("INSERT INTO vcSysTxTp (Suite, TxTp, TxTpDesc) VALUES ('CORVANE', 'POSPRK', 'Park Sale')");
    TfrmPOS060 f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    ASSERT_EQ(shown(f, "TxTp").join(','), "POSPRK,POSPRQ,DEBJDR");

    // A journal has no document.
    f.grdParks->SetCurrentSourceRow(2);
    f.ViewDocument();
    EXPECT_EQ(xStatusText[1], "Journals have no Documents");
    EXPECT_EQ(detailScreen(), nullptr);

    // Without the right nothing opens.
    allow(8, "N");
    // A row that does have a document, so right 8 is the only reason left for nothing to open.
    f.grdParks->SetCurrentSourceRow(0);
    f.ViewDocument();
    EXPECT_EQ(detailScreen(), nullptr);
    allow(8, "Y");

    f.ViewDocument();
    TfrmPOS060A* d = detailScreen();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(f.grdParks->CurrentSourceRow(), 0);
    // Slot 4 carries the document type to the detail screen and must be blank again once that
    // screen is open, so the type does not linger for the next one.
    EXPECT_TRUE(xRetStr[4].isEmpty());
    EXPECT_EQ(d->edAccount->text() + "|" + d->edName->text() + "|" + d->edDocNo->text() + "|" + d->edTxDesc->text(),
              "D1001|Mkhize Hardware|777|Park Sale");
    EXPECT_EQ(d->Box("TillNo")->text() + "|" + d->Box("TranTime")->text() + "|" + d->Box("Address1")->text() + "|" +
                  d->Box("AP")->text() + "|" + d->Box("DTOUser")->text(),
              "03|10:15:42|4 Main Road|202405|TILL03");
    EXPECT_EQ(d->Box("SourceBranch")->text(), "01 - Rondebosch Branch");
    EXPECT_EQ(d->cmbSalesrep->currentText(), "R7 - Pieter");
    EXPECT_FALSE(d->cmbSalesrep->isEnabled());
    // Profit 200 plus rebates 50 gives a net profit of 250. Against the total of 1000 excluding
    // VAT that is a GP of 20 and a net GP of 25. Thousands are parted by a space.
    EXPECT_EQ(d->Box("TotalIncl")->text() + "|" + d->Box("NetProfit")->text() + "|" + d->Box("GP")->text() + "|" +
                  d->Box("NetGP")->text(),
              "1 150.00|250.00|20.00|25.00");
    QStringList lines;
    for (int r = 0; r < d->grdLines->RecordCount(); ++r)
        lines << d->grdLines->SourceText(r, "StockCode");
    EXPECT_EQ(lines.join(','), "CEM50,BOLT10");
    keepShot(d, "POS060A");
    d->pages->setCurrentIndex(1);
    keepShot(d, "POS060A-header");
}

TEST_F(ParkSales, MarginsAndMasking)
{
    // Net profit is profit plus rebates, and the two percentages set profit and net profit against
    // the total excluding VAT. For -50 with 50 in rebates on 1000, the net is 0, GP is -5 and net
    // GP is 0. A zero total must give 0 and not a division by zero.
    const struct {
        double profit, rebates, excl;
        double net, gp, netGP;
    } margins[] = {
        {200, 50, 1000, 250, 20, 25},
        {200, 50, 0, 250, 0, 0},       // no total excl.: both percentages 0
        {0, 50, 1000, 50, 0, 5},       // no profit: GP 0, net GP from the rebates
        {-50, 50, 1000, 0, -5, 0},     // net profit 0
    };
    for (const auto& m : margins) {
        SCOPED_TRACE(QString("%1/%2/%3").arg(m.profit).arg(m.rebates).arg(m.excl).toStdString());
        const TParkMargins r = psl_Margins(m.profit, m.rebates, m.excl);
        EXPECT_DOUBLE_EQ(r.NetProfit, m.net);
        EXPECT_DOUBLE_EQ(r.GP, m.gp);
        EXPECT_DOUBLE_EQ(r.NetGP, m.netGP);
    }

    // Without rebates the net profit equals the profit of 20, which is why one expected text
    // serves both boxes below.
    env.company->exec("INSERT INTO POSParkHeader (CO, Branch, TxTp, DocNo, Account, Name, TotalExcl, TotalCostExcl,"
                      " TotalCostIncl, Profit, TotalRebAmnt, Status) VALUES"
                      " ('01', '01', 'POSPRK', '1', 'A1', 'Masked', 0, 80, 92, 20, 0, 'A')");
    // Each right masks its own boxes: cost the two cost totals, profit the profit, net profit and
    // GP. The group disappears only when both are refused.
    const struct {
        const char* cost;
        const char* profit;
        const char* costBox;
        const char* profitBox;
        const char* gpBox;
        bool group;
    } rights[] = {
        {"Y", "Y", "80.00", "20.00", "0.00", true},   // zero total excl.: GP stays 0.00
        {"N", "Y", "**.**", "20.00", "0.00", true},
        {"Y", "N", "80.00", "**.**", "**.**", true},
        {"N", "N", "**.**", "**.**", "**.**", false},
    };
    for (const auto& r : rights) {
        SCOPED_TRACE(std::string(r.cost) + r.profit);
        xAllowViewCost = r.cost;
        xAllowViewProfit = r.profit;
        // Slots 1 to 4 hand the screen its account, name, number and type. They are filled again
        // for each case because opening a detail screen can empty them.
        xRetStr[1] = "A1";
        xRetStr[2] = "Masked";
        xRetStr[3] = "1";
        xRetStr[4] = "POSPRK";
        TfrmPOS060A d;
        d.setAttribute(Qt::WA_DeleteOnClose, false);
        d.show();
        EXPECT_EQ(d.Box("TotalCostExcl")->text(), r.costBox);
        EXPECT_EQ(d.Box("TotalCostIncl")->text(), QString(r.costBox) == "**.**" ? "**.**" : "92.00");
        EXPECT_EQ(d.Box("Profit")->text(), r.profitBox);
        EXPECT_EQ(d.Box("NetProfit")->text(), r.profitBox);
        EXPECT_EQ(d.Box("GP")->text(), r.gpBox);
        // isHidden() asks about the group itself, while isVisible() is also false when a parent is
        // hidden, such as a tab page that is not in front.
        EXPECT_EQ(!d.grpProfit->isHidden(), r.group);
    }

    // A sale that is no longer there.
    xRetStr[3] = "404";
    // Set again so that the unknown number is what makes the lookup fail, not a blank type.
    xRetStr[4] = "POSPRK";
    TfrmPOS060A gone;
    gone.setAttribute(Qt::WA_DeleteOnClose, false);
    gone.show();
    EXPECT_EQ(xStatusText[1], "Park Sale NOT Found");
    EXPECT_EQ(gone.grdLines->RecordCount(), 0);
}

// The demo branch's park sales: open ones first, newest first.
TEST(ParkSalesDemo, TheDemoBranchListsItsParkSales)
{
    // Uses the demo data with a plain environment and session instead of the fixture, so none of
    // the fixture's rights or printer settings apply here.
    TestEnv env;
    env.loadDemo();
    TestSession session;
    TfrmPOS060 f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    QStringList rows;
    for (int r = 0; r < f.grdParks->RecordCount(); ++r)
        rows << f.grdParks->SourceText(r, "DocNo") + ":" + f.grdParks->SourceText(r, "Status");
    EXPECT_EQ(rows, (QStringList{"100232:Open", "100231:Open", "100229:Open", "100224:Closed"}));
    keepShot(&f, "POS060-demo");
}

} // namespace
