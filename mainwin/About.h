#pragma once
#include "platform/FormBase.h"

class QLabel;

// The about box, frameless without a caption, opened by "关于软件" in "软件帮助": the product picture and
// the maker's address; a click on the picture or Esc closes it.
class TF_About : public FormBase {
    Q_OBJECT
public:
    explicit TF_About(QWidget* parent = nullptr);
    void FormActivate() override;

    QLabel* Image1 = nullptr;
    QLabel* homeUrl = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

TF_About* F_About();
