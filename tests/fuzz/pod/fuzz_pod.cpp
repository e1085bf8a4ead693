// The POD archive reader: the directory, then every entry extracted by its name.

#include "aircraftrecord.h"
#include "cpodmgr.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    initFuzzApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString path = fuzzWorkDir() + QStringLiteral("/input.pod");
    FUZZ_CHECK(writeFuzzFile(path, fuzzBytes(data, size)));

    CPodMgr pod(path);
    // A refused archive lists nothing; an accepted one lists what its header counts.
    FUZZ_CHECK(pod.isValid() || pod.entries().isEmpty());
    FUZZ_CHECK(!pod.isValid() || pod.entries().size() == qMax(0, pod.entryCount()));
    for (const PodEntry *entry : pod.entries()) {
        FUZZ_CHECK(!entry->name.contains(QChar(0)));
        pod.extractTextByName(entry->name);
    }
    pod.dump();

    // What the aircraft list reads of an archive.
    AircraftRecord record;
    FUZZ_CHECK(readAircraftArchive(path, &record) == pod.isValid());
    return 0;
}
