// The WhatsApp gateway client against a fake gateway over TLS: the order
// of the settings checks, the exact query, the multipart bodies (one "pdf"
// part, or none), the bearer token, the balance answers, and no token or
// account in any error text.
#include "IniFile.h"
#include "SysWhatsAppMessage.h"
#include "TestEnv.h"
#include "WhatsAppTestSupport.h"

#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qor;
using namespace watest;

namespace {

class WhatsAppTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        env.writeSettings();
        xParameters.clear();
        setGatewaySettings(gateway.url());
        // These globals outlive a test, so leftovers from the one before are wiped here.
        wamPhone.clear();
        wamMessage.clear();
        wamAttachment.clear();
        xErrMessage.clear();
    }
    void TearDown() override { xParameters.clear(); }
    void expectNoSecret(const QString& text)
    {
        EXPECT_FALSE(text.contains(FakeWhatsAppGateway::token())) << text.toStdString();
        EXPECT_FALSE(text.contains("ACC-778")) << text.toStdString();
    }

    // Members are built from the top and destroyed from the bottom, so the gateway goes before the
    // trust and the environment.
    TestEnv env{TestEnv::Options{false, false, false}};
    smstest::TrustTestAuthority trust;
    FakeWhatsAppGateway gateway;
};

TEST_F(WhatsAppTest, SettingsAreCheckedInOrder)
{
    // Row by row one setting fewer is blank, and the message must name the first blank one in the
    // order 186, 189, 188, 190, 187, which is not number order. With 188, 190 and 187 blank, 188
    // is reported.
    const struct {
        QList<int> blank;
        const char* message;
    } cases[] = {
        {{186, 189, 188, 190, 187}, "URL is Blank \r\nSystem Parameter [186]"},
        {{189, 188, 190, 187}, "Token is Blank \r\nSystem Parameter [189]"},
        {{188, 190, 187}, "qorChat USER is Blank \r\nSystem Parameter [188]"},
        {{190, 187}, "qorChat Version is Blank \r\nSystem Parameter [190]"},
        {{187}, "qorChat Company Code is Blank \r\nSystem Parameter [187]"},
        {{}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Restores the settings that the round before blanked.
        setGatewaySettings(gateway.url());
        // Spaces instead of an empty string, to show that whitespace counts as missing.
        for (int no : c.blank)
            smstest::setParam("SYS", no, "   ");
        EXPECT_EQ(swam_LoadSettings(), c.blank.isEmpty());
        // In the last row this also shows that the error of the failed round before it is cleared.
        EXPECT_EQ(wamSettingsError, c.message);
    }
    EXPECT_EQ(wamAction, "SEND_PREPAID_PDF");
    EXPECT_EQ(wamAccount, "ACC-778");
    EXPECT_TRUE(gateway.seen().isEmpty());
}

TEST_F(WhatsAppTest, AMessageArrivesWithItsExactQueryAndThePdf)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("Invoice 42.pdf");
    // Holds bytes that could upset a multipart body: a zero byte, a byte above 0x7F, a line that
    // starts like a boundary and a closing line break. In the next line sizeof less one drops the
    // literal's terminator but keeps the embedded zero.
    static const char kContent[] = "%PDF-1.4\n\x00\x01\xff binary\r\n--not-a-boundary\r\n";
    const QByteArray content(kContent, sizeof kContent - 1);
    {
        // The end of this scope closes the file, which flushes it to disk before the send reads
        // it.
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    ASSERT_TRUE(swam_LoadSettings());
    // The outer spaces, here and in the message, must be gone in the query checked below.
    wamPhone = " 0821234567 ";
    wamMessage = "Your invoice & statement #42 ";
    wamAttachment = pdf;
    ASSERT_TRUE(swam_SendMessage()) << xErrMessage.toStdString();
    EXPECT_EQ(xErrMessage, "");
    EXPECT_EQ(wamReply, R"({"CODE":"0","MESSAGE":"Queued"})");

    ASSERT_EQ(gateway.seen().size(), 1);
    const auto s = gateway.seen().at(0);
    EXPECT_EQ(s.request.method, "POST");
    // An unescaped & would start a new parameter and an unescaped # would end the query, so they
    // travel as %26 and %23. messenger goes out with an empty value, deviceid and version as bare
    // names.
    EXPECT_EQ(s.request.target, "/API/v2/Chat_PUT/?action=SEND_PREPAID_PDF&co=CORV01&usercode=USER7&messenger="
                                "&account=ACC-778&phone=0821234567&message=Your%20invoice%20%26%20statement%20%2342"
                                "&deviceid&version");
    EXPECT_EQ(s.request.queryItem("message"), "Your invoice & statement #42");
    EXPECT_EQ(s.request.headers.value("authorization"), "Bearer " + FakeWhatsAppGateway::token().toLatin1());
    EXPECT_EQ(s.request.headers.value("accept"), "/");
    EXPECT_EQ(s.request.headers.value("user-agent"), "Mozilla/5.0 (compatible; MyApp/1.0");
    EXPECT_EQ(s.request.headers.value("connection"), "keep-alive");
    ASSERT_TRUE(s.formOk) << s.formWhy.toStdString();
    ASSERT_EQ(s.parts.size(), 1);
    EXPECT_EQ(s.parts[0].name, "pdf");
    EXPECT_EQ(s.parts[0].fileName, "Invoice 42.pdf");
    EXPECT_EQ(s.parts[0].contentType, "application/pdf");
    EXPECT_EQ(s.parts[0].data, content);
}

TEST_F(WhatsAppTest, WithoutAttachmentTheFormHasNoPart)
{
    ASSERT_TRUE(swam_LoadSettings());
    // A bare + can be read as a space in a query, hence the %2B expected below.
    wamPhone = "+27821234567";
    wamMessage = "Héllo";
    ASSERT_TRUE(swam_SendMessage());
    const auto s = gateway.seen().at(0);
    ASSERT_TRUE(s.formOk) << s.formWhy.toStdString();
    EXPECT_TRUE(s.parts.isEmpty());
    // Only the closing boundary.
    const QByteArray type = s.request.headers.value("content-type");
    // 9 is the length of "boundary=", and the rest of the header is taken as the boundary. The
    // check therefore needs the boundary to be unquoted and the last parameter.
    EXPECT_EQ(s.request.body, "--" + type.mid(type.indexOf("boundary=") + 9) + "--\r\n");
    // Values are percent-encoded as UTF-8.
    EXPECT_TRUE(s.request.query.contains("&phone=%2B27821234567&message=H%C3%A9llo&"));
    EXPECT_EQ(gateway.sentTo(), QStringList{"+27821234567"});
}

TEST_F(WhatsAppTest, ARefusedOrFailedSendIsFalse)
{
    ASSERT_TRUE(swam_LoadSettings());
    gateway.refuse("0820000000");
    wamPhone = "0820000000";
    wamMessage = "Hi";
    EXPECT_FALSE(swam_SendMessage());
    EXPECT_EQ(xErrMessage, "WhatsApp Message Sending FAILED\r\rNumber not on WhatsApp");

    // A wrong token: the gateway's error status ends the request; its text
    // is the reply, and the message read from it is empty.
    smstest::setParam("SYS", 189, "some-other-token");
    ASSERT_TRUE(swam_LoadSettings());
    EXPECT_FALSE(swam_SendMessage());
    EXPECT_EQ(xErrMessage, "WhatsApp Message Sending FAILED\r\r");
    EXPECT_TRUE(wamReply.contains("401")) << wamReply.toStdString();
    EXPECT_FALSE(wamReply.contains("some-other-token"));

    // A missing attachment is not sent at all.
    smstest::setParam("SYS", 189, FakeWhatsAppGateway::token());
    ASSERT_TRUE(swam_LoadSettings());
    // The phone is still the refused number, so a false answer alone would prove little; the
    // unchanged request count shows that the send stopped at the attachment.
    const int before = int(gateway.seen().size());
    wamAttachment = "/nonexistent/file.pdf";
    EXPECT_FALSE(swam_SendMessage());
    EXPECT_EQ(gateway.seen().size(), before);
}

TEST_F(WhatsAppTest, BalanceAnswers)
{
    // Balances are rounded to two decimals, 1234.567 to 1234.57 and 12.375 to 12.38; a missing or
    // unreadable one is 0 and still a success. Fields absent from the answer come back as empty
    // strings. In the refusal, the account inside the gateway's own text is masked.
    const struct {
        const char* name;
        int status;
        QByteArray type, body;
        bool ok;
        double balance;
        QStringList returned;   // CO, ACCOUNT, STATUS
        QString error;       // the start of xErrMessage
    } cases[] = {
        {"a balance", 200, "application/json",
         R"({"CODE":"0","CO":"QOR","ACCOUNT":"ACC-778","STATUS":"A","BALANCE":"1234.567"})", true, 1234.57,
         {"QOR", "ACC-778", "A"}, ""},
        {"a number", 200, "application/json", R"({"CODE":"0","CO":"XYZ","BALANCE":12.375})", true, 12.38,
         {"XYZ", "", ""}, ""},
        {"no balance member", 200, "application/json", R"({"CODE":"0","CO":"QOR"})", true, 0, {"QOR", "", ""}, ""},
        {"a balance that is no number", 200, "application/json", R"({"CODE":"0","BALANCE":"n/a"})", true, 0,
         {"", "", ""}, ""},
        {"an HTML page", 200, "text/html", "<html><body>Welcome</body></html>", false, 0, {},
         "WhatsApp Message Sending FAILED\r\r"},
        {"a refusal", 200, "application/json", R"({"CODE":"3","MESSAGE":"Account ACC-778 suspended"})", false, 0,
         {}, "WhatsApp Message Sending FAILED\r\rAccount ***** suspended"},
        {"an error status", 500, "text/plain", "boom", false, 0, {}, "WhatsAPP Message Sending API Error\r"},
    };
    ASSERT_TRUE(swam_LoadSettings());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        gateway.setBalance(c.status, c.type, c.body);
        // Stale values, so that a success which does not write its 0 or empty string is noticed.
        // After a failure they are not checked.
        xRetDbl[1] = 99;
        xRetStr[1] = "stale";
        xErrMessage.clear();
        EXPECT_EQ(swam_GetPrepaidBalance(), c.ok);
        if (c.ok) {
            EXPECT_DOUBLE_EQ(xRetDbl[1], c.balance);
            EXPECT_EQ((QStringList{xRetStr[1], xRetStr[2], xRetStr[3]}), c.returned);
        } else {
            EXPECT_TRUE(xErrMessage.startsWith(c.error)) << xErrMessage.toStdString();
            // An expected text that ends in two returns has no gateway message after it, so it
            // must match in full; for the others the start is enough.
            if (QString(c.error).endsWith("\r\r")) {
                EXPECT_EQ(xErrMessage, c.error);
            }
        }
        expectNoSecret(xErrMessage);
    }
    const auto s = gateway.seen().last();
    EXPECT_EQ(s.request.target, "/API/v2/GET_CMS/?action=PREPAID_ACCOUNT&co=CORV01&usercode=USER7&currency=ZAR"
                                "&account=ACC-778&deviceid&version");
    ASSERT_TRUE(s.formOk) << s.formWhy.toStdString();
    EXPECT_TRUE(s.parts.isEmpty());
}

TEST_F(WhatsAppTest, TheGatewaysCertificateIsChecked)
{
    FakeWhatsAppGateway impostor(true);
    setGatewaySettings(impostor.url());
    ASSERT_TRUE(swam_LoadSettings());
    EXPECT_FALSE(swam_GetPrepaidBalance());
    EXPECT_TRUE(xErrMessage.startsWith("WhatsAPP Message Sending API Error\r"));
    expectNoSecret(xErrMessage);
    // The connection fails before a request is made, so the bearer token does not reach this
    // server either.
    EXPECT_TRUE(impostor.seen().isEmpty());

    // And an unreachable gateway.
    QTcpServer closed;
    // Port 0 lets the system pick a free port; closing the server again leaves a port on which it
    // no longer listens.
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    setGatewaySettings(QStringLiteral("https://127.0.0.1:%1/").arg(port));
    ASSERT_TRUE(swam_LoadSettings());
    wamPhone = "0821234567";
    wamMessage = "Hi";
    EXPECT_FALSE(swam_SendMessage());
    // A send that gets no answer still leaves a text in wamReply, so that text too is checked for
    // the token and the account.
    EXPECT_FALSE(wamReply.isEmpty());
    expectNoSecret(wamReply);
}

} // namespace
