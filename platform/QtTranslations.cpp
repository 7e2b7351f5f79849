/*
 * Loads Qt's Brazilian Portuguese texts and installs them in the running application, so the
 * application object must exist before the call.
 */
#include "platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

QTranslator* InstallQtTranslations(const QString& folder)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return nullptr;
    const QString where = folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    auto* translator = new QTranslator(app);
    // "qt_pt_BR" is the catalogue that brings in the catalogues of each Qt module.
    if (!translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qt"), QStringLiteral("_"), where)
        || !QCoreApplication::installTranslator(translator)) {
        // The application is already the parent; without this, an unused translator would stay
        // until the program ends.
        delete translator;
        return nullptr;
    }
    return translator;
}
