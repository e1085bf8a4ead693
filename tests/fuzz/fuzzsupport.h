#ifndef FUZZSUPPORT_H
#define FUZZSUPPORT_H

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What every fuzz target sets up in LLVMFuzzerInitialize: a headless QApplication, Qt's
// diagnostics silenced (thousands a second would slow the run and bury the sanitizer's report;
// BRISANEL_FUZZ_VERBOSE=1 keeps them) and every message box answered as soon as it shows, with
// its Ok or Yes button when it has one.
void initFuzzApplication(int *argc, char ***argv);

// A folder for the target's files, made once per process and removed at exit.
QString fuzzWorkDir();

// The input as bytes, without a copy.
inline QByteArray fuzzBytes(const uint8_t *data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), int(size));
}

bool writeFuzzFile(const QString &path, const QByteArray &bytes);
QByteArray readFuzzFile(const QString &path);

// A broken expectation: the input is kept by libFuzzer as a crash.
[[noreturn]] void fuzzFailure(const char *what);
#define FUZZ_CHECK(condition) ((condition) ? (void)0 : fuzzFailure(#condition))

#endif // FUZZSUPPORT_H
