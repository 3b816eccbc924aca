#pragma once
#include <memory>

#include "members/PointsRules.h"
#include "platform/FormBase.h"

class GoodsInfoBox;
class NumberEdit;
class QCheckBox;
class QComboBox;
class QPushButton;

// The special-points and gift dialogs: the goods of the host's current row, its points and, for a
// gift, the warehouse it is issued from; optionally for every goods of its class. Confirming answers
// argMode "1".
class GoodsMarkDialog : public FormBase {
    Q_OBJECT
public:
    GoodsMarkDialog(const char* name, Members::Mark mark, bool adding, QWidget* parent = nullptr);
    ~GoodsMarkDialog() override;
    void FormActivate() override;
    void btnOKClick();

    // Set by the host before showing: the goods and, on add, whether a class is chosen.
    QString goodsSn;
    bool classOffered = false;

    NumberEdit* tjf = nullptr;
    QComboBox* comCk = nullptr;  // gifts only
    QCheckBox* chkClass = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnExit = nullptr;

private:
    Members::Mark m_mark;
    bool m_adding;
    std::unique_ptr<GoodsInfoBox> m_info;
};
