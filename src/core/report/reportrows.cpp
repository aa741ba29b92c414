/*
 * Keeps a report's rows either in a vector or in an unlinked temporary file as length-prefixed
 * records. Appended rows collect in the `ahead` buffer, which is written out once it reaches
 * kWriteAhead bytes or before any read. The file offset of every kEvery-th row is recorded, so
 * at() seeks to the nearest recorded row and skips forward by record lengths. Reading rows in
 * order reuses the offset just past the last record read. Credits set after a row was written are
 * kept in a hash and replace the stored text when the row is read.
 */
#include "reportrows.h"

#include <QDir>
#include <QHash>
#include <QTemporaryFile>
#include <cstring>

using namespace Qt::StringLiterals;

namespace report {

namespace {

// A row in the file: the length of what follows, then its four texts, each its length in
// UTF-16 units (-1 for a Null) and its units.
constexpr size_t kEvery = 64; // rows between two kept places
// Once the buffer holds this many bytes, append() writes it to the file.
constexpr qsizetype kWriteAhead = 1 << 20;

void put(QByteArray &out, qint32 n)
{
    // Bytes are copied in the machine's own order; only this process reads them back.
    out.append(reinterpret_cast<const char *>(&n), sizeof n);
}

void put(QByteArray &out, const QString &text)
{
    put(out, text.isNull() ? qint32(-1) : qint32(text.size()));
    out.append(reinterpret_cast<const char *>(text.constData()), text.size() * qsizetype(sizeof(QChar)));
}

bool take(const char *&at, const char *end, QString *text)
{
    qint32 n = 0;
    if (end - at < qsizetype(sizeof n))
        return false;
    std::memcpy(&n, at, sizeof n);
    at += sizeof n;
    if (n < 0) {
        *text = QString();
        return true;
    }
    // The division keeps a large length from overflowing; a record shorter than n units fails.
    if ((end - at) / qsizetype(sizeof(QChar)) < n)
        return false;
    *text = QString(reinterpret_cast<const QChar *>(at), n);
    at += n * qsizetype(sizeof(QChar));
    return true;
}

} // namespace

struct Rows::Store {
    std::vector<ReportRow> memory; // rows given in memory
    std::unique_ptr<QFile> file;   // or the file's rows
    size_t count = 0;
    qint64 written = 0;         // bytes in the file, those still in `ahead` included
    QByteArray ahead;           // written but not yet in the file
    std::vector<qint64> places; // of rows 0, kEvery, 2 * kEvery, ...
    QHash<size_t, QString> infos;
    // The row after the one read last, for reading in order.
    size_t nextRow = size_t(-1);
    qint64 nextPlace = 0;

    bool flush()
    {
        if (ahead.isEmpty())
            return true;
        // The buffer belongs just before `written`: with 5000 written and 1200 bytes ahead, it
        // goes at offset 3800.
        if (!file->seek(written - ahead.size()) || file->write(ahead) != ahead.size())
            return false;
        ahead.clear();
        return true;
    }

    bool readAt(qint64 place, QByteArray *record) const
    {
        quint32 n = 0;
        if (!file->seek(place) || file->read(reinterpret_cast<char *>(&n), sizeof n) != qint64(sizeof n))
            return false;
        *record = file->read(n);
        // A short read, such as a truncated file, fails.
        return record->size() == qsizetype(n);
    }

    qint64 lengthAt(qint64 place) const
    {
        quint32 n = 0;
        if (!file->seek(place) || file->read(reinterpret_cast<char *>(&n), sizeof n) != qint64(sizeof n))
            return -1;
        return qint64(sizeof n) + n;
    }
};

Rows::Rows()
    : d(std::make_shared<Store>())
{
}

Rows::Rows(std::vector<ReportRow> rows)
    : d(std::make_shared<Store>())
{
    d->count = rows.size();
    d->memory = std::move(rows);
}

std::optional<Rows> Rows::spooled(QString *error)
{
    auto file = std::make_unique<QTemporaryFile>(QDir(QDir::tempPath()).filePath(u"qel-rapor-XXXXXX"_s));
    if (!file->open()) {
        if (error)
            *error = u"Raporun geçici dosyası açılamadı (%1): %2"_s.arg(QDir::toNativeSeparators(QDir::tempPath()),
                                                                        file->errorString());
        return std::nullopt;
    }
    // The name goes at once: the open file stays for this process alone and vanishes with
    // it, however it ends.
    QFile::remove(file->fileName());
    Rows rows;
    rows.d->file = std::move(file);
    return rows;
}

size_t Rows::size() const
{
    return d->count;
}

qint64 Rows::bytes() const
{
    return d->written;
}

bool Rows::append(const ReportRow &row)
{
    Store &s = *d;
    if (!s.file) {
        s.memory.push_back(row);
        ++s.count;
        return true;
    }
    const qsizetype start = s.ahead.size();
    // Placeholder length, patched once the four texts are in and the record's size is known.
    put(s.ahead, qint32(0));
    for (const QString *text : {&row.baslik, &row.yoresi, &row.info, &row.sozler})
        put(s.ahead, *text);
    const auto length = qint32(s.ahead.size() - start - qsizetype(sizeof(qint32)));
    std::memcpy(s.ahead.data() + start, &length, sizeof length);
    // Rows 0, 64, 128… record their start offset before `written` moves past them.
    if (s.count % kEvery == 0)
        s.places.push_back(s.written);
    s.written += s.ahead.size() - start;
    ++s.count;
    // Below the limit this succeeds without touching the file; a failed flush keeps the bytes in
    // `ahead`.
    return s.ahead.size() < kWriteAhead || s.flush();
}

void Rows::setInfo(size_t i, const QString &info)
{
    if (!d->file) {
        d->memory[i].info = info;
        return;
    }
    // Written records are never rewritten, so the replacement is applied by at() on each read.
    d->infos.insert(i, info);
}

ReportRow Rows::at(size_t i) const
{
    Store &s = *d;
    if (!s.file)
        return s.memory[i];
    // The row asked for may still be in `ahead`.
    if (!s.flush())
        return {};
    qint64 place = 0;
    if (i == s.nextRow) {
        place = s.nextPlace;
    } else {
        place = s.places[i / kEvery];
        // Row 130, for example, starts at the place of row 128 and skips two records by their
        // lengths.
        for (size_t k = i / kEvery * kEvery; k < i; ++k) {
            const qint64 length = s.lengthAt(place);
            if (length < 0)
                return {};
            place += length;
        }
    }
    QByteArray record;
    if (!s.readAt(place, &record))
        return {};
    s.nextRow = i + 1;
    // The next record starts after this one's 4-byte length and its bytes.
    s.nextPlace = place + qint64(sizeof(quint32)) + record.size();
    ReportRow row;
    const char *at = record.constData();
    const char *end = at + record.size();
    for (QString *text : {&row.baslik, &row.yoresi, &row.info, &row.sozler}) {
        if (!take(at, end, text))
            return {};
    }
    if (const auto it = s.infos.constFind(i); it != s.infos.cend())
        row.info = *it;
    return row;
}

} // namespace report
