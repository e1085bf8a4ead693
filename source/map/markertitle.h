#ifndef MARKERTITLE_H
#define MARKERTITLE_H

#include <QString>

class QSqlQuery;
class SqlMgr;

// A navaid or waypoint marker title as the page hands it back: the shown name
// or identifier, a hyphen, the database key. Keys hold no hyphen while names
// may, so the key is what follows the last hyphen; a title without one has an
// empty key, which names no row. Nothing is trimmed: blanks belong to the key
// or the name they stand in.
struct MarkerTitle
{
    QString shown;
    QString key;
};

MarkerTitle splitMarkerTitle(const QString &title);

// Runs the lookup cascade select (key, then identifier, then name) for key
// and keeps only a row whose key column (keyColumn) equals key exactly: a row
// found by its identifier or name is another point. True with query standing
// on that row.
bool selectRowOfKey(SqlMgr &sql, bool (SqlMgr::*select)(QString, bool, QSqlQuery &), int keyColumn,
                    const QString &key, QSqlQuery &query);

#endif // MARKERTITLE_H
