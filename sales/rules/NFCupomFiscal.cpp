/*
 * Numbers fiscal coupons from the NF-e sequence, gives unused numbers back, and reads or marks the
 * records that go with the emission. A number is taken and written to its coupon in one
 * transaction, and returning it clears the coupon and, where allowed, the sequence row in one
 * transaction too. The Le functions return a plain structure whose fields stay empty when no row
 * is found, while SQL errors go to vc::Falha. The correction letter functions work on a table and
 * key column given by the caller, with coupon versions on top.
 */
#include "sales/rules/NFCupomFiscal.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include "data/ConfiguracoesGerais.h"
#include "data/Transacao.h"
#include "data/fiscal/FiscalComum.h"
#include "data/fiscal/SequenciaNFe.h"
#include "data/sales/VendasComum.h"
#include "platform/Exceptions.h"

namespace NFCupomFiscal {

namespace vc = vendas_comum;

namespace {

// Takes the next number and stores it in the coupon. It opens no transaction itself: the caller
// must hold one, so that number and coupon are committed together.
NFCupomRotinas::NumeroReservado numeraUmaVez(QSqlDatabase db, int idEmpresa, int idCupom, const QString& serie)
{
    NFCupomRotinas::NumeroReservado r;
    r.serie = SequenciaNFe::Serie(serie);
    r.numero = NFCupomRotinas::FormataNumero(SequenciaNFe::TomaProximo(db, idEmpresa, r.serie));
    const int n = vc::Executa(db, QStringLiteral("update CUPOMFISCAL set NUMERO = ?, SERIE = ? where IDCUPOM = ? and ID_EMPRESA = ?"),
                              {r.numero, r.serie, idCupom, idEmpresa});
    // Anything but exactly one updated row throws before the caller's Commit, so a number is not
    // handed out for a coupon that does not exist in this company.
    if (n != 1) throw EDatabaseError(QStringLiteral("Cupom %1 não encontrado para receber o número da NF-e.").arg(idCupom));
    return r;
}

}  // namespace

NFCupomRotinas::NumeroReservado NumeraCupom(QSqlDatabase db, int idEmpresa, int idCupom, const QString& serie)
{
    // Inside a caller's transaction there is a single attempt and a conflict goes up to the
    // caller, because a retry would need to roll back work that is not this function's.
    if (TTransacao::Ativa(db)) {
        TTransacao t(db);
        NFCupomRotinas::NumeroReservado r = numeraUmaVez(db, idEmpresa, idCupom, serie);
        t.Commit();
        return r;
    }
    constexpr int kTentativas = 50;
    // Each attempt has its own transaction. Only a sequence conflict is retried; other exceptions
    // leave at once, and the 50th conflict is rethrown.
    for (int i = 1;; ++i) {
        TTransacao t(db);
        try {
            NFCupomRotinas::NumeroReservado r = numeraUmaVez(db, idEmpresa, idCupom, serie);
            t.Commit();
            return r;
        } catch (const SequenciaNFe::EConflitoSequencia&) {
            t.Rollback();
            if (i >= kTentativas) throw;
        }
        // Waits 5 to 24 ms, after the rollback, so that competing stations do not retry in step.
        // At most 49 waits add up to about 1.2 s.
        QThread::msleep(5 + QRandomGenerator::global()->bounded(20));
    }
}

bool DevolveNumeroSeUltimo(QSqlDatabase db, int idEmpresa, const QString& serie, const QString& numero)
{
    qint64 n = 0;
    // Text that is not a positive whole number is refused before any transaction is opened.
    if (!fiscal_comum::Inteiro(numero.trimmed(), n) || n <= 0) return false;
    TTransacao t(db);
    // The lock comes before the reading of the last number, so that the comparison still holds
    // when the row is deleted.
    SequenciaNFe::Bloqueia(db, idEmpresa, serie);
    // Only the end of the sequence can be taken back: with 120 as the last number, 120 is deleted,
    // while 118 is left alone and gives false.
    if (SequenciaNFe::Ultimo(db, idEmpresa, serie) != n) {
        t.Commit();
        return false;
    }
    const int apagadas = vc::Executa(
        db,
        QStringLiteral("delete from SEQUENCIAL_NFE where ID_EMPRESA = ? and trim(SERIE) = ? and %1 = ?")
            .arg(fiscal_comum::InteiroDaColuna(QStringLiteral("NUM_NOTA"))),
        {idEmpresa, SequenciaNFe::Serie(serie), n});
    t.Commit();
    return apagadas > 0;
}

void DevolveNumeroDoCupom(QSqlDatabase db, int idEmpresa, int idCupom, const QString& serie, const QString& numero,
                          bool usadoNaSefaz)
{
    TTransacao t(db);
    // The condition on NUMERO protects a coupon that has meanwhile received another number: its
    // number and access key stay.
    vc::Executa(db, QStringLiteral("update CUPOMFISCAL set NUMERO = null, CHAVE_ACESSO = null, DIGITO_CHAVE_ACESSO = null "
                                   "where IDCUPOM = ? and ID_EMPRESA = ? and NUMERO = ?"),
                {idCupom, idEmpresa, numero.trimmed()});
    // A number already used at SEFAZ stays in the sequence and is not issued again; otherwise it
    // is given back if it is still the last one.
    if (!usadoNaSefaz) DevolveNumeroSeUltimo(db, idEmpresa, serie, numero);
    t.Commit();
}

DadosCFOP LeCFOP(QSqlDatabase db, const QString& idCfop)
{
    DadosCFOP d;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("select DESCRICAO, INCIDE_PIS_CONFIS, CFOP_CREDITO_ATIVO_IMOB, OPERACAO, EXPLICACAO "
                                  "from CFOP where ID = ?")))
        vc::Falha(q);
    q.addBindValue(idCfop.trimmed());
    if (!q.exec()) vc::Falha(q);
    // No row leaves achou false, which tells a missing code from one whose columns are empty.
    if (!q.next()) return d;
    d.achou = true;
    d.descricao = q.value(0).toString().trimmed();
    d.incidePisCofins = q.value(1).toString().trimmed();
    d.creditoAtivoImob = q.value(2).toString().trimmed();
    d.operacao = q.value(3).toString().trimmed();
    d.explicacao = q.value(4).toString();
    return d;
}

DadosTransportadora LeTransportadora(QSqlDatabase db, int idTransportadora)
{
    DadosTransportadora d;
    // Zero or a negative id means no carrier, and the database is not asked.
    if (idTransportadora <= 0) return d;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The left join keeps a carrier without a municipality; municipio is then empty.
    if (!q.prepare(QStringLiteral("select T.MOSTRAR_DANFE, T.CNPJ, T.RAZAOSOCIAL, T.INSESTADUAL, T.ENDERECO, T.UF, M.NOME "
                                  "from TRANSPORTADORA T left join MUNICIPIO M on M.ID = T.ID_MUNICIPIO where T.ID = ?")))
        vc::Falha(q);
    q.addBindValue(idTransportadora);
    if (!q.exec()) vc::Falha(q);
    if (!q.next()) return d;
    d.achou = true;
    d.mostrarDanfe = q.value(0).toString().trimmed();
    d.cnpj = q.value(1).toString().trimmed();
    d.razaoSocial = q.value(2).toString().trimmed();
    d.inscricaoEstadual = q.value(3).toString().trimmed();
    d.endereco = q.value(4).toString().trimmed();
    d.uf = q.value(5).toString().trimmed();
    d.municipio = q.value(6).toString().trimmed();
    return d;
}

DadosFormaPagamento LeFormaPagamento(QSqlDatabase db, int idFormaPagamento, int idEmpresa)
{
    DadosFormaPagamento d;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The form chosen from the list: another company's when the list offers every company's.
    const SqlFragment f = ConfigGerais::CondicaoEmpresaFormasPagamento(idEmpresa);
    // The company condition follows the ID in the text, so its values must be bound after it, in
    // the fragment's order.
    if (!q.prepare(QStringLiteral("select TIPOAVISTA, GERACREDIARIO from FORMAPAGAMENTO where ID = ?") + f.sql)) vc::Falha(q);
    q.addBindValue(idFormaPagamento);
    for (const QVariant& v : f.values) q.addBindValue(v);
    if (!q.exec()) vc::Falha(q);
    if (!q.next()) return d;
    d.tipoAVista = q.value(0).toString().trimmed();
    d.geraCrediario = q.value(1).toString().trimmed();
    return d;
}

void MarcaCartaEnviadaEm(QSqlDatabase db, const CartasDoDocumento& t, int idDocumento, int idEmpresa, int numero,
                         const QString& protocolo, const QString& resposta)
{
    // Table and column names cannot be bound as parameters, so they are put into the text and must
    // be fixed names of the program. The texts are cut to 60 and 1000 characters.
    vc::Executa(db,
                QStringLiteral("update %1 set PROTOCOLO = ?, RESPOSTA_SEFAZ = ?, DATA_ENVIO = current_timestamp "
                               "where %2 = ? and ID_EMPRESA = ? and NUMERO = ?")
                    .arg(t.tabela, t.chave),
                {protocolo.trimmed().left(60), resposta.trimmed().left(1000), idDocumento, idEmpresa, numero});
}

bool CartaEnviadaEm(QSqlDatabase db, const CartasDoDocumento& t, int idDocumento, int idEmpresa, int numero)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Either sign is enough: a letter with a sending date but a null or blank protocol counts as
    // sent, which matches MarcaCartaEnviadaEm always setting the date.
    if (!q.prepare(QStringLiteral("select count(*) from %1 where %2 = ? and ID_EMPRESA = ? and NUMERO = ? "
                                  "and (coalesce(trim(PROTOCOLO), '') <> '' or DATA_ENVIO is not null)")
                       .arg(t.tabela, t.chave)))
        vc::Falha(q);
    q.addBindValue(idDocumento);
    q.addBindValue(idEmpresa);
    q.addBindValue(numero);
    if (!q.exec()) vc::Falha(q);
    return q.next() && q.value(0).toInt() > 0;
}

namespace {
// Ties the general letter functions to the coupon's table and key for the two wrappers below.
const CartasDoDocumento kCartasCupom{QStringLiteral("CUPOMFISCAL_CCE"), QStringLiteral("IDCUPOM")};
}  // namespace

void MarcaCartaEnviada(QSqlDatabase db, int idCupom, int idEmpresa, int numero, const QString& protocolo,
                       const QString& resposta)
{
    MarcaCartaEnviadaEm(db, kCartasCupom, idCupom, idEmpresa, numero, protocolo, resposta);
}

bool CartaEnviada(QSqlDatabase db, int idCupom, int idEmpresa, int numero)
{
    return CartaEnviadaEm(db, kCartasCupom, idCupom, idEmpresa, numero);
}

}  // namespace NFCupomFiscal
