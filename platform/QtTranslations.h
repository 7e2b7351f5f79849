// Qt's own texts (file choosers, standard buttons, context menus) in Brazilian Portuguese.
#pragma once

#include <QString>

class QTranslator;

// Loads Qt's pt_BR catalogue from `folder` (Qt's translations folder when empty) and
// installs it in the application object, which owns it. Returns the installed translator,
// or nullptr when there is no application object or the catalogue is not there: the
// program then keeps Qt's English texts and carries on.
QTranslator* InstallQtTranslations(const QString& folder = QString());
