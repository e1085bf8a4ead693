/*
 * Exports tables, 3D models and 3D projects from fixture databases through CIODataBase, and checks
 * the result, the dialogs shown and the file written. The answers to the dialogs are queued on a
 * ModalDialogHelper before the exporter is called, because the dialogs open inside that call. The
 * round trip also feeds the exported file to an import into a second fixture and compares the two
 * databases value by value. The refused exports are checked for leaving an older file as it was,
 * or for making none.
 */
#include <QtTest>

#include <cerrno>
#include <cstring>

#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>
#include <memory>

#include "ciodatabase.h"
#include "csvfixture.h"
#include "modaldialog.h"

namespace {

// The marker keeps a file that cannot be opened apart from an empty one, so a comparison fails
// with a telling value.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// The titles come in the order the dialogs appeared, so comparing the list checks their number and
// order as well.
QStringList titlesOf(const ModalDialogHelper &d)
{
    QStringList t;
    for (const auto &s : d.seen())
        t << s.title;
    return t;
}

// Every row of a table, every column with its type, for comparing two databases.
QList<QVariantList> tableRows(QSqlDatabase db, const QString &table, const QString &order)
{
    QList<QVariantList> rows;
    QSqlQuery q(db);
    // A failed query gives one row with a marker, since an empty list would look like an empty
    // table.
    if (!q.exec(QStringLiteral("SELECT * FROM \"%1\" ORDER BY %2").arg(table, order)))
        return {{QStringLiteral("<query failed>")}};
    while (q.next()) {
        QVariantList row;
        for (int i = 0; i < q.record().count(); ++i)
            row << q.value(i);
        rows << row;
    }
    return rows;
}

// Stops at the first row that fails; the rows before it stay in the table, so callers wrap the
// call in QVERIFY and end the test.
bool insertRows(QSqlDatabase db, FixtureDb::Kind kind, const QString &table, const QList<QVariantMap> &rows)
{
    for (const QVariantMap &r : rows)
        if (!FixtureDb::insertRow(db, table, r))
            return false;
    Q_UNUSED(kind);
    return true;
}

// Generated values fill the row, and an override replaces the value of its column: row(k, "OBJ",
// 1, {{"scn", "5"}}) differs from the plain seed 1 row in scn alone.
QVariantMap row(FixtureDb::Kind kind, const QString &table, int seed, const QVariantMap &overrides = {})
{
    QVariantMap r = FixtureDb::distinctRow(kind, table, seed);
    for (auto it = overrides.begin(); it != overrides.end(); ++it)
        r[it.key()] = it.value();
    return r;
}

// Imports path into the fixture, the boxes (named by a piece of their text) answered Ok:
// whole-table deletions confirmed.
bool importInto(CsvImportFixture &f, const QString &path, const QStringList &boxes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    ModalDialogHelper dialogs;
    for (const QString &box : boxes)
        dialogs.answerMessageBox(QMessageBox::Ok, box);
    CIODataBase io;
    const bool ok = io.importDB(file, &f.settings);
    // A true result is not enough. The number of dialogs must equal the number of boxes named, so
    // a question that was skipped or an extra warning also fails the import.
    if (!ok || !dialogs.problems().isEmpty() || dialogs.seenCount() != boxes.size()) {
        for (const auto &s : dialogs.seen())
            qWarning() << "import box" << s.title << s.text;
        qWarning() << dialogs.problems();
        return false;
    }
    return true;
}

} // namespace

// Each test function makes its own fixture, so no rows or files pass from one to the next and any
// of them can be run alone.
class TestCsvExport : public QObject
{
    Q_OBJECT
private slots:
    void navFileLayout();
    void roundTrip_data();
    void roundTrip();
    void emptyTableTouchesNothing();
    void existingFileKeptOnNo();
    void openFailureIsReported();
    void valueWithSeparatorIsRefused_data();
    void valueWithSeparatorIsRefused();
    void modelFile();
    void modelNotFound();
    void modelNameWithSeparatorIsRefused();
    void projectFile();
};

void TestCsvExport::navFileLayout()
{
    CsvImportFixture f;
    QVERIFY(insertRows(f.db(FixtureDb::GEN), FixtureDb::GEN, "NAV",
                       {row(FixtureDb::GEN, "NAV", 1), row(FixtureDb::GEN, "NAV", 2), row(FixtureDb::GEN, "NAV", 3)}));
    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("NAVAID ont été exportés"));
    CIODataBase io;
    const QString out = f.path("nav.csv");
    QVERIFY(io.exportAllNAV(f.name(FixtureDb::GEN), out));
    QCOMPARE(titlesOf(dialogs), QStringList{"Exportation"});
    QCOMPARE(dialogs.seen().at(0).text, QStringLiteral("3 NAVAID ont été exportés dans %1").arg(out));

    const QByteArray text = readAll(out);
    // The file must end with a line feed, which is cut off before the split; otherwise split()
    // would add an empty fifth line to the one deletion record and three rows.
    QVERIFY(text.endsWith(";\n"));
    QVERIFY(!text.contains('\r'));
    const QList<QByteArray> lines = text.left(text.size() - 1).split('\n');
    QCOMPARE(lines.size(), 4);
    // The deletion record has an empty key value. This is the form that clears the whole table,
    // for which the import in roundTrip() asks a confirmation.
    QCOMPARE(lines.at(0), QByteArray("GEN;NAV;-;ukey;;"));
    for (int i = 1; i < 4; ++i) {
        QVERIFY(lines.at(i).startsWith("GEN;NAV;+;"));
        QVERIFY(lines.at(i).endsWith(';'));
        QCOMPARE(lines.at(i).split(';').size(), 21); // 3 + 17 values + the empty field after the last ";"
    }
    QVERIFY(lines.at(2).contains(";ukey#2;"));
}

void TestCsvExport::roundTrip_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("NAV") << "NAV";
    QTest::newRow("WPT") << "WPT";
    QTest::newRow("M3D") << "M3D";
    QTest::newRow("OBJ") << "OBJ";
}

// Export from one set of databases, import into an empty one: every column
// of every row comes back with its value and type.
void TestCsvExport::roundTrip()
{
    QFETCH(QString, what);
    CsvImportFixture from;
    CsvImportFixture to;
    QVERIFY(from.isValid() && to.isValid());
    CIODataBase io;
    const QString out = from.path("export.csv");
    auto dialogs = std::make_unique<ModalDialogHelper>();
    const bool table = what == "NAV" || what == "WPT";
    // The two kinds of export end with differently worded boxes: the table exports count their
    // rows, while a model or project is named as saved.
    dialogs->answerMessageBox(QMessageBox::Ok, table ? QStringLiteral("ont été exportés")
                                                     : QStringLiteral("a été enregistré dans"));

    // The order column makes the two row lists comparable by index, and puts the rows that must
    // not be exported last, where removeLast() drops them below.
    struct Table { FixtureDb::Kind kind; QString name; QString order; };
    QList<Table> compared;
    QStringList importBoxes{"Importation terminée"};

    if (what == "NAV" || what == "WPT") {
        const FixtureDb::Kind kind = what == "NAV" ? FixtureDb::GEN : FixtureDb::WPT;
        QList<QVariantMap> rows;
        for (int seed = 1; seed <= 3; ++seed)
            rows << row(kind, what, seed);
        rows[1][what == "NAV" ? "nlat" : "wlat"] = 175236.123456789; // a real that needs its 15 digits
        // Quotes, an apostrophe, a comma and an accent are ordinary text in this format, so they
        // must come back unchanged and not cause a refusal.
        rows[2]["name"] = QStringLiteral("Orléans \"sud\", l'aérodrome");
        QVERIFY(insertRows(from.db(kind), kind, what, rows));
        QVERIFY(what == "NAV" ? io.exportAllNAV(from.name(kind), out) : io.exportAllWPT(from.name(kind), out));
        // What the file clears is really cleared: a row only the target had is gone.
        QVERIFY(FixtureDb::insertRow(to.db(kind), what, row(kind, what, 9)));
        importBoxes.prepend("Vous allez effacer la totalité"); // the whole-table question first
        compared << Table{kind, what, "ukey"};
    } else if (what == "M3D") {
        const auto k = FixtureDb::M3D;
        // Asking for "tree.smf" must also bring its companion "treeN.smf", the same name with an N
        // before the dot, and the textures both name in ntex. The explicit lengths make vtab
        // exactly the bytes 0a ff and ntab an empty blob that is not null.
        QVERIFY(insertRows(from.db(k), k, "MOD",
                           {row(k, "MOD", 1, {{"name", "tree.smf"}, {"tsp", "1"}, {"ntex", "bark"},
                                              {"vtab", QByteArray("\x0a\xff", 2)}, {"ntab", QByteArray("", 0)}}),
                            row(k, "MOD", 2, {{"name", "treeN.smf"}, {"ntex", "leaf"}, {"tsp", "1"}}),
                            row(k, "MOD", 3, {{"name", "zother"}})}));
        // The length of 3 is needed because the data starts with a zero byte, where a plain C
        // string would end.
        QVERIFY(insertRows(from.db(k), k, "TEXTURE",
                           {row(k, "TEXTURE", 1, {{"xname", "bark"}, {"tex", QByteArray("\x00\x01\x02", 3)}}),
                            row(k, "TEXTURE", 2, {{"xname", "leaf"}})}));
        QVERIFY(io.exportM3D(from.name(k), "tree.smf", out));
        compared << Table{k, "MOD", "name"} << Table{k, "TEXTURE", "xname"};
        // The third model was not asked for.
        QVERIFY(FixtureDb::insertRow(to.db(k), "MOD", row(k, "MOD", 3, {{"name", "zother"}})));
    } else {
        const auto k = FixtureDb::OBJ;
        // The project "paris" owns scenes 5 and 6, and scene 6 has no objects. Objects belong to a
        // scene through scn, so the two with "5" must be exported, while "lyon" and its object in
        // scene 7 must not.
        QVERIFY(insertRows(from.db(k), k, "FNM",
                           {row(k, "FNM", 1, {{"scene", "paris"}, {"scnno", 5}}),
                            row(k, "FNM", 2, {{"scene", "paris"}, {"scnno", 6}}),
                            row(k, "FNM", 3, {{"scene", "lyon"}, {"scnno", 7}})}));
        QVERIFY(insertRows(from.db(k), k, "OBJ",
                           {row(k, "OBJ", 1, {{"scn", "5"}}), row(k, "OBJ", 2, {{"scn", "5"}}),
                            row(k, "OBJ", 3, {{"scn", "7"}})}));
        QVERIFY(io.exportOBJ(from.name(k), QDir(from.dir()), "paris", out));
        // The export also makes a folder named after the project inside the directory it was
        // given.
        QVERIFY(QDir(from.path("paris")).exists());
        compared << Table{k, "FNM", "key"} << Table{k, "OBJ", "name"};
    }
    QVERIFY2(dialogs->problems().isEmpty(), qPrintable(dialogs->problems().join('\n')));
    // One dialog, the closing message, is all that may appear: the file is new, so there is
    // nothing to ask about overwriting.
    QCOMPARE(dialogs->seenCount(), 1);
    dialogs.reset(); // its answer used; the import has its own helper
    QVERIFY(importInto(to, out, importBoxes));

    for (const Table &t : compared) {
        // The source still holds the rows that were not asked for, so the last row is taken off
        // the expected list before the comparison: "zother" for the models, "lyon" for the
        // projects, the scene 7 object for the objects.
        QList<QVariantList> expected = tableRows(from.db(t.kind), t.name, t.order);
        if (what == "M3D" && t.name == "MOD")
            expected.removeLast(); // "zother"
        if (what == "OBJ" && t.name != "OBJ")
            expected.removeLast(); // lyon
        if (what == "OBJ" && t.name == "OBJ")
            expected.removeLast(); // scene 7
        // The target's own "zother" was put in before the import. Dropping it and then comparing
        // sizes shows that importing a model leaves other models in place.
        QList<QVariantList> actual = tableRows(to.db(t.kind), t.name, t.order);
        if (what == "M3D" && t.name == "MOD")
            actual.removeLast(); // the target's own "zother"
        // The sizes are compared first because the loops index the actual rows by the expected
        // count.
        QCOMPARE(actual.size(), expected.size());
        for (int r = 0; r < expected.size(); ++r)
            for (int c = 0; c < expected.at(r).size(); ++c) {
                const QVariant &e = expected.at(r).at(c);
                const QVariant &a = actual.at(r).at(c);
                // QVariant's == compares doubles fuzzily, which would let a lost digit pass.
                const bool same = e.type() == a.type()
                    && (e.type() == QVariant::Double ? e.toDouble() == a.toDouble() : e == a);
                QVERIFY2(same,
                         qPrintable(QStringLiteral("%1 row %2 column %3: %4 (%5) vs %6 (%7)")
                                        .arg(t.name).arg(r).arg(c).arg(a.toString(), a.typeName(), e.toString(),
                                                                       e.typeName())));
            }
    }
}

// No answer is queued and no dialog may appear: an empty table ends the export with false before
// the question about the existing file is asked.
void TestCsvExport::emptyTableTouchesNothing()
{
    CsvImportFixture f;
    QVERIFY(f.writeFile("keep.csv", "old"));
    ModalDialogHelper dialogs;
    CIODataBase io;
    QVERIFY(!io.exportAllNAV(f.name(FixtureDb::GEN), f.path("keep.csv")));
    QVERIFY(!io.exportAllWPT(f.name(FixtureDb::WPT), f.path("keep.csv")));
    QCOMPARE(dialogs.seenCount(), 0);
    QCOMPARE(readAll(f.path("keep.csv")), QByteArray("old"));
}

void TestCsvExport::existingFileKeptOnNo()
{
    CsvImportFixture f;
    QVERIFY(FixtureDb::insertRow(f.db(FixtureDb::WPT), "WPT", row(FixtureDb::WPT, "WPT", 1)));
    QVERIFY(f.writeFile("keep.csv", "old"));
    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::No, QStringLiteral("existe déja"));
    CIODataBase io;
    // Answering No makes the export return false without a further message, so the question is the
    // only dialog in the list.
    QVERIFY(!io.exportAllWPT(f.name(FixtureDb::WPT), f.path("keep.csv")));
    QCOMPARE(titlesOf(dialogs), QStringList{"Attention"});
    QCOMPARE(dialogs.seen().at(0).text,
             QStringLiteral("Le fichier %1 existe déja.\nVoulez vous l'écraser ?").arg(f.path("keep.csv")));
    QCOMPARE(readAll(f.path("keep.csv")), QByteArray("old"));
}

void TestCsvExport::openFailureIsReported()
{
    CsvImportFixture f;
    // The row is needed to get as far as opening the file, because an empty table ends the export
    // earlier and silently.
    QVERIFY(FixtureDb::insertRow(f.db(FixtureDb::GEN), "NAV", row(FixtureDb::GEN, "NAV", 1)));
    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("Impossible d'ouvrir le fichier"));
    CIODataBase io;
    // The parent folders do not exist, so opening the file fails with ENOENT, whose text is
    // expected at the end of the message.
    const QString out = f.path("no/such/folder/nav.csv");
    QVERIFY(!io.exportAllNAV(f.name(FixtureDb::GEN), out));
    QCOMPARE(titlesOf(dialogs), QStringList{"Erreur CSV"});
    // The system's reason follows.
    QCOMPARE(dialogs.seen().at(0).text, QStringLiteral("exportNAV: Impossible d'ouvrir le fichier %1\n%2")
                                            .arg(out, QString::fromLocal8Bit(std::strerror(ENOENT))));
}

void TestCsvExport::valueWithSeparatorIsRefused_data()
{
    QTest::addColumn<QString>("exporter");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("refused"); // as the box names it
    // A semicolon would split the value into two fields, and a line feed or carriage return could
    // break the record in two. The bad value sits in the second of three rows, so a good row has
    // come before it when the export is refused.
    QTest::newRow("NAV semicolon") << "NAV" << "A;B" << "table NAV, clé ukey#2";
    QTest::newRow("NAV line feed") << "NAV" << "A\nB" << "table NAV, clé ukey#2";
    QTest::newRow("NAV carriage return") << "NAV" << "A\rB" << "table NAV, clé ukey#2";
    QTest::newRow("WPT semicolon") << "WPT" << "A;B" << "table WPT, clé ukey#2";
    // The bad value is in the companion houseN.x, while the model asked for, house.x, is good: the
    // check must cover the rows that are pulled in as well.
    QTest::newRow("M3D companion model") << "M3D" << "A;B" << "table MOD, clé houseN.x";
    QTest::newRow("OBJ placed object") << "OBJ" << "A\nB" << "table OBJ, clé name#2";
}

// A row left out of a file that begins with its deletion records would be
// deleted where the file is imported: the whole export is refused instead,
// and an older file stays as it was.
void TestCsvExport::valueWithSeparatorIsRefused()
{
    QFETCH(QString, exporter);
    QFETCH(QString, value);
    QFETCH(QString, refused);
    CsvImportFixture f;
    CIODataBase io;
    const QString out = f.path("export.csv");
    // Holds the export for later, so that the set-up differs for each exporter but the checks
    // after it are shared.
    std::function<bool()> run;
    if (exporter == "NAV" || exporter == "WPT") {
        const auto k = exporter == "NAV" ? FixtureDb::GEN : FixtureDb::WPT;
        QVERIFY(insertRows(f.db(k), k, exporter,
                           {row(k, exporter, 1), row(k, exporter, 2, {{"name", value}}), row(k, exporter, 3)}));
        // k is captured by value because it goes out of scope at the end of this block, before
        // run() is called. What is captured by reference lives until the end of the test.
        run = [&, k] { return exporter == "NAV" ? io.exportAllNAV(f.name(k), out) : io.exportAllWPT(f.name(k), out); };
    } else if (exporter == "M3D") {
        const auto k = FixtureDb::M3D;
        QVERIFY(insertRows(f.db(k), k, "MOD",
                           {row(k, "MOD", 1, {{"name", "house.x"}}),
                            row(k, "MOD", 2, {{"name", "houseN.x"}, {"ntex", value}})}));
        run = [&] { return io.exportM3D(f.name(FixtureDb::M3D), "house.x", out); };
    } else {
        const auto k = FixtureDb::OBJ;
        QVERIFY(insertRows(f.db(k), k, "FNM", {row(k, "FNM", 1, {{"scene", "p"}, {"scnno", 4}})}));
        QVERIFY(insertRows(f.db(k), k, "OBJ",
                           {row(k, "OBJ", 1, {{"scn", "4"}}), row(k, "OBJ", 2, {{"scn", "4"}, {"desc", value}})}));
        run = [&] { return io.exportOBJ(f.name(FixtureDb::OBJ), QDir(f.dir()), "p", out); };
    }
    QVERIFY(f.writeFile("export.csv", "old"));
    ModalDialogHelper dialogs;
    // The overwrite is agreed to, so if the old content survives, the refusal kept it and not the
    // user's answer.
    dialogs.answerMessageBox(QMessageBox::Yes, QStringLiteral("existe déja"));
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("rien n'a été exporté"));
    QVERIFY(!run());
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
    QCOMPARE(titlesOf(dialogs), (QStringList{"Attention", "Erreur CSV"}));
    QVERIFY2(dialogs.seen().at(1).text.contains(refused), qPrintable(dialogs.seen().at(1).text));
    QVERIFY2(dialogs.seen().at(1).text.contains("rien n'a été exporté dans " + out), qPrintable(dialogs.seen().at(1).text));
    QCOMPARE(readAll(out), QByteArray("old"));
    // The pattern also matches longer names, and hidden files are listed, so a partly written file
    // left beside the old one would show up here.
    QCOMPARE(QDir(f.dir()).entryList({"export.csv*"}, QDir::Files | QDir::Hidden), QStringList{"export.csv"});
}

void TestCsvExport::modelFile()
{
    CsvImportFixture f;
    const auto k = FixtureDb::M3D;
    // The texture "wall" is named but has no TEXTURE row, and ftop has 17 significant digits,
    // which must all be found in the text below.
    QVERIFY(insertRows(f.db(k), k, "MOD",
                       {row(k, "MOD", 1, {{"name", "house"}, {"ntex", "wall"}, {"ftop", 123.45678901234567},
                                          {"vtab", QByteArray("\x0a\xff", 2)}})}));
    QVERIFY(f.writeFile("house.csv", "old"));
    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Yes, QStringLiteral("existe déja"));
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été enregistré dans"));
    CIODataBase io;
    QVERIFY(io.exportM3D(f.name(k), "house", f.path("house.csv")));
    // The closing box for a saved model has an empty title, unlike the "Exportation" box of the
    // table exports.
    QCOMPARE(titlesOf(dialogs), (QStringList{"Attention", ""}));
    QCOMPARE(dialogs.seen().at(1).text,
             QStringLiteral("L'objet 3D house a été enregistré dans %1").arg(f.path("house.csv")));
    // No dot: the model is its own companion; no texture row: no texture records.
    const QList<QByteArray> lines = readAll(f.path("house.csv")).split('\n');
    // A deletion record and a model record, written twice, make four lines; the fifth piece is the
    // empty text after the last line feed.
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(0), QByteArray("M3D;MOD;-;name;house;"));
    // Type is not overridden above, so the generated value for seed 1 is what must follow the name
    // in the record.
    const QString type = FixtureDb::distinctRow(k, "MOD", 1).value("Type").toString();
    QVERIFY2(lines.at(1).startsWith("M3D;MOD;+;house;" + type.toLatin1() + ';'), lines.at(1).constData());
    QVERIFY2(lines.at(1).contains(";wall;123.45678901234567;"), lines.at(1).constData());
    // Blobs are written as lower-case hex digits: the bytes 0a ff become 0aff, so a line feed byte
    // inside one cannot break the line.
    QVERIFY(lines.at(1).contains(";0aff;"));
    // The repeated pair is harmless on import: its deletion record removes the model added by the
    // first pair before the second adds it again.
    QCOMPARE(lines.at(2), lines.at(0));
    QCOMPARE(lines.at(3), lines.at(1));
    QVERIFY(lines.at(4).isEmpty());
}

void TestCsvExport::modelNotFound()
{
    CsvImportFixture f;
    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("Impossible de trouver l'objet"));
    CIODataBase io;
    QVERIFY(!io.exportM3D(f.name(FixtureDb::M3D), "ghost", f.path("g.csv")));
    QCOMPARE(titlesOf(dialogs), QStringList{"Erreur SQL"});
    QCOMPARE(dialogs.seen().at(0).text,
             QStringLiteral("Impossible de trouver l'objet ghost dans la base de donnée %1").arg(f.name(FixtureDb::M3D)));
    // The failed search must not leave an empty file behind.
    QVERIFY(!QFile::exists(f.path("g.csv")));
}

// Its deletion record would otherwise read "name;a" and delete the model "a".
void TestCsvExport::modelNameWithSeparatorIsRefused()
{
    CsvImportFixture f;
    const auto k = FixtureDb::M3D;
    // The name is the key here, so the separator would spoil the deletion record as well as the
    // model's own record.
    QVERIFY(FixtureDb::insertRow(f.db(k), "MOD", row(k, "MOD", 1, {{"name", "a;b"}})));
    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("de la table MOD contient"));
    CIODataBase io;
    QVERIFY(!io.exportM3D(f.name(k), "a;b", f.path("m.csv")));
    QCOMPARE(titlesOf(dialogs), QStringList{"Erreur CSV"});
    QVERIFY(dialogs.seen().at(0).text.contains("MOD"));
    QVERIFY(!QFile::exists(f.path("m.csv")));
}

void TestCsvExport::projectFile()
{
    CsvImportFixture f;
    const auto k = FixtureDb::OBJ;
    // Two rows name scene 4 and one names scene 8. Only scene 4 gets an object below, which tests
    // a repeated scene and an empty one together.
    QVERIFY(insertRows(f.db(k), k, "FNM",
                       {row(k, "FNM", 1, {{"scene", "p"}, {"scnno", 4}}), row(k, "FNM", 2, {{"scene", "p"}, {"scnno", 4}}),
                        row(k, "FNM", 3, {{"scene", "p"}, {"scnno", 8}})}));
    QVERIFY(FixtureDb::insertRow(f.db(k), "OBJ", row(k, "OBJ", 1, {{"scn", "4"}})));
    ModalDialogHelper dialogs;
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("a été enregistré dans"));
    CIODataBase io;
    QVERIFY(io.exportOBJ(f.name(k), QDir(f.dir()), "p", f.path("p.csv")));
    QCOMPARE(dialogs.seen().at(0).text, QStringLiteral("Le projet 3D p a été enregistré dans %1").arg(f.path("p.csv")));
    // The nine pieces are the FNM deletion at 0, its three rows at 1 to 3, the scene 4 deletion at
    // 4 and 6, its object at 5 and 7, and the empty end at 8.
    const QList<QByteArray> lines = readAll(f.path("p.csv")).split('\n');
    // FNM group, then scene 4 twice (two rows name it), nothing for the empty scene 8.
    QCOMPARE(lines.size(), 1 + 3 + 2 * 2 + 1);
    QCOMPARE(lines.at(0), QByteArray("OBJ;FNM;-;scene;p;"));
    QCOMPARE(lines.at(4), QByteArray("OBJ;OBJ;-;scn;4;"));
    QVERIFY(lines.at(5).startsWith("OBJ;OBJ;+;"));
    // The second scene 4 group opens with the same deletion record, so read in order it replaces
    // the first group and does not double its object.
    QCOMPARE(lines.at(6), lines.at(4));
}

QTEST_MAIN(TestCsvExport)
#include "tst_csvexport.moc"
