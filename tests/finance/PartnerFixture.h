/*
 * Writes one purchase receipt and one purchase return straight into jxc_jhd and jxc_thd, and
 * offers helpers that read a document's note and later payments back. No row goes into the ledger
 * jxc_ysyfk, so a test that needs ledger rows inserts them itself.
 */
#pragma once
#include <QDialog>
#include <functional>

#include "tests/finance/RegisterFixture.h"

// RegisterFixture plus two audited purchase documents of 华联 (300001): receipt CJ24030110001 owing
// 1000 with 300 paid at entry, 50 discount and 200 paid later, on the bank; return CT24030510001 of 200
// with 50 paid back. A second handler 钱付款 (100002).
class PartnerFixture : public RegisterFixture {
protected:
    // The prefixes matter: the helpers below choose the table by them.
    static inline const QString kReceipt = QStringLiteral("CJ24030110001");
    static inline const QString kReturn = QStringLiteral("CT24030510001");

    void SetUp() override {
        RegisterFixture::SetUp();
        // Must follow the base SetUp, which resets the state of Comm.
        Comm::csShdj = "0";
        exec("INSERT INTO jxc_user (u_sn, u_name, u_cg, u_jy) VALUES ('100002', '钱付款', 1, 0)");
        // Still owed: 1000 - 300 - 50 - 200 = 450.
        exec(
            "INSERT INTO jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, j_yhje, j_hkje, j_status, "
            "u_sn, "
            "j_note, j_kmmc, a_name, j_checker, j_chkrq) VALUES (?, '300001', '100001', '2024-03-01', 1000, "
            "300, 50, 200, 1, '100002', '首批', '工行帐号', 'admin', 'admin', '2024-03-01')",
            {kReceipt});
        // Still open on the return: 200 - 50 = 150.
        exec(
            "INSERT INTO jxc_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, th_hkje, th_status, "
            "u_sn, "
            "th_note, th_kmmc, a_name, th_checker, th_chkrq) VALUES (?, '300001', '100001', '2024-03-05', "
            "200, 50, 0, 1, '100001', '', '现金', 'admin', 'admin', '2024-03-05')",
            {kReturn});
    }

    // A number that does not start with CT is looked up as a receipt.
    static QString note(const QString& number) {
        return number.startsWith("CT") ? value("SELECT th_note FROM jxc_thd WHERE gl_djh = ?", {number})
                                       : value("SELECT j_note FROM jxc_jhd WHERE j_sn = ?", {number});
    }
    static double paidLater(const QString& number) {
        return number.startsWith("CT") ? num("SELECT th_hkje FROM jxc_thd WHERE gl_djh = ?", {number})
                                       : num("SELECT j_hkje FROM jxc_jhd WHERE j_sn = ?", {number});
    }
};
