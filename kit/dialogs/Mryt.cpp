/*
 * Shows one stored tip at a time and remembers which one was last shown. FormActivate loads the
 * start flag and picks a tip, the two buttons step through the ids in a circle, and all three end
 * in showTip. That method writes the mark, the date and the flag in one transaction and then fills
 * the label. m_current links the calls: the buttons search from the id showTip left there.
 */
#include "kit/dialogs/Mryt.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/state/CommClock.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"

TF_Mryt::TF_Mryt(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("F_Mryt"));
    setWindowTitle(QStringLiteral("每日一贴"));
    FormBuilder ui(this);
    auto* group = new QGroupBox(QStringLiteral("操作提示"), this);
    auto* inside = new QVBoxLayout(group);
    lMsg = ui.make<QLabel>("lMsg");
    lMsg->setWordWrap(true);
    lMsg->setFixedWidth(290);
    lMsg->setMinimumHeight(90);
    lMsg->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    inside->addWidget(lMsg);
    ui.add(group);
    chkDisp = ui.make<QCheckBox>("chkDisp");
    chkDisp->setText(QStringLiteral("启动时显示"));
    ui.add(chkDisp);
    btnPrev = ui.button("btnPrev", QStringLiteral("上一贴"));
    btnNext = ui.button("btnNext", QStringLiteral("下一贴"));
    btnExit = ui.button("btnExit", QStringLiteral("退出"));
    ui.fixedSize();
    Guarded::connect(btnPrev, &QPushButton::clicked, this, &TF_Mryt::btnPrevClick);
    Guarded::connect(btnNext, &QPushButton::clicked, this, &TF_Mryt::btnNextClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &TF_Mryt::reject);
}

void TF_Mryt::FormActivate() {
    m_current = 0;
    lMsg->clear();
    // Load the box before showTip runs, because showTip writes its state back to the table.
    chkDisp->setChecked(DBO::QueryValue(QStringLiteral(
                            "SELECT t_mryt FROM jxc_txdisp ORDER BY id LIMIT 1")) == QLatin1String("1"));
    // Unmarked tips sort before the marked one. With tips 1 to 3 and 1 marked, the rows are 2 and
    // 3, and an undated 2 is shown. With 2 marked and 1 dated on an earlier day, the rows are 1
    // and 3, and 3 is shown.
    const DBO::Rows first =
        DBO::OpenSelectSql(QStringLiteral("SELECT id, mr_rq FROM jxc_mryt ORDER BY mr_state, id LIMIT 2"));
    if (first.isEmpty()) return;
    const QString rq = first.text(0, QStringLiteral("mr_rq"));
    int id = 0;
    if (rq.isEmpty() || rq == Comm::Clock::todayText())
        id = first.integer(0, QStringLiteral("id"));
    else if (first.count() > 1)
        id = first.integer(1, QStringLiteral("id"));
    else
        id = DBO::QueryInt(QStringLiteral("SELECT MIN(id) FROM jxc_mryt"));
    showTip(id);
}

void TF_Mryt::btnNextClick() {
    int id = DBO::QueryInt(QStringLiteral("SELECT MIN(id) FROM jxc_mryt WHERE id > ?"), {m_current});
    // No higher id gives 0, so the search wraps: with ids 1, 2 and 5, the step from 5 leads to 1.
    if (id == 0) id = DBO::QueryInt(QStringLiteral("SELECT MIN(id) FROM jxc_mryt"));
    if (id != 0) showTip(id);
}

void TF_Mryt::btnPrevClick() {
    int id = DBO::QueryInt(QStringLiteral("SELECT MAX(id) FROM jxc_mryt WHERE id < ?"), {m_current});
    if (id == 0) id = DBO::QueryInt(QStringLiteral("SELECT MAX(id) FROM jxc_mryt"));
    if (id != 0) showTip(id);
}

// The tip shown becomes current and the marked one; the start flag follows the box.
void TF_Mryt::showTip(int id) {
    m_current = id;
    Comm::Transaction t;
    // Clear the old mark first; in the reverse order this statement would wipe the new one too.
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_mryt SET mr_state = '0'"));
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_mryt SET mr_state = '1', mr_rq = ? WHERE id = ?"),
                     {Comm::Clock::todayText(), id});
    storeStartFlag();
    t.commit();
    lMsg->setText(DBO::QueryValue(QStringLiteral("SELECT mr_ts FROM jxc_mryt WHERE id = ?"), {id}));
}

void TF_Mryt::storeStartFlag() {
    DBO::ExecSqlText(QStringLiteral("UPDATE jxc_txdisp SET t_mryt = ?"),
                     {chkDisp->isChecked() ? QStringLiteral("1") : QStringLiteral("0")});
}

void TF_Mryt::reject() {
    storeStartFlag();
    FormBase::reject();
}

TF_Mryt* F_Mryt() { return Kept<TF_Mryt>::get(); }

#include "moc_Mryt.cpp"
