// The demo company sells vouchers on account: its open SMS batch is ready to
// authorise and a bulk generation goes through against a debtor's
// open-to-buy of the day. Pictures of both screens are kept beside the test
// program (or in $CORVANE_SHOT_DIR).
#include "SysFuncGlobal.h"
#include "SysLoadParams.h"
#include "SysSession.h"
#include "SysVchScreens.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "forms/POS930B.h"
#include "forms/POS965.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qor;

namespace {

void keepShot(QWidget* w, const QString& name)
{
    const QString dir = qEnvironmentVariable("CORVANE_SHOT_DIR");
    w->grab().save((dir.isEmpty() ? QCoreApplication::applicationDirPath() : dir) + "/" + name + ".png");
}

} // namespace

TEST(VoucherSaleDemo, TheDemoBatchIsReadyAndABulkGenerationGoesThrough)
{
    TestEnv env;
    env.loadDemo();
    TestSession session;
    ASSERT_TRUE(par_LoadParameters(xCO, xBranch));
    qor::xDefTillNo = "T01";
    qor::xCCYSymbol = "R";
    qor::xAP = env.company->count("SELECT to_char(current_date, 'YYYYMM')::integer");
    vch_RegisterScreens();

    TfrmPOS965 a(1);
    a.show();
    ASSERT_FALSE(a.ClosingAtOnce) << xStatusText[1].toStdString();
    EXPECT_EQ(a.edAccount->text(), "ANV001");
    EXPECT_EQ(a.cmbVoucherType->currentText(), "G - Gift Voucher");
    EXPECT_EQ(a.grdLines->rowCount(), 3);
    EXPECT_TRUE(a.btnAuthorise->isEnabled());
    keepShot(&a, "POS965-demo");

    TfrmPOS930B b;
    b.show();
    EXPECT_FALSE(b.lblMaximum->isHidden());   // POS parameter 18
    b.cmbVoucherType->setCurrentIndex(b.cmbVoucherType->findText("G - ", Qt::MatchStartsWith));
    b.edDescription->setText("Site team vouchers");
    b.edCount->setText("3");
    emit b.edCount->editingFinished();
    b.edValue->setText("400");
    emit b.edValue->editingFinished();
    b.edAccount->setText("BOL001");
    emit b.edAccount->editingFinished();
    EXPECT_EQ(b.edOpenToBuy->text(), "1500.00");   // the pre-authorisation of the day
    keepShot(&b, "POS930B-demo");
    env.dialogs.answers = {"YES"};
    b.btnGenerate->click();
    EXPECT_EQ(b.result(), QDialog::Accepted) << xStatusText[1].toStdString();
    EXPECT_EQ(env.company->count("SELECT count(*) FROM POSVouchers WHERE Account = 'BOL001' AND DocTxTp = 'POSVSA'"),
              3);
    EXPECT_EQ(env.company->scalar("SELECT Status || '|' || TotalUsed FROM DEBPreAuth WHERE Account = 'BOL001'"),
              "C|1200");
}
