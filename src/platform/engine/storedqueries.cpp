#include "database.h"
#include "databasenames.h"
#include "engineinternal.h"
#include "sqltext.h"
#include "sqltokens.h"
#include "statement.h"

// Stored queries: each is a view of the file, and its text as written is kept beside it.

using namespace Qt::StringLiterals;

namespace db {

using internal::QueriesTable;

void Database::setQuerySql(const QString &name, const QString &text)
{
    const QString canonical = canonicalName(name);
    const internal::ObjectType type = objectType(canonical);
    if (type == internal::ObjectType::Table)
        throw Error::make(InvalidOperation, name);
    if (m_readOnly)
        throw Error::make(ReadOnlyDatabase, m_path);

    QString body;
    if (text.trimmed().isEmpty()) {
        // An empty text delivers no rows; the columns of the former text stay.
        QStringList nulls;
        if (type == internal::ObjectType::View) {
            try {
                const QStringList fields = fieldNames(canonical);
                for (const QString &f : fields)
                    nulls << u"NULL AS "_s + sql::quoteIdentifier(f);
            } catch (const Error &) {
                // A view whose columns cannot be read gets one Null column; it delivers no rows anyway.
            }
        }
        if (nulls.isEmpty())
            nulls << u"NULL"_s;
        body = u"SELECT "_s + nulls.join(u", "_s) + u" WHERE 0"_s;
    } else {
        const sql::Tokens t = sql::tokenize(translate(text));
        const QString keyword = sql::firstKeyword(t);
        if (keyword != u"SELECT"_s && keyword != u"WITH"_s && keyword != u"VALUES"_s)
            throw Error::make(InvalidOperation, text);
        size_t end = t.size();
        while (end > 0 && (!t[end - 1].significant() || t[end - 1].isPunct(u';')))
            --end;
        body = sql::join(t, 0, end);
        Statement check(*this, body); // reports a bad text before anything changes
    }

    Transaction tx(*this);
    executeNative(u"DROP VIEW IF EXISTS "_s + sql::quoteIdentifier(canonical));
    executeNative(u"CREATE VIEW "_s + sql::quoteIdentifier(canonical) + u" AS "_s + body);
    executeNative(u"CREATE TABLE IF NOT EXISTS %1 (name TEXT PRIMARY KEY, sql TEXT)"_s.arg(QueriesTable));
    {
        Statement del(*this, u"DELETE FROM %1 WHERE name = ?1"_s.arg(QueriesTable));
        del.bind(1, canonical);
        del.step();
        Statement ins(*this, u"INSERT INTO %1 (name, sql) VALUES (?1, ?2)"_s.arg(QueriesTable));
        ins.bind(1, canonical);
        ins.bind(2, text);
        ins.step();
    }
    tx.commit();
}

QString Database::querySql(const QString &name) const
{
    const QString canonical = canonicalName(name);
    if (objectType(canonical) != internal::ObjectType::View)
        throw Error::make(ObjectNotFound, name);
    {
        Statement has(*this, u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1"_s);
        has.bind(1, QueriesTable);
        if (has.step()) {
            Statement st(*this, u"SELECT sql FROM %1 WHERE name = ?1"_s.arg(QueriesTable));
            st.bind(1, canonical);
            if (st.step())
                return st.value(0).toString();
        }
    }
    // A view made by another tool: its text after AS.
    Statement st(*this, u"SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ?1"_s);
    st.bind(1, canonical);
    if (!st.step())
        throw Error::make(ObjectNotFound, name);
    const sql::Tokens t = sql::tokenize(st.value(0).toString());
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].is("AS"_L1))
            return sql::join(t, sql::nextSignificant(t, i + 1), t.size());
    }
    return {};
}

} // namespace db
