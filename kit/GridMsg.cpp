/*
 * Shows a short hint on adjusting list columns and records the answer in Comm::layoutConfirmed.
 * FormActivate empties it, OK sets it to "1" before accepting, and Cancel only rejects, so after
 * an activation "1" means the user confirmed.
 */
#include "kit/GridMsg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "kit/CommFormats.h"

TF_GridMsg::TF_GridMsg(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_GridMsg"));
    setWindowTitle(QStringLiteral("列表信息界面布局调整操作提示"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("操作提示："), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    layout->addWidget(new QLabel(QStringLiteral("您可以用鼠标调整当前列表中的列的宽度，"), this));
    layout->addWidget(new QLabel(QStringLiteral("可以使用鼠标移动列的位置。"), this));
    layout->addWidget(new QLabel(QStringLiteral("调整结束后使用<span style=\"color:blue\">鼠标右键</span>保存调整的结果。"), this));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton(QStringLiteral("确定(F5)"), this);
    ok->setObjectName(QStringLiteral("btnOK"));
    auto* cancel = new QPushButton(QStringLiteral("退出(Esc)"), this);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    for (auto* b : {ok, cancel}) {
        // Without this, Enter could press a button of the dialog that happens to be its
        // auto-default.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &TF_GridMsg::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TF_GridMsg::FormActivate() { Comm::layoutConfirmed.clear(); }

void TF_GridMsg::btnOKClick() {
    Comm::layoutConfirmed = QStringLiteral("1");
    accept();
}

// One parentless window is made on the first call and handed out again afterwards, so the answer
// is reset at activation and not in the constructor.
TF_GridMsg* F_GridMsg() {
    static TF_GridMsg* form = nullptr;
    if (!form) form = new TF_GridMsg;
    return form;
}

#include "moc_GridMsg.cpp"
