#include <gtest/gtest.h>

#include <QFile>
#include <QStackedWidget>
#include <QTemporaryDir>

#include "core/database/DBO.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "inventory/Kcpd.h"
#include "inventory/Kcpd_Import.h"
#include "kit/SqlRowModel.h"
#include "kit/import/ImportEngine.h"
#include "tests/inventory/TransferFixture.h"
#include "tests/support/CraftedWorkbook.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

using Sheet = std::vector<QStringList>;

// Counted quantities read into the count of 主仓库 (水杯 T1 10 at 4, 茶盘 T2 5 at 6, 托盘 T4 0.5 at 2;
// 茶壶 T3 only in 二号仓), with 托盘 already counted under the count's number.
class Kcpd_ImportTest : public TransferFixture {
protected:
    TF_Kcpd* pd = nullptr;
    TF_Kcpd_Import* w = nullptr;

    void SetUp() override {
        TransferFixture::SetUp();
        Comm::csJews = QStringLiteral("2");
        pd = F_Kcpd();
        pd->FormActivate();
        w = F_Kcpd_Import();
        w->setWindow(pd);
    }
    // A workbook with the template's two headings and the rows.
    QString workbook(const Sheet& rows) {
        return CraftedWorkbook::Table(m_dir.filePath(QStringLiteral("pd%1.xlsx").arg(++m_files)),
                                      {QStringLiteral("盘点数量"), QStringLiteral("商品编号")}, rows);
    }
    // The dialog opened and the workbook read with F2, as a person does.
    void read(Person& p, const QString& path) {
        UiScript ui;
        ui.choose(path);
        p.press(Qt::Key_F2);
        EXPECT_TRUE(ui.finished());
    }
    QString lines() {
        const DBO::Rows r = DBO::OpenSelectSql(
            "SELECT g_sn, pd_sl, kc_sl, pd_dj, pd_zje, kc_zsl FROM jxc_kcpdsp WHERE gl_djh = ? ORDER BY id",
            {pd->currentDocNo});
        QStringList out;
        for (int i = 0; i < r.count(); ++i) {
            QStringList f;
            for (const QString& name : r.fields) f << r.text(i, name);
            out << f.join('|');
        }
        return out.join(' ');
    }

    QTemporaryDir m_dir;
    int m_files = 0;
};

TEST_F(Kcpd_ImportTest, EveryRowCheckedMarkedAndOnlyTheGoodOnesCounted) {
    exec("UPDATE jxc_kcsp SET kc_cbj = 2.5 WHERE g_sn = 'T1' AND ck_sn = '100001'");
    exec("INSERT INTO jxc_goods (g_sn, g_name, dw_name, g_jy) VALUES ('T5', '杯垫', '个', 0)");
    exec(
        "INSERT INTO jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) VALUES ('T5', '100001', 1, 1, 1, "
        "0)");
    exec(
        "INSERT INTO jxc_kcpdsp (gl_djh, g_sn, pd_sl, kc_sl, kc_zsl, pd_dj, pd_zje, a_name) VALUES "
        "(?, 'T4', 1, 0.5, 0.5, 2, 1, 'admin')",
        {pd->currentDocNo});
    // Another operator's basket and the operator's own picker rows hold 水杯 and 茶盘.
    exec("INSERT INTO jxc_tempspxf (g_sn, ts_sl, a_name) VALUES ('T1', 1, 'wang'), ('T2', 1, 'admin')");
    const struct {
        const char *qty, *code, *status;
    } rows[] = {
        {"7", "T1", "可顺利导入"},         {"", "T2", "数量不能为空"},
        {"-2", "T2", "商品不能重复盘点"},  {"-1", "ZZ", "当前仓库中不存在该商品"},
        {"abc", "T5", "数量必须是数字"},   {"3", "T1", "商品不能重复盘点"},
        {"4", "T4", "商品不能重复盘点"},   {"2", "T3", "当前仓库中不存在该商品"},
        {"6", " T2 ", "商品不能重复盘点"},
    };
    Sheet sheet;
    for (const auto& r : rows) sheet.push_back({r.qty, r.code});
    Person p(w);
    read(p, workbook(sheet));
    EXPECT_EQ(w->total, 9);
    EXPECT_EQ(w->failed, 8);
    p.click("btnNext");
    ASSERT_EQ(w->pages->currentIndex(), 1);
    ASSERT_EQ(w->Q_JhImport->rowCount(), 9);
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(w->Q_JhImport->text(i, "ts_note").toStdString(), rows[i].status);
        EXPECT_EQ(w->Q_JhImport->text(i, "flag"), i == 0 ? "√" : "×");
    }
    UiScript ui;
    ui.enter("导入完毕\r\n\r\n共9条记录\r\n\r\n成功导入1条\r\n\r\n失败8条");
    p.press(Qt::Key_F5);
    EXPECT_TRUE(ui.finished());
    // 2.5 a piece, 10 in stock, 7 counted: −7.5.
    EXPECT_EQ(lines(), "T4|1|0.5|2|1|0.5 T1|7|10|2.5|-7.5|10");
    // This reading's rows are gone; the basket and the picker rows stay.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_tempspxf"), 2);
}

TEST_F(Kcpd_ImportTest, NothingToImportFromAHeadingOnlyOrADamagedWorkbook) {
    Person p(w);
    read(p, workbook({}));
    EXPECT_EQ(w->total, 0);
    UiScript ui;
    ui.enter(Import::kNoData);
    p.press(Qt::Key_F5);
    EXPECT_TRUE(ui.finished());

    // A good reading, then a file that is no workbook: the refusal, and the rows read before stay.
    read(p, workbook({{"1", "T1"}}));
    QFile junk(m_dir.filePath("junk.xlsx"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("PK\x03\x04 no workbook");
    junk.close();
    ui.choose(junk.fileName());
    ui.enter();
    p.press(Qt::Key_F2);
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(count("SELECT count(*) FROM jxc_tempspxf"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_kcpdsp"), 0);
}

TEST_F(Kcpd_ImportTest, ANumberAnotherOperatorHoldsIsRenewedWithTheOperatorsLines) {
    const QString held = pd->currentDocNo;
    exec(
        "INSERT INTO jxc_kcpdsp (gl_djh, g_sn, pd_sl, kc_sl, a_name) VALUES (?, 'T2', 1, 5, 'admin'), "
        "(?, 'T4', 1, 0.5, 'wang')",
        {held, held});
    Person p(w);
    read(p, workbook({{"8", "T1"}}));
    UiScript ui;
    ui.enter();
    p.press(Qt::Key_F5);
    EXPECT_TRUE(ui.finished());
    EXPECT_NE(pd->currentDocNo, held);
    EXPECT_EQ(
        count("SELECT count(*) FROM jxc_kcpdsp WHERE gl_djh = ? AND a_name = 'admin'", {pd->currentDocNo}),
        2);
    EXPECT_EQ(text("SELECT a_name FROM jxc_kcpdsp WHERE gl_djh = ?", {held}), "wang");
    // The counters were reset: a second import brings nothing twice.
    ui.enter(Import::kNoData);
    w->btnImportClick();
    EXPECT_TRUE(ui.finished());
}

}  // namespace
