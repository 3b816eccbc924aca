/*
 * Edits the points of one goods item, either as special points or as a gift, in a single dialog
 * whose layout and columns are chosen by the mark. The constructor fixes the mark and the add or
 * edit mode; FormActivate then reloads the goods named by goodsSn and resets the fields.
 * Confirming passes everything to Members::SetGoodsMark, and a refusal from it is shown while the
 * dialog stays open.
 */
#include "members/GoodsMarkDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include "core/database/CommErrors.h"
#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "kit/CommCombos.h"
#include "kit/GoodsInfoBox.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/KeyedCombo.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

GoodsMarkDialog::GoodsMarkDialog(const char* name, Members::Mark mark, bool adding, QWidget* parent)
    : FormBase(parent), m_mark(mark), m_adding(adding) {
    const bool gift = mark == Members::Mark::Gift;
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(gift ? QStringLiteral("赠品设置") : QStringLiteral("特殊商品积分"));
    FormBuilder ui(this);
    m_info = std::make_unique<GoodsInfoBox>(ui);
    tjf = ui.make<NumberEdit>("tjf");
    tjf->setDecimals(0);
    tjf->setMaxLength(5);
    tjf->setStyleSheet(QStringLiteral("font-weight: bold; color: red;"));
    ui.row(QString(),
           ui.line({new QLabel(gift ? QStringLiteral("该商品赠送一件需") : QStringLiteral("该商品消费一件积"),
                               this),
                    tjf, new QLabel(QStringLiteral("分"), this)}));
    if (gift) {
        comCk = ui.make<QComboBox>("comCk");
        ui.row(QStringLiteral("出货仓库："), comCk);
    }
    chkClass = ui.make<QCheckBox>("chkClass");
    chkClass->setText(QStringLiteral("将此项特殊商品作用于该类别中所有商品"));
    ui.row(QString(), chkClass);
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnOK, &QPushButton::clicked, this, &GoodsMarkDialog::btnOKClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
    if (!gift)
        Guarded::connect(chkClass, &QCheckBox::toggled, this, [](bool on) {
            if (on) Prompt::Info(QStringLiteral("此设置将作用于该类别的所有商品，请慎重选择！"));
        });
}

// Defined here, where GoodsInfoBox is a complete type, because the unique_ptr member has to delete
// it and the header only declares the class.
GoodsMarkDialog::~GoodsMarkDialog() = default;

void GoodsMarkDialog::FormActivate() {
    const bool gift = m_mark == Members::Mark::Gift;
    const DBO::Rows r = DBO::OpenSelectSql(
        QStringLiteral(
            "SELECT g_sn, g_name, gg_name, dw_name, g_sccs, color_name, g_kc, g_bz, g_tsjf, g_zpjf, "
            "g_zpck FROM jxc_goods WHERE g_sn = ? ORDER BY id LIMIT 1"),
        {goodsSn});
    m_info->show(goodsSn);
    // Points start at 0 when adding or when the goods row is not found. Otherwise they come from
    // g_zpjf for a gift and from g_tsjf for special points.
    tjf->setValue(m_adding || r.isEmpty() ? 0 : r.num(0, gift ? "g_zpjf" : "g_tsjf"));
    if (gift) {
        // The warehouses the operator may issue from; the add dialog starts at the default one.
        Comm::FillDocumentWarehouseCombo(comCk);
        // Editing selects the warehouse stored with the goods in place of the one the combo was
        // filled with.
        if (!m_adding)
            comCk->setCurrentIndex(
                KeyedCombo::indexOfKey(comCk, r.isEmpty() ? QString() : r.text(0, "g_zpck")));
    }
    {
        // Blocks toggled while the tick is cleared, so this reset does not reach the handler
        // connected in the constructor.
        const QSignalBlocker quiet(chkClass);
        chkClass->setChecked(false);
    }
    // Editing leaves the class option available; when adding, it depends on classOffered.
    chkClass->setEnabled(!m_adding || classOffered);
    tjf->setFocus();
    tjf->selectAll();
}

void GoodsMarkDialog::btnOKClick() {
    tjf->takeTyped();
    // The combo exists only for gifts, so special points pass an empty warehouse.
    QString warehouse;
    if (comCk) warehouse = KeyedCombo::currentKey(comCk);
    try {
        Members::SetGoodsMark(m_mark, goodsSn, tjf->value(), warehouse, chkClass->isChecked());
    } catch (const Comm::Refusal& r) {
        Prompt::Info(r.message());
        return;
    }
    // Set only once SetGoodsMark has returned without a refusal, so the host does not get this
    // answer from a refused attempt.
    Comm::argMode = QStringLiteral("1");
    accept();
}

#include "moc_GoodsMarkDialog.cpp"
