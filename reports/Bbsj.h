#pragma once
#include <QString>

#include "platform/FormBase.h"

class QPushButton;

// "报表设计": one button per template the shop may change; each opens the template editor on
// report/<file> of the program home.
class TF_Bbsj : public FormBase {
    Q_OBJECT
public:
    explicit TF_Bbsj(QWidget* parent = nullptr);

    // Opens the template editor on report/<file>.
    void openTemplate(const QString& file);
};

TF_Bbsj* F_Bbsj();
