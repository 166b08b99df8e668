// The CUPS module (libcorvane_cups.so): see CupsModule.h.
#include "CupsModule.h"

#include <cups/cups.h>

namespace {
void setError(QString* error, const QString& text)
{
    if (error)
        *error = text;
}
} // namespace

// One job takes four steps: create it, start its document, write the data and finish. The error
// text is fetched before any cleanup call, because a further CUPS request replaces the last error.
extern "C" Q_DECL_EXPORT bool corvane_cups_send(const QString& queue, const QString& jobName, const QByteArray& data, QString* error)
{
    // The server is read afresh from the environment (CUPS_SERVER) or the
    // client configuration for every job.
    cupsSetServer(nullptr);
    const QByteArray dest = queue.toUtf8();
    const QByteArray title = jobName.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, dest.constData(), title.constData(), 0, nullptr);
    if (job <= 0) {
        setError(error, QString::fromUtf8(cupsLastErrorString()));
        return false;
    }
    // Raw format sends the bytes on without conversion, so they must already be in the printer's
    // language. The final 1 marks this as the job's last document.
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, dest.constData(), job, title.constData(), CUPS_FORMAT_RAW, 1)
        != HTTP_STATUS_CONTINUE) {
        setError(error, QString::fromUtf8(cupsLastErrorString()));
        cupsCancelJob2(CUPS_HTTP_DEFAULT, dest.constData(), job, 0);
        return false;
    }
    if (cupsWriteRequestData(CUPS_HTTP_DEFAULT, data.constData(), size_t(data.size())) != HTTP_STATUS_CONTINUE) {
        setError(error, QString::fromUtf8(cupsLastErrorString()));
        // The document request is still open on the connection and has to be ended before the
        // cancel request can go out.
        cupsFinishDocument(CUPS_HTTP_DEFAULT, dest.constData());
        cupsCancelJob2(CUPS_HTTP_DEFAULT, dest.constData(), job, 0);
        return false;
    }
    if (cupsFinishDocument(CUPS_HTTP_DEFAULT, dest.constData()) != IPP_STATUS_OK) {
        setError(error, QString::fromUtf8(cupsLastErrorString()));
        return false;
    }
    return true;
}

extern "C" Q_DECL_EXPORT void corvane_cups_queues(QStringList* out)
{
    cupsSetServer(nullptr);
    cups_dest_t* dests = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QStringList names;
    for (int i = 0; i < n; ++i)
        names << QString::fromUtf8(dests[i].name);
    // The names were copied into QStrings above, so the list may be freed here.
    cupsFreeDests(n, dests);
    *out = names;
}
