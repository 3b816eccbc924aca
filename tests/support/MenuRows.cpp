/*
 * Checks menu rows by trying each one as two different roles. The row is found by its control
 * name, its texts, rights and window are compared, and two roles are built from its rights: one
 * that must open the window and one that must be refused. Each role is written to the database and
 * made the current one, and the admin role is put back after each attempt.
 */
#include "tests/support/MenuRows.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QTabWidget>
#include <algorithm>

#include "core/database/DBO.h"
#include "core/state/CommArgs.h"
#include "core/state/CommRights.h"
#include "core/state/CommSession.h"
#include "kit/doc/DocumentWindow.h"
#include "tests/support/UiScript.h"

namespace {

// A role of one module whose rights string holds '1' at `positions` (1-based) and '0' elsewhere, up to
// the highest position asked for.
QString rightsString(const std::vector<int>& positions, bool holds, int length) {
    // Position p is character p - 1, so a position below 1 or above `length` would write outside
    // the string. With `holds` false the pattern is inverted: positions 3 and 7 in length 7 give
    // 1101110, while position 7 alone with `holds` true gives 0000001.
    QString out(length, holds ? QLatin1Char('0') : QLatin1Char('1'));
    for (int p : positions) out[p - 1] = holds ? QLatin1Char('1') : QLatin1Char('0');
    return out;
}

// The role's outcome on the row: opened (the window shown and closed again) or refused.
void expectRole(const MenuEntry& row, const QString& module, const QString& rights, bool opens) {
    SCOPED_TRACE((module + QLatin1Char('=') + rights).toStdString());
    // Static, so each call in the run gets a serial of its own, from 100101 on.
    static int next = 100100;
    const QString sn = QString::number(++next);
    DBO::ExecSqlText(QStringLiteral("INSERT INTO jxc_role (r_sn, r_name, %1) VALUES (?, ?, ?)").arg(module),
                     {sn, QStringLiteral("角色") + sn, rights});
    Comm::roleSn = sn;
    UiScript ui;
    if (opens)
        ui.modal(row.window()->objectName(), [](QDialog& d) { return d.result(); });
    else
        ui.info(row.shortRefusal ? Comm::NoRightShortText(row.functionName)
                                 : Comm::NoRightText(row.functionName));
    EXPECT_EQ(OpenMenuEntry(row), opens);
    EXPECT_TRUE(ui.finished());
    Comm::roleSn = Comm::kAdminRoleSn;
}

}  // namespace

void ExpectMenuRows(const std::vector<MenuEntry>& face, const std::vector<MenuRowCase>& rows) {
    for (const MenuRowCase& c : rows) {
        SCOPED_TRACE(c.functionName);
        const auto row = std::find_if(face.begin(), face.end(), [&](const MenuEntry& e) {
            return e.control == QLatin1String(c.control);
        });
        // Ends the whole function, so the rows after a missing one stay unchecked; the EXPECT
        // checks below let the loop go on.
        ASSERT_NE(row, face.end()) << "no row " << c.control;
        EXPECT_EQ(row->panel.toStdString(), c.panel);
        EXPECT_EQ(row->functionName.toStdString(), c.functionName);
        const QStringList rights = QString::fromLatin1(c.rights).split(QLatin1Char(' '));
        EXPECT_EQ(row->rights.join(QLatin1Char(' ')).toStdString(), c.rights);
        EXPECT_EQ(row->window(), c.window());
        if (c.title) {
            EXPECT_EQ(row->window()->windowTitle().toStdString(), c.title);
        }

        // One role holding only the row's last right opens it; one holding every other position is refused.
        const QString module = rights.value(0).section(QLatin1Char(':'), 0, 0);
        // The module came from the first right alone, so all rights of a row must belong to the
        // same one.
        std::vector<int> positions;
        for (const QString& r : rights) positions.push_back(r.section(QLatin1Char(':'), 1).toInt());
        const int length = *std::max_element(positions.begin(), positions.end());
        expectRole(*row, module, rightsString({positions.back()}, true, length), true);
        expectRole(*row, module, rightsString(positions, false, length), false);

        if (c.setting) {
            // The row's visibility must follow the live setting; the old value is put back for the
            // rows that follow.
            const QString kept = *c.setting;
            *c.setting = QStringLiteral("1");
            EXPECT_TRUE(row->shown());
            *c.setting = QStringLiteral("0");
            EXPECT_FALSE(row->shown());
            *c.setting = kept;
        } else {
            EXPECT_TRUE(!row->shown || row->shown());
        }

        if (c.pendingFromAnalysis) {
            auto* w = qobject_cast<DocumentWindow*>(c.window());
            ASSERT_NE(w, nullptr);
            Comm::argCaller = QStringLiteral("yyfx");
            w->FormActivate();
            EXPECT_EQ(w->pageControl->currentIndex(), w->tabOf(TabRole::Pending));
            EXPECT_TRUE(Comm::argCaller.isEmpty());
        }
    }
}
