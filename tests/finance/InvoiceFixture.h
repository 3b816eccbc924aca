#pragma once
#include <QRadioButton>
#include <QTabWidget>

#include "core/money/CommLedgers.h"
#include "finance/InvoiceWindow.h"
#include "tests/finance/RegisterFixture.h"

// The register fixture's parties with invoice ledger rows written as posting writes them.
class InvoiceFixture : public RegisterFixture {
protected:
    // An audited (or pending) document row of the ledger, then the party's balances recomputed.
    static void ledgerRow(const QString& no, const QString& party, const QString& date, double owed,
                          double invoiced = 0, int check = 1) {
        const QString kind = no.left(2);
        const bool member = kind == QLatin1String("XS") || kind == QLatin1String("XT") ||
                            kind == QLatin1String("WX") || kind == QLatin1String("XP");
        exec(
            "INSERT INTO jxc_fpdjb (gl_djh, fp_rq, fp_no, fp_yfje, fp_sfje, fp_kpje, fp_qcje, fp_ljje, "
            "fp_flag, "
            "fp_type, fp_djlx, fp_djtxt, fp_note, fp_ghskh, fp_check, fp_checker, fp_chkrq, fp_kprq, u_sn, "
            "a_name) VALUES (?, ?, '', ?, 0, ?, 0, 0, 1, ?, ?, ?, '', ?, ?, ?, '', '', '100001', 'admin')",
            {no, date, owed, invoiced, member ? "kh" : "ghs", kind, kind == "CJ" ? "采购进货单" : "单据",
             party, check, check ? "admin" : ""});
        Comm::RecomputeInvoiceLedger(party, member ? "kh" : "ghs", "2000-01-01");
    }
    static double balanceOf(const QString& no) {
        return num("SELECT fp_ljje FROM jxc_fpdjb WHERE gl_djh = ?", {no});
    }
    // The rows a grid shows: `field` of each.
    static QStringList column(const SqlRowModel* model, const DataGrid* grid, const QString& field) {
        QStringList out;
        for (int r = 0; r < grid->totalRowCount(); ++r) out << model->text(r, field);
        return out;
    }
    static void statistics(InvoiceWindow& w) { w.pageTabs()->setCurrentIndex(InvoiceWindow::Statistics); }
    // The statistics detail row of that number made current, as a click on it does.
    static void select(InvoiceWindow& w, const QString& number) {
        ASSERT_TRUE(w.pageGrid(InvoiceWindow::Statistics)->locate("gl_djh", number)) << number.toStdString();
    }
    // An operator whose role holds exactly the `wlzk` positions given.
    static void roleWith(std::initializer_list<int> positions) {
        QString flags(15, QChar('0'));
        for (int p : positions) flags[p - 1] = QChar('1');
        exec("DELETE FROM jxc_role WHERE r_sn = '100002'");
        exec("INSERT INTO jxc_role (r_sn, r_name, wlzk) VALUES ('100002', '会计', ?)", {flags});
        Comm::roleSn = QStringLiteral("100002");
    }
};
