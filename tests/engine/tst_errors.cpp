/*
 * Tests that engine failures a user can meet reach the caller as a db::Error carrying the expected
 * number and a Turkish description. A second raw SQLite connection holds locks, and the fault
 * helpers refuse journals or damage files. failureSpeaksTurkish runs each data row's Action
 * against a fresh song database and checks the number, a phrase of the sentence, and that no
 * listed English word appears outside brackets. Two more tests time a series of refusals on an
 * exclusively locked file and check that positions and the connection recover once it is
 * committed.
 */
#include "database.h"
#include "faultfile.h"
#include "recordset.h"
#include "songfixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <functional>

using namespace Qt::StringLiterals;

// Failures of the engine that a user can reach on real files: each arrives as its own
// number with a Turkish sentence that says what to do; the engine's English may follow
// only in brackets.
class TestErrors : public QObject {
    Q_OBJECT

private slots:
    // Installs the fault layer before any connection is opened, so every connection in these tests
    // goes through it; NoJournal depends on that.
    void initTestCase();
    // A fresh directory and database for each test function and each data row.
    void init();
    void cleanup();

    void failureSpeaksTurkish_data();
    void failureSpeaksTurkish();
    void lockIsReportedOncePromptly();
    void movesOnALockedFile();

private:
    // A second connection, as another program holds it.
    sqlite3 *other();

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    // Opened lazily by other() and closed in cleanup.
    sqlite3 *m_other = nullptr;
};

namespace {

// The text with every bracketed part taken out.
QString outsideBrackets(const QString &text)
{
    // Removes only brackets that have no brackets inside them: "Kilitli (database is locked)"
    // becomes "Kilitli ".
    return QString(text).remove(QRegularExpression(u"\\([^()]*\\)"_s));
}

// Compared case-insensitively, after the temporary directory's path is cut out of the text.
const QStringList kEnglish = {u"database"_s,   u"locked"_s,  u"unable"_s,   u"no such"_s, u"too big"_s,
                              u"authorized"_s, u"attempt"_s, u"readonly"_s, u"error"_s};

} // namespace

void TestErrors::initTestCase()
{
    fault::install();
}

void TestErrors::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = fixture::makeSongDatabase(m_dir->path());
}

void TestErrors::cleanup()
{
    if (m_other)
        sqlite3_close(m_other);
    m_other = nullptr;
    m_dir.reset();
}

sqlite3 *TestErrors::other()
{
    // The open result is not checked; later sqlite3_exec comparisons would catch a failure.
    if (!m_other)
        sqlite3_open(m_path.toUtf8().constData(), &m_other);
    return m_other;
}

using Action = std::function<void(TestErrors *, const QString &path, sqlite3 *other)>;
// Lets the std::function travel through a QTest data column.
Q_DECLARE_METATYPE(Action)

void TestErrors::failureSpeaksTurkish_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("says"); // words of the sentence

    const auto update = [](const QString &path) {
        db::Database::open(path)->execute(u"UPDATE Zelvoran SET Yöresi = 'Sivas'"_s);
    };
    QTest::newRow("locked by another program") << Action([update](TestErrors *, const QString &path, sqlite3 *other) {
        // IMMEDIATE takes the write lock, so others may still read but not write, and the update
        // must fail.
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        update(path);
    }) << int(db::Locked) << u"başka bir program tarafından kilitli"_s;
    QTest::newRow("read and write locked") << Action([](TestErrors *, const QString &path, sqlite3 *other) {
        // EXCLUSIVE shuts out readers too, so even opening a recordset is refused.
        QCOMPARE(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
        db::Database::open(path)->openRecordset(u"SELECT * FROM Zelvoran"_s);
    }) << int(db::Locked) << u"yeniden deneyin"_s;
    QTest::newRow("folder takes no journal") << Action([update](TestErrors *, const QString &path, sqlite3 *) {
        // Lives through the update, whose journal the layer then refuses to open.
        const fault::NoJournal refused(path);
        update(path);
    }) << int(db::NoJournal) << u"Klasöre yazma izni verin"_s;
    QTest::newRow("table dropped by another program") << Action([](TestErrors *, const QString &path, sqlite3 *other) {
        const auto db = db::Database::open(path);
        const QString sql = u"UPDATE Zelvoran SET Yöresi = ? WHERE Başlık = ?"_s;
        // The same statement runs before and after the drop: the first run finds the table and
        // matches no row, the second finds no table.
        db->execute(sql, {u"Sivas"_s, u"yok"_s});
        QCOMPARE(sqlite3_exec(other, "DROP TABLE Zelvoran", nullptr, nullptr, nullptr), SQLITE_OK);
        db->execute(sql, {u"Sivas"_s, u"yok"_s});
    }) << int(db::ObjectNotFound) << u"'Zelvoran' adında bir tablo"_s;
    QTest::newRow("file emptied while open") << Action([](TestErrors *, const QString &path, sqlite3 *) {
        const auto db = db::Database::open(path);
        // An empty file reads as an empty database, so the table is simply not there.
        QVERIFY(fault::truncate(path, 0));
        db->openRecordset(u"SELECT Başlık FROM Zelvoran"_s);
    }) << int(db::ObjectNotFound) << u"bulunamadı"_s;
    QTest::newRow("value too big") << Action([](TestErrors *, const QString &path, sqlite3 *) {
        // A two-billion-byte blob, beyond the largest value the connection accepts.
        db::Database::open(path)->openRecordset(u"SELECT zeroblob(2000000000) AS x"_s);
    }) << int(db::ValueTooBig) << u"daha küçük bir sonuç"_s;
    // A connection whose temporary files may hold 1 MB: a sort of 100 MB, and a temporary
    // index of 30 MB, both past what memory keeps.
    const auto readBounded = [](const QString &path, const QString &sql) {
        const auto names = [](const QStringList &) {};
        const auto row = [](const db::ForwardRow &) { return true; };
        // 1 << 20 is 1048576 bytes of room for temporary files; both callbacks ignore their input.
        db::Database::open(path, 1 << 20)->readForward(sql, names, row);
    };
    QTest::newRow("temporary files past the bound, sorting")
        << Action([readBounded](TestErrors *, const QString &path, sqlite3 *) {
               // 100 rows of 1000000 characters, sorted in reverse, about 100 MB.
               readBounded(path, u"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c LIMIT 100) "
                                 u"SELECT printf('%.*c',1000000,'a') FROM c ORDER BY x DESC"_s);
           })
        << int(db::TempSpaceExceeded) << u"kayıt sıralayan"_s;
    QTest::newRow("temporary files past the bound, distinct")
        << Action([readBounded](TestErrors *, const QString &path, sqlite3 *) {
               // 3000 rows of about 10000 characters each, about 30 MB, kept distinct through a
               // temporary index.
               readBounded(path, u"WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c LIMIT 3000) "
                                 u"SELECT DISTINCT printf('%.*c',10000,'a') || x FROM c"_s);
           })
        << int(db::TempSpaceExceeded) << u"geçici dosyaları için ayrılan yerden"_s;
    QTest::newRow("extension not allowed") << Action([](TestErrors *, const QString &path, sqlite3 *) {
        db::Database::open(path)->openRecordset(u"SELECT load_extension('/tmp/x') AS x"_s);
    }) << int(db::NotAuthorized) << u"izin verilmiyor"_s;
    QTest::newRow("journal beside a read-only archive") << Action([](TestErrors *, const QString &path, sqlite3 *) {
        // The read-only copy sits beside the original, with a journal that still needs rolling
        // back.
        const QString copy = QFileInfo(path).absolutePath() + u"/kopya.qel"_s;
        QVERIFY(fault::leaveJournal(path, copy));
        db::Database::open(copy);
    }) << int(db::JournalToRecover) << u"bulunduğu klasöre yazma izni verip"_s;
}

void TestErrors::failureSpeaksTurkish()
{
    QFETCH(Action, action);
    QFETCH(int, number);
    QFETCH(QString, says);

    int got = 0;
    QString text;
    try {
        // other() opens the second connection for every row, whether the row uses it or not.
        action(this, m_path, other());
    } catch (const db::Error &e) {
        got = e.number();
        text = e.description();
    }
    // got stays 0 when nothing is thrown, so a missing error fails here.
    QCOMPARE(got, number);
    QVERIFY2(text.contains(says), qPrintable(text));
    // The directory's path is cut out so that its letters cannot match an English word.
    const QString own = outsideBrackets(text).remove(m_dir->path());
    for (const QString &word : kEnglish)
        QVERIFY2(!own.contains(word, Qt::CaseInsensitive), qPrintable(text));
}

// One action that reads and writes several times on a locked file is refused within
// about a second in all, not after a wait per statement; once the lock goes, the same
// connection writes again.
void TestErrors::lockIsReportedOncePromptly()
{
    const auto db = db::Database::open(m_path);
    QCOMPARE(sqlite3_exec(other(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < 3; ++i)
        QVERIFY_DB_ERROR(db->execute(u"UPDATE Zelvoran SET Yöresi = 'Sivas'"_s), db::Locked);
    QVERIFY_DB_ERROR(db->openRecordset(u"SELECT * FROM Zelvoran"_s), db::Locked);
    // Four refused statements together must finish within 2000 ms.
    QVERIFY2(clock.elapsed() < 2000, qPrintable(QString::number(clock.elapsed())));

    QCOMPARE(sqlite3_exec(other(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    // The COMMIT above released the lock, and the same connection now changes at least one row.
    QVERIFY(db->execute(u"UPDATE Zelvoran SET Yöresi = 'Sivas'"_s) > 0);
}

// A move to a row the locked file will not give, and a find on it, are refused as a lock:
// the record stays where it was and the criterion is not blamed.
void TestErrors::movesOnALockedFile()
{
    const auto db = db::Database::open(m_path);
    auto rs = db->openRecordset(u"Zelvoran"_s);
    // At least three rows, so position 2 exists.
    QVERIFY(rs->recordCount() >= 3);
    const QString first = rs->text(u"Başlık"_s);
    // Cloned before the lock, so the find below runs on a second recordset.
    auto copy = rs->clone();
    QCOMPARE(sqlite3_exec(other(), "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    QVERIFY_DB_ERROR(rs->setAbsolutePosition(2), db::Locked);
    // The refused move leaves the recordset on its first row.
    QCOMPARE(rs->absolutePosition(), 0);
    QVERIFY_DB_ERROR(copy->findFirst(u"[Başlık] = 'yok'"_s), db::Locked);

    QCOMPARE(sqlite3_exec(other(), "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    QCOMPARE(rs->text(u"Başlık"_s), first);
    rs->setAbsolutePosition(2);
    QCOMPARE(rs->absolutePosition(), 2);
    // Once the lock is gone the same move succeeds and lands on another row.
    QVERIFY(rs->text(u"Başlık"_s) != first);
}

QTEST_GUILESS_MAIN(TestErrors)
#include "tst_errors.moc"
