#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <atomic>
#include <memory>

// One HTTP(S) POST over libcurl. It blocks the calling thread: run it behind BusyWait on the
// user-interface thread.
struct HttpRequest {
    QString url;                // scheme, host, port and path
    QByteArray target;          // the request target exactly as sent ("/shortMessage?"); empty: from url
    QByteArray body;            // sent unchanged
    QList<QByteArray> headers;  // "Name: value"
    int connectTimeoutMs = 90000;
    int readTimeoutMs = 90000;  // longest silence while waiting for or reading the answer
    QString caFile;             // a further trusted certificate (PEM) for a private peer
};

struct HttpReply {
    bool ok = false;  // transfer done and the status below 400
    int status = 0;   // 0 when no answer came
    QByteArray body;
    QString error;  // why it failed, for the user; never holds the request body
};

class HttpClient {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Cookies the peer sets are kept for the client's later requests. Calls on one client must not
    // overlap.
    HttpReply post(const HttpRequest& request);

private:
    struct Cookies;
    std::unique_ptr<Cookies> m_cookies;
};

namespace CurlSetup {
// libcurl's process-wide set-up, done once before the first transfer.
void ensureInitialised();

// What both clients set on a transfer: peer verification (plus a further trusted certificate), the
// connect time-out, and a read time-out: libcurl only knows one for the whole transfer, while a peer
// that stays silent once connected must end the transfer after `readTimeoutMs`.
struct Transfer {
    void prepare(void* curl, const QString& caFile, int connectTimeoutMs, int readTimeoutMs);
    // The text for a failed transfer's result code.
    QString errorText(int curlCode) const;

    void* curl = nullptr;
    int limitMs = 0;
    // Raised by another thread to end the transfer at once (the program is closing).
    const std::atomic<bool>* abort = nullptr;
    bool aborted = false;
    qint64 lastBytes = -1;
    qint64 quietSinceMs = 0;
    bool connected = false;
    bool silenceFired = false;
    char errorBuffer[256] = {};  // CURL_ERROR_SIZE
};
}  // namespace CurlSetup
