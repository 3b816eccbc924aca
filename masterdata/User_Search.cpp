/*
 * Collects up to four search texts and turns them into a GridFilter for the staff list.
 * FormActivate starts each showing empty and unconfirmed, and OK stores the filter before it
 * accepts. A caller reads confirmed() first and filter() after it.
 */
#include "masterdata/User_Search.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/database/CommSanitize.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"

TF_User_Search::TF_User_Search(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_User_Search"));
    setWindowTitle(QStringLiteral("员工查询"));
    FormBuilder ui(this);
    tname = ui.make<QLineEdit>("tname");
    tduty = ui.make<QLineEdit>("tduty");
    ttele = ui.make<QLineEdit>("ttele");
    taddress = ui.make<QLineEdit>("taddress");
    tname->setMinimumWidth(220);
    ui.row(QStringLiteral("员工姓名："), tname);
    ui.row(QStringLiteral("所任职务："), tduty);
    ui.row(QStringLiteral("联系电话："), ttele);
    ui.row(QStringLiteral("联系地址："), taddress);
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnCancel = ui.button("btnCancel", QStringLiteral("取消(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_User_Search::btnOKClick);
    Guarded::connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_User_Search::FormActivate() {
    for (QLineEdit* e : {tname, tduty, ttele, taddress}) e->clear();
    // Cancelling leaves this false while m_filter still holds the filter of the last confirmed
    // search, so the filter alone does not tell whether the user pressed OK.
    m_confirmed = false;
    tname->setFocus();
}

void TF_User_Search::btnOKClick() {
    GridFilter filter;  // OR-joined: every form of every typed text
    // Pairs each input with the columns it searches. The name is looked for in u_jm as well as in
    // u_name.
    const std::pair<QStringList, QLineEdit*> wanted[] = {
        {{QStringLiteral("u_name"), QStringLiteral("u_jm")}, tname},
        {{QStringLiteral("u_duty")}, tduty},
        {{QStringLiteral("u_tele")}, ttele},
        {{QStringLiteral("u_address")}, taddress},
    };
    // A name "ab" and a duty "cd" together keep rows with ab in u_name or u_jm as well as rows
    // with cd in u_duty; filling in more fields widens the result.
    for (const auto& [fields, edit] : wanted)
        for (const QString& form : Comm::SearchForms(edit->text().trimmed()))
            filter.addContains(fields, form);
    m_filter = filter;
    m_confirmed = true;
    accept();
}

TF_User_Search* F_User_Search() { return Kept<TF_User_Search>::get(); }

#include "moc_User_Search.cpp"
