/*
 * Lets the user pick a remark from two lists and writes its text into an input field of the window
 * that asked. Windows register a field under a caller name; a pick puts that name into
 * Comm::argCaller while the modal dialog is open, and confirming looks the field up by it. Both
 * lists are queried on activation and closed when the dialog ends. Adding and renaming go through
 * a second modal dialog, after which the common list is read again.
 */
#include "kit/dialogs/Djbz.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "kit/Kept.h"
#include "kit/SqlRowModel.h"
#include "kit/dialogs/DjbzAdd.h"
#include "platform/DataGrid.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Modal.h"
#include "platform/Prompt.h"

namespace {

// A function-local static is built at the first call, so registration works whatever the order of
// static initialisation. The QPointer values turn null when their widget is destroyed, so the map
// never holds a dangling pointer.
QMap<QString, QPointer<QWidget>>& remarkFields() {
    static QMap<QString, QPointer<QWidget>> fields;
    return fields;
}

// The history list numbers its rows; the selected row's number is drawn bold red.
class DjbzRowNumbers : public QHeaderView {
public:
    explicit DjbzRowNumbers(QTableView* view) : QHeaderView(Qt::Vertical, view), m_view(view) {
        setSectionResizeMode(QHeaderView::Fixed);
        setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000")) + 8);
    }

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override {
        painter->save();
        painter->fillRect(rect, palette().button());
        painter->setPen(palette().mid().color());
        // A one-pixel outline covers one pixel more than the rectangle's size, hence the -1: a
        // section 30 wide gets a rectangle 29 wide, and its outline ends exactly at the section's
        // edge.
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        const bool selected = m_view->currentIndex().isValid() && m_view->currentIndex().row() == logical;
        QFont f = font();
        f.setBold(selected);
        painter->setFont(f);
        painter->setPen(selected ? QColor(Qt::red) : palette().text().color());
        painter->drawText(rect, Qt::AlignCenter, QString::number(logical + 1));
        painter->restore();
    }

private:
    QTableView* m_view;
};

}  // namespace

TF_Djbz::TF_Djbz(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("F_Djbz"));
    setWindowTitle(QStringLiteral("单据备注信息设置"));
    FormBuilder ui(this);

    pageControl = ui.make<QTabWidget>("pageControl");
    Q_Djbz = new SqlRowModel(this);
    Q_DjbzLs = new SqlRowModel(this);
    Q_DjbzLs->setKeyField({});

    cxGrid1 = new DataGrid(pageControl);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1->setColumns({GridColumn::text(QStringLiteral("dj_sn"), QStringLiteral("编号"), 80),
                         GridColumn::text(QStringLiteral("dj_name"), QStringLiteral("内容"), 300)});
    cxGrid1->setModel(Q_Djbz);
    cxGrid2 = new DataGrid(pageControl);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    cxGrid2->setColumns({GridColumn::text(QStringLiteral("j_note"), QStringLiteral("内容"), 380)});
    cxGrid2->setModel(Q_DjbzLs);
    QTableView* history = cxGrid2->view();
    history->setVerticalHeader(new DjbzRowNumbers(history));
    history->verticalHeader()->show();
    // Red marks the current row, so a move has to redraw both the number it leaves and the one it
    // reaches; updating the whole viewport covers both.
    connect(cxGrid2, &DataGrid::currentRowChanged, history->verticalHeader(),
            [history] { history->verticalHeader()->viewport()->update(); });
    pageControl->addTab(cxGrid1, QStringLiteral("单据常用备注信息"));
    pageControl->addTab(cxGrid2, QStringLiteral("单据备注录入历史"));
    pageControl->setMinimumSize(460, 280);
    ui.add(pageControl, 1);

    btnAdd = ui.button("btnAdd", QStringLiteral("新增"));
    btnModi = ui.button("btnModi", QStringLiteral("修改"));
    btnDele = ui.button("btnDele", QStringLiteral("删除"));
    btnOK = ui.button("btnOK", QStringLiteral("确定"));
    btnCancel = ui.button("btnCancel", QStringLiteral("取消"));

    Guarded::connect(btnAdd, &QPushButton::clicked, this, &TF_Djbz::btnAddClick);
    Guarded::connect(btnModi, &QPushButton::clicked, this, &TF_Djbz::btnModiClick);
    Guarded::connect(btnDele, &QPushButton::clicked, this, &TF_Djbz::btnDeleClick);
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Djbz::btnOKClick);
    Guarded::connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    Guarded::connect(cxGrid1, &DataGrid::rowActivated, this, &TF_Djbz::btnOKClick);
}

void TF_Djbz::FormActivate() {
    // The dialog is kept between uses, so the tab left open last time must be reset; btnOKClick
    // reads whichever tab is current.
    pageControl->setCurrentIndex(0);
    Q_Djbz->setQuery(QStringLiteral("SELECT * FROM jxc_djbz ORDER BY id"));
    Q_Djbz->open();
    // The ten oldest notes that say something, whichever window asks.
    Q_DjbzLs->setQuery(QStringLiteral("SELECT j_note FROM jxc_jhd WHERE j_note <> '' ORDER BY id LIMIT 10"));
    Q_DjbzLs->open();
    if (Q_Djbz->rowCount() > 0) cxGrid1->setCurrentRow(0);
    if (Q_DjbzLs->rowCount() > 0) cxGrid2->setCurrentRow(0);
}

// The number in djSn is copied back and located after the reload, so a renamed remark becomes
// current again. An added one leaves djSn empty and nothing is located. The reload runs whether
// the dialog was saved or cancelled.
void TF_Djbz::editRemark(const QString& flag) {
    TF_Djbz_Add& dlg = *F_Djbz_Add();
    dlg.btnFlag = flag;
    dlg.djSn = flag == QLatin1String("2")
                   ? cxGrid1->value(cxGrid1->currentRow(), QStringLiteral("dj_sn")).toString()
                   : QString();
    Modal::Show(dlg);
    const QString keep = dlg.djSn;
    Q_Djbz->open();
    if (!keep.isEmpty()) cxGrid1->locate(QStringLiteral("dj_sn"), keep);
}

void TF_Djbz::btnAddClick() { editRemark(QStringLiteral("1")); }

void TF_Djbz::btnModiClick() {
    if (Q_Djbz->rowCount() == 0 || cxGrid1->currentRow() < 0) return;
    editRemark(QStringLiteral("2"));
}

void TF_Djbz::btnDeleClick() {
    if (Q_Djbz->rowCount() == 0 || cxGrid1->currentRow() < 0) return;
    const QString sn = cxGrid1->value(cxGrid1->currentRow(), QStringLiteral("dj_sn")).toString();
    if (!Prompt::Ask(QStringLiteral("您确定要删除当前备注信息吗！"))) return;
    Comm::Transaction t;
    DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_djbz WHERE dj_sn = ?"), {sn});
    t.commit();
    Q_Djbz->open();
}

// The current tab decides both the grid and the column: tab 1 gives j_note, tab 0 gives dj_name.
// Without a current row nothing is written, yet the dialog still closes as accepted.
void TF_Djbz::btnOKClick() {
    const bool history = pageControl->currentIndex() == 1;
    DataGrid* grid = history ? cxGrid2 : cxGrid1;
    const int row = grid->currentRow();
    if (row >= 0) {
        const QString text =
            grid->value(row, history ? QStringLiteral("j_note") : QStringLiteral("dj_name")).toString();
        // An unregistered caller or a destroyed field yields null, and qobject_cast passes null
        // through, so neither branch runs.
        QWidget* field = remarkFields().value(Comm::argCaller).data();
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->setText(text);
        else if (auto* combo = qobject_cast<QComboBox*>(field))
            combo->setEditText(text);
    }
    accept();
}

void TF_Djbz::onSaveKey() { btnOK->click(); }

void TF_Djbz::done(int result) {
    Q_Djbz->close();
    Q_DjbzLs->close();
    FormBase::done(result);
}

TF_Djbz* F_Djbz() { return Kept<TF_Djbz>::get(); }

namespace RemarkPicker {

// A second registration under the same name replaces the first, so the window built last receives
// the text.
void RegisterField(const QString& caller, QWidget* field) { remarkFields()[caller] = field; }

// The guard must live until the modal call returns: btnOKClick reads argCaller while the dialog is
// still open.
void Pick(const QString& caller) {
    Comm::ArgGuard args(Comm::argCaller, caller);
    Modal::Show(*F_Djbz());
}

}  // namespace RemarkPicker

#include "moc_Djbz.cpp"
