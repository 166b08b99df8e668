// The SMS senders against the fake gateways, the cell-number check and the
// reply reader.
#include "SmsTestSupport.h"
#include "SysSendSMS.h"

#include <QRegularExpression>
#include <QTcpServer>
#include <QUrl>
#include <gtest/gtest.h>

using fakegw::FakeFormPostSmsGateway;
using fakegw::FakeRestSmsGateway;
using namespace qor;

namespace {

// Table-driven checks cover the cell number format and the reply reader, and then both senders run
// against local fake gateways that record what they receive. A send takes its input from shared
// variables (smsCellNo, smsSendText, smsSender) and leaves its failure text in smsSendError, while
// addresses, users and passwords come from xParameters. The fixture therefore fills and clears
// that shared state around each test. The sender tests look at both ends: what the caller gets
// back and what the gateway saw.
TEST(CellNumberCheck, AcceptedForms)
{
    // Accepted rows have ten digits starting with 0, with at most one hyphen, dot or U+25CF after
    // the third and after the sixth digit. Brackets need not pair: "082)1234567" passes. A blank
    // fails in each place tried here, and so does the 27 prefix with or without its plus sign.
    struct Case {
        QString number;
        bool valid;
    } cases[] = {
        {"0821234567", true},
        {"082-123-4567", true},
        {"082.123.4567", true},
        {QStringLiteral(u"082\u25CF123\u25CF4567"), true},
        {"(082)1234567", true},
        {"(082)-123-4567", true},
        {"082)1234567", true},
        {"(082 123 4567", false},
        {"(082) 123-4567", false},   // a blank after the bracket
        {"082 123 4567", false},
        {"+27821234567", false},
        {"27821234567", false},
        {"082123456", false},
        {"082--123-4567", false},
        {"082/123/4567", false},
        {"0821234567\n", false},     // nothing may follow the number
        {"08212345a7", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ssms_ValidCellNo(c.number), c.valid) << c.number.toStdString();
}

TEST(ReplyReader, ValuesOfAFlatReply)
{
    // A number and a string both read as "1", and booleans read as "True" and "False". A missing
    // name, a null, an array and a reply that is not JSON all give an empty value, so a caller
    // cannot tell these apart. A letter outside ASCII comes back as "?".
    struct Case {
        QString reply, key, value;
    } cases[] = {
        {R"({"status":1,"message":"Sent"})", "status", "1"},
        {R"({"status":"1"})", "status", "1"},
        {R"({"status":0})", "status", "0"},
        {R"({"ok":true})", "ok", "True"},
        {R"({"ok":false})", "ok", "False"},
        {R"({"Status":1})", "status", ""},         // names match exactly
        {R"({"message":"Sent"})", "status", ""},
        {R"({"status":null})", "status", ""},
        {"<html>Bad Gateway</html>", "status", ""},
        {R"([{"status":1}])", "status", ""},
        {QStringLiteral(u"{\"message\":\"caf\u00e9\"}"), "message", "caf?"},
        {"", "status", ""},
    };
    for (const Case& c : cases) {
        // The old content shows that the reader overwrites its output even when it finds nothing;
        // otherwise a value from an earlier reply could pass for this one.
        QString value = "stale";
        ssms_ReadJSONValue(c.reply, c.key, value);
        EXPECT_EQ(value, c.value) << c.reply.toStdString();
    }
}

const QString kFormUser = QStringLiteral("corvane01");
// The ampersand and the blank matter: unencoded, the ampersand would end the password early in the
// query string.
const QString kFormPassword = QStringLiteral("F0rm&Pass word");
const QString kRestUser = QStringLiteral("restuser");
const QString kRestPassword = QStringLiteral("R3st-Secret-77");

// Each test gets new gateways, so their request lists start empty. Members are built in the order
// declared and destroyed in reverse, so trust exists before the gateways and outlives them.
class SenderTest : public ::testing::Test {
protected:
    smstest::TrustTestAuthority trust;
    FakeFormPostSmsGateway form{kFormUser, kFormPassword};
    FakeRestSmsGateway rest{kRestUser, kRestPassword};

    void SetUp() override
    {
        // The parameter list is global and may hold entries from a test that ran earlier in the
        // same program, so it is emptied before this test's settings go in.
        xParameters.clear();
        smstest::setParam("SYS", 99, "CORVANE");
        smstest::setParam("SYS", 104, form.url());
        smstest::setParam("SYS", 105, kFormUser);
        smstest::setParam("SYS", 106, kFormPassword);
        smstest::setParam("SYS", 239, rest.baseUrl());
        smstest::setParam("SYS", 240, kRestUser);
        smstest::setParam("SYS", 241, kRestPassword);
        ssms_Clear_Send_Params();
    }
    void TearDown() override
    {
        // Leaves neither gateway settings nor send variables behind for tests outside this
        // fixture.
        xParameters.clear();
        ssms_Clear_Send_Params();
    }
};

TEST_F(SenderTest, FormPostSendsEveryValueEncodedInTheQuery)
{
    smsCellNo = "082-123-4567";
    // The ampersand, percent sign, hash, blanks and accented letter would each cut or garble the
    // query if sent raw. The text must come out of the gateway's decoding unchanged.
    smsSendText = QStringLiteral(u"Tea & cake 50% off, caf\u00e9 #1?");
    ASSERT_TRUE(ssms_SendSMS_HTTP()) << smsSendError.toStdString();
    EXPECT_EQ(smsSendError, QString());
    EXPECT_EQ(smsSender, "CORVANE");   // taken from SYS 99

    const auto r = form.requests().at(0);
    EXPECT_EQ(r.method, "POST");
    // Although the method is POST, the values travel in the URL and the body stays empty.
    EXPECT_TRUE(r.body.isEmpty());
    EXPECT_EQ(r.queryItem("action"), "message_send");
    EXPECT_EQ(r.queryItem("username"), kFormUser);
    EXPECT_EQ(r.queryItem("password"), kFormPassword);
    ASSERT_EQ(form.messages().size(), 1);
    EXPECT_EQ(form.messages()[0].to, "082-123-4567");
    EXPECT_EQ(form.messages()[0].text, smsSendText);
    EXPECT_EQ(form.messages()[0].from, "CORVANE");
    // The parameters follow the URL of SYS 104 in this order.
    EXPECT_TRUE(QString::fromLatin1(r.query).startsWith("action=message_send&username=corvane01&password="));
    // The pattern [^&]* matches to the end of each value only because an ampersand inside a value
    // is encoded, and the closing $ pins the sender as the last parameter.
    EXPECT_TRUE(QRegularExpression("&to=[^&]*&text=[^&]*&from=CORVANE$").match(QString::fromLatin1(r.query)).hasMatch())
        << r.query.toStdString();
}

TEST_F(SenderTest, FormPostSenderIdChoice)
{
    // SYS 99 serves only when smsSender is empty. Two blanks count as a chosen sender and are sent
    // as they are, whereas a SYS 99 of one blank reaches the gateway as an empty sender.
    struct Case {
        QString sender, sys99, from;
    } cases[] = {{"SHOP", "CORVANE", "SHOP"}, {"", "CORVANE", "CORVANE"}, {"  ", "", "  "}, {"", " ", ""}};
    for (const Case& c : cases) {
        ssms_Clear_Send_Params();
        smstest::setParam("SYS", 99, c.sys99);
        smsSender = c.sender;
        smsCellNo = "0821234567";
        smsSendText = "Hi";
        ASSERT_TRUE(ssms_SendSMS_HTTP()) << smsSendError.toStdString();
        // The gateway keeps the messages of the earlier rounds, so the newest one is read.
        EXPECT_EQ(form.messages().last().from, c.from);
    }
}

TEST_F(SenderTest, FormPostAnswers)
{
    // A refusal is reported as a fixed heading and three labelled values separated by carriage
    // returns. A reply that is not JSON keeps the labels with nothing after them, in line with the
    // reader's empty result for such text.
    struct Case {
        FakeFormPostSmsGateway::Answer answer;
        bool sent;
        QString error;
    } cases[] = {
        {FakeFormPostSmsGateway::Answer::Sent, true, ""},
        {FakeFormPostSmsGateway::Answer::SentAsText, true, ""},
        {FakeFormPostSmsGateway::Answer::Refused, false,
         "SMS Not Sent\r\rResponse Status = 0\rMessage = Insufficient credits\rDetail = Balance 0"},
        {FakeFormPostSmsGateway::Answer::NotJson, false, "SMS Not Sent\r\rResponse Status = \rMessage = \rDetail = "},
        // A gateway that repeats the password: it never reaches the error text.
        {FakeFormPostSmsGateway::Answer::EchoPassword, false,
         "SMS Not Sent\r\rResponse Status = 0\rMessage = Bad request\rDetail = password=***** rejected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        form.setAnswer(c.answer);
        ssms_Clear_Send_Params();
        smsCellNo = "0821234567";
        smsSendText = "Hello";
        EXPECT_EQ(ssms_SendSMS_HTTP(), c.sent);
        EXPECT_EQ(smsSendError, c.error);
    }
}

TEST_F(SenderTest, InvalidNumberIsRefusedBeforeAnyRequest)
{
    // Both senders share one signature, so a single loop holds them to the same refusal and the
    // same text.
    for (auto send : {&ssms_SendSMS_HTTP, &ssms_SendSMS_API}) {
        ssms_Clear_Send_Params();
        smsCellNo = "+27821234567";
        smsSendText = "Hello";
        EXPECT_FALSE(send());
        EXPECT_EQ(smsSendError, "CANNOT SEND SMS\rInvalid Cellphone Number Format");
    }
    // Empty request lists show that the number is checked before either gateway is contacted,
    // including the REST login.
    EXPECT_TRUE(form.requests().isEmpty());
    EXPECT_TRUE(rest.requests().isEmpty());
}

TEST_F(SenderTest, FormPostWithoutTheGatewayAddressIsRefusedBeforeAnyRequest)
{
    // An address of blanks counts as no address.
    for (const char* address : {"", "   "}) {
        SCOPED_TRACE(address);
        smstest::setParam("SYS", 104, address);
        ssms_Clear_Send_Params();
        smsCellNo = "0821234567";
        smsSendText = "Hello";
        EXPECT_FALSE(ssms_SendSMS_HTTP());
        EXPECT_EQ(smsSendError, "SMS Gateway NOT SET UP : enter its address in System Parameter SYS 104");
        // The same text is available without sending, so a caller can ask for the refusal up
        // front.
        EXPECT_EQ(ssms_GatewayRefusal(), smsSendError);
    }
    EXPECT_TRUE(form.requests().isEmpty());
    // Restoring the address lifts the refusal at once: the parameter is read on each call, not
    // remembered.
    smstest::setParam("SYS", 104, form.url());
    EXPECT_TRUE(ssms_GatewayRefusal().isEmpty());
}

TEST_F(SenderTest, FormPostGatewayThatCannotBeReached)
{
    // Listening on port 0 makes the system pick a free port. Once closed, nothing answers there,
    // so the connection fails without relying on a fixed port number.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost, 0));
    const quint16 port = closed.serverPort();
    closed.close();
    smstest::setParam("SYS", 104, QStringLiteral("https://127.0.0.1:%1/sms/send?").arg(port));
    smsCellNo = "0821234567";
    smsSendText = "Hello";
    EXPECT_FALSE(ssms_SendSMS_HTTP());
    EXPECT_TRUE(smsSendError.startsWith("Error Sending Text Message\r")) << smsSendError.toStdString();
    // The heading alone is not enough; a reason must follow it.
    EXPECT_GT(smsSendError.size(), QString("Error Sending Text Message\r").size());
    EXPECT_FALSE(smsSendError.contains(kFormPassword));
    // The URL carries the password percent-encoded, so an error text that quotes the URL would
    // show this form and not the plain one.
    EXPECT_FALSE(smsSendError.contains(QString::fromLatin1(QUrl::toPercentEncoding(kFormPassword))));
}

TEST_F(SenderTest, RestSenderAuthenticatesForEachMessage)
{
    for (const QString& number : {QStringLiteral("0821111111"), QStringLiteral("0822222222")}) {
        ssms_Clear_Send_Params();
        smsCellNo = number;
        smsSendText = "Your order is ready";
        ASSERT_TRUE(ssms_SendSMS_API()) << smsSendError.toStdString();
    }
    const auto sent = rest.messages();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].destination, "0822222222");
    EXPECT_EQ(sent[1].content, "Your order is ready");
    // The identifier is a fixed prefix followed by exactly 17 digits.
    EXPECT_TRUE(QRegularExpression("^single-id-\\d{17}$").match(sent[0].messageId).hasMatch())
        << sent[0].messageId.toStdString();
    // Each matching request adds 1. Two logins for two messages show that a token is not carried
    // over from one send to the next.
    int logins = 0;
    for (const auto& r : rest.requests())
        logins += r.path == "/rest/Authentication";
    EXPECT_EQ(logins, 2);
}

TEST_F(SenderTest, RestSenderFailures)
{
    smsCellNo = "0821234567";
    smsSendText = "Hello";
    // The two steps fail in turn: first the login, then, with the login working again, the message
    // itself.
    rest.setLogin(FakeRestSmsGateway::Login::Refuse);
    EXPECT_FALSE(ssms_SendSMS_API());
    EXPECT_TRUE(smsSendError.startsWith("Authentication Failed:\r\nHTTP Error: 401 - Unauthorized.")) << smsSendError.toStdString();
    EXPECT_EQ(rest.messageRequests(), 0);   // a failed login never reaches the message request

    rest.setLogin(FakeRestSmsGateway::Login::Token);
    rest.setSendStatus(400, "Bad Request");
    // The number and text are not set again, so a failed login must leave them in place. With a
    // blank number this call would stop at the format check instead of reaching the 400.
    EXPECT_FALSE(ssms_SendSMS_API());
    EXPECT_TRUE(smsSendError.startsWith("SMS Not Sent\r\nHTTP Error: 400 - Bad Request.")) << smsSendError.toStdString();
    EXPECT_FALSE(smsSendError.contains(kRestPassword));
    // The token is as sensitive as the password here, so neither may appear in the text shown to
    // the user.
    EXPECT_FALSE(smsSendError.contains(FakeRestSmsGateway::token()));
}

} // namespace
