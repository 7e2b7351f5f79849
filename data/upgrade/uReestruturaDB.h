// The schema upgrade: a fixed, ordered list of steps, each a list of statements run and
// committed one by one against the live database.
#pragma once

#include <optional>

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <stdexcept>

#include "data/ReestruturaConcluida.h"

// What became of one statement.
enum class StatementOutcome {
    Executed,      // ran and was committed
    AlreadyThere,  // its object or row exists already (a repeated run)
    AlreadyDone,   // it drops something that is gone already
    KeptWider,     // it would narrow a column that holds wider values; the server keeps the wider type
    MissingObject, // a table or column it needs does not exist (module never installed, or a later step creates it)
    Failed         // any other refusal: a real failure of the upgrade
};

// Classifies a server refusal from the statement and the driver's error.
StatementOutcome ClassifyUpgradeError(const QString& statement, const QSqlError& error);

struct UpgradeStatementResult {
    int step = 0;
    QString procedure;
    QString statement;
    QString error;
    StatementOutcome outcome = StatementOutcome::Failed;
};

struct UpgradeReport {
    int executed = 0;
    int absorbed = 0; // already there or already done
    QList<UpgradeStatementResult> missing;
    QList<UpgradeStatementResult> kept; // narrowing type changes refused by the server
    QList<int> stepsRun;
    QList<UpgradeStatementResult> failures;
    // Rows that a data fix could not classify and left as they were, one text each (they also
    // go to the audit log, once each).
    QStringList pendencias;
    bool ok() const { return failures.isEmpty(); }
    // Portuguese text listing the failed statements and their errors.
    QString failureText(int maxItems = 10) const;
};

// Raised by ReestruturarDB when statements failed for real; carries the report.
class UpgradeFailed : public std::runtime_error {
public:
    explicit UpgradeFailed(UpgradeReport r);
    UpgradeReport report;
};

struct UpgradeSettings {
    bool moduloLoteamento = false; // lots-module switch of the main client data module
    bool moduloEventos = true;     // events-module switch
    QString versionIniPath;        // ConfigCaminhos.ini of the program's folder (empty: step 45 does nothing)
    QString adminInitialPassword;  // installation setting: initial password of the built-in administrator
    // A new database's supervisor password, given at the first start: stored as its digest in
    // every general-settings row that has none (empty: nothing is written).
    QString supervisorInitialPassword;
    // A new database of the buffet edition starts with the buffet's document and payment
    // types (DefinirDadosPadraoBuffet) in place of the upgrade's four document types.
    bool dadosPadraoBuffet = false;
    // The IBGE municipalities go into the municipality table (once per database). The test
    // fixtures' template leaves them out: its tests write the few municipalities they use.
    bool municipiosIbge = true;
    // The main window's actions (name, caption, category), which key the profile rights. The
    // step that makes every right explicit needs them; without them it waits for a later run.
    struct AcaoDoPerfil { QString nome, caption, categoria; };
    QList<AcaoDoPerfil> acoesDoPerfil;
};

// Hooks of the caller: the last-change stamp message, window-message processing.
struct UpgradeObserver {
    std::function<void(const QString&)> showStamp;
    std::function<void()> processEvents;
    // Failures shown to the user (lot-transfer marking, generator resynchronisation); when unset
    // they go to the dialog service.
    std::function<void(const QString&)> warn;
};

// One generator of the resynchronisation list, with the table and key column it serves.
struct GeneratorEntry {
    QString generator;
    QString table;
    QString keyColumn;
};

// The twelve CRM entries (also run by the closing block of the upgrade), then the full list.
QList<GeneratorEntry> CrmGeneratorEntries();
QList<GeneratorEntry> GeneratorResyncEntries();
// Raises the generator to the table's highest key, never lowers it, on the given connection
// (inside its transaction, if one is open). The highest key is read in the same statement that
// raises the generator. False when the statement fails.
bool ElevarGeneratorAoMaiorID(const GeneratorEntry& entry, QSqlDatabase db);

// The buffet's default document and payment types ("Dados Padrão Buffet"): the eleven document
// types and twelve payment types whose keys the buffet order's closing uses (1 cash, 2 and 3
// cheques, 4 and 5 cards, 6 wallet, 7 instalments) get their descriptions and flags, the
// missing ones are inserted, and both generators are raised past them; the office's own types
// and its fees and NFC-e codes stay. In one transaction of `db`, all or nothing. Throws
// EDatabaseError with the server's text when a statement fails.
void DefinirDadosPadraoBuffet(QSqlDatabase db);

extern const char* const kUltimaAlteracaoStamp;

class TReestruturaDB {
public:
    TReestruturaDB(QSqlDatabase conexao, QSqlDatabase conexaoDBNFe, UpgradeSettings settings,
                   UpgradeObserver observer = {});

    // Runs the whole upgrade. Throws UpgradeFailed when any statement failed for real
    // (after running every step), and lets the unabsorbed errors of the steps propagate.
    UpgradeReport ReestruturarDB();
    // Runs the upgrade without throwing on failed statements.
    UpgradeReport RunAllSteps();

    bool ExecutarSQLReestrutura(const QString& statement, QSqlDatabase db, const QVariantMap& binds = {});
    bool ExecutarSQLReestruturaAviso(const QString& statement, QSqlDatabase db);
    void VerificarVersaoIni();

    // Generator resynchronisation: every generator of the list is brought up to the highest key
    // of its table. A generator is only ever raised, never lowered, so that keys handed out
    // meanwhile to another connection are never handed out again. False when a table could not
    // be read or a generator not be raised (each named in its message; the rest still run).
    bool ReestruturarDBGen();
    // The highest value of the key column (0 for an empty table); false, after showing the
    // error, when the table cannot be read.
    bool PegarMaxID(const QString& table, const QString& keyColumn, QSqlDatabase db, qint64* maximo);
    // Raises the generator to at least `value`; false when the statement failed (nothing shown).
    bool AjustarGenerator(const QString& generator, qint64 value, QSqlDatabase db);
    // One entry: reads the table's highest key and raises the generator to it in one statement,
    // so that an insert of another connection cannot slip between the read and the change.
    bool ResincronizarGenerator(const GeneratorEntry& entry, QSqlDatabase db);

    // The steps, in order.
    void ReestruturarCobranca();
    void ReestruturarLoteLancamentos();
    void ReestruturarLog();
    void ReestruturarTransportadora();
    void ReestruturarPromocao();
    void AplicarDataUltimaEntradaEstoque();
    void ReestruturarConfiguracoesGerais();
    void ReestruturarIGPM();
    void ReestruturarContratoRefinanciamento();
    void AjustarChaveContratoRefinanciamento();
    void ReestruturarNotaFiscalImportacao();
    void ReestruturarCupomReferenciado();
    void ReestruturarTipoProduto();
    void ReestruturarVendasExternas();
    void ReestruturarMargemSubsetor();
    void AjustarTamanhoCampos();
    void InserirRegistrosPadrao();
    void ReestruturarPlanoContaSinal();
    void ReestruturarDescontoVip();
    void ReestruturarUsuarioEmpresas();
    void ReestruturarFornecedorConjuge();
    void ReestruturarAutorizacaoPedido();
    void ReestruturarDescontoVipProduto();
    void ReestruturarEcfTipoPagamento();
    void ReestruturarAplicativo();
    void ReestruturarClinica();
    void ReestruturarFidelidade();
    void ReestruturarContagemEstoque();
    void ReestruturarCobrancaBancaria();
    void ReestruturarTributacao();
    void InserirCFOP();
    // The CFOP rows for the editions that skip step 32: missing codes only, nothing overwritten.
    void InserirCFOPLinhas();
    void ReestruturarNFe();
    void AjustarNcmConciliacao();
    void ReestruturarRateioCusto();
    void ReestruturarSatEtiqueta();
    void ReestruturarLoteamento();
    void ReestruturarClienteAcompanhar();
    void ReestruturarRefinanciamento();
    void ReestruturarMesasComandas();
    void ReestruturarDifal();
    void ReestruturarPDV();
    void ReestruturarImobiliaria();
    void ReestruturarVersao();
    void BlocoFinal();
    void ReestruturarNFeSequencia();
    void ReestruturarCobrancaCadastro();
    void InserirRegistrosPadraoProduto();
    void ReestruturarConversaUtf8();
    void ReestruturarIndicesGiroProduto();
    void ReestruturarIndicePagamentosReceber();
    void ReestruturarBalancoItemProcedure();
    void ReestruturarLoteamentoCadastros();
    void ReestruturarEventosVendas();
    void ReestruturarClienteFilhosEmpresa();
    void ReestruturarCupomCaixaMovimento();
    void ReestruturarObsBackupRefinanciamentoUtf8();
    void ReestruturarOSCaixaMovimento();
    void ReestruturarCupomCartaCorrecao();
    void ReestruturarNotaCartaCorrecao();
    void ReestruturarPagamentoReceberExtrato();
    void ReestruturarChavesNumeracao();
    void ReestruturarHistoricoCobrancaCascata();
    // A buffet order's receivables take the origin 'P' and its cheques NUM_PEDIDO; the rows
    // written before are classified where the documents tell them apart, the others listed.
    // Once: a database whose cheques have NUM_PEDIDO already is left as it is.
    void ReestruturarOrigemPedido();
    // Once per database: every restricted profile gets a row for each action it had none for,
    // as it stood (the action open, the form's rights refused), so that from then on an action
    // without a row is closed to a restricted profile without taking anything from one.
    void ReestruturarPermissoesPerfil();
    // Once per database: the unsalted digests of older versions (users' MD5 digests, the
    // supervisor password's MD5 digest or clear text) are taken under the salted digest; from
    // then on a bare MD5 digest or clear text is refused (LegacyDigestsRefused).
    void ReestruturarSenhasLegadas();
    // The program's role and its rights in both databases; the last step.
    void ReestruturarPapelPrograma();
    void ReestruturarPagamentoChequeDevolvidoExtrato();
    void ReestruturarPagamentoEncargosExtrato();
    void ReestruturarTituloAntecipadoValor();
    // The charges a receivable's writer put on it (ENCARGO_JUROS, ENCARGO_HONORARIOS,
    // ENCARGO_OUTROS), kept apart from those its payments add, in the receivables and their
    // renegotiation copies.
    void ReestruturarEncargosRenegociacao();
    void ReestruturarChavesCadastros();
    // A day's operation header of a kind on an account, and a cheque's anticipation, once each.
    void ReestruturarChavesAntecipacao();
    // The stations' role only adds and reads audit-log rows.
    void ReestruturarLogSomenteInclusao();
    void ReestruturarCarteiraTresDigitos();
    void ReestruturarPrecoItemNota();
    // A company's tax regime code follows its regime.
    void ReestruturarCrtDoRegime();
    // A carrier's second contact name.
    void ReestruturarContatoTransportadora();
    // An invoice note's correction-letter numbers, once each within the note.
    void ReestruturarChaveCartaNota();
    // The wrong passwords in a row of each login, counted in the database.
    void ReestruturarFalhasLogin();
    // Room for the protected NFC-e CSC and integrator keys of the NF-e settings.
    void ReestruturarSegredosNFe();
    void ReestruturarMunicipiosIBGE();

    const UpgradeReport& report() const { return m_report; }

private:
    QString assinaturaDoCatalogo() const;
    void runStepFile(const QString& resource, const QVariantMap& binds = {});
    // "@rows file INTO TABLE (C1, ...) [UNLESS (K1, ...)]": one insert per line of a reference file.
    void insertReferenceRows(const QString& directive, QSqlDatabase db);
    void warn(const QString& text);
    // A row left for the office to check: into the report, and into the audit log of its
    // company unless that text is logged already.
    void registrarPendencia(int empresa, const QString& texto);
    // Runs `corpo` (its error text, empty on success) once per database: with the record of
    // `etapa` in REESTRUTURA_CONCLUIDA, in one transaction; nothing when it was made already.
    void executaEtapaUnica(const char* etapa, const QString& rotulo, const std::function<QString()>& corpo);
    void recordFailure(const QString& statement, const QString& error);
    // Whether the catalogue holds the table (column empty) or the column; nullopt after
    // recording the failure when the catalogue cannot be read.
    std::optional<bool> existeNoCatalogo(const QString& table, const QString& column = QString());
    // A SMALLINT key column fed by a generator becomes INTEGER: the foreign keys that point at
    // its primary key are dropped, the key dropped, the column widened, and key and foreign
    // keys made again as they were (same names, columns and rules). Nothing when it is wider.
    void alargarChaveSmallint(const QString& table, const QString& column, const QString& primaryKey);
    bool m_dataUltimaEntradaPendente = false;
    bool m_cfopDevolucaoPendente = false;
    void processEvents();

    QSqlDatabase m_conexao;
    QSqlDatabase m_dbnfe;
    UpgradeSettings m_settings;
    UpgradeObserver m_observer;
    UpgradeReport m_report;
    int m_step = 0;
    QString m_procedure;
};
