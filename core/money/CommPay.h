#pragma once
// The scan-code payment gateway's wire format: signed XML requests posted over HTTPS, the answer's
// signature check, what its fields mean, and the record of a payment in jxc_wxfk. The merchant key
// (csKey) only ever goes into the signed text: never into a request, a file, a log line or a message.
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

namespace Comm {

// name=value pairs in a fixed order.
using PayFields = QList<QPair<QString, QString>>;

// 32 characters drawn from the system's random source over 0-9, a-z and A-Z.
QString RandomString32();
// name=value joined with "&"; empty list: empty text.
QString JoinQuery(const PayFields& pairs);
// "<xml> " then <name><![CDATA[value]]></name> per pair, then "</xml>". A "]]>" inside a value is
// split over two sections so it cannot end the data early; a reader gets the value back unchanged.
QString ToXml(const PayFields& pairs);
// Writes tmp/<fileName> beside the program: the UTF-8 byte-order mark, then the text in UTF-8.
// A name leaving tmp/ and any write error are swallowed (the file is then missing or short).
void WriteUtf8File(const QString& fileName, const QString& text);

inline const QString kPayService = QStringLiteral("unified.trade.micropay");
inline const QString kPayQueryService = QStringLiteral("unified.trade.query");

// Where the gateway is, from the [PayGateway] group of the installation file: Host (host or
// host:port; no built-in value) and CaFile (a further trusted certificate for a private gateway).
struct PayGatewaySettings {
    QString host;
    QString caFile;
    int connectTimeoutMs = 90000;
    int readTimeoutMs = 90000;

    QString url() const;  // https://<host>/pay/gateway, empty without a host
    static PayGatewaySettings load();
};

struct PayRequestInput {
    QString authCode;   // the scanned payment code
    QString orderNo;    // the sale's document number
    double amount = 0;  // yuan
    QString mode;       // the caller: "spxs" back office, "pos" terminal
};

// The refusal message for the payment inputs, empty when they may be sent: the code must be 10 to 30
// digits, the amount at least one fen.
QString CheckPayInput(const QString& authCode, double amount);
// The amount in whole fen, as sent in total_fee.
QString TotalFeeText(double amount);

// Unsigned requests in their element order; fields with empty values are left out.
PayFields MicropayFields(const PayRequestInput& input);
PayFields TradeQueryFields(const QString& orderNo);
// The text that is signed: the non-empty pairs but "sign" sorted by name, then key=<key>.
QString PaySigningText(const PayFields& fields, const QString& key);
// MD5 of the signing text in UTF-8, 32 upper-case hexadecimal digits.
QString PaySign(const PayFields& fields, const QString& key);

// The gateway's answer: every child element of the document element as text.
struct PayAnswer {
    QMap<QString, QString> fields;
    QString value(const QString& name) const { return fields.value(name); }  // missing: empty
};
// Reads the answer through its working file in tmp/ (deleted afterwards). Text that is no XML
// gives an answer without fields.
PayAnswer ReadPayAnswer(const QString& answerText);
// The answer's sign against its other non-empty elements, letter case ignored.
bool PayAnswerSignatureOk(const PayAnswer& answer, const QString& key);

enum class PayOutcomeKind { Failure, Pending, TradeState, Paid };
struct PayOutcome {
    PayOutcomeKind kind = PayOutcomeKind::Failure;
    QString text;                  // what the cashier is shown
    QString answerText;            // the raw answer
    bool transportFailed = false;  // no answer came ("错误提示: " was shown)
    bool tradeSucceeded = false;   // a query answered SUCCESS: the payment is no longer pending
};
// The outcome of an answer to a payment (query false) or a query (query true). An answer whose
// signature did not verify counts as a failure of its request.
PayOutcome ClassifyPayAnswer(const PayAnswer& answer, bool query, bool signatureOk);
// "SUCCESS—支付成功" and its kin; empty for a state it does not know.
QString TradeStateText(const QString& tradeState);

// Appends the payment's row to jxc_wxfk: a success row, or (pending) the needs-query row.
void RecordPayment(const PayAnswer& answer, const PayRequestInput& input, bool pending);

// One exchange with the gateway, the post running behind a wait note: build and sign the request,
// post it, read, check and classify the answer, record a paid or pending payment. A transport
// failure shows "错误提示: " + its text and counts as a failure. GatewayPay refuses (Comm::Refusal)
// inputs that CheckPayInput refuses.
PayOutcome GatewayPay(const PayRequestInput& input, const PayGatewaySettings& gateway);
PayOutcome GatewayQuery(const PayRequestInput& input, const PayGatewaySettings& gateway);

}  // namespace Comm
