/*
 * Builds the secondary windows from layout files. layoutPath picks the file from the compiled-in
 * resources, or from a folder given by setLayoutFolder. Window's constructor loads that file and
 * records a failure text when the loader reports problems. openModal shows that text instead of a
 * broken window and deletes it; otherwise it runs the window through runModal, which counts it
 * among the loaded windows while exec runs. Each Window registers the resources itself before
 * loading its layout.
 */
#include "appwindows.h"

#include "datacontrol.h"
#include "datagrid.h"
#include "formloader.h"
#include "loadedwindows.h"
#include "messagebox.h"
#include "valuetip.h"

#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QPointer>

using namespace Qt::StringLiterals;

// Resources are registered outside any namespace.
static void initCoreResources()
{
    Q_INIT_RESOURCE(forms);
    Q_INIT_RESOURCE(images);
}

namespace appwindows {

namespace {
QString &layoutFolder()
{
    // A function-local static, so the folder exists from its first use; empty means the program's
    // own layouts.
    static QString folder;
    return folder;
}
} // namespace

QString layoutPath(const QString &formName)
{
    const QString file = formName + u".json"_s;
    // With no folder set, "frmabout" gives ":/forms/frmabout.json"; with one set, the same file
    // name inside that folder.
    return layoutFolder().isEmpty() ? u":/forms/"_s + file : QDir(layoutFolder()).filePath(file);
}

void setLayoutFolder(const QString &folder)
{
    layoutFolder() = folder;
}

Window::Window(const QString &formName, QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags ? flags : kToolWindow)
{
    setObjectName(formName);
    initResources();
    m_layout = FormLoader::load(layoutPath(formName), this);
    // No control is named as missing here, only the loader's problems; take() may later replace
    // this text with one that also lists missing controls.
    if (!m_layout.problems.isEmpty())
        m_layoutFailure = failure({});
}

QString Window::failure(const QStringList &missing) const
{
    // A layout that sets no title falls back to the object name, which is the form name.
    const QString title = windowTitle().isEmpty() ? objectName() : windowTitle();
    return windowcontrols::failure(windowcontrols::windowLead(title), missing, m_layout.problems);
}

void Window::keyPressEvent(QKeyEvent *e)
{
    // Accepting the event keeps QDialog from rejecting, and so closing, the window on Escape.
    if (e->key() == Qt::Key_Escape && !m_closesOnEscape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void initResources()
{
    initCoreResources();
    DataGrid::registerFormKind();
}

void runModal(QDialog *dialog)
{
    // The dialog may delete itself while exec runs (szlk sets WA_DeleteOnClose); the guard is then
    // null and the removal is skipped.
    QPointer<QDialog> guard = dialog;
    loadedwindows::add(dialog);
    dialog->exec();
    if (guard)
        loadedwindows::remove(guard);
}

void openModal(Window *window)
{
    if (!window->layoutFailure().isEmpty()) {
        msg::box(window->layoutFailure(), msg::Icon::Critical);
        // The window was never shown, so the opener deletes it here.
        delete window;
        return;
    }
    runModal(window);
}

void closeValueTip()
{
    ValueTip::unload();
}

} // namespace appwindows
