#pragma once
// Print data of documents: the header variables a document template shows, the amount in Chinese
// capitals, and the statement of the lines its data band lists. No widget here; the report engine
// in kit takes these variables and rows.
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "core/database/DBO.h"

namespace Comm {

// The variables of a loaded report: name -> plain text. Values are shown as they are and never
// evaluated, so a quote or a bracket in a customer's name prints as typed. Names compare without
// letter case; the first spelling set is kept.
class PrintVariables {
public:
    void clear() { m_items.clear(); }
    void set(const QString& name, const QString& value);
    bool contains(const QString& name) const { return indexOf(name) >= 0; }
    // Empty text for a name never set.
    QString value(const QString& name) const;
    QStringList names() const;
    int count() const { return static_cast<int>(m_items.size()); }

private:
    int indexOf(const QString& name) const;
    std::vector<std::pair<QString, QString>> m_items;
};

// "0".."9" -> "零".."玖"; anything else (the point) -> empty.
QString DigitToCapital(const QString& digit);
// The unit word of a digit place counted from the right of an amount in fen (1 分, 2 角, 3 none).
QString CapitalUnit(int place);
// The amount in Chinese capital numerals: "1005" -> "壹仟零伍元整", "-12.5" -> "负壹拾贰元伍角".
// Further decimals are dropped, not rounded; a text with anything but digits and a point -> empty.
QString AmountInCapitals(const QString& amount);

// Fills the variables of the document with that number for a kind ("cgjh", "cgth", "spxs", "xsth",
// "kcdb", "spcf", "spkb", "spbs", "spby", "kcpd", "khjh"). The purchase, sale and loan kinds first
// drop every variable the template brought; the others keep them. Any other kind sets nothing.
void SetPrintVariables(PrintVariables& vars, const QString& number, const QString& kind);

// The statement of the printed lines of a document by its two-letter kind ("XS", "XT", "CJ", "CT",
// "DB", "BS", "BY", "CF", "KB", "PD") or "khjh", with the number bound. Sales and purchase receipts
// are filled up with blank rows to whole pages when the settings ask (through the operator's
// scratch rows, so open the statement before they are cleared again). Writes the kind's sentence to
// the operation log unless `writeLog` is off (a template's preview prints nothing). An unknown kind
// gives an empty statement and logs nothing.
DBO::Query BuildPrintLinesSql(const QString& number, const QString& kind, bool writeLog = true);

}  // namespace Comm
