#include "terminal/PosMainForm.h"

#include <QLabel>

#include "core/CommArgs.h"
#include "core/CommSession.h"
#include "core/Para.h"
#include "kit/dialogs/Login.h"
#include "platform/Modal.h"
#include "platform/ProgramExit.h"

TF_PosMainForm* F_PosMainForm = nullptr;

TF_PosMainForm::TF_PosMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("F_PosMainForm"));
    setWindowTitle(Para::makerShortName + QStringLiteral(" Tillwick"));
    m_operator = new QLabel(this);
    m_operator->setObjectName(QStringLiteral("lAdmin"));
    m_operator->setAlignment(Qt::AlignCenter);
    setCentralWidget(m_operator);
    resize(1024, 700);
}

void TF_PosMainForm::FormShow() {
    {
        Comm::ArgGuard mode(Comm::argFlag, QStringLiteral("PosLogin"));
        TF_Login login;
        Modal::Show(login);
    }
    if (ProgramExit::requested()) return;
    m_operator->setText(QStringLiteral("操作员：") + Comm::adminName);
    show();
}

#include "moc_PosMainForm.cpp"
