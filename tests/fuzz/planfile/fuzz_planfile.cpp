// The flight-plan file reader: read, legs, grid, map script, save, and the saved file read again.

#include "cflightplan.h"
#include "cplanenvironment.h"
#include "fuzzsupport.h"

#include <QDir>
#include <QSqlQuery>
#include <QTableWidget>

namespace {

// Reading and saving a plan needs the simulator's folder only.
class FolderEnvironment : public CPlanEnvironment
{
public:
    QString simulatorDir() const override { return fuzzWorkDir(); }
    // A default-constructed QSqlQuery has no result, so next() on it returns false and a lookup
    // finds nothing.
    QSqlQuery runwaysOf(const QString &) override { return QSqlQuery(); }
    QSqlQuery airport(const QString &) override { return QSqlQuery(); }
    QString latitudeText(double) const override { return QString(); }
    QString longitudeText(double) const override { return QString(); }
};

// Both are made once in LLVMFuzzerInitialize, shared by all runs and not deleted, so they last as
// long as the process.
FolderEnvironment *environment = nullptr;
QTableWidget *grid = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    initFuzzApplication(argc, argv);
    FUZZ_CHECK(QDir(fuzzWorkDir()).mkpath(QStringLiteral("Flightplan")));
    environment = new FolderEnvironment;
    grid = new QTableWidget(0, 10);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = fuzzWorkDir() + QStringLiteral("/input.fpl");
    FUZZ_CHECK(writeFuzzFile(input, fuzzBytes(data, size)));

    CFlightPlan plan(grid, 0, environment);
    // A false return counts as a crash, so the reader has to accept whatever bytes it is given, an
    // empty file included.
    FUZZ_CHECK(plan.readFplFile(input));
    // Taken before refresh() and saveFpl(), so the later checks compare with what reading alone
    // produced.
    const int points = plan.m_points.size();
    const QString script = plan.refresh();
    // The grid still holds the previous input's rows when refresh() starts; equality shows that
    // none of them stay behind.
    FUZZ_CHECK(grid->rowCount() == points);
    FUZZ_CHECK(script.startsWith(QLatin1String("clearFP();")) && script.endsWith(QLatin1String("pushFP();")));

    FUZZ_CHECK(plan.saveFpl(QStringLiteral("again.fpl")));
    // This plan is only read, not refreshed, so it needs no grid. Only the number of points is
    // compared, not their contents.
    CFlightPlan again(nullptr, 0, environment);
    FUZZ_CHECK(again.readFplFile(plan.flightplanDir() + QStringLiteral("/again.fpl")));
    FUZZ_CHECK(again.m_points.size() == points);
    return 0;
}
