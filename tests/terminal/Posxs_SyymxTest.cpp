/*
 * Checks the list of what the current cashier sold at the till today, summed per goods, with its
 * preview and export. Sales come from jxc_lsxsd and its lines, returns from jxc_posxsd and
 * jxc_posxssp with negative figures. The tests write both kinds of rows, activate the form and
 * compare its rows as short strings. The last test opens the form and the receipt reprint from the
 * till's menus.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>

#include "kit/SqlRowModel.h"
#include "kit/report/Report.h"
#include "platform/DataGrid.h"
#include "terminal/Posxs_Syymx.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"
#include "tests/terminal/CheckoutFixture.h"

namespace {

class Posxs_SyymxTest : public CheckoutFixture {
protected:
    // The channel goes into ls_zt and separates till sales ("pos") from others. The bound values
    // follow the SQL columns, so the cashier comes before the channel, unlike in the parameters.
    static void head(const char* no, const char* date, const char* channel, const char* op) {
        exec(
            "INSERT INTO jxc_lsxsd (gl_djh, hy_sn, u_sn, ls_xsrq, ls_yfje, a_name, ls_zt, ls_status) VALUES "
            "(?, '100001', '100001', ?, 0, ?, ?, 1)",
            {no, date, QString::fromUtf8(op), channel});
    }
    // The price is always 0, so a sum worked out from price times quantity instead of the stored
    // amount would come out wrong. A return passes quantity and amount as negatives.
    static void posLine(const char* no, const char* goods, double qty, double amount) {
        exec(
            "INSERT INTO jxc_posxssp (gl_djh, g_sn, pos_dj, pos_sl, pos_zje, a_name) VALUES (?, ?, 0, ?, ?, "
            "'admin')",
            {no, goods, qty, amount});
    }
    // Going through double drops trailing zeros, so the result does not depend on how many
    // decimals the database text has.
    static QStringList rows(const TF_Posxs_Syymx& w) {
        QStringList out;
        const SqlRowModel* m = w.pageModel(0);
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->text(r, "g_sn") + ":" + m->text(r, "gname") + ":" +
                       QString::number(m->text(r, "sl").toDouble()) + ":" +
                       QString::number(m->text(r, "zje").toDouble());
        return out;
    }
};

// Surrounds the rows that count with one of each kind that must not: another cashier, another
// channel, another day, a round-off line and a held sale.
TEST_F(Posxs_SyymxTest, TheCashiersTillSalesLessHisReturnsPerGoods) {
    head("XS24032010001", "2024-03-20 09:00:00", "pos", "admin");
    line("G1", 2, 50, "XS24032010001");
    line("G2", 1, 15, "XS24032010001");
    exec(
        "INSERT INTO jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_zje, a_name) VALUES "
        "('XS24032010001', '00000000', 0, 1, -0.8, 'admin')");  // a settled round-off
    head("XS24032010002", "2024-03-20", "pos", "admin");
    line("G2", 3, 15, "XS24032010002");
    head("XS24032010003", "2024-03-20", "pos", "小李");  // another cashier
    line("G1", 5, 50, "XS24032010003", QStringLiteral("小李"));
    head("XS24032010004", "2024-03-20", "qtxs", "admin");  // the counter's, not the till's
    line("G1", 7, 50, "XS24032010004");
    head("XS24031910001", "2024-03-19 20:00:00", "pos", "admin");  // yesterday
    line("G1", 9, 50, "XS24031910001");
    // A till return of one tea today, and a held sale.
    exec(
        "INSERT INTO jxc_posxsd (gl_djh, pos_xsrq, a_name, pos_note) VALUES "
        "('XT24032010001', '2024-03-20 12:00:00', 'admin', ''), ('XS24032010009', '2024-03-20 12:00:00', "
        "'admin', 'gd')");
    // The return's note is empty, while the hold's is 'gd'. Both sit in the same tables, so only
    // the returned tea may enter the sums.
    posLine("XT24032010001", "G2", -1, -15);
    posLine("XS24032010009", "G1", 4, 200);

    TF_Posxs_Syymx* w = F_Posxs_Syymx();
    w->FormActivate();
    EXPECT_EQ(w->windowTitle(), "打印当前收银员“admin”明细");
    // Tea: 1 + 3 - 1 = 3 pieces and 15 + 45 - 15 = 45. Cups: 2 pieces at 50 = 100; the 5, 7, 9 and
    // 4 cups of the other documents stay out.
    EXPECT_EQ(rows(*w), (QStringList{"G2:红茶:3:45", "G1:茶杯:2:100"}));
    // The footer counts the different goods, so the round-off line must not count as a third.
    EXPECT_EQ(w->pageGrid(0)->footerText("g_sn"), "品种：2");

    // F3 previews the detail on the receipt paper's width; F4 exports the list.
    exec("UPDATE jxc_posprint SET pp_kd = '0'");
    Report::installShippedTemplates();
    ui->modal("dlgPrintPreview", [](QDialog&) { return 0; });
    Person p(w);
    p.press(Qt::Key_F3);
    const QString file = home() + QStringLiteral("/detail.xlsx");
    // The file name is handed to the script before F4, since the chooser opens while the key is
    // being handled.
    ui->choose(file);
    p.press(Qt::Key_F4);
    EXPECT_TRUE(ui->finished());
    EXPECT_TRUE(QFile::exists(file));
}

TEST_F(Posxs_SyymxTest, ADayWithoutLinesShowsAnEmptyListAndExportsNothing) {
    TF_Posxs_Syymx* w = F_Posxs_Syymx();
    w->FormActivate();
    EXPECT_EQ(w->pageModel(0)->rowCount(), 0);
    EXPECT_EQ(w->pageGrid(0)->footerText("g_sn"), "品种：0");
    Person p(w);
    p.press(Qt::Key_F4);  // no file chooser: nothing to export
    EXPECT_TRUE(ui->finished());
}

TEST_F(Posxs_SyymxTest, BothTillMenusOpenTheDetailAndTheReprint) {
    TF_PosMainForm* w = till();
    // Each action exists twice, under two menu names, and both have to open the same window.
    const std::pair<const char*, const char*> items[] = {{"miSyymx", "TF_Posxs_Syymx"},
                                                         {"miXtgnSyymx", "TF_Posxs_Syymx"},
                                                         {"miDyxp", "TF_Posxs_Dyxp"},
                                                         {"miXtgnDyxp", "TF_Posxs_Dyxp"}};
    for (const auto& [item, window] : items) {
        SCOPED_TRACE(item);
        ui->modal(QLatin1String(window), [](QDialog&) { return 0; });
        w->findChild<QAction*>(QLatin1String(item))->trigger();
        EXPECT_TRUE(ui->finished());
    }
}

}  // namespace
