/*
 * Gives the process a private fontconfig set-up in which only the fonts of one named set exist.
 * apply() turns the name into a monospace family, asks fc-list for the files of that family and of
 * the base ones, links them into a temporary folder, writes a configuration naming that folder and
 * exports its path last. The first step that fails ends the run and leaves its reason in m_error.
 */
#include "fontsets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTextStream>

#include <cstdio>

namespace {

// The families that every set holds: the window's other fonts fall back to them.
const QStringList baseFamilies{QStringLiteral("DejaVu Sans"), QStringLiteral("DejaVu Sans Mono"),
                               QStringLiteral("DejaVu Serif")};

// The files of a family on this machine, as fontconfig lists them (Type 1 copies left out: the
// same faces come as OpenType too, and two copies would leave the choice to fontconfig).
QStringList familyFiles(const QString &family)
{
    // Run before the application exists (fontconfig reads its file once), so without QProcess.
    // The families are this file's own, free of quotes.
    const QByteArray command = "env -u FONTCONFIG_FILE fc-list --format '%{file}\\t%{fontformat}\\n' ':family="
                               + family.toUtf8() + "'";
    // env -u keeps the listing on the machine's own configuration: with FONTCONFIG_FILE set by an
    // earlier apply() in this process, fc-list would see only that set's links.
    FILE *list = popen(command.constData(), "r");
    if (!list)
        return {};
    QByteArray output;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, list)) > 0)
        output.append(buffer, int(got));
    // A failed command gives the same empty list as a family that is not installed, and apply()
    // reports both alike.
    if (pclose(list) != 0)
        return {};
    QStringList files;
    for (const QString &line : QString::fromUtf8(output).split(QLatin1Char('\n'))) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // The text after the last line end splits into a single empty field, so the size test
        // drops it.
        if (fields.size() == 2 && fields[1] != QLatin1String("Type 1"))
            files << fields[0];
    }
    // A fixed order, so that which of two files with the same name gets linked does not hang on
    // fc-list's order.
    files.sort();
    return files;
}

// Escapes text for an XML element. The ampersand goes first: "a<b" becomes "a&lt;b", while the
// other order would turn it into "a&amp;lt;b".
QString xmlText(QString text)
{
    return text.replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1Char('<'), QLatin1String("&lt;"));
}

} // namespace

// apply() uses this list only in its error text and accepts whatever monospaceFamily() knows, so a
// new set belongs in both.
QStringList FontSet::names()
{
    return {QStringLiteral("dejavu"), QStringLiteral("liberation"), QStringLiteral("nimbus")};
}

QString FontSet::monospaceFamily(const QString &name)
{
    if (name == QLatin1String("liberation"))
        return QStringLiteral("Liberation Mono");
    if (name == QLatin1String("nimbus"))
        return QStringLiteral("Nimbus Mono PS");
    if (name == QLatin1String("dejavu"))
        return QStringLiteral("DejaVu Sans Mono");
    // An empty family marks an unknown set; apply() tests for it.
    return QString();
}

bool FontSet::apply(const QString &name)
{
    const QString mono = monospaceFamily(name);
    if (mono.isEmpty()) {
        m_error = QStringLiteral("unknown font set \"%1\" (one of %2)").arg(name, names().join(QStringLiteral(", ")));
        return false;
    }
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const QDir dir(m_dir.path());
    if (!dir.mkpath(QStringLiteral("fonts")) || !dir.mkpath(QStringLiteral("cache"))) {
        m_error = QStringLiteral("cannot make the font folders in %1").arg(dir.path());
        return false;
    }
    QStringList families = baseFamilies;
    // "dejavu" stays at the three base families; the other sets add a fourth.
    if (!families.contains(mono))
        families << mono;
    QSet<QString> linked;
    for (const QString &family : families) {
        const QStringList files = familyFiles(family);
        if (files.isEmpty()) {
            m_error = QStringLiteral("fontconfig lists no font of the family \"%1\" (scripts/deps installs it)").arg(family);
            return false;
        }
        for (const QString &file : files) {
            // The links share one flat folder, so a file name can be taken only once; the first
            // file found keeps it.
            const QString linkName = QFileInfo(file).fileName();
            if (linked.contains(linkName))
                continue;
            if (!QFile::link(file, dir.filePath(QStringLiteral("fonts/") + linkName))) {
                m_error = QStringLiteral("cannot link %1").arg(file);
                return false;
            }
            linked.insert(linkName);
        }
    }

    // Only the linked fonts; "Courier New" becomes the set's monospace family, every other family
    // that is not there falls back to DejaVu Sans.
    QString config;
    QTextStream out(&config);
    out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
        << "  <dir>" << xmlText(dir.filePath(QStringLiteral("fonts"))) << "</dir>\n"
        << "  <cachedir>" << xmlText(dir.filePath(QStringLiteral("cache"))) << "</cachedir>\n"
        << "  <match target=\"pattern\">\n    <test name=\"family\"><string>Courier New</string></test>\n"
        << "    <edit name=\"family\" mode=\"prepend\" binding=\"strong\"><string>" << xmlText(mono) << "</string></edit>\n"
        << "  </match>\n"
        << "  <alias binding=\"same\"><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>\n"
        << "  <alias binding=\"same\"><family>serif</family><prefer><family>DejaVu Serif</family></prefer></alias>\n"
        << "  <alias binding=\"same\"><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>\n"
        << "  <match target=\"pattern\">\n"
        << "    <edit name=\"family\" mode=\"append_last\"><string>DejaVu Sans</string></edit>\n"
        << "  </match>\n"
        << "</fontconfig>\n";
    out.flush();
    QSaveFile file(dir.filePath(QStringLiteral("fonts.conf")));
    if (!file.open(QIODevice::WriteOnly) || file.write(config.toUtf8()) != config.toUtf8().size() || !file.commit()) {
        m_error = QStringLiteral("cannot write %1").arg(file.fileName());
        return false;
    }
    // Set only once the file is complete, so a failed apply() leaves the environment as it was.
    qputenv("FONTCONFIG_FILE", QFile::encodeName(file.fileName()));
    return true;
}
