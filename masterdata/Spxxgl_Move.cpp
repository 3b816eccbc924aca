/*
 * Moves one goods class to a place relative to another. The opener sets the source with setSource;
 * activation then reloads the tree and takes the root as the first target, and clicks in the tree
 * replace it. The OK button hands source, target and the chosen kind of move to
 * Comm::MoveGoodsClass, and a refusal keeps the dialog open.
 */
#include "masterdata/Spxxgl_Move.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "core/database/CommErrors.h"
#include "core/database/DBO.h"
#include "core/posting/GoodsClass.h"
#include "kit/GoodsClassTree.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Prompt.h"

TF_Spxxgl_Move::TF_Spxxgl_Move(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Spxxgl_Move"));
    setWindowTitle(QStringLiteral("商品类别移动"));
    resize(360, 460);
    FormBuilder ui(this);
    lgcname = ui.make<QLabel>("lgcname");
    ui.row(QStringLiteral("移动的类别："), lgcname);
    tree = new GoodsClassTree(this);
    ui.add(tree, 1);
    leibie = ui.make<QLabel>("leibie");
    ui.row(QStringLiteral("目标类别："), leibie);
    comLb = ui.make<QComboBox>("comLb");
    // btnOKClick casts the selected index to Comm::ClassMove, so the order of these entries must
    // stay in step with that enum.
    comLb->addItems({QStringLiteral("下级类别"), QStringLiteral("同级下一行"), QStringLiteral("同级上一行")});
    ui.row(QStringLiteral("移动到下面选中类别的："), comLb);
    auto* ok = ui.button("btnOK", QStringLiteral("确定移动"));
    auto* exit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    Guarded::connect(ok, &QPushButton::clicked, this, &TF_Spxxgl_Move::btnOKClick);
    Guarded::connect(exit, &QPushButton::clicked, this, [this] { reject(); });
    Guarded::connect(tree, &GoodsClassTree::classChosen, this, [this](int key) {
        // A key of zero or below is ignored, which keeps the last usable target and its label.
        if (key <= 0) return;
        m_target = key;
        leibie->setText(tree->currentName());
    });
}

void TF_Spxxgl_Move::FormActivate() {
    tree->reload();
    tree->selectRoot();
    // Read back from the selection, so target and label agree even if the user never clicks in the
    // tree.
    m_target = tree->currentClassKey();
    leibie->setText(tree->currentName());
    lgcname->setText(
        DBO::QueryValue(QStringLiteral("SELECT gc_name FROM jxc_goodsclass WHERE gc_key = ?"), {m_source}));
    comLb->setCurrentIndex(0);
}

void TF_Spxxgl_Move::btnOKClick() {
    try {
        Comm::MoveGoodsClass(m_source, m_target, static_cast<Comm::ClassMove>(comLb->currentIndex()));
    } catch (const Comm::Refusal& r) {
        Prompt::Info(r.message());
        return;
    }
    Prompt::Info(QStringLiteral("类别移动成功！"));
    if (m_reload) m_reload();
    accept();
}

TF_Spxxgl_Move* F_Spxxgl_Move() { return Kept<TF_Spxxgl_Move>::get(); }

#include "moc_Spxxgl_Move.cpp"
