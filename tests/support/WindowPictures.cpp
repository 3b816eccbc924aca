#include "tests/support/WindowPictures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QRegularExpression>
#include <QWidget>
#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>

#include "platform/DataGrid.h"
#include "platform/FormBase.h"
#include "platform/Skins.h"
#include "tests/support/Person.h"

namespace {
// The skin the programs apply at login, so the picture is what a shop sees; the test after it goes on
// with the plain look. A table of pictures is taken under one application of it: applying a style sheet
// restyles every widget alive, which cost more than the pictures themselves.
struct Skinned {
    Skinned() { Skins::Apply(Skins::kDefaultSkin); }
    ~Skinned() { Skins::Reset(); }
};

}  // namespace

QStringList UnformattedFigures(const DataGrid* grid) {
    // Rates and discounts are shown as stored; every other figure has its pattern.
    static const QRegularExpression rate(QStringLiteral("率|折扣"));
    static const QRegularExpression fraction(QStringLiteral("^-?[0-9]+\\.[0-9]+$"));
    QStringList out;
    for (const GridColumn& c : grid->columns()) {
        const int l = grid->model()->fieldIndex(c.field);
        if (!c.visible || l < 0 || c.check) continue;
        for (int r = 0; r < grid->rowCount(); ++r) {
            const QVariant v = grid->model()->value(r, l);
            if (v.isNull() || v.toString().isEmpty()) continue;
            bool number = false;
            const double d = v.toString().toDouble(&number);
            const bool fractional = v.typeId() == QMetaType::Double ? d != std::trunc(d)
                                                                    : fraction.match(v.toString()).hasMatch();
            // A patterned cell that is no number, a figure column without a pattern, a text column
            // holding fractions: each is shown as the database gave it.
            const bool raw = !c.pattern.isEmpty()
                                 ? !number
                                 : (c.numeric ? number && !rate.match(c.caption).hasMatch() : fractional);
            if (raw) {
                out << grid->objectName() + QLatin1Char('.') + c.caption + QLatin1Char('=') +
                           grid->shownText(r, c.field);
                break;
            }
        }
    }
    return out;
}

namespace {

bool openForPicture(QWidget& window, const QString& className, QString* why, bool activate,
                    const std::function<void(QWidget&)>& check = {}) {
    try {
        if (auto* form = qobject_cast<FormBase*>(&window); form && activate) form->FormActivate();
        window.show();
        QApplication::processEvents();
        QApplication::processEvents();
    } catch (const std::exception& e) {
        if (why) *why = QString::fromUtf8(e.what());
        return false;
    }
    if (!window.isVisible() || window.width() <= 0 || window.height() <= 0) {
        if (why) *why = QStringLiteral("not shown");
        return false;
    }
    const QString folder = qEnvironmentVariable("VELMORA_SHOTS");
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        const QString file = QDir(folder).filePath(className + QStringLiteral(".png"));
        if (!window.grab().save(file)) {
            if (why) *why = QStringLiteral("cannot write ") + file;
            return false;
        }
    }
    // Figures and captions of the rows in sight are never cut short: a grid is wide enough for them.
    QStringList cut;
    QStringList unformatted;
    for (const DataGrid* grid : window.findChildren<DataGrid*>()) {
        if (!grid->isVisible() || !grid->model()) continue;
        QStringList figures;
        for (const GridColumn& c : grid->columns())
            if (c.visible && (c.numeric || !c.pattern.isEmpty()) && grid->model()->fieldIndex(c.field) >= 0)
                figures << c.field;
        cut << Person::cutCaptions(grid) << Person::cutCells(grid, figures);
        unformatted << UnformattedFigures(grid);
    }
    if (check) check(window);
    window.hide();
    if (!cut.isEmpty()) {
        if (why) *why = QStringLiteral("cut short: ") + cut.join(QStringLiteral(" | "));
        return false;
    }
    if (!unformatted.isEmpty()) {
        if (why) *why = QStringLiteral("unformatted: ") + unformatted.join(QStringLiteral(" | "));
        return false;
    }
    // A shop's 1280×720 working area holds every window at its default size; a larger one scrolls.
    if (window.isWindow() && !(window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) &&
        (window.width() > 1280 || window.height() > 720)) {
        if (why) *why = QStringLiteral("%1×%2 exceeds 1280×720").arg(window.width()).arg(window.height());
        return false;
    }
    return true;
}
QWidget* g_owned = nullptr;
}  // namespace

bool OpenForPicture(QWidget& window, const QString& className, QString* why) {
    const Skinned skinned;
    return openForPicture(window, className, why, true);
}

bool OpenActivatedForPicture(QWidget& window, const QString& className, QString* why) {
    const Skinned skinned;
    return openForPicture(window, className, why, false);
}

QWidget* Owned(QWidget* window) {
    g_owned = window;
    return window;
}

void TakePictures(const std::vector<WindowPicture>& table) {
    const Skinned skinned;
    for (const WindowPicture& p : table) {
        g_owned = nullptr;
        QWidget* w = p.window();
        std::unique_ptr<QWidget> owned(g_owned == w ? w : nullptr);
        g_owned = nullptr;
        QString why;
        if (!w) {
            ADD_FAILURE() << p.name.toStdString() << ": no window";
            continue;
        }
        // A picture in another skin has it for itself; the next one is back in the login's.
        if (!p.skin.isEmpty()) Skins::Apply(p.skin);
        const bool opened = openForPicture(*w, p.name, &why, p.activate, p.check);
        if (!p.skin.isEmpty()) Skins::Apply(Skins::kDefaultSkin);
        EXPECT_TRUE(opened) << p.name.toStdString() << ": " << why.toStdString();
    }
}
