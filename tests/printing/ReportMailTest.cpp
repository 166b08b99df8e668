// The report mail screen against a fake SMTP server on 127.0.0.1 that uses
// the test authority's certificates: STARTTLS on any port but 465, TLS from
// the first byte on 465 (the fake listens where it can, so the port rule is
// checked through the URL scheme the client must use to reach each fake).
#include "DialogAnswerer.h"
#include "FakeSmsGateways.h"
#include "FakeSmtpServer.h"
#include "REP000A.h"
#include "SysFuncGlobal.h"
#include "SysReport.h"
#include "SysSession.h"
#include "TestParams.h"

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace qor;
using fakegw::FakeSmtpServer;

namespace {

// Sends mail through the report mail form to a fake SMTP server and checks the default sender, the
// message as it arrived and the refusals. The form reads process-wide settings, so the fixture
// swaps them for test values before each test and puts them back afterwards. A test sets the
// parameters before it creates the form, because the form takes its defaults from them on
// construction. It then fills the fields, calls SendMail and looks at the server's mails, the
// status text and the dialogs caught meanwhile.
class ReportMail : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedParams = xParameters;
        // All five values are of one type, so the order here must match the std::tie in TearDown;
        // a swapped pair would still compile and restore the wrong settings.
        saved = std::make_tuple(xCOName, xCOEMail, xUserEMail, xReportMailTo, rep_MailCAFile);
        xCOName = "Corvane Stores";
        xCOEMail = "office@corvane.test";
        xUserEMail.clear();
        xReportMailTo.clear();
        // Makes the client accept the fake server's certificate, which the test authority signed.
        rep_MailCAFile = fakegw::testCertificates().caFile;
        pdf = dir.path() + "/Statement.PDF";
        QFile f(pdf);
        // A fatal failure here skips the test body, but TearDown still runs and restores the
        // settings saved above.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(pdfBytes);
    }
    void TearDown() override
    {
        xParameters = savedParams;
        std::tie(xCOName, xCOEMail, xUserEMail, xReportMailTo, rep_MailCAFile) = saved;
    }
    // Empties the whole list first, so nothing set by an earlier call in the same test remains. As
    // the delivery test shows, 58 and 59 reach the server as the login and 60 offers a sender
    // address. The colon in the password checks that it arrives whole.
    void setParams(const QString& host, const QString& port, const QString& from60 = {})
    {
        xParameters.clear();
        const QList<QPair<int, QString>> values{{56, host}, {57, port}, {58, "mailer"}, {59, "pa:ss"}, {60, from60}};
        for (const auto& v : values)
            tst_SetParam("CO", v.first, v.second);
    }
    // The fake's port, reached through the scheme the client picks for the
    // configured port: implicit TLS only for 465.
    void fill(TfrmREP000A& f)
    {
        // Mixes both separators, with and without a space after them, and must come out as three
        // addresses; the copy makes four recipients.
        f.edToAddress->setText("a@x.test; b@x.test,c@x.test");
        f.edToCCAddress->setText("boss@x.test");
        f.edSubject->setText("Statement");
        // In SMTP a line with a single dot ends the message, so the client has to escape this one
        // for the rest to get through.
        f.memMailBody->setPlainText("Please find your statement attached.\n.\nRegards");
        f.edAttachment->setText(pdf);
    }

    // Collects the dialogs raised during a test, so that a test can read their fields or require
    // that none appeared.
    TDialogAnswerer dialogs;
    QTemporaryDir dir;
    QString pdf;
    // Control bytes and 3016 bytes in length: as base64 that is 4024 characters, which must be
    // folded over many mail lines.
    const QByteArray pdfBytes = QByteArray("%PDF-1.4\n") + QByteArray(3000, '\x01') + "\n%%EOF\n";
    QList<TParameter> savedParams;
    std::tuple<QString, QString, QString, QString, QString> saved;
};

TEST_F(ReportMail, SenderAddressComesFromParameterUserOrCompany)
{
    // The user's own address wins over parameter 60, and that one wins over the company address,
    // which is used when both are blank.
    const struct { const char* p60; const char* user; const char* expected; } cases[] = {
        {"", "", "office@corvane.test"},
        {"accounts@corvane.test", "", "accounts@corvane.test"},
        {"accounts@corvane.test", "me@corvane.test", "me@corvane.test"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        setParams("127.0.0.1", "25", c.p60);
        // Set before the form is created below, since its constructor copies the addresses into
        // the fields.
        xUserEMail = c.user;
        xReportMailTo = "to@x.test";
        TfrmREP000A f;
        EXPECT_EQ(f.edFromAddress->text(), c.expected);
        EXPECT_EQ(f.edSender->text(), "Corvane Stores");
        EXPECT_EQ(f.edToAddress->text(), "to@x.test");
    }
}

TEST_F(ReportMail, StartTlsDeliversMailAndPdfToEveryRecipient)
{
    FakeSmtpServer server(FakeSmtpServer::Mode::StartTls);
    // The port the server got is not the implicit TLS port, so the client starts in plain text and
    // upgrades with STARTTLS.
    setParams("localhost", QString::number(server.port()));
    TfrmREP000A f;
    fill(f);
    ASSERT_TRUE(f.SendMail()) << dialogs.shown.size();
    EXPECT_EQ(f.statusText(), "EMail Sent");
    const auto mails = server.mails();
    ASSERT_EQ(mails.size(), 1);
    const fakegw::SmtpMail& m = mails[0];
    EXPECT_TRUE(m.tls);
    EXPECT_EQ(m.authUser, "mailer");
    EXPECT_EQ(m.authPassword, "pa:ss");
    EXPECT_EQ(m.from, "<office@corvane.test>");
    // These are the envelope recipients: the To addresses in the order typed, then the copy.
    EXPECT_EQ(m.recipients, (QStringList{"<a@x.test>", "<b@x.test>", "<c@x.test>", "<boss@x.test>"}));
    EXPECT_TRUE(m.data.contains("Subject: Statement"));
    EXPECT_TRUE(m.data.contains("Cc: boss@x.test"));
    EXPECT_TRUE(m.data.contains("From: \"Corvane Stores\" <office@corvane.test>"));
    EXPECT_TRUE(m.data.contains("Content-Transfer-Encoding: base64"));
    EXPECT_TRUE(m.data.contains("filename=\"Statement.PDF\""));
    // The attachment decodes to the file, byte for byte.
    const qsizetype start = m.data.indexOf("\r\n\r\n", m.data.indexOf("filename=\"Statement.PDF\"")) + 4;
    // The base64 alphabet has no hyphen, so the first line starting with two of them is the
    // boundary that closes the part.
    const qsizetype end = m.data.indexOf("\r\n--", start);
    QByteArray b64 = m.data.mid(start, end - start);
    b64.replace("\r\n", "");
    EXPECT_EQ(QByteArray::fromBase64(b64), pdfBytes);
    EXPECT_TRUE(dialogs.shown.isEmpty());
}

TEST_F(ReportMail, ImplicitTlsOnlyOnItsPort)
{
    // Checked before the implicit port is changed below, while 465 still selects smtps.
    const struct { int port; const char* url; } urls[] = {
        {465, "smtps://mail.test:465"}, {587, "smtp://mail.test:587"}, {25, "smtp://mail.test:25"},
    };
    for (const auto& u : urls) {
        SCOPED_TRACE(u.port);
        EXPECT_EQ(rep_MailUrl("mail.test", u.port), u.url);
    }

    FakeSmtpServer server(FakeSmtpServer::Mode::ImplicitTls);
    const int savedPort = rep_MailImplicitTlsPort;
    // Moves the implicit TLS rule to the port the fake happened to get, so the client speaks TLS
    // from the first byte.
    rep_MailImplicitTlsPort = server.port();
    setParams("127.0.0.1", QString::number(server.port()));
    TfrmREP000A f;
    fill(f);
    EXPECT_TRUE(f.SendMail()) << (dialogs.shown.isEmpty() ? "" : dialogs.last().field("xMessage").toStdString());
    ASSERT_EQ(server.mails().size(), 1);
    EXPECT_TRUE(server.mails()[0].tls);
    EXPECT_EQ(server.mails()[0].recipients.size(), 4);

    // The same fake on a port that is not the implicit one: the client's
    // plain greeting wait meets TLS and the send fails.
    rep_MailImplicitTlsPort = savedPort;
    TfrmREP000A g;
    fill(g);
    EXPECT_FALSE(g.SendMail());
    EXPECT_EQ(dialogs.last().field("xErrorNo"), "000A-01");
    // Still the one mail from the first form; the failed attempt delivered nothing.
    EXPECT_EQ(server.mails().size(), 1);
}

TEST_F(ReportMail, FailuresKeepWhatWasTyped)
{
    // A certificate for another host name: refused, the host named.
    {
        FakeSmtpServer wrong(FakeSmtpServer::Mode::StartTls, true);
        setParams("127.0.0.1", QString::number(wrong.port()));
        TfrmREP000A f;
        fill(f);
        EXPECT_FALSE(f.SendMail());
        ASSERT_EQ(dialogs.count("ERROR"), 1);
        EXPECT_EQ(dialogs.last().field("xErrorNo"), "000A-01");
        EXPECT_TRUE(dialogs.last().field("xMessage").contains("Failed to Connect to to the Mail Server\r\nHost : 127.0.0.1"));
        // The log text names the parameters to look at by number and shows none of their values.
        EXPECT_EQ(dialogs.last().field("xLogMsg"), "Company Parameters: [56]/[57]/[58]/[59]");
        EXPECT_FALSE(dialogs.last().field("xMessage").contains("pa:ss"));
        EXPECT_NE(f.statusText(), "EMail Sent");
        // The form keeps its fields after a failure, so the user can try again without retyping.
        EXPECT_EQ(f.edSubject->text(), "Statement");
        EXPECT_TRUE(wrong.mails().isEmpty());
    }
    // Checks before any connection: each leaves a message and sends nothing.
    const struct { const char* port; const char* from; const char* to; const char* subject; const char* status; }
    // Each row spoils one input. " ; " holds a separator but no address, and a subject of two
    // spaces counts as blank. The last sender is neither the company's address nor the user's,
    // which is empty here.
    cases[] = {
        {"25", "", "a@x.test", "S", "From EMail Address Cannot be Blank"},
        {"25", "office@corvane.test", " ; ", "S", "The TO EMail Address Cannot be Blank"},
        {"25", "office@corvane.test", "a@x.test", "  ", "Enter the Mail Subject"},
        {"2x5", "office@corvane.test", "a@x.test", "S", "Mail server port is invalid"},
        {"25", "ceo@elsewhere.test", "a@x.test", "S", "The From EMail Address must be the company's or your own"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // The list still holds the dialog of the failure above; once cleared, the check at the end
        // speaks for this row alone.
        dialogs.shown.clear();
        setParams("127.0.0.1", c.port);
        TfrmREP000A f;
        // Overwrites the sender the constructor filled in, otherwise the blank one could not be
        // tested.
        f.edFromAddress->setText(c.from);
        f.edToAddress->setText(c.to);
        f.edSubject->setText(c.subject);
        EXPECT_FALSE(f.SendMail());
        EXPECT_EQ(f.statusText(), c.status);
        EXPECT_TRUE(dialogs.shown.isEmpty());
    }
}

} // namespace
