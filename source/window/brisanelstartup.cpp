#include "brisanelstartup.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QStyle>
#include <QTextStream>
#include <QTranslator>
#include <QWindow>

#include <cstdlib>

#include "mainwindow.h"

const QString debugLogFileName = QStringLiteral("brisanel_debug.log");

QString systemLanguage()
{
    return QLocale::system().name().section(QLatin1Char('_'), 0, 0);
}

bool installTranslation(QTranslator &translator, const QString &language)
{
    if (language == QLatin1String("fr"))
        return false;
    qDebug() << "english version loaded";
    const QString name = QStringLiteral("brisanel_en");
    // An installed program is not started from its own folder.
    if (!translator.load(name, QDir::currentPath()))
        translator.load(name, QCoreApplication::applicationDirPath());
    return QCoreApplication::installTranslator(&translator);
}

bool installQtTranslation(QTranslator &translator, const QString &language)
{
    if (language != QLatin1String("fr"))
        return false;
    const QString name = QStringLiteral("qtbase_fr");
    if (!translator.load(name, QLibraryInfo::location(QLibraryInfo::TranslationsPath))
        && !translator.load(name, QCoreApplication::applicationDirPath()))
        return false;
    return QCoreApplication::installTranslator(&translator);
}

QRect fittedWindowGeometry(const QSize &size, const QSize &minimum, const QRect &available,
                           const QMargins &frame)
{
    const QSize room = available.size().shrunkBy(frame);
    if (size.width() <= room.width() && size.height() <= room.height())
        return QRect();
    const QSize fitted = size.boundedTo(room).expandedTo(minimum);
    const QSize outer = fitted.grownBy(frame);
    const int x = available.x() + qMax(0, (available.width() - outer.width()) / 2);
    const int y = available.y() + qMax(0, (available.height() - outer.height()) / 2);
    return QRect(QPoint(x + frame.left(), y + frame.top()), fitted);
}

bool mapKeepsItsShare(int mapHeight, int windowHeight)
{
    return 5 * qint64(mapHeight) >= 2 * qint64(windowHeight);
}

void fitWindowIntoArea(MainWindow &window, const QRect &available)
{
    // The window manager frames the window a little after it is shown: until then, allow for a
    // title bar of the style's height.
    QMargins frame = window.windowHandle() ? window.windowHandle()->frameMargins() : QMargins();
    if (frame.isNull())
        frame.setTop(window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window));
    window.arrangeDocksFor(available.size().shrunkBy(frame));
    // A form drawn for smaller fonts may be narrower than its docks need. (Only once shown are
    // the layouts of tabbed docks up to date: before, their needs read smaller.)
    const QSize wanted = window.size().expandedTo(window.minimumSizeHint());
    const QRect fitted = fittedWindowGeometry(wanted, window.minimumSize(), available, frame);
    if (fitted.isNull()) {
        window.resize(wanted);
        return;
    }
    window.resize(fitted.size());
    // A window's position is that of its frame.
    window.move(fitted.topLeft() - QPoint(frame.left(), frame.top()));
}

void fitWindowToScreen(MainWindow &window)
{
    if (const QScreen *screen = window.screen())
        fitWindowIntoArea(window, screen->availableGeometry());
}

int runBrisanel(int argc, char **argv)
{
    QApplication app(argc, argv);
    QFile::remove(debugLogFileName);
    const QString language = systemLanguage();
    qDebug() << "locale" << QLocale::system().name();
    QTranslator translator;
    installTranslation(translator, language);
    QTranslator qtTranslator;
    installQtTranslation(qtTranslator, language);

    MainWindow window;
    window.show();
    // No window geometry is kept between runs: every start is a first one.
    fitWindowToScreen(window);
    return app.exec();
}

QString debugLogLine(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    const char *level = "debug   ";
    switch (type) {
    case QtDebugMsg:
    case QtInfoMsg:
        level = "debug   ";
        break;
    case QtWarningMsg:
        level = "warning ";
        break;
    case QtCriticalMsg:
        level = "critical";
        break;
    case QtFatalMsg:
        level = "fatal   ";
        break;
    }
    // Filled in one pass, so a "%1" in a function name or a message stays as it is.
    return QStringLiteral("[%1] (%2 : %3) - %4")
        .arg(QLatin1String(level),
             context.function ? QString::fromUtf8(context.function) : QString(),
             QString::number(context.line), msg);
}

void debugLogHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    QFile file(debugLogFileName);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        QTextStream out(&file);
        out << debugLogLine(type, context, msg) << '\n';
        out.flush();
        file.close();
    }
    if (type == QtFatalMsg)
        abort();
}
