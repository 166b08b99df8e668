// The demo company's vouchers as the master and the details show them;
// pictures of both screens are kept beside the test program (or in
// $CORVANE_SHOT_DIR).
#include "SysGrid.h"
#include "SysVchScreens.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "forms/POS930.h"
#include "forms/POS930A.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

void keepShot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("CORVANE_SHOT_DIR");
    w->grab().save((dir.isEmpty() ? QCoreApplication::applicationDirPath() : dir) + "/" + name + ".png");
}

} // namespace

TEST(VoucherDemo, TheDemoCompanyShowsAFilledVoucherMaster)
{
    TestEnv env;
    env.loadDemo();
    TestSession session;
    vch_RegisterScreens();
    TfrmPOS930 f;
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    f.show();
    QStringList rows;
    for (int r = 0; r < f.grdVouchers->RecordCount(); ++r)
        rows << f.grdVouchers->SourceText(r, "VoucherNo") + ":" + f.grdVouchers->SourceText(r, "StatusLabel");
    // The empties vouchers RV0001/RV0002 belong to the returns till's demo day.
    EXPECT_EQ(rows, (QStringList{"RV0002:UnPaid", "RV0001:UnPaid", "8100005:STOPPED", "8100004:UnPaid", "8100003:H", "8100002:Paid", "8100001:UnPaid",
                                 "8200001:UnPaid", "8200002:R"}));
    keepShot(&f, "POS930-demo");

    int coinRow = -1;
    for (int r = 0; r < f.grdVouchers->RecordCount(); ++r)
        if (f.grdVouchers->SourceText(r, "VoucherNo") == "8100002")
            coinRow = r;
    ASSERT_GE(coinRow, 0);
    TfrmPOS930A d(4, f.grdVouchers->SourceText(coinRow, "RecID").toInt());
    d.show();
    EXPECT_EQ(d.edVoucherNo->text(), "8100002");
    EXPECT_EQ(d.cmbVoucherType->currentText(), "R - Return Voucher");
    EXPECT_EQ(d.edPaidDocNo->text(), "3000104");
    keepShot(&d, "POS930A-demo");
}
