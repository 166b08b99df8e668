// The HTTPS transport the gateway clients share, against a fake server.
#include "SmsTestSupport.h"

#include <gtest/gtest.h>

using fakegw::FakeHttpsServer;
using fakegw::HttpReply;
using fakegw::HttpRequest;

namespace {

// Sends single requests through THttpTransport::Perform and compares both ends: the reply it
// returns and the request the fake server recorded. The server answers 404 for /missing and 200
// for other paths, echoing the body, so each test picks its outcome by path. Members are built in
// order, so trust in the test authority exists before the server starts. The redaction test works
// on plain strings and needs no server.
class TransportTest : public ::testing::Test {
protected:
    smstest::TrustTestAuthority trust;
    FakeHttpsServer server{[](const HttpRequest& r) {
        HttpReply reply;
        reply.status = r.path == "/missing" ? 404 : 200;
        reply.reason = r.path == "/missing" ? "Not Found" : "OK";
        reply.body = "echo:" + r.body;
        return reply;
    }};
    QString url(const QString& path) const { return QStringLiteral("https://127.0.0.1:%1%2").arg(server.port()).arg(path); }
};

TEST_F(TransportTest, BearerAndFormBodyAndTheReplyComeBack)
{
    THttpRequest request;
    request.Method = "POST";
    request.URL = url("/chat");
    request.Auth = THttpAuth::Bearer;
    request.BearerToken = "bearer-token-123";
    request.ContentType = "application/x-www-form-urlencoded";
    request.Body = "to=0821234567&text=Hi%20there";
    const THttpResponse reply = THttpTransport::Perform(request);
    ASSERT_TRUE(reply.Replied) << reply.ErrorText.toStdString();
    EXPECT_EQ(reply.StatusCode, 200);
    EXPECT_EQ(reply.StatusText, "OK");
    EXPECT_EQ(reply.Body, "echo:to=0821234567&text=Hi%20there");

    const HttpRequest seen = server.requests().at(0);
    EXPECT_EQ(seen.headers.value("authorization"), "Bearer bearer-token-123");
    EXPECT_EQ(seen.headers.value("content-type"), "application/x-www-form-urlencoded");
    EXPECT_FALSE(seen.headers.contains("expect"));
}

TEST_F(TransportTest, ErrorStatusIsAReplyNotAFailure)
{
    THttpRequest request;
    // Method is left unset, so the GET seen by the server is the request's default.
    request.URL = url("/missing");
    request.Auth = THttpAuth::Basic;
    request.UserName = "user";
    request.Password = "pass";
    const THttpResponse reply = THttpTransport::Perform(request);
    // Replied means an HTTP answer arrived, whatever its status; callers must still look at
    // StatusCode.
    ASSERT_TRUE(reply.Replied);
    EXPECT_EQ(reply.StatusCode, 404);
    EXPECT_EQ(reply.StatusText, "Not Found");
    EXPECT_EQ(server.requests().at(0).method, "GET");
    EXPECT_EQ(server.requests().at(0).basicUser, "user");
}

TEST_F(TransportTest, OnlyHttpsIsSpoken)
{
    for (const QString& scheme : {QStringLiteral("http://"), QStringLiteral("ftp://")}) {
        THttpRequest request;
        // Only the scheme changes, so the address still points at the listening server and an
        // empty request list shows nothing was sent.
        request.URL = QString(url("/x")).replace("https://", scheme);
        const THttpResponse reply = THttpTransport::Perform(request);
        EXPECT_FALSE(reply.Replied);
        EXPECT_FALSE(reply.ErrorText.isEmpty());
    }
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(TransportRedact, SecretsAndTheirEncodedFormsAreMasked)
{
    // The empty entry must be skipped, because an empty string matches at every position of the
    // text.
    EXPECT_EQ(THttpTransport::Redact("user=a&password=p%40ss%20w&again p@ss w", {"p@ss w", ""}),
              "user=a&password=*****&again *****");
    EXPECT_EQ(THttpTransport::Redact("nothing to hide", {QString()}), "nothing to hide");
}

} // namespace
