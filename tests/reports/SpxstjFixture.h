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

    // A receipt from `supplier`, paid in full.
    static void receiptFrom(const char* supplier, const QString& no, const char* date,
                            const std::vector<Line>& lines) {
        double total = 0;
        for (const Line& l : lines) total += l.price * l.qty;
        receipt(no, date, total, total, lines, supplier);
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
