/*
 * Keeps registry-style values in an INI file through QSettings. Each read or write opens the file
 * anew through RegistryFilePath, so a path set by SetRegistryFileForTests applies from the next
 * call.
 */
#include "platform/Registry.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace {
QString& fileOverride() { static QString f; return f; }

QString settingsKey(const QString& key, const QString& valueName)
{
    QString k = key;
    // QSettings separates groups with "/", so key "Software\Korva\" with value name "Porta"
    // becomes "Software/Korva/Porta".
    k.replace('\\', '/');
    while (k.endsWith('/')) k.chop(1);
    return k + '/' + valueName;
}
}

QString RegistryFilePath()
{
    // An empty override means the user's configuration folder is used.
    if (!fileOverride().isEmpty()) return fileOverride();
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(dir).filePath(QStringLiteral("KORVA/registro.ini"));
}

void SetRegistryFileForTests(const QString& path) { fileOverride() = path; }

QString RegistryReadString(const QString& key, const QString& valueName, const QString& def)
{
    QSettings s(RegistryFilePath(), QSettings::IniFormat);
    return s.value(settingsKey(key, valueName), def).toString();
}

void RegistryWriteString(const QString& key, const QString& valueName, const QString& value)
{
    QDir().mkpath(QFileInfo(RegistryFilePath()).absolutePath());
    QSettings s(RegistryFilePath(), QSettings::IniFormat);
    s.setValue(settingsKey(key, valueName), value);
    s.sync();
}
