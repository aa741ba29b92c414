// The tip window on a real desktop: the pointer, the window manager and the activation
// decide when a tip must go, and where it lies a click must reach the window below.
#include "desktop.h"
#include "mybutton.h"
#include "valuetip.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

bool tipShown()
{
    return ValueTip::isLoaded() && ValueTip::instance()->isVisible();
}

} // namespace

class TestTipDesktop : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_host = new QWidget;
        m_host->setWindowTitle(u"Uçlar"_s);
        m_host->setGeometry(200, 200, 420, 300);
        m_button = new MyButton(m_host);
        m_button->setText(u"Sil"_s);
        m_button->setIpucu(u"Formda görünen kaydı sil"_s);
        m_button->setGeometry(20, 20, 120, 25);
        m_label = new QLabel(u"Dosya 1"_s, m_host);
        m_label->setGeometry(220, 20, 100, 20);
        // The label's tip (20 + 13 + 15 pixels down) lies over the list.
        m_list = new QComboBox(m_host);
        m_list->addItems({u"Aradığım Listede Yok..."_s, u"türkü.mp3"_s});
        m_list->setGeometry(220, 40, 180, 40);
        m_box = new QLineEdit(m_host);
        m_box->setGeometry(20, 120, 200, 24);
        m_host->show();
        QVERIFY(QTest::qWaitForWindowActive(m_host));
        QVERIFY(desktop::movePointer(m_host->mapToGlobal(QPoint(300, 250))));
    }

    void cleanup()
    {
        ValueTip::unload();
        delete m_host;
        delete m_other;
    }

    // Over a drop-down list, the tip lets the click open it.
    void clickGoesThroughTheTip()
    {
        ValueTip::showHint(m_label, u"Gözat..."_s);
        QVERIFY(tipShown());
        QVERIFY(QTest::qWaitForWindowExposed(ValueTip::instance()));
        const QRect tip = ValueTip::instance()->geometry();
        const QRect list(m_list->mapToGlobal(QPoint(0, 0)), m_list->size());
        QVERIFY2(list.contains(tip.center()), "the tip lies over the list");
        desktop::click(tip.center());
        QTRY_VERIFY(m_list->view()->isVisible());
        m_list->hidePopup();
    }

    // The button has the focus, which the tip does not keep once the pointer has gone.
    void tipGoesWithThePointer_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("onto a box that ignores moves") << u"box"_s;
        QTest::newRow("a window opened over the button") << u"over"_s;
        QTest::newRow("another window activated") << u"activated"_s;
    }

    void tipGoesWithThePointer()
    {
        QFETCH(QString, road);
        m_button->setFocus();
        QVERIFY(desktop::movePointer(m_button->mapToGlobal(QPoint(60, 12))));
        QTRY_VERIFY(tipShown());
        QCOMPARE(ValueTip::instance()->label()->text(), u"Formda görünen kaydı sil"_s);

        if (road == u"box"_s) {
            desktop::movePointer(m_box->mapToGlobal(QPoint(100, 12)));
        } else {
            m_other = new QWidget;
            m_other->setWindowTitle(u"Başka"_s);
            if (road == u"over"_s) {
                // Under the pointer, without taking the activation: only the pointer leaves.
                m_other->setAttribute(Qt::WA_ShowWithoutActivating);
                m_other->setGeometry(QRect(m_button->mapToGlobal(QPoint(-40, -40)), QSize(240, 160)));
            } else {
                m_other->setGeometry(m_host->geometry().translated(460, 0));
            }
            m_other->show();
            QVERIFY(QTest::qWaitForWindowExposed(m_other));
            if (road == u"activated"_s) {
                m_other->activateWindow();
                QVERIFY(QTest::qWaitForWindowActive(m_other));
            }
        }
        QTRY_VERIFY(!tipShown());
        QVERIFY(m_button->hasFocus() || road == u"activated"_s);
    }

private:
    QPointer<QWidget> m_host;
    QPointer<QWidget> m_other;
    MyButton *m_button = nullptr;
    QLabel *m_label = nullptr;
    QComboBox *m_list = nullptr;
    QLineEdit *m_box = nullptr;
};

QEL_DESKTOP_TEST_MAIN(TestTipDesktop)
#include "tst_tipdesktop.moc"
