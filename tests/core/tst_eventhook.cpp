/*
 * Drives a check box through mouse, keyboard, access-key and program changes, and counts how often
 * the handler given to EventHook::onMouseDownOrKey runs and whether the box ends ticked. Each data
 * row names a road of space-separated steps, and the test replays them on one box in a shown,
 * active window so that focus and the shortcut reach it.
 */
#include "eventhook.h"

#include <QCheckBox>
#include <QTest>

using namespace Qt::StringLiterals;

// A box's handler runs once for each press of the mouse and once for each change that no
// press made, never twice for one click.
class TestEventHook : public QObject {
    Q_OBJECT

private slots:
    void onMouseDownOrKey_data()
    {
        QTest::addColumn<QString>("road");
        QTest::addColumn<int>("runs");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("left click") << u"click"_s << 1 << true;
        QTest::newRow("right click") << u"right"_s << 1 << false;
        // Two runs and no tick: the row expects one run per press, and the double click's two
        // toggles cancel out.
        QTest::newRow("double click") << u"double"_s << 2 << false;
        // The press alone runs the handler, though releasing away from the box leaves it unticked.
        QTest::newRow("press, released off the box") << u"off"_s << 1 << false;
        QTest::newRow("space bar") << u"space"_s << 1 << true;
        QTest::newRow("click, then space bar") << u"click space"_s << 2 << false;
        QTest::newRow("access key") << u"shortcut"_s << 1 << true;
        // A change made through setChecked rather than by the user must not run the handler at
        // all.
        QTest::newRow("set by the program") << u"set"_s << 0 << true;
    }

    void onMouseDownOrKey()
    {
        QFETCH(QString, road);
        QFETCH(int, runs);
        QFETCH(bool, ticked);
        QWidget host;
        auto *box = new QCheckBox(u"&Düzenleme Modu"_s, &host);
        box->resize(160, 20);
        int ran = 0;
        bool tickedWhenRun = false;
        EventHook::onMouseDownOrKey(box, [&] {
            ++ran;
            tickedWhenRun = box->isChecked();
        });
        host.show();
        // Waiting for activation lets the key presses and the Alt shortcut reach this window.
        QVERIFY(QTest::qWaitForWindowActive(&host));
        box->setFocus();
        const QPoint at(10, 10);
        for (const QString &step : road.split(u' ')) {
            if (step == u"click"_s) {
                QTest::mouseClick(box, Qt::LeftButton, {}, at);
            } else if (step == u"right"_s) {
                QTest::mouseClick(box, Qt::RightButton, {}, at);
            } else if (step == u"double"_s) {
                QTest::mouseClick(box, Qt::LeftButton, {}, at);
                QTest::mouseDClick(box, Qt::LeftButton, {}, at);
                QTest::mouseRelease(box, Qt::LeftButton, {}, at);
            } else if (step == u"off"_s) {
                QTest::mousePress(box, Qt::LeftButton, {}, at);
                QTest::mouseRelease(box, Qt::LeftButton, {}, QPoint(400, 10));
            } else if (step == u"space"_s) {
                // Run after the box changed.
                QTest::keyClick(box, Qt::Key_Space);
                QCOMPARE(tickedWhenRun, box->isChecked());
            } else if (step == u"shortcut"_s) {
                QTest::keyClick(&host, Qt::Key_D, Qt::AltModifier);
                // The access key may toggle the box only after keyClick returns, so the check
                // retries until it holds.
                QTRY_VERIFY(box->isChecked());
            } else if (step == u"set"_s) {
                box->setChecked(true);
            }
        }
        // Flushes posted events so that any queued run is counted before the totals are compared.
        QCoreApplication::processEvents();
        QCOMPARE(ran, runs);
        QCOMPARE(box->isChecked(), ticked);
    }
};

QTEST_MAIN(TestEventHook)
#include "tst_eventhook.moc"
