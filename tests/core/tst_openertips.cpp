// The main window's buttons that open a window, used on a real desktop with the real
// pointer: no tip lies over the window opened, nor over the main window once it closed.
#include "archivefixture.h"
#include "desktop.h"

#include "filedialog.h"
#include "form1.h"
#include "mybutton.h"
#include "valuetip.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

bool tipShown()
{
    return ValueTip::isLoaded() && ValueTip::instance()->isVisible();
}

QPoint centre(const QWidget *w)
{
    return w->mapToGlobal(w->rect().center());
}

// Runs the script once a modal window is open, inside the modal window's own loop.
void whenModal(QObject *context, std::function<void(QWidget *)> script)
{
    auto *poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [poll, script] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            poll->deleteLater();
            poll->stop();
            script(modal);
        }
    });
    poll->start(10);
}

} // namespace

class TestOpenerTips : public QObject {
    Q_OBJECT

private slots:
    void openedAndClosedWindowsKeepNoTip_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("tip");
        QTest::addColumn<QString>("closer"); // the button that closes it; none: its close box
        QTest::newRow("add") << u"cmd_ekle"_s << u"Veri ekleme formunu aç"_s << u"kapat"_s;
        QTest::newRow("dictionary") << u"szlkac"_s << u"Sözlük Formunu Aç"_s << QString();
        QTest::newRow("forewords") << u"cmdonsoz"_s << u"Program hakkındaki önsözler"_s << QString();
        QTest::newRow("notes") << u"hlp"_s << u"Not"_s << QString();
        QTest::newRow("about") << u"about"_s << u"Hakkında"_s << u"kapat"_s;
        QTest::newRow("report") << u"RPR"_s << u"Çıktılar için rapor aç"_s << u"MyButton3"_s;
        QTest::newRow("folder chooser") << u"Command1"_s << u"Gözat..."_s << u"Seç"_s;
    }

    // Each is opened by a real click on the hovered button and closed by a real click, or by
    // its close box, with the pointer over it; then the first list, below "...", opens at a
    // click on its arrow.
    void openedAndClosedWindowsKeepNoTip()
    {
        QFETCH(QString, opener);
        QFETCH(QString, tip);
        QFETCH(QString, closer);
        ArchiveFixture f;
        f.makeSettings(f.makeArchive(u"a.qel"_s, sampleSongs()));
        QVERIFY(f.start());
        // The folder chooser as the user sees it.
        fileopen::clearHandler();
        QTemporaryDir music;
        Form1 *w = f.form();
        QVERIFY(QTest::qWaitForWindowActive(w));
        auto *button = w->findChild<MyButton *>(opener);
        auto *list = w->findChild<QComboBox *>(u"sec1"_s);
        QVERIFY(button && list);

        // Two moves over it, wherever the pointer stood before.
        QVERIFY(desktop::movePointer(centre(button) + QPoint(0, 3)));
        QVERIFY(desktop::movePointer(centre(button)));
        QTRY_VERIFY(tipShown());
        QCOMPARE(ValueTip::instance()->label()->text(), tip);

        bool opened = false;
        whenModal(this, [&](QWidget *d) {
            opened = true;
            QPointer<QWidget> window = d;
            // Closed whatever the checks find, so that the click's loop ends.
            auto closing = qScopeGuard([&] {
                if (window && window->isVisible())
                    window->close();
            });
            QVERIFY(QTest::qWaitForWindowActive(d));
            QVERIFY2(!tipShown(), "a tip over the window opened");
            QVERIFY(desktop::movePointer(centre(d)));
            QVERIFY2(!tipShown(), "a tip under the pointer on the window opened");
            if (auto *chooser = qobject_cast<QFileDialog *>(d)) {
                chooser->setDirectory(music.path());
                auto *accept = chooser->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Open);
                desktop::click(centre(accept));
            } else if (!closer.isEmpty()) {
                auto *close = d->findChild<MyButton *>(closer);
                QVERIFY(close);
                desktop::click(centre(close));
            } else {
                d->close();
            }
            QTRY_VERIFY(!window || !window->isVisible());
        });
        desktop::click(centre(button));
        QTRY_VERIFY(opened);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        if (QTest::currentTestFailed())
            return;
        if (opener == u"Command1"_s)
            QCOMPARE(w->findChild<QLineEdit *>(u"mp3yol0"_s)->text(), music.path());

        QVERIFY(QTest::qWaitForWindowActive(w));
        const QPoint arrow = list->mapToGlobal(QPoint(list->width() - 6, list->height() / 2));
        desktop::click(arrow);
        QTRY_VERIFY(list->view()->isVisible());
        QVERIFY2(!tipShown(), qPrintable(u"the tip \""_s + tip + u"\" left on the main window"_s));
        list->hidePopup();
    }
};

QEL_DESKTOP_TEST_MAIN(TestOpenerTips)
#include "tst_openertips.moc"
