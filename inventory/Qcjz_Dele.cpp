/*
 * Deletes the opening entries of a list of goods in one warehouse and reports each goods that
 * stayed. The list comes in through setRows, FormActivate resets the results and shows the list's
 * size, and btnOKClick makes one DeleteOpeningStock call a goods. The results stay in deleted and
 * ran after the run.
 */
#include "inventory/Qcjz_Dele.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "core/database/CommErrors.h"
#include "core/posting/OpeningStock.h"
#include "core/state/CommArgs.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Prompt.h"

TF_Qcjz_Dele::TF_Qcjz_Dele(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Qcjz_Dele"));
    setWindowTitle(QStringLiteral("批量删除期初建账商品"));
    resize(520, 380);
    FormBuilder ui(this);
    lblCount = ui.make<QLabel>("lblCount");
    ui.row(QStringLiteral("选择商品个数："), lblCount);
    auto* note1 = new QLabel(QStringLiteral("已经发生业务的商品不会删除，"), this);
    auto* note2 = new QLabel(QStringLiteral("请确认无误后点击“确认删除”按钮。"), this);
    for (QLabel* l : {note1, note2}) l->setStyleSheet(QStringLiteral("color: red"));
    ui.add(note1);
    ui.add(note2);
    FormBuilder box = ui.group("gbResult", QStringLiteral("删除结果提示"), 1);
    mResult = box.make<QPlainTextEdit>("mResult");
    mResult->setReadOnly(true);
    box.add(mResult, 1);
    btnOK = ui.button("btnOK", QStringLiteral("确认删除(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Qcjz_Dele::btnOKClick);
    // Leaving by this button also empties the shared Comm::argGoodsSn, from which the bulk entry
    // dialog takes its goods.
    Guarded::connect(btnExit, &QPushButton::clicked, this, [this] {
        Comm::argGoodsSn.clear();
        reject();
    });
}

void TF_Qcjz_Dele::FormActivate() {
    deleted = 0;
    ran = false;
    mResult->clear();
    lblCount->setText(QString::number(m_rows.size()));
}

void TF_Qcjz_Dele::setRows(const QString& ckSn, std::vector<Row> rows) {
    m_ckSn = ckSn;
    m_rows = std::move(rows);
}

void TF_Qcjz_Dele::btnOKClick() {
    if (!Prompt::Ask(QStringLiteral("您确定要删除选中期初建账商品信息吗！"))) return;
    mResult->clear();
    // Set only once the question is answered with yes, and before the loop, so it holds even if no
    // goods could be deleted.
    ran = true;
    int count = 0;
    for (const Row& r : m_rows) {
        // Declared anew for each goods, so a document number found for one cannot show up in the
        // message of the next.
        QString usedBy;
        // The try stands inside the loop: a goods that fails is named in the box and the next one
        // still gets its turn.
        try {
            // Each goods is its own transaction, its business asked again under the write lock.
            if (Comm::DeleteOpeningStock(r.gSn, m_ckSn, &usedBy)) {
                ++count;
                continue;
            }
            mResult->appendPlainText(QStringLiteral("商品编号：") + r.gSn + QStringLiteral(" 商品名称：") +
                                     r.name + QStringLiteral("  已发生过业务，单据号：") + usedBy +
                                     QStringLiteral(" 不能删除！"));
        } catch (const std::exception& e) {
            mResult->appendPlainText(QStringLiteral("商品编号：") + r.gSn + QStringLiteral(" 商品名称：") +
                                     r.name + QStringLiteral("  删除失败：") + Comm::FailureText(e));
        }
    }
    // Adds up over the runs since FormActivate, while the message gives this run alone: 3 deleted
    // and then 1 leaves 4 here and shows 1.
    deleted += count;
    Prompt::Info(QStringLiteral("成功删除：") + QString::number(count) + QStringLiteral("  个商品信息。"));
}

TF_Qcjz_Dele* F_Qcjz_Dele() { return Kept<TF_Qcjz_Dele>::get(); }

#include "moc_Qcjz_Dele.cpp"
