/*
 * Thin wrappers the windows share: a file-open dialog whose result carries a trailing NUL, a
 * rewrite of every credits line in the open song database with a progress window, and the wildcard
 * translation of report queries.
 */
#include "fonksiyon.h"

#include "credits.h"
#include "database.h"
#include "filedialog.h"
#include "globals.h"
#include "reportpreview.h"
#include "reportquery.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace fonksiyon {

QString dosyaac(const QString &baslangic, const QString &filtre)
{
    const QString chosen = fileopen::getOpenFileName(baslangic, filtre, u"Dosya Aç"_s);
    if (chosen.isEmpty())
        return {};
    // The appended NUL means callers cut one character off: "a.qel" comes back six characters
    // long.
    return chosen + QChar(u'\0');
}

bool girismoduyaz(QWidget *parent)
{
    // With no song database open there is nothing to rewrite, and that counts as success.
    if (!g::vt)
        return true;
    report::StepProgress progress(parent, [](size_t passed) {
        return u"Künye satırları yazılıyor...\nTürkü: %1"_s.arg(QLocale(QLocale::Turkish).toString(qulonglong(passed)));
    });
    return credits::rewriteAll(*g::vt, [&progress](size_t passed) { return progress(passed); });
}

QString jokercevir(const QVariant &sql, QString *unreadable)
{
    return reportquery::toAnsiLike(sql.toString(), unreadable);
}

} // namespace fonksiyon
