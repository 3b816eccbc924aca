/*
 * Supplies the register frame with the kinds YS, YF, SK and FK from one set of code steered by
 * RegisterKind: memberParty picks member or supplier, and money adds the write-off and account
 * fields. registrationSpec turns a kind into the window's texts, search, columns, routines and
 * prints, while RegistrationDialog enters or changes one document. The dialog takes its party from
 * argKhSn or argGhsSn on an add and from the window's current row on a modify, and save passes the
 * fields to Comm. Prints use a template file when it loads and a layout built here otherwise.
 */
#include "finance/Registrations.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>

#include "core/database/CommNumbers.h"
#include "core/database/DBO.h"
#include "core/money/CashBook.h"
#include "core/money/CommLedgers.h"
#include "core/money/CommRegisters.h"
#include "core/posting/CommPrint.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommSession.h"
#include "kit/CommCombos.h"
#include "kit/CommFormats.h"
#include "kit/SqlRowModel.h"
#include "kit/doc/QuickPicker.h"
#include "kit/report/ListReport.h"
#include "kit/report/Report.h"
#include "kit/report/ReportTemplate.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyedCombo.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

namespace {

// One pattern displays, parses and hands on dates: the date edit, showModify, save and the printed
// period share it, so a change here reaches the text that is stored.
const QString kDay = QStringLiteral("yyyy-MM-dd");

// The texts of one kind's window and dialog.
struct KindTexts {
    // Filled by position in textsOf, so a member added or moved here must be added or moved in the
    // tables there as well. An empty listTemplate has a meaning: the list prints from the grid.
    QString title, listTitle, partyCaption, partyColumn, amountCaption, balanceCaption;
    QString addCaption, modifyCaption, zeroAmount, accountCaption;
    QString askAudit, askCancel, askDelete;
    int auditRight;
    QString documentTemplate, listTemplate;
};

// The tables are function statics, so the returned reference stays valid after the call. A kind
// other than YS, YF or SK gets the FK texts, and unitOf falls through in the same way.
const KindTexts& textsOf(const Comm::RegisterKind& k) {
    static const KindTexts ys{"应收款登记",
                              "应收款登记表",
                              "客户名称",
                              "kh_name",
                              "应收金额",
                              "应收金额：",
                              "增加应收款",
                              "修改应收款",
                              "应收款不能为0！",
                              "",
                              "您确定要审核该应收款信息吗！",
                              "您确定要取消审核该应收款信息吗！",
                              "您确定要删除该应收款信息吗！",
                              7,
                              "ysyfysk.fr3",
                              ""};
    static const KindTexts yf{"应付款登记",
                              "应付款登记表",
                              "供货商名称",
                              "ghs_name",
                              "应付金额",
                              "应付金额：",
                              "增加应付款",
                              "修改应付款",
                              "应付款不能为0！",
                              "",
                              "您确定要审核该应付款信息吗！",
                              "您确定要取消审核该应付款信息吗！",
                              "您确定要删除该应付款信息吗！",
                              9,
                              "ysyfyfk.fr3",
                              ""};
    static const KindTexts sk{"收款登记",
                              "收款登记表",
                              "客户名称",
                              "kh_name",
                              "收款金额",
                              "应收金额：",
                              "增加收款",
                              "修改收款",
                              "收款不能为0！",
                              "收款账户：",
                              "您确定要审核该收款信息吗！",
                              "您确定要取消审核该收款信息吗！",
                              "您确定要删除该应收款信息吗！",
                              8,
                              "ysyfskd.fr3",
                              ""};
    static const KindTexts fk{"付款登记",
                              "付款登记表",
                              "供货商名称",
                              "ghs_name",
                              "付款金额",
                              "应付金额：",
                              "增加付款",
                              "修改付款",
                              "付款不能为0！",
                              "付款账户：",
                              "您确定要审核该付款信息吗！",
                              "您确定要取消审核该付款信息吗！",
                              "您确定要删除该付款信息吗！",
                              10,
                              "ysyffkd.fr3",
                              "yfkfk.fr3"};
    if (k.kind == QLatin1String("YS")) return ys;
    if (k.kind == QLatin1String("YF")) return yf;
    if (k.kind == QLatin1String("SK")) return sk;
    return fk;
}

QString amountColumn(const Comm::RegisterKind& k) { return k.amountColumn; }

// The window's class name of a kind.
QString unitOf(const Comm::RegisterKind& k) {
    if (k.kind == QLatin1String("YS")) return QStringLiteral("TF_Yskdj");
    if (k.kind == QLatin1String("YF")) return QStringLiteral("TF_Yfkdj");
    if (k.kind == QLatin1String("SK")) return QStringLiteral("TF_Ysksk");
    return QStringLiteral("TF_Yfkfk");
}

// The party's balance as the dialog shows it: a member's newest running balance to 2 decimals (empty
// without a row), a supplier's ledger balance ("0" without a row).
QString partyBalance(const Comm::RegisterKind& k, const QString& party) {
    // A member's balance is read from one row and not summed: the latest k_rq wins and, within one
    // date, the higher id. Of two rows dated 1 May with ids 7 and 9, row 9 supplies k_ljje.
    if (!k.memberParty()) return Comm::LedgerBalance(party, k.side);
    const QString newest =
        DBO::QueryValue(QStringLiteral("SELECT k_ljje FROM jxc_ysyfk WHERE k_ghskh = ? AND k_type = 'kh' "
                                       "ORDER BY k_rq DESC, id DESC LIMIT 1"),
                        {party});
    // Empty stays empty, so the dialog tells a member without rows from one whose balance is 0.
    return newest.isEmpty() ? QString() : Comm::NumText(Comm::RoundAmount(newest.toDouble(), 2));
}

// The rows of the period, newest first; the party slot (not the typed text) and the key narrow them.
QString listStatement(const Comm::RegisterKind& k, ReportSearch& s) {
    // Kept apart from s.params because the placeholders of these values stand inside the JOIN,
    // ahead of those in WHERE.
    DBO::Params joinParams;
    QString parties = k.partyTable;
    // Under csShtc an operator who is not the administrator sees only his suppliers.
    if (!k.memberParty() && Comm::OwnListsRestricted())
        parties = QStringLiteral("(SELECT * FROM jxc_ghsxx WHERE ghs_forbid = 0 AND ") +
                  Comm::OwnWarehousesCondition(QStringLiteral("ck_sn"), joinParams) + QLatin1Char(')');
    s.where(QStringLiteral("a.k_djlx = ?"), {k.kind});
    s.period(QStringLiteral("a.k_rq"));
    // partySn wins when both are filled; with neither, the party does not narrow the list.
    if (!s.partySn.isEmpty() || !s.supplierSn.isEmpty())
        s.where(QStringLiteral("a.k_ghskh = ?"), {s.partySn.isEmpty() ? s.supplierSn : s.partySn});
    s.keyword({QStringLiteral("a.gl_djh"), QStringLiteral("a.k_note")}, s.texts.value(0));
    // Values bind by position. If the JOIN holds two warehouse values, the order must be
    // warehouse, warehouse, kind and then the rest of WHERE; appending them instead would shift
    // the values onto the wrong placeholders.
    s.params = joinParams + s.params;
    const QString partyAlias = k.memberParty() ? QStringLiteral("kh_name") : QStringLiteral("ghs_name");
    // The user name is a subselect with LIMIT 1, so a missing or repeated u_sn neither drops nor
    // doubles a document. The party is an inner join, so a document whose party is not in
    // `parties` stays out; that is how the restriction above reaches the rows.
    return QStringLiteral(
               "SELECT a.*, (SELECT u.u_name FROM jxc_user u WHERE u.u_sn = a.u_sn ORDER BY u.id LIMIT 1) "
               "AS u_name, p.%1 AS %2 FROM jxc_ysyfk_dj a JOIN %3 p ON p.%4 = a.k_ghskh ")
               .arg(k.partyName, partyAlias, parties, k.partyKey) +
           s.whereClause() + QStringLiteral(" ORDER BY a.id DESC");
}

}  // namespace

namespace PartyPick {

// Members whose card has not expired, also found by card number.
void MemberSource(QuickPicker& picker) {
    // The inner joins leave out a member without a matching jxc_hyfl or jxc_hyyh row. A card whose
    // hy_dqrq is today is still offered, and one without a date counts as not expiring. The
    // comparison needs todayText to have the same format as the column.
    picker.setSource(
        QStringLiteral("SELECT a.hy_sn, a.hy_bh, a.hy_name, a.hy_jm, b.hl_name FROM jxc_hyxx a "
                       "JOIN jxc_hyfl b ON b.hl_sn = a.hl_sn JOIN jxc_hyyh c ON c.hh_sn = a.hh_sn "
                       "WHERE a.hy_dqrq = '' OR a.hy_dqrq IS NULL OR a.hy_dqrq >= ? ORDER BY a.hy_sn"),
        {Comm::Clock::todayText()},
        {GridColumn::text(QStringLiteral("hy_sn"), QStringLiteral("编号"), 70),
         GridColumn::text(QStringLiteral("hy_bh"), QStringLiteral("卡号"), 90),
         GridColumn::text(QStringLiteral("hy_name"), QStringLiteral("会员名称"), 120),
         GridColumn::text(QStringLiteral("hy_jm"), QStringLiteral("简码"), 60)},
        {QStringLiteral("hy_name"), QStringLiteral("hy_jm"), QStringLiteral("hy_sn"),
         QStringLiteral("hy_bh")});
}

// The suppliers as the shared supplier list opens them (ascending, csShtc applied).
void SupplierSource(QuickPicker& picker) {
    // Filled while the condition's text is made, so the text and these values have to reach
    // setSource together.
    DBO::Params params;
    QString sql = QStringLiteral("SELECT * FROM jxc_ghsxx WHERE ghs_forbid = 0");
    if (Comm::OwnListsRestricted())
        sql += QStringLiteral(" AND ") + Comm::OwnWarehousesCondition(QStringLiteral("ck_sn"), params);
    picker.setSource(sql + QStringLiteral(" ORDER BY id"), params,
                     {GridColumn::text(QStringLiteral("ghs_sn"), QStringLiteral("编号"), 70),
                      GridColumn::text(QStringLiteral("ghs_name"), QStringLiteral("供货商名称"), 160),
                      GridColumn::text(QStringLiteral("ghs_jm"), QStringLiteral("简码"), 70)},
                     {QStringLiteral("ghs_name"), QStringLiteral("ghs_jm"), QStringLiteral("ghs_sn")});
}

}  // namespace PartyPick

namespace {

// The form kept in the window for a missing template file: two caption and value pairs a line.
QByteArray keptForm(const QString& title, const std::vector<std::pair<QString, QString>>& cells,
                    const QStringList& signatures) {
    // The band takes 30 plus 8 for each started line of two cells: 8 cells give 62, and 7 cells
    // give 62 too. Titles, captions and values go in unescaped and through chained arg calls, so
    // they must hold no markup characters and no % markers.
    QString xml =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report title=\"%1\" dataset=\"ysyfkd\">"
            "<page size=\"A5\" orientation=\"landscape\" left=\"12\" top=\"10\" right=\"12\" "
            "bottom=\"8\"/><band type=\"reportTitle\" height=\"%2\">"
            "<text x=\"0\" y=\"0\" w=\"186\" h=\"8\" align=\"center\" size=\"14\" bold=\"1\">%1</text>")
            .arg(title)
            .arg(30 + 8 * int((cells.size() + 1) / 2));
    for (size_t i = 0; i < cells.size(); ++i) {
        // Even cells start at 0 and odd ones at 93. i / 2 is an integer division, so both cells of
        // a pair share a line: cells 2 and 3 both get y = 20.
        const double x = (i % 2) ? 93 : 0, y = 12 + 8 * double(i / 2);
        // A last cell without a partner widens its value from 67 to 160, so that 26 + 160 fills
        // the same 186 as two pairs of 26 + 67.
        const bool wide = i + 1 == cells.size() && i % 2 == 0;
        xml += QStringLiteral(
                   "<text x=\"%1\" y=\"%2\" w=\"26\" h=\"8\" align=\"center\" bold=\"1\" "
                   "border=\"lrtb\">%3</text><text x=\"%4\" y=\"%2\" w=\"%5\" h=\"8\" "
                   "border=\"lrtb\">%6</text>")
                   .arg(x)
                   .arg(y)
                   .arg(cells[i].first)
                   .arg(x + 26)
                   .arg(wide ? 160 : 67)
                   .arg(cells[i].second);
    }
    // Two units below the last cell line: 8 cells end at 12 + 32 = 44 and the signatures start at
    // 46. With a step of 62, three of them fit the width of 186.
    const double y = 14 + 8 * double((cells.size() + 1) / 2);
    for (int i = 0; i < signatures.size(); ++i)
        xml += QStringLiteral("<text x=\"%1\" y=\"%2\" w=\"62\" h=\"6\">%3</text>")
                   .arg(62 * i)
                   .arg(y)
                   .arg(signatures[i]);
    return (xml + QStringLiteral("</band></report>")).toUtf8();
}

// The bracketed names are filled from prepareRegistration: the ysyfkd fields are columns of the
// rows it sets as lines, while comName, ysyfje and yf are variables it sets. A name changed on one
// side has to be changed on the other.
QByteArray keptDocument(const Comm::RegisterKind& k) {
    const QString party =
        k.memberParty() ? QStringLiteral("[ysyfkd.\"hy_name\"]") : QStringLiteral("[ysyfkd.\"ghs_name\"]");
    const QString shop = QStringLiteral("[comName]");
    const QString number = QStringLiteral("[ysyfkd.\"gl_djh\"]"), date = QStringLiteral("[ysyfkd.\"k_rq\"]");
    const QString note = QStringLiteral("[ysyfkd.\"k_note\"]");
    const QStringList signs{QStringLiteral("经办人：[ysyfkd.\"u_name\"]"),
                            QStringLiteral("审核：[ysyfkd.\"k_checker\"]")};
    // The party decides who owes: a member owes the shop, while the shop owes a supplier, so the
    // two names swap places between the debtor and creditor cells.
    if (!k.money)
        return keptForm(k.memberParty() ? QStringLiteral("客 户 欠  款  单") : QStringLiteral("欠  款  单"),
                        {{QStringLiteral("欠款单号："), number},
                         {QStringLiteral("欠款日期："), date},
                         {QStringLiteral("欠款单位"), k.memberParty() ? party : shop},
                         {QStringLiteral("被欠款单位"), k.memberParty() ? shop : party},
                         {QStringLiteral("本次欠款金额"), QStringLiteral("[ysyfkd.\"k_yfje\"]")},
                         {QStringLiteral("累计欠款"), QStringLiteral("[ysyfje]")},
                         {QStringLiteral("备注"), note},
                         {QStringLiteral("金额（大写）"), QStringLiteral("[yf]")}},
                        signs);
    // For money the party gives the direction: it comes in from a member and goes out to a
    // supplier, which swaps the captions while party and shop keep their cells.
    const bool in = k.memberParty();
    return keptForm(in ? QStringLiteral("收  款  单") : QStringLiteral("付  款  单"),
                    {{in ? QStringLiteral("收款单号：") : QStringLiteral("付款单号："), number},
                     {in ? QStringLiteral("收款日期：") : QStringLiteral("付款日期："), date},
                     {in ? QStringLiteral("交款单位") : QStringLiteral("收款单位"), party},
                     {in ? QStringLiteral("收款单位") : QStringLiteral("付款单位"), shop},
                     {in ? QStringLiteral("收款方式") : QStringLiteral("付款方式"),
                      QStringLiteral("[ysyfkd.\"k_fkfs\"]")},
                     {in ? QStringLiteral("收款金额") : QStringLiteral("付款金额"),
                      QStringLiteral("[ysyfkd.\"k_sfje\"]")},
                     {QStringLiteral("备注"), note},
                     {QStringLiteral("金额（大写）"), QStringLiteral("[yf]")}},
                    signs);
}

// One registration through its template, or the form kept in the window when the file is missing.
void prepareRegistration(const Comm::RegisterKind& k, const QString& number, Report& report) {
    if (!report.loadTemplate(textsOf(k).documentTemplate)) {
        ReportModel::ReportTemplate kept;
        QString error;
        ReportModel::ParseTemplate(keptDocument(k), QStringLiteral("ysyfkd"), kept, &error);
        report.setTemplate(std::move(kept));
    }
    // The party name is a subselect here, unlike the list's join, so a document whose party row is
    // gone still prints, with an empty name. Should a number occur twice, the lower id comes first
    // and supplies the variables below.
    const DBO::Rows rows = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT a.*, (SELECT u.u_name FROM jxc_user u WHERE u.u_sn = a.u_sn ORDER BY u.id LIMIT 1) AS "
            "u_name, (SELECT p.%1 FROM %2 p WHERE p.%3 = a.k_ghskh ORDER BY p.id LIMIT 1) AS %1 "
            "FROM jxc_ysyfk_dj a WHERE a.gl_djh = ? ORDER BY a.id")
            .arg(k.partyName, k.partyTable, k.partyKey),
        {number});
    report.setLines(rows);
    // Without a row there is nothing to read at index 0; the report keeps its layout and gets no
    // variables.
    if (rows.isEmpty()) return;
    const double amount = rows.num(0, k.amountColumn);
    // For a kind without money, a ledger balance of 300 and a pending amount of 50 give 350. Once
    // the document is audited its amount is not added again. Money kinds pass the ledger balance
    // on unchanged.
    double balance = Comm::LedgerBalance(rows.text(0, "k_ghskh"), k.side).toDouble();
    // A pending registration prints the balance it will make.
    if (!k.money && rows.integer(0, "k_check") == 0) balance += amount;
    report.setVariable(QStringLiteral("comName"), Comm::companyName);
    report.setVariable(QStringLiteral("ysyfje"), Comm::NumText(Comm::RoundAmount(balance, 6)));
    report.setVariable(QStringLiteral("yf"), Comm::AmountInCapitals(Comm::VoucherDigitText(amount)));
}

void prepareRegisterList(const RegisterWindow& w, const Comm::RegisterKind& k, Report& report) {
    const KindTexts& t = textsOf(k);
    const QString from = w.pageFrom(0)->date().toString(kDay), to = w.pageTo(0)->date().toString(kDay);
    // A kind without a list template, or whose file does not load, falls through to the layout
    // built from the grid. A loaded template gets the listed rows and the two dates and needs
    // nothing more.
    if (!t.listTemplate.isEmpty() && report.loadTemplate(t.listTemplate)) {
        report.setVariable(QStringLiteral("date1"), from);
        report.setVariable(QStringLiteral("date2"), to);
        report.setLines(w.pageModel(0)->allRows());
        return;
    }
    // The second name of a field is a column of listStatement's result, so partyColumn has to
    // equal the alias given there, kh_name or ghs_name.
    std::vector<ListReport::Field> fields{{QStringLiteral("发生日期"), QStringLiteral("k_rq")},
                                          {QStringLiteral("单据编号"), QStringLiteral("gl_djh")},
                                          {t.partyCaption, t.partyColumn},
                                          {t.amountCaption, k.amountColumn, true}};
    if (k.money)
        fields.push_back({k.memberParty() ? QStringLiteral("收款方式") : QStringLiteral("付款方式"),
                          QStringLiteral("k_fkfs")});
    fields.push_back({QStringLiteral("备注"), QStringLiteral("k_note")});
    fields.push_back({QStringLiteral("经办人"), QStringLiteral("u_name")});
    fields.push_back({QStringLiteral("操作员"), QStringLiteral("a_name")});
    ListReport::Data data = ListReport::FromFields(
        *w.pageGrid(0), t.listTitle,
        {QStringLiteral("统计日期：[date1] 至 [date2]"), QStringLiteral("打印日期：[Date] [Time]")}, fields);
    // Taken from the grid's footer, so the printed total is the one on screen; it relies on
    // registrationSpec making the amount column with sum().
    data.footerLines = {QStringLiteral("金额合计：") + w.pageGrid(0)->footerText(k.amountColumn)};
    Comm::PrintVariables vars;
    vars.set(QStringLiteral("date1"), from);
    vars.set(QStringLiteral("date2"), to);
    ListReport::Fill(report, data, vars);
}

// The lambdas stored in the spec hold `k` by reference and `window` by pointer, so the kind must
// outlive the window. `window` is not yet built when this runs and may not be used outside the
// lambda.
RegisterSpec registrationSpec(const Comm::RegisterKind& k, std::function<RegisterDialog*()> dialog,
                              RegistrationWindow* window) {
    const KindTexts& t = textsOf(k);
    const bool member = k.memberParty();
    RegisterSpec r;
    r.className = unitOf(k);
    r.title = t.title;
    r.auditRight = t.auditRight;
    r.party.label = t.partyCaption + QStringLiteral("：");
    r.party.field = member ? QStringLiteral("tKhName1") : QStringLiteral("tkey");
    r.party.button = QStringLiteral("btnGhsSele");
    r.party.panel = member ? QStringLiteral("RzPanel_Kh") : QStringLiteral("RzPanel_Ghs1");
    // A pointer to the shared argument, not a copy: the picker's choice, the window's partySlot
    // and the dialog's showAdd meet there. showAdd chooses by memberParty as well, and the two
    // choices must stay the same.
    r.party.slot = member ? &Comm::argKhSn : &Comm::argGhsSn;
    r.party.snField = k.partyKey;
    r.party.nameField = k.partyName;
    r.party.source = member ? PartyPick::MemberSource : PartyPick::SupplierSource;
    r.party.clearSlotOnActivation = true;
    r.party.beforeTexts = true;
    r.partyMissing = member ? QStringLiteral("请选择客户！") : QStringLiteral("请选择供货商！");
    r.key = {member ? QStringLiteral("tkey") : QStringLiteral("tkey2"), QStringLiteral("单据号/备注："), 140,
             k.kind == QLatin1String("SK")};
    r.statement = [&k](ReportSearch& s) { return listStatement(k, s); };
    // k_ghskh has no column here, yet showModify reads it from the current row; the statement's
    // a.* brings it along. The names used here are likewise columns or aliases of that statement.
    r.columns = {GridColumn::hidden("id"), GridColumn::text("gl_djh", "单据编号", 120).count("记录数："),
                 GridColumn::text("k_rq", "开单日期", 90),
                 GridColumn::text(t.partyColumn, t.partyCaption, 150),
                 GridColumn::number(amountColumn(k), t.amountCaption, QStringLiteral("0.00"), 90).sum()};
    // activated formats the columns named in this list, so an amount column added to the grid
    // needs its name here too, as k_mlje gets below.
    r.amountColumns = {amountColumn(k)};
    if (k.money) {
        r.columns.push_back(GridColumn::number("k_mlje", "抹零金额", QStringLiteral("0.00"), 80).sum());
        r.columns.push_back(
            GridColumn::text("k_fkfs", member ? QStringLiteral("收款方式") : QStringLiteral("付款方式"), 90));
        r.amountColumns << QStringLiteral("k_mlje");
    }
    r.columns.push_back(GridColumn::tick("k_check", "审核"));
    r.columns.push_back(GridColumn::text("u_name", "经办人", 70));
    r.columns.push_back(GridColumn::text("a_name", "操作员", 70));
    r.columns.push_back(GridColumn::text("k_note", "备注", 160));
    r.askAudit = t.askAudit;
    r.askCancel = t.askCancel;
    r.askDelete = t.askDelete;
    // Money kinds ask first and leave the check to the cancel. The others look in the database
    // before asking, so no question is put about a document that is already pending.
    r.askCancelFirst = k.money;
    r.audit = Comm::AuditRegistration;
    r.cancel = Comm::CancelRegistrationAudit;
    r.remove = Comm::DeletePendingRegistration;
    r.dialog = std::move(dialog);
    r.document = [&k](const QString& number, Report& report) { prepareRegistration(k, number, report); };
    r.list = [window, &k](Report& report) { prepareRegisterList(*window, k, report); };
    // Ties the empty-list rule to the template: a kind with its own list file does not print a
    // list without rows, while the others go to the preview even then.
    r.printsEmptyList = t.listTemplate.isEmpty();
    return r;
}

}  // namespace

// m_kind is set after the base, so the spec is built from the `kind` argument; `this` is merely
// stored in it at that stage.
RegistrationWindow::RegistrationWindow(const Comm::RegisterKind& kind,
                                       std::function<RegisterDialog*()> dialog, QWidget* parent)
    : RegisterWindow(registrationSpec(kind, std::move(dialog), this), parent), m_kind(kind) {}

// Makes tmlje and comYhzh for money kinds alone; the methods below test both pointers before use.
// Values and lists are left to showAdd and showModify, so a dialog shown again starts from current
// data.
RegistrationDialog::RegistrationDialog(const Comm::RegisterKind& kind, QWidget* parent)
    : RegisterDialog(parent), m_kind(kind) {
    const KindTexts& t = textsOf(kind);
    setObjectName(unitOf(kind) + QStringLiteral("_Sele"));
    setWindowTitle(t.addCaption);
    FormBuilder ui(this);
    FormBuilder box = ui.group("grpParty", QString());
    lblName = box.make<QLabel>("lblName");
    box.row(t.partyCaption + QStringLiteral("："), lblName);
    lblYe = box.make<QLabel>("lblYe");
    box.row(t.balanceCaption, lblYe);
    lblDjh = box.make<QLabel>("lblDjh");
    box.row(QStringLiteral("单据编号："), lblDjh);
    dateDj = box.make<QDateEdit>("dateDj");
    dateDj->setDisplayFormat(kDay);
    dateDj->setCalendarPopup(true);
    box.row(QStringLiteral("开单日期："), dateDj);
    tje = ui.make<NumberEdit>("tje");
    ui.row(t.amountCaption + QStringLiteral("："), tje);
    if (kind.money) {
        tmlje = ui.make<NumberEdit>("tmlje");
        ui.row(QStringLiteral("抹零金额："), tmlje);
    }
    comUser = ui.make<QComboBox>("comUser");
    ui.row(QStringLiteral("经办人："), comUser);
    if (kind.money) {
        comYhzh = ui.make<QComboBox>("comYhzh");
        ui.row(t.accountCaption, comYhzh);
    }
    tnote = ui.make<QLineEdit>("tnote");
    tnote->setMaxLength(64);
    tnote->setMinimumWidth(260);
    ui.row(QStringLiteral("备注："), tnote);
    // Comes after the fields because the print box and the buttons go under what has been placed
    // so far.
    addButtons(ui);
    ui.fixedSize();
    // m_loading keeps the filling code from asking for a number. Without it, showModify's setDate
    // would replace the document's own number, set just before, with the next one for that date.
    Guarded::connect(dateDj, &QDateEdit::dateChanged, this, [this] {
        if (!m_loading) showNumber();
    });
}

// Both showAdd and showModify call this, so the boxes are cleared first or their entries would
// double. Refilling loses the selection, which the callers set afterwards.
void RegistrationDialog::fillLists() {
    comUser->clear();
    const DBO::Rows staff =
        DBO::OpenSelectSql(QStringLiteral("SELECT u_sn, u_name FROM jxc_user WHERE u_jy = 0 ORDER BY id"));
    for (int r = 0; r < staff.count(); ++r)
        KeyedCombo::addKeyed(comUser, staff.text(r, "u_name"), staff.text(r, "u_sn"));
    if (!comYhzh) return;
    comYhzh->clear();
    const DBO::Rows accounts =
        DBO::OpenSelectSql(QStringLiteral("SELECT yh_sn, yh_name FROM jxc_yhzh ORDER BY id"));
    // The key is stored with the entry, but save passes the account's displayed name, and
    // showModify finds the account again by the name in k_fkfs.
    for (int r = 0; r < accounts.count(); ++r)
        KeyedCombo::addKeyed(comYhzh, accounts.text(r, "yh_name"), accounts.text(r, "yh_sn"));
}

// m_party is the key that save sends. The name label is more than display, since save reads the
// party's name back from it.
void RegistrationDialog::showParty(const QString& party, const QString& name) {
    m_party = party;
    lblName->setText(name);
    lblYe->setText(partyBalance(m_kind, party));
}

// Shows the next number for the chosen date. save does not pass it on, so the number that counts
// is the one AddRegistration returns.
void RegistrationDialog::showNumber() {
    lblDjh->setText(Comm::NextDocNoForDate(QStringLiteral("jxc_ysyfk"), QStringLiteral("gl_djh"), m_kind.kind,
                                           dateDj->date().toString(kDay)));
}

void RegistrationDialog::showAdd() {
    m_loading = true;
    setWindowTitle(textsOf(m_kind).addCaption);
    fillLists();
    // addDocument has already refused an empty slot before opening the dialog, so a party is
    // picked by now.
    const QString party = m_kind.memberParty() ? Comm::argKhSn : Comm::argGhsSn;
    showParty(party, Comm::RegisterPartyName(m_kind, party));
    // The first entry is preselected. Without staff the index is -1, and save then refuses.
    comUser->setCurrentIndex(comUser->count() > 0 ? 0 : -1);
    if (comYhzh) comYhzh->setCurrentIndex(comYhzh->count() > 0 ? 0 : -1);
    tnote->clear();
    // tmlje is null for kinds without money, hence the test.
    for (NumberEdit* e : {tje, tmlje})
        if (e) {
            Comm::ApplyAmountFormat(e);
            e->setValue(0);
        }
    dateDj->setDate(Comm::Clock::today());
    // Called outright because the date edit gives no signal when the date stays the same, and
    // m_loading holds the handler back in any case.
    showNumber();
    m_loading = false;
    tje->setFocus();
    tje->selectAll();
}

// Fills from the window's current row as listed, so source() must be set and a row be current;
// modifyDocument sees to both before it shows the dialog.
void RegistrationDialog::showModify() {
    m_loading = true;
    setWindowTitle(textsOf(m_kind).modifyCaption);
    fillLists();
    const RegisterWindow* w = source();
    const auto field = [w](const char* name) { return w->currentText(QString::fromLatin1(name)); };
    showParty(field("k_ghskh"), field(m_kind.memberParty() ? "kh_name" : "ghs_name"));
    lblDjh->setText(field("gl_djh"));
    // A time part is cut off first: "2024-05-01 09:30:00" becomes "2024-05-01", which kDay can
    // parse.
    dateDj->setDate(QDate::fromString(field("k_rq").left(10), kDay));
    // Matched by name. findText gives -1 for a name not in the list, such as a user no longer at
    // u_jy = 0; the box then shows none and save asks for a choice.
    comUser->setCurrentIndex(comUser->findText(field("u_name")));
    if (comYhzh) comYhzh->setCurrentIndex(comYhzh->findText(field("k_fkfs")));
    tnote->setText(field("k_note"));
    Comm::ApplyAmountFormat(tje);
    // These literals have to agree with the kind's amountColumn, which the grid and the prints
    // use.
    tje->setValue(field(m_kind.money ? "k_sfje" : "k_yfje").toDouble());
    if (tmlje) {
        Comm::ApplyAmountFormat(tmlje);
        tmlje->setValue(field("k_mlje").toDouble());
    }
    m_loading = false;
    tje->setFocus();
    tje->selectAll();
}

// Checks what the form itself can tell and leaves the rest to Comm. An empty return keeps the
// dialog open, with the focus on the field to fill.
QString RegistrationDialog::save() {
    // Has to come before value() is read: F5 can save while the text is still being typed and the
    // focus has not left the field.
    tje->takeTyped();
    if (tmlje) tmlje->takeTyped();
    // Refuses zero alone; a negative amount passes this test.
    if (tje->value() == 0) {
        Prompt::Info(textsOf(m_kind).zeroAmount);
        tje->setFocus();
        return {};
    }
    if (comUser->currentIndex() < 0) {
        Prompt::Info(QStringLiteral("经办人不能为空！"));
        comUser->setFocus();
        return {};
    }
    Comm::RegistrationInput in;
    in.party = m_party;
    in.partyName = lblName->text();
    in.date = dateDj->date().toString(kDay);
    in.amount = tje->value();
    in.writeOff = tmlje ? tmlje->value() : 0;
    // Staff go on by key, so two users with the same name stay distinct here.
    in.staffSn = KeyedCombo::key(comUser, comUser->currentIndex());
    // An account no longer in the list shows none: the save refuses it (its audit could book nowhere).
    in.account = comYhzh && comYhzh->currentIndex() >= 0 ? comYhzh->currentText() : QStringLiteral("");
    in.note = tnote->text().trimmed();
    // The answer goes straight to btnOKClick: a new number closes the dialog, an empty text leaves
    // it open.
    if (adding()) return Comm::AddRegistration(m_kind, in);
    // The row is addressed by id, not by number, and its audit flag is left for ModifyRegistration
    // to judge, since the listed one may be out of date.
    const qint64 id = source()->currentText(QStringLiteral("id")).toLongLong();
    if (!Comm::ModifyRegistration(m_kind, id, in)) Prompt::Info(QStringLiteral("该单据已审核，不能修改！"));
    // Just a non-empty text that lets btnOKClick close the dialog; modifyDocument re-reads the
    // list afterwards.
    return QStringLiteral("modi");
}

#include "moc_Registrations.cpp"
