/*
 * Builds SQLite test databases with the program's table layouts and makes recognisable values to
 * put in them. One list of table specs ties each database kind to its tables, fields and unique
 * key: create() turns it into CREATE TABLE statements, and fieldsOf(), distinctRow() and
 * rowValues() read the same list, so schema and test rows agree. insertRow() asks the open
 * database for its columns instead. Connections are registered with Qt by name, and every handle
 * and query on one has to be gone before that name is removed.
 */
#include "fixturedb.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <limits>

namespace {

// Tables the dictionary does not describe. Only the column names and their
// order are fixed by the update file format; the type letters are ours.
const FieldDef scnFields[] = {
    {QStringLiteral("key"), 'C', 64, QStringLiteral("Scene key"), 0},
    {QStringLiteral("Type"), 'I', 0, QStringLiteral("Type"), 1},
    {QStringLiteral("sType"), 'I', 0, QStringLiteral("Sub type"), 2},
};

// "key" is also an SQLite keyword; it works as a column name because createStatement() quotes
// every identifier.
const FieldDef fnmFields[] = {
    {QStringLiteral("key"), 'C', 64, QStringLiteral("Key"), 0},
    {QStringLiteral("file"), 'C', 256, QStringLiteral("File name"), 1},
    {QStringLiteral("scene"), 'C', 64, QStringLiteral("Scene"), 2},
    {QStringLiteral("scnno"), 'I', 0, QStringLiteral("Scene number"), 3},
};

const FieldDef objFields[] = {
    {QStringLiteral("qgt"), 'I', 0, QStringLiteral("QGT key"), 0},
    {QStringLiteral("type"), 'I', 0, QStringLiteral("Type"), 1},
    {QStringLiteral("xk"), 'I', 0, QStringLiteral("X key"), 2},
    {QStringLiteral("yk"), 'I', 0, QStringLiteral("Y key"), 3},
    {QStringLiteral("kind"), 'I', 0, QStringLiteral("Kind"), 4},
    {QStringLiteral("flag"), 'I', 0, QStringLiteral("Flag"), 5},
    {QStringLiteral("mday"), 'I', 0, QStringLiteral("Day start"), 6},
    {QStringLiteral("nday"), 'I', 0, QStringLiteral("Day end"), 7},
    {QStringLiteral("lon"), 'D', 0, QStringLiteral("Longitude"), 8},
    {QStringLiteral("lat"), 'D', 0, QStringLiteral("Latitude"), 9},
    {QStringLiteral("xori"), 'D', 0, QStringLiteral("X orientation"), 10},
    {QStringLiteral("yori"), 'D', 0, QStringLiteral("Y orientation"), 11},
    {QStringLiteral("zori"), 'D', 0, QStringLiteral("Z orientation"), 12},
    {QStringLiteral("fobj"), 'C', 256, QStringLiteral("Object file"), 13},
    {QStringLiteral("nozb"), 'I', 0, QStringLiteral("No Z buffer"), 14},
    {QStringLiteral("nozu"), 'I', 0, QStringLiteral("No Z update"), 15},
    {QStringLiteral("pm1"), 'D', 0, QStringLiteral("Parameter 1"), 16},
    {QStringLiteral("pm2"), 'D', 0, QStringLiteral("Parameter 2"), 17},
    {QStringLiteral("name"), 'C', 64, QStringLiteral("Name"), 18},
    {QStringLiteral("desc"), 'C', 256, QStringLiteral("Description"), 19},
    {QStringLiteral("scn"), 'C', 64, QStringLiteral("Scene"), 20},
};

// TXY has a "Light" table as well, with other fields. The kind tells them apart, so look this one
// up with the overload of fieldsOf() that takes a kind.
const FieldDef objLightFields[] = {
    {QStringLiteral("xk"), 'I', 0, QStringLiteral("X key"), 0},
    {QStringLiteral("yk"), 'I', 0, QStringLiteral("Y key"), 1},
    {QStringLiteral("mod"), 'C', 256, QStringLiteral("Model"), 2},
    {QStringLiteral("mode"), 'I', 0, QStringLiteral("Mode"), 3},
    {QStringLiteral("color"), 'I', 0, QStringLiteral("Color"), 4},
    {QStringLiteral("texture"), 'I', 0, QStringLiteral("Texture"), 5},
    {QStringLiteral("radius"), 'D', 0, QStringLiteral("Radius"), 6},
    {QStringLiteral("freq"), 'D', 0, QStringLiteral("Frequency"), 7},
    {QStringLiteral("ontime"), 'D', 0, QStringLiteral("On time"), 8},
    {QStringLiteral("dx"), 'D', 0, QStringLiteral("dx"), 9},
    {QStringLiteral("dy"), 'D', 0, QStringLiteral("dy"), 10},
    {QStringLiteral("dz"), 'D', 0, QStringLiteral("dz"), 11},
};

// distinctRow() fills each column on its own, so its dim numbers do not describe the blobs beside
// them. Such a row suits copy and compare tests, not code that sizes the blobs by those numbers.
const FieldDef arcsFields[] = {
    {QStringLiteral("aKey"), 'C', 10, QStringLiteral("Airport key"), 0},
    {QStringLiteral("dim1"), 'I', 0, QStringLiteral("Take-off edge count"), 1},
    {QStringLiteral("tkoEdge"), 'B', 0, QStringLiteral("Take-off edges"), 2},
    {QStringLiteral("dim2"), 'I', 0, QStringLiteral("Take-off path count"), 3},
    {QStringLiteral("tkoPath"), 'B', 0, QStringLiteral("Take-off paths"), 4},
    {QStringLiteral("dim3"), 'I', 0, QStringLiteral("Landing edge count"), 5},
    {QStringLiteral("lndEdge"), 'B', 0, QStringLiteral("Landing edges"), 6},
    {QStringLiteral("dim4"), 'I', 0, QStringLiteral("Landing path count"), 7},
    {QStringLiteral("lndPath"), 'B', 0, QStringLiteral("Landing paths"), 8},
};

const FieldDef nodeFields[] = {
    {QStringLiteral("aKey"), 'C', 10, QStringLiteral("Airport key"), 0},
    {QStringLiteral("Ident"), 'C', 16, QStringLiteral("Ident"), 1},
    {QStringLiteral("Lat"), 'D', 0, QStringLiteral("Latitude"), 2},
    {QStringLiteral("Lon"), 'D', 0, QStringLiteral("Longitude"), 3},
    {QStringLiteral("Alt"), 'D', 0, QStringLiteral("Altitude"), 4},
    {QStringLiteral("rwid"), 'C', 8, QStringLiteral("Runway"), 5},
    {QStringLiteral("type"), 'I', 0, QStringLiteral("Type"), 6},
    {QStringLiteral("Sector"), 'I', 0, QStringLiteral("Sector"), 7},
    {QStringLiteral("rfu"), 'B', 0, QStringLiteral("Reserved"), 8},
};

const FieldDef osmObjFields[] = {
    {QStringLiteral("Ident"), 'C', 32, QStringLiteral("OSM object identifier"), 0},
};

// Only points to static data and owns nothing, so pointers to a spec or its fields stay valid for
// the whole run.
struct TableSpec
{
    FixtureDb::Kind kind;
    const char *name;
    const FieldDef *fields;
    int count;
    const char *uniqueKey; // comma-separated columns, or nullptr
};

// Takes the size from the array type, so a row added to one of the tables above is counted without
// another edit. It needs an array whose size is visible here; the dictionary's tables bring their
// own counts.
template <int N>
constexpr int countOf(const FieldDef (&)[N]) { return N; }

// In creation order within each kind.
const TableSpec tableSpecs[] = {
    {FixtureDb::GEN, "APT", fieldsAPT, fieldsAPTCount, "ukey"},
    {FixtureDb::GEN, "RWY", fieldsRWY, fieldsRWYCount, "rapt, rhid"},
    {FixtureDb::GEN, "NAV", fieldsNAV, fieldsNAVCount, "ukey"},
    {FixtureDb::GEN, "COM", fieldsCOM, fieldsCOMCount, "ckey"},
    {FixtureDb::GEN, "ILS", fieldsILS, fieldsILSCount, "ikey"},
    {FixtureDb::GEN, "CTY", fieldsCTY, fieldsCTYCount, "cuid"},
    {FixtureDb::WPT, "WPT", fieldsWPT, fieldsWPTCount, "ukey"},
    {FixtureDb::ROUTE, "SIDSTAR", fieldsSIDSTAR, fieldsSIDSTARCount, "skey"},
    {FixtureDb::ROUTE, "ATSROUTE", fieldsATSROUTE, fieldsATSROUTECount, "aaid, seqn"},
    {FixtureDb::ROUTE, "BDRY", fieldsBDRY, fieldsBDRYCount, "bkey, bseg"},
    {FixtureDb::M3D, "MOD", fieldsMOD, fieldsMODCount, "name"},
    {FixtureDb::M3D, "TEXTURE", fieldsTEXTURE, fieldsTEXTURECount, "xname"},
    {FixtureDb::M3D, "SCN", scnFields, countOf(scnFields), "key"},
    {FixtureDb::OBJ, "OBJ", objFields, countOf(objFields), nullptr},
    {FixtureDb::OBJ, "FNM", fnmFields, countOf(fnmFields), "key"},
    {FixtureDb::OBJ, "Light", objLightFields, countOf(objLightFields), nullptr},
    {FixtureDb::TXY, "Arcs", arcsFields, countOf(arcsFields), nullptr},
    {FixtureDb::TXY, "Node", nodeFields, countOf(nodeFields), nullptr},
    {FixtureDb::TXY, "Light", fieldsLight, fieldsLightCount, nullptr},
    {FixtureDb::TXY, "Pave", fieldsPave, fieldsPaveCount, nullptr},
    {FixtureDb::OSM, "OSM_OBJ", osmObjFields, countOf(osmObjFields), nullptr},
};

// The kind must match exactly, the table name in any letter case: OBJ with "light" finds the OBJ
// "Light" entry. Returns nullptr when that kind has no such table.
const TableSpec *findSpec(FixtureDb::Kind kind, const QString &table)
{
    for (const TableSpec &s : tableSpecs)
        if (s.kind == kind && table.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

// Makes an SQL identifier of any text by doubling the quotes inside it: a"b becomes "a""b".
QString quoted(const QString &identifier)
{
    QString q = identifier;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// An unknown letter gives an empty string. SQLite accepts a column without a type, so the table is
// still created, and defaultFor() then treats that column as text.
QString declaredType(char type)
{
    switch (type) {
    case 'I': return QStringLiteral("INTEGER");
    case 'C': return QStringLiteral("TEXT");
    case 'D':
    case 'F': return QStringLiteral("REAL");
    case 'B': return QStringLiteral("BLOB");
    }
    return QString();
}

// For SCN with uniqueKey set the result is: CREATE TABLE "SCN" ("key" TEXT, "Type" INTEGER,
// "sType" INTEGER, UNIQUE ("key")). The constraint needs both the caller's flag and a key in the
// spec, so OBJ gets none either way.
QString createStatement(const TableSpec &spec, bool uniqueKey)
{
    QStringList parts;
    for (int i = 0; i < spec.count; ++i)
        parts << quoted(spec.fields[i].code) + QLatin1Char(' ') + declaredType(spec.fields[i].type);
    if (uniqueKey && spec.uniqueKey) {
        QStringList cols;
        // Splitting "rapt, rhid" leaves a blank before the second name. Quoted with that blank it
        // would name a column that doesn't exist, hence trimmed().
        for (const QString &c : QString::fromLatin1(spec.uniqueKey).split(QLatin1Char(',')))
            cols << quoted(c.trimmed());
        parts << QStringLiteral("UNIQUE (%1)").arg(cols.join(QStringLiteral(", ")));
    }
    // Both texts go into one arg() call, which replaces the markers in a single pass, so a "%1"
    // inside a column name would not be taken for a marker.
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(quoted(QString::fromLatin1(spec.name)), parts.join(QStringLiteral(", ")));
}

QString uniqueConnectionName(const char *prefix)
{
    // Each call takes a number of its own, even from several threads. Relaxed order is enough
    // because only the number itself matters. A name looks like "fixture-4321-0", with the process
    // id in the middle.
    static QAtomicInt counter;
    return QStringLiteral("%1-%2-%3")
        .arg(QLatin1String(prefix))
        .arg(QCoreApplication::applicationPid())
        .arg(counter.fetchAndAddRelaxed(1));
}

// Default value for a declared SQLite type as PRAGMA table_info reports it.
QVariant defaultFor(const QString &declared)
{
    const QString t = declared.toUpper();
    // Tested by substring, so "BIGINT" counts as an integer too.
    if (t.contains(QLatin1String("INT")))
        return 0;
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return 0.0;
    if (t.contains(QLatin1String("BLOB")))
        return QByteArray(""); // empty, but not NULL
    // Whatever is left gets text: "TEXT" itself, and a column declared without a type.
    return QString(QLatin1String(""));
}

} // namespace

QList<FixtureDb::Kind> FixtureDb::allKinds()
{
    // CsvImportFixture makes its databases from this list, so a new kind has to be added here as
    // well as to the switches below and the search order in fieldsOf().
    return {GEN, WPT, ROUTE, M3D, OBJ, TXY, OSM};
}

QString FixtureDb::kindWord(Kind kind)
{
    // There is no default label, so a compiler with switch warnings on can point out a kind that
    // was added but not handled.
    switch (kind) {
    case GEN: return QStringLiteral("GEN");
    case WPT: return QStringLiteral("WPT");
    case ROUTE: return QStringLiteral("ROUTE");
    case M3D: return QStringLiteral("M3D");
    case OBJ: return QStringLiteral("OBJ");
    case TXY: return QStringLiteral("TXY");
    case OSM: return QStringLiteral("OSM");
    }
    return QString();
}

QString FixtureDb::fileName(Kind kind)
{
    return kindWord(kind) + QStringLiteral(".db");
}

int FixtureDb::userVersion(Kind kind)
{
    // create() stores this number in the file. 0 is also what SQLite reports for a database where
    // it was never set.
    switch (kind) {
    case M3D: return 3;
    case OBJ: return 4;
    case TXY: return 1;
    case GEN:
    case WPT:
    case ROUTE:
    case OSM: return 0;
    }
    return 0;
}

QStringList FixtureDb::tablesOf(Kind kind)
{
    QStringList names;
    for (const TableSpec &s : tableSpecs)
        if (s.kind == kind)
            names << QString::fromLatin1(s.name);
    return names;
}

const FieldDef *FixtureDb::fieldsOf(Kind kind, const QString &table, int *count)
{
    // An unknown table gives nullptr and a count of 0, so a loop up to the count simply does
    // nothing. The count pointer itself may be null.
    const TableSpec *spec = findSpec(kind, table);
    if (count)
        *count = spec ? spec->count : 0;
    return spec ? spec->fields : nullptr;
}

const FieldDef *FixtureDb::fieldsOf(const QString &table, int *count)
{
    // TXY comes before OBJ here so that "Light" is the dictionary's table.
    for (Kind kind : {GEN, WPT, ROUTE, M3D, TXY, OBJ, OSM}) {
        // Each failed lookup sets the count to 0, so it is also 0 when the whole search ends
        // without a match.
        if (const FieldDef *f = fieldsOf(kind, table, count))
            return f;
    }
    return nullptr;
}

// The tables are made one by one without a transaction, and a failure does not remove the file.
// What was made so far can stay on disk, and a second call for the same path is then refused.
bool FixtureDb::create(const QString &filePath, Kind kind, bool uniqueKeys)
{
    if (QFileInfo::exists(filePath)) {
        qWarning() << Q_FUNC_INFO << "refusing to create over an existing file" << filePath;
        return false;
    }
    if (!QDir().mkpath(QFileInfo(filePath).absolutePath())) {
        qWarning() << Q_FUNC_INFO << "cannot make the folder of" << filePath;
        return false;
    }

    const QString name = uniqueConnectionName("fixturedb");
    bool ok = true;
    {
        // The handle and the query live in this inner block so that both are gone when
        // removeDatabase() runs below; Qt warns about a connection that is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(filePath);
        if (!db.open()) {
            qWarning() << Q_FUNC_INFO << "cannot open" << filePath << db.lastError().text();
            ok = false;
        } else {
            QSqlQuery q(db);
            QStringList statements;
            for (const TableSpec &s : tableSpecs)
                if (s.kind == kind)
                    statements << createStatement(s, uniqueKeys);
            // Comes last, and the loop stops at the first error, so the version is written only
            // after every table of the kind was created.
            statements << QStringLiteral("PRAGMA user_version = %1").arg(userVersion(kind));
            for (const QString &sql : qAsConst(statements)) {
                if (!q.exec(sql)) {
                    qWarning() << Q_FUNC_INFO << sql << q.lastError().text();
                    ok = false;
                    break;
                }
            }
            q.finish();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return ok;
}

bool FixtureDb::setUserVersion(const QString &filePath, int version)
{
    // SQLite would create a missing file on opening it, and a wrong path would then look like
    // success.
    if (!QFileInfo::exists(filePath)) {
        qWarning() << Q_FUNC_INFO << "no file" << filePath;
        return false;
    }
    bool ok = true;
    {
        // Declared before the query, so it is destroyed after it: the query must be gone when the
        // connection is removed.
        FixtureConnection conn(filePath);
        QSqlQuery q(conn.db());
        if (!conn.isOpen() || !q.exec(QStringLiteral("PRAGMA user_version = %1").arg(version))) {
            qWarning() << Q_FUNC_INFO << filePath << q.lastError().text();
            ok = false;
        }
    }
    return ok;
}

QStringList FixtureDb::columnNames(QSqlDatabase db, const QString &table)
{
    QStringList names;
    // An unknown table gives an empty record and so an empty list, with no error reported.
    const QSqlRecord rec = db.record(table);
    for (int i = 0; i < rec.count(); ++i)
        names << rec.fieldName(i);
    return names;
}

bool FixtureDb::insertRow(QSqlDatabase db, const QString &table, const QVariantMap &values)
{
    // The table's real columns, so that both Light tables work and a typo in
    // a column name shows up as a failure rather than a silently empty column.
    QSqlQuery info(db);
    if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)))) {
        qWarning() << Q_FUNC_INFO << table << info.lastError().text();
        return false;
    }
    QStringList columns;
    QVariantList bound;
    QStringList unused = values.keys();
    while (info.next()) {
        // In a table_info row, value 1 is the column name and value 2 the declared type.
        const QString column = info.value(1).toString();
        const QString declared = info.value(2).toString();
        QVariant value = defaultFor(declared);
        // Searched key by key because a map lookup is case-sensitive, while "lat" has to find the
        // column "Lat".
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            if (it.key().compare(column, Qt::CaseInsensitive) == 0) {
                value = it.value();
                // What stays in this list matched no column. If the map holds both "Lat" and
                // "lat", the first one is used, the other stays, and the call fails.
                unused.removeAll(it.key());
                break;
            }
        }
        columns << quoted(column);
        bound << value;
    }
    if (columns.isEmpty()) {
        qWarning() << Q_FUNC_INFO << "no table" << table;
        return false;
    }
    // Tested before the INSERT is prepared, so a misspelt name leaves the table unchanged.
    if (!unused.isEmpty()) {
        qWarning() << Q_FUNC_INFO << "no such column in" << table << ":" << unused;
        return false;
    }

    QStringList marks;
    // One mark per column; columns and bound were filled in the same loop, so position i means the
    // same column in both.
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                       .arg(quoted(table), columns.join(QLatin1Char(',')), marks.join(QLatin1Char(','))))) {
        qWarning() << Q_FUNC_INFO << table << q.lastError().text();
        return false;
    }
    for (int i = 0; i < bound.size(); ++i)
        q.bindValue(i, bound.at(i));
    if (!q.exec()) {
        qWarning() << Q_FUNC_INFO << table << q.lastError().text();
        return false;
    }
    return true;
}

// The same field and seed give the same value each time, so a test can work out what it expects
// instead of storing it.
QVariant FixtureDb::distinctValue(const FieldDef &field, int seed)
{
    const QString text = field.code + QLatin1Char('#') + QString::number(seed);
    // Index 0 with seed 1 gives 1001, index 3 with seed 2 gives 2004. Numbers stay distinct
    // between columns and seeds while a table has at most 1000 columns. As an integer field, 1001
    // becomes 9007199254742995.
    const qint64 number = qint64(seed) * 1000 + field.index + 1;
    switch (field.type) {
    case 'I':
        // Odd and above 2^53: no double holds it, and no 32-bit integer.
        return (qint64(1) << 53) + 1 + 2 * number;
    case 'D':
    case 'F': {
        // Odd columns get small negative numbers, even ones large positive numbers: with seed 1,
        // index 3 gives about -1.00400089 and index 2 about 1003000.89. The nudging below makes a
        // copy that passes through fifteen-digit text compare unequal.
        double value = field.index % 2 ? -(double(number) / 1000 + 0.000000891234567891234)
                                       : double(number) * 1000 + 0.891234567891234;
        // Nudged until fifteen significant digits no longer give it back.
        while (QString::number(value, 'g', 15).toDouble() == value)
            value = std::nextafter(value, std::numeric_limits<double>::infinity());
        return value;
    }
    // The blob holds the bytes of the same text, "rfu#1" for example, so it can be recognised in a
    // dump.
    case 'B': return text.toUtf8();
    default: return text;
    }
}

// Gives the row's values in the order of the spec's columns. Keys must match the field codes
// exactly, letter case included, unlike in insertRow(). A missing key gives an invalid QVariant,
// not the column's default.
QVariantList FixtureDb::rowValues(Kind kind, const QString &table, const QVariantMap &row)
{
    int count = 0;
    const FieldDef *fields = fieldsOf(kind, table, &count);
    QVariantList values;
    for (int i = 0; i < count; ++i)
        values << row.value(fields[i].code);
    if (!fields)
        qWarning() << Q_FUNC_INFO << "no table" << table << "in" << kindWord(kind);
    return values;
}

// The keys are the field codes, so the map can go straight to insertRow() for a table made by
// create(), and none of its columns is left to a default.
QVariantMap FixtureDb::distinctRow(Kind kind, const QString &table, int seed)
{
    int count = 0;
    const FieldDef *fields = fieldsOf(kind, table, &count);
    QVariantMap row;
    for (int i = 0; i < count; ++i)
        row.insert(fields[i].code, distinctValue(fields[i], seed));
    if (!fields)
        qWarning() << Q_FUNC_INFO << "no table" << table << "in" << kindWord(kind);
    return row;
}

// Takes the first table of that name in the search order of fieldsOf(), so "Light" gives the TXY
// fields; for the OBJ table use the overload with a kind.
QVariantMap FixtureDb::distinctRow(const QString &table, int seed)
{
    int count = 0;
    const FieldDef *fields = fieldsOf(table, &count);
    QVariantMap row;
    for (int i = 0; i < count; ++i)
        row.insert(fields[i].code, distinctValue(fields[i], seed));
    if (!fields)
        qWarning() << Q_FUNC_INFO << "no table" << table;
    return row;
}

FixtureConnection::FixtureConnection(const QString &filePath, const QString &connectionName)
    : m_name(connectionName.isEmpty() ? uniqueConnectionName("fixture") : connectionName)
{
    // A name passed by the caller must not be in use: addDatabase() replaces an existing
    // connection of the same name.
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(filePath);
    // A failed open leaves the connection registered but closed, so callers have to ask isOpen();
    // the destructor removes it all the same.
    if (!db.open())
        qWarning() << Q_FUNC_INFO << "cannot open" << filePath << db.lastError().text();
}

FixtureConnection::~FixtureConnection()
{
    {
        // The false keeps Qt from opening the connection again just to close it. The inner block
        // drops this handle before the name is removed.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase FixtureConnection::db() const
{
    // The handle shares this object's connection: drop it, and the queries made from it, before
    // the FixtureConnection goes away. It is not opened on demand, so isOpen() reports the true
    // state.
    return QSqlDatabase::database(m_name, false);
}

bool FixtureConnection::isOpen() const
{
    return db().isOpen();
}
