/*
 * Drives the goods, supplier and customer import wizards and the two partner copy dialogs from the
 * click to the stored rows. A test writes a workbook into a temporary folder and opens it, which
 * fills jxc_importchk with the heading-to-field map. The Next step stages the rows in
 * jxc_importdata, and the import turns staged lines into master data, stock and opening rows,
 * writing a state and reason back to each line. Dialogs are answered by a UiScript, which must be
 * set up before the click that raises them. The later tests check row heights in the copy dialogs
 * and the shipped templates.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUrl>

#include "core/database/DBO.h"
#include "core/database/DbError.h"
#include "core/state/CommClock.h"
#include "kit/import/ImportEngine.h"
#include "masterdata/Ghsgl_Copy.h"
#include "masterdata/Ghsgl_Import.h"
#include "masterdata/Khgl_Copy.h"
#include "masterdata/Khgl_Import.h"
#include "masterdata/PartnerImport.h"
#include "masterdata/Spxxgl_Import.h"
#include "platform/AppPaths.h"
#include "platform/DataGrid.h"
#include "platform/SheetReader.h"
#include "platform/Shell.h"
#include "platform/Skins.h"
#include "platform/XlsxWriter.h"
#include "tests/kit/KitFixture.h"
#include "tests/masterdata/PrintQString.h"
#include "tests/support/CraftedWorkbook.h"
#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

namespace {

using Sheet = std::vector<QStringList>;

class ImportTest : public KitFixture {
protected:
    void SetUp() override {
        KitFixture::SetUp();
        // Fixes the month, so the stock summary can be looked up under '2030-01'.
        Comm::Clock::set(QDateTime(QDate(2030, 1, 10), QTime(9, 0)));
    }
    // A workbook whose first row is `headings`; every cell is written as text.
    QString workbook(const QStringList& headings, const Sheet& rows) {
        // The counter gives each workbook its own name, so a test can hold several at once without
        // overwriting one.
        const QString path = m_dir.filePath(QStringLiteral("w%1.xlsx").arg(++m_files));
        XlsxWriter::Table t;
        for (const QString& h : headings) t.columns.push_back({h, {}, 12, {}});
        t.rowCount = static_cast<int>(rows.size());
        // Rows may be shorter than the headings; the missing cells are written as empty text.
        // Capturing rows by reference is enough because Write runs before this function returns.
        t.cell = [&rows](int r, int c) -> QVariant {
            const QStringList& row = rows[static_cast<size_t>(r)];
            return c < row.size() ? row[c] : QString();
        };
        QString error;
        // EXPECT and not ASSERT, because ASSERT needs a function returning void. The path is
        // returned even when writing failed.
        EXPECT_TRUE(XlsxWriter::Write(path, t, &error)) << error.toStdString();
        return path;
    }
    // Opens the workbook in the mapping step of `w`.
    static void open(ImportWizard& w, const QString& path) {
        UiScript ui;
        // The answer is queued before the click, since the file dialog opens inside btnOpenClick.
        // finished() then confirms that the dialog really came up.
        ui.choose(path);
        w.btnOpenClick();
        EXPECT_TRUE(ui.finished());
    }
    // Stages, then imports; returns the summary shown.
    static QString stageAndImport(ImportWizard& w) {
        // Staging runs before the script exists, so this helper suits workbooks that stage without
        // a message.
        w.btnNextClick();
        UiScript ui;
        // Takes whatever message appears; its text is handed back for the caller to compare with
        // summary().
        ui.info();
        w.btnImportClick();
        EXPECT_TRUE(ui.finished());
        return ui.lastText();
    }
    // State and text of every staged line, "text|state|status".
    static QStringList staged() {
        // The state in id_image is 1 for a line staged but not yet run, 2 for imported and 3 for
        // failed. The status holds the reason and is empty until the line has run.
        const DBO::Rows r = DBO::OpenSelectSql("SELECT * FROM jxc_importdata ORDER BY id");
        QStringList out;
        for (int i = 0; i < r.count(); ++i)
            out << r.text(i, "id_exceldata") + "|" + r.text(i, "id_image") + "|" + r.text(i, "id_status");
        return out;
    }
    // The goods wizard with the default class taken, at its mapping step.
    static TF_Spxxgl_Import* goodsWizard() {
        // Goods need a target class before the mapping, so two steps are clicked through here; the
        // supplier and customer wizards go straight from FormActivate to open().
        TF_Spxxgl_Import* w = F_Spxxgl_Import();
        w->FormActivate();
        w->btnStartClick();
        EXPECT_EQ(w->leibie->text(), "默认类别");
        w->btnClassNextClick();
        return w;
    }
    // The total covers the lines taken up by that run, so it equals imported plus failed plus
    // cancelled.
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
    // An existing code 20000005 in the class makes 20000006 the next automatic one.
    exec(
        "INSERT INTO jxc_goods (g_sn, g_name, dw_name, gc_sn, gc_cid) VALUES ('20000005', '旧货', '个', "
        "'1000', 2)");
    TF_Spxxgl_Import* w = goodsWizard();
    // One row per case: complete, no name, a quantity that is no number, no unit, and a short row
    // whose remaining cells are empty. The heading 备用列 matches no field.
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
    // A heading without a matching field keeps its row in the map, with an empty target and
    // unticked, so the count stays at seven.
    EXPECT_EQ(map.text(5, "i_excelfield") + "|" + map.text(5, "i_fieldid") + "|" + map.text(5, "i_sele"),
              "备用列||0");

    w->btnNextClick();
    // Four of the five rows, as the nameless one is left out.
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
    // The minimum stock column is mapped but its cell is empty, which stores 0; an unmapped column
    // would leave NULL.
    EXPECT_EQ(g.text(0, "g_sn") + g.text(0, "g_name") + g.text(0, "color_name") + g.text(0, "g_zdkc"),
              "20000006可乐红色0");
    // Staged as 20000009 but stored as 20000007: the staged code is a forecast, and the two failed
    // lines between gave theirs up.
    EXPECT_EQ(g.text(1, "g_sn") + g.text(1, "g_name") + g.text(1, "dw_name"), "20000007橙汁盒");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goods WHERE g_name IN ('雪碧', '芬达')"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_color WHERE color_name = '红色'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_dw WHERE dw_name = '盒'"), 1);
    // Stock and "qc" rows for every imported line, zero ones included, in the chosen warehouse.
    const DBO::Rows kc = DBO::OpenSelectSql(
        "SELECT g_sn, kc_sl, kc_cbj, ck_sn FROM jxc_kcsp WHERE g_sn <> '00000000' ORDER BY g_sn");
    ASSERT_EQ(kc.count(), 2);
    // The first goods has quantity 5 at cost 2.5, taken from its purchase price. The second had no
    // quantity and still gets a row with 0.
    EXPECT_EQ(kc.text(0, "kc_sl") + "/" + kc.text(0, "kc_cbj") + "/" + kc.text(1, "kc_sl") + "/" +
                  kc.text(1, "ck_sn"),
              "5/2.5/0/100001");
    const DBO::Rows qc = DBO::OpenSelectSql(
        "SELECT g_sn, gl_sl, gl_kdrq, ghs_name FROM jxc_goodslist WHERE gl_flag = 'qc' AND g_sn <> "
        "'00000000' "
        "ORDER BY g_sn");
    ASSERT_EQ(qc.count(), 2);
    // The opening row carries 2025-01-01, not the day of the fixed clock.
    EXPECT_EQ(qc.text(1, "g_sn") + "|" + qc.text(1, "gl_sl") + "|" + qc.text(1, "gl_kdrq") + "|" +
                  qc.text(1, "ghs_name"),
              "20000007|0|2025-01-01|期初建账");
    // The month's total is 5 + 0 over the two imported lines.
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
    // With automatic numbering off, the codes in the sheet are the ones used and checked.
    Person(w).tick(w->cbAuto, false);
    // One character over the limit of 32.
    const QString tooLong(33, QLatin1Char('9'));
    open(*w, workbook({"商品编号", "商品名称", "单位"}, {{"A1", "新一", "个"},
                                                         {tooLong, "新二", "个"},
                                                         {"B1", "旧货", "个"},
                                                         {"B2", "同名", "个"},
                                                         {"B3", "同名", "个"},
                                                         {"", "无码", "个"}}));
    w->cbUnique->setChecked(true);  // on a page the wizard has not turned to yet
    EXPECT_EQ(stageAndImport(*w), summary(6, 2, 4, 0));
    const QStringList s = staged();
    ASSERT_EQ(s.size(), 6);
    EXPECT_EQ(s[0], "[A1]新一|3|导入失败,商品编号已经存在!");
    // The first part is skipped because it repeats the 33-character code.
    EXPECT_EQ(s[1].section('|', 1), "3|导入失败,商品编号超过32个字符!");
    EXPECT_EQ(s[2], "[B1]旧货|3|导入失败,商品名称已经存在!");
    EXPECT_EQ(s[3], "[B2]同名|2|导入成功");
    // B2 was stored moments before by the same run, so names are compared with earlier lines of
    // the sheet as well as with goods that were there already.
    EXPECT_EQ(s[4], "[B3]同名|3|导入失败,商品名称已经存在!");
    // Dashes stand in for the code that is still unknown at staging.
    EXPECT_EQ(s[5], "[------]无码|2|导入成功");
    // An unmapped minimum stays NULL; a line without a code gets the class's next automatic code.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goods WHERE g_sn = 'B2' AND g_zdkc IS NULL"), 1);
    // A1 and B2 belong to the same class but do not move its automatic sequence, which starts at
    // 20000001.
    EXPECT_EQ(value("SELECT g_sn FROM jxc_goods WHERE g_name = '无码'"), "20000001");
}

TEST_F(ImportTest, AFailureInsideTheStockWritesLeavesNothingOfThatLine) {
    TF_Spxxgl_Import* w = goodsWizard();
    open(*w, workbook({"商品名称", "单位", "期初库存"}, {{"可乐", "瓶", "2"}}));
    w->btnNextClick();
    // Dropped after staging, so the line passes its checks and fails in the middle of its writes.
    exec("DROP TABLE jxc_kcsp");
    // Statements prepared while the table still existed are discarded before the import runs.
    DBO::ForgetPreparedStatements();
    UiScript ui;
    ui.info(summary(1, 0, 1, 0));
    w->btnImportClick();
    EXPECT_TRUE(ui.finished());
    // Just the beginning is compared; the reason that follows is not fixed by this test.
    EXPECT_TRUE(staged().at(0).startsWith("[20000001]可乐|3|导入失败,"));
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goods WHERE g_name = '可乐'"), 0);
    // Neither the goods nor its opening row may survive, which holds only if all writes of a line
    // are undone together.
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
    // Each case breaks one rule. Automatic codes are on where the name is missing; where the code
    // is missing they are off and the name is mapped.
    for (const Case& c : {Case{noName, true, "请选择商品名称对应的字段！"},
                          Case{noCode, false, "请选择商品编号对应的字段，或选择自动编号！"}}) {
        SCOPED_TRACE(c.refusal.toStdString());
        open(*w, c.path);
        Person(w).tick(w->cbAuto, c.autoCodes);
        // Emptied first, so the count of 0 below shows that this click staged nothing.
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
    // The target is given by the field's caption, while MappedHeading is asked by field id and
    // answers with the workbook's heading. Here caption and heading happen to be the same text.
    w->setMappingTarget(0, "商品名称");
    EXPECT_EQ(Import::MappedHeading("g_name"), "商品名称");

    const QString junk = m_dir.filePath("junk.xlsx");
    QFile f(junk);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a workbook");
    f.close();
    UiScript ui;
    // Two dialogs in this order: the file choice, then the refusal raised by the same click.
    ui.choose(junk).info(Import::kUnreadable);
    w->btnOpenClick();
    EXPECT_TRUE(ui.finished());
}

TEST_F(ImportTest, LinesStagedUntickedCountAsCancelled) {
    TF_Spxxgl_Import* w = goodsWizard();
    open(*w, workbook({"商品名称", "单位"}, {{"可乐", "瓶"}, {"雪碧", "瓶"}}));
    w->cbAll->setChecked(false);  // on a page the wizard has not turned to yet
    // Both lines are staged unticked, so they count in the total and as cancelled, but neither as
    // imported nor as failed.
    EXPECT_EQ(stageAndImport(*w), summary(2, 0, 0, 2));
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goods WHERE g_name IN ('可乐', '雪碧')"), 0);
    // The wizard comes from F_Spxxgl_Import() and is not owned by the test, so the box goes back
    // to the ticked state that the other tests count on.
    w->cbAll->setChecked(true);
}

TEST_F(ImportTest, NumbersNoColumnCanHoldRefuseTheirLineAndNothingOfItIsStored) {
    TF_Spxxgl_Import* w = goodsWizard();
    // One line per bad value and number column kind: price, quantity, whole number.
    const QStringList bad = {"nan", "inf", "-inf", "1e300", "1e20", "1e15"};
    const QStringList columns = {"预设进价", "期初库存", "最低库存"};
    Sheet rows;
    QStringList expected;
    for (int c = 0; c < columns.size(); ++c)
        for (const QString& v : bad) {
            // The name joins column and value, so no two of these lines share one. The three
            // numbers start out valid and a single one is replaced: for c = 1 the bad value lands
            // in row[3], the opening stock.
            QStringList row = {columns[c] + v, "个", "1", "1", "1"};
            row[2 + c] = v;
            rows.push_back(row);
            expected << "导入失败," + columns[c] + "不是有效数字!";
        }
    // One more than the largest 32-bit signed integer, which the valid line below uses as its
    // minimum stock.
    rows.push_back({"整数越界", "个", "1", "1", "2147483648"});
    expected << "导入失败,最低库存不是有效数字!";
    rows.push_back({"负期初", "个", "1", "-5", "1"});
    expected << "导入失败,期初库存不能为负数!";
    // The valid line sits at the upper end, so the limits are shown to refuse no more than they
    // must.
    rows.push_back({"正常", "个", "999999999999.99", "2", "2147483647"});
    expected << "导入成功";
    open(*w, workbook({"商品名称", "单位", "预设进价", "期初库存", "最低库存"}, rows));
    // Three columns times six values plus three single lines make 21, of which one is imported.
    const int n = static_cast<int>(rows.size());
    EXPECT_EQ(stageAndImport(*w), summary(n, 1, n - 1, 0));
    QStringList statuses;
    // Section 2 is the status alone, leaving out code, name and state.
    for (const QString& line : staged()) statuses << line.section('|', 2);
    EXPECT_EQ(statuses, expected);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goods WHERE g_sn <> '00000000'"), 1);
    EXPECT_EQ(value("SELECT g_zdkc FROM jxc_goods WHERE g_name = '正常'"), "2147483647");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_kcsp WHERE g_sn <> '00000000'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goodslist WHERE g_sn <> '00000000'"), 1);
    // 999999999999.99 * 2, exact to the last cent.
    EXPECT_EQ(value("SELECT js_zje FROM jxc_kcjs WHERE js_sl <> 0"), "1999999999999.98");

    // The supplier's opening payable is an amount column too.
    TF_Ghsgl_Import* g = F_Ghsgl_Import();
    g->FormActivate();
    open(*g, workbook({"供货商名称", "期初应付"},
                      {{"甲", "nan"}, {"乙", "inf"}, {"丙", "1e300"}, {"丁", "1e20"}}));
    EXPECT_EQ(stageAndImport(*g), summary(4, 0, 4, 0));
    for (const QString& line : staged()) EXPECT_EQ(line.section('|', 2), "导入失败,期初应付不是有效数字!");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ghsxx WHERE ghs_name IN ('甲', '乙', '丙', '丁')"), 0);
    // No supplier was stored, and no payable may be left behind without one.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk"), 0);
}

TEST_F(ImportTest, FormulasWithoutValuesErrorCellsAndOverlongTextsFailTheirLineByName) {
    using CraftedWorkbook::Row;
    using CraftedWorkbook::TextCell;
    // One character over each limit: 128 for the name, 200 for the remark.
    const QByteArray longName(129, 'N'), longRemark(201, 'R');
    // The sheet is built as raw XML because workbook() writes text cells only. Rows 2 and 4 hold
    // formulas without a stored value, and row 3 holds an error cell. An unreadable name is not an
    // empty one: rows 3 and 4 are staged and fail instead of being passed over.
    const QByteArray xml = CraftedWorkbook::Sheet(
        Row("1", TextCell("A1", "商品名称") + TextCell("B1", "单位") + TextCell("C1", "预设进价") +
                     TextCell("D1", "备注")) +
        Row("2", TextCell("A2", "公式价") + TextCell("B2", "个") + "<c r=\"C2\"><f>B9*2</f></c>") +
        Row("3", "<c r=\"A3\" t=\"e\"><v>#N/A</v></c>" + TextCell("B3", "个")) +
        Row("4", "<c r=\"A4\"><f>B9</f></c>" + TextCell("B4", "个")) +
        Row("5", TextCell("A5", longName) + TextCell("B5", "个")) +
        Row("6", TextCell("A6", "长备注") + TextCell("B6", "个") + TextCell("D6", longRemark)) +
        // Far down the sheet, with nothing between: no empty rows are made up on the way.
        Row("1000000",
            TextCell("A1000000", "远行") + TextCell("B1000000", "个") + "<c r=\"C1000000\"><v>2.5</v></c>"));
    TF_Spxxgl_Import* w = goodsWizard();
    open(*w, CraftedWorkbook::Write(m_dir.filePath("crafted.xlsx"), xml));
    // Rows 2 to 6 fail and row 1000000 is imported; the gap between them adds nothing to the
    // total.
    EXPECT_EQ(stageAndImport(*w), summary(6, 1, 5, 0));
    QStringList statuses;
    for (const QString& line : staged()) statuses << line.section('|', 2);
    // The reason names the column by its caption, and quotes the error value where the cell holds
    // one.
    EXPECT_EQ(statuses,
              QStringList({"导入失败,预设进价是没有计算结果的公式!", "导入失败,商品名称是错误值#N/A!",
                           "导入失败,商品名称是没有计算结果的公式!", "导入失败,商品名称超过128个字符!",
                           "导入失败,备注超过200个字符!", "导入成功"}));
    EXPECT_EQ(value("SELECT g_name || '/' || g_jj FROM jxc_goods WHERE g_sn <> '00000000'"), "远行/2.5");
}

TEST_F(ImportTest, ADamagedWorkbookIsRefusedBeforeAnyLineIsStaged) {
    using CraftedWorkbook::Row;
    using CraftedWorkbook::TextCell;
    TF_Spxxgl_Import* w = goodsWizard();
    open(*w, workbook({"商品名称", "单位"}, {{"可乐", "瓶"}}));
    w->btnNextClick();
    // A line from a sound workbook is left staged on purpose, so that the end of the test can show
    // it untouched.
    ASSERT_EQ(count("SELECT count(*) FROM jxc_importdata"), 1);
    // The headings read well; the damage lies further down.
    const QString path = CraftedWorkbook::Write(
        m_dir.filePath("bad.xlsx"),
        CraftedWorkbook::Sheet(Row("1", TextCell("A1", "商品名称") + TextCell("B1", "单位")) +
                               Row("2", TextCell("A2", "雪碧") + TextCell("ZZZZZZZ2", "瓶"))));
    // Opening succeeds, since the damage in row 2 does not show until the rows are read.
    open(*w, path);
    UiScript ui;
    ui.info("文件“bad.xlsx”已损坏（列号超出XFD），不能导入！");
    // Reading the rows meets column ZZZZZZZ, beyond XFD, the last column a sheet can have. The
    // refusal names the file and the cause.
    w->btnNextClick();
    EXPECT_TRUE(ui.finished());
    // The earlier line is still there in state 1, so the old staging is not cleared before the new
    // workbook has proved readable.
    EXPECT_EQ(staged(), QStringList({"[20000001]可乐|1|"}));
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goods WHERE g_sn <> '00000000'"), 0);
}

TEST_F(ImportTest, ImportTakesEachStagedLineOnce) {
    TF_Spxxgl_Import* w = goodsWizard();
    // The first line succeeds and the second fails for lack of a unit, leaving one of each for the
    // second attempt.
    open(*w, workbook({"商品名称", "单位", "期初库存"}, {{"可乐", "瓶", "5"}, {"雪碧", "", "3"}}));
    EXPECT_EQ(stageAndImport(*w), summary(2, 1, 1, 0));
    EXPECT_FALSE(w->btnImport->isEnabled());
    // Ticking and unticking all lines must not bring the button back after a run.
    w->cbAll->click();
    w->cbAll->click();
    EXPECT_FALSE(w->btnImport->isEnabled());
    // Even pressed again, the imported line is passed over; only the failed one is tried again.
    UiScript ui;
    // The total is 1, not 2: the imported line is not counted again.
    ui.info(summary(1, 0, 1, 0));
    w->btnImportClick();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(count("SELECT count(*) FROM jxc_goods WHERE g_name = '可乐'"), 1);
    // Still 5; importing the line twice would make it 10, here and in the monthly total.
    EXPECT_EQ(value("SELECT sum(kc_sl) FROM jxc_kcsp"), "5");
    EXPECT_EQ(value("SELECT js_sl FROM jxc_kcjs WHERE js_sl <> 0"), "5");
    // Staged again, the lines may go through 导入 again.
    w->btnNextClick();
    EXPECT_TRUE(w->btnImport->isEnabled());
}

TEST_F(ImportTest, RepeatedBarcodesGetTheEditorsQuestionOnceBeforeTheFirstWrite) {
    exec(
        "INSERT INTO jxc_goods (g_sn, g_name, dw_name, gc_sn, gc_cid, g_sptm) VALUES ('20000005', '旧货', "
        "'个', "
        "'1000', 2, '690001')");
    // 690001 collides with a stored goods, 690002 occurs twice within the sheet, 690003 is free,
    // and an empty barcode is no repeat.
    const Sheet rows = {{"可乐", "瓶", "690001"},
                        {"雪碧", "瓶", "690002"},
                        {"芬达", "瓶", "690002"},
                        {"橙汁", "瓶", "690003"},
                        {"矿泉水", "瓶", ""}};
    // Each repeated barcode is listed once, although two lines carry 690002.
    const QString question = "商品条码：690001，690002\n\n商品条码已经存在，确认输入吗？";
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        // The second round must start from the same goods as the first, or the imported barcodes
        // would count as already stored.
        exec("DELETE FROM jxc_goods WHERE g_name <> '旧货' AND g_sn <> '00000000'");
        // The codes come again: their stock and opening rows go with the goods.
        exec("DELETE FROM jxc_kcsp WHERE g_sn NOT IN (SELECT g_sn FROM jxc_goods)");
        exec("DELETE FROM jxc_goodslist WHERE g_sn NOT IN (SELECT g_sn FROM jxc_goods)");
        TF_Spxxgl_Import* w = goodsWizard();
        open(*w, workbook({"商品名称", "单位", "商品条码"}, rows));
        w->btnNextClick();
        UiScript ui;
        // Answering no does not stop the import; it refuses the repeats. 可乐 fails against the
        // stored goods and 芬达 against 雪碧, the first line with 690002, so three of five go in.
        ui.ask(yes, question).info(yes ? summary(5, 5, 0, 0) : summary(5, 3, 2, 0));
        w->btnImportClick();
        EXPECT_TRUE(ui.finished());
        if (!yes) {
            QStringList statuses;
            for (const QString& line : staged()) statuses << line.section('|', 2);
            EXPECT_EQ(statuses, QStringList({"导入失败,商品条码已经存在!", "导入成功",
                                             "导入失败,商品条码已经存在!", "导入成功", "导入成功"}));
        }
        EXPECT_EQ(count("SELECT count(*) FROM jxc_goods WHERE g_sptm = '690002'"), yes ? 2 : 1);
    }
}

TEST_F(ImportTest, AnotherProgramWritesWhileALongImportRuns) {
    TF_Ghsgl_Import* w = F_Ghsgl_Import();
    w->FormActivate();
    Sheet rows;
    // Long enough for the other connection to cut in at three points of the run.
    for (int i = 0; i < 300; ++i) rows.push_back({QStringLiteral("供货商%1").arg(i), "10"});
    open(*w, workbook({"供货商名称", "期初应付"}, rows));
    w->btnNextClick();

    // The other program gives up after a short wait, so a held lock fails the test instead of hanging.
    QSqlDatabase other = QSqlDatabase::cloneDatabase(DBO::kMain, QStringLiteral("t_other"));
    // SQLite takes its waiting time as a connection option, in milliseconds; PostgreSQL gets its
    // limit by a statement in post().
    if (!DBO::Dialect::isPostgres()) other.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=2000"));
    ASSERT_TRUE(other.open()) << other.lastError().text().toStdString();
    int posted = 0;
    // Writes one complete transaction from the second connection. A failed ASSERT leaves just this
    // lambda, so posted stays behind and the count after the run shows it too.
    auto post = [&] {
        QSqlQuery q(other);
        if (DBO::Dialect::isPostgres()) q.exec(QStringLiteral("SET lock_timeout = '2s'"));
        for (const QString& sql : DBO::Dialect::BeginWrite())
            ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        ASSERT_TRUE(
            q.exec(QStringLiteral("INSERT INTO jxc_log (log_time, a_name, log_note) VALUES ('2030-01-10 "
                                  "09:00:00', 'till', '收款')")))
            << q.lastError().text().toStdString();
        ASSERT_TRUE(q.exec(QStringLiteral("COMMIT"))) << q.lastError().text().toStdString();
        ++posted;
    };
    UiScript ui;
    ui.info(summary(300, 300, 0, 0));
    // Run is called directly, not through the button, to hook into its progress callback. The
    // other program can write from there only if the import holds no write lock between lines.
    const Import::Summary s =
        Import::Run(w->workbook(), "jxc_ghsxx", "ghs_name", Partners::ImportSupplierLine, {}, [&](int done) {
            // True at 50, 150 and 250 lines done, hence the three posts expected below.
            if (done % 100 == 50) post();
        });
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(s.imported, 300);
    EXPECT_EQ(posted, 3);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_log WHERE a_name = 'till'"), 3);
    other.close();
    // Qt wants no handle left on a connection when it is removed, so the variable is emptied
    // first.
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("t_other"));
}

TEST_F(ImportTest, SuppliersBookTheirOpeningUnlessTheCellIsEmptyOrExactlyZero) {
    TF_Ghsgl_Import* w = F_Ghsgl_Import();
    w->FormActivate();
    const QString longType = QStringLiteral("一二三四五六七八九十一二三四五六七八");
    // Eighteen characters, two over the limit of 16 for both the type and the region.
    open(*w, workbook({"供货商名称", "期初应付", "供货商类型", "所属地区", "联系人"},
                      {{"甲", "0.00", "批发", "东区"},
                       {"乙", ""},
                       {"丙", "0"},
                       {"丁", "12.5"},
                       {"甲", "3"},
                       {"戊", "abc"},
                       {"己", "", longType},
                       {"庚", "", "", longType}}));
    // 甲, 乙, 丙 and 丁 are imported; the second 甲 and the last three lines fail.
    EXPECT_EQ(stageAndImport(*w), summary(8, 4, 4, 0));
    const QStringList s = staged();
    EXPECT_EQ(s[4], "甲|3|导入失败,供货商已经存在!");
    EXPECT_EQ(s[5], "戊|3|导入失败,期初应付不是有效数字!");
    // A text longer than its column is refused, never cut.
    EXPECT_EQ(s[6], "己|3|导入失败,供货商类型超过16个字符!");
    EXPECT_EQ(s[7], "庚|3|导入失败,所属地区超过16个字符!");
    const DBO::Rows yf = DBO::OpenSelectSql(
        "SELECT g.ghs_name, k.k_yfje, k.k_note, k.k_djlx FROM jxc_ysyfk k JOIN jxc_ghsxx g ON g.ghs_sn = "
        "k.k_ghskh "
        "WHERE g.ghs_name IN ('甲', '乙', '丙', '丁', '戊') ORDER BY g.ghs_name");
    // 甲 and 丁 have a payable. 丙 with "0" and 乙 with an empty cell have none, so the cell's text
    // decides and not its value: "0.00" is booked.
    ASSERT_EQ(yf.count(), 2);
    EXPECT_EQ(yf.text(0, "ghs_name") + yf.text(0, "k_yfje") + yf.text(0, "k_note") + yf.text(0, "k_djlx"),
              "丁12.5导入时应付款YF");
    EXPECT_EQ(yf.text(1, "ghs_name") + yf.text(1, "k_yfje"), "甲0");
    // Each booked opening also has its document in jxc_ysyfk_dj, already marked as checked.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk_dj WHERE k_note = '导入时应付款' AND k_check = 1"), 2);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ghsxx WHERE ghs_name IN ('戊', '己', '庚')"), 0);
    EXPECT_EQ(value("SELECT gt_name || '/' || z_name || '/' || ck_sn FROM jxc_ghsxx WHERE ghs_name = '甲'"),
              "批发/东区/-1");
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ghstype WHERE gt_name = '批发'"), 1);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_zone WHERE z_name = '东区'"), 1);
    // A refused line must not leave its type or region behind, neither whole nor cut short, which
    // is why the search goes by the first characters.
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ghstype WHERE gt_name LIKE '一二三%'"), 0);
    EXPECT_EQ(count("SELECT count(*) FROM jxc_zone WHERE z_name LIKE '一二三%'"), 0);
}

TEST_F(ImportTest, CustomersTakeTheirTypeButNoOpeningReceivable) {
    TF_Khgl_Import* w = F_Khgl_Import();
    w->FormActivate();
    open(*w, workbook({"客户名称", "期初应收", "客户类型"},
                      {{"城东超市", "300", "批发客户"}, {"城东超市", "1"}}));
    // The second line repeats the name stored by the first, so one is imported and one fails.
    EXPECT_EQ(stageAndImport(*w), summary(2, 1, 1, 0));
    EXPECT_EQ(staged().at(1), "城东超市|3|导入失败,客户已经存在!");
    const DBO::Rows k = DBO::OpenSelectSql("SELECT * FROM jxc_khxx WHERE kh_name = '城东超市'");
    ASSERT_EQ(k.count(), 1);
    // The sheet says 300, yet the balance stays 0, and no receivable row is looked for in vain at
    // the end of the test.
    EXPECT_DOUBLE_EQ(k.num(0, "kh_lwje"), 0);
    EXPECT_EQ(k.text(0, "ck_sn") + k.text(0, "ck_name"), "-1所有仓库");
    EXPECT_EQ(k.text(0, "kt_sn"), value("SELECT kt_sn FROM jxc_khtype WHERE kt_name = '批发客户'"));
    // Two empty texts would pass the comparison above, so the type's code must also be present.
    EXPECT_FALSE(k.text(0, "kt_sn").isEmpty());
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ysyfk WHERE k_ghskh = ?", {k.text(0, "kh_sn")}), 0);
}

TEST_F(ImportTest, CopyingRefusesANameTheOtherSideHas) {
    // One customer shares its name with a supplier and the other is new, giving the refused and
    // the accepted copy.
    exec(
        "INSERT INTO jxc_khxx (kh_sn, kh_name, kh_jm, kh_lxr, kt_name, kh_forbid) VALUES "
        "('200001', '同名商行', 'TMSH', '张', '批发', 0), ('200002', '新客户', 'XKH', '李', '零售', 0)");
    exec(
        "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid) VALUES ('200001', '同名商行', 'TMSH', "
        "0)");
    TF_Ghsgl_Copy* d = F_Ghsgl_Copy();
    d->FormActivate();
    // The search finds the short code TMSH although it is typed in lower case.
    Person(d).fill(d->tkey, "tmsh");
    // With a single row left in the list there is no doubt which partner the OK click copies.
    ASSERT_EQ(d->cxGrid1->rowCount(), 1);
    UiScript ui;
    ui.info("供货商已经存在！");
    d->btnOKClick();
    EXPECT_TRUE(ui.finished());
    EXPECT_EQ(count("SELECT count(*) FROM jxc_ghsxx WHERE ghs_name = '同名商行'"), 1);
    Person(d).fill(d->tkey, "新");
    ASSERT_EQ(d->cxGrid1->rowCount(), 1);
    // The contact and the type come along with the name, while the balance of the new supplier
    // starts at 0.
    d->btnOKClick();
    EXPECT_EQ(
        value("SELECT ghs_lxr || '/' || gt_name FROM jxc_ghsxx WHERE ghs_name = '新客户' AND ghs_lwje = 0"),
        "李/零售");

    // The same rule in the other direction: suppliers are listed here and copied to the customers.
    TF_Khgl_Copy* m = F_Khgl_Copy();
    m->FormActivate();
    Person(m).fill(m->tkey, "同名");
    ASSERT_EQ(m->cxGrid1->rowCount(), 1);
    UiScript mirror;
    mirror.info("客户已经存在！");
    m->btnOKClick();
    EXPECT_TRUE(mirror.finished());
    EXPECT_EQ(count("SELECT count(*) FROM jxc_khxx WHERE kh_name = '同名商行'"), 1);
    exec(
        "INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid) VALUES ('200002', '新厂家', 'XCJ', 0)");
    Person(m).fill(m->tkey, "新厂家");
    ASSERT_EQ(m->cxGrid1->rowCount(), 1);
    m->btnOKClick();
    // Copies are visible from every warehouse, so an operator bound to one still finds them.
    EXPECT_EQ(value("SELECT ck_sn || '/' || ck_name FROM jxc_ghsxx WHERE ghs_name = '新客户'"),
              "-1/所有仓库");
    EXPECT_EQ(value("SELECT ck_sn || '/' || ck_name FROM jxc_khxx WHERE kh_name = '新厂家'"), "-1/所有仓库");
}

// Under the shop's skin the copy dialogs' rows stand as tall as every other list's, not a style's
// default taller rows.
TEST_F(ImportTest, CopyListsShowTheirRowsAsTallAsOtherLists) {
    // Each dialog needs at least one partner to list, as the height is read from its first row.
    exec("INSERT INTO jxc_khxx (kh_sn, kh_name, kh_jm, kh_forbid) VALUES ('200001', '城东超市', 'CDCS', 0)");
    exec("INSERT INTO jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid) VALUES ('200001', '华联', 'HL', 0)");
    Skins::Apply(Skins::kDefaultSkin);
    const DataGrid other;
    // A plain DataGrid made under the same skin supplies the height to compare with, so no pixel
    // value is written into the test.
    const int rowHeight = other.view()->verticalHeader()->defaultSectionSize();
    // The two functions return different types; the casts give the list one common element type.
    for (PartnerCopy* d :
         {static_cast<PartnerCopy*>(F_Ghsgl_Copy()), static_cast<PartnerCopy*>(F_Khgl_Copy())}) {
        SCOPED_TRACE(d->objectName().toStdString());
        d->FormActivate();
        Person p(d);
        auto* grid = d->findChild<QTableView*>();
        ASSERT_TRUE(grid && grid->model()->rowCount() > 0);
        EXPECT_EQ(grid->rowHeight(0), rowHeight);
    }
    // The skin outlasts this test unless it is taken off again.
    Skins::Reset();
}

// Each wizard's link opens its own shipped template, whose headings all map to the wizard's table;
// before the template is installed the link says it is missing and opens nothing.
TEST_F(ImportTest, TemplateLinksOpenShippedWorkbooksThatMapCompletely) {
    {
        bool opened = false;
        // The lambda sets the flag and returns true in one expression. It stands in for the real
        // opener, so nothing is launched.
        const Shell::Handler old = Shell::setHandler([&opened](const QUrl&) { return opened = true; });
        UiScript ui;
        ui.info("文件“" + QDir::toNativeSeparators(home() + "/模板文件/客户模板.xlsx") +
                "”不存在，无法打开！");
        F_Khgl_Import()->FormActivate();
        emit F_Khgl_Import()->lTemplate->linkActivated("t");
        // Restored before the block ends, because the handler refers to the local variable opened.
        Shell::setHandler(old);
        EXPECT_TRUE(ui.finished());
        EXPECT_FALSE(opened);
    }
    // The goods, supplier and customer templates, the counted quantities' and the members'.
    EXPECT_EQ(AppPaths::installShipped(":/模板文件", "模板文件"), 5);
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
        // Keeps the URL, so the test can tell which file the link asked for.
        const Shell::Handler old = Shell::setHandler([&opened](const QUrl& u) {
            opened = u;
            return true;
        });
        c.wizard->FormActivate();
        emit c.wizard->lTemplate->linkActivated("t");
        Shell::setHandler(old);
        EXPECT_TRUE(opened.toLocalFile().endsWith("/模板文件/" + c.file));
        // Read from the source tree, so it is the template as shipped that is checked.
        SheetReader reader(QStringLiteral(VELMORA_SOURCE_DIR "/resources/模板文件/") + c.file);
        ASSERT_TRUE(reader.ok()) << reader.errorText().toStdString();
        const QStringList headings = reader.headings(0);
        // Together with the loop below this catches both a field missing from the template and a
        // heading that no field of the table knows.
        EXPECT_EQ(headings.size(), count("SELECT count(*) FROM jxc_import WHERE i_tablename = ?", {c.table}));
        for (const QString& h : headings)
            EXPECT_FALSE(Import::ImportFieldId(h, c.table).isEmpty()) << h.toStdString();
    }
}

}  // namespace
