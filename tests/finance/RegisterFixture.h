#pragma once
#include <QAction>
#include <QDialog>
#include <QMenu>
#include <functional>

#include "core/Comm.h"
#include "core/money/CommLedgers.h"
#include "core/money/CommRegisters.h"
#include "finance/RegisterWindow.h"
#include "kit/SqlRowModel.h"
#include "tests/support/DbFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

// Members 张三 (card 8801) and 李四, suppliers 华联 and 百货, the default staff and accounts; today is
// 20 March 2024 and the administrator is logged in.
class RegisterFixture : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        Comm::ResetState();
        logIn();
        Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hl_sn, hh_sn, hy_status, hy_dqrq) VALUES "
            "('200001', '8801', '张三', 'ZS', '100002', '100001', 1, ''), "
            "('200002', '8802', '李四', 'LS', '100002', '100001', 1, '')");
        exec(
            "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid, ck_sn) VALUES "
            "('300001', '华联', 'HL', 0, '-1'), ('300002', '百货', 'BH', 0, '100009')");
    }
    void TearDown() override {
        Comm::ResetState();
        DbFixture::TearDown();
    }

    // A pending registration of `kind` as the dialog saves it.
    static void registration(const QString& no, const QString& party, const QString& date, double amount,
                             int check = 0, double writeOff = 0) {
        const QString kind = no.left(2);
        const bool member = kind == QLatin1String("YS") || kind == QLatin1String("SK");
        const bool money = kind == QLatin1String("SK") || kind == QLatin1String("FK");
        exec(
            "INSERT INTO jxc_ysyfk_dj (gl_djh, k_rq, k_fkfs, k_yfje, k_sfje, k_qcje, k_yhje, k_ljje, k_mlje, "
            "k_flag, k_type, k_djlx, k_djtxt, gl_djh2, k_note, k_check, k_checker, k_chkrq, u_sn, a_name, "
            "k_ghskh) VALUES (?, ?, ?, ?, ?, 0, 0, 0, ?, ?, ?, ?, ?, '', '', ?, '', '', '100001', 'admin', "
            "?)",
            {no, date, money ? QStringLiteral("现金") : QStringLiteral("应收款"), money ? 0.0 : amount,
             money ? amount : 0.0, writeOff, money ? -1 : 1, member ? "kh" : "ghs", kind, "x", check, party});
    }
    static QStringList numbers(const ListWindow& w) {
        QStringList out;
        for (int r = 0; r < w.pageGrid(0)->totalRowCount(); ++r) out << w.pageModel(0)->text(r, "gl_djh");
        return out;
    }
    // Types into the party field and takes the picker's row with F5.
    static void pick(Person& p, const QString& field, const QString& typed) {
        p.type(field, typed);
        p.press(Qt::Key_F5);
    }
    // The right-click item with that caption, as it pops up on the current row.
    static QAction* menuItem(ListWindow& w, const QString& caption) {
        for (QAction* a : w.buildMenu()->actions())
            if (a->text() == caption) return a;
        ADD_FAILURE() << "no item " << caption.toStdString();
        return nullptr;
    }
    // The companion dialog answered by a person: `fill` types, F5 saves.
    void dialog(const QString& name, const std::function<void(Person&)>& fill, Qt::Key end = Qt::Key_F5) {
        ui->modal(name, [fill, end](QDialog& d) {
            Person q(&d);
            fill(q);
            q.press(end);
            return d.result();
        });
    }
    void expectPreview() {
        ui->modal("dlgPrintPreview", [](QDialog&) { return int(QDialog::Rejected); });
    }
};
