/*
 * Sends one HTTPS GET or POST through libcurl and waits for the outcome. Perform sets up a fresh
 * handle per request, lets onBody and onHeader gather the reply in a Collected, and returns either
 * the reply or an error text with the secrets masked. The CA file and the deadline are globals
 * shared by all requests, read when Perform starts. THttpTimeBudget tightens that deadline for the
 * length of a scope.
 */
#include "HttpTransport.h"

#include <QUrl>

#include <curl/curl.h>

#include <mutex>

namespace {

// While this is empty, libcurl keeps its default certificate store.
QString g_caFile;
QDeadlineTimer g_deadline{QDeadlineTimer::Forever};

void globalInit()
{
    // libcurl needs its global setup before the first handle; call_once keeps it to one run even
    // when threads arrive together.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Collected {
    QByteArray body;
    QByteArray statusLine;
};

// libcurl may deliver the body in several pieces, without a terminating zero, so each is appended
// by length. Returning anything but the full byte count would abort the transfer.
size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* c = static_cast<Collected*>(user);
    c->body.append(data, qsizetype(size * count));
    return size * count;
}

size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto* c = static_cast<Collected*>(user);
    const QByteArray line = QByteArray(data, qsizetype(size * count)).trimmed();
    // Every status line replaces the one before (an interim 100 Continue,
    // for instance); the last one is the reply's.
    if (line.startsWith("HTTP/"))
        c->statusLine = line;
    return size * count;
}

// In "HTTP/1.1 404 Not Found" the spaces are at 8 and 12, so the text from 13 on is returned.
// "HTTP/2 200" has no second space and gives an empty string.
QString reasonPhrase(const QByteArray& statusLine)
{
    // "HTTP/1.1 200 OK": everything after the code.
    const int first = int(statusLine.indexOf(' '));
    if (first < 0)
        return QString();
    const int second = int(statusLine.indexOf(' ', first + 1));
    if (second < 0)
        return QString();
    return QString::fromLatin1(statusLine.mid(second + 1)).trimmed();
}

struct SList {
    curl_slist* list = nullptr;
    // curl_slist_append copies the line, so temporaries may be passed.
    void add(const QByteArray& line) { list = curl_slist_append(list, line.constData()); }
    ~SList() { curl_slist_free_all(list); }
};

// A multipart form, freed when the request ends.
struct MimeForm {
    curl_mime* mime = nullptr;
    ~MimeForm() { curl_mime_free(mime); }
};

} // namespace

void THttpTransport::SetCAFile(const QString& path) { g_caFile = path; }

QDeadlineTimer THttpTransport::Deadline() { return g_deadline; }
void THttpTransport::SetDeadline(const QDeadlineTimer& deadline) { g_deadline = deadline; }

THttpTimeBudget::THttpTimeBudget(qint64 ms) : m_previous(g_deadline)
{
    // The clamp matters because QDeadlineTimer takes -1 as "forever". A budget can only shorten
    // the time: inside one of 5000 ms, a budget of 8000 changes nothing, one of 2000 applies until
    // its destructor restores the outer deadline.
    const QDeadlineTimer mine(qMax<qint64>(0, ms));
    if (g_deadline.isForever() || mine.deadline() < g_deadline.deadline())
        g_deadline = mine;
}

THttpTimeBudget::~THttpTimeBudget() { g_deadline = m_previous; }
QString THttpTransport::CAFile() { return g_caFile; }

QString THttpTransport::Redact(const QString& text, const QStringList& secrets)
{
    QString out = text;
    for (const QString& s : secrets) {
        // Replacing an empty string would put asterisks between all the characters.
        if (s.isEmpty())
            continue;
        out.replace(s, QStringLiteral("*****"));
        // A secret can also turn up in its URL form: "a b" is masked as "a%20b" too.
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(s));
        if (encoded != s)
            out.replace(encoded, QStringLiteral("*****"));
    }
    return out;
}

THttpResponse THttpTransport::Perform(const THttpRequest& request)
{
    globalInit();
    THttpResponse response;
    const QStringList secrets = QStringList{request.Password, request.BearerToken} + request.Secrets;

    CURL* curl = curl_easy_init();
    if (!curl) {
        response.ErrorText = QStringLiteral("The HTTP client could not be started");
        return response;
    }
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    Collected collected;
    SList headers;
    MimeForm form;

    const QByteArray url = request.URL.toUtf8();
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // https only, for the request and for anything it might be sent on to.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // Redirects are not followed; a 3xx reply goes back to the caller like any other.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray caFile = g_caFile.toLocal8Bit();
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());

    // At least 1 ms, since libcurl reads 0 as its default connect timeout or as no total limit.
    // Connect 5000 and read 20000 give a total of 25000; with 8000 left to the deadline, the total
    // becomes 8000 and connect stays 5000.
    long connectMs = long(qMax(1, request.ConnectTimeoutMs));
    long totalMs = connectMs + long(qMax(1, request.ReadTimeoutMs));
    if (!g_deadline.isForever()) {
        const qint64 left = g_deadline.remainingTime();
        if (left <= 0) {
            // The handle has no owner object, so each return after curl_easy_init has to clean it
            // up itself.
            curl_easy_cleanup(curl);
            response.TimedOut = true;
            response.ErrorText = QStringLiteral("The time allowed for the request was used up");
            return response;
        }
        connectMs = qMin<long>(connectMs, long(left));
        totalMs = qMin<long>(totalMs, long(left));
    }
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, totalMs);

    const QByteArray user = request.UserName.toUtf8();
    const QByteArray password = request.Password.toUtf8();
    const QByteArray bearer = request.BearerToken.toUtf8();
    switch (request.Auth) {
    case THttpAuth::Basic:
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_BASIC));
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        break;
    case THttpAuth::Bearer:
        curl_easy_setopt(curl, CURLOPT_HTTPAUTH, long(CURLAUTH_BEARER));
        curl_easy_setopt(curl, CURLOPT_XOAUTH2_BEARER, bearer.constData());
        break;
    case THttpAuth::None:
        break;
    }

    curl_easy_setopt(curl, CURLOPT_USERAGENT, request.UserAgent.constData());
    for (const auto& [name, value] : request.Headers)
        headers.add(name + ": " + value);
    // No "Expect: 100-continue" round trip before a body.
    headers.add("Expect:");

    const QString method = request.Method.toUpper();
    if (method == QLatin1String("POST") && request.Multipart) {
        // The form's content type, with its boundary, comes from libcurl.
        form.mime = curl_mime_init(curl);
        for (const THttpFormPart& p : request.Parts) {
            curl_mimepart* part = curl_mime_addpart(form.mime);
            curl_mime_name(part, p.Name.constData());
            // The explicit size lets data with zero bytes through.
            curl_mime_data(part, p.Data.constData(), size_t(p.Data.size()));
            if (!p.FileName.isEmpty())
                curl_mime_filename(part, p.FileName.constData());
            if (!p.ContentType.isEmpty())
                curl_mime_type(part, p.ContentType.constData());
        }
        curl_easy_setopt(curl, CURLOPT_MIMEPOST, form.mime);
    } else if (method == QLatin1String("POST")) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE, long(request.Body.size()));
        // libcurl keeps this pointer without copying, so request.Body must stay unchanged until
        // the transfer ends.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.Body.constData());
        if (!request.ContentType.isEmpty())
            headers.add("Content-Type: " + request.ContentType);
    } else if (method == QLatin1String("GET")) {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_cleanup(curl);
        response.ErrorText = QStringLiteral("Unsupported HTTP method: %1").arg(request.Method);
        return response;
    }
    // Set only now, because the POST branch may still add a Content-Type line.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.list);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &collected);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &collected);

    const CURLcode rc = curl_easy_perform(curl);
    // CURLE_OK means that a reply came, not that it was a good one: a 404 or 500 also sets Replied
    // and leaves ErrorText empty.
    if (rc == CURLE_OK) {
        long code = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
        response.Replied = true;
        response.StatusCode = int(code);
        response.StatusText = reasonPhrase(collected.statusLine);
        response.Body = collected.body;
    } else {
        response.TimedOut = rc == CURLE_OPERATION_TIMEDOUT;
        const QString detail = QString::fromLocal8Bit(errorBuffer).trimmed();
        response.ErrorText = Redact(detail.isEmpty() ? QString::fromLatin1(curl_easy_strerror(rc)) : detail, secrets);
    }
    // The header list and the form are freed on return, after the handle that refers to them.
    curl_easy_cleanup(curl);
    return response;
}
