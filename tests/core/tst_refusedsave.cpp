#include "archivefixture.h"

#include "database.h"
#include "datacontrol.h"
#include "faults.h"
#include "form1.h"
#include "globals.h"
#include "mainwindowboxes.h"
#include "recordscrollbar.h"
#include "recordset.h"
#include "statusbar.h"
#include "treeview.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

using mainwindow::editMode;
using mainwindow::lyricsBox;
using mainwindow::titleBox;

const QStringList kLetters = {u"A"_s, u"B"_s, u"Ç"_s, u"S"_s};

// Types over a box's text as a keyboard would, so that a title's node follows.
void typeOver(QWidget *box, const QString &text)
{
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(box, &in);
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->selectAll();
    else
        static_cast<QPlainTextEdit *>(box)->selectAll();
    for (const QChar c : text) {
        const int code = c == u' '            ? int(Qt::Key_Space)
                         : c.unicode() < 0x7f ? int(c.toUpper().unicode())
                                              : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, code, Qt::NoModifier, QString(c));
        QApplication::sendEvent(box, &release);
    }
}

void typeTitle(Form1 *w, const QString &text)
{
    typeOver(titleBox(w), text);
}

QString boxText(const QWidget *box)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(box))
        return line->text();
    return static_cast<const QPlainTextEdit *>(box)->toPlainText();
}

// The first song's boxes that the Escape tests edit: name, field, stored value, typed value.
struct Edited {
    QString box;
    QString field;
    QString stored;
    QString typed;
};

const Edited kTitle{u"Text3"_s, u"Başlık"_s, u"Ali Paşa"_s, u"Ali Paşa Yeni"_s};
const Edited kLyrics{u"Text1"_s, u"Sözler"_s, u"Gel yanıma\nsevdiğim"_s, u"yeni sözler"_s};
const Edited kRegion{u"txt(0)"_s, u"Yöresi"_s, u"Sivas"_s, u"Tokat"_s};
const Edited kSlot{u"mp3yol1"_s, u"mp3_1"_s, QString(), u"/müzik/ali paşa.mp3"_s};

// The first song's row as the file holds it, found by its title.
QStringList storedRow(const QString &archive, const QString &title, const QStringList &fields)
{
    auto vt = db::Database::open(archive);
    auto rs = vt->openRecordset(u"SELECT * FROM Zelvoran WHERE Başlık = ?"_s, {title});
    if (rs->eof())
        return {};
    QStringList out;
    for (const QString &field : fields)
        out << rs->text(field);
    return out;
}

QPoint rightArrow(RecordScrollBar *bar)
{
    QStyleOptionSlider opt;
    opt.initFrom(bar);
    opt.orientation = Qt::Horizontal;
    opt.state |= QStyle::State_Horizontal;
    opt.minimum = bar->minimum();
    opt.maximum = bar->maximum();
    opt.sliderPosition = bar->sliderPosition();
    opt.sliderValue = bar->value();
    opt.singleStep = bar->singleStep();
    opt.pageStep = bar->pageStep();
    opt.subControls = QStyle::SC_All;
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &opt, QStyle::SC_ScrollBarAddLine, bar).center();
}

void sendMouse(QWidget *w, QEvent::Type type, const QPoint &pos, Qt::MouseButtons buttons)
{
    QMouseEvent e(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// The main window on the sample songs, in edit mode.
bool startEditing(ArchiveFixture &f, QString &archive)
{
    archive = f.makeArchive(u"a.qel"_s, sampleSongs(), kLetters);
    f.makeSettings(archive);
    if (!f.start())
        return false;
    editMode(f.form());
    return true;
}

enum Fault { DigitsTitle, WritesRefused, RowDeleted };

// Makes the save of the shown record (the first song, with the lyrics edited) fail.
void applyFault(Form1 *w, const QString &archive, Fault fault)
{
    lyricsBox(w)->setPlainText(u"yeni sözler"_s);
    switch (fault) {
    case DigitsTitle:
        typeTitle(w, u"1923"_s);
        return;
    case WritesRefused:
        QVERIFY(faults::refuseWrites(archive, u"Zelvoran"_s, u"Disk dolu"_s));
        break;
    case RowDeleted:
        QVERIFY(faults::changeElsewhere(archive, u"DELETE FROM Zelvoran WHERE Başlık = 'Ali Paşa'"_s));
        break;
    }
    typeTitle(w, u"Ali Paşa Yeni"_s);
}

// A digits-only title is put back to the stored one by its refusal; the others stay
// refused until the edit is dropped.
void faultRows(bool withDigits)
{
    QTest::addColumn<int>("fault");
    if (withDigits)
        QTest::newRow("digits-only title") << int(DigitsTitle);
    QTest::newRow("writes refused") << int(WritesRefused);
    QTest::newRow("row deleted elsewhere") << int(RowDeleted);
}

} // namespace

class TestRefusedSave : public QObject {
    Q_OBJECT
private slots:
    void arrowHeldWithRefusedSave_data() { faultRows(true); }

    // The button stays down well past the auto-repeat's delay: one message, the record stays.
    void arrowHeldWithRefusedSave()
    {
        QFETCH(int, fault);
        ArchiveFixture f;
        QString archive;
        QVERIFY(startEditing(f, archive));
        Form1 *w = f.form();
        applyFault(w, archive, Fault(fault));
        RecordScrollBar *bar = w->hscroll1();
        const QPoint arrow = rightArrow(bar);
        sendMouse(bar, QEvent::MouseButtonPress, arrow, Qt::LeftButton);
        QTest::qWait(1200);
        sendMouse(bar, QEvent::MouseButtonRelease, arrow, Qt::NoButton);
        QCOMPARE(f.boxes.size(), 1);
        QCOMPARE(w->data1()->recordset()->absolutePosition(), 0);
        QCOMPARE(bar->value(), 1);
        QCOMPARE(w->stbar()->panelText(2), u"Kayıt : 1 / 5"_s);
    }

    void escapeDropsTheEdit_data() { faultRows(false); }

    // Escape twice in a box puts back the whole stored record; the next move goes on and
    // writes nothing.
    void escapeDropsTheEdit()
    {
        QFETCH(int, fault);
        ArchiveFixture f;
        QString archive;
        QVERIFY(startEditing(f, archive));
        Form1 *w = f.form();
        TreeView *tv = w->tvw();
        applyFault(w, archive, Fault(fault));

        // Refused again and again until the edit is dropped.
        for (int i = 1; i <= 2; ++i) {
            w->hscroll1()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            QCOMPARE(f.boxes.size(), i);
            QCOMPARE(w->data1()->recordset()->absolutePosition(), 0);
        }
        QVERIFY(f.boxTexts().first().endsWith(
            u"Esc tuşuna bir kez basmak, içinde bulunduğunuz kutunun kayıtlı değerini geri getirir; ikinci kez "
            u"basmak kayıttaki bütün değişikliklerden vazgeçer."_s));

        // The first puts back the lyrics alone, the second the rest: each as read, like the
        // boxes beside them, also where the row has gone since.
        QTest::keyClick(lyricsBox(w), Qt::Key_Escape);
        QCOMPARE(lyricsBox(w)->toPlainText(), u"Gel yanıma\nsevdiğim"_s);
        QTest::keyClick(lyricsBox(w), Qt::Key_Escape);
        QCOMPARE(titleBox(w)->text(), u"Ali Paşa"_s);
        QCOMPARE(lyricsBox(w)->toPlainText(), u"Gel yanıma\nsevdiğim"_s);
        QVERIFY(tv->findTitle(u"Ali Paşa"_s));
        QCOMPARE(tv->selectedNode()->key(), u"Ali Paşa"_s);
        QVERIFY(!tv->findTitle(u"Ali Paşa Yeni"_s));
        QVERIFY(!w->data1()->hasPendingEdit());

        f.boxes.clear();
        w->hscroll1()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QVERIFY(f.boxes.isEmpty());
        QCOMPARE(titleBox(w)->text(), u"Bülbülüm"_s);

        auto vt = db::Database::open(archive);
        QVERIFY(vt->openRecordset(u"SELECT * FROM Zelvoran WHERE Sözler = 'yeni sözler'"_s)->eof());
        QVERIFY(vt->openRecordset(u"SELECT * FROM Zelvoran WHERE Başlık = 'Ali Paşa Yeni'"_s)->eof());
        QCOMPARE(vt->openRecordset(u"Zelvoran"_s)->recordCount(), fault == RowDeleted ? 4 : 5);
    }

    void escapePutsBackTheBoxThenTheRecord_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("escapes");
        const std::pair<const char *, std::pair<int, int>> pairs[] = {
            {"lyrics, then region", {1, 2}},
            {"title, then lyrics", {0, 1}},
            {"lyrics, then title", {1, 0}},
            {"region, then slot path", {2, 3}},
        };
        for (const auto &[name, boxes] : pairs) {
            for (int escapes : {1, 2})
                QTest::addRow("%s, %d Escape", name, escapes) << boxes.first << boxes.second << escapes;
        }
    }

    // Two boxes edited, Escape in the second: the first Escape puts back that box alone,
    // and the step saves the other; a second Escape drops the record's edit whole.
    void escapePutsBackTheBoxThenTheRecord()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, escapes);
        const Edited all[] = {kTitle, kLyrics, kRegion, kSlot};
        const Edited a = all[first], b = all[second];
        ArchiveFixture f;
        QString archive;
        QVERIFY(startEditing(f, archive));
        Form1 *w = f.form();
        TreeView *tv = w->tvw();
        auto *boxA = w->findChild<QWidget *>(a.box);
        auto *boxB = w->findChild<QWidget *>(b.box);
        typeOver(boxA, a.typed);
        typeOver(boxB, b.typed);

        for (int i = 0; i < escapes; ++i)
            QTest::keyClick(boxB, Qt::Key_Escape);
        QCOMPARE(boxText(boxB), b.stored);
        QCOMPARE(boxText(boxA), escapes == 1 ? a.typed : a.stored);
        QCOMPARE(w->data1()->hasPendingEdit(), escapes == 1);
        // The record's node carries the title the box shows.
        const QString title = titleBox(w)->text();
        QVERIFY(tv->findTitle(title));
        QVERIFY(!tv->findTitle(title == kTitle.stored ? kTitle.typed : kTitle.stored));
        if (first == 0 || second == 0)
            QCOMPARE(tv->selectedNode()->key(), title);

        w->hscroll1()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(f.boxTexts(), QStringList());
        QCOMPARE(titleBox(w)->text(), u"Bülbülüm"_s);
        QCOMPARE(storedRow(archive, title, {a.field, b.field}),
                 (QStringList{escapes == 1 ? a.typed : a.stored, b.stored}));
    }

    // Escape that closes a slot's open list closes the list alone; the next one, in the
    // slot's path box, puts back that box.
    void escapeClosesTheSlotList()
    {
        ArchiveFixture f;
        QString archive;
        QVERIFY(startEditing(f, archive));
        Form1 *w = f.form();
        auto *path = w->findChild<QLineEdit *>(kSlot.box);
        auto *list = w->findChild<QComboBox *>(u"sec1"_s);
        typeOver(lyricsBox(w), kLyrics.typed);
        w->activateWindow();
        path->setFocus(Qt::MouseFocusReason);
        typeOver(path, kSlot.typed);

        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(list->width() - 6, list->height() / 2));
        QTRY_VERIFY(list->view()->isVisible());
        QVERIFY(QApplication::activePopupWidget());
        // As the keyboard sends it: to the open list.
        QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!list->view()->isVisible());
        QCOMPARE(path->text(), kSlot.typed);
        QCOMPARE(lyricsBox(w)->toPlainText(), kLyrics.typed);
        QVERIFY(w->data1()->hasPendingEdit());
        QCOMPARE(f.dialogCalls, 0);

        QTest::keyClick(path, Qt::Key_Escape);
        QCOMPARE(path->text(), kSlot.stored);
        QCOMPARE(lyricsBox(w)->toPlainText(), kLyrics.typed);
        w->hscroll1()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(f.boxTexts(), QStringList());
        QCOMPARE(storedRow(archive, kTitle.stored, {kLyrics.field, kSlot.field}),
                 (QStringList{kLyrics.typed, kSlot.stored}));
    }

    // With nothing pending, Escape changes nothing and moves on to the box.
    void escapeWithoutEditKeepsTheRecord()
    {
        ArchiveFixture f;
        f.makeSettings(f.makeArchive(u"a.qel"_s, sampleSongs(), kLetters));
        QVERIFY(f.start());
        Form1 *w = f.form();
        editMode(w);
        QTest::keyClick(lyricsBox(w), Qt::Key_Escape);
        QTest::keyClick(titleBox(w), Qt::Key_Escape);
        QCOMPARE(titleBox(w)->text(), u"Ali Paşa"_s);
        QCOMPARE(lyricsBox(w)->toPlainText(), u"Gel yanıma\nsevdiğim"_s);
        QVERIFY(!w->data1()->hasPendingEdit());
        QCOMPARE(f.boxTexts(), QStringList());
    }
};

QTEST_MAIN(TestRefusedSave)
#include "tst_refusedsave.moc"
