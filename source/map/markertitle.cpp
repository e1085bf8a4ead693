/*
 * Splits a marker title into name and key, and finds the row of such a key.
 */
#include "markertitle.h"

#include <QSqlQuery>
#include <QVariant>

#include "sqlmgr.h"

MarkerTitle splitMarkerTitle(const QString &title)
{
    const int hyphen = title.lastIndexOf(QLatin1Char('-'));
    MarkerTitle t;
    if (hyphen < 0) {
        t.shown = title;
        t.key = QStringLiteral("");
        return t;
    }
    // "A-B-12" gives the name "A-B" and the key "12".
    t.shown = title.left(hyphen);
    t.key = title.mid(hyphen + 1);
    if (t.key.isNull())
        t.key = QStringLiteral("");
    return t;
}

bool selectRowOfKey(SqlMgr &sql, bool (SqlMgr::*select)(QString, bool, QSqlQuery &), int keyColumn,
                    const QString &key, QSqlQuery &query)
{
    (sql.*select)(key, true, query);
    // Just the first row found is compared; later rows are not tried.
    return query.first() && query.value(keyColumn).toString() == key;
}
