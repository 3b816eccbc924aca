/*
 * Runs the add, delete and pick steps of three small name tables from one set of code, with
 * kPickLists supplying the table names, texts and limits for each PickKind. Every change ends in
 * refillCaller, which hands the name to preset to the goods editor that PickListCaller finds, if
 * there is one. Saving in the add dialog also reloads the list window of the same kind, so the two
 * stay in step without holding pointers to each other. The F_ functions and the switches below
 * them turn a PickKind into its window or dialog.
 */
#include "masterdata/PickList.h"

#include <QLineEdit>
#include <QPushButton>

#include "core/database/CommSanitize.h"
#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommNumbering.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "masterdata/Spxxgl_Add.h"
#include "masterdata/Spxxgl_Modi.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyFilter.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

namespace {

// PickListOf indexes this array with the enum value, so the rows must stay in the order Unit,
// Colour, Size, and the values within a row must follow the field order of PickListConfig.
const PickListConfig kPickLists[] = {
    {"jxc_dw", "dw_sn", "dw_name", "TF_Dwgl", "单位管理", "单位名称", "TF_Dwgl_Add", "增加单位", "单位名称：",
     32, "单位名称必须填写！", "您确定要删除该单位信息吗！", false},
    {"jxc_color", "color_sn", "color_name", "TF_Color", "颜色管理", "颜色名称", "TF_Color_Add", "颜色",
     "颜色名称：", 16, "颜色名称必须填写！", "您确定要删除该颜色信息吗！", false},
    {"jxc_ggxh", "gg_sn", "gg_name", "TF_Ggxh", "规格型号", "规格型号", "TF_Ggxh_Add", "增加规格型号",
     "规格型号名称：", 32, "规格型号名称必须填写！", "您确定要删除该规格型号吗！", true},
};

// Does nothing when no goods editor is the caller, so the buttons can call it unconditionally.
void refillCaller(PickKind kind, const QString& preset) {
    if (PickListUser* user = PickListCaller()) user->refillPickList(kind, preset);
}

// Runs while the base class of `w` is still being constructed: `w` may be stored in the lambdas
// here but not used until one of them fires.
ListSpec pickListSpec(PickKind kind, PickListWindow* w) {
    const PickListConfig& c = PickListOf(kind);
    ListSpec s;
    s.className = c.listClass;
    s.title = c.listCaption;
    // Table and column names come from the table above, never from input.
    s.sql = QStringLiteral("SELECT id, %1, %2 FROM %3 ORDER BY id DESC").arg(c.snField, c.nameField, c.table);
    // btnOKClick and btnDeleClick fetch their values by these field names, so both columns have to
    // stay in the grid.
    s.columns = {GridColumn::text(c.snField, QStringLiteral("编号"), 70),
                 GridColumn::text(c.nameField, c.nameColumn, 150), GridColumn::hidden(QStringLiteral("id"))};
    s.size = QSize(340, 400);
    s.actions = {
        ListAction::custom(QStringLiteral("btnAdd"), QStringLiteral("增加"), {}, [w] { w->btnAddClick(); }),
        ListAction::custom(
            QStringLiteral("btnDele"), QStringLiteral("删除"), {}, [w] { w->btnDeleClick(); }, true),
        ListAction::custom(QStringLiteral("btnOK"), QStringLiteral("确定"), {}, [w] { w->btnOKClick(); }),
        ListAction::of(ListAction::Kind::Exit, QStringLiteral("btnExit"), QStringLiteral("退出"), {}),
    };
    s.modify = [w](ListWindow&) { w->btnOKClick(); };  // the double click
    return s;
}

}  // namespace

static PickListWindow* existingPickList(PickKind kind);

const PickListConfig& PickListOf(PickKind kind) { return kPickLists[static_cast<int>(kind)]; }

// The result can be null even for a known caller name, so test it before use, as refillCaller
// does.
PickListUser* PickListCaller() {
    if (Comm::argCaller == QLatin1String("spxxgl_add")) return Kept<TF_Spxxgl_Add>::existing();
    if (Comm::argCaller == QLatin1String("spxxgl_modi")) return Kept<TF_Spxxgl_Modi>::existing();
    return nullptr;
}

PickListWindow::PickListWindow(PickKind kind, QWidget* parent)
    : ListWindow(pickListSpec(kind, this), parent), m_kind(kind) {}

// With no current row the window still closes, and the caller's combo is left as it was.
void PickListWindow::btnOKClick() {
    if (currentRow() >= 0) refillCaller(m_kind, currentText(PickListOf(m_kind).nameField));
    accept();
}

// The serial number is used only after the row check, and without a current row the question is
// not asked at all.
void PickListWindow::btnDeleClick() {
    const PickListConfig& c = PickListOf(m_kind);
    const QString sn = currentText(c.snField);
    if (currentRow() < 0 || !Prompt::Ask(c.deleteQuestion)) return;
    // Goods keep their own copy of the name: nothing checks whether one uses it.
    DBO::ExecSqlText(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(c.table, c.snField), {sn});
    // Refreshing comes first, so the name preset below is read from the row that is current
    // afterwards and not from the deleted one.
    refresh();
    refillCaller(m_kind, currentText(c.nameField));
}

void PickListWindow::btnAddClick() { Modal::Show(*PickListAddOf(m_kind)); }

// Row 0 is the newest because the list's query sorts by id descending; changing that order would
// make this select the wrong row.
void PickListWindow::reloadNewestFirst() {
    if (!model()->isOpen()) return;  // the add dialog used without its list
    model()->open();
    if (grid()->rowCount() > 0) grid()->setCurrentRow(0);
}

PickListAdd::PickListAdd(PickKind kind, QWidget* parent) : FormBase(parent), m_kind(kind) {
    const PickListConfig& c = PickListOf(kind);
    setObjectName(c.addClass);
    setWindowTitle(c.addCaption);
    FormBuilder ui(this);
    tname = ui.make<QLineEdit>("tname");
    // The limit counts typed characters, before btnSaveClick trims and sanitises them: 16 for
    // colours, 32 for the other two kinds.
    tname->setMaxLength(c.limit);
    tname->setMinimumWidth(220);
    if (c.filterReserved) KeyFilter::Install(tname);
    ui.row(c.boxLabel, tname);
    Guarded::connect(ui.button("btnSave", QStringLiteral("保存(F5)")), &QPushButton::clicked, this,
                     &PickListAdd::btnSaveClick);
    Guarded::connect(ui.button("btnExit", QStringLiteral("退出(Esc)")), &QPushButton::clicked, this,
                     &QDialog::reject);
    ui.fixedSize();
}

// Clears what an earlier use left in the box, since F_Dwgl_Add and its siblings hand out a kept
// dialog.
void PickListAdd::FormActivate() {
    tname->clear();
    tname->setFocus();
}

// The name is trimmed before the test, so one made only of spaces counts as empty; the dialog then
// stays open for another try.
void PickListAdd::btnSaveClick() {
    const PickListConfig& c = PickListOf(m_kind);
    const QString name = tname->text().trimmed();
    if (name.isEmpty()) {
        Prompt::Info(c.emptyText);
        return;
    }
    // The same sanitised text goes into the table and to the caller, so the preset matches the
    // name as stored.
    const QString stored = Comm::SanitizeInput(name);
    // The serial number is drawn inside the transaction that inserts the row using it.
    Comm::Transaction tx;
    DBO::ExecSqlText(
        QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)").arg(c.table, c.snField, c.nameField),
        {Comm::NextSerial(c.table, c.snField), stored});
    tx.commit();
    // Reached only after the commit, so the list and the editor's combo are reloaded once the row
    // is stored.
    if (PickListWindow* list = existingPickList(m_kind)) list->reloadNewestFirst();
    refillCaller(m_kind, stored);
    accept();
}

TF_Dwgl* F_Dwgl() { return Kept<TF_Dwgl>::get(); }
TF_Color* F_Color() { return Kept<TF_Color>::get(); }
TF_Ggxh* F_Ggxh() { return Kept<TF_Ggxh>::get(); }
TF_Dwgl_Add* F_Dwgl_Add() { return Kept<TF_Dwgl_Add>::get(); }
TF_Color_Add* F_Color_Add() { return Kept<TF_Color_Add>::get(); }
TF_Ggxh_Add* F_Ggxh_Add() { return Kept<TF_Ggxh_Add>::get(); }

// Looks up the list without opening it; null means there is none to reload. Size leaves the switch
// and is served by the final return, so each path returns a value.
static PickListWindow* existingPickList(PickKind kind) {
    switch (kind) {
        case PickKind::Unit:
            return Kept<TF_Dwgl>::existing();
        case PickKind::Colour:
            return Kept<TF_Color>::existing();
        case PickKind::Size:
            break;
    }
    return Kept<TF_Ggxh>::existing();
}

PickListWindow* PickListWindowOf(PickKind kind) {
    switch (kind) {
        case PickKind::Unit:
            return F_Dwgl();
        case PickKind::Colour:
            return F_Color();
        case PickKind::Size:
            break;
    }
    return F_Ggxh();
}

PickListAdd* PickListAddOf(PickKind kind) {
    switch (kind) {
        case PickKind::Unit:
            return F_Dwgl_Add();
        case PickKind::Colour:
            return F_Color_Add();
        case PickKind::Size:
            break;
    }
    return F_Ggxh_Add();
}

#include "moc_PickList.cpp"
