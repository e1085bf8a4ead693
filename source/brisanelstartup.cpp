/*
 * Starts the program and supplies the format of its debug log. runBrisanel creates the application
 * object, deletes the earlier log, reads the system language once and passes it to both
 * translation functions, then shows the main window and enters the event loop. The two functions
 * split on "fr": one loads the program's English texts for other languages, the other loads Qt's
 * French texts. debugLogHandler appends what debugLogLine formats.
 */
#include "brisanelstartup.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QLocale>
#include <QTextStream>
#include <QTranslator>

#include <cstdlib>

#include "mainwindow.h"

const QString debugLogFileName = QStringLiteral("brisanel_debug.log");

QString systemLanguage()
{
    return QLocale::system().name().section(QLatin1Char('_'), 0, 0);
}

bool installTranslation(QTranslator &translator, const QString &language)
{
    // The tr() texts in the source are French, so "fr" needs no translator here, while "de" or "C"
    // gets the English file.
    if (language == QLatin1String("fr"))
        return false;
    qDebug() << "english version loaded";
    const QString name = QStringLiteral("brisanel_en");
    // An installed program is not started from its own folder.
    if (!translator.load(name, QDir::currentPath()))
        translator.load(name, QCoreApplication::applicationDirPath());
    // After two failed loads the translator is empty and installTranslator returns false.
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

int runBrisanel(int argc, char **argv)
{
    QApplication app(argc, argv);
    QFile::remove(debugLogFileName);
    const QString language = systemLanguage();
    qDebug() << "locale" << QLocale::system().name();
    // Both translators are installed before MainWindow is built, so texts translated in its
    // constructor use them, and being declared earlier they also outlive it.
    QTranslator translator;
    installTranslation(translator, language);
    QTranslator qtTranslator;
    installQtTranslation(qtTranslator, language);

    MainWindow window;
    window.show();
    return app.exec();
}

QString debugLogLine(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    // Level names are padded to eight characters so that the log's columns line up.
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
    // abort() flushes no open stream, so the line has to be written and the file closed before
    // this point.
    if (type == QtFatalMsg)
        abort();
}
