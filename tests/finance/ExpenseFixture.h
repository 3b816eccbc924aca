/*
 * Gives expense tests a cash account with a known opening and two ways in: voucher saves straight
 * through Finance::SaveExpenseVoucher, while open, listed and choose work on the window. cash and
 * voucherRow read back the balance and the stored row.
 */
#pragma once
#include <QComboBox>

#include "core/money/CashBook.h"
#include "core/money/CommLedgers.h"
#include "finance/ExpenseBook.h"
#include "finance/Fyjsr.h"
#include "platform/KeyedCombo.h"
#include "tests/finance/RegisterFixture.h"

// Expenses and income as the shop keeps them: "现金" opens at 500 on 1 March 2024, today is the 20th;
// the default staff member 默认员工 and department 默认部门.
class ExpenseFixture : public RegisterFixture {
protected:
    void SetUp() override {
        RegisterFixture::SetUp();
        // No WHERE, so each row already in the table gets this date; the default voucher date,
        // 2024-03-10, then falls after it.
        exec("UPDATE jxc_xjyh SET xj_rq = '2024-03-01'");
        Comm::SetCashOpening(1, 500);
    }
    static QString voucher(bool income, double amount, const QString& type, const QString& account = "现金",
                           const QString& date = "2024-03-10", const QString& note = {}) {
        Finance::ExpenseVoucher v{income, date, type, "100001", "100001", account, note, amount};
        return Finance::SaveExpenseVoucher(v);
    }
    // Reaches the department list as Tab does and takes its last item, "添加新部门...", with End.
    static void chooseNewDepartment(Person& q) {
        q.find<QComboBox>("comDept")->setFocus(Qt::TabFocusReason);
        q.press(Qt::Key_End);
    }
    static double cash() { return Comm::CashBalance(QStringLiteral("现金")).toDouble(); }
    TF_Fyjsr* open() {
        TF_Fyjsr* w = F_Fyjsr();
        w->FormActivate();
        return w;
    }
    // An entry's index in the result is its row number in the grid, which choose relies on.
    static QStringList listed(const TF_Fyjsr& w, int page, const char* field = "gl_djh") {
        QStringList out;
        for (int r = 0; r < w.pageGrid(page)->totalRowCount(); ++r)
            out << w.pageModel(page)->text(r, QString::fromLatin1(field));
        return out;
    }
    static void choose(TF_Fyjsr& w, Person& p, int page, const QString& number) {
        w.pageTabs()->setCurrentIndex(page);
        const int row = listed(w, page).indexOf(number);
        // Fails with -1 for a number not on the page; ASSERT leaves only this helper, and the
        // calling test goes on.
        ASSERT_GE(row, 0) << number.toStdString();
        // Pages count from 0 and grids from 1, so page 1 clicks in cxGrid2.
        p.clickCell(QStringLiteral("cxGrid%1").arg(page + 1), row, QStringLiteral("gl_djh"));
    }
    static QString voucherRow(const QString& number) {
        // In SQL, || with a NULL gives NULL, so one NULL column wipes out the whole joined text.
        return text(
            "SELECT fy_chk || '|' || fy_flag || '|' || fy_sc || '|' || fy_lx || '|' || fy_kmmc || '|' || "
            "de_sn || '|' || u_sn || '|' || fy_note FROM jxc_yyfy WHERE gl_djh = ?",
            {number});
    }
};
