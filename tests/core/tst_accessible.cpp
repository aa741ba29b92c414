/*
 * Checks what the accessibility layer exposes for the program's windows: the names, descriptions
 * and values of controls, window titles, and lists read while open or closed. It also checks the
 * tip window and what a screen reader's Toggle action does. Each test starts from a fresh
 * ArchiveFixture built in init over a sample archive. open() then builds the window under test
 * over the fixture's main form and owns it in m_window, except for the main form itself. Two
 * helpers walk the results: heardTexts follows the accessible tree downward, and unnamedControls
 * scans a window's child widgets for keyboard-reachable controls with an empty name.
 */
#include "archivefixture.h"

#include "appwindows.h"
#include "dropdowncombo.h"
#include "form1.h"
#include "frmsorgu.h"
#include "globals.h"
#include "mybutton.h"
#include "reportpreview.h"
#include "splash.h"
#include "szlk.h"
#include "treeview.h"
#include "valuetip.h"
#include "windowfactory.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Every text a screen reader can reach from a, with where it was found.
QStringList heardTexts(QAccessibleInterface *a, int depth = 0)
{
    QStringList heard;
    // A null interface gives an empty list, and the depth cap stops the walk after thirteen levels
    // (depth 0 to 12), even on a tree that loops.
    if (!a || depth > 12)
        return heard;
    // Children with no QObject of their own, such as the entries of an open list, are listed with
    // an empty prefix, as ": text".
    const QString where = a->object() ? a->object()->objectName() : QString();
    // Name, Value and Description are read separately, so one object can add up to three lines,
    // and empty texts add none.
    for (const QAccessible::Text t : {QAccessible::Name, QAccessible::Value, QAccessible::Description}) {
        if (!a->text(t).isEmpty())
            heard << where + u": "_s + a->text(t);
    }
    // A null child is not filtered here; the null check at the top of the recursive call returns
    // nothing for it.
    for (int i = 0; i < a->childCount(); ++i)
        heard << heardTexts(a->child(i), depth + 1);
    return heard;
}

// The controls of window that the keyboard reaches and that a screen reader would announce
// by their role alone.
QStringList unnamedControls(QWidget *window)
{
    QStringList unnamed;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // Only controls that Tab reaches are judged: StrongFocus and TabFocus pass the mask, but
        // ClickFocus and NoFocus do not. A widget with a focus proxy is skipped because the
        // keyboard lands on the proxy, which is judged on its own.
        if (!w->isVisible() || !w->isEnabled() || !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            continue;
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        // A name of only spaces counts as unnamed; a widget with no accessible interface is not
        // reported.
        if (a && a->text(QAccessible::Name).trimmed().isEmpty()
            && !qobject_cast<TreeView *>(w)) // the wrapper passes focus to its tree
            unnamed << w->objectName() + u" ("_s + QString::fromLatin1(w->metaObject()->className()) + u')';
    }
    return unnamed;
}

} // namespace

// What a screen reader hears of every window's controls.
class TestAccessible : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void namedControls_data();
    void namedControls();
    void everyWindowReadsWell_data();
    void everyWindowReadsWell();
    void previewReadsWell();
    void hiddenListsReadNothingOfTheirOwn();
    void openSlotListReadsItsEntries();
    void tipReadsItsText();
    void toggleActionDoesWhatAClickDoes_data();
    void toggleActionDoesWhatAClickDoes();

private:
    // The window of this layout name over the main window, shown; the main window itself for "Form1".
    QWidget *open(const QString &window);
    QWidget *widget(QWidget *window, const QString &name) const;

    // A fresh fixture per test, so no archive change made by one test reaches the next.
    std::unique_ptr<ArchiveFixture> m_fixture;
    // Holds only the windows that open() builds; the main form belongs to the fixture and is never
    // put here.
    std::unique_ptr<QWidget> m_window;
};

void TestAccessible::init()
{
    m_fixture = std::make_unique<ArchiveFixture>();
    m_fixture->makeSettings(m_fixture->makeArchive(u"a.qel"_s, sampleSongs()));
    QVERIFY(m_fixture->start());
}

void TestAccessible::cleanup()
{
    // The window goes first because it was built over the fixture's main form, and the fixture is
    // released last.
    m_window.reset();
    ValueTip::unload();
    m_fixture.reset();
}

QWidget *TestAccessible::open(const QString &window)
{
    Form1 *form = m_fixture->form();
    // The main form is returned as it is, and m_window is left untouched, so cleanup never deletes
    // it.
    if (window == u"Form1"_s)
        return form;
    // The splash window is the only one built without the main form.
    if (window == u"frmmain"_s)
        m_window = std::make_unique<Splash>();
    else if (window == u"szlk"_s)
        m_window = std::make_unique<szlk::Window>(form);
    else if (window == u"frmsorgu"_s)
        m_window = std::make_unique<frmsorgu::Window>(form);
    else
        m_window.reset(appwindows::create(window, form));
    m_window->show();
    // Callers check for a null result with QVERIFY, so a window that never appears fails the row
    // instead of crashing.
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return nullptr;
    return m_window.get();
}

QWidget *TestAccessible::widget(QWidget *window, const QString &name) const
{
    // findChild searches all descendants by object name; a missing name gives null, which the cast
    // passes through unchanged.
    auto *w = window->findChild<QWidget *>(name);
    // The tree a screen reader meets is the one inside the wrapper.
    if (auto *tree = qobject_cast<TreeView *>(w))
        return tree->treeWidget();
    return w;
}

void TestAccessible::namedControls_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("name");
    // A null QString skips the check, while an empty one (u""_s) demands an empty text. For
    // example, slots 2 to 4 must have no description at all.
    QTest::addColumn<QString>("description"); // null: not checked
    QTest::addColumn<QString>("value");       // null: not checked
    const QString main = u"Form1"_s;
    QTest::newRow("title tree") << main << u"TVW"_s << u"Türkü başlıkları"_s << QString() << QString();
    QTest::newRow("record scroll bar") << main << u"HScroll1"_s << u"Kayıt"_s << QString() << QString();
    QTest::newRow("volume slider") << main << u"sldvolume"_s << u"Ses düzeyi"_s << QString() << QString();
    QTest::newRow("idioms box") << main << u"sozcuk"_s << u"Sözcüklerin anlamları"_s << QString() << QString();
    // Indexed by i - 1 because the loop below counts slots from 1, so slot 3 plays "Dosya 3'ü
    // çal".
    const QString plays[] = {u"Dosya 1'i çal"_s, u"Dosya 2'yi çal"_s, u"Dosya 3'ü çal"_s, u"Dosya 4'ü çal"_s};
    for (int i = 1; i <= 4; ++i) {
        // Only slot 1's list carries a description; the other slots must read an empty
        // description, and every slot must read an empty value.
        QTest::addRow("slot %d list", i) << main << u"sec%1"_s.arg(i) << u"Dosya %1 için müzik dosyaları"_s.arg(i)
                                         << (i == 1 ? u"Aktif Türkü başlığını müzik dosyalarında ara"_s : u""_s)
                                         << u""_s;
        QTest::addRow("slot %d play", i) << main << u"Play%1"_s.arg(i) << plays[i - 1] << u"Çal"_s << QString();
        QTest::addRow("slot %d file", i) << main << u"mp3yol%1"_s.arg(i) << u"Dosya %1"_s.arg(i) << QString()
                                         << QString();
    }
    QTest::newRow("pause") << main << u"MyButton3"_s << u"Duraklat"_s << u"Duraklat"_s << QString();
    QTest::newRow("stop") << main << u"stop"_s << u"Durdur"_s << u"Durdur"_s << QString();
    QTest::newRow("report") << main << u"RPR"_s << u"Rapor..."_s << u"Çıktılar için rapor aç"_s << QString();
    QTest::newRow("title box") << main << u"Text3"_s << u"Başlık"_s << QString() << QString();
    QTest::newRow("lyrics box") << main << u"Text1"_s << u"Sözler"_s << QString() << QString();
    QTest::newRow("search word") << main << u"ara"_s << u"Aranacak kelime"_s << QString() << QString();
    QTest::newRow("music folder") << main << u"mp3yol0"_s << u"Müzik Dosyalarının Bulunduğu Klasör"_s << QString()
                                  << QString();
    QTest::newRow("field caption box") << main << u"txtbuton(3)"_s << u"Kaynak Kişi"_s << QString() << QString();

    const QString add = u"frm_ekleme"_s;
    QTest::newRow("add: title") << add << u"bslk"_s << u"Türkü başlığı"_s << QString() << QString();
    QTest::newRow("add: lyrics") << add << u"sozler"_s << u"Türkü sözleri"_s << QString() << QString();
    QTest::newRow("add: region") << add << u"yore"_s << u"Yöresi"_s << QString() << QString();
    QTest::newRow("add: notes") << add << u"aciklama"_s << u"Açıklama"_s << QString() << QString();
    QTest::newRow("add: caption box") << add << u"txtbuton(9)"_s << u"Açıklama"_s << QString() << QString();

    const QString query = u"frmsorgu"_s;
    QTest::newRow("query: first operator")
        << query << u"Combo(0)"_s << u"1. ölçütün işleci"_s << u"BAŞLIK"_s << u"Hepsi"_s;
    QTest::newRow("query: last criterion") << query << u"kriter(6)"_s << u"7. ölçüt"_s << u"MÜZİK"_s << QString();
    QTest::newRow("query: third sort") << query << u"sıralama(2)"_s << u"3. sıralama: Artan"_s << u"YÖRESİ"_s
                                       << QString();
    // The margin's value is read with a decimal comma, as the window shows it.
    QTest::newRow("query: top margin") << query << u"marj(0)"_s << u"Üst boşluk (cm)"_s << QString() << u"2,0"_s;
    QTest::newRow("query: sql") << query << u"txtsql"_s << u"SQL komutu"_s << QString() << QString();

    QTest::newRow("dictionary grid") << u"szlk"_s << u"DBGrid1"_s << u"Sözlük"_s << QString() << QString();
    QTest::newRow("programmer's foreword")
        << u"onsoz"_s << u"Text2"_s << u"Programcının Önsözü"_s << QString() << QString();
}

void TestAccessible::namedControls()
{
    QFETCH(QString, window);
    QFETCH(QString, control);
    QFETCH(QString, name);
    QFETCH(QString, description);
    QFETCH(QString, value);
    QWidget *host = open(window);
    QVERIFY(host);
    QWidget *w = widget(host, control);
    QVERIFY2(w, qPrintable(control));
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    QVERIFY(a);
    QCOMPARE(a->text(QAccessible::Name), name);
    if (!description.isNull())
        QCOMPARE(a->text(QAccessible::Description), description);
    if (!value.isNull())
        QCOMPARE(a->text(QAccessible::Value), value);
}

void TestAccessible::everyWindowReadsWell_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("title");
    QTest::newRow("splash") << u"frmmain"_s << u"Qel Zelvoran"_s;
    QTest::newRow("main") << u"Form1"_s << u"Qel Zelvoran Veritabanı Uygulaması"_s;
    QTest::newRow("add") << u"frm_ekleme"_s << u"Yeni Kayıt Ekleme Formu"_s;
    QTest::newRow("dictionary") << u"szlk"_s << u"SÖZLÜK"_s;
    QTest::newRow("forewords") << u"onsoz"_s << u"Programa Dair Önsözler"_s;
    QTest::newRow("notes") << u"frm_help"_s << u"Birkaç Not"_s;
    QTest::newRow("about") << u"frmabout"_s << u"Hakkında"_s;
    QTest::newRow("report query") << u"frmsorgu"_s << u"Rapor İçin Sorgu"_s;
}

// Every window is announced by its title, and no control the keyboard reaches is announced
// by its role alone.
void TestAccessible::everyWindowReadsWell()
{
    QFETCH(QString, window);
    QFETCH(QString, title);
    QWidget *host = open(window);
    QVERIFY(host);
    // The window's own accessible name must equal its title.
    QCOMPARE(QAccessible::queryAccessibleInterface(host)->text(QAccessible::Name), title);
    const QStringList unnamed = unnamedControls(host);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u", "_s)));
    // Controls of one kind say which one they are: the seven sort options, the four play
    // buttons.
    QHash<QString, QStringList> kinds;
    // The filter matches unnamedControls, but names are grouped by class, so only controls of the
    // same kind must differ from each other.
    for (QWidget *w : host->findChildren<QWidget *>()) {
        if (w->isVisible() && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy())
            kinds[QString::fromLatin1(w->metaObject()->className())]
                << QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name);
    }
    QStringList repeated;
    for (const QStringList &names : std::as_const(kinds)) {
        for (const QString &n : names) {
            // A name counts as repeated when it appears twice in one class. For example, the names
            // {"A", "B", "A"} give {"A"}, and the contains check lists "A" only once.
            if (names.count(n) > 1 && !repeated.contains(n))
                repeated << n;
        }
    }
    QVERIFY2(repeated.isEmpty(), qPrintable(repeated.join(u", "_s)));
}

// The report's preview, opened from the query window.
void TestAccessible::previewReadsWell()
{
    // The static_cast holds because open() builds a frmsorgu::Window for this name.
    auto *query = static_cast<frmsorgu::Window *>(open(u"frmsorgu"_s));
    QVERIFY(query);
    QVERIFY(query->Form_Load());
    query->button(1)->click();
    QString title;
    // The "?" entry makes the test fail if the preview never appeared, since the timer would then
    // never have replaced the list.
    QStringList unnamed{u"?"_s};
    QTimer watch;
    // The timer can only fire while events are processed, which happens inside the click below.
    // The lambda therefore reads the preview while it is shown, and closing the preview lets the
    // click return.
    connect(&watch, &QTimer::timeout, [&] {
        if (auto *preview = qobject_cast<report::PreviewDialog *>(QApplication::activeModalWidget())) {
            title = QAccessible::queryAccessibleInterface(preview)->text(QAccessible::Name);
            unnamed = unnamedControls(preview);
            preview->close();
        }
    });
    watch.start(20);
    query->button(2)->click();
    QCOMPARE(title, u"Önizleme"_s);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u", "_s)));
}

// The slot lists stand behind the boxes that show the chosen files: their leftover texts
// ("Combo1" ... "Combo3") are read nowhere in the window.
void TestAccessible::hiddenListsReadNothingOfTheirOwn()
{
    // Walks the whole main form, including the slot lists that stay closed.
    const QStringList heard = heardTexts(QAccessible::queryAccessibleInterface(m_fixture->form()));
    // A non-empty result shows that the walk reached something, so the filter below cannot pass
    // merely because nothing was read.
    QVERIFY(!heard.isEmpty());
    // filter matches by substring, so any heard line containing "Combo" fails the test and is
    // printed.
    QVERIFY2(heard.filter(u"Combo"_s).isEmpty(), qPrintable(heard.filter(u"Combo"_s).join(u"; "_s)));
}

// An open slot list reads its entries: the first, and the files found for the title.
void TestAccessible::openSlotListReadsItsEntries()
{
    Form1 *form = m_fixture->form();
    // The folder and the file in it are removed when the test ends.
    QTemporaryDir music;
    const QString title = form->findChild<QLineEdit *>(u"Text3"_s)->text();
    // An empty file named after the song shown, so that the lists find exactly one file for the
    // title.
    const QString file = music.filePath(title + u".mp3"_s);
    QFile(file).open(QIODevice::WriteOnly);
    // Points the music folder box at the temporary folder.
    form->findChild<QLineEdit *>(u"mp3yol0"_s)->setText(music.path());

    for (int n : {1, 2}) {
        auto *list = form->findChild<DropDownCombo *>(u"sec%1"_s.arg(n));
        list->showPopup();
        QVERIFY(list->view()->isVisible());
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(list);
        // The open list exposes one child: the popup's list of entries.
        QCOMPARE(a->childCount(), 1);
        QAccessibleInterface *entries = a->child(0);
        QVERIFY(entries);
        QCOMPARE(entries->role(), QAccessible::List);
        // Parent and indexOfChild are checked both ways, so moving up from the entries and down
        // from the list reach the same objects.
        QCOMPARE(entries->parent()->object(), list);
        QCOMPARE(a->indexOfChild(entries), 0);
        QStringList read;
        for (int i = 0; i < entries->childCount(); ++i)
            read << entries->child(i)->text(QAccessible::Name);
        // The fixed first entry, then the file's full path built by QDir, as the list shows it.
        QCOMPARE(read, (QStringList{u"Aradığım Listede Yok..."_s, QDir(music.path()).filePath(title + u".mp3"_s)}));
        // The list's own text stays silent while it is open.
        const QStringList heard = heardTexts(a);
        QVERIFY2(heard.filter(u"Combo"_s).isEmpty(), qPrintable(heard.join(u"; "_s)));
        // While open, the list reports no value of its own.
        QCOMPARE(a->text(QAccessible::Value), QString());
        list->hidePopup();
    }
}

// The tip window is read as a tooltip saying its text, not by its design name.
void TestAccessible::tipReadsItsText()
{
    QWidget *about = open(u"frmabout"_s);
    QVERIFY(about);
    MyButton *kapat = about->findChild<MyButton *>(u"kapat"_s);
    // The tip shows the close button's own tip text.
    ValueTip::showHint(kapat, kapat->ipucu());
    QVERIFY(ValueTip::isLoaded());
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(ValueTip::instance());
    QCOMPARE(a->role(), QAccessible::ToolTip);
    QCOMPARE(a->text(QAccessible::Name), u"Formu Kapat"_s);
    // No line read anywhere in the tip's tree may mention the label's design name.
    QVERIFY(!heardTexts(a).join(u' ').contains(u"lblTip"_s));
    ValueTip::showHint(kapat, u"Başka"_s);
    // The same interface follows the new text, so its name is not a copy taken at creation.
    QCOMPARE(a->text(QAccessible::Name), u"Başka"_s);
}

void TestAccessible::toggleActionDoesWhatAClickDoes_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("inEffect");
    // The expected text joins the window mode with the names of the ticked boxes, as the effect
    // lambda builds it.
    QTest::newRow("edit mode") << u"Form1"_s << u"option2"_s << u"düzenleme, ticked: option2"_s;
    QTest::newRow("view mode, ticked already") << u"Form1"_s << u"option1"_s << u"izleme, ticked: option1"_s;
    QTest::newRow("search scope") << u"Form1"_s << u"ara_bs"_s << u"ticked: ara_bs"_s;
    QTest::newRow("grouping") << u"Form1"_s << u"grnm_yore"_s << u"first node: Çanakkale"_s;
    // The expected text for the sort row is the sort clause the query window holds after the
    // toggle.
    QTest::newRow("report sort") << u"frmsorgu"_s << u"sıralama(2)"_s << u" ORDER By Yöresi"_s;
}

// A screen reader's Toggle on a box does what a click does, so the box it ticks is the one in
// effect.
void TestAccessible::toggleActionDoesWhatAClickDoes()
{
    QFETCH(QString, window);
    QFETCH(QString, box);
    QFETCH(QString, inEffect);
    QWidget *host = open(window);
    QVERIFY(host);
    // The query window is loaded before its boxes are used.
    if (auto *query = qobject_cast<frmsorgu::Window *>(host))
        QVERIFY(query->Form_Load());
    // Another scope ticked first, by a click.
    if (box.startsWith(u"ara_"_s))
        QTest::mouseClick(host->findChild<QAbstractButton *>(u"ara_b"_s), Qt::LeftButton);
    const auto effect = [&]() -> QString {
        // The boxes of the row's kind that are ticked.
        QStringList ticked;
        for (QAbstractButton *b : host->findChildren<QAbstractButton *>()) {
            // Boxes of one kind share their first three letters: "option1" and "option2" both
            // start with "opt", and "ara_b" and "ara_bs" both start with "ara".
            if (b->isChecked() && b->objectName().first(3) == box.first(3))
                ticked << b->objectName();
        }
        if (box.startsWith(u"option"_s))
            return g::penceremodu + u", ticked: "_s + ticked.join(u' ');
        if (box.startsWith(u"ara_"_s))
            return u"ticked: "_s + ticked.join(u' ');
        if (box.startsWith(u"grnm"_s))
            return u"first node: "_s + m_fixture->form()->tvw()->treeWidget()->topLevelItem(0)->text(0);
        // Every other row is a sort row, whose effect is the sort clause.
        return g::siralamasql;
    };

    auto *b = host->findChild<QAbstractButton *>(box);
    QVERIFY(b);
    QAccessibleInterface *i = QAccessible::queryAccessibleInterface(b);
    QAccessibleActionInterface *a = i->actionInterface();
    QVERIFY(a);
    // The toggle action must be offered before it is used, so a missing action fails here and not
    // silently.
    QVERIFY(a->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    a->doAction(QAccessibleActionInterface::toggleAction());
    QCOMPARE(effect(), inEffect);
    // Read as before: by its name or caption, as a box, ticked as shown.
    QCOMPARE(i->text(QAccessible::Name), b->accessibleName().isEmpty() ? b->text() : b->accessibleName());
    // The mode and search-scope boxes read as check boxes; the grouping and sort boxes read as
    // radio buttons.
    QCOMPARE(i->role(), box.startsWith(u"option"_s) || box.startsWith(u"ara_"_s) ? QAccessible::CheckBox
                                                                                 : QAccessible::RadioButton);
    // The accessible checked state must match the widget's own state after the toggle.
    QCOMPARE(i->state().checked, b->isChecked());
}

QTEST_MAIN(TestAccessible)
#include "tst_accessible.moc"
