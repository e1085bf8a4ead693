// Processor use of the program while the live trace follows simside: the main window on a
// simulator directory (one made by makedemo), shown at the screen's size, the map at a
// given centre and zoom, Trace pressed (and "Centre avion" when asked), simside writing a
// moving aircraft at the given interval; the process's processor time is read from
// /proc/self/stat over the measured seconds. simside's own time is not counted.
// Usage (under a real display or xvfb-run -a -s '-screen 0 1600x1000x24'):
//   tracebench <simulator dir> [--interval ms] [--centre] [--seconds s] [--zoom z] [--warmup s]
//              [--window WxH]   (the window's size; the screen's available size by default)
//              [--shot file.png] (the window as it stands at the end)
//              [--start lat,lon] (where the map and the aircraft start; 46.5,2.5 by default)
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSize>
#include <QTextStream>
#include <QTimer>
#include <QWebView>

#include <unistd.h>

#include "caircrafttrace.h"
#include "mainwindow.h"

namespace {

// User and system time of this process, in seconds.
double processSeconds()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // Fields after the command name, which is in parentheses and may hold spaces.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return 0;
    const double ticks = double(sysconf(_SC_CLK_TCK));
    return (fields.at(11).toDouble() + fields.at(12).toDouble()) / ticks;
}

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty() || args.first().startsWith("--")) {
        out << "usage: tracebench <simulator dir> [--interval ms] [--centre] [--seconds s] [--zoom z] [--warmup s] [--window WxH] [--shot file.png] [--start lat,lon]\n";
        return 2;
    }
    const QString simDir = QDir(args.takeFirst()).absolutePath();
    int interval = 100;
    int seconds = 30;
    int warmup = 5;
    int zoom = 6;
    bool centre = false;
    QSize windowSize;
    QString shot;
    QString start = QStringLiteral("46.5,2.5");
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == "--centre")
            centre = true;
        else if (a == "--interval" && !args.isEmpty())
            interval = args.takeFirst().toInt();
        else if (a == "--seconds" && !args.isEmpty())
            seconds = args.takeFirst().toInt();
        else if (a == "--warmup" && !args.isEmpty())
            warmup = args.takeFirst().toInt();
        else if (a == "--zoom" && !args.isEmpty())
            zoom = args.takeFirst().toInt();
        else if (a == "--start" && !args.isEmpty())
            start = args.takeFirst();
        else if (a == "--shot" && !args.isEmpty())
            shot = args.takeFirst();
        else if (a == "--window" && !args.isEmpty()) {
            const QStringList wh = args.takeFirst().split('x');
            windowSize = wh.size() == 2 ? QSize(wh.at(0).toInt(), wh.at(1).toInt()) : QSize();
        }
        else {
            out << "tracebench: unknown argument " << a << "\n";
            return 2;
        }
    }
    // The program expects to start two levels below the simulator directory.
    const QString startDir = simDir + "/Tools/Brisanel";
    if (!QDir().mkpath(startDir) || !QDir::setCurrent(startDir)) {
        out << "tracebench: cannot enter " << startDir << "\n";
        return 1;
    }
    // A first start would ask for the work directory: the folder it runs in, as scripts/run does.
    QFile ini(QStringLiteral("brisanel.ini"));
    if (!ini.exists() && ini.open(QIODevice::WriteOnly))
        ini.write(QString("[directory]\ndirWork=%1\n").arg(startDir).toUtf8());
    ini.close();

    MainWindow window;
    window.resize(windowSize.isValid() ? windowSize : app.primaryScreen()->availableSize());
    window.show();
    auto *view = window.findChild<QWebView *>("map");
    QElapsedTimer loading;
    loading.start();
    while (!window.runJavaScript("1").isValid() && loading.elapsed() < 30000)
        wait(50);
    wait(500);
    window.runJavaScript(QString("map.setCenter(new google.maps.LatLng(%1));map.setZoom(%2)").arg(start).arg(zoom));

    const QString name = QString("Local\\BrisanelTraceBench-%1").arg(QCoreApplication::applicationPid());
    QProcess simside;
    simside.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    simside.start(QCoreApplication::applicationDirPath() + "/simside",
                  {"--name", name, "--start", start, "--heading", "160", "--speed", "250", "--interval",
                   QString::number(interval)});
    QByteArray said;
    while (!said.contains("ready") && simside.waitForReadyRead(5000))
        said += simside.readAllStandardOutput();
    if (!said.contains("ready")) {
        out << "tracebench: simside did not start\n";
        return 1;
    }

    CAircraftTrace *trace = window.aircraftTrace();
    trace->setBlockName(name);
    int scripts = 0;
    QObject::connect(trace, &CAircraftTrace::traceScript, [&scripts] { ++scripts; });
    if (centre)
        window.findChild<QPushButton *>("pbCenterAcft")->click();
    window.findChild<QPushButton *>("pbTraceAcft")->click();
    if (!trace->isTracing()) {
        out << "tracebench: the trace did not start\n";
        return 1;
    }
    wait(warmup * 1000);

    scripts = 0;
    QElapsedTimer clock;
    clock.start();
    const double before = processSeconds();
    wait(seconds * 1000);
    const double used = processSeconds() - before;
    const double elapsed = clock.elapsed() / 1000.0;

    out << QString("map %1x%2 zoom %3, simside every %4 ms, centring %5: %6 % of a core over %7 s, %8 scripts sent\n")
               .arg(view ? view->width() : 0)
               .arg(view ? view->height() : 0)
               .arg(window.runJavaScript("map.getZoom()").toInt())
               .arg(interval)
               .arg(centre ? "on" : "off")
               .arg(100.0 * used / elapsed, 0, 'f', 1)
               .arg(elapsed, 0, 'f', 1)
               .arg(scripts);
    if (!shot.isEmpty() && !window.grab().save(shot))
        out << "tracebench: cannot write " << shot << "\n";
    window.findChild<QPushButton *>("pbTraceAcft")->click();
    simside.terminate();
    simside.waitForFinished(5000);
    return 0;
}
