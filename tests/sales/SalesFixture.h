#pragma once
// The set-up the sales window tests share: operator "li" logged in as administrator on 2024-03-05
// 09:30, the sales settings at their plain values (pending save, no goods issues, two decimals, no
// negative stock, received amount following the receivable), goods with barcodes and stock in the
// main warehouse, and a wholesale member with a mobile number.
#include <QDateTime>
#include <QLineEdit>

#include "core/Comm.h"
#include "core/database/DBO.h"
#include "kit/doc/DocumentWindow.h"
#include "tests/support/DbFixture.h"
#include "tests/support/Person.h"

class SalesFixture : public DbFixture {
protected:
    // The member 张三 picked as a person does: the short name typed into the party field, Enter takes
    // the one match.
    static void pickMember(DocumentWindow* w) {
        Person p(w);
        p.type(w->partyEdit, QStringLiteral("ZS"));
        p.press(Qt::Key_Return);
        ASSERT_EQ(w->partyEdit->text(), QStringLiteral("张三"));
        ASSERT_EQ(Comm::argKhSn, QStringLiteral("200001"));
    }
    void SetUp() override {
        DbFixture::SetUp();
        logIn(QStringLiteral("li"));
        Comm::canSeeCost = true;
        Comm::canSeeSalePrice = true;
        Comm::Clock::set(QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
        Comm::csShdj = "0";
        Comm::csSpck = "0";
        Comm::csZjews = "0";
        Comm::csXsws = 2;
        Comm::csCbjs = 2;
        Comm::csKc = "0";
        Comm::csPossk = "1";
        Comm::csXsje = "0";
        Comm::csXsjgts = "1";
        Comm::csCs001 = "0";
        Comm::csXsdj = "0";
        Comm::csTax = "0";
        Comm::csKp = "0";
        Comm::csSms = "0";
        exec("UPDATE jxc_user SET u_xs = 1");
        // G1 at 10 with stock, G2 at 10 sold at 0.9 of its price, G3 with an empty stock row, G4 in no
        // warehouse at all.
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_sptm, g_pjjj, g_scjj, g_jj, g_sj, g_dzll, "
            "g_lsj, g_kc, g_cgpl, g_xspl, g_jy, g_tssp, g_tsjf) VALUES "
            "('G1', '青禾茶', 'QHC', '盒', '6901', 6, 6, 6, 10, 1, 12, 100, 0, 0, 0, 0, 0), "
            "('G2', '白瓷杯', 'BCB', '个', '6902', 4, 4, 4, 10, 0.9, 11, 100, 0, 0, 0, 0, 0), "
            "('G3', '竹筷', 'ZK', '双', '6903', 2, 2, 2, 5, 1, 6, 0, 0, 0, 0, 0, 0), "
            "('G4', '木盘', 'MP', '个', '6904', 3, 3, 3, 8, 1, 9, 0, 0, 0, 0, 0, 0)");
        stock("G1", 100, 6);
        stock("G2", 100, 4);
        stock("G3", 0, 2);
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hl_sn, hh_sn, hy_status, hy_jf, hy_zjf, "
            "hy_zhje, hy_ye, hy_zje, hy_sj, hy_sr, hy_mobile, hy_dqrq) VALUES ('200001', 'K001', '张三', "
            "'ZS', "
            "'100002', '100001', 1, 0, 0, 200, 0, 0, 0, '1990-03-05', '13800138000', '')");
    }

    static void stock(const char* goods, double qty, double cost) {
        exec(
            "INSERT INTO jxc_kcsp (kc_sl, kc_cbj, kc_zsl, kc_xssl, g_sn, ck_sn) VALUES (?, ?, ?, 0, ?, "
            "'100001')",
            {qty, cost, qty, QString::fromLatin1(goods)});
    }
};
