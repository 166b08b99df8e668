#pragma once
// A fake FTP server with explicit TLS for tests: pyftpdlib (the Debian
// packages python3-pyftpdlib and python3-openssl) run by Debian's own
// interpreter from tests/support/fake_ftps_server.py, serving a folder to one
// user with the test authority's server certificate (FakeSmsGateways.h). It
// prints its free loopback port first and is ended by its process id.
#include <QProcess>
#include <QString>

namespace fakegw {

class FakeFtpsServer {
public:
    FakeFtpsServer(const QString& root, const QString& user, const QString& password);
    ~FakeFtpsServer();
    FakeFtpsServer(const FakeFtpsServer&) = delete;
    FakeFtpsServer& operator=(const FakeFtpsServer&) = delete;

    quint16 port() const { return m_port; }
    // Why the server did not start; empty when it runs.
    QString failure() const { return m_failure; }

private:
    QProcess m_process;
    quint16 m_port = 0;
    QString m_failure;
};

} // namespace fakegw
