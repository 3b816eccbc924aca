#include "masterdata/Ckgl_Search.h"

#include <QLineEdit>
#include <QPushButton>

#include "kit/Kept.h"
#include "masterdata/Ckgl.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"

TF_Ckgl_Search::TF_Ckgl_Search(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Ckgl_Search"));
    setWindowTitle(QStringLiteral("仓库查找"));
    FormBuilder ui(this);
    tname = ui.make<QLineEdit>("tname");
    tfzr = ui.make<QLineEdit>("tfzr");
    ttele = ui.make<QLineEdit>("ttele");
    taddress = ui.make<QLineEdit>("taddress");
    tname->setMinimumWidth(220);
    ui.row(QStringLiteral("仓库名称："), tname);
    ui.row(QStringLiteral("负  责  人："), tfzr);
    ui.row(QStringLiteral("联系电话："), ttele);
    ui.row(QStringLiteral("仓库地址："), taddress);
    btnOK = ui.button("btnOK", QStringLiteral("查询(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Ckgl_Search::btnOKClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Ckgl_Search::btnOKClick() {
    GridFilter filter;
    filter.join = GridFilter::Join::And;
    const auto add = [&filter](QStringList fields, const QLineEdit* e) {
        // Matched as typed: the text is bound as a value, nothing needs removing.
        const QString text = e->text().trimmed();
        if (!text.isEmpty()) filter.conditions.push_back({std::move(fields), text});
    };
    add({QStringLiteral("ck_name"), QStringLiteral("ck_jm")}, tname);
    add({QStringLiteral("ck_fzr")}, tfzr);
    add({QStringLiteral("ck_tele")}, ttele);
    add({QStringLiteral("ck_address")}, taddress);
    F_Ckgl()->applySearch(filter, QStringLiteral("id"), Qt::DescendingOrder);
    accept();
}

TF_Ckgl_Search* F_Ckgl_Search() { return Kept<TF_Ckgl_Search>::get(); }

#include "moc_Ckgl_Search.cpp"
