/*
 * Fills and prints the receipts of sales and of returns, all on the same two templates. The
 * Prepare functions first load the template for the paper width, then read the document's head
 * from the database and set the variables, and give the report its lines; the Print functions read
 * the settings, run the matching Prepare function and send the result out. Because the templates
 * are shared, sales and returns must set the same variable names and bring the same line fields.
 * Preview, raw raster output or the printer driver is chosen in printReceipt alone.
 */
#include "kit/report/PosReceipt.h"

#include <cmath>

#include "core/database/CommNumbers.h"
#include "core/state/CommSettings.h"
#include "kit/report/EscPosRaster.h"
#include "kit/report/Report.h"
#include "platform/PosDevices.h"
#include "platform/Prompt.h"

namespace PosReceipt {

namespace {

// Rounds to the decimals set for amounts before making the text, so a sum of two stored amounts
// prints no stray digits.
QString receiptAmount(double value) {
    return Comm::NumText(Comm::RoundAmount(value, Comm::AmountDecimals()));
}

}  // namespace

Settings LoadSettings() {
    Settings s;
    const DBO::Rows row = DBO::OpenSelectSql(QStringLiteral(
        "SELECT pp_bt1, pp_bt2, pp_jz1, pp_jz2, pp_kd, pp_bzxx, pp_zjdy, pp_fs FROM jxc_posprint "
        "ORDER BY id LIMIT 1"));
    // Without a row the defaults of Settings hold, among them one copy.
    if (row.isEmpty()) return s;
    s.bt1 = row.text(0, QStringLiteral("pp_bt1"));
    s.bt2 = row.text(0, QStringLiteral("pp_bt2"));
    s.jz1 = row.text(0, QStringLiteral("pp_jz1"));
    s.jz2 = row.text(0, QStringLiteral("pp_jz2"));
    // Only "0" means narrow paper; an empty or unknown value prints at 80 mm.
    s.narrow = row.text(0, QStringLiteral("pp_kd")).trimmed() == QLatin1String("0");
    s.preview = Comm::IsTrue(row.text(0, QStringLiteral("pp_bzxx")));
    s.printAfterSale = Comm::IsTrue(row.text(0, QStringLiteral("pp_zjdy")));
    // Text that is not a whole number reads as 0 copies; the default of 1 holds only when there is
    // no row at all.
    s.copies = row.text(0, QStringLiteral("pp_fs")).trimmed().toInt();
    return s;
}

QString TemplateName(const Settings& settings) {
    return settings.narrow ? QStringLiteral("posxp58.fr3") : QStringLiteral("posxp.fr3");
}

namespace {

// The tender text; a refund's tenders are stored negative and count by their size.
QString tenderText(const DBO::Rows& head, bool refund) {
    static const std::pair<const char*, const char*> tenders[] = {
        {"pos_xj", "现金结账"},    {"pos_czk", "储值卡结账"}, {"pos_yhk", "银行卡结账"},
        {"pos_djq", "代金券结账"}, {"pos_wxje", "微信结账"},  {"pos_zfbje", "支付宝结账"}};
    QString text;
    int used = 0;
    for (const auto& [column, name] : tenders) {
        if (head.isEmpty()) continue;
        const double v = head.num(0, QString::fromLatin1(column));
        // On a sale only amounts above 0 count. With `refund`, a cash amount of -20 counts as 20;
        // without it the tender would be passed over and the text stay empty.
        if (!((refund ? std::fabs(v) : v) > 0)) continue;
        // The first counted tender gives the name, so the order of the table decides it; from the
        // second on only the count matters, as the result is then "联合结账".
        if (++used == 1) text = QString::fromUtf8(name);
    }
    return used > 1 ? QStringLiteral("联合结账") : text;
}

}  // namespace

QString TenderText(const DBO::Rows& head) { return tenderText(head, false); }

namespace {

// The template of the settings' paper with their titles and footers; false (shown) when it is missing.
bool loadReceipt(Report& report, const Settings& settings) {
    // Comes first in each Prepare function, so a missing template stops the work before anything
    // is read from the database.
    if (!report.loadTemplate(TemplateName(settings))) {
        Prompt::Info(report.error());
        return false;
    }
    Comm::PrintVariables& v = report.variables();
    v.set("bt1", settings.bt1);
    v.set("bt2", settings.bt2);
    v.set("jz1", settings.jz1);
    v.set("jz2", settings.jz2);
    return true;
}

// The member's figures of a document head, empty without a member.
void setMemberVariables(Comm::PrintVariables& v, const DBO::Rows& head) {
    // The variables are set in both cases, so a report filled a second time does not keep the
    // figures of the member before.
    const bool member = !head.isEmpty() && !head.text(0, QStringLiteral("hy_sn")).isEmpty();
    const auto field = [&](const char* name) {
        return member ? head.text(0, QString::fromLatin1(name)) : QString();
    };
    v.set("hybh", field("hy_bh"));
    v.set("hyye", member ? receiptAmount(head.num(0, QStringLiteral("hy_zhje"))) : QString());
    v.set("hyjf", member ? Comm::NumText(head.num(0, QStringLiteral("hy_jf"))) : QString());
    v.set("hytele", field("hy_tele"));
    v.set("hymobile", field("hy_mobile"));
}

// Prints the prepared receipt as the settings say.
void printReceipt(Report& report, const Settings& settings, int copies) {
    // A preview wins over everything else, and the copy count is then not used.
    if (settings.preview) {
        report.preview();
    } else if (copies > 0 && PosDevices::receiptPrinterIsRaw()) {
        // A receipt printer without a driver gets the pages as raster images in its own width.
        const int dots = settings.narrow ? EscPosRaster::kDots58 : EscPosRaster::kDots80;
        // Job repeats the receipt `copies` times within one block of bytes, so it is sent once.
        // The dot width must match the template's paper, which is why both follow `narrow`.
        PosDevices::sendToReceiptPrinter(EscPosRaster::Job(report.prepare(), dots, copies));
    } else {
        // Also reached by a raw printer when `copies` is 0 or less, as the raster branch takes
        // only counts above 0. The print dialog is switched off by the `false`.
        report.print(copies, false, nullptr, PosDevices::receiptPrinter());
    }
}

}  // namespace

// The result tells only whether the template was loaded: a number that finds no head still gives
// true, with the document's variables empty.
bool Prepare(Report& report, const QString& saleNo, const Settings& settings) {
    if (!loadReceipt(report, settings)) return false;
    Comm::PrintVariables& v = report.variables();
    // Outer joins: a sale whose member or staff row was deleted still prints its amounts.
    const DBO::Rows head = DBO::OpenSelectSql(
        QStringLiteral("SELECT a.*, b.hy_bh, b.hy_name, b.hy_jf, b.hy_zhje, b.hy_tele, b.hy_mobile, c.u_name "
                       "FROM jxc_lsxsd a LEFT JOIN jxc_hyxx b ON b.hy_sn = a.hy_sn "
                       "LEFT JOIN jxc_user c ON c.u_sn = a.u_sn WHERE a.gl_djh = ? ORDER BY a.id LIMIT 1"),
        {saleNo});
    // These helpers give an empty text without a head row, so the receipt shows blanks rather than
    // zeros that look like real amounts.
    const auto field = [&head](const char* name) {
        return head.isEmpty() ? QString() : head.text(0, QString::fromLatin1(name));
    };
    const auto amount = [&head](const char* name) {
        return head.isEmpty() ? QString() : receiptAmount(head.num(0, QString::fromLatin1(name)));
    };
    // Points print as stored (whole or not), without the database's trailing zeros.
    const auto points = [&head](const char* name) {
        return head.isEmpty() ? QString() : Comm::NumText(head.num(0, QString::fromLatin1(name)));
    };
    // hy_sn comes from the sale's own row, since the join adds only the named member columns. A
    // sale whose member row was deleted therefore still counts as a member's sale.
    const bool member = !field("hy_sn").isEmpty();
    v.set("djlx", QString());
    v.set("jhDate", field("ls_xsrq"));
    v.set("khName", field("hy_name"));
    v.set("hyname", field("hy_name"));
    v.set("yfje", amount("ls_yfje"));
    // The change is added back to the stored amount, so that the printed sum less the printed
    // change gives ls_sfje: 85 stored and 15 change print as 100.
    v.set("sfje", head.isEmpty() ? QString()
                                 : receiptAmount(head.num(0, QStringLiteral("ls_sfje")) +
                                                 head.num(0, QStringLiteral("pos_zlje"))));
    v.set("mlje", amount("pos_mlje"));
    v.set("zlje", amount("pos_zlje"));
    v.set("zffs", TenderText(head));
    v.set("uName", field("u_name"));
    v.set("bcjf", member ? points("pos_sdjf") : QString());
    v.set("zjf", member ? points("hy_jf") : QString());
    v.set("Note", field("ls_note"));
    setMemberVariables(v, head);
    // The aliases pos_dj, pos_sl and pos_zje give sale lines the same field names as return lines.
    // In SQL, joining text with NULL gives NULL, so without COALESCE a line whose goods row is
    // gone, or whose t_zp is empty, would lose its whole name.
    report.setLines(DBO::OpenSelectSql(
        QStringLiteral("SELECT a.*, a.ls_dj AS pos_dj, a.ls_sl AS pos_sl, a.ls_zje AS pos_zje, "
                       "COALESCE(g.g_name, '') || COALESCE(a.t_zp, '') AS g_name, g.dw_name, g.gg_name, "
                       "g.color_name FROM jxc_lsxssp a LEFT JOIN jxc_goods g ON g.g_sn = a.g_sn "
                       "WHERE a.gl_djh = ? ORDER BY a.id"),
        {saleNo}));
    return true;
}

void Output(Report& report, const Settings& settings, int copies) { printReceipt(report, settings, copies); }

// One Settings value serves both steps, so template and dot width cannot disagree. True means the
// template was loaded and the receipt handed on; printReceipt reports no printing result.
bool Print(Report& report, const QString& saleNo, int copies) {
    const Settings settings = LoadSettings();
    if (!Prepare(report, saleNo, settings)) return false;
    printReceipt(report, settings, copies);
    return true;
}

QString ReturnTenderText(const QString& code) {
    static const char* const names[] = {"现金结账", "储值卡结账", "银行卡结账", "代金券结账", "联合结账"};
    bool ok = false;
    const int n = code.trimmed().toInt(&ok);
    // The codes count from 1 and the array from 0: "3" picks names[2], "银行卡结账". An empty text,
    // "abc" or "9" comes back unchanged, including its blanks.
    return ok && n >= 1 && n <= 5 ? QString::fromUtf8(names[n - 1]) : code;
}

namespace {

// A return receipt's head, read from `table` with the member under `memberColumn`, its operator and the
// return's lines; sets what both return receipts print alike.
class ReturnHead {
public:
    // Building the object already fills the report, so the template must be loaded before. Table
    // and column names cannot be bound as SQL parameters and are written into the statement; they
    // have to be fixed names from the code, while the return number is bound.
    ReturnHead(Report& report, const char* table, const char* memberColumn, const QString& returnNo)
        : m_rows(DBO::OpenSelectSql(
              QStringLiteral(
                  "SELECT a.*, b.hy_bh, b.hy_name, b.hy_jf, b.hy_zhje, b.hy_tele, b.hy_mobile, "
                  "c.u_name FROM %1 a LEFT JOIN jxc_hyxx b ON b.hy_sn = a.%2 "
                  "LEFT JOIN jxc_user c ON c.u_sn = a.u_sn WHERE a.gl_djh = ? ORDER BY a.id LIMIT 1")
                  .arg(QLatin1String(table), QLatin1String(memberColumn)),
              {returnNo})) {
        Comm::PrintVariables& v = report.variables();
        v.set("djlx", QStringLiteral("退货"));
        v.set("khName", field("hy_name"));
        v.set("hyname", field("hy_name"));
        v.set("uName", field("u_name"));
        v.set("zjf", member() ? Comm::NumText(m_rows.num(0, QStringLiteral("hy_jf"))) : QString());
        setMemberVariables(v, m_rows);
        // Both kinds of return take their lines from this table by the return number, whichever
        // table holds the head.
        report.setLines(DBO::OpenSelectSql(
            QStringLiteral("SELECT a.*, a.th_dj AS pos_dj, a.th_sl AS pos_sl, a.th_zje AS pos_zje, g.g_name, "
                           "g.dw_name, g.gg_name, g.color_name FROM jxc_xsthsp a LEFT JOIN jxc_goods g ON "
                           "g.g_sn = a.g_sn WHERE a.gl_djh = ? ORDER BY a.id"),
            {returnNo}));
    }
    const DBO::Rows& rows() const { return m_rows; }
    QString field(const char* name) const {
        return m_rows.isEmpty() ? QString() : m_rows.text(0, QString::fromLatin1(name));
    }
    QString amount(const char* name) const {
        return m_rows.isEmpty() ? QString() : receiptAmount(m_rows.num(0, QString::fromLatin1(name)));
    }
    bool member() const { return !field("hy_sn").isEmpty(); }

private:
    DBO::Rows m_rows;
};

}  // namespace

bool PrepareReturn(Report& report, const QString& returnNo, const Settings& settings) {
    if (!loadReceipt(report, settings)) return false;
    Comm::PrintVariables& v = report.variables();
    // The counter's return; the amounts are the refund, negative.
    const ReturnHead head(report, "jxc_xsthd", "kh_sn", returnNo);
    v.set("jhDate", head.field("th_xsrq"));
    v.set("yfje", head.amount("th_yfje"));
    // Printed as stored; unlike the till's return, no change is added.
    v.set("sfje", head.amount("th_sfje"));
    // Set to empty texts rather than left out, as the templates are shared with sales, which fill
    // both.
    v.set("zlje", QString());
    v.set("mlje", QString());
    v.set("zffs", head.rows().isEmpty() ? QString() : ReturnTenderText(head.field("pos_zffs")));
    v.set("bcjf", head.member() ? Comm::NumText(head.rows().num(0, QStringLiteral("pos_sdjf"))) : QString());
    v.set("Note", head.field("th_note"));
    return true;
}

bool PrepareTillReturn(Report& report, const QString& returnNo, const Settings& settings) {
    if (!loadReceipt(report, settings)) return false;
    Comm::PrintVariables& v = report.variables();
    const ReturnHead head(report, "jxc_posxsd", "hy_sn", returnNo);
    const DBO::Rows& rows = head.rows();
    v.set("jhDate", head.field("pos_xsrq"));
    v.set("yfje", head.amount("pos_yfje"));
    // Both amounts are added with their stored signs, as on a sale: -50 and 0 print as -50.
    v.set("sfje", rows.isEmpty() ? QString()
                                 : receiptAmount(rows.num(0, QStringLiteral("pos_sfje")) +
                                                 rows.num(0, QStringLiteral("pos_zlje"))));
    v.set("mlje", head.amount("pos_mlje"));
    v.set("zlje", head.amount("pos_zlje"));
    // The refund flag is needed because the till stores a return's tenders as negative amounts,
    // which the sale's rule would skip.
    v.set("zffs", tenderText(rows, true));
    v.set("bcjf", head.member() ? Comm::NumText(rows.num(0, QStringLiteral("pos_bcjf"))) : QString());
    v.set("Note", head.field("pos_note"));
    return true;
}

// Works as Print does, including the meaning of the result.
bool PrintTillReturn(Report& report, const QString& returnNo, int copies) {
    const Settings settings = LoadSettings();
    if (!PrepareTillReturn(report, returnNo, settings)) return false;
    printReceipt(report, settings, copies);
    return true;
}

bool PrintReturn(Report& report, const QString& returnNo, int copies) {
    const Settings settings = LoadSettings();
    if (!PrepareReturn(report, returnNo, settings)) return false;
    printReceipt(report, settings, copies);
    return true;
}

}  // namespace PosReceipt
