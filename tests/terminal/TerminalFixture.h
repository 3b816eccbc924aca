#pragma once
#include <QSettings>
#include <memory>

#include "core/state/CommClock.h"
#include "core/state/CommState.h"
#include "platform/AppPaths.h"
#include "terminal/PosMainForm.h"
#include "terminal/PosSlots.h"
#include "tests/support/DbFixture.h"

// A fresh database and the administrator logged in at the till on 20 March 2024 (the till's own slots
// reset with Comm's groups). till() makes the main window and runs its start-up work.
class TerminalFixture : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        logIn();
        Comm::Clock::set(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
    }
    void TearDown() override {
        m_till.reset();
        F_PosMainForm = nullptr;
        DbFixture::TearDown();
    }

    TF_PosMainForm* till(bool activate = true) {
        m_till = std::make_unique<TF_PosMainForm>();
        F_PosMainForm = m_till.get();
        if (activate) m_till->FormActivate();
        return m_till.get();
    }
    // A device of [Devices] in the installation file.
    void mapDevice(const QString& device, const QString& path) {
        QSettings ini(AppPaths::path(QStringLiteral("velmora.ini")), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Devices/") + device, path);
    }
    // A working line of the open sale: goods 100001 of the main warehouse.
    void addLine(TF_PosMainForm* w, double qty, double price) {
        exec(
            "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_dhdj, a_name, t_zp) "
            "VALUES (?, '100001', ?, ?, ?, 1, ?, ?, '')",
            {w->currentSaleNo, price, qty, qty * price, price, Comm::adminName});
    }
    void addGoods() {
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, g_sj, g_kc) VALUES "
            "('100001', '龙井茶', 'LJC', '盒', '250克', 12.5, 10)");
        exec(
            "INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj) VALUES ('100001', '100001', 10, 10, "
            "8)");
    }

private:
    std::unique_ptr<TF_PosMainForm> m_till;
};
