#pragma once
#include "kit/ListWindow.h"

class GoodsClassTree;
class QChart;
class QChartView;
class QComboBox;
class QRadioButton;

// "POS 销售排行": the terminal's goods-ledger rows ranked per goods item, per cashier and per goods
// class, each as a grid or as a chart.
class TF_Posxs_Ph : public ListWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Ph(QWidget* parent = nullptr);

    void FormActivate() override;

    // The parts of one page's chart side.
    struct ChartPart {
        QTabWidget* inner = nullptr;   // "表格显示" / "图形显示"
        QComboBox* content = nullptr;  // "显示内容："
        QRadioButton* bar = nullptr;
        QRadioButton* pie = nullptr;
        QChartView* view = nullptr;
        QString labelField;
    };
    const ChartPart& chartPart(int page) const { return m_charts.at(page); }
    QChart* chart(int page) const;
    // Redraws the page's chart from its rows (nothing when its grid is empty).
    void drawChart(int page);

    // The class panel of the third page.
    GoodsClassTree* classTree() const { return m_tree; }
    QWidget* classPanel() const { return m_classPanel; }
    void showClassPanel();
    void classChosen();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void activated() override;

private:
    void buildChart(int page, const QString& labelField);
    void resetChart(int page);
    void buildClassPanel();
    std::vector<ChartPart> m_charts;
    GoodsClassTree* m_tree = nullptr;
    QWidget* m_classPanel = nullptr;
    QLineEdit* m_class = nullptr;
};

TF_Posxs_Ph* F_Posxs_Ph();
