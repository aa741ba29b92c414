/*
 * Checks the main window, Form1, end to end on temporary song archives built by ArchiveFixture. It
 * covers start-up with a stored, missing, broken or refused path, switching archives through
 * status panel 1, saving pending edits on a switch and on close, the modal windows its buttons
 * open, a damaged layout file and the status panel widths. The fixture records file-dialog calls
 * and message boxes and hands back queued answers. So each test queues dialogAnswers and
 * boxAnswers before the action that uses them, then checks boxTexts, dialogCalls and the path
 * stored in nsz.dll. Globals in g are compared with what the window shows.
 */
#include "archivefixture.h"

#include "appwindows.h"
#include "dialoganswers.h"

#include "database.h"
#include "datacontrol.h"
#include "dberror.h"
#include "faultfile.h"
#include "form1.h"
#include "globals.h"
#include "panelwidths.h"
#include "recordscrollbar.h"
#include "recordset.h"
#include "songdatabase.h"
#include "statusbar.h"
#include "treeview.h"

#include "mybutton.h"
#include "valuetip.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSizeGrip>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class TestForm1 : public QObject {
    Q_OBJECT
private slots:
    // QtTest calls init before every test function, so each one runs under the Turkish locale that
    // the status bar's date and the messages are compared in.
    void init() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    // A valid stored path opens at once: no dialog, no message, the first record shown, and the
    // record count and scroll range set to the five sample songs.
    void storedPathOpensWithoutDialog()
    {
        ArchiveFixture f;
        const QString archive = f.makeArchive(u"Arşiv.qel"_s, sampleSongs());
        f.makeSettings(archive);
        QVERIFY(f.start());
        QCOMPARE(f.dialogCalls, 0);
        QVERIFY(f.boxes.isEmpty());
        Form1 *w = f.form();
        QCOMPARE(w->stbar()->panelText(1), u"Veritabanı Dosyası = "_s + archive);
        QCOMPARE(w->stbar()->panelText(5), QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
        QCOMPARE(w->findChild<QLineEdit *>(u"Text3"_s)->text(), u"Ali Paşa"_s);
        QCOMPARE(w->stbar()->panelText(2), u"Kayıt : 1 / 5"_s);
        QCOMPARE(w->hscroll1()->minimum(), 1);
        QCOMPARE(w->hscroll1()->maximum(), 5);
        QCOMPARE(g::penceremodu, u"izleme"_s);
        QCOMPARE(g::raporsql, u"zelvoran"_s);
        // Panel 4 may be filled only after events run, so the check retries until it has text.
        QTRY_VERIFY(!w->stbar()->panelText(4).isEmpty());
    }

    // The buttons find the window's skin; their tip goes when the pointer reaches the
    // window's frames or its background.
    void buttonsAreSkinnedAndTheirTipCloses()
    {
        ArchiveFixture f;
        f.makeSettings(f.makeArchive(u"Arşiv.qel"_s, sampleSongs()));
        QVERIFY(f.start());
        Form1 *w = f.form();
        const auto buttons = w->findChildren<MyButton *>();
        // Seventeen MyButton children are expected, and each must have found a skin picture; a
        // failure names the button.
        QCOMPARE(buttons.size(), 17);
        for (MyButton *b : buttons)
            QVERIFY2(b->skinPicture(), qPrintable(b->objectName()));
        auto *about = w->findChild<MyButton *>(u"about"_s);
        auto *frame = w->findChild<QWidget *>(u"Frame6"_s);
        QVERIFY(about && frame);
        auto *slider = w->findChild<QWidget *>(u"sldvolume"_s);
        QVERIFY(slider);
        for (QWidget *over : {frame, static_cast<QWidget *>(w)}) {
            // Two moves over the button bring up its own tip, whose caption is checked before each
            // pass tests a closing.
            QTest::mouseMove(about, QPoint(10, 10));
            QTest::mouseMove(about, about->rect().center());
            QVERIFY(ValueTip::isLoaded());
            QCOMPARE(ValueTip::instance()->label()->text(), u"Hakkında"_s);
            // A tip that no leave of its control closes: the window's moves close it.
            ValueTip::showHint(slider, u"50"_s);
            // This point lies on the frame in the first pass and on the window's own background in
            // the second, and either must unload the tip.
            QTest::mouseMove(over, QPoint(4, 45));
            QVERIFY(!ValueTip::isLoaded());
        }
    }

    // What the user picks after the stored path failed, and what follows.
    void startupChoice_data()
    {
        QTest::addColumn<QString>("stored");    // what nsz.dll holds
        QTest::addColumn<QString>("firstPick"); // the first file chosen
        QTest::addColumn<QString>("message");   // the message shown for it, empty: none

        // A path that does not exist gets no message; the dialog simply opens again.
        QTest::newRow("missing file") << u"yok.qel"_s << u"Yok/Hiç.qel"_s << QString();
        QTest::newRow("random bytes") << u"yok.qel"_s << u"bozuk.qel"_s << u" bir veritabanı dosyası değil!"_s;
        QTest::newRow("empty file") << u"yok.qel"_s << u"bos.qel"_s << u" bir veritabanı dosyası değil!"_s;
        QTest::newRow("no songs table") << u"yok.qel"_s << u"tablosuz.qel"_s
                                        << u" geçerli bir türkü veritabanı değil!"_s;
        // A null stored path goes to makeSettings as QString(), unlike the rows that name a file
        // in the fixture's folder.
        QTest::newRow("null stored path") << QString() << u"bos.qel"_s << u" bir veritabanı dosyası değil!"_s;
    }

    void startupChoice()
    {
        QFETCH(QString, stored);
        QFETCH(QString, firstPick);
        QFETCH(QString, message);
        ArchiveFixture f;
        const QString good = f.makeArchive(u"Doğru Arşiv.QEL"_s, sampleSongs());
        {
            // Scoped so that the files and the database object are released before the window
            // opens them: filler bytes, a zero-length file, and a database whose only table is not
            // one the program uses.
            QFile bad(f.path(u"bozuk.qel"_s));
            QVERIFY(bad.open(QIODevice::WriteOnly));
            bad.write(QByteArray(4096, '\x5a'));
            QFile empty(f.path(u"bos.qel"_s));
            QVERIFY(empty.open(QIODevice::WriteOnly));
            auto other = db::Database::create(f.path(u"tablosuz.qel"_s));
            other->executeNative(u"CREATE TABLE başka (x TEXT)"_s);
        }
        f.makeSettings(stored.isEmpty() ? QString() : f.path(stored));
        // The first pick fails, so the dialog opens a second time and takes the good archive,
        // which gives two dialog calls.
        f.dialogAnswers = {f.path(firstPick), good};
        QVERIFY(f.start());
        QCOMPARE(f.dialogCalls, 2);
        if (message.isEmpty()) {
            QVERIFY(f.boxes.isEmpty());
        } else {
            QCOMPARE(f.boxes.size(), 1);
            // The message is the chosen path followed by the row's text.
            QCOMPARE(f.boxes.first().text, f.path(firstPick) + message);
        }
        // Kept exactly as chosen, and stored only once it opened.
        QCOMPARE(g::vtdosyasi, good);
        QCOMPARE(f.storedPath(), good);
        QCOMPARE(f.form()->stbar()->panelText(1), u"Veritabanı Dosyası = "_s + good);
    }

    void cancellingAtStartupOffersToQuit()
    {
        ArchiveFixture f;
        f.makeSettings(f.path(u"yok.qel"_s));
        // Both dialog openings are cancelled. The first message, answered Ok, leads back to the
        // dialog; the second, answered Cancel, ends start-up, so start returns false.
        f.dialogAnswers = {QString(), QString()};
        f.boxAnswers = {msg::Result::Ok, msg::Result::Cancel};
        QVERIFY(!f.start());
        QCOMPARE(f.dialogCalls, 2);
        QCOMPARE(f.boxTexts(), QStringList({u"Bir dosya seçmelisiniz!"_s, u"Bir dosya seçmelisiniz!"_s}));
        QCOMPARE(f.boxes.first().buttons, msg::Buttons::OkCancel);
        // The failed stored path stays in the settings, since nothing opened in its place.
        QCOMPARE(f.storedPath(), f.path(u"yok.qel"_s));
    }

    void brokenSettingsFileIsRepaired_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("random bytes") << QByteArray(2048, '\x33');
    }

    void brokenSettingsFileIsRepaired()
    {
        QFETCH(QByteArray, content);
        ArchiveFixture f;
        const QString good = f.makeArchive(u"a.qel"_s, sampleSongs());
        // Only the random-bytes row writes a settings file; the missing row leaves none, yet the
        // chosen path must still end up stored.
        if (!content.isEmpty()) {
            QFile file(f.path(u"nsz.dll"_s));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        f.dialogAnswers = {good};
        QVERIFY(f.start());
        QCOMPARE(f.dialogCalls, 1);
        QCOMPARE(f.storedPath(), good);
        if (!content.isEmpty())
            QVERIFY(QFile::exists(f.path(u"nsz.dll.bozuk"_s)));
    }

    // A settings file broken once more goes beside the one kept the first time.
    void brokenAgainKeepsTheFirstCopy()
    {
        ArchiveFixture f;
        const QString good = f.makeArchive(u"a.qel"_s, sampleSongs());
        const auto write = [&f](const QString &name, const QByteArray &bytes) {
            QFile file(f.path(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        // A copy from an earlier break already holds the .bozuk name.
        write(u"nsz.dll.bozuk"_s, "ilk bozuk dosya");
        write(u"nsz.dll"_s, QByteArray(2048, '\x44'));
        f.dialogAnswers = {good};
        QVERIFY(f.start());
        QCOMPARE(f.storedPath(), good);
        const auto read = [&f](const QString &name) {
            QFile file(f.path(name));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QCOMPARE(read(u"nsz.dll.bozuk"_s), QByteArray("ilk bozuk dosya"));
        // The new broken file takes the name with 2 appended, and the first copy is left byte for
        // byte.
        QCOMPARE(read(u"nsz.dll.bozuk2"_s), QByteArray(2048, '\x44'));
    }

    void panelOneChoosesAnotherDatabase()
    {
        ArchiveFixture f;
        const QString first = f.makeArchive(u"bir.qel"_s, sampleSongs());
        // The second archive's first record is Zeytin Dalı, which identifies it once the switch is
        // made.
        const QString second = f.makeArchive(u"iki.qel"_s, {Song{u"Zeytin Dalı"_s, {}}, Song{u"Yemen"_s, {}}});
        f.makeSettings(first);
        QVERIFY(f.start());
        Form1 *w = f.form();
        auto *title = w->findChild<QLineEdit *>(u"Text3"_s);

        // Cancel: nothing changes.
        f.dialogAnswers = {QString()};
        // Emitting panelClick(1) runs the same path as a click on panel 1, which opens the file
        // dialog; a null answer is a cancel.
        emit w->stbar()->panelClick(1);
        QCOMPARE(g::vtdosyasi, first);
        QCOMPARE(w->data1()->databaseName(), first);

        // A file that is not a database, then cancel: the first stays bound.
        f.dialogAnswers = {f.path(u"nsz.dll"_s) + u"x"_s, QString()};
        emit w->stbar()->panelClick(1);
        QCOMPARE(g::vtdosyasi, first);
        QCOMPARE(f.storedPath(), first);

        // Other panels do nothing.
        const int calls = f.dialogCalls;
        for (int n = 2; n <= 5; ++n)
            emit w->stbar()->panelClick(n);
        QCOMPARE(f.dialogCalls, calls);

        // A pending edit that cannot be saved: told once, and the user is back at the
        // record as typed, on the first database, without the dialog again.
        f.boxes.clear();
        // This title is already carried by another sample record, so saving the edit before the
        // swap fails.
        title->setText(u"Bülbülüm"_s);
        const int before = f.dialogCalls;
        // Two answers are queued, yet only one dialog call is expected: the failed save stops the
        // switch before the dialog would be offered again.
        f.dialogAnswers = {second, second};
        emit w->stbar()->panelClick(1);
        QCOMPARE(f.dialogCalls, before + 1);
        QCOMPARE(f.boxTexts(), QStringList(u"[ Bülbülüm ] başlığı ile başka bir kayıt zaten var!"_s));
        QCOMPARE(g::vtdosyasi, first);
        QCOMPARE(f.storedPath(), first);
        // The typed text stays in the field and is not reloaded from the record.
        QCOMPARE(title->text(), u"Bülbülüm"_s);

        // A pending edit of the old database is saved before the swap.
        f.dialogAnswers.clear();
        title->setText(u"Ali Paşa Değişti"_s);
        f.dialogAnswers = {second};
        emit w->stbar()->panelClick(1);
        QCOMPARE(g::vtdosyasi, second);
        QCOMPARE(f.storedPath(), second);
        QCOMPARE(title->text(), u"Zeytin Dalı"_s);
        QCOMPARE(w->stbar()->panelText(1), u"Veritabanı Dosyası = "_s + second);
        // The old archive is reopened on its own to prove the edit reached the file and not just
        // the form.
        auto old = db::Database::open(first);
        auto rs = old->openRecordset(u"Zelvoran"_s);
        QCOMPARE(rs->text(u"Başlık"_s), u"Ali Paşa Değişti"_s);
    }

    // A file lacking a table or field the program uses is refused through panel 1 as at
    // start-up, and nothing changes; the same names in another case are taken.
    void archiveIsChecked_data()
    {
        QTest::addColumn<QString>("sql");      // run on a good archive
        QTest::addColumn<QByteArray>("bytes"); // or the file's whole content
        QTest::addColumn<QString>("message");  // after the path; empty: taken
        const QString notSongs = u" geçerli bir türkü veritabanı değil!"_s;
        const QString notDb = u" bir veritabanı dosyası değil!"_s;

        // Each refused row breaks one table, field or view of an otherwise valid archive with SQL
        // run after it is built.
        QTest::newRow("Zelvoran without Başlık")
            << u"ALTER TABLE Zelvoran RENAME COLUMN \"Başlık\" TO Baslik"_s << QByteArray() << notSongs;
        QTest::newRow("Zelvoran without mp3_4")
            << u"ALTER TABLE Zelvoran DROP COLUMN mp3_4"_s << QByteArray() << notSongs;
        QTest::newRow("Zelvoran without girişmodu")
            << u"ALTER TABLE Zelvoran DROP COLUMN \"girişmodu\""_s << QByteArray() << notSongs;
        QTest::newRow("sozluk with Açıklama for Acıklama")
            << u"ALTER TABLE sozluk RENAME COLUMN \"Acıklama\" TO \"Açıklama\""_s << QByteArray() << notSongs;
        QTest::newRow("ayarlar without uzantı3")
            << u"ALTER TABLE ayarlar DROP COLUMN \"uzantı3\""_s << QByteArray() << notSongs;
        QTest::newRow("no basharfler") << u"DROP TABLE basharfler"_s << QByteArray() << notSongs;
        // basharfler becomes a view over a table that is then dropped, so the name exists but
        // reading it fails.
        QTest::newRow("basharfler over a table gone")
            << u"ALTER TABLE basharfler RENAME TO harf; CREATE VIEW basharfler AS SELECT basharf FROM harf; "
               "DROP TABLE harf"_s
            << QByteArray() << notSongs;
        QTest::newRow("no muzik") << u"DROP TABLE muzik"_s << QByteArray() << notSongs;
        QTest::newRow("muzik without Rate") << u"ALTER TABLE muzik DROP COLUMN Rate"_s << QByteArray() << notSongs;
        // A plain table named arama with the same columns is refused where the view is expected.
        QTest::newRow("arama a table") << u"DROP VIEW arama; CREATE TABLE arama (yol TEXT, dosya TEXT, Rate INTEGER)"_s
                                       << QByteArray() << notSongs;
        QTest::newRow("not SQLite") << QString() << QByteArray(4096, 'x') << notDb;
        // A zero-length file, refused as not being a database at all.
        QTest::newRow("empty file") << QString() << QByteArray("") << notDb;

        // Other-case spellings with Turkish letters, such as Başlık to BAŞLIK and uzantı3 to
        // UZANTI3, are accepted as the same fields.
        QTest::newRow("names in another case") << u"ALTER TABLE Zelvoran RENAME COLUMN \"Başlık\" TO \"BAŞLIK\"; "
                                                  "ALTER TABLE ayarlar RENAME COLUMN \"uzantı3\" TO UZANTI3; "
                                                  "ALTER TABLE sozluk RENAME COLUMN \"Acıklama\" TO ACIKLAMA"_s
                                               << QByteArray() << QString();
        QTest::newRow("basharfler a stored query")
            << u"ALTER TABLE basharfler RENAME TO harf; CREATE VIEW basharfler AS SELECT basharf FROM harf"_s
            << QByteArray() << QString();
        // Dropping arama and emptying _queries still leaves an archive that is taken.
        QTest::newRow("no arama, made by its first rewrite")
            << u"DROP VIEW arama; DELETE FROM _queries"_s << QByteArray() << QString();
    }

    void archiveIsChecked()
    {
        QFETCH(QString, sql);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        ArchiveFixture f;
        const QString first = f.makeArchive(u"bir.qel"_s, sampleSongs());
        const QString other = f.path(u"öteki.qel"_s);
        // isNull, not isEmpty: the empty-file row passes QByteArray(""), which is empty but not
        // null and must be written as a zero-length file, while rows passing QByteArray() build a
        // valid archive and run their SQL on it.
        if (bytes.isNull()) {
            f.makeArchive(u"öteki.qel"_s, {Song{u"Zeytin Dalı"_s, {}}}, {u"Z"_s});
            db::Database::open(other)->executeNative(sql);
        } else {
            QFile file(other);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        const auto settingsBytes = [&f] {
            QFile file(f.path(u"nsz.dll"_s));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        f.makeSettings(first);
        QVERIFY(f.start());
        Form1 *w = f.form();
        auto *title = w->findChild<QLineEdit *>(u"Text3"_s);
        const QString shown = title->text();
        // The settings file is copied after start so that a refused pick can be shown to leave it
        // byte for byte unchanged.
        const QByteArray settings = settingsBytes();

        // A refused file is followed by a cancel, so a refusal costs two dialog calls; an accepted
        // file uses only the first answer.
        f.dialogAnswers = {other, QString()};
        emit w->stbar()->panelClick(1);
        if (message.isEmpty()) {
            QCOMPARE(f.boxTexts(), QStringList());
            QCOMPARE(f.storedPath(), other);
            QCOMPARE(title->text(), u"Zeytin Dalı"_s);
            return;
        }
        QCOMPARE(f.boxTexts(), QStringList(other + message));
        QCOMPARE(f.dialogCalls, 2);
        QCOMPARE(settingsBytes(), settings);
        QCOMPARE(g::vtdosyasi, first);
        QCOMPARE(w->data1()->databaseName(), first);
        QCOMPARE(w->stbar()->panelText(1), u"Veritabanı Dosyası = "_s + first);
        QCOMPARE(title->text(), shown);

        // Stored, it is refused once at start-up and the dialog is offered.
        f.stop();
        // The refused path is written straight into nsz.dll while the window is stopped, so that
        // the same check runs at start-up.
        songdb::storePath(*db::Database::open(f.path(u"nsz.dll"_s)), other);
        f.boxes.clear();
        // The counters are reset so the restart's single dialog call and message are counted on
        // their own.
        f.dialogCalls = 0;
        f.dialogAnswers = {first};
        QVERIFY(f.start());
        QCOMPARE(f.boxTexts(), QStringList(other + message));
        QCOMPARE(f.dialogCalls, 1);
        QCOMPARE(f.storedPath(), first);
        QCOMPARE(f.form()->findChild<QLineEdit *>(u"Text3"_s)->text(), shown);
    }

    // The tree's letters cannot be read: refused through panel 1 and at start-up, not
    // stored to show an empty tree at every start.
    void unreadableLettersAreRefused_data()
    {
        QTest::addColumn<bool>("damaged"); // the letters' page, or a stored query that fails
        QTest::newRow("a stored query that fails when read") << false;
        QTest::newRow("the letters' page damaged") << true;
    }

    void unreadableLettersAreRefused()
    {
        QFETCH(bool, damaged);
        ArchiveFixture f;
        const QString first = f.makeArchive(u"bir.qel"_s, sampleSongs());
        const QString other = f.makeArchive(u"öteki.qel"_s, {Song{u"Zeytin Dalı"_s, {}}}, {u"Z"_s});
        if (damaged) {
            QVERIFY(fault::damageTable(other, u"basharfler"_s));
        } else {
            // The view keeps the basharf column, so the check on names passes and only reading its
            // rows fails.
            db::Database::open(other)->executeNative(
                u"ALTER TABLE basharfler RENAME TO harf; CREATE VIEW basharfler AS SELECT basharf FROM harf "
                "WHERE abs(-9223372036854775807 - 1) > 0"_s);
        }
        // Damage brings db::Error's own description for DatabaseDamaged; the failing view brings
        // the generic refusal after the path.
        const QString message = damaged ? db::Error::describe(db::DatabaseDamaged, other)
                                        : other + u" geçerli bir türkü veritabanı değil!"_s;
        f.makeSettings(first);
        QVERIFY(f.start());
        Form1 *w = f.form();
        f.dialogAnswers = {other, QString()};
        emit w->stbar()->panelClick(1);
        QCOMPARE(f.boxTexts(), QStringList(message));
        QCOMPARE(f.storedPath(), first);
        QCOMPARE(w->stbar()->panelText(1), u"Veritabanı Dosyası = "_s + first);
        // The tree still holds the first archive's titles, so the refusal left it as it was.
        QVERIFY(w->tvw()->findTitle(u"Ali Paşa"_s));

        f.stop();
        songdb::storePath(*db::Database::open(f.path(u"nsz.dll"_s)), other);
        f.boxes.clear();
        f.dialogAnswers = {first};
        QVERIFY(f.start());
        QCOMPARE(f.boxTexts(), QStringList(message));
        QCOMPARE(f.storedPath(), first);
        QVERIFY(f.form()->tvw()->findTitle(u"Ali Paşa"_s));
    }

    // The chosen file's settings cannot be read and the former file is gone too: the
    // user is told, and the window shows no song of either file.
    void switchThatCannotGoBack()
    {
        ArchiveFixture f;
        const QString first = f.makeArchive(u"bir.qel"_s, sampleSongs());
        const QString broken = f.makeArchive(u"kırık.qel"_s, {Song{u"Kırık"_s, {}}});
        {
            // Its settings are a view with the right fields that fails when read.
            auto vt = db::Database::open(broken);
            vt->executeNative(u"ALTER TABLE ayarlar RENAME TO ayar_satiri; CREATE VIEW ayarlar AS SELECT * FROM "
                              "ayar_satiri WHERE abs(-9223372036854775807 - 1) > 0"_s);
        }
        f.makeSettings(first);
        QVERIFY(f.start());
        Form1 *w = f.form();
        auto *title = w->findChild<QLineEdit *>(u"Text3"_s);
        QVERIFY(!title->text().isEmpty());
        // Deleting the open archive's file makes the fall-back reopen fail after the broken pick.
        QVERIFY(QFile::remove(first));

        f.boxes.clear();
        f.dialogAnswers = {broken, QString()};
        emit w->stbar()->panelClick(1);
        const QStringList texts = f.boxTexts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().contains(u"Önceki veritabanı da yeniden açılamadı"_s), qPrintable(texts.first()));
        // No song of either file remains: no recordset is bound and the title is blank, while
        // g::vtdosyasi keeps the former path.
        QCOMPARE(g::vtdosyasi, first);
        QVERIFY(!w->data1()->recordset());
        QCOMPARE(title->text(), QString());
    }

    void closingSavesPendingEdit()
    {
        ArchiveFixture f;
        const QString archive = f.makeArchive(u"a.qel"_s, sampleSongs());
        f.makeSettings(archive);
        QVERIFY(f.start());
        f.form()->findChild<QLineEdit *>(u"Text3"_s)->setText(u"Yeni Başlık"_s);
        // stop closes the window, which must write the edit into the archive before it goes.
        f.stop();
        auto vt = db::Database::open(archive);
        QCOMPARE(vt->openRecordset(u"Zelvoran"_s)->text(u"Başlık"_s), u"Yeni Başlık"_s);
    }

    void closingWithRefusedSaveAsks()
    {
        ArchiveFixture f;
        const QString archive = f.makeArchive(u"a.qel"_s, sampleSongs());
        f.makeSettings(archive);
        QVERIFY(f.start());
        f.form()->findChild<QLineEdit *>(u"Text3"_s)->setText(u"SARI GELİN"_s); // taken, other case
        // No to the Yes/No question keeps the window open, so close returns false.
        f.boxAnswers = {msg::Result::No};
        QVERIFY(!f.form()->close());
        QCOMPARE(f.boxes.size(), 1);
        QCOMPARE(f.boxes.first().buttons, msg::Buttons::YesNo);
        QVERIFY(f.form()->isVisible());
        // Yes lets the close go through despite the refused save.
        f.boxAnswers = {msg::Result::Yes};
        QVERIFY(f.form()->close());
    }

    // The dictionary dropped by another program: the next record shows no idioms, not
    // those of the record before.
    void unreadableDictionaryShowsNoIdioms()
    {
        ArchiveFixture f;
        const QList<Song> songs = {{u"Bir"_s, {{u"Sözler"_s, u"bir kara sevda yeter"_s}}},
                                   {u"İki"_s, {{u"Sözler"_s, u"ak gün"_s}}}};
        // The dictionary maps kara sevda to aşk, and only the first song's lyrics contain it.
        const QString archive = f.makeArchive(u"Arşiv.qel"_s, songs, {}, {{u"kara sevda"_s, u"aşk"_s}});
        f.makeSettings(archive);
        QVERIFY(f.start());
        Form1 *w = f.form();
        auto *box = w->findChild<QPlainTextEdit *>(u"sozcuk"_s);
        QVERIFY(box);
        QCOMPARE(box->toPlainText().trimmed(), u"[kara sevda : aşk]"_s);
        // The table is dropped through a separate connection while the window keeps its own
        // connection open.
        db::Database::open(archive)->executeNative(u"DROP TABLE sozluk"_s);
        w->data1()->recordset()->moveNext();
        QCOMPARE(w->data1()->recordset()->text(u"Başlık"_s), u"İki"_s);
        // The idiom box is emptied rather than keeping the first record's entry, and the missing
        // table raises no message.
        QCOMPARE(box->toPlainText(), QString());
        QVERIFY(f.boxes.isEmpty());
    }

    void emptySongsTable()
    {
        ArchiveFixture f;
        // An archive with a songs table but no rows opens with no message and counts zero of zero.
        const QString archive = f.makeArchive(u"bos.qel"_s, {});
        f.makeSettings(archive);
        QVERIFY(f.start());
        QVERIFY(f.boxes.isEmpty());
        QCOMPARE(f.form()->findChild<QLineEdit *>(u"Text3"_s)->text(), QString());
        QCOMPARE(f.form()->stbar()->panelText(2), u"Kayıt : 0 / 0"_s);
    }

    // Each button opens its window modally, loaded anew at every opening.
    void windowOpeners_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("caption");
        QTest::newRow("about") << u"about"_s << u"frmabout"_s << u"Hakkında"_s;
        QTest::newRow("add") << u"cmd_ekle"_s << u"frm_ekleme"_s << u"Yeni Kayıt Ekleme Formu"_s;
        QTest::newRow("notes") << u"hlp"_s << u"frm_help"_s << u"Birkaç Not"_s;
        QTest::newRow("forewords") << u"cmdonsoz"_s << u"onsoz"_s << u"Programa Dair Önsözler"_s;
        QTest::newRow("dictionary") << u"szlkac"_s << u"szlk"_s << u"SÖZLÜK"_s;
    }

    void windowOpeners()
    {
        QFETCH(QString, button);
        QFETCH(QString, window);
        QFETCH(QString, caption);
        ArchiveFixture f;
        f.makeSettings(f.makeArchive(u"a.qel"_s, sampleSongs()));
        QVERIFY(f.start());
        // Two openings check that each click creates a new window rather than reusing the closed
        // one.
        for (int opening = 0; opening < 2; ++opening) {
            QPointer<QWidget> seen;
            bool modal = false;
            // The timer is armed before the click because Click does not return until the modal
            // window closes; the timer fires inside that window's event loop.
            QTimer::singleShot(50, [&] {
                seen = QApplication::activeModalWidget();
                modal = seen && seen->isModal();
                if (seen)
                    seen->close();
            });
            QMetaObject::invokeMethod(f.form()->findChild<MyButton *>(button), "Click");
            QVERIFY(modal);
            QVERIFY(seen.isNull()); // closing unloads it
        }
        // A third opening checks the window's object name and caption against the row.
        QTimer::singleShot(50, [&] {
            QWidget *w = QApplication::activeModalWidget();
            QCOMPARE(w ? w->objectName() : QString(), window);
            QCOMPARE(w ? w->windowTitle() : QString(), caption);
            if (w)
                w->close();
        });
        QMetaObject::invokeMethod(f.form()->findChild<MyButton *>(button), "Click");
        // The main window is left as it was.
        QCOMPARE(f.form()->stbar()->panelText(2), u"Kayıt : 1 / 5"_s);
    }

    // A layout that lacks a control the window needs makes no half-wired window: the start
    // stops with one message naming what is wrong.
    void layoutLackingAControl_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("change"); // "drop", or the kind it is given
        QTest::newRow("a slot list missing") << u"sec3"_s << u"drop"_s;
        QTest::newRow("a slot list of another kind") << u"sec3"_s << u"label"_s;
        QTest::newRow("a grouping missing") << u"grnm_soz"_s << u"drop"_s;
        QTest::newRow("a kind the loader cannot make") << u"Picture1"_s << u"nosuchkind"_s;
    }

    void layoutLackingAControl()
    {
        QFETCH(QString, control);
        QFETCH(QString, change);
        // initResources makes the :/forms resources readable before the layout is loaded from
        // them.
        appwindows::initResources();
        QFile sound(u":/forms/Form1.json"_s);
        QVERIFY(sound.open(QIODevice::ReadOnly));
        QJsonObject layout = QJsonDocument::fromJson(sound.readAll()).object();
        QJsonArray controls;
        // Each control is copied, except that the named one is dropped or given another kind, so
        // the rest of the layout stays as shipped.
        for (const QJsonValue &v : layout.value(u"controls"_s).toArray()) {
            QJsonObject c = v.toObject();
            if (c.value(u"name"_s).toString() == control) {
                if (change == u"drop"_s)
                    continue;
                c.insert(u"kind"_s, change);
            }
            controls.append(c);
        }
        layout.insert(u"controls"_s, controls);
        QTemporaryDir dir;
        QFile broken(dir.filePath(u"Form1.json"_s));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // The edited layout is written to a temporary folder and closed, so it is complete on disk
        // before Form1 reads it.
        broken.write(QJsonDocument(layout).toJson());
        broken.close();

        // DialogAnswers records the message boxes raised while the window loads.
        DialogAnswers answers;
        Form1 form(broken.fileName());
        QVERIFY(!form.load());
        QCOMPARE(answers.boxes.size(), 1);
        QCOMPARE(answers.boxes.first().icon, msg::Icon::Critical);
        QVERIFY2(answers.boxTexts().first().contains(control), qPrintable(answers.boxTexts().first()));
        QVERIFY(!form.isVisible());
    }

    // Panels 1 to 3 follow the window's outer width: W / 43.5, W / 105 and W / 43.5 pixels
    // where the window is wide enough; narrower, panel 2 keeps its longest texts whole and
    // panels 1 and 3 give up room alike, so that all five end clear of the gripper.
    void resizeSetsPanelWidths()
    {
        ArchiveFixture f;
        f.makeSettings(f.makeArchive(u"a.qel"_s, sampleSongs()));
        QVERIFY(f.start());
        Form1 *w = f.form();
        StatusBar *bar = w->stbar();
        // At 1600 pixels there is room for the formula widths.
        w->resize(1600, 700);
        QTest::qWait(10);
        // The frame width times 15 gives twips; std::nearbyint under the default rounding mode
        // rounds halves to even, as in the halves-to-even row below.
        double outer = w->frameGeometry().width() * 15.0;
        QCOMPARE(bar->panelWidth(1), int(std::nearbyint(outer / 43.5)));
        QCOMPARE(bar->panelWidth(2), int(std::nearbyint(outer / 105.0)));
        QCOMPARE(bar->panelWidth(3), int(std::nearbyint(outer / 43.5)));
        // Panel 4 keeps a fixed 75 that is not part of the formula.
        QCOMPARE(bar->panelWidth(4), 75);

        // At 900 pixels panel 2's longest texts no longer fit its formula width, so it grows while
        // panels 1 and 3 shrink.
        w->resize(900, 700);
        QTest::qWait(10);
        outer = w->frameGeometry().width() * 15.0;
        QVERIFY(bar->panelWidth(2) > int(std::nearbyint(outer / 105.0)));
        QVERIFY(bar->panelWidth(1) < int(std::nearbyint(outer / 43.5)));
        // Panels 1 and 3 may differ by one pixel when the width they share is odd.
        QVERIFY(std::abs(bar->panelWidth(1) - bar->panelWidth(3)) <= 1);
        const int gripper = bar->findChild<QSizeGrip *>()->geometry().left();
        // Panel 5 ends within two pixels to the left of the size grip and never under it.
        QVERIFY(bar->panelRect(5).right() < gripper);
        QVERIFY(bar->panelRect(5).right() >= gripper - 2);
        QCOMPARE(bar->panelWidth(5), 75);
        QCOMPARE(w->findChild<QWidget *>(u"Frame4"_s)->geometry().topLeft(), QPoint(728, 56));
    }

    void panelWidths_data()
    {
        QTest::addColumn<double>("outerTwips");
        QTest::addColumn<int>("panel2Min");
        QTest::addColumn<int>("room");
        QTest::addColumn<QList<int>>("widths");
        // 15000 / 43.5 = 344.8 rounds to 345 and 15000 / 105 = 142.9 to 143; their sum of 833 fits
        // within the room of 2000.
        QTest::newRow("W = 15000, room to spare") << 15000.0 << 100 << 2000 << QList<int>{345, 143, 345};
        // 4371.75 / 43.5 is exactly 100.5, which rounds to the even 100; 4371.75 / 105 = 41.6
        // gives 42.
        QTest::newRow("halves to even") << 4371.75 << 0 << 2000 << QList<int>{100, 42, 100};
        // Panel 2 rises from 143 to 190, a gain of 47; 345 + 345 - 47 = 643 is split as 321 and
        // 322, and the total of 833 equals the room.
        QTest::newRow("panel 2 widened, 1 and 3 give up its gain")
            << 15000.0 << 190 << 833 << QList<int>{321, 190, 322};
        // 30000 / 105 = 285.7 gives 286, above the least of 190, so all three panels follow the
        // formula.
        QTest::newRow("wide: panel 2 above its least") << 30000.0 << 190 << 2000 << QList<int>{690, 286, 690};
        // With a room of 800 and panel 2 at 143, panels 1 and 3 share 657, and the odd pixel goes
        // to panel 3.
        QTest::newRow("the formula beyond the room") << 15000.0 << 0 << 800 << QList<int>{328, 143, 329};
        // Panel 2 keeps its least of 190 even past the room of 150, which leaves nothing for
        // panels 1 and 3.
        QTest::newRow("narrow: panels 1 and 3 down to nothing") << 6000.0 << 190 << 150 << QList<int>{0, 190, 0};
    }

    void panelWidths()
    {
        QFETCH(double, outerTwips);
        QFETCH(int, panel2Min);
        QFETCH(int, room);
        QFETCH(QList<int>, widths);
        const auto got = panelwidths::forWindow(outerTwips, panel2Min, room);
        QCOMPARE((QList<int>{got[0], got[1], got[2]}), widths);
    }
};

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
