// The jobs of the program outside the cash office, each run to its end on
// the demo databases as scripts/run loads them, after the demo user's real
// log-in: both commission runs, a bulk voucher sale, an SMS voucher batch
// from its header to its authorisation, the statistics extracts and the
// daily summary, a document reprint to a file printer and a report to PDF.
// No job may show an error; each leaves the rows or the file it should.
#include "DemoProgramSupport.h"
#include "FakeSmsGateways.h"
#include "HttpTransport.h"
#include "QorProgram.h"
#include "REP000.h"
#include "SysAnaTable.h"
#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysGrid.h"
#include "SysHourlyStats.h"
#include "SysLoadParams.h"
#include "SysLogIn.h"
#include "SysMDI.h"
#include "SysReport.h"
#include "SysSalesComm.h"
#include "SysSession.h"
#include "SysStatusBar.h"
#include "forms/POS020.h"
#include "forms/POS022.h"
#include "forms/POS023.h"
#include "forms/POS040.h"
#include "forms/POS050.h"
#include "forms/POS050A.h"
#include "forms/POS050C.h"
#include "forms/POS050D.h"
#include "forms/POS930B.h"
#include "forms/POS961.h"
#include "forms/POS962.h"
#include "forms/POS963.h"
#include "forms/POS965.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace qor;

namespace {

// Reads a PDF as text through the external pdftotext tool, which must be on the path. The "-"
// sends the text to standard output. If the tool does not start or needs more than 30 seconds the
// result is empty, and the caller's checks on the content fail.
QString pdfText(const QString& path)
{
    QProcess p;
    p.start("pdftotext", {"-layout", path, "-"});
    if (!p.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Fixture for the jobs outside the cash office. Each test logs in afresh, works the forms as a
// user would and reads the outcome from the company database, the status line or a file.
class DemoJobs : public demoprog::TDemoProgramTest {
protected:
    void SetUp() override
    {
        // The file printer is arranged before the log-in, and the path it prints to is kept for
        // the reprint test.
        slipFile = printToFile();
        ASSERT_TRUE(logIn()) << xErrMessage.toStdString();
        xSPID = QString::number(env.qData.Corvane.BackendPid());
        // These return values are globals that outlive a test, so leftovers of an earlier screen
        // are cleared before the first form opens.
        for (QString& s : xRetStr)
            s.clear();
        xRetInt[1] = 0;
    }
    // The report's SQL and parameters are global too. TearDown runs even when the body stopped at
    // a failed ASSERT, so the next test starts without them.
    void TearDown() override
    {
        xSQLMemo1.Clear();
        sr_ClearReportParams();
    }

    // Unlike a check that clears the list, this leaves the dialogs as they are, so a later call
    // still sees the errors of earlier steps. A test that expects an error has to clear them
    // itself.
    void expectNoErrors() const
    {
        const QStringList e = env.dialogs.errors();
        EXPECT_TRUE(e.isEmpty()) << e.join("\n").toStdString();
    }
    QString scalar(const QString& sql) const { return env.company->scalar(sql); }
    int count(const QString& sql) const { return env.company->count(sql); }

    // Deleted together with the fixture, and with it the PDF the commission test writes there.
    QTemporaryDir home;
    QString slipFile;
};

// ------------------------------------------------------------------ commissions

TEST_F(DemoJobs, SalesrepCommissionRunFromThePresetsAndItsReportToPdf)
{
    TfrmPOS050 list;
    // The form lives on the stack, so Qt must not delete it when it closes.
    list.setAttribute(Qt::WA_DeleteOnClose, false);
    list.show();
    // The new run is checked as one more than this, whatever runs the demo already holds.
    const int before = list.grdRuns->RecordCount();

    TfrmPOS050A f;
    f.show();
    // the run screen opens on this month with the branch's presets
    EXPECT_EQ(f.edFromDate->text(), QDate(today.year(), today.month(), 1).toString("yyyy/MM/dd"));
    EXPECT_NE(f.edBaseLimit->text(), "0.00");
    EXPECT_NE(f.edTargetComm->text(), "0.00");
    EXPECT_NE(f.edBelowTargetComm->text(), "0.00");
    ASSERT_GT(f.cmbCategory0->count(), 1) << "the demo has head groups";
    f.cmbCategory0->setCurrentIndex(0);
    // Index 0 is the entry for all head groups, so the run is not narrowed to one group and can
    // match the reference sum below.
    EXPECT_EQ(f.ReadInput().HeadGroup, "*ALL*");
    // the last four days, which hold the demo's sales whatever today is
    f.edFromDate->setText(today.addDays(-3).toString("yyyy/MM/dd"));
    f.edToDate->setText(today.toString("yyyy/MM/dd"));
    f.edBaseGP->setText("20");
    // Answers have to be in place before the call, because the question comes up and is answered
    // while Generate is still running.
    env.dialogs.answers = {"YES"};
    f.Generate();
    expectNoErrors();
    EXPECT_EQ(f.result(), QDialog::Accepted) << xStatusText[1].toStdString();
    const int comNo = f.SavedComNo;
    // The number selects the run's rows in the queries that follow, so the test stops here if
    // nothing was saved.
    ASSERT_GT(comNo, 0);

    // one row per commission-earning rep, each with the branch's sales of
    // those days rung up under that rep, above the base limit
    const QString run = " WHERE CO = '01' AND Branch = '01' AND ComNo = " + QString::number(comNo);
    ASSERT_EQ(count("SELECT count(*) FROM PosCommissionDet" + run), 2);
    for (const char* rep : {"R01", "R02"}) {
        SCOPED_TRACE(rep);
        // Works out the rep's sales from the documents, independently of the run. Credits and
        // returns count as negative: sales of 100 and a POSCSR line of 30 give 70. EXISTS tests
        // for the stock item without joining it, so a line cannot be counted twice.
        const double reference =
            scalar(QString("SELECT COALESCE(sum(CASE WHEN h.TxTp IN ('POSCSR', 'POSART') THEN -d.LineTotalExcl"
                           " ELSE d.LineTotalExcl END), 0) FROM DOCDetails d JOIN DOCHeader h ON h.CO = d.CO AND"
                           " h.Branch = d.Branch AND h.TxTp = d.TxTp AND h.DocNo = d.DocNo"
                           " WHERE h.CO = '01' AND h.SourceBranch = '01' AND h.SalesRep = '%1'"
                           " AND h.TranDate BETWEEN '%2' AND '%3' AND h.TxTp IN ('POSCSH', 'POSASL', 'POSCSR',"
                           " 'POSART') AND EXISTS (SELECT 1 FROM STKMaster s WHERE s.CO = d.CO AND"
                           " s.Branch = '01' AND s.StockCode = d.StockCode)")
                       .arg(rep, f.edFromDate->text(), f.edToDate->text()))
                .toDouble();
        // Without this check a rep without sales would pass the comparison below with zero on both
        // sides.
        EXPECT_GT(reference, 0) << "the demo has sales of the month under this rep";
        // Compared with sg_SameAmount because both amounts have been turned into doubles.
        EXPECT_TRUE(sg_SameAmount(
            scalar("SELECT SalesExcl FROM PosCommissionDet" + run + " AND RepCode = '" + rep + "'").toDouble(),
            reference));
        EXPECT_GT(scalar("SELECT Commission FROM PosCommissionDet" + run + " AND RepCode = '" + rep + "'").toDouble(),
                  0);
    }

    // the list shows the new run; its report goes to PDF
    list.BuildGrid();
    ASSERT_EQ(list.grdRuns->RecordCount(), before + 1);
    // The run is looked up by its number, since its place in the list depends on the sort order.
    int row = -1;
    for (int r = 0; r < list.grdRuns->RecordCount(); ++r)
        if (list.grdRuns->SourceText(r, "ComNo") == QString::number(comNo))
            row = r;
    ASSERT_GE(row, 0);
    ASSERT_TRUE(list.grdRuns->SetCurrentSourceRow(row));
    QStringList opened;
    {
        // the viewer's PDF button, with the PDF kept in the program folder
        struct PdfViewer {
            // Keeps the old values and redirects the report viewer for the length of the block.
            // The destructor puts them back even if the block is left early, so later reports do
            // not go through these hooks.
            PdfViewer(QStringList& opened, const QString& home) : savedOpen(rep_OpenFile), savedExe(xEXEPath)
            {
                // Notes the path instead of starting a PDF reader, which gives the test the file
                // to read.
                rep_OpenFile = [&opened](const QString& path) { opened << path; };
                rep_ViewerHook = [](TfrmREP000& v) { v.PrintToPDF(); };
                // The slash is added because the program path is used with a trailing one, while
                // QTemporaryDir gives its path without it.
                xEXEPath = home + "/";
            }
            ~PdfViewer()
            {
                rep_ViewerHook = nullptr;
                rep_OpenFile = savedOpen;
                xEXEPath = savedExe;
            }
            std::function<void(const QString&)> savedOpen;
            QString savedExe;
        } viewer(opened, home.path());
        env.dialogs.answers = {"YES"};
        list.PrintReport();
    }
    expectNoErrors();
    // Fatal, because opened[0] is read next.
    ASSERT_EQ(opened.size(), 1);
    const QString text = pdfText(opened[0]);
    EXPECT_TRUE(text.contains("Salesrep Commissions")) << text.toStdString();
    EXPECT_TRUE(text.contains("Sipho Dlamini")) << text.toStdString();
    EXPECT_TRUE(text.contains("Anna Botha")) << text.toStdString();
}

// Uses fixed dates in May 2024, unlike the salesrep run, so the expected names, quantities and
// amounts can be written out in full.
TEST_F(DemoJobs, CashierCommissionRunOverTheDemoMonth)
{
    TfrmPOS050D list;
    list.setAttribute(Qt::WA_DeleteOnClose, false);
    list.show();
    const int before = list.grdRuns->RecordCount();
    EXPECT_GE(before, 1);

    TfrmPOS050C f;
    f.show();
    f.edFromDate->setText("2024/05/01");
    f.edToDate->setText("2024/05/31");
    f.edCom->setText("2");
    f.edStockCode->setText("CEM50");
    // setText does not make a field lose the focus, so the exit handlers of the stock code and the
    // base price are called by hand, in the order a user would leave the fields.
    ASSERT_TRUE(f.StockCodeExit());
    f.edBPExcl->setText("70");
    f.BasePriceExclExit();
    env.dialogs.answers = {"YES"};
    f.Generate();
    expectNoErrors();
    EXPECT_EQ(f.result(), QDialog::Accepted) << xStatusText[1].toStdString();
    const int comNo = f.SavedComNo;
    ASSERT_GT(comNo, 0);
    const QString run = " WHERE CO = '01' AND Branch = '01' AND ComNo = " + QString::number(comNo);
    EXPECT_EQ(scalar("SELECT Description1 || '|' || StockCode || '|' || TotalCashiers FROM PosCashierComHdr" + run),
              "Cement 50kg|CEM50|2");
    // The rate entered is 2, and the figures follow from it: 13 bags give 26 and 2 bags give 4.
    // string_agg joins the cashiers in name order, so one comparison covers both rows.
    EXPECT_EQ(scalar("SELECT string_agg(CashierName || ' ' || Quantity || ' ' || TotalCommission, ', '"
                     " ORDER BY CashierName) FROM PosCashierComDet" + run),
              "Pieter van Wyk - E002 13 26, Thandi Mokoena - E001 2 4");
    list.BuildGrid();
    EXPECT_EQ(list.grdRuns->RecordCount(), before + 1);
}

// ------------------------------------------------------------------ vouchers

TEST_F(DemoJobs, BulkVouchersSoldOnAccount)
{
    // Counted first so that the sale is checked as two more vouchers, independent of those in the
    // demo.
    const int vouchers = count("SELECT count(*) FROM POSVouchers");
    TfrmPOS930B b;
    b.show();
    // The type is found by the start of its text, so the rest of the description may change
    // without breaking the test.
    b.cmbVoucherType->setCurrentIndex(b.cmbVoucherType->findText("G - ", Qt::MatchStartsWith));
    b.edDescription->setText("Site team vouchers");
    b.edCount->setText("2");
    // setText does not emit editingFinished, so the test emits it after each of these fields to
    // run what the form has connected to it.
    emit b.edCount->editingFinished();
    b.edValue->setText("250");
    emit b.edValue->editingFinished();
    b.edAccount->setText("ANV001");
    emit b.edAccount->editingFinished();
    env.dialogs.answers = {"YES"};
    b.btnGenerate->click();
    expectNoErrors();
    ASSERT_EQ(b.result(), QDialog::Accepted) << xStatusText[1].toStdString();
    EXPECT_EQ(count("SELECT count(*) FROM POSVouchers"), vouchers + 2);
    // one account sale of the two vouchers, on the debtor's account
    EXPECT_EQ(scalar("SELECT h.TotalIncl || '|' || h.Account || '|' || (SELECT count(*) FROM POSVouchers v"
                     " WHERE v.DocNo = h.DocNo AND v.DocTxTp = 'POSVSA' AND v.Amount = 250)"
                     " FROM DOCHeader h WHERE h.TxTp = 'POSVSA' AND h.Account = 'ANV001'"),
              "500|ANV001|2");
    // Two vouchers of 250 make one debtor transaction of 500, not one for each voucher.
    EXPECT_EQ(count("SELECT count(*) FROM DEBTxan WHERE Account = 'ANV001' AND TxTp = 'POSVSA' AND Amount = 500"), 1);
}

TEST_F(DemoJobs, AVoucherBatchFromItsHeaderThroughItsLinesToItsAuthorisation)
{
    // a new printed-voucher batch for Bolt Builders
    TfrmPOS961 h(1, 0);
    h.show();
    h.cmbVoucherType->setCurrentIndex(h.cmbVoucherType->findText("G ", Qt::MatchStartsWith));
    h.edDescription->setText("Site foremen");
    h.edReference->setText("BOL-SITE");
    h.edAccount->setText("BOL001");
    // Called directly because setting the text does not trigger the exit handling of the account
    // field.
    h.AccountExit();
    h.edCount->setText("2");
    h.edValue->setText("150");
    h.rbPrint->setChecked(true);
    h.btnSave->click();
    expectNoErrors();
    ASSERT_EQ(h.result(), QDialog::Accepted) << xStatusText[1].toStdString();
    // The new batch is found by its reference. The highest number is taken in case the reference
    // occurs more than once.
    const int batchNo = count("SELECT max(BatchNo) FROM POSVouchBulkHdr WHERE Reference = 'BOL-SITE'");
    ASSERT_GT(batchNo, 2);

    // The two lines agree with the header entered above: 2 vouchers of 150 are 300, and so are 100
    // and 200. The header check after the lines screen therefore expects "2|300".
    const struct {
        const char* name;
        const char* cell;
        const char* value;
    } lines[] = {{"JOHAN BRITS", "0825550301", "100"}, {"PETRUS MOLOI", "0835550302", "200"}};
    for (const auto& l : lines) {
        SCOPED_TRACE(l.name);
        // A new entry form for each line, tied to the batch by its number.
        TfrmPOS963 e(1, 0, batchNo, "Gift Voucher");
        e.show();
        e.edValue->setText(l.value);
        e.edCellNo->setText(l.cell);
        e.edName->setText(l.name);
        e.btnSave->click();
        EXPECT_EQ(e.result(), QDialog::Accepted) << xStatusText[1].toStdString();
    }
    expectNoErrors();
    // the batch's lines screen shows them and, closed, counts them into
    // the header
    {
        TfrmPOS962 l(batchNo);
        l.show();
        EXPECT_EQ(l.grdLines->RecordCount(), 2);
        l.btnExit->click();
    }
    expectNoErrors();
    EXPECT_EQ(scalar("SELECT VoucherCount || '|' || VoucherValue FROM POSVouchBulkHdr WHERE BatchNo = " +
                     QString::number(batchNo)),
              "2|300");

    TfrmPOS965 a(batchNo);
    a.show();
    // The screen can decide to close as soon as it is shown. Stopping here gives the reason from
    // the status line instead of a confusing failure at the button.
    ASSERT_FALSE(a.ClosingAtOnce) << xStatusText[1].toStdString();
    EXPECT_EQ(a.grdLines->rowCount(), 2);
    env.dialogs.answers = {"YES"};
    a.btnAuthorise->click();
    expectNoErrors();
    ASSERT_TRUE(a.Authorised) << xStatusText[1].toStdString();
    const QString batch = " WHERE CO = '01' AND Branch = '01' AND BatchNo = " + QString::number(batchNo);
    EXPECT_EQ(scalar("SELECT Status FROM POSVouchBulkHdr" + batch), "C");
    // The document number is read from the form after the authorisation and links the batch to its
    // sale. The total must be the 300 of the two lines, on the account of the header.
    EXPECT_EQ(scalar("SELECT TotalIncl || '|' || Account FROM DOCHeader WHERE TxTp = 'POSVSA' AND DocNo = " +
                     sql_Quote(a.Batch.DocNo)),
              "300|BOL001");
    EXPECT_EQ(count("SELECT count(*) FROM POSVouchers WHERE DocTxTp = 'POSVSA' AND DocNo = " + sql_Quote(a.Batch.DocNo)),
              2);
}

// Runs batch 1 twice. The first attempt must leave it open and unbooked, because the second
// authorises the same batch.
TEST_F(DemoJobs, TheDemoSmsBatchWaitsForTheGatewayThenGoesOut)
{
    // Without a gateway the batch is refused before anything is booked,
    // naming the parameter to set.
    {
        TfrmPOS965 a(1);
        a.show();
        ASSERT_FALSE(a.ClosingAtOnce) << xStatusText[1].toStdString();
        env.dialogs.answers = {"YES"};
        a.btnAuthorise->click();
        EXPECT_FALSE(a.Authorised);
        EXPECT_TRUE(xStatusText[1].contains("SYS 104")) << xStatusText[1].toStdString();
        // Status O and no POSVSA document show that the refusal came before any booking. The last
        // check of the test relies on this, as it reads the sale without naming a document.
        EXPECT_EQ(scalar("SELECT Status FROM POSVouchBulkHdr WHERE BatchNo = 1"), "O");
        EXPECT_EQ(count("SELECT count(*) FROM DOCHeader WHERE TxTp = 'POSVSA'"), 0);
    }
    // The refusal may have left an error in the list, and expectNoErrors looks at everything in
    // it.
    env.dialogs.shown.clear();

    // An installation with its gateway set up: the batch is booked and its
    // three messages go out.
    fakegw::TrustTestAuthority trust;
    // The user and password given here are the same pair stored below in parameters 105 and 106,
    // so the two places must be changed together.
    fakegw::FakeFormPostSmsGateway gateway("corvane01", "F0rm-Pass");
    env.company->exec("INSERT INTO SYSParameter (CO, Branch, ModCode, UserCode, ParamNo, ParamValue) VALUES"
                      " ('01', '01', 'SYS', '', 104, " + sql_Quote(gateway.url()) + "),"
                      " ('01', '01', 'SYS', '', 105, 'corvane01'), ('01', '01', 'SYS', '', 106, 'F0rm-Pass')");
    // The insert changes the table but not the parameters already loaded, so they are loaded
    // again. The next line makes sure the session now has the gateway's address.
    ASSERT_TRUE(par_LoadParameters(xCO, xBranch));
    ASSERT_EQ(sfqor_GetParamValue("SYS", 104), gateway.url());
    TfrmPOS965 a(1);
    a.show();
    env.dialogs.answers = {"YES"};
    a.btnAuthorise->click();
    expectNoErrors();
    ASSERT_TRUE(a.Authorised) << xStatusText[1].toStdString();
    EXPECT_EQ(xStatusText[1], "SMS Sending Complete....");
    // The number of messages the gateway received is compared with the number of lines marked as
    // delivered, 3 in both cases, so sending and recording are checked separately.
    EXPECT_EQ(gateway.messages().size(), 3);
    EXPECT_EQ(count("SELECT count(*) FROM POSVouchBulkDetl WHERE BatchNo = 1 AND SMSDelivered <> ''"), 3);
    EXPECT_EQ(scalar("SELECT TotalIncl FROM DOCHeader WHERE TxTp = 'POSVSA'"), "500");
}

// ------------------------------------------------------------------ statistics

TEST_F(DemoJobs, StatisticsExtractsShowTheDemoDays)
{
    // The item statistics open as a child window of the main window's area.
    struct Area : QMdiArea {
        // Registers itself as the window area and withdraws in its destructor, which runs before
        // the QMdiArea part deletes its child windows. Being declared first, it also outlives the
        // two statistics forms below.
        Area()
        {
            resize(1600, 900);
            show();
            smdi_SetArea(this);
        }
        ~Area() override { smdi_SetArea(nullptr); }
    } area;

    // branch sales statistics over the last four days: the trading stores
    TfrmPOS020 s;
    // This form is a local variable, so it must not be deleted by Qt on closing.
    s.setAttribute(Qt::WA_DeleteOnClose, false);
    s.show();
    s.edFromDate->setDate(today.addDays(-3));
    s.edToDate->setDate(today);
    s.Extract();
    expectNoErrors();
    ASSERT_GT(s.grdLines->RecordCount(), 0);
    EXPECT_NE(s.edSalesExcl->text(), "0.00");
    QStringList branches;
    for (int r = 0; r < s.grdLines->RecordCount(); ++r)
        branches << s.grdLines->SourceText(r, "Branch");
    // A branch can have several rows, so duplicates are dropped, and sorting makes the comparison
    // independent of the grid's order.
    branches.removeDuplicates();
    branches.sort();
    EXPECT_EQ(branches, (QStringList{"21", "22"}));

    // the item statistics of a row of the cash and carry
    int row = -1;
    for (int r = 0; r < s.grdLines->RecordCount(); ++r)
        if (s.grdLines->SourceText(r, "Branch") == "21")
            row = r;
    ASSERT_GE(row, 0);
    // ViewLineStats works on the current row, so the row of branch 21 is selected first.
    s.grdLines->SetCurrentSourceRow(row);
    s.ViewLineStats();
    // The screen opened by ViewLineStats is not returned, so it is searched for by type among the
    // open screens. The test does not delete it; it belongs to the program's windows.
    TfrmPOS022* items = nullptr;
    for (TQorScreen* w : smdi_Screens())
        if (auto* i = qobject_cast<TfrmPOS022*>(w))
            items = i;
    ASSERT_NE(items, nullptr);
    items->Extract();
    expectNoErrors();
    EXPECT_GT(items->cxGrid1->RecordCount(), 0);
    EXPECT_TRUE(xStatusText[1].startsWith("Extract Complete")) << xStatusText[1].toStdString();

    // the hourly statistics of every branch and the same days
    TfrmPOS023 hourly;
    hourly.setAttribute(Qt::WA_DeleteOnClose, false);
    hourly.show();
    hourly.edFromDate->setDate(today.addDays(-3));
    hourly.edToDate->setDate(today);
    hourly.Extract();
    expectNoErrors();
    // One row for each of the 24 hours and, at index 24, the total that the next checks read.
    ASSERT_EQ(hourly.grdLines->rowCount(), 25);
    // Both totals are compared as displayed text, so they must agree in formatting as well as in
    // value.
    EXPECT_EQ(ana_Text(hourly.grdLines, 24, hcSalesExcl), s.edSalesExcl->text())
        << "the hours add up to the days";
    EXPECT_EQ(ana_Text(hourly.grdLines, 24, hcSlips), s.edSlips->text());

    // and the daily summary rows of those days rebuilt from the documents
    env.dialogs.defaultAnswer = "YES";
    // The default answer is YES for this call, however many questions it asks, and is set to OK
    // again right after it.
    const int rebuilt = hourly.UpdateDailyStats();
    env.dialogs.defaultAnswer = "OK";
    expectNoErrors();
    EXPECT_GT(rebuilt, 0);
    EXPECT_EQ(xStatusText[1], "** Daily Sales Stats Updated **");
    // Exactly one row for branch 21 today: the rebuild must neither leave the day out nor add a
    // second row for it.
    EXPECT_EQ(count("SELECT count(*) FROM POSDailySummary WHERE TranDate = " + sql_Quote(today.toString("yyyy/MM/dd")) +
                    " AND Branch = '21'"),
              1);
    // The rebuilt cash sales are checked against the headers of the POSCSH documents themselves,
    // so the expected amount follows the demo data.
    EXPECT_TRUE(sg_SameAmount(
        scalar("SELECT CashSaleExcl FROM POSDailySummary WHERE Branch = '21' AND TranDate = " +
               sql_Quote(today.toString("yyyy/MM/dd")))
            .toDouble(),
        scalar("SELECT sum(TotalExcl) FROM DOCHeader WHERE Branch = '21' AND TxTp = 'POSCSH' AND TranDate = " +
               sql_Quote(today.toString("yyyy/MM/dd")))
            .toDouble()));
}

// ------------------------------------------------------------------ printing

TEST_F(DemoJobs, ACashSaleIsReprintedToTheUsersFilePrinter)
{
    TfrmPOS040 f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    // Lets events queued by showing the form run before the grid is read.
    QCoreApplication::processEvents();
    int row = -1;
    // The document number is trimmed because the grid's text may carry padding, which would defeat
    // the comparison.
    for (int r = 0; r < f.grdDocs->RecordCount(); ++r)
        if (f.grdDocs->SourceText(r, "DOCNO").trimmed() == "CSH000211")
            row = r;
    ASSERT_GE(row, 0) << "the demo's cash sale of today is listed";
    ASSERT_TRUE(f.grdDocs->SetCurrentSourceRow(row));
    env.dialogs.answers = {"YES"};
    f.btnPrintDoc->click();
    expectNoErrors();
    QFile slip(slipFile);
    // If the file cannot be opened the test ends here and names the path, as there would be
    // nothing to search.
    ASSERT_TRUE(slip.open(QIODevice::ReadOnly)) << "nothing printed to " << slipFile.toStdString();
    // The slip is searched as raw bytes, so printer control codes between the texts do not matter.
    // "Reprint" tells it apart from the first print of the sale.
    const QByteArray bytes = slip.readAll();
    EXPECT_TRUE(bytes.contains("CSH000211"));
    EXPECT_TRUE(bytes.contains("Cement 50kg"));
    EXPECT_TRUE(bytes.contains("Reprint"));
    // One audit row for the document: the reprint must be recorded, and recorded once.
    EXPECT_EQ(count("SELECT count(*) FROM SYSPrintAudit WHERE DocNo = 'CSH000211'"), 1);
}

} // namespace
