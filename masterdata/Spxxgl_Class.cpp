/*
 * Lets the user pick one goods class and hands its code back. Comm::argGoodsSn works in both
 * directions: it arrives with the number of selected goods, is emptied on opening, and holds the
 * class code only after a confirmed choice. Each classChosen signal of the tree updates both the
 * label and m_choice, which btnOKClick() returns.
 */
#include "masterdata/Spxxgl_Class.h"

#include <QLabel>
#include <QPushButton>

#include "core/state/CommArgs.h"
#include "kit/GoodsClassTree.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Prompt.h"

TF_Spxxgl_Class::TF_Spxxgl_Class(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Spxxgl_Class"));
    setWindowTitle(QStringLiteral("修改商品类别"));
    resize(360, 460);
    FormBuilder ui(this);
    tree = new GoodsClassTree(this);
    ui.add(tree, 1);
    lCount = ui.make<QLabel>("lCount");
    ui.row(QStringLiteral("选择商品个数："), lCount);
    lClass = ui.make<QLabel>("lClass");
    ui.row(QStringLiteral("选择商品类别："), lClass);
    auto* ok = ui.button("btnOK", QStringLiteral("确定(F5)"));
    auto* exit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    Guarded::connect(ok, &QPushButton::clicked, this, &TF_Spxxgl_Class::btnOKClick);
    Guarded::connect(exit, &QPushButton::clicked, this, [this] { reject(); });
    Guarded::connect(tree, &GoodsClassTree::classChosen, this, [this] {
        lClass->setText(tree->currentName());
        m_choice = tree->currentCode();
    });
}

void TF_Spxxgl_Class::FormActivate() {
    lCount->setText(Comm::argGoodsSn);
    Comm::argGoodsSn.clear();  // leaving with Esc returns no class
    tree->reload();
    tree->selectRoot();
    // Cleared after the tree calls, so that a class reported while they run does not count as the
    // user's choice.
    lClass->clear();
    m_choice.clear();
}

void TF_Spxxgl_Class::btnOKClick() {
    // The dialog stays open without a choice, as an empty code would read as a cancelled one.
    if (m_choice.isEmpty()) {
        Prompt::Info(QStringLiteral("请选择商品类别！"));
        return;
    }
    Comm::argGoodsSn = m_choice;
    accept();
}

TF_Spxxgl_Class* F_Spxxgl_Class() { return Kept<TF_Spxxgl_Class>::get(); }

#include "moc_Spxxgl_Class.cpp"
