// The dated upgrade ladder: brings a database made by an earlier version up to the current schema.
// Regular steps are data (probe a column, add columns and fill them, recreate tables, run statements);
// the few that need more are small functions.
#include <QHash>

#include "core/database/CommTransaction.h"
#include "core/database/PYComm.h"
#include "core/schema/DComm.h"
#include "core/state/CommClock.h"
#include "core/state/CommLog.h"
#include "core/state/CommSession.h"

namespace DComm {

namespace {
namespace ladder {

// Decodes a literal as UTF-8. SQL that carries Chinese text, such as the '现金' fill or the expense
// type names, must come through here, because a Latin-1 conversion would turn each byte into a
// character of its own. Table and column names are plain ASCII, so the rest of the ladder converts
// those as Latin-1.
QString utf8(const char* text) { return QString::fromUtf8(text); }

// A column a step adds. Its type is the one the creation routine gives it, unless the step names one
// for a column no creation routine makes.
struct AddedColumn {
    // Must be spelled exactly as in the schema's own definition when the type is left at its
    // default, because schemaColumn compares case-sensitively and throws DbError when it finds no
    // match.
    const char* name;
    const char* fill = nullptr;  // SQL expression written into every existing row; nullptr: left null
    // Counter doubles as the mark for "not given": addColumns then takes the definition from the
    // schema. A step therefore cannot ask for a counter column by naming that type here.
    ColType type = ColType::Counter;
    // Read only when the step names its own type, as step 27 does with Varchar 32 for pos_zftype.
    int width = 0;
};

// One instruction of a step, kept as plain data so that the same list can be executed by runAct
// and also read without touching a database by collectMade and collectAddedColumns. Which fields
// count depends on the kind; the builder functions below fill the right ones and leave the others
// at their defaults.
struct Act {
    // A new kind needs a case in runAct. If it creates tables or adds columns, it also needs
    // handling in collectMade, or LadderMakes will not report what it makes.
    enum class Kind { Recreate, RecreateKeepingRow, Add, Exec, Retype, IfMissing, Trapped, Code };
    explicit Act(Kind k) : kind(k) {}
    Kind kind;
    // Used by the kinds that work on one table: RecreateKeepingRow, Add, Retype and IfMissing.
    // Recreate takes the list in `tables` instead.
    const char* table = nullptr;
    // For Retype the column to change, for IfMissing the column to probe.
    const char* column = nullptr;
    std::vector<const char*> tables;
    std::vector<AddedColumn> columns;
    QString sql;
    ColType type = ColType::Counter;
    int width = 0;
    // Nested acts of IfMissing and Trapped. It stays empty for the other kinds, which is what ends
    // the recursion in the two collecting functions.
    std::vector<Act> body;
    // A plain function pointer without arguments, so a special step reads what it needs from the
    // database itself. It runs inside the transaction of its step.
    void (*code)() = nullptr;
};

// A step has no number of its own: its number is its position in the list plus one.
struct Step {
    // Compared with the database's stamp as text. This gives date order only because both are
    // written year first and zero-padded: "2014-02-08" sorts before "2014-02-12", while "2014-2-8"
    // would sort after both.
    const char* guard;
    const char* stamp;  // nullptr: the guard date
    std::vector<Act> acts;
};

// Drops and creates the tables afresh with their default rows.
Act recreate(std::vector<const char*> tables) {
    // The rows the tables held are lost, so this suits work tables and tables whose defaults are
    // meant to replace what is there. The new table has the schema's current shape, not the shape
    // of the step's date. Step 6, for example, recreates jxc_poscs with pos_kxjk already in it, so
    // the probe of step 9 finds the column and adds nothing.
    Act a(Act::Kind::Recreate);
    a.tables = std::move(tables);
    return a;
}

// Recreates a single-row settings table, keeping the values of the columns the old row had.
Act recreateKeepingRow(const char* table) {
    // As with a plain recreate, the table comes back in its current shape, so columns that later
    // steps would add are already there with their default values. The later probes on jxc_xtcs
    // then find them and leave the row alone.
    Act a(Act::Kind::RecreateKeepingRow);
    a.table = table;
    return a;
}

// Adds the columns the table lacks and fills those it added.
Act add(const char* table, std::vector<AddedColumn> columns) {
    // A fill is an SQL expression, not a value: text needs its own quotes, as in "'admin'", while
    // a bare name such as "a_name" copies another column of the same row. A column that already
    // exists gets neither the change nor the fill.
    Act a(Act::Kind::Add);
    a.table = table;
    a.columns = std::move(columns);
    return a;
}

// The statement runs as written, without bound values and without a probe of its own. Outside an
// ifMissing group it must therefore give the same result when it runs a second time.
Act sql(const QString& statement) {
    Act a(Act::Kind::Exec);
    a.sql = statement;
    return a;
}

Act sql(const char* statement) { return sql(utf8(statement)); }

// Adds an expense type unless one of that name exists.
Act addExpenseType(const char* name, const char* note) {
    // The name is used twice, as the value to insert and in the test for an existing row. Both
    // texts go between quotes in the statement, so they must not contain an apostrophe. The
    // existence test lets the step run again without adding a second row.
    return sql(QStringLiteral("INSERT INTO jxc_fylx (fy_lx, fy_fx, fy_note) SELECT '%1', 0, '%2' "
                              "WHERE NOT EXISTS (SELECT 1 FROM jxc_fylx WHERE fy_lx = '%1')")
                   .arg(utf8(name), utf8(note)));
}

// Gives an existing column a new text type.
Act retype(const char* table, const char* column, ColType type, int width) {
    // There is no probe, so the change is made each time the step runs, even when the column
    // already has that type. The definition is built from name, type and width alone.
    Act a(Act::Kind::Retype);
    a.table = table;
    a.column = column;
    a.type = type;
    a.width = width;
    return a;
}

// Runs the body when the table lacks the column (or the table is missing).
Act ifMissing(const char* table, const char* column, std::vector<Act> body) {
    // One probed column stands for the whole group. That works because a step is one transaction:
    // the group's changes are either all stored together with the probed column or not at all.
    // Choose a column that the body itself creates, otherwise the body runs again on each pass.
    Act a(Act::Kind::IfMissing);
    a.table = table;
    a.column = column;
    a.body = std::move(body);
    return a;
}

// Statements that reset user data: they run only while the database lacks a column that a later step
// adds, that is while it has never been upgraded past this step. A rerun after the settings were reset
// to their defaults leaves couriers, contracts, terminal keys and stored amounts alone.
Act whileLacking(const char* table, const char* column, std::vector<Act> body) {
    // Works exactly like ifMissing; the separate name marks that the probed column is not made by
    // the body. Step 4 probes kc_zsl of jxc_kcsp, which step 5 adds, and step 18 probes pp_kd,
    // which step 19 adds. Without that probe a rerun of step 18 would append one more '1' to the
    // role strings.
    return ifMissing(table, column, std::move(body));
}

// Each statement of the group runs under its own savepoint; the first that fails ends the group
// silently and the statements before it stay done.
Act trapped(std::vector<Act> body) {
    // Order the body by importance, since nothing after the first failure is tried. One entry
    // counts as one statement here, even an add of several columns: if its last column fails, the
    // earlier ones of that entry are undone too.
    Act a(Act::Kind::Trapped);
    a.body = std::move(body);
    return a;
}

// For work that SQL text fixed in advance cannot express, such as a column list found at run time
// or a value computed in C++.
Act code(void (*fn)()) {
    Act a(Act::Kind::Code);
    a.code = fn;
    return a;
}

// ---- the special steps ----

// The opening ledger rows: one per stock row whose goods and warehouse exist, carrying its quantity
// at the goods' average cost.
void writeOpeningLedgerRows() {
    // Read once, so the document date and the audit date of the new rows are the same even when
    // the run passes midnight.
    const QString today = Comm::Clock::todayText();
    // The min(id) subqueries pick one goods row and one warehouse row per code; a plain join on
    // the code would write the opening stock twice where a code occurs twice. A stock row without
    // a match is dropped by the inner joins. For 40 pieces at an average cost of 2.5 the quantity
    // columns get 40 and the three amounts 100. The three bound values fill gl_kdrq, gl_chkrq and
    // a_name, in that order.
    DBO::ExecSqlText(
        utf8(
            "INSERT INTO jxc_goodslist (gl_flag, gl_djh, gl_kdrq, gl_chkrq, g_sn, g_name, g_jm, dw_name, "
            "gg_name, color_name, gl_dj, gl_pjjj, gl_sl, gl_sysl, gl_sqsl, gl_kc, gl_zje, gl_sqje, gl_kczje, "
            "gl_lr, gl_dzl, u_name, a_name, ck_sn, ck_name, ghs_sn, ghs_name, gl_fdmc, gl_dqkc, gl_checker, "
            "gl_note) "
            "SELECT 'qc', '', ?, ?, g.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, g.g_pjjj, "
            "g.g_pjjj, k.kc_sl, k.kc_sl, k.kc_sl, k.kc_sl, g.g_pjjj * k.kc_sl, g.g_pjjj * k.kc_sl, "
            "g.g_pjjj * k.kc_sl, 0, 1, '', ?, c.ck_sn, c.ck_name, '', '期初结转', '', 0, '', '期初结转' "
            "FROM jxc_kcsp k "
            "JOIN jxc_goods g ON g.id = (SELECT min(g2.id) FROM jxc_goods g2 WHERE g2.g_sn = k.g_sn) "
            "JOIN jxc_ckxx c ON c.id = (SELECT min(c2.id) FROM jxc_ckxx c2 WHERE c2.ck_sn = k.ck_sn) "
            "ORDER BY k.g_sn, k.id"),
        {today, today, Comm::adminName});
}

// Receivable and payable rows that are documents move to their own ledger, already audited.
void copyPartyRowsToDocumentLedger() {
    // Step 5 recreates this table just before, so it has the current columns and a second run does
    // not append to the rows of a first.
    const QStringList target = DBO::TableColumns(QStringLiteral("jxc_ysyfk_dj"));
    // Columns left out of the copied list. The three audit columns are written explicitly by the
    // insert and would otherwise appear twice in it; id is left to the new table to assign.
    static const QStringList written = {QStringLiteral("id"), QStringLiteral("k_check"),
                                        QStringLiteral("k_checker"), QStringLiteral("k_chkrq")};
    QStringList common;
    // Copies only columns that both tables have, because an old database may hold the source table
    // in a different shape. The names are joined into the statement as text, so each passes
    // through CheckedIdentifier first.
    for (const QString& column : DBO::TableColumns(QStringLiteral("jxc_ysyfk")))
        if (!written.contains(column, Qt::CaseInsensitive) && target.contains(column, Qt::CaseInsensitive))
            common << DBO::CheckedIdentifier(column);
    const QString list = common.join(QLatin1String(", "));
    // The same list serves as target and as source, which keeps each value with its column. The
    // row's operator becomes the auditor and its document date the audit date. Rows are inserted
    // in the order of their old ids, and the originals stay in jxc_ysyfk.
    DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_ysyfk_dj (%1, k_check, k_checker, k_chkrq) "
                                    "SELECT %1, 1, a_name, k_rq FROM jxc_ysyfk "
                                    "WHERE k_djlx IN ('YF', 'FK', 'YS', 'SK') ORDER BY id")
                         .arg(list));
}

// The initials are computed by PYComm rather than by SQL, so the zones are read first and then
// updated one by one. Step 5 adds z_jm without a fill just before calling this.
void fillZoneShortCodes() {
    const DBO::Rows zones = DBO::OpenSelectSql(QStringLiteral("SELECT id, z_name FROM jxc_zone ORDER BY id"));
    for (int r = 0; r < zones.count(); ++r)
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_zone SET z_jm = ? WHERE id = ?"),
                         {PYComm::PinyinInitials(zones.text(r, QStringLiteral("z_name"))),
                          zones.value(r, QStringLiteral("id"))});
}

// Cost columns of sales lines, sales-return lines and ledger rows from the goods' average cost.
void fillCostsFromGoods() {
    // One table with the names of its unit cost, total cost and quantity columns, so that the same
    // statement can serve all three tables.
    struct Lines {
        const char* table;
        const char* cost;
        const char* total;
        const char* quantity;
    };
    static const Lines lines[] = {
        {"jxc_lsxssp", "ls_cbj", "ls_zcb", "ls_sl"},
        {"jxc_xsthsp", "th_cbj", "th_zcb", "th_sl"},
        {"jxc_goodslist", "gl_cbj", "gl_zcb", "gl_sl"},
    };
    for (const Lines& l : lines) {
        const QString table = QString::fromLatin1(l.table);
        // Yields a single value even where a goods code occurs twice: the goods row with the
        // lowest id wins. The outer table is named in full inside the subquery, because g_sn alone
        // would mean the goods table's own column.
        const QString cost =
            QStringLiteral("(SELECT g.g_pjjj FROM jxc_goods g WHERE g.g_sn = %1.g_sn ORDER BY g.id LIMIT 1)")
                .arg(table);
        // The cost subquery is repeated for the total instead of reading the cost column just set,
        // since the right-hand sides of an SQL update see the row as it was before. A line of 3
        // pieces with an average cost of 4.20 gets 4.20 and 12.60. Lines whose goods no longer
        // exist are not touched and keep the null that step 6 left when it added the columns.
        DBO::ExecSqlText(
            QStringLiteral("UPDATE %1 SET %2 = %3, %4 = %5 * %3 "
                           "WHERE EXISTS (SELECT 1 FROM jxc_goods g WHERE g.g_sn = %1.g_sn)")
                .arg(table, QLatin1String(l.cost), cost, QLatin1String(l.total), QLatin1String(l.quantity)));
    }
}

// Each ledger row learns the line it was posted from: a purchase-receipt, sales or count line with the
// same document number and goods code.
void linkLedgerRowsToLines() {
    // A line table and the column that holds its document number, which is j_sn on purchase lines
    // and gl_djh on the others.
    struct Lines {
        const char* table;
        const char* documentNo;
    };
    // The order counts where a ledger row matches lines in more than one table: each update
    // overwrites id2, so the later table wins.
    static const Lines lines[] = {{"jxc_jhsp", "j_sn"}, {"jxc_lsxssp", "gl_djh"}, {"jxc_kcpdsp", "gl_djh"}};
    for (const Lines& l : lines) {
        // Holds the shared FROM and WHERE part, so that the value and the EXISTS test cannot drift
        // apart. jxc_goodslist is spelled out because the fragment stands inside subqueries of an
        // update on that table.
        const QString match = QStringLiteral(
                                  "FROM %1 s WHERE s.%2 = jxc_goodslist.gl_djh "
                                  "AND s.g_sn = jxc_goodslist.g_sn")
                                  .arg(QLatin1String(l.table), QLatin1String(l.documentNo));
        DBO::ExecSqlText(
            QStringLiteral("UPDATE jxc_goodslist SET id2 = (SELECT s.id %1 ORDER BY s.id LIMIT 1) "
                           "WHERE EXISTS (SELECT 1 %1)")
                .arg(match));
    }
}

// Goods receipts and issues learn their supplier or customer from the documents they were made for,
// unless the receipts already carry one.
void linkReceiptsAndIssuesToParties() {
    // Only the receipt with the lowest id is looked at, and a supplier there ends the function for
    // receipts and issues alike. With no receipts, or with an empty value in the first, the work
    // goes on.
    if (!DBO::QueryValue(QStringLiteral("SELECT ghs_sn FROM jxc_rkd ORDER BY id LIMIT 1")).isEmpty()) return;
    // The path from a receipt to its supplier: its lines carry the purchase number j_sn, and that
    // purchase holds ghs_sn.
    const QString receipts =
        QStringLiteral("FROM jxc_rksp r JOIN jxc_jhd j ON j.j_sn = r.j_sn WHERE r.gl_djh = jxc_rkd.gl_djh");
    // When the lines of one receipt come from several purchases, the first line decides. A receipt
    // without a matching purchase keeps what it has.
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_rkd SET ghs_sn = (SELECT j.ghs_sn %1 ORDER BY r.id, j.id LIMIT 1) "
                       "WHERE EXISTS (SELECT 1 %1)")
            .arg(receipts));
    // The path from an issue to its customer: the issue line names the sales document in gl_djh2,
    // while its own gl_djh is the number of the issue.
    const QString issues = QStringLiteral(
        "FROM jxc_cksp c JOIN jxc_lsxsd l ON l.gl_djh = c.gl_djh2 WHERE c.gl_djh = jxc_ckd.gl_djh");
    DBO::ExecSqlText(
        QStringLiteral("UPDATE jxc_ckd SET kh_sn = (SELECT l.kh_sn %1 ORDER BY c.id, l.id LIMIT 1) "
                       "WHERE EXISTS (SELECT 1 %1)")
            .arg(issues));
}

// Uses the courier code 1018 as the sign that the table already holds the newer default rows. If
// it is absent, the whole table is replaced, including couriers the user entered, which is why
// step 26 calls this only under whileLacking.
void recreateCouriersLackingYuancheng() {
    if (DBO::QueryValue(QStringLiteral("SELECT count(*) FROM jxc_kdgs WHERE kg_sn = ?"),
                        {QStringLiteral("1018")})
            .toInt() == 0)
        CreateTable(QStringLiteral("jxc_kdgs"));
}

// ---- the ladder ----

const std::vector<Step>& steps() {
    using enum ColType;
    // Built once, on the first call. Steps run in list order, not in date order, and callers
    // identify them by position, so inserting one in the middle renumbers those after it. Step 51
    // has an earlier date than step 50 and moves the stamp back from 2019-04-01 to 2019-03-02; if
    // the ladder stops right after it, step 50 is due again, and its probe for cs_cs015 then finds
    // nothing to do. Steps need such probes, or statements that can be repeated.
    static const std::vector<Step> list = {
        // 1
        {"2013-10-14",
         nullptr,
         {ifMissing(
              "jxc_jhd", "j_checker",
              {recreate({"jxc_bqjl", "jxc_jxchz", "jxc_nj"}),
               add("jxc_jhd", {{"j_status", "1"},
                               {"j_checker", "a_name"},
                               {"j_chkrq", "j_jhrq"},
                               {"j_jsfs", "0"},
                               {"j_kmmc", "'现金'"}}),
               add("jxc_thd", {{"th_status", "1"},
                               {"th_checker", "a_name"},
                               {"th_chkrq", "th_thrq"},
                               {"th_jsfs", "0"},
                               {"th_kmmc", "'现金'"}}),
               add("jxc_lsxsd", {{"ls_status", "1"},
                                 {"ls_checker", "a_name"},
                                 {"ls_chkrq", "substr(ls_xsrq, 1, 10)"},
                                 {"ls_jsfs", "0"},
                                 {"ls_kmmc", "'现金'"}}),
               sql("UPDATE jxc_lsxsd SET ls_dhbz = 0"),
               add("jxc_xsthd", {{"th_status", "1"},
                                 {"th_checker", "a_name"},
                                 {"th_chkrq", "substr(th_xsrq, 1, 10)"},
                                 {"th_jsfs", "0"},
                                 {"th_kmmc", "'现金'"}}),
               add("jxc_kcdbd", {{"db_status", "1"}, {"db_checker", "a_name"}, {"db_chkrq", "db_dbrq"}}),
               add("jxc_bsd", {{"bs_status", "1"}, {"bs_checker", "a_name"}, {"bs_chkrq", "bs_bsrq"}}),
               add("jxc_byd", {{"by_status", "1"}, {"by_checker", "a_name"}, {"by_chkrq", "by_byrq"}}),
               add("jxc_cfd", {{"cf_status", "1"}, {"cf_checker", "a_name"}, {"cf_chkrq", "cf_cfrq"}}),
               add("jxc_kbd", {{"kb_status", "1"}, {"kb_checker", "a_name"}, {"kb_chkrq", "kb_kbrq"}}),
               add("jxc_goodslist", {{"gl_sqsl", "0"},
                                     {"gl_sqje", "0"},
                                     {"gl_pjjj", "gl_dj"},
                                     {"gl_kc", "0"},
                                     {"gl_kczje", "0"},
                                     {"gl_checker", "a_name"},
                                     {"gl_chkrq", "substr(gl_kdrq, 1, 10)"},
                                     {"gl_note", "'[-前期数据-]'"}}),
               sql("UPDATE jxc_goodslist SET gl_dzl = 1"), code(writeOpeningLedgerRows),
               recreate({"jxc_kcpd", "jxc_kcpdsp"}),
               // Payments were once kept as positive cash rows; only a database that old has them.
               sql("UPDATE jxc_xjyh SET xj_je = -xj_je WHERE substr(gl_djh, 1, 2) = 'FK' AND xj_je > 0")}),
          ifMissing("jxc_cfsptmp", "a_name", {add("jxc_cfsptmp", {{"a_name"}})}),
          ifMissing("jxc_dbsp", "db_dj",
                    {add("jxc_dbsp", {{"db_dj", "0"}, {"db_zje", "0"}, {"db_sj", "0"}}),
                     sql("UPDATE jxc_dbsp SET db_dj = COALESCE((SELECT g.g_pjjj FROM jxc_goods g "
                         "WHERE g.g_sn = jxc_dbsp.g_sn ORDER BY g.id LIMIT 1), 0) WHERE db_dj = 0"),
                     sql("UPDATE jxc_dbsp SET db_sj = db_dj, db_zje = db_sl * db_dj")})}},
        // 2
        {"2013-12-08",
         nullptr,
         {ifMissing("jxc_lsxssp", "t_zp",
                    {add("jxc_skin", {{"a_name", "'admin'"}}), sql("UPDATE jxc_goods SET g_iszp = 0"),
                     add("jxc_lsxssp", {{"t_zp", "''"}}), add("jxc_tempspxf", {{"t_zp"}}),
                     add("jxc_ckxx", {{"ck_aname",
                                       "COALESCE((SELECT a.a_name FROM jxc_admin a WHERE a.r_sn = "
                                       "'100001' ORDER BY a.id LIMIT 1), '') || ','"},
                                      {"ck_asn", "'100001,'"}}),
                     sql("UPDATE jxc_user SET u_name = '默认员工', u_jm = 'MRYG', u_duty = '', u_tele = '', "
                         "u_address = '' WHERE u_sn = '100001' AND u_name IS NULL"),
                     add("jxc_khxx",
                         {{"kh_uname",
                           "COALESCE((SELECT u.u_name FROM jxc_user u ORDER BY u.id LIMIT 1), '') || ','"},
                          {"kh_usn", "'100001,'"}}),
                     sql("UPDATE jxc_goodsclass SET gc_sn = '', gc_jm = '' WHERE gc_sn IS NULL"),
                     sql("UPDATE jxc_xtcs SET cs_xsjgts = 1, cs_activatets = 0")})}},
        // 3
        {"2013-12-15",
         nullptr,
         {ifMissing("jxc_goods", "g_sj1",
                    {recreate({"jxc_import", "jxc_khtype"}), add("jxc_khxx", {{"kt_sn", "'1000'"}}),
                     sql("UPDATE jxc_khxx SET kt_name = '零售客户'"),
                     add("jxc_goods", {{"g_sj1", "g_sj"},
                                       {"g_sj2", "g_sj"},
                                       {"g_sj3", "g_sj"},
                                       {"g_sj4", "g_sj"},
                                       {"g_sj5", "g_sj"}})})}},
        // 4: discounts became part of the payable amount of audited documents
        {"2013-12-18",
         nullptr,
         {whileLacking("jxc_kcsp", "kc_zsl",
                       {sql("UPDATE jxc_jhd SET j_yfje = j_yfje + j_yhje "
                            "WHERE j_status = 1 AND j_yfje = j_sfje AND j_yhje <> 0"),
                        sql("UPDATE jxc_lsxsd SET ls_yfje = ls_yfje + ls_yhje "
                            "WHERE ls_status = 1 AND ls_yfje = ls_sfje AND ls_yhje <> 0")})}},
        // 5
        {"2014-01-01",
         nullptr,
         {ifMissing("jxc_kcsp", "kc_zsl",
                    {recreate({"jxc_tempspxf", "jxc_rksp", "jxc_rkd", "jxc_cksp", "jxc_ckd", "jxc_import",
                               "jxc_importchk", "jxc_importdata", "jxc_ysyfk_dj"}),
                     recreateKeepingRow("jxc_xtcs"),
                     code(copyPartyRowsToDocumentLedger),
                     retype("jxc_goods", "g_name", NVarchar, 64),
                     retype("jxc_goodslist", "g_name", NVarchar, 64),
                     retype("jxc_goods", "g_bz", NVarchar, 200),
                     add("jxc_goods", {{"g_lsj", "g_sj"}}),
                     sql("UPDATE jxc_goods SET g_tclb = 0, g_tc = 0"),
                     add("jxc_kcsp", {{"kc_zsl", "kc_sl"}}),
                     trapped({add("jxc_kcpdsp", {{"kc_zsl", "kc_sl"}})}),
                     trapped({add("jxc_ysyfk", {{"gl_djh2", "''"}})}),
                     add("jxc_jhd", {{"j_hkje", "0"}}),
                     add("jxc_jhsp", {{"jh_je", "jh_zje"},
                                      {"jh_tax", "0"},
                                      {"jh_taxdj", "jh_dj"},
                                      {"jh_taxje", "0"},
                                      {"jh_rksl", "jh_sl"}}),
                     add("jxc_thsp",
                         {{"th_je", "th_zje"}, {"th_tax", "0"}, {"th_taxdj", "th_dj"}, {"th_taxje", "0"}}),
                     add("jxc_xsthsp",
                         {{"th_je", "th_zje"}, {"th_tax", "0"}, {"th_taxdj", "th_dj"}, {"th_taxje", "0"}}),
                     add("jxc_lsxsd", {{"ls_hkje", "0"}}),
                     add("jxc_lsxssp", {{"ls_je", "ls_zje"},
                                        {"ls_tax", "0"},
                                        {"ls_taxdj", "ls_dj"},
                                        {"ls_taxje", "0"},
                                        {"ls_lsj", "ls_dj"},
                                        {"ls_cksl", "ls_sl"}}),
                     add("jxc_goodslist", {{"gl_je", "gl_zje"},
                                           {"gl_tax", "0"},
                                           {"gl_taxdj", "gl_dj"},
                                           {"gl_taxje", "0"},
                                           {"gl_lsj", "gl_dj"}}),
                     add("jxc_zone", {{"z_jm"}}),
                     code(fillZoneShortCodes)}),
          addExpenseType("运费", "运费支出"), addExpenseType("包装费", "包装费支出")}},
        // 6
        {"2014-01-02",
         nullptr,
         {ifMissing("jxc_jhd", "j_fpno",
                    {recreate({"jxc_import", "jxc_fpdjb", "jxc_tempspxf", "jxc_kdd", "jxc_kdgs"}),
                     recreateKeepingRow("jxc_xtcs"),
                     recreate({"jxc_jfsz", "jxc_poscs"}),
                     add("jxc_jhd", {{"j_fpno", "''"}, {"j_fpje", "0"}}),
                     add("jxc_thd", {{"th_fpno", "''"}, {"th_fpje", "0"}}),
                     add("jxc_lsxsd", {{"ls_fpno", "''"}, {"ls_fpje", "0"}}),
                     add("jxc_xsthd", {{"th_fpno", "''"}, {"th_fpje", "0"}}),
                     add("jxc_jhsp", {{"jh_dzl", "1"}}),
                     add("jxc_thsp", {{"th_dzl", "1"}}),
                     add("jxc_thd", {{"th_hkje", "th_sfje"}}),
                     add("jxc_xsthd", {{"th_hkje", "th_sfje"}}),
                     add("jxc_lsxsd", {{"ls_yf", "0"}, {"ls_bzf", "0"}, {"pos_jfye"}}),
                     add("jxc_xsthd", {{"pos_jfye"}}),
                     add("jxc_xsthsp", {{"th_lsj", "th_dj"}}),
                     trapped({add("jxc_rkd", {{"ghs_sn"}}), add("jxc_ckd", {{"kh_sn"}})}),
                     retype("jxc_hyxx", "hy_jrrq", Varchar, 16),
                     retype("jxc_hyxx", "hy_dqrq", Varchar, 16),
                     retype("jxc_hyxx", "hy_sr", Varchar, 16),
                     sql("UPDATE jxc_goods SET g_sy = 0"),
                     add("jxc_lsxssp", {{"ls_cbj"}, {"ls_zcb"}, {"id2"}}),
                     add("jxc_posxssp", {{"pos_cbj"}, {"pos_zcb"}, {"pos_lsj"}}),
                     add("jxc_xsthsp", {{"th_cbj"}, {"th_zcb"}}),
                     add("jxc_goodslist", {{"gl_cbj"}, {"gl_zcb"}, {"gl_djh2"}, {"id2"}}),
                     add("jxc_jhsp", {{"id2"}}),
                     trapped({add("jxc_kcpdsp", {{"id2"}})}),
                     sql("UPDATE jxc_jhsp SET id2 = id"),
                     sql("UPDATE jxc_lsxssp SET id2 = id"),
                     sql("UPDATE jxc_kcpdsp SET id2 = id"),
                     code(fillCostsFromGoods),
                     code(linkLedgerRowsToLines)})}},
        // 7
        {"2014-01-04", nullptr, {code(linkReceiptsAndIssuesToParties)}},
        // 8
        {"2014-02-08",
         nullptr,
         {ifMissing("jxc_backup", "back_days", {add("jxc_backup", {{"back_days", "0"}})})}},
        // 9
        {"2014-02-09",
         nullptr,
         {ifMissing("jxc_poscs", "pos_kxjk", {add("jxc_poscs", {{"pos_kxjk", "0"}})})}},
        // 10
        {"2014-02-12",
         nullptr,
         {ifMissing("jxc_yyfy", "fy_flag", {add("jxc_yyfy", {{"gl_djh"}, {"fy_flag"}})})}},
        // 11
        {"2014-02-14",
         nullptr,
         {ifMissing("jxc_xjyh", "xj_ljje",
                    {recreate({"jxc_dept"}), add("jxc_xjyh", {{"xj_ljje", "xj_je"}, {"xj_chk", "'1'"}}),
                     add("jxc_yyfy", {{"de_sn", "'100001'"}, {"fy_kmmc", "'现金'"}, {"fy_chk", "'1'"}})})}},
        // 12
        {"2014-02-15", nullptr, {whileLacking("jxc_jhd", "ht_sn", {recreate({"jxc_kdgs"})})}},
        // 13
        {"2014-02-18",
         nullptr,
         {whileLacking("jxc_jhd", "ht_sn", {recreate({"jxc_htgl", "jxc_ftpcs"})}),
          sql("UPDATE jxc_yyfy SET fy_flag = '1' WHERE fy_sc = '费用'"),
          sql("UPDATE jxc_yyfy SET fy_flag = '2' WHERE fy_sc = '收入'")}},
        // 14
        {"2014-02-19",
         nullptr,
         {ifMissing("jxc_jhd", "ht_sn",
                    {recreate({"jxc_sms", "jxc_smshy", "jxc_smscs"}), add("jxc_jhd", {{"ht_sn", "''"}}),
                     add("jxc_lsxsd", {{"ht_sn", "''"}})}),
          ifMissing("jxc_xtcs", "cs_ht", {add("jxc_xtcs", {{"cs_ht", "0"}})}),
          ifMissing("jxc_htgl", "gl_djh", {add("jxc_htgl", {{"gl_djh", "''"}})})}},
        // 15
        {"2015-02-19",
         nullptr,
         {ifMissing("jxc_lsxssp", "ls_qxsl",
                    {recreate({"jxc_khjh", "jxc_khjhsp"}),
                     trapped({add("jxc_xtcs", {{"cs_sms", "0"}, {"cs_tax", "0"}})}),
                     trapped({add("jxc_smscs", {{"sms_cznote"}, {"sms_xfnote"}}),
                              add("jxc_smshy", {{"sms_rq"}, {"sms_note"}})}),
                     add("jxc_lsxssp", {{"ls_qxsl", "0"}}), add("jxc_jhsp", {{"jh_qxsl", "0"}}),
                     add("jxc_goodslist", {{"gl_qxsl", "0"}})})}},
        // 16
        {"2015-02-20", nullptr, {ifMissing("jxc_xtcs", "cs_zdzk", {add("jxc_xtcs", {{"cs_zdzk", "0"}})})}},
        // 17
        {"2015-02-21",
         nullptr,
         {ifMissing("jxc_xtcs", "cs_djrq", {recreate({"jxc_poshb"}), add("jxc_xtcs", {{"cs_djrq", "0"}})})}},
        // 18: a rights position added by that version; a rerun must not lengthen every role again
        {"2015-02-24",
         nullptr,
         {whileLacking("jxc_posprint", "pp_kd",
                       {trapped({sql("UPDATE jxc_role SET cggl = cggl || '1', xsgl = xsgl || '1' "
                                     "WHERE r_sn <> '100001'")})})}},
        // 19
        {"2015-02-25",
         nullptr,
         {ifMissing("jxc_posprint", "pp_kd", {add("jxc_posprint", {{"pp_kd", "1"}})})}},
        // 20
        {"2015-02-26", nullptr, {whileLacking("jxc_thsp", "id2", {recreate({"jxc_kdgs"})})}},
        // 21
        {"2015-02-27", nullptr, {ifMissing("jxc_xtcs", "cs_hcj", {add("jxc_xtcs", {{"cs_hcj", "0"}})})}},
        // 22
        {"2015-02-28",
         nullptr,
         {ifMissing("jxc_thsp", "id2", {add("jxc_thsp", {{"id2"}}), add("jxc_xsthsp", {{"id2"}})})}},
        // 23
        {"2015-03-05",
         nullptr,
         {ifMissing("jxc_ghsxx", "ck_sn",
                    {add("jxc_ghsxx", {{"ck_sn", "'-1'"}, {"ck_name", "'所有仓库'"}}),
                     add("jxc_khxx", {{"ck_sn", "'-1'"}, {"ck_name", "'所有仓库'"}})})}},
        // 24
        {"2015-03-07",
         nullptr,
         {ifMissing("jxc_cksp", "t_jhrq",
                    {recreate({"jxc_tempspxf"}),
                     add("jxc_rksp", {{"t_jhrq",
                                       "(SELECT h.rk_rq FROM jxc_rkd h WHERE h.gl_djh = jxc_rksp.gl_djh "
                                       "ORDER BY h.id LIMIT 1)"}}),
                     add("jxc_cksp", {{"t_jhrq",
                                       "(SELECT h.ck_rq FROM jxc_ckd h WHERE h.gl_djh = jxc_cksp.gl_djh "
                                       "ORDER BY h.id LIMIT 1)"}})})}},
        // 25
        {"2015-03-10", nullptr, {ifMissing("jxc_xtcs", "cs_zjews", {add("jxc_xtcs", {{"cs_zjews", "0"}})})}},
        // 26
        {"2015-03-11",
         nullptr,
         {whileLacking("jxc_gdzc", "zc_bh", {code(recreateCouriersLackingYuancheng)})}},
        // 27
        {"2015-03-16",
         nullptr,
         {ifMissing("jxc_xtcs", "cs_wxzf",
                    {recreate({"jxc_wxfk"}),
                     add("jxc_xtcs", {{"cs_wxzf", "0"}, {"cs_mchid", "''"}, {"cs_key", "''"}}),
                     add("jxc_lsxsd", {{"ls_zftype"},
                                       {"ls_transactionid"},
                                       {"pos_wxje", "0"},
                                       {"pos_zftype", nullptr, Varchar, 32},
                                       {"pos_transactionid", nullptr, Varchar, 64}})})}},
        // 28
        {"2015-03-20", nullptr, {ifMissing("jxc_gdzc", "zc_bh", {recreate({"jxc_gdzc"})})}},
        // 29
        {"2015-03-22", nullptr, {ifMissing("jxc_xtcs", "cs_jews", {add("jxc_xtcs", {{"cs_jews", "0"}})})}},
        // 30
        {"2015-04-22",
         nullptr,
         {ifMissing("jxc_xtcs", "cs_bcqdy",
                    {add("jxc_xtcs",
                         {{"cs_bcqdy", "0"}, {"cs_cs001", "0"}, {"cs_cs002", "0"}, {"cs_cs003", "0"}})})}},
        // 31
        {"2015-04-26",
         nullptr,
         {ifMissing("jxc_xtcs", "cs_dysx",
                    {add("jxc_xtcs",
                         {{"cs_dysx", "0"}, {"cs_cs004", "0"}, {"cs_cs005", "0"}, {"cs_cs006", "0"}})})}},
        // 32
        {"2015-04-28",
         nullptr,
         {ifMissing("jxc_posxsd", "pos_zfbje",
                    {recreate({"jxc_poshb"}), add("jxc_posxsd", {{"pos_zfbje", "0"}}),
                     trapped({add("jxc_hyxf",
                                  {{"gl_djh"}, {"xf_wxje", "0"}, {"xf_zfbje", "0"}, {"xf_zlje", "0"}})})})}},
        // 33
        {"2015-05-01",
         nullptr,
         {ifMissing("jxc_posxssp", "t_zp",
                    {add("jxc_posxssp", {{"t_zp", "''"}}),
                     add("jxc_lsxsd", {{"pos_zfbje", "0"}, {"pos_zlje", "0"}, {"pos_mlje", "0"}})})}},
        // 34
        {"2015-05-02",
         nullptr,
         {ifMissing("jxc_hyxx", "hy_zjf", {recreate({"jxc_gnb"}), add("jxc_hyxx", {{"hy_zjf", "hy_jf"}})})}},
        // 35
        {"2015-05-03",
         nullptr,
         {ifMissing("jxc_khjhsp", "jh_zje", {add("jxc_khjhsp", {{"jh_zje", "0"}, {"jh_sl2", "jh_sl"}})})}},
        // 36
        {"2015-05-04",
         nullptr,
         {ifMissing("jxc_jhsp", "jh_bz",
                    {add("jxc_jhsp", {{"jh_bz"}}), add("jxc_thsp", {{"th_bz"}}),
                     add("jxc_xsthsp", {{"th_bz"}}), trapped({add("jxc_lsxssp", {{"ls_bz"}})})})}},
        // 37
        {"2015-05-05", nullptr, {ifMissing("jxc_bbgl", "id", {recreate({"jxc_bbgl"})})}},
        // 38
        {"2015-05-08",
         nullptr,
         {ifMissing("jxc_user", "ck_sn", {add("jxc_user", {{"ck_sn", "'-1'"}, {"ck_name", "'所有仓库'"}})})}},
        // 39, and 40: listed twice
        {"2016-01-01", nullptr, {ifMissing("jxc_user", "u_jy", {add("jxc_user", {{"u_jy", "0"}})})}},
        {"2016-01-01", nullptr, {ifMissing("jxc_user", "u_jy", {add("jxc_user", {{"u_jy", "0"}})})}},
        // 41
        {"2016-06-06", nullptr, {ifMissing("jxc_goodslist", "gl_bz", {add("jxc_goodslist", {{"gl_bz"}})})}},
        // 42
        {"2016-06-09",
         nullptr,
         {ifMissing("jxc_user", "u_tcfs",
                    {recreate({"jxc_hyczzs"}),
                     add("jxc_user", {{"u_tcfs", "0"}, {"u_zdlr", "0"}, {"u_tctxt", "'按销售额提成'"}})})}},
        // 43
        {"2016-07-18",
         nullptr,
         {recreate({"jxc_khjhsptmp"}),
          ifMissing("jxc_khjhsp", "jh_yj",
                    {add("jxc_khjhsp", {{"jh_yj", "0"},
                                        {"jh_yj2", "0"},
                                        {"jh_zj", "0"},
                                        {"jh_ts", "0"},
                                        {"jh_zzj", "0"},
                                        {"jh_thyj", "0"},
                                        {"jh_kmmc", "'现金'"},
                                        {"id2", "0"}})}),
          ifMissing("jxc_khjh", "jh_flag", {add("jxc_khjh", {{"jh_flag", "'jh'"}})})}},
        // 44
        {"2016-07-28", nullptr, {ifMissing("jxc_fpdjb", "fp_kprq", {add("jxc_fpdjb", {{"fp_kprq"}})})}},
        // 45
        {"2016-08-08", nullptr, {recreate({"jxc_jxchz"})}},
        // 46
        {"2016-08-28",
         nullptr,
         {ifMissing("jxc_lsxssp", "ls_cbj2",
                    {add("jxc_lsxssp", {{"ls_cbj2", "ls_cbj"}}), recreate({"jxc_tempspxf"})})}},
        // 47
        {"2016-09-02", nullptr, {whileLacking("jxc_goodsclass", "gc_key", {recreate({"jxc_nj"})})}},
        // 48
        {"2018-12-28",
         nullptr,
         {ifMissing("jxc_goodsclass", "gc_key",
                    {add("jxc_goodsclass", {{"gc_key", "gc_cid"}}),
                     add("jxc_xtcs", {{"cs_cs007", "0"},
                                      {"cs_cs008", "0"},
                                      {"cs_cs009", "0"},
                                      {"cs_cs010", "0"},
                                      {"cs_cs011", "0"},
                                      {"cs_cs012", "0"},
                                      {"cs_cs013", "1"},
                                      {"cs_cs014", "0"}}),
                     add("jxc_jhsp", {{"gl_djh2"}, {"id3"}}), add("jxc_lsxssp", {{"id3"}}),
                     recreate({"jxc_import"})})}},
        // 49
        {"2019-02-26",
         nullptr,
         {ifMissing("jxc_jfsz", "jf_hyr",
                    {add("jxc_jfsz", {{"jf_hyr", "0"},
                                      {"jf_hyr1", "''"},
                                      {"jf_hyr2", "''"},
                                      {"jf_hyrmy1", "''"},
                                      {"jf_hyrmy2", "''"},
                                      {"jf_hyrzk", "0"}})})}},
        // 50
        {"2019-04-01",
         nullptr,
         {ifMissing("jxc_xtcs", "cs_cs015",
                    {add("jxc_xtcs", {{"cs_cs015", "0"},
                                      {"cs_cs016", "0"},
                                      {"cs_cs017", "0"},
                                      {"cs_cs018", "0"},
                                      {"cs_cs019", "0"},
                                      {"cs_cs020", "0"}})})}},
        // 51: runs after 50 although dated earlier
        {"2019-03-02", nullptr, {whileLacking("jxc_goods", "g_zhxs", {recreate({"jxc_gnb"})})}},
        // 52
        {"2019-04-04", nullptr, {ifMissing("jxc_jxchz", "id2", {add("jxc_jxchz", {{"id2"}})})}},
        // 53
        {"2019-04-27", nullptr, {ifMissing("jxc_tempspxf", "rid", {add("jxc_tempspxf", {{"rid"}})})}},
        // 54
        {"2019-05-13",
         nullptr,
         {ifMissing("jxc_ysyfk_dj", "k_mlje", {add("jxc_ysyfk_dj", {{"k_mlje", "0"}})})}},
        // 55
        {"2019-05-25", nullptr, {ifMissing("jxc_xtcs", "cs_hbfh", {add("jxc_xtcs", {{"cs_hbfh", "'￥'"}})})}},
        // 56
        {"2019-05-30",
         nullptr,
         {ifMissing("jxc_goods", "g_zhxs", {add("jxc_goods", {{"g_zhxs", "1"}, {"dw_name2", "dw_name"}})})}},
        // 57
        {"2019-08-20",
         "2019-08-21",
         {retype("jxc_goods", "g_name", NVarchar, 128), retype("jxc_goodslist", "g_name", NVarchar, 128),
          recreate({"jxc_tempspbd", "jxc_cfsptmp", "jxc_sptjtmp"})}},
        // 58
        {"2019-11-01",
         "2019-11-02",
         {retype("jxc_goods", "gc_sn", Varchar, 32), retype("jxc_goodsclass", "gc_sn", Varchar, 32)}},
        // 59
        {"2019-12-21",
         nullptr,
         {ifMissing("jxc_company", "c_lxr",
                    {add("jxc_company", {{"c_lxr"}}), retype("jxc_company", "c_tele", NVarchar, 32)})}},
        // 60
        {"2020-02-13", nullptr, {ifMissing("jxc_tempspxf", "id3", {recreate({"jxc_tempspxf"})})}},
        // 61: runs after 60 although dated earlier
        {"2020-02-12",
         nullptr,
         {ifMissing("jxc_htgl", "a_name", {add("jxc_htgl", {{"a_name", "'admin'"}})})}},
        // 62
        {"2020-02-22",
         nullptr,
         {ifMissing("jxc_goods", "g_sptm2",
                    {add("jxc_goods", {{"g_sptm2"}}), retype("jxc_goods", "g_sptm", NVarchar, 64)})}},
        // 63
        {"2020-05-21", nullptr, {retype("jxc_dept", "de_name", NVarchar, 64)}},
        // 64
        {"2020-06-19",
         nullptr,
         {ifMissing("jxc_goods", "g_tssp", {add("jxc_goods", {{"g_tssp"}, {"g_tsjf"}})})}},
        // 65: only flags never set become 0, so special goods keep their settings on a rerun
        {"2020-06-19",
         "2020-06-21",
         {sql("UPDATE jxc_goods SET g_tssp = COALESCE(g_tssp, 0), g_tsjf = COALESCE(g_tsjf, 0) "
              "WHERE g_tssp IS NULL OR g_tsjf IS NULL")}},
        // 66
        {"2020-08-16",
         nullptr,
         {ifMissing("jxc_admin", "a_pos",
                    {add("jxc_admin", {{"a_pos", "0"}}),
                     sql("UPDATE jxc_admin SET a_pos = 1 WHERE a_sn = '100001'")})}},
        // 67
        {"2020-08-28",
         nullptr,
         {ifMissing(
              "jxc_hyxf", "hs_zsfs",
              {add("jxc_hyxf", {{"xf_zsrq", "''"}, {"hs_zsfs", "0"}, {"hs_myje", "0"}, {"hs_zsje", "0"}})}),
          ifMissing("jxc_hyczzs", "id", {recreate({"jxc_hyczzs"})}),
          ifMissing("jxc_hyczzs", "hs_zsfs",
                    {add("jxc_hyczzs",
                         {{"hs_zsfs", "0"}, {"hs_txt", "'充值后立即全额赠送'"}, {"hs_myje", "0"}})})}},
        // 68
        {"2020-10-14", "2020-10-15", {addExpenseType("应付工资", "人员工资支出")}},
        // 69
        {"2020-11-02", "2020-11-03", {recreate({"jxc_importchk", "jxc_importdata"})}},
        // 70
        {"2020-12-23", nullptr, {ifMissing("jxc_email", "id", {recreate({"jxc_email"})})}},
        // 71
        {"2021-01-18",
         nullptr,
         {ifMissing("jxc_jhd", "j_crk",
                    {add("jxc_jhd", {{"j_crk", "1"}}), add("jxc_lsxsd", {{"ls_crk", "1"}}),
                     sql("UPDATE jxc_jhd SET j_crk = 0 WHERE EXISTS (SELECT 1 FROM jxc_jhsp s "
                         "WHERE s.j_sn = jxc_jhd.j_sn AND s.jh_sl > s.jh_rksl + s.jh_qxsl)"),
                     sql("UPDATE jxc_lsxsd SET ls_crk = 0 WHERE EXISTS (SELECT 1 FROM jxc_lsxssp s "
                         "WHERE s.gl_djh = jxc_lsxsd.gl_djh AND s.ls_sl > s.ls_cksl + s.ls_qxsl)")})}},
        // 72
        {"2021-02-20", "2021-02-21", {retype("jxc_company", "c_name", NVarchar, 64)}},
        // 73
        {"2021-02-23", nullptr, {ifMissing("jxc_goods", "g_gdcbj", {add("jxc_goods", {{"g_gdcbj", "0"}})})}},
        // 74
        {"2021-04-03",
         nullptr,
         {ifMissing("jxc_xtcs", "cs_cs021",
                    {add("jxc_xtcs", {{"cs_cs021", "0"},
                                      {"cs_cs022", "0"},
                                      {"cs_cs023", "0"},
                                      {"cs_cs024", "0"},
                                      {"cs_cs025", "0"},
                                      {"cs_cs026", "0"},
                                      {"cs_cs027", "0"},
                                      {"cs_cs028", "0"},
                                      {"cs_cs029", "0"},
                                      {"cs_cs030", "0"},
                                      {"cs_cs031", "0"},
                                      {"cs_cs032", "0"},
                                      {"cs_cs033", "0"}})})}},
        // 75
        {"2021-05-13",
         nullptr,
         {ifMissing("jxc_admin", "a_jy", {add("jxc_admin", {{"a_jy", "0"}, {"a_jyt", "0"}})})}},
        // 76: the order tables do not exist in every database, which ends the group there
        {"2021-06-14",
         "2021-06-15",
         {trapped({retype("jxc_jhd", "j_sn2", NVarchar, 16), retype("jxc_lsxsd", "gl_djh2", NVarchar, 16),
                   retype("jxc_cgd", "gl_djh2", NVarchar, 16), retype("jxc_xsd", "gl_djh2", NVarchar, 16)})}},
        // 77
        {"2021-07-05",
         nullptr,
         {ifMissing("jxc_admin", "a_dbsn", {add("jxc_admin", {{"a_dbsn"}, {"a_ip"}, {"a_time"}})})}},
        // 78
        {"2021-07-15", nullptr, {ifMissing("jxc_goods", "g_tclr", {add("jxc_goods", {{"g_tclr", "0"}})})}},
        // 79: the seeded account types ended in a blank, so the same type typed without it passed as new
        {"2026-12-18",
         nullptr,
         {sql("UPDATE jxc_yhzh SET yh_type = TRIM(yh_type) WHERE yh_type <> TRIM(yh_type)")}},
    };
    // The list lives as long as the program, so callers may keep references into it.
    return list;
}

// ---- running it ----

void runActs(const std::vector<Act>& acts);

// Looks up the current definition of a column, so that a column added by the ladder gets the same
// type as in a newly created table.
ColumnDef schemaColumn(const char* table, const char* column) {
    if (const TableDef* def = FindTable(QString::fromLatin1(table)))
        for (const ColumnDef& c : def->columns)
            if (qstrcmp(c.name, column) == 0) return c;
    // A wrong name in a step fails before any SQL for that column is sent. Inside a trapped group
    // the error is caught like a database error and silently ends the group, so a typing mistake
    // there goes unnoticed.
    throw DbError(
        QStringLiteral("no column %1 of %2 in the schema").arg(QLatin1String(column), QLatin1String(table)));
}

// Adds the missing columns one by one, then fills the new ones with a single update.
void addColumns(const char* tableName, const std::vector<AddedColumn>& columns) {
    const QString table = DBO::CheckedIdentifier(QString::fromLatin1(tableName));
    // Read once before the loop, so it shows the table as it was before this call. A name listed
    // twice in one call would be added twice, and the second attempt would fail.
    const QStringList present = DBO::TableColumns(table);
    const DBO::Dialect::Kind kind = DBO::Dialect::kind();
    QStringList fills;
    for (const AddedColumn& c : columns) {
        // Skips the fill together with the column. A column that was already there may hold values
        // the user has changed, and a repeated step must not reset them.
        if (present.contains(QLatin1String(c.name), Qt::CaseInsensitive)) continue;
        // In step 27, ls_zftype names no type and takes the schema's definition, while pos_zftype
        // next to it is built here from Varchar and 32.
        const ColumnDef def =
            c.type == ColType::Counter ? schemaColumn(tableName, c.name) : ColumnDef{c.name, c.type, c.width};
        DBO::ExecSqlText(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(table, ColumnSql(def, kind)));
        // Builds an assignment such as "j_checker = a_name". A column without a fill is left out
        // and stays null.
        if (c.fill != nullptr) fills << QLatin1String(c.name) + QLatin1String(" = ") + utf8(c.fill);
    }
    // There is no WHERE, so each existing row is filled. The expressions see the row as it was
    // before the update, so a fill cannot use another column filled in the same call. Step 1
    // therefore sets db_sj and db_zje of jxc_dbsp in a later statement, after db_dj has its value.
    if (!fills.isEmpty())
        DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET %2").arg(table, fills.join(QLatin1String(", "))));
}

// Reads the old row into memory, rebuilds the table, and writes the old values over the default
// row.
void recreateKeepingFirstRow(const char* tableName) {
    const QString table = DBO::CheckedIdentifier(QString::fromLatin1(tableName));
    // Must come before CreateTable, which drops the table. With more than one row only the one
    // with the lowest id is kept.
    const DBO::Rows old = DBO::OpenSelectSql(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table));
    CreateTable(table);
    // Nothing to carry over: the table keeps the default row it was just given.
    if (old.isEmpty()) return;
    const QStringList now = DBO::TableColumns(table);
    QStringList sets;
    DBO::Params values;
    for (const QString& column : old.fields) {
        // A column the new table no longer has is dropped with its value. The id is not restored,
        // so the row keeps the one the creation routine gave it. Columns that are new in the table
        // are absent from the old row and thus keep their defaults.
        if (column.compare(QLatin1String("id"), Qt::CaseInsensitive) == 0 ||
            !now.contains(column, Qt::CaseInsensitive))
            continue;
        sets << DBO::CheckedIdentifier(column) + QLatin1String(" = ?");
        const QVariant v = old.value(0, column);
        values << (v.isNull() ? QVariant() : v);  // a null stays null, whatever its type
    }
    // Without a WHERE this writes to all rows, which is right only for a table with a single
    // default row. For jxc_xtcs the old version stamp is carried over as well, until
    // UpgradeDatabase writes the stamp of the step.
    if (!sets.isEmpty())
        DBO::ExecSqlText(QStringLiteral("UPDATE %1 SET %2").arg(table, sets.join(QLatin1String(", "))),
                         values);
}

// Executes one act. It and runActs call each other for nested groups, so groups can be nested to
// any depth. A DbError leaves through here and ends the step, unless a trapped group around it
// catches it.
void runAct(const Act& a) {
    switch (a.kind) {
        case Act::Kind::Recreate:
            for (const char* table : a.tables) CreateTable(QString::fromLatin1(table));
            return;
        case Act::Kind::RecreateKeepingRow:
            recreateKeepingFirstRow(a.table);
            return;
        case Act::Kind::Add:
            addColumns(a.table, a.columns);
            return;
        case Act::Kind::Exec:
            DBO::ExecSqlText(a.sql);
            return;
        case Act::Kind::Retype:
            DBO::Dialect::ChangeColumn(QString::fromLatin1(a.table), QString::fromLatin1(a.column),
                                       ColumnSql(ColumnDef{a.column, a.type, a.width}, DBO::Dialect::kind()));
            return;
        case Act::Kind::IfMissing:
            // The probe is made when the act is reached, so it sees what earlier acts of the same
            // step did. In step 67 a database without jxc_hyczzs gets the whole table from the
            // second act, and the third then finds hs_zsfs present and adds nothing.
            if (!DBO::ColumnExists(QString::fromLatin1(a.table), QString::fromLatin1(a.column)))
                runActs(a.body);
            return;
        case Act::Kind::Trapped:
            for (const Act& inner : a.body) {
                // Created inside the loop so that each entry has its own savepoint within the
                // transaction of the step. One around the loop would undo the entries that had
                // already succeeded.
                Comm::Transaction savepoint;
                try {
                    runAct(inner);
                } catch (const DbError&) {
                    // In step 76, a database without jxc_cgd fails at the third entry: the changes
                    // to jxc_jhd and jxc_lsxsd stay, and jxc_xsd is not tried. The step itself
                    // carries on and counts as done.
                    return;  // the savepoint rolls back this statement only
                }
                // Keeps the entry within the transaction of the step. It becomes permanent only
                // when UpgradeDatabase commits that step, and a later failure outside this group
                // still undoes it.
                savepoint.commit();
            }
            return;
        case Act::Kind::Code:
            a.code();
            return;
    }
}

// Runs the acts in order. The first exception leaves the loop, so later acts can rely on the
// earlier ones having been done.
void runActs(const std::vector<Act>& acts) {
    for (const Act& a : acts) runAct(a);
}

// Collects what the acts may make, without running or probing anything. The bodies of conditional
// and trapped groups count whether or not they would run on a given database, so the result says
// what a step can make, not what it will make. Code acts show nothing here. A recreated table is
// reported by name alone, without its columns.
void collectMade(const std::vector<Act>& acts, QSet<QString>& tables, QSet<QString>& columns) {
    for (const Act& a : acts) {
        if (a.kind == Act::Kind::Recreate)
            for (const char* t : a.tables) tables.insert(QLatin1String(t));
        if (a.kind == Act::Kind::RecreateKeepingRow) tables.insert(QLatin1String(a.table));
        if (a.kind == Act::Kind::Add)
            for (const AddedColumn& c : a.columns)
                columns.insert(QLatin1String(a.table) + QLatin1Char('.') + QLatin1String(c.name));
        collectMade(a.body, tables, columns);
    }
}

// Like collectMade but for added columns only, and in a list that keeps the order of the step and
// would keep repeats. Step 8 gives the single entry "jxc_backup.back_days", while columns that
// arrive through a recreated table are not listed.
void collectAddedColumns(const std::vector<Act>& acts, QStringList& out) {
    for (const Act& a : acts) {
        if (a.kind == Act::Kind::Add)
            for (const AddedColumn& c : a.columns)
                out << QLatin1String(a.table) + QLatin1Char('.') + QLatin1String(c.name);
        collectAddedColumns(a.body, out);
    }
}

}  // namespace ladder

// Goods codes are unique in a new database. One made before, or by hand, may hold a code twice: it
// gets the index once the duplicates are gone, keeps working meanwhile, and its log says so once.
void ensureUniqueGoodsCodes() {
    // The usual way out once the index exists. It also saves the search for duplicates, which has
    // to group the whole goods table, at each later login.
    if (DBO::QueryInt(DBO::Dialect::CountIndexesSql(), {QStringLiteral("ux_jxc_goods_g_sn")}) > 0) return;
    // One example is enough, both to decide and to name in the log, hence LIMIT 1. The ordering
    // makes it the lowest duplicated code, so repeated runs name the same one. Goods without a
    // code do not count as duplicates of each other.
    const DBO::Rows twice =
        DBO::OpenSelectSql(QStringLiteral("SELECT g_sn FROM jxc_goods WHERE g_sn IS NOT NULL GROUP BY g_sn "
                                          "HAVING count(*) > 1 ORDER BY g_sn LIMIT 1"));
    if (!twice.isEmpty()) {
        // The fixed beginning of the log message, which also serves as the key for finding an
        // earlier one.
        const QString said = QStringLiteral("商品编号有重复");
        // Compares only the first seven characters, the length of the fixed text, because the rest
        // of the message names a code that may differ next time. Changing this wording would make
        // the message appear once more in databases that already have it. If the log is emptied,
        // the message is written again.
        if (!DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_log WHERE substr(log_note, 1, ?) = ?"),
                            {static_cast<int>(said.size()), said}))
            Comm::WriteLog(said + QStringLiteral("（如“%1”），商品编号未能设为唯一，请修改重复的编号。")
                                      .arg(twice.text(0, QStringLiteral("g_sn"))));
        // Not an error: the login goes on without the index, and the next run of UpgradeDatabase
        // checks again.
        return;
    }
    // Exchanges the two indexes as one unit. If the unique one cannot be created, the rollback
    // brings the old one back and the error goes to the caller.
    Comm::Transaction tx;
    // IF EXISTS, because a database may never have had an index of this name.
    DBO::ExecSqlText(QStringLiteral("DROP INDEX IF EXISTS ix_jxc_goods_g_sn"));
    // The name must be the same as the one looked up at the top of this function; otherwise the
    // index would not be recognised and the next login would try to create it again.
    DBO::ExecSqlText(QStringLiteral("CREATE UNIQUE INDEX ux_jxc_goods_g_sn ON jxc_goods (g_sn)"));
    tx.commit();
}

}  // namespace

// Decides from the stamp alone and needs no database, so it can also be used for the stamp read
// from a backup.
QList<int> UpgradeStepsDue(const QString& stamp) {
    QList<int> due;
    const auto& list = ladder::steps();
    // The comparison is strict: a stamp equal to the guard means the step is done. With
    // "2019-04-01", step 50 (same date) and step 51 (2019-03-02) are not due, and step 52
    // (2019-04-04) is the first that is. An empty stamp sorts before any date and makes the whole
    // ladder due.
    for (int i = 0; i < static_cast<int>(list.size()); ++i)
        if (stamp < QLatin1String(list[i].guard)) due << i + 1;
    return due;
}

// Adds to the caller's sets without clearing them. The names keep the spelling used in the steps,
// so a caller comparing them with names read from a database has to match the case.
void LadderMakes(const QString& stamp, QSet<QString>& tables, QSet<QString>& columns) {
    const auto& list = ladder::steps();
    // Step numbers start at 1 and list positions at 0, hence the subtraction.
    for (int number : UpgradeStepsDue(stamp)) ladder::collectMade(list[number - 1].acts, tables, columns);
}

UpgradeStepFacts UpgradeStep(int step) {
    const auto& list = ladder::steps();
    UpgradeStepFacts facts;
    // Checked before the list is accessed, so a caller may count upwards from 1 until it gets an
    // empty guard.
    if (step < 1 || step > static_cast<int>(list.size())) return facts;
    const ladder::Step& s = list[step - 1];
    facts.guard = QLatin1String(s.guard);
    // Most steps write their own guard date. Step 57 is one that does not: it is due before
    // 2019-08-20 and writes 2019-08-21.
    facts.stamp = QLatin1String(s.stamp != nullptr ? s.stamp : s.guard);
    ladder::collectAddedColumns(s.acts, facts.columns);
    return facts;
}

// Runs the due steps one after the other, each in its own transaction, and then brings the indexes
// up to date. An exception from a step passes to the caller after that step is rolled back; the
// steps before it stay committed, with the stamp of the last one. The index work is then not
// reached.
void UpgradeDatabase() {
    // Read once: stamps written during the pass do not change which steps run.
    const QString stamp =
        DBO::QueryValue(QStringLiteral("SELECT cs_employdate FROM jxc_xtcs ORDER BY id LIMIT 1"));
    const auto& list = ladder::steps();
    // Columns change under statements prepared before the ladder, whether it ends or fails.
    struct ForgetStatements {
        // A destructor runs on the normal return and on an exception alike. The object lives to
        // the end of the function, so statements prepared during the ladder and the index work are
        // dropped as well.
        ~ForgetStatements() { DBO::ForgetPreparedStatements(); }
    } forget;
    // The list of due steps is computed once, before the first one runs. Recomputing it after each
    // step would drop those dated before the stamp just written, such as step 51 after step 50.
    for (int number : UpgradeStepsDue(stamp)) {
        // Left without a commit, the transaction rolls back when it goes out of scope, so a
        // failing step leaves neither half its changes nor its stamp.
        Comm::Transaction tx;
        ladder::runActs(list[number - 1].acts);
        // Written in the same transaction as the work, so the stamp cannot claim a step whose
        // changes were lost, nor can the changes be stored without it. It goes through UpgradeStep
        // to get the step's own stamp where that differs from the guard.
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_xtcs SET cs_employdate = ?"),
                         {UpgradeStep(number).stamp});
        tx.commit();
    }
    // After the ladder, because an index can be created only once its column exists, and a step
    // may just have added that column.
    EnsureSchemaIndexes();
    // Last and outside the steps' transactions: duplicate codes are the user's data to correct,
    // and they must not undo or hold up the upgrade.
    ensureUniqueGoodsCodes();
}

}  // namespace DComm
