#ifndef CSHAREDBLOCK_H
#define CSHAREDBLOCK_H

#include <QByteArray>
#include <QString>

// A named block of memory shared between processes: open (or create) it by name, map a view,
// read or write through the view, unmap, close; or read its first bytes without a view, which
// cannot fault when another process shrinks the block. Closing never removes the name; the
// creator calls remove() when it is done with the block.
class CSharedBlock
{
public:
    enum class Mode { OpenExisting, Create, OpenOrCreate };

    CSharedBlock() = default;
    ~CSharedBlock();
    CSharedBlock(const CSharedBlock &) = delete;
    CSharedBlock &operator=(const CSharedBlock &) = delete;

    // Create makes the block at least createSize bytes long; OpenExisting fails when no block of
    // that name exists; OpenOrCreate opens the block as it stands, or makes it createSize bytes
    // long when there is none (a block it made and could not size is removed again). A read-only
    // block can only be mapped for reading.
    bool open(const QString &blockName, Mode mode, bool writable, qint64 createSize = 0);
    // True when the last open made the block.
    bool created() const { return m_created; }
    // Copies the first `length` bytes of the block into `out`: false when the block holds fewer
    // (another process shrank it) or cannot be read. A read through a view of a block that
    // shrank would kill the process instead.
    bool read(void *out, qint64 length) const;
    // Maps the first `length` bytes; refused when the block is shorter (reading past its end
    // would kill the process).
    void *map(qint64 length);
    void unmap();
    void close();

    bool isOpen() const { return m_fd >= 0; }
    // False once the open block is no longer the one its name leads to: removed (a simulator
    // that stops removes it) or replaced by a new block of that name. With checkName the name
    // is opened again and compared; without, only the block's own links are looked at.
    bool isStillNamed(bool checkName) const;
    void *view() const { return m_view; }
    QString errorString() const { return m_error; }

    // The one place where the simulator's block names become names of the platform.
    static QByteArray platformName(const QString &blockName);
    static bool remove(const QString &blockName);

private:
    bool fail(const QString &what);

    int m_fd = -1;
    QByteArray m_name;
    bool m_writable = false;
    bool m_created = false;
    void *m_view = nullptr;
    qint64 m_viewLength = 0;
    QString m_error;
};

#endif // CSHAREDBLOCK_H
