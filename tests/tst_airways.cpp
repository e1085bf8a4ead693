// Airways through a map point, on a fixture ROUTE database.

#include "airways.h"
#include "fixturedb.h"
#include "modaldialog.h"
#include "sqlmgr.h"

#include <QComboBox>
#include <QInputDialog>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// The functions under test get this name, not a database handle, so it must be the name
// initTestCase() opens the connection under.
const char *routeConn = "tst_airways_ROUTE.db";

struct Segment { const char *aaid; int seqn; const char *nvi1, *nvi2; };

// The row order matters: UN857 stands on both sides of UM616, so a search for PGS meets it twice
// and must list it once, ahead of UM616. "ABC" and "AB C" differ only by the inner blank, and UT10
// has an empty second end.
const Segment segments[] = {
    {"UN857", 1, "BOBSA", "PGS"},
    {"UM616", 1, "PGS", "RESMI"},
    {"UN857", 2, "PGS", "XAMAN"},
    {"UT10", 1, "ABC", ""},
    {"UY20", 1, "AB C", "DEF"},
};

} // namespace

// The cases read one database that initTestCase() fills once. A case that changes the table has to
// put it back, as routeGoneBeforeTheChoice() does with its own segment, or the expected lists of
// the others no longer hold.
class TestAirways : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void pointIdentifier_data();
    void pointIdentifier();
    void routesThroughPoint_data();
    void routesThroughPoint();
    void choice_data();
    void choice();
    void choiceOffersTheRoutesInRowOrder();
    void routeGoneBeforeTheChoice();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<FixtureConnection> m_route;
};

void TestAirways::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString path = m_dir.filePath("ROUTE.db");
    QVERIFY(FixtureDb::create(path, FixtureDb::ROUTE));
    m_route = std::make_unique<FixtureConnection>(path, routeConn);
    QVERIFY(m_route->isOpen());
    int seed = 1;
    for (const Segment &s : segments) {
        // The row starts with generated values for seeds 1 to 5; only the four columns the airway
        // search is tested on are then replaced.
        QVariantMap row = FixtureDb::distinctRow("ATSROUTE", seed++);
        row["aaid"] = s.aaid;
        row["seqn"] = s.seqn;
        row["nvi1"] = s.nvi1;
        row["nvi2"] = s.nvi2;
        QVERIFY(FixtureDb::insertRow(m_route->db(), "ATSROUTE", row));
    }
}

void TestAirways::cleanupTestCase()
{
    // Lets go of the database file before m_dir removes the folder that holds it.
    m_route.reset();
}

void TestAirways::pointIdentifier_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("ident");
    QTest::newRow("name and key") << "PGS-PGSFR" << "PGS";
    QTest::newRow("airport title without hyphen") << "LFPG" << "LFPG";
    QTest::newRow("trimmed first") << "  LFPG \t" << "LFPG";
    // Trimming comes before the cut: " PGS -PGSFR" becomes "PGS -PGSFR", and cutting at the hyphen
    // leaves "PGS " with its blank.
    QTest::newRow("blank before the hyphen stays") << " PGS -PGSFR" << "PGS ";
    // A hyphen at position 0 still counts as the separator, so the result is empty and not the
    // whole title.
    QTest::newRow("leading hyphen") << "-KEY" << "";
    // Names may hold hyphens; keys hold none.
    QTest::newRow("name with hyphens") << "CHARLES-DE-GAULLE-FR5CGZ1" << "CHARLES-DE-GAULLE";
    QTest::newRow("trailing hyphen") << "PGS-" << "PGS";
}

void TestAirways::pointIdentifier()
{
    QFETCH(QString, title);
    QFETCH(QString, ident);
    QCOMPARE(airwayPointIdentifier(title), ident);
}

void TestAirways::routesThroughPoint_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("point");
    QTest::addColumn<QStringList>("routes");
    // PGS is the second end of the first row and the first end of the next two, which gives UN857,
    // UM616, UN857 before the repeat is dropped.
    QTest::newRow("both ends, listed once at its first row")
        << routeConn << "PGS" << QStringList{"UN857", "UM616"};
    QTest::newRow("first end") << routeConn << "BOBSA" << QStringList{"UN857"};
    QTest::newRow("inner blank") << routeConn << "AB C" << QStringList{"UY20"};
    QTest::newRow("empty identifier matches an empty end") << routeConn << "" << QStringList{"UT10"};
    QTest::newRow("no airway") << routeConn << "LFPG" << QStringList();
    QTest::newRow("no ROUTE database") << "tst_airways_missing.db" << "PGS" << QStringList();
}

void TestAirways::routesThroughPoint()
{
    QFETCH(QString, connection);
    QFETCH(QString, point);
    QFETCH(QStringList, routes);
    SqlMgr sql;
    QCOMPARE(airwaysThroughPoint(sql, connection, point), routes);
}

// The answer and info columns also say which dialogs must appear: an empty one means that its
// dialog must stay away.
void TestAirways::choice_data()
{
    QTest::addColumn<QString>("connection");
    QTest::addColumn<QString>("wptTitle");
    QTest::addColumn<QString>("navTitle");
    QTest::addColumn<QString>("answer");   // item to choose, "cancel", or "" for no choice dialog
    QTest::addColumn<QString>("label");    // label of the choice dialog
    QTest::addColumn<QString>("info");     // text of the information box, "" for none
    QTest::addColumn<QString>("chosen");

    const QString list = "Liste des voies passant par le point %1";
    const QString none = "Le point %1 n'appartient à aucune voie aérienne";
    QTest::newRow("waypoint title") << routeConn << "PGS-PGSFR" << "" << "UM616"
                                    << list.arg("PGS") << "" << "UM616";
    // XAMAN and BOBSA both lie on UN857, so the chosen airway alone would not show which title was
    // used; the label naming XAMAN does.
    QTest::newRow("navaid title ignored when the waypoint has airways")
        << routeConn << "XAMAN-W3" << "BOBSA-X" << "UN857" << list.arg("XAMAN") << "" << "UN857";
    // The leading blank of the navaid title is trimmed too, as the label names plain PGS.
    QTest::newRow("navaid title tried next") << routeConn << "LFPG" << " PGS-PGSFR" << "UN857"
                                             << list.arg("PGS") << "" << "UN857";
    QTest::newRow("cancelled") << routeConn << "PGS-PGSFR" << "" << "cancel" << list.arg("PGS") << ""
                               << "";
    // The navaid title would find airways here, but it is not tried when the waypoint title is
    // empty.
    QTest::newRow("empty waypoint title does nothing") << routeConn << "" << "PGS-PGSFR" << "" << ""
                                                       << "" << "";
    QTest::newRow("no airway, no navaid title: silent") << routeConn << "LFPG" << "" << "" << "" << ""
                                                        << "";
    // When both titles fail, the box names the point tried last, LFPO, and not LFPG.
    QTest::newRow("no airway through either") << routeConn << "LFPG" << "LFPO-K" << "" << ""
                                              << none.arg("LFPO") << "";
    QTest::newRow("no ROUTE database") << "tst_airways_missing.db" << "PGS-PGSFR" << "PGS-X" << ""
                                       << "" << none.arg("PGS") << "";
}

void TestAirways::choice()
{
    QFETCH(QString, connection);
    QFETCH(QString, wptTitle);
    QFETCH(QString, navTitle);
    QFETCH(QString, answer);
    QFETCH(QString, label);
    QFETCH(QString, info);
    QFETCH(QString, chosen);

    QWidget parent;
    SqlMgr sql;
    ModalDialogHelper dialogs;
    if (answer == "cancel")
        dialogs.answerReject(QStringLiteral("Liste des voies passant par le point"));
    else if (!answer.isEmpty())
        dialogs.answerInputItem(answer, QStringLiteral("Liste des voies passant par le point"));
    if (!info.isEmpty())
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("n'appartient à aucune voie aérienne"));

    QCOMPARE(chooseAirwayThroughPoint(&parent, sql, connection, wptTitle, navTitle), chosen);

    // The whole list is compared, so a dialog that is missing, extra or worded differently fails
    // the row. No row expects both dialogs.
    QStringList expected;
    if (!answer.isEmpty())
        expected << "QInputDialog|Voie aérienne|" + label;
    if (!info.isEmpty())
        expected << "QMessageBox|Voies aériennes|" + info;
    QStringList seen;
    for (const ModalDialogHelper::Seen &s : dialogs.seen())
        seen << s.className + '|' + s.title + '|' + s.text;
    QCOMPARE(seen, expected);
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
}

void TestAirways::choiceOffersTheRoutesInRowOrder()
{
    QWidget parent;
    SqlMgr sql;
    ModalDialogHelper dialogs;
    QStringList offered;
    // Both start values are wrong on purpose: if the handler never reaches the dialog, the checks
    // for index 0 and for a fixed list fail.
    int current = -1;
    bool editable = true;
    dialogs.answerWith([&](QWidget *w) {
        auto *dialog = qobject_cast<QInputDialog *>(w);
        // An unexpected widget is closed so that the modal call returns and the test can fail; the
        // void() gives this return the lambda's void type.
        if (!dialog)
            return w->close(), void();
        offered = dialog->comboBoxItems();
        editable = dialog->isComboBoxEditable();
        if (auto *box = dialog->findChild<QComboBox *>())
            current = box->currentIndex();
        dialog->reject();
    }, QStringLiteral("Liste des voies passant par le point"));
    QCOMPARE(chooseAirwayThroughPoint(&parent, sql, routeConn, "PGS-PGSFR", ""), QString());
    QCOMPARE(offered, QStringList({"UN857", "UM616"}));
    QCOMPARE(current, 0);
    QVERIFY(!editable);
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
}

void TestAirways::routeGoneBeforeTheChoice()
{
    // The route's segments disappear while the dialog is open: the user is told.
    QSqlQuery q(m_route->db());
    // GONE is on this segment alone, so once the handler deletes it no airway passes through the
    // point, and the shared table is as it was before.
    QVERIFY(q.exec("INSERT INTO ATSROUTE (aaid, seqn, nvi1, nvi2) VALUES ('UZ99', 1, 'GONE', 'X')"));
    QWidget parent;
    SqlMgr sql;
    ModalDialogHelper dialogs;
    // The handler runs while the dialog is open, when the list offering UZ99 has already been
    // made. Choosing UZ99 after the deletion therefore picks an airway that no longer has a row.
    dialogs.answerWith([&](QWidget *w) {
        QSqlQuery del(m_route->db());
        del.exec("DELETE FROM ATSROUTE WHERE aaid = 'UZ99'");
        if (auto *dialog = qobject_cast<QInputDialog *>(w)) {
            dialog->setTextValue("UZ99");
            dialog->accept();
        } else {
            w->close();
        }
    }, QStringLiteral("Liste des voies passant par le point"));
    dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("n'appartient à aucune voie aérienne"));
    QCOMPARE(chooseAirwayThroughPoint(&parent, sql, routeConn, "GONE-1", ""), QString());
    // The choice dialog comes first, then the box. The navaid title is empty here, which is silent
    // when no airway was found to begin with, but a choice that fails is reported.
    QCOMPARE(dialogs.seenCount(), 2);
    QCOMPARE(dialogs.seen().at(1).text, QString("Le point GONE n'appartient à aucune voie aérienne"));
    QVERIFY2(dialogs.problems().isEmpty(), qPrintable(dialogs.problems().join('\n')));
}

QTEST_MAIN(TestAirways)
#include "tst_airways.moc"
