#pragma once
// Skins: the skin names operators choose among, each drawn by one of a handful of our style sheets
// (skinfiles/<sheet>.qss in the program home, else the copy built into the program).
#include <QString>
#include <QStringList>

class QIcon;

namespace Skins {
inline const QString kDefaultSkin = QStringLiteral("iMaginary");
// The skin names offered, in the list's order.
const QStringList& Names();
// The style sheet a skin name is drawn with; an unknown name gets the default's.
QString SheetOf(const QString& skinName);
// The style sheet text of a skin.
QString StyleSheet(const QString& skinName);
// Applies the skin to the whole application at once.
void Apply(const QString& skinName);
// The skin applied last (empty before any).
QString Current();
// Back to the plain look of the start, before any skin (tests).
void Reset();
// A picture of the freely licensed icon theme installed with the programs; an empty icon when the
// theme lacks it (the button then shows its text only).
QIcon ThemeIcon(const QString& name);
}  // namespace Skins
