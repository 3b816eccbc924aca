/*
 * Builds small stock cards in the test database and reads back the balances computed for them. A
 * test adds goods() and, where needed, stock(), writes the movements with row(), calls post() once
 * they are in, and then reads single rows with balance() by the ids row() returned.
 */
#pragma once
#include <QDateTime>

#include "core/posting/CommStock.h"
#include "core/state/CommClock.h"
#include "core/state/CommSession.h"
#include "tests/kit/KitFixture.h"

// Small stock cards written as the postings write them: a row with empty balances, then the core's
// recomputation of the cards it touched. Two warehouses, "100001" (主仓库) and "100002" (二号仓);
// today is 2024-03-20.
class StockCardFixture : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        Comm::canSeeCost = true;
        Comm::canSeeSalePrice = true;
        exec("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn) VALUES ('100002', '二号仓', '')");
    }

    // The one price fills both g_pjjj and g_cbj, and the code serves as g_jm too.
    static void goods(const QString& sn, const QString& name, double pjjj = 0, double minimum = 0,
                      const QString& supplier = QStringLiteral("100001")) {
        exec(QStringLiteral(
                 "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, color_name, g_pjjj, g_cbj, "
                 "g_zdkc, g_jy, g_sj, g_zhxs, ghs_sn, gc_sn) VALUES (?, ?, ?, '个', '', '', ?, ?, ?, 0, 10, "
                 "1, ?, '')"),
             {sn, name, sn, pjjj, pjjj, minimum, supplier});
    }
    static void stock(const QString& gSn, const QString& ckSn, double sl, double zsl, double cbj = 0) {
        exec(QStringLiteral("INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) VALUES (?, "
                            "?, ?, ?, ?, 0)"),
             {gSn, ckSn, sl, zsl, cbj});
    }
    // A card row with empty balances; returns its id.
    static qint64 row(const char* flag, const char* date, const QString& gSn, double sl, double dj, double je,
                      const QString& ckSn = QStringLiteral("100001"), const char* ghsName = "") {
        // The goods' code is also stored as g_name, and a warehouse other than "100001" is named
        // 二号仓.
        exec(QStringLiteral(
                 "INSERT INTO jxc_goodslist (gl_flag, gl_kdrq, g_sn, g_name, ck_sn, ck_name, gl_sl, gl_dj, "
                 "gl_je, gl_kc, gl_kczje, gl_sqsl, gl_sqje, gl_pjjj, ghs_name) VALUES (?, ?, ?, ?, ?, ?, ?, "
                 "?, ?, 0, 0, 0, 0, 0, ?)"),
             {QString::fromLatin1(flag), QString::fromLatin1(date), gSn, gSn, ckSn,
              ckSn == QLatin1String("100001") ? QStringLiteral("主仓库") : QStringLiteral("二号仓"), sl, dj,
              je, QString::fromUtf8(ghsName)});
        // The highest id is the new row's as long as ids ascend and nothing else inserts in
        // between.
        return value(QStringLiteral("SELECT MAX(id) FROM jxc_goodslist")).toLongLong();
    }
    // The balances the core gives the whole card, as after its postings.
    static void post(const QString& gSn, const QString& ckSn = QStringLiteral("100001")) {
        // Recomputing starts at 2000-01-01, so date the rows on or after that day.
        Comm::RecomputeGoodsCard(gSn, ckSn, QStringLiteral("2000-01-01"));
    }

    struct Balance {
        double kc, pjjj, kczje;
    };
    // Before post() the three figures are the zeros that row() wrote.
    static Balance balance(qint64 id) {
        const DBO::Rows r = DBO::OpenSelectSql(
            QStringLiteral("SELECT gl_kc, gl_pjjj, gl_kczje FROM jxc_goodslist WHERE id = ?"), {id});
        return {r.num(0, "gl_kc"), r.num(0, "gl_pjjj"), r.num(0, "gl_kczje")};
    }
};
