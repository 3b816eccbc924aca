#pragma once
#include <QStringList>
#include <vector>

#include "platform/FormBase.h"
#include "platform/GridRowModel.h"

class QComboBox;
class QLineEdit;

// The search dialog of a partner list: text fields (and fixed lists) whose non-empty values, trimmed,
// each must be contained in their column.
class PartnerSearchForm : public FormBase {
    Q_OBJECT
public:
    struct Field {
        const char* name;             // object name of the control
        const char* caption;          // its label
        const char* column;           // the list's column it filters
        int length = 0;               // text fields: the most characters; 0 for a fixed list
        const char* table = nullptr;  // fixed lists: the table whose names they offer by id
    };
    PartnerSearchForm(const char* className, const char* title, std::vector<Field> fields,
                      QWidget* parent = nullptr);

    void FormActivate() override;
    void btnOKClick();

    // Whether "确定(F5)" closed the dialog, and the filter it built (empty: all values empty).
    bool confirmed() const { return m_confirmed; }
    const GridFilter& filter() const { return m_filter; }

    QLineEdit* edit(const char* name) const;
    QComboBox* combo(const char* name) const;

private:
    std::vector<Field> m_fields;
    std::vector<QWidget*> m_controls;
    GridFilter m_filter;
    bool m_confirmed = false;
};

// "供货商查找".
class TF_Ghsgl_Search : public PartnerSearchForm {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Search(QWidget* parent = nullptr);
};

TF_Ghsgl_Search* F_Ghsgl_Search();
