/*
 * Builds a song's credits text from its source person, collector, lyricist and composer values,
 * and rewrites the stored girişmodu column of every Zelvoran row from those four fields.
 * rewriteAll calls line for each row and writes only rows whose stored value differs. All writes
 * happen inside one transaction, which is committed only after the last row.
 */
#include "credits.h"

#include "database.h"
#include "recordset.h"

using namespace Qt::StringLiterals;

namespace credits {

namespace {

bool hasText(const QVariant &v)
{
    return !v.isNull() && !v.toString().isEmpty();
}

} // namespace

QVariant line(const QVariant &kaynakKisi, const QVariant &derleyen, const QVariant &soz, const QVariant &muzik)
{
    QString out;
    if (hasText(kaynakKisi))
        out += u"K:"_s + kaynakKisi.toString();
    if (hasText(derleyen))
        out += u"  D:"_s + derleyen.toString();
    const bool lyricist = hasText(soz), composer = hasText(muzik);
    // Example: soz and muzik both "Ali" give "   SM:Ali", while soz "Ali" with muzik "Veli" gives
    // "   S:Ali  M:Veli".
    if (lyricist && composer) {
        const QString s = soz.toString(), m = muzik.toString();
        if (s == m)
            out += u"   SM:"_s + s;
        else
            out += u"   S:"_s + s + u"  M:"_s + m;
    } else if (composer) {
        out += u"  M:"_s + muzik.toString();
    } else if (lyricist) {
        out += u"  S:"_s + soz.toString();
    }
    if (out.isEmpty())
        return QVariant();
    return out;
}

bool rewriteAll(db::Database &db, const std::function<bool(size_t)> &going)
{
    if (db.isReadOnly())
        return true;
    db::Database::Transaction tx(db);
    auto rs = db.openRecordset(u"SELECT KaynakKişi, Derleyen, Söz, Müzik, girişmodu FROM Zelvoran"_s);
    // passed is 1 while the first row is handled, so going receives 1, 2, 3 … and never 0.
    for (size_t passed = 1; !rs->eof(); rs->moveNext(), ++passed) {
        const QVariant fresh = line(rs->field(u"KaynakKişi"_s), rs->field(u"Derleyen"_s), rs->field(u"Söz"_s),
                                    rs->field(u"Müzik"_s));
        const QVariant stored = rs->field(u"girişmodu"_s);
        // A line that is already right is left alone: the result is the same.
        if (stored.isNull() != fresh.isNull() || stored.toString() != fresh.toString()) {
            rs->edit();
            rs->setField(u"girişmodu"_s, fresh);
            rs->update();
        }
        if (going && !going(passed))
            return false; // the transaction goes back
    }
    tx.commit();
    return true;
}

} // namespace credits
