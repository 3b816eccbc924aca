/*
 * Enters the same opening quantity for many goods of one warehouse in a single run. FormActivate
 * finds the class of the goods in Comm::argGoodsSn and resets the inputs; setWarehouse supplies
 * the target. btnOKClick then hands class, warehouse and quantity to Comm::EnterOpeningStockBulk,
 * which reports its progress through a callback and returns the number entered and the goods that
 * failed.
 */
#include "inventory/Qcjz_Pl.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "core/database/DBO.h"
#include "core/posting/OpeningStock.h"
#include "core/state/CommArgs.h"
#include "core/state/CommSettings.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

TF_Qcjz_Pl::TF_Qcjz_Pl(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Qcjz_Pl"));
    setWindowTitle(QStringLiteral("批量建账"));
    FormBuilder ui(this);
    FormGrid grid = ui.grid(1);
    lblClass = ui.make<QLabel>("lblClass");
    lblClass->setMinimumWidth(200);
    grid.pair(QStringLiteral("当前类别："), lblClass);
    lblCk = ui.make<QLabel>("lblCk");
    grid.pair(QStringLiteral("存入仓库："), lblCk);
    tsl = ui.make<NumberEdit>("tsl");
    grid.pair(QStringLiteral("期初数量："), tsl);
    comFw = ui.make<QComboBox>("comFw");
    // The order of the items matters: btnOKClick goes by the index, 0 for the current class and 1
    // for all goods.
    comFw->addItems({QStringLiteral("当前类别"), QStringLiteral("全部商品")});
    grid.pair(QStringLiteral("建账范围："), comFw);
    auto* cost = new QLabel(QStringLiteral("成本价=预设进价"), this);
    cost->setObjectName(QStringLiteral("lblCost"));
    grid.pair(QString(), cost);
    auto* wait = new QLabel(QStringLiteral("批量建账时间较长，请耐心等待！"), this);
    wait->setObjectName(QStringLiteral("lblWait"));
    wait->setStyleSheet(QStringLiteral("color: red"));
    ui.add(wait);
    progress = ui.make<QProgressBar>("progress");
    ui.add(progress);
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Qcjz_Pl::btnOKClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Qcjz_Pl::FormActivate() {
    entered = 0;
    // The left join still gives a row when the goods' class number has no class record, so m_gcSn
    // is filled even then. Only a goods number that is not found gives no row, and number and
    // caption are both emptied.
    const DBO::Rows c = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT g.gc_sn, c.gc_name FROM jxc_goods g LEFT JOIN jxc_goodsclass c ON c.gc_sn = g.gc_sn "
            "WHERE g.g_sn = ?"),
        {Comm::argGoodsSn});
    m_gcSn = c.isEmpty() ? QString() : c.text(0, QStringLiteral("gc_sn"));
    lblClass->setText(c.isEmpty() ? QString() : c.text(0, QStringLiteral("gc_name")));
    tsl->setDecimals(Comm::QuantityDecimals());
    tsl->setValue(1);
    comFw->setCurrentIndex(0);
    progress->setValue(0);
    tsl->setFocus();
    tsl->selectAll();
}

void TF_Qcjz_Pl::setWarehouse(const QString& ckSn, const QString& ckName) {
    m_ckSn = ckSn;
    lblCk->setText(ckName);
}

void TF_Qcjz_Pl::btnOKClick() {
    tsl->takeTyped();
    // "当前类别" of a goods without a class would be every goods: it takes none then.
    if (comFw->currentIndex() == 0 && m_gcSn.isEmpty()) {
        Prompt::Info(QStringLiteral("当前商品没有类别，请选择“全部商品”！"));
        return;
    }
    // The class goes in for index 0 and an empty string for all goods, so the check above has to
    // come first.
    const Comm::OpeningBulkResult result = Comm::EnterOpeningStockBulk(
        m_ckSn, comFw->currentIndex() == 0 ? m_gcSn : QString(), tsl->value(), [this](int done, int total) {
            progress->setMaximum(total);
            progress->setValue(done);
            // The run blocks this thread, so the bar is repainted from here. Clicks and keys are
            // held back until later; otherwise the user could start a second run or close the
            // dialog in the middle of this one.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    entered = result.entered;
    if (!result.failed.isEmpty()) {
        // The message names at most 20 goods: with 25 failures it states 25, lists the first 20
        // and ends with an ellipsis.
        const QStringList shown = result.failed.mid(0, 20);
        Prompt::Info(QStringLiteral("成功建账：%1 个商品，以下 %2 个商品建账失败，可以再次批量建账：\r\n")
                         .arg(result.entered)
                         .arg(result.failed.size()) +
                     shown.join(QStringLiteral("\r\n")) +
                     (result.failed.size() > shown.size() ? QStringLiteral("\r\n……") : QString()));
    }
    // The dialog closes after failures too; entered then counts only the goods that succeeded.
    accept();
}

TF_Qcjz_Pl* F_Qcjz_Pl() { return Kept<TF_Qcjz_Pl>::get(); }

#include "moc_Qcjz_Pl.cpp"
