// A small blocking HTTP(S) client for the internet and address probes: one request,
// bounded in time, redirects followed only between http and https.
#pragma once

#include <QByteArray>
#include <QString>

struct RespostaHttp {
    bool ok = false;        // the server answered with a status below 400
    bool respondeu = false; // the server answered at all (any status)
    long status = 0;
    QByteArray corpo;
    QString erro;           // transport error, when there was one
};

struct PedidoHttp {
    QString url;
    int timeoutMs = 10000;       // whole request, connection included
    bool apenasCabecalho = false; // HEAD in place of GET
    int maxRedirecionamentos = 10;
    QString agente;              // User-Agent; empty: none
    qsizetype limiteCorpo = 1 << 20;  // larger answers are cut off and count as failures
};

RespostaHttp ExecutarHttp(const PedidoHttp& pedido);
