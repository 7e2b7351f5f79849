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
    // Shell hook: closes the in-process wait window when one is open (the bar-code check
    // closes it before its message).
    std::function<void()> FecharJanelaEsperaAberta;

    // ---- changes
    // Purchase and cost prices of a product and of its stock rows (the current
    // company's only when USAR_PRECO_PROD_EMPRESA is "S"), in one transaction.
    // CST_ENTRADA takes sCST as received ("000" when blank); sCFOP has no effect.
    bool AlteraPrecoProduto(int iCodigo, Money fPrCompra, Money fRateio, double fRedBaseCalcICMS, const QString& sCST,
                            const QString& sCFOP);
    // A new product (no stock row). A blank codbar gives the internal code of the new
    // row's identifier. *pNovoID (when given) receives that identifier.
    bool InserirNovoProduto(int id_icms, int id_unidademedida, int id_ncm_sh, const QString& codbar, const QString& cst,
                            const QString& descricao, const QString& reffabricante, Money preco, int id_produto_marca,
                            const QString& ncm, int* pNovoID = nullptr);
    bool ExcluirRegProd_Forn(int iProduto, int iFornecedor, int iIDUsuario);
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
    // The highest sub-sector number of the sector (0 when none); -1 after a database
    // error, so that the caller numbers nothing.
    int ContarSubSetorProduto(int iSetor);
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
    // The missing stock rows of the product in every company; a failing one is reported
    // and the others still made. True only when every missing row was made.
    bool CriarEstoqueProdutoTodasEmpresa(int iCodigo, Money nVlCompra, Money nVLCusto, Money nVLVenda, Money nVL_Viagem,
                                         int idSetor, int idSubSetor, const QString& sAtivo, const QString& sMostrar_app);
    bool SelecionaEmpresasProdutoEstoque();  // every company into cdsAuxiliar__
    // ESTOQUE plus ("+") or minus ("-") the quantity; the result may go below zero. A
    // missing stock row or another sign changes nothing and is reported (false).
    bool AlteraEstoque(int iCodigo, int iEmpresa, Money fQuantidade, const QString& sSinal);
    // The stock set by a count or an adjustment (also its last-count quantity and time).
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
    // The company whose stock rows a new company's stock starts from.
    static constexpr int kEmpresaModeloEstoque = 14;
    // The current company's stock rows from those of kEmpresaModeloEstoque, in one
    // transaction (refused when the company has any stock row already).
    bool GerarEstoqueInicialEmpresa();
    // PRODUTO.DT_ULTIMA_ENTRADA := the later of dtNota and the company's latest invoice
    // of the product. True when the date query ran.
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
    // (end of cadastros routines of TDMClient2)

    // ==== products (data/registrations/uDMClient_Produtos.cpp)
    bool LocalizaSomenteProdutoEmpresa(const SqlFragment& pSqlCompl);  // " where 1=1" + fragment
    bool SelecionaFOTO_PRODUTO_ID(int iID);
    // The picture bytes as the product's FOTO (an empty picture stores null).
    bool GravarFotoProduto(int iID, const QByteArray& xImagem);
    bool ExcluirFotoProduto(int iID);

    TClientDataSet* cdsFOTO = nullptr;
    TClientDataSet* cdsConsultaSomenteProduto = nullptr;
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
