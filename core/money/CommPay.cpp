/*
 * Takes a payment by a customer's authorization code through an HTTPS gateway, or asks what became
 * of an earlier one. Both entry points build a field list and pass it to one exchange, which signs
 * it, turns it into XML, posts it, parses the reply, checks its signature and sorts it into an
 * outcome. Outcomes classed as paid or pending also leave a row in jxc_wxfk. Requests and replies
 * pass through short-lived files in one folder. The merchant number, key, shop name, local address
 * and operator name come from shared globals, which must be set before a call.
 */
#include "core/money/CommPay.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QXmlStreamReader>
#include <algorithm>

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/DBO.h"
#include "core/database/InstallSettings.h"
#include "core/schema/SchemaDefs.h"
#include "core/state/CommClock.h"
#include "core/state/CommState.h"
#include "platform/AppPaths.h"
#include "platform/BusyWait.h"
#include "platform/HttpClient.h"
#include "platform/Prompt.h"
#include "platform/Timings.h"

namespace {

// Relative to the application's path; WriteUtf8File creates the folder, payTmpPath only names
// files in it.
const QString kPayTmpFolder = QStringLiteral("tmp");

// Whether an answer element with an empty value takes part in the answer's signing text. The
// gateway does not say; leaving empty values out is the common rule and the one our requests follow.
constexpr bool kPayAnswerSignsEmptyValues = false;

// The declared width of a column of jxc_wxfk; 0 for one without (numbers).
int payRecordWidth(const QString& column) {
    // Built once, on the first call, from the schema definitions, so a width changed there reaches
    // the cutting in RecordPayment without an edit here. A name the table lacks also yields 0,
    // which means no cutting.
    static const QMap<QString, int> widths = [] {
        QMap<QString, int> out;
        for (const DComm::TableDef& table : DComm::SchemaTables()) {
            if (QLatin1String(table.name) != QLatin1String("jxc_wxfk")) continue;
            for (const DComm::ColumnDef& c : table.columns) out.insert(QString::fromLatin1(c.name), c.width);
        }
        return out;
    }();
    return widths.value(column);
}

// Callers take an empty result to mean that there is no file to write, read or delete.
QString payTmpPath(const QString& fileName) { return AppPaths::inside(kPayTmpFolder, fileName); }

// PaySigningText skips empty values, so dropping them here keeps the elements sent the same as the
// elements signed. The order of the rest is kept.
Comm::PayFields payWithoutEmpty(const Comm::PayFields& fields) {
    Comm::PayFields out;
    for (const auto& p : fields)
        if (!p.second.isEmpty()) out.append(p);
    return out;
}

// The signature is computed over the list before "sign" joins it. A field added or changed after
// this step would no longer match the signature.
Comm::PayFields paySigned(Comm::PayFields fields) {
    fields.append({QStringLiteral("sign"), Comm::PaySign(fields, Comm::csKey)});
    return fields;
}

// `ok` speaks of the transfer only: a reply that refuses the payment still arrives with ok true.
// `answer` is filled when ok, `error` when not.
struct PayPostResult {
    bool ok = false;
    QString answer;
    QString error;
};

// Writes the request file, posts its bytes unchanged, deletes it.
PayPostResult payPost(const QString& xml, const QString& orderNo, const Comm::PayGatewaySettings& gateway) {
    PayPostResult result;
    const QString fileName = orderNo + QStringLiteral(".xml");
    Comm::WriteUtf8File(fileName, xml);
    const QString path = payTmpPath(fileName);
    QByteArray body;
    if (!path.isEmpty()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) body = f.readAll();
    }
    // WriteUtf8File reports no failure, so this is where one shows. A written file holds at least
    // the three bytes of its byte order mark, hence an empty body means it could not be written or
    // read back.
    if (body.isEmpty()) {
        result.error = QStringLiteral("无法写入请求文件");
    } else if (gateway.url().isEmpty()) {
        result.error = QStringLiteral("没有设置支付网关地址");
    } else {
        HttpRequest request;
        request.url = gateway.url();
        request.body = body;
        request.headers = {QByteArrayLiteral("Content-Type: text/xml; charset=UTF-8")};
        request.connectTimeoutMs = gateway.connectTimeoutMs;
        request.readTimeoutMs = gateway.readTimeoutMs;
        request.caFile = gateway.caFile;
        const HttpReply reply = BusyWait::call<HttpReply>(QStringLiteral("正在连接支付网关，请稍候……"), [&] {
            HttpClient client;
            return client.post(request);
        });
        result.ok = reply.ok;
        if (reply.ok)
            result.answer = QString::fromUtf8(reply.body);
        else
            result.error = reply.error;
    }
    // The branches above set an error instead of returning, so this removal follows a failed
    // attempt as well as a successful one.
    if (!path.isEmpty()) QFile::remove(path);
    return result;
}

// Shared path of payment and query; `query` only changes how the answer is classified. `input`
// supplies the order number for the file name and the values RecordPayment stores.
Comm::PayOutcome payExchange(const Comm::PayFields& unsignedFields, const Comm::PayRequestInput& input,
                             const Comm::PayGatewaySettings& gateway, bool query) {
    const PayPostResult posted = payPost(Comm::ToXml(paySigned(unsignedFields)), input.orderNo, gateway);
    if (!posted.ok) {
        Prompt::Info(QStringLiteral("错误提示: ") + posted.error);
        // An empty answer with a failed signature always classifies as Failure, which supplies the
        // right text for a payment or a query. The transportFailed flag then tells this case from
        // a refusal by the gateway: without a reply, the fate of the payment is unknown.
        Comm::PayOutcome failed = Comm::ClassifyPayAnswer({}, query, false);
        failed.transportFailed = true;
        return failed;
    }
    const Comm::PayAnswer answer = Comm::ReadPayAnswer(posted.answer);
    Comm::PayOutcome outcome =
        Comm::ClassifyPayAnswer(answer, query, Comm::PayAnswerSignatureOk(answer, Comm::csKey));
    outcome.answerText = posted.answer;
    // A TradeState outcome writes no row, even when the state is SUCCESS; the caller has to act on
    // it.
    if (outcome.kind == Comm::PayOutcomeKind::Paid || outcome.kind == Comm::PayOutcomeKind::Pending)
        Comm::RecordPayment(answer, input, outcome.kind == Comm::PayOutcomeKind::Pending);
    return outcome;
}

}  // namespace

namespace Comm {

// The upper limit of bounded() is exclusive, so the index runs from 0 to 61 over the 62
// characters. Used as nonce_str, the string makes two requests for the same order differ in text
// and signature.
QString RandomString32() {
    static const QString chars =
        QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    QString out;
    out.reserve(32);
    for (int i = 0; i < 32; ++i)
        out += chars[QRandomGenerator::system()->bounded(static_cast<int>(chars.size()))];
    return out;
}

// Values are joined raw, without percent-encoding, because the result is text to be hashed and not
// part of a URL.
QString JoinQuery(const PayFields& pairs) {
    QStringList parts;
    for (const auto& p : pairs) parts << p.first + QLatin1Char('=') + p.second;
    return parts.join(QLatin1Char('&'));
}

QString ToXml(const PayFields& pairs) {
    QString xml = QStringLiteral("<xml> ");
    for (const auto& p : pairs) {
        QString value = p.second;
        // A "]]>" inside a value would end its CDATA section early. It is split so that "]]"
        // closes one section and ">" starts the next; a parser joins the two and returns the
        // original value. Element names are not escaped, so they must be valid XML names.
        value.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
        xml += QLatin1Char('<') + p.first + QLatin1String("><![CDATA[") + value + QLatin1String("]]></") +
               p.first + QLatin1Char('>');
    }
    return xml + QStringLiteral("</xml>");
}

// Failures return silently, and callers notice when they read the file back. The file is closed
// when the function returns, so its content is complete for the next reader.
void WriteUtf8File(const QString& fileName, const QString& text) {
    QDir().mkpath(AppPaths::path(kPayTmpFolder));
    const QString path = payTmpPath(fileName);
    if (path.isEmpty()) return;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    f.write("\xEF\xBB\xBF");
    f.write(text.toUtf8());
}

// The host is stored without scheme or path, as both are added here. A blank host gives an empty
// URL, which payPost reports as a missing setting without trying to connect.
QString PayGatewaySettings::url() const {
    const QString h = host.trimmed();
    return h.isEmpty() ? QString() : QStringLiteral("https://") + h + QStringLiteral("/pay/gateway");
}

PayGatewaySettings PayGatewaySettings::load() {
    PayGatewaySettings s;
    s.connectTimeoutMs = Timings::current().payConnectMs;
    s.readTimeoutMs = Timings::current().payReadMs;
    // Without a settings file the host and CA file keep their defaults, while the timeouts are
    // already filled in.
    if (!QFile::exists(InstallSettings::filePath())) return s;
    QSettings ini(InstallSettings::filePath(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("PayGateway"));
    s.host = ini.value(QStringLiteral("Host")).toString().trimmed();
    s.caFile = ini.value(QStringLiteral("CaFile")).toString().trimmed();
    return s;
}

// The gateway counts in whole fen. Rounding is needed because 0.29 * 100 is 28.999999999999996 in
// binary; it gives "29", where truncation would charge 28.
QString TotalFeeText(double amount) { return NumText(RoundAmount(amount * 100.0, 0)); }

// Returns the refusal text, or an empty string when the input is acceptable. The code is trimmed
// as in MicropayFields, so the text checked is the text sent.
QString CheckPayInput(const QString& authCode, double amount) {
    const QString code = authCode.trimmed();
    if (code.isEmpty()) return QStringLiteral("授权码不能为空！");
    // The explicit range admits ASCII digits only; QChar::isDigit would also let full-width digits
    // through.
    const bool digits = std::all_of(code.begin(), code.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!digits || code.size() < 10 || code.size() > 30) return QStringLiteral("授权码必须是10到30位数字！");
    // The negated comparison also refuses NaN. The second test catches amounts that round to no
    // fen at all: 0.004 becomes 0.4, then 0.
    if (!(amount > 0) || RoundAmount(amount * 100.0, 0) < 1) return QStringLiteral("付款金额必须大于0！");
    return {};
}

// The order of the fields is free, since PaySigningText sorts them. A global that is empty drops
// out of the request instead of being sent blank.
PayFields MicropayFields(const PayRequestInput& input) {
    return payWithoutEmpty({
        {QStringLiteral("auth_code"), input.authCode.trimmed()},
        {QStringLiteral("mch_id"), csMchid},
        {QStringLiteral("nonce_str"), RandomString32()},
        {QStringLiteral("body"), companyShortName},
        {QStringLiteral("out_trade_no"), input.orderNo},
        {QStringLiteral("total_fee"), TotalFeeText(input.amount)},
        {QStringLiteral("service"), kPayService},
        {QStringLiteral("mch_create_ip"), localIp},
    });
}

PayFields TradeQueryFields(const QString& orderNo) {
    return payWithoutEmpty({
        {QStringLiteral("mch_id"), csMchid},
        {QStringLiteral("nonce_str"), RandomString32()},
        {QStringLiteral("out_trade_no"), orderNo},
        {QStringLiteral("service"), kPayQueryService},
    });
}

// With fields b=2, a=1, an empty c and sign=X, and key K, the result is "a=1&b=2&key=K". The key
// goes on after the sort, so it stays last whatever the field names are.
QString PaySigningText(const PayFields& fields, const QString& key) {
    PayFields sorted;
    for (const auto& p : fields)
        if (p.first != QLatin1String("sign") && !p.second.isEmpty()) sorted.append(p);
    // QString's < compares code units, independent of the locale; a locale-aware order could place
    // names with underscores or capitals differently and change the hash.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    sorted.append({QStringLiteral("key"), key});
    return JoinQuery(sorted);
}

QString PaySign(const PayFields& fields, const QString& key) {
    return QString::fromLatin1(
        QCryptographicHash::hash(PaySigningText(fields, key).toUtf8(), QCryptographicHash::Md5)
            .toHex()
            .toUpper());
}

// An answer that cannot be written or read back comes out empty and so fails the signature check.
PayAnswer ReadPayAnswer(const QString& answerText) {
    PayAnswer answer;
    const QString fileName =
        QStringLiteral("w") + Clock::now().toString(QStringLiteral("yyMMddHHmmss")) + QStringLiteral("xml");
    WriteUtf8File(fileName, answerText);
    QFile f(payTmpPath(fileName));
    if (!f.open(QIODevice::ReadOnly)) return answer;
    QXmlStreamReader xml(&f);
    // The root's name is not checked; its direct children become the fields. A parse error ends
    // the loop and keeps what was read so far, leaving the signature check to judge the remainder.
    if (xml.readNextStartElement()) {
        while (xml.readNextStartElement()) {
            const QString name = xml.name().toString();
            answer.fields.insert(name, xml.readElementText(QXmlStreamReader::IncludeChildElements));
        }
    }
    f.close();
    f.remove();
    return answer;
}

// Recomputes the signature from the fields received. A missing "sign" fails at once, which also
// covers an empty answer. Case is ignored because PaySign yields upper-case hex and the gateway
// may send lower case.
bool PayAnswerSignatureOk(const PayAnswer& answer, const QString& key) {
    const QString given = answer.value(QStringLiteral("sign"));
    if (given.isEmpty()) return false;
    PayFields fields;
    for (auto it = answer.fields.cbegin(); it != answer.fields.cend(); ++it) {
        if (it.key() == QLatin1String("sign")) continue;
        if (!kPayAnswerSignsEmptyValues && it.value().isEmpty()) continue;
        fields.append({it.key(), it.value()});
    }
    return PaySign(fields, key).compare(given, Qt::CaseInsensitive) == 0;
}

// A state outside this table gives an empty text.
QString TradeStateText(const QString& tradeState) {
    static const QMap<QString, QString> texts = {
        {QStringLiteral("SUCCESS"), QStringLiteral("SUCCESS—支付成功")},
        {QStringLiteral("REFUND"), QStringLiteral("REFUND—转入退款")},
        {QStringLiteral("NOTPAY"), QStringLiteral("NOTPAY—未支付")},
        {QStringLiteral("CLOSED"), QStringLiteral("CLOSED—已关闭")},
        {QStringLiteral("REVOKED"), QStringLiteral("REVOKED—已冲正")},
        {QStringLiteral("USERPAYING"), QStringLiteral("USERPAYING—用户支付中")},
        {QStringLiteral("PAYERROR"), QStringLiteral("PAYERROR—支付失败(其他原因，如银行返回失败)")},
    };
    return texts.value(tradeState);
}

// The tests run from the outside in, each relying on the one before: signature and status, then
// result_code, then trade_state. An absent field reads as empty, not "0", so an answer without
// status or result_code cannot count as paid. For example, status 0, result_code 1 and need_query
// Y gives Pending; the same without need_query gives Failure.
PayOutcome ClassifyPayAnswer(const PayAnswer& answer, bool query, bool signatureOk) {
    PayOutcome out;
    const QString zero = QStringLiteral("0");
    if (!signatureOk || answer.value(QStringLiteral("status")) != zero) {
        out.kind = PayOutcomeKind::Failure;
        out.text = query ? QStringLiteral("查询失败") : QStringLiteral("支付失败");
    } else if (answer.value(QStringLiteral("result_code")) != zero) {
        const bool needQuery = answer.value(QStringLiteral("need_query")) == QLatin1String("Y");
        out.kind = needQuery ? PayOutcomeKind::Pending : PayOutcomeKind::Failure;
        out.text = answer.value(QStringLiteral("err_msg"));
    } else if (const QString state = answer.value(QStringLiteral("trade_state")); !state.isEmpty()) {
        // The kind says only that a state was reported: CLOSED and REFUND arrive here too, with
        // tradeSucceeded false. Callers must test that flag.
        out.kind = PayOutcomeKind::TradeState;
        out.tradeSucceeded = state == QLatin1String("SUCCESS");
        out.text = TradeStateText(state) + QStringLiteral(" 付款金额：") +
                   answer.value(QStringLiteral("total_fee")) + QStringLiteral(" 分");
    } else {
        out.kind = PayOutcomeKind::Paid;
        out.text = QStringLiteral("支付成功");
    }
    return out;
}

void RecordPayment(const PayAnswer& answer, const PayRequestInput& input, bool pending) {
    // The number is the one this workstation asked for, whatever the answer echoes.
    const QString& orderNo = input.orderNo;
    // Paired with `values` by position, 16 entries each; a column added here needs its value at
    // the same place there.
    const QStringList columns = {QStringLiteral("gl_djh"),
                                 QStringLiteral("auth_code"),
                                 QStringLiteral("out_trade_no"),
                                 QStringLiteral("total_fee"),
                                 QStringLiteral("mch_create_ip"),
                                 QStringLiteral("service"),
                                 QStringLiteral("err_code"),
                                 QStringLiteral("err_msg"),
                                 QStringLiteral("trade_type"),
                                 QStringLiteral("transaction_id"),
                                 QStringLiteral("out_transaction_id"),
                                 QStringLiteral("time_end"),
                                 QStringLiteral("mch_id"),
                                 QStringLiteral("wx_flag"),
                                 QStringLiteral("wx_time"),
                                 QStringLiteral("a_name")};
    // The fee comes from the request, in fen, not from the answer. A pending row stores NULL for
    // service and err_code and a fixed note that a query is needed.
    DBO::Params values = {orderNo,
                          input.authCode.trimmed(),
                          orderNo,
                          RoundAmount(input.amount * 100.0, 0),
                          localIp,
                          pending ? QVariant() : QVariant(answer.value(QStringLiteral("service"))),
                          pending ? QVariant() : QVariant(answer.value(QStringLiteral("err_code"))),
                          pending ? QStringLiteral("需要查询") : answer.value(QStringLiteral("err_msg")),
                          answer.value(QStringLiteral("trade_type")),
                          answer.value(QStringLiteral("transaction_id")),
                          answer.value(QStringLiteral("out_transaction_id")),
                          answer.value(QStringLiteral("time_end")),
                          csMchid,
                          input.mode,
                          Clock::nowText(),
                          adminName};
    // A payment the customer made is never lost to a value longer than its column: each text is cut
    // to the column's width.
    for (int i = 0; i < columns.size(); ++i) {
        // A 40-character text for a column of width 32 keeps its first 32 characters. NULLs and
        // the numeric fee are not strings and pass unchanged.
        const int width = payRecordWidth(columns[i]);
        if (width > 0 && values[i].typeId() == QMetaType::QString && values[i].toString().size() > width)
            values[i] = values[i].toString().left(width);
    }
    DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_wxfk (%1) VALUES (%2)")
                         .arg(columns.join(QStringLiteral(", ")),
                              QStringList(columns.size(), QStringLiteral("?")).join(QStringLiteral(", "))),
                     values);
}

// Bad input throws Refusal before any file is written or request sent, so nothing can have been
// charged.
PayOutcome GatewayPay(const PayRequestInput& input, const PayGatewaySettings& gateway) {
    if (const QString refused = CheckPayInput(input.authCode, input.amount); !refused.isEmpty())
        throw Refusal(refused);
    return payExchange(MicropayFields(input), input, gateway, false);
}

// Only the order number goes to the gateway, but the other members of `input` should be those of
// the original payment: a paid or pending answer stores them in a new row.
PayOutcome GatewayQuery(const PayRequestInput& input, const PayGatewaySettings& gateway) {
    return payExchange(TradeQueryFields(input.orderNo), input, gateway, true);
}

}  // namespace Comm
