/*
 * Lists the account sets in a grid and runs the actions on the selected one. FormActivate opens
 * the registry connection and done closes it, so reload and the handlers' registry work belong
 * between the two. Handlers that act on an existing set first take a ZtRow copy through
 * currentRow, then either hand it to a dialog's row member before showing that dialog or pass its
 * id on for deletion. After adding, modifying or deleting, the grid is read again instead of being
 * patched in place.
 */
#include "admin/Ztgl.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

#include "admin/Ztgl_Add.h"
#include "admin/Ztgl_BackUp.h"
#include "core/database/DBO.h"
#include "core/schema/AccountSets.h"
#include "core/schema/DComm.h"
#include "core/state/CommLog.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/Kept.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GridRowModel.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

TF_Ztgl* F_Ztgl() { return Kept<TF_Ztgl>::get(); }

namespace {
// The column order here has to match the field list given to m_model in the constructor, because
// reload hands the rows over as plain value lists without names.
const QString kRegistrySql = QStringLiteral(
    "SELECT id, zt_sn, zt_name, zt_default, zt_forbid, zt_note, zt_dbname FROM jxc_xtzt ORDER BY id");
}

TF_Ztgl::TF_Ztgl(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("F_Ztgl"));
    setWindowTitle(QStringLiteral("帐套管理"));
    resize(640, 400);
    FormBuilder ui(this);
    auto* bar = new QHBoxLayout;
    const auto tool = [this, bar](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Push buttons in a Qt dialog are auto-default unless told otherwise, and Enter would then
        // press one of them while the user is in the grid.
        b->setAutoDefault(false);
        bar->addWidget(b);
        return b;
    };
    btn_Add = tool("btn_Add", QStringLiteral("增加"));
    btn_Modi = tool("btn_Modi", QStringLiteral("修改"));
    btn_Backup = new QToolButton(this);
    btn_Backup->setObjectName(QStringLiteral("btn_Backup"));
    btn_Backup->setText(QStringLiteral("备份恢复"));
    // InstantPopup opens the menu on the first press; the tool button has no click action of its
    // own, and the two menu actions carry the work.
    btn_Backup->setPopupMode(QToolButton::InstantPopup);
    btn_Backup->setMinimumWidth(96);
    auto* menu = new QMenu(btn_Backup);
    btnBackUp = menu->addAction(QStringLiteral("备份帐套数据到文件(&Y)"));
    btnBackUp->setObjectName(QStringLiteral("btnBackUp"));
    btnRestore = menu->addAction(QStringLiteral("从帐套备份文件恢复数据(&Z)"));
    btnRestore->setObjectName(QStringLiteral("btnRestore"));
    btn_Backup->setMenu(menu);
    bar->addWidget(btn_Backup);
    btn_Dele = tool("btn_Dele", QStringLiteral("删除"));
    btn_Exit = tool("btn_Exit", QStringLiteral("退出"));
    bar->addStretch();
    ui.add(bar);

    cxGrid_Xtzt = ui.make<DataGrid>("cxGrid_Xtzt");
    m_model = new MemoryRowModel({QStringLiteral("id"), QStringLiteral("zt_sn"), QStringLiteral("zt_name"),
                                  QStringLiteral("zt_default"), QStringLiteral("zt_forbid"),
                                  QStringLiteral("zt_note"), QStringLiteral("zt_dbname")},
                                 {}, this);
    // The set's id and database name stay out of the user's sight, yet currentRow reads both from
    // the model for the dialogs and for deletion.
    cxGrid_Xtzt->setColumns({
        GridColumn::hidden(QStringLiteral("id")),
        GridColumn::text(QStringLiteral("zt_sn"), QStringLiteral("编号"), 80)
            .footerText(QStringLiteral("合计:")),
        GridColumn::text(QStringLiteral("zt_name"), QStringLiteral("帐套名称"), 180).count(QString()),
        GridColumn::flag(QStringLiteral("zt_default"), QStringLiteral("默认帐套"), 70),
        GridColumn::flag(QStringLiteral("zt_forbid"), QStringLiteral("是否禁用"), 70),
        GridColumn::text(QStringLiteral("zt_note"), QStringLiteral("备注"), 180),
        GridColumn::hidden(QStringLiteral("zt_dbname")),
    });
    cxGrid_Xtzt->setModel(m_model);
    ui.add(cxGrid_Xtzt, 1);

    Guarded::connect(btn_Add, &QPushButton::clicked, this, [this] { btn_AddClick(); });
    Guarded::connect(btn_Modi, &QPushButton::clicked, this, [this] { btn_ModiClick(); });
    Guarded::connect(btn_Dele, &QPushButton::clicked, this, [this] { btn_DeleClick(); });
    Guarded::connect(btn_Exit, &QPushButton::clicked, this, [this] { reject(); });
    Guarded::connect(btnBackUp, &QAction::triggered, this, [this] { btnBackUpClick(); });
    Guarded::connect(btnRestore, &QAction::triggered, this, [this] { btnRestoreClick(); });
    Guarded::connect(cxGrid_Xtzt->view(), &QTableView::doubleClicked, this, [this] { btn_ModiClick(); });
}

// The order matters: the connection must be open before the registry can be ensured, and the
// registry must exist before reload selects from it.
void TF_Ztgl::FormActivate() {
    DBO::ConnectAccountRegistry();
    DComm::EnsureAccountRegistry();
    reload();
}

// QDialog's accept and reject both end in done, so closing the registry connection here covers
// either way out of the window.
void TF_Ztgl::done(int result) {
    DBO::DisconnectAccountRegistry();
    FormBase::done(result);
}

// Remembers the selection by set number, not by row index, since rows can shift or vanish between
// two reads. If the remembered set has just been deleted, the first row is selected; an empty list
// gets -1.
void TF_Ztgl::reload() {
    const QString current = cxGrid_Xtzt->currentRow() >= 0
                                ? m_model->text(cxGrid_Xtzt->currentRow(), QStringLiteral("zt_sn"))
                                : QString();
    const DBO::Rows rows = DBO::OpenSelectSqlZt(kRegistrySql);
    // The flags show as ticks whatever form the registry holds them in.
    std::vector<QVariantList> data = rows.data;
    for (QVariantList& r : data)
        for (const char* flag : {"zt_default", "zt_forbid"}) {
            // The index is used as returned, so both flag columns have to stay in kRegistrySql.
            const int i = rows.fieldIndex(QString::fromLatin1(flag));
            // Storing 1 or 0 also serves currentRow, which compares the value with 1; a text such
            // as "True" would turn into 0 under toInt.
            r[i] = Comm::IsTrue(r[i].toString()) ? 1 : 0;
        }
    m_model->setRows(std::move(data));
    if (current.isEmpty() || !cxGrid_Xtzt->locate(QStringLiteral("zt_sn"), current))
        cxGrid_Xtzt->setCurrentRow(m_model->rowCount() > 0 ? 0 : -1);
    cxGrid_Xtzt->refreshFooter();
}

// Copies the row out of the model, so the caller's ZtRow stays valid after a later reload. On
// false the passed row is left untouched, and the handlers simply return.
bool TF_Ztgl::currentRow(ZtRow& row) const {
    const int r = cxGrid_Xtzt->currentRow();
    if (r < 0 || r >= m_model->rowCount()) return false;
    row.id = m_model->value(r, QStringLiteral("id")).toInt();
    row.sn = m_model->text(r, QStringLiteral("zt_sn"));
    row.name = m_model->text(r, QStringLiteral("zt_name"));
    row.note = m_model->text(r, QStringLiteral("zt_note"));
    row.dbName = m_model->text(r, QStringLiteral("zt_dbname"));
    row.isDefault = m_model->value(r, QStringLiteral("zt_default")).toInt() == 1;
    row.forbidden = m_model->value(r, QStringLiteral("zt_forbid")).toInt() == 1;
    return true;
}

void TF_Ztgl::btn_AddClick() {
    Modal::Show(*F_Ztgl_Add());
    reload();
}

void TF_Ztgl::btn_ModiClick() {
    ZtRow row;
    if (!currentRow(row)) return;
    // The row must be in place before the window is shown, because its FormActivate fills the
    // fields from it and its saveValue uses row.id.
    F_Ztgl_Modi()->row = row;
    Modal::Show(*F_Ztgl_Modi());
    // Runs whether the dialog was confirmed or cancelled, and before reload, so that any change it
    // makes to the registry is already in the rows read next.
    AccountSets::SetDefaultZT();
    reload();
}

// Both refusals come before the question, so the user is never asked to confirm a deletion that
// would not be carried out. The default set has to lose that mark through another set or an edit
// before it can go.
void TF_Ztgl::btn_DeleClick() {
    ZtRow row;
    if (!currentRow(row)) return;
    if (row.isDefault) {
        Prompt::Info(QStringLiteral("默认帐套不能删除！"));
        return;
    }
    if (row.sn == QLatin1String("100001")) {
        Prompt::Info(QStringLiteral("系统内置帐套不能删除！"));
        return;
    }
    if (!Prompt::Ask(
            QStringLiteral("删除帐套后，该帐套所包含的数据也将一起被删除，\n\n确定要删除所选的帐套信息吗？")))
        return;
    // Remove returns a text for the user, empty when there is nothing to tell. It is shown last,
    // after the log entry and the reload, so the list behind the message is already up to date.
    const QString left = AccountSets::Remove(row.id);
    Comm::WriteLog(QStringLiteral("删除帐套：") + row.sn + QStringLiteral("，") + row.name);
    reload();
    if (!left.isEmpty()) Prompt::Info(left);
}

void TF_Ztgl::btnBackUpClick() {
    ZtRow row;
    if (!currentRow(row)) return;
    F_Ztgl_BackUp()->row = row;
    Modal::Show(*F_Ztgl_BackUp());
}

void TF_Ztgl::btnRestoreClick() {
    ZtRow row;
    if (!currentRow(row)) return;
    // Restoring into the database the program is working on is refused here, and the message sends
    // the user to the maintenance window instead. Case is ignored, so "Data1" and "DATA1" count as
    // the same database.
    if (row.dbName.compare(Comm::dbFileName, Qt::CaseInsensitive) == 0) {
        Prompt::Info(QStringLiteral(
            "该帐套为当前正在使用帐套，请在软件“系统维护”窗口，\n\n打开“备份恢复数据”窗口进行恢复操作！"));
        return;
    }
    F_Ztgl_Restore()->row = row;
    Modal::Show(*F_Ztgl_Restore());
}

#include "moc_Ztgl.cpp"
