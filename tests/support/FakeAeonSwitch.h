#pragma once
// A fake AEON air-time switch for tests: a TLS server on 127.0.0.1 on its own
// thread (the client under test blocks the main thread while it waits) that
// reads one request per line and answers each with a scripted reply line.
// It serves a certificate of the test authority (FakeSmsGateways.h), or one
// of another authority that the client must refuse.
#include <QByteArray>
#include <QList>

#include <functional>
#include <memory>

namespace fakegw {

struct AeonReply {
    QByteArray line;       // sent followed by "\n"
    bool hold = false;     // answer nothing (the client's read time-out)
};

class FakeAeonSwitch {
public:
    // The handler runs on the server's thread, once per request line (the
    // line without its end).
    using Handler = std::function<AeonReply(const QByteArray& request)>;
    explicit FakeAeonSwitch(Handler handler, bool otherAuthority = false);
    ~FakeAeonSwitch();
    FakeAeonSwitch(const FakeAeonSwitch&) = delete;
    FakeAeonSwitch& operator=(const FakeAeonSwitch&) = delete;

    quint16 port() const;
    QList<QByteArray> requests() const;   // every request line received
    int connections() const;              // connections whose handshake completed

private:
    class Thread;
    std::unique_ptr<Thread> m_thread;
};

} // namespace fakegw
