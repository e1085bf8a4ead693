// Times the search on databases of a whole world's size: generated airports (with runways),
// navaids and waypoints in fixture GEN and WPT databases, then exact and near searches by key,
// identifier and name, each printed beside the time of the bare SQL statements it runs.
// Usage: searchbench [airports navaids waypoints]   (default 30000 11000 120000)
#include "cfpwaypoint.h"
#include "fixturedb.h"
#include "navsearch.h"
#include "sqlmgr.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTreeWidget>
#include <QVariant>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

// Writes generated rows into two temporary databases, then prints one line per query case with the
// search time, the bare statement time and the time to fill a result tree. main creates the files
// and registers the connections, fill writes the tables through Inserter, and bestOf times each
// step of each case. The letters and placeName formulas produce both the rows and the query texts,
// so a multiplier changed in fill must change in main too. These two names are file names as well
// as connection names.
const char *genConn = "GEN.db";
const char *wptConn = "WPT.db";

QTextStream out(stdout);

// n letters from a number; the multiplier spreads neighbours over the alphabet.
QString letters(qint64 i, int n, qint64 multiplier)
{
    qint64 space = 1;
    for (int k = 0; k < n; ++k)
        space *= 26;
    // Results are unique for i below 26^n as long as the multiplier shares no factor with 26. With
    // n = 3 and multiplier 4001, i = 1 gives the base 26 digits 5, 23, 23, which is FXX, and i = 2
    // gives LVU.
    qint64 v = (i * multiplier) % space;
    QString s(n, QLatin1Char('A'));
    for (int k = n - 1; k >= 0; --k) {
        s[k] = QLatin1Char(char('A' + v % 26));
        v /= 26;
    }
    return s;
}

const char *const words[] = {"SAINT", "NORD", "PORT", "VILLE", "MONT", "LAC", "RIVER", "CITY",
                             "FIELD", "VALLEY", "GRAND", "NEW", "SAN", "LAKE", "BAY", "HILL",
                             "ROCK", "SPRINGS", "FORT", "CREEK", "ISLAND", "WEST", "EAST", "SUD"};
const int wordCount = int(sizeof words / sizeof words[0]);

// The words repeat, but the index at the end keeps each name different. With 24 words, 30 picks
// words[6] and words[1] and gives RIVER NORD 30.
QString placeName(int i)
{
    return QStringLiteral("%1 %2 %3")
        .arg(QLatin1String(words[i % wordCount]), QLatin1String(words[(i / wordCount) % wordCount]))
        .arg(i);
}

// One prepared INSERT per table, every column bound by position.
class Inserter
{
public:
    // The INSERT names no columns, so values must stand in table order; m_columns fixes both the
    // number of marks and the position of each value. A failed prepare shows only through isReady,
    // which callers check before inserting.
    Inserter(QSqlDatabase db, const QString &table) : m_q(db)
    {
        m_columns = FixtureDb::columnNames(db, table);
        QStringList marks;
        for (int i = 0; i < m_columns.size(); ++i)
            marks << QStringLiteral("?");
        m_ok = m_q.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(',')));
        m_defaults = FixtureDb::distinctRow(table, 1);
    }
    bool insert(const QVariantMap &values)
    {
        // A column the caller leaves out gets its value from m_defaults, so no position stays
        // unbound.
        for (int i = 0; i < m_columns.size(); ++i)
            m_q.bindValue(i, values.value(m_columns.at(i), m_defaults.value(m_columns.at(i))));
        if (!m_q.exec()) {
            out << "insert failed: " << m_q.lastError().text() << "\n";
            return false;
        }
        return true;
    }
    bool isReady() const { return m_ok; }

private:
    QSqlQuery m_q;
    QStringList m_columns;
    QVariantMap m_defaults;
    bool m_ok = false;
};

struct World
{
    int airports = 30000;
    int navaids = 11000;
    int waypoints = 120000;
    int runways = 0;
};

bool fill(const World &w, int *runways)
{
    QSqlDatabase gen = QSqlDatabase::database(genConn);
    QSqlDatabase wpt = QSqlDatabase::database(wptConn);
    // One transaction spans all inserts into this database; otherwise each INSERT would be
    // committed on its own, which is far slower.
    gen.transaction();
    Inserter apt(gen, "APT"), rwy(gen, "RWY"), nav(gen, "NAV");
    if (!apt.isReady() || !rwy.isReady() || !nav.isReady())
        return false;
    *runways = 0;
    for (int i = 0; i < w.airports; ++i) {
        const QString code = letters(i, 4, 7919);
        if (!apt.insert({{"ukey", code}, {"iden", code}, {"name", placeName(i)}, {"ctry", "XX"},
                         {"alat", double(i % 300000)}, {"alon", double(i % 1296000)}}))
            return false;
        static const char *const ends[][2] = {{"09", "27"}, {"04", "22"}, {"18", "36"}};
        // Airports get one, two or three runways in turn, linked through rapt, so 30000 airports
        // make 60000 runways.
        for (int r = 0; r <= i % 3; ++r) {
            if (!rwy.insert({{"rapt", code}, {"rhid", ends[r][0]}, {"rlid", ends[r][1]}}))
                return false;
            ++*runways;
        }
    }
    for (int i = 0; i < w.navaids; ++i) {
        const QString iden = letters(i, 3, 4001);
        // The key is the identifier plus digits, such as FXX1 for i = 1, so an exact search for
        // the three letters misses on ukey and matches on iden.
        if (!nav.insert({{"ukey", iden + QString::number(i % 97)}, {"iden", iden},
                         {"name", placeName(i + 7)}, {"ntyp", (i % 2) ? 1 : 8}, {"ctry", "XX"}}))
            return false;
    }
    gen.commit();

    wpt.transaction();
    Inserter way(wpt, "WPT");
    if (!way.isReady())
        return false;
    for (int i = 0; i < w.waypoints; ++i) {
        const QString iden = letters(i, 5, 104729);
        if (!way.insert({{"ukey", QStringLiteral("W%1").arg(i, 6, 10, QLatin1Char('0'))}, {"iden", iden},
                         {"name", i % 5 ? iden : placeName(i + 13)}, {"ctry", "XX"}, {"wloc", "78"}}))
            return false;
    }
    wpt.commit();
    return true;
}

// The statements the search runs, executed and stepped through without making records:
// per table the key columns in turn until one yields a row, and per airport its runways.
int bareSql(const QString &text, bool exact)
{
    struct Table { const char *conn, *table; };
    const Table tables[] = {{genConn, "APT"}, {genConn, "NAV"}, {wptConn, "WPT"}};
    const char *const columns[] = {"ukey", "iden", "name"};
    int rows = 0;
    QSqlQuery rwy(QSqlDatabase::database(genConn));
    rwy.setForwardOnly(true);
    rwy.prepare("SELECT * FROM RWY WHERE rapt = ?");
    for (const Table &t : tables) {
        QSqlQuery q(QSqlDatabase::database(t.conn));
        q.setForwardOnly(true);
        for (const char *column : columns) {
            const bool contains = qstrcmp(column, "name") == 0;
            q.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 %3 ?")
                          .arg(QLatin1String(t.table), QLatin1String(column),
                               QLatin1String(exact ? "=" : "LIKE")));
            // Near searches match keys and identifiers by prefix but names anywhere: YJ becomes
            // YJ% or %YJ%. Empty text leaves only wildcards, which match every non-null value.
            q.addBindValue(exact ? text : contains ? QString('%' + text + '%') : QString(text + '%'));
            q.exec();
            int found = 0;
            const bool airports = qstrcmp(t.table, "APT") == 0;
            while (q.next()) {
                ++found;
                if (airports) {
                    rwy.addBindValue(q.value(AptCol::ukey));
                    // Each runway counts as two rows, one per end, because main compares this
                    // total with the number of search results. An airport with three runways adds
                    // 1 + 3 * 2 = 7.
                    rwy.exec();
                    while (rwy.next())
                        found += 2;
                }
            }
            if (found) {
                rows += found;
                break;
            }
        }
    }
    return rows;
}

// The best of several runs; setup runs before each one, untimed.
double bestOf(int runs, const std::function<void()> &fn, const std::function<void()> &setup = [] {})
{
    // Larger than any real time, so the first run replaces it. The minimum is kept because other
    // work on the machine only lengthens a run.
    double best = 1e300;
    for (int i = 0; i < runs; ++i) {
        setup();
        QElapsedTimer t;
        t.start();
        fn();
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to come before QApplication is constructed, because Qt picks its platform plugin there;
    // the tree widget then works without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    World world;
    const QStringList args = app.arguments();
    if (args.size() == 4) {
        world.airports = args.at(1).toInt();
        world.navaids = args.at(2).toInt();
        world.waypoints = args.at(3).toInt();
    } else if (args.size() != 1) {
        std::fprintf(stderr, "usage: searchbench [airports navaids waypoints]\n");
        return 2;
    }

    // Declared before sql and so destroyed after it: the directory and its files outlive the
    // manager.
    QTemporaryDir dir;
    if (!dir.isValid() || !FixtureDb::create(dir.filePath(genConn), FixtureDb::GEN)
        || !FixtureDb::create(dir.filePath(wptConn), FixtureDb::WPT))
        return 1;
    SqlMgr sql;
    sql.addDB(genConn, dir.path());
    sql.addDB(wptConn, dir.path());

    QElapsedTimer fillTime;
    fillTime.start();
    if (!fill(world, &world.runways))
        return 1;
    out << QStringLiteral("%1 airports, %2 runways, %3 navaids, %4 waypoints written in %5 s\n")
               .arg(world.airports).arg(world.runways).arg(world.navaids).arg(world.waypoints)
               .arg(fillTime.elapsed() / 1000.0, 0, 'f', 1);

    struct Case { const char *label; QString text; bool exact; };
    // Each text is rebuilt from an index inside the filled range, so it has a match unless the
    // table is empty. With the default sizes these are YJLW for the airport and ANK for the
    // navaid.
    const QString airport = letters(world.airports / 2, 4, 7919);
    const QString navaid = letters(world.navaids / 2, 3, 4001);
    const QString waypoint = letters(world.waypoints / 2, 5, 104729);
    const Case cases[] = {
        {"exact key (airport)", airport, true},
        {"exact identifier (navaid)", navaid, true},
        {"exact name (airport)", placeName(world.airports / 3), true},
        {"exact identifier (waypoint)", waypoint, true},
        {"near key (airport, 2 letters)", airport.left(2), false},
        {"near identifier (waypoint, 3 letters)", waypoint.left(3), false},
        {"near name (word)", "SPRINGS", false},
        {"near, no match", "QZQZQZ", false},
        {"near, empty text (every row)", "", false},
    };

    NavSearchSources sources;
    sources.sql = &sql;
    sources.genConnection = genConn;
    sources.wptConnection = wptConn;
    // Owns the points handed to the search. Growing the vector moves the unique_ptrs, not the
    // points, so raw pointers given out earlier stay valid.
    std::vector<std::unique_ptr<CFpWaypoint>> points;
    auto newPoint = [&points] {
        points.push_back(std::make_unique<CFpWaypoint>());
        return points.back().get();
    };

    out << QStringLiteral("%1 %2 %3 %4 %5 %6\n")
               .arg("case", -40).arg("text", -20).arg("results", 8).arg("search ms", 10)
               .arg("bare SQL ms", 12).arg("tree ms", 8);
    for (const Case &c : cases) {
        const int runs = c.text.isEmpty() ? 2 : 5;
        int results = 0, bareRows = 0;
        QList<NavSearchResult> last;
        // Setup clears the results before the points, so no result outlives the points made for
        // it. It runs before each search, not after, so the last results remain for the tree.
        const double searchMs = bestOf(
            runs,
            [&] {
                last = searchNavData(sources, c.text, c.exact, 120, 5000, newPoint);
                results = last.size();
            },
            [&] {
                last.clear();
                points.clear();
            });
        const double bareMs = bestOf(runs, [&] { bareRows = bareSql(c.text, c.exact); });
        // The window empties the tree of the search before: that is timed too.
        QTreeWidget tree;
        tree.setColumnCount(5);
        const double treeMs = bestOf(runs, [&] { fillSearchTree(&tree, last); });
        // The bare row count is printed only when it differs from the number of results, a sign
        // that the two times do not cover the same rows.
        out << QStringLiteral("%1 %2 %3 %4 %5 %6%7\n")
                   .arg(QLatin1String(c.label), -40).arg('"' + c.text + '"', -20).arg(results, 8)
                   .arg(searchMs, 10, 'f', 2).arg(bareMs, 12, 'f', 2).arg(treeMs, 8, 'f', 2)
                   .arg(bareRows == results ? QString() : QStringLiteral("  (bare rows %1)").arg(bareRows));
        out.flush();
    }
    return 0;
}
