#include "appfonts.h"
#include "appheap.h"
#include "form1.h"
#include "formkinds.h"
#include "globals.h"
#include "loadedwindows.h"
#include "qttranslations.h"
#include "report.h"
#include "splash.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

int run(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Message boxes take the application's name as their title.
    QApplication::setApplicationName(QString::fromUtf16(g::kProgramTitle));
    QApplication::setWindowIcon(QIcon(u":/images/program.png"_s));
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    qttranslations::install();
    appfonts::install();
    controls::registerFormKinds();

    // The splash stays behind the main window until the program ends.
    Splash splash;
    loadedwindows::add(&splash);
    splash.show();

    Form1 form;
    g::anaform = &form;
    loadedwindows::add(&form);
    if (!form.load())
        return 0;
    form.show();
    return app.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    appheap::tune();
    const int code = run(argc, argv);
    // The windows are gone and the song databases closed. A report's reading still inside
    // one long statement holds only a connection that reads and a file nobody sees: the
    // program ends without waiting for it.
    if (report::readersBusy() > 0) {
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
