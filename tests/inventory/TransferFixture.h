#pragma once
#include <QAction>
#include <QDateTime>
#include <QMenu>
#include <QTabWidget>

#include "core/state/CommClock.h"
#include "core/state/CommSettings.h"
#include "kit/doc/DocumentWindow.h"
#include "tests/kit/KitFixture.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

// 20 March 2024, three warehouses (主仓库 the default, 二号仓, 三号仓) and four goods: 水杯 T1 (barcode
// 6901, 10 in 主仓库 at cost 4 and 2 in 二号仓 at 4.5, bought at 3, sold at 8), 茶盘 T2 (6902, 5 in
// 主仓库 at 6, sale price 0), 茶壶 T3 (6903, held only by 二号仓) and 托盘 T4 (6904, 0.5 in 主仓库).
// The goods-wide totals g_kc are set apart from the stock rows: a transfer must not touch them.
class TransferFixture : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        Comm::canSeeCost = true;
        Comm::csKc = "0";
        Comm::csShdj = "0";
        Comm::csDbdj = "0";
        Comm::csPossk = "0";
        exec("UPDATE jxc_ckxx SET ck_default = 1 WHERE ck_sn = '100001'");
        exec(
            "INSERT INTO jxc_ckxx (ck_sn, ck_name, ck_jm, ck_asn) VALUES ('100002', '二号仓', 'EHC', ''), "
            "('100003', '三号仓', 'SHC', '')");
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, g_sptm, g_jj, g_sj, g_pjjj, g_kc, g_jy, "
            "gc_sn) "
            "VALUES ('T1', '水杯', 'SB', '个', '6901', 3, 8, 4, 100, 0, ''), "
            "('T2', '茶盘', 'CP', '个', '6902', 5, 0, 6, 100, 0, ''), "
            "('T3', '茶壶', 'CH', '把', '6903', 20, 30, 20, 100, 0, ''), "
            "('T4', '托盘', 'TP', '个', '6904', 2, 3, 2, 100, 0, '')");
        exec(
            "INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) VALUES "
            "('T1', '100001', 10, 10, 4, 0), ('T1', '100002', 2, 2, 4.5, 0), ('T2', '100001', 5, 5, 6, 0), "
            "('T3', '100002', 7, 7, 20, 0), ('T4', '100001', 0.5, 0.5, 2, 0)");
    }
    void TearDown() override {
        Comm::canSeeCost = false;
        KitFixture::TearDown();
    }
    // The steps every document window of this folder's tests takes: F5 on the entry tab with its
    // question answered yes, the pending tab searched, an item of the pending tab's menu.
    static void saveEntry(DocumentWindow* w, const QString& question) {
        Person p(w);
        UiScript ui;
        ui.ask(true, question);
        p.press(Qt::Key_F5);
        EXPECT_TRUE(ui.finished());
    }
    static void showPendingOf(DocumentWindow* w) {
        w->pageControl->setCurrentIndex(w->tabOf(TabRole::Pending));
        w->btnSearch2Click();
    }
    static QAction* pendingActionOf(DocumentWindow* w, const QString& text) {
        for (QAction* a : w->pendingMenu()->actions())
            if (a->text() == text) return a;
        ADD_FAILURE() << "no menu item " << text.toStdString();
        return nullptr;
    }
    static double stock(const char* goods, const char* ck) {
        return num("SELECT kc_sl FROM jxc_kcsp WHERE g_sn = ? AND ck_sn = ?",
                   {QString::fromLatin1(goods), QString::fromLatin1(ck)});
    }
};
