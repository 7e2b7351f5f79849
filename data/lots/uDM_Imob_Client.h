// The rentals data module: properties and their owners, rent contracts with tenants,
// guarantors and additional charges, inspections with rooms, items and photos,
// notifications, and the datasets behind the rental reports.
//
// Rents keep their money in the system's tables: the rent instalments and their charges are
// receivables whose NUM_NOTA is the rent id and whose TIPO_LANCAMENTO is the charge letter
// (IM_ADICIONAIS.IDENTIDICADOR, "A" the rent itself); when one is paid, every owner of the
// property gets a payable (NUM_NOTA the rent, NUM_DOCUMENTO the receivable) for their share,
// written in the payment's own transaction; reversing the payment removes them again unless an
// owner has been paid already.
//
// Query routines build a fixed statement, add the caller's fragment (conditions beginning with
// " and ", values bound) and return whether rows came back; a database error brings the program
// to the front, shows "Erro SQL "<title>":" and the error, and gives false or 0.
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include "data/SqlFragment.h"
#include "data/uDMClient.h"
#include "platform/Money.h"

// The server side: SQL datasets of the rental tables on the main connection, no code of its own.
class TDM_IMOB_SERVER : public QObject {
    Q_OBJECT
public:
    explicit TDM_IMOB_SERVER(TDMServer* server, QObject* parent = nullptr);
    TDMServer* Server() const { return server_; }
    // The design statement of an SQL dataset of the module ("sdsIM_Imovel" ...); empty when none.
    static QString ComandoProjeto(const QString& sdsName);

private:
    TDMServer* server_;
};

class TDM_Imob_Client : public TDMClientBase {
    Q_OBJECT
public:
    explicit TDM_Imob_Client(TDM_IMOB_SERVER* server, QObject* parent = nullptr);
    ~TDM_Imob_Client() override;

    // Every client dataset gets GetID and GetError; the link datasets only GetError.
    void DataModuleCreate();
    void GetID(TClientDataSet& DataSet) { TDMClientBase::GetID(DataSet); }
    void GetError(TClientDataSet& DataSet, const QString& error, TUpdateKind kind, TReconcileAction& action)
    { TDMClientBase::GetError(DataSet, error, kind, action); }

    // ---- the tables
    TClientDataSet* cdsIM_TipoTransacao = nullptr;
    TClientDataSet* csdIM_TipoImovel = nullptr;
    TClientDataSet* cdsIM_Imovel = nullptr;            // lookups, xSituacao
    TClientDataSet* cdsIM_Caracteristicas = nullptr;   // lookupTipoImovel
    TClientDataSet* cdsIM_Imovel_Caract = nullptr;     // lookupCaracteristica
    TClientDataSet* cdsIM_Imovel_Prop = nullptr;       // lookupFornecedor
    TClientDataSet* cdsIM_Aluguel = nullptr;
    TClientDataSet* cdsIm_Aluguel_Cliente = nullptr;
    TClientDataSet* cdsIM_Aluguel_Fiadores = nullptr;
    TClientDataSet* cdsIM_Comodos = nullptr;
    TClientDataSet* cdsIM_Comodos_Itens = nullptr;
    TClientDataSet* cdsIM_Vistoriador = nullptr;
    TClientDataSet* cdsIM_Vistoria = nullptr;          // lookupVistoriador
    TClientDataSet* cdsIM_Vistoria_Comodos = nullptr;  // lookupComodo
    TClientDataSet* cdsIM_Vistoria_Itens = nullptr;    // lookupItem
    TClientDataSet* cdsIM_Imovel_Fotos = nullptr;
    TClientDataSet* cdsIM_Vistoria_Fotos = nullptr;
    TClientDataSet* cdsIM_Imovel_Notificacao = nullptr;  // xStatus
    TClientDataSet* cdsIM_Cobranca = nullptr;
    TClientDataSet* cdsIM_adicionais = nullptr;
    TClientDataSet* cdsIM_ALUGUEL_ADICIONAIS = nullptr;  // lookupAdicional

    // ---- queries
    TClientDataSet* cdsImovel_Prop = nullptr;
    TClientDataSet* cdsConsImovies = nullptr;
    TClientDataSet* cdsAluguel_Cliente = nullptr;
    TClientDataSet* cdsRelAluguel = nullptr;
    TClientDataSet* cdsAlguel_Fiadores = nullptr;
    TClientDataSet* cdsVistorias = nullptr;
    TClientDataSet* cdsImovel = nullptr;
    TClientDataSet* cdsAluguelRel = nullptr;
    TClientDataSet* cdsComprovanteAnual = nullptr;  // xValor, xHonorarios
    TClientDataSet* cdsRelImovel = nullptr;
    TClientDataSet* cdsRelVistoria = nullptr;
    TClientDataSet* cdsRelRecibo = nullptr;          // xValor, xDesconto, sJuros, xMulta, xOutros, xValor_Original, xTotaLiquido
    TClientDataSet* cdsRelReciboChaves = nullptr;
    TClientDataSet* cdsRelFichaAluguel = nullptr;    // xValor ... xValorLiquido
    TClientDataSet* cdsConsVistorias = nullptr;
    TClientDataSet* cdsAuxiliar = nullptr;
    TClientDataSet* cdsAuxiliar2 = nullptr;

    // The texts of the codes ("D" "Disponível" ...; anything else empty) and of a notification.
    static QString TextoSituacao(const QString& situacao);
    static QString TextoStatusNotificacao(const QString& status);

    // ---- selections of the tables
    bool Selecionar_Tipo_Transacao(const SqlFragment& sWhere);
    bool Selecionar_Tipo_Imovel(const SqlFragment& sWhere);
    bool Selecionar_Imovel(int nIDImovel);
    bool Selecionar_CaracteristicaTipoImovel(int nIDTipoImovel);
    bool Selecionar_ImovelCaracteristicas(int nIDImovel);
    bool Selecionar_ImovelProprietarios(int nIDImovel);
    bool Selecionar_AluguelCliente(int nIDAluguel);
    bool Consulta_AluguelCliente(const SqlFragment& sWhere, const QString& sOrdem);
    bool Selecionar_AluguelFiadores(int nIDAluguel);
    bool Seleciona_DadosImovel(int nIDImovel);
    bool Consultar_ImoveisDisponiveis(const SqlFragment& sWhere, const QString& sOrdem);
    bool Consultar_ImoveisID(int nIDImovel);
    bool SelecionaIM_Adicionais(const SqlFragment& sWhere);
    bool SelecionaAdicionaisDoAluguel(int nIDAluguel);
    int SelecionaMaximoImoviesAdicionas(int nIDAluguel);
    bool Consultar_Vistorias(int nIDAluguel, int nIDImovel);
    bool Consultar_Todas_Vistorias();
    bool Consultar_VistoriasFiltro(const SqlFragment& sWhere);
    bool Seleciona_Vistorias(int nIDVistoria);
    bool Seleciona_VistoriasComodos(int nIDVistoria);
    bool Seleciona_VistoriasComodosClonar(int nIDVistoria);
    bool Seleciona_VistoriasComodosItens(int nIDVistoriaComodo, int nIDVistoria);
    bool Seleciona_VistoriasComodosItensClonar(int nIDVistoriaComodo, int nIDVistoria);
    bool Seleciona_VistoriaFotosIDVistoria(int nIDVistoria);
    bool Seleciona_VistoriaFotosIDVistoriaClonar(int nIDVistoria);
    bool Seleciona_ImovelFotosIDImovel(int nIDImovel);
    bool Seleciona_ImovelNotificacoesIDImovel(int nIDImovel);

    // ---- report data
    bool Seleciona_RelCadImovel(int nIDImovel);
    bool Seleciona_RelVistoria(int nIDVistoria);
    bool Seleciona_RelVistoriaFiltro(const SqlFragment& sWhere);
    bool Seleciona_RelAssinaturaVistoria(int nIDAluguel);
    bool Seleciona_RelReciboChavesEntrega(int nIDAluguel);
    bool Seleciona_RelReciboChavesDevolucao(int nIDAluguel);
    bool Selecionar_RelAluguel(const SqlFragment& sWhere, bool bUsarData, const QDate& dInicio, const QDate& dFim);
    bool Selecionar_AluguelRel(const SqlFragment& sWhere, const QDate& dInicio, const QDate& dFim);
    bool Selecionar_RelComprovanteAnual(const SqlFragment& sWhere, const QDate& dInicio, const QDate& dFim);
    bool RelFichaAluguelPeriodo(const SqlFragment& sWhere, const QDate& dInicio, const QDate& dFim);

    // ---- look-ups
    bool Localiza_ImovelPorProp(int nIDImovel, int nIDFornecedor);
    int Localiza_AlguelCliente_Pincipal(int nIDAluguel);
    int Localiza_Fornecedor_Pincipal(int nIDImovel);
    bool Localiza_AluguelCliente(int nIDAluguel, int nIDCliente);
    bool Localiza_AluguelFiador(int nIDAluguel, int nIDCliente);

    // ---- deletions with their audit row (one transaction each)
    bool ExcluirRegImovel_Forn(int nIDImovel, int nIDFornecedor, int nIDUsuario);
    bool ExcluirRegCliente_Alguel(int nIDAluguel, int nIDCliente, int nIDUsuario);
    bool ExcluirRegFiador_Alguel(int nIDAluguel, int nIDCliente, int nIDUsuario);

    // ---- owners' payables
    // One payable per owner of the property for their share of what a payment of the receivable
    // paid, less the rent's fee where the charge kind subtracts it: the fee in proportion to
    // what the payment paid of the receivable's total due, so that partial payments together
    // give the owners the total less the fee once. Here the payment is taken as the receivable's
    // open balance as the receivables list shows it (standing on the receivable, before the
    // payment). The shares are cut to cents and the remainder goes to the first owner; a
    // property without owners gets none. Runs in the caller's transaction (one of its own
    // otherwise) and raises when a payable is not written.
    void InserirContasPagarProprietarionoRec(int nIDAluguel, int nIDImovel, const QString& sTipoVencto, int iIDLancto);
    // The same with what the payment paid and the receivable's total due (its value and charges
    // less its discount) given.
    void InserirContasPagarProprietarionoRec(int nIDAluguel, int nIDImovel, const QString& sTipoVencto, int iIDLancto,
                                             const Money& pago, const Money& devido);
    // nqtdeParc payables of dValor each for the first owner, numbered 1 .. nqtdeParc.
    void InserirContasPagarProprietarionoRecVariasParc(int nIDAluguel, int nIDImovel, const Money& dValor,
                                                       const QString& sTipoVencto, int nqtdeParc, int iIDLancto);
    // Before a payment of receivable iID_Lancto is reversed: false stops the reversal (a charge
    // other than the rent, silently; an owner already paid, with the message); otherwise the
    // owners' payables of it are deleted and true comes back.
    bool ExtornarContasPagarProprietarionoRec(int nIDAluguel, int nIDImovel, int iID_Lancto);

    // What the payment and reversal of receivables call with the rentals switch on: the rent of
    // the receivable (its NUM_NOTA, same company) and then the routines above. A receivable that
    // belongs to no rent is left alone (true).
    // `valorPago`: what the payment just written paid (its VALOR).
    void AposPagamentoLancamento(int idLancamento, const Money& valorPago);
    bool AntesEstornoLancamento(int idLancamento);
    // After the reversed payment is gone (in the same transaction): the payments that remain
    // get their owners' payables back, since the reversal removed every payable of the
    // receivable.
    void AposEstornoLancamento(int idLancamento);

    // ---- the rent receipt
    // The client's rent payments of that day; of one rent (the receivable's NUM_NOTA) when given.
    bool Seleciona_RelReciboAluguel(int nIDEmpresa, int nIDCliente, const QDate& dDataPagto, int nIDAluguel = 0);
    bool Seleciona_RelReciboAluguelNaoPago(int nIDEmpresa, int nIDCliente, const QDate& dDataPagto, int nNumNota);
    bool Seleciona_RelReciboAluguelNaoPagoRel(int nIDEmpresa, const SqlFragment& sCompl, const QDate& dDataVenctoIni,
                                             const QDate& dDataVenctoFim);

    // ---- auxiliary routines on rent receivables
    bool SetarDivisaoDescontoLanctoRec(const QString& sDescricao, int nIDEmpresa, int nParcela, int nIDCliente, const Money& nValor);
    bool ExcluirLacntoRec(int nIDCliente);
    int SelecionaPrimeiroLanctoRecAluguelAberto(int nIDEmpresa, int nIDCliente);

private:
    void criaDataSets();
    bool abre(TClientDataSet& ds, const SqlFragment& sql, const QString& titulo);
    bool ordemValida(const QString& ordem, const QString& titulo);
    QVariant valor(const SqlFragment& sql, const QString& titulo, bool* falhou = nullptr);
    bool excluiLigacao(const QString& tabela, const QString& col1, const QString& col2, int id1, int id2, int usuario,
                       const QString& tabelaLog, const QString& titulo);
    TDM_IMOB_SERVER* imobServer_ = nullptr;
};

extern TDM_IMOB_SERVER* DM_IMOB_SERVER;
extern TDM_Imob_Client* DM_Imob_Client;

// Start-up and shut-down of the rentals modules (the client module wires the main module's
// charge-kind look-up of the receivables list while it lives).
void CreateImobDataModules();
void FreeImobDataModules();
