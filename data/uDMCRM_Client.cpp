/*
 * Reads the follow-up records of clients and suppliers and turns their codes into text. The
 * constructor registers the datasets, attaches the calculated fields and wires the shared handlers
 * last. Each select routine hands its statement to selecionaCRM, which joins text and values and
 * opens the dataset through Seleciona of the base class; OnCalcFields then fills the calculated
 * fields. The channel name on the record datasets comes from the channel list, which has to be
 * open for the name to show.
 */
#include "data/uDMCRM_Client.h"
#include "data/registrations/CadastrosComum.h"
#include "data/uDMServer.h"
#include "platform/Cursor.h"
#include "platform/Exceptions.h"

QPointer<TDMCRM_Client> DMCRM_Client;

TDMCRM_Client* CRMClient()
{
    // Without the main client module there is neither a server nor an owner, so the caller gets
    // null and must check for it.
    if (!DMClient) return nullptr;
    // Deleting the object empties the QPointer, so a module tied to another server is dropped here
    // and the next test builds a new one. Pointers kept to the old module or its datasets dangle
    // after that.
    if (DMCRM_Client && DMCRM_Client->Server() != DMClient->Server()) delete DMCRM_Client.data();
    // Owned by the main client module: both go when the program (or a test) drops it.
    if (!DMCRM_Client) DMCRM_Client = new TDMCRM_Client(DMClient->Server(), DMClient);
    return DMCRM_Client;
}

namespace crm_valores {
QStringList TiposDoMotivo(const QString& motivo)
{
    if (motivo == kMotivoAtendimento) return {QStringLiteral("Financeiro"), QStringLiteral("Projeto"), QStringLiteral("Suporte")};
    if (motivo == kMotivoVenda)
        return {QStringLiteral("Prospecção"), QStringLiteral("Apresentação"), QStringLiteral("Follow up - Retorno"),
                QStringLiteral("Qualificação")};
    return {};
}
}  // namespace crm_valores

namespace udmcrm_client {

// The placeholder is the alias of the follow-up table, and arg replaces all its occurrences: with
// CA the first column becomes CA.ID as ID_ACOMPANHAR. The alias CRM_CC is fixed, so a statement
// using this list must join the channel table under that name.
const QString kFollowUpColumns = QStringLiteral(
    "%1.ID as ID_ACOMPANHAR, %1.ID_CANAL, %1.CONTATO, %1.DATA, %1.HORA, %1.MOTIVO, %1.MOTIVO_TIPO, %1.TIPO_CONTATO, "
    "%1.CONVERSA, CRM_CC.DESCRICAO as CANALCONTATO ");

// The two question marks take the first and last day, both included, and must come before the
// caller's conditions, because selecionaCRM puts the dates first. The statement ends inside its
// where clause so that " and ..." can follow.
QString ConsultaCliente()
{
    return QStringLiteral(
               " Select C.ID, C.ID_EMPRESA, C.ID_CLIENTETIPO, C.ID_VENDEDOR, C.NOME, C.RAZAO, C.ENDERECO, C.ENDERECONUM, "
               "C.COMPLEMENTO, C.BAIRRO, C.ID_MUNICIPIO, C.CEP, C.UF, C.FONE1, C.FONE2, C.CELULAR1, C.CELULAR2, C.EMAIL1, "
               "C.EMAIL2, C.RG, C.CPF, C.CNPJ, C.DTNASCIMENTO, C.LOCALNASCIMENTO, C.SEXO, C.ESTCIVIL, C.DTCADASTRO, C.CONJUGE, "
               "C.DTNASCCONJUGE, C.DTCASAMENTO, C.PAIDIZ, C.MAEDIZ, C.OBS, C.ATIVO, C.DATA_ALT, C.RENDA_FATURAMENTO, "
               "C.LIMITE_CREDITO, C.PF_PJ, M.NOMEACENTUADO as CIDADE, CT.DESCRICAO as NOMECLIENTETIPO, V.NOME as NOMEVENDEDOR, ")
        + kFollowUpColumns.arg(QStringLiteral("CA"))
        // Every contact of the client once: the salesperson is the one of the client's company,
        // and a contact whose client lacks a municipality, type or salesperson, or whose channel
        // is gone, is listed with those names empty.
        + QStringLiteral(
               " from CLIENTE C inner join CLIENTE_ACOMPANHAR CA on C.ID = CA.ID_CLIENTE and C.ID_EMPRESA = CA.ID_EMPRESA "
               " left join CRM_CANAL_CONTATO CRM_CC on CA.ID_CANAL = CRM_CC.ID "
               " left join MUNICIPIO M on C.ID_MUNICIPIO = M.ID left join CLIENTETIPO CT on C.ID_CLIENTETIPO = CT.ID "
               " left join VENDEDOR V on C.ID_VENDEDOR = V.ID and C.ID_EMPRESA = V.ID_EMPRESA "
               " where CA.DATA >= ? and CA.DATA <= ? ");
}

QString ConsultaFornecedor()
{
    // F.* already brings the supplier's ID; the follow-up's own key comes as ID_ACOMPANHAR, so the
    // two stay apart. Unlike the client query, the join uses no company.
    return QStringLiteral(" Select F.*, M.NOMEACENTUADO as CIDADE, FT.DESCRICAO as NOMEFORNECEDORTIPO, ")
        + kFollowUpColumns.arg(QStringLiteral("FA"))
        // A supplier without municipality or type keeps its contacts, with those names empty.
        + QStringLiteral(
               " from FORNECEDOR F inner join FORNECEDOR_ACOMPANHAR FA on F.ID = FA.ID_FORNECEDOR "
               " left join CRM_CANAL_CONTATO CRM_CC on FA.ID_CANAL = CRM_CC.ID "
               " left join MUNICIPIO M on F.ID_MUNICIPIO = M.ID left join FORNECEDORTIPO FT on F.ID_FORNECEDORTIPO = FT.ID "
               " where FA.DATA between ? and ? ");
}

void CalculaTipoContato(TClientDataSet& ds)
{
    cadastros_comum::DefineCalculado(ds, QStringLiteral("xTipo_Contato"), TDMCRM_Client::TextoTipoContato(cadastros_comum::Texto(ds, QStringLiteral("TIPO_CONTATO"))));
}

}  // namespace udmcrm_client

using namespace udmcrm_client;
using cadastros_comum::Calculado;
using cadastros_comum::DefineCalculado;

TDMCRM_Client::TDMCRM_Client(TDMCRM_Server* server, QObject* parent) : TDMClientBase(server, parent)
{
    // Derives the dataset name from the table name: CRM_CANAL_CONTATO loses its first four
    // characters, CANAL and CONTATO become Canal and Contato, and the result is
    // cdsCRM_Canal_Contato, which AddDataSet pairs with the provider sdsCRM_Canal_Contato.
    auto crm = [this](const char* tabela, const char* texto) {
        const QString t = QString::fromLatin1(tabela);
        QString nome = QStringLiteral("cdsCRM");
        for (const QString& parte : t.mid(4).split('_'))
            nome += '_' + parte.left(1) + parte.mid(1).toLower();
        return AddDataSet(nome, QStringLiteral("select * from %1 order by %2").arg(t, QLatin1String(texto)));
    };
    cdsCRM_Canal_Contato = crm("CRM_CANAL_CONTATO", "DESCRICAO");
    cdsCRM_Grau_Parentesco = crm("CRM_GRAU_PARENTESCO", "DESCRICAO");
    cdsCRM_Grau_Escolar = crm("CRM_GRAU_ESCOLAR", "DESCRICAO");
    cdsCRM_Formacao = crm("CRM_FORMACAO", "DESCRICAO");
    cdsCRM_Ocupacao = crm("CRM_OCUPACAO", "DESCRICAO");
    cdsCRM_Ramo_Atividade = crm("CRM_RAMO_ATIVIDADE", "DESCRICAO");
    cdsCRM_Ramo_Atuacao = crm("CRM_RAMO_ATUACAO", "DESCRICAO");
    cdsCRM_Rede_Social = crm("CRM_REDE_SOCIAL", "REDE_SOCIAL");
    cdsCRM_Origem_Contato = crm("CRM_ORIGEM_CONTATO", "DESCRICAO");
    cdsCRM_Situacao_Conta = crm("CRM_SITUACAO_CONTA", "DESCRICAO");
    cdsCRM_Situacao_Contato = crm("CRM_SITUACAO_CONTATO", "DESCRICAO");

    cdsCliente_Acompanhar = AddDataSet(QStringLiteral("cdsCliente_Acompanhar"), QStringLiteral("select * from CLIENTE_ACOMPANHAR order by ID"));
    cdsFornecedor_Acompanhar = AddDataSet(QStringLiteral("cdsFornecedor_Acompanhar"), QStringLiteral("select * from FORNECEDOR_ACOMPANHAR order by ID"));
    // Registered without a default command: the statement comes with the period, from the
    // Selecionar_Consulta routines.
    cdsConsulta_Cliente_Acompanhar = AddDataSet(QStringLiteral("cdsConsulta_Cliente_Acompanhar"));
    cdsConsulta_Fornecedor_Acompanhar = AddDataSet(QStringLiteral("cdsConsulta_Fornecedor_Acompanhar"));

    for (TClientDataSet* ds : {cdsCliente_Acompanhar, cdsFornecedor_Acompanhar, cdsConsulta_Cliente_Acompanhar, cdsConsulta_Fornecedor_Acompanhar}) {
        Calculado(*ds, QStringLiteral("xTipo_Contato"), TFieldType::ftString, 40);
        ds->OnCalcFields = [](TClientDataSet& d) { CalculaTipoContato(d); };
    }
    // The channel's description beside its id, from the channel list.
    for (TClientDataSet* ds : {cdsCliente_Acompanhar, cdsFornecedor_Acompanhar}) {
        Calculado(*ds, QStringLiteral("loockupCanal_Contato"), TFieldType::ftString, 40);
        // Replaces the handler set in the loop above, so it has to fill xTipo_Contato as well. The
        // consultations keep the first handler, since their join already brings the channel's name
        // as CANALCONTATO.
        ds->OnCalcFields = [this](TClientDataSet& d) {
            CalculaTipoContato(d);
            QString canal;
            const QVariant id = d.FieldByName(QStringLiteral("ID_CANAL")).Value();
            // A record without a channel, or a channel list that is closed, gives an empty text.
            if (!id.isNull() && cdsCRM_Canal_Contato->Active())
                canal = cdsCRM_Canal_Contato->Lookup(QStringLiteral("ID"), {id}, QStringLiteral("DESCRICAO")).toString();
            DefineCalculado(d, QStringLiteral("loockupCanal_Contato"), canal);
        };
    }
    // WireHandlers sets OnNewRecord and OnReconcileError but leaves OnCalcFields alone, so the
    // handlers above survive this call.
    DataModuleCreate();
}

void TDMCRM_Client::DataModuleCreate()
{
    // The consultations are never inserted into.
    WireHandlers({QStringLiteral("cdsConsulta_Cliente_Acompanhar"), QStringLiteral("cdsConsulta_Fornecedor_Acompanhar")});
}

QString TDMCRM_Client::TextoTipoContato(const QString& tipo)
{
    return tipo == QLatin1String("R") ? QStringLiteral("Receptivo") : QStringLiteral("Ativo");
}

bool TDMCRM_Client::selecionaCRM(TClientDataSet& ds, const QString& sql, const SqlFragment& sWhere, const QString& sOrdem,
                                 const QVariantList& antes, const QString& label)
{
    // Values are matched by position, so the statement's own go ahead of the caller's: a period
    // plus " and CA.ID_CANAL = ?" bound to 5 gives first day, last day, 5. No space is added
    // between the parts; condition and order clause must bring their own.
    QVariantList values = antes;
    values += sWhere.values;
    return Seleciona(ds, sql + sWhere.sql + sOrdem, values, label);
}

bool TDMCRM_Client::Selecionar_Acompanhar_Cliente_CRUD(const SqlFragment& sWhere, const QString& sOrdem)
{
    // The condition 1=1 gives the caller's " and ..." something to follow; with the default
    // arguments all client follow-ups are read.
    return selecionaCRM(*cdsCliente_Acompanhar, QStringLiteral(" Select *  from CLIENTE_ACOMPANHAR  where 1=1 "), sWhere, sOrdem, {},
                        QStringLiteral("Seleciona Acompanhamento Cliente CRUD"));
}

bool TDMCRM_Client::Selecionar_Acompanhar_Fornecedor_CRUD(const SqlFragment& sWhere, const QString& sOrdem)
{
    return selecionaCRM(*cdsFornecedor_Acompanhar, QStringLiteral(" Select *  from FORNECEDOR_ACOMPANHAR  where 1=1 "), sWhere, sOrdem, {},
                        QStringLiteral("Seleciona Acompanhamento Fornecedor CRUD"));
}

bool TDMCRM_Client::Selecionar_Consulta_Acompanhar_Cliente(const QDateTime& dtInicio, const QDateTime& dtFim, const SqlFragment& sWhere,
                                                           const QString& sOrdem)
{
    return selecionaCRM(*cdsConsulta_Cliente_Acompanhar, ConsultaCliente(), sWhere, sOrdem, {dtInicio.date(), dtFim.date()},
                        QStringLiteral("Consulta Acompanhamento Cliente"));
}

bool TDMCRM_Client::Selecionar_Consulta_Acompanhar_Fornecedor(const QDateTime& dtInicio, const QDateTime& dtFim, const SqlFragment& sWhere,
                                                              const QString& sOrdem)
{
    return selecionaCRM(*cdsConsulta_Fornecedor_Acompanhar, ConsultaFornecedor(), sWhere, sOrdem, {dtInicio.date(), dtFim.date()},
                        QStringLiteral("Consulta Acompanhamento Fornecedor"));
}
