#ifndef FILESIZELIMIT_H
#define FILESIZELIMIT_H

#include <QtGlobal>

#include <sys/resource.h>

// A full disk for the test process: while applied, every write that would
// take a file past the limit fails (EFBIG; SIGXFSZ is ignored so that the
// process goes on), whoever runs the test, root included. Only the soft limit
// is lowered, so lift() and the destructor can put the old limits back.
//
//   FileSizeLimit full(100);          // files stop growing at 100 bytes
//   QVERIFY(!writeSomething());
//   full.lift();                      // or leave the scope
//
// The limit holds for the whole process: apply it around the write under test
// only, after the set-up has written what it needs.
class FileSizeLimit
{
public:
    FileSizeLimit() = default;
    explicit FileSizeLimit(qint64 limitBytes) { apply(limitBytes); }
    ~FileSizeLimit() { lift(); }
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // False when the limit could not be set (the test should fail then).
    bool apply(qint64 limitBytes);
    void lift();
    bool isApplied() const { return m_applied; }

private:
    bool m_applied = false;
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};

#endif // FILESIZELIMIT_H
