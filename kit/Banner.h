#pragma once
// The product picture at the top of the login, the screen lock, the splash and the about box
// (their `Image1`): drawn by us, so it scales with the window instead of stretching a bitmap.
#include <QString>

class QLabel;
class QWidget;

namespace Banner {
// A label named `name` that paints the product picture with `subtitle` under the product name.
QLabel* make(QWidget* parent, const QString& name, const QString& subtitle = {});
}  // namespace Banner
