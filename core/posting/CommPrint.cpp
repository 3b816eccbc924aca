/*
 * Fills the header variables of a printed document and builds the SELECT for its printed lines.
 * SetPrintVariables looks the kind up in a table, and the setter found there reads the header row
 * by document number, then the names it refers to, and stores everything as text in the
 * PrintVariables passed in. BuildPrintLinesSql works from a second table with its own kind codes
 * and returns a statement with its parameters for the caller to open. For sales and purchase
 * receipts it may first write scratch rows under adminName that this statement joins to, so
 * building it can change the database. AmountInCapitals turns amounts into words from their
 * digits, not through a double.
 */
#include "core/posting/CommPrint.h"

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/CommTransaction.h"
#include "core/state/CommLog.h"
#include "core/state/CommRoutines.h"
#include "core/state/CommState.h"

namespace Comm {

// ---------------------------------------------------------------- variables

int PrintVariables::indexOf(const QString& name) const {
    // A linear scan in the order the names were first set. At most one entry can match, because
    // set() replaces the value of a name it finds instead of adding a second entry.
    for (size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i].first.compare(name, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    return -1;
}

void PrintVariables::set(const QString& name, const QString& value) {
    const int i = indexOf(name);
    // Setting "CKNAME" after "ckName" replaces the value in place, so the entry also keeps its
    // position in names().
    if (i >= 0)
        m_items[static_cast<size_t>(i)].second = value;
    else
        m_items.emplace_back(name, value);
}

QString PrintVariables::value(const QString& name) const {
    const int i = indexOf(name);
    // A name never set and a name set to empty text look the same here; contains() tells them
    // apart.
    return i < 0 ? QString() : m_items[static_cast<size_t>(i)].second;
}

QStringList PrintVariables::names() const {
    QStringList out;
    for (const auto& item : m_items) out << item.first;
    return out;
}

// ---------------------------------------------------------------- capitals

QString DigitToCapital(const QString& digit) {
    static const QString capitals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    // QChar::isDigit also accepts decimal digits of other scripts, which would index far beyond
    // the ten capitals; the upper bound leaves '0' to '9'.
    if (digit.size() != 1 || !digit[0].isDigit() || digit[0].unicode() > '9') return {};
    return QString(capitals[digit[0].unicode() - '0']);
}

// Above the yuan, which is place 3, places run in groups of four: 4, 5 and 6 are 拾, 佰 and 仟, 7 is
// 万, 8 to 10 repeat the three words and 11 is 亿. The group places 7, 11, 15 up to 27 are listed
// one by one because their word differs each time; the places between them follow from place % 4.
QString CapitalUnit(int place) {
    switch (place) {
        case 1:
            return QStringLiteral("分");
        case 2:
            return QStringLiteral("角");
        case 7:
            return QStringLiteral("万");
        case 11:
            return QStringLiteral("亿");
        case 15:
            return QStringLiteral("万亿");
        case 19:
            return QStringLiteral("亿亿");
        case 23:
            return QStringLiteral("万亿亿");
        case 27:
            return QStringLiteral("亿亿亿");
        default:
            break;
    }
    // Catches place 3, whose 元 is written by AmountInCapitals itself, and places outside the range
    // that has words.
    if (place < 4 || place > 30) return {};
    switch (place % 4) {
        case 0:
            return QStringLiteral("拾");
        case 1:
            return QStringLiteral("佰");
        case 2:
            return QStringLiteral("仟");
        default:
            return {};
    }
}

namespace {

// The amount as a digit string of whole fen.
QString fenDigits(const QString& amount) {
    const int point = amount.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? amount : amount.left(point);
    const QString decimals = point < 0 ? QString() : amount.mid(point + 1);
    if (amount.size() < 4) {
        // Short amounts below one yuan ("0", "0.5", ".29") go by value. Counted from the digits
        // rather than through a double, where .29 * 100 truncates to 28.
        const QString fen = (decimals + QStringLiteral("00")).left(2);
        bool ok = false;
        const qlonglong value = (whole.isEmpty() ? 0 : whole.toLongLong(&ok)) * 100 + fen.toLongLong();
        // From 100 fen on, a short text falls through to the general path: "1.5" gives 150 here
        // and is built again as "150" below. An empty text ends here as "0".
        if (value < 100) return QString::number(value);
    }
    // Leading zeros must go, because AmountInCapitals takes the place of the first digit from the
    // length of the result: "0012.50" becomes "1250", four digits that start at 拾.
    QString text = amount;
    while (text.startsWith(QLatin1Char('0'))) text.remove(0, 1);
    const int p = text.indexOf(QLatin1Char('.'));
    if (p < 0) return text + QStringLiteral("00");
    const QString intDigits = text.left(p);
    const QString after = text.mid(p + 1);
    if (p == 0) return after.left(2);
    if (after.isEmpty()) return intDigits + QStringLiteral("00");
    // A single decimal means tenths and needs a zero behind it: "12.5" gives "1250", where "125"
    // would be read as 1.25.
    if (after.size() == 1) return intDigits + after + QLatin1Char('0');
    return intDigits + after.left(2);
}

}  // namespace

// Walks the fen digits from left to right; the place of a digit is the number of digits from it to
// the end. For "1005" the digits are "100500": the 1 at place 6 gives 壹仟, the zeros at 5 and 4
// write nothing but leave zeroPending set, the 5 at place 3 writes 零伍 and then 元, and the closing
// "00" adds 整.
QString AmountInCapitals(const QString& amountText) {
    QString sign;
    QString amount = amountText;
    // The sign comes off before the character check, which would reject it; a second minus is
    // still refused there.
    if (amount.startsWith(QLatin1Char('-'))) {
        sign = QStringLiteral("负");
        amount.remove(0, 1);
    }
    for (const QChar c : amount)
        if (!(c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9')))) return {};

    const QString f = fenDigits(amount);
    QString out;
    // Set by a zero digit and written as one 零 ahead of the next non-zero digit, so a run of zeros
    // inside the number gives a single 零 and zeros at the end give none.
    bool zeroPending = false;
    // True while the word of a four-digit group may still be due. 10000000 fen has its 1 at place
    // 8 (壹拾), so the zero at place 7 must still write 万. In 10000000000 fen the 1 at place 11 has
    // written 亿 itself and cleared the flag, so the zero at place 7 adds no stray 万.
    bool groupOpen = true;
    for (int i = 0; i < f.size(); ++i) {
        const int place = static_cast<int>(f.size()) - i;
        // The bound keeps out place 3, which also leaves 3 when divided by 4 but is the yuan and
        // is handled below.
        const bool groupPlace = place > 4 && place % 4 == 3;
        const QString digit(f[i]);
        if (digit != QLatin1String("0")) {
            if (zeroPending) out += QStringLiteral("零");
            out += DigitToCapital(digit) + CapitalUnit(place);
            zeroPending = false;
            // A digit on the group place has just written the group word through CapitalUnit; a
            // digit on another place opens a group whose word may still be due.
            groupOpen = !groupPlace;
        } else {
            zeroPending = true;
            if (groupPlace && groupOpen) {
                out += CapitalUnit(place);
                zeroPending = false;
                groupOpen = false;
            }
        }
        // 元 is written even when the yuan digit is zero, and it drops a zero pending from before
        // it: "10.05" reads 壹拾元零伍分, where the 零 comes from the tenths alone.
        if (place == 3) {
            out += QStringLiteral("元");
            zeroPending = false;
        }
    }
    if (f.endsWith(QLatin1String("00"))) out += QStringLiteral("整");
    out = sign + out;
    // Both texts mean that no digit was written: "0" and an empty text arrive here with nothing,
    // "0.00" with just 整.
    if (out.isEmpty() || out == QLatin1String("整")) out = QStringLiteral("零元整");
    return out;
}

// ---------------------------------------------------------------- header variables

namespace {

// Gives empty text when there is no row, so the setters below can read from a header, supplier or
// member that was not found and still set their variables.
QString printFirstText(const DBO::Rows& rows, const char* field) {
    return rows.isEmpty() ? QString() : rows.text(0, QString::fromLatin1(field));
}

// Table and column names cannot be bound as parameters, so they pass through CheckedIdentifier,
// while the key is bound. Callers read row 0, which is the row with the lowest id when a key
// occurs more than once.
DBO::Rows printRowBy(const QString& table, const QString& keyColumn, const QString& key) {
    return DBO::OpenSelectSql(QStringLiteral("SELECT * FROM %1 WHERE %2 = ? ORDER BY id")
                                  .arg(DBO::CheckedIdentifier(table), DBO::CheckedIdentifier(keyColumn)),
                              {key});
}

// The table and column names are spliced in as they stand, so pass fixed literals as the two
// callers below do; the key is bound.
QString printNameBy(const char* table, const char* keyColumn, const char* nameColumn, const QString& key) {
    return DBO::QueryValue(
        QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
            .arg(QLatin1String(nameColumn), QLatin1String(table), QLatin1String(keyColumn)),
        {key});
}

QString printWarehouseName(const QString& ckSn) { return printNameBy("jxc_ckxx", "ck_sn", "ck_name", ckSn); }
QString printHandlerName(const QString& uSn) { return printNameBy("jxc_user", "u_sn", "u_name", uSn); }

void printSetCompany(PrintVariables& v) {
    v.set(QStringLiteral("comName"), companyName);
    v.set(QStringLiteral("comTele"), companyTele);
    v.set(QStringLiteral("comLxr"), companyContact);
    v.set(QStringLiteral("comAddress"), companyAddress);
}

// name <- column of the header row, for each pair.
void printSetFields(PrintVariables& v, const DBO::Rows& row,
                    std::initializer_list<std::pair<const char*, const char*>> pairs) {
    // With an empty row set this still sets each name, to empty text, so a value left by the
    // template or an earlier document does not survive.
    for (const auto& [name, column] : pairs) v.set(QString::fromLatin1(name), printFirstText(row, column));
}

void printSetSupplier(PrintVariables& v, const QString& ghsSn) {
    const DBO::Rows s = printRowBy(QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_sn"), ghsSn);
    printSetFields(v, s,
                   {{"ghsName", "ghs_name"},
                    {"ghsLxr", "ghs_lxr"},
                    {"ghsTele", "ghs_tele"},
                    {"ghsAddress", "ghs_address"}});
}

// The header's kh_sn is looked up as hy_sn, so a customer without a row in jxc_hyxx gives no rows
// and the member variables come out empty.
DBO::Rows printMemberOf(const DBO::Rows& head) {
    return printRowBy(QStringLiteral("jxc_hyxx"), QStringLiteral("hy_sn"), printFirstText(head, "kh_sn"));
}

// The variables shared by split and bundle: the goods being split or bundled. `prefix` is "cf" or
// "kb"; the date column is cf_cfrq or kb_kbrq.
void setSplitOrBundle(PrintVariables& v, const QString& number, const char* table, const QString& prefix) {
    // Takes the header with the highest id, whereas printRowBy puts the lowest first. The LEFT
    // JOIN keeps the header even when its goods is gone; the goods names are then empty.
    const DBO::Rows h = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT a.*, b.g_name, b.dw_name, b.gg_name, b.color_name FROM %1 a "
            "LEFT JOIN jxc_goods b ON b.g_sn = a.g_sn WHERE a.gl_djh = ? ORDER BY a.id DESC LIMIT 1")
            .arg(QLatin1String(table)),
        {number});
    const auto col = [&](const char* suffix) { return prefix + QLatin1String(suffix); };
    const auto text = [&](const QString& column) { return h.isEmpty() ? QString() : h.text(0, column); };
    printSetCompany(v);
    // The prefix goes in twice: "cf_", then "cf", then "rq".
    v.set(QStringLiteral("jhDate"), text(col("_") + prefix + QStringLiteral("rq")));
    v.set(QStringLiteral("aName"), text(QStringLiteral("a_name")));
    v.set(QStringLiteral("ckName"),
          h.isEmpty() ? QString() : printWarehouseName(text(QStringLiteral("ck_sn"))));
    v.set(QStringLiteral("uName"), h.isEmpty() ? QString() : printHandlerName(text(QStringLiteral("u_sn"))));
    printSetFields(v, h,
                   {{"gName", "g_name"},
                    {"gSn", "g_sn"},
                    {"dwName", "dw_name"},
                    {"ggName", "gg_name"},
                    {"colorName", "color_name"}});
    v.set(QStringLiteral("cfCbj"), text(col("_cbj")));
    v.set(QStringLiteral("cfSl"), text(col("_sl")));
    // Worked out from unit cost and quantity: 2.5 for 4 pieces gives 10. The variable names begin
    // with cf for a bundle as well.
    v.set(QStringLiteral("cfZje"),
          h.isEmpty() ? QString() : NumText(h.num(0, col("_cbj")) * h.num(0, col("_sl"))));
    v.set(QStringLiteral("cfNote"), text(col("_note")));
}

// Loss and overflow share their variables but for the title and the columns' prefix.
void setLossOrOverflow(PrintVariables& v, const QString& number, const char* table, const char* prefix,
                       const QString& title) {
    const QString p = QString::fromLatin1(prefix);
    const DBO::Rows h = printRowBy(QString::fromLatin1(table), QStringLiteral("gl_djh"), number);
    v.set(QStringLiteral("title"), title);
    // With the prefix "bs" this reads bs_bsrq, with "by" it reads by_byrq.
    v.set(QStringLiteral("jhDate"),
          h.isEmpty() ? QString() : h.text(0, p + QStringLiteral("_") + p + QStringLiteral("rq")));
    v.set(QStringLiteral("aName"), printFirstText(h, "a_name"));
    v.set(QStringLiteral("ckName"), h.isEmpty() ? QString() : printWarehouseName(printFirstText(h, "ck_sn")));
    v.set(QStringLiteral("uName"), h.isEmpty() ? QString() : printHandlerName(printFirstText(h, "u_sn")));
    v.set(QStringLiteral("dNote"), h.isEmpty() ? QString() : h.text(0, p + QStringLiteral("_note")));
    printSetCompany(v);
}

void setPurchase(PrintVariables& v, const QString& number) {
    const DBO::Rows h = printRowBy(QStringLiteral("jxc_jhd"), QStringLiteral("j_sn"), number);
    v.set(QStringLiteral("ckName"), h.isEmpty() ? QString() : printWarehouseName(printFirstText(h, "ck_sn")));
    v.set(QStringLiteral("jhDate"), printFirstText(h, "j_jhrq"));
    v.set(QStringLiteral("uName"), h.isEmpty() ? QString() : printHandlerName(printFirstText(h, "u_sn")));
    printSetFields(v, h,
                   {{"Kmmc", "j_kmmc"},
                    {"Note", "j_note"},
                    {"gldjh2", "j_sn2"},
                    {"checker", "j_checker"},
                    {"chkrq", "j_chkrq"},
                    {"xxyh", "j_yhje"},
                    {"xxyf", "j_yfje"},
                    {"xxsf", "j_sfje"},
                    {"aName", "a_name"}});
    printSetSupplier(v, printFirstText(h, "ghs_sn"));
    // For a number without a header these two are not empty like the rest: AmountInCapitals turns
    // the empty amount into 零元整.
    v.set(QStringLiteral("yf"), AmountInCapitals(printFirstText(h, "j_yfje")));
    v.set(QStringLiteral("sf"), AmountInCapitals(printFirstText(h, "j_sfje")));
}

// Works like setPurchase on the th_ columns but sets no xxyh, xxyf, xxsf, gldjh2 or aName.
// SetPrintVariables clears the variables first for this kind, so a template showing one of those
// names finds it unset.
void setPurchaseReturn(PrintVariables& v, const QString& number) {
    const DBO::Rows h = printRowBy(QStringLiteral("jxc_thd"), QStringLiteral("gl_djh"), number);
    v.set(QStringLiteral("ckName"), h.isEmpty() ? QString() : printWarehouseName(printFirstText(h, "ck_sn")));
    v.set(QStringLiteral("jhDate"), printFirstText(h, "th_thrq"));
    v.set(QStringLiteral("uName"), h.isEmpty() ? QString() : printHandlerName(printFirstText(h, "u_sn")));
    printSetFields(
        v, h, {{"Kmmc", "th_kmmc"}, {"Note", "th_note"}, {"checker", "th_checker"}, {"chkrq", "th_chkrq"}});
    printSetSupplier(v, printFirstText(h, "ghs_sn"));
    v.set(QStringLiteral("yf"), AmountInCapitals(printFirstText(h, "th_yfje")));
    v.set(QStringLiteral("sf"), AmountInCapitals(printFirstText(h, "th_sfje")));
}

void setSale(PrintVariables& v, const QString& number) {
    const DBO::Rows h = printRowBy(QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), number);
    // Without a header there is no customer number, and the member lookup would run with an empty
    // key.
    const DBO::Rows m = h.isEmpty() ? DBO::Rows() : printMemberOf(h);
    printSetFields(v, h,
                   {{"xxyh", "ls_yhje"}, {"xxyf", "ls_yfje"}, {"xxsf", "ls_sfje"}, {"aName", "a_name"}});
    printSetFields(v, m,
                   {{"hybh", "hy_bh"},
                    {"hyname", "hy_name"},
                    {"hyzje", "hy_zje"},
                    {"hyzhje", "hy_zhje"},
                    {"hyjf", "hy_jf"},
                    {"hytele", "hy_tele"}});
    printSetFields(v, h, {{"checker", "ls_checker"}, {"chkrq", "ls_chkrq"}});
    v.set(QStringLiteral("ckName"), h.isEmpty() ? QString() : printWarehouseName(printFirstText(h, "ck_sn")));
    printSetFields(v, h, {{"jhDate", "ls_xsrq"}, {"Note", "ls_note"}, {"Kmmc", "ls_kmmc"}});
    v.set(QStringLiteral("uName"), h.isEmpty() ? QString() : printHandlerName(printFirstText(h, "u_sn")));
    printSetFields(v, h, {{"gldjh2", "gl_djh2"}});
    v.set(QStringLiteral("yf"), AmountInCapitals(printFirstText(h, "ls_yfje")));
    v.set(QStringLiteral("sf"), AmountInCapitals(printFirstText(h, "ls_sfje")));
}

void setSaleReturn(PrintVariables& v, const QString& number) {
    const DBO::Rows h = printRowBy(QStringLiteral("jxc_xsthd"), QStringLiteral("gl_djh"), number);
    const DBO::Rows m = h.isEmpty() ? DBO::Rows() : printMemberOf(h);
    // A return stores negative amounts; the customer reads them as positive capitals.
    const auto negated = [&](const char* column) {
        // A stored -12.5 becomes 12.5 and reads 壹拾贰元伍角. Without a header the result is empty, not
        // 零元整 as in setSale.
        return h.isEmpty() ? QString() : AmountInCapitals(NumText(-h.num(0, QString::fromLatin1(column))));
    };
    v.set(QStringLiteral("yf"), negated("th_yfje"));
    v.set(QStringLiteral("sf"), negated("th_sfje"));
    printSetFields(v, m,
                   {{"hybh", "hy_bh"}, {"hyname", "hy_name"}, {"hyzje", "hy_zje"}, {"hyzhje", "hy_zhje"}});
    v.set(QStringLiteral("ckName"), h.isEmpty() ? QString() : printWarehouseName(printFirstText(h, "ck_sn")));
    printSetFields(v, h, {{"jhDate", "th_xsrq"}, {"Note", "th_note"}});
    v.set(QStringLiteral("uName"), h.isEmpty() ? QString() : printHandlerName(printFirstText(h, "u_sn")));
    printSetFields(v, h, {{"Kmmc", "th_kmmc"}, {"checker", "th_checker"}, {"chkrq", "th_chkrq"}});
}

void setTransfer(PrintVariables& v, const QString& number) {
    const DBO::Rows h = printRowBy(QStringLiteral("jxc_kcdbd"), QStringLiteral("gl_djh"), number);
    const DBO::Rows lines = DBO::OpenSelectSql(
        QStringLiteral("SELECT a.db_sl, b.g_sj FROM jxc_dbsp a LEFT JOIN jxc_goods b ON b.g_sn = a.g_sn "
                       "WHERE a.gl_djh = ?"),
        {number});
    // Summed from the lines at the g_sj the goods table holds now, so a reprint after a price
    // change can show another total.
    double total = 0;
    for (int i = 0; i < lines.count(); ++i)
        total += lines.num(i, QStringLiteral("db_sl")) * lines.num(i, QStringLiteral("g_sj"));
    v.set(QStringLiteral("yf"), AmountInCapitals(NumText(total)));
    v.set(QStringLiteral("jhDate"), printFirstText(h, "db_dbrq"));
    v.set(QStringLiteral("uName"), h.isEmpty() ? QString() : printHandlerName(printFirstText(h, "u_sn")));
    v.set(QStringLiteral("ckOut"), h.isEmpty() ? QString() : printWarehouseName(printFirstText(h, "ck_out")));
    v.set(QStringLiteral("ckIn"), h.isEmpty() ? QString() : printWarehouseName(printFirstText(h, "ck_in")));
    v.set(QStringLiteral("Note"), printFirstText(h, "db_note"));
    printSetCompany(v);
}

// A goods receipt (with its supplier) or issue: warehouse, date, note, handler and auditor.
void setFulfilment(PrintVariables& v, const QString& number, const char* header, const QString& p) {
    const DBO::Rows h = printRowBy(QString::fromLatin1(header), QStringLiteral("gl_djh"), number);
    v.set(QStringLiteral("ckName"), h.isEmpty() ? QString() : printWarehouseName(printFirstText(h, "ck_sn")));
    v.set(QStringLiteral("jhDate"), h.isEmpty() ? QString() : h.text(0, p + QStringLiteral("rq")));
    v.set(QStringLiteral("Note"), h.isEmpty() ? QString() : h.text(0, p + QStringLiteral("note")));
    v.set(QStringLiteral("uName"), h.isEmpty() ? QString() : printHandlerName(printFirstText(h, "u_sn")));
    v.set(QStringLiteral("chkName"), h.isEmpty() ? QString() : h.text(0, p + QStringLiteral("checker")));
    // An issue ends here and leaves the supplier variables unset, as SetPrintVariables has emptied
    // the list before this setter runs.
    if (p != QLatin1String("rk_")) return;
    const DBO::Rows s =
        printRowBy(QStringLiteral("jxc_ghsxx"), QStringLiteral("ghs_sn"), printFirstText(h, "ghs_sn"));
    printSetFields(v, s,
                   {{"ghsName", "ghs_name"},
                    {"ghsLxr", "ghs_lxr"},
                    {"ghsTele", "ghs_tele"},
                    {"ghsAddress", "ghs_address"}});
}

void setCount(PrintVariables& v, const QString& number) {
    const DBO::Rows h = printRowBy(QStringLiteral("jxc_kcpd"), QStringLiteral("gl_djh"), number);
    printSetFields(v, h, {{"jhDate", "pd_rq"}, {"Note", "pd_note"}});
    printSetCompany(v);
}

void setLoan(PrintVariables& v, const QString& number) {
    const DBO::Rows h = printRowBy(QStringLiteral("jxc_khjh"), QStringLiteral("gl_djh"), number);
    const DBO::Rows c =
        printRowBy(QStringLiteral("jxc_khxx"), QStringLiteral("kh_sn"), printFirstText(h, "kh_sn"));
    // Loans and their returns share the table jxc_khjh and are told apart by the number alone: one
    // that starts with HH, in capitals, is titled 还货, the others 借货.
    v.set(QStringLiteral("djName"),
          number.startsWith(QLatin1String("HH")) ? QStringLiteral("还货") : QStringLiteral("借货"));
    v.set(QStringLiteral("ckName"), h.isEmpty() ? QString() : printWarehouseName(printFirstText(h, "ck_sn")));
    printSetFields(v, h, {{"jhDate", "jh_rq"}, {"Note", "jh_note"}});
    v.set(QStringLiteral("uName"), h.isEmpty() ? QString() : printHandlerName(printFirstText(h, "u_sn")));
    printSetFields(
        v, c,
        {{"khName", "kh_name"}, {"khLxr", "kh_lxr"}, {"khTele", "kh_tele"}, {"khAddress", "kh_address"}});
}

}  // namespace

void SetPrintVariables(PrintVariables& vars, const QString& number, const QString& kind) {
    using Setter = void (*)(PrintVariables&, const QString&);
    struct Kind {
        const char* name;
        // When true, the old variables are dropped and the company ones set before the setter
        // runs. The setters marked false call printSetCompany themselves; a new entry marked false
        // has to do the same, or the company variables stay as the template had them.
        bool cleared;
        Setter set;
    };
    // Lambdas without captures convert to plain function pointers, which lets two kinds share one
    // setter with different tables and prefixes.
    static const Kind kinds[] = {
        {"cgjh", true, setPurchase},
        {"cgth", true, setPurchaseReturn},
        {"spxs", true, setSale},
        {"xsth", true, setSaleReturn},
        {"kcdb", false, setTransfer},
        {"spcf", false,
         [](PrintVariables& v, const QString& n) {
             setSplitOrBundle(v, n, "jxc_cfd", QStringLiteral("cf"));
         }},
        {"spkb", false,
         [](PrintVariables& v, const QString& n) {
             setSplitOrBundle(v, n, "jxc_kbd", QStringLiteral("kb"));
         }},
        {"spbs", false,
         [](PrintVariables& v, const QString& n) {
             setLossOrOverflow(v, n, "jxc_bsd", "bs", QStringLiteral("商品报损单"));
         }},
        {"spby", false,
         [](PrintVariables& v, const QString& n) {
             setLossOrOverflow(v, n, "jxc_byd", "by", QStringLiteral("商品报溢单"));
         }},
        {"kcpd", false, setCount},
        {"cgrk", true,
         [](PrintVariables& v, const QString& n) { setFulfilment(v, n, "jxc_rkd", QStringLiteral("rk_")); }},
        {"spck", true,
         [](PrintVariables& v, const QString& n) { setFulfilment(v, n, "jxc_ckd", QStringLiteral("ck_")); }},
        {"khjh", true, setLoan},
    };
    // The comparison is exact, letter case included. A kind that is not in the table leaves vars
    // untouched, without even the clearing.
    for (const Kind& k : kinds) {
        if (kind != QLatin1String(k.name)) continue;
        if (k.cleared) {
            vars.clear();
            printSetCompany(vars);
        }
        k.set(vars, number);
        return;
    }
}

// ---------------------------------------------------------------- print lines

namespace {

// One row of the table in printLineKind. Its table, columns, selection and order are spliced into
// the statement as SQL text, so they must be fixed fragments written in this table. The column
// list and the joins have to agree: a list that names c. needs classJoin, one that names d. needs
// warehouseJoin.
struct PrintLineKind {
    const char* kind;
    const char* sentence;
    const char* table;
    const char* numberColumn;
    const char* columns;    // after the FROM aliases a (lines), b (goods), c (class), d (warehouse)
    const char* selection;  // further condition on the lines, or empty
    const char* order;      // fixed order, or nullptr when the settings choose it
    bool classJoin;
    bool warehouseJoin;
};

constexpr const char* kPrintGoods = "b.g_name, b.dw_name, b.gg_name, b.color_name";
constexpr const char* kPrintGoodsMore =
    "b.g_name, b.dw_name, b.gg_name, b.color_name, b.g_sptm, b.g_bz, b.g_sccs, c.gc_name";

const PrintLineKind* printLineKind(const QString& kind) {
    // These byte arrays are static because the table below keeps bare pointers into them; as
    // locals they would be gone after the first call.
    static const QByteArray goodsMore = QByteArray("a.*, ") + kPrintGoodsMore;
    static const QByteArray goods = QByteArray("a.*, ") + kPrintGoods;
    // In SQL a NULL operand makes the whole || result NULL, so both sides have a COALESCE; without
    // it a line with no t_zp would lose its goods name.
    static const QByteArray sale = QByteArray(
        "a.*, COALESCE(b.g_name, '') || COALESCE(a.t_zp, '') AS g_name, b.dw_name, b.gg_name, b.color_name, "
        "a.ls_taxdj * a.ls_dzl AS sj, b.g_sptm, b.g_bz, b.g_sccs, c.gc_name");
    // A nullptr order marks a kind that the settings may sort and fill. Such a kind also needs its
    // branch in printRowsPerPage, or it is sorted but not filled; XS and CJ have both.
    static const PrintLineKind kinds[] = {
        {"XS", "打印商品销售单", "jxc_lsxssp", "gl_djh", sale.constData(), "a.ls_dzl > 0", nullptr, true,
         false},
        {"XT", "打印顾客退货单", "jxc_xsthsp", "gl_djh", goodsMore.constData(), "", "a.id", true, false},
        {"CJ", "打印采购进货单", "jxc_jhsp", "j_sn", goodsMore.constData(),
         "a.g_sn IS NOT NULL AND a.g_sn <> ''", nullptr, true, false},
        {"CT", "打印采购退货单", "jxc_thsp", "gl_djh", goodsMore.constData(), "", "a.id", true, false},
        {"DB", "打印库存调拨单", "jxc_dbsp", "gl_djh",
         "a.*, b.g_name, b.g_jm, b.dw_name, b.gg_name, b.color_name, b.g_sj, a.db_sl * b.g_sj AS zje", "",
         "a.id", false, false},
        {"BS", "打印商品报损单", "jxc_bssp", "gl_djh",
         "a.bs_sl AS sl, a.bs_dj AS dj, a.bs_zje AS zje, a.bs_note AS dnote, a.gl_djh, a.g_sn, "
         "b.g_name, b.dw_name, b.gg_name, b.color_name",
         "", "a.id", false, false},
        {"BY", "打印商品报溢单", "jxc_bysp", "gl_djh",
         "a.by_sl AS sl, a.by_dj AS dj, a.by_zje AS zje, a.by_note AS dnote, a.gl_djh, a.g_sn, "
         "b.g_name, b.dw_name, b.gg_name, b.color_name",
         "", "a.id", false, false},
        {"CF", "打印商品拆分单", "jxc_cfsp", "gl_djh",
         "a.*, b.g_name, b.dw_name, b.gg_name, b.color_name, d.ck_name", "", "a.id", false, true},
        {"KB", "打印商品捆绑单", "jxc_kbsp", "gl_djh",
         "a.*, b.g_name, b.dw_name, b.gg_name, b.color_name, d.ck_name", "", "a.id", false, true},
        {"PD", "打印库存盘点单", "jxc_kcpdsp", "gl_djh",
         "a.*, b.g_name, b.dw_name, b.gg_name, b.color_name, a.pd_sl - a.kc_sl AS cysl, b.g_sptm", "",
         "a.id DESC", false, false},
        {"RK", "打印商品入库单", "jxc_rksp", "gl_djh", goodsMore.constData(),
         "a.g_sn IS NOT NULL AND a.g_sn <> ''", "a.id", true, false},
        {"CK", "打印商品出库单", "jxc_cksp", "gl_djh", goodsMore.constData(),
         "a.g_sn IS NOT NULL AND a.g_sn <> ''", "a.id", true, false},
        {"khjh", "打印客户借货单", "jxc_khjhsp", "gl_djh", goods.constData(), "", "a.id", false, false},
    };
    for (const PrintLineKind& k : kinds)
        if (kind == QLatin1String(k.kind)) return &k;
    return nullptr;
}

// Left joins throughout, so a line whose goods, class or warehouse is missing still prints, with
// those columns empty. The class is reached through b, so its join must come after the goods join.
QString printJoins(const PrintLineKind& k) {
    QString out = QStringLiteral(" LEFT JOIN jxc_goods b ON b.g_sn = a.g_sn");
    if (k.classJoin) out += QStringLiteral(" LEFT JOIN jxc_goodsclass c ON c.gc_sn = b.gc_sn");
    if (k.warehouseJoin) out += QStringLiteral(" LEFT JOIN jxc_ckxx d ON d.ck_sn = a.ck_sn");
    return out;
}

// Rows per page of the kind's page filling; 0 when it does not fill. Read from the text itself, not
// the typed view: a setting that is no whole number must stop the print, not print unfilled.
int printRowsPerPage(const QString& kind) {
    const QString setting = kind == QLatin1String("XS")   ? csCs005
                            : kind == QLatin1String("CJ") ? csCs006
                                                          : QString();
    if (setting.isEmpty() || setting == QLatin1String("0")) return 0;
    bool ok = false;
    // Blanks around the number are accepted, so " 20 " counts as 20, while "12.5" or a text of
    // blanks is refused. A negative number parses and then means no filling, like "0".
    const int n = setting.trimmed().toInt(&ok);
    if (!ok) throw Refusal(QStringLiteral("每页打印行数“%1”不是有效的整数。").arg(setting));
    return n > 0 ? n : 0;
}

// Writes the operator's scratch rows: one per line of the document in line order, then blanks to
// a whole multiple of n.
void printFillScratchRows(const PrintLineKind& k, const QString& number, int n) {
    // Clearing, copying and padding share one transaction, so a failure on the way does not get
    // committed as a half-filled set.
    Transaction tx;
    ClearTempLines();
    // The kind's selection is not applied here, so a line it leaves out still takes a scratch row
    // and counts towards the page.
    const DBO::Rows lines =
        DBO::OpenSelectSql(QStringLiteral("SELECT id FROM %1 WHERE %2 = ? ORDER BY id")
                               .arg(QLatin1String(k.table), QLatin1String(k.numberColumn)),
                           {number});
    const QString insert = QStringLiteral("INSERT INTO jxc_tempspxf (rid, a_name) VALUES (?, ?)");
    for (int i = 0; i < lines.count(); ++i)
        DBO::ExecSqlText(insert, {lines.integer(i, QStringLiteral("id")), adminName});
    const int count =
        DBO::QueryValue(QStringLiteral("SELECT COUNT(*) FROM jxc_tempspxf WHERE a_name = ?"), {adminName})
            .toInt();
    // With n = 10, 23 lines leave 3 on the last page and get 7 blanks, 30 rows in all. With 20
    // lines, or none, the result is 10, a whole page of blanks, and the check below skips it.
    const int blanks = n - count % n;
    // Blanks carry rid 0, which must not be the id of a real line, since the print statement joins
    // lines by a.id = t.rid.
    if (blanks != n)
        for (int i = 0; i < blanks; ++i) DBO::ExecSqlText(insert, {0, adminName});
    tx.commit();
}

// Order of printed sales and purchase receipts by csDysx. Filled pages keep their blank rows last.
QString printSettingsOrder(bool filled) {
    // Without the CASE the blank rows would land wherever the database sorts NULL. Lines left out
    // by the selection have no a.id either and go to the end with them; in the orders by t.id they
    // keep their place.
    const QString blanksLast =
        filled ? QStringLiteral("CASE WHEN a.id IS NULL THEN 1 ELSE 0 END, ") : QString();
    const QString tie = filled ? QStringLiteral(", t.id") : QStringLiteral(", a.id");
    switch (settings.printLineOrder()) {
        case 0:
            return filled ? QStringLiteral(" ORDER BY t.id") : QStringLiteral(" ORDER BY a.id");
        case 1:
            return QStringLiteral(" ORDER BY ") + blanksLast + QStringLiteral("a.g_sn") + tie;
        case 2:
            return QStringLiteral(" ORDER BY ") + blanksLast + QStringLiteral("b.g_name") + tie;
        default:
            // For a setting other than 0, 1 or 2 unfilled lines get no ORDER BY, so their order is
            // up to the database.
            return filled ? QStringLiteral(" ORDER BY t.id") : QString();
    }
}

}  // namespace

DBO::Query BuildPrintLinesSql(const QString& number, const QString& kind, bool writeLog) {
    DBO::Query query;
    const PrintLineKind* k = printLineKind(kind);
    if (!k) return query;
    const QString table = QLatin1String(k->table);
    const QString numberColumn = QLatin1String(k->numberColumn);
    const QString selection = QLatin1String(k->selection);
    // A kind with a fixed order skips the page setting altogether, so a malformed setting stops
    // just the kinds that use it.
    const int perPage = k->order ? 0 : printRowsPerPage(kind);
    if (perPage > 0) {
        printFillScratchRows(*k, number, perPage);
        // Every scratch row gives one printed row; a line left out by the selection prints blank.
        QString on = QStringLiteral("a.id = t.rid AND a.%1 = ?").arg(numberColumn);
        // The selection has to sit in the join condition. In the WHERE clause it would be tested
        // against the NULL columns of the blank rows and drop them.
        if (!selection.isEmpty()) on += QStringLiteral(" AND ") + selection;
        query.sql = QStringLiteral("SELECT %1 FROM jxc_tempspxf t LEFT JOIN %2 a ON %3%4 WHERE t.a_name = ?")
                        .arg(QLatin1String(k->columns), table, on, printJoins(*k)) +
                    printSettingsOrder(true);
        // Bound by position: the number belongs to the ON clause, which stands ahead of a_name in
        // the WHERE clause.
        query.params = {number, adminName};
    } else {
        QString where = QStringLiteral("a.%1 = ?").arg(numberColumn);
        if (!selection.isEmpty()) where += QStringLiteral(" AND ") + selection;
        query.sql =
            QStringLiteral("SELECT %1 FROM %2 a%3 WHERE %4")
                .arg(QLatin1String(k->columns), table, printJoins(*k), where) +
            (k->order ? QStringLiteral(" ORDER BY ") + QLatin1String(k->order) : printSettingsOrder(false));
        query.params = {number};
    }
    // Comes after the statement is built, so a refused page setting leaves no log entry. The entry
    // does not depend on the caller opening the statement.
    if (writeLog) WriteLog(QString::fromUtf8(k->sentence));
    return query;
}

}  // namespace Comm
