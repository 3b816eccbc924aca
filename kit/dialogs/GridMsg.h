#pragma once
#include "platform/FormBase.h"

// "列表信息界面布局调整操作提示": the note shown before the user rearranges a list's columns. OK confirms the
// change.
class TF_GridMsg : public FormBase {
    Q_OBJECT
public:
    explicit TF_GridMsg(QWidget* parent = nullptr);
    void FormActivate() override;
    void btnOKClick();
};

TF_GridMsg* F_GridMsg();
