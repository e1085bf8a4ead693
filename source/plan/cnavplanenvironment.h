#ifndef CNAVPLANENVIRONMENT_H
#define CNAVPLANENVIRONMENT_H

#include "cplanenvironment.h"

class CNavGlobalVar;

// The flight plan's view of the program's configuration: the settings singleton's simulator
// directory, its general database and its position texts.
class CNavPlanEnvironment : public CPlanEnvironment
{
public:
    explicit CNavPlanEnvironment(CNavGlobalVar *settings);

    QString simulatorDir() const override;
    QSqlQuery runwaysOf(const QString &airportKey) override;
    void readEnded(const QSqlQuery &q) override;
    QSqlQuery airport(const QString &airportKey) override;
    QString latitudeText(double arcsec) const override;
    QString longitudeText(double arcsec) const override;

private:
    CNavGlobalVar *m_settings;
};

#endif // CNAVPLANENVIRONMENT_H
