#pragma once
#include <QSettings>

#include "core/database/DBO.h"
#include "core/database/InstallSettings.h"
#include "core/state/CommArgs.h"
#include "core/state/CommMemberSettings.h"
#include "core/state/CommSettings.h"
#include "terminal/PosCheckout.h"
#include "tests/terminal/TerminalFixture.h"

// A working line of sale `sale` by `op` as the till's scanning leaves it (cost from the goods);
// `gift` marks a free line. Also used by a second till program, outside any fixture.
inline void InsertWorkingLine(const QString& goods, double qty, double price, const QString& sale,
                              const QString& op, bool gift = false) {
    const double cost =
        DBO::QueryDouble(QStringLiteral("SELECT g_jj FROM jxc_goods WHERE g_sn = ?"), {goods});
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_dhdj, ls_cbj, "
                       "a_name, t_zp) VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, ?)"),
        {sale, goods, price, qty, gift ? 0.0 : qty * price, price, cost, op,
         gift ? QStringLiteral("(赠品)") : QString(QLatin1String(""))});
}

// A till on 20 March 2024 with a card member (balance 100, mobile), the walk-in customer and two goods
// in the main warehouse: a cup at 50 (purchase price 30, 10 in stock) and a tea at 15 (purchase price 5).
// Lines of a sale are written straight into the working table as the till's scanning leaves them.
class CheckoutFixture : public TerminalFixture {
protected:
    static inline const QString kSale = QStringLiteral("XS24032010001");

    void SetUp() override {
        TerminalFixture::SetUp();
        Comm::csXsjgts = "0";
        exec(
            "INSERT INTO jxc_hyxx (hy_sn, hy_bh, hy_name, hy_jm, hy_mobile, hl_sn, hh_sn, hy_status, "
            "hy_dqrq, "
            "hy_mm, hy_jf, hy_zhje, hy_zje, hy_sr) VALUES "
            "('200001', 'VIP01', '张三', 'ZS', '13900000001', '100001', '100001', 1, '', '', 10, 100, 0, "
            "'05-01')");
        exec(
            "INSERT INTO jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, color_name, gc_sn, g_jy, g_sj, "
            "g_jj, "
            "g_pjjj, g_lsj, g_kc, g_xspl, g_tjsp, g_tjqx, g_tj, g_hyj) VALUES "
            "('G1', '茶杯', 'CB', '个', '大号', '白', '1000', 0, 50, 30, 30, 60, 10, 0, 0, 0, 0, 0), "
            "('G2', '红茶', 'HC', '袋', '', '', '1000', 0, 15, 5, 5, 20, 10, 0, 0, 0, 0, 0)");
        exec(
            "INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) VALUES "
            "('G1', '100001', 10, 10, 30, 0), ('G2', '100001', 10, 10, 5, 0)");
    }
    // A working line of sale `sale` by `op`; `gift` marks a free line.
    static void line(const QString& goods, double qty, double price, const QString& sale = kSale,
                     const QString& op = QStringLiteral("admin"), bool gift = false) {
        InsertWorkingLine(goods, qty, price, sale, op, gift);
    }
    // The card member's sale `kSale` of `due`, no tender yet, change 0.
    static PosCheckout::Sale cardMemberSale(const QString& due) {
        PosCheckout::Sale s;
        s.saleNo = kSale;
        s.memberSn = "200001";
        s.ckSn = s.uSn = "100001";
        s.dueText = due;
        s.changeText = "0.00";
        return s;
    }
    static void smsGateway(quint16 port) {
        QSettings ini(InstallSettings::filePath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("SmsGateway/Host"), QStringLiteral("127.0.0.1:%1").arg(port));
        Comm::csSms = "1";
        Comm::smsUser = "shop01";
        Comm::smsPwd = "pw";
        Comm::smsSign = QStringLiteral("茶铺");
    }
};
