/*
 * Tests that build a sample song archive and its settings file from the data directory, then check
 * the result through db::Database. initTestCase builds one archive and one settings file into a
 * temporary directory, and the reading tests compare their rows with the source files. Other tests
 * work in their own temporary directories: broken sources, the stored credits line, settings
 * repair, the generator, and upgrades of older song files. When QEL_ORNEK is defined, further
 * tests run that tool as a separate process and read its printed lines. The helpers pass
 * openRecordset either a table name or a full statement.
 */
#include "database.h"
#include "dberror.h"
#include "newsong.h"
#include "recordset.h"
#include "samplearchive.h"
#include "schema.h"
#include "songdatabase.h"
#include "turkish.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The grouped fields. olderSongDatabaseIsUpgraded expects each one to have an index named
// "Zelvoran_" plus the field name.
const QStringList kGrouped = {u"Yöresi"_s, u"Türü"_s, u"Türü2"_s, u"KaynakKişi"_s, u"Derleyen"_s, u"Söz"_s, u"Müzik"_s};
// The people fields. sampleGroupingsHaveWork requires both a Null and an empty text in these
// fields and in Yöresi.
const QStringList kPeople = {u"KaynakKişi"_s, u"Derleyen"_s, u"Söz"_s, u"Müzik"_s};

QString dataDir()
{
    // QEL_DATA_DIR is supplied by the build. Tests that change sources work on copyData's copy, so
    // this directory is only read.
    return QStringLiteral(QEL_DATA_DIR);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Creates the parent directories first, so a path such as songs/zz.txt can be written under a
    // fresh copy or a directory that was just removed.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // QVERIFY2 returns only from this helper, so the caller carries on after a failed open, with
    // the test already marked failed. Truncate makes shorter content replace longer content
    // completely.
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // A file that cannot be opened reads as an empty array, so a missing file compares equal to
    // empty content.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A copy of data/ that a test may change.
QString copyData(const QTemporaryDir &tmp)
{
    const QString to = tmp.filePath(u"data"_s);
    // Walks every file in every subdirectory of data/ and keeps its relative path under the new
    // root.
    QDirIterator it(dataDir(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString from = it.next();
        // For example, <data>/songs/a.txt becomes <tmp>/data/songs/a.txt.
        const QString target = to + u'/' + QDir(dataDir()).relativeFilePath(from);
        QDir().mkpath(QFileInfo(target).absolutePath());
        // The target tree is new in each temporary directory, so QFile::copy never finds an
        // existing file in the way.
        QFile::copy(from, target);
    }
    return to;
}

// Collects the trimmed lines that are neither blank nor start with #. These are the expected row
// counts for harfler.txt and sozluk.txt: "A\n\n# x\n B\n" gives two lines.
QStringList significantLines(const QString &path)
{
    QStringList out;
    const QStringList lines = QString::fromUtf8(readFile(path)).split(u'\n');
    for (const QString &l : lines) {
        if (!l.trimmed().isEmpty() && !l.trimmed().startsWith(u'#'))
            out << l.trimmed();
    }
    return out;
}

// Reads one field from every record, moving from the first record until eof. The sql argument may
// be a table name or a statement, since the callers pass both.
QVariantList column(db::Database &db, const QString &sql, const QString &field)
{
    QVariantList out;
    auto rs = db.openRecordset(sql);
    for (; !rs->eof(); rs->moveNext())
        out << rs->field(field);
    return out;
}

// Counts the rows of a table or statement through recordCount.
int count(db::Database &db, const QString &source)
{
    auto rs = db.openRecordset(source);
    return rs->recordCount();
}

// Titles under one letter, by the statement of the by-letter tree.
QStringList titlesOfLetter(db::Database &db, const QString &letter)
{
    QStringList out;
    // The letter is joined into a Like pattern with * as the wildcard; letter "Ç" gives Like 'Ç*'.
    // This is the same statement text as the by-letter tree, so the check covers what the tree
    // would show.
    const QVariantList v = column(db,
                                  u"SELECT Zelvoran.Başlık FROM zelvoran WHERE zelvoran.Başlık Like '"_s + letter
                                      + u"*' ORDER BY Zelvoran.Başlık;"_s,
                                  u"Başlık"_s);
    for (const QVariant &t : v)
        out << t.toString();
    return out;
}

// Every letter in basharfler must have at least one title, and the titles found per letter must
// add up to the song count. A title missed by every letter, or matched by two letters, makes the
// sum differ.
void checkTitlesUnderLetters(db::Database &db, int songs)
{
    const QVariantList letters = column(db, u"basharfler"_s, u"basharf"_s);
    int underLetters = 0;
    for (const QVariant &l : letters) {
        const QStringList t = titlesOfLetter(db, l.toString());
        QVERIFY2(!t.isEmpty(), qPrintable(u"no title begins with "_s + l.toString()));
        underLetters += int(t.size());
    }
    // Each title sits under exactly one letter.
    QCOMPARE(underLetters, songs);
}

// Every title must be non-empty, free of apostrophes, not all digits and not ending in 0.
// Collecting turkish::fold of each title into a set and comparing sizes rejects two titles that
// fold to the same key.
void checkTitles(db::Database &db)
{
    QSet<QString> folded;
    const QVariantList titles = column(db, u"Zelvoran"_s, u"Başlık"_s);
    for (const QVariant &v : titles) {
        const QString t = v.toString();
        QVERIFY(!t.isEmpty());
        QVERIFY2(!t.contains(u'\''), qPrintable(t));
        // all_of is true for an empty string, but the empty case has already been rejected above.
        QVERIFY2(!std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit(); }), qPrintable(t));
        QVERIFY2(!t.endsWith(u'0'), qPrintable(t)); // a key ending in 0 is a folder node
        folded.insert(turkish::fold(t));
    }
    // With 25 titles of which two fold alike, the set holds 24 and the comparison fails.
    QCOMPARE(folded.size(), titles.size());
}

// Rows of a grouped field: Null, empty text, and the count of each value.
struct FieldSpread {
    // Rows whose field is Null.
    int nulls = 0;
    // Rows whose field is a non-Null empty text.
    int empties = 0;
    // Number of rows for each non-empty text.
    QHash<QString, int> values;
};

FieldSpread spread(db::Database &db, const QString &field)
{
    FieldSpread s;
    const QVariantList v = column(db, u"Zelvoran"_s, field);
    // isNull is tested before the text, because a Null field also converts to an empty string and
    // would otherwise be counted as an empty text.
    for (const QVariant &x : v) {
        if (x.isNull())
            ++s.nulls;
        else if (x.toString().isEmpty())
            ++s.empties;
        else
            ++s.values[x.toString()];
    }
    return s;
}

QString onlyRowText(db::Database &db, const QString &table, const QString &field)
{
    auto rs = db.openRecordset(table);
    // Reads the first row only. An empty table gives an empty string, the same as an empty text,
    // so callers check count separately where that matters.
    return rs->eof() ? QString() : rs->field(field).toString();
}

#ifdef QEL_ORNEK
// Runs qel-ornek DATA OUT as the build does: what it printed, or nothing when it failed.
std::optional<QString> runBuild(const QString &data, const QString &out)
{
    QProcess tool;
    tool.start(QStringLiteral(QEL_ORNEK), {data, out});
    // Waits up to 60 seconds. A timeout, a crash or a nonzero exit all count as failure, and
    // stderr is passed to qWarning so the test log shows why.
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
        qWarning("%s", tool.readAllStandardError().constData());
        return std::nullopt;
    }
    return QString::fromLocal8Bit(tool.readAllStandardOutput());
}

// The printed lines that name the file.
QStringList linesAbout(const QString &output, const QString &file)
{
    QStringList out;
    for (const QString &l : output.split(u'\n', Qt::SkipEmptyParts)) {
        // The tool prints native paths, so on Windows "/tmp/bin/ornek.qel" is matched as
        // "\tmp\bin\ornek.qel".
        if (l.contains(QDir::toNativeSeparators(file)))
            out << l;
    }
    return out;
}

void setModified(const QString &path, const QDateTime &when)
{
    QFile f(path);
    // setFileTime needs an open file, so the file is opened read-only and left unchanged.
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Puts back the modification time, so only the content differs from what the build wrote.
    QVERIFY(f.setFileTime(when, QFileDevice::FileModificationTime));
}
#endif

} // namespace

// m_tmp keeps the shared archive and settings file for the whole run. Tests that write work on
// copies or on their own temporary directories, so these two files stay as initTestCase built
// them.
class TestSample : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_archive;
    QString m_settings;

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        m_archive = m_tmp.filePath(u"ornek.qel"_s);
        m_settings = m_tmp.filePath(u"nsz.dll"_s);
        QString error;
        // The archive is built first, because buildSettings takes its path and stores it in the
        // settings file.
        QVERIFY2(sample::buildArchive(dataDir(), m_archive, &error), qPrintable(error));
        QVERIFY2(sample::buildSettings(m_settings, m_archive, dataDir(), &error), qPrintable(error));
    }

    void sampleHasWhatTheSourcesHold()
    {
        auto db = db::Database::open(m_archive);
        // Source song files are the *.txt files directly under songs. Their number must lie
        // between 20 and 30 and must equal the number of Zelvoran rows.
        const int songFiles = int(QDir(dataDir() + u"/songs"_s).entryList({u"*.txt"_s}, QDir::Files).size());
        QVERIFY(songFiles >= 20 && songFiles <= 30);
        QCOMPARE(count(*db, u"Zelvoran"_s), songFiles);
        // One basharfler row for each significant line of harfler.txt, and one sozluk row for each
        // significant line of sozluk.txt.
        QCOMPARE(count(*db, u"basharfler"_s), int(significantLines(dataDir() + u"/harfler.txt"_s).size()));
        const int idioms = int(significantLines(dataDir() + u"/sozluk.txt"_s).size());
        QVERIFY(idioms >= 10 && idioms <= 20);
        QCOMPARE(count(*db, u"sozluk"_s), idioms);
        // The sample stores no muzik rows.
        QCOMPARE(count(*db, u"muzik"_s), 0);
        QCOMPARE(db->userVersion(), schema::kSongSchemaVersion);

        auto ayar = db->openRecordset(u"ayarlar"_s);
        QCOMPARE(ayar->recordCount(), 1);
        // yol must be a non-Null empty text; both checks together tell it apart from Null.
        QVERIFY(!ayar->field(u"yol"_s).isNull());
        QCOMPARE(ayar->text(u"yol"_s), QString());
        QCOMPARE(ayar->text(u"uzantı1"_s), u"mp3"_s);
        QCOMPARE(ayar->text(u"uzantı2"_s), u"wav"_s);
        QCOMPARE(ayar->text(u"uzantı3"_s), u"wma"_s);

        // The candidate list reads the stored query before its first rewrite.
        QCOMPARE(db->querySql(u"arama"_s), QString());
        // The stored arama query, run as a statement ordered by rate, yields no rows in a fresh
        // sample.
        QCOMPARE(count(*db, u"select * from arama order by rate"_s), 0);
    }

    // A file of the first schema gets the title in its grouped fields' indexes when it
    // can be written; a read-only one is left as it is and still reads.
    void olderSongDatabaseIsUpgraded()
    {
        const QString older = m_tmp.filePath(u"eski.qel"_s);
        // QFile::copy does not overwrite, so any earlier copy is removed first.
        QFile::remove(older);
        QVERIFY(QFile::copy(m_archive, older));
        // The copy is made writable so the indexes can be rewritten below.
        QFile::setPermissions(older, QFile::ReadOwner | QFile::WriteOwner);
        {
            auto db = db::Database::open(older);
            // Each grouped index is rebuilt on its field alone and the user version is set to 1,
            // giving the layout of the first schema.
            for (const QString &f : kGrouped) {
                db->executeNative(u"DROP INDEX \"Zelvoran_"_s + f + u'"');
                db->executeNative(u"CREATE INDEX \"Zelvoran_"_s + f + u"\" ON Zelvoran (\""_s + f + u"\")"_s);
            }
            db->setUserVersion(1);
        }
        const auto indexed = [](db::Database &db, const QString &field) {
            auto rs = db.openRecordset(u"SELECT name FROM pragma_index_info('Zelvoran_"_s + field
                                       + u"') ORDER BY seqno"_s);
            QStringList columns;
            for (; !rs->eof(); rs->moveNext())
                columns << rs->text(u"name"_s);
            return columns;
        };

        // Read-only: the upgrade must leave version 1 and single-column indexes, and the file must
        // still read all its rows.
        QFile::setPermissions(older, QFile::ReadOwner);
        {
            auto db = db::Database::open(older);
            schema::upgradeSongDatabase(*db);
            QCOMPARE(db->userVersion(), 1);
            QCOMPARE(indexed(*db, u"Derleyen"_s), QStringList{u"Derleyen"_s});
            QCOMPARE(count(*db, u"Zelvoran"_s), count(*db::Database::open(m_archive), u"Zelvoran"_s));
        }
        // Writable again: the same call now raises the version and appends Başlık to every grouped
        // index.
        QFile::setPermissions(older, QFile::ReadOwner | QFile::WriteOwner);
        {
            auto db = db::Database::open(older);
            schema::upgradeSongDatabase(*db);
            QCOMPARE(db->userVersion(), schema::kSongSchemaVersion);
            for (const QString &f : kGrouped)
                QCOMPARE(indexed(*db, f), (QStringList{f, u"Başlık"_s}));
        }
    }

    // A file indexed when â, î and û were letters of their own is rebuilt in the current
    // order where it can be written; read-only, it answers in the order of its indexes.
    void olderOrderIsRebuiltOrKept()
    {
        const QString older = m_tmp.filePath(u"eski-sira.qel"_s);
        QFile::remove(older);
        {
            // The file is created under the former Turkish order and marked as version 2, so its
            // indexes are stored in that order.
            auto db = db::Database::create(older);
            db->setTurkishOrder(db::Database::Order::Former);
            schema::createSongDatabase(*db);
            db->executeNative(u"INSERT INTO Zelvoran (Başlık, Yöresi) VALUES ('Kaz Dağı', 'Sivas'), "
                              "('Kâtibim', 'İstanbul'), ('Katip', 'Sivas'), ('Katibim', 'Sivas'), ('Kuzu', 'Sivas')"_s);
            db->setUserVersion(2);
        }
        const auto titles = [](db::Database &db, const QString &sql) {
            QStringList out;
            for (auto rs = db.openRecordset(sql); !rs->eof(); rs->moveNext())
                out << rs->field(rs->fieldNames().first()).toString();
            return out;
        };
        const auto check = [&](db::Database &db, const QStringList &order) {
            QCOMPARE(titles(db, u"SELECT Başlık FROM Zelvoran ORDER BY Başlık"_s), order);
            // The upper-case KÂTİBİM must find Kâtibim and nothing else, so equality ignores case
            // but not â.
            QCOMPARE(titles(db, u"SELECT Başlık FROM Zelvoran WHERE Başlık = 'KÂTİBİM'"_s), QStringList{u"Kâtibim"_s});
            // Like 'kâ*' must find only Kâtibim, not Katibim or Katip.
            QCOMPARE(titles(db, u"SELECT Başlık FROM Zelvoran WHERE Başlık Like 'kâ*'"_s), QStringList{u"Kâtibim"_s});
            QStringList sivas = order;
            sivas.removeAll(u"Kâtibim"_s);
            // This query goes through the Yöresi index. Its order must match the plain title order
            // with the İstanbul song removed.
            QCOMPARE(titles(db, u"SELECT Başlık FROM Zelvoran WHERE Yöresi = 'Sivas' ORDER BY Yöresi, Başlık"_s),
                     sivas);
            // An "ok" result shows the stored indexes agree with the order the connection is
            // using.
            QCOMPARE(titles(db, u"SELECT * FROM pragma_integrity_check()"_s), QStringList{u"ok"_s});
        };
        // Former order puts Kâtibim after Kaz Dağı. Current order puts it right after Katibim.
        const QStringList former = {u"Katibim"_s, u"Katip"_s, u"Kaz Dağı"_s, u"Kâtibim"_s, u"Kuzu"_s};
        const QStringList current = {u"Katibim"_s, u"Kâtibim"_s, u"Katip"_s, u"Kaz Dağı"_s, u"Kuzu"_s};

        // Read-only: the upgrade leaves version 2, and every query answers in the former order
        // held by the indexes.
        QFile::setPermissions(older, QFile::ReadOwner);
        {
            auto db = db::Database::open(older);
            schema::upgradeSongDatabase(*db);
            QCOMPARE(db->userVersion(), 2);
            check(*db, former);
        }
        // Writable: the upgrade rebuilds in the current order and sets the current version.
        QFile::setPermissions(older, QFile::ReadOwner | QFile::WriteOwner);
        {
            auto db = db::Database::open(older);
            schema::upgradeSongDatabase(*db);
            QCOMPARE(db->userVersion(), schema::kSongSchemaVersion);
            check(*db, current);
        }
        // Opened again without an upgrade call, the file still answers in the current order, so
        // the rebuild was written to the file.
        check(*db::Database::open(older), current);
    }

    void sampleTitlesFillTheLetterTree()
    {
        auto db = db::Database::open(m_archive);
        checkTitles(*db);
        checkTitlesUnderLetters(*db, count(*db, u"Zelvoran"_s));
        QStringList letters;
        for (const QVariant &l : column(*db, u"basharfler"_s, u"basharf"_s))
            letters << l.toString();
        // These letters must appear in basharfler.
        for (const QString &l : {u"Ç"_s, u"İ"_s, u"Ö"_s, u"Ş"_s, u"Ü"_s})
            QVERIFY2(letters.contains(l), qPrintable(l));
        // Strictly increasing under turkish::compare, which also rules out a letter listed twice.
        for (qsizetype i = 1; i < letters.size(); ++i)
            QVERIFY(turkish::compare(letters.at(i - 1), letters.at(i)) < 0);
        // The table's own order is title order, so the first record is the first title.
        const QVariantList titles = column(*db, u"Zelvoran"_s, u"Başlık"_s);
        // Zelvoran read without ORDER BY must already come out in strictly increasing title order.
        for (qsizetype i = 1; i < titles.size(); ++i)
            QVERIFY(turkish::compare(titles.at(i - 1).toString(), titles.at(i).toString()) < 0);
    }

    void sampleGroupingsHaveWork_data()
    {
        QTest::addColumn<QString>("field");
        // One data row per grouped field, named after the field.
        for (const QString &f : kGrouped)
            QTest::newRow(f.toUtf8().constData()) << f;
    }

    void sampleGroupingsHaveWork()
    {
        QFETCH(QString, field);
        auto db = db::Database::open(m_archive);
        const FieldSpread s = spread(*db, field);
        // Each field needs Null or empty text somewhere, which forms the unnamed group the failure
        // message quotes.
        QVERIFY2(s.nulls + s.empties > 0, "no \" Bilinmeyen\" group");
        QVERIFY2(std::any_of(s.values.cbegin(), s.values.cend(), [](int n) { return n >= 2; }),
                 "no group with several songs");
        // Group values follow the same rules as titles: no apostrophe and not all digits.
        for (auto it = s.values.cbegin(); it != s.values.cend(); ++it) {
            QVERIFY2(!it.key().contains(u'\''), qPrintable(it.key()));
            QVERIFY2(!std::all_of(it.key().cbegin(), it.key().cend(), [](QChar c) { return c.isDigit(); }),
                     qPrintable(it.key()));
        }
        // People fields and Yöresi need both kinds of blank, so each kind appears in the sample.
        if (kPeople.contains(field) || field == u"Yöresi"_s)
            QVERIFY2(s.nulls > 0 && s.empties > 0, "needs both a Null and an empty text");
    }

    void sampleIdiomsOccurInLyrics()
    {
        auto db = db::Database::open(m_archive);
        QStringList lyrics;
        for (const QVariant &v : column(*db, u"Zelvoran"_s, u"Sözler"_s))
            lyrics << turkish::upper(v.toString());
        int afterBlank = 0, atLineStartOnly = 0;
        for (const QVariant &v : column(*db, u"select * from sozluk order by deyim"_s, u"Deyim"_s)) {
            const QString d = turkish::upper(v.toString());
            // blank: the idiom follows a space somewhere in the lyrics. lineStart: it follows a
            // newline and is followed by a space. An idiom at the very start of a lyric text
            // matches neither.
            const bool blank = std::any_of(lyrics.cbegin(), lyrics.cend(),
                                           [&d](const QString &l) { return l.contains(u' ' + d); });
            const bool lineStart = std::any_of(lyrics.cbegin(), lyrics.cend(),
                                               [&d](const QString &l) { return l.contains(u'\n' + d + u' '); });
            // A bool adds 0 or 1. atLineStartOnly counts idioms found at a line start but never
            // after a space.
            afterBlank += blank;
            atLineStartOnly += lineStart && !blank;
        }
        // At least five idioms must be found after a space and at least one only at a line start,
        // so the sample covers both cases.
        QVERIFY2(afterBlank >= 5, qPrintable(QString::number(afterBlank)));
        QVERIFY(atLineStartOnly >= 1);
    }

    void settingsPointAtTheArchive()
    {
        auto ayar = db::Database::open(m_settings);
        QCOMPARE(ayar->userVersion(), schema::kSettingsSchemaVersion);
        QCOMPARE(count(*ayar, u"ayarlar"_s), 1);
        // vtyol holds the archive path exactly as it was passed to buildSettings.
        QCOMPARE(onlyRowText(*ayar, u"ayarlar"_s, u"vtyol"_s), m_archive);
        QCOMPARE(count(*ayar, u"onsoz"_s), 1);
        const QString vu = onlyRowText(*ayar, u"onsoz"_s, u"vu"_s);
        const QString qel = onlyRowText(*ayar, u"onsoz"_s, u"qel"_s);
        // "\n\n" marks a paragraph break; "a\n\nb\n\nc" counts 2, so at least three paragraphs are
        // required.
        QVERIFY(vu.count(u"\n\n"_s) >= 2); // a few paragraphs
        QVERIFY(qel.count(u"\n\n"_s) >= 2);
        // vu may not hold a triple newline, that is, no wider break than one blank line.
        QVERIFY(!vu.contains(u"\n\n\n"_s));
        QVERIFY(vu != qel);
    }

    void rebuildReplacesExistingFiles()
    {
        QTemporaryDir tmp;
        const QString archive = tmp.filePath(u"a.qel"_s), settings = tmp.filePath(u"nsz.dll"_s);
        // Both targets start out as non-database text, so the build has to replace files that
        // already exist.
        writeFile(archive, "eski dosya");
        writeFile(settings, "eski dosya");
        QString error;
        // Two rounds: the second build replaces the files the first one wrote.
        for (int round = 0; round < 2; ++round) {
            QVERIFY2(sample::buildArchive(dataDir(), archive, &error), qPrintable(error));
            QVERIFY2(sample::buildSettings(settings, archive, dataDir(), &error), qPrintable(error));
        }
        auto db = db::Database::open(archive);
        auto reference = db::Database::open(m_archive);
        QCOMPARE(count(*db, u"Zelvoran"_s), count(*reference, u"Zelvoran"_s));
        QCOMPARE(count(*db, u"sozluk"_s), count(*reference, u"sozluk"_s));
        QCOMPARE(count(*db::Database::open(settings), u"ayarlar"_s), 1);
        // Only the two targets remain in the directory, so no work or side files are left behind.
        QCOMPARE(QDir(tmp.path()).entryList(QDir::Files).size(), 2); // nothing left beside them
    }

    void brokenSourcesLeaveTheTargetAlone_data()
    {
        QTest::addColumn<QString>("file");
        // Each row either writes content to a file in a copy of data/ or removes that file;
        // expected is a piece of the error text.
        QTest::addColumn<QByteArray>("content"); // null: the file is removed
        QTest::addColumn<QString>("expected");

        QTest::newRow("unknown field") << u"songs/zz.txt"_s << QByteArray("Başlık: Zil Sesi\nYöre: Ankara\n\nsöz\n")
                                       << u"\"Yöre\""_s;
        QTest::newRow("field twice") << u"songs/zz.txt"_s
                                     << QByteArray("Başlık: Zil Sesi\nTürü: Türkü\ntürü: Ninni\n\nsöz\n")
                                     << u"iki kez"_s;
        QTest::newRow("line without colon")
            << u"songs/zz.txt"_s << QByteArray("Başlık: Zil Sesi\nAnkara\n\nsöz\n") << u"\"Ankara\""_s;
        QTest::newRow("no title") << u"songs/zz.txt"_s << QByteArray("Yöresi: Ankara\n\nsöz\n") << u"başlık yok"_s;
        QTest::newRow("empty title") << u"songs/zz.txt"_s << QByteArray("Başlık:\nYöresi: Ankara\n\nsöz\n")
                                     << u"başlık yok"_s;
        QTest::newRow("same title, other case")
            << u"songs/zz.txt"_s << QByteArray("Başlık: SARI GELİN\n\nsöz\n") << u"aynı başlığı"_s;
        QTest::newRow("apostrophe in title")
            << u"songs/zz.txt"_s << QByteArray("Başlık: Sarı Gelin'in Türküsü\n\nsöz\n") << u"apostrof"_s;
        QTest::newRow("digits title") << u"songs/zz.txt"_s << QByteArray("Başlık: 1915\n\nsöz\n") << u"rakamlardan"_s;
        QTest::newRow("title ending in 0")
            << u"songs/zz.txt"_s << QByteArray("Başlık: Zil 1920\n\nsöz\n") << u"0 ile"_s;
        QTest::newRow("digits group value")
            << u"songs/zz.txt"_s << QByteArray("Başlık: Zil Sesi\nTürü2: 1915\n\nsöz\n") << u"\"Türü2\""_s;
        QTest::newRow("apostrophe in group value")
            << u"songs/zz.txt"_s << QByteArray("Başlık: Zil Sesi\nSöz: Ali'nin\n\nsöz\n") << u"\"Söz\""_s;
        // Misket starts with M, so this row fails only if the sample's harfler.txt lacks M.
        QTest::newRow("initial not listed") << u"songs/zz.txt"_s << QByteArray("Başlık: Misket\n\nsöz\n") << u"\"M\""_s;
        // This list has M, but no source title begins with M.
        QTest::newRow("letter without title")
            << u"harfler.txt"_s << QByteArray("A\nB\nÇ\nD\nG\nH\nİ\nK\nM\nÖ\nS\nŞ\nU\nÜ\nY\nZ\n") << u"\"M\""_s;
        // D comes before Ç here.
        QTest::newRow("letters out of order")
            << u"harfler.txt"_s << QByteArray("A\nB\nD\nÇ\nG\nH\nİ\nK\nÖ\nS\nŞ\nU\nÜ\nY\nZ\n") << u"alfabe sırasında"_s;
        QTest::newRow("dotless I for İ") << u"harfler.txt"_s
                                         << QByteArray("A\nB\nÇ\nD\nG\nH\nI\nK\nÖ\nS\nŞ\nU\nÜ\nY\nZ\n") << u"\"I\""_s;
        // The title bytes are not valid UTF-8.
        QTest::newRow("not UTF-8") << u"songs/zz.txt"_s << QByteArray("Başlık: Zil \xfe\xff\n\nsöz\n") << u"UTF-8"_s;
        QTest::newRow("dictionary missing") << u"sozluk.txt"_s << QByteArray() << u"sozluk.txt"_s;
        // songs is a directory; with null content the whole directory is removed.
        QTest::newRow("no songs") << u"songs"_s << QByteArray() << u"songs"_s;
    }

    void brokenSourcesLeaveTheTargetAlone()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, expected);
        QTemporaryDir tmp;
        const QString data = copyData(tmp);
        const QString path = data + u'/' + file;
        // A null QByteArray removes the file; an empty but non-null one would be written as an
        // empty file.
        if (content.isNull()) {
            if (QFileInfo(path).isDir())
                QVERIFY(QDir(path).removeRecursively());
            else
                QVERIFY(QFile::remove(path));
        } else {
            writeFile(path, content);
        }
        const QString target = tmp.filePath(u"a.qel"_s);
        // The target holds known bytes, so any write by the failed build would show.
        writeFile(target, "eski dosya");

        QString error;
        // The build must fail and its error must contain the expected text. The target must keep
        // its old bytes, and no work file named after the target plus ".yapiliyor" may remain.
        QVERIFY(!sample::buildArchive(data, target, &error));
        QVERIFY2(error.contains(expected), qPrintable(error));
        QCOMPARE(readFile(target), QByteArray("eski dosya"));
        QVERIFY(!QFileInfo::exists(target + u".yapiliyor"_s));
    }

    // The people fields of one song and the credits line stored for it.
    void creditsLine_data()
    {
        QTest::addColumn<QString>("people");
        QTest::addColumn<QVariant>("expected");
        // Lyricist and composer are the same person here, so they merge into one SM entry: "K:A
        // D:B   SM:C".
        QTest::newRow("all four, same lyricist and composer")
            << u"KaynakKişi: A\nDerleyen: B\nSöz: C\nMüzik: C\n"_s << QVariant(u"K:A  D:B   SM:C"_s);
        QTest::newRow("no source person") << u"Derleyen: B\nSöz: C\nMüzik: D\n"_s << QVariant(u"  D:B   S:C  M:D"_s);
        QTest::newRow("composer alone") << u"KaynakKişi: A\nMüzik: D\n"_s << QVariant(u"K:A  M:D"_s);
        QTest::newRow("lyricist alone") << u"Söz: C\n"_s << QVariant(u"  S:C"_s);
        QTest::newRow("no lyricist or composer") << u"KaynakKişi: A\nDerleyen: B\n"_s << QVariant(u"K:A  D:B"_s);
        // A null expected QVariant means the stored field must be Null.
        QTest::newRow("nobody") << QString() << QVariant();
        QTest::newRow("only empty texts") << u"KaynakKişi:\nDerleyen:\nSöz:\nMüzik:\n"_s << QVariant();
        // Anonim and anonim are kept as two persons, so the merge into SM compares case.
        QTest::newRow("case differs") << u"Söz: Anonim\nMüzik: anonim\n"_s << QVariant(u"   S:Anonim  M:anonim"_s);
        // A cleared box counts as no value: the other person still gets the line.
        QTest::newRow("empty lyricist") << u"Söz:\nMüzik: D\n"_s << QVariant(u"  M:D"_s);
        QTest::newRow("empty composer") << u"Söz: C\nMüzik:\n"_s << QVariant(u"  S:C"_s);
    }

    void creditsLine()
    {
        QFETCH(QString, people);
        QFETCH(QVariant, expected);
        QTemporaryDir tmp;
        const QString data = copyData(tmp);
        // The sample songs are removed and replaced by a single song, so Zelvoran has exactly one
        // row.
        QDir(data + u"/songs"_s).removeRecursively();
        // The blank line ends the header and starts the lyrics. With an empty people text, the
        // header holds only Başlık.
        writeFile(data + u"/songs/a.txt"_s, (u"Başlık: Ali\n"_s + people + u"\nBir iki\n"_s).toUtf8());
        // harfler.txt lists only A, the initial of Ali, so the letter checks pass.
        writeFile(data + u"/harfler.txt"_s, "A\n");
        QString error;
        QVERIFY2(sample::buildArchive(data, tmp.filePath(u"a.qel"_s), &error), qPrintable(error));
        auto db = db::Database::open(tmp.filePath(u"a.qel"_s));
        const QVariantList v = column(*db, u"Zelvoran"_s, u"girişmodu"_s);
        QCOMPARE(v.size(), 1);
        // Both Null-ness and text are compared, since Null and an empty text give the same
        // toString.
        QCOMPARE(v.first().isNull(), expected.isNull());
        QCOMPARE(v.first().toString(), expected.toString());
    }

    void repairSettings_data()
    {
        QTest::addColumn<QString>("setup");
        // Null means vtyol must be Null after the repair.
        QTest::addColumn<QVariant>("vtyol"); // afterwards
        // Empty means onsoz.vu reads as an empty text after the repair.
        QTest::addColumn<QString>("vu");     // afterwards
        QTest::newRow("missing file") << u"missing"_s << QVariant() << QString();
        QTest::newRow("no ayarlar table") << u"noAyarlar"_s << QVariant() << u"Önsöz"_s;
        QTest::newRow("ayarlar without rows") << u"emptyAyarlar"_s << QVariant() << u"Önsöz"_s;
        QTest::newRow("ayarlar without its field") << u"noVtyol"_s << QVariant() << u"Önsöz"_s;
        QTest::newRow("no onsoz table") << u"noOnsoz"_s << QVariant(u"/a/b.qel"_s) << QString();
        QTest::newRow("healthy") << u"healthy"_s << QVariant(u"/a/b.qel"_s) << u"Önsöz"_s;
    }

    void repairSettings()
    {
        QFETCH(QString, setup);
        QFETCH(QVariant, vtyol);
        QFETCH(QString, vu);
        QTemporaryDir tmp;
        const QString path = tmp.filePath(u"nsz.dll"_s);
        // "missing" leaves no file at all. "noAyarlar" creates only onsoz; the other setups create
        // the ayarlar variant their name gives.
        if (setup != u"missing"_s) {
            auto db = db::Database::create(path);
            if (setup == u"emptyAyarlar"_s)
                db->executeNative(u"CREATE TABLE ayarlar (vtyol TEXT)"_s);
            if (setup == u"noVtyol"_s)
                db->executeNative(u"CREATE TABLE ayarlar (eski TEXT); INSERT INTO ayarlar VALUES ('x')"_s);
            if (setup == u"noOnsoz"_s || setup == u"healthy"_s)
                db->executeNative(u"CREATE TABLE ayarlar (vtyol TEXT); INSERT INTO ayarlar VALUES ('/a/b.qel')"_s);
            // Every setup except noOnsoz gets an onsoz row holding 'Önsöz' and 'İkinci'.
            if (setup != u"noOnsoz"_s)
                db->executeNative(
                    u"CREATE TABLE onsoz (vu TEXT, qel TEXT); INSERT INTO onsoz VALUES ('Önsöz', 'İkinci')"_s);
        }
        // Twice: a second repair finds nothing to add.
        for (int round = 0; round < 2; ++round) {
            // The repair must report no error in both rounds.
            const std::optional<db::Error> failure = schema::repairSettingsDatabase(path);
            QVERIFY2(!failure, failure ? failure->what() : "");
        }

        auto db = db::Database::open(path);
        QCOMPARE(count(*db, u"ayarlar"_s), 1);
        auto rs = db->openRecordset(u"ayarlar"_s);
        QCOMPARE(rs->field(u"vtyol"_s).isNull(), vtyol.isNull());
        QCOMPARE(rs->text(u"vtyol"_s), vtyol.toString());
        QCOMPARE(count(*db, u"onsoz"_s), 1);
        QCOMPARE(onlyRowText(*db, u"onsoz"_s, u"vu"_s), vu);
        // Where onsoz existed beforehand, its qel text must survive the repair.
        if (!vu.isEmpty())
            QCOMPARE(onlyRowText(*db, u"onsoz"_s, u"qel"_s), u"İkinci"_s);
        // After the repair, every setup has one ayarlar row, one onsoz row and the current
        // settings version.
        QCOMPARE(db->userVersion(), schema::kSettingsSchemaVersion);
    }

    void repairRefusesWhatItCannotMend_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("not a database") << QByteArray("bu bir veritabanı değil, yalnızca metin");
        QTest::newRow("empty file") << QByteArray("");
    }

    void repairRefusesWhatItCannotMend()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir tmp;
        const QString path = tmp.filePath(u"nsz.dll"_s);
        writeFile(path, content);
        // For non-database text or an empty file, the repair must return an error with a
        // description.
        const std::optional<db::Error> failure = schema::repairSettingsDatabase(path);
        QVERIFY(failure);
        QVERIFY(!failure->description().isEmpty());
        // The file's bytes must stay as they were.
        QCOMPARE(readFile(path), content);
    }

    void generatedArchive_data()
    {
        QTest::addColumn<int>("songs");
        QTest::addColumn<int>("distinct");
        // Five songs are fewer than the letter count, so only five letters are used.
        QTest::newRow("fewer songs than letters") << 5 << 3;
        QTest::newRow("one per letter") << 29 << 10;
        // 3000 songs with 300 distinct values take the songs >= 1000 branch below.
        QTest::newRow("several hundred values") << 3000 << 300;
    }

    void generatedArchive()
    {
        QFETCH(int, songs);
        QFETCH(int, distinct);
        QTemporaryDir tmp;
        const QString path = tmp.filePath(u"buyuk.qel"_s);
        QString error;
        QVERIFY2(sample::generateArchive(path, songs, distinct, &error), qPrintable(error));
        auto db = db::Database::open(path);
        QCOMPARE(count(*db, u"Zelvoran"_s), songs);
        // The letter count is the song count, up to 29; with 5 songs it is 5.
        QCOMPARE(count(*db, u"basharfler"_s), std::min(songs, 29));
        checkTitles(*db);
        checkTitlesUnderLetters(*db, songs);
        QVERIFY(count(*db, u"sozluk"_s) > 0);
        QCOMPARE(db->userVersion(), schema::kSongSchemaVersion);
        for (const QString &f : kGrouped) {
            const FieldSpread s = spread(*db, f);
            // A field never holds more distinct values than requested.
            QVERIFY(s.values.size() <= distinct);
            if (songs >= 1000) {
                QVERIFY2(s.nulls > 0 && s.empties > 0, qPrintable(f));
                // At least 90% of the requested values must appear: 300 * 9 / 10 = 270.
                QVERIFY2(s.values.size() >= distinct * 9 / 10, qPrintable(f));
                // The grouped tree's statement sees the same groups: values, empty text, Null.
                QCOMPARE(
                    count(*db, u"SELECT Zelvoran.%1 From Zelvoran GROUP BY Zelvoran.%1 ORDER BY Zelvoran.%1;"_s.arg(f)),
                    int(s.values.size()) + 2);
            }
        }
        // Every generated lyric has at least two newlines, so it runs over at least three lines.
        const QVariantList lyrics = column(*db, u"Zelvoran"_s, u"Sözler"_s);
        for (const QVariant &l : lyrics)
            QVERIFY(l.toString().count(u'\n') >= 2);
    }

    void generatorIsRepeatable()
    {
        QTemporaryDir tmp;
        QString error;
        // Two archives with the same arguments are hashed field by field, and their SHA-1 digests
        // must match.
        QByteArray digests[2];
        for (int i = 0; i < 2; ++i) {
            const QString path = tmp.filePath(u"g%1.qel"_s.arg(i));
            QVERIFY2(sample::generateArchive(path, 200, 20, &error), qPrintable(error));
            auto db = db::Database::open(path);
            QCryptographicHash hash(QCryptographicHash::Sha1);
            auto rs = db->openRecordset(u"Zelvoran"_s);
            for (; !rs->eof(); rs->moveNext()) {
                // schema::songFields gives the field order. Null hashes as "<null>", so it differs
                // from an empty text.
                for (const QString &f : schema::songFields())
                    hash.addData((rs->field(f).isNull() ? u"<null>"_s : rs->text(f)).toUtf8());
            }
            digests[i] = hash.result();
        }
        QCOMPARE(digests[0], digests[1]);
        // Zero songs must be refused, and no file may be created.
        QVERIFY(!sample::generateArchive(tmp.filePath(u"bos.qel"_s), 0, 20, &error));
        QVERIFY(!QFileInfo::exists(tmp.filePath(u"bos.qel"_s)));
    }

    void toolWritesArchiveAndSettings()
    {
#ifndef QEL_ORNEK
        QSKIP("qel-ornek is not part of this build");
#else
        QTemporaryDir tmp;
        QProcess tool;
        // The tool runs in the temporary directory, so the relative output "cikti" lands there.
        tool.setWorkingDirectory(tmp.path());
        tool.start(QStringLiteral(QEL_ORNEK), {dataDir(), u"cikti"_s});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        // vtyol must hold the archive's absolute path, even though the tool was given a relative
        // one.
        const QString archive = QFileInfo(tmp.filePath(u"cikti/ornek.qel"_s)).absoluteFilePath();
        auto ayar = db::Database::open(tmp.filePath(u"cikti/nsz.dll"_s));
        QCOMPARE(onlyRowText(*ayar, u"ayarlar"_s, u"vtyol"_s), archive);
        QVERIFY(count(*db::Database::open(archive), u"Zelvoran"_s) >= 20);

        // A data directory that does not exist gives a nonzero exit code and text on stderr.
        tool.start(QStringLiteral(QEL_ORNEK), {tmp.filePath(u"yok"_s), tmp.filePath(u"cikti2"_s)});
        QVERIFY(tool.waitForFinished(60000));
        QVERIFY(tool.exitCode() != 0);
        QVERIFY(!tool.readAllStandardError().isEmpty());

        // --generate with a count writes exactly that many songs.
        tool.start(QStringLiteral(QEL_ORNEK), {u"--generate"_s, u"100"_s, tmp.filePath(u"g.qel"_s)});
        QVERIFY(tool.waitForFinished(60000));
        QCOMPARE(tool.exitCode(), 0);
        QCOMPARE(count(*db::Database::open(tmp.filePath(u"g.qel"_s)), u"Zelvoran"_s), 100);

        // A count that is not a number is refused with a nonzero exit code and a message on
        // stderr.
        tool.start(QStringLiteral(QEL_ORNEK), {u"--generate"_s, u"çok"_s, tmp.filePath(u"h.qel"_s)});
        QVERIFY(tool.waitForFinished(60000));
        QVERIFY(tool.exitCode() != 0);
        QVERIFY(!tool.readAllStandardError().isEmpty());
#endif
    }

    // A build makes the sample where it is missing and renews it only while it is as the
    // build wrote it: what the program wrote into either file stays, and the build says so.
    void buildKeepsWhatTheProgramWrote()
    {
#ifndef QEL_ORNEK
        QSKIP("qel-ornek is not part of this build");
#else
        QTemporaryDir tmp;
        const QString data = copyData(tmp);
        const QString bin = tmp.filePath(u"bin"_s);
        const QString archive = bin + u"/ornek.qel"_s, settings = bin + u"/nsz.dll"_s;
        // The first build makes both files and prints exactly one line about each.
        std::optional<QString> out = runBuild(data, bin);
        QVERIFY(out);
        QCOMPARE(linesAbout(*out, archive).size(), 1);
        QCOMPARE(linesAbout(*out, settings).size(), 1);
        const int songs = count(*db::Database::open(archive), u"Zelvoran"_s);
        QCOMPARE(onlyRowText(*db::Database::open(settings), u"ayarlar"_s, u"vtyol"_s),
                 QDir::toNativeSeparators(QFileInfo(archive).absoluteFilePath()));
        // bin must hold exactly four entries, hidden ones included.
        QVERIFY(QDir(bin).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size() == 4);

        // Untouched, both take what changed under data/; with nothing new, nothing is written.
        writeFile(data + u"/songs/zz.txt"_s, "Başlık: Zil Sesi\n\nbir iki\n");
        writeFile(data + u"/onsoz_vu.txt"_s, "Yeni önsöz.\n");
        // Both files are renewed, their lines contain "yenilendi", and they now hold the new song
        // and the new vu text.
        out = runBuild(data, bin);
        QVERIFY(out);
        QVERIFY2(linesAbout(*out, archive).join(u'\n').contains(u"yenilendi"_s), qPrintable(*out));
        QVERIFY2(linesAbout(*out, settings).join(u'\n').contains(u"yenilendi"_s), qPrintable(*out));
        QCOMPARE(count(*db::Database::open(archive), u"Zelvoran"_s), songs + 1);
        QCOMPARE(onlyRowText(*db::Database::open(settings), u"onsoz"_s, u"vu"_s), u"Yeni önsöz."_s);
        const QByteArray built = readFile(archive);
        // With no source changes, a third build prints nothing and leaves the archive's bytes
        // unchanged.
        out = runBuild(data, bin);
        QVERIFY(out);
        QCOMPARE(*out, QString());
        QCOMPARE(readFile(archive), built);

        // The program adds a song and another archive is chosen; the files' times are put back.
        const QDateTime archiveTime = QFileInfo(archive).lastModified();
        const QDateTime settingsTime = QFileInfo(settings).lastModified();
        {
            auto vt = db::Database::open(archive);
            // newsong::add writes a song into the built archive, and storePath points the settings
            // at another archive.
            const std::optional<db::Error> refused = newsong::add(*vt, u"Kullanıcının Türküsü"_s,
                                                                  {{u"Yöresi"_s, u"Sivas"_s}});
            QVERIFY2(!refused, refused ? refused->what() : "");
            songdb::storePath(*db::Database::open(settings), u"/arşivler/benim.qel"_s);
        }
        // The times are put back, so the files differ from what the build wrote by content alone.
        setModified(archive, archiveTime);
        setModified(settings, settingsTime);
        writeFile(data + u"/songs/zz2.txt"_s, "Başlık: Zurna\n\nüç dört\n");
        writeFile(data + u"/onsoz_qel.txt"_s, "Bir başka önsöz.\n");
        // Run twice: a build that refused once must refuse again, with one line per file
        // containing "üzerine yazılmadı".
        for (int round = 0; round < 2; ++round) {
            out = runBuild(data, bin);
            QVERIFY(out);
            for (const QString &file : {archive, settings}) {
                const QStringList said = linesAbout(*out, file);
                QCOMPARE(said.size(), 1);
                QVERIFY2(said.first().contains(u"üzerine yazılmadı"_s), qPrintable(said.first()));
            }
            auto vt = db::Database::open(archive);
            // Only zz.txt and the added song are present. Zurna from the newer source is missing,
            // so the build wrote nothing.
            QCOMPARE(count(*vt, u"Zelvoran"_s), songs + 2);
            QCOMPARE(count(*vt, u"SELECT * FROM Zelvoran WHERE Başlık = 'Zurna'"_s), 0);
            auto ayar = db::Database::open(settings);
            // The stored path and the onsoz text both keep what the program wrote.
            QCOMPARE(onlyRowText(*ayar, u"ayarlar"_s, u"vtyol"_s), u"/arşivler/benim.qel"_s);
            QVERIFY(onlyRowText(*ayar, u"onsoz"_s, u"qel"_s) != u"Bir başka önsöz."_s);
        }

        // Deleted, the sample is made again from today's sources.
        QVERIFY(QFile::remove(archive));
        // The rebuilt archive is reported with "yapıldı" and holds zz and Zurna from the sources.
        // The song added by newsong::add is gone, which again gives songs + 2.
        out = runBuild(data, bin);
        QVERIFY(out);
        QVERIFY2(linesAbout(*out, archive).join(u'\n').contains(u"yapıldı"_s), qPrintable(*out));
        QCOMPARE(count(*db::Database::open(archive), u"Zelvoran"_s), songs + 2);
        QCOMPARE(count(*db::Database::open(archive), u"SELECT * FROM Zelvoran WHERE Başlık = 'Zurna'"_s), 1);
#endif
    }

    // A file the program holds open is renewed in place: what the program writes into it
    // afterwards lands in the file; while it reads, the build waits a moment and leaves it.
    void buildRenewsAFileHeldOpen()
    {
#ifndef QEL_ORNEK
        QSKIP("qel-ornek is not part of this build");
#else
        QTemporaryDir tmp;
        const QString data = copyData(tmp);
        const QString bin = tmp.filePath(u"bin"_s);
        const QString archive = bin + u"/ornek.qel"_s, settings = bin + u"/nsz.dll"_s;
        QVERIFY(runBuild(data, bin));

        // The settings stay open through this handle while the build renews them.
        auto ayarvt = db::Database::open(settings);
        QVERIFY(!songdb::storedPath(*ayarvt).isEmpty());
        writeFile(data + u"/onsoz_vu.txt"_s, "Yeni önsöz.\n");
        std::optional<QString> out = runBuild(data, bin);
        QVERIFY(out);
        QVERIFY2(linesAbout(*out, settings).join(u'\n').contains(u"yenilendi"_s), qPrintable(*out));
        // A write through the handle opened before the renewal must succeed.
        try {
            songdb::storePath(*ayarvt, u"/arşivler/benim.qel"_s);
        } catch (const db::Error &e) {
            QFAIL(e.what());
        }
        // Closing the old handle before reopening shows that both the program's vtyol and the
        // build's vu reached the file.
        ayarvt.reset();
        auto ayar = db::Database::open(settings);
        QCOMPARE(onlyRowText(*ayar, u"ayarlar"_s, u"vtyol"_s), u"/arşivler/benim.qel"_s);
        QCOMPARE(onlyRowText(*ayar, u"onsoz"_s, u"vu"_s), u"Yeni önsöz."_s);

        writeFile(data + u"/songs/zz.txt"_s, "Başlık: Zil Sesi\n\nbir iki\n");
        const QByteArray before = readFile(archive);
        {
            auto vt = db::Database::open(archive);
            // While a read transaction is open, the build must report "kullanılıyor" and leave the
            // archive as it was.
            db::Database::ReadTransaction reading(*vt);
            QVERIFY(count(*vt, u"Zelvoran"_s) > 0);
            out = runBuild(data, bin);
            QVERIFY(out);
            QVERIFY2(linesAbout(*out, archive).join(u'\n').contains(u"kullanılıyor"_s), qPrintable(*out));
        }
        QCOMPARE(readFile(archive), before);
        // Once the reader has closed, the next build renews the archive.
        out = runBuild(data, bin);
        QVERIFY(out);
        QVERIFY2(linesAbout(*out, archive).join(u'\n').contains(u"yenilendi"_s), qPrintable(*out));
#endif
    }

    // A journal or log beside the file is a write under way or cut short: the file, and a
    // file made before records were kept, stay as they are.
    void buildLeavesWhatItCannotVouchFor_data()
    {
        // Name of the side file; empty means none.
        QTest::addColumn<QString>("side");      // beside ornek.qel
        QTest::addColumn<QByteArray>("sample"); // ornek.qel before the first build; null: none
        // Text the build's line about ornek.qel must contain.
        QTest::addColumn<QString>("said");
        QTest::newRow("journal") << u"ornek.qel-journal"_s << QByteArray() << u"ornek.qel-journal"_s;
        QTest::newRow("write-ahead log") << u"ornek.qel-wal"_s << QByteArray() << u"ornek.qel-wal"_s;
        QTest::newRow("made before records") << QString() << QByteArray("eski dosya") << u"kayıtlı değil"_s;
    }

    void buildLeavesWhatItCannotVouchFor()
    {
#ifndef QEL_ORNEK
        QSKIP("qel-ornek is not part of this build");
#else
        QFETCH(QString, side);
        QFETCH(QByteArray, sample);
        QFETCH(QString, said);
        QTemporaryDir tmp;
        const QString data = copyData(tmp);
        const QString bin = tmp.filePath(u"bin"_s);
        const QString archive = bin + u"/ornek.qel"_s;
        // A file written before the first build is one the build did not make.
        if (!sample.isNull())
            writeFile(archive, sample);
        // The first build must still succeed.
        QVERIFY(runBuild(data, bin));
        // The side file is created only after the first build, so that build ran without it.
        if (!side.isEmpty())
            writeFile(bin + u'/' + side, QByteArray(512, '\x01'));
        const QByteArray before = readFile(archive);

        // A new song makes the next build want to renew the archive.
        writeFile(data + u"/songs/zz.txt"_s, "Başlık: Zil Sesi\n\nbir iki\n");
        const std::optional<QString> out = runBuild(data, bin);
        QVERIFY(out);
        const QStringList lines = linesAbout(*out, archive);
        QCOMPARE(lines.size(), 1);
        // The single line about the archive names the reason and contains "üzerine yazılmadı".
        QVERIFY2(lines.first().contains(said) && lines.first().contains(u"üzerine yazılmadı"_s),
                 qPrintable(lines.first()));
        // The archive keeps the bytes it had before this build.
        QCOMPARE(readFile(archive), before);
        // nsz.dll is made all the same, pointing at the sample.
        QCOMPARE(onlyRowText(*db::Database::open(bin + u"/nsz.dll"_s), u"ayarlar"_s, u"vtyol"_s),
                 QDir::toNativeSeparators(QFileInfo(archive).absoluteFilePath()));
#endif
    }
};

// Runs the tests without a GUI application object. The .moc include is needed because the Q_OBJECT
// class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestSample)
#include "test_sample.moc"
