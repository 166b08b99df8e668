/*
 * Builds a mail form, fills it from session values and company parameters, and on the send button
 * or F10 turns the fields into one SMTP message that libcurl delivers while the caller waits.
 * SendMail checks sender, recipients, subject, permitted senders and port first, and a refusal
 * there leaves with a status text and false before a curl handle exists. The handle, the string
 * lists and the mime tree live only inside that call and are released together at its end. Success
 * shows in the status label, while a failed transfer is reported through sg_ShowError.
 */
#include "REP000A.h"

#include "SysFuncCorvane.h"
#include "SysFuncGlobal.h"
#include "SysReport.h"
#include "SysSession.h"

#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <curl/curl.h>

using namespace qor;

QString rep_MailCAFile;
int rep_MailImplicitTlsPort = 465;

QString rep_MailUrl(const QString& host, int port)
{
    const QString h = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return (port == rep_MailImplicitTlsPort ? QStringLiteral("smtps://%1:%2") : QStringLiteral("smtp://%1:%2"))
        .arg(h)
        .arg(port);
}

namespace {
const QString kUnit = QStringLiteral("REP000A");

// Splits on semicolons and commas alike and drops blank pieces, so "a; ,b" gives two entries. A
// text of nothing but separators gives an empty list, which SendMail treats as no recipient.
QStringList addressList(const QString& text)
{
    QStringList out;
    for (const QString& a : text.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts))
        if (!a.trimmed().isEmpty())
            out << a.trimmed();
    return out;
}

// No line breaks in a header value.
QString headerValue(const QString& v)
{
    QString s = v;
    // A line break would end the header and turn the rest of the text into a new one. Each break
    // character becomes a blank, so the words on either side stay apart.
    s.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return s.trimmed();
}
} // namespace

TfrmREP000A::TfrmREP000A(QWidget* parent) : QDialog(parent)
{
    setObjectName(kUnit);
    setWindowTitle(QStringLiteral("Send EMail"));
    auto* form = new QFormLayout(this);
    // Rows appear on the form in the order of the calls below. The dialog is the parent of each
    // field and deletes it, so the member pointers need no cleanup.
    auto edit = [&](const QString& label) {
        auto* e = new QLineEdit(this);
        form->addRow(label, e);
        return e;
    };
    edSender = edit(QStringLiteral("Sender"));
    edFromAddress = edit(QStringLiteral("Sent from Address"));
    edToAddress = edit(QStringLiteral("Send to Address"));
    edToCCAddress = edit(QStringLiteral("CC Address"));
    edSubject = edit(QStringLiteral("Subject"));
    edAttachment = edit(QStringLiteral("Attachment File"));
    memMailBody = new QPlainTextEdit(this);
    form->addRow(QStringLiteral("Mail Body Text"), memMailBody);
    auto* send = new QPushButton(QStringLiteral("Send Mail"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    form->addRow(send, cancel);
    m_status = new QLabel(this);
    form->addRow(new QLabel(QStringLiteral("REP000 Send EMail"), this), m_status);
    connect(send, &QPushButton::clicked, this, [this] { SendMail(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    edSender->setText(xCOName);
    // The user's own address wins, then company parameter 60, then xCOEMail; a value of blanks
    // counts as absent. SendMail permits the same three sources, so a prefilled address passes its
    // check as long as those values stay the same.
    QString from = sfqor_GetParamValue(QStringLiteral("CO"), 60);
    if (!xUserEMail.trimmed().isEmpty())
        from = xUserEMail;
    if (from.trimmed().isEmpty())
        from = xCOEMail;
    edFromAddress->setText(from);
    if (!xReportMailTo.trimmed().isEmpty())
        edToAddress->setText(xReportMailTo);
}

QString TfrmREP000A::statusText() const { return m_status->text(); }
void TfrmREP000A::status(const QString& text) { m_status->setText(text); }

void TfrmREP000A::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F10) {
        SendMail();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TfrmREP000A::SendMail()
{
    status({});
    const QString from = edFromAddress->text().trimmed();
    if (from.isEmpty()) {
        status(QStringLiteral("From EMail Address Cannot be Blank"));
        edFromAddress->setFocus();
        return false;
    }
    const QStringList to = addressList(edToAddress->text());
    if (to.isEmpty()) {
        status(QStringLiteral("The TO EMail Address Cannot be Blank"));
        edToAddress->setFocus();
        return false;
    }
    if (edSubject->text().trimmed().isEmpty()) {
        status(QStringLiteral("Enter the Mail Subject"));
        edSubject->setFocus();
        return false;
    }
    // Mail goes out only in the name of the company or the user.
    QStringList allowed;
    // The sender field can be edited, so the address is compared again with the three sources used
    // to fill it. Both sides are trimmed and lower-cased, so a difference in case alone does not
    // refuse the mail.
    for (const QString& a : {sfqor_GetParamValue(QStringLiteral("CO"), 60), xUserEMail, xCOEMail})
        if (!a.trimmed().isEmpty())
            allowed << a.trimmed().toLower();
    if (!allowed.contains(from.toLower())) {
        status(QStringLiteral("The From EMail Address must be the company's or your own"));
        edFromAddress->setFocus();
        return false;
    }
    const QString host = sfqor_GetParamValue(QStringLiteral("CO"), 56).trimmed();
    bool portOk = false;
    const int port = sfqor_GetParamValue(QStringLiteral("CO"), 57).trimmed().toInt(&portOk);
    // A blank or non-numeric parameter leaves portOk false, so "abc", "0" and "70000" all stop
    // here, before a port reaches the URL.
    if (!portOk || port <= 0 || port > 65535) {
        status(QStringLiteral("Mail server port is invalid"));
        return false;
    }
    const QString user = sfqor_GetParamValue(QStringLiteral("CO"), 58);
    const QString password = sfqor_GetParamValue(QStringLiteral("CO"), 59);
    status(QStringLiteral("Sending Mail....."));

    const QStringList cc = addressList(edToCCAddress->text());
    CURL* curl = curl_easy_init();
    char errbuf[CURL_ERROR_SIZE] = {0};
    curl_slist* rcpt = nullptr;
    curl_slist* headers = nullptr;
    curl_mime* mime = nullptr;
    // Starting from a failure code means that a null handle skips the block and still ends in the
    // error report below.
    CURLcode rc = CURLE_FAILED_INIT;
    if (curl) {
        // libcurl copies the strings given as options, but not the error buffer, the lists or the
        // mime tree: those must stay alive until curl_easy_perform has returned.
        const QByteArray url = rep_MailUrl(host, port).toUtf8();
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
        // With CURLUSESSL_ALL the transfer fails when the server will not upgrade, instead of
        // going on in clear text with the log-in and the message.
        if (port != rep_MailImplicitTlsPort)
            curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        // The value 2 makes libcurl check that the certificate names this host; the peer check
        // above covers only the chain of signatures.
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        const QByteArray ca = rep_MailCAFile.toUtf8();
        if (!ca.isEmpty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, ca.constData());
        // Both limits are in seconds, and the 120 include the time to connect. They bound how long
        // the screen can hang on a silent server.
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, 120L);
        const QByteArray u = user.toUtf8(), p = password.toUtf8();
        // A blank user name means a server without log-in, so neither name nor password is set.
        if (!user.trimmed().isEmpty()) {
            curl_easy_setopt(curl, CURLOPT_USERNAME, u.constData());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, p.constData());
        }
        const QByteArray mailFrom = ("<" + from + ">").toUtf8();
        curl_easy_setopt(curl, CURLOPT_MAIL_FROM, mailFrom.constData());
        // This envelope list decides who receives the mail; the To and Cc headers only show names
        // to the reader. CC addresses therefore belong in both: two To and one CC give three
        // entries here.
        for (const QString& a : to + cc)
            rcpt = curl_slist_append(rcpt, ("<" + a + ">").toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);

        const QString sender = headerValue(edSender->text());
        // The name stands between double quotes, so one inside it would end it early; Shop "A"
        // goes out as Shop 'A'.
        headers = curl_slist_append(headers, ("From: \"" + sender.toUtf8().replace('"', "'") + "\" <" +
                                              from.toUtf8() + ">").constData());
        headers = curl_slist_append(headers, ("To: " + to.join(QStringLiteral(", ")).toUtf8()).constData());
        if (!cc.isEmpty())
            headers = curl_slist_append(headers, ("Cc: " + cc.join(QStringLiteral(", ")).toUtf8()).constData());
        headers = curl_slist_append(headers, ("Subject: " + headerValue(edSubject->text()).toUtf8()).constData());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

        mime = curl_mime_init(curl);
        curl_mimepart* body = curl_mime_addpart(mime);
        const QByteArray text = memMailBody->toPlainText().toUtf8();
        curl_mime_data(body, text.constData(), size_t(text.size()));
        curl_mime_type(body, "text/plain; charset=utf-8");
        curl_mime_encoder(body, "quoted-printable");
        const QString file = edAttachment->text().trimmed();
        if (!file.isEmpty()) {
            curl_mimepart* att = curl_mime_addpart(mime);
            // The file is read during the transfer, so it must stay in place until
            // curl_easy_perform returns. The name is set after the data and without folders, so
            // the recipient sees a.pdf and not its path.
            curl_mime_filedata(att, QFile::encodeName(file).constData());
            curl_mime_filename(att, QFileInfo(file).fileName().toUtf8().constData());
            curl_mime_type(att, "application/pdf");
            curl_mime_encoder(att, "base64");
        }
        curl_easy_setopt(curl, CURLOPT_MIMEPOST, mime);
        rc = curl_easy_perform(curl);
    }
    // These calls accept null, so they also serve the case where no handle was made.
    curl_mime_free(mime);
    curl_slist_free_all(headers);
    curl_slist_free_all(rcpt);
    if (curl)
        curl_easy_cleanup(curl);

    if (rc != CURLE_OK) {
        status({});
        xLogMessage = QStringLiteral("Company Parameters: [56]/[57]/[58]/[59]");
        // The buffer holds the more detailed text when libcurl filled it; its zeroed first byte
        // otherwise selects the general text for the code.
        const QString reason = QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(rc));
        sg_ShowError(QStringLiteral("000A-01"),
                     QStringLiteral("Failed to Connect to to the Mail Server\r\nHost : ") + host +
                         QStringLiteral("\r\n") + reason,
                     kUnit, QStringLiteral("Send_Statement"));
        // What was typed stays for another try.
        return false;
    }
    status(QStringLiteral("EMail Sent"));
    // A caller may run SendMail without showing the dialog; then only the return value and the
    // status text tell the outcome.
    if (isVisible())
        accept();
    return true;
}
