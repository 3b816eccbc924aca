/*
 * Keeps the queue of barcode labels in jxc_tm, one line per goods with a count, and expands it
 * into jxc_txm, one row per label, for printing.
 */
#include "masterdata/LabelQueue.h"

#include "core/database/CommTransaction.h"

namespace MasterData {

bool LabelQueued(const QString& gsn) {
    return DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_tm WHERE g_sn = ?"), {gsn});
}

// Adds to a count already queued: 3 waiting and 2 more make 5. The test and the write share a
// transaction, so they act as one step.
void QueueLabels(const QString& gsn, int count) {
    Comm::Transaction t;
    if (LabelQueued(gsn))
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_tm SET tm_sl = tm_sl + ? WHERE g_sn = ?"), {count, gsn});
    else
        DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_tm (g_sn, tm_sl) VALUES (?, ?)"), {gsn, count});
    t.commit();
}

// Overwrites the count of one line, whereas QueueLabels adds to it.
void SetLabelCount(int lineId, int count) {
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_tm SET tm_sl = ? WHERE id = ?"), {count, lineId});
}

void RemoveQueuedGoods(const QString& gsn) {
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_tm WHERE g_sn = ?"), {gsn});
}

DBO::Rows PrepareLabelRows() {
    Comm::Transaction t;
    // The label table is rebuilt from scratch each time, so labels of an earlier run do not
    // return.
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_txm"));
    // Goods without a barcode are left out, as are queue lines whose goods no longer exist.
    const DBO::Rows lines = DBO::OpenSelectSql(
        QStringLiteral("SELECT t.tm_sl, g.g_sptm FROM jxc_tm t JOIN jxc_goods g ON g.g_sn = t.g_sn "
                       "WHERE COALESCE(g.g_sptm, '') <> '' ORDER BY t.id"));
    for (int i = 0; i < lines.count(); ++i) {
        const int n = static_cast<int>(lines.num(i, "tm_sl"));
        // A count of 3 inserts three equal rows; zero or less inserts none.
        for (int k = 0; k < n; ++k)
            DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_txm (tm_code) VALUES (?)"),
                             {lines.text(i, "g_sptm")});
    }
    DBO::Rows labels = DBO::OpenSelectSql(
        QStringLiteral("SELECT x.tm_code, g.* FROM jxc_txm x JOIN jxc_goods g ON g.g_sptm = x.tm_code "
                       "WHERE x.tm_code <> '' ORDER BY x.id, g.id"));
    t.commit();
    return labels;
}

}  // namespace MasterData
