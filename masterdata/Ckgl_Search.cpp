/*
 * Turns four text fields into a GridFilter for the warehouse list. It runs no query: btnOKClick
 * stores the filter and sets the confirmed flag, and the caller reads both once the dialog has
 * closed.
 */
#include "masterdata/Ckgl_Search.h"

#include <QLineEdit>
#include <QPushButton>

#include "kit/Kept.h"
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

// Only the flag is reset. The typed texts and the last filter stay, so a search can be refined.
void TF_Ckgl_Search::FormActivate() { m_confirmed = false; }

void TF_Ckgl_Search::btnOKClick() {
    GridFilter filter;
    // The fields narrow each other: a name and a telephone must both match.
    filter.join = GridFilter::Join::And;
    // Matched as typed: the text is bound as a value, nothing needs removing.
    const auto text = [](const QLineEdit* e) { return e->text().trimmed(); };
    // The name is looked for in ck_jm as well as in ck_name, so the short form finds a warehouse
    // too.
    filter.addContains({QStringLiteral("ck_name"), QStringLiteral("ck_jm")}, text(tname));
    filter.addContains({QStringLiteral("ck_fzr")}, text(tfzr));
    filter.addContains({QStringLiteral("ck_tele")}, text(ttele));
    filter.addContains({QStringLiteral("ck_address")}, text(taddress));
    m_filter = filter;
    m_confirmed = true;
    accept();
}

TF_Ckgl_Search* F_Ckgl_Search() { return Kept<TF_Ckgl_Search>::get(); }

#include "moc_Ckgl_Search.cpp"
