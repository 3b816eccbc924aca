/*
 * Drives the settlement that deletes data up to a chosen day, and lists the results of earlier
 * settlements from jxc_nj. FormActivate() proposes a date and loads the list. btn_OKClick() then
 * leads from the questions through the optional backup to Settlement::Run(), and each step can
 * stop the ones after it. The list is loaded again after a run, whether it succeeded or failed.
 * The settle button stays disabled from the last question until the outcome is known.
 */
#include "admin/Nzjs.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/Settlement.h"
#include "core/database/CommErrors.h"
#include "core/database/DBO.h"
#include "core/schema/DatabaseBackup.h"
#include "core/state/CommClock.h"
#include "kit/CommFormats.h"
#include "kit/GridExport.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "platform/AppPaths.h"
#include "platform/DataGrid.h"
#include "platform/GuardedConnect.h"
#include "platform/Prompt.h"

TF_Nzjs* F_Nzjs() { return Kept<TF_Nzjs>::get(); }

namespace {

const QString kDayFormat = QStringLiteral("yyyy-MM-dd");

QLabel* fixedNote(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: #b00000;"));
    return l;
}

}  // namespace

TF_Nzjs::TF_Nzjs(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("F_Nzjs"));
    setWindowTitle(QStringLiteral("数据结算"));
    auto* outer = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("结算日期："), this));
    dateCg = new QDateEdit(this);
    dateCg->setObjectName(QStringLiteral("dateCg"));
    dateCg->setDisplayFormat(kDayFormat);
    dateCg->setCalendarPopup(true);
    top->addWidget(dateCg);
    top->addSpacing(12);
    top->addWidget(new QLabel(QStringLiteral("提示："), this));
    ldate = new QLabel(this);
    ldate->setObjectName(QStringLiteral("ldate"));
    ldate->setStyleSheet(QStringLiteral("color: #b00000;"));
    top->addWidget(ldate);
    top->addStretch();
    chkBackup = new QCheckBox(QStringLiteral("结算时备份数据库"), this);
    chkBackup->setObjectName(QStringLiteral("chkBackup"));
    chkBackup->setChecked(true);
    top->addWidget(chkBackup);
    outer->addLayout(top);

    auto* bar = new QHBoxLayout;
    auto* notes = new QVBoxLayout;
    notes->addWidget(
        fixedNote(QStringLiteral("数据结算前一定要备份数据库。结算日期(含)及之前的数据将被删除。"), this));
    notes->addWidget(fixedNote(QStringLiteral("提示：结算时需要较长时间，请耐心等待。"), this));
    notes->addWidget(fixedNote(QStringLiteral("注：库存盘点项的数量为盘点数量，金额为库存数量。"), this));
    bar->addLayout(notes);
    bar->addStretch();
    // Adds the buttons to the bar from left to right in the order of the calls. With auto-default
    // off, Enter in the date field does not press the settle button.
    const auto button = [this, bar](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        b->setMinimumHeight(32);
        bar->addWidget(b);
        return b;
    };
    btn_OK = button("btn_OK", "确定结算");
    btn_Export = button("btn_Export", "导出");
    btn_Exit = button("btn_Exit", "退出");
    outer->addLayout(bar);

    progress = new QProgressBar(this);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setRange(0, 100);
    progress->setValue(0);
    outer->addWidget(progress);

    cxGrid1 = new DataGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    Q_Nzjs = new SqlRowModel(this);
    // Newest year first, and within a year in the order the rows were added. The model is opened
    // by openHistory(), so a change to this text shows at the next opening.
    Q_Nzjs->setQuery(
        QStringLiteral("SELECT id, nj_jsrq, nj_year, nj_xm, nj_ds, nj_sl, nj_je FROM jxc_nj "
                       "ORDER BY nj_year DESC, id"));
    cxGrid1->setModel(Q_Nzjs);
    cxGrid1->setColumns({
        GridColumn::hidden(QStringLiteral("id")),
        GridColumn::text(QStringLiteral("nj_jsrq"), QStringLiteral("结算日期"), 100)
            .count(QStringLiteral("记录数：")),
        GridColumn::text(QStringLiteral("nj_year"), QStringLiteral("年份"), 100),
        GridColumn::text(QStringLiteral("nj_xm"), QStringLiteral("结算项目"), 150),
        GridColumn::number(QStringLiteral("nj_ds"), QStringLiteral("单据数"), QStringLiteral("0"), 80).sum(),
        GridColumn::number(QStringLiteral("nj_sl"), QStringLiteral("数量"), {}, 100).sum(),
        GridColumn::number(QStringLiteral("nj_je"), QStringLiteral("金额"), {}, 120).sum(),
    });
    outer->addWidget(cxGrid1, 1);
    resize(820, 540);

    Guarded::connect(dateCg, &QDateEdit::dateChanged, this, [this] { dateCgChange(); });
    Guarded::connect(btn_OK, &QPushButton::clicked, this, [this] { btn_OKClick(); });
    Guarded::connect(btn_Export, &QPushButton::clicked, this, [this] { btn_ExportClick(); });
    Guarded::connect(btn_Exit, &QPushButton::clicked, this, [this] { reject(); });
}

void TF_Nzjs::FormActivate() {
    // Enabled here whatever state the last use left it in.
    btn_OK->setEnabled(true);
    progress->setValue(0);
    // Going back twelve months from any day lands in the previous year, and of that result just
    // the year is used. On 15 March as on 31 December, the proposal is therefore the last day of
    // last year, which leaves the current year's data alone.
    const QDate yearAgo = Comm::Clock::today().addMonths(-12);
    dateCg->setDate(QDate(yearAgo.year(), 12, 31));
    // dateChanged is not emitted when the date set equals the one already shown, so the warning
    // text is written by a direct call.
    dateCgChange();
    openHistory();
    Comm::ApplyAmountFormatColumn(cxGrid1, QStringLiteral("nj_je"));
    Comm::ApplyAmountFooterFormat(cxGrid1, QStringLiteral("nj_je"));
    Comm::ApplyQtyFormatColumn(cxGrid1, QStringLiteral("nj_sl"));
    Comm::ApplyQtyFooterFormat(cxGrid1, QStringLiteral("nj_sl"));
    // The count's amount is the book quantity (the window's note says so).
    Comm::ApplyQtyFormatRow(cxGrid1, QStringLiteral("nj_je"), QStringLiteral("nj_xm"),
                            QStringLiteral("库存盘点单"));
}

// The footer holds a count and sums over the loaded rows, so it is refreshed after the model is
// opened and not before.
void TF_Nzjs::openHistory() {
    Q_Nzjs->open();
    cxGrid1->refreshFooter();
}

// Spells out the chosen day as the last one to be deleted, so that the user sees the effect of the
// date before pressing the button.
void TF_Nzjs::dateCgChange() {
    ldate->setText(QStringLiteral("将删除： ") + dateCg->date().toString(kDayFormat) +
                   QStringLiteral(" 及该日期之前的全部数据！"));
}

void TF_Nzjs::btn_ExportClick() { ExportGridToXlsx(*cxGrid1); }

// Both questions come before anything is changed, so a refusal can return without putting anything
// back.
void TF_Nzjs::btn_OKClick() {
    const QDate date = dateCg->date();
    const QString t = date.toString(kDayFormat);
    // This first question appears just when the chosen day or a later one has been settled before.
    // The general confirmation below follows in either case.
    if (Settlement::SettledOnOrAfter(date) &&
        !Prompt::Ask(t + QStringLiteral("日期已经结算过了，还要重新结算吗？")))
        return;
    if (!Prompt::Ask(QStringLiteral("数据结算前将备份数据库。\r\n\r\n结算日期【") + t +
                     QStringLiteral("】及之前的所有数据将被删除。\r\n\r\n您确定要进行数据结算吗！")))
        return;
    // Prevents a second start while this one is under way. The returns below have to enable the
    // button again, and a new one must do the same.
    btn_OK->setEnabled(false);
    // Nothing is settled without the safety copy the user asked for.
    if (chkBackup->isChecked()) {
        // Into the backup folder the shop chose, where its other copies are; the program home without one.
        const QString chosen =
            DBO::QueryValue(QStringLiteral("SELECT back_path FROM jxc_backup ORDER BY id LIMIT 1")).trimmed();
        // The stored folder is used if it is set and exists as a directory at this moment. If it
        // was deleted or its drive is not connected, the copy goes to the program home and the
        // settlement can still go on.
        const QString folder = !chosen.isEmpty() && QFileInfo(chosen).isDir() ? chosen : AppPaths::home();
        const DatabaseBackup::Outcome o =
            DatabaseBackup::BackupDatabase(folder, DatabaseBackup::SettlementStem());
        // Stops before Settlement::Run(), so a failed copy means that no data is deleted.
        if (!o.ok) {
            Prompt::Info(QStringLiteral("备份失败：") + o.reason);
            btn_OK->setEnabled(true);
            return;
        }
        Prompt::Info(QStringLiteral("备份成功！备份文件保存在：") + o.path);
    }
    progress->setValue(0);
    try {
        Settlement::Run(date, [this](int p) {
            progress->setValue(p);
            // Run() occupies this thread, so without a direct repaint the bar would stand still
            // until the end.
            progress->repaint();
        });
    } catch (const std::exception& e) {
        // The bar returns to zero and the list is read again, so the window shows what the
        // database holds now. The message below says that nothing was changed, which relies on
        // Settlement::Run() leaving no partial work behind when it throws.
        progress->setValue(0);
        btn_OK->setEnabled(true);
        openHistory();
        Prompt::Info(QStringLiteral("结算失败，数据未作任何改动：") + Comm::FailureText(e));
        return;
    }
    // Reads the list again before the final message, so the new results are already in view behind
    // it.
    openHistory();
    Prompt::Info(QStringLiteral("结算完成！"));
    btn_OK->setEnabled(true);
}

#include "moc_Nzjs.cpp"
