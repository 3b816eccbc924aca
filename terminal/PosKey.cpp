/*
 * Lets the operator give till functions new shortcut keys by pressing them in a box. The boxes
 * start disabled; the start button enables them, and from then on eventFilter catches each key,
 * turns it into a code on release and hands it to saveValue, which checks it and writes jxc_gnb.
 * Boxes and PosComm::FunctionCaptions share one index, and that is how a box finds its function
 * and a function its box.
 */
#include "terminal/PosKey.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Prompt.h"
#include "terminal/PosComm.h"

TF_PosKey::TF_PosKey(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_PosKey"));
    setWindowTitle(QStringLiteral("快捷键设置"));
    FormBuilder ui(this);
    FormGrid grid = ui.grid(1);
    auto* head = new QLabel(QStringLiteral("快捷键："), this);
    grid.pair(QStringLiteral("功能表："), head);
    const QStringList& functions = PosComm::FunctionCaptions();
    for (int i = 0; i < functions.size(); ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("tKey%1").arg(i));
        // Read-only because the box shows a key's name, never typed characters; the text is set by
        // FormActivate and saveValue.
        box->setReadOnly(true);
        box->setMinimumWidth(140);
        box->installEventFilter(this);
        // Hidden boxes are added too, otherwise the later index lookups would shift or run past
        // the end.
        keyBoxes.push_back(box);
        QLabel* caption = grid.pair(functions[i] + QStringLiteral("："), box);
        // 修改折扣 has no box of its own: its key is set in the database only.
        if (functions[i] == QStringLiteral("修改折扣")) {
            caption->hide();
            box->hide();
        }
    }
    auto* note = new QLabel(QStringLiteral("快捷键不能设置成数字键或字母键，请选用各功能键！\n"
                                           "(默认F5为“付款”的快捷键，上下方向键为选择记录键！)"),
                            this);
    note->setObjectName(QStringLiteral("lNote"));
    note->setStyleSheet(QStringLiteral("color: red;"));
    ui.add(note);
    btnStart = ui.button("btnStart", QStringLiteral("单击该按钮开始设置快捷键"));
    btnOK = ui.button("btnOK", QStringLiteral("确定"));
    btnCancel = ui.button("btnCancel", QStringLiteral("退出"));
    ui.fixedSize();
    Guarded::connect(btnStart, &QPushButton::clicked, this, &TF_PosKey::btnStartClick);
    // Each key is stored the moment it is accepted, so this button has nothing left to save and
    // the exit button takes nothing back.
    Guarded::connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    Guarded::connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Names are read afresh from the database, and the boxes are locked again until the start button
// is clicked.
void TF_PosKey::FormActivate() {
    const QStringList& functions = PosComm::FunctionCaptions();
    for (int i = 0; i < functions.size(); ++i) {
        keyBoxes[size_t(i)]->setText(PosComm::FunctionKeyName(functions[i]));
        keyBoxes[size_t(i)]->setEnabled(false);
    }
    btnStart->setFocus();
}

void TF_PosKey::btnStartClick() {
    // Enabled before the focus call, since a disabled widget cannot take the focus.
    for (QLineEdit* box : keyBoxes) box->setEnabled(true);
    keyBoxes.front()->setFocus();
}

// Checks run from unknown key through key in use to key that cannot be assigned, and only then is
// anything written. Just the in-use case gives a message; the other two end silently.
void TF_PosKey::saveValue(const QString& function, int code) {
    if (code == 0) return;
    QString owner = DBO::QueryValue(
        QStringLiteral("SELECT gn_name FROM jxc_gnb WHERE gn_jz = ? ORDER BY id LIMIT 1"), {code});
    // The fixed keys are consulted only when no row has the code, so a function stored under F5 is
    // named by its own caption. F1 and F12 are reserved this way even without a row.
    if (owner.isEmpty()) {
        if (code == PosComm::kKeyF5)
            owner = QStringLiteral("付款结账");
        else if (code == PosComm::kKeyF1)
            owner = QStringLiteral("帮助");
        else if (code == PosComm::kKeyF12)
            owner = QStringLiteral("锁定屏幕");
    }
    if (!owner.isEmpty()) {
        Prompt::Info(QStringLiteral("该键已设置为 “") + owner +
                     QStringLiteral("” 的快捷键，\r\n\r\n请选择其它键！"));
        return;
    }
    const QString name = PosComm::KeyCodeName(code);
    // Letters and digits end here: A has code 65, for which KeyCodeName has no name.
    if (name.isEmpty()) return;
    {
        Comm::Transaction t;
        // A function without a row gets one on its first assignment; otherwise every row with that
        // name is updated.
        if (DBO::QueryInt(QStringLiteral("SELECT COUNT(*) FROM jxc_gnb WHERE gn_name = ?"), {function}) > 0)
            DBO::ExecSqlText(QStringLiteral("UPDATE jxc_gnb SET gn_jz = ? WHERE gn_name = ?"),
                             {code, function});
        else
            DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_gnb (gn_name, gn_jz) VALUES (?, ?)"),
                             {function, code});
        t.commit();
    }
    // Reached only after the commit, so the box never shows a key that was not stored.
    const int index = int(PosComm::FunctionCaptions().indexOf(function));
    if (index >= 0) keyBoxes[size_t(index)]->setText(name);
}

bool TF_PosKey::eventFilter(QObject* watched, QEvent* event) {
    const auto it = std::find(keyBoxes.begin(), keyBoxes.end(), watched);
    if (it == keyBoxes.end() || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return FormBase::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // Esc still closes; every other key belongs to the box, so F5 or Enter never act on the dialog.
    if (key->key() == Qt::Key_Escape) return false;
    // Acting on the release assigns a held key once, however long it repeats; the releases
    // generated by auto-repeat are skipped.
    if (event->type() == QEvent::KeyRelease && !key->isAutoRepeat()) {
        const QString function = PosComm::FunctionCaptions().value(int(it - keyBoxes.begin()));
        // This runs as an event filter, outside Guarded::connect, and Qt does not support
        // exceptions passing through its event dispatch, so they are reported here.
        try {
            saveValue(function, PosComm::KeyCode(key));
        } catch (const std::exception& e) {
            Guarded::report(e);
        }
    }
    // Presses are swallowed as well as releases, which keeps Tab from moving the focus while a key
    // is being chosen.
    return true;
}

TF_PosKey* F_PosKey() { return Kept<TF_PosKey>::get(); }

#include "moc_PosKey.cpp"
