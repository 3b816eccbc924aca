/*
 * Sends each POST on a fresh libcurl easy handle, while cookies live on in a share handle that the
 * client owns. post() fills the handle, Transfer::prepare() adds the certificate checks and time
 * limits, and the result code becomes either ok or an error text. During curl_easy_perform()
 * libcurl calls back with body bytes and with progress counts; the progress callback notes in the
 * Transfer why it stopped, and errorText() reads that note afterwards. The request and the
 * Transfer must therefore outlive the perform call.
 */
#include "platform/HttpClient.h"

#include <curl/curl.h>

#include <QElapsedTimer>
#include <QFile>
#include <mutex>

namespace {

// libcurl hands the body over in pieces, possibly many per answer. Returning a count other than
// the one offered would end the transfer with a write error.
size_t appendHttpAnswer(char* data, size_t size, size_t count, void* target) {
    static_cast<QByteArray*>(target)->append(data, static_cast<qsizetype>(size * count));
    return size * count;
}

// Counts from the first call, so only the difference between two readings means anything.
qint64 curlNowMs() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

// A non-zero return makes libcurl end the transfer. libcurl also calls this while nothing moves,
// about once a second, so the limit can be overrun slightly: with 90000 ms and the last byte at
// 5000, it fires on the first call after 95000.
int checkSilence(void* self, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
    auto* watch = static_cast<CurlSetup::Transfer*>(self);
    const qint64 now = curlNowMs();
    const qint64 bytes = static_cast<qint64>(dlnow + ulnow);
    // Tested before the connection state, so closing the program also ends a transfer that is
    // still connecting.
    if (watch->abort && watch->abort->load()) {
        watch->aborted = true;
        return 1;
    }
    if (!watch->connected) {
        // counted from the moment the connection stands; the connect time-out covers what comes before
        curl_off_t connectedAfter = 0;
        curl_easy_getinfo(watch->curl, CURLINFO_CONNECT_TIME_T, &connectedAfter);
        if (connectedAfter <= 0 && bytes == 0) return 0;
        watch->connected = true;
        watch->lastBytes = bytes;
        watch->quietSinceMs = now;
    }
    // Movement in either direction restarts the count, so a long upload is not taken for silence.
    if (bytes != watch->lastBytes) {
        watch->lastBytes = bytes;
        watch->quietSinceMs = now;
    }
    // A limit of 0 or less switches the silence check off.
    if (watch->limitMs > 0 && now - watch->quietSinceMs > watch->limitMs) {
        watch->silenceFired = true;
        return 1;
    }
    return 0;
}

}  // namespace

namespace CurlSetup {
void ensureInitialised() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The handle keeps pointers to this object and its errorBuffer, so the object must neither move
// nor die before the handle is done with.
void Transfer::prepare(void* handle, const QString& caFile, int connectTimeoutMs, int readTimeoutMs) {
    static_assert(sizeof(errorBuffer) >= CURL_ERROR_SIZE);
    curl = handle;
    limitMs = readTimeoutMs;
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);
    // Keeps libcurl from using signals for its time-outs, which does not go together with threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeoutMs));
    // Without this libcurl never calls the progress function, and both the abort flag and the read
    // time-out would be dead.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, checkSilence);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    // the system's certificates stay trusted (libcurl's certificate folder); this one comes on top
    if (!caFile.isEmpty()) curl_easy_setopt(handle, CURLOPT_CAINFO, caFile.toLocal8Bit().constData());
}

QString Transfer::errorText(int curlCode) const {
    // An abort and a silence both end with the same libcurl code, so the flags are asked before
    // the code.
    if (aborted) return QStringLiteral("已中止");
    if (silenceFired) return QStringLiteral("读取超时");
    if (curlCode == CURLE_OPERATION_TIMEDOUT) return QStringLiteral("连接超时");
    return QString::fromUtf8(errorBuffer[0] ? errorBuffer
                                            : curl_easy_strerror(static_cast<CURLcode>(curlCode)));
}

}  // namespace CurlSetup

// The cookie jar lives in a share handle, so each request can use a fresh easy handle.
struct HttpClient::Cookies {
    CURLSH* share = nullptr;
    std::mutex lock;

    Cookies() {
        share = curl_share_init();
        curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
        curl_share_setopt(share, CURLSHOPT_USERDATA, this);
        // The unary plus turns the lambda into a plain function pointer, which a variadic C
        // function needs.
        curl_share_setopt(
            share, CURLSHOPT_LOCKFUNC, +[](CURL*, curl_lock_data, curl_lock_access, void* self) {
                static_cast<Cookies*>(self)->lock.lock();
            });
        curl_share_setopt(
            share, CURLSHOPT_UNLOCKFUNC,
            +[](CURL*, curl_lock_data, void* self) { static_cast<Cookies*>(self)->lock.unlock(); });
    }
    // The mutex is destroyed only after this body, so it still exists if the clean-up takes the
    // lock.
    ~Cookies() { curl_share_cleanup(share); }
};

HttpClient::HttpClient() : m_cookies(std::make_unique<Cookies>()) { CurlSetup::ensureInitialised(); }

// Defined here because deleting Cookies needs its complete type, which the header does not have.
HttpClient::~HttpClient() = default;

HttpReply HttpClient::post(const HttpRequest& request) {
    HttpReply reply;
    if (!request.caFile.isEmpty() && !QFile::exists(request.caFile)) {
        reply.error = QStringLiteral("找不到受信任的证书文件：%1").arg(request.caFile);
        return reply;
    }
    CURL* curl = curl_easy_init();
    if (!curl) {
        reply.error = QStringLiteral("无法建立网络连接");
        return reply;
    }
    const QByteArray url = request.url.toUtf8();
    curl_slist* headers = nullptr;
    // curl would otherwise add "Expect: 100-continue" to larger bodies and wait for it
    headers = curl_slist_append(headers, "Expect:");
    for (const QByteArray& h : request.headers) headers = curl_slist_append(headers, h.constData());

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    if (!request.target.isEmpty()) curl_easy_setopt(curl, CURLOPT_REQUEST_TARGET, request.target.constData());
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps the pointer and does not copy the body; the size is set separately, so zero
    // bytes in it are sent too.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.constData());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendHttpAnswer);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    CurlSetup::Transfer transfer;
    transfer.prepare(curl, request.caFile, request.connectTimeoutMs, request.readTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_COOKIEFILE, "");
    curl_easy_setopt(curl, CURLOPT_SHARE, m_cookies->share);

    const CURLcode rc = curl_easy_perform(curl);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    reply.status = static_cast<int>(status);
    // The transfer's result goes before the status: an answer that begins with 200 and then falls
    // silent keeps status 200 and its partial body, but is an error.
    if (rc != CURLE_OK) {
        reply.error = transfer.errorText(rc);
    } else if (status >= 400) {
        reply.error = QStringLiteral("HTTP %1").arg(status);
    } else {
        reply.ok = true;
    }
    // The handle still refers to the header list, so it goes first.
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    return reply;
}
