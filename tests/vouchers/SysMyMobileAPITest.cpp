// The REST SMS gateway client against the fake REST gateway over TLS.
#include "SmsTestSupport.h"
#include "SysMyMobileAPI.h"

#include <QElapsedTimer>
#include <algorithm>
#include <functional>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using fakegw::FakeRestSmsGateway;

namespace {

// Takes the REST client through login, sending and balance queries, checking what it reports and
// what the fake gateway received. Authenticate has to succeed first: it exchanges the user name
// and password for a token, which later requests carry as the Basic user name with an empty
// password. Calls answer with a bool and leave the reason in LastErrorMessage. They also write to
// a shared log, which many tests search for the password and the token.
const QString kUser = QStringLiteral("branch01");
const QString kPassword = QStringLiteral("S3cret-Pa55word");

// The client is given the address of log, so log is declared before it and outlives it. The base
// URL is set without a closing slash, which the client adds itself.
class RestClientTest : public ::testing::Test {
protected:
    smstest::TrustTestAuthority trust;
    FakeRestSmsGateway gateway{kUser, kPassword};
    QStringList log;
    TSysMyMobileAPI client;

    void SetUp() override
    {
        client.SetBaseURL(gateway.baseUrl());
        client.SetUsername(kUser);
        client.SetPassword(kPassword);
        client.SetLogMessages(&log);
    }

    // Searches for the token as well as the password, since the token alone is enough to send
    // messages once a login has succeeded.
    void expectNoSecretInLog() const
    {
        for (const QString& line : log) {
            EXPECT_FALSE(line.contains(kPassword)) << line.toStdString();
            EXPECT_FALSE(line.contains(FakeRestSmsGateway::token())) << line.toStdString();
        }
    }
};

TEST_F(RestClientTest, AuthenticatesThenSendsChecksAndReadsBalance)
{
    EXPECT_EQ(client.BaseURL(), gateway.baseUrl() + "/");
    ASSERT_TRUE(client.Authenticate()) << client.LastErrorMessage().toStdString();
    EXPECT_TRUE(client.IsAuthenticated());
    EXPECT_EQ(client.APIKey(), FakeRestSmsGateway::token());

    // Login request: Basic with the login and a JSON body with both.
    const auto login = gateway.requests().at(0);
    EXPECT_EQ(login.method, "POST");
    EXPECT_EQ(login.path, "/rest/Authentication");
    EXPECT_EQ(login.basicUser, kUser);
    EXPECT_EQ(login.basicPassword, kPassword);
    EXPECT_TRUE(login.headers.value("content-type").startsWith("application/json"));

    // Non-ASCII and control characters travel as \u escapes, in plain ASCII.
    const QString text = QStringLiteral("Caf\u00e9 order\nready \"now\"");
    ASSERT_TRUE(client.SendSingleMessage("0821234567", text, "id-1")) << client.LastErrorMessage().toStdString();
    const auto send = gateway.requests().last();
    EXPECT_EQ(send.path, "/rest/v3/bulkmessages");
    // After login the token stands in for the user name and the password is empty, so the real
    // password travels only in the login request.
    EXPECT_EQ(send.basicUser, FakeRestSmsGateway::token());
    EXPECT_EQ(send.basicPassword, QString());
    EXPECT_TRUE(send.body.contains("Caf\\u00E9 order\\u000Aready \\\"now\\\"")) << send.body.toStdString();
    // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would be negative there and
    // pass the test for being below 128.
    for (const char c : send.body)
        EXPECT_LT(static_cast<unsigned char>(c), 128);
    ASSERT_EQ(gateway.messages().size(), 1);
    EXPECT_EQ(gateway.messages()[0].destination, "0821234567");
    // The gateway decodes the escapes back to the original text, so the escaping loses nothing.
    EXPECT_EQ(gateway.messages()[0].content, text);
    EXPECT_EQ(gateway.messages()[0].messageId, "id-1");

    EXPECT_TRUE(client.GetBalance()) << client.LastErrorMessage().toStdString();
    EXPECT_DOUBLE_EQ(client.LastBalance(), 12.5);   // sent as the text "12.50"
    EXPECT_TRUE(client.CheckAPIKeyValid());
    EXPECT_TRUE(client.LastAuthCheck());
    expectNoSecretInLog();
}

TEST_F(RestClientTest, LogLinesCarryMarksTimeAndNoSecrets)
{
    // Stops the time so whole log lines can be compared; the stamp is month/day, then the time,
    // without a year.
    smstest::FixedClock clock(QDateTime(QDate(2024, 3, 7), QTime(9, 5, 1)));
    ASSERT_TRUE(client.Authenticate());
    ASSERT_GE(log.size(), 4);
    EXPECT_EQ(log.first(), " -> [03/07-09:05:01]  Authenticate: Attempting to get API Key...");
    EXPECT_TRUE(log.contains(" -> [03/07-09:05:01]  Payload: {\"password\":\"*****\",\"username\":\"branch01\"}"))
        << log.join('\n').toStdString();
    EXPECT_TRUE(log.contains(" <- [03/07-09:05:01]  Authenticate: Success (200)"));
    expectNoSecretInLog();

    // The client still holds its token, so the request really goes out and the wrong path brings
    // back a 404. The error line begins with "!" before the reply arrow.
    client.SetBaseURL(gateway.baseUrl() + "/nowhere");
    EXPECT_FALSE(client.GetBalance());
    EXPECT_TRUE(log.last().startsWith("! <- [03/07-09:05:01]  DoRequest: Error in response - HTTP Error: 404"))
        << log.last().toStdString();
    expectNoSecretInLog();
}

// Every way a login can fail leaves the client unauthenticated, and a later
// request is refused before anything is sent.
TEST_F(RestClientTest, FailedLoginsAreReportedAndBlockLaterRequests)
{
    struct Case {
        FakeRestSmsGateway::Login mode;
        QString error;
    } cases[] = {
        {FakeRestSmsGateway::Login::Refuse,
         "HTTP Error: 401 - Unauthorized. Server Response: "
         "{\"errors\":[{\"errorCode\":401,\"errorMessage\":\"Invalid credentials\"}]}"},
        {FakeRestSmsGateway::Login::NotJson, "Failed to parse JSON response from server."},
        {FakeRestSmsGateway::Login::MissingToken, "Failed to parse \"token\" from JSON response."},
        {FakeRestSmsGateway::Login::EmptyToken, "Authentication successful, but no API key was returned."},
    };
    // One client goes through all the modes, so each failed login must leave it without a token,
    // whether the server refused or gave a 200 with an unusable body.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error.toStdString());
        gateway.setLogin(c.mode);
        EXPECT_FALSE(client.Authenticate());
        EXPECT_FALSE(client.IsAuthenticated());
        EXPECT_EQ(client.APIKey(), QString());
        EXPECT_EQ(client.LastErrorMessage(), c.error);
        EXPECT_TRUE(log.last().startsWith("! <- ")) << log.last().toStdString();

        // Refused inside the client, so the error is about the missing login and no longer about
        // the failed reply.
        EXPECT_FALSE(client.SendSingleMessage("0821234567", "Hello", ""));
        EXPECT_EQ(client.LastErrorMessage(),
                  "Failed during request setup: Not authenticated. Please call Authenticate first.");
    }
    // The gateway's own count confirms that none of the four attempts to send reached it.
    EXPECT_EQ(gateway.messageRequests(), 0);
    expectNoSecretInLog();
}

TEST_F(RestClientTest, RequestBeforeAuthenticateSendsNothing)
{
    // Each lambda has a type of its own; wrapping them in std::function gives the list the single
    // element type it needs.
    for (const auto& call : {std::function<bool()>([&] { return client.GetBalance(); }),
                             std::function<bool()>([&] { return client.CheckAPIKeyValid(); }),
                             std::function<bool()>([&] { return client.SendSingleMessage("0821234567", "x", ""); })}) {
        EXPECT_FALSE(call());
        EXPECT_EQ(client.LastErrorMessage(),
                  "Failed during request setup: Not authenticated. Please call Authenticate first.");
    }
    EXPECT_TRUE(gateway.requests().isEmpty());
}

TEST_F(RestClientTest, OnlyStatus200And202AcceptAMessage)
{
    ASSERT_TRUE(client.Authenticate());
    // 201 is a success code in HTTP, yet it must be refused here. A caller can therefore not treat
    // the whole 2xx range as accepted.
    struct Case {
        int status;
        QByteArray reason;
        bool accepted;
    } cases[] = {{200, "OK", true}, {202, "Accepted", true}, {201, "Created", false}, {400, "Bad Request", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        gateway.setSendStatus(c.status, c.reason);
        EXPECT_EQ(client.SendSingleMessage("0821234567", "Hi", "m"), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(client.LastErrorMessage(), QString());
        } else {
            // The first arg fills both %1 markers, so 400 appears in the heading and in the quoted
            // body; the second fills %2 with the reason.
            EXPECT_EQ(client.LastErrorMessage(),
                      QStringLiteral("HTTP Error: %1 - %2. Server Response: {\"errorCode\":%1,"
                                     "\"errorMessage\":\"Message request not accepted\"}")
                          .arg(c.status)
                          .arg(QString::fromLatin1(c.reason)));
        }
    }
}

TEST_F(RestClientTest, GatewayThatDoesNotAnswerInTimeFails)
{
    // The limit is 300 milliseconds. The 5000 allowed below leaves room for a slow machine while
    // still showing that the limit took effect.
    client.SetReponseTimeOut(300);
    gateway.setHold(true);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(client.Authenticate());
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_TRUE(client.LastErrorMessage().startsWith("HTTP Exception: ")) << client.LastErrorMessage().toStdString();
    EXPECT_TRUE(client.LastErrorMessage().contains("timed out", Qt::CaseInsensitive))
        << client.LastErrorMessage().toStdString();

    // The hold has to be lifted for a login, because without a token the send would be refused
    // before reaching the network and no timeout would be tested.
    gateway.setHold(false);
    ASSERT_TRUE(client.Authenticate());
    gateway.setHold(true);
    timer.restart();
    EXPECT_FALSE(client.SendSingleMessage("0821234567", "Hi", ""));
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_TRUE(client.LastErrorMessage().startsWith("HTTP Exception: ")) << client.LastErrorMessage().toStdString();
    expectNoSecretInLog();
}

TEST_F(RestClientTest, CertificateIsAlwaysChecked)
{
    // The system's own store does not know the test authority.
    THttpTransport::SetCAFile(QString());
    // An empty CA file undoes the trust set up by the fixture. The connection must fail while it
    // is being set up, so no request, and with it no password, reaches the gateway.
    EXPECT_FALSE(client.Authenticate());
    EXPECT_TRUE(client.LastErrorMessage().startsWith("HTTP Exception: ")) << client.LastErrorMessage().toStdString();
    EXPECT_TRUE(gateway.requests().isEmpty());

    // A certificate of the trusted authority for another host name.
    THttpTransport::SetCAFile(fakegw::testCertificates().caFile);
    // The test authority is trusted again and this gateway's certificate comes from it, so only
    // the host name is left to cause the failure.
    FakeRestSmsGateway wrongName(kUser, kPassword, true);
    client.SetBaseURL(wrongName.baseUrl());
    EXPECT_FALSE(client.Authenticate());
    EXPECT_TRUE(client.LastErrorMessage().startsWith("HTTP Exception: ")) << client.LastErrorMessage().toStdString();
    EXPECT_TRUE(wrongName.requests().isEmpty());
    expectNoSecretInLog();
}

TEST_F(RestClientTest, SchemeDecidesTlsAndPlainHttpIsRefused)
{
    // URL schemes are case-insensitive, so HTTPS in capitals must still be accepted as a secure
    // address.
    QString upper = gateway.baseUrl();
    upper.replace("https://", "HTTPS://");
    client.SetBaseURL(upper);
    EXPECT_TRUE(client.Authenticate()) << client.LastErrorMessage().toStdString();

    // Credentials never travel without TLS.
    QString plain = gateway.baseUrl();
    plain.replace("https://", "http://");
    client.SetBaseURL(plain);
    // The login above already left a request, so the check compares with this count instead of
    // expecting an empty list.
    const int before = int(gateway.requests().size());
    EXPECT_FALSE(client.Authenticate());
    EXPECT_EQ(client.LastErrorMessage(), "Request failed. General Exception: Secure connection required: the "
                                         "gateway address must begin with https://");
    // Looks through the whole log because this line need not be the last one.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& l) { return l.endsWith("ConfigureRequest: Non-SSL connection"); }));
    EXPECT_EQ(gateway.requests().size(), before);
}

TEST_F(RestClientTest, MessageIdIsLeftOutWhenEmptyAndBulkKeepsOrder)
{
    ASSERT_TRUE(client.Authenticate());
    // An empty list is turned down by the client itself, and the log marks it with "?" instead of
    // the "!" used for failed requests.
    EXPECT_FALSE(client.SendBulkMessages());
    EXPECT_EQ(client.LastErrorMessage(), "No messages in BulkMessages list to send.");
    EXPECT_TRUE(log.last().startsWith("? "));

    client.BulkMessages() << TMyMobileMessage("0821111111", "First", "") << TMyMobileMessage("0822222222", "Second", "b-2");
    ASSERT_TRUE(client.SendBulkMessages()) << client.LastErrorMessage().toStdString();
    const auto sent = gateway.messages();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].destination, "0821111111");
    // The member must be missing from the JSON altogether; sending it as an empty string would not
    // pass.
    EXPECT_FALSE(sent[0].hasMessageId);
    EXPECT_EQ(sent[1].content, "Second");
    EXPECT_EQ(sent[1].messageId, "b-2");
    EXPECT_EQ(client.BulkMessages().size(), 2);   // the queue is kept
}

TEST_F(RestClientTest, BalanceReplies)
{
    ASSERT_TRUE(client.Authenticate());
    // A balance may come as a number or as text. Text that is no number, such as "n/a", still
    // counts as success with balance 0, so a 0 does not prove that the account is empty. Only a
    // missing field or a body that is not JSON makes the call fail.
    struct Case {
        QByteArray body;
        bool ok;
        double balance;
        QString error;
    } cases[] = {
        {R"({"balance":40})", true, 40, ""},
        {R"({"balance":"12.50"})", true, 12.5, ""},
        {R"({"balance":"n/a"})", true, 0, ""},
        {R"({"credits":5})", false, 0, "Balance field not found in response."},
        {"<html>busy</html>", false, 0, "Failed to parse JSON response for GetBalance."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.toStdString());
        gateway.setBalanceBody(c.body);
        EXPECT_EQ(client.GetBalance(), c.ok);
        EXPECT_DOUBLE_EQ(client.LastBalance(), c.balance);
        EXPECT_EQ(client.LastErrorMessage(), c.error);
    }
}

TEST(RestClientJson, TypedMemberReaders)
{
    // The four members cover text, number, boolean and null, so each reader meets both a type it
    // accepts and one it refuses.
    const QJsonObject o = QJsonDocument::fromJson(R"({"s":"abc","n":12,"b":true,"z":null})").object();
    QString s = "default";
    EXPECT_TRUE(TSysMyMobileAPI::GetJSONStringValue(&o, "s", s));
    EXPECT_EQ(s, "abc");
    // A number is handed over as its text, so 12 becomes "12".
    EXPECT_TRUE(TSysMyMobileAPI::GetJSONStringValue(&o, "n", s));
    EXPECT_EQ(s, "12");
    // Set again so the three failing reads can show that they leave the caller's value alone:
    // null, a missing name and a null object all return false, and s is still "default"
    // afterwards.
    s = "default";
    EXPECT_FALSE(TSysMyMobileAPI::GetJSONStringValue(&o, "z", s));
    EXPECT_FALSE(TSysMyMobileAPI::GetJSONStringValue(&o, "missing", s));
    EXPECT_FALSE(TSysMyMobileAPI::GetJSONStringValue(nullptr, "s", s));
    EXPECT_EQ(s, "default");
    bool b = false;
    EXPECT_TRUE(TSysMyMobileAPI::GetJSONBoolValue(&o, "b", b));
    EXPECT_TRUE(b);
    // Text is not converted to a boolean, although the string reader does convert numbers.
    EXPECT_FALSE(TSysMyMobileAPI::GetJSONBoolValue(&o, "s", b));
}

} // namespace
