/*
 * Turns a document kind's column table into grid columns and fits a grid to the operator's rights
 * and the settings. DocGridColumns builds the columns once; ApplyDocColumnRules then sets
 * visibility, editing and formats on a grid that has those fields. DocShown and DocEditableFields
 * make the decisions and keep no state, so a changed right or setting shows only after the rules
 * are applied again.
 */
#include "kit/doc/DocColumns.h"

#include "core/database/CommNumbers.h"
#include "core/state/CommSession.h"
#include "core/state/CommSettings.h"
#include "kit/CommFormats.h"

namespace {

QString columnPattern(DocColumn::Format f) {
    switch (f) {
        case DocColumn::Format::Price:
        case DocColumn::Format::Amount:
            return Comm::AmountPattern(Comm::csXsws, {});
        case DocColumn::Format::Qty:
            return Comm::QtyPattern(Comm::csCbjs);
        case DocColumn::Format::Rate:
            return QStringLiteral("0.0000");
        case DocColumn::Format::Text:
            break;
    }
    return {};
}

}  // namespace

std::vector<GridColumn> DocGridColumns(const std::vector<DocColumn>& cols) {
    std::vector<GridColumn> out;
    for (const DocColumn& c : cols) {
        GridColumn g = c.format == DocColumn::Format::Text
                           ? GridColumn::text(c.field, c.caption, c.width)
                           : GridColumn::number(c.field, c.caption, columnPattern(c.format), c.width);
        if (c.footer == GridColumn::Footer::Count) g.count(QStringLiteral("记录数："));
        if (c.footer == GridColumn::Footer::Sum) g.sum();
        // Follows the table alone; ApplyDocColumnRules narrows it, so a price column built
        // editable is locked there when pricesEditable answers false.
        if (c.editable) g.canEdit();
        out.push_back(g);
    }
    return out;
}

void ApplyDocColumnRules(DataGrid* grid, const std::vector<DocColumn>& cols, const DocRules& rules) {
    const QStringList editable = DocEditableFields(cols, rules);
    for (const DocColumn& c : cols) {
        grid->setColumnVisible(c.field, DocShown(c.shown, rules));
        // Passes true as well as false, so a column locked by an earlier call opens again once
        // prices may be edited.
        if (c.editable) grid->setColumnEditable(c.field, editable.contains(c.field));
        if (c.format == DocColumn::Format::Price || c.format == DocColumn::Format::Amount) {
            Comm::ApplyAmountFormatColumn(grid, c.field);
            // Only a Sum footer holds money; a Count footer keeps its record text.
            if (c.footer == GridColumn::Footer::Sum) Comm::ApplyAmountFooterFormat(grid, c.field);
        } else if (c.format == DocColumn::Format::Qty) {
            Comm::ApplyQtyFormatColumn(grid, c.field);
            if (c.footer == GridColumn::Footer::Sum) Comm::ApplyQtyFooterFormat(grid, c.field);
        }
    }
}

QStringList DocEditableFields(const std::vector<DocColumn>& cols, const DocRules& rules) {
    // The empty test comes first because calling an empty std::function throws. Only Price columns
    // depend on the answer: an editable Amount or Qty column stays editable while prices are
    // locked.
    const bool prices = !rules.pricesEditable || rules.pricesEditable();
    QStringList out;
    for (const DocColumn& c : cols)
        if (c.editable && (prices || c.format != DocColumn::Format::Price)) out << c.field;
    return out;
}

bool CanSeePrices(PriceRight right) {
    return right == PriceRight::Cost ? Comm::canSeeCost : Comm::canSeeSalePrice;
}

bool DocShown(ShownWhen rule, const DocRules& rules) {
    switch (rule) {
        case ShownWhen::Always:
            return true;
        case ShownWhen::Cost:
            return Comm::canSeeCost;
        case ShownWhen::SalePrice:
            return Comm::canSeeSalePrice;
        case ShownWhen::Price:
            return CanSeePrices(rules.price);
        case ShownWhen::Tax:
            return Comm::IsOnForKind(Comm::csHs, rules.kindTag);
        case ShownWhen::Discount:
            // Needs both: with discounts on but the kind's price right missing, the column stays
            // hidden. Default rules test the cost right, so a sales kind must pass its own.
            return Comm::settings.discountOn() && CanSeePrices(rules.price);
        case ShownWhen::Invoice:
            return Comm::settings.invoicesOn();
        case ShownWhen::ExternalNo:
            return Comm::settings.originalDocNo();
        case ShownWhen::RetailPrice:
            return Comm::settings.retailPriceOn();
    }
    return true;
}
