#include "mainwin/MainForm.h"

#include <QLabel>

#include "core/Para.h"

TF_MainForm* F_MainForm = nullptr;

TF_MainForm::TF_MainForm(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("F_MainForm"));
    setWindowTitle(Para::makerShortName + QStringLiteral(" Velmora"));
    auto* placeholder = new QLabel(this);
    placeholder->setAlignment(Qt::AlignCenter);
    setCentralWidget(placeholder);
    resize(1024, 700);
}

#include "moc_MainForm.cpp"
