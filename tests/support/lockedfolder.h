#ifndef LOCKEDFOLDER_H
#define LOCKEDFOLDER_H

#include <QString>

// A folder where no file can be made or removed while the files in it stay
// writable, as the folder of another user is to a program: a file can be
// written in place, not replaced through a temporary file beside it.
// Permission bits stop nothing for root, who runs the tests: the folder is
// then marked immutable (the attribute locks its entries, not the contents of
// its files); for another user its write bits go.
//
//   LockedFolder locked;
//   QVERIFY2(locked.lock(dir), qPrintable(locked.error()));
//   ... // the folder takes no new file; unlock() or the destructor undo it
//
// Unlock before the folder is removed.
class LockedFolder
{
public:
    LockedFolder() = default;
    ~LockedFolder() { unlock(); }
    LockedFolder(const LockedFolder &) = delete;
    LockedFolder &operator=(const LockedFolder &) = delete;

    // False, with the reason in error(), when the folder could not be locked,
    // or a file can still be made in it.
    bool lock(const QString &folder);
    void unlock();
    QString error() const { return m_error; }

private:
    QString m_folder;
    bool m_immutable = false;
    unsigned m_oldMode = 0;
    QString m_error;
};

// Points TMPDIR at a path where no folder can be made (a regular file) while it
// exists, and puts the old value back at the end.
class UnusableTempFolder
{
public:
    explicit UnusableTempFolder(const QString &fileInItsPlace);
    ~UnusableTempFolder();
    UnusableTempFolder(const UnusableTempFolder &) = delete;
    UnusableTempFolder &operator=(const UnusableTempFolder &) = delete;

    // False when a temporary folder can still be made.
    bool isUnusable() const;

private:
    QByteArray m_old;
    bool m_hadOld = false;
};

#endif // LOCKEDFOLDER_H
