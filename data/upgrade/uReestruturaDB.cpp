#include "data/upgrade/uReestruturaDB.h"

#include "data/PasswordHash.h"
#include "data/upgrade/SqlScript.h"

#include <QRegularExpression>
#include "platform/Cursor.h"
#include "platform/IniFile.h"

#include <QSqlQuery>

const char* const kUltimaAlteracaoStamp =
    ">>>  ***   Última alteração :( 03-04-2018 : 16:52 hs )  ***    <<<";

StatementOutcome ClassifyUpgradeError(const QString& statement, const QSqlError& error)
{
    const QString msg = error.databaseText() + '\n' + error.driverText();
    const QString sql = statement.simplified().toUpper();
    auto has = [&](const char* pattern) {
        return msg.contains(QRegularExpression(QLatin1String(pattern), QRegularExpression::CaseInsensitiveOption));
    };
    // Another connection holds the object, or the server is busy: the statement did not take
    // effect and must be retried, so it counts as a failure.
    if (has("in use|lock conflict|deadlock|update conflicts")) return StatementOutcome::Failed;
    // Lowering the integer digits of a number or the size of a text would cut stored values:
    // the server keeps the column as it is.
    if (has("New (scale|size|precision) specified for column \\S+ must be at (most|least)"))
        return StatementOutcome::KeptWider;
    if (has("already exists|already has a primary key|attempt to store duplicate value"))
        return StatementOutcome::AlreadyThere;
    if (has("violation of PRIMARY or UNIQUE KEY constraint")) {
        // A column added twice trips the catalogue's own key; a default row inserted twice trips the table's.
        if (has("RDB\\$RELATION_FIELDS|RDB\\$INDICES|RDB\\$RELATION_CONSTRAINTS|RDB\\$GENERATORS|RDB\\$TRIGGERS")
            || sql.startsWith(QLatin1String("INSERT")))
            return StatementOutcome::AlreadyThere;
        return StatementOutcome::Failed;
    }
    // Stored rows that contradict the new rule: the object was not made.
    if (has("violation of FOREIGN KEY|validation error|NULLs present|there are NULLs|multiple rows in singleton"))
        return StatementOutcome::Failed;
    const bool isDrop = sql.startsWith(QLatin1String("DROP "))
                        || QRegularExpression(QStringLiteral("^ALTER TABLE \\S+ DROP ")).match(sql).hasMatch();
    if (isDrop && has("does not exist|not found|unknown"))
        return StatementOutcome::AlreadyDone;
    if (has("Table unknown|Column unknown|does not exist|not found|Unknown columns in index|Generator \\S+ is not defined"))
        return StatementOutcome::MissingObject;
    return StatementOutcome::Failed;
}

QString UpgradeReport::failureText(int maxItems) const
{
    QString t = QStringLiteral("%1 comando(s) da reestruturação falharam:").arg(failures.size());
    int n = 0;
    for (const auto& f : failures) {
        if (n++ == maxItems) {
            t += QStringLiteral("\n... e mais %1.").arg(failures.size() - maxItems);
            break;
        }
        t += QStringLiteral("\n\nPasso %1 (%2):\n%3\nErro: %4")
                 .arg(f.step).arg(f.procedure, f.statement.left(300), f.error.trimmed());
    }
    return t;
}

UpgradeFailed::UpgradeFailed(UpgradeReport r)
    : std::runtime_error(r.failureText().toStdString()), report(std::move(r))
{
}

TReestruturaDB::TReestruturaDB(QSqlDatabase conexao, QSqlDatabase conexaoDBNFe, UpgradeSettings settings,
                               UpgradeObserver observer)
    : m_conexao(conexao), m_dbnfe(conexaoDBNFe), m_settings(std::move(settings)), m_observer(std::move(observer))
{
}

bool TReestruturaDB::ExecutarSQLReestrutura(const QString& statement, QSqlDatabase db, const QVariantMap& binds)
{
    HourglassCursor hourglass;
    QSqlQuery q(db);
    bool ok;
    if (binds.isEmpty()) {
        ok = q.exec(statement);
    } else {
        ok = q.prepare(statement);
        if (ok) {
            for (auto it = binds.begin(); it != binds.end(); ++it)
                if (statement.contains(':' + it.key())) q.bindValue(':' + it.key(), it.value());
            ok = q.exec();
        }
        // A statement without the parameters runs as it is.
        if (!ok && q.lastError().type() == QSqlError::NoError) ok = q.exec(statement);
    }
    if (ok) {
        ++m_report.executed;
        return true;
    }
    UpgradeStatementResult r;
    r.step = m_step;
    r.procedure = m_procedure;
    r.statement = statement;
    r.error = q.lastError().text();
    r.outcome = ClassifyUpgradeError(statement, q.lastError());
    switch (r.outcome) {
    case StatementOutcome::AlreadyThere:
    case StatementOutcome::AlreadyDone: ++m_report.absorbed; break;
    case StatementOutcome::MissingObject: m_report.missing.append(r); break;
    case StatementOutcome::KeptWider: m_report.kept.append(r); break;
    default: m_report.failures.append(r); break;
    }
    return false;
}

bool TReestruturaDB::ExecutarSQLReestruturaAviso(const QString& statement, QSqlDatabase db)
{
    const int before = m_report.failures.size() + m_report.missing.size();
    const bool ok = ExecutarSQLReestrutura(statement, db);
    if (!ok && m_observer.warn && m_report.failures.size() + m_report.missing.size() > before) {
        const auto& last = m_report.failures.size() > 0 ? m_report.failures.last() : m_report.missing.last();
        m_observer.warn(QStringLiteral("Erro SQL \"Script\":\r%1\rErro: %2").arg(statement, last.error));
    }
    return ok;
}

void TReestruturaDB::runStepFile(const QString& resource, const QVariantMap& binds)
{
    for (const SqlStatement& s : LoadSqlResource(QStringLiteral(":/upgrade/") + resource))
        ExecutarSQLReestrutura(s.text, s.onDbNfe ? m_dbnfe : m_conexao, binds);
}

void TReestruturaDB::processEvents()
{
    if (m_observer.processEvents) m_observer.processEvents();
}

void TReestruturaDB::VerificarVersaoIni()
{
    if (m_settings.versionIniPath.isEmpty()) return;
    // A file that cannot be written raises EIniFileException, which stops the upgrade.
    TIniFile ini(m_settings.versionIniPath);
    if (ini.ReadString(QStringLiteral("VersaoKORVA"), QStringLiteral("Numero"), QString()).trimmed().isEmpty())
        ini.WriteString(QStringLiteral("VersaoKORVA"), QStringLiteral("Numero"), QStringLiteral("2.0.0.0"));
}

// Each step runs the statements of its file in order; the files live in data/upgrade/steps/.
void TReestruturaDB::ReestruturarCobranca() { runStepFile("01_ReestruturarCobranca.sql"); }
void TReestruturaDB::ReestruturarLoteLancamentos() { runStepFile("02_ReestruturarLoteLancamentos.sql"); }
void TReestruturaDB::ReestruturarLog() { runStepFile("03_ReestruturarLog.sql"); }
void TReestruturaDB::ReestruturarTransportadora() { runStepFile("04_ReestruturarTransportadora.sql"); }
void TReestruturaDB::ReestruturarPromocao() { runStepFile("05_ReestruturarPromocao.sql"); }
void TReestruturaDB::AplicarDataUltimaEntradaEstoque() { runStepFile("06_AplicarDataUltimaEntradaEstoque.sql"); }
void TReestruturaDB::ReestruturarConfiguracoesGerais() { runStepFile("07_ReestruturarConfiguracoesGerais.sql"); }
void TReestruturaDB::ReestruturarIGPM() { runStepFile("08_ReestruturarIGPM.sql"); }
void TReestruturaDB::ReestruturarContratoRefinanciamento() { runStepFile("09_ReestruturarContratoRefinanciamento.sql"); }
void TReestruturaDB::AjustarChaveContratoRefinanciamento() { runStepFile("10_AjustarChaveContratoRefinanciamento.sql"); }
void TReestruturaDB::ReestruturarNotaFiscalImportacao() { runStepFile("11_ReestruturarNotaFiscalImportacao.sql"); }
void TReestruturaDB::ReestruturarCupomReferenciado() { runStepFile("12_ReestruturarCupomReferenciado.sql"); }
void TReestruturaDB::ReestruturarTipoProduto() { runStepFile("13_ReestruturarTipoProduto.sql"); }
void TReestruturaDB::ReestruturarVendasExternas() { runStepFile("14_ReestruturarVendasExternas.sql"); }
void TReestruturaDB::ReestruturarMargemSubsetor() { runStepFile("15_ReestruturarMargemSubsetor.sql"); }
void TReestruturaDB::AjustarTamanhoCampos() { runStepFile("16_AjustarTamanhoCampos.sql"); }
void TReestruturaDB::InserirRegistrosPadrao()
{
    // The built-in administrator's initial password is an installation setting, stored as its digest.
    QVariantMap binds;
    binds.insert(QStringLiteral("SENHA_ADMIN"), HashPassword(m_settings.adminInitialPassword));
    runStepFile("17_InserirRegistrosPadrao.sql", binds);
}
void TReestruturaDB::ReestruturarPlanoContaSinal() { runStepFile("18_ReestruturarPlanoContaSinal.sql"); }
void TReestruturaDB::ReestruturarDescontoVip() { runStepFile("19_ReestruturarDescontoVip.sql"); }
void TReestruturaDB::ReestruturarUsuarioEmpresas() { runStepFile("20_ReestruturarUsuarioEmpresas.sql"); }
void TReestruturaDB::ReestruturarFornecedorConjuge() { runStepFile("21_ReestruturarFornecedorConjuge.sql"); }
void TReestruturaDB::ReestruturarAutorizacaoPedido() { runStepFile("22_ReestruturarAutorizacaoPedido.sql"); }
void TReestruturaDB::ReestruturarDescontoVipProduto() { runStepFile("23_ReestruturarDescontoVipProduto.sql"); }
void TReestruturaDB::ReestruturarEcfTipoPagamento() { runStepFile("24_ReestruturarEcfTipoPagamento.sql"); }
void TReestruturaDB::ReestruturarAplicativo() { runStepFile("25_ReestruturarAplicativo.sql"); }
void TReestruturaDB::ReestruturarClinica() { runStepFile("26_ReestruturarClinica.sql"); }
void TReestruturaDB::ReestruturarFidelidade() { runStepFile("27_ReestruturarFidelidade.sql"); }
void TReestruturaDB::ReestruturarContagemEstoque() { runStepFile("28_ReestruturarContagemEstoque.sql"); }
void TReestruturaDB::ReestruturarCobrancaBancaria() { runStepFile("29_ReestruturarCobrancaBancaria.sql"); }
void TReestruturaDB::ReestruturarTributacao() { runStepFile("30_ReestruturarTributacao.sql"); }
void TReestruturaDB::InserirCFOP() { runStepFile("32_InserirCFOP.sql"); }
void TReestruturaDB::ReestruturarNFe() { runStepFile("33_ReestruturarNFe.sql"); }
void TReestruturaDB::AjustarNcmConciliacao() { runStepFile("34_AjustarNcmConciliacao.sql"); }
void TReestruturaDB::ReestruturarRateioCusto() { runStepFile("35_ReestruturarRateioCusto.sql"); }
void TReestruturaDB::ReestruturarSatEtiqueta() { runStepFile("36_ReestruturarSatEtiqueta.sql"); }
void TReestruturaDB::ReestruturarLoteamento() { runStepFile("37_ReestruturarLoteamento.sql"); }
void TReestruturaDB::ReestruturarClienteAcompanhar() { runStepFile("38_ReestruturarClienteAcompanhar.sql"); }
void TReestruturaDB::ReestruturarRefinanciamento() { runStepFile("39_ReestruturarRefinanciamento.sql"); }
void TReestruturaDB::ReestruturarMesasComandas() { runStepFile("40_ReestruturarMesasComandas.sql"); }
void TReestruturaDB::ReestruturarDifal() { runStepFile("41_ReestruturarDifal.sql"); }
void TReestruturaDB::ReestruturarPDV() { runStepFile("42_ReestruturarPDV.sql"); }
void TReestruturaDB::ReestruturarImobiliaria() { runStepFile("43_ReestruturarImobiliaria.sql"); }
void TReestruturaDB::ReestruturarVersao() { runStepFile("44_ReestruturarVersao.sql"); }
void TReestruturaDB::BlocoFinal() { runStepFile("46_BlocoFinal.sql"); }

UpgradeReport TReestruturaDB::RunAllSteps()
{
    m_report = {};
    if (m_observer.showStamp) m_observer.showStamp(QString::fromUtf8(kUltimaAlteracaoStamp));
    processEvents();

    const bool lots = m_settings.moduloLoteamento;
    const bool events = m_settings.moduloEventos;
    struct Step {
        int number;
        const char* name;
        void (TReestruturaDB::*run)();
        bool when;
    };
    const Step steps[] = {
        {1, "ReestruturarCobranca", &TReestruturaDB::ReestruturarCobranca, true},
        {2, "ReestruturarLoteLancamentos", &TReestruturaDB::ReestruturarLoteLancamentos, true},
        {3, "ReestruturarLog", &TReestruturaDB::ReestruturarLog, true},
        {4, "ReestruturarTransportadora", &TReestruturaDB::ReestruturarTransportadora, true},
        {5, "ReestruturarPromocao", &TReestruturaDB::ReestruturarPromocao, true},
        {6, "AplicarDataUltimaEntradaEstoque", &TReestruturaDB::AplicarDataUltimaEntradaEstoque, true},
        {7, "ReestruturarConfiguracoesGerais", &TReestruturaDB::ReestruturarConfiguracoesGerais, true},
        {8, "ReestruturarIGPM", &TReestruturaDB::ReestruturarIGPM, true},
        {9, "ReestruturarContratoRefinanciamento", &TReestruturaDB::ReestruturarContratoRefinanciamento, true},
        {10, "AjustarChaveContratoRefinanciamento", &TReestruturaDB::AjustarChaveContratoRefinanciamento, true},
        {11, "ReestruturarNotaFiscalImportacao", &TReestruturaDB::ReestruturarNotaFiscalImportacao, true},
        {12, "ReestruturarCupomReferenciado", &TReestruturaDB::ReestruturarCupomReferenciado, true},
        {13, "ReestruturarTipoProduto", &TReestruturaDB::ReestruturarTipoProduto, true},
        {14, "ReestruturarVendasExternas", &TReestruturaDB::ReestruturarVendasExternas, true},
        {15, "ReestruturarMargemSubsetor", &TReestruturaDB::ReestruturarMargemSubsetor, true},
        {16, "AjustarTamanhoCampos", &TReestruturaDB::AjustarTamanhoCampos, true},
        {17, "InserirRegistrosPadrao", &TReestruturaDB::InserirRegistrosPadrao, true},
        {18, "ReestruturarPlanoContaSinal", &TReestruturaDB::ReestruturarPlanoContaSinal, true},
        {19, "ReestruturarDescontoVip", &TReestruturaDB::ReestruturarDescontoVip, true},
        {20, "ReestruturarUsuarioEmpresas", &TReestruturaDB::ReestruturarUsuarioEmpresas, true},
        {21, "ReestruturarFornecedorConjuge", &TReestruturaDB::ReestruturarFornecedorConjuge, true},
        {22, "ReestruturarAutorizacaoPedido", &TReestruturaDB::ReestruturarAutorizacaoPedido, true},
        {23, "ReestruturarDescontoVipProduto", &TReestruturaDB::ReestruturarDescontoVipProduto, true},
        {24, "ReestruturarEcfTipoPagamento", &TReestruturaDB::ReestruturarEcfTipoPagamento, true},
        {25, "ReestruturarAplicativo", &TReestruturaDB::ReestruturarAplicativo, true},
        {26, "ReestruturarClinica", &TReestruturaDB::ReestruturarClinica, true},
        {27, "ReestruturarFidelidade", &TReestruturaDB::ReestruturarFidelidade, true},
        {28, "ReestruturarContagemEstoque", &TReestruturaDB::ReestruturarContagemEstoque, true},
        {29, "ReestruturarCobrancaBancaria", &TReestruturaDB::ReestruturarCobrancaBancaria, true},
        {30, "ReestruturarTributacao", &TReestruturaDB::ReestruturarTributacao, true},
        {31, "ReestruturarTransportadora", &TReestruturaDB::ReestruturarTransportadora, true},
        {32, "InserirCFOP", &TReestruturaDB::InserirCFOP, !lots && !events},
        {33, "ReestruturarNFe", &TReestruturaDB::ReestruturarNFe, true},
        {34, "AjustarNcmConciliacao", &TReestruturaDB::AjustarNcmConciliacao, lots || events},
        {35, "ReestruturarRateioCusto", &TReestruturaDB::ReestruturarRateioCusto, true},
        {36, "ReestruturarSatEtiqueta", &TReestruturaDB::ReestruturarSatEtiqueta, true},
        {37, "ReestruturarLoteamento", &TReestruturaDB::ReestruturarLoteamento, lots},
        {38, "ReestruturarClienteAcompanhar", &TReestruturaDB::ReestruturarClienteAcompanhar, true},
        {39, "ReestruturarRefinanciamento", &TReestruturaDB::ReestruturarRefinanciamento, true},
        {40, "ReestruturarMesasComandas", &TReestruturaDB::ReestruturarMesasComandas, true},
        {41, "ReestruturarDifal", &TReestruturaDB::ReestruturarDifal, true},
        {42, "ReestruturarPDV", &TReestruturaDB::ReestruturarPDV, true},
        {43, "ReestruturarImobiliaria", &TReestruturaDB::ReestruturarImobiliaria, true},
        {44, "ReestruturarVersao", &TReestruturaDB::ReestruturarVersao, true},
        {45, "VerificarVersaoIni", &TReestruturaDB::VerificarVersaoIni, true},
        {46, "BlocoFinal", &TReestruturaDB::BlocoFinal, true},
    };
    for (const Step& s : steps) {
        if (!s.when) continue;
        m_step = s.number;
        m_procedure = QString::fromLatin1(s.name);
        m_report.stepsRun.append(s.number);
        (this->*s.run)();
        if (s.number == 28 || s.number == 34 || s.number == 35 || s.number == 36 || s.number == 38 || s.number == 39)
            processEvents();
    }
    m_step = 0;
    m_procedure.clear();
    return m_report;
}

UpgradeReport TReestruturaDB::ReestruturarDB()
{
    UpgradeReport r = RunAllSteps();
    if (!r.ok()) throw UpgradeFailed(r);
    return r;
}
