/*
 * Edits the receipt settings as a full copy of one table row. FormActivate refills the controls
 * from the row with the lowest id, and btnSaveClick writes them all back as a new row. Hidden
 * controls take part in both steps, so settings the user can't see survive a save. The combo boxes
 * are stored as list indexes, not as their texts, so the order of their items is part of the
 * stored format.
 */
#include "kit/dialogs/PosPrinSet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

#include "core/database/CommTransaction.h"
#include "core/database/DBO.h"
#include "kit/Kept.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/Prompt.h"

namespace {
// The stored bits are 0/1; a database written elsewhere may hold other truths.
bool posPrinBit(const DBO::Rows& row, const char* field) {
    // Any nonzero number counts as set: a stored 2 ticks the box, and the next save writes it as
    // 1.
    return row.integer(0, QString::fromLatin1(field)) != 0;
}
int posPrinFlag(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }
}  // namespace

TF_PosPrinSet::TF_PosPrinSet(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_PosPrinSet"));
    setWindowTitle(QStringLiteral("打印设置"));
    FormBuilder ui(this);
    chkZjdy = ui.make<QCheckBox>("chkZjdy");
    chkZjdy->setText(QStringLiteral("结账后打印销售单"));
    tfs = ui.make<QSpinBox>("tfs");
    // The spin box clamps what it is given, so a stored "12" shows as 9 and is saved as 9.
    tfs->setRange(0, 9);
    tbt1 = ui.make<QLineEdit>("tbt1");
    tbt2 = ui.make<QLineEdit>("tbt2");
    tjz1 = ui.make<QLineEdit>("tjz1");
    tjz2 = ui.make<QLineEdit>("tjz2");
    for (QLineEdit* e : {tbt1, tbt2, tjz1, tjz2}) {
        e->setMaxLength(64);
        e->setMinimumWidth(260);
    }
    comKd = ui.make<QComboBox>("comKd");
    // The index goes into pp_kd, 0 for 58mm and 1 for 80mm; a new width must be added at the end
    // to keep stored rows valid.
    comKd->addItems({QStringLiteral("58mm"), QStringLiteral("80mm")});
    chkBzxx = ui.make<QCheckBox>("chkBzxx");
    chkBzxx->setText(QStringLiteral("小票打印之前先预览"));

    // A box as wide as its text, so a click beside it does not tick it.
    for (QCheckBox* box : {chkZjdy, chkBzxx}) box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    FormGrid grid = ui.grid(1);
    grid.span(chkZjdy);
    grid.pair(QStringLiteral("默认打印小票份数："), tfs);
    grid.pair(QStringLiteral("销售单标题1："), tbt1);
    grid.pair(QStringLiteral("销售单标题2："), tbt2);
    grid.pair(QStringLiteral("销售单脚注1："), tjz1);
    grid.pair(QStringLiteral("销售单脚注2："), tjz2);
    grid.pair(QStringLiteral("纸张宽度："), comKd);
    grid.span(chkBzxx);

    // The hidden settings keep their controls so a save writes back what it loaded.
    chkZdqz = ui.make<QCheckBox>("chkZdqz");
    chkZdqz->setText(QStringLiteral("POS小票打印完毕后自动切纸"));
    comDyfs = ui.make<QComboBox>("comDyfs");
    comDyfs->addItems({QStringLiteral("普通打印机"), QStringLiteral("POS打印机")});
    comDyj = ui.make<QComboBox>("comDyj");
    grpContent = ui.make<QGroupBox>("grpContent");
    grpContent->setTitle(QStringLiteral("POS小票打印内容设置"));
    chkXfjf = ui.make<QCheckBox>("chkXfjf");
    chkXfjf->setText(QStringLiteral("打印会员消费、积分信息"));
    chkFkfs = ui.make<QCheckBox>("chkFkfs");
    chkFkfs->setText(QStringLiteral("打印付款方式信息"));
    chkJedx = ui.make<QCheckBox>("chkJedx");
    chkJedx->setText(QStringLiteral("打印消费金额大写"));
    chkDkqx = ui.make<QCheckBox>("chkDkqx");
    chkDkqx->setText(QStringLiteral("自动打开钱箱"));
    tkhs = ui.make<QLineEdit>("tkhs");
    // The length limit and the validator both allow an empty field, which btnSaveClick turns into
    // "5".
    tkhs->setMaxLength(2);
    tkhs->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,2}")), tkhs));
    // These widgets are never placed in the layout. As children of the dialog they would otherwise
    // appear on top of the form when it is shown.
    for (QWidget* w : std::initializer_list<QWidget*>{chkZdqz, comDyfs, comDyj, grpContent, chkXfjf, chkFkfs,
                                                      chkJedx, chkDkqx, tkhs})
        w->hide();

    btnSave = ui.button("btnSave", QStringLiteral("保存(F5)"));
    btnCancel = ui.button("btnCancel", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    Guarded::connect(btnSave, &QPushButton::clicked, this, &TF_PosPrinSet::btnSaveClick);
    Guarded::connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Going through the button keeps the key on the same guarded path as a mouse click, and a disabled
// button would block both.
void TF_PosPrinSet::onSaveKey() { btnSave->click(); }

void TF_PosPrinSet::FormActivate() {
    // The dialog object is reused, so both boxes start from the first item in case there is no row
    // to load.
    comDyfs->setCurrentIndex(0);
    comKd->setCurrentIndex(0);
    // The printer list is rebuilt at each opening and must be complete before pp_dyj is applied,
    // since clear() drops the selection.
    comDyj->clear();
    comDyj->addItems(QPrinterInfo::availablePrinterNames());
    const DBO::Rows row =
        DBO::OpenSelectSql(QStringLiteral("SELECT * FROM jxc_posprint ORDER BY id LIMIT 1"));
    if (!row.isEmpty()) {
        chkZjdy->setChecked(posPrinBit(row, "pp_zjdy"));
        chkDkqx->setChecked(posPrinBit(row, "pp_dkqx"));
        chkZdqz->setChecked(posPrinBit(row, "pp_zdqz"));
        chkXfjf->setChecked(posPrinBit(row, "pp_xfjf"));
        chkFkfs->setChecked(posPrinBit(row, "pp_fkfs"));
        chkJedx->setChecked(posPrinBit(row, "pp_jedx"));
        chkBzxx->setChecked(posPrinBit(row, "pp_bzxx"));
        comDyfs->setCurrentIndex(row.integer(0, QStringLiteral("pp_dyfs")));
        // An index beyond the installed printers selects nothing. With two printers a stored 3
        // gives index -1, which a save turns into 0.
        comDyj->setCurrentIndex(row.integer(0, QStringLiteral("pp_dyj")));
        tbt1->setText(row.text(0, QStringLiteral("pp_bt1")));
        tbt2->setText(row.text(0, QStringLiteral("pp_bt2")));
        tjz1->setText(row.text(0, QStringLiteral("pp_jz1")));
        tjz2->setText(row.text(0, QStringLiteral("pp_jz2")));
        tkhs->setText(row.text(0, QStringLiteral("pp_khs")));
        // The copies are kept as text; an empty or non-numeric value converts to 0, which the box
        // accepts.
        tfs->setValue(row.text(0, QStringLiteral("pp_fs")).trimmed().toInt());
        // Only 0 chooses the narrow paper: an empty width prints at 80 mm, so the dialog shows that.
        comKd->setCurrentIndex(row.text(0, QStringLiteral("pp_kd")).trimmed() == QLatin1String("0") ? 0 : 1);
    }
    tbt1->setFocus();
}

void TF_PosPrinSet::btnSaveClick() {
    const QString blankLines =
        tkhs->text().trimmed().isEmpty() ? QStringLiteral("5") : tkhs->text().trimmed();
    {
        // The inner block ends the transaction object's life before the message opens, so nothing
        // stays pending while the user reads it.
        Comm::Transaction t;
        DBO::ExecSqlText(QStringLiteral("DELETE FROM jxc_posprint"));
        // The values are bound by position: the sixteen columns, the sixteen placeholders and the
        // list below must stay in the same order. qMax turns the -1 of a box without a selection
        // into 0.
        DBO::ExecSqlText(
            QStringLiteral("INSERT INTO jxc_posprint (pp_zjdy, pp_dkqx, pp_zdqz, pp_xfjf, pp_fkfs, pp_jedx, "
                           "pp_bzxx, pp_bt1, pp_bt2, pp_jz1, pp_jz2, pp_khs, pp_fs, pp_dyfs, pp_dyj, pp_kd) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {posPrinFlag(chkZjdy), posPrinFlag(chkDkqx), posPrinFlag(chkZdqz), posPrinFlag(chkXfjf),
             posPrinFlag(chkFkfs), posPrinFlag(chkJedx), posPrinFlag(chkBzxx), tbt1->text().trimmed(),
             tbt2->text().trimmed(), tjz1->text().trimmed(), tjz2->text().trimmed(), blankLines,
             QString::number(tfs->value()), qMax(0, comDyfs->currentIndex()), qMax(0, comDyj->currentIndex()),
             qMax(0, comKd->currentIndex())});
        t.commit();
    }
    Prompt::Info(QStringLiteral("保存成功！"));
    accept();
}

TF_PosPrinSet* F_PosPrinSet() { return Kept<TF_PosPrinSet>::get(); }

#include "moc_PosPrinSet.cpp"
