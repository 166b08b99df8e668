// Offline till control: the branch's offline tills with their registration
// columns, and "Select" showing a till's record and its own log rows.
#include "SysGrid.h"
#include "TillMasterTestSupport.h"
#include "forms/POS081.h"
#include "forms/POS081A.h"

#include <QLineEdit>

using namespace qor;
using tilltest::keepShot;

namespace {

// Adds four tills to the base fixture's branch. Tills 07 and 08 of branch 01 are offline but only
// 07 has a registration row, 09 is not offline, and branch 02 has its own offline till 07 with a
// registration and a log row, so a lookup by till number alone would pick up the wrong data.
class OfflineTills : public tilltest::TillBranch {
protected:
    void SetUp() override
    {
        TillBranch::SetUp();
        env.company->exec(
            "INSERT INTO POSTillMaster (CO, Branch, TillNo, OffLineTill) VALUES ('01', '01', '07', 'Y'),"
            " ('01', '01', '08', 'Y'), ('01', '01', '09', 'N'), ('01', '02', '07', 'Y');"
            "INSERT INTO POSOTLTillControl (CO, Branch, TillNo, CashierName, LogInDate, LogInTime, LogInMacID, "
            " OTSDate, OTSTime) VALUES ('01', '01', '07', 'THANDI', '2024/05/17', '07:58:10', 'TILL-07', "
            " '2024/05/17', '10:02:00'), ('01', '02', '07', 'ELSEWHERE', '2024/05/16', '08:00:00', 'B2-07', "
            " '2024/05/16', '09:00:00');"
            "INSERT INTO POSOTLTillLogs (CO, Branch, TillNo, Status, TranDate, TranTime, TxTp, Msg) VALUES "
            " ('01', '01', '07', 'OK', '2024/05/17', '08:00:00', 'POSCAS', 'cashiers loaded'),"
            " ('01', '01', '07', 'OK', '2024/05/17', '09:30:00', 'USRUSR', 'users loaded'),"
            " ('01', '02', '07', 'ERR', '2024/05/17', '09:45:00', 'POSCAS', 'other branch')");
    }
};

TEST_F(OfflineTills, TheListAndARegistrationWithItsOwnLog)
{
    TfrmPOS081 f;
    // The form lives on the stack, so Qt must not delete it when it closes.
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    // Two of the four seeded tills remain: 09 falls out on its flag and branch 02's 07 on its
    // branch. An ASSERT, because rows 0 and 1 are read next.
    ASSERT_EQ(f.grdTills->RecordCount(), 2);
    EXPECT_EQ(f.grdTills->SourceText(0, "TillNo") + "|" + f.grdTills->SourceText(0, "CashierName") + "|" +
                  f.grdTills->SourceText(0, "LogInMacID") + "|" + f.grdTills->SourceText(0, "OTSTime"),
              "07|THANDI|TILL-07|10:02:00");
    // Till 08 has no registration row and is still listed, with a blank cashier.
    EXPECT_EQ(f.grdTills->SourceText(1, "TillNo") + "|" + f.grdTills->SourceText(1, "CashierName"), "08|");
    keepShot(&f, "POS081");

    const struct {
        int row;
        const char* fields;   // till|cashier|log-in date|service time
        const char* logs;     // newest first
    } cases[] = {{0, "07|THANDI|2024/05/17|10:02:00", "USRUSR:users loaded,POSCAS:cashiers loaded"},
                 {1, "08|||", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        TfrmPOS081A a;
        // The till number travels beside RegRecID because till 08 has no registration to take it
        // from, yet its box must show 08.
        a.xRecID = f.grdTills->SourceText(c.row, "RegRecID").toInt();
        a.xTillNo = f.grdTills->SourceText(c.row, "TillNo");
        a.show();
        EXPECT_EQ(a.edTillNo->text() + "|" + a.edCashierName->text() + "|" + a.edLogInDate->text() + "|" +
                      a.edOTSTime->text(),
                  c.fields);
        // Branch 02's 09:45 row for till 07 is the newest of the three and would head this list if
        // the branch were not part of the filter.
        QStringList logs;
        for (int r = 0; r < a.grdLogs->RecordCount(); ++r)
            logs << a.grdLogs->SourceText(r, "TxTp") + ":" + a.grdLogs->SourceText(r, "Msg");
        EXPECT_EQ(logs.join(','), c.logs);
        if (c.row == 0)
            keepShot(&a, "POS081A");
    }
}

TEST_F(OfflineTills, ABranchWithoutOfflineTillsListsNothing)
{
    // Branch 02's till 07 stays offline, so an empty list also shows that other branches are left
    // out.
    env.company->exec("UPDATE POSTillMaster SET OffLineTill = 'N' WHERE Branch = '01'");
    TfrmPOS081 f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    EXPECT_EQ(f.grdTills->RecordCount(), 0);
    f.Select();   // nothing to select: nothing opens
    EXPECT_EQ(env.dialogs.shown.size(), 0);
}

} // namespace
