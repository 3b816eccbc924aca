/*
 * Keeps a stored queue of goods with label counts in jxc_tm and previews the labels for printing.
 * Typing in tgsn searches pnlGoods, a picked row puts its code back into tgsn and moves on to the
 * count, and btnAddClick checks the code and queues it. Adding, changing and deleting go straight
 * to the database through the label queue functions, after which reloadQueue reads the table
 * again. The grid therefore holds no edits of its own.
 */
#include "masterdata/Tmdy.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "core/database/CommSanitize.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "kit/Kept.h"
#include "kit/Openers.h"
#include "kit/SqlRowModel.h"
#include "kit/WindowNames.h"
#include "kit/doc/QuickPicker.h"
#include "kit/report/Report.h"
#include "masterdata/GoodsOps.h"
#include "masterdata/LabelQueue.h"
#include "masterdata/Tmdy_Modi.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

namespace {
// Used by the preview and by the designer call, so both work on the same template.
const QString kLabelTemplate = QStringLiteral("txm.fr3");
const QString kRetailPattern = QStringLiteral("￥,0.00;-￥,0.00");
}  // namespace

TF_Tmdy::TF_Tmdy(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Tmdy"));
    setWindowTitle(QStringLiteral("条码打印"));
    resize(720, 520);
    FormBuilder ui(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("输入要添加商品的相关信息进行查找(F2)："), this));
    tgsn = ui.make<QLineEdit>("tgsn");
    tgsn->setPlaceholderText(QStringLiteral("回车键开始查询"));
    KeyFilter::Install(tgsn);
    top->addWidget(tgsn, 1);
    btnGoods = ui.make<QPushButton>("btnGoods");
    btnGoods->setText(QStringLiteral("…"));
    btnGoods->setAutoDefault(false);
    btnGoods->setFixedWidth(32);
    top->addWidget(btnGoods);
    top->addWidget(new QLabel(QStringLiteral("打印数量(F3)："), this));
    tsl = ui.make<QSpinBox>("tsl");
    // 0 can be entered, and btnAddClick refuses it with a message. The limit of 999 applies to one
    // addition; the dialog that changes a queued line goes up to 9999.
    tsl->setRange(0, 999);
    top->addWidget(tsl);
    auto* btnAdd = ui.make<QPushButton>("btnAdd");
    btnAdd->setText(QStringLiteral("增加(F4)"));
    btnAdd->setAutoDefault(false);
    top->addWidget(btnAdd);
    ui.add(top);

    pnlGoods = new QuickPicker(this);
    pnlGoods->setObjectName(QStringLiteral("pnlGoods"));
    pnlGoods->setMinimumSize(560, 200);
    // The picker offers goods with g_jy = 0 that have a barcode; COALESCE makes a NULL barcode
    // count as empty. The discount goods number is bound as the one parameter and left out.
    pnlGoods->setSource(
        QStringLiteral("SELECT g_sn, g_name, g_jm, g_sptm, g_sj FROM jxc_goods "
                       "WHERE g_sn <> ? AND g_jy = 0 AND COALESCE(g_sptm, '') <> '' ORDER BY g_sn"),
        {MasterData::kDiscountGoods},
        {GridColumn::text("g_sn", "商品编号", 90).footerText(QStringLiteral("商品合计:")),
         GridColumn::text("g_name", "商品名称", 170).count({}), GridColumn::text("g_sptm", "商品条码", 120),
         GridColumn::number("g_sj", "零售价", kRetailPattern, 80)},
        {QStringLiteral("g_name"), QStringLiteral("g_jm"), QStringLiteral("g_sn"), QStringLiteral("g_sptm")});
    ui.add(pnlGoods);

    Q_Tm = new SqlRowModel(this);
    // The LEFT JOIN keeps a queue line whose goods row is gone: it shows with an empty name and
    // price and can still be deleted.
    Q_Tm->setQuery(
        QStringLiteral("SELECT t.id, t.g_sn, g.g_name, g.g_sptm, g.g_sj, t.tm_sl FROM jxc_tm t "
                       "LEFT JOIN jxc_goods g ON g.g_sn = t.g_sn ORDER BY t.id"));
    grid = ui.make<DataGrid>("cxGrid1");
    grid->setColumns({
        GridColumn::hidden("id"),
        GridColumn::text("g_sn", "商品编号", 100).count(QStringLiteral("商品合计：")),
        GridColumn::text("g_name", "商品名称", 200),
        GridColumn::text("g_sptm", "商品条码", 140),
        GridColumn::number("g_sj", "零售价", kRetailPattern, 90),
        GridColumn::number("tm_sl", "数量", QStringLiteral("0"), 70).sum(),
    });
    grid->setModel(Q_Tm);
    ui.add(grid, 1);

    auto* btnModi = ui.button("btnModi", QStringLiteral("修改"));
    auto* btnDele = ui.button("btnDele", QStringLiteral("删除"));
    auto* btnExit = ui.button("btnExit", QStringLiteral("退出"));
    auto* btnPrint = ui.button("btnPrint", QStringLiteral("打印"));
    btnSet = ui.button("btnSet", QStringLiteral("条码设置"));

    Guarded::connect(btnAdd, &QPushButton::clicked, this, &TF_Tmdy::btnAddClick);
    Guarded::connect(btnModi, &QPushButton::clicked, this, &TF_Tmdy::btnModiClick);
    Guarded::connect(btnDele, &QPushButton::clicked, this, &TF_Tmdy::btnDeleClick);
    // The qualified call goes past the override of reject, so this button closes the window even
    // while the picker is open.
    Guarded::connect(btnExit, &QPushButton::clicked, this, [this] { FormBase::reject(); });
    Guarded::connect(btnPrint, &QPushButton::clicked, this, &TF_Tmdy::btnPrintClick);
    Guarded::connect(btnSet, &QPushButton::clicked, this, &TF_Tmdy::btnSetClick);
    // textEdited fires for typing but not for setText or clear, so filling in a picked code does
    // not start a new search.
    Guarded::connect(tgsn, &QLineEdit::textEdited, this,
                     [this](const QString& text) { pnlGoods->search(text.trimmed()); });
    // With text in the field the click does nothing, because typing has already run the search.
    Guarded::connect(btnGoods, &QPushButton::clicked, this, [this] {
        if (tgsn->text().trimmed().isEmpty()) pnlGoods->search({});
    });
    // Moving the focus to tsl also triggers the focusChanged handler below, which hides the panel.
    Guarded::connect(pnlGoods, &QuickPicker::picked, this, [this](int row) {
        tgsn->setText(pnlGoods->grid->value(row, "g_sn").toString());
        tsl->setFocus();
        tsl->selectAll();
    });
    // Going on to the count or the list puts the panel away.
    Guarded::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // now is null when the focus leaves the application. isAncestorOf does not count the
        // widget itself, hence the separate test for tsl; the ancestor test covers the line edit
        // inside the spin box.
        if (now && (now == tsl || tsl->isAncestorOf(now) || grid->isAncestorOf(now))) pnlGoods->hide();
    });
}

// Clears what an earlier showing left in the input fields and hides the picker before the queue is
// read.
void TF_Tmdy::FormActivate() {
    tgsn->clear();
    tsl->setValue(1);
    pnlGoods->hide();
    // "条码设置" shows once the report designer is registered.
    btnSet->setVisible(Openers::IsRegistered(WindowNames::TF_ReportDesigner));
    reloadQueue();
}

// Call after each change to the queue. The footer is refreshed after the rows are read, so its
// count and sum match them.
void TF_Tmdy::reloadQueue() {
    Q_Tm->open();
    grid->refreshFooter();
}

void TF_Tmdy::focusCode() {
    tgsn->clear();
    tgsn->setFocus();
}

void TF_Tmdy::btnAddClick() {
    pnlGoods->hide();
    const QStringList forms = Comm::SearchForms(tgsn->text());
    if (forms.isEmpty()) {
        Prompt::Info(QStringLiteral("请输入商品编号！"));
        return;
    }
    // The code as typed, else as a save would have stored it.
    QString gsn;
    // The first form that exists wins. Once gsn is set, the isEmpty test cuts off the query for
    // the remaining forms.
    for (const QString& form : forms)
        if (gsn.isEmpty() && DBO::RowExists(QStringLiteral("SELECT 1 FROM jxc_goods WHERE g_sn = ?"), {form}))
            gsn = form;
    if (gsn.isEmpty()) {
        Prompt::Info(QStringLiteral("系统中没有所查询的商品，请核对后输入！"));
        return;
    }
    const int count = tsl->value();
    if (count <= 0) {
        Prompt::Info(QStringLiteral("数量必须大于0！"));
        return;
    }
    // The question comes up just for goods already in the queue. Answering no leaves the queue and
    // the typed code as they are.
    if (MasterData::LabelQueued(gsn) && !Prompt::Ask(QStringLiteral("商品编号已经存在，是否累加条码数量？")))
        return;
    MasterData::QueueLabels(gsn, count);
    reloadQueue();
    // Selects the line just added or increased, which need not be the last one in the grid.
    grid->locate("g_sn", gsn);
    focusCode();
}

void TF_Tmdy::btnModiClick() {
    const int row = grid->currentRow();
    if (grid->rowCount() == 0 || row < 0) return;
    // Has to come before Modal::Show, because the dialog copies these values into its fields when
    // it is activated.
    F_Tmdy_Modi()->setLine(grid->value(row, "id").toInt(), grid->value(row, "g_sn").toString(),
                           static_cast<int>(grid->value(row, "tm_sl").toDouble()));
    Modal::Show(*F_Tmdy_Modi());
    reloadQueue();
    // The queue is sorted by id and a new count does not change the id, so the same row number
    // leads back to the same line.
    grid->setCurrentRow(row);
}

void TF_Tmdy::btnDeleClick() {
    const int row = grid->currentRow();
    if (grid->rowCount() == 0 || row < 0) return;
    if (!Prompt::Ask(QStringLiteral("您确定要删除选中的商品条码吗？"))) return;
    // Removal goes by goods number, whereas changing a count goes by line id.
    MasterData::RemoveQueuedGoods(grid->value(row, "g_sn").toString());
    reloadQueue();
    focusCode();
}

void TF_Tmdy::btnPrintClick() {
    if (grid->rowCount() == 0) return;
    Report report;
    // Loaded before the label rows are prepared, so a template that fails to load ends the action
    // with nothing to close.
    if (!report.loadTemplate(kLabelTemplate)) {
        Prompt::Info(report.error());
        return;
    }
    report.setLines(MasterData::PrepareLabelRows());
    report.preview(this);
    // The lines must stay available until preview returns.
    report.closeLines();
}

// Repeats the test that hides the button, since this public method can be called without it. The
// guard holds the template name in argExtra while the designer is opened.
void TF_Tmdy::btnSetClick() {
    if (!Openers::IsRegistered(WindowNames::TF_ReportDesigner)) return;
    Comm::ArgGuard args(Comm::argExtra, kLabelTemplate);
    Openers::Show(WindowNames::TF_ReportDesigner);
}

void TF_Tmdy::onSaveKey() { pnlGoods->handleSave(); }

void TF_Tmdy::onQueryKey() { focusCode(); }

// F3 and F4 are used up here and do not reach the base class; F3 also sets the count back to 1.
void TF_Tmdy::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_F4:
            return btnAddClick();
        case Qt::Key_F3:
            tsl->setValue(1);
            tsl->setFocus();
            tsl->selectAll();
            return;
        default:
            FormBase::keyPressEvent(event);
    }
}

// The picker gets the first chance to handle leaving. The window closes when handleExit reports
// that it had nothing to do.
void TF_Tmdy::reject() {
    if (!pnlGoods->handleExit()) FormBase::reject();
}

TF_Tmdy* F_Tmdy() { return Kept<TF_Tmdy>::get(); }

#include "moc_Tmdy.cpp"
