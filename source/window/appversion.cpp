/*
 * Defines the one version text that every including file shares.
 */
#include "appversion.h"

const QString appVersion = QStringLiteral("0.22 novembre 2013");
