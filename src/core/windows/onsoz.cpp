/*
 * Builds the forewords window from its layout and finds its four controls. Only when all four are
 * found does it bind the data control to the settings database's onsoz source. On each resize,
 * layoutFor turns the outer size in twips into the boxes' width and height and the right box's
 * left edge. Form_Resize then applies these, and moves the right box's title with the box.
 */
#include "onsoz.h"

#include "database.h"
#include "datacontrol.h"
#include "dberror.h"
#include "formspec.h"
#include "globals.h"
#include "messagebox.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QResizeEvent>

using namespace Qt::StringLiterals;

namespace {

std::variant<OnsozControls, QStringList> findControls(QWidget *form)
{
    OnsozControls c{};
    windowcontrols::Finder need(form);
    need(c.Data1, u"Data1"_s);
    need(c.Text1, u"Text1"_s);
    need(c.Text2, u"Text2"_s);
    need(c.Label2, u"Label2"_s);
    return need.result(c);
}

} // namespace

Onsoz::Onsoz(QWidget *parent)
    : appwindows::Window(u"onsoz"_s, parent,
                         Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    if (take(findControls(this), m_ui))
        Form_Load();
}

void Onsoz::Form_Load()
{
    if (!g::ayarvt)
        return;
    // With no settings database open, the control stays unbound and the boxes stay empty.
    m_ui.Data1->setDatabaseName(g::ayarvt->name());
    m_ui.Data1->setRecordSource(u"onsoz"_s);
    try {
        // A failed refresh is reported, but the window still opens.
        m_ui.Data1->refresh();
    } catch (const db::Error &e) {
        msg::box(e.description());
    }
}

Onsoz::Layout Onsoz::layoutFor(double outerWidth, double outerHeight, double text1Left)
{
    // Outer 9000 by 6000 twips with Text1 at 120 gives boxes 4200 wide and 4800 high, and Text2 at
    // 120 + 4200 + 200 = 4520.
    const double width = outerWidth / 2 - 300;
    return {width, outerHeight - 1200, text1Left + width + 200};
}

void Onsoz::resizeEvent(QResizeEvent *e)
{
    appwindows::Window::resizeEvent(e);
    Form_Resize();
}

// A size below zero is skipped and the box keeps its last one.
void Onsoz::Form_Resize()
{
    // Without its controls the window has only null pointers to size.
    if (!layoutFailure().isEmpty())
        return;
    QPlainTextEdit *text1 = m_ui.Text1;
    QPlainTextEdit *text2 = m_ui.Text2;
    QLabel *label2 = m_ui.Label2;
    const Layout l = layoutFor(pixelsToTwips(frameGeometry().width()), pixelsToTwips(frameGeometry().height()),
                               pixelsToTwips(text1->x()));
    // Height and width are set apart, so a negative one is skipped while the other still applies.
    for (QPlainTextEdit *box : {text1, text2}) {
        if (l.boxHeight >= 0)
            box->resize(box->width(), twipsToPixels(l.boxHeight));
        if (l.boxWidth >= 0)
            box->resize(twipsToPixels(l.boxWidth), box->height());
    }
    if (l.boxWidth >= 0) {
        text2->move(twipsToPixels(l.text2Left), text2->y());
        // The title follows the right box's new left edge.
        label2->move(text2->x(), label2->y());
    }
}
