#pragma once

#include <QString>

class QWidget;

namespace appwindows {

class Window;

// The window of the layout formName over parent: the program's own class where the window
// has one, else the bare layout in a tool window.
Window *create(const QString &formName, QWidget *parent);

// The same, shown modal and deleted on close; a layout that cannot make the window is
// reported instead.
void showModal(const QString &formName, QWidget *parent);

} // namespace appwindows
