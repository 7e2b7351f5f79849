// Anticipation batches of receivables sent to a bank as titles, instalments anticipated
// one by one as bank titles with the day's gross and net amounts, and the bank-slip state
// of an instalment with the bank account's last title and remittance numbers.
#include "data/finance/TitulosComum.h"
#include "data/finance/LancamentosComum.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include "data/SqlParametros.h"
#include "data/Transacao.h"
#include "data/finance/CaixaDia.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetProvider.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"

namespace lc = lancamentos_comum;
namespace tc = titulos_comum;

// ====================================================================== shared pieces

namespace titulos_comum {

// The list doubles as the set of names ColunaData accepts for this table, so a date column missing
// here is refused in every consultation that uses it. It is built on the first call and shared
// from then on.
const QStringList& DatasReceber()
{
    static const QStringList l = {QStringLiteral("DT_EMISSAO"),   QStringLiteral("DT_VENCIMENTO"),
                                  QStringLiteral("DT_ULT_PAGTO"), QStringLiteral("DATA_ENVIO"),
                                  QStringLiteral("DATADEFINIUTITULO"), QStringLiteral("DATA_ALT")};
    return l;
}

// Splits the name at its first dot and checks both halves, because the result is put into the SQL
// text, where a column name cannot be a bound value. With a default table of LANCAMENTO_A_RECEBER,
// "DT_EMISSAO" gives "LANCAMENTO_A_RECEBER.DT_EMISSAO", and "lancamento_antecipacao.DATA_ENVIO"
// gives "LANCAMENTO_ANTECIPACAO.DATA_ENVIO" when that table is permitted. Callers take an empty
// result as a refusal already shown to the user.
QString ColunaData(const QString& sCampoData, const QString& tabelaPadrao, const QMap<QString, QStringList>& permitidas,
                   const QString& rotina)
{
    const QString texto = sCampoData.trimmed();
    QString tabela = tabelaPadrao, coluna = texto;
    const int ponto = texto.indexOf(QLatin1Char('.'));
    if (ponto >= 0) {
        // The keys of the permitted maps are written in upper case, so the typed table name has to
        // be brought to that form before the lookup.
        tabela = texto.left(ponto).trimmed().toUpper();
        coluna = texto.mid(ponto + 1);
    }
    // The default table goes through this test too: a caller must list it in permitidas or its
    // unqualified names are refused.
    if (!permitidas.contains(tabela)) {
        // Refused with the same message as an unknown column.
        SqlParametros::ColunaPermitida(texto, {}, rotina);
        return QString();
    }
    const QString c = SqlParametros::ColunaPermitida(coluna, permitidas.value(tabela), rotina);
    return c.isEmpty() ? QString() : tabela + QLatin1Char('.') + c;
}

// Values are bound by position, so their order must follow the question marks in the statement. A
// failed prepare and a failed execution end in the same message, and the caller only has to pass
// the false on.
bool Executa(TDMClientBase& modulo, const QString& sql, const QVariantList& values, const QString& mensagem,
             const QString& rotulo, int* linhas)
{
    HourglassCursor cursor;
    QSqlQuery q(modulo.Server()->Conexao());
    bool ok = q.prepare(sql);
    if (ok) {
        for (const QVariant& v : values) q.addBindValue(TDataSetProvider::ToDatabase(v, TFieldType::ftUnknown));
        ok = q.exec();
    }
    if (!ok) {
        // The hourglass is taken off first; otherwise it would stay on while the message waits for
        // an answer.
        cursor.restore();
        const QSqlError e = q.lastError();
        // The database's own text is preferred, with Qt's general text as the fallback when the
        // driver gives none.
        const QString t = e.databaseText().trimmed().isEmpty() ? e.text().trimmed() : e.databaseText().trimmed();
        BringApplicationToFront();
        ShowMessage(QStringLiteral("%1 \"%2\":").arg(mensagem, rotulo) + QLatin1Char('\n') + t);
        return false;
    }
    // Written on success only, so callers start their counter at 0. An update that matches no row
    // is still a success here, which is why several callers test the count themselves.
    if (linhas) *linhas = q.numRowsAffected();
    return true;
}

}  // namespace titulos_comum

namespace nosso_numero {

// The counter is raised and read back by the same statement, and the first number is worked out
// from the new value. With 120 stored, a request for 5 stores 125 and hands out 121 to 125.
// Reading first and updating later would let two stations see the same 120.
bool Reserva(QSqlDatabase db, int idBancoConta, int quantidade, int& primeiro, QString& erro)
{
    // Cleared before anything can fail, so a refused reservation never leaves an earlier number in
    // the caller's variable.
    primeiro = 0;
    if (quantidade < 1) {
        erro = QStringLiteral("Quantidade de números a reservar inválida: %1").arg(quantidade);
        return false;
    }
    // Only a transaction opened here may be tried again. Inside the caller's, a conflict is
    // reported at once, because repeating this one statement would not restart the work the caller
    // did before it.
    const bool propria = !TTransacao::Ativa(db);
    // The loop has no condition of its own: each pass returns, or reaches the continue after a
    // conflict.
    for (int tentativa = 0;; ++tentativa) {
        try {
            // Each attempt has its own transaction object, which is destroyed before the catch
            // block runs, so the wait below does not happen inside it.
            TTransacao t(db);
            QSqlQuery q(db);
            q.setForwardOnly(true);
            // The coalesce lets an account that never issued a title start from 0: a first request
            // for 3 stores 3 and hands out 1 to 3.
            if (!q.prepare(QStringLiteral("update BANCO_CONTA set ULTIMO_NOSSO_NUMERO = coalesce(ULTIMO_NOSSO_NUMERO, 0) + ? "
                                          "where ID = ? returning ULTIMO_NOSSO_NUMERO")))
                throw EDatabaseError(q.lastError().databaseText(), q.lastError().nativeErrorCode());
            q.addBindValue(quantidade);
            q.addBindValue(idBancoConta);
            if (!q.exec()) throw EDatabaseError(q.lastError().databaseText(), q.lastError().nativeErrorCode());
            // An unknown account matches no row, so nothing is returned and the case is told apart
            // from a database error.
            const bool achou = q.next() && !q.value(0).isNull();
            const int ultimo = achou ? q.value(0).toInt() : 0;
            // The value is already copied, so the query is closed before the transaction ends in
            // either branch below.
            q.finish();
            if (!achou) {
                t.Rollback();
                erro = QStringLiteral("Conta bancária %1 não encontrada.").arg(idBancoConta);
                return false;
            }
            t.Commit();
            // Set after the commit, so that a number reaches the caller only once the counter has
            // moved past it.
            primeiro = ultimo - quantidade + 1;
            return true;
        } catch (const EDatabaseError& e) {
            // Another station holds the account's row: once it is done, ask again.
            if (propria && tentativa < 50 && CaixaDia::EhConflito(e.message(), e.nativeCode())) {
                // The wait grows by 5 ms each time, from 10 ms up to 255 ms at the fiftieth retry,
                // about 6.6 seconds of waiting in all. After that the conflict is returned as an
                // ordinary error.
                QThread::msleep(10 + 5 * tentativa);
                continue;
            }
            erro = e.message();
            return false;
        }
    }
}

}  // namespace nosso_numero

// ====================================================================== datasets

namespace antecipacao_dados {

// Adds a calculated field with two decimals and the money format. The field has to exist before
// the dataset's OnCalcFields handler fills it, so criaDataSetsAntecipacao calls this ahead of
// assigning the handler.
void Dinheiro(TClientDataSet* ds, const char* nome)
{
    TField& f = ds->AddCalcField(QString::fromLatin1(nome), TFieldType::ftBCD);
    f.Def().precision = 2;
    f.SetDisplayFormat(QStringLiteral("#,##0.00"));
}

// Only an exact capital "S", after trimming, reads as "Sim". A missing field, an empty one or a
// small "s" reads as "Não".
QString SimNao(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && f->AsString().trimmed() == QLatin1String("S") ? QStringLiteral("Sim") : QStringLiteral("Não");
}

// Gives an empty text when the query did not bring the field, so Saldos can serve queries with
// different columns.
QString Texto(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f ? f->AsString() : QString();
}

// The instalment's balance fields: total to pay (with or without TOTAL_OUTROS), balance, settled.
// The balance the row shows (and returns).
Money Saldos(TClientDataSet& ds, bool comOutros)
{
    // Discounts lower the total and payments are taken off only later. For a value of 100.00 with
    // 5.00 interest, 2.00 fine and 3.00 discount the total is 104.00; 16.00 of other charges and
    // fees make it 120.00, and after 50.00 paid the balance is 70.00.
    Money total = lc::Valor(ds, "VALOR") + lc::Valor(ds, "TOTAL_JUROS") + lc::Valor(ds, "TOTAL_MULTA")
                  - lc::Valor(ds, "TOTAL_DESCONTO");
    // With the other charges and the collection fees (when the query brings them): all the
    // client still owes.
    if (comOutros) total += lc::Valor(ds, "TOTAL_OUTROS") + lc::Valor(ds, "TOTAL_HONORARIOS");
    const Money saldo = total - lc::Valor(ds, "TOTAL_PAGO");
    // The dataset must have declared the six calculated fields written from here on. A new dataset
    // that uses Saldos needs all of them, as the instalment and bank-title consultations have.
    lc::Calcula(ds, "xTotalAPagar", lc::Dinheiro(total));
    lc::Calcula(ds, "xSaldoAPagar", lc::Dinheiro(saldo));
    // A balance of exactly zero counts as settled, and so does a negative one from an overpayment.
    lc::Calcula(ds, "xSaldado", saldo > Money() ? QStringLiteral("Não") : QStringLiteral("Sim"));
    lc::Calcula(ds, "xParcelaDe", lc::ParcelaDe(ds));
    lc::Calcula(ds, "xAntecipado", SimNao(ds, "ANTECIPADO"));
    lc::Calcula(ds, "xTipo_Lancamento", lc::TipoLancamentoReceber(Texto(ds, "TIPO_LANCAMENTO")));
    return saldo;
}

// Ends in a comma so that the next column list can follow directly. It must stay above
// kSelectReceberAnt, which is put together from it at start-up: constants of one source file are
// initialised in the order they are written.
const QString kClienteColunas = QStringLiteral(
    "CLIENTE.CPF, CLIENTE.CNPJ, CLIENTE.FONE1, CLIENTE.CELULAR1, CLIENTE.EMAIL1, CLIENTE.ENDERECO, "
    "CLIENTE.ENDERECONUM, CLIENTE.COMPLEMENTO, CLIENTE.BAIRRO, MUNICIPIO.NOMEACENTUADO, CLIENTE.UF, CLIENTE.CEP, ");

// Also ends in a comma, so it cannot be the last list before "from". The balance fields are
// calculated from its VALOR and TOTAL_ columns; TOTAL_OUTROS and TOTAL_HONORARIOS are not among
// them, so each query adds those itself.
const QString kParcelaColunas = QStringLiteral(
    "LANCAMENTO_A_RECEBER.ID, LANCAMENTO_A_RECEBER.ID_CLIENTE, LANCAMENTO_A_RECEBER.ID_TIPO_DOCUMENTO, "
    "LANCAMENTO_A_RECEBER.ID_CHEQUE_EXT, LANCAMENTO_A_RECEBER.ID_VENDEDOR, LANCAMENTO_A_RECEBER.ID_USUARIO, "
    "LANCAMENTO_A_RECEBER.TIPO_LANCAMENTO, LANCAMENTO_A_RECEBER.NUM_NOTA, LANCAMENTO_A_RECEBER.PARCELA, "
    "LANCAMENTO_A_RECEBER.PARCELA_DE, LANCAMENTO_A_RECEBER.DT_EMISSAO, LANCAMENTO_A_RECEBER.DT_VENCIMENTO, "
    "LANCAMENTO_A_RECEBER.VALOR, LANCAMENTO_A_RECEBER.NUM_DOCUMENTO, LANCAMENTO_A_RECEBER.DT_ULT_PAGTO, "
    "LANCAMENTO_A_RECEBER.TOTAL_PAGO, LANCAMENTO_A_RECEBER.QTD_PAGTOS, TIPODOCUMENTO.DESCRICAO as TipoDeDocumentos, "
    "LANCAMENTO_A_RECEBER.TOTAL_MULTA, LANCAMENTO_A_RECEBER.TOTAL_JUROS, LANCAMENTO_A_RECEBER.TOTAL_DESCONTO, "
    "LANCAMENTO_A_RECEBER.ANTECIPADO, ");

// Has no comma at the end, unlike the two lists above: text that adds columns after it has to
// begin with one.
const QString kVendedorColunas = QStringLiteral(
    "VENDEDOR.NOME as NomeVendedor, VENDEDOR.FONE1 as VendedorFone1, VENDEDOR.CELULAR1 as VendedorCelular1");

// Client of the same company (inner); salesperson, municipality and document type outer.
const QString kJuncoesParcela = QStringLiteral(
    " inner join CLIENTE on (CLIENTE.ID = LANCAMENTO_A_RECEBER.ID_CLIENTE and CLIENTE.ID_EMPRESA = LANCAMENTO_A_RECEBER.ID_EMPRESA)"
    " left join VENDEDOR on (VENDEDOR.ID = LANCAMENTO_A_RECEBER.ID_VENDEDOR and VENDEDOR.ID_EMPRESA = LANCAMENTO_A_RECEBER.ID_EMPRESA)"
    " left join MUNICIPIO on (MUNICIPIO.ID = CLIENTE.ID_MUNICIPIO)"
    " left join TIPODOCUMENTO on (TIPODOCUMENTO.ID = LANCAMENTO_A_RECEBER.ID_TIPO_DOCUMENTO)");

// The instalments with their batch title, batch, bank account and bank.
const QString kSelectReceberAnt =
    QStringLiteral("select CLIENTE.NOME, ") + kClienteColunas + kParcelaColunas + kVendedorColunas
    + QStringLiteral(
        ", LANCAMENTO_A_RECEBER.TOTAL_OUTROS, LANCAMENTO_A_RECEBER.TOTAL_HONORARIOS, LANCAMENTO_ANTECIPACAO.ID as ID_1, LANCAMENTO_ANTECIPACAO.ID_BANCO_CONTA, "
        "LANCAMENTO_ANTECIPACAO.DATA_MARCADO_ANTECIPADO, LANCAMENTO_ANTECIPACAO.REMESSA_ENVIADA, "
        "LANCAMENTO_ANTECIPACAO.DATA_ENVIO, LANCAMENTO_ANTECIPACAO.TAXA_JUROS, LANCAMENTO_ANTECIPACAO.VALOR_EMISSAO_TITULO, "
        "LANCAMENTO_ANTECIPACAO.QUANTIDADE_TITULOS, LANCAMENTO_ANTECIPACAO.TOTAL_TITULOS, "
        "LANCAMENTO_ANTECIPACAO.TOTAL_TITULOS_JUROS, LANCAMENTO_ANTECIPACAO.DATA_ALT as DtAlt_Antecipado, "
        "LANCAMENTO_A_RECEBER_ANT.NOSSO_NUMERO, LANCAMENTO_A_RECEBER_ANT.VALOR_JUROS, LANCAMENTO_A_RECEBER_ANT.VALOR_TITULO, "
        "LANCAMENTO_A_RECEBER_ANT.ID_LANCAMENTO_ANTECIPACAO, BANCO_CONTA.ID_EMPRESA, BANCO_CONTA.ID_BANCO, "
        "BANCO_CONTA.AGENCIA, BANCO_CONTA.NUM_CONTA, BANCO_CONTA.CORRENTISTA, BANCO.NOME as BancoNome, "
        "BANCO.CODIGO as BancoCodigo"
        " from LANCAMENTO_A_RECEBER"
        " left join LANCAMENTO_A_RECEBER_ANT on (LANCAMENTO_A_RECEBER_ANT.ID_LANCAMENTO_A_RECEBER = LANCAMENTO_A_RECEBER.ID and "
        "LANCAMENTO_A_RECEBER_ANT.ID_EMPRESA = LANCAMENTO_A_RECEBER.ID_EMPRESA)"
        " left join LANCAMENTO_ANTECIPACAO on (LANCAMENTO_ANTECIPACAO.ID = LANCAMENTO_A_RECEBER_ANT.ID_LANCAMENTO_ANTECIPACAO)")
    + kJuncoesParcela
    + QStringLiteral(" left join BANCO_CONTA on (BANCO_CONTA.ID = LANCAMENTO_ANTECIPACAO.ID_BANCO_CONTA)"
                     " left join BANCO on (BANCO.ID = BANCO_CONTA.ID_BANCO) where 1=1");

// The instalment query joins both tables, so a period may be set on a date of either. A table may
// be named here only if kSelectReceberAnt joins it; otherwise an accepted name would give SQL that
// fails.
const QMap<QString, QStringList>& DatasReceberAnt()
{
    static const QMap<QString, QStringList> m = {
        {QStringLiteral("LANCAMENTO_A_RECEBER"), tc::DatasReceber()},
        {QStringLiteral("LANCAMENTO_ANTECIPACAO"),
         {QStringLiteral("DATA_MARCADO_ANTECIPADO"), QStringLiteral("DATA_ENVIO"), QStringLiteral("DATA_ALT")}}};
    return m;
}

// The batch consultation does not read the instalments, so their dates are not offered here.
const QMap<QString, QStringList>& DatasLote()
{
    static const QMap<QString, QStringList> m = {
        {QStringLiteral("LANCAMENTO_ANTECIPACAO"),
         {QStringLiteral("DATA_MARCADO_ANTECIPADO"), QStringLiteral("DATA_ENVIO"), QStringLiteral("DATA_ALT")}}};
    return m;
}

// Belongs to the bank-title query, which joins LANCAMENTO_A_RECEBER_ANTECIPADO rather than the
// batch tables.
const QMap<QString, QStringList>& DatasTitulo()
{
    static const QMap<QString, QStringList> m = {
        {QStringLiteral("LANCAMENTO_A_RECEBER"), tc::DatasReceber()},
        {QStringLiteral("LANCAMENTO_A_RECEBER_ANTECIPADO"), {QStringLiteral("DATA_ANTECIPADO")}}};
    return m;
}

// Takes the base query by value, so the appended parts never change the caller's copy. The base
// already ends inside a where clause: compl_ continues it and ordem closes the statement, so the
// two cannot change places. The controls stay detached until the function returns, past the end of
// the selection.
bool Abre(TDMClient2& m, TClientDataSet& ds, SqlFragment sql, const SqlFragment& compl_, const SqlFragment& ordem,
          const QString& rotulo)
{
    sql.append(compl_);
    sql.append(ordem);
    lc::ControlesDesligados controles(ds);
    return m.Seleciona(ds, sql, rotulo);
}

}  // namespace antecipacao_dados

namespace ad = antecipacao_dados;

// Creates the module's anticipation datasets; the selections further down fill them. Calculated
// fields are declared first and the handler is attached after them, so a handler never meets a
// dataset that lacks the fields it writes. A name used in a handler has to match its declaration
// here.
void TDMClient2::criaDataSetsAntecipacao()
{
    cdsLancamento_antecipacao = AddDataSet(QStringLiteral("cdsLancamento_antecipacao"),
                                           QStringLiteral("select * from LANCAMENTO_ANTECIPACAO where ID = -1"));
    cdsLancamento_A_Receber_Antecipado =
        AddDataSet(QStringLiteral("cdsLancamento_A_Receber_Antecipado"),
                   QStringLiteral("select * from LANCAMENTO_A_RECEBER_ANTECIPADO where ID_LANCAMENTO_A_RECEBER = -1"));
    // The condition 1 = 0 matches no row: the dataset knows the table's columns while holding no
    // data.
    cdsAntecipacao_Recebiveis = AddDataSet(QStringLiteral("cdsAntecipacao_Recebiveis"),
                                           QStringLiteral("select * from ANTECIPACAO_RECEBIVEIS where 1 = 0"));
    cdsAntecipacao_RecebiveisRel = AddDataSet(QStringLiteral("cdsAntecipacao_RecebiveisRel"));

    cdsConsulta_A_Receber_ANT = AddDataSet(QStringLiteral("cdsConsulta_A_Receber_ANT"));
    for (const char* n : {"xCustoEnvio", "xValor", "xValor_Titulo", "xTotal_Pago", "xTotalAPagar", "xSaldoAPagar",
                          "xJurosIndividual"})
        ad::Dinheiro(cdsConsulta_A_Receber_ANT, n);
    cdsConsulta_A_Receber_ANT->AddCalcField(QStringLiteral("xParcelaDe"), TFieldType::ftString, 12);
    cdsConsulta_A_Receber_ANT->AddCalcField(QStringLiteral("xSaldado"), TFieldType::ftString, 5);
    cdsConsulta_A_Receber_ANT->AddCalcField(QStringLiteral("xAntecipado"), TFieldType::ftString, 5);
    cdsConsulta_A_Receber_ANT->AddCalcField(QStringLiteral("xTipo_Lancamento"), TFieldType::ftString, 10);
    cdsConsulta_A_Receber_ANT->AddCalcField(QStringLiteral("xRemessa_Enviada"), TFieldType::ftString, 5);
    // An integer and not money, as it holds a count of days; it stays null when one of the dates
    // is missing.
    cdsConsulta_A_Receber_ANT->AddCalcField(QStringLiteral("xDias"), TFieldType::ftInteger);
    // The anticipation form's mark: held with the row, never written.
    cdsConsulta_A_Receber_ANT->AddField(QStringLiteral("xCheck"), TFieldType::ftString, 1);
    // The lambda keeps a pointer to this module, so the dataset must not calculate rows after the
    // module is gone.
    cdsConsulta_A_Receber_ANT->OnCalcFields = [this](TClientDataSet& ds) { cdsConsulta_A_Receber_ANTCalcFields(ds); };

    cdsConsulta_Lanc_Antecipado = AddDataSet(QStringLiteral("cdsConsulta_Lanc_Antecipado"));
    ad::Dinheiro(cdsConsulta_Lanc_Antecipado, "xCustoEnvioTitulo");
    ad::Dinheiro(cdsConsulta_Lanc_Antecipado, "xCustoOperacao");
    cdsConsulta_Lanc_Antecipado->AddCalcField(QStringLiteral("xRemessa_enviada"), TFieldType::ftString, 5);
    cdsConsulta_Lanc_Antecipado->OnCalcFields = [this](TClientDataSet& ds) { cdsConsulta_Lanc_AntecipadoCalcFields(ds); };

    cdsConsulta_Titulo_Bancario = AddDataSet(QStringLiteral("cdsConsulta_Titulo_Bancario"));
    for (const char* n : {"xValor_Juros", "xValor", "xTotal_Pago", "xTotalAPagar", "xSaldoAPagar", "xValor_Titulo",
                          "xValorLiquidoAntecipacao"})
        ad::Dinheiro(cdsConsulta_Titulo_Bancario, n);
    cdsConsulta_Titulo_Bancario->AddCalcField(QStringLiteral("xParcelaDe"), TFieldType::ftString, 12);
    cdsConsulta_Titulo_Bancario->AddCalcField(QStringLiteral("xSaldado"), TFieldType::ftString, 5);
    cdsConsulta_Titulo_Bancario->AddCalcField(QStringLiteral("xAntecipado"), TFieldType::ftString, 5);
    cdsConsulta_Titulo_Bancario->AddCalcField(QStringLiteral("xTipo_Lancamento"), TFieldType::ftString, 10);
    // The bank-title control's selection mark: held with the row, never written.
    cdsConsulta_Titulo_Bancario->AddField(QStringLiteral("xCheck"), TFieldType::ftString, 1);
    cdsConsulta_Titulo_Bancario->OnCalcFields = [this](TClientDataSet& ds) { cdsConsulta_Titulo_BancarioCalcFields(ds); };

    cdsControle_Titulo_Bancario = AddDataSet(QStringLiteral("cdsControle_Titulo_Bancario"));
    for (const char* n : {"xTotalValorTitulos", "xValorBruto_Ant", "xValorLiquido_Ant"}) ad::Dinheiro(cdsControle_Titulo_Bancario, n);
    cdsControle_Titulo_Bancario->AddCalcField(QStringLiteral("xQuantidadeTitulos"), TFieldType::ftInteger);
    // A percentage kept as a floating number, unlike the amounts beside it.
    cdsControle_Titulo_Bancario->AddCalcField(QStringLiteral("xDesagio"), TFieldType::ftFloat);
    cdsControle_Titulo_Bancario->OnCalcFields = [this](TClientDataSet& ds) { cdsControle_Titulo_BancarioCalcFields(ds); };
}

// ====================================================================== calculated fields

int TDMClient2::DiasAntecipacao(const QDate& vencimento, const QDateTime& envio)
{
    // Calendar days: the time of day of the sending takes no day away.
    const qint64 dias = envio.date().daysTo(vencimento);
    // The distance counts in both directions: a title due 5 days before the sending gives 5, like
    // one due 5 days after it. Sent on 10 March at 23:50 and due on 25 March, it gives 15.
    return static_cast<int>(dias < 0 ? -dias : dias);
}

// Calculates one row of the instalment consultation. The balance comes first because the interest
// may be based on it; the interest then depends on both dates and on whether the batch stored an
// amount.
void TDMClient2::cdsConsulta_A_Receber_ANTCalcFields(TClientDataSet& ds)
{
    // Price and quantity belong to the batch, so this is the cost of the whole batch, repeated on
    // each of its instalments. Adding the column up over the rows would count it once per title.
    lc::Calcula(ds, "xCustoEnvio",
                lc::Dinheiro(lc::Valor(ds, "VALOR_EMISSAO_TITULO").mul(lc::Valor(ds, "QUANTIDADE_TITULOS"))));
    lc::Calcula(ds, "xValor", lc::Dinheiro(lc::Valor(ds, "VALOR")));
    lc::Calcula(ds, "xValor_Titulo", lc::Dinheiro(lc::Valor(ds, "VALOR_TITULO")));
    lc::Calcula(ds, "xTotal_Pago", lc::Dinheiro(lc::Valor(ds, "TOTAL_PAGO")));
    // All the instalment still owes, its other charges and collection fees too: the balance an
    // anticipation sends to the bank as the title's value.
    const Money saldo = ad::Saldos(ds, true);
    lc::Calcula(ds, "xRemessa_Enviada", ad::SimNao(ds, "REMESSA_ENVIADA"));

    // Interest of the title: what its batch stored for it (so that the rows add up to the
    // batch's total); without it, the monthly rate spread over 30 days on the open balance, for
    // the days between the sending and the due date, as the batch counts it. Nothing without
    // both dates.
    TField* venc = ds.FindField(QStringLiteral("DT_VENCIMENTO"));
    TField* envio = ds.FindField(QStringLiteral("DATA_ENVIO"));
    // An instalment outside any batch has no sending date, because the batch is an outer join. The
    // invalid date made here leads it to the branch without interest.
    const QDate dv = venc && !venc->IsNull() ? venc->AsDate() : QDate();
    const QDateTime de = envio && !envio->IsNull() ? envio->AsDateTime() : QDateTime();
    if (dv.isValid() && de.isValid()) {
        const int dias = DiasAntecipacao(dv, de);
        lc::Calcula(ds, "xDias", dias);
        TField* guardado = ds.FindField(QStringLiteral("VALOR_JUROS"));
        // The divisor 3000 is 100 for the per cent times 30 for the days of the month. A balance
        // of 1,000.00 at 3 per cent for 15 days gives 1,000 * 3 * 15 / 3000 = 15.00. The division
        // comes last, so that the daily rate is not rounded on its own. A stored amount wins even
        // when it is zero.
        const Money juros = guardado && !guardado->IsNull()
                                ? guardado->AsMoney()
                                : saldo.mul(lc::Valor(ds, "TAXA_JUROS"))
                                      .mul((long long)dias)
                                      .div(Money(3000));
        // Rounded only now, so that the cents are settled once, after the whole calculation.
        lc::Calcula(ds, "xJurosIndividual", lc::Dinheiro(juros.roundedHalfUp(2)));
    } else {
        // Null and not 0, because 0 is a real result: a title sent on its due date.
        lc::Calcula(ds, "xDias", QVariant());
        lc::Calcula(ds, "xJurosIndividual", lc::Dinheiro(Money()));
    }
}

void TDMClient2::cdsConsulta_Lanc_AntecipadoCalcFields(TClientDataSet& ds)
{
    const Money custo = lc::Valor(ds, "VALOR_EMISSAO_TITULO").mul(lc::Valor(ds, "QUANTIDADE_TITULOS"));
    lc::Calcula(ds, "xCustoEnvioTitulo", lc::Dinheiro(custo));
    lc::Calcula(ds, "xCustoOperacao", lc::Dinheiro(lc::Valor(ds, "TOTAL_TITULOS_JUROS") + custo));
    lc::Calcula(ds, "xRemessa_enviada", ad::SimNao(ds, "REMESSA_ENVIADA"));
}

// Also serves instalments that were never anticipated: the query joins the anticipation as
// optional, so its columns may be null here.
void TDMClient2::cdsConsulta_Titulo_BancarioCalcFields(TClientDataSet& ds)
{
    lc::Calcula(ds, "xValor_Juros", lc::Dinheiro(lc::Valor(ds, "VALOR_JUROS")));
    lc::Calcula(ds, "xValor", lc::Dinheiro(lc::Valor(ds, "VALOR")));
    lc::Calcula(ds, "xTotal_Pago", lc::Dinheiro(lc::Valor(ds, "TOTAL_PAGO")));
    // Must run before the title's value is worked out: it writes xSaldoAPagar, which the fallback
    // below reads back from the same row.
    ad::Saldos(ds, true);
    // What the bank advances on the title: what the client owed when it was anticipated; for one
    // not anticipated yet, what the client owes now.
    TField* antecipado = ds.FindField(QStringLiteral("VALOR_TITULO"));
    // A stored title value stays as it was on the day of the anticipation, even when the client
    // has paid part since then.
    const Money titulo = antecipado && !antecipado->IsNull() ? antecipado->AsMoney() : lc::Valor(ds, "xSaldoAPagar");
    lc::Calcula(ds, "xValor_Titulo", lc::Dinheiro(titulo));
    // What is left after the interest: a title of 1,000.00 with 15.00 of interest shows 985.00.
    lc::Calcula(ds, "xValorLiquidoAntecipacao", lc::Dinheiro(titulo - lc::Valor(ds, "VALOR_JUROS")));
}

void TDMClient2::cdsControle_Titulo_BancarioCalcFields(TClientDataSet& ds)
{
    // The spelling has to stay equal to the alias ValorBrunto_Ant in
    // SelecionarControle_Titulos_Bancario_Periodo; changing one alone would cut the link between
    // them.
    const Money bruto = lc::Valor(ds, "VALORBRUNTO_ANT");
    const Money liquido = lc::Valor(ds, "VALORLIQUIDO_ANT");
    lc::Calcula(ds, "xTotalValorTitulos", lc::Dinheiro(lc::Valor(ds, "TOTALVALORTITULOS")));
    TField* qtd = ds.FindField(QStringLiteral("QUANTIDADETITULOS"));
    lc::Calcula(ds, "xQuantidadeTitulos", qtd ? qtd->AsInteger() : 0);
    lc::Calcula(ds, "xValorBruto_Ant", lc::Dinheiro(bruto));
    lc::Calcula(ds, "xValorLiquido_Ant", lc::Dinheiro(liquido));
    // The discount the bank took, per cent; nothing without a gross amount.
    lc::Calcula(ds, "xDesagio", bruto.isZero() ? 0.0 : 100.0 - liquido.toDouble() / bruto.toDouble() * 100.0);
}

// ====================================================================== writes

bool TDMClient2::GravarLancamentosAntecipados(int iID_LANC_RECEBER, int iID_LANC_ANTECIPADO, const QString& iNossoNumero,
                                              Money dValorJuros, Money dValorTitulo)
{
    // Stays false for a blank text as well, so the blank case needs its own test below.
    bool numero = false;
    const int nosso = iNossoNumero.trimmed().isEmpty() ? 0 : iNossoNumero.trimmed().toInt(&numero);
    // Three cases: a blank number is stored as 0, digits are stored as an integer, and other text
    // goes in as it was given. So "00123" is stored as 123, losing its zeros, while "123-4" stays
    // a text. Digits too large for an int also take the text path.
    const QVariant nossoValor = numero || iNossoNumero.trimmed().isEmpty() ? QVariant(nosso) : QVariant(iNossoNumero);
    // The company comes from the main module, or is 0 without one. kSelectReceberAnt joins on that
    // company as well as on the instalment, so a row stored under another company would not show
    // up beside its receivable.
    return tc::Executa(*this,
                       QStringLiteral("insert into LANCAMENTO_A_RECEBER_ANT (ID_EMPRESA, ID_LANCAMENTO_A_RECEBER, "
                                      "ID_LANCAMENTO_ANTECIPACAO, NOSSO_NUMERO, VALOR_JUROS, VALOR_TITULO) values (?, ?, ?, ?, ?, ?)"),
                       {main_ ? main_->idEmpresa_DM : 0, iID_LANC_RECEBER, iID_LANC_ANTECIPADO, nossoValor,
                        dValorJuros.toSqlText(2), dValorTitulo.toSqlText(2)},
                       QStringLiteral("Erro Insert SQL"), QStringLiteral("Lançamento A Receber Antecipado."));
}

// Replaces the batch's total and adds nothing to the old one, so the caller has to pass the
// complete sum.
bool TDMClient2::GravarTotalJurosAntecipacao(int iID, Money dTotalJuros)
{
    int linhas = 0;
    if (!tc::Executa(*this, QStringLiteral("update LANCAMENTO_ANTECIPACAO set TOTAL_TITULOS_JUROS = ? where ID = ?"),
                     {dTotalJuros.toSqlText(2), iID}, QStringLiteral("Erro UPDATE SQL"),
                     QStringLiteral("Lançamento Antecipado Total juros titulos."), &linhas))
        return false;
    return linhas > 0;  // no such anticipation: the total was stored nowhere
}

// Inserts each title, summing the interest on the way, and stores the sum on the batch inside the
// same EmTransacao call. Titles with 15.00 and 7.50 of interest leave 22.50 on the batch. The
// batch row must already exist, or the last step returns false. An empty list inserts nothing and
// sets the batch's total to 0.00.
bool TDMClient2::GravarTitulosAntecipacao(int iID_LANC_ANTECIPADO, const QList<TituloAntecipado>& titulos)
{
    try {
        return EmTransacao(server_, [&] {
            Money total;
            for (const TituloAntecipado& t : titulos) {
                // The first failure ends the loop. Executa has already shown its message, so
                // nothing is added here.
                if (!GravarLancamentosAntecipados(t.idLancamentoReceber, iID_LANC_ANTECIPADO, t.nossoNumero, t.valorJuros,
                                                  t.valorTitulo))
                    return false;
                total += t.valorJuros;
            }
            return GravarTotalJurosAntecipacao(iID_LANC_ANTECIPADO, total);
        });
    } catch (const EKorva& e) {
        // Reached by exceptions, which have not been through Executa's message; a plain false was
        // reported where it arose.
        MostraErroSQL(QStringLiteral("Lançamento A Receber Antecipado."), e.message());
        return false;
    }
}

// Assigns the instalment to a bank account and title number. The slip is marked as generated, the
// title as not sent, and the definition date becomes today. The number is stored as the text
// given, without the conversion GravarLancamentosAntecipados makes. The company is part of the
// condition, so an id that belongs to another company changes nothing.
bool TDMClient2::TrocarTituloBanco_Lanc_A_Receber(int pID_Receber, int pID_Empresa, int pIdBancoConta,
                                                  const QString& pNossoNumero)
{
    int linhas = 0;
    // The row count is read on the right of the &&, after Executa has filled it; the two halves
    // cannot be swapped.
    return tc::Executa(*this,
                       QStringLiteral("update LANCAMENTO_A_RECEBER set GEROUBOLETO = 'S', TITULOENVIADO = 'N', "
                                      "ID_BANCO_CONTA = ?, NOSSONUMERO = ?, DATADEFINIUTITULO = ? where ID = ? and ID_EMPRESA = ?"),
                       {pIdBancoConta, pNossoNumero, Clock::Today(), pID_Receber, pID_Empresa}, QStringLiteral("Erro SQL"),
                       QStringLiteral("Atualiza-Lançamento A Receber Titulos."), &linhas)
           && linhas > 0;  // no such receivable: nothing was moved
}

namespace antecipacao_dados {

// Moves one counter of the bank account up to `numero` (never down); false after the message.
bool AtualizaContador(TDMClient2& m, const char* coluna, int numero, int conta, const QString& rotulo)
{
    // The count tells an unknown account apart from one whose counter was already high enough: the
    // update matches the account's row even when the value stays the same.
    int linhas = 0;
    if (!tc::Executa(m,
                     QStringLiteral("update BANCO_CONTA set %1 = maxvalue(coalesce(%1, 0), ?) where ID = ?").arg(QLatin1String(coluna)),
                     {numero, conta}, QStringLiteral("Erro SQL"), rotulo, &linhas))
        return false;
    if (linhas < 1) {
        TDMClientBase::MostraErroSQL(rotulo, QStringLiteral("Conta bancária %1 não encontrada.").arg(conta));
        return false;
    }
    return true;
}

}  // namespace antecipacao_dados

// Works on the same counter that nosso_numero::Reserva advances. With 125 stored, passing 130
// makes the next reservation start at 131, while passing 100 changes nothing and it starts at 126.
bool TDMClient2::AtualizaUltimoNossoNumero(int nNossoNumero, int nIDBancoConta)
{
    return ad::AtualizaContador(*this, "ULTIMO_NOSSO_NUMERO", nNossoNumero, nIDBancoConta,
                                QStringLiteral("Atualiza Último Nosso Número"));
}

// The remittance counter is a separate column of the account, so moving it does not touch the
// title numbers.
bool TDMClient2::AtualizaUltimoNumeroRemessa(int nRemessa, int nIDBancoConta)
{
    return ad::AtualizaContador(*this, "ULTIMA_REMESSA", nRemessa, nIDBancoConta,
                                QStringLiteral("Atualiza Último Número Remessa"));
}

// Wraps nosso_numero::Reserva with the hourglass and the error message. The reservation itself
// shows nothing, so code that has no window to show can call it directly. On failure nPrimeiro is
// 0.
bool TDMClient2::ReservarNossoNumero(int nIDBancoConta, int nQuantidade, int& nPrimeiro)
{
    HourglassCursor cursor;
    QString erro;
    if (nosso_numero::Reserva(server_->Conexao(), nIDBancoConta, nQuantidade, nPrimeiro, erro)) return true;
    // Put back before the message opens, as in Executa.
    cursor.restore();
    MostraErroSQL(QStringLiteral("Reservar Nosso Número"), erro);
    return false;
}

// ====================================================================== selections

bool TDMClient2::SelecionarLancamento_Antecipacao_ID(int pID)
{
    // Loads a single batch into the dataset that was created with a condition on ID -1.
    return Seleciona(*cdsLancamento_antecipacao, QStringLiteral("select * from LANCAMENTO_ANTECIPACAO where ID = ?"), {pID},
                     QStringLiteral("Lançamento Antecipação ID."));
}

// Lists batches, one row each, by one of the batch's own dates. The date column is checked before
// any SQL is built.
bool TDMClient2::SelecionarLancamento_Antecipado_Periodo(const QString& sCampoData, const QDate& dInicio,
                                                         const QDate& dFinal, const SqlFragment& sSqlCompl,
                                                         const SqlFragment& sSqlOrdem)
{
    const QString rotulo = QStringLiteral("Lançamento Antecipados Consulta Periodo.");
    const QString data = tc::ColunaData(sCampoData, QStringLiteral("LANCAMENTO_ANTECIPACAO"), ad::DatasLote(), rotulo);
    // ColunaData has already shown the refusal, so the function leaves quietly and the dataset
    // keeps what it held.
    if (data.isEmpty()) return false;
    // The account is an inner join here, so a batch whose account does not exist is left out,
    // while the instalment query would still show its titles. The text ends at "where " because
    // the period is the first condition.
    SqlFragment sql(QStringLiteral(
        "select LANCAMENTO_ANTECIPACAO.ID, LANCAMENTO_ANTECIPACAO.ID_BANCO_CONTA, LANCAMENTO_ANTECIPACAO.DATA_MARCADO_ANTECIPADO, "
        "LANCAMENTO_ANTECIPACAO.REMESSA_ENVIADA, LANCAMENTO_ANTECIPACAO.DATA_ENVIO, LANCAMENTO_ANTECIPACAO.TAXA_JUROS, "
        "LANCAMENTO_ANTECIPACAO.VALOR_EMISSAO_TITULO, LANCAMENTO_ANTECIPACAO.QUANTIDADE_TITULOS, "
        "LANCAMENTO_ANTECIPACAO.TOTAL_TITULOS, LANCAMENTO_ANTECIPACAO.TOTAL_TITULOS_JUROS, "
        "LANCAMENTO_ANTECIPACAO.DATA_ALT as DtAlt_Antecipado, BANCO_CONTA.AGENCIA, BANCO_CONTA.NUM_CONTA, "
        "BANCO_CONTA.CORRENTISTA from LANCAMENTO_ANTECIPACAO"
        " inner join BANCO_CONTA on (BANCO_CONTA.ID = LANCAMENTO_ANTECIPACAO.ID_BANCO_CONTA) where "));
    sql.append(SqlParametros::PeriodoDias(data, dInicio, dFinal));
    return ad::Abre(*this, *cdsConsulta_Lanc_Antecipado, sql, sSqlCompl, sSqlOrdem, rotulo);
}

// Reads instalments with their batch data and no period. The batch is an outer join, so without a
// condition on it this also brings receivables that were never anticipated, with the batch columns
// null. The base ends in "where 1=1", which gives the caller's conditions something to continue.
bool TDMClient2::SelecionarLancamento_A_Receber_ANT(const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem)
{
    return ad::Abre(*this, *cdsConsulta_A_Receber_ANT, SqlFragment(ad::kSelectReceberAnt), sSqlCompl, sSqlOrdem,
                    QStringLiteral("Lançamento A Receber Antecipados Consulta ."));
}

// Same query and dataset as the version without a period, so each of the two replaces the rows the
// other loaded.
bool TDMClient2::SelecionarLancamento_A_Receber_ANT_Periodo(const QString& sCampoData, const QDate& dInicio,
                                                            const QDate& dFinal, const SqlFragment& sSqlCompl,
                                                            const SqlFragment& sSqlOrdem)
{
    const QString rotulo = QStringLiteral("Lançamento A Receber Antecipados Consulta Periodo.");
    const QString data = tc::ColunaData(sCampoData, QStringLiteral("LANCAMENTO_A_RECEBER"), ad::DatasReceberAnt(), rotulo);
    if (data.isEmpty()) return false;
    // The base already holds "where 1=1", so the period has to be joined with "and"; the other
    // period queries end at "where " instead.
    SqlFragment sql(ad::kSelectReceberAnt + QStringLiteral(" and "));
    sql.append(SqlParametros::PeriodoDias(data, dInicio, dFinal));
    return ad::Abre(*this, *cdsConsulta_A_Receber_ANT, sql, sSqlCompl, sSqlOrdem, rotulo);
}

// Loads the table's own columns without joins. The order is fixed here and comes after the
// condition, so sSqlCompl must not bring an order of its own.
bool TDMClient2::SelecionaLancamento_A_Receber_Antecipado_CRUD(const SqlFragment& sSqlCompl)
{
    SqlFragment sql(QStringLiteral("select * from LANCAMENTO_A_RECEBER_ANTECIPADO where 1=1"));
    sql.append(sSqlCompl);
    sql.sql += QStringLiteral(" order by ID_EMPRESA, ID_LANCAMENTO_A_RECEBER");
    return Seleciona(*cdsLancamento_A_Receber_Antecipado, sql, QStringLiteral("Lançamento a Receber Antecipado - CRUD."));
}

// Lists instalments with their one-by-one anticipation. The join is optional, so a period on a
// receivable's date also brings titles not anticipated yet, for which the calculated fields fall
// back to the open balance. A period on DATA_ANTECIPADO leaves those out, since a null date falls
// in no period.
bool TDMClient2::SelecionarTitulo_Bancario_Periodo(const QString& sCampoData, const QDate& dInicio, const QDate& dFinal,
                                                   const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem,
                                                   const QString& sCampoNome)
{
    const QString rotulo = QStringLiteral("Consulta Titulo Bancário Periodo.");
    // The client name column is chosen by the caller and becomes part of the SQL text, so it is
    // checked before use, like the date. An empty result ends the selection.
    const QString nome = lc::ColunaNomeCliente(sCampoNome, rotulo);
    if (nome.isEmpty()) return false;
    const QString data = tc::ColunaData(sCampoData, QStringLiteral("LANCAMENTO_A_RECEBER"), ad::DatasTitulo(), rotulo);
    if (data.isEmpty()) return false;
    // Whichever name column was chosen comes out as NOME, so whoever reads the dataset needs only
    // one field name. Prazo runs from issue to due date and Prazo_Antecipacao from the
    // anticipation to the due date.
    SqlFragment sql(
        QStringLiteral("select ") + nome + QStringLiteral(" as NOME, ") + ad::kClienteColunas + ad::kParcelaColunas
        + QStringLiteral("LANCAMENTO_A_RECEBER.ID_EMPRESA, CLIENTE.RAZAO, LANCAMENTO_A_RECEBER.TOTAL_OUTROS, "
                         "LANCAMENTO_A_RECEBER.TOTAL_HONORARIOS, "
                         "(LANCAMENTO_A_RECEBER.DT_VENCIMENTO - LANCAMENTO_A_RECEBER.DT_EMISSAO) as Prazo, ")
        + ad::kVendedorColunas
        + QStringLiteral(
            ", LANCAMENTO_A_RECEBER_ANTECIPADO.ID_LANCAMENTO_A_RECEBER, LANCAMENTO_A_RECEBER_ANTECIPADO.ID_BANCO_CONTA, "
            "LANCAMENTO_A_RECEBER_ANTECIPADO.DATA_ANTECIPADO, LANCAMENTO_A_RECEBER_ANTECIPADO.DIAS, "
            "LANCAMENTO_A_RECEBER_ANTECIPADO.TAXA_JUROS, LANCAMENTO_A_RECEBER_ANTECIPADO.VALOR_JUROS, "
            "LANCAMENTO_A_RECEBER_ANTECIPADO.VALOR_TITULO, "
            "LANCAMENTO_A_RECEBER_ANTECIPADO.NOSSO_NUMERO, BANCO_CONTA.ID_EMPRESA as ID_EMPRESA_1, BANCO_CONTA.ID_BANCO, "
            "BANCO_CONTA.AGENCIA, BANCO_CONTA.NUM_CONTA, BANCO_CONTA.CORRENTISTA, BANCO.NOME as BancoNome, "
            "BANCO.CODIGO as BancoCodigo, "
            "(LANCAMENTO_A_RECEBER.DT_VENCIMENTO - LANCAMENTO_A_RECEBER_ANTECIPADO.DATA_ANTECIPADO) as Prazo_Antecipacao"
            " from LANCAMENTO_A_RECEBER"
            " left join LANCAMENTO_A_RECEBER_ANTECIPADO on (LANCAMENTO_A_RECEBER_ANTECIPADO.ID_LANCAMENTO_A_RECEBER = "
            "LANCAMENTO_A_RECEBER.ID and LANCAMENTO_A_RECEBER_ANTECIPADO.ID_EMPRESA = LANCAMENTO_A_RECEBER.ID_EMPRESA)")
        + ad::kJuncoesParcela
        + QStringLiteral(" left join BANCO_CONTA on (BANCO_CONTA.ID = LANCAMENTO_A_RECEBER_ANTECIPADO.ID_BANCO_CONTA)"
                         " left join BANCO on (BANCO.ID = BANCO_CONTA.ID_BANCO) where "));
    sql.append(SqlParametros::PeriodoDias(data, dInicio, dFinal));
    return ad::Abre(*this, *cdsConsulta_Titulo_Bancario, sql, sSqlCompl, sSqlOrdem, rotulo);
}

// Sums the one-by-one anticipations per bank account and day and sets beside them the gross and
// net amounts recorded for that day. Although the joins are outer, the period and company
// conditions test the anticipation row, so receivables without one drop out.
bool TDMClient2::SelecionarControle_Titulos_Bancario_Periodo(const QDate& dInicio, const QDate& dFinal,
                                                             const SqlFragment& sSqlCompl, int iID_Empresa)
{
    // VALOR_BRUTO and VALOR_LIQUIDO are grouped and not summed: the same ANTECIPACAO_RECEBIVEIS
    // row is joined to each title of the day, so with three titles a sum would show three times
    // the amount. A title without a stored VALOR_TITULO counts with the instalment's VALOR.
    SqlFragment sql(QStringLiteral(
        "select 'Antecipação Título' as TipoOperacao, BANCO.CODIGO as CodigoBanco, BANCO.NOME as NomeBanco, "
        "LANCAMENTO_A_RECEBER_ANTECIPADO.DATA_ANTECIPADO as DataOperacao, "
        "sum(coalesce(LANCAMENTO_A_RECEBER_ANTECIPADO.VALOR_TITULO, LANCAMENTO_A_RECEBER.VALOR)) as TotalValorTitulos, "
        "count(LANCAMENTO_A_RECEBER.ID) as QuantidadeTitulos, BANCO_CONTA.ID as ID_Banco_Conta, BANCO_CONTA.AGENCIA as Agencia, "
        "BANCO_CONTA.NUM_CONTA as Num_Conta, ANTECIPACAO_RECEBIVEIS.VALOR_BRUTO as ValorBrunto_Ant, "
        "ANTECIPACAO_RECEBIVEIS.VALOR_LIQUIDO as ValorLiquido_Ant, "
        "ANTECIPACAO_RECEBIVEIS.ID_PLANO_CONTA as AntRecebiveis_ID_Plano_Conta"
        " from LANCAMENTO_A_RECEBER"
        " left join LANCAMENTO_A_RECEBER_ANTECIPADO on (LANCAMENTO_A_RECEBER_ANTECIPADO.ID_LANCAMENTO_A_RECEBER = "
        "LANCAMENTO_A_RECEBER.ID and LANCAMENTO_A_RECEBER_ANTECIPADO.ID_EMPRESA = LANCAMENTO_A_RECEBER.ID_EMPRESA)"
        " left join BANCO_CONTA on (BANCO_CONTA.ID = LANCAMENTO_A_RECEBER_ANTECIPADO.ID_BANCO_CONTA and "
        "BANCO_CONTA.ID_EMPRESA = LANCAMENTO_A_RECEBER_ANTECIPADO.ID_EMPRESA)"
        " left join BANCO on (BANCO.ID = BANCO_CONTA.ID_BANCO)"
        " left join ANTECIPACAO_RECEBIVEIS on (ANTECIPACAO_RECEBIVEIS.ID_EMPRESA = LANCAMENTO_A_RECEBER_ANTECIPADO.ID_EMPRESA and "
        "ANTECIPACAO_RECEBIVEIS.ID_BANCO_CONTA = LANCAMENTO_A_RECEBER_ANTECIPADO.ID_BANCO_CONTA and "
        "ANTECIPACAO_RECEBIVEIS.DATA = LANCAMENTO_A_RECEBER_ANTECIPADO.DATA_ANTECIPADO and "
        "ANTECIPACAO_RECEBIVEIS.TIPO_RECEBIVEL = 'ANTECIPAÇÃO TITULO') where "));
    sql.append(SqlParametros::PeriodoDias(QStringLiteral("LANCAMENTO_A_RECEBER_ANTECIPADO.DATA_ANTECIPADO"), dInicio, dFinal));
    // The company goes in after the period and before the caller's conditions, and in any case
    // ahead of the "group by", which ends the where clause.
    sql.andWhere(QStringLiteral("LANCAMENTO_A_RECEBER_ANTECIPADO.ID_EMPRESA = ?"), iID_Empresa);
    sql.append(sSqlCompl);
    // Each selected column that is neither an aggregate nor a constant has to appear in this list.
    // The order goes by position: 4 is DataOperacao, newest first, so a column inserted before it
    // in the select would change the sorting.
    sql.sql += QStringLiteral(
        " group by BANCO.CODIGO, BANCO.NOME, LANCAMENTO_A_RECEBER_ANTECIPADO.DATA_ANTECIPADO, BANCO_CONTA.ID, "
        "BANCO_CONTA.AGENCIA, BANCO_CONTA.NUM_CONTA, ANTECIPACAO_RECEBIVEIS.VALOR_BRUTO, ANTECIPACAO_RECEBIVEIS.VALOR_LIQUIDO, "
        "ANTECIPACAO_RECEBIVEIS.ID_PLANO_CONTA order by 4 desc, 1");
    // Abre is not used because it would put nothing between the conditions and the order, and this
    // query needs its grouping there; the controls are therefore detached here.
    lc::ControlesDesligados controles(*cdsControle_Titulo_Bancario);
    return Seleciona(*cdsControle_Titulo_Bancario, sql, QStringLiteral("Controle Titulos Bancários Periodo."));
}

// Loads whole rows of the table, without joins, into the dataset created with 1 = 0; the report
// version below has a dataset of its own, so neither disturbs the other.
bool TDMClient2::SelecionaAntecipacoesPeriodo_CRUD(const QDate& dInicio, const QDate& dFinal, const SqlFragment& sSqlCompl)
{
    SqlFragment sql(QStringLiteral("select * from ANTECIPACAO_RECEBIVEIS where "));
    sql.append(SqlParametros::PeriodoDias(QStringLiteral("DATA"), dInicio, dFinal));
    sql.append(sSqlCompl);
    sql.sql += QStringLiteral(" order by DATA, TIPO_RECEBIVEL");
    return Seleciona(*cdsAntecipacao_Recebiveis, sql, QStringLiteral("Antecipações de Recebiveis - Data CRUD."));
}

// Same period and row order as the CRUD version, with the chart-of-accounts, bank account and bank
// names added for printing.
bool TDMClient2::SelecionaAntecipacoesPeriodo_Relatorio(const QDate& dInicio, const QDate& dFinal,
                                                        const SqlFragment& sSqlCompl)
{
    // The outer joins keep an anticipation in the report when its account or chart entry is
    // missing; only the names stay empty. The bank account must match on company as well as on id.
    SqlFragment sql(QStringLiteral(
        "select ANTECIPACAO_RECEBIVEIS.*, PLANO_CONTA.CONTA as PlanoConta_Conta, PLANO_CONTA.DESCRICAO as PlanoConta_Descricao, "
        "BANCO_CONTA.AGENCIA, BANCO_CONTA.NUM_CONTA, BANCO_CONTA.CORRENTISTA, BANCO.NOME as Banco_Nome"
        " from ANTECIPACAO_RECEBIVEIS"
        " left join PLANO_CONTA on (PLANO_CONTA.ID = ANTECIPACAO_RECEBIVEIS.ID_PLANO_CONTA)"
        " left join BANCO_CONTA on (BANCO_CONTA.ID = ANTECIPACAO_RECEBIVEIS.ID_BANCO_CONTA and "
        "BANCO_CONTA.ID_EMPRESA = ANTECIPACAO_RECEBIVEIS.ID_EMPRESA)"
        " left join BANCO on (BANCO.ID = BANCO_CONTA.ID_BANCO) where "));
    sql.append(SqlParametros::PeriodoDias(QStringLiteral("ANTECIPACAO_RECEBIVEIS.DATA"), dInicio, dFinal));
    sql.append(sSqlCompl);
    // Columns carry the table name here because several tables are joined, which the single-table
    // CRUD query does not need.
    sql.sql += QStringLiteral(" order by ANTECIPACAO_RECEBIVEIS.DATA, ANTECIPACAO_RECEBIVEIS.TIPO_RECEBIVEL");
    return Seleciona(*cdsAntecipacao_RecebiveisRel, sql, QStringLiteral("Antecipações de Recebiveis - Data Relatório."));
}
