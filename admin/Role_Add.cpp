/*
 * Edits one role: its name, and a tree of rights saved as one text of "1" and "0" per module, each
 * in the jxc_role column named by that module. FormActivate fills the form and sets m_id when the
 * role to change is found; btnOKClick relies on that id and on Comm::argMode to choose between
 * update and insert, so activation must come before saving. Comm::RightsCatalogue() drives the
 * tree, the loading and the saving alike, and a right is known only by its position in its
 * module's list.
 */
#include "admin/Role_Add.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommLog.h"
#include "core/state/CommNumbering.h"
#include "core/state/CommRights.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/Prompt.h"
#include "platform/Trees.h"

TF_Role_Add::TF_Role_Add(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Role_Add"));
    setWindowTitle(QStringLiteral("增加角色"));
    resize(440, 560);
    FormBuilder ui(this);
    auto* nameGroup = new QGroupBox(QStringLiteral("角色信息"), this);
    auto* nameInner = new QWidget(nameGroup);
    FormBuilder nameUi(nameInner);
    tname = nameUi.make<QLineEdit>("tname");
    tname->setMaxLength(16);
    KeyFilter::Install(tname);
    nameUi.row(QStringLiteral("角色名称："), tname);
    (new QVBoxLayout(nameGroup))->addWidget(nameInner);
    ui.add(nameGroup);

    auto* rightsGroup = new QGroupBox(QStringLiteral("操作权限"), this);
    chkTree = new ClassTree(rightsGroup);
    chkTree->setObjectName(QStringLiteral("chkTree"));
    chkTree->setHeaderHidden(true);
    chkTree->setCheckable(true);
    (new QVBoxLayout(rightsGroup))->addWidget(chkTree);
    ui.add(rightsGroup, 1);
    chkSele = ui.make<QCheckBox>("chkSele");
    chkSele->setText(QStringLiteral("全选"));
    ui.add(chkSele);
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnCancel = ui.button("btnCancel", QStringLiteral("取消(Esc)"));
    // QCheckBox emits clicked for the user's clicks but not for setChecked(), so code that sets
    // the box must call chkSeleClick() itself to change the tree.
    Guarded::connect(chkSele, &QCheckBox::clicked, this, &TF_Role_Add::chkSeleClick);
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Role_Add::btnOKClick);
    Guarded::connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TF_Role_Add::rightKey(const QString& column, int position) {
    return column + QLatin1Char(':') + QString::number(position);
}

// With four rights and the first and third ticked the result is "1010". Position carries the
// meaning, so putting a new right anywhere but at the end of a module's list would shift the
// meaning of texts already saved.
QString TF_Role_Add::flagText(const Comm::RightsModule& module, const QSet<QString>& ticked) {
    QString text;
    for (int n = 1; n <= module.rights.size(); ++n)
        text += ticked.contains(rightKey(module.column, n)) ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

void TF_Role_Add::setChkTree() {
    std::vector<ClassTree::Row> rows;
    for (const Comm::RightsModule& m : Comm::RightsCatalogue()) {
        // A module's row has its column as key and no parent; its rights name that column as their
        // parent, which hangs them below it.
        rows.push_back({m.column, {}, m.caption, {}});
        for (int n = 1; n <= m.rights.size(); ++n)
            rows.push_back({rightKey(m.column, n), m.column, m.rights[n - 1], {}});
    }
    chkTree->setRows(rows);
    chkTree->setAllChecked(false);
}

void TF_Role_Add::FormActivate() {
    tname->clear();
    setChkTree();
    // Cleared before the lookup, so that a role that is not found cannot leave an earlier id
    // behind for btnOKClick to update.
    m_id.clear();
    chkSele->setChecked(false);
    if (Comm::argMode == QLatin1String("modi")) {
        const DBO::Rows r =
            DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_role WHERE r_sn = ?"), {Comm::argExtra});
        if (!r.isEmpty()) {
            m_id = r.text(0, QStringLiteral("id"));
            tname->setText(r.text(0, QStringLiteral("r_name")));
            for (const Comm::RightsModule& m : Comm::RightsCatalogue()) {
                // A text "101" for five rights ticks the first and third, and the loop stops after
                // position 3. Characters beyond the module's list are ignored, and the next save
                // drops them.
                const QString flags = r.text(0, m.column);
                // A text shorter than the list leaves the newer rights unticked.
                for (int n = 1; n <= m.rights.size() && n <= flags.size(); ++n)
                    if (flags[n - 1] == QLatin1Char('1')) chkTree->setChecked(rightKey(m.column, n), true);
            }
        }
    } else {
        // A new role starts with every right ticked.
        chkSele->setChecked(true);
        chkSeleClick();
    }
    tname->setFocus();
}

void TF_Role_Add::chkSeleClick() { chkTree->setAllChecked(chkSele->isChecked()); }

void TF_Role_Add::btnOKClick() {
    if (tname->text().trimmed().isEmpty()) {
        Prompt::Info(QStringLiteral("角色名称必须填写！"));
        return;
    }
    const QString name = Comm::SanitizeInputKeepMath(tname->text().trimmed());
    // Without a row found at activation m_id is empty, and the save takes the insert path even in
    // "modi" mode.
    const bool modi = Comm::argMode == QLatin1String("modi") && !m_id.isEmpty();
    // A change leaves its own row out of the search, otherwise saving a role under its unchanged
    // name would be refused. The name compared is the sanitized one, the same that gets stored.
    const bool taken =
        modi ? DBO::RowExists(QStringLiteral("SELECT id FROM jxc_role WHERE r_name = ? AND id <> ?"),
                              {name, m_id.toInt()})
             : DBO::RowExists(QStringLiteral("SELECT id FROM jxc_role WHERE r_name = ?"), {name});
    if (taken) {
        Prompt::Info(QStringLiteral("角色名称已经存在，请重新输入！"));
        return;
    }
    const QStringList keys = chkTree->checkedKeys();
    // flagText looks up only "column:position" keys, so a module's own key among the ticked ones
    // has no effect.
    const QSet<QString> ticked(keys.begin(), keys.end());
    QStringList columns;
    DBO::Params values{name};
    // Columns and values grow in the same pass, which keeps each flag text in line with its
    // placeholder.
    for (const Comm::RightsModule& m : Comm::RightsCatalogue()) {
        columns << m.column;
        values << flagText(m, ticked);
    }
    Comm::Transaction t;
    if (modi) {
        // The id goes last to match the closing "WHERE id = ?". For columns a and b the statement
        // reads "SET r_name = ?, a = ?, b = ? WHERE id = ?".
        values << m_id.toInt();
        DBO::ExecSqlText(QStringLiteral("UPDATE jxc_role SET r_name = ?, ") +
                             columns.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ? WHERE id = ?"),
                         values);
        Comm::WriteLog(QStringLiteral("修改角色：") + name);
    } else {
        // The new number goes in front because r_sn is the first column listed. Two modules make
        // four values, hence "?, ?" plus one ", ?" per module.
        values.prepend(Comm::NextSerial(QStringLiteral("jxc_role"), QStringLiteral("r_sn")));
        DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_role (r_sn, r_name, ") +
                             columns.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (?, ?") +
                             QStringLiteral(", ?").repeated(columns.size()) + QStringLiteral(")"),
                         values);
        Comm::WriteLog(QStringLiteral("增加角色：") + name);
    }
    t.commit();
    // Reached only after the commit, so the dialog is not accepted when a statement above throws.
    accept();
}

TF_Role_Add* F_Role_Add() { return Kept<TF_Role_Add>::get(); }

#include "moc_Role_Add.cpp"
