#include "terminal/PosMainForm.h"

#include <QLabel>

#include "core/Para.h"

TF_PosMainForm* F_PosMainForm = nullptr;

TF_PosMainForm::TF_PosMainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("F_PosMainForm"));
    setWindowTitle(Para::makerShortName + QStringLiteral(" Tillwick"));
    setCentralWidget(new QLabel(this));
    resize(1024, 700);
}

#include "moc_PosMainForm.cpp"
