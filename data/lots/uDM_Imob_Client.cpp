/*
 * Loads the rental-property module's datasets by SQL, feeds its reports, deletes link rows with an
 * audit entry and turns the rent paid by tenants into payables for the property owners. The
 * constructor creates the datasets and their calculated fields; after that a selection method
 * fills one dataset, which then holds the result until the next selection into it. The payment
 * hooks work in a fixed order: one before a reversal removes the owners' unpaid payables, one
 * after it writes them again from the payments left, and one after a payment adds that payment's
 * share. Company, user and connection come from the global modules DMClient and DMServer, which
 * must exist before these methods run.
 */
#include "data/lots/uDM_Imob_Client.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <map>
#include <memory>

#include "data/lots/CamposDataSet.h"
#include "data/ExclusaoAuditada.h"
#include "data/Transacao.h"
#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"

// Both pointers stay null until CreateImobDataModules runs and go back to null in
// FreeImobDataModules; the client pointer doubles as the "already created" flag.
TDM_IMOB_SERVER* DM_IMOB_SERVER = nullptr;
TDM_Imob_Client* DM_Imob_Client = nullptr;

namespace imob {

using namespace campos_dataset;

// A look-up field: `campo` of the row of `origem` whose `chave` equals the row's `id` column.
void Procura(TClientDataSet& ds, const char* destino, TClientDataSet* origem, const char* chave, const char* id,
             const char* campo)
{
    // Stays a null variant when the source dataset is missing or closed, when the id field is
    // absent or null, or when either named column does not exist. Poe is still called with it, so
    // a row without a match is given an empty look-up instead of one left from another row.
    QVariant v;
    TField* f = ds.FindField(QString::fromLatin1(id));
    if (origem && origem->Active() && f && !f->IsNull() && origem->FindField(QString::fromLatin1(chave))
        && origem->FindField(QString::fromLatin1(campo)))
        v = origem->Lookup(QString::fromLatin1(chave), {f->Value()}, QString::fromLatin1(campo));
    Poe(ds, destino, v);
}

// Decides whether a caller's sort text may be joined to a query. An order by clause cannot be sent
// as a bound value, so its text has to be checked as a whole. Empty or blank text passes, and so
// does "order by C.NOME desc, 2"; "order by upper(NOME)" and "order by NOME; select 1" fail,
// because parentheses and semicolons have no place in the pattern.
bool OrdemSegura(const QString& ordem)
{
    // Built once and reused for later calls. Each sort item is an optional alias with a dot, a
    // column name or a position number, and an optional asc or desc; other forms such as "nulls
    // last" are refused. Upper and lower case are equal here, so "ORDER BY nome" passes too.
    static const QRegularExpression re(
        QStringLiteral("^\\s*(order\\s+by\\s+([A-Za-z_][A-Za-z0-9_$]*\\.)?[A-Za-z0-9_$]+(\\s+(asc|desc))?"
                       "(\\s*,\\s*([A-Za-z_][A-Za-z0-9_$]*\\.)?[A-Za-z0-9_$]+(\\s+(asc|desc))?)*)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(ordem).hasMatch();
}

// The main tenant's and the main owner's names of a rent / property (first by id).
const QString kInquilinoPrincipal = QStringLiteral(
    "(select first 1 CP.NOME from IM_ALUGUEL_CLIENTE ACP inner join CLIENTE CP on CP.ID = ACP.ID_CLIENTE "
    "and CP.ID_EMPRESA = %1.ID_EMPRESA where ACP.ID_ALUGUEL = %1.ID and ACP.PRINCIPAL = 'S' order by ACP.ID_CLIENTE)");
// %1 is the alias of the property row in the outer query and %2 the supplier column wanted. "first
// 1" keeps this a single value even when two owners are marked main; without it the database would
// reject a subquery giving two rows. The order by makes the pick the same on each run.
const QString kProprietarioPrincipal = QStringLiteral(
    "(select first 1 FP.%2 from IM_IMOVEL_PROP IPP inner join FORNECEDOR FP on FP.ID = IPP.ID_FORNEC "
    "where IPP.ID_IMOVEL = %1.ID and IPP.PRINCIPAL = 'S' order by IPP.ID_FORNEC)");

// The alias replaces each %1 of the template, so Inquilino("A") compares with A.ID_EMPRESA and
// A.ID. The outer query must therefore have a row under that alias with both columns. The result
// is an expression in parentheses and still needs its own "as" name.
QString Inquilino(const QString& aluguel) { return kInquilinoPrincipal.arg(aluguel); }
// Gives the main owner's company name unless another supplier column is asked for. The two texts
// are put in by one arg call, so a "%" inside the first would not be taken for the second place.
QString Proprietario(const QString& imovel, const QString& campo = QStringLiteral("RAZAOSOCIAL"))
{
    return kProprietarioPrincipal.arg(imovel, campo);
}

// A null column gives 'Não' as well: comparing null with 'S' is not true, so the case falls to its
// else branch.
QString SimNao(const QString& coluna)
{
    return QStringLiteral("case when %1 = 'S' then 'Sim' else 'Não' end").arg(coluna);
}

// The columns of a rent with its tenants (Selecionar_AluguelCliente, Consulta_AluguelCliente).
const QString kAluguelCliente = QStringLiteral(
    "select A.ID as CODIGO_ALUGUEL, A.ID_EMPRESA, A.DT_INICIAL, A.DT_FINAL, A.PRAZO, A.DIA_VENCTO, A.VL_ALUGUEL, "
    "A.IPTU_INQUILINO, A.VALOR_IPTU, A.SEGURO_INQUILINO, A.VALOR_SEGURO, A.CONDOMINIO_INQUILINO, A.VALOR_CONDOMINIO, "
    "A.ID_IMOVEL, A.VL_HONORARIO, A.STATUS, C.ID as CODIGO_CLIENTE, C.NOME, C.RAZAO, C.ENDERECO, C.ENDERECONUM, "
    "C.COMPLEMENTO, C.BAIRRO, C.CEP, C.FONE1, C.FONE2, C.CELULAR1, C.CPF, C.CNPJ, C.RG, C.ESTCIVIL, "
    "M.NOMEACENTUADO as MUNICIPIO, C.UF, C.SEXO, C.PF_PJ, C.OBS, AC.PRINCIPAL "
    "from IM_ALUGUEL A inner join IM_ALUGUEL_CLIENTE AC on AC.ID_ALUGUEL = A.ID "
    "inner join CLIENTE C on C.ID = AC.ID_CLIENTE and C.ID_EMPRESA = A.ID_EMPRESA "
    "left join MUNICIPIO M on M.ID = C.ID_MUNICIPIO ");

// The properties with their owners (Consultar_ImoveisDisponiveis, Consultar_ImoveisID).
const QString kImoveisProp = QStringLiteral(
    "select I.ID, I.ENDERECO, I.ENDERECONUM, I.BAIRRO, M.NOMEACENTUADO as MUNICIPIO, I.UF, F.ID as ID_FORNEC, "
    "F.NOMEFANTASIA as PROPRIETARIO, IP.PRINCIPAL, I.IPTU_VALOR, I.VALOR, I.CONDOMINIO, I.SEGURO, I.SITUACAO "
    "from IM_IMOVEL I left join MUNICIPIO M on M.ID = I.ID_MUNICIPIO "
    "left join IM_IMOVEL_PROP IP on IP.ID_IMOVEL = I.ID left join FORNECEDOR F on F.ID = IP.ID_FORNEC ");

// The receipt rows: the charge, the client, the property and kind, the company and its town.
const QString kReciboOrigem = QStringLiteral(
    "inner join IM_ALUGUEL A on A.ID = L.NUM_NOTA and A.ID_EMPRESA = L.ID_EMPRESA "
    "inner join CLIENTE C on C.ID = L.ID_CLIENTE and C.ID_EMPRESA = L.ID_EMPRESA "
    "inner join IM_IMOVEL I on I.ID = A.ID_IMOVEL left join IM_TIPOIMOVEL TI on TI.ID = I.ID_TIPOIMOVEL "
    "inner join EMPRESA E on E.ID = L.ID_EMPRESA left join MUNICIPIO ME on ME.ID = E.ID_MUNICIPIO ");
// Eight places are filled by the two receipt selections: %1 value, %2 payment date, %3 discount,
// %4 interest, %5 fine, %6 other amounts, %7 net value and %8 the charge kind's description. The
// numbers are out of order in the text, so match arguments by number and not by position. The
// coalesce calls keep one null address part from making the whole joined address null.
const QString kReciboColunas = QStringLiteral(
    "TI.DESCRICAO as TIPOIMOVEL, C.RAZAO as NOMECLIENTE, %1 as VALOR, L.DT_VENCIMENTO, I.ENDERECO, I.ENDERECONUM, "
    "%2 as DT_PAGAMENTO, %8 as TIPO_LANCTO, E.RAZAOSOCIAL as RAZAOEMPRESA, "
    "coalesce(E.ENDERECO, '') || ', ' || coalesce(E.ENDERECONUM, '') || '-' || coalesce(E.BAIRRO, '') as ENDERECOEMPRESA, "
    "coalesce(ME.NOMEACENTUADO, '') || '-' || coalesce(ME.UF, '') as MUNICIPO, %3 as VALOR_DESCONTO, %4 as VALOR_JUROS, "
    "%5 as VALOR_MULTA, %6 as VALOR_OUTROS, cast(L.VALOR as decimal(12,2)) as VALOR_ORIGINAL, L.OBS, L.NUM_NOTA as ID_ALUGUEL, "
    "L.ID as ID_LANCAMENTO, %7 as VALOR_LIQUIDO ");

// Turns a null amount into 0 and gives it two decimals, so receipt and statement columns keep one
// type whether or not a payment exists. Dec("PG.VALOR") yields "cast(coalesce(PG.VALOR, 0) as
// decimal(12,2))".
QString Dec(const QString& expr) { return QStringLiteral("cast(coalesce(%1, 0) as decimal(12,2))").arg(expr); }

// A receivable of the rent it is numbered after: of one of the rent charges' kinds ("A" the
// rent itself). A buffet order, a receipt or a lot instalment whose number meets a rent's is
// none of its charges.
QString CobrancaDoAluguel(const QString& l)
{
    // The text starts with " and " and ends with a space, so it must follow an existing where
    // condition and more conditions or an order by may follow it. The rent letter 'A' is tested by
    // itself and counts even when IM_ADICIONAIS has no row for it.
    return QStringLiteral(" and (%1.TIPO_LANCAMENTO = 'A' or exists (select 1 from IM_ADICIONAIS ADK "
                          "where ADK.IDENTIDICADOR = %1.TIPO_LANCAMENTO)) ")
        .arg(l);
}

// The description of a receivable's charge kind: one, also when two kinds share the letter.
QString DescricaoCobranca(const QString& l)
{
    // Gives null when no kind has the letter. The lowest ID wins, the same choice
    // InserirContasPagarProprietarionoRec makes when it reads the fee flag, so the description
    // shown and the fee rule used come from one kind.
    return QStringLiteral("(select first 1 ADX.DESCRICAO from IM_ADICIONAIS ADX where ADX.IDENTIDICADOR = %1.TIPO_LANCAMENTO "
                          "order by ADX.ID)")
        .arg(l);
}

}  // namespace imob

// ---------------------------------------------------------------- server

TDM_IMOB_SERVER::TDM_IMOB_SERVER(TDMServer* server, QObject* parent) : QObject(parent), server_(server)
{
    setObjectName(QStringLiteral("DM_IMOB_SERVER"));
}

// Gives a dataset its starting command by name, or an empty text for a name not in the table. Most
// commands ask for id -1, which brings the columns without rows as long as no record has that id;
// the small catalogues, such as rooms, inspectors and charge kinds, are read whole and sorted by
// their text.
QString TDM_IMOB_SERVER::ComandoProjeto(const QString& sdsName)
{
    static const std::map<QString, QString> comandos = {
        {QStringLiteral("sdsIM_TipoTransacao"), QStringLiteral("select * from IM_TIPOTRANSACAO where ID = -1")},
        {QStringLiteral("sdsIM_TipoImovel"), QStringLiteral("select * from IM_TIPOIMOVEL where ID = -1")},
        {QStringLiteral("sdsIM_Imovel"), QStringLiteral("select * from IM_IMOVEL where ID = -1")},
        {QStringLiteral("sdsIM_Caracteristicas"), QStringLiteral("select * from IM_CARACTERISTICAS where ID = -1")},
        {QStringLiteral("sdsIM_Imovel_Caract"), QStringLiteral("select * from IM_IMOVEL_CARACT where ID_IMOVEL = -1")},
        {QStringLiteral("sdsIM_Imovel_Prop"), QStringLiteral("select * from IM_IMOVEL_PROP where ID_IMOVEL = -1")},
        {QStringLiteral("sdsIM_Aluguel"), QStringLiteral("select * from IM_ALUGUEL where ID = -1")},
        {QStringLiteral("sdsIm_Aluguel_Cliente"), QStringLiteral("select * from IM_ALUGUEL_CLIENTE where ID_ALUGUEL = -1")},
        {QStringLiteral("sdsIM_Aluguel_Fiadores"), QStringLiteral("select * from IM_ALUGUEL_FIADORES where ID_ALUGUEL = -1")},
        {QStringLiteral("sdsIM_Comodos"), QStringLiteral("select * from IM_COMODOS order by DESCRICAO")},
        {QStringLiteral("sdsIM_Comodos_Itens"), QStringLiteral("select * from IM_COMODOS_ITENS order by DESCRICAO")},
        {QStringLiteral("sdsIM_Vistoriador"), QStringLiteral("select * from IM_VISTORIADOR order by NOME")},
        {QStringLiteral("sdsIM_Vistoria"), QStringLiteral("select * from IM_VISTORIA where ID = -1")},
        {QStringLiteral("sdsIM_Vistoria_Comodos"), QStringLiteral("select * from IM_VISTORIA_COMODOS where ID = -1")},
        {QStringLiteral("sdsIM_Vistoria_Itens"), QStringLiteral("select * from IM_VISTORIA_ITENS where ID = -1")},
        {QStringLiteral("sdsIM_Imovel_Fotos"), QStringLiteral("select * from IM_IMOVEL_FOTOS where ID = -1")},
        {QStringLiteral("sdsIM_Vistoria_Fotos"), QStringLiteral("select * from IM_VISTORIA_FOTOS where ID = -1")},
        {QStringLiteral("sdsIM_Imovel_Notificacao"), QStringLiteral("select * from IM_IMOVEL_NOTIFICACAO where ID = -1")},
        {QStringLiteral("sdsIM_Cobranca"), QStringLiteral("select * from IM_COBRANCA order by DESCRICAO")},
        {QStringLiteral("sdsIM_adicionais"), QStringLiteral("select * from IM_ADICIONAIS order by DESCRICAO")},
        {QStringLiteral("sdsIM_ALUGUEL_ADICIONAIS"), QStringLiteral("select * from IM_ALUGUEL_ADICIONAIS where ID_ALUGUEL = -1")},
    };
    // The search is exact in upper and lower case, so "sdsIm_Aluguel_Cliente" is found and
    // "sdsIM_Aluguel_Cliente" is not. A new key must be spelled just like the dataset name made in
    // criaDataSets.
    auto it = comandos.find(sdsName);
    return it == comandos.end() ? QString() : it->second;
}

// ---------------------------------------------------------------- module

TDM_Imob_Client::TDM_Imob_Client(TDM_IMOB_SERVER* server, QObject* parent)
    : TDMClientBase(server ? server->Server() : DMServer, parent), imobServer_(server)
{
    // The order matters: criaDataSets must come first, because DataModuleCreate names four of the
    // datasets and hands the pointer of a fifth to DMClient2. Without a server object the base
    // class gets the global DMServer instead.
    setObjectName(QStringLiteral("DM_Imob_Client"));
    criaDataSets();
    DataModuleCreate();
}

// DMClient2 holds a borrowed pointer to a dataset of this module. It is cleared here so that the
// receivables list does not reach a destroyed dataset, and only if it still points to this
// module's own, so a pointer set by someone else is left alone.
TDM_Imob_Client::~TDM_Imob_Client()
{
    if (DMClient2 && DMClient2->cdsIM_adicionais == cdsIM_adicionais) DMClient2->cdsIM_adicionais = nullptr;
}

// Called once, from the constructor. DMClient2 is tested at that moment: if it is created later,
// nothing here hands it the charge kinds and its pointer has to be set some other way.
void TDM_Imob_Client::DataModuleCreate()
{
    WireHandlers({QStringLiteral("cdsIM_Imovel_Caract"), QStringLiteral("cdsIm_Aluguel_Cliente"),
                  QStringLiteral("cdsIM_Aluguel_Fiadores"), QStringLiteral("cdsIM_ALUGUEL_ADICIONAIS")});
    // The receivables list names the charge kind of each receivable through this dataset.
    if (DMClient2) DMClient2->cdsIM_adicionais = cdsIM_adicionais;
}

// Turns the one-letter situation of a property into its display text for xSituacao. An unknown,
// empty or null code gives an empty text, so the column stays blank instead of showing the letter.
QString TDM_Imob_Client::TextoSituacao(const QString& situacao)
{
    // A fixed-width character column can arrive padded with blanks, and "D " would match none of
    // the letters.
    const QString s = situacao.trimmed();
    if (s == QLatin1String("D")) return QStringLiteral("Disponível");
    if (s == QLatin1String("R")) return QStringLiteral("Reservado");
    if (s == QLatin1String("A")) return QStringLiteral("Alugado");
    if (s == QLatin1String("V")) return QStringLiteral("Vendido");
    if (s == QLatin1String("S")) return QStringLiteral("Suspenso");
    return QString();
}

// Just 'A' reads as waiting. Any other value, an empty one included, reads as "Resolvido", so a
// new status letter needs its own branch here.
QString TDM_Imob_Client::TextoStatusNotificacao(const QString& status)
{
    return status.trimmed() == QLatin1String("A") ? QStringLiteral("Aguardando") : QStringLiteral("Resolvido");
}

// Creates each dataset, declares its calculated fields and attaches the handler that fills them.
// The handlers look up by field name at run time, so a name declared in Calculado or Dinheiros and
// the one written in OnCalcFields must agree. They read the member pointers when they run and not
// when they are attached, so a handler may use a dataset created further down.
void TDM_Imob_Client::criaDataSets()
{
    using namespace imob;
    // Creates a dataset under its member's name and gives it the starting command of the matching
    // "sds" entry.
    auto novo = [this](const char* nome) {
        const QString n = QString::fromLatin1(nome);
        // mid(3) drops the three-letter prefix, whatever it is: "cdsIM_Imovel" becomes
        // "sdsIM_Imovel", and "csdIM_TipoImovel", with its letters swapped, still finds
        // "sdsIM_TipoImovel".
        return AddDataSet(n, TDM_IMOB_SERVER::ComandoProjeto(QStringLiteral("sds") + n.mid(3)));
    };
    cdsIM_TipoTransacao = novo("cdsIM_TipoTransacao");
    csdIM_TipoImovel = novo("csdIM_TipoImovel");
    cdsIM_Imovel = novo("cdsIM_Imovel");
    Calculado(*cdsIM_Imovel, "lookupTipoTransacao", C, 50);
    Calculado(*cdsIM_Imovel, "lookupTipoImovel", C, 50);
    Calculado(*cdsIM_Imovel, "lookupMunicipio", C, 50);
    Calculado(*cdsIM_Imovel, "xSituacao", C, 20);
    // The names come from other datasets, which must be open at that moment; one that is closed
    // leaves its name empty and raises no error. The town list belongs to DMClient, so the pointer
    // is tested each time a row is calculated.
    cdsIM_Imovel->OnCalcFields = [this](TClientDataSet& ds) {
        Procura(ds, "lookupTipoTransacao", cdsIM_TipoTransacao, "ID", "ID_TIPOTRANSACAO", "DESCRICAO");
        Procura(ds, "lookupTipoImovel", csdIM_TipoImovel, "ID", "ID_TIPOIMOVEL", "DESCRICAO");
        Procura(ds, "lookupMunicipio", DMClient ? DMClient->cdsMunicipio : nullptr, "ID", "ID_MUNICIPIO", "NOMEACENTUADO");
        Poe(ds, "xSituacao", TextoSituacao(Texto(ds, "SITUACAO")));
    };
    cdsIM_Caracteristicas = novo("cdsIM_Caracteristicas");
    Calculado(*cdsIM_Caracteristicas, "lookupTipoImovel", C, 50);
    cdsIM_Caracteristicas->OnCalcFields = [this](TClientDataSet& ds) {
        Procura(ds, "lookupTipoImovel", csdIM_TipoImovel, "ID", "ID_TIPOIMOVEL", "DESCRICAO");
    };
    cdsIM_Imovel_Caract = novo("cdsIM_Imovel_Caract");
    Calculado(*cdsIM_Imovel_Caract, "lookupCaracteristica", C, 50);
    // Finds a name only for characteristics loaded in cdsIM_Caracteristicas.
    // Selecionar_CaracteristicaTipoImovel narrows that dataset to one property type, so it should
    // be loaded for the property's type before these rows are shown.
    cdsIM_Imovel_Caract->OnCalcFields = [this](TClientDataSet& ds) {
        Procura(ds, "lookupCaracteristica", cdsIM_Caracteristicas, "ID", "ID_CARACT", "DESCRICAO");
    };
    cdsIM_Imovel_Prop = novo("cdsIM_Imovel_Prop");
    Calculado(*cdsIM_Imovel_Prop, "lookupFornecedor", C, 50);
    // Captures nothing, since both the supplier list and the test for its module go through the
    // global DMClient.
    cdsIM_Imovel_Prop->OnCalcFields = [](TClientDataSet& ds) {
        Procura(ds, "lookupFornecedor", DMClient ? DMClient->cdsFornecedor : nullptr, "ID", "ID_FORNEC",
                "NOMEFANTASIA");
    };
    cdsIM_Aluguel = novo("cdsIM_Aluguel");
    cdsIm_Aluguel_Cliente = novo("cdsIm_Aluguel_Cliente");
    cdsIM_Aluguel_Fiadores = novo("cdsIM_Aluguel_Fiadores");
    cdsIM_Comodos = novo("cdsIM_Comodos");
    cdsIM_Comodos_Itens = novo("cdsIM_Comodos_Itens");
    cdsIM_Vistoriador = novo("cdsIM_Vistoriador");
    cdsIM_Vistoria = novo("cdsIM_Vistoria");
    Calculado(*cdsIM_Vistoria, "lookupVistoriador", C, 50);
    // The inspector's name comes from cdsIM_Vistoriador, whose starting command reads the whole
    // table; until that dataset is open the column stays empty.
    cdsIM_Vistoria->OnCalcFields = [this](TClientDataSet& ds) {
        Procura(ds, "lookupVistoriador", cdsIM_Vistoriador, "ID", "ID_VISTORIADOR", "NOME");
    };
    cdsIM_Vistoria_Comodos = novo("cdsIM_Vistoria_Comodos");
    Calculado(*cdsIM_Vistoria_Comodos, "lookupComodo", C, 50);
    cdsIM_Vistoria_Comodos->OnCalcFields = [this](TClientDataSet& ds) {
        Procura(ds, "lookupComodo", cdsIM_Comodos, "ID", "ID_COMODO", "DESCRICAO");
    };
    cdsIM_Vistoria_Itens = novo("cdsIM_Vistoria_Itens");
    Calculado(*cdsIM_Vistoria_Itens, "lookupItem", C, 50);
    cdsIM_Vistoria_Itens->OnCalcFields = [this](TClientDataSet& ds) {
        Procura(ds, "lookupItem", cdsIM_Comodos_Itens, "ID", "ID_COMODO_ITEM", "DESCRICAO");
    };
    cdsIM_Imovel_Fotos = novo("cdsIM_Imovel_Fotos");
    cdsIM_Vistoria_Fotos = novo("cdsIM_Vistoria_Fotos");
    cdsIM_Imovel_Notificacao = novo("cdsIM_Imovel_Notificacao");
    Calculado(*cdsIM_Imovel_Notificacao, "xStatus", C, 20);
    cdsIM_Imovel_Notificacao->OnCalcFields = [](TClientDataSet& ds) {
        Poe(ds, "xStatus", TextoStatusNotificacao(Texto(ds, "STATUS")));
    };
    cdsIM_Cobranca = novo("cdsIM_Cobranca");
    cdsIM_adicionais = novo("cdsIM_adicionais");
    cdsIM_ALUGUEL_ADICIONAIS = novo("cdsIM_ALUGUEL_ADICIONAIS");
    Calculado(*cdsIM_ALUGUEL_ADICIONAIS, "lookupAdicional", C, 50);
    // Reads the same charge-kind dataset that DMClient2 was given, so a filter passed to
    // SelecionaIM_Adicionais also decides which names can be found here.
    cdsIM_ALUGUEL_ADICIONAIS->OnCalcFields = [this](TClientDataSet& ds) {
        Procura(ds, "lookupAdicional", cdsIM_adicionais, "ID", "ID_ADICIONAL", "DESCRICAO");
    };

    // From here to the end the names have no entry in ComandoProjeto, so these datasets start with
    // an empty command. They get their SQL, and with it their columns, from the selection methods
    // below.
    cdsImovel_Prop = novo("cdsImovel_Prop");
    cdsConsImovies = novo("cdsConsImovies");
    cdsAluguel_Cliente = novo("cdsAluguel_Cliente");
    cdsRelAluguel = novo("cdsRelAluguel");
    cdsAlguel_Fiadores = novo("cdsAlguel_Fiadores");
    cdsVistorias = novo("cdsVistorias");
    cdsImovel = novo("cdsImovel");
    cdsAluguelRel = novo("cdsAluguelRel");
    cdsComprovanteAnual = novo("cdsComprovanteAnual");
    Dinheiros(*cdsComprovanteAnual, {"xValor", "xHonorarios"});
    // Copies query columns to the declared money fields. The second name of each Copia call is an
    // alias in the SQL of Selecionar_RelComprovanteAnual; renaming it there means renaming it
    // here.
    cdsComprovanteAnual->OnCalcFields = [](TClientDataSet& ds) {
        Copia(ds, "xValor", "VALOR");
        Copia(ds, "xHonorarios", "VL_HONORARIO");
    };
    cdsRelImovel = novo("cdsRelImovel");
    cdsRelVistoria = novo("cdsRelVistoria");
    cdsRelRecibo = novo("cdsRelRecibo");
    // One set of money fields serves both the paid and the unpaid receipt, as both selections fill
    // this dataset with the columns of kReciboColunas. "sJuros" starts with an s where the others
    // start with an x; the handler below writes it under that same name.
    Dinheiros(*cdsRelRecibo, {"xValor", "xDesconto", "sJuros", "xMulta", "xOutros", "xValor_Original", "xTotaLiquido"});
    cdsRelRecibo->OnCalcFields = [](TClientDataSet& ds) {
        Copia(ds, "xValor", "VALOR");
        Copia(ds, "xDesconto", "VALOR_DESCONTO");
        Copia(ds, "sJuros", "VALOR_JUROS");
        Copia(ds, "xMulta", "VALOR_MULTA");
        Copia(ds, "xOutros", "VALOR_OUTROS");
        Copia(ds, "xValor_Original", "VALOR_ORIGINAL");
        // The net the receipt states: the money received for a payment (its value is net of
        // the discount already), the value less the discount for a charge still due.
        Copia(ds, "xTotaLiquido", "VALOR_LIQUIDO");
    };
    cdsRelReciboChaves = novo("cdsRelReciboChaves");
    cdsRelFichaAluguel = novo("cdsRelFichaAluguel");
    Dinheiros(*cdsRelFichaAluguel, {"xValor", "xValor_Recebido", "xValorDesconto", "xValor_juros", "xValorMulta",
                                    "xValor_Outros", "xTaxa_Admin", "xValorLiquido"});
    // For a rent of 1000.00 with a fee of 100.00 the query gives TAXA_ADMIN 100.00 and
    // VALOR_RECEBIDO 900.00, and xValorLiquido becomes 1000.00 - 100.00 = 900.00. For an extra
    // charge of 50.00 the query gives a fee of 0 and VALOR_RECEBIDO 0, while xValorLiquido is the
    // full 50.00.
    cdsRelFichaAluguel->OnCalcFields = [](TClientDataSet& ds) {
        Copia(ds, "xValor", "VALOR");
        Copia(ds, "xValor_Recebido", "VALOR_RECEBIDO");
        Copia(ds, "xValorDesconto", "VALOR_DESCONTO");
        Copia(ds, "xValor_juros", "VALOR_JUROS");
        Copia(ds, "xValorMulta", "VALOR_MULTA");
        Copia(ds, "xValor_Outros", "VALOR_OUTROS");
        Copia(ds, "xTaxa_Admin", "TAXA_ADMIN");
        // The charge less the fee, taken once (VALOR_RECEBIDO is already net of it).
        PoeDinheiro(ds, "xValorLiquido", Valor(ds, "VALOR") - Valor(ds, "TAXA_ADMIN"));
    };
    cdsConsVistorias = novo("cdsConsVistorias");
    // A shared scratch dataset: the room and photo copies, the signature list and the list of
    // unpaid receipts are all loaded into it, and each load replaces the one before. Finish
    // reading one before asking for the next.
    cdsAuxiliar = novo("cdsAuxiliar");
    // A second scratch dataset for the items of a room, so that the room rows in cdsAuxiliar stay
    // open while their items are read.
    cdsAuxiliar2 = novo("cdsAuxiliar2");
}

// ---------------------------------------------------------------- pieces

bool TDM_Imob_Client::abre(TClientDataSet& ds, const SqlFragment& sql, const QString& titulo)
{
    // A filter left on the dataset by an earlier use would hide rows of the new selection, so it
    // is switched off before the query runs.
    ds.SetFiltered(false);
    return Seleciona(ds, sql, titulo);
}

// Checks the sort text before a query is built and tells the user when it is refused. The callers
// then return false without touching their dataset, which keeps the rows it had.
bool TDM_Imob_Client::ordemValida(const QString& ordem, const QString& titulo)
{
    if (imob::OrdemSegura(ordem)) return true;
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção... Ordem não permitida na consulta \"%1\": %2").arg(titulo, ordem.trimmed()));
    return false;
}

// Runs a query and returns the first column of its first row. A null result can mean no row, a
// null column or a failed query; a caller that must tell these apart passes falhou, which is set
// to true only on failure. The error has then been shown already, so the caller need not show it
// again.
QVariant TDM_Imob_Client::valor(const SqlFragment& sql, const QString& titulo, bool* falhou)
{
    // Cleared at the start, so one flag can serve several calls in a row without keeping an old
    // failure.
    if (falhou) *falhou = false;
    HourglassCursor cursor;
    QSqlQuery q(Server()->Conexao());
    // Asks the driver for decimals in a form that keeps their digits, as a double could change the
    // last cents. Amounts are for the same reason read as varchar by the queries that feed
    // Money::parse.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // Only the first row is read, so the driver does not have to keep rows for moving backwards.
    q.setForwardOnly(true);
    bool ok = q.prepare(sql.sql);
    if (ok) {
        // Values are bound by position, so their order in the fragment must follow the order of
        // the ? signs in its text.
        for (const QVariant& v : sql.values) q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok) {
        // The normal pointer must be back before the error box opens, or the user would face a
        // dialog under an hourglass.
        cursor.restore();
        const QSqlError e = q.lastError();
        // Prefers the database's own message and falls back to the driver's text when that one is
        // blank.
        MostraErroSQL(titulo, e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText());
        if (falhou) *falhou = true;
        return QVariant();
    }
    QVariant v;
    if (q.next()) v = q.value(0);
    // Releases the result set before returning, so that no open cursor stays on the connection the
    // other queries use.
    q.finish();
    return v;
}

// ---------------------------------------------------------------- selections of the tables

bool TDM_Imob_Client::Selecionar_Tipo_Transacao(const SqlFragment& sWhere)
{
    // "where 1=1" lets the caller's fragment begin with "and", and an empty fragment selects the
    // whole table. The other selections built on it follow the same rule.
    return abre(*cdsIM_TipoTransacao, SqlFragment(QStringLiteral(" Select *  from IM_TIPOTRANSACAO  where 1=1 ")) + sWhere,
                QStringLiteral("Seleciona Tipo Transação CRUD"));
}

bool TDM_Imob_Client::Selecionar_Tipo_Imovel(const SqlFragment& sWhere)
{
    return abre(*csdIM_TipoImovel, SqlFragment(QStringLiteral(" Select *  from im_tipoimovel  where 1=1 ")) + sWhere,
                QStringLiteral("Seleciona Tipo Imovel CRUD"));
}

bool TDM_Imob_Client::Selecionar_Imovel(int nIDImovel)
{
    return abre(*cdsIM_Imovel, SqlFragment(QStringLiteral("select * from IM_IMOVEL where ID = ?"), {nIDImovel}),
                QStringLiteral("Seleciona Imovel CRUD"));
}

// Fills the dataset in which the property's characteristics look up their descriptions, so a call
// for another type also changes the names shown in cdsIM_Imovel_Caract.
bool TDM_Imob_Client::Selecionar_CaracteristicaTipoImovel(int nIDTipoImovel)
{
    return abre(*cdsIM_Caracteristicas,
                SqlFragment(QStringLiteral("select * from IM_CARACTERISTICAS where ID_TIPOIMOVEL = ? order by DESCRICAO"),
                            {nIDTipoImovel}),
                QStringLiteral("Seleciona Imovel CRUD"));
}

bool TDM_Imob_Client::Selecionar_ImovelCaracteristicas(int nIDImovel)
{
    return abre(*cdsIM_Imovel_Caract, SqlFragment(QStringLiteral("select * from IM_IMOVEL_CARACT where ID_IMOVEL = ?"), {nIDImovel}),
                QStringLiteral("Seleciona Imovel CRUD"));
}

// Loads cdsImovel_Prop, the owner list with supplier data, and not cdsIM_Imovel_Prop, which is the
// link table itself. Sorting PRINCIPAL downwards puts an 'S' before an 'N', then the lower
// supplier id comes first. The payables depend on this order: the first owner gets the odd cents
// of a division and the whole of each instalment.
bool TDM_Imob_Client::Selecionar_ImovelProprietarios(int nIDImovel)
{
    return abre(*cdsImovel_Prop,
                SqlFragment(QStringLiteral(
                                "select IP.ID_IMOVEL, IP.ID_FORNEC, IP.PRINCIPAL, F.NOMEFANTASIA, F.RAZAOSOCIAL, F.CNPJ, F.CPF, "
                                "F.FONE1, F.FONE2, F.CELULAR1, F.CELULAR2, F.EMAIL1, F.EMAIL2, F.RG, F.ENDERECO, F.ENDERECONUM, "
                                "F.COMPLEMENTO, F.BAIRRO, F.CEP, M.NOMEACENTUADO as MUNICIPIO, F.UF, F.ESTCIVIL, F.CONJUGE, "
                                "F.CPF_CONJUGE, F.RG_CONJUGE, F.SEXO_CONJUGE "
                                "from IM_IMOVEL_PROP IP inner join FORNECEDOR F on F.ID = IP.ID_FORNEC "
                                "left join MUNICIPIO M on M.ID = F.ID_MUNICIPIO where IP.ID_IMOVEL = ? "
                                "order by IP.PRINCIPAL desc, IP.ID_FORNEC"),
                            {nIDImovel}),
                QStringLiteral("Seleciona Imovel Proprietario"));
}

// Gives one row per tenant, the main one first, with the rent's columns repeated on each. A rent
// without tenants gives no row, because the tenant link is an inner join. It shares its dataset
// with Consulta_AluguelCliente, so each replaces the other's result.
bool TDM_Imob_Client::Selecionar_AluguelCliente(int nIDAluguel)
{
    return abre(*cdsAluguel_Cliente,
                SqlFragment(imob::kAluguelCliente + QStringLiteral("where A.ID = ? order by AC.PRINCIPAL desc, C.NOME"), {nIDAluguel}),
                QStringLiteral("Seleciona Aluguel Clientes"));
}

// The sort text is joined last and is checked before anything else. Filter values go through the
// fragment as bound values; only the order is plain text from the caller.
bool TDM_Imob_Client::Consulta_AluguelCliente(const SqlFragment& sWhere, const QString& sOrdem)
{
    const QString titulo = QStringLiteral("Consulta Aluguel Clientes");
    if (!ordemValida(sOrdem, titulo)) return false;
    return abre(*cdsAluguel_Cliente, SqlFragment(imob::kAluguelCliente + QStringLiteral("where 1=1 ")) + sWhere + SqlFragment(sOrdem),
                titulo);
}

// One row per guarantor. A guarantor is a CLIENTE row of the rent's own company, so the join
// compares ID_EMPRESA too; an equal client id in another company is not taken.
bool TDM_Imob_Client::Selecionar_AluguelFiadores(int nIDAluguel)
{
    return abre(*cdsAlguel_Fiadores,
                SqlFragment(QStringLiteral(
                                "select A.ID as CODIGO_ALUGUEL, A.DT_INICIAL, A.DT_FINAL, A.PRAZO, A.DIA_VENCTO, A.VL_ALUGUEL, "
                                "A.VALOR_IPTU, A.VALOR_SEGURO, A.VALOR_CONDOMINIO, A.ID_IMOVEL, A.VL_HONORARIO, "
                                "C.ID as CODIGO_CLIENTE, C.NOME, C.RAZAO, C.ENDERECO, C.ENDERECONUM, C.BAIRRO, C.FONE1, "
                                "C.CELULAR1, C.CPF, C.CNPJ, C.RG, C.ESTCIVIL, C.PROFISSAO, C.COD_MATRICULA_IMOVEL, C.CONJUGE, "
                                "C.CPF_CONJUGE, C.RG_CONJUGE, M.NOMEACENTUADO as MUNICIPIO, C.UF, C.SEXO, C.PF_PJ "
                                "from IM_ALUGUEL A inner join IM_ALUGUEL_FIADORES AF on AF.ID_ALUGUEL = A.ID "
                                "inner join CLIENTE C on C.ID = AF.ID_CLIENTE and C.ID_EMPRESA = A.ID_EMPRESA "
                                "left join MUNICIPIO M on M.ID = C.ID_MUNICIPIO where A.ID = ? order by C.NOME"),
                            {nIDAluguel}),
                QStringLiteral("Seleciona Aluguel Fiadores"));
}

// The left joins keep the property in the result when its town, type or transaction kind is
// missing; an inner join would make it vanish from the screen.
bool TDM_Imob_Client::Seleciona_DadosImovel(int nIDImovel)
{
    return abre(*cdsImovel,
                SqlFragment(QStringLiteral("select I.*, M.NOMEACENTUADO as MUNICIPIO, TI.DESCRICAO as TIPOIMOVEL, "
                                           "TT.DESCRICAO as TIPOTRANSACAO from IM_IMOVEL I "
                                           "left join MUNICIPIO M on M.ID = I.ID_MUNICIPIO "
                                           "left join IM_TIPOIMOVEL TI on TI.ID = I.ID_TIPOIMOVEL "
                                           "left join IM_TIPOTRANSACAO TT on TT.ID = I.ID_TIPOTRANSACAO where I.ID = ?"),
                            {nIDImovel}),
                QStringLiteral("Seleciona Dados do Imovel"));
}

// Joins one row per owner, so a property with two owners appears twice and one without owners
// appears once with an empty owner. 'D' is the letter TextoSituacao shows as "Disponível".
bool TDM_Imob_Client::Consultar_ImoveisDisponiveis(const SqlFragment& sWhere, const QString& sOrdem)
{
    const QString titulo = QStringLiteral("Seleciona Imovel Disponivies");
    if (!ordemValida(sOrdem, titulo)) return false;
    return abre(*cdsConsImovies,
                SqlFragment(imob::kImoveisProp + QStringLiteral("where I.SITUACAO = 'D' ")) + sWhere + SqlFragment(sOrdem), titulo);
}

// Brings the same columns for one property whatever its situation, into the same dataset as the
// list of available ones, which it replaces.
bool TDM_Imob_Client::Consultar_ImoveisID(int nIDImovel)
{
    return abre(*cdsConsImovies, SqlFragment(imob::kImoveisProp + QStringLiteral("where I.ID = ?"), {nIDImovel}),
                QStringLiteral("Seleciona Imovel Disponivies ID"));
}

// Reloads the dataset that DMClient2 also uses to name charge kinds. A narrow filter leaves the
// receivables list with just those kinds, so load it whole again when the narrow list is no longer
// needed.
bool TDM_Imob_Client::SelecionaIM_Adicionais(const SqlFragment& sWhere)
{
    return abre(*cdsIM_adicionais, SqlFragment(QStringLiteral(" select * from im_adicionais where 1=1 ")) + sWhere,
                QStringLiteral("Seleciona Adicionais Aluguel"));
}

bool TDM_Imob_Client::SelecionaAdicionaisDoAluguel(int nIDAluguel)
{
    return abre(*cdsIM_ALUGUEL_ADICIONAIS,
                SqlFragment(QStringLiteral("select * from IM_ALUGUEL_ADICIONAIS where ID_ALUGUEL = ? order by ID"), {nIDAluguel}),
                QStringLiteral("Seleciona Adicionais do Aluguel"));
}

// Gives the highest extra-charge ID of the rent. max over no rows returns one row with null, which
// becomes 0; a failed query shows its error and gives 0 as well.
int TDM_Imob_Client::SelecionaMaximoImoviesAdicionas(int nIDAluguel)
{
    const QVariant v = valor(SqlFragment(QStringLiteral("select max(ID) from IM_ALUGUEL_ADICIONAIS where ID_ALUGUEL = ?"), {nIDAluguel}),
                             QStringLiteral("Seleciona Alguel por Fiador"));
    return v.isNull() ? 0 : v.toInt();
}

// Lists one rent's inspections of one property, oldest first. The letters 'I' and 'F' become start
// and end of contract, any other one an empty text. The inspector's company is compared inside the
// left join: in the where clause it would drop inspections that have no inspector.
bool TDM_Imob_Client::Consultar_Vistorias(int nIDAluguel, int nIDImovel)
{
    return abre(*cdsVistorias,
                SqlFragment(QStringLiteral("select V.ID, V.DT_VISTORIA, case V.TIPO_VISTORIA when 'I' then 'Início do Contrato' "
                                           "when 'F' then 'Fim do Contrato' else '' end as TIPO_VISTORIA, VI.NOME as VISTORIADOR "
                                           "from IM_VISTORIA V left join IM_VISTORIADOR VI on VI.ID = V.ID_VISTORIADOR "
                                           "and VI.ID_EMPRESA = V.ID_EMPRESA "
                                           "where V.ID_EMPRESA = ? and V.ID_ALUGUEL = ? and V.ID_IMOVEL = ? order by V.DT_VISTORIA, V.ID"),
                            {DMClient->idEmpresa_DM, nIDAluguel, nIDImovel}),
                QStringLiteral("Seleciona Vistorias "));
}

namespace imob {
// Ends in a where with the company as its single ?, so that value must come first and later
// conditions start with "and". The coalesce calls matter because joining text with null gives
// null; an inspection without a property shows just ",". The tenant is the first one marked main,
// by client id.
const QString kTodasVistorias = QStringLiteral(
    "select V.ID, V.DT_VISTORIA, V.TIPO_VISTORIA, V.ID_ALUGUEL, V.ID_IMOVEL, "
    "coalesce(I.ENDERECO, '') || ',' || coalesce(I.ENDERECONUM, '') as ENDERECO, "
    "(select first 1 CP.NOME from IM_ALUGUEL_CLIENTE ACP inner join CLIENTE CP on CP.ID = ACP.ID_CLIENTE "
    "and CP.ID_EMPRESA = V.ID_EMPRESA where ACP.ID_ALUGUEL = V.ID_ALUGUEL and ACP.PRINCIPAL = 'S' order by ACP.ID_CLIENTE) as NOME "
    "from IM_VISTORIA V left join IM_IMOVEL I on I.ID = V.ID_IMOVEL where V.ID_EMPRESA = ? ");
}

// Newest inspections first; the id separates those made on one day, so their order does not change
// between loads.
bool TDM_Imob_Client::Consultar_Todas_Vistorias()
{
    return abre(*cdsConsVistorias, SqlFragment(imob::kTodasVistorias + QStringLiteral("order by V.DT_VISTORIA desc, V.ID"),
                                               {DMClient->idEmpresa_DM}),
                QStringLiteral("Seleciona Vistorias "));
}

// Adds no order of its own: without one in the caller's fragment the database may return the rows
// in any order.
bool TDM_Imob_Client::Consultar_VistoriasFiltro(const SqlFragment& sWhere)
{
    return abre(*cdsConsVistorias, SqlFragment(imob::kTodasVistorias, {DMClient->idEmpresa_DM}) + sWhere,
                QStringLiteral("Seleciona Vistorias "));
}

bool TDM_Imob_Client::Seleciona_Vistorias(int nIDVistoria)
{
    return abre(*cdsIM_Vistoria, SqlFragment(QStringLiteral("select * from IM_VISTORIA where ID = ?"), {nIDVistoria}),
                QStringLiteral("Seleciona Vistorias "));
}

bool TDM_Imob_Client::Seleciona_VistoriasComodos(int nIDVistoria)
{
    return abre(*cdsIM_Vistoria_Comodos,
                SqlFragment(QStringLiteral("select * from IM_VISTORIA_COMODOS where ID_VISTORIA = ? order by ID"), {nIDVistoria}),
                QStringLiteral("Seleciona Vistorias Comodos"));
}

// Reads the same rooms as Seleciona_VistoriasComodos but into the scratch dataset, so the source
// inspection can be walked through while cdsIM_Vistoria_Comodos keeps its own rows.
bool TDM_Imob_Client::Seleciona_VistoriasComodosClonar(int nIDVistoria)
{
    return AbreRascunho(*cdsAuxiliar,
                        SqlFragment(QStringLiteral("select * from IM_VISTORIA_COMODOS where ID_VISTORIA = ? order by ID"), {nIDVistoria}),
                        QStringLiteral("Seleciona Vistorias Comodos Clonar"));
}

// Needs both the room and the inspection id; the items of the other rooms stay out. Reading by ID
// gives them in the order they were numbered.
bool TDM_Imob_Client::Seleciona_VistoriasComodosItens(int nIDVistoriaComodo, int nIDVistoria)
{
    return abre(*cdsIM_Vistoria_Itens,
                SqlFragment(QStringLiteral("select * from IM_VISTORIA_ITENS where ID_VISTORIA_COMODO = ? and ID_VISTORIA = ? order by ID"),
                            {nIDVistoriaComodo, nIDVistoria}),
                QStringLiteral("Seleciona Vistorias Comodos Itens "));
}

// Goes to cdsAuxiliar2 because cdsAuxiliar holds the rooms during a copy; loading the items there
// would end the walk through the rooms after the first one.
bool TDM_Imob_Client::Seleciona_VistoriasComodosItensClonar(int nIDVistoriaComodo, int nIDVistoria)
{
    return AbreRascunho(*cdsAuxiliar2,
                        SqlFragment(QStringLiteral("select * from IM_VISTORIA_ITENS where ID_VISTORIA_COMODO = ? and ID_VISTORIA = ? "
                                                   "order by ID"),
                                    {nIDVistoriaComodo, nIDVistoria}),
                        QStringLiteral("Seleciona Vistorias Comodos Itens Clonar"));
}

bool TDM_Imob_Client::Seleciona_VistoriaFotosIDVistoria(int nIDVistoria)
{
    return abre(*cdsIM_Vistoria_Fotos,
                SqlFragment(QStringLiteral("select * from IM_VISTORIA_FOTOS where ID_VISTORIA = ? and ID_EMPRESA = ? order by ID"),
                            {nIDVistoria, DMClient->idEmpresa_DM}),
                QStringLiteral("Seleciona Fotos Vistoria "));
}

// Uses cdsAuxiliar again, as the room copy does. Read the photos before the rooms are opened or
// after they are done with, not in between.
bool TDM_Imob_Client::Seleciona_VistoriaFotosIDVistoriaClonar(int nIDVistoria)
{
    return AbreRascunho(*cdsAuxiliar,
                        SqlFragment(QStringLiteral("select * from IM_VISTORIA_FOTOS where ID_VISTORIA = ? and ID_EMPRESA = ? order by ID"),
                                    {nIDVistoria, DMClient->idEmpresa_DM}),
                        QStringLiteral("Seleciona Fotos Vistoria Clonar"));
}

bool TDM_Imob_Client::Seleciona_ImovelFotosIDImovel(int nIDImovel)
{
    return abre(*cdsIM_Imovel_Fotos, SqlFragment(QStringLiteral("select * from IM_IMOVEL_FOTOS where ID_IMOVEL = ? order by ID"), {nIDImovel}),
                QStringLiteral("Seleciona Fotos Imovel "));
}

// Latest notice first, with the id deciding among notices of the same day.
bool TDM_Imob_Client::Seleciona_ImovelNotificacoesIDImovel(int nIDImovel)
{
    return abre(*cdsIM_Imovel_Notificacao,
                SqlFragment(QStringLiteral("select * from IM_IMOVEL_NOTIFICACAO where ID_IMOVEL = ? order by DATA desc, ID"), {nIDImovel}),
                QStringLiteral("Seleciona Imovel Notificações ID Imóvel "));
}

// ---------------------------------------------------------------- report data

bool TDM_Imob_Client::Seleciona_RelCadImovel(int nIDImovel)
{
    using namespace imob;
    // Gives one row per characteristic with the property's data repeated, and a single row with an
    // empty characteristic when it has none. The "Sim"/"Não" texts get names starting with S, such
    // as SAFIXAR_PLACA, because I.* already returns the stored letters under the plain names.
    return abre(*cdsRelImovel,
                SqlFragment(QStringLiteral("select I.*, ") + Proprietario(QStringLiteral("I"))
                                + QStringLiteral(" as PROPRIETARIO, CA.DESCRICAO as CARACTERISTICA, "
                                                 "coalesce(M.NOMEACENTUADO, '') || '/' || coalesce(M.UF, '') as MUNICIPIO, "
                                                 "TT.DESCRICAO as TIPOTRANSACAO, TI.DESCRICAO as TIPOIMOVEL, ")
                                + SimNao(QStringLiteral("I.PODE_DIVULGAR")) + QStringLiteral(" as SPODE_DIVULGAR, ")
                                + SimNao(QStringLiteral("I.AFIXAR_PLACA")) + QStringLiteral(" as SAFIXAR_PLACA, ")
                                + SimNao(QStringLiteral("I.ACEITA_FINANCIAMENTO")) + QStringLiteral(" as SACEITA_FINANCIAMENTO, ")
                                + SimNao(QStringLiteral("I.TEM_INQUILINO")) + QStringLiteral(" as STEM_INQUILINO, ")
                                + SimNao(QStringLiteral("I.INQUILINO_INTERESSADO")) + QStringLiteral(" as SINQUILINO_INTERESSADO, ")
                                + SimNao(QStringLiteral("I.OUTRA_IMOBILIARIA"))
                                + QStringLiteral(" as SOUTRA_IMOBILIARIA from IM_IMOVEL I "
                                                 "left join IM_IMOVEL_CARACT IC on IC.ID_IMOVEL = I.ID "
                                                 "left join IM_CARACTERISTICAS CA on CA.ID = IC.ID_CARACT "
                                                 "left join MUNICIPIO M on M.ID = I.ID_MUNICIPIO "
                                                 "left join IM_TIPOTRANSACAO TT on TT.ID = I.ID_TIPOTRANSACAO "
                                                 "left join IM_TIPOIMOVEL TI on TI.ID = I.ID_TIPOIMOVEL where I.ID = ? order by CA.DESCRICAO"),
                            {nIDImovel}),
                QStringLiteral("Seleciona Dados Rel Cad Imovel"));
}

namespace imob {
// The common part of the two inspection reports, to which the caller adds the where. Rows go down
// to the items: two rooms with three items each give six rows, a room without items gives one, and
// an inspection without rooms also gives one. The rent and the property are inner joins, so an
// inspection lacking either does not come out.
QString RelVistoria()
{
    return QStringLiteral("select V.ID, V.DT_VISTORIA, V.TIPO_VISTORIA, V.OBSERVACOES, V.ID_ALUGUEL, ")
           + Proprietario(QStringLiteral("I")) + QStringLiteral(" as PROPRIETARIO, ") + Inquilino(QStringLiteral("A"))
           + QStringLiteral(" as INQUILINO, I.ENDERECO, I.ENDERECONUM, I.BAIRRO, "
                            "coalesce(M.NOMEACENTUADO, '') || '/' || coalesce(M.UF, '') as MUNICIPIO, ")
           + SimNao(QStringLiteral("I.TIJOLOS")) + QStringLiteral(" as TIJOLOS, ") + SimNao(QStringLiteral("I.LAJE"))
           + QStringLiteral(" as LAJE, ") + SimNao(QStringLiteral("I.BANHEIRO_INTERNO"))
           + QStringLiteral(" as BANHEIRO_INTERNO, I.QUARTOS, I.SALAS, I.BANHEIRO, CO.DESCRICAO as COMODO, "
                            "IMC.DESCRICAO as DESCRICAO_COMODO, IMC.OBSERVACOES as OBS_COMODO, CI.DESCRICAO as ITEM, "
                            "VI.DESCRICAO as ESTADO from IM_VISTORIA V inner join IM_ALUGUEL A on A.ID = V.ID_ALUGUEL "
                            "inner join IM_IMOVEL I on I.ID = V.ID_IMOVEL left join MUNICIPIO M on M.ID = I.ID_MUNICIPIO "
                            "left join IM_VISTORIA_COMODOS IMC on IMC.ID_VISTORIA = V.ID "
                            "left join IM_COMODOS CO on CO.ID = IMC.ID_COMODO "
                            "left join IM_VISTORIA_ITENS VI on VI.ID_VISTORIA_COMODO = IMC.ID and VI.ID_VISTORIA = V.ID "
                            "left join IM_COMODOS_ITENS CI on CI.ID = VI.ID_COMODO_ITEM ");
}
}  // namespace imob

// Sorting by room and then by item keeps the items of one room together, which a report grouping
// by room needs.
bool TDM_Imob_Client::Seleciona_RelVistoria(int nIDVistoria)
{
    return abre(*cdsRelVistoria, SqlFragment(imob::RelVistoria() + QStringLiteral("where V.ID = ? order by imc.id, VI.ID"), {nIDVistoria}),
                QStringLiteral("Seleciona Relatório Vistoria"));
}

// The same rows for any set of inspections. The order by is added after the filter, so the filter
// may hold conditions but no order of its own.
bool TDM_Imob_Client::Seleciona_RelVistoriaFiltro(const SqlFragment& sWhere)
{
    return abre(*cdsRelVistoria, SqlFragment(imob::RelVistoria() + QStringLiteral("where 1=1 ")) + sWhere + SqlFragment(" order by imc.id, VI.ID"),
                QStringLiteral("Seleciona Relatório Vistoria"));
}

// Builds the list of people who sign, from four selects joined into one: tenants, guarantors,
// inspectors and the broker, numbered 1 to 4 so that "order by 1" prints them in that order. The
// casts give the FUNCAO text one type in the four parts. Each part has its own ?, hence the rent
// id four times.
bool TDM_Imob_Client::Seleciona_RelAssinaturaVistoria(int nIDAluguel)
{
    return AbreRascunho(
        *cdsAuxiliar,
        SqlFragment(QStringLiteral(
                        "select 1 as SEQ, AC.ID_ALUGUEL, cast('Locatário(a)' as varchar(20)) as FUNCAO, C.NOME "
                        "from IM_ALUGUEL_CLIENTE AC inner join IM_ALUGUEL A on A.ID = AC.ID_ALUGUEL "
                        "inner join CLIENTE C on C.ID = AC.ID_CLIENTE and C.ID_EMPRESA = A.ID_EMPRESA where AC.ID_ALUGUEL = ? "
                        "union all select 2, AF.ID_ALUGUEL, cast('Fiador(a)' as varchar(20)), C.NOME "
                        "from IM_ALUGUEL_FIADORES AF inner join IM_ALUGUEL A on A.ID = AF.ID_ALUGUEL "
                        "inner join CLIENTE C on C.ID = AF.ID_CLIENTE and C.ID_EMPRESA = A.ID_EMPRESA where AF.ID_ALUGUEL = ? "
                        "union all select 3, V.ID_ALUGUEL, cast('Vistoriador(a)' as varchar(20)), VI.NOME "
                        "from IM_VISTORIA V inner join IM_VISTORIADOR VI on VI.ID = V.ID_VISTORIADOR "
                        "and VI.ID_EMPRESA = V.ID_EMPRESA where V.ID_ALUGUEL = ? "
                        "union all select 4, A.ID, cast('Corretor(a)' as varchar(20)), VE.NOME "
                        "from IM_ALUGUEL A inner join VENDEDOR VE on VE.ID = A.ID_VENDEDOR and VE.ID_EMPRESA = A.ID_EMPRESA "
                        "where A.ID = ? order by 1"),
                    {nIDAluguel, nIDAluguel, nIDAluguel, nIDAluguel}),
        QStringLiteral("Seleciona Assinatura Relatório Vistoria"));
}

namespace imob {
// The key receipt: one sentence with the main tenant, the main owner and the property.
SqlFragment ReciboChaves(int aluguel, const QString& verbo, const QString& final)
{
    // Writes a person as one piece of text: name, civil status, profession and documents. It works
    // for both sides because the two derived tables use the same column names. Each part has its
    // coalesce, as a single null would turn the entire sentence into null.
    auto pessoa = [](const QString& a) {
        return QStringLiteral("coalesce(%1.NOME_P, '') || ', ' || coalesce(%1.ESTCIVIL, '') || ', ' || coalesce(%1.PROFISSAO, '') "
                              "|| ', portador(a) do CPF nº ' || coalesce(%1.CPF, '') || ' e RG nº ' || coalesce(%1.RG, '')")
            .arg(a);
    };
    // The sentence runs: tenant, verbo, owner, property address, final. verbo and final land
    // inside quoted SQL text, so they must not contain an apostrophe. The three ? signs are the
    // tenant's table, the owner's table and the outer rent, in that order. A rent without a main
    // tenant or owner still gives a row, with blanks in that person's place, thanks to the left
    // joins.
    return SqlFragment(
        QStringLiteral("select ") + pessoa(QStringLiteral("T")) + QStringLiteral(" || ', ") + verbo + QStringLiteral(" ' || ")
            + pessoa(QStringLiteral("P"))
            + QStringLiteral(" || ', as chaves do imóvel sito à ' || coalesce(I.ENDERECO, '') || ', nº ' || "
                             "coalesce(I.ENDERECONUM, '') || ' - ' || coalesce(I.BAIRRO, '') || ' - ' || coalesce(M.NOMEACENTUADO, '') "
                             "|| '/' || coalesce(M.UF, '') || '")
            + final
            + QStringLiteral("' as TEXTO, P.NOME_P as LOCADOR, T.NOME_P as LOCATARIO "
                             "from IM_ALUGUEL A inner join IM_IMOVEL I on I.ID = A.ID_IMOVEL "
                             "left join MUNICIPIO M on M.ID = I.ID_MUNICIPIO "
                             "left join (select first 1 AC.ID_ALUGUEL, C.NOME as NOME_P, C.ESTCIVIL, C.PROFISSAO, C.CPF, C.RG "
                             "from IM_ALUGUEL_CLIENTE AC inner join IM_ALUGUEL A2 on A2.ID = AC.ID_ALUGUEL "
                             "inner join CLIENTE C on C.ID = AC.ID_CLIENTE and C.ID_EMPRESA = A2.ID_EMPRESA "
                             "where AC.ID_ALUGUEL = ? and AC.PRINCIPAL = 'S' order by AC.ID_CLIENTE) T on T.ID_ALUGUEL = A.ID "
                             "left join (select first 1 IP.ID_IMOVEL, F.RAZAOSOCIAL as NOME_P, F.ESTCIVIL, "
                             "cast('' as varchar(1)) as PROFISSAO, F.CPF, F.RG from IM_IMOVEL_PROP IP "
                             "inner join FORNECEDOR F on F.ID = IP.ID_FORNEC inner join IM_ALUGUEL A3 on A3.ID_IMOVEL = IP.ID_IMOVEL "
                             "where A3.ID = ? and IP.PRINCIPAL = 'S' order by IP.ID_FORNEC) P on P.ID_IMOVEL = A.ID_IMOVEL "
                             "where A.ID = ?"),
        {aluguel, aluguel, aluguel});
}
}  // namespace imob

// The tenant is the subject of the sentence, so handing over the keys at the start reads "received
// from" the owner.
bool TDM_Imob_Client::Seleciona_RelReciboChavesEntrega(int nIDAluguel)
{
    return abre(*cdsRelReciboChaves,
                imob::ReciboChaves(nIDAluguel, QStringLiteral("declara ter recebido de"),
                                   QStringLiteral(", em decorrência do início do contrato de locação entre as partes. ")),
                QStringLiteral("Seleciona Relatório Recibo Aluguel"));
}

// The same sentence for the end of the contract, with the tenant giving the keys back to the
// owner. It fills the dataset of the hand-over receipt and replaces its row.
bool TDM_Imob_Client::Seleciona_RelReciboChavesDevolucao(int nIDAluguel)
{
    return abre(*cdsRelReciboChaves,
                imob::ReciboChaves(nIDAluguel, QStringLiteral("declara ter devolvido a"),
                                   QStringLiteral(", em decorrência do encerramento do contrato de locação havido entre as partes. ")),
                QStringLiteral("Seleciona Relatório Recibo Aluguel"));
}

// The rent lists and the yearly statement join the first main tenant and owner (by id), as the
// look-ups name them: two marked main would list a rent, or sum a paid rent, twice.
bool TDM_Imob_Client::Selecionar_RelAluguel(const SqlFragment& sWhere, bool bUsarData, const QDate& dInicio, const QDate& dFim)
{
    // The tenant join is tied to the lowest client id marked main, so a rent gives one row however
    // many are marked. A rent with no main tenant stays in the list with empty names.
    SqlFragment s(QStringLiteral("select A.*, C.NOME as NOMEINQUILINO, C.RAZAO as RAZAOINQUILINO, I.ENDERECO, I.ENDERECONUM, "
                                 "I.BAIRRO, case A.STATUS when 'A' then 'Aberto' when 'E' then 'Em Vigência' "
                                 "when 'F' then 'Finalizado' else '' end as SSTATUS from IM_ALUGUEL A "
                                 "left join IM_ALUGUEL_CLIENTE AC on AC.ID_ALUGUEL = A.ID and AC.ID_CLIENTE = "
                                 "(select first 1 X.ID_CLIENTE from IM_ALUGUEL_CLIENTE X where X.ID_ALUGUEL = A.ID "
                                 "and X.PRINCIPAL = 'S' order by X.ID_CLIENTE) "
                                 "left join CLIENTE C on C.ID = AC.ID_CLIENTE and C.ID_EMPRESA = A.ID_EMPRESA "
                                 "left join IM_IMOVEL I on I.ID = A.ID_IMOVEL Where 1=1 "));
    // Pieces are added in the order they stand in the statement, so the filter's values come
    // before the two dates; swapping the pieces would be fine, but swapping text without values
    // would bind them wrongly.
    s.append(sWhere);
    // Without bUsarData the two dates are ignored. With it, both end days are included.
    if (bUsarData) s.append(SqlFragment(QStringLiteral(" and a.dt_inicial Between ? and ? "), {dInicio, dFim}));
    s.append(SqlFragment(" order by A.ID"));
    return abre(*cdsRelAluguel, s, QStringLiteral("Seleciona Relatório Aluguel"));
}

// Here the dates are part of the base text and so are bound before the filter's values, the
// reverse of Selecionar_RelAluguel. The inner join leaves out a rent whose property does not
// exist.
bool TDM_Imob_Client::Selecionar_AluguelRel(const SqlFragment& sWhere, const QDate& dInicio, const QDate& dFim)
{
    using namespace imob;
    return abre(*cdsAluguelRel,
                SqlFragment(QStringLiteral("select A.*, I.ENDERECO, I.ENDERECONUM, I.BAIRRO, TI.DESCRICAO as TIPOIMOVEL, "
                                           "TT.DESCRICAO as TIPOTRANSACAO, ")
                                + Inquilino(QStringLiteral("A")) + QStringLiteral(" as NOMEINQUILINO, ") + Proprietario(QStringLiteral("I"))
                                + QStringLiteral(" as NOMEPROPRIETARIO from IM_ALUGUEL A inner join IM_IMOVEL I on I.ID = A.ID_IMOVEL "
                                                 "left join IM_TIPOIMOVEL TI on TI.ID = I.ID_TIPOIMOVEL "
                                                 "left join IM_TIPOTRANSACAO TT on TT.ID = I.ID_TIPOTRANSACAO "
                                                 "where A.DT_INICIAL between ? and ? "),
                            {dInicio, dFim})
                    + sWhere + SqlFragment(" order by A.ID"),
                QStringLiteral("Seleciona Relatório Aluguel"));
}

// One row per rent charge with some payment on it, chosen by due date and not by payment date: a
// rent due in December and paid in January belongs to the year of December. TOTAL_PAGO > 0 lets
// partly paid charges in. The document shown is the CNPJ when PF_PJ is 'J' and the CPF otherwise,
// for tenant and owner alike.
bool TDM_Imob_Client::Selecionar_RelComprovanteAnual(const SqlFragment& sWhere, const QDate& dInicio, const QDate& dFim)
{
    return abre(*cdsComprovanteAnual,
                SqlFragment(QStringLiteral(
                                "select A.ID as ID_ALUGUEL, A.VL_HONORARIO, I.ENDERECO, I.ENDERECONUM, I.BAIRRO, I.SEGURO, "
                                "C.NOME as NOMEINQUILINO, case when C.PF_PJ = 'J' then C.CNPJ else C.CPF end as CPFCNPJINQUILINO, "
                                "F.RAZAOSOCIAL as NOMEPROPRIETARIO, case when F.PF_PJ = 'J' then F.CNPJ else F.CPF end as CPFCNPJPROPRIETARIO, "
                                "E.RAZAOSOCIAL as RAZAOEMPRESA, E.CNPJ as CNPJEMPRESA, E.ENDERECO as ENDERECOEMPRESA, "
                                "E.ENDERECONUM as ENDERECONUMEMPRESA, L.ID, L.PARCELA, L.DT_VENCIMENTO, L.VALOR, L.TOTAL_PAGO, "
                                "L.DT_ULT_PAGTO from LANCAMENTO_A_RECEBER L "
                                "inner join IM_ALUGUEL A on A.ID = L.NUM_NOTA and A.ID_EMPRESA = L.ID_EMPRESA "
                                "inner join CLIENTE C on C.ID = L.ID_CLIENTE and C.ID_EMPRESA = L.ID_EMPRESA "
                                "inner join IM_IMOVEL I on I.ID = A.ID_IMOVEL "
                                "left join IM_IMOVEL_PROP IP on IP.ID_IMOVEL = I.ID and IP.ID_FORNEC = "
                                "(select first 1 X.ID_FORNEC from IM_IMOVEL_PROP X where X.ID_IMOVEL = I.ID "
                                "and X.PRINCIPAL = 'S' order by X.ID_FORNEC) "
                                "left join FORNECEDOR F on F.ID = IP.ID_FORNEC inner join EMPRESA E on E.ID = L.ID_EMPRESA "
                                "where L.TIPO_LANCAMENTO = 'A' and L.TOTAL_PAGO > 0 and L.DT_VENCIMENTO between ? and ? "),
                            {dInicio, dFim})
                    + sWhere + SqlFragment(" order by A.ID, L.DT_VENCIMENTO"),
                QStringLiteral("Seleciona Comprovante Anual Aluguel"));
}

// One row per charge due in the period, paid or not. The payments are summed in a derived table
// before they are joined; joined directly, a charge paid in three parts would come out three
// times. A charge without payments has an empty payment date and zeros. The fee is taken from the
// rent charge 'A' alone, so extra charges do not deduct it again. The tenant shown is the client
// of the charge itself.
bool TDM_Imob_Client::RelFichaAluguelPeriodo(const SqlFragment& sWhere, const QDate& dInicio, const QDate& dFim)
{
    using namespace imob;
    return abre(
        *cdsRelFichaAluguel,
        SqlFragment(QStringLiteral(
                        "select L.ID, L.ID_CLIENTE, L.PARCELA, L.TIPO_LANCAMENTO, L.DT_VENCIMENTO, PG.DT_PAGAMENTO, "
                        "cast(L.VALOR as decimal(15,2)) as VALOR, ")
                        + Dec(QStringLiteral("PG.VALOR_DESCONTO")) + QStringLiteral(" as VALOR_DESCONTO, ")
                        + Dec(QStringLiteral("PG.VALOR_JUROS")) + QStringLiteral(" as VALOR_JUROS, ")
                        + Dec(QStringLiteral("PG.VALOR_MULTA")) + QStringLiteral(" as VALOR_MULTA, ")
                        + Dec(QStringLiteral("PG.VALOR_OUTROS"))
                        + QStringLiteral(" as VALOR_OUTROS, ") + DescricaoCobranca(QStringLiteral("L"))
                        + QStringLiteral(" as DESCRICAO_ADICIONAL, IMA.ID as ID_IMOVEL, A.ID as ID_ALUGUEL, "
                                         "case when L.TIPO_LANCAMENTO = 'A' then cast(coalesce(A.VL_HONORARIO, 0) as decimal(15,2)) "
                                         "else cast(0 as decimal(15,2)) end as TAXA_ADMIN, "
                                         "case when L.TIPO_LANCAMENTO = 'A' then cast(L.VALOR - coalesce(A.VL_HONORARIO, 0) as decimal(15,2)) "
                                         "else cast(0 as decimal(15,2)) end as VALOR_RECEBIDO, "
                                         "C.NOME as NOMEINQUILINO, C.CPF as CPFINQUILINO, C.FONE1 as FONEINQUILINO, ")
                        + Proprietario(QStringLiteral("IMA")) + QStringLiteral(" as NOMEPROPRIETARIO, ")
                        + QStringLiteral("(select first 1 FI.NOME from IM_ALUGUEL_FIADORES AF inner join CLIENTE FI on FI.ID = AF.ID_CLIENTE "
                                         "and FI.ID_EMPRESA = A.ID_EMPRESA where AF.ID_ALUGUEL = A.ID order by AF.ID_CLIENTE) as NOMEFIADOR, "
                                         "IMA.ENDERECO, IMA.ENDERECONUM, IMA.BAIRRO from LANCAMENTO_A_RECEBER L "
                                         "inner join IM_ALUGUEL A on A.ID = L.NUM_NOTA and A.ID_EMPRESA = L.ID_EMPRESA "
                                         "left join (select P.ID_LANCAMENTO_A_RECEBER, P.ID_EMPRESA, max(P.DT_PAGAMENTO) as DT_PAGAMENTO, "
                                         "sum(P.VALOR_DESCONTO) as VALOR_DESCONTO, sum(P.VALOR_JUROS) as VALOR_JUROS, "
                                         "sum(P.VALOR_MULTA) as VALOR_MULTA, sum(P.VALOR_OUTROS) as VALOR_OUTROS "
                                         "from LANCAMENTO_A_RECEBER_PG P group by P.ID_LANCAMENTO_A_RECEBER, P.ID_EMPRESA) PG "
                                         "on PG.ID_LANCAMENTO_A_RECEBER = L.ID and PG.ID_EMPRESA = L.ID_EMPRESA "
                                         "left join CLIENTE C on C.ID = L.ID_CLIENTE and C.ID_EMPRESA = L.ID_EMPRESA "
                                         "left join IM_IMOVEL IMA on IMA.ID = A.ID_IMOVEL "
                                         "where L.DT_VENCIMENTO between ? and ? ")
                        + CobrancaDoAluguel(QStringLiteral("L")),
                    {dInicio, dFim})
            + sWhere + SqlFragment("order by ima.id, l.dt_vencimento, L.ID "),
        QStringLiteral("Relatorio Ficha Aluguel"));
}

// ---------------------------------------------------------------- look-ups

bool TDM_Imob_Client::Localiza_ImovelPorProp(int nIDImovel, int nIDFornecedor)
{
    // The query returns 1 when the link exists, so a non-null value means yes. A failed query
    // shows its message and then also answers no.
    return !valor(SqlFragment(QStringLiteral("select 1 from IM_IMOVEL_PROP where ID_IMOVEL = ? and ID_FORNEC = ?"),
                              {nIDImovel, nIDFornecedor}),
                  QStringLiteral("Seleciona Imovel Proprietario"))
                .isNull();
}

// Gives the client id of the main tenant, or 0 when none is marked or the query fails. With two
// marked it takes the lowest id, the same one the Inquilino subquery names.
int TDM_Imob_Client::Localiza_AlguelCliente_Pincipal(int nIDAluguel)
{
    const QVariant v = valor(SqlFragment(QStringLiteral("select first 1 ID_CLIENTE from IM_ALUGUEL_CLIENTE where ID_ALUGUEL = ? "
                                                        "and PRINCIPAL = 'S' order by ID_CLIENTE"),
                                         {nIDAluguel}),
                             QStringLiteral("Seleciona Principal Locatario"));
    return v.isNull() ? 0 : v.toInt();
}

// The owner's counterpart, picking as Proprietario does: the lowest supplier id marked main, 0
// when there is none.
int TDM_Imob_Client::Localiza_Fornecedor_Pincipal(int nIDImovel)
{
    const QVariant v = valor(SqlFragment(QStringLiteral("select first 1 ID_FORNEC from IM_IMOVEL_PROP where ID_IMOVEL = ? "
                                                        "and PRINCIPAL = 'S' order by ID_FORNEC"),
                                         {nIDImovel}),
                             QStringLiteral("Seleciona Principal Locador"));
    return v.isNull() ? 0 : v.toInt();
}

// Tells whether the client is already a tenant of the rent, main or not; PRINCIPAL is not looked
// at.
bool TDM_Imob_Client::Localiza_AluguelCliente(int nIDAluguel, int nIDCliente)
{
    return !valor(SqlFragment(QStringLiteral("select 1 from IM_ALUGUEL_CLIENTE where ID_ALUGUEL = ? and ID_CLIENTE = ?"),
                              {nIDAluguel, nIDCliente}),
                  QStringLiteral("Seleciona Alguel por cliente"))
                .isNull();
}

bool TDM_Imob_Client::Localiza_AluguelFiador(int nIDAluguel, int nIDCliente)
{
    return !valor(SqlFragment(QStringLiteral("select 1 from IM_ALUGUEL_FIADORES where ID_ALUGUEL = ? and ID_CLIENTE = ?"),
                              {nIDAluguel, nIDCliente}),
                  QStringLiteral("Seleciona Alguel por Fiador"))
                .isNull();
}

// ---------------------------------------------------------------- deletions

bool TDM_Imob_Client::excluiLigacao(const QString& tabela, const QString& col1, const QString& col2, int id1, int id2, int usuario,
                                    const QString& tabelaLog, const QString& titulo)
{
    // Deletes one row of a link table and writes the audit entry in the same transaction, so
    // neither stays without the other. Returns true only after the commit; a missing row or an
    // error is reported to the user here and gives false.
    HourglassCursor cursor;
    try {
        TTransacao t(Server());
        QSqlQuery q(Server()->Conexao());
        // Table and column names cannot be bound, so they are put in the text; they are fixed
        // words from the three methods below. The two ids are bound.
        if (!q.prepare(QStringLiteral(" DELETE FROM %1  Where %2 = ? AND %3 = ?").arg(tabela, col1, col2)))
            throw EDatabaseError(q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText());
        q.addBindValue(id1);
        q.addBindValue(id2);
        // A failure is thrown and not returned, so that it leaves the block before the commit and
        // meets one handler, which shows it.
        if (!q.exec())
            throw EDatabaseError(q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText());
        // The link named was not there (deleted at another station): nothing deleted, nothing audited.
        if (q.numRowsAffected() == 0) {
            // Ends the transaction before the message opens, so no lock is held while the user
            // reads it.
            t.Rollback();
            cursor.restore();
            BringApplicationToFront();
            ShowMessage(TextoRegistroNaoEncontrado());
            return false;
        }
        // Records which link went, in the form "id_imovel=12 | id_fornec=7". When the log cannot
        // be written, the exception skips the commit and the deletion does not stand alone.
        if (!AuditaExclusao(usuario, tabelaLog,
                            col1.toLower() + QStringLiteral("=") + QString::number(id1) + QStringLiteral(" | ") + col2.toLower()
                                + QStringLiteral("=") + QString::number(id2)))
            throw EDatabaseError(QStringLiteral("Log"));
        t.Commit();
        return true;
    } catch (const EKorva& e) {
        // Puts the pointer back first, as the error box waits for the user.
        cursor.restore();
        MostraErroSQL(titulo, e.message());
    }
    return false;
}

// The ids must follow the columns: the property goes with id_imovel and the supplier with
// id_fornec. The table name in the log is a readable label and not the real table name.
bool TDM_Imob_Client::ExcluirRegImovel_Forn(int nIDImovel, int nIDFornecedor, int nIDUsuario)
{
    return excluiLigacao(QStringLiteral("im_imovel_prop"), QStringLiteral("id_imovel"), QStringLiteral("id_fornec"), nIDImovel,
                         nIDFornecedor, nIDUsuario, QStringLiteral("Imovel-Proprietario"),
                         QStringLiteral("Auxiliar Excluir Imovel/Proprietario"));
}

// Removes a tenant from a rent; the client record itself stays.
bool TDM_Imob_Client::ExcluirRegCliente_Alguel(int nIDAluguel, int nIDCliente, int nIDUsuario)
{
    return excluiLigacao(QStringLiteral("im_aluguel_cliente"), QStringLiteral("id_aluguel"), QStringLiteral("id_cliente"), nIDAluguel,
                         nIDCliente, nIDUsuario, QStringLiteral("Aluguel-Cliente"), QStringLiteral("Auxiliar Excluir Aluguel/Cliente"));
}

// Removes a guarantor from a rent, through the same checks and log as a tenant.
bool TDM_Imob_Client::ExcluirRegFiador_Alguel(int nIDAluguel, int nIDCliente, int nIDUsuario)
{
    return excluiLigacao(QStringLiteral("im_aluguel_fiadores"), QStringLiteral("id_aluguel"), QStringLiteral("id_cliente"), nIDAluguel,
                         nIDCliente, nIDUsuario, QStringLiteral("Aluguel-Fiadores"), QStringLiteral("Auxiliar Excluir Aluguel/Fiadores"));
}

// ---------------------------------------------------------------- owners' payables

namespace imob {

// Runs a statement that returns no rows and throws on failure without showing anything, so a
// caller inside a transaction stops before its commit. The class has its own Executa taking a
// title, which is a different one; code in the class must write imob::Executa to reach this.
void Executa(const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(DMServer->Conexao());
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant& v : valores) q.addBindValue(v);
        ok = q.exec();
    }
    if (!ok) {
        const QSqlError e = q.lastError();
        throw EDatabaseError(e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText());
    }
}

// One owner payable as the rent's money writes it.
void InserePagar(int fornecedor, const QString& tipo, int aluguel, int lancamento, int parcela, int de, const Money& valor)
{
    // The id is taken from the generator before the insert; zero or less means that no number was
    // obtained, and the row must not be written with it.
    const int id = DMServer->GenID(QStringLiteral("LANCAMENTO_A_PAGAR"));
    if (id <= 0) throw EDatabaseError(QStringLiteral("Gerador de LANCAMENTO_A_PAGAR"));
    // Read once, so issue date and due date are equal even if the day changes between two calls.
    const QDate hoje = Clock::Today();
    // ExtornarContasPagarProprietarionoRec recognises these rows by what is written here: the rent
    // in NUM_NOTA, the receivable in NUM_DOCUMENTO, the kind letter, series '000' and document
    // type 1. Change one of them in both places, or reversals will no longer find the payables.
    // The amount is passed as text with two decimals to avoid a double.
    Executa(QStringLiteral("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, "
                           "ID_CHEQUE_INT, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, "
                           "DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, "
                           "QTD_PAGTOS) values (?, ?, ?, 1, 0, 0, ?, ?, ?, '000', ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0)"),
            {id, DMClient->idEmpresa_DM, fornecedor, DMClient->IDUsuario, tipo.left(1), QString::number(aluguel), parcela, de, hoje,
             hoje, valor.toSqlText(2), QString::number(lancamento)});
}

// The owners of a property, in the order of the owner list.
QList<int> Proprietarios(TDM_Imob_Client& m, int imovel)
{
    // Reloads cdsImovel_Prop and leaves it at its end, so a screen showing that dataset sees the
    // change. The list is empty both when the property has no owners and when the selection fails;
    // the callers then write nothing.
    QList<int> l;
    if (!m.Selecionar_ImovelProprietarios(imovel)) return l;
    TClientDataSet& ds = *m.cdsImovel_Prop;
    for (ds.First(); !ds.Eof(); ds.Next()) l << ds.FieldByName(QStringLiteral("ID_FORNEC")).AsInteger();
    return l;
}

}  // namespace imob

void TDM_Imob_Client::InserirContasPagarProprietarionoRec(int nIDAluguel, int nIDImovel, const QString& sTipoVencto, int iIDLancto)
{
    // The open balance the receivables list shows for the receivable, standing on it, paid whole;
    // the total due is that balance and what was paid before.
    Money saldo, pagoAntes;
    // The row is used only if the list is open and stands on this very receivable. Otherwise both
    // amounts stay zero and the other overload creates no payable.
    TClientDataSet* l = DMClient2 ? DMClient2->cdsLancamento_A_Receber : nullptr;
    if (l && l->Active() && !l->IsEmpty() && l->FieldByName(QStringLiteral("ID")).AsInteger() == iIDLancto) {
        saldo = imob::Valor(*l, "xSaldo");
        pagoAntes = imob::Valor(*l, "TOTAL_PAGO");
    }
    // With an open balance of 600.00 and 400.00 paid before, this passes 600.00 as the payment and
    // 1000.00 as the total due, so the fee is shared over the whole charge and not over the rest.
    InserirContasPagarProprietarionoRec(nIDAluguel, nIDImovel, sTipoVencto, iIDLancto, saldo, saldo + pagoAntes);
}

// Divides one payment among the property's owners: take off the fee's share if the charge kind
// asks for it, round to cents, split in whole cents and insert one payable per owner. Failures are
// thrown, so the code that records the payment learns that the owners were not credited.
void TDM_Imob_Client::InserirContasPagarProprietarionoRec(int nIDAluguel, int nIDImovel, const QString& sTipoVencto, int iIDLancto,
                                                          const Money& pago, const Money& devido)
{
    const QList<int> donos = imob::Proprietarios(*this, nIDImovel);
    if (donos.isEmpty()) return;  // nothing to share
    bool falhou = false;
    // Read as text because Money::parse works on the digits themselves; passing through a double
    // could change them.
    const QVariant honorario = valor(SqlFragment(QStringLiteral("select cast(coalesce(VL_HONORARIO, 0) as varchar(30)) from IM_ALUGUEL "
                                                                "where ID = ?"),
                                                 {nIDAluguel}),
                                     QStringLiteral("Seleciona Aluguel Clientes"), &falhou);
    // valor has already shown the error. Going on with an empty fee would credit the owners too
    // much, so the work ends here.
    if (falhou) throw EDatabaseError(QStringLiteral("Seleciona Aluguel Clientes"));
    // The charge kind is read on its own: the kinds' dataset stays as the receivables list looks it up.
    const QVariant subtrair = valor(SqlFragment(QStringLiteral("select first 1 SUBTRAIR_HONORARIO from IM_ADICIONAIS "
                                                               "where IDENTIDICADOR = ? order by ID"),
                                                {sTipoVencto.trimmed()}),
                                    QStringLiteral("Seleciona Adicionais Aluguel"), &falhou);
    if (falhou) throw EDatabaseError(QStringLiteral("Seleciona Adicionais Aluguel"));
    // An unknown kind gives null, which is not "S", and so leaves the payment without a fee
    // deduction.
    const bool subtrai = subtrair.toString().trimmed() == QLatin1String("S");
    // The fee comes off in proportion to what this payment paid of the total due.
    Money total = pago;
    if (subtrai) {
        const Money taxa = Money::parse(honorario.toString());
        // Also keeps the division below from meeting a zero total, since with a fee of zero or
        // more a total due of 0 ends here.
        if (devido <= taxa) return;  // the fee takes it all: no owner is owed anything
        // With 1000.00 due, a fee of 100.00 and 500.00 paid, the owners get 500 * 900 / 1000 =
        // 450.00. A second payment of 500.00 gives another 450.00, so the fee has been taken once
        // over the two. Multiplying before dividing keeps the rounding loss small.
        total = pago.mul(devido - taxa).div(devido);
    }
    // Rounded before the split, so the shares add up to an amount that exists in cents.
    total = total.roundedHalfUp(2);
    // Whole cents for each owner; what the division leaves goes to the first one.
    if (total <= Money()) return;  // the fee took it all: no owner is owed anything
    // The owner count is made into a Money value to divide by. For 100.00 and three owners the
    // division gives 33.33 after truncation; rounding up could hand out more than there is.
    const Money cota = total.div(Money::fromRaw(static_cast<int64_t>(donos.size()) * Money::Scale), Rounding::Truncate).truncated(2);
    // What truncation left over: 100.00 - 3 * 33.33 = 0.01, so the owners get 33.34, 33.33 and
    // 33.33.
    const Money resto = total - cota.mul(static_cast<long long>(donos.size()));
    // One transaction for the whole set, so a failure at the second owner does not leave the first
    // one credited alone.
    TTransacao t(Server());
    for (int i = 0; i < donos.size(); ++i)
        imob::InserePagar(donos[i], sTipoVencto, nIDAluguel, iIDLancto, 1, 1, i == 0 ? cota + resto : cota);
    t.Commit();
}

void TDM_Imob_Client::InserirContasPagarProprietarionoRecVariasParc(int nIDAluguel, int nIDImovel, const Money& dValor,
                                                                    const QString& sTipoVencto, int nqtdeParc, int iIDLancto)
{
    const QList<int> donos = imob::Proprietarios(*this, nIDImovel);
    // No owner or no instalment means nothing to write; leaving here avoids an empty transaction
    // and calling first() on an empty list.
    if (donos.isEmpty() || nqtdeParc <= 0) return;
    TTransacao t(Server());
    for (int p = 1; p <= nqtdeParc; ++p)
        imob::InserePagar(donos.first(), sTipoVencto, nIDAluguel, iIDLancto, p, nqtdeParc, dValor.roundedHalfUp(2));
    t.Commit();
}

// Takes back the owners' payables of a receivable before its payment is reversed. True means that
// none is left and the reversal may go on; false means that nothing was removed. It refuses when
// an owner has already been paid, since that money cannot be undone from here.
bool TDM_Imob_Client::ExtornarContasPagarProprietarionoRec(int nIDAluguel, int nIDImovel, int iID_Lancto)
{
    const int empresa = DMClient->idEmpresa_DM;
    bool falhou = false;
    const QVariant tipo = valor(SqlFragment(QStringLiteral("select TIPO_LANCAMENTO from LANCAMENTO_A_RECEBER where ID = ? and ID_EMPRESA = ?"),
                                            {iID_Lancto, empresa}),
                                QStringLiteral("Lançamento A Receber"), &falhou);
    // Payables of other charge kinds are not looked for: a kind other than 'A', a missing
    // receivable or a failed read ends with false and nothing deleted.
    if (falhou || tipo.toString().trimmed() != QLatin1String("A")) return false;
    // The owners' payables of the receivable, by the shape the payment writes them in, whoever
    // owns the property now: an owner who left it since keeps what was paid to him, and another
    // supplier's bill whose numbers meet the rent's and the receivable's is no owner's payable.
    const QString daConta = QStringLiteral(" from LANCAMENTO_A_PAGAR where ID_EMPRESA = ? and NUM_NOTA = ? and NUM_DOCUMENTO = ? "
                                           "and TIPO_LANCAMENTO = ? and SERIE_NOTA = '000' and ID_TIPO_DOCUMENTO = 1");
    // In the order of the four ? signs of daConta. The numbers are sent as text, just as
    // InserePagar stores them.
    const QVariantList chave = {empresa, QString::number(nIDAluguel), QString::number(iID_Lancto), QStringLiteral("A")};
    // Shows the refusal and returns false, so both places that find a paid one can leave with
    // "return recusa()" and the same message.
    auto recusa = [] {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... Ja foi realizado um pagamento para o Proprietario. Não é permitido extornar o lançamento!"));
        return false;
    };
    (void)nIDImovel;
    // Opened before the check, so the check, the deletion and the recount belong to one
    // transaction.
    TTransacao t(Server());
    const QVariant pago = valor(SqlFragment(QStringLiteral("select count(*)") + daConta + QStringLiteral(" and coalesce(TOTAL_PAGO, 0) <> 0"),
                                            chave),
                                QStringLiteral("Lançamento A Pagar."), &falhou);
    // A failed count returns null, which would read as 0 paid ones and let the deletion run; the
    // flag stops that.
    if (falhou) return false;
    // One paid owner is enough to refuse, even when the others are still unpaid.
    if (pago.toInt() > 0) return recusa();
    try {
        // Only unpaid ones go; one paid at another station since the check above stays, and
        // then nothing goes.
        imob::Executa(QStringLiteral(" delete") + daConta + QStringLiteral(" and coalesce(TOTAL_PAGO, 0) = 0"), chave);
        // Counts what is left without looking at the payment. The deletion took the unpaid rows,
        // so a remaining one was paid in the meantime.
        QSqlQuery q(DMServer->Conexao());
        q.prepare(QStringLiteral("select count(*)") + daConta);
        for (const QVariant& v : chave) q.addBindValue(v);
        if (!q.exec() || !q.next()) throw EDatabaseError(q.lastError().text());
        if (q.value(0).toInt() > 0) {
            // Brings back the unpaid rows just deleted, so the set is complete again when the user
            // is told of the refusal.
            t.Rollback();
            return recusa();
        }
    } catch (const EKorva& e) {
        MostraErroSQL(QStringLiteral("Excluir Contas a Pagar Proprietário"), e.message());
        return false;
    }
    // A receivable that had no payables gets here too: nothing was counted or deleted, and the
    // answer is still true.
    t.Commit();
    return true;
}

namespace imob {
// The rent of a receivable: its NUM_NOTA in the same company, for a rent charge's kind; false
// when it belongs to none.
bool AluguelDoLancamento(TDM_Imob_Client& m, int lancamento, int* aluguel, int* imovel, QString* tipo)
{
    // Throws when the query fails, so "no rent" and "could not read" stay apart: the hooks ignore
    // the first and must not ignore the second.
    QSqlQuery q(DMServer->Conexao());
    q.prepare(QStringLiteral("select A.ID, A.ID_IMOVEL, L.TIPO_LANCAMENTO from LANCAMENTO_A_RECEBER L "
                             "inner join IM_ALUGUEL A on A.ID = L.NUM_NOTA and A.ID_EMPRESA = L.ID_EMPRESA "
                             "where L.ID = ? and L.ID_EMPRESA = ?")
              + CobrancaDoAluguel(QStringLiteral("L")));
    q.addBindValue(lancamento);
    q.addBindValue(DMClient->idEmpresa_DM);
    if (!q.exec()) {
        const QSqlError e = q.lastError();
        throw EDatabaseError(e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText());
    }
    // The output values are left as the caller set them when there is no rent, so use them only
    // after a true result.
    if (!q.next()) return false;
    *aluguel = q.value(0).toInt();
    *imovel = q.value(1).toInt();
    *tipo = q.value(2).toString().trimmed();
    (void)m;
    return true;
}
}  // namespace imob

// Runs after a payment was reversed and rebuilds the owners' payables from the payments that
// remain. It is needed because AntesEstornoLancamento removes those of the whole receivable, while
// a reversal may undo just one of several payments. With no payment left it writes nothing.
void TDM_Imob_Client::AposEstornoLancamento(int idLancamento)
{
    int aluguel = 0, imovel = 0;
    QString tipo;
    // Limited to the rent itself because the step before the reversal deletes only 'A' payables;
    // replaying another kind would write its payables a second time.
    if (!imob::AluguelDoLancamento(*this, idLancamento, &aluguel, &imovel, &tipo) || tipo != QLatin1String("A")) return;
    QSqlQuery q(DMServer->Conexao());
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // Oldest instalment first, so the payables are written again in the order of the payments. The
    // cast to text keeps the exact cents.
    q.prepare(QStringLiteral("select cast(VALOR as varchar(30)) from LANCAMENTO_A_RECEBER_PG "
                             "where ID_LANCAMENTO_A_RECEBER = ? and ID_EMPRESA = ? order by PARCELA_PG, ID"));
    q.addBindValue(idLancamento);
    q.addBindValue(DMClient->idEmpresa_DM);
    if (!q.exec()) {
        const QSqlError e = q.lastError();
        throw EDatabaseError(e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText());
    }
    // The amounts are collected first because each replay below runs queries and inserts of its
    // own; the reading is finished before they start.
    QList<Money> pagos;
    while (q.next()) pagos << Money::parse(q.value(0).toString());
    // Each payment is shared again as if just made, against the total due as it stands now. With
    // 1000.00 due, a deductible fee of 100.00 and payments of 300.00 and 200.00 left, the owners
    // get 270.00 and 180.00.
    for (const Money& v : pagos) AposPagamentoLancamento(idLancamento, v);
}

// Call this after the payment has been stored, since the total due is read back from the
// receivable and must hold the fine, interest and discount of that payment. A receivable that
// belongs to no rent is passed over in silence.
void TDM_Imob_Client::AposPagamentoLancamento(int idLancamento, const Money& valorPago)
{
    int aluguel = 0, imovel = 0;
    QString tipo;
    if (!imob::AluguelDoLancamento(*this, idLancamento, &aluguel, &imovel, &tipo)) return;
    // The receivable's total due, with the charges of the payment just written.
    bool falhou = false;
    // Value plus fine, interest, fees and other amounts, less the discount: 1000 + 20 + 10 + 0 + 0
    // - 30 gives 1000. The totals have a coalesce because one null among them would make the sum
    // null.
    const QVariant devido =
        valor(SqlFragment(QStringLiteral("select cast(VALOR + coalesce(TOTAL_MULTA, 0) + coalesce(TOTAL_JUROS, 0) + "
                                         "coalesce(TOTAL_HONORARIOS, 0) + coalesce(TOTAL_OUTROS, 0) - coalesce(TOTAL_DESCONTO, 0) "
                                         "as varchar(30)) from LANCAMENTO_A_RECEBER where ID = ? and ID_EMPRESA = ?"),
                          {idLancamento, DMClient->idEmpresa_DM}),
              QStringLiteral("Lançamento A Receber"), &falhou);
    // Without the total the fee's share cannot be worked out, so the failure is passed on to the
    // code recording the payment.
    if (falhou) throw EDatabaseError(QStringLiteral("Lançamento A Receber"));
    // A null total, from a missing row or a null value, falls back to the payment itself, which
    // then counts as paying the whole charge and bears the full fee.
    InserirContasPagarProprietarionoRec(aluguel, imovel, tipo, idLancamento, valorPago,
                                        devido.isNull() ? valorPago : Money::parse(devido.toString()));
}

// Answers whether a payment may be reversed and clears the owners' payables on the way. A
// receivable of no rent has none, so it may go on. Call it before the reversal and
// AposEstornoLancamento after it.
bool TDM_Imob_Client::AntesEstornoLancamento(int idLancamento)
{
    int aluguel = 0, imovel = 0;
    QString tipo;
    if (!imob::AluguelDoLancamento(*this, idLancamento, &aluguel, &imovel, &tipo)) return true;
    return ExtornarContasPagarProprietarionoRec(aluguel, imovel, idLancamento);
}

// ---------------------------------------------------------------- the rent receipt

bool TDM_Imob_Client::Seleciona_RelReciboAluguel(int nIDEmpresa, int nIDCliente, const QDate& dDataPagto, int nIDAluguel)
{
    using namespace imob;
    // One rent's receipt: a tenant of two properties paying both the same day gets a receipt of
    // each, with its own address and amount.
    QVariantList valores{dDataPagto, nIDEmpresa, nIDCliente};
    QString doAluguel;
    // The rent is an optional condition. Its value goes to the end of the list because its ? comes
    // after date, company and client in the statement; zero or less brings the client's payments
    // of the day for all rents.
    if (nIDAluguel > 0) {
        doAluguel = QStringLiteral("and L.NUM_NOTA = ? ");
        valores << nIDAluguel;
    }
    // One row per payment, so two charges paid on that day make two rows. The value and the net
    // are both the payment's own amount, with no further deduction.
    return abre(*cdsRelRecibo,
                SqlFragment(QStringLiteral("select ")
                                + kReciboColunas.arg(Dec(QStringLiteral("PG.VALOR")), QStringLiteral("PG.DT_PAGAMENTO"),
                                                     Dec(QStringLiteral("PG.VALOR_DESCONTO")), Dec(QStringLiteral("PG.VALOR_JUROS")),
                                                     Dec(QStringLiteral("PG.VALOR_MULTA")), Dec(QStringLiteral("PG.VALOR_OUTROS")),
                                                     Dec(QStringLiteral("PG.VALOR")), DescricaoCobranca(QStringLiteral("L")))
                                + QStringLiteral("from LANCAMENTO_A_RECEBER_PG PG inner join LANCAMENTO_A_RECEBER L "
                                                 "on L.ID = PG.ID_LANCAMENTO_A_RECEBER and L.ID_EMPRESA = PG.ID_EMPRESA ")
                                + kReciboOrigem
                                + QStringLiteral("where PG.DT_PAGAMENTO = ? and L.ID_EMPRESA = ? and L.ID_CLIENTE = ? ") + doAluguel
                                + CobrancaDoAluguel(QStringLiteral("L")) + QStringLiteral("order by L.DT_VENCIMENTO, L.ID, PG.ID"),
                            valores),
                QStringLiteral("Seleciona Relatório Recibo Aluguel"));
}

// Fills the receipt's dataset for charges with no payment, under the same column names, so one
// report layout serves both. The date given is compared with the due date, and that due date also
// stands in the payment date's column.
bool TDM_Imob_Client::Seleciona_RelReciboAluguelNaoPago(int nIDEmpresa, int nIDCliente, const QDate& dDataPagto, int nNumNota)
{
    using namespace imob;
    // No payment exists to take interest, fine or other amounts from; the cast gives these zeros
    // the type that Dec gives the paid receipt.
    const QString zero = QStringLiteral("cast(0 as decimal(12,2))");
    // A charge of 1000.00 with a discount of 50.00 has a net of 950.00. The inner coalesce is
    // needed: with a null discount the subtraction would be null, and the outer one in Dec would
    // then turn the net into 0 instead of 1000.00.
    return abre(*cdsRelRecibo,
                SqlFragment(QStringLiteral("select ")
                                + kReciboColunas.arg(Dec(QStringLiteral("L.VALOR")), QStringLiteral("L.DT_VENCIMENTO"),
                                                     Dec(QStringLiteral("L.TOTAL_DESCONTO")), zero, zero, zero,
                                                     Dec(QStringLiteral("L.VALOR - coalesce(L.TOTAL_DESCONTO, 0)")),
                                                     DescricaoCobranca(QStringLiteral("L")))
                                + QStringLiteral("from LANCAMENTO_A_RECEBER L ") + kReciboOrigem
                                + QStringLiteral("where L.DT_VENCIMENTO = ? and L.ID_EMPRESA = ? and L.ID_CLIENTE = ? and L.NUM_NOTA = ? "
                                                 "and coalesce(L.TOTAL_PAGO, 0) = 0 ")
                                + CobrancaDoAluguel(QStringLiteral("L")) + QStringLiteral("order by L.ID"),
                            {dDataPagto, nIDEmpresa, nIDCliente, nNumNota}),
                QStringLiteral("Seleciona Relatório Recibo Aluguel"));
}

bool TDM_Imob_Client::Seleciona_RelReciboAluguelNaoPagoRel(int nIDEmpresa, const SqlFragment& sCompl, const QDate& dDataVenctoIni,
                                                          const QDate& dDataVenctoFim)
{
    // Lists who has charges open in the period, partly paid ones included. The grouping gives one
    // row per client, rent and due date, so a rent and an extra charge due on the same day appear
    // once. sCompl stands between the where and the group by and may therefore hold conditions
    // only, starting with "and".
    return AbreRascunho(*cdsAuxiliar,
                        SqlFragment(QStringLiteral("select L.ID_EMPRESA, L.ID_CLIENTE, L.NUM_NOTA, L.DT_VENCIMENTO, C.NOME "
                                                   "from LANCAMENTO_A_RECEBER L inner join CLIENTE C on C.ID = L.ID_CLIENTE "
                                                   "and C.ID_EMPRESA = L.ID_EMPRESA "
                                                   "inner join IM_ALUGUEL A on A.ID = L.NUM_NOTA and A.ID_EMPRESA = L.ID_EMPRESA "
                                                   "where coalesce(L.TOTAL_PAGO, 0) < L.VALOR "
                                                   "and L.ID_EMPRESA = ? and L.DT_VENCIMENTO between ? and ? ")
                                        + imob::CobrancaDoAluguel(QStringLiteral("L")),
                                    {nIDEmpresa, dDataVenctoIni, dDataVenctoFim})
                            + sCompl
                            + SqlFragment(" group by L.ID_EMPRESA, L.ID_CLIENTE, L.NUM_NOTA, L.DT_VENCIMENTO, C.NOME order by C.NOME"),
                        QStringLiteral("Seleciona Relatório Recibo Aluguel Rel"));
}

// ---------------------------------------------------------------- auxiliary routines

bool TDM_Imob_Client::SetarDivisaoDescontoLanctoRec(const QString& sDescricao, int nIDEmpresa, int nParcela, int nIDCliente,
                                                    const Money& nValor)
{
    // Writes the discount and its note on the client's open rent charges with that instalment
    // number. The discount replaces the one there and is not added to it. The rent is not part of
    // the condition: a client with two rents has that instalment changed in both. The first two
    // values belong to the set part, before those of the where.
    return Executa(QStringLiteral("update LANCAMENTO_A_RECEBER set TOTAL_DESCONTO = ?, OBS = ? where ID_EMPRESA = ? and PARCELA = ? "
                                  "and ID_CLIENTE = ? and VALOR > coalesce(TOTAL_PAGO, 0) and TIPO_LANCAMENTO = 'A'"),
                   {nValor.toSqlText(2), sDescricao, nIDEmpresa, nParcela, nIDCliente}, QStringLiteral("Setar Desconto lancto a vencer"));
}

// Removes the client's receivables without any payment in the current company, whatever their
// kind; those with even a partial payment stay.
bool TDM_Imob_Client::ExcluirLacntoRec(int nIDCliente)
{
    return Executa(QStringLiteral("delete from LANCAMENTO_A_RECEBER where ID_CLIENTE = ? and ID_EMPRESA = ? "
                                  "and coalesce(TOTAL_PAGO, 0) = 0"),
                   {nIDCliente, DMClient->idEmpresa_DM}, QStringLiteral("Excluir Lancamentos a Receber"));
}

// Returns the instalment number and not the record id, of the open rent charge that falls due
// first, in the form SetarDivisaoDescontoLanctoRec takes it. 0 means that none is open or the
// query failed.
int TDM_Imob_Client::SelecionaPrimeiroLanctoRecAluguelAberto(int nIDEmpresa, int nIDCliente)
{
    const QVariant v = valor(SqlFragment(QStringLiteral("select first 1 PARCELA from LANCAMENTO_A_RECEBER where ID_EMPRESA = ? "
                                                        "and ID_CLIENTE = ? and VALOR > coalesce(TOTAL_PAGO, 0) "
                                                        "and TIPO_LANCAMENTO = 'A' order by DT_VENCIMENTO, ID"),
                                         {nIDEmpresa, nIDCliente}),
                             QStringLiteral("Seleciona Primero lancto a vencer"));
    return v.isNull() ? 0 : v.toInt();
}

// ---------------------------------------------------------------- start-up

void CreateImobDataModules()
{
    // A second call changes nothing. DMServer must exist before the first, as the server object
    // keeps its pointer, and DMClient2 as well if the receivables list is to receive the charge
    // kinds.
    if (DM_Imob_Client) return;
    DM_IMOB_SERVER = new TDM_IMOB_SERVER(DMServer);
    DM_Imob_Client = new TDM_Imob_Client(DM_IMOB_SERVER);
}

// Frees in the reverse order of creation, since the client keeps a pointer to the server object.
// DMClient2 must still be alive or already null, because the client's destructor looks into it.
// Calling this twice does no harm: deleting null has no effect.
void FreeImobDataModules()
{
    delete DM_Imob_Client;
    // Cleared so that CreateImobDataModules can build the modules again; it checks this pointer
    // alone.
    DM_Imob_Client = nullptr;
    delete DM_IMOB_SERVER;
    DM_IMOB_SERVER = nullptr;
}
