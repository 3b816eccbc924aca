#include "core/schema/DComm.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <algorithm>

#include "core/database/CommTransaction.h"
#include "core/database/DialectSearch.h"
#include "core/schema/Para.h"
#include "core/state/CommClock.h"
#include "core/state/CommLog.h"

namespace DComm {

namespace {

using Kind = DBO::Dialect::Kind;

// The registry of account sets lives in its own database, so it is not one of the working tables.
const TableDef& registryTable() {
    using enum ColType;
    static const TableDef table = {
        "jxc_xtzt",
        false,
        {
            {"id", Counter},
            {"zt_sn", Varchar, 8},
            {"zt_name", NVarchar, 32},
            {"zt_default", Bit},
            {"zt_forbid", Bit},
            {"zt_note", NVarchar, 32},
            {"zt_dbname", Varchar, 64},
            {"zt_dbpwd", Varchar, 32},
        },
        {
            // The built-in set is the working database itself. No database password is kept here.
            {{"zt_sn", "100001"},
             {"zt_name", "Velmora用品进销存"},
             {"zt_default", "1"},
             {"zt_forbid", "0"},
             {"zt_note", ""},
             {"zt_dbname", "jxc.db"},
             {"zt_dbpwd", ""}},
        },
    };
    return table;
}

// Secondary indexes for the hot lookups and the orders lists show: the stock card scan, stock by goods
// and warehouse, the money ledgers' running balances, goods by code and barcode, members by number. They
// change no result. A column written "name DESC" is a descending key.
struct IndexSpec {
    const char* table;
    std::vector<const char*> columns;
    bool unique = false;
    // Keyed on the column as the case-insensitive "contains" search reads it (see `folded`).
    bool folded = false;
    // Keyed on this expression over the columns instead (written as the searches write it).
    const char* expression = nullptr;
    // A hash index, on PostgreSQL only: an equality probe costs the same however large the table grows
    // (one bucket page, no descent comparing texts). SQLite has none; its tree index on the key serves.
    bool hashed = false;
};

const std::vector<IndexSpec>& namedIndexes() {
    static const std::vector<IndexSpec> specs = {
        {"jxc_goodslist", {"g_sn", "ck_sn", "gl_kdrq", "id"}},
        // Stock by goods and warehouse. With the stock in the key the pickers' stocked-goods count reads
        // indexes alone (PostgreSQL merges it with the goods index in code order) and their pages' stock
        // lookups never reach the table. It replaces (g_sn, ck_sn); see kSupersededIndexes.
        {"jxc_kcsp", {"g_sn", "ck_sn", "kc_sl"}},
        // Covers the month's stock totals, which every posting sums over a warehouse's goods.
        {"jxc_kcsp", {"ck_sn", "kc_sl", "kc_cbj"}},
        // The sales pickers' stock sort: a warehouse's stock rows in stock order, ties by row.
        {"jxc_kcsp", {"ck_sn", "kc_sl", "id"}},
        // Two programs saving at once must not store one goods code twice.
        {"jxc_goods", {"g_sn"}, true},
        {"jxc_goods", {"g_sptm"}},
        // A supplier's goods: the sales statistics' supplier lines start from them.
        {"jxc_goods", {"ghs_sn"}},
        // The member settings' goods lists: the marked or unmarked goods in code order, their counts and
        // their code, name and short-code filters read from the index alone.
        {"jxc_goods", {"g_jy", "g_tssp", "g_sn", "g_name", "g_jm"}},
        {"jxc_goods", {"g_jy", "g_iszp", "g_sn", "g_name", "g_jm"}},
        // Covers the goods list's count and stock sum, which read every goods in use in code order.
        {"jxc_goods", {"g_jy", "g_sn", "g_kc", "gc_sn"}},
        // The purchase picker's order (most bought first) among the goods in use: its first page is read
        // from the front of the index instead of sorting every goods.
        {"jxc_goods", {"g_jy", "g_cgpl DESC", "id"}},
        // The same for the sales picker's order (most sold first).
        {"jxc_goods", {"g_jy", "g_xspl DESC", "id"}},
        // The opening-stock workbench's stock list in class order: its first page is read from the front
        // of the index, each goods' stock row looked up, instead of sorting every stocked goods.
        {"jxc_goods", {"g_jy", "gc_sn", "id"}},
        {"jxc_jhd", {"j_sn"}},
        // The return picker's goods of one supplier start from that supplier's receipts.
        {"jxc_jhd", {"ghs_sn"}},
        {"jxc_jhsp", {"j_sn"}},
        // Goods receipts and issues reach their purchase and sales lines, and the returns that gave
        // lines up, by the line's id2; their lists start from the few documents still open.
        {"jxc_jhsp", {"id2"}},
        {"jxc_lsxssp", {"id2"}},
        {"jxc_thsp", {"id2"}},
        {"jxc_xsthsp", {"id2"}},
        // The period is part of the key: an open list over all time starts from the few open
        // documents even where the planner knows nothing of how few they are.
        {"jxc_jhd", {"j_crk", "j_status", "j_jhrq"}},
        {"jxc_lsxsd", {"ls_crk", "ls_status", "ls_xsrq"}},
        // A party's rows in running order; its last balance before a day is read from the index alone
        // (the ledgers' openings seek it for every party).
        {"jxc_ysyfk", {"k_ghskh", "k_type", "k_rq", "id", "k_ljje"}},
        // The partner ledgers join every row of a period to its supplier's name.
        {"jxc_ghsxx", {"ghs_sn"}},
        {"jxc_fpdjb", {"fp_ghskh", "fp_type", "fp_rq", "id", "fp_check", "fp_ljje"}},
        // The invoice windows read a period's rows of every party by their day.
        {"jxc_fpdjb", {"fp_rq"}},
        // An account's rows in running order with what the running balance sums, so a recompute reads
        // the index alone (the balance itself stays out: every recompute rewrites it).
        {"jxc_xjyh", {"xj_kmmc", "xj_rq", "id", "xj_chk", "xj_je"}},
        // The cash window's views over all accounts read a period's rows by their day.
        {"jxc_xjyh", {"xj_rq", "id"}},
        {"jxc_lsxssp", {"g_sn", "id"}},
        // The single-goods analysis reads the returns of one goods, and of one class, by their goods.
        {"jxc_xsthsp", {"g_sn"}},
        // It sums the sale and return lines of a class over a year from these alone: each line's document,
        // quantity and amount by its goods, and each document's day by its number.
        {"jxc_lsxssp", {"g_sn", "gl_djh", "ls_sl", "ls_zje"}},
        {"jxc_xsthsp", {"g_sn", "gl_djh", "th_sl", "th_zje"}},
        {"jxc_lsxsd", {"gl_djh", "ls_xsrq"}},
        {"jxc_xsthd", {"gl_djh", "th_xsrq"}},
        // And it reads a class's goods, its sub-classes' with them, as one range of class codes.
        {"jxc_goods", {"gc_sn", "g_sn"}},
        // The period of the sales reports: sale times and ledger days.
        {"jxc_lsxsd", {"ls_xsrq"}},
        // The document query's period over the header of every kind of stock document.
        {"jxc_jhd", {"j_jhrq"}},
        {"jxc_thd", {"th_thrq"}},
        {"jxc_xsthd", {"th_xsrq"}},
        // A transfer query's month listed newest first from the end of the index.
        {"jxc_kcdbd", {"db_dbrq", "gl_djh"}},
        // The transfers that hold one goods (the goods totals' lower list).
        {"jxc_dbsp", {"g_sn"}},
        {"jxc_dhd", {"dh_dhrq"}},
        {"jxc_bsd", {"bs_bsrq"}},
        {"jxc_byd", {"by_byrq"}},
        // A goods' loss and overflow lines (the query's lower list under the totals) start from the goods,
        // not from every document of the period.
        {"jxc_bssp", {"g_sn"}},
        {"jxc_bysp", {"g_sn"}},
        {"jxc_cfd", {"cf_cfrq"}},
        {"jxc_kbd", {"kb_kbrq"}},
        {"jxc_goodslist", {"gl_kdrq"}},
        // The document queries' detail lists a period newest first (day, kind, number, row): its first
        // page is read backwards from the end of this index instead of sorting the whole period.
        {"jxc_goodslist", {"gl_kdrq", "gl_flag DESC", "gl_djh", "id"}},
        // The commission joins a class of goods to their ledger rows of one period: each goods' rows of
        // the period lie together, where the stock-card index would walk every row of the goods.
        {"jxc_goodslist", {"g_sn", "gl_kdrq"}},
        // The stock movement detail reads each kind of row of a period, the receipt report the purchase
        // rows of one, the re-pricing the goods with outgoing rows from a day on, and the purchase and
        // salesman statistics one or two kinds of rows over a period.
        {"jxc_goodslist", {"gl_flag", "gl_kdrq"}},
        // The stock movement detail of a long period walks the ledger in its order (warehouse, goods, day,
        // row) until its page is full, instead of sorting every row of the period.
        {"jxc_goodslist", {"ck_name", "g_sn", "gl_kdrq", "id"}},
        // The commission's period over the customer ledger.
        {"jxc_ysyfk", {"k_rq"}},
        // The commission's gift lines, a handful among every sales line.
        {"jxc_lsxssp", {"t_zp"}},
        {"jxc_hyxx", {"hy_sn"}},
        // The member list's card sort reads its first page from the index; deleting a member asks
        // whether any sale names it.
        {"jxc_hyxx", {"hy_bh"}},
        {"jxc_lsxsd", {"hy_sn"}},
        // The sales picker's goods of one member start from that member's sales.
        {"jxc_lsxsd", {"kh_sn"}},
        // No search reads these: they give PostgreSQL statistics of the member list's usual keys, so a
        // key most members share walks the newest members and stops at the first page instead of
        // sorting every match.
        {"jxc_hyxx", {"hy_bh"}, false, true},
        {"jxc_hyxx", {"hy_jm"}, false, true},
        {"jxc_hyxx", {"hy_name"}, false, true},
        {"jxc_hyxx", {"hy_mobile"}, false, true},
        // A goods' discount per member level: the till prices every new line with it.
        {"jxc_dxdz", {"g_sn", "hl_sn"}},
        // The stock alarm's goods below their minimum, found without reading every goods.
        {"jxc_goods", {"g_kc", "g_zdkc"}, false, false, "g_kc - g_zdkc"},
        // The sales statistics per goods over a period (the supplier tab's sales, the rankings by quantity
        // and of the slow movers) read each kind's rows from this alone.
        {"jxc_goodslist", {"gl_flag", "gl_kdrq", "g_sn", "ck_sn", "gl_sl", "gl_zje", "gl_lr"}},
        // The return picker's supplier list: on SQLite each bought goods' use flag and order key are read
        // from the index alone, not from the goods row.
        {"jxc_goods", {"g_sn", "g_jy", "g_cgpl"}},
        // Goods by code on the server: the return picker's supplier list probes it once for every goods
        // the supplier delivered, and a hash probe costs about half a tree descent.
        {"jxc_goods", {"g_sn"}, false, false, nullptr, true},
    };
    return specs;
}

// Makes the table's search index afresh where the database can hold one; without it the searches scan.
// Returns whether it could.
bool makeSearchIndex(const QString& table, const QString& connection) {
    const DBO::Dialect::Kind kind = DBO::Dialect::kind(connection);
    for (const QString& sql : DBO::Dialect::DropSearchIndexSql(table, kind)) DBO::exec(connection, sql);
    if (!DBO::Dialect::PrepareSearchIndex(connection)) return false;
    for (const QString& sql : DBO::Dialect::CreateSearchIndexSql(table, kind)) DBO::exec(connection, sql);
    return true;
}

// "g_cgpl DESC" is the column g_cgpl; its name part reads "g_cgpl_desc".
QString keyColumn(const QString& key) { return key.section(QLatin1Char(' '), 0, 0); }

// The key as the case-insensitive "contains" conditions write it, so the planner matches the two.
QString folded(const QString& column) { return QStringLiteral("lower(COALESCE(%1, ''))").arg(column); }

QString indexName(const QString& table, const QStringList& columns, bool unique, bool isFolded) {
    QStringList parts;
    for (const QString& c : columns) parts << c.toLower().replace(QLatin1Char(' '), QLatin1Char('_'));
    if (isFolded) parts << QStringLiteral("ci");
    return DBO::CheckedIdentifier(
        QStringLiteral("%1_%2_%3")
            .arg(unique ? QStringLiteral("ux") : QStringLiteral("ix"), table, parts.join(QLatin1Char('_'))));
}

// Per-operator scratch tables: every user deletes and reads its own rows by operator name.
bool isScratchTable(const QString& name) {
    return name.contains(QLatin1String("temp")) || name.contains(QLatin1String("tmp")) ||
           name == QLatin1String("jxc_importchk") || name == QLatin1String("jxc_importdata") ||
           name == QLatin1String("jxc_jxchz");
}

const ColumnDef* findColumn(const TableDef& table, const QString& column) {
    for (const ColumnDef& c : table.columns)
        if (column == QLatin1String(c.name)) return &c;
    return nullptr;
}

QString identifier(const char* name) { return DBO::CheckedIdentifier(QString::fromLatin1(name)); }

QString columnSql(const ColumnDef& c, Kind kind) {
    using DBO::Dialect::Column;
    Column type = Column::Text;
    switch (c.type) {
        case ColType::Counter:
            type = Column::Counter;
            break;
        case ColType::Varchar:
        case ColType::NVarchar:
            type = Column::Varchar;
            break;
        case ColType::Numeric:
            type = Column::Real;
            break;
        case ColType::Int:
            type = Column::Integer;
            break;
        case ColType::Bit:
            type = Column::Flag;
            break;
        case ColType::Text:
            type = Column::Text;
            break;
    }
    return DBO::Dialect::ColumnDefinition(identifier(c.name), type, c.width, c.notNull, kind);
}

QString expandTokens(QString text) {
    if (!text.contains(QLatin1String("${"))) return text;
    text.replace(QLatin1String("${today}"), Comm::Clock::todayText());
    text.replace(QLatin1String("${makerShortName}"), Para::makerShortName);
    text.replace(QLatin1String("${makerFullName}"), Para::makerFullName);
    text.replace(QLatin1String("${makerCompanyName}"), Para::makerCompanyName);
    text.replace(QLatin1String("${makerPhone}"), Para::makerPhone);
    return text;
}

// The value of a default row converted by its column's type, so a number column receives a number.
QVariant defaultValue(const TableDef& table, const ColumnDef& column, const char* value) {
    if (value == nullptr) return QVariant();
    const QString text = expandTokens(QString::fromUtf8(value));
    bool ok = false;
    QVariant result;
    switch (column.type) {
        case ColType::Varchar:
        case ColType::NVarchar:
        case ColType::Text:
            return text;
        case ColType::Int:
        case ColType::Bit:
            result = text.toInt(&ok);
            break;
        case ColType::Numeric:
            result = text.toDouble(&ok);
            break;
        case ColType::Counter:
            break;  // ids are never written
    }
    if (!ok)
        throw DbError(QStringLiteral("default value of %1.%2 does not fit its type")
                          .arg(QLatin1String(table.name), QLatin1String(column.name)));
    return result;
}

void writeDefaultRows(const TableDef& table, const QString& connection) {
    const QString name = identifier(table.name);
    for (const DefaultRow& row : table.rows) {
        if (row.empty()) {
            DBO::exec(connection, QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(name));
            continue;
        }
        QStringList columns;
        QStringList marks;
        DBO::Params params;
        for (const DefaultValue& v : row) {
            const ColumnDef* column = findColumn(table, QLatin1String(v.column));
            if (column == nullptr)
                throw DbError(QStringLiteral("no column %1 in %2").arg(QLatin1String(v.column), name));
            columns << identifier(column->name);
            marks << QStringLiteral("?");
            params << defaultValue(table, *column, v.value);
        }
        DBO::exec(connection,
                  QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(name, columns.join(QLatin1String(", ")), marks.join(QLatin1String(", "))),
                  params);
    }
}

void createOn(const TableDef& table, const QString& connection) {
    const Kind kind = DBO::Dialect::kind(connection);
    for (const QString& sql : QStringList{CreateTableSql(table, kind)} + CreateIndexSql(table, kind))
        DBO::exec(connection, sql);
    if (DBO::Dialect::SearchIndexTables().contains(QLatin1String(table.name)))
        makeSearchIndex(QString::fromLatin1(table.name), connection);
    writeDefaultRows(table, connection);
}

// Drops a working table and forgets its id counter, so the recreated table numbers from 1 again.
// PostgreSQL drops the identity sequence with the table.
void dropWorkingTable(const TableDef& table) {
    const QString name = identifier(table.name);
    DBO::DropTableIfExists(name);
    DBO::Dialect::ResetIdCounter(name);
}

void createWorkingTable(const TableDef& table) {
    Comm::Transaction tx;
    dropWorkingTable(table);
    createOn(table, DBO::kMain);
    tx.commit();
}

const TableDef& tableNamed(const QString& name) {
    const TableDef* table = FindTable(name);
    if (table == nullptr) throw DbError(QStringLiteral("no table %1 in the schema").arg(name));
    return *table;
}

void clearBusinessDataSteps() {
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_kc = ?, ghs_sn = ?"),
                     {0.0, QStringLiteral("100001")});
    for (const TableDef& table : SchemaTables())
        if (!table.keptByClearBusinessData) createWorkingTable(table);
}

bool holdsWorkingTables() {
    return DBO::QueryInt(DBO::Dialect::CountTablesWithPrefixSql(4), {QStringLiteral("jxc_")}) > 0;
}

}  // namespace

const TableDef* FindTable(const QString& name) {
    static const QHash<QString, const TableDef*> byName = [] {
        QHash<QString, const TableDef*> h;
        for (const TableDef& t : SchemaTables()) h.insert(QString::fromLatin1(t.name), &t);
        return h;
    }();
    return byName.value(name, nullptr);
}

QString CreateTableSql(const TableDef& table, DBO::Dialect::Kind kind) {
    QStringList columns;
    for (const ColumnDef& c : table.columns) columns << columnSql(c, kind);
    return QStringLiteral("CREATE TABLE %1 (%2)")
               .arg(identifier(table.name), columns.join(QLatin1String(", "))) +
           DBO::Dialect::TableOptions(kind);
}

QString ColumnSql(const ColumnDef& column, DBO::Dialect::Kind kind) { return columnSql(column, kind); }

namespace {

struct IndexDef {
    QStringList keys;  // columns, "name DESC" for a descending one
    bool unique = false;
    bool folded = false;
    QString expression;  // the key instead of the columns, which then only name the index
    bool hashed = false;
};

std::vector<IndexDef> tableIndexes(const TableDef& table) {
    const QString name = QString::fromLatin1(table.name);
    std::vector<IndexDef> indexes;
    for (const IndexSpec& wanted : namedIndexes()) {
        if (name != QLatin1String(wanted.table)) continue;
        QStringList keys;
        for (const char* c : wanted.columns) keys << QString::fromLatin1(c);
        indexes.push_back({keys, wanted.unique, wanted.folded,
                           wanted.expression ? QString::fromLatin1(wanted.expression) : QString(),
                           wanted.hashed});
    }
    // Documents and ledger rows are read, renumbered and deleted by their document number.
    if (findColumn(table, QStringLiteral("gl_djh")))
        indexes.push_back({{QStringLiteral("gl_djh")}, false, false, QString()});
    if (isScratchTable(name) && findColumn(table, QStringLiteral("a_name")))
        indexes.push_back({{QStringLiteral("a_name")}, false, false, QString()});
    for (const IndexDef& index : indexes)
        for (const QString& key : index.keys)
            if (!findColumn(table, keyColumn(key)))
                throw DbError(QStringLiteral("no column %1 in %2").arg(key, name));
    return indexes;
}

// Empty where the database holds no such index (a hash index on SQLite).
QString createIndexSql(const QString& table, const IndexDef& index, bool ifMissing, Kind kind) {
    if (index.hashed && kind != Kind::Postgres) return {};
    QStringList keys = index.keys;
    if (index.folded)
        for (QString& k : keys) k = folded(k);
    if (!index.expression.isEmpty())
        keys = QStringList{QLatin1Char('(') + index.expression + QLatin1Char(')')};
    QStringList named = index.keys;
    if (!index.expression.isEmpty()) named << QStringLiteral("expr");
    if (index.hashed) named << QStringLiteral("hash");
    return QStringLiteral("CREATE %1INDEX %2%3 ON %4 %5(%6)")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(),
             ifMissing ? QStringLiteral("IF NOT EXISTS ") : QString(),
             indexName(table, named, index.unique, index.folded), table,
             index.hashed ? QStringLiteral("USING hash ") : QString(), keys.join(QLatin1String(", ")));
}

}  // namespace

namespace {

// A database made before the search index, or on a server whose role could not install pg_trgm then,
// gets it now. Where the role still cannot, the searches scan, and the log says so once.
void ensureSearchIndexes(const SchemaFacts& facts) {
    for (const QString& table : DBO::Dialect::SearchIndexTables()) {
        const auto held = facts.tables.constFind(table);
        if (held == facts.tables.constEnd()) continue;
        const QStringList columns = DBO::Dialect::SearchIndexColumns(table);
        if (!std::all_of(columns.begin(), columns.end(), [&](const QString& c) { return held->contains(c); }))
            continue;
        if (DBO::Dialect::SearchIndexHeld(table) || makeSearchIndex(table, DBO::kMain)) continue;
        const QString said = QStringLiteral("商品查询索引未能建立");
        if (!DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_log WHERE substr(log_note, 1, ?) = ?"),
                            {static_cast<int>(said.size()), said}))
            Comm::WriteLog(said + QStringLiteral("：数据库用户不能安装扩展pg_trgm，商品查询将逐行查找。"
                                                 "请数据库管理员在本数据库执行 CREATE EXTENSION pg_trgm。"));
    }
}

}  // namespace

QStringList CreateIndexSql(const TableDef& table, DBO::Dialect::Kind kind) {
    QStringList sql;
    for (const IndexDef& index : tableIndexes(table))
        if (QString one = createIndexSql(QString::fromLatin1(table.name), index, false, kind); !one.isEmpty())
            sql << one;
    return sql;
}

// Indexes an older database holds whose keys lead a wider index now: the wider one serves every read
// the old one did, so keeping both would only slow the writes.
const char* const kSupersededIndexes[] = {"ix_jxc_kcsp_g_sn_ck_sn",
                                          // The ledgers' running orders, now carrying what their reads need.
                                          "ix_jxc_ysyfk_k_ghskh_k_type_k_rq_id",
                                          "ix_jxc_fpdjb_fp_ghskh_fp_type_fp_rq_id",
                                          "ix_jxc_xjyh_xj_kmmc_xj_rq_id"};

QStringList ForeignSchemaObjects(const SchemaFacts& facts, Kind kind) {
    QSet<QString> indexes;
    for (const TableDef& table : SchemaTables()) {
        const QString name = QString::fromLatin1(table.name);
        for (const IndexDef& index : tableIndexes(table)) {
            if (createIndexSql(name, index, false, kind).isEmpty()) continue;
            QStringList named = index.keys;
            if (!index.expression.isEmpty()) named << QStringLiteral("expr");
            if (index.hashed) named << QStringLiteral("hash");
            indexes.insert(indexName(name, named, index.unique, index.folded));
        }
    }
    for (const char* old : kSupersededIndexes) indexes.insert(QString::fromLatin1(old));
    indexes.insert(QStringLiteral("ix_jxc_goods_g_sn"));  // before the goods codes became unique
    // The search index's triggers, each exactly as this program writes it.
    QHash<QString, QString> triggers;
    for (const QString& table : DBO::Dialect::SearchIndexTables()) {
        for (const QString& sql : DBO::Dialect::CreateSearchIndexSql(table, kind)) {
            const QStringList words = sql.simplified().split(QLatin1Char(' '));
            if (words.size() > 3 && words[1] == QLatin1String("TRIGGER"))
                triggers.insert(words[2], sql.simplified());
            if (words.size() > 6 && words[1] == QLatin1String("INDEX")) indexes.insert(words[5]);
        }
    }
    QStringList foreign;
    for (const SchemaObject& o : facts.objects) {
        bool ours = false;
        if (o.kind == QLatin1String("index"))
            ours = indexes.contains(o.name) || o.name.startsWith(QLatin1String("sqlite_autoindex_")) ||
                   (kind == Kind::Postgres && o.name.endsWith(QLatin1String("_pkey")));
        else if (o.kind == QLatin1String("trigger"))
            ours = triggers.value(o.name) == o.sql.simplified();
        if (!ours) foreign << o.kind + QLatin1Char(' ') + o.name;
    }
    return foreign;
}

void EnsureSchemaIndexes() {
    const SchemaFacts facts = ReadSchemaFacts(DBO::kMain);
    const Kind kind = DBO::Dialect::kind();
    const auto indexNames = [] {
        QSet<QString> names;
        for (const QVariantList& row : DBO::OpenSelectSql(DBO::Dialect::IndexNamesSql()).data)
            names.insert(row[0].toString());
        return names;
    };
    const QSet<QString> before = indexNames();
    Comm::Transaction tx;
    for (const char* old : kSupersededIndexes)
        DBO::ExecSqlText(QStringLiteral("DROP INDEX IF EXISTS ") + QLatin1String(old));
    for (const TableDef& table : SchemaTables()) {
        const QString name = QString::fromLatin1(table.name);
        const auto held = facts.tables.constFind(name);
        if (held == facts.tables.constEnd()) continue;
        for (const IndexDef& index : tableIndexes(table)) {
            // The unique code index waits until the goods codes allow it (see UpgradeDatabase).
            if (index.unique) continue;
            const bool columnsHeld = std::all_of(index.keys.begin(), index.keys.end(), [&](const QString& k) {
                return held->contains(keyColumn(k).toLower());
            });
            const QString sql = columnsHeld ? createIndexSql(name, index, true, kind) : QString();
            if (!sql.isEmpty()) DBO::ExecSqlText(sql);
        }
    }
    ensureSearchIndexes(facts);
    tx.commit();
    // SQLite weighs an index without statistics against its siblings' and can pass it over.
    if (!(indexNames() - before).isEmpty()) DBO::RefreshStatistics();
}

void CreateTable(const QString& name) { createWorkingTable(tableNamed(name)); }

void RebuildAllTables() {
    Comm::Transaction tx;
    for (const TableDef& table : SchemaTables()) createWorkingTable(table);
    tx.commit();
}

void RebuildAllTablesOn(const QString& connection) {
    Comm::Transaction tx(connection);
    for (const TableDef& table : SchemaTables()) {
        const QString name = identifier(table.name);
        DBO::exec(connection, QStringLiteral("DROP TABLE IF EXISTS ") + name);
        DBO::Dialect::ResetIdCounter(name, connection);
        createOn(table, connection);
    }
    tx.commit();
}

void ClearBusinessData() {
    Comm::Transaction tx;
    clearBusinessDataSteps();
    tx.commit();
}

void ClearBusinessDataAndStock() {
    Comm::Transaction tx;
    clearBusinessDataSteps();
    CreateTable(QStringLiteral("jxc_kcsp"));
    tx.commit();
}

SchemaFacts ReadSchemaFacts(const QString& connection) {
    SchemaFacts facts;
    const DBO::Rows rows = DBO::select(connection, DBO::Dialect::AllColumnsSql(connection));
    for (int r = 0; r < rows.count(); ++r)
        facts.tables[rows.text(r, QStringLiteral("table_name")).toLower()].insert(
            rows.text(r, QStringLiteral("column_name")).toLower());
    if (facts.tables.value(QStringLiteral("jxc_xtcs")).contains(QStringLiteral("cs_employdate"))) {
        const DBO::Rows stamp =
            DBO::select(connection, QStringLiteral("SELECT cs_employdate FROM jxc_xtcs ORDER BY id LIMIT 1"));
        if (!stamp.isEmpty()) facts.stamp = stamp.text(0, QStringLiteral("cs_employdate"));
    }
    return facts;
}

SchemaGaps MissingSchema(const SchemaFacts& facts, bool withColumns) {
    QSet<QString> laterTables, laterColumns;
    LadderMakes(facts.stamp, laterTables, laterColumns);
    SchemaGaps gaps;
    for (const TableDef& table : SchemaTables()) {
        const QString name = QString::fromLatin1(table.name);
        if (laterTables.contains(name)) continue;
        const auto held = facts.tables.constFind(name);
        if (held == facts.tables.constEnd()) {
            gaps.tables << name;
            continue;
        }
        if (!withColumns) continue;
        for (const ColumnDef& c : table.columns) {
            const QString column = name + QLatin1Char('.') + QLatin1String(c.name);
            if (!held->contains(QString::fromLatin1(c.name).toLower()) && !laterColumns.contains(column))
                gaps.columns << column;
        }
    }
    return gaps;
}

QString SchemaGaps::describe() const {
    const QStringList all = tables + columns;
    QString text = all.mid(0, 8).join(QStringLiteral("、"));
    if (all.size() > 8) text += QStringLiteral(" 等%1项").arg(all.size());
    return text;
}

void EnsureDatabase() {
    if (holdsWorkingTables()) {
        // Another program's tables, or a copy cut short: working on it would fail statement by statement.
        const SchemaGaps gaps = MissingSchema(ReadSchemaFacts(DBO::kMain), false);
        if (!gaps.none())
            throw DatabaseUnusable(
                QStringLiteral("数据库%1不完整，缺少数据表：%2\r\n\r\n系统将退出！")
                    .arg(QSqlDatabase::database(DBO::kMain, false).databaseName(), gaps.describe()));
        return;
    }
    // The write transaction serialises two programs starting on a new home; the second finds the
    // tables when it gets its turn.
    Comm::Transaction tx;
    bool built = false;
    if (!holdsWorkingTables()) {
        RebuildAllTables();
        ensureSearchIndexes(ReadSchemaFacts(DBO::kMain));  // says so where the server could not make it
        built = true;
    }
    tx.commit();
    if (built) DBO::RefreshStatistics();
}

void EnsureAccountRegistry() {
    const TableDef& table = registryTable();
    const QString name = QString::fromLatin1(table.name);
    const auto rowCount = [&] {
        return DBO::QueryValueZt(QStringLiteral("SELECT count(*) FROM %1").arg(name)).toInt();
    };
    if (DBO::TableExists(name, DBO::kRegistry) && rowCount() > 0) return;
    Comm::Transaction tx(DBO::kRegistry);
    if (!DBO::TableExists(name, DBO::kRegistry))
        createOn(table, DBO::kRegistry);
    else if (rowCount() == 0)
        writeDefaultRows(table, DBO::kRegistry);
    tx.commit();
}

}  // namespace DComm
