#pragma once
#include "core/database/CommTransaction.h"
#include "core/state/CommClock.h"
#include "tests/kit/KitFixture.h"

// March 2024: one audited document of every kind (a gift exchange without a state), a pending receipt,
// one of February and a loss entered twice; a northern warehouse bound to operator 100002.
class DjcxFixture : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        Comm::Transaction t;
        exec("INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_asn) VALUES ('200001', '北仓', '100002,')");
        exec("INSERT INTO jxc_role (r_sn, r_name, tjgl) VALUES ('100002', '仓管', '1111111111011111')");
        exec("INSERT INTO jxc_user (u_sn, u_name) VALUES ('200001', '老王')");
        exec("INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_forbid) VALUES ('200001', '华联供货', 0)");
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, dw_name) VALUES ('300001', '可乐', '瓶'), ('300002', "
            "'纸巾', '包')");
        exec(
            "INSERT INTO jxc_jhd (j_sn, j_jhrq, ghs_sn, ck_sn, u_sn, j_sn2, j_note, j_yfje, j_sfje, "
            "j_status, "
            "a_name) VALUES ('CJ24030510001', '2024-03-05 09:00:00', '200001', '100001', '200001', 'HT778', "
            "'春茶', 100, 80, 1, 'admin'), ('CJ24030610001', '2024-03-06', '200001', '100001', '200001', '', "
            "'未审', 50, 0, 0, 'admin'), ('CJ24021010001', '2024-02-10', '200001', '100001', '200001', '', "
            "'', "
            "70, 70, 1, 'admin')");
        exec(
            "INSERT INTO jxc_jhsp (j_sn, g_sn, jh_sl) VALUES ('CJ24030510001', '300001', 5), "
            "('CJ24030510001', '300002', 2)");
        exec(
            "INSERT INTO jxc_thd (gl_djh, th_thrq, ghs_sn, ck_sn, u_sn, th_note, th_yfje, th_sfje, "
            "th_status) "
            "VALUES ('CT24030610001', '2024-03-06', '200001', '100001', '200001', '', 20, 20, 1)");
        exec("INSERT INTO jxc_thsp (gl_djh, g_sn, th_sl) VALUES ('CT24030610001', '300001', 1)");
        exec(
            "INSERT INTO jxc_lsxsd (gl_djh, ls_xsrq, kh_sn, ck_sn, u_sn, gl_djh2, ls_note, ls_yfje, ls_sfje, "
            "ls_status) VALUES ('XS24030710001', '2024-03-07 10:00:00', '100001', '200001', '200001', "
            "'PF01', "
            "'', 30, 30, 1)");
        exec("INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_sl) VALUES ('XS24030710001', '300002', 3)");
        exec(
            "INSERT INTO jxc_xsthd (gl_djh, th_xsrq, kh_sn, ck_sn, u_sn, th_note, th_yfje, th_sfje, "
            "th_status) "
            "VALUES ('XT24030810001', '2024-03-08', '100001', '100001', '200001', '', 5, 5, 1)");
        exec(
            "INSERT INTO jxc_kcdbd (gl_djh, db_dbrq, ck_out, ck_in, u_sn, db_note, db_status) VALUES "
            "('DB24030910001', '2024-03-09', '100001', '200001', '200001', '调往北仓', 1)");
        exec(
            "INSERT INTO jxc_dhd (gl_djh, dh_dhrq, hy_sn, ck_sn, dh_note) VALUES ('DH24031010001', "
            "'2024-03-10', '100001', '100001', '')");
        exec("INSERT INTO jxc_dhzp (gl_djh, g_sn, dh_sl) VALUES ('DH24031010001', '300001', 1)");
        for (int i = 0; i < 2; ++i)  // entered twice, identical
            exec(
                "INSERT INTO jxc_bsd (gl_djh, bs_bsrq, ck_sn, u_sn, bs_note, bs_status) VALUES "
                "('BS24031110001', '2024-03-11', '100001', '200001', '破损', 1)");
        exec(
            "INSERT INTO jxc_byd (gl_djh, by_byrq, ck_sn, u_sn, by_note, by_status) VALUES "
            "('BY24031210001', '2024-03-12', '100001', '200001', '', 1)");
        exec(
            "INSERT INTO jxc_cfd (gl_djh, cf_cfrq, ck_sn, u_sn, cf_note, cf_status) VALUES "
            "('CF24031310001', '2024-03-13', '100001', '200001', '', 1)");
        exec(
            "INSERT INTO jxc_kbd (gl_djh, kb_kbrq, ck_sn, u_sn, kb_note, kb_status) VALUES "
            "('KB24031410001', '2024-03-14', '100001', '200001', '', 1)");
        t.commit();
    }
    void TearDown() override {
        Comm::Clock::reset();
        KitFixture::TearDown();
    }
};
