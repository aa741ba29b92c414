/*
 * Tests for StatusBar, whose panels are numbered 1 to 5. Before each test, init builds a fresh 700
 * by 300 window with the bar along its bottom, and cleanup destroys it afterwards. Clicks are sent
 * straight to the panel widgets with QTest, and a QSignalSpy on panelClick reports which panel
 * number the bar emitted. The other tests cover layout from widths, eliding, tooltips and
 * accessibility, settings read from a JSON layout, and the error raised for panel numbers outside
 * 1 to 5.
 */
#include "dberror.h"
#include "statusbar.h"
#include "statuspanel.h"

#include <QAccessible>
#include <QJsonObject>
#include <QSignalSpy>
#include <QSizeGrip>
#include <QTest>
#include <QToolTip>

using namespace Qt::StringLiterals;

class TestStatusBar : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void designDefaults();
    void clickOnPanelGivesItsNumber_data();
    void clickOnPanelGivesItsNumber();
    void widthsMoveThePanels();
    void textsAreReadableAndElided();
    void widthForShowsTheTextWhole();
    void cutTextShowsWholeAsTheTip();
    void settingsFromTheLayout();
    void badPanelNumbers();
    void staysAlongTheBottomEdge();

private:
    // Owns the window. The bar is its child, so Qt deletes the bar along with it.
    std::unique_ptr<QWidget> m_window;
    // Non-owning pointer into the window; it is only valid between init and cleanup.
    StatusBar *m_bar = nullptr;
};

void TestStatusBar::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(700, 300);
    m_bar = new StatusBar(m_window.get());
    // 275 + 25 = 300, so the bar fills the bottom 25 pixels of the 300-pixel window.
    m_bar->setGeometry(0, 275, 700, 25);
    m_window->show();
    // Geometry and fonts must be settled before the tests measure elided text or click panel
    // centres.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestStatusBar::cleanup()
{
    // Deleting the window also deletes the bar, so m_bar would dangle if it were not cleared next.
    m_window.reset();
    m_bar = nullptr;
}

void TestStatusBar::designDefaults()
{
    QCOMPARE(m_bar->panelCount(), 5);
    // Design widths. They total 450, which leaves the rest of the 700 pixels unused.
    const int widths[] = {100, 100, 100, 75, 75};
    for (int n = 1; n <= 5; ++n) {
        QCOMPARE(m_bar->panelWidth(n), widths[n - 1]);
        QCOMPARE(m_bar->panelRect(n).width(), widths[n - 1]);
        QVERIFY(m_bar->panelText(n).isEmpty());
        QVERIFY(m_bar->isPanelEnabled(n));
    }
    QCOMPARE(m_bar->backColor(), QColor(0x1A, 0x66, 0xCE));
    QCOMPARE(m_bar->foreColor(), QColor(Qt::black));
    QCOMPARE(m_bar->disabledForeColor(), QColor(0x6D, 0x6D, 0x6D));
    QVERIFY(m_bar->isGripperShown());
}

void TestStatusBar::clickOnPanelGivesItsNumber_data()
{
    QTest::addColumn<int>("panel");
    for (int n = 1; n <= 5; ++n)
        QTest::addRow("panel %d", n) << n;
}

void TestStatusBar::clickOnPanelGivesItsNumber()
{
    QFETCH(int, panel);
    QSignalSpy clicks(m_bar, &StatusBar::panelClick);
    // The click lands on the panel widget's own centre, in panel coordinates, rather than on the
    // bar.
    QTest::mouseClick(m_bar->panel(panel), Qt::LeftButton, {}, m_bar->panel(panel)->rect().center());
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).toInt(), panel);

    // A disabled panel takes no clicks.
    m_bar->setPanelEnabled(panel, false);
    QTest::mouseClick(m_bar->panel(panel), Qt::LeftButton, {}, m_bar->panel(panel)->rect().center());
    // The count stays at 1: the disabled panel emitted nothing.
    QCOMPARE(clicks.count(), 1);
}

void TestStatusBar::widthsMoveThePanels()
{
    // The main window's resize: W = 15000 twips gives 345, 143, 345.
    m_bar->setPanelWidth(1, 345);
    m_bar->setPanelWidth(2, 143);
    m_bar->setPanelWidth(3, 345);
    QCOMPARE(m_bar->panelWidth(2), 143);
    // The check uses >= because the bar may put a gap between panels.
    QVERIFY(m_bar->panelRect(2).left() >= 345);
    QVERIFY(m_bar->panelRect(3).left() >= m_bar->panelRect(2).right());
    QCOMPARE(m_bar->panelRect(4).width(), 75);

    // A click at x = 150 lay in panel 2 at the design widths; now it is panel 1.
    QSignalSpy clicks(m_bar, &StatusBar::panelClick);
    const QPoint at(150, m_bar->height() / 2);
    // childAt finds whichever panel now covers x = 150. mapFrom turns the bar point into that
    // panel's coordinates for the click.
    QWidget *under = m_bar->childAt(at);
    QVERIFY(under);
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(m_bar, at));
    QCOMPARE(clicks.count(), 1);
    QCOMPARE(clicks.at(0).at(0).toInt(), 1);

    // A negative width is clamped to 0 rather than rejected.
    m_bar->setPanelWidth(5, -3);
    QCOMPARE(m_bar->panelWidth(5), 0);
}

void TestStatusBar::textsAreReadableAndElided()
{
    // The Turkish characters check that non-ASCII text survives both display and accessibility
    // unchanged.
    const QString path = u"Veritabanı Dosyası = /home/kullanıcı/Belgeler/Türküler/arşiv/Zelvoran.qel"_s;
    m_bar->setPanelText(1, path);
    m_bar->setPanelToolTip(1, u"Başka bir veritabanı seçmek için tıklayın"_s);
    m_bar->setPanelText(2, u"Kayıt : 6 / 120"_s);

    QAccessibleInterface *a1 = QAccessible::queryAccessibleInterface(m_bar->panel(1));
    QVERIFY(a1);
    QCOMPARE(a1->text(QAccessible::Name), path);
    QCOMPARE(a1->text(QAccessible::Description), u"Başka bir veritabanı seçmek için tıklayın"_s);
    QAccessibleInterface *a2 = QAccessible::queryAccessibleInterface(m_bar->panel(2));
    QCOMPARE(a2->text(QAccessible::Name), u"Kayıt : 6 / 120"_s);
    // The panels are reachable from the bar.
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(m_bar);
    QVERIFY(bar->indexOfChild(a1) >= 0);

    // 100 pixels cannot hold the path: it is cut in the middle on one line, so that the
    // file name's end still shows, and the panel keeps the whole text.
    const QString shown = m_bar->panel(1)->shownText();
    QVERIFY(shown.size() < path.size());
    // U+2026 is the single-character ellipsis that middle elision inserts.
    QVERIFY(shown.contains(QChar(0x2026)));
    QVERIFY2(shown.endsWith(u".qel"_s), qPrintable(shown));
    QCOMPARE(m_bar->panelText(1), path);
    QCOMPARE(m_bar->panel(2)->shownText(), u"Kayıt : 6 / 120"_s);

    m_bar->setPanelText(3, u"satır bir\nsatır iki"_s);
    // A two-line text must still show on one line, with no word wrap.
    QVERIFY(!m_bar->panel(3)->shownText().contains(u'\n'));
    QVERIFY(!m_bar->panel(3)->wordWrap());
}

// The width asked for holds the text whole, beside a picture too, and a pixel less cuts it;
// panels as wide as the room left end clear of the gripper.
void TestStatusBar::widthForShowsTheTextWhole()
{
    QPixmap speaker(16, 16);
    speaker.fill(Qt::red);
    m_bar->setPanelPicture(3, speaker);
    for (int n : {2, 3}) {
        const QString text = u"Bulunan kayıt sayısı: 100000"_s;
        m_bar->setPanelText(n, text);
        // widthFor gives the width at which the text fits exactly. Panel 2 is checked without a
        // picture and panel 3 with the 16-pixel one.
        const int width = m_bar->widthFor(n, text);
        m_bar->setPanelWidth(n, width);
        QCOMPARE(m_bar->panel(n)->shownText(), text);
        m_bar->setPanelWidth(n, width - 1);
        QVERIFY(m_bar->panel(n)->shownText() != text);
    }
    // A picture costs more than its own 16 pixels, so some spacing is counted too.
    QVERIFY(m_bar->widthFor(3, u"Çal"_s) > m_bar->widthFor(2, u"Çal"_s) + 16);

    const int room = m_bar->panelRoom();
    // Panel 1 takes whatever room the other four panels (100, 100, 75, 75) leave. Panel 5 then
    // ends just before the gripper, and one pixel more pushes it into the gripper.
    m_bar->setPanelWidth(1, room - 100 - 100 - 75 - 75);
    m_bar->setPanelWidth(2, 100);
    m_bar->setPanelWidth(3, 100);
    const QRect gripper = m_bar->findChild<QSizeGrip *>()->geometry();
    QVERIFY(m_bar->panelRect(5).right() < gripper.left());
    m_bar->setPanelWidth(1, m_bar->panelWidth(1) + 1);
    QVERIFY(m_bar->panelRect(5).right() >= gripper.left());
}

// The pointer resting on a panel whose text is cut shows the whole text as a tip; a text
// shown whole needs none, and a panel's own tip stays its own.
void TestStatusBar::cutTextShowsWholeAsTheTip()
{
    const QString path = u"Veritabanı Dosyası = /home/kullanıcı/Belgeler/Türküler/arşiv/Zelvoran.qel"_s;
    // Any earlier tip is hidden first, so a stale tip cannot pass as the new one; "?" marks a tip
    // that would not hide. A ToolTip help event is then sent directly to the panel's centre,
    // without moving the real pointer.
    const auto tipOver = [this](int n) {
        QToolTip::hideText();
        if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }))
            return u"?"_s;
        StatusPanel *panel = m_bar->panel(n);
        const QPoint at = panel->rect().center();
        QHelpEvent help(QEvent::ToolTip, at, panel->mapToGlobal(at));
        QCoreApplication::sendEvent(panel, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    m_bar->setPanelText(1, path);
    // At 120 pixels the path is cut, so the whole path becomes the tip.
    m_bar->setPanelWidth(1, 120);
    QCOMPARE(tipOver(1), path);
    m_bar->setPanelWidth(1, m_bar->widthFor(1, path));
    QCOMPARE(tipOver(1), QString());

    m_bar->setPanelText(3, u"/müzik/türküler/çok uzun bir klasör adı/Ah Bir Ataş Ver.mp3"_s);
    m_bar->setPanelWidth(3, 80);
    // An explicit tip takes precedence over the cut text.
    m_bar->setPanelToolTip(3, u"Çalınan dosya"_s);
    QCOMPARE(tipOver(3), u"Çalınan dosya"_s);
    // Hidden so the tip cannot leak into the next test.
    QToolTip::hideText();
}

void TestStatusBar::settingsFromTheLayout()
{
    QPixmap speaker(16, 16);
    speaker.fill(Qt::magenta);
    // All values are strings, as a layout file stores them. Colours are &H00BBGGRR: &H000000FF
    // reads as red, and &H00CE661A is the default back colour 1A66CE.
    QJsonObject s{{u"numberofpanels"_s, u"5"_s},     {u"pwidth1"_s, u"120"_s},          {u"pwidth4"_s, u"60"_s},
                  {u"ptext5"_s, u"10.12.2024"_s},    {u"ptttext2"_s, u"Kayıt"_s},       {u"penabled3"_s, u"false"_s},
                  {u"backcolor"_s, u"&H00CE661A"_s}, {u"forecolor"_s, u"&H000000FF"_s}, {u"showgripper"_s, u"false"_s},
                  {u"MaskColor"_s, u"&H00FF00FF"_s}};
    m_bar->applySettings(s);
    QCOMPARE(m_bar->panelWidth(1), 120);
    // No pwidth2 key is given, so panel 2 keeps its design width.
    QCOMPARE(m_bar->panelWidth(2), 100);
    QCOMPARE(m_bar->panelWidth(4), 60);
    QCOMPARE(m_bar->panelText(5), u"10.12.2024"_s);
    QCOMPARE(m_bar->panelToolTip(2), u"Kayıt"_s);
    QVERIFY(!m_bar->isPanelEnabled(3));
    QCOMPARE(m_bar->foreColor(), QColor(Qt::red));
    QVERIFY(!m_bar->isGripperShown());

    // The mask colour is transparent in a picture without alpha.
    m_bar->setPanelPicture(3, speaker);
    QVERIFY(!m_bar->panelPicture(3).isNull());
    // The pixmap is all magenta, the mask colour &H00FF00FF, so every pixel, (4,4) included, comes
    // out fully transparent.
    QCOMPARE(m_bar->panelPicture(3).toImage().pixelColor(4, 4).alpha(), 0);
}

void TestStatusBar::badPanelNumbers()
{
    // Each of 0, 6 and -1 lies outside 1 to 5 and must throw db::Error with number 35600.
    for (int n : {0, 6, -1}) {
        try {
            m_bar->setPanelText(n, u"x"_s);
            QFAIL("no error");
        } catch (const db::Error &e) {
            QCOMPARE(e.number(), 35600);
        }
    }
}

void TestStatusBar::staysAlongTheBottomEdge()
{
    // With bottom alignment on, a parent resize moves and widens the bar: at 900 by 500 it spans
    // the full width at y = 475.
    m_bar->setAlignBottom(true);
    m_window->resize(900, 500);
    QCOMPARE(m_bar->geometry(), QRect(0, 500 - 25, 900, 25));
}

// This plain QTEST_MAIN runs on any platform, offscreen included.
QTEST_MAIN(TestStatusBar)
#include "tst_statusbar.moc"
