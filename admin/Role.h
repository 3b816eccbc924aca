#pragma once
#include "kit/ListWindow.h"

// "角色管理": the roles: add, modify and delete; the administrator's role stays as it is.
class TF_Role : public ListWindow {
    Q_OBJECT
public:
    explicit TF_Role(QWidget* parent = nullptr);
};

TF_Role* F_Role();
