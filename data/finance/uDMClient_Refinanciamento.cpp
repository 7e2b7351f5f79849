// Refinancing and renegotiation of receivables: the control row every refinancing leaves,
// the copies of the instalments a renegotiation replaces (so that it can be undone), and
// the renegotiation itself, which replaces a range of instalments of one document by new
// ones under a collection agreement.
#include "data/finance/LancamentosComum.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>

#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetProvider.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"

namespace lc = lancamentos_comum;

namespace refinanciamento_rotinas {

// Prefers the text of the database driver. When that is blank after trimming, as with an error
// raised before the server is reached, the general text of the error is used instead.
QString textoErro(const QSqlError& e)
{
    const QString t = e.databaseText().trimmed();
    return t.isEmpty() ? e.text().trimmed() : t;
}

// Executes a statement on the main connection (in the transaction running there);
// raises EDatabaseError on failure. The rows of a "returning" statement are read from it.
void Executa(QSqlQuery& q, const QString& sql, const QVariantList& values)
{
    // The rows are read once and in order by the callers, so the query is told not to keep earlier
    // rows for going back.
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw EDatabaseError(textoErro(q.lastError()), q.lastError().nativeErrorCode());
    // Values are bound by position, so a list must follow the order of the question marks in its
    // statement, with a repeated value given once for each mark.
    for (const QVariant& v : values) q.addBindValue(TDataSetProvider::ToDatabase(v, TFieldType::ftUnknown));
    if (!q.exec()) throw EDatabaseError(textoErro(q.lastError()), q.lastError().nativeErrorCode());
}

// The identifier an insert "... returning ID" gave its own row.
int IdentificadorInserido(QSqlQuery& q, const char* tabela)
{
    // A "returning" insert hands its ID back as a row. A missing row or a null stops the work
    // here, before an ID of 0 could be written into the rows that refer to this one.
    if (!q.next() || q.value(0).isNull())
        throw EDatabaseError(QStringLiteral("A inclusão em %1 não devolveu seu identificador.").arg(QLatin1String(tabela)));
    const int id = q.value(0).toInt();
    // Closes the result so that the caller can go on using the same query object for its next
    // statement.
    q.finish();
    return id;
}

// The message window of the renegotiation, through the dialog service, closed when it goes.
class JanelaRenegociacao {
public:
    // The window is up from construction, before the transaction of the renegotiation begins, and
    // stays until Fecha or the end of the scope.
    JanelaRenegociacao() { Mostra(QStringLiteral("Selecionando Vencimentos a serem renegociados")); }
    ~JanelaRenegociacao() { Fecha(); }
    // A copy would close the same window a second time from its own destructor, so copying is
    // ruled out.
    JanelaRenegociacao(const JanelaRenegociacao&) = delete;
    JanelaRenegociacao& operator=(const JanelaRenegociacao&) = delete;
    void Mostra(const QString& texto)
    {
        Dialogs().ProgressShown(kTitulo, texto);
        aberta_ = true;
        // The renegotiation runs in one go without returning to the event loop. Without this call
        // the window would not repaint and its text would stay behind the instalment being
        // written.
        QCoreApplication::processEvents();
    }
    void Fecha()
    {
        // The flag makes a second call harmless: the failure paths close the window before they
        // show a message, and the destructor then calls this again.
        if (aberta_) Dialogs().ProgressClosed(kTitulo);
        aberta_ = false;
    }

private:
    const QString kTitulo = QStringLiteral("Mensagem");
    bool aberta_ = false;
};

// The columns a copy takes from the instalment (besides its own ID, ID_LANCTO and
// ID_REFINANCIAMENTO): all it owes, its fees too, so that an undo gives it back as it was.
const QStringList& ColunasCopiadas()
{
    // Built on the first call and shared afterwards. Gravar_Bkp_Renegociacao_NumNota looks up each
    // name in both datasets and passes over one that either lacks, so a column added here is
    // copied only once both tables have it.
    static const QStringList l = {
        "ID_EMPRESA", "ID_CLIENTE", "ID_TIPO_DOCUMENTO", "ID_CHEQUE_EXT", "ID_VENDEDOR", "ID_USUARIO", "TIPO_LANCAMENTO",
        "NUM_NOTA", "PARCELA", "PARCELA_DE", "DT_EMISSAO", "DT_VENCIMENTO", "VALOR", "NUM_DOCUMENTO", "DT_ULT_PAGTO",
        "TOTAL_PAGO", "TOTAL_MULTA", "TOTAL_JUROS", "TOTAL_DESCONTO", "QTD_PAGTOS", "ANTECIPADO", "TOTAL_OUTROS", "DIAS_PG",
        "INDICE_REAJUSTE", "VALOR_ORIGINAL", "OBS", "IND_QUITADO", "MES_ANO_REAJUSTE", "GEROUBOLETO", "TITULOENVIADO",
        "ID_BANCO_CONTA", "DATA_ENVIO", "NOSSONUMERO", "NUMARQREMESSA", "DATADEFINIUTITULO", "LT_ENTRADA",
        "LT_REAJUSTE_IGPM", "TOTAL_HONORARIOS", "ENCARGO_JUROS", "ENCARGO_HONORARIOS", "ENCARGO_OUTROS"};
    return l;
}

}  // namespace refinanciamento_rotinas

namespace rr = refinanciamento_rotinas;

// ---------------------------------------------------------------- datasets

void TDMClient2::criaDataSetsRefinanciamento()
{
    // The condition on -1 is there to bring the columns without rows. The same -1 is what
    // Grava_Controle_Refinanciamento returns on failure, so it must not become the ID of a real
    // row.
    cdsLancto_a_rec_contrrefi = AddDataSet(QStringLiteral("cdsLancto_a_rec_contrrefi"),
                                           QStringLiteral("select * from LANCTO_A_REC_CONTRREFI where ID = -1"));
    cdsLancto_a_rec_contrrefi->AddCalcField(QStringLiteral("xDesfazer"), TFieldType::ftString, 15)
        .SetDisplayLabel(QStringLiteral("Desfazer?"));
    // The labels are set after each opening because Selecionar_Controle_Refinanciado opens this
    // dataset with a column list of its own, not with the statement given above.
    cdsLancto_a_rec_contrrefi->AfterOpen = [](TClientDataSet& ds) {
        const std::pair<const char*, const char*> rotulos[] = {
            {"NUM_NOTA", "Nº Contrado Venda"},          {"VALOR_PRESENTE_AMORT", "Valor Presente"},
            {"PARC_INIC_AMORT", "Parc.Inicial Amortizada"}, {"PARC_FIM_AMORT", "Parc.Final Amortizada"},
            {"VALOR_PAGO_AMORT", "Valor Amortizado"},   {"SALDO_DEVEDOR", "Saldo Refinanciado"},
            {"QUANT_PARC_REFIN", "Qtd.Parc.Financiado"}, {"COEFICIENTE", "Coeficiente"},
            {"VALOR_PRESTACAO", "Valor Prestação"},     {"PRIMEIRO_VENCIMENTO", "Primeiro Vencimento"},
            {"DATA_ALT", "Data Refinanciado"}};
        // A column absent from the current statement is passed over. Captions are decoded as UTF-8
        // since they hold accented letters, while the column names are plain ASCII.
        for (const auto& [campo, rotulo] : rotulos)
            if (TField* f = ds.FindField(QString::fromLatin1(campo))) f->SetDisplayLabel(QString::fromUtf8(rotulo));
    };
    // Starts without rows as well. Gravar_Bkp_Renegociacao_NumNota reopens it with -1 and appends
    // its copies to the empty set.
    cdsLANCTO_A_REC_REFINAN = AddDataSet(QStringLiteral("cdsLANCTO_A_REC_REFINAN"),
                                         QStringLiteral("select * from LANCTO_A_REC_REFINAN where ID_REFINANCIAMENTO = -1"));
}

// ---------------------------------------------------------------- control row and readings

int TDMClient2::Grava_Controle_Refinanciamento(int iID_Empresa, int iID_CLIENTE, int iNUM_NOTA, Money dVALOR_PRESENTE_AMORT,
                                               int iPARC_INIC_AMORT, int iPARC_FIM_AMORT, Money dVALOR_PAGO_AMORT,
                                               Money dSALDO_DEVEDOR, int iQUANT_PARC_REFIN, double dCOEFICIENTE,
                                               Money dVALOR_PRESTACAO, const QDate& dtPRIMEIRO_VENCIMENTO, int iIDUsuario,
                                               const QString& sTipoMovimento, double dIGPM_Aplicado)
{
    // Receives the row of the "returning" clause, whose single value is the new ID.
    QVariantList linha;
    // Sixteen values go with sixteen marks, DESFEITO being a literal between the last two. Money
    // travels as text with two decimals and the two factors with six, so 0.0 is sent as
    // "0.000000". An invalid first due date becomes a null of date type, the movement type is cut
    // to its first character, and DATA_ALT is today at midnight, without the time of day.
    const bool ok = lc::ConsultaLinha(
        *this,
        QStringLiteral("insert into LANCTO_A_REC_CONTRREFI (ID_EMPRESA, ID_CLIENTE, NUM_NOTA, VALOR_PRESENTE_AMORT, "
                       "PARC_INIC_AMORT, PARC_FIM_AMORT, VALOR_PAGO_AMORT, SALDO_DEVEDOR, QUANT_PARC_REFIN, COEFICIENTE, "
                       "VALOR_PRESTACAO, PRIMEIRO_VENCIMENTO, ID_USUARIO_REFIN, CAIXA_OU_BANCO, IGPM_APLICADO, DESFEITO, "
                       "DATA_ALT) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'N', ?) returning ID"),
        {iID_Empresa, iID_CLIENTE, iNUM_NOTA, dVALOR_PRESENTE_AMORT.toSqlText(2), iPARC_INIC_AMORT, iPARC_FIM_AMORT,
         dVALOR_PAGO_AMORT.toSqlText(2), dSALDO_DEVEDOR.toSqlText(2), iQUANT_PARC_REFIN, QString::number(dCOEFICIENTE, 'f', 6),
         dVALOR_PRESTACAO.toSqlText(2),
         dtPRIMEIRO_VENCIMENTO.isValid() ? QVariant(dtPRIMEIRO_VENCIMENTO) : QVariant(QMetaType::fromType<QDate>()), iIDUsuario,
         sTipoMovimento.left(1), QString::number(dIGPM_Aplicado, 'f', 6), QDateTime(Clock::Today(), QTime(0, 0))},
        QStringLiteral("Gravar Controle de Refinanciamento."), linha);
    if (!ok) return -1;
    // The statement may succeed and still give no usable ID. That case gets its own message, so
    // that each -1 returned from here on reads as a plain failure to the caller.
    if (linha.isEmpty() || linha.value(0).isNull()) {
        MostraErroSQL(QStringLiteral("Gravar Controle de Refinanciamento."),
                      QStringLiteral("A inclusão não devolveu seu identificador."));
        return -1;
    }
    return linha.value(0).toInt();
}

// Opens the copies kept for one refinancing. Called with -1 it serves to empty the dataset before
// new copies are appended.
bool TDMClient2::SelecionaLanctoRecRefinanciamento(int nID_Refinanciamento)
{
    return Seleciona(*cdsLANCTO_A_REC_REFINAN, QStringLiteral("select * from LANCTO_A_REC_REFINAN where ID_REFINANCIAMENTO = ?"),
                     {nID_Refinanciamento}, QStringLiteral("Lançamento a Receber Nosso Numero - CRUD."));
}

// Lists the control rows of a customer in the order they were made. Undone refinancings are
// included, as DESFEITO is selected but not used as a condition.
bool TDMClient2::Selecionar_Controle_Refinanciado(int iID_Empresa, int iID_CLIENTE)
{
    return Seleciona(*cdsLancto_a_rec_contrrefi,
                     QStringLiteral("select ID, ID_EMPRESA, ID_CLIENTE, NUM_NOTA, VALOR_PRESENTE_AMORT, PARC_INIC_AMORT, "
                                    "PARC_FIM_AMORT, VALOR_PAGO_AMORT, SALDO_DEVEDOR, QUANT_PARC_REFIN, COEFICIENTE, "
                                    "VALOR_PRESTACAO, PRIMEIRO_VENCIMENTO, DESFEITO, ID_USUARIO_REFIN, ID_USUARIO_DESFEZ, "
                                    "CAIXA_OU_BANCO, DATA_ALT from LANCTO_A_REC_CONTRREFI where ID_EMPRESA = ? and "
                                    "ID_CLIENTE = ? order by ID"),
                     {iID_Empresa, iID_CLIENTE}, QStringLiteral("Controle Refinanciamento."));
}

// Opens the rows in the shared scratch dataset sds_Con_2Camadas, so a caller should read what it
// needs before that dataset is opened for something else.
bool TDMClient2::Selecionar_Controle_Refinanciado_Mov_Banco(int iRefinanciamento)
{
    return AbreRascunho(*sds_Con_2Camadas,
                        SqlFragment(QStringLiteral("select * from LANCTO_A_REC_REFIN_BANCO where ID_REFINANCIAMENTO = ? "
                                                   "order by ID_EXTRATO"),
                                    {iRefinanciamento}),
                        QStringLiteral("Refinanciamentos lançados no Extrato Bancário."));
}

// Adds up what was paid on the instalments a refinancing created. For example, with a new
// instalment 1 paid 100.00 and an older one paid 300.00 whose ID is in the copies as ID_LANCTO,
// the result is 100.00. A failed query also gives zero.
Money TDMClient2::VerificaLanctoRecRefinanciamento_TotalPago(int nID_Refinanciamento)
{
    QVariantList linha;
    if (!lc::ConsultaLinha(*this,
                           // Only the instalments the operation created: the ones it settled itself (kept in
                           // its backup) and its IGP-M receivable (instalment 0) are paid by the operation.
                           QStringLiteral("select sum(R.TOTAL_PAGO) from LANCAMENTO_A_RECEBER R where R.ID_REFINANCIAMENTO = ? "
                                          "and R.PARCELA >= 1 and not exists (select 1 from LANCTO_A_REC_REFINAN B where "
                                          "B.ID_REFINANCIAMENTO = R.ID_REFINANCIAMENTO and B.ID_LANCTO = R.ID and "
                                          "B.ID_EMPRESA = R.ID_EMPRESA)"),
                           {nID_Refinanciamento}, QStringLiteral("Verifica se Refinanciamento já ocorreu pagamento."), linha))
        return Money();
    return lc::DinheiroDe(linha.value(0));
}

// On an empty table max() yields a null, which converts to 0. A failed query returns 0 too. The
// result is the highest ID found, not the next one, and nothing is reserved by reading it.
int TDMClient2::SelecionaMaxRefinanciamento()
{
    QVariantList linha;
    if (!lc::ConsultaLinha(*this, QStringLiteral("select max(ID_REFINANCIAMENTO) from LANCAMENTO_A_RECEBER"), {},
                           QStringLiteral("Auxiliar Max Refinanciamento"), linha))
        return 0;
    return linha.value(0).toInt();
}

// Loads the 'L' instalments of a document from the given number onwards, that number included:
// with Parcela = 4, instalments 4, 5 and later ones come, in order.
bool TDMClient2::SelecionaLancamento_A_Receber_ListaRefinanciamento(int nID_Empresa, int nID_CLiente, int Parcela,
                                                                    const QString& nNum_Documento)
{
    // A filter left on by an earlier use of this shared dataset would hide part of the rows
    // selected below.
    cdsLancamento_A_Receber->SetFiltered(false);
    // Lives until the method returns, so it covers the whole reloading of the dataset.
    lc::ControlesDesligados controles(*cdsLancamento_A_Receber);
    return Seleciona(*cdsLancamento_A_Receber,
                     QStringLiteral("select * from LANCAMENTO_A_RECEBER where ID_EMPRESA = ? and ID_CLIENTE = ? and "
                                    "NUM_DOCUMENTO = ? and PARCELA >= ? and TIPO_LANCAMENTO = 'L' order by PARCELA"),
                     {nID_Empresa, nID_CLiente, nNum_Documento, Parcela},
                     QStringLiteral("Lançamento a Receber Nosso Numero - CRUD."));
}

// ---------------------------------------------------------------- copies and renegotiation

bool TDMClient::Gravar_Bkp_Renegociacao_NumNota(int nIDCliente, int nNumNota, int idEmpresa, int nParcela, int nParcelaAte,
                                                int iID_Refinanciamento, const QString& sTipoLancto)
{
    if (!DMClient2) return false;
    TDMClient2& m = *DMClient2;
    TClientDataSet& origem = *m.cdsLancamento_A_Receber;
    // The fragment adds company, note, type and range to the selection by customer. These are the
    // same conditions RenegociarVencimentos deletes by, and they must stay equal: a wider deletion
    // would remove instalments that have no copy.
    m.SelecionarLancamento_Receber_Cupom_IDCliente(
        nIDCliente, SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and NUM_NOTA = ? and TIPO_LANCAMENTO = ? and PARCELA between ? and ?"),
                                {idEmpresa, nNumNota, sTipoLancto.trimmed(), nParcela, nParcelaAte}));
    if (!origem.Active()) return false;  // the selection has told why
    TClientDataSet& copias = *m.cdsLANCTO_A_REC_REFINAN;
    // Opening with -1 clears the copies of an earlier refinancing, so that the rows applied below
    // are just the ones appended here.
    m.SelecionaLanctoRecRefinanciamento(-1);
    if (!copias.Active()) return false;

    for (origem.First(); !origem.Eof(); origem.Next()) {
        copias.Append();  // the new-record handler gives ID and company
        // The copy has an ID of its own, so the instalment's ID is kept apart in ID_LANCTO.
        // VerificaLanctoRecRefinanciamento_TotalPago matches on it to tell replaced instalments
        // from new ones.
        copias.FieldByName(QStringLiteral("ID_LANCTO")).SetValue(origem.FieldByName(QStringLiteral("ID")).Value());
        for (const QString& c : rr::ColunasCopiadas()) {
            TField* de = origem.FindField(c);
            TField* para = copias.FindField(c);
            if (de && para) para->SetValue(de->Value());
        }
        // The copy is tied to the refinancing now being made. The instalment's own
        // ID_REFINANCIAMENTO, if it came from an earlier one, is not carried over.
        copias.FieldByName(QStringLiteral("ID_REFINANCIAMENTO")).SetValue(iID_Refinanciamento);
        copias.Post();
    }
    try {
        // No error is tolerated: a single copy that fails turns the whole backup into a failure,
        // and the exception leads to the same clean-up as one raised by the dataset.
        if (copias.ApplyUpdates(0) != 0) throw EDatabaseError(QStringLiteral("cópias não gravadas"));
        return true;
    } catch (const EKorva&) {
        // Drops the pending rows, which would otherwise stay in the shared dataset and could be
        // sent with its next update.
        copias.CancelUpdates();
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Ocorreu um erro ao excluir parcelas do refinanciamento!"));
        return false;
    }
}

// Lists the instalments of the range that have payments. A non-zero TOTAL_PAGO is enough, and so
// is a row in LANCAMENTO_A_RECEBER_PG, which catches an instalment whose total is zero or null
// although a payment is recorded. A database error is raised, not returned as an empty list, since
// an empty list means the range may be replaced.
QStringList TDMClient::ParcelasComPagamento(int idEmpresa, int idCliente, int numNota, const QString& tipoLancamento, int parcela,
                                            int parcelaAte)
{
    // Runs on the main connection, so that within RenegociarVencimentos the check belongs to the
    // same transaction as the deletions that depend on it.
    QSqlQuery pagas(server_->Conexao());
    rr::Executa(pagas,
                QStringLiteral("select R.PARCELA from LANCAMENTO_A_RECEBER R where R.ID_EMPRESA = ? and R.ID_CLIENTE = ? "
                               "and R.NUM_NOTA = ? and R.TIPO_LANCAMENTO = ? and R.PARCELA between ? and ? and "
                               "(coalesce(R.TOTAL_PAGO, 0) <> 0 or exists (select 1 from LANCAMENTO_A_RECEBER_PG P "
                               "where P.ID_LANCAMENTO_A_RECEBER = R.ID and P.ID_EMPRESA = R.ID_EMPRESA)) "
                               "order by R.PARCELA"),
                {idEmpresa, idCliente, numNota, tipoLancamento.trimmed(), parcela, parcelaAte});
    QStringList numeros;
    while (pagas.next()) numeros << pagas.value(0).toString();
    return numeros;
}

// Builds the refusal shown for the numbers ParcelasComPagamento found; a list of 3 and 5 appears
// as "3, 5".
QString TDMClient::TextoParcelasComPagamento(const QStringList& parcelas)
{
    return QStringLiteral("Atenção...\nParcela(s) com pagamento neste intervalo: %1.\nEstorne os pagamentos ou "
                          "renegocie somente as parcelas em aberto. Nada foi renegociado.")
        .arg(parcelas.join(QStringLiteral(", ")));
}

// Does the whole renegotiation in one transaction: payment check, control row, copies, deletions,
// agreement, then each new instalment with its collection link. The order matters, since later
// steps use IDs made by earlier ones and the copies need the old rows still in place. dValor is
// the full amount of one instalment, charges included. The result is true only after the commit.
bool TDMClient::RenegociarVencimentos(int nIDCliente, int nIDTipoDoc, int nIDVendedor, int nNumNota, int nParcela,
                                      int nParcelaAte, int nTotalParcela, const QString& sTipoLancto, const QString& sNumDoc,
                                      const QDateTime& dDataVencoVencto, Money dValor, int iID_Empresa_Cobranca,
                                      Money vJuros, Money vlHonorarios, Money vlDespesasCobr, std::optional<Money> saldo,
                                      std::optional<Money> total)
{
    rr::JanelaRenegociacao janela;
    const QString mesAno = Clock::Today().toString(QStringLiteral("MM/yyyy"));
    // Takes the charges out of the stated instalment, leaving the part that settles the debt:
    // 345.33 with 10.00 interest, 1.00 fees and 1.00 expenses leaves 333.33.
    const Money valorParcela = dValor - vJuros - vlHonorarios - vlDespesasCobr;
    const int empresa = idEmpresa_DM;
    const int usuario = IDUsuario;
    const QDate primeiro = dDataVencoVencto.date();
    try {
        // Declared inside the try block, so it is already destroyed when the handler at the end
        // shows its message.
        TTransacao transacao(server_);
        // An instalment with payments cannot be replaced: its payments would be left
        // pointing at nothing and what they paid would be owed again in the new instalments.
        {
            const QStringList numeros = ParcelasComPagamento(empresa, nIDCliente, nNumNota, sTipoLancto, nParcela, nParcelaAte);
            if (!numeros.isEmpty()) {
                // Ends the transaction before the message, so that it is not held open for as long
                // as the user takes to answer.
                transacao.Rollback();
                janela.Fecha();
                BringApplicationToFront();
                ShowMessage(TextoParcelasComPagamento(numeros));
                return false;
            }
        }
        // Comes first among the writes because its ID goes into the copies and the new
        // instalments. The amortisation amounts and the factors are zero here, and 'X' is stored
        // in CAIXA_OU_BANCO.
        const int idRefinanciamento = DMClient2->Grava_Controle_Refinanciamento(
            empresa, nIDCliente, nNumNota, Money(), nParcela, nParcelaAte, Money(), Money(), nTotalParcela, 0.0, valorParcela,
            primeiro, usuario, QStringLiteral("X"), 0.0);
        if (idRefinanciamento < 0) {
            // Its message is shown: nothing of the renegotiation stays.
            transacao.Rollback();
            return false;
        }
        const QString origem = sTipoLancto.trimmed();
        // Must succeed before the deletions below: after them, the copies are the only record of
        // the replaced instalments.
        if (!Gravar_Bkp_Renegociacao_NumNota(nIDCliente, nNumNota, empresa, nParcela, nParcelaAte, idRefinanciamento, origem)) {
            BringApplicationToFront();
            transacao.Rollback();
            janela.Fecha();
            ShowMessage(QStringLiteral("Erro ao fazer o backup da renegociação."));
            return false;
        }
        // One query object serves the statements that follow; IdentificadorInserido closes each
        // "returning" result before the next is prepared.
        QSqlQuery q(server_->Conexao());
        // The collection links of the instalments replaced (no key takes them), then
        // exactly the instalments just copied.
        rr::Executa(q,
                    QStringLiteral("delete from COBRANCA_LANCAMENTO_A_RECEBER where ID_EMPRESA = ? and ID_LANCAMENTO_A_RECEBER in "
                                   "(select ID from LANCAMENTO_A_RECEBER where ID_EMPRESA = ? and ID_CLIENTE = ? and NUM_NOTA = ? "
                                   "and TIPO_LANCAMENTO = ? and PARCELA between ? and ?)"),
                    {empresa, empresa, nIDCliente, nNumNota, origem, nParcela, nParcelaAte});
        // Has to follow the deletion of the links, whose inner select finds them through these
        // very rows. In the reverse order it would match nothing and the links would remain.
        rr::Executa(q,
                    QStringLiteral("delete from LANCAMENTO_A_RECEBER where ID_EMPRESA = ? and ID_CLIENTE = ? and NUM_NOTA = ? "
                                   "and TIPO_LANCAMENTO = ? and PARCELA between ? and ?"),
                    {empresa, nIDCliente, nNumNota, origem, nParcela, nParcelaAte});
        const QDateTime agora = Clock::Now();
        rr::Executa(q,
                    QStringLiteral("insert into COBRANCA_ACORDO (ID_EMPRESA_COBRANCA, ID_EMPRESA, DATA_ACORDO, ID_USUARIO) "
                                   "values (?, ?, ?, ?) returning ID"),
                    {iID_Empresa_Cobranca, empresa, agora, usuario});
        // One agreement covers the whole renegotiation; the collection link of each new instalment
        // carries this ID.
        const int idAcordo = rr::IdentificadorInserido(q, "COBRANCA_ACORDO");

        const QDate hoje = Clock::Today();
        // The new instalments are numbered from 1 whatever range they replace: instalments 4 to 6
        // renegotiated into two become 1 and 2. With a first due date of 31 January, the third
        // falls on 31 March although the second is at the end of February.
        for (int k = 1; k <= nTotalParcela; ++k) {
            // Each due date counts its months from the first, so a short month does not
            // shorten the ones after it.
            const QDate vencimento = primeiro.addMonths(k - 1);
            // The amounts shared by the instalments; the last one may replace them below.
            Money valorK = valorParcela, jurosK = vJuros, cobradoK = dValor;
            // The adjustment needs both the balance and the total. If either is absent, the last
            // instalment equals the others and a rounding difference is not made up.
            if (k == nTotalParcela && saldo && total) {
                // The last one owes what is left of the balance and of the interest.
                const Money taxas = vlHonorarios + vlDespesasCobr;
                // With a balance of 1000.00 and three instalments of 333.33, the last owes 1000.00
                // - 666.66 = 333.34.
                valorK = *saldo - valorParcela * (nTotalParcela - 1);
                // The total less fees and balance is the interest of the whole agreement. With a
                // total of 1036.00, charges of 2.00 each and interest of 10.00, it is 30.00, and
                // the last one keeps 30.00 - 20.00 = 10.00.
                jurosK = (*total - taxas * nTotalParcela - *saldo) - vJuros * (nTotalParcela - 1);
                // With the same balance and charges but a total of 996.00 and no interest, the
                // result is -10.00. The last value drops from 333.34 to 323.34, and the three
                // instalments with their charges still add up to 996.00.
                if (jurosK < Money()) {
                    // A stated instalment below the balance: the difference lowers its value.
                    valorK += jurosK;
                    // Cleared only after the line above has used it, so that no negative interest
                    // reaches the table.
                    jurosK = Money();
                }
                // dValor no longer fits the adjusted instalment, so the amount charged is added up
                // again from its parts. It is stored in SALDO_COBRADO of the link.
                cobradoK = valorK + jurosK + taxas;
            }
            // Value and original value start equal. Interest, fees and expenses are each written
            // twice, in a TOTAL_ column and in an ENCARGO_ column, so a change to one of these
            // charges must reach both places in the value list.
            rr::Executa(
                q,
                QStringLiteral("insert into LANCAMENTO_A_RECEBER (ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, "
                               "ID_VENDEDOR, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, "
                               "DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, "
                               "QTD_PAGTOS, ANTECIPADO, TOTAL_OUTROS, INDICE_REAJUSTE, VALOR_ORIGINAL, MES_ANO_REAJUSTE, "
                               "TOTAL_HONORARIOS, ID_REFINANCIAMENTO, ENCARGO_JUROS, ENCARGO_HONORARIOS, ENCARGO_OUTROS) "
                               "values (?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, 0, 0, 'N', ?, 0, ?, ?, ?, ?, ?, ?, ?) "
                               "returning ID"),
                // The charges are the instalment's own as well: its payments add to them.
                {empresa, nIDCliente, nIDTipoDoc, nIDVendedor, usuario, sTipoLancto, nNumNota, k, nTotalParcela, hoje,
                 vencimento, valorK.toSqlText(2), sNumDoc, jurosK.toSqlText(2), vlDespesasCobr.toSqlText(2),
                 valorK.toSqlText(2), mesAno, vlHonorarios.toSqlText(2), idRefinanciamento, jurosK.toSqlText(2),
                 vlHonorarios.toSqlText(2), vlDespesasCobr.toSqlText(2)});
            // Read before the query is used again, because the collection link below needs the ID
            // of this instalment.
            const int idParcela = rr::IdentificadorInserido(q, "LANCAMENTO_A_RECEBER");
            rr::Executa(q,
                        QStringLiteral("insert into COBRANCA_LANCAMENTO_A_RECEBER (ID_EMPRESA_COBRANCA, ID_LANCAMENTO_A_RECEBER, "
                                       "ID_EMPRESA, DATA_COBRANCA, SALDO_COBRADO, ID_USUARIO, ID_COBRANCA_ACORDO) "
                                       "values (?, ?, ?, ?, ?, ?, ?)"),
                        {iID_Empresa_Cobranca, idParcela, empresa, Clock::Now(), cobradoK.toSqlText(2), usuario, idAcordo});
            janela.Mostra(QStringLiteral("Renegociando a parcela: ") + QString::number(k));
        }
        // Reached only when the last instalment and its link are written, so a failure halfway
        // never leaves part of the new instalments in place of the old ones.
        transacao.Commit();
        return true;
    } catch (const EKorva& e) {
        // Closed first, so that the progress window does not remain over the error message.
        janela.Fecha();
        MostraErroSQL(QStringLiteral("Renegociar vencimentos"), e.message());
        return false;
    }
}
