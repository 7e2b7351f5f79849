// The client analysis over cdsCupomAnaliseCliente of the second client data module (one row
// per client and payment type of the receipts): RLReport (landscape) and RLReport1 (portrait,
// its labels end in "2") print, per client, the client's data, the receipt sales by payment
// type, and the client's position in the current company's receivables and post-dated
// cheques, which CalcularDados works out once per client before its block prints.
#pragma once

#include <QDate>
#include <QStringList>

#include "formparts/uFormBaseRelatorio.h"

// One client's position in the receivables and cheques of one company on one day: each sum
// as "R$ #,##0.00 | 000" (sum and count), averages as "00", and the monthly memo lines.
struct TAnaliseCliente {
    QStringList memoReceber;       // " Mês: m Ano: a A Pagar: ... Pago: ... Saldo: ..."
    QStringList memoCheques;       // " Mês: m Ano: a Soma Cheque: ... Devolvido: ..."
    QString contaReceberVencido, contaReceberVencer, contaReceberMediaPrazo, contaReceberMediaAtrazo;
    QString chequeVencido, chequeVencer, chequeMediaPrazo, chequeVencerRepassado, chequeVencerAntecipado, chequeDevolvido;
    QString chequeDevolvidoQuitado, chequeDevolvidoSaldo;

    static TAnaliseCliente Calcula(int idCliente, int idEmpresa, const QDate& hoje);
    // Nothing owed and no cheque: every sum "R$ 0,00 | 000", every average "00".
    static TAnaliseCliente Nenhuma();
};

class TfRelAnaliseCliente : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelAnaliseCliente(QObject* owner = nullptr);

    Report& RLReport1() { return Layout(QStringLiteral("RLReport1")); }

    // The figures of the client of the current row into the labels and memos of both layouts
    // (worked out again only when the client changes).
    void CalcularDados();

private:
    int ultimoCliente_ = -1;
    int ultimaEmpresa_ = -1;
};
