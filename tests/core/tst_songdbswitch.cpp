/*
 * Tests switching the songs and settings data controls to another database file. Each case expects
 * either the new file to open or the controls to stay on the former file, with a set outcome and
 * engine error number. makeSongs builds song files. open_data lists each target and the conditions
 * before the switch. open then builds every file in a temporary folder, opens the former file and
 * switches. It checks the result, the bound box's text and both controls' files and rows.
 */
#include "boundbox.h"
#include "database.h"
#include "datacontrol.h"
#include "recordset.h"
#include "schema.h"
#include "songdbswitch.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using Outcome = songdb::SwitchResult::Outcome;

namespace {

// Creates a song database at file whose one row has title as its Başlık, and returns the path so
// the call can be passed straight to Database::open.
QString makeSongs(const QString &file, const QString &title)
{
    auto vt = db::Database::create(file);
    schema::createSongDatabase(*vt);
    auto rs = vt->openRecordset(u"Zelvoran"_s);
    rs->addNew();
    rs->setField(u"Başlık"_s, title);
    rs->update();
    return file;
}

} // namespace

class TestSongDbSwitch : public QObject {
    Q_OBJECT
private slots:
    void open_data();
    void open();
};

void TestSongDbSwitch::open_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("typed");      // a pending edit the check refuses
    QTest::addColumn<bool>("formerGone"); // the former file deleted before the switch
    QTest::addColumn<int>("outcome");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("shown"); // the title the songs control shows after

    QTest::newRow("opened") << u"new.qel"_s << false << false << int(Outcome::Opened) << 0 << u"Yeni"_s;
    QTest::newRow("missing") << u"yok.qel"_s << false << false << int(Outcome::NotFound) << int(db::FileNotFound)
                             << u"Eski"_s;
    QTest::newRow("no songs table") << u"other.qel"_s << false << false << int(Outcome::NotSongDatabase)
                                    << int(db::ObjectNotFound) << u"Eski"_s;
    QTest::newRow("not a database") << u"text.qel"_s << false << false << int(Outcome::NotDatabase)
                                    << int(db::UnrecognizedFormat) << u"Eski"_s;
    QTest::newRow("edit refused") << u"new.qel"_s << true << false << int(Outcome::EditRefused)
                                  << int(db::MoveCancelled) << u"Yazılan"_s;
    QTest::newRow("unreadable settings") << u"brokenview.qel"_s << false << false << int(Outcome::BindFailed)
                                         << int(db::EngineFailure) << u"Eski"_s;
    // The former file is deleted before the switch, so returning to it after the failed bind also
    // fails. Nothing stays bound and the box shows an empty text.
    QTest::newRow("former file gone too")
        << u"brokenview.qel"_s << false << true << int(Outcome::RollbackFailed) << int(db::EngineFailure) << QString();
}

void TestSongDbSwitch::open()
{
    QFETCH(QString, target);
    QFETCH(bool, typed);
    QFETCH(bool, formerGone);
    QFETCH(int, outcome);
    QFETCH(int, error);
    QFETCH(QString, shown);

    QTemporaryDir dir;
    // The former file shows Eski and new.qel shows Yeni, the two titles the table expects in the
    // box.
    const QString former = makeSongs(dir.filePath(u"old.qel"_s), u"Eski"_s);
    makeSongs(dir.filePath(u"new.qel"_s), u"Yeni"_s);
    {
        auto other = db::Database::create(dir.filePath(u"other.qel"_s));
        // This database holds only an ayarlar table and no songs table, which gives
        // NotSongDatabase with ObjectNotFound.
        other->executeNative(u"CREATE TABLE ayarlar (x TEXT)"_s);
    }
    {
        QFile text(dir.filePath(u"text.qel"_s));
        QVERIFY(text.open(QIODevice::WriteOnly));
        // 4096 bytes of 'x' are no database at all, so opening gives NotDatabase with
        // UnrecognizedFormat.
        text.write(QByteArray(4096, 'x'));
    }
    {
        // Its settings are a view with the right fields that fails when read.
        auto broken = db::Database::open(makeSongs(dir.filePath(u"brokenview.qel"_s), u"Kırık"_s));
        // -9223372036854775807 - 1 is the smallest 64-bit integer, and its absolute value does not
        // fit in 64 bits. The view therefore opens but fails once rows are read.
        broken->executeNative(u"ALTER TABLE ayarlar RENAME TO ayar_satiri; CREATE VIEW ayarlar AS SELECT * FROM "
                              "ayar_satiri WHERE abs(-9223372036854775807 - 1) > 0"_s);
    }

    db::DataControl songs, settings;
    Box box(u"Başlık"_s);
    songs.addBinding(&box);
    // The check refuses every value, so a typed edit cannot be saved when the switch tries to
    // leave the row. That gives EditRefused, and the box keeps Yazılan.
    songs.setSaveCheck([](const QString &, const QVariant &) { return u"olmaz"_s; });
    songdb::DatabaseSwitch change(songs, settings);
    // The controls must already be on the former file, since the failure cases expect the switch
    // to fall back to it.
    QCOMPARE(int(change.open(former, false).outcome), int(Outcome::Opened));
    QCOMPARE(box.text(), u"Eski"_s);
    if (typed)
        box.type(u"Yazılan"_s);
    if (formerGone)
        QVERIFY(QFile::remove(former));

    const songdb::SwitchResult r = change.open(dir.filePath(target), true);
    QCOMPARE(int(r.outcome), outcome);
    // A result with no error counts as 0, matching the opened row.
    QCOMPARE(r.error ? r.error->number() : 0, error);
    QCOMPARE(bool(r.database), outcome == int(Outcome::Opened));
    QCOMPARE(bool(r.rollbackError), outcome == int(Outcome::RollbackFailed));
    QCOMPARE(box.text(), shown);

    if (outcome == int(Outcome::RollbackFailed)) {
        // Nothing is left bound to either file.
        QVERIFY(!songs.recordset());
        QVERIFY(!settings.recordset());
        QCOMPARE(r.rollbackError->number(), int(db::FileNotFound));
        return;
    }
    // Every failure except RollbackFailed leaves both controls on the former file, on its Eski
    // row.
    const QString expected = outcome == int(Outcome::Opened) ? dir.filePath(target) : former;
    QCOMPARE(songs.databaseName(), expected);
    QCOMPARE(settings.databaseName(), expected);
    QVERIFY(songs.recordset() && settings.recordset());
    QCOMPARE(songs.recordset()->text(u"Başlık"_s), outcome == int(Outcome::Opened) ? u"Yeni"_s : u"Eski"_s);
    // A refused edit is still pending after the switch fails. In every other case there is none.
    QCOMPARE(songs.hasPendingEdit(), typed);
}

QTEST_GUILESS_MAIN(TestSongDbSwitch)
#include "tst_songdbswitch.moc"
