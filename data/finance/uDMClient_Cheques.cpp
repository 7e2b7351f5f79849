// The client data modules' routines of received cheques: the cheque and its return,
// passing-on and payment rows, their calculated fields, the consultations, the sums, the
// recalculation of a returned cheque, the duplicate check and the removal of a receipt's
// or service order's cheques. Own cheques are in uDMClient_Cheques_Internos.cpp, bank
// accounts and statements in uDMClient_Contas.cpp; the datasets of all three are made here.
#include "data/ExclusaoAuditada.h"
#include "data/finance/ChequesComum.h"
#include "data/finance/LancamentosComum.h"

#include "data/ConfiguracoesGerais.h"
#include "data/SqlParametros.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/uLog.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"

#include <QSqlError>
#include <QSqlQuery>
#include <memory>

namespace lc = lancamentos_comum;

// ====================================================================== shared pieces

namespace cheques_comum {

const QString kMensagemRegistroPadrao = QStringLiteral(
    "Atenção...\nEste é um registro padrão do sistema e não pode ser excluído.");

// These masks both format the documents stored by DocumentosChequeNaMascara and build the text
// that VerificaChequeExternoCadastrado searches for. Changing one changes the stored form and the
// searched form together, and rows saved under the old mask would then no longer match.
const QString kMascaraCPFCheque = QStringLiteral("999.999.999-99");
const QString kMascaraCNPJCheque = QStringLiteral("99.999.999/9999-99");

// Rewrites the CPF and CNPJ of the current row in their masks, so 12345678901 becomes
// 123.456.789-01. It writes to the row, so it belongs before the post; a dataset without one of
// the columns, or with a null in it, is passed over for that document.
void DocumentosChequeNaMascara(TClientDataSet& ds)
{
    for (const auto& [campo, mascara] : {std::pair{QStringLiteral("CPF"), kMascaraCPFCheque}, std::pair{QStringLiteral("CNPJ"), kMascaraCNPJCheque}}) {
        TField* f = ds.FindField(campo);
        if (!f || f->IsNull()) continue;
        const QString texto = f->AsString().trimmed();
        const QString formatado = TextoNaMascara(texto, mascara);
        // Assigned only when the mask changes the text, so a document already formatted leaves its
        // field untouched.
        if (formatado != texto) f->SetAsString(formatado);
    }
}

// Adds a calculated money column with two decimals, to be filled by the dataset's OnCalcFields. A
// name that already exists is left as it is, so a second call neither duplicates the field nor
// resets its format.
void CampoDinheiro(TClientDataSet& ds, const QString& nome)
{
    if (ds.FindField(nome)) return;
    TField& f = ds.AddCalcField(nome, TFieldType::ftBCD);
    f.Def().precision = 2;
    f.SetDisplayFormat(QStringLiteral("#,##0.00"));
}

void CampoTexto(TClientDataSet& ds, const QString& nome, int tamanho)
{
    if (!ds.FindField(nome)) ds.AddCalcField(nome, TFieldType::ftString, tamanho);
}

// Only "S" reads as yes: "N", an empty or null flag, and a column the selection did not bring all
// show "Não".
QString SimNao(TClientDataSet& ds, const char* campo)
{
    return Texto(ds, campo) == QLatin1String("S") ? QStringLiteral("Sim") : QStringLiteral("Não");
}

// A missing column and an empty value give the same empty text, which lets one calculation serve
// datasets with different columns. Trimming matters for the flag comparisons, since fixed-width
// columns can come padded with blanks.
QString Texto(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f ? f->AsString().trimmed() : QString();
}

// Looks a value up in a helper dataset kept by name in the module. The first call creates and
// opens it and later calls search the rows already loaded, so a grid's calculated fields do not
// query the database once per row. While it is open `sql` is ignored, so everyone using the same
// name must pass the same select. An invalid result means no key, no match or no table to search.
QVariant Procura(TDMClientBase& modulo, const QString& nome, const QString& sql, const QString& chaves,
                 const QVariantList& valores, const QString& resultado)
{
    // One missing part of the key ends the search before the helper dataset is even opened; a
    // cheque without a salesperson just shows a blank name.
    for (const QVariant& v : valores)
        if (!v.isValid() || v.isNull()) return QVariant();
    TClientDataSet* ds = modulo.DataSet(nome);
    if (!ds) ds = modulo.AddDataSet(nome, sql);
    if (!ds->Active()) {
        ds->SetCommandText(sql);
        try {
            ds->Open();
        } catch (const std::exception&) {
            return QVariant();  // the field shows nothing; the selection itself goes on
        }
    }
    return ds->Lookup(chaves, valores, resultado);
}

// Closes the helper dataset, so that the next Procura opens it again and sees names registered or
// changed since. A helper not created yet needs nothing.
void Renova(TDMClientBase& modulo, const QString& nome)
{
    if (TClientDataSet* ds = modulo.DataSet(nome)) ds->Close();
}

// Keeps the placeholder row of ID 0 from being deleted: the handler shows the message and then
// aborts before the deletion goes on. It takes the dataset's single BeforeDelete slot, so
// assigning another handler afterwards would drop this protection. A row whose ID is still null is
// not held back.
void ProtegeRegistroZero(TClientDataSet& ds)
{
    ds.BeforeDelete = [](TClientDataSet& d) {
        TField* id = d.FindField(QStringLiteral("ID"));
        if (id && !id->IsNull() && id->AsInteger() == 0) {
            BringApplicationToFront();
            ShowMessage(kMensagemRegistroPadrao);
            Abort();
        }
    };
}

// Lets a caller pass either a bare continuation or a complete clause. "and ID_CLIENTE = 5" becomes
// " where 1=1 and ID_CLIENTE = 5", while text with its own where, or an empty one, only gains a
// leading space. The word "and" must be followed by a blank or an opening parenthesis to be
// recognised.
SqlFragment CondicaoLivre(const SqlFragment& f)
{
    const QString t = f.sql.trimmed();
    if (t.startsWith(QLatin1String("and "), Qt::CaseInsensitive) || t.startsWith(QLatin1String("and("), Qt::CaseInsensitive))
        return SqlFragment(QStringLiteral(" where 1=1 ")) + f;
    return SqlFragment(QStringLiteral(" ")) + f;
}

QString MotivoRecusaExclusaoCheque(TDMClientBase& modulo, int idCheque, int idEmpresa)
{
    return MotivoRecusaExclusaoCheque(modulo.Server()->Conexao(), idCheque, idEmpresa);
}

// Answers with the reason a cheque may not be deleted, or an empty text when it may. Callers must
// test for the empty text and show any other. The overload taking a connection lets the check run
// on the same connection, and so in the same transaction, as the deletion it guards.
QString MotivoRecusaExclusaoCheque(QSqlDatabase db, int idCheque, int idEmpresa)
{
    QSqlQuery q(db);
    // Both the flag on the cheque and the rows of the detail tables are read, because either one
    // alone is enough to refuse. A cheque marked 'N' with one deposit row counts as deposited, and
    // so does one marked 'S' with no row.
    q.prepare(QStringLiteral(
        "select coalesce(C.CH_DEPOSITADO, 'N'), coalesce(C.CH_ANTECIPADO, 'N'), "
        "(select count(*) from CHEQUE_EXTERNO_DEPOSITADO D where D.ID_CHEQUE_EXTERNO = C.ID and D.ID_EMPRESA = C.ID_EMPRESA), "
        "(select count(*) from CHEQUE_EXTERNO_ANTECIPADO A where A.ID_CHEQUE_EXTERNO = C.ID and A.ID_EMPRESA = C.ID_EMPRESA), "
        "(select count(*) from CHEQUE_EXTERNO_DEV_PAGTO P where P.ID_CHEQUE_EXTERNO = C.ID and P.ID_EMPRESA = C.ID_EMPRESA) "
        "from CHEQUE_EXTERNO C where C.ID = ? and C.ID_EMPRESA = ?"));
    q.addBindValue(idCheque);
    q.addBindValue(idEmpresa);
    // A failed query returns a text too, so a cheque that could not be checked is refused rather
    // than deleted.
    if (!q.exec())
        return QStringLiteral("Atenção...\nNão foi possível verificar o cheque %1:\n%2").arg(idCheque).arg(q.lastError().text());
    if (!q.next()) return QString();  // nothing to refuse: the deletion finds no row
    if (q.value(0).toString().trimmed() == QLatin1String("S") || q.value(2).toInt() > 0)
        return QStringLiteral("Atenção...\nEste Cheque foi Depositado e não pode ser excluído.\n"
                              "Estorne o depósito antes de excluí-lo.");
    if (q.value(1).toString().trimmed() == QLatin1String("S") || q.value(3).toInt() > 0)
        return QStringLiteral("Atenção...\nEste Cheque foi Antecipado e não pode ser excluído.\n"
                              "Estorne a antecipação antes de excluí-lo.");
    if (q.value(4).toInt() > 0)
        return QStringLiteral("Atenção...\nEste Cheque Devolvido possui pagamentos e não pode ser excluído.\n"
                              "Estorne os pagamentos antes de excluí-lo.");
    return QString();
}

// Checks all the cheques of a receipt, order or similar document and returns the first refusal,
// completed with the document's sentence and the cheque's ID; empty means none objects. `condicao`
// goes into the SQL as it stands, so it must be written by the code with a placeholder for each of
// `valores`, in order.
QString MotivoRecusaChequesDoDocumento(QSqlDatabase db, const QString& condicao, const QVariantList& valores, int idEmpresa,
                                       const QString& documento)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The company is not added here: `condicao` has to restrict it. A cheque of another company
    // would be looked up under `idEmpresa`, find no row and so raise no objection.
    q.prepare(QStringLiteral("select ID from CHEQUE_EXTERNO where ") + condicao);
    for (const QVariant& v : valores) q.addBindValue(v);
    if (!q.exec()) return QStringLiteral("Atenção...\nNão foi possível verificar os cheques:\n%1").arg(q.lastError().text());
    QList<int> cheques;
    while (q.next()) cheques << q.value(0).toInt();
    // The IDs are collected and the cursor finished before the individual checks begin, so their
    // queries do not run on the connection while this one is still being read.
    q.finish();
    for (int cheque : cheques) {
        const QString motivo = MotivoRecusaExclusaoCheque(db, cheque, idEmpresa);
        if (!motivo.isEmpty()) return motivo + QStringLiteral("\n%1 enquanto o cheque (ID %2) estiver assim.").arg(documento).arg(cheque);
    }
    return QString();
}

// Deletes the pass-on and return rows of one cheque. Deposit, anticipation and payment rows are
// not touched, because MotivoRecusaExclusaoCheque refuses cheques that have them; it must
// therefore be asked first. After a false the first table may already be emptied, so the caller's
// transaction has to be rolled back.
bool ExcluiDetalhesCheque(TDMClientBase& modulo, int idCheque, int idEmpresa)
{
    for (const char* tabela : {"CHEQUE_EXTERNO_REPASSADO", "CHEQUE_EXTERNO_DEVOLVIDO"})
        if (!modulo.Executa(QStringLiteral("delete from %1 where ID_CHEQUE_EXTERNO = ? and ID_EMPRESA = ?").arg(QLatin1String(tabela)),
                            {idCheque, idEmpresa}, QStringLiteral("Excluir Cheque Cliente")))
            return false;
    return true;
}

// Builds the insert from column and value pairs, keeping names, marks and values in step so that
// each value binds to its own column. The column names become SQL text and must come from the
// code. An empty list gives an empty fragment, which GravaChequesColetados skips.
SqlFragment InsercaoCheque(const QList<QPair<QString, QVariant>>& colunas)
{
    QStringList nomes, marcas;
    QVariantList valores;
    for (const auto& [coluna, valor] : colunas) {
        nomes << coluna;
        marcas << QStringLiteral("?");
        // Money has no binding of its own in the query, so it travels as text with four decimals;
        // every other value is bound unchanged.
        valores << (valor.metaType() == QMetaType::fromType<Money>() ? QVariant(valor.value<Money>().toSqlText(4)) : valor);
    }
    if (nomes.isEmpty()) return {};
    return SqlFragment(QStringLiteral("insert into CHEQUE_EXTERNO (%1) values (%2)").arg(nomes.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                       valores);
}

// Inserts the cheques gathered for a document and logs each one. No transaction is opened here: a
// failed insert throws, and it is for the caller's transaction to undo the cheques already written
// before it.
void GravaChequesColetados(const QList<QList<QPair<QString, QVariant>>>& cheques, int idUsuario)
{
    const QString rotulo = QStringLiteral("Cheque_Externo");
    for (const auto& ch : cheques) {
        const SqlFragment insercao = InsercaoCheque(ch);
        if (insercao.isEmpty()) continue;
        if (!DMClient2->Executa(insercao.sql, insercao.values, rotulo)) throw EDatabaseError(rotulo);
        // The first pair of each cheque must be its ID, because the log text is made from it: a
        // pair ID and 123 is logged as "ID Inseridos: ID:123". The list cannot be empty here,
        // since its insert was not.
        GravaLogDaUnidade(idUsuario, QStringLiteral("I"), rotulo, Clock::Now(),
                          QStringLiteral("ID Inseridos: ") + ch.first().first + QLatin1Char(':') + ch.first().second.toString());
    }
}

}  // namespace cheques_comum

namespace chc = cheques_comum;

// ====================================================================== datasets

namespace cheques_externos {

// Names of the lookup datasets, shared by the calculated fields that fill them through Procura and
// the selections that close them through Renova. A name written differently in one place would
// leave old rows on screen.
const QString kLookBanco = QStringLiteral("cdsChqLookBanco");
const QString kLookCliente = QStringLiteral("cdsChqLookCliente");
const QString kLookVendedor = QStringLiteral("cdsChqLookVendedor");
const QString kLookTipoPagamento = QStringLiteral("cdsChqLookTipoPagamento");

// Returns an invalid value for a missing column, which Procura takes as an absent key; the lookup
// then shows nothing instead of failing.
QVariant ValorDe(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f ? f->Value() : QVariant();
}

}  // namespace cheques_externos

namespace chx = cheques_externos;

// Creates the cheque datasets of this module with their calculated fields and handlers. It has to
// run before any selection below, since those dereference the pointers set here. The commands
// given at creation use the key -1 and only stand until a selection supplies the real one.
void TDMClient::criaDataSetsCheques()
{
    cdsCheque_Externo = AddDataSet(QStringLiteral("cdsCheque_Externo"),
                                   QStringLiteral("select * from CHEQUE_EXTERNO where ID = -1"));
    // The ID is declared only when the dataset did not already get it, so that code asking for the
    // field finds it before the first selection.
    if (!cdsCheque_Externo->FindField(QStringLiteral("ID"))) cdsCheque_Externo->AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    chc::CampoDinheiro(*cdsCheque_Externo, QStringLiteral("xValor"));
    chc::CampoTexto(*cdsCheque_Externo, QStringLiteral("xPF_PJ"), 12);
    for (const char* n : {"xCH_Repassado", "xCH_Devolvido", "xDepositado", "xAntecipado"})
        chc::CampoTexto(*cdsCheque_Externo, QString::fromLatin1(n), 3);
    chc::CampoTexto(*cdsCheque_Externo, QStringLiteral("lookupBanco"), 100);
    chc::CampoTexto(*cdsCheque_Externo, QStringLiteral("lookupCliente"), 60);
    chc::CampoTexto(*cdsCheque_Externo, QStringLiteral("lookupVendedor"), 50);
    // Orders by CPF after opening, but only when no other index was chosen, so an order picked by
    // the user survives a new selection. The column is checked first because indexing by a field
    // that was not selected has nothing to work on.
    cdsCheque_Externo->AfterOpen = [](TClientDataSet& d) {
        if (d.IndexFieldNames().isEmpty() && d.FindField(QStringLiteral("CPF"))) d.SetIndexFieldNames(QStringLiteral("CPF"));
    };
    cdsCheque_Externo->OnCalcFields = [this](TClientDataSet& ds) { cdsCheque_ExternoCalcFields(ds); };
    chc::ProtegeRegistroZero(*cdsCheque_Externo);

    cdsCheque_Externo_Devolvido = AddDataSet(QStringLiteral("cdsCheque_Externo_Devolvido"),
                                             QStringLiteral("select * from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = -1"));
    chc::CampoDinheiro(*cdsCheque_Externo_Devolvido, QStringLiteral("xSaldo"));
    // The label can be set only after CampoDinheiro has created the field, as FieldByName needs it
    // to exist.
    cdsCheque_Externo_Devolvido->FieldByName(QStringLiteral("xSaldo")).SetDisplayLabel(QStringLiteral("Saldo a Pagar"));
    cdsCheque_Externo_Devolvido->OnCalcFields = [this](TClientDataSet& ds) { cdsCheque_Externo_DevolvidoCalcFields(ds); };

    cdsCheque_Externo_Dev_Pagto = AddDataSet(QStringLiteral("cdsCheque_Externo_Dev_Pagto"),
                                             QStringLiteral("select * from CHEQUE_EXTERNO_DEV_PAGTO where ID = -1"));
    if (!cdsCheque_Externo_Dev_Pagto->FindField(QStringLiteral("ID")))
        cdsCheque_Externo_Dev_Pagto->AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    chc::CampoTexto(*cdsCheque_Externo_Dev_Pagto, QStringLiteral("lookupTipoPagamento"), 30);
    cdsCheque_Externo_Dev_Pagto->OnCalcFields = [this](TClientDataSet& ds) {
        lc::Calcula(ds, "lookupTipoPagamento",
                    chc::Procura(*this, chx::kLookTipoPagamento, QStringLiteral("select ID, DESCRICAO from TIPOPAGAMENTO"),
                                 QStringLiteral("ID"), {chx::ValorDe(ds, "ID_TIPO_PAGAMENTO")}, QStringLiteral("DESCRICAO")));
    };

    cdsCheque_Externo_Repassado = AddDataSet(QStringLiteral("cdsCheque_Externo_Repassado"),
                                             QStringLiteral("select * from CHEQUE_EXTERNO_REPASSADO where ID_CHEQUE_EXTERNO = -1"));
}

// Creates the datasets of this second module: the consultations of received cheques, and also the
// own cheques, cheque books, bank accounts, statements and balances. The calculated names declared
// here must match those filled by the CalcFields routines, since both sides meet only through the
// text of the name.
void TDMClient2::criaDataSetsCheques()
{
    // ---- received cheques
    cdsConsulta_Cheque_Externo = AddDataSet(QStringLiteral("cdsConsulta_Cheque_Externo"));
    for (const char* n : {"xValor", "xTotal_Pago", "xAnt_Valor_Juros", "xValorLiquidoAntecipacao", "xSaldoPagar"})
        chc::CampoDinheiro(*cdsConsulta_Cheque_Externo, QString::fromLatin1(n));
    for (const char* n : {"xRepassado", "xDevolvido", "xQuitado", "xAntecipado", "xDepositado"})
        chc::CampoTexto(*cdsConsulta_Cheque_Externo, QString::fromLatin1(n), 3);
    cdsConsulta_Cheque_Externo->AddCalcField(QStringLiteral("xPrazo_Ant"), TFieldType::ftInteger);
    // The grids' selection mark: held with the row, never written to the table.
    cdsConsulta_Cheque_Externo->AddField(QStringLiteral("xCheck"), TFieldType::ftString, 1);
    cdsConsulta_Cheque_Externo->OnCalcFields = [this](TClientDataSet& ds) { cdsConsulta_Cheque_ExternoCalcFields(ds); };

    cdsConsulta_Cheque_Ext_Pagto = AddDataSet(QStringLiteral("cdsConsulta_Cheque_Ext_Pagto"));
    for (const char* n : {"xValor", "xTotal_Pago", "xValorPago", "xSaldoPagar"})
        chc::CampoDinheiro(*cdsConsulta_Cheque_Ext_Pagto, QString::fromLatin1(n));
    for (const char* n : {"xRepassado", "xDevolvido", "xQuitado"})
        chc::CampoTexto(*cdsConsulta_Cheque_Ext_Pagto, QString::fromLatin1(n), 3);
    cdsConsulta_Cheque_Ext_Pagto->OnCalcFields = [this](TClientDataSet& ds) { cdsConsulta_Cheque_Ext_PagtoCalcFields(ds); };

    cdsControle_Cheque_Externo = AddDataSet(QStringLiteral("cdsControle_Cheque_Externo"));
    for (const char* n : {"xTotalValorCheque", "xValorBruto_Ant", "xValorLiquido_Ant", "xDesagio"})
        chc::CampoDinheiro(*cdsControle_Cheque_Externo, QString::fromLatin1(n));
    cdsControle_Cheque_Externo->AddCalcField(QStringLiteral("xQuantidadeCheque"), TFieldType::ftInteger);
    cdsControle_Cheque_Externo->OnCalcFields = [this](TClientDataSet& ds) { cdsControle_Cheque_ExternoCalcFields(ds); };

    cdsCheque_Externo_ResumoMes = AddDataSet(QStringLiteral("cdsCheque_Externo_ResumoMes"));
    cdsCheque_Externo_Depositado = AddDataSet(QStringLiteral("cdsCheque_Externo_Depositado"),
                                              QStringLiteral("select * from CHEQUE_EXTERNO_DEPOSITADO where ID_CHEQUE_EXTERNO = -1"));
    cdsCheque_Externo_Antecipado = AddDataSet(QStringLiteral("cdsCheque_Externo_Antecipado"),
                                              QStringLiteral("select * from CHEQUE_EXTERNO_ANTECIPADO where ID_CHEQUE_EXTERNO = -1"));

    // ---- own cheques and cheque books
    cdsCheque_Interno = AddDataSet(QStringLiteral("cdsCheque_Interno"), QStringLiteral("select * from CHEQUE_INTERNO where ID = -1"));
    if (!cdsCheque_Interno->FindField(QStringLiteral("ID"))) cdsCheque_Interno->AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    chc::CampoTexto(*cdsCheque_Interno, QStringLiteral("xStatus"), 15);
    cdsCheque_Interno->OnCalcFields = [this](TClientDataSet& ds) { cdsCheque_InternoCalcFields(ds); };
    chc::ProtegeRegistroZero(*cdsCheque_Interno);

    cdsCheque_Talao = AddDataSet(QStringLiteral("cdsCheque_Talao"), QStringLiteral("select * from CHEQUE_TALAO where ID = -1"));
    if (!cdsCheque_Talao->FindField(QStringLiteral("ID"))) cdsCheque_Talao->AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    chc::ProtegeRegistroZero(*cdsCheque_Talao);

    cdsCheque_TalaoDados = AddDataSet(QStringLiteral("cdsCheque_TalaoDados"));
    chc::CampoTexto(*cdsCheque_TalaoDados, QStringLiteral("xTipoConta"), 15);
    // Every account type other than "C" is shown as savings, including an empty one.
    cdsCheque_TalaoDados->OnCalcFields = [](TClientDataSet& ds) {
        lc::Calcula(ds, "xTipoConta",
                    chc::Texto(ds, "TIPO_CONTA") == QLatin1String("C") ? QStringLiteral("Conta Corrente")
                                                                       : QStringLiteral("Conta Poupança"));
    };

    // ---- bank accounts, statements and balances
    cdsBanco_Conta = AddDataSet(QStringLiteral("cdsBanco_Conta"), QStringLiteral("select * from BANCO_CONTA where ID = -1"));
    if (!cdsBanco_Conta->FindField(QStringLiteral("ID"))) cdsBanco_Conta->AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    cdsBanco_Conta->AddCalcField(QStringLiteral("lookCodigoBanco"), TFieldType::ftInteger);
    // The bank lookup uses the same name as the cheques' one, but Procura looks in the module it
    // is given, so this module keeps its own copy of the banks.
    cdsBanco_Conta->OnCalcFields = [this](TClientDataSet& ds) {
        lc::Calcula(ds, "lookCodigoBanco",
                    chc::Procura(*this, chx::kLookBanco, QStringLiteral("select ID, CODIGO, NOME from BANCO"),
                                 QStringLiteral("ID"), {chx::ValorDe(ds, "ID_BANCO")}, QStringLiteral("CODIGO")));
    };
    chc::ProtegeRegistroZero(*cdsBanco_Conta);

    cdsBanco_Conta_Extrato = AddDataSet(QStringLiteral("cdsBanco_Conta_Extrato"),
                                        QStringLiteral("select * from BANCO_CONTA_EXTRATO where ID = -1"));
    if (!cdsBanco_Conta_Extrato->FindField(QStringLiteral("ID")))
        cdsBanco_Conta_Extrato->AddField(QStringLiteral("ID"), TFieldType::ftInteger);
    for (const char* n : {"xValor_Credito", "xValor_Debito", "xValor"})
        chc::CampoDinheiro(*cdsBanco_Conta_Extrato, QString::fromLatin1(n));
    chc::CampoTexto(*cdsBanco_Conta_Extrato, QStringLiteral("xCredDeb"), 1);
    chc::CampoTexto(*cdsBanco_Conta_Extrato, QStringLiteral("xTexto"), 12);
    chc::CampoTexto(*cdsBanco_Conta_Extrato, QStringLiteral("xConciliado"), 12);
    // The grid's mark: held with the row, never written (it is no column of the table).
    cdsBanco_Conta_Extrato->AddField(QStringLiteral("xCheck"), TFieldType::ftString, 1);
    cdsBanco_Conta_Extrato->OnCalcFields = [this](TClientDataSet& ds) { cdsBanco_Conta_ExtratoCalcFields(ds); };

    cdsBanco_Conta_Saldos = AddDataSet(QStringLiteral("cdsBanco_Conta_Saldos"));
    chc::CampoDinheiro(*cdsBanco_Conta_Saldos, QStringLiteral("xSaldo"));
    cdsBanco_Conta_Saldos->FieldByName(QStringLiteral("xSaldo")).SetDisplayLabel(QStringLiteral("Saldo Dia"));
    cdsBanco_Conta_Saldos->OnCalcFields = [](TClientDataSet& ds) {
        lc::Calcula(ds, "xSaldo", lc::Dinheiro(lc::Valor(ds, "SALDO")));
    };
}

// ====================================================================== calculated fields

void TDMClient::cdsCheque_ExternoCalcFields(TClientDataSet& ds)
{
    lc::Calcula(ds, "xValor", lc::Dinheiro(lc::Valor(ds, "VALOR")));
    // Only "F" is a natural person; a blank or unknown value is shown as a company.
    lc::Calcula(ds, "xPF_PJ", chc::Texto(ds, "PF_PJ") == QLatin1String("F") ? QStringLiteral("P. Física") : QStringLiteral("P. Juridica"));
    lc::Calcula(ds, "xCH_Repassado", chc::SimNao(ds, "CH_REPASSADO"));
    lc::Calcula(ds, "xCH_Devolvido", chc::SimNao(ds, "CH_DEVOLVIDO"));
    lc::Calcula(ds, "xDepositado", chc::SimNao(ds, "CH_DEPOSITADO"));
    lc::Calcula(ds, "xAntecipado", chc::SimNao(ds, "CH_ANTECIPADO"));
    lc::Calcula(ds, "lookupBanco",
                chc::Procura(*this, chx::kLookBanco, QStringLiteral("select ID, CODIGO, NOME from BANCO"), QStringLiteral("ID"),
                             {chx::ValorDe(ds, "ID_BANCO")}, QStringLiteral("NOME")));
    // Clients are searched by ID and company together, because the same ID can belong to different
    // companies. The values must follow the order of the key names, "ID;ID_EMPRESA"; the
    // salesperson lookup below keeps the same order.
    lc::Calcula(ds, "lookupCliente",
                chc::Procura(*this, chx::kLookCliente, QStringLiteral("select ID, ID_EMPRESA, NOME from CLIENTE"),
                             QStringLiteral("ID;ID_EMPRESA"), {chx::ValorDe(ds, "ID_CLIENTE"), chx::ValorDe(ds, "ID_EMPRESA")},
                             QStringLiteral("NOME")));
    lc::Calcula(ds, "lookupVendedor",
                chc::Procura(*this, chx::kLookVendedor, QStringLiteral("select ID, ID_EMPRESA, NOME from VENDEDOR"),
                             QStringLiteral("ID;ID_EMPRESA"), {chx::ValorDe(ds, "ID_VENDEDOR"), chx::ValorDe(ds, "ID_EMPRESA")},
                             QStringLiteral("NOME")));
}

// The balance comes wholly from the return row, with its own VALOR. For 500 returned, 10 interest,
// 5 fine, 15 discount and 200 paid it is 500 + 10 + 5 - 15 - 200 = 300. No flag is tested, as a
// row in this table already means a return.
void TDMClient::cdsCheque_Externo_DevolvidoCalcFields(TClientDataSet& ds)
{
    lc::Calcula(ds, "xSaldo",
                lc::Dinheiro(lc::Valor(ds, "VALOR") + lc::Valor(ds, "TOTAL_JUROS") + lc::Valor(ds, "TOTAL_MULTA")
                             - lc::Valor(ds, "TOTAL_DESCONTO") - lc::Valor(ds, "TOTAL_PAGO")));
}

namespace cheques_externos {

// VALOR + TOTAL_JUROS + TOTAL_MULTA - TOTAL_DESCONTO - TOTAL_PAGO of a returned cheque; 0 for any other.
Money SaldoPagar(TClientDataSet& ds)
{
    // The flag is tested first because an ordinary cheque would otherwise show its full value as
    // owed. For a returned one of 1000 with 50 interest, 20 fine, 30 discount and 400 paid, the
    // result is 1000 + 50 + 20 - 30 - 400 = 640.
    if (chc::Texto(ds, "CH_DEVOLVIDO") != QLatin1String("S")) return Money();
    return lc::Valor(ds, "VALOR") + lc::Valor(ds, "TOTAL_JUROS") + lc::Valor(ds, "TOTAL_MULTA") - lc::Valor(ds, "TOTAL_DESCONTO")
           - lc::Valor(ds, "TOTAL_PAGO");
}

}  // namespace cheques_externos

// Fills the display columns of the general listing. It reads the flags of the cheque and the
// amounts joined from the return and anticipation rows, so the column aliases of kSelectConsulta
// have to keep the names used here.
void TDMClient2::cdsConsulta_Cheque_ExternoCalcFields(TClientDataSet& ds)
{
    lc::Calcula(ds, "xValor", lc::Dinheiro(lc::Valor(ds, "VALOR")));
    lc::Calcula(ds, "xTotal_Pago", lc::Dinheiro(lc::Valor(ds, "TOTAL_PAGO")));
    lc::Calcula(ds, "xAnt_Valor_Juros", lc::Dinheiro(lc::Valor(ds, "ANT_VALOR_JUROS")));
    // What the anticipation yields: a cheque of 1000 with 40 of anticipation interest shows 960.
    lc::Calcula(ds, "xValorLiquidoAntecipacao", lc::Dinheiro(lc::Valor(ds, "VALOR") - lc::Valor(ds, "ANT_VALOR_JUROS")));
    lc::Calcula(ds, "xRepassado", chc::SimNao(ds, "CH_REPASSADO"));
    lc::Calcula(ds, "xDevolvido", chc::SimNao(ds, "CH_DEVOLVIDO"));
    lc::Calcula(ds, "xQuitado", chc::SimNao(ds, "QUITADO"));
    lc::Calcula(ds, "xAntecipado", chc::SimNao(ds, "CH_ANTECIPADO"));
    lc::Calcula(ds, "xDepositado", chc::SimNao(ds, "CH_DEPOSITADO"));
    lc::Calcula(ds, "xSaldoPagar", lc::Dinheiro(chx::SaldoPagar(ds)));
    TField* venc = ds.FindField(QStringLiteral("VENCIMENTO"));
    TField* ant = ds.FindField(QStringLiteral("DATA_ANTECIPADO"));
    const QDate v = venc ? venc->AsDate() : QDate();
    const QDate a = ant ? ant->AsDate() : QDate();
    // Days from the anticipation to the due date: anticipated on 10 March and due on 30 March
    // gives 20, and a due date already past gives a negative number. -9999 marks a cheque lacking
    // either date, since 0 is a real term and could not serve for that.
    lc::Calcula(ds, "xPrazo_Ant", v.isValid() && a.isValid() ? int(a.daysTo(v)) : -9999);
}

// The payments listing repeats the cheque on each of its payments, so VALOR and TOTAL_PAGO are the
// cheque's on each row, and xValorPago alone belongs to the payment of the row.
void TDMClient2::cdsConsulta_Cheque_Ext_PagtoCalcFields(TClientDataSet& ds)
{
    lc::Calcula(ds, "xValor", lc::Dinheiro(lc::Valor(ds, "VALOR")));
    lc::Calcula(ds, "xTotal_Pago", lc::Dinheiro(lc::Valor(ds, "TOTAL_PAGO")));
    lc::Calcula(ds, "xValorPago", lc::Dinheiro(lc::Valor(ds, "CHPG_VALORPAGO")));
    lc::Calcula(ds, "xRepassado", chc::SimNao(ds, "CH_REPASSADO"));
    lc::Calcula(ds, "xDevolvido", chc::SimNao(ds, "CH_DEVOLVIDO"));
    lc::Calcula(ds, "xQuitado", chc::SimNao(ds, "QUITADO"));
    // A cheque paid several times owes its balance once: on its last payment of the listing,
    // blank on the others, so the day and general sums count it once.
    TField* ordem = ds.FindField(QStringLiteral("CHPG_ORDEM"));
    // A missing or null order counts as the last payment, so a selection without CHPG_ORDEM still
    // shows the balance.
    const bool ultimo = !ordem || ordem->IsNull() || ordem->AsInteger() == 1;
    lc::Calcula(ds, "xSaldoPagar", ultimo ? lc::Dinheiro(chx::SaldoPagar(ds)) : QVariant());
}

// Discount of the anticipation as a percentage of the gross value: 1000 gross and 950 net give 100
// - 95000 / 1000 = 5. A net value above the gross gives a negative percentage.
Money TDMClient2::Desagio(Money bruto, Money liquido)
{
    // Without a gross value there is no percentage, and the division below would be by zero.
    if (bruto == Money()) return Money();
    return Money(100) - liquido.mul(Money(100)).div(bruto);
}

void TDMClient2::cdsControle_Cheque_ExternoCalcFields(TClientDataSet& ds)
{
    lc::Calcula(ds, "xTotalValorCheque", lc::Dinheiro(lc::Valor(ds, "TOTALVALORCHEQUE")));
    TField* qtd = ds.FindField(QStringLiteral("QUANTIDADECHEQUE"));
    lc::Calcula(ds, "xQuantidadeCheque", qtd ? qtd->AsInteger() : 0);
    // The column is read by this exact spelling, which is the alias given in ParteControle; both
    // have to change together. The gross and net values come from the anticipation of receivables,
    // not from the sum of the cheques in the row.
    const Money bruto = lc::Valor(ds, "VALORBRUNTO_ANT");
    const Money liquido = lc::Valor(ds, "VALORLIQUIDO_ANT");
    lc::Calcula(ds, "xValorBruto_Ant", lc::Dinheiro(bruto));
    lc::Calcula(ds, "xValorLiquido_Ant", lc::Dinheiro(liquido));
    lc::Calcula(ds, "xDesagio", lc::Dinheiro(Desagio(bruto, liquido)));
}

// ====================================================================== TDMClient: cheques of the company

bool TDMClient::SelecionarChequeExterno(const SqlFragment& sSQLTexto, const SqlFragment& sSQLOrdem)
{
    // The company is bound first, so `sSQLTexto` must continue an existing where, beginning with
    // "and", and bring its values after it. An empty fragment lists all cheques of the company.
    SqlFragment sql(QStringLiteral("select * from CHEQUE_EXTERNO where ID_EMPRESA = ?"), {idEmpresa_DM});
    sql.append(sSQLTexto);
    sql.append(sSQLOrdem);
    // The lookups are closed before the selection, so the calculated fields of the new rows read
    // banks, clients and salespeople afresh.
    for (const QString& n : {chx::kLookBanco, chx::kLookCliente, chx::kLookVendedor}) chc::Renova(*this, n);
    lc::ControlesDesligados controles(*cdsCheque_Externo);
    return Seleciona(*cdsCheque_Externo, sql, QStringLiteral("Cheque Externo"));
}

bool TDMClient::SelecionarChequeExternoDevolvidoID(int iID)
{
    lc::ControlesDesligados controles(*cdsCheque_Externo_Devolvido);
    return Seleciona(*cdsCheque_Externo_Devolvido,
                     QStringLiteral("select * from CHEQUE_EXTERNO_DEVOLVIDO where ID_CHEQUE_EXTERNO = ? and ID_EMPRESA = ?"),
                     {iID, idEmpresa_DM}, QStringLiteral("Cheque Externo Devolvido ID"));
}

// Loads the payments of one returned cheque. RecalcularTotaisCheque_Externo_Devolvido uses it as
// well and sums whatever it brings, so a narrower condition here would also change the stored
// totals.
bool TDMClient::SelecionarChequeExternoDevolvido_PG(int iID)
{
    chc::Renova(*this, chx::kLookTipoPagamento);
    return Seleciona(*cdsCheque_Externo_Dev_Pagto,
                     QStringLiteral("select * from CHEQUE_EXTERNO_DEV_PAGTO where ID_CHEQUE_EXTERNO = ? and ID_EMPRESA = ?"),
                     {iID, idEmpresa_DM}, QStringLiteral("Cheque Externo Devolvido Pagamentos"));
}

bool TDMClient::SelecionarChequeExternoRepassadoID(int iID)
{
    lc::ControlesDesligados controles(*cdsCheque_Externo_Repassado);
    return Seleciona(*cdsCheque_Externo_Repassado,
                     QStringLiteral("select * from CHEQUE_EXTERNO_REPASSADO where ID_CHEQUE_EXTERNO = ? and ID_EMPRESA = ?"),
                     {iID, idEmpresa_DM}, QStringLiteral("Cheque Externo Repassado ID"));
}

int TDMClient::SelecionarCheque_Externo_Dev_PG_MAX(int pID_Receber)
{
    QVariantList linha;
    if (!lc::ConsultaLinha(*this,
                           QStringLiteral("select max(PARCELA_PG) from CHEQUE_EXTERNO_DEV_PAGTO "
                                          "where ID_CHEQUE_EXTERNO = ? and ID_EMPRESA = ?"),
                           {pID_Receber, idEmpresa_DM}, QStringLiteral("MAX- Cheque Cliente Devolvido Pagto."), linha))
        return 0;
    // The maximum over no rows is still one row holding null, hence the null test. A cheque
    // without payments gives 0, the same answer as a query that failed.
    return linha.isEmpty() || linha[0].isNull() ? 0 : linha[0].toInt();
}

// Totals the cheques of the company under the caller's condition, which must begin with "and". The
// results are cleared first, so they read zero after a failure, and the return value tells a
// failure from an empty selection.
bool TDMClient::PegaSomaChequeExterno(const SqlFragment& sSQLWhere, Money& dSomaValor, double& dMediaPrazo, double& iQuantidade)
{
    // The average term keeps its fraction (terms of 30 and 31 days are 30.5 on average): the
    // database's average of whole days is itself a whole number.
    dSomaValor = Money();
    dMediaPrazo = iQuantidade = 0;
    SqlFragment sql(QStringLiteral("select sum(VALOR), avg(cast(VENCIMENTO - EMISSAO as numeric(15,2))), count(*) from CHEQUE_EXTERNO "
                                   "where ID_EMPRESA = ?"),
                    {idEmpresa_DM});
    sql.append(sSQLWhere);
    QVariantList linha;
    if (!lc::ConsultaLinha(*this, sql.sql, sql.values, QStringLiteral("Soma Valores - Cheques de Clientes."), linha)) return false;
    if (linha.size() < 3) return true;
    dSomaValor = lc::DinheiroDe(linha[0]);
    // With no cheque found the average is null and the count 0; the null becomes a term of 0 days.
    dMediaPrazo = linha[1].isNull() ? 0 : linha[1].toDouble();
    iQuantidade = linha[2].isNull() ? 0 : linha[2].toDouble();
    return true;
}

// The same sums for returned cheques. The inner join leaves out cheques without a return row, and
// the caller's condition has to use the aliases ch and chdev, since ID_EMPRESA, VALOR and other
// columns exist in both tables. The balance is optional: a null pointer skips it.
bool TDMClient::PegaSomaChequeExternoDevolvido(const SqlFragment& sSQLWhere, Money& dSomaValor, double& dMediaPrazo,
                                               Money& dSomaPagoDev, Money& dSomaMultaDev, Money& dSomaJurosDev,
                                               Money& dSomaDescontoDev, double& iQuantidade, Money* dSomaSaldoDev)
{
    dSomaValor = dSomaPagoDev = dSomaMultaDev = dSomaJurosDev = dSomaDescontoDev = Money();
    if (dSomaSaldoDev) *dSomaSaldoDev = Money();
    dMediaPrazo = iQuantidade = 0;
    // In the balance each term is made 0 when null, because one null turns the whole expression
    // null and the sum would then skip that cheque: 100 returned with no fine recorded would add
    // nothing instead of 100. The separate sums need no such care, as each only skips its own
    // nulls.
    SqlFragment sql(QStringLiteral(
                        "select sum(ch.VALOR), avg(cast(ch.VENCIMENTO - ch.EMISSAO as numeric(15,2))), count(*), sum(chdev.TOTAL_PAGO), "
                        "sum(chdev.TOTAL_MULTA), sum(chdev.TOTAL_JUROS), sum(chdev.TOTAL_DESCONTO), "
                        "sum(coalesce(chdev.VALOR, 0) + coalesce(chdev.TOTAL_MULTA, 0) + coalesce(chdev.TOTAL_JUROS, 0) - "
                        "coalesce(chdev.TOTAL_DESCONTO, 0) - coalesce(chdev.TOTAL_PAGO, 0)) "
                        "from CHEQUE_EXTERNO ch join CHEQUE_EXTERNO_DEVOLVIDO chdev on "
                        "(chdev.ID_CHEQUE_EXTERNO = ch.ID and chdev.ID_EMPRESA = ch.ID_EMPRESA) where ch.ID_EMPRESA = ?"),
                    {idEmpresa_DM});
    sql.append(sSQLWhere);
    QVariantList linha;
    if (!lc::ConsultaLinha(*this, sql.sql, sql.values, QStringLiteral("Soma Valores - Cheques de Clientes Devolvido."), linha))
        return false;
    if (linha.size() < 7) return true;
    dSomaValor = lc::DinheiroDe(linha[0]);
    dMediaPrazo = linha[1].isNull() ? 0 : linha[1].toDouble();
    iQuantidade = linha[2].isNull() ? 0 : linha[2].toDouble();
    dSomaPagoDev = lc::DinheiroDe(linha[3]);
    dSomaMultaDev = lc::DinheiroDe(linha[4]);
    dSomaJurosDev = lc::DinheiroDe(linha[5]);
    dSomaDescontoDev = lc::DinheiroDe(linha[6]);
    // The balance is the eighth column, index 7, and is stored only when the caller asked for it.
    if (dSomaSaldoDev && linha.size() > 7) *dSomaSaldoDev = lc::DinheiroDe(linha[7]);
    return true;
}

// Writes the totals over the old ones; nothing is added to what was stored, so the caller must
// pass complete sums. QUITADO and DATA_QUITACAO are left as they are.
bool TDMClient::AtualizarMultaJurosDescontoPagamentoCheque_Devolvido(int pID_Receber, int iQtdPagto, Money dMulta,
                                                                     Money dJuros, Money dDesconto, Money dPago,
                                                                     const QDate& dtDataPagto)
{
    // The statement takes paid, fine, interest and discount, while the parameters arrive as fine,
    // interest, discount and paid. The list of values follows the statement, and the two orders
    // are easily confused.
    return ExecutaAlterando(QStringLiteral("update CHEQUE_EXTERNO_DEVOLVIDO set TOTAL_PAGO = ?, TOTAL_MULTA = ?, TOTAL_JUROS = ?, "
                                           "TOTAL_DESCONTO = ?, QTD_PAGTOS = ?, DT_ULT_PAGTO = ? "
                                           "where ID_CHEQUE_EXTERNO = ? and ID_EMPRESA = ?"),
                            {dPago.toSqlText(2), dMulta.toSqlText(2), dJuros.toSqlText(2), dDesconto.toSqlText(2), iQtdPagto,
                             lc::DataPagamento(dtDataPagto), pID_Receber, idEmpresa_DM},
                            QStringLiteral("Atualiza - Cheque Cliente Devolvido."));
}

// Rebuilds the totals of a returned cheque from its payments and writes them to its return row,
// all in one transaction. It returns false after rolling back when the row cannot be read, the
// payments cannot be loaded or the update fails. It also leaves cdsCheque_Externo_Dev_Pagto
// showing this cheque's payments.
bool TDMClient::RecalcularTotaisCheque_Externo_Devolvido(int pID)
{
    const QString rotulo = QStringLiteral("Atualiza - Cheque Cliente Devolvido.");
    try {
        TTransacao t(server_);
        // The return row first, locked: a payment another station adds meanwhile waits
        // for these totals, so the totals always equal the committed payments.
        QVariantList linha;
        if (!lc::ConsultaLinha(*this,
                               QStringLiteral("select ID_CHEQUE_EXTERNO from CHEQUE_EXTERNO_DEVOLVIDO "
                                              "where ID_CHEQUE_EXTERNO = ? and ID_EMPRESA = ? with lock"),
                               {pID, idEmpresa_DM}, rotulo, linha)) {
            t.Rollback();
            return false;
        }
        // Always the payments of this cheque as stored now, whatever the dataset held.
        TClientDataSet& pagtos = *cdsCheque_Externo_Dev_Pagto;
        // The result is ignored on purpose: a selection that finds no row also answers false, and
        // a cheque whose last payment was removed still needs its totals brought to zero. Active
        // is what tells a real failure.
        SelecionarChequeExternoDevolvido_PG(pID);
        if (!pagtos.Active()) { t.Rollback(); return false; }  // the selection showed its error
        Money pago, juros, multa, desconto;
        QDate ultima;
        int qtd = 0;
        {
            lc::ControlesDesligados controles(pagtos);
            pagtos.First();
            while (!pagtos.Eof()) {
                pago += lc::Valor(pagtos, "VALOR");
                juros += lc::Valor(pagtos, "VALOR_JUROS");
                multa += lc::Valor(pagtos, "VALOR_MULTA");
                desconto += lc::Valor(pagtos, "VALOR_DESCONTO");
                const QDate d = pagtos.FieldByName(QStringLiteral("DT_PAGAMENTO")).AsDate();
                // Keeps the latest date whatever order the rows come in, since the selection
                // states none. A payment without a date is still summed and counted; if none has
                // one, `ultima` stays invalid and is passed on like that.
                if (d.isValid() && (!ultima.isValid() || d > ultima)) ultima = d;
                ++qtd;
                pagtos.Next();
            }
            // Puts the dataset back on its first row before the controls are enabled again,
            // instead of leaving the grid at the end.
            pagtos.First();
        }
        // Fine goes before interest and paid comes last; as all four are Money, the compiler would
        // not notice two of them swapped.
        if (!AtualizarMultaJurosDescontoPagamentoCheque_Devolvido(pID, qtd, multa, juros, desconto, pago, ultima)) {
            t.Rollback();
            return false;
        }
        t.Commit();
        return true;
    } catch (const EKorva& e) {
        // The transaction object was declared inside the try, so it is already destroyed when the
        // message appears and is not held open while the user reads it.
        MostraErroSQL(rotulo, e.message());
    }
    return false;
}

// True means that another row already holds this cheque and that the user was told so; false
// covers both no duplicate and a check that could not be made. The search is not limited to a
// company unless `sSQLComplemento` does it, with a condition beginning with "and".
bool TDMClient::VerificaChequeExternoCadastrado(const QString& sCampo, const QString& sCPFouCNPJ, const QString& sNumConta,
                                                const QString& sAgencia, const QString& sNumCheque, int iID_Banco, int iID,
                                                const SqlFragment& sSQLComplemento)
{
    const QString rotulo = QStringLiteral("Verifica Cheque Externo Cadastrado");
    // The field name becomes part of the SQL text and cannot be bound, so only CPF or CNPJ is
    // accepted.
    const QString campo = SqlParametros::ColunaPermitida(sCampo, {QStringLiteral("CPF"), QStringLiteral("CNPJ")}, rotulo);
    if (campo.isEmpty()) return false;
    bool okNumero = false;
    const int numero = sNumCheque.trimmed().toInt(&okNumero);
    if (!okNumero) return false;  // no cheque has a number that is not one
    // The document is found however it was typed: in its mask (as the forms store it) or as
    // bare digits (as a cheque written before the forms masked it may hold it).
    QString digitos;
    for (QChar c : sCPFouCNPJ)
        if (c.isDigit()) digitos += c;
    const QString mascara = campo == QLatin1String("CPF") ? cheques_comum::kMascaraCPFCheque : cheques_comum::kMascaraCNPJCheque;
    const QString formatado = TextoNaMascara(digitos, mascara);
    // With digits that fill the mask, both forms are searched: for 12345678901 the rows with
    // "123.456.789-01" and with "12345678901". With no digits, or when the mask changes nothing,
    // the text is compared exactly as it was given.
    const bool documento = !digitos.isEmpty() && formatado != digitos;
    // The document condition is the last one of the statement, so its one or two values close the
    // list, and the ID and the complement bind after them. Each branch must carry as many values
    // as it has marks: six with both forms, five with one.
    SqlFragment sql(QStringLiteral("select ID, CPF, CNPJ, CORRENTISTA, VALOR, VENCIMENTO, EMISSAO from CHEQUE_EXTERNO "
                                   "where NUM_CONTA = ? and NUM_CHEQUE = ? and AGENCIA = ? and ID_BANCO = ? and %1")
                        .arg(documento ? QStringLiteral("(%1 = ? or %1 = ?)").arg(campo) : QStringLiteral("%1 = ?").arg(campo)),
                    documento ? QVariantList{sNumConta, numero, sAgencia, iID_Banco, formatado, digitos}
                              : QVariantList{sNumConta, numero, sAgencia, iID_Banco, sCPFouCNPJ});
    // The cheque being edited finds itself: any other row holding the cheque is a duplicate.
    sql.append(SqlFragment(QStringLiteral(" and ID <> ?"), {iID}));
    sql.append(sSQLComplemento);
    // The auxiliary dataset is shared scratch space: its former contents are lost, and the found
    // row is there only until the next routine uses it.
    TClientDataSet& ds = lc::Rascunho(*cdsAuxiliar__);
    if (!Seleciona(ds, sql, rotulo)) return false;
    ds.First();
    const int achado = ds.FieldByName(QStringLiteral("ID")).AsInteger();
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Cheque já cadastrado :\nID : ") + QString::number(achado) + QStringLiteral("\nVencimento : ")
                + ds.FieldByName(QStringLiteral("VENCIMENTO")).AsString() + QStringLiteral("\nValor : ")
                + ds.FieldByName(QStringLiteral("VALOR")).AsString() + QStringLiteral("\nNome : ")
                + ds.FieldByName(QStringLiteral("CORRENTISTA")).AsString());
    return true;
}

namespace cheques_externos {

// Selects the cheques into `ds`, deletes them all, applies the deletion and then writes
// an audit row for each, in one transaction. 1: deleted; 0: nothing found; -1: failed.
int ExcluiCheques(TDMServer* server, TDMClient& modulo, TClientDataSet& ds, const SqlFragment& selecao, bool os,
                  int usuario, const QString& rotulo)
{
    ExclusaoAuditada e;
    // Text of the audit row for each deleted cheque. A column that the selection did not bring is
    // logged as empty, and `os` chooses whether the service order or the receipt number is
    // recorded.
    e.texto = [os](TClientDataSet& d) {
        auto campo = [&d](const char* nome) {
            TField* f = d.FindField(QString::fromLatin1(nome));
            return f ? f->AsString() : QString();
        };
        return QStringLiteral("ID=") + campo("ID")
               + (os ? QStringLiteral(" | NUM_OS =") + campo("NUM_OS") : QStringLiteral(" | NUM_NOTA =") + campo("NUM_NOTA"))
               + QStringLiteral(" | ID_EMPRESA =") + campo("ID_EMPRESA") + QStringLiteral(" | ID_BANCO =")
               + campo("ID_BANCO") + QStringLiteral(" | ID_USUARIO=") + campo("ID_USUARIO")
               + QStringLiteral(" | ID_CLIENTE =") + campo("ID_CLIENTE") + QStringLiteral(" | ID_VENDEDOR =")
               + campo("ID_VENDEDOR") + QStringLiteral(" | EMISSAO =") + campo("EMISSAO")
               + QStringLiteral(" | VENCIMENTO =") + campo("VENCIMENTO") + QStringLiteral(" | VALOR=")
               + campo("VALOR") + QStringLiteral(" | CORRENTISTA =") + campo("CORRENTISTA")
               + QStringLiteral(" | CPF =") + campo("CPF") + QStringLiteral(" | CNPJ =") + campo("CNPJ")
               + QStringLiteral(" | NUM_CHEQUE =") + campo("NUM_CHEQUE");
    };
    e.usuario = usuario;
    e.tabelaLog = QStringLiteral("Cheques Externos");
    e.rotulo = rotulo;
    // A deposited, anticipated or paid cheque refuses the whole deletion; the others go
    // with their pass-on and return rows.
    auto ids = std::make_shared<QList<std::pair<int, int>>>();
    e.recusa = [&modulo, ids](TClientDataSet& d) {
        const int id = d.FieldByName(QStringLiteral("ID")).AsInteger();
        const int empresa = d.FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger();
        // Recorded while the row can still be read; once the cheques are deleted their IDs are no
        // longer in the dataset. Recording it before the check does no harm, since one refusal
        // cancels the deletion for all of them.
        ids->append({id, empresa});
        return cheques_comum::MotivoRecusaExclusaoCheque(modulo, id, empresa);
    };
    e.depois = [&modulo, ids] {
        for (const auto& [id, empresa] : *ids)
            if (!cheques_comum::ExcluiDetalhesCheque(modulo, id, empresa)) return false;
        return true;
    };
    return ExcluiComAuditoria(server, modulo, ds, selecao, e);
}

}  // namespace cheques_externos

// Removes the cheques that belong to the receipt alone: those also tied to a service order or a
// sales order are left, with null and 0 both meaning no tie. The placeholder ID 0 is excluded.
// Only an actual deletion answers true; finding nothing answers false, just like a failure.
bool TDMClient::ExcluirRegCupomCheques(int iIDCupom, int iIDUsuario)
{
    return chx::ExcluiCheques(server_, *this, lc::Rascunho(*cdsAuxiliar__),
                              SqlFragment(QStringLiteral("select * from CHEQUE_EXTERNO where NUM_NOTA = ? and ID_EMPRESA = ? "
                                                         "and ID <> 0 and coalesce(NUM_OS, 0) = 0 and coalesce(NUM_PEDIDO, 0) = 0"),
                                          {iIDCupom, idEmpresa_DM}),
                              false, iIDUsuario, QStringLiteral("Auxiliar Excluir Cupom Cheques Clientes"))
        == 1;
}

// Unlike the receipt's removal, this takes every cheque carrying the service order's number,
// whether or not it also has a receipt number. The result is read the same way: false also when
// there was no cheque.
bool TDMClient::ExcluirRegOSCheques(int iIDOS, int iIDUsuario)
{
    return chx::ExcluiCheques(server_, *this, lc::Rascunho(*cdsAuxiliar__),
                              SqlFragment(QStringLiteral("select * from CHEQUE_EXTERNO where NUM_OS = ? and ID_EMPRESA = ? "
                                                         "and ID <> 0"),
                                          {iIDOS, idEmpresa_DM}),
                              true, iIDUsuario, QStringLiteral("Auxiliar Excluir OS Cheques Clientes"))
        == 1;
}

// ====================================================================== TDMClient2: consultations

namespace cheques_externos {

// The cheque's columns in the order the reports number them (9 the holder, 13 the issue
// date, 14 the due date), then the passing-on and return columns (28 on) and the client,
// bank and salesperson columns (51 the client's city, 54 the salesperson). A cheque whose
// client, city, bank or salesperson is not registered is listed all the same.
const QString kColunasCheque = QStringLiteral(
    "CHEX.ID, CHEX.ID_EMPRESA, CHEX.ID_BANCO, CHEX.ID_CLIENTE, CHEX.ID_USUARIO, CHEX.ID_VENDEDOR, CHEX.AGENCIA, "
    "CHEX.NUM_CONTA, CHEX.CORRENTISTA, CHEX.CPF, CHEX.CNPJ, CHEX.NUM_CHEQUE, CHEX.EMISSAO, CHEX.VENCIMENTO, CHEX.VALOR, "
    "CHEX.PF_PJ, CHEX.NOMINAL_A, CHEX.AVALISTA_TERCEIRO, CHEX.OBS, CHEX.DATA_ALT, CHEX.NUM_NOTA, CHEX.NUM_OS, "
    "CHEX.DTCADASTRO, CHEX.CH_REPASSADO, CHEX.CH_DEVOLVIDO, CHEX.CH_ANTECIPADO, CHEX.CH_DEPOSITADO, "
    "CHEXREP.DATA_REPASSE, CHEXREP.NOME_REPASSE, CHEXREP.MOTIVO, CHEXDEV.DATA_DEVOLUCAO, CHEXDEV.TOTAL_PAGO, "
    "CHEXDEV.QUITADO, CHEXDEV.DATA_QUITACAO, CHEXDEV.TOTAL_MULTA, CHEXDEV.TOTAL_JUROS, CHEXDEV.TOTAL_DESCONTO, "
    "CLI.NOME as CLIENTE_NOME, CLI.RAZAO as CLIENTE_RAZAO, CLI.CPF as CLIENTE_CPF, CLI.CNPJ as CLIENTE_CNPJ, "
    "CLI.ENDERECO as CLIENTE_ENDERECO, CLI.ENDERECONUM as CLIENTE_NUMERO, CLI.BAIRRO as CLIENTE_BAIRRO, "
    "CLI.CEP as CLIENTE_CEP, CLI.UF as CLIENTE_UF, CLI.FONE1 as CLIENTE_FONE1, CLI.FONE2 as CLIENTE_FONE2, "
    "CLI.CELULAR1 as CLIENTE_CELULAR1, CLI.CELULAR2 as CLIENTE_CELULAR2, M.NOMEACENTUADO as CLIENTE_CIDADE, "
    "B.NOME as BANCO_NOME, B.CODIGO as BANCO_CODIGO, V.NOME as VENDEDOR_NOME");

// The joins are outer so that a missing detail does not hide the cheque. Two pass-on or return
// rows for one cheque would list it twice and double its value in the sums. The aliases are used
// in the conditions that callers pass, so renaming one breaks those as well.
const QString kJuncoesCheque = QStringLiteral(
    " left join CHEQUE_EXTERNO_REPASSADO CHEXREP on (CHEXREP.ID_CHEQUE_EXTERNO = CHEX.ID and CHEXREP.ID_EMPRESA = CHEX.ID_EMPRESA)"
    " left join CHEQUE_EXTERNO_DEVOLVIDO CHEXDEV on (CHEXDEV.ID_CHEQUE_EXTERNO = CHEX.ID and CHEXDEV.ID_EMPRESA = CHEX.ID_EMPRESA)"
    " left join CLIENTE CLI on (CLI.ID = CHEX.ID_CLIENTE and CLI.ID_EMPRESA = CHEX.ID_EMPRESA)"
    " left join BANCO B on (B.ID = CHEX.ID_BANCO)"
    " left join MUNICIPIO M on (M.ID = CLI.ID_MUNICIPIO)"
    " left join VENDEDOR V on (V.ID = CHEX.ID_VENDEDOR and V.ID_EMPRESA = CHEX.ID_EMPRESA)");

// Every cheque a client handed over; the placeholder cheque 0 (what "no cheque" points at)
// is none.
const QString kFromCheques = QStringLiteral(" from (select * from CHEQUE_EXTERNO where ID <> 0) CHEX");

// The extra columns come after the shared ones, which keeps the numbering used by the reports.
// Being built from kColunasCheque, kFromCheques and kJuncoesCheque, this constant must stay below
// them: constants of a source file are initialised in the order they are written.
const QString kSelectConsulta = QStringLiteral("select ") + kColunasCheque
    + QStringLiteral(
        ", CHEXANT.TAXA_JUROS as ANT_TAXA_JUROS, CHEXANT.VALOR_JUROS as ANT_VALOR_JUROS, CHEXANT.DATA_ANTECIPADO, "
        "CHEXDEP.DATA_DEPOSITO, BCDEP.NUM_CONTA as DEP_NUM_CONTA, BCANT.NUM_CONTA as ANT_NUM_CONTA, "
        "(CHEX.VENCIMENTO - CHEX.EMISSAO) as PRAZO, (CHEX.VENCIMENTO - CHEXANT.DATA_ANTECIPADO) as PRAZO_ANTECIPACAO")
    + kFromCheques + kJuncoesCheque
    + QStringLiteral(
        " left join CHEQUE_EXTERNO_DEPOSITADO CHEXDEP on (CHEXDEP.ID_CHEQUE_EXTERNO = CHEX.ID and CHEXDEP.ID_EMPRESA = CHEX.ID_EMPRESA)"
        " left join CHEQUE_EXTERNO_ANTECIPADO CHEXANT on (CHEXANT.ID_CHEQUE_EXTERNO = CHEX.ID and CHEXANT.ID_EMPRESA = CHEX.ID_EMPRESA)"
        " left join BANCO_CONTA BCDEP on (BCDEP.ID = CHEXDEP.ID_BANCO_CONTA)"
        " left join BANCO_CONTA BCANT on (BCANT.ID = CHEXANT.ID_BANCO_CONTA)");

// One row for each payment: a cheque paid three times is listed three times, and one never paid
// appears once with empty payment columns. Row numbers are given after the where is applied, so
// CHPG_ORDEM counts only the payments that pass the filter; of payments on 10 and 20 May with a
// period ending on 15 May, the first gets 1.
const QString kSelectPagamentos = QStringLiteral("select ") + kColunasCheque
    + QStringLiteral(
        ", CHEXDEVPG.PARCELA_PG as CHPG_PARCELA, CHEXDEVPG.DT_PAGAMENTO as CHPG_DATAPAGAMENTO, "
        "CHEXDEVPG.VALOR as CHPG_VALORPAGO, CHEXDEVPG.VALOR_DESCONTO as CHPG_VALORDESCONTO, "
        "CHEXDEVPG.VALOR_JUROS as CHPG_VALORJUROS, CHEXDEVPG.VALOR_MULTA as CHPG_VALORMULTA, "
        "(CHEX.VENCIMENTO - CHEX.EMISSAO) as PRAZO, "
        // 1 on the cheque's last payment of the listing, which alone carries the cheque's balance.
        "row_number() over (partition by CHEX.ID order by CHEXDEVPG.DT_PAGAMENTO desc, CHEXDEVPG.PARCELA_PG desc, "
        "CHEXDEVPG.ID desc) as CHPG_ORDEM")
    + kFromCheques + kJuncoesCheque
    + QStringLiteral(
        " left join CHEQUE_EXTERNO_DEV_PAGTO CHEXDEVPG on (CHEXDEVPG.ID_CHEQUE_EXTERNO = CHEX.ID and "
        "CHEXDEVPG.ID_EMPRESA = CHEX.ID_EMPRESA)");

// The date columns a period may run on, by the alias of their table.
struct ColunaData {
    const char* alias;
    const char* coluna;
};
// No column name appears twice here, so a name without its alias still points to a single table. A
// new entry that repeated a name would make the earlier one win for callers that give no alias.
const ColunaData kDatas[] = {
    {"CHEX", "VENCIMENTO"},          {"CHEX", "EMISSAO"},          {"CHEX", "DTCADASTRO"},
    {"CHEX", "DATA_ALT"},            {"CHEXREP", "DATA_REPASSE"},  {"CHEXDEV", "DATA_DEVOLUCAO"},
    {"CHEXDEV", "DATA_QUITACAO"},    {"CHEXDEV", "DT_ULT_PAGTO"},  {"CHEXDEP", "DATA_DEPOSITO"},
    {"CHEXANT", "DATA_ANTECIPADO"},  {"CHEXDEVPG", "DT_PAGAMENTO"},
};

// "ALIAS.COLUNA" of an allowed date column of the consultation (with or without the
// alias, or with the table's name), or empty after the refusal message.
QString ColunaDataCheque(const QString& sCampoData, bool pagamentos, const QString& rotina)
{
    QString nome = sCampoData.trimmed();
    QString prefixo;
    // Splits "ALIAS.COLUNA" at the first dot. A dot in the first position is not taken as a
    // separator, so such a name matches nothing and is refused.
    if (const int ponto = nome.indexOf(QLatin1Char('.')); ponto > 0) {
        prefixo = nome.left(ponto).trimmed().toUpper();
        nome = nome.mid(ponto + 1).trimmed();
    }
    static const std::map<QString, QString> tabelas = {
        {QStringLiteral("CHEQUE_EXTERNO"), QStringLiteral("CHEX")},
        {QStringLiteral("CHEQUE_EXTERNO_REPASSADO"), QStringLiteral("CHEXREP")},
        {QStringLiteral("CHEQUE_EXTERNO_DEVOLVIDO"), QStringLiteral("CHEXDEV")},
        {QStringLiteral("CHEQUE_EXTERNO_DEPOSITADO"), QStringLiteral("CHEXDEP")},
        {QStringLiteral("CHEQUE_EXTERNO_ANTECIPADO"), QStringLiteral("CHEXANT")},
        {QStringLiteral("CHEQUE_EXTERNO_DEV_PAGTO"), QStringLiteral("CHEXDEVPG")},
    };
    // A table's full name is exchanged for its alias: "cheque_externo.vencimento" gives the prefix
    // CHEX and, in the end, "CHEX.VENCIMENTO". An unknown prefix stays as it is and fails the
    // comparison below.
    if (auto it = tabelas.find(prefixo); it != tabelas.end()) prefixo = it->second;
    for (const ColunaData& c : kDatas) {
        const QString alias = QString::fromLatin1(c.alias);
        // Each select joins different tables: deposits and anticipations are only in the general
        // consultation, payments only in the payments one. Accepting a column of an absent table
        // would produce a statement the database rejects.
        const bool presente = pagamentos ? (alias != QLatin1String("CHEXDEP") && alias != QLatin1String("CHEXANT"))
                                         : alias != QLatin1String("CHEXDEVPG");
        if (!presente) continue;
        // The name returned is built from the table of columns and not from the caller's text, so
        // it can be placed directly into the SQL.
        if (nome.compare(QLatin1String(c.coluna), Qt::CaseInsensitive) == 0 && (prefixo.isEmpty() || prefixo == alias))
            return alias + QLatin1Char('.') + QString::fromLatin1(c.coluna);
    }
    SqlParametros::ColunaPermitida(sCampoData, {}, rotina);  // the refusal message
    return QString();
}

// The deposited or the anticipated part of the operations list: grouped by kind, bank,
// date and account; `internas` joins the detail row and its account inner, without the
// anticipation of receivables.
SqlFragment ParteControle(bool deposito, bool internas, const SqlFragment& condicao)
{
    const QString det = deposito ? QStringLiteral("CHEXDEP") : QStringLiteral("CHEXANT");
    const QString tabela = deposito ? QStringLiteral("CHEQUE_EXTERNO_DEPOSITADO") : QStringLiteral("CHEQUE_EXTERNO_ANTECIPADO");
    const QString data = deposito ? QStringLiteral("DATA_DEPOSITO") : QStringLiteral("DATA_ANTECIPADO");
    const QString tipo = deposito ? QStringLiteral("Depositado") : QStringLiteral("Antecipado");
    const QString junta = internas ? QStringLiteral(" inner join ") : QStringLiteral(" left join ");
    // Both kinds are cast to the same ten-character type, the length of each word, so the two
    // halves of the union agree. The positions of these columns matter: the grouping and
    // kOrdemPeriodo refer to them by number.
    QString sql = QStringLiteral("select cast('%1' as varchar(10)) as TIPOOPERACAO, B.CODIGO as CODIGOBANCO, "
                                 "B.NOME as NOMEBANCO, %2.%3 as DATAOPERACAO, sum(CHEX.VALOR) as TOTALVALORCHEQUE, "
                                 "count(CHEX.ID) as QUANTIDADECHEQUE, BC.ID as ID_BANCO_CONTA, BC.AGENCIA, BC.NUM_CONTA")
                      .arg(tipo, det, data);
    // The three receivables columns exist only in the version with outer joins. Both halves of a
    // union must be made with the same `internas`, or they would differ in the number of columns.
    if (!internas)
        sql += QStringLiteral(", AR.VALOR_BRUTO as VALORBRUNTO_ANT, AR.VALOR_LIQUIDO as VALORLIQUIDO_ANT, "
                              "AR.ID_PLANO_CONTA as ANTRECEBIVEIS_ID_PLANO_CONTA");
    sql += QStringLiteral(" from CHEQUE_EXTERNO CHEX") + junta + tabela + QLatin1Char(' ') + det
           + QStringLiteral(" on (%1.ID_CHEQUE_EXTERNO = CHEX.ID and %1.ID_EMPRESA = CHEX.ID_EMPRESA)").arg(det) + junta
           + QStringLiteral("BANCO_CONTA BC on (BC.ID = %1.ID_BANCO_CONTA)").arg(det) + junta
           + QStringLiteral("BANCO B on (B.ID = BC.ID_BANCO)");
    if (!internas)
        sql += QStringLiteral(" left join ANTECIPACAO_RECEBIVEIS AR on (AR.ID_EMPRESA = CHEX.ID_EMPRESA and "
                              "AR.ID_BANCO_CONTA = %1.ID_BANCO_CONTA and AR.DATA = %1.%2 and "
                              "AR.TIPO_RECEBIVEL = '%3')")
                   .arg(det, data, deposito ? QStringLiteral("CHEQUE DEPOSITADO") : QStringLiteral("CHEQUE ANTECIPADO"));
    // With outer joins this test drops the cheques that never had the operation. It also
    // guarantees a where, so the caller's condition can always begin with "and".
    SqlFragment f(sql + QStringLiteral(" where %1.ID_CHEQUE_EXTERNO is not null").arg(det));
    f.append(condicao);
    // The grouping covers all columns except 5 and 6, the sum and the count; 10 to 12 are the
    // receivables columns, present only without `internas`. Adding or moving a column of the
    // select requires renumbering here.
    f.sql += QStringLiteral(" group by 1, 2, 3, 4, 7, 8, 9");
    if (!internas) f.sql += QStringLiteral(", 10, 11, 12");
    return f;
}

// Period condition on the date of the chosen operation, both end days included, with the company
// after it. Callers put it before their own condition, so its three values bind first.
SqlFragment Periodo(bool deposito, const QDate& inicio, const QDate& fim, int empresa)
{
    const QString coluna = deposito ? QStringLiteral("CHEXDEP.DATA_DEPOSITO") : QStringLiteral("CHEXANT.DATA_ANTECIPADO");
    return SqlFragment(QStringLiteral(" and %1 between ? and ? and CHEX.ID_EMPRESA = ?").arg(coluna), {inicio, fim, empresa});
}

// Newest operation date first and, within a day, anticipated before deposited: 4 is DATAOPERACAO
// and 1 is TIPOOPERACAO. Positions serve the single lists and the union alike.
const QString kOrdemPeriodo = QStringLiteral(" order by 4 desc, 1");

}  // namespace cheques_externos

bool TDMClient2::SelecionarCheque_Externo(const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem)
{
    // No company is imposed on this consultation; `sSqlCompl` has to name it when one is wanted.
    // It may be a complete clause or a continuation, as CondicaoLivre settles which.
    SqlFragment sql(chx::kSelectConsulta);
    sql.append(chc::CondicaoLivre(sSqlCompl));
    sql.append(sSqlOrdem);
    lc::ControlesDesligados controles(*cdsConsulta_Cheque_Externo);
    return Seleciona(*cdsConsulta_Cheque_Externo, sql, QStringLiteral("Consulta dinamica Cheques Cliente."));
}

bool TDMClient2::SelecionarCheque_Externo_Periodo(const QString& sCampoData, const QDate& dInicio, const QDate& dFinal,
                                                  const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem)
{
    const QString rotulo = QStringLiteral("Cheques Cliente Consulta Periodo.");
    const QString coluna = chx::ColunaDataCheque(sCampoData, false, rotulo);
    // A refused column has already shown its message, so the routine leaves the dataset with the
    // rows it had.
    if (coluna.isEmpty()) return false;
    // The dates are bound ahead of the caller's values, matching the order of the marks. As the
    // where already exists, `sSqlCompl` must be empty or begin with "and", unlike in
    // SelecionarCheque_Externo.
    SqlFragment sql(chx::kSelectConsulta + QStringLiteral(" where %1 between ? and ?").arg(coluna), {dInicio, dFinal});
    sql.append(sSqlCompl);
    sql.append(sSqlOrdem);
    lc::ControlesDesligados controles(*cdsConsulta_Cheque_Externo);
    return Seleciona(*cdsConsulta_Cheque_Externo, sql, rotulo);
}

bool TDMClient2::SelecionarCheque_Externo_Periodo_Pagto(const QString& sCampoData, const QDate& dInicio, const QDate& dFinal,
                                                        const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem)
{
    const QString rotulo = QStringLiteral("Cheques Cliente Consulta Periodo Pagamento.");
    const QString coluna = chx::ColunaDataCheque(sCampoData, true, rotulo);
    if (coluna.isEmpty()) return false;
    // The period may run on the payment's own date here, and then a cheque shows only the payments
    // made within it, with its balance on the last of those.
    SqlFragment sql(chx::kSelectPagamentos + QStringLiteral(" where %1 between ? and ?").arg(coluna), {dInicio, dFinal});
    sql.append(sSqlCompl);
    sql.append(sSqlOrdem);
    lc::ControlesDesligados controles(*cdsConsulta_Cheque_Ext_Pagto);
    return Seleciona(*cdsConsulta_Cheque_Ext_Pagto, sql, rotulo);
}

bool TDMClient2::SelecionarCheque_Externo_Depositado(const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem)
{
    SqlFragment sql(QStringLiteral("select * from CHEQUE_EXTERNO_DEPOSITADO"));
    sql.append(chc::CondicaoLivre(sSqlCompl));
    sql.append(sSqlOrdem);
    return Seleciona(*cdsCheque_Externo_Depositado, sql, QStringLiteral("Consulta dinamica Cheques Depositado."));
}

bool TDMClient2::SelecionarCheque_Externo_Antecipado(const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem)
{
    SqlFragment sql(QStringLiteral("select * from CHEQUE_EXTERNO_ANTECIPADO"));
    sql.append(chc::CondicaoLivre(sSqlCompl));
    sql.append(sSqlOrdem);
    return Seleciona(*cdsCheque_Externo_Antecipado, sql, QStringLiteral("Consulta dinamica Cheques Antecipado."));
}

// Summarises the cheques by month and year of their due date. `sSqlCompl` can hold conditions
// only, as the grouping and the order are written after it.
bool TDMClient2::SelecionarCheque_Externo_ResumoMes(const SqlFragment& sSqlCompl)
{
    // The columns by situation overlap: a cheque of 300 both deposited and returned adds 300 to
    // each of the two, so they need not add up to SOMAVALOR. The average term is cast to keep its
    // fraction, as in PegaSomaChequeExterno.
    SqlFragment sql(QStringLiteral(
        "select extract(month from VENCIMENTO) as MES, extract(year from VENCIMENTO) as ANO, sum(VALOR) as SOMAVALOR, "
        "sum(case when CH_DEPOSITADO = 'S' then VALOR else 0 end) as SOMACHDEPOSITADO, "
        "sum(case when CH_REPASSADO = 'S' then VALOR else 0 end) as SOMACHREPASSADO, "
        "sum(case when CH_ANTECIPADO = 'S' then VALOR else 0 end) as SOMACHANTECIPADO, "
        "sum(case when CH_DEVOLVIDO = 'S' then VALOR else 0 end) as SOMACHDEVOLVIDO, "
        "avg(cast(VENCIMENTO - EMISSAO as numeric(15,2))) as MEDIAPRAZO, count(ID) as QTDCH from CHEQUE_EXTERNO"));
    sql.append(chc::CondicaoLivre(sSqlCompl));
    // Year comes before month in the order, so December of one year precedes January of the next.
    sql.sql += QStringLiteral(" group by 2, 1 order by 2, 1");
    return Seleciona(*cdsCheque_Externo_ResumoMes, sql, QStringLiteral("Consulta Cheques Resumo Mês."));
}

bool TDMClient2::SelecionarControle_Cheque_Externo(const SqlFragment& sSqlComplCHD, const SqlFragment& sSqlComplCHA,
                                                   const SqlFragment& sSqlOrdem)
{
    // The order goes once, after the union: the database takes no order inside one of its parts.
    SqlFragment sql = chx::ParteControle(true, false, sSqlComplCHD);
    // The halves cannot share a row, since the kind differs in each, so nothing is lost by not
    // searching for repeats. The values follow the text: the deposits' first, then the
    // anticipations'.
    sql.sql += QStringLiteral(" union all ");
    sql.append(chx::ParteControle(false, false, sSqlComplCHA));
    sql.append(sSqlOrdem);
    return Seleciona(*cdsControle_Cheque_Externo, sql, QStringLiteral("Controle Cheques Cliente."));
}

bool TDMClient2::SelecionarControle_Cheque_Externo_Periodo(const QDate& dInicio, const QDate& dFinal,
                                                           const SqlFragment& sSqlComplCHD, const SqlFragment& sSqlComplCHA,
                                                           int iID_Empresa)
{
    // Each half receives the period on its own date column and repeats the dates and the company,
    // because marks are bound by position and cannot be shared between the halves.
    SqlFragment sql = chx::ParteControle(true, false, chx::Periodo(true, dInicio, dFinal, iID_Empresa) + sSqlComplCHD);
    sql.sql += QStringLiteral(" union all ");
    sql.append(chx::ParteControle(false, false, chx::Periodo(false, dInicio, dFinal, iID_Empresa) + sSqlComplCHA));
    sql.sql += chx::kOrdemPeriodo;
    return Seleciona(*cdsControle_Cheque_Externo, sql, QStringLiteral("Controle Cheques Cliente Periodo."));
}

bool TDMClient2::SelecionarControle_Cheque_Externo_Periodo_SoAntecipado(const QDate& dInicio, const QDate& dFinal,
                                                                        const SqlFragment& sSqlComplCHA, int iID_Empresa)
{
    // With a single kind the joins are inner, so a cheque whose operation has no registered
    // account or bank is left out, while the combined list shows it. The gross and net receivables
    // columns are not selected here.
    SqlFragment sql = chx::ParteControle(false, true, chx::Periodo(false, dInicio, dFinal, iID_Empresa) + sSqlComplCHA);
    sql.sql += chx::kOrdemPeriodo;
    return Seleciona(*cdsControle_Cheque_Externo, sql, QStringLiteral("Controle Cheques Cliente Periodo Só Antecipado."));
}

bool TDMClient2::SelecionarControle_Cheque_Externo_Periodo_SoDeposito(const QDate& dInicio, const QDate& dFinal,
                                                                      const SqlFragment& sSqlComplCHD, int iID_Empresa)
{
    // The deposits' counterpart of the list above, with the same inner joins; the deposit flag
    // must be the same in ParteControle and in Periodo, or the condition would name a table that
    // was not joined.
    SqlFragment sql = chx::ParteControle(true, true, chx::Periodo(true, dInicio, dFinal, iID_Empresa) + sSqlComplCHD);
    sql.sql += chx::kOrdemPeriodo;
    return Seleciona(*cdsControle_Cheque_Externo, sql, QStringLiteral("Controle Cheques Cliente Periodo Só Depósito."));
}

// Totals the payments of returned cheques by payment type within a period. The company is not
// restricted here, so `sSqlCompl` must do it when needed, beginning with "and".
bool TDMClient2::SelecionarLancamento_Cheque_Devolvido_PG_Agrupar(const QDate& dInicio, const QDate& dFinal,
                                                                  const SqlFragment& sSqlCompl)
{
    SqlFragment sql(QStringLiteral(
                        "select TIPOPAGAMENTO.DESCRICAO as V_TipoDePagamento, TIPOPAGAMENTO.SOMAR_CAIXA, "
                        "sum(CHE_PG.VALOR) as VVL_PAGO, sum(CHE_PG.VALOR_JUROS) as VVL_JUROS, "
                        "sum(CHE_PG.VALOR_MULTA) as VVL_MORA, sum(CHE_PG.VALOR_DESCONTO) as VVL_DESCONTO "
                        "from CHEQUE_EXTERNO_DEV_PAGTO CHE_PG "
                        "left join TIPOPAGAMENTO on (TIPOPAGAMENTO.ID = CHE_PG.ID_TIPO_PAGAMENTO) where "));
    // The statement ends in "where", so the period must come first and the caller's condition only
    // after it.
    sql.append(SqlParametros::PeriodoDias(QStringLiteral("CHE_PG.DT_PAGAMENTO"), dInicio, dFinal));
    sql.append(sSqlCompl);
    sql.sql += QStringLiteral(" group by TIPOPAGAMENTO.DESCRICAO, TIPOPAGAMENTO.SOMAR_CAIXA");
    // The result stays in the shared scratch dataset and must be read before another routine uses
    // it. Payments whose type is not registered are kept by the outer join, in a group with an
    // empty description.
    return Seleciona(lc::Rascunho(*sds_Exec_2Camadas), sql,
                     QStringLiteral("Lançamento Pagto.Cheque Devolvido Consulta Agrupada Periodo."));
}
