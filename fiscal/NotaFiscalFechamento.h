// Closing and reopening of an invoice note: the writes of each in one unit on the program's
// connection, from what the form has gathered and checked first (state, header, payment
// lines, instalment count, plan account). Any failure undoes the whole unit, so the note
// stays as it was ("E" for a closing, "V" for a reopening).
#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "fiscal/NotaFiscalAjustes.h"
#include "platform/Money.h"

namespace NotaFiscalFechamento {

// Refusal of a unit whose note changed meanwhile (another station closed or reopened it).
struct ERecusa {
    QString mensagem;
};

struct TLinhaPagamento {
    int idTipo = 0;
    Money valor;
};

// The note as the form holds it.
struct TNota {
    int id = 0, idEmpresa = 0, idUsuario = 0, idFornecedor = 0, idPedido = 0;
    bool entrada = true;
    QString numero, serie, cfop;
    QDate emissao;
    Money taxaDesconto, taxaAcrescimo;
    NotaFiscalAjustes::TCustoNota custo;
    QList<NotaFiscalAjustes::TCustoItem> itens;
};

// What the header CFOP and the settings decide.
struct TRegras {
    bool movimentaEstoque = true;   // MOV_ESTOQUE "S" on closing
    bool ativoImobilizado = false;  // CFOP_CREDITO_ATIVO_IMOB "S"
    bool devolucao = false;         // the CFOP is CFOPDEVOLUCAO
    bool refazerCusto = true;       // the operator's answer
};

struct TFechamento {
    TNota nota;
    TRegras regras;
    QDateTime agora;
    QList<TLinhaPagamento> pagamentos;  // incoming note: the lines of the payment step
    // Payables: none when 0.
    int parcelas = 0;
    bool separarPorPlano = false;  // SEPRAR_VENCTO_TPRODUTO
    int idPlanoConta = 0;
    std::function<void()> antesDasContas;  // test seam: runs inside the unit before the payables
};

struct TResultado {
    QStringList avisos;  // per-item notices, shown after the unit
    int contasCriadas = 0;
};

// The amount to finance: the lines whose payment type makes payables, each with two places.
Money ValorAFinanciar(const QList<TLinhaPagamento>& linhas);
// n instalments of `valor` by the instalment rule of every document (ParcelasVenda::Divide):
// the share in cents, the rest on the first.
QList<Money> Parcelas(Money valor, int n);

// The closing; raises ERecusa when the note is no longer "E", EDatabaseError/EKorva on a
// failed write (nothing then stays).
TResultado Fecha(const TFechamento& f);

struct TReabertura {
    TNota nota;
    bool movimentaEstoque = true;  // only MOV_ESTOQUE "N" keeps the stock
    QDateTime agora;
    QString textoAuditoria;  // the note's fields, for the "R" row
    QString tabelaAuditoria;
};

// Why the note cannot be reopened ("" when it can): its NF-e authorised or being processed,
// or payables of it with payments.
QString MotivoRecusaReabertura(const TNota& n, const QString& situacaoNFe);

// The reopening; raises ERecusa when the note is no longer "V".
TResultado Reabre(const TReabertura& r);

}  // namespace NotaFiscalFechamento
