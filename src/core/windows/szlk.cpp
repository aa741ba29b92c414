/*
 * Shows a dictionary table in an editable grid bound to a data control, in a window that closes on
 * Escape. Every close passes through done, which submits the grid's pending row. A row the grid
 * cannot save makes the user choose between staying and dropping the changes. show builds the
 * window and points its data control at the given database and record source. It then opens the
 * window modally, and the window deletes itself on close.
 */
#include "szlk.h"

#include "appwindows.h"
#include "datacontrol.h"
#include "datagrid.h"
#include "dberror.h"
#include "messagebox.h"

#include <QResizeEvent>

using namespace Qt::StringLiterals;

namespace szlk {

namespace {

std::variant<Controls, QStringList> findControls(QWidget *form)
{
    Controls c{};
    windowcontrols::Finder need(form);
    need(c.Data1, u"Data1"_s);
    need(c.DBGrid1, u"DBGrid1"_s);
    return need.result(c);
}

} // namespace

Window::Window(QWidget *parent)
    : appwindows::Window(u"szlk"_s, parent,
                         Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                             | Qt::WindowCloseButtonHint)
{
    // Every change is saved or asked about on the way out, whichever way the window closes.
    setClosesOnEscape(true);
    // Missing controls leave layoutFailure set; openModal then shows that text instead of the
    // window.
    if (!take(findControls(this), m_ui))
        return;
    m_ui.DBGrid1->setDataControl(m_ui.Data1);
    // The grid gets checkEntry as its row check: an empty result accepts the row, and any text
    // refuses it with that text.
    m_ui.DBGrid1->setRowCheck(&Window::checkEntry);
}

Window::~Window() = default;

QString Window::checkEntry(const QVariantMap &values, bool isNew)
{
    Q_UNUSED(isNew);
    const QVariant idiom = values.value(u"Deyim"_s);
    // A Null value and one of blanks only, such as "  ", are both refused.
    if (idiom.isNull() || idiom.toString().trimmed().isEmpty())
        return u"Deyim boş olamaz!"_s;
    return {};
}

bool Window::savePending()
{
    // A window that could not find its controls has no row to save.
    if (!layoutFailure().isEmpty())
        return true;
    QString why;
    if (m_ui.DBGrid1->trySubmitRow(&why))
        return true;
    const auto answer = msg::box(u"Sözlükteki değişiklikler saklanamadı:\n"_s + why
                                     + u"\n\nDeğişiklikleri bırakıp pencere kapatılsın mı?"_s,
                                 msg::Icon::Critical, msg::Buttons::YesNo);
    // Any answer but Yes keeps the window open with the row as it was typed.
    if (answer != msg::Result::Yes)
        return false;
    m_ui.DBGrid1->revertRow();
    return true;
}

// Returning without calling the base keeps the window open while a row is still unsaved.
void Window::done(int result)
{
    // Every way of closing (close button, Escape, code) comes here.
    if (!savePending())
        return;
    appwindows::Window::done(result);
}

void Window::resizeEvent(QResizeEvent *e)
{
    appwindows::Window::resizeEvent(e);
    if (layoutFailure().isEmpty())
        Form_Resize();
}

// W and H are the outer size in twips; a step that would give a negative size is skipped
// and the grid keeps that size from the last time it worked.
void Window::Form_Resize()
{
    DataGrid *grid = m_ui.DBGrid1;
    const double w = pixelsToTwips(frameGeometry().width());
    const double h = pixelsToTwips(frameGeometry().height());

    // With an outer width of 6000 twips the grid is 5600 wide; column 0 then takes about 1600, and
    // column 1 about 5600 - 1600 - 800 = 3200.
    const double gridWidth = w - 400;
    if (gridWidth >= 0)
        grid->resize(twipsToPixels(gridWidth), grid->height());

    const double shownWidth = pixelsToTwips(grid->width());
    // The record source may give fewer columns than two, so each width is set only for a column
    // that exists.
    if (grid->model()->columnCount() > 0)
        grid->setColumnWidth(0, twipsToPixels(shownWidth / 3.5));

    const double column1 = shownWidth - pixelsToTwips(grid->columnWidth(0)) - 800;
    if (column1 >= 0 && grid->model()->columnCount() > 1)
        grid->setColumnWidth(1, twipsToPixels(column1));

    const double gridHeight = h - 700;
    if (gridHeight >= 0)
        grid->resize(grid->width(), twipsToPixels(gridHeight));
}

void show(QWidget *parent, const QString &databasePath, const QString &recordSource)
{
    // Deleted on close, so the pointer must not be used after openModal returns; runModal's guard
    // covers this.
    auto *w = new Window(parent);
    w->setAttribute(Qt::WA_DeleteOnClose);
    // A window without its controls skips the binding; openModal reports the failure and deletes
    // it.
    if (w->layoutFailure().isEmpty()) {
        db::DataControl *data = w->data1();
        data->setDatabaseName(databasePath);
        data->setRecordSource(recordSource);
        try {
            data->refresh();
        } catch (const db::Error &e) {
            msg::box(e.description());
            // The window is never shown when its data could not be read.
            delete w;
            return;
        }
    }
    appwindows::openModal(w);
}

} // namespace szlk
