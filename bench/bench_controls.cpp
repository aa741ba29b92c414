// One skinned paint of the delete button (121 x 25), and a full repaint of the main
// window's layout with its skinned buttons and the slider against the same layout with
// plain push buttons.
//   bench_controls [ROUNDS]   (QT_QPA_PLATFORM=offscreen)
#include "appfonts.h"
#include "appheap.h"
#include "appwindows.h"
#include "buttonpaint.h"
#include "formkinds.h"
#include "formloader.h"
#include "mybutton.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QIcon>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Median of five runs of `rounds` calls, in microseconds per call.
template <typename F>
double perCall(int rounds, F &&f)
{
    // The five per-run averages are kept and sorted so that the middle one, runs[2], is returned,
    // and one slow run moves neither end; runs of 4.1, 3.9, 9.0, 4.0 and 4.2 us give 4.1.
    std::vector<double> runs;
    for (int r = 0; r < 5; ++r) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < rounds; ++i)
            f();
        // nsecsElapsed over the whole run divided by 1000 and by rounds gives microseconds per
        // call, so a run of 200 calls taking 1,000,000 ns reports 5.0.
        runs.push_back(double(t.nsecsElapsed()) / 1000.0 / rounds);
    }
    std::sort(runs.begin(), runs.end());
    return runs[2];
}

// Registered below in place of the "button" kind, this builds a QPushButton with the entry's
// caption, and its icon only when the entry's "picture" prop is a non-empty path.
QWidget *plainButton(const ControlSpec &entry, QWidget *parent)
{
    auto *b = new QPushButton(entry.caption, parent);
    const QString picture = entry.props.value(u"picture"_s).toString();
    if (!picture.isEmpty())
        b->setIcon(QIcon(picture));
    return b;
}

double repaint(QWidget &form, int rounds)
{
    // The target image is made once, outside the timed lambda, so each timed call is only the
    // render of the whole widget tree into a form-sized RGB32 image.
    QImage target(form.size(), QImage::Format_RGB32);
    return perCall(rounds, [&] {
        QPainter p(&target);
        form.render(&p);
    });
}

} // namespace

int main(int argc, char *argv[])
{
    appheap::tune();
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? atoi(argv[1]) : 200;
    appfonts::install();
    appwindows::initResources();
    controls::registerFormKinds();

    // sil.skin keeps a pointer to this image, so it must outlive every DrawButton call below.
    const QImage skin = QImage(u":/images/skin.png"_s).convertToFormat(QImage::Format_RGB32);
    buttonpaint::ButtonLook sil;
    sil.skin = &skin;
    sil.text = u"Aktif Kaydı Sil..."_s;
    sil.textColorEnabled = 0x800000;
    sil.picture = buttonpaint::Picture::from(QImage(u":/images/sil16.png"_s));
    sil.font = QFont(u"Arial"_s);
    sil.font.setPointSizeF(8.4706);
    sil.font.setBold(true);
    QImage surface(121, 25, QImage::Format_RGB32);
    // The timed lambda cycles the state through 1 to 5: state % 5 + 1 maps 1 to 2, and so on up to
    // 5 to 1, so each state is painted equally often. With the default 200 rounds, each of the
    // five runs makes 4,000 calls.
    short state = 1;
    const double one = perCall(rounds * 20, [&] {
        buttonpaint::DrawButton(surface, sil, state);
        state = short(state % 5 + 1);
    });
    std::printf("skinned paint of sil (121 x 25), states 1-5: %.1f us\n", one);

    QWidget skinned;
    FormLoader::load(u":/forms/Form1.json"_s, &skinned);
    // Showing the form and processing events before timing lets it take its laid-out size, which
    // sets the size of the image that repaint draws into.
    skinned.show();
    QApplication::processEvents();
    // The buttons are counted on the skinned form, before the registration below changes how
    // buttons are built.
    const int buttons = int(skinned.findChildren<MyButton *>().size());
    const double withSkin = repaint(skinned, rounds);

    // The order is needed: only loads after this registration get plain push buttons. Registering
    // before the first load would make both forms plain and the ratio meaningless.
    FormLoader::registerKind(u"button"_s, plainButton);
    QWidget plain;
    FormLoader::load(u":/forms/Form1.json"_s, &plain);
    plain.show();
    QApplication::processEvents();
    const double withPlain = repaint(plain, rounds);

    std::printf("main window, %d skinned buttons and the slider: %.0f us per repaint\n", buttons, withSkin);
    std::printf("main window, plain push buttons:                %.0f us per repaint\n", withPlain);
    // A ratio above 1 means the skinned window takes longer per repaint than the plain one.
    std::printf("ratio: %.2f\n", withSkin / withPlain);
    return 0;
}
