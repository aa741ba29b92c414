/*
 * Finds each control of the main window by its object name in the loaded layout and fills a
 * Form1Controls with them. One windowcontrols::Finder gathers every lookup, and its result is
 * either the filled struct or the names that were missing or of another kind. layoutFailure turns
 * those names and the loader's own problems into the window's message.
 */
#include "form1controls.h"

#include "datacontrol.h"
#include "dropdowncombo.h"
#include "imagelist.h"
#include "mybutton.h"
#include "recordscrollbar.h"
#include "ruvslider.h"
#include "statusbar.h"
#include "treeview.h"
#include "windowcontrols.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace form1controls {

std::variant<Form1Controls, QStringList> find(QWidget *form)
{
    Form1Controls c{};
    windowcontrols::Finder need(form);
    need(c.Data1, u"Data1"_s);
    need(c.Data2, u"Data2"_s);
    need(c.Timer1, u"Timer1"_s);
    need(c.ImageList1, u"ImageList1"_s);
    need(c.stbar, u"stbar"_s);
    need(c.TVW, u"TVW"_s);
    need(c.HScroll1, u"HScroll1"_s);
    need(c.Frame2, u"Frame2"_s);
    need(c.Text3, u"Text3"_s);
    need(c.Text1, u"Text1"_s);
    need(c.sozcuk, u"sozcuk"_s);
    need(c.txt, u"txt"_s);
    need(c.option1, u"option1"_s);
    need(c.option2, u"option2"_s);
    need(c.sil, u"sil"_s);
    need(c.RPR, u"RPR"_s);
    need(c.szlkac, u"szlkac"_s);
    need(c.about, u"about"_s);
    need(c.cmd_ekle, u"cmd_ekle"_s);
    need(c.hlp, u"hlp"_s);
    need(c.cmdonsoz, u"cmdonsoz"_s);
    need(c.ara, u"ara"_s);
    // The scope boxes and the grouping buttons take their names from kScopes and kGroupings, so
    // index i of each array matches name i; the array sizes (5 and 8) must stay equal to the name
    // lists.
    for (size_t i = 0; i < c.scopes.size(); ++i)
        need(c.scopes[i], QString::fromUtf16(kScopes[i]));
    need(c.sbaslikara, u"sbaslikara"_s);
    for (size_t i = 0; i < c.grnm.size(); ++i)
        need(c.grnm[i], QString::fromUtf16(kGroupings[i]));
    need(c.mp3yol0, u"mp3yol0"_s);
    need(c.Command1, u"Command1"_s);
    // These slots are named from 1: index 0 finds Play1, sec1 and mp3yol1.
    for (size_t i = 0; i < 4; ++i) {
        need(c.Play[i], u"Play%1"_s.arg(i + 1));
        need(c.sec[i], u"sec%1"_s.arg(i + 1));
        need(c.mp3yol[i], u"mp3yol%1"_s.arg(i + 1));
    }
    for (size_t i = 0; i < c.uz.size(); ++i)
        need(c.uz[i], u"uz%1"_s.arg(i + 1));
    need(c.MyButton3, u"MyButton3"_s);
    need(c.stop, u"stop"_s);
    need(c.sldvolume, u"sldvolume"_s);
    // Frame2 is found twice, once as c.Frame2 and once as frames[1]. The Frame3 entries carry
    // their index inside the name, as "Frame3(0)".
    const QString frames[] = {u"Frame1"_s,    u"Frame2"_s, u"Frame3(0)"_s, u"Frame3(1)"_s,
                              u"Frame3(2)"_s, u"Frame4"_s, u"Frame5"_s,    u"Frame6"_s};
    for (size_t i = 0; i < c.frames.size(); ++i)
        need(c.frames[i], frames[i]);
    // The lookups do not stop at the first missing name, so the list holds every missing control
    // at once.
    return need.result(c);
}

QString layoutFailure(const QStringList &missing, const QStringList &loaderProblems)
{
    return windowcontrols::failure(u"Ana pencerenin düzeni eksik; program açılamıyor."_s, missing, loaderProblems);
}

} // namespace form1controls
