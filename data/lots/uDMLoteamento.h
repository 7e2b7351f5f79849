// The lots module's second data module: it holds nothing and runs nothing; it exists so that
// the modules of the lots business are created in the start-up order the program keeps.
#pragma once

#include <QObject>

class TDMLoteamento : public QObject {
    Q_OBJECT
public:
    explicit TDMLoteamento(QObject* parent = nullptr) : QObject(parent) { setObjectName(QStringLiteral("DMLoteamento")); }
};
