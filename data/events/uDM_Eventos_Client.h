// The events data module: the data layer of the buffet business. The server side pairs an SQL
// dataset (its provider, with the design statement) with each client dataset on the main
// connection; the client side holds the client datasets, their calculated and look-up fields and
// every query routine the buffet forms, the registrations and the report forms call.
//
// Query routines follow one pattern: a fixed statement ending in a condition that is always
// true, then the caller's condition fragment (text beginning with " and ", values bound, never
// spliced), then the caller's order fragment (" Order By " and columns of a fixed list: anything
// else is refused before a statement is built). They open their dataset and return whether rows
// came back; a database error shows "Erro SQL "<title>":" and the error, and returns false.
#pragma once

#include <QDate>
#include <QTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include "data/SqlFragment.h"
#include "data/uDMClient.h"

#include "data/events/uDM_Eventos_Server.h"

class TDM_Eventos_Client : public TDMClientBase {
    Q_OBJECT
public:
    explicit TDM_Eventos_Client(TDM_Eventos_Server* server, QObject* parent = nullptr);

    TDM_Eventos_Server* EventosServer() const { return eventosServer_; }

    // Gives every client dataset the new-record handler (GetID: the generator GEN_ + the name
    // without "cds" + _ID into the first field, the current company into ID_EMPRESA) and the
    // write-error handler (GetError), except cdsBuffet_Pac_Rel_Resumo, cdsEVENTOS_VENDAS,
    // cdsBuffet_Inf_Homenageados and cdsBuffet_Inf_Ped_Card_Adic, whose keys come from their callers.
    void DataModuleCreate();

    // ---- working datasets (one per table; their look-up and calculated fields)
    TClientDataSet* cdsEventos_Tipo_Evento = nullptr;
    TClientDataSet* cdsEventos_Tema = nullptr;
    TClientDataSet* cdsEventos_Local_Salao = nullptr;       // lookupId_Municipio
    TClientDataSet* cdsEventos_Agendamento = nullptr;       // lookups, xStatus, xFechado
    TClientDataSet* cdsBuffet_Inf_Pacotes = nullptr;
    TClientDataSet* cdsBuffet_inf_pacotes_itens = nullptr;
    TClientDataSet* cdsBuffet_inf_pac_Precos = nullptr;
    TClientDataSet* cdsBuffet_Inf_Pedido = nullptr;         // lookups, xPacotePrFixo, xTotalBrutoTudo
    TClientDataSet* cdsBuffet_Inf_Homenageados = nullptr;   // xIdade
    TClientDataSet* cdsBuffet_Inf_Unidade = nullptr;
    TClientDataSet* cdsBuffet_Inf_Cardapio = nullptr;       // lookupUnidade
    TClientDataSet* cdsBuffet_Inf_Ped_Card_Adic = nullptr;  // xCortesia
    // Auxiliary statements (no persistent fields).
    TClientDataSet* cdsExecSQL = nullptr;
    TClientDataSet* cdsAuxiliar = nullptr;

    // ---- views and reports (read only)
    TClientDataSet* cdsConsulta_Eventos_Agendamento = nullptr;
    TClientDataSet* cdsConsulta_Agendamento_Resumo = nullptr;
    TClientDataSet* cdsConsulta_Buffet_Inf_Pedido = nullptr;
    TClientDataSet* cdsConsulta_Buffet_Inf_Homenageados = nullptr;
    TClientDataSet* cdsConsulta_Filhos_Cliente = nullptr;  // the honoree dialog's choice of children
    TClientDataSet* cdsConsulta_Buffet_inf_Ped_Card_Adic = nullptr;
    TClientDataSet* cdsBuffet_inf_pac_Precos_select = nullptr;
    TClientDataSet* cdsBuffet_Pac_Rel_Resumo = nullptr;
    TClientDataSet* cdsRel_Pedido_Buffet_inf_Resumo = nullptr;
    TClientDataSet* cdsRel_Pedido_inf_Diario = nullptr;
    TClientDataSet* cdsRel_Pedido_inf_Mensal = nullptr;
    TClientDataSet* cdsRel_Pedido_inf_Cliente = nullptr;
    TClientDataSet* cdsRel_Pedido_inf_CR_Resumo = nullptr;
    TClientDataSet* cdsRel_Pedido_inf_CR_Vendedor_Resumo = nullptr;
    TClientDataSet* cdsRel_Pedido_inf_CRP_Vendedor_Resumo = nullptr;
    // ---- the older event sales (uDM_Eventos_Client_Vendas.cpp): a sale with items of stock
    // and payments, on the older package table. cdsEVENTOS_VENDAS has no new-record handler.
    TClientDataSet* cdsEVENTOS_VENDAS = nullptr;
    TClientDataSet* cdsEVENTOS_VENDAS_ITEM = nullptr;
    TClientDataSet* cdsEVENTOS_VENDAS_PAGAMENTO = nullptr;   // lookupSomaCaixa, lookupChamaCheque, lookupgerarareceber, lookupDescricao
    TClientDataSet* cdsEventos_Pacotes = nullptr;            // xSubTotalGarcon, xSubTotalAdulto, xSubTotalCrianca, xSubTotalCalculado
    TClientDataSet* cdsEVENTOS_VENDAS_Rel = nullptr;         // the listing, with its calculated totals, commission and margin
    TClientDataSet* cdsEVENTOS_VENDAS_ITEM_Rel = nullptr;    // a sale's items with product; xQtdSaldo, xSubTotal
    TClientDataSet* cdsRelEventos_Venda_Item = nullptr;      // the item listing; costs and guests

    // ---- handlers
    void GetID(TClientDataSet& DataSet) { TDMClientBase::GetID(DataSet); }
    void GetError(TClientDataSet& DataSet, const QString& error, TUpdateKind kind, TReconcileAction& action)
    { TDMClientBase::GetError(DataSet, error, kind, action); }

    // ---- status texts (exact comparison)
    static QString TextoStatusAgendamento(const QString& status);   // R, C, X, else "Não Informado"
    static QString TextoFechadoAgendamento(const QString& fechado);  // A, F, else "Sem Pedido"
    static QString TextoSimNao(const QString& letra);                // "S" "Sim", else "Não"
    static QString TextoStatusPedido(const QString& status);         // A, F, else "Sem Pedido"
    static QString TextoStatusPedidoResumo(const QString& status);   // A, F, else "Nenhum"

    // ---- plain selectors: every column of the table, then sWhere and sOrdem
    bool Selecionar_Tipo_Evento_CRUD(const SqlFragment& sWhere = SqlFragment(), const QString& sOrdem = QString());
    bool Selecionar_Tema_Evento_CRUD(const SqlFragment& sWhere = SqlFragment(), const QString& sOrdem = QString());
    bool Selecionar_Agendamento_Evento_CRUD(const SqlFragment& sWhere = SqlFragment(), const QString& sOrdem = QString());
    bool Selecionar_Buffet_Inf_Pacotes_CRUD(const SqlFragment& sWhere = SqlFragment(), const QString& sOrdem = QString());
    bool Selecionar_Buffet_Inf_Pacotes_Itens_CRUD(const SqlFragment& sWhere = SqlFragment(), const QString& sOrdem = QString());
    bool Selecionar_Buffet_Inf_Pacotes_Precos_CRUD(const SqlFragment& sWhere = SqlFragment(), const QString& sOrdem = QString());
    bool Selecionar_Buffet_Inf_Pedido_CRUD(const SqlFragment& sWhere = SqlFragment(), const QString& sOrdem = QString());
    bool Selecionar_Buffet_Inf_Homenageados_CRUD(const SqlFragment& sWhere = SqlFragment(), const QString& sOrdem = QString());
    bool Selecionar_Buffet_Inf_Pedido_Card_Adicional_CRUD(const SqlFragment& sWhere = SqlFragment(), const QString& sOrdem = QString());

    // ---- look-ups and checks
    // The order iID of company iID_Empresa into cdsBuffet_Inf_Pedido; true when it exists.
    bool SelecionaBuffet_Inf_ID(int iID, int iID_Empresa);
    // The highest honoree ID under the condition (0 when none matches, and after an error).
    int SelecionaHomenageadosBuffet_Inf_MaxID(const SqlFragment& sWhere);
    // The bookings of the day dtData under the condition, whatever their hours and state (0
    // after an error). A party that ends after midnight (its end before its start) takes the
    // next day too: those of the day before that cross into dtData count, and, when the booking
    // looked at crosses itself (`atravessaMeiaNoite`), those of the day after. Runs on the main
    // connection, so inside the caller's transaction when one is open there (the booking save
    // runs it under its lock).
    int Verificar_Local_Agendamento_Dia(const QDate& dtData, const SqlFragment& sWhere = SqlFragment(),
                                        const QString& sOrdem = QString(), bool atravessaMeiaNoite = false);
    // Whether a party from `inicio` to `fim` ends on the next day (an end at midnight does not).
    static bool AtravessaMeiaNoite(const QTime& inicio, const QTime& fim);
    // The name of the municipality of company iID_Empresa (accented when the table has it;
    // empty when unknown).
    QString CidadeEmpresa(int iID_Empresa);
    // Opens what the package form, the booking calendar and the order form look names up in:
    // general settings, payment and document types, halls, and the current company's packages,
    // prices, package items, event types, themes, clients and salespeople.
    void Prepara_SQL_Abertura_Buffet_Inf_Pedido();

    // ---- views
    // The company's reservations of the period whose confirmation deadline has passed become
    // "X" (expired), before any list, calendar or chart shows them.
    bool MarcarReservasVencidas(int idEmpresa, const QDate& dtInicio, const QDate& dtFim);
    bool Selecionar_Consulta_Agendamento_Eventos(const QDate& dtInicio, const QDate& dtFim,
                                                 const SqlFragment& sWhere = SqlFragment(), const QString& sOrdem = QString());
    bool Selecionar_Consulta_Agendamento_Resumo(const QDate& dtInicio, const QDate& dtFim,
                                                const SqlFragment& sWhere = SqlFragment(), const QString& sOrdem = QString());
    // The salesperson form's call (condition, order, end, start).
    bool Selecionar_Consulta_Agendamento_Resumo(const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem, const QDate& dFim,
                                                const QDate& dInicio)
    { return Selecionar_Consulta_Agendamento_Resumo(dInicio, dFim, sSqlCompl, sSqlOrdem.sql); }
    bool Selecionar_Consulta_Agendamento_ResumoMesAno(int dtMes, int dtAno, const SqlFragment& sWhere = SqlFragment(),
                                                      const QString& sOrdem = QString());
    // Orders with booking, package, price row, theme, client, hall, event type, operator and
    // seller; sCampoData ("BIP.DATA_EVENTO" or "BIP.DATA") between the dates when bUsarData
    // (ignored otherwise), then pSqlCompl; by event date and number.
    bool Consulta_Buffet_Inf_Periodo(const QString& sCampoData, const QDate& pDtInicio, const QDate& pDtFim,
                                     const SqlFragment& pSqlCompl, bool bUsarData);
    bool SelecionaHomenageadosBuffet_Inf(const SqlFragment& sWhere = SqlFragment(), const QString& sOrdem = QString());
    // The registered children of a client of the company (ID, NOME, DTNASCFILHOS, SEXO), by name.
    bool SelecionaFilhosCliente(int idCliente, int idEmpresa);
    bool Consulta_Buffet_Inf_Pedido_Card_Adicional(const SqlFragment& sWhere = SqlFragment(), const QString& sOrdem = QString());
    bool Selecionar_Buffet_Inf_Pacotes_Precos(const SqlFragment& sWhere = SqlFragment(), const QString& sOrdem = QString());
    bool Selecionar_Buffet_Inf_Pacotes_Rel(const SqlFragment& sWhere = SqlFragment(), const QString& sOrdem = QString());

    // ---- order period reports: sCampoData between the dates (always), then pSqlCompl
    bool Relatorio_Buffet_Inf_Periodo_Resumo(const QString& sCampoData, const QDate& pDtInicio, const QDate& pDtFim,
                                             const SqlFragment& pSqlCompl = SqlFragment(), bool bUsarData = true);
    bool Relatorio_Buffet_Inf_Periodo_Diario(const QString& sCampoData, const QDate& pDtInicio, const QDate& pDtFim,
                                             const SqlFragment& pSqlCompl = SqlFragment(), bool bUsarData = true);
    // Grouped by year and month of the event date, ordered by year, then month.
    bool Relatorio_Buffet_Inf_Periodo_Mensal(const QString& sCampoData, const QDate& pDtInicio, const QDate& pDtFim,
                                             const SqlFragment& pSqlCompl = SqlFragment(), bool bUsarData = true);
    // Grouped and ordered by sCampoNome: "C.NOME" (client) or "V.NOME" (the order's seller).
    bool Relatorio_Buffet_Inf_Periodo_Cliente(const QString& sCampoNome, const QString& sCampoData, const QDate& pDtInicio,
                                              const QDate& pDtFim, const SqlFragment& pSqlCompl = SqlFragment(),
                                              bool bUsarData = true);
    // The order's own receivables (type "C", its number, client and company), by document
    // type, by seller and document type, by payment type (rows left in sds_Con_2Camadas), by
    // seller and payment type.
    bool Relatorio_Buffet_Inf_Periodo_CR_Resumo(const QString& sCampoData, const QDate& pDtInicio, const QDate& pDtFim,
                                                const SqlFragment& pSqlCompl = SqlFragment(), bool bUsarData = true);
    bool Relatorio_Buffet_Inf_Periodo_CR_Vendedor_Resumo(const QString& sCampoData, const QDate& pDtInicio, const QDate& pDtFim,
                                                         const SqlFragment& pSqlCompl = SqlFragment(), bool bUsarData = true);
    bool Relatorio_Buffet_Inf_Periodo_CRP_Resumo(const QString& sCampoData, const QDate& pDtInicio, const QDate& pDtFim,
                                                 const SqlFragment& pSqlCompl = SqlFragment(), bool bUsarData = true);
    bool Relatorio_Buffet_Inf_Periodo_CRP_Vendedor_Resumo(const QString& sCampoData, const QDate& pDtInicio, const QDate& pDtFim,
                                                          const SqlFragment& pSqlCompl = SqlFragment(), bool bUsarData = true);
    // Every receivable of the company's clients with its payments, without any order.
    bool Relatorio_Buffet_Inf_Periodo_CR_Resumo_SemVinculoPedido(const QString& sCampoData, const QDate& pDtInicio,
                                                                 const QDate& pDtFim, const SqlFragment& pSqlCompl = SqlFragment(),
                                                                 bool bUsarData = true);
    bool Relatorio_Buffet_Inf_Periodo_CRP_Resumo_SemVinculoPedido(const QString& sCampoData, const QDate& pDtInicio,
                                                                  const QDate& pDtFim, const SqlFragment& pSqlCompl = SqlFragment(),
                                                                  bool bUsarData = true);

    // ---- older event sales
    // The sales (every column) with NOMEDIZIMISTA (the client), NOMEUSUARIO, NOMEVENDEDOR (the
    // sale's salesperson; the booking's for a sale that has none), FORMAPAGAMENTO (the sale's
    // payment form; its first payment's type for a sale that has none), TOTALCUSTO and
    // QUANTIDADEPECAS (sums of its items, empty without items); sCampoData ("EV.DATA_EVENTO" or
    // "EV.DATA") between the dates only when bUsarData (nothing bound otherwise); then
    // pSqlCompl; by date, time descending and number, into cdsEVENTOS_VENDAS_Rel.
    bool RelEventos_Vendas(const QString& sCampoData, const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl,
                           bool bUsarData);
    // Sale and item lines with product, client and municipality, payment form, salesperson,
    // operator, event type, older package, hall and theme; by event date, sale and product,
    // into cdsRelEventos_Venda_Item.
    bool RelEventos_Vendas_Itens(const QString& sCampoData, const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl,
                                 bool bUsarData);
    // The listing with the salesperson's region, the period always applied, ordered by
    // pSqlOrdem (a fixed list of columns), into cdsEVENTOS_VENDAS_Rel.
    bool RelEventos_VendasRelatorio(const QString& sCampoData, const QDate& pDtInicio, const QDate& pDtFim,
                                    const SqlFragment& pSqlCompl, const QString& pSqlOrdem);
    bool SelecionaEventos_VendasDia(const QString& sCampoData, const QDate& pDtInicio, const QDate& pDtFim,
                                    const SqlFragment& pSqlComp = SqlFragment());
    bool SelecionaEventos_VendasID(int pID);
    bool SelecionaEventos_VendasItem(int pNumero);
    bool SelecionaEventos_VendasItemID(int iID, int iID_Eventos_Vendas);
    bool SelecionaEventos_VendasItemID_Vendas(int iID_Eventos_Vendas);
    // The sale's highest item ID (0 without items and after an error).
    int SelecionaEventos_VendasItemMax(int pNumero);
    bool SelecionaEventos_VendasPagamentos(int pNumero);
    // Per payment type: DESCRICAO, VALORPAGTO and SOMAR_CAIXA, in sds_Con_2Camadas.
    bool SelecionaEventos_VendasPagamentosPeriodo(const QDate& dInicio, const QDate& dFim, const SqlFragment& pSqlCompl, bool bUsarData);
    // The period's sums of the sales' totals, in sds_Con_2Camadas.
    bool SomatorioPeriodoEventos_Vendas(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl = SqlFragment());
    bool Selecionar_Eventos_Pacotes_CRUD(const SqlFragment& sWhere = SqlFragment(), const QString& sOrdem = QString());
    // The clean-up of a sale: its receivables (type "C"), its cheques, one item, its payments,
    // only those of the sale's own company and client. The rows go in one transaction with
    // their audit rows, which are written only after the deletion was applied. False when
    // nothing matched or after the error message (nothing deleted, no audit row).
    bool ExcluirRegEventos_VendasAReceber(int iID_Eventos_Vendas, int iIDUsuario);
    bool ExcluirRegEventos_VendasCheques(int iID_Eventos_Vendas, int iIDUsuario);
    bool ExcluirRegEventos_VendasItem(int iCodigo, int iID_Eventos_Vendas, int iIDUsuario);
    bool ExcluirRegEventos_VendasPagamentos(int iID_Eventos_Vendas, int iIDUsuario);

    // The columns an order fragment of this module may name.
    static const QStringList& ColunasOrdem();

private:
    void criaDataSets();
    void criaVisoes();
    void criaRelatorios();
    void criaVendas();
    // Runs the pattern: refuses an order outside the list, composes base + sWhere + sOrdem,
    // opens `ds` (its controls disabled when `quieto`); `mostraSQL` adds the statement message
    // after a database error.
    bool seleciona(TClientDataSet& ds, const SqlFragment& base, const SqlFragment& sWhere, const QString& sOrdem,
                   const QString& titulo, bool quieto = false, bool mostraSQL = false);
    // The report pattern: sCampoData checked against the list, the period, pSqlCompl, `cauda`
    // (grouping and order); the order and receivable reports disable the dataset's controls.
    bool relatorio(TClientDataSet& ds, const QString& selecao, const QString& juncoes, const QString& sCampoData,
                   const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl, const QString& cauda,
                   const QString& titulo);
    // The same with a column of the routine's own.
    bool abreRelatorio(TClientDataSet& ds, const QString& selecao, const QString& juncoes, const QString& coluna, const QDate& pDtInicio,
                       const QDate& pDtFim, const SqlFragment& pSqlCompl, const QString& cauda, const QString& titulo);
    QVariant procura(const QString& lista, const QString& chave, const QVariant& valor, const QString& resultado);

    TDM_Eventos_Server* eventosServer_;
    TClientDataSet* lookupUsuario_ = nullptr;
    TClientDataSet* lookupMunicipio_ = nullptr;
};

// The modules of the running program (null until created).
extern TDM_Eventos_Server* DM_Eventos_Server;
extern TDM_Eventos_Client* DM_Eventos_Client;
// Creates both modules over the main server module (start-up, after the server modules);
// frees them again.
void CreateEventosServerModule(TDMServer* server);
void CreateEventosClientModule();
void FreeEventosDataModules();
// The client module over the current server data module, made when missing.
TDM_Eventos_Client& EventosClient();
