// The main client data module: the client datasets that forms show and edit,
// the state of the running program (current company, user, edition switches),
// the handlers every dataset shares, and the query routines.
#pragma once

#include <optional>

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <map>
#include <memory>
#include <set>

#include "data/SqlFragment.h"
#include "platform/ClientDataSet.h"
#include "platform/Money.h"

class TDMServer;
class TBC_IGPM;  // the IGP-M index client (data/finance/BC_IGPM.h)

// What the client data modules have in common: their datasets, paired with
// providers of a server module, and the new-record and reconcile handlers.
class TDMClientBase : public QObject {
    Q_OBJECT
public:
    explicit TDMClientBase(TDMServer* server, QObject* parent = nullptr);
    ~TDMClientBase() override;

    TDMServer* Server() const { return server_; }

    // A client dataset `cdsX` paired with the provider `dspX` over `sdsX` of the
    // server module, whose design-time command text is `defaultCommand`.
    TClientDataSet* AddDataSet(const QString& cdsName, const QString& defaultCommand = QString());
    // A local in-memory dataset without provider.
    TClientDataSet* AddLocalDataSet(const QString& cdsName);
    TClientDataSet* DataSet(const QString& cdsName) const;  // nullptr when none
    TClientDataSet& cds(const QString& cdsName) const;      // throws when none
    QStringList DataSetNames() const;

    // Gives every dataset the new-record and reconcile handlers, except the
    // datasets named in `noNewRecordHandler`, which get only the reconcile handler.
    void WireHandlers(const std::set<QString>& noNewRecordHandler);

    // New-record handler: the first field takes the next value of the table's
    // generator, ID_EMPRESA the current company.
    void GetID(TClientDataSet& DataSet);
    // Reconcile handler: tells the user that the row could not be written.
    void GetError(TClientDataSet& DataSet, const QString& error, TUpdateKind UpdateKind, TReconcileAction& Action);

    // ---- the query-routine convention
    // Closes `ds`, sets the statement, binds the values, opens. True when rows came.
    // On a database error: brings the program to the front and shows
    // "Erro SQL "<label>":" + the error; returns false.
    bool Seleciona(TClientDataSet& ds, const QString& sql, const QVariantList& values, const QString& label);
    bool Seleciona(TClientDataSet& ds, const SqlFragment& statement, const QString& label)
    { return Seleciona(ds, statement.sql, statement.values, label); }
    // The first column of the first row of a query (null when no row or on error, with the message).
    QVariant ConsultaValor(const QString& sql, const QVariantList& values, const QString& label);
    // Executes a statement with bound values; true when it ran (message on error).
    bool Executa(const QString& sql, const QVariantList& values, const QString& label);
    // Executes a statement with bound values (the one prepared for the running transaction when
    // there is one) and returns the number of rows it changed; throws EDatabaseError, nothing shown.
    int ExecutaContando(const QString& sql, const QVariantList& values);
    // Executes a statement that must change rows: true only when it ran and changed at least one
    // (on a database error the message, as Executa; when no row matched nothing is shown, the
    // caller says what that means).
    bool ExecutaAlterando(const QString& sql, const QVariantList& values, const QString& label);

    // "Erro SQL "<label>":" + line break + the error text, a refusal of the database engine
    // told in Portuguese (ErroBanco). Nothing for the silent abort: whoever raised it told why.
    // An error of an attachment that is gone says so in Portuguese instead, once for each loss
    // (see AvisaSeConexaoPerdida).
    static void MostraErroSQL(const QString& label, const QString& error);
    // The same for an exception, a database error classified by its native code too.
    static void MostraErroSQL(const QString& label, const std::exception& e);
    // True when `error` comes from an attachment that is gone (the server stopped, the network
    // went down) or from the transaction that went with it; the user is then told so once
    // for that loss (a later error of the same loss is not shown again). Also true when the
    // server does not answer at all (stopped, unreachable): told each time, in the words of the
    // start-up's connection check, with what was typed left on the screen.
    static bool AvisaSeConexaoPerdida(const QString& error);
    // How many errors the query routines have reported (shown or kept for their unit) so
    // far: a caller that compares the count before and after a routine knows that the
    // routine failed, and does not go on to say that nothing was found.
    static quint64 ErrosReportados();

    // Scratch datasets of the module on the main connection, for routines that count,
    // test or read a few values (sds_Con_2Camadas queries, sds_Exec_2Camadas the rows a
    // routine leaves for its caller) and the execution dataset that reads, edits or
    // deletes single rows and applies them (cdsExecSQL__). They get no new-record handler.
    TClientDataSet* sds_Con_2Camadas = nullptr;
    TClientDataSet* sds_Exec_2Camadas = nullptr;
    TClientDataSet* cdsExecSQL__ = nullptr;
    // Opens a scratch dataset on a statement: its fields are those of this statement only
    // (whatever the last one left is dropped). As Seleciona otherwise.
    bool AbreRascunho(TClientDataSet& ds, const SqlFragment& statement, const QString& label);

protected:
    TDMServer* server_;
    std::map<QString, TClientDataSet*> datasets_;
private:
    static void mostraErroSQL(const QString& label, const QString& error, const QString& codigo);
    void wireOne(const QString& name, TClientDataSet* ds);
    bool wired_ = false;
    std::set<QString> noNewRecord_;
};

class TDMClient : public TDMClientBase {
    Q_OBJECT
public:
    explicit TDMClient(TDMServer* server, QObject* parent = nullptr);

    void DataModuleCreate();

    // ---- state of the running program
    int idEmpresa_DM = 0;
    int IDUsuario = 0;
    QString NomeUsuario;
    int iFormaPagtoSelecionada = 0;
    QDate dtDataEvento_Global;
    bool bVisao_Comercial = false;
    bool bModuloEventes_AlterarClientePelaAgenda = false;
    bool bConexaoRemota_Usar = false;
    // Why the last connection check failed: the engine's reason in Portuguese with what to
    // check (empty after a check that succeeded).
    QString sMotivoFalhaConexao;

    // ---- edition switches (the main window sets them at start-up)
    bool bModuloLoteamento = false;
    bool bModuloAutorizacoes = false;
    bool bModuloEventos = false;
    bool bModuloCRM = false;
    bool bModuloVendas_Externas = false;
    bool bModuloFechamento = false;
    bool bModuloImobiliaria = false;
    bool bModuloSingle = false;
    bool bModuloMesas = false;
    bool bModuloClinica = false;

    // ---- the application-wide handler of exceptions no routine handled
    void ManipulaExcecoes(const QString& errorText);

    // ---- free statements
    bool ExecutaSQL(const QString& pTextoSQL);
    bool ExecutaSQL_Exception(const QString& pTextoSQL);
    bool ExecutaSQLMySql(const QString& pTextoSQL);
    // On the reference database, with bound values; "Erro SQL "Script MySql":" on failure.
    bool ExecutaSQLMySql(const QString& pTextoSQL, const QVariantList& values);
    bool Verificar_Registro_Existe(const QString& sTextoSQL);
    // The same with bound values (preferred wherever a value is involved).
    bool ExecutaSQL(const QString& pTextoSQL, const QVariantList& values);
    bool Verificar_Registro_Existe(const QString& sTextoSQL, const QVariantList& values);
    // An instalment's document type typed in a number box: false, with the message naming the
    // instalment, when no TIPODOCUMENTO row has that identifier (the column has no key that would
    // refuse it).
    bool ConfereTipoDocumentoParcela(int idTipoDocumento, int parcela);

    // Current value of the generator (not advanced); 0 when none or on error.
    int Obter_ID_GenId(const QString& sGenerator);

    // ---- the audit log (uLog.cpp)
    // Writes one row of LOG when the company's SALVAR_LOG is "S"; true when written.
    bool ExecutaSQLLog(int pID_Usuario, const QString& pAcao, const QString& pTabela, const QDateTime& pDataHora,
                       const QString& pCamposAlterados);
    // The log rows of the whole days pDtInicio to pDtFim (from the first day's 00:00:00 to
    // the end of the last, SqlParametros::PeriodoDias) with the user's name,
    // narrowed by the caller's condition (" and ..." with its values), newest first,
    // into cdsLog; true when rows came ("Erro SQL "Log":" on a database error).
    bool LogPeriodo(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp);
    // The calculated action text xAcao of cdsLog.
    void cdsLogCalcFields(TClientDataSet& DataSet);
    TClientDataSet* cdsLog = nullptr;

    // ---- routines of the shell and the data frame
    // Loads the company's general-settings row into cdsConfiguracoesGerais; the
    // modules read it through data/ConfiguracoesGerais.h.
    bool SelecionaConfig_Gerais_Empresa(int iID_Empresa);
    // The company cdsConfiguracoesGerais was last selected for (-1: never).
    int idEmpresaConfigGerais = -1;
    int Quantidade_Empresa_Cadastradas_SDS();
    int ID_Empresa_Unica_SDS();

    // ---- connection check and remote database server (uDMClient_Conexao.cpp)
    // True when the main database answers (after the remote-server section is applied);
    // false without a message otherwise: the caller reports it.
    bool VerificarConexao();
    // Applies section SERVIDOR_REMOTO of the connection file; false when the remote server
    // is to be used and cannot be (no internet, or no usable address in the directory).
    bool Tratar_Conexao_Remota();
    // The customer-directory rows meeting the condition (" and COLUMN = ?" ... with its
    // values) into cdsClientes_KORVA; true when rows came.
    bool LocalizaClientes_KORVA(const SqlFragment& sWhere);
    // IP_DNS_SERVER_EXTERNO of the directory row of that CNPJ; empty when none.
    QString LocalizaClientes_KORVA_Get_Host(const QString& sCNPJ);
    // The external address of this computer, "ERRO_IP" when it cannot be told.
    QString Pega_IP_Externo_Obj();
    // Publishes `sEndereco` as the address of the CNPJ's directory row, only when this
    // installation holds that row's publication secret (made at its first publication,
    // kept protected in the remote section; the directory holds its SHA-256 in
    // HASH_SEGREDO_PUBLICACAO and its procedure PUBLICAR_ENDERECO_SERVIDOR, the only way the
    // directory's account writes, compares it). True when published; false after the
    // refusal warning or the "Erro SQL" message.
    bool PublicarEnderecoServidor(const QString& sCNPJ, const QString& sEndereco);
    // The customer's CNPJ taken from the remote section by the last Tratar_Conexao_Remota
    // (the main window shows it as the current company's until one is chosen).
    QString sCNPJ_Cliente_Korva;
    TClientDataSet* cdsClientes_KORVA = nullptr;

    // ---- companies, municipalities, states, carriers and billing places (uDMClient_Empresas.cpp)
    bool SelecionaEmpresa(int pIDEmpresa);
    bool SelecionaEmpresa_SDS(int pIDEmpresa);
    bool SelecionaEmpresa_DadosResumo_SDS(int pIDEmpresa);
    bool SelecionaEmpresaConsulta();
    bool SelecionaEmpresaConsultaPorUsuario(int nIdUsuario);
    // True when a company other than the placeholder "EMPRESA PADRÃO" exists.
    bool VerificaEmpresasExistentes();
    bool LocalizaEmpresas_Usuario(int nIdUsuario);
    bool SelecionarEmpresasDiferentedaCorrente(int nIDEmpresaCorrente);
    // These four raise the database error to the caller.
    void SelecionaMuncipio(int idMunic);
    void SelecionaMuncipioCDS(const SqlFragment& sWhere = SqlFragment());
    void SelecionaMuncipio_SDS(int idMunic);
    // Identifier of the municipality of that name / IBGE code; 1 when none or on error.
    int SelecionaMunicipioLocal(const QString& pNome);
    int SelecionaMunicipioIBGELocal(int pCodigo);
    // On the reference database: the first column of the municipality of that IBGE code; 1 when none.
    int LocalizaMunicipioPorCodIBGE(int sCodigoIBGE);
    // Every municipality of the reference database meeting the condition; false on error, silently.
    bool Pesquisa_WebKorva_Municipios(const SqlFragment& sWhere);
    // The reference database's answer to the last municipality search: empty when it
    // answered, else why it could not be reached or read.
    QString sErroKorvaWeb;
    // Whether the reference database answers; `erro` says why not.
    bool ConectaKorvaWeb(QString& erro);
    int Retorna_Codigo_da_UF(const QString& sUF);
    QString Retorna_Estado_do_Codigo(int iCodigo);
    QString Retorna_UF_do_Codigo(int iCodigo);
    bool LocalizaTransportadora(const SqlFragment& sWhere);
    // The carriers a sale can name: those not marked inactive (the new database's own
    // "TRANSPORTADORA VERIFICAR", identifier 0, has no mark).
    bool LocalizaTransportadorasAtivas();
    void SelecionaTranspID(int pID);
    void SelecionaPracaID(int pID);
    void SelecionaPracaID_Empresa(int pID_Empresa);

    TClientDataSet* cdsEmpresaConsulta = nullptr;   // also the server's company query (sdsEmpresaConsulta)
    TClientDataSet* sdsEmpresaConsulta = nullptr;   // the same dataset
    TClientDataSet* cdsUsuario_Empresas = nullptr;
    TClientDataSet* cdsMunicipio = nullptr;       // made on first use (garanteMunicipioTransportadora)
    TClientDataSet* cdsTransportadora = nullptr;  // made on first use
    TClientDataSet* cdspraca_faturamento = nullptr;
    TClientDataSet* cdsAuxiliar__ = nullptr;
    // Read-only datasets that stand for the server module's SQL datasets.
    TClientDataSet* sdsEmpresaCompleta = nullptr;
    TClientDataSet* sdsMunicipio = nullptr;
    TClientDataSet* sdsUF = nullptr;
    TClientDataSet* sdsMunicipio_KORVA_Web = nullptr;  // reference database
    TClientDataSet* sdsMunicipiosSQL = nullptr;        // reference database

    // The datasets named in the frame.
    TClientDataSet* cdsConfiguracoesGerais = nullptr;
    TClientDataSet* cdsEmpresa = nullptr;
    TClientDataSet* cdsCliente = nullptr;
    TClientDataSet* cdsCupomItem = nullptr;

    // Creates cdsMunicipio and cdsTransportadora when they do not exist yet.
    void garanteMunicipioTransportadora();

    // ==== cash day, cash book, chart of accounts (data/finance/uDMClient_Caixa.cpp)
    // The plan accounts the system's own postings take, from the current company's general
    // settings. A setting of 0 or less stops the caller's operation before anything is
    // written: "Atenção... É necessário fixar um Plano de Contas." naming the setting, then
    // the silent abort (EAbort).
    int RetornaIDFixoPlanoConta_Venda_A_Vista();    // VENDA_A_VISTA_ID_PLANO_CONTA
    int RetornaIDFixoPlanoConta_Venda_A_Prazo();    // VENDA_A_PRAZO_ID_PLANO_CONTA
    int RetornaIDFixoPlanoConta_OS();               // ORDEMSERVICO_ID_PLANO_CONTA
    int RetornaIDFixoPlanoConta_Conta_Receber();    // CONTA_RECEBER_ID_PLANO_CONTA
    int RetornaIDFixoPlanoConta_Conta_Pagar();      // CONTA_PAGAR_ID_PLANO_CONTA
    int RetornaIDFixoPlanoConta_Cheque_Dev_Pagto(); // CHEQUE_DEV_PG_ID_PLANO_CONTA
    // The payment types whose ID is in the comma-separated list ("3,7"), by description,
    // into cdsTipoPagamento; an empty list selects none; a list with anything but whole
    // numbers runs no statement ("Erro SQL "Tipo de Pagamento Filtro (IN)":"). True when rows came.
    bool Fitro_TipoPagamento_IDs(const QString& iIDs_lista);
    // The same for identifiers at hand (an empty list selects none).
    bool Fitro_TipoPagamento_IDs(const QList<qint64>& ids);
    // Every payment type by description into cdsTipoPagamento.
    bool Fitro_TipoPagamento_Todos();
    // (end of caixa routines of TDMClient)

    // ==== receivables and payables (data/finance/uDMClient_Lancamentos.cpp)
    // Deletes the receivables of the current company that a receipt (origin 'C') with number
    // iIDCupom created, of client iIDCliente when it is not 0; one transaction, one "D" audit
    // row per deleted instalment written after the applied deletion. True when any was
    // deleted; false when none was found or the deletion failed (nothing deleted, no audit row).
    bool ExcluirRegCupomAReceber(int iIDCupom, int iIDUsuario, int iIDCliente = 0);
    // The same for the receivables of buffet order iIDPedido (origin 'P') of client iIDCliente.
    bool ExcluirRegPedidoAReceber(int iIDPedido, int iIDUsuario, int iIDCliente);
    // The same for the receivables of service order iIDOS (origin 'O') of the current company.
    bool ExcluirRegOSAReceber(int iIDOS, int iIDUsuario);
    // (end of lancamentos routines of TDMClient)

    // ==== cheques, bank accounts, statements (data/finance/uDMClient_Cheques.cpp)
    // Received cheques (CHEQUE_EXTERNO) of the current company and their passing-on, return
    // and return payments. Caller fragments are conditions (" and COLUMN = ?" with their
    // values) appended after the routine's own, and orders (" order by ...").
    bool SelecionarChequeExterno(const SqlFragment& sSQLTexto, const SqlFragment& sSQLOrdem);
    bool SelecionarChequeExternoDevolvidoID(int iID);
    bool SelecionarChequeExternoDevolvido_PG(int iID);
    bool SelecionarChequeExternoRepassadoID(int iID);
    // Highest PARCELA_PG of the returned cheque's payments; 0 when none or on error.
    int SelecionarCheque_Externo_Dev_PG_MAX(int pID_Receber);
    // Over the cheques of the current company and the condition: sum of VALOR, average of
    // VENCIMENTO - EMISSAO, count; zeros when none. The returned-cheque version joins the
    // return rows (aliases ch for the cheque, chdev for its return row) and also sums them.
    bool PegaSomaChequeExterno(const SqlFragment& sSQLWhere, Money& dSomaValor, double& dMediaPrazo, double& iQuantidade);
    // `dSomaSaldoDev`, when given, receives what the client still owes on those returns:
    // Σ (chdev.VALOR + TOTAL_MULTA + TOTAL_JUROS − TOTAL_DESCONTO − TOTAL_PAGO).
    bool PegaSomaChequeExternoDevolvido(const SqlFragment& sSQLWhere, Money& dSomaValor, double& dMediaPrazo,
                                        Money& dSomaPagoDev, Money& dSomaMultaDev, Money& dSomaJurosDev,
                                        Money& dSomaDescontoDev, double& iQuantidade, Money* dSomaSaldoDev = nullptr);
    // Writes the totals of the return row of cheque pID_Receber (current company); a null
    // date stores a null DT_ULT_PAGTO.
    bool AtualizarMultaJurosDescontoPagamentoCheque_Devolvido(int pID_Receber, int iQtdPagto, Money dMulta, Money dJuros,
                                                              Money dDesconto, Money dPago, const QDate& dtDataPagto);
    // Sums every stored payment of returned cheque pID (loaded again into
    // cdsCheque_Externo_Dev_Pagto, whatever the dataset held) and writes the totals, the
    // count and the latest payment date. False after the message.
    bool RecalcularTotaisCheque_Externo_Devolvido(int pID);
    // True (after the message naming it) when a cheque other than iID has the same bank,
    // branch, account, number and holder's document. sCampo: CPF or CNPJ (anything else is
    // refused with a message and nothing is searched).
    bool VerificaChequeExternoCadastrado(const QString& sCampo, const QString& sCPFouCNPJ, const QString& sNumConta,
                                         const QString& sAgencia, const QString& sNumCheque, int iID_Banco, int iID,
                                         const SqlFragment& sSQLComplemento = SqlFragment());
    // Deletes the cheques of a receipt / a service order of the current company (never the
    // placeholder cheque 0), all in one transaction, with one "D" audit row each written
    // after the applied deletion. True when cheques were found and deleted; false when none
    // was found or the deletion failed (then nothing is deleted and no audit row written).
    // A receipt's cheques are those of its NUM_NOTA that carry no service order (NUM_OS) and
    // no buffet order (NUM_PEDIDO).
    bool ExcluirRegCupomCheques(int iIDCupom, int iIDUsuario);
    bool ExcluirRegOSCheques(int iIDOS, int iIDUsuario);

    // Calculated fields.
    void cdsCheque_ExternoCalcFields(TClientDataSet& DataSet);
    void cdsCheque_Externo_DevolvidoCalcFields(TClientDataSet& DataSet);

    TClientDataSet* cdsCheque_Externo = nullptr;            // by CPF; lookupBanco, lookupCliente, lookupVendedor
    TClientDataSet* cdsCheque_Externo_Devolvido = nullptr;  // xSaldo
    TClientDataSet* cdsCheque_Externo_Dev_Pagto = nullptr;  // lookupTipoPagamento
    TClientDataSet* cdsCheque_Externo_Repassado = nullptr;
    // (end of cheques routines of TDMClient)

    // ==== clients, suppliers, salespeople, payment forms, CFOP, ICMS, units (data/registrations/uDMClient_Cadastros.cpp)
    // -- clients (data/registrations/uDMClient_Clientes.cpp). Caller conditions begin with " and ...".
    bool LocalizaCliente(const SqlFragment& pSqlCompl = SqlFragment(), const SqlFragment& sSqlOrdem = SqlFragment());
    bool LocalizaCliente_Lookup(const SqlFragment& pSqlCompl = SqlFragment(), const SqlFragment& sSqlOrdem = SqlFragment());
    bool LocalizaCliente_Resumo_SDS(const SqlFragment& pSqlCompl = SqlFragment(), const SqlFragment& sSqlOrdem = SqlFragment());
    bool LocalizaCliente_SDS(const SqlFragment& pSqlCompl = SqlFragment());
    bool SelecionaClienteID(int pIDCliente);
    bool SelecionaClienteSingle(const SqlFragment& sWhere = SqlFragment(), const SqlFragment& sOrder = SqlFragment());
    bool SelecionaClienteIDEmpresa(int pIDEmpresa);
    bool SelecionaClienteID_SDS(int pIDCliente);
    // Highest client identifier of the current company; 0 when none.
    int MaxCliente();
    bool SelecionaClienteCPF(const QString& pCPF);
    bool SelecionaClienteCNPJ(const QString& pCnpj);
    // True when another record of `sTabela` holds the document `sValor` in column
    // `sFiltroValor` (and tells who). Table and columns must exist in the database as
    // plain names; anything else is refused with a message before any search runs.
    bool LocalizaDocPessoaDinamico(const QString& sTabela, const QString& sCampos, const QString& sFiltroValor,
                                   const QString& sValor, int iID, const SqlFragment& sSQLComplemento = SqlFragment());
    // The columns `sCampos` of `sTabela` (checked as above) into sds_Con_2Camadas; false only on
    // a database error or a refused name.
    bool SelecionaEmailDinamico(const QString& sTabela, const QString& sCampos, const SqlFragment& sComplemento = SqlFragment());
    // Writes the current record of `cliente` (cdsCliente when not given) as client nIDCliente of
    // company nIDEmpresa: inserted, or overwritten except OBS. False after the error message.
    bool AlteraInsereClienteEmpresa(int nIDCliente, int nIDEmpresa);
    bool AlteraInsereClienteEmpresa(TClientDataSet& cliente, int nIDCliente, int nIDEmpresa);
    // Copies the current record of `cliente` (cdsCliente) and its salesperson into every other
    // company, each company in one transaction; a failed company is reported and the next tried.
    // Returns the number of companies that failed.
    int ClonarClienteEmpresa(int nIDCliente, int nIDEmpresaCorrente);
    int ClonarClienteEmpresa(TClientDataSet& cliente, int nIDCliente, int nIDEmpresaCorrente);
    // Copies one client of the current company and its salesperson into the new company (one
    // transaction); false when it was not copied.
    bool ClonarCLientePadraoEmpresa(int nIDCliente, int nIDEmpresaNova);
    // Copies every client of nIDEmpresaCorrente into every other company, one transaction per
    // company; returns the number of companies that failed.
    int ClonarTODOSClientesEmpresa(int nIDEmpresaCorrente);
    // Inserts a client of the current company from the issuer of an NF-e; the new identifier in
    // *pIDNovo. False (after the message) when nothing was inserted.
    bool ImportarCliente(const struct TEmit& Emit, int* pIDNovo = nullptr);
    // Calculated fields xAtivo / xPF_PJ of the client datasets.
    static void cdsClienteCalcFields(TClientDataSet& DataSet);

    // -- suppliers and salespeople (data/registrations/uDMClient_Fornecedores.cpp)
    bool LocalizaFornecedor(const SqlFragment& pSqlCompl = SqlFragment());
    bool LocalizaFornecedorTipo(const SqlFragment& pSqlCompl = SqlFragment());
    bool LocalizaFornecedor_SDS(const SqlFragment& pSqlCompl = SqlFragment());
    bool SelecionaFornecedorID(int pIDFornecedor);
    bool SelecionaFornecedorID_SDS(int pIDFornecedor);
    bool SelecionaFornecedorCNPJ(const QString& sCNPJ);
    bool SelecionaFornecedorFantasia(const QString& sFantasia);
    bool SelecionaFornecedor(const SqlFragment& sWhere = SqlFragment());
    // Plan account of the supplier's payables; 0 when the supplier does not exist.
    int RetornaIDPLanoContasFornecedor(int nIDFornecedor);
    // Inserts a supplier from the issuer of an NF-e; the new identifier in *pIDNovo.
    bool ImportarFonrcedor(const struct TEmit& Emit, int* pIDNovo = nullptr);
    static void cdsFornecedorCalcFields(TClientDataSet& DataSet);

    bool LocalizaVendedor(const SqlFragment& pSqlCompl = SqlFragment());
    bool Seleciona_Vendedor(const SqlFragment& sSQLTexto = SqlFragment(), const SqlFragment& sSQLOrdem = SqlFragment());
    int PegaPrimeiroID_Vendedor_Empresa(int iID_Empresa);
    int PegaUltimoID_Vendedor_Empresa(int iID_Empresa);
    // True when the salesperson has a region in the current company (warns when not).
    bool VendedorSemRegiao(int iID_Vendedor);
    bool VendedorSemRegiaoIDEmpresa(int iID_Vendedor, int idEmpresa);
    // Writes the current record of `vendedor` (cdsVendedor) as salesperson nIDVendedor of company
    // nIDEmpresa and gives it a default region there when it has none, in one transaction.
    // False after the error message (nothing written).
    bool AlterarInserirVendedor(int nIDVendedor, int nIDEmpresa);
    bool AlterarInserirVendedor(TClientDataSet& vendedor, int nIDVendedor, int nIDEmpresa);
    // Copies every salesperson of the current company into every other company, one
    // transaction per company; returns the number of companies that failed.
    int ClonarTODOSVendedoresEmpresa(int nIDEmpresaCorrente);
    // The open consignment items (STATUS 'C') of the salesperson's consignments in the current
    // company, less the consignments numbered in `sExcecoes` ("1,23,45"; empty: none excepted):
    // Saldar marks them returned (QUANT_DEVOLVIDA := QUANTIDADE, STATUS 'D'); Excluir deletes
    // them and sets each consignment's TOTAL and TOTAL_PECAS from its remaining items. Both
    // bring TOTAL_SALDO and TOTAL_PECAS_SALDO to the balance of the items neither returned nor
    // sold. The message panel shows meanwhile. One transaction each; false after the message
    // (a bad exception list: "Atenção..." and nothing changes).
    bool SaldarConsignadoVendedor(int iID_Vendedor, const QString& sExcecoes);
    bool ExcluirConsignadoVendedor(int iID_Vendedor, const QString& sExcecoes);

    // -- payment forms, CFOP, ICMS, units (data/registrations/uDMClient_Cadastros.cpp)
    // The three payment-form selections raise a database error to the caller.
    // bTodasEmpresas: the forms of every company, not only the current one's (the lists of
    // the documents pass ConfigGerais::FormasPagamentoDeTodasEmpresas()).
    void SelectFormaPagamento(const SqlFragment& pSQLCompl = SqlFragment(), bool bTodasEmpresas = false);
    void SelectFormaPagamentoID(int iID);
    void SelectFormaPagamento_Grupo(const SqlFragment& pSQLCompl = SqlFragment());
    bool SelecionaCFOP(const QString& IDCFOP);
    bool SelecionaListaCFOP();
    bool VerificarCFOPExite(const QString& sCFOP);
    // The ICMS rows of that rate (bound independently of the user's decimal separator).
    bool LocalizaICMS(double vTaxa);
    // Units whose description contains the text; a description equal to it comes first.
    bool LocalizaUnidadeMedida(const QString& sUnidade);
    bool LocalizaUnidadesdeMedidas();
    // Texts of the calculated fields of cdsCFOP and cdsTipoPagamento.
    static QString TextoOperacaoCFOP(const QString& operacao);
    static QString TextoTipoTransacaoCFOP(const QString& tipoTransacao);
    static void cdsCFOPCalcFields(TClientDataSet& DataSet);
    static void cdsTipoPagamentoCalcFields(TClientDataSet& DataSet);
    // Made on first use (the unit form defines its fields).
    TClientDataSet* garanteUnidadeMedida();

    TClientDataSet* cdsConsCliente = nullptr;
    TClientDataSet* cdsClienteLookup = nullptr;
    TClientDataSet* cdsConsFornecedor = nullptr;
    TClientDataSet* cdsFornecedor = nullptr;
    TClientDataSet* cdsFornecedorTipo = nullptr;
    TClientDataSet* cdsConsVendedor = nullptr;
    TClientDataSet* cdsVendedor = nullptr;
    TClientDataSet* cdsFormaPagamento = nullptr;
    TClientDataSet* cdsFormaPagamento_Grupo = nullptr;
    TClientDataSet* cdsTipoPagamento = nullptr;
    TClientDataSet* cdsCFOP = nullptr;
    TClientDataSet* cdsUnidadeMedida = nullptr;  // garanteUnidadeMedida()
    // Read-only datasets standing for SQL datasets (the module's own and the server module's).
    TClientDataSet* sds_Con_2Camadas = nullptr;
    TClientDataSet* sdsCliente = nullptr;
    TClientDataSet* sdsClienteLookup = nullptr;
    TClientDataSet* sdsFornecedor = nullptr;
    TClientDataSet* sdsAuxiliar = nullptr;
    TClientDataSet* sdsCFOP = nullptr;
    TClientDataSet* sdsICMS = nullptr;
    TClientDataSet* sdsUnidadeMedida = nullptr;
    // (end of cadastros routines of TDMClient)

    // ==== products (data/registrations/uDMClient_Produtos.cpp)
    // Caller fragments (SqlFragment) are conditions with their bound values. The
    // selections without a condition of their own put " where 1=1" before them, so a
    // caller always writes " and COLUMN = ?"; order fragments begin " order by".
    //
    // Product selections: true when rows came ("Erro SQL" with the label otherwise).
    bool SelecionaProdutos_CRUD(int pIDPRoduto);
    bool SelecionaProdutos(const SqlFragment& sWhere);
    bool SelecionaProdutos_Setor(int pIDSetor);
    // sLista: product identifiers separated by commas ("5,9,12"); anything else is
    // refused with a message and selects nothing.
    bool SelecionaProdutos_Lista(const QString& sLista);
    bool SelecionaProdutos_SDS(int pIDPRoduto);          // into sdsProdutoResumo
    bool LocalizaProdutoEmpresa(const SqlFragment& pSqlCompl);
    bool LocalizaProdutoEmpresa_SDS(const SqlFragment& pSqlCompl);            // one row per supplier
    bool LocalizaProdutoEmpresaSemFornec_SDS(const SqlFragment& pSqlCompl);
    bool LocalizaProdutoEmpresaCDS_Resumo(const SqlFragment& sWhere, const SqlFragment& sOrdem);
    bool LocalizaProdutoEmpresa_SemFornecedor(const SqlFragment& pSqlCompl);  // current company's stock row
    // The highest product identifier; 0 when there is none (or after the error message).
    int MaxIDProduto();
    bool Localiza_Produto_Marca(const SqlFragment& pSqlCompl);

    // ---- bar code and manufacturer's reference
    // True (after the message naming the other product) when another product than iID
    // has the bar code.
    bool LocalizaCodigoBarraProduto(const QString& sBarra, int iID);
    // sCondicaoParam: "=" or "like" (any other comparison is refused with a message).
    bool LocalizaRefFabricante_Produto(const QString& sReferencia, int iID_Marca, const QString& sCondicaoParam);
    // Into sqlProdutoKorva; a database error reaches the caller (EDatabaseError).
    bool PegaKorvaProduto_RefFabricante(const QString& sRef, int iID_Marca);
    // CODBAR := sEAN, or the product's internal code when sEAN is blank; false on any
    // error, without a message.
    bool AtualizarEANKorvaProduto_RefFabricante(const QString& sEAN, int iID);
    // The internal bar code of a product: its identifier in six digits ("000042").
    static QString CodigoInternoProduto(int iID);
    static QString CSTItemImportado(int origem, int cst, int csosn);
    // Shell hook: closes the in-process wait window when one is open (the bar-code check
    // closes it before its message).
    std::function<void()> FecharJanelaEsperaAberta;

    // ---- changes
    // Purchase and cost prices of a product and of its stock rows (the current
    // company's only when USAR_PRECO_PROD_EMPRESA is "S"), in one transaction.
    // CST_ENTRADA takes sCST as received ("000" when blank); sCFOP has no effect.
    bool AlteraPrecoProduto(int iCodigo, Money fPrCompra, Money fRateio, double fRedBaseCalcICMS, const QString& sCST,
                            const QString& sCFOP);
    // What the product registration writes of a product to its stock rows, from which sales
    // read it: the purchase, cost and sale prices (to the rows of the companies that
    // AlteraPrecoProduto writes), the sector, sub-sector and active flag (to every company's
    // row). Joins the caller's transaction; false after the "Erro SQL" message.
    bool GravarCadastroNoEstoqueProduto(int iID_Produto, Money fPrCompra, Money fPrCusto, Money fPrVenda, int idSetor,
                                        int idSubSetor, const QString& sAtivo);
    // A new product (no stock row). A blank codbar gives the internal code of the new
    // row's identifier. *pNovoID (when given) receives that identifier.
    bool InserirNovoProduto(int id_icms, int id_unidademedida, int id_ncm_sh, const QString& codbar, const QString& cst,
                            const QString& descricao, const QString& reffabricante, Money preco, int id_produto_marca,
                            const QString& ncm, int* pNovoID = nullptr);
    bool ExcluirRegProd_Forn(int iProduto, int iFornecedor, int iIDUsuario);
    // What goes with a product that is deleted, run inside the deletion's transaction before
    // the product row: refused (false, after the message) while any sale, invoice, quote,
    // order, consignment, stock adjustment or count names the product; otherwise its stock
    // rows of every company, its supplier links and its related-product links are deleted.
    bool ExcluirDependentesProduto(int iProduto);
    bool ExcluirRegProd_Relacionado(int iProduto, int iRelacionado, int iIDUsuario);

    // ---- sectors and sub-sectors
    bool SelecionarSetorProduto(int iSetor);               // into sdsProdutoSetor
    bool SelecionarTodosSetorProduto();                     // into cdsProduto_SetorCad
    bool SelecionarSetorProdutoID(int nIdSetor);            // into cdsProduto_SetorCad
    bool SelecionarTodosSetorProdutoCDS();                  // into cdsProdutoSetor
    bool SelecionarSetorProdutoSQL(const SqlFragment& sTextoSQL);  // into cdsProdutoSetor
    bool SelecionarTodosSetorProduto_SDS();                 // into sdsProdutoSetor
    bool SelecionarSubSetorProduto(int iSetor);             // into cdsProdutoSubSetorCons
    bool SelecionarSubSetorProdutoPorSetor(int iSetor);     // into cdsProdutoSubSetor
    bool SelecionarSubSetorPorSetorSQL(int iSetor, const SqlFragment& StextoSQL);  // into cdsProdutoSubSetor
    bool SelecionarSubSetorTodosProduto();                  // into cdsProdutoSubSetorCons
    bool SelecionarSubSetorProdutounico(int iSetor, int iSubSetor);  // into sdsProdutoSubSetorCons
    bool SelecionarSubSetorProduto_SDS(int iSetor);         // into sdsProdutoSubSetorCons
    // IDSUBSETOR of the sub-sector with that description; 0 when none.
    int SelecionarSubSetorPorProduto_SDS(const QString& sSetor);
    // The highest sub-sector number of the sector (0 when none), counting the numbers its
    // products and stock rows still hold; -1 after a database error, so that the caller
    // numbers nothing.
    int ContarSubSetorProduto(int iSetor);
    // Deletes the sub-sector unless a product or a stock row is classified in it (then the
    // refusal is told, naming them). 1: deleted; 0: it was no longer there; -1: refused or
    // failed after the message.
    int ExcluirSubSetorProduto(int iSetor, int iSubSetor);
    // The condition of the sub-sector search: " and IDSUBSETOR = ?" for a typed number
    // (a text that is no number finds nothing) and " and DESCRICAO like ?" finding the
    // typed text literally anywhere in the description; blank parts add nothing.
    static SqlFragment CondicaoBuscaSubSetor(const QString& sNumero, const QString& sTexto);

    // xMarkup of cdsProduto and cdsProdutoConsResumo: sale over cost in per cent
    // above 100; 0 when the cost is 0.
    static Money Markup(Money prVenda, Money prCusto);

    TClientDataSet* cdsProduto = nullptr;
    TClientDataSet* cdsConsProduto = nullptr;
    TClientDataSet* cdsConsProdutoRes = nullptr;
    TClientDataSet* cdsProdutoConsResumo = nullptr;
    TClientDataSet* cdsProdutoSetor = nullptr;
    TClientDataSet* cdsProdutoSubSetor = nullptr;  // the sub-sectors of cdsProdutoSetor's current sector
    TClientDataSet* cdsProduto_SetorCad = nullptr;
    TClientDataSet* cdsProdutoSubSetorCons = nullptr;
    TClientDataSet* cdsProduto_Marca = nullptr;
    TClientDataSet* sqlProdutoKorva = nullptr;
    // Read-only datasets that stand for the server module's SQL datasets.
    TClientDataSet* sdsProdutoResumo = nullptr;
    TClientDataSet* sdsConsProduto = nullptr;
    TClientDataSet* sdsProdutoSetor = nullptr;
    TClientDataSet* sdsProdutoSubSetorCons = nullptr;
    // (end of produtos routines of TDMClient)

    // ==== stock, VIP discounts, loyalty, terminals (data/sales/uDMClient_Estoque.cpp)
    // Quantities and prices are exact decimals (Money, four places).
    bool ExisteEstoqueProduto(int iCodigo, int iEmpresa);
    // The stock row of product and company (true when it existed or was made).
    bool CriarEstoqueProduto(int iCodigo, int iEmpresa, Money nVlCompra, Money nVLCusto, Money nVLVenda, Money nVL_Viagem,
                             int idSetor, int idSubSetor, const QString& sAtivo, const QString& sMostrar_app);
    // The stock row inserted without looking for one first: for a product the caller has
    // just inserted in its transaction, which has none yet.
    bool InserirEstoqueProduto(int iCodigo, int iEmpresa, Money nVlCompra, Money nVLCusto, Money nVLVenda, Money nVL_Viagem,
                               int idSetor, int idSubSetor, const QString& sAtivo, const QString& sMostrar_app);
    // The missing stock rows of the product in every company; a failing one is reported
    // and the others still made. True only when every missing row was made.
    bool CriarEstoqueProdutoTodasEmpresa(int iCodigo, Money nVlCompra, Money nVLCusto, Money nVLVenda, Money nVL_Viagem,
                                         int idSetor, int idSubSetor, const QString& sAtivo, const QString& sMostrar_app);
    bool SelecionaEmpresasProdutoEstoque();  // every company into cdsAuxiliar__
    // ESTOQUE plus ("+") or minus ("-") the quantity; the result may go below zero. A
    // missing stock row or another sign changes nothing and is reported (false).
    bool AlteraEstoque(int iCodigo, int iEmpresa, Money fQuantidade, const QString& sSinal);
    // The stock set by a count or an adjustment (also its last-count quantity and time); a
    // product the company has no stock row of gets one (prices and sector from the product).
    // False after the message when it cannot be set.
    bool AjustaEstoque(int iCodigo, int iEmpresa, Money fQuantidade);
    bool ZerarTodoEstoqueEmpresaCorrente(int iEmpresa);
    // A counted product and its quantity, as the count-closing takes them.
    struct TItemContado {
        int idProduto = 0;
        Money quantidade;
    };
    // Closing a count in one transaction: every stock of the company to zero, then each
    // counted product's stock to its quantity (AjustaEstoque). On any failure nothing
    // is changed: the message names the product and the result is false.
    bool AtualizaEstoqueBalanco(int iEmpresa, const std::vector<TItemContado>& itens);
    // Registers a product in a count through SP_BALANCOITEM_INS_UP: one line per product;
    // a new line takes the quantity, a later call adds it (0 keeps the counted quantity);
    // prices and the stock of the day are replaced, the status kept. Errors are shown.
    bool BalancoItemInsUp(int idBalanco, int idProduto, Money quantidade, Money precoVenda, Money precoCusto,
                          Money estoqueDia);
    // Closing a count of the company in one transaction: the header marked closed with
    // the date and time, the lines of 0 or less removed, the counted lines marked "B",
    // each counted line given the product's current prices and stock (the stock of the
    // day), every product of the company with stock and no line added as "X", the
    // company's stock zeroed and each counted product set to its quantity (AjustaEstoque).
    // `etapa` hears each stage's text, and the product identifier (0 for a stage) while
    // the counted lines are stored. False, with nothing changed, when the count is closed
    // already ("Atenção... Balanço válidado, não pode ser alterado.") or anything failed
    // (the message names the step and the product).
    bool FechaBalanco(int idBalanco, int iEmpresa,
                      const std::function<void(const QString& etapa, int idProduto)>& etapa = {});
    // The counts of the company into cdsBalanco, ordered by identifier.
    bool SelecionaBalancoEmpresa(int iEmpresa);
    bool SelecionaBalancoID(int idBalanco);
    // The company whose stock rows a new company's stock starts from.
    static constexpr int kEmpresaModeloEstoque = 14;
    // The current company's stock rows from those of kEmpresaModeloEstoque, in one
    // transaction (refused when the company has any stock row already).
    bool GerarEstoqueInicialEmpresa();
    // PRODUTO.DT_ULTIMA_ENTRADA := the later of dtNota and the company's latest invoice
    // of the product. True when the date query ran and the date was stored.
    bool Aplica_Data_Ultima_Entrada_Estoque(int iID_Empresa, int iID_Produto, const QDate& dtNota);
    // Into sdsEtoque (left open); ESTOQUE, 0 when the row is missing or on error.
    Money SelecionaEstoqueProdutoEmpresa(int iCodigo, int iEmpresa);
    bool SelecionaProdutoEstoque(int iCodigo, int iEmpresa);
    bool SelecionaBalancoItem(int pNumero);
    int SelecionaBalancoItemCont(int pNumero);
    bool ExcluirRegBalancoItem(int iCodigo, int iIDBalanco);
    bool LocalizaProdutoAjusteEstoque(int iID_Empresa);

    TClientDataSet* cdsProdutoEstoque = nullptr;
    TClientDataSet* cdsBalanco = nullptr;          // calculated xFechado
    TClientDataSet* cdsBalancoItem = nullptr;
    TClientDataSet* cdsBalancoItemRel = nullptr;   // calculated xFechado, xSubTotal, xDiferencaQtd, xDiferencaPorc, ...
    TClientDataSet* cdsProdutoAjustaEstoque = nullptr;  // calculated xDiferenca
    TClientDataSet* cdsEstoque__ = nullptr;        // over sdsEtoque
    TClientDataSet* sdsEtoque = nullptr;           // the server module's stock query
    // (end of estoque routines of TDMClient)

    // ==== receipts, quotes, service orders, sales totals (data/sales/uDMClient_Vendas.cpp)
    // Receipts (CUPOMFISCAL), their items (CUPOMITEM, numbered 1, 2, 3 ... within the
    // receipt), payment lines (CUPOMPAGAMENTO) and item groups (CUPOMITEM_GRUPO); the
    // receipt routines work in the current company (idEmpresa_DM). Caller fragments are
    // conditions (" and CU.COLUMN = ?" with their values); order fragments " order by ...".
    // Database errors: "Erro SQL" with the routine's label, false (0).
    // (data/sales/uDMClient_Vendas_Cupom.cpp)
    bool SelecionaCupomDia(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp = SqlFragment());
    bool SelecionaCupomID(int pID);
    bool SelecionaCupomReplicado(int sIdCupom);
    // The highest IDCUPOM of every company; 0 when none (or on error).
    int SelecionaMaxCupomFiscal();
    // The items of the receipt with DESCRICAOECF (the long description under that name
    // when sUsarDescr_Longa_Cupom, the NF-e setting, is "S"), CODBAR and the sector of the
    // product's stock row (SETOR, empty when the product has no stock row in the company).
    bool SelecionaCupomItem(int pNumero, const QString& sUsarDescr_Longa_Cupom = QString());
    bool SelecionaCupomItemReplicado(int pNumero);
    bool SelecionaCupomItemID(int iID, int iIDCupom);
    bool SelecionaCupomItemID_Cupom(int iIDCupom);
    // The highest item number of the receipt; 0 when it has none (or on error).
    int SelecionaCupomItemMax(int pNumero);
    // Deletes one item with its "D" audit row and renumbers the remaining items (their
    // groups, DIFAL rows and consignment links follow), in one transaction. The deleted
    // item's own consignment links go with it. True only when all of it was done; false
    // without a message when the item does not exist; false after the message when
    // anything failed (nothing changed).
    bool ExcluirRegCupomItem(int iCodigo, int iIDCupom, int iIDUsuario);
    // Renumbers the receipt's items 1, 2, 3 ... in their order, moving the consignment
    // links with them, all or nothing. True when the receipt has items and it was done.
    bool AjustarIDdoItem(int iIDCupom);
    bool SelecionaCupomPagamentos(int pNumero);
    // Deletes every payment line of the receipt, one "D" audit row per line written after
    // the deletion was applied, in one transaction. False when there were none or the
    // deletion failed (then nothing is deleted and no audit row is written).
    bool ExcluirRegCupomPagamentos(int iIDCupom, int iIDUsuario);
    bool AtualizarPrCustoCupom(int iID_Cupom, int iID_Empresa, int iID_Produto, Money dPrCusto);
    // Writes each item's product's current cost (its stock row in the current company).
    bool AcertarPrCustoCupom(int iID_Cupom, int iID_Empresa);
    bool ExpedirItemCupom(int iID_Cupom, int iID_Empresa, int iID_Produto, Money nQtde);
    // EXPEDICAO "OK", today, now and the logged-in user (IDUsuario).
    bool FecharExpedicaoCupom(int iID_Cupom, int iID_Empresa);
    bool SelecionaCupomGrupo(int nID_Cupom, int nID_Empresa);
    bool SelecionaCupomGrupoIDCupom(int nID_Cupom, int nID_Empresa, int nIDGrupo);
    // One deletion of service-order payment lines, as ExcluirRegCupomPagamentos.
    bool ExcluirRegOSPagamentos(int iIDOS, int iIDUsuario);

    // -- sales reports, totals and checks (data/sales/uDMClient_Vendas_Relatorios.cpp).
    // These add no company condition: callers put it in their fragment. Aliases: CU the
    // receipt, C client, U user, F payment form, V salesperson, vr the salesperson's
    // region, CP payment line, TP payment type, CI item.
    bool RelCupom(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl, bool bUsarData);
    bool RelCupomRelatorio(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl,
                           const SqlFragment& pSqlOrdem, bool pDT_Caixa);
    bool SomatorioPeriodoCupom(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl);
    // Sums of the receipts meeting sSQLWhere (it may name only CU columns) and of their
    // items; zeros when none. False when either query failed.
    bool PegaSomaCupom(const SqlFragment& sSQLWhere, Money& dSomaValorBruto, Money& dSomaValorLiquido,
                       Money& dSomaValorCusto, Money& dPecas, double& iQuantidade);
    // Per payment type into sds_Con_2Camadas: DESCRICAO, SOMAR_CAIXA, ValorPagto.
    bool SelecionaCupomPagamentosPeriodo(const QDate& dInicio, const QDate& dFim, const SqlFragment& pSqlCompl,
                                         bool bUsarData, bool bUsarDataCaixa);
    // The same with the salesperson's regions (vr) to filter on; each payment line counts once.
    bool SelecionaCupomPagamentosPeriodoPorRegiao(const QDate& dInicio, const QDate& dFim, const SqlFragment& pSqlCompl,
                                                  bool bUsarData);
    bool GiroSaidaProduto_Cupom(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp, Money& dQtd,
                                Money& dValorCusto, Money& dValorLiquido);
    // True (after the message) when the salesperson of the current company has receipts there.
    bool VendedorComVendas(int iID_Vendedor);

    // Calculated fields (the datasets' OnCalcFields).
    static void cdsCupomItemRelCalcFields(TClientDataSet& DataSet);
    // What a receipt item is worth: quantity x price - its discount + its surcharge (the stored
    // amounts, both counted); an item of quantity 0 (a complement) is its total less its
    // discount, to cents. The one rule of the items grid, the thermal receipt and the prints.
    static Money ValorItemCupom(Money quantidade, Money preco, Money valorDesconto, Money valorAcrescimo, Money valorTotal);
    static void cdsCupomRelCalcFields(TClientDataSet& DataSet);
    // Texts of xStatusNFe and xExpedicao.
    static QString TextoStatusNFe(const QString& situacao);
    static QString TextoExpedicao(const QString& expedicao);

    TClientDataSet* cdsCupomFiscal = nullptr;
    TClientDataSet* cdsCupomItemRel = nullptr;        // xSubTotal, xPrecoMascara, xSaldoExpedir
    TClientDataSet* cdsCupomPagamento = nullptr;      // the payment type's description and flags
    TClientDataSet* cdsCupomReplicado = nullptr;
    TClientDataSet* cdsCupomItemReplicado = nullptr;
    TClientDataSet* cdsCupomItem_Grupo = nullptr;
    TClientDataSet* cdsCupomItem_GrupoSel = nullptr;
    TClientDataSet* cdsCupomItem_GrupoRel = nullptr;
    TClientDataSet* cdsCupomRel = nullptr;            // calculated fields of the reports
    // (end of vendas routines of TDMClient)

    // ==== salesperson consignments, purchase orders, cost apportionment
    // (data/sales/uDMClient_Consignado.cpp, data/sales/uDMClient_PedidoCompra.cpp)
    // Caller fragments are conditions with their bound values (" and COLUMN = ?"); the
    // consignment balance names VC the consignment and VCI its item.
    bool SelecionaVendedorConsignadoDia(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp = SqlFragment());
    bool RelVendedorConsignado(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl = SqlFragment());
    bool SelecionaVendedorConsignadoID(int pID);
    bool SelecionaVendedorConsignadoItems(int pIDConsig);
    bool SelecionaVendedorConsignadoItemID(int pIDConsig, int pIDItem);
    int SelecionaVendedorConsignadoItemMax(int pNumero);  // 0 when none
    bool SelecionaVendedorConsignadoItemCupom(const SqlFragment& sTextoSql);
    // Gives back the consigned pieces a receipt item took: for each of its links the consigned
    // item's QTD_ACERTADO falls by the link's QUANTIDADE and its STATUS becomes "C", in one
    // transaction (the caller's, when one is active). True when done or when the item has no
    // links; "Erro SQL "Script":" and false on error.
    bool DesfazerConsignadoItemCupom(int iIDCupom, int iIDCupomItem);
    // Deletes one item with its "D" audit row (one transaction); false without a message
    // when the item does not exist.
    bool ExcluirRegVendedorConsignadoItem(int iID, int iIDConsignado, int iIDUsuario);
    bool AlteraStatusConsignadoVendido(int iConsignado, int iConsignadoItem, int iIDCupom, int iIDNotaFiscal);
    // Open balance (cost, sale, pieces) of the consignments that match; zeros when none.
    // False only on a database error.
    bool PegaSaldoVendedorConsignado(const SqlFragment& sSQLWhere, Money& dValorCusto, Money& dValorVenda, Money& dSaldoQtd);
    // Open consignment balance ("C" items) of a product in the company's salespeople; 0 when none.
    Money SelecionaEstoqueProdutoEmpresaConsignado(int iCodigo, int iEmpresa);
    // The returns of a quote: the sum of VALOR_TOTAL_NOTA of its incoming invoices of that date.
    Money SomaTotalTrocaDevolucoes(int nID_Orcamento, const QDate& dData_NF);
    static void cdsVendedorConsignadoCalcFields(TClientDataSet& DataSet);

    bool SelecionaPedidoDia(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp = SqlFragment());
    bool SelecionaPedidoID(int pID);
    bool SelecionaPedidoItem(int pNumero);
    bool SelecionaPedidoItemID(int iID, int iIDPedido);
    bool SelecionaPedidoItemIDProduto(int iIDPedido, int IdProduto);
    bool SelecionaPedidoItemID_Pedido(int iIDPedido);
    bool SelecionaPedidoItemID_PedidoSomenteComSaldo(int iIDPedido);
    int SelecionaPedidoItemMax(int pNumero);  // 0 when none
    // The order reports into cdsPedidoRel (pc the order, F the supplier, U the user); the
    // period on DATA_EMISSAO, DATA_ENTREGA or the date column sTipoData names (only date
    // columns of PEDIDO_COMPRA: anything else is refused with a message).
    bool RelPedido(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl, bool bUsarData);
    bool RelPedidoDTEntrega(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl, bool bUsarData);
    bool RelPedidoComplStrData(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl, bool bUsarData,
                               const QString& sTipoData);
    bool SelecionarPedidoCompraPrevFat(int pID_Pedido);
    // Both deletions: one transaction, the audit row written after the applied deletion.
    bool ExcluirPreFaturasPedido(int iIDPedido);
    bool ExcluirRegPedidoItem(int iCodigo, int iIDPedido, int iIDUsuario);
    bool InserirRateioProduto(int iIDNotaFiscal, int iIDProduto, const QString& sNumero, const QString& sSerie,
                              const QDate& DataEmissao, Money fVL_Unit, Money fVl_Despesas, Money fVL_IPI, Money fVL_ICMS,
                              Money fVL_Frete, Money fVL_Custo, Money fVL_ICMS_ST, Money fVL_DescGlobal, Money fVL_DescItem);
    bool RemoverRateioProduto(int iIDNotaFiscal);
    bool ConsultaRateiodoProduto(int iIdPRoduto);
    bool ConsultaRateiodoProdutoPeriodo(int iIdPRoduto, const QDate& Dtini, const QDate& DtFim);
    bool AlteraValorRateio(Money ValorRateio, Money ValorCustoAtual, int pID, int pIDNF, int pIDPRoduto);
    // One item of the cost correction of an incoming invoice.
    struct TRateioItem {
        int idItem = 0;  // NOTAFISCAL_ITEM.ID
        int idProduto = 0;
        Money vlUnitario, vlDespesas, vlIPI, vlICMS, vlFrete, vlCusto, vlICMS_ST, vlDescGlobal, vlDescItem;
        Money valorRateio;    // NOTAFISCAL_ITEM.VALOR_RATEIO
        Money prCompra;       // the product's new purchase price (AlteraPrecoProduto)
        double redBaseCalcICMS = 0;
        QString cst, cfop;
    };
    // The cost correction of an incoming invoice in one transaction: its apportionment rows
    // removed, then per item the history row, the invoice item's apportioned value and
    // cost, and the product's prices. All or nothing; false after the failing step's message.
    bool CorrigirCustoNotaEntrada(int iIDNotaFiscal, const QString& sNumero, const QString& sSerie, const QDate& DataEmissao,
                                  const QList<TRateioItem>& itens);
    static QString TextoStatusAutorizacao(const QString& status);
    static void cdsPEDIDO_COMPRACalcFields(TClientDataSet& DataSet);
    static void cdsPedidoRelCalcFields(TClientDataSet& DataSet);
    static void cdsPedidoItemRelCalcFields(TClientDataSet& DataSet);
    static void cdsPedido_Compra_ItemCalcFields(TClientDataSet& DataSet);

    TClientDataSet* cdsVendedorConsignado = nullptr;         // LookupVendedor, xFechado, xStatus
    TClientDataSet* cdsVendedorConsigItem = nullptr;
    TClientDataSet* cdsVendedorConsig_Item_Cupom = nullptr;
    TClientDataSet* cdsPEDIDO_COMPRA = nullptr;              // xStatus_Autorizacao
    TClientDataSet* cdsPedido_Compra_Item = nullptr;         // lookups, xMultiplicador, xCheck, xSaldoAEntregar
    TClientDataSet* cdsPedidoItemRel = nullptr;              // lookUnidadeMedida, xSubTotal, xSaldoAEntregar, xAutoriazado
    TClientDataSet* cdsPedidoRel = nullptr;
    TClientDataSet* cdsPEDIDO_COMPRA_PREV_FAT = nullptr;     // xTipoDoc, xSaldoAFaturar
    TClientDataSet* cdsPRODUTO_RATEIO_CUSTO = nullptr;
    // (end of consignment and purchase-order routines of TDMClient)

    // ==== invoices, NF-e numbers, stored XML, tax tables (data/fiscal/uDMClient_Fiscal.cpp)
    // Caller fragments are conditions (" and COLUMN = ?" with their values) placed after the
    // routine's own conditions. Every routine follows the query-routine convention ("Erro SQL"
    // with its label, false or 0) unless its comment says otherwise.
    //
    // The NF-e settings' "use the long description" switch (UsarDescr_Longa_Cupom): "S"
    // shows the product's DESCRICAOLONGA as DESCRICAOECF of the note's items. The fiscal
    // settings set it when they load a company's settings.
    QString UsarDescr_Longa_Cupom;

    // -- invoices (data/fiscal/uDMClient_Fiscal_NotaFiscal.cpp)
    bool SelecionaNotaFiscalDia(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp = SqlFragment());
    bool SelecionaNotaFiscalID(int pID);
    bool SelecionaNotaFiscalItem(int pNumero);   // into cdsNotaFiscalItemRel, with product texts
    bool SelecionaNotaFiscalItens(int pNumero);  // into cdsNotaFiscalItem, with DESCRICAOECF and CODBAR
    bool SelecionaNotaFiscalItemID(int iID_NotaFiscal, int iID_Item);
    bool SelecionaNotaFiscalItemID_Produto(int iID_NotaFiscal, int iID_Item, int iID_Produto);
    bool SelecionaNotaFiscalItemID_Nota_SDS(int iID_NotaFiscal);  // into sdsNotaFiscalItem
    bool SelecionaNotaFiscaPagamento(int iID_NotaFiscal);
    // tPag, valor, tBand of the note's / the current company's receipt's payment lines whose
    // payment type has both NF-e codes, into cdsAuxiliar__.
    bool SelecionaNotaFiscalPagamentoNFCe(int iID_NotaFiscal);
    bool SelecionaCupomPagamentosNFCe(int pNumero);
    // Sum of the items' quantities; 0 without items or on error.
    double TotalItensNotaFiscal(int iID_NotaFiscal);
    // Sums of quantity and item total; true only when the quantities add up above 0.
    bool TotalItensNotaFiscal_Qtd_ValorProdutos(int iID_NotaFiscal, Money& dQtd, Money& dTotalProduto);
    int SelecionaMaxNotaFiscal();              // highest note ID of every company; 0 when none
    int SelecionaNotaFiscalItemMax(int pNumero);  // highest item number of the note; 0 when none
    // Quantity and net cost of the items of validated notes issued in the period (fragment
    // over N, the note, and I, the item); zeros and false when none.
    bool GiroEntradaProduto_NotaFiscal(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp,
                                       Money& dQtd, Money& dValorCusto);
    // PRECO_CUSTO := 0.01 for every item of the note (fixed-asset credit CFOPs).
    bool AlteraPrecoCustoNotaFiscal(int nIDNota);
    bool AlteraNCMProduto(const QString& idNCM, int pID, int pIDNotaFiscal);
    // Deletions with their "D" audit rows, each one transaction (the audit rows follow the
    // applied deletion). True when something was deleted; false without a message when
    // nothing matched; false after the message when it failed (nothing deleted).
    // The payables of the current company with the note's number, series and supplier.
    bool ExcluirRegNotaFiscalAPagar(const QString& iIDNumNota, const QString& serienf, int iIDUsuario, int iIdFornecedor);
    bool ExcluirRegNotaFiscalAPagarPag(int iIDLacto, int Parcela, int iIDUsuario);
    bool ExcluirRegNotaFiscalPagamentos(int iIDNF, int iIDUsuario);
    // The note's item of that product with the lowest item number.
    bool ExcluirRegNotaFiscalItem(int iIDNota, int iIDProduto, int iIDUsuario);
    bool ExcluirRegNotaFiscalItemDifal(int iIDNota, int iIDProduto, int iIDUsuario, int iIDNotaItem);

    TClientDataSet* cdsNotaFiscal = nullptr;
    TClientDataSet* cdsNotaFiscalItem = nullptr;
    TClientDataSet* cdsNotaFiscalItemRel = nullptr;
    TClientDataSet* cdsNOTAFISCALPAGAMENTO = nullptr;  // lookupgerarareceber
    TClientDataSet* sdsNotaFiscalItem = nullptr;

    // -- NF-e settings, number checks, stored XML (data/fiscal/uDMClient_Fiscal_NFe.cpp)
    bool Selecionar_Config_NFe(const SqlFragment& sWhere = SqlFragment());
    bool Selecionar_Config_NFe_SDS(const SqlFragment& sWhere = SqlFragment());
    // The secrets of the settings, stored protected (platform/SecretBox.h): the passwords
    // (CERTIFICADO_DIGITAL_SENHA, WEBSERVICE_PROXY_SENHA, EMAIL_SENHA), the NFC-e CSC with its
    // identifier (CODIGO_CSC_IDTOKEN) and the fiscal integrator's system keys
    // (VINCO_IDKEYSISTEMA_*). A clear value posted through cdsNFE_Configuracao is protected
    // before it is written, so a clear value an older version left is protected at the row's
    // next save.
    static const QStringList& SegredosConfig_NFe();
    // The clear text of one of them in the current row of cdsNFE_Configuracao; a clear value
    // of an older database reads as it is; empty, after a message, when this computer cannot
    // read it.
    QString SenhaConfig_NFe(const QString& sCampo);
    // The same for a stored value read elsewhere (the NF-e settings' own connection).
    static QString RevelaSegredoNFe(const QString& sGuardado);
    // True when the number and series (as integers) were authorised or denied (either spends
    // the number at the authority) for a receipt or a note of the current company with an
    // access key. A number or series that is not an integer,
    // or a count that fails, stops the caller's operation after its message (EAbort).
    bool VerificaNumeroSerieJaTransmitidos(const QString& sNumero, const QString& sSerie);
    bool VerificaNotaFiscalFornecedorNumeroSerie(int iIDForenecedor, const QString& sNumero, const QString& sSerie,
                                                 const QString& sTipoOperacao, int iIDCompara);
    bool VerificaNotaFiscalFornecedorNumeroSerieSemCompara(int iIDForenecedor, const QString& sNumero,
                                                           const QString& sSerie, const QString& sTipoOperacao);
    bool VerificaCupomFiscalClienteNumeroSerieSemCompara(int iIDCliente, const QString& sNumero, const QString& sSerie,
                                                         const QString& sTipoOperacao);
    // Stores the bytes of the file in the stored-XML database (ARQUIVOSNFE, whose ID the
    // database gives); true when the row was written.
    bool SalvarArquivoBancoDados(int iEmpresa, int idSubEmp, const QString& NumNF, const QString& Serie,
                                 const QDate& DataNf, const QString& CaminhoArquivo);
    bool SalvarArquivoBancoDados_XML_Validado(int iEmpresa, int idSubEmp, const QString& NumNF, const QString& Serie,
                                              const QString& StatusInterno, const QString& TipoNotaInterno,
                                              const QString& Protocolo, int CodigoRetorno, int Id_NF_Cupom,
                                              const QDate& DataNf, const QString& CaminhoArquivo);

    // -- the export of several receipts as one NF-e in the TXT layout (data/fiscal/uDMClient_Fiscal_TXT.cpp)
    // The receipt of the current company with TIPOAVISTA of its own payment form, into
    // sds_Exec_2Camadas; true when found.
    bool SelecionaCupomIntegraTXT(int pIDCupom);
    // The country of that ID (ID, CODIGO, NOME_PTBR) into sds_Con_2Camadas; true when found.
    bool SelecionaPaisID(int pID);
    // Gives the receipt of the current company the NF-e number and series and marks it as
    // integrated by TXT (XMLNFEGERADO and XMLNFEENVIADO "S", NFE_SITUACAO "I"), only while it
    // is still in edition ("E"). Runs in the caller's transaction. False with the reason in
    // sErro and no message.
    bool MarcarCupomIntegraTXT(int pIDCupom, const QString& sNumero, const QString& sSerie, QString& sErro);

    TClientDataSet* cdsNFE_Configuracao = nullptr;
    TClientDataSet* sdsNFE_Configuracao = nullptr;
    TClientDataSet* cdsArquivosNFe = nullptr;   // on the stored-XML connection
    TClientDataSet* sdsArquivosNFe = nullptr;   // on the stored-XML connection

    // -- correction letters, tax burden, NCM (data/fiscal/uDMClient_Fiscal_Tributos.cpp)
    bool SelecionaCartaCorrecaoNFe(int nIDCupom, int nIDEmpresa);
    int SelecionaMaxCartaCorrecaoNFe(int nIDCupom, int nIDEmpresa);       // 0 when none
    bool SelecionaCartaCorrecaoNotaNFe(int nIDNota, int nIDEmpresa);
    int SelecionaMaxCartaCorrecaoNotaNFe(int nIDNota, int nIDEmpresa);    // 0 when none
    bool CartadeCorrecaoNFE(int iIDCupom, const QString& sTexto);
    bool CartadeCorrecaoNFESaida(int iID, const QString& sTexto);
    // The tax burden of the items whose product's NCM row names a FISCO_IBPT row: per item
    // its net value times each percentage, summed over every such item whatever its table
    // version; the newest version goes to sVersao. The receipt rounds each sum to two places,
    // the invoice keeps them whole. False, with empty version and zeros, when no item has it.
    bool CalculaIBPT_Cupom(int iIDCupom, Money& dNacional_Federal, Money& dImportado_Federal, Money& dEstadual,
                           Money& dMunicipal, QString& sVersao);
    bool CalculaIBPT_NotaFiscal(int iIDNota, Money& dNacional_Federal, Money& dImportado_Federal, Money& dEstadual,
                                Money& dMunicipal, QString& sVersao);
    // One estimate of the two above with the document's own discount and surcharge (those of
    // the whole document, not its items') spread over it: estimate x (items + surcharge -
    // discount) / items, where `itens` is what the items come to net of their own discounts and
    // surcharges (the base the estimate was taken on). Freight, taxes and other additions of
    // the document are no part of its goods' value. The estimate as it is without such a
    // discount or surcharge, or without items.
    static Money RateiaIBPT(Money estimativa, Money itens, Money desconto, Money acrescimo);
    bool SelecionaFiscoIBPT(const SqlFragment& sWhere = SqlFragment());
    // Inserts the tax-burden row and links the NCM rows of its code to it; true when both
    // statements ran.
    bool Insert_IBPT_Local(int ID, int EX, int TABELA, Money ALIQ_NACIONAL, Money ALIQ_IMPORTADO, Money NACIONAL_FEDERAL,
                           Money IMPORTADO_FEDERAL, Money ESTADUAL, Money MUNICIPAL, const QString& DESCRICAO,
                           const QString& VERSAO, const QString& CHAVE);
    // On the reference database; false without a message on any error.
    bool Pesquisa_WebKorva_IBPT(const SqlFragment& sWhere = SqlFragment());
    bool Pesquisa_WebKorva_IBPT_Estatistica(const SqlFragment& sWhere, QString& sVersao, QString& sChave,
                                            int& iQtdRegistros);
    bool Pesquisa_WebKorva_NCM(const SqlFragment& sWhere = SqlFragment());  // into sdsAuxiliarMySql
    // NCM codes; a database error reaches the caller (EDatabaseError).
    bool SelecionaNcmProduto(int pIDNCM);
    bool SelecionaListaNcmProduto();
    int SelecionaNcmProdutoPorDescNCM(const QString& pNCM);
    bool SelecionaNcmProdutoPorNcm(const QString& pNCM);   // into sdsProduto_ncm_sh
    bool SelecionaNcmProduto_SDS(int pIDNCM);              // into sdsProduto_ncm_sh
    bool InserirNovoNCM(const QString& pNCM);
    QString Pega_NCM_Descricao(int pIDNCM);
    // "0000.00.00" from the digits of an eight-digit NCM code.
    static QString MascaraNCM(const QString& sDigitos);

    TClientDataSet* cdsCupomFiscalCCE = nullptr;
    TClientDataSet* cdsNotaFiscalCCE = nullptr;
    TClientDataSet* cdsFisco_IBPT = nullptr;
    TClientDataSet* cdsFisco_IBPT_KORVA_Web = nullptr;  // reference database
    TClientDataSet* sdsAuxiliarMySql = nullptr;         // reference database
    TClientDataSet* cdsProduto_ncm_sh = nullptr;
    TClientDataSet* sdsProduto_ncm_sh = nullptr;

    // -- import declarations, NF-e data selections, invoice reports (data/fiscal/uDMClient_Fiscal_DI.cpp)
    bool SelecionaNotaFiscal_Item_DI(int nID_NotaFiscal);   // into cdsNotaFiscal_Item_DI (lookProduto)
    bool SelecionaNF_Item_DI_Adicao_ID(int nID_DI);         // into cdsNF_Item_DI_Adicao, by ID
    int SelecionaMaxID_DI();                                // highest declaration ID of every note; 0 when none
    // The recipient of an NF-e from CLIENTE ("CLIENTE" in any case) or else FORNECEDOR, with
    // its municipality and country, narrowed by the caller's fragment (the table is D), into
    // sdsClienteFornecedor_Dest_NFe.
    bool Selecionar_ClienteFonrecedor_Dest_NFe(const QString& sNomeTabela, const SqlFragment& sWhere);
    // The items of a receipt ("CUPOMITEM" in any case) or else of an invoice, with product,
    // NCM row, unit, CFOP and DIFAL row, by item number, into sdsItem_Produto_NFe; the item
    // table is I in the caller's fragment. Every item is selected: what it lacks reads empty,
    // so the NF-e checks can name it.
    bool Selecionar_Cupom_NotaFiscal_Dest_NFe(const QString& sNomeTabela, const SqlFragment& sWhere);
    // The invoice reports (into cdsNotaFiscalRel, resp. cdsNotaFiscalRel_Resumido): notes of
    // the operation type, issued in the period when bUsarData, narrowed by the fragment (the
    // note is N, its supplier F), ordered by the first column.
    // What a note adds to its products: its surcharge, ICMS ST, IPI, freight, insurance, other
    // expenses and import tax (PIS and COFINS are inside the prices and add nothing).
    static Money AcrescimosNota(TClientDataSet& nota);
    bool RelNotaFiscal(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl,
                       const QString& pTipoOperacao, bool bUsarData);
    // The same, only notes with a triangular row of the same company.
    bool RelNotaFiscalTrianguloCLienteEnviou(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl,
                                             const QString& pTipoOperacao, bool bUsarData);
    bool RelNotaFiscalTrianguloEstoque(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl,
                                       const QString& pTipoOperacao, bool bUsarData);
    bool RelNotaFiscal_Resumido(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl,
                                const QString& pTipoOperacao, bool bUsarData);
    // Per payment type DESCRICAO, the sum ValorPagto of the notes' payment lines, on sds_Con_2Camadas.
    bool SelecionaNotaPagamentosPeriodo(const QDate& dInicio, const QDate& dFim, const SqlFragment& pSqlCompl,
                                        bool bUsarData);
    // The calculated fields of the two report datasets.
    void cdsNotaFiscalRelCalcFields(TClientDataSet& DataSet);
    void cdsNotaFiscalRel_ResumidoCalcFields(TClientDataSet& DataSet);

    TClientDataSet* cdsNotaFiscal_Item_DI = nullptr;
    TClientDataSet* cdsNF_Item_DI_Adicao = nullptr;
    TClientDataSet* cdsNotaFiscalRel = nullptr;
    TClientDataSet* cdsNotaFiscalRel_Resumido = nullptr;
    TClientDataSet* sdsClienteFornecedor_Dest_NFe = nullptr;
    TClientDataSet* sdsItem_Produto_NFe = nullptr;

    // -- XML import into notes and receipts (data/fiscal/uDMClient_Fiscal_Importacao.cpp)
    // Every document of the list becomes an incoming note (with items, import declarations
    // and their additions) of the supplier with the issuer's CNPJ (CPF for an 11-digit
    // issuer); items are matched by the supplier's product code within the brand. All in one
    // transaction: true when committed; false after the message when rolled back.
    bool ImportaNotaFiscalVIVAVEd(const class TListaNotasFiscais& ZUZuNFe, int nIdProdMarca);
    // Every document becomes a receipt of operation type sTipoCupom of the client with the
    // issuer's document, created from the issuer when the current company has none.
    bool ImportaCupomFiscalVIVAVEd(const class TListaNotasFiscais& ZUZuNFe, int nIdProdMarca, const QString& sTipoCupom);
    // The identifier of the last note / receipt an import wrote (0: none).
    int IDUltimaNotaImportada = 0;
    int IDUltimoCupomImportado = 0;

    // -- note replication, item readjustments, tax-code changes (data/fiscal/uDMClient_Fiscal_Replicacao.cpp)
    // Copies the note on which the dataset stands, with its items numbered 1, 2, ... in the
    // source's order, into a new note with the next number of the company's principal NF-e
    // series; one transaction (the number is taken inside it). True when committed.
    bool ReplicarNotaFiscal(TClientDataSet& cdsNotaFiscal);
    int IDUltimaNotaReplicada = 0;  // the new note of the last replication (0: none)
    bool ReajustarNCMProduto(int iID, int iIDNotaFiscal, int iIDProduto, const QString& sNCM);
    bool ReajustarCSTProduto(int iID, int iIDNotaFiscal, int iIDProduto, const QString& sCST);
    bool ReajustarNCMCupomProduto(int iID, int IdEmpresa, int iIDCupom, int iIDProduto, const QString& sNCM);
    bool ReajustarCFOPCupomProduto(int iID, int IdEmpresa, int iIDCupom, int iIDProduto, const QString& sCFOP);
    bool ReajustarCSTCupomProduto(int iID, int IdEmpresa, int iIDCupom, int iIDProduto, const QString& sCST);
    bool ReajustarBCICMS_SIMPLES_NACIONAL_ItemNF(int iIDNotaFiscal);
    // Every item: base := total, rate := dTaxa rounded to two places, ICMS := total × rate / 100.
    bool ReajustarBCICMS_ItemNF(int iIDNotaFiscal, double dTaxa);
    // One item: the global discount, then the reduction, off the total; ICMS at the rate, which
    // the item keeps with it; computed exactly and written with two places.
    bool ReajustarReducaoBCICMS_ItemNF(int iID, int iIDNotaFiscal, int iIDProduto, Money dValorReducao, Money dTotalITem,
                                       Money dTaxaICMS, Money dDescontoGlobal);
    // The product's code between CST and CSOSN under the issuer's regime, only when its
    // ID_CST_CSOSN is empty / for every product of every company.
    bool Altera_CST_Produto(int iCodigo, const QString& sCST);
    bool Altera_CST_DosProdutos(const QString& sCST);
    // The issuer's tax regime of the NF-e settings ("S", "P", "R"); when empty the current
    // company's TIPO_REGIME is read.
    QString Emit_TipoRegime;
    // (end of fiscal routines of TDMClient)

    // ==== anticipation, refinancing and renegotiation, collection, IGP-M (data/finance/uDMClient_Refinanciamento.cpp)
    // Copies the client's instalments of the current company's document nNumNota of origin
    // sTipoLancto numbered nParcela to nParcelaAte (company idEmpresa) into LANCTO_A_REC_REFINAN
    // under refinancing iID_Refinanciamento, joining the caller's transaction. True when the
    // copies were applied; false after "Ocorreu um erro ao excluir parcelas do refinanciamento!".
    bool Gravar_Bkp_Renegociacao_NumNota(int nIDCliente, int nNumNota, int idEmpresa, int nParcela, int nParcelaAte,
                                         int iID_Refinanciamento, const QString& sTipoLancto);
    // The instalments of a sale's range that have payments (they cannot be renegotiated), and
    // the refusal that names them.
    QStringList ParcelasComPagamento(int idEmpresa, int idCliente, int numNota, const QString& tipoLancamento, int parcela,
                                     int parcelaAte);
    static QString TextoParcelasComPagamento(const QStringList& parcelas);
    // Replaces instalments nParcela..nParcelaAte of the client's document nNumNota of origin
    // sTipoLancto (current company; a receipt, an order and a lot sale may share the number) by nTotalParcela new ones under a collection agreement with agency
    // iID_Empresa_Cobranca: a control row ("X"), copies of the replaced instalments, the
    // agreement, and per new instalment its row and its collection link. Each new instalment
    // totals dValor: VALOR dValor - vJuros - vlHonorarios - vlDespesasCobr with the three
    // charges in TOTAL_JUROS, TOTAL_HONORARIOS and TOTAL_OUTROS; the k-th falls due k-1
    // months after dDataVencoVencto (cut to the month's last day). All or nothing, in one
    // transaction; the message window goes through the dialog service. True when committed.
    // With the balance renegotiated (`saldo`) and the agreement's total (`total`, the balance,
    // the interest and the fees of every instalment) the last instalment takes what the others'
    // rounded values leave: together they owe exactly `saldo` of value and `total` in all.
    bool RenegociarVencimentos(int nIDCliente, int nIDTipoDoc, int nIDVendedor, int nNumNota, int nParcela, int nParcelaAte,
                               int nTotalParcela, const QString& sTipoLancto, const QString& sNumDoc,
                               const QDateTime& dDataVencoVencto, Money dValor, int iID_Empresa_Cobranca, Money vJuros,
                               Money vlHonorarios, Money vlDespesasCobr, std::optional<Money> saldo = std::nullopt,
                               std::optional<Money> total = std::nullopt);
    // (end of anticipation, refinancing, collection and IGP-M routines of TDMClient)

private:
    void criaDataSetsEmpresas();
    // The datasets of each domain, made by the domain's own source file.
    void criaDataSetsCaixa();
    void criaDataSetsLancamentos();
    void criaDataSetsCheques();
    void criaDataSetsCadastros();
    void criaDataSetsProdutos();
    void criaDataSetsEstoque();
    void criaDataSetsVendas();
    void criaDataSetsConsignado();
    void criaDataSetsPedidoCompra();
    void criaDataSetsFiscal();
    void criaDataSetsFiscalDI();  // called by criaDataSetsFiscal
};

class TDMClient2 : public TDMClientBase {
    Q_OBJECT
public:
    explicit TDMClient2(TDMServer* server, TDMClient* main, QObject* parent = nullptr);
    void DataModuleCreate();
    bool ExecutaSQL_ExceptionDM2(const QString& pTextoSQL);

    // ---- opening hours, ordering-app settings and messages, states (uDMClient_Empresas.cpp)
    bool SelecionaEmpresaHorarios(int pID_Empresa);
    bool VerificaHorarioExistenteNoDia(int pID_Empresa, int pID_DIA);
    bool SelecionaConfigApp_Empresa(int pID_Empresa);
    bool SelecionaAPP_Mensagens(int pID_Empresa);
    bool SelecionaUF(const QString& sUF);
    // The distinct accesses (form, five flags, user) into cdsAcessos.
    bool SelecionaFormularios();
    // The day name of ID_DIA (1 Sunday .. 7 Saturday); empty for any other value.
    static QString NomeDia(int idDia);

    TClientDataSet* cdsEmpresa_Horarios = nullptr;  // calculated xDia
    TClientDataSet* cdsConfig_App = nullptr;        // lookup lookEmpresa (trade name of the company)
    TClientDataSet* cdsApp_Mensagens = nullptr;
    TClientDataSet* cdsUF = nullptr;
    TClientDataSet* cdsAuxiliar__ = nullptr;

    // ==== cash day, cash book, chart of accounts (data/finance/uDMClient_Caixa.cpp)
    // Cash days (CAIXA: one per company, user and date) and their movements
    // (CAIXA_MOVIMENTO). Every money operation posts through VincularAOCaixa and is
    // reversed through DesvincularAOCaixa; both run in one transaction (joining the
    // caller's TTransacao) that locks the cash day, so that no movement lands in a day
    // another station closes meanwhile and two stations never open two days of one user.
    //
    // NOTE the meaning of the two day checks, which callers rely on: CaixaFechadoData and
    // CaixaFechado answer TRUE WHEN THE DAY CAN TAKE CHANGES (open), false when it is
    // closed or missing.
    //
    // The day check: true when the day of company, user and date (time ignored) is open;
    // with no day, opens it when UTILIZA_CAIXA_TESOURARIA is "N" (true when it could be
    // opened), else false. Errors: "Erro SQL "Retorno Caixa Fechado ou Aberto ":", false.
    bool CaixaFechadoData(int iIDUsuario, int iIDEmpresa, const QDateTime& dtData);
    // The same check before a dialog whose unit posts into the day: true when the day is open,
    // or missing and to be opened automatically (the unit opens it with its own writes). Only
    // reads: opens nothing, locks nothing. Errors: as CaixaFechadoData, false.
    bool CaixaAceitaMovimento(int iIDUsuario, int iIDEmpresa, const QDate& dia);
    // Opens the day of date, company and user (type "T", open, zero totals, opening time
    // now) and gives its identifier; the day already there when there is one; 0 on failure.
    int IncluirCaixaAutomatico(const QDate& dData, int iID_Empresa, int iID_Usuario);
    // Identifier of the day of date, company and user (opened when missing and
    // UTILIZA_CAIXA_TESOURARIA is "N"); 0 when none.
    int RetornaID_CaixaDiaPorUsuario(const QDate& dData, int iID_Empresa, int iID_Usuario);
    // Identifier of a day of date and company, any user (the lowest); 0 when none.
    int RetornaID_CaixaDia(const QDate& dData, int iID_Empresa);
    // True when day iIDCaixa of company and user can be changed: iIDCaixa 0, no such row of
    // that user, or not closed. False only for an existing day of that user marked "S".
    bool CaixaFechado(int iIDUsuario, int iIDEmpresa, int iIDCaixa);
    // True when movement iIDCaixaMovimento of the company belongs to day iIDCaixa.
    bool Caixa_Movimento_No_Banco(int iIDUsuario, int iIDEmpresa, int iIDCaixa, int iIDCaixaMovimento);
    // Posts one movement into the user's day of dtDataHora (sTipoCD "C" money in, "D" out;
    // description cut to 50 characters, document to 40) and gives its identifier, negated
    // when the current company's default terminal (PDV 1) has TIPO_CONEXAO 1 or more.
    // A closed or missing day: the yellow message panel, then EAbort, nothing written.
    // A day whose identifier is 0: asks whether to settle without moving the cash and, with
    // Yes and the supervisor password, writes the "B" audit row, makes sure the placeholder
    // day and movement 0 exist and gives 0 (any other answer: EAbort). Database errors
    // raise to the caller (EDatabaseError).
    int VincularAOCaixa(int idUsuario, int iIDEmpresa, int iIDPlanoConta, const QDateTime& dtDataHora,
                        const QString& sDescricao, const QString& sNumDoc, const QString& sTipoCD, Money dVCredito,
                        Money dVDebito);
    // Removes one movement: a closed day (whoever's it is) gives the yellow message panel
    // and EAbort; a movement not in that day the green warning (and nothing to delete);
    // movement 0 is never deleted. Writes the "D" audit row of the removed movement.
    // False, with the error shown and everything of this unit rolled back (the caller's
    // transaction too), when the delete fails.
    bool DesvincularAOCaixa(int iIDUsuario, int iIDEmpresa, int iIDCaixa, int iIDCaixaMovimento, const QString& sTipoCD,
                            Money dValor);
    // Remove the movements linked to a receipt / a service order (every link row's, never
    // the placeholder 0), all or none. The user's day of dtDataHora must exist ("Atenção o
    // Caixa precisa ser aberto para este Dia e Usuário. Erro de Lógica." and EAbort); a
    // linked movement of a closed day: the yellow message panel and EAbort. False, rolled
    // back, when a delete fails; true otherwise (also when nothing was linked).
    bool ExcluirCupom_Caixa_Movimento(int iIDUsuario, int iIDEmpresa, int iIDCupom, const QDateTime& dtDataHora);
    bool ExcluirOS_Caixa_Movimento(int iIDUsuario, int iIDEmpresa, int iIDOS, const QDateTime& dtDataHora);

    // ---- cash-book selections. Fragments are the caller's conditions (" and COLUMN = ?"
    // with their values) and orders; where a routine has no condition of its own the
    // condition may also begin with "where". Periods of days take every instant of them.
    bool SelecionaCaixaDiaJaExiste(const QDate& dData, int iID_Empresa, int iID_Usuario);
    // True (with "Atenção... O Caixa já foi aberto para este Dia. (<date>)") when a day of
    // that user and date other than iID exists.
    bool SelecionaCaixaJaExiste(const QDate& dData, int iID, int iID_Empresa, int iID_Usuario);
    // Days with DATA in the period, newest first, into cdsCaixa (its index cleared).
    bool SelecionaCaixaPeriodo(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl = {});
    // Days from pDtInicio on, oldest first, into cdsCaixa.
    bool SelecionaCaixaPeriodo_APartir_De(const QDate& pDtInicio, const SqlFragment& pSqlCompl = {});
    // Movements into cdsCaixa_Movimento: the caller's condition and order only.
    bool SelecionaCaixaMovimento(const SqlFragment& pSqlCompl, const SqlFragment& pSqlOrdem = {});
    // Movements of the period (DATA_HORA) whose credit plus debit is not 0.
    bool SelecionaCaixaMovimentoPeriodo(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl = {},
                                        const SqlFragment& pSqlOrdem = {});
    bool SelecionaCupomCaixaMovimento(const SqlFragment& sSqlTexto);
    bool SelecionaOSCaixaMovimento(const SqlFragment& sSqlTexto);
    // Open days of the company on pData with their users, into cdsRateioCaixa (xValor for the form).
    bool SelecionaRateioCaixa(const QDate& pData, int pID_Empresa);
    // The drawer amounts per payment type of one day into cdsCaixa_Valores_Adic, with the
    // sales of each type (xValorVenda) and the difference (xValorDif).
    bool SelecionaCaixaValoresAdic_Caixa(int pID_Caixa, int pID_Empresa);
    // Per company and payment type of the company's days in the period, into
    // DMClient->cdsAuxiliar__: valor (declared, each amount once), valor_venda (total of
    // the receipts linked to those days' movements that have a payment of the type, each
    // receipt once) and diferenca, by description.
    // `pCondicaoDia`: a further condition on the cash days (alias C), as the listing of the days has it.
    bool SelecionaCaixaValoresAdic_Periodo(const QDate& pDtInicial, const QDate& pDtFinal, int pID_Empresa,
                                           const QString& pCondicaoDia = QString());
    // Sales of the payment type in the current rows of cdsCaixa (company, user, day) and
    // cdsCaixa_Valores_Adic (type); 0 when none. The explicit form takes them as arguments.
    Money ValorVendaTipoPagto();
    Money ValorVendaTipoPagto(int idEmpresa, int idUsuario, const QDate& dia, int idTipoPagto);

    // ---- sums by plan account for a period of days (0 when nothing, or on error).
    // Fragments: no alias for CAIXA_MOVIMENTO; "c" the movement in the receipt and service
    // order sums; "BC" the bank account and "BCE" the statement line in the bank sums.
    Money SomaCaixaMovimentoPeriodo_PlanoConta(const QDate& pDtInicio, const QDate& pDtFim, int iID_Plano_Conta,
                                               const SqlFragment& pSqlCompl = {});
    Money SomaCupom_CaixaMovimentoPeriodo_PlanoConta(const QDate& pDtInicio, const QDate& pDtFim, int iID_Plano_Conta,
                                                     const SqlFragment& pSqlCompl = {});
    Money SomaOS_CaixaMovimentoPeriodo_PlanoConta(const QDate& pDtInicio, const QDate& pDtFim, int iID_Plano_Conta,
                                                  const SqlFragment& pSqlCompl = {});
    Money SomaCaixaBancoExtratoPeriodo_PlanoConta(const QDate& pDtInicio, const QDate& pDtFim, int iID_Plano_Conta,
                                                  const SqlFragment& pSqlCompl = {});
    // The latest daily balance in the period of each bank account of the plan account, added up.
    Money SomaCaixaUltimoSaldoBancoPeriodo_PlanoConta(const QDate& pDtInicio, const QDate& pDtFim, int iID_Plano_Conta,
                                                      const SqlFragment& pSqlCompl = {});

    // ---- chart of accounts
    int RetornaIDFixoPlanoConta_OS_A_Prazo();  // OS_ID_PLANO_CONTA_A_PRAZO, as the others of TDMClient
    bool SelecionaPlano_de_Contas_Crud(const SqlFragment& sWhere = {}, const SqlFragment& sOrdem = {});
    int SelecionaPlano_de_Contas_Contar(const SqlFragment& sWhere = {});
    // True when an account of the current company other than iIDComparar has the code sConta.
    bool VerificaContaExiste(const QString& sConta, int iIDComparar);
    bool LocalizaPlanoContas(const SqlFragment& pSqlCompl = {});
    // The plan accounts a posting may take, as a condition (" and ..."; column SINAL of
    // PLANO_CONTA, or of `alias`.SINAL): a credit ("+") none marked "-" or "n", a debit ("-")
    // none marked "+" or "n" (grouping levels take no postings).
    static SqlFragment CondicaoSinalPlanoConta(const QString& sSinal, const QString& alias = QString());
    bool LocalizaColaboradores(const SqlFragment& sWhere = {});
    // Per plan account of the items' product types of the invoice: id_plano_contas and
    // total_plano, into DMClient->cdsAuxiliar__ (iIDEmpresa is not needed: invoices have
    // their own identifiers).
    bool GerarLanctosPagarPorPlanoContas(int iIDNotaFiscal, int iIDEmpresa);
    // The calculated fields of the grouped receivables view cdsLRSomenteSaldo (the
    // dataset is made here; the receivables routines fill it).
    void cdsLRSomenteSaldoCalcFields(TClientDataSet& DataSet);

    // ---- point-of-sale terminals (data/sales/uDMClient_PDV.cpp)
    // Terminal 1 of the current company into cdsPDV; true when it exists.
    bool SelecinaPDVPadrao();
    TClientDataSet* cdsPDV = nullptr;
    // True when the current company's default terminal is connected (TIPO_CONEXAO 1 or
    // more): this station then leaves new documents to the terminal, and the rows it makes
    // get negated identifiers. Read once per transaction (a batch asks it for every row).
    bool PDVPadraoConectado();
    // The identifier of a new row of a table: its generator's next value, negated while the
    // default terminal is connected (PDVPadraoConectado); 0 when the generator failed.
    int NovoIDEstacao(const QString& tabela);

    TClientDataSet* cdsCaixa = nullptr;                         // calculated fields and lookupUsuario
    TClientDataSet* cdsCaixa_Movimento = nullptr;               // calculated fields and lookupPlanoContas
    TClientDataSet* cdsCaixa_Valores_Adic = nullptr;            // with TIPO_PAGAMENTO, xValorVenda, xValorDif
    TClientDataSet* cdsCupomFiscal_Caixa_Movimento = nullptr;
    TClientDataSet* cdsOrdemServico_Caixa_Movimento = nullptr;
    TClientDataSet* cdsRateioCaixa = nullptr;
    TClientDataSet* cdsPlano_Conta = nullptr;                   // xSinal, xTipo
    TClientDataSet* cdsConsPlanoContas = nullptr;
    TClientDataSet* cdsColaboradores = nullptr;

private:
    void criaDataSetPDV();
    int posteMovimento(int idUsuario, int iIDEmpresa, int iIDPlanoConta, const QDateTime& dtDataHora,
                       const QString& sDescricao, const QString& sNumDoc, const QString& sTipoCD, Money dVCredito,
                       Money dVDebito, bool& semDia);
    // Removes the cash movements a document's link rows name (not the placeholder 0) and the
    // link rows themselves (`tabela` where `colunaDocumento` = `idDocumento`), in one transaction;
    // a movement of a closed cash day refuses it all (the panel, then the silent abort).
    bool excluiMovimentosVinculados(TClientDataSet& links, int iIDUsuario, int iIDEmpresa, const QDateTime& dtDataHora,
                                    const QString& tabela, const QString& colunaDocumento, int idDocumento);
    void carregaLookupsCaixa(bool usuarios, bool planos);
    void calculaCaixa(TClientDataSet& ds);
    void calculaCaixaMovimento(TClientDataSet& ds);
    void calculaCaixaValoresAdic(TClientDataSet& ds);
    std::map<int, Money> valoresVendaCaixa_;  // sales per payment type of the day in cdsCaixa_Valores_Adic
    // The figures of the open days of the period in cdsCaixa (credits, debits, drawer
    // takings), read as the list is loaded: an open day's stored figures are those of its
    // last save, and sales and payments post into it since.
    struct FigurasAbertas { Money creditos, debitos, faturamento; };
    std::map<int, FigurasAbertas> figurasDiasAbertos_;
    void leFigurasDiasAbertos(const SqlFragment& diasAbertos);
    TClientDataSet* lookupUsuariosCaixa_ = nullptr;
    TClientDataSet* lookupPlanosCaixa_ = nullptr;

public:
    // (end of caixa routines of TDMClient2)

    // ==== receivables and payables (data/finance/uDMClient_Lancamentos.cpp)
    // Receivables (LANCAMENTO_A_RECEBER, one row per instalment) and their payments
    // (LANCAMENTO_A_RECEBER_PG); payables (LANCAMENTO_A_PAGAR) and theirs
    // (LANCAMENTO_A_PAGAR_PG). Every routine follows the query-routine convention: values
    // bound, "Erro SQL" with the routine's label on a database error, false (0, null date).
    //
    // Caller conditions (sSqlCompl, sSQLWhere, pFiltroSql ...) are " and ..." fragments
    // appended after the routine's own conditions, the order fragment (sSqlOrdem) last,
    // as " order by ...". The consultations name no aliases: a condition names a column
    // by its table (LANCAMENTO_A_RECEBER.ID_EMPRESA, CLIENTE.NOME, VENDEDOR.NOME,
    // LANCAMENTO_A_RECEBER_PG.DT_PAGAMENTO, FORNECEDOR.RAZAOSOCIAL ...). sCampoNome is
    // NOME or RAZAO; sCampoData one of the instalment's date columns (DT_EMISSAO,
    // DT_VENCIMENTO, DT_ULT_PAGTO, DATA_ENVIO, DATADEFINIUTITULO, DATA_ALT for receivables;
    // DT_EMISSAO, DT_VENCIMENTO, DT_ULT_PAGTO for payables): any other text is refused
    // with a message before any statement runs. A period covers whole days.
    // Salesperson, municipality, document type and payment type are joined outer: no
    // instalment or payment drops out of a list or a sum for want of one of them.

    // -- receivables: consultations with client data (into cdsConsulta_A_Receber)
    bool SelecionarLancamento_A_Receber(const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem, const QString& sCampoNome);
    bool SelecionarLancamento_A_Receber_Periodo(const QString& sCampoData, const QDate& dInicio, const QDate& dFinal,
                                                const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem,
                                                const QString& sCampoNome);
    bool SelecionarLancamento_A_Receber_MesAno(const QString& sCampoData, const QDate& dMesAno, const SqlFragment& sSqlCompl,
                                               const SqlFragment& sSqlOrdem, const QString& sCampoNome);
    // Into cdsLRSomenteSaldo, with QTDEEMATRASO: the instalments of the same client and
    // company due in the period that meet sWhereSubSelect (which names them as xLR.X).
    bool SelecionarLancamento_A_Receber_AgrupadoPorQtdeParc(const QString& sCampoData, const QDate& dInicio,
                                                            const QDate& dFinal, const SqlFragment& sSqlCompl,
                                                            const SqlFragment& sSqlOrdem, const QString& sCampoNome,
                                                            const SqlFragment& sWhereSubSelect);
    // Into cdsConta_a_Receber_ResumoMes: sums by month and year of the due date.
    bool SelecionarLancamento_A_ReceberResumoMes(const SqlFragment& sSqlCompl);

    // -- receivables: payments with client data
    bool SelecionarLancamento_A_Receber_Periodo_PG(const QDate& dInicio, const QDate& dFinal, const SqlFragment& sSqlCompl,
                                                   const SqlFragment& sSqlOrdem);
    // Into sds_Exec_2Camadas / sds_Con_2Camadas of this module.
    bool SelecionarLancamento_A_Receber_Periodo_PG_Agrupar(const QDate& dInicio, const QDate& dFinal,
                                                           const SqlFragment& sSqlCompl);
    bool SelecionaResumoTipoPagtoContaRecebida(const QDate& dInicio, const QDate& dFinal, const SqlFragment& sSqlCompl);

    // -- receivables of one document or client (into cdsLancamento_A_Receber unless noted)
    // A document's receivables are those of its origin letter ('C' receipt, 'P' buffet order),
    // number, client and company: receipts and orders count from 1 alike. A company of -1
    // stands for the current company.
    bool SelecionarLancamento_Receber_Cupom(int pID_Cupom, int pID_Cliente, int pID_Empresa = -1);
    bool SelecionarLancamento_Receber_CupomOrderVencto(int pID_Cupom, int pID_Cliente, int pID_Empresa = -1);
    // into sdsLancamentos_A_Receber
    bool SelecionarLancamento_Receber_CupomOrderVencto_SDS(int pID_Cupom, int pID_Cliente, int pID_Empresa = -1);
    bool SelecionarLancamento_Receber_OS(int pID_OS, int pID_Empresa);
    bool SelecionarLancamento_Receber_Pedido(int pID_Pedido, int pID_Cliente, int pID_Empresa = -1);
    bool SelecionarLancamento_Receber_Lote(int pID_Empresa, int pID_Lote);
    bool SelecionarLancamento_Receber_Aluguel(int pID_Cupom, int pID_Cliente);
    bool SelecionarLancamento_Receber_AluguelPorAdic(int pID_Cupom, int pID_Cliente, const QString& sTipo,
                                                     const QDate& dDataIni, const QDate& dDataFim);
    bool SelecionarLancamento_Receber_Cupom_IDCliente(int pID_Cliente, const SqlFragment& pFiltroSql);
    bool SelecionarLancamento_Receber_PorID(int pID, int pID_Empresa);
    bool SelecionarLancamento_Receber_Periodo(const QDate& dDataIni, const QDate& dDataFim, const SqlFragment& sSQLWhere);
    bool SelecionaLancamento_A_Receber_NossoNumero(const QString& sNossoNumero);
    bool SelecionaLancamento_A_Receber_IDs(int nID_Empresa, int nID_CLiente, const QString& nNum_Documento);
    bool SelecionarParcelasAPartir(const SqlFragment& pSqlCompl);  // into sds_Con_2Camadas
    // Open titles due in the period into cdsLanctoARecTitulos; sCampo is NOME or RAZAO.
    bool SelecionarLanctoRecTitulos_Periodo(const QDate& dDataIni, const QDate& dDataFim, const SqlFragment& sSQLWhere,
                                            const QString& sCampo);
    // Count and open balance of the same titles (into DMClient's cdsAuxiliar__); 0 and 0 when none.
    bool SelecionarLancamento_Receber_PeriodoValores(const QDate& dDataIni, const QDate& dDataFim,
                                                     const SqlFragment& sSQLWhere, double& nQtde, Money& nValor);
    // Earliest due date of the document (into sds_Exec_2Camadas); a null date when none or on error.
    // With sTipoLancamento only the instalments of that origin letter count (a receipt, an
    // order and a lot sale may carry the same number).
    QDate Pegar_Primeiro_VencimentoCliente(int idEmpresa, int idCliente, int NumNota, const QString& sTipoLancamento = QString());
    // The same counting only instalments above 0 (a lot sale's down payment is 0) of Parcela_De.
    QDate Pegar_Primeiro_VencimentoCliente_Sem_Entrada(int idEmpresa, int idCliente, int NumNota, int Parcela_De,
                                                       const QString& sTipoLancamento = QString());

    // -- payments of one receivable
    // Into cdsLancamento_A_Receber_PG, shown in order of PARCELA_PG.
    bool SelecionarLancamento_Receber_Cupom_PG(int pID_Receber, int pID_Empresa);
    // Highest PARCELA_PG of the instalment's payments (0 when none or on error). Locks the
    // instalment row first, so inside the settlement's transaction a second station
    // paying the same instalment waits and is refused instead of taking the same number.
    int SelecionarLancamento_Receber_Cupom_PG_MAX(int pID_Receber, int pID_Empresa);
    // Deletes the rent instalments of the document, client and origin due in the period
    // that have no payment (TOTAL_PAGO 0 and no payment row); true when it ran.
    bool DeletarLancamento_Receber_AluguelPorAdic(int pID_Cupom, int pID_Cliente, const QString& sTipo,
                                                  const QDate& dDataIni, const QDate& dDataFim);

    // -- payables
    bool SelecionarLancamento_A_Pagar(const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem);
    bool SelecionarLancamento_A_Pagar_Periodo(const QString& sCampoData, const QDate& dInicio, const QDate& dFinal,
                                              const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem);
    bool SelecionarLancamento_A_Pagar_Periodo_PG(const QDate& dInicio, const QDate& dFinal, const SqlFragment& sSqlCompl,
                                                 const SqlFragment& sSqlOrdem);
    bool SelecionarLancamento_A_Pagar_Periodo_PG_Agrupar(const QDate& dInicio, const QDate& dFinal,
                                                         const SqlFragment& sSqlCompl);
    bool SelecionaResumoTipoPagtoContaPagarPagas(const QDate& dInicio, const QDate& dFinal, const SqlFragment& sSqlCompl);
    bool SelecionarLancamento_Pagar_Notas(const QString& pID_Notas, const QString& pSerie_Nota, int pID_Fornecedor,
                                          int pID_Empresa);
    bool SelecionarLancamento_Pagar_Notas_IDFornecedor(int pID_Fornecedor, const SqlFragment& pFiltroSql);
    bool SelecionarLancamento_Pagar_ID(int pID);
    // The payments of the current company's payable pID_Pagar, newest first.
    bool SelecionarLancamento_Pagar_Notas_PG(int pID_Pagar);
    // Highest PARCELA_PG of the payable's payments (0 when none or on error); locks the
    // payable row first, as the receivable's.
    int SelecionarLancamento_Pagar_Notas_PG_MAX(int pID_Pagar, int pID_Empresa);

    // -- running totals, sums and deletions
    // Writes the totals of the current company's instalment; DIAS_PG is worked out by the
    // database from the due date and the payment date (null with a null date). A null date, or
    // 30/12/1899, stores a null DT_ULT_PAGTO.
    bool AtualizarMultaJurosDescontoPagamento_Lanc_A_Pagar(int pID_Pagar, int iQtdPagto, Money dMulta, Money dJuros,
                                                           Money dOutros, Money dDesconto, Money dPago,
                                                           const QDate& dtDataPagto);
    bool AtualizarMultaJurosDescontoPagamento_Lanc_A_Receber(int pID_Receber, int iQtdPagto, Money dMulta, Money dJuros,
                                                             Money dOutros, Money dDesconto, Money dPago,
                                                             const QDate& dtDataPagto);
    // The same with the fees paid (TOTAL_HONORARIOS), in one statement, for the sums of the
    // receivable's payments: the interest, other charges and fees its writer put on it
    // (ENCARGO_JUROS, ENCARGO_OUTROS, ENCARGO_HONORARIOS) are added to them.
    bool AtualizarTotaisPagamento_Lanc_A_Receber(int pID_Receber, int iQtdPagto, Money dMulta, Money dJuros, Money dOutros,
                                                 Money dDesconto, Money dPago, const QDate& dtDataPagto, Money dHonorarios);
    // Sums every stored payment of the instalment (exact decimals), the latest payment
    // date and the count, and writes them. Runs in the caller's transaction when there is
    // one (else in its own), with the instalment row locked first, so the totals always
    // equal the committed payments. Leaves the payments loaded in cdsLancamento_A_Pagar_PG /
    // cdsLancamento_A_Receber_PG on the first row. False after the message (and the
    // caller's transaction is then doomed).
    bool RecalcularTotaisLancamento_A_Pagar(int pID);
    bool RecalcularTotaisLancamento_A_Receber(int pID);
    // Sum of VALOR, average term, average DIAS_PG and count of the instalments meeting the
    // condition; zeros when none match. `dSomaSaldo`, when given, receives the sum of what is
    // still owed on them (SqlSaldoReceber / SqlSaldoPagar).
    bool PegaSomaLancamento_A_Pagar(const SqlFragment& sSQLWhere, Money& dSomaValor, double& dMediaPrazo,
                                    double& dMediaAtrazo, double& iQuantidade, Money* dSomaSaldo = nullptr);
    // What is still owed on an instalment, as SQL over its columns (qualified by `tabela` when
    // given): a receivable's VALOR + TOTAL_MULTA + TOTAL_JUROS + TOTAL_OUTROS + TOTAL_HONORARIOS
    // − TOTAL_DESCONTO − TOTAL_PAGO; a payable's the same without fees. A missing part is 0.
    static QString SqlSaldoReceber(const QString& tabela = QString());
    static QString SqlSaldoPagar(const QString& tabela = QString());
    bool PegaSomaLancamento_A_Receber(const SqlFragment& sSQLWhere, Money& dSomaValor, double& dMediaPrazo,
                                      double& dMediaAtrazo, double& iQuantidade, Money* dSomaSaldo = nullptr);
    // Deletes one instalment of that company and writes its "D" audit row, in one
    // transaction. False without a message when not found; false after the message when
    // the deletion failed (nothing deleted, no audit row).
    bool ExcluirRegContasAPagar(int iID, int iID_Empresa, int iIDUsuario);
    bool ExcluirRegContasAReceber(int iID, int iID_Empresa, int iIDUsuario);
    // The same deletion with the audit row of the client and buffet-order tabs: every column
    // of the row ("NAME:value | ") under the table "Lancamento_A_Receber".
    bool ExcluirLancamento_A_Receber(int iID, int iID_Empresa, int iIDUsuario);

    // -- calculated fields (the datasets' OnCalcFields)
    void cdsLancamento_A_ReceberCalcFields(TClientDataSet& DataSet);
    void cdsLancamento_A_Receber_PGCalcFields(TClientDataSet& DataSet);
    void cdsConsulta_A_ReceberCalcFields(TClientDataSet& DataSet);
    void cdsConsulta_A_Receber_PGCalcFields(TClientDataSet& DataSet);
    void cdsLanctoARecTitulosCalcFields(TClientDataSet& DataSet);
    void cdsLancamento_A_PagarCalcFields(TClientDataSet& DataSet);
    void cdsLancamento_A_Pagar_PGCalcFields(TClientDataSet& DataSet);
    void cdsConsulta_A_PagarCalcFields(TClientDataSet& DataSet);
    void cdsConsulta_A_Pagar_PGCalcFields(TClientDataSet& DataSet);

    TClientDataSet* cdsLancamento_A_Receber = nullptr;
    TClientDataSet* cdsLancamento_A_Receber_PG = nullptr;
    TClientDataSet* cdsConsulta_A_Receber = nullptr;
    TClientDataSet* cdsConsulta_A_Receber_PG = nullptr;
    TClientDataSet* cdsConta_a_Receber_ResumoMes = nullptr;
    TClientDataSet* cdsLanctoARecTitulos = nullptr;
    TClientDataSet* cdsLRSomenteSaldo = nullptr;
    TClientDataSet* cdsLancamento_A_Pagar = nullptr;
    TClientDataSet* cdsLancamento_A_Pagar_PG = nullptr;
    TClientDataSet* cdsConsulta_A_Pagar = nullptr;
    TClientDataSet* cdsConsulta_A_Pagar_PG = nullptr;
    // The server module's SQL dataset of receivables, read directly by one routine.
    TClientDataSet* sdsLancamentos_A_Receber = nullptr;
    // The rentals module's rent extras (IDENTIDICADOR, DESCRICAO), set by that module when
    // it is created: the lookup xlookTipoVencto reads it while it is open, empty otherwise.
    TClientDataSet* cdsIM_adicionais = nullptr;
    // (end of lancamentos routines of TDMClient2)

    // ==== cheques, bank accounts, statements (data/finance/uDMClient_Cheques.cpp)
    // -- received cheques (uDMClient_Cheques.cpp). The consultations name their tables:
    // CHEX the cheque, CHEXREP / CHEXDEV / CHEXDEP / CHEXANT its passing-on, return, deposit
    // and anticipation rows, CHEXDEVPG a return payment, CLI the client, M its municipality,
    // B the bank, V the salesperson. sCampoData is one of the date columns of those tables
    // (CHEX.VENCIMENTO, CHEXREP.DATA_REPASSE, CHEXDEVPG.DT_PAGAMENTO ...; a bare name is taken
    // as the cheque's or its detail table's column); anything else is refused with a message.
    bool SelecionarCheque_Externo(const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem);
    bool SelecionarCheque_Externo_Periodo(const QString& sCampoData, const QDate& dInicio, const QDate& dFinal,
                                          const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem);
    bool SelecionarCheque_Externo_Periodo_Pagto(const QString& sCampoData, const QDate& dInicio, const QDate& dFinal,
                                                const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem);
    // Fragments: " where ..." or " and ..." conditions and orders.
    bool SelecionarCheque_Externo_Depositado(const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem);
    bool SelecionarCheque_Externo_Antecipado(const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem);
    bool SelecionarCheque_Externo_ResumoMes(const SqlFragment& sSqlCompl);
    // Deposits and anticipations per day, account and kind. The parts' fragments name CHEX,
    // CHEXDEP / CHEXANT, BC (the account) and B.
    bool SelecionarControle_Cheque_Externo(const SqlFragment& sSqlComplCHD, const SqlFragment& sSqlComplCHA,
                                           const SqlFragment& sSqlOrdem);
    bool SelecionarControle_Cheque_Externo_Periodo(const QDate& dInicio, const QDate& dFinal,
                                                   const SqlFragment& sSqlComplCHD, const SqlFragment& sSqlComplCHA,
                                                   int iID_Empresa);
    bool SelecionarControle_Cheque_Externo_Periodo_SoAntecipado(const QDate& dInicio, const QDate& dFinal,
                                                                const SqlFragment& sSqlComplCHA, int iID_Empresa);
    bool SelecionarControle_Cheque_Externo_Periodo_SoDeposito(const QDate& dInicio, const QDate& dFinal,
                                                              const SqlFragment& sSqlComplCHD, int iID_Empresa);
    // Per payment type, the returned-cheque payments of the period, into sds_Exec_2Camadas.
    bool SelecionarLancamento_Cheque_Devolvido_PG_Agrupar(const QDate& dInicio, const QDate& dFinal,
                                                          const SqlFragment& sSqlCompl);
    void cdsConsulta_Cheque_ExternoCalcFields(TClientDataSet& DataSet);
    void cdsConsulta_Cheque_Ext_PagtoCalcFields(TClientDataSet& DataSet);
    void cdsControle_Cheque_ExternoCalcFields(TClientDataSet& DataSet);
    // xDesagio: 100 - net / gross x 100; 0 when the gross is 0.
    static Money Desagio(Money bruto, Money liquido);

    TClientDataSet* cdsConsulta_Cheque_Externo = nullptr;
    TClientDataSet* cdsConsulta_Cheque_Ext_Pagto = nullptr;
    TClientDataSet* cdsControle_Cheque_Externo = nullptr;
    TClientDataSet* cdsCheque_Externo_ResumoMes = nullptr;
    TClientDataSet* cdsCheque_Externo_Depositado = nullptr;
    TClientDataSet* cdsCheque_Externo_Antecipado = nullptr;

    // -- own cheques and cheque books (uDMClient_Cheques_Internos.cpp)
    bool SelecionaChequeInternoDoTalao(int iIDTalao);
    bool SelecionaChequeInternoDoTalaoPorDescacao(int iIDTalao, const QDate& dtIni, const QDate& dtFim,
                                                  const SqlFragment& sQlComp = SqlFragment());
    bool SelecionaChequeInternoId_Banco_Conta_Extrato(int iID);
    bool SelecionaChequeInternoId_Banco_NumCheque(int iID_Banco, int nNumCheque);
    // Marks own cheque iID cleared (STATUS "C", DATA_STATUS and DATA_ALT = Data): true when it
    // was; false when no cheque has that identifier or on a database error (with its message).
    bool ConciliaChequeId_Banco_Conta_Extrato(int iID, const QDateTime& Data);
    bool SelecionaChequeTalao_Crud(const SqlFragment& sWhere = SqlFragment(), const SqlFragment& sOrdem = SqlFragment());
    // True (after the message) when an own cheque other than iID has that number on an
    // account of that bank, branch and account number.
    bool VerificaChequeTalaoCadastrado(const QString& sNumCheque, const QString& sAgencia, const QString& sNumConta,
                                       int iID_Banco, int iID);
    // The first payable payment of the company paid with own cheque idCheque. When none:
    // return_id 0, return_DtPag today, return_Valor as it was; false.
    bool VerificarChequeVinculado_APagar(int idEmpresa, int idCheque, int& return_id, QDate& return_DtPag,
                                         Money& return_Valor);
    // xStatus: "Ch.Aberto", "Ch.Compensado", "Ch.Sustado", "Ch.Cancelado"; empty for any other.
    static QString TextoStatusChequeInterno(const QString& status);
    void cdsCheque_InternoCalcFields(TClientDataSet& DataSet);

    TClientDataSet* cdsCheque_Interno = nullptr;     // xStatus
    TClientDataSet* cdsCheque_Talao = nullptr;
    TClientDataSet* cdsCheque_TalaoDados = nullptr;  // xTipoConta

    // -- bank accounts, statements and daily balances (uDMClient_Contas.cpp)
    // Rebuilds the daily balances of the accounts that have statement lines in the period
    // and meet pSqlCompl (" and ..." naming bc, the account, and bce, the line): every
    // stored balance of those accounts in the period is removed, each day with lines gets
    // its reconciled balance, and the stored balances after the period are brought up to
    // date as well. One transaction, with the accounts locked, so two stations rebuilding
    // one account leave one row per day. True when the period had lines; false when it had
    // none or on an error (after the message; nothing changed). With bMostraMensagem the
    // progress window is shown through the dialog service. Account iID_Banco_Conta (when
    // > 0) is rebuilt even when it has no lines left in the period: its stored balances
    // there are removed, the later ones follow, and the result is true. Over every account
    // (iID_Banco_Conta <= 0), so is each account of the condition that kept a stored
    // balance in the period.
    bool GravaSaldoContaDia(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl,
                            bool bMostraMensagem, int iID_Banco_Conta = 0);
    // How long the finished progress window stays (milliseconds).
    int iEsperaSaldoRefeitoMs = 2000;
    // Credits minus debits of every line of the account; 0 when none or on error.
    Money PegaSaldoConta(int iID_Banco_Conta);
    // The same over the reconciled lines dated on or before dDia: the balance of that day.
    Money PegaSaldoContaDia(int iID_Banco_Conta, const QDate& dDia);
    // The same over the lines of that one day, reconciled or not.
    Money PegaValorCredDeb_Conta_Dia(int iID_Banco_Conta, const QDate& dDia);
    // The newest stored balance of the account dated before dDia; 0 when none.
    Money SelecionaUltimoSaldoContaDia(int iID_Banco_Conta, const QDate& dDia);
    bool VerSaldoContaDiaExiste(int iID_Banco_Conta, const QDate& dDia, const SqlFragment& pSqlCompl = SqlFragment());

    // Statement lines (alias BCE), balances (BCSD with BC and B), accounts.
    bool SelecionaContaBancoExtratoPeriodo(const QDate& pDtInicio, const QDate& pDtFim,
                                           const SqlFragment& pSqlCompl = SqlFragment());
    bool SelecionaContaBancoExtratoID(int pID);
    bool SelecionaContaBancoSaldoPeriodo(const QDate& pDtInicio, const QDate& pDtFim,
                                         const SqlFragment& pSqlCompl = SqlFragment());
    bool Excluir_Banco_Extrato(int iID_Extrato);
    // Marks the line reconciled and dated Data; "Ocorreu um erro ao conciliar o item" and
    // false on error.
    bool ConciliaVencimentoExtrato(int iID_Banco_Conta_Extrato, const QDateTime& Data);
    bool SelecionarContaBancaria(const SqlFragment& sSQL_Where = SqlFragment());
    bool SelecionaDadosContaBancaria(int iIDConta);
    int PegarCodigo_BancoPeloID(int iID);
    int PegarID_BancoPeloCodigo(int iCodigo);
    // Reverses the payable payments that came from statement line id_Banco_Conta_Extrato:
    // when one was made by another user than the logged one, both messages and the silent
    // abort (nothing deleted); otherwise every payment is deleted with its "D" audit row and
    // each payable's totals recalculated from its remaining payments, in one transaction.
    // True when done (or nothing to reverse); false after the message when it failed
    // (nothing changed).
    bool ExtornarPagtoVindoExtrato(int id_Banco_Conta_Extrato);
    // The payment that holds statement entry idExtrato other than by a payable's own entry (a
    // receivable's settled into the bank, its charges' entry, a returned cheque's payment, the
    // charges' entry of a payable's payment): `texto` names it and says where to reverse it,
    // empty when there is none. False after the "Erro SQL" message.
    bool PagamentoRecebidoDoExtrato(int idExtrato, QString& texto);

    void cdsBanco_Conta_ExtratoCalcFields(TClientDataSet& DataSet);

    TClientDataSet* cdsBanco_Conta = nullptr;          // lookCodigoBanco
    TClientDataSet* cdsBanco_Conta_Extrato = nullptr;  // calculated fields, xCheck
    TClientDataSet* cdsBanco_Conta_Saldos = nullptr;   // xSaldo
    // (end of cheques routines of TDMClient2)

    // ==== clients, suppliers, salespeople, payment forms, CFOP, ICMS, units (data/registrations/uDMClient_Cadastros.cpp)
    // -- children of clients (uDMClient_Clientes.cpp)
    bool Selecionar_Filhos(const SqlFragment& pSqlCompl = SqlFragment());
    bool Selecionar_Filhos_CRUD(const SqlFragment& pSqlCompl = SqlFragment());
    // The age routine of xIdadeAtual (birth date, today → whole years); the shell may set its own.
    static std::function<int(const QDate&, const QDate&)>& CalculaIdade();

    // -- supplier types' payments, sales regions (uDMClient_Fornecedores.cpp)
    bool SelecionaResumoTipoFornecedor(const QDate& dInicio, const QDate& dFinal, const SqlFragment& sSqlCompl = SqlFragment());
    bool SelecionaRegiaoVendedorGeral();
    bool SelecionaRegiaoVendedor(int iID_Empresa, int iID_Vendedor);
    bool SelecionaCidadesRegiao(int iID_Regiao, int iID_Empresa, int iID_Vendedor);
    // The municipality identifiers of the region, "5,9,12" ("0" when none) for display; the
    // same as integers in *ids, for an "in" list of bound values (SqlParametros::ListaIDs).
    QString RetornaIDCidadesRegiao(int iID_Regiao, int iID_Empresa, QList<int>* ids = nullptr);
    bool AlterarCidadesRegiaoVendedor(int iID_Regiao, int iID_Empresa, int iID_Vendedor, int iID_Municipio, int nIDNovoVendedor);
    // Every city row of the region still on the old salesperson (a city added at another station
    // included) moved to the new one; true also when none was left.
    bool AlterarVendedorCidadesRegiao(int iID_Regiao, int iID_Empresa, int iID_Vendedor, int nIDNovoVendedor);
    // True when the municipality is already in a region of the company (with the message), and
    // also after a database error: then the city must not be saved either.
    bool CidadeJaCadastradaOutraRegiao(int iID_Municipio, int iID_Empresa);
    // Deletes the salesperson's regions in the company with their cities (inside the caller's
    // transaction, when there is one); false after the "Erro SQL" message.
    bool ExcluirRegioesVendedor(int iID_Vendedor, int iID_Empresa);

    // -- payment types of a payment form, SMS (uDMClient_Cadastros.cpp)
    bool Seleciona_FormaPagamento_TipoPagamentoID(int iID);
    bool SelecionaSmsClientes();
    bool SelecionarEmpresaSMS(int nIDEmpresa);
    // The clear password of an SMS provider account (a clear value of an older database reads as
    // it is); empty, after a message, when it cannot be read on this computer.
    QString SenhaEmpresaSMS(int nIDEmpresaSMS);
    // The same for the current row of cdsEmpresas_SMS.
    QString SenhaEmpresaSMSAtual();
    // Stores the password protected; false after the message.
    bool GravarSenhaEmpresaSMS(int nIDEmpresaSMS, const QString& sSenha);

    TClientDataSet* cdsClienteFilhos = nullptr;            // calculated xIdadeAtual
    TClientDataSet* cdsVendedor_Regiao = nullptr;          // lookupVendedor
    TClientDataSet* cdsVendedor_Regiao_Municipio = nullptr;  // lookupMunicipio, lookupVendedor, lookupUF
    TClientDataSet* cdsFormaPagamento_TipoPagamento = nullptr;  // lookupTipoPagamento, calculated ID and DESCRICAO
    TClientDataSet* cdsSMS_CLIENTES = nullptr;
    TClientDataSet* cdsEmpresas_SMS = nullptr;  // a clear SENHA is stored protected when posted
    TClientDataSet* sds_Con_2Camadas = nullptr;
    // (end of cadastros routines of TDMClient2)

    // ==== products (data/registrations/uDMClient_Produtos.cpp)
    bool LocalizaSomenteProdutoEmpresa(const SqlFragment& pSqlCompl);  // " where 1=1" + fragment
    bool SelecionaFOTO_PRODUTO_ID(int iID);
    // The picture bytes as the product's FOTO (an empty picture stores null).
    bool GravarFotoProduto(int iID, const QByteArray& xImagem);
    bool ExcluirFotoProduto(int iID);

    TClientDataSet* cdsFOTO = nullptr;
    TClientDataSet* cdsConsultaSomenteProduto = nullptr;
    // The product types (ID, DESCRICAO of TIPOPRODUTO, by ID) the product lookup filters by.
    TClientDataSet* cdsTIPOPRODUTO = nullptr;
    // (end of produtos routines of TDMClient2)

    // ==== stock, VIP discounts, loyalty, terminals (data/sales/uDMClient_Estoque.cpp)
    // Fragments: conditions (" and ...") after the routine's own " where ..."; orders
    // beginning " order by".
    bool SelecionaTipoLanctoEstoqueDia(const SqlFragment& sWhere, const SqlFragment& sOrder);

    // ---- VIP discounts
    bool SelecionaDescontoVIPID(int nIDDesconto);
    bool SelecionaDescontoVIP(const SqlFragment& sWhere);
    // The product's rates in every category. pPrVenda and pPrCusto are the product's
    // sale and cost prices (as the product form holds them) for xPR_Venda, xPR_Venda_VIP
    // and xMarkup.
    bool SelecionarDescontoVIP_ProdutoID(int pID_Produto, Money pPrVenda, Money pPrCusto);
    bool SelecionarDescontoVIPProdDescontoID(int pID_Produto, int pIDDesconto);
    // The prices the calculated fields of cdsProduto_Desconto_VIP use.
    Money dPrVendaDescontoVIP;
    Money dPrCustoDescontoVIP;
    // xPR_Venda_VIP: the price less DESCONTO per cent when DESCONTO is above 0.
    static Money PrecoVendaVIP(Money prVenda, Money desconto);
    // xMarkup: (VIP price / cost - 1) x 100 when DESCONTO is above 0 and the cost is not
    // 0; null otherwise.
    static QVariant MarkupVIP(Money prVendaVIP, Money prCusto, Money desconto);

    // ---- loyalty
    bool SelecionaFidelidadeEmpresa(int pID_Empresa, const SqlFragment& sWhere, const SqlFragment& sOrder);
    bool SelecionaConsFidelidadeEmpresa(int pID_Empresa, const SqlFragment& sWhere, const SqlFragment& sOrder);
    bool SelecionaFidelidadeProdutos(int pID_Fidelidade, int pID_Empresa);
    bool SelecionaClonarFidelidadeProdutos(int pID_Fidelidade, int pID_Empresa);  // into cdsAuxiliar__
    bool SelecionaFidelidadeBrindes(int pID_Fidelidade, int pID_Empresa);
    // The points rows of the company whose receipt was not cancelled at the terminal.
    bool SelecionaConsFidelidadeCupomEmpresa(int pID_Empresa, const SqlFragment& sWhere, const SqlFragment& sOrder);

    // ---- product companions
    bool ConsultaProduto_Acomp(const SqlFragment& sWhere);
    bool SelecionaProduto_Acomp(const SqlFragment& sWhere);
    bool SelecionaProduto_AcompItem(int nIDProduto);
    bool SelecionaProduto_AcompPorItem(int nIDProduto, int nIdItem);  // into cdsAuxiliar__
    bool ClonarProdutoAcompItem(int iID_PRODUTO, int iID_ACOMPAN, Money dPR_VENDA);

    TClientDataSet* cdsTipoEstoqueDia = nullptr;  // calculated xAtivo, xCredito_Debito
    TClientDataSet* cdsDesconto_VIP = nullptr;    // calculated xAtivo
    TClientDataSet* cdsProduto_Desconto_VIP = nullptr;  // lookDescontoVIP, xPR_Venda, xPR_Venda_VIP, xMarkup
    TClientDataSet* cdsConsProdutoDescontoVIP = nullptr;
    TClientDataSet* cdsFidelidade = nullptr;
    TClientDataSet* cdsConsFidelidade = nullptr;
    TClientDataSet* cdsFidelidade_Produto = nullptr;   // lookProduto
    TClientDataSet* cdsFidelidade_Brindes = nullptr;   // lookProduto
    TClientDataSet* cdsFidelidade_Cupom = nullptr;
    TClientDataSet* cdsProduto_Acompan = nullptr;      // lookProduto
    TClientDataSet* cdsProduto_Acompan_Item = nullptr; // lookProduto, lookAcompanhamento
    TClientDataSet* cdsConsProduto_Acomp = nullptr;
    // (end of estoque routines of TDMClient2)

    // ==== receipts, quotes, service orders, sales totals (data/sales/uDMClient_Vendas.cpp)
    // Quotes (ORCAMENTO, items ORCAMENTO_ITEM, payment lines ORCAMENTO_PAGAMENTO) and
    // service orders (ORDEMSERVICO, ORDEMSERVICOITEM, OSPAGAMENTO). The selections by
    // period or number add no company condition: callers pass it in their fragment.
    // Report aliases: O the quote / OS the order, C client, F payment form, V salesperson,
    // U user. (data/sales/uDMClient_Vendas_Orcamento.cpp)
    bool SelecionaOrcamentoDia(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp = SqlFragment());
    bool SelecionaOrcamentoID(int pID);
    bool SelecionaOrcamentoItem(int pNumero);
    int SelecionaOrcamentoItemMax(int pNumero);  // 0 when none
    bool SelecionaOrcamentoPagamentos(int pNumero);
    // Per payment type into sds_Exec_2Camadas: DESCRICAO, ValorPagto.
    bool SelecionaOrcamentoPagamentosPeriodo(const QDate& dInicio, const QDate& dFim, const SqlFragment& pSqlCompl,
                                             bool bUsarData);
    bool RelOrcamento(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl, bool bUsarData);
    bool RelOrcamentoRelatorio(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl,
                               const SqlFragment& pSqlOrdem);
    bool SomatorioPeriodoOrcamento(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl);
    // The item deletions and payment-line deletions: one transaction each, "D" audit rows
    // written after the applied deletion; false when nothing was found (the quote item
    // with its message) or the deletion failed (nothing deleted, no audit row).
    bool ExcluirRegOrcamentoItem(int iCodigo, int iIDOrcamento, int iIDUsuario);
    bool ExcluirRegOrcamentoPagamentos(int iIDOrcamento, int iIDUsuario);
    bool SelecionaOrdemServicoDia(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp = SqlFragment());
    bool SelecionaOSDia(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp = SqlFragment());
    bool SelecionaOrdemServicoID(int pID);
    bool SelecionaOrdemServicoItem(int pNumero);
    bool SelecionaOrdemServicoItemID_OS(int iIDOS);
    int SelecionaOrdemServicoItemMax(int pNumero);  // 0 when none
    bool SelecionaOSPagamentos(int pNumero);
    // Into the main module's sds_Con_2Camadas: DESCRICAO, ValorPagto.
    bool SelecionaOSPagamentosPeriodo(const QDate& dInicio, const QDate& dFim, const SqlFragment& pSqlCompl, bool bUsarData);
    bool SelecionaOSTipoPagamentosPeriodo(const QDate& dInicio, const QDate& dFim, const SqlFragment& pSqlCompl,
                                          bool bUsarData);
    bool RelOrdemServico(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl, bool bUsarData);
    bool ExcluirRegOrdemServicoItem(int iCodigo, int iIDOS, int iIDUsuario);
    bool DefinirItemComoServico(int pID, int pID_OS, int pID_Empresa, int pID_Produto);
    bool DefinirItemComoRevisao(int pID, int pID_OS, int pID_Empresa, int pID_Produto);

    // -- receipt summaries and the region check (data/sales/uDMClient_Vendas_Relatorios.cpp)
    bool SelecionarCupom_ResumoPagto(const SqlFragment& sSqlCompl);
    bool SelecionarCupom_AnaliseClientePagto(const SqlFragment& sSqlCompl);
    // True (after the message) when a salesperson of the region has receipts.
    bool RegiaoComVendas(int iID_Regiao);

    // Calculated fields.
    static void cdsOrcamentoItemRelCalcFields(TClientDataSet& DataSet);
    static void cdsOrcamentoRelCalcFields(TClientDataSet& DataSet);
    static void cdsOrdemServicoItemRelCalcFields(TClientDataSet& DataSet);
    static void cdsOrdemServicoRelCalcFields(TClientDataSet& DataSet);
    // Amount of a quote item: quantity x price with its surcharge rate added and its discount
    // rate taken off; the one routine behind the quote's item list, totals and prints.
    static Money SubTotalItemOrcamento(Money preco, Money quantidade, Money taxaDesconto, Money taxaAcrescimo);

    TClientDataSet* cdsOrcamento = nullptr;
    TClientDataSet* cdsOrcamento_Item = nullptr;
    TClientDataSet* cdsOrcamentoItemRel = nullptr;     // xSubTotal
    TClientDataSet* cdsOrcamento_Pagamento = nullptr;  // the payment type's description
    TClientDataSet* cdsOrcamentoRel = nullptr;
    TClientDataSet* cdsOrdemServico = nullptr;
    TClientDataSet* cdsOrdemServicoItem = nullptr;
    TClientDataSet* cdsOrdemServicoItemRel = nullptr;  // xSubTotal
    TClientDataSet* cdsOSPagamento = nullptr;          // the payment type's description and flags
    TClientDataSet* cdsOrdemServicoRel = nullptr;
    TClientDataSet* cdsCupom_ResumoPagto = nullptr;
    TClientDataSet* cdsCupomAnaliseCliente = nullptr;  // xSomaPagto, xItens
    // (end of vendas routines of TDMClient2)

    // ==== exchange credit and promotions (data/sales/uDMClient_Consignado.cpp, uDMClient_Promocao.cpp)
    // Adds an exchange credit of the client in the company in one atomic step: the row is
    // made when missing, so two stations crediting a new client at once end with one row
    // holding both amounts. Amounts may be negative (a reopened receipt undoes its credit).
    bool InserirAlterarTotalTroca(int idCli, int idEmp, Money ValorHAver);
    bool SaldaTroca(int idCli, int idEmp, Money ValorUsado);
    // The credit balance when above 0, otherwise 0 (also with no row or on error).
    Money TotalTrocaCliente(int idCli, int idEmp);
    bool SelectTrocaCliente(const SqlFragment& pSqlCompl = SqlFragment());
    TClientDataSet* cdsCliente_Troca_Haver = nullptr;  // xSaldo_Valor_Haver

    // Promotions. Caller conditions are fragments with bound values; the aliases are
    // P the promotion, PE its company, PI its item, PP its price row, PR the product.
    bool Seleciona_PromocaoID(int iID);
    bool Seleciona_Promocao_EmpresaID(int iID_Promocao);
    bool Seleciona_Promocao_ItemID(int iID_Promocao);
    bool Seleciona_Promocao_PrecoID(int iID_Promocao);
    bool Consulta_Promocao(const SqlFragment& sWhereTexto, const SqlFragment& sOrdem = SqlFragment());
    bool Consulta_Promocao_Empresa(int iID_Promocao);
    bool Consulta_Promocao_Item(const SqlFragment& sWhereTexto);
    int Consulta_Promocao_Item_Count(int idPromocao);
    bool Consulta_Promocao_Item_PrecoFixo(int idPromocao);
    // The other promotions (never iID_Promocao itself) that share a product, a payment-form
    // group of the list and a company of the list with promotion iID_Promocao.
    bool Consulta_Conflitos_Promocao_Item(int iID_Promocao, const QList<int>& sListaFormaPagamento,
                                          const QList<int>& sListaEmpresa, const SqlFragment& sWhereTexto = SqlFragment());
    bool Consulta_Conflitos_Promocao_ItemSDS(int iID_Promocao, const QList<int>& sListaFormaPagamento,
                                             const QList<int>& sListaEmpresa, const SqlFragment& sWhereTexto = SqlFragment());
    // The number of the current company's products that match (sector from their stock
    // row); their ID and CODBAR left open on sds_Exec_2Camadas.
    int Produtos_Inserir_Promocao_Item(const SqlFragment& sWhereTexto);
    // The promotion in force now for product, company and payment-form group: with several,
    // the latest start, then the highest ID. False with 0 and empty texts when none.
    bool Verificar_Promocao_Venda(int iID_Empresa, int iID_Produto, int iID_FormaPagamento_grupo, Money& dValorTaxa,
                                  QString& sTipoValorTaxa, QString& sComoTratarPromo);
    QString Verifica_Item_Promocao_Barra(const QString& sCodBarra, int idPromocao);
    // The promotional price of PRVENDA: kind "V" the price itself, otherwise less the
    // percentage, rounded to cents.
    static Money ValorTaxaPromocao(const QString& tipo, Money prVenda, Money valorTaxa);
    static QString TextoComoTratar(const QString& letra);
    static QString TextoTipoAplicacao(const QString& letra);
    static QString TextoPrecoFixo(const QString& letra);
    TClientDataSet* cdsPromocao = nullptr;                    // xComo_Tratar, xTipo_Aplicacao
    TClientDataSet* cdsPromocao_Item = nullptr;
    TClientDataSet* cdsPromocao_Empresa = nullptr;
    TClientDataSet* cdsPromocao_Preco = nullptr;              // xLookupFormaGrupo
    TClientDataSet* cdsProduto_Estacao = nullptr;
    TClientDataSet* cdsConsulta_Promocao = nullptr;
    TClientDataSet* cdsConsulta_Promocao_Item = nullptr;      // xValorTaxa, xMargemFinal
    TClientDataSet* cdsConsulta_Conflitos_Promocao = nullptr; // xValorTaxa, xMargemfinal
    TClientDataSet* sdsConflito_Promocao = nullptr;
    // (end of exchange-credit and promotion routines of TDMClient2)

    // ==== invoices, NF-e numbers, stored XML, tax tables (data/fiscal/uDMClient_Fiscal.cpp)
    // -- SAT equipment and the NF-e number sequence (data/fiscal/uDMClient_Fiscal_NFe.cpp)
    bool SelecionaEquipamentosSat(const SqlFragment& sWhere = SqlFragment());
    // CODIGO_ATIVACAO is stored protected (a clear value posted through cdsSAT is protected
    // before it is written); its clear text in the current row of cdsSAT, a clear value of
    // an older database as it is, empty after a message when it cannot be read here.
    QString CodigoAtivacaoSAT();
    // Sequence rows of the company / of that number (as an integer) and series / of that ID.
    bool SelecionarSequencialNFe_Empresa(int iID_Empresa);
    bool SelecionarSequencialNFe_PorNumeroSerie(const QString& sNumero, const QString& sSerie);
    bool SelecionaSequencialNFe_Insert(int iID);
    // The row of the highest number of the series of the current company into
    // sdsSequencial_Nfe; false when the series has none.
    bool SelecionaSequencialNFe(const QString& sSerie);
    // The number after the one sdsSequencial_Nfe holds (1 when it holds none).
    int ProximoNumeroSequencialNFe();
    // Records the number for the series of the current company, under the series' lock;
    // refuses (message, false) a number that is not an integer or is taken already.
    bool NFe_Inserir_Sequencia(const QString& sNumero, const QString& sSerie);
    // Frees the number (compared as an integer: "000123" frees "123").
    bool NFe_Ecluir_Sequencia(const QString& sNumero, const QString& sSerie);
    // Takes the next number of the series of the current company and records it, under the
    // series' lock, so that two stations never take one number; 0 after a message when it
    // could not.
    int NFe_Proximo_Numero_Sequencia(const QString& sSerie);

    TClientDataSet* cdsSAT = nullptr;              // calculated xStatus
    TClientDataSet* cdsSequencial_NFe = nullptr;
    TClientDataSet* sdsSequencial_Nfe = nullptr;

    // -- DIFAL and interstate rates (data/fiscal/uDMClient_Fiscal_Tributos.cpp)
    bool LocalizaDifalOrigemDestino(const SqlFragment& pSqlCompl = SqlFragment());
    bool LocalizaDifalFCP(const SqlFragment& pSqlCompl = SqlFragment());
    bool LocalizaDifalFCPNCM(int nID_NCM, int nID_UF);
    bool LocalizaDifalUFOrigem_Destino(int nID_UF_Origem, int nID_UF_Destino);
    bool SelecionaCupomItemDifal(int nIDCupom, int nID_Empresa);
    // Deletes the DIFAL rows of one receipt item (before the item is written again).
    bool ExcluirCupomItemDifal(int nIDCupom, int nIDCupomItem, int nID_Empresa);
    bool SelecionaNotaItemDifal(int nIDNota);
    // The calculated fields of cdsTrib_UF_ORI_DES.
    void cdsTrib_UF_ORI_DESCalcFields(TClientDataSet& DataSet);

    TClientDataSet* cdsTRIB_DIFAL_ORI_DES = nullptr;     // xUF_Origem, xUF_Destino
    TClientDataSet* cdsTrib_Difal_FCP = nullptr;         // lookNCM, lookUF
    TClientDataSet* cdsCupomItem_Difal = nullptr;        // lookProduto
    TClientDataSet* cdsNotaFiscal_Item_Difal = nullptr;  // lookProduto
    TClientDataSet* cdsTrib_UF_ORI_DES = nullptr;        // calculated fields

    // -- referenced documents, triangular operations, NF-e candidates (data/fiscal/uDMClient_Fiscal_DI.cpp)
    bool SelecionaNotasFiscaisRef(int nIDNota, int nIDNotaRef, int nIDEmpresa);      // cdsNotaFiscal_Referenciada
    bool SelecionaCupomFiscaisRef(int nIDCupom, int nIDCupomRef, int nIDEmpresa);    // cdsCupomFiscal_Referenciado
    // Per note referenced by the note: key-digit, model, supplier's state and CNPJ, MESANO
    // (YYMM of the issue date), number and series, into cdsConsNotaFiscal_Ref.
    bool SelecionaNotasFiscaisRefPorID(int nIDNota, int nIDEmpresa);
    // The same for receipts referenced by the receipt (model 1, the client's state and CNPJ).
    bool SelecionaCupomFiscaisRefPorID(int nIDCupom, int nIDEmpresa);
    bool SelecionaNotasFiscalTriangulo(int pID, int pID_Cupom, int pID_Empresa);     // cdsNotaFiscal_Triangulo
    // The receipt's triangular rows with the linked note's ID_NOTAFISCAL, NUMERO, SERIE.
    bool SelecionaConsNotasFiscalTriangulo(int pID_Cupom, int pID_Empresa);
    // Validated sale receipts and validated outgoing notes of the period, by number, into
    // cdsLotesNFe; the two name columns are taken only from the name columns of the client
    // (NOME, RAZAO) and of the supplier (NOMEFANTASIA, RAZAOSOCIAL).
    bool SelecionarLotesNFe(const QDate& dInicio, const QDate& dFinal, const SqlFragment& sSqlComplCupom,
                            const SqlFragment& sSqlComplSaida, const QString& sCampoNomeCupom,
                            const QString& sCampoNomeSaida);

    TClientDataSet* cdsNotaFiscal_Referenciada = nullptr;
    TClientDataSet* cdsCupomFiscal_Referenciado = nullptr;
    TClientDataSet* cdsConsNotaFiscal_Ref = nullptr;
    TClientDataSet* cdsConsCupomFiscal_Ref = nullptr;
    TClientDataSet* cdsNotaFiscal_Triangulo = nullptr;
    TClientDataSet* cdsConsNF_Triangulo = nullptr;
    TClientDataSet* cdsLotesNFe = nullptr;
private:
    // Small caches of the fiscal lookups: state abbreviations, NCM codes, product texts.
    QString ufFiscal(int id);
    QString ncmFiscal(int id);
    QString produtoFiscal(int id);
    std::map<int, QString> ufsFiscal_, ncmsFiscal_, produtosFiscal_;
    bool ufsFiscalLidas_ = false;
public:
    // (end of fiscal routines of TDMClient2)

    // ==== anticipation, refinancing and renegotiation, collection, IGP-M (data/finance/uDMClient_Antecipacao.cpp,
    // uDMClient_Refinanciamento.cpp, uDMClient_Cobranca.cpp, uDMClient_IGPM.cpp)
    // Caller conditions are " and ..." fragments with their values, orders " order by ...";
    // the consultations name their tables (LANCAMENTO_A_RECEBER, LANCAMENTO_ANTECIPACAO,
    // LANCAMENTO_A_RECEBER_ANT, LANCAMENTO_A_RECEBER_ANTECIPADO, BANCO_CONTA, BANCO, CLIENTE,
    // COBRANCA_LANCAMENTO_A_RECEBER, EMPRESA_COBRANCA, TIPO_COBRANCA, COBRANCA_ACORDO ...).
    // sCampoData names a date column of the consultation (checked against a list: anything
    // else is refused with a message before any statement runs); periods cover whole days.
    // Salesperson, municipality and document type are joined outer.

    // -- anticipation batches and bank titles (uDMClient_Antecipacao.cpp)
    // One title of batch iID_LANC_ANTECIPADO (current company); "Erro Insert SQL" on failure.
    bool GravarLancamentosAntecipados(int iID_LANC_RECEBER, int iID_LANC_ANTECIPADO, const QString& iNossoNumero,
                                      Money dValorJuros, Money dValorTitulo);
    // TOTAL_TITULOS_JUROS of the batch; "Erro UPDATE SQL" on failure.
    bool GravarTotalJurosAntecipacao(int iID, Money dTotalJuros);
    // One title of a batch, as GravarLancamentosAntecipados takes it.
    struct TituloAntecipado {
        int idLancamentoReceber = 0;
        QString nossoNumero = QStringLiteral("0");
        Money valorJuros;
        Money valorTitulo;
    };
    // The titles of a batch and its interest total (the sum of theirs), in one transaction:
    // all of them or none. False after the failing write's message.
    bool GravarTitulosAntecipacao(int iID_LANC_ANTECIPADO, const QList<TituloAntecipado>& titulos);
    bool SelecionarLancamento_Antecipacao_ID(int pID);
    bool SelecionarLancamento_Antecipado_Periodo(const QString& sCampoData, const QDate& dInicio, const QDate& dFinal,
                                                 const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem);
    bool SelecionarLancamento_A_Receber_ANT(const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem);
    bool SelecionarLancamento_A_Receber_ANT_Periodo(const QString& sCampoData, const QDate& dInicio, const QDate& dFinal,
                                                    const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem);
    bool SelecionaLancamento_A_Receber_Antecipado_CRUD(const SqlFragment& sSqlCompl);
    bool SelecionarTitulo_Bancario_Periodo(const QString& sCampoData, const QDate& dInicio, const QDate& dFinal,
                                           const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem,
                                           const QString& sCampoNome);
    bool SelecionarControle_Titulos_Bancario_Periodo(const QDate& dInicio, const QDate& dFinal,
                                                     const SqlFragment& sSqlCompl, int iID_Empresa);
    bool SelecionaAntecipacoesPeriodo_CRUD(const QDate& dInicio, const QDate& dFinal, const SqlFragment& sSqlCompl);
    bool SelecionaAntecipacoesPeriodo_Relatorio(const QDate& dInicio, const QDate& dFinal, const SqlFragment& sSqlCompl);
    // Gives the instalment (ID and company) a new bank account and title number: slip made
    // ("S"), not sent ("N"), defined today.
    bool TrocarTituloBanco_Lanc_A_Receber(int pID_Receber, int pID_Empresa, int pIdBancoConta, const QString& pNossoNumero);
    // Record the last title / remittance number of the bank account. A counter never moves
    // down (a lower number leaves it as it is). False after the message when the write
    // fails or the account does not exist.
    bool AtualizaUltimoNossoNumero(int nNossoNumero, int nIDBancoConta);
    bool AtualizaUltimoNumeroRemessa(int nRemessa, int nIDBancoConta);
    // Reserves the next nQuantidade title numbers of the bank account in one locked step
    // (ULTIMO_NOSSO_NUMERO moves past them): nPrimeiro receives the first; the numbers
    // nPrimeiro .. nPrimeiro + nQuantidade - 1 are this caller's alone, whatever other
    // stations reserve at the same time. False after the message (nothing reserved).
    bool ReservarNossoNumero(int nIDBancoConta, int nQuantidade, int& nPrimeiro);
    void cdsConsulta_A_Receber_ANTCalcFields(TClientDataSet& DataSet);
    // The days an anticipated title is charged for: calendar days between its due date and
    // the day of the batch's sending, either way (the time of day counts for nothing). The
    // batch's stored interest is counted with them, and its printed rows show them.
    static int DiasAntecipacao(const QDate& vencimento, const QDateTime& envio);
    void cdsConsulta_Lanc_AntecipadoCalcFields(TClientDataSet& DataSet);
    void cdsConsulta_Titulo_BancarioCalcFields(TClientDataSet& DataSet);
    void cdsControle_Titulo_BancarioCalcFields(TClientDataSet& DataSet);
    TClientDataSet* cdsLancamento_antecipacao = nullptr;
    TClientDataSet* cdsLancamento_A_Receber_Antecipado = nullptr;
    TClientDataSet* cdsAntecipacao_RecebiveisRel = nullptr;
    TClientDataSet* cdsConsulta_A_Receber_ANT = nullptr;
    TClientDataSet* cdsConsulta_Lanc_Antecipado = nullptr;
    TClientDataSet* cdsConsulta_Titulo_Bancario = nullptr;
    TClientDataSet* cdsControle_Titulo_Bancario = nullptr;
    TClientDataSet* cdsAntecipacao_Recebiveis = nullptr;

    // -- refinancing and renegotiation (uDMClient_Refinanciamento.cpp)
    // Inserts the control row and gives the identifier of this very row; -1 after the message.
    int Grava_Controle_Refinanciamento(int iID_Empresa, int iID_CLIENTE, int iNUM_NOTA, Money dVALOR_PRESENTE_AMORT,
                                       int iPARC_INIC_AMORT, int iPARC_FIM_AMORT, Money dVALOR_PAGO_AMORT,
                                       Money dSALDO_DEVEDOR, int iQUANT_PARC_REFIN, double dCOEFICIENTE,
                                       Money dVALOR_PRESTACAO, const QDate& dtPRIMEIRO_VENCIMENTO, int iIDUsuario,
                                       const QString& sTipoMovimento, double dIGPM_Aplicado);
    bool SelecionaLanctoRecRefinanciamento(int nID_Refinanciamento);
    bool Selecionar_Controle_Refinanciado(int iID_Empresa, int iID_CLIENTE);
    bool Selecionar_Controle_Refinanciado_Mov_Banco(int iRefinanciamento);  // into sds_Con_2Camadas
    // Sum of TOTAL_PAGO of the receivables the refinancing created (any company): instalments from
    // 1 on that are not in its backup; 0 when none or on error.
    Money VerificaLanctoRecRefinanciamento_TotalPago(int nID_Refinanciamento);
    int SelecionaMaxRefinanciamento();
    bool SelecionaLancamento_A_Receber_ListaRefinanciamento(int nID_Empresa, int nID_CLiente, int Parcela,
                                                            const QString& nNum_Documento);
    TClientDataSet* cdsLancto_a_rec_contrrefi = nullptr;
    TClientDataSet* cdsLANCTO_A_REC_REFINAN = nullptr;

    // -- collection agencies, agreements, history (uDMClient_Cobranca.cpp)
    bool SelecionarEmpresaCobranca(const SqlFragment& sSqlCompl);
    bool SelecionarCobrancaAcordo(const SqlFragment& sSqlCompl);
    bool SelecionarVinculoContaCobranca(const SqlFragment& sSqlCompl);
    bool VerificaVinculoContaCobranca(const SqlFragment& sSqlCompl);
    bool ExcluirVinculoContaCobranca(int iID_Empresa_Cobranca, int iID_Lancamento_A_Receber, int iID_Empresa);
    bool ExcluirVinculoLancamento_Cobranca(int iID_Lancamento_A_Receber, int iID_Empresa);
    // With bInnerJoin: instalments linked to an agency and not in an agreement; otherwise
    // every instalment with its link data when there is one.
    bool SelecionarCobrancaContasAReceber(const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem,
                                          const QString& sCampoNome, bool bInnerJoin);
    // As above in the period, with (bAcordo) or without an agreement.
    bool SelecionarCobrancaContasAReceber_Periodo(const QString& sCampoData, const QDate& dInicio, const QDate& dFinal,
                                                  const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem,
                                                  const QString& sCampoNome, bool bInnerJoin, bool bAcordo);
    bool SelecionarAcordoContasAReceber_Periodo(const QString& sCampoData, const QDate& dInicio, const QDate& dFinal,
                                                const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem,
                                                const QString& sCampoNome);
    bool SelecionaHistoricoCobrancaIDLanctoRec(int pID);
    void cdsContas_CobrancaCalcFields(TClientDataSet& DataSet);
    TClientDataSet* cdsTipo_Cobranca = nullptr;
    TClientDataSet* cdsEmpresa_Cobranca = nullptr;
    TClientDataSet* cdsCobranca_Acordo = nullptr;
    TClientDataSet* cdsCobranca_Lancamento_a_Receber = nullptr;
    TClientDataSet* cdsHistorico_Cobranca = nullptr;
    TClientDataSet* cdsContas_Cobranca = nullptr;
    TClientDataSet* cdsContas_Acordo = nullptr;

    // -- IGP-M (uDMClient_IGPM.cpp). Months are walked in order of year and month.
    // Compounds INDICE_MES of the month given and of every later stored month; 0 when that
    // month is not stored or on error.
    double Pegar_IGPM_Nao_Aplicado(int iMesUlt_Reajuste, int iAnoUlt_Reajuste);
    double Pegar_IGPM_MesAno(int iMes, int iAno);                  // INDICE_ANO; 0 when absent
    double Pegar_IGPM_AcumuladoDozeMeses(int iMes, int iAno);      // INDICE_DOZEMESES; 0 when absent
    double Pegar_IGPM_Ultimos_12meses();                           // INDICE_DOZEMESES of the latest month
    double Pegar_IGPM_Ultimo_MesAno(int& iMes, int& iAno);         // INDICE_ANO of the latest month
    bool VerificaNecessidadeReajuste_IGPM();
    // The index client: the program's (TBC_IGPM::GetInstance) when none is given.
    bool Verifica_IGPM_Mes_Lancado(TBC_IGPM* cliente = nullptr);
    bool Verifica_IGPM_Mes_Lancado_BaseLocal();
    // Stores the latest published month with its year (the value's own year) and
    // twelve-month accumulations; a failed accumulation stores nothing. True when inserted.
    bool Gravar_IGPM_BancoCentral(TBC_IGPM* cliente = nullptr);
    TClientDataSet* cdsIGPM = nullptr;  // calculated xANOMES ("5/2018")

private:
    void criaDataSetsAntecipacao();
    void criaDataSetsRefinanciamento();
    void criaDataSetsCobranca();
    void criaDataSetsIGPM();

public:
    // (end of anticipation, refinancing, collection and IGP-M routines of TDMClient2)

private:
    void criaDataSetsEmpresas();
    void criaDataSetsCaixa();
    void criaDataSetsLancamentos();
    void criaDataSetsCheques();
    void criaDataSetsCadastros();
    void criaDataSetsProdutos();
    void criaDataSetsEstoque();
    void criaDataSetsVendas();
    void criaDataSetsTrocaHaver();
    void criaDataSetsPromocao();
    struct TConsultaPreparada;
    std::shared_ptr<TConsultaPreparada> promocaoVenda_;  // Verificar_Promocao_Venda
    void criaDataSetsFiscal();
    void criaDataSetsFiscalDI();  // called by criaDataSetsFiscal
    // The company a document selection is given (-1: the current company).
    int EmpresaDoDocumento(int pID_Empresa) const;
    TDMClient* main_;
};

extern TDMClient* DMClient;
extern TDMClient2* DMClient2;
