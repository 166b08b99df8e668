// The current till status report: which tills its statement lists with
// which pickup sums, and the report opened from the cash-up board on one
// till, run to PDF and read back with pdftotext.
#include "REP000.h"
#include "RepSys.h"
#include "SysGrid.h"
#include "SysReport.h"
#include "SysReportEngine.h"
#include "SysSession.h"
#include "SysTillStatus.h"
#include "TillMasterTestSupport.h"
#include "forms/POS100.h"
#include "forms/RPS035.h"
#include "SysFormWidgets.h"
#include "PdfText.h"

#include <QComboBox>
#include <QTemporaryDir>

using namespace qor;
using tilltest::keepShot;

namespace {

class TillStatus : public tilltest::TillBranch {
protected:
    void SetUp() override
    {
        TillBranch::SetUp();
        // Till 03 trades on cash-up 1001 since yesterday; its pickups of an
        // earlier cash-up do not count. Till 04 has no pickups. Branch 02
        // has a till 03 of its own.
        env.company->exec(
            "INSERT INTO SysBranch (CO, Branch, BRName, ShortName, TradingBranch) VALUES"
            " ('01', '01', 'Rondebosch', 'RONDEBOSCH', 'Y'), ('01', '02', 'Claremont', 'CLAREMONT', 'Y');"
            "INSERT INTO POSTillMaster (CO, Branch, TillNo, Name, Status, CashupNo, OpenFloat, Cash, CreditCards,"
            " DTODate) VALUES"
            " ('01', '01', '03', 'Thandi', 'O', 1001, 500, 2400, 310, '2024/05/17'),"
            " ('01', '01', '04', 'Pieter', 'O', 1002, 300, 120, 0, '2024/05/17'),"
            " ('01', '02', '03', 'Claremont till', 'O', 2001, 200, 80, 0, '2024/05/17');"
            "INSERT INTO POSTillPickUps (CO, Branch, TillNo, CashupNo, PickUpDate, PickUpTime, Cash, CreditCards)"
            " VALUES ('01', '01', '03', 1001, '2024/05/17', '10:00:00', 1000, 200),"
            " ('01', '01', '03', 1001, '2024/05/16', '17:30:00', 250, 0),"
            " ('01', '01', '03', 977, '2024/05/17', '08:00:00', 9999, 0),"
            " ('01', '02', '03', 2001, '2024/05/17', '11:00:00', 70, 0)");
    }
    // The statement's rows as "branch|till|cash|cash picked up|cards picked up".
    QString listed(const QString& branch, const QString& till)
    {
        return env.company->scalar(
            "SELECT string_agg(BRANCH || '|' || TILLNO || '|' || CASH || '|' || COALESCE(CASH1::text, '') || '|' ||"
            " COALESCE(CREDITCARDS1::text, ''), ';' ORDER BY n) FROM (SELECT s.*, row_number() OVER () AS n FROM (" +
            tst_StatusSQL(branch, till, "2024/05/17") + ") s) r");
    }
};

TEST_F(TillStatus, WhichTillsAndPickups)
{
    const struct {
        const char* branch;
        const char* till;
        const char* rows;
    } cases[] = {
        {"01", "*ALL*", "01|03|2400|1250|200;01|04|120||"},   // no pickups: empty sums
        {"01", "03", "01|03|2400|1250|200"},
        {"*ALL*", "*ALL*", "01|03|2400|1250|200;02|03|80|70|0;01|04|120||"},
        {"*ALL*", "03", "01|03|2400|1250|200"},   // the till chosen is the session branch's
        {"02", "*ALL*", "02|03|80|70|0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.branch) + "/" + c.till);
        EXPECT_EQ(listed(c.branch, c.till), c.rows);
    }
    // A till whose cash-up number is not drawn yet counts the day's pickups.
    env.company->exec("UPDATE POSTillMaster SET CashupNo = 0 WHERE TillNo = '04';"
                      "INSERT INTO POSTillPickUps (CO, Branch, TillNo, CashupNo, PickUpDate, PickUpTime, Cash) VALUES"
                      " ('01', '01', '04', 0, '2024/05/17', '12:00:00', 40),"
                      " ('01', '01', '04', 0, '2024/05/16', '12:00:00', 60)");
    EXPECT_EQ(listed("01", "04"), "01|04|120|40|0");
}

TEST_F(TillStatus, FromTheCashUpBoardOnOneTillToPDF)
{
    rep_RegisterBuiltins();
    RepSys_Register();
    QTemporaryDir exe;
    const QString savedExe = xEXEPath, savedReports = xReportPath;
    xEXEPath = exe.path() + "/";
    xReportPath = exe.path() + "/reports/";
    xSPID = QString::number(env.qData.Corvane.BackendPid());
    QStringList opened;
    const auto savedOpen = rep_OpenFile;
    rep_OpenFile = [&](const QString& path) { opened << path; };
    rep_ViewerHook = [](TfrmREP000& v) { v.PrintToPDF(); };
    const auto pdfText = [&](int n) { return tst_PdfText(opened.value(n)); };
    const auto statusScreen = []() -> TfrmRPS035* {
        for (TQorScreen* s : smdi_Screens())
            if (auto* r = qobject_cast<TfrmRPS035*>(s))
                return r;
        return nullptr;
    };

    TfrmPOS100 board;
    board.setAttribute(Qt::WA_DeleteOnClose, false);
    board.show();
    ASSERT_TRUE(til_SeekRow(board.grdTills, "TillNo", "03"));
    board.PrintTillStatus();
    TfrmRPS035* f = statusScreen();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->cmbBranch->currentText(), "01 - RONDEBOSCH");
    EXPECT_EQ(f->cmbBranch->itemText(0), "*ALL* - All Branches");
    EXPECT_EQ(f->cmbTill->currentText(), "03 - Thandi");
    keepShot(f, "RPS035");
    f->PrintReport();
    EXPECT_EQ(statusScreen(), nullptr);   // closed after the run
    ASSERT_EQ(opened.size(), 1);
    if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
        QFile::copy(opened[0], QDir(dir).filePath("RPS035.pdf"));
    QString text = pdfText(0);
    EXPECT_TRUE(text.contains("Current Till Status")) << text.toStdString();
    EXPECT_TRUE(text.contains("Till Number")) << text.toStdString();
    EXPECT_TRUE(text.contains("03 - Thandi"));
    EXPECT_TRUE(text.contains("1 250.00")) << text.toStdString();   // today's and yesterday's pickups of cash-up 1001
    EXPECT_FALSE(text.contains("9 999.00"));
    EXPECT_FALSE(text.contains("Pieter"));
    EXPECT_FALSE(text.contains("Claremont till"));

    // Opened without a till: every till of the branch; till 04 without pickups.
    xRetStr[1].clear();
    smdi_OpenForm("RPS035", false, QString());
    f = statusScreen();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->cmbTill->currentText(), "*ALL* - All Tills");
    f->PrintReport();
    ASSERT_EQ(opened.size(), 2);
    text = pdfText(1);
    EXPECT_FALSE(text.contains("Till Number"));
    const QStringList lines = text.split('\n');
    int pieter = -1;
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains("Pieter"))
            pieter = i;
    ASSERT_GE(pieter, 0) << text.toStdString();
    ASSERT_LT(pieter + 1, lines.size());
    EXPECT_EQ(lines[pieter + 1].trimmed(), "Pickups") << text.toStdString();   // empty sums

    rep_ViewerHook = nullptr;
    rep_OpenFile = savedOpen;
    xEXEPath = savedExe;
    xReportPath = savedReports;
    sr_ClearReportParams();
}

} // namespace
