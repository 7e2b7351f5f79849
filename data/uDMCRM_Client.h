// The follow-up (CRM) data module: the CRM lookup tables and the follow-up records kept
// for each client and supplier (calls, visits, messages), and the consultations of the
// follow-up reports. It works over the main server module's connection; one instance
// lives beside the main client data module (DMCRM_Client, made on first use by CRMClient()).
#pragma once

#include <QDate>
#include <QPointer>
#include <QString>

#include "data/SqlFragment.h"
#include "data/uDMClient.h"

class TDMServer;

// The server side has nothing of its own: its datasets are the providers the client
// datasets pair with on the main connection.
using TDMCRM_Server = TDMServer;

class TDMCRM_Client : public TDMClientBase {
    Q_OBJECT
public:
    explicit TDMCRM_Client(TDMCRM_Server* server, QObject* parent = nullptr);

    void DataModuleCreate();

    // ---- follow-up records
    TClientDataSet* cdsCliente_Acompanhar = nullptr;
    TClientDataSet* cdsFornecedor_Acompanhar = nullptr;
    TClientDataSet* cdsConsulta_Cliente_Acompanhar = nullptr;
    TClientDataSet* cdsConsulta_Fornecedor_Acompanhar = nullptr;

    // ---- the eleven CRM lookup tables (ID and DESCRICAO; REDE_SOCIAL for social networks)
    TClientDataSet* cdsCRM_Canal_Contato = nullptr;
    TClientDataSet* cdsCRM_Grau_Parentesco = nullptr;
    TClientDataSet* cdsCRM_Grau_Escolar = nullptr;
    TClientDataSet* cdsCRM_Formacao = nullptr;
    TClientDataSet* cdsCRM_Ocupacao = nullptr;
    TClientDataSet* cdsCRM_Ramo_Atividade = nullptr;
    TClientDataSet* cdsCRM_Ramo_Atuacao = nullptr;
    TClientDataSet* cdsCRM_Rede_Social = nullptr;
    TClientDataSet* cdsCRM_Origem_Contato = nullptr;
    TClientDataSet* cdsCRM_Situacao_Conta = nullptr;
    TClientDataSet* cdsCRM_Situacao_Contato = nullptr;

    // Query routines: the caller's conditions (each beginning " and ...", values bound)
    // and order clause are appended to the routine's statement. True when rows came; a
    // database error shows "Erro SQL "<label>":" and gives False.
    bool Selecionar_Acompanhar_Cliente_CRUD(const SqlFragment& sWhere = SqlFragment(), const QString& sOrdem = QString());
    bool Selecionar_Acompanhar_Fornecedor_CRUD(const SqlFragment& sWhere = SqlFragment(), const QString& sOrdem = QString());
    // Follow-ups of the period by their DATA (the time of day of both bounds is ignored).
    bool Selecionar_Consulta_Acompanhar_Cliente(const QDateTime& dtInicio, const QDateTime& dtFim,
                                                const SqlFragment& sWhere = SqlFragment(), const QString& sOrdem = QString());
    bool Selecionar_Consulta_Acompanhar_Fornecedor(const QDateTime& dtInicio, const QDateTime& dtFim,
                                                   const SqlFragment& sWhere = SqlFragment(), const QString& sOrdem = QString());

    // "Receptivo" for "R", "Ativo" for anything else.
    static QString TextoTipoContato(const QString& tipo);

private:
    bool selecionaCRM(TClientDataSet& ds, const QString& sql, const SqlFragment& sWhere, const QString& sOrdem,
                      const QVariantList& antes, const QString& label);
};

// The module's instance (null until CRMClient() made it; it goes with the main client module).
extern QPointer<TDMCRM_Client> DMCRM_Client;
// The module over the main client module's server, made on first use.
TDMCRM_Client* CRMClient();

// Values of the follow-up columns.
namespace crm_valores {
const QString kMotivoAtendimento = QStringLiteral("Atendimento");
const QString kMotivoVenda = QStringLiteral("Venda");
// The motive types offered for a motive (empty for any other).
QStringList TiposDoMotivo(const QString& motivo);
}  // namespace crm_valores
