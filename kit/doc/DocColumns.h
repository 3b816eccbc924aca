#pragma once
// The column types of the document windows and of the dialogs they open (goods picker, line editor):
// what a column shows, how its figures are formatted and when it is shown at all.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "platform/DataGrid.h"

// When a column or control shows (the rights and settings of the window's activation). Price follows
// the kind's price right: a purchase kind's prices are costs, a sales kind's are sale prices.
enum class ShownWhen { Always, Cost, SalePrice, Price, Tax, Discount, Invoice, ExternalNo, RetailPrice };

// Which right shows a kind's prices and money.
enum class PriceRight { Cost, SalePrice };

// The rights and settings a kind reads its shown prices, tax and discount by: "cj" (purchase) or "xs"
// (sales) is the settings kind of the tax and discount switches.
struct DocRules {
    DocRules() = default;
    DocRules(PriceRight p, QString tag, std::function<bool()> editable = {})
        : price(p), kindTag(std::move(tag)), pricesEditable(std::move(editable)) {}

    PriceRight price = PriceRight::Cost;
    QString kindTag = QStringLiteral("cj");
    // Whether the editable price columns (Price format) take in-grid edits, read at each activation;
    // empty: always.
    std::function<bool()> pricesEditable;
};

bool CanSeePrices(PriceRight right);

struct DocColumn {
    enum class Format { Text, Price, Qty, Amount, Rate };
    QString field;
    QString caption;
    Format format = Format::Text;
    int width = 80;
    ShownWhen shown = ShownWhen::Always;
    bool editable = false;
    GridColumn::Footer footer = GridColumn::Footer::None;  // Sum or Count ("记录数：")
};

// Whether a column or control of that rule shows for the logged-in operator and the settings.
bool DocShown(ShownWhen rule, const DocRules& rules = {});
// The grid columns of a column table, and its show rules and number formats applied to a grid.
std::vector<GridColumn> DocGridColumns(const std::vector<DocColumn>& cols);
void ApplyDocColumnRules(DataGrid* grid, const std::vector<DocColumn>& cols, const DocRules& rules = {});
// The fields of a column table that take in-grid edits now.
QStringList DocEditableFields(const std::vector<DocColumn>& cols, const DocRules& rules = {});
