#pragma once

#include "formspec.h"
#include "windowcontrols.h"

#include <QDialog>
#include <QString>
#include <variant>

class QWidget;

// The secondary windows opened from the main window.
namespace appwindows {

// The frame of the program's small windows: a tool window with a title and a close button.
inline constexpr Qt::WindowFlags kToolWindow = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;

// The layout file of the window formName: the program's own, or one in the folder that
// setLayoutFolder gave.
QString layoutPath(const QString &formName);
// Tests load the windows from layouts of their own; an empty folder brings back the
// program's.
void setLayoutFolder(const QString &folder);

// A secondary window built from its layout file. Escape does not close it: typed text
// goes only through its own button or the close box (unless the window allows it). A
// layout that did not load whole, or that lacks a control the window needs, makes no
// window: layoutFailure() says why, and the openers show that instead of the window.
class Window : public QDialog {
    Q_OBJECT
public:
    Window(const QString &formName, QWidget *parent, Qt::WindowFlags flags = {});

    // Empty when the layout made the window.
    const QString &layoutFailure() const { return m_layoutFailure; }

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void setClosesOnEscape(bool closes) { m_closesOnEscape = closes; }
    const FormSpec &layout() const { return m_layout; }

    // The controls that find gave, or the failure that names the missing ones. True when
    // the window can work.
    template <typename Controls>
    bool take(std::variant<Controls, QStringList> found, Controls &controls)
    {
        const auto *missing = std::get_if<QStringList>(&found);
        if (missing || !m_layout.problems.isEmpty()) {
            m_layoutFailure = failure(missing ? *missing : QStringList());
            return false;
        }
        controls = std::get<Controls>(found);
        return true;
    }

private:
    QString failure(const QStringList &missing) const;

    FormSpec m_layout;
    QString m_layoutFailure;
    bool m_closesOnEscape = false;
};

// Registers the layouts and pictures of this static library and the grid's kind; call
// before loading a window.
void initResources();
// Shows a window modally, counted among the loaded windows while it is open.
void runModal(QDialog *dialog);
// The same for a window of a layout; one that its layout could not make is not shown: the
// failure is said, and the window deleted.
void openModal(Window *window);
// Unloads the controls' shared tip window when it is shown.
void closeValueTip();

} // namespace appwindows
