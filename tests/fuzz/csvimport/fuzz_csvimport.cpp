// The CSV update import (CIODataBase::importDB) on fixture databases of every kind.

#include "ciodatabase.h"
#include "csvfixture.h"
#include "fuzzsupport.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

#include <cstdlib>

namespace {

CsvImportFixture *fixture = nullptr;

void removeFixture()
{
    delete fixture;
    fixture = nullptr;
}

// Each input starts from empty tables, so that a finding replays from its input alone.
void emptyTables()
{
    for (FixtureDb::Kind kind : FixtureDb::allKinds()) {
        QSqlQuery q(fixture->db(kind));
        for (const QString &table : FixtureDb::tablesOf(kind))
            FUZZ_CHECK(q.exec(QStringLiteral("DELETE FROM \"%1\"").arg(table)));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    initFuzzApplication(argc, argv);
    // The first fixture of the process: its OSM database is "OSM_1.db", as the seeds name it.
    fixture = new CsvImportFixture;
    FUZZ_CHECK(fixture->isValid());
    std::atexit(removeFixture);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    emptyTables();
    const QByteArray bytes = fuzzBytes(data, size);
    FUZZ_CHECK(fixture->writeFile(QStringLiteral("update.csv"), bytes));
    QFile file(fixture->path(QStringLiteral("update.csv")));
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));

    CIODataBase io;
    const bool clean = io.importDB(file, &fixture->settings);

    // A clean import has no failure to report, and a failure names a line that the file has.
    FUZZ_CHECK(!clean || io.errors.isEmpty());
    const int lines = bytes.count('\n') + (bytes.isEmpty() || bytes.endsWith('\n') ? 0 : 1);
    static const QRegularExpression lineNumber(QStringLiteral("^Ligne (\\d+) : "));
    for (const QString &error : qAsConst(io.errors)) {
        const QRegularExpressionMatch m = lineNumber.match(error);
        if (m.hasMatch())
            FUZZ_CHECK(m.captured(1).toInt() >= 1 && m.captured(1).toInt() <= lines);
    }
    return 0;
}
