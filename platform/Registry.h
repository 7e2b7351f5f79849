// The current user's registry: values that stay on this computer for this user
// (the remembered login name, the short-date format). On Linux they live in one
// INI-style file in the user's configuration folder.
#pragma once

#include <QString>

// Key paths are written the Windows way ("Control Panel\\International"); the value
// name is case-sensitive. Missing keys are created on write.
QString RegistryReadString(const QString& key, const QString& valueName, const QString& def = QString());
void RegistryWriteString(const QString& key, const QString& valueName, const QString& value);

// The file that holds the values (tests point it at a temporary folder; empty: default).
QString RegistryFilePath();
void SetRegistryFileForTests(const QString& path);
