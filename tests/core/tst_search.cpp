/*
 * Qt Test cases for the song search, from building the query statement up to what the main window
 * shows afterwards. The statements and firstTickedDecides cases call search::statement and
 * search::firstTicked directly. The other cases each build a fresh ArchiveFixture with a small
 * archive and start it. They then drive Form1 through its scope check boxes, the "ara" line edit
 * and the "sbaslikara" button, and read back the tree outline, the title field, status bar panel
 * 2, the record source and the message boxes the fixture records in f.boxes. The helpers below
 * share kScopes and the outline format that every expected string uses.
 */
#include "archivefixture.h"

#include "database.h"
#include "datacontrol.h"
#include "datagrid.h"
#include "form1.h"
#include "globals.h"
#include "mybutton.h"
#include "recordscrollbar.h"
#include "recordset.h"
#include "search.h"
#include "statusbar.h"
#include "szlk.h"
#include "treeview.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

// Object names of the five scope check boxes. Their order matches the argument order of
// search::firstTicked checked in firstTickedDecides: title, title and lyrics, region, all fields,
// dictionary.
const QStringList kScopes = {u"ara_b"_s, u"ara_bs"_s, u"ara_y"_s, u"ara_all"_s, u"ara_szlk"_s};

QList<Song> songs()
{
    QList<Song> list = sampleSongs();
    // The first added song keeps its text only in Açıklama, so only the all-fields scope can find
    // it. The second has no fields. With these two, the archive holds the seven records that
    // several cases count.
    list << Song{u"Gizli Türkü"_s, {{u"Açıklama"_s, u"yalnız açıklamada saklı"_s}}} << Song{u"Boş Alanlar"_s, {}};
    return list;
}

// "TÜMÜ...>word>[a,b]" for the search tree, the top keys otherwise.
QString outline(TreeView *tv)
{
    // With no "aranankelime" node there is no search tree, so the outline joins the keys of the
    // parentless nodes instead, for example "A0,B0,Ç0,G0,S0". The loop runs from 1 to count()
    // because nodeAt is indexed that way here.
    if (!tv->find(u"aranankelime"_s)) {
        QStringList keys;
        for (int i = 1; i <= tv->count(); ++i) {
            if (!tv->nodeAt(i)->parent())
                keys << tv->nodeAt(i)->key();
        }
        return keys.join(u',');
    }
    TreeNode *word = tv->node(u"aranankelime"_s);
    QStringList hits;
    for (int i = 0; i < word->childCount(); ++i)
        hits << word->child(i)->key();
    // The word node's children are the hits and its parent is the root. A region search for
    // "sivas" therefore reads "TÜMÜ...>sivas>[Ali Paşa,Ayva Çiçek]".
    return word->parent()->key() + u">"_s + word->text() + u">["_s + hits.join(u',') + u"]"_s;
}

QCheckBox *box(Form1 *w, const QString &name)
{
    // Returns null when no child has that name, and callers dereference the result directly.
    return w->findChild<QCheckBox *>(name);
}

void runSearch(Form1 *w, const QString &scope, const QString &word)
{
    // Ticks only the named scope and unticks the rest through setChecked, without mouse events. An
    // empty or unknown scope leaves every box unticked.
    for (const QString &s : kScopes)
        box(w, s)->setChecked(s == scope);
    w->findChild<QLineEdit *>(u"ara"_s)->setText(word);
    w->findChild<MyButton *>(u"sbaslikara"_s)->click();
}

QString shownTitle(Form1 *w)
{
    // Text3 holds the title of the record the window currently shows.
    return w->findChild<QLineEdit *>(u"Text3"_s)->text();
}

bool start(ArchiveFixture &f, const QList<Song> &list = songs())
{
    f.makeSettings(f.makeArchive(u"a.qel"_s, list, {u"A"_s, u"B"_s, u"Ç"_s, u"G"_s, u"S"_s}));
    return f.start();
}

} // namespace

// Each private slot is one test. A slot ending in _data fills the rows that the slot of the same
// name reads with QFETCH.
class TestSearch : public QObject {
    Q_OBJECT
private slots:
    void statements_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        using S = search::Scope;
        // Statement texts use '*' as the LIKE wildcard, and each expected pattern is the word
        // wrapped in '*'.
        QTest::newRow("title") << int(S::Title) << u"ali"_s << u"select * from zelvoran where başlık like '*ali*'"_s
                               << u"*ali*"_s;
        QTest::newRow("title and lyrics")
            << int(S::TitleAndLyrics) << u"gel"_s
            << u"select * from zelvoran where başlık like '*gel*' or sözler like '*gel*'"_s << u"*gel*"_s;
        QTest::newRow("region") << int(S::Region) << u"Sivas"_s
                                << u"select * from zelvoran where yöresi like '*Sivas*'"_s << u"*Sivas*"_s;
        QTest::newRow("all fields")
            << int(S::AllFields) << u"w"_s
            << u"SELECT * From Zelvoran Where Başlık Like '*w*' Or Yöresi Like '*w*' Or Türü Like '*w*' Or derleyen Like '*w*' "
               "Or KaynakKişi Like '*w*' Or Söz Like '*w*' Or Müzik Like '*w*' Or Söyleyenler Like '*w*' Or Sözler Like '*w*' "
               "or açıklama Like '*w*' or digerbilgiler Like '*w*' or türü2 Like '*w*'"_s
            << u"*w*"_s;
        QTest::newRow("dictionary") << int(S::Dictionary) << u"göz"_s
                                    << u"select * from sozluk where deyim like '*göz*' order by deyim"_s << u"*göz*"_s;
        // In the display text a quote in the word is doubled. The bound pattern keeps the word as
        // typed, because the value is passed separately.
        QTest::newRow("hostile") << int(S::Title) << u"'; DELETE FROM Zelvoran; --"_s
                                 << u"select * from zelvoran where başlık like '*''; DELETE FROM Zelvoran; --*'"_s
                                 << u"*'; DELETE FROM Zelvoran; --*"_s;
        // Each of * ? # [ is wrapped in brackets, so "a*b?#[c" becomes "*a[*]b[?][#][[]c*" and
        // matches only those characters literally.
        QTest::newRow("wildcards") << int(S::Title) << u"a*b?#[c"_s
                                   << u"select * from zelvoran where başlık like '*a[*]b[?][#][[]c*'"_s
                                   << u"*a[*]b[?][#][[]c*"_s;
    }

    void statements()
    {
        QFETCH(int, scope);
        QFETCH(QString, word);
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        const search::Statement s = search::statement(search::Scope(scope), word);
        QCOMPARE(s.text, text);
        // The bound form must carry no quote at all, so the word reaches the query only through
        // values.
        QVERIFY(!s.bound.contains(u'\''));
        // There is one bound value per LIKE. That is 12 for all fields, 2 for title and lyrics,
        // and 1 for the other rows.
        QCOMPARE(s.values.size(), text.count(u"like"_s, Qt::CaseInsensitive));
        for (const QVariant &v : s.values)
            QCOMPARE(v.toString(), pattern);
        // Scope::None yields an empty statement text.
        QVERIFY(search::statement(search::Scope::None, word).text.isEmpty());
    }

    void firstTickedDecides()
    {
        using S = search::Scope;
        // The first true argument wins, whatever follows it. All false gives Scope::None.
        QCOMPARE(search::firstTicked(false, false, true, false, true), S::Region);
        QCOMPARE(search::firstTicked(true, true, true, true, true), S::Title);
        QCOMPARE(search::firstTicked(false, false, false, true, true), S::AllFields);
        QCOMPARE(search::firstTicked(false, false, false, false, true), S::Dictionary);
        QCOMPARE(search::firstTicked(false, false, false, false, false), S::None);
    }

    // Each scope through the window; hits in the engine's order.
    void scopes_data()
    {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("hits");
        // "ALİ" finds "Ali Paşa", and both "İZMİR" and "izmir" find the same song, so matching
        // ignores case, including the Turkish dotted İ.
        QTest::newRow("title, other case") << u"ara_b"_s << u"ALİ"_s << u"Ali Paşa"_s;
        QTest::newRow("title and lyrics") << u"ara_bs"_s << u"altın"_s << u"Bülbülüm"_s;
        QTest::newRow("region İZMİR") << u"ara_y"_s << u"İZMİR"_s << u"Bülbülüm"_s;
        QTest::newRow("region izmir") << u"ara_y"_s << u"izmir"_s << u"Bülbülüm"_s;
        QTest::newRow("region, two") << u"ara_y"_s << u"sivas"_s << u"Ali Paşa,Ayva Çiçek"_s;
        QTest::newRow("all: only in Açıklama") << u"ara_all"_s << u"saklı"_s << u"Gizli Türkü"_s;
        QTest::newRow("all: lyrics and a title") << u"ara_all"_s << u"çanakkale"_s << u"Çanakkale"_s;
        QTest::newRow("all: Derleyen") << u"ara_all"_s << u"Veli"_s << u"Ali Paşa,Ayva Çiçek"_s;
    }

    void scopes()
    {
        QFETCH(QString, scope);
        QFETCH(QString, word);
        QFETCH(QString, hits);
        ArchiveFixture f;
        QVERIFY(start(f));
        Form1 *w = f.form();
        runSearch(w, scope, word);
        // A search with hits raises no message box.
        QVERIFY(f.boxes.isEmpty());
        QCOMPARE(outline(w->tvw()), u"TÜMÜ...>"_s + word + u">["_s + hits + u"]"_s);
        const QString first = hits.section(u',', 0, 0);
        // The first hit is selected, its tag is its title, and it is the record shown in Text3.
        QCOMPARE(w->tvw()->selectedNode()->key(), first);
        QCOMPARE(w->tvw()->node(first)->tag().toString(), first);
        QCOMPARE(shownTitle(w), first);
        // The hit count is the number of commas plus one, so "Ali Paşa,Ayva Çiçek" gives 2.
        QCOMPARE(w->stbar()->panelText(2), u"Bulunan kayıt sayısı: %1"_s.arg(hits.count(u',') + 1));
        QVERIFY(!w->hscroll1()->isEnabled());
        QCOMPARE(g::agacmodu, u"arama"_s);
        // The record source takes the statement; the records stay as they were.
        QVERIFY(w->data1()->recordSource().contains(word));
        // The recordset still covers all seven records after the search.
        QCOMPARE(w->data1()->recordset()->recordCount(), 7);
    }

    void nothingFound_data()
    {
        QTest::addColumn<QString>("word");
        QTest::newRow("absent") << u"yokböyle"_s;
        QTest::newRow("hostile") << u"'; DELETE FROM Zelvoran; --"_s;
        // "*" and "[a-z]" are searched literally, so like the absent word they match nothing.
        QTest::newRow("star") << u"*"_s;
        QTest::newRow("bracket") << u"[a-z]"_s;
    }

    void nothingFound()
    {
        QFETCH(QString, word);
        ArchiveFixture f;
        QVERIFY(start(f));
        Form1 *w = f.form();
        // Moves to the third record first, so that "Kayıt : 3 / 7" afterwards shows the position
        // survived the failed search.
        w->hscroll1()->setValueChecked(3);
        const QString before = outline(w->tvw());
        runSearch(w, u"ara_all"_s, word);
        // A miss raises exactly one Information box and leaves the tree, the shown record, the
        // record source and scrolling as they were.
        QCOMPARE(f.boxes.size(), 1);
        QCOMPARE(f.boxes.first().text, u"Aranan bulunamadı!"_s);
        QCOMPARE(f.boxes.first().icon, msg::Icon::Information);
        QCOMPARE(outline(w->tvw()), before);
        QCOMPARE(shownTitle(w), u"Çanakkale"_s);
        QCOMPARE(w->stbar()->panelText(2), u"Kayıt : 3 / 7"_s);
        QCOMPARE(w->data1()->recordSource(), u"zelvoran"_s);
        QVERIFY(w->hscroll1()->isEnabled());
        // The hostile word deleted nothing; the table still has seven rows.
        QCOMPARE(g::vt->openRecordset(u"Zelvoran"_s)->recordCount(), 7);
    }

    void emptyWordAndNoScope()
    {
        ArchiveFixture f;
        QVERIFY(start(f));
        Form1 *w = f.form();
        const QString before = outline(w->tvw());
        // An empty word with a scope ticked runs no search and leaves the tree mode empty.
        runSearch(w, u"ara_b"_s, QString());
        QVERIFY(g::agacmodu.isEmpty());
        runSearch(w, QString(), u"ali"_s);
        QCOMPARE(g::agacmodu, u"arama"_s);
        QCOMPARE(outline(w->tvw()), before);
        QVERIFY(w->hscroll1()->isEnabled());
        QVERIFY(f.boxes.isEmpty());
        // Boxes ticked by the program: the first in order decides.
        box(w, u"ara_y"_s)->setChecked(true);
        box(w, u"ara_b"_s)->setChecked(true);
        w->findChild<QLineEdit *>(u"ara"_s)->setText(u"ali"_s);
        w->findChild<MyButton *>(u"sbaslikara"_s)->click();
        QCOMPARE(outline(w->tvw()), u"TÜMÜ...>ali>[Ali Paşa]"_s);
    }

    void hintIsTheBoxText()
    {
        ArchiveFixture f;
        // The one song's title starts with the hint text, so searching the untouched hint finds
        // it.
        QVERIFY(start(f, {Song{u"Aranacak kelime... türküsü"_s, {}}}));
        Form1 *w = f.form();
        auto *ara = w->findChild<QLineEdit *>(u"ara"_s);
        QCOMPARE(ara->text(), u"Aranacak kelime..."_s);
        // Searched as it stands before the box was clicked.
        box(w, u"ara_b"_s)->setChecked(true);
        w->findChild<MyButton *>(u"sbaslikara"_s)->click();
        QCOMPARE(outline(w->tvw()), u"TÜMÜ...>Aranacak kelime...>[Aranacak kelime... türküsü]"_s);
        // The first click into the box clears the hint. A later click keeps text the user has
        // typed.
        QTest::mouseClick(ara, Qt::LeftButton);
        QCOMPARE(ara->text(), QString());
        ara->setText(u"başka"_s);
        QTest::mouseClick(ara, Qt::LeftButton);
        QCOMPARE(ara->text(), u"başka"_s);
    }

    void exclusiveScopeBoxes()
    {
        ArchiveFixture f;
        QVERIFY(start(f));
        Form1 *w = f.form();
        // On a desktop the keys go to the active window.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        const auto ticked = [&] {
            QStringList on;
            for (const QString &s : kScopes) {
                if (box(w, s)->isChecked())
                    on << s;
            }
            return on.join(u',');
        };
        // Mouse clicks keep the boxes exclusive: ticking ara_y drops ara_b, and clicking a ticked
        // box unticks it.
        QTest::mouseClick(box(w, u"ara_b"_s), Qt::LeftButton);
        QTest::mouseClick(box(w, u"ara_y"_s), Qt::LeftButton);
        QCOMPARE(ticked(), u"ara_y"_s);
        QTest::mouseClick(box(w, u"ara_y"_s), Qt::LeftButton);
        QCOMPARE(ticked(), QString());
        box(w, u"ara_all"_s)->setChecked(true);
        box(w, u"ara_szlk"_s)->setChecked(true);
        // Two boxes were ticked by code. A right-click on a third clears them both and ticks
        // nothing.
        QTest::mouseClick(box(w, u"ara_bs"_s), Qt::RightButton);
        QCOMPARE(ticked(), QString());
        QTest::mouseDClick(box(w, u"ara_szlk"_s), Qt::LeftButton);
        box(w, u"ara_b"_s)->setChecked(true);
        // A double-click on ara_szlk also drops a box ticked by code.
        QTest::mouseDClick(box(w, u"ara_szlk"_s), Qt::LeftButton);
        QVERIFY(!box(w, u"ara_b"_s)->isChecked());

        // From the keyboard as with the mouse, and "Ara" searches in the box ticked.
        QTest::mouseClick(box(w, u"ara_b"_s), Qt::LeftButton);
        QCOMPARE(ticked(), u"ara_b"_s);
        // Tab moves focus from ara_b to the next scope box, and Space there ticks it exclusively,
        // as a click would.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), box(w, u"ara_bs"_s));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(ticked(), u"ara_bs"_s);
        w->findChild<QLineEdit *>(u"ara"_s)->setText(u"altın"_s);
        w->findChild<MyButton *>(u"sbaslikara"_s)->click();
        QCOMPARE(outline(w->tvw()), u"TÜMÜ...>altın>[Bülbülüm]"_s);
        box(w, u"ara_bs"_s)->setFocus();
        // Space on the ticked box unticks it, leaving no scope at all.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(ticked(), QString());
        QVERIFY(f.boxes.isEmpty());
    }

    // Leaving the results, by "TÜMÜ..." or another view, brings the scroll bar back.
    void leavingResults()
    {
        ArchiveFixture f;
        QVERIFY(start(f));
        Form1 *w = f.form();
        runSearch(w, u"ara_y"_s, u"sivas"_s);
        // A search disables the record scroll bar while results are shown.
        QVERIFY(!w->hscroll1()->isEnabled());
        // A click on the word node moves nothing.
        emit w->tvw()->nodeClick(w->tvw()->node(u"aranankelime"_s));
        QCOMPARE(shownTitle(w), u"Ali Paşa"_s);
        QTreeWidget *tw = w->tvw()->treeWidget();
        QTreeWidgetItem *root = w->tvw()->node(u"TÜMÜ..."_s)->item();
        // Clicking the "TÜMÜ..." row in the viewport returns to the plain tree and re-enables
        // scrolling. The shown record stays the last hit.
        QTest::mouseClick(tw->viewport(), Qt::LeftButton, {}, tw->visualItemRect(root).center());
        QCOMPARE(outline(w->tvw()), u"A0,B0,Ç0,G0,S0"_s);
        QVERIFY(w->hscroll1()->isEnabled());
        QCOMPARE(shownTitle(w), u"Ali Paşa"_s);

        runSearch(w, u"ara_y"_s, u"sivas"_s);
        // A second search closes the old word node, then replaces the tree.
        runSearch(w, u"ara_b"_s, u"a"_s);
        // The second search reuses the key "aranankelime" with the new word as its text.
        QCOMPARE(w->tvw()->node(u"aranankelime"_s)->text(), u"a"_s);
        // Switching to the region view also leaves the results, so the scroll bar steps through
        // records again.
        w->findChild<QRadioButton *>(u"grnm_yore"_s)->click();
        QVERIFY(w->hscroll1()->isEnabled());
        w->hscroll1()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(w->stbar()->panelText(2), u"Kayıt : 2 / 7"_s);
    }

    void digitTitleHitSkipped()
    {
        ArchiveFixture f;
        QVERIFY(start(f, {Song{u"1923"_s, {{u"Yöresi"_s, u"Ege"_s}}}, Song{u"Sarı Zeybek"_s, {{u"Yöresi"_s, u"Ege"_s}}},
                          Song{u"1071"_s, {{u"Yöresi"_s, u"Ege"_s}}}, Song{u"Ali"_s, {{u"Yöresi"_s, u"Ege"_s}}}}));
        Form1 *w = f.form();
        // Drops any boxes raised while starting, so that only the search's warning is compared.
        f.boxes.clear();
        runSearch(w, u"ara_y"_s, u"ege"_s);
        // Titles made only of digits raise one warning and are left out of the hits.
        QCOMPARE(f.boxTexts(),
                 QStringList(u"Başlıklarda sadece rakamlardan oluşan kayıtlar var! Bu kayıtları silmelisiniz."_s));
        QCOMPARE(outline(w->tvw()), u"TÜMÜ...>ege>[Sarı Zeybek,Ali]"_s);
        QCOMPARE(shownTitle(w), u"Sarı Zeybek"_s);
        // The count still includes the two skipped digit titles: four records matched, two are
        // listed.
        QCOMPARE(w->stbar()->panelText(2), u"Bulunan kayıt sayısı: 4"_s);
    }

    // Hits "Can", "Cemile", "Ceviz" of "c"; "Dana" alone of "dana".
    void deletingAHit_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("deleted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("hits");
        // Deleting a hit shows the next hit. Deleting the last shows the one before it.
        QTest::newRow("first") << u"c"_s << u"Can"_s << u"Cemile"_s << u"Cemile,Ceviz"_s;
        QTest::newRow("middle") << u"c"_s << u"Cemile"_s << u"Ceviz"_s << u"Can,Ceviz"_s;
        QTest::newRow("last") << u"c"_s << u"Ceviz"_s << u"Cemile"_s << u"Can,Cemile"_s;
        // When the only hit is deleted, the word node keeps no children, the count drops to 0, and
        // "Ceviz" is shown.
        QTest::newRow("the only one") << u"dana"_s << u"Dana"_s << u"Ceviz"_s << QString();
    }

    void deletingAHit()
    {
        QFETCH(QString, word);
        QFETCH(QString, deleted);
        QFETCH(QString, shown);
        QFETCH(QString, hits);
        ArchiveFixture f;
        const QList<Song> list = {Song{u"Bal"_s, {}}, Song{u"Can"_s, {}}, Song{u"Cemile"_s, {}}, Song{u"Dana"_s, {}},
                                  Song{u"Ceviz"_s, {}}};
        QVERIFY(start(f, list));
        Form1 *w = f.form();
        TreeView *tv = w->tvw();
        QTest::mouseClick(box(w, u"option2"_s), Qt::LeftButton);
        runSearch(w, u"ara_b"_s, word);
        // Selects the hit to delete by emitting the tree's click signal for its node.
        emit tv->nodeClick(tv->findTitle(deleted));
        QCOMPARE(shownTitle(w), deleted);
        f.boxes.clear();
        w->findChild<MyButton *>(u"sil"_s)->click();
        // Deletion asks one confirmation naming the title. The record is then gone from the table,
        // so the confirmation went through.
        QCOMPARE(f.boxTexts(), QStringList(u"[ "_s + deleted + u" ] Kaydı silinecek. Emin misiniz?"_s));
        QCOMPARE(g::vt->openRecordset(u"Zelvoran"_s)->recordCount(), 4);
        QVERIFY(g::vt->openRecordset(u"SELECT * FROM Zelvoran WHERE Başlık = ?"_s, {deleted})->eof());

        QCOMPARE(outline(tv), u"TÜMÜ...>"_s + word + u">["_s + hits + u"]"_s);
        QCOMPARE(shownTitle(w), shown);
        QCOMPARE(tv->selectedNode(), tv->findTitle(shown));
        QCOMPARE(w->stbar()->panelText(2),
                 u"Bulunan kayıt sayısı: %1"_s.arg(hits.isEmpty() ? 0 : hits.count(u',') + 1));
        // Typing renames the shown hit alone, or no node when it is none.
        auto *t3 = w->findChild<QLineEdit *>(u"Text3"_s);
        // end(false) puts the cursor at the end without selecting, so the typed "z" is appended to
        // the title.
        t3->end(false);
        QTest::keyClicks(t3, u"z"_s);
        QStringList left = hits.isEmpty() ? QStringList() : hits.split(u',');
        // Only the shown hit's node gets the new name. When no hits remain, no node changes.
        if (const qsizetype i = left.indexOf(shown); i >= 0)
            left[i] += u"z"_s;
        QCOMPARE(outline(tv), u"TÜMÜ...>"_s + word + u">["_s + left.join(u',') + u"]"_s);
        // Typing raises no box beyond the confirmation.
        QCOMPARE(f.boxes.size(), 1);
    }

    // A pending edit is stored before the hits are read.
    void pendingEditStoredFirst_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("stored");
        // The edited record no longer contains "ali", so nothing is found. The record is still
        // saved with the new title.
        QTest::newRow("no longer a hit") << u"Yeni Dag"_s << u"ali"_s << QStringList(u"Aranan bulunamadı!"_s)
                                         << u"Yeni Dag"_s;
        // The saved title "Yeni Dag" is now the single hit for "dag".
        QTest::newRow("a hit now") << u"Yeni Dag"_s << u"dag"_s << QStringList() << u"Yeni Dag"_s;
        // A title that already exists is refused with a message. The record keeps "Ali Paşa", and
        // no search runs.
        QTest::newRow("refused: no search")
            << u"Bülbülüm"_s << u"ali"_s << QStringList(u"[ Bülbülüm ] başlığı ile başka bir kayıt zaten var!"_s)
            << u"Ali Paşa"_s;
    }

    void pendingEditStoredFirst()
    {
        QFETCH(QString, typed);
        QFETCH(QString, word);
        QFETCH(QStringList, messages);
        QFETCH(QString, stored);
        ArchiveFixture f;
        QVERIFY(start(f));
        Form1 *w = f.form();
        const QString before = outline(w->tvw());
        // After option2 is clicked, the title typed into Text3 is stored before the search reads
        // the hits.
        QTest::mouseClick(box(w, u"option2"_s), Qt::LeftButton);
        w->findChild<QLineEdit *>(u"Text3"_s)->setText(typed);
        runSearch(w, u"ara_b"_s, word);
        QCOMPARE(f.boxTexts(), messages);
        QCOMPARE(w->data1()->recordset()->text(u"Başlık"_s), stored);
        // On success the only hit is the typed title. Otherwise the tree is left as it was.
        QCOMPARE(outline(w->tvw()), messages.isEmpty() ? u"TÜMÜ...>"_s + word + u">["_s + typed + u"]"_s : before);
        QCOMPARE(w->data1()->recordSource(),
                 messages.isEmpty() ? search::statement(search::Scope::Title, word).text : u"zelvoran"_s);
    }

    void dictionary()
    {
        ArchiveFixture f;
        f.makeSettings(f.makeArchive(
            u"a.qel"_s, sampleSongs(), {u"A"_s},
            {{u"göz koymak"_s, u"istemek"_s}, {u"el vermek"_s, u"yardım"_s}, {u"göze girmek"_s, u"sevilmek"_s}}));
        QVERIFY(f.start());
        Form1 *w = f.form();
        const QString before = outline(w->tvw());
        QStringList idioms;
        // The dictionary scope opens szlk::Window as a modal dialog, so the check is queued before
        // runSearch. It runs inside the dialog's event loop, collects each Deyim from the dialog's
        // recordset, then closes the dialog so runSearch can return.
        QTimer::singleShot(0, [&] {
            auto *dict = qobject_cast<szlk::Window *>(QApplication::activeModalWidget());
            QVERIFY(dict);
            for (auto *rs = dict->data1()->recordset(); !rs->eof(); rs->moveNext())
                idioms << rs->text(u"Deyim"_s);
            dict->close();
        });
        runSearch(w, u"ara_szlk"_s, u"GÖZ"_s);
        // "GÖZ" matches both idioms that contain "göz" regardless of case, listed in deyim order.
        QCOMPARE(idioms, QStringList({u"göz koymak"_s, u"göze girmek"_s}));
        // A dictionary search leaves the main tree, scrolling and record source untouched.
        QCOMPARE(outline(w->tvw()), before);
        QVERIFY(w->hscroll1()->isEnabled());
        QCOMPARE(w->data1()->recordSource(), u"zelvoran"_s);
    }
};

// QTEST_MAIN creates the QApplication and runs each private slot in turn. The moc include is
// needed because this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(TestSearch)
#include "tst_search.moc"
