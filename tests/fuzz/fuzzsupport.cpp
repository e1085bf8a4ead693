/*
 * Prepares a process in which fuzz targets can run Qt code unattended, with a shared temporary
 * folder, file helpers and a common failure exit. initFuzzApplication installs the message handler
 * and an application-wide event filter that closes message boxes, so no input waits for a user.
 * Failed checks abort, which libFuzzer reports as a crash.
 */
#include "fuzzsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

class MessageBoxAnswerer : public QObject
{
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto *box = qobject_cast<QMessageBox *>(watched)) {
                // Answered from the box's own event loop, once exec() runs it.
                QMetaObject::invokeMethod(box, [box] {
                    // Ok wins over Yes: a box with Ok and Cancel gets Ok, one with neither button
                    // is rejected so that exec() still returns.
                    for (QMessageBox::StandardButton b : {QMessageBox::Ok, QMessageBox::Yes}) {
                        if (QAbstractButton *button = box->button(b)) {
                            button->click();
                            return;
                        }
                    }
                    box->reject();
                }, Qt::QueuedConnection);
            }
        }
        return false;
    }
};

void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtFatalMsg)
        std::abort();
}

QTemporaryDir *workDir = nullptr;

void removeWorkDir()
{
    delete workDir;
    workDir = nullptr;
}

} // namespace

void initFuzzApplication(int *argc, char ***argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariable("BRISANEL_FUZZ_VERBOSE") != QLatin1String("1"))
        qInstallMessageHandler(quietMessages);
    // Qt gets the program name only: the rest are libFuzzer's options. The application lives
    // as long as the process, which libFuzzer ends with exit().
    static int qtArgc = 1;
    // Static because QApplication keeps referring to argc and argv for its whole life.
    static char *qtArgv[] = {(*argv)[0], nullptr};
    Q_UNUSED(argc)
    auto *app = new QApplication(qtArgc, qtArgv);
    app->installEventFilter(new MessageBoxAnswerer);
}

QString fuzzWorkDir()
{
    // The folder is made on the first call and shared by later ones; deleting the QTemporaryDir at
    // exit removes its contents too.
    if (!workDir) {
        workDir = new QTemporaryDir;
        if (!workDir->isValid())
            fuzzFailure("no temporary folder");
        std::atexit(removeWorkDir);
    }
    return workDir->path();
}

bool writeFuzzFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // The flush makes a late write error count as failure instead of passing unnoticed at close.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size() && f.flush();
}

QByteArray readFuzzFile(const QString &path)
{
    QFile f(path);
    // An unopenable file and an empty one look the same to the caller.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void fuzzFailure(const char *what)
{
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}
