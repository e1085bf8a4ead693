#include <QtTest>

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

#include "ciodatabase.h"
#include "csvfixture.h"
#include "csvrecord.h"
#include "filesizelimit.h"
#include "modaldialog.h"

using Kind = FixtureDb::Kind;
// QTest data columns travel as QVariant, so the button type needs a meta type before
// wholeTableDeletion can use it in addColumn and QFETCH.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

namespace {

// Imports text through importDB; the boxes, named by their titles in order, are answered Ok
// but the first, which gets firstAnswer.
struct ImportRun
{
    bool result = false;
    QList<ModalDialogHelper::Seen> seen;
    QStringList problems;
    QStringList errors;
    QSet<QString> changedTables;
};

ImportRun importText(CsvImportFixture &f, const QByteArray &text, const QStringList &boxes,
                     QMessageBox::StandardButton firstAnswer = QMessageBox::Ok)
{
    ImportRun run;
    f.writeFile(QStringLiteral("update.csv"), text);
    QFile file(f.path(QStringLiteral("update.csv")));
    if (!file.open(QIODevice::ReadOnly))
        return run;
    ModalDialogHelper dialogs;
    for (int i = 0; i < boxes.size(); ++i)
        dialogs.answerMessageBox(i == 0 ? firstAnswer : QMessageBox::Ok, boxes.at(i));
    CIODataBase io;
    run.result = io.importDB(file, &f.settings);
    run.seen = dialogs.seen();
    run.problems = dialogs.problems();
    run.errors = io.errors;
    run.changedTables = io.changedTables;
    return run;
}

// Comparing this list checks the number and the order of the boxes at once, so a box too many
// fails the test too.
QStringList titles(const ImportRun &run)
{
    QStringList t;
    for (const auto &s : run.seen)
        t << s.title;
    return t;
}

// join puts the line end between the entries and the addition closes the last one: a and b become
// a\nb\n. An empty list still gives one line end, so the empty-file row passes a bare QByteArray
// instead.
QByteArray lines(const QStringList &l, const char *end = "\n")
{
    return (l.join(QString::fromLatin1(end)) + QString::fromLatin1(end)).toUtf8();
}

// Maps the keyword of a CSV record to the fixture database; RTE and ROUTE are the one pair spelled
// differently. Anything unknown falls through to TXY, so callers must pass a keyword that has
// tables in the catalogue.
Kind kindOf(const QString &keyword)
{
    if (keyword == "GEN") return FixtureDb::GEN;
    if (keyword == "WPT") return FixtureDb::WPT;
    if (keyword == "RTE") return FixtureDb::ROUTE;
    if (keyword == "M3D") return FixtureDb::M3D;
    if (keyword == "OBJ") return FixtureDb::OBJ;
    return FixtureDb::TXY;
}

} // namespace

class TestCsvImport : public QObject
{
    Q_OBJECT
private slots:
    void everyTable_data();
    void everyTable();
    void numbersKeepEveryDigit_data();
    void numbersKeepEveryDigit();
    void records_data();
    void records();
    void blobs_data();
    void blobs();
    void missingDatabaseShowsOneBox();
    void sharedFailureStopsTheFile_data();
    void sharedFailureStopsTheFile();
    void refusedRowIsReportedAndCounted();
    void encodings_data();
    void encodings();
    void deletionKeys_data();
    void deletionKeys();
    void wholeTableDeletion_data();
    void wholeTableDeletion();
    void osm_data();
    void osm();
    void osmDeletionFailuresAreReported();
    void changedTablesAreThoseChanged_data();
    void changedTablesAreThoseChanged();
    void importFilesCancelled();
    void importFilesImportsChosenFile();
};

void TestCsvImport::everyTable_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("table");
    for (const CsvTable &t : CsvCatalogue::tables())
        QTest::newRow(qPrintable(t.keyword + " " + t.name)) << t.keyword << t.name;
}

// An addition record of each table stores every column from its field, by
// position; a deletion record by the first column removes it again.
void TestCsvImport::everyTable()
{
    QFETCH(QString, keyword);
    QFETCH(QString, table);
    const CsvTable *t = CsvCatalogue::find(keyword, table);
    CsvImportFixture f;
    QVERIFY(f.isValid());
    const Kind kind = kindOf(keyword);

    ImportRun run = importText(f, lines({CsvLines::addition(keyword, table, {}, 7)}), {"Importation"});
    QVERIFY2(run.result, qPrintable(run.errors.join('\n')));
    QCOMPARE(titles(run), QStringList{"Importation"});

    QSqlQuery q(f.db(kind));
    QVERIFY(q.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(table)));
    QVERIFY(q.next());
    QCOMPARE(q.record().count(), t->columnCount());
    for (int c = 0; c < t->columnCount(); ++c) {
        const QString expected = QStringLiteral("%1#7").arg(t->columns.at(c));
        if (t->isBlob(c))
            QCOMPARE(q.value(c).toByteArray(), expected.toUtf8());
        else
            QCOMPARE(q.value(c).toString(), expected);
    }
    QVERIFY(!q.next());
    q.finish();

    const QString key = t->columns.at(0);
    run = importText(f, lines({QStringLiteral("%1;%2;-;%3;%3#7").arg(keyword, table, key)}), {"Importation"});
    QVERIFY(run.result);
    QCOMPARE(f.rows(kind, QStringLiteral("SELECT count(*) FROM \"%1\"").arg(table)), QStringList{"0"});
}

void TestCsvImport::numbersKeepEveryDigit_data()
{
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("table");
    QTest::newRow("GEN NAV") << "GEN" << "NAV";
    QTest::newRow("WPT WPT") << "WPT" << "WPT";
    QTest::newRow("RTE ATSROUTE") << "RTE" << "ATSROUTE";
    QTest::newRow("GEN RWY") << "GEN" << "RWY";
}

// Numbers written with every digit are stored with every digit, as numbers.
void TestCsvImport::numbersKeepEveryDigit()
{
    QFETCH(QString, keyword);
    QFETCH(QString, table);
    const CsvTable *t = CsvCatalogue::find(keyword, table);
    QVERIFY(t);
    const Kind kind = kindOf(keyword);
    const QVariantMap row = FixtureDb::distinctRow(kind, table, 5);
    QMap<QString, QString> texts;
    for (auto it = row.begin(); it != row.end(); ++it)
        texts.insert(it.key(), it.value().toString());
    CsvImportFixture f;
    QVERIFY(f.isValid());
    const ImportRun run = importText(f, lines({CsvLines::addition(keyword, table, texts)}), {"Importation"});
    QVERIFY2(run.result, qPrintable(run.errors.join('\n')));

    QSqlQuery q(f.db(kind));
    QVERIFY(q.exec(QStringLiteral("SELECT * FROM \"%1\"").arg(table)) && q.next());
    const QVariantList expected = FixtureDb::rowValues(kind, table, row);
    QCOMPARE(q.record().count(), expected.size());
    for (int c = 0; c < expected.size(); ++c) {
        const QVariant got = q.value(c);
        QVERIFY2(got.type() == expected.at(c).type() && got.toString() == expected.at(c).toString(),
                 qPrintable(QStringLiteral("%1: %2 (%3) for %4").arg(t->columns.at(c), got.toString(),
                                                                     got.typeName(), expected.at(c).toString())));
    }
}

void TestCsvImport::records_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("reportHas"); // in the last box's text
    QTest::addColumn<QStringList>("navRows"); // ukeys in NAV afterwards

    const QString k1 = CsvLines::nav("K1"), k2 = CsvLines::nav("K2"), k3 = CsvLines::nav("K3");
    QString short1 = k1;
    // A NAV addition has 3 leading fields and 17 values, 20 in all. Cutting at the last semicolon
    // leaves 19, the number the report quotes.
    short1.truncate(short1.lastIndexOf(';')); // 16 values

    QTest::newRow("additions") << lines({k1, k2}) << true << QStringList{"Importation"} << "update.csv"
                               << QStringList{"K1", "K2"};
    // Extra empty fields at the end do not count against a record. The empty reportHas matches any
    // text, so such a row leaves the report unchecked.
    QTest::newRow("CRLF, trailing ;") << lines({k1 + ";", k2 + ";;"}, "\r\n") << true
                                      << QStringList{"Importation"} << "" << QStringList{"K1", "K2"};
    QTest::newRow("last line without line end") << (k1 + "\n" + k2).toUtf8() << true
                                                << QStringList{"Importation"} << "" << QStringList{"K1", "K2"};
    QTest::newRow("empty file") << QByteArray() << true << QStringList{"Importation"} << "update.csv"
                                << QStringList{};
    // ukey identifies a NAV row, so REPLACE drops the first K1 before it inserts the second, and
    // one row is left.
    QTest::newRow("replace by key") << lines({k1, CsvLines::addition("GEN", "NAV", {{"ukey", "K1"}, {"name", "X"}})})
                                    << true << QStringList{"Importation"} << "" << QStringList{"K1"};
    QTest::newRow("deletion, spaces around value") << lines({k1, k2, "GEN;NAV;-;ukey;  K1 "}) << true
                                                   << QStringList{"Importation"} << "" << QStringList{"K2"};
    // The trailing semicolon adds an empty sixth field; the fifth still holds NK2, so this deletes
    // one row and not the table.
    QTest::newRow("deletion by another column") << lines({k1, k2, "GEN;NAV;-;name;NK2;"}) << true
                                                << QStringList{"Importation"} << "" << QStringList{"K1"};
    QTest::newRow("deletion, key column in capitals") << lines({k1, k2, "GEN;NAV;-;UKEY;K2"}) << true
                                                      << QStringList{"Importation"} << "" << QStringList{"K1"};
    QTest::newRow("deletion, other column in mixed case") << lines({k1, k2, "GEN;NAV;-;Name;NK1"}) << true
                                                          << QStringList{"Importation"} << "" << QStringList{"K2"};
    QTest::newRow("short record skipped") << lines({short1, k2}) << false << QStringList{"Erreur SQL"}
                                          << "Ligne 1 : 19 champs au lieu de 20" << QStringList{"K2"};
    // Four fields must be refused and not read as an empty value, because GEN;NAV;-;ukey; with an
    // empty fifth field clears the whole table.
    QTest::newRow("short deletion skipped") << lines({k1, "GEN;NAV;-;ukey", k2}) << false
                                            << QStringList{"Erreur SQL"} << "2 enregistrement(s) appliqué(s), 1 en échec"
                                            << QStringList{"K1", "K2"};
    QTest::newRow("keyword alone skipped") << lines({"GEN", k2}) << false << QStringList{"Erreur SQL"}
                                           << "Ligne 1" << QStringList{"K2"};
    // A column name cannot be bound like a value, so it has to be one of the catalogue's; here the
    // text matches none and K1 stays.
    QTest::newRow("unknown key column skipped") << lines({k1, "GEN;NAV;-;ukey OR 1=1;K1", k2}) << false
                                                << QStringList{"Erreur SQL"} << "la colonne ukey OR 1=1 n'existe pas"
                                                << QStringList{"K1", "K2"};
    // An operation other than + and - is neither applied nor counted as a failure.
    QTest::newRow("other operation passed over") << lines({k1, "GEN;NAV;*;ukey;K1"}) << true
                                                 << QStringList{"Importation"} << "" << QStringList{"K1"};
    // A table is looked up under its own keyword: WPT exists, but not in GEN. Lines are counted
    // from 1, so the third entry is Ligne 3.
    QTest::newRow("unknown table skipped") << lines({k1, k2, "GEN;WPT;-;ukey;K1", k3}) << false
                                           << QStringList{"Erreur SQL"}
                                           << "Ligne 3 : La table WPT est inconnue dans la base de données GEN."
                                           << QStringList{"K1", "K2", "K3"};
    QTest::newRow("unknown keyword skipped") << lines({k1, "gen;NAV;-;ukey;K1", k2}) << false
                                             << QStringList{"Erreur SQL"}
                                             << "Ligne 2 : La base de données gen est inconnue.\ngen;NAV;-;ukey;K1"
                                             << QStringList{"K1", "K2"};
    QTest::newRow("ROUTE is no keyword") << lines({k1, "ROUTE;SIDSTAR;-;strm;X", k2}) << false
                                         << QStringList{"Erreur SQL"} << "La base de données ROUTE est inconnue."
                                         << QStringList{"K1", "K2"};
    // A blank line splits into one empty field, so the keyword in the message is empty and two
    // spaces meet.
    QTest::newRow("blank line reported") << lines({k1, "", k2}) << false << QStringList{"Erreur SQL"}
                                         << "Ligne 2 : La base de données  est inconnue." << QStringList{"K1", "K2"};
    QTest::newRow("every failure listed")
        << lines({short1, k2, "XXX", "GEN;NAV;-;ukey"}) << false << QStringList{"Erreur SQL"}
        << "1 enregistrement(s) appliqué(s), 3 en échec :\nLigne 1 : 19 champs au lieu de 20" << QStringList{"K2"};
    // The import does not check types, and SQLite keeps text that is no number as text even in a
    // numeric column.
    QTest::newRow("value not a number stored as it is")
        << lines({CsvLines::addition("GEN", "NAV", {{"ukey", "K1"}, {"nlat", "abc"}})}) << true
        << QStringList{"Importation"} << "" << QStringList{"K1"};
}

void TestCsvImport::records()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, result);
    QFETCH(QStringList, boxes);
    QFETCH(QString, reportHas);
    QFETCH(QStringList, navRows);

    CsvImportFixture f;
    QVERIFY(f.isValid());
    const ImportRun run = importText(f, text, boxes);
    QVERIFY2(run.problems.isEmpty(), qPrintable(run.problems.join('\n')));
    QCOMPARE(titles(run), boxes);
    QVERIFY2(run.seen.last().text.contains(reportHas), qPrintable(run.seen.last().text));
    QCOMPARE(run.result, result);
    QCOMPARE(f.rows(FixtureDb::GEN, "SELECT ukey FROM NAV ORDER BY ukey"), navRows);
}

void TestCsvImport::blobs_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("applied");
    QTest::addColumn<QString>("stored"); // typeof|hex of vTab

    QTest::newRow("mixed case") << "TXY;Pave;+;A1;3;0;4;0A0b" << true << "blob|0A0B";
    // The last semicolon opens an eighth, empty field, which makes the record complete; typeof
    // tells the empty blob from NULL.
    QTest::newRow("empty is zero bytes") << "TXY;Pave;+;A1;3;0;4;" << true << "blob|";
    QTest::newRow("odd digits") << "TXY;Pave;+;A1;3;0;4;0a0" << false << "";
    // The length is even, so this tests the digits themselves: QByteArray::fromHex would skip the
    // x without complaint.
    QTest::newRow("not hex") << "TXY;Pave;+;A1;3;0;4;0x0a" << false << "";
    QTest::newRow("trailing ; after blob") << "TXY;Pave;+;A1;3;0;4;ff;" << true << "blob|FF";
}

void TestCsvImport::blobs()
{
    QFETCH(QString, line);
    QFETCH(bool, applied);
    QFETCH(QString, stored);
    CsvImportFixture f;
    const ImportRun run = importText(f, lines({line}), {applied ? "Importation" : "Erreur SQL"});
    QCOMPARE(run.result, applied);
    QCOMPARE(titles(run), QStringList{applied ? "Importation" : "Erreur SQL"});
    if (!applied)
        QVERIFY2(run.seen.last().text.contains("vTab"), qPrintable(run.seen.last().text));
    const QStringList rows = f.rows(FixtureDb::TXY, "SELECT typeof(vTab), hex(vTab) FROM Pave");
    QCOMPARE(rows, applied ? QStringList{stored} : QStringList{});
    if (applied)
        QCOMPARE(f.rows(FixtureDb::TXY, "SELECT aKey, Type, aUse, Nbvt FROM Pave"), QStringList{"A1|3|0|4"});
}

void TestCsvImport::encodings_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("noted");        // the report says lines were read as Windows-1252
    QTest::addColumn<QStringList>("names"); // NAV names afterwards, by ukey

    // "@" stands for the bytes of the accented letter.
    auto record = [](const QString &ukey, const QString &name, const QByteArray &letter) {
        return CsvLines::addition("GEN", "NAV", {{"ukey", ukey}, {"name", name}}).toUtf8().replace('@', letter)
               + "\n";
    };
    const QString nimes = QString::fromUtf8("N\u00eemes");
    QTest::newRow("UTF-8") << record("K1", "N@mes", "\xc3\xae") << QStringList{"Importation"} << false
                           << QStringList{nimes};
    QTest::newRow("Windows-1252") << record("K1", "N@mes", "\xee") + record("K2", "CAF@", "\xc9")
                                  << QStringList{"Importation"} << true
                                  << QStringList{nimes, QString::fromUtf8("CAF\u00c9")};
    // Each line is decided on its own: a UTF-8 line keeps its letters beside a
    // Windows-1252 one, before it or after it.
    QTest::newRow("UTF-8 line, then a Windows-1252 one")
        << record("K1", "N@mes", "\xc3\xae") + record("K2", "@", "\xff") << QStringList{"Importation"} << true
        << QStringList{nimes, QString::fromUtf8("\u00ff")};
    QTest::newRow("Windows-1252 line, then a UTF-8 one") << record("K1", "@", "\xe9") + record("K2", "@", "\xc3\xa9")
                                                         << QStringList{"Importation"} << true
                                                         << QStringList{QString::fromUtf8("\u00e9"), QString::fromUtf8("\u00e9")};
    QTest::newRow("Windows-1252, a record refused") << record("K1", "N@mes", "\xee") + "XXX\n"
                                                    << QStringList{"Erreur SQL"} << true << QStringList{nimes};
}

void TestCsvImport::encodings()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, boxes);
    QFETCH(bool, noted);
    QFETCH(QStringList, names);
    CsvImportFixture f;
    QVERIFY(f.isValid());
    const ImportRun run = importText(f, text, boxes);
    QVERIFY2(run.problems.isEmpty(), qPrintable(run.problems.join('\n')));
    QCOMPARE(titles(run), boxes);
    QCOMPARE(run.seen.last().text.contains(QLatin1String("Windows-1252")), noted);
    QCOMPARE(f.rows(FixtureDb::GEN, "SELECT name FROM NAV ORDER BY ukey"), names);
}

// No M3D database: the SQL error box for the first failure only, the import
// goes on, and the end report counts and lists every failure.
void TestCsvImport::missingDatabaseShowsOneBox()
{
    CsvImportFixture f({FixtureDb::M3D});
    const QString mod = CsvLines::addition("M3D", "MOD");
    const ImportRun run = importText(f, lines({mod, "M3D;SCN;-;key;k", CsvLines::nav("K1"), mod}),
                                     {"SQL Error", "Erreur SQL"});
    QVERIFY2(run.problems.isEmpty(), qPrintable(run.problems.join('\n')));
    QCOMPARE(titles(run), (QStringList{"SQL Error", "Erreur SQL"}));
    QVERIFY(run.seen.at(0).text.startsWith("One of the query failed to execute.Error detail:"));
    QVERIFY2(run.errors.at(0).contains("table MOD"), qPrintable(run.errors.at(0)));
    QVERIFY2(run.errors.at(1).contains("table SCN"), qPrintable(run.errors.at(1)));
    QVERIFY(!run.result);
    QCOMPARE(run.errors.size(), 3);
    QVERIFY2(run.seen.last().text.contains("1 enregistrement(s) appliqué(s), 3 en échec"), qPrintable(run.seen.last().text));
    QVERIFY(run.seen.last().text.contains("Ligne 4"));
    QVERIFY(!run.seen.last().text.contains("arrêté"));
    QCOMPARE(f.rows(FixtureDb::GEN, "SELECT ukey FROM NAV"), QStringList{"K1"});
}

void TestCsvImport::sharedFailureStopsTheFile_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("boxes");
    QTest::newRow("read-only database") << "read-only" << QStringList{"SQL Error", "Erreur SQL"};
    QTest::newRow("disk fills mid-import") << "full" << QStringList{"SQL Error", "Erreur SQL"};
    // The OSM deletions show no SQL error box of their own.
    QTest::newRow("OSM deletions, read-only database") << "read-only OSM" << QStringList{"Erreur SQL"};
}

// A failure that every later statement shares ends the file at once, with one
// box and a report that says how far it went; what was applied stays whole.
void TestCsvImport::sharedFailureStopsTheFile()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, boxes);
    CsvImportFixture f;
    constexpr int records = 3000;
    QStringList text{CsvLines::addition("WPT", "WPT")}; // another database: applied
    if (fault == "read-only OSM") {
        text << "OSM" << f.name(FixtureDb::OSM);
        for (int i = 0; i < records; ++i)
            text << QStringLiteral("w%1").arg(i);
    } else {
        for (int i = 0; i < records; ++i)
            text << CsvLines::nav(QStringLiteral("K%1").arg(i));
    }
    const FixtureDb::Kind kind = fault == "read-only OSM" ? FixtureDb::OSM : FixtureDb::GEN;
    if (fault.startsWith("read-only")) {
        QSqlDatabase db = f.db(kind);
        db.close();
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        QVERIFY(db.open());
    }
    QVERIFY(f.writeFile("update.csv", lines(text)));

    QFile file(f.path("update.csv"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    ModalDialogHelper dialogs;
    for (const QString &box : boxes)
        dialogs.answerMessageBox(QMessageBox::Ok, box);
    CIODataBase io;
    bool result = true;
    {
        FileSizeLimit limit;
        if (fault == "full")
            QVERIFY(limit.apply(QFileInfo(f.path(f.name(kind))).size())); // the database cannot grow
        result = io.importDB(file, &f.settings);
    }
    QVERIFY(!result);
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
    QStringList seen;
    for (const auto &box : dialogs.seen())
        seen << box.title;
    QCOMPARE(seen, boxes);

    const QString report = dialogs.seen().last().text;
    const QRegularExpressionMatch applied =
        QRegularExpression("(\\d+) enregistrement\\(s\\) appliqué\\(s\\), 1 en échec").match(report);
    QVERIFY2(applied.hasMatch(), qPrintable(report));
    const int appliedCount = applied.captured(1).toInt();
    // The WPT record, then every record before the failing one.
    const int stopLine = fault == "read-only OSM" ? 4 : appliedCount + 1;
    QVERIFY2(report.contains(QStringLiteral("Import arrêté à la ligne %1").arg(stopLine)), qPrintable(report));
    QCOMPARE(io.errors.size(), 1);
    QCOMPARE(f.rows(FixtureDb::WPT, "SELECT count(*) FROM WPT"), QStringList{"1"});
    if (fault == "read-only OSM") {
        QCOMPARE(appliedCount, 1);
    } else {
        QVERIFY2(fault == "full" ? appliedCount > 1 && appliedCount < records : appliedCount == 1,
                 qPrintable(report));
        QCOMPARE(f.rows(FixtureDb::GEN, "SELECT count(*) FROM NAV"), QStringList{QString::number(appliedCount - 1)});
        QCOMPARE(f.rows(FixtureDb::GEN, "PRAGMA integrity_check"), QStringList{"ok"});
    }
}

// A row the database refuses is reported at once (the first one only) and again at the end.
void TestCsvImport::refusedRowIsReportedAndCounted()
{
    CsvImportFixture f;
    {
        QSqlQuery q(f.db(FixtureDb::GEN));
        QVERIFY(q.exec("CREATE TRIGGER refuse BEFORE INSERT ON NAV WHEN NEW.ukey = 'BAD' "
                       "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    // A refusal of this one record is no reason to stop: the next ones still apply.
    const ImportRun run = importText(
        f, lines({CsvLines::nav("K1"), CsvLines::nav("BAD"), CsvLines::nav("BAD"), CsvLines::nav("K2")}),
        {"SQL Error", "Erreur SQL"});
    QCOMPARE(titles(run), (QStringList{"SQL Error", "Erreur SQL"}));
    QVERIFY(run.seen.at(0).text.contains("refused"));
    QVERIFY(run.seen.at(1).text.startsWith("Il y a eu des erreurs à l'importation\n"));
    QVERIFY(run.seen.at(1).text.contains("2 enregistrement(s) appliqué(s), 2 en échec"));
    QVERIFY(run.seen.at(1).text.contains("Ligne 2") && run.seen.at(1).text.contains("Ligne 3"));
    QVERIFY(!run.seen.at(1).text.contains("arrêté"));
    QVERIFY(!run.result);
    QCOMPARE(f.rows(FixtureDb::GEN, "SELECT ukey FROM NAV ORDER BY ukey"), (QStringList{"K1", "K2"}));
}

void TestCsvImport::wholeTableDeletion_data()
{
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("navRows");

    QTest::newRow("confirmed") << QMessageBox::Ok << true << QStringList{"Attention", "Importation"}
                               << QStringList{"K1", "K2"};
    // Cancel ends the whole file, not just the deletion: K1 and K2 are not added.
    QTest::newRow("cancelled") << QMessageBox::Cancel << false << QStringList{"Attention", "Import"}
                               << QStringList{"OLD1", "OLD2"};
    // What failed before the stop is still reported.
    QTest::newRow("cancelled after a bad record") << QMessageBox::Cancel << false
                                                  << QStringList{"Attention", "Import", "Erreur SQL"}
                                                  << QStringList{"OLD1", "OLD2"};
}

void TestCsvImport::wholeTableDeletion()
{
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, result);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, navRows);

    CsvImportFixture f;
    QVERIFY(importText(f, lines({CsvLines::nav("OLD1"), CsvLines::nav("OLD2")}), {"Importation"}).result);
    QStringList text{"GEN;NAV;-;ukey;;", CsvLines::nav("K1"), CsvLines::nav("K2")};
    if (boxes.size() == 3)
        text.prepend("GEN;NAV;-;ukey");
    const ImportRun run = importText(f, lines(text), boxes, answer);
    QVERIFY2(run.problems.isEmpty(), qPrintable(run.problems.join('\n')));
    QCOMPARE(titles(run), boxes);
    if (boxes.size() == 3)
        QVERIFY(run.seen.at(2).text.contains("Ligne 1"));
    QCOMPARE(run.seen.at(0).text,
             QStringLiteral("Vous allez effacer la totalité des données de la table NAV.\nVoulez vous continuer ?"));
    if (!result)
        QCOMPARE(run.seen.at(1).text, QStringLiteral("L'import a été annulé."));
    QCOMPARE(run.result, result);
    QCOMPARE(f.rows(FixtureDb::GEN, "SELECT ukey FROM NAV ORDER BY ukey"), navRows);
}

// The key of a deletion record loses the ASCII blanks at its ends, nothing else:
// a no-break space is a character of the key, and a key of one is no whole-table
// deletion (whose question, unanswered, would fail the test).
void TestCsvImport::deletionKeys_data()
{
    QTest::addColumn<QString>("key");        // field 4 as written
    QTest::addColumn<QStringList>("boxes");  // the question first, when asked
    QTest::addColumn<QStringList>("navRows"); // left, "~" standing for U+00A0

    const QStringList all{"K1", "~", "~K1", "K1~", "K1 X"};
    auto without = [&](const char *gone) {
        QStringList left = all;
        left.removeOne(QString::fromUtf8(gone));
        return left;
    };
    const QStringList report{"Importation"};
    QTest::newRow("plain key") << "K1" << report << without("K1");
    QTest::newRow("spaces around") << "  K1 " << report << without("K1");
    QTest::newRow("tab and form feed around") << "\tK1\f" << report << without("K1");
    QTest::newRow("vertical tab and carriage return around") << "\vK1\r" << report << without("K1");
    QTest::newRow("blank inside kept") << " K1 X " << report << without("K1 X");
    QTest::newRow("no-break space alone") << "~" << report << without("~");
    QTest::newRow("no-break space before") << "~K1" << report << without("~K1");
    QTest::newRow("no-break space after, spaces outside") << " K1~ " << report << without("K1~");
    QTest::newRow("no-break space next to no key") << "K2~" << report << all;
    QTest::newRow("spaces only: whole table, declined") << "   " << QStringList{"Attention", "Import"} << all;
}

void TestCsvImport::deletionKeys()
{
    QFETCH(QString, key);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, navRows);
    const QString nbsp(QChar(0x00a0));
    key.replace(QLatin1Char('~'), nbsp);
    for (QString &row : navRows)
        row.replace(QLatin1Char('~'), nbsp);

    CsvImportFixture f;
    QStringList stored;
    for (const char *k : {"K1", "~", "~K1", "K1~", "K1 X"})
        stored << CsvLines::nav(QString::fromUtf8(k).replace(QLatin1Char('~'), nbsp));
    QVERIFY(importText(f, lines(stored), {"Importation"}).result);

    // A field after the key, so that the line's own trimming leaves the key alone.
    const ImportRun run = importText(f, lines({QStringLiteral("GEN;NAV;-;ukey;%1;").arg(key)}), boxes,
                                     boxes.size() > 1 ? QMessageBox::Cancel : QMessageBox::Ok);
    QVERIFY2(run.problems.isEmpty(), qPrintable(run.problems.join('\n')));
    QCOMPARE(titles(run), boxes);
    QStringList left = f.rows(FixtureDb::GEN, "SELECT ukey FROM NAV");
    std::sort(left.begin(), left.end());
    std::sort(navRows.begin(), navRows.end());
    QCOMPARE(left, navRows);
}

void TestCsvImport::osm_data()
{
    QTest::addColumn<QString>("nameLine"); // "@" stands for the fixture's OSM file name
    QTest::addColumn<bool>("accepted");

    QTest::newRow("file of the OSM folder") << "@" << true;
    QTest::newRow("CRLF and blanks") << "  @ \r" << true;
    QTest::newRow("parent folder") << "../@" << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("absolute path") << "/tmp/@" << false;
    QTest::newRow("backslash") << "sub\\@" << false;
    // SQLite by default creates a file that it is told to open and does not find, so the test also
    // compares the folder before and after.
    QTest::newRow("missing file") << "nothere.db" << false;
    QTest::newRow("no name") << "" << false;
}

void TestCsvImport::osm()
{
    QFETCH(QString, nameLine);
    QFETCH(bool, accepted);

    CsvImportFixture f;
    const QString osmName = f.name(FixtureDb::OSM);
    {
        FixtureConnection c(f.path(osmName));
        QVERIFY(FixtureDb::insertRow(c.db(), "OSM_OBJ", {{"Ident", "w1"}}));
        QVERIFY(FixtureDb::insertRow(c.db(), "OSM_OBJ", {{"Ident", "w2"}}));
        QVERIFY(FixtureDb::insertRow(c.db(), "OSM_OBJ", {{"Ident", "GEN;NAV;-;ukey;;"}}));
    }
    const QString name = QString(nameLine).replace('@', osmName);
    QStringList before = QDir(f.dir()).entryList(QDir::Files);
    before << "update.csv";
    const ImportRun run =
        importText(f, lines({CsvLines::nav("K1"), "OSM;ignored", name, "w1", "GEN;NAV;-;ukey;;", "none"}),
                   {accepted ? "Importation" : "Erreur SQL"});
    QVERIFY2(run.problems.isEmpty(), qPrintable(run.problems.join('\n')));
    QCOMPARE(run.result, accepted);
    QCOMPARE(f.rows(FixtureDb::GEN, "SELECT ukey FROM NAV"), QStringList{"K1"});
    if (accepted) {
        QCOMPARE(titles(run), QStringList{"Importation"});
        QCOMPARE(f.settings.dbOSM, osmName);
        QCOMPARE(f.rows(FixtureDb::OSM, "SELECT Ident FROM OSM_OBJ"), QStringList{"w2"});
    } else {
        QCOMPARE(titles(run), QStringList{"Erreur SQL"});
        QVERIFY2(run.seen.at(0).text.contains("n'est pas un fichier du répertoire"), qPrintable(run.seen.at(0).text));
        QVERIFY(f.settings.dbOSM.isEmpty());
        // No database was made; the journals of the databases written stay beside them.
        QStringList after = QDir(f.dir()).entryList(QDir::Files);
        after = after.filter(QRegularExpression("^(?!.*-journal$)"));
        QCOMPARE(QSet<QString>(after.begin(), after.end()), QSet<QString>(before.begin(), before.end()));
        QVERIFY(!QFile::exists("/tmp/" + osmName));
        QCOMPARE(f.rows(FixtureDb::OSM, "SELECT count(*) FROM OSM_OBJ"), QStringList{"3"});
    }
}

// An OSM file whose deletions fail does not end with the success box.
void TestCsvImport::osmDeletionFailuresAreReported()
{
    CsvImportFixture f;
    {
        QSqlQuery q(f.db(FixtureDb::OSM));
        QVERIFY(q.exec("DROP TABLE OSM_OBJ"));
    }
    const ImportRun run = importText(f, lines({"OSM", f.name(FixtureDb::OSM), "w1", "w2"}), {"Erreur SQL"});
    QCOMPARE(titles(run), QStringList{"Erreur SQL"});
    QVERIFY(run.seen.at(0).text.contains("0 enregistrement(s) appliqué(s), 2 en échec"));
    QVERIFY(!run.result);
}

void TestCsvImport::changedTablesAreThoseChanged_data()
{
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("changed"); // sorted, joined by ","
    const QString done = QStringLiteral("Importation");
    const QString failed = QStringLiteral("Erreur SQL");
    QTest::newRow("navaid added") << QStringList{CsvLines::nav("K1")} << done << "NAV";
    QTest::newRow("deletion") << QStringList{"WPT;WPT;-;ukey;W1"} << done << "WPT";
    QTest::newRow("two kinds") << QStringList{"RTE;ATSROUTE;-;akey;A1", CsvLines::nav("K1")} << done
                               << "ATSROUTE,NAV";
    QTest::newRow("unknown table") << QStringList{"GEN;NOSUCH;+;x"} << failed << "";
    QTest::newRow("record too short") << QStringList{"GEN;NAV;+;x"} << failed << "";
    QTest::newRow("one applied, one refused") << QStringList{"GEN;NAV;+;x", "WPT;WPT;-;ukey;W1"} << failed << "WPT";
}

// What the window loads again after an import: the tables in which a record took effect.
void TestCsvImport::changedTablesAreThoseChanged()
{
    QFETCH(QStringList, records);
    QFETCH(QString, box);
    QFETCH(QString, changed);
    CsvImportFixture f;
    QVERIFY(f.isValid());
    const ImportRun run = importText(f, lines(records), {box});
    QVERIFY2(run.problems.isEmpty(), qPrintable(run.problems.join('\n')));
    QStringList tables = run.changedTables.values();
    tables.sort();
    QCOMPARE(tables.join(','), changed);
}

void TestCsvImport::importFilesCancelled()
{
    CsvImportFixture f;
    ModalDialogHelper dialogs;
    dialogs.answerReject(QStringLiteral("Ouvrir un fichier d'import"));
    CIODataBase io;
    io.importFiles(&f.settings);
    QCOMPARE(dialogs.seenCount(), 1);
    QCOMPARE(dialogs.seen().at(0).className, QStringLiteral("QFileDialog"));
    QCOMPARE(dialogs.seen().at(0).title, QStringLiteral("Ouvrir un fichier d'import"));
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
}

void TestCsvImport::importFilesImportsChosenFile()
{
    CsvImportFixture f;
    QVERIFY(f.writeFile("chosen.CSV", lines({CsvLines::nav("K1")})));
    ModalDialogHelper dialogs;
    dialogs.answerFileDialog(f.path("chosen.CSV"), QStringLiteral("Ouvrir un fichier d'import"));
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("Importation terminée"));
    CIODataBase io;
    io.importFiles(&f.settings);
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
    QCOMPARE(dialogs.seenCount(), 2);
    QCOMPARE(dialogs.seen().at(1).text, QStringLiteral("Importation terminée\n %1").arg(f.path("chosen.CSV")));
    QCOMPARE(f.rows(FixtureDb::GEN, "SELECT ukey FROM NAV"), QStringList{"K1"});
    QCOMPARE(io.changedTables, QSet<QString>{"NAV"});
}

// QTEST_MAIN sets up the QApplication that the message boxes need. The moc file is included after
// the class because Q_OBJECT is used in a source file.
QTEST_MAIN(TestCsvImport)
#include "tst_csvimport.moc"
