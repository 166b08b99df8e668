// The WhatsApp message screen offscreen against the fake gateway: the
// contact list, the balance label, the checks before a send, the order of
// the sends, refused numbers, and the notice screen.
#include "IniFile.h"
#include "SysStatusBar.h"
#include "SysVchScreens.h"
#include "SysWhatsAppMessage.h"
#include "TestEnv.h"
#include "TestSession.h"
#include "WhatsAppTestSupport.h"
#include "forms/QOR930.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace qor;
using namespace watest;

namespace {

void keepShot(QWidget* w, const QString& name)
{
    // Set CORVANE_SCREENSHOTS to keep the picture.
    if (const QString dir = qEnvironmentVariable("CORVANE_SCREENSHOTS"); !dir.isEmpty())
        w->grab().save(QDir(dir).filePath(name + ".png"));
}

class WhatsAppScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.writeSettings();
        xParameters.clear();
        // Must be in place before a screen is shown, because showing it already asks for the
        // balance.
        setGatewaySettings(gateway.url());
        env.company->exec("ALTER TABLE DEBContacts ALTER COLUMN Name SET DEFAULT ''");
        // Two contacts of D100 marked for WhatsApp, one not marked, one
        // without a number, and a marked contact of another debtor.
        env.company->exec(
            "INSERT INTO DEBContacts (CO, Branch, Account, Name, Surname, CellPhone, WhatsAppTxans) VALUES "
            "('01', '01', 'D100', 'Zanele', 'Khumalo', '0829990001', 'Y'), "
            "('01', '01', 'D100', 'Andile', 'Mokoena', '0829990002', 'Y'), "
            "('01', '01', 'D100', 'Bongani', 'Dlamini', '0829990003', 'N'), "
            "('01', '01', 'D100', 'Carla', 'Smit', '', 'Y'), "
            "('01', '01', 'D200', 'Other', 'Debtor', '0829990009', 'Y')");
    }
    void TearDown() override { xParameters.clear(); }
    QString status1() const { return xStatusText[1]; }
    // Reads the column from top to bottom, so the result also carries the order of the grid.
    QStringList column(const TfrmQOR930& f, int c) const
    {
        QStringList out;
        for (int r = 0; r < f.grdContacts->rowCount(); ++r)
            out << f.grdContacts->item(r, c)->text();
        return out;
    }
    // The gateway logs sends and balance requests together; the path tells them apart.
    int balanceRequests() const
    {
        int n = 0;
        for (const auto& s : gateway.seen())
            n += s.request.path.endsWith("/GET_CMS/");
        return n;
    }

    TestEnv env;
    TestSession session{TestSessionValues{}};
    smstest::TrustTestAuthority trust;
    FakeWhatsAppGateway gateway;
};

TEST_F(WhatsAppScreen, WithoutAccountTheContactsHideAndTheScreenIs300High)
{
    TfrmQOR930 f;
    // Set before show, which copies it into the edit. The screen opens without complaint about the
    // file; its absence is reported when Send is pressed.
    f.xAttachment = "/tmp/report.pdf";
    f.show();
    EXPECT_FALSE(f.grdContacts->isVisible());
    EXPECT_EQ(f.height(), 300);
    EXPECT_EQ(f.edAttachment->text(), "/tmp/report.pdf");
    EXPECT_TRUE(f.lblBalance->isVisible());
    EXPECT_EQ(f.lblBalance->text(), "Balance : 1234.57");
    keepShot(&f, "QOR930-no-account");
}

TEST_F(WhatsAppScreen, TheDebtorsWhatsAppContactsAreListedByName)
{
    TfrmQOR930 f;
    f.xAccount = "D100";
    f.show();
    EXPECT_TRUE(f.grdContacts->isVisible());
    // Zanele was inserted first, so this order comes from sorting. The three other rows drop out
    // on the N mark, the empty number and the other debtor.
    EXPECT_EQ(column(f, TfrmQOR930::colName), (QStringList{"Andile Mokoena", "Zanele Khumalo"}));
    EXPECT_EQ(column(f, TfrmQOR930::colCellphone), (QStringList{"0829990002", "0829990001"}));
    for (int r = 0; r < f.grdContacts->rowCount(); ++r)
        EXPECT_EQ(f.grdContacts->item(r, TfrmQOR930::colTick)->checkState(), Qt::Unchecked);
    keepShot(&f, "QOR930");
}

TEST_F(WhatsAppScreen, TheBalanceShowsOnlyForTheSuitesOwnCompany)
{
    // CO in the answer decides: QOR shows the label, ACME leaves it hidden and without a figure.
    // Numbers appear unpadded, 250.5 and 1000 rather than 250.50 and 1000.00.
    const struct {
        QByteArray body;
        bool shown;
        const char* text;
    } cases[] = {
        {R"({"CODE":"0","CO":"QOR","BALANCE":"250.5"})", true, "Balance : 250.5"},
        {R"({"CODE":"0","CO":"QOR","BALANCE":"1000"})", true, "Balance : 1000"},
        {R"({"CODE":"0","CO":"ACME","BALANCE":"250.5"})", false, "Balance : "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        gateway.setBalance(200, "application/json", c.body);
        // A new screen per round, since the balance is requested on show.
        TfrmQOR930 f;
        f.show();
        EXPECT_EQ(f.lblBalance->isVisible(), c.shown);
        EXPECT_EQ(f.lblBalance->text(), c.text);
    }
}

TEST_F(WhatsAppScreen, TwoTickedContactsAndTwoTypedNumbersSendFourContactsFirst)
{
    TfrmQOR930 f;
    f.xAccount = "D100";
    f.show();
    for (int r = 0; r < 2; ++r)
        f.grdContacts->item(r, TfrmQOR930::colTick)->setCheckState(Qt::Checked);
    f.edCellNo->setText("0831110001; 0831110002");
    f.memTitle->setPlainText("Statement for March");
    f.btnSend->click();
    // Ticked contacts go first in grid order, then the typed numbers in typed order, split at the
    // semicolon with the space after it trimmed.
    EXPECT_EQ(gateway.sentTo(), (QStringList{"0829990002", "0829990001", "0831110001", "0831110002"}));
    // The status holds one message, so after several sends the last number is the one left.
    EXPECT_EQ(status1(), "Message Sent to 0831110002");
    EXPECT_TRUE(f.TimerClose->isActive());
    EXPECT_EQ(f.TimerClose->interval(), 2000);
    // The log also holds the balance request made on show, which carries no message, so it is
    // passed over.
    for (const auto& s : gateway.seen())
        if (s.request.path.endsWith("/Chat_PUT/"))
            EXPECT_EQ(s.request.queryItem("message"), "Statement for March");
}

TEST_F(WhatsAppScreen, ATypedNumberIsSentOncePerPress)
{
    TfrmQOR930 f;
    f.show();
    f.edCellNo->setText("0821234567");
    f.memTitle->setPlainText("Hi");
    f.btnSend->click();
    EXPECT_EQ(gateway.sentTo(), QStringList{"0821234567"});
    // Number and text are still in their fields after a send, so a second press before the screen
    // closes sends them once more; sentTo collects both presses.
    f.btnSend->click();
    EXPECT_EQ(gateway.sentTo(), (QStringList{"0821234567", "0821234567"}));
}

TEST_F(WhatsAppScreen, ARefusedNumberIsNamedAndTheScreenStaysOpen)
{
    gateway.refuse("0820000000");
    TfrmQOR930 f;
    f.show();
    // The refused number sits in the middle: the third must still be sent, and the status must go
    // on naming the refused one rather than the last success.
    f.edCellNo->setText("0821234567;0820000000;0831234567");
    f.memTitle->setPlainText("Hi");
    f.btnSend->click();
    EXPECT_EQ(gateway.sentTo(), (QStringList{"0821234567", "0831234567"}));
    EXPECT_EQ(status1(), "Message NOT Sent to 0820000000");
    // One refusal is enough to keep the closing timer from starting, even though the other two
    // numbers were sent.
    EXPECT_FALSE(f.TimerClose->isActive());
    EXPECT_TRUE(f.isVisible());
}

TEST_F(WhatsAppScreen, NothingIsSentUntilTheChecksPass)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("a.pdf");
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF");
    file.close();
    // A row breaks one condition and meets the other two, so the status names the one that stopped
    // the send. Spaces count as empty.
    const struct {
        const char* number;
        const char* message;
        QString attachment;
        const char* status;
    } cases[] = {
        {"  ", "Hi", QString(), "Enter the WhatsApp Number"},
        {"0821234567", "  ", QString(), "Enter Message Text"},
        {"0821234567", "Hi", dir.filePath("missing.pdf"), "File Attachment was NOT FOUND"},
    };
    TfrmQOR930 f;
    f.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        f.edCellNo->setText(c.number);
        f.memTitle->setPlainText(c.message);
        f.edAttachment->setText(c.attachment);
        f.btnSend->click();
        EXPECT_EQ(status1(), c.status);
    }
    EXPECT_TRUE(gateway.sentTo().isEmpty());
    // Number and text are still those of the last row, so correcting the attachment alone lets the
    // send through.
    f.edAttachment->setText(pdf);
    f.btnSend->click();
    EXPECT_EQ(gateway.sentTo(), QStringList{"0821234567"});
    EXPECT_EQ(gateway.seen().last().parts.size(), 1);
}

TEST_F(WhatsAppScreen, MissingSettingsAreReportedAtTheFirstSend)
{
    // Blanked before show: the screen then opens without a balance request or an error, and the
    // complaint waits for the first press.
    smstest::setParam("SYS", 190, "");
    TfrmQOR930 f;
    f.show();
    EXPECT_EQ(env.dialogs.count("ERROR"), 0);
    EXPECT_EQ(balanceRequests(), 0);
    f.edCellNo->setText("0821234567");
    f.memTitle->setPlainText("Hi");
    f.btnSend->click();
    // An ASSERT, since the lines below read the last dialog and need one to exist.
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "999-99");
    // The text that swam_LoadSettings leaves in wamSettingsError for this setting, with a return
    // in front.
    EXPECT_EQ(env.dialogs.last().field("xMessage"), "\rqorChat Version is Blank \r\nSystem Parameter [190]");
    EXPECT_EQ(env.dialogs.last().field("xRoutine"), "Validation");
    EXPECT_TRUE(gateway.sentTo().isEmpty());
}

TEST_F(WhatsAppScreen, AFailedBalanceIsReportedAndCloses)
{
    gateway.setBalance(503, "text/plain", "down");
    TfrmQOR930 f;
    f.show();
    // Runs the events queued during show, so that the screen has closed before its visibility is
    // checked.
    QApplication::processEvents();
    ASSERT_EQ(env.dialogs.count("ERROR"), 1);
    EXPECT_EQ(env.dialogs.last().field("xErrorNo"), "999-99");
    EXPECT_TRUE(env.dialogs.last().field("xMessage").startsWith("\rWhatsAPP Message Sending API Error\r"));
    EXPECT_FALSE(env.dialogs.last().field("xMessage").contains(FakeWhatsAppGateway::token()));
    EXPECT_EQ(env.dialogs.last().field("xRoutine"), "WhatsAPP Settings : Formshow");
    EXPECT_FALSE(f.isVisible());
}

TEST_F(WhatsAppScreen, TheNoticeClosesWithItsButton)
{
    // A separate form that is shown as constructed, with no account, number or attachment set on
    // it.
    TfrmQOR930A n;
    n.show();
    EXPECT_TRUE(n.isVisible());
    keepShot(&n, "QOR930A");
    n.btnClose->click();
    EXPECT_FALSE(n.isVisible());
}

} // namespace
