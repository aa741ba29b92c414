/*
 * Decides, per output file, whether a freshly built sample may take the place of the file at the
 * target, using a record beside the target that holds two SHA-256 digests: of the target as last
 * written and of the build it came from. installFile gives up while a journal or WAL file is
 * beside the target, renames the new file in when the target is missing, and otherwise rewrites
 * the target through the SQLite backup API only when it still matches the record and the build
 * differs. installSample builds both files in a temporary folder and installs them in turn.
 */
#include "sampleinstall.h"

#include "database.h"
#include "dberror.h"
#include "samplearchive.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <optional>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

namespace sample {

namespace {

using Outcome = Installed::Outcome;

const QString kNewerHint = u" Yeni örneği isterseniz dosyayı silip yeniden derleyin."_s;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// Hex SHA-256 of the file's bytes; empty when it cannot be read.
QByteArray digest(const QString &path)
{
    QFile file(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // An empty result stands for an unreadable file, which callers test.
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    return hash.result().toHex();
}

// The file as written and the build it came from.
struct Record {
    QByteArray file;
    QByteArray made;
};

QString recordPath(const QString &target)
{
    return target + u".sha256"_s;
}

std::optional<Record> readRecord(const QString &target)
{
    QFile file(recordPath(target));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    Record r;
    // Each line must be two space-separated words; other lines and unknown names are skipped, and
    // a later line with the same name wins.
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> parts = line.simplified().split(' ');
        if (parts.size() != 2)
            continue;
        if (parts.at(0) == "dosya")
            r.file = parts.at(1);
        else if (parts.at(0) == "derleme")
            r.made = parts.at(1);
    }
    // A record missing either digest counts as no record at all.
    if (r.file.isEmpty() || r.made.isEmpty())
        return std::nullopt;
    return r;
}

bool writeRecord(const QString &target, const Record &r)
{
    QSaveFile file(recordPath(target));
    // QSaveFile writes to a temporary file and replaces the record only on commit, so a failed
    // write leaves the old record in place.
    return file.open(QIODevice::WriteOnly) && file.write("dosya " + r.file + "\nderleme " + r.made + '\n') > 0
           && file.commit();
}

// The journal or write-ahead log of a write under way, or of one cut short, which the
// engine would play into whatever file stands at the target.
QStringList sideFiles(const QString &target)
{
    QStringList found;
    // Both suffixes are checked and the names found are returned for the message.
    for (const QString &suffix : {u"-journal"_s, u"-wal"_s}) {
        if (QFileInfo::exists(target + suffix))
            found << QFileInfo(target + suffix).fileName();
    }
    return found;
}

Installed kept(const QString &why)
{
    return {Outcome::Kept, why};
}

Installed failed(const QString &target, const QString &why)
{
    return {Outcome::Failed, u"%1 yazılamadı: %2"_s.arg(shown(target), why)};
}

// Copies fresh into target through the engine, in one transaction of target's.
Installed rewriteInPlace(const QString &fresh, const QString &target)
{
    try {
        const auto from = db::Database::open(fresh);
        const auto to = db::Database::open(target);
        if (to->isReadOnly())
            return kept(u"%1 yazılamıyor; yeni örnek üzerine yazılmadı."_s.arg(shown(target)));
        // Copies the fresh file's main database onto the target's through the backup API, which
        // writes into the existing file rather than replacing it.
        sqlite3_backup *copy = sqlite3_backup_init(to->handle(), "main", from->handle(), "main");
        if (!copy)
            return failed(target, QString::fromUtf8(sqlite3_errmsg(to->handle())));
        // -1 copies every page in a single step.
        const int rc = sqlite3_backup_step(copy, -1);
        // The backup is finished whatever the step returned, before the result is judged.
        sqlite3_backup_finish(copy);
        // A busy or locked target is reported as kept, not failed, so installSample goes on.
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            return kept(
                u"%1 başka bir program tarafından kullanılıyor; yeni örnek üzerine yazılmadı. Program onu bırakınca "
                "yeniden derleyin."_s.arg(shown(target)));
        if (rc != SQLITE_DONE)
            return failed(target, QString::fromUtf8(sqlite3_errstr(rc)));
    } catch (const db::Error &e) {
        return failed(target, e.description());
    }
    return {Outcome::Replaced, u"%1 yeni örnekle yenilendi."_s.arg(shown(target))};
}

} // namespace

Installed installFile(const QString &fresh, const QString &target)
{
    // The new file is hashed first, so an unreadable build fails before the target is looked at.
    const QByteArray made = digest(fresh);
    if (made.isEmpty())
        return failed(target, u"%1 okunamadı."_s.arg(shown(fresh)));
    // Any journal or log beside the target could be replayed by the engine, so nothing is written.
    if (const QStringList side = sideFiles(target); !side.isEmpty())
        return kept(
            u"%1 üzerine yazılmadı: yanında %2 var; bir program ona yazıyor ya da son yazması yarıda kalmış."_s.arg(
                shown(target), side.join(u", "_s)));

    if (!QFileInfo::exists(target)) {
        // A missing target takes the built file by rename, and the record gets the same digest for
        // file and build.
        if (!QFile::rename(fresh, target))
            return failed(target, u"%1 yerine konamadı."_s.arg(shown(fresh)));
        if (!writeRecord(target, {made, made}))
            return failed(recordPath(target), u"kayıt yazılamadı."_s);
        return {Outcome::Made, u"%1 yapıldı."_s.arg(shown(target))};
    }

    const QByteArray now = digest(target);
    const std::optional<Record> record = readRecord(target);
    if (!record) {
        // A file made before records were kept is taken as made only when it is what
        // this build makes.
        if (now == made && writeRecord(target, {made, made}))
            return {Outcome::Unchanged, {}};
        return kept(
            u"%1 derlemenin yazdığı bir dosya olarak kayıtlı değil; yeni örnek üzerine yazılmadı."_s.arg(shown(target))
            + kNewerHint);
    }
    // The recorded build is this one: nothing newer to put there, whatever the target holds now.
    if (record->made == made)
        return {Outcome::Unchanged, {}};
    // The target differs from what was last written, so its changes are kept.
    if (now != record->file)
        return kept(
            u"%1 derlemenin yazdığı hâlinden farklı (programda değiştirilmiş); yeni örnek üzerine yazılmadı."_s.arg(
                shown(target))
            + kNewerHint);

    Installed r = rewriteInPlace(fresh, target);
    // The target is hashed again after the rewrite, so the record holds its bytes as now written
    // together with this build's digest.
    if (r.outcome == Outcome::Replaced && !writeRecord(target, {digest(target), made}))
        return failed(recordPath(target), u"kayıt yazılamadı."_s);
    return r;
}

bool installSample(const QString &dataDir, const QString &outDir, QStringList *messages, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    const QDir out(outDir);
    if (!out.mkpath(u"."_s))
        return fail(u"%1 klasörü oluşturulamadı."_s.arg(shown(out.path())));
    // The work folder lies inside outDir, and QTemporaryDir removes it with whatever is left in it
    // when the function returns.
    const QTemporaryDir work(out.filePath(u".ornek-XXXXXX"_s));
    if (!work.isValid())
        return fail(u"%1 içinde geçici klasör açılamadı."_s.arg(shown(out.absolutePath())));

    const QString archive = QFileInfo(out.filePath(u"ornek.qel"_s)).absoluteFilePath();
    const QString settings = QFileInfo(out.filePath(u"nsz.dll"_s)).absoluteFilePath();
    const QString freshArchive = work.filePath(u"ornek.qel"_s);
    const QString freshSettings = work.filePath(u"nsz.dll"_s);
    QString why;
    // The settings file is given the archive's absolute path in native form.
    if (!buildArchive(dataDir, freshArchive, &why) || !buildSettings(freshSettings, shown(archive), dataDir, &why))
        return fail(why);

    // Archive first, then settings; a failure stops before the second file, while a kept file only
    // adds its message.
    for (const auto &[fresh, target] : {std::pair{freshArchive, archive}, std::pair{freshSettings, settings}}) {
        const Installed r = installFile(fresh, target);
        if (r.outcome == Outcome::Failed)
            return fail(r.message);
        if (messages && !r.message.isEmpty())
            *messages << r.message;
    }
    return true;
}

} // namespace sample
