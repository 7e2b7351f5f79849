/*
 * Builds the clinic's SQL texts and hands each one, with its values bound separately, to DMClient
 * to run. List queries load named datasets that callers then read through the accessors; the sums
 * pass through a scratch dataset of DMClient, and the highest record number comes back as a single
 * value. The treatment list and its totals are built on one shared from/where text, so both cover
 * the same treatments. The class holds no state of its own: DMClient must exist before a call, and
 * repeating a list query loads the same dataset again.
 */
#include "lots/uDM_Client_Clinica.h"

#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"

namespace dm_clinica {

// Every accessor below resolves its dataset by name through here, so a name must stay identical
// wherever the same dataset is meant.
TClientDataSet* ds(const char* nome) { return DMClient->AddDataSet(QString::fromLatin1(nome)); }

// Starts at "from" and ends inside the where clause, so a user puts a select list before it and
// may add " and ..." or an order by after it. Its four placeholders fix the binding order: client,
// company, first day, last day, and between takes in both days. The inner join drops a treatment
// whose client row is absent; the left join keeps one without a professional.
const QString kTratamentos = QStringLiteral(
    " from CL_TRATAMENTOS T inner join CLIENTE C on C.ID = T.ID_CLIENTE and C.ID_EMPRESA = T.ID_EMPRESA"
    " left join CL_PROFISSIONAIS P on P.ID = T.ID_PROFISSIONAL and P.ID_EMPRESA = T.ID_EMPRESA"
    " where T.ID_CLIENTE = ? and T.ID_EMPRESA = ? and T.DATA between ? and ?");

// A null column counts as zero; other values are parsed from their text.
Money dinheiro(const QVariant& v) { return v.isNull() ? Money() : Money::parse(v.toString()); }

}  // namespace dm_clinica

TClientDataSet* TDM_Client_Clinica::cdsEspecialidades() { return dm_clinica::ds("cdsCL_Especialidades"); }
TClientDataSet* TDM_Client_Clinica::cdsConsTratamentos() { return dm_clinica::ds("cdsConsTratamentos"); }
TClientDataSet* TDM_Client_Clinica::cdsConsTratamentosItens() { return dm_clinica::ds("cdsConsTratamentosItens"); }
TClientDataSet* TDM_Client_Clinica::cdsCliente_Num_Prontuario() { return dm_clinica::ds("cdsCliente_Num_Prontuario"); }

bool TDM_Client_Clinica::LocalizarEspecialidades(const SqlFragment& sWhere, const QString& sOrdem)
{
    // The where text is glued straight onto "1=1", so a filter must bring its own leading space
    // and "and". sOrdem has to be a complete "order by ..." clause, since only a space is put
    // before it.
    return DMClient->Seleciona(*cdsEspecialidades(),
                               QStringLiteral("select ID, DESCRICAO, ATIVO from CL_ESPECIALIDADES where 1=1") + sWhere.sql
                                   + (sOrdem.isEmpty() ? QString() : QStringLiteral(" ") + sOrdem),
                               sWhere.values, QStringLiteral("Consulta Especialidades"));
}

bool TDM_Client_Clinica::LocalizarTratamentosClienteData(int iID_Cliente, int iID_Empresa, const QDate& dtFim, const QDate& dtInicio)
{
    // The parameters take the end date first, but the values are bound start first, as between
    // needs. Only PF_PJ = 'J' yields the CNPJ; a null or other value yields the CPF.
    return DMClient->Seleciona(
        *cdsConsTratamentos(),
        QStringLiteral("select T.ID, T.DATA, T.HORA, C.NOME as NOMECLIENTE, P.NOME as NOMEPROF, "
                       "case when C.PF_PJ = 'J' then C.CNPJ else C.CPF end as CPFCNPJ, T.ID_PROFISSIONAL, T.STATUS")
            + dm_clinica::kTratamentos + QStringLiteral(" order by T.DATA, T.HORA"),
        {iID_Cliente, iID_Empresa, dtInicio, dtFim}, QStringLiteral("Consulta Tratamentos "));
}

TDM_Client_Clinica::Totais TDM_Client_Clinica::TotaisTratamentosClienteData(int iID_Cliente, int iID_Empresa, const QDate& dtFim,
                                                                           const QDate& dtInicio)
{
    Totais t;
    TClientDataSet& r = *DMClient->sds_Con_2Camadas;
    // The exists test counts an item once however many rows the joins give. An item without a
    // discount must still enter the net, hence the inner coalesce: items of 100.00 less 10.00 and
    // 50.00 with a null discount give gross 150.00 and net 140.00. The sums travel as text so that
    // Money parses them without passing through a double. If the query does not open, both totals
    // stay at zero.
    if (!DMClient->AbreRascunho(
            r,
            SqlFragment(QStringLiteral("select cast(coalesce(sum(I.VALOR), 0) as varchar(30)) as BRUTO, "
                                       "cast(coalesce(sum(coalesce(I.VALOR, 0) - coalesce(I.VALOR_DESCONTO, 0)), 0) as varchar(30)) as LIQUIDO "
                                       "from CL_TRATAMENTOITEM I where exists (select 1")
                            + dm_clinica::kTratamentos
                            + QStringLiteral(" and T.ID = I.ID_TRATAMENTO and T.ID_EMPRESA = I.ID_EMPRESA)"),
                        {iID_Cliente, iID_Empresa, dtInicio, dtFim}),
            QStringLiteral("Totais Tratamentos")))
        return t;
    t.bruto = dm_clinica::dinheiro(r.FieldByName(QStringLiteral("BRUTO")).Value());
    t.liquido = dm_clinica::dinheiro(r.FieldByName(QStringLiteral("LIQUIDO")).Value());
    return t;
}

int TDM_Client_Clinica::MaxPronturarioClienteEmpresa(int iID_Empresa)
{
    // The maximum runs over all clients and specialties of the company. With no rows max() gives
    // null, which becomes 0.
    const QVariant v = DMClient->ConsultaValor(QStringLiteral("select max(NUMERO) from CL_CLIENTE_NUM_PRONTUARIO where ID_EMPRESA = ?"),
                                               {iID_Empresa}, QStringLiteral("Max Prontuário"));
    return v.isNull() ? 0 : v.toInt();
}

bool TDM_Client_Clinica::SelecionaNumeroProntuarioCLiente(int iID_Cliente, int iID_Empresa)
{
    // Left joins keep a record number whose specialty or client row is absent, with DESCRICAO or
    // NOME null.
    return DMClient->Seleciona(
        *cdsCliente_Num_Prontuario(),
        QStringLiteral("select NP.ID_CLIENTE, NP.ID_EMPRESA, NP.ID_ESPECIALIDADE, NP.NUMERO, NP.DATA_ALT, E.DESCRICAO, C.NOME "
                       "from CL_CLIENTE_NUM_PRONTUARIO NP "
                       "left join CL_ESPECIALIDADES E on E.ID = NP.ID_ESPECIALIDADE "
                       "left join CLIENTE C on C.ID = NP.ID_CLIENTE and C.ID_EMPRESA = NP.ID_EMPRESA "
                       "where NP.ID_CLIENTE = ? and NP.ID_EMPRESA = ? order by E.DESCRICAO"),
        {iID_Cliente, iID_Empresa}, QStringLiteral("Seleciona Numero Prontuario "));
}

bool TDM_Client_Clinica::GravaNumeroProntuario(bool inserir, int iID_Cliente, int iID_Empresa, int iID_Especialidade,
                                               int iID_EspecialidadeAnterior, int iNumero)
{
    // The insert ignores iID_EspecialidadeAnterior; the update needs it to find the row, because
    // the specialty itself may change. Moving a record from specialty 3 to 5 sets 5 where the row
    // still holds 3. DATA_ALT takes the database's date, not the station's.
    if (inserir)
        return DMClient->Executa(QStringLiteral("insert into CL_CLIENTE_NUM_PRONTUARIO (ID_CLIENTE, ID_EMPRESA, ID_ESPECIALIDADE, "
                                                "NUMERO, DATA_ALT) values (?, ?, ?, ?, current_date)"),
                                 {iID_Cliente, iID_Empresa, iID_Especialidade, iNumero}, QStringLiteral("Grava Numero Prontuario"));
    return DMClient->Executa(QStringLiteral("update CL_CLIENTE_NUM_PRONTUARIO set ID_ESPECIALIDADE = ?, NUMERO = ?, DATA_ALT = current_date "
                                            "where ID_CLIENTE = ? and ID_EMPRESA = ? and ID_ESPECIALIDADE = ?"),
                             {iID_Especialidade, iNumero, iID_Cliente, iID_Empresa, iID_EspecialidadeAnterior},
                             QStringLiteral("Grava Numero Prontuario"));
}

bool TDM_Client_Clinica::ExcluiNumeroProntuario(int iID_Cliente, int iID_Empresa, int iID_Especialidade)
{
    // The row is found by client, company and specialty; its NUMERO plays no part.
    return DMClient->Executa(QStringLiteral("delete from CL_CLIENTE_NUM_PRONTUARIO where ID_CLIENTE = ? and ID_EMPRESA = ? "
                                            "and ID_ESPECIALIDADE = ?"),
                             {iID_Cliente, iID_Empresa, iID_Especialidade}, QStringLiteral("Exclui Numero Prontuario"));
}
