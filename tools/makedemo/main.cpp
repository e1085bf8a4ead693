// makedemo: writes a demo simulator directory with a sample of French
// navigation data, for running and showing the program without the simulator.

#include "demodata.h"
#include "demowriter.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTextStream>

namespace {

// Returns the exit status 2 so that callers can end with "return usage(err)"; failures later in
// the run give 1, which lets a script tell a wrong call from a failed one.
int usage(QTextStream &err)
{
    err << "usage: makedemo [--force] <simulator directory>\n"
           "  Writes Arvandel.exe (placeholder), system/Arvandel.ini, the SQL databases\n"
           "  and the simulator's folders. A directory that already holds Arvandel.exe\n"
           "  is left alone unless --force is given, which makes the ini and the\n"
           "  databases anew and keeps every other file.\n";
    return 2;
}

}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    bool force = false;
    QString dir;
    const QStringList args = app.arguments().mid(1);
    // The option and the directory may come in either order. A second directory is refused, and so
    // is any other word starting with '-', so a folder named "-x" has to be given as "./-x".
    for (const QString &a : args) {
        if (a == QLatin1String("--force"))
            force = true;
        else if (a.startsWith(QLatin1Char('-')) || !dir.isEmpty())
            return usage(err);
        else
            dir = a;
    }
    if (dir.isEmpty())
        return usage(err);

    // The ":/" path names a resource built into the program, so no data file has to lie beside it.
    QFile source(QStringLiteral(":/demo/france.txt"));
    if (!source.open(QIODevice::ReadOnly)) {
        err << "makedemo: the embedded demo data is missing\n";
        return 1;
    }
    DemoData data;
    QString error;
    if (!parseDemoData(QString::fromUtf8(source.readAll()), &data, &error)) {
        err << "makedemo: france.txt " << error << '\n';
        return 1;
    }

    // The writer keeps a reference to data, not a copy, so data must outlive it.
    DemoWriter writer(dir, data);
    if (!writer.write(force)) {
        err << "makedemo: " << writer.errorText() << '\n';
        return 1;
    }
    out << "Demo simulator written to " << dir << ": " << data.airports.size() << " airports, "
        << data.navaids.size() << " navaids, " << data.waypoints.size() << " waypoints, "
        << data.airways.size() << " airways, " << data.procedures.size() << " procedures.\n";
    return 0;
}
