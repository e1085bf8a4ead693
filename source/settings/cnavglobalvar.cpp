#include "cnavglobalvar.h"

#include <QApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QTemporaryDir>

#include <memory>

#include "savefile.h"

const QString CNavGlobalVar::settingsFileName = QStringLiteral("brisanel.ini");
CNavGlobalVar *CNavGlobalVar::s_instance = nullptr;

namespace {

// Key and member of each layer switch, in the order of the settings file.
struct LayerKey
{
    const char *key;
    bool CNavGlobalVar::*flag;
};

const LayerKey layerKeys[] = {
    {"view/showAirport", &CNavGlobalVar::m_showAirport},
    {"view/showVor", &CNavGlobalVar::m_showVor},
    {"view/showNdbRte", &CNavGlobalVar::m_showNdbRte},
    {"view/showNdbTerm", &CNavGlobalVar::m_showNdbTerm},
    {"view/showWaypointRte", &CNavGlobalVar::m_showWaypointRte},
    {"view/showWaypointTerm", &CNavGlobalVar::m_showWaypointTerm},
    {"view/showWaypointVfr", &CNavGlobalVar::m_showWaypointVfr},
    {"view/showATSH", &CNavGlobalVar::m_showATSH},
    {"view/showATSL", &CNavGlobalVar::m_showATSL},
    {"view/showATSB", &CNavGlobalVar::m_showATSB},
    {"view/showBoundary", &CNavGlobalVar::m_showBoundary},
    {"view/showDock", &CNavGlobalVar::m_showDock},
};

// Read back, numbers and switches come as text.
bool sameSetting(const QVariant &written, const QVariant &read)
{
    return written.userType() == read.userType() ? written == read : written.toString() == read.toString();
}

// Writes values into the settings file at path, keeping its other keys.
// QSettings alone does not notice a write that fails when it closes its file
// (a full disk): it reports success and leaves the file cut short. So the
// settings go to a scratch file first, are read back, and only then replace
// the settings file, whole. They are read back under another name: QSettings
// keeps what it wrote in memory and would not read that file again.
//
// The scratch files go beside the settings file, whose folder the program
// needs anyway; only when none can be made there (a folder that takes no new
// file) do they go to the temporary folder.
bool writeSettingsWhole(const QString &path, const QVariantMap &values, QString *error)
{
    const QFileInfo target(path);
    const QString pattern = target.fileName() + QStringLiteral(".XXXXXX");
    std::unique_ptr<QTemporaryDir> scratch(new QTemporaryDir(target.absoluteDir().filePath(pattern)));
    if (!scratch->isValid()) {
        const QString beside = scratch->errorString();
        scratch.reset(new QTemporaryDir(QDir::temp().filePath(pattern)));
        if (!scratch->isValid()) {
            *error = QStringLiteral("no scratch folder beside the file (%1) nor in %2 (%3)")
                         .arg(beside, QDir::tempPath(), scratch->errorString());
            return false;
        }
    }
    const QString writtenPath = scratch->filePath(QStringLiteral("written.ini"));
    const QString checkPath = scratch->filePath(QStringLiteral("check.ini"));

    QVariantMap expected;
    {
        const QSettings old(path, QSettings::IniFormat);
        for (const QString &key : old.allKeys())
            expected.insert(key, old.value(key));
    }
    for (auto it = values.begin(); it != values.end(); ++it)
        expected.insert(it.key(), it.value());
    {
        QSettings next(writtenPath, QSettings::IniFormat);
        for (auto it = expected.begin(); it != expected.end(); ++it)
            next.setValue(it.key(), it.value());
        next.sync();
        if (next.status() != QSettings::NoError) {
            *error = QStringLiteral("cannot write %1").arg(writtenPath);
            return false;
        }
    }
    QFile written(writtenPath);
    if (!written.open(QIODevice::ReadOnly)) {
        *error = written.errorString();
        return false;
    }
    const QByteArray bytes = written.readAll();
    if (!writeWholeFile(checkPath, bytes, error))
        return false;
    {
        const QSettings check(checkPath, QSettings::IniFormat);
        bool whole = check.status() == QSettings::NoError && check.allKeys().size() == expected.size();
        for (auto it = expected.begin(); whole && it != expected.end(); ++it)
            whole = sameSetting(it.value(), check.value(it.key()));
        if (!whole) {
            *error = QStringLiteral("the settings did not read back whole");
            return false;
        }
    }
    return writeWholeFile(path, bytes, error);
}

} // namespace

CNavGlobalVar::CNavGlobalVar()
    : m_mapCenter(0, 0)
{
    readSettingsFile();
}

CNavGlobalVar::~CNavGlobalVar()
{
    writeSettingsFile();
}

CNavGlobalVar *CNavGlobalVar::instance()
{
    if (!s_instance)
        s_instance = new CNavGlobalVar;
    return s_instance;
}

void CNavGlobalVar::release()
{
    delete s_instance;
    s_instance = nullptr;
}

void CNavGlobalVar::loadSettings()
{
    readSettingsFile();
}

void CNavGlobalVar::saveSettings()
{
    writeSettingsFile();
}

void CNavGlobalVar::setWorkDirectory(const QString &path)
{
    m_workDirText = path;
    dirWork.setPath(path);
}

bool CNavGlobalVar::workDirectoryExists() const
{
    return !m_workDirText.isEmpty() && QFileInfo(m_workDirText).isDir();
}

void CNavGlobalVar::readSettingsFile()
{
    QSettings settings(settingsFileName, QSettings::IniFormat);
    for (const LayerKey &layer : layerKeys)
        this->*layer.flag = settings.value(QLatin1String(layer.key), true).toBool();
    m_zoom = settings.value(QStringLiteral("view/zoom"), 6).toDouble();
    m_mapCenter = settings.value(QStringLiteral("view/mapCenter"), QPointF(2.0, 49.0)).toPointF();
    m_route = settings.value(QStringLiteral("view/route"), QStringLiteral("FR")).toString();
    m_traceInterval = settings.value(QStringLiteral("trace/intervale"), 2).toInt();
    setWorkDirectory(settings.value(QStringLiteral("directory/dirWork"), QString()).toString());
}

void CNavGlobalVar::writeSettingsFile()
{
    QVariantMap values;
    for (const LayerKey &layer : layerKeys)
        values.insert(QLatin1String(layer.key), this->*layer.flag);
    values.insert(QStringLiteral("view/zoom"), m_zoom);
    values.insert(QStringLiteral("view/mapCenter"), m_mapCenter);
    values.insert(QStringLiteral("directory/dirWork"), m_workDirText);
    values.insert(QStringLiteral("view/route"), m_route);
    values.insert(QStringLiteral("trace/intervale"), m_traceInterval);

    QString error;
    if (writeSettingsWhole(settingsFileName, values, &error))
        return;
    const QString path = QDir::toNativeSeparators(QFileInfo(settingsFileName).absoluteFilePath());
    qWarning().noquote() << Q_FUNC_INFO << path << error;
    // Also released where there is no widget application (tools, tests).
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QMessageBox::warning(nullptr, QCoreApplication::translate("CNavGlobalVar", "Enregistrement des paramètres"),
                             QCoreApplication::translate("CNavGlobalVar",
                                                         "Le fichier %1 n'a pas pu être enregistré : les paramètres "
                                                         "de cette session sont perdus.")
                                     .arg(path)
                                 + QLatin1Char('\n') + error,
                             QMessageBox::Ok);
}
