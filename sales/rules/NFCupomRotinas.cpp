/*
 * Works out what a receipt form needs from the database through free functions that keep no state
 * of their own. Starting values and search conditions are only built here and handed back for the
 * caller to apply, while number taking, row locking and the clean-up before a deletion run on the
 * connection passed in. The Toma functions are meant to come first in a transaction, so that the
 * writes after them act on a row whose state was just confirmed. The client check reads through
 * the shared data modules instead.
 */
#include "sales/rules/NFCupomRotinas.h"

#include "data/TomaRegistro.h"
#include "data/SqlParametros.h"
#include "data/Transacao.h"
#include "data/fiscal/FiscalComum.h"
#include "data/fiscal/SequenciaNFe.h"
#include "data/sales/VendasComum.h"
#include "data/uDMClient.h"
#include "data/fiscal/uConfiguracao_NFe_NFCe.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "platform/ClientDataSet.h"
#include "platform/DataSetProvider.h"
#include "platform/Clock.h"
#include "platform/Exceptions.h"

#include <QSqlError>
#include <QSqlQuery>

namespace NFCupomRotinas {

namespace vc = vendas_comum;

// Eight is a minimum width: 123 gives "00000123", while a nine-digit number comes out whole, not
// cut.
QString FormataNumero(qint64 numero) { return QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0')); }

// The series is normalised before the number is taken, and that same form is returned, so the
// receipt and the sequence agree on the key.
NumeroReservado ReservaNumero(QSqlDatabase db, int idEmpresa, const QString& serie)
{
    NumeroReservado r;
    r.serie = SequenciaNFe::Serie(serie);
    qint64 n = 0;
    // Inside a caller's transaction there is no retry, because a new try would have to start the
    // caller's earlier work over as well.
    if (TTransacao::Ativa(db)) {
        TTransacao t(db);
        n = SequenciaNFe::TomaProximo(db, idEmpresa, r.serie);
        t.Commit();
    } else {
        n = SequenciaNFe::TomaProximoComRepeticao(db, idEmpresa, r.serie);
    }
    r.numero = FormataNumero(n);
    return r;
}

// ---------------------------------------------------------------- a new receipt

QList<QPair<QString, QVariant>> ValoresNovoCupom(const PadroesNovoCupom& p)
{
    // A list of pairs rather than a map keeps the order in which the columns are to be set.
    QList<QPair<QString, QVariant>> v;
    const auto define = [&v](const char* coluna, const QVariant& valor) { v.append({QString::fromLatin1(coluna), valor}); };
    // Date and time come from the one instant in `agora`, so a receipt begun around midnight
    // cannot get the date of one day and the hour of the other.
    define("DATA", p.agora.date());
    define("HORA", p.agora.time());
    define("DATA_ALT", p.agora.date());
    for (const char* c : {"ID_CLIENTE", "ID_ECF", "MODELO_NF", "ID_TRANSPORTADORA", "NUM_ORCAMENTO", "ID_ORCAMENTO_TRANSFERIDO"})
        define(c, 0);
    define("ID_USUARIO", p.idUsuario);
    define("COO", QStringLiteral("0"));
    for (const char* c : {"COMISSAO", "TOTICMS", "TOTISS", "TOTPIS", "TOTIPI", "TOTCOFINS", "TAXAPIS", "TAXACOFINS", "TAXADESCONTO",
                          "TAXAACRESCIMO", "DESCONTO", "ACRESCIMO", "DESCONTO_NO_ITEM", "ACRESCIMO_NO_ITEM", "TOTALTROCA",
                          "TOTAL_FRETE", "TOTAL_SEGURO", "OUTRAS_DESPESAS_ACESSORIAS"})
        define(c, 0);
    define("ID_FORMAPAGAMENTO", p.idFormaPagamento);
    define("TRANSFERIU_CENTRAL", QStringLiteral("S"));
    define("TIPO_FRETE", 9);
    // "E" is the status TomaCupomEmDigitacao looks for; a new receipt with another value would be
    // refused there.
    define("NFE_SITUACAO", QStringLiteral("E"));
    define("UF_EMBARQUE", p.emitUF);
    define("UF_SAIDAPAIS", p.emitUF);
    // No blank follows the "nº": "Rua A" and "10" give "Rua A nº10". The same text serves the
    // three places below.
    const QString local = p.emitLogradouro + QStringLiteral(" nº") + p.emitNumero;
    define("LOCAL_EMBARQUE", local);
    define("LOCAL_EXPORTA", local);
    define("LOCAL_DESPACHO", local);
    define("INFORMACOES_ADD_COMPLEMENTARES", p.emitInfoComplementar);
    // VALIDADO "N" makes the stored receipt count as open in TomaCupomAberto, and PDV_CANCELADO
    // "N" keeps it in the ordinary search.
    for (const char* c : {"VALIDADO", "XMLNFEGERADO", "XMLNFEENVIADO", "EXPEDICAO", "PDV_CANCELADO"}) define(c, QStringLiteral("N"));
    define("ID_CFOP", p.idCfop);
    define("ID_ICMS", p.idIcms);
    define("ID_EMPRESA", p.idEmpresa);
    define("TIPO_OPERACAO", p.modo);
    define("ID_PDV", 1);
    return v;
}

// Fills only the issuer's fields and the payment form. The moment, company, user, CFOP, ICMS row
// and mode stay as the caller set them, so the call may come before or after those.
void PreencheEmitente(PadroesNovoCupom& p)
{
    const TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    p.emitUF = cfg->Emit_UF;
    p.emitLogradouro = cfg->Emit_Logradouro;
    p.emitNumero = cfg->Emit_Logra_numero;
    p.emitInfoComplementar = cfg->Emit_Info_Compl_Padrao;
    TClientDataSet& formas = *DMClient->cdsFormaPagamento;
    // Takes the row the dataset stands on without moving it; a closed or empty dataset gives 0.
    p.idFormaPagamento = formas.Active() && !formas.IsEmpty() ? formas.FieldByName(QStringLiteral("ID")).AsInteger() : 0;
}

// ---------------------------------------------------------------- search

namespace {

// `entrada` is the UTF-8 text shown in the list; `coluna` is the column with the table alias, so
// the search statement must declare the aliases C, V and CU.
struct Campo {
    const char* entrada;
    const char* coluna;
};
// The position here is the position in the list shown, and ColunaDoCampo matches by text, so an
// entry can be moved or reworded without touching other code in this unit.
const Campo kCampos[] = {
    {"Nome do Cliente - \"Razão Social\"", "C.RAZAO"},
    {"Nome do Cliente - \"Fantasia\"", "C.NOME"},
    {"Nome do Vendedor", "V.NOME"},
    {"Nº do Orçamento", "CU.NUM_ORCAMENTO"},
    {"NUMERO", "CU.NUMERO"},
    {"ID CFOP", "CU.ID_CFOP"},
    {"COO", "CU.COO"},
    {"SERIE", "CU.SERIE"},
    {"Placa do Veículo", "CU.PLACAVEICULO"},
    {"UF do Veículo", "CU.UFVEICULO"},
    {"CHAVE_ACESSO", "CU.CHAVE_ACESSO"},
    {"CPF_CNPJ_CLIENTE", "CU.CPF_CNPJ_CLIENTE"},
};

struct Situacao {
    const char* entrada;
    const char* letra;
};
// The letters are those stored in NFE_SITUACAO. SituacaoPorCStat writes some of them, so a letter
// changed here must be changed there too.
const Situacao kSituacoes[] = {
    {"Nenhum", ""},          {"Em Digitação", "E"}, {"Autorizada", "A"},   {"Cancelada", "C"},
    {"Contigência", "X"},    {"Denegada", "D"},     {"Rejeitada", "R"},    {"Integrar txt", "I"},
    {"Lote em Processamento", "L"}, {"Inutilizada", "N"},
};

}  // namespace

const QStringList& CamposPesquisa()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QStringList l = [] {
        QStringList r;
        for (const Campo& c : kCampos) r << QString::fromUtf8(c.entrada);
        return r;
    }();
    return l;
}

// An unknown entry gives an empty column; the caller has to check for that before building a
// condition with it.
QString ColunaDoCampo(const QString& entrada)
{
    for (const Campo& c : kCampos)
        if (entrada.compare(QString::fromUtf8(c.entrada), Qt::CaseInsensitive) == 0) return QString::fromLatin1(c.coluna);
    return QString();
}

// The column name becomes part of the SQL text, since a name cannot be bound, so it should come
// from ColunaDoCampo and not from typed input. Only `texto` travels as a value.
SqlFragment CondicaoCampo(const QString& coluna, TipoConsulta tipo, const QString& texto)
{
    // A whole-number column is compared as its text, so that every kind of query applies.
    const QString col = coluna == QLatin1String("CU.NUM_ORCAMENTO")
                            ? QStringLiteral("cast(CU.NUM_ORCAMENTO as varchar(20))")
                            : coluna;
    const QString alto = texto.toUpper();
    switch (tipo) {
    // Trailing blanks are dropped on both sides, so "Silva  " is searched as "SILVA" and also
    // finds a padded column. Leading blanks still count.
    case TipoConsulta::Igual: {
        QString semBrancos = alto;
        while (semBrancos.endsWith(' ')) semBrancos.chop(1);
        return SqlFragment(QStringLiteral(" and trim(trailing from upper(%1)) = ?").arg(col), {semBrancos});
    }
    case TipoConsulta::Contem:
        return SqlParametros::CondicaoLike(QStringLiteral("upper(%1)").arg(col), alto, false);
    case TipoConsulta::Inicia:
        return SqlParametros::CondicaoLike(QStringLiteral("upper(%1)").arg(col), alto, true);
    }
    // Reached only with a value outside the enumeration; no condition is then added.
    return SqlFragment();
}

SqlFragment CondicaoFiltros(const Filtros& f)
{
    // Each andWhere adds its text and its value together, which keeps placeholders and values in
    // step. Mode and company are added even when unset, so the caller must fill them in or the
    // search finds nothing useful.
    SqlFragment s;
    // A null mark counts as open here, as it does in TomaCupomAberto. With 0, or a number other
    // than 1 and 2, both states are listed.
    if (f.situacaoFechado == 1) s.andWhere(QStringLiteral("upper(coalesce(CU.VALIDADO, '')) <> ?"), QStringLiteral("S"));
    else if (f.situacaoFechado == 2) s.andWhere(QStringLiteral("CU.VALIDADO = ?"), QStringLiteral("S"));
    if (f.idVendedor != 0) s.andWhere(QStringLiteral("CU.ID_VENDEDOR = ?"), f.idVendedor);
    s.andWhere(QStringLiteral("CU.TIPO_OPERACAO = ?"), f.modo);
    if (!f.situacaoSefaz.isEmpty()) s.andWhere(QStringLiteral("CU.NFE_SITUACAO = ?"), f.situacaoSefaz);
    s.andWhere(QStringLiteral("CU.ID_EMPRESA = ?"), f.idEmpresa);
    // A receipt whose mark is empty is not cancelled.
    if (f.canceladosNoPDV) s.andWhere(QStringLiteral("CU.PDV_CANCELADO = ?"), QStringLiteral("S"));
    else s.andWhere(QStringLiteral("coalesce(nullif(trim(CU.PDV_CANCELADO), ''), 'N') = ?"), QStringLiteral("N"));
    return s;
}

const QStringList& EntradasFiltroSefaz()
{
    static const QStringList l = [] {
        QStringList r;
        for (const Situacao& s : kSituacoes) r << QString::fromUtf8(s.entrada);
        return r;
    }();
    return l;
}

// The comparison is exact, letter case included, unlike ColunaDoCampo. An unknown entry gives an
// empty letter, which CondicaoFiltros treats as no status filter.
QString SituacaoDoFiltro(const QString& entrada)
{
    for (const Situacao& s : kSituacoes)
        if (entrada == QString::fromUtf8(s.entrada)) return QString::fromLatin1(s.letra);
    return QString();
}

// ---------------------------------------------------------------- deletion

namespace {

// The id is bound first and `valores` after it, in the order of the placeholders in `condicao`. A
// condition containing "or" must bring its own parentheses, or it would escape the IDCUPOM test.
// False means either that the row is missing or that its state differs.
bool tomaCupomSe(QSqlDatabase db, int idCupom, const QString& condicao, const QVariantList& valores = {})
{
    return TomaRegistro::TomaUm(db, QStringLiteral("CUPOMFISCAL"), QStringLiteral("NFE_SITUACAO"),
                                QStringLiteral("IDCUPOM = ? and ") + condicao, QVariantList{idCupom} + valores);
}

}  // namespace

bool TomaCupomAberto(QSqlDatabase db, int idCupom)
{
    if (tomaCupomSe(db, idCupom, QStringLiteral("coalesce(VALIDADO, 'N') <> 'S'"))) return true;
    // A receipt this station has not stored yet (its header goes in with its first item) is open.
    QSqlQuery q(db);
    // The failed take does not tell a closed receipt from one that is absent. Here a count of 1
    // means closed, so false, and 0 means not stored yet, so true, with no row locked.
    q.prepare(QStringLiteral("select count(*) from CUPOMFISCAL where IDCUPOM = ?"));
    q.addBindValue(idCupom);
    if (!q.exec() || !q.next()) throw EDatabaseError(q.lastError().text());
    return q.value(0).toInt() == 0;
}

// There is no second look for an absent row as in TomaCupomAberto: a receipt not stored yet gives
// false.
bool TomaCupomEmDigitacao(QSqlDatabase db, int idCupom)
{
    return tomaCupomSe(db, idCupom, QStringLiteral("NFE_SITUACAO = 'E'"));
}

bool TomaCupomParaNumerar(QSqlDatabase db, int idCupom, const QString& situacao, const QString& numero)
{
    // Null and blank are made equal on both sides, so a receipt without a number matches whether
    // the column holds null or blanks. The casts give the parameters a type, which a bare
    // placeholder inside coalesce lacks.
    return tomaCupomSe(db, idCupom,
                       QStringLiteral("coalesce(trim(NFE_SITUACAO), '') = coalesce(cast(? as varchar(1)), '') "
                                      "and coalesce(trim(NUMERO), '') = coalesce(cast(? as varchar(20)), '')"),
                       {situacao.trimmed(), numero.trimmed()});
}

QString TextoCupomAlterado() { return TomaRegistro::TextoRegistroAlterado(); }

// Nothing is committed here, and an error midway leaves the earlier statements done in the
// transaction, so the caller must roll back on an exception.
void ExcluiDependentes(QSqlDatabase db, int idEmpresa, int idCupom, const QString& numero, const QString& serie)
{
    // The links of the receipt's items to consigned pieces, through the consignments of the company.
    const QString vinculos = QStringLiteral(
        "from VENDEDORCONSIG_ITEM_CUPOM L where L.ID_CUPOM = ? and L.ID_VENDEDORCONSIGNADO in "
        "(select VC.ID from VENDEDORCONSIGNADO VC where VC.ID_EMPRESA = ?)");
    struct Vinculo {
        int consignado, item, itemCupom;
        QVariant quantidade;
    };
    // The links are read completely, and the query closed by its block, before any row is changed.
    // They must be read before the delete below, which removes the quantities needed for the
    // undoing.
    QList<Vinculo> lista;
    {
        QSqlQuery q(db);
        // Keeps the quantity from passing through a double, so exactly what was settled is
        // subtracted.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!q.prepare(QStringLiteral("select L.ID_VENDEDORCONSIGNADO, L.ID_VENDEDORCONSIGNADO_ITEM, L.ID_CUPOM_ITEM, "
                                      "L.QUANTIDADE ")
                       + vinculos))
            vc::Falha(q);
        q.addBindValue(idCupom);
        q.addBindValue(idEmpresa);
        if (!q.exec()) vc::Falha(q);
        while (q.next()) lista.push_back({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3)});
    }
    for (const Vinculo& v : lista) {
        // With 5 settled and a link of 2, the item goes back to 3. Several links to one item are
        // each subtracted in turn, and a null total counts as 0.
        vc::Executa(db,
                    QStringLiteral("update VENDEDORCONSIGNADO_ITEM set QTD_ACERTADO = coalesce(QTD_ACERTADO, 0) - ?, "
                                   "STATUS = 'C' where ID_VENDEDORCONSIGNADO = ? and ID = ?"),
                    {v.quantidade, v.consignado, v.item});
    }
    // Uses the same text and value order as the select, so the links removed are the ones just
    // undone. It also means a second run finds none and subtracts nothing twice.
    vc::Executa(db, QStringLiteral("delete ") + vinculos, {idCupom, idEmpresa});
    vc::Executa(db, QStringLiteral("update VENDEDORCONSIGNADO set ID_CUPOM_TRANSF = null where ID_CUPOM_TRANSF = ? and ID_EMPRESA = ?"),
                {idCupom, idEmpresa});
    // The quote the receipt was made from is free again (to reopen or transfer anew), unless
    // another receipt of it remains.
    vc::Executa(db,
                QStringLiteral("update ORCAMENTO O set ID_CUPOM_TRANSFERIDO = null where O.ID_CUPOM_TRANSFERIDO = ? and O.ID_EMPRESA = ? "
                               "and not exists (select 1 from CUPOMFISCAL C where C.ID_ORCAMENTO_TRANSFERIDO = O.ID "
                               "and C.ID_EMPRESA = O.ID_EMPRESA and C.IDCUPOM <> ?)"),
                {idCupom, idEmpresa, idCupom});
    // A receipt that never took a number has no sequence row to free.
    if (!numero.trimmed().isEmpty()) {
        qint64 n = 0;
        // A whole number is compared by value, so "00000123" also finds a row recorded as "123";
        // other text is compared as it stands. The bound value changes type along with the
        // condition, so the two choices must stay paired.
        const bool inteiro = fiscal_comum::Inteiro(numero, n);
        vc::Executa(db,
                    QStringLiteral("delete from SEQUENCIAL_NFE where ID_EMPRESA = ? and trim(SERIE) = ? and ")
                        + (inteiro ? fiscal_comum::InteiroDaColuna(QStringLiteral("NUM_NOTA")) + QStringLiteral(" = ?")
                                   : QStringLiteral("NUM_NOTA = ?")),
                    {idEmpresa, SequenciaNFe::Serie(serie), inteiro ? QVariant(n) : QVariant(numero)});
    }
    vc::Executa(db, QStringLiteral("delete from CUPOMPAGAMENTO where IDCUPOM = ? and ID_EMPRESA = ?"), {idCupom, idEmpresa});
    // Goes before the items, so that no DIFAL row is left pointing at a deleted item.
    vc::Executa(db, QStringLiteral("delete from CUPOMITEM_DIFAL where IDCUPOM = ? and ID_EMPRESA = ?"), {idCupom, idEmpresa});
    vc::Executa(db, QStringLiteral("delete from CUPOMITEM where IDCUPOM = ? and ID_EMPRESA = ?"), {idCupom, idEmpresa});
    // Clears both directions: the documents this receipt refers to and the references other
    // receipts make to it.
    vc::Executa(db, QStringLiteral("delete from CUPOMFISCAL_REFERENCIADO where (ID_CUPOM = ? or ID_CUPOM_REF = ?) and ID_EMPRESA = ?"),
                {idCupom, idCupom, idEmpresa});
    vc::Executa(db, QStringLiteral("delete from CUPOMFISCAL_CCE where IDCUPOM = ? and ID_EMPRESA = ?"), {idCupom, idEmpresa});
}

// ---------------------------------------------------------------- client

QString MotivosCliente(int idEmpresa, int idCliente)
{
    // Each reason but the last ends in "|", which separates them for the caller; a first reason
    // standing alone therefore still ends in "|".
    QString motivos;
    // One date serves both due-date tests, and the comparison is strict: what falls due today is
    // not overdue yet.
    const QDate hoje = Clock::Today();
    // `soma` is refilled by each query and must be tested right after its own call. The other
    // figures are only required outputs.
    Money soma;
    double prazo = 0, atraso = 0, qtd = 0;
    // Overdue with something still owed, other charges and collection fees included.
    Money devido;
    if (DMClient2->PegaSomaLancamento_A_Receber(
            SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and ID_CLIENTE = ? and DT_VENCIMENTO < ? and ")
                            + TDMClient2::SqlSaldoReceber() + QStringLiteral(" > 0"),
                        {idEmpresa, idCliente, hoje}),
            soma, prazo, atraso, qtd, &devido)
        && devido > Money())
        motivos += QStringLiteral(" (Contas à Receber Vencida)|");
    if (DMClient->PegaSomaChequeExterno(
            SqlFragment(QStringLiteral(" and ID_CLIENTE = ? and VENCIMENTO < ? and coalesce(CH_DEPOSITADO, 'N') <> 'S' "
                                       "and coalesce(CH_ANTECIPADO, 'N') <> 'S'"),
                        {idCliente, hoje}),
            soma, prazo, qtd)
        && soma > Money())
        motivos += QStringLiteral(" (Cheque(s) Vencido)|");
    Money pago, multa, juros, desconto;
    // No due date is tested: a returned cheque counts from the moment it is marked until it is
    // settled, with a null QUITADO taken as not settled.
    if (DMClient->PegaSomaChequeExternoDevolvido(
            SqlFragment(QStringLiteral(" and ch.ID_CLIENTE = ? and ch.CH_DEVOLVIDO = 'S' and coalesce(chdev.QUITADO, 'N') <> 'S'"),
                        {idCliente}),
            soma, prazo, pago, multa, juros, desconto, qtd)
        && soma > Money())
        motivos += QStringLiteral(" (Cheque(s) Devolvido sem Quitar)");
    return motivos;
}

// Authorised and denied codes are tested first, through the shared predicates, and the switch sees
// only the rest. Its default also catches 0, so a caller without an answer should not store this
// result.
QString SituacaoPorCStat(int cStat)
{
    if (REVAzAZa::CstatAutorizada(cStat)) return QStringLiteral("A");
    if (REVAzAZa::CstatDenegada(cStat)) return QStringLiteral("D");
    switch (cStat) {
    case 101: return QStringLiteral("C");
    case 104: return QStringLiteral("L");
    default: return QStringLiteral("R");
    }
}

bool NumeroInutilizadoPelaSefaz(int cStat) { return cStat == 102 || cStat == 563; }

bool NumeroTomadoPelaSefaz(int cStat)
{
    switch (cStat) {
    case 100:
    case 150:
    case 110:
    case 301:
    case 302:
    case 303:
    // While a batch is under way its outcome is unknown, so the number has to stay taken: given
    // back, it could go to a second note and collide with the first.
    case 103:
    case 104:
    case 105:
    // "Duplicidade de NF-e": this very key is already at the authority (an answer lost earlier).
    case 204: return true;
    default: return false;
    }
}

}  // namespace NFCupomRotinas
