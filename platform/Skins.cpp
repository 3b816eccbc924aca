/*
 * Turns a skin name into the look of the running application. A name is mapped to one of six style
 * sheet names, the sheet's text is read from disk or from the built-in resources, and the text is
 * set on the QApplication. The last name applied is kept in a file-level variable without a lock,
 * and setting a style sheet repaints widgets, so switching skins belongs on the GUI thread. Icon
 * lookup stands apart from the skins: it uses one fixed icon theme whatever skin is in force.
 */
#include "platform/Skins.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QIcon>

#include "platform/AppPaths.h"

namespace Skins {

namespace {
// Holds the name as it was passed in, not the sheet it maps to, so an unknown name is reported
// back unchanged.
QString g_current;

// Skin name -> our sheet. The names come from the shops' habits; six sheets cover their looks.
const QHash<QString, QString>& sheets() {
    // Built once, on first use, and constant from then on. Keys are matched exactly, case
    // included: "black" is not "Black" and would fall through to the default's sheet.
    static const QHash<QString, QString> map = [] {
        QHash<QString, QString> m;
        // A later insert replaces an earlier one, so a name listed under two sheets would silently
        // get the one put last.
        const auto put = [&m](const QString& sheet, std::initializer_list<const char*> names) {
            for (const char* n : names) m.insert(QString::fromLatin1(n), sheet);
        };
        put(QStringLiteral("dark"), {"Black", "DarkRoom", "DarkSide", "DevExpressDarkStyle", "MetropolisDark",
                                     "Office2007Black", "Office2010Black", "Office2013DarkGray",
                                     "Office2016Dark", "VisualStudio2013Dark", "TheAsphaltWorld", "Sharp"});
        put(QStringLiteral("blue"),
            {"Blue", "Blueprint", "GlassOceans", "LiquidSky", "LondonLiquidSky", "Office2007Blue",
             "Office2010Blue", "VisualStudio2013Blue", "VS2010", "Xmas2008Blue", "Seven", "SevenClassic"});
        put(QStringLiteral("warm"), {"Caramel", "Coffee", "Pumpkin", "Summer2008", "Valentine", "Lilian",
                                     "Office2007Pink", "Stardust"});
        put(QStringLiteral("green"), {"Office2007Green", "SpringTime", "MoneyTwins"});
        put(QStringLiteral("contrast"), {"HighContrast"});
        put(QStringLiteral("light"),
            {"iMaginary", "DevExpressStyle", "Foggy", "McSkin", "Metropolis", "Office2007Silver",
             "Office2010Silver", "Office2013LightGray", "Office2013White", "Office2016Colorful", "Silver",
             "Whiteprint", "SharpPlus", "VisualStudio2013Light"});
        return m;
    }();
    return map;
}
}  // namespace

// Keep this list in step with the map above: a name added here alone can still be chosen but is
// drawn with the default's sheet. The order ignores case, which is why "iMaginary" follows
// "HighContrast".
const QStringList& Names() {
    static const QStringList names = {"Black",
                                      "Blue",
                                      "Blueprint",
                                      "Caramel",
                                      "Coffee",
                                      "DarkRoom",
                                      "DarkSide",
                                      "DevExpressDarkStyle",
                                      "DevExpressStyle",
                                      "Foggy",
                                      "GlassOceans",
                                      "HighContrast",
                                      "iMaginary",
                                      "Lilian",
                                      "LiquidSky",
                                      "LondonLiquidSky",
                                      "McSkin",
                                      "Metropolis",
                                      "MetropolisDark",
                                      "MoneyTwins",
                                      "Office2007Black",
                                      "Office2007Blue",
                                      "Office2007Green",
                                      "Office2007Pink",
                                      "Office2007Silver",
                                      "Office2010Black",
                                      "Office2010Blue",
                                      "Office2010Silver",
                                      "Office2013DarkGray",
                                      "Office2013LightGray",
                                      "Office2013White",
                                      "Office2016Colorful",
                                      "Office2016Dark",
                                      "Pumpkin",
                                      "Seven",
                                      "SevenClassic",
                                      "Sharp",
                                      "SharpPlus",
                                      "Silver",
                                      "SpringTime",
                                      "Stardust",
                                      "Summer2008",
                                      "TheAsphaltWorld",
                                      "Valentine",
                                      "VisualStudio2013Blue",
                                      "VisualStudio2013Dark",
                                      "VisualStudio2013Light",
                                      "VS2010",
                                      "Whiteprint",
                                      "Xmas2008Blue"};
    return names;
}

// For example "Coffee" gives "warm", while "NoSuchSkin" falls back to the entry of "iMaginary",
// which is "light". The default skin must therefore keep its entry in the map, or unknown names
// would yield an empty sheet name.
QString SheetOf(const QString& skinName) { return sheets().value(skinName, sheets().value(kDefaultSkin)); }

// Nothing is cached: the file is read again on each call, so an edited copy in the program home
// shows the next time the skin is applied.
QString StyleSheet(const QString& skinName) {
    const QString sheet = SheetOf(skinName);
    // The shop's own copy in the program home wins over the built-in one.
    for (const QString& path :
         {AppPaths::home() + QStringLiteral("/skinfiles/") + sheet + QStringLiteral(".qss"),
          QStringLiteral(":/skinfiles/") + sheet + QStringLiteral(".qss")}) {
        QFile f(path);
        // The first file that opens decides, even if it is empty; the built-in copy is tried when
        // the first cannot be opened.
        if (f.open(QIODevice::ReadOnly)) return QString::fromUtf8(f.readAll());
    }
    // With neither file readable the text is empty, which Apply turns into the plain look rather
    // than an error.
    return {};
}

// The name is recorded before the application is looked up, so Current() answers even in a program
// without a QApplication, where the cast gives null and no style is set.
void Apply(const QString& skinName) {
    g_current = skinName;
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance()))
        app->setStyleSheet(StyleSheet(skinName));
}

QString Current() { return g_current; }

// An empty style sheet removes the skin. The icon theme chosen by ThemeIcon is left as it is.
void Reset() {
    g_current.clear();
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) app->setStyleSheet(QString());
}

QIcon ThemeIcon(const QString& name) {
    // The static's initialiser runs once, on the first call, and sets the theme name for the whole
    // process; it must come before the fromTheme lookup below.
    static const bool themeSet = [] {
        QIcon::setThemeName(QStringLiteral("Adwaita"));
        return true;
    }();
    (void)themeSet;
    QIcon icon = QIcon::fromTheme(name);
    // The theme's full-colour pictures sit in folders (legacy, mimetypes, devices, places) that not every
    // index lists.
    for (const char* folder : {"legacy", "mimetypes", "devices", "places"}) {
        // Tested before each folder, so a picture from the theme index wins and otherwise the
        // first folder holding the file does.
        if (!icon.isNull()) break;
        const QString file = QStringLiteral("/usr/share/icons/Adwaita/48x48/") + QLatin1String(folder) +
                             QLatin1Char('/') + name + QStringLiteral(".png");
        // The existence check keeps the icon null when the file is missing, so the loop goes on to
        // the next folder and a name found nowhere returns an empty icon.
        if (QFile::exists(file)) icon = QIcon(file);
    }
    return icon;
}

}  // namespace Skins
