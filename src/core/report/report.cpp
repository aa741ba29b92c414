#include "report.h"

#include "appwindows.h"
#include "credits.h"
#include "database.h"
#include "reportpreview.h"
#include "reportstatement.h"
#include "turkish.h"

#include <QHash>
#include <QLocale>
#include <QMultiHash>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace report {

namespace {

// The field's place among the statement's columns, as the recordset finds it: the spelling
// first, then without regard to case; -1 when it is not there.
int fieldIndex(const QStringList &fields, const QString &name)
{
    const int exact = int(fields.indexOf(name));
    if (exact >= 0)
        return exact;
    for (int i = 0; i < fields.size(); ++i) {
        if (turkish::equal(fields.at(i), name))
            return i;
    }
    return -1;
}

QString tooBig()
{
    return u"Rapor çok büyük: en çok %1 GB metin içerebilir. Ölçütleri daraltıp yeniden deneyin."_s.arg(kMaxFileBytes
                                                                                                        >> 30);
}

QString valueTooBig()
{
    return u"Rapor çok büyük: sorgunun bir değeri ya da bir satırı en çok %1 MB olabilir. Ölçütleri daraltıp "
           u"yeniden deneyin."_s.arg(kMaxValueBytes >> 20);
}

QString patternTooLong()
{
    return u"Sorgudaki bir Like ya da GLOB deseni rapor için çok uzun: en çok %1 bayt olabilir. Deseni kısaltıp "
           u"yeniden deneyin."_s.arg(QLocale(QLocale::Turkish).toString(kMaxPatternBytes));
}

QString tooMuchMemory()
{
    return u"Sorgu, rapor için ayrılan belleğin (%1 MB) fazlasını istiyor. Sorguyu sadeleştirip yeniden deneyin."_s.arg(
        kEngineMemory >> 20);
}

QString tooMuchTempSpace()
{
    return u"Sorgu, rapor için ayrılan geçici disk alanının (%1 GB) fazlasını istiyor. Ölçütleri daraltıp sıralanan "
           u"ya da birleştirilen kayıtları azaltarak yeniden deneyin."_s.arg(kEngineTempBytes >> 30);
}

// The report's connection only reads: what fills the disk is its temporary files.
QString diskFull()
{
    return u"Rapor için geçici dosyalara yazılamadı: diskte yer kalmadı. Diskte yer açıp ya da ölçütleri daraltıp "
           u"yeniden deneyin."_s;
}

// A value as the report keeps it: a Null stays apart from the empty text.
QString textOf(const QVariant &v)
{
    if (v.isNull())
        return {};
    QString t = v.toString();
    return t.isNull() ? u""_s : t;
}

// What a row shows of its song, as a key; rows with the same key are compared in full.
size_t shownKey(const QString &baslik, const QString &yoresi, const QString &sozler, const QString &girismodu)
{
    return qHashMulti(0, baslik.isNull(), baslik, yoresi.isNull(), yoresi, sozler.isNull(), sozler, girismodu.isNull(),
                      girismodu);
}

bool same(const QString &a, const QString &b)
{
    return a.isNull() == b.isNull() && a == b;
}

// On a file that cannot be written the stored credits lines may be stale. A statement that
// reads the four credit fields has its lines built from them; for one that does not, a row
// takes the line built from the song whose title, region, lyrics and stored line it shows,
// read in one pass over the songs. A row that fits no song, or songs whose lines differ,
// keeps what the statement gave.
void freshenCredits(db::Database &db, Rows &rows, const QMultiHash<size_t, size_t> &byKey)
{
    enum class Fit { None, One, Several };
    QHash<size_t, std::pair<Fit, QString>> fresh;
    const auto song = [&](const db::ForwardRow &v) {
        const QString baslik = textOf(v.value(0)), yoresi = textOf(v.value(1)), sozler = textOf(v.value(2)),
                      girismodu = textOf(v.value(3));
        const size_t key = shownKey(baslik, yoresi, sozler, girismodu);
        QString line;
        for (auto it = byKey.constFind(key); it != byKey.cend() && it.key() == key; ++it) {
            const ReportRow r = rows.at(*it);
            if (!same(r.baslik, baslik) || !same(r.yoresi, yoresi) || !same(r.sozler, sozler)
                || !same(r.info, girismodu))
                continue;
            if (line.isNull())
                line = textOf(credits::line(v.value(4), v.value(5), v.value(6), v.value(7)));
            auto &[fit, text] = fresh[*it];
            if (fit == Fit::None)
                fresh[*it] = {Fit::One, line};
            else if (!same(text, line))
                fit = Fit::Several;
        }
        return true;
    };
    db.readForward(
        u"SELECT Başlık, Yöresi, Sözler, girişmodu, KaynakKişi, Derleyen, Söz, Müzik FROM Zelvoran"_s,
        [](const QStringList &) {}, song);
    for (auto it = fresh.cbegin(); it != fresh.cend(); ++it) {
        if (it->first == Fit::One)
            rows.setInfo(it.key(), it->second);
    }
}

} // namespace

QString failureText(const db::Error &e)
{
    if (e.number() == db::InvalidOperation)
        return u"Bu komut kayıtları değiştirir. "_s + reportstatement::refusal();
    return e.description();
}

void limitTypedStatements(db::Database &db)
{
    db.setLimits({kMaxValueBytes, kMaxPatternBytes});
}

Loaded loadRows(const QString &databasePath, const QString &sql, Progress *progress)
{
    Loaded out;
    bool full = false;
    QString spoolError;
    std::optional<Rows> spool = Rows::spooled(&spoolError);
    if (!spool) {
        out.failure = spoolError;
        return out;
    }
    Rows &rows = *spool;
    const db::ThreadMemoryBudget budget(kEngineMemory);
    try {
        auto db = db::Database::open(databasePath, kEngineTempBytes);
        db->setLikeDialect(db::LikeDialect::Ansi);
        limitTypedStatements(*db);
        if (progress)
            db->setStopFlag(&progress->stop);
        int baslik = -1, yoresi = -1, girismodu = -1, sozler = -1;
        std::array<int, 4> creditFields{-1, -1, -1, -1};
        bool freshCredits = false, lookUpCredits = false;
        QMultiHash<size_t, size_t> byKey;
        const auto names = [&](const QStringList &fields) {
            const QStringList missing = reportquery::missingReportFields(fields);
            if (!missing.isEmpty())
                out.failure = u"Rapor için sorguda şu alanlar olmalı: "_s + missing.join(u", "_s);
            baslik = fieldIndex(fields, u"Başlık"_s);
            yoresi = fieldIndex(fields, u"Yöresi"_s);
            girismodu = fieldIndex(fields, u"girişmodu"_s);
            sozler = fieldIndex(fields, u"Sözler"_s);
            creditFields = {fieldIndex(fields, u"KaynakKişi"_s), fieldIndex(fields, u"Derleyen"_s),
                            fieldIndex(fields, u"Söz"_s), fieldIndex(fields, u"Müzik"_s)};
            // A file that cannot be written keeps its stored credits lines, which may be stale:
            // the lines are then built from the row's own fields where the statement reads them.
            const bool creditsRead = std::ranges::find(creditFields, -1) == creditFields.end();
            freshCredits = db->isReadOnly() && creditsRead;
            lookUpCredits = db->isReadOnly() && !creditsRead;
        };
        const auto row = [&](const db::ForwardRow &v) {
            if (out.failure)
                return false;
            // The values one by one: a row holds only the report's fields.
            ReportRow r;
            r.baslik = textOf(v.value(baslik));
            r.yoresi = textOf(v.value(yoresi));
            r.info = freshCredits ? textOf(credits::line(v.value(creditFields[0]), v.value(creditFields[1]),
                                                         v.value(creditFields[2]), v.value(creditFields[3])))
                                  : textOf(v.value(girismodu));
            r.sozler = textOf(v.value(sozler));
            if (lookUpCredits)
                byKey.insert(shownKey(r.baslik, r.yoresi, r.sozler, r.info), rows.size());
            if (!rows.append(r)) {
                out.failure = u"Raporun geçici dosyası yazılamadı; diskte yer açıp yeniden deneyin."_s;
                return false;
            }
            if (rows.bytes() + kRowOverhead * qint64(rows.size()) > kMaxFileBytes) {
                full = true;
                return false;
            }
            if (progress) {
                progress->rows.store(qint64(rows.size()), std::memory_order_relaxed);
                return !progress->stop.load(std::memory_order_relaxed);
            }
            return true;
        };
        db->readForward(sql, names, row);
        if (lookUpCredits && !out.failure && !full && !(progress && progress->stop))
            freshenCredits(*db, rows, byKey);
    } catch (const db::Error &e) {
        if (e.number() == db::Interrupted && progress && progress->stop)
            out.cancelled = true;
        else if (e.number() == db::OutOfMemory && budget.exceeded())
            out.failure = tooMuchMemory();
        else if (e.number() == db::ValueTooBig)
            out.failure = valueTooBig();
        else if (e.number() == db::PatternTooLong)
            out.failure = patternTooLong();
        else if (e.number() == db::TempSpaceExceeded)
            out.failure = tooMuchTempSpace();
        else if (e.number() == db::DiskFull)
            out.failure = diskFull();
        else
            out.failure = failureText(e);
    } catch (const std::bad_alloc &) {
        out.failure = tooMuchMemory();
    }
    if (progress && progress->stop)
        out.cancelled = true;
    if (full)
        out.failure = tooBig();
    if (!out.failure && !out.cancelled)
        out.rows = std::move(rows);
    return out;
}

QSizeF pageTwips(QPageLayout::Orientation orientation)
{
    const QSizeF points = QPageSize(QPageSize::A4).size(QPageSize::Point);
    const QSizeF twips = points * 20;
    return orientation == QPageLayout::Landscape ? twips.transposed() : twips;
}

bool setUpPrinter(QPrinter &printer, const reportquery::Margins &m, QPageLayout::Orientation orientation, QString *why)
{
    // Twips are twentieths of a point.
    const QMarginsF margins(m.left / 20.0, m.top / 20.0, m.right / 20.0, m.bottom / 20.0);
    const QPageLayout layout(QPageSize(QPageSize::A4), orientation, margins, QPageLayout::Point);
    // The printer keeps its old layout, without a word, when it does not take the new one.
    if (!printer.setPageLayout(layout) || printer.pageLayout().margins(QPageLayout::Point) != margins) {
        if (why)
            *why = u"Yazıcı bu kenar boşluklarını kabul etmedi; daha geniş boşluklar deneyin."_s;
        return false;
    }
    return true;
}

bool preview(QWidget *parent, const Rows &rows, const reportquery::Margins &margins,
             QPageLayout::Orientation orientation, QString *why)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!setUpPrinter(printer, margins, orientation, why))
        return false;
    SongReport pages(rows);
    {
        const size_t total = rows.size();
        StepProgress progress(parent, [total](size_t reached) {
            const QLocale tr(QLocale::Turkish);
            return u"Sayfalar hazırlanıyor...\nTürkü: %1 / %2"_s.arg(tr.toString(qulonglong(reached)),
                                                                     tr.toString(qulonglong(total)));
        });
        if (!pages.paginate(&printer, [&progress](size_t row) { return progress(row); }))
            return true; // stopped: nothing to say
    }
    QPointer<PreviewDialog> dialog = new PreviewDialog(pages, &printer, parent);
    appwindows::runModal(dialog);
    delete dialog;
    return true;
}

} // namespace report
