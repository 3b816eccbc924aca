#include "masterdata/PartnerList.h"

#include <QBoxLayout>
#include <QLabel>

#include "core/state/CommClock.h"
#include "kit/ListWindow.h"
#include "kit/SqlRowModel.h"
#include "kit/report/ListReport.h"
#include "masterdata/Ghsgl_Search.h"
#include "masterdata/PartnerOps.h"
#include "platform/Modal.h"

namespace PartnerList {

bool CurrentFlag(const ListWindow& w, const QString& field) { return w.currentText(field).toInt() != 0; }

void ToggleFlag(ListWindow& w, const QString& table, const QString& field) {
    if (w.grid()->rowCount() == 0 || w.currentRow() < 0) return;
    Partners::SetForbid(table, field, w.currentText(QStringLiteral("id")), !CurrentFlag(w, field));
    w.refresh();
}

void Search(ListWindow& w, PartnerSearchForm& dialog) {
    Modal::Show(dialog);
    if (dialog.confirmed()) w.applySearchOrShowAll(dialog.filter());
}

void Print(const ListWindow& w, const QString& title, const QStringList& fields) {
    if (w.grid()->rowCount() == 0) return;
    ListReport::Data data;
    data.title = title;
    data.headings << QStringLiteral("打印日期：") + Comm::Clock::todayText();
    for (const QString& f : fields)
        if (const GridColumn* c = w.grid()->column(f)) data.columns.push_back({c->caption, false});
    for (int r = 0; r < w.grid()->rowCount(); ++r) {
        QStringList row;
        for (const QString& f : fields) row << w.model()->text(r, f);
        data.rows.push_back(row);
    }
    ListReport::Preview(data);
}

QLabel* AddNote(ListWindow& w, const QString& text) {
    auto* note = new QLabel(text, &w);
    note->setObjectName(QStringLiteral("lblNote"));
    note->setStyleSheet(QStringLiteral("color: red;"));
    // Below the search bar: the window's content is the first part of its main layout.
    if (QLayoutItem* content = w.layout() ? w.layout()->itemAt(0) : nullptr)
        if (auto* box = qobject_cast<QBoxLayout*>(content->layout())) box->insertWidget(2, note);
    return note;
}

}  // namespace PartnerList
