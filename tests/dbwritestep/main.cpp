// dbwritestep: applies one database change of the program's and kills itself
// (SIGKILL, as "kill -KILL" would) just before its Nth write to a file, so
// that a test can check what a killed program leaves behind.
//
//   dbwritestep <folder> import <update file> <N>
//   dbwritestep <folder> delete <navaid key> <N>
//
// The folder holds GEN.db and WPT.db, opened the program's way (SqlMgr::addDB).
// Every write SQLite makes through the system (pwrite, write, ftruncate) counts
// as one step; N = 0 never kills. A run that ends prints "writes <count>".

#include <QApplication>
#include <QFile>
#include <QSqlQuery>
#include <QTextStream>

#include <csignal>
#include <sqlite3.h>
#include <sys/types.h>
#include <unistd.h>

#include "cglobalvar.h"
#include "ciodatabase.h"
#include "modaldialog.h"
#include "sqlmgr.h"

namespace {

long writeCount = 0;
long killAt = 0;

void step()
{
    if (++writeCount == killAt)
        ::kill(::getpid(), SIGKILL);
}

using PwriteFn = ssize_t (*)(int, const void *, size_t, off_t);
using WriteFn = ssize_t (*)(int, const void *, size_t);
using TruncateFn = int (*)(int, off_t);
PwriteFn realPwrite = nullptr;
PwriteFn realPwrite64 = nullptr;
WriteFn realWrite = nullptr;
TruncateFn realTruncate = nullptr;

ssize_t countedPwrite(int fd, const void *buf, size_t n, off_t at)
{
    step();
    return realPwrite(fd, buf, n, at);
}

ssize_t countedPwrite64(int fd, const void *buf, size_t n, off_t at)
{
    step();
    return realPwrite64(fd, buf, n, at);
}

ssize_t countedWrite(int fd, const void *buf, size_t n)
{
    step();
    return realWrite(fd, buf, n);
}

int countedTruncate(int fd, off_t size)
{
    step();
    return realTruncate(fd, size);
}

// SQLite's unix layer reaches the system through a table of calls it lets us replace.
template <typename Fn>
void hook(sqlite3_vfs *vfs, const char *name, Fn *real, Fn counted)
{
    *real = reinterpret_cast<Fn>(vfs->xGetSystemCall(vfs, name));
    if (*real)
        vfs->xSetSystemCall(vfs, name, reinterpret_cast<sqlite3_syscall_ptr>(counted));
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 5) {
        QTextStream(stderr) << "usage: dbwritestep <folder> import|delete <file or key> <N>\n";
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString operation = QString::fromLocal8Bit(argv[2]);
    const QString argument = QString::fromLocal8Bit(argv[3]);
    killAt = QString::fromLocal8Bit(argv[4]).toLong();

    CGlobalVar settings;
    settings.dbGEN = QStringLiteral("GEN.db");
    settings.dbWPT = QStringLiteral("WPT.db");
    settings.sqlMgr->addDB(settings.dbGEN, folder);
    settings.sqlMgr->addDB(settings.dbWPT, folder);

    sqlite3_vfs *vfs = sqlite3_vfs_find(nullptr);
    if (!vfs || vfs->iVersion < 3)
        return 3;
    hook(vfs, "pwrite", &realPwrite, countedPwrite);
    hook(vfs, "pwrite64", &realPwrite64, countedPwrite64);
    hook(vfs, "write", &realWrite, countedWrite);
    hook(vfs, "ftruncate", &realTruncate, countedTruncate);

    bool ok = false;
    if (operation == QLatin1String("import")) {
        QFile file(argument);
        if (!file.open(QIODevice::ReadOnly))
            return 2;
        ModalDialogHelper dialogs;
        dialogs.answerMessageBox(QMessageBox::Ok, QStringLiteral("Importation terminée"));
        CIODataBase io;
        ok = io.importDB(file, &settings);
    } else if (operation == QLatin1String("delete")) {
        QSqlQuery q(QSqlDatabase::database(settings.dbGEN));
        ok = settings.sqlMgr->deleteNAV(argument, q);
    } else {
        return 2;
    }
    QTextStream(stdout) << "writes " << writeCount << '\n';
    return ok ? 0 : 1;
}
