// The lots data module: developments, lots, partners and their shares, registry offices, the
// link between a lot and its receivables, the lot transfers and the Price coefficients, with the
// lot lists that the client form, the lot windows and the lot reports read.
//
// A lot sale's instalments are receivables whose NUM_NOTA is the development id followed by the
// lot id (development 3, lot 45: 345). Two sales may give the same number (development 1 lot 23
// and development 12 lot 3 both give 123): a receivable that has a row in
// LT_LOTE_LANCAMENTO_A_RECEBER belongs only to the lot that row names, in every sum and list here
// and in the transfer.
//
// Query routines: a fixed statement ending in a condition, then the caller's fragment (text
// beginning with " and ", its values bound, never spliced), then an order clause ("order by" and
// column names only: anything else is refused before a statement runs). They return whether rows
// came back; a database error brings the program to the front, shows "Erro SQL "<title>":" and
// the error, and gives false, 0 or an empty text.
#pragma once

#include <QDate>
#include <QObject>
#include <QString>

#include "data/SqlFragment.h"
#include "data/uDMClient.h"
#include "platform/Money.h"

class TDMLoteamentoServer;

class TDMLoteamentoClient : public TDMClientBase {
    Q_OBJECT
public:
    explicit TDMLoteamentoClient(TDMLoteamentoServer* server, QObject* parent = nullptr);

    // Gives every client dataset the new-record handler GetID and the write-error handler
    // GetError; cdsLote_Lancamento_a_Receber keeps only the latter (its rows have no key of their own).
    void DataModuleCreate();
    void GetID(TClientDataSet& DataSet) { TDMClientBase::GetID(DataSet); }
    void GetError(TClientDataSet& DataSet, const QString& error, TUpdateKind kind, TReconcileAction& action)
    { TDMClientBase::GetError(DataSet, error, kind, action); }

    // ---- the tables
    TClientDataSet* cdsLT_EMPREENDIMENTO = nullptr;        // lookupMunicipio, lookupMunicipioAdmin
    TClientDataSet* cdsLT_LOTE = nullptr;                  // lookupCartorio, xValor_Parcela
    TClientDataSet* cdsLT_SOCIO = nullptr;                 // lookupMunicipio
    TClientDataSet* cdsLT_EMPREENDIMENTO_SOCIO = nullptr;
    TClientDataSet* cdsLT_CARTORIO_RI = nullptr;           // lookupMunicipio
    TClientDataSet* cdsTransf_Lote_Cliente = nullptr;
    TClientDataSet* cdsLT_Conversao_Coeficiente = nullptr;
    TClientDataSet* cdsLote_Lancamento_a_Receber = nullptr;
    TClientDataSet* cdsFoto_Empreendimento = nullptr;
    TClientDataSet* cdsExecSQL = nullptr;

    // ---- lists
    TClientDataSet* cdsConsulta_LT_Socio = nullptr;
    TClientDataSet* cdsConsulta_EMP_Socio = nullptr;
    TClientDataSet* cdsConsulta_LT_Lote = nullptr;         // the computed fields of the lot list
    TClientDataSet* cdsConsulta_LT_LoteUnion = nullptr;    // the same, with former owners
    TClientDataSet* cdsLoteVenda = nullptr;                // xStatus, xValor_Lote, xValor_Financiado, xValor_Parcela
    TClientDataSet* cdsConsulta_Transf_Lote = nullptr;
    TClientDataSet* cdsRelInformeRendimentos = nullptr;

    // The text of a lot status ("V" "Vendido" ...; anything else empty).
    static QString TextoStatus(const QString& status);

    // ---- lot lists
    bool SelecionarConsulta_LT_Lotes(const SqlFragment& pSqlCompl);
    // Sums cut at Dt_Vencto (received) and counted only for sold lots (balances).
    bool SelecionarConsulta_LT_LotesPorVencto(const SqlFragment& pSqlCompl, const QDate& Dt_Vencto);
    // The current lots, then each transferred lot once more for each former owner ("Antigo").
    bool SelecionarConsulta_LT_Lotes_Com_Cli_Transf(const SqlFragment& pSqlCompl, const QString& pOrdem);
    bool SelecionarConsulta_Lotes_Disponiveis(const SqlFragment& pSqlCompl);
    // The transfers of the whole days from dtInicio to dtfim.
    bool SelecionarConsulta_LT_Lotes_Transferidos_Periodo(const QDate& dtInicio, const QDate& dtfim,
                                                          const SqlFragment& pSqlCompl, const QString& pSqlOrdem);

    // ---- plain selections
    bool Selecionar_LT_Lotes_CRUD(const SqlFragment& pSqlCompl);
    bool SelecionaEmpreemdimento_CRUD(const SqlFragment& sWhere, const QString& sOrderBy = QString());
    bool SelecionaSocio_CRUD(const SqlFragment& sWhere, const QString& sOrderBy = QString());
    bool LocalizaLT_Socios(const SqlFragment& pSqlCompl);
    bool Localiza_Empreendimento_Socios(const SqlFragment& pSqlCompl);
    bool SelecionarFoto_Empreendimento(const SqlFragment& pSqlCompl);
    // The photo of one development of a company (the statements' openers).
    bool SelecionarFoto_Empreendimento(int iID_Empreendimento, int iID_Empresa);
    QString SelecionarNomeEmpreendimento(const SqlFragment& pSqlCompl);

    // ---- single values
    // The named column of the first row of the statement (markers and values; the module's own
    // callers only): empty when no row, a single blank when the statement fails.
    QString PegarResultadoCampoTabela(const QString& sCampoResultado, const SqlFragment& sSQLFull);
    // Advances an existing generator and gives its new value; 0 when there is no such generator.
    int Pega_Generator_ID_Dinamico(const QString& sNome_Generator);
    double Get_TaxaFinanciamento_Lote(int iID_Lote, int iID_Empresa, int iID_Empreendimento);
    double Get_TaxaFinanciamento_Empreendimento(int iID_Empresa, int iID_Empreendimento);
    bool Get_ContaReceber_Lote(int iID_ContaReceber, int iID_Empresa);
    bool Get_ContaReceber_LoteID(int iID_Lote, int iID_Empresa);
    double PegaCoeficienteConversaoPrice(int iID_Empresa, int iQtdMeses);
    bool SelecionaCoeficienteConversaoPrice_Empresa(int iID_Empresa);
    // What a lot sale still has to receive after dDtFinal; 0 when there is nothing.
    Money TotalizaValorReceberLote(int iIDEmpresa, int iIDCliente, qint64 iNumNota, const QDate& dDtFinal);
    // The buyer's yearly statement of the lot parcels settled in the period.
    bool RelInformeRendimentos(const SqlFragment& sWhere, const QString& sOrderBy, const QDate& dtInicial, const QDate& dtFinal);

    // ---- deletions (each with its audit row, in one transaction)
    bool ExcluirRegLotes(int iIDEmpresa, int iIDLote, int iIDEmpreendimento, int iIDUsuario, int iLote_Num, const QString& sQuadra);
    bool ExcluirRegLotesLanctoRec(int iIDEmpresa, int iIDLote, int iIDEmpreendimento);
    bool ExcluirRegEmpreendimento_Socio(int iIDEmpresa, int iIDSocio, int iIDEmpreendimento, int iIDUsuario);

    // ---- pieces the lot windows share
    // The NUM_NOTA of a lot sale: the development id followed by the lot id.
    static qint64 NumeroNotaLote(int iID_Empreendimento, int iID_Lote);
    // " and (...)": the receivable <lar> is one of the lot <lote> (an LT_LOTE alias): its link
    // row names that lot, or, without any link row, it is a lot sale's instalment of the lot's
    // number whose client holds or held the lot and holds no other lot of the same number.
    static QString CondicaoReceberDoLote(const QString& lar, const QString& lote);
    // The open balance of receivable `a` (value and charges less discount and payments).
    static QString SaldoReceber(const QString& a);

private:
    void criaDataSets();
    bool abre(TClientDataSet& ds, const SqlFragment& sql, const QString& titulo);
    bool ordemValida(const QString& ordem, const QString& titulo);
    QVariant valor(const SqlFragment& sql, const QString& titulo, bool* falhou = nullptr);
    SqlFragment listaLotes(bool uniao, int variante, const QDate& dtVencto) const;

    TDMLoteamentoServer* lotServer_;
};

// The modules of the running program (null until created).
extern TDMLoteamentoServer* DMLoteamentoServer;
extern TDMLoteamentoClient* DMLoteamentoClient;
// Start-up: the server module after the follow-up server module; the empty module and the client
// module after the report client module. Freed at the end.
void CreateLoteamentoServerModule(TDMServer* server);
void CreateLoteamentoClientModules();
void FreeLoteamentoDataModules();
