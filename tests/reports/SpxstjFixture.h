#pragma once
#include <QStringList>

#include "kit/SqlRowModel.h"
#include "tests/reports/DocQueryFixture.h"

// The document queries' March 2024 (goods 可乐 G1 of class 饮料 and 纸巾 G2 of class 日用 bought from the
// default supplier, a sale of 3 可乐 and a customer return of 1) with a second supplier and receipts
// from any supplier.
class SpxstjFixture : public DocQueryFixture {
protected:
    void SetUp() override {
        DocQueryFixture::SetUp();
        exec(
            "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid) VALUES ('100009', '茶园', 'CY', "
            "0)");
        exec("UPDATE jxc_hyxx SET hy_status = 1");
    }

    static void receiptFrom(const char* supplier, const QString& no, const char* date,
                            const std::vector<Line>& lines) {
        Comm::Transaction tx;
        double total = 0;
        for (const Line& l : lines) total += l.price * l.qty;
        exec(
            "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name, j_sn2, "
            "j_fpno, j_fpje, j_status, j_jsfs, j_kmmc, j_chkrq, j_checker, j_hkje, j_yhje, j_th) VALUES "
            "(?, ?, '100001', ?, ?, ?, '100001', '', 'li', '', '', 0, 1, 1, '现金', ?, 'li', 0, 0, 0)",
            {no, QString::fromLatin1(supplier), QString::fromLatin1(date), total, total,
             QString::fromLatin1(date)});
        for (const Line& l : lines)
            exec(
                "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje, jh_je, jh_tax, jh_taxdj, jh_taxje, "
                "jh_rksl, jh_qxsl, jh_dzl, jh_bz, a_name) VALUES (?, ?, ?, ?, ?, ?, 0, ?, 0, 0, 0, 1, '', "
                "'li')",
                {no, QString::fromLatin1(l.goods), l.price, l.qty, l.price * l.qty, l.price * l.qty,
                 l.price});
        Comm::PostPurchase(no);
        tx.commit();
    }

    static QStringList column(const SqlRowModel* m, const QString& field) {
        QStringList out;
        for (int r = 0; r < m->totalRowCount(); ++r) out << m->text(r, field);
        return out;
    }
    // Each row as "text|text|number|number", numbers without trailing zeros.
    static QStringList rows(const SqlRowModel* m, const QStringList& texts, const QStringList& numbers) {
        QStringList out;
        for (int r = 0; r < m->totalRowCount(); ++r) {
            QStringList cells;
            for (const QString& f : texts) cells << m->text(r, f);
            for (const QString& f : numbers) cells << QString::number(m->value(r, f).toDouble(), 'g', 10);
            out << cells.join('|');
        }
        return out;
    }
};
