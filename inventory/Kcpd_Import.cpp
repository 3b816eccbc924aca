/*
 * Imports counted quantities from an Excel workbook into the lines of a stock count, in two pages.
 * readWorkbook checks each row and stores it, good or bad, as a marked scratch row in
 * jxc_tempspxf; btnNextClick shows those rows with their verdicts; btnImportClick copies the good
 * ones to jxc_kcpdsp and clears the scratch rows. The count window m_window supplies the warehouse
 * and the document number. total and failed carry the result of the reading to the import, and
 * going back to the first page resets them.
 */
#include "inventory/Kcpd_Import.h"

#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QUrl>

#include "core/database/CommNumbers.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/state/CommRoutines.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "inventory/Kcpd.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/import/ImportEngine.h"
#include "platform/AppPaths.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyedCombo.h"
#include "platform/Prompt.h"
#include "platform/Shell.h"

namespace {

const QString kTemplate = QStringLiteral("库存盘点模板.xlsx");
// The scratch rows of this dialog's reading: the operator's rows with this mark, apart from the
// goods pickers' rows, for the clear, the duplicate test, the preview and the import alike.
const QString kScope = QStringLiteral("t.a_name = ? AND t.t_zp = 'pdimport'");

QLabel* text(QWidget* parent, const QString& caption, const char* colour = nullptr) {
    auto* l = new QLabel(caption, parent);
    if (colour) l->setStyleSheet(QStringLiteral("color: %1").arg(QLatin1String(colour)));
    return l;
}

}  // namespace

TF_Kcpd_Import::TF_Kcpd_Import(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Kcpd_Import"));
    setWindowTitle(QStringLiteral("盘点数据导入"));
    resize(760, 480);
    FormBuilder ui(this);
    pages = new QStackedWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    ui.add(pages, 1);

    auto* first = new QWidget(pages);
    first->setObjectName(QStringLiteral("Panel1"));
    FormBuilder one(first);
    FormBuilder steps = one.group("gbStep1", QStringLiteral("第一步：准备导入数据"), 1);
    steps.add(text(first, QStringLiteral("操作说明："), "blue"));
    auto* link = new QLabel(
        QStringLiteral("1、编辑处理您要导入的Excel文件。格式必须和<a href=\"t\">软件提供的Excel模板</a>"
                       "中的数据格式一致。"),
        first);
    link->setObjectName(QStringLiteral("lblTemplate"));
    steps.add(link);
    steps.add(text(first, QStringLiteral("    否则，会导致导入操作失败。")));
    steps.add(text(
        first,
        QStringLiteral("2、只能导入当前盘点仓库中存在的商品信息，在导入之前请准确选择盘点仓库。当前的")));
    // Left empty here; FormActivate fills it with the warehouse name, which completes the sentence
    // begun in the label above.
    lblCk = new QLabel(first);
    lblCk->setObjectName(QStringLiteral("lblCk"));
    lblCk->setStyleSheet(QStringLiteral("color: red"));
    steps.add(lblCk);
    steps.add(text(first, QStringLiteral("注：只能导入商品编号准确的信息"), "red"));
    steps.stretch();
    pages->addWidget(first);

    auto* second = new QWidget(pages);
    second->setObjectName(QStringLiteral("Panel2"));
    FormBuilder two(second);
    FormBuilder data = two.group("gbStep2", QStringLiteral("选择要导入的 数据"), 1);
    Q_JhImport = new SqlRowModel(this);
    // Only the flag column is coloured, by the verdict in ghs_sn: red for '2', green otherwise.
    // The preview query must therefore keep selecting ghs_sn, though its column is hidden.
    Q_JhImport->setTextColour([this](int row, const QString& field) {
        if (field != QLatin1String("flag")) return QColor();
        return Q_JhImport->text(row, QStringLiteral("ghs_sn")) == QLatin1String("2") ? QColor(Qt::red)
                                                                                     : QColor(0, 128, 0);
    });
    cxGrid1 = data.make<DataGrid>("cxGrid1");
    // The column names must match those of the query in btnNextClick. The price column ts_dj shows
    // the cost taken from the stock row, not a figure from the workbook.
    cxGrid1->setColumns(
        {GridColumn::text("flag", "", 30), GridColumn::text("g_sn", "商品编号", 100).count("记录数："),
         GridColumn::text("g_name", "商品名称", 150), GridColumn::text("dw_name", "单位", 50),
         GridColumn::text("gg_name", "规格型号", 80), GridColumn::number("ts_dj", "单价", "0.00", 70),
         GridColumn::number("ts_sl", "数量", "0.##", 70), GridColumn::text("ts_note", "提示信息", 160),
         GridColumn::hidden("ghs_sn")});
    cxGrid1->setModel(Q_JhImport);
    data.add(cxGrid1, 1);
    FormBar legend = data.bar();
    legend.add(text(second, QStringLiteral("√ 表示数据正确"), "green"));
    legend.add(text(second, QStringLiteral("! 表示数据存在问题，但可导入"), "#b8860b"));
    legend.add(text(second, QStringLiteral("× 表示不可导入"), "red"));
    legend.add(text(second, QStringLiteral("“提示信息”列有详细说明")));
    legend.stretch();
    pages->addWidget(second);

    // The buttons belong to the outer builder, not to a page, so they stay in view on both pages.
    btnOpen = ui.button("btnOpen", QStringLiteral("打开文件(F2)"));
    btnPrev = ui.button("btnPrev", QStringLiteral("上一步(&P)"));
    btnNext = ui.button("btnNext", QStringLiteral("下一步(&N)"));
    btnImport = ui.button("btnImport", QStringLiteral("导入(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));

    // The link's own target is ignored; the handler always opens the template file under the
    // program's path.
    Guarded::connect(link, &QLabel::linkActivated, this, [] {
        Shell::Open(QUrl::fromLocalFile(AppPaths::path(QStringLiteral("模板文件/") + kTemplate)));
    });
    Guarded::connect(btnOpen, &QPushButton::clicked, this, &TF_Kcpd_Import::btnOpenClick);
    Guarded::connect(btnPrev, &QPushButton::clicked, this, &TF_Kcpd_Import::btnPrevClick);
    Guarded::connect(btnNext, &QPushButton::clicked, this, &TF_Kcpd_Import::btnNextClick);
    Guarded::connect(btnImport, &QPushButton::clicked, this, &TF_Kcpd_Import::btnImportClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

// Starts again at the first page, so a reading made earlier, perhaps for another warehouse, has to
// be repeated before it can be imported.
void TF_Kcpd_Import::FormActivate() {
    lblCk->setText(QStringLiteral("盘点仓库是：") + (m_window ? m_window->comCk->currentText() : QString()));
    btnPrevClick();
}

// With total at 0 btnImportClick refuses until a workbook is read again. The scratch rows stay in
// the table; the next reading clears them.
void TF_Kcpd_Import::btnPrevClick() {
    total = 0;
    failed = 0;
    Q_JhImport->close();
    pages->setCurrentIndex(0);
    btnPrev->setEnabled(false);
    btnNext->setEnabled(false);
}

// A cancelled dialog or a refused workbook changes nothing, so an earlier successful reading
// remains usable.
void TF_Kcpd_Import::btnOpenClick() {
    const QString path = Prompt::OpenFile(QStringLiteral("打开"), AppPaths::home(), Import::kFilter);
    if (path.isEmpty()) return;
    if (readWorkbook(path)) btnNext->setEnabled(true);
}

// Returns false only when the workbook as a whole is refused. Rows that fail a check still give
// true: they are stored with their reason and counted in failed.
bool TF_Kcpd_Import::readWorkbook(const QString& path) {
    // The whole workbook is read, and refused, before anything is written.
    const Import::PositionalRows sheet = Import::ReadByPosition(path, 2);
    if (!sheet.refusal.isEmpty()) {
        Prompt::Info(sheet.refusal);
        return false;
    }
    const QString ckSn = m_window ? KeyedCombo::currentKey(m_window->comCk) : QString();
    // Used to find goods already on this count, whichever operator entered them.
    const QString number = m_window ? m_window->currentDocNo : QString();
    int bad = 0;
    // The clear and all inserts are committed together, and total and failed change only after the
    // commit, so they describe rows that were really stored.
    Comm::Transaction tx;
    // Removes what the last reading left, imported or not. The condition repeats kScope without
    // its alias t, so a change of the mark must be made here, in the insert and in the delete
    // after the import as well.
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_tempspxf WHERE a_name = ? AND t_zp = 'pdimport'"),
                     {Comm::adminName});
    for (const QStringList& cells : sheet.rows) {
        // The quantity comes first and the goods code second; a missing cell reads as empty text.
        // The code is cut to 32 characters before it is looked up and stored.
        const QString qtyText = cells.value(0).trimmed();
        const QString code = cells.value(1).trimmed().left(32);
        QString status = QStringLiteral("可顺利导入");
        bool ok = true;
        // A later failing check replaces the text of an earlier one.
        const auto fail = [&status, &ok](const char* why) {
            // For example, a quantity of -3 for a goods listed earlier in the workbook ends with
            // the repeat message alone.
            status = QString::fromUtf8(why);
            ok = false;
        };
        bool numeric = false;
        const double qty = qtyText.toDouble(&numeric);
        // A figure that FigureFits rejects is handled like text: the row is refused and its
        // quantity stored as null.
        numeric = numeric && Comm::FigureFits(qty);
        // Empty text is tested first because it also fails the conversion and would otherwise be
        // reported as not a number. A quantity of 0 passes.
        if (qtyText.isEmpty())
            fail("数量不能为空");
        else if (!numeric)
            fail("数量必须是数字");
        else if (qty < 0)
            fail("数量不能为负数");
        if (!DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_goods WHERE g_sn = ?"), {code}))
            fail("商品编号不正确");
        // Twice on one reading, or on the count already: it would be counted twice.
        if (DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_tempspxf t WHERE ") + kScope +
                               QStringLiteral(" AND t.g_sn = ?"),
                           {Comm::adminName, code}) ||
            DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_kcpdsp WHERE gl_djh = ? AND g_sn = ?"),
                           {number, code}))
            fail("商品不能重复盘点");
        const DBO::Rows stock =
            DBO::OpenSelectSql(QStringLiteral("SELECT kc_sl, kc_cbj, kc_zsl FROM jxc_kcsp WHERE g_sn = ? AND "
                                              "ck_sn = ? LIMIT 1"),
                               {code, ckSn});
        if (stock.isEmpty()) fail("当前仓库中不存在该商品");
        if (!ok) ++bad;
        // Without a stock row the figures become 0, so that the refused row can still be stored
        // and shown.
        const auto field = [&stock](const char* f) {
            return stock.isEmpty() ? 0.0 : stock.num(0, QString::fromLatin1(f));
        };
        // Refused rows are stored too, for the preview and because the repeat test above reads
        // them: if the first of two equal codes fails on its quantity, the second is refused as
        // well. The layout differs from the goods picker's: here ts_dj is the cost, ts_zje the
        // stock quantity and ts_je the book quantity.
        DBO::InsertFieldValues(
            QStringLiteral("jxc_tempspxf"),
            {{"g_sn", code},
             {"ts_sl",
              qtyText.isEmpty() || !numeric ? QVariant(QMetaType::fromType<double>()) : QVariant(qty)},
             {"ts_dj", field("kc_cbj")},
             {"ts_zje", field("kc_sl")},
             {"ts_je", field("kc_zsl")},
             {"ts_dzl", 1.0},
             {"ts_note", status},
             {"ghs_sn", ok ? QStringLiteral("0") : QStringLiteral("2")},
             {"a_name", Comm::adminName},
             {"t_zp", QStringLiteral("pdimport")}});
    }
    tx.commit();
    total = static_cast<int>(sheet.rows.size());
    failed = bad;
    return true;
}

void TF_Kcpd_Import::btnNextClick() {
    if (!btnNext->isEnabled()) return;
    // The left join keeps rows whose code matches no goods; they appear with empty names beside
    // their reason.
    Q_JhImport->setQuery(
        QStringLiteral(
            "SELECT CASE WHEN t.ghs_sn = '0' THEN '√' WHEN t.ghs_sn = '1' THEN '!' ELSE '×' END AS flag, "
            "t.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, t.ts_dj, t.ts_sl, t.ts_note, t.ghs_sn, "
            "t.id FROM jxc_tempspxf t LEFT JOIN jxc_goods g ON g.g_sn = t.g_sn WHERE ") +
            kScope + QStringLiteral(" ORDER BY t.id"),
        {Comm::adminName});
    Q_JhImport->open();
    pages->setCurrentIndex(1);
    btnPrev->setEnabled(true);
}

void TF_Kcpd_Import::btnImportClick() {
    // total counts refused rows too, so a reading in which every row failed passes this test and
    // ends with a message of 0 imported. The preview need not have been opened.
    if (total == 0) {
        Prompt::Info(Import::kNoData);
        return;
    }
    QString number;
    {
        // The inner block ends the transaction before the closing message, so it is not held open
        // while the operator reads.
        Comm::Transaction tx;
        number = m_window->numberForNewLines();
        // Only rows marked '0' are taken; these have a readable quantity, since a null one comes
        // with a refusal.
        const DBO::Rows rows = DBO::OpenSelectSql(
            QStringLiteral("SELECT t.g_sn, t.ts_sl, t.ts_zje, t.ts_dj, t.ts_je FROM jxc_tempspxf t WHERE ") +
                kScope + QStringLiteral(" AND t.ghs_sn = '0' ORDER BY t.id"),
            {Comm::adminName});
        for (int i = 0; i < rows.count(); ++i) {
            // pd_zje is the difference valued at cost: 8 counted against a stock of 10 at cost 5.5
            // gives (8 - 10) * 5.5 = -11, a shortage, while 12 counted gives +11.
            const auto n = [&rows, i](const char* f) { return rows.num(i, QString::fromLatin1(f)); };
            // Rounded to the totals' decimals whatever the setting of their own rounding says.
            DBO::InsertFieldValues(QStringLiteral("jxc_kcpdsp"),
                                   {{"gl_djh", number},
                                    {"g_sn", rows.text(i, QStringLiteral("g_sn"))},
                                    {"pd_sl", n("ts_sl")},
                                    {"kc_sl", n("ts_zje")},
                                    {"a_name", Comm::adminName},
                                    {"pd_dj", n("ts_dj")},
                                    {"pd_zje", Comm::RoundAmount((n("ts_sl") - n("ts_zje")) * n("ts_dj"),
                                                                 Comm::TotalDecimals())},
                                    {"kc_zsl", n("ts_je")}});
        }
        // Refused rows go as well. Being in the same transaction as the inserts, the new lines and
        // the emptied scratch rows take effect together, so one reading is not imported twice.
        DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_tempspxf WHERE a_name = ? AND t_zp = 'pdimport'"),
                         {Comm::adminName});
        tx.commit();
    }
    const QString gap = QStringLiteral("\r\n\r\n");
    // With 10 rows read and 3 refused the message reports 10 in all, 7 imported and 3 failed.
    Prompt::Info(QStringLiteral("导入完毕") + gap + QStringLiteral("共") + QString::number(total) +
                 QStringLiteral("条记录") + gap + QStringLiteral("成功导入") +
                 QString::number(total - failed) + QStringLiteral("条") + gap + QStringLiteral("失败") +
                 QString::number(failed) + QStringLiteral("条"));
    // Called after the commit, so the window is pointed at lines already stored, under the number
    // they were given.
    m_window->showNumber(number);
    // The dialog object can be shown again, so the finished reading's figures must not let another
    // import start.
    total = 0;
    failed = 0;
    accept();
}

// F2 goes through the button, so it does nothing while the button is disabled. Other keys, F5 and
// Esc among them, are left to FormBase.
void TF_Kcpd_Import::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_F2:
            btnOpen->click();
            return;
        default:
            FormBase::keyPressEvent(event);
    }
}

TF_Kcpd_Import* F_Kcpd_Import() { return Kept<TF_Kcpd_Import>::get(); }

#include "moc_Kcpd_Import.cpp"
