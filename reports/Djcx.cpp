/*
 * Lists documents of ten kinds in one grid and shows the goods lines of the current one below it.
 * A static table describes how each kind names its header table, columns and line table;
 * documentsSql turns the table into one SELECT per kind joined by UNION, and linesSql finds the
 * kind again from the first letters of the document number. The page description is handed to the
 * ListWindow base, which calls back into these two functions. The column aliases in the union, the
 * grid columns and the field names read later have to stay the same.
 */
#include "reports/Djcx.h"

#include <QLineEdit>

#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/report/PrintDocument.h"
#include "platform/GuardedConnect.h"

namespace {

// One kind of document: its header, the columns it gives the union and the lines it keeps.
struct Kind {
    // Matched by kindOf against the start of a document number. The prefixes are distinct pairs of
    // letters, so at most one entry can match and the table order does not matter for the lookup.
    const char* prefix;
    // Becomes dsort, the first sort key of the union, so this number and not the place in the
    // table fixes the listing order: DH stands sixth here but is listed last with 12.
    int sort;
    const char* caption;
    const char* table;
    const char* number;
    const char* date;
    const char* due;  // "0" for documents without money
    // Read only when due is not "0"; otherwise documentsSql puts 0.0 in both amount columns.
    const char* paid;
    // Pasted into the SELECT as it stands: a literal has to bring its own SQL quotes, and a column
    // its alias p, which exists only if join defines it.
    const char* party;  // a joined column, or a literal
    const char* join;   // the party's join
    bool staff;         // a staff member (jxc_user by u_sn) beside it
    const char* warehouse;
    const char* source;  // the source document's number, or a literal
    const char* status;  // empty: every state
    const char* note;
    // Bare header columns; documentsSql puts the alias a. before each, so a column of a joined
    // table cannot be named here.
    std::vector<const char*> keywords;
    const char* lineTable;
    const char* lineQty;
    const char* lineKey;
};

// Built on the first call and kept for the life of the program. kindOf returns pointers into the
// vector, which stay valid because it is never changed afterwards.
const std::vector<Kind>& kinds() {
    static const std::vector<Kind> k = {
        {"CJ",
         1,
         "采购进货单",
         "jxc_jhd",
         "j_sn",
         "j_jhrq",
         "j_yfje",
         "j_sfje",
         "p.ghs_name",
         "LEFT JOIN jxc_ghsxx p ON p.ghs_sn = a.ghs_sn",
         true,
         "ck_sn",
         "a.j_sn2",
         "j_status",
         "j_note",
         {"j_sn", "j_sn2", "j_note"},
         "jxc_jhsp",
         "jh_sl",
         "j_sn"},
        {"CT",
         2,
         "采购退货单",
         "jxc_thd",
         "gl_djh",
         "th_thrq",
         "th_yfje",
         "th_sfje",
         "p.ghs_name",
         "LEFT JOIN jxc_ghsxx p ON p.ghs_sn = a.ghs_sn",
         true,
         "ck_sn",
         "''",
         "th_status",
         "th_note",
         {"gl_djh", "th_note"},
         "jxc_thsp",
         "th_sl",
         "gl_djh"},
        {"XS",
         4,
         "商品销售单",
         "jxc_lsxsd",
         "gl_djh",
         "ls_xsrq",
         "ls_yfje",
         "ls_sfje",
         "p.hy_name",
         "LEFT JOIN jxc_hyxx p ON p.hy_sn = a.kh_sn",
         true,
         "ck_sn",
         "a.gl_djh2",
         "ls_status",
         "ls_note",
         {"gl_djh", "gl_djh2", "ls_note"},
         "jxc_lsxssp",
         "ls_sl",
         "gl_djh"},
        {"XT",
         5,
         "顾客退货单",
         "jxc_xsthd",
         "gl_djh",
         "th_xsrq",
         "th_yfje",
         "th_sfje",
         "p.hy_name",
         "LEFT JOIN jxc_hyxx p ON p.hy_sn = a.kh_sn",
         true,
         "ck_sn",
         "''",
         "th_status",
         "th_note",
         {"gl_djh", "th_note"},
         "jxc_xsthsp",
         "th_sl",
         "gl_djh"},
        {"DB",
         7,
         "库存调拨单",
         "jxc_kcdbd",
         "gl_djh",
         "db_dbrq",
         "0",
         "0",
         "'---------'",
         "",
         true,
         "ck_out",
         "'------'",
         "db_status",
         "db_note",
         {"gl_djh", "db_note"},
         "jxc_dbsp",
         "db_sl",
         "gl_djh"},
        {"DH",
         12,
         "赠品兑换单",
         "jxc_dhd",
         "gl_djh",
         "dh_dhrq",
         "0",
         "0",
         "'---------'",
         "",
         false,
         "ck_sn",
         "'------'",
         "",
         "dh_note",
         {"gl_djh", "dh_note"},
         "jxc_dhzp",
         "dh_sl",
         "gl_djh"},
        {"BS",
         8,
         "商品报损单",
         "jxc_bsd",
         "gl_djh",
         "bs_bsrq",
         "0",
         "0",
         "'---------'",
         "",
         true,
         "ck_sn",
         "'------'",
         "bs_status",
         "bs_note",
         {"gl_djh", "bs_note"},
         "jxc_bssp",
         "bs_sl",
         "gl_djh"},
        {"BY",
         9,
         "商品报溢单",
         "jxc_byd",
         "gl_djh",
         "by_byrq",
         "0",
         "0",
         "'---------'",
         "",
         true,
         "ck_sn",
         "'------'",
         "by_status",
         "by_note",
         {"gl_djh", "by_note"},
         "jxc_bysp",
         "by_sl",
         "gl_djh"},
        {"CF",
         10,
         "商品拆分单",
         "jxc_cfd",
         "gl_djh",
         "cf_cfrq",
         "0",
         "0",
         "'---------'",
         "",
         true,
         "ck_sn",
         "'------'",
         "cf_status",
         "cf_note",
         {"gl_djh", "cf_note"},
         "jxc_cfsp",
         "cf_sl",
         "gl_djh"},
        {"KB",
         11,
         "商品捆绑单",
         "jxc_kbd",
         "gl_djh",
         "kb_kbrq",
         "0",
         "0",
         "'---------'",
         "",
         true,
         "ck_sn",
         "'------'",
         "kb_status",
         "kb_note",
         {"gl_djh", "kb_note"},
         "jxc_kbsp",
         "kb_sl",
         "gl_djh"},
    };
    return k;
}

// Returns null for an empty number or an unknown prefix, so callers have to test the result.
const Kind* kindOf(const QString& number) {
    for (const Kind& k : kinds())
        if (number.startsWith(QLatin1String(k.prefix))) return &k;
    return nullptr;
}

QString a(const char* column) { return QStringLiteral("a.") + QString::fromLatin1(column); }

// Builds the goods lines query for one row of the upper grid. Only table and column names from the
// kinds table are pasted into the text; the document number is bound as a parameter.
QString linesSql(const SqlRowModel& rows, int row, ReportSearch& search, QString& caption) {
    const QString number = rows.text(row, QStringLiteral("djh"));
    caption = QStringLiteral("单据") + number + QStringLiteral("的详细内容：");
    const Kind* k = kindOf(number);
    search.params << number;
    // The number is already among the parameters, so even this empty result needs one ? to take
    // it; 1 = 0 keeps rows out.
    if (!k) return QStringLiteral("SELECT NULL AS g_sn WHERE 1 = 0 AND ? IS NULL");
    return QStringLiteral(
               "SELECT l.id, l.%1 AS sl, g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name FROM %2 l "
               "JOIN jxc_goods g ON g.g_sn = l.g_sn WHERE l.%3 = ? ORDER BY l.id")
        .arg(QString::fromLatin1(k->lineQty), QString::fromLatin1(k->lineTable),
             QString::fromLatin1(k->lineKey));
}

// Runs while the arguments of the ListWindow constructor are evaluated, before that base of self
// exists. self may therefore only be stored in the lambda here, not called.
ListSpec djcxSpec(TF_Djcx* self) {
    ReportPage p;
    p.name = QStringLiteral("TabSheet1");
    p.periodLabel = QStringLiteral("开单日期：");
    p.texts = {{QStringLiteral("tname"), QStringLiteral("输入单据号、原始单号或备注信息进行查询："), 200}};
    p.statement = &TF_Djcx::documentsSql;
    p.keyField = QStringLiteral("djh");
    p.note = QStringLiteral(
        "单据查询可以查询系统中的所有有关库存操作的单据，包括：\r采购进货单、采购退货单、销售单、销售退货单、"
        "库存调拨单、库存报损单、库存报溢单等。");
    // The field names are the aliases given in documentsSql. a_name and dsort arrive through
    // SELECT * as well and are kept as hidden columns.
    p.columns = {GridColumn::text("djh", "单据号", 120).footerText("单据合计："),
                 GridColumn::text("rq", "开单日期", 150).count({}),
                 GridColumn::text("zflx", "单据类型", 90),
                 GridColumn::text("ghskh", "供货商/客户", 110),
                 GridColumn::text("ck_name", "仓库名称", 80),
                 GridColumn::number("yfje", "应付金额", "0.00", 80),
                 GridColumn::number("sfje", "实付金额", "0.00", 80),
                 GridColumn::text("u_name", "经办人", 70),
                 GridColumn::text("djh2", "原始单号", 110),
                 GridColumn::text("dnote", "备注", 120),
                 GridColumn::hidden("a_name"),
                 GridColumn::hidden("dsort")};
    p.lines.gridName = QStringLiteral("cxGrid2");
    p.lines.columns = {GridColumn::text("g_sn", "商品编号", 100).footerText("记录数："),
                       GridColumn::text("g_name", "商品名称", 180).count({}),
                       GridColumn::text("dw_name", "单位", 60),
                       GridColumn::text("gg_name", "规格型号", 100),
                       GridColumn::text("color_name", "颜色", 70),
                       GridColumn::number("sl", "数量", "0.##", 80).sum()};
    p.lines.statement = linesSql;
    // 245 up to a window 650 high, then half of what the rest leaves.
    p.lines.height = [](int windowHeight) { return windowHeight <= 650 ? 245 : (windowHeight - 260) / 2; };
    ListSpec l;
    l.className = QStringLiteral("TF_Djcx");
    l.title = QStringLiteral("单据查询");
    l.size = QSize(1000, 640);
    l.pages = {p};
    l.actions = {
        ListAction::custom(QStringLiteral("btnChakan2"), QStringLiteral("查看单据"), {},
                           [self] { self->btnChakan2Click(); }),
        ListAction::of(ListAction::Kind::Exit, QStringLiteral("btn_Exit3"), QStringLiteral("退出"), {})};
    return l;
}

}  // namespace

TF_Djcx* F_Djcx() { return Kept<TF_Djcx>::get(); }

// The page widgets exist only once the base constructor has worked through the spec, so they are
// fetched and connected in the body.
TF_Djcx::TF_Djcx(QWidget* parent) : ListWindow(djcxSpec(this), parent) {
    pageText(0)->setPlaceholderText(QStringLiteral("回车键开始查询"));
    Guarded::connect(pageText(0), &QLineEdit::returnPressed, this, &TF_Djcx::btnSearch3Click);
    Guarded::connect(pageGrid(0), &DataGrid::rowActivated, this, &TF_Djcx::btnChakan2Click);
}

// Builds one SELECT per kind from the same search and collects the parameters beside it. The
// SELECTs need the same number of columns in the same order, because UNION matches them by
// position.
QString TF_Djcx::documentsSql(ReportSearch& s) {
    const QString keyword = s.texts.value(0);
    QStringList selects;
    DBO::Params params;
    for (const Kind& k : kinds()) {
        // Each kind works on a copy with conditions and parameters emptied, since its date, status
        // and keyword columns have other names; period, texts and the other settings carry over.
        ReportSearch one = s;
        one.conditions.clear();
        one.params.clear();
        // An empty status string starts with the terminating zero, so the gift exchange gets no
        // state condition while the other kinds list only rows with state 1.
        if (*k.status) one.where(a(k.status) + QStringLiteral(" = 1"));
        one.period(a(k.date));
        QStringList keys;
        for (const char* c : k.keywords) keys << a(c);
        one.keyword(keys, keyword);
        // A transfer counts under its issuing warehouse.
        one.binding(QStringLiteral("c"));
        const bool money = QLatin1String(k.due) != QLatin1String("0");
        // The placeholders are filled in three passes, each taking the lowest numbers left: nine
        // strings for %1 to %9, the sort number for %10, then four strings for %11 to %14. A new
        // placeholder has to keep to this order.
        selects << QStringLiteral(
                       "SELECT a.%1 AS djh, a.%2 AS rq, %3 AS yfje, %4 AS sfje, '%5' AS zflx, a.%6 AS dnote, "
                       "a.a_name AS a_name, %7 AS ghskh, %8 AS u_name, c.ck_name AS ck_name, %9 AS djh2, "
                       "%10 AS dsort FROM %11 a %12 %13 LEFT JOIN jxc_ckxx c ON c.ck_sn = a.%14 ")
                           .arg(QString::fromLatin1(k.number), QString::fromLatin1(k.date),
                                money ? a(k.due) : QStringLiteral("0.0"),
                                money ? a(k.paid) : QStringLiteral("0.0"), QString::fromUtf8(k.caption),
                                QString::fromLatin1(k.note), QString::fromLatin1(k.party),
                                k.staff ? QStringLiteral("u.u_name") : QStringLiteral("''"),
                                QString::fromLatin1(k.source))
                           .arg(k.sort)
                           .arg(QString::fromLatin1(k.table), QString::fromLatin1(k.join),
                                k.staff ? QStringLiteral("LEFT JOIN jxc_user u ON u.u_sn = a.u_sn")
                                        : QString(),
                                QString::fromLatin1(k.warehouse)) +
                       one.whereClause();
        params << one.params;
    }
    // The parameters were gathered in the order of the SELECTs, so the positional ? marks of the
    // joined text meet their own values. Reordering one list without the other would bind values
    // to the wrong kind.
    s.params << params;
    // UNION drops identical rows; the kinds keep their fixed order, within a kind by number so both
    // databases list alike.
    return QStringLiteral("SELECT * FROM (") + selects.join(QStringLiteral(" UNION ")) +
           QStringLiteral(") d ORDER BY dsort, djh");
}

void TF_Djcx::btnSearch3Click() { searchPage(0); }

// Reached from the button and from an activated row alike, so the empty grid is tested here and
// not by the callers.
void TF_Djcx::btnChakan2Click() {
    if (grid()->rowCount() == 0) return;
    const QString number = currentText(QStringLiteral("djh"));
    // A gift exchange has no print.
    if (number.startsWith(QLatin1String("DH"))) return;
    DocPrint::PrintSavedDocument(number);
}

// Applies the amount and quantity formats on activation, on top of the fixed patterns given in the
// spec. The quantity column also needs its footer formatted, because it carries a sum.
void TF_Djcx::activated() {
    for (const char* f : {"yfje", "sfje"}) Comm::ApplyAmountFormatColumn(grid(), QString::fromLatin1(f));
    Comm::ApplyQtyFormatColumn(pageLinesGrid(0), QStringLiteral("sl"));
    Comm::ApplyQtyFooterFormat(pageLinesGrid(0), QStringLiteral("sl"));
    grid()->setFocus();
}

#include "moc_Djcx.cpp"
