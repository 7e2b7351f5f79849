// The remote service that takes a CF-e SAT sale or cancellation from the fiscal-pack window:
// the XML goes in, name-value pairs come back ("WScStat", "sRespostaSEFAZ", "sWSProtocolo",
// "sChave"). The program has no transport of its own for it: until one is put in place, every
// call answers with no pairs, which the window reads as refused (status 0).
#pragma once

#include <QMap>
#include <QString>
#include <functional>

using TRespostaCFeRemoto = QMap<QString, QString>;

struct TServicoCFeRemoto {
    std::function<TRespostaCFeRemoto(const QString& xmlVenda)> EnviarVenda;
    std::function<TRespostaCFeRemoto(const QString& xmlCancelamento)> EnviarCancelamento;
};

// The service in force (empty functions: none).
TServicoCFeRemoto& ServicoCFeRemoto();
void RestaurarServicoCFeRemoto();

// The sale's or the cancellation's answer; no pairs without a service.
TRespostaCFeRemoto EnviarVendaCFeRemoto(const QString& xml);
TRespostaCFeRemoto EnviarCancelamentoCFeRemoto(const QString& xml);
