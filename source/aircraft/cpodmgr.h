#ifndef CPODMGR_H
#define CPODMGR_H

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

// One entry of a POD archive's index.
struct PodEntry
{
    QString name;
    qint32 field0 = 0;  // stored, not interpreted
    qint32 size = 0;
    qint32 offset = 0;
    qint32 field3 = 0;  // stored, not interpreted
    qint32 field4 = 0;  // stored, not interpreted
};

// Read-only reader of one POD archive of the simulator. The archive is outside input:
// a header, index or names block that is cut short or points outside the file makes the
// archive refused (no entries); an entry whose data lies outside the file is never extracted.
class CPodMgr : public QFile
{
public:
    // The aircraft list takes a few short values from NFO and SVH texts of some
    // kilobytes: of a larger entry only this many bytes are read, cut back to
    // the last whole line.
    static constexpr qint32 maxEntryBytes = 1 << 20;

    explicit CPodMgr(const QString &fileName);
    ~CPodMgr() override;

    bool readDirectory();
    bool extractText(const QString &suffix);
    void extractTextByName(const QString &name);
    QString findLine(const QString &key);
    QString dump() const;

    // True when the file was opened and its header, index and names were accepted.
    bool isValid() const { return m_valid; }
    const QList<PodEntry *> &entries() const { return m_entries; }
    // Names of the entries extracted so far that were read only in part (maxEntryBytes).
    const QStringList &cutEntries() const { return m_cutEntries; }
    QString text() const { return m_text; }
    QString magic() const { return m_magic; }
    QString comment() const { return m_comment; }
    QString secondText() const { return m_text2; }
    QString thirdText() const { return m_text3; }
    int entryCount() const { return m_entryCount; }
    int indexOffset() const { return m_indexOffset; }

private:
    enum class Match { Suffix, WholeName };
    bool extract(const QString &pattern, Match match);
    bool refuse(const char *reason);
    void clearEntries();

    QString m_magic;
    qint32 m_header4 = 0;
    QString m_comment;
    qint32 m_entryCount = 0;
    qint32 m_header92 = 0;
    qint32 m_header96 = 0;
    qint32 m_header100 = 0;
    QString m_text2;
    QString m_text3;
    qint32 m_indexOffset = 0;
    qint32 m_header268 = 0;
    qint32 m_header272 = 0;
    QList<PodEntry *> m_entries;
    QString m_text;
    QStringList m_cutEntries;
    bool m_valid = false;
};

#endif // CPODMGR_H
