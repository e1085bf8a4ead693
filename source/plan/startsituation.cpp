/*
 * Builds the map page's start marker and makes the plan's first airport the simulator's starting
 * place. runStartCommand drives the second task: it checks the first point, saves the situation
 * file under the name from startSituationFileName, asks the user, and then has setStartupSituation
 * rewrite the ini. The file is saved before the ini is touched, so the ini is not pointed at a
 * situation whose saving failed. startMarkerScript stands apart and only returns text.
 */
#include "startsituation.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QMessageBox>
#include <QTextCodec>

#include <cmath>

#include "cflightplan.h"
#include "geo.h"
#include "planfiles.h"
#include "savefile.h"
#include "scripttext.h"

QString startMarkerScript(double latD, double lonD, const QString &aircraftType, double headingDeg)
{
    // A nan or inf would be a script error in the page, a position out of range no place.
    if (!isPlacePositionArcsec(latD * 3600, lonD * 3600) || !std::isfinite(headingDeg)) {
        qWarning() << Q_FUNC_INFO << "no start marker: no valid position or heading" << latD << lonD << headingDeg;
        return QString();
    }
    // QString::number ignores the locale, so a decimal comma can't split the script's arguments.
    // The longitude passes through arc-seconds because the folding function works in that unit.
    return QStringLiteral("addSitMarker(new google.maps.LatLng(") + QString::number(latD, 'f', 8)
           + QLatin1Char(',') + QString::number(foldLongitudeArcsec(lonD * 3600) / 3600, 'f', 8) + QStringLiteral("),")
           + jsString(aircraftType) + QStringLiteral(", ") + QString::number(headingDeg, 'g', 6)
           + QStringLiteral(");");
}

QString startSituationFileName(const QString &pointName)
{
    // The extension is upper-cased along with the name: "lfpg" gives "LFPG.SIT".
    return QStringLiteral("%1.sit").arg(pointName).toUpper();
}

IniRewrite setStartupSituation(const QString &iniPath, const QString &sitFileName, QString *error)
{
    QFile in(iniPath);
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return IniRewrite::NotRead;
    }
    // The ini is handled as raw bytes, opened without text mode, so its line endings and any
    // characters outside the new line are not converted on reading.
    const QByteArray old = in.readAll();
    in.close();

    // For "LFPG.SIT" the line is "startupSituation=Saved Simulations/LFPG.SIT", encoded in the
    // system's local character set to go among the ini's undecoded bytes.
    const QByteArray line = QTextCodec::codecForLocale()->fromUnicode(
        QStringLiteral("startupSituation=Saved Simulations/") + sitFileName);
    QString reason;
    if (!writeWholeFile(iniPath, withStartupSituation(old, line), &reason)) {
        qWarning() << Q_FUNC_INFO << iniPath << reason;
        if (error)
            *error = reason;
        return IniRewrite::NotWritten;
    }
    return IniRewrite::Written;
}

void runStartCommand(QWidget *parent, CFlightPlan *plan)
{
    // value(0) gives a null pointer for an empty plan where indexing would be invalid, so an empty
    // plan and a wrong first point share one message.
    const CFpWaypoint *first = plan->m_points.value(0);
    if (!first || first->usage != QLatin1String("airp")) {
        QMessageBox::warning(parent, QCoreApplication::translate("MainWindow", "Enregistrement point de départ"),
                             QCoreApplication::translate("MainWindow", "Vous devez choisir un aéroport en première ligne."),
                             QMessageBox::Ok);
        return;
    }
    const QString fileName = startSituationFileName(first->name);
    QString error;
    if (!plan->saveSit(fileName, &error)) {
        QMessageBox::warning(parent, QCoreApplication::translate("MainWindow", "Enregistrement point de départ"),
                             QCoreApplication::translate("MainWindow", "Le fichier %1 n'a pas pu être enregistré.")
                                     .arg(fileName)
                                 + QLatin1Char('\n') + error,
                             QMessageBox::Ok);
        return;
    }
    const auto answer = QMessageBox::question(
        parent, QCoreApplication::translate("MainWindow", "Enregistrement position initiale"),
        QCoreApplication::translate("MainWindow", "Voulez vous définir %1 comme départ dans Arvandel ?").arg(first->ident),
        QMessageBox::Ok | QMessageBox::Cancel);
    // Cancelling, or closing the box, leaves the ini alone; the situation file saved above
    // remains.
    if (answer != QMessageBox::Ok)
        return;
    const QString ini = plan->simulatorIniPath();
    if (setStartupSituation(ini, fileName, &error) == IniRewrite::NotWritten)
        QMessageBox::warning(parent, QCoreApplication::translate("MainWindow", "Enregistrement position initiale"),
                             QCoreApplication::translate("MainWindow", "Le fichier %1 n'a pas pu être enregistré.").arg(ini)
                                 + QLatin1Char('\n') + error,
                             QMessageBox::Ok);
}
