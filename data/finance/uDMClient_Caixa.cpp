// The client data modules' routines of cash day, cash book, chart of accounts.
#include "data/uDMClient.h"
#include "data/OndeSeDefine.h"
#include "data/ErroBanco.h"

#include "data/uLog.h"
#include "data/ConfiguracoesGerais.h"
#include "data/SqlParametros.h"
#include "data/Transacao.h"
#include "data/finance/CaixaDia.h"
#include "data/finance/LancamentosComum.h"
#include "data/sales/PagamentoSemTroco.h"
#include "data/uDMServer.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DateTime.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"

#include <QGuiApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <functional>

namespace caixa_rotinas {

// Shown in yellow by posteMovimento, DesvincularAOCaixa and excluiMovimentosVinculados, each time
// followed by Abort(). The operator reads one text whether the day is closed, absent or could not
// be opened.
const QString kMensagemFechado = QStringLiteral(
    "Atenção... O Caixa esta FECHADO ou NÃO ABERTO para o Usuário !!!\n"
    "(Para efetuar este procedimento o mesmo tem que ser aberto ou reaberto.)");
// Shown in green by DesvincularAOCaixa when the payment's movement is not in its cash day. It is a
// notice and not a refusal: the method goes on and still returns true.
const QString kMensagemNaoLancado = QStringLiteral(
    "Atenção... Não lançado no Caixa para o Usuário !!!\n"
    "(Foi lançado direto no Extrato Bancário, o mesmo deve ser excluido manualmente.)");
const QString kModulo = QStringLiteral("Modulo - CAIXA TESOURARIA");
constexpr unsigned kAmarelo = 0xFFFF00;
constexpr unsigned kVerde = 0x008000;
const QString kRotuloDia = QStringLiteral("Retorno Caixa Fechado ou Aberto ");
const QString kRotuloAbertura = QStringLiteral("Abrir o caixa automaticamente.");
const QString kTextoFalhaAbertura = QStringLiteral("O caixa do dia não pôde ser aberto automaticamente.\n");
const QString kRotuloIdDiaUsuario = QStringLiteral("Retorno Caixa ID Dia por Usuário ");
const QString kRotuloSoma = QStringLiteral("Soma Valor Caixa Movimento Data");
// Total number of attempts in emTransacao, the first one included. The pauses between them grow by
// 20 ms each (20, 40, ... 380), so a row that stays locked costs 19 pauses, 3.8 seconds in all,
// plus the time of the attempts, before the user is told.
constexpr int kTentativas = 20;

// The message panel with the program's title line and the cash module's line.
void painel(const QString& texto, unsigned cor)
{
    BringApplicationToFront();
    Dialogs().MessagePanel(texto, QGuiApplication::applicationDisplayName(), kModulo, cor);
}

// True when the setting is exactly "N" once trimmed. An empty or different value means that a
// missing day is not opened on its own. The result is handed to CaixaDia as its permission to
// create the day.
bool abreDiaAutomatico() { return ConfigGerais::Texto(QStringLiteral("UTILIZA_CAIXA_TESOURARIA")).trimmed() == QLatin1String("N"); }

QString textoErro(const QSqlError& e)
{
    // The engine's own text is preferred because QSqlError::text() joins it with the driver's
    // text. The joined form is the fallback for errors raised before the engine answered, when the
    // database text is blank.
    const QString t = e.databaseText().trimmed();
    return t.isEmpty() ? e.text().trimmed() : t;
}

// Runs a statement with its values on the connection; the rows it touched. Raises
// EDatabaseError (CaixaDia::EConflito for a row another station holds).
int executa(QSqlDatabase db, const QString& sql, const QVariantList& valores, QSqlQuery* resultado = nullptr)
{
    // A caller that wants to read rows passes its own query in `resultado`, which must outlive the
    // call. Without one the local query is enough, since just the count of touched rows is of
    // interest.
    QSqlQuery local(db);
    QSqlQuery& q = resultado ? *resultado : local;
    // Forward-only has to be set before exec() to take effect. Readers of `resultado` can
    // therefore step with next() but cannot go back.
    q.setForwardOnly(true);
    // Turns the query's last error into an exception, so that no caller has to test a return
    // value. A lock conflict gets its own type because emTransacao answers it with another
    // attempt, while an EDatabaseError ends the work.
    auto falha = [&q] {
        const QSqlError e = q.lastError();
        if (CaixaDia::EhConflito(textoErro(e), e.nativeErrorCode())) throw CaixaDia::EConflito(textoErro(e), e.nativeErrorCode());
        throw EDatabaseError(textoErro(e), e.nativeErrorCode());
    };
    if (!q.prepare(sql)) falha();
    // Values are bound by position: the list must follow the order of the question marks and
    // repeat a value that the statement uses twice.
    for (const QVariant& v : valores) q.addBindValue(v);
    if (!q.exec()) falha();
    return q.numRowsAffected();
}

// Runs `trabalho` in a transaction on the main connection (joining the caller's): commits
// when it returns true, rolls back when it returns false or raises. When another station
// holds a row it needs and this is the outermost transaction, the whole unit is tried
// again after a moment; inside a caller's transaction the caller's operation fails.
bool emTransacao(TDMServer* server, const std::function<bool()>& trabalho)
{
    // `trabalho` may run up to kTentativas times. Its database changes are undone between attempts
    // but the variables it captured are not, so a lambda must clear its results at its start, and
    // it must not open dialogs or do other things that a rollback cannot take back.
    for (int tentativa = 1;; ++tentativa) {
        TTransacao t(server);
        try {
            if (!trabalho()) {
                t.Rollback();
                return false;
            }
            t.Commit();
            return true;
        } catch (const CaixaDia::EConflito& e) {
            // The rollback comes before the pause, so that this station does not hold its own
            // locks while it waits for the other one. The next attempt starts with a new
            // TTransacao.
            t.Rollback();
            // The attempt ends here in two cases: the transaction belongs to a caller, whose
            // earlier statements this loop could not repeat, or the last attempt has also met the
            // conflict. The exception thrown is an EDatabaseError and not an EConflito, so the
            // callers treat it as a plain failure.
            if (!t.Externa() || tentativa >= kTentativas) {
                // The user reads the program's words; the engine's text goes to the log.
                ErroBanco::Registra(e.message(), e.nativeCode());
                throw EDatabaseError(QStringLiteral("Atenção... O caixa deste dia está sendo alterado em outra estação. "
                                                    "Tente a operação novamente."),
                                     e.nativeCode());
            }
            QThread::msleep(unsigned(20 * tentativa));
        }
    }
}

QString nomeDiaSemana(const QDate& d)
{
    // 30/12/1899 is the zero of the Delphi-style date, so that day and everything before it count
    // as "no date" and show dashes.
    if (!d.isValid() || d <= QDate(1899, 12, 30)) return QStringLiteral("---");
    static const char* const dias[7] = {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
    // Qt numbers Monday 1 to Sunday 7, while the table starts with Sunday. The remainder by 7
    // joins the two: Sunday 7 gives 0, "Domingo"; Monday 1 gives 1, "Segunda"; Saturday 6 gives 6,
    // "Sábado". The names carry accents, hence fromUtf8.
    return QString::fromUtf8(dias[d.dayOfWeek() % 7]);
}

// The small accessors from here on tolerate a field the dataset does not have: reading gives zero
// or an empty text and writing does nothing. The calculation routines can thus run over statements
// that return fewer columns, but a misspelt field name raises no error either.
Money dinheiro(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f ? f->AsMoney() : Money();
}

// Trimmed because fixed-length CHAR columns come back padded with blanks; without it a comparison
// such as == "S" would fail on a padded value.
QString texto(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f ? f->AsString().trimmed() : QString();
}

void poe(TClientDataSet& ds, const char* campo, const QVariant& v)
{
    if (TField* f = ds.FindField(QString::fromLatin1(campo))) f->SetValue(v);
}

void poeDinheiro(TClientDataSet& ds, const char* campo, Money m)
{
    if (TField* f = ds.FindField(QString::fromLatin1(campo))) f->SetAsMoney(m);
}

// Adds a calculated money field with two decimals. Its value comes from the dataset's OnCalcFields
// handler, so each field added through here needs a matching poeDinheiro there, or it stays
// without a value.
TField& campoDinheiro(TClientDataSet& ds, const char* nome)
{
    TFieldDef d;
    d.name = QString::fromLatin1(nome);
    d.type = TFieldType::ftBCD;
    d.precision = 2;
    d.kind = TFieldKind::fkCalculated;
    d.displayFormat = QStringLiteral("#,##0.00");
    return ds.AddField(d);
}

// The caller's condition of a routine that has none of its own: a text beginning with
// "where" as it is, one beginning with "and" after " where 1=1", anything else (an order) as it is.
SqlFragment condicaoLivre(const SqlFragment& f)
{
    // The trimmed copy serves the test alone; the fragment itself is passed on whole, with its
    // values. For example "and ID_CAIXA = ?" becomes " where 1=1 and ID_CAIXA = ?", and an empty
    // condition leaves the statement without a filter. The "and(" form is tested too, because no
    // blank follows the word there.
    const QString t = f.sql.trimmed();
    if (t.startsWith(QLatin1String("and "), Qt::CaseInsensitive) || t.startsWith(QLatin1String("and("), Qt::CaseInsensitive))
        return SqlFragment(QStringLiteral(" where 1=1 ")) + f;
    return SqlFragment(QStringLiteral(" ")) + f;
}

// The fixed plan account of a general-settings column.
int planoContaFixo(const char* coluna, const char* nome)
{
    // Zero and negative values count as "not configured". The operator is then told which setting
    // is missing and where it is defined, and the operation ends, so a caller that gets a value
    // back can use it as an account ID without testing it.
    const int id = ConfigGerais::Inteiro(QString::fromLatin1(coluna));
    if (id > 0) return id;
    BringApplicationToFront();
    ShowMessage(ComOndeSeDefine(QStringLiteral("Atenção... \nÉ necessário fixar um Plano de Contas.\n\"") + QString::fromUtf8(nome)
                                    + QStringLiteral("\".\nContate o Administrador do Sistema."),
                                QStringLiteral("ac_config_paramgerais"), QStringLiteral("Defina")));
    // Abort() leaves by an exception, which is why no return follows. Nothing may be placed after
    // it in the expectation that it runs.
    Abort();
}

// The supervisor password, asked until it matches or the operator gives up (EAbort).
void exigeSenhaSupervisor()
{
    if (!ConfigGerais::PedeSenhaMaster()) Abort();
}

}  // namespace caixa_rotinas

// ------------------------------------------------------------------ datasets

void TDMClient::criaDataSetsCaixa() {}

// Declares the module's cash datasets, their calculated fields and their handlers. The statements
// with ID = -1 are starting points; the Seleciona... and Localiza... methods give most of these
// datasets the statement they really show. A calculated field must be declared here before its
// handler can fill it.
void TDMClient2::criaDataSetsCaixa()
{
    cdsCaixa = AddDataSet(QStringLiteral("cdsCaixa"), QStringLiteral("select * from CAIXA where ID = -1"));
    cdsCaixa->AddCalcField(QStringLiteral("xTipo_Caixa"), TFieldType::ftString, 30);
    cdsCaixa->AddCalcField(QStringLiteral("xFechado"), TFieldType::ftString, 15);
    for (const char* nome : {"xSoma_Gaveta", "xMoeda", "xDinheiro", "xCheque_AVista", "xDiferenca", "xCredito_Movimento",
                             "xDebito_Movimento", "xFaturamento_Dinheiro", "xSaldoInicial", "xSaldoFinal"})
        caixa_rotinas::campoDinheiro(*cdsCaixa, nome);
    cdsCaixa->AddCalcField(QStringLiteral("xSemana"), TFieldType::ftString, 10);
    cdsCaixa->AddCalcField(QStringLiteral("lookupUsuario"), TFieldType::ftString, 50);
    cdsCaixa->OnCalcFields = [this](TClientDataSet& ds) { calculaCaixa(ds); };

    cdsCaixa_Movimento = AddDataSet(QStringLiteral("cdsCaixa_Movimento"), QStringLiteral("select * from CAIXA_MOVIMENTO where ID = -1"));
    for (const char* nome : {"xValor_Credito", "xValor_Debito", "xVALOR"}) caixa_rotinas::campoDinheiro(*cdsCaixa_Movimento, nome);
    cdsCaixa_Movimento->AddCalcField(QStringLiteral("xCredDeb"), TFieldType::ftString, 1);
    cdsCaixa_Movimento->AddCalcField(QStringLiteral("xTexto"), TFieldType::ftString, 10);
    cdsCaixa_Movimento->AddCalcField(QStringLiteral("lookupPlanoContas"), TFieldType::ftString, 120);
    cdsCaixa_Movimento->OnCalcFields = [this](TClientDataSet& ds) { calculaCaixaMovimento(ds); };

    cdsCaixa_Valores_Adic = AddDataSet(QStringLiteral("cdsCaixa_Valores_Adic"),
                                       QStringLiteral("select * from CAIXA_VALORES_ADIC where ID = -1"));
    {
        // The starting statement reads CAIXA_VALORES_ADIC alone and has no TIPO_PAGAMENTO. The
        // field is declared by hand because the join in SelecionaCaixaValoresAdic_Caixa returns
        // the description under that name.
        TFieldDef tipo;
        tipo.name = QStringLiteral("TIPO_PAGAMENTO");
        tipo.size = 30;
        tipo.providerFlags = 0;  // the joined description is never written
        cdsCaixa_Valores_Adic->AddField(tipo);
    }
    caixa_rotinas::campoDinheiro(*cdsCaixa_Valores_Adic, "xValorVenda");
    caixa_rotinas::campoDinheiro(*cdsCaixa_Valores_Adic, "xValorDif");
    cdsCaixa_Valores_Adic->OnCalcFields = [this](TClientDataSet& ds) { calculaCaixaValoresAdic(ds); };
    // A row whose payment type was chosen or changed gets that type's sales before it is
    // posted (a lookup of its own, never a query inside the calculation).
    cdsCaixa_Valores_Adic->BeforePost = [this](TClientDataSet& ds) {
        TField* tipo = ds.FindField(QStringLiteral("ID_TIPOPAGTO"));
        TField* caixa = ds.FindField(QStringLiteral("ID_CAIXA"));
        TField* empresa = ds.FindField(QStringLiteral("ID_EMPRESA"));
        // Without a payment type, or without the day's key fields, there is nothing to look up.
        // The row is still posted, and its calculation takes the sales as zero unless that type is
        // already in valoresVendaCaixa_.
        if (!tipo || tipo->IsNull() || !caixa || !empresa) return;
        // Spares the queries when the type did not change and its sales are already known, for
        // instance when the operator corrected just the amount.
        if (tipo->Value() == tipo->OldValue() && valoresVendaCaixa_.count(tipo->AsInteger())) return;
        QVariant dia, usuario;
        // The date and the user come from the day the row belongs to, not from the current row of
        // cdsCaixa, which may be standing on another day.
        if (AbreRascunho(*sds_Con_2Camadas,
                         SqlFragment(QStringLiteral("select DATA, ID_USUARIO from CAIXA where ID = ? and ID_EMPRESA = ?"),
                                     {caixa->AsInteger(), empresa->AsInteger()}),
                         QStringLiteral("Seleciona Valor Total Venda"))) {
            // Both fields are read as arguments before ValorVendaTipoPagto runs; it opens its own
            // statement on the same sds_Con_2Camadas, so they could not be read after the call.
            // The stored figure is what calculaCaixaValoresAdic then shows.
            valoresVendaCaixa_[tipo->AsInteger()] =
                ValorVendaTipoPagto(empresa->AsInteger(), sds_Con_2Camadas->Fields(1).AsInteger(),
                                    sds_Con_2Camadas->Fields(0).AsDate(), tipo->AsInteger());
        }
    };

    cdsCupomFiscal_Caixa_Movimento = AddDataSet(QStringLiteral("cdsCupomFiscal_Caixa_Movimento"),
                                                QStringLiteral("select * from CUPOMFISCAL_CAIXA_MOVIMENTO where ID_CUPOM = -1"));
    cdsOrdemServico_Caixa_Movimento = AddDataSet(QStringLiteral("cdsOrdemServico_Caixa_Movimento"),
                                                 QStringLiteral("select * from ORDEMSERVICO_CAIXA_MOVIMENTO where ID_OS = -1"));
    // Created without a statement, so the columns the form needs are declared by hand.
    // SelecionaRateioCaixa later brings the open days with the users' names.
    cdsRateioCaixa = AddDataSet(QStringLiteral("cdsRateioCaixa"));
    {
        TFieldDef nome;
        nome.name = QStringLiteral("NOME");
        nome.size = 50;
        nome.displayLabel = QStringLiteral("Caixa");
        cdsRateioCaixa->AddField(nome);
        // Filled by the form: no column of any table.
        TFieldDef valor;
        valor.name = QStringLiteral("xValor");
        valor.type = TFieldType::ftBCD;
        valor.precision = 2;
        valor.providerFlags = 0;
        valor.displayFormat = QStringLiteral("#,##0.00");
        cdsRateioCaixa->AddField(valor);
    }

    cdsPlano_Conta = AddDataSet(QStringLiteral("cdsPlano_Conta"), QStringLiteral("select * from PLANO_CONTA where ID = -1"));
    cdsPlano_Conta->AddCalcField(QStringLiteral("xSinal"), TFieldType::ftString, 1);
    cdsPlano_Conta->AddCalcField(QStringLiteral("xTipo"), TFieldType::ftString, 10);
    // An account is analytic only when TIPO is exactly "A"; a blank or any other value is shown as
    // synthetic.
    cdsPlano_Conta->OnCalcFields = [](TClientDataSet& ds) {
        caixa_rotinas::poe(ds, "xSinal", caixa_rotinas::texto(ds, "SINAL"));
        caixa_rotinas::poe(ds, "xTipo", caixa_rotinas::texto(ds, "TIPO") == QLatin1String("A") ? QStringLiteral("Analitico") : QStringLiteral("Sintético"));
    };
    cdsConsPlanoContas = AddDataSet(QStringLiteral("cdsConsPlanoContas"), QStringLiteral("select * from PLANO_CONTA where ID = -1"));
    cdsColaboradores = AddDataSet(QStringLiteral("cdsColaboradores"), QStringLiteral("select * from COLABORADORES where ID = -1"));

    // Kept in a local pointer because only its fields and handler are set up here. No statement is
    // given either; its figures are worked out by cdsLRSomenteSaldoCalcFields.
    TClientDataSet* lr = AddDataSet(QStringLiteral("cdsLRSomenteSaldo"));
    for (const char* nome : {"xValor", "xValorOriginal", "xTotal_Pago", "xTotalAPagar", "xSaldoAPAgar"}) caixa_rotinas::campoDinheiro(*lr, nome);
    lr->AddCalcField(QStringLiteral("xPercReajusteIGPM"), TFieldType::ftFloat);
    lr->AddCalcField(QStringLiteral("xParcelaDe"), TFieldType::ftString, 15);
    lr->AddCalcField(QStringLiteral("xSaldado"), TFieldType::ftString, 3);
    lr->AddCalcField(QStringLiteral("xAntecipado"), TFieldType::ftString, 3);
    lr->AddCalcField(QStringLiteral("xTipo_Lancamento"), TFieldType::ftString, 15);
    lr->OnCalcFields = [this](TClientDataSet& ds) { cdsLRSomenteSaldoCalcFields(ds); };

    // The calculation handlers use these two lookup sets without testing the pointers, so both
    // must exist before a row of cdsCaixa or cdsCaixa_Movimento is calculated. They may still be
    // closed at that time: the handlers ask Active() first.
    lookupUsuariosCaixa_ = new TClientDataSet(QStringLiteral("sdsLookupUsuarioCaixa"), this);
    lookupUsuariosCaixa_->SetProvider(server_->Provider(QStringLiteral("sdsLookupUsuarioCaixa")));
    lookupPlanosCaixa_ = new TClientDataSet(QStringLiteral("sdsLookupPlanoContasCaixa"), this);
    lookupPlanosCaixa_->SetProvider(server_->Provider(QStringLiteral("sdsLookupPlanoContasCaixa")));

    criaDataSetPDV();
}

// Reads the names again from the database, so that a new user or account appears at the next
// selection. The selections call it before loading their rows, because the names are searched for
// while those rows are being calculated.
void TDMClient2::carregaLookupsCaixa(bool usuarios, bool planos)
{
    if (usuarios)
        Seleciona(*lookupUsuariosCaixa_, QStringLiteral("select PKIDUSUARIO, NOME from USUARIO"), {}, QStringLiteral("Usuários do Caixa"));
    if (planos)
        Seleciona(*lookupPlanosCaixa_, QStringLiteral("select ID, DESCRICAO from PLANO_CONTA"), {},
                  QStringLiteral("Plano de Contas do Caixa"));
}

// Fills the calculated fields of one cash day in two steps: first the figures stored in the row,
// then, for an open day found in figurasDiasAbertos_, the current ones over them. It runs for each
// calculated row, so it works from memory and sends no statement.
void TDMClient2::calculaCaixa(TClientDataSet& ds)
{
    caixa_rotinas::poe(ds, "xTipo_Caixa", caixa_rotinas::texto(ds, "TIPO_CAIXA") == QLatin1String("T") ? QStringLiteral("Tesouraria") : QStringLiteral("PDV"));
    // Anything but "S" counts as open, a null included. leFigurasDiasAbertos applies the same rule
    // when it chooses the days to sum.
    caixa_rotinas::poe(ds, "xFechado", caixa_rotinas::texto(ds, "FECHADO") == QLatin1String("S") ? QStringLiteral("Caixa Fechado") : QStringLiteral("Caixa Aberto"));
    caixa_rotinas::poeDinheiro(ds, "xSoma_Gaveta", caixa_rotinas::dinheiro(ds, "MOEDA") + caixa_rotinas::dinheiro(ds, "DINHEIRO") + caixa_rotinas::dinheiro(ds, "CHEQUE_AVISTA"));
    static const std::pair<const char*, const char*> copias[] = {
        {"xMoeda", "MOEDA"}, {"xDinheiro", "DINHEIRO"}, {"xCheque_AVista", "CHEQUE_AVISTA"}, {"xDiferenca", "DIFERENCA"},
        {"xCredito_Movimento", "CREDITO_MOVIMENTO"}, {"xDebito_Movimento", "DEBITO_MOVIMENTO"},
        {"xFaturamento_Dinheiro", "FATURAMENTO_DINHEIRO"}, {"xSaldoInicial", "SALDO_INICIAL"}, {"xSaldoFinal", "SALDO_FINAL"},
    };
    // The stored figures go first because the block for open days overwrites some of them. In the
    // reverse order the live figures would be lost under the stored ones.
    for (const auto& [destino, origem] : copias) caixa_rotinas::poeDinheiro(ds, destino, caixa_rotinas::dinheiro(ds, origem));
    // An open day shows its figures as they stand now, by the rules of its closing.
    TField* id = ds.FindField(QStringLiteral("ID"));
    // FECHADO is tested as well as the map. A day closed after the map was filled still has its
    // entry there, and must now show the figures that its closing stored.
    const auto aberto = id && caixa_rotinas::texto(ds, "FECHADO") != QLatin1String("S") ? figurasDiasAbertos_.find(id->AsInteger())
                                                                                        : figurasDiasAbertos_.end();
    if (aberto != figurasDiasAbertos_.end()) {
        // The drawer is MOEDA + DINHEIRO + CHEQUE_AVISTA. With 20.00, 300.00 and 80.00 it holds
        // 400.00, and that amount is also shown as the closing balance of the open day, while the
        // difference is worked out from it, the live credits and debits and the opening balance.
        const Money gaveta = caixa_rotinas::dinheiro(ds, "MOEDA") + caixa_rotinas::dinheiro(ds, "DINHEIRO")
                             + caixa_rotinas::dinheiro(ds, "CHEQUE_AVISTA");
        const FigurasAbertas& f = aberto->second;
        caixa_rotinas::poeDinheiro(ds, "xCredito_Movimento", f.creditos);
        caixa_rotinas::poeDinheiro(ds, "xDebito_Movimento", f.debitos);
        caixa_rotinas::poeDinheiro(ds, "xFaturamento_Dinheiro", f.faturamento);
        caixa_rotinas::poeDinheiro(
            ds, "xDiferenca", CaixaDia::Diferenca(gaveta, f.creditos, f.debitos, caixa_rotinas::dinheiro(ds, "SALDO_INICIAL")));
        caixa_rotinas::poeDinheiro(ds, "xSaldoFinal", gaveta);
    }
    TField* data = ds.FindField(QStringLiteral("DATA"));
    caixa_rotinas::poe(ds, "xSemana", caixa_rotinas::nomeDiaSemana(data && !data->IsNull() ? data->AsDate() : QDate()));
    TField* usuario = ds.FindField(QStringLiteral("ID_USUARIO"));
    QVariant nome;
    // When the names are not loaded or the day has no user, a null is written instead, so the
    // field does not keep a name from an earlier calculation.
    if (usuario && !usuario->IsNull() && lookupUsuariosCaixa_->Active())
        nome = lookupUsuariosCaixa_->Lookup(QStringLiteral("PKIDUSUARIO"), {usuario->AsInteger()}, QStringLiteral("NOME"));
    caixa_rotinas::poe(ds, "lookupUsuario", nome);
}

// TIPO decides which side of the movement is its amount: "C" takes the credit, anything else the
// debit. With TIPO "C", a credit of 50.00 and no debit, xVALOR is 50.00 and xCredDeb is "C".
void TDMClient2::calculaCaixaMovimento(TClientDataSet& ds)
{
    const Money credito = caixa_rotinas::dinheiro(ds, "VALOR_CREDITO"), debito = caixa_rotinas::dinheiro(ds, "VALOR_DEBITO");
    caixa_rotinas::poeDinheiro(ds, "xValor_Credito", credito);
    caixa_rotinas::poeDinheiro(ds, "xValor_Debito", debito);
    const bool eCredito = caixa_rotinas::texto(ds, "TIPO") == QLatin1String("C");
    caixa_rotinas::poeDinheiro(ds, "xVALOR", eCredito ? credito : debito);
    caixa_rotinas::poe(ds, "xCredDeb", eCredito ? QStringLiteral("C") : QStringLiteral("D"));
    caixa_rotinas::poe(ds, "xTexto", eCredito ? QStringLiteral("Crédito(s)") : QStringLiteral("Débito(s)"));
    TField* plano = ds.FindField(QStringLiteral("ID_PLANO_CONTA"));
    QVariant descricao;
    if (plano && !plano->IsNull() && lookupPlanosCaixa_->Active())
        descricao = lookupPlanosCaixa_->Lookup(QStringLiteral("ID"), {plano->AsInteger()}, QStringLiteral("DESCRICAO"));
    caixa_rotinas::poe(ds, "lookupPlanoContas", descricao);
}

// Compares the amount declared for a payment type with its sales in valoresVendaCaixa_. Declared
// 500.00 against sales of 480.00 gives a difference of 20.00; a negative difference means less was
// declared than sold. A type without an entry counts as sold zero, so its whole amount appears as
// difference.
void TDMClient2::calculaCaixaValoresAdic(TClientDataSet& ds)
{
    TField* tipo = ds.FindField(QStringLiteral("ID_TIPOPAGTO"));
    Money venda;
    if (tipo && !tipo->IsNull()) {
        auto it = valoresVendaCaixa_.find(tipo->AsInteger());
        if (it != valoresVendaCaixa_.end()) venda = it->second;
    }
    caixa_rotinas::poeDinheiro(ds, "xValorVenda", venda);
    caixa_rotinas::poeDinheiro(ds, "xValorDif", caixa_rotinas::dinheiro(ds, "VALOR") - venda);
}

void TDMClient2::cdsLRSomenteSaldoCalcFields(TClientDataSet& ds)
{
    caixa_rotinas::poeDinheiro(ds, "xValor", caixa_rotinas::dinheiro(ds, "VALOR"));
    caixa_rotinas::poeDinheiro(ds, "xValorOriginal", caixa_rotinas::dinheiro(ds, "VALOR_ORIGINAL"));
    caixa_rotinas::poeDinheiro(ds, "xTotal_Pago", caixa_rotinas::dinheiro(ds, "TOTAL_PAGO"));
    TField* indice = ds.FindField(QStringLiteral("INDICE_REAJUSTE"));
    // The index is a factor and not a percentage: 1.0525 is shown as 5.25, from (1.0525 - 1) * 100
    // rounded to four decimals.
    const double fator = indice ? indice->AsFloat() : 0.0;
    // An instalment without adjustment (no factor) shows 0, not −100.
    caixa_rotinas::poe(ds, "xPercReajusteIGPM", fator > 0.0 ? RoundDouble((fator - 1.0) * 100.0, 4, Rounding::HalfAwayFromZero) : 0.0);
    TField* parcela = ds.FindField(QStringLiteral("PARCELA"));
    TField* de = ds.FindField(QStringLiteral("PARCELA_DE"));
    caixa_rotinas::poe(ds, "xParcelaDe", (parcela ? parcela->AsString() : QString()) + QLatin1Char('/') + (de ? de->AsString() : QString()));
    // What is due is the amount plus interest, fine and other charges, less the discount. For
    // example 100.00 + 5.00 + 2.00 + 0.00 - 7.00 gives 100.00; with 40.00 paid the balance is
    // 60.00 and the instalment shows "Não" as settled.
    const Money total = caixa_rotinas::dinheiro(ds, "VALOR") + caixa_rotinas::dinheiro(ds, "TOTAL_JUROS") + caixa_rotinas::dinheiro(ds, "TOTAL_MULTA")
                        + caixa_rotinas::dinheiro(ds, "TOTAL_OUTROS") - caixa_rotinas::dinheiro(ds, "TOTAL_DESCONTO");
    const Money saldo = total - caixa_rotinas::dinheiro(ds, "TOTAL_PAGO");
    caixa_rotinas::poeDinheiro(ds, "xTotalAPagar", total);
    caixa_rotinas::poeDinheiro(ds, "xSaldoAPAgar", saldo);
    // Settled means that nothing is left to pay, so an instalment paid in excess, with a negative
    // balance, also shows "Sim".
    caixa_rotinas::poe(ds, "xSaldado", saldo > Money() ? QStringLiteral("Não") : QStringLiteral("Sim"));
    caixa_rotinas::poe(ds, "xAntecipado", caixa_rotinas::texto(ds, "ANTECIPADO") == QLatin1String("S") ? QStringLiteral("Sim") : QStringLiteral("Não"));
    caixa_rotinas::poe(ds, "xTipo_Lancamento", lancamentos_comum::TipoLancamentoReceber(caixa_rotinas::texto(ds, "TIPO_LANCAMENTO")));
}

// ------------------------------------------------------------------ the cash day

bool TDMClient2::CaixaFechadoData(int iIDUsuario, int iIDEmpresa, const QDateTime& dtData)
{
    // The result reads against the method's name: true means the day is open and can be used. A
    // closed or absent day gives false without a message, while a database error or a failed
    // automatic opening gives false after telling the user. With the automatic setting on, the
    // call may itself create the day.
    HourglassCursor cursor;
    CaixaDia::Estado estado;
    try {
        const bool automatico = caixa_rotinas::abreDiaAutomatico();
        caixa_rotinas::emTransacao(server_, [&] {
            estado = CaixaDia::Bloqueia(server_->Conexao(), iIDEmpresa, iIDUsuario, dtData.date(), automatico, Clock::Now().time());
            return true;
        });
    } catch (const EKorva& e) {
        // The normal cursor is put back before a message opens, otherwise the dialog would appear
        // under the hourglass.
        cursor.restore();
        MostraErroSQL(caixa_rotinas::kRotuloDia, e.message());
        return false;
    }
    if (estado.situacao == CaixaDia::Situacao::FalhaAbertura) {
        cursor.restore();
        MostraErroSQL(caixa_rotinas::kRotuloAbertura, estado.erro);
    }
    return estado.situacao == CaixaDia::Situacao::Aberto;
}

// Asks whether the day would take a movement, without the transaction that CaixaFechadoData uses,
// so the answer describes this moment. posteMovimento checks the day again for itself when it
// writes. A database error is shown and answered with false.
bool TDMClient2::CaixaAceitaMovimento(int iIDUsuario, int iIDEmpresa, const QDate& dia)
{
    try {
        return CaixaDia::AceitaMovimento(server_->Conexao(), iIDEmpresa, iIDUsuario, dia, caixa_rotinas::abreDiaAutomatico());
    } catch (const EKorva& e) {
        MostraErroSQL(caixa_rotinas::kRotuloDia, e.message());
        return false;
    }
}

// Gives the ID of the user's day, opening it when needed whatever the general setting says, since
// `true` is passed in its place. A closed day is not refused, so a non-zero result does not prove
// that movements can be posted. Zero means the opening failed and the user was told.
int TDMClient2::IncluirCaixaAutomatico(const QDate& dData, int iID_Empresa, int iID_Usuario)
{
    HourglassCursor cursor;
    CaixaDia::Estado estado;
    try {
        caixa_rotinas::emTransacao(server_, [&] {
            estado = CaixaDia::Bloqueia(server_->Conexao(), iID_Empresa, iID_Usuario, dData, true, Clock::Now().time());
            // Returning false makes emTransacao roll back, so a failed opening leaves nothing half
            // written.
            return estado.situacao != CaixaDia::Situacao::FalhaAbertura;
        });
    } catch (const EKorva& e) {
        // An exception is brought to the same state as a refused opening, so one message and one
        // return serve both.
        estado.situacao = CaixaDia::Situacao::FalhaAbertura;
        estado.erro = e.message();
    }
    if (estado.situacao == CaixaDia::Situacao::FalhaAbertura) {
        cursor.restore();
        MostraErroSQL(caixa_rotinas::kRotuloAbertura, estado.erro);
        return 0;
    }
    return estado.id;
}

int TDMClient2::RetornaID_CaixaDiaPorUsuario(const QDate& dData, int iID_Empresa, int iID_Usuario)
{
    HourglassCursor cursor;
    CaixaDia::Estado estado;
    // Inside a unit of several writes a day that cannot be read or opened fails the unit
    // (its caller tells the user once); the unit never goes on without its day.
    const bool naUnidade = TTransacao::Ativa(server_->Conexao());
    try {
        const bool automatico = caixa_rotinas::abreDiaAutomatico();
        caixa_rotinas::emTransacao(server_, [&] {
            estado = CaixaDia::Bloqueia(server_->Conexao(), iID_Empresa, iID_Usuario, dData, automatico, Clock::Now().time());
            return true;
        });
    } catch (const EKorva& e) {
        if (naUnidade) throw;
        cursor.restore();
        MostraErroSQL(caixa_rotinas::kRotuloIdDiaUsuario, e.message());
        return 0;
    }
    // A closed day also returns its ID; callers that need an open one must check that separately.
    // An absent day returns 0 without a message, which leaves the wording to the caller, as
    // excluiMovimentosVinculados does.
    switch (estado.situacao) {
    case CaixaDia::Situacao::Aberto:
    case CaixaDia::Situacao::Fechado: return estado.id;
    case CaixaDia::Situacao::FalhaAbertura:
        if (naUnidade) throw EDatabaseError(caixa_rotinas::kTextoFalhaAbertura + estado.erro);
        cursor.restore();
        MostraErroSQL(caixa_rotinas::kRotuloAbertura, estado.erro);
        return 0;
    case CaixaDia::Situacao::Ausente: break;
    }
    return 0;
}

// The day of whichever user comes first: when several users have a day on that date, the lowest ID
// is returned. Zero stands both for no day and for a failed query.
int TDMClient2::RetornaID_CaixaDia(const QDate& dData, int iID_Empresa)
{
    if (!AbreRascunho(*sds_Con_2Camadas,
                      SqlFragment(QStringLiteral("select ID from CAIXA where DATA = ? and ID_EMPRESA = ? order by ID"), {dData, iID_Empresa}),
                      QStringLiteral("Retorno Caixa ID Dia ")))
        return 0;
    return sds_Con_2Camadas->Fields(0).AsInteger();
}

// As in CaixaFechadoData, true means "not closed". The placeholder day 0 passes without a query
// because it never stops a payment settled without moving the cash.
bool TDMClient2::CaixaFechado(int iIDUsuario, int iIDEmpresa, int iIDCaixa)
{
    if (iIDCaixa == 0) return true;
    // AbreRascunho gives false both when no row was found and when the statement failed. Whether
    // the scratch dataset is open afterwards tells the two apart.
    if (!AbreRascunho(*sds_Con_2Camadas,
                      SqlFragment(QStringLiteral("select FECHADO from CAIXA where ID = ? and ID_EMPRESA = ? and ID_USUARIO = ?"),
                                  {iIDCaixa, iIDEmpresa, iIDUsuario}),
                      caixa_rotinas::kRotuloDia))
        return sds_Con_2Camadas->Active();  // no such row: true; a database error: false
    return sds_Con_2Camadas->Fields(0).AsString().trimmed() != QLatin1String("S");
}

// True when the movement is in the given day of the company. The first parameter, unnamed, plays
// no part in the condition. A database error also gives false, so false alone does not prove that
// the movement is gone.
bool TDMClient2::Caixa_Movimento_No_Banco(int, int iIDEmpresa, int iIDCaixa, int iIDCaixaMovimento)
{
    return AbreRascunho(*sds_Con_2Camadas,
                        SqlFragment(QStringLiteral("select ID from CAIXA_MOVIMENTO where ID = ? and ID_EMPRESA = ? and ID_CAIXA = ?"),
                                    {iIDCaixaMovimento, iIDEmpresa, iIDCaixa}),
                        QStringLiteral("Retorno Caixa Movimento Banco S/N "));
}

// ------------------------------------------------------------------ cash linking

int TDMClient2::posteMovimento(int idUsuario, int iIDEmpresa, int iIDPlanoConta, const QDateTime& dtDataHora,
                               const QString& sDescricao, const QString& sNumDoc, const QString& sTipoCD, Money dVCredito,
                               Money dVDebito, bool& semDia)
{
    // Posts one movement in the user's day and returns its ID. It can end in three other ways:
    // `semDia` true with ID 0, when the open day has no identifier of its own; Abort() after the
    // messages, when the day is closed, absent or failing; or, inside a caller's transaction, an
    // exception for a day that could not be read or opened.
    semDia = false;
    CaixaDia::Estado estado;
    bool erroDia = false;
    QString textoErroDia;
    int idMovimento = 0;
    const bool automatico = caixa_rotinas::abreDiaAutomatico();
    const bool naUnidade = TTransacao::Ativa(server_->Conexao());
    // Cut to 50 characters before the transaction begins. A null QString is replaced by one that
    // is not null, because Qt would bind the null one as SQL NULL.
    QString descricao = sDescricao.left(50);
    if (descricao.isNull()) descricao = QLatin1String("");
    caixa_rotinas::emTransacao(server_, [&] {
        // Cleared again here because emTransacao may run this block several times, and a repeated
        // attempt must not start with the results of the one rolled back.
        semDia = false;
        idMovimento = 0;
        try {
            estado = CaixaDia::Bloqueia(server_->Conexao(), iIDEmpresa, idUsuario, dtDataHora.date(), automatico,
                                        Clock::Now().time());
        } catch (const CaixaDia::EConflito&) {
            // The lock conflict must pass through untouched so that emTransacao can try again.
            // Handled like the errors below, it would be noted as a failure of the day after a
            // single attempt.
            throw;
        } catch (const EKorva& e) {
            // The error is noted and not shown here: a dialog inside the transaction would keep
            // its locks for as long as the operator takes to answer.
            erroDia = true;
            textoErroDia = e.message();
            return true;
        }
        if (estado.situacao != CaixaDia::Situacao::Aberto) return true;
        // An open day with ID 0 cannot receive the movement. VincularAOCaixa reads the flag and
        // asks the operator what to do.
        if (estado.id == 0) {
            semDia = true;
            return true;
        }
        idMovimento = CaixaDia::InsereMovimento(server_->Conexao(), main_ ? main_->idEmpresa_DM : 0, iIDEmpresa, estado.id,
                                                iIDPlanoConta, dtDataHora, descricao, sNumDoc, sTipoCD, dVCredito.toSqlText(2),
                                                dVDebito.toSqlText(2));
        return true;
    });
    // Inside a unit of several writes a day that cannot be read or opened is a failure of the
    // unit, not a closed day: its caller rolls back and tells the user once.
    if (naUnidade && erroDia) throw EDatabaseError(QStringLiteral("Erro SQL \"%1\":\n").arg(caixa_rotinas::kRotuloDia) + textoErroDia);
    if (naUnidade && estado.situacao == CaixaDia::Situacao::FalhaAbertura)
        throw EDatabaseError(caixa_rotinas::kTextoFalhaAbertura + estado.erro);
    // From here on the call stands alone and its transaction has ended, so messages can wait for
    // the operator. A failed opening shows two of them, its cause first and then the panel saying
    // the cash is not open.
    if (erroDia) MostraErroSQL(caixa_rotinas::kRotuloDia, textoErroDia);
    if (estado.situacao == CaixaDia::Situacao::FalhaAbertura) MostraErroSQL(caixa_rotinas::kRotuloAbertura, estado.erro);
    if (erroDia || estado.situacao != CaixaDia::Situacao::Aberto) {
        caixa_rotinas::painel(caixa_rotinas::kMensagemFechado, caixa_rotinas::kAmarelo);
        Abort();
    }
    return idMovimento;
}

// Links a payment to the cash and returns the movement's ID, which the caller needs to undo the
// link later. Zero means that the payment was settled without moving the cash, with the operator's
// consent and the supervisor's password. Refusing either one, or a day that is not open, leaves by
// Abort().
int TDMClient2::VincularAOCaixa(int idUsuario, int iIDEmpresa, int iIDPlanoConta, const QDateTime& dtDataHora,
                                const QString& sDescricao, const QString& sNumDoc, const QString& sTipoCD, Money dVCredito,
                                Money dVDebito)
{
    bool semDia = false;
    const int id = posteMovimento(idUsuario, iIDEmpresa, iIDPlanoConta, dtDataHora, sDescricao, sNumDoc, sTipoCD,
                                  dVCredito, dVDebito, semDia);
    if (!semDia) return id;

    // The day has no identifier of its own: the payment may be settled without moving the cash.
    BringApplicationToFront();
    // "No" is the default button, so a careless Enter does not settle a payment outside the cash.
    if (MessageDlg(QStringLiteral("Atenção o Caixa precisa ser aberto para este Dia.\n Deseja baixar sem movimentar o Caixa ?"),
                   MsgType::Confirmation, mbYesNo, mbNo)
        != ModalResult::Yes)
        Abort();
    caixa_rotinas::exigeSenhaSupervisor();
    // No movement is written on this path, so the log entry carries all of its data: company,
    // account, description, document, user, side, amounts and date.
    const QString textoLog = QStringLiteral(" | ID_EMPRESA=") + QString::number(iIDEmpresa)
                             + QStringLiteral(" | ID_PLANO_CONTA=") + QString::number(iIDPlanoConta)
                             + QStringLiteral(" | DESCRICAO=") + sDescricao + QStringLiteral(" | DOCMENTO=") + sNumDoc
                             + QStringLiteral(" | ID_USUARIO=") + QString::number(idUsuario) + QStringLiteral(" | TIPO=")
                             + sTipoCD + QStringLiteral(" | VALOR_CREDITO=") + FormatCurr(QStringLiteral("0.00"), dVCredito)
                             + QStringLiteral(" | VALOR_DEBITO=") + FormatCurr(QStringLiteral("0.00"), dVDebito)
                             + QStringLiteral(" | DATA=") + DateToStr(TDateTime::fromDate(dtDataHora.date()));
    caixa_rotinas::emTransacao(server_, [&] {
        // Written in the same transaction as the placeholders, so the log entry stays only if the
        // unit is committed.
        GravaLogDaUnidade(idUsuario, QStringLiteral("B"), QStringLiteral("Não Movimentou o Caixa"), Clock::Now(), textoLog);
        // The placeholder day and movement 0 that such payments point at (kept when they exist).
        QSqlDatabase db = server_->Conexao();
        try {
            // RDB$DATABASE is Firebird's one-row system table, so the select yields one row to
            // insert, or none when day 0 already exists for the company. The company is bound
            // twice, once as a value and once in the test. The day goes before the movement, which
            // refers to it.
            caixa_rotinas::executa(db,
                    QStringLiteral("insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA) select 0, ?, ?, ?, 'T' "
                                   "from RDB$DATABASE where not exists (select 1 from CAIXA where ID = 0 and ID_EMPRESA = ?)"),
                    {iIDEmpresa, idUsuario, QDate(2000, 1, 1), iIDEmpresa});
            caixa_rotinas::executa(db,
                    QStringLiteral("insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DESCRICAO) "
                                   "select 0, ?, 0, 0, ? from RDB$DATABASE "
                                   "where not exists (select 1 from CAIXA_MOVIMENTO where ID = 0 and ID_EMPRESA = ?)"),
                    {iIDEmpresa, QStringLiteral("Não Movimenta Caixa"), iIDEmpresa});
        } catch (const CaixaDia::EConflito&) {
            throw;
        } catch (const EKorva&) {
            // A placeholder that cannot be written (another station's at the same moment) is there.
        }
        return true;
    });
    BringApplicationToFront();
    return 0;
}

// Takes a movement out of the cash when its payment is reversed. True lets the caller go on, also
// when there was nothing to delete; false means that nothing was changed and the user knows why; a
// closed day leaves by Abort(). The amount and the side serve the log and do not select the row.
bool TDMClient2::DesvincularAOCaixa(int iIDUsuario, int iIDEmpresa, int iIDCaixa, int iIDCaixaMovimento,
                                    const QString& sTipoCD, Money dValor)
{
    HourglassCursor cursor;
    bool fechado = false, foraDoDia = false, removido = false;
    int emOutroDia = 0;
    QString erroExclusao;
    const QString sql = QStringLiteral("delete from CAIXA_MOVIMENTO where ID = ? and ID_CAIXA = ? and ID_EMPRESA = ?");
    const bool ok = caixa_rotinas::emTransacao(server_, [&] {
        fechado = foraDoDia = removido = false;
        QSqlDatabase db = server_->Conexao();
        // The day 0 is the placeholder of payments settled without moving the cash.
        if (iIDCaixa != 0) {
            // Locking the day before deleting keeps another station from closing it in between,
            // which would change a day whose figures are already settled.
            const CaixaDia::Dia dia = CaixaDia::BloqueiaPorID(db, iIDEmpresa, iIDCaixa);
            if (dia.existe && dia.fechado) {
                // The transaction ends normally since nothing was written; the flag carries the
                // refusal out, and the panel is shown after the lock is released.
                fechado = true;
                return true;
            }
        }
        QSqlQuery q(db);
        caixa_rotinas::executa(db, QStringLiteral("select ID from CAIXA_MOVIMENTO where ID = ? and ID_EMPRESA = ? and ID_CAIXA = ?"),
                {iIDCaixaMovimento, iIDEmpresa, iIDCaixa}, &q);
        foraDoDia = !q.next();
        if (foraDoDia && iIDCaixaMovimento != 0) {
            // Still in the cash book under another day: reversing the payment would leave its
            // money there with no document behind it.
            QSqlQuery outro(db);
            // The same search without the day. Movement 15 recorded under day 8 while the payment
            // says day 7 is found here, and the false returned stops the reversal.
            caixa_rotinas::executa(db, QStringLiteral("select ID_CAIXA from CAIXA_MOVIMENTO where ID = ? and ID_EMPRESA = ?"),
                                   {iIDCaixaMovimento, iIDEmpresa}, &outro);
            if (outro.next()) {
                emOutroDia = outro.value(0).toInt();
                return false;
            }
        }
        // Movement 0 is the placeholder shared by the payments settled without moving the cash, so
        // it is not deleted. A movement found in no day has nothing to delete either; both count
        // as success.
        if (iIDCaixaMovimento == 0 || foraDoDia) return true;
        try {
            removido = caixa_rotinas::executa(db, sql, {iIDCaixaMovimento, iIDCaixa, iIDEmpresa}) > 0;
        } catch (const CaixaDia::EConflito&) {
            throw;
        } catch (const EKorva& e) {
            erroExclusao = e.message();
            return false;
        }
        // The log entry belongs to the same unit as the deletion, so both are kept or both undone.
        // It is written only when a row really went away.
        if (removido && main_)
            GravaLogDaUnidade(iIDUsuario, QStringLiteral("D"), QStringLiteral("Caixa Movimento"), Clock::Now(),
                              QStringLiteral(" ID=") + QString::number(iIDCaixaMovimento) + QStringLiteral(" | ID_CAIXA=")
                                  + QString::number(iIDCaixa) + QStringLiteral(" | ID_EMPRESA=") + QString::number(iIDEmpresa)
                                  + QStringLiteral(" | TIPO=") + sTipoCD + QStringLiteral(" | VALOR=") + dValor.toPlainString());
        return true;
    });
    cursor.restore();
    if (fechado) {
        caixa_rotinas::painel(caixa_rotinas::kMensagemFechado, caixa_rotinas::kAmarelo);
        Abort();
    }
    // This test must come before the one on `ok`: a movement found in another day also made the
    // unit return false, and would otherwise be reported as a script error with an empty cause.
    if (emOutroDia != 0) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... O movimento %1 está no caixa %2, não no caixa %3 em que este pagamento foi lançado: "
                                   "nada foi estornado.\nConfira o caixa do pagamento e repita a operação.")
                        .arg(iIDCaixaMovimento)
                        .arg(emOutroDia)
                        .arg(iIDCaixa));
        return false;
    }
    // Reached with `ok` still true, so after this notice the method returns true and the payment
    // can be reversed; the operator is left with the bank statement entry to remove by hand.
    if (foraDoDia) caixa_rotinas::painel(caixa_rotinas::kMensagemNaoLancado, caixa_rotinas::kVerde);
    if (!ok) {
        MostraErroSQL(QStringLiteral("Script SQL Direta DM2"), erroExclusao);
        ShowMessage(QStringLiteral("Script Error:") + '\n' + sql + '\n'
                    + QStringLiteral("Favor mandar um \"Print\" ao Administrador do Sistema."));
        return false;
    }
    return true;
}

// Removes the cash movements of one document together with the rows that link them to it. The
// caller must have selected `links` for this document just before. True also covers a document
// without links; a closed day among the movements leaves by Abort() and keeps all of them.
bool TDMClient2::excluiMovimentosVinculados(TClientDataSet& links, int iIDUsuario, int iIDEmpresa, const QDateTime& dtDataHora,
                                            const QString& tabela, const QString& colunaDocumento, int idDocumento)
{
    // Checks that the user has a day on the given date, opening it if the setting allows. The ID
    // itself is not used further on, and a closed day passes here; what decides is the state of
    // the days holding the movements, tested below.
    if (RetornaID_CaixaDiaPorUsuario(dtDataHora.date(), iIDEmpresa, iIDUsuario) == 0) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção o Caixa precisa ser aberto para este Dia e Usuário. Erro de Lógica."));
        Abort();
    }
    if (!links.Active()) return false;  // the selection failed (its message was shown)
    struct Vinculo { int movimento, empresa, caixa; };
    // The keys are copied out of the dataset before the transaction, so that a repeated attempt
    // goes through the same list without moving the dataset's cursor again.
    std::vector<Vinculo> vinculos;
    for (links.First(); !links.Eof(); links.Next()) {
        const Vinculo v{links.FieldByName(QStringLiteral("ID_CAIXA_MOVIMENTO")).AsInteger(),
                        links.FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger(),
                        links.FieldByName(QStringLiteral("ID_CAIXA")).AsInteger()};
        // The placeholder movement 0 stays: every payment settled without moving the cash points at it.
        if (v.movimento != 0) vinculos.push_back(v);
    }
    // The test is on the links and not on `vinculos`: a document linked only to movement 0 has an
    // empty list but still has link rows to delete.
    if (links.IsEmpty()) return true;
    HourglassCursor cursor;
    const QString sql = QStringLiteral("delete from CAIXA_MOVIMENTO where ID = ? and ID_EMPRESA = ? and ID_CAIXA = ?");
    // Names of tables and columns cannot be bound as parameters, so they are put into the text.
    // Both callers in this unit pass literals; the document and the company are bound as values.
    const QString sqlLinks = QStringLiteral("delete from %1 where %2 = ? and ID_EMPRESA = ?").arg(tabela, colunaDocumento);
    QString erro, comando;
    bool fechado = false;
    const bool ok = caixa_rotinas::emTransacao(server_, [&] {
        fechado = false;
        QSqlDatabase db = server_->Conexao();
        // A closed day keeps its movements: the days are locked first, so none closes meanwhile.
        for (const Vinculo& v : vinculos) {
            if (v.caixa == 0) continue;
            const CaixaDia::Dia dia = CaixaDia::BloqueiaPorID(db, v.empresa, v.caixa);
            if (dia.existe && dia.fechado) {
                fechado = true;
                return false;
            }
        }
        try {
            // Remembers the statement being run, so that the error message can show the one that
            // failed.
            comando = sql;
            for (const Vinculo& v : vinculos) caixa_rotinas::executa(db, sql, {v.movimento, v.empresa, v.caixa});
            // The links go in the same transaction as the movements. If this deletion fails the
            // movements come back too, and no document is left with half of its cash undone.
            comando = sqlLinks;
            caixa_rotinas::executa(db, sqlLinks, {idDocumento, iIDEmpresa});
        } catch (const CaixaDia::EConflito&) {
            throw;
        } catch (const EKorva& e) {
            erro = e.message();
            return false;
        }
        return true;
    });
    cursor.restore();
    if (fechado) {
        caixa_rotinas::painel(caixa_rotinas::kMensagemFechado, caixa_rotinas::kAmarelo);
        Abort();
    }
    if (!ok) {
        MostraErroSQL(QStringLiteral("Script SQL Direta DM2"), erro);
        ShowMessage(QStringLiteral("Script Error:") + '\n' + comando + '\n'
                    + QStringLiteral("Favor mandar um \"Print\" ao Administrador do Sistema."));
    }
    return ok;
}

// The document column named here for the deletion must be the one used in the selection above it,
// otherwise the links read and the links deleted would not be the same rows. If the selection
// fails the dataset stays closed and the helper returns false.
bool TDMClient2::ExcluirCupom_Caixa_Movimento(int iIDUsuario, int iIDEmpresa, int iIDCupom, const QDateTime& dtDataHora)
{
    SelecionaCupomCaixaMovimento(SqlFragment(QStringLiteral(" where ID_CUPOM = ? and ID_EMPRESA = ?"), {iIDCupom, iIDEmpresa}));
    return excluiMovimentosVinculados(*cdsCupomFiscal_Caixa_Movimento, iIDUsuario, iIDEmpresa, dtDataHora,
                                      QStringLiteral("CUPOMFISCAL_CAIXA_MOVIMENTO"), QStringLiteral("ID_CUPOM"), iIDCupom);
}

bool TDMClient2::ExcluirOS_Caixa_Movimento(int iIDUsuario, int iIDEmpresa, int iIDOS, const QDateTime& dtDataHora)
{
    SelecionaOSCaixaMovimento(SqlFragment(QStringLiteral(" where ID_OS = ? and ID_EMPRESA = ?"), {iIDOS, iIDEmpresa}));
    return excluiMovimentosVinculados(*cdsOrdemServico_Caixa_Movimento, iIDUsuario, iIDEmpresa, dtDataHora,
                                      QStringLiteral("ORDEMSERVICO_CAIXA_MOVIMENTO"), QStringLiteral("ID_OS"), iIDOS);
}

// ------------------------------------------------------------------ cash-book selections

bool TDMClient2::SelecionaCaixaDiaJaExiste(const QDate& dData, int iID_Empresa, int iID_Usuario)
{
    // A silent check, in contrast to SelecionaCaixaJaExiste, which tells the user. A failed query
    // gives false, the same as no day.
    return AbreRascunho(*sds_Con_2Camadas,
                        SqlFragment(QStringLiteral("select ID from CAIXA where DATA = ? and ID_EMPRESA = ? and ID_USUARIO = ?"),
                                    {dData, iID_Empresa, iID_Usuario}),
                        QStringLiteral("Relatório Caixa Dia Existe "));
}

// True, with a message, when the user has another day on that date. The day being edited is left
// out by its ID, so saving it again does not clash with itself.
bool TDMClient2::SelecionaCaixaJaExiste(const QDate& dData, int iID, int iID_Empresa, int iID_Usuario)
{
    // Any other day of that user and date counts, also where an older database holds several.
    if (!AbreRascunho(*sds_Con_2Camadas,
                      SqlFragment(QStringLiteral("select ID from CAIXA where DATA = ? and ID_EMPRESA = ? and ID_USUARIO = ? "
                                                 "and ID <> ? order by ID"),
                                  {dData, iID_Empresa, iID_Usuario, iID}),
                      QStringLiteral("Relatório Caixa 1")))
        return false;
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção...\nO Caixa já foi aberto para este Dia. (") + DateToStr(TDateTime::fromDate(dData))
                + QLatin1Char(')'));
    return true;
}

// Sums the movements and sales of the open days among those that `dias` selects, for calculaCaixa
// to show. `dias` must come without "order by", which the callers add afterwards, and its values
// are bound with it.
void TDMClient2::leFigurasDiasAbertos(const SqlFragment& dias)
{
    // Emptied first, so days of an earlier selection do not linger. If the query then fails, the
    // open days simply show their stored figures.
    figurasDiasAbertos_.clear();
    // The days' own statement (columns of CAIXA unqualified) as a derived table.
    SqlFragment sql(QStringLiteral("select C.ID, ")
                    + CaixaDia::SomasDoDia(QStringLiteral("C.ID_EMPRESA"), QStringLiteral("C.ID"), QStringLiteral("C.ID_USUARIO"),
                                           QStringLiteral("C.DATA"))
                    + QStringLiteral(" from (") + dias.sql + QStringLiteral(") C where coalesce(C.FECHADO, 'N') <> 'S'"),
                    dias.values);
    TClientDataSet& ds = *sds_Con_2Camadas;
    if (!AbreRascunho(ds, sql, QStringLiteral("Valores do Caixa Aberto"))) return;
    // The sums are read as text and parsed to Money instead of passing through a floating-point
    // number. A day without movements brings nulls, which count as zero.
    auto dinheiro = [](const TField& f) { return f.IsNull() ? Money() : Money::parse(f.AsString().trimmed()); };
    for (ds.First(); !ds.Eof(); ds.Next())
        figurasDiasAbertos_[ds.Fields(0).AsInteger()] = {dinheiro(ds.Fields(1)), dinheiro(ds.Fields(2)),
                                                         dinheiro(ds.Fields(3)) + dinheiro(ds.Fields(4))};
}

bool TDMClient2::SelecionaCaixaPeriodo(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl)
{
    // A sort left by the grid would override the order asked for in the statement, so it is
    // dropped before the rows are loaded.
    cdsCaixa->SetIndexFieldNames(QString());
    carregaLookupsCaixa(true, false);
    SqlFragment sql(QStringLiteral("select * from CAIXA where DATA between ? and ? "), {pDtInicio, pDtFim});
    sql.append(pSqlCompl);
    // The names and the open days' figures must be in memory before Seleciona loads cdsCaixa,
    // since calculaCaixa reads them for each row. The "order by" is added afterwards because the
    // same statement first serves as a derived table.
    leFigurasDiasAbertos(sql);
    sql.sql += QStringLiteral(" order by DATA desc, ID");
    return Seleciona(*cdsCaixa, sql, QStringLiteral("Relatório Caixa 1"));
}

bool TDMClient2::SelecionaCaixaPeriodo_APartir_De(const QDate& pDtInicio, const SqlFragment& pSqlCompl)
{
    cdsCaixa->SetIndexFieldNames(QString());
    carregaLookupsCaixa(true, false);
    SqlFragment sql(QStringLiteral("select * from CAIXA where DATA >= ? "), {pDtInicio});
    sql.append(pSqlCompl);
    leFigurasDiasAbertos(sql);
    // Ascending, unlike the period listing: each day comes after the earlier ones, as needed to
    // carry a balance from one day to the next.
    sql.sql += QStringLiteral(" order by DATA, ID");
    return Seleciona(*cdsCaixa, sql, QStringLiteral("Processar novos saldos de caixa"));
}

bool TDMClient2::SelecionaCaixaMovimento(const SqlFragment& pSqlCompl, const SqlFragment& pSqlOrdem)
{
    carregaLookupsCaixa(false, true);
    SqlFragment sql(QStringLiteral("select * from CAIXA_MOVIMENTO"));
    // The caller may begin its condition with "where" or with "and", as condicaoLivre completes
    // it. The ordering is a separate fragment, appended last.
    sql.append(caixa_rotinas::condicaoLivre(pSqlCompl));
    sql.append(SqlFragment(QStringLiteral(" ")) + pSqlOrdem);
    return Seleciona(*cdsCaixa_Movimento, sql, QStringLiteral("Relatório Caixa Movimento Dinamico"));
}

bool TDMClient2::SelecionaCaixaMovimentoPeriodo(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl,
                                                const SqlFragment& pSqlOrdem)
{
    carregaLookupsCaixa(false, true);
    SqlFragment sql(QStringLiteral("select * from CAIXA_MOVIMENTO where "));
    sql.append(SqlParametros::PeriodoDias(QStringLiteral("DATA_HORA"), pDtInicio, pDtFim));
    // Leaves out movements without an amount, nulls counting as zero. As the statement already has
    // its "where", the caller's condition must begin with "and".
    sql.sql += QStringLiteral(" and (coalesce(VALOR_CREDITO, 0) + coalesce(VALOR_DEBITO, 0)) <> 0 ");
    sql.append(pSqlCompl);
    sql.append(SqlFragment(QStringLiteral(" ")) + pSqlOrdem);
    return Seleciona(*cdsCaixa_Movimento, sql, QStringLiteral("Relatório Caixa Movimento Data"));
}

bool TDMClient2::SelecionaCupomCaixaMovimento(const SqlFragment& sSqlTexto)
{
    SqlFragment sql(QStringLiteral("select * from CUPOMFISCAL_CAIXA_MOVIMENTO"));
    sql.append(caixa_rotinas::condicaoLivre(sSqlTexto));
    return Seleciona(*cdsCupomFiscal_Caixa_Movimento, sql, QStringLiteral("Seleciona Cupom Caixa Movimento"));
}

bool TDMClient2::SelecionaOSCaixaMovimento(const SqlFragment& sSqlTexto)
{
    SqlFragment sql(QStringLiteral("select * from ORDEMSERVICO_CAIXA_MOVIMENTO"));
    sql.append(caixa_rotinas::condicaoLivre(sSqlTexto));
    return Seleciona(*cdsOrdemServico_Caixa_Movimento, sql, QStringLiteral("Seleciona OS Caixa Movimento"));
}

bool TDMClient2::SelecionaRateioCaixa(const QDate& pData, int pID_Empresa)
{
    // A user is one row whatever companies he works in: his home company is not the day's.
    return Seleciona(*cdsRateioCaixa,
                     SqlFragment(QStringLiteral("select C.ID, C.DATA, U.NOME, U.PKIDUSUARIO, C.ID_EMPRESA from CAIXA C "
                                                "join USUARIO U on U.PKIDUSUARIO = C.ID_USUARIO "
                                                "where C.ID_EMPRESA = ? and C.DATA = ? and C.FECHADO = 'N' order by U.NOME, C.ID"),
                                 {pID_Empresa, pData}),
                     QStringLiteral("Seleciona Caixas abertos"));
}

// ------------------------------------------------------------------ drawer amounts per payment type

namespace caixa_rotinas {
// Sales per payment type of the receipts of a company, user and cash date, the change given
// taken off.
QString VendasTipoPagto()
{
    // The question marks stand for company, user and cash date, in that order. The text ends
    // inside the "where", so that a further "and" can be added before kVendasTipoPagtoFim closes
    // it with the grouping.
    return QStringLiteral("select P.ID_TIPOPAGAMENTO, sum(") + PagamentoSemTroco::Valor(QStringLiteral("P"), QStringLiteral("CF"))
           + QStringLiteral(") as VALOR from CUPOMFISCAL CF "
    "join CUPOMPAGAMENTO P on P.IDCUPOM = CF.IDCUPOM and P.ID_EMPRESA = CF.ID_EMPRESA "
    "join TIPOPAGAMENTO T on T.ID = P.ID_TIPOPAGAMENTO "
    "where CF.TIPO_OPERACAO = 'C' and CF.ID_EMPRESA = ? and CF.ID_USUARIO = ? and CF.DT_CAIXA = ? "
    "and CF.PDV_CANCELADO = 'N' ");
}
// Kept apart because it must come after any extra condition. The description is grouped along with
// the type since the rows are sorted by it.
const char* const kVendasTipoPagtoFim = " group by P.ID_TIPOPAGAMENTO, T.DESCRICAO, T.SOMAR_CAIXA order by T.DESCRICAO";
}  // namespace caixa_rotinas

bool TDMClient2::SelecionaCaixaValoresAdic_Caixa(int pID_Caixa, int pID_Empresa)
{
    // The sales of the day per payment type, looked up before the rows are shown.
    valoresVendaCaixa_.clear();
    if (AbreRascunho(*sds_Con_2Camadas,
                     SqlFragment(QStringLiteral("select DATA, ID_USUARIO from CAIXA where ID = ? and ID_EMPRESA = ?"),
                                 {pID_Caixa, pID_Empresa}),
                     QStringLiteral("Seleciona Valor Total Venda"))) {
        // Copied out at once: the next AbreRascunho reuses the same scratch dataset and replaces
        // this row.
        const QDate dia = sds_Con_2Camadas->Fields(0).AsDate();
        const int usuario = sds_Con_2Camadas->Fields(1).AsInteger();
        if (AbreRascunho(*sds_Con_2Camadas,
                         SqlFragment(caixa_rotinas::VendasTipoPagto() + QString::fromLatin1(caixa_rotinas::kVendasTipoPagtoFim),
                                     {pID_Empresa, usuario, dia}),
                         QStringLiteral("Seleciona Valor Total Venda")))
            for (sds_Con_2Camadas->First(); !sds_Con_2Camadas->Eof(); sds_Con_2Camadas->Next())
                valoresVendaCaixa_[sds_Con_2Camadas->Fields(0).AsInteger()] = sds_Con_2Camadas->Fields(1).AsMoney();
    }
    TClientDataSet& ds = *cdsCaixa_Valores_Adic;
    ds.DisableControls();
    // Turns the controls back on when the method is left, also by an exception. Without it a
    // failed selection could leave the grid frozen.
    struct Habilita { TClientDataSet& d; ~Habilita() { d.EnableControls(); } } habilita{ds};
    return Seleciona(ds,
                     SqlFragment(QStringLiteral("select V.ID, V.ID_EMPRESA, V.ID_CAIXA, V.ID_TIPOPAGTO, V.VALOR, "
                                                "T.DESCRICAO as TIPO_PAGAMENTO from CAIXA_VALORES_ADIC V "
                                                "left join TIPOPAGAMENTO T on T.ID = V.ID_TIPOPAGTO "
                                                "where V.ID_CAIXA = ? and V.ID_EMPRESA = ? order by V.ID"),
                                 {pID_Caixa, pID_Empresa}),
                     QStringLiteral("Seleciona Caixa Valores Adicionais (Caixa)"));
}

// Leaves its result in the main module's cdsAuxiliar__, so it returns false when that module or
// dataset does not exist. `pCondicaoDia` is inserted twice and carries no values; it must begin
// with "and" and use the alias C for the cash day, which both places define.
bool TDMClient2::SelecionaCaixaValoresAdic_Periodo(const QDate& pDtInicial, const QDate& pDtFinal, int pID_Empresa,
                                                   const QString& pCondicaoDia)
{
    if (!main_ || !main_->cdsAuxiliar__) return false;
    // Declared amounts per payment type, each once; against them what the receipts linked to
    // the movements of the days where that type was declared were paid with that type: a
    // receipt paid partly in cash and partly by card counts only its cash part under cash, as
    // the drawer form of a single day does, and as there the sales only (no exchange), less
    // the change given back.
    const QString sql = QStringLiteral(
        "select D.ID_EMPRESA, D.ID_TIPOPAGTO, T.DESCRICAO as TIPO_PAGAMENTO, D.VALOR, "
        "coalesce(S.VALOR_VENDA, 0) as VALOR_VENDA, D.VALOR - coalesce(S.VALOR_VENDA, 0) as DIFERENCA "
        "from (select V.ID_EMPRESA, V.ID_TIPOPAGTO, sum(V.VALOR) as VALOR from CAIXA_VALORES_ADIC V "
        "      join CAIXA C on C.ID = V.ID_CAIXA and C.ID_EMPRESA = V.ID_EMPRESA "
        "      where C.ID_EMPRESA = ? and C.DATA between ? and ? ") + pCondicaoDia + QStringLiteral(" group by V.ID_EMPRESA, V.ID_TIPOPAGTO) D "
        "left join (select P.ID_TIPOPAGAMENTO as ID_TIPOPAGTO, sum(")
        + PagamentoSemTroco::Valor(QStringLiteral("P"), QStringLiteral("CF")) + QStringLiteral(") as VALOR_VENDA from CUPOMPAGAMENTO P "
        "      join CUPOMFISCAL CF on CF.IDCUPOM = P.IDCUPOM and CF.ID_EMPRESA = P.ID_EMPRESA "
        "      where CF.ID_EMPRESA = ? and CF.TIPO_OPERACAO = 'C' and CF.PDV_CANCELADO = 'N' "
        "      and exists (select 1 from CUPOMFISCAL_CAIXA_MOVIMENTO L "
        "         join CAIXA_MOVIMENTO M on M.ID = L.ID_CAIXA_MOVIMENTO and M.ID_EMPRESA = L.ID_EMPRESA "
        "         join CAIXA C on C.ID = M.ID_CAIXA and C.ID_EMPRESA = M.ID_EMPRESA "
        "         where L.ID_CUPOM = CF.IDCUPOM and L.ID_EMPRESA = CF.ID_EMPRESA and C.DATA between ? and ? ") + pCondicaoDia + QStringLiteral(" "
        "         and exists (select 1 from CAIXA_VALORES_ADIC V where V.ID_CAIXA = C.ID and V.ID_EMPRESA = C.ID_EMPRESA "
        "                     and V.ID_TIPOPAGTO = P.ID_TIPOPAGAMENTO)) "
        "      group by P.ID_TIPOPAGAMENTO) S on S.ID_TIPOPAGTO = D.ID_TIPOPAGTO "
        "left join TIPOPAGAMENTO T on T.ID = D.ID_TIPOPAGTO "
        "order by T.DESCRICAO, D.ID_TIPOPAGTO");
    return main_->AbreRascunho(*main_->cdsAuxiliar__,
                               SqlFragment(sql, {pID_Empresa, pDtInicial, pDtFinal, pID_Empresa, pDtInicial, pDtFinal}),
                               QStringLiteral("Seleciona Caixa Valores Adicionais (Data)"));
}

// Sales for the row on screen, taken from the current day in cdsCaixa and the current type in the
// drawer amounts. It gives zero when either is missing.
Money TDMClient2::ValorVendaTipoPagto()
{
    TField* tipo = cdsCaixa_Valores_Adic->Active() ? cdsCaixa_Valores_Adic->FindField(QStringLiteral("ID_TIPOPAGTO")) : nullptr;
    if (!cdsCaixa->Active() || cdsCaixa->IsEmpty() || !tipo || tipo->IsNull()) return Money();
    return ValorVendaTipoPagto(cdsCaixa->FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger(),
                               cdsCaixa->FieldByName(QStringLiteral("ID_USUARIO")).AsInteger(),
                               cdsCaixa->FieldByName(QStringLiteral("DATA")).AsDate(), tipo->AsInteger());
}

// The extra condition leaves the sales of a single type. Zero stands for no sales and for a failed
// query alike. It overwrites sds_Con_2Camadas, so a caller must take what it needs from there
// beforehand.
Money TDMClient2::ValorVendaTipoPagto(int idEmpresa, int idUsuario, const QDate& dia, int idTipoPagto)
{
    if (!AbreRascunho(*sds_Con_2Camadas,
                      SqlFragment(caixa_rotinas::VendasTipoPagto() + QStringLiteral(" and P.ID_TIPOPAGAMENTO = ? ")
                                      + QString::fromLatin1(caixa_rotinas::kVendasTipoPagtoFim),
                                  {idEmpresa, idUsuario, dia, idTipoPagto}),
                      QStringLiteral("Seleciona Valor Total Venda")))
        return Money();
    return sds_Con_2Camadas->FieldByName(QStringLiteral("VALOR")).AsMoney();
}

// ------------------------------------------------------------------ sums by plan account

namespace caixa_rotinas {
// What a row of the cash book or of a statement moved on its plan account, in the account's
// own direction: a debit account ('-') counts its debits less its credits, any other its
// credits less its debits. An account that took money in and out shows what is left of it;
// neither side is added to the other.
QString ValorNoSinal(const QString& tabela)
{
    // The argument is the name or alias under which the outer statement knows the table. With
    // debits of 200.00 and credits of 50.00, a '-' account gives 150.00 and any other gives
    // -150.00. An account without a sign falls in the second case.
    return QStringLiteral("case when (select P.SINAL from PLANO_CONTA P where P.ID = %1.ID_PLANO_CONTA) = '-' "
                          "then coalesce(%1.VALOR_DEBITO, 0) - coalesce(%1.VALOR_CREDITO, 0) "
                          "else coalesce(%1.VALOR_CREDITO, 0) - coalesce(%1.VALOR_DEBITO, 0) end")
        .arg(tabela);
}

// `sql` comes by value, so the caller's fragment is not changed by the added condition, which must
// continue an open "where". It uses sds_Exec_2Camadas and leaves sds_Con_2Camadas alone. A failed
// query returns zero, the same as an empty sum.
Money somaRascunho(TDMClientBase& modulo, SqlFragment sql, const SqlFragment& compl_, const QString& rotulo)
{
    sql.append(SqlFragment(QStringLiteral(" ")) + compl_);
    if (!modulo.AbreRascunho(*modulo.sds_Exec_2Camadas, sql, rotulo)) return Money();
    return modulo.sds_Exec_2Camadas->Fields(0).AsMoney();
}
}  // namespace caixa_rotinas

Money TDMClient2::SomaCaixaMovimentoPeriodo_PlanoConta(const QDate& pDtInicio, const QDate& pDtFim, int iID_Plano_Conta,
                                                       const SqlFragment& pSqlCompl)
{
    // The sum runs in the account's own direction, so a reversal posted on the opposite side
    // lowers the total instead of raising it.
    SqlFragment sql(QStringLiteral("select sum(") + caixa_rotinas::ValorNoSinal(QStringLiteral("CAIXA_MOVIMENTO"))
                        + QStringLiteral(") from CAIXA_MOVIMENTO where ID_PLANO_CONTA = ? and "),
                    {iID_Plano_Conta});
    sql.append(SqlParametros::PeriodoDias(QStringLiteral("DATA_HORA"), pDtInicio, pDtFim));
    sql.sql += QStringLiteral(" and (coalesce(VALOR_CREDITO, 0) + coalesce(VALOR_DEBITO, 0)) <> 0");
    return caixa_rotinas::somaRascunho(*this, sql, pSqlCompl, caixa_rotinas::kRotuloSoma);
}

Money TDMClient2::SomaCupom_CaixaMovimentoPeriodo_PlanoConta(const QDate& pDtInicio, const QDate& pDtFim, int iID_Plano_Conta,
                                                             const SqlFragment& pSqlCompl)
{
    // The amount and the plan account come from the link row, since one movement may be split over
    // several accounts; only the date comes from the movement. An added condition can use the
    // aliases cf and c.
    SqlFragment sql(QStringLiteral("select sum(cf.VALOR) from CUPOMFISCAL_CAIXA_MOVIMENTO cf "
                                   "join CAIXA_MOVIMENTO c on c.ID = cf.ID_CAIXA_MOVIMENTO and c.ID_EMPRESA = cf.ID_EMPRESA "
                                   "where cf.ID_PLANO_CONTA = ? and cf.VALOR <> 0 and "),
                    {iID_Plano_Conta});
    sql.append(SqlParametros::PeriodoDias(QStringLiteral("c.DATA_HORA"), pDtInicio, pDtFim));
    return caixa_rotinas::somaRascunho(*this, sql, pSqlCompl, caixa_rotinas::kRotuloSoma);
}

Money TDMClient2::SomaOS_CaixaMovimentoPeriodo_PlanoConta(const QDate& pDtInicio, const QDate& pDtFim, int iID_Plano_Conta,
                                                          const SqlFragment& pSqlCompl)
{
    // The service-order counterpart of the receipt sum, with the alias os for the link rows.
    SqlFragment sql(QStringLiteral("select sum(os.VALOR) from ORDEMSERVICO_CAIXA_MOVIMENTO os "
                                   "join CAIXA_MOVIMENTO c on c.ID = os.ID_CAIXA_MOVIMENTO and c.ID_EMPRESA = os.ID_EMPRESA "
                                   "where os.ID_PLANO_CONTA = ? and os.VALOR <> 0 and "),
                    {iID_Plano_Conta});
    sql.append(SqlParametros::PeriodoDias(QStringLiteral("c.DATA_HORA"), pDtInicio, pDtFim));
    return caixa_rotinas::somaRascunho(*this, sql, pSqlCompl, caixa_rotinas::kRotuloSoma);
}

Money TDMClient2::SomaCaixaBancoExtratoPeriodo_PlanoConta(const QDate& pDtInicio, const QDate& pDtFim, int iID_Plano_Conta,
                                                          const SqlFragment& pSqlCompl)
{
    // The joined account and bank do not enter the sum; they let the added condition narrow it
    // through the aliases BC and B. Both ends of the period are included.
    SqlFragment sql(QStringLiteral("select sum(") + caixa_rotinas::ValorNoSinal(QStringLiteral("BCE"))
                        + QStringLiteral(") from BANCO_CONTA_EXTRATO BCE join BANCO_CONTA BC on BC.ID = BCE.ID_BANCO_CONTA "
                                   "join BANCO B on B.ID = BC.ID_BANCO "
                                   "where BCE.ID_PLANO_CONTA = ? and BCE.DATA between ? and ?"),
                    {iID_Plano_Conta, pDtInicio, pDtFim});
    return caixa_rotinas::somaRascunho(*this, sql, pSqlCompl, QStringLiteral("Soma Extrato Bancária"));
}

Money TDMClient2::SomaCaixaUltimoSaldoBancoPeriodo_PlanoConta(const QDate& pDtInicio, const QDate& pDtFim, int iID_Plano_Conta,
                                                              const SqlFragment& pSqlCompl)
{
    // Balances are not added over the days: each account contributes its last one within the
    // period. An account with 100.00 on the 3rd and 150.00 on the 10th counts 150.00; with another
    // ending at 70.00 the result is 220.00. The period is bound twice, for the outer rows and for
    // the search of the last date.
    SqlFragment sql(QStringLiteral("select sum(S.SALDO) from BANCO_CONTA_SALDO_DIA S join BANCO_CONTA BC on BC.ID = S.ID_BANCO_CONTA "
                                   "where BC.IP_PLANO_CONTA = ? and S.DATA between ? and ? "
                                   "and S.DATA = (select max(S2.DATA) from BANCO_CONTA_SALDO_DIA S2 "
                                   "where S2.ID_BANCO_CONTA = S.ID_BANCO_CONTA and S2.DATA between ? and ?)"),
                    {iID_Plano_Conta, pDtInicio, pDtFim, pDtInicio, pDtFim});
    return caixa_rotinas::somaRascunho(*this, sql, pSqlCompl, QStringLiteral("Soma Saldo Dia Conta Bancária"));
}

// ------------------------------------------------------------------ chart of accounts

int TDMClient::RetornaIDFixoPlanoConta_Venda_A_Vista()
{ return caixa_rotinas::planoContaFixo("VENDA_A_VISTA_ID_PLANO_CONTA", "Vendas À Vista / Configurações Gerais."); }
// In this group the first text is the settings column and the second the name the operator reads
// when the column has no account. Each method returns a positive ID or leaves by Abort().
int TDMClient::RetornaIDFixoPlanoConta_Venda_A_Prazo()
{ return caixa_rotinas::planoContaFixo("VENDA_A_PRAZO_ID_PLANO_CONTA", "Vendas À Prazo / Configurações Gerais."); }
int TDMClient::RetornaIDFixoPlanoConta_OS()
{ return caixa_rotinas::planoContaFixo("ORDEMSERVICO_ID_PLANO_CONTA", "Ordem de Serviço à Vista/ Configurações Gerais."); }
int TDMClient2::RetornaIDFixoPlanoConta_OS_A_Prazo()
{ return caixa_rotinas::planoContaFixo("OS_ID_PLANO_CONTA_A_PRAZO", "Ordem de Serviços À Prazo / Configurações Gerais."); }
int TDMClient::RetornaIDFixoPlanoConta_Conta_Receber()
{ return caixa_rotinas::planoContaFixo("CONTA_RECEBER_ID_PLANO_CONTA", "Pagamento de Contas a Receber / Configurações Gerais."); }
int TDMClient::RetornaIDFixoPlanoConta_Conta_Pagar()
{ return caixa_rotinas::planoContaFixo("CONTA_PAGAR_ID_PLANO_CONTA", "Pagamento de Contas a Pagar / Configurações Gerais."); }
int TDMClient::RetornaIDFixoPlanoConta_Cheque_Dev_Pagto()
{ return caixa_rotinas::planoContaFixo("CHEQUE_DEV_PG_ID_PLANO_CONTA", "Pagamento de Cheques Devolvidos / Configurações Gerais."); }

bool TDMClient2::SelecionaPlano_de_Contas_Crud(const SqlFragment& sWhere, const SqlFragment& sOrdem)
{
    // The "where 1=1" is already written, so the caller's condition must begin with "and"; an
    // empty one lists the whole chart.
    SqlFragment sql(QStringLiteral("select * from PLANO_CONTA where 1=1 "));
    sql.append(sWhere);
    sql.append(SqlFragment(QStringLiteral(" ")) + sOrdem);
    return Seleciona(*cdsPlano_Conta, sql, QStringLiteral("Seleciona Plano de Contas CRUD"));
}

int TDMClient2::SelecionaPlano_de_Contas_Contar(const SqlFragment& sWhere)
{
    SqlFragment sql(QStringLiteral("select count(ID) from PLANO_CONTA where 1=1 "));
    sql.append(sWhere);
    // A failed query also counts as 0, so zero is not proof that no account matches.
    if (!AbreRascunho(*sds_Con_2Camadas, sql, QStringLiteral("Verifica se Contas Existem por quantidade."))) return 0;
    return sds_Con_2Camadas->Fields(0).AsInteger();
}

// `iIDComparar` is the account being edited, left out so that it does not clash with itself. A
// database error gives false, like a free code.
bool TDMClient2::VerificaContaExiste(const QString& sConta, int iIDComparar)
{
    // Each company has its own chart: the same code in another company is no clash.
    return AbreRascunho(*sds_Con_2Camadas,
                        SqlFragment(QStringLiteral("select ID from PLANO_CONTA where CONTA = ? and ID_EMPRESA = ? and ID <> ?"),
                                    {sConta, main_ ? main_->idEmpresa_DM : 0, iIDComparar}),
                        QStringLiteral("Verifica se Conta Existe."));
}

bool TDMClient2::LocalizaPlanoContas(const SqlFragment& pSqlCompl)
{
    // The filter of an earlier search is taken off first, otherwise it would go on hiding rows of
    // the new selection.
    cdsConsPlanoContas->SetFiltered(false);
    cdsConsPlanoContas->SetFilter(QString());
    SqlFragment sql(QStringLiteral("select * from PLANO_CONTA"));
    sql.append(caixa_rotinas::condicaoLivre(pSqlCompl));
    return Seleciona(*cdsConsPlanoContas, sql, QStringLiteral("Localiza Plano de Contas"));
}

SqlFragment TDMClient2::CondicaoSinalPlanoConta(const QString& sSinal, const QString& alias)
{
    // Builds a condition that shuts out the opposite sign instead of asking for the wanted one:
    // for "+" it binds '-', and for anything else '+'. Accounts marked 'n' are left out in both
    // cases, those without a sign stay. The coalesce is needed for these, as a null would make
    // "not in" unknown and drop the row.
    const QString coluna = (alias.isEmpty() ? QString() : alias + QLatin1Char('.')) + QStringLiteral("SINAL");
    const QString oposto = sSinal.trimmed() == QLatin1String("+") ? QStringLiteral("-") : QStringLiteral("+");
    return SqlFragment(QStringLiteral(" and coalesce(") + coluna + QStringLiteral(", '') not in (?, 'n')"), {oposto});
}

bool TDMClient2::LocalizaColaboradores(const SqlFragment& sWhere)
{
    cdsColaboradores->SetFiltered(false);
    cdsColaboradores->SetFilter(QString());
    SqlFragment sql(QStringLiteral("select * from COLABORADORES"));
    sql.append(caixa_rotinas::condicaoLivre(sWhere));
    return Seleciona(*cdsColaboradores, sql, QStringLiteral("Localiza Colaboradores"));
}

bool TDMClient2::GerarLanctosPagarPorPlanoContas(int iIDNotaFiscal, int)
{
    if (!main_ || !main_->cdsAuxiliar__) return false;
    // Adds up the invoice's items by the plan account of each product's type, leaving the result
    // in the main module's cdsAuxiliar__. Items of 100.00 and 50.00 on account 7 and 30.00 on
    // account 9 give two rows, 150.00 and 30.00. The inner joins leave out an item whose product
    // has no type.
    return main_->AbreRascunho(
        *main_->cdsAuxiliar__,
        SqlFragment(QStringLiteral("select TP.ID_PLANO_CONTAS as id_plano_contas, sum(NI.VALOR_TOTAL) as total_plano "
                                   "from NOTAFISCAL_ITEM NI join PRODUTO P on P.ID = NI.ID_PRODUTO "
                                   "join TIPOPRODUTO TP on TP.ID = P.ID_TIPOPRODUTO "
                                   "where NI.ID_NOTAFISCAL = ? group by TP.ID_PLANO_CONTAS order by TP.ID_PLANO_CONTAS"),
                    {iIDNotaFiscal}),
        QStringLiteral("Lançamento A Pagar Pagamento Consulta Agrupada Periodo."));
}

// ------------------------------------------------------------------ payment-type filters

bool TDMClient::Fitro_TipoPagamento_IDs(const QString& iIDs_lista)
{
    const QString rotulo = QStringLiteral("Tipo de Pagamento Filtro (IN)");
    QList<qint64> ids;
    // The text is turned into numbers before it gets near the statement. If it does not parse, the
    // error names the list, no selection is made, and false is returned.
    if (!SqlParametros::ParseListaIDs(iIDs_lista, ids)) {
        MostraErroSQL(rotulo, QStringLiteral("Lista de tipos de pagamento inválida: %1").arg(iIDs_lista));
        return false;
    }
    return Fitro_TipoPagamento_IDs(ids);
}

bool TDMClient::Fitro_TipoPagamento_IDs(const QList<qint64>& ids)
{
    TClientDataSet* ds = AddDataSet(QStringLiteral("cdsTipoPagamento"), QStringLiteral("select * from TIPOPAGAMENTO order by DESCRICAO"));
    SqlFragment sql(QStringLiteral("select * from TIPOPAGAMENTO where "));
    sql.append(SqlParametros::ListaIDs(QStringLiteral("ID"), ids));
    sql.sql += QStringLiteral(" order by DESCRICAO");
    return Seleciona(*ds, sql, QStringLiteral("Tipo de Pagamento Filtro (IN)"));
}

bool TDMClient::Fitro_TipoPagamento_Todos()
{
    TClientDataSet* ds = AddDataSet(QStringLiteral("cdsTipoPagamento"), QStringLiteral("select * from TIPOPAGAMENTO order by DESCRICAO"));
    // Fills the dataset of the same name as the filtered routines above, now with all the payment
    // types.
    return Seleciona(*ds, QStringLiteral("select * from TIPOPAGAMENTO order by DESCRICAO"), {}, QStringLiteral("Tipo de Pagamento Todos"));
}
