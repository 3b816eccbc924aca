/*
 * Gathers the live state of one report page: its configuration beside the widgets and models built
 * from it. The owning window fills the pointers while building the page and reads them when
 * searching, resetting and printing. A control the configuration leaves out keeps a null pointer.
 */
#pragma once
// One report page of a list window as the window holds it (its parts, for the window's own files).
#include <vector>

#include "kit/ListWindow.h"

class ClassPanel;
class GoodsClassTree;
class QComboBox;
class QFrame;
class QLabel;
class QRadioButton;
class QDateEdit;
class QLineEdit;
class QTimeEdit;
class QVBoxLayout;
class QWidget;

struct ListWindow::Page {
    ReportPage config;
    QWidget* widget = nullptr;
    QVBoxLayout* layout = nullptr;
    QDateEdit* from = nullptr;
    QDateEdit* to = nullptr;
    PeriodButton* period = nullptr;
    QComboBox* cashier = nullptr;
    QComboBox* staff = nullptr;
    // Entry i here belongs to config.texts[i], and likewise for combos.
    std::vector<QLineEdit*> texts;
    std::vector<QComboBox*> combos;
    QTimeEdit* fromTime = nullptr;
    QTimeEdit* toTime = nullptr;
    QComboBox* warehouse = nullptr;
    QLineEdit* classField = nullptr;
    ClassPanel* classPanel = nullptr;
    GoodsClassTree* classTree = nullptr;
    QLineEdit* supplier = nullptr;
    QuickPicker* picker = nullptr;
    QRadioButton* switchButton = nullptr;
    DataGrid* grid = nullptr;
    SqlRowModel* model = nullptr;
    QWidget* linesPanel = nullptr;
    QLabel* linesCaption = nullptr;
    DataGrid* linesGrid = nullptr;
    SqlRowModel* linesModel = nullptr;
};
