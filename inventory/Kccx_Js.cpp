/*
 * Runs the recomputation of stock cards from a chosen date and shows its progress. FormActivate()
 * proposes a date and a warehouse; btnSaveClick() asks for confirmation, hands both to
 * StockRepair::Recompute() with a progress callback, repeats the search of the check window and
 * reports the cards that failed. The work runs inside the click handler, so the window repaints
 * only when the callback processes events.
 */
#include "inventory/Kccx_Js.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "core/state/CommClock.h"
#include "inventory/Kccx_Hd.h"
#include "inventory/StockRepair.h"
#include "kit/CommCombos.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyedCombo.h"
#include "platform/Prompt.h"

TF_Kccx_Js::TF_Kccx_Js(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Kccx_Js"));
    setWindowTitle(QStringLiteral("重新计算结存数据"));
    FormBuilder ui(this);
    auto* warn =
        new QLabel(QStringLiteral("重新计算将从开始日期起重新计算每个商品的期末结存、成本均价和库存总值，"
                                  "计算后的数据不可恢复，请先备份数据库。"),
                   this);
    warn->setWordWrap(true);
    warn->setMinimumWidth(360);
    ui.add(warn);
    tdate1 = ui.make<QDateEdit>("tdate1");
    tdate1->setCalendarPopup(true);
    tdate1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    ui.row(QStringLiteral("开始计算日期："), tdate1);
    comCk = ui.make<QComboBox>("comCk");
    comCk->setMinimumWidth(200);
    ui.row(QStringLiteral("当前仓库："), comCk);
    progress = ui.make<QProgressBar>("progress");
    // A range of 0 to 0 would turn the bar into a moving busy indicator; 0 to 1 with value 0 shows
    // it empty.
    progress->setRange(0, 1);
    progress->setValue(0);
    ui.add(progress);
    lblProgress = ui.make<QLabel>("lblProgress");
    ui.add(lblProgress);
    btnSave = ui.button("btnSave", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnSave, &QPushButton::clicked, this, &TF_Kccx_Js::btnSaveClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Kccx_Js::FormActivate() {
    const QDate today = Comm::Clock::today();
    // The first day of the previous month: on 15 March this gives 1 February, and in January it
    // gives 1 December of the year before.
    tdate1->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    Comm::FillOperatorWarehouseCombo(comCk);
    comCk->setCurrentIndex(comCk->count() > 0 ? 0 : -1);
    progress->setRange(0, 1);
    progress->setValue(0);
    lblProgress->clear();
    tdate1->setFocus();
}

void TF_Kccx_Js::btnSaveClick() {
    if (!Prompt::Ask(
            QStringLiteral("重新计算会修改期末结存及其他数据，\r\n\r\n并且不可恢复。现在是否重新计算？"))) {
        reject();
        return;
    }
    // An empty warehouse box has no key to pass on; the dialog stays open.
    if (comCk->currentIndex() < 0) return;
    btnSave->setEnabled(false);
    const StockRepair::RecomputeResult result = StockRepair::Recompute(
        KeyedCombo::currentKey(comCk), tdate1->date().toString(QStringLiteral("yyyy-MM-dd")),
        [this](int done, int total) {
            // A total of 0 is raised to 1, again to avoid the busy indicator.
            progress->setRange(0, std::max(total, 1));
            progress->setValue(done);
            lblProgress->setText(QStringLiteral("正在计算：%1 / %2").arg(done).arg(total));
            // Lets the bar and label repaint but holds back mouse and key input, so no second run
            // can start from inside this one.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    btnSave->setEnabled(true);
    // existing() may give null when no check window is there; otherwise its list is read again, as
    // the balances it compares have changed.
    if (TF_kccx_Hd* check = Kept<TF_kccx_Hd>::existing()) check->btnSearch1Click();
    if (result.failed.isEmpty()) {
        Prompt::Info(QStringLiteral("重新计算完成！"));
    } else {
        // The other cards are done; the named ones stay as they were and a repeated run takes them.
        const QStringList shown = result.failed.mid(0, 20);
        // The message counts all failures but names at most 20: with 35 it says 35, lists 20 and
        // ends with the dots; with exactly 20 there are no dots.
        Prompt::Info(
            QStringLiteral(
                "重新计算完成，但以下%1个商品的结存数据未能重新计算（保持原样），请稍后再次计算：\r\n\r\n")
                .arg(result.failed.size()) +
            shown.join(QStringLiteral("\r\n")) +
            (result.failed.size() > shown.size() ? QStringLiteral("\r\n……") : QString()));
    }
    accept();
}

void TF_Kccx_Js::onSaveKey() { btnSaveClick(); }

TF_Kccx_Js* F_Kccx_Js() { return Kept<TF_Kccx_Js>::get(); }

#include "moc_Kccx_Js.cpp"
