/*
 * Drives the application's windows through QTest, each test against a fresh archive: an
 * ArchiveFixture writes an archive with the sample songs and the letters in kLetters, points the
 * settings at it and starts the main form. Message boxes are not shown; the fixture collects each
 * request in its boxes list, so tests compare text and icon instead of waiting for a user. The add
 * window is fed through setBox and add, and results are checked both in the main form's tree and
 * by counting rows of the Zelvoran table. Modal windows are closed by timers armed before the
 * click that opens them, because that click returns only once the modal loop ends.
 */
#include "archivefixture.h"

#include "appwindows.h"
#include "database.h"
#include "datacontrol.h"
#include "form1.h"
#include "formspec.h"
#include "frm_ekleme.h"
#include "frmabout.h"
#include "globals.h"
#include "mybutton.h"
#include "onsoz.h"
#include "recordscrollbar.h"
#include "recordset.h"
#include "songdatabase.h"
#include "treeview.h"
#include "windowfactory.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The archive's initial letters. M and E are absent, which the add tests rely on to force a new
// folder, and the five entries are compared against the basharfler row count.
const QStringList kLetters = {u"A"_s, u"B"_s, u"Ç"_s, u"S"_s, u"Y"_s};

// Fills a box by object name whether the layout made it a single-line or a plain-text edit. A name
// matching neither records a failure, but QFAIL returns only from this helper, so the caller
// carries on.
void setBox(QWidget *window, const QString &name, const QString &text)
{
    // The line edit is tried first, so if both kinds shared a name the plain-text one would never
    // be filled.
    if (auto *e = window->findChild<QLineEdit *>(name))
        e->setText(text);
    else if (auto *p = window->findChild<QPlainTextEdit *>(name))
        p->setPlainText(text);
    else
        QFAIL(qPrintable(name));
}

int songCount()
{
    // Counts every row of the table itself, unaffected by any search or filter on the main form;
    // the sample archive holds 5, which any refused add must leave unchanged.
    return g::vt->openRecordset(u"Zelvoran"_s)->recordCount();
}

// Only the title box is set here; every other box keeps whatever the test typed before.
void add(FrmEkleme &w, const QString &title)
{
    setBox(&w, u"bslk"_s, title);
    w.findChild<MyButton *>(u"ekle"_s)->click();
}

} // namespace

// Each slot builds its own fixture, so no archive, setting or record survives from one test to the
// next.
class TestWindows : public QObject {
    Q_OBJECT
private slots:
    // Each row is a title the add window must refuse, with the exact critical message. The last
    // row checks that the duplicate test ignores case, Turkish capitals included, against the
    // existing Ali Paşa.
    void addRefused_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QString() << u"Başlık alanı boş olamaz!"_s;
        QTest::newRow("blank") << u"  "_s << u"Başlık alanı boş olamaz!"_s;
        QTest::newRow("apostrophe") << u"Ali'nin"_s << u"Başlık bölümünde Ayraç (') karakteri kullanılamaz!"_s;
        QTest::newRow("digits") << u"1923"_s << u"Başlık sadece rakamlardan oluşamaz!"_s;
        QTest::newRow("taken, other case") << u"ALİ PAŞA"_s << u"[ ALİ PAŞA ] adında bir kayıt zaten var!"_s;
    }

    void addRefused()
    {
        QFETCH(QString, title);
        QFETCH(QString, message);
        ArchiveFixture f;
        f.makeSettings(f.makeArchive(u"a.qel"_s, sampleSongs(), kLetters));
        QVERIFY(f.start());
        // The window is never shown; clicking its button works on the hidden widget.
        FrmEkleme w(f.form());
        // The region is filled before the refused add, so the test can check that a refusal leaves
        // typed input in place.
        setBox(&w, u"yore"_s, u"Konya"_s);
        add(w, title);
        QCOMPARE(f.boxes.size(), 1);
        QCOMPARE(f.boxes.first().text, message);
        QCOMPARE(f.boxes.first().icon, msg::Icon::Critical);
        QCOMPARE(songCount(), 5);
        // The window keeps what was typed.
        QCOMPARE(w.findChild<QPlainTextEdit *>(u"yore"_s)->toPlainText(), u"Konya"_s);
    }

    // A search first leaves the main form filtered and grouped with the record scroll bar
    // disabled; after the add, the form must be back on the whole table.
    void addStoresAndShows()
    {
        ArchiveFixture f;
        f.makeSettings(f.makeArchive(u"a.qel"_s, sampleSongs(), kLetters));
        QVERIFY(f.start());
        Form1 *w = f.form();
        // After a search, in a grouped view.
        w->findChild<QCheckBox *>(u"ara_b"_s)->setChecked(true);
        w->findChild<QLineEdit *>(u"ara"_s)->setText(u"ali"_s);
        w->findChild<MyButton *>(u"sbaslikara"_s)->click();
        QVERIFY(!w->hscroll1()->isEnabled());

        FrmEkleme e(w);
        setBox(&e, u"yore"_s, u"Konya"_s);
        setBox(&e, u"sozler"_s, u" Yeni sözler "_s);
        // Set inside the handler, at the moment the success message is raised, proving the tree
        // already holds the new title before the message appears.
        bool treeBeforeMessage = false;
        f.boxAnswers.clear();
        // Replaces the fixture's handler for the rest of this test. It still appends to f.boxes so
        // boxTexts keeps working, and it answers Ok itself.
        msg::setHandler([&](const msg::Request &r) {
            f.boxes.append(r);
            treeBeforeMessage = w->tvw()->find(u"Yeni Türkü"_s) != nullptr;
            return msg::Result::Ok;
        });
        add(e, u"Yeni Türkü"_s);
        QCOMPARE(f.boxTexts(), QStringList(u"Kayıt başarıyla eklendi"_s));
        QCOMPARE(f.boxes.first().icon, msg::Icon::None);
        QVERIFY(treeBeforeMessage);
        QCOMPARE(w->tvw()->node(u"Yeni Türkü"_s)->parent()->key(), u"Y0"_s);
        // Every record again, the scroll bar back, the first record shown.
        QCOMPARE(w->data1()->recordSource(), u"zelvoran"_s);
        QCOMPARE(w->data1()->recordset()->recordCount(), 6);
        QVERIFY(w->hscroll1()->isEnabled());
        // The first record, not the new one, is shown after the reset.
        QCOMPARE(w->findChild<QLineEdit *>(u"Text3"_s)->text(), u"Ali Paşa"_s);

        // The title can be quoted straight into the SQL because titles containing an apostrophe
        // are refused.
        auto rs = g::vt->openRecordset(u"SELECT * FROM Zelvoran WHERE Başlık = 'Yeni Türkü'"_s);
        QCOMPARE(rs->text(u"Yöresi"_s), u"Konya"_s);
        // The lyrics are stored with their surrounding blanks intact.
        QCOMPARE(rs->text(u"Sözler"_s), u" Yeni sözler "_s);
        // Every field the window did not fill must be stored as NULL rather than as an empty
        // string.
        for (const QString &field : {u"Türü"_s, u"Türü2"_s, u"Derleyen"_s, u"KaynakKişi"_s, u"Söz"_s, u"Müzik"_s,
                                     u"Söyleyenler"_s, u"Açıklama"_s, u"digerbilgiler"_s, u"girişmodu"_s, u"mp3_1"_s}) {
            QVERIFY2(rs->field(field).isNull(), qPrintable(field));
        }
        // The same title again is refused.
        f.boxes.clear();
        // The same window still holds the title, so clicking again re-submits it unchanged.
        add(e, u"Yeni Türkü"_s);
        QCOMPARE(f.boxTexts(), QStringList(u"[ Yeni Türkü ] adında bir kayıt zaten var!"_s));
        QCOMPARE(songCount(), 6);
    }

    // A title whose initial the archive's letters lack, or one they do not match as typed.
    void addedTitleHasANode_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("folder");
        // M is not in kLetters, so a folder M0 has to be made; Â files under A0; a leading blank
        // is ignored when choosing the folder. 40,000 characters exceeds QLineEdit's default
        // maximum of 32767, so the title must survive whole for findTitle and Text3 to match.
        QTest::newRow("initial not listed") << u"Mihriban Türküsü"_s << u"M0"_s;
        QTest::newRow("circumflex") << u"Âşık Türküsü"_s << u"A0"_s;
        QTest::newRow("leading blank") << u" Elma Dalı"_s << u"E0"_s;
        QTest::newRow("40,000 characters, longer than a line box takes by default")
            << u"Y"_s + QString(39999, u'a') << u"Y0"_s;
    }

    void addedTitleHasANode()
    {
        QFETCH(QString, title);
        QFETCH(QString, folder);
        ArchiveFixture f;
        f.makeSettings(f.makeArchive(u"a.qel"_s, sampleSongs(), kLetters));
        QVERIFY(f.start());
        Form1 *w = f.form();
        FrmEkleme e(w);
        add(e, title);
        QCOMPARE(f.boxTexts(), QStringList(u"Kayıt başarıyla eklendi"_s));
        TreeNode *node = w->tvw()->findTitle(title);
        QVERIFY(node);
        QCOMPARE(node->parent()->key(), folder);
        // Clicking the node must load that record, proving the node is tied to the stored row and
        // not just a label.
        emit w->tvw()->nodeClick(node);
        QCOMPARE(w->findChild<QLineEdit *>(u"Text3"_s)->text(), title);
        // The archive's own letters are left as they were.
        QCOMPARE(g::vt->openRecordset(u"basharfler"_s)->recordCount(), kLetters.size());
    }

    // Ticking option2 and retyping Text3 leaves an unsaved edit on the main form whose title
    // already belongs to another record. That conflict is reported before the add, nothing is
    // stored, and the edit stays as typed.
    void pendingEditRefusedFirst()
    {
        ArchiveFixture f;
        f.makeSettings(f.makeArchive(u"a.qel"_s, sampleSongs(), kLetters));
        QVERIFY(f.start());
        Form1 *w = f.form();
        QTest::mouseClick(w->findChild<QCheckBox *>(u"option2"_s), Qt::LeftButton);
        w->findChild<QLineEdit *>(u"Text3"_s)->setText(u"Bülbülüm"_s);
        FrmEkleme e(w);
        add(e, u"Yeni Türkü"_s);
        QCOMPARE(f.boxTexts(), QStringList(u"[ Bülbülüm ] başlığı ile başka bir kayıt zaten var!"_s));
        QCOMPARE(songCount(), 5);
        QVERIFY(!w->tvw()->find(u"Yeni Türkü"_s));
        QCOMPARE(w->findChild<QLineEdit *>(u"Text3"_s)->text(), u"Bülbülüm"_s);
    }

    void escapeKeepsWindowsOpen()
    {
        ArchiveFixture f;
        f.makeSettings(f.makeArchive(u"a.qel"_s, sampleSongs(), kLetters));
        QVERIFY(f.start());
        // Escape must leave both windows open; only their kapat button closes them.
        for (const QString &name : {u"frm_ekleme"_s, u"frmabout"_s}) {
            QPointer<QDialog> d = appwindows::create(name, f.form());
            d->show();
            QVERIFY(QTest::qWaitForWindowExposed(d));
            QTest::keyClick(d, Qt::Key_Escape);
            QVERIFY2(d->isVisible(), qPrintable(name));
            // Every window with skinned buttons carries the default skin.
            QVERIFY(d->findChild<QLabel *>(u"MyButtonDefSkin"_s));
            QVERIFY(d->findChild<QLabel *>(u"MyButtonDefSkin"_s)->isHidden());
            d->findChild<MyButton *>(u"kapat"_s)->click();
            QVERIFY(!d->isVisible());
            delete d;
        }
    }

    // Opened from the main window's buttons, modally, loaded anew each time.
    void openedFromMainWindow()
    {
        ArchiveFixture f;
        f.makeSettings(f.makeArchive(u"a.qel"_s, sampleSongs(), kLetters));
        QVERIFY(f.start());
        // Each entry is a main-form button's object name, the object name of the window it must
        // open, and that window's caption.
        const struct {
            const char16_t *button, *window, *caption;
        } openers[] = {{u"cmd_ekle", u"frm_ekleme", u"Yeni Kayıt Ekleme Formu"},
                       {u"about", u"frmabout", u"Hakkında"},
                       {u"hlp", u"frm_help", u"Birkaç Not"},
                       {u"cmdonsoz", u"onsoz", u"Programa Dair Önsözler"}};
        for (const auto &o : openers) {
            // Each button is pressed twice. The first pass types into bslk, so a window reused
            // instead of rebuilt would show that text on the second pass.
            for (int time = 0; time < 2; ++time) {
                QString seen, caption, typed;
                // Queued before the click, because click blocks in the modal loop; the zero timer
                // fires inside that loop. A QVERIFY failure here returns only from the lambda.
                QTimer::singleShot(0, [&] {
                    QWidget *d = QApplication::activeModalWidget();
                    QVERIFY(d);
                    seen = d->objectName();
                    caption = d->windowTitle();
                    if (auto *bslk = d->findChild<QLineEdit *>(u"bslk"_s)) {
                        typed = bslk->text();
                        bslk->setText(u"yazıldı"_s);
                    }
                    d->close();
                });
                f.form()->findChild<MyButton *>(QString::fromUtf16(o.button))->click();
                QCOMPARE(seen, QString::fromUtf16(o.window));
                QCOMPARE(caption, QString::fromUtf16(o.caption));
                // Windows without a bslk box leave typed empty trivially; only the add window
                // really tests the reload.
                QCOMPARE(typed, QString());
            }
        }
    }

    // A window's layout that lacks a control the window needs, or holds it as another kind,
    // or that the loader could not build whole, makes no window: the opener says which
    // control it is, and nothing opens that would read or store silent empty values.
    void layoutLackingAControl_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("change"); // "drop", "name:" a new name, or the kind it is given
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("title");
        // The title each error must name, next to the control's name.
        const QString add = u"Yeni Kayıt Ekleme Formu"_s;
        QTest::newRow("add: region box renamed")
            << u"frm_ekleme"_s << u"yore"_s << u"name:yöre"_s << u"cmd_ekle"_s << add;
        QTest::newRow("add: region box a label") << u"frm_ekleme"_s << u"yore"_s << u"label"_s << u"cmd_ekle"_s << add;
        QTest::newRow("add: no Ekle") << u"frm_ekleme"_s << u"ekle"_s << u"drop"_s << u"cmd_ekle"_s << add;
        const QString query = u"Rapor İçin Sorgu"_s;
        QTest::newRow("query: a criterion missing")
            << u"frmsorgu"_s << u"kriter(3)"_s << u"drop"_s << u"RPR"_s << query;
        QTest::newRow("query: an operator box of another kind")
            << u"frmsorgu"_s << u"Combo(2)"_s << u"textbox"_s << u"RPR"_s << query;
        QTest::newRow("query: a margin missing") << u"frmsorgu"_s << u"marj(3)"_s << u"drop"_s << u"RPR"_s << query;
        QTest::newRow("dictionary: no grid") << u"szlk"_s << u"DBGrid1"_s << u"drop"_s << u"szlkac"_s << u"SÖZLÜK"_s;
        QTest::newRow("dictionary: no data control")
            << u"szlk"_s << u"Data1"_s << u"drop"_s << u"szlkac"_s << u"SÖZLÜK"_s;
        QTest::newRow("forewords: no right box")
            << u"onsoz"_s << u"Text2"_s << u"drop"_s << u"cmdonsoz"_s << u"Programa Dair Önsözler"_s;
        QTest::newRow("about: no Kapat, no way out")
            << u"frmabout"_s << u"kapat"_s << u"drop"_s << u"about"_s << u"Hakkında"_s;
        QTest::newRow("notes: a kind the loader cannot make")
            << u"frm_help"_s << u"Label1(2)"_s << u"nosuchkind"_s << u"hlp"_s << u"Birkaç Not"_s;
    }

    // Loads the window's real layout, alters one control, and writes the result to a temporary
    // folder that the loader is then pointed at.
    void layoutLackingAControl()
    {
        QFETCH(QString, window);
        QFETCH(QString, control);
        QFETCH(QString, change);
        QFETCH(QString, opener);
        QFETCH(QString, title);
        ArchiveFixture f;
        f.makeSettings(f.makeArchive(u"a.qel"_s, sampleSongs(), kLetters));
        QVERIFY(f.start());

        // Read before the folder is changed, so this is the window's own layout.
        QFile sound(appwindows::layoutPath(window));
        QVERIFY(sound.open(QIODevice::ReadOnly));
        QJsonObject layout = QJsonDocument::fromJson(sound.readAll()).object();
        QJsonArray controls;
        bool changed = false;
        for (const QJsonValue &v : layout.value(u"controls"_s).toArray()) {
            QJsonObject c = v.toObject();
            // Names match exactly, including an index in brackets such as kriter(3).
            if (c.value(u"name"_s).toString() == control) {
                changed = true;
                if (change == u"drop"_s)
                    continue;
                if (change.startsWith(u"name:"_s))
                    c.insert(u"name"_s, change.mid(5));
                else
                    c.insert(u"kind"_s, change);
            }
            controls.append(c);
        }
        // A row naming a control the layout does not hold fails here instead of passing without
        // testing anything.
        QVERIFY(changed);
        layout.insert(u"controls"_s, controls);
        QTemporaryDir dir;
        QFile broken(dir.filePath(window + u".json"_s));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write(QJsonDocument(layout).toJson());
        broken.close();
        appwindows::setLayoutFolder(dir.path());
        // Restores the default folder even when a check returns early; otherwise later tests would
        // load the broken layout.
        auto restore = qScopeGuard([] { appwindows::setLayoutFolder({}); });

        // Whatever opens is recorded and closed, so that a window that should not have
        // opened fails the test instead of waiting for a user.
        QStringList opened;
        QTimer closer;
        connect(&closer, &QTimer::timeout, [&] {
            if (QWidget *w = QApplication::activeModalWidget()) {
                opened << w->objectName();
                w->close();
            }
        });
        // Polling every 20 ms during the 50 ms wait catches and closes any modal window that opens
        // by mistake.
        closer.start(20);
        f.boxes.clear();
        f.form()->findChild<MyButton *>(opener)->click();
        QTest::qWait(50);
        QVERIFY2(opened.isEmpty(), qPrintable(opened.join(u", "_s)));
        QCOMPARE(f.boxes.size(), 1);
        QCOMPARE(f.boxes.first().icon, msg::Icon::Critical);
        const QString said = f.boxes.first().text;
        // The one critical message must name both the control and the window's title.
        QVERIFY2(said.contains(control) && said.contains(title), qPrintable(said));
        QCOMPARE(songCount(), 5);

        // With its own layout back, the window opens.
        appwindows::setLayoutFolder({});
        f.boxes.clear();
        f.form()->findChild<MyButton *>(opener)->click();
        // opened is still empty from above, so exactly one entry, the window's object name, means
        // the unbroken layout opened it once.
        QTRY_COMPARE(opened, QStringList{window});
        QVERIFY(f.boxes.isEmpty());
    }

    void forewords()
    {
        ArchiveFixture f;
        f.makeSettings(f.makeArchive(u"a.qel"_s, sampleSongs(), kLetters));
        {
            // The inner scope releases this handle before start opens the same settings file.
            auto ayar = db::Database::open(f.path(u"nsz.dll"_s));
            ayar->execute(u"UPDATE onsoz SET vu = 'Derleyenin sözü', qel = 'Programcının sözü'"_s);
        }
        QVERIFY(f.start());
        Onsoz w(f.form());
        auto *text1 = w.findChild<QPlainTextEdit *>(u"Text1"_s);
        auto *text2 = w.findChild<QPlainTextEdit *>(u"Text2"_s);
        QCOMPARE(text1->toPlainText(), u"Derleyenin sözü"_s);
        QCOMPARE(text2->toPlainText(), u"Programcının sözü"_s);
        QVERIFY(text1->isReadOnly() && text2->isReadOnly());
        QVERIFY(!w.findChild<QLabel *>(u"Label1"_s)->text().isEmpty());

        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Resizing triggers the relayout, which may be deferred, hence QTRY_VERIFY.
        w.resize(800, 533);
        // 200 twips apart, give or take the rounding of each pixel value.
        QTRY_VERIFY(qAbs(text2->x() - (text1->x() + text1->width() + twipsToPixels(200))) <= 1);
        QCOMPARE(text1->width(), text2->width());
        QCOMPARE(w.findChild<QLabel *>(u"Label2"_s)->x(), text2->x());
        // Too small for the formulas: the boxes keep their last sizes.
        const QSize kept = text1->size();
        // At 10 by 10 the formulas give negative sizes, as the "too small" row of forewordLayout
        // shows, so the boxes are left as they were.
        w.resize(10, 10);
        QTest::qWait(20);
        QCOMPARE(text1->size(), kept);
    }

    void forewordLayout_data()
    {
        QTest::addColumn<double>("w");
        QTest::addColumn<double>("h");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("left2");
        QTest::newRow("12000 x 8000") << 12000.0 << 8000.0 << 5700.0 << 6800.0 << 6020.0;
        QTest::newRow("wider") << 14000.0 << 8000.0 << 6700.0 << 6800.0 << 7020.0;
        // All sizes are in twips. The rows fit width = w/2 − 300, height = h − 1200 and text2Left
        // = 120 + width + 200: 12000 gives 5700 and 6020, and 400 by 900 gives −100, −300 and 220.
        QTest::newRow("too small") << 400.0 << 900.0 << -100.0 << -300.0 << 220.0;
    }

    void forewordLayout()
    {
        QFETCH(double, w);
        QFETCH(double, h);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, left2);
        // The third argument is the first box's left edge; with it, 200 twips of gap and the box
        // width give text2Left.
        const Onsoz::Layout l = Onsoz::layoutFor(w, h, 120);
        QCOMPARE(l.boxWidth, width);
        QCOMPARE(l.boxHeight, height);
        QCOMPARE(l.text2Left, left2);
    }

    void notesAndAbout()
    {
        ArchiveFixture f;
        f.makeSettings(f.makeArchive(u"a.qel"_s, sampleSongs(), kLetters));
        QVERIFY(f.start());
        // The unique_ptr deletes the dialog when the test ends, whatever parent create gives it.
        std::unique_ptr<QDialog> help(appwindows::create(u"frm_help"_s, f.form()));
        QStringList texts;
        for (int i = 0; i < 4; ++i)
            texts << help->findChild<QLabel *>(u"Label1(%1)"_s.arg(i))->text();
        QVERIFY(texts[0].startsWith(u"Neyazıkki programa yardım menüsü"_s));
        QVERIFY(texts[1].startsWith(u"1- Türkü sözleri dışında"_s));
        QVERIFY(texts[2].startsWith(u"2- Türkü başlıklarının"_s));
        QVERIFY(texts[3].startsWith(u"3- Zelvoranin saklandığı"_s));
        auto *frame = help->findChild<QLabel *>(u"Label1(0)"_s);
        // Label1(0) draws a box frame, and the three numbered notes must sit inside its geometry.
        QCOMPARE(frame->frameShape(), QFrame::Box);
        // The numbered notes lie inside the first label's border.
        for (int i = 1; i < 4; ++i)
            QVERIFY(frame->geometry().contains(help->findChild<QLabel *>(u"Label1(%1)"_s.arg(i))->geometry()));

        FrmAbout about(f.form());
        // The about window is built without a title bar.
        QVERIFY(!(about.windowFlags() & Qt::WindowTitleHint));
        QCOMPARE(about.findChild<QLabel *>(u"Label1"_s)->text(), u"Qel Zelvoran Veritabanı Uygulaması Programı"_s);
        QCOMPARE(about.findChild<QLabel *>(u"Label2"_s)->text(), u"Version : 1.0"_s);
        for (const QString &l : {u"Label3"_s, u"Label4"_s, u"Label5"_s})
            QVERIFY(about.findChild<QLabel *>(l)->text().contains(u"example.org"_s));
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs the private slots in declaration
// order.
QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
