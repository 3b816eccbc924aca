#pragma once
#include "kit/ListWindow.h"

class Report;

// "微信支付宝业务查询": the scan-code payments recorded in jxc_wxfk by period, number or operator and
// payment kind; prints the held list, exports it and deletes single records.
class TF_Wxcx : public ListWindow {
    Q_OBJECT
public:
    explicit TF_Wxcx(QWidget* parent = nullptr);

    // "打印": the list "微信支付宝付款信息表" in the preview; nothing on an empty list.
    void btn_PrinClick();
    // The held list as it previews.
    void preparePrint(Report& report) const;
};

TF_Wxcx* F_Wxcx();
