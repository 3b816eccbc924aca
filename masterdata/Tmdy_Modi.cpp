/*
 * Changes the label count of one queued line. The caller passes the line through setLine and then
 * shows the dialog, whose FormActivate copies the stored values into the widgets. Saving writes
 * the count by line id and accepts; leaving in another way writes nothing.
 */
#include "masterdata/Tmdy_Modi.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "kit/Kept.h"
#include "masterdata/LabelQueue.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Prompt.h"

TF_Tmdy_Modi::TF_Tmdy_Modi(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Tmdy_Modi"));
    setWindowTitle(QStringLiteral("条码数量"));
    FormBuilder ui(this);
    ui.add(new QLabel(QStringLiteral("请输入所选商品要打印条码的数量"), this));
    lgsn = ui.make<QLabel>("lgsn");
    ui.row(QStringLiteral("商品编号："), lgsn);
    tsl = ui.make<QSpinBox>("tsl");
    // 0 can be entered, but btnSaveClick refuses it and keeps the dialog open, so the lowest count
    // written is 1.
    tsl->setRange(0, 9999);
    ui.row(QStringLiteral("条码数量："), tsl);
    Guarded::connect(ui.button("btnOK", QStringLiteral("保存(F5)")), &QPushButton::clicked, this,
                     &TF_Tmdy_Modi::btnSaveClick);
    Guarded::connect(ui.button("btnExit", QStringLiteral("退出(Esc)")), &QPushButton::clicked, this,
                     [this] { reject(); });
    ui.fixedSize();
}

// Stores the values without touching the widgets; they appear at the next FormActivate.
void TF_Tmdy_Modi::setLine(int lineId, const QString& gsn, int count) {
    m_lineId = lineId;
    m_gsn = gsn;
    m_count = count;
}

void TF_Tmdy_Modi::FormActivate() {
    lgsn->setText(m_gsn);
    tsl->setValue(m_count);
    tsl->setFocus();
}

void TF_Tmdy_Modi::btnSaveClick() {
    if (tsl->value() <= 0) {
        Prompt::Info(QStringLiteral("数量必须大于0！"));
        return;
    }
    MasterData::SetLabelCount(m_lineId, tsl->value());
    accept();
}

TF_Tmdy_Modi* F_Tmdy_Modi() { return Kept<TF_Tmdy_Modi>::get(); }

#include "moc_Tmdy_Modi.cpp"
