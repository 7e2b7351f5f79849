/*
 * Turns a list of start-up steps into signals from a worker thread. PassosPadrao fixes the order
 * of stage texts, queries and gauge steps; run walks that list, opens a connection of its own at
 * the first step that has SQL, and emits one packet of rows per query. The first database error
 * ends the walk, and it is reported once, after the connection has been closed and removed.
 */
#include "data/uThreadAbrirCDS.h"
#include "data/DatabaseFile.h"
#include "platform/DataSetProvider.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <atomic>

namespace {
// Gives each run its own connection name: Qt keeps connections in one registry for the whole
// process, where a repeated name would replace the earlier one.
std::atomic<int> threadCounter{0};
}

TThread_AbrirCDS::TThread_AbrirCDS(TConnectionParams params, std::vector<TPassoAbertura> passos, QObject* parent)
    : QThread(parent), params_(std::move(params)), passos_(std::move(passos))
{
    // A queued signal can carry only registered types, so this comes before run can emit Dados.
    qRegisterMetaType<TDadosAberturaPtr>();
}

// Blocks until run has returned, since a QThread must not be destroyed while it runs.
TThread_AbrirCDS::~TThread_AbrirCDS() { wait(); }

std::vector<TPassoAbertura> TThread_AbrirCDS::PassosPadrao(bool bModuloLoteamento, bool bModuloAutorizacoes, bool bModuloEventos,
                                                          const std::function<QString(const QString&)>& sqlDe)
{
    std::vector<TPassoAbertura> p;
    auto estagio = [&](const QString& t) { p.push_back({TPassoAbertura::Estagio, t, {}}); };
    auto abrir = [&](const QString& cds) { p.push_back({TPassoAbertura::Abrir, cds, sqlDe(cds)}); };
    auto passo = [&] { p.push_back({TPassoAbertura::Passo, {}, {}}); };
    const QString basicas = QStringLiteral("Aguarde... abrindo tabelas básicas - ");

    estagio(QStringLiteral("Aguarde... configurando tabelas locais."));
    passo();
    const std::pair<const char*, const char*> primeiras[] = {
        {"PAIS", "cdsPAIS"}, {"ICMS", "cdsICMS"}, {"Vendedor", "cdsVendedor"}, {"Municipio", "cdsMunicipio"}};
    for (const auto& [t, cds] : primeiras) {
        estagio(basicas + QString::fromUtf8(t));
        abrir(QString::fromUtf8(cds));
        passo();
    }
    // The product tables are not needed by the editions that run with every one of
    // these modules on.
    const bool semProdutos = bModuloLoteamento && bModuloAutorizacoes && bModuloEventos;
    const std::pair<const char*, const char*> produtos[] = {
        {"Produto Setor", "cdsProduto_SetorCad"}, {"CFOP", "cdsCFOP"}, {"Transportadora", "cdsTransportadora"},
        {"NCM", "cdsProduto_ncm_sh"}, {"Unidade de Medida", "cdsUnidadeMedida"}};
    for (const auto& [t, cds] : produtos) {
        // With the product tables an entry gives two gauge steps, without them one: 10 or 5 for
        // the five entries.
        if (!semProdutos) {
            passo();
            estagio(basicas + QString::fromUtf8(t));
            abrir(QString::fromUtf8(cds));
        }
        passo();
    }
    estagio(basicas + QStringLiteral("Tipo de Cliente"));
    abrir(QStringLiteral("cdsClienteTipo"));
    passo();
    estagio(basicas + QStringLiteral("( CRM )"));
    for (const char* cds : {"cdsCRM_Canal_Contato", "cdsCRM_Ocupacao", "cdsCRM_Formacao", "cdsCRM_Grau_Escolar"})
        abrir(QString::fromUtf8(cds));
    passo();
    estagio(basicas + QStringLiteral("( Empresa )"));
    abrir(QStringLiteral("cdsEmpresa"));
    return p;
}

void TThread_AbrirCDS::run()
{
    const QString name = QStringLiteral("ThreadAbrirCDS_%1").arg(++threadCounter);
    QString erro;
    {
        // The inner scope destroys the connection handle and the queries before removeDatabase,
        // which must find none in use.
        QSqlDatabase db;
        bool conectado = false;
        for (const TPassoAbertura& p : passos_) {
            // Checked between steps only: a query already started is read to its end.
            if (isInterruptionRequested()) break;
            if (p.tipo == TPassoAbertura::Estagio) { emit Estagio(p.texto); continue; }
            if (p.tipo == TPassoAbertura::Passo) { emit Passo(); continue; }
            if (p.sql.isEmpty()) continue;
            if (!conectado) {
                db = AddFirebirdConnection(name, params_.database, params_.user_name, params_.password, params_.role);
                if (!db.open()) { erro = db.lastError().text(); break; }
                conectado = true;
            }
            QSqlQuery q(db);
            q.setForwardOnly(true);
            // Numbers arrive as text, which spares them the rounding of a double.
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
            if (!q.exec(p.sql)) { erro = q.lastError().text(); break; }
            auto dados = std::make_shared<TDadosAbertura>();
            dados->cdsName = p.texto;
            const QSqlRecord rec = q.record();
            for (int i = 0; i < rec.count(); ++i) dados->defs.push_back(TDataSetProvider::FieldDefFor(rec.field(i)));
            while (q.next()) {
                QVariantList row;
                for (int i = 0; i < rec.count(); ++i) row.append(q.value(i));
                dados->rows.push_back(std::move(row));
            }
            // The receiver gets the shared pointer, not a copy of the rows.
            emit Dados(dados);
        }
        if (db.isValid()) db.close();
    }
    // Nothing was registered when no step had SQL.
    if (QSqlDatabase::contains(name)) QSqlDatabase::removeDatabase(name);
    if (!erro.isEmpty()) emit Falhou(erro);
}
