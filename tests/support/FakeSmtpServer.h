#pragma once
// A fake SMTP server for tests on 127.0.0.1, on its own thread, with the
// fake gateways' test certificates: either STARTTLS (plain greeting, TLS
// after the STARTTLS command; mail before it is refused) or implicit TLS
// from the first byte. It accepts any AUTH PLAIN log-in and keeps what it
// received.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace fakegw {

struct SmtpMail {
    QString authUser, authPassword;
    QString from;
    QStringList recipients;
    QByteArray data;          // the message as sent, dot-stuffing undone
    bool tls = false;         // the mail came over TLS
};

class FakeSmtpServer {
public:
    enum class Mode { StartTls, ImplicitTls };
    explicit FakeSmtpServer(Mode mode, bool wrongNameCertificate = false);
    ~FakeSmtpServer();
    FakeSmtpServer(const FakeSmtpServer&) = delete;
    FakeSmtpServer& operator=(const FakeSmtpServer&) = delete;

    quint16 port() const;
    QList<SmtpMail> mails() const;

private:
    class Thread;
    std::unique_ptr<Thread> m_thread;
};

} // namespace fakegw
