/*
 * Writes the mobile numbers of a chosen group of members to a text file. FormActivate starts on
 * all members, and choiceChanged ties the points limit to its own radio button. btnOKClick asks
 * for a file name, turns the checked button into a Members::MobileChoice, fetches the lines and
 * writes them encoded by AnsiText.
 */
#include "members/Hygl_Mobile.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <stdexcept>

#include "kit/Kept.h"
#include "members/MemberList.h"
#include "platform/AnsiText.h"
#include "platform/FormBuilder.h"
#include "platform/GuardedConnect.h"
#include "platform/NumberEdit.h"
#include "platform/Prompt.h"

TF_Hygl_Mobile::TF_Hygl_Mobile(QWidget* parent) : FormBase(parent) {
    setObjectName(QStringLiteral("TF_Hygl_Mobile"));
    setWindowTitle(QStringLiteral("导出手机号"));
    FormBuilder ui(this);
    const auto choice = [&ui](const char* name, const QString& caption) {
        auto* rb = ui.make<QRadioButton>(name);
        rb->setText(caption);
        return rb;
    };
    rbAll = choice("rbAll", QStringLiteral("导出所有会员的手机号"));
    rbJf = choice("rbJf", QStringLiteral("导出指定积分会员的手机号"));
    rbNoJf = choice("rbNoJf", QStringLiteral("导出无积分会员的手机号"));
    rbBirthday = choice("rbBirthday", QStringLiteral("导出今天生日会员的手机号"));
    tJf = ui.make<NumberEdit>("tJf");
    tJf->setDecimals(0);
    tJf->setMaxLength(6);
    tJf->setNegativeAllowed(false);
    ui.add(rbAll);
    ui.add(rbJf);
    FormBar points = ui.bar();
    points.pair(QStringLiteral("积分大于"), tJf);
    ui.add(rbNoJf);
    ui.add(rbBirthday);
    btnOK = ui.button("btnOK", QStringLiteral("确定(F5)"));
    btnExit = ui.button("btnExit", QStringLiteral("退出(Esc)"));
    ui.fixedSize();
    for (QRadioButton* rb : {rbAll, rbJf, rbNoJf, rbBirthday})
        connect(rb, &QRadioButton::toggled, this, &TF_Hygl_Mobile::choiceChanged);
    Guarded::connect(btnOK, &QPushButton::clicked, this, &TF_Hygl_Mobile::btnOKClick);
    Guarded::connect(btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Hygl_Mobile::FormActivate() {
    rbAll->setChecked(true);
    // Called directly as well, because setChecked emits no toggled when rbAll is already checked.
    choiceChanged();
}

// Changing the choice emits toggled for the button switched off and the one switched on, so this
// reads only the state of rbJf and may run twice without harm. For the other choices the limit
// goes back to 0.
void TF_Hygl_Mobile::choiceChanged() {
    tJf->setEnabled(rbJf->isChecked());
    if (!rbJf->isChecked()) tJf->setValue(0);
}

void TF_Hygl_Mobile::btnOKClick() {
    const QString chosen =
        Prompt::SaveFile(QStringLiteral("导出手机号"), QString(), QStringLiteral("(*.txt)"));
    if (chosen.isEmpty()) return;
    // The extension is added whatever the name ends with, as shops know it.
    const QString path = chosen + QStringLiteral(".txt");
    const Members::MobileChoice choice = rbJf->isChecked()         ? Members::MobileChoice::PointsAtLeast
                                         : rbNoJf->isChecked()     ? Members::MobileChoice::NoPoints
                                         : rbBirthday->isChecked() ? Members::MobileChoice::BirthdayToday
                                                                   : Members::MobileChoice::All;
    // The text is built and encoded before the file is opened, since Truncate empties an existing
    // file at once; a failure up to there leaves the old content in place.
    const QString text = Members::MobileLines(choice, tJf->value());
    if (!text.isEmpty()) {
        const QByteArray bytes = AnsiText::Encode(text);
        QFile file(path);
        // QFile buffers its output, so a full disk may show up only at flush; write returns -1 or
        // a short count on an earlier failure.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() ||
            !file.flush())
            throw std::runtime_error(
                (QStringLiteral("无法写入文件") + path + QStringLiteral("：") + file.errorString())
                    .toStdString());
    }
    Prompt::Info(QStringLiteral("导出成功！"));
    accept();
}

TF_Hygl_Mobile* F_Hygl_Mobile() { return Kept<TF_Hygl_Mobile>::get(); }

#include "moc_Hygl_Mobile.cpp"
