/*
 * Inserts rows given as column/value pairs and, for the cash, party and invoice ledgers, has the
 * running balance recomputed from the new row on. Each append inserts first and then passes the
 * new id, with the key fields taken from the same pairs, to the recomputation. The appends open no
 * transaction themselves, so undoing a row whose recomputation fails is up to the caller's
 * transaction.
 */
#include "core/CommPosting.h"

#include <QStringList>

#include "core/CommLedgers.h"
#include "core/DBO.h"

namespace {

// The first pair with the name wins. The appends call this after their insert, so a missing key
// column throws when the row is already written.
QVariant postingField(const Comm::FieldValues& values, const char* column) {
    for (const auto& [name, value] : values)
        if (name == QLatin1String(column)) return value;
    throw DbError(QStringLiteral("posting row without %1").arg(QLatin1String(column)));
}

}  // namespace

namespace Comm {

// Columns, marks and parameters grow in step, so the nth mark binds the nth value: pairs a and b
// give "(a, b) VALUES (?, ?)". Names cannot be bound, hence CheckedIdentifier.
qint64 InsertFieldValues(const QString& table, const FieldValues& values) {
    QStringList columns, marks;
    DBO::Params params;
    for (const auto& [name, value] : values) {
        columns << DBO::CheckedIdentifier(name);
        marks << QStringLiteral("?");
        params << value;
    }
    // RETURNING works on both databases and saves a second statement per row.
    const DBO::Rows rows = DBO::OpenSelectSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3) RETURNING id")
                                                  .arg(DBO::CheckedIdentifier(table), columns.join(QStringLiteral(", ")),
                                                       marks.join(QStringLiteral(", "))),
                                              params);
    if (rows.isEmpty()) throw DbError(QStringLiteral("no id returned by the insert into %1").arg(table));
    return rows.value(0, QStringLiteral("id")).toLongLong();
}

qint64 AppendCashRow(const FieldValues& values) {
    const qint64 id = InsertFieldValues(QStringLiteral("jxc_xjyh"), values);
    RecomputeCashLedger(postingField(values, "xj_kmmc").toString(), postingField(values, "xj_rq").toString(), id);
    return id;
}

qint64 AppendPartyLedgerRow(const FieldValues& values) {
    const qint64 id = InsertFieldValues(QStringLiteral("jxc_ysyfk"), values);
    RecomputeLedger(postingField(values, "k_ghskh").toString(), postingField(values, "k_type").toString(),
                    postingField(values, "k_rq").toString(), id);
    return id;
}

qint64 AppendInvoiceRow(const FieldValues& values) {
    const qint64 id = InsertFieldValues(QStringLiteral("jxc_fpdjb"), values);
    RecomputeInvoiceLedger(postingField(values, "fp_ghskh").toString(), postingField(values, "fp_type").toString(),
                           postingField(values, "fp_rq").toString(), id);
    return id;
}

WarehouseRef PostingDefaultWarehouse() {
    DBO::Rows rows = DBO::OpenSelectSql(
        QStringLiteral("SELECT ck_sn, ck_name FROM jxc_ckxx WHERE ck_default <> 0 ORDER BY id LIMIT 1"));
    // A default warehouse with an empty ck_sn counts as none, and the lowest id is taken instead.
    if (rows.isEmpty() || rows.text(0, QStringLiteral("ck_sn")).isEmpty())
        rows = DBO::OpenSelectSql(QStringLiteral("SELECT ck_sn, ck_name FROM jxc_ckxx ORDER BY id LIMIT 1"));
    if (rows.isEmpty()) return {};
    return {rows.text(0, QStringLiteral("ck_sn")), rows.text(0, QStringLiteral("ck_name"))};
}

}  // namespace Comm
