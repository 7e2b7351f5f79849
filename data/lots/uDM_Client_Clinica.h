// The clinic data module: procedures and their groups, specialties, professionals with the
// procedures they perform and their commissions, insurers with their prices, treatments with
// items per tooth and face, payments, links to receivables and to the cash book, anamneses,
// prescriptions and their models, medicines, certificates, consent terms, requests, attached
// files, patient record numbers and the CID table.
//
// A treatment's receivables are LANCAMENTO_A_RECEBER rows whose NUM_NOTA is the treatment,
// linked item by item through CL_TRATAM_LANCTO_A_REC; its cash-book entry a CAIXA_MOVIMENTO
// row linked through CL_TRATAMENTO_CAIXA_MOVIMENTO.
//
// Query routines end their fixed statement with the company (bound), then the caller's where
// fragment (" and ..." with its values) and order ("order by" and column names only); they
// return whether rows came back, and a database error shows "Erro SQL "<title>":" and the error
// and gives false or 0.
#pragma once

#include <QDate>
#include <QPointer>
#include <QString>
#include <QTime>

#include "data/SqlFragment.h"
#include "data/uDMClient.h"
#include "platform/Money.h"

// The server side: SQL datasets of the clinic tables on the main connection, no code of its own.
class TDM_CLINICA_SERVER : public QObject {
    Q_OBJECT
public:
    explicit TDM_CLINICA_SERVER(TDMServer* server, QObject* parent = nullptr);
    TDMServer* Server() const { return server_; }

private:
    TDMServer* server_;
};

class TDM_Client_Clinica : public TDMClientBase {
    Q_OBJECT
public:
    explicit TDM_Client_Clinica(TDMServer* server, QObject* parent = nullptr);

    // GetID and GetError for every dataset; the link and item datasets only GetError.
    void DataModuleCreate();

    // ---- the tables
    TClientDataSet* cdsCL_Procedimento = nullptr;   // xAtivo
    TClientDataSet* cdsCL_Grupo_Procedimento = nullptr;
    TClientDataSet* cdsCL_Especialidades = nullptr;
    TClientDataSet* cdsCL_Profissionais = nullptr;
    TClientDataSet* cdsCL_Profissionais_Procedimentos = nullptr;
    TClientDataSet* cdsCL_Convenio = nullptr;
    TClientDataSet* cdsCL_Procedimentos_Convenio = nullptr;
    TClientDataSet* cdsCL_Tratamentos = nullptr;
    TClientDataSet* cdsCL_TratamentoItem = nullptr;
    TClientDataSet* cdsCL_Trat_Item_Prof_Adic = nullptr;
    TClientDataSet* cdsCL_TratamentoPagto = nullptr;
    TClientDataSet* cdsCL_Tratam_Lancto_A_Rec = nullptr;
    TClientDataSet* cdsCL_Tratamentos_Caixa_Mov = nullptr;
    TClientDataSet* cdsCL_PerguntasAnamnese = nullptr;
    TClientDataSet* cdsCL_Anamnese_Cliente = nullptr;
    TClientDataSet* cdsCL_Anamnese_Cli_Perg = nullptr;
    TClientDataSet* cdsCL_Config = nullptr;
    TClientDataSet* cdsCL_Trat_Arquivos = nullptr;
    TClientDataSet* cdsCL_ClasseMedicamentos = nullptr;
    TClientDataSet* cdsCL_MEdicamentos = nullptr;
    TClientDataSet* cdsCL_Trat_Prescricoes = nullptr;
    TClientDataSet* cdsCL_Mod_Prescricoes = nullptr;
    TClientDataSet* cdsCL_Finalidade = nullptr;
    TClientDataSet* cdsCL_Consentimento = nullptr;
    TClientDataSet* cdsCL_Trat_Consentimento = nullptr;
    TClientDataSet* cdsCL_Solicitacoes = nullptr;
    TClientDataSet* cdsCL_Trat_Solicitacoes = nullptr;
    TClientDataSet* cdsCL_CLiente_NUm_Prontuario = nullptr;  // xNumero
    TClientDataSet* cdsCL_CID = nullptr;
    // ---- queries
    TClientDataSet* cdsConsProfissionais = nullptr;
    TClientDataSet* cdsConsProcedimentos = nullptr;
    TClientDataSet* cdsConsTratamentos = nullptr;
    TClientDataSet* cdsConsTratamentosItens = nullptr;  // xStatusProc
    TClientDataSet* cdsConsPagtosTratamento = nullptr;
    TClientDataSet* cdsConsAnamnese_Cliente = nullptr;
    TClientDataSet* cdsConsMod_Prescricoes = nullptr;
    TClientDataSet* cdsRelTratamentos = nullptr;        // xVl_Desconto, xValor, xValorTotal
    TClientDataSet* cdsRelTratamentoSimples = nullptr;  // xValor_Total
    TClientDataSet* cdsRelAnamneseCLiente = nullptr;
    TClientDataSet* cdsRelAtestados = nullptr;
    TClientDataSet* cdsRelConsentimentos = nullptr;
    TClientDataSet* cdsRelSolicitacoes = nullptr;
    TClientDataSet* cdsRelReceituario = nullptr;
    TClientDataSet* cdsRelComissaoPagto = nullptr;      // the commission fields
    TClientDataSet* cdsRelTipoPagtos = nullptr;         // xValorLiquido
    TClientDataSet* cdsDadosRelComissao = nullptr;      // in memory, the commission fields
    TClientDataSet* cdsAuxiliar = nullptr;

    // The item status text ("P" "Pendente", "I" "Iniciado", "E" "Executado"; else empty), the
    // record number shown with four digits at least, and the treatment status spelled out.
    static QString TextoStatusProc(const QString& status);
    static QString TextoNumero(int numero);
    static QString TextoStatusTratamento(const QString& status);
    // The commission of a paid item: the insurer's and the card's parts come off the payment
    // and the professional's rate applies to what is left.
    struct Comissao {
        Money valor, parteConvenio, parteCartao, liquido, aPagar, somaComTar;
    };
    static Comissao CalculaComissao(const Money& valor, double comissaoConvenio, double tarifaCartao, double comissao);

    // ---- registrations
    bool LocalicarProcedimentos(int iID_Empresa, const SqlFragment& sWhere, const QString& sOrdem);
    bool LocalizarConvenios(int iID_Empresa, const SqlFragment& sWhere, const QString& sOrdem);
    bool LocalicarProfissionais(int iID_Empresa, const SqlFragment& sWhere, const QString& sOrdem);
    bool ConsultarProfissionais(int iID_Empresa, const SqlFragment& sWhere, const QString& sOrdem);
    bool LocalizarEspecialidades(const SqlFragment& sWhere, const QString& sOrdem);
    bool LocalizarGrupoProcedimentos(const SqlFragment& sWhere, const QString& sOrdem);
    bool LocalizarPerguntasAnamnese(const SqlFragment& sWhere, const QString& sOrdem);
    bool LocalizarCID(const SqlFragment& sWhere, const QString& sOrdem);
    bool SelecionaFinalidade(const SqlFragment& sWhere);
    bool SelecionaConsentimentos(const SqlFragment& sWhere);
    bool SelecionaSolicitacoes(const SqlFragment& sWhere);
    bool SelecionaClasseMedicamentos(const SqlFragment& sWhere);
    bool SelecionaModeloPrescricoes(const SqlFragment& sWhere);
    bool SelecionaMedicamentos(const SqlFragment& sWhere, const QString& sOrdem);
    bool SelecionaAnamneseCliente(const SqlFragment& sWhere, const QString& sOrdem);
    bool ConsultaProcedimentos(int iID_Profissional, int iID_Convenio, const QString& sOrdem, const SqlFragment& sWhere,
                               int iID_Empresa);
    bool LocalizarProcedimentos_Convenio(int iID_Procedimento, int iID_Empresa);
    bool LocalizarProfissionais_Procedimentos(int iID_Profissional, int iID_Empresa);
    bool ClonarProcedimentos(int iID_Profissional, int iID_Empresa);

    // ---- treatments
    bool LocalizarTratamentos(int iID_Empresa, const SqlFragment& sWhere, const QString& sOrdem);
    bool LocalizarTratamentosData(int iID_Empresa, const QDate& dtInicio, const QDate& dtFim);
    bool LocalizarTratamentosClienteData(int iID_Cliente, int iID_Empresa, const QDate& dtFim, const QDate& dtInicio);
    // Gross (Σ VALOR) and net (Σ VALOR − VALOR_DESCONTO) of every item of the treatments that
    // LocalizarTratamentosClienteData lists for the same arguments.
    struct Totais {
        Money bruto;
        Money liquido;
    };
    Totais TotaisTratamentosClienteData(int iID_Cliente, int iID_Empresa, const QDate& dtFim, const QDate& dtInicio);
    bool SelecionaTratamento(int iID_Tratamento, int iID_Empresa);
    bool LocalizarTratamentosItens(int iID_Tratamento, int iID_Empresa);
    bool LucalizarTratamentoItemPorItem(int iID_Item, int iID_Tratamento, int iID_Empresa);
    bool ConsultaTramentosItens(int iID_Tratamento, int iID_Empresa);
    bool ConsultaTramentosItensPorDente(int iID_Tratamento, int iID_Empresa, int iDente);
    int MaximoTratamentoItem(int iID_Tratamento, int iID_Empresa);
    bool LocalizaTratamentoLanctoRec(int iID_Tratamento, int iID_Empresa);
    bool LocalizaTratamentoPagto(int iID_Tratamento, int iID_Empresa);
    bool ConstulataPagtoTratamentos(int iID_Empresa, int iID_Tratamento);
    bool SelecionaTratamCaixaMovimento(const SqlFragment& sWhere);
    bool SelecionaTratamentosArquivos(int iID_Tratamento, int iID_Empresa);
    bool SelecionaTratamentosPrescricoes(int iID_Tratamento, int iID_Empresa);
    bool SelecionaTratamentosSolicitacoes(int iID_Tratamento, int iID_Empresa);
    bool SelecionaTratamentosConsentimento(int iID_Tratamento, int iID_Empresa);
    bool SelecionaTratamentosItemProfAdic(int iID_Item, int iID_Tratamento, int iID_Empresa);

    // ---- anamneses, settings, prescriptions, record numbers
    bool ConsultaAnamneseCliente(const SqlFragment& sWhere, const QString& sOrdem);
    bool ConsultaAnamneseClientePorData(const QDate& dtInicio, const QDate& dtFim);
    bool SelecionaAnamneseCLienteID(int iID_Anamnese, int iID_Empresa);
    bool SelecionaAnamneseClientePerguntas(int iID_Anamnese, int iID_Empresa);
    bool SelecionaClinicaConfig(int iID_Empresa);
    bool ConsultaModelosPrescricoes(const SqlFragment& sWhere, const QString& sOrdem);
    bool SelecionaNumeroProntuarioCLiente(int iID_Cliente, int iID_Empresa);
    // The highest record NUMERO of the company; 0 when none.
    int MaxPronturarioClienteEmpresa(int iID_Empresa);
    // Whether record NUMERO `iNumero` of the company belongs to a row other than the client's
    // row of specialty `iID_Especialidade` (0: any row of the company).
    bool NumeroProntuarioEmUso(int iID_Empresa, int iNumero, int iID_Cliente, int iID_Especialidade);
    // Writes one record number (insert, or change of the row of the client, company and former
    // specialty); false after the message.
    bool GravaNumeroProntuario(bool inserir, int iID_Cliente, int iID_Empresa, int iID_Especialidade, int iID_EspecialidadeAnterior,
                               int iNumero);
    bool ExcluiNumeroProntuario(int iID_Cliente, int iID_Empresa, int iID_Especialidade);

    // ---- report data
    bool RelTratamento(int iID_Tratamento, int iID_Empresa);
    bool RelTratamentosDetalhado(const SqlFragment& sWhere, const QString& sOrdem, const QDate& dtInicio, const QDate& dtFim);
    bool RelTratamentosSimples(const SqlFragment& sWhere, const QString& sOrdem, const QDate& dtInicio, const QDate& dtFim);
    bool RelAnamneseCliente(int iID_Anamnese, int iID_Empresa);
    bool RelAtestado(int iID_Tratamento, int iID_Empresa);
    bool RelConsentimentos(int iID_Tratamento, int iID_Empresa, int iID_Consentimento);
    bool RelSolicitacoes(int iID_Tratamento, int iID_Empresa, int iID_Solicitacao);
    bool RelReceituario(int iID_Tratamento, int iID_Empresa);
    bool RelComissaoPagot(int iID_Empresa, const SqlFragment& sWhere, const QDate& dtInicio, const QDate& dtFim);
    bool RelTratamentosPagtos(int iID_Empresa, const SqlFragment& sWhere, const QDate& dtInicio, const QDate& dtFim);

    // ---- deletions of a treatment's money (each one transaction with its audit rows)
    // The cash-book entry: refused when the operator has no cash row for that day, and by the
    // cash rule when the movement's day is closed.
    bool ExcluirTratam_Caixa_Movimento(int iID_Usuario, int iID_Empresa, const QDateTime& dtDataHora, int iID_Tratamento);
    bool ExcluirRegTratamPagamentos(int iID_Tratamento, int iID_Usuario);
    bool ExcluirRegTratamAReceber(int iID_Tratamento, int iID_Usuario);
    bool ExcluirVinculoTratamAReceber(int iID_Tratamento);

private:
    void criaDataSets();
    bool abre(TClientDataSet& ds, const SqlFragment& sql, const QString& titulo);
    bool comOrdem(TClientDataSet& ds, SqlFragment sql, const SqlFragment& sWhere, const QString& sOrdem, const QString& titulo);
    QVariant valor(const SqlFragment& sql, const QString& titulo);
};

// The program's clinic module (made with the main client module, and freed with it).
TDM_Client_Clinica* DM_Client_Clinica();
void CreateClinicaDataModules();
void FreeClinicaDataModules();
