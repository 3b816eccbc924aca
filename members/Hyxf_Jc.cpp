/*
 * Tops up a member's count card. The first page shows the member and the existing lines; the
 * second collects new lines in a scratch table, kept per operator. Saving sums those lines, takes
 * the money in a charge dialog, then books the top-up and sends a text message. hySn must be set
 * before the form is activated, since every query and the booking use it. The scratch lines are
 * emptied on activation, on entering the second page and on closing.
 */
#include "members/Hyxf_Jc.h"

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include "core/database/CommErrors.h"
#include "core/database/CommNumbers.h"
#include "core/database/DBO.h"
#include "core/members/MemberIssue.h"
#include "core/members/MemberSms.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/dialogs/Hycs_Add.h"
#include "kit/dialogs/Hygl_Sf.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

TF_Hyxf_Jc* F_Hyxf_Jc() { return Kept<TF_Hyxf_Jc>::get(); }

TF_Hyxf_Jc::TF_Hyxf_Jc(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Hyxf_Jc"));
    setWindowTitle(QStringLiteral("计次卡续费"));
    resize(820, 480);
    FormBuilder ui(this);
    pageControl = ui.tabs("pageControl");

    FormBuilder first = ui.page(pageControl, "TabSheet1", QStringLiteral("该会员计次消费情况"));
    FormBuilder card = first.group("grpCard", QStringLiteral("会员卡信息"));
    FormGrid cg = card.grid(3);
    lblBh = card.make<QLabel>("lblBh");
    lblName = card.make<QLabel>("lblName");
    lblYe = card.make<QLabel>("lblYe");
    cg.pair(QStringLiteral("会员卡号："), lblBh);
    cg.pair(QStringLiteral("会员姓名："), lblName);
    cg.pair(QStringLiteral("卡内余额："), lblYe);
    FormBuilder lines = first.group("grpLines", QStringLiteral("该会员已存在的计次项目"), 1);
    FormBar bar1 = lines.bar();
    btnNew = bar1.button("btnNew", QStringLiteral("添加新的计次项目"));
    btnExit = bar1.button("btnExit", QStringLiteral("退出"));
    bar1.stretch();
    gridHycs = lines.make<DataGrid>("gridHycs");
    gridHycs->setColumns(CountCardScratch::Columns());
    Q_Hycs = new SqlRowModel(this);
    gridHycs->setModel(Q_Hycs);
    lines.add(gridHycs, 1);

    FormBuilder second = ui.page(pageControl, "TabSheet2", QStringLiteral("添加新的计次项目"));
    FormBar bar2 = second.bar();
    btnAdd = bar2.button("btnAdd", QStringLiteral("增加"));
    btnModi = bar2.button("btnModi", QStringLiteral("修改"));
    btnDele = bar2.button("btnDele", QStringLiteral("删除"));
    btnSave = bar2.button("btnSave", QStringLiteral("保存"));
    bar2.stretch();
    gridTmp = second.make<DataGrid>("gridTmp");
    gridTmp->setColumns(CountCardScratch::Columns());
    Q_Hycstmp = new SqlRowModel(this);
    gridTmp->setModel(Q_Hycstmp);
    second.add(gridTmp, 1);

    // Only switches the tab; the change of page is what clears the scratch lines, through
    // pageChanged, so clicking the tab itself does the same.
    Guarded::connect(btnNew, &QPushButton::clicked, this, [this] { pageControl->setCurrentIndex(1); });
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    Guarded::connect(btnAdd, &QPushButton::clicked, this, [this] { CountCardScratch::Add(Q_Hycstmp); });
    Guarded::connect(btnModi, &QPushButton::clicked, this,
                     [this] { CountCardScratch::Modify(gridTmp, Q_Hycstmp); });
    Guarded::connect(btnDele, &QPushButton::clicked, this,
                     [this] { CountCardScratch::Delete(gridTmp, Q_Hycstmp); });
    Guarded::connect(btnSave, &QPushButton::clicked, this, &TF_Hyxf_Jc::btnSaveClick);
    Guarded::connect(pageControl, &QTabWidget::currentChanged, this, [this](int i) { pageChanged(i); });
}

void TF_Hyxf_Jc::FormActivate() {
    // The form can be activated more than once, so the result of an earlier top-up is reset here;
    // only a completed booking sets it again.
    m_saved = false;
    {
        const QSignalBlocker quiet(pageControl);
        pageControl->setCurrentIndex(0);
    }
    loadMember();
    CountCardScratch::Clear();
    CountCardScratch::Load(Q_Hycstmp);
    btnNew->setFocus();
}

// Runs on activation and again after a save, so the balance and the lines show what was just
// booked. An unknown member leaves the labels blank.
void TF_Hyxf_Jc::loadMember() {
    const DBO::Rows m = DBO::OpenSelectSql(
        QStringLiteral("SELECT hy_bh, hy_name, hy_zhje FROM jxc_hyxx WHERE hy_sn = ?"), {hySn});
    lblBh->setText(m.isEmpty() ? QString() : m.text(0, QStringLiteral("hy_bh")));
    lblName->setText(m.isEmpty() ? QString() : m.text(0, QStringLiteral("hy_name")));
    lblYe->setText(m.isEmpty()
                       ? QString()
                       : QString::number(m.num(0, QStringLiteral("hy_zhje")), 'f', Comm::AmountDecimals()));
    // The member's lines, newest first.
    Q_Hycs->setQuery(
        QStringLiteral(
            "SELECT a.id, a.g_sn, g.g_name, a.hc_rq, a.hc_je, a.hc_cs, a.a_name, a.hc_note FROM "
            "jxc_hycs a LEFT JOIN jxc_goods g ON g.g_sn = a.g_sn WHERE a.hy_sn = ? ORDER BY a.id DESC"),
        {hySn});
    Q_Hycs->open();
}

// Going back to the first page and returning here therefore drops lines that were not saved.
void TF_Hyxf_Jc::pageChanged(int index) {
    if (index != 1) return;
    // Every top-up starts from no lines.
    CountCardScratch::Clear();
    CountCardScratch::Load(Q_Hycstmp);
}

void TF_Hyxf_Jc::btnSaveClick() {
    if (gridTmp->rowCount() == 0) return;
    // Only this operator's lines count, and the join leaves out lines whose goods no longer exist.
    // Lines of 100 and 50 give 150; no lines give 0 through COALESCE.
    const double total = DBO::QueryDouble(
        QStringLiteral(
            "SELECT COALESCE(SUM(t.hc_je), 0) FROM jxc_hycstmp t JOIN jxc_goods g ON g.g_sn = t.g_sn "
            "WHERE t.a_name = ?"),
        {Comm::adminName});
    Comm::MemberTenders tenders;
    // A total of zero skips the charge dialog: the top-up is still booked, with empty tenders.
    if (Comm::NumText(total) != QLatin1String("0")) {
        // The money is taken before anything is written: a cancelled charge keeps the lines, writes nothing.
        TF_Hygl_Sf* charge = F_Hygl_Sf();
        Comm::ArgGuard args{{Comm::argDocKind, QString()}, {Comm::argContext, QString()}};
        // The answer is cleared when args leaves this block, so argMode has to be read inside it.
        args.clearOnExit(Comm::argMode);
        charge->hideReceiptBox();  // the top-up has no movement number to print a slip for
        charge->setAmountDue(total);
        Modal::Show(*charge);
        if (Comm::argMode != QLatin1String("1")) return;
        tenders = charge->tenders();
    }
    Comm::CountCardTopUpDone r;
    // A refusal is shown and the method ends with the scratch lines still in the grid, so the user
    // can correct them and save again.
    try {
        r = Comm::TopUpCountCard(hySn, tenders);
    } catch (const Comm::Refusal& e) {
        Prompt::Info(e.message());
        return;
    }
    if (!r.done()) return;
    m_saved = true;
    // After the commit: a gateway that fails costs only the message.
    try {
        Comm::SendCountCardTopUpSms(hySn, r.total, r.uses);
    } catch (const std::exception& e) {
        Guarded::report(e);
    }
    loadMember();
    pageControl->setCurrentIndex(0);
}

// In Qt both accept and reject end in done, so this one place covers each way of closing. The
// scratch lines are database rows and would otherwise outlive the dialog.
void TF_Hyxf_Jc::done(int result) {
    CountCardScratch::Clear();
    Q_Hycstmp->close();
    Q_Hycs->close();
    FormBase::done(result);
}

#include "moc_Hyxf_Jc.cpp"
