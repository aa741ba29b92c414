/*
 * Creates, checks and upgrades the song database schema, and creates or repairs the settings
 * database, all through db::Database. Table and column definitions are built as native SQL text.
 * Names are double-quoted and every text column gets the TURKCE collation. The creating, upgrading
 * and repairing functions each work inside one Transaction committed as their last step, and set
 * the file's user version; checkSongDatabase only reads. songFields and groupedFields supply the
 * column lists shared by creation, checking and index building.
 */
#include "schema.h"

#include "database.h"
#include "dberror.h"
#include "recordset.h"
#include "turkish.h"

#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace schema {

namespace {

QString quoteName(const QString &name)
{
    // Each embedded quote is doubled before wrapping, so a name a"b becomes "a""b".
    return u'"' + QString(name).replace(u'"', u"\"\""_s) + u'"';
}

QString textColumns(const QStringList &names)
{
    QStringList columns;
    for (const QString &n : names)
        columns << quoteName(n) + u" TEXT COLLATE TURKCE"_s;
    return columns.join(u", "_s);
}

void addRow(db::Database &db, const QString &table, const QList<QPair<QString, QVariant>> &values)
{
    auto rs = db.openRecordset(table);
    rs->addNew();
    for (const auto &[field, value] : values)
        rs->setField(field, value);
    rs->update();
}

bool hasRows(db::Database &db, const QString &table)
{
    return !db.openRecordset(table)->eof();
}

// A group's titles in title order come from its index alone.
void createGroupIndexes(db::Database &db)
{
    for (const QString &f : groupedFields()) {
        const QString name = quoteName(u"Zelvoran_"_s + f);
        // Dropping first lets the same step build the indexes in a new file and rebuild them in an
        // upgraded one.
        db.executeNative(u"DROP INDEX IF EXISTS "_s + name);
        db.executeNative(u"CREATE INDEX "_s + name + u" ON Zelvoran ("_s + quoteName(f) + u", \"Başlık\")"_s);
    }
}

} // namespace

const QStringList &groupedFields()
{
    static const QStringList fields = {u"Yöresi"_s,   u"Türü"_s, u"Türü2"_s, u"KaynakKişi"_s,
                                       u"Derleyen"_s, u"Söz"_s,  u"Müzik"_s};
    return fields;
}

QStringList songFields()
{
    return {u"Başlık"_s,    u"Sözler"_s, u"Yöresi"_s, u"Türü"_s,          u"Türü2"_s,       u"KaynakKişi"_s,
            u"Derleyen"_s,  u"Söz"_s,    u"Müzik"_s,  u"digerbilgiler"_s, u"Söyleyenler"_s, u"Açıklama"_s,
            u"girişmodu"_s, u"mp3_1"_s,  u"mp3_2"_s,  u"mp3_3"_s,         u"mp3_4"_s};
}

void createSongDatabase(db::Database &db)
{
    db::Database::Transaction tx(db);
    // Başlık is left out here because the create statement declares it on its own with NOT NULL;
    // the rest follow in songFields order.
    const QStringList others = songFields().mid(1);
    db.executeNative(u"CREATE TABLE Zelvoran (\"Başlık\" TEXT NOT NULL COLLATE TURKCE, "_s + textColumns(others)
                     + u')');
    db.executeNative(u"CREATE UNIQUE INDEX \"Zelvoran_Başlık\" ON Zelvoran (\"Başlık\")"_s);
    createGroupIndexes(db);
    db.executeNative(u"CREATE TABLE basharfler (basharf TEXT COLLATE TURKCE)"_s);
    db.executeNative(u"CREATE TABLE sozluk (Deyim TEXT COLLATE TURKCE, \"Acıklama\" TEXT COLLATE TURKCE)"_s);
    db.executeNative(u"CREATE TABLE ayarlar ("_s + textColumns({u"yol"_s, u"uzantı1"_s, u"uzantı2"_s, u"uzantı3"_s})
                     + u')');
    db.executeNative(u"CREATE TABLE muzik (yol TEXT COLLATE TURKCE, dosya TEXT COLLATE TURKCE, Rate INTEGER)"_s);

    // Setting a text first gives the query muzik's columns, which the empty text keeps.
    db.setQuerySql(u"arama"_s, u"select * from muzik"_s);
    db.setQuerySql(u"arama"_s, QString());

    addRow(db, u"ayarlar"_s,
           {{u"yol"_s, QString(u""_s)}, {u"uzantı1"_s, u"mp3"_s}, {u"uzantı2"_s, u"wav"_s}, {u"uzantı3"_s, u"wma"_s}});
    // A new file is stamped with the newest version, so upgradeSongDatabase leaves it as it is.
    db.setUserVersion(kSongSchemaVersion);
    tx.commit();
}

void checkSongDatabase(db::Database &db)
{
    // Tables with the fields each must have; Zelvoran's list is songFields itself, so a field
    // added there is checked here too.
    static const struct {
        QString table;
        QStringList fields;
    } objects[] = {
        {u"Zelvoran"_s, songFields()},
        {u"basharfler"_s, {u"basharf"_s}},
        {u"sozluk"_s, {u"Deyim"_s, u"Acıklama"_s}},
        {u"ayarlar"_s, {u"yol"_s, u"uzantı1"_s, u"uzantı2"_s, u"uzantı3"_s}},
        {u"muzik"_s, {u"yol"_s, u"dosya"_s, u"Rate"_s}},
    };
    for (const auto &o : objects) {
        if (!db.hasTable(o.table))
            throw db::Error::make(db::ObjectNotFound, o.table);
        QStringList present;
        try {
            present = db.fieldNames(o.table);
            // The title tree reads its letters before anything else: a stored query that
            // fails when run, or damaged pages, would leave it empty at every start.
            if (o.table == u"basharfler"_s)
                db.readForward(
                    u"SELECT * FROM basharfler"_s, [](const QStringList &) {},
                    [](const db::ForwardRow &) { return true; });
        } catch (const db::Error &e) {
            // A stored query over a table or field that is gone, or one that fails when
            // run; a locked, damaged or unreadable file keeps its own error.
            if (e.number() != db::EngineFailure && e.number() != db::ObjectNotFound)
                throw;
            throw db::Error::make(db::ObjectNotFound, o.table);
        }
        // Each required field must match some present name under turkish::equalFolded; the first
        // without a match is thrown as ItemNotFound, named table.field.
        for (const QString &f : o.fields) {
            const bool found = std::any_of(present.cbegin(), present.cend(),
                                           [&f](const QString &p) { return turkish::equalFolded(p, f); });
            if (!found)
                throw db::Error::make(db::ItemNotFound, o.table + u'.' + f);
        }
    }
    // Runs only when arama exists, so a file without that stored query passes.
    if (db.hasTable(u"arama"_s))
        db.querySql(u"arama"_s); // ObjectNotFound for a table, which cannot be rewritten
}

void upgradeSongDatabase(db::Database &db)
{
    // Otherwise a file already at kSongSchemaVersion would return early below without ever getting
    // the current order.
    static_assert(kSongSchemaVersion >= db::Database::kCurrentOrderVersion);
    // The order in effect is saved before the try, so the catch can put it back after a failed
    // upgrade.
    const db::Database::Order order = db.turkishOrder();
    try {
        const int version = db.userVersion();
        // A read-only or up-to-date file returns before any transaction opens. Example: a version
        // 1 file gets its group indexes rebuilt because 1 < 2, and is reordered too when 1 is
        // below kCurrentOrderVersion.
        if (db.isReadOnly() || version >= kSongSchemaVersion)
            return;
        db::Database::Transaction tx(db);
        if (version < db::Database::kCurrentOrderVersion) {
            db.setTurkishOrder(db::Database::Order::Current);
            // Indexes built under the former order are rebuilt now that TURKCE compares in the
            // current one.
            db.executeNative(u"REINDEX TURKCE"_s);
        }
        if (version < 2)
            createGroupIndexes(db);
        db.setUserVersion(kSongSchemaVersion);
        tx.commit();
    } catch (const db::Error &) {
        // Rolled back: the file keeps its former indexes, and their order.
        db.setTurkishOrder(order);
    }
}

void createSettingsDatabase(db::Database &db, const QString &songDatabasePath)
{
    db::Database::Transaction tx(db);
    db.executeNative(u"CREATE TABLE ayarlar (vtyol TEXT COLLATE TURKCE)"_s);
    db.executeNative(u"CREATE TABLE onsoz (vu TEXT COLLATE TURKCE, qel TEXT COLLATE TURKCE)"_s);
    // An empty path is stored as Null, which storedPath reads back as the empty text.
    addRow(db, u"ayarlar"_s, {{u"vtyol"_s, songDatabasePath.isEmpty() ? QVariant() : QVariant(songDatabasePath)}});
    addRow(db, u"onsoz"_s, {{u"vu"_s, QString(u""_s)}, {u"qel"_s, QString(u""_s)}});
    db.setUserVersion(kSettingsSchemaVersion);
    tx.commit();
}

std::optional<db::Error> repairSettingsDatabase(const QString &path)
{
    try {
        const QFileInfo info(path);
        // A missing file is created with an empty song path, which createSettingsDatabase stores
        // as Null.
        if (!info.exists()) {
            auto db = db::Database::create(path);
            createSettingsDatabase(*db, QString());
            return std::nullopt;
        }
        auto db = db::Database::open(path);
        if (db->isReadOnly())
            return db::Error::make(db::ReadOnlyDatabase, path);
        db::Database::Transaction tx(*db);
        const struct {
            QString table;
            QStringList fields;
        } tables[] = {{u"ayarlar"_s, {u"vtyol"_s}}, {u"onsoz"_s, {u"vu"_s, u"qel"_s}}};
        for (const auto &t : tables) {
            if (!db->hasTable(t.table)) {
                db->executeNative(u"CREATE TABLE "_s + t.table + u" ("_s + textColumns(t.fields) + u')');
            } else {
                const QStringList present = db->fieldNames(t.table);
                for (const QString &f : t.fields) {
                    bool found = false;
                    for (const QString &p : present)
                        found = found || QString::compare(p, f, Qt::CaseInsensitive) == 0;
                    if (!found)
                        db->executeNative(u"ALTER TABLE "_s + quoteName(db->canonicalName(t.table)) + u" ADD COLUMN "_s
                                          + quoteName(f) + u" TEXT COLLATE TURKCE"_s);
                }
            }
            if (!hasRows(*db, t.table)) {
                QList<QPair<QString, QVariant>> values;
                if (t.table == u"onsoz"_s)
                    values = {{u"vu"_s, QString(u""_s)}, {u"qel"_s, QString(u""_s)}};
                else
                    values = {{u"vtyol"_s, QVariant()}};
                addRow(*db, t.table, values);
            }
        }
        // The version is only raised, never lowered, so a file at a newer version keeps it.
        if (db->userVersion() < kSettingsSchemaVersion)
            db->setUserVersion(kSettingsSchemaVersion);
        tx.commit();
        return std::nullopt;
    } catch (const db::Error &e) {
        return e;
    }
}

} // namespace schema
