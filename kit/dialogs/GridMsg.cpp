/*
 * Shows advice on rearranging a list's columns and records the answer in the shared string
 * Comm::layoutConfirmed, where "1" means confirmed.
 */
#include "kit/dialogs/GridMsg.h"

#include <QLabel>
#include <QPushButton>

#include "kit/CommFormats.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"

TF_GridMsg::TF_GridMsg(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_GridMsg"));
    setWindowTitle(QStringLiteral("列表信息界面布局调整操作提示"));
    FormBuilder ui(this);
    auto* title = ui.make<QLabel>("lblTitle");
    title->setText(QStringLiteral("操作提示："));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    ui.add(title);
    // The third line holds markup, which a label detects by itself and renders as rich text; the
    // others show as plain text.
    for (const QString& line :
         {QStringLiteral("您可以用鼠标调整当前列表中的列的宽度，"),
          QStringLiteral("可以使用鼠标移动列的位置。"),
          QStringLiteral("调整结束后使用<span style=\"color:blue\">鼠标右键</span>保存调整的结果。")})
        ui.add(new QLabel(line, this));
    Guarded::connect(ui.button("btnOK", QStringLiteral("确定(F5)")), &QPushButton::clicked, this,
                     &TF_GridMsg::btnOKClick);
    Guarded::connect(ui.button("btnCancel", QStringLiteral("退出(Esc)")), &QPushButton::clicked, this,
                     &QDialog::reject);
    ui.fixedSize();
}

// The answer is cleared at each activation, so leaving by the exit button yields an empty string
// even when an earlier run had confirmed.
void TF_GridMsg::FormActivate() { Comm::layoutConfirmed.clear(); }

void TF_GridMsg::btnOKClick() {
    Comm::layoutConfirmed = QStringLiteral("1");
    accept();
}

TF_GridMsg* F_GridMsg() { return Kept<TF_GridMsg>::get(); }

#include "moc_GridMsg.cpp"
