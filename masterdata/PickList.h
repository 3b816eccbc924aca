#pragma once
// The three pick lists of the goods editors (units, colours, sizes/models): each a list window
// (add, delete, pick) and an add dialog, one pattern configured by the table of their differences.
// Opened from a goods editor with argCaller "spxxgl_add" or "spxxgl_modi", they refill that editor's
// combo and preset it; with any other caller they work on their table only.
#include <QString>

#include "kit/ListWindow.h"
#include "platform/FormBase.h"

class QLineEdit;

enum class PickKind { Unit, Colour, Size };

struct PickListConfig {
    QString table, snField, nameField;
    QString listClass, listCaption, nameColumn;  // list window and its grid's name column
    QString addClass, addCaption, boxLabel;      // add dialog and its name box
    int limit = 32;                              // characters of the name box
    QString emptyText, deleteQuestion;
    bool filterReserved = false;  // the name box swallows the reserved characters
};
const PickListConfig& PickListOf(PickKind kind);

// What a goods editor offers the pick lists: refill its combo of that kind from the table and
// preset it to a name.
class PickListUser {
public:
    virtual void refillPickList(PickKind kind, const QString& preset) = 0;

protected:
    ~PickListUser() = default;
};
// The editor named by argCaller; nullptr for any other caller.
PickListUser* PickListCaller();

class PickListWindow : public ListWindow {
    Q_OBJECT
public:
    PickListWindow(PickKind kind, QWidget* parent);
    PickKind kind() const { return m_kind; }

    void btnOKClick();  // 确定 and the double click: preset the caller to the focused name, close
    void btnDeleClick();
    void btnAddClick();
    // Re-reads the rows with the newest one current.
    void reloadNewestFirst();

private:
    PickKind m_kind;
};

class PickListAdd : public FormBase {
    Q_OBJECT
public:
    PickListAdd(PickKind kind, QWidget* parent);
    void FormActivate() override;
    void btnSaveClick();

    QLineEdit* tname = nullptr;

protected:
    void onSaveKey() override { btnSaveClick(); }

private:
    PickKind m_kind;
};

// 单位管理, 颜色管理, 规格型号 and their add dialogs.
class TF_Dwgl : public PickListWindow {
public:
    explicit TF_Dwgl(QWidget* parent = nullptr) : PickListWindow(PickKind::Unit, parent) {}
};
class TF_Color : public PickListWindow {
public:
    explicit TF_Color(QWidget* parent = nullptr) : PickListWindow(PickKind::Colour, parent) {}
};
class TF_Ggxh : public PickListWindow {
public:
    explicit TF_Ggxh(QWidget* parent = nullptr) : PickListWindow(PickKind::Size, parent) {}
};
class TF_Dwgl_Add : public PickListAdd {
public:
    explicit TF_Dwgl_Add(QWidget* parent = nullptr) : PickListAdd(PickKind::Unit, parent) {}
};
class TF_Color_Add : public PickListAdd {
public:
    explicit TF_Color_Add(QWidget* parent = nullptr) : PickListAdd(PickKind::Colour, parent) {}
};
class TF_Ggxh_Add : public PickListAdd {
public:
    explicit TF_Ggxh_Add(QWidget* parent = nullptr) : PickListAdd(PickKind::Size, parent) {}
};

TF_Dwgl* F_Dwgl();
TF_Color* F_Color();
TF_Ggxh* F_Ggxh();
TF_Dwgl_Add* F_Dwgl_Add();
TF_Color_Add* F_Color_Add();
TF_Ggxh_Add* F_Ggxh_Add();
// The list window or add dialog of a kind.
PickListWindow* PickListWindowOf(PickKind kind);
PickListAdd* PickListAddOf(PickKind kind);
