#pragma once
// The state most posting and cancel tests start from: operator "li", stock values at price decimals,
// moving-average cost, and the clock at 9:30 on the test's day.
#include <QDateTime>
#include <QStringList>
#include <map>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "core/schema/SchemaDefs.h"
#include "tests/support/DbFixture.h"

class PostingFixture : public DbFixture {
protected:
    void setUpPosting(const QDate& today) {
        DbFixture::SetUp();
        logIn(QStringLiteral("li"));
        Comm::csZjews = QStringLiteral("0");
        Comm::csCs009 = QStringLiteral("0");
        Comm::Clock::set(QDateTime(today, QTime(9, 30)));
    }
    // Stock to sell from: an opening of 100 at cost 4 in the main warehouse, on its stock card and
    // in the goods total.
    static void openStock(const QString& goodsSn) {
        Comm::AddToStockRow(goodsSn, QStringLiteral("100001"), 100, 100, 0, 4);
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_goods SET g_kc = 100 WHERE g_sn = ?"), {goodsSn});
        const qint64 id = DBO::InsertFieldValues(QStringLiteral("jxc_goodslist"), {{"gl_flag", "qc"},
                                                                                   {"gl_djh", "QC"},
                                                                                   {"gl_kdrq", "2024-01-01"},
                                                                                   {"g_sn", goodsSn},
                                                                                   {"ck_sn", "100001"},
                                                                                   {"gl_dj", 4.0},
                                                                                   {"gl_sl", 100.0},
                                                                                   {"gl_je", 400.0}});
        Comm::RecomputeGoodsLedger(QString::number(id));
    }

    // Every table as text, row by row in id order, without the columns `left` names per table ("*":
    // the whole table).
    static QStringList tableSnapshot(const std::map<QString, QStringList>& left = {}) {
        QStringList out;
        for (const DComm::TableDef& t : DComm::SchemaTables()) {
            const QString table = QString::fromLatin1(t.name);
            const auto skip = left.find(table);
            if (skip != left.end() && skip->second.contains(QStringLiteral("*"))) continue;
            const DBO::Rows rows =
                DBO::OpenSelectSql(QStringLiteral("SELECT * FROM %1 ORDER BY id").arg(table));
            for (int i = 0; i < rows.count(); ++i) {
                QString line = table;
                for (const QString& f : rows.fields)
                    if (skip == left.end() || !skip->second.contains(f))
                        line += QLatin1Char('|') + f + QLatin1Char('=') + rows.text(i, f);
                out << line;
            }
        }
        return out;
    }
    // The rows that differ, "-" before and "+" after, for a readable failure.
    static QString differences(const QStringList& before, const QStringList& after) {
        QStringList d;
        for (const QString& l : before)
            if (!after.contains(l)) d << QStringLiteral("- ") + l;
        for (const QString& l : after)
            if (!before.contains(l)) d << QStringLiteral("+ ") + l;
        return d.join(QLatin1Char('\n'));
    }
};
