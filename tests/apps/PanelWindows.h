#pragma once
// Opening a window from the main window's panels, as an owner does in the whole-day tests.
#include <gtest/gtest.h>

#include <QDialog>
#include <QLatin1Char>
#include <QString>
#include <QWidget>
#include <functional>

#include "tests/support/Person.h"
#include "tests/support/UiScript.h"

// The panel's selector, then the button; `body` drives the window while it is open. A window still
// shown when `body` returns counts as accepted, as closing it by its own buttons would.
inline void OpenFromPanel(UiScript& ui, QWidget& main, const char* selector, const char* button,
                          const QString& window, const std::function<void(QDialog&, Person&)>& body) {
    SCOPED_TRACE(button);
    ui.modal(window, [&](QDialog& d) {
        Person p(&d);
        body(d, p);
        return d.isVisible() ? int(QDialog::Accepted) : d.result();
    });
    Person owner(&main);
    owner.click(QString::fromLatin1(selector));
    owner.click(QString::fromLatin1(button));
    EXPECT_TRUE(ui.finished()) << ui.shown().join(QLatin1Char('\n')).toStdString();
}
