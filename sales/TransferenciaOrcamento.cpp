// A closed quote into open sale receipts.
#include "sales/TransferenciaOrcamento.h"
#include "data/OndeSeDefine.h"
#include "data/LinhaDaConsulta.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <cmath>

#include "data/Transacao.h"
#include "data/uDMServer.h"
#include "platform/Exceptions.h"
#include "sales/LinhaTabela.h"
#include "sales/taxes/NFCupomItemCalculo.h"

namespace TransferenciaOrcamento {

namespace {

using namespace linha_tabela;

// The quote's row; refused when it is not closed or was already transferred.
QSqlRecord Orcamento(QSqlDatabase db, int idOrcamento)
{
    QSqlQuery q = Executa(db, QStringLiteral("select * from ORCAMENTO where ID = ?"), {idOrcamento});
    if (!q.next()) throw ERecusa(QStringLiteral("Atenção... Orçamento não encontrado."));
    return q.record();
}

struct ItemOrcamento {
    QSqlRecord r;
    Money quantidade, preco, taxaDesconto, taxaAcrescimo;
    QString cst, ncm;  // the product's, as a receipt item typed by hand takes them
};

QList<ItemOrcamento> Itens(QSqlDatabase db, int idOrcamento)
{
    QList<ItemOrcamento> itens;
    QSqlQuery q = Executa(db,
                          QStringLiteral("select I.*, P.CST as PRODUTO_CST, N.NCM_SH as PRODUTO_NCM from ORCAMENTO_ITEM I "
                                         "left join PRODUTO P on P.ID = I.ID_PRODUTO left join PRODUTO_NCM_SH N on N.ID = P.ID_NCM_SH "
                                         "where I.ID_ORCAMENTO = ? order by I.ID"),
                          {idOrcamento});
    const QSqlRecord colunas = q.record();
    while (q.next()) {
        ItemOrcamento i;
        i.r = LinhaDaConsulta(q, colunas);
        i.cst = i.r.value(QStringLiteral("PRODUTO_CST")).toString().trimmed();
        const QString ncm = i.r.value(QStringLiteral("PRODUTO_NCM")).toString().trimmed();
        if (!ncm.isEmpty()) i.ncm = NFCupomItemCalculo::NCMOitoDigitos(ncm);
        i.quantidade = Valor(i.r, "QUANTIDADE");
        i.preco = Valor(i.r, "PRECO");
        i.taxaDesconto = Valor(i.r, "TAXADESCONTO");
        i.taxaAcrescimo = Valor(i.r, "TAXAACRESCIMO");
        itens.append(i);
    }
    return itens;
}

// The quote's figures a receipt made of it takes. What was received and the change given are
// not among them: the receipt is an open sale, nothing has been paid on it yet (its closing
// writes both).
const char* const kTotais[] = {"TOTALBRUTO", "TAXAACRESCIMO", "TAXADESCONTO", "TOTALLIQUIDO", "TOTICMS", "TOTISS", "TOTPIS", "TOTCOFINS",
                               "TAXAPIS", "TAXACOFINS", "DESCONTO", "ACRESCIMO", "VALORFINAL"};

// Nothing received on a receipt not closed yet.
void NadaRecebido(Linha& cab)
{
    Define(cab, QStringLiteral("VALORRECEBIDO"), 0);
    Define(cab, QStringLiteral("TROCO"), 0);
}

// The purpose of the company's fiscal documents, as a new receipt takes it.
QVariant Finalidade(QSqlDatabase db, int idEmpresa)
{
    QSqlQuery q = Executa(db, QStringLiteral("select PROCESSO_EMISSAO from NFE_CONFIGURACAO where ID_EMPRESA = ?"), {idEmpresa});
    return q.next() ? q.value(0) : QVariant();
}

// The header every receipt of the quote shares: a new receipt's defaults, then the quote's.
Linha Cabecalho(QSqlDatabase db, const Contexto& c, const QSqlRecord& o, int idCupom, const QString& serie, bool numera = true)
{
    NFCupomRotinas::PadroesNovoCupom p = c.padroes;
    p.idEmpresa = c.idEmpresa;
    p.modo = QStringLiteral("C");
    Linha l = NFCupomRotinas::ValoresNovoCupom(p);
    Define(l, QStringLiteral("IDCUPOM"), idCupom);
    const QVariant finalidade = Finalidade(db, c.idEmpresa);
    if (!finalidade.isNull()) Define(l, QStringLiteral("FINALIDADE"), finalidade);
    // The sale is dated when it is made (a new receipt's date and time), not when it was
    // quoted: its instalments, its cash day and the day's list follow from that date.
    for (const char* col : {"ID_EMPRESA", "ID_CLIENTE", "ID_FORMAPAGAMENTO", "ID_ICMS", "ID_VENDEDOR", "ID_USUARIO", "ID_ECF", "ID_CFOP", "COO"})
        Define(l, QString::fromLatin1(col), o.value(QString::fromLatin1(col)));
    // A quote made before the sale CFOP was set has none: the receipt takes the settings' one.
    if (o.value(QStringLiteral("ID_CFOP")).toString().trimmed().isEmpty() && !c.idCfopItens.trimmed().isEmpty())
        Define(l, QStringLiteral("ID_CFOP"), c.idCfopItens.trimmed());
    if (o.indexOf(QStringLiteral("ID_TRANSPORTADORA")) >= 0 && !o.value(QStringLiteral("ID_TRANSPORTADORA")).isNull())
        Define(l, QStringLiteral("ID_TRANSPORTADORA"), o.value(QStringLiteral("ID_TRANSPORTADORA")));
    Define(l, QStringLiteral("ID_ORCAMENTO_TRANSFERIDO"), o.value(QStringLiteral("ID")));
    Define(l, QStringLiteral("VALIDADO"), QStringLiteral("N"));
    Define(l, QStringLiteral("COMISSAO"), 0);
    Define(l, QStringLiteral("TIPO_OPERACAO"), QStringLiteral("C"));
    Define(l, QStringLiteral("NUM_ORCAMENTO"), o.value(QStringLiteral("ID")));  // the receipt names its quote
    Define(l, QStringLiteral("EXPEDICAO"), QStringLiteral("N"));
    // A number is taken only where a new receipt takes one at once: otherwise the receipt gets
    // it when its document is issued, and a sale never issued spends none.
    if (numera) {
        const NFCupomRotinas::NumeroReservado n = NFCupomRotinas::ReservaNumero(db, c.idEmpresa, serie);
        Define(l, QStringLiteral("NUMERO"), n.numero);
        Define(l, QStringLiteral("SERIE"), n.serie);
    }
    return l;
}

struct ValoresItem {
    Money quantidade, taxaDesconto, taxaAcrescimo, valorDesconto, valorAcrescimo;
};

Linha Item(const Contexto& c, const ItemOrcamento& i, int idCupom, int numero, const ValoresItem& v, const QString& cfop)
{
    Linha l;
    Define(l, QStringLiteral("ID"), numero);
    Define(l, QStringLiteral("IDCUPOM"), idCupom);
    Define(l, QStringLiteral("ID_EMPRESA"), c.idEmpresa);
    for (const char* col : {"ID_PRODUTO", "PRECO", "PRECOCUSTO", "ICMS", "ISS", "IPI", "PIS", "COFINS"})
        Define(l, QString::fromLatin1(col), i.r.value(QString::fromLatin1(col)));
    Define(l, QStringLiteral("QUANTIDADE"), v.quantidade.toSqlText());
    Define(l, QStringLiteral("TAXADESCONTO"), v.taxaDesconto.toSqlText());
    Define(l, QStringLiteral("TAXAACRESCIMO"), v.taxaAcrescimo.toSqlText());
    Define(l, QStringLiteral("VALORDESCONTO"), v.valorDesconto.toSqlText());
    Define(l, QStringLiteral("VALORACRESCIMO"), v.valorAcrescimo.toSqlText());
    // The line's total: quantity x the net unit price.
    Define(l, QStringLiteral("VALORTOTAL"), (v.quantidade.mul(i.preco) - v.valorDesconto + v.valorAcrescimo).toSqlText());
    Define(l, QStringLiteral("ID_CFOP"), cfop);
    if (!i.cst.isEmpty()) Define(l, QStringLiteral("CST"), i.cst);
    if (!i.ncm.isEmpty()) Define(l, QStringLiteral("NCM"), i.ncm);
    return l;
}

const Money kCem = Money(100);

// x% of a value.
Money Parte(const Money& p, const Money& valor)
{
    return p.mul(valor).div(kCem);
}

// The item as the transfer copies it.
ValoresItem Copia(const ItemOrcamento& i)
{
    ValoresItem v;
    v.quantidade = i.quantidade;
    v.taxaDesconto = i.taxaDesconto;
    v.taxaAcrescimo = i.taxaAcrescimo;
    v.valorDesconto = Parte(i.taxaDesconto, i.quantidade.mul(i.preco));
    v.valorAcrescimo = Parte(i.taxaAcrescimo, i.quantidade.mul(i.preco));
    return v;
}

// The receipt's totals as its own items give them, the way the receipt sums them: the gross
// is quantity x price before the items' discounts and surcharges (a quote's gross is after
// them), which go to the header's item sums; the net takes off the quote's own discount and
// adds its surcharge. So a transferred receipt is listed and reported at what its items are
// worth, not at totals the quote stored for itself.
void TotaisDosItens(Linha& cab, const QList<ItemOrcamento>& itens, const QList<ValoresItem>& valores, const Money& desconto,
                    const Money& acrescimo)
{
    Money bruto, descontoItens, acrescimoItens;
    for (qsizetype k = 0; k < itens.size(); ++k) {
        bruto += valores[k].quantidade.mul(itens[k].preco);
        descontoItens += valores[k].valorDesconto;
        acrescimoItens += valores[k].valorAcrescimo;
    }
    bruto = bruto.roundedHalfEven(4);
    descontoItens = descontoItens.roundedHalfUp(2);
    acrescimoItens = acrescimoItens.roundedHalfUp(2);
    Define(cab, QStringLiteral("TOTALBRUTO"), bruto.toSqlText());
    Define(cab, QStringLiteral("DESCONTO_NO_ITEM"), descontoItens.toSqlText());
    Define(cab, QStringLiteral("ACRESCIMO_NO_ITEM"), acrescimoItens.toSqlText());
    Define(cab, QStringLiteral("TOTALLIQUIDO"), (bruto + acrescimo + acrescimoItens - desconto - descontoItens).toSqlText());
}

// The smallest whole number not below the share of the quantity.
Money Teto(const Money& p, const Money& quantidade)
{
    return Parte(p, quantidade).rounded(0, Rounding::Ceiling);
}

// The quote links to its first receipt, once: a quote linked meanwhile is refused.
void Vincula(QSqlDatabase db, int idOrcamento, int idCupom)
{
    QSqlQuery q = Executa(db,
                          QStringLiteral("update ORCAMENTO set ID_CUPOM_TRANSFERIDO = ? where ID = ? and coalesce(ID_CUPOM_TRANSFERIDO, 0) < 1"),
                          {idCupom, idOrcamento});
    if (q.numRowsAffected() != 1) {
        QSqlQuery r = Executa(db, QStringLiteral("select ID_CUPOM_TRANSFERIDO from ORCAMENTO where ID = ?"), {idOrcamento});
        throw ERecusa(QStringLiteral("Atenção... Orçamento já foi transferido para o Cupom Nº ") + (r.next() ? r.value(0).toString() : QString()));
    }
}

// The items' CFOP: the quote's own (the operation quoted), the sale CFOP of the settings for a
// quote without one (an item cannot be stored without).
bool CfopRegistrado(QSqlDatabase db, const QString& cfop)
{
    if (cfop.trimmed().isEmpty()) return false;
    QSqlQuery q = Executa(db, QStringLiteral("select count(*) from CFOP where ID = ?"), {cfop.trimmed()});
    return q.next() && q.value(0).toInt() > 0;
}

QString CfopItens(QSqlDatabase db, const Contexto& c, const QSqlRecord& o)
{
    const QString doOrcamento = o.value(QStringLiteral("ID_CFOP")).toString().trimmed();
    if (CfopRegistrado(db, doOrcamento) || c.idCfopItens.trimmed().isEmpty()) return doOrcamento;
    return c.idCfopItens.trimmed();
}


// A receipt item cannot be stored without a registered CFOP: with none in the settings nor on
// the quote, the transfer is refused in words the user can act on, before anything is written.
void ConfereCfop(QSqlDatabase db, const QString& cfop)
{
    if (CfopRegistrado(db, cfop)) return;
    throw ERecusa(ComOndeSeDefine(QStringLiteral("Atenção... Informe o CFOP praticado no Cupom de Venda nas Configurações Locais "
                                                 "(página \"Cupom Venda\") para fazer a transferência."),
                                  QStringLiteral("ac_config_parametros_locais"), QStringLiteral("Defina")));
}

void ConfereOrcamento(const QSqlRecord& o)
{
    if (o.value(QStringLiteral("VALIDADO")).toString().trimmed() == QLatin1String("N"))
        throw ERecusa(QStringLiteral("Atenção... Orçamento deve ser validado para fazer a transferência."));
    if (o.value(QStringLiteral("ID_CUPOM_TRANSFERIDO")).toInt() >= 1)
        throw ERecusa(QStringLiteral("Atenção... Orçamento já foi transferido para o Cupom Nº ")
                     + o.value(QStringLiteral("ID_CUPOM_TRANSFERIDO")).toString());
}

}  // namespace

int Transfere(QSqlDatabase db, const Contexto& c, int idOrcamento)
{
    TTransacao t(db);
    const QSqlRecord o = Orcamento(db, idOrcamento);
    ConfereOrcamento(o);
    const int idCupom = DMServer->GenID(QStringLiteral("CUPOMFISCAL"));
    Linha cab = Cabecalho(db, c, o, idCupom, c.seriePrincipal, c.numeroJa);
    for (const char* col : kTotais) Define(cab, QString::fromLatin1(col), o.value(QString::fromLatin1(col)));
    NadaRecebido(cab);
    const QString cfop = CfopItens(db, c, o);
    ConfereCfop(db, cfop);
    const QList<ItemOrcamento> itens = Itens(db, idOrcamento);
    QList<ValoresItem> valores;
    for (const ItemOrcamento& i : itens) valores.append(Copia(i));
    TotaisDosItens(cab, itens, valores, Valor(o, "DESCONTO"), Valor(o, "ACRESCIMO"));
    Insere(db, QStringLiteral("CUPOMFISCAL"), cab);
    int n = 0;
    for (qsizetype k = 0; k < itens.size(); ++k)
        Insere(db, QStringLiteral("CUPOMITEM"), Item(c, itens[k], idCupom, ++n, valores[k], cfop));
    Vincula(db, idOrcamento, idCupom);
    t.Commit();
    return idCupom;
}

Replicados Replica(QSqlDatabase db, const Contexto& c, int idOrcamento, const Money& percentual)
{
    if (!(percentual > Money()) || percentual > kCem)
        throw ERecusa(QStringLiteral("Informe um percentual de replicação acima de 0 e até 100."));
    const Money& p = percentual;
    TTransacao t(db);
    const QSqlRecord o = Orcamento(db, idOrcamento);
    if (o.value(QStringLiteral("ID_CUPOM_TRANSFERIDO")).toInt() >= 1)
        throw ERecusa(QStringLiteral("Atenção... Orçamento já foi transferido para o Cupom Nº ")
                     + o.value(QStringLiteral("ID_CUPOM_TRANSFERIDO")).toString());
    const QList<ItemOrcamento> itens = Itens(db, idOrcamento);
    const QString cfop = CfopItens(db, c, o);
    ConfereCfop(db, cfop);

    // The share of every item; one of quantity 1 or less goes whole into the share.
    QList<ValoresItem> primeiros;
    for (const ItemOrcamento& i : itens) {
        ValoresItem v;
        if (i.quantidade > Money(1)) {
            v.quantidade = Teto(p, i.quantidade);
            v.taxaDesconto = Parte(p, i.taxaDesconto);
            v.taxaAcrescimo = Parte(p, i.taxaAcrescimo);
            v.valorDesconto = Parte(p, Parte(i.taxaDesconto, v.quantidade.mul(i.preco)));
            v.valorAcrescimo = Parte(p, Parte(i.taxaAcrescimo, v.quantidade.mul(i.preco)));
        } else {
            v = Copia(i);
        }
        primeiros.append(v);
    }
    // The rest of every item of quantity above 1, with the rest of its discount and surcharge.
    QList<ItemOrcamento> itensReplica;
    QList<ValoresItem> restos;
    QList<int> numerosReplica;
    for (int k = 0; k < itens.size(); ++k) {
        const ItemOrcamento& i = itens[k];
        if (!(i.quantidade > Money(1))) continue;
        const ValoresItem& v1 = primeiros[k];
        ValoresItem v;
        v.quantidade = i.quantidade - v1.quantidade;
        v.taxaDesconto = i.taxaDesconto - v1.taxaDesconto;
        v.taxaAcrescimo = i.taxaAcrescimo - v1.taxaAcrescimo;
        v.valorDesconto = Parte(i.taxaDesconto, i.quantidade.mul(i.preco)) - Parte(v1.taxaDesconto, v1.quantidade.mul(i.preco));
        v.valorAcrescimo = Parte(i.taxaAcrescimo, i.quantidade.mul(i.preco)) - Parte(v1.taxaAcrescimo, v1.quantidade.mul(i.preco));
        itensReplica.append(i);
        restos.append(v);
        // Item numbers go on from the share's count, one per quote item written or not.
        numerosReplica.append(int(itens.size()) + k + 1);
    }

    // The share: its part of the quote's figures, its totals as its items give them.
    Replicados r;
    r.idCupom = DMServer->GenID(QStringLiteral("CUPOMFISCAL"));
    Linha cab = Cabecalho(db, c, o, r.idCupom, c.seriePrincipal);
    for (const char* col : kTotais) Define(cab, QString::fromLatin1(col), Parte(p, Valor(o, col)).toSqlText());
    const Money descontoParte = Parte(p, Valor(o, "DESCONTO")), acrescimoParte = Parte(p, Valor(o, "ACRESCIMO"));
    TotaisDosItens(cab, itens, primeiros, descontoParte, acrescimoParte);
    NadaRecebido(cab);
    Insere(db, QStringLiteral("CUPOMFISCAL"), cab);
    Vincula(db, idOrcamento, r.idCupom);
    int n = 0;
    for (int k = 0; k < itens.size(); ++k) Insere(db, QStringLiteral("CUPOMITEM"), Item(c, itens[k], r.idCupom, ++n, primeiros[k], cfop));

    // The replica: the rest of the quote's figures as the share stands stored, its totals as
    // its own items give them.
    QSqlQuery lida = Executa(db, QStringLiteral("select * from CUPOMFISCAL where IDCUPOM = ? and ID_EMPRESA = ?"),
                             {r.idCupom, o.value(QStringLiteral("ID_EMPRESA"))});
    if (!lida.next()) throw EKorva(QStringLiteral("Atenção... Cupom replicado não encontrado."));
    const QSqlRecord primeiro = lida.record();
    r.idReplica = DMServer->GenID(QStringLiteral("CUPOMFISCAL"));
    Linha rep = Cabecalho(db, c, o, r.idReplica, QStringLiteral("900"));
    for (const char* col : kTotais) Define(rep, QString::fromLatin1(col), (Valor(o, col) - Valor(primeiro, col)).toSqlText());
    TotaisDosItens(rep, itensReplica, restos, Valor(o, "DESCONTO") - Valor(primeiro, "DESCONTO"),
                   Valor(o, "ACRESCIMO") - Valor(primeiro, "ACRESCIMO"));
    NadaRecebido(rep);
    Insere(db, QStringLiteral("CUPOMFISCAL"), rep);
    for (int k = 0; k < itensReplica.size(); ++k)
        Insere(db, QStringLiteral("CUPOMITEM"), Item(c, itensReplica[k], r.idReplica, numerosReplica[k], restos[k], cfop));
    t.Commit();
    return r;
}

}  // namespace TransferenciaOrcamento
