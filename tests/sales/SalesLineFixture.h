#pragma once
// The set-up the sales line entry tests share: operator "li" logged in as administrator on 2024-03-05
// 09:30 with both price rights, plain sales settings (negative stock allowed, discounts and price edits
// on, two decimals, no tax), six goods with their stock in the default warehouse "100001" and a second
// warehouse "100002", and member "200001", who is no customer number. The sales window is a sales
// configuration of the document window with the sales picker, line editor and date change wired in as
// the sales window wires them.
#include <QComboBox>
#include <QDateTime>
#include <memory>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "kit/doc/DocumentWindow.h"
#include "platform/KeyedCombo.h"
#include "sales/SalesLines.h"
#include "tests/kit/DocKinds.h"
#include "tests/support/DbFixture.h"

class SalesLineFixture : public DbFixture {
protected:
    std::unique_ptr<TF_DocDemo> w;

    void SetUp() override {
        DbFixture::SetUp();
        logIn(QStringLiteral("li"));
        Comm::canSeeCost = true;
        Comm::canSeeSalePrice = true;
        Comm::canEditSaleCost = true;
        Comm::canChangeDocDate = true;
        Comm::Clock::set(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
        Comm::csShdj = "0";
        Comm::csSpck = "0";
        Comm::csZjews = "0";
        Comm::csXsws = 2;
        Comm::csCbjs = 2;
        Comm::csKc = "1";
        Comm::csJhzk = "1";
        Comm::csXgdj = "1";
        Comm::csZdzk = "";
        Comm::csTax = "0";
        Comm::csHs = "0";
        Comm::csXsdj = "0";
        Comm::csHcj = "0";
        Comm::csTmzdsc = "0";
        Comm::csActivate = "0";
        Comm::csCs002 = "1";
        // Most sold first: G5 .. G1; G6 is stopped. G4 is kept only in the second warehouse.
        exec("DELETE FROM jxc_goods WHERE g_sn = '00000000'");
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, color_name, g_sptm, g_sj, g_jj, "
            "g_lsj, "
            "g_kc, g_xspl, g_cgpl, g_jy, gc_sn) VALUES "
            "('G1', '青禾茶', 'QHC', '盒', '250克', '绿', '6901', 18, 11, 20, 5, 1, 0, 0, '1001'), "
            "('G2', '白瓷杯', 'BCB', '个', '大号', '白', '6902', 9, 4.5, 10, 0.5, 2, 0, 0, '1001'), "
            "('G3', '竹茶盘', 'ZCP', '个', '', '', '6903', 30, 20, 35, 0, 3, 0, 0, '1002'), "
            "('G4', '紫砂壶', 'ZSH', '把', '', '', '6904', 60, 40, 66, 4, 4, 0, 0, '1002'), "
            "('G5', '茶叶罐', 'CYG', '个', '', '', '6905', 12, 8, 15, 3, 5, 0, 0, '1002'), "
            "('G6', '停用品', 'TYP', '个', '', '', '6906', 1, 1, 1, 9, 9, 0, 1, '1002'), "
            "('00000000', '优惠商品', 'YHSP', '', '', '', '', 0, 0, 0, 0, 99, 0, 0, '')");
        exec("INSERT INTO jxc_ckxx (ck_sn, ck_name) VALUES ('100002', '二号仓')");
        exec(
            "INSERT INTO jxc_kcsp (ck_sn, g_sn, kc_sl, kc_zsl, kc_cbj) VALUES "
            "('100001', 'G1', 5, 5, 10), ('100001', 'G2', 0.5, 0.5, 4), ('100001', 'G3', 0, 0, 19), "
            "('100001', 'G5', 3, 3, 7), ('100001', 'G6', 9, 9, 1), ('100002', 'G4', 4, 4, 39), "
            "('100002', 'G1', 2, 2, 10)");
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hy_status) VALUES "
            "('200001', 'VIP01', '王五', 'WW', 1)");

        DocumentKind kind = MemberSaleDemoKind();
        kind.rightAddPending = 16;
        Sales::WireLineEntry(kind);
        w = std::make_unique<TF_DocDemo>(kind);
        w->FormActivate();
        Comm::argKhSn = QStringLiteral("200001");
        KeyedCombo::selectKey(w->comCk, QStringLiteral("100001"));
    }
    void TearDown() override {
        w.reset();
        DbFixture::TearDown();
    }

    // An audited (or pending) sale of member `member` in `warehouse` with one line of each goods.
    void sale(const QString& number, const QString& member, const QString& warehouse, int status,
              const QStringList& goods, double price = 10,
              const QString& date = QStringLiteral("2024-03-01")) {
        exec(
            "INSERT INTO jxc_lsxsd (gl_djh, kh_sn, hy_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, ls_status, "
            "a_name, ls_fpno, ls_fpje) VALUES (?, ?, ?, ?, ?, 0, 0, '100001', ?, 'li', '', 0)",
            {number, member, member, warehouse, date, status});
        for (const QString& g : goods)
            exec(
                "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_je, ls_tax, ls_taxdj, "
                "ls_taxje, "
                "ls_dzl, ls_cksl, ls_qxsl, ls_cbj, ls_zcb, ls_cbj2, a_name) "
                "VALUES (?, ?, ?, 2, ?, ?, 0, ?, 0, 1, 2, 0, 5, 10, 5, 'li')",
                {number, g, price, price * 2, price * 2, price});
    }
    // The first column of a statement's rows, as text.
    static QStringList column(const QString& sql, const DBO::Params& params = {}) {
        QStringList out;
        const DBO::Rows r = DBO::OpenSelectSql(sql, params);
        for (int i = 0; i < r.count(); ++i) out << r.text(i, r.fields.value(0));
        return out;
    }
};
