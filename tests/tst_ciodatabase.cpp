/*
 * Tests how CIODataBase binds the fields of a split record to a prepared statement, and how it
 * turns database rows back into ";"-separated text. The binding and generic-row tests run on a
 * private in-memory SQLite connection; the tests of fixed row layouts use database files that
 * FixtureDb creates in a temporary folder. A test prepares or runs a query, hands it to a
 * CIODataBase and compares the bound values, the stored rows or the returned text. A query has to
 * stand on a row, after next(), before its values can be read, and the last test shows what comes
 * out when it does not.
 */
#include <QtTest>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>

#include "ciodatabase.h"
#include "fixturedb.h"

namespace {

// A private in-memory database for the binding tests.
struct MemoryDb
{
    // The connection name is fixed, so two of these must not be alive at once: the second
    // addDatabase would replace the first connection and its tables would be lost.
    QString name = QStringLiteral("tst_ciodatabase_mem");
    MemoryDb()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(QStringLiteral(":memory:"));
        // The local handle dies with the constructor, but the registered connection stays open.
        // That matters because SQLite drops a ":memory:" database as soon as its connection
        // closes.
        db.open();
    }
    // Declare a MemoryDb before the queries and models that use it. Locals are destroyed in
    // reverse order, so those are gone by the time the connection is removed.
    ~MemoryDb() { QSqlDatabase::removeDatabase(name); }
    // Passing false asks for the registered connection as it is, without trying to open it; the
    // constructor has already done that.
    QSqlDatabase db() const { return QSqlDatabase::database(name, false); }
};

// Formats through the C library, so the expected text does not depend on Qt's own number
// formatting. The longest "%.17g" result is about 24 characters, well within the buffer.
QString cFormat(const char *fmt, double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return QString::fromLatin1(buf);
}

} // namespace

class TestCIODataBase : public QObject
{
    Q_OBJECT
private slots:
    void construction();
    // Qt Test runs a slot ending in _data first and then calls the slot of the same name once per
    // row it added, so the two must keep matching names and column types.
    void bindFields_data();
    void bindFields();
    void bindThenRebindBlob();
    void shortRecordIsRefused_data();
    void shortRecordIsRefused();

    void genericRow();
    void genericReals_data();
    void genericReals();
    void genericRecordAndModel();
    void modRows_data();
    void modRows();
    void otherFixedRows();
    void fixedRowOffRow();
};

void TestCIODataBase::construction()
{
    CIODataBase io;
    QVERIFY(io.errors.isEmpty());
    QVERIFY(!io.settings);
    QVERIFY(!io.parent());
    // className() comes from the moc data; without Q_OBJECT in the class it would give the name of
    // the base class instead.
    QCOMPARE(QString(io.metaObject()->className()), QStringLiteral("CIODataBase"));
}

// Record text (split on ";") and last -> what lands in the five columns of
// "INSERT INTO t VALUES (?,?,?,?,?)", as typeof:value, or "" when the
// statement cannot run for want of values.
void TestCIODataBase::bindFields_data()
{
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("last");
    QTest::addColumn<int>("bound");
    QTest::addColumn<QStringList>("row");

    // An empty list marks the rows whose statement must fail to run.
    const QStringList none;
    QTest::newRow("last 2 binds nothing") << "TXY;Pave;+;A1;3;0;4;0a0b" << 2 << 0 << none;
    QTest::newRow("last -1 binds nothing") << "TXY;Pave;+;A1;3;0;4;0a0b" << -1 << 0 << none;
    // Fields 0 to 2 are the record's prefix, so values start at field 3, and last is the index of
    // the final field to bind, itself included. Here that gives one value for five placeholders;
    // last 7 gives 7 - 3 + 1 = 5.
    QTest::newRow("last 3 binds field 3") << "TXY;Pave;+;A1;3;0;4;0a0b" << 3 << 1 << none;
    QTest::newRow("pave record")
        << "TXY;Pave;+;A1;3;0;4;0a0b" << 7 << 5
        << QStringList{"text:A1", "text:3", "text:0", "text:4", "text:0a0b"};
    QTest::newRow("empty fields are empty texts")
        << "GEN;NAV;+;;b;;d;" << 7 << 5
        << QStringList{"text:", "text:b", "text:", "text:d", "text:"};
    QTest::newRow("blanks kept")
        << "GEN;NAV;+; a ;b ; c;d;e" << 7 << 5
        << QStringList{"text: a ", "text:b ", "text: c", "text:d", "text:e"};
    QTest::newRow("fields after last ignored")
        << "GEN;NAV;+;1;2;3;4;5;6;7" << 7 << 5
        << QStringList{"text:1", "text:2", "text:3", "text:4", "text:5"};
    QTest::newRow("short record binds nothing")
        << "TXY;Pave;+;A1;3" << 7 << 0 << none;
    QTest::newRow("record without values") << "TXY;Pave;+" << 7 << 0 << none;
}

void TestCIODataBase::bindFields()
{
    QFETCH(QString, record);
    QFETCH(int, last);
    QFETCH(int, bound);
    QFETCH(QStringList, row);

    MemoryDb mem;
    QSqlQuery setup(mem.db());
    // Columns declared without a type have no affinity, so SQLite stores what was bound as it
    // came. An INTEGER column would turn the text "3" into a number and typeof could no longer
    // show that bindFields binds texts.
    QVERIFY(setup.exec(QStringLiteral("CREATE TABLE t(a, b, c, d, e)")));
    QSqlQuery q(mem.db());
    QVERIFY(q.prepare(QStringLiteral("INSERT INTO t VALUES (?, ?, ?, ?, ?)")));
    const QStringList fields = record.split(QLatin1Char(';'));
    CIODataBase io;
    // The result tells whether the record was long enough, not whether anything was bound: with
    // last 2 or -1 the eight fields suffice and it is true although no value is bound.
    QCOMPARE(io.bindFields(q, fields, last), fields.size() > last);
    QCOMPARE(q.boundValues().size(), bound);
    for (int i = 0; i < bound; ++i)
        QCOMPARE(q.boundValue(i), QVariant(fields.at(i + 3)));

    // The driver refuses a statement with fewer values than placeholders, so the rows that bind
    // none or one fail here and end the test.
    QCOMPARE(q.exec(), !row.isEmpty());
    if (row.isEmpty())
        return;
    QVERIFY(setup.exec(QStringLiteral("SELECT typeof(a), a, typeof(b), b, typeof(c), c, "
                                      "typeof(d), d, typeof(e), e FROM t")));
    QVERIFY(setup.next());
    QStringList got;
    // Columns come in pairs, type then value: for i = 1, columns 2 and 3 give "text:3" in the pave
    // record.
    for (int i = 0; i < 5; ++i)
        got << setup.value(2 * i).toString() + QLatin1Char(':') + setup.value(2 * i + 1).toString();
    QCOMPARE(got, row);
}

// The import binds the blob positions again by index after bindFields.
void TestCIODataBase::bindThenRebindBlob()
{
    MemoryDb mem;
    QSqlQuery q(mem.db());
    QVERIFY(q.prepare(QStringLiteral("SELECT ?, ?, ?, ?, ?")));
    QStringList fields = QStringLiteral("TXY;Pave;+;A1;3;0;4;0a0b").split(';');
    CIODataBase io;
    io.bindFields(q, fields, 7);
    // Position 4 holds field 7, because positions start at 0 and values at field 3. Binding it
    // again replaces the hex text "0a0b" with the two bytes 0a 0b; the other four positions must
    // keep what bindFields put there.
    q.bindValue(4, QByteArray::fromHex(fields.at(7).toLatin1()));
    QVERIFY2(q.exec() && q.next(), qPrintable(q.lastError().text()));
    QCOMPARE(q.value(0).toString(), QStringLiteral("A1"));
    QCOMPARE(q.value(3).toString(), QStringLiteral("4"));
    QCOMPARE(q.value(4).toByteArray(), QByteArray("\x0a\x0b", 2));
}

// A record shorter than the statement after a full one: a prepared statement
// keeps the values bound for the previous record, so neither method may run it.
void TestCIODataBase::shortRecordIsRefused_data()
{
    QTest::addColumn<bool>("viaAddAll");
    QTest::addColumn<QString>("record");
    QTest::addColumn<int>("last");
    // Number of fields the record must have: the larger of last + 1 and 3 + 5, three prefix fields
    // and five placeholders. So last 19 needs 20, while last 4 still needs 8.
    QTest::addColumn<int>("needed");
    QTest::addColumn<bool>("applied");

    const struct
    {
        const char *name;
        const char *record;
        int last;
        int needed;
        bool applied;
    } cases[] = {
        {"two values for five", "TXY;Pave;+;A1;3", 7, 8, false},
        {"four values for five", "TXY;Pave;+;A1;3;0;4", 7, 8, false},
        {"no values", "TXY;Pave;+", 7, 8, false},
        {"keyword alone", "TXY", 7, 8, false},
        {"last far past the record", "GEN;NAV;+;a;b", 19, 20, false},
        {"last short of the statement", "TXY;Pave;+;A1;3", 4, 8, false},
        {"whole record", "TXY;Pave;+;A1;3;0;4;0a0b", 7, 8, true},
    };
    // The seven cases go through both methods, which makes fourteen rows; the method's name in the
    // title keeps them apart.
    for (bool viaAddAll : {false, true})
        for (const auto &c : cases)
            QTest::newRow(qPrintable(QString("%1, %2").arg(viaAddAll ? "addAll" : "bindFields", c.name)))
                << viaAddAll << QString(c.record) << c.last << c.needed << c.applied;
}

void TestCIODataBase::shortRecordIsRefused()
{
    QFETCH(bool, viaAddAll);
    QFETCH(QString, record);
    QFETCH(int, last);
    QFETCH(int, needed);
    QFETCH(bool, applied);

    MemoryDb mem;
    QSqlQuery setup(mem.db());
    // With aKey as primary key, REPLACE adds a row for a new key and overwrites the one with the
    // same key. The records under test use other keys than the first one, so a row wrongly written
    // would show up beside A0.
    QVERIFY(setup.exec(QStringLiteral("CREATE TABLE Pave(aKey PRIMARY KEY, Type, aUse, Nbvt, vTab)")));
    QSqlQuery q(mem.db());
    QVERIFY(q.prepare(QStringLiteral("REPLACE INTO Pave (aKey, Type, aUse, Nbvt, vTab) "
                                     "VALUES (:aKey, :Type, :aUse, :Nbvt, :vTab)")));
    CIODataBase io;
    QStringList previous = QStringLiteral("TXY;Pave;+;A0;1;1;1;ff").split(';');
    // Runs a full record first, so that q holds five values. If the record "A1;3" were then run on
    // top of them, it would store A1;3;1;1;ff, half of it from the previous record.
    io.addAll(q, previous, 7);
    QVERIFY(io.errors.isEmpty());
    QCOMPARE(CIODataBase::fieldsNeeded(q, last), needed);

    QStringList fields = record.split(';');
    if (viaAddAll) {
        io.addAll(q, fields, last);
        // addAll runs the statement itself and reports a refusal by adding one error with both
        // counts, such as "5 champs au lieu de 8" for the first case.
        QCOMPARE(io.errors.size(), applied ? 0 : 1);
        if (!applied)
            QVERIFY2(io.errors.at(0).contains(QString("%1 champs au lieu de %2").arg(fields.size()).arg(needed)),
                     qPrintable(io.errors.at(0)));
    } else {
        // bindFields reports a refusal through its result and leaves running the statement to the
        // caller, who must not run it after false.
        QCOMPARE(io.bindFields(q, fields, last), applied);
        if (applied)
            QVERIFY(q.exec());
    }

    QVERIFY(setup.exec(QStringLiteral("SELECT aKey, Type, aUse, Nbvt, vTab FROM Pave ORDER BY aKey")));
    QStringList rows;
    while (setup.next()) {
        QStringList values;
        for (int i = 0; i < 5; ++i)
            values << setup.value(i).toString();
        rows << values.join(';');
    }
    // The first record must survive in each case, and a refused one must add nothing.
    QStringList expected{"A0;1;1;1;ff"};
    if (applied)
        expected << "A1;3;0;4;0a0b";
    QCOMPARE(rows, expected);
}

void TestCIODataBase::genericRow()
{
    MemoryDb mem;
    QSqlQuery q(mem.db());
    QVERIFY(q.exec(QStringLiteral("CREATE TABLE g(a INTEGER, b, c TEXT)")));
    QVERIFY(q.exec(QStringLiteral("INSERT INTO g VALUES (7, NULL, 'ABC')")));
    // The ";" in the value is written as it stands, so this row reads back as more fields than it
    // has columns. The "%1" would be replaced if the row were put together with QString::arg.
    QVERIFY(q.exec(QStringLiteral("INSERT INTO g VALUES (-12, 'x;%1', '')")));
    CIODataBase io;
    QVERIFY(q.exec(QStringLiteral("SELECT * FROM g")));
    QVERIFY(q.next());
    QCOMPARE(io.queryRowToCsv(q), QStringLiteral("7;;ABC;"));
    QVERIFY(q.next());
    QCOMPARE(io.queryRowToCsv(q), QStringLiteral("-12;x;%1;;"));
    QCOMPARE(q.at(), 1); // left where it was
    // A statement that is not a SELECT has no result columns, so the text is empty, without even a
    // ";".
    QVERIFY(q.exec(QStringLiteral("DELETE FROM g WHERE 0")));
    QCOMPARE(io.queryRowToCsv(q), QString());
}

void TestCIODataBase::genericReals_data()
{
    QTest::addColumn<double>("value");
    // These values sit where the format changes: with 15 digits 0.1 + 0.2 becomes 0.3, 1e14 is
    // written in full but 1e15 as 1e+15, and 0.0001 stays decimal while 0.00001 becomes 1e-05. The
    // row titles use 17 digits to show the exact value.
    for (double v : {123.4567, 0.1 + 0.2, 1e15, 1e14, 0.00001, 0.0001, 2.5e6, -0.5, 1.0 / 3})
        QTest::newRow(qPrintable(cFormat("%.17g", v))) << v;
}

// Generic reals are printf "%.15g"; the MOD column ftop is printf "%g".
void TestCIODataBase::genericReals()
{
    QFETCH(double, value);
    MemoryDb mem;
    QSqlQuery q(mem.db());
    QVERIFY(q.exec(QStringLiteral("CREATE TABLE r(v REAL)")));
    QVERIFY(q.prepare(QStringLiteral("INSERT INTO r VALUES (?)")));
    q.addBindValue(value);
    QVERIFY(q.exec());
    QVERIFY(q.exec(QStringLiteral("SELECT * FROM r")) && q.next());
    CIODataBase io;
    QCOMPARE(io.queryRowToCsv(q), cFormat("%.15g", value) + QLatin1Char(';'));
}

void TestCIODataBase::genericRecordAndModel()
{
    MemoryDb mem;
    QSqlQuery q(mem.db());
    QVERIFY(q.exec(QStringLiteral("CREATE TABLE g(a INTEGER, b REAL, c TEXT)")));
    QVERIFY(q.exec(QStringLiteral("INSERT INTO g VALUES (1, 2.5, 'z')")));
    QVERIFY(q.exec(QStringLiteral("SELECT * FROM g")) && q.next());
    CIODataBase io;
    const QSqlRecord rec = q.record();
    // The second argument is how many columns to write. Zero or less gives no text, and a count
    // past the end adds empty fields: four for three columns ends in one more ";".
    QCOMPARE(io.recordToCsv(rec, 0), QString());
    QCOMPARE(io.recordToCsv(rec, -1), QString());
    QCOMPARE(io.recordToCsv(rec, 2), QStringLiteral("1;2.5;"));
    QCOMPARE(io.recordToCsv(rec, 4), QStringLiteral("1;2.5;z;;"));

    QSqlQueryModel model;
    model.setQuery(QStringLiteral("SELECT * FROM g"), mem.db());
    QCOMPARE(io.modelRowToCsv(model, 0), QStringLiteral("1;2.5;z;"));
    // A row outside the model keeps the width of the table, three empty fields. Only a model
    // without columns, as the one below, gives an empty text.
    QCOMPARE(io.modelRowToCsv(model, 1), QStringLiteral(";;;"));
    QCOMPARE(io.modelRowToCsv(model, -1), QStringLiteral(";;;"));
    QSqlQueryModel empty;
    QCOMPARE(io.modelRowToCsv(empty, 0), QString());
}

// MOD rows: column values (others from the defaults) -> row text.
void TestCIODataBase::modRows_data()
{
    QTest::addColumn<QVariantMap>("values");
    QTest::addColumn<QString>("text");

    // The three bytes of vtab come out as the hex digits 010aff. The other three blob columns are
    // empty, and no ";" follows the last one, so the text has thirteen fields but twelve
    // separators.
    QVariantMap hangar{{"name", "hangar.smf"}, {"Type", 3}, {"tsp", "1"}, {"ntex", "hangar.tif"},
                       {"ftop", 25.5}, {"fbot", 0.0}, {"lod", 0}, {"nvtx", 8}, {"nind", 36},
                       {"vtab", QByteArray("\x01\x0a\xff", 3)}};
    QTest::newRow("hangar") << hangar << "hangar.smf;3;1;hangar.tif;25.5;0;0;8;36;010aff;;;";
    // Builds a row in which just name and ftop are given, so that the shown number is the one
    // thing that differs between these cases.
    auto withFtop = [&](const char *name, double ftop, const char *shown) {
        QVariantMap m{{"name", "m"}, {"ftop", ftop}};
        QTest::newRow(name) << m << QStringLiteral("m;0;0;;%1;0;0;0;0;;;;").arg(shown);
    };
    // ftop keeps six significant digits, where the generic conversion keeps fifteen, so 123.4567
    // loses its last digit on the way out.
    withFtop("ftop six digits", 123.4567, "123.457");
    withFtop("ftop small", 0.00001, "1e-05");
    withFtop("ftop large", 2.5e6, "2.5e+06");
    withFtop("ftop half", 0.5, "0.5");
    // Both texts must come through untouched; filling a pattern with one arg() call after another
    // would put later values in their place.
    QTest::newRow("percent in a text")
        << QVariantMap{{"name", "%1"}, {"Type", 2}, {"ntex", "%2"}}
        << "%1;2;0;%2;0;0;0;0;0;;;;";
    // tsp is stored as text but written as an integer, so a text that is not a number gives 0.
    QTest::newRow("negative integer, text tsp not a number")
        << QVariantMap{{"name", "n"}, {"Type", -12}, {"tsp", "x"}} << "n;-12;0;;0;0;0;0;0;;;;";
    QTest::newRow("text in a blob column is its UTF-8")
        << QVariantMap{{"name", "t"}, {"xtab", QStringLiteral("Aé")}} << "t;0;0;;0;0;0;0;0;;;;41c3a9";
    QTest::newRow("NULLs")
        << QVariantMap{{"name", QVariant()}, {"Type", QVariant()}, {"ftop", QVariant()},
                       {"vtab", QVariant()}}
        << ";0;0;;0;0;0;0;0;;;;";
}

void TestCIODataBase::modRows()
{
    QFETCH(QVariantMap, values);
    QFETCH(QString, text);
    // Declared first so that the folder is removed last, after the query and the connection on the
    // file in it are gone.
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("M3D.db"));
    QVERIFY(FixtureDb::create(path, FixtureDb::M3D));
    FixtureConnection conn(path);
    QVERIFY(FixtureDb::insertRow(conn.db(), QStringLiteral("MOD"), values));
    QSqlQuery q(conn.db());
    QVERIFY(q.exec(QStringLiteral("SELECT * FROM MOD")) && q.next());
    CIODataBase io;
    QCOMPARE(io.modRowToCsv(q), text);
}

void TestCIODataBase::otherFixedRows()
{
    QTemporaryDir tmp;
    const QString m3d = tmp.filePath(QStringLiteral("M3D.db"));
    const QString txy = tmp.filePath(QStringLiteral("TXY.db"));
    QVERIFY(FixtureDb::create(m3d, FixtureDb::M3D) && FixtureDb::create(txy, FixtureDb::TXY));
    FixtureConnection cm(m3d), ct(txy);
    CIODataBase io;

    QVERIFY(FixtureDb::insertRow(cm.db(), QStringLiteral("TEXTURE"),
                                 {{"xname", "a.tif"}, {"wd", 256}, {"ht", 128}, {"tex", QByteArray()}}));
    QSqlQuery q(cm.db());
    QVERIFY(q.exec(QStringLiteral("SELECT * FROM TEXTURE")) && q.next());
    // The blob was inserted empty, so nothing follows the last ";".
    QCOMPARE(io.textureRowToCsv(q), QStringLiteral("a.tif;256;128;"));

    QVERIFY(FixtureDb::insertRow(ct.db(), QStringLiteral("Arcs"),
                                 {{"aKey", "LFPG"}, {"dim1", 1}, {"tkoEdge", QByteArray("\x01\x02", 2)},
                                  {"dim2", 2}, {"dim3", 3}, {"dim4", 4},
                                  {"lndPath", QByteArray("\x03", 1)}}));
    QSqlQuery a(ct.db());
    QVERIFY(a.exec(QStringLiteral("SELECT * FROM Arcs")) && a.next());
    // The numbers and the blobs alternate. The two blob columns not given here leave the empty
    // fields before 3 and before 4.
    QCOMPARE(io.arcsRowToCsv(a), QStringLiteral("LFPG;1;0102;2;;3;;4;03"));

    QVERIFY(FixtureDb::insertRow(ct.db(), QStringLiteral("Light"),
                                 FixtureDb::distinctRow(FixtureDb::TXY, QStringLiteral("Light"), 1)));
    QSqlQuery l(ct.db());
    QVERIFY(l.exec(QStringLiteral("SELECT * FROM Light")) && l.next());
    // distinctRow makes values that show where they come from: with seed 1 the second column holds
    // 1002 and the seventh 1007, texts and blobs hold the column name and "#1". Two swapped
    // columns would therefore be noticed.
    QCOMPARE(io.lightRowToCsv(l),
             QStringLiteral("aKey#1;1002;1003;1004;1005;1006;1007;") +
                 QString::fromLatin1(QByteArray("vTab#1").toHex()));

    QVERIFY(FixtureDb::insertRow(ct.db(), QStringLiteral("Pave"),
                                 FixtureDb::distinctRow(FixtureDb::TXY, QStringLiteral("Pave"), 2)));
    QSqlQuery p(ct.db());
    QVERIFY(p.exec(QStringLiteral("SELECT * FROM Pave")) && p.next());
    QCOMPARE(io.paveRowToCsv(p), QStringLiteral("aKey#2;2002;2003;2004;") +
                                     QString::fromLatin1(QByteArray("vTab#2").toHex()));
    // The conversion must not move the query, since a caller may be looping over it with next().
    QCOMPARE(p.at(), 0);
}

// A query that stands on no row gives every value in its NULL form.
void TestCIODataBase::fixedRowOffRow()
{
    QTemporaryDir tmp;
    const QString m3d = tmp.filePath(QStringLiteral("M3D.db"));
    QVERIFY(FixtureDb::create(m3d, FixtureDb::M3D));
    FixtureConnection cm(m3d);
    QSqlQuery q(cm.db());
    // The query has run but next() was not called, so it stands before the first row.
    QVERIFY(q.exec(QStringLiteral("SELECT * FROM MOD")));
    CIODataBase io;
    QCOMPARE(io.modRowToCsv(q), QStringLiteral(";0;0;;0;0;0;0;0;;;;"));
    // The layout belongs to the method, not to the query: a query on MOD, or one that never ran,
    // still gives the fields of TEXTURE or Arcs.
    QCOMPARE(io.textureRowToCsv(q), QStringLiteral(";0;0;"));
    QSqlQuery idle(cm.db());
    QCOMPARE(io.arcsRowToCsv(idle), QStringLiteral(";0;;0;;0;;0;"));
}

// No window is needed, so a QCoreApplication will do; Qt still needs an application object to load
// its SQL driver plugins.
QTEST_GUILESS_MAIN(TestCIODataBase)
#include "tst_ciodatabase.moc"
