#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class DataGrid;
class QWidget;

// Opens a window offscreen as its opener would, under the default skin (FormActivate first for a
// form), lets it lay out and paint, and when VELMORA_SHOTS names a folder saves
// <folder>/<className>.png. Returns false (and reports why) when the window could not open.
bool OpenForPicture(QWidget& window, const QString& className, QString* why = nullptr);
// The same for a window the test has activated and filled itself (its activation would empty it).
bool OpenActivatedForPicture(QWidget& window, const QString& className, QString* why = nullptr);

// One row of a test folder's pictures table, the one place where a window gets its picture.
struct WindowPicture {
    QString name;                      // the picture's file name: the class, or class_state
    std::function<QWidget*()> window;  // the window, prepared as the picture shows it
    bool activate = true;              // false: shown as prepared (its activation would undo that)
    // Runs while the window shows under the skin, at its own size (what a shop sees cut or whole).
    std::function<void(QWidget&)> check = nullptr;
    QString skin = {};  // the skin it is shown in; empty: the one applied at login
};
// Takes the table's pictures in order, each checked on its own.
void TakePictures(const std::vector<WindowPicture>& table);
// A window the table made for one picture (not a kept one): deleted after its picture.
QWidget* Owned(QWidget* window);
// The figures of a grid's rows shown as the database gave them ("446.8", "93"): a figure column
// without a display pattern, or a text column holding fractions. One entry per column.
QStringList UnformattedFigures(const DataGrid* grid);
