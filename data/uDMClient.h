// The main client data module: the client datasets that forms show and edit,
// the state of the running program (current company, user, edition switches),
// the handlers every dataset shares, and the query routines.
#pragma once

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

class TDMServer;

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

    // "Erro SQL "<label>":" + line break + the error text.
    static void MostraErroSQL(const QString& label, const QString& error);

protected:
    TDMServer* server_;
    std::map<QString, TClientDataSet*> datasets_;
private:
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

    // Current value of the generator (not advanced); 0 when none or on error.
    int Obter_ID_GenId(const QString& sGenerator);

    // ---- the audit log (uLog.cpp)
    // Writes one row of LOG when the company's SALVAR_LOG is "S"; true when written.
    bool ExecutaSQLLog(int pID_Usuario, const QString& pAcao, const QString& pTabela, const QDateTime& pDataHora,
                       const QString& pCamposAlterados);
    // The log rows from pDtInicio at 00:01:01 to pDtFim at 23:59:59 with the user's name,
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
    int Retorna_Codigo_da_UF(const QString& sUF);
    QString Retorna_Estado_do_Codigo(int iCodigo);
    QString Retorna_UF_do_Codigo(int iCodigo);
    bool LocalizaTransportadora(const SqlFragment& sWhere);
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
    // (end of caixa routines of TDMClient)

    // ==== receivables and payables (data/finance/uDMClient_Lancamentos.cpp)
    // (end of lancamentos routines of TDMClient)

    // ==== cheques, bank accounts, statements (data/finance/uDMClient_Cheques.cpp)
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

    // -- payment forms, CFOP, ICMS, units (data/registrations/uDMClient_Cadastros.cpp)
    // The three payment-form selections raise a database error to the caller.
    void SelectFormaPagamento(const SqlFragment& pSQLCompl = SqlFragment());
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
    // (end of produtos routines of TDMClient)

    // ==== stock, VIP discounts, loyalty, terminals (data/sales/uDMClient_Estoque.cpp)
    // (end of estoque routines of TDMClient)

    // ==== receipts, quotes, service orders, sales totals (data/sales/uDMClient_Vendas.cpp)
    // (end of vendas routines of TDMClient)

    // ==== invoices, NF-e numbers, stored XML, tax tables (data/fiscal/uDMClient_Fiscal.cpp)
    // (end of fiscal routines of TDMClient)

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
    void criaDataSetsFiscal();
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
    // (end of caixa routines of TDMClient2)

    // ==== receivables and payables (data/finance/uDMClient_Lancamentos.cpp)
    // (end of lancamentos routines of TDMClient2)

    // ==== cheques, bank accounts, statements (data/finance/uDMClient_Cheques.cpp)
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
    // True when the municipality is already in a region of the company (with the message), and
    // also after a database error: then the city must not be saved either.
    bool CidadeJaCadastradaOutraRegiao(int iID_Municipio, int iID_Empresa);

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
    // (end of produtos routines of TDMClient2)

    // ==== stock, VIP discounts, loyalty, terminals (data/sales/uDMClient_Estoque.cpp)
    // (end of estoque routines of TDMClient2)

    // ==== receipts, quotes, service orders, sales totals (data/sales/uDMClient_Vendas.cpp)
    // (end of vendas routines of TDMClient2)

    // ==== invoices, NF-e numbers, stored XML, tax tables (data/fiscal/uDMClient_Fiscal.cpp)
    // (end of fiscal routines of TDMClient2)

private:
    void criaDataSetsEmpresas();
    void criaDataSetsCaixa();
    void criaDataSetsLancamentos();
    void criaDataSetsCheques();
    void criaDataSetsCadastros();
    void criaDataSetsProdutos();
    void criaDataSetsEstoque();
    void criaDataSetsVendas();
    void criaDataSetsFiscal();
    TDMClient* main_;
};

extern TDMClient* DMClient;
extern TDMClient2* DMClient2;
