// The air-time switch client against a fake switch over TLS.
#include "AirtimeTestSupport.h"
#include "SysAeonSwitch.h"
#include "SysXmlPath.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace qor;
using airtimetest::ScriptedSwitch;
using fakegw::AeonReply;

namespace {

// Runs the saes_ client against a scripted switch on the local machine and checks its requests,
// results, status texts and log. The client keeps its state in globals: settings and PIN go in,
// while status, session id and reply come out. The calls build on each other, as saes_Connect
// opens the connection, saes_AuthenticationRequest obtains the session id and saes_ProductList
// sends it. The closing tests need no switch and cover the log's size limit and the xml_Select
// path lookup.
const QString kPin = QStringLiteral("4821");

// The client's globals outlive a test, so SetUp points them at this test's switch and TearDown
// disconnects and puts the time-outs back. The trust member is declared first and so is in place
// before the fake switch is built.
class AeonSwitch : public ::testing::Test {
protected:
    smstest::TrustTestAuthority trust;
    ScriptedSwitch fake;

    void SetUp() override { point(fake.port()); }
    void TearDown() override
    {
        saes_Disconnect();
        saesConnectTimeoutMs = 15000;
        saesReadTimeoutMs = 30000;
        saesSessionId.clear();
        saesUserPin.clear();
    }
    // Also used within a test to aim the client at another port. It only sets globals; the next
    // saes_Connect uses them.
    static void point(quint16 port)
    {
        saesHost = QStringLiteral("127.0.0.1");
        saesPort = port;
        saesUserPin = kPin;
        saesDeviceId = QStringLiteral("DEV-7");
        saesDeviceSer = QStringLiteral("SER-9");
    }
    // Converted to std::string so that a failed assertion can print it.
    static std::string status() { return saesStatus.toStdString(); }
};

TEST_F(AeonSwitch, AuthenticatesAndReadsTheProductList)
{
    ASSERT_TRUE(saes_Connect()) << status();
    EXPECT_EQ(saesStatus, "Connected to - 127.0.0.1:" + QString::number(fake.port()));
    ASSERT_TRUE(saes_AuthenticationRequest("VASProducts")) << status();
    EXPECT_EQ(saesStatus, "Authentication Successful");
    EXPECT_EQ(saesSessionId, "SES-42");
    ASSERT_TRUE(saes_ProductList("ProductList")) << status();
    EXPECT_EQ(saesStatus, "Voucher List Request Successful");
    EXPECT_TRUE(saes_Connected());   // no request closes the connection after success

    // Compares the exact bytes. The first request carries the PIN and device but no session id;
    // the second carries only the session id from the first reply.
    EXPECT_EQ(fake.requests(),
              (QList<QByteArray>{"<request> <EventType>Authentication</EventType> <event> <UserPin>4821</UserPin> "
                                 "<DeviceId>DEV-7</DeviceId> <DeviceSer>SER-9</DeviceSer> "
                                 "<TransType>VASProducts</TransType> </event> </request>",
                                 "<request> <SessionId>SES-42</SessionId> <EventType>ProductList</EventType> "
                                 "<event/> </request>"}));
    // The reply is kept as indented XML.
    EXPECT_TRUE(saesReply.startsWith("<response>\n  <event>")) << saesReply.toStdString();
    EXPECT_TRUE(saesReply.contains("<Manufacturer name=\"Cell-C\"/>"));
}

TEST_F(AeonSwitch, RequestValuesAreEscapedAsXml)
{
    saesUserPin = QStringLiteral("4<8&2>1");
    saesDeviceId = QStringLiteral("a\"b'c");
    ASSERT_TRUE(saes_Connect()) << status();
    ASSERT_TRUE(saes_AuthenticationRequest("VAS</TransType><x>")) << status();
    // Has to be set after authentication, because a successful reply overwrites the session id.
    saesSessionId = QStringLiteral("S</SessionId>");
    ASSERT_TRUE(saes_ProductList("ProductList")) << status();
    const QList<QByteArray> r = fake.requests();
    ASSERT_EQ(r.size(), 2);
    EXPECT_TRUE(r[0].contains("<UserPin>4&lt;8&amp;2&gt;1</UserPin>")) << r[0].constData();
    EXPECT_TRUE(r[0].contains("<DeviceId>a&quot;b&apos;c</DeviceId>")) << r[0].constData();
    EXPECT_TRUE(r[0].contains("<TransType>VAS&lt;/TransType&gt;&lt;x&gt;</TransType>")) << r[0].constData();
    EXPECT_TRUE(r[1].contains("<SessionId>S&lt;/SessionId&gt;</SessionId>")) << r[1].constData();
    // The log must hide the PIN both as typed and as escaped in the request, since masking only
    // the typed form would miss the XML.
    for (const QString& line : saes_Log()) {
        EXPECT_FALSE(line.contains("4<8&2>1")) << line.toStdString();
        EXPECT_FALSE(line.contains("4&lt;8&amp;2&gt;1")) << line.toStdString();
    }
}

TEST_F(AeonSwitch, AuthenticationReplies)
{
    // The status is compared by its start, because the text after the line break for a reply that
    // is no XML is left open. In this table only that reply closes the connection. Each failure
    // keeps the old session id, even when the reply brings one, as BAD does with error code 3.
    const struct {
        const char* name;
        QByteArray reply;
        bool ok;
        QString status;
        QString session;
        bool connectedAfter;
    } cases[] = {
        {"code 0 and a session id", "<response><SessionId>NEW-1</SessionId><event><EventCode>0</EventCode></event>"
                                    "</response>",
         true, "Authentication Successful", "NEW-1", true},
        {"no event code", "<response><SessionId>NEW-2</SessionId></response>", false,
         "Authentication Failed: the reply carries no event code", "OLD-ID", true},
        {"no session id", "<response><event><EventCode>0</EventCode></event></response>", false,
         "Authentication Failed: the reply carries no session id", "OLD-ID", true},
        {"an empty session id", "<response><SessionId> </SessionId><event><EventCode>0</EventCode></event></response>",
         false, "Authentication Failed: the reply carries no session id", "OLD-ID", true},
        {"an event code elsewhere is not the reply's",
         "<response><data><event><EventCode>0</EventCode></event></data><SessionId>NEW-3</SessionId></response>", false,
         "Authentication Failed: the reply carries no event code", "OLD-ID", true},
        {"an error code keeps the connection",
         "<response><SessionId>BAD</SessionId><event><EventCode>3</EventCode></event></response>", false,
         "Transaction Error Code: 3", "OLD-ID", true},
        {"a reply that is no XML", "Service unavailable", false, "saes_AuthenticationRequest Error\r", "OLD-ID",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.setAuth(AeonReply{c.reply});
        // Set again for each case, as the first one replaces it with NEW-1.
        saesSessionId = QStringLiteral("OLD-ID");
        ASSERT_TRUE(saes_Connect()) << status();
        EXPECT_EQ(saes_AuthenticationRequest("VASProducts"), c.ok);
        EXPECT_TRUE(saesStatus.startsWith(c.status)) << status();
        EXPECT_EQ(saesSessionId, c.session);
        EXPECT_EQ(saes_Connected(), c.connectedAfter);
    }
}

TEST_F(AeonSwitch, ProductListReplies)
{
    // The rules differ from authentication: a missing event code counts as success here, and an
    // error code closes the connection. When the reply has an ErrorText, it takes the place of the
    // code in the status.
    const struct {
        const char* name;
        QByteArray reply;
        bool ok;
        QString status;
        bool connectedAfter;
    } cases[] = {
        {"error code with a text",
         "<response><event><EventCode>1</EventCode></event><data><ErrorText>Device blocked</ErrorText></data>"
         "</response>",
         false, "Transaction Error Code\rDevice blocked", false},
        {"error code without a text", "<response><event><EventCode>5</EventCode></event></response>", false,
         "Transaction Error Code: 5", false},
        {"no event code", "<response><data><Products/></data></response>", true, "Voucher List Request Successful",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.setProducts(AeonReply{c.reply});
        // Connects anew for each case, since the failing ones leave the connection closed.
        ASSERT_TRUE(saes_Connect()) << status();
        ASSERT_TRUE(saes_AuthenticationRequest("VASProducts")) << status();
        EXPECT_EQ(saes_ProductList("ProductList"), c.ok);
        EXPECT_EQ(saesStatus, c.status);
        EXPECT_EQ(saes_Connected(), c.connectedAfter);
    }
}

TEST_F(AeonSwitch, AProductLineOfTwoMegabytesIsReadWhole)
{
    QList<QPair<QByteArray, QByteArray>> products;
    // Ids run from 1000 to 20999, so finding 20999 on the last product shows that the end of the
    // reply arrived.
    for (int i = 0; i < 20000; ++i)
        products << qMakePair(QByteArray::number(1000 + i), QByteArray("Product ") + QByteArray(80, 'x'));
    const QByteArray reply = airtimetest::productList({"Vodacom"}, products);
    // Makes sure the generated reply really is over two million bytes; otherwise the test would
    // prove nothing about long lines.
    ASSERT_GT(reply.size(), 2 * 1000 * 1000);
    fake.setProducts(AeonReply{reply});
    ASSERT_TRUE(saes_Connect()) << status();
    ASSERT_TRUE(saes_AuthenticationRequest("VASProducts")) << status();
    ASSERT_TRUE(saes_ProductList("ProductList")) << status();
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(saesReply));
    const QList<QDomElement> read = xml_Select(doc, "//Products/Product");
    ASSERT_EQ(read.size(), 20000);
    EXPECT_EQ(read.last().attribute("categoryId"), "20999");
}

TEST_F(AeonSwitch, AReplyOverTheLimitFailsTheRequest)
{
    // The padding alone is 1024 bytes over the limit, so the reply is too long whatever its tags
    // add.
    fake.setProducts(AeonReply{"<response>" + QByteArray(int(saesMaxReplyBytes) + 1024, ' ') + "</response>"});
    ASSERT_TRUE(saes_Connect()) << status();
    ASSERT_TRUE(saes_AuthenticationRequest("VASProducts")) << status();
    EXPECT_FALSE(saes_ProductList("ProductList"));
    EXPECT_TRUE(saesStatus.startsWith("Error on saes_ProductList\rThe reply is longer than")) << status();
    EXPECT_FALSE(saes_Connected());
    // The part already received must not be left behind as if it were a reply.
    EXPECT_TRUE(saesReply.isEmpty());
}

TEST_F(AeonSwitch, SilencePastTheReadTimeOutFailsTheRequest)
{
    // Shortens the wait from 30 seconds to 400 milliseconds. The upper bound of 5000 shows that
    // the short value was used, and the lower bound of 350 leaves some slack for timer precision.
    saesReadTimeoutMs = 400;
    fake.setAuth(AeonReply{QByteArray(), true});
    ASSERT_TRUE(saes_Connect()) << status();
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(saes_AuthenticationRequest("VASProducts"));
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_GE(t.elapsed(), 350);
    EXPECT_TRUE(saesStatus.startsWith("saes_AuthenticationRequest Error\rNo reply from the switch")) << status();
    EXPECT_FALSE(saes_Connected());
}

TEST_F(AeonSwitch, RefusesAPeerItCannotTrust)
{
    ScriptedSwitch other(true);
    point(other.port());
    EXPECT_FALSE(saes_Connect());
    EXPECT_TRUE(saesStatus.startsWith("saes_Connect Error\r")) << status();
    EXPECT_TRUE(saesStatus.contains("certificate", Qt::CaseInsensitive)) << status();
    EXPECT_FALSE(saes_Connected());
    // The refusal comes while connecting, so the other switch must not have seen any request.
    EXPECT_TRUE(other.requests().isEmpty());

    // Nothing listening, and no host at all.
    point(1);
    EXPECT_FALSE(saes_Connect());
    EXPECT_TRUE(saesStatus.startsWith("saes_Connect Error\r")) << status();
    // An empty host has to fail with the same status prefix as a refused connection.
    saesHost.clear();
    EXPECT_FALSE(saes_Connect());
    EXPECT_TRUE(saesStatus.startsWith("saes_Connect Error\r")) << status();
}

TEST_F(AeonSwitch, TheLogKeepsItsFormatButNeverThePin)
{
    // Freezes the time so that the log's time stamps can be compared as fixed text.
    smstest::FixedClock clock(QDateTime(QDate(2024, 5, 10), QTime(14, 3, 7)));
    // A PIN no port number can hold: the masking must not meet the port in
    // the connect lines.
    const QString pin = QStringLiteral("98765");
    saesUserPin = pin;
    // A switch that echoes the PIN back.
    fake.setAuth(AeonReply{"<response><SessionId>SES-42</SessionId><event><EventCode>0</EventCode></event>"
                           "<Echo>98765</Echo></response>"});
    ASSERT_TRUE(saes_Connect()) << status();
    ASSERT_TRUE(saes_AuthenticationRequest("VASProducts")) << status();
    ASSERT_TRUE(saes_ProductList("ProductList")) << status();
    const QStringList log = saes_Log();
    // Stops here if lines are missing, because the checks below index into the list.
    ASSERT_GE(log.size(), 5);
    EXPECT_EQ(log[0], "[05/10-14:03:07]  Connecting to - 127.0.0.1:" + QString::number(fake.port()))
        << log.join('\n').toStdString();
    EXPECT_EQ(log[1], "[05/10-14:03:07]  Connected to - 127.0.0.1:" + QString::number(fake.port()))
        << log.join('\n').toStdString();
    EXPECT_TRUE(log[2].startsWith("[05/10-14:03:07]  saes_AuthenticationRequest - Request\r<request> "));
    EXPECT_TRUE(log[2].contains("<UserPin>*****</UserPin>")) << log[2].toStdString();
    EXPECT_TRUE(log.last().endsWith("]  Voucher List Request Successful"));
    // Covers the replies too, as the switch sent the PIN back in its Echo element.
    for (const QString& line : log)
        EXPECT_FALSE(line.contains(pin)) << line.toStdString();
}

TEST(AeonSwitchLog, TheLineAfterAThousandAndOneEmptiesTheLog)
{
    saesHost.clear();
    saesPort = 0;
    EXPECT_FALSE(saes_Connect());   // a connect starts a new log
    // Counts by the log's size rather than a fixed number of writes, so lines left by the failed
    // connect do not matter.
    while (saes_Log().size() < 1000)
        saes_WriteLog("line");
    saes_WriteLog("line 1001");
    EXPECT_EQ(saes_Log().size(), 1001);
    // The log holds 1001 lines at this point. The next write empties it first and then adds its
    // own line, which leaves exactly one.
    saes_WriteLog("line 1002");
    ASSERT_EQ(saes_Log().size(), 1);
    EXPECT_TRUE(saes_Log().first().endsWith("]  line 1002"));
}

TEST(XmlPath, SelectsByPathAnywhereOrFromTheRoot)
{
    // The three codes tell the paths apart: 1 lies under the root, 2 under data and 3 under a
    // response nested in data.
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QByteArray("<response><event><EventCode>1</EventCode></event>"
                                          "<data><event><EventCode>2</EventCode></event>"
                                          "<response><event><EventCode>3</EventCode></event></response></data>"
                                          "<SessionId>S</SessionId></response>")));
    // A leading // matches at any depth and a single / only from the root. So
    // //response/event/EventCode finds 1 and 3 but not 2, whose event sits directly in data, and
    // /data/event finds nothing because the root is response.
    const struct {
        const char* path;
        QStringList texts;
    } cases[] = {
        {"//response/event/EventCode", {"1", "3"}},
        {"//event/EventCode", {"1", "2", "3"}},
        {"/response/event/EventCode", {"1"}},
        {"/response/SessionId", {"S"}},
        {"//data/response/event/EventCode", {"3"}},
        {"/data/event", {}},
        {"//Missing", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        QStringList texts;
        for (const QDomElement& e : xml_Select(doc, c.path))
            texts << e.text();
        // The lists are compared in order, so matches must come back in document order. A path
        // without a match gives an empty list.
        EXPECT_EQ(texts, c.texts);
    }
}

} // namespace
