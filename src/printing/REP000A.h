#pragma once
// The report mail screen "REP000A": sends the PDF the viewer wrote by SMTP
// with the company's mail server (company parameters 56 host, 57 port, 58
// user, 59 password). Port 465 speaks TLS from the first byte, any other
// port must switch to TLS with STARTTLS; the server's certificate is
// verified.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

class TfrmREP000A : public QDialog {
    Q_OBJECT
public:
    explicit TfrmREP000A(QWidget* parent = nullptr);

    QLineEdit *edSender, *edFromAddress, *edToAddress, *edToCCAddress, *edSubject, *edAttachment;
    QPlainTextEdit* memMailBody;

    // "Send Mail": true when the mail went; the screen then closes.
    bool SendMail();
    // Message panel 1.
    QString statusText() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void status(const QString& text);
    QLabel* m_status;
};

// The certificate authorities the mail client trusts (PEM file); the
// system's when empty.
extern QString rep_MailCAFile;
// The port that speaks TLS from the first byte (465); tests move it to a
// fake server's port.
extern int rep_MailImplicitTlsPort;
// The server address for a host and port: "smtps://" on the implicit TLS
// port, else "smtp://" (STARTTLS then required).
QString rep_MailUrl(const QString& host, int port);
