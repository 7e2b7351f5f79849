// The text of the receipt printed on the thermal printer ("cupom auxiliar"): the lines
// built from the values the receipt form shows, and the file "ImagemCupom/cupom_auxiliar.txt"
// of the program's folder that TImpTermica sends to the printer.
//
// The file is Windows-1252 with CR LF line ends. It is written to a temporary file next to
// it and renamed when complete, so a print that stops half-way (a client that cannot be
// found) leaves no file behind, and never a partial one.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/Money.h"

struct TCupomTermicoItem {
    int idProduto = 0;
    QString descricao;       // DESCRICAOECF
    Money quantidade;
    Money preco;             // xPrecoMascara: unit price after the item's discount or surcharge
    Money subTotal;          // xSubTotal
};

struct TCupomTermicoPagamento {
    QString descricao;       // the payment type
    Money valor;
};

struct TCupomTermicoParcela {
    QDate vencimento;
    Money valor;
    Money pago;              // TOTAL_PAGO
};

struct TCupomTermicoCliente {
    QString cnpj, cpf, razao, nome, cidade, uf, fone;
};

struct TCupomTermicoDados {
    bool troca = false;                  // exchange mode
    QStringList cabecalho;               // Cabecalho1..5 (missing ones print empty)
    QString idCupom;
    QDate data;
    QString hora;                        // as shown
    QString formaPagamento;              // as shown
    std::vector<TCupomTermicoItem> itens;
    QString desconto;                    // the discount label as shown
    QString trocas;                      // the exchange-credit field as shown
    QString vendedor;                    // as shown
    std::vector<TCupomTermicoPagamento> pagamentos;
    QString troco;                       // the change label as shown
    QString total;                       // the total label as shown
    std::vector<TCupomTermicoParcela> parcelas;  // by due date
    TCupomTermicoCliente cliente;
    QString rodape;                      // Rodape1
};

// Every line of the thermal receipt, in order, without line ends.
QStringList LinhasCupomTermica(const TCupomTermicoDados& d);

// "ImagemCupom/cupom_auxiliar.txt", relative to the program's folder, as TImpTermica takes it.
QString ArquivoCupomTermicoRelativo();
// Its full path.
QString ArquivoCupomTermico();

// Replaces the file at `caminho` with the lines (the folder is created when missing):
// the lines go into a temporary file first, renamed over the old file when complete.
// Throws EFileError when the file cannot be written.
void GravarArquivoTermico(const QString& caminho, const QStringList& linhas);
// Deletes the file (a print that could not be completed leaves none).
void ApagarArquivoTermico(const QString& caminho);
