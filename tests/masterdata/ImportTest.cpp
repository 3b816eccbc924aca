#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUrl>

#include "core/CommClock.h"
#include "core/DBO.h"
#include "kit/import/ImportEngine.h"
#include "masterdata/Ghsgl_Copy.h"
#include "masterdata/Ghsgl_Import.h"
#include "masterdata/Khgl_Copy.h"
#include "masterdata/Khgl_Import.h"
#include "masterdata/PartnerImport.h"
#include "masterdata/Spxxgl_Import.h"
#include "platform/SheetReader.h"
#include "platform/Shell.h"
#include "platform/XlsxWriter.h"
#include "tests/kit/KitFixture.h"
#include "tests/masterdata/PrintQString.h"
#include "tests/support/UiScript.h"

namespace {

using Sheet = std::vector<QStringList>;

class ImportTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        Comm::Clock::set(QDateTime(QDate(2030, 1, 10), QTime(9, 0)));
    }
    // A workbook whose first row is `headings`; every cell is written as text.
    QString workbook(const QStringList& headings, const Sheet& rows) {
        const QString path = m_dir.filePath(QStringLiteral("w%1.xlsx").arg(++m_files));
        XlsxWriter::Table t;
        for (const QString& h : headings) t.columns.push_back({h, {}, 12});
        t.rowCount = static_cast<int>(rows.size());
        t.cell = [&rows](int r, int c) -> QVariant {
            const QStringList& row = rows[static_cast<size_t>(r)];
            return c < row.size() ? row[c] : QString();
        };
        QString error;
        EXPECT_TRUE(XlsxWriter::Write(path, t, &error)) << error.toStdString();
        return path;
    }
    static QString value(const QString& sql, const DBO::Params& p = {}) { return DBO::QueryValue(sql, p); }
    static int count(const QString& sql, const DBO::Params& p = {}) { return value(sql, p).toInt(); }
    // Opens the workbook in the mapping step of `w`.
    static void open(ImportWizard& w, const QString& path) {
        UiScript ui;
        ui.choose(path);
        w.btnOpenClick();
        EXPECT_TRUE(ui.finished());
    }
    // Stages, then imports; returns the summary shown.
    static QString stageAndImport(ImportWizard& w) {
        w.btnNextClick();
        UiScript ui;
        ui.info();
        w.btnImportClick();
        EXPECT_TRUE(ui.finished());
        return ui.lastText();
    }
    // State and text of every staged line, "text|state|status".
    static QStringList staged() {
        const DBO::Rows r = DBO::OpenSelectSql("SELECT * FROM jxc_importdata ORDER BY id");
        QStringList out;
        for (int i = 0; i < r.count(); ++i)
            out << r.text(i, "id_exceldata") + "|" + r.text(i, "id_image") + "|" + r.text(i, "id_status");
        return out;
    }
    // The goods wizard with the default class taken, at its mapping step.
    static TF_Spxxgl_Import* goodsWizard() {
        TF_Spxxgl_Import* w = F_Spxxgl_Import();
        w->FormActivate();
        w->btnStartClick();
        EXPECT_EQ(w->leibie->text(), "默认类别");
        w->btnClassNextClick();
        return w;
    }
    static QString summary(int total, int ok, int failed, int cancelled) {
        return QStringLiteral("导入完毕\n\n共%1条记录\n\n成功导入%2条\n\n失败%3条\n\n取消导入%4条")
            .arg(total)
            .arg(ok)
            .arg(failed)
            .arg(cancelled);
    }

    QTemporaryDir m_dir;
    int m_files = 0;
};

TEST_F(ImportTest, GoodsLinesImportOneByOneAndAFailedLineLeavesNothing) {
    exec(
        "INSERT INTO jxc_goods (g_sn, g_name, dw_name, gc_sn, gc_cid) VALUES ('20000005', '旧货', '个', "
        "'1000', 2)");
    TF_Spxxgl_Import* w = goodsWizard();
    open(*w, workbook({"商品名称", "单位", "颜色", "期初库存", "预设进价", "备用列", "最低库存"},
                      {{"可乐", "瓶", "红色", "5", "2.5", "x", ""},
                       {"", "瓶", "", "1"},
                       {"雪碧", "瓶", "", "abc", "1"},
                       {"芬达", "", "", "1"},
                       {"橙汁", "盒"}}));
    EXPECT_EQ(w->gbFields->title(), "请选择要导入的字段（共7个字段）");
    const DBO::Rows map =
        DBO::OpenSelectSql("SELECT i_excelfield, i_fieldid, i_sele FROM jxc_importchk ORDER BY id");
    ASSERT_EQ(map.count(), 7);
    EXPECT_EQ(map.text(2, "i_fieldid"), "color_name");
    EXPECT_EQ(map.text(5, "i_excelfield") + "|" + map.text(5, "i_fieldid") + "|" + map.text(5, "i_sele"),
              "备用列||0");

    w->btnNextClick();
    EXPECT_EQ(w->gbData->title(), "选择要导入的 商品资料（共4条记录）");
    UiScript ui;
    ui.info(summary(4, 2, 2, 0));
    w->btnImportClick();
    EXPECT_TRUE(ui.finished());
    // The row without a name is neither staged nor counted; the rows after it keep their own cells.
    EXPECT_EQ(staged(),
              QStringList({"[20000006]可乐|2|导入成功", "[20000007]雪碧|3|导入失败,期初库存不是有效数字!",
                           "[20000008]芬达|3|导入失败,单位不能为空!", "[20000009]橙汁|2|导入成功"}));
    // Only imported lines take a code.
    const DBO::Rows g = DBO::OpenSelectSql(
        "SELECT * FROM jxc_goods WHERE gc_cid = 2 AND g_name <> '旧货' AND g_sn <> '00000000' ORDER BY id");
    ASSERT_EQ(g.count(), 2);
    EXPECT_EQ(g.text(0, "g_sn") + g.text(0, "g_name") + g.text(0, "color_name") + g.text(0, "g_zdkc"),
              "20000006可乐红色0");
    EXPECT_EQ(g.text(1, "g_sn") + g.text(1, "g_name") + g.text(1, "dw_name"), "20000007橙汁盒");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goods WHERE g_name IN ('雪碧', '芬达')"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_color WHERE color_name = '红色'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_dw WHERE dw_name = '盒'"), 1);
    // Stock and "qc" rows for every imported line, zero ones included, in the chosen warehouse.
    const DBO::Rows kc = DBO::OpenSelectSql(
        "SELECT g_sn, kc_sl, kc_cbj, ck_sn FROM jxc_kcsp WHERE g_sn <> '00000000' ORDER BY g_sn");
    ASSERT_EQ(kc.count(), 2);
    EXPECT_EQ(kc.text(0, "kc_sl") + "/" + kc.text(0, "kc_cbj") + "/" + kc.text(1, "kc_sl") + "/" +
                  kc.text(1, "ck_sn"),
              "5/2.5/0/100001");
    const DBO::Rows qc = DBO::OpenSelectSql(
        "SELECT g_sn, gl_sl, gl_kdrq, ghs_name FROM jxc_goodslist WHERE gl_flag = 'qc' AND g_sn <> "
        "'00000000' "
        "ORDER BY g_sn");
    ASSERT_EQ(qc.count(), 2);
    EXPECT_EQ(qc.text(1, "g_sn") + "|" + qc.text(1, "gl_sl") + "|" + qc.text(1, "gl_kdrq") + "|" +
                  qc.text(1, "ghs_name"),
              "20000007|0|2025-01-01|期初建账");
    EXPECT_DOUBLE_EQ(
        DBO::OpenSelectSql("SELECT js_sl FROM jxc_kcjs WHERE js_rq = '2030-01' AND ck_sn = '100001'")
            .num(0, "js_sl"),
        5);
}

TEST_F(ImportTest, GoodsCodesFromTheSheetAreCheckedPerLine) {
    exec(
        "INSERT INTO jxc_goods (g_sn, g_name, dw_name, gc_sn, gc_cid) VALUES ('A1', '旧货', '个', '1000', "
        "2)");
    TF_Spxxgl_Import* w = goodsWizard();
    w->cbAuto->setChecked(false);
    const QString tooLong(33, QLatin1Char('9'));
    open(*w, workbook({"商品编号", "商品名称", "单位"}, {{"A1", "新一", "个"},
                                                         {tooLong, "新二", "个"},
                                                         {"B1", "旧货", "个"},
                                                         {"B2", "同名", "个"},
                                                         {"B3", "同名", "个"},
                                                         {"", "无码", "个"}}));
    w->cbUnique->setChecked(true);
    EXPECT_EQ(stageAndImport(*w), summary(6, 2, 4, 0));
    const QStringList s = staged();
    ASSERT_EQ(s.size(), 6);
    EXPECT_EQ(s[0], "[A1]新一|3|导入失败,商品编号已经存在!");
    EXPECT_EQ(s[1].section('|', 1), "3|导入失败,商品编号超长!");
    EXPECT_EQ(s[2], "[B1]旧货|3|导入失败,商品名称已经存在!");
    EXPECT_EQ(s[3], "[B2]同名|2|导入成功");
    EXPECT_EQ(s[4], "[B3]同名|3|导入失败,商品名称已经存在!");
    EXPECT_EQ(s[5], "[------]无码|2|导入成功");
    // An unmapped minimum stays NULL; a line without a code gets the class's next automatic code.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goods WHERE g_sn = 'B2' AND g_zdkc IS NULL"), 1);
    EXPECT_EQ(value("SELECT g_sn FROM jxc_goods WHERE g_name = '无码'"), "20000001");
}

TEST_F(ImportTest, AFailureInsideTheStockWritesLeavesNothingOfThatLine) {
    TF_Spxxgl_Import* w = goodsWizard();
    open(*w, workbook({"商品名称", "单位", "期初库存"}, {{"可乐", "瓶", "2"}}));
    w->btnNextClick();
    exec("DROP TABLE jxc_kcsp");
    DBO::ForgetPreparedStatements();
    UiScript ui;
    ui.info(summary(1, 0, 1, 0));
    w->btnImportClick();
    EXPECT_TRUE(ui.finished());
    EXPECT_TRUE(staged().at(0).startsWith("[20000001]可乐|3|导入失败,"));
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goods WHERE g_name = '可乐'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist"), 0);
}

TEST_F(ImportTest, MappingRefusalsAndUnreadableWorkbooksStopBeforeStaging) {
    TF_Spxxgl_Import* w = goodsWizard();
    const QString noName = workbook({"商品编号", "单位"}, {{"1", "个"}});
    const QString noCode = workbook({"商品名称", "单位"}, {{"可乐", "个"}});
    struct Case {
        QString path;
        bool autoCodes;
        QString refusal;
    };
    for (const Case& c : {Case{noName, true, "请选择商品名称对应的字段！"},
                          Case{noCode, false, "请选择商品编号对应的字段，或选择自动编号！"}}) {
        SCOPED_TRACE(c.refusal.toStdString());
        open(*w, c.path);
        w->cbAuto->setChecked(c.autoCodes);
        exec("DELETE FROM jxc_importdata");
        UiScript ui;
        ui.info(c.refusal);
        w->btnNextClick();
        EXPECT_TRUE(ui.finished());
        EXPECT_EQ(count("SELECT count(*) FROM jxc_importdata"), 0);
    }
    // Unticking a heading clears its target, so the name is unmapped again.
    open(*w, noCode);
    w->setMappingTicked(0, false);
    EXPECT_EQ(value("SELECT i_fieldid FROM jxc_importchk ORDER BY id LIMIT 1"), "");
    EXPECT_EQ(Import::MappedHeading("g_name"), "");
    w->setMappingTicked(0, true);
    w->setMappingTarget(0, "商品名称");
    EXPECT_EQ(Import::MappedHeading("g_name"), "商品名称");

    const QString junk = m_dir.filePath("junk.xlsx");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a workbook");
    f.close();
    UiScript ui;
    ui.choose(junk).info(Import::kUnreadable);
    w->btnOpenClick();
    EXPECT_TRUE(ui.finished());
}

TEST_F(ImportTest, LinesStagedUntickedCountAsCancelled) {
    TF_Spxxgl_Import* w = goodsWizard();
    open(*w, workbook({"商品名称", "单位"}, {{"可乐", "瓶"}, {"雪碧", "瓶"}}));
    w->cbAll->setChecked(false);
    EXPECT_EQ(stageAndImport(*w), summary(2, 0, 0, 2));
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goods WHERE g_name IN ('可乐', '雪碧')"), 0);
    w->cbAll->setChecked(true);
}

TEST_F(ImportTest, SuppliersBookTheirOpeningUnlessTheCellIsEmptyOrExactlyZero) {
    TF_Ghsgl_Import* w = F_Ghsgl_Import();
    w->FormActivate();
    const QString longType = QStringLiteral("一二三四五六七八九十一二三四五六七八");
    open(*w, workbook({"供货商名称", "期初应付", "供货商类型", "所属地区", "联系人"},
                      {{"甲", "0.00", longType, longType},
                       {"乙", ""},
                       {"丙", "0"},
                       {"丁", "12.5"},
                       {"甲", "3"},
                       {"戊", "abc"}}));
    EXPECT_EQ(stageAndImport(*w), summary(6, 4, 2, 0));
    const QStringList s = staged();
    EXPECT_EQ(s[4], "甲|3|导入失败,供货商已经存在!");
    EXPECT_EQ(s[5], "戊|3|导入失败,期初应付不是有效数字!");
    const DBO::Rows yf = DBO::OpenSelectSql(
        "SELECT g.ghs_name, k.k_yfje, k.k_note, k.k_djlx FROM jxc_ysyfk k JOIN jxc_ghsxx g ON g.ghs_sn = "
        "k.k_ghskh "
        "WHERE g.ghs_name IN ('甲', '乙', '丙', '丁', '戊') ORDER BY g.ghs_name");
    ASSERT_EQ(yf.count(), 2);
    EXPECT_EQ(yf.text(0, "ghs_name") + yf.text(0, "k_yfje") + yf.text(0, "k_note") + yf.text(0, "k_djlx"),
              "丁12.5导入时应付款YF");
    EXPECT_EQ(yf.text(1, "ghs_name") + yf.text(1, "k_yfje"), "甲0");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk_dj WHERE k_note = '导入时应付款' AND k_check = 1"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ghsxx WHERE ghs_name = '戊'"), 0);
    // Type and zone are stored and listed cut to 16 characters.
    const QString cut = longType.left(16);
    EXPECT_EQ(value("SELECT gt_name || '/' || z_name || '/' || ck_sn FROM jxc_ghsxx WHERE ghs_name = '甲'"),
              cut + "/" + cut + "/-1");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ghstype WHERE gt_name = ?", {cut}), 1);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_zone WHERE z_name = ?", {cut}), 1);
}

TEST_F(ImportTest, CustomersTakeTheirTypeButNoOpeningReceivable) {
    TF_Khgl_Import* w = F_Khgl_Import();
    w->FormActivate();
    open(*w, workbook({"客户名称", "期初应收", "客户类型"},
                      {{"城东超市", "300", "批发客户"}, {"城东超市", "1"}}));
    EXPECT_EQ(stageAndImport(*w), summary(2, 1, 1, 0));
    EXPECT_EQ(staged().at(1), "城东超市|3|导入失败,客户已经存在!");
    const DBO::Rows k = DBO::OpenSelectSql("SELECT * FROM jxc_khxx WHERE kh_name = '城东超市'");
    ASSERT_EQ(k.count(), 1);
    EXPECT_DOUBLE_EQ(k.num(0, "kh_lwje"), 0);
    EXPECT_EQ(k.text(0, "ck_sn") + k.text(0, "ck_name"), "-1所有仓库");
    EXPECT_EQ(k.text(0, "kt_sn"), value("SELECT kt_sn FROM jxc_khtype WHERE kt_name = '批发客户'"));
    EXPECT_FALSE(k.text(0, "kt_sn").isEmpty());
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk WHERE k_ghskh = ?", {k.text(0, "kh_sn")}), 0);
}

TEST_F(ImportTest, CopyingRefusesANameTheOtherSideHas) {
    exec(
        "INSERT INTO jxc_khxx (kh_sn, kh_name, kh_jm, kh_lxr, kt_name, kh_forbid) VALUES "
        "('200001', '同名商行', 'TMSH', '张', '批发', 0), ('200002', '新客户', 'XKH', '李', '零售', 0)");
    exec(
        "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid) VALUES ('200001', '同名商行', 'TMSH', "
        "0)");
    TF_Ghsgl_Copy* d = F_Ghsgl_Copy();
    d->FormActivate();
    d->tkey->setText("tmsh");
    ASSERT_EQ(d->cxGrid1->rowCount(), 1);
    UiScript ui;
    ui.info("供货商已经存在！");
    d->btnOKClick();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ghsxx WHERE ghs_name = '同名商行'"), 1);
    d->tkey->setText("新");
    ASSERT_EQ(d->cxGrid1->rowCount(), 1);
    d->btnOKClick();
    EXPECT_EQ(
        value("SELECT ghs_lxr || '/' || gt_name FROM jxc_ghsxx WHERE ghs_name = '新客户' AND ghs_lwje = 0"),
        "李/零售");

    TF_Khgl_Copy* m = F_Khgl_Copy();
    m->FormActivate();
    m->tkey->setText("同名");
    ASSERT_EQ(m->cxGrid1->rowCount(), 1);
    UiScript mirror;
    mirror.info("客户已经存在！");
    m->btnOKClick();
    EXPECT_TRUE(mirror.finished());
    EXPECT_EQ(count("SELECT count(*) FROM jxc_khxx WHERE kh_name = '同名商行'"), 1);
    exec(
        "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid) VALUES ('200002', '新厂家', 'XCJ', 0)");
    m->tkey->setText("新厂家");
    ASSERT_EQ(m->cxGrid1->rowCount(), 1);
    m->btnOKClick();
    // Copies are visible from every warehouse, so an operator bound to one still finds them.
    EXPECT_EQ(value("SELECT ck_sn || '/' || ck_name FROM jxc_ghsxx WHERE ghs_name = '新客户'"),
              "-1/所有仓库");
    EXPECT_EQ(value("SELECT ck_sn || '/' || ck_name FROM jxc_khxx WHERE kh_name = '新厂家'"), "-1/所有仓库");
}

// Each wizard's link opens its own shipped template, whose headings all map to the wizard's table.
TEST_F(ImportTest, TemplateLinksOpenShippedWorkbooksThatMapCompletely) {
    struct Case {
        ImportWizard* wizard;
        QString table;
        QString file;
    };
    for (const Case& c : {Case{F_Spxxgl_Import(), "jxc_goods", "商品信息模板.xlsx"},
                          Case{F_Ghsgl_Import(), "jxc_ghsxx", "供货商模板.xlsx"},
                          Case{F_Khgl_Import(), "jxc_khxx", "客户模板.xlsx"}}) {
        SCOPED_TRACE(c.file.toStdString());
        QUrl opened;
        const Shell::Handler old = Shell::setHandler([&opened](const QUrl& u) {
            opened = u;
            return true;
        });
        c.wizard->FormActivate();
        emit c.wizard->lTemplate->linkActivated("t");
        Shell::setHandler(old);
        EXPECT_TRUE(opened.toLocalFile().endsWith("/模板文件/" + c.file));
        SheetReader reader(QStringLiteral(VELMORA_SOURCE_DIR "/resources/模板文件/") + c.file);
        ASSERT_TRUE(reader.ok()) << reader.errorText().toStdString();
        const QStringList headings = reader.headings(0);
        EXPECT_EQ(headings.size(), count("SELECT count(*) FROM jxc_import WHERE i_tablename = ?", {c.table}));
        for (const QString& h : headings)
            EXPECT_FALSE(Import::ImportFieldId(h, c.table).isEmpty()) << h.toStdString();
    }
}

}  // namespace
