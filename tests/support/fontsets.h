#ifndef FONTSETS_H
#define FONTSETS_H

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The font sets the layout tests run under, as users' machines have them: fontconfig limited to
// the DejaVu fonts, with "Courier New" (the plan grid's font) resolved to DejaVu Sans Mono
// ("dejavu"), Liberation Mono ("liberation", package fonts-liberation2) or Nimbus Mono PS
// ("nimbus", package fonts-urw-base35).
//
//   FontSet fonts;
//   if (!fonts.apply("liberation")) ...fonts.error()...   // before the application is made
//
// apply() links the set's font files into a folder of its own, writes a fontconfig file that
// knows only that folder and names it in FONTCONFIG_FILE; both stay while the object lives.
class FontSet
{
public:
    static QStringList names();

    bool apply(const QString &name);
    QString error() const { return m_error; }
    // The family "Courier New" resolves to in the set.
    static QString monospaceFamily(const QString &name);

private:
    QTemporaryDir m_dir;
    QString m_error;
};

#endif // FONTSETS_H
