#include "windowfactory.h"

#include "appwindows.h"
#include "frm_ekleme.h"
#include "frmabout.h"
#include "onsoz.h"

using namespace Qt::StringLiterals;

namespace appwindows {

namespace {

// A window of fixed texts and no code of its own: the close box and Escape close it.
class PlainWindow : public Window {
public:
    PlainWindow(const QString &formName, QWidget *parent)
        : Window(formName, parent)
    {
        setClosesOnEscape(true);
    }
};

} // namespace

Window *create(const QString &formName, QWidget *parent)
{
    if (formName == u"frm_ekleme"_s)
        return new FrmEkleme(parent);
    if (formName == u"onsoz"_s)
        return new Onsoz(parent);
    if (formName == u"frmabout"_s)
        return new FrmAbout(parent);
    return new PlainWindow(formName, parent);
}

void showModal(const QString &formName, QWidget *parent)
{
    Window *window = create(formName, parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    openModal(window);
}

} // namespace appwindows
