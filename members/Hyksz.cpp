/*
 * Runs the card settings window with four tabs: levels and discount modes, points, gifts and a
 * gift query. The first tab shows two grids, each fed by its own SqlRowModel. Their add, change
 * and delete buttons work on the current row, open a dialog or call a Members function, and then
 * reopen the model so that the grid shows the result. Rows are passed on by their number, hl_sn or
 * hh_sn, and the built-in row can't be changed. FormActivate puts the tabs back to their starting
 * state on each opening.
 */
#include "members/Hyksz.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "core/database/CommErrors.h"
#include "core/state/CommArgs.h"
#include "core/state/CommClock.h"
#include "kit/ClassPanel.h"
#include "kit/CommFormats.h"
#include "kit/GoodsClassTree.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "members/CardRules.h"
#include "members/Hyfl_Modi.h"
#include "members/Hyyh_Modi.h"
#include "members/Hyzs.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

TF_Hyksz::TF_Hyksz(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Hyksz"));
    setWindowTitle(QStringLiteral("会员卡设置"));
    resize(980, 660);
    FormBuilder ui(this);
    cxPage = ui.tabs("cxPage");
    FormBuilder page = ui.page(cxPage, "TabSheet1", QStringLiteral("会员卡设置"));

    FormBuilder levels = page.group("grpHyfl", QStringLiteral("会员等级设置"), 1);
    FormBar levelBar = levels.bar();
    QPushButton* add2 = levelBar.button("btnAdd2", QStringLiteral("增加"));
    QPushButton* modi2 = levelBar.button("btnModi2", QStringLiteral("修改"));
    QPushButton* dele2 = levelBar.button("btnDele2", QStringLiteral("删除"));
    QPushButton* exit = levelBar.button("btnExit", QStringLiteral("退出"));
    gridHyfl = levels.make<DataGrid>("gridHyfl");
    levels.add(gridHyfl, 1);
    gridHyfl->setColumns(
        {GridColumn::hidden(QStringLiteral("id")),
         GridColumn::text(QStringLiteral("hl_sn"), QStringLiteral("编号"), 70),
         GridColumn::text(QStringLiteral("hl_name"), QStringLiteral("级别名称"), 140),
         GridColumn::number(QStringLiteral("hl_zk"), QStringLiteral("级别折扣"), QStringLiteral("0.00"), 80),
         GridColumn::number(QStringLiteral("hl_jfxx"), QStringLiteral("积分下限"), QStringLiteral("0"), 90),
         GridColumn::number(QStringLiteral("hl_jfsx"), QStringLiteral("积分上限"), QStringLiteral("0"), 90),
         GridColumn::flag(QStringLiteral("hl_pfsp"), QStringLiteral("批发商品"), 70)});

    FormBuilder modes = page.group("grpHyyh", QStringLiteral("优惠方式设置"), 1);
    FormBar modeBar = modes.bar();
    QPushButton* add1 = modeBar.button("btnAdd1", QStringLiteral("增加"));
    QPushButton* modi1 = modeBar.button("btnModi1", QStringLiteral("修改"));
    QPushButton* dele1 = modeBar.button("btnDele1", QStringLiteral("删除"));
    gridHyyh = modes.make<DataGrid>("gridHyyh");
    modes.add(gridHyyh, 1);
    // id and hh_sn are not displayed, but hh_sn must stay a column: current() reads it to tell
    // which mode to change or delete.
    gridHyyh->setColumns({GridColumn::hidden(QStringLiteral("id")),
                          GridColumn::hidden(QStringLiteral("hh_sn")),
                          GridColumn::text(QStringLiteral("hh_name"), QStringLiteral("会员卡名称"), 140),
                          GridColumn::text(QStringLiteral("hh_zlname"), QStringLiteral("优惠种类"), 120),
                          GridColumn::text(QStringLiteral("hh_note"), QStringLiteral("优惠说明"), 300)});

    Q_Hyfl = new SqlRowModel(this);
    // The names selected here have to match the column names given to gridHyfl above. Ordering by
    // id keeps rows in place after a level is edited.
    Q_Hyfl->setQuery(QStringLiteral(
        "SELECT id, hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx, hl_pfsp FROM jxc_hyfl ORDER BY id"));
    gridHyfl->setModel(Q_Hyfl);
    Q_Hyyh = new SqlRowModel(this);
    Q_Hyyh->setQuery(
        QStringLiteral("SELECT id, hh_sn, hh_name, hh_zlname, hh_note FROM jxc_hyyh ORDER BY id"));
    gridHyyh->setModel(Q_Hyyh);

    Guarded::connect(add2, &QPushButton::clicked, this, &TF_Hyksz::btnAdd2Click);
    Guarded::connect(modi2, &QPushButton::clicked, this, &TF_Hyksz::btnModi2Click);
    Guarded::connect(dele2, &QPushButton::clicked, this, &TF_Hyksz::btnDele2Click);
    Guarded::connect(add1, &QPushButton::clicked, this, &TF_Hyksz::btnAdd1Click);
    Guarded::connect(modi1, &QPushButton::clicked, this, &TF_Hyksz::btnModi1Click);
    Guarded::connect(dele1, &QPushButton::clicked, this, &TF_Hyksz::btnDele1Click);
    // Activating a row takes the same path as the change button, including the check for the
    // built-in row.
    Guarded::connect(gridHyfl, &DataGrid::rowActivated, this, &TF_Hyksz::btnModi2Click);
    Guarded::connect(gridHyyh, &DataGrid::rowActivated, this, &TF_Hyksz::btnModi1Click);
    Guarded::connect(exit, &QPushButton::clicked, this, &QDialog::reject);

    FormBuilder points = ui.page(cxPage, "TabSheet2", QStringLiteral("积分设置"));
    buildPointsPage(points);
    FormBuilder gifts = ui.page(cxPage, "TabSheet3", QStringLiteral("赠品设置"));
    buildGiftPage(gifts);
    FormBuilder query = ui.page(cxPage, "TabSheet4", QStringLiteral("赠品查询"));
    buildQueryPage(query);
    // Connected after all four pages are built, because QTabWidget already emits currentChanged
    // when the first tab is added, and cxPageChange would then run on a half-built window.
    Guarded::connect(cxPage, &QTabWidget::currentChanged, this, &TF_Hyksz::cxPageChange);
}

// Reloads both grids, returns to the first tab and clears what an earlier visit left in the search
// fields, class tree and dates.
void TF_Hyksz::FormActivate() {
    Q_Hyfl->open();
    Q_Hyyh->open();
    cxPage->setCurrentIndex(0);
    classPanel->reset();
    classPanel->tree()->selectFirstLeafQuietly();
    for (QLineEdit* key : {tKey, tKey3, tKey4}) {
        // Blocks the field's signals for this pass of the loop only, so clearing it doesn't set
        // off handlers that react to a text change.
        const QSignalBlocker quiet(key);
        key->clear();
    }
    const QDate today = Comm::Clock::today();
    // The period runs from the first of the current month to today: opened on 2024-05-17, it is
    // 2024-05-01 to 2024-05-17. The search below comes after both dates, so a range it reads is
    // the new one.
    tdate1->setDate(QDate(today.year(), today.month(), 1));
    tdate2->setDate(today);
    btnSearch1Click();
    Comm::ApplyAmountFormat(tmfje);
}

// Returns a field of the grid's current row, or an empty string when no row is current. The
// callers take empty as nothing selected and return without a message.
QString TF_Hyksz::current(DataGrid* grid, const char* field) const {
    const int row = grid->currentRow();
    return row < 0 ? QString() : grid->value(row, QString::fromLatin1(field)).toString();
}

void TF_Hyksz::btnAdd2Click() {
    Modal::Show(*F_Hyfl_Add());
    // Reopened whether the dialog was confirmed or left, since its result isn't examined.
    Q_Hyfl->open();
}

void TF_Hyksz::btnModi2Click() {
    const QString sn = current(gridHyfl, "hl_sn");
    if (sn.isEmpty()) return;
    if (sn == Members::kBuiltInRow) {
        Prompt::Info(QStringLiteral("该会员等级是系统默认，不能修改！"));
        return;
    }
    // The dialog has to know its level before it is shown. F_Hyfl_Modi() must return the same
    // object on both calls, or the number set here would not reach the one displayed.
    F_Hyfl_Modi()->editing = sn;
    Modal::Show(*F_Hyfl_Modi());
    Q_Hyfl->open();
    // Reopening the model reloads the rows, so the edited level is looked up again by its number
    // to make it the current row.
    gridHyfl->locate(QStringLiteral("hl_sn"), sn);
}

void TF_Hyksz::btnDele2Click() {
    const QString sn = current(gridHyfl, "hl_sn");
    if (sn.isEmpty()) return;
    // The reason against a deletion is fetched before the question, so the user isn't asked to
    // confirm something that can't be done.
    const QString refusal = Members::LevelDeletionRefusal(sn);
    if (!refusal.isEmpty()) {
        Prompt::Info(refusal);
        return;
    }
    if (!Prompt::Ask(QStringLiteral("您确定要删除该等级信息吗！"))) return;
    // DeleteLevel can still refuse after the confirmation. Its message is shown, and the list is
    // reopened in either case.
    try {
        Members::DeleteLevel(sn);
    } catch (const Comm::Refusal& r) {
        Prompt::Info(r.message());
    }
    Q_Hyfl->open();
}

// Shared by adding and changing a mode. argExtra is the dialog's way to ask for a follow-up: if it
// holds "zs" once the dialog has closed, F_Hyzs is shown next, after the grid is up to date. The
// guard starts argExtra off empty and lives until the end of the method, so the comparison falls
// within its scope.
void TF_Hyksz::showMode(FormBase& dialog) {
    Comm::ArgGuard args(Comm::argExtra, QString());
    Modal::Show(dialog);
    Q_Hyyh->open();
    if (Comm::argExtra == QLatin1String("zs")) Modal::Show(*F_Hyzs());
}

void TF_Hyksz::btnAdd1Click() { showMode(*F_Hyyh_Add()); }

void TF_Hyksz::btnModi1Click() {
    const QString sn = current(gridHyyh, "hh_sn");
    if (sn.isEmpty()) return;
    // Checked before editing is set, so the built-in mode never reaches the dialog from here.
    if (sn == Members::kBuiltInRow) {
        Prompt::Info(QStringLiteral("该优惠选项是系统默认，不能修改！"));
        return;
    }
    // Must come before showMode, which opens the dialog at once.
    F_Hyyh_Modi()->editing = sn;
    showMode(*F_Hyyh_Modi());
}

// Same order as for levels: refusal, question, deletion, reload. Without a selected row, or after
// a refusal or a "no", the method returns early and the grid isn't reloaded.
void TF_Hyksz::btnDele1Click() {
    const QString sn = current(gridHyyh, "hh_sn");
    if (sn.isEmpty()) return;
    const QString refusal = Members::ModeDeletionRefusal(sn);
    if (!refusal.isEmpty()) {
        Prompt::Info(refusal);
        return;
    }
    if (!Prompt::Ask(QStringLiteral("您确定要删除该优惠选项信息吗！"))) return;
    try {
        Members::DeleteMode(sn);
    } catch (const Comm::Refusal& r) {
        Prompt::Info(r.message());
    }
    Q_Hyyh->open();
}

TF_Hyksz* F_Hyksz() { return Kept<TF_Hyksz>::get(); }

#include "moc_Hyksz.cpp"
