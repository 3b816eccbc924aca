#pragma once
#include "kit/ListWindow.h"

// "类型": the expense types, or the income types when the income voucher dialog opened it
// (argCaller "add1"). The voucher dialog refills its type list when this closes.
class TF_Fylx : public ListWindow {
    Q_OBJECT
public:
    explicit TF_Fylx(QWidget* parent = nullptr);

    void btn_AddClick();
    void btn_ModiClick();
    void btn_DeleClick();
    bool income() const { return m_income; }

protected:
    void activated() override;

private:
    bool m_income = false;
};

TF_Fylx* F_Fylx();
