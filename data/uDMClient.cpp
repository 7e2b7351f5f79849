/*
 * Gives the client data modules their datasets and runs their SQL, turning failures into messages
 * for the user. AddDataSet pairs a dataset with a server provider by name, and WireHandlers then
 * gives the registered datasets their key and error handlers. Selects go through Seleciona and
 * open a dataset; direct statements go through execOrThrow, whose exceptions the calling routine
 * mostly turns into a message and a false or empty result. The error counter and the record of the
 * last loss of connection told are shared by all modules, so one loss is not announced by each of
 * them. Both modules create their datasets first and wire them last.
 */
#include "data/uDMClient.h"
#include "data/ErroBanco.h"
#include "data/DatabaseFile.h"
#include "data/ErrosDaUnidade.h"
#include "data/uDMServer.h"
#include "data/Transacao.h"
#include "data/ReferenceDatabase.h"
#include "data/uLog.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/IniFile.h"

#include <QSqlError>
#include <atomic>
#include <QSqlQuery>

// Null while there is no main module. GetID reads the current company through this pointer, also
// for datasets of the other modules.
TDMClient* DMClient = nullptr;
TDMClient2* DMClient2 = nullptr;

namespace {

QString dbErrorText(const QSqlError& e)
{
    // The database's own text is preferred; the full Qt text serves only when the driver gave
    // none.
    const QString t = e.databaseText().trimmed();
    return t.isEmpty() ? e.text().trimmed() : t;
}

// Runs a statement on the main connection; throws EDatabaseError on failure.
void execOrThrow(QSqlQuery& q, const QString& sql, const QVariantList& values)
{
    if (!q.prepare(sql)) throw EDatabaseError(dbErrorText(q.lastError()), q.lastError().nativeErrorCode());
    // Values are bound in list order, so the list must follow the order of the question marks.
    for (const QVariant& v : values) q.addBindValue(TDataSetProvider::ToDatabase(v, TFieldType::ftUnknown));
    if (!q.exec()) throw EDatabaseError(dbErrorText(q.lastError()), q.lastError().nativeErrorCode());
}

// Runs a statement with its values: the one prepared for the transaction running on the
// connection when there is one, else `proprio`. Returns the query that ran; throws
// EDatabaseError on failure.
QSqlQuery& execOrThrow(const QSqlDatabase& db, QSqlQuery& proprio, const QString& sql, const QVariantList& values)
{
    // A statement already prepared for the running transaction is used again instead of being
    // prepared anew.
    QSqlQuery* q = TTransacao::Preparada(db, sql);
    if (!q) {
        q = &proprio;
        if (!q->prepare(sql)) throw EDatabaseError(dbErrorText(q->lastError()), q->lastError().nativeErrorCode());
    }
    // Binding by index overwrites what an earlier run left in a reused query. The list must hold a
    // value for each placeholder, or an old one could stay in place.
    for (int i = 0; i < values.size(); ++i) q->bindValue(i, TDataSetProvider::ToDatabase(values[i], TFieldType::ftUnknown));
    if (!q->exec()) throw EDatabaseError(dbErrorText(q->lastError()), q->lastError().nativeErrorCode());
    // The result is either the transaction's query or the caller's `proprio`. The caller reads
    // what it needs, calls finish(), and must not use the reference once `proprio` is out of
    // scope.
    return *q;
}

// The datasets whose rows get their identifiers from the routines that fill them.
const std::set<QString> kNoNewRecordDM1 = {
    "cdsCFOP", "cdsProdutoSubSetor", "cdsPerfil_Permissao", "cdsCupomItem", "cdsCupomItemRel", "cdsBalancoItem",
    "cdsBalancoItemRel", "cdsAuxiliar__", "cdsAuxCarne", "cdsNotaFiscalItem", "cdsVendedorConsigItem", "cdsVendedorConsig_Item_Cupom",
    "cdsCheque_Externo_Repassado", "cdsCheque_Externo_Devolvido", "cdsAuxiliarMySql", "cdsMunicipiosSQL",
    "cdsProdutoEstoque", "cdsCupomFiscalCCE", "cdsNotaFiscalCCE", "cdsUsuario_Empresas", "cdsClientes_KORVA",
    // Its rows live in the stored-XML database, whose trigger gives them their ID.
    "cdsArquivosNFe",
};
// Names are compared exactly with those given to AddDataSet. A dataset whose name is missing here,
// or spelled differently, gets GetID and so draws a new identifier at each insert.
const std::set<QString> kNoNewRecordDM2 = {
    "cdsOrcamento_Item", "cdsOrcamentoItemRel", "cdsAcessos", "cdsCupomFiscal_Caixa_Movimento", "cdsFOTO",
    "cdsVendedor_Regiao_Municipio", "cdsOrdemServico_Caixa_Movimento", "cdsCheque_Externo_Antecipado",
    "cdsCheque_Externo_Depositado", "cdsControle_Cheque_Externo", "cdsAntecipacao_Recebiveis",
    "cdsAntecipacao_RecebiveisRel", "cdsCliente_Troca_Haver", "cdsConsulta_A_Pagar", "cdsConsulta_Titulo_Bancario",
    "cdsControle_Titulo_Bancario", "cdsLancamento_A_Receber_Antecipado", "cdsTrib_UF_ORI_DES", "cdsPromocao",
    "cdsConsulta_Promocao", "cdsPromocao_Item", "cdsPromocao_Preco", "cdsNotaFiscal_Referenciada",
    "cdsPromocao_Empresa", "cdsFormaPagamento_TipoPagamento", "cdsCupomFiscal_Referenciado", "cdsProduto_Acompan",
    "cdsProduto_Acompan_Item", "cdsProduto_Desconto_VIP", "cdsContas_Cobranca", "cdsCobranca_Lancamento_a_Receber",
    "cdsApp_Mensagens", "cdsFidelidade_Produto", "cdsFidelidade_Brindes",
};

} // namespace

// ------------------------------------------------------------------ TDMClientBase

TDMClientBase::TDMClientBase(TDMServer* server, QObject* parent) : QObject(parent), server_(server)
{
    // Not among the module's paired datasets: nothing is ever inserted through them.
    sds_Con_2Camadas = new TClientDataSet(QStringLiteral("sds_Con_2Camadas"), this);
    // These two are given their providers by full name and are not registered, so DataSet() does
    // not find them and WireHandlers does not touch them.
    sds_Con_2Camadas->SetProvider(server_->Provider(QStringLiteral("sds_Con_2Camadas")));
    sds_Exec_2Camadas = new TClientDataSet(QStringLiteral("sds_Exec_2Camadas"), this);
    sds_Exec_2Camadas->SetProvider(server_->Provider(QStringLiteral("sds_Exec_2Camadas")));
    cdsExecSQL__ = AddDataSet(QStringLiteral("cdsExecSQL__"));
}
TDMClientBase::~TDMClientBase() = default;

TClientDataSet* TDMClientBase::AddDataSet(const QString& cdsName, const QString& defaultCommand)
{
    // Asking twice for a name returns the first dataset, and the command given the second time is
    // ignored.
    if (TClientDataSet* existing = DataSet(cdsName)) return existing;
    auto* ds = new TClientDataSet(cdsName, this);
    // The first three characters are cut and replaced: cdsCliente is paired with the provider
    // sdsCliente. GetID cuts the name in the same way to find the table, so a dataset's name has
    // to be "cds" plus the table's name wherever new rows need a key.
    const QString base = cdsName.mid(3);
    ds->SetProvider(server_->Provider(QStringLiteral("sds") + base, defaultCommand));
    datasets_[cdsName] = ds;
    // A dataset added after the module was wired (by a form, on first use) gets the
    // same handlers as the others.
    if (wired_) wireOne(cdsName, ds);
    return ds;
}

// Registers a dataset without a provider; its rows have to be put in by other code. One registered
// before WireHandlers is still wired with the rest, so cdsClientes_KORVA needs its place in
// kNoNewRecordDM1 to go without GetID.
TClientDataSet* TDMClientBase::AddLocalDataSet(const QString& cdsName)
{
    if (TClientDataSet* existing = DataSet(cdsName)) return existing;
    auto* ds = new TClientDataSet(cdsName, this);
    datasets_[cdsName] = ds;
    return ds;
}

TClientDataSet* TDMClientBase::DataSet(const QString& cdsName) const
{
    auto it = datasets_.find(cdsName);
    return it == datasets_.end() ? nullptr : it->second;
}

// For callers that can't go on without the dataset: an unknown name raises EKorva, where DataSet()
// returns null.
TClientDataSet& TDMClientBase::cds(const QString& cdsName) const
{
    if (TClientDataSet* ds = DataSet(cdsName)) return *ds;
    throw EKorva(QStringLiteral("Conjunto de dados '%1' não encontrado").arg(cdsName));
}

QStringList TDMClientBase::DataSetNames() const
{
    QStringList l;
    for (const auto& [name, ds] : datasets_) l << name;
    return l;
}

void TDMClientBase::WireHandlers(const std::set<QString>& noNewRecordHandler)
{
    // The list is kept, not just used here, because AddDataSet consults it for datasets created
    // later. A second call replaces the list and wires all registered datasets again.
    noNewRecord_ = noNewRecordHandler;
    wired_ = true;
    for (auto& [name, ds] : datasets_) wireOne(name, ds);
}

void TDMClientBase::wireOne(const QString& name, TClientDataSet* ds)
{
    // Both assignments overwrite what was there. Code that wants its own OnNewRecord or
    // OnReconcileError has to set it after the wiring, or it is lost.
    if (noNewRecord_.count(name) || ds == cdsExecSQL__) ds->OnNewRecord = nullptr;
    else ds->OnNewRecord = [this](TClientDataSet& d) { GetID(d); };
    ds->OnReconcileError = [this](TClientDataSet& d, const QString& e, TUpdateKind k, TReconcileAction& a) { GetError(d, e, k, a); };
}

// Runs when a row is inserted and fills its key and company before the user types anything. For
// cdsCliente the server is asked for the next identifier of "Cliente".
void TDMClientBase::GetID(TClientDataSet& DataSet)
{
    const QString table = DataSet.Name().mid(3);
    // The key is the first stored field: calculated fields may be declared before the
    // fields the query brings.
    for (int i = 0; i < DataSet.FieldCount(); ++i) {
        // Only the first field that isn't calculated gets the identifier, then the loop ends. In
        // cdsCliente_Acompanhar, for instance, xTipo_Contato is declared in the constructor and
        // has to be passed over.
        if (DataSet.Fields(i).Calculated()) continue;
        DataSet.Fields(i).SetValue(server_->GenID(table));
        break;
    }
    // Tables without a company column are left alone; with no main module the company is 0.
    if (TField* f = DataSet.FindField(QStringLiteral("ID_EMPRESA")))
        f->SetValue(DMClient ? DMClient->idEmpresa_DM : 0);
}

namespace {
// Goes up with each error passed to GetError or mostraErroSQL, silent aborts excepted. Comparing
// ErrosReportados() before and after a call tells a failed select from an empty one, since
// Seleciona returns false for both.
std::atomic<quint64> errosReportados{0};
// The loss the user was last told about (the count of attachments made again at the time), and
// whether any.
std::atomic<quint64> perdaAvisada{0};
// A separate flag is needed because 0 is a valid count in perdaAvisada: the first loss can come
// before any attachment was made again.
std::atomic<bool> algumaPerdaAvisada{false};
}  // namespace

quint64 TDMClientBase::ErrosReportados() { return errosReportados; }

// True means the error was a connection failure and the user has been told, now or earlier, so the
// caller shows nothing more. False leaves the message to the caller.
bool TDMClientBase::AvisaSeConexaoPerdida(const QString& error)
{
    // Only the first line of the lost-transaction text is looked for, so an error that carries
    // just that line is recognised too.
    const bool transacao = error.contains(TTransacao::TextoTransacaoPerdida().section('\n', 0, 0));
    const TMotivoFalhaConexao motivo = ClassificaFalhaConexao(error);
    // Where the main database is, to name the server (the password is not needed for that).
    auto local = [](QString& location, QString& user) {
        TIniFile ini(TDMServer::ConnectionFilePath());
        location = ini.ReadString(QStringLiteral("KORVA"), QStringLiteral("database"), QString()).trimmed();
        user = ini.ReadString(QStringLiteral("KORVA"), QStringLiteral("user_name"), QString()).trimmed();
    };
    // A lost transaction is kept out of this branch because it has a text of its own, added
    // further down.
    if (!transacao && motivo == TMotivoFalhaConexao::ServidorInalcancavel) {
        // The attachment could not be made again: each attempt is told, nothing was written.
        QString location, user;
        local(location, user);
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\n") + TextoMotivoFalhaConexao(motivo, location, user)
                    + QStringLiteral("\nNada foi gravado. O que foi digitado continua na tela; quando o servidor voltar, "
                                     "grave novamente."));
        return true;
    }
    if (!transacao && motivo != TMotivoFalhaConexao::ConexaoPerdida) return false;
    const quint64 perdas = TDMServer::Reconexoes();
    // One loss usually makes several statements fail. If the count is 3 when the first is told,
    // later errors with the count still at 3 stay silent; once it reaches 4, the next loss is told
    // again.
    if (algumaPerdaAvisada && perdaAvisada == perdas) return true;
    // Recorded before the message is shown, so an error arriving while the message is open isn't
    // told a second time.
    algumaPerdaAvisada = true;
    perdaAvisada = perdas;
    QString location, user;
    local(location, user);
    QString texto = QStringLiteral("Atenção...\n") + TextoMotivoFalhaConexao(TMotivoFalhaConexao::ConexaoPerdida, location, user);
    if (transacao) texto += QStringLiteral("\n") + TTransacao::TextoTransacaoPerdida();
    BringApplicationToFront();
    ShowMessage(texto);
    return true;
}

void TDMClientBase::GetError(TClientDataSet& DataSet, const QString& error, TUpdateKind, TReconcileAction&)
{
    // Counted before the connection check, so an error whose message is held back still shows in
    // ErrosReportados(). The reconcile action is left as the dataset passed it.
    ++errosReportados;
    if (AvisaSeConexaoPerdida(error)) return;
    BringApplicationToFront();
    // A row another station changed meanwhile is a refusal of its own, told in its own words.
    if (DataSet.ChangedElsewhere()) ShowMessage(QStringLiteral("Atenção...\n") + error);
    else
        ShowMessage(QStringLiteral("Ocorreu um erro ao gravar registro") + '\n' + QStringLiteral("Erro: ")
                    + ErroBanco::ParaUsuario(error, QString(), &DataSet));
}

void TDMClientBase::MostraErroSQL(const QString& label, const QString& error) { mostraErroSQL(label, error, QString()); }

void TDMClientBase::MostraErroSQL(const QString& label, const std::exception& e)
{
    // An abort is a deliberate stop and shows nothing. EDatabaseError is tested before EKorva
    // because its native code has to reach ErroBanco; the other kinds pass an empty code.
    if (dynamic_cast<const EAbort*>(&e)) return;
    if (const auto* b = dynamic_cast<const EDatabaseError*>(&e)) mostraErroSQL(label, b->message(), b->nativeCode());
    else if (const auto* k = dynamic_cast<const EKorva*>(&e)) mostraErroSQL(label, k->message(), QString());
    else mostraErroSQL(label, QString::fromUtf8(e.what()), QString());
}

void TDMClientBase::mostraErroSQL(const QString& label, const QString& error, const QString& codigo)
{
    // A refusal the program raised itself (the silent abort) has been told in its own words.
    if (error == QLatin1String(EAbort().what())) return;
    // The order matters: an error held by TErrosDaUnidade is counted although nothing is shown
    // yet, and the unit gets it before the connection check can open a message in the middle of
    // the writes.
    ++errosReportados;
    const QString texto = QStringLiteral("Erro SQL \"%1\":").arg(label) + '\n' + ErroBanco::ParaUsuario(error, codigo);
    // Inside a unit of several writes its caller tells the user, once.
    if (TErrosDaUnidade::Guarda(texto)) return;
    if (AvisaSeConexaoPerdida(error)) return;
    BringApplicationToFront();
    ShowMessage(texto);
}

// Closes the dataset, gives it the statement and values, and opens it. False means no rows or an
// error; in the second case the message has already been handled.
bool TDMClientBase::Seleciona(TClientDataSet& ds, const QString& sql, const QVariantList& values, const QString& label)
{
    HourglassCursor cursor;
    try {
        ds.Close();
        ds.SetCommandText(sql);
        // Without this the values of the previous statement would stay ahead of the new ones and
        // shift each placeholder.
        ds.Params().Clear();
        for (const QVariant& v : values) ds.Params().Add(v);
        ds.Open();
        return !ds.IsEmpty();
    } catch (const std::exception& e) {
        // The cursor goes back to normal before the message, which otherwise would wait for an
        // answer under the hourglass.
        cursor.restore();
        MostraErroSQL(label, e);
    }
    return false;
}

bool TDMClientBase::AbreRascunho(TClientDataSet& ds, const SqlFragment& statement, const QString& label)
{
    ds.ClearFields();
    return Seleciona(ds, statement, label);
}

// Gives the first column of the first row. An invalid QVariant means no row or an error, while a
// row holding NULL gives a valid but null one; callers that test isValid() tell them apart.
QVariant TDMClientBase::ConsultaValor(const QString& sql, const QVariantList& values, const QString& label)
{
    HourglassCursor cursor;
    try {
        QSqlDatabase db = server_->Conexao();
        QSqlQuery proprio(db);
        // Asks the driver for numbers as text, so that decimals aren't rounded through a double.
        // It applies to this query only, not to one taken from the transaction.
        proprio.setNumericalPrecisionPolicy(QSql::HighPrecision);
        QSqlQuery& q = execOrThrow(db, proprio, sql, values);
        QVariant v;
        if (q.next()) v = q.value(0);
        // Frees the result, which matters when the query belongs to the transaction and will run
        // again. The value has to be read before this.
        q.finish();
        return v;
    } catch (const EKorva& e) {
        cursor.restore();
        MostraErroSQL(label, e);
    }
    return QVariant();
}

// True means the statement ran, even if it changed no row; ExecutaAlterando is the one that
// requires a change.
bool TDMClientBase::Executa(const QString& sql, const QVariantList& values, const QString& label)
{
    HourglassCursor cursor;
    try {
        QSqlDatabase db = server_->Conexao();
        QSqlQuery proprio(db);
        execOrThrow(db, proprio, sql, values).finish();
        return true;
    } catch (const EKorva& e) {
        cursor.restore();
        MostraErroSQL(label, e);
    }
    return false;
}

bool TDMClientBase::ExecutaAlterando(const QString& sql, const QVariantList& values, const QString& label)
{
    HourglassCursor cursor;
    try {
        // Zero rows, or the -1 Qt gives when the driver can't tell, count as not altered.
        return ExecutaContando(sql, values) > 0;
    } catch (const EKorva& e) {
        cursor.restore();
        MostraErroSQL(label, e);
    }
    return false;
}

// Shows no message: errors go up to the caller, which must catch them.
int TDMClientBase::ExecutaContando(const QString& sql, const QVariantList& values)
{
    QSqlDatabase db = server_->Conexao();
    QSqlQuery proprio(db);
    QSqlQuery& q = execOrThrow(db, proprio, sql, values);
    // Read before finish(), because Qt answers -1 for a query that is no longer active.
    const int linhas = q.numRowsAffected();
    q.finish();
    return linhas;
}

// ------------------------------------------------------------------ TDMClient

TDMClient::TDMClient(TDMServer* server, QObject* parent) : TDMClientBase(server, parent)
{
    setObjectName(QStringLiteral("DMClient"));
    // The condition ID = -1 is meant to bring the columns without rows;
    // SelecionaConfig_Gerais_Empresa later replaces the statement.
    cdsConfiguracoesGerais = AddDataSet(QStringLiteral("cdsConfiguracoesGerais"),
                                        QStringLiteral("select * from CONFIGURACOES_GERAIS where ID = -1"));
    cdsEmpresa = AddDataSet(QStringLiteral("cdsEmpresa"), QStringLiteral("select * from EMPRESA order by ID"));
    cdsCliente = AddDataSet(QStringLiteral("cdsCliente"), QStringLiteral("select * from CLIENTE where ID = -1 order by NOME"));
    cdsCupomItem = AddDataSet(QStringLiteral("cdsCupomItem"), QStringLiteral("select * from CUPOMITEM where ID = -1"));
    cdsLog = AddDataSet(QStringLiteral("cdsLog"), QString::fromLatin1(kLogSelect) + QStringLiteral(" where L.ID = -1"));
    cdsLog->AddCalcField(QStringLiteral("xAcao"), TFieldType::ftString, 40).SetDisplayLabel(QStringLiteral("Ação Ocorrida"));
    cdsLog->OnCalcFields = [this](TClientDataSet& ds) { cdsLogCalcFields(ds); };
    // Filled from the reference database, not through a provider.
    cdsClientes_KORVA = AddLocalDataSet(QStringLiteral("cdsClientes_KORVA"));
    criaDataSetsEmpresas();
    criaDataSetsCaixa();
    criaDataSetsLancamentos();
    criaDataSetsCheques();
    criaDataSetsCadastros();
    criaDataSetsProdutos();
    criaDataSetsEstoque();
    criaDataSetsVendas();
    criaDataSetsFiscal();
    // Comes after the datasets are created, so one pass wires them all with this module's list.
    DataModuleCreate();
}

void TDMClient::DataModuleCreate()
{
    WireHandlers(kNoNewRecordDM1);
}

// Takes the text of an error that no routine handled. It does not go through mostraErroSQL, so it
// isn't added to ErrosReportados().
void TDMClient::ManipulaExcecoes(const QString& errorText)
{
    // A lost attachment is told once, in Portuguese, however it reached here.
    if (AvisaSeConexaoPerdida(errorText)) return;
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Korva - Captura de Erro interno") + '\n' + QStringLiteral("Error:") + ErroBanco::ParaUsuario(errorText) + '\n'
                + QStringLiteral(">>>Se o problema persistir reinicie a \"Aplicação-Korva\".<<<"));
}

bool TDMClient::ExecutaSQL(const QString& pTextoSQL) { return ExecutaSQL(pTextoSQL, {}); }

// A failure only gives false and brings the program to the front, without a message;
// ExecutaSQL_Exception is the form that tells the user.
bool TDMClient::ExecutaSQL(const QString& pTextoSQL, const QVariantList& values)
{
    HourglassCursor cursor;
    try {
        QSqlQuery q(server_->Conexao());
        execOrThrow(q, pTextoSQL, values);
        return true;
    } catch (const EKorva&) {
        cursor.restore();
        BringApplicationToFront();
    }
    return false;
}

bool TDMClient::ExecutaSQL_Exception(const QString& pTextoSQL)
{
    return Executa(pTextoSQL, {}, QStringLiteral("Script"));
}

bool TDMClient::ExecutaSQLMySql(const QString& pTextoSQL) { return ExecutaSQLMySql(pTextoSQL, {}); }

bool TDMClient::ExecutaSQLMySql(const QString& pTextoSQL, const QVariantList& values)
{
    HourglassCursor cursor;
    try {
        // The connection parameters belong to the reference database, so the statement is no part
        // of a transaction on the main connection.
        TReferenceDatabase ref(server_->ReferenceConnectionParams());
        ref.Execute(pTextoSQL, values);
        return true;
    } catch (const EKorva& e) {
        cursor.restore();
        MostraErroSQL(QStringLiteral("Script MySql"), e);
    }
    return false;
}

bool TDMClient::Verificar_Registro_Existe(const QString& sTextoSQL) { return Verificar_Registro_Existe(sTextoSQL, {}); }

bool TDMClient::Verificar_Registro_Existe(const QString& sTextoSQL, const QVariantList& values)
{
    HourglassCursor cursor;
    try {
        QSqlQuery q(server_->Conexao());
        // Has to be set before the statement runs. One step forward is enough, as only the
        // presence of a first row counts.
        q.setForwardOnly(true);
        execOrThrow(q, sTextoSQL, values);
        return q.next();
    } catch (const EKorva& e) {
        cursor.restore();
        MostraErroSQL(QStringLiteral("Script - Verificar se Registro Existe"), e);
    }
    return false;
}

bool TDMClient::ConfereTipoDocumentoParcela(int idTipoDocumento, int parcela)
{
    // A check that fails with an error also ends as not registered, so the caller stops in both
    // cases.
    if (Verificar_Registro_Existe(QStringLiteral("select 1 from TIPODOCUMENTO where ID = ?"), {idTipoDocumento})) return true;
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção...\rO Tipo do Documento %1 da parcela Nº %2 não está cadastrado: informe um tipo de documento "
                               "cadastrado.")
                    .arg(idTipoDocumento)
                    .arg(parcela));
    return false;
}

int TDMClient::Obter_ID_GenId(const QString& sGenerator)
{
    // A generator name can't be bound as a value and goes into the statement as text, so it must
    // be a plain identifier: a letter, then letters, digits, _ or $. "GEN_X1" passes; "1X" or a
    // name with a space is refused and gives 0.
    static const QRegularExpression ident(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]*$"));
    if (!ident.match(sGenerator).hasMatch()) {
        MostraErroSQL(QStringLiteral("Script - Obeter GenID"), QStringLiteral("Nome de gerador inválido: %1").arg(sGenerator));
        return 0;
    }
    // With a step of 0, gen_id returns the generator's current value without advancing it, so this
    // reserves no number.
    const QVariant v = ConsultaValor(QStringLiteral("select gen_id(%1,0)as xID from rdb$database").arg(sGenerator), {},
                                     QStringLiteral("Script - Obeter GenID"));
    return v.isValid() ? int(v.toLongLong()) : 0;
}

bool TDMClient::SelecionaConfig_Gerais_Empresa(int iID_Empresa)
{
    // Set before the select, so it holds the company asked for even when no settings are found.
    idEmpresaConfigGerais = iID_Empresa;
    return Seleciona(*cdsConfiguracoesGerais, QStringLiteral("select * from CONFIGURACOES_GERAIS where ID_EMPRESA = ?"),
                     {iID_Empresa}, QStringLiteral("Seleciona Configurações Gerais Empresa..."));
}

int TDMClient::Quantidade_Empresa_Cadastradas_SDS()
{
    const QVariant v = ConsultaValor(QStringLiteral("select count(ID) as Qtd from EMPRESA"), {}, QStringLiteral("Conta Empresa"));
    // 0 stands both for an empty table and for a failed query, whose error has been reported by
    // then.
    return v.isValid() ? v.toInt() : 0;
}

int TDMClient::ID_Empresa_Unica_SDS()
{
    // The first company is the one of the lowest number, not whichever row the table hands out first.
    const QVariant v = ConsultaValor(QStringLiteral("select first 1 ID from EMPRESA order by ID"), {}, QStringLiteral("ID da Empresa unica"));
    return v.isValid() ? v.toInt() : 0;
}

// ------------------------------------------------------------------ TDMClient2

TDMClient2::TDMClient2(TDMServer* server, TDMClient* main, QObject* parent) : TDMClientBase(server, parent), main_(main)
{
    setObjectName(QStringLiteral("DMClient2"));
    criaDataSetsEmpresas();
    criaDataSetsCaixa();
    criaDataSetsLancamentos();
    criaDataSetsCheques();
    criaDataSetsCadastros();
    criaDataSetsProdutos();
    criaDataSetsEstoque();
    criaDataSetsVendas();
    criaDataSetsFiscal();
    criaDataSetsAntecipacao();
    criaDataSetsRefinanciamento();
    criaDataSetsCobranca();
    criaDataSetsIGPM();
    DataModuleCreate();
}

void TDMClient2::DataModuleCreate()
{
    WireHandlers(kNoNewRecordDM2);
}

bool TDMClient2::ExecutaSQL_ExceptionDM2(const QString& pTextoSQL)
{
    HourglassCursor cursor;
    try {
        QSqlQuery q(server_->Conexao());
        execOrThrow(q, pTextoSQL, {});
        return true;
    } catch (const EKorva& e) {
        cursor.restore();
        // Passes the text instead of the exception, so no native code goes along. A second message
        // then shows the statement itself, for the user to hand on.
        MostraErroSQL(QStringLiteral("Script SQL Direta DM2"), e.message());
        ShowMessage(QStringLiteral("Script Error:") + '\n' + pTextoSQL + '\n'
                    + QStringLiteral("Favor mandar um \"Print\" ao Administrador do Sistema."));
    }
    return false;
}
